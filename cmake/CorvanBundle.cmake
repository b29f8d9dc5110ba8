# The plug-in bundle: TovraReverb.vst3/Contents/x86_64-linux/TovraReverb.so, linked from every
# subsystem library. Whole archives, so that exported functions nobody inside calls are kept;
# the version script makes the exact export list the only visible symbols.
set(TOVRA_BUNDLE_DIR "${CMAKE_BINARY_DIR}/TovraReverb.vst3" CACHE INTERNAL "")
set(TOVRA_EXPORTS_FILE "${CMAKE_SOURCE_DIR}/cmake/exports.txt")

add_library(TovraReverb MODULE "${CMAKE_SOURCE_DIR}/cmake/runtime_release.cpp"
  "${CMAKE_SOURCE_DIR}/cmake/unload_release.cpp")
set_target_properties(TovraReverb PROPERTIES
  PREFIX ""
  OUTPUT_NAME "TovraReverb"
  LIBRARY_OUTPUT_DIRECTORY "${TOVRA_BUNDLE_DIR}/Contents/x86_64-linux")

set(TOVRA_VERSION_SCRIPT "${CMAKE_BINARY_DIR}/TovraReverb.map")
file(STRINGS "${TOVRA_EXPORTS_FILE}" exported_names REGEX "^[A-Za-z_]")
list(JOIN exported_names ";\n    " exported_block)
file(CONFIGURE OUTPUT "${TOVRA_VERSION_SCRIPT}"
  CONTENT "{\n  global:\n    ${exported_block};\n  local:\n    *;\n};\n")
set_property(TARGET TovraReverb APPEND PROPERTY LINK_DEPENDS "${TOVRA_EXPORTS_FILE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOVRA_EXPORTS_FILE}")

# The archives that hold exported functions go in whole (the tables and the bridge depend on
# each other, which CMake's WHOLE_ARCHIVE feature cannot express); the rest by need.
set(TOVRA_WHOLE_ARCHIVES tovra_product corvan_bridge corvan_tables)
add_dependencies(TovraReverb ${TOVRA_WHOLE_ARCHIVES})
set(whole_archive_files "")
foreach(archive IN LISTS TOVRA_WHOLE_ARCHIVES)
  list(APPEND whole_archive_files "$<TARGET_FILE:${archive}>")
endforeach()
target_link_libraries(TovraReverb PRIVATE ${TOVRA_WHOLE_ARCHIVES}
  corvan_framework corvan_dsp corvan_panelkit corvan_editorkit corvan_native corvan_renderer)
target_link_options(TovraReverb PRIVATE
  "LINKER:--whole-archive" ${whole_archive_files} "LINKER:--no-whole-archive"
  -static-libstdc++ -static-libgcc
  "-Wl,--version-script=${TOVRA_VERSION_SCRIPT}"
  -Wl,--no-undefined -Wl,-z,defs
  # Our own calls bind inside the library: another plug-in built on this framework, loaded
  # into the same host with the same exported names, must never receive them.
  -Wl,-Bsymbolic)
