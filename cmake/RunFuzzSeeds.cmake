# The test FuzzSeeds.<name>: seeds_<name> writes the target's seed corpus into
# a fresh folder, and seedrun_<name> runs every seed through the target's
# entry point. Both run with a registry, config and temporary folder of their
# own inside that folder, as every test process does; it is removed when the
# run passes and kept, with the seeds, when it fails.
#
#   cmake -DSEEDS=<seeds program> -DRUN=<seed runner> -DFOLDER=<folder> -P RunFuzzSeeds.cmake

foreach(variable SEEDS RUN FOLDER)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} not given")
  endif()
endforeach()

file(REMOVE_RECURSE ${FOLDER})
foreach(part seeds tmp registry config runtime)
  file(MAKE_DIRECTORY ${FOLDER}/${part})
endforeach()
file(CHMOD ${FOLDER}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{TESSELO_REGISTRY_DIR} ${FOLDER}/registry)
set(ENV{XDG_CONFIG_HOME} ${FOLDER}/config)
set(ENV{XDG_RUNTIME_DIR} ${FOLDER}/runtime)
foreach(temp TMPDIR TEMP TMP)
  set(ENV{${temp}} ${FOLDER}/tmp)
endforeach()
set(ENV{QT_QPA_PLATFORM} offscreen)

foreach(step SEEDS RUN)
  execute_process(COMMAND ${${step}} ${FOLDER}/seeds RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${${step}} ${FOLDER}/seeds: ${result}")
  endif()
endforeach()
file(REMOVE_RECURSE ${FOLDER})
