# Runs TOOL with the arguments in ARGS (a ;-list) and fails unless it exits with STATUS.
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, not ${STATUS}\n${out}${err}")
endif()
