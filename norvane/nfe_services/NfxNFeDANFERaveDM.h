#pragma once
// The data module of the report-project DANFE: the report system settings of a run, the project,
// the PDF renderer settings, and the fifteen data connections through which the project's data
// views read the note being printed. Each connection has fixed columns and computes its rows from
// the note and the printer's settings when the report opens it.
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "platform/print/ReportDataConnection.h"
#include "platform/print/ReportProject.h"

namespace nfe {

class TNfxNFeDANFEClass;

// A connection of the DANFE project: a name, its columns and the routine that builds its rows.
class TNfxConexaoDANFE : public plat::ReportDataConnection {
 public:
  using TLinhas = std::function<std::vector<QVariantList>()>;
  TNfxConexaoDANFE(QString nome, std::vector<plat::ReportColumn> colunas, TLinhas linhas);

  QString name() const override { return nome_; }
  std::vector<plat::ReportColumn> columns() const override { return colunas_; }
  int open() override;
  QVariantList row(int linha) const override;

 private:
  QString nome_;
  std::vector<plat::ReportColumn> colunas_;
  TLinhas linhas_;
  std::vector<QVariantList> abertas_;
};

// Where a run of the report system goes.
enum TRvDestino { rdPreview, rdPrinter, rdFile };

// The report system of a run: its destination, titles and options, as the printer sets them.
struct TRvSystem {
  TRvDestino Destino = rdPreview;
  bool SaidaNativa = true;      // drawn by the report system itself (not through a renderer)
  bool RenderizadorPDF = false;  // the PDF renderer is the render object of the run
  bool PermitirSetup = false;   // the print setup dialog is offered
  QString ArquivoSaida;         // the output file of a run to a file
  QString TituloPreview, TituloSetup, TituloStatus, StatusArquivo, StatusImpressora, TituloImpressora;
  bool PaginasEmMemoria = true;
  bool MostrarStatus = true;
  bool ImprimirDoPreview = true;
  bool PreviewModal = true;
  bool PreviewMaximizado = true;
  int ZoomPreview = 100;
  int Copias = 1;
  plat::Orientation Orientacao = plat::Orientation::Portrait;
  int LinhasPorPolegada = 8;
  double FatorUnidades = 25.4;  // millimetres per unit of the run's positions (1: inches)
  QString Impressora;           // the printer chosen by name; empty: the default one
  QString Papel = QStringLiteral("A4");
  int CodigoPapel = 9;
  // Called before the pages of a single note are run; OnPrint, when set, runs the whole job.
  std::function<void()> OnBeforePrint;
  std::function<void()> OnPrint;
};

// The PDF renderer's settings.
struct TRvRenderPDF {
  bool Ativo = false;
  bool EmbutirFontes = false;
  int QualidadeImagem = 90;
  int ResolucaoMetafile = 300;
  bool UsarCompressao = false;
};

class TdmNfxNFeRave {
 public:
  // The module of a printer: its connections read the printer's settings while they are open.
  explicit TdmNfxNFeRave(TNfxNFeDANFEClass& impressora);
  TdmNfxNFeRave(const TdmNfxNFeRave&) = delete;
  TdmNfxNFeRave& operator=(const TdmNfxNFeRave&) = delete;

  TNfxNFeDANFEClass& Impressora() const { return impressora_; }

  // The note being printed (a copy: the module keeps the last note printed); none before the first.
  void DefinirNFe(const TNFe& nfe) { nfe_ = nfe; }
  const TNFe* NFe() const { return nfe_ ? &*nfe_ : nullptr; }

  // Copies of the printer's settings taken just before the report runs.
  TdfePercentualTributos TributosPercentual = ptValorProdutos;
  std::string MarcaDaguaMSG;

  TRvSystem RvSystem1;
  plat::ReportProject RvProject;
  TRvRenderPDF RvRenderPDF1;

  // Before the pages of a single note: the paper "A4" (code 9) and the project parameter "wISSQN".
  void RvSystem1BeforePrint();
  // "S" when the note has service totals (vServ, vBC or vISS), else "N".
  QString ValorWISSQN() const;

  TNfxConexaoDANFE CustomIdentificacaoCXN;
  TNfxConexaoDANFE CustomEmitenteCXN;
  TNfxConexaoDANFE CustomDestinatarioCXN;
  TNfxConexaoDANFE CustomDadosProdutosCXN;
  TNfxConexaoDANFE CustomCalculoImpostoCXN;
  TNfxConexaoDANFE CustomTransportadorCXN;
  TNfxConexaoDANFE CustomVeiculoCXN;
  TNfxConexaoDANFE CustomVolumesCXN;
  TNfxConexaoDANFE CustomFaturaCXN;
  TNfxConexaoDANFE CustomDuplicatasCXN;
  TNfxConexaoDANFE CustomISSQNCXN;
  TNfxConexaoDANFE CustomInformacoesAdicionaisCXN;
  TNfxConexaoDANFE CustomLocalEntregaCXN;
  TNfxConexaoDANFE CustomLocalRetiradaCXN;
  TNfxConexaoDANFE CustomParametrosCXN;

  // The fifteen connections, in the order above.
  std::vector<TNfxConexaoDANFE*> Conexoes();

 private:
  TNfxNFeDANFEClass& impressora_;
  std::optional<TNFe> nfe_;
};

// Texts of the connections, shared with their tests.
namespace DANFERave {
// Upper case with the accented letters as plain capitals; other characters above 127 become a
// blank, and only letters, digits, blanks, apostrophes and hyphens are kept.
QString MaiusculasSemAcentos(const QString& texto);
// The display mask of n decimals: "#," + n "#" + "0." + n "0" ("#,##0.00" for 2); "#0" for 0.
QString MascaraDeCasas(int casas);
// The lines a text takes in the observation memo of the layout (452 pixels wide, Times New Roman
// 8 pixels high).
int LinhasDoMemo(const QString& texto);
// The image bytes of a logo setting: the file's content when it names a file, else the text.
QByteArray BytesDoLogo(const std::string& logo);
}  // namespace DANFERave

}  // namespace nfe
