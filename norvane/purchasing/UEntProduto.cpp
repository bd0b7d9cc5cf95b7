/*
 * Runs the window where goods receipts are listed, entered, imported from an NF-e and saved. The
 * invoice and its four detail tables are cached data sets: AbreDetalhes loads the details of the
 * current invoice, edits stay in the cache, and GravarClick checks them and applies them in one
 * transaction. For costs, NotaParaCusto copies the invoice into plain structures, the costing
 * functions change the copy and GravaCusto writes it back. Flags steer the events meanwhile:
 * editando_ marks the edit state, apagandoLinha_ the form's own posts and deletes, escolhendo_ an
 * open picker or grid split.
 */
#include "norvane/purchasing/UEntProduto.h"

#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/USplash.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/purchasing/UCadPedidoCompra_Escolhe.h"
#include "norvane/purchasing/UCustoNotaCompra.h"
#include "norvane/purchasing/UDivideFreteNota.h"
#include "norvane/purchasing/UEntGradeProduto.h"
#include "norvane/purchasing/UGera_aPagar.h"
#include "norvane/purchasing/UGera_aPagarFrete.h"
#include "norvane/purchasing/UImpEntNota.h"
#include "norvane/purchasing/UImpEntradaProdutos.h"
#include "norvane/purchasing/UImportaNFeEntrada.h"
#include "norvane/purchasing/UProdNEncNFe.h"
#include "norvane/purchasing/URegrasEntrada.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmEntProduto);

using plat::Decimal;
using plat::Rounding;

namespace {

// kCamposEmMaiusculas further down copies some of these strings when the program starts. Objects
// of one source file are initialised in the order they are written, so these have to stay above
// it.
const QString kCDNOTACOMPRA = QStringLiteral("CDNOTACOMPRA");
const QString kCDPRODUTO = QStringLiteral("CDPRODUTO");
const QString kNUMORIGINAL = QStringLiteral("NUMORIGINAL");
const QString kDESCRICAO = QStringLiteral("DESCRICAO");
const QString kQUANT = QStringLiteral("QUANT");
const QString kVALORUNITARIO = QStringLiteral("VALORUNITARIO");
const QString kVALORTOTAL = QStringLiteral("VALORTOTAL");
const QString kICMS = QStringLiteral("ICMS");
const QString kIPI = QStringLiteral("IPI");
const QString kUNIDADE = QStringLiteral("UNIDADE");
const QString kCDSITTRIBUTARIA = QStringLiteral("CDSITTRIBUTARIA");
const QString kHABILITAGRADE = QStringLiteral("HABILITAGRADE");
const QString kCORRIGIDO = QStringLiteral("CORRIGIDO");
const QString kNUMITEM = QStringLiteral("NUMITEM");
// The dynamic property under which MarcaCampo stores a red mark and CampoMarcado reads it back.
const char* const kMarcado = "campoMarcadoVermelho";

// The line's texts kept in capitals when it is posted.
const QString kCamposEmMaiusculas[] = {kNUMORIGINAL, kUNIDADE, QStringLiteral("LOCALIZACAO")};

// Whether the current line's texts are in capitals already (posting it would not change them).
bool MaiusculasDaLinha(const plat::ClientDataSet& l) {
  for (const QString& campo : kCamposEmMaiusculas) {
    const QString t = l.FieldByName(campo).AsString();
    if (t != t.toUpper()) return false;
  }
  return true;
}

// These columns share three behaviours: their keys are filtered in the grid, typing in them marks
// the line as altered, and Enter on them recalculates the line.
bool ColunaNumerica(const QString& c) {
  return c == kQUANT || c == kVALORUNITARIO || c == kVALORTOTAL || c == kICMS || c == kIPI;
}

Decimal D(const plat::Field& f) { return f.AsDecimal(); }

}  // namespace

// The list and its sum share one condition, so the total shown belongs to the same invoices as the
// rows. Outside the Sintegra mode invoices with CORRIGIDO = 'S' are left out; null and empty count
// as not corrected and are named separately because a comparison with null is never true in SQL.
// BETWEEN includes both dates.
QString ConsultaNotasCompra(bool ModoSintegra, bool SomaTotal) {
  const QString condicao =
      QStringLiteral(" FROM NOTACOMPRA WHERE DTENTRADANOTA BETWEEN :PDATAINI AND :PDATAFIM") +
      (ModoSintegra ? QString() : QStringLiteral(" AND (CORRIGIDO = 'N' OR CORRIGIDO = '' OR CORRIGIDO IS NULL)"));
  return SomaTotal ? QStringLiteral("SELECT SUM(VALORTOTALNOTA) AS TOTAL") + condicao
                   : QStringLiteral("SELECT *") + condicao + QStringLiteral(" ORDER BY DTENTRADANOTA, NUMNOTA");
}

// Tb_NotaCompra is the base class's own data set under another name, so the insert, delete and
// search of TFrmCadastroBase act on the invoices. The body goes in a fixed order: queries and
// events first, then the line source, then the widgets that bind to them, and last the adjustments
// for the Sintegra mode, which need the widgets.
TFrmEntProduto::TFrmEntProduto(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_NotaCompra(TbCadastro()),
      Tb_ItensNotaCompra(NovoDataSet(QStringLiteral("Tb_ItensNotaCompra"))),
      Tb_ItensNotaCompraGrade(NovoDataSet(QStringLiteral("Tb_ItensNotaCompraGrade"))),
      Tb_APagar(NovoDataSet(QStringLiteral("Tb_APagar"))),
      Tb_APagar_Frete(NovoDataSet(QStringLiteral("Tb_APagar_Frete"))),
      Tb_Fornecedor(NovoDataSet(QStringLiteral("Tb_Fornecedor"))),
      Tb_Transportadora(NovoDataSet(QStringLiteral("Tb_Transportadora"))),
      Tb_Serie(NovoDataSet(QStringLiteral("Tb_Serie"))),
      Tb_Cfop(NovoDataSet(QStringLiteral("Tb_Cfop"))),
      Tb_SitTributaria(NovoDataSet(QStringLiteral("Tb_SitTributaria"))),
      Tb_Configuracao(NovoDataSet(QStringLiteral("Tb_Configuracao"))),
      Tb_TmpProd(NovoDataSet(QStringLiteral("Tb_TmpProd"))) {
  // The mode is read once from the global and kept for the life of the window; the list query, the
  // costing run and the locks on corrected lines all go by this copy.
  sintegra_ = EntradaModoSintegra == 1;
  setObjectName(QStringLiteral("FrmEntProduto"));
  setCaption(QStringLiteral("Manutenção de Entrada de Produtos"));
  resize(1100, 700);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("NOTACOMPRA");
  c.ColunaOrdem = QStringLiteral("DTENTRADANOTA;NUMNOTA");
  c.ColunaChave = kCDNOTACOMPRA;
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_NOTA_COMPRA");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar esta Nota ???");
  c.AplicaTema = true;
  Configura(c);
  Tb_NotaCompra.SetCommandText(ConsultaNotasCompra(sintegra_, false));
  Tb_NotaCompra.SetUpdateTable(QStringLiteral("NOTACOMPRA"));
  // The same period that MontaConsulta puts in the date fields: today and the ten days before it.
  // The two places have to agree, or the first list would not match the dates shown above it.
  Tb_NotaCompra.ParamByName(QStringLiteral("PDATAINI")) = plat::Clock::Date().addDays(-10);
  Tb_NotaCompra.ParamByName(QStringLiteral("PDATAFIM")) = plat::Clock::Date();

  Tb_Fornecedor.SetCommandText(
      QStringLiteral("SELECT CDFORNECEDOR, NOME, UF, CPF_CNPJ, PRAZO FROM FORNECEDOR ORDER BY NOME"));
  Tb_Transportadora.SetCommandText(
      QStringLiteral("SELECT CDTRANSPORTADORA, NOME, PRAZO FROM TRANSPORTADORA ORDER BY NOME"));
  Tb_Serie.SetCommandText(QStringLiteral("SELECT CDSERIE, SERIE, DESCRICAO FROM SERIE ORDER BY SERIE"));
  Tb_Cfop.SetCommandText(QStringLiteral("SELECT CDCFOP, CFOP, DESCRICAO FROM CFOP ORDER BY CFOP"));
  Tb_SitTributaria.SetCommandText(
      QStringLiteral("SELECT CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO FROM SITTRIBUTARIA ORDER BY STRIBUTARIA"));
  Tb_Configuracao.SetCommandText(QStringLiteral("SELECT * FROM CONFIGURACAO"));
  Tb_NotaCompra.AddLookupField(QStringLiteral("NOMEFORNECEDOR"), QStringLiteral("CDFORNECEDOR"), &Tb_Fornecedor,
                               QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);
  Tb_NotaCompra.AddLookupField(QStringLiteral("CFOPNOTA"), QStringLiteral("CDCFOP"), &Tb_Cfop, QStringLiteral("CDCFOP"),
                               QStringLiteral("CFOP"), plat::SqlType::VarChar, 6);

  Tb_ItensNotaCompra.SetCommandText(
      QStringLiteral("SELECT * FROM ITENSNOTACOMPRA WHERE CDNOTACOMPRA = :PCDNOTACOMPRA ORDER BY NUMITEM, "
                     "CDITENSNOTACOMPRA"));
  Tb_ItensNotaCompra.SetUpdateTable(QStringLiteral("ITENSNOTACOMPRA"));
  Tb_ItensNotaCompra.AddLookupField(QStringLiteral("SITTRIB"), kCDSITTRIBUTARIA, &Tb_SitTributaria, kCDSITTRIBUTARIA,
                                    QStringLiteral("STRIBUTARIA"), plat::SqlType::VarChar, 3);
  Tb_ItensNotaCompra.AddLookupField(QStringLiteral("CFOPITEM"), QStringLiteral("CDCFOP"), &Tb_Cfop,
                                    QStringLiteral("CDCFOP"), QStringLiteral("CFOP"), plat::SqlType::VarChar, 6);
  // The new line copies its invoice key from the invoice's current row, so the invoice has to be
  // inserted, with its key, before lines are added. LISTA_COMPARATIVA starts as 'N' in the
  // Sintegra maintenance and as 'S' otherwise.
  Tb_ItensNotaCompra.OnNewRecord = [this](plat::ClientDataSet& l) {
    l.FieldByName(kCDNOTACOMPRA).SetValue(Tb_NotaCompra.FieldByName(kCDNOTACOMPRA).AsValue());
    l.FieldByName(kNUMITEM).SetAsInteger(l.RecordCount() + 1);
    l.FieldByName(QStringLiteral("LISTA_COMPARATIVA")).SetAsString(sintegra_ ? QStringLiteral("N") : QStringLiteral("S"));
    l.FieldByName(kCORRIGIDO).SetAsString(QStringLiteral("N"));
    l.FieldByName(kHABILITAGRADE).SetAsString(QStringLiteral("N"));
    l.FieldByName(QStringLiteral("DTENTRADA")).SetValue(Tb_NotaCompra.FieldByName(QStringLiteral("DTEMISSAO")).AsValue());
  };
  // A line applied by the comparison list is kept as applied, except in the Sintegra maintenance.
  Tb_ItensNotaCompra.BeforeEdit = [this](plat::ClientDataSet& l) {
    // Abort stops the edit by an exception, which would also break off a loop over the lines.
    // GravaCusto and AtualizaTotaisItem therefore test CORRIGIDO before they touch a line.
    if (!sintegra_ && l.FieldByName(kCORRIGIDO).AsString() == QStringLiteral("S")) throw plat::Abort();
  };
  Tb_ItensNotaCompra.BeforePost = [](plat::ClientDataSet& l) {
    // MaiusculasDaLinha goes through the same list of fields to foresee whether this step would
    // change anything, so a field added to the list is covered in both places.
    for (const QString& campo : kCamposEmMaiusculas) {
      plat::Field& f = l.FieldByName(campo);
      if (f.AsString() != f.AsString().toUpper()) f.SetAsString(f.AsString().toUpper());
    }
  };
  Tb_ItensNotaCompra.AfterPost = [this](plat::ClientDataSet&) { LinhaAfterPost(); };
  // What the line was worth when the cursor entered it: the line update goes by the differences.
  Tb_ItensNotaCompra.AfterScroll = [this](plat::ClientDataSet&) { LembraLinhaAtual(); };
  // A new line has no earlier worth; without this reset its first update would be measured against
  // the line the cursor came from.
  Tb_ItensNotaCompra.AfterInsert = [this](plat::ClientDataSet&) { anteriores_ = TValoresAnterioresLinha(); };
  Tb_ItensNotaCompraGrade.SetCommandText(QStringLiteral(
      "SELECT * FROM ITENSNOTACOMPRAGRADE WHERE CDNOTACOMPRA = :PCDNOTACOMPRA ORDER BY CDITENSNOTACOMPRAGRADE"));
  Tb_ItensNotaCompraGrade.SetUpdateTable(QStringLiteral("ITENSNOTACOMPRAGRADE"));
  // APAGAR is read into two data sets, the supplier's payables here and the freight's below. A row
  // falls into exactly one of them: FRETE = 'S' goes to the freight, anything else, null included,
  // comes here. The null test is needed because in SQL NULL <> 'S' is not true.
  Tb_APagar.SetCommandText(
      QStringLiteral("SELECT * FROM APAGAR WHERE CDNOTACOMPRA = :PCDNOTACOMPRA AND (FRETE IS NULL OR FRETE <> 'S') "
                     "ORDER BY NUMPARCELA"));
  Tb_APagar.SetUpdateTable(QStringLiteral("APAGAR"));
  Tb_APagar_Frete.SetCommandText(
      QStringLiteral("SELECT * FROM APAGAR WHERE CDNOTACOMPRA = :PCDNOTACOMPRA AND FRETE = 'S' ORDER BY NUMPARCELA"));
  Tb_APagar_Frete.SetUpdateTable(QStringLiteral("APAGAR"));
  for (plat::ClientDataSet* d : {&Tb_ItensNotaCompra, &Tb_ItensNotaCompraGrade, &Tb_APagar, &Tb_APagar_Frete})
    d->ParamByName(QStringLiteral("PCDNOTACOMPRA")) = plat::Value();

  // The products an NF-e import did not find (in memory, never saved).
  for (const auto& [nome, tipo, tam, esc] :
       std::vector<std::tuple<const char*, plat::SqlType, int, int>>{{"CDITENSNOTACOMPRA", plat::SqlType::Integer, 0, 0},
                                                                     {"DESCRICAO", plat::SqlType::VarChar, 120, 0},
                                                                     {"QUANT", plat::SqlType::Decimal, 15, 8},
                                                                     {"VALORUNITARIO", plat::SqlType::Decimal, 15, 8},
                                                                     {"ICMS", plat::SqlType::Decimal, 15, 2},
                                                                     {"IPI", plat::SqlType::Decimal, 15, 2},
                                                                     {"CDSITTRIBUTARIA", plat::SqlType::SmallInt, 0, 0},
                                                                     {"NUMITEM", plat::SqlType::SmallInt, 0, 0}})
    Tb_TmpProd.AddFieldDef(QString::fromLatin1(nome), tipo, tam, esc);
  // CDITENSNOTACOMPRA in this table receives the position of the item in the file, not the key of
  // a line; the line gets its key when the product is chosen.
  Tb_TmpProd.CreateDataSet();

  // Created before MontaCadastro, whose lines grid and two combos bind to it.
  Dts_ItensNotaCompra = NovaFonte(Tb_ItensNotaCompra);
  MontaConsulta();
  MontaCadastro();
  PublicaDataSet(this, QStringLiteral("Tb_NotaCompra"), &Tb_NotaCompra);
  PublicaDataSet(this, QStringLiteral("Tb_ItensNotaCompra"), &Tb_ItensNotaCompra);
  FormCreate();
  Painel_XML->setVisible(ChaveLigada(QStringLiteral("Ent_Produto_Botao_XML")));
  // The Sintegra maintenance works on invoices that exist already. Hiding the buttons does not
  // stop a key or a direct call, so AdicionarClick, DeletarClick and formKeyDown refuse in this
  // mode as well.
  if (sintegra_) {
    Painel_Sintegra->show();
    if (std::optional<QColor> cor = CorDoTema(QStringLiteral("ESCURO"))) {
      Painel_Sintegra->setAutoFillBackground(true);
      QPalette p = Painel_Sintegra->palette();
      p.setColor(QPalette::Window, *cor);
      Painel_Sintegra->setPalette(p);
    }
    if (std::optional<QColor> cor = CorDoTema(QStringLiteral("TITULOGRID"))) {
      QPalette p = Lb_TituloSintegra->palette();
      p.setColor(QPalette::WindowText, *cor);
      Lb_TituloSintegra->setPalette(p);
    }
    Bt_InserirLista->hide();
    Inserir->hide();
    Deletar->hide();
    Chk_Agrupar->setEnabled(false);
    Bt_AtualizarPCusto->show();
  }
  AtualizaRotulos();
}

