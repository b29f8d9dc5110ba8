# The LV2 bundle: TovraReverb.lv2/ with the DSP binary TovraReverb.so, manifest.ttl and, per
# class, its description and presets. The binary links the same framework and product
# libraries as the VST3 one, with the LV2 adapter in place of the tables and the bridge: the
# adapter implements the framework's registration functions there, so the product's archive is
# linked by file, without its link dependency on the bridge.
include(CorvanPluginBinary)

set(TOVRA_LV2_BUNDLE_DIR "${CMAKE_BINARY_DIR}/TovraReverb.lv2" CACHE INTERNAL "")
set(TOVRA_LV2_EXPORTS_FILE "${CMAKE_SOURCE_DIR}/cmake/lv2_exports.txt" CACHE INTERNAL "")

# The adapter (entry point, registration) and the product (its start-up registers the classes)
# go in whole; the product's processor offers the editor, so the editor's libraries are linked
# too, but nothing in the LV2 binary ever creates an editor: it opens no display, loads no font.
corvan_plugin_binary(TovraReverb_lv2
  SOURCES "${CMAKE_SOURCE_DIR}/cmake/lv2_runtime_release.cpp"
    "${CMAKE_SOURCE_DIR}/cmake/unload_release.cpp"
  OUTPUT_NAME "TovraReverb"
  DIRECTORY "${TOVRA_LV2_BUNDLE_DIR}"
  EXPORTS_FILE "${TOVRA_LV2_EXPORTS_FILE}"
  WHOLE_ARCHIVES corvan_lv2 tovra_product
  LIBRARIES corvan_lv2 corvan_framework corvan_dsp corvan_errors
    corvan_panelkit corvan_editorkit corvan_native corvan_renderer)

# The description, written by the freshly built binary itself: the writer program loads it
# (its start-up registers the product) and calls its exported description function. It runs
# again whenever the binary changes, so the Turtle always matches the code.
add_executable(tovra_lv2_describe "${CMAKE_SOURCE_DIR}/cmake/lv2_describe.cpp")
target_link_libraries(tovra_lv2_describe PRIVATE ${CMAKE_DL_LIBS})
corvan_warnings(tovra_lv2_describe)
set(TOVRA_LV2_MANIFEST "${TOVRA_LV2_BUNDLE_DIR}/manifest.ttl")
add_custom_command(
  OUTPUT "${TOVRA_LV2_MANIFEST}"
  COMMAND tovra_lv2_describe "$<TARGET_FILE:TovraReverb_lv2>" "${TOVRA_LV2_BUNDLE_DIR}"
          "${PROJECT_VERSION}"
  DEPENDS TovraReverb_lv2 tovra_lv2_describe
  COMMENT "Writing the Turtle description of TovraReverb.lv2"
  VERBATIM)
add_custom_target(TovraReverb_lv2_description ALL DEPENDS "${TOVRA_LV2_MANIFEST}")

# cmake --install: the bundle into the LV2 folder under the prefix.
install(DIRECTORY "${TOVRA_LV2_BUNDLE_DIR}/" DESTINATION "lib/lv2/TovraReverb.lv2"
  USE_SOURCE_PERMISSIONS)
