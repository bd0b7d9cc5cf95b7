/*
 * Builds the register of collection wallets on the shared register base. The constructor does all
 * the work: it configures the base for CARTEIRADUPLICATA, creates the identifying fields as
 * members, adds the collection terms from a table, and sets the grid columns. Saving, deleting and
 * moving between rows are left to the base, as nothing is overridden here.
 */
#include "norvane/receivables/UCadCarteiraDuplicata.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadCarteiraDuplicata);

TFrmCadCarteiraDuplicata::TFrmCadCarteiraDuplicata(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_CarteiraDuplicata(TbCadastro()), Dts_CarteiraDuplicata(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadCarteiraDuplicata"));
  setCaption(QStringLiteral("Manutenção de Carteiras para Duplicatas"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CARTEIRADUPLICATA");
  c.ColunaOrdem = QStringLiteral("NUMERO");
  c.ColunaChave = QStringLiteral("CDCARTEIRA");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_CARTEIRADUPLICATA");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ???");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  // The last argument marks the field as required. It is true for this field alone; the others
  // added here pass false.
  Edit_Numero = AdicionaEdit(QStringLiteral("Edit_Numero"), QStringLiteral("Nº CARTEIRA"), QStringLiteral("NUMERO"), 6, true);
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO CARTEIRA"),
                                QStringLiteral("DESCRICAO"), 60, false);
  Edit_NossoNumero = AdicionaEdit(QStringLiteral("Edit_NossoNumero"), QStringLiteral("NOSSO NÚMERO"),
                                  QStringLiteral("NOSSONUMERO"), 20, false);
  Edit_NumeroConvenio = AdicionaEdit(QStringLiteral("Edit_NumeroConvenio"), QStringLiteral("Nº CONVENIO"),
                                     QStringLiteral("NUMEROCONVENIO"), 10, false);
  // The collection terms, in the order the boleto takes them.
  const struct {
    const char* nome;
    const char* rotulo;
    const char* campo;
    int largura;
  } termos[] = {
      {"Edit_JurosMensal", "JUROS MENSAL - TAXA", "PORCENTMORAJUROS", 10},
      {"Edit_DiasProtesto", "N. DIAS P/PROTESTO", "DIASPROTESTO", 6},
      {"Edit_CodProtesto", "OPERAÇÃO", "CODPROTESTO", 6},
      {"Edit_Instrucoes", "INSTRUÇÕES DO BOLETO", "INSTRUCOES", 120},
      {"Edit_LocalPagamento", "LOCAL DE PAGAMENTO", "LOCALPAGAMENTO", 100},
      {"Edit_DiasAbatimento", "ABATIMENTO - N. DIAS", "DIASABATIMENTO", 6},
      {"Edit_TaxaAbatimento", "ABATIMENTO - TAXA", "PORCETABATIMENTO", 10},
      {"Edit_DiasDesconto", "DESCONTO - N. DIAS", "DIASDESCONTO", 6},
      {"Edit_TaxaDesconto", "DESCONTO - TAXA", "PORCENTDESCONTO", 10},
      {"Edit_DiasBaixa", "OUTROS - N. DIAS P/BAIXA", "DIASBAIXA", 6},
  };
  // The fields returned here are not kept, so later code has no member through which to reach a
  // term. Labels are read as UTF-8 for their accents, as in "OPERAÇÃO"; the other two texts are
  // ASCII.
  for (const auto& t : termos)
    AdicionaEdit(QString::fromLatin1(t.nome), QString::fromUtf8(t.rotulo), QString::fromLatin1(t.campo), t.largura, false);
  Grid->setColumns({{QStringLiteral("NUMERO"), 8, QStringLiteral("NÚMERO *")},
                    {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("NUMEROCONVENIO"), 12, QStringLiteral("NUMERO CONVENIO")},
                    {QStringLiteral("NOSSONUMERO"), 20, QStringLiteral("NOSSO NUMERO")}});
  // Called last, after the configuration, the fields and the grid columns are all set.
  FormCreate();
}
