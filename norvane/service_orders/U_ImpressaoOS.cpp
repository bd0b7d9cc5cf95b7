/*
 * Turns a service order into paper in two ways: a fixed-column text page, and helpers for graphic
 * report layouts. LeOSImpressao copies the order, its lines and the looked-up names out of the
 * datasets into a TOSImpressao, and the drawing code then works from that copy. TMontadorTextoOS
 * writes the text page from top to bottom, carrying the next free line from block to block and
 * breaking pages at fixed line numbers. The customer header is the shared CabecalhoImpressao, so
 * it has to be filled before ImprimeTextoOS is called. Finished printouts leave through
 * EnviaTextoOS or EnviaLayoutOS, which first look for a replacement destination and otherwise open
 * the printer or the preview.
 */
#include "norvane/service_orders/U_ImpressaoOS.h"

#include <QDialog>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <map>
#include <memory>

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/NumberMask.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

using plat::ClientDataSet;
using plat::Decimal;
using plat::TextStyle;

namespace {

// These three readers accept a field that the dataset does not have and give an empty text or zero
// for it. Datasets with different field sets can therefore feed the same structures, but a
// misspelt field name shows up only as a blank on paper.
QString Txt(ClientDataSet& ds, const char* nome) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(nome));
  return f ? f->AsString().trimmed() : QString();
}
Decimal Dec(ClientDataSet& ds, const char* nome) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(nome));
  return f ? f->AsDecimal() : Decimal();
}
int Int(ClientDataSet& ds, const char* nome) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(nome));
  return f ? f->AsInteger() : 0;
}

// Looks up one text by an integer key. The SQL must name its parameter PCHAVE and have the wanted
// text as its first column. Key 0 means no reference and runs no query; a key without a row gives
// an empty text.
QString Nome(plat::Connection& c, const char* sql, int chave) {
  if (chave == 0) return {};
  const auto r = c.queryOne(sql, {{"PCHAVE", chave}});
  return r ? (*r)[0].asString().trimmed() : QString();
}

// The lines of a dataset, from the first row; the dataset goes back to the row it was on.
std::vector<TLinhaOS> LeLinhas(plat::Connection& c, ClientDataSet& ds, bool Produtos) {
  std::vector<TLinhaOS> linhas;
  // A closed dataset counts as a list without lines, so its table is left out of the printout.
  if (!ds.Active()) return linhas;
  const bool temNumOriginal = ds.FindField(QStringLiteral("NUMORIGINAL")) != nullptr;
  const int atual = ds.RecNo();
  // Part numbers already looked up, by product code. Five lines of the same product cost one
  // query, and an empty answer is remembered too.
  std::map<int, QString> numeros;
  // The loop moves the caller's own cursor, so the controls are held off until the row has been
  // put back.
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    TLinhaOS l;
    l.CdItem = Int(ds, "CDITEMORDEMSERVICO");
    l.CdProduto = Int(ds, "CDPRODUTO");
    l.Quantidade = TextoDecimal(Dec(ds, "QUANTIDADE"));
    l.Descricao = Txt(ds, "DESCRICAO");
    l.Mecanicos = Txt(ds, "MECANICOS");
    l.ValorUnitario = Dec(ds, "VALORUNITARIO");
    l.ValorTotal = Dec(ds, "VALORTOTAL");
    l.Desconto = Dec(ds, "DESCONTO");
    l.ValorCDesc = Dec(ds, "VALORCDESC");
    if (Produtos) {
      // The number carried by the line wins, even when it is blank; the product register is asked
      // only when the dataset has no such field at all.
      if (temNumOriginal) {
        l.NumOriginal = Txt(ds, "NUMORIGINAL");
      } else if (l.CdProduto != 0) {
        auto it = numeros.find(l.CdProduto);
        if (it == numeros.end())
          it = numeros.emplace(l.CdProduto, Nome(c, "SELECT NUMORIGINAL FROM PRODUTO WHERE CDPRODUTO = :PCHAVE",
                                                 l.CdProduto)).first;
        l.NumOriginal = it->second;
      }
    }
    linhas.push_back(std::move(l));
  }
  // The row is restored before the controls are enabled again, so they resume on the row the user
  // had. A record number of 0 or less names no row to return to.
  if (atual > 0) ds.SetRecNo(atual);
  ds.EnableControls();
  return linhas;
}

// ---- The text page ---------------------------------------------------------------------------

constexpr TextStyle N = TextStyle::cpi12();
constexpr TextStyle B = TextStyle::cpi12(true);
constexpr TextStyle E = TextStyle::expanded();
constexpr TextStyle EB = TextStyle::expanded().withBold();
constexpr TextStyle C10 = TextStyle::cpi10();

// One blank and 92 dashes fill columns 1 to 93, with the dashes starting at column 2. Column 1
// stays free for the left border, and the right border at 94 lies just past the end.
const QString kRegra = QStringLiteral(" ") + QString(92, QLatin1Char('-'));
// Written from column 2 this ends at column 60, short of the middle border of the totals at 63.
// The 29-dash rule below starts at 64 and ends at 92, just before the border at 93.
const QString kRegra59 = QString(59, QLatin1Char('-'));
const QString kRegra29 = QString(29, QLatin1Char('-'));

