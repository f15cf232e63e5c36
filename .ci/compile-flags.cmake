# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Usage: cmake -DDATABASE=compile_commands.json -DROOT=DIR -DOUT=DIR -P .ci/compile-flags.cmake
# Writes, for each source of the compile database, the file OUT/<its path
# below ROOT, with '_' for '/'> holding the flags the build compiles it with:
# the command less its compiler, "-o OUTPUT" and "-c SOURCE", each
# shell-quoted. The first
# entry for a source wins.
cmake_minimum_required(VERSION 3.21)
file(READ "${DATABASE}" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON source GET "${database}" ${i} file)
    string(JSON command ERROR_VARIABLE no_command GET "${database}" ${i} command)
    if(no_command)
        string(JSON arguments_count LENGTH "${database}" ${i} arguments)
        math(EXPR arguments_last "${arguments_count} - 1")
        set(arguments "")
        foreach(a RANGE ${arguments_last})
            string(JSON argument GET "${database}" ${i} arguments ${a})
            list(APPEND arguments "${argument}")
        endforeach()
    else()
        separate_arguments(arguments UNIX_COMMAND "${command}")
    endif()
    list(POP_FRONT arguments) # the compiler
    set(flags "")
    set(skip OFF)
    foreach(argument IN LISTS arguments)
        if(skip)
            set(skip OFF)
        elseif(argument MATCHES "^-[oc]$") # with the output, or the source
            set(skip ON)
        else()
            string(REPLACE "'" "'\\''" argument "${argument}")
            string(APPEND flags " '${argument}'")
        endif()
    endforeach()
    file(RELATIVE_PATH name "${ROOT}" "${source}")
    string(REPLACE "/" "_" name "${name}")
    if(NOT EXISTS "${OUT}/${name}")
        file(WRITE "${OUT}/${name}" "${flags}\n")
    endif()
endforeach()
