/*
 * Copies one order row into a plain structure and draws the insurer sheet from that copy. The
 * constructor fills Dados through LeDados and Empresa through LeEmpresaOS; Monta turns the two
 * into a layout document, and Imprime hands that document to EnviaLayoutOS. Since drawing reads
 * only the copies, moving or editing the dataset after construction does not change the sheet. No
 * detail rows are set: the content sits in the page header and the summary.
 */
#include "norvane/service_orders/UUImpOrdemServicoDadosSeguradora.h"

#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

// Each entry pairs a column name with its printed label, and its position gives the row on the
// sheet. The column name is also the stem of two mark columns: DSEG_FT_ENT_VIDRO leads to
// DSEG_FT_ENT_VIDROOK and DSEG_FT_ENT_VIDROENV.
const char* const kEntrada[5][2] = {{"DSEG_FT_ENT_CHASSI", "CHASSI:"},
                                    {"DSEG_FT_ENT_VIDRO", "VIDRO:"},
                                    {"DSEG_FT_ENT_SINISTRO", "SINISTRO:"},
                                    {"DSEG_FT_ENT_PANORAM", "PANORÂM.:"},
                                    {"DSEG_FT_ENT_OUTRAS", "OUTROS:"}};
// Printed beside kEntrada row by row, matched by position and not by meaning: row 2 puts SINISTRO
// on the left and MARCA N. on the right. Both tables need five entries, the size of the arrays in
// TDadosSeguradoraOS and of the loops.
const char* const kSaida[5][2] = {{"DSEG_FT_SAI_CHASSI", "CHASSI:"},
                                  {"DSEG_FT_SAI_VIDRO", "VIDRO:"},
                                  {"DSEG_FT_SAI_MARCAN", "MARCA N.:"},
                                  {"DSEG_FT_SAI_TROCA", "TROCA:"},
                                  {"DSEG_FT_SAI_OUTRAS", "OUTROS:"}};

// A column absent from the dataset reads as empty text, the same as a blank one, so a mistyped
// column name shows up as an empty place on the sheet and not as an error.
QString Campo(plat::ClientDataSet& ds, const QString& nome) {
  const plat::Field* f = ds.FindField(nome);
  return f ? f->AsString().trimmed() : QString();
}

}  // namespace

// Ordem must already stand on the order to print, because its current row is read here, once.
// Conexao serves only to load the company data.
TFrmUImpOrdemServicoDadosSeguradora::TFrmUImpOrdemServicoDadosSeguradora(plat::Connection& Conexao,
                                                                         plat::ClientDataSet& Ordem)
    : Dados(LeDados(Ordem)), Empresa(LeEmpresaOS(Conexao)) {}

TDadosSeguradoraOS TFrmUImpOrdemServicoDadosSeguradora::LeDados(plat::ClientDataSet& o) {
  TDadosSeguradoraOS d;
  auto c = [&o](const char* n) { return Campo(o, QString::fromLatin1(n)); };
  // The number goes through text, so a missing or non-numeric value becomes 0 and the sheet prints
  // 0 as the order number.
  d.CdOrdemServico = c("CDORDEMSERVICO").toInt();
  // Dates are kept as the field's own text; no date format is applied here or in Monta.
  d.DataEntrada = c("DATAENTRADA");
  d.DataSaida = c("DATASAIDA");
  d.Placa = c("PLACA");
  d.Observacao = c("OBSERVACAOIMPRESSAO");
  d.Veiculo = c("DSEG_VEICULO");
  d.Cor = c("DSEG_COR");
  d.Km = c("DSEG_KM");
  d.Combustivel = c("DSEG_COMBUSTIVEL");
  d.Chassi = c("DSEG_CHASSI");
  d.TipoVeiculo = c("DSEG_TIPOVEICULO");
  d.Segurado = c("DSEG_SEGURADO");
  d.Cpf = c("DSEG_CPF");
  d.Condutor = c("DSEG_CONDUTOR");
  d.Endereco = c("DSEG_ENDERECO");
  d.Cep = c("DSEG_CEP");
  d.Fone = c("DSEG_FONE");
  d.HEntrada = c("DSEG_HENTRADA");
  d.HSaida = c("DSEG_HSAIDA");
  d.HInicio = c("DSEG_HINICIO");
  d.HFim = c("DSEG_HFIM");
  for (int i = 0; i < 5; ++i) {
    // Building the pair turns both arrays into pointers, so although the pair is copied, writing
    // to fotos[i] fills d.Entrada or d.Saida directly.
    for (auto [lista, fotos] : {std::pair{kEntrada, d.Entrada}, std::pair{kSaida, d.Saida}}) {
      const QString nome = QString::fromLatin1(lista[i][0]);
      fotos[i].Rotulo = QString::fromUtf8(lista[i][1]);
      fotos[i].Referencia = Campo(o, nome);
      // Only an exact "S", after trimming, sets a mark; "N", a lower-case "s", an empty value or a
      // missing column leaves it off.
      fotos[i].Ok = Campo(o, nome + QStringLiteral("OK")) == QLatin1String("S");
      fotos[i].Enviada = Campo(o, nome + QStringLiteral("ENV")) == QLatin1String("S");
    }
  }
  return d;
}

