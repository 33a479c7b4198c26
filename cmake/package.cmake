# What a distribution package needs beside the binary: the software-centre listing, a manual page
# made from `busdrive --help`, and `cpack` settings for a .deb of the installed tree.
set(BUSDRIVE_HOMEPAGE "https://busdrive.example.org" CACHE STRING
  "The game's web address; the listing's screenshots are docs/screenshots/ under it")
set(BUSDRIVE_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence, as an SPDX expression")

set(METAINFO_FILE ${CMAKE_BINARY_DIR}/${BUSDRIVE_STORE_ID}.metainfo.xml)
configure_file(app/busdrive.metainfo.xml.in ${METAINFO_FILE} @ONLY)
install(FILES ${METAINFO_FILE} DESTINATION share/metainfo)

find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  # Games go in section 6; -n keeps the compressed page the same from build to build.
  set(MAN_PAGE ${CMAKE_BINARY_DIR}/busdrive.6.gz)
  add_custom_command(OUTPUT ${MAN_PAGE}
    COMMAND ${HELP2MAN} --no-info --section 6 --name "a 3D bus-driving game"
      --output ${CMAKE_BINARY_DIR}/busdrive.6 $<TARGET_FILE:busdrive>
    COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/busdrive.6
    DEPENDS busdrive VERBATIM)
  add_custom_target(busdrive_man ALL DEPENDS ${MAN_PAGE})
  install(FILES ${MAN_PAGE} DESTINATION share/man/man6)
else()
  message(WARNING "help2man or gzip not found: no manual page (bash scripts/install-deps.sh)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME busdrive)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bus-driving game against the clock")
set(CPACK_PACKAGE_DESCRIPTION "Pick one of ten levels and one of five buses, then park at passenger \
stops, flag down traffic at police stops, hand the bus to hotel valets and run challenge courses.")
set(CPACK_PACKAGE_CONTACT "${BUSDRIVE_PUBLISHER} <busdrive@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BUSDRIVE_HOMEPAGE})
# The libraries come from the binary's own links; the fonts and EGL are opened at run time, and the
# software renderer in the Mesa drivers serves a machine without a GPU driver of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
