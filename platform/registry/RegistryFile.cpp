#include "platform/registry/RegistryFile.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/registry/RegistryHive.h"
#include "platform/vcl/AnsiCodePage.h"

namespace {

const QLatin1String kVersion5("Windows Registry Editor Version 5.00");
const QLatin1String kVersion4("REGEDIT4");
// The longest key name the registry takes.
constexpr qsizetype kMaxKeyNameLength = 255;

struct Line {
  int Number;
  QString Text;
};

// Lines end in CR LF, LF or a CR alone.
template <typename Text>
QList<Text> SplitLines(const Text& text) {
  QList<Text> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n' && text[i] != u'\r') continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  lines.append(text.mid(start));
  return lines;
}

// The file's lines: UTF-16 LE after its byte-order mark, else UTF-8, and
// Windows-1252 for a REGEDIT4 file without a mark.
QList<Line> DecodeLines(const QByteArray& contents) {
  QList<Line> lines;
  if (contents.startsWith("\xFF\xFE")) {
    for (const QString& text : SplitLines(Utf16LeToString(contents.mid(2)))) lines.append({int(lines.size() + 1), text});
    if (contents.size() % 2) throw ERegistryFileError(int(lines.size()), QStringLiteral("the file ends in half a UTF-16 character"));
    return lines;
  }
  const bool utf8Mark = contents.startsWith("\xEF\xBB\xBF");
  const QByteArray body = utf8Mark ? contents.mid(3) : contents;
  const bool windows1252 = !utf8Mark && body.startsWith(kVersion4.data());
  for (const QByteArray& bytes : SplitLines(body)) {
    const int number = int(lines.size() + 1);
    QString text;
    if (windows1252) {
      text = AnsiToString(bytes);
    } else {
      QStringDecoder decoder(QStringDecoder::Utf8);
      text = decoder(bytes);
      if (decoder.hasError()) throw ERegistryFileError(number, QStringLiteral("the line is not valid UTF-8"));
    }
    lines.append({number, text});
  }
  return lines;
}

enum class Action { DeleteKey, OpenKey, SetValue, DeleteValue };

struct Entry {
  Action Kind;
  HKEY Root;
  QStringList Path;
  TRegistryValue Value;
};

// Reads the lines of a registry file into the changes they make.
class Parser {
 public:
  explicit Parser(QList<Line> lines) : m_lines(std::move(lines)) {}

  QList<Entry> Parse() {
    m_line = 1;
    const QString header = m_lines.value(0).Text.trimmed();
    if (header == kVersion4)
      m_version4 = true;
    else if (header != kVersion5)
      Fail(QStringLiteral("the file does not begin with \"%1\" or \"%2\"").arg(kVersion5, kVersion4));
    for (qsizetype i = 1; i < m_lines.size(); ++i) {
      m_line = m_lines[i].Number;
      QString text = m_lines[i].Text.trimmed();
      if (text.isEmpty() || text.startsWith(QLatin1Char(';'))) continue;
      if (text.startsWith(QLatin1Char('[')))
        ParseKey(text);
      else
        ParseValue(text, i);
    }
    return m_entries;
  }

 private:
  [[noreturn]] void Fail(const QString& problem) const { throw ERegistryFileError(m_line, problem); }
  [[noreturn]] static void FailAt(int line, const QString& problem) { throw ERegistryFileError(line, problem); }

  void ParseKey(const QString& text) {
    if (!text.endsWith(QLatin1Char(']'))) Fail(QStringLiteral("the key line does not end with \"]\""));
    QString path = text.mid(1, text.size() - 2);
    const bool deleted = path.startsWith(QLatin1Char('-'));
    if (deleted) path.remove(0, 1);
    if (path.endsWith(QLatin1Char('\\'))) path.chop(1);
    QStringList names = path.split(QLatin1Char('\\'));
    const auto root = RootKeyFromName(names.takeFirst());
    if (!root) Fail(QStringLiteral("unknown root key \"%1\"").arg(path.section(QLatin1Char('\\'), 0, 0)));
    if (names.contains(QString())) Fail(QStringLiteral("the key path \"%1\" has an empty key name").arg(path));
    for (const QString& name : names)
      if (name.size() > kMaxKeyNameLength)
        Fail(QStringLiteral("the key name \"%1...\" is longer than %2 characters").arg(name.left(20)).arg(kMaxKeyNameLength));
    if (deleted && names.isEmpty()) Fail(QStringLiteral("a root key cannot be deleted"));
    m_entries.append({deleted ? Action::DeleteKey : Action::OpenKey, *root, names, {}});
    m_keyDeleted = deleted;
    m_inKey = true;
  }

