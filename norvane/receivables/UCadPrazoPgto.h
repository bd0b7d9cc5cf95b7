#pragma once
// The payment terms register ("Manutenção de Prazos Pagamento") over PRAZOSPGTO: the terms sales
// orders, quotes and service orders offer for instalments. Keys from INCREMENTA_PRAZOSPGTO. The
// terms 'A VISTA' and 'A FATURAR', which every sale looks up by name, can be neither deleted nor
// renamed.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}  // namespace plat

// True for the names the sales look up ('A VISTA', 'A FATURAR'), blanks around ignored.
bool PrazoReservado(const QString& Descricao);

class TFrmCadPrazoPgto : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadPrazoPgto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_PrazoPgto;
  plat::DataSource* Dts_PrazoPgto;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_ValorMin;
  plat::DBEdit* Edit_QuantParcelas;
  plat::DBEdit* Edit_Dias;

 public slots:
  void AlterarClick() override;
  void GravarClick() override;
  void CancelarClick() override;

 protected:
  bool PodeDeletar() override;

 private:
  QString descricaoOriginal_;  // the name of the row being altered, as it was stored
};
