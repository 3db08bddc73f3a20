# The game's sprite sheets, drawn frame by frame in assets/art (see its README).
bubble_sprite_sheet(FRAMES_DIR assets/art/Bubble OUTPUT imgs/Bubble.plist)
bubble_sprite_sheet(FRAMES_DIR assets/art/am/Bubble_Cannon OUTPUT imgs/am/Bubble_Cannon.plist)
# The mascot, one design for every screen that shows him.
bubble_sprite_sheet(FRAMES_DIR assets/art/Dogi OUTPUT imgs/Dogi.plist)
# The game screen: its plates, deck, cannon base, waiting boards and booster tiles; and the
# effects drawn over the board (lightning, bomb, praise, the start banner, particle images).
bubble_sprite_sheet(FRAMES_DIR assets/art/BubbleScene OUTPUT imgs/BubbleScene.plist)
bubble_sprite_sheet(FRAMES_DIR assets/art/Bubble_effect OUTPUT imgs/Bubble_effect.plist)

# The ten scene pictures behind the level map and the play field, one theme each.
foreach(scene RANGE 1 10)
  bubble_svg_image(SOURCE assets/art/bg/bubble_bg_bg${scene}.svg
    OUTPUT imgs/bg/bubble_bg_bg${scene}.jpg QUALITY 88)
endforeach()

# The UI kit every dialog and panel draws from: buttons, close button, ribbon, coin, heart,
# stars, sound switches, text plate and the light burst.
bubble_sprite_sheet(FRAMES_DIR assets/art/ui_common OUTPUT imgs/ui_common.plist)

# The booster shop's items (the big pictures of the dialog, and the small ones the tutorial
# hints point at), the shop dialog's own board, stage and offer buttons, and the tutorial
# hints' hand, ripple, guides, text plate and the stage of the wheel demonstration.
bubble_sprite_sheet(FRAMES_DIR assets/art/Booster OUTPUT imgs/Booster.plist)
bubble_sprite_sheet(FRAMES_DIR assets/art/BuyItem OUTPUT imgs/BuyItem.plist)
bubble_sprite_sheet(FRAMES_DIR assets/art/Tech OUTPUT imgs/Tech.plist)

# The items' icons as image files, for the shop's offer buttons, and their greyed-out looks.
set(BUBBLE_ITEM_ICONS
  "assets/art/Booster/Heart_big.svg|Heart"
  "assets/art/Bubble/Bubble_Rainbow.svg|Bubble_Rainbow"
  "assets/art/Booster/Treasure_Chest.svg|Treasure_Chest"
  "assets/art/Booster/Exchange_3.svg|Exchange_3")
foreach(icon IN LISTS BUBBLE_ITEM_ICONS)
  string(REPLACE "|" ";" icon "${icon}")
  list(GET icon 0 source)
  list(GET icon 1 name)
  bubble_svg_image(SOURCE ${source} OUTPUT ${name}.png WIDTH 64 HEIGHT 64)
  if(NOT name STREQUAL "Heart")
    bubble_svg_image(SOURCE ${source} OUTPUT ${name}_gray.png WIDTH 64 HEIGHT 64 GREY)
  endif()
endforeach()

# Wide menu entries and the dialogs' own pictures; the dialog boards, drawn at the sizes of their
# dialogs, are images of their own (SDL's software renderer, which draws the screenshots,
# spoils large quads cut from far inside a wide sheet).
bubble_sprite_sheet(FRAMES_DIR assets/art/ui_dialogs OUTPUT imgs/ui_dialogs.plist)
foreach(board win fail offer help menu)
  bubble_svg_image(SOURCE assets/art/ui_boards/ui_board_${board}.svg
    OUTPUT imgs/ui_board_${board}.png)
endforeach()

# The level editor: the empty cells of its grid, its tool board and palette tray, and the
# backdrop behind the grid.
bubble_sprite_sheet(FRAMES_DIR assets/art/MakeMission OUTPUT imgs/MakeMission.plist)
bubble_svg_image(SOURCE assets/art/editor/editor_bg.svg OUTPUT imgs/editor_bg.jpg QUALITY 88)

# The keyboard's and the pads' focus ring, round and pill-shaped, stretched over the focused
# button.
foreach(shape round pill)
  bubble_svg_image(SOURCE assets/art/focus/ui_focus_${shape}.svg OUTPUT imgs/ui_focus_${shape}.png)
endforeach()
