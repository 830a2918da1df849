# Runs the include check on TREE and expects it to fail on exactly four includes: services -> ui
# and menus -> play (beside each other), board -> i18n (sideways) and the engine core -> a backend.
execute_process(COMMAND ${PYTHON} ${CHECK} ${TREE} RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE out)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "the check should fail with status 1, got ${status}:\n${report}")
endif()
foreach(expected IN ITEMS "services/ReachesUp.h:4: services may not include ui"
                          "menus/Beside.h:4: menus may not include play"
                          "board/Sideways.h:3: board may not include i18n"
                          "engine/ReachesABackend.h:3: engine may not include engine/backend/sdl")
    string(FIND "${report}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the report lacks \"${expected}\":\n${report}")
    endif()
endforeach()
string(REGEX MATCHALL "\n" lines "${report}")
list(LENGTH lines count)
if(NOT count EQUAL 4)
    message(FATAL_ERROR "the report should have four lines:\n${report}")
endif()
