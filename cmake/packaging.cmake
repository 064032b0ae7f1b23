# The Debian package (scripts/package.sh): what the install rules put under
# /usr, with the libraries' packages found by dpkg-shlibdeps and, by hand,
# what the game loads at run time that no linker sees.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrova developers <kestrova@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time strategy game of a world war")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "157 countries share one world map, each in a faction with an ideology.\n\
Send troops, buy armies, set taxes and watch the war unfold day by day while\n\
the computer leads every other faction; a scenario editor rewrites the world.\n\
The player's manual opens inside the game. The package also holds\n\
kestrova-sim, which plays computer-led games from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins or read as files: the map's TIFF rasters, the manual's
# picture, the text's font. The start-up sound needs GStreamer's plugins (the
# game plays silently without them), and Qt's own texts in French and German
# come from Qt's translations (the game's own are built into it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, libqt6svg6, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, qt6-translations-l10n")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The package is made from the build tree as it stands, tests and all.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
