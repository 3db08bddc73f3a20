# Rule functions for the resource build. Every rule writes under ${BUBBLE_RES_DIR}, adds one
# custom target and hangs it on `resources`. Outputs depend on their sources and on the tools
# that make them, so an edit rebuilds only what it touches.
#
#   bubble_svg_image(SOURCE <svg> OUTPUT <res-relative image> [WIDTH w] [HEIGHT h] [QUALITY q]
#                    [GREY] [REGION "x y w h"])
#   bubble_sprite_sheet(FRAMES_DIR <dir of <frame>.svg> OUTPUT <res-relative .plist>)
#   bubble_bitmap_font(RECIPE <json> OUTPUT <res-relative .fnt>)
#
# Relative source paths are taken from the top of the source tree. Images in res/ are
# enciphered with the game's global key (the `cipher` tool); plists and .fnt files stay plain.

set(BUBBLE_ART_WORK_DIR ${CMAKE_BINARY_DIR}/res-work)

# The game deciphers exactly these file types when it reads them.
function(_bubble_is_enciphered path out_var)
  get_filename_component(ext "${path}" LAST_EXT)
  string(TOLOWER "${ext}" ext)
  if(ext STREQUAL ".png" OR ext STREQUAL ".jpg" OR ext STREQUAL ".jpeg" OR ext STREQUAL ".txt")
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(_bubble_absolute path out_var)
  get_filename_component(abs "${path}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  set(${out_var} ${abs} PARENT_SCOPE)
endfunction()

# Adds the custom command making OUTPUTS (absolute) with the STEPS (a list of COMMAND ... runs),
# creating DIRS first, plus the target for it under `resources`. NAME is the res-relative output.
function(_bubble_add_rule)
  cmake_parse_arguments(ARG "" "NAME;COMMENT" "OUTPUTS;DIRS;STEPS;DEPENDS" ${ARGN})
  add_custom_command(OUTPUT ${ARG_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_DIRS}
    ${ARG_STEPS}
    DEPENDS ${ARG_DEPENDS}
    COMMENT "${ARG_COMMENT} ${ARG_NAME}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "res_${ARG_NAME}" target)
  add_custom_target(${target} DEPENDS ${ARG_OUTPUTS})
  add_dependencies(resources ${target})
endfunction()

# For an enciphered image beside a plain descriptor: sets <prefix>_rel (res-relative image, same
# folder and stem as `descriptor`), <prefix>_res (its place in res/), <prefix>_plain (the plain
# copy in the work folder) and <prefix>_dirs (folders to create).
function(_bubble_companion_image descriptor prefix)
  get_filename_component(dir ${descriptor} DIRECTORY)
  get_filename_component(stem ${descriptor} NAME_WLE)
  if(dir)
    set(rel ${dir}/${stem}.png)
  else()
    set(rel ${stem}.png)
  endif()
  get_filename_component(res_dir ${BUBBLE_RES_DIR}/${rel} DIRECTORY)
  get_filename_component(plain_dir ${BUBBLE_ART_WORK_DIR}/${rel} DIRECTORY)
  set(${prefix}_name ${stem}.png PARENT_SCOPE)
  set(${prefix}_res ${BUBBLE_RES_DIR}/${rel} PARENT_SCOPE)
  set(${prefix}_plain ${BUBBLE_ART_WORK_DIR}/${rel} PARENT_SCOPE)
  set(${prefix}_dirs ${res_dir} ${plain_dir} PARENT_SCOPE)
endfunction()

function(bubble_svg_image)
  cmake_parse_arguments(ARG "GREY" "SOURCE;OUTPUT;WIDTH;HEIGHT;QUALITY;REGION;JOIN_LEFT;JOIN_RIGHT"
    "" ${ARGN})
  if(NOT ARG_SOURCE OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "bubble_svg_image needs SOURCE and OUTPUT")
  endif()
  _bubble_absolute(${ARG_SOURCE} source)
  set(output ${BUBBLE_RES_DIR}/${ARG_OUTPUT})
  set(plain ${BUBBLE_ART_WORK_DIR}/${ARG_OUTPUT})
  get_filename_component(output_dir ${output} DIRECTORY)
  get_filename_component(plain_dir ${plain} DIRECTORY)
  set(size_args)
  if(ARG_WIDTH)
    list(APPEND size_args --width ${ARG_WIDTH})
  endif()
  if(ARG_HEIGHT)
    list(APPEND size_args --height ${ARG_HEIGHT})
  endif()
  if(ARG_QUALITY)
    list(APPEND size_args --quality ${ARG_QUALITY})
  endif()
  if(ARG_GREY)
    list(APPEND size_args --grey)
  endif()
  if(ARG_REGION)
    separate_arguments(region UNIX_COMMAND "${ARG_REGION}")
    list(APPEND size_args --region ${region})
  endif()
  # JOIN_LEFT / JOIN_RIGHT "NEIGHBOUR.svg BAND": the picture fades into its neighbour's there.
  set(neighbours)
  foreach(side LEFT RIGHT)
    if(ARG_JOIN_${side})
      separate_arguments(join UNIX_COMMAND "${ARG_JOIN_${side}}")
      list(GET join 0 neighbour_source)
      list(GET join 1 band)
      _bubble_absolute(${neighbour_source} neighbour)
      string(TOLOWER ${side} side_name)
      list(APPEND size_args --join-${side_name} ${neighbour} ${band})
      list(APPEND neighbours ${neighbour})
    endif()
  endforeach()
  _bubble_is_enciphered(${ARG_OUTPUT} enciphered)
  if(enciphered)
    set(place COMMAND cipher ${plain} ${output})
    set(place_tool cipher)
  else()
    set(place COMMAND ${CMAKE_COMMAND} -E copy ${plain} ${output})
    set(place_tool)
  endif()
  _bubble_add_rule(NAME ${ARG_OUTPUT} COMMENT "Rendering" OUTPUTS ${output}
    DIRS ${plain_dir} ${output_dir}
    STEPS COMMAND svg_render ${source} ${plain} ${size_args} ${place}
    DEPENDS ${source} ${neighbours} svg_render ${place_tool})
endfunction()

function(bubble_sprite_sheet)
  cmake_parse_arguments(ARG "" "FRAMES_DIR;OUTPUT" "" ${ARGN})
  if(NOT ARG_FRAMES_DIR OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "bubble_sprite_sheet needs FRAMES_DIR and OUTPUT")
  endif()
  _bubble_absolute(${ARG_FRAMES_DIR} frames_dir)
  file(GLOB frames CONFIGURE_DEPENDS ${frames_dir}/*.svg)
  if(NOT frames)
    message(FATAL_ERROR "bubble_sprite_sheet: no .svg frames in ${frames_dir}")
  endif()
  set(plist ${BUBBLE_RES_DIR}/${ARG_OUTPUT})
  _bubble_companion_image(${ARG_OUTPUT} texture)
  # A removed frame touches none of the remaining inputs, so the sheet also depends on the list
  # of its frames, rewritten only when that list changes.
  string(MAKE_C_IDENTIFIER ${ARG_OUTPUT} list_name)
  set(frame_list ${BUBBLE_ART_WORK_DIR}/${list_name}.frames)
  string(REPLACE ";" "\n" listed "${frames}\n")
  set(before)
  if(EXISTS ${frame_list})
    file(READ ${frame_list} before)
  endif()
  if(NOT before STREQUAL listed)
    file(WRITE ${frame_list} "${listed}")
  endif()
  _bubble_add_rule(NAME ${ARG_OUTPUT} COMMENT "Packing sprite sheet" OUTPUTS ${plist} ${texture_res}
    DIRS ${texture_dirs}
    STEPS COMMAND svg_atlas ${frames_dir} ${texture_plain} ${plist} --texture-name ${texture_name}
          COMMAND cipher ${texture_plain} ${texture_res}
    DEPENDS ${frames} ${frame_list} svg_atlas cipher)
endfunction()

# The recipe names candidate font files in "fonts" (first found wins) searched under the
# system font folder, so the build works with whichever of them the machine has.
function(bubble_bitmap_font)
  cmake_parse_arguments(ARG "" "RECIPE;OUTPUT" "" ${ARGN})
  if(NOT ARG_RECIPE OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "bubble_bitmap_font needs RECIPE and OUTPUT")
  endif()
  _bubble_absolute(${ARG_RECIPE} recipe)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(READ ${recipe} recipe_text)
  string(JSON font_count ERROR_VARIABLE json_error LENGTH "${recipe_text}" fonts)
  if(json_error)
    message(FATAL_ERROR "bubble_bitmap_font: ${recipe}: no \"fonts\" list (${json_error})")
  endif()
  set(candidates)
  math(EXPR last "${font_count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${recipe_text}" fonts ${i})
    list(APPEND candidates ${name})
  endforeach()
  string(MAKE_C_IDENTIFIER "BUBBLE_FONT_${ARG_OUTPUT}" font_var)
  find_file(${font_var} NAMES ${candidates} PATHS /usr/share/fonts /usr/local/share/fonts
    PATH_SUFFIXES opentype/comic-neue truetype/comic-neue truetype/dejavu truetype opentype
    NO_DEFAULT_PATH)
  if(NOT ${font_var})
    message(FATAL_ERROR "bubble_bitmap_font: none of ${candidates} found under /usr/share/fonts")
  endif()
  set(font ${${font_var}})

  set(fnt ${BUBBLE_RES_DIR}/${ARG_OUTPUT})
  _bubble_companion_image(${ARG_OUTPUT} page)
  _bubble_add_rule(NAME ${ARG_OUTPUT} COMMENT "Baking bitmap font" OUTPUTS ${fnt} ${page_res}
    DIRS ${page_dirs}
    STEPS COMMAND bmfont_bake ${recipe} ${font} ${fnt} ${page_plain}
          COMMAND cipher ${page_plain} ${page_res}
    DEPENDS ${recipe} ${font} bmfont_bake cipher)
endfunction()
