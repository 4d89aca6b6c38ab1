#!/usr/bin/env python3
"""The whole road with the Windows controller under Wine.

    tests/windows/estrada_sob_wine.py PASTA_BUILD_WINDOWS PASTA_BUILD_LINUX

The service simulator and the virtual printers are the Linux programs of PASTA_BUILD_LINUX
(targets simulador_servico and virtual_printer); only the controller is the Windows
ControleImpressaoKelmoraPDV.exe of PASTA_BUILD_WINDOWS, run with `wine`. The run:

- four virtual printers: the kitchen (Epson) and the bar (Bematech) on the network
  ("TCP:127.0.0.1:<port>"), the desserts (Epson) and the receipts (Elgin) behind queues of a
  private CUPS scheduler (raw queues whose device is "socket://127.0.0.1:<port>" of that
  printer). Wine's winspool reads its printers from CUPS through libcups, and CUPS_SERVER points
  it at the private scheduler: the controller prints there through the Windows spooler, with the
  printer paths "RAW:KelmoraSobremesa" and "RAW:KelmoraCaixa" as the settings take them;
- the simulator over HTTPS with its generated certificate, trusted by the controller through
  --ca-file (a Z: path, Wine's mapping of /), at https://localhost:<port>/api/ (Wine matches only
  the certificate's DNS names, not its IP address); the data root is a Z: path in the temporary
  folder;
- `configurar` (login and company), then one headless run that polls every 2 seconds: the first
  ticks print the scenario's comandas and orders while the desserts' queue refuses jobs (the
  dessert must not be confirmed then, and an alert names its printer); a second controller
  started on the same data root meanwhile must be refused ("Programa já aberto"); then the
  queue takes jobs again, a comanda and an order are added to the simulator, and later ticks must print them and
  the dessert; then a second run, after a restart, must print nothing;
- checks as the Linux road tests make them: each printer's jobs and the items on them (each
  item on exactly one ticket of its own printer, nothing printed twice, no other printer's item),
  every item confirmed to the service, both waiting orders accepted.

Everything it starts is ended on exit; the Wine prefix is PASTA_BUILD_WINDOWS/wine-estrada (made
on the first run and kept, as the unit tests keep theirs), and its wineserver is stopped at the
end. Every wait has a deadline. The temporary folder (printers' jobs, the controller's output,
the data root) is kept when a check fails, or always with KELMORA_ESTRADA_MANTER=1. Exits 0
when every check passed, 1 with the failed check's message otherwise (2 for a bad command line).
"""
import json
import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

INTERVALO = 2        # seconds between the controller's polling cycles
TICKS = 8            # cycles of the first run: room for a second start and the arrivals
PRAZO_WINE = 90      # the most any one Wine run may take (a new prefix is made in the first)


class Falha(Exception):
    pass


INICIO = time.monotonic()


def log(texto):
    print("estrada-wine [%3.0f s]: %s" % (time.monotonic() - INICIO, texto), flush=True)


class Processos:
    """What the run started, ended on exit: each child in its own process group."""

    def __init__(self):
        self.filhos = []
        self.wineprefix = None

    def iniciar(self, comando, saida, **opcoes):
        with open(saida, "wb") as arquivo:
            filho = subprocess.Popen(comando, stdin=subprocess.DEVNULL, stdout=arquivo,
                                     stderr=subprocess.STDOUT, start_new_session=True, **opcoes)
        self.filhos.append(filho)
        return filho

    def encerrar(self):
        for filho in reversed(self.filhos):
            if filho.poll() is None:
                try:
                    os.killpg(filho.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for filho in reversed(self.filhos):
            try:
                filho.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(filho.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                filho.wait(timeout=5)
        if self.wineprefix:
            # The prefix is this script's own: its wineserver and the Wine services it started.
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.wineprefix),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30,
                           check=False)


def esperar(descricao, condicao, prazo, passo=0.1):
    limite = time.monotonic() + prazo
    while True:
        valor = condicao()
        if valor:
            return valor
        if time.monotonic() > limite:
            raise Falha("%s: não aconteceu em %d s" % (descricao, prazo))
        time.sleep(passo)


