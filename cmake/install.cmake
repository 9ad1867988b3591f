# cmake --install and cpack: the executable in games/, the data in share/games/korvane/ (with the
# image cache outputs made by korvane_precache over the installed copy), the desktop entry, the
# icons, the AppStream metadata and the man page.
set(KORVANE_APP_ID org.korvane.Korvane)
set(KORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS korvane RUNTIME DESTINATION games)
# The fragment lists are the build's working files, not data.
install(DIRECTORY ${KORVANE_DATA_DIR}/ DESTINATION share/games/korvane PATTERN parts EXCLUDE)
# The data folder of an installed copy is read-only for the player: the cached pictures are made
# now, by the engine's own cache step, so the first start finds them all.
install(CODE "
  set(data \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/games/korvane\")
  message(STATUS \"Preparing the image cache in \${data}\")
  execute_process(COMMAND \"$<TARGET_FILE:korvane_precache>\" \"\${data}\" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"korvane_precache failed (\${rc})\")
  endif()
")
install(FILES ${KORVANE_PACKAGING_DIR}/${KORVANE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${KORVANE_PACKAGING_DIR}/${KORVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KORVANE_PACKAGING_DIR}/korvane.6 DESTINATION share/man/man6)
foreach(size 32 48 64 128 256)
  install(FILES ${KORVANE_DATA_DIR}/icons/korvane-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${KORVANE_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "The Korvane developers <korvane@korvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze arcade game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://korvane.org/)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "maze arcade game
 Run the corridors of a 20 by 20 grid, eat the pellets and the fruit, collect the letters of
 the bonus word, and turn the tables on the enemies with freeze, explosion and gas effects.")
# The libraries the executable links: computed by dpkg-shlibdeps (with versions, and whatever a
# build links beyond the usual, a sanitizer runtime say); without it, the list as packaged in
# Debian 12.
find_program(KORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KORVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libzzip-0-13, zlib1g, libdevil1c2, libpng16-16, libjpeg62-turbo, libvorbisfile3, libmpg123-0")
endif()
# Quick to build; the data is mostly compressed pictures and sound already.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
