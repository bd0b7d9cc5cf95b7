/*
 * Holds an INI file in memory as a list of parsed lines and answers lookups by scanning that list
 * from the top. A write or erase edits the list, then rebuilds the whole file from the raw text of
 * its lines, so an untouched line goes out with the text it came in with. The list is copied
 * before an edit and put back when storing throws, which keeps memory in step with the disk.
 * Changes made by another program stay unseen until reload() runs.
 */
#include "platform/sys/IniFile.h"

#include <QFile>

#include "platform/sys/Latin1File.h"

namespace plat {

IniFile::IniFile(QString path) : path_(std::move(path)) { reload(); }

IniFile::Line IniFile::parse(const QString& text) {
  Line l;
  l.text = text;
  const QString t = text.trimmed();
  if (t.startsWith('[')) {
    const int close = t.indexOf(']');
    if (close > 0) {
      l.isSection = true;
      l.section = t.mid(1, close - 1).trimmed();
      return l;
    }
  }
  if (t.startsWith(';') || t.startsWith('#')) return l;
  // The first '=' splits the line, so "A=b=c" gives key "A" and value "b=c". A line with nothing
  // but blanks before '=' stays plain text: no lookup finds it, yet it is stored again.
  const int eq = text.indexOf('=');
  if (eq > 0) {
    const QString key = text.left(eq).trimmed();
    if (!key.isEmpty()) {
      l.isKey = true;
      l.key = key;
      l.value = text.mid(eq + 1).trimmed();
    }
  }
  return l;
}

void IniFile::reload() {
  lines_.clear();
  if (!QFile::exists(path_)) return;
  QString content = ReadLatin1File(path_);
  // A single CRLF makes the next store end every line with CRLF. Content without any line end
  // leaves eol_ as it was, CRLF at first.
  if (content.contains(QStringLiteral("\r\n")))
    eol_ = QStringLiteral("\r\n");
  else if (content.contains('\n'))
    eol_ = QStringLiteral("\n");
  content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList texts = content.split('\n');
  if (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();  // the final line end
  for (const QString& t : texts) lines_.push_back(parse(t));
}

int IniFile::findSection(const QString& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].isSection && lines_[i].section.compare(section, Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

int IniFile::sectionEnd(int s) const {
  int i = s + 1;
  while (i < int(lines_.size()) && !lines_[i].isSection) ++i;
  return i;
}

int IniFile::findKey(int s, const QString& key) const {
  const int end = sectionEnd(s);
  for (int i = s + 1; i < end; ++i)
    if (lines_[i].isKey && lines_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
  const int s = findSection(section);
  if (s < 0) return def;
  const int k = findKey(s, key);
  return k < 0 ? def : lines_[k].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
  // A missing key comes back as an empty text, which fails the conversion and so gives def, as
  // does a number too large for int. "$1F" reads as 31.
  const QString v = readString(section, key);
  bool ok = false;
  int n = 0;
  if (v.startsWith('$'))
    n = v.mid(1).toInt(&ok, 16);
  else if (v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
    n = v.mid(2).toInt(&ok, 16);
  else
    n = v.toInt(&ok, 10);
  return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  ToLatin1Strict(section + key + value);  // refuse before anything changes
  const std::vector<Line> before = lines_;
  int s = findSection(section);
  if (s < 0) {
    if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) lines_.push_back(parse(QString()));
    lines_.push_back(parse('[' + section + ']'));
    s = int(lines_.size()) - 1;
  }
  const int k = findKey(s, key);
  if (k >= 0) {
    // The key keeps the spelling found in the file, but blanks around it go: writing 2 to "PORTA"
    // over " Porta = 1" leaves "Porta=2".
    lines_[k] = parse(lines_[k].key + '=' + value);
  } else {
    // After the section's last non-blank line, so the blank line before the next section stays.
    int at = sectionEnd(s);
    while (at - 1 > s && lines_[at - 1].text.trimmed().isEmpty()) --at;
    // With the header at 4, a key at 5, a blank at 6 and the next header at 7, at drops from 7 to
    // 6. In a section of blanks alone it stops right under the header.
    lines_.insert(lines_.begin() + at, parse(key + '=' + value));
  }
  storeOrRestore(before);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const {
  const int s = findSection(section);
  return s >= 0 && findKey(s, key) >= 0;
}

QStringList IniFile::sections() const {
  QStringList out;
  for (const Line& l : lines_)
    if (l.isSection) out << l.section;
  return out;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList out;
  const int s = findSection(section);
  if (s < 0) return out;
  const int end = sectionEnd(s);
  for (int i = s + 1; i < end; ++i)
    if (lines_[i].isKey) out << lines_[i].key;
  return out;
}

void IniFile::eraseSection(const QString& section) {
  const int s = findSection(section);
  if (s < 0) return;
  const std::vector<Line> before = lines_;
  // Comments and blank lines up to the next header go too; a later section of the same name stays.
  lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
  storeOrRestore(before);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
  const int s = findSection(section);
  if (s < 0) return;
  const int k = findKey(s, key);
  if (k < 0) return;
  const std::vector<Line> before = lines_;
  lines_.erase(lines_.begin() + k);
  storeOrRestore(before);
}

void IniFile::storeOrRestore(const std::vector<Line>& before) {
  try {
    store();
  } catch (...) {
    lines_ = before;
    throw;
  }
}

void IniFile::store() {
  QString out;
  for (const Line& l : lines_) out += l.text + eol_;
  WriteLatin1File(path_, out);
}

}  // namespace plat
