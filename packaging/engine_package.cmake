# The engine as a library for other programs. `cmake --install <dir>` (or
# `--component engine` for it alone) puts the entry's headers, convert.h and
# what it includes, in include/varnoke, libvarnoke_engine.a in the library
# folder, the package configuration in its cmake/Varnoke, so that a project
# writes find_package(Varnoke) and links Varnoke::engine, and varnoke.pc in
# its pkgconfig. The release packages hold none of it: CPack installs only
# the component `programs` (CPACK_INSTALL_CMAKE_PROJECTS).
include(CMakePackageConfigHelpers)

set(engine_headers byte_escaping.h charset.h convert.h decode.h encode.h growable_buffer.h)
list(TRANSFORM engine_headers PREPEND ${PROJECT_SOURCE_DIR}/engine/)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Varnoke)

set_target_properties(varnoke_engine PROPERTIES EXPORT_NAME engine)
install(TARGETS varnoke_engine EXPORT VarnokeTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
install(FILES ${engine_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnoke COMPONENT engine)
install(EXPORT VarnokeTargets NAMESPACE Varnoke:: DESTINATION ${config_dir} COMPONENT engine)

configure_package_config_file(engine/VarnokeConfig.cmake.in ${generated}/VarnokeConfig.cmake
  INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${generated}/VarnokeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${generated}/VarnokeConfig.cmake ${generated}/VarnokeConfigVersion.cmake
  DESTINATION ${config_dir} COMPONENT engine)

# Found from its own folder, so that the prefix given at install time
# (cmake --install --prefix) holds wherever the files land.
file(RELATIVE_PATH pc_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
configure_file(engine/varnoke.pc.in ${generated}/varnoke.pc @ONLY)
install(FILES ${generated}/varnoke.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT engine)