TFrmEntProduto::~TFrmEntProduto() = default;

// ---- Building the window

void TFrmEntProduto::MontaConsulta() {
  // The cast is not checked at run time: the base class has to give this panel a QHBoxLayout.
  auto* triagem = static_cast<QHBoxLayout*>(Painel_Consulta1->layout());
  triagem->addWidget(new QLabel(QStringLiteral("Data Inicial"), Painel_Consulta1));
  // The loop runs over pointers to the two members so that both fields are created alike. The
  // minimum date, 1 January 1900, is shown as a blank by the special value text and stands for "no
  // date"; CarregaLista refuses to load while either field is on it.
  for (QDateEdit** d : {&Data_Inicial, &Data_Final}) {
    *d = new QDateEdit(Painel_Consulta1);
    (*d)->setCalendarPopup(true);
    (*d)->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    (*d)->setSpecialValueText(QStringLiteral(" "));
    (*d)->setMinimumDate(QDate(1900, 1, 1));
    if (d == &Data_Inicial) {
      triagem->addWidget(*d);
      triagem->addWidget(new QLabel(QStringLiteral("Data Final"), Painel_Consulta1));
    } else {
      triagem->addWidget(*d);
    }
  }
  Data_Inicial->setObjectName(QStringLiteral("Data_Inicial"));
  Data_Final->setObjectName(QStringLiteral("Data_Final"));
  Data_Inicial->setDate(plat::Clock::Date().addDays(-10));
  Data_Final->setDate(plat::Clock::Date());
  Bt_InserirLista = Botao(Painel_Consulta1, triagem, "Bt_InserirLista", QStringLiteral("&Inserir"));
  Bt_ImprimirLista = Botao(Painel_Consulta1, triagem, "Bt_ImprimirLista", QStringLiteral("Imprimir"));
  Bt_SairLista = Botao(Painel_Consulta1, triagem, "Bt_SairLista", QStringLiteral("&Sair"));
  triagem->addWidget(new QLabel(QStringLiteral("CFOP"), Painel_Consulta1));
  Lkp_CfopLista = new plat::DBLookupCombo(Painel_Consulta1);
  Lkp_CfopLista->setObjectName(QStringLiteral("Lkp_CfopLista"));
  Lkp_CfopLista->setDataSource(DtsCadastro);
  Lkp_CfopLista->setDataField(QStringLiteral("CDCFOP"));
  Lkp_CfopLista->setLookup(NovaFonte(Tb_Cfop), QStringLiteral("CDCFOP"), QStringLiteral("CFOP"));
  triagem->addWidget(Lkp_CfopLista);
  triagem->addStretch(1);
  Lb_Total = new QLabel(QStringLiteral("TOTAL: R$ 0,00"), Painel_Consulta1);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  triagem->addWidget(Lb_Total);
  Grid->setColumns({{QStringLiteral("DTENTRADANOTA"), 10, QStringLiteral("DATA ENTRADA")},
                    {QStringLiteral("NUMNOTA"), 8, QStringLiteral("Nº NOTA")},
                    {QStringLiteral("DTEMISSAO"), 10, QStringLiteral("DATA")},
                    {QStringLiteral("NOMEFORNECEDOR"), 36, QStringLiteral("FORNECEDOR")},
                    {QStringLiteral("CFOPNOTA"), 6, QStringLiteral("CFOP")},
                    {QStringLiteral("VALORTOTALNOTA"), 12, QStringLiteral("VALOR")}});
  auto recarrega = [this] { CarregaLista(); };
  // Both ways of giving a date reload the list: finishing the typing in the field and clicking a
  // day in its popup calendar.
  for (QDateEdit* d : {Data_Inicial, Data_Final}) {
    connect(d, &QDateEdit::editingFinished, this, recarrega);
    if (auto* cal = d->calendarWidget()) connect(cal, &QCalendarWidget::clicked, this, recarrega);
  }
  connect(Bt_InserirLista, &QPushButton::clicked, this, [this] { AdicionarClick(); });
  connect(Bt_ImprimirLista, &QPushButton::clicked, this, [this] { Bt_ImprimirListaClick(); });
  connect(Bt_SairLista, &QPushButton::clicked, this, [this] { close(); });
  // activated comes only from a choice made by the user. A signal that also follows changes made
  // by the program would store the invoice whenever the list moves to another row.
  connect(Lkp_CfopLista, &QComboBox::activated, this, [this] { Lkp_CfopListaChange(); });
}

