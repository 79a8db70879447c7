# The Debian package, made by CPack from the install rules: `cpack -G DEB` in the
# build folder writes norvane-tonquil_<version>_<arch>.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvane-tonquil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norvane)
set(CPACK_PACKAGE_CONTACT "Norvane <tonquil@norvane.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://download.norvane.example/tonquil/)
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "reader of the Norvane DJ course book
Norvane Tonquil shows the Norvane DJ course book, in English or Spanish, as a
flip book of two facing pages turned with an animated page turn and a
page-turn sound, or as a scrolling document with zoom and search. Each user's
language and sound settings are kept in that user's own folder.")
# The libraries come from the binaries through dpkg-shlibdeps. What the program
# loads as a plug-in is invisible there: Qt's SQLite driver for the book database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The interface names DejaVu Sans after fonts that only Windows has; without it another font stands in.
# Qt's own texts (the message boxes' buttons) speak Spanish with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