def valor_do_info(arquivo, chave):
    try:
        with open(arquivo, encoding="utf-8") as f:
            for linha in f:
                if linha.startswith(chave + "="):
                    return linha.strip().split("=", 1)[1]
    except FileNotFoundError:
        pass
    return None


class ImpressoraVirtual:
    def __init__(self, processos, programa, pasta, nome, protocolo, caminho=None):
        self.nome, self.protocolo = nome, protocolo
        self.pasta = os.path.join(pasta, "impressoras", nome)
        info = os.path.join(pasta, nome + ".info")
        self.processo = processos.iniciar(
            [programa, "--protocolo", protocolo, "--porta", "0", "--porta-controle", "0",
             "--pasta", self.pasta, "--info", info],
            os.path.join(pasta, "impressora-%s.txt" % nome))
        self.porta = esperar("a impressora virtual %s começar" % nome,
                             lambda: valor_do_info(info, "porta"), 15)
        self.controle = int(esperar("o canal de controle da impressora %s" % nome,
                                    lambda: valor_do_info(info, "controle"), 15))
        # The path the settings give this printer: its TCP port, or the spooler queue before it.
        self.caminho = caminho or "TCP:127.0.0.1:%s" % self.porta

    def comando(self, texto, prazo=15):
        with socket.create_connection(("127.0.0.1", self.controle), timeout=prazo) as s:
            s.sendall((texto + "\n").encode())
            resposta = b""
            while not resposta.endswith(b"\n"):
                parte = s.recv(4096)
                if not parte:
                    break
                resposta += parte
        return resposta.decode(errors="replace").strip()

    def trabalhos(self):
        info = self.comando("info")
        for campo in info.split():
            if campo.startswith("trabalhos="):
                return int(campo.split("=", 1)[1])
        raise Falha("impressora %s: resposta inesperada a info: %r" % (self.nome, info))

    def aguardar_trabalhos(self, n, prazo_ms):
        return self.comando("aguardar trabalhos %d %d" % (n, prazo_ms), prazo_ms / 1000 + 10)

    def textos(self):
        nomes = sorted(n for n in os.listdir(self.pasta)
                       if n.startswith("trabalho-") and n.endswith(".txt")) \
            if os.path.isdir(self.pasta) else []
        textos = []
        for n in nomes:
            with open(os.path.join(self.pasta, n), encoding="utf-8", errors="replace") as f:
                textos.append(f.read())
        return textos


class CupsPrivado:
    """A CUPS scheduler of this run on a socket of its own, no root needed, as the road tests'
    harness starts it (tests/tools/harness/private_cupsd.cpp)."""

    def __init__(self, processos, pasta):
        self.pasta = os.path.join(pasta, "cups")
        for sub in ("etc", "spool", "tmp", "cache", "state", "log"):
            os.makedirs(os.path.join(self.pasta, sub))
        self.socket = os.path.join(self.pasta, "cups.sock")
        p = lambda *partes: os.path.join(self.pasta, *partes)
        with open(p("etc", "cupsd.conf"), "w") as f:
            f.write("Listen %s\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                    "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                    "</Location>\n<Policy default>\n  JobPrivateAccess all\n"
                    "  JobPrivateValues none\n  SubscriptionPrivateAccess all\n"
                    "  SubscriptionPrivateValues none\n  <Limit All>\n    Order deny,allow\n"
                    "    Allow all\n  </Limit>\n</Policy>\n" % self.socket)
        with open(p("etc", "cups-files.conf"), "w") as f:
            f.write("ServerRoot %s\nRequestRoot %s\nTempDir %s\nCacheDir %s\nStateDir %s\n"
                    "DataDir /usr/share/cups\nServerBin /usr/lib/cups\nAccessLog %s\n"
                    "ErrorLog %s\nPageLog %s\nFileDevice No\nSandboxing Relaxed\n"
                    % (p("etc"), p("spool"), p("tmp"), p("cache"), p("state"),
                       p("log", "access_log"), p("log", "error_log"), p("log", "page_log")))
            if os.getuid() != 0:
                # Not root: the scheduler cannot change users, so it runs as this one.
                f.write("User %d\nGroup %d\nSystemGroup %d\n"
                        % (os.getuid(), os.getgid(), os.getgid()))
        cupsd = shutil.which("cupsd", path="/usr/sbin:/usr/bin:/sbin:/bin")
        if not cupsd:
            raise Falha("cupsd não encontrado (pacote cups)")
        processos.iniciar([cupsd, "-f", "-c", p("etc", "cupsd.conf"), "-s",
                           p("etc", "cups-files.conf")], p("cupsd.txt"))

        def responde():
            with socket.socket(socket.AF_UNIX) as s:
                try:
                    s.connect(self.socket)
                    return True
                except OSError:
                    return False
        esperar("o cupsd privado responder (%s)" % p("log", "error_log"), responde, 20)

    def comando(self, *comando):
        r = subprocess.run(list(comando), capture_output=True, text=True, timeout=30,
                           env=dict(os.environ, CUPS_SERVER=self.socket))
        if r.returncode != 0:
            raise Falha("%s: %s" % (" ".join(comando), (r.stdout + r.stderr).strip()))

    def fila_raw(self, nome, uri):
        self.comando("lpadmin", "-p", nome, "-E", "-v", uri)


