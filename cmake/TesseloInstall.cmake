# cmake --install: the program folder (the program beside the image server
# it loads, the registration tool, the converter link and the companion
# files), a bin/tesselo link to the program, and what the desktop needs: the
# entry, the icon and the MIME types of the documents.
set(TESSELO_PROGRAM_FOLDER lib/tesselo)

install(TARGETS tesselo lumexa-register RUNTIME DESTINATION ${TESSELO_PROGRAM_FOLDER})
install(TARGETS lumexa LIBRARY DESTINATION ${TESSELO_PROGRAM_FOLDER})
# Companion files that the build writes into the program folder, when it does.
install(FILES "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Tesselo Default.Zbpal"
        DESTINATION ${TESSELO_PROGRAM_FOLDER} OPTIONAL)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/app/resources/help/ DESTINATION ${TESSELO_PROGRAM_FOLDER}/help
        FILES_MATCHING PATTERN "*.htm")

# Links made at install time, inside DESTDIR when one is given.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/bin\")
  file(CREATE_LINK \"../${TESSELO_PROGRAM_FOLDER}/tesselo\" \"\${root}/bin/tesselo\" SYMBOLIC)
  if(NOT \"${TESSELO_IMAGE_CONVERTER}\" STREQUAL \"\" AND NOT \"${TESSELO_IMAGE_CONVERTER}\" MATCHES \"NOTFOUND$\")
    file(CREATE_LINK \"${TESSELO_IMAGE_CONVERTER}\" \"\${root}/${TESSELO_PROGRAM_FOLDER}/convert.exe\" SYMBOLIC)
  endif()
")

set(tesselo_resources ${PROJECT_SOURCE_DIR}/app/resources)
install(FILES ${tesselo_resources}/tesselo.desktop DESTINATION share/applications)
install(FILES ${tesselo_resources}/tesselo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${tesselo_resources}/tesselo-mime.xml DESTINATION share/mime/packages RENAME tesselo.xml)
