/*
 * Turns a database or start-up exception into a Portuguese text that names the database or INI
 * file, advises what to check and ends with the underlying error message. MensagemFalhaConexao
 * serves failed connections and looks at the INI before the error; DetalheFalhaInicio serves later
 * failures and also accepts exceptions that are not database errors. Where the engine's codes
 * decide the advice, both turn to OQueVerificar, which tests them in a fixed order. The functions
 * only build strings; showing them is left to the caller.
 */
#include "norvane/core/U_FalhaInicio.h"

#include <ibase.h>

#include <QFileInfo>
#include <initializer_list>

#include "platform/db/Connection.h"

namespace {

bool TemAlgum(const plat::DbError& e, std::initializer_list<ISC_STATUS> Codigos) {
  for (const ISC_STATUS c : Codigos)
    if (e.hasGds(c)) return true;
  return false;
}

bool NoServidor(const QString& Banco) {
  return plat::locationKind(Banco.toStdString()) == plat::LocationKind::Server;
}

// "srv:/dados/loja.fdb" gives "srv"; without a colon, indexOf returns -1 and left(-1) returns the
// whole text. Call it only for server locations, since a drive letter also ends in a colon.
QString Servidor(const QString& Banco) { return Banco.left(Banco.indexOf(':')); }

// What the user (or whoever looks after the computer) should check, by what the engine answered.
QString OQueVerificar(const TLocalConexao& l, const plat::DbError& e) {
  const bool servidor = NoServidor(l.Banco);
  // The first match wins, so the order of these tests matters. An I/O error on a local file that
  // exists and is readable counts as wrong content, which leaves the later I/O test to server
  // databases and to local files that are missing or unreadable. A server's path cannot be checked
  // from this computer, so the file test is skipped for it.
  if (TemAlgum(e, {isc_bad_db_format, isc_db_corrupt, isc_wrong_ods, isc_bug_check, isc_no_crypt_plugin,
                   isc_decrypt_error}) ||
      (!servidor && e.hasGds(isc_io_error) && QFileInfo(l.Banco).isFile() && QFileInfo(l.Banco).isReadable()))
    return QStringLiteral(
        "O arquivo não é um banco de dados do sistema ou está danificado. Verifique se o caminho em %1 "
        "([DADOS] SERVIDOR) aponta para o banco de dados e não para outro arquivo (uma cópia de segurança "
        ".GDB precisa antes ser restaurada). Se o arquivo estiver danificado, restaure a última cópia de "
        "segurança.")
        .arg(l.ArquivoIni);
  if (e.hasGds(isc_login))
    return QStringLiteral("O usuário ou a senha do banco de dados foram recusados. Verifique os dados de acesso "
                          "gravados em %1.")
        .arg(l.ArquivoSenha);
  // Network codes count only for a server location, because the advice names a host; for a local
  // file they pass on to the tests below.
  if (servidor && TemAlgum(e, {isc_network_error, isc_unavailable, isc_conn_lost, isc_net_read_err,
                               isc_net_write_err}))
    return QStringLiteral("O servidor %1 não respondeu. Verifique se o computador servidor está ligado e "
                          "acessível pela rede e se o serviço do banco de dados (Firebird) está em execução.")
        .arg(Servidor(l.Banco));
  if (TemAlgum(e, {isc_shutdown, isc_att_shutdown}))
    return QStringLiteral("O banco de dados está fechado para manutenção. Aguarde o fim da manutenção ou fale "
                          "com o responsável pelo servidor.");
  // For a server, %2 adds that the path is the one the server sees; for a local file it is empty.
  // A single arg call fills both places, so a "%2" inside the path is not expanded in turn.
  if (e.hasGds(isc_io_error))
    return QStringLiteral("O arquivo do banco de dados não foi encontrado ou não pode ser aberto. Verifique se o "
                          "caminho em %1 ([DADOS] SERVIDOR) está correto%2 e se o arquivo pode ser lido e "
                          "gravado.")
        .arg(l.ArquivoIni, servidor ? QStringLiteral(" como o servidor vê o arquivo") : QString());
  return QStringLiteral("Verifique se o caminho em %1 ([DADOS] SERVIDOR) está correto, se o arquivo existe, "
                        "se o servidor do banco de dados está em execução e se os dados de acesso de %2 "
                        "estão corretos.")
      .arg(l.ArquivoIni, l.ArquivoSenha);
}

QString TextoDoMotor(const std::exception& e) {
  if (const auto* db = dynamic_cast<const plat::DbError*>(&e)) {
    // A database error without server text falls through to what().
    if (!db->serverMessage().empty()) return QString::fromStdString(db->serverMessage());
  }
  return QString::fromUtf8(e.what());
}

}  // namespace

