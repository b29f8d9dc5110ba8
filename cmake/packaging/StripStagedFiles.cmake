# Run by CPack after it installed the package's files into its staging tree: strips every ELF
# file there as Debian's own packaging does (symbols, .comment and .note sections), so that the
# plug-in libraries, which `cmake --install --strip` would leave as they are, are stripped too.
# A shared object also loses its executable bit: hosts load it, nobody runs it.
cmake_minimum_required(VERSION 3.25)
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${staging}")
  message(FATAL_ERROR "no staging tree at \"${staging}\"")
endif()
set(strip "${CPACK_TOVRA_STRIP}")
if(NOT strip)
  find_program(strip strip REQUIRED)
endif()
file(GLOB_RECURSE staged_files LIST_DIRECTORIES false "${staging}/*")
foreach(file IN LISTS staged_files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  # A program names its interpreter; a position-independent program's ELF type alone would
  # call it a shared object.
  execute_process(COMMAND readelf --program-headers "${file}" OUTPUT_VARIABLE headers
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${file}")
  endif()
  set(options --remove-section=.comment --remove-section=.note)
  if(NOT headers MATCHES "INTERP")
    list(APPEND options --strip-unneeded)
    file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  execute_process(COMMAND "${strip}" ${options} "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${strip} failed on ${file}")
  endif()
endforeach()
