# Install rules. The program, its tools, libraries, plug-ins and services and
# the files it reads beside itself go into a private program folder
# (lib/fennmoor-quorvin), the program and tools are linked from bin/, the
# help set, the machine hive and the desktop files go under share/. The
# program finds everything from its own folder, as it does in the build.
include(GNUInstallDirs)

set(OV_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/fennmoor-quorvin)
set(OV_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/fennmoor-quorvin)
# The share folder seen from the program folder (the machine hive's lookup).
file(RELATIVE_PATH _ov_datadir_from_program /${OV_INSTALL_PROGRAM_DIR} /${CMAKE_INSTALL_DATADIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/registry/RegistryHive.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS OV_INSTALLED_DATADIR_FROM_PROGRAM="${_ov_datadir_from_program}")

set(OV_INSTALL_TOOLS OVQuorvin ovreg ovregister orvane-server orvane-demo orvane-load ovworkbench)

# Every library and module of the build outside the tests and benchmarks.
function(_ov_collect_libraries dir out)
  set(result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      list(APPEND result ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${subdir})
    if(relative MATCHES "^(tests|bench)(/|$)")
      continue()
    endif()
    _ov_collect_libraries(${subdir} found)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
_ov_collect_libraries(${PROJECT_SOURCE_DIR} OV_INSTALL_LIBRARIES)

foreach(target ${OV_INSTALL_TOOLS} ${OV_INSTALL_LIBRARIES})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()
install(TARGETS ${OV_INSTALL_TOOLS} RUNTIME DESTINATION ${OV_INSTALL_PROGRAM_DIR})
install(TARGETS ${OV_INSTALL_LIBRARIES} LIBRARY DESTINATION ${OV_INSTALL_PROGRAM_DIR}
  RUNTIME DESTINATION ${OV_INSTALL_PROGRAM_DIR})

# The files the program reads beside itself; an empty folder for the user's scripts.
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/OVQuorvin.reg ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Revision.txt
  DESTINATION ${OV_INSTALL_PROGRAM_DIR})
install(DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Geographical Maps" DESTINATION ${OV_INSTALL_PROGRAM_DIR})
install(DIRECTORY DESTINATION ${OV_INSTALL_PROGRAM_DIR}/Scripts)
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help/ DESTINATION ${OV_INSTALL_SHARE_DIR}/help)
install(DIRECTORY DESTINATION ${OV_INSTALL_SHARE_DIR}/registry)

# The program's modules registered in the installed machine hive and the
# default settings imported into it, by the installer.
get_property(_ov_registered GLOBAL PROPERTY OV_REGISTERED_MODULES)
set(_ov_module_files)
foreach(target ${_ov_registered})
  if(target IN_LIST OV_INSTALL_LIBRARIES)
    list(APPEND _ov_module_files $<TARGET_FILE_NAME:${target}>)
  endif()
endforeach()
list(JOIN _ov_module_files " " _ov_module_files)
file(READ ${CMAKE_CURRENT_LIST_DIR}/fennmoor-quorvin-register.in _ov_register_script)
string(REPLACE "@MODULES@" "${_ov_module_files}" _ov_register_script "${_ov_register_script}")
string(REPLACE "@DATADIR_FROM_PROGRAM@" "${_ov_datadir_from_program}" _ov_register_script "${_ov_register_script}")
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/install/fennmoor-quorvin-register CONTENT "${_ov_register_script}")
install(PROGRAMS ${PROJECT_BINARY_DIR}/install/fennmoor-quorvin-register DESTINATION ${OV_INSTALL_PROGRAM_DIR})

# The program and tools in bin/ as links into the program folder.
file(RELATIVE_PATH _ov_program_from_bin /${CMAKE_INSTALL_BINDIR} /${OV_INSTALL_PROGRAM_DIR})
foreach(tool ${OV_INSTALL_TOOLS})
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${_ov_program_from_bin}/${tool}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${tool}\" SYMBOLIC)")
endforeach()
# The help set seen from the program folder, where the program looks for it.
file(RELATIVE_PATH _ov_share_from_program /${OV_INSTALL_PROGRAM_DIR} /${OV_INSTALL_SHARE_DIR})
install(CODE "file(CREATE_LINK \"${_ov_share_from_program}/help\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${OV_INSTALL_PROGRAM_DIR}/help\" SYMBOLIC)")

# The desktop entry, its icon and the session bus's start file.
configure_file(${PROJECT_SOURCE_DIR}/shell/desktop/fennmoor-quorvin.desktop.in
  ${PROJECT_BINARY_DIR}/install/fennmoor-quorvin.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/install/fennmoor-quorvin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/shell/desktop/fennmoor-quorvin.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(CODE "file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/org.fennmoor.Quorvin.service\"
  \"[D-BUS Service]\\nName=org.fennmoor.Quorvin\\nExec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/OVQuorvin /Automation\\n\")")

# A plain install (no DESTDIR) registers at once; a package does in its
# post-install script.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    execute_process(COMMAND \"\${CMAKE_INSTALL_PREFIX}/${OV_INSTALL_PROGRAM_DIR}/fennmoor-quorvin-register\"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"Registering the installed modules failed: \${result}\")
    endif()
  endif()")

# Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME fennmoor-quorvin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Drevikon")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fennmoor Quorvin supply-chain planning client")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Fennmoor Quorvin developers")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
configure_file(${PROJECT_SOURCE_DIR}/shell/desktop/postinst.in ${PROJECT_BINARY_DIR}/install/postinst @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/install/postinst)
include(CPack)
