# A tool asked for --help prints its usage and succeeds; an unknown flag is refused with a
# message and leaves nothing behind in the folder it ran in (lumarix-shots once made a folder
# named "--help").
#   cmake -DPROGRAM=path -DSCRATCH=folder -P CheckToolArguments.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

execute_process(COMMAND "${PROGRAM}" --help WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "usage:")
    message(FATAL_ERROR "${PROGRAM} --help: status ${status}, output:\n${out}\n${err}")
endif()

foreach(flag --no-such-flag -q)
    execute_process(COMMAND "${PROGRAM}" ${flag} WORKING_DIRECTORY "${SCRATCH}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0 OR NOT err MATCHES "unknown")
        message(FATAL_ERROR "${PROGRAM} ${flag}: status ${status}, not refused:\n${out}\n${err}")
    endif()
endforeach()

file(GLOB left RELATIVE "${SCRATCH}" "${SCRATCH}/*")
file(REMOVE_RECURSE "${SCRATCH}")
if(left)
    message(FATAL_ERROR "${PROGRAM} left behind: ${left}")
endif()
