#pragma once
// The small code-and-description registers of purchasing (classifications, service types,
// operation types, series): the register pattern with the save that keeps what was typed. A save
// the database refuses shows the register's warning (or, without one, the warning of a refused
// save with its reason), and the record goes back into edit with the typed values and the focus
// on its first field; "Cancelar" then drops them. A row changed or removed on another workstation
// meanwhile is read again instead. The use check before a delete names the first row that uses the
// record; it reads the purchase invoices only where the database has them.
#include "norvane/core/UCadastroBase.h"

class TFrmCadastroSimplesCompras : public TFrmCadastroBase {
  Q_OBJECT
 public:
 public slots:
  void AdicionarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;

 protected:
  using TFrmCadastroBase::TFrmCadastroBase;

  // The table the use check reads (ConsultaUso of the configuration), and the warning of a
  // refused save (empty: the warning of GravaAlteracoes).
  void ConfiguraUso(const QString& TabelaUso, const QString& MensagemRecusa);
  // A code-and-description table that suppliers point at (classifications, service types): listed
  // by description, the key from INCREMENTA_<table>, the code and the required description on the
  // data panel, the delete refused while a supplier names the row (the warning ends with Sufixo).
  void ConfiguraAtributoDoFornecedor(const QString& Tabela, const QString& Chave, const QString& SufixoRecusa);
  // The key is typed by the user: "Inserir" proposes none.
  void ChaveDigitada() { chaveDigitada_ = true; }

 private:
  QString tabelaUso_;
  QString mensagemRecusa_;
  bool chaveDigitada_ = false;
};
