# Every recipe assets/fonts/<name>.json becomes res/common/font/<name>.fnt with its page PNG.
file(GLOB BUBBLE_BITMAP_FONT_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/*.json)
foreach(recipe IN LISTS BUBBLE_BITMAP_FONT_RECIPES)
  get_filename_component(name ${recipe} NAME_WLE)
  bubble_bitmap_font(RECIPE ${recipe} OUTPUT common/font/${name}.fnt)
endforeach()
