# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Checks that every name the documents DOCS (a list of paths under
# SOURCE_DIR) give is one the tree has, read from the tree when the test
# runs:
#   - a preset (`--preset NAME`, "the preset `NAME`"), against CMakePresets.json;
#   - a ctest label (`-L NAME`, `-LE NAME`, "label `NAME`"), against
#     `ctest --print-labels` of the build BUILD_DIR in its configuration
#     CONFIG (CTEST the ctest to run);
#   - a CI step (`bash .ci/run NAME`, "the step `NAME`"), against
#     `bash .ci/run --help`;
#   - a cache option of this project (`-DNAME=`, "cache option `NAME`"),
#     against the cache of BUILD_DIR and of the stand-in configured alone;
#   - any other name of this project's, or one given as `NAME=value command`,
#     against what reads it: the cache, a macro the code tests, or an
#     environment variable that a file of the tree, CMake or CPack reads;
#   - a file of the tree (a path whose first part is one of the tree's top
#     entries, or a document's or source file's own name), against the tree.
# In a sentence that speaks of presets, labels or steps, each name in
# backticks must be one of those, a Debian package of the step table or a
# program on PATH; in a list that such a sentence opens with a colon, each
# entry's first name in backticks must be one of its kind.
# Names in capitals without an underscore are the documents' placeholders.

cmake_minimum_required(VERSION 3.21)

set(problems "")
macro(problem doc)
    string(APPEND problems "  ${doc}: " ${ARGN} "\n")
endmacro()

# --- What the tree has. ------------------------------------------------------

file(READ "${SOURCE_DIR}/CMakePresets.json" presets_json)
set(all_presets "")
foreach(kind IN ITEMS configurePresets buildPresets testPresets packagePresets workflowPresets)
    string(JSON count ERROR_VARIABLE no_such LENGTH "${presets_json}" ${kind})
    if(no_such)
        continue()
    endif()
    set(${kind} "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${presets_json}" ${kind} ${i} name)
        list(APPEND ${kind} "${name}")
        list(APPEND all_presets "${name}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES all_presets)

execute_process(COMMAND ${CTEST} --test-dir "${BUILD_DIR}" -C "${CONFIG}" --print-labels
    OUTPUT_VARIABLE labels_text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest --print-labels failed (status ${status})")
endif()
string(REGEX MATCHALL "\n  [^ \n]+" labels "${labels_text}")
list(TRANSFORM labels STRIP)

find_program(BASH bash NO_CACHE REQUIRED)
execute_process(COMMAND ${BASH} .ci/run --help WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE help_text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "bash .ci/run --help failed (status ${status})")
endif()
# A step's line: two spaces, its name, and what it needs; the packages are
# every other name on those lines.
string(REGEX MATCHALL "\n  [a-z0-9][^\n]*" step_lines "${help_text}")
set(steps "")
set(packages "")
foreach(line IN LISTS step_lines)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words step)
    list(APPEND steps "${step}")
    list(APPEND packages ${words})
endforeach()
if(steps STREQUAL "")
    message(FATAL_ERROR "bash .ci/run --help names no step:\n${help_text}")
endif()

file(STRINGS "${BUILD_DIR}/CMakeCache.txt" cache_lines REGEX "^[A-Za-z_][A-Za-z0-9_]*:")
# The stand-in's own options, from its cache when it is configured alone.
set(alone "${CMAKE_CURRENT_BINARY_DIR}/names-stand-in")
file(REMOVE_RECURSE "${alone}")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/quorvex" -B "${alone}"
    OUTPUT_QUIET ERROR_QUIET)
if(EXISTS "${alone}/CMakeCache.txt")
    file(STRINGS "${alone}/CMakeCache.txt" alone_lines REGEX "^[A-Za-z_][A-Za-z0-9_]*:")
    list(APPEND cache_lines ${alone_lines})
endif()
file(REMOVE_RECURSE "${alone}")
list(TRANSFORM cache_lines REPLACE ":.*" "")

