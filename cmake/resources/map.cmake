# The title's play button and the level map's own pictures: level buttons, star plates, the
# light of the highest level, route points, the top bar and the page arrows.
bubble_sprite_sheet(FRAMES_DIR assets/art/ui_select OUTPUT imgs/ui_select.plist)

# The ten scene pictures of the map, each 2304 points wide, cut into one JPEG per page (768
# points) so that the map only decodes the pages near the one on screen. Where one scene meets
# the next, each fades into the other over the 64 points either side of the page edge, which
# only a page turn or a wide window shows, so the journey runs on without a seam.
set(map_join_band 64)
foreach(scene RANGE 1 10)
  foreach(page RANGE 1 3)
    math(EXPR left "(${page} - 1) * 768")
    set(join)
    if(page EQUAL 1 AND scene GREATER 1)
      math(EXPR before "${scene} - 1")
      set(join JOIN_LEFT "assets/art/map/map_scene${before}.svg ${map_join_band}")
    elseif(page EQUAL 3 AND scene LESS 10)
      math(EXPR after "${scene} + 1")
      set(join JOIN_RIGHT "assets/art/map/map_scene${after}.svg ${map_join_band}")
    endif()
    bubble_svg_image(SOURCE assets/art/map/map_scene${scene}.svg
      OUTPUT imgs/map/map_scene${scene}_${page}.jpg REGION "${left} 0 768 1136" QUALITY 86
      ${join})
  endforeach()
endforeach()
