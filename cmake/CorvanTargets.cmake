# Helpers that keep each subsystem's CMakeLists.txt to a few lines. Sources are found by
# glob so that adding a file to a subsystem never means editing a shared list.

# corvan_library(NAME DIRECTORY [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library from every .cpp/.c/.S below DIRECTORY, with src/ on the include path.
function(corvan_library name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${ARG_DIRECTORY}/*.cpp" "${ARG_DIRECTORY}/*.c" "${ARG_DIRECTORY}/*.S")
  if(NOT sources)
    # A subsystem that is still headers only: an empty unit keeps it a real archive.
    set(sources "${CMAKE_SOURCE_DIR}/cmake/bundle_anchor.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  corvan_warnings(${name})
endfunction()

# corvan_test(NAME DIRECTORY [LIBS ...] [LABELS ...])
# One GoogleTest binary from every .cpp below DIRECTORY, registered with CTest.
function(corvan_test name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TOVRA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TOVRA_BUILD_DIR="${CMAKE_BINARY_DIR}")
  corvan_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
