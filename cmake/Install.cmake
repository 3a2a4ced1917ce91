# `cmake --install`: the programs in bin/, the game's resources in share/birds/, the server's content in
# share/birds-server/content/, the desktop entry and icon where desktops look, and the server's example
# settings and service unit. Two components, one per Debian package: game and server.
include(GNUInstallDirs)

if(TARGET birds)
  install(TARGETS birds RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${BIRDS_CONTENT_DIR}/client/ DESTINATION ${CMAKE_INSTALL_DATADIR}/birds COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/birds.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${BIRDS_CONTENT_DIR}/client/birds-icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME birds.png COMPONENT game)
endif()

if(TARGET birds-server)
  set(BIRDS_SERVER_DOC_DIR ${CMAKE_INSTALL_FULL_DATADIR}/doc/birds-server)
  set(BIRDS_SERVER_BIN ${CMAKE_INSTALL_FULL_BINDIR}/birds-server)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/birds-server.service.in
                 ${CMAKE_BINARY_DIR}/packaging/birds-server.service @ONLY)
  install(TARGETS birds-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(DIRECTORY ${BIRDS_CONTENT_DIR}/server/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/birds-server/content COMPONENT server)
  install(FILES ${CMAKE_SOURCE_DIR}/server/birds-server.conf.example
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/birds-server COMPONENT server)
  # The unit's place is fixed by systemd, whatever the prefix.
  install(FILES ${CMAKE_BINARY_DIR}/packaging/birds-server.service DESTINATION lib/systemd/system
          COMPONENT server)
endif()
