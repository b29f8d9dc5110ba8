# The LV2 bundle: TovraReverb.lv2/ with the DSP binary TovraReverb.so, manifest.ttl and, per
# class, its description and presets. The binary links the same framework and product
# libraries as the VST3 one, with the LV2 adapter in place of the tables and the bridge: the
# adapter implements the framework's registration functions there, so the product's archive is
# linked by file, without its link dependency on the bridge.
set(TOVRA_LV2_BUNDLE_DIR "${CMAKE_BINARY_DIR}/TovraReverb.lv2" CACHE INTERNAL "")
set(TOVRA_LV2_EXPORTS_FILE "${CMAKE_SOURCE_DIR}/cmake/lv2_exports.txt" CACHE INTERNAL "")

add_library(TovraReverb_lv2 MODULE "${CMAKE_SOURCE_DIR}/cmake/lv2_runtime_release.cpp"
  "${CMAKE_SOURCE_DIR}/cmake/unload_release.cpp")
set_target_properties(TovraReverb_lv2 PROPERTIES
  PREFIX ""
  OUTPUT_NAME "TovraReverb"
  LIBRARY_OUTPUT_DIRECTORY "${TOVRA_LV2_BUNDLE_DIR}")

set(TOVRA_LV2_VERSION_SCRIPT "${CMAKE_BINARY_DIR}/TovraReverb_lv2.map")
file(STRINGS "${TOVRA_LV2_EXPORTS_FILE}" lv2_exported_names REGEX "^[A-Za-z_]")
list(JOIN lv2_exported_names ";\n    " lv2_exported_block)
file(CONFIGURE OUTPUT "${TOVRA_LV2_VERSION_SCRIPT}"
  CONTENT "{\n  global:\n    ${lv2_exported_block};\n  local:\n    *;\n};\n")
set_property(TARGET TovraReverb_lv2 APPEND PROPERTY LINK_DEPENDS "${TOVRA_LV2_EXPORTS_FILE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOVRA_LV2_EXPORTS_FILE}")

# The adapter (entry point, registration) and the product (its start-up registers the classes)
# go in whole; the product's processor offers the editor, so the editor's libraries are linked
# too, but nothing in the LV2 binary ever creates an editor: it opens no display, loads no font.
add_dependencies(TovraReverb_lv2 corvan_lv2 tovra_product)
target_link_libraries(TovraReverb_lv2 PRIVATE corvan_lv2
  corvan_framework corvan_dsp corvan_errors
  corvan_panelkit corvan_editorkit corvan_native corvan_renderer)
target_link_options(TovraReverb_lv2 PRIVATE
  "LINKER:--whole-archive" "$<TARGET_FILE:corvan_lv2>" "$<TARGET_FILE:tovra_product>"
  "LINKER:--no-whole-archive"
  -static-libstdc++ -static-libgcc
  "-Wl,--version-script=${TOVRA_LV2_VERSION_SCRIPT}"
  -Wl,--no-undefined -Wl,-z,defs
  # As in the VST3 binary: our own calls bind inside the library.
  -Wl,-Bsymbolic)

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