// Columns of the page (12 per inch) that a text takes in its own pitch.
double Largura(const QString& t, const TextStyle& s) {
  // Scales the character count to the 12-per-inch grid: ten characters printed at 10 per inch take
  // 10 * 12 / 10 = 12 columns.
  return double(t.size()) * 12.0 / plat::charactersPerInch(s.pitch, plat::Pitch::Cpi12);
}

// What differs between the line tables: the name, the border columns, and how heads and one row
// are written on a given line. Tabela does the paging for all of them, so these callbacks write on
// the line they are given and never break a page.
struct TTabela {
  QString Nome;
  std::vector<int> Separadores;
  std::function<void(plat::TextDocument&, int)> Titulos;
  std::function<void(plat::TextDocument&, int, const TLinhaOS&)> Linha;
};

// Builds one text printout. linha_ is the next free line of the current page, and each block
// starts there and leaves it just below itself. The order, company and header are held by
// reference and must outlive the builder.
class TMontadorTextoOS {
 public:
  TMontadorTextoOS(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab,
                   TModeloTextoOS Modelo)
      : os_(OS), emp_(Empresa), cab_(Cab), modelo_(Modelo), doc_(Configuracao(Modelo)) {}

  // Call it once per object, because the document is moved out at the end. An empty product or
  // service list prints no table, not even its heads.
  plat::TextDocument Monta() {
    Cabecalho();
    if (!os_.Produtos.empty()) {
      Tabela(TabelaProdutos(), os_.Produtos);
      if (linha_ >= 53) Quebra(linha_);
    }
    if (!os_.Servicos.empty()) Tabela(TabelaServicos(), os_.Servicos);
    if (linha_ >= 51) Quebra(linha_);
    Totais();
    return std::move(doc_);
  }

 private:
  static plat::TextPageSettings Configuracao(TModeloTextoOS m) {
    plat::TextPageSettings s;
    // The break limits of 58, 53 and 51 are fixed numbers and do not follow this value. The lowest
    // line they let the page reach is 64, so a shorter form means lowering them as well.
    s.lines = m == TModeloTextoOS::Reimpressao ? 66 : 67;
    s.columns = 99;
    s.linesPerInch = 6;
    s.defaultPitch = plat::Pitch::Cpi12;
    s.model = plat::PrinterModel::Epson;
    s.transliterate = true;
    s.title = QStringLiteral("IMPRESSÃO DE PEDIDOS");
    s.previewCaption = QStringLiteral("IMPRESÃO ORÇAMENTO - NORVANE");
    return s;
  }

  void Escreve(int l, int c, const QString& t, TextStyle s = N) { doc_.write(l, c, t, s); }
  // Centred on a column, measured in its own pitch; never left of column 1.
  void Centro(int l, int c, const QString& t, TextStyle s) {
    // Half the printed width is taken off the centre, and the added 0.5 rounds to the nearest
    // column. Twenty characters at 12 per inch, centred on 43, start at int(33.5) = 33. A text too
    // wide for the left side starts at column 1.
    const int inicio = int(c - Largura(t, s) / 2.0 + 0.5);
    doc_.write(l, inicio < 1 ? 1 : inicio, t, s);
  }
  void Regra(int l) { Escreve(l, 1, kRegra); }
  void Barras(int l, const std::vector<int>& colunas) {
    for (int c : colunas) Escreve(l, c, QStringLiteral("|"));
  }
  void Moeda(int l, int c, const Decimal& v, TextStyle s = N) { doc_.writeNumber(l, c, v, MascaraValor, s); }

  QString DataHora() const {
    return QStringLiteral(" DATA: ") + os_.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("      HORA ") +
           os_.Hora.toString(QStringLiteral("hh:mm:ss"));
  }
  QString Vendedor() const { return QStringLiteral(" VD: ") + os_.NomeFunc.left(10); }