  // A value from line i on; hex data may go on in the lines after it, and i
  // ends at its last line.
  void ParseValue(const QString& text, qsizetype& i) {
    if (!m_inKey) Fail(QStringLiteral("a value comes before the first key"));
    qsizetype pos = 0;
    TRegistryValue value;
    if (text.startsWith(QLatin1Char('@')))
      pos = 1;
    else if (text.startsWith(QLatin1Char('"')))
      value.Name = ParseQuoted(text, pos);
    else
      Fail(QStringLiteral("the line is neither a key, a value nor a comment"));
    pos = SkipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != QLatin1Char('='))
      Fail(QStringLiteral("\"=\" is missing after the value name"));
    pos = SkipBlanks(text, pos + 1);
    const QStringView data = QStringView(text).mid(pos);

    Action action = Action::SetValue;
    if (data.startsWith(QLatin1Char('"'))) {
      value.Type = REG_SZ;
      qsizetype end = pos;
      value.Data = RegStringData(ParseQuoted(text, end));
      end = SkipBlanks(text, end);
      if (end != text.size() && text[end] != QLatin1Char(';')) Fail(QStringLiteral("unexpected text after the string"));
    } else if (WithoutComment(data) == QLatin1String("-")) {
      action = Action::DeleteValue;
    } else if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
      value.Type = REG_DWORD;
      value.Data = RegDwordData(ParseDword(WithoutComment(data.mid(6))));
    } else if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
      ParseHex(data.mid(3), value, i);
    } else {
      Fail(QStringLiteral("unknown kind of value data \"%1\"").arg(data.left(20)));
    }
    // Values under a deleted key are skipped, as the registry editor does.
    if (!m_keyDeleted) m_entries.append({action, m_entries.last().Root, m_entries.last().Path, value});
  }

  // The data before a ";" comment, without blanks around it.
  static QStringView WithoutComment(QStringView data) {
    const qsizetype comment = data.indexOf(u';');
    return (comment < 0 ? data : data.left(comment)).trimmed();
  }

  static qsizetype SkipBlanks(const QString& text, qsizetype pos) {
    while (pos < text.size() && (text[pos] == QLatin1Char(' ') || text[pos] == QLatin1Char('\t'))) ++pos;
    return pos;
  }

  // A string in quotation marks from pos, with "\\" and "\"" escaped; pos
  // ends after the closing mark.
  QString ParseQuoted(const QString& text, qsizetype& pos) const {
    QString result;
    for (++pos; pos < text.size(); ++pos) {
      QChar c = text[pos];
      if (c == QLatin1Char('"')) {
        ++pos;
        return result;
      }
      if (c.isNull()) Fail(QStringLiteral("a string holds a zero character"));
      if (c == QLatin1Char('\\')) {
        if (++pos >= text.size()) break;
        c = text[pos];
        if (c != QLatin1Char('\\') && c != QLatin1Char('"'))
          Fail(QStringLiteral("unknown escape \"\\%1\" in a string").arg(c));
      }
      result += c;
    }
    Fail(QStringLiteral("a string has no closing quotation mark"));
  }

  // 1 to maxDigits hexadecimal digits and nothing else: no sign, no "0x".
  static std::optional<uint32_t> HexNumber(QStringView digits, qsizetype maxDigits) {
    if (digits.isEmpty() || digits.size() > maxDigits) return std::nullopt;
    uint32_t number = 0;
    for (QChar c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      number = number * 16 + uint32_t(digit);
    }
    return number;
  }

  static int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
  }

  uint32_t ParseDword(QStringView digits) const {
    const auto number = HexNumber(digits, 8);
    if (!number) Fail(QStringLiteral("\"%1\" is not a dword of up to 8 hexadecimal digits").arg(digits));
    return *number;
  }

  // "hex:" or "hex(<type>):" after "hex", then bytes separated by commas.
  void ParseHex(QStringView rest, TRegistryValue& value, qsizetype& i) const {
    value.Type = REG_BINARY;
    if (rest.startsWith(u'(')) {
      const qsizetype close = rest.indexOf(u')');
      const auto type = close > 1 ? HexNumber(rest.mid(1, close - 1), 8) : std::nullopt;
      if (!type) Fail(QStringLiteral("the value type in \"hex(...)\" is not a hexadecimal number"));
      value.Type = *type;
      rest = rest.mid(close + 1);
    }
    if (!rest.startsWith(u':')) Fail(QStringLiteral("\":\" is missing after \"hex\""));
    const QString text = HexText(rest.mid(1), i);
    QStringView bytes(text);
    if (bytes.endsWith(u',')) bytes.chop(1);
    if (!bytes.trimmed().isEmpty()) {
      for (QStringView item : bytes.split(u',')) {
        const auto byte = HexNumber(item.trimmed(), 2);
        if (!byte) Fail(QStringLiteral("\"%1\" is not a hexadecimal byte").arg(item.trimmed()));
        value.Data.append(char(*byte));
      }
    }
    // REGEDIT4 keeps the text types' bytes in the 8-bit code page.
    if (m_version4 && (value.Type == REG_SZ || value.Type == REG_EXPAND_SZ || value.Type == REG_MULTI_SZ))
      value.Data = StringToUtf16Le(AnsiToString(value.Data));
    AddTerminator(value);
  }

  // The bytes of hex data from its first line (line i) on, comments left out.
  // A line whose data ends in ",\" goes on in the next line that is neither
  // blank nor a comment, which starts with a hex digit; the end of the file
  // ends the data too. i ends at the data's last line.
  QString HexText(QStringView first, qsizetype& i) const {
    QString text;
    QString line = first.toString();
    for (;;) {
      QStringView part = WithoutComment(line);
      if (!part.endsWith(u'\\')) {
        text += part;
        return text;
      }
      part = part.chopped(1).trimmed();
      // The data may also start in the next line, right after the colon.
      const bool startsInNextLine = text.isEmpty() && part.isEmpty();
      if (!part.endsWith(u',') && !startsInNextLine)
        FailAt(m_lines[i].Number, QStringLiteral("hex data goes on in the next line only after a \",\""));
      text += part;
      do {
        if (++i == m_lines.size()) return text;
        line = m_lines[i].Text.trimmed();
      } while (line.isEmpty() || line.startsWith(QLatin1Char(';')));
      if (HexDigit(line[0]) < 0)
        FailAt(m_lines[i].Number, QStringLiteral("\"%1\" does not go on with the hex data of the line before").arg(line.left(20)));
    }
  }

  // Expandable strings are kept with their zero character, multi-strings
  // with the empty string that ends the list; a REGEDIT4 multi-string gets
  // one zero character when it does not end in one. Empty data stays empty.
  void AddTerminator(TRegistryValue& value) const {
    if (value.Data.isEmpty()) return;
    auto endsInZeros = [&](qsizetype zeros) {
      return value.Data.size() % 2 == 0 && value.Data.endsWith(QByteArray(zeros, '\0'));
    };
    if (value.Type == REG_EXPAND_SZ || (value.Type == REG_MULTI_SZ && m_version4))
      while (!endsInZeros(2)) value.Data.append('\0');
    else if (value.Type == REG_MULTI_SZ)
      while (!endsInZeros(4) && value.Data != QByteArray(2, '\0')) value.Data.append('\0');
  }

  QList<Line> m_lines;
  QList<Entry> m_entries;
  int m_line = 0;
  bool m_version4 = false;
  bool m_inKey = false;
  bool m_keyDeleted = false;
};

