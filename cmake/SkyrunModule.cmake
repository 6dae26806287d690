# skyrun_module(NAME DIR DEPS...) makes one static library from every .cpp in DIR.
# New files are picked up without touching a CMakeLists (CONFIGURE_DEPENDS).
function(skyrun_module name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    # A module with no sources yet is still a real library, so link groups can name it.
    set(_src ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_src} "// ${name} has no sources yet\n")
  endif()
  add_library(${name} STATIC ${_src})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# skyrun_test(NAME DIR DEPS...) makes one GoogleTest executable from every .cpp in DIR.
function(skyrun_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SKYRUN_BINARY_DIR=${CMAKE_BINARY_DIR}") # where tests leave their pictures
endfunction()