// The parts are inserted at positions 0 to 4 of Painel_Dados, ahead of what the panel may hold
// already: Sintegra banner, header groups, button bar with the tax totals, lines bar, lines grid.
// A part added in between shifts the positions of those that follow.
void TFrmEntProduto::MontaCadastro() {
  auto* dados = static_cast<QVBoxLayout*>(Painel_Dados->layout());
  plat::DataSource* f = DtsCadastro;
  Painel_Sintegra = new plat::Panel(Painel_Dados);
  Painel_Sintegra->setObjectName(QStringLiteral("Painel_Sintegra"));
  auto* ls = new QHBoxLayout(Painel_Sintegra);
  Lb_TituloSintegra = new QLabel(QStringLiteral("MANUTENÇÃO DE NOTAS DE ENTRADA PARA SINTEGRA"), Painel_Sintegra);
  Lb_TituloSintegra->setObjectName(QStringLiteral("Lb_TituloSintegra"));
  ls->addWidget(Lb_TituloSintegra);
  Painel_Sintegra->hide();
  dados->insertWidget(0, Painel_Sintegra);

  auto* cabecalho = new QHBoxLayout;
  auto grupo = [this, cabecalho](const char* nome, const QString& titulo) {
    auto* g = new QGroupBox(titulo, Painel_Dados);
    g->setObjectName(QString::fromLatin1(nome));
    cabecalho->addWidget(g, 1);
    return std::make_pair(g, new QFormLayout(g));
  };
  auto [gNota, lNota] = grupo("Grupo_DadosNota", QStringLiteral("DADOS NOTA"));
  // The names passed here matter beyond the screen: LembraValorAoEntrar finds a field by its
  // object name, and under another name its rule would no longer run when the user leaves it.
  Edit_NumNota = CampoTexto(gNota, lNota, f, "Edit_NumNota", QStringLiteral("Nº NOTA *"), "NUMNOTA", 8);
  Lkp_Serie = CampoLista(gNota, lNota, f, "Lkp_Serie", QStringLiteral("SÉRIE *"), "CDSERIE", NovaFonte(Tb_Serie),
                         QStringLiteral("CDSERIE"), QStringLiteral("SERIE"));
  MenuCadastrar(Lkp_Serie, QStringLiteral("Cadastrar Série"), QStringLiteral("TFrmCadSerie"), Tb_Serie);
  Lkp_Fornecedor = CampoLista(gNota, lNota, f, "Lkp_Fornecedor", QStringLiteral("FORNECEDOR *"), "CDFORNECEDOR",
                              NovaFonte(Tb_Fornecedor), QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"));
  MenuCadastrar(Lkp_Fornecedor, QStringLiteral("Cadastrar Fornecedor"), QStringLiteral("TFrmCadFornecedor"), Tb_Fornecedor);
  Lkp_Cfop = CampoLista(gNota, lNota, f, "Lkp_Cfop", QStringLiteral("CFOP *"), "CDCFOP", NovaFonte(Tb_Cfop),
                        QStringLiteral("CDCFOP"), QStringLiteral("CFOP"));
  MenuCadastrar(Lkp_Cfop, QStringLiteral("Cadastrar CFOP"), QStringLiteral("TFrmCadCFOP"), Tb_Cfop);
  Edit_DtEmissao = CampoData(gNota, lNota, f, "Edit_DtEmissao", QStringLiteral("DT EMISSÃO *"), "DTEMISSAO");
  Edit_UF = CampoTexto(gNota, lNota, f, "Edit_UF", QStringLiteral("UF *"), "UF", 2);
  Edit_UF->setCharCase(plat::CharCase::Upper);
  Edit_DtEntrada = CampoData(gNota, lNota, f, "Edit_DtEntrada", QStringLiteral("DT ENTRADA NOTA *"), "DTENTRADANOTA");

  auto [gFrete, lFrete] = grupo("Grupo_DadosFrete", QStringLiteral("DADOS FRETE"));
  Edit_Frete = CampoValor(gFrete, lFrete, f, "Edit_Frete", QStringLiteral("VALOR"), "VALORFRETE");
  Lkp_Transportadora = CampoLista(gFrete, lFrete, f, "Lkp_Transportadora", QStringLiteral("TRANSPORTADORA"),
                                  "CDTRANSPORTADORA", NovaFonte(Tb_Transportadora), QStringLiteral("CDTRANSPORTADORA"),
                                  QStringLiteral("NOME"));
  MenuCadastrar(Lkp_Transportadora, QStringLiteral("Cadastrar Transportadora"), QStringLiteral("TFrmCadTransportadora"),
                Tb_Transportadora);
  Chk_FreteIncluso = CampoMarca(gFrete, lFrete, f, "Chk_FreteIncluso", QStringLiteral("FRETE INCLUSO"), "FRETEINCLUSO");
  Bt_GerarAPagarFrete = new QPushButton(QStringLiteral("Gerar C.a Pagar Frete"), gFrete);
  Bt_GerarAPagarFrete->setObjectName(QStringLiteral("Bt_GerarAPagarFrete"));
  lFrete->addRow(Bt_GerarAPagarFrete);

  auto [gOutros, lOutros] = grupo("Grupo_OutrosDados", QStringLiteral("OUTROS DADOS"));
  Edit_OutrasDespesas = CampoValor(gOutros, lOutros, f, "Edit_OutrasDespesas", QStringLiteral("OUTRAS DESPESAS"),
                                   "OUTRASDESPESAS");
  Edit_Desconto = CampoValor(gOutros, lOutros, f, "Edit_Desconto", QStringLiteral("DESCONTOS"), "DESCONTO");
  Edit_DebitoIcms = CampoValor(gOutros, lOutros, f, "Edit_DebitoIcms", QStringLiteral("DÉBITO ICMS *"), "DEBITOICMS");
  Edit_ValorTotal = CampoValor(gOutros, lOutros, f, "Edit_ValorTotal", QStringLiteral("VALOR TOTAL *"), "VALORTOTALNOTA");
  Bt_GerarAPagar = new QPushButton(QStringLiteral("Gerar C.a Pagar"), gOutros);
  Bt_GerarAPagar->setObjectName(QStringLiteral("Bt_GerarAPagar"));
  Bt_DividirFrete = new QPushButton(QStringLiteral("Dividir Frete"), gOutros);
  Bt_DividirFrete->setObjectName(QStringLiteral("Bt_DividirFrete"));
  lOutros->addRow(Bt_GerarAPagar, Bt_DividirFrete);
  dados->insertLayout(1, cabecalho);

  auto* barra = new QHBoxLayout;
  Painel_XML = new plat::Panel(Painel_Dados);
  Painel_XML->setObjectName(QStringLiteral("Painel_XML"));
  auto* lx = new QHBoxLayout(Painel_XML);
  lx->setContentsMargins(0, 0, 0, 0);
  Bt_ImpXML = new QPushButton(QStringLiteral("Importar XML"), Painel_XML);
  Bt_ImpXML->setObjectName(QStringLiteral("Bt_ImpXML"));
  lx->addWidget(Bt_ImpXML);
  barra->addWidget(Painel_XML);
  Bt_TotalizarNota = Botao(Painel_Dados, barra, "Bt_TotalizarNota", QStringLiteral("Calcular Custo Real"));
  Bt_AtualizarPCusto = Botao(Painel_Dados, barra, "Bt_AtualizarPCusto", QStringLiteral("Atualizar P. Custo"));
  Bt_AtualizarPCusto->hide();
  Bt_ImprimirNota = Botao(Painel_Dados, barra, "Bt_ImprimirNota", QStringLiteral("Imprimir"));
  Chk_Agrupar = new plat::DBCheckBox(QStringLiteral("AGRUPAR PRODUTOS"), Painel_Dados);
  Chk_Agrupar->setObjectName(QStringLiteral("Chk_Agrupar"));
  Chk_Agrupar->setDataSource(f);
  Chk_Agrupar->setDataField(QStringLiteral("AGRUPAR_PRODUTO"));
  barra->addWidget(Chk_Agrupar);
  auto total = [this, barra, f](const char* nome, const QString& rotulo, const char* campo) {
    barra->addWidget(new QLabel(rotulo, Painel_Dados));
    auto* e = new plat::DBCurrencyEdit(Painel_Dados);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(f);
    e->setDataField(QString::fromLatin1(campo));
    barra->addWidget(e);
    return e;
  };
  Edit_BaseIcms = total("Edit_BaseIcms", QStringLiteral("B. ICMS"), "BASEICMS");
  Edit_ValIcms = total("Edit_ValIcms", QStringLiteral("VAL ICMS"), "VALICMS");
  Edit_BaseIcmsSub = total("Edit_BaseIcmsSub", QStringLiteral("B. ICMS SUB"), "BASEICMSSUB");
  Edit_ValIcmsSub = total("Edit_ValIcmsSub", QStringLiteral("VAL ICMS SUB"), "VALORICMSSUB");
  Edit_ValIpi = total("Edit_ValIpi", QStringLiteral("VAL IPI"), "VALORIPI");
  // Base and value of ICMS and the IPI value are shown but not typed. The two substitution fields
  // beside them stay open, and leaving Edit_ValIcmsSub runs a rule of its own.
  for (QWidget* w : {static_cast<QWidget*>(Edit_BaseIcms), static_cast<QWidget*>(Edit_ValIcms),
                     static_cast<QWidget*>(Edit_ValIpi)})
    static_cast<QLineEdit*>(w)->setReadOnly(true);
  dados->insertLayout(2, barra);

  auto* barraItens = new QHBoxLayout;
  Bt_InserirProdutos = Botao(Painel_Dados, barraItens, "Bt_InserirProdutos", QStringLiteral("&Inserir Produtos"));
  barraItens->addWidget(new QLabel(QStringLiteral("CFOP DO ITEM"), Painel_Dados));
  Lkp_CfopItem = new plat::DBLookupCombo(Painel_Dados);
  Lkp_CfopItem->setObjectName(QStringLiteral("Lkp_CfopItem"));
  Lkp_CfopItem->setDataSource(Dts_ItensNotaCompra);
  Lkp_CfopItem->setDataField(QStringLiteral("CDCFOP"));
  Lkp_CfopItem->setLookup(NovaFonte(Tb_Cfop), QStringLiteral("CDCFOP"), QStringLiteral("CFOP"));
  barraItens->addWidget(Lkp_CfopItem);
  barraItens->addWidget(new QLabel(QStringLiteral("SIT TRIB DO ITEM"), Painel_Dados));
  Lkp_SitTribItem = new plat::DBLookupCombo(Painel_Dados);
  Lkp_SitTribItem->setObjectName(QStringLiteral("Lkp_SitTribItem"));
  Lkp_SitTribItem->setDataSource(Dts_ItensNotaCompra);
  Lkp_SitTribItem->setDataField(kCDSITTRIBUTARIA);
  Lkp_SitTribItem->setLookup(NovaFonte(Tb_SitTributaria), kCDSITTRIBUTARIA, QStringLiteral("STRIBUTARIA"));
  barraItens->addWidget(Lkp_SitTribItem);
  barraItens->addStretch(1);
  Lb_Itens = new QLabel(QStringLiteral("ITENS: 0"), Painel_Dados);
  Lb_Itens->setObjectName(QStringLiteral("Lb_Itens"));
  barraItens->addWidget(Lb_Itens);
  Lb_TotalProdutos = new QLabel(QStringLiteral("TOTAL PRODUTOS: 0,00"), Painel_Dados);
  Lb_TotalProdutos->setObjectName(QStringLiteral("Lb_TotalProdutos"));
  barraItens->addWidget(Lb_TotalProdutos);
  dados->insertLayout(3, barraItens);

  Grid_Itens_Nota = new plat::StandardDBGrid(Painel_Dados);
  Grid_Itens_Nota->setObjectName(QStringLiteral("Grid_Itens_Nota"));
  Grid_Itens_Nota->setDataSource(Dts_ItensNotaCompra);
  Grid_Itens_Nota->setColumns({{kNUMORIGINAL, 12, QStringLiteral("Nº ORIGINAL")},
                               {kDESCRICAO, 34, QStringLiteral("PRODUTO")},
                               {QStringLiteral("CFOPITEM"), 6, QStringLiteral("CFOP")},
                               {QStringLiteral("SITTRIB"), 5, QStringLiteral("SIT TRIB")},
                               {kUNIDADE, 4, QStringLiteral("UN")},
                               {kQUANT, 8, QStringLiteral("QUANT")},
                               {kVALORUNITARIO, 10, QStringLiteral("VALOR UNIT")},
                               {kICMS, 6, QStringLiteral("ICMS %")},
                               {kIPI, 6, QStringLiteral("IPI %")},
                               {kVALORTOTAL, 10, QStringLiteral("VALOR TOTAL")},
                               {QStringLiteral("PCUSTO_REAL"), 10, QStringLiteral("CUSTO REAL COMPRA")},
                               {QStringLiteral("LOCALIZACAO"), 10, QStringLiteral("LOCALIZACAO")},
                               {kCDPRODUTO, 8, QStringLiteral("COD PROD")}});
  Grid_Itens_Nota->setCellEditing(true);
  Grid_Itens_Nota->setCellCharCase(plat::CharCase::Upper);
  for (const QString& c : {kNUMORIGINAL, kDESCRICAO, QStringLiteral("CFOPITEM"), QStringLiteral("SITTRIB"),
                           QStringLiteral("PCUSTO_REAL"), kCDPRODUTO})
    Grid_Itens_Nota->setCellReadOnly(c);
  Grid_Itens_Nota->setCellKeyFilter(
      [](const QString& campo, QString& texto) { return !ColunaNumerica(campo) || TeclaNumericaCompra(texto); });
  // A tax situation to choose, and the values a line with a product still lacks, in red.
  Grid_Itens_Nota->setCellBackgroundColor([](const plat::GridCell& c) -> std::optional<QColor> {
    const QString campo = c.fieldName();
    if (c.value(kCDPRODUTO).isNull()) return std::nullopt;
    if ((campo == QStringLiteral("SITTRIB") && c.value().isNull()) ||
        ((campo == kQUANT || campo == kVALORUNITARIO || campo == kVALORTOTAL) && c.value().isNull()))
      return QColor(Qt::red);
    return std::nullopt;
  });
  dados->insertWidget(4, Grid_Itens_Nota, 1);
  Apagar_esta_Entrada = new QAction(QStringLiteral("Apagar esta Entrada"), Grid_Itens_Nota);
  Apagar_esta_Entrada->setObjectName(QStringLiteral("Apagar_esta_Entrada"));
  Cadastrar_Produto = new QAction(QStringLiteral("Cadastrar Produto"), Grid_Itens_Nota);
  Cadastrar_Produto->setObjectName(QStringLiteral("Cadastrar_Produto"));
  Importar_dados_do_Pedido = new QAction(QStringLiteral("Importar dados do Pedido"), Grid_Itens_Nota);
  Importar_dados_do_Pedido->setObjectName(QStringLiteral("Importar_dados_do_Pedido"));
  Grid_Itens_Nota->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Itens_Nota->addActions({Apagar_esta_Entrada, Cadastrar_Produto, Importar_dados_do_Pedido});

  connect(Bt_InserirProdutos, &QPushButton::clicked, this, [this] { Bt_InserirProdutosClick(); });
  connect(Bt_TotalizarNota, &QPushButton::clicked, this, [this] { TotalizarNotaClick(); });
  connect(Bt_AtualizarPCusto, &QPushButton::clicked, this, [this] { Bt_AtualizarPCustoFiscalClick(); });
  connect(Bt_ImprimirNota, &QPushButton::clicked, this, [this] { ImprimirNotaClick(); });
  connect(Bt_ImpXML, &QPushButton::clicked, this, [this] { Bt_ImpXMLClick(); });
  connect(Bt_GerarAPagar, &QPushButton::clicked, this, [this] { Bt_GerarAPagarClick(); });
  connect(Bt_GerarAPagarFrete, &QPushButton::clicked, this, [this] { Bt_GerarAPagarFreteClick(); });
  connect(Bt_DividirFrete, &QPushButton::clicked, this, [this] { Bt_DividirFreteClick(); });
  connect(Apagar_esta_Entrada, &QAction::triggered, this, [this] { Apagar_esta_EntradaClick(); });
  connect(Cadastrar_Produto, &QAction::triggered, this, [this] { Cadastrar_ProdutoClick(); });
  connect(Importar_dados_do_Pedido, &QAction::triggered, this, [this] { Importar_dados_do_PedidoClick(); });
  connect(Lkp_Fornecedor, &QComboBox::activated, this, [this] { Lkp_FornecedorChange(); });
  connect(Chk_FreteIncluso, &QCheckBox::clicked, this, [this] { Chk_FreteInclusoClick(); });
  // Choosing a tax situation calculates nothing yet. It leaves two notes for the next
  // AtualizaTotaisItem: the line counts as altered, and the result is written to the whole invoice
  // instead of this line alone.
  connect(Lkp_SitTribItem, &QComboBox::activated, this, [this] {
    linhaAlterada_ = true;
    recalculaTudo_ = true;
  });
  // Leaving a header field runs its rule; leaving the lines grid posts the line being typed.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
    // Four cases are not a field being left: the window is only browsing, a picker or grid split
    // is open, the program has lost the focus altogether, or the focus went to another window such
    // as a message box.
    if (!editando_ || escolhendo_ || !agora || window() != agora->window()) return;
    // Only the field whose value was remembered on entry has its rule run. Setting campoAoEntrar_
    // to null is thus enough to keep a rule from running here, which the import and
    // Edit_DescontoExit make use of.
    if (antes == campoAoEntrar_ && antes) {
      if (antes == Edit_NumNota) Edit_NumNotaExit();
      else if (antes == Edit_DebitoIcms) Edit_DebitoIcmsExit();
      else if (antes == Edit_Frete) Edit_FreteExit();
      else if (antes == Edit_OutrasDespesas) Edit_OutrasDespesasExit();
      else if (antes == Edit_Desconto) Edit_DescontoExit();
      else if (antes == Edit_ValIcmsSub) Edit_ValIcmsSubExit();
    }
    // Has to follow the rules above: they compare with the value remembered for the field being
    // left, and this call replaces it with that of the field being entered.
    LembraValorAoEntrar(agora);
    const bool saiuDaGrade = antes && (antes == Grid_Itens_Nota || Grid_Itens_Nota->isAncestorOf(antes)) &&
                             agora != Grid_Itens_Nota && !Grid_Itens_Nota->isAncestorOf(agora);
    // Moving between the grid and its own cell editor is not leaving it, hence the isAncestorOf
    // tests. Leaving from the unit column opens the split of a grid product first;
    // AbreGradeDaLinha may post the line itself, so the edit state is tested again before the
    // post.
    if (saiuDaGrade && EstaEditando(Tb_ItensNotaCompra)) {
      if (ColunaAtual() == kUNIDADE) AbreGradeDaLinha();
      if (EstaEditando(Tb_ItensNotaCompra)) Tb_ItensNotaCompra.Post();
    }
  });
}

// ---- Opening, list and moving

void TFrmEntProduto::AbreTabelasAuxiliares() {
  // The lookup tables are opened before the details because the lines show SITTRIB and CFOPITEM
  // out of them. The lines grid stays locked until an edit begins.
  for (plat::ClientDataSet* d : {&Tb_Fornecedor, &Tb_Transportadora, &Tb_Serie, &Tb_Cfop, &Tb_SitTributaria,
                                 &Tb_Configuracao})
    d->Open();
  AbreDetalhes();
  Grid_Itens_Nota->setEnabled(false);
  AtualizaRotulos();
}

// Gives a null value when the configuration is closed, is empty or lacks the column. For a new
// invoice that can leave DEBITOICMS null, which the check of the required fields then reports.
plat::Value TFrmEntProduto::Configuracao(const QString& Coluna) const {
  if (!Tb_Configuracao.Active() || Tb_Configuracao.IsEmpty() || !Tb_Configuracao.FindField(Coluna)) return {};
  return Tb_Configuracao.FieldByName(Coluna).AsValue();
}

void TFrmEntProduto::CarregaLista() {
  // Reopening the list would throw away the cached changes of an edit in progress, so a date
  // changed meanwhile has no effect on the list.
  if (editando_) return;
  if (Data_Inicial->date() == Data_Inicial->minimumDate() || Data_Final->date() == Data_Final->minimumDate() ||
      !Data_Inicial->date().isValid() || !Data_Final->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Digite as Datas Inicial e Final."));
    return;
  }
  // The key is taken before Close, since the cursor is lost with it. If the invoice lies outside
  // the new period, Locate does not find it and the cursor stays where Open left it.
  const plat::Value atual = Tb_NotaCompra.IsEmpty() ? plat::Value() : Tb_NotaCompra.FieldByName(kCDNOTACOMPRA).AsValue();
  Tb_NotaCompra.Close();
  Tb_NotaCompra.ParamByName(QStringLiteral("PDATAINI")) = Data_Inicial->date();
  Tb_NotaCompra.ParamByName(QStringLiteral("PDATAFIM")) = Data_Final->date();
  Tb_NotaCompra.Open();
  if (!atual.isNull()) Tb_NotaCompra.Locate(kCDNOTACOMPRA, atual);
  AbreDetalhes();
  AtualizaRotulos();
}

// Reads the lines, grid rows and both sets of payables of the current invoice. Without an invoice
// the parameter is -1, so the queries still run and the data sets are open but empty. Closing
// drops whatever is cached in them, which is why the callers run this outside an edit or right
// after starting a blank invoice.
void TFrmEntProduto::AbreDetalhes() {
  const plat::Value nota =
      Tb_NotaCompra.Active() && !Tb_NotaCompra.IsEmpty() ? Tb_NotaCompra.FieldByName(kCDNOTACOMPRA).AsValue() : plat::Value();
  for (plat::ClientDataSet* d : {&Tb_ItensNotaCompra, &Tb_ItensNotaCompraGrade, &Tb_APagar, &Tb_APagar_Frete}) {
    d->Close();
    d->ParamByName(QStringLiteral("PCDNOTACOMPRA")) = nota.isNull() ? plat::Value(-1) : nota;
    d->Open();
  }
}

void TFrmEntProduto::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  // While an invoice is edited its details must not be read again, or the pending lines would be
  // lost. The test of the grid covers a scroll that arrives before MontaCadastro has created it.
  if (!editando_ && Grid_Itens_Nota) {
    AbreDetalhes();
    AtualizaRotulos();
  }
}

void TFrmEntProduto::AtualizaRotulos() {
  // The labels do not exist until MontaCadastro has run, and a scroll of the base class may come
  // earlier.
  if (!Lb_Itens) return;
  Lb_Itens->setText(QStringLiteral("ITENS: ") + QString::number(Tb_ItensNotaCompra.Active() ? Tb_ItensNotaCompra.RecordCount() : 0));
  Decimal produtos;
  if (Tb_NotaCompra.Active() && !Tb_NotaCompra.IsEmpty()) produtos = D(Tb_NotaCompra.FieldByName(QStringLiteral("VALORTOTALPRODUTOS")));
  Lb_TotalProdutos->setText(QStringLiteral("TOTAL PRODUTOS: ") + FormataValor(produtos, 2));
  Apagar_esta_Entrada->setEnabled(Tb_ItensNotaCompra.Active() && !Tb_ItensNotaCompra.IsEmpty());
  // The list's total: the filtered rows when a search is in force, the period otherwise.
  if (editando_ || !Tb_NotaCompra.Active()) return;
  Decimal total;
  if (Tb_NotaCompra.Filtered()) {
    // The sum needs a walk over the filtered rows, so the cursor's place is marked and the
    // controls are switched off. The bookmark is restored before they are switched on, and the
    // grid does not follow the walk.
    const auto marca = Tb_NotaCompra.GetBookmark();
    Tb_NotaCompra.DisableControls();
    for (Tb_NotaCompra.First(); !Tb_NotaCompra.Eof(); Tb_NotaCompra.Next())
      total += D(Tb_NotaCompra.FieldByName(QStringLiteral("VALORTOTALNOTA")));
    Tb_NotaCompra.GotoBookmark(marca);
    Tb_NotaCompra.EnableControls();
  } else {
    // The period's sum, prepared once for the window.
    if (!totalDaLista_) totalDaLista_ = Conexao()->prepare(ConsultaNotasCompra(sintegra_, true).toStdString());
    // The dates come from the parameters of the open list, not from the date fields. A date typed
    // but not yet loaded therefore cannot make the total disagree with the rows on screen.
    const std::vector<plat::Record> soma =
        totalDaLista_
            ->set({{"PDATAINI", Tb_NotaCompra.ParamByName(QStringLiteral("PDATAINI"))},
                   {"PDATAFIM", Tb_NotaCompra.ParamByName(QStringLiteral("PDATAFIM"))}})
            .fetchAll();
    // SUM over a period without invoices still returns one row, and its value is null.
    total = (soma.empty() || soma.front().empty() ? plat::Value() : soma.front()[0]).asDecimal();
  }
  Lb_Total->setText(QStringLiteral("TOTAL: R$ ") + plat::FormatValue(plat::Value(total), QStringLiteral("#,##0.00")));
}

