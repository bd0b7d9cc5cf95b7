#pragma once
// "Configurações Fiscal / Impostos": the CFOPs and ICMS rate of sales by state and person, the ISS
// rate, the purchase ICMS rate, the MVA settings of goods receipt and the tax-substitution switch
// of outgoing invoices, on three tabs with a help panel.
#include "norvane/invoicing/UConfiguracaoNotaBase.h"

class QLabel;

namespace plat {
class PageControl;
}

class TFrmConfFiscalImpostos : public TFrmConfiguracaoNotaBase {
  Q_OBJECT
 public:
  explicit TFrmConfFiscalImpostos(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  plat::PageControl* PageControl1;
  plat::DBEdit* Edit_ValorIss;
  plat::DBEdit* Edit_ICMSVendaPFisica;
  plat::DBEdit* Edit_ICMSEstado;
  plat::DBEdit* Edit_MVAUnico;
  plat::DBCheckBox* CK_UsaTabelaMVA;
  plat::DBCheckBox* CK_UsaSubstTrib;
  QWidget* Painel_Ajuda;  // "AJUDA"
  QLabel* Lb_Ajuda;

 public slots:
  // The help of a field: "ISS", "MVAUNICO", "MVATABELA", "ST"; a second click on the same closes it.
  void MostraAjuda(const QString& Assunto);
  void FecharAjudaClick();
  // Ticking the MVA table disables the single MVA.
  void CK_UsaTabelaMVAClick();

 protected:
  bool Verifica() override;

 private:
  QString ajuda_;
};

// The help texts.
QString TextoAjudaFiscal(const QString& Assunto);
