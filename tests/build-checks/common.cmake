# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
cmake_policy(VERSION 3.21)
# What the build checks share. Each check is a `cmake -P` script, given
# what it needs with -D by CMakeLists.txt beside this file. A check fails
# with message(FATAL_ERROR), at the first case that does not hold, saying
# what was expected and what happened.

# Each install goes where its check says: a DESTDIR left in the caller's
# environment would move it.
unset(ENV{DESTDIR})

# skip_check(<reason>): ends the check here as skipped, with its reason.
# ctest tells a skip from a pass by this line (SKIP_REGULAR_EXPRESSION).
# With KRELVANE_CHECKS_MUST_RUN set in the environment, as CI's label steps
# set it, the check fails instead, as its step installs what it needs.
# A macro, so that its return() ends the script that calls it.
macro(skip_check reason)
    if(DEFINED ENV{KRELVANE_CHECKS_MUST_RUN})
        message(FATAL_ERROR "This check must run here, but cannot: ${reason}")
    endif()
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

# A NEEDED entry that loads a C++ runtime (GNU's, LLVM's and the BSDs').
set(cxx_runtime_needed "^lib(stdc\\+\\+|c\\+\\+|c\\+\\+abi|cxxrt|supc\\+\\+)\\.")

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

# expect_deletes(<program> <scratch> [AS_USER] [UNDER <command>...] [SIZE <size>]):
# <program>, run with no library path in its environment (after <command>,
# as in UNDER valgrind -q; as an ordinary user with AS_USER, as
# as_ordinary_user() says), deletes a copy of the sample data file in the
# directory <scratch>, made afresh (and made sparse to <size> with
# truncate, if given): status 0, nothing on either stream, the copy gone.
function(expect_deletes program scratch)
    cmake_parse_arguments(PARSE_ARGV 2 deletes "AS_USER" "SIZE" "UNDER")
    scratch_for(command "${scratch}" ${deletes_AS_USER} ${deletes_UNDER})
    set(copy "${scratch}/sample.qvf")
    file(COPY_FILE "${SOURCE_DIR}/examples/sample.qvf" "${copy}")
    if(deletes_SIZE)
        run(out truncate -s "${deletes_SIZE}" "${copy}")
    endif()
    execute_process(COMMAND ${command} "${program}" "${copy}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "" OR EXISTS "${copy}")
        message(FATAL_ERROR "${command} ${program} did not delete a copy of the sample ${deletes_SIZE}: "
                            "status ${status}, standard output '${out}', standard error '${err}'")
    endif()
    file(REMOVE_RECURSE "${scratch}")
endfunction()

# expect_refuses(<program> <scratch> [AS_USER] [UNDER <command>...]): as
# expect_deletes(), on a text file, which <program> refuses with status 1,
# nothing on standard output, exactly its failure line on standard error (or
# nothing with -f), and leaves as it was.
function(expect_refuses program scratch)
    cmake_parse_arguments(PARSE_ARGV 2 refuses "AS_USER" "" "UNDER")
    scratch_for(command "${scratch}" ${refuses_AS_USER} ${refuses_UNDER})
    set(text "${scratch}/text.txt")
    failure_line(failure "${text}")
    foreach(quiet IN ITEMS "" -f)
        file(WRITE "${text}" "not data\n")
        execute_process(COMMAND ${command} "${program}" ${quiet} "${text}"
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        set(expected "${failure}\n")
        if(quiet)
            set(expected "")
        endif()
        file(READ "${text}" left)
        if(NOT status STREQUAL "1" OR NOT out STREQUAL "" OR NOT err STREQUAL expected OR NOT left STREQUAL "not data\n")
            message(FATAL_ERROR "${command} ${program} ${quiet} on a text file: status ${status}, standard output "
                                "'${out}', standard error '${err}', expected '${expected}'; left '${left}'")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${scratch}")
endfunction()

# scratch_for(<command-var> <scratch> [TRUE] [<command>...]): <scratch> made
# afresh, the ordinary user's with TRUE; <command-var> the command that runs
# the program there; no library path is left in the environment.
function(scratch_for var scratch)
    unset(ENV{LD_LIBRARY_PATH})
    set(command "${ARGN}")
    file(REMOVE_RECURSE "${scratch}")
    file(MAKE_DIRECTORY "${scratch}")
    if(ARGV2 STREQUAL "TRUE")
        list(REMOVE_AT command 0)
        as_ordinary_user(user)
        if(user)
            run(out chown "${user}" "${scratch}")
        endif()
        list(PREPEND command ${as_user})
    elseif(ARGV2 STREQUAL "FALSE")
        list(REMOVE_AT command 0)
    endif()
    set(${var} ${command} PARENT_SCOPE)
endfunction()

# signature_size(<out>): the number of bytes of the data-file signature, as
# the stand-in's own header gives it.
function(signature_size out)
    file(STRINGS "${SOURCE_DIR}/quorvex/src/data_file_format.h" line REGEX "data_file_signature\\[\\] = \\{")
    if(NOT line MATCHES "\\{([^}]*)\\}")
        message(FATAL_ERROR "No data_file_signature[] = {...} in quorvex/src/data_file_format.h")
    endif()
    string(REGEX MATCHALL "'[^']+'" bytes "${CMAKE_MATCH_1}")
    list(LENGTH bytes size)
    set(${out} ${size} PARENT_SCOPE)
endfunction()

# head_of_sample(<file> <size>): <file> holds exactly the first <size> bytes
# of the sample data file (CMake's own file(WRITE) cannot write them so).
function(head_of_sample file size)
    run(out dd "if=${SOURCE_DIR}/examples/sample.qvf" "of=${file}" bs=1 count=${size})
    file(SIZE "${file}" written)
    if(NOT written EQUAL size)
        message(FATAL_ERROR "${file} holds ${written} bytes, not the sample's first ${size}")
    endif()
endfunction()

# need_shared(<var> <file>...): <var> is the shared directory
# (KRELVANE_SHARED in the environment, else ../shared beside the source),
# or the check is skipped unless it holds each <file>.
macro(need_shared var)
    if(DEFINED ENV{KRELVANE_SHARED})
        set(${var} "$ENV{KRELVANE_SHARED}")
    else()
        get_filename_component(${var} "${SOURCE_DIR}/../shared" ABSOLUTE)
    endif()
    foreach(shared_file IN ITEMS ${ARGN})
        if(NOT EXISTS "${${var}}/${shared_file}")
            skip_check("there is no ${${var}}/${shared_file} (set KRELVANE_SHARED to the shared directory)")
        endif()
    endforeach()
endmacro()

# need_root(<why>): the check is skipped, saying <why>, unless run as root.
macro(need_root why)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT uid STREQUAL "0")
        skip_check("this check needs root: ${why}")
    endif()
endmacro()

# in_mount_namespace(<dir> <top-dir>...): the check script runs again, with
# INSIDE set, in a private mount namespace (unshare -m), where an overlay on
# each /<top-dir> takes every write, its layers in <dir>; the machine is
# left as it was. The variables the script was given are passed on. Where
# INSIDE is not set, the script goes on once that run has passed.
macro(in_mount_namespace dir)
    if(NOT INSIDE)
        need_program(UNSHARE unshare "a private mount namespace (Debian package: util-linux)")
        set(defines "")
        foreach(variable IN ITEMS CHECK SOURCE_DIR TREE SCRATCH OUTSIDE GENERATOR MAKE_PROGRAM CXX_COMPILER CONFIG
                                  MULTI_CONFIG CASE)
            list(APPEND defines "-D${variable}=${${variable}}")
        endforeach()
        set(tops ${ARGN})
        string(REPLACE ";" "," tops "${tops}")
        run(out "${UNSHARE}" -m "${CMAKE_COMMAND}" -DINSIDE=ON "-DLAYERS=${dir}" "-DTOPS=${tops}" ${defines}
            -P "${CMAKE_SCRIPT_MODE_FILE}")
        message("${out}")
        file(REMOVE_RECURSE "${dir}")
    else()
        string(REPLACE "," ";" TOPS "${TOPS}")
        foreach(top IN LISTS TOPS)
            file(MAKE_DIRECTORY "${LAYERS}/${top}/upper" "${LAYERS}/${top}/work")
            run(out mount -t overlay overlay
                -o "lowerdir=/${top},upperdir=${LAYERS}/${top}/upper,workdir=${LAYERS}/${top}/work" "/${top}")
        endforeach()
    endif()
endmacro()

# as_ordinary_user(<user-var>): sets <user-var> to the ordinary user that
# a check runs a program as, nobody when the check runs as root ("" when
# not: the user running it), and as_user in the caller's scope to the
# command that runs a program so ("" when not root).
function(as_ordinary_user var)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0")
        set(${var} nobody PARENT_SCOPE)
        set(as_user setpriv --reuid=nobody --regid=nogroup --clear-groups PARENT_SCOPE)
    else()
        set(${var} "" PARENT_SCOPE)
        set(as_user "" PARENT_SCOPE)
    endif()
endfunction()

# failure_line(<out> <name>): krelvane's failure line for <name>, as
# tests/messages.txt gives it, without the newline.
function(failure_line out name)
    file(STRINGS "${SOURCE_DIR}/tests/messages.txt" failure REGEX "^failure=")
    string(REGEX REPLACE "^failure=" "" failure "${failure}")
    string(REPLACE "%s" "${name}" failure "${failure}")
    set(${out} "${failure}" PARENT_SCOPE)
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

# fresh_scratch(): the check's own directory SCRATCH, made empty.
function(fresh_scratch)
    file(REMOVE_RECURSE "${SCRATCH}")
    file(MAKE_DIRECTORY "${SCRATCH}")
endfunction()

# run_under_umask(<mask> <command>...): the command run under umask <mask>, in SCRATCH;
# sets run_result, run_output and run_error. (An argument cannot hold a
# ';': pass such a path in the environment.) The shell is /bin/sh, by its
# path.
function(run_under_umask mask)
    execute_process(COMMAND /bin/sh -c "umask ${mask} && exec \"$@\"" sh ${ARGN} WORKING_DIRECTORY "${SCRATCH}"
        RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    foreach(name IN ITEMS result output error)
        set(run_${name} "${run_${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# planted_sh(<var>): a sh planted in SCRATCH/planted, which makes the file
# SCRATCH/planted-sh-ran when it runs; <var> is PATH=... with it first, for
# cmake -E env.
function(planted_sh var)
    file(WRITE "${SCRATCH}/planted/sh" "#!/bin/sh\ntouch '${SCRATCH}/planted-sh-ran'\nexec /bin/sh \"$@\"\n")
    file(CHMOD "${SCRATCH}/planted/sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(${var} "PATH=${SCRATCH}/planted:$ENV{PATH}" PARENT_SCOPE)
endfunction()

# expect(<case> <condition>...): the condition holds, or <case> fails with
# what the last run_under_umask() printed.
function(expect case)
    if(NOT (${ARGN}))
        message(FATAL_ERROR "${case}: expected ${ARGN}\n  exit status: ${run_result}\n"
                            "  stdout: ${run_output}\n  stderr: ${run_error}")
    endif()
endfunction()

# expect_said(<case> <regex>): what the last run_under_umask() printed, on
# either stream, matches <regex>, each run of blanks and newlines read as
# one blank, however CMake wrapped a message's lines.
function(expect_said case regex)
    string(REGEX REPLACE "[ \n]+" " " said "${run_output}${run_error}")
    if(NOT said MATCHES "${regex}")
        message(FATAL_ERROR "${case}: expected it to say '${regex}'\n  exit status: ${run_result}\n"
                            "  stdout: ${run_output}\n  stderr: ${run_error}")
    endif()
endfunction()

# expect_exists(<case> <path>): <path> exists (it may hold a ';').
function(expect_exists case path)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${case}: '${path}' is missing")
    endif()
endfunction()

# expect_mode(<case> <path> <octal mode>): <path>'s permission bits, set-ID
# and sticky bits included, are exactly <mode>.
function(expect_mode case path mode)
    execute_process(COMMAND find "${path}" -prune -perm ${mode} OUTPUT_VARIABLE found
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT found STREQUAL path)
        execute_process(COMMAND ls -ld "${path}" OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
        message(FATAL_ERROR "${case}: '${path}' should have mode ${mode}: ${listing}")
    endif()
endfunction()
