# skyrun --automation over a real pipe: every line on standard output is one JSON answer (the
# log and the autopilot's progress lines go to standard error), one per command, and end of
# input quits with status 0.
file(REMOVE_RECURSE ${DATA_DIR})
file(WRITE ${DATA_DIR}.in
  "{\"cmd\":\"autopilot\",\"on\":true}\n"
  "{\"cmd\":\"until\",\"field\":\"checkpoint\",\"equals\":2,\"timeout\":90}\n"
  "not json\n"
  "{\"cmd\":\"state\"}\n")
execute_process(
  COMMAND ${SKYRUN} --automation --data-dir ${DATA_DIR}
  INPUT_FILE ${DATA_DIR}.in
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skyrun exited with ${rc}\n${err}")
endif()
string(STRIP "${out}" out)
string(REPLACE ";" "," out "${out}") # CMake lists split on semicolons, which messages may hold
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines n)
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected 4 answer lines, got ${n}:\n${out}")
endif()
foreach(line IN LISTS lines)
  string(JSON ok ERROR_VARIABLE bad GET "${line}" ok)
  if(bad)
    message(FATAL_ERROR "not a JSON answer on standard output: ${line}")
  endif()
endforeach()
list(GET lines 1 until)
string(JSON reached GET "${until}" ok)
list(GET lines 2 malformed)
string(JSON refused GET "${malformed}" ok)
if(NOT reached OR refused)
  message(FATAL_ERROR "unexpected answers:\n${out}")
endif()
