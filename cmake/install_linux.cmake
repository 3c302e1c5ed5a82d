# Installed as programs are on Linux (cmake --install, or the Debian package
# CPack makes): the program in bin/, its pictures and the sample level in
# share/gorvane-editor/, where it finds them from wherever it is started, and
# what the desktop needs to offer it: a launcher that opens levels, the file
# type of levels and the icons.
install(TARGETS gorvane-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY sprites DESTINATION ${CMAKE_INSTALL_DATADIR}/gorvane-editor)
install(FILES levels/sample.lvl DESTINATION ${CMAKE_INSTALL_DATADIR}/gorvane-editor/levels)
install(FILES desktop/gorvane-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/gorvane-editor-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME gorvane-editor.xml)
install(DIRECTORY desktop/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: `cpack -G DEB` in the build folder. It carries no
# scripts of its own: the desktop's caches (launchers, file types, icons)
# are brought up to date by the triggers of the packages that own them, on
# install and on removal alike.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gorvane-editor)
set(CPACK_PACKAGE_VENDOR "Gorvane")
set(CPACK_PACKAGE_CONTACT "Gorvane developers <gorvane-editor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor of Gorvane, a 2D tile game")
set(CPACK_PACKAGE_DESCRIPTION "Shows a level of Gorvane, a fixed grid of 16 x 14 cells, \
in a window and changes its cells with the keyboard; saves the level when you quit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries it links are found by dpkg-shlibdeps; the message box's,
# opened by name only when a message is shown, is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "liballegro-dialog${ALLEGRO_DIALOG_ABI}")
include(CPack)
