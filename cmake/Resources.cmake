# The resource build: every rule adds its outputs to the `resources` target.
# Shared rule functions live in cmake/ResourceFunctions.cmake; the rules themselves in
# cmake/resources/*.cmake, one file per kind of resource.
add_custom_target(resources ALL)
include(${CMAKE_SOURCE_DIR}/cmake/ResourceFunctions.cmake)
file(GLOB RESOURCE_RULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/resources/*.cmake)
foreach(rule IN LISTS RESOURCE_RULES)
  include(${rule})
endforeach()
