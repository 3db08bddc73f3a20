# The resource build: every rule adds its outputs to the `resources` target.
# Rules live in cmake/resources/*.cmake, one file per kind of resource.
add_custom_target(resources ALL)
file(GLOB RESOURCE_RULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/resources/*.cmake)
foreach(rule IN LISTS RESOURCE_RULES)
  include(${rule})
endforeach()
