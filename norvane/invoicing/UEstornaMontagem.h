#pragma once
// "Estorno de Faturamento": the launched bills not paid off, each with its receivables and its
// open and paid duplicates. "Estornar esta Fatura" reverses a bill (EstornaFatura); "Inserir",
// "Alterar" and "Deletar" edit its open duplicates behind the supervisor gate (actions 13 and 18)
// through TFrmInserAltEstornarDuplicatas; the promissory note and the booklet are reprinted here.
#include "norvane/sales/UImpNotaPromissoria.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QPushButton;
class TFrmInserAltEstornarDuplicatas;
namespace plat {
class Connection;
class DataGrid;
}  // namespace plat

class TFrmEstornaMontagem : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEstornaMontagem(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::Connection& Conexao() { return *conexao_; }
  plat::ClientDataSet Tb_Fatura;
  plat::ClientDataSet Tb_Nota;
  plat::ClientDataSet Tb_duplicatas;
  plat::ClientDataSet Tb_DuplicatasPagas;
  plat::DataGrid* Grid_Montagem;
  plat::DataGrid* Grid_Nota;
  plat::DataGrid* Grid_Duplicatas;
  plat::DataGrid* Grid_DuplicatasPagas;
  QAction* menu_EstornarFatura;
  QPushButton* Bt_Inserir;
  QPushButton* Bt_Alterar;
  QPushButton* Bt_Deletar;
  // The readable condition of the bills grid's search (title click or Ctrl+B).
  QLabel* Lb_Busca;
  QString ColunaBuscaAtiva;
  // The dialog of the last Inserir / Alterar / Deletar (null once closed).
  TFrmInserAltEstornarDuplicatas* Dialogo = nullptr;

  // The promissory note of the current bill: its open amount, last due date and number, the
  // customer as issuer, the company, and the assembly date in words.
  TFrmImpNotaPromissoria NotaPromissoriaDaFatura();

  // The bill's last duplicate (the largest key, paid or not).
  QString UltimaDuplicata();

 public slots:
  void menu_EstornarFaturaClick();
  void Bt_InserirClick();
  void Bt_AlterarClick();
  void Bt_DeletarClick();
  void ImprimirNotaPromissria1Click();
  void ImprimirCarn1Click();
  void Tb_FaturaAfterScroll();
  void Grid_MontagemExit();
  // A click on a bills grid title ending with "*": searches that column (again: shows all).
  void Grid_MontagemTitleButtonClick(const QString& Campo);
  void Recarrega();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  bool liberado(int Acao, const QString& Obs);
  bool duplicataPaga();
  void abreDialogo(bool Apagar, bool Insercao);
  int faturaAtual() const;

  plat::Connection* conexao_;
  int faturaLida_ = -1;
};
