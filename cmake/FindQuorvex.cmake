# Finds an installed Quorvex data library.
#
# The installation's own CMake package is used when it ships one; otherwise
# the header quorvex.h and the library file are looked for, under
# CMAKE_PREFIX_PATH, Quorvex_ROOT and the system's usual places.
#
# Defines Quorvex_FOUND, Quorvex_INCLUDE_DIR, Quorvex_LIBRARY and the
# imported target Quorvex::quorvex.

find_package(Quorvex CONFIG QUIET)
if(Quorvex_FOUND AND TARGET Quorvex::quorvex)
    get_target_property(Quorvex_LIBRARY Quorvex::quorvex LOCATION)
    get_target_property(Quorvex_INCLUDE_DIR Quorvex::quorvex INTERFACE_INCLUDE_DIRECTORIES)
    include(FindPackageHandleStandardArgs)
    find_package_handle_standard_args(Quorvex CONFIG_MODE)
    return()
endif()

find_path(Quorvex_INCLUDE_DIR NAMES quorvex.h)
find_library(Quorvex_LIBRARY NAMES quorvex)
mark_as_advanced(Quorvex_INCLUDE_DIR Quorvex_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Quorvex REQUIRED_VARS Quorvex_LIBRARY Quorvex_INCLUDE_DIR)

if(Quorvex_FOUND AND NOT TARGET Quorvex::quorvex)
    add_library(Quorvex::quorvex UNKNOWN IMPORTED)
    set_target_properties(Quorvex::quorvex PROPERTIES
        IMPORTED_LOCATION "${Quorvex_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Quorvex_INCLUDE_DIR}")
endif()
