#pragma once
#include "norvane/core/U_RotinasCadastro.h"
// Routines shared by the purchasing registers: the key of a new row from its database procedure,
// the feature switches of CONFIGUSA, the check of a supplier's or carrier's CPF/CNPJ as typed, the
// fixed lists of their combos, the use check of a row that purchase invoices may name, and the
// builders of the labelled fields of their pages.
#include <QString>
#include <utility>
#include <vector>

class QFormLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
class DataSource;
class DBEdit;
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBLookupCombo;
class Statement;
class Value;
}  // namespace plat

// The output Saida ("CODIGO", "ID") of the key procedure, run now.
int ChaveDoProcedimento(plat::Connection& Conexao, const QString& Procedimento, const char* Saida = "CODIGO");
// The same through the procedure prepared once (EXECUTE PROCEDURE ...), for a key per line.
int ChaveDoProcedimento(plat::Statement& Procedimento, const char* Saida = "CODIGO");
// The key procedure prepared for ChaveDoProcedimento.
plat::Statement PreparaChaveDoProcedimento(plat::Connection& Conexao, const QString& Procedimento);

// Whether the CONFIGUSA switch exists with VER = 'S'.
bool ChaveLigada(const QString& NomeCampo);
// The VER of the switch; empty when its row does not exist.
QString ValorDaChave(const QString& NomeCampo);

// The first value of Campo of the rows that Consulta (with the parameter :CODIGO) finds, as text;
// empty when none, or when Tabela does not exist in this database.
QString PrimeiroUso(plat::Connection& Conexao, const QString& Tabela, const QString& Consulta, const plat::Value& Codigo,
                    const QString& Campo);

// The outcome of the check of a typed CPF or CNPJ.
enum class TResultadoDocumento { Valido, Incompleto, Invalido };
// The check of a register's save: a text with a blank (or an empty position of the mask) or shorter
// than TamanhoMinimo is incomplete; otherwise the digits (the masked text stripped of its mask, or
// the text itself when it is made of the digits alone) must carry their check digits. Fisica: a
// CPF, else a CNPJ.
TResultadoDocumento VerificaDocumento(const QString& Texto, bool Fisica, int TamanhoMinimo);
// The document in its masked form ("999.999.999-99", "99.999.999/9999-99") when the text is made
// of its digits alone; otherwise the text as it is.
QString DocumentoComMascara(const QString& Texto, bool Fisica);

// The person / company list of TIPO ('F' "FÍSICA", 'J' "JURÍDICA") and the 27 state codes.
void PreencheListaTipoPessoa(plat::ClientDataSet& Lista);
void PreencheListaEstados(plat::ClientDataSet& Lista);

// Fields of a page, one labelled line each; the label is returned through Rotulo when asked.
plat::DBEdit* CampoTexto(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                         const QString& Rotulo, const char* Campo, int Largura, QLabel** RotuloCriado = nullptr);
plat::DBLookupCombo* CampoLista(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                                const QString& Rotulo, const char* Campo, plat::DataSource* Lista, const QString& Chave,
                                const QString& Mostra, QLabel** RotuloCriado = nullptr);
plat::DBDateEdit* CampoData(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                            const QString& Rotulo, const char* Campo);
plat::DBCheckBox* CampoMarca(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                             const QString& Texto, const char* Campo);
plat::DBCurrencyEdit* CampoValor(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                                 const QString& Rotulo, const char* Campo);
// A group box of lines ("ENDEREÇO", "CONTATO") added to the page.
QFormLayout* Grupo(QWidget* Pai, QFormLayout* Linhas, const char* Nome, const QString& Titulo, QWidget** Criado = nullptr);
QPushButton* Botao(QWidget* Pai, QLayout* Linha, const char* Nome, const QString& Texto);

// The context-menu entry of a lookup that adds one row through its register shown as a dialog
// (InsereRegistroPorDialogo) and then reads the lookup's list again.
void MenuCadastrar(plat::DBLookupCombo* Lookup, const QString& Texto, const QString& Classe, plat::ClientDataSet& Lista);

// The window of the class, the one open or a new one from the form factory shown as a maximised
// child window of the main window, brought forward; nullptr (after the factory's message) when this
// version does not have it.
QWidget* MostraJanelaMaximizada(const QString& Classe);

// A key typed into a quantity or price cell: digits and the decimal comma pass, a typed '.' becomes
// the comma; anything else (a letter, a minus sign) is refused.
bool TeclaNumericaCompra(QString& Texto);
