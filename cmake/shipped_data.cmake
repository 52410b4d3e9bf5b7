# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped tree as the programs in the build folder see it. build/Data is a real folder:
# each entry of data/Data is linked into it, so edits in the source tree show at once, and
# the logo catalogue, copied from the clip-art package by the manifest data/logos.txt, is a
# generated folder beside them. Nothing the build makes lands in the source tree.
set(TISNAR_CLIPART_DIR /usr/share/openclipart/svg CACHE PATH "Root of the openclipart-svg files")
set(TISNAR_BUILD_DATA ${CMAKE_BINARY_DIR}/Data)

if(IS_SYMLINK ${TISNAR_BUILD_DATA})
  file(REMOVE ${TISNAR_BUILD_DATA})  # the link of older build folders
endif()
file(MAKE_DIRECTORY ${TISNAR_BUILD_DATA})
file(GLOB TISNAR_DATA_ENTRIES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data/Data
     ${CMAKE_SOURCE_DIR}/data/Data/*)
foreach(entry ${TISNAR_DATA_ENTRIES})
  if(NOT entry STREQUAL "Logo" AND NOT entry STREQUAL ".keep")
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data/Data/${entry} ${TISNAR_BUILD_DATA}/${entry} SYMBOLIC)
  endif()
endforeach()

set(TISNAR_LOGO_STAMP ${CMAKE_BINARY_DIR}/logos.stamp)
add_custom_command(
  OUTPUT ${TISNAR_LOGO_STAMP}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_SOURCE_DIR}/data/logos.txt
          -DCLIPART=${TISNAR_CLIPART_DIR} -DSOURCE_LOGOS=${CMAKE_SOURCE_DIR}/data/Data/Logo
          -DDESTINATION=${TISNAR_BUILD_DATA}/Logo -P ${CMAKE_SOURCE_DIR}/cmake/copy_logos.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${TISNAR_LOGO_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/logos.txt ${CMAKE_SOURCE_DIR}/cmake/copy_logos.cmake
  COMMENT "Copying the logo catalogue"
  VERBATIM)
add_custom_target(shipped_logos ALL DEPENDS ${TISNAR_LOGO_STAMP})