void TFrmEntProduto::GridTitleButtonClick(const QString& Campo) {
  if (editando_) return;
  // These two columns are lookups and do not exist in NOTACOMPRA, so the search goes through the
  // looked-up table and its key. TCampoLookup names the column searched, NOME or CFOP, and the key
  // on both sides. Other columns are searched by the base class. Either way a filter may now be in
  // force, so the details and the total are refreshed afterwards.
  if (Campo == QStringLiteral("NOMEFORNECEDOR") || Campo == QStringLiteral("CFOPNOTA")) {
    const bool fornecedor = Campo == QStringLiteral("NOMEFORNECEDOR");
    const TCampoLookup lookup{fornecedor ? QStringLiteral("NOME") : QStringLiteral("CFOP"),
                              fornecedor ? QStringLiteral("CDFORNECEDOR") : QStringLiteral("CDCFOP"),
                              fornecedor ? QStringLiteral("CDFORNECEDOR") : QStringLiteral("CDCFOP")};
    BuscaNaGradeLookup(Tb_NotaCompra, fornecedor ? Tb_Fornecedor : Tb_Cfop, Campo, lookup, ColunaBuscaAtiva, filtroBase_,
                       textoBase_, Painel_Dados, Grid);
  } else {
    TFrmCadastroBase::GridTitleButtonClick(Campo);
  }
  AbreDetalhes();
  AtualizaRotulos();
}

void TFrmEntProduto::Lkp_CfopListaChange() {
  // The list's CFOP of one invoice, stored at once; an invoice changed elsewhere meanwhile is read
  // again with the warning of the save.
  if (editando_ || Tb_NotaCompra.IsEmpty()) return;
  // The combo has written its choice into the invoice row; posting puts it in the cache and
  // GravaAlteracoes sends it to the database.
  if (EstaEditando(Tb_NotaCompra)) Tb_NotaCompra.Post();
  GravaAlteracoes(Tb_NotaCompra);
}

// ---- States

void TFrmEntProduto::EntraEdicao(bool ComItens) {
  editando_ = true;
  // The margins read for the costing are kept per product during one edit. Clearing them here lets
  // changes made to the products since the last edit be seen.
  margens_.clear();
  Painel_Dados->setEnabled(true);
  // A new invoice starts with the grid locked: Bt_InserirProdutosClick unlocks it once the header
  // is filled in, and the import does so after its lines are placed.
  Grid_Itens_Nota->setEnabled(ComItens);
  EstadoEdicao();
  Bt_ImprimirNota->setEnabled(false);
  Bt_InserirLista->setEnabled(false);
}

// Resets the flags and buttons only; it neither saves nor discards. The callers apply or cancel
// the cached changes first. custosRecalculados_ is cleared here as well, so whoever still needs it
// reads it beforehand.
void TFrmEntProduto::SaiDaEdicao() {
  editando_ = false;
  alterando_ = false;
  custosRecalculados_ = false;
  linhaAlterada_ = false;
  recalculaTudo_ = false;
  importadaNestaEdicao_ = false;
  ModoImportacaoNFe = false;
  Grid_Itens_Nota->closeCellEditor();
  Grid_Itens_Nota->setEnabled(false);
  EstadoNavegacao();
  Painel_Dados->setEnabled(false);
  Bt_ImprimirNota->setEnabled(true);
  Bt_InserirLista->setEnabled(true);
  AtualizaRotulos();
}

// Discards the edit in all five data sets, the details before the invoice they belong to. Cancel
// drops the row being typed, CancelUpdates the rows already posted to the cache; either alone
// would leave part of the edit behind. The list of products not found belongs to the same edit and
// is emptied too.
void TFrmEntProduto::CancelaEdicoes() {
  Grid_Itens_Nota->closeCellEditor();
  for (plat::ClientDataSet* d : {&Tb_ItensNotaCompraGrade, &Tb_ItensNotaCompra, &Tb_APagar, &Tb_APagar_Frete,
                                 &Tb_NotaCompra}) {
    if (!d->Active()) continue;
    d->Cancel();
    d->CancelUpdates();
  }
  Tb_TmpProd.EmptyDataSet();
}

// A field can be written only while its data set is in edit or insert, and several steps post the
// invoice halfway, such as inserting products or opening the payables. Code that writes to the
// header calls this first; when the invoice is in edit already it does nothing.
void TFrmEntProduto::PoeNotaEmEdicao() {
  if (!EstaEditando(Tb_NotaCompra)) Tb_NotaCompra.Edit();
}

// Used by the insert button and again by the import for a second file, so it also clears what an
// earlier import left: the XML totals, the import flags and the red marks. AbreDetalhes comes last
// because it opens the details by the key of the invoice just inserted.
void TFrmEntProduto::NovaNotaEmBranco() {
  TFrmCadastroBase::AdicionarClick();
  Tb_NotaCompra.FieldByName(QStringLiteral("QUANTITENS")).SetAsInteger(0);
  Tb_NotaCompra.FieldByName(QStringLiteral("DEBITOICMS")).SetValue(Configuracao(QStringLiteral("ICMS_ESTADO")));
  Tb_NotaCompra.FieldByName(kCORRIGIDO).SetAsString(QStringLiteral("N"));
  NFeImportada = false;
  importadaNestaEdicao_ = false;
  ModoImportacaoNFe = false;
  XmlVBC.clear();
  XmlVICMS.clear();
  for (QWidget* w : findChildren<QWidget*>())
    if (CampoMarcado(w)) MarcaCampo(w, false);
  AbreDetalhes();
}

void TFrmEntProduto::AdicionarClick() {
  if (editando_ || sintegra_) return;
  NovaNotaEmBranco();
  EntraEdicao(false);
  AtualizaRotulos();
  Lkp_Cfop->setFocus();
}

void TFrmEntProduto::AlterarClick() {
  if (editando_) return;
  if (Tb_NotaCompra.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  // Edit comes before the window changes state: if it throws, nothing else has happened and the
  // window is still browsing.
  Tb_NotaCompra.Edit();
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  EntraEdicao(true);
  alterando_ = true;
  Lkp_Cfop->setFocus();
}

void TFrmEntProduto::DeletarClick() {
  if (editando_ || sintegra_) return;
  TFrmCadastroBase::DeletarClick();
  AbreDetalhes();
  AtualizaRotulos();
}

void TFrmEntProduto::CancelarClick() {
  // The key is taken while the row still exists. SaiDaEdicao then ends the edit before the list is
  // reopened, so that scrolling loads details again. The key of an invoice that was never stored
  // is not found, and the cursor stays where Open put it.
  const plat::Value atual = Tb_NotaCompra.IsEmpty() ? plat::Value() : Tb_NotaCompra.FieldByName(kCDNOTACOMPRA).AsValue();
  CancelaEdicoes();
  SaiDaEdicao();
  Tb_NotaCompra.Close();
  Tb_NotaCompra.Open();
  if (!atual.isNull()) Tb_NotaCompra.Locate(kCDNOTACOMPRA, atual);
  AbreDetalhes();
  AtualizaRotulos();
  Bt_ImprimirNota->setEnabled(false);
}

void TFrmEntProduto::PageControlChanging(bool& AllowChange) { TFrmCadastroBase::PageControlChanging(AllowChange); }

// ---- Header rules

bool TFrmEntProduto::NotaJaLancada(const QString& NumNota) {
  // Counts the other invoices with this number; the invoice's own key is excluded so that altering
  // it does not report itself. The supplier is not compared, so the same number from another
  // supplier counts too, and Edit_NumNotaExit asks instead of refusing.
  if (NumNota.trimmed().isEmpty()) return false;
  return Conexao()
             ->scalar("SELECT COUNT(*) FROM NOTACOMPRA WHERE NUMNOTA = :N AND CDNOTACOMPRA <> :C",
                      {{"N", NumNota.trimmed()}, {"C", Tb_NotaCompra.FieldByName(kCDNOTACOMPRA).AsValue()}})
             .asInt() > 0;
}

void TFrmEntProduto::Edit_NumNotaExit() {
  if (!NotaJaLancada(Tb_NotaCompra.FieldByName(QStringLiteral("NUMNOTA")).AsString())) return;
  if (!plat::AskYesNo(QStringLiteral("Está nota já foi lançada. Deseja Continuar ?"), plat::DialogKind::Warning))
    Edit_NumNota->setFocus();
}

void TFrmEntProduto::Lkp_FornecedorChange() {
  // Copies the supplier's state into the invoice. With no supplier, or one that is not in the
  // table, the UF typed before is kept. The import calls this as well and then writes the state
  // given in the file over it.
  const plat::Value cd = Tb_NotaCompra.FieldByName(QStringLiteral("CDFORNECEDOR")).AsValue();
  if (cd.isNull() || !Tb_Fornecedor.Locate(QStringLiteral("CDFORNECEDOR"), cd)) return;
  PoeNotaEmEdicao();
  Tb_NotaCompra.FieldByName(QStringLiteral("UF")).SetValue(Tb_Fornecedor.FieldByName(QStringLiteral("UF")).AsValue());
}

// Remembers the value a field has when the focus enters it, so that passing through without a
// change does not recalculate the invoice. Amounts are kept as text with two decimals, the form
// ValorMudou compares. A widget that is not in the table clears campoAoEntrar_, and no rule is
// pending then.
void TFrmEntProduto::LembraValorAoEntrar(QWidget* Campo) {
  static const QHash<QString, QString> campos = {
      {QStringLiteral("Edit_NumNota"), QStringLiteral("NUMNOTA")},
      {QStringLiteral("Edit_DebitoIcms"), QStringLiteral("DEBITOICMS")},
      {QStringLiteral("Edit_Frete"), QStringLiteral("VALORFRETE")},
      {QStringLiteral("Edit_OutrasDespesas"), QStringLiteral("OUTRASDESPESAS")},
      {QStringLiteral("Edit_Desconto"), QStringLiteral("DESCONTO")},
      {QStringLiteral("Edit_ValIcmsSub"), QStringLiteral("VALORICMSSUB")}};
  if (!Campo || !campos.contains(Campo->objectName()) || !isAncestorOf(Campo)) {
    campoAoEntrar_ = nullptr;
    return;
  }
  campoAoEntrar_ = Campo;
  const plat::Field& f = Tb_NotaCompra.FieldByName(campos.value(Campo->objectName()));
  valorAoEntrar_ = f.DataType() == plat::SqlType::Decimal ? FormataValor(f.AsDecimal(), 2) : f.AsString();
}

bool TFrmEntProduto::ValorMudou(QWidget* Campo, const QString& CampoNota) {
  if (Campo != campoAoEntrar_) return true;  // called by the program: the rule runs
  // Compared as formatted text: an amount of 12,50 typed again as 12,5 is the same, and a
  // difference that two decimals do not show does not count either.
  return FormataValor(D(Tb_NotaCompra.FieldByName(CampoNota)), 2) != valorAoEntrar_;
}

// The rules for tax debit, freight, other expenses, discount and substitution tax are alike: if
// the amount changed, all the lines are recalculated, not just the current one.
void TFrmEntProduto::Edit_DebitoIcmsExit() {
  if (ValorMudou(Edit_DebitoIcms, QStringLiteral("DEBITOICMS"))) RecalculaNota(true);
}
void TFrmEntProduto::Edit_FreteExit() {
  if (ValorMudou(Edit_Frete, QStringLiteral("VALORFRETE"))) RecalculaNota(true);
}
void TFrmEntProduto::Edit_OutrasDespesasExit() {
  if (ValorMudou(Edit_OutrasDespesas, QStringLiteral("OUTRASDESPESAS"))) RecalculaNota(true);
}
void TFrmEntProduto::Edit_DescontoExit() {
  if (!ValorMudou(Edit_Desconto, QStringLiteral("DESCONTO"))) return;
  RecalculaNota(true);
  // Cleared before the question, because the dialogs that follow move the focus. A focus change
  // reported while this rule is still running must not match the field again and ask a second
  // time.
  campoAoEntrar_ = nullptr;
  if (plat::AskYesNo(QStringLiteral("Cadastrar Contas a Pagar?"))) Bt_GerarAPagarClick();
}
void TFrmEntProduto::Edit_ValIcmsSubExit() {
  if (!ValorMudou(Edit_ValIcmsSub, QStringLiteral("VALORICMSSUB"))) return;
  RecalculaNota(true);
  if (D(Tb_NotaCompra.FieldByName(QStringLiteral("VALORICMSSUB"))) > 0) {
    const QChar r(13);
    plat::ShowInformation(QStringLiteral("Notas com Valor de ICMS substituido deve: ") + r + r +
                          QStringLiteral("  - Zerar a porcentagem de debito de icms ") + r +
                          QStringLiteral("  - Zerar o icms de cada produto "));
    // A typed invoice without lines goes straight on to its products. The import sets NFeImportada
    // before it calls this rule, since its lines come from the file.
    if (Tb_ItensNotaCompra.IsEmpty() && !NFeImportada) Bt_InserirProdutosClick();
  }
}
void TFrmEntProduto::Chk_FreteInclusoClick() {
  if (editando_) RecalculaNota(true);
}

// ---- Lines

bool TFrmEntProduto::CamposObrigatoriosPreenchidos(bool ComUF) {
  const plat::ClientDataSet& n = Tb_NotaCompra;
  auto vazio = [&n](const char* c) { return n.FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty(); };
  // A null field reads as empty text, so one test covers both. The tax debit needs a value but may
  // be zero: 0 passes, -1 does not.
  bool ok = !vazio("NUMNOTA") && !vazio("CDFORNECEDOR") && !vazio("CDCFOP") && !vazio("DTEMISSAO") &&
            !vazio("VALORTOTALNOTA") && !vazio("DEBITOICMS") && D(n.FieldByName(QStringLiteral("DEBITOICMS"))) >= 0 &&
            !vazio("DTENTRADANOTA");
  // The two callers differ in one field: before inserting products the series is required, at the
  // save the state.
  if (ComUF) ok = ok && !vazio("UF");
  else ok = ok && !vazio("CDSERIE");
  return ok;
}

void TFrmEntProduto::Bt_InserirProdutosClick() {
  if (!editando_) return;
  if (!CamposObrigatoriosPreenchidos(false)) {
    plat::ShowInformation(QStringLiteral("Preencha os campos marcados com  [ * ] !"));
    Lkp_Cfop->setFocus();
    return;
  }
  // Posts the header to the cache only; nothing reaches the database before the save. Later steps
  // bring it back into edit through PoeNotaEmEdicao.
  if (EstaEditando(Tb_NotaCompra)) Tb_NotaCompra.Post();
  Grid_Itens_Nota->setEnabled(true);
  if (!EstaEditando(Tb_ItensNotaCompra)) NovaLinha();
  Grid_Itens_Nota->setFocus();
}

void TFrmEntProduto::NovaLinha() {
  // Posting the current line may delete it again, when LinhaAfterPost finds no product on it. This
  // happens before Append, so an abandoned blank line does not remain above the new one.
  if (EstaEditando(Tb_ItensNotaCompra)) Tb_ItensNotaCompra.Post();
  Tb_ItensNotaCompra.Append();
  if (Grid_Itens_Nota->model())
    Grid_Itens_Nota->setCurrentIndex(Grid_Itens_Nota->model()->index(std::max(0, Tb_ItensNotaCompra.DisplayCurrentRow()), 0));
}

void TFrmEntProduto::LinhaAfterPost() {
  // The flag means that the form itself is posting or deleting lines. The check and the label
  // update are then skipped, as is the remembering of values in LembraLinhaAtual.
  if (apagandoLinha_) return;
  // A line posted without a product goes at once.
  if (Tb_ItensNotaCompra.FieldByName(kCDPRODUTO).IsNull()) {
    apagandoLinha_ = true;
    Tb_ItensNotaCompra.Delete();
    apagandoLinha_ = false;
  }
  AtualizaRotulos();
}

// Talks to the product picker through globals: CdProdutoAtual and ModoEntradaProduto go in,
// CdProdutoEscolhido and the other chosen values come out. A chosen code of 0 means that nothing
// was picked, and the line stays as it was. While the picker is open escolhendo_ keeps the focus
// handler from treating the move as leaving the grid and posting the half-typed line.
void TFrmEntProduto::EscolheProdutoDaLinha() {
  if (!editando_ || !Grid_Itens_Nota->isEnabled()) return;
  Grid_Itens_Nota->closeCellEditor();
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  CdProdutoAtual = l.IsEmpty() && !EstaEditando(l) ? 0 : l.FieldByName(kCDPRODUTO).AsInteger();
  auto* seletor = FrmEscolheProduto() ? FrmEscolheProduto() : new TFrmEscolheProduto;
  ModoEntradaProduto = 1;
  escolhendo_ = true;
  plat::ShowModal(seletor);
  escolhendo_ = false;
  ModoEntradaProduto = 0;
  if (CdProdutoEscolhido != 0) PreencheLinhaComProdutoEscolhido();
  Grid_Itens_Nota->setFocus();
}

void TFrmEntProduto::PreencheLinhaComProdutoEscolhido() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  // A product that resolves an NF-e item gets a line of its own, or it would overwrite the line
  // the cursor happens to be on. In normal entry the current line is filled instead, and one is
  // appended only if there is none.
  if (ModoImportacaoNFe) {
    NovaLinha();
  } else if (!EstaEditando(l)) {
    if (l.IsEmpty()) l.Append(); else l.Edit();
  }
  // Each choice of a product draws a new CDITENSNOTACOMPRA, also for a line that had one. Grid
  // rows created for the earlier product keep the old key, and GravarClick removes them because no
  // line answers to it any more.
  auto set = [&l](const QString& c, const plat::Value& v) { l.FieldByName(c).SetValue(v); };
  // Stock below zero is recorded as zero: an estimate of -4 becomes 0, one of 7 stays 7.
  auto zeroSeNegativo = [](const Decimal& v) { return v < 0 ? Decimal() : v; };
  set(QStringLiteral("CDITENSNOTACOMPRA"), ChaveDoProcedimento(*Conexao(), QStringLiteral("INCREMENTA_ITENS_NOTA_COMPRA")));
  set(kCDPRODUTO, CdProdutoEscolhido);
  set(kNUMORIGINAL, NumOriginalProdutoEscolhido.left(14));
  set(kDESCRICAO, DescProdutoEscolhido.left(80));
  set(QStringLiteral("LOCALIZACAO"), LocalizacaoProdutoEscolhido.left(10));
  set(kUNIDADE, UnidadeProdutoEscolhido.left(3));
  set(QStringLiteral("HABILITAAGRUPAMENTO"), AgrupamentoProdutoEscolhido.left(1));
  set(QStringLiteral("IMOBILIZADO"), ImobilizadoProdutoEscolhido.left(1));
  set(QStringLiteral("USOECONSUMO"), UsoEConsumoProdutoEscolhido.left(1));
  set(QStringLiteral("PRECOCUSTO_ATUAL"), PrecoCustoProdutoEscolhido);
  set(QStringLiteral("PRECOCUSTOMEDIO_ATUAL"), PrecoCustoMedioProdutoEscolhido);
  set(QStringLiteral("PRECOMINIMO_ATUAL"), PrecoMinimoProdutoEscolhido);
  set(QStringLiteral("PRECOVENDA_ATUAL"), PrecoVendaProdutoEscolhido);
  set(QStringLiteral("QUANT_ANT"), zeroSeNegativo(EstoqueProdutoEscolhido));
  set(QStringLiteral("QUANTMEDIO_ANT"), zeroSeNegativo(EstMedioProdutoEscolhido));
  set(QStringLiteral("CDCFOP"), Tb_NotaCompra.FieldByName(QStringLiteral("CDCFOP")).AsValue());
  if (CdGradeEscolhida == 1) {
    set(kHABILITAGRADE, QStringLiteral("S"));
    // Null, not zero: for a grid product the split dialog fills a null quantity with the sum of
    // the sizes, whereas a zero would be compared with that sum and refused.
    l.FieldByName(kQUANT).Clear();
  } else {
    set(kHABILITAGRADE, QStringLiteral("N"));
  }
  // Without an earlier purchase price the field is left alone, so an empty one stays null and
  // shows in red until it is typed.
  if (PrecoCompradoProdutoEscolhido > 0) set(kVALORUNITARIO, PrecoCompradoProdutoEscolhido);
  linhaAlterada_ = true;
}

