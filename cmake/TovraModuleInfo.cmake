# Contents/Resources/moduleinfo.json of the bundle, written by the host tool from what the
# freshly built library's factory reports. The tool is built after the bundle, so this is its
# own step: it runs again whenever the library or the tool changes. Version and sub-categories
# are passed in because the factory (IPluginFactory only) does not report them.
set(TOVRA_MODULEINFO "${TOVRA_BUNDLE_DIR}/Contents/Resources/moduleinfo.json")
add_custom_command(
  OUTPUT "${TOVRA_MODULEINFO}"
  COMMAND tovra moduleinfo "${TOVRA_BUNDLE_DIR}" --output "${TOVRA_MODULEINFO}"
          --version "${PROJECT_VERSION}" "--sub-categories=Fx|Reverb"
  DEPENDS TovraReverb tovra
  COMMENT "Writing moduleinfo.json of TovraReverb.vst3"
  VERBATIM)
add_custom_target(TovraReverb_moduleinfo ALL DEPENDS "${TOVRA_MODULEINFO}")
