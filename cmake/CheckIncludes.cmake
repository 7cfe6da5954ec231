# The include check, run after a build (the test include_check): reads, for
# every object the build folder holds, the files the compiler read for it
# as Ninja recorded them (ninja -t deps), and fails naming each file of the
# project that an object read but no target lists among its sources, or
# that belongs only to targets the object's target may not use
# (cmake/IncludeCheck.cmake wrote down who holds what and the rules).
# Objects not built yet are left out, so a build of some targets only is
# checked as far as it goes; a folder with nothing built fails.
#
#   cmake -DBUILD_DIR=<build folder> -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR)
  message(FATAL_ERROR "BUILD_DIR not given")
endif()
set(rules_file ${BUILD_DIR}/include_check/rules.cmake)
if(NOT EXISTS ${rules_file})
  message(FATAL_ERROR "${rules_file} is missing: configure ${BUILD_DIR} with Ninja first")
endif()
include(${rules_file})

# Each object, as Ninja names it (relative to the build folder), with its
# target.
set(objects)
foreach(target ${checked_targets})
  foreach(object ${objects_${target}})
    cmake_path(NORMAL_PATH object)
    file(RELATIVE_PATH object ${binary_dir} ${object})
    list(APPEND objects ${object})
    set("target_of_${object}" ${target})
  endforeach()
endforeach()

set(deps_file ${binary_dir}/include_check/deps.txt)
# -n: read the logs without rewriting them.
execute_process(COMMAND ${make_program} -C ${binary_dir} -n -t deps ${objects}
                OUTPUT_FILE ${deps_file} ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${make_program} -t deps failed: ${error}")
endif()
# Only each object's line, and the files it read that may be the project's
# (a relative path, or one in the project's or the build's folder): the
# system's headers are most of the record.
string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" source_pattern "${source_dir}")
string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" binary_pattern "${binary_dir}")
file(STRINGS ${deps_file} lines REGEX "^[^ ]|^    [^/]|^    ${source_pattern}/|^    ${binary_pattern}/")

# A path as recorded, made absolute from the build folder; out: the path
# relative to the project's root, or "" for a file outside the project or
# made by the build.
function(project_file recorded out)
  cmake_path(ABSOLUTE_PATH recorded BASE_DIRECTORY ${binary_dir} NORMALIZE OUTPUT_VARIABLE path)
  cmake_path(IS_PREFIX binary_dir "${path}" NORMALIZE generated)
  cmake_path(IS_PREFIX source_dir "${path}" NORMALIZE inside)
  if(inside AND NOT generated)
    file(RELATIVE_PATH path ${source_dir} ${path})
  else()
    set(path "")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(faults)
set(checked 0)
set(unbuilt 0)
set(target "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(.+): #deps [0-9]+, deps mtime [0-9]+ \\(VALID\\)$")
    set(target "${target_of_${CMAKE_MATCH_1}}")
    set(source "")
    math(EXPR checked "${checked} + 1")
  elseif(line MATCHES "^[^ ]")
    # Not built, or built before its source last changed.
    set(target "")
    math(EXPR unbuilt "${unbuilt} + 1")
  elseif(target AND line MATCHES "^    (.+)$")
    set(recorded "${CMAKE_MATCH_1}")
    project_file("${recorded}" file)
    if(NOT source)
      # The compiler names the file it compiles first.
      set(source "${file}")
      if(NOT source)
        cmake_path(ABSOLUTE_PATH recorded BASE_DIRECTORY ${binary_dir} NORMALIZE OUTPUT_VARIABLE source)
        file(RELATIVE_PATH source ${binary_dir} ${source})
      endif()
    endif()
    if(NOT file OR "${target}|${file}" IN_LIST reported)
      continue()
    endif()
    set(holders "${holders_${file}}")
    if(NOT holders)
      list(APPEND faults "${source} (${target}) reads ${file}, which no target lists among its sources")
      list(APPEND reported "${target}|${file}")
      continue()
    endif()
    set(usable FALSE)
    foreach(holder ${holders})
      if(holder IN_LIST may_read_${target})
        set(usable TRUE)
        break()
      endif()
    endforeach()
    if(NOT usable)
      list(JOIN holders ", " held_by)
      list(APPEND faults "${source} (${target}) reads ${file} (${held_by}), ${rule_${target}}")
      list(APPEND reported "${target}|${file}")
    endif()
  endif()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "${count} files read against the layers:\n  ${listed}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "No object of ${binary_dir} is built: build before the include check")
endif()
message(STATUS "${checked} objects read only files their targets may use (${unbuilt} not built)")
