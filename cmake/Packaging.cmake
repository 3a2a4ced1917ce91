# `cpack` makes two Debian packages from the install components: birds (the game) and birds-server.
# Library dependencies come from dpkg-shlibdeps; the font the game draws its texts with is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME birds)
set(CPACK_PACKAGE_VERSION ${BIRDS_VERSION})
set(CPACK_PACKAGE_VENDOR "Birds")
set(CPACK_PACKAGE_CONTACT "Birds maintainers <birds@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME birds)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-motoya-l-maruberi | fonts-noto-cjk")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_COMPONENT_GAME_DESCRIPTION "Birds, a casual bird-catching game\n Lay food and a trap on the stages of six areas and catch the wild birds that come.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME birds-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Birds game server\n Registers players, serves content, keeps records and rankings for the Birds game.")

include(CPack)
