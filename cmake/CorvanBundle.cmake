# The plug-in bundle: TovraReverb.vst3/Contents/x86_64-linux/TovraReverb.so, linked from every
# subsystem library the way every plug-in binary of ours is linked (CorvanPluginBinary).
include(CorvanPluginBinary)

set(TOVRA_BUNDLE_DIR "${CMAKE_BINARY_DIR}/TovraReverb.vst3" CACHE INTERNAL "")
set(TOVRA_EXPORTS_FILE "${CMAKE_SOURCE_DIR}/cmake/exports.txt")

# The archives that hold exported functions go in whole (the tables and the bridge depend on
# each other, which CMake's WHOLE_ARCHIVE feature cannot express); the rest by need.
set(TOVRA_WHOLE_ARCHIVES tovra_product corvan_bridge corvan_tables)
corvan_plugin_binary(TovraReverb
  SOURCES "${CMAKE_SOURCE_DIR}/cmake/runtime_release.cpp"
    "${CMAKE_SOURCE_DIR}/cmake/unload_release.cpp"
  OUTPUT_NAME "TovraReverb"
  DIRECTORY "${TOVRA_BUNDLE_DIR}/Contents/x86_64-linux"
  EXPORTS_FILE "${TOVRA_EXPORTS_FILE}"
  WHOLE_ARCHIVES ${TOVRA_WHOLE_ARCHIVES}
  LIBRARIES ${TOVRA_WHOLE_ARCHIVES}
    corvan_framework corvan_dsp corvan_panelkit corvan_editorkit corvan_native corvan_renderer)
