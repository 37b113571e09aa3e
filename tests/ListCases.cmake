# Run by CTest before it runs the tests (a TEST_INCLUDE_FILES script): lists the cases of one test
# executable and adds each as a test of its own, <prefix>.<Suite>.<Case>, run with
# --gtest_filter=<Suite>.<Case>. The list is made again whenever the executable is newer than it.
# Set by the script that includes this one: executable, prefix, filter (may be empty), listed (the
# file of add_test lines), environment (a list), labels, timeout, folder (where the cases run),
# costs (Suite.Case=seconds, for the long cases) and parameters (that script: the list is made again
# when it changed).
if(NOT EXISTS "${executable}")
  add_test("${prefix}_NOT_BUILT" "${prefix}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${listed}" OR "${executable}" IS_NEWER_THAN "${listed}" OR "${parameters}" IS_NEWER_THAN "${listed}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${listed}")
  set(arguments --gtest_list_tests)
  if(filter)
    list(APPEND arguments "--gtest_filter=${filter}")
  endif()
  # The cases are listed offscreen: no test program needs a display to name its cases.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${executable}" ${arguments}
    WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(WARNING "${executable} could not list its cases (${result}): ${output}${errors}")
    add_test("${prefix}_NOT_LISTED" "${prefix}_NOT_LISTED")
    return()
  endif()
  set(lines "")
  string(REPLACE "\n" ";" output "${output}")
  foreach(line IN LISTS output)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ]+)$")
      set(case "${suite}.${CMAKE_MATCH_1}")
      set(cost "")
      foreach(entry IN LISTS costs)
        if(entry MATCHES "^(.*)=([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL case)
          set(cost " COST ${CMAKE_MATCH_2}")
        endif()
      endforeach()
      string(APPEND lines "add_test([==[${prefix}.${case}]==] [==[${executable}]==] [==[--gtest_filter=${case}]==])\n"
        "set_tests_properties([==[${prefix}.${case}]==] PROPERTIES WORKING_DIRECTORY [==[${folder}]==]"
        " ENVIRONMENT [==[${environment}]==] LABELS [==[${labels}]==] TIMEOUT ${timeout}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] SKIP_RETURN_CODE 77${cost})\n")
    endif()
  endforeach()
  file(WRITE "${listed}" "${lines}")
endif()
include("${listed}")