// The original SQL code and engine codes go along with the new text, so a handler can still tell
// the cause by code.
EFalhaConexao::EFalhaConexao(const QString& Mensagem, const plat::DbError& Origem)
    : plat::DbError(Mensagem.toStdString(), Origem.sqlCode(), Origem.gdsCodes()) {}

QString MensagemFalhaConexao(const TLocalConexao& Local, const plat::DbError& Erro) {
  QString arquivo;
  QString verificar;
  // The INI is checked before the error codes: when it is missing or names no database, advice
  // about a database file would mislead.
  if (!QFileInfo::exists(Local.ArquivoIni)) {
    arquivo = QStringLiteral("Arquivo de configuração: ") + Local.ArquivoIni;
    verificar = QStringLiteral("O arquivo NORVANE.INI não foi encontrado. Verifique se ele está na pasta do "
                               "programa e se indica o banco de dados em [DADOS] SERVIDOR.");
  } else if (Local.Banco.trimmed().isEmpty()) {
    arquivo = QStringLiteral("Arquivo de configuração: ") + Local.ArquivoIni;
    verificar = QStringLiteral("O arquivo não indica o banco de dados. Verifique a chave SERVIDOR da seção "
                               "[DADOS].");
  } else {
    arquivo = QStringLiteral("Banco de dados: ") + Local.Banco;
    verificar = OQueVerificar(Local, Erro);
  }
  return QStringLiteral("NÃO FOI POSSÍVEL CONECTAR AO BANCO DE DADOS DO SISTEMA NORVANE!") + QStringLiteral("\n\n") +
         arquivo + QStringLiteral("\n\n") + verificar + QStringLiteral("\n\n") +
         QStringLiteral("Mensagem do banco de dados:") + QStringLiteral("\n") + TextoDoMotor(Erro);
}

QString DetalheFalhaInicio(const TLocalConexao& Local, const std::exception& Erro) {
  QString verificar;
  const auto* db = dynamic_cast<const plat::DbError*>(&Erro);
  // OQueVerificar has no test for these two codes and would give its general advice, so they are
  // handled first.
  if (db && TemAlgum(*db, {isc_dsql_relation_err, isc_dsql_field_err}))
    verificar = QStringLiteral("Falta no banco de dados uma tabela ou coluna que o sistema usa. Verifique se o "
                               "caminho em %1 ([DADOS] SERVIDOR) aponta para o banco de dados do sistema e se a "
                               "versão do banco corresponde à versão do programa.")
                    .arg(Local.ArquivoIni);
  else if (db)
    verificar = OQueVerificar(Local, *db);
  else
    verificar = QStringLiteral("Verifique se o banco de dados indicado em %1 ([DADOS] SERVIDOR) é o do sistema e "
                               "está acessível.")
                    .arg(Local.ArquivoIni);
  return QStringLiteral("Banco de dados: ") + Local.Banco + QStringLiteral("\n") + verificar +
         QStringLiteral("\n\n") +
         (db ? QStringLiteral("Mensagem do banco de dados:") : QStringLiteral("Mensagem do sistema:")) +
         QStringLiteral("\n") + TextoDoMotor(Erro);
}
