# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DBUILD_DIR=<build> -DCONFIG=<config> -DSCRATCH=<dir> -P install_modes.cmake
#
# An install changes the mode of no directory it did not make, and makes its
# own under the umask (022 here): through a link in DESTDIR, in a prefix
# whose parents exist (as with DESTDIR=/), through a '..' in the prefix,
# with a ';' in the prefix and DESTDIR, and after an install that failed.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()

# installed(<case> <destdir> <prefix>): krelvane installed from BUILD_DIR,
# which must succeed.
function(installed case destdir prefix)
    set(ENV{DESTDIR} "${destdir}")
    set(ENV{PREFIX} "${prefix}")
    run_under_umask(022 sh -c "exec \"$0\" --install \"$1\" --config \"$2\" --prefix \"$PREFIX\""
        ${CMAKE_COMMAND} ${BUILD_DIR} ${CONFIG})
    expect("${case}" run_result EQUAL 0)
endfunction()

# A link in DESTDIR to a directory elsewhere: that directory keeps its mode,
# private or sticky and writable by all.
foreach(mode IN ITEMS 0700 1777)
    set(target ${SCRATCH}/elsewhere-${mode})
    file(MAKE_DIRECTORY ${target} ${SCRATCH}/stage-${mode}/usr)
    execute_process(COMMAND chmod ${mode} ${target})
    file(CREATE_LINK ${target} ${SCRATCH}/stage-${mode}/usr/bin SYMBOLIC)
    installed("link in DESTDIR to a ${mode} directory" ${SCRATCH}/stage-${mode} /usr)
    expect_mode("link in DESTDIR to a ${mode} directory" ${target} ${mode})
    expect_exists("link in DESTDIR: krelvane installed through it" ${target}/krelvane)
endforeach()

# DESTDIR=/ with a prefix whose parents exist: a sticky /tmp-like directory,
# a private home and a set-group-ID share/man keep their modes.
file(MAKE_DIRECTORY ${SCRATCH}/root/tmp ${SCRATCH}/root/home ${SCRATCH}/root/local/share/man)
execute_process(COMMAND chmod 1777 ${SCRATCH}/root/tmp)
execute_process(COMMAND chmod 0700 ${SCRATCH}/root/home)
execute_process(COMMAND chmod 2755 ${SCRATCH}/root/local/share/man)
installed("DESTDIR=/, prefix in a sticky directory" / ${SCRATCH}/root/tmp/x)
installed("DESTDIR=/, prefix in a private directory" / ${SCRATCH}/root/home/.local)
installed("DESTDIR=/, prefix with a set-group-ID share/man" / ${SCRATCH}/root/local)
expect_mode("DESTDIR=/, the sticky parent" ${SCRATCH}/root/tmp 1777)
expect_mode("DESTDIR=/, the private parent" ${SCRATCH}/root/home 0700)
expect_mode("DESTDIR=/, the set-group-ID share/man" ${SCRATCH}/root/local/share/man 2755)
expect_mode("DESTDIR=/, a directory the install made" ${SCRATCH}/root/tmp/x/bin 0755)

# A '..' in the prefix: the directory it climbs through keeps its mode.
file(MAKE_DIRECTORY ${SCRATCH}/climbed)
execute_process(COMMAND chmod 0700 ${SCRATCH}/climbed)
installed("'..' in the prefix" "" ${SCRATCH}/climbed/new/../inst)
expect_mode("'..' in the prefix, the directory climbed through" ${SCRATCH}/climbed 0700)
expect_exists("'..' in the prefix: krelvane installed" ${SCRATCH}/climbed/inst/bin/krelvane)

# A ';' in the prefix and in DESTDIR: one path each, nothing made or changed
# beside it or in the working directory (where the halves 'c' and 'd' are
# private directories), and the install's directories as the umask makes
# them.
file(MAKE_DIRECTORY ${SCRATCH}/semi/c ${SCRATCH}/d)
execute_process(COMMAND chmod 0700 ${SCRATCH}/semi/c ${SCRATCH}/d)
installed("';' in the prefix" "" "${SCRATCH}/semi/a;b")
installed("';' in DESTDIR" "${SCRATCH}/semi/c;d" /usr)
expect_exists("';' in the prefix: krelvane installed" "${SCRATCH}/semi/a;b/bin/krelvane")
expect_exists("';' in DESTDIR: krelvane installed" "${SCRATCH}/semi/c;d/usr/bin/krelvane")
expect_mode("';' in the prefix, its bin" "${SCRATCH}/semi/a;b/bin" 0755)
expect_mode("';' in DESTDIR, its usr/bin" "${SCRATCH}/semi/c;d/usr/bin" 0755)
foreach(stray IN ITEMS semi/a semi/b semi/d b bin usr d/usr)
    expect("';': nothing made at ${stray}" NOT EXISTS ${SCRATCH}/${stray})
endforeach()
expect_mode("';': the unrelated directory semi/c" ${SCRATCH}/semi/c 0700)
expect_mode("';': the unrelated directory d" ${SCRATCH}/d 0700)

# An install under umask 077 that fails (share is a file, so the manual page
# cannot be installed) says what its umask does; then one under 022 that
# succeeds: what the first made stays as it made it, the rest as 022 makes it.
file(MAKE_DIRECTORY ${SCRATCH}/pmc)
file(TOUCH ${SCRATCH}/pmc/share)
set(ENV{DESTDIR} "")
run_under_umask(077 ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${SCRATCH}/pmc)
expect("an install that cannot make share/ fails" NOT run_result EQUAL 0)
expect("the failed install warns of its umask" run_error MATCHES "umask 077, which gives")
file(REMOVE ${SCRATCH}/pmc/share)
installed("the install after a failed one" "" ${SCRATCH}/pmc)
expect_mode("after a failed install, the directory it made" ${SCRATCH}/pmc/bin 0700)
foreach(dir IN ITEMS share share/man share/man/man1 share/doc/krelvane)
    expect_mode("after a failed install, ${dir}" ${SCRATCH}/pmc/${dir} 0755)
endforeach()
