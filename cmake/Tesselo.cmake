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
    # No target until the folder has code: automoc keeps stale state for a
    # target that was first configured empty.
    return()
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
  if(ARG_QT)
    target_link_libraries(${owner}_tests PRIVATE testmain_qt)
  else()
    target_link_libraries(${owner}_tests PRIVATE testmain)
  endif()
  gtest_discover_tests(${owner}_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "TESSELO_BUILD_BIN=set:${PROJECT_BINARY_DIR}/bin")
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

# One program per <name>_<kind>.cpp in the current folder, named <kind>_<name>
# and linked to every subsystem library plus LINKS; the list of programs made
# goes into the variable named by OUT.
#   tesselo_programs(<kind> OUT <variable> [LINKS <libs...>])
function(tesselo_programs kind)
  cmake_parse_arguments(ARG "" "OUT" "LINKS" ${ARGN})
  set(libraries)
  foreach(lib app mosaic artwork grid layout widgets imaging core platform_gui platform)
    if(TARGET ${lib})
      list(APPEND libraries ${lib})
    endif()
  endforeach()
  set(programs)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_${kind}.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_${kind}$" "" name ${name})
    add_executable(${kind}_${name} ${source})
    target_link_libraries(${kind}_${name} PRIVATE ${libraries} ${ARG_LINKS})
    list(APPEND programs ${kind}_${name})
  endforeach()
  if(ARG_OUT)
    set(${ARG_OUT} ${programs} PARENT_SCOPE)
  endif()
endfunction()