def caminho_windows(caminho):
    """The Z: path Wine maps a Linux path to."""
    return "Z:" + os.path.abspath(caminho).replace("/", "\\")


# --- the scenario -------------------------------------------------------------------------
def grupo(codigo, nome, impressora):
    return {"CodigoProdutoGrupo": codigo, "CodigoReferencia": "G%d" % codigo, "Nome": nome,
            "ImpressoraGrupo": {"Caminho": impressora.caminho,
                                "Modelo": {"epson": "Epson", "bematech": "Bematech",
                                           "elgin": "Elgin"}[impressora.protocolo]}}


def item(codigo, nome, quantidade, valor, grupo_do_item, adicionais=()):
    return {"CodigoComandaProduto": codigo, "CodigoProduto": codigo + 100, "Nome": nome,
            "Quantidade": quantidade, "ValorTotal": valor * quantidade, "Grupo": grupo_do_item,
            "ListaSubProduto": [{"CodigoComandaProduto": c, "Nome": a, "Quantidade": 1,
                                 "ValorUnitario": 4.5, "ValorTotal": 4.5, "Medida": "UN"}
                                for c, a in adicionais]}


def produto_pedido(codigo, nome, quantidade, valor, grupo_do_item):
    return {"CodigoPedidoProduto": codigo, "Quantidade": quantidade, "ValorUnitario": valor,
            "Valor": valor, "Total": valor * quantidade,
            "Produto": {"CodigoProduto": codigo + 100, "Nome": nome,
                        "UnidadeMedida": {"Sigla": "UN"}, "Grupo": grupo_do_item}}


def pedido(codigo, situacao, cliente, itens):
    total = sum(i["Total"] for i in itens)
    return {"CodigoPedido": codigo, "Situacao": situacao, "RetirarLocal": True,
            "ValorTotal": total, "Pessoa": {"Nome": cliente},
            "ListaFormaPagamento": [{"Valor": total, "PrePago": False,
                                     "FormaPagamento": {"Nome": "Dinheiro"}}],
            "ListaProduto": itens}


def cenario(cozinha, bar, sobremesa):
    return {
        "usuarios": [{"Usuario": "cantina", "Senha": "wine-1234", "Email": "cantina@kelmora.test",
                      "CodigoUsuario": 7, "CodigoEmpresa": 42}],
        "validadeCodigoMinutos": 60,
        "empresa": {"Nome": "Cantina da Nona", "RazaoSocial": "Cantina da Nona Ltda",
                    "CpfCnpj": "12345678000199", "RgIe": "ISENTO",
                    "Endereco": {"Logradouro": "Rua Augusta", "Numero": "1500",
                                 "Bairro": "Consolação", "Cidade": "São Paulo", "Uf": "SP"},
                    "ListaTelefone": [{"Numero": "1133334444"}]},
        "comandas": [
            {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [
                item(11, "Pizza Margherita", 0.5, 58, cozinha, [(21, "Borda recheada")]),
                item(12, "Coca-Cola", 2, 6.5, bar),
                item(13, "Pudim de leite", 1, 9, sobremesa)]},
            {"CodigoComanda": 2, "Numero": 12, "ListaComandaProduto": [
                item(14, "Filé à parmegiana", 2, 64.9, cozinha),
                item(15, "Caipirinha", 3, 18, bar)]},
        ],
        "pedidos": [
            pedido(500, "AGUARDANDO", "Ana Souza",
                   [produto_pedido(501, "Pizza Calabresa", 1, 52, cozinha),
                    produto_pedido(502, "Guaraná 2L", 1, 12, bar)]),
            pedido(600, "ACEITO", "Bruno Lima", [produto_pedido(601, "Lasanha", 2, 39.9, cozinha)]),
        ],
    }


