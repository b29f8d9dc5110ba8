# The LV2 editor's binary, TovraReverb.lv2/TovraReverb_ui.so, apart from the plug-in's own so
# that the plug-in loads without a display, fonts or an X connection. It links the product
# (whose start-up registers the classes, with the LV2 adapter's registration functions) and the
# UI adapter whole, the product by file as the plug-in does; it exports only lv2ui_descriptor.
include(CorvanPluginBinary)

corvan_plugin_binary(TovraReverbUI
  SOURCES "${CMAKE_SOURCE_DIR}/cmake/bundle_anchor.cpp"
  OUTPUT_NAME "TovraReverb_ui"
  DIRECTORY "${TOVRA_LV2_BUNDLE_DIR}"
  EXPORTS lv2ui_descriptor
  WHOLE_ARCHIVES tovra_product corvan_lv2_ui
  LIBRARIES corvan_lv2_ui corvan_lv2 corvan_framework corvan_dsp
    corvan_panelkit corvan_editorkit corvan_native corvan_renderer)

# The description declares the editor, so whatever builds the bundle's description builds the
# editor's binary with it.
add_dependencies(TovraReverb_lv2_description TovraReverbUI)
