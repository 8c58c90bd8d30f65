# Runs vantro-cli the way an accountant would and compares what it printed with a golden file.
#   cmake -DCLI=... -DFIXTURE=backup.json -DEXPECTED=out.txt -DWORK=dir -DSTEPS="a b|c d" -P golden.cmake
# The fixture is imported into a fresh data folder first; then each step (arguments separated by
# blanks, steps by "|") runs in turn and their standard outputs are joined. With
# -DSTREAM=stderr their standard errors are joined instead (summaries and problem lists), each
# failed step followed by "[status N]".
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CLI}" --data "${WORK}/data" import-backup "${FIXTURE}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "import-backup failed (${status}): ${err}")
endif()

string(REPLACE "|" ";" steps "${STEPS}")
set(actual "")
foreach(step IN LISTS steps)
  separate_arguments(args UNIX_COMMAND "${step}")
  execute_process(COMMAND "${CLI}" --data "${WORK}/data" ${args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(STREAM STREQUAL "stderr")
    string(APPEND actual "${err}")
    if(NOT status EQUAL 0)
      string(APPEND actual "[status ${status}]\n")
    endif()
  else()
    string(APPEND actual "${out}")
    if(NOT status EQUAL 0)
      string(APPEND actual "[status ${status}] ${err}")
    endif()
  endif()
endforeach()

file(WRITE "${WORK}/actual.txt" "${actual}")
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "Output differs from ${EXPECTED}; see ${WORK}/actual.txt\n--- got:\n${actual}")
endif()
