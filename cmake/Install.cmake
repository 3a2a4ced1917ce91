# `cmake --install`: the programs in bin/, the game's resources in share/birds/, the server's content in
# share/birds-server/content/, the desktop entry and icon where desktops look, and the server's example
# settings, service units and cluster scripts. Two components, one per Debian package: game and server.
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
  # The unit names the installed program, so it is written at install time, when the prefix is known
  # (cpack installs under its own).
  install(CODE "
    set(BIRDS_SERVER_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/birds-server\")
    set(BIRDS_SERVER_DOC_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/birds-server\")
    set(BIRDS_SERVER_CONTENT_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/birds-server/content\")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/birds-server.service.in
                   ${CMAKE_BINARY_DIR}/packaging/birds-server.service @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/deploy/birds-server@.service.in
                   ${CMAKE_BINARY_DIR}/packaging/birds-server@.service @ONLY)" COMPONENT server)
  install(TARGETS birds-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(DIRECTORY ${BIRDS_CONTENT_DIR}/server/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/birds-server/content COMPONENT server)
  install(FILES ${CMAKE_SOURCE_DIR}/server/birds-server.conf.example
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/birds-server COMPONENT server)
  # Under the prefix, as systemd looks for units in /usr/lib/systemd/system.
  install(FILES ${CMAKE_BINARY_DIR}/packaging/birds-server.service
                ${CMAKE_BINARY_DIR}/packaging/birds-server@.service DESTINATION lib/systemd/system
          COMPONENT server)
  # Several processes behind nginx: its configuration and the one-machine cluster.
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/deploy/nginx-config ${CMAKE_SOURCE_DIR}/deploy/local-cluster
          DESTINATION ${CMAKE_INSTALL_DATADIR}/birds-server/deploy COMPONENT server)
endif()