  void Cabecalho() {
    Centro(1, 43, emp_.NomeFantasia, E);
    Centro(2, 43, emp_.Endereco + QStringLiteral(" - ") + emp_.Cidade + QStringLiteral(" - ") + emp_.Uf, N);
    Centro(3, 43, emp_.Telefone, E);
    Regra(4);
    Escreve(5, 2, QStringLiteral("N. ORDEM SERVIÇO : "));
    Escreve(5, 23, QString::number(os_.CdOrdemServico), EB);
    Escreve(5, 38, DataHora());
    Escreve(5, 78, Vendedor());
    Regra(6);
    Escreve(7, 2, QStringLiteral("CLIENTE: "));
    Escreve(7, 11, cab_.NomeCliente, B);
    Escreve(8, 2, QStringLiteral("END: ") + cab_.Endereco);
    Escreve(8, 51, QStringLiteral("BAIRRO: ") + cab_.Bairro);
    Escreve(9, 2, QStringLiteral("CPF/CNPJ: ") + cab_.CpfCnpj);
    Escreve(9, 51, QStringLiteral("CIDADE: ") + cab_.Cidade);
    Escreve(9, 86, QStringLiteral("UF: ") + cab_.Estado);
    Escreve(10, 2, QStringLiteral("PLACA: ") + cab_.Placa);
    Escreve(10, 51, QStringLiteral("FONE: ") + cab_.Fone);
    if (modelo_ == TModeloTextoOS::Ordem) {
      // The extra fields carry their own captions.
      Escreve(11, 2, cab_.Motorista);
      Escreve(11, 51, cab_.Frota);
    } else {
      Escreve(11, 2, QStringLiteral("MOTORISTA: ") + cab_.Motorista);
      Escreve(11, 51, QStringLiteral("FROTA: ") + cab_.Frota);
    }
    Escreve(12, 2, QStringLiteral("DATA ENTRADA: ") + cab_.DataEntrada);
    Escreve(12, 51, QStringLiteral("DATA SAIDA: ") + cab_.DataSaida);
    // The side borders are drawn in one pass after the texts, which start at column 2 or later and
    // so leave column 1 free.
    for (int l = 5; l <= 12; ++l) Barras(l, {1, 94});
    Regra(13);
    linha_ = 14;
  }

  void CabecalhoContinuacao() {
    // Counted before it is printed: the first page carries no number, and the first continuation
    // shows 2.
    ++pagina_;
    Centro(1, 6, QStringLiteral(" CONTINUAÇÃO DA ORDEM DE SERVIÇO: "), C10);
    Centro(1, 46, QString::number(os_.CdOrdemServico), E);
    Centro(1, 71, QStringLiteral("   Pag. ") + QString::number(pagina_), E);
    Regra(2);
    Escreve(3, 38, DataHora());
    Escreve(3, 78, Vendedor());
    Regra(4);
    linha_ = 5;
  }

  // The continuation footer from line F, then the next page with its heading.
  void Quebra(int F) {
    Regra(F);
    Escreve(F + 1, 16, QStringLiteral("    CONTINUACAO NA PROXIMA PAG.  -------------------> "));
    doc_.newPage();
    CabecalhoContinuacao();
  }

  void TituloTabela(const TTabela& t) {
    const int n = linha_;
    Escreve(n + 1, 2, t.Nome, E);
    Regra(n + 2);
    t.Titulos(doc_, n + 3);
    Barras(n + 3, t.Separadores);
    Regra(n + 4);
    linha_ = n + 5;
  }

