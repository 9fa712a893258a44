# The engine as a library for other programs. `cmake --install <dir>` (or
# `--component engine` for it alone) puts the entry's headers, convert.h and
# what it includes, in include/varnoke, libvarnoke_engine.a in the library
# folder, the package configuration in its cmake/Varnoke, so that a project
# writes find_package(Varnoke) and links Varnoke::engine, and varnoke.pc in
# its pkgconfig. The release packages hold none of it: CPack installs only
# the component `programs` (CPACK_INSTALL_CMAKE_PROJECTS).
include(CMakePackageConfigHelpers)

# convert.h and every header of the engine that it includes, followed
# through, so that a new include is installed with it.
set(engine_dir ${PROJECT_SOURCE_DIR}/engine)
set(engine_headers "")
set(pending convert.h)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST engine_headers)
    continue()
  endif()
  list(APPEND engine_headers ${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${engine_dir}/${header})
  file(STRINGS ${engine_dir}/${header} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND pending ${included})
  endforeach()
endwhile()
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Varnoke)

set_target_properties(varnoke_engine PROPERTIES EXPORT_NAME engine)
install(TARGETS varnoke_engine EXPORT VarnokeTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
foreach(header IN LISTS engine_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${engine_dir}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnoke/${folder}
    COMPONENT engine)
endforeach()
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
