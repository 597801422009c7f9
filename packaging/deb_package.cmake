# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: the installed tree under /usr (CPack's prefix for a .deb). Its Depends
# are what the program links, as dpkg-shlibdeps finds them (libqt6widgets6, libqt6gui6,
# libqt6core6 or on Debian 13 libqt6core6t64, libc6, libstdc++6 ...), plus what it loads at run time and no linker can see:
# Qt's platform plugins, without which the window cannot open, and the Japanese font, without
# which every caption is empty boxes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zurario)
set(CPACK_PACKAGE_VENDOR "The Zurario team")
set(CPACK_PACKAGE_CONTACT "The Zurario team <team@zurario.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "give a group of files numbered names")
# Debian shows the long description as it stands, so it is wrapped here.
set(CPACK_PACKAGE_DESCRIPTION
    "Zurario gives the files picked in one folder new names that carry a
running number, such as pic001.jpg, pic002.jpg and pic003.jpg, made of a
chosen text before and after the number, a start value and an extension.
The old files are kept unless the user asks for them to be removed.
Its user interface is in Japanese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZURARIO_HOMEPAGE}")
# Stripped as Debian's own packages are (dh_strip): CPack's plain strip would leave the
# compiler's .comment and .note sections in.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/strip_package.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Any Japanese gothic face will do: the program falls back to the others it knows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-japanese-gothic")
# A Wayland session runs the window natively with this plugin and through XWayland without it;
# Qt's own texts (its dialogs' buttons) are Japanese with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The `package_source` target: the sources without the build folders and the history.
set(CPACK_SOURCE_GENERATOR TXZ)
# CPack writes these into its own config file, so each backslash of the pattern is doubled.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
