# The link and include checks (cmake/LinkCheck.cmake, cmake/IncludeCheck.cmake)
# on the small project of link_check/: configured as its layer list has it,
# and once for each kind of link or include the checks must refuse, each
# refusal naming the library and the link or include.
#
#   cmake -DBINARY_DIR=<folder> -P LinkCheck_test.cmake

if(NOT BINARY_DIR)
  message(FATAL_ERROR "BINARY_DIR not given")
endif()
set(fixture ${CMAKE_CURRENT_LIST_DIR}/link_check)
set(work ${BINARY_DIR}/link_check)
set(failures)

# Configures the fixture with the case's layer list (the fixture's own
# unless LAYERS gives one) and the case's CODE, run after every folder is
# read. REFUSED: what the configuration must stop with; otherwise it must
# pass.
function(link_case name)
  cmake_parse_arguments(ARG "" "LAYERS;CODE;REFUSED" "" ${ARGN})
  if(NOT ARG_LAYERS)
    set(ARG_LAYERS "include(${fixture}/Layers.cmake)")
  endif()
  file(WRITE ${work}/${name}.cmake "${ARG_LAYERS}\n${ARG_CODE}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${work}/build -DCASE=${work}/${name}.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # (CMake wraps long messages.)
  string(REGEX REPLACE "[ \t\n]+" " " output "${output}")
  if(ARG_REFUSED AND result EQUAL 0)
    set(fault "configured, but should stop with \"${ARG_REFUSED}\"")
  elseif(ARG_REFUSED AND NOT output MATCHES "${ARG_REFUSED}")
    set(fault "stopped without \"${ARG_REFUSED}\": ${output}")
  elseif(NOT ARG_REFUSED AND NOT result EQUAL 0)
    set(fault "stopped: ${output}")
  else()
    return()
  endif()
  set(failures ${failures} "${name}: ${fault}" PARENT_SCOPE)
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
link_case(page_includes_the_page_beside_it
  CODE [[target_sources(page PRIVATE ${PROJECT_SOURCE_DIR}/planted/page_uses_other_page.c)]]
  REFUSED "planted/page_uses_other_page.c \\(page\\) includes page/other.h \\(other_page\\), which [^ ]+ does not let it use")
link_case(model_includes_its_page
  CODE [[target_sources(page_model PRIVATE ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)]]
  REFUSED "planted/model_uses_page.c \\(page_model\\) includes page/page.h \\(page\\), which [^ ]+ does not let it use")
link_case(library_includes_a_tests_fake
  CODE [[target_sources(page PRIVATE ${PROJECT_SOURCE_DIR}/planted/page_uses_test_fake.c)]]
  REFUSED "planted/page_uses_test_fake.c \\(page\\) includes base/tests/fake.h \\(base_tests\\)")
link_case(model_tests_link_the_page
  CODE [[add_executable(page_model_tests ${PROJECT_SOURCE_DIR}/model/model.c)
target_link_libraries(page_model_tests PRIVATE page_model page)]]
  REFUSED "page_model_tests links page, which [^ ]+ does not let page_model use")
link_case(model_tests_include_the_page
  CODE [[add_executable(page_model_tests ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)
target_link_libraries(page_model_tests PRIVATE page_model)]]
  REFUSED "planted/model_uses_page.c \\(page_model_tests\\) includes page/page.h \\(page\\), which [^ ]+ does not let page_model use")
link_case(program_includes_what_it_does_not_link
  CODE [[add_executable(tool ${PROJECT_SOURCE_DIR}/planted/model_uses_page.c)
target_link_libraries(tool PRIVATE base)]]
  REFUSED "planted/model_uses_page.c \\(tool\\) includes page/page.h \\(page\\), which it does not link")

if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "The link check failed:\n  ${listed}")
endif()
message(STATUS "The link and include checks pass the fixture as listed and refuse each wrong link and include")
