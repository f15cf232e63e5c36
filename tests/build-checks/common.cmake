# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
cmake_policy(VERSION 3.21)
# What the build checks share. Each check is a `cmake -P` script, given
# what it needs with -D by CMakeLists.txt beside this file.

# skip_check(<reason>): ends the check here as skipped, with its reason.
# ctest tells a skip from a pass by this line (SKIP_REGULAR_EXPRESSION).
# A macro, so that its return() ends the script that calls it.
macro(skip_check reason)
    message("krelvane check skipped: ${reason}")
    return()
endmacro()

# need_program(<var> <name> <why>): <var> is the program <name>, or the check
# is skipped, saying that it is missing and what it is for.
macro(need_program var name why)
    find_program(${var} ${name})
    if(NOT ${var})
        skip_check("${name} is not installed, so ${why} is not checked")
    endif()
endmacro()

# run(<out> <command>...): <out> is what the command printed on standard
# output; the check fails, showing standard error, unless it exits 0.
function(run out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "'${command}' failed (${status}):\n${stdout}${stderr}")
    endif()
    set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

# dynamic_entries(<out> <tag> <elf-file>): the values of the file's dynamic
# entries of one tag (NEEDED, RUNPATH, RPATH, SONAME), as readelf gives them.
function(dynamic_entries out tag file)
    run(dynamic ${READELF} -d -W "${file}")
    string(REGEX MATCHALL "\\(${tag}\\)[^\n]*\\[[^]\n]*\\]" lines "${dynamic}")
    set(values "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*\\[(.*)\\]$" "\\1" value "${line}")
        list(APPEND values "${value}")
    endforeach()
    set(${out} "${values}" PARENT_SCOPE)
endfunction()

# expect_runpath(<elf-file> <runpath>): the file's RUNPATH (or RPATH) is
# exactly <runpath>, "" for none.
function(expect_runpath file expected)
    dynamic_entries(runpath RUNPATH "${file}")
    dynamic_entries(rpath RPATH "${file}")
    set(actual "${runpath}${rpath}")
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${file}: RUNPATH is '${actual}', expected '${expected}'")
    endif()
endfunction()

# expect_deletes(<program> <scratch>): <program>, run with no library path
# in its environment, deletes a copy of the sample data file in the
# directory <scratch>: status 0, nothing on either stream, the copy gone.
function(expect_deletes program scratch)
    file(REMOVE_RECURSE "${scratch}")
    file(COPY "${SOURCE_DIR}/examples/sample.qvf" DESTINATION "${scratch}")
    unset(ENV{LD_LIBRARY_PATH})
    execute_process(COMMAND "${program}" "${scratch}/sample.qvf"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "" OR EXISTS "${scratch}/sample.qvf")
        message(FATAL_ERROR "${program} did not delete the sample: status ${status}, "
                            "standard output '${out}', standard error '${err}'")
    endif()
    file(REMOVE_RECURSE "${scratch}")
endfunction()

# Another tree of this project (or of quorvex/), configured and built with
# this build's generator, compiler and configuration (GENERATOR,
# CXX_COMPILER, CONFIG, MULTI_CONFIG), building only what the check needs.
#
# configure_tree(<source> <build> <cache-args>...) starts from an empty
# <build>; build_tree(<build> <target>...) builds the targets named. A tree
# of the whole project links the bundled stand-in, whatever data library the
# machine has installed, unless <cache-args> say otherwise.
function(configure_tree source build)
    file(REMOVE_RECURSE "${build}")
    set(library "")
    if(source STREQUAL SOURCE_DIR)
        set(library -DKRELVANE_SYSTEM_QUORVEX=OFF)
    endif()
    run(out "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
        ${library} ${ARGN})
endfunction()
function(build_tree build)
    set(targets "")
    foreach(target IN LISTS ARGN)
        list(APPEND targets --target "${target}")
    endforeach()
    run(out "${CMAKE_COMMAND}" --build "${build}" --config "${CONFIG}" --parallel 2 ${targets})
endfunction()

# tree_program(<out> <build>): where krelvane is in another tree's build.
function(tree_program out build)
    if(MULTI_CONFIG)
        set(${out} "${build}/bin/${CONFIG}/krelvane" PARENT_SCOPE)
    else()
        set(${out} "${build}/bin/krelvane" PARENT_SCOPE)
    endif()
endfunction()

# cache_value(<out> <build> <name>): what the configuration in <build> chose.
function(cache_value out build name)
    file(STRINGS "${build}/CMakeCache.txt" line REGEX "^${name}:[A-Z]*=")
    string(REGEX REPLACE "^[^=]*=" "" value "${line}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
