# The link check, run once every folder has been read (so links added late
# count too), which stops the configuration on a link against the layers:
#
# - each of the project's libraries links directly only project libraries
#   that the layer list (cmake/Layers.cmake, tesselo_layer() below) lets it
#   link, every one of them listed before it; the list names every library
#   of the project and follows the order of the README's layout table;
# - the tests of a listed library (<library>_tests) link directly only what
#   the library may use, test support (the listed libraries whose names
#   begin with "test") and libraries from outside the project;
# - some libraries never reach some others through any chain of links
#   (tesselo_forbid_links): above all, no library whose name ends in _model
#   reaches Qt Widgets.
#
# Links to libraries from outside the project (Qt, Magick++, GoogleTest) are
# the business of the second rule alone.

include(${CMAKE_CURRENT_LIST_DIR}/LayoutTable.cmake)

# Puts a library next in the layer order, from the bottom up, with the
# project libraries it may link directly; each must be listed before it.
#   tesselo_layer(<library> [LINKS <libraries...>])
function(tesselo_layer library)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(RELATIVE_PATH list_file ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  set_property(GLOBAL PROPERTY TESSELO_LAYER_LIST_FILE ${list_file})
  get_property(order GLOBAL PROPERTY TESSELO_LAYER_ORDER)
  if(library IN_LIST order)
    message(FATAL_ERROR "${list_file} lists ${library} twice")
  endif()
  foreach(link ${ARG_LINKS})
    if(NOT link IN_LIST order)
      message(FATAL_ERROR "${list_file} lets ${library} link ${link}, which it does not list before ${library}: "
                          "a library links only those below it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TESSELO_LAYER_ORDER ${library})
  set_property(GLOBAL PROPERTY TESSELO_LAYER_LINKS_${library} "${ARG_LINKS}")
endfunction()

# Fails the configuration when the target reaches any of the forbidden
# libraries through its links, directly or through other targets.
#   tesselo_forbid_links(<target> <forbidden libs...>)
function(tesselo_forbid_links target)
  set_property(GLOBAL APPEND PROPERTY TESSELO_FORBIDDEN_LINKS "${target}=${ARGN}")
endfunction()

# The libraries the layer list lets the library use: itself, what it may
# link, and what those may link in turn.
function(_tesselo_layer_closure library out)
  set(seen)
  set(queue ${library})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(links GLOBAL PROPERTY TESSELO_LAYER_LINKS_${current})
    list(APPEND queue ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The target itself and every target it links, directly or not.
function(_tesselo_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    _tesselo_link_target("${current}" current)
    if(NOT current OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    _tesselo_direct_links(${current} links)
    list(APPEND queue ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The target a link names (an alias resolved), or "" when it names none.
function(_tesselo_link_target link out)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
  if(link STREQUAL "" OR NOT TARGET "${link}")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  get_target_property(aliased ${link} ALIASED_TARGET)
  if(aliased)
    set(link ${aliased})
  endif()
  set(${out} ${link} PARENT_SCOPE)
endfunction()

# What the target links itself, privately or not, as written.
function(_tesselo_direct_links target out)
  set(links)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Every target the project's own folders define whose TYPE matches types.
function(_tesselo_project_targets types out)
  set(found)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "${types}")
        list(APPEND found ${target})
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The faults of the layer list and of the libraries' direct links.
function(_tesselo_layer_faults libraries out)
  get_property(order GLOBAL PROPERTY TESSELO_LAYER_ORDER)
  get_property(list_file GLOBAL PROPERTY TESSELO_LAYER_LIST_FILE)
  if(NOT list_file)
    set(list_file "the layer list")
  endif()
  set(faults)

  foreach(library ${libraries})
    if(NOT library IN_LIST order)
      list(APPEND faults "${library} is not in ${list_file}: list it where it lies, with what it may link")
    endif()
  endforeach()

  # The list goes up the README's table: no library before one of a lower row.
  tesselo_layout_folders(${PROJECT_SOURCE_DIR}/README.md table)
  set(previous_rank -1)
  foreach(library ${order})
    if(NOT TARGET ${library})
      continue() # not built in this configuration
    endif()
    get_target_property(folder ${library} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    tesselo_layout_rank("${folder}/" "${table}" rank)
    if(rank EQUAL -1)
      list(APPEND faults "${library} lies in ${folder}/, which the README's layout table does not list")
    elseif(rank LESS previous_rank)
      list(APPEND faults "${list_file} lists ${library} (${folder}/) after ${previous} (${previous_folder}/), "
                         "the README's layout table the other way round")
    else()
      set(previous_rank ${rank})
      set(previous ${library})
      set(previous_folder ${folder})
    endif()
  endforeach()

  foreach(library ${libraries})
    if(NOT library IN_LIST order)
      continue()
    endif()
    list(FIND order ${library} place)
    get_property(allowed GLOBAL PROPERTY TESSELO_LAYER_LINKS_${library})
    _tesselo_direct_links(${library} links)
    foreach(link ${links})
      _tesselo_link_target("${link}" link)
      if(NOT link IN_LIST libraries OR link IN_LIST allowed)
        continue()
      endif()
      list(FIND order ${link} link_place)
      if(link_place GREATER_EQUAL place)
        list(APPEND faults "${library} links ${link}, which ${list_file} lists above it")
      else()
        list(APPEND faults "${library} links ${link}, which ${list_file} does not let it link")
      endif()
    endforeach()
  endforeach()

  foreach(library ${order})
    if(NOT TARGET ${library}_tests)
      continue()
    endif()
    _tesselo_layer_closure(${library} usable)
    _tesselo_direct_links(${library}_tests links)
    foreach(link ${links})
      _tesselo_link_target("${link}" link)
      if(link IN_LIST libraries AND NOT link IN_LIST usable AND NOT link MATCHES "^test")
        list(APPEND faults "${library}_tests links ${link}, which ${list_file} does not let ${library} use")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES faults)
  set(${out} ${faults} PARENT_SCOPE)
endfunction()

function(tesselo_check_links)
  _tesselo_project_targets("^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$" libraries)
  _tesselo_layer_faults("${libraries}" faults)

  # Every library whose name ends in _model holds a document model, which a
  # program without a window system must be able to use: none may reach Qt
  # Widgets. Found by name, so a new model is held to the rule without being
  # listed anywhere.
  foreach(library ${libraries})
    if(library MATCHES "_model$")
      tesselo_forbid_links(${library} Qt6::Widgets platform_widgets)
    endif()
  endforeach()
  get_property(rules GLOBAL PROPERTY TESSELO_FORBIDDEN_LINKS)
  foreach(rule ${rules})
    string(REPLACE "=" ";" parts "${rule}")
    list(POP_FRONT parts target)
    if(NOT TARGET ${target})
      continue()
    endif()
    _tesselo_link_closure(${target} closure)
    foreach(forbidden ${parts})
      _tesselo_link_target("${forbidden}" resolved)
      if(resolved)
        set(forbidden ${resolved})
      endif()
      if(forbidden IN_LIST closure)
        list(JOIN closure ", " through)
        list(APPEND faults "${target} must not link ${forbidden}, but does through: ${through}")
      endif()
    endforeach()
  endforeach()

  if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "Links against the layers:\n  ${listed}")
  endif()
endfunction()
