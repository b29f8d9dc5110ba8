# Contents/Resources/moduleinfo.json of the bundle, written by the host tool from what the
# freshly built library's factory reports. The tool is built after the bundle, so this is its
# own step: it runs again whenever the library or the tool changes. The module's version is
# passed in; the classes carry exactly what the factory reports. Only Ninja makes output
# directories by itself, so the step makes Contents/Resources first.
set(TOVRA_MODULEINFO "${TOVRA_BUNDLE_DIR}/Contents/Resources/moduleinfo.json")
add_custom_command(
  OUTPUT "${TOVRA_MODULEINFO}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${TOVRA_BUNDLE_DIR}/Contents/Resources"
  COMMAND tovra moduleinfo "${TOVRA_BUNDLE_DIR}" --output "${TOVRA_MODULEINFO}"
          --version "${PROJECT_VERSION}"
  DEPENDS TovraReverb tovra
  COMMENT "Writing moduleinfo.json of TovraReverb.vst3"
  VERBATIM)
add_custom_target(TovraReverb_moduleinfo ALL DEPENDS "${TOVRA_MODULEINFO}")
