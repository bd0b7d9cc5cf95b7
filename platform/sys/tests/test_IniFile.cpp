/*
 * Checks reading and line-by-line editing of INI files. The tests put raw text on disk, work on it
 * through an IniFile and compare values or the whole file afterwards. An IniFile answers from what
 * it has loaded until it is reloaded, while its writes reach the disk at once.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/sys/IniFile.h"
#include "platform/sys/Latin1File.h"
#include "platform/sys/SysError.h"

using plat::IniFile;

namespace {
// googletest builds a new fixture for each test, so each one starts with an empty folder of its
// own.
class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const QString& name = QStringLiteral("NORVANE.INI")) { return dir.filePath(name); }
  void put(const QString& text) { plat::WriteLatin1File(path(), text); }
  QString content() { return plat::ReadLatin1File(path()); }
};
}  // namespace

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCaseAndValuesStayAsWritten) {
  // The blanks around the equals sign and at the line end must go, while the colons, backslashes
  // and inner double blanks belong to the value.
  put(QStringLiteral("[DADOS]\r\nSERVIDOR = 192.168.0.1:C:\\Kestrova\\BD\\NORVANE.FDB \r\n"
                     "[dll]\r\nNome=fbclient.dll\r\n[BOLETO]\r\nENDERECO=C:\\Remessa\\  Pasta  Dupla\r\n"));
  IniFile ini(path());
  struct Case { const char* section; const char* key; const char* expected; } cases[] = {
      {"DADOS", "SERVIDOR", "192.168.0.1:C:\\Kestrova\\BD\\NORVANE.FDB"},
      {"dados", "servidor", "192.168.0.1:C:\\Kestrova\\BD\\NORVANE.FDB"},
      {"DLL", "NOME", "fbclient.dll"},
      {"Dll", "nome", "fbclient.dll"},
      {"BOLETO", "ENDERECO", "C:\\Remessa\\  Pasta  Dupla"},  // inner blanks kept
      {"DADOS", "NOME", "<def>"},                             // key of another section
      {"MINI_IMP", "MODO_OPERACAO", "<def>"},                 // missing section
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("<def>")), QString::fromUtf8(c.expected))
        << c.section << " " << c.key;
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  // The folder "sub" does not exist either, so the first write has to create it together with the
  // file.
  IniFile ini(path(QStringLiteral("sub/ATUAL.INI")));
  EXPECT_EQ(ini.readString("DATA", "DIA"), QString());
  EXPECT_EQ(ini.readInteger("TENTATIVAS", "QUANTIDADE", 7), 7);
  EXPECT_FALSE(ini.sectionExists("DATA"));
  ini.writeInteger("TENTATIVAS", "QUANTIDADE", 2);
  EXPECT_EQ(plat::ReadLatin1File(path(QStringLiteral("sub/ATUAL.INI"))), "[TENTATIVAS]\r\nQUANTIDADE=2\r\n");
  // A second object loads from disk, which proves that the number was stored and not just
  // remembered by the first one.
  EXPECT_EQ(IniFile(path(QStringLiteral("sub/ATUAL.INI"))).readInteger("tentativas", "quantidade"), 2);
}

TEST_F(IniFileTest, IntegersAndFlags) {
  put("[A]\nDEC=42\nNEG=-3\nHEX=$1F\nHEX2=0x10\nTEXT=abc\nEMPTY=\nON=1\nOFF=0\n");
  IniFile ini(path());
  EXPECT_EQ(ini.readInteger("A", "DEC", -1), 42);
  EXPECT_EQ(ini.readInteger("A", "NEG", -1), -3);
  // Both hexadecimal notations count: $1F is 16 + 15 = 31, and 0x10 is 16.
  EXPECT_EQ(ini.readInteger("A", "HEX", -1), 31);
  EXPECT_EQ(ini.readInteger("A", "HEX2", -1), 16);
  // A key that exists but holds text or nothing gives the caller's default, just as a missing key
  // does.
  EXPECT_EQ(ini.readInteger("A", "TEXT", -1), -1);
  EXPECT_EQ(ini.readInteger("A", "EMPTY", -1), -1);
  EXPECT_TRUE(ini.readBool("A", "ON"));
  EXPECT_FALSE(ini.readBool("A", "OFF", true));
  EXPECT_TRUE(ini.readBool("A", "TEXT", true));
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineAndTheLineEnds) {
  put("; impressoras da loja\n[PEDIDO/OS]\nIMPRESSORA=EPSON LX-300\n\n[RELATORIO]\nIMPRESSORA=HP\nOUTRA=x\n");
  IniFile ini(path());
  // Only the part after the equals sign changes; the section and key keep the spelling they have
  // in the file.
  ini.writeString("pedido/os", "impressora", "Bematech MP-4200");  // existing key, other case
  ini.writeString("RELATORIO", "NOVA", "1");                      // new key: end of its section
  ini.writeString("PEDIDO/OS", "COPIAS", "2");                    // new key before the blank line
  ini.writeString("BOLETO", "IMPRESSORA", "Laser");               // new section at the end
  // The file came with bare \n line ends, so the added lines use them too, and the new section is
  // set off by a blank line.
  EXPECT_EQ(content(),
            "; impressoras da loja\n[PEDIDO/OS]\nIMPRESSORA=Bematech MP-4200\nCOPIAS=2\n\n"
            "[RELATORIO]\nIMPRESSORA=HP\nOUTRA=x\nNOVA=1\n\n[BOLETO]\nIMPRESSORA=Laser\n");
  EXPECT_EQ(ini.sections(), QStringList({"PEDIDO/OS", "RELATORIO", "BOLETO"}));
  EXPECT_EQ(ini.keys("relatorio"), QStringList({"IMPRESSORA", "OUTRA", "NOVA"}));
}

TEST_F(IniFileTest, LatinOneOnDiskAndTextOutsideItRefusedWithTheFileUnchanged) {
  IniFile ini(path());
  ini.writeString("EMPRESA", "NOME", QStringLiteral("Peças São João"));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  // The literal is split because the "a" after \xE7 is itself a hexadecimal digit and would be
  // read as part of the escape.
  EXPECT_TRUE(bytes.contains("Pe\xE7" "as S\xE3o Jo\xE3o"));
  EXPECT_EQ(IniFile(path()).readString("EMPRESA", "NOME"), QStringLiteral("Peças São João"));

  // The euro sign has no Latin-1 code. The refused value must reach neither the loaded copy nor
  // the disk, so both are read back below.
  EXPECT_THROW(ini.writeString("EMPRESA", "NOME", QStringLiteral("Oficina €")), plat::SysError);
  EXPECT_EQ(ini.readString("EMPRESA", "NOME"), QStringLiteral("Peças São João"));
  EXPECT_EQ(IniFile(path()).readString("EMPRESA", "NOME"), QStringLiteral("Peças São João"));
}

TEST_F(IniFileTest, DeleteKeyEraseSectionAndReload) {
  put("[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n");
  IniFile ini(path());
  ini.deleteKey("a", "x");
  ini.eraseSection("b");
  EXPECT_EQ(content(), "[A]\r\nY=2\r\n");
  EXPECT_FALSE(ini.valueExists("A", "X"));
  EXPECT_TRUE(ini.valueExists("A", "Y"));
  // The file changes behind the object's back; it keeps answering 2 until reload reads the disk
  // again.
  put("[A]\r\nY=changed\r\n");
  EXPECT_EQ(ini.readString("A", "Y"), "2");
  ini.reload();
  EXPECT_EQ(ini.readString("A", "Y"), "changed");
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyWinAndCommentsAreNotKeys) {
  put("[A]\n;X=comment\nX=first\nX=second\n[a]\nX=other section\n");
  IniFile ini(path());
  EXPECT_EQ(ini.readString("A", "X"), "first");
  // Both X lines of the first section are listed; the comment and the later [a] section add
  // nothing.
  EXPECT_EQ(ini.keys("A"), QStringList({"X", "X"}));
  // The write follows the same rule as the read: it replaces the first X of the first [A] and
  // leaves the duplicates alone.
  ini.writeString("A", "X", "new");
  EXPECT_EQ(content(), "[A]\n;X=comment\nX=new\nX=second\n[a]\nX=other section\n");
}
