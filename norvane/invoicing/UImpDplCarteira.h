#pragma once
// The duplicate printed on a dot-matrix printer (a page of 33 lines by 99 columns at 12 characters
// per inch): the shop's header, the bill's and the duplicate's data, the drawee and the value in
// words. As a print service (the bill window, the receivables' list of duplicates to send) the
// caller fills DadosDuplicata and calls ImprimeDuplicata once per duplicate: the first one after
// the preview was switched on is previewed, the following ones go straight to the printer. As the
// window "Impressão de Duplicata Avulsa" the data is typed (or taken from a chosen customer) and
// every duplicate printed is previewed.
#include <QDate>
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/print/TextDocument.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace plat {
class Connection;
}

struct TDadosDuplicata {
  QString Sacado, Endereco, Bairro, Cidade, Estado, CpfCnpj;
  plat::Decimal ValorDaFatura;
  QString NumeroDaFatura;
  plat::Decimal ValorDaDuplicata;
  QString NumeroDaDuplicata, Emissao, Vencimento;
};
extern TDadosDuplicata DadosDuplicata;

extern const QString MensagemCamposDuplicataAvulsa;

// The page of one duplicate (header: the shop's fantasy name and phone; issued today).
plat::TextDocument PaginaDuplicata(const TDadosDuplicata& Dados, const QString& NomeFantasia, const QString& Telefone,
                                   const QDate& Hoje);
// The data of every duplicate of a bill (drawee from its customer).
std::vector<TDadosDuplicata> DadosDuplicatasDaFatura(plat::Connection& Conexao, int CdFatura);

class TFrm_ImpDplCarteira : public plat::Form {
  Q_OBJECT
  // Callers that reach the window through the form factory set the preview of the next duplicate.
  Q_PROPERTY(bool VisualizaImpressao MEMBER Preview)
 public:
  explicit TFrm_ImpDplCarteira(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  // The print service: the form variable's window, created hidden when there is none.
  static TFrm_ImpDplCarteira* Servico(plat::Connection* Conexao = nullptr);

  bool Preview = true;  // the next duplicate is previewed
  // Where the pages go instead of the printer (tests, files): every report printed is appended.
  std::vector<plat::TextDocument>* Saida = nullptr;
  std::vector<bool>* SaidaPreview = nullptr;

  plat::ClientDataSet Tb_Cliente;
  QComboBox* EDIT_CLIENTE;
  QLineEdit *EDIT_NOME, *EDIT_CNPJ, *EDIT_ENDERECO, *EDIT_BAIRRO, *EDIT_MUNICIPIO, *EDIT_CEP;
  QComboBox* EDIT_UF;
  QLineEdit *Edit_DtEmissao, *Edit_Dtvenc, *EDIT_NUMFATURA, *EDIT_NUMDUPLICATA, *EDIT_VALORFATURA, *EDIT_VALORDUPLICATA;
  QPushButton* bt_Imprimir;
  QPushButton* Sair;

 public slots:
  // One report of DadosDuplicata; switches the preview off afterwards.
  void ImprimeDuplicata();
  void EDIT_CLIENTECloseUp();
  void bt_ImprimirClick();
  void SairClick();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
};
