/*
 * Holds the main menu as two static tables, submenus and commands, builds the Qt menu from them
 * and carries out a command when its item is chosen. A click passes only the item name to the main
 * window; Executa finds the row by that name and its Modo selects the method that opens the
 * window. Those methods share the form factory, the main window's counters and a set of global
 * mode variables that the opened forms work with. A document's Tag carries the result of the
 * salesman login: negative means refused. Several commands share one window class, so the item
 * name, not the class, tells them apart.
 */
#include "norvane/core/U_MenuPrincipal.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <stdexcept>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/USplash.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"

using M = TModoAbertura;

// Each row gives the parent's name, the submenu's own name, its caption and its Tag; an empty
// parent puts the submenu on the menu bar, in row order. Names are the keys that the command table
// and the parent column refer to, so they must be unique and plain ASCII, since they are read as
// Latin-1. Captions are read as UTF-8 and may carry accents.
const std::vector<TSubmenu>& SubmenusDoMenuPrincipal() {
  // Built on the first call and kept until the program ends; the function hands out a const
  // reference, so callers share one table.
  static const std::vector<TSubmenu> s = {
      {"", "Cadastros", "Cadastros", 1},
      {"", "Vendas", "Vendas", 1},
      {"", "Movimentacoes", "Movimentações", 1},
      {"", "Listagens", "Listagens", 1},
      {"", "Relatorios", "Relatórios", 1},
      {"", "Configuracoes", "Configurações", 1},
      {"", "Controle_Acesso", "Acesso", 1},
      {"Cadastros", "Cadastros_Cliente", "Cliente", 1},
      {"Cadastros", "Cadastros_Estoque", "Estoque", 1},
      {"Cadastros", "Cadastros_Servicos", "Serviços", 1},
      {"Cadastros", "Cadastros_Financeiro", "Financeiro", 1},
      {"Cadastros", "Cadastros_Funcionario", "Funcionário", 0},
      {"Cadastros", "Cadastros_Fornecedor", "Fornecedor", 1},
      {"Cadastros", "Cadastros_Romaneio", "Romaneio", 0},
      {"Cadastros", "Cadastros_Notas_Fiscais", "Notas Fiscais (Entrada/Saida)", 1},
      {"Cadastros", "Cadastros_Usuario", "Usuário", 1},
      {"Movimentacoes", "Movimentacoes_Cliente", "Cliente", 1},
      {"Movimentacoes_Cliente", "Movimentacoes_Cliente_Fatura_Duplicata", "Fatura / Duplicata", 1},
      {"Movimentacoes", "Movimentacoes_Estoque", "Estoque", 1},
      {"Movimentacoes", "Movimentacoes_Romaneio", "Romaneio", 0},
      {"Movimentacoes", "Movimentacoes_Financeiro", "Financeiro", 1},
      {"Movimentacoes", "Movimentacoes_Funcionario", "Funcionário", 0},
      {"Movimentacoes", "Movimentacoes_Sintegra", "Sintegra", 1},
      {"Listagens", "Listagens_Balanco", "Balanço", 1},
      {"Relatorios", "Relatorios_Recebimentos", "Recebimentos", 1},
      {"Relatorios", "Relatorios_Vendas", "Vendas", 1},
      {"Relatorios", "Relatorios_Estoque", "Estoque", 1},
      {"Relatorios", "Relatorios_Cliente", "Cliente", 0},
      {"Relatorios", "Relatorios_Servicos", "Serviços", 1},
      {"Relatorios", "Relatorios_Pedidos_OS", "Pedidos / OS", 0},
      {"Relatorios", "Relatorios_Impostos", "Impostos", 0},
      {"Relatorios", "Relatorios_Funcionario", "Funcionário", 0},
      {"Relatorios", "Relatorios_Financeiro", "Financeiro", 1},
      {"Relatorios_Financeiro", "Relatorios_Financeiro_Contas_a_Receber", "Contas a Receber", 1},
      {"Configuracoes", "Configuracoes_Nota_Fiscal_Saida", "Nota Fiscal de Saída", 0},
      {"Configuracoes", "Configuracoes_Boleto_Remessa", "Boleto/Remessa", 0},
  };
  return s;
}