def chegadas(cozinha, bar, sobremesa):
    """What arrives while the controller runs: one comanda and one waiting order."""
    comanda = {"CodigoComanda": 3, "Numero": 21, "ListaComandaProduto": [
        item(31, "Risoto de funghi", 1, 48, cozinha),
        item(32, "Chopp", 2, 11, bar),
        item(33, "Petit gâteau", 1, 22, sobremesa)]}
    novo = pedido(700, "AGUARDANDO", "Carla Dias",
                  [produto_pedido(701, "Hambúrguer", 2, 32, cozinha)])
    return comanda, novo


# What each printer must have printed: (tickets, {item name: how many times it appears}).
# Items are named so that none is part of another's name.
def esperado():
    return {
        "cozinha": (6, ["Pizza Margherita", "Borda recheada", "Filé à parmegiana",
                        "Pizza Calabresa", "Lasanha", "Risoto de funghi", "Hambúrguer"]),
        "bar": (4, ["Coca-Cola", "Caipirinha", "Guaraná 2L", "Chopp"]),
        "sobremesa": (2, ["Pudim de leite", "Petit gâteau"]),
        # One copy of each order's receipt: its customer and its items.
        "recibos": (3, ["Ana Souza", "Bruno Lima", "Carla Dias", "Pizza Calabresa", "Guaraná 2L",
                        "Lasanha", "Hambúrguer"]),
    }