# Build trees inside the source tree, whatever their names (debhelper's is
# obj-<triplet>): what is in them is not the tree's, and other checks make
# and remove files there while this one reads.
file(GLOB_RECURSE caches RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*CMakeCache.txt")
list(TRANSFORM caches REPLACE "CMakeCache.txt$" "")
# outside_build_trees(<list>): <list> without the paths in those build trees.
function(outside_build_trees list)
    set(kept "")
    foreach(path IN LISTS ${list})
        set(inside OFF)
        foreach(tree IN LISTS caches)
            string(FIND "${path}" "${tree}" at)
            if(at EQUAL 0)
                set(inside ON)
                break()
            endif()
        endforeach()
        if(NOT inside)
            list(APPEND kept "${path}")
        endif()
    endforeach()
    set(${list} "${kept}" PARENT_SCOPE)
endfunction()

# The tree's files that can read a name: scripts, CMake files and sources.
file(GLOB_RECURSE readers RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/*.cmake" "${SOURCE_DIR}/*CMakeLists.txt" "${SOURCE_DIR}/*.in"
    "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.sh" "${SOURCE_DIR}/.ci/*"
    "${SOURCE_DIR}/bench/run")
list(FILTER readers EXCLUDE REGEX "^build")
outside_build_trees(readers)
set(reader_text "")
foreach(reader IN LISTS readers)
    file(READ "${SOURCE_DIR}/${reader}" content)
    string(APPEND reader_text "${content}\n")
endforeach()

# Environment variables that CMake, CPack, ctest or pkg-config read.
set(tool_variables CXXFLAGS LDFLAGS CPPFLAGS DESTDIR SOURCE_DATE_EPOCH PKG_CONFIG_PATH PATH
    CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL)

file(GLOB top_entries RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES true "${SOURCE_DIR}/*" "${SOURCE_DIR}/.*")
list(FILTER top_entries EXCLUDE REGEX "^(build.*|\\.git|\\.|\\.\\.)$")
list(TRANSFORM top_entries APPEND "/" OUTPUT_VARIABLE top_dirs)
outside_build_trees(top_dirs)
list(TRANSFORM top_dirs REPLACE "/$" "" OUTPUT_VARIABLE top_entries)
file(GLOB_RECURSE tree_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(FILTER tree_files EXCLUDE REGEX "^(build|\\.git/)")
outside_build_trees(tree_files)
list(TRANSFORM tree_files REPLACE ".*/" "" OUTPUT_VARIABLE tree_file_names)

# --- Reading a document. -----------------------------------------------------

# The text of a manual page without its requests and escapes.
function(man_text source var)
    file(STRINGS "${source}" lines)
    set(text "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^\\.\\\\\"")
            continue()
        endif()
        if(line MATCHES "^\\.(BR|RB|IR|RI|BI|IB) (.*)")
            # Alternating fonts: the words run together.
            string(REPLACE "\"" "" line "${CMAKE_MATCH_2}")
            string(REPLACE " " "" line "${line}")
        elseif(line MATCHES "^\\.[A-Za-z]+ ?(.*)")
            string(REPLACE "\"" "" line "${CMAKE_MATCH_1}")
        endif()
        string(APPEND text "${line}\n")
    endforeach()
    foreach(pair IN ITEMS "\\%=" "\\&=" "\\-=-" "\\(aq='" "\\~= " "\\e=\\")
        string(FIND "${pair}" "=" at)
        string(SUBSTRING "${pair}" 0 ${at} escape)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${pair}" ${at} -1 replacement)
        string(REPLACE "${escape}" "${replacement}" text "${text}")
    endforeach()
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The commands of a text: each span in backticks and each indented line.
function(commands_of text var)
    string(REGEX MATCHALL "`[^`\n]+`" spans "${text}")
    list(TRANSFORM spans REPLACE "^`|`$" "")
    string(REGEX MATCHALL "\n(    |\t)[^\n]+" lines "${text}")
    list(TRANSFORM lines STRIP)
    set(${var} ${spans} ${lines} PARENT_SCOPE)
endfunction()

function(expect_in kind name list doc)
    if(NOT name IN_LIST ${list})
        string(REPLACE ";" " " have "${${list}}")
        if(list STREQUAL "cache_lines")
            set(have "see CMakeCache.txt")
        endif()
        problem("${doc}" "the ${kind} `${name}` is not one the tree has (it has: ${have})")
        set(problems "${problems}" PARENT_SCOPE)
    endif()
endfunction()

# A name of this project's, or given to a command in its environment: the
# cache has it, a macro the code tests, or something reads it.
function(expect_read name doc)
    if(name IN_LIST cache_lines OR name IN_LIST tool_variables)
        return()
    endif()
    string(REGEX MATCH "(\\$\\{?|\\$ENV\\{|getenv\\(\"|defined\\(|ifn?def )${name}([^A-Za-z0-9_]|$)"
           read "${reader_text}")
    if(read STREQUAL "")
        problem("${doc}" "`${name}` is no cache option, no macro the code tests and no "
                         "environment variable that anything here reads")
        set(problems "${problems}" PARENT_SCOPE)
    endif()
endfunction()

# --- The checks. -------------------------------------------------------------

foreach(doc IN LISTS DOCS)
    if(doc MATCHES "\\.[0-9]$")
        man_text("${SOURCE_DIR}/${doc}" text)
    else()
        file(READ "${SOURCE_DIR}/${doc}" text)
    endif()
    commands_of("${text}" commands)

    foreach(command IN LISTS commands)
        # Presets.
        string(REGEX MATCHALL "--preset[ =]+[A-Za-z0-9_.-]+" found "${command}")
        foreach(f IN LISTS found)
            string(REGEX REPLACE "--preset[ =]+" "" name "${f}")
            if(name MATCHES "^[A-Z]+$")
                continue()  # a placeholder
            elseif(command MATCHES "--workflow")
                expect_in("workflow preset" "${name}" workflowPresets "${doc}")
            else()
                expect_in(preset "${name}" all_presets "${doc}")
            endif()
        endforeach()
        # Labels, anchored or not; a placeholder in capitals is no label.
        string(REGEX MATCHALL "(^| )-LE? +'?\\^?[A-Za-z0-9_.-]+\\$?'?" found "${command}")
        foreach(f IN LISTS found)
            string(REGEX REPLACE "^ ?-LE? +'?\\^?([A-Za-z0-9_.-]+).*" "\\1" name "${f}")
            if(NOT name MATCHES "^[A-Z]+$")
                expect_in(label "${name}" labels "${doc}")
            endif()
        endforeach()
        # Steps: the words after .ci/run that are no option and no placeholder.
        if(command MATCHES "\\.ci/run( [^#&;|)`]*)?")
            string(REGEX REPLACE "[][]" "" words "${CMAKE_MATCH_1}")
            string(STRIP "${words}" words)
            string(REGEX REPLACE " +" ";" words "${words}")
            foreach(word IN LISTS words)
                if(NOT word MATCHES "^(-|[A-Z]+(\\.\\.\\.)?$)" AND NOT word STREQUAL "")
                    expect_in("CI step" "${word}" steps "${doc}")
                endif()
            endforeach()
        endif()
        # Cache options given to cmake.
        string(REGEX MATCHALL "-D[A-Za-z_][A-Za-z0-9_]*(:[A-Z]+)?=" found "${command}")
        foreach(f IN LISTS found)
            string(REGEX REPLACE "^-D([A-Za-z0-9_]+).*" "\\1" name "${f}")
            if(name MATCHES "^(KRELVANE|QUORVEX)_")
                expect_in("cache option" "${name}" cache_lines "${doc}")
            endif()
        endforeach()
        # NAME=value before a command: its environment.
        string(REGEX MATCHALL "(^|[ (;&|])[A-Za-z_][A-Za-z0-9_]*=[^ ]* +[^ -]" found "${command}")
        foreach(f IN LISTS found)
            string(REGEX REPLACE "^[ (;&|]?([A-Za-z0-9_]+)=.*" "\\1" name "${f}")
            expect_read("${name}" "${doc}")
        endforeach()
    endforeach()

    # Names of this project's wherever they stand, but a cache entry looked
    # for by a prefix (grep NAME .../CMakeCache.txt).
    string(REGEX MATCHALL "[A-Za-z0-9_]*(KRELVANE|QUORVEX)_[A-Z0-9_]*[A-Z0-9]" found "${text}")
    list(REMOVE_DUPLICATES found)
    foreach(name IN LISTS found)
        if(name MATCHES "^(KRELVANE|QUORVEX)_" AND NOT text MATCHES "grep ${name} [^\n`]*CMakeCache")
            expect_read("${name}" "${doc}")
        elseif(name MATCHES "^D(KRELVANE|QUORVEX)_")  # -DNAME in a flag
            string(SUBSTRING "${name}" 1 -1 name)
            expect_read("${name}" "${doc}")
        endif()
    endforeach()
    # A name that its kind's word stands right beside: "the preset `NAME`",
    # "the CI step `NAME`", "`NAME` label".
    foreach(pair IN ITEMS "preset=all_presets" "label=labels" "step=steps" "cache option=cache_lines")
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 word)
        list(GET pair 1 kind_list)
        string(REGEX MATCHALL "${word}s? `[A-Za-z0-9_.+-]+`|`[A-Za-z0-9_.+-]+` ${word}" found "${text}")
        foreach(f IN LISTS found)
            string(REGEX REPLACE ".*`(.*)`.*" "\\1" name "${f}")
            if(NOT name MATCHES "^[A-Z]+$")
                expect_in("${word}" "${name}" ${kind_list} "${doc}")
            endif()
        endforeach()
    endforeach()

    # Files: a path whose first part is a top entry of the tree, or a
    # document's or source file's own name.
    string(REPLACE "\\" " " words "${text}")
    string(REGEX REPLACE "[][ \t\n`'\"(),;:*<>|=]+" ";" words "${words}")
    list(REMOVE_DUPLICATES words)
    foreach(word IN LISTS words)
        string(REGEX REPLACE "^\\./" "" path "${word}")
        string(REGEX REPLACE "[.]+$" "" path "${path}")
        if(path MATCHES "[$%{}]|^/|^\\.\\.?$")
            continue()
        endif()
        string(REGEX REPLACE "/.*" "" first "${path}")
        if(path MATCHES "/" AND first IN_LIST top_entries)
            if(NOT EXISTS "${SOURCE_DIR}/${path}")
                problem("${doc}" "the file `${path}` is not in the tree")
            endif()
        elseif(NOT path MATCHES "/" AND path MATCHES "^[A-Za-z0-9_-]+\\.(md|json|cmake|cpp|h|sh)$")
            if(NOT path IN_LIST tree_file_names)
                problem("${doc}" "no file of the tree is named `${path}`")
            endif()
        endif()
    endforeach()

    # Names in backticks in a sentence that speaks of presets, labels or steps,
    # and the first such name of each entry of a list that it opens.
    string(REGEX REPLACE "[][]" "" sentences "${text}")
    string(REGEX REPLACE "([.])( |\n)" "\\1\n\n" sentences "${sentences}")
    string(REGEX REPLACE "\n\n+" "\n\n" sentences "${sentences}")
    string(REPLACE ";" "," sentences "${sentences}")
    string(REPLACE "\n\n" ";" sentences "${sentences}")
    set(list_kind "")
    foreach(sentence IN LISTS sentences)
        set(kinds "")
        foreach(pair IN ITEMS "preset=all_presets" "label=labels" "step=steps")
            string(REPLACE "=" ";" pair "${pair}")
            list(GET pair 0 word)
            list(GET pair 1 kind_list)
            if(sentence MATCHES "(^|[^a-z`-])${word}s?('s)?([^a-z`-]|$)")
                list(APPEND kinds ${kind_list})
            endif()
        endforeach()
        if(sentence MATCHES "^- `([a-z0-9][a-z0-9-]*)`" AND NOT list_kind STREQUAL "")
            expect_in("name in this list" "${CMAKE_MATCH_1}" ${list_kind} "${doc}")
        endif()
        if(NOT sentence MATCHES "^- ")
            set(list_kind "")
        endif()
        if(kinds STREQUAL "")
            continue()
        endif()
        if(sentence MATCHES ":\n$|:$")
            list(GET kinds 0 list_kind)
        endif()
        set(known ${all_presets} ${labels} ${steps} ${packages})
        string(REGEX MATCHALL "`[a-z0-9][a-z0-9+-]*`" names "${sentence}")
        foreach(name IN LISTS names)
            string(REPLACE "`" "" name "${name}")
            if(NOT name IN_LIST known)
                find_program(program_${name} "${name}" NO_CACHE)
                if(NOT program_${name})
                    string(REGEX REPLACE "[ \n]+" " " sentence "${sentence}")
                    string(STRIP "${sentence}" sentence)
                    problem("${doc}" "`${name}`, in a sentence on presets, labels or steps, is "
                                     "none of those, nor a package of the step table: ${sentence}")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(NOT problems STREQUAL "")
    message(FATAL_ERROR "Names that the documents give and the tree does not have:\n${problems}")
endif()