// Each row gives the submenu, caption, item name, Tag, window class, opening mode, shortcut, the
// method called on a new document and, when present, the hidden flag. Row order is menu order. The
// item name is the command's identity: the opening methods below compare it as text to choose
// special behaviour, so a renamed item must be renamed there too. It must also be unique, because
// the lookup by name keeps only the last row of a repeated name.
const std::vector<TComandoMenu>& ComandosDoMenuPrincipal() {
  static const std::vector<TComandoMenu> c = {
      // ---- Cadastros
      {"Cadastros_Cliente", "Cliente", "Cadastro_de_Clientes", 1, "TFrmCadCliente", M::L, "", ""},
      {"Cadastros_Cliente", "Tipo de Cliente", "Cadastro_de_Tipo_de_Cliente", 1, "TFrmCadTipoCliente", M::L, "", ""},
      {"Cadastros_Cliente", "Prazos", "Cadastro_de_Prazo", 0, "TFrmCadPrazo", M::L, "", ""},
      {"Cadastros_Cliente", "Descontos", "Cadastro_de_Desconto", 1, "TFrmCadDesconto", M::L, "", ""},
      {"Cadastros_Cliente", "Local de Cobrança", "Cadastro_de_Local_de_Cobranca", 0, "TFrmCadLocalCobranca", M::L, "", ""},
      {"Cadastros_Cliente", "Atividade Comercial", "Cadastro_de_Atividade_Comercial", 1, "TFrmCadAtivComercial", M::L, "", ""},
      {"Cadastros_Cliente", "Agências de Publicidade", "Agencia_publicidade", 0, "TFrmCadAgenciaPubl", M::L, "", ""},
      {"Cadastros_Cliente", "Formas de Pontuação", "Cadastro_Cliente_FormaPontuacao", 0, "TFrmCadFormaPontuacao", M::W, "", ""},
      {"Cadastros_Cliente", "Premiação", "Cadastro_Cliente_Premiacao", 0, "TFrmCadPremiacao", M::W, "", ""},
      {"Cadastros_Estoque", "Produto", "Cadastro_de_Produto", 1, "TFrmCadProduto", M::L, "", ""},
      {"Cadastros_Estoque", "Grupo", "Cadastro_de_Grupo", 1, "TFrmCadGrupoN1", M::L, "", ""},
      {"Cadastros_Estoque", "Sub-Grupo N1", "Cadastro_de_Sub_GrupoN1", 0, "TFrmCadGrupoN2", M::L, "", ""},
      {"Cadastros_Estoque", "Sub-Grupo N2", "Cadastro_de_Sub_GrupoN2", 0, "TFrmCadGrupoN3", M::L, "", ""},
      {"Cadastros_Estoque", "Família", "Cadastro_de_Familia", 0, "TFrmCadFamilia", M::L, "", ""},
      {"Cadastros_Estoque", "Aplicação", "Cadastro_de_Aplicacao", 0, "TFrmCadAplicacao", M::L, "", ""},
      {"Cadastros_Estoque", "ICMS", "Cadastro_de_ICMS", 1, "TFrmCadICMS", M::L, "", ""},
      {"Cadastros_Estoque", "IPI", "Cadastro_de_IPI", 1, "TFrmCadIPI", M::L, "", ""},
      {"Cadastros_Estoque", "Situação Tributária", "Cadastro_de_Situacao_Tributaria", 1, "TFrmCadSituacaoTributaria", M::L, "", ""},
      {"Cadastros_Estoque", "Comissão Sobre Produtos", "Cadastro_de_Comissao_Sobre_Produtos", 0, "TFrmCadComissaoProduto", M::L, "", ""},
      {"Cadastros_Servicos", "Serviços", "Cadastro_de_Servicos", 1, "TFrmCadServico", M::L, "", ""},
      {"Cadastros_Servicos", "Tipos de Serviços", "Cadastro_de_Tipos_de_Servicos", 1, "TFrmCadTipo", M::L, "", ""},
      {"Cadastros_Servicos", "Situações de OS", "Situacao_de_OS", 0, "TFrmCadSituacaoOS", M::L, "", ""},
      {"Cadastros_Servicos", "Itens do Serviço", "Itens_do_Servico", 0, "TFrmCadItemServico", M::L, "", ""},
      {"Cadastros_Financeiro", "Contas", "Cadastro_de_Contas", 1, "TFrmCadConta", M::L, "", ""},
      {"Cadastros_Financeiro", "Contas de Crédito", "Contas_de_Credito", 0, "TFrmCadContaCred", M::L, "", ""},
      {"Cadastros_Financeiro", "Custo Especifico", "Centros_de_Custo", 0, "TFrmCadCentrodeCusto", M::L, "", ""},
      {"Cadastros_Financeiro", "Empresa Pagadora", "EmpresaPagadora", 0, "TFrmCadEmpresaPag", M::L, "", ""},
      {"Cadastros_Financeiro", "Tipo de Serviço (ISS)", "TipodeServicoISS", 0, "TFrmCadTipoServicoISS", M::L, "", ""},
      {"Cadastros_Financeiro", "Bancos", "Cadastro_de_Bancos", 1, "TFrmCadBanco", M::L, "", ""},
      {"Cadastros_Financeiro", "Forma de Pagamento", "Cadastro_de_Forma_de_Pgto", 1, "TFrmCadFormaPag", M::L, "", ""},
      {"Cadastros_Financeiro", "Prazos de Pagamento", "Cadastro_de_Prazos_Pgto", 1, "TFrmCadPrazoPgto", M::L, "", ""},
      {"Cadastros_Financeiro", "Situação de Cheques", "Cadastro_de_Situacao_de_Cheque", 0, "TFrmCadSituacaoCheque", M::L, "", ""},
      {"Cadastros_Financeiro", "Alínea de Cheque", "CadastrodeAlinea", 0, "TFrmCadAlinea", M::L, "", ""},
      {"Cadastros_Financeiro", "Juros do Grupo de Produtos", "CadastrodeJuros1", 0, "TFrmCadJuros", M::L, "", ""},
      {"Cadastros_Financeiro", "Tipo de Saída Cheque", "Cadastro_Tipo_Saida_Cheque", 0, "TFrmChequeTipoSaida", M::L, "", ""},
      {"Cadastros_Financeiro", "Carteira para Duplicata", "Cadastro_de_Carteira_pra_Duplicata", 0, "TFrmCadCarteiraDuplicata", M::L, "", ""},
      {"Cadastros_Financeiro", "Banco para Duplicata", "Cadastro_Banco_Para_Duplicata", 0, "TfrmCadBancoDuplicata", M::L, "", ""},
      {"Cadastros_Financeiro", "Situação de Duplicatas bancárias", "Situacao_de_duplicatas_Bancarias", 0, "TFrmCadSituacaoDPL", M::W, "", ""},
      {"Cadastros_Funcionario", "Funcionário", "Cadastro_de_Funcionarios", 0, "TFrmCadFuncionario", M::L, "", ""},
      {"Cadastros_Funcionario", "Funções", "Cadastro_de_Funcoes", 0, "TFrmCadFuncao", M::L, "", ""},
      {"Cadastros_Funcionario", "Comissões", "Cadastro_de_Comissao_Funcionarios", 0, "TFrmCadComissaoFuncionario", M::L, "", ""},
      {"Cadastros_Funcionario", "Expediente", "Expediente1", 0, "TFrmCadExpediente", M::W, "", ""},
      {"Cadastros_Fornecedor", "Fornecedor", "Cadastro_de_Fornecedores", 1, "TFrmCadFornecedor", M::L, "", ""},
      {"Cadastros_Fornecedor", "Transportadora", "Cadastro_de_Transportadoras", 1, "TFrmCadTransportadora", M::L, "", ""},
      {"Cadastros_Fornecedor", "Representante", "Cadastro_de_Representantes", 1, "TFrmCadRepresentante", M::L, "", ""},
      {"Cadastros_Fornecedor", "Classificação", "Cadastro_Fornecedor_Classificacao", 0, "TFrmCadClassifornec", M::L, "", ""},
      {"Cadastros_Fornecedor", "Tipo de Serviço", "Cadastro_Fornecedor_TipodeServico", 0, "TFrmCadTipoServicoFornec", M::L, "", ""},
      {"Cadastros_Romaneio", "Veículos", "Cadastro_Romaneio_Veiculos", 0, "TFrmCadVeiculoRomaneio", M::W, "", ""},
      {"Cadastros_Notas_Fiscais", "CFOP", "Cadastro_de_CFOP", 1, "TFrmCadCFOP", M::L, "", ""},
      {"Cadastros_Notas_Fiscais", "Série", "Cadastro_de_Serie", 1, "TFrmCadSerie", M::L, "", ""},
      {"Cadastros_Notas_Fiscais", "&Cidade", "Cadastro_Entrada_Nota_Cidade", 0, "TFrmCadMunicipio", M::L, "", ""},
      {"Cadastros_Notas_Fiscais", "Estados", "Cadastro_Entrada_Nota_Estados", 1, "TFrmCadEstado", M::L, "", ""},
      {"Cadastros_Notas_Fiscais", "MVA", "Cadastro_Nota_Fiscal_MVA", 1, "TFrmCadMVA", M::L, "", ""},
      {"Cadastros_Notas_Fiscais", "Tipo de Calculo NF Saída", "Tipo_de_Calculo_NF_Saida", 1, "TFrmCadTipoNFSaida", M::L, "", ""},
      {"Cadastros_Notas_Fiscais", "Mensagem Rodape NF Saída", "Mensagem_Rodape_NF_Saida", 1, "TFrmMensagemRodapeNFSaida", M::L, "", ""},
      {"Cadastros_Usuario", "Usuários", "Cadastro_de_Usuarios", 1, "TFrmCadUsuario", M::L, "", ""},
      {"Cadastros_Usuario", "Grupos de Usuários", "Cadastro_de_Grupo_Usuarios", 1, "TFrmCadGrupoUsuario", M::L, "", ""},
      {"Cadastros", "Manutenção da Empresa", "Manutencao_da_Empresa", 1, "TFrmCadEmpresa", M::L, "", ""},
      {"Cadastros", "Agenda Telefônica", "Agenda_Telefonica", 1, "TFrmCadAgenda", M::W, "Ctrl+A", ""},
      {"Cadastros", "Calculadora", "Calculadora", 1, "TFrmCalculadora", M::W, "Ctrl+K", ""},
      // ---- Vendas
      {"Vendas", "Consulta de Produtos", "Consulta_de_Produtos", 1, "TFrmEscolheProduto", M::X, "Ctrl+C", ""},
      {"Vendas", "Pré-Venda Rápida", "Pre_Venda_Rapida", 1, "TFrmFastVenda", M::D, "Ctrl+2", "AbreVendaRapida"},
      {"Vendas", "Pré-Vendas em Aberto", "Pre_Vendas_em_Aberto", 1, "TFrmPainelPedido", M::P, "F1", ""},
      {"Vendas", "Pré-Venda", "Pre_Venda", 1, "TFrmPedidoVenda", M::D, "Ctrl+F1", "AbrePedidoVenda"},
      {"Vendas", "Ordens de Serviço em Aberto", "Ordens_de_Servico_em_Aberto", 1, "TFrmPainelOS", M::P, "F2", ""},
      {"Vendas", "Ordem de Serviço", "Ordem_de_Servico", 1, "TFrmOrdemServico", M::D, "Ctrl+F2", "AbreOrdemServico"},
      {"Vendas", "Orçamentos em Aberto", "Orcamentos_em_Aberto", 1, "TFrmPainelOrcamento", M::P, "F3", ""},
      {"Vendas", "Orçamento", "Orcamento", 1, "TFrmOrcamento", M::D, "Ctrl+F3", ""},
      // The same key as "Orçamento" would reach "Orçamento" only: this item has none of its own.
      {"Vendas", "Orçamento OS", "OrcamentoOS", 0, "TFrmOrcamentoOS", M::D, "", ""},
      {"Vendas", "Pedidos Encerrados", "Pedidos_Encerrados", 1, "TFrmPedidoVenda", M::D, "Ctrl+R", "ModoEncerrados"},
      {"Vendas", "OS Encerradas", "Ordens_Servico_Encerradas", 1, "TFrmOrdemServico", M::D, "Ctrl+N", "ModoEncerradas"},
      {"Vendas", "Cheques do Pedido", "Cheques_do_Pedido", 1, "TFrmPedidoVenda", M::D, "Ctrl+X", "ModoChequesPedido"},
      {"Vendas", "Cheques da OS", "Cheques_da_Ordem_Servico", 1, "TFrmOrdemServico", M::D, "Ctrl+Alt+X", "ModoChequesOS"},
      {"Vendas", "Reimpressão de Pedido", "Impressao_de_Pedidos", 1, "TFrmReimpressaoPedidoVenda", M::X, "Ctrl+I", ""},
      {"Vendas", "Reimpressão de OS", "Impressao_de_Ordens_de_Servico", 1, "TFrmReimpressaoOrdemServico", M::L, "Ctrl+O", ""},
      {"Vendas", "Devolução Total de Pedido", "Devolucao_Total_de_Pedido", 1, "TFrmDevolucao", M::R, "Ctrl+D", ""},
      {"Vendas", "Devolução Parcial de Pedido", "Devolucao_Parcial_de_Pedido", 1, "TFrmDevolucao", M::R, "Ctrl+E", ""},
      {"Vendas", "Abertura/Fechamento Diário", "Abertura_Fechamento_Diario", 1, "TFrmAbreCaixa", M::M, "Ctrl+L", ""},
      // ---- Movimentações
      {"Movimentacoes_Cliente", "Recebimento", "Movimentacao_Cliente_Recebimento", 1, "TFrmRecebimento", M::L, "Ctrl+F12", ""},
      {"Movimentacoes_Cliente_Fatura_Duplicata", "Criar Fatura", "Movimentacao_Cliente_Fatura_Duplicata_Criar_Fatura", 1, "TFrmMontagemNotas", M::X, "", ""},
      {"Movimentacoes_Cliente_Fatura_Duplicata", "Criar Fatura - QUOLT", "Movimentacao_Cliente_Fatura_Dpl_Criar_Fat_QUOLT", 0, "TFrmMontagemNotas", M::X, "", ""},
      {"Movimentacoes_Cliente_Fatura_Duplicata", "Alterar / Estornar Fatura", "Movimentacao_Cliente_Fatura_Fatura_Alterar_Estornar", 1, "TFrmEstornaMontagem", M::L, "", ""},
      {"Movimentacoes_Cliente_Fatura_Duplicata", "Duplicatas / Boleto Bancário", "Relatorio_Financeiro_Duplicatas_a_Enviar_Banco", 0, "TFrmRelDuplicatasAEnviar", M::W, "", ""},
      // An entry that had no command of its own: it opens the billing notices.
      {"Movimentacoes_Cliente_Fatura_Duplicata", "Avisos Faturamento", "Movimentacao_Cliente_Dpl_Avisos_Faturamento", 0, "TFrmCadAviso", M::L, "", ""},
      {"Movimentacoes_Cliente", "Nota Fiscal Pedidos a Vista", "Nota_Fiscal_Pedido_a_Vista", 0, "TFrmNotaFiscalEditavel", M::N, "", ""},
      {"Movimentacoes_Cliente", "Nota Fiscal de Cupons a Vista", "Nota_Fiscal_de_Cupons", 0, "TFrmNotaFiscalEditavel", M::N, "", ""},
      {"Movimentacoes_Cliente", "Nota Fiscal Editável", "Nota_Fiscal_Editavel", 1, "TFrmNotaFiscalEditavel", M::N, "", ""},
      {"Movimentacoes_Cliente", "Nota Fiscal - ZOVERE", "Nota_Fiscal_QUOLT", 0, "TFrmNotaFiscalEditavel", M::N, "", ""},
      {"Movimentacoes_Cliente", "Carta Correção Nota Fiscal", "Movimentacao_Cliente_Carta_Correcao", 0, "TFrmCorreNotaFiscal", M::W, "", ""},
      {"Movimentacoes_Cliente", "Controle de Pontuação do Cliente", "Movimentacoes_Cliente_ControlePontuacaoCliente", 0, "TFrmControleDePontuacao", M::W, "", ""},
      {"Movimentacoes_Estoque", "Entrada de Produtos", "Movimentacao_Estoque_Entrada_de_Produtos", 1, "TFrmEntProduto", M::X, "", ""},
      {"Movimentacoes_Estoque", "Lista Comparativa", "Movimentacao_Estoque_Lista_Comparativa", 1, "TFrmListaComparativa", M::L, "", ""},
      {"Movimentacoes_Estoque", "Lista Comparativa - Correção", "Movimentacao_Lista_Comparativa_Correcao", 0, "TFrmListaComparativa", M::L, "", ""},
      {"Movimentacoes_Estoque", "Manutenção de Tabela de Preço", "Movimentacao_Estoque_Tabela_Preco", 0, "TFrmAlteraTabelaPreco", M::W, "", ""},
      {"Movimentacoes_Estoque", "Manutenção de Pedidos de Compra", "Movimentacao_Estoque_Manutencao_de_Pedidos_Compras", 1, "TFrmCadPedidoCompra", M::W, "", ""},
      {"Movimentacoes_Estoque", "Geração de Lista Produtos Abaixo do Estoque", "Movimentacao_Estoque_Gerar_Lista_para_Pedidos", 1, "TFrmChama_GeraPedido", M::LM, "", ""},
      {"Movimentacoes_Estoque", "Cotação de Produtos", "Movimentacao_Estoque_Cotacao_de_Produtos", 0, "TFrmCotacaoProdutos", M::W, "", ""},
      {"Movimentacoes_Estoque", "Devolução de Notas de Compra", "Devolucao_de_Notas_de_Compra", 1, "TFrmDevolucaoNC", M::R, "", ""},
      {"Movimentacoes_Romaneio", "Manutenção de Romaneios", "Movimentacoes_Manutencao_de_Romaneios", 0, "TFrmCadRomaneio", M::L, "", ""},
      {"Movimentacoes", "&Saída de Carga", "Movimentacao_SaidaDeCarga", 0, "TFrmCargaDeSaida", M::X, "Ctrl+S", ""},
      {"Movimentacoes_Financeiro", "Lançamentos Geral", "Movimentacao_Fincanceira_Lcto_no_Caixa", 1, "TFrmChamacaixaGeral", M::LM, "", ""},
      {"Movimentacoes_Financeiro", "Lançamentos", "Movimentacao_Finan_Lcto_Caixa_Geral_Recurso", 0, "TFrmCaixaGeralRecurso", M::W, "", ""},
      {"Movimentacoes_Financeiro", "Lançamentos Diários", "Movimentacao_Financeira_Lcto_Caixa_Contabil", 0, "TFrmCaixaContabilidade", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Contas a Pagar", "Movimentacao_Fincanceira_Contas_a_Pagar", 1, "TFrmCadApagar", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Contas a Pagar", "Movimentacao_Fincanceira_Contas_a_PagarMaster", 0, "TFrmCadApagarMaster", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Manutenção de Cheques Recebidos", "Movimentacao_Financeira_Manut_Cheq_Recebidos", 1, "TFrmChequeManutencao", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Emissão de Cheques", "Movimentacao_Fincanceira_Emissao_de_Cheques", 0, "TFrmEmissaoCheques", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Cheques a Lançar no Caixa", "Movimentacao_Fincanceira_Cheques_a_Lancar", 1, "TFrmChequeLancamento", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Cartões a Lançar no Caixa", "Movimentacao_Fincanceira_Cartoes_Lancar", 1, "TFrmCartaoLancamento", M::L, "", ""},
      {"Movimentacoes_Financeiro", "Manutenção de Duplicatas Bancárias Registradas", "Manutencao_de_Duplicatas_bancarias", 0, "TFrmRelDuplicatas", M::W, "", ""},
      {"Movimentacoes_Financeiro", "Impressão de Duplicata Avulsa", "Movimentacao_Fincanceira_Impressao_de_Dpl_Avulsa", 0, "TFrm_ImpDplCarteira", M::W, "", ""},
      {"Movimentacoes_Financeiro", "Impressão de Recibo Avulso", "Impressao_de_Recibo", 1, "TFrmReciboGeral", M::W, "", ""},
      {"Movimentacoes_Financeiro", "Extrato Análitico", "Movimentacao_Financeira_Extrato_Ana", 0, "", M::Nenhum, "", "", true},
      {"Movimentacoes_Funcionario", "Criação de Vales", "Movimentacao_Funcionario_Criacao_de_Vales", 0, "TFrmMontaValeLancar", M::L, "", ""},
      {"Movimentacoes_Funcionario", "Lançamento de Vales", "Movimentacao_Funcionario_Lancamento_Vales", 0, "TFrmMontaValeLancar", M::L, "", ""},
      {"Movimentacoes_Funcionario", "Entrada de Comissão de Serviços", "Movimentacao_Func_Entrada_Comissao_Servicos", 0, "TFrmGeraComissao", M::L, "", ""},
      {"Movimentacoes_Funcionario", "Entrada de Comissão por Pagamentos", "Movimentacao_Func_Entrada_Comissao_Pgto", 0, "TFrmGeraComissaoReceb", M::L, "", ""},
      {"Movimentacoes_Funcionario", "Entrada de Comissão de Vendas", "Movimentacao_Func_Entrada_Comissao_Venda", 0, "TFrmGeraComissaoVenda", M::L, "", ""},
      {"Movimentacoes_Funcionario", "Desconto de Dias do Funcionário", "Movimentacao_Funcionario_Descontar_Dias_Funcionario", 0, "TFrmDiastrab", M::LM, "", ""},
      {"Movimentacoes_Funcionario", "Devolução de Dias do Funcionário", "Movimentacao_Funcionario_Devolucao_Dias_Funcionario", 0, "TFrmDevolveDiastrab", M::LM, "", ""},
      {"Movimentacoes_Funcionario", "Pagamentos - Férias e 13º", "Movimentacao_Funcionario_Pagamentos_Ferias_e_13", 0, "TFrmPgFerias13", M::L, "", ""},
      {"Movimentacoes_Funcionario", "Montagem de Folha de Pagamento", "Movimentacao_Funcionario_Montar_Folha_de_Pagamento", 0, "TFrmChamaFPG", M::LM, "", ""},
      {"Movimentacoes_Funcionario", "Vizualização de Folhas Montadas", "Movimentacao_Funcionario_Vizualizar_Folhas_Montadas", 0, "TFrmMontaFPGAntiga", M::L, "", ""},
      {"Movimentacoes_Sintegra", "Manutenção de Notas de Entrada", "Movimentacao_Estoque_Entrada_de_Produtos_Sintegra", 1, "TFrmEntProduto", M::L, "", ""},
      {"Movimentacoes_Sintegra", "Manutenção de Nota de Saída", "Edita_Cancela_Nota_Fiscal", 1, "TFrmNotaFiscalEditavel", M::N, "", ""},
      {"Movimentacoes_Sintegra", "Manutenção de Redução Z", "Lancar_Reducao_Z", 0, "TFrmLancaReducaoZ", M::W, "", ""},
      {"Movimentacoes_Sintegra", "Manutenção de Frete", "Lancar_Frete", 0, "TFrmLancaFrete", M::W, "", ""},
      {"Movimentacoes_Sintegra", "Gerar Inventário", "Gerar_Inventario", 0, "TFrmSintegraCompleto", M::LM, "", ""},
      {"Movimentacoes_Sintegra", "Gerar Sintegra", "Gerar_Sintegra", 0, "TFrmSintegraCompleto", M::LM, "", ""},
      {"Movimentacoes_Sintegra", "Opções Para NFE", "Movimentacao_Sintegra_OpcoesParaNFe", 0, "TFrmOpcoesNFE", M::M, "", ""},
      {"Movimentacoes", "Comissões de Agências de Publicidade", "Comissoes_de_Agencias_de_Publicidade", 0, "TFrmRelComissoesAgencias", M::L, "", ""},
      // ---- Listagens
      {"Listagens", "Produtos", "Listagens_Produtos", 1, "TFrmRelEstoqueTodos", M::W, "", ""},
      {"Listagens_Balanco", "Balanço", "Inventario", 1, "TFrmInventario", M::L, "", ""},
      {"Listagens_Balanco", "Produto Comprados Após Inicio Balanço", "Produto_Comprados_Inicio_Balanco", 1, "TFrmRelProd_compradosDepoisInventario", M::W, "", ""},
      {"Listagens", "Tabela de Preços", "Tabela_de_Precos", 1, "TFrmRelTabelaPreco", M::W, "", ""},
      {"Listagens", "Listagem de Clientes", "Listagem_de_Clientes", 1, "TFrmRelListagemClientes", M::W, "", ""},
      {"Listagens", "Listagem de Fornecedor", "Listagem_de_Fornecedor", 1, "TFrmRelListagemFornecedor", M::L, "", ""},
      // ---- Relatórios
      {"Relatorios_Recebimentos", "Recebimento", "Relatorio_Recebimento", 1, "TFrmRelRecebimento", M::W, "", ""},
      {"Relatorios_Recebimentos", "Recebimento Apurado de Pedidos", "Relatorio_Recebimento_Apurado", 0, "TFrmRelRecebimentoApuradinhoPedido", M::W, "", ""},
      {"Relatorios_Vendas", "Volume de Vendas", "Relatorio_VolumedeVendas", 0, "TFrmRelEstoquePeso", M::W, "", ""},
      {"Relatorios_Vendas", "Venda Diária", "Relatorio_Venda_Diaria", 1, "TFrmRelVenda", M::L, "", ""},
      {"Relatorios_Vendas", "Vendas por Item", "Relatorios_Estoque_Item", 0, "TFrmRelEstoqueVendaPorItem", M::L, "", ""},
      {"Relatorios_Vendas", "Lucro por Produto", "Relatorios_Estoque_Lucro", 1, "TFrmRelEstoqueLucro", M::W, "", ""},
      {"Relatorios", "O.S. Efetuadas", "OS_Efetuadas", 0, "TFrmRelVendaOS", M::L, "", ""},
      {"Relatorios_Estoque", "Existente", "Relatorios_Estoque_Existente", 1, "TFrmRelEstoqueExistente", M::W, "", ""},
      {"Relatorios_Estoque", "Previsto", "Relatorios_Estoque_Previsto", 1, "TFrmRelEstoquePrevisto", M::W, "", ""},
      {"Relatorios_Estoque", "&Simplificado", "Relatorios_Estoque_Simplificado", 0, "TFrmRelEstoqueSimplificado", M::L, "", ""},
      {"Relatorios_Estoque", "Esgotado", "Relatorios_Estoque_Esgotado", 1, "TFrmRelEstoqueEsgotados", M::W, "", ""},
      {"Relatorios_Estoque", "Abaixo do Minimo", "Relatorios_Estoque_Abaixo_do_Minimo", 1, "TFrmRelEstoqueMinimo", M::W, "", ""},
      {"Relatorios_Estoque", "Abaixo do Ideal", "Relatorios_Estoque_Abaixo_do_Ideal", 1, "TFrmRelEstoqueIdeal", M::W, "", ""},
      {"Relatorios_Estoque", "Preço de Custo/Venda", "Relatorios_Estoque_Preco_Custo_e_Venda", 1, "TFrmRelEstoquePrecoCustoVenda", M::W, "", ""},
      {"Relatorios_Estoque", "Preço de Venda", "Relatorios_Estoque_Preco_de_Venda", 1, "TFrmRelEstoquePrecoVenda", M::W, "", ""},
      {"Relatorios_Estoque", "Data Alteração", "Relatorios_Estoque_Data_de_Alteracao", 1, "TFrmRelEstoqueUltData", M::W, "", ""},
      {"Relatorios_Estoque", "Comparativo Estoque Fiscal / Real", "Relatorios_Estoque_Estoque_a_Tira_Nota", 0, "TFrmRelEstoqueATirarNota", M::W, "", ""},
      {"Relatorios_Estoque", "Entrada/Saída de Produto Específico", "Relatorio_Entrada_Saida_Produto_Especifico", 1, "TFrmRelProdutoEspecifico", M::W, "", ""},
      {"Relatorios_Estoque", "&Entrada/Saída de Produto Especifico Acabado", "EntradaSaidaDeProdutoEspecificoAcabado", 0, "TFrmRelProdutoEspecificoAcabado", M::W, "", ""},
      {"Relatorios_Estoque", "Produtos Desabilitados", "Relatorio_Produtos_Desabilitados", 1, "TFrmRelProdutosDesabilitados", M::W, "", ""},
      {"Relatorios_Estoque", "Preço de Custo Mercadorias Vendidas", "Relatorio_Estoque_PrecoCustoMercVendida", 0, "TFrmRelEstoqueCustoVenda", M::W, "", ""},
      {"Relatorios_Estoque", "Preço de Custo Mercadorias Compradas", "Relatorio_Estoque_PrecoCustoMercComprada", 0, "TFrmRelEstoqueCustoCompra", M::W, "", ""},
      {"Relatorios_Cliente", "Avisos de Faturamento", "Relatorios_Cliente_AvisosdeFaturamento", 0, "TFrmCadAviso", M::L, "", ""},
      {"Relatorios_Cliente", "Aniversariantes", "Relatorios_Cliente_Aniversariantes", 0, "TFrmLembreteAniversario", M::L, "", ""},
      {"Relatorios_Cliente", "Lembretes", "Relatorios_Cliente_Lembretes", 0, "TFrmCadLembreteCliente", M::L, "", ""},
      {"Relatorios_Cliente", "Histórico do Cliente", "Relatorio_Cliente_Historico", 0, "TFrmImportarCliente", M::X, "", ""},
      {"Relatorios_Servicos", "Efetuados", "Relatorio_Servicos_Efetuados", 1, "TFrmRelServicosEfetuados", M::W, "", ""},
      {"Relatorios_Pedidos_OS", "Pedidos/OS a Emitir Nota", "Pedidos_A_Emitir_Nota", 0, "TFrmRelPedidosSemNota", M::W, "", ""},
      {"Relatorios_Pedidos_OS", "Pedidos/OS Por Placa", "Relatorio_PedidosOS_PorPlaca", 0, "TFrmRelPedidosPlaca", M::W, "", ""},
      {"Relatorios_Impostos", "PIS E COFNIS", "Relatorios_Impostos_PISeCOFINS", 0, "TFrmRelProdutosVendidos", M::L, "", ""},
      {"Relatorios_Funcionario", "Comissões de Funcionário", "Relatorio_Funcionario_Servicos_Efetuados", 0, "TFrmRelServicosEfetuadosFuncionario", M::W, "", ""},
      {"Relatorios_Funcionario", "Ponto Eletrônico", "Relatorio_Funcionario_PontoEletronico", 0, "TFrmRelPontoEletronico", M::W, "", ""},
      {"Relatorios_Financeiro_Contas_a_Receber", "Analítico / Sintético", "Relatorio_Finan_Contas_a_Rec_Analitico_Sint", 1, "TFrmContasReceberCliente", M::L, "", ""},
      {"Relatorios_Financeiro_Contas_a_Receber", "Pedidos", "Relatorio_Financeiro_Contas_a_Receber_Pedidos", 1, "TFrmContasReceberNotas", M::L, "", ""},
      {"Relatorios_Financeiro_Contas_a_Receber", "Duplicatas", "Relatorio_Financeiro_Contas_a_Receber_Duplicatas", 1, "TFrmContasReceberFaturas", M::L, "", ""},
      {"Relatorios_Financeiro_Contas_a_Receber", "Cheques", "Relatorio_Financeiro_Contas_a_Receber_Cheques", 1, "TFrmContasReceberCheques", M::L, "", ""},
      {"Relatorios_Financeiro_Contas_a_Receber", "Cartões", "Relatorio_Financeiro_Contas_a_Receber_Cartoes", 1, "TFrmContasReceberCartao", M::L, "", ""},
      {"Relatorios_Financeiro", "Lançamentos - Custo Fixo / Variável", "LanamentoPorContaFixoVariavel", 0, "TFrmRelCaixaFixoVariavel", M::L, "", ""},
      {"Relatorios_Financeiro", "Lançamentos por Contas", "Relatorio_Finan_lancamentos_Por_Contas", 1, "TFrmrelCaixaGeral", M::L, "", ""},
      {"Relatorios_Financeiro", "Lançamentos por Recurso", "Relatorio_Finan_lancamentos_Por_Contas_Credito", 0, "TFrmrelContaCredito", M::L, "", ""},
      {"Relatorios_Financeiro", "Lançamentos por Custo Especifico", "Relatorio_Finan_Lancamentos_Por_CentrodeCusto", 0, "TFrmRelCentrodeCusto", M::L, "", ""},
      {"Relatorios_Financeiro", "Faturas Pagas", "Relatorio_Faturas_Pagas", 0, "TFrmFaturasPagas", M::W, "", ""},
      {"Relatorios", "Devolução", "Relatorio_de_Devolucao", 1, "TFrmRelDevolucao", M::W, "", ""},
      {"Relatorios", "Acesso Sistema", "Relatorio_de_Acesso_ao_Sistema", 0, "TFrmRelHistoricoAcesso", M::W, "", ""},
      {"Relatorios", "&Produtos p/Produção", "ProdutospProduo1", 0, "TFrmRelProducao", M::L, "", ""},
      // ---- Configurações
      {"Configuracoes", "Estoque", "Configuracao_Estoque", 1, "TFrmConfEstoqueEntrada", M::LM, "", ""},
      {"Configuracoes", "Folha de Pagamento", "Configuracao_Folha_de_Pagamento", 0, "TFrmConfFolhaPgto", M::LM, "", ""},
      {"Configuracoes_Nota_Fiscal_Saida", "Impressão Nota Fiscal", "Configuracao_Nota_Fiscal_Saida_Impressao_NF", 1, "TFrmConfigNotaFiscal", M::L, "", ""},
      {"Configuracoes_Nota_Fiscal_Saida", "Nº Nota Fiscal Saída", "Configuracao_Nota_Fiscal_Saida_Num_NF", 1, "TFrmConfNotaFiscal", M::M, "", ""},
      {"Configuracoes_Nota_Fiscal_Saida", "Modelo/Série de Nota Fiscal", "Configuracao_Nota_Fiscal_Saida_Modelo_Serie_NF", 1, "TFrmConfNotaFiscalModelo", M::M, "", ""},
      {"Configuracoes_Nota_Fiscal_Saida", "Nota Fiscal Impressão de Serviçoes", "Conf_Nota_Fiscal_Imprime_Serv", 1, "TFrmConfNotaFiscalImpServico", M::M, "", ""},
      {"Configuracoes_Nota_Fiscal_Saida", "NF-E", "Configuracao_Nota_Fiscal_Saida_NFE", 0, "TFrmConfNFE", M::M, "", ""},
      {"Configuracoes_Boleto_Remessa", "Remessa Bradesco", "Configuracao_Boleto_Remessa_Bradesco", 0, "TFrmConfNumArqRemessa", M::L, "", ""},
      {"Configuracoes", "Vendas", "Configuracao_vendas", 1, "TFrmConfVendas", M::M, "", ""},
      {"Configuracoes", "Fiscal / Impostos", "Configuracao_Fiscal_Impostos", 1, "TFrmConfFiscalImpostos", M::M, "", ""},
      {"Configuracoes", "Financeiro", "Configuracao_Financeiro", 1, "TFrmConfFinanceiro", M::M, "", ""},
      {"Configuracoes", "Impressoras", "configuracao_Impressoras", 1, "TFrmConfImpressora", M::W, "", ""},
      {"Configuracoes", "Configuração de Backup", "Configuracao_de_Backup", 1, "TFrmconfBkup", M::M, "", ""},
      // ---- Acesso
      {"Controle_Acesso", "Menus", "Configuracao_de_Acesso_Usuario", 1, "TFrmConfiguraAcesso", M::L, "", ""},
  };
  return c;
}

