# Level texts: the committed plain files of assets/missions, enciphered into res/missions, and
# the combined level document res/missions.json (plain; the game never reads it).
if(TARGET cipher AND TARGET level_gen)
  set(missions_src ${CMAKE_SOURCE_DIR}/assets/missions)
  set(missions_out ${BUBBLE_RES_DIR}/missions)
  set(missions_inputs)
  set(missions_outputs)
  set(missions_pairs)
  foreach(level RANGE 1 480)
    list(APPEND missions_inputs ${missions_src}/level_${level}.txt)
    list(APPEND missions_outputs ${missions_out}/level_${level}.txt)
    list(APPEND missions_pairs ${missions_src}/level_${level}.txt ${missions_out}/level_${level}.txt)
  endforeach()
  add_custom_command(OUTPUT ${missions_outputs} ${BUBBLE_RES_DIR}/missions.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${missions_out}
    COMMAND cipher ${missions_pairs}
    COMMAND level_gen combine ${missions_src} ${BUBBLE_RES_DIR}/missions.json
    DEPENDS ${missions_inputs} cipher level_gen
    COMMENT "Enciphering the level texts"
    VERBATIM)
  add_custom_target(res_missions DEPENDS ${missions_outputs} ${BUBBLE_RES_DIR}/missions.json)
  add_dependencies(resources res_missions)
else()
  message(WARNING "resources: the cipher or level_gen tool is missing; levels are not built")
endif()
