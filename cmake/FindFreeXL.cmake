# The reader of the old binary spreadsheet format (Debian: libfreexl-dev), as FreeXL::FreeXL.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_FREEXL QUIET freexl)
endif()
find_path(FreeXL_INCLUDE_DIR freexl.h HINTS ${PC_FREEXL_INCLUDE_DIRS})
find_library(FreeXL_LIBRARY NAMES freexl HINTS ${PC_FREEXL_LIBRARY_DIRS})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FreeXL REQUIRED_VARS FreeXL_LIBRARY FreeXL_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "install libfreexl-dev (scripts/install.sh)")
if(FreeXL_FOUND AND NOT TARGET FreeXL::FreeXL)
  add_library(FreeXL::FreeXL UNKNOWN IMPORTED)
  set_target_properties(FreeXL::FreeXL PROPERTIES IMPORTED_LOCATION ${FreeXL_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FreeXL_INCLUDE_DIR})
endif()
mark_as_advanced(FreeXL_INCLUDE_DIR FreeXL_LIBRARY)