// Finds the first command that is not hidden and opens this class, then climbs from its submenu to
// the menu bar, putting each caption in front. TFrmCadICMS stands in Cadastros_Estoque, whose
// parent is Cadastros, and gives "Cadastros » Estoque » ICMS". A class opened by several commands
// gets the path of the first row: TFrmPedidoVenda gives "Vendas » Pré-Venda". A class without such
// a command gives an empty string.
QString CaminhoNoMenu(const QString& Classe) {
  // The ampersand marks the keyboard mnemonic in a caption and has no place in running text:
  // "&Cidade" becomes "Cidade".
  const auto semAtalho = [](const char* Caption) { return QString::fromUtf8(Caption).remove(QLatin1Char('&')); };
  for (const TComandoMenu& c : ComandosDoMenuPrincipal()) {
    if (c.Oculto || Classe != QLatin1String(c.Classe)) continue;
    QStringList caminho{semAtalho(c.Caption)};
    QString pai = QString::fromLatin1(c.Submenu);
    // The limit ends the climb should the table ever make a submenu its own ancestor; the deepest
    // chains in the table have three submenus.
    for (int guarda = 0; !pai.isEmpty() && guarda < 10; ++guarda) {
      const TSubmenu* achado = nullptr;
      for (const TSubmenu& s : SubmenusDoMenuPrincipal())
        if (pai == QLatin1String(s.Nome)) achado = &s;
      // A name that is not in the submenu table ends the climb, and the part of the path found so
      // far is returned.
      if (!achado) break;
      caminho.prepend(semAtalho(achado->Caption));
      pai = QString::fromLatin1(achado->Pai);
    }
    return caminho.join(QStringLiteral(" » "));
  }
  return QString();
}