  // Prints the rows one line each and repeats the title block after every page break. On return
  // linha_ is the line below the closing rule.
  void Tabela(const TTabela& t, const std::vector<TLinhaOS>& linhas) {
    TituloTabela(t);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      t.Linha(doc_, linha_, linhas[i]);
      Barras(linha_, t.Separadores);
      if (linha_ >= 58 && i + 1 < linhas.size()) {
        Quebra(linha_ + 1);
        TituloTabela(t);
      } else {
        ++linha_;
      }
    }
    Regra(linha_);
    ++linha_;
  }

  TTabela TabelaProdutos() const {
    // Column on which the part number is right-aligned, before the border at 14; the mechanics'
    // copy keeps one more column clear.
    const int fimNumero = modelo_ == TModeloTextoOS::Mecanicos ? 12 : 13;
    TTabela t;
    t.Nome = QStringLiteral("PRODUTOS");
    // Border columns, tied by hand to the spacing of the head text and to the positions in the row
    // writer below. Moving one of them means changing all three places.
    t.Separadores = {1, 14, 20, 54, 64, 74, 83, 94};
    t.Titulos = [](plat::TextDocument& d, int l) {
      d.write(l, 2,
              QStringLiteral(" N. ORIGINAL ") + QStringLiteral(" QTDE ") + QStringLiteral(" DESCRICAO PRODUTO        ") +
                  QStringLiteral("         VL UNIT ") + QStringLiteral(" TOT BRUTO ") + QStringLiteral("DESCONTO") +
                  QStringLiteral("  VL TOTAL "),
              B);
    };
    // The end column is captured by value because the table is used after this method has
    // returned.
    t.Linha = [fimNumero](plat::TextDocument& d, int l, const TLinhaOS& x) {
      if (!x.NumOriginal.isEmpty()) d.writeRight(l, fimNumero, x.NumOriginal, N);
      // Centres the quantity on column 17, midway between the borders at 14 and 20: "2" goes at 17
      // and "1,5" at 17 - 1 = 16. An even length leans to the right, so "10" also starts at 17.
      const int inicio = 17 - (int(x.Quantidade.size()) - 1) / 2;
      d.write(l, inicio < 1 ? 1 : inicio, x.Quantidade, N);
      d.write(l, 21, x.Descricao.left(26), N);
      d.writeNumber(l, 56, x.ValorUnitario, MascaraValor, N);
      d.writeNumber(l, 66, x.ValorTotal, MascaraValor, N);
      d.writeNumber(l, 75, x.Desconto, MascaraValor, N);
      d.writeNumber(l, 85, x.ValorCDesc, MascaraValor, N);
    };
    return t;
  }

  // The mechanics' copy gives up width in the description to make room for a column of names.
  // Neither form has a discount column; only the gross and the final value are printed.
  TTabela TabelaServicos() const {
    TTabela t;
    t.Nome = QStringLiteral("SERVIÇOS");
    if (modelo_ == TModeloTextoOS::Mecanicos) {
      t.Separadores = {1, 8, 43, 59, 70, 82, 94};
      t.Titulos = [](plat::TextDocument& d, int l) {
        d.write(l, 2, QStringLiteral(" QTDE "), B);
        d.write(l, 9, QStringLiteral(" DESCRICAO DE SERVICO "), B);
        d.write(l, 44, QStringLiteral(" MECANICO "), B);
        d.write(l, 60, QStringLiteral(" VLR UNIT "), B);
        d.write(l, 71, QStringLiteral(" TOT BRUTO "), B);
        d.write(l, 83, QStringLiteral(" VLR TOTAL"), B);
      };
      t.Linha = [](plat::TextDocument& d, int l, const TLinhaOS& x) {
        if (!x.Quantidade.isEmpty()) d.writeRight(l, 4, x.Quantidade, N);
        // The description ends before the border at column 43, clear of the mechanics at 44.
        d.write(l, 10, x.Descricao.left(33), N);
        // Fifteen characters from column 44 end at 58, just before the border at 59.
        d.write(l, 44, x.Mecanicos.left(15), N);
        d.writeNumber(l, 61, x.ValorUnitario, MascaraValor, N);
        d.writeNumber(l, 73, x.ValorTotal, MascaraValor, N);
        d.writeNumber(l, 85, x.ValorCDesc, MascaraValor, N);
      };
    } else {
      t.Separadores = {1, 8, 56, 67, 79, 94};
      t.Titulos = [](plat::TextDocument& d, int l) {
        d.write(l, 2, QStringLiteral(" QTDE "), B);
        d.write(l, 9, QStringLiteral(" DESCRICAO DE SERVICO "), B);
        d.write(l, 57, QStringLiteral(" VLR UNIT "), B);
        d.write(l, 68, QStringLiteral(" TOT BRUTO "), B);
        d.write(l, 80, QStringLiteral(" VLR TOTAL "), B);
      };
      t.Linha = [](plat::TextDocument& d, int l, const TLinhaOS& x) {
        if (!x.Quantidade.isEmpty()) d.writeRight(l, 5, x.Quantidade, N);
        // Without the mechanics the border is at 56, so 35 characters from column 10 end at 44,
        // well clear of it.
        d.write(l, 10, x.Descricao.left(35), N);
        d.writeNumber(l, 57, x.ValorUnitario, MascaraValor, N);
        d.writeNumber(l, 70, x.ValorTotal, MascaraValor, N);
        d.writeNumber(l, 83, x.ValorCDesc, MascaraValor, N);
      };
    }
    return t;
  }

  // Writes the summary as two halves side by side, every position counted from the starting line
  // t. The caller must have made sure that the whole block fits on the page.
  void Totais() {
    const int t = linha_;
    Regra(t);
    // Left part.
    Escreve(t + 1, 2, QStringLiteral("CONDIÇÕES: ") + os_.Prazo);
    Escreve(t + 2, 2, kRegra59);
    Escreve(t + 3, 2, QStringLiteral("FORMA DE PAGAMENTO: ") + os_.FormaPag);
    Escreve(t + 4, 2, kRegra59);
    Escreve(t + 5, 2, QStringLiteral("AUTORIZADO POR: ") + os_.AutorizadoPor.left(30));
    Escreve(t + 6, 2, kRegra59);
    // Right part.
    Escreve(t + 1, 63, QStringLiteral(" TOTAL DAS PEÇAS  : "));
    // Parts and labour are each shown net of their own discount: parts of 500 with a discount of
    // 20 print as 480.
    Moeda(t + 1, 84, os_.ValorTotalSoProdutos - os_.DescontoProdutos, B);
    Escreve(t + 2, 63, QStringLiteral(" TOTAL MÃO OBRA   : "));
    Moeda(t + 2, 84, os_.ValorTotalSoServicos - os_.DescontoServicos, B);
    Escreve(t + 3, 64, QStringLiteral("                 ------------"));
    Escreve(t + 4, 63, QStringLiteral(" SUB TOTAL: "));
    Moeda(t + 4, 84, os_.ValorTotal, B);
    Escreve(t + 5, 63, QStringLiteral(" SERVIÇOS TERCEIRO: "));
    Moeda(t + 5, 84, os_.ValorTerceiros, B);
    Escreve(t + 6, 63, QStringLiteral(" DESCONTO: "));
    Moeda(t + 6, 84, os_.Desconto, B);
    Escreve(t + 7, 64, kRegra29);
    Escreve(t + 8, 63, QStringLiteral(" TOTAL :            "), C10);
    Moeda(t + 8, 75, os_.ValorCDesc, E);

    int fim;  // the closing rule
    if (modelo_ == TModeloTextoOS::Ordem) {
      Escreve(t + 7, 2, QStringLiteral("OBSERVAÇÕES: ") + os_.Observacao.left(45));
      Escreve(t + 10, 2, kRegra59);
      Escreve(t + 11, 2, QStringLiteral(" ASSINATURA: "));
      Escreve(t + 9, 64, kRegra29);
      const std::pair<const char*, Decimal> formas[] = {{" VL DINHEIRO:  ", os_.ValorEmDinheiro},
                                                        {" VL CHEQUE:  ", os_.ValorEmCheque},
                                                        {" VL PRAZO:  ", os_.ValorEmNota},
                                                        {" VL CARTÃO:  ", os_.ValorEmCartao}};
      // Counts the payment lines printed, so kinds with a zero amount leave no gap. Cash and card
      // alone take t + 10 and t + 11.
      int n = 0;
      for (const auto& [rotulo, valor] : formas) {
        if (valor.isZero()) continue;
        Escreve(t + 10 + n, 63, QString::fromUtf8(rotulo));
        Moeda(t + 10 + n, 84, valor, B);
        ++n;
      }
      // The rule follows the last payment line.
      fim = t + 10 + (n > 2 ? n : 2);
    } else {
      Escreve(t + 7, 2, QStringLiteral("OBSERVAÇÕES: "));
      Escreve(t + 8, 2, kRegra59);
      Escreve(t + 9, 2, QStringLiteral(" ASSINATURA: "));
      fim = t + 10;
    }
    // Borders are written last and stop above the closing rule. The texts placed at column 63
    // begin with a blank, which is the cell the middle border takes.
    for (int l = t + 1; l < fim; ++l) {
      Escreve(l, 1, QStringLiteral("|"));
      Escreve(l, 63, QStringLiteral("|"));
      // The expanded total runs over column 93: its border is left out on that line.
      if (l != t + 8) Escreve(l, 93, QStringLiteral("|"));
    }
    Regra(fim);
    linha_ = fim + 1;
  }

  const TOSImpressao& os_;
  const TEmpresaOS& emp_;
  const TCabecalhoImpressao& cab_;
  TModeloTextoOS modelo_;
  plat::TextDocument doc_;
  int linha_ = 1;
  int pagina_ = 1;
};

