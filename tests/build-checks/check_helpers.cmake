# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The checks' own machinery can fail: expect_deletes() and expect_refuses()
# of common.cmake, and .ci/smoke (the FreeBSD guest's), fail on a krelvane
# (KRELVANE) that does its work but writes to standard error; expect_said(),
# through which the checks match what a command said, fails on another
# message; skip_check() prints what every check of this build (BUILD) takes
# as a skip, so that a skip is never counted as a pass; and every test
# program of the build (a *_tests file in tests/ or quorvex/tests/) runs in
# some test, so that none goes undiscovered; and every label of a test is a
# CI step (bash .ci/run --help) or one of slow, default-only and root, and
# every step that is no workflow preset or step function has a test of its
# label.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()
set(noisy "${SCRATCH}/noisy-krelvane")
file(WRITE "${noisy}" "#!/bin/sh\necho noise >&2\nexec '${KRELVANE}' \"$@\"\n")
run(out chmod 0755 "${noisy}")

foreach(helper IN ITEMS expect_deletes expect_refuses expect_said skip_check)
    if(helper STREQUAL "skip_check")
        set(call "skip_check(\"a reason\")")
    elseif(helper STREQUAL "expect_said")
        set(call "set(run_result 1)\nset(run_output \"\")\nset(run_error \"CMake Error: another\\n  reason\")\nexpect_said(case \"the reason\")")
    else()
        set(call "${helper}(\"${noisy}\" \"${SCRATCH}/${helper}\")")
    endif()
    file(WRITE "${SCRATCH}/${helper}.cmake"
        "set(SOURCE_DIR \"${SOURCE_DIR}\")\ninclude(\"${CMAKE_CURRENT_LIST_DIR}/common.cmake\")\n${call}\n")
    # As a check shows a skip outside CI's label steps.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=KRELVANE_CHECKS_MUST_RUN
            "${CMAKE_COMMAND}" -P "${SCRATCH}/${helper}.cmake"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT helper STREQUAL "skip_check" AND status EQUAL 0)
        message(FATAL_ERROR "${helper}() passed a krelvane that writes to standard error")
    endif()
endforeach()
set(skip_output "${out}${err}")
execute_process(COMMAND /bin/sh "${SOURCE_DIR}/.ci/smoke" "${noisy}" RESULT_VARIABLE status
    OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    message(FATAL_ERROR ".ci/smoke passed a krelvane that writes to standard error")
endif()

# Every check run through run_check.cmake or run_command.cmake shows a skip
# as one; and the labels of every test. (Each test's entry is taken out of
# the listing once: string(JSON) reads the whole text at every call.)
run(json "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" -N --show-only=json-v1)
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
set(checks 0)
set(labels "")
foreach(i RANGE ${last})
    string(JSON test GET "${json}" tests ${i})
    string(JSON name GET "${test}" name)
    string(JSON command ERROR_VARIABLE no_command GET "${test}" command)
    set(skip_regex "")
    string(JSON properties LENGTH "${test}" properties)
    math(EXPR last_property "${properties} - 1")
    foreach(p RANGE ${last_property})
        string(JSON property GET "${test}" properties ${p})
        string(JSON property_name GET "${property}" name)
        if(property_name STREQUAL "SKIP_REGULAR_EXPRESSION")
            string(JSON skip_regex GET "${property}" value 0)
        elseif(property_name STREQUAL "LABELS")
            string(JSON label_count LENGTH "${property}" value)
            math(EXPR last_label "${label_count} - 1")
            foreach(l RANGE ${last_label})
                string(JSON label GET "${property}" value ${l})
                list(APPEND labels "${label}")
            endforeach()
        endif()
    endforeach()
    if(NOT command MATCHES "run_(check|command)\\.cmake")
        continue()
    endif()
    math(EXPR checks "${checks} + 1")
    if(skip_regex STREQUAL "" OR NOT skip_output MATCHES "${skip_regex}")
        # Shown with its blank written out, lest ctest take this failure
        # for this check's own skip.
        string(REPLACE "skipped: " "skipped:<blank>" shown_output "${skip_output}")
        string(REPLACE "skipped: " "skipped:<blank>" shown_regex "${skip_regex}")
        message(FATAL_ERROR "${name}: its skip ('${shown_output}') would not show as one "
                            "(SKIP_REGULAR_EXPRESSION '${shown_regex}')")
    endif()
endforeach()
message(STATUS "${checks} checks show a skip as one")

execute_process(COMMAND bash "${SOURCE_DIR}/.ci/run" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
string(REGEX MATCHALL "\n  [a-z0-9-]+ " steps "${help}")
list(TRANSFORM steps STRIP)
if(NOT status EQUAL 0 OR NOT steps)
    message(FATAL_ERROR "bash .ci/run --help lists no step (${status}):\n${help}")
endif()
file(READ "${SOURCE_DIR}/CMakePresets.json" presets)
string(JSON workflows LENGTH "${presets}" workflowPresets)
math(EXPR last_workflow "${workflows} - 1")
set(workflow_names "")
foreach(i RANGE ${last_workflow})
    string(JSON workflow GET "${presets}" workflowPresets ${i} name)
    list(APPEND workflow_names "${workflow}")
endforeach()
list(REMOVE_DUPLICATES labels)
foreach(label IN LISTS labels)
    if(NOT label IN_LIST steps AND NOT label MATCHES "^(slow|default-only|root)$")
        message(FATAL_ERROR "The label ${label} is no CI step (bash .ci/run --help): its checks would run in no step")
    endif()
endforeach()
file(READ "${SOURCE_DIR}/.ci/steps.sh" step_functions)
foreach(step IN LISTS steps)
    string(REPLACE "-" "_" function "step_${step}")
    if(NOT step IN_LIST workflow_names AND NOT step_functions MATCHES "\n${function}\\(\\)"
       AND NOT step IN_LIST labels)
        message(FATAL_ERROR "The CI step ${step} is no workflow preset and no function of .ci/steps.sh, "
                            "and no test of this build has its label")
    endif()
endforeach()

file(GLOB programs "${BUILD}/tests/*_tests" "${BUILD}/quorvex/tests/*_tests")
if(NOT programs)
    message(FATAL_ERROR "No test program in ${BUILD}/tests or ${BUILD}/quorvex/tests")
endif()
foreach(program IN LISTS programs)
    if(NOT json MATCHES "\"${program}\"")
        message(FATAL_ERROR "No test runs ${program}: its tests were not discovered")
    endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
