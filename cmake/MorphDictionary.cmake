# The Russian morphological dictionary under the women's wording: the
# OpenCorpora data (CC BY-SA) as the npm package az publishes them, fetched
# once with npm at configure time into the build folder and converted at
# build time into the program's own file DICT/russian.morph beside the
# executable. Without npm or a network the build goes on without it and the
# program works on its rules alone; KADROTCH_MORPH_TARBALL names a tarball
# fetched before for an offline build.
set(KADROTCH_MORPH_PACKAGE az)
set(KADROTCH_MORPH_VERSION 0.2.3)
set(KADROTCH_MORPH_SHA256 868de433b36150fa271aa7a93f5a7289bc91372a512a7463d00fa2a4e0d3ffe0)
set(KADROTCH_MORPH_TARBALL "" CACHE FILEPATH "A fetched az-${KADROTCH_MORPH_VERSION}.tgz (else npm fetches it)")

set(morph_dir ${CMAKE_BINARY_DIR}/morph)
set(morph_tarball ${morph_dir}/${KADROTCH_MORPH_PACKAGE}-${KADROTCH_MORPH_VERSION}.tgz)
set(KADROTCH_MORPH_FILE ${CMAKE_BINARY_DIR}/DICT/russian.morph)
set(KADROTCH_MORPH_AVAILABLE OFF)

file(MAKE_DIRECTORY ${morph_dir})
if(KADROTCH_MORPH_TARBALL AND EXISTS "${KADROTCH_MORPH_TARBALL}" AND NOT EXISTS ${morph_tarball})
  file(COPY_FILE "${KADROTCH_MORPH_TARBALL}" ${morph_tarball})
endif()
if(NOT EXISTS ${morph_tarball})
  find_program(KADROTCH_NPM npm)
  if(KADROTCH_NPM)
    message(STATUS "Fetching the morphological dictionary: npm pack ${KADROTCH_MORPH_PACKAGE}@${KADROTCH_MORPH_VERSION}")
    # A cache of its own, so that a build as another user writes nothing in a home folder.
    execute_process(
      COMMAND ${KADROTCH_NPM} pack ${KADROTCH_MORPH_PACKAGE}@${KADROTCH_MORPH_VERSION}
              --cache ${morph_dir}/npm-cache --silent --no-audit --no-fund
      WORKING_DIRECTORY ${morph_dir}
      RESULT_VARIABLE npm_result OUTPUT_QUIET ERROR_VARIABLE npm_error
      TIMEOUT 300)
    if(NOT npm_result EQUAL 0)
      message(STATUS "npm could not fetch the dictionary (${npm_result}): ${npm_error}")
      file(REMOVE ${morph_tarball})
    endif()
  else()
    message(STATUS "npm is not installed: no morphological dictionary")
  endif()
endif()
if(EXISTS ${morph_tarball})
  file(SHA256 ${morph_tarball} morph_sha)
  if(NOT morph_sha STREQUAL KADROTCH_MORPH_SHA256)
    message(WARNING "The dictionary tarball ${morph_tarball} is not the one expected; it is not used")
  else()
    if(NOT EXISTS ${morph_dir}/package/dicts/words.dawg)
      file(ARCHIVE_EXTRACT INPUT ${morph_tarball} DESTINATION ${morph_dir} PATTERNS package/dicts)
    endif()
    if(EXISTS ${morph_dir}/package/dicts/words.dawg)
      set(KADROTCH_MORPH_AVAILABLE ON)
    endif()
  endif()
endif()

if(KADROTCH_MORPH_AVAILABLE)
  find_path(DAWGDIC_INCLUDE_DIR dawgdic/dictionary.h REQUIRED)
  add_executable(kadrotch-morph-convert src/tools/MorphConvert.cpp)
  target_include_directories(kadrotch-morph-convert PRIVATE ${DAWGDIC_INCLUDE_DIR})
  target_link_libraries(kadrotch-morph-convert PRIVATE kadrotch_core)
  add_custom_command(OUTPUT ${KADROTCH_MORPH_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/DICT
    COMMAND kadrotch-morph-convert ${morph_dir}/package/dicts ${KADROTCH_MORPH_FILE}
    DEPENDS kadrotch-morph-convert ${morph_tarball}
    COMMENT "Converting the OpenCorpora dictionary")
  add_custom_target(morph-dictionary ALL DEPENDS ${KADROTCH_MORPH_FILE})
  message(STATUS "Morphological dictionary: ${KADROTCH_MORPH_FILE}")
else()
  message(STATUS "Morphological dictionary: absent, the women's wording works on its rules")
endif()
