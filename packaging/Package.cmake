# What a desktop needs besides the programs (icons, desktop entry, AppStream
# metainfo, manual pages), and the Debian package built from the install:
# `cpack -G DEB` in the build folder (tools/check-package.sh checks it).

foreach(size 16 22 24 32 48 64 128 256)
  install(FILES src/resources/icons/${size}x${size}/pictrim.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES src/resources/icons/scalable/pictrim.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES src/resources/example.pictrim.Pictrim.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/example.pictrim.Pictrim.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages carry the project version. They and the changelog are
# installed compressed, as Debian wants.
string(TIMESTAMP PICTRIM_MANUAL_DATE "%Y-%m-%d" UTC)
configure_file(packaging/pictrim.1.in packaging/pictrim.1 @ONLY)
configure_file(packaging/pictrim-cut.1.in packaging/pictrim-cut.1 @ONLY)
configure_file(packaging/changelog packaging/changelog COPYONLY)
set(PICTRIM_COMPRESSED "")
foreach(file pictrim.1 pictrim-cut.1 changelog)
  add_custom_command(OUTPUT packaging/${file}.gz
    COMMAND gzip -9nc ${file} > ${file}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/${file}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
  list(APPEND PICTRIM_COMPRESSED ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${PICTRIM_COMPRESSED})
set(PICTRIM_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/pictrim)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pictrim.1.gz ${CMAKE_BINARY_DIR}/packaging/pictrim-cut.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright DESTINATION ${PICTRIM_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictrim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The modes Debian wants, whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut desktop wallpapers of exact screen sizes out of pictures")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pictrim developers <pictrim@pictrim.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis comes from the summary above; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pictrim opens BMP, JPEG, PNG, WebP, TIFF, GIF and HEIC pictures in
document windows, lays a selection frame of an exact screen size on a
picture, moves it with the left mouse button and resizes it at a fixed aspect
with the right. Copy puts exactly
the framed pixels on the clipboard; saved files become the desktop
wallpaper, centred or tiled. The interface is Japanese, or English
for users whose language is English.

pictrim-cut cuts wallpapers in batches from the command line.")
# Libraries come from the binaries; what the program starts or reads at run
# time does not show there: Qt's X11 and Wayland platform plugins, Qt's own
# Japanese texts, the Japanese fonts, xdg-open for the help texts, the
# desktop's schemas.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(PICTRIM_RUNTIME_PACKAGES
  qt6-qpa-plugins qt6-wayland qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho
  xdg-utils gsettings-desktop-schemas)
list(JOIN PICTRIM_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# What sets the root window's background under a bare X11 window manager.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hsetroot | feh")
include(CPack)
