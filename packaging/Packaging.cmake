# Install rules and the Debian package. Laid out as desktops and Debian expect under the prefix:
#   bin/tolvane                                   the program
#   share/tolvane/                                art, materials and the synthesised sounds
#   share/applications/<id>.desktop               the menu entry
#   share/icons/hicolor/{NxN,scalable}/apps/<id>  icons rendered from the character art, and the art itself
#   share/metainfo/<id>.metainfo.xml              AppStream metadata for software centres
#   share/man/man6/tolvane.6.gz                   the manual page, made from --help
#   share/doc/tolvane/{copyright,changelog.gz}    the licence and the release notes
# A package is made with `cmake --build <dir> --target package` (or cpack -G DEB in the build tree); it
# installs under /usr, so configure it with -DCMAKE_INSTALL_PREFIX=/usr for the program's built-in data
# folder to say the same (it also finds its data beside itself).

set(TOLVANE_APP_ID "org.tolvane.Tolvane" CACHE STRING "Desktop entry and AppStream id, also the icon's name")
set(TOLVANE_HOMEPAGE "https://tolvane.example.org" CACHE STRING "Home page named by the package and metadata")
set(TOLVANE_SCREENSHOTS_URL "${TOLVANE_HOMEPAGE}/docs" CACHE STRING
  "Where the pictures of docs/ are published (the software centre's screenshots)")
