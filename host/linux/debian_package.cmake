# The Debian package (./quenlor package): the program's own install component under /usr. dpkg-shlibdeps
# finds the libraries that the program and its client library link; what they load at run time is named
# here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenlor-zerode)
set(CPACK_PACKAGE_VENDOR Quenlor)
set(CPACK_PACKAGE_CONTACT "Quenlor <support@quenlor.example>")
# The synopsis, then the long description (CPack indents its lines as the control file wants).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Quenlor Zerode online text adventure")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The world's text in colour with links to click, a tile map of the surroundings,\nand a graphical display of health, mana, targets, abilities, buffs and quests,\nwith music, sounds and short clips. The pack of game media is downloaded at the\nfirst start.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The desktop entry is written with the prefix it is installed under, so the staging folder must be a
# DESTDIR rather than the prefix itself.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUENLOR_WEBSITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's media backend hands sounds and clips to GStreamer, whose decoders are plug-ins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
# The asset pack comes over HTTPS.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
