# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where: the programs in bin, the shipped tree (Data, Help,
# Lang, Localization) in share/tisnar, the desktop entry, icon, AppStream metainfo and card
# file type where desktops look for them, the man pages, the bash completion, and the
# licence and changelog in share/doc/tisnar. The programs find the shipped tree relative to their own folder,
# so an installed prefix can be moved.
include(GNUInstallDirs)

install(TARGETS tisnar tisnar-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TISNAR_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tisnar)
foreach(folder Data Help Lang Localization)
  if(EXISTS ${CMAKE_SOURCE_DIR}/data/${folder})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/${folder} DESTINATION ${TISNAR_INSTALL_DATADIR}
            PATTERN ".keep" EXCLUDE)
  endif()
endforeach()
# The logo catalogue is assembled by the build from the clip-art package.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Data/Logo DESTINATION ${TISNAR_INSTALL_DATADIR}/Data)

# The shipped tree as seen from the programs' folder; both are relative to the prefix.
file(RELATIVE_PATH TISNAR_DATA_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${TISNAR_INSTALL_DATADIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/paths.cpp TARGET_DIRECTORY tisnar_platform
             APPEND PROPERTY COMPILE_DEFINITIONS TISNAR_DATA_FROM_BIN="${TISNAR_DATA_FROM_BIN}")

install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/ru.tisnar.Tisnar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TISNAR_GENERATED_DOCS}/ru.tisnar.Tisnar.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tisnar.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/tisnar-card.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tisnar.xml)

foreach(page ${TISNAR_MAN_PAGES})
  if(page MATCHES "\\.gz$")
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/completion/tisnar-batch
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${CMAKE_SOURCE_DIR}/data/COPYING-data.md
              ${TISNAR_GENERATED_DOCS}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tisnar)

# A package build (DESTDIR set) leaves the caches to the package manager's triggers.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(TISNAR_UPDATE_MIME update-mime-database)
    find_program(TISNAR_UPDATE_DESKTOP update-desktop-database)
    if(TISNAR_UPDATE_MIME)
      execute_process(COMMAND ${TISNAR_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/share/mime"
                      RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(TISNAR_UPDATE_DESKTOP)
      execute_process(COMMAND ${TISNAR_UPDATE_DESKTOP} "${CMAKE_INSTALL_PREFIX}/share/applications"
                      RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])
