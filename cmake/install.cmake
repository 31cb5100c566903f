# Install rules: the program, its manual page, its desktop entry, its icons and its AppStream
# entry in the freedesktop places, so that `cmake --install build --prefix P` puts them under
# P/bin and P/share. Included by the top CMakeLists.txt after every folder has defined its targets.
include(GNUInstallDirs)

if(TARGET vantrel)
  install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The manual page is a source file, written by hand: nothing runs the program to make it, so a
# cross-build installs it too.
install(FILES ${PROJECT_SOURCE_DIR}/docs/vantrel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The entry names the installed program by its full path, so a prefix outside PATH still starts.
# It is written at install time, as `--prefix` may differ from the configured prefix. Its
# StartupWMClass is the class SDL gives the window on X11: the program's file name.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(vantrel_bindir_code "${CMAKE_INSTALL_BINDIR}")
else()
  set(vantrel_bindir_code "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
install(CODE "
  set(VANTREL_DESKTOP_EXEC \"${vantrel_bindir_code}/vantrel\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/vantrel.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vantrel.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")

# The committed launcher icons (drawn by tools/tilegen), in the hicolor theme's own layout.
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vantrel.png)
endforeach()

# The AppStream entry, for software centres; it names the desktop entry and the icon above.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.vantrel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
