/*
 * Builds the register of assignor accounts on the shared register base: a configuration for
 * CEDENTEDUPLICATA, three fields kept as members, and the remaining ones created from a table in a
 * loop. Two actions differ from the base. Altering begins with another first field than the
 * constructor sets, and saving first asks the user to confirm, because the code itself does not
 * test the fields for content.
 */
#include "norvane/receivables/UCadBancoDuplicata.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TfrmCadBancoDuplicata);

TfrmCadBancoDuplicata::TfrmCadBancoDuplicata(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_CedenteDuplicata(TbCadastro()), Dts_CedenteDuplicata(DtsCadastro) {
  setObjectName(QStringLiteral("frmCadBancoDuplicata"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Bancos para Duplicata"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CEDENTEDUPLICATA");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDCEDENTE");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_CEDENTEDUPLICATA");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ???");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Tipo = AdicionaEdit(QStringLiteral("Edit_Tipo"), QStringLiteral("TIPO"), QStringLiteral("TIPO"), 1, false);
  Edit_Nome = AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("NOME"), QStringLiteral("NOME"), 60, false);
  // Each row gives object name, label, column and width, in the order the fields are created. The
  // loop keeps no pointer to them, so a field that a method needs must be created apart, as
  // Edit_Nome is.
  const struct {
    const char* nome;
    const char* rotulo;
    const char* campo;
    int largura;
  } campos[] = {
      {"Edit_CpfCnpj", "CPF/CNPJ", "CPFCNPJ", 20},          {"Edit_Descricao", "NOME DO BANCO", "DESCRICAO", 30},
      {"Edit_CodigoBanco", "Nº BANCO", "CODIGOBANCO", 6},    {"Edit_Agencia", "AGENCIA", "CODIGOAGENCIA", 6},
      {"Edit_DigitoAgencia", "DIGITO", "DIGITOAGENCIA", 2},  {"Edit_NumConta", "Nº CONTA", "NUMCONTA", 12},
      {"Edit_DigitoConta", "DIGITO", "DIGITOCONTA", 1},      {"Edit_CodigoCedente", "COD CEDENTE", "CODIGOCEDENTE", 20},
      {"Edit_Rua", "RUA", "RUA", 60},                        {"Edit_Numero", "Nº", "NUMERO", 10},
      {"Edit_Complemento", "COMPLEMENTO", "COMPLEMENTO", 60}, {"Edit_Bairro", "BAIRRO", "BAIRRO", 60},
      {"Edit_Cidade", "CIDADE", "CIDADE", 60},               {"Edit_Estado", "UF", "ESTADO", 2},
      {"Edit_Cep", "CEP", "CEP", 12},                        {"Edit_Email", "EMAIL", "EMAIL", 30},
  };
  // Labels go through fromUtf8 because some hold non-ASCII characters such as "Nº"; the names and
  // columns are plain ASCII.
  for (const auto& e : campos)
    AdicionaEdit(QString::fromLatin1(e.nome), QString::fromUtf8(e.rotulo), QString::fromLatin1(e.campo), e.largura, false);
  DefinePrimeiroCampo(Edit_Tipo);
  Grid->setColumns({{QStringLiteral("NOMECLIENTECONTA"), 30, QStringLiteral("BANCO *")},
                    {QStringLiteral("CODIGOBANCO"), 8, QStringLiteral("Nº BANCO *")},
                    {QStringLiteral("CODIGOAGENCIA"), 8, QStringLiteral("AGÊNCIA *")},
                    {QStringLiteral("NUMCONTA"), 12, QStringLiteral("Nº CONTA *")}});
  FormCreate();
}

// Edit_Nome is the first field just for the length of the base's AlterarClick. Edit_Tipo is put
// back afterwards, so other actions find the choice made in the constructor.
void TfrmCadBancoDuplicata::AlterarClick() {
  DefinePrimeiroCampo(Edit_Nome);
  TFrmCadastroBase::AlterarClick();
  DefinePrimeiroCampo(Edit_Tipo);
}

// Answering no returns to Edit_Nome before the base's save is called, so nothing is written and
// the typed data stays.
void TfrmCadBancoDuplicata::GravarClick() {
  if (!plat::AskYesNo(QStringLiteral("Verifique se todos os campos foram cadastrados corretamente!\r\r"
                                     "Confirmar gravação com todos os campos preenchidos corretamente? "),
                      plat::DialogKind::Warning)) {
    Edit_Nome->setFocus();
    return;
  }
  TFrmCadastroBase::GravarClick();
}
