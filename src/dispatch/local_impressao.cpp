#include "dispatch/impressao.h"

#include "platform/activity_log.h"
#include "printing/ticket_entry_points.h"

namespace kelmora::dispatch {

namespace {

using store::RecordSet;
using store::Valor;

constexpr const char* kCabecalhoDoPedido =
    "select p.codigopedido, p.codigopedidoifood, "
    "substr(p.data, 9,2)||\"/\"||substr(p.data, 6,2)||\"/\"||substr(p.data, 1,4)||\" \"||"
    "substr(p.data, 12,8) as data, "
    "p.observacao, p.retirarlocal, p.valortotal, p.valorfrete, p.valordesconto, p.valortroco, "
    "p.troco, "
    "p.nome, p.cpfcnpj, p.rgie, p.logradouro, p.numero, p.bairro, p.cidade, p.uf, p.cep, "
    "p.telefone, "
    "p.codigopedidoentrega, "
    "substr(p.dataentrega, 9,2)||\"/\"||substr(p.dataentrega, 6,2)||\"/\"||"
    "substr(p.dataentrega, 1,4)||\" \"||substr(p.dataentrega, 12,8) as dataentrega, "
    "p.qrcode, p.codigopedidoformapagamento, p.valor, p.prepago, p.descontoentrega, "
    "p.codigotransacao, p.formapagamentonome "
    "from pedido p "
    "where p.codigoPedido=:codigoPedido ";

constexpr const char* kItensDoPedido =
    "select \"P\" AS TIPO, "
    "1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, PP.CODIGOPEDIDOPRODUTO AS "
    "CODIGOCOMANDAPRODUTO, "
    "PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, PP.UNIDADEMEDIDA, PP.QUANTIDADE, "
    "PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, "
    "(select P.observacao from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as "
    "observacaocomanda  "
    "FROM PEDIDOPRODUTO PP "
    "where Pp.CodigoPedido=:CodigoPedido  ";

constexpr const char* kAdicionaisDoPedido =
    "select \"A\" AS TIPO,  "
    "2 AS CODIGOCOMANDA,  "
    "SP.CODIGOPEDIDO AS NUMERO,  "
    "SP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO,   "
    "SP.CODIGOPRODUTO,  "
    "SP.NOME AS NOMEPRODUTO,  "
    "SP.UnidadeMedida, "
    "SP.QUANTIDADE,  "
    "SP.VALORUNITARIO,  "
    "SP.TOTAL AS VALORTOTAL,  "
    "SP.OBSERVACAO,  "
    "PP.CODIGOPRODUTOGRUPO,  "
    "PP.GRUPONOME AS NOME,  "
    "PP.CAMINHO,  "
    "PP.MODELO,   "
    "(select P.observacao from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as "
    "observacaocomanda   "
    "FROM PEDIDOSUBPRODUTO SP INNER JOIN PEDIDOPRODUTO PP ON PP.CODIGOPEDIDO=SP.CODIGOPEDIDO "
    "AND  "
    "PP.CODIGOPEDIDOPRODUTO=SP.CODIGOPEDIDOSUBPRODUTO  "
    "where  "
    "sp.CODIGOPEDIDO=:CODIGOPEDIDO and sp.CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOPRODUTO ";

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// The ticket's lines as the layout reads them from RMDPedido.
printing::DadosImpressaoPedido DadosDoTicket(RecordSet& pedido, std::string_view tipo) {
  printing::DadosImpressaoPedido dados;
  dados.Tipo = std::string(tipo);
  pedido.Primeiro();
  if (!pedido.Fim()) {
    dados.Numero = pedido.Inteiro("Numero");
    dados.OBSERVACAOCOMANDA = pedido.Texto("OBSERVACAOCOMANDA");
    if (!pedido.Nulo("DataEntrega")) dados.DataEntrega = pedido.DataHora("DataEntrega");
  }
  for (; !pedido.Fim(); pedido.Proximo()) {
    dados.Linhas.push_back(
        printing::LinhaImpressaoPedido{pedido.Texto("TIPO"), pedido.Real("Quantidade"),
                                       pedido.Texto("NomeProduto"), pedido.Texto("Observacao")});
  }
  pedido.Primeiro();
  return dados;
}

printing::DadosArquivoPedido DadosDoRecibo(RecordSet& empresa, RecordSet& cabecalho,
                                           RecordSet& linhas) {
  printing::DadosArquivoPedido dados;
  empresa.Primeiro();
  if (!empresa.Fim()) {
    dados.Empresa = printing::EmpresaDoRecibo{
        empresa.Texto("Nome"), empresa.Texto("Dados"), empresa.Texto("Telefone"),
        empresa.Texto("MensagemRodape"), empresa.Inteiro("PulaLinhaRodape")};
  }
  cabecalho.Primeiro();
  printing::CabecalhoDoRecibo& p = dados.Pedido;
  p.Data = cabecalho.DataHora("Data");
  p.DataEntrega = cabecalho.Texto("DataEntrega");
  p.CodigoPedido = cabecalho.Inteiro("CodigoPedido");
  p.Nome = cabecalho.Texto("Nome");
  p.RetirarLocal = cabecalho.Logico("RetirarLocal");
  p.Logradouro = cabecalho.Texto("Logradouro");
  p.Numero = cabecalho.Texto("Numero");
  p.Bairro = cabecalho.Texto("Bairro");
  p.Cidade = cabecalho.Texto("Cidade");
  p.UF = cabecalho.Texto("UF");
  p.Telefone = cabecalho.Texto("Telefone");
  p.Observacao = cabecalho.Texto("Observacao");
  p.ValorTotal = cabecalho.Real("ValorTotal");
  p.ValorFrete = cabecalho.Real("ValorFrete");
  p.ValorTroco = cabecalho.Real("ValorTroco");
  p.Troco = cabecalho.Real("Troco");
  p.FormaPagamentoNome = cabecalho.Texto("FormaPagamentoNome");
  for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo()) {
    printing::LinhaDoRecibo linha;
    linha.TIPO = linhas.Texto("TIPO");
    linha.CodigoProduto = linhas.Inteiro("CodigoProduto");
    linha.NomeProduto = linhas.Texto("NomeProduto");
    linha.Quantidade = linhas.Real("Quantidade");
    linha.UnidadeMedida = linhas.Texto("UnidadeMedida");
    linha.ValorUnitario = linhas.Real("valorunitario");
    linha.ValorTotal = linhas.Real("ValorTotal");
    if (!linhas.Nulo("observacao")) linha.Observacao = linhas.Texto("observacao");
    dados.Linhas.push_back(std::move(linha));
  }
  return dados;
}

std::optional<printing::EntradaDoPedido> EntradaDoModelo(std::string_view modelo) {
  if (modelo == "Epson") return printing::EntradaDoPedido::Epson;
  if (modelo == "Bematech") return printing::EntradaDoPedido::Bematech;
  if (modelo == "Daruma") return printing::EntradaDoPedido::Daruma;
  if (modelo == "Elgin") return printing::EntradaDoPedido::Elgin;
  return std::nullopt;
}

}  // namespace

bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo) {
  ctx.Log("LocalImpressao", "Iniciando Impressao");
  RecordSet& pedido = ctx.sets.RMDPedido;
  printing::TfImpressaoPedidos formulario(ctx.formulario);
  formulario.AtribuirPortaImpressora(caminho);
  const printing::DadosImpressaoPedido dados = DadosDoTicket(pedido, tipo);
  if (const auto entrada = EntradaDoModelo(modelo)) {
    printing::ImpressaoPedido(formulario, ctx.formulario, dados, *entrada, ctx.servico.formatos);
  }
  const bool saiu = formulario.vSaiuImpressao;
  const std::string numero = pedido.Texto("Numero");
  const std::string impressora = pedido.Texto("Caminho");
  const std::string modeloDaLinha = pedido.Texto("Modelo");
  const std::string erro = Aparado(formulario.vMensageRetornoErro);
  const std::string status = Aparado(formulario.vMensageRetornoLerStatus);
  if (!saiu && (!erro.empty() || !status.empty())) {
    ctx.servico.console.MostrarAlerta("Alerta Impressão KelmoraPDV",
                                      "Comanda : " + numero + "\r\nImpressora : " + impressora +
                                          "\r\nModelo : " + modeloDaLinha + "\r\nErro : " + erro +
                                          "\r\nStatus : " + status);
  }
  const std::string resumo = "Comanda : " + numero + " Verificar Impressora : " + impressora +
                             " Modelo : " + modeloDaLinha +
                             " Erro : " + formulario.vMensageRetornoErro + " Status : " + status;
  ctx.Log("LocalImpressao", resumo);
  ctx.LinhaDeTela(resumo);
  return saiu;
}

