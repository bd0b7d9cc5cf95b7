#pragma once
// What the three commission entry windows (services, sales, amounts received) share: the register
// form over SERVICOSEFETUADOS with a title panel, the period and the totals of the "Consulta " tab,
// the shares of the current base row (COMISSAOSERVICOEFETUADO) under the row's fields on the
// "Cadastro " tab with their pop-up menu, and the life of a row: Inserir, Alterar and Deletar
// refused while a share of the row is paid, Gravar storing the row and its shares in one unit
// (GravaServicoComPartes), Cancelar throwing every unsaved change away. Nothing is stored before
// Gravar: a new row and its shares live in the window's cache until then.
#include <QString>
#include <vector>

#include "norvane/core/UCadastroBase.h"
#include "norvane/staff/URegrasComissao.h"
#include "platform/data/Decimal.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;

namespace plat {
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DataGrid;
class DBLookupCombo;
class LayoutDocument;
}  // namespace plat

// The texts that differ between the entry windows.
struct TTextosEntradaComissao {
  QString Titulo;             // "ENTRADA DE COMISSÃO DE SERVIÇOS"
  QString Caption;            // "Entrada de Comissão de Serviços"
  QString RotuloTotalServico; // "TOTAL SERVIÇOS: R$ "
  QString ComissaoPagaAlterar = QStringLiteral("Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!");
  QString ComissaoPagaApagar = QStringLiteral("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!");
  QString EscolhaDatas = QStringLiteral("Escolha a Data Inicial e Data Final");
};

class TFrmEntradaComissao : public TFrmCadastroBase {
  Q_OBJECT
 public:
  ~TFrmEntradaComissao() override;

  plat::ClientDataSet& Tb_servicosEfetuados;
  plat::ClientDataSet& Tb_ComissaoServico;
  plat::ClientDataSet& Tb_Funcionario;  // the employees the window gives shares to
  plat::DataSource* Dts_ComissaoServico;
  plat::DataSource* Dts_Funcionario;

  plat::Panel* Painel_Titulo;
  QLabel* lb_tit;
  QHBoxLayout* Linha_Busca;  // the search inputs of the "Consulta " tab
  plat::DBDateEdit* Edit_DataInicial;
  plat::DBDateEdit* Edit_DataFinal;
  QPushButton* Localizar;
  QPushButton* Imprimir;
  QLabel* lb_TotalServico;
  QLabel* lb_TotalComissao;
  plat::DataGrid* Grid_Comissao;
  QMenu* PMenu_Comissao;
  QAction* RemoverFunc;

  // Set by Alterar, cleared by Gravar and Cancelar.
  bool Alterando() const { return alterando_; }
  bool Editando() const override { return editando_; }
  // The two totals of the selection as shown (the printouts take them from here).
  const TTotaisComissao& Totais() const { return totais_; }
  const TTextosEntradaComissao& Textos() const { return textos_; }

 public slots:
  virtual void LocalizarClick() = 0;
  virtual void ImprimirClick() = 0;
  void AlterarClick() override;
  void DeletarClick() override;
  void CancelarClick() override;
  void wwDBGrid1DblClick() { GridDblClick(); }
  void Tb_servicosEfetuadosAfterScroll();
  void PMenu_ComissaoPopup();

  // The two totals of the current selection.
  void AtualizaTotais();
  // (Re)loads the stored shares of the current base row.
  void CarregaComissoes();
  // Appends one pending share: its key from INCREMENTA_CD_COMSERVEFETUADO, PAGO 'N'.
  void IncluiComissaoFuncionario(int CdServicoEfetuado, int CdFunc, const plat::Decimal& Valor);
  // Every listed share's VALOR set to the value.
  void RedistribuiComissao(const plat::Decimal& Valor);
  // The listed shares' VALOR set in list order from the values (the split of DivideComissao, whose
  // last value takes the remainder); a share beyond the values keeps its own.
  void RedistribuiComissao(const std::vector<plat::Decimal>& Valores);
  // True when the listed shares add up exactly to VALCOMISSAO.
  bool ConfereTotalComissao();
  plat::Decimal SomaComissoes();

 protected:
  TFrmEntradaComissao(plat::Connection* Conexao, QWidget* parent, TTipoServicoEfetuado Tipo,
                      const TTextosEntradaComissao& Textos);

  // Builds the common parts; the window's constructor adds its fields and then calls FormCreate.
  void AbreTabelasAuxiliares() override;
  // The register's FormCreate, then the tab captions in bold white over the skin (PageControlDrawTab).
  void FormCreate();
  void TbCadastroAfterScroll() override;
  void formClose(plat::CloseAction& Action) override;

  // Runs a search: the rows, the totals, the search kind kept for the printout.
  void ExecutaBusca(TModoBuscaComissao Modo, const TParametrosBusca& Parametros, const QString& Ordem = {});
  TModoBuscaComissao ModoBusca() const { return modo_; }
  const TParametrosBusca& ParametrosBusca() const { return parametros_; }
  // "DATA INICIAL" and "DATA FINAL" at the end of the search line.
  void AdicionaPeriodoNaBusca();
  // Both dates given; otherwise the information box and false.
  bool PeriodoInformado();
  TParametrosBusca ParametrosDoPeriodo() const;

  // An amount of the row on the "Cadastro" tab; ComPrefixo shows it "R$ ..." outside the focus.
  plat::DBCurrencyEdit* AdicionaValor(const QString& Nome, const QString& Rotulo, const QString& Campo,
                                      bool SoLeitura, bool ComPrefixo = true);

  // Editing states of the row.
  void EntraEdicao();
  void SaiDaEdicao();
  // The row (new or stored) into edit, started with its defaults (Inserir).
  void IniciaLinhaNova();
  // The save of the row and its shares, with what follows its outcome. True when stored.
  bool GravaLinha();
  // The base row in edit (a value changed by the window).
  plat::Field& CampoDaLinha(const QString& Campo);
  // Removes the current share (pending).
  void RemoveParteAtual();
  // The employees that already hold a share are not offered (hook of the chooser).
  virtual void FiltraEscolha() {}
  // Where the cursor was: after a fresh read the list stands on it again.
  void RelerLista();
  // The company name of the printouts.
  QString NomeEmpresa();
  void MostraImpressao(const QString& Relatorio, const plat::LayoutDocument& Documento);

  TTipoServicoEfetuado tipo_;
  TTextosEntradaComissao textos_;

 private:
  TModoBuscaComissao modo_ = TModoBuscaComissao::Data;
  TParametrosBusca parametros_;
  TTotaisComissao totais_;
  bool editando_ = false;
  bool alterando_ = false;
};

// The title panel of the commission windows (the title in bold, centred) and its colours from the
// theme: the panel ESCURO, the title TITULOGRID.
plat::Panel* PainelTituloComissao(QWidget* Pai, const QString& Titulo, QLabel*& Rotulo);
void PintaPainelTituloComissao(plat::Panel* Painel, QLabel* Rotulo);

// The totals as the windows show them ("#,##0.00").
QString FormataTotal(const plat::Decimal& Valor);
