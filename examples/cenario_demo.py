#!/usr/bin/env python3
"""Writes the demo scenario of the service simulator: a cantina with a kitchen printer
(Epson) and a bar printer (Bematech), open comandas, delivery and pick-up orders, and
templates for the comandas and orders that keep arriving while the demo runs.

Usage: cenario_demo.py PORTA_COZINHA PORTA_BAR > cenario.json
"""
import json
import sys

cozinha, bar = sys.argv[1], sys.argv[2]


def grupo(codigo, nome, porta, modelo):
    return {"CodigoProdutoGrupo": codigo, "CodigoReferencia": "G%d" % codigo, "Nome": nome,
            "ImpressoraGrupo": {"Caminho": "TCP:127.0.0.1:%s" % porta, "Modelo": modelo}}


COZINHA = grupo(1, "Cozinha", cozinha, "Epson")
BAR = grupo(2, "Bar", bar, "Bematech")


def item(nome, quantidade, valor, grupo_do_item, obs="", adicionais=()):
    return {"CodigoProduto": sum(map(ord, nome)) % 900 + 100, "Nome": nome,
            "Quantidade": quantidade, "ValorTotal": valor * quantidade, "Observacao": obs,
            "Grupo": grupo_do_item,
            "ListaSubProduto": [{"Nome": a, "Quantidade": 1, "ValorUnitario": 4.5,
                                 "ValorTotal": 4.5, "Medida": "UN"} for a in adicionais]}


def produto_pedido(nome, quantidade, valor, grupo_do_item, adicionais=()):
    return {"Quantidade": quantidade, "ValorUnitario": valor, "Valor": valor,
            "Total": valor * quantidade,
            "Produto": {"CodigoProduto": sum(map(ord, nome)) % 900 + 100, "Nome": nome,
                        "UnidadeMedida": {"Sigla": "UN"},
                        "Grupo": {"CodigoProdutoGrupo": grupo_do_item["CodigoProdutoGrupo"],
                                  "Nome": grupo_do_item["Nome"],
                                  "ImpressoraGrupo": grupo_do_item["ImpressoraGrupo"]}},
            "ListaSubProduto": [{"Quantidade": 1, "ValorUnitario": 5, "Valor": 5, "Total": 5,
                                 "Produto": {"CodigoProduto": 901, "Nome": a}}
                                for a in adicionais]}


def pedido(situacao, nome, retirar, itens, pagamento, troco=0):
    total = sum(i["Total"] for i in itens) + (0 if retirar else 7)
    return {"Situacao": situacao, "RetirarLocal": retirar, "ValorTotal": total,
            "ValorFrete": 0 if retirar else 7, "ValorTroco": troco,
            "Troco": max(0, troco - total) if troco else 0,
            "Observacao": "Interfone quebrado, ligar ao chegar" if not retirar else "",
            "Pessoa": {"Nome": nome, "CpfCnpj": "12345678909",
                       "Endereco": {"Logradouro": "Rua das Flores", "Numero": "120",
                                    "Bairro": "Centro", "Cidade": "São Paulo", "Uf": "SP",
                                    "Cep": "01001000"},
                       "Telefone": {"Numero": "11987654321"}},
            "PedidoEntrega": {"DataEntrega": "15/12/2026 20:30:00"},
            "ListaFormaPagamento": [{"Valor": total, "PrePago": False,
                                     "FormaPagamento": {"Nome": pagamento}}],
            "ListaProduto": itens}


cenario = {
    "usuarios": [{"Usuario": "cantina", "Senha": "demo-1234", "Email": "cantina@kelmora.test",
                  "CodigoUsuario": 7, "CodigoEmpresa": 42}],
    "validadeCodigoMinutos": 60,
    "empresa": {"Nome": "Cantina da Nona", "RazaoSocial": "Cantina da Nona Ltda",
                "CpfCnpj": "12345678000199", "RgIe": "ISENTO",
                "Endereco": {"Logradouro": "Rua Augusta", "Numero": "1500",
                             "Bairro": "Consolação", "Cidade": "São Paulo", "Uf": "SP"},
                "ListaTelefone": [{"Numero": "1133334444"}]},
    "grupos": [{"CodigoComanda": 1, "Nome": "Cozinha", "Caminho": "127.0.0.1", "Modelo": "Epson"},
               {"CodigoComanda": 2, "Nome": "Bar", "Caminho": "COM3", "Modelo": "Bematech"}],
    "comandas": [
        {"Numero": 7, "Observacao": "Mesa da janela",
         "ListaComandaProduto": [item("Coca-Cola", 2, 6.5, BAR, "sem gelo"),
                                 item("Pizza Margherita", 0.5, 58, COZINHA,
                                      adicionais=["Borda recheada"]),
                                 item("Água com gás", 1, 4, None)]},
        {"Numero": 12,
         "ListaComandaProduto": [item("Filé à parmegiana", 2, 64.9, COZINHA, "bem passado"),
                                 item("Caipirinha", 3, 18, BAR)]},
    ],
    "pedidos": [
        pedido("AGUARDANDO", "Ana Souza", False,
               [produto_pedido("Pizza Calabresa", 1, 52, COZINHA, ["Borda catupiry"]),
                produto_pedido("Guaraná 2L", 1, 12, BAR)], "Dinheiro", troco=100),
        pedido("ACEITO", "Bruno Lima", True,
               [produto_pedido("Lasanha", 2, 39.9, COZINHA)], "Cartão de crédito"),
    ],
    "geracao": {
        "comandas": [{"Observacao": "Chegou agora",
                      "ListaComandaProduto": [item("Chopp", 2, 11, BAR),
                                              item("Porção de fritas", 1, 29, COZINHA)]}],
        "pedidos": [pedido("AGUARDANDO", "Carla Dias", False,
                           [produto_pedido("Hambúrguer", 2, 32, COZINHA)], "Pix")],
    },
}
json.dump(cenario, sys.stdout, ensure_ascii=False, indent=1)
