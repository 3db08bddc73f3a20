# The Debian package of the installed tree (cmake/Install.cmake): `cpack -G DEB` in the build
# folder, or scripts/package. Its dependencies are what dpkg-shlibdeps finds the game linked
# against, nothing listed by hand.

# Packing takes the build as it is (scripts/package and the tests build what it needs first),
# so cpack does not walk every target of the project again before it installs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bubble)
set(CPACK_PACKAGE_VENDOR Kelvora)
set(CPACK_PACKAGE_CONTACT "${BUBBLE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle shooter: pop bubbles of one colour in 480 levels")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BUBBLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The control file's long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Aim the cannon, bounce the shot off the walls and join three or more bubbles
of one colour to pop them; the bubbles they held up fall with them.

480 levels on ten scene maps: wheels that turn when a shot strikes them,
bombs, stones, thorns, ice, thunder and bones to collect. Stars won pay coins
for boosters in the shop. In English, Chinese, Korean and Japanese.")

include(CPack)
