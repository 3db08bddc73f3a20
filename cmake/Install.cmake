# What `cmake --install` puts under the prefix: the game in games/, its res/ in
# share/games/bubble/, and what a desktop needs to offer it (the menu entry, the icon in the
# usual sizes, the AppStream metainfo, the manual page) plus the copyright and changelog a
# package carries.
# The game finds the installed res/ from its own folder (BUBBLE_INSTALLED_RES in src/), so the
# tree works under any prefix or unpacked under any root.

set(BUBBLE_APP_ID org.kelvora.bubble)
set(BUBBLE_DESKTOP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/desktop)
set(BUBBLE_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
set(BUBBLE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

set(BUBBLE_SCREENSHOT_URL "${BUBBLE_HOMEPAGE}/screenshots" CACHE STRING
  "Where the metainfo's screenshots (docs/title.png, docs/play-level1-aim.png) are published")
set(BUBBLE_PACKAGE_MAINTAINER "Kelvora Games <games@kelvora.org>" CACHE STRING
  "Maintainer of the package, Name <address>")
# The release PROJECT_VERSION names; move the two together.
set(BUBBLE_RELEASE_DATE 2026-12-23)
execute_process(COMMAND date -u -R -d "${BUBBLE_RELEASE_DATE} 12:00 UTC"
  OUTPUT_VARIABLE BUBBLE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)

find_program(BUBBLE_HELP2MAN help2man)
find_program(BUBBLE_GZIP gzip)
if(NOT BUBBLE_HELP2MAN OR NOT BUBBLE_GZIP)
  message(FATAL_ERROR "install: help2man and gzip make the manual page (Debian packages help2man, gzip)")
endif()

# The icon: one drawing, rendered by our own tool to every hicolor size.
set(icon_svg ${BUBBLE_DESKTOP_SOURCE_DIR}/${BUBBLE_APP_ID}.svg)
set(desktop_outputs)
foreach(size IN LISTS BUBBLE_ICON_SIZES)
  set(dir ${BUBBLE_DESKTOP_DIR}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(OUTPUT ${dir}/${BUBBLE_APP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND svg_render ${icon_svg} ${dir}/${BUBBLE_APP_ID}.png --width ${size} --height ${size}
    DEPENDS ${icon_svg} svg_render
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND desktop_outputs ${dir}/${BUBBLE_APP_ID}.png)
endforeach()

configure_file(${BUBBLE_DESKTOP_SOURCE_DIR}/${BUBBLE_APP_ID}.metainfo.xml.in
  ${BUBBLE_DESKTOP_DIR}/${BUBBLE_APP_ID}.metainfo.xml @ONLY)
configure_file(${BUBBLE_DESKTOP_SOURCE_DIR}/changelog.in ${BUBBLE_DESKTOP_DIR}/changelog @ONLY)

# Compressed the way Debian wants (-9, no name or time inside), so the package is reproducible.
set(changelog_gz ${BUBBLE_DESKTOP_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${BUBBLE_GZIP} -9nkf ${BUBBLE_DESKTOP_DIR}/changelog
  DEPENDS ${BUBBLE_DESKTOP_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
list(APPEND desktop_outputs ${changelog_gz})

# The manual page, written from the game's own --help so the two never disagree. help2man reads
# an option's text as one paragraph, so the lines set deeper inside one (the input line forms)
# are brought to the paragraph's indent first; the page is dated by the release, not the build.
set(manpage ${BUBBLE_DESKTOP_DIR}/bubble.6)
set(help_for_man ${BUBBLE_DESKTOP_DIR}/man/bubble)
file(GENERATE OUTPUT ${help_for_man}
  CONTENT "#!/bin/sh\n\"$<TARGET_FILE:bubble>\" --help | sed -E 's/^ {28,}/                           /; /^ {27}/s/([^ ])  +/\\1 /g'\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
execute_process(COMMAND date -u -d "${BUBBLE_RELEASE_DATE} 12:00 UTC" +%s
  OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
add_custom_command(OUTPUT ${manpage}.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch}
          ${BUBBLE_HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION}
          "--name=a bubble shooter with 480 levels" --output=${manpage} ${help_for_man}
  COMMAND ${BUBBLE_GZIP} -9nf ${manpage}
  DEPENDS bubble ${help_for_man}
  COMMENT "Writing the manual page from bubble --help"
  VERBATIM)
list(APPEND desktop_outputs ${manpage}.gz)

add_custom_target(desktop_files ALL DEPENDS ${desktop_outputs})

install(TARGETS bubble RUNTIME DESTINATION ${BUBBLE_INSTALL_BINDIR})
# res/ as the build made it; the combined level document is for the level tools, not the game.
install(DIRECTORY ${BUBBLE_RES_DIR}/ DESTINATION ${BUBBLE_INSTALL_DATADIR}/res
  PATTERN missions.json EXCLUDE)
install(FILES ${BUBBLE_DESKTOP_SOURCE_DIR}/${BUBBLE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BUBBLE_DESKTOP_DIR}/${BUBBLE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${BUBBLE_DESKTOP_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${BUBBLE_DESKTOP_SOURCE_DIR}/copyright ${changelog_gz}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
