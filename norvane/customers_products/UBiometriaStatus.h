#pragma once
// The fingerprint dialog ("Biometria"). The caller creates it, sets ModoBiometria and shows it
// modally; the dialog starts the reader when it is shown, waits for one finger, and when it closes
// does its mode's work: 1 keeps the captured template in DigitalLida; 2 identifies a customer's
// dependant among the BIOMETRIA rows; 5 identifies an employee among the BIOMETRIAFUNC rows. Any
// other mode captures and closes without a result. Esc closes it. Then the reader is stopped and
// the dialog frees itself on every path.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QShowEvent;

namespace plat {
class Connection;
}

// Results (0 and empty mean nothing).
extern QByteArray DigitalLida;                  // mode 1: the template, byte for byte
extern int CdDependenteIdentificado;            // mode 2: DEPENDENTE.COD
extern QString NomeDependenteIdentificado;      // mode 2: DEPENDENTE.NOME
extern int CdFuncionarioIdentificado;           // mode 5: FUNCIONARIO.CDFUNC
extern QString NomeFuncionarioIdentificado;     // mode 5
extern QString FuncaoFuncionarioIdentificado;   // mode 5: FUNCAO.FUNCAO

// The dependants (DEPENDENTE.COD, one entry per matching BIOMETRIA row, in the database's order)
// whose stored fingerprint matches the template; at most Maximo of them are collected, and stored
// templates longer than the 10,000-byte buffer are skipped.
std::vector<int> DependentesDaDigital(plat::Connection& Conexao, const QByteArray& Digital, int Maximo);

class TFrmBiometriaStatus : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmBiometriaStatus(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmBiometriaStatus() override;

  int ModoBiometria = 0;
  // The capture buffer (10,000 bytes) and the captured template (its first bytes).
  QByteArray BufferCaptura;
  QByteArray DigitalCapturada;
  bool MinuciasMostradas = false;

  QLabel* image;
  QLabel* img_atencao;
  QLabel* img_info;
  QLabel* img_busca;
  QLabel* img_sucesso;
  QLabel* lb_msg;

  // Makes Figura the only status picture visible and shows the message.
  void MostraStatus(QLabel* Figura, const QString& Mensagem);

  // At most this many matches are collected; stored templates longer than the buffer are skipped.
  static constexpr int MaximoCorrespondencias = 100;

 protected:
  void formActivate() override;
  void showEvent(QShowEvent* Evento) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  // Activation: the reader started once per dialog.
  void IniciaLeitor();
  void IdentificaDependente();
  void IdentificaFuncionario();
  plat::Connection* conexao_;
  bool iniciado_ = false;
  bool fechando_ = false;
};
