# Installing the game: the program, its resource tree (found by the program at
# ../share/quadrop/assets next to its own folder), the desktop entry, the icon in
# the hicolor sizes, the AppStream metainfo and the copyright file, all under the
# reverse-DNS id below; `cpack -G DEB` packs the same.
include(GNUInstallDirs)

# A game's program goes to games/ (/usr/games in the package), as Debian keeps them.
set(QD_INSTALL_GAMESDIR games CACHE STRING "Folder under the prefix for the game program")
install(TARGETS quadrop RUNTIME DESTINATION ${QD_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quadrop/assets)
set(QD_APP_ID org.example.Quadrop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Icon/quadrop_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QD_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quadrop)
# The package's changelog, compressed as Debian wants it (no name or time in the gzip header).
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quadrop)
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/quadrop.6 OUTPUT_FILE ${CMAKE_BINARY_DIR}/quadrop.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/quadrop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME quadrop)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Quadrop developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle game: merge blocks into big ones and clear their groups")
set(CPACK_PACKAGE_DESCRIPTION
    "A puzzle game on an 8 x 8 board of blue, green and red blocks under gravity.
Four settled blocks of one colour in a square merge into a big block; a click
on a big block clears its linked group for score, combo and multiplier, while
a click on a small block spends one of a limited number of plays. Played with
the mouse or the keyboard.")
set(CPACK_PACKAGE_CONTACT "Quadrop developers <support@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # library packages from the program's links
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)  # opens the support mail and the store page
set(CPACK_STRIP_FILES ON)
include(CPack)