// Builds the warning for an empty register and adds where to fill it when the menu has a path to
// the class. "ICMS" with TFrmCadICMS gives "O cadastro de ICMS está vazio. Cadastre em Cadastros »
// Estoque » ICMS."; a class without a visible command gives the first sentence alone.
QString AvisoCadastroVazio(const QString& Cadastro, const QString& Classe) {
  const QString caminho = CaminhoNoMenu(Classe);
  QString aviso = QStringLiteral("O cadastro de %1 está vazio.").arg(Cadastro);
  if (!caminho.isEmpty()) aviso += QStringLiteral(" Cadastre em %1.").arg(caminho);
  return aviso;
}

// Looks a command up by its item name, case included; an unknown name gives nullptr.
const TComandoMenu* ComandoDoMenu(const QString& Item) {
  // The index is built on the first call and stores pointers into the command table. They stay
  // valid because that table is a static that is not changed after it is built.
  static const QHash<QString, const TComandoMenu*> porNome = [] {
    QHash<QString, const TComandoMenu*> h;
    for (const TComandoMenu& c : ComandosDoMenuPrincipal()) h.insert(QString::fromLatin1(c.Item), &c);
    return h;
  }();
  return porNome.value(Item, nullptr);
}

// Makes the top-level menus first, then walks the commands and creates the missing submenus on the
// way. The returned hash holds the actions of both submenus and commands under their table names,
// so a name must not occur in both tables: the later insert would replace the earlier action.
QHash<QString, QAction*> MontaMenuPrincipal(QMenuBar* Barra, TFrmPrincipal* Principal) {
  QHash<QString, QAction*> acoes;
  QHash<QString, QMenu*> menus;
  // Returns the submenu of that name, making it on first use. Its parent must already be in menus,
  // because the parent's pointer is used without a test; the callers keep to this by asking for
  // the outermost name first. A name that is not in the table gives nullptr.
  auto menuDe = [&](const QString& nome) -> QMenu* {
    if (QMenu* m = menus.value(nome)) return m;
    for (const TSubmenu& s : SubmenusDoMenuPrincipal()) {
      if (nome != QLatin1String(s.Nome)) continue;
      const QString caption = QString::fromUtf8(s.Caption);
      QMenu* m = *s.Pai ? menus.value(QString::fromLatin1(s.Pai))->addMenu(caption) : Barra->addMenu(caption);
      // The menu takes the suffixed name so that the bare table name belongs to its action, the
      // same convention as for the command actions below.
      m->setObjectName(nome + QStringLiteral("_Menu"));
      m->menuAction()->setObjectName(nome);
      m->menuAction()->setProperty("Tag", s.Tag);
      menus.insert(nome, m);
      acoes.insert(nome, m->menuAction());
      return m;
    }
    return nullptr;
  };
  // The top-level menus in their order; submenus and items where they first appear.
  for (const TSubmenu& s : SubmenusDoMenuPrincipal())
    if (!*s.Pai) menuDe(QString::fromLatin1(s.Nome));
  // A nested submenu comes into being only when a command needs it, so one without commands would
  // not show. Its place among its siblings is that of its first command: "Manutenção da Empresa"
  // follows the submenus of Cadastros because their commands come earlier in the table.
  for (const TComandoMenu& c : ComandosDoMenuPrincipal()) {
    // A submenu's parents are made first, so that the order of first appearance holds.
    QStringList cadeia;
    // Collects the names from the menu bar down to the command's own submenu. "Criar Fatura" gives
    // Movimentacoes, Movimentacoes_Cliente, Movimentacoes_Cliente_Fatura_Duplicata. The parent
    // links in the table must end at an empty parent, since that is what stops this loop.
    for (QString nome = QString::fromLatin1(c.Submenu); !nome.isEmpty();) {
      cadeia.prepend(nome);
      QString pai;
      for (const TSubmenu& s : SubmenusDoMenuPrincipal())
        if (nome == QLatin1String(s.Nome)) pai = QString::fromLatin1(s.Pai);
      nome = pai;
    }
    // After the loop m is the innermost submenu, the one the command goes into. The command's
    // Submenu must therefore name a row of the submenu table, or m would be null in the addAction
    // below.
    QMenu* m = nullptr;
    for (const QString& n : cadeia) m = menuDe(n);
    QAction* a = m->addAction(QString::fromUtf8(c.Caption));
    const QString item = QString::fromLatin1(c.Item);
    a->setObjectName(item);
    a->setProperty("Tag", c.Tag);
    // An empty shortcut text means that the command has no key.
    if (*c.Atalho) {
      a->setShortcut(QKeySequence(QString::fromLatin1(c.Atalho)));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    if (c.Oculto) a->setVisible(false);
    // A command without an opening mode gets no handler, so choosing it would do nothing. The
    // others keep just the item name, copied into the lambda, and the table row is looked up at
    // the click. Principal is also the context object, so the connection ends when the main window
    // is destroyed.
    if (c.Modo != M::Nenhum)
      QObject::connect(a, &QAction::triggered, Principal, [Principal, item] { Principal->ExecutaMenu(item); });
    acoes.insert(item, a);
  }
  return acoes;
}

// ---- The commands ------------------------------------------------------------------------------

namespace {

// Shown when the working user has no employee number (CdFuncLogado is 0). It is stored as UTF-8
// bytes, so each use goes through fromUtf8 to keep the accents.
const char* const kErroVendas = "Este usuário não está habilitado a acessar vendas!";

// Compares the whole item name, case included. A misspelt name here still compiles and simply
// never matches, so the text must be copied from the table.
bool EhDe(const TComandoMenu& c, const char* item) { return qstrcmp(c.Item, item) == 0; }

// Finds the tab widget that has the named page as one of its own tabs, and the index of that tab.
// The direct parent of a page is the tab widget's internal stack, hence the climb through the
// parents. A tab widget further out, of which this page is not itself a tab, answers -1 to indexOf
// and is passed over. The index is meaningful only when the result is not null.
QTabWidget* AbaDaPagina(QWidget* Form, const QString& Pagina, int& indice) {
  QWidget* pagina = Form ? Form->findChild<QWidget*>(Pagina) : nullptr;
  if (!pagina) return nullptr;
  for (QWidget* p = pagina->parentWidget(); p; p = p->parentWidget()) {
    if (auto* t = qobject_cast<QTabWidget*>(p)) {
      indice = t->indexOf(pagina);
      if (indice >= 0) return t;
    }
  }
  return nullptr;
}

}  // namespace

// Hides the tab instead of taking the page out: the page and its controls still exist for the
// form's own code, and the indexes of the other tabs do not shift. Returns false when the form is
// null, the page is not found or it is not in a tab widget.
bool RemoveAba(QWidget* Form, const QString& Pagina) {
  int i = -1;
  QTabWidget* t = AbaDaPagina(Form, Pagina, i);
  if (!t) return false;
  t->setTabVisible(i, false);
  return true;
}

// The tab is found by the page's object name, so its present caption does not matter, and a failed
// search changes nothing and returns false.
bool RenomeiaAba(QWidget* Form, const QString& Pagina, const QString& Caption) {
  int i = -1;
  QTabWidget* t = AbaDaPagina(Form, Pagina, i);
  if (!t) return false;
  t->setTabText(i, Caption);
  return true;
}

// Asks the form factory whether the class can be created. When it cannot, the notice is given from
// here, so callers just return without a message of their own.
bool TComandosMenu::Disponivel(const char* Classe) {
  const QString classe = QString::fromLatin1(Classe);
  if (FormularioDisponivel(classe)) return true;
  AvisaFormularioIndisponivel(classe);
  return false;
}

// Gives back the window of this class that is already open, or makes one. Null tells the caller to
// stop: the class is not available, and Disponivel has dealt with the notice, or the factory
// returned no window. A window made here is not passed to RegistraJanela, unlike those that
// AbreListada makes.
QWidget* TComandosMenu::AbreOuAvisa(const char* Classe) {
  const QString classe = QString::fromLatin1(Classe);
  if (QWidget* w = Formulario(classe)) return w;
  if (!Disponivel(Classe)) return nullptr;
  return CriaFormulario(classe);
}

void TComandosMenu::MostraFilha(QWidget* Form, bool Maximizada) { p_.MostraFilha(Form, Maximizada); }

void TComandosMenu::FechaRecusado(QWidget* Form) {
  // close() may already destroy the form, depending on its close action. The guarded pointer turns
  // null in that case, so deleteLater is called only on a form that is still there.
  QPointer<QWidget> f = Form;
  Form->close();
  if (f) f->deleteLater();  // a refused window goes, whatever its close action
}

// Serves modes L and LM: it brings back the open window of the class or creates one, and registers
// a window only when it was created here, so opening it again does not register it twice. Modal
// decides how the window is shown at the end, whether it is new or was already open.
void TComandosMenu::AbreListada(const TComandoMenu& c, bool Modal) {
  const QString classe = QString::fromLatin1(c.Classe);
  // The two commands share the class TFrmSintegraCompleto and differ only in this global. It is
  // set before the search for an open window, so it follows the last command chosen even when the
  // window is reused.
  if (EhDe(c, "Gerar_Inventario")) SintegraModoInventario = 1;
  if (EhDe(c, "Gerar_Sintegra")) SintegraModoInventario = 0;
  QWidget* w = Formulario(classe);
  if (!w) {
    if (!Disponivel(c.Classe)) return;
    if (EhDe(c, "Movimentacao_Fincanceira_Lcto_no_Caixa")) {
      // Closing and opening runs the query again, so that the new window does not start from rows
      // read earlier. It happens only when the window is about to be created, not when an open one
      // is shown.
      p_.Tb_Geral.Close();
      p_.Tb_Geral.Open();
    }
    // Set before the window is created, so that the mode is already there while the form is being
    // built. The stock entry command in ComandoProprio puts it to 0 for the same class.
    if (EhDe(c, "Movimentacao_Estoque_Entrada_de_Produtos_Sintegra")) EntradaModoSintegra = 1;
    w = CriaFormulario(classe);
    if (!w) return;  // the window refused to open (its own message was shown)
    // The creation and the posting of vouchers share this window class. The tab is hidden only
    // when the creation command makes the window; an open one is shown with the tabs it has.
    if (EhDe(c, "Movimentacao_Funcionario_Criacao_de_Vales")) RemoveAba(w, QStringLiteral("TabSheet_ALTVALE"));
    p_.RegistraJanela(w);
  }
  if (Modal) {
    plat::ShowModal(w);
  } else if (w->property("JanelaFerramenta").toBool()) {
    // A tool window of its own beside the frame (the billing notices): shown, not made a child.
    w->show();
    w->raise();
    w->activateWindow();
  } else {
    MostraFilha(w);
  }
}

// Serves mode W: one window per class, shown as a child of the main window and not registered,
// which is what separates it from AbreListada.
void TComandosMenu::AbreJanela(const TComandoMenu& c) {
  if (QWidget* w = AbreOuAvisa(c.Classe)) MostraFilha(w);
}

// Serves mode M: the same lookup as AbreJanela, but the window runs modally and is not handed to
// MostraFilha.
void TComandosMenu::AbreDialogo(const TComandoMenu& c) {
  if (QWidget* w = AbreOuAvisa(c.Classe)) plat::ShowModal(w);
}

// Serves mode P, the panels of open documents. A panel may have been put away by MinimizaPainel,
// so showing it is not enough and its window state is reset as well.
void TComandosMenu::AbrePainel(const TComandoMenu& c) {
  QWidget* w = AbreOuAvisa(c.Classe);
  if (!w) return;
  MostraFilha(w);
  // Inside the MDI area the minimised state belongs to the subwindow around the panel. The cast
  // gives null when the panel has no such parent, and only the panel itself is then restored.
  if (QMdiSubWindow* f = qobject_cast<QMdiSubWindow*>(w->parentWidget())) f->showNormal();
  w->showNormal();
}

// Runs the salesman login for a document and leaves the answer in the document's Tag, which the
// callers test for a negative value. The Tag starts at -2 and the dialog changes it to 0 or -1.
// When the dialog is not available the Tag becomes -1, so a sale that needs the login is refused
// and does not go on without it.
void TComandosMenu::LoginVendedor(QWidget* Documento) {
  DefineTagDoFormulario(Documento, -2);
  const QString login = QStringLiteral("TFrm_LoginVendedor");
  if (!FormularioDisponivel(login)) {
    AvisaFormularioIndisponivel(login);
    DefineTagDoFormulario(Documento, -1);
    return;
  }
  QPointer<QWidget> l = CriaFormulario(login);
  // The dialog comes from the factory as a plain QWidget, so the document is passed through the
  // property. The variant must hold a QObject*, the declared type of the property; its setter
  // casts it back to a widget.
  l->setProperty("FormDestino", QVariant::fromValue<QObject*>(Documento));
  plat::ShowModal(l);
  // The dialog asks for the Free close action and may be gone once the modal call returns; the
  // guarded pointer shows whether there is still something to delete.
  if (l) delete l.data();
}

// Puts a panel out of the way of the document opened from it. A panel that is not open or is
// hidden is left alone, because showMinimized would make a hidden one visible again.
void TComandosMenu::MinimizaPainel(const char* Classe) {
  QWidget* painel = Formulario(QString::fromLatin1(Classe));
  if (!painel || painel->isHidden()) return;
  if (QMdiSubWindow* f = qobject_cast<QMdiSubWindow*>(painel->parentWidget()))
    f->showMinimized();
  else
    painel->showMinimized();
}

// Adapts a new quotation window to what the quotation panel asked for, through two globals: the
// number of the quotation to open, 0 for none, and the request for a new one. With number 57 and
// no request, record 57 is loaded and AlterarClick is called. With the request set AdicionarClick
// is called, even if there is a number too. With neither, the window stays as it was created.
void TComandosMenu::VarianteOrcamento(QWidget* Documento, const QString& Classe) {
  const bool orcamentoVenda = Classe == QLatin1String("TFrmOrcamento");
  if (PainelOrcamentoAberto != 0 || NovoOrcamentoPainel) {
    if (orcamentoVenda) {
      RemoveAba(Documento, QStringLiteral("TabSheet_Consulta"));
      RenomeiaAba(Documento, QStringLiteral("TabSheet_Manutencao"), QStringLiteral("Orçamentos    "));
    }
    // The two quotation forms publish their main dataset under different names, so the name
    // depends on the class. A form that does not publish it skips the loading.
    plat::ClientDataSet* ds =
        DataSetPublicado(Documento, orcamentoVenda ? QStringLiteral("Tb_Orcamento") : QStringLiteral("Tb_PedidoVenda"));
    if (ds) {
      // Closed first, since its command and parameter are about to change; the Open below then
      // fetches the chosen record.
      ds->Close();
      bool temParametro = false;
      for (const QString& n : ds->ParamNames())
        if (n.compare(QLatin1String("PCDORCAMENTO"), Qt::CaseInsensitive) == 0) temParametro = true;
      // The form's own query is kept when it already takes the quotation number, compared without
      // regard to case. Only a query without that parameter is replaced, because setting the
      // parameter below needs it to exist.
      if (!temParametro) ds->SetCommandText(QStringLiteral("SELECT * FROM ORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO"));
      ds->ParamByName(QStringLiteral("PCDORCAMENTO")) = PainelOrcamentoAberto;
      ds->Open();
    }
    MinimizaPainel("TFrmPainelOrcamento");
  }
  // A new quotation has precedence over a numbered one. Both methods are called by name, after the
  // dataset has been positioned.
  if (NovoOrcamentoPainel)
    ChamaMetodo(Documento, "AdicionarClick");
  else if (PainelOrcamentoAberto != 0)
    ChamaMetodo(Documento, "AlterarClick");
}

// Serves mode D, the sales documents: pre-sale, quick sale, service order and quotation. The
// document's Tag has two uses in turn: up to step 4 a negative value means refused, and from step
// 5 it is the window's number. The window is created before the checks because the login writes
// its answer into that window, so a refusal has to close a form that already exists.
void TComandosMenu::AbreDocumento(const TComandoMenu& c) {
  const QString classe = QString::fromLatin1(c.Classe);
  const bool orcamento = classe == QLatin1String("TFrmOrcamento") || classe == QLatin1String("TFrmOrcamentoOS");
  // Puts the request for a new quotation back to false when a quotation command ends, by whichever
  // return or exception, including the one just below for an unavailable class. Without it the
  // next quotation would also open as a new one. For the other documents the flag is not touched.
  struct LimpaNovoOrcamento {
    bool ativo;
    ~LimpaNovoOrcamento() {
      if (ativo) NovoOrcamentoPainel = false;
    }
  } limpa{orcamento};
  if (!Disponivel(c.Classe)) return;
  // A reference, so that the increments below reach the main window's own counter. Quotations of
  // both kinds use ContOrcamentos, service orders ContOS, and the rest, the quick sale included,
  // ContPedidos.
  int& contador = orcamento ? p_.ContOrcamentos
                  : classe == QLatin1String("TFrmOrdemServico") ? p_.ContOS
                                                                 : p_.ContPedidos;
  // Only the cheques of an order are meant, not those of a service order. This command is open to
  // a user without an employee number, leaves the shortcut panel as it is and does not minimise
  // the order panel.
  const bool cheques = EhDe(c, "Cheques_do_Pedido");
  // 1. A new window on every click.
  QWidget* doc = CriaFormulario(classe);
  // 2. The salesman logs in for the document.
  if (TagDoFormulario(doc) >= 0 && p_.Tb_Configuracao.FieldByName(QStringLiteral("SOLICITA_SENHA_VENDAS")).AsString() == QLatin1String("S"))
    LoginVendedor(doc);
  // 3. A user without an employee may not sell.
  if (!cheques && CdFuncLogado == 0) {
    // A Tag of -1 already marks a refusal, for one a salesman login closed without success, and a
    // second message would add nothing. The test of CdFuncLogado has to come after the login,
    // because a successful login replaces that value.
    if (TagDoFormulario(doc) != -1) plat::ShowError(QString::fromUtf8(kErroVendas));
    DefineTagDoFormulario(doc, -1);
  }
  // 4. Refused: the numbers still advance.
  if (TagDoFormulario(doc) < 0) {
    // With ContJanelas at 4, a refused document leaves it at 5, and the next accepted one is
    // numbered 5.
    ++contador;
    ++p_.ContJanelas;
    FechaRecusado(doc);
    return;
  }
  // 5. Numbered; only the quick sale is listed.
  if (!cheques) p_.EscondePainelAtalhos();
  // Replaces the 0 left by the login with the window's number. The value before the increment is
  // used: with ContJanelas at 4 this document gets 4 and the next one 5.
  DefineTagDoFormulario(doc, p_.ContJanelas);
  ++contador;
  ++p_.ContJanelas;
  if (classe == QLatin1String("TFrmFastVenda")) p_.IncluiItemJanela(doc->windowTitle(), TagDoFormulario(doc));
  // 6. The mode of the command.
  if (orcamento) {
    // Quotations take their mode from the panel's globals and ignore the row's Metodo, which is
    // empty for them in the table.
    VarianteOrcamento(doc, classe);
  } else {
    // Metodo comes from the table, such as ModoEncerrados for the closed orders, or from the
    // caller of Executa when it gave another one.
    ChamaMetodo(doc, c.Metodo);
    if (!cheques) {
      if (classe == QLatin1String("TFrmOrdemServico")) {
        // The panel is minimised only when its global holds a document number; with 0 there it
        // stays as it is.
        if (PainelOSAberto != 0) MinimizaPainel("TFrmPainelOS");
      } else if (PainelPedidoAberto != 0) {
        MinimizaPainel("TFrmPainelPedido");
      }
    }
  }
  // 7. Shown.
  MostraFilha(doc);
}

// Serves mode R, the returns. Unlike a sales document, an open window of the class is reused, so
// the salesman login and the employee check are made only when the window is created. The return
// type is set on each command, before the window is looked up or created.
void TComandosMenu::AbreDevolucao(const TComandoMenu& c) {
  // Whatever is not the total return counts as partial, so the return of purchase notes also gets
  // "parcial". The second flag separates the partial return of an order, which has its own button
  // caption and hides the shortcut panel later.
  const bool parcial = !EhDe(c, "Devolucao_Total_de_Pedido");
  const bool parcialDePedido = EhDe(c, "Devolucao_Parcial_de_Pedido");
  TipoDevolucao = parcial ? QStringLiteral("parcial") : QStringLiteral("total");
  // The partial return of an order hides the shortcut panel only after it has been accepted,
  // further down; the other returns hide it here, even if the window is then refused.
  if (!parcialDePedido) p_.EscondePainelAtalhos();
  const QString classe = QString::fromLatin1(c.Classe);
  QWidget* w = Formulario(classe);
  bool criada = false;
  if (!w) {
    if (!Disponivel(c.Classe)) return;
    w = CriaFormulario(classe);
    criada = true;
    if (p_.Tb_Configuracao.FieldByName(QStringLiteral("SOLICITA_SENHA_VENDAS")).AsString() == QLatin1String("S") &&
        TagDoFormulario(w) >= 0)
      LoginVendedor(w);
    // Checked after the login, which may have changed CdFuncLogado. The error is left out when the
    // Tag is already -1, as in AbreDocumento.
    if (CdFuncLogado == 0) {
      if (TagDoFormulario(w) != -1) plat::ShowError(QString::fromUtf8(kErroVendas));
      DefineTagDoFormulario(w, -1);
    }
  }
  // Covers a reused window as well as a new one. A refused window is closed and the window count
  // still advances, but it has not been registered yet, which is why the registration waits until
  // after this test.
  if (TagDoFormulario(w) < 0) {
    FechaRecusado(w);
    ++p_.ContJanelas;
    return;
  }
  if (criada) p_.RegistraJanela(w);
  if (parcialDePedido) {
    // The order returns share one window class, so the button's caption is set for the command in
    // hand. A form without a button of that name keeps its texts.
    if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("BT_INSERIR"))) b->setText(QStringLiteral("Escolher Itens de Pedido"));
    p_.EscondePainelAtalhos();
  }
  MostraFilha(w);
  // Called on each command, for a reused window too, and after the window has been shown.
  ChamaMetodo(w, "InserirClick");
}

