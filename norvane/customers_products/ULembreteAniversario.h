#pragma once
// The customers' birthdays around a day ("Manutenção de Lembretes do Cliente"): the customers born
// on the day before, the day of or the day after the date, whatever the year, with their address
// and e-mail. A normal resizable tool window centred on the screen; after a login it is shown
// only when someone has a birthday around today. A customer born on 29 February has the birthday
// on 28 February in a year without 29 February.
#include <QDate>
#include <QString>
#include <QStringList>

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

// The month-day pairs ("MM-dd") of the day before, the date and the day after; "02-29" joins them
// when 28 February of a year without 29 February is among the three days.
QStringList DiasDeAniversario(const QDate& Data);

// The date typed in a date edit: false after the message when it is empty (Vazio) or not a date.
bool DataDigitada(const plat::DBDateEdit* Edit, QDate& Data, const QString& Vazio);

class TFrmLembreteAniversario : public plat::Form, public TListaDeAbertura {
  Q_OBJECT
 public:
  explicit TFrmLembreteAniversario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmLembreteAniversario() override;

  plat::ClientDataSet Tb_Aniversariantes;
  plat::DataSource* Dts_Aniversariantes;
  plat::DBDateEdit* Edit_Data;
  QPushButton* Bt_Ok;
  plat::DBGrid* Grid_Aniversariantes;
  QPushButton* Sair;
  QString ColunaBuscaAtiva;

  bool ListaVazia() const override { return Tb_Aniversariantes.IsEmpty(); }

 public slots:
  void Bt_OkClick();
  void SairClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
