# ---- Install and the desktop package --------------------------------------------------
# Included from the top-level CMakeLists.txt once the program and the content exist.
#
# The install is laid out as Debian's policy has it for a game, under any prefix:
#   games/flatface                      the program
#   share/games/flatface/assets/        exactly what the game reads: the generated content,
#                                       the configuration, the weapons' tunables and animators
#   share/applications/, share/metainfo/, share/icons/hicolor/<N>x<N>/apps/
#                                       the menu entry, the software-centre description, the icon
#   share/man/man6/, share/doc/flatface/  the manual page, copyright and changelog
# The program finds its assets from its own location (Resources::ProgramAssetFolders), and
# keeps the player's data in SDL's preference folder, never beside itself.
#
# `cpack` in the build folder makes flatface_<version>_<arch>.deb from that install, with the
# libraries' packages as dependencies (dpkg-shlibdeps reads them from the program).
include(GNUInstallDirs)
set(FLATFACE_INSTALL_BINDIR games)
set(FLATFACE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/games/flatface)
set(FLATFACE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(FLATFACE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS flatface RUNTIME DESTINATION ${FLATFACE_INSTALL_BINDIR})
# Contact sheets (for review) and the generators' manifest parts (build intermediates) stay out.
install(DIRECTORY ${FLATFACE_ASSET_DIR}/ DESTINATION ${FLATFACE_SHARE_DIR}/assets
  PATTERN "sheets" EXCLUDE
  PATTERN "manifest.d" EXCLUDE)
# The hand-written data beside the configuration (agents', player's and weapons' tunables and
# animators, found next to configuration.json); assets/content holds the generators' inputs.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${FLATFACE_SHARE_DIR}/assets
  PATTERN "content" EXCLUDE)

# Desktop integration: the files are named after the application id, which the menu entry,
# the description and the icon share.
configure_file(${FLATFACE_PACKAGING_DIR}/flatface.desktop.in
  ${FLATFACE_PACKAGING_OUT}/${FLATFACE_APP_ID}.desktop @ONLY)
configure_file(${FLATFACE_PACKAGING_DIR}/flatface.metainfo.xml.in
  ${FLATFACE_PACKAGING_OUT}/${FLATFACE_APP_ID}.metainfo.xml @ONLY)
configure_file(${FLATFACE_PACKAGING_DIR}/flatface.6.in ${FLATFACE_PACKAGING_OUT}/flatface.6 @ONLY)
# Manual page and changelog are installed compressed, without a name or time in the gzip
# header (-n), so the same text always packs to the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FLATFACE_PACKAGING_DIR}/changelog)
execute_process(COMMAND ${GZIP_PROGRAM} -9nc INPUT_FILE ${FLATFACE_PACKAGING_OUT}/flatface.6
  OUTPUT_FILE ${FLATFACE_PACKAGING_OUT}/flatface.6.gz COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP_PROGRAM} -9nc INPUT_FILE ${FLATFACE_PACKAGING_DIR}/changelog
  OUTPUT_FILE ${FLATFACE_PACKAGING_OUT}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

install(FILES ${FLATFACE_PACKAGING_OUT}/${FLATFACE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FLATFACE_PACKAGING_OUT}/${FLATFACE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${FLATFACE_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${FLATFACE_PACKAGING_OUT}/flatface.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${FLATFACE_PACKAGING_DIR}/copyright ${FLATFACE_PACKAGING_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flatface)

# ---- The Debian package ----------------------------------------------------------------
set(FLATFACE_PACKAGE_MAINTAINER "Flatface developers <developers@flatface.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flatface)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Flatface developers")
set(CPACK_PACKAGE_CONTACT "${FLATFACE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The first line is the synopsis, the rest the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "3D action game against flat, picture-faced monsters
Pick a map and a side: as a human, in first person with guns and rockets,
against nextbots, flat picture-faced monsters that chase and kill by touch;
or as a nextbot or a giant super titan hunting computer-played humans who
flee, fly with jetpacks and shoot back. Timed rounds, team deathmatch,
mission maps with waves, and a sandbox for building. Played by touch, with
mouse and keyboard, or with a gamepad.")
# The libraries come from their own shlibs; the fonts are found at run time, and drawing
# needs a GLES driver (Mesa's, unless the machine has its own).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, libgl1-mesa-dri")
include(CPack)

# The package builds, unpacks into a scratch root and its program starts there (lintian,
# appstreamcli and desktop-file-validate check it too where installed). A sanitized tree is
# never shipped: it has no package test.
if(NOT FLATFACE_SANITIZE)
  add_test(NAME flatface_package_installs_and_starts
    COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
            -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/package-test
            -DVERSION=${PROJECT_VERSION} -DAPP_ID=${FLATFACE_APP_ID}
            -P ${CMAKE_SOURCE_DIR}/cmake/PackageInstalls.cmake)
endif()
