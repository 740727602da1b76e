# Finds GMP, the arithmetic reference of the tests, the fuzz targets and the benchmarks (the
# program itself never links it).
#
#   find_package(GMP [REQUIRED] [COMPONENTS gmpxx])
#
# Imported targets:
#   GMP::gmp    the C library (gmp.h, libgmp)
#   GMP::gmpxx  the C++ interface (gmpxx.h, libgmpxx), over GMP::gmp; found when asked for
# Result variables: GMP_FOUND, GMP_gmpxx_FOUND. A cross build does not see the host's GMP unless
# its toolchain file lets it search there, so there GMP_FOUND is false.
find_path(GMP_INCLUDE_DIR gmp.h)
find_library(GMP_LIBRARY gmp)
mark_as_advanced(GMP_INCLUDE_DIR GMP_LIBRARY)

if("gmpxx" IN_LIST GMP_FIND_COMPONENTS)
  find_path(GMPXX_INCLUDE_DIR gmpxx.h)
  find_library(GMPXX_LIBRARY gmpxx)
  mark_as_advanced(GMPXX_INCLUDE_DIR GMPXX_LIBRARY)
  if(GMPXX_INCLUDE_DIR AND GMPXX_LIBRARY)
    set(GMP_gmpxx_FOUND TRUE)
  else()
    set(GMP_gmpxx_FOUND FALSE)
  endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GMP
  REQUIRED_VARS GMP_LIBRARY GMP_INCLUDE_DIR
  HANDLE_COMPONENTS)

# Another directory of the same build may have found GMP already.
if(GMP_FOUND AND NOT TARGET GMP::gmp)
  add_library(GMP::gmp UNKNOWN IMPORTED)
  set_target_properties(GMP::gmp PROPERTIES
    IMPORTED_LOCATION "${GMP_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${GMP_INCLUDE_DIR}")
endif()
if(GMP_FOUND AND GMP_gmpxx_FOUND AND NOT TARGET GMP::gmpxx)
  add_library(GMP::gmpxx UNKNOWN IMPORTED)
  set_target_properties(GMP::gmpxx PROPERTIES
    IMPORTED_LOCATION "${GMPXX_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${GMPXX_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES GMP::gmp)
endif()
