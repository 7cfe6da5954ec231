# The README's layout table: the project's folders in layer order, lowest
# first. A folder only uses the folders above it in the table; the build
# order's check (CheckBuildOrder.cmake) and the link check (LinkCheck.cmake)
# both read the order from here.

# The table's folders, in order: the rows of the first table after
# "## Layout", without their trailing "/".
#   tesselo_layout_folders(<README.md> <out>)
function(tesselo_layout_folders readme out)
  file(STRINGS ${readme} readme_lines)
  set(folders)
  set(in_layout FALSE)
  set(in_table FALSE)
  foreach(line IN LISTS readme_lines)
    if(line MATCHES "^## ")
      if(in_layout)
        break()
      endif()
      if(line STREQUAL "## Layout")
        set(in_layout TRUE)
      endif()
    elseif(in_layout AND line MATCHES "^\\| `([^`]+)/` \\|")
      list(APPEND folders ${CMAKE_MATCH_1})
      set(in_table TRUE)
    elseif(in_table AND NOT line MATCHES "^\\|")
      break()
    endif()
  endforeach()
  if(NOT folders)
    message(FATAL_ERROR "No folders found in the layout table of ${readme}")
  endif()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The index in the table of the folder that holds a path (relative to the
# project), or -1 when no folder of the table holds it. The longest folder
# wins: grid/model/ before grid/.
#   tesselo_layout_rank(<path> "<folders>" <out>)
function(tesselo_layout_rank path folders out)
  set(best -1)
  set(best_length 0)
  set(rank 0)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${rank})
      set(best_length ${length})
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()
