# The link and include checks (cmake/LinkCheck.cmake, cmake/IncludeCheck.cmake
# with cmake/CheckIncludes.cmake) on the small project of link_check/:
# configured as its layer list has it, and once for each kind of link the
# configuration must refuse; built once for each kind of include the include
# check must refuse, however it is spelt, and checked. Each refusal names
# the library and the link, or the file, what read it and the rule.
#
#   cmake -DBINARY_DIR=<folder> -P LinkCheck_test.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT BINARY_DIR)
  message(FATAL_ERROR "BINARY_DIR not given")
endif()
set(fixture ${CMAKE_CURRENT_LIST_DIR}/link_check)
set(work ${BINARY_DIR}/link_check)
# A build folder left by an earlier run, perhaps made by another generator,
# would refuse this run's configuration.
file(REMOVE_RECURSE ${work})
set(failures)
# The include check reads the record Ninja keeps of what each object read.
find_program(ninja_program NAMES ninja ninja-build REQUIRED)

# (CMake wraps long messages.)
function(_joined_output output out)
  string(REGEX REPLACE "[ \t\n]+" " " output "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Configures the fixture with the case's layer list (the fixture's own
# unless LAYERS gives one) and the case's CODE, run after every folder is
# read, into build/ (UNITY: as a unity build); out: the configuration's
# result and output.
function(_configure name layers code unity result_out output_out)
  if(NOT layers)
    set(layers "include(${fixture}/Layers.cmake)")
  endif()
  file(WRITE ${work}/${name}.cmake "${layers}\n${code}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${work}/build -G Ninja
                          -DCMAKE_MAKE_PROGRAM=${ninja_program} -DCMAKE_UNITY_BUILD=${unity}
                          -DCASE=${work}/${name}.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  _joined_output("${output}" output)
  set(${result_out} ${result} PARENT_SCOPE)
  set(${output_out} "${output}" PARENT_SCOPE)
endfunction()

# A fault when the step's result and output do not show what the case
# expects: refused with every one of REFUSED, or passed without it.
function(_expect step result output refused out)
  set(fault "")
  if(refused AND result EQUAL 0)
    string(REPLACE ";" "\", \"" expected "${refused}")
    set(fault "${step} passed, but should refuse with \"${expected}\"")
  elseif(refused)
    foreach(expected ${refused})
      if(NOT output MATCHES "${expected}")
        set(fault "${step} refused without \"${expected}\": ${output}")
        break()
      endif()
    endforeach()
  elseif(NOT result EQUAL 0)
    set(fault "${step} refused: ${output}")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# A case of the link check: the configuration must stop with REFUSED, or,
# without it, pass.
function(link_case name)
  cmake_parse_arguments(ARG "" "LAYERS;CODE;REFUSED" "" ${ARGN})
  _configure(${name} "${ARG_LAYERS}" "${ARG_CODE}" OFF result output)
  _expect("the configuration" "${result}" "${output}" "${ARG_REFUSED}" fault)
  if(fault)
    set(failures ${failures} "${name}: ${fault}" PARENT_SCOPE)
  endif()
endfunction()

# A case of the include check: the fixture with the case's CODE configures
# and builds (UNITY: as a unity build), and the check then refuses it with
# every one of REFUSED or, without them, passes.
function(include_case name)
  cmake_parse_arguments(ARG "UNITY" "CODE" "REFUSED" ${ARGN})
  set(unity OFF)
  if(ARG_UNITY)
    set(unity ON)
  endif()
  _configure(${name} "" "${ARG_CODE}" ${unity} result output)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    _joined_output("${output}" output)
    set(step "the build")
  else()
    set(step "the configuration")
  endif()
  if(NOT result EQUAL 0)
    set(failures ${failures} "${name}: ${step} failed: ${output}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${work}/build -P ${CMAKE_CURRENT_LIST_DIR}/../CheckIncludes.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  _joined_output("${output}" output)
  _expect("the include check" "${result}" "${output}" "${ARG_REFUSED}" fault)
  if(fault)
    set(failures ${failures} "${name}: ${fault}" PARENT_SCOPE)
  endif()
endfunction()

link_case(as_listed)
link_case(page_links_the_page_beside_it
  CODE [[target_link_libraries(other_page PRIVATE page)]]
  REFUSED "other_page links page, which [^ ]+ does not let it link")
link_case(link_skips_a_layer
  CODE [[target_link_libraries(top PUBLIC base)]]
  REFUSED "top links base, which [^ ]+ does not let it link")
link_case(link_points_up
  CODE [[target_link_libraries(page_model PUBLIC page)]]
  REFUSED "page_model links page, which [^ ]+ lists above it")
link_case(list_lets_a_library_link_up
  LAYERS [[
tesselo_layer(base)
tesselo_layer(page_model LINKS base page)
]]
  REFUSED "lets page_model link page, which it does not list before page_model")
link_case(library_left_off_the_list
  CODE [[add_library(extra STATIC ${PROJECT_SOURCE_DIR}/one.c)]]
  REFUSED "extra is not in [^ ]+: list it")
link_case(list_against_the_readme
  LAYERS [[
tesselo_layer(base)
tesselo_layer(other_page LINKS base)
tesselo_layer(page_model LINKS base)
tesselo_layer(page LINKS page_model base)
tesselo_layer(top LINKS page other_page)
]]
  REFUSED "lists page_model \\(model/\\) after other_page \\(page/\\), the README's layout table the other way round")
link_case(model_reaches_widgets_through_a_library
  CODE [[target_link_libraries(base PUBLIC Qt6::Widgets)]]
  REFUSED "page_model must not link Qt6::Widgets, but does through: page_model, base")
link_case(model_tests_link_the_page
  CODE [[add_executable(page_model_tests ${PROJECT_SOURCE_DIR}/model/model.c)
target_link_libraries(page_model_tests PRIVATE page_model page)]]
  REFUSED "page_model_tests links page, which [^ ]+ does not let page_model use")

include_case(builds_as_listed)
include_case(program_uses_a_fake_of_what_it_links
  CODE [[add_executable(tool ${PROJECT_SOURCE_DIR}/main.c ${PROJECT_SOURCE_DIR}/planted/page_uses_test_fake.c)
target_link_libraries(tool PRIVATE base)]])
include_case(page_includes_the_page_beside_it
  CODE [[target_sources(page PRIVATE ${PROJECT_SOURCE_DIR}/planted/page_uses_other_page.c)]]
  REFUSED "planted/page_uses_other_page.c \\(page\\) reads page/other.h \\(other_page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)]]
  REFUSED "planted/model_uses_page.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page_in_angle_brackets
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_angle_brackets.c)]]
  REFUSED "planted/model_angle_brackets.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page_through_a_macro
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_macro.c)]]
  REFUSED "planted/model_macro.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page_over_two_lines
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_split_directive.c)]]
  REFUSED "planted/model_split_directive.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page_through_a_header_no_target_lists
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_unlisted_header.c)]]
  REFUSED "planted/model_unlisted_header.c \\(page_model\\) reads model/detail/helper.h, which no target lists among its sources"
          "planted/model_unlisted_header.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page_through_an_include_folder
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_include_folder.c)
target_include_directories(page_model PRIVATE ${PROJECT_SOURCE_DIR}/page)]]
  REFUSED "planted/model_include_folder.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(model_includes_its_page_in_a_unity_build UNITY
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)]]
  REFUSED "unity_0_c.c \\(page_model\\) reads page/page.h \\(page\\), which [^ ]+ does not let it use")
include_case(library_includes_a_tests_fake
  CODE [[target_sources(page PRIVATE ${PROJECT_SOURCE_DIR}/planted/page_uses_test_fake.c)]]
  REFUSED "planted/page_uses_test_fake.c \\(page\\) reads base/tests/fake.h \\(base_tests\\), which [^ ]+ does not let it use")
include_case(model_tests_include_the_page
  CODE [[add_executable(page_model_tests ${PROJECT_SOURCE_DIR}/main.c ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)
target_link_libraries(page_model_tests PRIVATE page_model)]]
  REFUSED "planted/model_uses_page.c \\(page_model_tests\\) reads page/page.h \\(page\\), which [^ ]+ does not let page_model use")
include_case(program_includes_what_it_does_not_link
  CODE [[add_executable(tool ${PROJECT_SOURCE_DIR}/main.c ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)
target_link_libraries(tool PRIVATE base)]]
  REFUSED "planted/model_uses_page.c \\(tool\\) reads page/page.h \\(page\\), which it does not link")

if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "The link check failed:\n  ${listed}")
endif()
message(STATUS "The link and include checks pass the fixture as listed and refuse each wrong link and include")
