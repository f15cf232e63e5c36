# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# In a sanitized build, run with the sanitizer options of its test preset
# (ASAN_OPTIONS, UBSAN_OPTIONS in the environment), each fault of the probe
# (PROBE) is reported and ends the program at once with the preset's exit
# status, 86 (STATUS), which no test program gives of its own.
foreach(fault IN ITEMS overflow heap leak)
    execute_process(COMMAND "${PROBE}" ${fault} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status STREQUAL STATUS OR out MATCHES "went on" OR NOT err MATCHES "(runtime error|ERROR: [A-Za-z]+Sanitizer)")
        message(FATAL_ERROR "The probe's ${fault}: status ${status}, expected ${STATUS}; standard output '${out}'; "
                            "standard error:\n${err}")
    endif()
endforeach()
