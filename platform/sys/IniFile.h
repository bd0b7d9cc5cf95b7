#pragma once
// An INI file as the system keeps them beside the program (NORVANE.INI, PASSNORVANE.INI,
// IMPRESSORA.INI, ATUAL.INI): "[SECTION]" lines and "KEY=value" lines, Latin-1 on disk.
// - Section and key names compare without regard to letter case; the first match wins.
// - A value is read as written, with only the blanks around it removed.
// - A missing file, section or key reads as the default.
// - Every write rewrites the whole file at once, keeping every other line (comments, blank lines,
//   unknown keys) as it was; a new key goes at the end of its section, a new section at the end.
#include <QString>
#include <QStringList>
#include <vector>

namespace plat {

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }

  QString readString(const QString& section, const QString& key, const QString& def = {}) const;
  // Decimal, or hexadecimal with a leading "$" or "0x"; a value that is not a number reads as def.
  int readInteger(const QString& section, const QString& key, int def = 0) const;
  // A number: 0 is false, anything else true; not a number reads as def.
  bool readBool(const QString& section, const QString& key, bool def = false) const;

  // Each write stores the file at once; throws SysError when it cannot, or when the value holds a
  // character outside Latin-1 (the file is then left as it was).
  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);  // "1" / "0"

  bool sectionExists(const QString& section) const;
  bool valueExists(const QString& section, const QString& key) const;
  QStringList sections() const;
  QStringList keys(const QString& section) const;
  void eraseSection(const QString& section);
  void deleteKey(const QString& section, const QString& key);

  // Reads the file again (another program may have changed it).
  void reload();

 private:
  struct Line {
    QString text;      // the line as it stands in the file, without its line end
    QString section;   // for a section header: its name; else empty
    QString key;       // for a key line: its name (trimmed); else empty
    QString value;     // for a key line: its value (trimmed)
    bool isSection = false;
    bool isKey = false;
  };
  static Line parse(const QString& text);
  // Index of the section header, or -1.
  int findSection(const QString& section) const;
  // Index of the key line inside the section starting at header index s, or -1.
  int findKey(int s, const QString& key) const;
  // One past the last line that belongs to the section whose header is at s.
  int sectionEnd(int s) const;
  void store();
  // Stores the file; when that fails the lines go back to `before` and the error goes on.
  void storeOrRestore(const std::vector<Line>& before);

  QString path_;
  std::vector<Line> lines_;
  QString eol_ = QStringLiteral("\r\n");
};

}  // namespace plat