// The replacement destinations live in function-local statics, created on first use and shared by
// the whole program. While one is empty, the printouts go to the real printer or preview.
TDestinoTextoOS& DestinoTexto() {
  static TDestinoTextoOS d;
  return d;
}
TDestinoLayoutOS& DestinoLayout() {
  static TDestinoLayoutOS d;
  return d;
}

}  // namespace

TOSImpressao LeOSImpressao(plat::Connection& Conexao, ClientDataSet& Ordem, ClientDataSet& Produtos,
                           ClientDataSet& Servicos) {
  TOSImpressao os;
  os.CdOrdemServico = Int(Ordem, "CDORDEMSERVICO");
  os.CdCliente = Int(Ordem, "CDCLIENTE");
  os.NomeCliente = Txt(Ordem, "NOMECLIENTE");
  // When the dataset lacks one of these fields, the date or time stays invalid, as it was
  // default-constructed.
  if (const plat::Field* f = Ordem.FindField(QStringLiteral("DATA"))) os.Data = f->AsDate();
  if (const plat::Field* f = Ordem.FindField(QStringLiteral("HORA"))) os.Hora = f->AsTime();
  if (const plat::Field* f = Ordem.FindField(QStringLiteral("DATAENTRADA"))) os.DataEntrada = f->AsDate();
  if (const plat::Field* f = Ordem.FindField(QStringLiteral("DATASAIDA"))) os.DataSaida = f->AsDate();
  // A salesman who has been dismissed gives a blank name here. The mechanic below is looked up
  // without that condition and keeps his name.
  os.NomeFunc = Nome(Conexao, "SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCHAVE AND DTDEMISSAO IS NULL",
                     Int(Ordem, "CDFUNC"));
  os.NomeMecanico = Nome(Conexao, "SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCHAVE", Int(Ordem, "CDFUNCMEC"));
  os.Prazo = Nome(Conexao, "SELECT DESCRICAO FROM PRAZOSPGTO WHERE CDPRAZO = :PCHAVE", Int(Ordem, "CDPRAZO"));
  os.FormaPag = Nome(Conexao, "SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :PCHAVE", Int(Ordem, "CDFORMAPAG"));
  os.AutorizadoPor = Txt(Ordem, "AUTORIZADOPOR");
  os.Placa = Txt(Ordem, "PLACA");
  os.Observacao = Txt(Ordem, "OBSERVACAOIMPRESSAO");
  os.ValorTotalSoProdutos = Dec(Ordem, "VALORTOTALSOPRODUTOS");
  os.DescontoProdutos = Dec(Ordem, "DESCONTOPRODUTOS");
  os.ValorTotalSoServicos = Dec(Ordem, "VALORTOTALSOSERVICOS");
  os.DescontoServicos = Dec(Ordem, "DESCONTOSERVICOS");
  os.ValorTotalProdutos = Dec(Ordem, "VALORTOTALPRODUTOS");
  os.ValorTotal = Dec(Ordem, "VALORTOTAL");
  os.ValorTerceiros = Dec(Ordem, "VALORTERCEIROS");
  os.Desconto = Dec(Ordem, "DESCONTO");
  os.ValorCDesc = Dec(Ordem, "VALORCDESC");
  os.ValorEmDinheiro = Dec(Ordem, "VALOREMDINHEIRO");
  os.ValorEmCheque = Dec(Ordem, "VALOREMCHEQUE");
  os.ValorEmNota = Dec(Ordem, "VALOREMNOTA");
  os.ValorEmCartao = Dec(Ordem, "VALOREMCARTAO");
  // Taken from the row the services are standing on, which need not be the first. An empty or
  // closed dataset leaves it blank.
  if (Servicos.Active() && !Servicos.IsEmpty()) os.ServicoAtual = Txt(Servicos, "DESCRICAO");
  os.Produtos = LeLinhas(Conexao, Produtos, true);
  os.Servicos = LeLinhas(Conexao, Servicos, false);
  return os;
}

