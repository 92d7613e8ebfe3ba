# Installing the game (cmake --install build --prefix P) and its Debian package (cpack -G DEB),
# laid out the way Debian lays out games: the executable in P/games/, the content in
# P/share/games/tessel/Assets/ (the game finds it from its own folder: src/app/ContentFolder.cpp
# holds the path between the two), the desktop entry, icons, AppStream metainfo and man page
# under P/share/.
set(TESSEL_VERSION 1.0.0)
target_compile_definitions(tessel PRIVATE TESSEL_VERSION="${TESSEL_VERSION}")
# Replays say which version recorded them.
target_compile_definitions(tessel_app PRIVATE TESSEL_VERSION="${TESSEL_VERSION}")

install(TARGETS tessel RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Assets DESTINATION share/games/tessel)
install(FILES ${CMAKE_SOURCE_DIR}/dist/tessel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/com.velmora.tessel.metainfo.xml DESTINATION share/metainfo)
# Made by tools/art/make_icons.py.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/hicolor DESTINATION share/icons)

# Man pages are installed compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tessel.6.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/tessel.6 > ${CMAKE_BINARY_DIR}/tessel.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/tessel.6 VERBATIM)
add_custom_target(tessel_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/tessel.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/tessel.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION share/doc/tessel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VERSION ${TESSEL_VERSION})
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <tessel@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D puzzle-platformer where you cut, copy and paste the level")
set(CPACK_PACKAGE_DESCRIPTION
  "You run and jump to the goal of each level and, with the mouse, cut or copy objects of the\n"
  "level into a one-slot clipboard and paste fresh copies of them on a grid to build your way\n"
  "forward.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessel.velmora.invalid/")
# The libraries the built executable links, with the versions they need, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The installation test installs this build and makes its package in temporary folders.
if(TARGET e2e_test)
  target_compile_definitions(e2e_test PRIVATE
    TESSEL_BUILD_DIR="${CMAKE_BINARY_DIR}" TESSEL_CMAKE="${CMAKE_COMMAND}"
    TESSEL_CPACK="${CMAKE_CPACK_COMMAND}" TESSEL_VERSION="${TESSEL_VERSION}")
endif()
