# Packaging: the copyright file and changelog under share/doc, the host tool's manual page, and
# CPack's Debian package of whatever `cmake --install` installs (scripts/package builds it).
#
# The manual page is made by help2man from the built tool's own --help and --version, so it
# cannot drift from the tool; its EXAMPLES section is taken from the README's examples block.
# TOVRA_MANUAL: ON needs help2man, OFF skips the page, AUTO makes it when help2man is found.
set(TOVRA_MANUAL AUTO CACHE STRING "Make the tool's manual page with help2man: ON, OFF or AUTO")
set(TOVRA_PACKAGE_MAINTAINER "Tovra Audio <maintainers@tovra.audio>" CACHE STRING
  "The Debian package's maintainer, name and address")

set(TOVRA_PACKAGE_NAME tovra-reverb)
set(TOVRA_HOMEPAGE "https://tovra.audio")
set(TOVRA_DOC_DIR "share/doc/${TOVRA_PACKAGE_NAME}")
set(packaging_sources "${CMAKE_SOURCE_DIR}/cmake/packaging")
set(packaging_output "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${packaging_output}")
include("${packaging_sources}/PackageText.cmake")

# copyright, machine-readable: our licence as it stands in LICENSE, beside the fonts' licence.
tovra_license_paragraph("${CMAKE_SOURCE_DIR}/LICENSE" TOVRA_COPYRIGHT TOVRA_LICENSE_TEXT)
configure_file("${packaging_sources}/copyright.in" "${packaging_output}/copyright" @ONLY)
install(FILES "${packaging_output}/copyright" DESTINATION "${TOVRA_DOC_DIR}")

# changelog.gz: its newest entry must name the project's version, and its date is the one the
# manual page carries, so that two builds of one release make the same files.
set(changelog "${packaging_sources}/changelog")
tovra_changelog_release("${changelog}" changelog_version changelog_epoch)
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/packaging/changelog: its newest entry is ${changelog_version}, "
    "the project is ${PROJECT_VERSION}; add an entry for this version")
endif()
configure_file("${changelog}" "${packaging_output}/changelog" COPYONLY)
add_custom_command(OUTPUT "${packaging_output}/changelog.gz"
  COMMAND gzip -9nkf "${packaging_output}/changelog"
  DEPENDS "${packaging_output}/changelog"
  COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(tovra_changelog ALL DEPENDS "${packaging_output}/changelog.gz")
install(FILES "${packaging_output}/changelog.gz" DESTINATION "${TOVRA_DOC_DIR}")

# The manual page: tovra.1.gz in share/man/man1.
set(manual_page "")
if(NOT TOVRA_MANUAL STREQUAL "OFF")
  set(help2man_required "")
  if(TOVRA_MANUAL STREQUAL "ON")
    set(help2man_required REQUIRED)
  endif()
  find_program(TOVRA_HELP2MAN help2man ${help2man_required})
  if(TOVRA_HELP2MAN)
    set(manual_page "${packaging_output}/tovra.1")
  else()
    message(STATUS "help2man not found: no manual page for tovra (install help2man)")
  endif()
endif()
if(manual_page)
  set(examples_include "${packaging_output}/tovra-examples.h2m")
  tovra_readme_examples("${CMAKE_SOURCE_DIR}/README.md" examples)
  tovra_examples_roff("${examples}" examples_roff)
  file(CONFIGURE OUTPUT "${examples_include}" CONTENT "[EXAMPLES]\n${examples_roff}" @ONLY)
  add_custom_command(OUTPUT "${manual_page}.gz"
    COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${changelog_epoch}"
      "${TOVRA_HELP2MAN}" --no-info --section=1
      "--name=command-line host for the Tovra Reverb plug-in and other VST3 bundles"
      "--include=${examples_include}" "--output=${manual_page}" "$<TARGET_FILE:tovra>"
    COMMAND gzip -9nkf "${manual_page}"
    DEPENDS tovra "${examples_include}"
    COMMENT "Writing the manual page of tovra with help2man" VERBATIM)
  add_custom_target(tovra_manual ALL DEPENDS "${manual_page}.gz")
  install(FILES "${manual_page}.gz" DESTINATION share/man/man1)

  if(TOVRA_BUILD_TESTS)
    # The page shows every command and option of `tovra help` and the README's examples, and
    # each example runs as written.
    add_test(NAME manual_page COMMAND "${CMAKE_COMMAND}"
      "-DTOOL=$<TARGET_FILE:tovra>" "-DPAGE=${manual_page}" "-DREADME=${CMAKE_SOURCE_DIR}/README.md"
      "-DSCRATCH=${packaging_output}/examples"
      -P "${packaging_sources}/CheckManualPage.cmake")
  endif()
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${TOVRA_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Tovra Audio")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TOVRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo reverb plug-in (VST3, LV2) with a command-line host")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tovra Reverb offers three classic reverberators (NRev, JCRev, PRCRev) and two
blends of them behind three automatable parameters (T60, Mix, Algorithm), five
factory programs and, in VST3 hosts, an editor that draws its own widgets.

This package holds the plug-in in both formats, for every host that loads
VST3 or LV2 plug-ins from the system folders, and tovra, a command-line host
that lists a VST3 bundle's classes, renders sound files through the plug-in and
pictures its editor.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOVRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOVRA_HOMEPAGE}")
# The dependencies come from the binaries themselves, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Strips every ELF file in the staging tree, whichever install rule put it there.
set(CPACK_PRE_BUILD_SCRIPTS "${packaging_sources}/StripStagedFiles.cmake")
set(CPACK_TOVRA_STRIP "${CMAKE_STRIP}")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
