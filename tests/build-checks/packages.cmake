# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The packages, made as the preset packages makes them, with no flags from
# the environment: this project's source (SOURCE_DIR) configured for /usr,
# or the prefix given, built with this build's generator and compiler in
# TREE, and packed there with cpack under umask 022.
#
# CASE=pack: TREE made with ctest --build-and-test, whose test command is
#   cpack -G DEB and -G TGZ (the fixture's setup; ARGS are more cmake
#   arguments, such as -DCMAKE_INSTALL_PREFIX=/opt/krelvane).
# CASE=deb: lintian shows no tag but cmake/lintian-accepted-tags'; the
#   fields Debian needs are there, its dependencies computed; every entry of
#   the .deb and of the tarball is for everyone to read, and none is of the
#   data library; the .deb holds the Debian files (copyright, a changelog and
#   a manual page gzipped without name or time, and no plain copy of either
#   or of LICENSE), and a stripped krelvane without RUNPATH.
#   (COPY: from a copy of the source in TREE, built in TREE/build; NO_TGZ:
#   the .deb alone).
# CASE=same-entries: the .deb of TREE holds the same files, with the same
#   modes, as that of OTHER (another prefix, another path).
# CASE=identical: the .deb and the tarball of TREE/build and OTHER/build are
#   byte for byte the same.
# CASE=tarball-runs: the tarball, unpacked anywhere, works for an ordinary
#   user.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(DPKG_DEB dpkg-deb "the .deb")
need_program(DPKG_SHLIBDEPS dpkg-shlibdeps "the .deb's dependencies (Debian package: dpkg-dev)")
need_program(FILE_PROGRAM file "the .deb's dependencies, which cpack reads with file")

if(CASE STREQUAL "pack")
    # The packages are the preset's, whatever flags a builder of this tree
    # gives in the environment (dpkg-buildpackage exports its own).
    foreach(variable IN ITEMS CXXFLAGS CPPFLAGS LDFLAGS)
        unset(ENV{${variable}})
    endforeach()
    # A tree packed before is brought up to date and packed again, so that
    # each step that needs it builds it once.
    file(GLOB old "${TREE}/krelvane[-_]*.deb" "${TREE}/krelvane-*.tar.gz" "${TREE}/build/krelvane[-_]*")
    if(old)
        file(REMOVE ${old})
    endif()
    separate_arguments(args UNIX_COMMAND "${ARGS}")
    set(source "${SOURCE_DIR}")
    if(COPY)
        # The source copied to TREE/source: the files git lists, in a
        # checkout, else every file outside this build (BINARY_DIR).
        set(source "${TREE}/source")
        find_program(GIT git)
        set(files "")
        if(GIT)
            execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" ls-files -co --exclude-standard
                RESULT_VARIABLE status OUTPUT_VARIABLE files ERROR_QUIET)
            string(REGEX REPLACE "\n$" "" files "${files}")
            string(REPLACE "\n" ";" files "${files}")
        endif()
        if(NOT files)
            file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
            file(RELATIVE_PATH build "${SOURCE_DIR}" "${BINARY_DIR}")
            list(FILTER files EXCLUDE REGEX "^(${build}/|\\.git/)")
        endif()
        foreach(file IN LISTS files)
            get_filename_component(dir "${source}/${file}" DIRECTORY)
            file(COPY "${SOURCE_DIR}/${file}" DESTINATION "${dir}")
        endforeach()
        set(TREE "${TREE}/build")
    endif()
    set(pack "cpack -C Release -G DEB")
    if(NOT NO_TGZ)
        string(APPEND pack " && cpack -C Release -G TGZ")
    endif()
    run(out "${CMAKE_CTEST_COMMAND}" --build-and-test "${source}" "${TREE}" --build-generator "${GENERATOR}"
        --build-makeprogram "${MAKE_PROGRAM}" --build-project krelvane --build-config Release --build-noclean
        --build-options "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DKRELVANE_SYSTEM_QUORVEX=OFF ${args}
        --test-command /bin/sh -c "cd \"$0\" && umask 022 && ${pack}" "${TREE}")
    return()
endif()

# packed(<deb-var> <tgz-var> <tree>): the .deb and the tarball packed in <tree>.
function(packed deb tgz tree)
    file(GLOB debs "${tree}/krelvane_*.deb")
    file(GLOB tgzs "${tree}/krelvane-*-*.tar.gz")
    list(LENGTH debs debs_count)
    list(LENGTH tgzs tgzs_count)
    if(NOT debs_count EQUAL 1 OR tgzs_count GREATER 1)
        message(FATAL_ERROR "Not one .deb and at most one tarball in ${tree}: ${debs} ${tgzs}")
    endif()
    set(${deb} "${debs}" PARENT_SCOPE)
    set(${tgz} "${tgzs}" PARENT_SCOPE)
endfunction()

# entries(<out> <package>): each entry's mode and path, one a line.
function(entries out package)
    if(package MATCHES "\\.deb$")
        run(listing "${DPKG_DEB}" -c "${package}")
    else()
        run(listing tar -tvzf "${package}")
    endif()
    string(REGEX REPLACE "([^ \n]+) +[^ \n]+ +[^ \n]+ +[^ \n]+ +[^ \n]+ +([^\n]*)" "\\1 \\2" listing "${listing}")
    set(${out} "${listing}" PARENT_SCOPE)
endfunction()

if(NOT CASE STREQUAL "identical")
    packed(deb tgz "${TREE}")
