# The Debian package that scripts/package builds with CPack: the files of
# `cmake --install`, under /usr, with the dependencies dpkg-shlibdeps reads from
# the executable's shared libraries.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME saxora)
set(CPACK_PACKAGE_VERSION "${SAXORA_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Saxora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for a research collection of stone samples")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SAXORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the diagrams' Qt libraries and the workbook reader and writer, stated as well as found, so that a
# package built without the shared-library scan still asks for them
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6charts6, libqt6svg6, libquazip1-qt6-1, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# CPack puts the summary first and indents these lines; the empty line separates paragraphs
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Saxora is a desktop client for a research collection of stone samples kept in
a PostgreSQL database: geological samples taken at localities and samples of
archaeological stone artefacts, the laboratory investigations made on them
(mineralogy, chemical analyses, isotopes, physical properties, colour and
fabric, conservation, photos) and the literature that cites them.

Research staff log in, browse and search the collection, edit a sample
section by section, maintain the reference lists, share a notice board and
export samples. The database server is named in connection.ini.")

include(CPack)
