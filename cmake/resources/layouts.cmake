# Layouts: assets/layouts/<name>.json -> ${BUBBLE_RES_DIR}/<name>.csb, validated against the
# built sprite sheets and fonts by layout_compile. Each output depends on its source, the tool
# and the sheets and fonts the source names, so an edit to any of them recompiles just that
# layout.
file(GLOB LAYOUT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/layouts/*.json)
set(LAYOUT_OUTPUTS)
foreach(source IN LISTS LAYOUT_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(output ${BUBBLE_RES_DIR}/${name}.csb)
  # The referenced files are read at configure time, so editing the source re-runs CMake.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  set(referenced)
  string(REGEX MATCHALL "\"[^\"]+\\.(plist|ttf|ttc|otf|fnt)\"" quoted "${text}")
  foreach(item IN LISTS quoted)
    string(REPLACE "\"" "" item "${item}")
    list(APPEND referenced ${BUBBLE_RES_DIR}/${item})
  endforeach()
  list(REMOVE_DUPLICATES referenced)
  add_custom_command(
    OUTPUT ${output}
    COMMAND layout_compile ${source} ${output} --res ${BUBBLE_RES_DIR}
    DEPENDS ${source} layout_compile ${referenced}
    COMMENT "Compiling layout ${name}.csb"
    VERBATIM)
  list(APPEND LAYOUT_OUTPUTS ${output})
endforeach()
add_custom_target(res_layouts DEPENDS ${LAYOUT_OUTPUTS})
add_dependencies(resources res_layouts)

# Layouts are checked against everything else in res/, so they are built last. The other rules
# may be included after this file, hence the deferred call at the end of the directory.
function(bubble_layouts_after_other_resources)
  get_property(others TARGET resources PROPERTY MANUALLY_ADDED_DEPENDENCIES)
  foreach(other IN LISTS others)
    if(NOT other STREQUAL "res_layouts")
      add_dependencies(res_layouts ${other})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL bubble_layouts_after_other_resources)