bool ImprimirReciboPedido(const ContextoDeImpressao& ctx, int codigoPedido) {
  RecordSet& cabecalho = ctx.sets.RMDArquivoPedido;
  RecordSet& linhas = ctx.sets.RMDArquivoPedidoProduto;
  store::ComandoSql consulta = ctx.banco.Preparar(kCabecalhoDoPedido);
  consulta.Vincular("codigoPedido", Valor(std::int64_t{codigoPedido}));
  cabecalho.Esvaziar();
  cabecalho.CopiarDados(consulta.Abrir());
  linhas.DefinirOrdem("");
  linhas.Esvaziar();
  if (cabecalho.Vazio()) return false;

  cabecalho.Primeiro();
  store::ComandoSql itens = ctx.banco.Preparar(kItensDoPedido);
  itens.Vincular("CodigoPedido", cabecalho.ValorDe("CodigoPedido"));
  RecordSet linhasDoPedido = itens.Abrir();
  if (!linhasDoPedido.Vazio()) {
    linhas.CopiarDados(linhasDoPedido);
    store::ComandoSql adicionais = ctx.banco.Preparar(kAdicionaisDoPedido);
    for (linhasDoPedido.Primeiro(); !linhasDoPedido.Fim(); linhasDoPedido.Proximo()) {
      adicionais.LimparVinculos();
      adicionais.Vincular("CODIGOPEDIDO", linhasDoPedido.ValorDe("NUMERO"));
      adicionais.Vincular("CODIGOPEDIDOPRODUTO", linhasDoPedido.ValorDe("CODIGOCOMANDAPRODUTO"));
      linhas.CopiarDados(adicionais.Abrir());
    }
  }
  linhas.DefinirOrdem("CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A");

  const std::string& porta = ctx.configuracao.Impressora;
  const std::string& nomeModelo = ctx.configuracao.Modelo;
  printing::TfImpressaoPedidos formulario(ctx.formulario);
  formulario.AtribuirPortaImpressora(porta);
  const printing::AmbienteDoRecibo ambienteDoRecibo{ctx.configuracao.HostMapas,
                                                    ctx.servico.formatos, ctx.servico.paginas};
  const std::filesystem::path arquivo = printing::MontaArquivoPedido(
      ctx.formulario, DadosDoRecibo(ctx.sets.RMDEmpresa, cabecalho, linhas), ambienteDoRecibo);
  std::error_code existe;
  if (std::filesystem::exists(arquivo, existe)) {
    if (const auto modelo = ModeloDoRecibo(nomeModelo)) {
      formulario.ImprimirArquivo(arquivo, *modelo, true, false, false);
    }
  }

  linhas.Primeiro();
  const std::string numero = linhas.Fim() ? std::string() : linhas.Texto("Numero");
  const std::string erro = Aparado(formulario.vMensageRetornoErro);
  const std::string status = Aparado(formulario.vMensageRetornoLerStatus);
  if (!formulario.vSaiuImpressao && (!erro.empty() || !status.empty())) {
    ctx.servico.console.MostrarAlerta(
        "Alerta Impressão Recibo KelmoraPDV",
        "Recibo Pedido : " + numero + "\r\nImpressora LOCAL : " + porta +
            "\r\nModelo : " + nomeModelo + "\r\nErro : " + erro + "\r\nStatus : " + status);
  }
  const std::string resumo = "Recibo Pedido : " + numero +
                             " Verificar Impressora LOCAL : " + porta + " Modelo : " + nomeModelo +
                             " Erro : " + formulario.vMensageRetornoErro + " Status : " + status;
  ctx.Log("LocalImpressao", resumo);
  ctx.LinhaDeTela(resumo);
  return formulario.vSaiuImpressao;
}

}  // namespace kelmora::dispatch
