# Layouts: assets/layouts/<name>.json -> ${BUBBLE_RES_DIR}/<name>.csb, validated against the
# built sprite sheets, fonts and images by layout_compile. Each output depends on its source,
# the tool and the resources the source names, so an edit to any of them recompiles just that
# layout.
file(GLOB BUBBLE_LAYOUT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/layouts/*.json)
# The referenced files are read at configure time, so editing the source re-runs CMake.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUBBLE_LAYOUT_SOURCES})

# Run at the end of the directory, once every other rule (some included after this file) has
# declared its outputs. Only a reference that some rule makes becomes a file dependency: a
# misspelt one must reach layout_compile, which names the layout and the node, instead of
# stopping the build with the generator's "no rule to make" about a file in res/.
function(bubble_compile_layouts)
  set(outputs)
  foreach(source IN LISTS BUBBLE_LAYOUT_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    set(output ${BUBBLE_RES_DIR}/${name}.csb)
    file(READ ${source} text)
    set(referenced)
    string(REGEX MATCHALL "\"[^\"]+\\.(plist|ttf|ttc|otf|fnt|png|jpg|jpeg)\"" quoted "${text}")
    foreach(item IN LISTS quoted)
      string(REPLACE "\"" "" item "${item}")
      get_source_file_property(made ${BUBBLE_RES_DIR}/${item} GENERATED)
      if(made)
        list(APPEND referenced ${BUBBLE_RES_DIR}/${item})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES referenced)
    add_custom_command(
      OUTPUT ${output}
      COMMAND layout_compile ${source} ${output} --res ${BUBBLE_RES_DIR}
      DEPENDS ${source} layout_compile ${referenced}
      COMMENT "Compiling layout ${name}.csb"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(res_layouts DEPENDS ${outputs})
  # Layouts are checked against everything else in res/, so they are built last.
  get_property(others TARGET resources PROPERTY MANUALLY_ADDED_DEPENDENCIES)
  foreach(other IN LISTS others)
    add_dependencies(res_layouts ${other})
  endforeach()
  add_dependencies(resources res_layouts)
endfunction()
cmake_language(DEFER CALL bubble_compile_layouts)
