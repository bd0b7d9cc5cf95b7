#pragma once
// "Duplicatas / Boletos Bancários": the duplicates of bills through bank registration. The to-print
// tab prints marked duplicates as boletos of the chosen assignor account and wallet (each gets the
// wallet's next nosso número), prints one without registration or marks them sent; the printed
// tab writes the remittance file, reprints or returns them to print; the sent tab (by due date)
// writes the remittance again, reprints or returns them. The billing rules live in
// U_CobrancaBancaria.
#include <QString>
#include <optional>

#include "norvane/receivables/U_CobrancaBancaria.h"
#include "platform/boleto/gbCobranca.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TFrmGeraArqRemessa;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class PageControl;
class Record;
}  // namespace plat

class TFrmRelDuplicatasAEnviar : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelDuplicatasAEnviar(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelDuplicatasAEnviar() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Tb_AImprimir, Tb_Impressos, Tb_Enviados, Tb_Cedente, Tb_Carteira;
  plat::DataSource *Dts_AImprimir, *Dts_Impressos, *Dts_Enviados;
  plat::PageControl* PageControl1;
  QWidget *Aba_AImprimir, *Aba_Impressos, *Aba_Enviados;
  plat::DBGrid *Grid_AImprimir, *Grid_Impressos, *Grid_Enviados;
  QCheckBox *CB_TodosAImprimir, *CB_TodosImpressos, *CB_TodosEnviados;
  QComboBox* Lkp_Cedente;   // "Escolha o Banco"
  QComboBox* Lkp_Carteira;  // "Escolha a Carteira de Cobrança"
  QLineEdit* Edit_Instrucoes;
  QLineEdit* Edit_TaxaJuros;
  QLineEdit* Edit_NossoNumero;
  plat::DBDateEdit *DT_VencInicial, *DT_VencFinal;
  QPushButton *Bt_Localizar, *Bt_Imprimir, *Bt_Exportar, *Bt_Sair;
  QLabel *Lb_FiltroAImprimir, *Lb_FiltroImpressos, *Lb_FiltroEnviados;
  QMenu *Popup_AImprimir, *Popup_Impressos, *Popup_Enviados;
  QAction *ImprimirDuplicatasBanco, *ImprimirDuplicatasCarteira, *MarcarcomoEnviada;
  QAction *GERARREMESA1, *Reimprimir1, *EstornarparaaimprimirAba2;
  QAction *GeraRemessaAba3, *EstornarParaImprimirAba3, *ReimprimirDuplicataAba3;

  // The window's collection: the remittance's file number, layout and titles.
  gb::TgbCobranca Cobranca;
  // The remittance folder ([BOLETO] ENDERECO of NORVANE.INI), read when the window is created.
  QString PastaRemessa;
  // The open remittance dialog, while one is.
  TFrmGeraArqRemessa* DialogoRemessa = nullptr;

  // Chooses the assignor account / wallet by key (as the lookups do); false when there is none.
  bool EscolheCedente(int CdCedente);
  bool EscolheCarteira(int CdCarteira);

  void AbreAImprimir();
  void AbreImpressos();
  void LocalizarEnviadosClick();  // "&Localizar" of the sent tab
  // Ticks or unticks the current row / every row of a list (the marks stay in the window).
  void MarcaAtual(plat::ClientDataSet& Lista, bool Marcar);
  void MarcarTodos(plat::ClientDataSet& Lista, bool Marcar);

  void ImprimirDuplicatasBancoClick();
  void ImprimirDuplicatasCarteiraClick();
  void MarcarcomoEnviadaClick();
  void GERARREMESA1Click();
  void Reimprimir1Click();
  void EstornarparaaimprimirAba2Click();
  void GeraRemessaAba3Click();
  void EstornarParaImprimirAba3Click();
  void ReimprimirDuplicataAba3Click();
  void ImprimirClick();  // "Im&primir": the list of the to-print tab
  void ExportarClick();  // "&Exportar"

  // The remittance of the marked rows of a list, written with the dialog's name and layout; the
  // number of titles written (0 when nothing was written).
  int GeraArquivoRemessa(plat::ClientDataSet& Lista, TFrmGeraArqRemessa& Dialogo);

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::DBGrid* CriaAba(QWidget*& Aba, const QString& Titulo, plat::ClientDataSet& Lista, plat::DataSource*& Fonte,
                        QCheckBox*& Todos, QLabel*& Filtro, bool ComCarteira, const QString& Marca);
  void AbreLista(plat::ClientDataSet& Lista, const QString& Onde);
  void MostraCarteira();
  void AtualizaMenus();
  bool ConfereSelecao() const;
  // The rows of a list whose mark is 'S' as the list shows them (key, number, nosso número), in
  // list order.
  std::vector<TDuplicataRemessa> ComoListadas(plat::ClientDataSet& Lista, const QString& Marca);
  // The rows of a list whose mark is 'S', read again from the database, in list order.
  std::vector<plat::Record> Marcadas(plat::ClientDataSet& Lista, const QString& Marca);
  std::optional<plat::Record> RegistroCedente(const plat::Value& Cd) const;
  std::optional<plat::Record> RegistroCarteira(const plat::Value& Cd) const;
  void Reimprime(plat::ClientDataSet& Lista);
  void Estorna(plat::ClientDataSet& Lista);
  void AbreDialogoRemessa(int Tag);
  plat::Connection* conexao_;
  QString colunaBusca_;
  QString filtroBase_, textoBase_;
};
