// The pieces of the invoice e-mail that need no server: header words encoded per RFC 2047, the
// sender with its display name, addresses that may travel in an SMTP command, base64 and
// quoted-printable bodies, the message frame and the texts of the enhanced status codes.
#include <gtest/gtest.h>

#include "norvane/nfe_services/ClienteSmtp.h"
#include "norvane/nfe_services/MensagemMime.h"

using namespace nfe;

namespace {
bool contem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }
}  // namespace

TEST(MensagemMime, HeaderTextsAreEncodedOnlyWhereTheyAreNotAscii) {
  struct Caso {
    std::string dado, esperado;
  };
  for (const Caso& c : {
           Caso{"NF-e 123", "NF-e 123"},
           Caso{"", ""},
           // "Eletrônica" alone, then two neighbouring words as one run with their blank.
           Caso{"Nota Eletrônica 1", "Nota =?UTF-8?B?RWxldHLDtG5pY2E=?= 1"},
           Caso{"Ação Já x", "=?UTF-8?B?QcOnw6NvIErDoQ==?= x"},
           // An ASCII word that looks like an encoded word is encoded so that it reads as typed.
           Caso{"=?x?= y", "=?UTF-8?B?PT94Pz0=?= y"},
           // A line break opens no header line.
           Caso{"a\r\nBcc: b", "a  Bcc: b"},
       })
    EXPECT_EQ(c.esperado, CodificarCabecalho(c.dado)) << c.dado;

  // A long text is split into encoded words of whole characters, none above 75 characters.
  const std::string longo = CodificarCabecalho(std::string(40, 'a') + "ção" + std::string(60, 'e') + "é");
  // Holds the position just after the last encoded word found, which is compared with the length
  // of the whole text at the end.
  std::size_t inicio = 0;
  int palavras = 0;
  for (std::size_t p = longo.find("=?UTF-8?B?"); p != std::string::npos; p = longo.find("=?UTF-8?B?", p + 1)) {
    // The search starts 10 characters on, past the opening "=?UTF-8?B?", and the 2 added takes in
    // the closing "?=". The measured length thus covers the whole encoded word, which is what the
    // limit of 75 in RFC 2047 applies to.
    const std::size_t fim = longo.find("?=", p + 10) + 2;
    EXPECT_LE(fim - p, 75u);
    inicio = fim;
    ++palavras;
  }
  // The text has no blank, so it is one run of 107 bytes (40 + 5 + 60 + 2 in UTF-8). In base64
  // that is 144 characters, too many for a single encoded word.
  EXPECT_GE(palavras, 2);
  EXPECT_EQ(longo.size(), inicio);
}

TEST(MensagemMime, TheSenderNameIsFollowedDirectlyByItsAddress) {
  // A name made of blanks counts as no name, and the address then stands without angle brackets.
  EXPECT_EQ("nfe@loja.teste", EnderecoComNome("  ", "nfe@loja.teste"));
  EXPECT_EQ("Loja Norvane<nfe@loja.teste>", EnderecoComNome("Loja Norvane", "nfe@loja.teste"));
  // The comma would separate two addresses in a header, so the name goes into a quoted string and
  // its own quotes are escaped with a backslash.
  EXPECT_EQ("\"Loja, \\\"Norvane\\\"\"<nfe@loja.teste>", EnderecoComNome("Loja, \"Norvane\"", "nfe@loja.teste"));
  // The name is encoded as a whole, "Loja " included. CodificarCabecalho differs: it leaves the
  // ASCII words of a subject readable.
  EXPECT_EQ("=?UTF-8?B?TG9qYSBBw6fDo28=?=<nfe@loja.teste>", EnderecoComNome("Loja Ação", "nfe@loja.teste"));
}

TEST(MensagemMime, OnlyAddressesThatCannotChangeACommandAreAccepted) {
  for (const char* bom : {"a@b", "nfe.loja+lote@loja.com.br", "x_y-z@sub.dominio.teste"})
    EXPECT_TRUE(EnderecoEmailValido(bom)) << bom;
  // A line break or an angle bracket could end the address inside an SMTP command and begin
  // another one, as the "RCPT TO" entry shows. Blanks, commas, semicolons, quotes and a second "@"
  // are refused too, and so is an empty part on either side of the "@".
  for (const char* ruim : {"", "@b", "a@", "a@@b", "a@b@c", "a b@c", "a@b>", "<a@b", "a@b\r\nRCPT TO:<c@d>",
                           "a,b@c", "a;b@c", "\"a\"@b", "a@b\t"})
    EXPECT_FALSE(EnderecoEmailValido(ruim)) << ruim;
  // One bad recipient is enough for the exception, even with a valid sender and a valid first
  // recipient.
  EXPECT_THROW(ConferirEnderecos("a@b", {"c@d", "e f@g"}), ESmtpException);
  EXPECT_NO_THROW(ConferirEnderecos("a@b", {"c@d"}));
}

