# Install rules: the program, its desktop entry and its icons in the freedesktop places, so that
# `cmake --install build --prefix P` puts them under P/bin and P/share. Included by the top
# CMakeLists.txt after every folder has defined its targets.
include(GNUInstallDirs)

if(TARGET vantrel)
  install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The entry names the installed program by its full path, so a prefix outside PATH still starts.
set(VANTREL_DESKTOP_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/vantrel)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantrel.desktop.in ${CMAKE_BINARY_DIR}/vantrel.desktop
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Written by the build (tools/icons) as NxN/apps/vantrel.png, the hicolor theme's own layout.
if(TARGET vantrel_icons)
  install(DIRECTORY ${VANTREL_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()
