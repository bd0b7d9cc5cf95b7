# The template database is built once by database/ (target norvane_template_db) at this fixed path;
# every database test copies it. Targets may depend on it before database/ is added.
set(NORVANE_TEMPLATE_DB ${CMAKE_BINARY_DIR}/template/norvane.fdb)
if(NOT NORVANE_DIRS OR "database" IN_LIST NORVANE_DIRS)
  set(NORVANE_WITH_DATABASE ON)
else()
  set(NORVANE_WITH_DATABASE OFF)
endif()

# norvane_add_test(NAME <suite> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# One GoogleTest executable per suite; each test case is registered with CTest.
# Widget tests run on the offscreen platform; database tests find the template database through
# NORVANE_TEMPLATE_DB (set by database/CMakeLists.txt once the template target exists).
function(norvane_add_test)
  if(NOT NORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env QT_QPA_PLATFORM=offscreen NORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
          NORVANE_BINARY_DIR=${CMAKE_BINARY_DIR} ${T_ENV})
  if(NORVANE_WITH_DATABASE)
    add_dependencies(${T_NAME} norvane_template_db)
    list(APPEND env NORVANE_TEMPLATE_DB=${NORVANE_TEMPLATE_DB})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  # A list given to gtest_discover_tests' PROPERTIES keeps only its first element: the environment is
  # set on the discovered tests by a file CTest includes after discovery.
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cmake
       CONTENT "set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cmake)
endfunction()

# norvane_add_bench(NAME <program> SOURCES <files...> LIBS <targets...>)
# Google Benchmark programs live beside the code they measure (<folder>/bench/); they are built with
# the project and run on demand (build/bench-bin/<program>).
function(norvane_add_bench)
  if(NOT NORVANE_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
  if(NORVANE_WITH_DATABASE)
    add_dependencies(${B_NAME} norvane_template_db)
  endif()
endfunction()
