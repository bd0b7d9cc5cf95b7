#pragma once
// Backup copies of the database: on demand from the form "Configuração Backup de Segurança", and
// automatically once a day when the program starts on the one workstation chosen for it (the
// settings live in GERAL: ATIVABCKUPAUTO 'S' switches the automatic copy on, HOSTBCKUPAUTO is the
// address of the workstation that makes it, LOCALBCKUPAUTO the folder that receives it, DTBCKUP the
// day of the last copy).
//
// A copy is made by the database engine's own backup (the services of Firebird), never by copying
// the open database file: with the embedded engine, inside this process; against a server, by the
// server's backup service. Either way the engine sends the backup back to this program, which
// writes it into the folder chosen on this workstation (a folder of its own, or one of the network
// that it reaches), first as "<name>.parcial", renamed to its name once whole and on disk: a file
// of the copy's name is always a complete backup. The copy is a backup file: it is brought back
// with a restore ("gbak -c"), not opened as a database; the settings window says so beside each
// folder. Nothing runs through a command interpreter. A copy counts (DTBCKUP moves, success is
// shown with the file's whole path) only when the backup finished without error; otherwise its
// reason is shown. A copy with no folder chosen is refused.
//
// File names: manual "NORVANE_" in the chosen folder, then either the day and month of the copy
// ("14_12_") or a typed text (its letters, digits, blanks, '-' and '_' only), then ".GDB";
// automatic "NORVANE_" in LOCALBCKUPAUTO, then day, month, year, hour and minute
// ("14_12_2026_09_05"), then ".GDB".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QFileSystemModel;

namespace plat {
class ClientDataSet;
class DataSource;
class DBEdit;
}  // namespace plat

// A backup that did not finish; the text is the engine's reason.
class EBackup : public std::runtime_error {
 public:
  explicit EBackup(const QString& Motivo);
  QString Motivo() const { return QString::fromUtf8(what()); }
};

// The messages of the backup.
extern const QString MensagemErroIP;            // the address of this workstation cannot be found
extern const QString MensagemBackupSucesso;     // a manual copy finished
extern const QString MensagemCamposBackup;      // "Salvar" with the automatic copy on and a field empty
extern const QString MensagemBackupFalhou;      // followed by the reason: a manual copy failed
extern const QString MensagemBackupAutoFalhou;  // followed by the reason: the automatic copy failed
extern const QString MensagemEscolhaPastaBackup;  // "EFETUAR BACKUP" with no folder chosen
extern const QString AvisoArquivoDeBackup;        // beside the folders: what the file written there is

// The IPv4 address of this workstation ("192.168.0.12"). When it cannot be found: the error box
// MensagemErroIP and an empty text (which matches no workstation).
QString IPDaMaquina();

enum class TNomeBackup { Simples, ComData, ComTexto };
// The part of a typed text that goes into a file name: its letters, digits, blanks, '-' and '_'
// (no folder separator, no "..", nothing the file system or a restore command would read apart).
QString TextoDoNomeBackup(const QString& Texto);
// The name of a manual copy in Pasta, made on Dia.
QString NomeBackupManual(const QString& Pasta, TNomeBackup Opcao, const QString& Texto, const QDate& Dia);
// The name of the automatic copy in Pasta (LOCALBCKUPAUTO), made at Momento.
QString NomeBackupAutomatico(const QString& Pasta, const QDateTime& Momento);

// Backs up the database the options name (the program's connection) into the file Destino, a full
// path on this workstation. The file appears only when the backup finished: an earlier file of that
// name is kept when it fails, and no "<name>.parcial" is left behind. Throws EBackup with the
// reason (a relative Destino, which names no chosen folder, included).
void GravaArquivoBackup(const plat::ConnectionOptions& Banco, const QString& Destino);

// The automatic backup of the start-up, on the main window's open GERAL row: when ATIVABCKUPAUTO is
// 'S', today is after DTBCKUP (or none is stored) and HOSTBCKUPAUTO equals IPDaMaquina, backs up
// into NomeBackupAutomatico(LOCALBCKUPAUTO, now) and then stores DTBCKUP := today. A failed backup
// shows MensagemBackupAutoFalhou with the reason and leaves DTBCKUP as it was. True when a copy was
// made.
bool BackupAutomatico(plat::ClientDataSet& Geral, const plat::ConnectionOptions& Banco);

// A folder list: the folders of this computer as a tree; the folder chosen is the current one.
class TListaPastas : public QWidget {
  Q_OBJECT
 public:
  explicit TListaPastas(QWidget* parent = nullptr);
  QString pasta() const { return pasta_; }
  void definePasta(const QString& Pasta);
  QTreeView* arvore() const { return arvore_; }

 signals:
  void pastaEscolhida(const QString& Pasta);

 private:
  QFileSystemModel* modelo_;
  QTreeView* arvore_;
  QString pasta_;
};

// The form "Configuração Backup de Segurança": the settings of the automatic copy (on its own
// dataset tb_geral over GERAL) and a copy made now. It frees itself on close.
class TFrmconfBkup : public plat::Form {
  Q_OBJECT
 public:
  // Conexao: the program's connection; the copies are made of the database it is open on. The
  // window opens centred on its parent's window (the main window), or on the screen without one.
  explicit TFrmconfBkup(plat::Connection* Conexao, QWidget* parent = nullptr);
  ~TFrmconfBkup() override;

  plat::ClientDataSet* tb_geral() const { return tb_geral_.get(); }

  QLabel* Lb_data;
  QCheckBox* CK_ATIVABCKUPAUTO;
  QGroupBox* GB_Configuracoes;
  plat::DBEdit* Edit_host;
  plat::DBEdit* Edit_caminho;
  TListaPastas* DirLBox_bkpAuto;
  TListaPastas* DirLBox_bkp;
  QLabel* Lb_arquivoAuto;  // AvisoArquivoDeBackup beside the folder of the automatic copy
  QLabel* Lb_arquivo;      // and beside the folder of a copy now
  QRadioButton* RB_DATA;
  QRadioButton* RB_TEXTO;
  QLineEdit* Edit_addtexto;
  QPushButton* BT_EFETUAR;
  QPushButton* BT_SALVAR;
  QPushButton* BT_CANCELAR;

 public slots:
  void CK_ATIVABCKUPAUTOClick(bool Marcado);
  void DirLBox_bkpAutoChange(const QString& Pasta);
  void BT_EFETUARClick();
  void BT_SALVARClick();
  void BT_CANCELARClick();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& key) override;
  void formClose(plat::CloseAction& action) override;

 private:
  void mostraData();
  void editaGeral();
  plat::ConnectionOptions banco_;
  std::unique_ptr<plat::ClientDataSet> tb_geral_;
  plat::DataSource* fonte_ = nullptr;
  bool primeiroTick_ = false;
  bool ativado_ = false;
};
