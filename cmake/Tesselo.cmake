# The link check, with the closure of a target's links that the test
# registration below also walks.
include(${CMAKE_CURRENT_LIST_DIR}/LinkCheck.cmake)

# One static library per subsystem folder, built from every .cpp in the folder,
# and one GoogleTest binary from every .cpp in its tests/ folder.
#
#   tesselo_library(<target> [QT_TESTS] LINKS <libs...> [TEST_LINKS <libs...>])
# QT_TESTS gives the test binary a main() that makes a QApplication first.
function(tesselo_library target)
  cmake_parse_arguments(ARG "QT_TESTS" "" "LINKS;TEST_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    message(FATAL_ERROR "${target}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  tesselo_refresh_automoc(${target} ${sources} ${headers})
  if(ARG_QT_TESTS)
    tesselo_tests(${target} QT LINKS ${target} ${ARG_TEST_LINKS})
  else()
    tesselo_tests(${target} LINKS ${target} ${ARG_TEST_LINKS})
  endif()
endfunction()

#   tesselo_tests(<owner> [QT] LINKS <libs...>): <owner>_tests from tests/*.cpp
function(tesselo_tests owner)
  cmake_parse_arguments(ARG "QT" "" "LINKS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources OR TESSELO_FUZZ)
    return()
  endif()
  file(GLOB test_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  add_executable(${owner}_tests ${test_sources} ${test_headers})
  tesselo_refresh_automoc(${owner}_tests ${test_sources} ${test_headers})
  target_link_libraries(${owner}_tests PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  # The tests' own code is compiled with light optimisation: it only calls
  # the code under test (optimised as the program is), and a test source full
  # of GoogleTest's macros compiles in two thirds of the time at -O1.
  target_compile_options(${owner}_tests PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  if(ARG_QT)
    target_link_libraries(${owner}_tests PRIVATE testmain_qt)
  else()
    target_link_libraries(${owner}_tests PRIVATE testmain)
  endif()
  # At the end of the folder, once every link of the binary is known (a
  # deferred call reads its arguments then, hence the name spelled out now).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _tesselo_discover_tests [[${owner}_tests]])")
endfunction()

# Registers a test binary's tests with ctest. A binary that can run jobs on
# a worker thread gets the label "jobs" on every test, and the build target
# job_tests builds it: scripts/test.sh runs those tests once more under
# ThreadSanitizer. Found by their sources, so a new test of a job is checked
# without being listed anywhere: a job runs on a worker only through
# core/ui/JobRunner.h, so a binary can run jobs when one of its own sources
# or of the project's libraries it links includes that header (the runner's
# own source aside).
function(_tesselo_discover_tests binary)
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "TESSELO_BUILD_BIN=set:${PROJECT_BINARY_DIR}/bin")
  _tesselo_link_closure(${binary} closure)
  foreach(target ${closure})
    _tesselo_holds_job_runner(${target} holds)
    if(holds)
      list(APPEND properties LABELS jobs)
      add_dependencies(job_tests ${binary})
      break()
    endif()
  endforeach()
  # The binary lists its tests before ctest runs them; a sanitizer's build
  # of a large one, beside a parallel build, takes longer than the five
  # seconds CMake gives it, so the listing may take two minutes.
  gtest_discover_tests(${binary} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()

# Whether one of the target's own sources includes core/ui/JobRunner.h; each
# target is read once.
function(_tesselo_holds_job_runner target out)
  get_property(known GLOBAL PROPERTY TESSELO_JOB_RUNNER_${target} SET)
  if(NOT known)
    set(holds FALSE)
    set(sources)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported)
      get_target_property(sources ${target} SOURCES)
      get_target_property(folder ${target} SOURCE_DIR)
    endif()
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
      if(source MATCHES "/core/ui/JobRunner\\.cpp$" OR NOT EXISTS ${source})
        continue()
      endif()
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"core/ui/JobRunner\\.h\"")
      if(includes)
        set(holds TRUE)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY TESSELO_JOB_RUNNER_${target} ${holds})
  endif()
  get_property(holds GLOBAL PROPERTY TESSELO_JOB_RUNNER_${target})
  set(${out} ${holds} PARENT_SCOPE)
endfunction()

# Automoc in an existing build folder does not notice files that a glob adds
# (its stamp only depends on the files it saw last time), so the link then
# fails on missing meta-objects. When a target's file list changes, remove the
# stamp so that automoc runs again.
function(tesselo_refresh_automoc target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  string(JOIN "\n" files ${ARGN})
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL files)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${files}")
  endif()
endfunction()

# One program <kind>_<name> from <name>_<kind>.cpp in the current folder
# (a benchmark or fuzz program), linked to the libraries it uses and to the
# Qt application such a program may hold for its whole run
# (testsupport/LastingApplication.h).
#   tesselo_program(<kind> <name> LINKS <libs...>)
function(tesselo_program kind name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_executable(${kind}_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}_${kind}.cpp)
  tesselo_folder_headers(${kind}_${name})
  target_include_directories(${kind}_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${kind}_${name} PRIVATE ${ARG_LINKS} testsupport_application)
endfunction()

# Lists the headers of the current folder among the target's sources: the
# programs of a folder (benchmarks, fuzz targets and their tests) share
# them, and the include check lets a target read only the files that it or
# a target it may use lists.
#   tesselo_folder_headers(<target>)
function(tesselo_folder_headers target)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  target_sources(${target} PRIVATE ${headers})
endfunction()
