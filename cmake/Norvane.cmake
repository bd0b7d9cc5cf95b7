# The template database is built once by database/ (target norvane_template_db) at this fixed path;
# every database test copies it. Targets may depend on it before database/ is added.
set(NORVANE_TEMPLATE_DB ${CMAKE_BINARY_DIR}/template/norvane.fdb)
set(NORVANE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
if(NOT NORVANE_DIRS OR "database" IN_LIST NORVANE_DIRS)
  set(NORVANE_WITH_DATABASE ON)
else()
  set(NORVANE_WITH_DATABASE OFF)
endif()

# The platform and program libraries are shared libraries by default: every test and benchmark program
# then links a few megabytes of its own instead of a copy of the whole business library with its debug
# information (29 GB of build tree when each of about 60 programs carried one). Shared libraries need
# position-independent code in every unit. -DNORVANE_SHARED_LIBS=OFF builds them static, as one
# self-contained executable for a shop's install (the updater replaces that executable alone).
option(NORVANE_SHARED_LIBS "Build the platform and program libraries as shared libraries" ON)
if(NORVANE_SHARED_LIBS)
  set(NORVANE_LIB_KIND SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # The programs find the libraries of their build tree by the path the link gives them.
  set(CMAKE_BUILD_RPATH_USE_ORIGIN OFF)
else()
  set(NORVANE_LIB_KIND STATIC)
endif()

# Debug information of the optimised code: line tables only (-g1), which a backtrace, a profiler and
# a debugger's stepping by line need. The full information (-g: types and local variables) took a
# quarter of the compile time of the business library's units and most of their object size; in
# code at -O2 a debugger shows most locals as optimised out anyway. The test programs and their
# support libraries (compiled at -O0, see norvane_test_code) keep the full information, as does every
# unit with -DNORVANE_FULL_DEBUG_INFO=ON.
option(NORVANE_FULL_DEBUG_INFO "Full debug information (-g) in the optimised code too" OFF)
set(NORVANE_LINE_TABLES_ONLY $<$<CONFIG:RelWithDebInfo>:-g1>)
if(NOT NORVANE_FULL_DEBUG_INFO)
  add_compile_options(${NORVANE_LINE_TABLES_ONLY})
endif()

# Precompiled headers: the system headers (standard library, Qt, GoogleTest) that most units of a
# target include, compiled once per target into an image of about 170 MB (some 12 CPU-seconds). The
# business library (norvane_lib: over 500 units, nearly all through the Qt Widgets headers) gets its
# image by default: its units then compile in about a quarter less time. The other targets have a few
# to a few dozen units each, for which the image did not pay in an earlier measure of the whole tree;
# -DNORVANE_PCH=ON gives every target its image, -DNORVANE_PCH_TARGETS= (empty) takes the business
# library's away. Only headers from outside the tree go in, so their paths are the same in every
# clone and the compiler cache serves a clone in another folder (tools/ccache-env.sh sets the
# sloppiness the images need).
option(NORVANE_PCH "Precompile the heavy system headers of every target" OFF)
set(NORVANE_PCH_TARGETS "norvane_lib" CACHE STRING "Targets that get their precompiled headers with NORVANE_PCH off")
option(NORVANE_PCH_TESTS "Precompile the headers of the program folders' larger test programs" ON)
set(NORVANE_PCH_STD <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <stdexcept> <string> <string_view> <vector>)
set(NORVANE_PCH_QTCORE <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QFile> <QDir>
    <QObject> <QPointer> <QHash>)
set(NORVANE_PCH_QTWIDGETS <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>
    <QVBoxLayout> <QHBoxLayout> <QComboBox> <QAction> <QMenu> <QTableView> <QImage>)

# norvane_precompile(<target> [QTCORE] [QTWIDGETS] [GTEST])
# Gives <target> a precompiled header of the standard library and of the named groups. A target
# whose units must not see Qt's keywords (signals, slots, emit) names no Qt group.
function(norvane_precompile target)
  if(NOT NORVANE_PCH AND NOT target IN_LIST NORVANE_PCH_TARGETS)
    return()
  endif()
  cmake_parse_arguments(P "QTCORE;QTWIDGETS;GTEST" "" "" ${ARGN})
  set(headers ${NORVANE_PCH_STD})
  if(P_QTCORE OR P_QTWIDGETS)
    list(APPEND headers ${NORVANE_PCH_QTCORE})
  endif()
  if(P_QTWIDGETS)
    list(APPEND headers ${NORVANE_PCH_QTWIDGETS})
  endif()
  if(P_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # The image's units reach the compiler cache through tools/ccache-pch.sh, which writes the image's
  # checksum of its inputs that the cache keys them by, so every clone shares their objects.
  if(CCACHE_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 "${PROJECT_SOURCE_DIR}/tools/ccache-pch.sh;${CCACHE_PROGRAM}")
  endif()
endfunction()

# Unity builds: the units of a target compiled in batches. Off by default: a batch names its units
# by their full paths, which makes every batch miss the compiler cache in a clone in another folder.
# A developer building one tree cold may turn it on (-DNORVANE_UNITY=ON); a target that cannot be
# batched sets its UNITY_BUILD property OFF.
option(NORVANE_UNITY "Compile the units of each library in batches" OFF)
if(NORVANE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# norvane_test_code(<target>): the code of a test program or of a test-support library is compiled
# without optimisation, with the build type's full debug information (a failing case is stepped
# through in a debugger): it waits on the database and the widgets, not on the processor, and an
# optimised build of it cost as much compile time as the whole business library. The libraries under
# test keep the build type's optimisation, which the benchmarks measure.
function(norvane_test_code target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options "${NORVANE_LINE_TABLES_ONLY}")
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${options})
  endif()
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# norvane_add_test(NAME <program> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>]
#                  [PCH <groups...>])
# One GoogleTest program per folder, holding every suite of that folder: a change relinks one
# program. Each suite is one CTest test, run in a process of its own (most of a database or widget
# case's time is the start of the process: the engine and the application object); a failing case
# names itself in the output CTest shows. -DNORVANE_TESTS_PER_CASE=ON registers every case as a
# test of its own instead (GoogleTest discovery), for hunting a case that leans on another.
# Widget tests run on the offscreen platform; database tests find the template database through
# NORVANE_TEMPLATE_DB (set by database/CMakeLists.txt once the template target exists).
function(norvane_add_test)
  if(NOT NORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;PCH" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  norvane_test_code(${T_NAME})
  norvane_precompile(${T_NAME} GTEST ${T_PCH})
  set(env QT_QPA_PLATFORM=offscreen NORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
          NORVANE_BINARY_DIR=${CMAKE_BINARY_DIR} ${T_ENV})
  if(NORVANE_WITH_DATABASE)
    add_dependencies(${T_NAME} norvane_template_db)
    list(APPEND env NORVANE_TEMPLATE_DB=${NORVANE_TEMPLATE_DB})
  endif()
  if(NORVANE_TESTS_PER_CASE)
    gtest_discover_tests(${T_NAME}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES TIMEOUT 300
      DISCOVERY_TIMEOUT 60)
    # A list given to gtest_discover_tests' PROPERTIES keeps only its first element: the environment
    # is set on the discovered tests by a file CTest includes after discovery.
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cmake
         CONTENT "set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cmake)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1200)
  endif()
  # The suites are registered after each build of the program: its post-build step lists them into
  # a file that CTest includes (a program not built yet shows as one test that fails).
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_suites.cmake)
  string(REPLACE ";" "|" env_arg "${env}")
  add_custom_command(TARGET ${T_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${T_NAME}> -D OUT=${suites_file}
            -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=${T_TIMEOUT} -D "ENV=${env_arg}"
            -P ${NORVANE_CMAKE_DIR}/ListSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include.cmake
       "if(EXISTS [==[${suites_file}]==])\n  include([==[${suites_file}]==])\nelse()\n"
       "  add_test([==[${T_NAME}_NOT_BUILT]==] [==[${T_NAME}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include.cmake)
endfunction()

# norvane_add_bench(NAME <program> SOURCES <files...> LIBS <targets...>)
# Google Benchmark programs live beside the code they measure (<folder>/bench/); they are built with
# the project and run on demand (build/bench-bin/<program>). The databases of a program that links
# platform_db_testing have forced writes on (platform/db/testing/ForcedWrites.h).
function(norvane_add_bench)
  if(NOT NORVANE_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  # A benchmark's databases have forced writes on, as a shop's database: a commit waits for the disk.
  if("platform_db_testing" IN_LIST B_LIBS)
    target_sources(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/platform/db/testing/BenchForcedWrites.cpp)
  endif()
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES AUTOMOC OFF)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
  if(NORVANE_WITH_DATABASE)
    add_dependencies(${B_NAME} norvane_template_db)
  endif()
endfunction()
