# The Debian packages, one per install component, made by CPack:
#   cpack --config <build>/CPackConfig.cmake   (scripts/package.sh does it)
# Library dependencies come from dpkg-shlibdeps; only what it cannot see is
# named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvessa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ORVESSA_VENDOR_NAME}")
set(CPACK_PACKAGE_CONTACT "${ORVESSA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL orvessa orvessa-edition)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVESSA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVESSA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Files and folders as Debian expects them (0644 and 0755), whatever the
# builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_ORVESSA_PACKAGE_NAME orvessa)
set(CPACK_DEBIAN_ORVESSA_PACKAGE_SECTION education)
# Loaded at run time, so invisible to dpkg-shlibdeps: Qt's own translations
# of its dialogs, and a font with the Chinese characters of every text.
set(CPACK_DEBIAN_ORVESSA_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-wqy-zenhei | fonts-noto-cjk")
if(ORVESSA_TITLE_BAR_QT)
  # The title bar plugin (decoration/) is built against Qt's private
  # interface, which holds for one release: Debian's Qt libraries of a
  # release, its Wayland client's among them, provide and depend on
  # qt6-base-abi of it. The program takes the plugin only on that release in
  # any case.
  string(APPEND CPACK_DEBIAN_ORVESSA_PACKAGE_DEPENDS ", qt6-base-abi (= ${ORVESSA_TITLE_BAR_QT})")
endif()
# Qt's Wayland platform: without it a Wayland session runs the window through
# XWayland, drawn at 100 % and stretched on a scaled screen. X11 needs none.
set(CPACK_DEBIAN_ORVESSA_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_COMPONENT_ORVESSA_DESCRIPTION
"reference browser for the acupuncture points of Chinese medicine
Orvessa lists the 375 acupuncture points of traditional Chinese medicine
and shows each point's name, meridian, location, indications, method and
anatomy with a picture of where it lies. Points are found by name, pinyin
or indication, exactly or loosely. The window's texts are in Simplified
Chinese.

The reference is for study and look-up; it is not medical advice.")

set(CPACK_DEBIAN_ORVESSA-EDITION_PACKAGE_NAME orvessa-edition)
set(CPACK_DEBIAN_ORVESSA-EDITION_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_ORVESSA-EDITION_DESCRIPTION
"tool that makes the editions Orvessa carries
orvessa-edition writes a reference kept as text (one entry a line, five
TAB-separated fields) to a Jet 4 (Access 2000) database with each entry's
content enciphered, as the Orvessa program reads it. It checks a source
against the edition's rules before it is built, listing every fault with its
file, line and field, and can also write synthetic editions of any size for
tests and measurements.")

include(CPack)
