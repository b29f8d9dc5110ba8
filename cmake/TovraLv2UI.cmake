# The LV2 editor's binary, TovraReverb.lv2/TovraReverb_ui.so, apart from the plug-in's own so
# that the plug-in loads without a display, fonts or an X connection. It links the product
# (whose start-up registers the classes, with the LV2 adapter's registration functions) and the
# UI adapter whole, the product by file as the plug-in does; it exports only lv2ui_descriptor.
add_library(TovraReverbUI MODULE "${CMAKE_SOURCE_DIR}/cmake/bundle_anchor.cpp")
set_target_properties(TovraReverbUI PROPERTIES
  PREFIX ""
  OUTPUT_NAME "TovraReverb_ui"
  LIBRARY_OUTPUT_DIRECTORY "${TOVRA_LV2_BUNDLE_DIR}")

set(TOVRA_LV2_UI_VERSION_SCRIPT "${CMAKE_BINARY_DIR}/TovraReverb_ui.map")
file(CONFIGURE OUTPUT "${TOVRA_LV2_UI_VERSION_SCRIPT}"
  CONTENT "{\n  global:\n    lv2ui_descriptor;\n  local:\n    *;\n};\n")

set(TOVRA_LV2_UI_WHOLE_ARCHIVES tovra_product corvan_lv2_ui)
add_dependencies(TovraReverbUI ${TOVRA_LV2_UI_WHOLE_ARCHIVES})
set(lv2_ui_whole_archive_files "")
foreach(archive IN LISTS TOVRA_LV2_UI_WHOLE_ARCHIVES)
  list(APPEND lv2_ui_whole_archive_files "$<TARGET_FILE:${archive}>")
endforeach()
target_link_libraries(TovraReverbUI PRIVATE corvan_lv2_ui corvan_lv2 corvan_framework corvan_dsp
  corvan_panelkit corvan_editorkit corvan_native corvan_renderer)
target_link_options(TovraReverbUI PRIVATE
  "LINKER:--whole-archive" ${lv2_ui_whole_archive_files} "LINKER:--no-whole-archive"
  -static-libstdc++ -static-libgcc
  "-Wl,--version-script=${TOVRA_LV2_UI_VERSION_SCRIPT}"
  -Wl,--no-undefined -Wl,-z,defs
  # Our own calls bind inside the binary, whatever else the host has loaded.
  -Wl,-Bsymbolic)

# The description declares the editor, so whatever builds the bundle's description builds the
# editor's binary with it.
add_dependencies(TovraReverb_lv2_description TovraReverbUI)
