# The title's play button and the level map's own pictures: level buttons, star plates, the
# light of the highest level, route points, the top bar and the page arrows.
bubble_sprite_sheet(FRAMES_DIR assets/art/ui_select OUTPUT imgs/ui_select.plist)
