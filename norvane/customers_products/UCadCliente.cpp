/*
 * Runs the customer register: a cached master data set, the lists that hang from the current
 * customer's code, and the pages, panels and dialogs that edit them. Moving to another customer
 * reopens those lists, but an edit or a save in progress leaves them alone so that typed data
 * survives. Adding, altering and cancelling switch row state, document masks and navigation
 * together. Saving checks the required fields and the CPF or CNPJ, posts open rows and writes the
 * data sets in one transaction, where provisional negative keys become real ones. Switches read
 * through Chave decide what is shown or demanded.
 */
#include "norvane/customers_products/UCadCliente.h"

#include <QApplication>
#include <tuple>
#include <QDate>
#include <QMap>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

#include "norvane/core/U_MenuPrincipal.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/USplash.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/UCadDigital.h"
#include "norvane/customers_products/UImpFichaCadCliente.h"
#include "norvane/customers_products/UInsereEndENVIO.h"
#include "norvane/customers_products/UInsereEndNF.h"
#include "norvane/customers_products/UInsereFone.h"
#include "norvane/customers_products/UInsereLinhasCliente.h"
#include "norvane/customers_products/UInserePrazo.h"
#include "norvane/customers_products/UInsereReferencia.h"
#include "norvane/customers_products/UInsereReferenciaBancaria.h"
#include "norvane/customers_products/UInsereSocio.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/data/FilterExpression.h"
#include "platform/print/TextDocument.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextPrintJob.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/LookupLists.h"

REGISTRA_FORMULARIO(TFrmCadCliente);

namespace {

// The 1 in the middle part keeps the punctuation in the value and the 0 of the phone mask keeps
// just the digits: a CPF is held as 123.456.789-09, a phone as 1133334444. The duplicate search in
// ValidaCpfCnpj compares the punctuated text, so changing this part would stop new entries from
// matching stored ones.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;1;_");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;1;_");
const QString kMascaraFone = QStringLiteral("(99)9999-9999;0;_");
// Serves both as the text shown by the type list and as the text LayoutPorTipo compares with, so
// the two cannot drift apart.
const QString kFisica = QStringLiteral("FÍSICA");

// The 26 states and the Federal District; the constructor uses each abbreviation as stored code
// and as shown text.
const char* const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

}  // namespace

