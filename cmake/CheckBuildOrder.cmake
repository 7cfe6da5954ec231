# Checks that the README's layout table lists the top folders in the order
# the build adds them (BUILD_ORDER), and fails naming each folder the build
# adds out of the table's order or that the table does not list. (What each
# folder may use is held by the link check and the include check.)
#
#   cmake -DSOURCE_DIR=<project> -DBUILD_ORDER=<a;b;...> -P CheckBuildOrder.cmake

if(NOT SOURCE_DIR OR NOT BUILD_ORDER)
  message(FATAL_ERROR "SOURCE_DIR or BUILD_ORDER not given")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/LayoutTable.cmake)
tesselo_layout_folders(${SOURCE_DIR}/README.md folders)

set(faults)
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

if(faults)
  list(LENGTH faults fault_count)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "${fault_count} folders against the layout table of README.md:\n  ${listed}")
endif()
list(LENGTH BUILD_ORDER built_count)
message(STATUS "The build adds its ${built_count} folders in the layout table's order")