// Uses the company with the lowest key. The values are read by position, so the column list and
// the indexes below must change together; without any company row, all texts stay empty.
TEmpresaOS LeEmpresaOS(plat::Connection& Conexao) {
  TEmpresaOS e;
  const auto r = Conexao.queryOne(
      "SELECT FIRST 1 NOMEFANTASIA, ENDERECO, NUMERO, CIDADE, UF, TELEFONE, EMAIL, FOTO FROM EMPRESA ORDER BY CDEMPRESA");
  if (!r) return e;
  e.NomeFantasia = (*r)[0].asString().trimmed();
  e.Endereco = (*r)[1].asString().trimmed();
  e.Numero = (*r)[2].asString().trimmed();
  e.Cidade = (*r)[3].asString().trimmed();
  e.Uf = (*r)[4].asString().trimmed();
  e.Telefone = (*r)[5].asString().trimmed();
  e.Email = (*r)[6].asString().trimmed();
  const QByteArray foto = (*r)[7].asBytes();
  // The image format is detected from the bytes; data Qt cannot read leaves a null image.
  if (!foto.isEmpty()) e.Foto.loadFromData(foto);
  return e;
}

bool PreencheClienteCabecalhoOS(plat::Connection& Conexao, int CdCliente, const QString& NomeDigitado, int Fones,
                                bool ComNumero) {
  // Emptying comes first so that nothing of the previous customer remains. Vehicle, driver and
  // date fields therefore have to be set after this call, not before.
  CabecalhoImpressao.Limpa();
  bool achou = false;
  if (CdCliente != 0) {
    const auto c = Conexao.queryOne(
        "SELECT NOME, ENDERECO, ENDER_NUMERO, BAIRRO, CIDADE, ESTADO, CPF_CNPJ, IE FROM CLIENTE "
        "WHERE CDCLIENTE = :PCDCLIENTE",
        {{"PCDCLIENTE", CdCliente}});
    if (c) {
      achou = true;
      CabecalhoImpressao.NomeCliente = (*c)[0].asString().trimmed();
      CabecalhoImpressao.Endereco = (*c)[1].asString().trimmed();
      if (ComNumero) CabecalhoImpressao.Endereco += QStringLiteral("   N ") + (*c)[2].asString().trimmed();
      CabecalhoImpressao.Bairro = (*c)[3].asString().trimmed();
      CabecalhoImpressao.Cidade = (*c)[4].asString().trimmed();
      CabecalhoImpressao.Estado = (*c)[5].asString().trimmed();
      CabecalhoImpressao.CpfCnpj = (*c)[6].asString().trimmed();
      CabecalhoImpressao.Ie = (*c)[7].asString().trimmed();
      const auto fones = Conexao.query("SELECT FONE FROM FONE WHERE CDCLIENTE = :PCDCLIENTE ORDER BY CDFONE",
                                       {{"PCDCLIENTE", CdCliente}});
      for (int i = 0; i < int(fones.size()) && i < Fones; ++i)
        CabecalhoImpressao.Fone += FormataTelefone(fones[i][0].asString().trimmed()) + QLatin1Char(' ');
    }
  }
  // Also covers a registered customer whose name is blank: the typed name is printed with the
  // registered address, and the result is still true.
  if (CabecalhoImpressao.NomeCliente.isEmpty()) CabecalhoImpressao.NomeCliente = NomeDigitado;
  return achou;
}

plat::TextDocument MontaTextoOS(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab,
                                TModeloTextoOS Modelo) {
  return TMontadorTextoOS(OS, Empresa, Cab, Modelo).Monta();
}

