# Run by a test program's post-build step: lists the program's GoogleTest suites and writes the CTest
# file that registers one test per suite (the program run with --gtest_filter=<suite>.*).
# Variables: EXE, OUT, WORKDIR, TIMEOUT, ENV (a ;-list of VAR=value, given with | between items).
string(REPLACE "|" ";" env_list "${ENV}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot ("Suite." or
  # "Prefix/Suite.", maybe followed by "  # TypeParam = ..."); case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
      " TIMEOUT ${TIMEOUT} ENVIRONMENT [==[${env_list}]==])\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