void TFrmEntProduto::PoeMargensDoProduto(TLinhaNotaCompra& Linha) {
  if (!Linha.CdProduto) return;
  auto m = margens_.find(*Linha.CdProduto);
  // One query per product and edit: the result is kept in margens_, which the import fills in
  // advance for its own lines. A product that no longer exists is kept too, with default margins,
  // so it is not asked for again. Null columns count as zero.
  if (m == margens_.end()) {
    if (!leMargens_)
      leMargens_ = Conexao()->prepare(
          "SELECT MARGEM_LUCRO, MARGEM_LUCROPMIN, REDUCAO_BICMS FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO");
    const std::vector<plat::Record> r = leMargens_->set("PCDPRODUTO", *Linha.CdProduto).fetchAll();
    TMargensProduto lidas;
    if (!r.empty()) {
      auto valor = [&r](const char* c) { return r.front()[c].isNull() ? Decimal() : r.front()[c].asDecimal(); };
      lidas = {valor("MARGEM_LUCRO"), valor("MARGEM_LUCROPMIN"), valor("REDUCAO_BICMS")};
    }
    m = margens_.insert(*Linha.CdProduto, lidas);
  }
  Linha.MargemLucroProduto = m->MargemLucro;
  Linha.MargemLucroPMinProduto = m->MargemLucroPMin;
  Linha.ReducaoBIcms = m->Reducao;
}

// Takes a picture of the invoice for the costing functions, which know nothing of data sets.
// Marcas receives the bookmark of each line at the same index as in nota.Linhas, so GravaCusto can
// find the way back. Atual is the index of the line under the cursor: with the third line current
// it is 2, and it stays 0 if no line matches.
TNotaCompraCusto TFrmEntProduto::NotaParaCusto(std::vector<plat::ClientDataSet::Bookmark>& Marcas, std::size_t& Atual) {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  TNotaCompraCusto nota;
  LeCabecalhoNotaCompra(Tb_NotaCompra, nota);
  const auto atual = l.GetBookmark();
  Atual = 0;
  // The walk scrolls through all the lines, and LembraLinhaAtual ignores scrolls while the
  // controls are disabled. Without this, anteriores_ would be overwritten during the walk and the
  // update by differences would start from the wrong line. For the same reason the cursor goes
  // back before the controls are enabled.
  l.DisableControls();
  for (l.First(); !l.Eof(); l.Next()) {
    // A tax situation that names no row of SITTRIBUTARIA counts as none.
    const QString st = l.FieldByName(QStringLiteral("SITTRIB")).AsString();
    TLinhaNotaCompra x = LeLinhaNotaCompra(l, st);
    if (st.isEmpty()) x.CdSitTributaria.reset();
    PoeMargensDoProduto(x);
    if (l.GetBookmark() == atual) Atual = nota.Linhas.size();
    Marcas.push_back(l.GetBookmark());
    nota.Linhas.push_back(x);
  }
  l.GotoBookmark(atual);
  l.EnableControls();
  return nota;
}

// Writes the costing's results back. Marcas has to be the list NotaParaCusto made for this same
// Nota, with no line added or removed since, because the two are matched by index. SoALinha limits
// the writing to one line and an empty value means all of them; Totais also writes the invoice's
// totals and its MVA.
void TFrmEntProduto::GravaCusto(const TNotaCompraCusto& Nota, const std::vector<plat::ClientDataSet::Bookmark>& Marcas,
                                std::optional<std::size_t> SoALinha, bool Totais) {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  const auto atual = l.GetBookmark();
  l.DisableControls();
  apagandoLinha_ = true;  // the lines are posted as they stand
  for (std::size_t i = 0; i < Marcas.size() && i < Nota.Linhas.size(); ++i) {
    if (SoALinha && *SoALinha != i) continue;
    if (!l.GotoBookmark(Marcas[i])) continue;
    // A line the comparison list applied keeps its values, except in the Sintegra maintenance.
    if (!sintegra_ && l.FieldByName(kCORRIGIDO).AsString() == QStringLiteral("S")) continue;
    // A pending line the pass leaves as it stands is not edited again (a stored one is, as always).
    if (l.RecordUpdateStatus() != plat::UpdateStatus::Unmodified && !GravaLinhaNotaCompraMuda(l, Nota.Linhas[i]) &&
        MaiusculasDaLinha(l))
      continue;
    l.Edit();
    GravaLinhaNotaCompra(l, Nota.Linhas[i]);
    l.Post();
  }
  apagandoLinha_ = false;
  l.GotoBookmark(atual);
  l.EnableControls();
  if (Totais) {
    PoeNotaEmEdicao();
    GravaTotaisNotaCompra(Tb_NotaCompra, Nota);
    Tb_NotaCompra.FieldByName(QStringLiteral("MVA")).SetAsDecimal(Nota.Mva);
  }
  AtualizaRotulos();
}

// Creates the run when none is open and returns the open one otherwise, so several passes can
// share its state. Whoever found none open has to reset it: GravarClick keeps one run over two
// passes, while a single recalculation opens and drops its own.
TExecucaoCusto& TFrmEntProduto::Execucao() {
  if (!execucao_) {
    execucao_.emplace();
    execucao_->ProcuraMva = ProcuraMvaNoBanco(*Conexao());
    execucao_->Aviso = [](const QString& Texto) { plat::ShowWarning(Texto); };
    execucao_->ModoSintegra = sintegra_;
  }
  return *execucao_;
}

void TFrmEntProduto::LembraLinhaAtual() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  // Scrolls caused by the form's own walks and deletes are passed over, so that anteriores_ keeps
  // describing the line the user is on. AtualizaTotaisItem depends on that.
  if (apagandoLinha_ || !l.Active() || l.IsEmpty() || l.ControlsDisabled()) return;
  TLinhaNotaCompra x = LeLinhaNotaCompra(l, l.FieldByName(QStringLiteral("SITTRIB")).AsString());
  PoeMargensDoProduto(x);
  anteriores_ = ValoresAnterioresLinha(x);
}

void TFrmEntProduto::AtualizaTotaisItem(const QString& Coluna) {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  if (l.IsEmpty() && !EstaEditando(l)) return;
  // The costing reads posted rows, so the line is posted first. That can remove a line without a
  // product, which is why emptiness is tested again right after.
  if (EstaEditando(l)) l.Post();
  if (l.IsEmpty() || (!sintegra_ && l.FieldByName(kCORRIGIDO).AsString() == QStringLiteral("S"))) return;
  std::vector<plat::ClientDataSet::Bookmark> marcas;
  std::size_t indice = 0;
  TNotaCompraCusto nota = NotaParaCusto(marcas, indice);
  TSituacaoAtualizacao situacao;
  // The line counts as altered when a key or a choice has marked it so, or when the column left is
  // a numeric one.
  situacao.LinhaAlterada = linhaAlterada_ || ColunaNumerica(Coluna);
  situacao.NaColunaIcms = Coluna == kICMS;
  situacao.RecalculaTudo = recalculaTudo_;
  // Remembers whether this call opens the run. If GravarClick or another caller holds one open it
  // must survive this call, or warnings already shown would come up again.
  const bool execucaoPropria = !execucao_;
  TExecucaoCusto& execucao = Execucao();
  // The :: picks the free costing function with the same name as this method. When it reports that
  // nothing was done the method returns before the flags are cleared, so the pending change is
  // still known next time.
  const bool feita = ::AtualizaTotaisItem(nota, indice, anteriores_, situacao, ConfigCusto(), execucao);
  if (execucao.CustosRecalculados) custosRecalculados_ = true;
  if (execucaoPropria) execucao_.reset();
  if (!feita) return;
  // After a new tax situation the whole invoice is written back, otherwise only the line at
  // indice. The invoice totals are written in both cases.
  GravaCusto(nota, marcas, recalculaTudo_ ? std::nullopt : std::optional<std::size_t>(indice), true);
  linhaAlterada_ = false;
  recalculaTudo_ = false;
}

const TConfigCustoEntrada& TFrmEntProduto::ConfigCusto() {
  // Read once per window: a change to the configuration takes effect in the costing when the
  // window is opened anew.
  if (!config_) config_ = LeConfigCustoEntrada(*Conexao());
  return *config_;
}

bool TFrmEntProduto::ItemComSubstituicao() {
  return ::ItemComSubstituicao(Tb_ItensNotaCompra.FieldByName(QStringLiteral("SITTRIB")).AsString());
}

// Recalculates from the start, without the differences that AtualizaTotaisItem works with.
// Completa writes all the lines, the totals and the item count; otherwise only the current line is
// written and the totals stay. An invoice without lines is left untouched, its totals included.
void TFrmEntProduto::RecalculaNota(bool Completa) {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  if (!l.Active()) return;
  if (EstaEditando(l)) l.Post();
  if (l.IsEmpty()) return;
  std::vector<plat::ClientDataSet::Bookmark> marcas;
  std::size_t indice = 0;
  TNotaCompraCusto nota = NotaParaCusto(marcas, indice);
  const bool execucaoPropria = !execucao_;
  TExecucaoCusto& execucao = Execucao();
  ::RecalculaNota(nota, Completa ? TFormaRecalculo::Completa : TFormaRecalculo::UmaLinha, indice, ConfigCusto(), execucao);
  if (execucao.CustosRecalculados) custosRecalculados_ = true;
  if (execucaoPropria) execucao_.reset();
  GravaCusto(nota, marcas, Completa ? std::nullopt : std::optional<std::size_t>(indice), Completa);
  if (Completa) {
    PoeNotaEmEdicao();
    Tb_NotaCompra.FieldByName(QStringLiteral("QUANTITENS")).SetAsInteger(l.RecordCount());
  }
}