// Serves mode N: its commands share one note window. The modes, the note number and the stock type
// are settled only when the window is created; an open window is just shown again and keeps the
// note it has, whichever command was chosen.
void TComandosMenu::AbreNota(const TComandoMenu& c) {
  const QString classe = QString::fromLatin1(c.Classe);
  QWidget* w = Formulario(classe);
  if (!w) {
    if (!Disponivel(c.Classe)) return;
    w = CriaFormulario(classe);
    // These globals are set after the form has been created but before CriaNota is called and the
    // window is shown. The sight-order note gets neither of the two modes below, the coupon note
    // only ModoNotaCupons, and the remaining commands only ModoNotaEditavel.
    ModoNotaDoMenu = 1;
    ModoNotaEditavel = (EhDe(c, "Nota_Fiscal_Editavel") || EhDe(c, "Nota_Fiscal_QUOLT") || EhDe(c, "Edita_Cancela_Nota_Fiscal")) ? 1 : 0;
    ModoNotaCupons = EhDe(c, "Nota_Fiscal_de_Cupons") ? 1 : 0;
    // Number 0 stands for a new note; one command below can put a typed number in its place.
    int numero = 0;
    QString tipoEstoque = QStringLiteral("E");
    if (EhDe(c, "Nota_Fiscal_QUOLT")) {
      // A cancelled prompt gives no value and is treated like an empty answer, so it also leads to
      // a new note. Blanks around the number are removed before the test.
      const QString texto =
          plat::InputText(QStringLiteral("Numero Nota"),
                          QStringLiteral("Digite o Nº da Nota, ou deixe vazio para uma criar uma Nova Nota Fiscal"))
              .value_or(QString())
              .trimmed();
      if (!texto.isEmpty()) {
        bool ok = false;
        // The conversion fails for letters and also for a number beyond the range of int: "12a"
        // and "3000000000" both end in the exception below.
        numero = texto.toInt(&ok);
        if (!ok) {
          // The number conversion refuses the text; the window made for it is not kept.
          FechaRecusado(w);
          throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
        }
      }
      tipoEstoque = QStringLiteral("M");
    }
    // Maintenance works on existing notes, so it sets its own mode and does not call CriaNota.
    if (EhDe(c, "Edita_Cancela_Nota_Fiscal"))
      ModoManutencaoNota = 1;
    else
      ChamaMetodo(w, "CriaNota", {numero, 0, tipoEstoque});
    MostraFilha(w, true);
    p_.RegistraJanela(w);
  }
  // For a window that was already open this is the only step; a new one also passes here, after
  // its maximised showing.
  MostraFilha(w);
}

