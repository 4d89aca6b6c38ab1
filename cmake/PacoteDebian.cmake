# The Debian package: `cpack -G DEB` in a build folder (scripts/package-deb) makes
# controle-impressao-kelmora-pdv_<release>_<arch>.deb with, under /usr, the program, its menu
# entry and icon, the system service's unit as a template (instalar-servico writes the one that
# runs) and the README. The libraries it needs are found by dpkg-shlibdeps; the Qt platform
# plugins are named as well, since no library links them.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The package holds the program and the files below, nothing else the build makes: cpack (and
# the install target) need those built, not the tests and tools (scripts/package-deb builds
# the program and the icon).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The icon: the notification area's picture, as PNG.
set(KELMORA_ICONE_PNG ${PROJECT_BINARY_DIR}/pacote/ControleImpressaoKelmoraPDV.png)
add_custom_command(
  OUTPUT ${KELMORA_ICONE_PNG}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/xpm_para_png.py
          ${PROJECT_SOURCE_DIR}/src/gui/icones/bandeja.xpm ${KELMORA_ICONE_PNG}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/xpm_para_png.py ${PROJECT_SOURCE_DIR}/src/gui/icones/bandeja.xpm
  COMMENT "the program's icon as PNG")
add_custom_target(icone_do_pacote ALL DEPENDS ${KELMORA_ICONE_PNG})

configure_file(${PROJECT_SOURCE_DIR}/packaging/controle-impressao-kelmora-pdv.service.in
               ${PROJECT_BINARY_DIR}/pacote/controle-impressao-kelmora-pdv.service @ONLY)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/ControleImpressaoKelmoraPDV.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELMORA_ICONE_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${PROJECT_BINARY_DIR}/pacote/controle-impressao-kelmora-pdv.service
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ControleImpressaoKelmoraPDV/systemd)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME controle-impressao-kelmora-pdv)
set(CPACK_PACKAGE_VERSION ${KELMORA_RELEASE})
set(CPACK_PACKAGE_VENDOR Norvadelix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Controlador de impressão do KelmoraPDV: comandas e pedidos nas impressoras térmicas")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Who answers for the package: set it for a release (-DKELMORA_PACOTE_MANTENEDOR="Nome <e-mail>");
# the default names no real address.
set(KELMORA_PACOTE_MANTENEDOR "ControleImpressaoKelmoraPDV <mantenedor@example.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELMORA_PACOTE_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGE_DESCRIPTION
    "Busca as comandas e os pedidos do KelmoraPDV e imprime os tickets da cozinha e os\ncomprovantes de entrega nas impressoras térmicas (rede, serial, CUPS). Com janela (Qt 6)\nou sem janela (--headless), também como serviço do systemd.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, qt6-translations-l10n")
include(CPack)
