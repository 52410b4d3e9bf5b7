# SPDX-License-Identifier: GPL-3.0-or-later
# What the build writes from the programs and from PROJECT_VERSION, so that none of it drifts:
# the man pages (help2man over each program's --help and --version, plus data/man/*.h2m), the
# AppStream metainfo (its release is this version) and the package's changelog.
set(TISNAR_HOMEPAGE "https://tisnar.ru" CACHE STRING "The project's web address (AppStream)")
set(TISNAR_GENERATED_DOCS ${CMAKE_BINARY_DIR}/docs)
file(MAKE_DIRECTORY ${TISNAR_GENERATED_DOCS})

# Dates in generated files are the release's, not the build's (reproducible output).
execute_process(COMMAND date -u -d ${TISNAR_RELEASE_DATE} +%s
                OUTPUT_VARIABLE TISNAR_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND date -u -R -d ${TISNAR_RELEASE_DATE}
                OUTPUT_VARIABLE TISNAR_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)

configure_file(${CMAKE_SOURCE_DIR}/data/desktop/ru.tisnar.Tisnar.metainfo.xml.in
               ${TISNAR_GENERATED_DOCS}/ru.tisnar.Tisnar.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${TISNAR_GENERATED_DOCS}/changelog @ONLY)

find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
set(TISNAR_MAN_PAGES)
if(HELP2MAN)
  foreach(program tisnar tisnar-batch)
    set(page ${TISNAR_GENERATED_DOCS}/${program}.1)
    add_custom_command(
      OUTPUT ${page} ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              SOURCE_DATE_EPOCH=${TISNAR_RELEASE_EPOCH} TISNAR_MAN_PROGRAM=$<TARGET_FILE:${program}>
              ${HELP2MAN} --no-info --section=1 --locale=C.UTF-8
              --include=${CMAKE_SOURCE_DIR}/data/man/${program}.h2m
              --output=${page} ${CMAKE_SOURCE_DIR}/cmake/help_for_man.sh
      COMMAND ${GZIP} -9 -n -f -k ${page}
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/data/man/${program}.h2m
              ${CMAKE_SOURCE_DIR}/cmake/help_for_man.sh
      COMMENT "Writing the man page ${program}(1)"
      VERBATIM)
    list(APPEND TISNAR_MAN_PAGES ${page} ${page}.gz)
  endforeach()
else()
  message(WARNING "help2man is missing: no man pages (install it with scripts/setup.sh)")
endif()

add_custom_command(
  OUTPUT ${TISNAR_GENERATED_DOCS}/changelog.gz
  COMMAND ${GZIP} -9 -n -f -k ${TISNAR_GENERATED_DOCS}/changelog
  DEPENDS ${TISNAR_GENERATED_DOCS}/changelog
  VERBATIM)
add_custom_target(generated_docs ALL DEPENDS ${TISNAR_MAN_PAGES} ${TISNAR_GENERATED_DOCS}/changelog.gz)