// The order of the body matters: configuration and data sets first, then the pages built on them,
// then popups and connections to the finished widgets, and FormCreate at the end. Tb_Cliente is
// the base class's data set under another name; the other sets are references to objects made by
// NovoDataSet.
TFrmCadCliente::TFrmCadCliente(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Cliente(TbCadastro()),
      Tb_Fone(NovoDataSet(QStringLiteral("Tb_Fone"))),
      TB_PrazoCli(NovoDataSet(QStringLiteral("TB_PrazoCli"))),
      Tb_Endereco(NovoDataSet(QStringLiteral("Tb_Endereco"))),
      Tb_Referencia(NovoDataSet(QStringLiteral("Tb_Referencia"))),
      Tb_ReferenciaBancaria(NovoDataSet(QStringLiteral("Tb_ReferenciaBancaria"))),
      Tb_Socio(NovoDataSet(QStringLiteral("Tb_Socio"))),
      Tb_InfoEquipamento(NovoDataSet(QStringLiteral("Tb_InfoEquipamento"))),
      Tb_Veiculo(NovoDataSet(QStringLiteral("Tb_Veiculo"))),
      Tb_Dependente(NovoDataSet(QStringLiteral("Tb_Dependente"))),
      Tb_Biometria(NovoDataSet(QStringLiteral("Tb_Biometria"))),
      Tb_TipoCli(NovoDataSet(QStringLiteral("Tb_TipoCli"))),
      Tb_AtividadeComercial(NovoDataSet(QStringLiteral("Tb_AtividadeComercial"))),
      TB_AgenciaPubl(NovoDataSet(QStringLiteral("TB_AgenciaPubl"))),
      Tb_LocalCobrac(NovoDataSet(QStringLiteral("Tb_LocalCobrac"))),
      Tb_Desconto(NovoDataSet(QStringLiteral("Tb_Desconto"))),
      Tb_Configuracao(NovoDataSet(QStringLiteral("Tb_Configuracao"))),
      TB_TipoNFSaida(NovoDataSet(QStringLiteral("TB_TipoNFSaida"))),
      TB_Funcionario(NovoDataSet(QStringLiteral("TB_Funcionario"))),
      tb_Munic(NovoDataSet(QStringLiteral("tb_Munic"))),
      Tb_Prazo(NovoDataSet(QStringLiteral("Tb_Prazo"))),
      Tb_LkpClienteIndicacao(NovoDataSet(QStringLiteral("Tb_LkpClienteIndicacao"))),
      Q_verCliEnteJaCadastrado(NovoDataSet(QStringLiteral("Q_verCliEnteJaCadastrado"))),
      Tb_ListaTipo(NovoDataSet(QStringLiteral("Tb_ListaTipo"))),
      Tb_ListaUF(NovoDataSet(QStringLiteral("Tb_ListaUF"))),
      Tb_ListaSituacao(NovoDataSet(QStringLiteral("Tb_ListaSituacao"))),
      Tb_ListaInfEscolhida(NovoDataSet(QStringLiteral("Tb_ListaInfEscolhida"))),
      Tb_ListaManutencao(NovoDataSet(QStringLiteral("Tb_ListaManutencao"))),
      Tb_ListaExecucao(NovoDataSet(QStringLiteral("Tb_ListaExecucao"))),
      Tb_ListaResponsavel(NovoDataSet(QStringLiteral("Tb_ListaResponsavel"))),
      Tb_ListaCTC(NovoDataSet(QStringLiteral("Tb_ListaCTC"))),
      Tb_ListaCGC(NovoDataSet(QStringLiteral("Tb_ListaCGC"))) {
  setObjectName(QStringLiteral("FrmCadCliente"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Cliente"));
  resize(900, 640);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CLIENTE");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDCLIENTE");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_CLIENTE");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  Configura(c);
  Tb_Cliente.SetName(QStringLiteral("Tb_Cliente"));
  // The select text is replaced by the searches, while the cached changes keep going to this
  // table.
  Tb_Cliente.SetUpdateTable(QStringLiteral("CLIENTE"));
  Dts_Cliente = DtsCadastro;

  // The sub-record tables of the current customer (parameter PCDCLIENTE); a new row takes the
  // customer's code.
  const struct {
    plat::ClientDataSet* ds;
    const char* sql;
  } detalhes[] = {
      {&Tb_Fone, "SELECT * FROM FONE WHERE CDCLIENTE = :PCDCLIENTE"},
      {&TB_PrazoCli, "SELECT * FROM PRAZOCLI WHERE CDCLIENTE = :PCDCLIENTE"},
      {&Tb_Endereco, "SELECT * FROM ENDERECO WHERE CDCLIENTE = :PCDCLIENTE"},
      {&Tb_Referencia, "SELECT * FROM REFERENCIA WHERE CDCLIENTE = :PCDCLIENTE"},
      {&Tb_ReferenciaBancaria, "SELECT * FROM REFERENCIABANCARIA WHERE CDCLIENTE = :PCDCLIENTE"},
      {&Tb_Socio, "SELECT * FROM SOCIOS WHERE CDCLIENTE = :PCDCLIENTE"},
      {&Tb_InfoEquipamento, "SELECT * FROM INFO_EQUIPAMENTO WHERE CDCLIENTE = :PCDCLIENTE"},
      {&Tb_Veiculo, "SELECT * FROM VEICULO WHERE CDCLIENTE = :PCDCLIENTE"},
  };
  for (const auto& d : detalhes) {
    d.ds->SetCommandText(QString::fromLatin1(d.sql));
    // CodigoAtual() is asked when a row is started, not here, so the same handler serves whichever
    // customer is current by then. It holds this, which is why the destructor clears it.
    d.ds->OnNewRecord = [this](plat::ClientDataSet& ds) {
      ds.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(CodigoAtual());
    };
  }
  // A customer's phones are kept as their digits and shown through the phone mask, in the
  // grids as in the edits.
  Tb_Fone.AfterOpen = [](plat::ClientDataSet& ds) {
    // Fields belong to an open data set, so the display handler is set after opening and again
    // each time AbreDetalhes reopens the phones. A blank number is returned as it is and shows no
    // empty parentheses.
    ds.FieldByName(QStringLiteral("FONE")).OnGetText = [](const plat::Field& f) {
      const QString digitos = f.AsString();
      if (digitos.trimmed().isEmpty()) return digitos;
      // The mask is chosen among its variants by the digits at hand: with this mask 1133334444
      // appears as (11)3333-4444, while the stored value stays as digits.
      const std::vector<plat::EditMask> mascaras = plat::EditMask::variants(kMascaraFone);
      return mascaras[size_t(plat::EditMask::fitting(mascaras, digitos))].displayFromValue(digitos);
    };
  };
  // A term of a customer gets no generated key in the table further down: customer and term
  // together identify the row for updates and deletes.
  TB_PrazoCli.SetKeyFields(QStringLiteral("CDCLIENTE;CDPRAZO"));
  // The column is cod_cliente here, but the parameter keeps the name PCDCLIENTE, as in the
  // fingerprint query, so that AbreDetalhes can feed its ten data sets in one loop.
  Tb_Dependente.SetCommandText(QStringLiteral("select * from DEPENDENTE where cod_cliente = :PCDCLIENTE order by nome"));
  Tb_Biometria.SetCommandText(QStringLiteral(
      "SELECT * FROM BIOMETRIA WHERE COD_DEP IN (SELECT COD FROM DEPENDENTE WHERE COD_CLIENTE = :PCDCLIENTE)"));

  // Keys of the rows started in the lists, from their procedures.
  const struct {
    plat::ClientDataSet* ds;
    const char* campo;
    const char* proc;
  } chaves[] = {
      {&Tb_Fone, "CDFONE", "INCREMENTA_FONECLIENTE"},
      {&Tb_Referencia, "CDREFERENCIA", "INCREMENTA_REFERENCIACLIENTE"},
      {&Tb_ReferenciaBancaria, "CDREFERENCIABANCARIA", "INCREMENTA_REFERENCIABANCARIA"},
      {&Tb_Socio, "CDSOCIO", "INCREMENTA_SOCIO"},
      {&Tb_Veiculo, "CDVEICULO", "INCREMENTA_VEICULO"},
  };
  for (const auto& k : chaves) {
    const QString campo = QString::fromLatin1(k.campo);
    const char* proc = k.proc;
    // campo and proc are copied because the table chaves ends with the constructor; the pointer
    // stays valid since it names a string literal. The key is drawn when the row is started, not
    // at the save, so a row has its real number while it is still being typed.
    k.ds->AfterInsert = [this, campo, proc](plat::ClientDataSet& ds) {
      ds.FieldByName(campo).SetAsInteger(Codigo(proc));
      // Of the five lists in the table, the bank reference alone also records the day on which its
      // row was started.
      if (campo == QLatin1String("CDREFERENCIABANCARIA"))
        ds.FieldByName(QStringLiteral("DTCADASTRO")).SetAsDate(QDate::currentDate());
    };
  }
  // A line posted without its name never reaches the database.
  const struct {
    plat::ClientDataSet* ds;
    const char* nome;
  } nomes[] = {{&Tb_Fone, "FONE"},
               {&Tb_Referencia, "NOME"},
               {&Tb_ReferenciaBancaria, "NOME"},
               {&Tb_Socio, "NOMESOCIO"},
               {&Tb_Veiculo, "MARCA"}};
  for (const auto& n : nomes) {
    const QString campo = QString::fromLatin1(n.nome);
    // Blanks count as empty. The test runs after the post, so Delete acts on the row just posted;
    // GravarClick relies on this when it posts lines still open. A stored row whose name is wiped
    // out is deleted in the same way.
    n.ds->AfterPost = [campo](plat::ClientDataSet& ds) {
      if (ds.FieldByName(campo).AsString().trimmed().isEmpty()) ds.Delete();
    };
  }

  // Lookups.
  Tb_TipoCli.SetCommandText(QStringLiteral("SELECT * FROM TIPOCLIENTE ORDER BY DESCRICAO"));
  Tb_AtividadeComercial.SetCommandText(QStringLiteral("SELECT * FROM ATIVIDADECOMERCIAL ORDER BY DESCRICAO"));
  TB_AgenciaPubl.SetCommandText(QStringLiteral("SELECT * FROM AGENCIAPUBL ORDER BY NOME"));
  // The left join keeps a collection place that has no bank.
  Tb_LocalCobrac.SetCommandText(QStringLiteral(
      "SELECT L.*, B.DESCRICAO FROM LOCALCOBRANCA L LEFT JOIN BANCO B ON B.CDBANCO = L.CDBANCO ORDER BY L.CIDADE"));
  Tb_Desconto.SetCommandText(QStringLiteral("SELECT * FROM DESCONTO ORDER BY TXDESCONTO"));
  // Read in three places: AplicaChaves for the tax panel, AdicionarClick for the defaults of a new
  // customer, and ValidaCpfCnpj for the rule on zeroed documents. A column needed by any of them
  // has to be in this select.
  Tb_Configuracao.SetCommandText(QStringLiteral(
      "SELECT USA_SUBSTTRIB_NOTASAIDA, PERMITECPFCNPJZERADO, CLIENTEPRAZOPGTO, CLIENTEDIASPRAZOPGTO, "
      "CLIENTEPRAZOPEDIDO, CLIENTELIMITECREDITO FROM CONFIGURACAO"));
  TB_TipoNFSaida.SetCommandText(
      QStringLiteral("SELECT * FROM TIPONFSAIDA WHERE CDTIPONFSAIDA <> 1 ORDER BY DESCRICAO"));
  // Dismissed employees are left out, so a customer whose salesman has left still holds a CDFUNC
  // that has no line in this list.
  TB_Funcionario.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME FROM FUNCIONARIO F JOIN FUNCAO C ON C.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL AND C.TIPO = 'VE' ORDER BY F.NOME"));
  Tb_Prazo.SetCommandText(QStringLiteral("SELECT * FROM PRAZOS ORDER BY DESCRICAO"));
  // The customer's own code is excluded; without that, saving an existing customer again would
  // report its document as a duplicate of itself.
  Q_verCliEnteJaCadastrado.SetCommandText(QStringLiteral(
      "SELECT NOME, CDCLIENTE FROM CLIENTE WHERE CPF_CNPJ = :PCPF_CNPJ AND CDCLIENTE <> :PCDCLIENTE"));
  // Each term of the customer shows its description, day, weekday and end-of-month flag.
  const char* const termos[][2] = {{"NomPrazo", "DESCRICAO"}, {"Dia", "PRAZO"}, {"Semana", "SEMANAL"}, {"FinalMes", "FINALMES"}};
  for (const auto& t : termos)
    TB_PrazoCli.AddLookupField(QString::fromLatin1(t[0]), QStringLiteral("CDPRAZO"), &Tb_Prazo, QStringLiteral("CDPRAZO"),
                               QString::fromLatin1(t[1]));
  // desconto is looked up through CDDESCONTO and is no column of CLIENTE, so it cannot appear in a
  // search statement; GridTitleButtonClick leaves it out for that reason.
  Tb_Cliente.AddLookupField(QStringLiteral("desconto"), QStringLiteral("CDDESCONTO"), &Tb_Desconto,
                            QStringLiteral("CDDESCONTO"), QStringLiteral("TXDESCONTO"), plat::SqlType::Decimal);

  PreencheListaFixa(Tb_ListaTipo, {{QStringLiteral("F"), kFisica}, {QStringLiteral("J"), QStringLiteral("JURÍDICA")}});
  std::vector<std::pair<QString, QString>> ufs;
  for (const char* uf : kEstados) ufs.emplace_back(QString::fromLatin1(uf), QString::fromLatin1(uf));
  PreencheListaFixa(Tb_ListaUF, ufs);
  PreencheListaFixa(Tb_ListaSituacao, {{QStringLiteral("ATIVO"), QStringLiteral("ATIVO")},
                                   {QStringLiteral("SUSPENSO"), QStringLiteral("SUSPENSO")},
                                   {QStringLiteral("INATIVO"), QStringLiteral("INATIVO")}});
  PreencheListaFixa(Tb_ListaInfEscolhida, {{QStringLiteral("CARTA"), QStringLiteral("CARTA")},
                                       {QStringLiteral("FONE"), QStringLiteral("FONE")},
                                       {QStringLiteral("FAX"), QStringLiteral("FAX")},
                                       {QStringLiteral("E-MAIL"), QStringLiteral("E-MAIL")},
                                       {QStringLiteral("OUTROS"), QStringLiteral("OUTROS")},
                                       {QStringLiteral("PESSOALMENTE"), QString()}});

  Dts_Fone = NovaFonte(Tb_Fone);
  Dts_PrazoCli = NovaFonte(TB_PrazoCli);
  Dts_Endereco = NovaFonte(Tb_Endereco);
  Dts_Referencia = NovaFonte(Tb_Referencia);
  Dts_ReferenciaBancaria = NovaFonte(Tb_ReferenciaBancaria);
  Dts_Socio = NovaFonte(Tb_Socio);
  Dts_InfoEquipamento = NovaFonte(Tb_InfoEquipamento);
  Dts_Veiculo = NovaFonte(Tb_Veiculo);
  Dts_Dependente = NovaFonte(Tb_Dependente);
  Dts_Munic = NovaFonte(tb_Munic);
  Dts_Prazo = NovaFonte(Tb_Prazo);

  // The search box over the Consulta grid.
  Painel_Busca = new plat::Panel(TabSheet_Consulta);
  Painel_Busca->setObjectName(QStringLiteral("Painel_Busca"));
  auto* busca = new QHBoxLayout(Painel_Busca);
  busca->addWidget(new QLabel(QStringLiteral("CÓDIGO / NOME"), Painel_Busca));
  Edit_NOME_busca = new QLineEdit(Painel_Busca);
  Edit_NOME_busca->setObjectName(QStringLiteral("Edit_NOME_busca"));
  // textEdited is emitted for typing but not for setText, so rewriting the text in capitals does
  // not call this handler again. NovoEdit makes its edits write capitals, and the search text is
  // raised to match them.
  connect(Edit_NOME_busca, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) {
      // setText sends the cursor to the end; without restoring it, a letter typed in the middle of
      // a name would throw the user to its end.
      const int p = Edit_NOME_busca->cursorPosition();
      Edit_NOME_busca->setText(t.toUpper());
      Edit_NOME_busca->setCursorPosition(p);
    }
  });
  busca->addWidget(Edit_NOME_busca, 1);
  pn_filtro = new plat::Panel(Painel_Busca);
  pn_filtro->setObjectName(QStringLiteral("pn_filtro"));
  pn_filtro->hide();
  busca->addWidget(pn_filtro);
  // The cast is unchecked and relies on the tab's layout being a QVBoxLayout. Position 1 puts the
  // box after the first item of the tab.
  static_cast<QVBoxLayout*>(TabSheet_Consulta->layout())->insertWidget(1, Painel_Busca);
  Grid->setColumns({{QStringLiteral("CDCLIENTE"), 8, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("NOME"), 40, QStringLiteral("NOME DO CLIENTE *")},
                    {QStringLiteral("PRAZOPGTO"), 8, QStringLiteral("PRAZO PGTO *")},
                    {QStringLiteral("PRAZOPEDIDO"), 8, QStringLiteral("PRAZO PEDIDO *")},
                    {QStringLiteral("LIMITECREDITO"), 12, QStringLiteral("LIMITE CREDITO *")},
                    {QStringLiteral("SITUACAO"), 10, QStringLiteral("SITUAÇÃO *")},
                    {QStringLiteral("desconto"), 8, QStringLiteral("DESCONTO %")},
                    {QStringLiteral("CIDADE"), 20, QStringLiteral("CIDADE *")},
                    {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ *")},
                    {QStringLiteral("ENDERECO"), 30, QStringLiteral("ENDEREÇO *")},
                    {QStringLiteral("BAIRRO"), 20, QStringLiteral("BAIRRO *")},
                    {QStringLiteral("ESTADO"), 4, QStringLiteral("ESTADO *")},
                    {QStringLiteral("CEP"), 9, QStringLiteral("CEP *")},
                    {QStringLiteral("DTCADASTRO"), 10, QStringLiteral("DTCADASTRO *")}});

  // Inside the Cadastro tab: the pages of the customer's data.
  PageControlCadastro = new plat::PageControl(Painel_Dados);
  PageControlCadastro->setObjectName(QStringLiteral("PageControlCadastro"));
  static_cast<QVBoxLayout*>(Painel_Dados->layout())->insertWidget(0, PageControlCadastro, 1);
  // The calls give the pages their tab order. The general page also has to come first because
  // LayoutPorTipo, connected to combos in MontaEquipamentos, uses the panels and buttons created
  // there.
  MontaDadosGerais();
  MontaDadosAdicionais();
  MontaControle();
  MontaEquipamentos();
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), TabSheet_MANUTENCAO);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  static_cast<QVBoxLayout*>(TabSheet_MANUTENCAO->layout())->insertWidget(1, Imprimir, 0, Qt::AlignLeft);
  MontaPopups();
  DefinePrimeiroCampo(Lkp_Tipo);

  // currentIndexChanged also fires when the combo follows the data, so moving between a person and
  // a company lays the page out again. Lkp_TipoYYChange itself tells such a move from an edit.
  connect(Lkp_Tipo, &QComboBox::currentIndexChanged, this, [this] { Lkp_TipoYYChange(); });
  connect(Edit_CPF, &QLineEdit::editingFinished, this, [this] { Edit_CPFExit(); });
  connect(EDIT_CNPJ, &QLineEdit::editingFinished, this, [this] { EDIT_CNPJExit(); });
  // Here activated is used instead, so the city list is narrowed by the user's own choice of a
  // state and not by scrolling through customers.
  connect(EDIT_UF, &QComboBox::activated, this, [this] { EDIT_UFExit(); });
  connect(Bt_CadDigital, &QPushButton::clicked, this, [this] { Bt_CadDigitalClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  // A button added to this table needs a method without parameters or result, since the table
  // holds pointers of that one type.
  const struct {
    QPushButton* botao;
    void (TFrmCadCliente::*acao)();
  } botoes[] = {{Bt_Fone, &TFrmCadCliente::Bt_FoneClick},
                {Bt_Prazo, &TFrmCadCliente::Bt_PrazoClick},
                {Bt_Envio, &TFrmCadCliente::Bt_EnvioClick},
                {Bt_NotaFiscal, &TFrmCadCliente::Bt_NotaFiscalClick},
                {Bt_Referencia, &TFrmCadCliente::Bt_ReferenciaClick},
                {Bt_ReferenciaBancaria, &TFrmCadCliente::Bt_ReferenciaBancariaClick},
                {Bt_Socios, &TFrmCadCliente::Bt_SociosClick},
                {Bt_FoneCons, &TFrmCadCliente::Bt_FoneConsClick},
                {Bt_PrazoCons, &TFrmCadCliente::Bt_PrazoConsClick},
                {Bt_EndENVIOCons, &TFrmCadCliente::Bt_EndENVIOConsClick},
                {Bt_endNFCons, &TFrmCadCliente::Bt_endNFConsClick},
                {Bt_ReferenciaCons, &TFrmCadCliente::Bt_ReferenciaConsClick},
                {Bt_ReferenciaBancariaCons, &TFrmCadCliente::Bt_ReferenciaBancariaConsClick},
                {Bt_SociosCons, &TFrmCadCliente::Bt_SociosConsClick}};
  for (const auto& b : botoes) connect(b.botao, &QPushButton::clicked, this, b.acao);
  // The dialogs of the customer's lists reach this window through its form variable.
  DefineFormulario(QStringLiteral("TFrmCadCliente"), this);
  // The service order and its quote reopen the list on their one customer before AlterarClick.
  PublicaDataSet(this, QStringLiteral("Tb_Cliente"), &Tb_Cliente);
  connect(BT_ExcDigital, &QPushButton::clicked, this, [this] { BT_ExcDigitalClick(); });

  // Has to stay last: AbreTabelasAuxiliares touches widgets from every page and sets montado_,
  // after which scrolling is handled.
  FormCreate();
}

// The data sets are references and can still be alive after this body has run, while the base
// class is being destroyed. Handlers that hold this must not fire on the destroyed part, so they
// are cleared here. Emptying the form variable first keeps the list dialogs from finding a window
// that is going away.
TFrmCadCliente::~TFrmCadCliente() {
  EsvaziaVariavelDoFormulario(this);
  for (plat::ClientDataSet* ds : {&Tb_Fone, &TB_PrazoCli, &Tb_Endereco, &Tb_Referencia, &Tb_ReferenciaBancaria,
                                  &Tb_Socio, &Tb_InfoEquipamento, &Tb_Veiculo})
    ds->OnNewRecord = nullptr, ds->AfterInsert = nullptr, ds->AfterPost = nullptr;
}

namespace {

// Writes in capitals unless the caller changes it afterwards, as is done for the e-mail. Pai owns
// the new control, so the returned pointer is not the caller's to delete.
plat::DBEdit* NovoEdit(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome, const QString& Rotulo,
                       const char* Campo, int Largura, const QString& Mascara = QString()) {
  auto* e = new plat::DBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(Fonte);
  e->setDataField(QString::fromLatin1(Campo));
  e->setCharCase(plat::CharCase::Upper);
  // A mask takes the place of the length limit: the postal code passes 8, but 99999-999 takes nine
  // characters, which a limit of 8 would cut. Without a mask, a width of 0 means no limit is set.
  if (!Mascara.isEmpty())
    e->setEditMask(Mascara);
  else if (Largura > 0)
    e->setMaxLength(Largura);
  Linhas->addRow(Rotulo, e);
  return e;
}

plat::DBDateEdit* NovaData(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                           const QString& Rotulo, const char* Campo) {
  auto* d = new plat::DBDateEdit(Pai);
  d->setObjectName(QString::fromLatin1(Nome));
  d->setDataSource(Fonte);
  d->setDataField(QString::fromLatin1(Campo));
  Linhas->addRow(Rotulo, d);
  return d;
}

// Two sources meet here: Fonte holds the row being edited, Lista the choices. Chave is the column
// of Lista whose value goes into Campo, and Mostra is the one the user sees.
plat::DBLookupCombo* NovaLista(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                               const QString& Rotulo, const char* Campo, plat::DataSource* Lista, const QString& Chave,
                               const QString& Mostra) {
  auto* l = new plat::DBLookupCombo(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setDataSource(Fonte);
  l->setDataField(QString::fromLatin1(Campo));
  l->setLookup(Lista, Chave, Mostra);
  Linhas->addRow(Rotulo, l);
  return l;
}

plat::DBCurrencyEdit* NovoValor(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                                const QString& Rotulo, const char* Campo) {
  auto* v = new plat::DBCurrencyEdit(Pai);
  v->setObjectName(QString::fromLatin1(Nome));
  v->setDataSource(Fonte);
  v->setDataField(QString::fromLatin1(Campo));
  Linhas->addRow(Rotulo, v);
  return v;
}

QPushButton* NovoBotao(QWidget* Pai, QLayout* Linha, const char* Nome, const QString& Texto) {
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  Linha->addWidget(b);
  return b;
}

// A page of the customer's data with its lines.
QFormLayout* NovaPagina(plat::PageControl* Paginas, QWidget*& Pagina, const char* Nome, const QString& Titulo) {
  // Pagina is a reference to the caller's member, set here, so the caller can use the page as a
  // parent for its controls right after this call.
  Pagina = new QWidget;
  Pagina->setObjectName(QString::fromLatin1(Nome));
  auto* linhas = new QFormLayout(Pagina);
  Paginas->addTab(Pagina, Titulo);
  return linhas;
}

// Dentro returns the inner layout to which the caller adds its lines. The panel is a single row of
// the outer form, so hiding or disabling it in AplicaChaves takes in all the lines inside.
plat::Panel* NovoPainel(QWidget* Pai, QFormLayout* Linhas, const char* Nome, QFormLayout*& Dentro) {
  auto* p = new plat::Panel(Pai);
  p->setObjectName(QString::fromLatin1(Nome));
  Dentro = new QFormLayout(p);
  Linhas->addRow(p);
  return p;
}

}  // namespace

// Builds the general page and also the strip under the Consulta grid, since both show the current
// customer. The controls made here are used by AplicaChaves, LayoutPorTipo and the connections of
// the constructor.
void TFrmCadCliente::MontaDadosGerais() {
  QFormLayout* l = NovaPagina(PageControlCadastro, TabSheet_DadosGerais, "TabSheet_DadosGerais", QStringLiteral("Dados Gerais "));
  QWidget* p = TabSheet_DadosGerais;
  plat::DataSource* f = Dts_Cliente;
  auto* codigo = NovoEdit(p, l, f, "Edit_Codigo", QStringLiteral("CÓDIGO"), "CDCLIENTE", 10);
  // The code comes from the database procedure when a customer is added, so it is shown but cannot
  // be typed.
  codigo->setEnabled(false);
  auto* tipos = NovaFonte(Tb_ListaTipo);
  Lkp_Tipo = NovaLista(p, l, f, "Lkp_Tipo", QStringLiteral("TIPO *"), "TIPO", tipos, QStringLiteral("CODIGO"),
                       QStringLiteral("DESCRICAO"));
  Edit_NOME = NovoEdit(p, l, f, "Edit_NOME", QStringLiteral("NOME *"), "NOME", 80);
  Edit_Apelido = NovoEdit(p, l, f, "Edit_Apelido", QStringLiteral("APELIDO"), "APELIDO", 60);
  auto* ufs = NovaFonte(Tb_ListaUF);
  QFormLayout* pf = nullptr;
  // The person and company panels share columns: CPF_CNPJ is bound to an edit in both, and IE
  // holds the RG of a person or the state registration of a company. LayoutPorTipo shows one panel
  // at a time; a change in either edit changes the same field.
  Painel_Fisica = NovoPainel(p, l, "Painel_Fisica", pf);
  Edit_CPF = NovoEdit(Painel_Fisica, pf, f, "Edit_CPF", QStringLiteral("CPF"), "CPF_CNPJ", 18);
  Edit_RG = NovoEdit(Painel_Fisica, pf, f, "Edit_RG", QStringLiteral("RG"), "IE", 20);
  EDIT_UFRG = NovaLista(Painel_Fisica, pf, f, "EDIT_UFRG", QStringLiteral("UF - RG"), "UF_RG", ufs,
                        QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  Edit_DtNascimento = NovaData(Painel_Fisica, pf, f, "Edit_DtNascimento", QStringLiteral("DATA NASCIMENTO"), "DTNASCIMENTO");
  Edit_Pai = NovoEdit(Painel_Fisica, pf, f, "Edit_Pai", QStringLiteral("FILIAÇÃO PAI"), "FILIACAPAI", 50);
  Edit_Mae = NovoEdit(Painel_Fisica, pf, f, "Edit_Mae", QStringLiteral("FILIAÇÃO MÃE"), "FILIACAOMAE", 50);
  QFormLayout* pj = nullptr;
  Painel_Juridica = NovoPainel(p, l, "Painel_Juridica", pj);
  EDIT_CNPJ = NovoEdit(Painel_Juridica, pj, f, "EDIT_CNPJ", QStringLiteral("CNPJ"), "CPF_CNPJ", 18);
  Edit_IE = NovoEdit(Painel_Juridica, pj, f, "Edit_IE", QStringLiteral("INSCRIÇÃO ESTADUAL"), "IE", 20);
  Edit_NomeFantasia = NovoEdit(Painel_Juridica, pj, f, "Edit_NomeFantasia", QStringLiteral("NOME FANTASIA"), "NOMEFANTASIA", 50);
  Edit_InscricaoMunicipal =
      NovoEdit(Painel_Juridica, pj, f, "Edit_InscricaoMunicipal", QStringLiteral("INSCRIÇÃO MUNICIPAL"), "INSCRICAOMUNICIPAL", 8);
  Edit_JuntaComercial =
      NovoEdit(Painel_Juridica, pj, f, "Edit_JuntaComercial", QStringLiteral("Nº REG. JUNTA COMERCIAL"), "NUMREGJUNTACOMERCIAL", 20);
  Edit_DtFundacao = NovaData(Painel_Juridica, pj, f, "Edit_DtFundacao", QStringLiteral("DATA FUNDAÇÃO"), "DTFUNDACAO");
  Edit_Endereco = NovoEdit(p, l, f, "Edit_Endereco", QStringLiteral("ENDEREÇO"), "ENDERECO", 70);
  Edit_Numero = NovoEdit(p, l, f, "Edit_Numero", QStringLiteral("Nº"), "ENDER_NUMERO", 10);
  Edit_Bairro = NovoEdit(p, l, f, "Edit_Bairro", QStringLiteral("BAIRRO"), "BAIRRO", 50);
  EDIT_UF = NovaLista(p, l, f, "EDIT_UF", QStringLiteral("UF"), "ESTADO", ufs, QStringLiteral("CODIGO"),
                      QStringLiteral("DESCRICAO"));
  // The choice stores the municipality's key in CDMUNIC. The city's name in CIDADE, which the
  // Consulta grid and the envelope read, is copied from the combo by GravarClick.
  Lkp_Cidade = NovaLista(p, l, f, "Lkp_Cidade", QStringLiteral("CIDADE"), "CDMUNIC", Dts_Munic, QStringLiteral("CDMUNIC"),
                         QStringLiteral("NOMEMUNICIPIO"));
  Edit_CEP = NovoEdit(p, l, f, "Edit_CEP", QStringLiteral("CEP"), "CEP", 8, QStringLiteral("99999-999;0;_"));
  Edit_PontoRef = NovoEdit(p, l, f, "Edit_PontoRef", QStringLiteral("PONTO DE REFERÊNCIA"), "PONTORF", 60);
  // The required fields, tested on the customer's row (a city typed by hand counts as one).
  const auto vazio = [this](const char* Coluna) {
    // Returns a function that reads the row when the test is run, not when it is registered, so
    // one registration serves every later customer.
    return [this, Coluna] { return Tb_Cliente.FieldByName(QString::fromLatin1(Coluna)).AsString().trimmed().isEmpty(); };
  };
  obrigatorios_.add(Lkp_Tipo, QStringLiteral("Tipo"), vazio("TIPO"));
  obrigatorios_.add(Edit_NOME, QStringLiteral("Nome"), vazio("NOME"));
  const std::tuple<QWidget*, const char*, const char*> endereco[] = {
      {Edit_Endereco, "Endereço", "ENDERECO"}, {Edit_Numero, "Nº", "ENDER_NUMERO"}, {Edit_Bairro, "Bairro", "BAIRRO"},
      {Lkp_Cidade, "Cidade", "CIDADE"},       {EDIT_UF, "UF", "ESTADO"},          {Edit_CEP, "CEP", "CEP"}};
  for (const auto& [controle, nome, coluna] : endereco) {
    plat::RequiredFields::EmptyTest teste = vazio(coluna);
    // The new test keeps a copy of the old one and adds the combo's text. Both are needed: a city
    // picked or typed in this edit is not in CIDADE until GravarClick copies it, while a stored
    // city may have no line in the municipality list.
    if (controle == Lkp_Cidade) teste = [this, teste] { return Lkp_Cidade->currentText().trimmed().isEmpty() && teste(); };
    obrigatorios_.add(controle, QString::fromUtf8(nome), teste);
    // The address starts as optional; AplicaChaves makes these six fields required when
    // Cliente_obriga_endereco is on.
    obrigatorios_.setRequired(controle, false);
  }
  plat::SetEmptyListHint(Lkp_Cidade, AvisoCadastroVazio(QStringLiteral("Cidade"), QStringLiteral("TFrmCadMunicipio")));

  // The sub-record buttons (on the data panel: usable while editing) and their consult twins.
  QFormLayout* pb = nullptr;
  Painel_Botoes = NovoPainel(p, l, "Painel_Botoes", pb);
  auto* linha = new QHBoxLayout;
  pb->addRow(linha);
  Bt_Fone = NovoBotao(Painel_Botoes, linha, "Bt_Fone", QStringLiteral("TELEFONES"));
  Bt_Prazo = NovoBotao(Painel_Botoes, linha, "Bt_Prazo", QStringLiteral("PRAZOS FATURAM."));
  Bt_Envio = NovoBotao(Painel_Botoes, linha, "Bt_Envio", QStringLiteral("END. ENVIO"));
  Bt_NotaFiscal = NovoBotao(Painel_Botoes, linha, "Bt_NotaFiscal", QStringLiteral("END. NOTA FISCAL"));
  Bt_Referencia = NovoBotao(Painel_Botoes, linha, "Bt_Referencia", QStringLiteral("REFERÊNCIA COMERCIAL"));
  Bt_ReferenciaBancaria = NovoBotao(Painel_Botoes, linha, "Bt_ReferenciaBancaria", QStringLiteral("REFERÊNCIA BANCÁRIA"));
  Bt_Socios = NovoBotao(Painel_Botoes, linha, "Bt_Socios", QStringLiteral("SÓCIOS"));

  // Under the Consulta grid: the current customer's name and phone.
  auto* atual = new plat::Panel(TabSheet_Consulta);
  atual->setObjectName(QStringLiteral("Painel_ClienteAtual"));
  auto* linhaAtual = new QFormLayout(atual);
  Edit_ClienteConsulta = NovoEdit(atual, linhaAtual, f, "Edit_ClienteConsulta", QStringLiteral("CLIENTE"), "NOME", 0);
  // Bound to the phone list, not to the customer, so it changes when AbreDetalhes reopens that
  // list and shows the phone on which the list stands.
  Edit_FoneConsulta = NovoEdit(atual, linhaAtual, Dts_Fone, "Edit_FoneConsulta", QStringLiteral("FONE"), "FONE", 0, kMascaraFone);
  for (plat::DBEdit* e : {Edit_ClienteConsulta, Edit_FoneConsulta}) e->setReadOnly(true);
  TabSheet_Consulta->layout()->addWidget(atual);
  Painel_BotoesConsulta = new plat::Panel(TabSheet_Consulta);
  Painel_BotoesConsulta->setObjectName(QStringLiteral("Painel_BotoesConsulta"));
  auto* consulta = new QHBoxLayout(Painel_BotoesConsulta);
  Bt_FoneCons = NovoBotao(Painel_BotoesConsulta, consulta, "Bt_FoneCons", QStringLiteral("TELEFONES"));
  Bt_endNFCons = NovoBotao(Painel_BotoesConsulta, consulta, "Bt_endNFCons", QStringLiteral("END. NOTA FISCAL"));
  Bt_EndENVIOCons = NovoBotao(Painel_BotoesConsulta, consulta, "Bt_EndENVIOCons", QStringLiteral("END. ENVIO"));
  Bt_ReferenciaCons = NovoBotao(Painel_BotoesConsulta, consulta, "Bt_ReferenciaCons", QStringLiteral("REF. COMERCIAL"));
  Bt_ReferenciaBancariaCons =
      NovoBotao(Painel_BotoesConsulta, consulta, "Bt_ReferenciaBancariaCons", QStringLiteral("REF. BANCÁRIA"));
  Bt_SociosCons = NovoBotao(Painel_BotoesConsulta, consulta, "Bt_SociosCons", QStringLiteral("SÓCIOS"));
  Bt_PrazoCons = NovoBotao(Painel_BotoesConsulta, consulta, "Bt_PrazoCons", QStringLiteral("PRAZOS"));
  TabSheet_Consulta->layout()->addWidget(Painel_BotoesConsulta);
}

void TFrmCadCliente::MontaDadosAdicionais() {
  QFormLayout* l =
      NovaPagina(PageControlCadastro, TabSheet_DadosAdicionais, "TabSheet_DadosAdicionais", QStringLiteral("Dados Adicionais "));
  QWidget* p = TabSheet_DadosAdicionais;
  plat::DataSource* f = Dts_Cliente;
  Edit_Email = NovoEdit(p, l, f, "Edit_Email", QStringLiteral("E-MAIL"), "EMAIL", 40);
  // Undoes the capitals set by NovoEdit, so the address is kept as typed.
  Edit_Email->setCharCase(plat::CharCase::Normal);
  Lkp_AtividadeComercial = NovaLista(p, l, f, "Lkp_AtividadeComercial", QStringLiteral("ATIVIDADE COMERCIAL"),
                                     "CDATIVIDADECOMERCIAL", NovaFonte(Tb_AtividadeComercial),
                                     QStringLiteral("CDATIVIDADECOMERCIAL"), QStringLiteral("DESCRICAO"));
  Edit_RespPgto = NovoEdit(p, l, f, "Edit_RespPgto", QStringLiteral("RESPONSÁVEL PAGAMENTO"), "RESPONSAVELPGTO", 50);
  Edit_FoneRespPgto = NovoEdit(p, l, f, "Edit_FoneRespPgto", QStringLiteral("FONE"), "FONERESPPGTO", 20, kMascaraFone);
  Edit_RespCompra = NovoEdit(p, l, f, "Edit_RespCompra", QStringLiteral("RESPONSÁVEL COMPRA"), "RESPONSAVELCOMPRA", 50);
  Edit_FoneRespCompra = NovoEdit(p, l, f, "Edit_FoneRespCompra", QStringLiteral("FONE"), "FONERESPCOMPRA", 20, kMascaraFone);
  Cbx_InfEscolhida = NovaLista(p, l, f, "Cbx_InfEscolhida", QStringLiteral("INFORMAÇÃO OBTIDA POR"), "INFESCOLHIDA",
                               NovaFonte(Tb_ListaInfEscolhida), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  Memo_Obs = new plat::DBMemo(p);
  Memo_Obs->setObjectName(QStringLiteral("Memo_Obs"));
  Memo_Obs->setDataSource(f);
  Memo_Obs->setDataField(QStringLiteral("OBS"));
  l->addRow(QStringLiteral("OBSERVAÇÕES"), Memo_Obs);
  QFormLayout* pa = nullptr;
  Painel_Agencia = NovoPainel(p, l, "Painel_Agencia", pa);
  Lkp_Agencia = NovaLista(Painel_Agencia, pa, f, "Lkp_Agencia", QStringLiteral("AGÊNCIA DE PUBLICIDADE"), "CDAGENCIAPUBL",
                          NovaFonte(TB_AgenciaPubl), QStringLiteral("CDAGENCIAPUBL"), QStringLiteral("NOME"));
  Edit_PorcentagemAgencia =
      NovoEdit(Painel_Agencia, pa, f, "Edit_PorcentagemAgencia", QStringLiteral("COMISSÃO"), "PORCENTAGEM_AGENCIA", 10);
  QFormLayout* pd = nullptr;
  Painel_Digital = NovoPainel(p, l, "Painel_Digital", pd);
  Painel_Digital->setCaption(QStringLiteral("IMPRESSÃO DIGITAL"));
  Grid_Dependente = new plat::DBGrid(Painel_Digital);
  Grid_Dependente->setObjectName(QStringLiteral("Grid_Dependente"));
  Grid_Dependente->setDataSource(Dts_Dependente);
  Grid_Dependente->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("NOME")},
                               {QStringLiteral("TIPO"), 10, QStringLiteral("TIPO")}});
  pd->addRow(Grid_Dependente);
  auto* botoes = new QHBoxLayout;
  pd->addRow(botoes);
  Bt_CadDigital = NovoBotao(Painel_Digital, botoes, "Bt_CadDigital", QStringLiteral("Cadastrar Digital"));
  BT_ExcDigital = NovoBotao(Painel_Digital, botoes, "BT_ExcDigital", QStringLiteral("Excluir Digital"));
}

void TFrmCadCliente::MontaControle() {
  QFormLayout* l = NovaPagina(PageControlCadastro, TabSheet_Controle, "TabSheet_Controle", QStringLiteral("Controle "));
  QWidget* p = TabSheet_Controle;
  plat::DataSource* f = Dts_Cliente;
  // The object name differs from the member's; code that finds the control by name has to use this
  // one.
  Lkp_Vendedor = NovaLista(p, l, f, "wwDBLookupComboDlg3", QStringLiteral("VENDEDOR"), "CDFUNC", NovaFonte(TB_Funcionario),
                           QStringLiteral("CDFUNC"), QStringLiteral("NOME"));
  QFormLayout* pt = nullptr;
  Painel_TipoSituacao = NovoPainel(p, l, "Painel_TipoSituacao", pt);
  Lkp_TipoCliente = NovaLista(Painel_TipoSituacao, pt, f, "Lkp_TipoCliente", QStringLiteral("TIPO DE CLIENTE"), "CDTIPO",
                              NovaFonte(Tb_TipoCli), QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"));
  Cbx_Situacao = NovaLista(Painel_TipoSituacao, pt, f, "Cbx_Situacao", QStringLiteral("SITUAÇÃO"), "SITUACAO",
                           NovaFonte(Tb_ListaSituacao), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  Lkp_Desconto = NovaLista(Painel_TipoSituacao, pt, f, "Lkp_Desconto", QStringLiteral("DESCONTO"), "CDDESCONTO",
                           NovaFonte(Tb_Desconto), QStringLiteral("CDDESCONTO"), QStringLiteral("TXDESCONTO"));
  Chk_DescontoHbl = new plat::DBCheckBox(QStringLiteral("DESCONTO HABILITADO"), Painel_TipoSituacao);
  Chk_DescontoHbl->setObjectName(QStringLiteral("Chk_DescontoHbl"));
  Chk_DescontoHbl->setDataSource(f);
  Chk_DescontoHbl->setDataField(QStringLiteral("DESCONTOHBL"));
  // The column stores the letters S and N. AdicionarClick starts a new customer with N, so the two
  // places must agree on the letters.
  Chk_DescontoHbl->setValues(QStringLiteral("S"), QStringLiteral("N"));
  pt->addRow(Chk_DescontoHbl);
  QFormLayout* pl = nullptr;
  Painel_LimitePrazo = NovoPainel(p, l, "Painel_LimitePrazo", pl);
  Edit_LimiteCredito = NovoValor(Painel_LimitePrazo, pl, f, "Edit_LimiteCredito", QStringLiteral("LIMITE DE CRÉDITO"), "LIMITECREDITO");
  Edit_PrazoPgto = NovoEdit(Painel_LimitePrazo, pl, f, "Edit_PrazoPgto", QStringLiteral("PRAZO PGTO"), "PRAZOPGTO", 5);
  Edit_PrazoPedido = NovoEdit(Painel_LimitePrazo, pl, f, "Edit_PrazoPedido", QStringLiteral("PRAZO PEDIDO"), "PRAZOPEDIDO", 5);
  Edit_DiasPrazoPag =
      NovoEdit(Painel_LimitePrazo, pl, f, "Edit_DiasPrazoPag", QStringLiteral("DIAS PRAZO PAGAMENTO"), "DIASPRAZOPAG", 5);
  QFormLayout* pv = nullptr;
  Painel_Valores = NovoPainel(p, l, "Painel_Valores", pv);
  Edit_ValorAFaturar = NovoValor(Painel_Valores, pv, f, "Edit_ValorAFaturar", QStringLiteral("VALOR PEDIDOS"), "VALORAFATURAR");
  Edit_ValorFaturado = NovoValor(Painel_Valores, pv, f, "Edit_ValorFaturado", QStringLiteral("VALOR DUPLICATAS"), "VALORFATURADO");
  Painel_Valores->setEnabled(false);  // written by sales and receipts only
  Edit_DtCadastro = NovaData(p, l, f, "Edit_DtCadastro", QStringLiteral("DATA CADASTRO"), "DTCADASTRO");
  Edit_DtUltimoMov = NovaData(p, l, f, "Edit_DtUltimoMov", QStringLiteral("ÚLTIMO MOVIMENTO"), "DTULTIMOMOV");
  // Both dates are for display: AdicionarClick writes the current day into them when the customer
  // is started.
  Edit_DtCadastro->setEnabled(false);
  Edit_DtUltimoMov->setEnabled(false);
  Lkp_LocalCobranca = NovaLista(p, l, f, "Lkp_LocalCobranca", QStringLiteral("LOCAL DE COBRANÇA"), "CDLOCALCOBRANCA",
                                NovaFonte(Tb_LocalCobrac), QStringLiteral("CDLOCALCOBRANCA"), QStringLiteral("CIDADE"));
  Lkp_LocalCobranca->hide();
  QFormLayout* ps = nullptr;
  Painel_SubstTrib = NovoPainel(p, l, "Painel_SubstTrib", ps);
  Painel_SubstTrib->setCaption(QStringLiteral("SUBSTITUIÇÃO TRIBUTÁRIA"));
  Lkp_TipoNFSaida = NovaLista(Painel_SubstTrib, ps, f, "Lkp_TipoNFSaida", QStringLiteral("Escolha o Tipo de Cálculo "),
                              "CDTIPONFSAIDA", NovaFonte(TB_TipoNFSaida), QStringLiteral("CDTIPONFSAIDA"),
                              QStringLiteral("DESCRICAO"));
}

void TFrmCadCliente::MontaEquipamentos() {
  QFormLayout* l =
      NovaPagina(PageControlCadastro, TabSheet_Equipamentos, "TabSheet_Equipamentos", QStringLiteral("Equipamentos "));
  Grid_Veiculo = new plat::DBGrid(TabSheet_Equipamentos);
  Grid_Veiculo->setObjectName(QStringLiteral("Grid_Veiculo"));
  Grid_Veiculo->setDataSource(Dts_Veiculo);
  Grid_Veiculo->setColumns({{QStringLiteral("MARCA"), 20, QStringLiteral("MARCA")},
                            {QStringLiteral("MODELO"), 20, QStringLiteral("MODELO")},
                            {QStringLiteral("SERIE"), 15, QStringLiteral("SÉRIE")},
                            {QStringLiteral("ANO"), 6, QStringLiteral("ANO")},
                            {QStringLiteral("SITUACAO"), 15, QStringLiteral("SITUAÇÃO")}});
  l->addRow(Grid_Veiculo);
  // What is typed in the vehicle grid goes in capitals.
  DigitacaoNaGradeCliente(Grid_Veiculo);
  QFormLayout* i = NovaPagina(PageControlCadastro, TabSheet_InfoEquipamentos, "TabSheet_InfoEquipamentos",
                              QStringLiteral("Informações dos Equipamentos "));
  const struct {
    const char* campo;
    const char* texto;
  } usos[] = {{"LIMPEZA_AREA", "LIMPEZA DE ÁREA"}, {"BARRAGEM_TANQUE", "BARRAGEM / TANQUE"},
              {"TERRAPLANAGEM", "TERRAPLANAGEM"},  {"MOVIMENTO_MATERIAL", "MOVIMENTO MATERIAL"},
              {"DESMATAMENTO", "DESMATAMENTO"},    {"MINERACAO", "MINERAÇÃO"},
              {"OUTROS", "OUTROS"}};
  for (const auto& u : usos) {
    // The labels contain accents and are decoded as UTF-8; the column names are plain ASCII, for
    // which Latin-1 is enough. Reading a label as Latin-1 would turn an Ã into two wrong
    // characters.
    auto* c = new plat::DBCheckBox(QString::fromUtf8(u.texto), TabSheet_InfoEquipamentos);
    // The object name comes from the column: LIMPEZA_AREA gives Chk_LIMPEZA_AREA. Renaming a
    // column in the table above therefore renames the control too.
    c->setObjectName(QStringLiteral("Chk_") + QString::fromLatin1(u.campo));
    c->setDataSource(Dts_InfoEquipamento);
    c->setDataField(QString::fromLatin1(u.campo));
    c->setValues(QStringLiteral("S"), QStringLiteral("N"));
    i->addRow(c);
  }
  NovoValor(TabSheet_InfoEquipamentos, i, Dts_InfoEquipamento, "Edit_PerspectivaHoraMes", QStringLiteral("PERSPECTIVA HORA/MÊS"),
            "PERSPECTIVA_HORA_MES");
  // The five choices of the equipment information, each from its fixed list.
  const QStringList conhecimento = {QStringLiteral("BAIXA"), QStringLiteral("MÉDIA"), QStringLiteral("ALTA")};
  const struct {
    plat::ClientDataSet* lista;
    const char* nome;
    const char* rotulo;
    const char* campo;
    QStringList itens;
  } escolhas[] = {
      {&Tb_ListaManutencao, "Cbx_Manutencao", "MANUTENÇÃO", "MANUTENCAO",
       {QStringLiteral("PREDITIVA"), QStringLiteral("CORRETIVA"), QStringLiteral("PREVENTIVA"), QStringLiteral("ANUAL")}},
      {&Tb_ListaExecucao, "Cbx_Execucao", "EXECUÇÃO", "EXECUCAO",
       {QStringLiteral("OFICINA ESPECIALIZADA"), QStringLiteral("TRATORISTA / AJUDANTE"), QStringLiteral("MECÂNICO PRÓPRIO"),
        QStringLiteral("OUTROS MECÂNICOS")}},
      {&Tb_ListaResponsavel, "Cbx_Responsavel", "RESPONSÁVEL", "RESPONSAVEL",
       {QStringLiteral("O CLIENTE"), QStringLiteral("TRATORISTA / AJUDANTE"), QStringLiteral("ENCARREGADO"),
        QStringLiteral("TERCEIROS")}},
      {&Tb_ListaCTC, "Cbx_CTC", "CONHECIMENTO TEÓRICO", "CTC", conhecimento},
      {&Tb_ListaCGC, "Cbx_CGC", "CONHECIMENTO GERAL", "CGC", conhecimento},
  };
  // The two knowledge lists have the same items but separate data sets, so choosing a line in one
  // combo does not move the other. The lists are filled once, here, and not when the auxiliary
  // tables are opened.
  for (const auto& e : escolhas) {
    std::vector<std::pair<QString, QString>> itens;
    // Code and description are the same text, so the column stores the words the user sees;
    // changing an item leaves the customers stored with the old text without a matching line.
    for (const QString& t : e.itens) itens.emplace_back(t, t);
    PreencheListaFixa(*e.lista, itens);
    plat::DBLookupCombo* combo = NovaLista(TabSheet_InfoEquipamentos, i, Dts_InfoEquipamento, e.nome, QString::fromUtf8(e.rotulo),
                                           e.campo, NovaFonte(*e.lista), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    // As the person/company combo, a change lays the data out again.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { LayoutPorTipo(); });
  }
}

void TFrmCadCliente::MontaPopups() {
  // A popup with one item on a control, shown where the user right-clicks it.
  auto popup = [this](QWidget* Controle, const char* Nome, const QString& Texto, void (TFrmCadCliente::*Acao)()) {
    // The menu belongs to its control and goes away with it.
    auto* menu = new QMenu(Controle);
    QAction* item = menu->addAction(Texto);
    item->setObjectName(QString::fromLatin1(Nome));
    connect(item, &QAction::triggered, this, Acao);
    // With this policy Qt emits customContextMenuRequested in place of its default handling. The
    // position arrives in the control's own coordinates, hence the mapping to the screen before
    // the menu is shown.
    Controle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Controle, &QWidget::customContextMenuRequested, menu,
            [menu, Controle](const QPoint& p) { menu->popup(Controle->mapToGlobal(p)); });
    return item;
  };
  MenuItem2 = popup(Lkp_TipoCliente, "MenuItem2", QStringLiteral("Cadastrar Tipo de Cliente"), &TFrmCadCliente::MenuItem2Click);
  MenuItem4 = popup(Lkp_Desconto, "MenuItem4", QStringLiteral("Cadastar Desconto"), &TFrmCadCliente::MenuItem4Click);
  MenuItem1 = popup(Lkp_LocalCobranca, "MenuItem1", QStringLiteral("Cadastrar Local de Cobrança"),
                    &TFrmCadCliente::MenuItem1Click);
  CadAtivComercial = popup(Lkp_AtividadeComercial, "CadAtivComercial", QStringLiteral("Cadastrar Atividade Comercial"),
                           &TFrmCadCliente::CadAtivComercialClick);
  MenuItem3 = popup(Bt_Prazo, "MenuItem3", QStringLiteral("Cadastar Prazos"), &TFrmCadCliente::MenuItem3Click);
  // The Consulta grid's popup.
  ImprimirEnvelope1 = popup(Grid, "ImprimirEnvelope1", QStringLiteral("Imprime Envelope"), &TFrmCadCliente::ImprimirEnvelope1Click);
  // addAction made the item a child of its menu, so the parent is the way back to the menu the
  // helper created. If items got another parent, the cast would give null and the next lines would
  // fail.
  PopupGrid = qobject_cast<QMenu*>(ImprimirEnvelope1->parent());
  PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
  Historico = PopupGrid->addAction(QStringLiteral("Histórico do Cliente"));
  Historico->setObjectName(QStringLiteral("Historico"));
  connect(Historico, &QAction::triggered, this, &TFrmCadCliente::HistoricoClick);
}

// ---- Creation ----------------------------------------------------------------------------------

void TFrmCadCliente::AbreTabelasAuxiliares() {
  // The first dependant enrolled gets the provisional key -1, from AdicionaDependente negating
  // this counter.
  SequenciaDigital = 1;
  const bool municipios =
      TabelaExiste(*Conexao(), QStringLiteral("MUNICIPIO"));
  // Both statements return the same three columns, so the city combo and the SIGLA filter work
  // with either. RDB$DATABASE is Firebird's one-row system table, and WHERE 1 = 0 removes that
  // row.
  if (municipios) {
    // The collation sorts accented names among their plain neighbours, not after Z. The left join
    // keeps a municipality without a state; its SIGLA is null, so it disappears once a state
    // filter is on.
    tb_Munic.SetCommandText(QStringLiteral(
        "SELECT M.CDMUNIC, M.NOMEMUNICIPIO, E.SIGLA FROM MUNICIPIO M LEFT JOIN ESTADO E ON E.CODUF = M.CODUF "
        "ORDER BY M.NOMEMUNICIPIO COLLATE PT_BR"));
  } else {
    // Without the fiscal tables the list is empty and the city is the one stored.
    tb_Munic.SetCommandText(QStringLiteral(
        "SELECT CAST(NULL AS SMALLINT) AS CDMUNIC, CAST(NULL AS VARCHAR(100)) AS NOMEMUNICIPIO, "
        "CAST(NULL AS VARCHAR(2)) AS SIGLA FROM RDB$DATABASE WHERE 1 = 0"));
  }
  // Opened before the customers, so that the lookup fields for discount and terms have rows to
  // resolve against. AplicaChaves, further down, also reads Tb_Configuracao.
  for (plat::ClientDataSet* ds : {&Tb_TipoCli, &Tb_AtividadeComercial, &TB_AgenciaPubl, &Tb_LocalCobrac, &Tb_Configuracao,
                                  &TB_TipoNFSaida, &TB_Funcionario, &tb_Munic, &Tb_Desconto, &Tb_Prazo})
    ds->Open();
  // The customers listed at first: all of them, or nobody until the user searches.
  Tb_Cliente.Close();
  if (Chave(QStringLiteral("Cliente_Cad_Vem_Todos"))) {
    Tb_Cliente.SetCommandText(QStringLiteral(" SELECT * FROM CLIENTE ORDER BY NOME "));
  } else {
    Tb_Cliente.SetCommandText(QStringLiteral(" SELECT * FROM CLIENTE WHERE NOME LIKE :PNOME ORDER BY NOME "));
    Tb_Cliente.ParamByName(QStringLiteral("PNOME")) = QString();
  }
  // Set before the customers are opened, so that the scroll caused by opening is already handled.
  // Everything TbCadastroAfterScroll uses must exist by this point.
  montado_ = true;
  Tb_Cliente.Open();
  // Called outright because the lists must be open even when nobody is listed at first and no
  // scroll has asked for them.
  AbreDetalhes();
  AplicaChaves();
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  // Printing and the consult buttons start disabled; VoltaParaNavegacao enables them at the end of
  // a save or a cancel.
  Imprimir->setEnabled(false);
  DesabilitaNavegacaoCliente();
}

// The letter S alone turns a switch on. Without a main window the answer is false, so the optional
// panels stay hidden and the optional checks are not made.
bool TFrmCadCliente::Chave(const QString& Nome) const {
  return FrmPrincipal && FrmPrincipal->LeConfigUsa(Nome) == QLatin1String("S");
}

void TFrmCadCliente::AplicaChaves() {
  // The casts give the list one element type, as the controls are of different classes.
  for (QWidget* c : {static_cast<QWidget*>(Edit_Endereco), static_cast<QWidget*>(Edit_Numero),
                     static_cast<QWidget*>(Edit_Bairro), static_cast<QWidget*>(Lkp_Cidade), static_cast<QWidget*>(EDIT_UF),
                     static_cast<QWidget*>(Edit_CEP)})
    obrigatorios_.setRequired(c, Chave(QStringLiteral("Cliente_obriga_endereco")));
  Painel_Agencia->setVisible(Chave(QStringLiteral("Cliente_panel_agencia")));
  // The tab is hidden, not removed: its controls stay alive and bound, and formKeyDown asks for
  // this visibility before jumping to a page.
  PageControlCadastro->setTabVisible(PageControlCadastro->indexOf(TabSheet_Equipamentos),
                                     Chave(QStringLiteral("Cliente_TabSheet_Equipamentos")));
  PageControlCadastro->setTabVisible(PageControlCadastro->indexOf(TabSheet_InfoEquipamentos),
                                     Chave(QStringLiteral("Cliente_TabSheet_InfoEquipamentos")));
  Painel_Valores->setVisible(Chave(QStringLiteral("Cliente_panel_valores")));
  Painel_TipoSituacao->setVisible(Chave(QStringLiteral("Cliente_panel_tipo_situacao")));
  Painel_LimitePrazo->setVisible(Chave(QStringLiteral("Cliente_panel_limite_prazo")));
  const bool botoes = Chave(QStringLiteral("Cliente_panel_botoes"));
  // LayoutPorTipo reads the same switch for Bt_Socios and combines it with the customer type. A
  // change to the switch's name or meaning has to be made in both places.
  for (QWidget* b : {Bt_Referencia, Bt_ReferenciaBancaria, Bt_Socios, Bt_Prazo}) b->setVisible(botoes);
  // The financial switch overrides this one: when it is on, the employee's ACESSAFINANCEIRO
  // decides alone, so the page can appear even with Cliente_TabSheet_Controle off.
  bool controle = Chave(QStringLiteral("Cliente_TabSheet_Controle"));
  if (Chave(QStringLiteral("Cliente_TabSheet_Controle_So_Financeiro"))) {
    // The user row of the logged employee says whether it reaches the financial data.
    controle = Conexao()
                   ->scalar("SELECT ACESSAFINANCEIRO FROM USUARIO WHERE CDFUNC = :PCDUSUARIO",
                            {{"PCDUSUARIO", CdFuncLogado}})
                   .asString() == "S";
  }
  PageControlCadastro->setTabVisible(PageControlCadastro->indexOf(TabSheet_Controle), controle);
  Painel_BotoesConsulta->setVisible(Chave(QStringLiteral("Cliente_botoes_consulta")));
  Bt_NotaFiscal->setVisible(Chave(QStringLiteral("Cliente_botao_notafiscal")));
  Bt_endNFCons->setVisible(Chave(QStringLiteral("Cliente_botao_notafiscal")));
  Bt_Envio->setVisible(Chave(QStringLiteral("Cliente_botao_endenvio")));
  Bt_EndENVIOCons->setVisible(Chave(QStringLiteral("Cliente_botao_endenvio")));
  Painel_Digital->setVisible(Chave(QStringLiteral("Cliente_Usa_Biometria")));
  // The master user, the compact version or the switch is each enough to keep the panels editable.
  // Otherwise limits, terms, type and situation can be seen but not changed.
  if (UsuarioMaster != QLatin1String("S") && !(FrmPrincipal && FrmPrincipal->VersaoCompacta) &&
      !Chave(QStringLiteral("Cliente_panel_tipo_situacao_altera"))) {
    Painel_LimitePrazo->setEnabled(false);
    Painel_TipoSituacao->setEnabled(false);
  }
  // This choice comes from the CONFIGURACAO row and not from Chave, so the data set has to be open
  // before AplicaChaves is called.
  Painel_SubstTrib->setVisible(Tb_Configuracao.FieldByName(QStringLiteral("USA_SUBSTTRIB_NOTASAIDA")).AsString() ==
                               QLatin1String("S"));
}

// ---- Scroll, layout, masks ---------------------------------------------------------------------

int TFrmCadCliente::CodigoAtual() const {
  // A closed data set gives 0, so callers can ask for the code before the customers are open.
  if (!Tb_Cliente.Active()) return 0;
  return Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
}

// A procedure name cannot be passed as a parameter, so it is joined to the text; the callers here
// pass names written in the code. The procedure has to return an output called CODIGO. Each call
// executes it again, so the result must be kept and not asked for twice for the same row.
int TFrmCadCliente::Codigo(const char* Procedimento) {
  plat::Statement p = Conexao()->prepare(std::string("EXECUTE PROCEDURE ") + Procedimento);
  return int(p.execute().outputs["CODIGO"].asInt());
}

// Looks at the stored letter in TIPO, unlike LayoutPorTipo, which goes by the text in the combo.
bool TFrmCadCliente::EhPessoaFisica() const {
  return Tb_Cliente.Active() && Tb_Cliente.FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("F");
}

// Closing drops unsaved rows from the cached lists. That is what CancelarClick counts on, and the
// reason TbCadastroAfterScroll does not call this during an edit or a save.
void TFrmCadCliente::AbreDetalhes() {
  const int codigo = CodigoAtual();
  // Remembered so that a scroll to the same customer does not reread the lists, and so that
  // GravarClick can reread the right dependants.
  codigoDosDetalhes_ = codigo;
  for (plat::ClientDataSet* ds : {&Tb_Fone, &TB_PrazoCli, &Tb_Endereco, &Tb_Referencia, &Tb_ReferenciaBancaria, &Tb_Socio,
                                  &Tb_InfoEquipamento, &Tb_Veiculo, &Tb_Dependente, &Tb_Biometria}) {
    ds->Close();
    ds->ParamByName(QStringLiteral("PCDCLIENTE")) = codigo;
    ds->Open();
  }
}

// Reads the two equipment lists again and leaves the others, with their unsaved rows, as they are.
// It closes both sets, so rows being typed in them are lost.
void TFrmCadCliente::AbreEquipamentosCliente() {
  for (plat::ClientDataSet* ds : {&Tb_InfoEquipamento, &Tb_Veiculo}) {
    ds->Close();
    ds->ParamByName(QStringLiteral("PCDCLIENTE")) = CodigoAtual();
    ds->Open();
  }
}

void TFrmCadCliente::TbCadastroAfterScroll() {
  // Scrolls that arrive while the window is still being built are ignored, because the panels used
  // by LayoutPorTipo may not exist yet.
  if (!montado_) return;
  LayoutPorTipo();
  // The lists follow the current customer; while it is edited (or saved) they keep what was typed.
  if (!Editando() && !gravando_ && CodigoAtual() != codigoDosDetalhes_) AbreDetalhes();
  TFrmCadastroBase::TbCadastroAfterScroll();
}

// Goes by the text in the combo, so the page follows a new choice at once. Anything other than
// FÍSICA, an empty type included, shows the company panel.
void TFrmCadCliente::LayoutPorTipo() {
  const bool fisica = Lkp_Tipo->currentText() == kFisica;
  Painel_Fisica->setVisible(fisica);
  Painel_Juridica->setVisible(!fisica);
  Bt_Socios->setVisible(!fisica && Chave(QStringLiteral("Cliente_panel_botoes")));
  Bt_SociosCons->setVisible(!fisica);
}

void TFrmCadCliente::Lkp_TipoYYChange() {
  LayoutPorTipo();
  // The masks belong to editing. While browsing, the documents are shown as stored, whatever their
  // form.
  if (!Editando()) return;
  // The edit not in use loses its mask because both are bound to CPF_CNPJ: the 11 places of the
  // CPF mask cannot hold a CNPJ of 14 digits, and the other way round an 11-digit CPF would look
  // incomplete.
  if (Lkp_Tipo->currentText() == kFisica) {
    Edit_CPF->setEditMask(kMascaraCPF);
    EDIT_CNPJ->setEditMask(QString());
  } else {
    EDIT_CNPJ->setEditMask(kMascaraCNPJ);
    Edit_CPF->setEditMask(QString());
  }
}

void TFrmCadCliente::RemoveMascaraDocumento() {
  Edit_CPF->setEditMask(QString());
  EDIT_CNPJ->setEditMask(QString());
}

// The result is not needed here: on a failure ValidaCpfCnpj has already shown the message and
// moved the focus. GravarClick repeats the check and does use the result.
void TFrmCadCliente::Edit_CPFExit() {
  if (Editando()) ValidaCpfCnpj();
}

void TFrmCadCliente::EDIT_CNPJExit() {
  if (Editando()) ValidaCpfCnpj();
}

// With the customers closed an empty state is passed, which lifts the filter.
void TFrmCadCliente::EDIT_UFExit() {
  RestringeMunicipios(Tb_Cliente.Active() ? Tb_Cliente.FieldByName(QStringLiteral("ESTADO")).AsString() : QString());
}

// The old filter is lifted first, so an empty state leaves the full list of cities. For SP the
// filter becomes SIGLA = 'SP', with the quoting left to QuotedFilterValue.
void TFrmCadCliente::RestringeMunicipios(const QString& Uf) {
  tb_Munic.SetFiltered(false);
  if (Uf.isEmpty()) return;
  tb_Munic.SetFilter(QStringLiteral("SIGLA = ") + plat::QuotedFilterValue(Uf));
  tb_Munic.SetFiltered(true);
}

// ---- The customer's lists ------------------------------------------------------------------------

template <class TDialogo>
void TFrmCadCliente::AbreSubCadastro(const char* Mensagem) {
  // The list rows belong to the customer, so its name has to be filled in before any can be
  // entered. The message comes from the caller because each list words it differently.
  if (Tb_Cliente.FieldByName(QStringLiteral("NOME")).AsString().isEmpty()) {
    plat::ShowInformation(QString::fromUtf8(Mensagem));
    return;
  }
  // The dialog may delete itself when it closes; the QPointer is then null, and the delete below
  // is not done a second time.
  QPointer<TDialogo> dialogo = new TDialogo;
  plat::ShowModal(dialogo);
  if (dialogo) delete dialogo.data();
  // If the dialog left the customer's row out of edit, it is put back: the list rows are still
  // only in the cache and wait for GravarClick.
  if (!EstaEditando(Tb_Cliente)) Tb_Cliente.Edit();
}

template <class TDialogo>
void TFrmCadCliente::ConsultaSubCadastro(bool MesmoSemClientes) {
  // The terms and the partners pass true and open even with no customer listed; the other lists
  // are then not opened.
  if (Tb_Cliente.IsEmpty() && !MesmoSemClientes) return;
  QPointer<TDialogo> dialogo = new TDialogo;
  // Has to be set before the dialog is shown, as ShowModal returns only after it has closed. The
  // customer's row is not put in edit here, unlike in AbreSubCadastro.
  dialogo->ModoConsulta();
  plat::ShowModal(dialogo);
  if (dialogo) delete dialogo.data();
}

void TFrmCadCliente::Bt_FoneClick() {
  AbreSubCadastro<TFrmInsereFone>("Digite o código do cliente antes de cadastrar o Fone!");
}
void TFrmCadCliente::Bt_PrazoClick() {
  // Skips the reread when the name is empty, since AbreSubCadastro will then show its message and
  // open nothing.
  if (!Tb_Cliente.FieldByName(QStringLiteral("NOME")).AsString().isEmpty()) {
    // Terms added in the meantime are offered.
    Tb_Prazo.Close();
    Tb_Prazo.Open();
  }
  AbreSubCadastro<TFrmInserePrazo>("Digite o Nome do cliente antes de cadastrar os Prazos!");
}
void TFrmCadCliente::Bt_EnvioClick() {
  AbreSubCadastro<TFrmInsereEndENVIO>("Digite o código do cliente antes de cadastrar o Endereço de Envio!");
}
void TFrmCadCliente::Bt_NotaFiscalClick() {
  AbreSubCadastro<TFrmInsereEndNF>("Digite o código do cliente antes de cadastrar o Endereço!");
}
void TFrmCadCliente::Bt_ReferenciaClick() {
  AbreSubCadastro<TFrmInsereReferencia>("Digite o código do cliente antes de cadastrar a Referência Comercial!");
}
void TFrmCadCliente::Bt_ReferenciaBancariaClick() {
  AbreSubCadastro<TFrmInsereReferenciaBancaria>("Digite o código do cliente antes de cadastrar a Referência Bancária!");
}
void TFrmCadCliente::Bt_SociosClick() {
  AbreSubCadastro<TFrmInsereSocio>("Digite o código do cliente antes de cadastrar o(s) Sócio(s)!");
}
void TFrmCadCliente::Bt_FoneConsClick() { ConsultaSubCadastro<TFrmInsereFone>(false); }
void TFrmCadCliente::Bt_PrazoConsClick() { ConsultaSubCadastro<TFrmInserePrazo>(true); }
void TFrmCadCliente::Bt_EndENVIOConsClick() { ConsultaSubCadastro<TFrmInsereEndENVIO>(false); }
void TFrmCadCliente::Bt_endNFConsClick() { ConsultaSubCadastro<TFrmInsereEndNF>(false); }
void TFrmCadCliente::Bt_ReferenciaConsClick() { ConsultaSubCadastro<TFrmInsereReferencia>(false); }
void TFrmCadCliente::Bt_ReferenciaBancariaConsClick() { ConsultaSubCadastro<TFrmInsereReferenciaBancaria>(false); }
void TFrmCadCliente::Bt_SociosConsClick() { ConsultaSubCadastro<TFrmInsereSocio>(true); }

// ---- Search ------------------------------------------------------------------------------------

void TFrmCadCliente::Edit_NOME_buscaKeyPress() {
  // Runs on Enter in the search box and from IdentificaPorDigital, which puts a code in the box
  // first. The data set is closed before its statement is replaced.
  const QString texto = Edit_NOME_busca->text();
  Tb_Cliente.Close();
  if (!texto.isEmpty()) {
    Tb_Cliente.SetCommandText(QStringLiteral(
        " SELECT * FROM CLIENTE WHERE ( NOME LIKE :PNOME OR APELIDO LIKE :PNOME OR CDCLIENTE = :PCODIGO ) ORDER BY NOME "));
    Tb_Cliente.ParamByName(QStringLiteral("PNOME")) = QStringLiteral("%") + texto + QStringLiteral("%");
    // Nine digits at most keep the number within an int: 999999999 fits, while ten digits might
    // not. Typing 57 finds customer 57 and also names containing 57; for SILVA the code sent is 0
    // and the text does the work.
    Tb_Cliente.ParamByName(QStringLiteral("PCODIGO")) = EhNumerico(texto) && texto.size() < 10 ? texto.toInt() : 0;
    Tb_Cliente.Open();
    return;
  }
  if (plat::AskYesNo(QStringLiteral("Deseja buscar todos os clientes?"), plat::DialogKind::Information)) {
    Tb_Cliente.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE ORDER BY NOME"));
    Tb_Cliente.Open();
    Edit_NOME_busca->setFocus();
  } else {
    // The statement and its parameters were not touched on this path, so declining brings back the
    // previous list.
    Tb_Cliente.Open();
  }
}

void TFrmCadCliente::GridTitleButtonClick(const QString& Campo) {
  if (Campo == QLatin1String("desconto")) return;  // the one column that is not searched
  QString base;
  BuscaNaGrade(Tb_Cliente, Campo, ColunaBuscaAtiva, base, base, pn_filtro, Grid);
}

void TFrmCadCliente::GridDblClick() {
  // The page is changed first, so that the controls are visible when the edit begins and focus is
  // given.
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  AlterarClick();
}

// ---- Add, alter, cancel ------------------------------------------------------------------------

void TFrmCadCliente::DesabilitaNavegacaoCliente() {
  // This list of seven buttons and the one in HabilitaNavegacaoCliente must stay the same; a
  // button missing from the second would remain disabled after the first edit.
  DesabilitaNavegacao();
  for (QWidget* b : {Bt_FoneCons, Bt_endNFCons, Bt_EndENVIOCons, Bt_ReferenciaCons, Bt_ReferenciaBancariaCons,
                     Bt_SociosCons, Bt_PrazoCons})
    b->setEnabled(false);
}

void TFrmCadCliente::HabilitaNavegacaoCliente() {
  HabilitaNavegacao();
  for (QWidget* b : {Bt_FoneCons, Bt_endNFCons, Bt_EndENVIOCons, Bt_ReferenciaCons, Bt_ReferenciaBancariaCons,
                     Bt_SociosCons, Bt_PrazoCons})
    b->setEnabled(true);
}

void TFrmCadCliente::IniciaInfoEquipamento() {
  // Expects the data set open on the current customer and without a row. The new row is left in
  // insert state and is posted by GravarClick. Its key is set here, since this set has no entry in
  // the constructor's table of generated keys.
  Tb_InfoEquipamento.Append();
  Tb_InfoEquipamento.FieldByName(QStringLiteral("CD_INFOEQUIPAMENTO")).SetAsInteger(Codigo("INCREMENTA_INFOEQUIPAMENTO"));
  Tb_InfoEquipamento.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(CodigoAtual());
}

void TFrmCadCliente::AdicionarClick() {
  IncluindoCliente = true;
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  // The code from INCREMENTA_CLIENTE, the row started (TFrmCadastroBase), the defaults.
  TFrmCadastroBase::AdicionarClick();
  // Read again so that defaults changed since the window was opened apply to this customer.
  Tb_Configuracao.Close();
  Tb_Configuracao.Open();
  auto cfg = [this](const char* c) { return Tb_Configuracao.FieldByName(QString::fromLatin1(c)).AsValue(); };
  // The return type is written out because a lambda would otherwise return a copy of the field,
  // and the assignments below would not reach the row.
  auto campo = [this](const char* c) -> plat::Field& { return Tb_Cliente.FieldByName(QString::fromLatin1(c)); };
  campo("VALORAFATURAR").SetAsDecimal(plat::Decimal(0));
  campo("VALORFATURADO").SetAsDecimal(plat::Decimal(0));
  campo("DESCONTOHBL").SetAsString(QStringLiteral("N"));
  campo("SITUACAO").SetAsString(QStringLiteral("ATIVO"));
  campo("PRAZOPGTO").SetValue(cfg("CLIENTEPRAZOPGTO"));
  campo("DIASPRAZOPAG").SetValue(cfg("CLIENTEDIASPRAZOPGTO"));
  campo("PRAZOPEDIDO").SetValue(cfg("CLIENTEPRAZOPEDIDO"));
  campo("LIMITECREDITO").SetValue(cfg("CLIENTELIMITECREDITO"));
  campo("DTCADASTRO").SetAsDate(QDate::currentDate());
  campo("DTULTIMOMOV").SetAsDate(QDate::currentDate());
  // The new customer's lists start empty.
  AbreDetalhes();
  // Has to follow AbreDetalhes, which closes the set and would drop the row started here.
  IniciaInfoEquipamento();
  Imprimir->setEnabled(false);
  DesabilitaNavegacaoCliente();
  if (isMdiChild()) Lkp_Tipo->setFocus();
}

void TFrmCadCliente::AlterarClick() {
  if (Tb_Cliente.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  // The base class puts the row in edit; the steps below add rows to the lists and depend on that
  // state, as a scroll could otherwise reopen the lists.
  TFrmCadastroBase::AlterarClick();
  // A customer stored without equipment information gets its row now, so that the check boxes of
  // that page have something to write to.
  if (Tb_InfoEquipamento.IsEmpty()) IniciaInfoEquipamento();
  // A customer without vehicles gets an empty line, dropped at the save while its MARCA is empty.
  if (Tb_Veiculo.IsEmpty()) Tb_Veiculo.Append();
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  Imprimir->setEnabled(false);
  DesabilitaNavegacaoCliente();
  // Called outright because entering an edit does not change the type combo, so no signal would
  // set the masks. It comes after the base call since the masks are set only while editing.
  Lkp_TipoYYChange();
}

// The shared end of a save and a cancel. The provisional keys start again from 1 because by then
// none is waiting: the save has replaced them and the cancel has dropped them.
void TFrmCadCliente::VoltaParaNavegacao() {
  IncluindoCliente = false;
  SequenciaDigital = 1;
  RemoveMascaraDocumento();
  EstadoNavegacao();
  HabilitaNavegacaoCliente();
  Imprimir->setEnabled(true);
}

void TFrmCadCliente::CancelarClick() {
  // Cancel gives up the row being typed; CancelUpdates also gives up changes already posted to the
  // cache but not yet stored. Both are needed to get back to the stored customer.
  Tb_Cliente.Cancel();
  Tb_Cliente.CancelUpdates();
  // The lists are read again: what was typed in them is dropped.
  AbreDetalhes();
  VoltaParaNavegacao();
  // The type may have returned to its stored value, so the person or company panel is chosen
  // again.
  LayoutPorTipo();
}

// Parents come before children, since a child row carries its parent's key: the customer before
// its lists, the dependants before their fingerprints. GravarClick uses the same list to post open
// rows and to save, so a new detail set has to be added here.
std::vector<plat::ClientDataSet*> TFrmCadCliente::DataSetsDaGravacao() {
  return {&Tb_Cliente, &TB_PrazoCli, &Tb_Endereco, &Tb_Fone, &Tb_Referencia, &Tb_ReferenciaBancaria,
          &Tb_Socio, &Tb_InfoEquipamento, &Tb_Veiculo, &Tb_Dependente, &Tb_Biometria};
}

// ---- Save --------------------------------------------------------------------------------------

bool TFrmCadCliente::vercamposvazios() {
  // Two independent checks, so one attempt may show two messages: first the payment contact, then
  // the required fields.
  bool ok = true;
  QWidget* foco = nullptr;
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  auto vazio = [this](const char* c) { return Tb_Cliente.FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty(); };
  // With the switch on, the name and the phone are both needed; one without the other is refused.
  if (Chave(QStringLiteral("Cliente_obriga_responsavel_pagamento")) && (vazio("RESPONSAVELPGTO") || vazio("FONERESPPGTO"))) {
    plat::ShowError(QStringLiteral("O nome e o fone do responsável pelo pagamento devem ser preenchidos."));
    foco = Edit_RespPgto, ok = false;
  }
  // The required fields left empty are named; the focus goes to the first of them.
  const QStringList faltam = obrigatorios_.missing();
  // Both checks must pass. If required fields are missing too, the focus moves from the payment
  // contact to the first of those.
  if (ok && faltam.isEmpty()) return true;
  if (!faltam.isEmpty()) foco = obrigatorios_.firstMissing();
  plat::FocusControl(foco);
  // With the name and the postal code empty the user reads "Preencha os campos com *! (Nome,
  // CEP)". The bare text is for the case where only the payment contact failed.
  plat::ShowError(faltam.isEmpty() ? QStringLiteral("Preencha os campos com *!")
                                   : QStringLiteral("Preencha os campos com *! (%1)").arg(faltam.join(QStringLiteral(", "))));
  return false;
}

bool TFrmCadCliente::ValidaCpfCnpj() {
  const QString documento = Tb_Cliente.FieldByName(QStringLiteral("CPF_CNPJ")).AsString();
  // The digits are used for the length and the zero test; the punctuated text is kept for the
  // duplicate search.
  const QString digitos = QString(documento).remove(QRegularExpression(QStringLiteral("[^0-9]")));
  // 000.000.000-00 gives eleven digits and eleven zeros, so it passes; an empty document gives
  // zero of each and passes by the first test. Such documents also skip the duplicate search, so
  // several customers may have them.
  if (Tb_Configuracao.FieldByName(QStringLiteral("PERMITECPFCNPJZERADO")).AsString() == QLatin1String("S") &&
      (digitos.isEmpty() || digitos.count(QLatin1Char('0')) == digitos.size()))
    return true;  // an empty or all-zero document is allowed; any other is still checked
  // Without a known type there is no rule to apply. At the save an empty type has already been
  // stopped by vercamposvazios.
  const QString tipo = Tb_Cliente.FieldByName(QStringLiteral("TIPO")).AsString();
  if (tipo != QLatin1String("F") && tipo != QLatin1String("J")) return true;
  const bool fisica = tipo == QLatin1String("F");
  QWidget* edit = fisica ? static_cast<QWidget*>(Edit_CPF) : EDIT_CNPJ;
  const QString nome = fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
  const int tamanho = fisica ? 11 : 14;
  // A gap in the mask leaves a blank or an underscore in the text, as in 123.456.78_-__; too few
  // digits catches the text that was typed without a mask.
  if (documento.contains(QLatin1Char(' ')) || documento.contains(QLatin1Char('_')) || digitos.size() < tamanho) {
    plat::ShowWarning(QStringLiteral("Digite o %1 completo").arg(nome));
    edit->setFocus();
    return false;
  }
  const bool valido = fisica ? ValidaCPF(TiraMascaraCPF(documento)) : ValidaCNPJ(TiraMascaraCNPJ(documento));
  if (!valido) {
    plat::ShowError(QStringLiteral("%1 INVÁLIDO").arg(nome));
    // The page is brought forward before the focus is set, because a control on a hidden page
    // cannot take it.
    PageControlCadastro->setActivePage(TabSheet_DadosGerais);
    edit->setFocus();
    return false;
  }
  Q_verCliEnteJaCadastrado.Close();
  Q_verCliEnteJaCadastrado.ParamByName(QStringLiteral("PCPF_CNPJ")) = documento;
  // A new customer already has its code from AdicionarClick, so this exclusion works for an insert
  // as well as for a change.
  Q_verCliEnteJaCadastrado.ParamByName(QStringLiteral("PCDCLIENTE")) = CodigoAtual();
  Q_verCliEnteJaCadastrado.Open();
  // One match is enough to refuse; the message names the first row found.
  if (!Q_verCliEnteJaCadastrado.IsEmpty()) {
    plat::ShowError(QStringLiteral("Este %1 já foi cadastrado para o cliente: ").arg(nome) +
                    Q_verCliEnteJaCadastrado.FieldByName(QStringLiteral("NOME")).AsString() +
                    QStringLiteral("  Codigo : ") +
                    Q_verCliEnteJaCadastrado.FieldByName(QStringLiteral("CDCLIENTE")).AsString());
    edit->setFocus();
    return false;
  }
  return true;
}

void TFrmCadCliente::GravarClick() {
  // Both checks come before anything is posted, so a refusal leaves the customer and its lists in
  // edit exactly as typed.
  if (!vercamposvazios()) return;
  if (!ValidaCpfCnpj()) return;
  // Applies to persons too, although their panel has no trade name field. A trade name already
  // filled in is kept.
  if (Tb_Cliente.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString().isEmpty())
    Tb_Cliente.FieldByName(QStringLiteral("NOMEFANTASIA")).SetAsString(Tb_Cliente.FieldByName(QStringLiteral("NOME")).AsString());
  // An empty combo leaves CIDADE as it was, which keeps the stored city of a customer that has no
  // municipality in the list.
  if (!Lkp_Cidade->currentText().isEmpty())
    Tb_Cliente.FieldByName(QStringLiteral("CIDADE")).SetAsString(Lkp_Cidade->currentText());
  // Has to be read before the post, which ends the insert state. The loyalty step at the end needs
  // to know whether this was a new customer.
  const bool incluindoCliente = Tb_Cliente.State() == plat::DataSetState::Insert;
  // After the post Editando() no longer protects the lists from being reopened by a scroll; this
  // flag does until the transaction is over. Without it the typed list rows could be lost before
  // they are written.
  gravando_ = true;
  Tb_Cliente.Post();
  // The lines still being typed are posted (a vehicle without MARCA, a line without its name, goes).
  for (plat::ClientDataSet* ds : DataSetsDaGravacao())
    if (EstaEditando(ds)) ds->Post();
  // The dependants enrolled in this edit and their fingerprints take their keys now, inside the
  // saving transaction.
  const bool gravado = GravaDataSetsEmUmaTransacao(*Conexao(), DataSetsDaGravacao(), [this](plat::Connection&) {
    for (Tb_Dependente.First(); !Tb_Dependente.Eof(); Tb_Dependente.Next()) {
      // Negative keys mark dependants added in this edit; stored ones have their real key and are
      // passed over.
      const int provisorio = Tb_Dependente.FieldByName(QStringLiteral("COD")).AsInteger();
      if (provisorio >= 0) continue;
      // Suppose the procedure gives 57 for the dependant that was -1: its COD becomes 57, and so
      // does the COD_DEP of each fingerprint that held -1, which keeps them linked.
      const int chave = Codigo("INCREMENTA_DEPENDENTE");
      Tb_Dependente.Edit();
      Tb_Dependente.FieldByName(QStringLiteral("COD")).SetAsInteger(chave);
      Tb_Dependente.Post();
      // Each pass replaces the value being searched for, so the loop ends once no fingerprint
      // carries the provisional key. A pass that left COD_DEP unchanged would find the same row
      // for ever.
      while (Tb_Biometria.Locate(QStringLiteral("COD_DEP"), provisorio)) {
        Tb_Biometria.Edit();
        Tb_Biometria.FieldByName(QStringLiteral("COD_DEP")).SetAsInteger(chave);
        // The fingerprint's own key is provisional as well and is drawn from a different
        // procedure; one that is already real stays.
        if (Tb_Biometria.FieldByName(QStringLiteral("COD")).AsInteger() < 0)
          Tb_Biometria.FieldByName(QStringLiteral("COD")).SetAsInteger(Codigo("INCREMENTA_BIOMETRIA"));
        Tb_Biometria.Post();
      }
    }
  });
  gravando_ = false;
  if (!gravado) {
    // Nothing was stored: the entries stay as typed, the customer back in edit.
    Tb_Cliente.Edit();
    return;
  }
  VoltaParaNavegacao();
  // The lists hold what was stored; the dependants and their fingerprints are read again.
  for (plat::ClientDataSet* ds : {&Tb_Dependente, &Tb_Biometria}) {
    // The code remembered by AbreDetalhes is used, since the lists belong to that customer
    // wherever the cursor stands now.
    ds->Close();
    ds->ParamByName(QStringLiteral("PCDCLIENTE")) = codigoDosDetalhes_;
    ds->Open();
  }
  // The loyalty programme's points for a referral or an updated record, after the commit.
  const int codigo = Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  // The chooser is passed as a function, so its window opens only if the loyalty routine asks for
  // a referrer. By now the save is complete, so closing that window without a choice takes nothing
  // back.
  PontuaGravacaoCliente(*Conexao(), codigo, incluindoCliente, [this] { return EscolheIndicador(); });
  // A referrer chosen was stored on the row: the list shows it.
  if (incluindoCliente && UsaRelacionamentoCliente && !Tb_Cliente.UpdatesPending()) Tb_Cliente.Refresh();
}

int TFrmCadCliente::EscolheIndicador() {
  // Returns the chosen customer's code, or 0 for a cancel or an empty list. The window is a local
  // object, so the controls parented to it go when the method returns.
  AbreClientesIndicacao(Tb_LkpClienteIndicacao);
  plat::Form lista(this);
  lista.setObjectName(QStringLiteral("lkp_indicacao"));
  lista.setCaption(QStringLiteral("Indicado por"));
  lista.setWindowFlag(Qt::Dialog);
  lista.resize(560, 320);
  auto* raiz = new QVBoxLayout(&lista);
  auto* grade = new plat::DBGrid(&lista);
  grade->setObjectName(QStringLiteral("Grid_Indicacao"));
  // Declared after the window, so it is destroyed before the window and its grid; that is why the
  // grid is detached from it at the end.
  plat::DataSource fonte(&Tb_LkpClienteIndicacao);
  grade->setDataSource(&fonte);
  grade->setColumns({{QStringLiteral("NOME"), 30, QStringLiteral("NOME")},
                     {QStringLiteral("CDCLIENTE"), 6, QStringLiteral("CÓDIGO")},
                     {QStringLiteral("APELIDO"), 15, QStringLiteral("APELIDO")},
                     {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ")}});
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(grade);
  // Double click and Enter share this answer. Nothing is passed along: the choice is the row on
  // which the data set stands when the window closes.
  auto escolhe = [&lista] { lista.setModalResult(plat::mrOk); };
  QObject::connect(grade, &plat::DataGrid::rowDoubleClicked, &lista, escolhe);
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), &lista);
  QObject::connect(enter, &QShortcut::activated, &lista, escolhe);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &lista);
  QObject::connect(esc, &QShortcut::activated, &lista, [&lista] { lista.setModalResult(plat::mrCancel); });
  // Enter on an empty list also answers OK, so the list itself is tested before a row is read.
  const bool escolhido = plat::ShowModal(&lista) == plat::mrOk && !Tb_LkpClienteIndicacao.IsEmpty();
  const int codigo = escolhido ? Tb_LkpClienteIndicacao.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger() : 0;
  // The code has been read by now, so the grid can let go of the source and the set can be closed.
  grade->setDataSource(nullptr);
  Tb_LkpClienteIndicacao.Close();
  return codigo;
}

// ---- Delete ------------------------------------------------------------------------------------

void TFrmCadCliente::DeletarClick() {
  if (Tb_Cliente.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  // Kept before the delete, after which the cursor stands on another customer and CodigoAtual()
  // would give that one's code.
  const int codigo = CodigoAtual();
  Tb_Cliente.Delete();
  // The customer, its dependants and their fingerprints go together, or none of them.
  const bool ok = GravaDataSetsEmUmaTransacao(*Conexao(), {&Tb_Cliente}, [codigo](plat::Connection& c) {
    // The fingerprints go first: they are found through DEPENDENTE, and with the dependants
    // already gone the subselect would return nothing.
    c.execute("DELETE FROM BIOMETRIA WHERE COD_DEP IN (SELECT COD FROM DEPENDENTE WHERE COD_CLIENTE = :PCDCLIENTE)",
              {{"PCDCLIENTE", codigo}});
    c.execute("DELETE FROM DEPENDENTE WHERE COD_CLIENTE = :PCDCLIENTE", {{"PCDCLIENTE", codigo}});
  });
  // The row was removed from the cached list only, so undoing the pending change brings the
  // customer back into view when the database refused.
  if (!ok) Tb_Cliente.CancelUpdates();
  AbreDetalhes();
}

// ---- Fingerprints of the dependants --------------------------------------------------------------

void TFrmCadCliente::Bt_CadDigitalClick() {
  QPointer<TFrmCadDigital> dialogo = new TFrmCadDigital;
  plat::ShowModal(dialogo);
  if (dialogo) delete dialogo.data();
  // The next enrolment gets a new key: -1 for the first, -2 for the second. The counter moves even
  // if the dialog was cancelled, which just skips a number. It moves once per opening, so two
  // dependants added in the same one would share a key.
  ++SequenciaDigital;
}

void TFrmCadCliente::BT_ExcDigitalClick() {
  if (Tb_Dependente.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente excluir o registro de Impressão Digital???"))) {
    plat::ShowInformation(QStringLiteral("Impressão Digital não excluida."));
    return;
  }
  // The dependant goes at the customer's save and the database removes its stored fingerprints
  // with it; fingerprints enrolled in this edit are dropped from the cache. A cancel brings both
  // back.
  const int dependente = Tb_Dependente.FieldByName(QStringLiteral("COD")).AsInteger();
  // Deleting brings the following row into the current place, so Next is called only when nothing
  // was deleted; otherwise a row would be skipped.
  for (Tb_Biometria.First(); !Tb_Biometria.Eof();) {
    if (Tb_Biometria.FieldByName(QStringLiteral("COD_DEP")).AsInteger() == dependente &&
        Tb_Biometria.RecordUpdateStatus() == plat::UpdateStatus::Inserted)
      Tb_Biometria.Delete();
    else
      Tb_Biometria.Next();
  }
  Tb_Dependente.Delete();
  plat::ShowInformation(QStringLiteral("Impressão Digital Excluida com sucesso."));
}

void TFrmCadCliente::AdicionaDependente(const QString& Nome, const QString& Tipo, const QString& Obs,
                                        const QByteArray& Digital) {
  // The negative number cannot be mistaken for a stored key, and it lets the two rows refer to
  // each other before the database has given real ones. GravarClick looks for exactly this sign.
  const int provisorio = -SequenciaDigital;
  Tb_Dependente.Append();
  Tb_Dependente.FieldByName(QStringLiteral("COD")).SetAsInteger(provisorio);
  Tb_Dependente.FieldByName(QStringLiteral("NOME")).SetAsString(Nome);
  Tb_Dependente.FieldByName(QStringLiteral("TIPO")).SetAsString(Tipo);
  Tb_Dependente.FieldByName(QStringLiteral("COD_CLIENTE")).SetAsInteger(CodigoAtual());
  Tb_Dependente.FieldByName(QStringLiteral("OBS")).SetAsString(Obs);
  Tb_Dependente.Post();
  // Both keys of the fingerprint take the same provisional number. COD_DEP is the link that
  // GravarClick follows; COD is later replaced separately.
  Tb_Biometria.Append();
  Tb_Biometria.FieldByName(QStringLiteral("COD")).SetAsInteger(provisorio);
  Tb_Biometria.FieldByName(QStringLiteral("COD_DEP")).SetAsInteger(provisorio);
  Tb_Biometria.FieldByName(QStringLiteral("DEDO")).SetValue(plat::Value(Digital));
  Tb_Biometria.Post();
}

// The address table is joined from the left, so a customer without a delivery address is still
// found. False means that no such customer exists, and nothing has been written to the document.
bool MontaEnvelope(plat::Connection& Conexao, int CdCliente, plat::TextDocument& Documento) {
  const std::optional<plat::Record> c = Conexao.queryOne(
      "SELECT C.NOME, C.ENDERECO, C.ENDER_NUMERO, C.BAIRRO, C.CEP, C.CIDADE, C.ESTADO, C.TEMENDENVIO, "
      "E.ENDERECOENV, E.ENDER_NUMEROENV, E.BAIRROENV, E.CEPENV, E.CIDADEENV, E.ESTADOENV "
      "FROM CLIENTE C LEFT JOIN ENDERECO E ON E.CDCLIENTE = C.CDCLIENTE WHERE C.CDCLIENTE = :PCDCLIENTE",
      {{"PCDCLIENTE", CdCliente}});
  if (!c) return false;
  // One flag chooses the whole address: with S, v("CEP") reads CEPENV and v("BAIRRO") reads
  // BAIRROENV; otherwise the plain columns are read. The two sets are not mixed, even where a
  // delivery column is empty.
  const bool envio = (*c)["TEMENDENVIO"].asString() == "S";
  auto v = [&](const char* coluna) {
    return (*c)[envio ? std::string(coluna) + "ENV" : std::string(coluna)].asString().trimmed();
  };
  // The keys are matched against DESCRICAO in the layout table, so they have to keep this exact
  // spelling. Street RUA A and number 10 give "RUA A,  10".
  const QMap<QString, QString> itens = {
      {QStringLiteral("NOME"), (*c)["NOME"].asString().trimmed()},
      {QStringLiteral("ENDERECO"), v("ENDERECO") + QStringLiteral(",  ") + v("ENDER_NUMERO")},
      {QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO:  ") + v("BAIRRO")},
      {QStringLiteral("MUNICIPIO UF"), v("CIDADE") + QStringLiteral(" - ") + v("ESTADO")},
      {QStringLiteral("CEP"), QStringLiteral("CEP: ") + v("CEP")}};
  // The layout is data: CONFIGNOTAFISCAL gives the line and column of each item, and an item
  // without a printable row is left off the envelope.
  for (const plat::Record& r : Conexao.query(
           "SELECT DESCRICAO, LINHA, COLUNA FROM CONFIGNOTAFISCAL WHERE TIPO = 'EP' AND IMPRIME = 'S' ORDER BY LINHA")) {
    const QString chave = r["DESCRICAO"].asString().trimmed();
    // A layout row with a description unknown to the map is passed over, so it does not stop the
    // other lines.
    if (!itens.contains(chave)) continue;
    // The addressee stands out in bold; the address lines go in the normal print.
    const plat::TextStyle estilo = chave == QLatin1String("NOME") ? plat::TextStyle::boldText() : plat::TextStyle::normal();
    Documento.write(int(r["LINHA"].asInt()), int(r["COLUNA"].asInt()), itens.value(chave), estilo);
  }
  return true;
}

void TFrmCadCliente::ImprimirClick() {
  if (Tb_Cliente.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Há Cliente para Impressão Por Favor Escolha Um!"));
    return;
  }
  // Takes the phone on which the list stands, as stored digits without the mask, or an empty text
  // when the customer has none.
  const QString fone = Tb_Fone.Active() && !Tb_Fone.IsEmpty() ? Tb_Fone.FieldByName(QStringLiteral("FONE")).AsString() : QString();
  TFrmImpFichaCadCliente::Visualiza(*Conexao(), CodigoAtual(), fone, this);
}

void TFrmCadCliente::ImprimirEnvelope1Click() {
  if (!Tb_Cliente.IsEmpty()) ImprimeEnvelope(CodigoAtual());
}

void TFrmCadCliente::ImprimeEnvelope(int CdCliente) {
  // The printer and the copies first; a cancel prints nothing.
  plat::TextPageSettings pagina;
  pagina.title = QStringLiteral("Envelope");
  plat::TextPrintJob job(pagina);
  auto* configuracao = new plat::PrinterSetupDialog(QString(), this, pagina.title);
  configuracao->setObjectName(QStringLiteral("ConfiguracaoEnvelope"));
  const int resposta = plat::ShowModal(configuracao);
  // The choices are copied to the job before the dialog is deleted. The delete comes ahead of the
  // test so that a cancel frees the dialog too.
  if (resposta == QDialog::Accepted) configuracao->applyTo(job);
  delete configuracao;
  if (resposta != QDialog::Accepted) return;
  // When the customer no longer exists the job is left unclosed and the method ends.
  if (!MontaEnvelope(*Conexao(), CdCliente, job.document())) return;
  // A printing failure surfaces when the job is closed; it is shown here and does not escape into
  // the menu's signal handler.
  try {
    job.close(this);
  } catch (const plat::PrintError& e) {
    plat::ShowError(e.message());
  }
}

void TFrmCadCliente::HistoricoClick() {
  if (Tb_Cliente.IsEmpty()) return;
  AbreHistoricoCliente(CodigoAtual(), Tb_Cliente.FieldByName(QStringLiteral("NOME")).AsString());
}

void TFrmCadCliente::CadastraPeloPopup(const QString& Classe, plat::ClientDataSet& Lista) {
  // The form is named by its class, so this file needs no header for it. If no row was added, the
  // lookup keeps its rows and is not read again.
  if (!InsereRegistroPorDialogo(Classe)) return;
  // The row just added is offered by the lookup.
  Lista.Close();
  Lista.Open();
}

void TFrmCadCliente::MenuItem2Click() { CadastraPeloPopup(QStringLiteral("TFrmCadTipoCliente"), Tb_TipoCli); }
void TFrmCadCliente::MenuItem4Click() { CadastraPeloPopup(QStringLiteral("TFrmCadDesconto"), Tb_Desconto); }
void TFrmCadCliente::MenuItem1Click() { CadastraPeloPopup(QStringLiteral("TFrmCadLocalCobranca"), Tb_LocalCobrac); }
void TFrmCadCliente::CadAtivComercialClick() {
  CadastraPeloPopup(QStringLiteral("TFrmCadAtivComercial"), Tb_AtividadeComercial);
}
// The terms: the list of terms offered is read again; the customer's own terms (TB_PrazoCli) keep
// what was typed in this edit.
void TFrmCadCliente::MenuItem3Click() { CadastraPeloPopup(QStringLiteral("TFrmCadPrazo"), Tb_Prazo); }

void TFrmCadCliente::IdentificaPorDigital() {
  // The reader reports through shared variables: CdDependenteIdentificado says whether someone was
  // recognised, CdClienteEscolhido whose customer it is. They are read after the window has
  // closed; zero or less ends the method without touching the list.
  QPointer<TFrmBiometriaStatus> leitura = new TFrmBiometriaStatus(Conexao());
  leitura->ModoBiometria = 2;
  plat::ShowModal(leitura);
  if (leitura) delete leitura.data();
  if (CdDependenteIdentificado <= 0) return;
  // Uses the ordinary search with the code as its text. setText does not trigger the capitals
  // handler, so the search is started by hand.
  Edit_NOME_busca->setText(QString::number(CdClienteEscolhido));
  Edit_NOME_buscaKeyPress();
  // The search for 57 may also list customers with 57 in their name, so the exact one is located
  // before it is opened for editing.
  if (!Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), CdClienteEscolhido)) return;
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  AlterarClick();
}

// ---- Keys and closing --------------------------------------------------------------------------

void TFrmCadCliente::formKeyDown(plat::FormKey& Key) {
  // Left out during an edit, because identifying someone replaces the list and moves to another
  // customer.
  if (!Editando() && Key.ctrl() && Key.key == Qt::Key_F10) {
    Key.handled = true;
    IdentificaPorDigital();
    return;
  }
  // Enter depends on where the focus is. A branch that acts marks the key as handled and returns,
  // so the base class does not act on it again.
  if (Key.isEnter()) {
    QWidget* foco = QApplication::focusWidget();
    if (foco == Edit_NOME_busca) {
      Key.handled = true;
      Edit_NOME_buscaKeyPress();
      return;
    }
    // During an edit Enter on this grid is left to the base class; opening the row again would
    // make no sense.
    if (foco == Grid && !Editando()) {
      Key.handled = true;
      GridDblClick();
      return;
    }
    if (Grid_Veiculo->hasFocusInGrid()) {
      Key.handled = true;
      AvancaNaGradeCliente(Grid_Veiculo, Tb_Veiculo);
      return;
    }
    // From the postal code to the e-mail, from the salesman to the customer type, when the
    // page is shown.
    const struct {
      QWidget* de;
      QWidget* pagina;
      QWidget* para;
    } saltos[] = {{Edit_CEP, TabSheet_DadosAdicionais, Edit_Email}, {Lkp_Vendedor, TabSheet_Controle, Lkp_TipoCliente}};
    for (const auto& s : saltos) {
      // With the target page hidden the jump is skipped and Enter falls through to the base class.
      if (foco != s.de || !PageControlCadastro->isTabVisible(PageControlCadastro->indexOf(s.pagina))) continue;
      Key.handled = true;
      PageControlCadastro->setActivePage(s.pagina);
      s.para->setFocus();
      return;
    }
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadCliente::formActivate() {
  TFrmCadastroBase::formActivate();
  // The base class runs first, so that this focus is the one that stays. On another page the
  // search box is not visible and the focus is left alone.
  if (Painel_Busca->isVisible()) Edit_NOME_busca->setFocus();
}

void TFrmCadCliente::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  // A second Escape that arrives while the window is already closing is swallowed, so the closing
  // and its question are not started twice.
  if (FechandoCadastroCliente) return;
  FechandoCadastroCliente = true;
  SairClick();
}

void TFrmCadCliente::SairClick() { close(); }

void TFrmCadCliente::formClose(plat::CloseAction& Action) {
  if (Editando()) {
    // Declining keeps the window open with the edit untouched, and the base class is not told of a
    // closing. Accepting cancels the edit first, so the base class finds the form already back in
    // navigation.
    if (!ConfirmaCancelamento()) {
      Action = plat::CloseAction::None;
      return;
    }
    CancelarClick();
  }
  TFrmCadastroBase::formClose(Action);
}
