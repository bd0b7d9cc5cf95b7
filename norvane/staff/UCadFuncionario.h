#pragma once
// The employee register ("Manutenção de Funcionários"), the table the whole system reads for its
// salesmen, mechanics, payroll, commissions, vouchers and time clock. Four tabs:
// - "Consulta ": eleven lists of employees, vouchers and commissions with their totals and
//   printouts;
// - "Cadastro ": the employee record; the save checks the CPF, then the required fields, sets the
//   vacation due date one year after the vacation start and keeps the record in edit when the
//   database refuses it;
// - "Demissão ": the dismissal settlement ("Calcular") and its recording in one unit ("Demitir");
// - "Ponto Eletrônico" (only with the switch Funcionario_Usa_PontoEletronico): the working hours and
//   the fingerprints, enrolled in the window's cache and stored with the employee by its "Gravar",
//   all in one transaction.
// Rows that the user register made with only a code and a name show and can be completed.
// Salaries, documents and fingerprints are never written to the log or to a message.
#include <QDate>
#include <QString>
#include <memory>

#include "norvane/core/UCadastroBase.h"

// The settlement (UFuncionarios.h), kept out of this header for moc.
struct TCalculoDemissao;

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBLookupCombo;
}  // namespace plat

class TFrmCadFuncionario : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadFuncionario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  // ---- Datasets
  plat::ClientDataSet& Tb_Funcionario;
  plat::ClientDataSet& Tb_Funcao;
  plat::ClientDataSet& Tb_ComissaoFuncionario;
  plat::ClientDataSet& Tb_Expediente;
  plat::ClientDataSet& Tb_BiometriaFunc;  // the fingerprints of the current employee
  plat::ClientDataSet& Tb_ListaUF;
  plat::ClientDataSet& Tb_ListaTipoFunc;
  plat::ClientDataSet& Q_Lista;           // the list shown on "Consulta "

  // ---- "Consulta "
  QComboBox* Cb_Lista;
  plat::DBDateEdit* Edit_DataInicial;
  plat::DBDateEdit* Edit_DataFinal;
  QComboBox* Cb_Funcionario;  // "Nome do Funcionário"
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_SairConsulta;
  QLabel* Lb_Titulo;
  QLabel* Lb_Total;
  plat::DBGrid* Grid_Lista;
  int ListaMostrada = -1;

  // ---- "Cadastro "
  plat::DBEdit* Edit_Nome;
  plat::DBEdit* Edit_Apelido;
  plat::DBDateEdit* Edit_DtAdmissao;
  plat::DBDateEdit* Edit_DtRegistro;
  plat::DBEdit* Edit_Endereco;
  plat::DBEdit* Edit_Bairro;
  plat::DBEdit* Edit_Cidade;
  plat::DBLookupCombo* Lkp_UF;
  plat::DBEdit* Edit_CEP;
  plat::DBEdit* Edit_Email;
  plat::DBEdit* Edit_CPF;
  plat::DBEdit* Edit_RG;
  plat::DBLookupCombo* Lkp_UFRG;
  plat::DBEdit* Edit_Carteira;
  plat::DBEdit* Edit_SerieCarteira;
  plat::DBDateEdit* Edit_DtNascimento;
  plat::DBEdit* Edit_Fone;
  plat::DBEdit* Edit_Celular;
  plat::DBEdit* Edit_CNH;
  plat::DBLookupCombo* Lkp_Funcao;
  QLabel* Lb_SalarioFuncao;
  plat::DBEdit* Edit_QuantSalFam;
  plat::DBEdit* Edit_QuantValeTrans;
  plat::DBCurrencyEdit* Edit_ValorVale;
  plat::DBLookupCombo* Lkp_TipoFunc;
  plat::DBCurrencyEdit* Edit_QuantSalCarteira;
  QLabel* Lb_SalarioCarteira;
  plat::DBLookupCombo* Lkp_Comissao;
  plat::DBDateEdit* Edit_DtInicioFerias;
  plat::DBDateEdit* Edit_DtInicio13;
  QPushButton* Imprimir;  // the record sheet

  // ---- "Demissão "
  QWidget* TabSheet_Demissao;
  QLabel* Lb_DadosDemissao;   // code, name, dates, function and salary
  QLabel* Lb_Demitido;        // "FUNCIONÁRIO DEMITIDO"
  plat::DBDateEdit* Edit_DtDemissao;
  QPushButton* Bt_Calcular;
  QLabel* Lb_MesesFerias;
  QLabel* Lb_Meses13;
  QLabel* Lb_DiasTrabalhados;
  QLabel* Lb_ValorFerias;
  QLabel* Lb_Valor13;
  QLabel* Lb_SalarioReceber;
  QLabel* Lb_Vales;
  QLabel* Lb_Comissao;
  QLineEdit* Edit_TotalPagar;  // "TOTAL A PAGAR": may be changed by hand
  QPushButton* Bt_Demitir;
  QPushButton* Bt_CancelarDemissao;
  QPushButton* Bt_PrimeiroDemissao;
  QPushButton* Bt_AnteriorDemissao;
  QPushButton* Bt_ProximoDemissao;
  QPushButton* Bt_UltimoDemissao;
  QPushButton* Bt_SairDemissao;
  std::shared_ptr<TCalculoDemissao> Calculo;  // the last "Calcular" of the current employee

  // ---- "Ponto Eletrônico"
  QWidget* TabSheet_Ponto;
  QWidget* Painel_Ponto;
  plat::DBLookupCombo* Lkp_Expediente;
  QLabel* Lb_Expediente;  // the chosen working hours' periods and day hours
  plat::DBGrid* Grid_Digitais;
  QPushButton* Bt_CadastrarDigital;
  QPushButton* Bt_ExcluirDigital;
  QPushButton* Bt_GravarPonto;

  bool UsaPontoEletronico = false;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  void Edit_DtRegistroExit();
  void ImprimirClick();
  // "Consulta "
  void Cb_ListaChange();
  void Cb_ListaEnter();
  void Bt_LocalizarClick();
  void Bt_ImprimirClick();
  void Grid_ListaDblClick();
  void Grid_ListaExit();
  void Grid_ListaTitleClick(const QString& Campo);
  // "Demissão "
  void MostraDemissao();
  void Bt_CalcularClick();
  void Bt_DemitirClick();
  void Bt_CancelarDemissaoClick();
  void NavegaDemissao(const QString& Acao);
  // "Ponto Eletrônico"
  void Bt_CadastrarDigitalClick();
  void Bt_ExcluirDigitalClick();
  void Bt_GravarPontoClick();

  // The provisional key of a fingerprint enrolled in the cache (negative; the real one is taken by
  // the save).
  int ProximaChaveProvisoriaDigital();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;
  void PageControlChanging(bool& AllowChange) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaConsulta();
  void MontaCadastro();
  void MontaDemissao();
  void MontaPonto();
  void LeDigitais();
  void MostraSalarios();
  void MostraExpediente();
  void LimpaDemissao();
  void FiltroFuncionarioComissionado(bool SoComissionados);
  bool GravaFuncionario(const std::vector<plat::ClientDataSet*>& DataSets, bool ComDigitais);
  int provisoria_ = 0;
  // The filter of the list shown.
  QDate inicioMostrado_, fimMostrado_;
  int cdFuncMostrado_ = 0;
  QString nomeMostrado_;
  bool gravando_ = false;  // a save is running: the moves of the employee rows reload nothing
};
