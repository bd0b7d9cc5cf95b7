#pragma once
// The printers of this workstation per kind of document, kept in IMPRESSORA.INI in the program
// folder, and the printer settings form "Configurações de Impressoras".
//
// IMPRESSORA.INI: sections PEDIDO/OS, NFSAIDA, RELATORIO, BOLETO and VENDARAPIDA, each with the key
// IMPRESSORA (the printer of that kind), and [MINI_IMP] MODO_OPERACAO, the model of the small
// receipt printer (written by hand or by the installation, only read here). A missing or
// unreadable file, section or key reads as empty.
//
// A printout prints on the printer of its kind without moving the desktop user's default printer:
// DefineImpressoraPadrao changes the program's own choice only (what ImpressoraPadrao answers and
// what the printouts hand to the printing layer), so other programs keep printing where they did.
#include <QString>
#include <QStringList>
#include <array>

#include "platform/ui/Form.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace plat {
class ClientDataSet;
class DataSource;
class DBCheckBox;
class FieldDataLink;
class PageControl;
}  // namespace plat

// The five document kinds that have a section, in the order of LeImpressoras.
inline const QStringList TiposDeDocumento = {QStringLiteral("PEDIDO/OS"), QStringLiteral("NFSAIDA"),
                                              QStringLiteral("RELATORIO"), QStringLiteral("BOLETO"),
                                              QStringLiteral("VENDARAPIDA")};

// The full path of IMPRESSORA.INI (in the program folder).
QString ArquivoImpressoras();

// Writes the printer of a kind; a kind that is not one of the five writes nothing. Throws
// plat::SysError when the file cannot be written.
void GravaImpressora(const QString& Impressora, const QString& Tipo);
// The printers of PEDIDO/OS, NFSAIDA, RELATORIO, BOLETO and VENDARAPIDA, in this order.
std::array<QString, 5> LeImpressoras();
// The printer of a kind; empty when none is stored and for any other kind (such as "RECIBO", which
// then prints on the default printer), even when the file has a section of that name.
QString ImpressoraDoDocumento(const QString& Tipo);
// The model code of the small receipt printer: "Epson" 0, "Rima" 1, "HP" 2, "Grafico" 3,
// "Personalizado" 4, compared exactly (letters case included); anything else, or nothing, 0.
int ModoMiniImpressora();

// The printer the program prints on now: the one chosen by DefineImpressoraPadrao, else the
// desktop's default printer (empty when the workstation has none).
QString ImpressoraPadrao();
// Makes the printer of exactly that name the program's printer; a name the printing system does not
// list (an empty one included) puts the program back on the desktop's default printer. The desktop
// user's default printer is never changed.
void DefineImpressoraPadrao(const QString& Nome);

// The entries offered in every printer list of the settings form, from the printing system's
// printers in their order: "LPT1" for each printer whose name contains "LPT"; for a name holding
// two backslashes, the name from them to its end (the network name of a shared printer); any other
// printer by its own name (the queues of the printing system here have no port in their names).
QStringList ImpressorasOferecidas(const QStringList& Impressoras);

// A radio group bound to a one-letter column of a dataset: the button whose letter the field holds
// is checked; a click writes its letter.
class TDBRadioGroup : public QWidget {
  Q_OBJECT
 public:
  TDBRadioGroup(const QString& Titulo, const QStringList& Valores, const QStringList& Legendas, int Colunas,
                QWidget* parent = nullptr);

  void setDataSource(plat::DataSource* Fonte);
  void setDataField(const QString& Campo);
  // The letter of the button checked; empty when none.
  QString valor() const;
  QRadioButton* botao(int Indice) const;
  int quantidade() const { return int(valores_.size()); }

 private:
  void mostraCampo();
  void escolhido(int Indice);
  QGroupBox* grupo_;
  QButtonGroup* botoes_;
  plat::FieldDataLink* link_;
  QStringList valores_;
  bool carregando_ = false;
};

// The printer settings form. It edits IMPRESSORA.INI and, on the main window's open settings row
// CONFIGURACAO (given at creation, may be null: the shared settings are then not shown), the
// printer types IMPRESSORA_PEDIDO and IMPRESSORA_VENDARAPIDA and the quote switch
// IMP_ORCAMENTO_JATOTINTA. It frees itself on close.
class TFrmConfImpressora : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfImpressora(plat::ClientDataSet* Configuracao, QWidget* parent = nullptr);
  ~TFrmConfImpressora() override;

  // The five printer lists, in the order of TiposDeDocumento.
  QComboBox* CMB_PEDIDO;
  QComboBox* CMB_NF;
  QComboBox* CMB_RELATORIO;
  QComboBox* CMB_BOLETO;
  QComboBox* CMB_VENDARAPIDA;
  TDBRadioGroup* RG_IMPRESSORA_PEDIDO;
  TDBRadioGroup* RG_IMPRESSORA_VENDARAPIDA;
  plat::DBCheckBox* CK_IMP_ORCAMENTO_JATOTINTA;
  QPushButton* BT_SALVAR;
  QPushButton* BT_CANCELAR;
  plat::PageControl* PageControl1;
  QWidget* TabImpressoras;

 public slots:
  // Fills the five lists from the printing system and shows the stored printers (each time the page
  // is shown).
  void TabImpressorasShow();
  void BT_SALVARClick();
  void BT_CANCELARClick();

 protected:
  void formKeyDown(plat::FormKey& key) override;
  void formClose(plat::CloseAction& action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QComboBox*, 5> listas() const;
  plat::ClientDataSet* configuracao_;
  plat::DataSource* fonte_ = nullptr;
  bool salvo_ = false;
};