// The order is read at the moment of printing, while the header is taken from CabecalhoImpressao
// as it stands. Call PreencheClienteCabecalhoOS and set the remaining header fields first.
bool ImprimeTextoOS(plat::Connection& Conexao, ClientDataSet& Ordem, ClientDataSet& Produtos, ClientDataSet& Servicos,
                    TModeloTextoOS Modelo, bool Previa) {
  const TOSImpressao os = LeOSImpressao(Conexao, Ordem, Produtos, Servicos);
  return EnviaTextoOS(MontaTextoOS(os, LeEmpresaOS(Conexao), CabecalhoImpressao, Modelo), Previa,
                      ImpressoraDoDocumento(QStringLiteral("PEDIDO/OS")));
}

QString MoedaOS(const Decimal& Valor) { return FormataMascara(Valor); }

std::vector<TSlotPagamentoOS> SlotsPagamentoOS(const TOSImpressao& OS) {
  const std::pair<const char*, const Decimal*> formas[] = {{"VL. EM DINHEIRO", &OS.ValorEmDinheiro},
                                                           {"VL. EM CHEQUE", &OS.ValorEmCheque},
                                                           {"VL. À PRAZO", &OS.ValorEmNota},
                                                           {"VL. EM CARTÃO", &OS.ValorEmCartao}};
  // Starts with three blank slots so that a layout always finds them. With 50 by cheque and 20 by
  // card, the first slot is the cheque, the second the card and the third stays blank.
  std::vector<TSlotPagamentoOS> lugares(3);
  std::size_t livre = 0;
  for (const auto& [legenda, valor] : formas) {
    if (valor->isZero()) continue;
    // Reached with all slots taken only when the fourth kind is paid as well.
    if (livre == lugares.size()) lugares.emplace_back();
    lugares[livre].Legenda = QString::fromUtf8(legenda);
    lugares[livre].Valor = MoedaOS(*valor);
    ++livre;
  }
  return lugares;
}

plat::PageSetup PaginaLayoutOS() { return plat::PageSetup::letter().withMargins(8, 10, 5, 10); }

plat::LayoutFont FonteLayoutOS(double Pontos) { return plat::LayoutFont{QStringLiteral("Courier New"), Pontos}; }

void RotuloValorOS(plat::LayoutCanvas& C, double X, double Y, double W, double H, const QString& Rotulo,
                   const QString& Valor, double Pontos) {
  const plat::LayoutFont f = FonteLayoutOS(Pontos);
  // Measured in bold because the caption is drawn in bold, plus a gap of 1.5 mm. A 20 mm caption
  // in a 60 mm box leaves 38.5 mm for the value; if the caption takes the whole box, the value is
  // not drawn.
  const double w = plat::TextMetrics::widthMm(Rotulo, f.withBold()) + 1.5;
  CaixaDeTexto(C, X, Y, w, H, Rotulo, f.withBold());
  if (W > w) CaixaDeTexto(C, X + w, Y, W - w, H, Valor, f);
}

void TitulosTabelaOS(plat::LayoutCanvas C, const std::vector<TColunaOS>& Colunas, double Largura, double H) {
  const plat::LayoutPen traco = plat::LayoutPen::solid(0.2);
  C.rect(QRectF(0, 0, Largura, H), traco);
  for (const TColunaOS& k : Colunas) {
    if (!k.Visivel) continue;
    CaixaDeTexto(C, k.X + 1, 0, k.W - 2, H, k.Titulo, FonteLayoutOS().withBold(), k.Alinhamento);
    // The left edge at 0 already belongs to the box, so only the columns further in get a
    // separator.
    if (k.X > 0) C.verticalLine(k.X, 0, H, traco);
  }
}

void LinhaTabelaOS(plat::LayoutCanvas C, const std::vector<TColunaOS>& Colunas, const QStringList& Textos,
                   double Largura, double H) {
  const plat::LayoutPen traco = plat::LayoutPen::solid(0.2);
  // Texts are matched to columns by index, hidden columns included, so a hidden column still needs
  // its entry in Textos. The shorter of the two lists ends the row.
  for (int i = 0; i < int(Colunas.size()) && i < Textos.size(); ++i) {
    const TColunaOS& k = Colunas[std::size_t(i)];
    if (!k.Visivel) continue;
    CaixaDeTexto(C, k.X + 1, 0, k.W - 2, H, Textos[i], FonteLayoutOS(), k.Alinhamento);
    C.verticalLine(k.X, 0, H, traco);
  }
  // A row draws no box of its own: each visible column brings its left line, and this closes the
  // right side. The top edge is the bottom line of the row or title above.
  C.verticalLine(Largura, 0, H, traco);
  C.horizontalLine(0, Largura, H, plat::LayoutPen::solid(0.1));
}

