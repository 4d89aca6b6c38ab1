#!/usr/bin/env python3
"""Writes an XPM picture (the window's icons) as a PNG file: xpm_para_png.py IN.xpm OUT.png.

Only what the project's icons use: one line per row, colours as #RRGGBB or None (transparent).
"""
import re
import struct
import sys
import zlib


def ler_xpm(caminho):
    linhas = re.findall(r'"((?:[^"\\]|\\.)*)"', open(caminho, encoding="latin-1").read())
    largura, altura, ncores, cpp = (int(v) for v in linhas[0].split()[:4])
    cores = {}
    for linha in linhas[1:1 + ncores]:
        chave, resto = linha[:cpp], linha[cpp:].split()
        valor = resto[resto.index("c") + 1]
        if valor.lower() == "none":
            cores[chave] = (0, 0, 0, 0)
        elif valor.startswith("#") and len(valor) == 7:
            cores[chave] = (int(valor[1:3], 16), int(valor[3:5], 16), int(valor[5:7], 16), 255)
        else:
            sys.exit(f"{caminho}: cor {valor!r} não suportada")
    linhas_de_pixels = linhas[1 + ncores:1 + ncores + altura]
    if len(linhas_de_pixels) != altura:
        sys.exit(f"{caminho}: esperadas {altura} linhas de pixels")
    pixels = []
    for linha in linhas_de_pixels:
        pixels.append([cores[linha[i * cpp:(i + 1) * cpp]] for i in range(largura)])
    return largura, altura, pixels


def gravar_png(caminho, largura, altura, pixels):
    def bloco(tipo, dados):
        return (struct.pack(">I", len(dados)) + tipo + dados +
                struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF))

    cru = b"".join(b"\x00" + bytes(c for px in linha for c in px) for linha in pixels)
    with open(caminho, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 6, 0, 0, 0)))
        f.write(bloco(b"IDAT", zlib.compress(cru, 9)))
        f.write(bloco(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("uso: xpm_para_png.py ENTRADA.xpm SAIDA.png")
    gravar_png(sys.argv[2], *ler_xpm(sys.argv[1]))
