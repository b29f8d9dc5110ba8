# cmake -DTOOL=... -DPAGE=tovra.1 -DREADME=README.md -DSCRATCH=DIR -P CheckManualPage.cmake
#
# The manual page as `man` shows it must hold every word of `tovra help` in order (help2man may
# reflow and regroup it, never drop or reorder it) and each of the README's examples with its
# description; and every example must run as written, in order, in an empty directory.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/PackageText.cmake")

# _words(TEXT VAR): TEXT with every run of white space made one space, and one space around it,
# so that " WORD " finds a whole word.
function(_words text var)
  string(REGEX REPLACE "[ \t\r\n]+" " " text " ${text} ")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# _expect_words_in_order(TEXT PAGE WHAT): each word of TEXT is a word of PAGE, after the last.
function(_expect_words_in_order text page what)
  _words("${text}" words)
  _words("${page}" rest)
  string(STRIP "${words}" words)
  while(NOT words STREQUAL "")
    string(REGEX MATCH "^[^ ]+" word "${words}")
    string(FIND "${rest}" " ${word} " at)
    if(at EQUAL -1)
      string(SUBSTRING "${words}" 0 120 context)
      message(FATAL_ERROR "the manual page lacks \"${word}\" of ${what} where it should be: "
        "${context}")
    endif()
    string(LENGTH "${word}" length)
    math(EXPR at "${at} + ${length} + 1")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(LENGTH "${word}" length)
    string(SUBSTRING "${words}" ${length} -1 words)
    string(STRIP "${words}" words)
  endwhile()
endfunction()

# The page rendered as plain ASCII text, without hyphenation, on lines long enough that no
# option is broken.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C MANWIDTH=250
  man --nh --nj --local-file "${PAGE}" OUTPUT_VARIABLE page RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR page STREQUAL "")
  message(FATAL_ERROR "man could not show ${PAGE} (status ${status})")
endif()

execute_process(COMMAND "${TOOL}" help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} help failed with status ${status}")
endif()
# help2man turns the usage line into the synopsis: its words stay, "Usage:" goes.
string(REGEX REPLACE "^Usage: " "" help "${help}")
_expect_words_in_order("${help}" "${page}" "tovra help")

string(FIND "${page}" "\nEXAMPLES\n" examples_at)
if(examples_at EQUAL -1)
  message(FATAL_ERROR "the manual page has no EXAMPLES section")
endif()
string(SUBSTRING "${page}" ${examples_at} -1 examples_page)
_words("${examples_page}" examples_words)

tovra_readme_examples("${README}" examples)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
get_filename_component(tool_directory "${TOOL}" DIRECTORY)
while(NOT examples STREQUAL "")
  _tovra_pop_line(examples example)
  # The command and its description, each as it stands in the README.
  string(FIND "${example}" "\t" tab)
  string(SUBSTRING "${example}" 0 ${tab} command)
  math(EXPR tab "${tab} + 1")
  string(SUBSTRING "${example}" ${tab} -1 description)
  foreach(part IN ITEMS command description)
    _words("${${part}}" part_words)
    string(FIND "${examples_words}" "${part_words}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page's examples lack \"${${part}}\"")
    endif()
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${tool_directory}:$ENV{PATH}"
    sh -c "${command}" WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the README's example \"${command}\" failed (status ${status}):\n"
      "${output}")
  endif()
endwhile()
