# The include check holds every target to the layers by what the compiler
# read, not by how an include is spelt: after the build, CheckIncludes.cmake
# reads the dependency record Ninja keeps of each object (every file the
# compiler opened for it, through quotes or angle brackets, a macro, a
# directive split over lines or any include folder) and refuses a file of
# the project that no target lists among its sources, or that belongs to a
# target the object's target may not use. This part, run once every folder
# has been read, writes down who holds each file, what each target may
# read, and each target's objects (include_check/rules.cmake in the build
# folder).
#
# A file belongs to every target whose sources list it; a target may read
# it when it may use one of them:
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
# Files outside the project, and those the build makes (moc's, the unity
# sources), are not checked.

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
  # A program's fakes: the test code of the libraries it may use.
  if(NOT target IN_LIST order)
    foreach(library ${usable})
      if(library IN_LIST order AND TARGET ${library}_tests)
        list(APPEND usable ${library}_tests)
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES usable)
  set(${out} ${usable} PARENT_SCOPE)
endfunction()

# Why the target may not read a file of the others, for the check's message.
function(_tesselo_usable_rule target out)
  get_property(order GLOBAL PROPERTY TESSELO_LAYER_ORDER)
  get_property(list_file GLOBAL PROPERTY TESSELO_LAYER_LIST_FILE)
  if(list_file AND target IN_LIST order)
    set(rule "which ${list_file} does not let it use")
  elseif(list_file AND target MATCHES "^(.+)_tests$" AND CMAKE_MATCH_1 IN_LIST order)
    set(rule "which ${list_file} does not let ${CMAKE_MATCH_1} use")
  else()
    set(rule "which it does not link")
  endif()
  set(${out} "${rule}" PARENT_SCOPE)
endfunction()

# Writes include_check/rules.cmake for CheckIncludes.cmake: the folders and
# the build tool, who holds each file of the project, and for each target
# with objects what it may read, why not the rest, and its objects (known
# only when the build is generated, hence file(GENERATE)).
function(tesselo_include_rules)
  _tesselo_project_targets("^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$|^EXECUTABLE$" targets)
  string(CONCAT rules "# Written by cmake/IncludeCheck.cmake; read by cmake/CheckIncludes.cmake.\n"
                      "set(source_dir [[${PROJECT_SOURCE_DIR}]])\n"
                      "set(binary_dir [[${PROJECT_BINARY_DIR}]])\n"
                      "set(make_program [[${CMAKE_MAKE_PROGRAM}]])\n")
  set(checked)
  foreach(target ${targets})
    _tesselo_own_sources(${target} sources)
    foreach(source ${sources})
      list(APPEND holders_${source} ${target})
      list(APPEND held ${source})
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue() # no objects of its own
    endif()
    list(APPEND checked ${target})
    _tesselo_usable(${target} usable)
    _tesselo_usable_rule(${target} rule)
    string(APPEND rules "set(may_read_${target} [[${usable}]])\n"
                        "set(rule_${target} [[${rule}]])\n"
                        "set(objects_${target} [[$<TARGET_OBJECTS:${target}>]])\n")
  endforeach()
  list(REMOVE_DUPLICATES held)
  foreach(source ${held})
    string(APPEND rules "set([[holders_${source}]] [[${holders_${source}}]])\n")
  endforeach()
  string(APPEND rules "set(checked_targets [[${checked}]])\n")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/include_check/rules.cmake CONTENT "${rules}")
endfunction()
