# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) writes
# tisnar_VERSION_ARCH.deb from what `cmake --install` installs, under /usr, with the programs
# stripped. The libraries it needs come from dpkg-shlibdeps over the programs; the fonts the
# shipped cards name are dependencies of their own. The logo catalogue is carried in the
# package (copied from openclipart-svg by the build), so the clip-art package is not needed to
# run. The CMYK export prefers the press profile of scribus-data and falls back to that of
# libgs-common (which Qt's and the image libraries' dependencies usually bring anyway).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tisnar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tisnar developers")
set(CPACK_PACKAGE_CONTACT "The Tisnar developers <tisnar@tisnar.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "business card and badge designer")
set(CPACK_PACKAGE_DESCRIPTION
    "Tisnar designs business cards, contact cards, company cards and badges on a
layered canvas: backgrounds, pictures, logos, shapes, texts and QR codes.
Cards print many to a sheet with cutting marks, or export for the print shop
as JPEG, PNG, TIFF (RGB or CMYK) or PDF at 300, 600 or 1200 dpi. A contact
database fills the cards of every employee of a company.
.
The command-line tool tisnar-batch exports, lays out, checks and converts
card files without a window. The user interface is in Russian.")
# Installed under /usr with DESTDIR set, so that the install step leaves the desktop caches to
# dpkg's triggers.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TISNAR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-open-sans, fonts-paratype, fonts-roboto, fonts-liberation2, fonts-dejavu-core, fonts-urw-base35, fonts-ebgaramond, fonts-yanone-kaffeesatz, fonts-comfortaa, fonts-play, fonts-oldstandard, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "scribus-data | libgs-common, qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# cpack installs what is built and builds nothing more: the package needs the programs and
# their files (scripts/package.sh builds those), not the tests and benchmarks of `all`.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
