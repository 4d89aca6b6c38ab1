#!/usr/bin/env bash
# The Windows installer as a technician uses it, under Wine (scripts/build-windows --testar):
#
#   tests/windows/instalador_sob_wine.sh SETUP.exe FIXTURES RELEASE
#
# Installs silently (Setup.exe /S) into the Wine prefix $WINEPREFIX, checks the installed files,
# the Start-menu entry, the Startup folder's entry and the uninstall entry in the registry, runs
# the installed program (--versao names RELEASE; renderizar turns FIXTURES/ticket_curto.txt into
# the bytes of FIXTURES/ticket_curto.epson.bin), uninstalls silently and checks that nothing of the program is
# left. Fails with the list of what is missing (or left). Takes well under a minute.
set -euo pipefail

setup=${1:?instalador_sob_wine.sh SETUP.exe FIXTURES RELEASE}
fixtures=${2:?instalador_sob_wine.sh SETUP.exe FIXTURES RELEASE}
release=${3:?instalador_sob_wine.sh SETUP.exe FIXTURES RELEASE}
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
export WINEDEBUG=${WINEDEBUG:--all}

programa=ControleImpressaoKelmoraPDV
chave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ControleImpressaoKelmoraPDV'
drive_c="$WINEPREFIX/drive_c"
pasta="$drive_c/Program Files/KelmoraPDV/$programa"
pasta_win="C:\\Program Files\\KelmoraPDV\\$programa"
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT

faltas=()
falta() {
  echo "instalador_sob_wine: $*" >&2
  faltas+=("$*")
}
# The Start-menu entries of the program anywhere in the prefix (all users' or the user's menu).
atalhos() {
  find "$drive_c" -path '*/Start Menu/Programs/*' -iname "$programa.lnk" 2>/dev/null || true
}
registrado() {
  wine reg query "$chave" >/dev/null 2>&1
}

# The prefix made once (wineboot), and a clean start: what an earlier, interrupted run left.
wineboot -i >/dev/null 2>&1 || true
if registrado || [ -e "$pasta" ]; then
  echo "instalador_sob_wine: removendo uma instalação anterior do prefixo"
  wine reg delete "$chave" /f >/dev/null 2>&1 || true
  rm -rf "$pasta"
  atalhos | while IFS= read -r a; do rm -f "$a"; done
fi

# --- Install, silently -----------------------------------------------------------------------
echo "instalador_sob_wine: instalando $(basename "$setup") /S"
if ! timeout 120 wine "$setup" /S >"$trabalho/setup.log" 2>&1; then
  cat "$trabalho/setup.log" >&2
  echo "instalador_sob_wine: o instalador falhou" >&2
  exit 1
fi
# The installer returns when it is done; a little slack for the file system all the same.
for _ in $(seq 1 20); do
  [ -f "$pasta/$programa.exe" ] && break
  sleep 0.5
done

for arquivo in "$programa.exe" README.md Uninstall.exe; do
  [ -f "$pasta/$arquivo" ] || falta "não instalado: $pasta_win\\$arquivo"
done
mapfile -t lnk < <(atalhos)
if [ ${#lnk[@]} -eq 0 ]; then
  falta "sem a entrada do menu Iniciar ($programa.lnk em Start Menu\\Programs)"
else
  for a in "${lnk[@]}"; do echo "instalador_sob_wine: menu Iniciar: ${a#"$drive_c/"}"; done
fi
if ! printf '%s\n' "${lnk[@]}" | grep -qi '/startup/'; then
  falta "sem a entrada na pasta Inicializar (Startup\\$programa.lnk): o controlador não partiria no logon"
fi
registrado || falta "sem a entrada de desinstalação no registro ($chave)"

# --- The installed program -------------------------------------------------------------------
if [ -f "$pasta/$programa.exe" ]; then
  versao=$(cd "$pasta" && timeout 60 wine "$pasta_win\\$programa.exe" --versao 2>&1 | tr -d '\r') ||
    falta "--versao terminou com erro: $versao"
  case "$versao" in
    *"$programa Release $release"*) echo "instalador_sob_wine: --versao: $versao" ;;
    *) falta "--versao não nomeia a release $release: $versao" ;;
  esac

  cp "$fixtures/ticket_curto.txt" "$drive_c/ticket_curto.txt"
  if ! (cd "$pasta" && timeout 60 wine "$pasta_win\\$programa.exe" renderizar --modelo EscPosEpson \
    'C:\ticket_curto.txt' >"$trabalho/ticket.bin" 2>"$trabalho/renderizar.err"); then
    falta "renderizar terminou com erro: $(tr -d '\r' <"$trabalho/renderizar.err")"
  elif ! cmp -s "$trabalho/ticket.bin" "$fixtures/ticket_curto.epson.bin"; then
    falta "renderizar escreveu outros bytes que ticket_curto.epson.bin ($(wc -c <"$trabalho/ticket.bin") bytes)"
  else
    echo "instalador_sob_wine: renderizar: ticket_curto.txt igual a ticket_curto.epson.bin"
  fi
  rm -f "$drive_c/ticket_curto.txt"
fi

# --- Uninstall, silently ---------------------------------------------------------------------
# The uninstaller copies itself to a temporary folder, starts that copy and returns at once: the
# files go some moments later. Waits for them, up to 60 s.
if [ -f "$pasta/Uninstall.exe" ]; then
  echo "instalador_sob_wine: desinstalando Uninstall.exe /S"
  timeout 60 wine "$pasta_win\\Uninstall.exe" /S >"$trabalho/uninstall.log" 2>&1 ||
    falta "o desinstalador falhou: $(tr -d '\r' <"$trabalho/uninstall.log")"
  prazo=$((SECONDS + 60))
  while [ $SECONDS -lt $prazo ]; do
    if [ ! -e "$pasta" ] && [ -z "$(atalhos)" ] && ! registrado; then break; fi
    sleep 1
  done
  # Let wineserver finish the copy's exit before anything else uses the prefix.
  wineserver -w 2>/dev/null || true
  if [ -e "$pasta" ]; then
    falta "a desinstalação deixou $pasta_win: $(cd "$pasta" && find . -mindepth 1 | tr '\n' ' ')"
  fi
  [ ! -e "$(dirname "$pasta")" ] || falta "a desinstalação deixou C:\\Program Files\\KelmoraPDV"
  mapfile -t lnk < <(atalhos)
  [ ${#lnk[@]} -eq 0 ] || falta "a desinstalação deixou a entrada do menu Iniciar: ${lnk[*]}"
  if find "$drive_c" -path '*/Start Menu/Programs/KelmoraPDV' 2>/dev/null | grep -q .; then
    falta "a desinstalação deixou a pasta KelmoraPDV do menu Iniciar"
  fi
  ! registrado || falta "a desinstalação deixou a entrada do registro ($chave)"
fi

if [ ${#faltas[@]} -gt 0 ]; then
  echo "instalador_sob_wine: FALHOU (${#faltas[@]}):" >&2
  printf '  - %s\n' "${faltas[@]}" >&2
  exit 1
fi
echo "instalador_sob_wine: instalado, usado e desinstalado sem sobras"