void TotaisLayoutOS(plat::LayoutCanvas C, double X, double Y, double Largura, const TOSImpressao& OS,
                    const std::vector<TSlotPagamentoOS>& Slots, bool TerceirosAntes) {
  const plat::LayoutFont f = FonteLayoutOS();
  std::vector<std::pair<QString, QString>> linhas = {
      {QStringLiteral("TOTAL DAS PEÇAS    :"), MoedaOS(OS.ValorTotalSoProdutos)},
      {QStringLiteral("TOTAL MÃO DE OBRA  :"), MoedaOS(OS.ValorTotalSoServicos)},
      {QStringLiteral("SUB-TOTAL:"), MoedaOS(OS.ValorTotalProdutos)},
      {QStringLiteral("SERVIÇO TERCEIROS:"), MoedaOS(OS.ValorTerceiros)},
      {QStringLiteral("DESCONTOS:"), MoedaOS(OS.Desconto)},
      {QStringLiteral("VALOR TOTAL:"), MoedaOS(OS.ValorCDesc)}};
  // Relies on the sub-total and the third-party services being entries 2 and 3 of the list above;
  // a row inserted before them shifts these indexes.
  if (TerceirosAntes) std::swap(linhas[2], linhas[3]);
  // Free slots carry no caption and no value, so they do not show.
  for (const TSlotPagamentoOS& s : Slots) linhas.emplace_back(s.Legenda, s.Valor);
  const double rotulo = Largura * 0.6;
  for (const auto& [legenda, valor] : linhas) {
    // The bold value is picked by comparing the caption, so this text must stay identical to the
    // one in the list above.
    const bool total = legenda == QLatin1String("VALOR TOTAL:");
    CaixaDeTexto(C, X, Y, rotulo, 5, legenda, f.withBold(), plat::HAlign::Right);
    CaixaDeTexto(C, X + rotulo, Y, Largura - rotulo, 5, valor, total ? f.withBold() : f, plat::HAlign::Right);
    // Each line takes 5 mm, blank slots too: six totals and three slots are 45 mm high, and a
    // fourth slot makes it 50.
    Y += 5;
  }
}

// The rows hold only a kind and an index, not the line itself. Two products and one service give P
// 0, P 1, S 0, to be looked up in the Produtos or Servicos of the same order, whose lists must not
// change in between.
std::unique_ptr<plat::TableRows> LinhasLayoutOS(const TOSImpressao& OS) {
  auto linhas = std::make_unique<plat::TableRows>(QStringList{QStringLiteral("K"), QStringLiteral("I")});
  for (int i = 0; i < int(OS.Produtos.size()); ++i) linhas->addRow({QStringLiteral("P"), i});
  for (int i = 0; i < int(OS.Servicos.size()); ++i) linhas->addRow({QStringLiteral("S"), i});
  return linhas;
}

void DefineDestinoTextoOS(TDestinoTextoOS Destino) { DestinoTexto() = std::move(Destino); }
void DefineDestinoLayoutOS(TDestinoLayoutOS Destino) { DestinoLayout() = std::move(Destino); }

bool EnviaTextoOS(const plat::TextDocument& Doc, bool Previa, const QString& Impressora) {
  // A replacement receives the finished document and its answer is returned as it is, with no
  // setup dialog.
  if (DestinoTexto()) return DestinoTexto()(Doc, Previa, Impressora);
  try {
    plat::TextPrintJob job(Doc.settings());
    job.document() = Doc;
    job.setPrinter(Impressora);
    job.setPreview(Previa);
    if (!Previa) {
      // The printout runs only when its setup is confirmed (a printer, or the preview or a PDF).
      plat::PrinterSetupDialog setup(Impressora, nullptr, job.document().settings().title);
      if (setup.exec() != QDialog::Accepted) return false;
      // Applied after setPrinter, so that what the user confirmed in the dialog has the last word
      // over the suggested printer.
      setup.applyTo(job);
    }
    const plat::TextPrintJob::Outcome saida = job.close();
    // A PDF file written counts as printed, so a caller acting on true must accept that outcome
    // too.
    return saida == plat::TextPrintJob::Outcome::Printed || !job.pdfFile().isEmpty();
  } catch (const plat::PrintError& e) {
    // Only print errors are shown and turned into false; other exceptions go on to the caller.
    plat::ShowError(e.message());
    return false;
  }
}

bool EnviaLayoutOS(const plat::LayoutDocument& Doc, const QString& Legenda) {
  if (DestinoLayout()) return DestinoLayout()(Doc, Legenda);
  std::unique_ptr<QPrintPreviewDialog> dialog(plat::LayoutOutput::createPreview(Doc, nullptr, Legenda));
  // The preview draws on a picture engine; a draw on any other engine is the print itself.
  bool impresso = false;
  QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(), [&impresso](QPrinter* p) {
    if (p->paintEngine() && p->paintEngine()->type() != QPaintEngine::Picture) impresso = true;
  });
  dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
  // Blocks until the preview is closed, which keeps the captured flag alive for each paint.
  // Connecting before this call matters, since the preview already paints when it opens.
  dialog->exec();
  return impresso;
}