void Apply(const QList<Entry>& entries) {
  std::map<HKEY, TRegistryHive::Root> roots;
  std::vector<std::shared_ptr<TRegistryHive>> hives;
  for (const Entry& e : entries) {
    if (roots.count(e.Root)) continue;
    auto root = TRegistryHive::OpenRoot(e.Root);
    roots.emplace(e.Root, *root);
    if (std::find(hives.begin(), hives.end(), root->Hive) == hives.end()) hives.push_back(root->Hive);
  }
  // Always the same order of hives, so that two imports never wait on each other crosswise.
  std::sort(hives.begin(), hives.end(), [](const auto& a, const auto& b) { return a->FileName() < b->FileName(); });
  auto applyAll = [&] {
    std::optional<TRegistryHive::KeyId> key;
    for (const Entry& e : entries) {
      const TRegistryHive::Root& root = roots.at(e.Root);
      switch (e.Kind) {
        case Action::DeleteKey:
          if (auto id = root.Hive->FindKey(TRegistryHive::RootKeyId, root.Path + e.Path)) root.Hive->DeleteKey(*id);
          break;
        case Action::OpenKey:
          key = root.Hive->CreateKey(TRegistryHive::RootKeyId, root.Path + e.Path);
          break;
        case Action::SetValue:
          root.Hive->SetValue(*key, e.Value.Name, e.Value.Type, e.Value.Data);
          break;
        case Action::DeleteValue:
          root.Hive->DeleteValue(*key, e.Value.Name);
          break;
      }
    }
  };
  // One transaction in each hive the file names, all open until the end.
  std::function<void(size_t)> nest = [&](size_t i) {
    if (i == hives.size())
      applyAll();
    else
      hives[i]->Write([&] { nest(i + 1); });
  };
  nest(0);
}

