# Installed like other desktop programs: the editor itself on the PATH, its
# bitmaps in share/tarvelin, where it finds them from whatever folder it is
# started in, and what a Debian package carries besides. Nothing goes into
# the user's home.

set(TARVELIN_MAINTAINER "The Tarvelin project <tarvelin@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(TARVELIN_SCREENSHOT_URL "https://example.org/tarvelin/screenshot.png"
    CACHE STRING "Where software centres fetch docs/screenshot.png from")
# A sanitizer build keeps its symbols for the sanitizers' reports.
if(TARVELIN_SANITIZE OR TARVELIN_FUZZ)
    option(TARVELIN_INSTALL_STRIP "Strip the program when installing it" OFF)
else()
    option(TARVELIN_INSTALL_STRIP "Strip the program when installing it" ON)
endif()
set(TARVELIN_RELEASE_DATE 2026-12-12)

install(TARGETS tarvelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped of its symbols and of the sections only the toolchain reads, as
# Debian's own packages are, whether installed by `cmake --install` or packed
# by cpack. Install steps run in order: the program is in place by now.
if(TARVELIN_INSTALL_STRIP)
    install(CODE "
        set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarvelin\")
        message(STATUS \"Stripping: \${program}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                --remove-section=.note \"\${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)")
endif()

install(FILES ${TARVELIN_BITMAPS} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvelin)
install(FILES assets/tarvelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The layout file's type. The desktop's mime database is rebuilt from this
# folder, on Debian by shared-mime-info's trigger when the package is
# installed or removed.
install(FILES packaging/mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME tarvelin.xml)
foreach(size ${TARVELIN_ICON_SIZES})
    install(FILES assets/icons/tarvelin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tarvelin.png)
endforeach()

# Documents that name the maintainer and the release take them from above;
# the manual page and the changelog are compressed as Debian's are, without
# a name or time stamp in the gzip header, so that builds are reproducible.
set(packaging ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/copyright ${packaging}/copyright @ONLY)
configure_file(packaging/metainfo.xml ${packaging}/org.example.tarvelin.metainfo.xml @ONLY)
configure_file(packaging/changelog ${packaging}/changelog @ONLY)
configure_file(packaging/tarvelin.1 ${packaging}/tarvelin.1 COPYONLY)
foreach(document changelog tarvelin.1)
    add_custom_command(OUTPUT ${packaging}/${document}.gz
        COMMAND gzip -9n --force --keep ${packaging}/${document}
        DEPENDS ${packaging}/${document}
        VERBATIM)
    list(APPEND compressed ${packaging}/${document}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})

install(FILES ${packaging}/tarvelin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${packaging}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual "Help" shows, for reading outside the editor too.
install(FILES ${TARVELIN_MANUAL} DESTINATION ${CMAKE_INSTALL_DOCDIR}/html)
install(FILES ${packaging}/org.example.tarvelin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VENDOR "The Tarvelin project")
set(CPACK_PACKAGE_CONTACT "${TARVELIN_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual editor for web page layouts")
# The first paragraph of the extended description; CPack indents the lines
# and writes " ." for the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Tarvelin lays out a web page visually. Boxes are placed on a canvas,
dragged and resized with the mouse, and given a name, a fill colour, a
background picture, a content text and extra CSS.

One command writes a style sheet, with every box's position and size as
whole percentages of the canvas, and an XHTML preview page, then opens the
preview in the desktop's browser. The user interface is in Hungarian.]=])
# dpkg-shlibdeps finds the Qt and libjpeg libraries the program links. The
# X11 platform plugin is in libqt6gui6; the Tahoma the windows are laid out
# in and Qt's Hungarian texts are read at start-up, and the preview opens
# through xdg-open. A layout file is known by its type from the mime
# database, which shared-mime-info builds; outside a desktop environment
# xdg-utils asks `mimetype` of libfile-mimeinfo-perl for a file's type, and
# without it falls back to `file`, which knows no layout file: xdg-utils
# only recommends it, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wine, qt6-translations-l10n, xdg-utils, shared-mime-info, libfile-mimeinfo-perl")
# qt6-wayland gives a native window on Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