# --- the service --------------------------------------------------------------------------
class Servico:
    def __init__(self, porta, ca):
        self.base = "https://127.0.0.1:%s" % porta
        self.contexto = ssl.create_default_context(cafile=ca)

    def pedir(self, metodo, caminho, corpo=None):
        dados = json.dumps(corpo).encode() if corpo is not None else None
        pedido_http = urllib.request.Request(self.base + caminho, data=dados, method=metodo,
                                             headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(pedido_http, context=self.contexto, timeout=15) as r:
            return json.loads(r.read().decode())

    def estado(self):
        return self.pedir("GET", "/_sim/estado")


# --- the run ------------------------------------------------------------------------------
def rodar_wine(processos, exe, argumentos, ambiente, saida, entrada=None, prazo=PRAZO_WINE):
    """Runs the controller under Wine to its end, within `prazo` seconds."""
    with open(saida, "wb") as arquivo:
        filho = subprocess.Popen(["wine", exe] + argumentos, stdin=subprocess.PIPE,
                                 stdout=arquivo, stderr=subprocess.STDOUT, env=ambiente,
                                 start_new_session=True)
        processos.filhos.append(filho)
        try:
            filho.communicate(entrada.encode() if entrada else b"", timeout=prazo)
        except subprocess.TimeoutExpired:
            os.killpg(filho.pid, signal.SIGKILL)
            filho.wait(timeout=5)
            raise Falha("o controlador não terminou em %d s (%s)" % (prazo, saida))
    return filho.returncode


def conferir_impressoras(impressoras):
    falhas = []
    for nome, (tickets, itens) in esperado().items():
        imp = impressoras[nome]
        textos = imp.textos()
        if len(textos) != tickets:
            falhas.append("%s: %d trabalho(s), esperados %d" % (nome, len(textos), tickets))
        for nome_item in itens:
            vezes = sum(t.count(nome_item) for t in textos)
            if vezes != 1:
                falhas.append("%s: \"%s\" impresso %d vez(es), esperada 1"
                              % (nome, nome_item, vezes))
        # No item of another printer on this one.
        for outro, (_, alheios) in esperado().items():
            if outro == nome or "recibos" in (outro, nome):
                continue
            for nome_item in alheios:
                if any(nome_item in t for t in textos):
                    falhas.append("%s: \"%s\" (da impressora %s) impresso aqui"
                                  % (nome, nome_item, outro))
    if any("Cantina da Nona" not in t for t in impressoras["recibos"].textos()):
        falhas.append("recibos: comprovante sem o cabeçalho da empresa (Cantina da Nona)")
    return falhas


def conferir_servico(estado):
    falhas = []
    for tipo in ("Comanda", "Pedido"):
        listados = set(estado["itens" + tipo])
        confirmados = set(estado["itens" + tipo + "Confirmados"])
        if listados - confirmados:
            falhas.append("serviço: itens de %s não confirmados: %s"
                          % (tipo.lower(), sorted(listados - confirmados)))
    if sorted(estado["pedidosAceitos"]) != [500, 700]:
        falhas.append("serviço: pedidos aceitos %s, esperados [500, 700]"
                      % sorted(estado["pedidosAceitos"]))
    return falhas


def principal(build_windows, build_linux, pasta, processos):
    exe = os.path.join(build_windows, "src", "app", "ControleImpressaoKelmoraPDV.exe")
    simulador = os.path.join(build_linux, "tools", "service_simulator", "simulador_servico")
    impressora = os.path.join(build_linux, "tools", "virtual_printer", "virtual_printer")
    for arquivo in (exe, simulador, impressora):
        if not os.path.isfile(arquivo):
            raise Falha("não encontrado: %s" % arquivo)
    for programa in ("wine", "wineserver", "lpadmin"):
        if not shutil.which(programa):
            raise Falha("programa ausente: %s" % programa)

    log("impressoras virtuais e o cupsd privado (%s)" % pasta)
    cups = CupsPrivado(processos, pasta)
    imp = {
        "cozinha": ImpressoraVirtual(processos, impressora, pasta, "cozinha", "epson"),
        "bar": ImpressoraVirtual(processos, impressora, pasta, "bar", "bematech"),
        "sobremesa": ImpressoraVirtual(processos, impressora, pasta, "sobremesa", "epson",
                                       "RAW:KelmoraSobremesa"),
        "recibos": ImpressoraVirtual(processos, impressora, pasta, "recibos", "elgin",
                                     "RAW:KelmoraCaixa"),
    }
    cups.fila_raw("KelmoraSobremesa", "socket://127.0.0.1:%s" % imp["sobremesa"].porta)
    cups.fila_raw("KelmoraCaixa", "socket://127.0.0.1:%s" % imp["recibos"].porta)
    # The desserts' queue refuses jobs at first, as a stopped printer's does.
    cups.comando("cupsreject", "KelmoraSobremesa")
    for nome, i in imp.items():
        log("  %s (%s): %s" % (nome, i.protocolo, i.caminho))

    log("simulador do serviço (HTTPS)")
    grupos = [grupo(1, "Cozinha", imp["cozinha"]), grupo(2, "Bar", imp["bar"]),
              grupo(3, "Sobremesa", imp["sobremesa"])]
    with open(os.path.join(pasta, "cenario.json"), "w", encoding="utf-8") as f:
        json.dump(cenario(*grupos), f, ensure_ascii=False)
    arquivo_porta = os.path.join(pasta, "simulador.porta")
    certificados = os.path.join(pasta, "certificados")
    processos.iniciar([simulador, "--cenario", os.path.join(pasta, "cenario.json"),
                       "--certificados", certificados, "--arquivo-porta", arquivo_porta],
                      os.path.join(pasta, "simulador.txt"))
    porta = esperar("o simulador começar (%s)" % os.path.join(pasta, "simulador.txt"),
                    lambda: os.path.exists(arquivo_porta) and open(arquivo_porta).read().strip(),
                    20)
    ca = os.path.join(certificados, "cert.pem")
    servico = Servico(porta, ca)
    # The controller reaches it by the name "localhost", which the certificate carries beside
    # the address 127.0.0.1: Wine's certificate check (crypt32's TLS server policy, which WinHTTP
    # runs) matches a host name against the certificate's DNS names only, and refuses the
    # address ("cert verify failed: 12038", the name not the certificate's); Windows matches both.
    url = "https://localhost:%s/api/" % porta
    log("  %s" % url)

    # Wine: a prefix of this script's own, kept in the build folder between runs; its printers
    # come from the private scheduler.
    wineprefix = os.path.join(build_windows, "wine-estrada")
    processos.wineprefix = wineprefix
    ambiente = dict(os.environ, WINEPREFIX=wineprefix, WINEDEBUG="-all",
                    CUPS_SERVER=cups.socket)
    ambiente.pop("DISPLAY", None)
    ambiente.pop("WAYLAND_DISPLAY", None)
    dados = caminho_windows(os.path.join(pasta, "dados"))
    ca_windows = caminho_windows(ca)
    comum = ["--data-dir", dados, "--api-url", url, "--ca-file", ca_windows]

    log("configurar (sob o Wine; dados em %s)" % dados)
    inicio = time.monotonic()
    rc = rodar_wine(processos, exe,
                    ["configurar"] + comum +
                    ["--usuario", "cantina", "--email", "cantina@kelmora.test", "--senha-stdin",
                     "--impressao", "I", "--situacao-pedido", "AGUARDANDO",
                     "--impressora", imp["recibos"].caminho, "--modelo", "Elgin", "--via", "1"],
                    ambiente, os.path.join(pasta, "configurar.txt"), entrada="wine-1234\n")
    if rc != 0:
        raise Falha("configurar saiu com %d (login e empresa pelo HTTPS com --ca-file): %s"
                    % (rc, open(os.path.join(pasta, "configurar.txt"), errors="replace").read()))
    log("  ok em %.0f s" % (time.monotonic() - inicio))

    log("controlador headless (%d ciclos de %d s)" % (TICKS, INTERVALO))
    saida1 = os.path.join(pasta, "controlador-1.txt")
    with open(saida1, "wb") as arquivo:
        controlador = subprocess.Popen(
            ["wine", exe, "--headless"] + comum + ["--ticks", str(TICKS), "--intervalo",
                                                   str(INTERVALO)],
            stdin=subprocess.DEVNULL, stdout=arquivo, stderr=subprocess.STDOUT, env=ambiente,
            start_new_session=True)
    processos.filhos.append(controlador)
    # The scenario's tickets: kitchen 4 (two comandas, two orders), bar 3, receipts 2; the
    # dessert's queue refuses it.
    primeiros = {"cozinha": 4, "bar": 3, "recibos": 2}
    for nome, n in primeiros.items():
        resposta = imp[nome].aguardar_trabalhos(n, 60000)
        if not resposta.startswith("ok"):
            raise Falha("%s: os %d primeiro(s) trabalho(s) não chegaram (%s); saída do "
                        "controlador: %s" % (nome, n, resposta, saida1))
    if controlador.poll() is not None:
        raise Falha("o controlador terminou antes das chegadas; aumente TICKS (%s)" % saida1)
    # One controller per data root: a second start while this one runs is refused (the lock
    # file of the data root, held by the first process).
    saida_dupla = os.path.join(pasta, "controlador-duplicado.txt")
    rc = rodar_wine(processos, exe, ["--headless"] + comum + ["--ticks", "1", "--intervalo", "1"],
                    ambiente, saida_dupla)
    with open(saida_dupla, encoding="utf-8", errors="replace") as f:
        texto_duplo = f.read()
    if controlador.poll() is not None:
        raise Falha("o controlador terminou antes da segunda partida; aumente TICKS (%s)" % saida1)
    if rc != 1 or "[Programa já aberto]" not in texto_duplo:
        raise Falha("uma segunda partida com o controlador aberto não foi recusada (status %d, "
                    "%s)" % (rc, saida_dupla))
    log("  segunda partida recusada: Programa já aberto")
    # The receipts come after the comandas in a tick: the dessert's attempt is over by now.
    if 13 in servico.estado()["itensComandaConfirmados"] or imp["sobremesa"].trabalhos() != 0:
        raise Falha("sobremesa: com a fila recusando trabalhos, o item 13 (Pudim de leite) foi "
                    "confirmado ao serviço ou impresso (%s)" % saida1)
    cups.comando("cupsaccept", "KelmoraSobremesa")
    comanda, novo = chegadas(*grupos)
    servico.pedir("POST", "/_sim/comandas", [comanda])
    servico.pedir("POST", "/_sim/pedidos?situacao=AGUARDANDO", [novo])
    log("  primeiras impressões em %.0f s; a fila da sobremesa aceita de novo; uma comanda e um"
        " pedido chegaram"
        % (time.monotonic() - inicio))
    try:
        rc = controlador.wait(timeout=PRAZO_WINE)
    except subprocess.TimeoutExpired:
        raise Falha("o controlador não terminou seus %d ciclos em %d s (%s)"
                    % (TICKS, PRAZO_WINE, saida1))
    if rc != 0:
        raise Falha("o controlador saiu com %d (%s)" % (rc, saida1))
    with open(saida1, encoding="utf-8", errors="replace") as f:
        linhas = f.read().splitlines()
    if not any(l.startswith("Encerrando após %d ciclo" % TICKS) for l in linhas):
        raise Falha("o controlador não fez os %d ciclos (%s)" % (TICKS, saida1))
    alertas = [i for i, l in enumerate(linhas) if l.startswith("[ALERTA] Alerta Impressão")]
    if not any("Impressora : RAW:KelmoraSobremesa" in " ".join(linhas[i:i + 6]) for i in alertas):
        raise Falha("nenhum alerta de impressão para RAW:KelmoraSobremesa enquanto a fila "
                    "recusava trabalhos (%s)" % saida1)

    # The spooler delivers after the controller handed it the document: wait for each printer's
    # count, then for a moment more so that a second copy would show.
    for nome, (n, _) in esperado().items():
        imp[nome].aguardar_trabalhos(n, 30000)
    log("  todos os trabalhos chegaram")
    log("controlador de novo, depois de reiniciar (1 ciclo): nada deve sair de novo")
    saida2 = os.path.join(pasta, "controlador-2.txt")
    rc = rodar_wine(processos, exe, ["--headless"] + comum + ["--ticks", "1", "--intervalo", "1"],
                    ambiente, saida2)
    if rc != 0:
        raise Falha("o controlador (segunda vez) saiu com %d (%s)" % (rc, saida2))
    time.sleep(2)

    falhas = conferir_impressoras(imp)
    estado = servico.estado()
    falhas += conferir_servico(estado)

    print()
    print("== relatório (controlador Windows sob o Wine)")
    for nome, i in imp.items():
        print("  %s (%s): %d impressão(ões)" % (nome, i.caminho, len(i.textos())))

    def confirmados(tipo):
        return len(set(estado["itens" + tipo]) & set(estado["itens" + tipo + "Confirmados"]))
    print("  serviço: itens de comanda confirmados %d de %d, itens de pedido confirmados %d de %d,"
          " pedidos aceitos %d" % (confirmados("Comanda"), len(estado["itensComanda"]),
                                   confirmados("Pedido"), len(estado["itensPedido"]),
                                   len(estado["pedidosAceitos"])))
    print("  tempo: %.0f s (Wine, do configurar ao fim)" % (time.monotonic() - inicio))
    if falhas:
        raise Falha("verificações falharam:\n  " + "\n  ".join(falhas) +
                    "\n  (impressões em %s/impressoras; saída do controlador em %s)"
                    % (pasta, saida1))


def main():
    if len(sys.argv) != 3 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    build_windows, build_linux = (os.path.abspath(a) for a in sys.argv[1:3])
    manter = os.environ.get("KELMORA_ESTRADA_MANTER") == "1"
    pasta = tempfile.mkdtemp(prefix="kelmora-estrada-wine-")
    # CUPS runs its backends as its own user (lp when it runs as root): they open the spool
    # files inside this folder.
    os.chmod(pasta, 0o711)
    processos = Processos()
    # SIGTERM and SIGINT end the run through the same clean-up as a failure.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        principal(build_windows, build_linux, pasta, processos)
        log("passou")
        return 0
    except Falha as e:
        manter = True
        log("FALHOU: %s" % e)
        return 1
    except KeyboardInterrupt:
        return 1
    finally:
        processos.encerrar()
        if manter:
            log("pasta da execução mantida: %s" % pasta)
        else:
            shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
