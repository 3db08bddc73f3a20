# TrueType fonts of the five languages, copied from the system's font packages into
# res/common/font/ under the names the game asks for. One CJK font covers Han, kana and Hangul,
# so the first CJK name is a copy of it and the other three link to that copy (one 5 MB font in
# res/ and in the package, not four); the English font is a rounded, playful Latin face.

find_file(BUBBLE_FONT_CJK NAMES wqy-microhei.ttc PATHS /usr/share/fonts
  PATH_SUFFIXES truetype/wqy NO_DEFAULT_PATH)
find_file(BUBBLE_FONT_LATIN NAMES ComicNeue-Bold.ttf ComicNeue-Bold.otf PATHS /usr/share/fonts
  PATH_SUFFIXES truetype/comic-neue opentype/comic-neue NO_DEFAULT_PATH)
if(NOT BUBBLE_FONT_CJK)
  message(FATAL_ERROR "fonts: wqy-microhei.ttc not found (Debian package fonts-wqy-microhei)")
endif()
if(NOT BUBBLE_FONT_LATIN)
  message(FATAL_ERROR "fonts: Comic Neue Bold not found (Debian package fonts-comic-neue)")
endif()

set(BUBBLE_FONT_DIR ${BUBBLE_RES_DIR}/common/font)
set(font_outputs)
set(font_steps)
list(APPEND font_outputs ${BUBBLE_FONT_DIR}/1.ttf)
list(APPEND font_steps COMMAND ${CMAKE_COMMAND} -E copy ${BUBBLE_FONT_CJK} ${BUBBLE_FONT_DIR}/1.ttf)
foreach(name 2.ttf 3.ttf 4.ttf)
  list(APPEND font_outputs ${BUBBLE_FONT_DIR}/${name})
  list(APPEND font_steps COMMAND ${CMAKE_COMMAND} -E create_symlink 1.ttf ${BUBBLE_FONT_DIR}/${name})
endforeach()
set(latin_output "${BUBBLE_FONT_DIR}/Cloudy With a Chance of Love.ttf")
list(APPEND font_outputs ${latin_output})
list(APPEND font_steps COMMAND ${CMAKE_COMMAND} -E copy ${BUBBLE_FONT_LATIN} ${latin_output})

add_custom_command(OUTPUT ${font_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUBBLE_FONT_DIR}
  ${font_steps}
  DEPENDS ${BUBBLE_FONT_CJK} ${BUBBLE_FONT_LATIN}
  COMMENT "Copying language fonts"
  VERBATIM)
add_custom_target(res_language_fonts DEPENDS ${font_outputs})
add_dependencies(resources res_language_fonts)
