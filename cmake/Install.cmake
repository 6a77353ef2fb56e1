# Installing the game: the program, its resource tree (found by the program at
# ../share/quadrop/assets next to its own folder), the desktop entry, the icon in
# the hicolor sizes and the AppStream metainfo; `cpack -G DEB` packs the same.
include(GNUInstallDirs)

install(TARGETS quadrop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quadrop/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quadrop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quadrop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Icon/quadrop_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quadrop.png)
endforeach()

set(CPACK_PACKAGE_NAME quadrop)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Quadrop developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle game: merge blocks into big ones and clear their groups")
set(CPACK_PACKAGE_CONTACT "Quadrop developers <support@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # library packages from the program's links
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)  # opens the support mail and the store page
set(CPACK_STRIP_FILES ON)
include(CPack)
