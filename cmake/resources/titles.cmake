# Title pictures, one per language, drawn with that language's font family.
foreach(lang en cn cn_tw jp kr)
  bubble_svg_image(SOURCE assets/art/titles/title_${lang}.svg OUTPUT imgs/title_${lang}.png)
endforeach()
