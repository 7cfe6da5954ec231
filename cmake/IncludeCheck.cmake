# The include check, run once every folder has been read, which stops the
# configuration on an include against the layers: a source or header of a
# target includes only files of the target itself and of the project
# libraries it may use. A file belongs to the target whose sources list it.
#
# - A library of the layer list (cmake/Layers.cmake) may use what the list
#   lets it link, and what those may in turn: the list, not the links the
#   build happens to make, decides.
# - The tests of such a library (<library>_tests) may use what the library
#   may, and the test support (the listed libraries whose names begin with
#   "test") they link: a model's tests see no more of the program than the
#   model does.
# - Any other target (a test, benchmark or fuzz program, the program's own
#   executable) may use the project libraries it links, directly or not.
# - A program that is no library may also use the test code of a library it
#   may use (the fakes in that library's tests/ folder).
#
# Includes the project does not hold (Qt's, the generated ones) are not
# checked. An include is looked for beside the including file first, then
# from the project's root, as the compiler does.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/LinkCheck.cmake)

# The target's sources in the project's folders, relative to its root.
function(_tesselo_own_sources target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(own)
  foreach(source ${sources})
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source ${dir}/${source})
    endif()
    cmake_path(NORMAL_PATH source)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" NORMALIZE generated)
    if(inside AND NOT generated)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
      list(APPEND own ${relative})
    endif()
  endforeach()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# What the target may use, as the rules above say.
function(_tesselo_usable target out)
  get_property(order GLOBAL PROPERTY TESSELO_LAYER_ORDER)
  if(target IN_LIST order)
    _tesselo_layer_closure(${target} usable)
  elseif(target MATCHES "^(.+)_tests$" AND CMAKE_MATCH_1 IN_LIST order)
    _tesselo_layer_closure(${CMAKE_MATCH_1} usable)
    _tesselo_link_closure(${target} linked)
    foreach(link ${linked})
      if(link MATCHES "^test" AND link IN_LIST order)
        _tesselo_layer_closure(${link} support)
        list(APPEND usable ${support})
      endif()
    endforeach()
  else()
    _tesselo_link_closure(${target} usable)
  endif()
  set(${out} ${usable} PARENT_SCOPE)
endfunction()

# The faults of the includes of every target's own sources.
function(_tesselo_include_faults out)
  # Every target with sources of its own.
  _tesselo_project_targets("^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$|^EXECUTABLE$" targets)
  get_property(order GLOBAL PROPERTY TESSELO_LAYER_ORDER)
  get_property(list_file GLOBAL PROPERTY TESSELO_LAYER_LIST_FILE)
  # Who holds each file (a variable per file: looked up for every include).
  foreach(target ${targets})
    _tesselo_own_sources(${target} sources_${target})
    foreach(source ${sources_${target}})
      set("holder_${source}" ${target})
    endforeach()
  endforeach()

  set(faults)
  foreach(target ${targets})
    _tesselo_usable(${target} usable)
    foreach(source ${sources_${target}})
      get_filename_component(source_dir ${source} DIRECTORY)
      file(STRINGS ${PROJECT_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${include}")
        if(source_dir AND EXISTS ${PROJECT_SOURCE_DIR}/${source_dir}/${name})
          set(included ${PROJECT_SOURCE_DIR}/${source_dir}/${name})
        elseif(EXISTS ${PROJECT_SOURCE_DIR}/${name})
          set(included ${PROJECT_SOURCE_DIR}/${name})
        else()
          continue()
        endif()
        cmake_path(NORMAL_PATH included)
        file(RELATIVE_PATH included ${PROJECT_SOURCE_DIR} ${included})
        set(holder "${holder_${included}}")
        if(NOT holder OR holder STREQUAL target OR holder IN_LIST usable)
          continue()
        endif()
        # A fake of a library that the program may use.
        if(NOT target IN_LIST order AND holder MATCHES "^(.+)_tests$" AND CMAKE_MATCH_1 IN_LIST usable)
          continue()
        endif()
        if(list_file AND target IN_LIST order)
          set(rule "which ${list_file} does not let it use")
        elseif(list_file AND target MATCHES "^(.+)_tests$" AND CMAKE_MATCH_1 IN_LIST order)
          set(rule "which ${list_file} does not let ${CMAKE_MATCH_1} use")
        else()
          set(rule "which it does not link")
        endif()
        list(APPEND faults "${source} (${target}) includes ${included} (${holder}), ${rule}")
      endforeach()
    endforeach()
  endforeach()
  set(${out} ${faults} PARENT_SCOPE)
endfunction()

function(tesselo_check_includes)
  _tesselo_include_faults(faults)
  if(faults)
    list(LENGTH faults count)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "${count} includes against the layers:\n  ${listed}")
  endif()
endfunction()
