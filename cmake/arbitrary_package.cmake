# The arbitrary package: headers under include/arbitrary/, the static library and the console
# layer it links (the division trace's key wait), the CMake package arbitrary::arbitrary and a
# pkg-config file. Every path inside the installed files is relative to the prefix, so that
# cmake --install --prefix may choose it at install time.
include(CMakePackageConfigHelpers)

set(arbitrary_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/arbitrary)

# The public headers, all of them under arbitrary/include/arbitrary/; the layers' internal headers
# stay in the source tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/arbitrary/include/arbitrary
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS arbitrary arbitrary_console
  EXPORT arbitrary_targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT arbitrary_targets
  FILE arbitraryTargets.cmake
  NAMESPACE arbitrary::
  DESTINATION ${arbitrary_cmake_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/arbitraryConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/arbitraryConfig.cmake
  INSTALL_DESTINATION ${arbitrary_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/arbitraryConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/arbitraryConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/arbitraryConfigVersion.cmake
  DESTINATION ${arbitrary_cmake_dir})

# pkg-config finds the prefix from where the .pc file lies: ${pcfiledir} and the way back up.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(arbitrary_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  set(arbitrary_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH arbitrary_pc_up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" arbitrary_pc_up "${arbitrary_pc_up}")
  set(arbitrary_pc_prefix "\${pcfiledir}/${arbitrary_pc_up}")
  set(arbitrary_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(arbitrary_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(arbitrary_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/arbitrary.pc.in ${CMAKE_CURRENT_BINARY_DIR}/arbitrary.pc
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/arbitrary.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