// Serves mode X, the commands whose steps do not fit the shared methods, with one branch for each
// item name or pair of names. A new row with this mode needs a branch here; without one the click
// would do nothing.
void TComandosMenu::ComandoProprio(const TComandoMenu& c) {
  const QString classe = QString::fromLatin1(c.Classe);
  if (EhDe(c, "Consulta_de_Produtos")) {
    // The picker reads the mode when it is created.
    if (!Formulario(classe) && !Disponivel(c.Classe)) return;
    // Set only after the availability test, so the early return cannot leave the mode switched on.
    // It goes back to 0 when the modal call ends, and later uses of the picker do not inherit it.
    ModoConsultaProduto = 1;
    plat::ShowModal(AbreOuAvisa(c.Classe));
    ModoConsultaProduto = 0;
  } else if (EhDe(c, "Impressao_de_Pedidos")) {
    QWidget* w = AbreOuAvisa(c.Classe);
    if (!w) return;
    // No salesman login is asked for here: the user already working must have an employee number.
    // Otherwise the Tag is made negative, and the test below closes the window, which has already
    // been created or found open.
    if (CdFuncLogado == 0) {
      DefineTagDoFormulario(w, -1);
      plat::ShowError(QString::fromUtf8(kErroVendas));
    }
    if (TagDoFormulario(w) < 0) {
      FechaRecusado(w);
      return;
    }
    p_.EscondePainelAtalhos();
    MostraFilha(w);
  } else if (EhDe(c, "Movimentacao_Cliente_Fatura_Duplicata_Criar_Fatura") ||
             EhDe(c, "Movimentacao_Cliente_Fatura_Dpl_Criar_Fat_QUOLT")) {
    // The two billing commands share this window class. The stock mode and the title are set only
    // for a new window, so an open one keeps those of the command that created it.
    QWidget* w = Formulario(classe);
    if (!w) {
      if (!Disponivel(c.Classe)) return;
      w = CriaFormulario(classe);
      p_.RegistraJanela(w);
      MostraFilha(w, true);
      const bool quolt = EhDe(c, "Movimentacao_Cliente_Fatura_Dpl_Criar_Fat_QUOLT");
      // Written for both commands, so a new window does not start with the value an earlier one
      // left behind.
      FaturaEstoqueMedio = quolt ? 1 : 0;
      if (quolt)
        if (auto* t = w->findChild<QLabel*>(QStringLiteral("lb_tit"))) t->setText(QStringLiteral("Faturamento - Quolt"));
    }
    MostraFilha(w);
  } else if (EhDe(c, "Movimentacao_Estoque_Entrada_de_Produtos")) {
    if (!Disponivel(c.Classe)) return;
    // This command makes a new window on each click and does not look for an open one. The mode is
    // put to 0 before the creation, the reverse of what AbreListada does for the same class.
    EntradaModoSintegra = 0;
    QWidget* w = CriaFormulario(classe);
    p_.RegistraJanela(w);
    MostraFilha(w);
  } else if (EhDe(c, "Movimentacao_SaidaDeCarga")) {
    if (Formulario(classe)) return;  // an open one is left as it is
    if (!Disponivel(c.Classe)) return;
    QWidget* w = CriaFormulario(classe);
    MostraFilha(w, true);
    p_.RegistraJanela(w);
  } else if (EhDe(c, "Relatorio_Cliente_Historico")) {
    // The customer picker leaves its answer in two globals, the number and the name. Number 0
    // after the modal call means that nobody was chosen, and no history is opened.
    QWidget* picker = AbreOuAvisa(c.Classe);
    if (!picker) return;
    plat::ShowModal(picker);
    if (CdClienteEscolhido == 0) return;
    AbreHistoricoCliente(CdClienteEscolhido, NomeClienteEscolhido, true);
  }
}

// Entry point for a menu command: it finds the row by item name and hands it to the method for its
// mode. An unknown name is ignored. Metodo replaces the row's method for this call alone and has
// an effect only for mode D documents other than quotations, since nothing else reads that field.
void TComandosMenu::Executa(const QString& Item, const char* Metodo) {
  const TComandoMenu* achado = ComandoDoMenu(Item);
  if (!achado) return;
  TComandoMenu outroModo{};
  if (Metodo) {
    // The change is made on a copy, so the shared table keeps its own method. Only the pointer is
    // stored, so the caller's text must stay valid until the command has finished.
    outroModo = *achado;
    outroModo.Metodo = Metodo;
  }
  const TComandoMenu* c = Metodo ? &outroModo : achado;
  switch (c->Modo) {
    case M::L: AbreListada(*c, false); break;
    case M::LM: AbreListada(*c, true); break;
    case M::W: AbreJanela(*c); break;
    case M::M: AbreDialogo(*c); break;
    case M::P: AbrePainel(*c); break;
    case M::D: AbreDocumento(*c); break;
    case M::R: AbreDevolucao(*c); break;
    case M::N: AbreNota(*c); break;
    case M::X: ComandoProprio(*c); break;
    case M::Nenhum: break;
  }
}
