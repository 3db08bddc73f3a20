# The game's sprite sheets, drawn frame by frame in assets/art (see its README).
bubble_sprite_sheet(FRAMES_DIR assets/art/Bubble OUTPUT imgs/Bubble.plist)
bubble_sprite_sheet(FRAMES_DIR assets/art/am/Bubble_Cannon OUTPUT imgs/am/Bubble_Cannon.plist)
# The mascot, one design for every screen that shows him.
bubble_sprite_sheet(FRAMES_DIR assets/art/Dogi OUTPUT imgs/Dogi.plist)

# The ten scene pictures behind the level map and the play field, one theme each.
foreach(scene RANGE 1 10)
  bubble_svg_image(SOURCE assets/art/bg/bubble_bg_bg${scene}.svg
    OUTPUT imgs/bg/bubble_bg_bg${scene}.jpg QUALITY 88)
endforeach()

# The UI kit every dialog and panel draws from: buttons, close button, ribbon, coin, heart,
# stars, sound switches, text plate and the light burst.
bubble_sprite_sheet(FRAMES_DIR assets/art/ui_common OUTPUT imgs/ui_common.plist)
