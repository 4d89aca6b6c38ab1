#!/usr/bin/env python3
"""The real window on a virtual X server, started as a user starts it.

A virtual X server (Xvfb) with a window manager (openbox) and a notification area (trayer), the service simulator with the
demo's cantina, virtual printers for the kitchen, the bar and the receipts, the controller
configured with its own `configurar` and then started without a subcommand, as from the
desktop. The run checks what the shop sees: the window with its caption, hidden into the
notification area after start, tickets printed, the kitchen's printer switched off bringing up
an alert pop-up found by its caption that stays until answered, "Ciente" opening "Mensagem de
Erro", "Confirmar" closing it, a second start refused with "Programa já aberto", and SIGTERM
ending the program with status 0. It saves screenshots of the window, the alert and the error
dialog into the folder given.

Usage: janela_real.py PROGRAMA SIMULADOR IMPRESSORA_VIRTUAL CAPTURA CENARIO.py PASTA_DE_TRABALHO
           PASTA_DE_CAPTURAS
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

(programa, simulador, impressora, captura, cenario, trabalho, capturas) = sys.argv[1:8]

CAPTION = "Controlador Impressão KelmoraPDV"
ALERTA = "Alerta Impressão KelmoraPDV"
MENSAGEM = "Mensagem de Erro"
JA_ABERTO = "Programa já aberto"

processos = []


def falha(texto):
    print("FALHOU: " + texto, file=sys.stderr)
    for nome in ("controlador.txt", "simulador.txt", "impressora-cozinha.txt"):
        caminho = os.path.join(trabalho, nome)
        if os.path.exists(caminho):
            print("---- " + nome, file=sys.stderr)
            with open(caminho, errors="replace") as f:
                print(f.read()[-4000:], file=sys.stderr)
    sys.exit(1)


def aguardar(descricao, condicao, segundos):
    """Polls `condicao` until it gives something true, for at most `segundos`."""
    fim = time.monotonic() + segundos
    while time.monotonic() < fim:
        valor = condicao()
        if valor:
            return valor
        time.sleep(0.2)
    falha("%s (esperou %d s)" % (descricao, segundos))


def iniciar(argumentos, saida, **extra):
    p = subprocess.Popen(argumentos, stdin=subprocess.DEVNULL, stdout=saida,
                         stderr=subprocess.STDOUT, **extra)
    processos.append(p)
    return p


def valor_do_arquivo(arquivo, chave):
    def ler():
        if not os.path.exists(arquivo):
            return None
        with open(arquivo, errors="replace") as f:
            for linha in f:
                if linha.startswith(chave + "="):
                    return linha.strip().split("=", 1)[1]
        return None
    return aguardar("%s em %s" % (chave, arquivo), ler, 20)


def xdotool(*argumentos):
    r = subprocess.run(["xdotool", *argumentos], capture_output=True, text=True, timeout=20)
    return r.stdout.split() if r.returncode == 0 else []


def janelas_visiveis(nome):
    return xdotool("search", "--onlyvisible", "--name", "^" + nome)


def capturar(janela, arquivo, *parte):
    """The window's picture; with X, Y, width and height only that part of it."""
    r = subprocess.run([captura, janela, os.path.join(capturas, arquivo),
                        *(str(n) for n in parte)], capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        falha("captura de %s: %s" % (arquivo, r.stderr))


def controle(porta, comando):
    with socket.create_connection(("127.0.0.1", int(porta)), timeout=10) as s:
        s.settimeout(10)
        s.sendall((comando + "\n").encode())
        return s.recv(4096).decode(errors="replace")


def impressos(nome):
    pasta = os.path.join(trabalho, "impressoras", nome)
    if not os.path.isdir(pasta):
        return 0
    return len([a for a in os.listdir(pasta) if a.endswith(".png")])


def teclar(janela, tecla):
    """Gives the window the keyboard and presses `tecla`."""
    xdotool("windowfocus", "--sync", janela)
    xdotool("key", "--clearmodifiers", tecla)


def principal():
    shutil.rmtree(trabalho, ignore_errors=True)
    os.makedirs(trabalho)
    os.makedirs(capturas, exist_ok=True)
    ambiente = dict(os.environ)
    for variavel in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        ambiente.pop(variavel, None)
    # The window's first start writes its desktop autostart entry: into the test's folder,
    # never into the session of whoever runs the suite.
    ambiente["XDG_CONFIG_HOME"] = os.path.join(trabalho, "config")

    # The X server picks a free display and tells its number on a pipe.
    leitura, escrita = os.pipe()
    iniciar(["Xvfb", "-displayfd", str(escrita), "-screen", "0", "1280x800x24", "-nolisten",
             "tcp"], subprocess.DEVNULL, pass_fds=(escrita,))
    os.close(escrita)
    numero = b""
    fim = time.monotonic() + 30
    while not numero.endswith(b"\n") and time.monotonic() < fim:
        pedaco = os.read(leitura, 16)
        if not pedaco:
            break
        numero += pedaco
    if not numero.strip():
        falha("o Xvfb não informou o número da tela")
    ambiente["DISPLAY"] = ":" + numero.decode().strip()
    os.environ["DISPLAY"] = ambiente["DISPLAY"]

    # A window manager, as on a shop's desktop: it keeps the panel's strip out of the screen's
    # available area, where the pop-ups must stay.
    gerenciador = shutil.which("openbox")
    if gerenciador:
        iniciar([gerenciador, "--sm-disable"], subprocess.DEVNULL, env=ambiente)
        aguardar("o gerenciador de janelas (openbox)",
                 lambda: subprocess.run(["pgrep", "-x", "openbox"],
                                        capture_output=True).returncode == 0, 20)
        time.sleep(0.5)
    else:
        print("aviso: sem openbox, a área útil da tela não desconta o painel", file=sys.stderr)

    iniciar(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
             "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true"],
            subprocess.DEVNULL, env=ambiente)
    aguardar("a área de notificação (trayer)", lambda: xdotool("search", "--class", "trayer"),
             20)

    portas, controles = {}, {}
    for nome, protocolo in (("cozinha", "epson"), ("bar", "bematech"), ("recibos", "elgin")):
        info = os.path.join(trabalho, nome + ".info")
        with open(os.path.join(trabalho, "impressora-%s.txt" % nome), "w") as saida:
            iniciar([impressora, "--protocolo", protocolo, "--porta", "0", "--porta-controle",
                     "0", "--pasta", os.path.join(trabalho, "impressoras", nome), "--info",
                     info], saida)
        portas[nome] = valor_do_arquivo(info, "porta")
        controles[nome] = valor_do_arquivo(info, "controle")

    with open(os.path.join(trabalho, "cenario.json"), "w") as saida:
        subprocess.run([sys.executable, cenario, portas["cozinha"], portas["bar"]], stdout=saida,
                       check=True, timeout=30)
    simulador_txt = os.path.join(trabalho, "simulador.txt")
    with open(simulador_txt, "w") as saida:
        iniciar([simulador, "--cenario", os.path.join(trabalho, "cenario.json"),
                 "--certificados", os.path.join(trabalho, "certificados"), "--gerar-a-cada",
                 "4"], saida)
    url = "https://127.0.0.1:%s/api/" % valor_do_arquivo(simulador_txt, "porta")
    ca = os.path.join(trabalho, "certificados", "cert.pem")
    dados = os.path.join(trabalho, "dados")

    subprocess.run([programa, "configurar", "--data-dir", dados, "--api-url", url, "--ca-file",
                    ca, "--usuario", "cantina", "--email", "cantina@kelmora.test",
                    "--senha-stdin", "--impressao", "I", "--situacao-pedido", "AGUARDANDO",
                    "--impressora", "TCP:127.0.0.1:" + portas["recibos"], "--modelo", "Elgin",
                    "--via", "1"], input="demo-1234\n", text=True, check=True, timeout=60,
                   capture_output=True)

    # Started as from the desktop: no subcommand. The short interval keeps the run brief.
    linha = [programa, "--data-dir", dados, "--api-url", url, "--ca-file", ca, "--intervalo",
             "2"]
    with open(os.path.join(trabalho, "controlador.txt"), "w") as saida:
        janela_do_programa = iniciar(linha, saida, env=ambiente)

    principal_ = aguardar("a janela \"%s\"" % CAPTION, lambda: janelas_visiveis(CAPTION), 30)[0]
    time.sleep(0.5)
    capturar(principal_, "janela-principal.png")
    # With a notification area the window goes there 3 seconds after start.
    aguardar("a janela escondida na área de notificação",
             lambda: not janelas_visiveis(CAPTION), 20)

    aguardar("tickets na cozinha e no bar", lambda: impressos("cozinha") and impressos("bar"),
             60)

    # The kitchen's printer switched off: the next ticket for it raises an alert that stays.
    resposta = controle(controles["cozinha"], "estado recusando")
    if not resposta.startswith("ok"):
        falha("a impressora virtual não desligou: " + resposta)
    alertas = aguardar("um alerta \"%s\"" % ALERTA, lambda: janelas_visiveis(ALERTA), 60)
    time.sleep(0.5)
    if gerenciador:
        # Above the 24-pixel panel at the bottom of the 1280x800 screen, wholly on screen.
        # xwininfo gives where the window's inside is on the screen (xdotool adds the frame's
        # offset once more under a window manager).
        info = subprocess.run(["xwininfo", "-id", alertas[0]], capture_output=True, text=True,
                              timeout=20).stdout
        g = {}
        for campo in info.splitlines():
            chave, _, valor = campo.strip().partition(":")
            g[chave] = valor.strip()
        x, y = int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"])
        w, h = int(g["Width"]), int(g["Height"])
        if x < 0 or y < 0 or x + w > 1280 or y + h > 800 - 24:
            falha("o alerta fora da área útil da tela: %dx%d em %d,%d" % (w, h, x, y))
    capturar(alertas[0], "alerta.png")
    # The notification area's icon (the panel's strip at the bottom right) says the same: red,
    # with "!", while an alert is open.
    capturar("0", "icone-com-alertas.png", 1280 - 160, 800 - 24, 160, 24)
    time.sleep(5)
    if alertas[0] not in janelas_visiveis(ALERTA):
        falha("o alerta fechou sem resposta")

    controle(controles["cozinha"], "estado online")
    # "Ciente" (the button that has the keyboard first): every pop-up closes, the window comes
    # back, and "Mensagem de Erro" opens.
    teclar(alertas[0], "space")
    mensagem = aguardar("a janela \"%s\"" % MENSAGEM, lambda: janelas_visiveis(MENSAGEM), 20)[0]
    aguardar("os alertas fechados", lambda: not janelas_visiveis(ALERTA), 20)
    if not janelas_visiveis(CAPTION):
        falha("\"Ciente\" não mostrou a janela principal")
    time.sleep(0.5)
    capturar(mensagem, "mensagem-de-erro.png")
    teclar(mensagem, "Return")
    aguardar("\"Mensagem de Erro\" fechada", lambda: not janelas_visiveis(MENSAGEM), 20)

    # A second start while this one runs: "Programa já aberto", and nothing else starts.
    with open(os.path.join(trabalho, "segundo.txt"), "w") as saida:
        segundo = iniciar(linha, saida, env=ambiente)
    aviso = aguardar("a mensagem \"%s\"" % JA_ABERTO, lambda: janelas_visiveis(JA_ABERTO), 30)[0]
    teclar(aviso, "Return")
    try:
        status = segundo.wait(timeout=20)
    except subprocess.TimeoutExpired:
        falha("o segundo início não terminou depois da mensagem")
    if status != 1:
        falha("o segundo início terminou com %d, esperado 1" % status)

    antes = impressos("cozinha")
    aguardar("a cozinha imprimindo de novo", lambda: impressos("cozinha") > antes, 60)

    janela_do_programa.send_signal(signal.SIGTERM)
    try:
        status = janela_do_programa.wait(timeout=30)
    except subprocess.TimeoutExpired:
        falha("SIGTERM não encerrou o programa em 30 s")
    if status != 0:
        falha("o programa terminou com %d depois do SIGTERM" % status)
    print("janela real: ok; capturas em " + capturas)


try:
    principal()
finally:
    for p in reversed(processos):
        if p.poll() is None:
            p.terminate()
    for p in reversed(processos):
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
