# skyrun --headless --autopilot drives a whole run of "FreeFlight": it must print one line per
# checkpoint, win, exit 0, and leave the run's records in the data folder.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${SKYRUN} --headless --autopilot --scene FreeFlight --data-dir ${DATA_DIR}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 580)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skyrun exited with ${rc}\n${err}")
endif()
foreach(cp RANGE 1 13)
  if(NOT out MATCHES "checkpoint ${cp}/13 ")
    message(FATAL_ERROR "no line for checkpoint ${cp}\n${err}")
  endif()
endforeach()
if(NOT out MATCHES "result: win")
  message(FATAL_ERROR "the run was not won\n${err}")
endif()
file(GLOB stored ${DATA_DIR}/*)
if(NOT stored)
  message(FATAL_ERROR "nothing was stored in ${DATA_DIR}")
endif()