set(TOLVANE_MAINTAINER "The Tolvane developers <tolvane@example.org>" CACHE STRING "Maintainer of the package")
set(TOLVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# What making the manual page and the package takes, said before the build goes anywhere.
find_program(TOLVANE_HELP2MAN help2man)
find_program(TOLVANE_GZIP gzip)
find_program(TOLVANE_FILE file)
find_program(TOLVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TOLVANE_DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(NOT TOLVANE_HELP2MAN OR NOT TOLVANE_GZIP OR NOT TOLVANE_FILE OR NOT TOLVANE_DPKG_SHLIBDEPS
   OR NOT TOLVANE_DPKG_PARSECHANGELOG)
  message(FATAL_ERROR "The manual page and the package need help2man, file and dpkg-dev: run "
    "`sudo apt-get install help2man file dpkg-dev` first (./package.sh does), or configure with -DTOLVANE_INSTALL=OFF")
endif()

set(tolvane_packaging_src ${CMAKE_SOURCE_DIR}/packaging)
set(tolvane_packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(tolvane_data ${CMAKE_INSTALL_DATADIR}/tolvane)

install(TARGETS tolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TOLVANE_ASSETS_DIR}/ DESTINATION ${tolvane_data} PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${TOLVANE_GENERATED_ASSETS_DIR}/ DESTINATION ${tolvane_data} PATTERN ".stamp" EXCLUDE)

configure_file(${tolvane_packaging_src}/tolvane.desktop.in ${tolvane_packaging_out}/${TOLVANE_APP_ID}.desktop @ONLY)
configure_file(${tolvane_packaging_src}/tolvane.metainfo.xml.in
  ${tolvane_packaging_out}/${TOLVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${tolvane_packaging_out}/${TOLVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tolvane_packaging_out}/${TOLVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: made at build time by our own small tool (tolvane_icons, beside the synthesiser).
set(tolvane_icon_pngs ${tolvane_packaging_out}/icons/scalable/apps/${TOLVANE_APP_ID}.svg)
foreach(size IN LISTS TOLVANE_ICON_SIZES)
  list(APPEND tolvane_icon_pngs ${tolvane_packaging_out}/icons/${size}x${size}/apps/${TOLVANE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${tolvane_icon_pngs}
  COMMAND tolvane_icons ${TOLVANE_ICON_ART} ${tolvane_packaging_out}/icons ${TOLVANE_APP_ID} ${TOLVANE_ICON_SIZES}
  DEPENDS tolvane_icons ${TOLVANE_ICON_ART} COMMENT "Rendering the icons")
add_custom_target(tolvane_icon_files ALL DEPENDS ${tolvane_icon_pngs})
install(DIRECTORY ${tolvane_packaging_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page follows --help: help2man runs the program built here. It is dated from the release
# (the newest changelog entry), not from the day it is built.
execute_process(COMMAND ${TOLVANE_DPKG_PARSECHANGELOG} -l ${tolvane_packaging_src}/changelog -S Timestamp
  OUTPUT_VARIABLE tolvane_release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${tolvane_packaging_src}/tolvane.h2m.in ${tolvane_packaging_out}/tolvane.h2m @ONLY)
set(tolvane_man ${tolvane_packaging_out}/tolvane.6)
add_custom_command(OUTPUT ${tolvane_man}.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${tolvane_release_epoch}
    ${TOLVANE_HELP2MAN} --no-info --section 6 --name "a one-touch slingshot arcade game"
    --include ${tolvane_packaging_out}/tolvane.h2m --output ${tolvane_man} $<TARGET_FILE:tolvane>
  COMMAND sed -E -i -f ${tolvane_packaging_src}/manpage.sed ${tolvane_man}
  COMMAND ${TOLVANE_GZIP} -9nf ${tolvane_man}
  DEPENDS tolvane ${tolvane_packaging_out}/tolvane.h2m ${tolvane_packaging_src}/manpage.sed
    ${tolvane_packaging_src}/changelog COMMENT "Writing the manual page")
add_custom_target(tolvane_manual ALL DEPENDS ${tolvane_man}.gz)
install(FILES ${tolvane_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licence in Debian's machine-readable copyright format; the text itself is LICENSE's.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE tolvane_licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" tolvane_licence "${tolvane_licence}")
string(REGEX REPLACE "\n+$" "" tolvane_licence "${tolvane_licence}")
string(REPLACE "\n\n" "\n.\n" tolvane_licence "${tolvane_licence}")
string(REPLACE "\n" "\n " tolvane_licence " ${tolvane_licence}")
configure_file(${tolvane_packaging_src}/copyright.in ${tolvane_packaging_out}/copyright @ONLY)
install(FILES ${tolvane_packaging_out}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane)

# The release notes in Debian's changelog format; their newest entry must name this version.
file(STRINGS ${tolvane_packaging_src}/changelog tolvane_newest LIMIT_COUNT 1)
if(NOT tolvane_newest MATCHES "^tolvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${tolvane_newest}'; add an entry for ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT ${tolvane_packaging_out}/changelog.gz
  COMMAND ${TOLVANE_GZIP} -9n -c ${tolvane_packaging_src}/changelog > ${tolvane_packaging_out}/changelog.gz
  DEPENDS ${tolvane_packaging_src}/changelog)
add_custom_target(tolvane_changelog ALL DEPENDS ${tolvane_packaging_out}/changelog.gz)
install(FILES ${tolvane_packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane)
# Lintian's overrides belong to the Debian package alone, not to an install under another prefix: only
# CPack's install for the package sets TOLVANE_DEBIAN_PACKAGE.
install(CODE "if(TOLVANE_DEBIAN_PACKAGE)
  file(INSTALL ${tolvane_packaging_src}/lintian-overrides
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/lintian/overrides\" RENAME tolvane)
endif()")
set(CPACK_CUSTOM_INSTALL_VARIABLES TOLVANE_DEBIAN_PACKAGE=ON)

# The Debian package. Its libraries come from dpkg-shlibdeps; the font is found through fontconfig at
# run time, so its package is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VENDOR "The Tolvane developers")
set(CPACK_PACKAGE_CONTACT "${TOLVANE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TOLVANE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch slingshot arcade game")
set(CPACK_PACKAGE_DESCRIPTION "A little round friend lies in the rubber of a slingshot over the sea: press,
drag back and release to jump straight up or slide forward into the next
slingshot. Land further along to score, chain landings for multipliers and
spend coins on upgrades. The adverts in the game are simulated: nothing
leaves the computer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
