# The game's sprite sheets, drawn frame by frame in assets/art (see its README).
bubble_sprite_sheet(FRAMES_DIR assets/art/Bubble OUTPUT imgs/Bubble.plist)
bubble_sprite_sheet(FRAMES_DIR assets/art/am/Bubble_Cannon OUTPUT imgs/am/Bubble_Cannon.plist)
