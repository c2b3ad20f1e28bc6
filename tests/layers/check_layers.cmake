# Builds each probe of the layers (cmake -P, see tests/CMakeLists.txt): a probe
# includes a header of its own library, which must be found, and then one of a
# library above it, which must not be. Each probe must fail on exactly that
# second header.
#   -DBUILD_DIR=...  -DCASES=LIB:OWN:ABOVE,...
set(FAILED)
string(REPLACE "," ";" CASES "${CASES}")
foreach(CASE IN LISTS CASES)
    string(REPLACE ":" ";" PARTS ${CASE})
    list(GET PARTS 0 LIB)
    list(GET PARTS 1 OWN)
    list(GET PARTS 2 ABOVE)
    get_filename_component(STEM ${OWN} NAME_WE)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_probe_${LIB}_${STEM}
                    RESULT_VARIABLE STATUS OUTPUT_VARIABLE OUT ERROR_VARIABLE OUT)
    string(FIND "${OUT}" "${ABOVE}: No such file or directory" AT)
    if(STATUS EQUAL 0 OR AT EQUAL -1)
        message("${OUT}")
        list(APPEND FAILED "${OWN} (${LIB}) -> ${ABOVE}")
    else()
        message(STATUS "${OWN} (${LIB}) does not see ${ABOVE}")
    endif()
endforeach()
if(FAILED)
    message(FATAL_ERROR "Headers reached from below, or probes that failed otherwise: ${FAILED}")
endif()