bool TFrmUImpOrdemServicoDadosSeguradora::Imprime() const {
  return EnviaLayoutOS(Monta(), QStringLiteral("Impressão Dados de Ordem de Serviço"));
}

// The draw functions capture D, E, f and traco by reference, so they are valid only until this
// method returns; build must run in here, and r must not be kept for later use.
plat::LayoutDocument TFrmUImpOrdemServicoDadosSeguradora::Monta(const TDadosSeguradoraOS& D, const TEmpresaOS& E) {
  plat::BandedReport r(PaginaLayoutOS());
  const double L = r.setup().contentMm().width();
  const plat::LayoutFont f = FonteLayoutOS(9);
  const plat::LayoutPen traco = plat::LayoutPen::solid(0.2);
  // The height must cover everything drawn below: the last photo row starts at 68 + 4 * 8 = 100 mm
  // and ends at 106. Raise it when adding rows.
  r.pageHeader.heightMm = 120;
  r.pageHeader.draw = [&, L](plat::LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, L, 7, E.NomeFantasia, f.sized(12).withBold(), plat::HAlign::Center);
    RotuloValorOS(c, L - 50, 0, 50, 7, QStringLiteral("Nº OS:"), QString::number(D.CdOrdemServico), 10);
    c.rect(QRectF(0, 8, L, 22), traco);
    RotuloValorOS(c, 2, 9, 90, 5, QStringLiteral("Veículo:"), D.Veiculo, 9);
    RotuloValorOS(c, 94, 9, 40, 5, QStringLiteral("Placa:"), D.Placa, 9);
    RotuloValorOS(c, 136, 9, L - 138, 5, QStringLiteral("Cor:"), D.Cor, 9);
    RotuloValorOS(c, 2, 14, 40, 5, QStringLiteral("Km"), D.Km, 9);
    RotuloValorOS(c, 44, 14, 80, 5, QStringLiteral("CHASSI"), D.Chassi, 9);
    // The fuel gauge: the level typed is marked.
    CaixaDeTexto(c, 128, 13, 22, 4, QStringLiteral("Quant."), f.withBold());
    CaixaDeTexto(c, 128, 17, 22, 4, QStringLiteral("Combustível"), f.withBold());
    // The first text is what gets printed, the second the stored value it is compared with. The
    // match is exact: "1/2" shades the ½ box, while another spelling such as "2/4" shades none.
    const std::pair<const char*, const char*> niveis[] = {{"E", "E"}, {"¼", "1/4"}, {"½", "1/2"}, {"¾", "3/4"}, {"F", "F"}};
    double x = 152;
    for (const auto& [rotulo, valor] : niveis) {
      const bool marcado = D.Combustivel == QLatin1String(valor);
      c.rect(QRectF(x, 14, 8, 6), traco, marcado ? QColor(Qt::lightGray) : QColor());
      CaixaDeTexto(c, x, 14, 8, 6, QString::fromUtf8(rotulo), f, plat::HAlign::Center);
      // Boxes are 8 mm wide with 1 mm between them, so they start at 152, 161, 170, 179 and 188
      // and the gauge ends at 196 mm.
      x += 9;
    }
    RotuloValorOS(c, 2, 22, 80, 5, QStringLiteral("Data Entrada:"), D.DataEntrada, 9);
    RotuloValorOS(c, 84, 22, 80, 5, QStringLiteral("Data Saída:"), D.DataSaida, 9);
    c.rect(QRectF(0, 31, L, 22), traco);
    RotuloValorOS(c, 2, 32, 130, 5, QStringLiteral("Segurado/Particular:"), D.Segurado, 9);
    RotuloValorOS(c, 134, 32, L - 136, 5, QStringLiteral("CPF"), D.Cpf, 9);
    RotuloValorOS(c, 2, 37, L - 4, 5, QStringLiteral("Condutor:"), D.Condutor, 9);
    RotuloValorOS(c, 2, 42, 110, 5, QStringLiteral("Endereço:"), D.Endereco, 9);
    RotuloValorOS(c, 114, 42, 40, 5, QStringLiteral("CEP"), D.Cep, 9);
    RotuloValorOS(c, 156, 42, L - 158, 5, QStringLiteral("Fone"), D.Fone, 9);
    RotuloValorOS(c, 2, 47, 60, 5, QStringLiteral("Hs. Entrada:"), D.HEntrada, 9);
    RotuloValorOS(c, 64, 47, 60, 5, QStringLiteral("Hs. Saída:"), D.HSaida, 9);
    RotuloValorOS(c, 126, 47, L - 128, 5, QStringLiteral("Tipo Veíc.:"), D.TipoVeiculo, 9);
    CaixaDeTexto(c, 0, 55, L, 6, QStringLiteral("CONTROLE DE FOTOS"), f.sized(10).withBold(), plat::HAlign::Center);
    const double meio = L / 2;
    CaixaDeTexto(c, 2, 62, meio - 4, 5, QStringLiteral(":: ENTRADA ..................."), f.withBold());
    CaixaDeTexto(c, meio + 2, 62, meio - 4, 5, QStringLiteral(":: SAÍDA ..................."), f.withBold());
    for (int i = 0; i < 5; ++i) {
      // Rows are 8 mm apart: the third one, i = 2, starts at 84 mm.
      const double y = 68 + i * 8;
      // One pass draws the entry photo from the left edge and the exit photo from the middle with
      // the same offsets. The last text box ends 99 mm after x0, so a wider block would run from
      // the entry half into the exit half.
      for (auto [x0, foto] : {std::pair{0.0, &D.Entrada[i]}, std::pair{meio, &D.Saida[i]}}) {
        RotuloValorOS(c, x0 + 2, y, 58, 6, foto->Rotulo, foto->Referencia, 9);
        c.rect(QRectF(x0 + 62, y + 1, 4, 4), traco, foto->Ok ? QColor(Qt::black) : QColor());
        CaixaDeTexto(c, x0 + 67, y, 8, 6, QStringLiteral("OK"), f);
        c.rect(QRectF(x0 + 76, y + 1, 4, 4), traco, foto->Enviada ? QColor(Qt::black) : QColor());
        CaixaDeTexto(c, x0 + 81, y, 18, 6, QStringLiteral("ENVIADO"), f);
      }
    }
  };
  // Coordinates start again at 0 in this band. The frame takes 28 of the 30 mm, leaving 2 mm below
  // it.
  r.summary.heightMm = 30;
  r.summary.draw = [&, L](plat::LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 0, L, 28), traco);
    CaixaDeTexto(c, 2, 1, 30, 4, QStringLiteral("HORÁRIO"), f.withBold());
    CaixaDeTexto(c, 2, 5, 30, 4, QStringLiteral("INICIALIZAÇÃO"), f.withBold());
    CaixaDeTexto(c, 34, 2, 40, 6, D.HInicio, f);
    CaixaDeTexto(c, 80, 1, 30, 4, QStringLiteral("HORÁRIO"), f.withBold());
    CaixaDeTexto(c, 80, 5, 30, 4, QStringLiteral("FINALIZAÇÃO"), f.withBold());
    CaixaDeTexto(c, 112, 2, 40, 6, D.HFim, f);
    RotuloValorOS(c, 2, 12, L - 4, 6, QStringLiteral("OBS:"), D.Observacao, 9);
  };
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão Dados de Ordem de Serviço"));
  return doc;
}