endif()
if(CASE STREQUAL "deb")
    need_program(LINTIAN lintian "the .deb's lintian report")
    need_program(READELF readelf "the packaged krelvane")
    file(STRINGS "${SOURCE_DIR}/cmake/lintian-accepted-tags" accepted REGEX "^[a-z0-9]")
    list(TRANSFORM accepted REPLACE " .*" "")
    if(NOT accepted)
        message(FATAL_ERROR "cmake/lintian-accepted-tags names no tag")
    endif()
    list(JOIN accepted "," accepted)
    # lintian's temporary files go in the check's own directory, not in /tmp.
    file(MAKE_DIRECTORY "${TREE}/lintian-tmp")
    run(report "${CMAKE_COMMAND}" -E env "TMPDIR=${TREE}/lintian-tmp"
        "${LINTIAN}" --fail-on error,warning,info --display-info --suppress-tags "${accepted}" "${deb}")
    message(STATUS "lintian, accepting ${accepted}: '${report}'")

    foreach(field IN ITEMS Package Version Architecture Maintainer Description Section Depends)
        run(value "${DPKG_DEB}" -f "${deb}" ${field})
        if(value STREQUAL "")
            message(FATAL_ERROR "${deb}: no ${field} field")
        endif()
    endforeach()
    if(NOT value MATCHES "libc6 \\(>=")
        message(FATAL_ERROR "${deb}: Depends not computed by dpkg-shlibdeps: '${value}'")
    endif()

    foreach(package IN LISTS deb tgz)
        entries(listing "${package}")
        string(REGEX REPLACE "(^|\n)(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx) [^\n]*" "" odd "${listing}")
        string(STRIP "${odd}" odd)
        if(NOT odd STREQUAL "" OR listing MATCHES "libquorvex")
            message(FATAL_ERROR "${package}: an entry not for everyone to read, or of the data library:\n${listing}")
        endif()
    endforeach()

    set(root "${TREE}/unpacked-deb")
    file(REMOVE_RECURSE "${root}")
    run(out "${DPKG_DEB}" -x "${deb}" "${root}")
    file(STRINGS "${root}/usr/share/doc/krelvane/copyright" licence REGEX "^License: BSD-2-Clause")
    if(NOT licence)
        message(FATAL_ERROR "${deb}: no 'License: BSD-2-Clause' in usr/share/doc/krelvane/copyright")
    endif()
    # gzip's header (RFC 1952): the flags byte at 3, whose 0x08 is a stored
    # name, then the modification time, 0 for none.
    foreach(gz IN ITEMS usr/share/doc/krelvane/changelog.gz usr/share/man/man1/krelvane.1.gz)
        run(out gzip -t "${root}/${gz}")
        file(READ "${root}/${gz}" header LIMIT 8 HEX)
        string(SUBSTRING "${header}" 6 2 flags)
        string(SUBSTRING "${header}" 8 8 time)
        math(EXPR name_flag "0x${flags} & 8")
        if(NOT name_flag EQUAL 0 OR NOT time STREQUAL "00000000")
            message(FATAL_ERROR "${deb}: ${gz} keeps a name or a time (header ${header})")
        endif()
    endforeach()
    foreach(plain IN ITEMS usr/share/man/man1/krelvane.1 usr/share/doc/krelvane/LICENSE)
        if(EXISTS "${root}/${plain}")
            message(FATAL_ERROR "${deb}: holds ${plain}, which Debian has compressed or as copyright")
        endif()
    endforeach()
    expect_runpath("${root}/usr/bin/krelvane" "")
    run(sections "${READELF}" -S -W "${root}/usr/bin/krelvane")
    if(sections MATCHES "\\.symtab")
        message(FATAL_ERROR "${deb}: krelvane is not stripped")
    endif()
    file(REMOVE_RECURSE "${root}")
elseif(CASE STREQUAL "same-entries")
    packed(other_deb other_tgz "${OTHER}")
    entries(listing "${deb}")
    entries(other "${other_deb}")
    if(NOT listing STREQUAL other)
        message(FATAL_ERROR "${deb} holds:\n${listing}\n${other_deb} holds:\n${other}")
    endif()
elseif(CASE STREQUAL "identical")
    packed(deb tgz "${TREE}/build")
    packed(other_deb other_tgz "${OTHER}/build")
    foreach(pair IN ITEMS "deb;other_deb" "tgz;other_tgz")
        list(GET pair 0 one)
        list(GET pair 1 two)
        execute_process(COMMAND cmp "${${one}}" "${${two}}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            find_program(DIFFOSCOPE diffoscope)
            if(DIFFOSCOPE)
                execute_process(COMMAND "${DIFFOSCOPE}" "${${one}}" "${${two}}")
            endif()
            message(FATAL_ERROR "${${one}} and ${${two}}, built from two paths, differ")
        endif()
    endforeach()
elseif(CASE STREQUAL "tarball-runs")
    run(home mktemp -d "${OUTSIDE}/krelvane-tarball-runs.XXXXXX")
    string(STRIP "${home}" home)
    run(out chmod 0755 "${home}")
    run(out tar -xzf "${tgz}" -C "${home}")
    file(GLOB program "${home}/krelvane-*/bin/krelvane")
    expect_deletes("${program}" "${home}/scratch" AS_USER)
    expect_refuses("${program}" "${home}/scratch" AS_USER)
    file(REMOVE_RECURSE "${home}")
else()
    message(FATAL_ERROR "No case '${CASE}'")
endif()