std::vector<int> TFrmEntProduto::ItensIncompletos() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  if (!l.Active()) return {};
  // Posted so that the line being typed is judged with its latest values; a line without a product
  // disappears here instead of being reported.
  if (EstaEditando(l)) l.Post();
  std::vector<plat::ClientDataSet::Bookmark> marcas;
  std::size_t indice = 0;
  const TNotaCompraCusto nota = NotaParaCusto(marcas, indice);
  std::vector<int> itens;
  // Lines are reported by their item number. A line whose number is 0 is named by its position
  // instead, so the third line is reported as 3.
  for (std::size_t i = 0; i < nota.Linhas.size(); ++i)
    if (LinhaIncompleta(nota.Linhas[i])) itens.push_back(nota.Linhas[i].NumItem != 0 ? nota.Linhas[i].NumItem : int(i + 1));
  return itens;
}

void TFrmEntProduto::MarcaCampo(QWidget* Campo, bool Marcado) {
  if (!Campo) return;
  // The property is the state and the style only its look. CampoMarcado reads the property, and
  // NovaNotaEmBranco finds the marks to clear through it, so the two have to be set together.
  Campo->setProperty(kMarcado, Marcado);
  Campo->setStyleSheet(Marcado ? QStringLiteral("background-color: red;") : QString());
}

bool TFrmEntProduto::CampoMarcado(const QWidget* Campo) { return Campo && Campo->property(kMarcado).toBool(); }

void TFrmEntProduto::ComparaIcmsComXml() {
  if (!NFeImportada) return;
  auto difere = [this](const char* campo, const QString& xml) {
    // The comparison is exact, and a text that is not a number counts as different. The result is
    // only a red mark: the save does not look at it, so an invoice that differs from its XML can
    // still be stored.
    const std::optional<Decimal> v = Decimal::parse(xml.toStdString());
    return !v || *v != D(Tb_NotaCompra.FieldByName(QString::fromLatin1(campo)));
  };
  MarcaCampo(Edit_BaseIcms, difere("BASEICMS", XmlVBC));
  MarcaCampo(Edit_ValIcms, difere("VALICMS", XmlVICMS));
}

void TFrmEntProduto::TotalizarNotaClick() {
  Grid_Itens_Nota->closeCellEditor();
  RecalculaNota(true);
  ComparaIcmsComXml();
  Grid_Itens_Nota->viewport()->update();
}

void TFrmEntProduto::Apagar_esta_EntradaClick() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  Grid_Itens_Nota->closeCellEditor();
  if (!editando_ || l.IsEmpty()) return;
  // Cancel comes before the count: a line that was appended but not yet posted vanishes with it,
  // and the invoice may then have no line left to delete.
  l.Cancel();
  if (l.IsEmpty()) return;
  // An invoice may not be left without lines this way, so deleting its only line means deleting
  // the invoice. ApagaNota then asks once more.
  if (l.RecordCount() == 1) {
    const QChar r(13);
    if (!plat::AskYesNo(QStringLiteral("Se Apagar esta Entrada a NOTA tambem será apagada") + r + r +
                            QStringLiteral("Deseja Apagar esta entrada ?"),
                        plat::DialogKind::Warning))
      return;
    ApagaNota(true);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta Entrada ???"))) return;
  // The grid rows of the line go with it.
  const plat::Value linha = l.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue();
  plat::ClientDataSet& g = Tb_ItensNotaCompraGrade;
  // There is no Next in the loop header because Delete already moves the cursor to the following
  // row; advancing after it as well would skip one.
  for (g.First(); !g.Eof();) {
    if (g.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue() == linha) g.Delete(); else g.Next();
  }
  // The delete moves the cursor to a neighbouring line. The flag keeps LembraLinhaAtual out of it,
  // and the full recalculation below makes up the totals without the line.
  apagandoLinha_ = true;
  l.Delete();
  apagandoLinha_ = false;
  RecalculaNota(true);
  AtualizaRotulos();
}

void TFrmEntProduto::ApagaNota(bool PerguntaAntes) {
  if (PerguntaAntes && !plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta Nota ???"))) return;
  // Has to be found out before the cancel. Cancelling an invoice that was never stored removes its
  // row and leaves the cursor on some other invoice, which the delete below would then take from
  // the database.
  const bool nova = Tb_NotaCompra.State() == plat::DataSetState::Insert ||
                    Tb_NotaCompra.RecordUpdateStatus() == plat::UpdateStatus::Inserted;
  CancelaEdicoes();
  SaiDaEdicao();
  if (!nova && !Tb_NotaCompra.IsEmpty()) {
    Tb_NotaCompra.Delete();
    GravaAlteracoes(Tb_NotaCompra);
  }
  AbreDetalhes();
  AtualizaRotulos();
}

void TFrmEntProduto::AbreGradeDaLinha() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  // The split needs a grid product and a unit already filled in; other lines pass without a
  // message. The line is then posted because the dialog works on stored values.
  if (l.IsEmpty() || l.FieldByName(kHABILITAGRADE).AsString() != QStringLiteral("S") ||
      l.FieldByName(kUNIDADE).AsString().isEmpty())
    return;
  if (EstaEditando(l)) l.Post();
  // Keeps the focus handler quiet while the split is open, as for the product picker.
  escolhendo_ = true;
  TFrmEntGradeProduto::Executa(*this);
  escolhendo_ = false;
}

// Repeats at the save the check the split dialog makes on closing, since a line's quantity can be
// changed afterwards. The grid rows have to be unfiltered here, because each grid line searches
// the whole table for its own. Sizes of 2 and 3 against a line of 6 put its item number in the
// message; a null quantity counts as zero.
bool TFrmEntProduto::GradesConferem() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  plat::ClientDataSet& g = Tb_ItensNotaCompraGrade;
  std::vector<int> erradas;
  const auto marca = l.GetBookmark();
  l.DisableControls();
  for (l.First(); !l.Eof(); l.Next()) {
    if (l.FieldByName(kHABILITAGRADE).AsString() != QStringLiteral("S")) continue;
    const plat::Value linha = l.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue();
    Decimal soma;
    for (g.First(); !g.Eof(); g.Next())
      if (g.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue() == linha) soma += D(g.FieldByName(QStringLiteral("QUANTIDADE")));
    if (soma != D(l.FieldByName(kQUANT))) erradas.push_back(l.FieldByName(kNUMITEM).AsInteger());
  }
  l.GotoBookmark(marca);
  l.EnableControls();
  if (erradas.empty()) return true;
  plat::ShowInformation(QStringLiteral("A Quantidade de itens na Grade deve ser igual a quantidade de itens na Nota!") +
                        QChar(13) + QStringLiteral("Itens: ") + ListaDeItens(erradas));
  return false;
}

// ---- Save

void TFrmEntProduto::ZeraCamposVazios() {
  // Only null fields are set to zero and typed values stay. It runs before the totals are checked
  // and the invoice is stored, so neither has to deal with missing amounts.
  PoeNotaEmEdicao();
  for (const char* c : {"VALICMS", "BASEICMS", "VALORICMSSUB", "BASEICMSSUB", "VALORIPI", "VALORFRETE", "OUTRASDESPESAS",
                        "DESCONTO"}) {
    plat::Field& f = Tb_NotaCompra.FieldByName(QString::fromLatin1(c));
    if (f.IsNull()) f.SetAsDecimal(Decimal());
  }
}

// The order matters: required fields, then incomplete lines, then the recalculation, and only
// after it the comparison with the typed total, which needs fresh sums. A check that refuses
// returns with the window still in edit and the changes still cached.
void TFrmEntProduto::GravarClick() {
  if (!editando_) return;
  Grid_Itens_Nota->closeCellEditor();
  if (EstaEditando(Tb_ItensNotaCompra)) Tb_ItensNotaCompra.Post();
  // 1-4: the checks; nothing is stored while one refuses.
  ZeraCamposVazios();
  if (!CamposObrigatoriosPreenchidos(true)) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral(" Campos marcados com [ * ] !"));
    Lkp_Cfop->setFocus();
    return;
  }
  const std::vector<int> incompletos = ItensIncompletos();
  if (!incompletos.empty()) {
    plat::ShowWarning(MensagemLinhasIncompletas(incompletos));
    Grid_Itens_Nota->setFocus();
    return;
  }
  // Both passes are one run of the costing: a warning is shown once.
  Execucao();
  TotalizarNotaClick();
  TotalizarNotaClick();
  execucao_.reset();
  plat::ClientDataSet& n = Tb_NotaCompra;
  const Decimal totalNota = D(n.FieldByName(QStringLiteral("VALORTOTALNOTA")));
  const TConferenciaTotal conf = ConfereTotalNota(
      totalNota, D(n.FieldByName(QStringLiteral("VALORTOTALPRODUTOS"))), D(n.FieldByName(QStringLiteral("VALORIPI"))),
      D(n.FieldByName(QStringLiteral("OUTRASDESPESAS"))), D(n.FieldByName(QStringLiteral("VALORICMSSUB"))),
      D(n.FieldByName(QStringLiteral("DESCONTO"))), D(n.FieldByName(QStringLiteral("VALORFRETE"))));
  if (!conf.Confere) {
    plat::ShowError(MensagemTotalDiferente(totalNota, conf));
    Edit_ValorTotal->setFocus();
    return;
  }
  if (!GradesConferem()) return;
  // 5: grid rows of lines that are no grid lines any more.
  {
    plat::ClientDataSet& l = Tb_ItensNotaCompra;
    plat::ClientDataSet& g = Tb_ItensNotaCompraGrade;
    // A filter left on would hide the grid rows of the other lines from the walk below.
    g.SetFiltered(false);
    if (g.IsEmpty()) {
      // No grid rows to weigh: the lines' cursor ends where the walk over them leaves it.
      l.Last();
    } else {
      // Holds the keys of the lines that still are grid lines. A row whose key is missing belongs
      // to a line that was deleted, got another product or is no longer split; it would otherwise
      // be stored without a line to belong to.
      QSet<long long> grades;
      for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName(kHABILITAGRADE).AsString() == QStringLiteral("S"))
          grades.insert(l.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsLargeInt());
      for (g.First(); !g.Eof();) {
        if (!grades.contains(g.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsLargeInt())) g.Delete(); else g.Next();
      }
    }
  }
  if (EstaEditando(n)) n.Post();
  // 6-7: one transaction for the supplier's last purchase, the invoice, its lines, grid rows and
  // payables; a refusal leaves everything cached and the window in edit.
  const plat::Value fornecedor = n.FieldByName(QStringLiteral("CDFORNECEDOR")).AsValue();
  const plat::Value emissao = n.FieldByName(QStringLiteral("DTEMISSAO")).AsValue();
  TResultadoGravacao g;
  QString erro;
  try {
    g = AplicaEmUmaTransacao(*Conexao(),
                             {&Tb_NotaCompra, &Tb_ItensNotaCompra, &Tb_ItensNotaCompraGrade, &Tb_APagar, &Tb_APagar_Frete},
                             [this, fornecedor, emissao] {
                               Conexao()->execute("UPDATE FORNECEDOR SET ULT_DTCOMPRA = :D WHERE CDFORNECEDOR = :F",
                                                  {{"D", emissao}, {"F", fornecedor}});
                             });
  } catch (const plat::DbError& e) {
    erro = QString::fromUtf8(e.what());
    // A thrown database error is given the form of a refused save, so that the code below handles
    // both alike.
    g.Resultado.errorCount = 1;
    g.Resultado.message = erro;
  }
  if (!g.ok()) {
    if (g.Resultado.changedElsewhere) {
      // Another workstation changed or removed the invoice: its rows are read again.
      AvisaFalhaGravacao(g.Resultado, {&Tb_NotaCompra, &Tb_ItensNotaCompra, &Tb_ItensNotaCompraGrade, &Tb_APagar,
                                       &Tb_APagar_Frete},
                         g.Recusou);
      // The cached edit no longer fits what is stored, so it is given up and the list is read
      // again. Other failures go the opposite way: everything stays cached and the user may
      // correct it and save again.
      SaiDaEdicao();
      CarregaLista();
      return;
    }
    // The import has looked for the access key already, but another workstation may have stored
    // the same NF-e since. The unique constraint catches that, and the column's name in the
    // message tells this violation from others.
    const bool chaveRepetida =
        plat::DbError("", g.Resultado.sqlCode, g.Resultado.gdsCodes).isUniqueViolation() &&
        g.Resultado.message.contains(QStringLiteral("CHAVEACESSONFE"), Qt::CaseInsensitive);
    plat::ShowWarning(chaveRepetida ? QStringLiteral("Esta NF-e já foi lançada em outra nota de entrada! A nota não foi gravada.")
                                    : TextoFalhaGravacao(g.Resultado));
    // The invoice was posted before the attempt, so it has to be put back into edit for the user
    // to go on.
    PoeNotaEmEdicao();
    return;
  }
  // 8-9.
  const bool mostraLista = !sintegra_ && custosRecalculados_;
  SaiDaEdicao();
  if (mostraLista) {
    const bool precos =
        Conexao()->scalar("SELECT FIRST 1 NAO_ATUALIZA_PRECO_ENTPRODUTO FROM CONFIGURACAO").asString().trimmed() !=
        QLatin1String("S");
    plat::ShowConfirmation(MensagemListaComparativa(precos), plat::DialogButtons::Ok);
  }
  AtualizaRotulos();
}

QString MensagemListaComparativa(bool AtualizaPrecos) {
  return QStringLiteral("Foi criado uma Lista Comparativa dos produtos alterados !\r\r") +
         (AtualizaPrecos ? QStringLiteral("O estoque e os preços dos produtos desta nota só mudam")
                         : QStringLiteral("O estoque dos produtos desta nota só muda (os preços ficam como estão)")) +
         QStringLiteral(" quando a lista é aplicada em Movimentações » Estoque » Lista Comparativa.");
}

// ---- Dialogs of the receipt

void TFrmEntProduto::Cadastrar_ProdutoClick() { InsereRegistroPorDialogo(QStringLiteral("TFrmCadProduto")); }

void TFrmEntProduto::Importar_dados_do_PedidoClick() {
  if (!editando_) return;
  // The dialog is given this window and reads the invoice from it, so the header is posted first.
  // Afterwards the grid is unlocked, because lines may have come in without passing through
  // Bt_InserirProdutosClick.
  if (EstaEditando(Tb_NotaCompra)) Tb_NotaCompra.Post();
  TFrmCadPedidoCompra_Escolhe dialogo(*this, this);
  plat::ShowModal(&dialogo);
  Grid_Itens_Nota->setEnabled(true);
}

