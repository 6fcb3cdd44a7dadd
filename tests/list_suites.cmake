# Run after each link of a test program (cmake -P): lists its googletest suites and writes the
# ctest include file that makes each suite one ctest entry, "<program>.<suite>", run by
# tests/scripts/run_suite.sh with the filter "<suite>.*". Parameterised suites ("Prefix/Suite")
# and typed ones ("Suite/0") are suites like any other.
#
# Variables: PROGRAM (the executable), NAME (its name, the entries' prefix), RUNNER (run_suite.sh),
# OUTPUT (the include file), TIMEOUT (ctest's time-out of each entry, seconds), LIMIT (the runner's
# limit of one test, seconds), DEADLINE (the runner's limit of the entry, seconds, some time before
# TIMEOUT), ENVIRONMENT (the entries' variables, separated by
# "|"), COSTS (a file of "<entry> <seconds>" lines, the suites known to take long).

# The listing runs the program as the tests do, but without leak checks: the program only starts
# up, and the leaks of the system's libraries are suppressed only in the test run.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests ended with ${result}:\n${errors}\n${listing}")
endif()

# The seconds each known long suite takes on one core (COST: ctest starts the costliest first;
# every other entry takes the time ctest measured in its last run).
set(costs "")
if(EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" cost_lines REGEX "^[^# ]+ [0-9]+$")
  foreach(line IN LISTS cost_lines)
    string(REPLACE " " ";" line "${line}")
    list(GET line 0 entry)
    list(GET line 1 seconds)
    set("cost_${entry}" ${seconds})
  endforeach()
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
# googletest's comments on a line ("  # GetParam() = ...") say what a parameter is, in any
# characters: they go before the listing is cut into lines.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "# Written by tests/list_suites.cmake from ${NAME} --gtest_list_tests.\n")
set(count 0)
foreach(line IN LISTS lines)
  # A suite's line starts in the first column ("Suite.", "Prefix/Suite."); its tests' lines are
  # indented.
  if(line MATCHES "^([^ ][^ ]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set(entry "${NAME}.${suite}")
    set(cost 0)
    if(DEFINED "cost_${entry}")
      set(cost "${cost_${entry}}")
    endif()
    string(APPEND content
      "add_test([==[${entry}]==] bash [==[${RUNNER}]==] ${LIMIT} ${DEADLINE} [==[${PROGRAM}]==] [==[${suite}.*]==])\n"
      "set_tests_properties([==[${entry}]==] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost} ENVIRONMENT [==[${environment}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests listed no test suite:\n${listing}")
endif()
# Written only when it changed, so that ctest and the build see a change only then.
file(WRITE "${OUTPUT}.new" "${content}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.new" "${OUTPUT}")
file(REMOVE "${OUTPUT}.new")
