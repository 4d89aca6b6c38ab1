# The Windows installer: `cpack -G NSIS` in a build folder of the windows-mingw preset
# (scripts/build-windows, with Debian's nsis package) makes
# ControleImpressaoKelmoraPDV-<release>-Setup.exe. It installs, for all users, into
# "Program Files\KelmoraPDV\ControleImpressaoKelmoraPDV": the program, the README, a Start-menu
# entry and the uninstaller, which it registers under Apps (the uninstall entry of the registry).
# The uninstaller removes all of that again, and what the program writes beside itself (the
# logon task's KelmoraPDV.xml and AgendaTarefa.bat) with the task; the data folder
# (database, logs) is the shop's and stays.
#
# Silent: "Setup.exe /S", another folder with "/D=C:\Pasta" (last, unquoted, even with blanks);
# "Uninstall.exe /S" in the installed folder.

# The installer holds the program and the README, nothing else the build makes: cpack needs
# those built, not the tests (scripts/build-windows builds everything first anyway).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The values below reach NSIS as written here (no second round of CMake escaping).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME ControleImpressaoKelmoraPDV)
set(CPACK_PACKAGE_VERSION ${KELMORA_RELEASE})
set(CPACK_PACKAGE_VENDOR Norvadelix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Controlador de impressão do KelmoraPDV: comandas e pedidos nas impressoras térmicas")
set(CPACK_PACKAGE_FILE_NAME "ControleImpressaoKelmoraPDV-${KELMORA_RELEASE}-Setup")
set(CPACK_PACKAGE_INSTALL_DIRECTORY [=[KelmoraPDV\ControleImpressaoKelmoraPDV]=])
# The key of the uninstall entry (HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\...)
# and of the Start-menu folder's setting; one per program, whatever its release.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ControleImpressaoKelmoraPDV)
set(CPACK_NSIS_INSTALL_ROOT [=[$PROGRAMFILES64]=])
set(CPACK_NSIS_PACKAGE_NAME "ControleImpressaoKelmoraPDV ${KELMORA_RELEASE}")
set(CPACK_NSIS_DISPLAY_NAME "ControleImpressaoKelmoraPDV ${KELMORA_RELEASE}")
set(CPACK_NSIS_INSTALLED_ICON_NAME ControleImpressaoKelmoraPDV.exe)
set(CPACK_NSIS_MODIFY_PATH OFF)
# A newer release installed over an older one first runs the older one's uninstaller.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_STRIP_FILES ON)

# The Start-menu entry, in the folder "KelmoraPDV" (the installer's page lets one rename it):
# the program without a subcommand is the operator's window, which the mingw build lacks (it
# prints its usage and ends, status 2). The entry therefore runs the controller without a window
# (--headless) in a console that stays open (cmd /k): while it runs the console shows its log,
# and when it ends at once, as it does in a data folder not yet configured, its message (with the
# "configurar" command to type) stays readable and the technician can type that in the same
# console, in the program's folder.
# A 64-bit installer (the program is one; Debian's nsis has the amd64 stubs and plugins), so it
# also runs under a Wine without its 32-bit half.
set(CPACK_NSIS_DEFINES [=[
  Target amd64-unicode
  !define MUI_STARTMENUPAGE_DEFAULTFOLDER "KelmoraPDV"
]=])
# The same entry in the Startup folder starts the controller by itself at every logon, in a
# minimised console (a second start, from the menu, is refused: one controller per data root).
set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\ControleImpressaoKelmoraPDV.lnk" "$SYSDIR\cmd.exe" '/k ""$INSTDIR\ControleImpressaoKelmoraPDV.exe" --headless"' "$INSTDIR\ControleImpressaoKelmoraPDV.exe" 0
  CreateShortCut "$SMSTARTUP\ControleImpressaoKelmoraPDV.lnk" "$SYSDIR\cmd.exe" '/k ""$INSTDIR\ControleImpressaoKelmoraPDV.exe" --headless"' "$INSTDIR\ControleImpressaoKelmoraPDV.exe" 0 SW_SHOWMINIMIZED
]=])
# The template removes the installation folder when empty, not its parent, "KelmoraPDV" (nor
# does it here when anything else is in it; RMDir without /r).
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\$MUI_TEMP\ControleImpressaoKelmoraPDV.lnk"
  Delete "$SMSTARTUP\ControleImpressaoKelmoraPDV.lnk"
  RMDir "$PROGRAMFILES64\KelmoraPDV"
]=])
# What the program itself leaves in its folder, and the logon task it registered.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  nsExec::Exec '"$SYSDIR\schtasks.exe" /delete /f /tn "KelmoraPDV"'
  Pop $0
  Delete "$INSTDIR\KelmoraPDV.xml"
  Delete "$INSTDIR\AgendaTarefa.bat"
]=])
include(CPack)