QString Quoted(QString text) {
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// A string value that reads back as the same bytes from a one-line quoted
// string; any other is written as hex(1).
bool IsPlainString(const TRegistryValue& v) {
  if (v.Type != REG_SZ) return false;
  const QString text = RegDataString(v.Data);
  for (QChar c : text)
    if (c.unicode() < 0x20) return false;
  return RegStringData(text) == v.Data;
}

QString ValueLine(const TRegistryValue& v) {
  QString line = (v.Name.isEmpty() ? QStringLiteral("@") : Quoted(v.Name)) + QLatin1Char('=');
  if (IsPlainString(v)) return line + Quoted(RegDataString(v.Data));
  if (v.Type == REG_DWORD && v.Data.size() == 4)
    return line + QStringLiteral("dword:%1").arg(RegDataDword(v.Data), 8, 16, QLatin1Char('0'));
  line += v.Type == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(v.Type, 0, 16);
  // Long data goes on after a comma in indented lines of at most 80 characters.
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < v.Data.size(); ++i) {
    if (i > 0 && line.size() - lineStart + 3 > 78) {
      line += QStringLiteral("\\\r\n  ");
      lineStart = line.size() - 2;
    }
    line += QStringLiteral("%1").arg(uchar(v.Data[i]), 2, 16, QLatin1Char('0'));
    if (i + 1 < v.Data.size()) line += QLatin1Char(',');
  }
  return line;
}

void ExportKey(QString& out, TRegistryHive& hive, TRegistryHive::KeyId key, const QString& path) {
  out += QStringLiteral("\r\n[") + path + QStringLiteral("]\r\n");
  for (const TRegistryValue& v : hive.Values(key)) out += ValueLine(v) + QStringLiteral("\r\n");
  for (const QString& name : hive.SubKeyNames(key))
    if (auto sub = hive.FindKey(key, {name})) ExportKey(out, hive, *sub, path + QLatin1Char('\\') + name);
}

}  // namespace

ERegistryFileError::ERegistryFileError(int line, const QString& problem)
    : ERegistryException(QStringLiteral("Line %1: %2").arg(line).arg(problem)), m_line(line) {}

std::optional<TRegistryKeyLocation> FindRegistryKey(const QString& fullPath) {
  QStringList names = fullPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (names.isEmpty()) return std::nullopt;
  const auto rootKey = RootKeyFromName(names.takeFirst());
  if (!rootKey) return std::nullopt;
  const auto root = TRegistryHive::OpenRoot(*rootKey);
  auto id = root->Hive->FindKey(TRegistryHive::RootKeyId, root->Path);
  TRegistryKeyLocation location{*rootKey, root->Hive, 0, RootKeyName(*rootKey)};
  for (const QString& name : names) {
    if (!id) break;
    // The stored spelling of the name, for the path.
    const QStringList stored = root->Hive->SubKeyNames(*id);
    auto match = std::find_if(stored.begin(), stored.end(),
                              [&](const QString& s) { return s.compare(name, Qt::CaseInsensitive) == 0; });
    if (match == stored.end()) return std::nullopt;
    id = root->Hive->FindKey(*id, {*match});
    location.Path += QLatin1Char('\\') + *match;
  }
  if (!id) return std::nullopt;
  location.Id = *id;
  return location;
}

void ImportRegistryData(const QByteArray& contents) { Apply(Parser(DecodeLines(contents)).Parse()); }

void ImportRegistryFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw ERegistryException(QStringLiteral("Cannot read the registry file \"%1\": %2").arg(fileName, file.errorString()));
  ImportRegistryData(file.readAll());
}

QByteArray ExportRegistryData(const QString& fullPath) {
  const auto key = FindRegistryKey(fullPath);
  if (!key) throw ERegistryException(QStringLiteral("The registry key \"%1\" does not exist").arg(fullPath));
  QString text = kVersion5 + QStringLiteral("\r\n");
  ExportKey(text, *key->Hive, key->Id, key->Path);
  text += QStringLiteral("\r\n");
  return QByteArray("\xFF\xFE") + StringToUtf16Le(text);
}

void ExportRegistryFile(const QString& fullPath, const QString& fileName) {
  const QByteArray data = ExportRegistryData(fullPath);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw ERegistryException(QStringLiteral("Cannot write the registry file \"%1\": %2").arg(fileName, file.errorString()));
}
