# corvan_plugin_binary(TARGET ...): a plug-in binary that hosts load with dlopen. Every binary
# of ours is linked the same way: the archives that hold exported functions go in whole, so
# that functions nobody inside calls are kept; the C++ runtime is linked statically; a version
# script makes the exact export list the only visible symbols; and our own calls bind inside
# the binary, so another plug-in built on this framework with the same exported names, loaded
# into the same host, never receives them.
#
#   SOURCES         the binary's own sources
#   OUTPUT_NAME     the file name without ".so"
#   DIRECTORY       where the file is written
#   EXPORTS_FILE    a file with one exported name per line (lines not starting with a letter
#                   or "_" are comments), or
#   EXPORTS         the exported names themselves
#   WHOLE_ARCHIVES  static libraries linked whole, by file (list them in LIBRARIES as well to
#                   also take their own link dependencies)
#   LIBRARIES       the other libraries, linked by need
function(corvan_plugin_binary target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT_NAME;DIRECTORY;EXPORTS_FILE"
    "SOURCES;EXPORTS;WHOLE_ARCHIVES;LIBRARIES")
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${ARG_OUTPUT_NAME}"
    LIBRARY_OUTPUT_DIRECTORY "${ARG_DIRECTORY}")

  set(exported_names ${ARG_EXPORTS})
  if(ARG_EXPORTS_FILE)
    file(STRINGS "${ARG_EXPORTS_FILE}" exported_names REGEX "^[A-Za-z_]")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${ARG_EXPORTS_FILE}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_EXPORTS_FILE}")
  endif()
  set(version_script "${CMAKE_BINARY_DIR}/${target}.map")
  list(JOIN exported_names ";\n    " exported_block)
  file(CONFIGURE OUTPUT "${version_script}"
    CONTENT "{\n  global:\n    ${exported_block};\n  local:\n    *;\n};\n")

  add_dependencies(${target} ${ARG_WHOLE_ARCHIVES})
  set(whole_archive_files "")
  foreach(archive IN LISTS ARG_WHOLE_ARCHIVES)
    list(APPEND whole_archive_files "$<TARGET_FILE:${archive}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" ${whole_archive_files} "LINKER:--no-whole-archive"
    -static-libstdc++ -static-libgcc
    "-Wl,--version-script=${version_script}"
    -Wl,--no-undefined -Wl,-z,defs
    -Wl,-Bsymbolic)
endfunction()
