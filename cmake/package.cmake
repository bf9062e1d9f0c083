# The Debian package, made by `cpack` from what cmake/install.cmake and the demo folder install
# (scripts/package makes a release tree for it). The shared libraries that the programs link are
# turned into dependencies by dpkg-shlibdeps, so they always name the versions this build used.
set(PAGEWALK_MAINTAINER "Pagewalk maintainers <maintainers@pagewalk.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagewalk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hypertext reader for linked plain text documents")
# The long description as dpkg shows it: lines within 80 columns, written out here because CPack
# keeps the lines as they are given.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Pagewalk shows a set of plain text documents joined by links on an 80 x 25"
  "screen in the terminal. Any span between < and > is a link: to another"
  "document, a screen, a line or a search text in it, a glossary entry, a"
  "directory, a PCX picture with hot spots, a command or a telephone number."
  "The reader keeps a history, bookmarks, clips and a track log, and reads"
  "document sets written for the PC (code page 437, CR LF line ends, upper-case"
  "names) unchanged."
  "This package holds the reader (viewer), a ten-question quiz and its launcher"
  "(examiner, examgo), the author tools that build a glossary index and check a"
  "document set, and a demo document set.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PAGEWALK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The reader opens libchafa only when it shows a picture, so dpkg-shlibdeps does not see it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PACKAGED_CHAFA REQUIRED chafa)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libchafa0 (>= ${PACKAGED_CHAFA_VERSION})")
# Pictures for a document set of one's own are made with netpbm or ImageMagick; printing goes to lpr.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "netpbm | imagemagick, cups-bsd | lpr")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