void TFrmEntProduto::Bt_GerarAPagarClick() {
  if (!editando_) return;
  const plat::ClientDataSet& n = Tb_NotaCompra;
  auto vazio = [&n](const char* c) { return n.FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty(); };
  if (vazio("NUMNOTA") || vazio("CDFORNECEDOR") || vazio("DTEMISSAO") || vazio("VALORTOTALNOTA")) {
    plat::ShowInformation(
        QStringLiteral("Preencha corretamente os campos  [ Nº NOTA, FORNECEDOR, DATA EMISSÃO E VALOR TOTAL ] !"));
    return;
  }
  // Posted so that the payables dialog finds the number, supplier, date and total as they were
  // just typed.
  if (EstaEditando(Tb_NotaCompra)) Tb_NotaCompra.Post();
  TFrmGera_aPagar dialogo(*this, this);
  plat::ShowModal(&dialogo);
}

void TFrmEntProduto::Bt_GerarAPagarFreteClick() {
  if (!editando_) return;
  const plat::ClientDataSet& n = Tb_NotaCompra;
  auto vazio = [&n](const char* c) { return n.FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty(); };
  // A freight of zero has nothing to pay: it counts as missing.
  if (vazio("NUMNOTA") || vazio("CDTRANSPORTADORA") || vazio("DTEMISSAO") || vazio("VALORFRETE") ||
      n.FieldByName(QStringLiteral("VALORFRETE")).AsDecimal() <= plat::Decimal()) {
    plat::ShowInformation(
        QStringLiteral("Preencha corretamente os campos  [ Nº NOTA, TRANSPORTADORA, DATA EMISSÃO E VALOR TOTAL ] !"));
    return;
  }
  if (EstaEditando(Tb_NotaCompra)) Tb_NotaCompra.Post();
  TFrmGera_aPagarFrete dialogo(*this, this);
  plat::ShowModal(&dialogo);
}

void TFrmEntProduto::Bt_DividirFreteClick() {
  TFrmDivideFreteNota dialogo(this);
  plat::ShowModal(&dialogo);
}

void TFrmEntProduto::Bt_ImprimirListaClick() {
  if (Tb_NotaCompra.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existe dados para impressão"));
    return;
  }
  TFrmImpEntNota::Visualiza(*this);
}

void TFrmEntProduto::ImprimirNotaClick() {
  if (Tb_NotaCompra.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não há Itens para ser Impressos!"));
    return;
  }
  TFrmImpEntradaProdutos::Visualiza(*this);
}

void TFrmEntProduto::Bt_AtualizarPCustoFiscalClick() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  if (EstaEditando(l)) l.Post();
  // The lines are copied first and handed over together, which lets the cursor return to its place
  // before any cost is updated. Lines without a product are left out.
  std::vector<TLinhaCustoFiscal> linhas;
  const auto marca = l.GetBookmark();
  l.DisableControls();
  for (l.First(); !l.Eof(); l.Next())
    if (!l.FieldByName(kCDPRODUTO).IsNull())
      linhas.push_back({l.FieldByName(kCDPRODUTO).AsInteger(), D(l.FieldByName(kQUANT)),
                        D(l.FieldByName(QStringLiteral("PCUSTO_REAL")))});
  l.GotoBookmark(marca);
  l.EnableControls();
  AtualizarPCustoFiscal(*Conexao(), Tb_NotaCompra.FieldByName(QStringLiteral("AGRUPAR_PRODUTO")).AsString() == QStringLiteral("S"),
                        linhas);
}

// ---- Keys and closing

QString TFrmEntProduto::ColunaAtual() const {
  // Translates the grid's current column into its field name, so the key rules depend on names and
  // not on positions. The result is an empty string when no cell is current.
  const QStringList campos = Grid_Itens_Nota->columnFields();
  const int c = Grid_Itens_Nota->currentIndex().column();
  return c >= 0 && c < campos.size() ? campos[c] : QString();
}

// Returns true when the key was used up here; formKeyDown then marks it as handled. Any other key
// goes on to the window's general keys.
bool TFrmEntProduto::TeclaNaGradeDeItens(plat::FormKey& Key) {
  if (!Grid_Itens_Nota->isEnabled() || !Grid_Itens_Nota->hasFocusInGrid()) return false;
  const QString coluna = ColunaAtual();
  if (Key.key == Qt::Key_Space && (coluna == kNUMORIGINAL || coluna == kDESCRICAO) && !Grid_Itens_Nota->isEditingCell()) {
    EscolheProdutoDaLinha();
    return true;
  }
  // Taken before anything is posted: posting and recalculating can move the grid's current cell,
  // and voltaAColuna brings it back to this column on the data set's current row.
  const int indice = Grid_Itens_Nota->currentIndex().column();
  auto voltaAColuna = [this, indice] {
    Grid_Itens_Nota->setCurrentIndex(
        Grid_Itens_Nota->model()->index(std::max(0, Tb_ItensNotaCompra.DisplayCurrentRow()), indice));
  };
  // Enter first closes the cell editor so that the typed value is in the line, then recalculates
  // on a numeric column or opens the split on the unit. From ICMS it goes on to a new line,
  // although IPI and the total stand to its right; from other columns it goes on to the next one.
  if (Key.isEnter()) {
    Grid_Itens_Nota->closeCellEditor();
    if (ColunaNumerica(coluna)) AtualizaTotaisItem(coluna);
    if (coluna == kUNIDADE) AbreGradeDaLinha();
    if (coluna == kICMS) {
      NovaLinha();
    } else {
      voltaAColuna();
      Grid_Itens_Nota->moveToNextColumn();
    }
    Grid_Itens_Nota->setFocus();
    return true;
  }
  if (Key.isEscape()) {
    // In the first column Escape is left to the window. Further right it cancels the edit of the
    // line, which drops all its unposted values and not just those of this cell.
    if (indice <= 0) return false;
    Grid_Itens_Nota->closeCellEditor();
    Tb_ItensNotaCompra.Cancel();
    voltaAColuna();
    Grid_Itens_Nota->moveToNextColumn(true);
    return true;
  }
  if (ColunaNumerica(coluna) || coluna == kNUMORIGINAL) {
    // Only a printable character counts as typing, so arrows and function keys leave the line
    // unaltered. The method still returns false, because the character has to reach the cell
    // editor.
    if (!Key.text.isEmpty() && Key.text[0].isPrint()) linhaAlterada_ = true;
  }
  return false;
}

