#pragma once
// The NF-e XML reader: fills an empty TNFe from the text of one NFe document or of one processed
// note (nfeProc: the NFe followed by its authorisation protocol). It walks the layout group by
// group with the tag reader and reads the same tags into the same properties as the writer writes
// them. It is lenient: a missing group leaves its part of the document untouched, a missing element
// gives a zero, empty or no-date value, a number that is not a number gives 0.
//
// It is also the door of outside files into the program (a supplier's note imported by the goods
// receipt, a note read back from disk), so a text that cannot be read is refused with an
// ELeitorException naming what was wrong: no Id, a text larger than TamanhoMaximo, a declared
// encoding other than UTF-8 or bytes that are not UTF-8, a DOCTYPE declaration, a version, item number, date or integer that cannot be read, an item left open.
// The reading time grows with the size of the text and nothing in it is expanded.
#include <cstddef>
#include <string>
#include <string_view>

#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/TNFe.h"

namespace nfe {

class TNFeR {
 public:
  // Keeps the document to fill (not owned); the text to read goes into Leitor.Arquivo.
  explicit TNFeR(TNFe& nfe);

  TLeitor Leitor;
  TNFe& NFe;
  TdfeSchema schema = TsPL005c;  // not used by the reading

  // Reads Leitor.Arquivo into NFe and returns true; every refusal is an exception. The document
  // must come in empty: the collections are appended to. Leitor.Arquivo holds the whole text again
  // afterwards.
  bool InterpretarXml();

  // The CST of an ICMS group as read, with the situations that share a code told apart by the
  // group's values: 10 and 90 with an ST state are the partition, 41 with a retained or
  // destination ST value above zero is the retained ST.
  static TdfeCSTIcms CSTLido(const TICMS& ICMS);

  // The largest text read, in bytes. An authorised note is far smaller (the tax authority refuses
  // messages above 500 KB); a larger text is refused before anything is read.
  static constexpr std::size_t TamanhoMaximo = 4 * 1024 * 1024;

 private:
  std::string texto_;  // the whole document as given
  double versao_ = 0;
  char aspas_ = '"';

  bool V300() const { return versao_ >= 3.00 - 1e-9; }

  // Cuts group `tag` (ended by `tagFim`, the tag itself by default) out of `pai`, the text of the
  // enclosing group, as the tag reader cuts a group at the level below it; the group becomes the
  // current group. False when it is missing.
  bool Recortar(const std::string& pai, std::string_view tag, std::string_view tagFim = {});
  // Reads the occurrences of a repeated group of `pai` in order, as the tag reader finds the first,
  // the second, the third ... occurrence, until one is missing; `ler` is called with each
  // occurrence as the current group. Each occurrence is found from where the last one ended.
  template <class F>
  void Repetidos(const std::string& pai, std::string_view tag, F&& ler);

  // Values of the current group.
  std::string Texto(std::string_view tag) const;
  std::string Bruto(std::string_view tag) const;
  int Inteiro(std::string_view tag) const;
  Currency Valor(std::string_view tag) const;
  TDateTime Data(std::string_view tag) const;
  TDateTime DataHora(std::string_view tag) const;
  TDateTime Hora(std::string_view tag) const;
  // A code given as an integer, as its text ("102" for 0102, "0" when missing).
  std::string CodigoInteiro(std::string_view tag) const;
  template <class E>
  E Codigo(E (*conversao)(bool&, std::string_view), std::string_view tag) const;

  void LerIdentificacao();  // the Id, the layout version and the access key
  void LerIde();
  void LerNFref(const std::string& ide);
  void LerEmit();
  void LerEndereco(TEndereco& e);
  void LerLocal(TLocal& l);
  void LerAvulsa();
  void LerDest();
  void LerDet();
  void LerItem(TDetCollectionItem& item, const std::string& det);
  void LerProd(TProd& prod, const std::string& det);
  void LerImposto(TDetCollectionItem& item, const std::string& det);
  void LerICMS(TICMS& icms);
  void LerTotal();
  void LerTransp();
  void LerCobr();
  void LerPag();
  void LerInfAdic();
  void LerExportaCompraCana();
  void LerAssinatura();
  void LerProtocolo();
};

}  // namespace nfe
