# Checks the README's layout rule: a folder only uses the folders above it in
# the layout table. Reads the table's folders in order, then every quoted
# #include of every source file in them, and fails naming each include that
# runs from a folder to one below it. A file belongs to the longest folder of
# the table that holds it (grid/model/ before grid/). Files in a tests/ folder
# may also use the test support of testsupport/.
# Given BUILD_ORDER (the top folders in the order the build adds them), it
# also fails when the table lists them in another order.
#
#   cmake -DSOURCE_DIR=<project> [-DBUILD_ORDER=<a;b;...>] -P CheckIncludeOrder.cmake

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not given")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/LayoutTable.cmake)
tesselo_layout_folders(${SOURCE_DIR}/README.md folders)
list(LENGTH folders folder_count)

set(faults)

if(BUILD_ORDER)
  set(previous -1)
  set(previous_folder "")
  foreach(built IN LISTS BUILD_ORDER)
    # A built folder's place is that of its first row (core/ for core/model/).
    set(place -1)
    set(rank 0)
    foreach(folder IN LISTS folders)
      if(folder STREQUAL built OR folder MATCHES "^${built}/")
        set(place ${rank})
        break()
      endif()
      math(EXPR rank "${rank} + 1")
    endforeach()
    if(place EQUAL -1)
      list(APPEND faults "the build adds ${built}/, which the layout table does not list")
    elseif(place LESS previous)
      list(APPEND faults "the build adds ${built}/ after ${previous_folder}/, the table lists it before")
    else()
      set(previous ${place})
      set(previous_folder ${built})
    endif()
  endforeach()
endif()

set(sources)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND sources ${found})
endforeach()
list(REMOVE_DUPLICATES sources)

foreach(source IN LISTS sources)
  tesselo_layout_rank(${source} "${folders}" source_rank)
  list(GET folders ${source_rank} source_folder)
  get_filename_component(source_dir ${source} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${include}")
    # As the compiler finds it: beside the file first, then from the project.
    if(EXISTS ${SOURCE_DIR}/${source_dir}/${name})
      file(RELATIVE_PATH target ${SOURCE_DIR} ${SOURCE_DIR}/${source_dir}/${name})
    elseif(EXISTS ${SOURCE_DIR}/${name})
      set(target ${name})
    else()
      continue() # generated or third-party
    endif()
    tesselo_layout_rank(${target} "${folders}" target_rank)
    if(target_rank LESS_EQUAL source_rank)
      continue()
    endif()
    list(GET folders ${target_rank} target_folder)
    if(target_folder STREQUAL "testsupport" AND source MATCHES "(^|/)tests/")
      continue()
    endif()
    list(APPEND faults "${source} (${source_folder}/) includes ${target} (${target_folder}/, lower in the table)")
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults fault_count)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "${fault_count} uses against the layout table of README.md:\n  ${listed}")
endif()
list(LENGTH sources source_count)
message(STATUS "${source_count} files in ${folder_count} folders follow the layout table's order")