TEST(MensagemMime, Base64AndQuotedPrintable) {
  // A second argument of 0 gives the text in one piece, with no line breaks. The default used
  // further down breaks the lines and ends the last one with CRLF.
  EXPECT_EQ("", Base64("", 0));
  EXPECT_EQ("YQ==", Base64("a", 0));
  EXPECT_EQ("YWI=", Base64("ab", 0));
  EXPECT_EQ("YWJj", Base64("abc", 0));
  // The length is passed explicitly because the first byte is zero, and the constructor would
  // otherwise stop there.
  EXPECT_EQ("AP8=", Base64(std::string("\0\xFF", 2), 0));
  const std::string linhas = Base64(std::string(100, 'x'));
  // 100 bytes become 136 base64 characters, so the first line is full at 76 and the remaining 60
  // follow on the second.
  EXPECT_EQ(76u, linhas.find("\r\n"));
  EXPECT_EQ("\r\n", linhas.substr(linhas.size() - 2));

  // Each list item becomes a line closed by CRLF, so the empty item gives a blank line. "=" must
  // be escaped since it introduces the codes, and a blank at the end of a line becomes =20 because
  // transport may strip it. The lone dot stays as it is at this stage.
  EXPECT_EQ("Segue a nota=3D123\r\n.\r\nfim=20\r\n\r\n", QuotedPrintable({"Segue a nota=123", ".", "fim ", ""}));
  EXPECT_EQ("n=C3=BAmero\r\n", QuotedPrintable({"número"}));
  // Soft breaks keep every line within 76 characters.
  const std::string qp = QuotedPrintable({std::string(200, 'a')});
  // Walks from line to line: j is the CRLF that closes the current line, and j + 2 is the start of
  // the next.
  for (std::size_t i = 0, j; i < qp.size(); i = j + 2) {
    j = qp.find("\r\n", i);
    EXPECT_LE(j - i, 76u);
  }
}

TEST(MensagemMime, TheMessageIsMultipartWithItsHeaderRules) {
  TMensagemMime m;
  m.De = "Loja<nfe@loja.teste>";
  m.Para = "cliente@teste";
  m.Assunto = "NF-e";
  m.Data = "Tue, 10 Mar 2015 14:05:00 -0300";
  // Set without angle brackets; Codificar adds them in the Message-ID header.
  m.IdMensagem = "1@loja.teste";
  m.TemCorpo = true;
  m.Corpo = {"linha"};
  m.Anexos.push_back({"chave-nfe.xml", "<NFe/>"});
  // The explicit length keeps the zero byte in the content, so this attachment is binary data.
  m.Anexos.push_back({"relatório.pdf", std::string("%PDF\0", 5)});
  const std::string t = m.Codificar();
  // Finding the text at position 0 fixes the order of the headers as well as their content. The
  // boundary is compared just up to its fixed beginning.
  EXPECT_EQ(0u, t.find("From: Loja<nfe@loja.teste>\r\nTo: cliente@teste\r\nSubject: NF-e\r\n"
                       "Date: Tue, 10 Mar 2015 14:05:00 -0300\r\nMessage-ID: <1@loja.teste>\r\nMIME-Version: 1.0\r\n"
                       "Content-Type: multipart/mixed;\r\n boundary=\"=_NextPart_"));
  EXPECT_FALSE(contem(t, "Reply-To:"));
  EXPECT_FALSE(contem(t, "Disposition-Notification-To:"));
  EXPECT_TRUE(contem(t, "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: quoted-printable"));
  EXPECT_TRUE(contem(t, "Content-Type: application/xml;\r\n name=\"chave-nfe.xml\""));
  // The 6 bytes of "<NFe/>" encode to 8 characters without padding, and a blank line separates
  // them from the part's headers.
  EXPECT_TRUE(contem(t, "\r\n\r\nPE5GZS8+\r\n"));
  EXPECT_TRUE(contem(t, "Content-Type: application/pdf;\r\n name=\"=?UTF-8?B?"));
  // The accented name is sent in two forms: an encoded word in name, and percent-encoded UTF-8 in
  // filename*, where ó becomes %C3%B3.
  EXPECT_TRUE(contem(t, "filename*=UTF-8''relat%C3%B3rio.pdf"));
  EXPECT_EQ("--\r\n", t.substr(t.size() - 4));
  // 998 characters, without the CRLF, is the limit RFC 5322 sets for a line. The assertion on j
  // also proves that the text ends in CRLF, and it keeps the loop from going on with an invalid
  // position.
  for (std::size_t i = 0, j; i < t.size(); i = j + 2) {
    j = t.find("\r\n", i);
    ASSERT_NE(std::string::npos, j);
    EXPECT_LE(j - i, 998u);
  }

  // The same object is encoded again: the two optional headers, absent while their fields were
  // empty, now appear.
  m.ResponderPara = "nfe@loja.teste";
  m.ConfirmacaoLeitura = "nfe@loja.teste";
  const std::string comResposta = m.Codificar();
  EXPECT_TRUE(contem(comResposta, "\r\nReply-To: nfe@loja.teste\r\n"));
  EXPECT_TRUE(contem(comResposta, "\r\nDisposition-Notification-To: nfe@loja.teste\r\n"));

  TMensagemMime sem;
  EXPECT_THROW(sem.AnexarArquivo("/nao/existe/anexo.pdf"), std::runtime_error);
}

TEST(MensagemMime, EnhancedStatusCodesHaveTheirTexts) {
  struct Caso {
    std::string resposta, texto;
  };
  // The three numbers choose the parts of the text: in 5.7.8 they stand for class, subject and
  // detail. In a reply of several lines the code is found on the later line, 5.1.1 here. An
  // unknown subject, as in 2.9.9, leaves the class alone, and a reply without an enhanced code
  // gives an empty text.
  for (const Caso& c : {
           Caso{"535 5.7.8 Authentication credentials invalid\r\n",
                "Permanent Failure - Security or Policy Status - Authentication credentials invalid"},
           Caso{"250-first\r\n550 5.1.1 <x@y>: Recipient address rejected",
                "Permanent Failure - Addressing Status - Bad destination mailbox address"},
           Caso{"451 4.3.0 Try later", "Persistent Transient Failure - Mail System Status - Other or undefined mail system status"},
           Caso{"250 2.9.9 ok", "Success"},
           Caso{"554 Transaction failed", ""},
           Caso{"", ""},
       })
    EXPECT_EQ(c.texto, TextoDoCodigoEstendido(c.resposta)) << c.resposta;
}
