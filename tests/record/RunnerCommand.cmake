# Runs mcp2221-run as a user would and checks its exit status and what it wrote.
#   cmake -DRUNNER=... -DARGS="--dry-run|file" (arguments separated by |) [-DINPUT=file] -DSTATUS=0
#         [-DOUT=regex] [-DERR=regex] [-DOUT_EMPTY=ON] -P RunnerCommand.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" RUNNER "${RUNNER}") # a program with its emulator: wine|program.exe
set(input_option)
if(DEFINED INPUT)
  set(input_option INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${RUNNER} ${ARGS} ${input_option}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(seen "exit status ${status}\n--- standard output:\n${out}--- standard error:\n${err}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}; ${seen}")
endif()
if(DEFINED OUT AND NOT out MATCHES "${OUT}")
  message(FATAL_ERROR "standard output does not match '${OUT}'; ${seen}")
endif()
if(DEFINED ERR AND NOT err MATCHES "${ERR}")
  message(FATAL_ERROR "standard error does not match '${ERR}'; ${seen}")
endif()
if(OUT_EMPTY AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard output (no call made); ${seen}")
endif()
message(STATUS "${seen}")