void TFrmEntProduto::formKeyDown(plat::FormKey& Key) {
  if (TeclaNaGradeDeItens(Key)) {
    Key.handled = true;
    return;
  }
  // These two keys are swallowed so that the base class does not act on them in the Sintegra
  // maintenance.
  if (sintegra_ && !editando_ && (Key.key == Qt::Key_F4 || Key.key == Qt::Key_F6)) {
    Key.handled = true;
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmEntProduto::formClose(plat::CloseAction& Action) {
  if (editando_) {
    // A refusal answers with None, which keeps the window and its edit as they are.
    if (!ConfirmaCancelamento()) {
      Action = plat::CloseAction::None;
      return;
    }
    fechando_ = true;
    // Discarded while editando_ is still true: a scroll caused by the cancel then does not read
    // the details again for a window that is closing.
    CancelaEdicoes();
    editando_ = false;
  }
  for (plat::ClientDataSet* d : {&Tb_ItensNotaCompraGrade, &Tb_ItensNotaCompra, &Tb_APagar, &Tb_APagar_Frete}) d->Close();
  TFrmCadastroBase::formClose(Action);
}

// ---- NF-e import

void TFrmEntProduto::Bt_ImpXMLClick() {
  Tb_TmpProd.EmptyDataSet();
  // EscolheArquivoXML, when set, supplies the file name in place of the dialog. An empty name
  // means that the choice was cancelled.
  const QString arquivo = EscolheArquivoXML ? EscolheArquivoXML()
                                            : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                           QStringLiteral("Arquivos XML (*.xml *.XML)"));
  if (arquivo.isEmpty()) return;
  ImportaArquivoXML(arquivo);
}

// Reads an NF-e into a new invoice, or into the one being edited. Until the duplicate check has
// passed the invoice is not touched, so a refused file costs nothing. Items whose product is
// unknown do not make the import fail: they go to Tb_TmpProd and the result is still true.
bool TFrmEntProduto::ImportaArquivoXML(const QString& Arquivo) {
  QFile f(Arquivo);
  if (!f.open(QIODevice::ReadOnly)) {
    plat::ShowError(QStringLiteral("Não foi possível abrir o arquivo ") + Arquivo + QStringLiteral("."));
    return false;
  }
  const QByteArray bytes = f.readAll();
  TNFeEntrada nfe;
  try {
    nfe = LeNFeEntrada(bytes.toStdString(),
                       Conexao()->scalar("SELECT FIRST 1 CNPJ FROM EMPRESA ORDER BY CDEMPRESA").asString());
  } catch (const ENFeEntradaRecusada& e) {
    plat::ShowError(e.Mensagem());
    return false;
  }
  // Outside an edit the key is -1, so the duplicate check below excludes no stored invoice. During
  // an edit the invoice's own key is left out, which allows the same file to be read into it
  // again.
  const plat::Value atual = editando_ ? Tb_NotaCompra.FieldByName(kCDNOTACOMPRA).AsValue() : plat::Value(-1);
  if (!nfe.Chave.isEmpty()) {
    const std::optional<plat::Record> ja = Conexao()->queryOne(
        "SELECT NUMNOTA FROM NOTACOMPRA WHERE CHAVEACESSONFE = :K AND CDNOTACOMPRA <> :C", {{"K", nfe.Chave}, {"C", atual}});
    if (ja) {
      plat::ShowError(QStringLiteral("Esta NF-e já foi lançada na nota de entrada Nº ") + (*ja)["NUMNOTA"].asString() +
                      QStringLiteral(" e não foi importada."));
      return false;
    }
  }
  Tb_TmpProd.EmptyDataSet();
  // A second file in the same edit starts from a new invoice.
  if (!editando_) {
    if (sintegra_) return false;
    AdicionarClick();
  } else if (importadaNestaEdicao_) {
    // editando_ is true here, and the invoice already holds an earlier file: keeping it would mix
    // the lines of both. An invoice typed by hand so far is not replaced; its first file is read
    // into it.
    CancelaEdicoes();
    editando_ = false;
    NovaNotaEmBranco();
    EntraEdicao(false);
  }
  PoeNotaEmEdicao();
  plat::ClientDataSet& n = Tb_NotaCompra;
  auto campo = [&n](const char* c) -> plat::Field& { return n.FieldByName(QString::fromLatin1(c)); };
  // A file without a key leaves null rather than an empty text, so that invoices without a key do
  // not collide with each other in a unique column.
  campo("CHAVEACESSONFE").SetValue(nfe.Chave.isEmpty() ? plat::Value() : plat::Value(nfe.Chave));
  // Header, in the order of the note.
  MarcaCampo(Edit_NumNota, nfe.nNF.isEmpty());
  if (!nfe.nNF.isEmpty()) {
    // The last eight digits are kept: "123456789" becomes "23456789".
    campo("NUMNOTA").SetAsString(nfe.nNF.right(8));
    // The rule is called directly here; with campoAoEntrar_ null a focus change during its
    // question does not run it again.
    campoAoEntrar_ = nullptr;
    Edit_NumNotaExit();
    PoeNotaEmEdicao();
  }
  const plat::Value serie = Conexao()->scalar(
      "SELECT FIRST 1 CDSERIE FROM SERIE WHERE SERIE IS NULL OR TRIM(SERIE) = '' ORDER BY CDSERIE");
  MarcaCampo(Lkp_Serie, serie.isNull());
  if (!serie.isNull()) campo("CDSERIE").SetValue(serie);
  plat::Value fornecedor;
  // The supplier may be stored with or without punctuation in the CNPJ, so both forms are searched
  // and the lowest code wins.
  if (!nfe.CNPJEmitente.isEmpty())
    fornecedor = Conexao()->scalar(
        "SELECT FIRST 1 CDFORNECEDOR FROM FORNECEDOR WHERE CPF_CNPJ = :M OR CPF_CNPJ = :D ORDER BY CDFORNECEDOR",
        {{"M", MascaraCNPJ(nfe.CNPJEmitente)}, {"D", nfe.CNPJEmitente}});
  MarcaCampo(Lkp_Fornecedor, fornecedor.isNull());
  if (!fornecedor.isNull()) {
    campo("CDFORNECEDOR").SetValue(fornecedor);
    Lkp_FornecedorChange();
  }
  // Comes after the supplier on purpose: Lkp_FornecedorChange has just filled in the state of the
  // supplier's record, and the one in the file replaces it if it is known.
  const plat::Value uf = nfe.cUF > 0 ? Conexao()->scalar("SELECT SIGLA FROM ESTADO WHERE CDESTADO = :C", {{"C", nfe.cUF}})
                                      : plat::Value();
  MarcaCampo(Edit_UF, uf.isNull());
  if (!uf.isNull()) campo("UF").SetValue(uf);
  MarcaCampo(Edit_DtEmissao, !nfe.Emissao.isValid());
  if (nfe.Emissao.isValid()) campo("DTEMISSAO").SetAsDate(nfe.Emissao);
  MarcaCampo(Edit_DtEntrada, !nfe.Entrada.isValid());
  if (nfe.Entrada.isValid()) campo("DTENTRADANOTA").SetAsDate(nfe.Entrada);
  MarcaCampo(Edit_ValorTotal, !nfe.TemVNF);
  if (nfe.TemVNF) campo("VALORTOTALNOTA").SetAsDecimal(nfe.vNF);
  campo("OUTRASDESPESAS").SetAsDecimal(nfe.vOutro);
  // With campoAoEntrar_ null, ValorMudou answers true, so the rule runs although nobody has left
  // the field. The rules may post the invoice, hence the PoeNotaEmEdicao after each.
  campoAoEntrar_ = nullptr;
  Edit_OutrasDespesasExit();
  PoeNotaEmEdicao();
  campo("DESCONTO").SetAsDecimal(nfe.vDesc);
  // The rule is skipped for a zero discount, which also spares the user its question about the
  // payables.
  if (!nfe.vDesc.isZero()) {
    campoAoEntrar_ = nullptr;
    Edit_DescontoExit();
    PoeNotaEmEdicao();
  }
  campo("VALORFRETE").SetAsDecimal(nfe.vFrete);
  if (!nfe.vFrete.isZero()) {
    plat::Value transportadora;
    const QString trecho = TrechoBuscaTransportadora(nfe.NomeTransportadora);
    if (!trecho.isEmpty())
      transportadora = Conexao()->scalar(
          "SELECT FIRST 1 CDTRANSPORTADORA FROM TRANSPORTADORA WHERE NOME LIKE '%' || :T || '%' ORDER BY CDTRANSPORTADORA",
          {{"T", trecho}});
    MarcaCampo(Lkp_Transportadora, transportadora.isNull());
    if (!transportadora.isNull()) campo("CDTRANSPORTADORA").SetValue(transportadora);
  }
  // Kept only for comparison: the file's ICMS base and value are not written to the invoice.
  // ComparaIcmsComXml later sets them against what the costing works out from the lines.
  XmlVBC = QString::fromStdString(nfe.vBC.toString());
  XmlVICMS = QString::fromStdString(nfe.vICMS.toString());
  campo("BASEICMSSUB").SetAsDecimal(nfe.vBCST);
  campo("VALORICMSSUB").SetAsDecimal(nfe.vST);
  NFeImportada = nfe.TemVST;
  if (nfe.vST > 0) {
    campoAoEntrar_ = nullptr;
    Edit_ValIcmsSubExit();
    PoeNotaEmEdicao();
  }
  MarcaCampo(Edit_ValIpi, !nfe.TemVIPI);

  // The lines, behind the wait box.
  auto* espera = new TFrmSplash;
  espera->MostraAgora(QStringLiteral("Importando os itens da NF-e..."));
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  // The CFOP of the first line placed, as the supplier wrote it, is the invoice's. Each line keeps
  // the CFOP of its own note line, looked up by the same rule (the code text unchanged); a line
  // whose CFOP is not registered takes the invoice's.
  QString cfopDaNota;
  plat::Value cfop;
  QHash<QString, plat::Value> cfops;
  // Each code is looked up once per import; codes that are not registered are remembered as null,
  // so they are not asked for again either.
  auto cfopRegistrado = [&](const QString& texto) {
    if (texto.isEmpty()) return plat::Value();
    if (!cfops.contains(texto))
      cfops.insert(texto, Conexao()->scalar("SELECT FIRST 1 CDCFOP FROM CFOP WHERE CFOP = :C ORDER BY CDCFOP", {{"C", texto}}));
    return cfops.value(texto);
  };
  int posicao = 0;
  // The look-ups of the items and their keys in one unit, not one transaction per statement.
  plat::TransactionScope leitura(*Conexao());
  TProcuraProdutoNFe procura(*Conexao());
  plat::Statement chaveDaLinha = PreparaChaveDoProcedimento(*Conexao(), QStringLiteral("INCREMENTA_ITENS_NOTA_COMPRA"));
  plat::Statement produto = Conexao()->prepare(
      "SELECT DESCRICAO, LOCALIZACAO, HABILITAAGRUPAMENTO, IMOBILIZADO, USOECONSUMO, PRECOCUSTO, PRECOCUSTOMEDIO, "
      "PRECOMINIMO, PRECOVENDA, ESTOQUEPREVISTO, ESTMEDIO, MARGEM_LUCRO, MARGEM_LUCROPMIN, REDUCAO_BICMS FROM PRODUTO "
      "WHERE CDPRODUTO = :P");
  QHash<QString, plat::Value> situacoes;
  // SITTRIBUTARIA holds the code with a leading digit that the CST in the file lacks: "60" is
  // searched as "060". Unknown codes are remembered as null, and the line is then shown in red
  // until one is chosen.
  auto situacao = [&](const QString& cst) {
    if (cst.isEmpty()) return plat::Value();
    if (!situacoes.contains(cst))
      situacoes.insert(cst, Conexao()->scalar("SELECT FIRST 1 CDSITTRIBUTARIA FROM SITTRIBUTARIA WHERE STRIBUTARIA = :S "
                                              "ORDER BY CDSITTRIBUTARIA",
                                              {{"S", QStringLiteral("0") + cst}}));
    return situacoes.value(cst);
  };
  auto zeroSeNegativo = [](const Decimal& v) { return v < 0 ? Decimal() : v; };
  l.DisableControls();
  for (const TItemNFeEntrada& it : nfe.Itens) {
    // Counts every item, including those without a product, so the number follows the order of the
    // file. An item without an order number in fourth place gets 4.
    ++posicao;
    const TProdutoNFeEntrada achado = procura(it);
    const int numItem = it.nItemPed > 0 ? it.nItemPed : posicao;
    if (achado.CdProduto == 0) {
      // An item with neither product nor description is dropped, since nothing would tell the user
      // what it was. The others wait in Tb_TmpProd until ResolveProdutoNaoEncontrado turns them
      // into lines.
      if (it.xProd.isEmpty()) continue;
      Tb_TmpProd.Append();
      Tb_TmpProd.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).SetAsInteger(it.Posicao);
      Tb_TmpProd.FieldByName(kDESCRICAO).SetAsString(it.xProd);
      Tb_TmpProd.FieldByName(kNUMITEM).SetAsInteger(numItem);
      Tb_TmpProd.FieldByName(kQUANT).SetAsDecimal(it.qCom);
      Tb_TmpProd.FieldByName(kVALORUNITARIO).SetAsDecimal(it.vUnCom);
      Tb_TmpProd.FieldByName(kICMS).SetAsDecimal(it.pICMS);
      Tb_TmpProd.FieldByName(kIPI).SetAsDecimal(it.pIPI);
      Tb_TmpProd.FieldByName(kCDSITTRIBUTARIA).SetValue(situacao(it.CST));
      Tb_TmpProd.Post();
      continue;
    }
    if (cfopDaNota.isEmpty() && !it.CFOP.isEmpty()) {
      cfopDaNota = it.CFOP;
      cfop = cfopRegistrado(cfopDaNota);
    }
    const plat::Value cfopDaLinha = cfopRegistrado(it.CFOP);
    bool novaLinha = true;
    if (achado.DaGrade) {
      // One line per grid product: the sizes add up on it.
      for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName(kCDPRODUTO).AsInteger() == achado.CdProduto &&
            l.FieldByName(kHABILITAGRADE).AsString() == QStringLiteral("S")) {
          // Leaving the loop here keeps the cursor on the line found, and the grid part below
          // works on the current line.
          novaLinha = false;
          break;
        }
    }
    if (novaLinha) {
      produto.set("P", achado.CdProduto);
      const std::vector<plat::Record> p = produto.fetchAll();
      // The product was found by the search but has no row of its own, so the item is passed over.
      if (p.empty()) continue;
      const plat::Record& r = p.front();
      // The product's margins come with it: the costing does not read them again.
      auto margem = [&r](const char* c) { return r[c].isNull() ? Decimal() : r[c].asDecimal(); };
      margens_.insert(achado.CdProduto, {margem("MARGEM_LUCRO"), margem("MARGEM_LUCROPMIN"), margem("REDUCAO_BICMS")});
      apagandoLinha_ = true;
      l.Append();
      apagandoLinha_ = false;
      auto set = [&l](const QString& c, const plat::Value& v) { l.FieldByName(c).SetValue(v); };
      set(QStringLiteral("CDITENSNOTACOMPRA"), ChaveDoProcedimento(chaveDaLinha));
      set(kCDPRODUTO, achado.CdProduto);
      set(kNUMORIGINAL, achado.NumOriginal.left(14));
      set(kDESCRICAO, r["DESCRICAO"].asString().left(80));
      set(QStringLiteral("LOCALIZACAO"), r["LOCALIZACAO"]);
      set(kNUMITEM, numItem);
      set(kQUANT, achado.DaGrade ? Decimal() : it.qCom);
      set(kVALORUNITARIO, it.vUnCom);
      set(kICMS, it.pICMS);
      set(kIPI, it.pIPI);
      set(kCDSITTRIBUTARIA, situacao(it.CST));
      set(kUNIDADE, it.uCom.left(3));
      for (const char* c : {"HABILITAAGRUPAMENTO", "IMOBILIZADO", "USOECONSUMO"})
        set(QString::fromLatin1(c), r[c]);
      set(QStringLiteral("PRECOCUSTO_ATUAL"), r["PRECOCUSTO"]);
      set(QStringLiteral("PRECOCUSTOMEDIO_ATUAL"), r["PRECOCUSTOMEDIO"]);
      set(QStringLiteral("PRECOMINIMO_ATUAL"), r["PRECOMINIMO"]);
      set(QStringLiteral("PRECOVENDA_ATUAL"), r["PRECOVENDA"]);
      set(QStringLiteral("QUANT_ANT"), zeroSeNegativo(r["ESTOQUEPREVISTO"].asDecimal()));
      set(QStringLiteral("QUANTMEDIO_ANT"), zeroSeNegativo(r["ESTMEDIO"].asDecimal()));
      set(kHABILITAGRADE, achado.DaGrade ? QStringLiteral("S") : QStringLiteral("N"));
      set(kVALORTOTAL, TotalDaLinhaEntrada(D(l.FieldByName(kQUANT)), it.vUnCom));
      if (!cfopDaLinha.isNull())
        set(QStringLiteral("CDCFOP"), cfopDaLinha);
      else if (!cfop.isNull())
        set(QStringLiteral("CDCFOP"), cfop);
      // The flag lets the post pass without the product check and the label update, which would
      // otherwise run for each item; the labels are refreshed once at the end.
      apagandoLinha_ = true;
      l.Post();
      apagandoLinha_ = false;
    }
    if (achado.DaGrade) {
      // Does nothing when the line has its grid rows already, so it can be called for each size of
      // the same product.
      CriaGradeDaLinha();
      plat::ClientDataSet& g = Tb_ItensNotaCompraGrade;
      const plat::Value linha = l.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue();
      for (g.First(); !g.Eof(); g.Next()) {
        if (g.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue() == linha &&
            g.FieldByName(QStringLiteral("CDGRADE")).AsInteger() == achado.CdGrade) {
          g.Edit();
          // Added, not set, because a file may bring the same size more than once.
          g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(D(g.FieldByName(QStringLiteral("QUANTIDADE"))) + it.qCom);
          g.Post();
          break;
        }
      }
      apagandoLinha_ = true;
      l.Edit();
      // A grid line starts with quantity 0 and grows with its sizes: items of 3 and 2 give one
      // line of 5. The total is worked out again from the new quantity and the unit price of the
      // item that created the line.
      const Decimal q = D(l.FieldByName(kQUANT)) + it.qCom;
      l.FieldByName(kQUANT).SetAsDecimal(q);
      l.FieldByName(kVALORTOTAL).SetAsDecimal(TotalDaLinhaEntrada(q, D(l.FieldByName(kVALORUNITARIO))));
      l.Post();
      apagandoLinha_ = false;
    }
  }
  l.EnableControls();
  leitura.commit();
  espera->close();
  MarcaCampo(Lkp_Cfop, cfop.isNull());
  PoeNotaEmEdicao();
  if (!cfop.isNull()) {
    campo("CDCFOP").SetValue(cfop);
    // Reaches the lines placed while no registered CFOP was known yet, and gives them the
    // invoice's.
    apagandoLinha_ = true;
    l.DisableControls();
    for (l.First(); !l.Eof(); l.Next()) {
      // A pending line that has its CFOP already is left as it stands; a line keeps its own CFOP,
      // one without any takes the invoice's.
      const bool semCfop = l.FieldByName(QStringLiteral("CDCFOP")).IsNull();
      if (l.RecordUpdateStatus() != plat::UpdateStatus::Unmodified && !semCfop && MaiusculasDaLinha(l)) continue;
      l.Edit();
      if (semCfop) l.FieldByName(QStringLiteral("CDCFOP")).SetValue(cfop);
      l.Post();
    }
    l.EnableControls();
    apagandoLinha_ = false;
  }
  // The lines were posted without any costing, so it is done once for all of them here, and the
  // ICMS comparison needs its result. The grid is opened only afterwards.
  RecalculaNota(true);
  ComparaIcmsComXml();
  l.First();
  Grid_Itens_Nota->setEnabled(true);
  Grid_Itens_Nota->setFocus();
  // From now on another file replaces this invoice instead of adding to it; SaiDaEdicao takes the
  // flag back.
  importadaNestaEdicao_ = true;
  AtualizaRotulos();
  if (!Tb_TmpProd.IsEmpty()) {
    Tb_TmpProd.First();
    plat::ShowInformation(QStringLiteral("Existem Produtos não encontrados no sistema."));
    // The list of products not found stays open beside this window. With a main window it is
    // registered there and shown as one of its children, otherwise it opens on its own.
    auto* lista = new TFrmProdNEncNFe(*this);
    if (FrmPrincipal) {
      FrmPrincipal->RegistraJanela(lista);
      FrmPrincipal->MostraFilha(lista);
    } else {
      lista->show();
    }
  }
  return true;
}

void TFrmEntProduto::CriaGradeDaLinha() {
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  plat::ClientDataSet& g = Tb_ItensNotaCompraGrade;
  if (l.IsEmpty()) return;
  const plat::Value linha = l.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue();
  // One row of the line is enough to stop, so calling this again neither doubles the sizes nor
  // resets quantities already typed. The table must not be filtered to another line at this point,
  // or existing rows would be missed and created twice.
  for (g.First(); !g.Eof(); g.Next())
    if (g.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsValue() == linha) return;
  const std::vector<plat::Record> grades = Conexao()->query(
      "SELECT CDGRADE, NUMORIGINAL, TIPO FROM PRODUTOGRADE WHERE CDPRODUTO = :P ORDER BY CDGRADE",
      {{"P", l.FieldByName(kCDPRODUTO).AsValue()}});
  // A product with three PRODUTOGRADE rows gives three rows of quantity 0, each with a key from
  // the database. They hold the line's key as it is now, so the line has to have its key and
  // product beforehand.
  for (const plat::Record& r : grades) {
    g.Append();
    g.FieldByName(QStringLiteral("CDITENSNOTACOMPRAGRADE"))
        .SetAsInteger(ChaveDoProcedimento(*Conexao(), QStringLiteral("INCREMENTA_ITENSNTCOMPGRADE")));
    g.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).SetValue(linha);
    g.FieldByName(kCDNOTACOMPRA).SetValue(l.FieldByName(kCDNOTACOMPRA).AsValue());
    g.FieldByName(kCDPRODUTO).SetValue(l.FieldByName(kCDPRODUTO).AsValue());
    g.FieldByName(QStringLiteral("CDGRADE")).SetValue(r["CDGRADE"]);
    g.FieldByName(kNUMORIGINAL).SetValue(r["NUMORIGINAL"]);
    g.FieldByName(QStringLiteral("TIPO")).SetValue(r["TIPO"]);
    g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal());
    g.Post();
  }
}

void TFrmEntProduto::ResolveProdutoNaoEncontrado() {
  // The picker's product takes the values of the highlighted row of the products not found.
  if (Tb_TmpProd.IsEmpty() || CdProdutoEscolhido == 0) return;
  // Makes PreencheLinhaComProdutoEscolhido append a line instead of changing the current one.
  ModoImportacaoNFe = true;
  PreencheLinhaComProdutoEscolhido();
  plat::ClientDataSet& l = Tb_ItensNotaCompra;
  // Has to follow the filling of the line: the picker has put in the product's last purchase
  // price, and the quantity, price and taxes from the file replace what it set.
  for (const QString& c : {kNUMITEM, kQUANT, kVALORUNITARIO, kICMS, kCDSITTRIBUTARIA, kIPI})
    l.FieldByName(c).SetValue(Tb_TmpProd.FieldByName(c).AsValue());
  l.FieldByName(kVALORTOTAL).SetAsDecimal(TotalDaLinhaEntrada(D(l.FieldByName(kQUANT)), D(l.FieldByName(kVALORUNITARIO))));
  // The item leaves the list as its line is posted. With three unknown items the first two only
  // add lines; after the third the import mode ends and the invoice is recalculated once, with all
  // of them in it.
  Tb_TmpProd.Delete();
  l.Post();
  if (Tb_TmpProd.IsEmpty()) {
    ModoImportacaoNFe = false;
    TotalizarNotaClick();
  }
}
