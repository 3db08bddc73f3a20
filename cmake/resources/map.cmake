# The title's play button and the level map's own pictures: level buttons, star plates, the
# light of the highest level, route points, the top bar and the page arrows.
bubble_sprite_sheet(FRAMES_DIR assets/art/ui_select OUTPUT imgs/ui_select.plist)

# The ten scene pictures of the map, each 2304 points wide, cut into one JPEG per page (768
# points) so that the map only decodes the pages near the one on screen.
foreach(scene RANGE 1 10)
  foreach(page RANGE 1 3)
    math(EXPR left "(${page} - 1) * 768")
    bubble_svg_image(SOURCE assets/art/map/map_scene${scene}.svg
      OUTPUT imgs/map/map_scene${scene}_${page}.jpg REGION "${left} 0 768 1136" QUALITY 86)
  endforeach()
endforeach()
