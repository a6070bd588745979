/*
 * Loads objects from a text of one object a line, a class name followed by name=value pairs, into
 * a store, all in one transaction. Each line is checked as UTF-8, cut into pairs by LineParser,
 * turned into field values by Convert and inserted at once. References and N-N links are only
 * collected on the way and are checked, and the links added, after the last line, so a line may
 * name an object that comes further down. An exception at any point rolls the whole load back.
 */
#include "orvane/server/TextData.h"

#include <QtCore/QDateTime>
#include <QtCore/QIODevice>
#include <limits>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

// The kind keeps apart what the text alone cannot: the word null is no value, the quoted "null" a
// string. A List leaves text empty.
struct Token {
  enum Kind { Word, Text, List } kind = Word;
  QString text;
  std::vector<qint64> list;
};

struct Pair {
  QString name;
  Token value;
};

// Keeps a view of the line, not a copy, so the string passed in must outlive the parser.
class LineParser {
 public:
  LineParser(QStringView line, int number) : m_line(line), m_number(number) {}

  [[noreturn]] void Fail(const QString& text) const {
    throw TextDataError(QStringLiteral("line %1: %2").arg(m_number).arg(text).toStdString());
  }

  QString Name() {
    SkipSpace();
    const qsizetype start = m_pos;
    while (m_pos < m_line.size() && (m_line[m_pos].isLetterOrNumber() || m_line[m_pos] == u'_')) ++m_pos;
    if (start == m_pos) Fail(QStringLiteral("a name is expected at column %1").arg(start + 1));
    return m_line.mid(start, m_pos - start).toString();
  }

  bool AtEnd() {
    SkipSpace();
    return m_pos >= m_line.size();
  }

  // No space may stand around the '=': Name stops at a space, and Value finds an empty word there.
  Pair NextPair() {
    Pair pair{Name(), {}};
    if (m_pos >= m_line.size() || m_line[m_pos] != u'=') Fail(QStringLiteral("'=' is expected after %1").arg(pair.name));
    ++m_pos;
    pair.value = Value();
    return pair;
  }

 private:
  void SkipSpace() {
    while (m_pos < m_line.size() && (m_line[m_pos] == u' ' || m_line[m_pos] == u'\t')) ++m_pos;
  }

  Token Value() {
    Token token;
    if (m_pos < m_line.size() && m_line[m_pos] == u'"') {
      token.kind = Token::Text;
      // The closing quote is looked for before the escape is resolved, so an escaped quote becomes
      // part of the text and does not end it.
      for (++m_pos;; ++m_pos) {
        if (m_pos >= m_line.size()) Fail(QStringLiteral("a string is not closed"));
        QChar c = m_line[m_pos];
        if (c == u'"') break;
        if (c == u'\\') {
          if (++m_pos >= m_line.size()) Fail(QStringLiteral("a string is not closed"));
          switch (m_line[m_pos].unicode()) {
            case u'n': c = u'\n'; break;
            case u't': c = u'\t'; break;
            case u'r': c = u'\r'; break;
            case u'"': c = u'"'; break;
            case u'\\': c = u'\\'; break;
            default: Fail(QStringLiteral("unknown escape \\%1").arg(m_line[m_pos]));
          }
        }
        token.text += c;
      }
      ++m_pos;
      return token;
    }
    if (m_pos < m_line.size() && m_line[m_pos] == u'[') {
      token.kind = Token::List;
      const qsizetype close = m_line.indexOf(u']', m_pos);
      if (close < 0) Fail(QStringLiteral("a list is not closed"));
      for (QStringView item : m_line.mid(m_pos + 1, close - m_pos - 1).split(u',')) {
        // Splitting the inside of [] gives one empty item, which here means an empty list. An
        // empty item in any other list, as in [1,], is refused below.
        if (item.trimmed().isEmpty() && close == m_pos + 1) break;
        bool ok = false;
        token.list.push_back(item.trimmed().toLongLong(&ok));
        if (!ok) Fail(QStringLiteral("'%1' is not a record id").arg(item.toString()));
      }
      m_pos = close + 1;
      return token;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_line.size() && m_line[m_pos] != u' ' && m_line[m_pos] != u'\t') ++m_pos;
    token.text = m_line.mid(start, m_pos - start).toString();
    if (token.text.isEmpty()) Fail(QStringLiteral("a value is expected"));
    return token;
  }

  QStringView m_line;
  int m_number;
  qsizetype m_pos = 0;
};

QVariant Convert(const LineParser& p, const FieldDef& f, const Token& t) {
  if (t.kind == Token::Word && t.text == u"null") return {};
  // Never returns, since Fail throws; the QVariant return type only lets it stand in return
  // statements and conditional expressions.
  auto wrong = [&]() -> QVariant { p.Fail(QStringLiteral("'%1' is not a value for %2").arg(t.text, f.name)); };
  if (t.kind == Token::List) return wrong();
  bool ok = false;
  switch (f.type) {
    case OA_TYPE_STRING:
      if (t.kind != Token::Text) return wrong();
      // A size of 0 sets no limit. The length is in UTF-16 units, so a character outside the basic
      // plane counts as two.
      if (f.size > 0 && t.text.size() > f.size)
        p.Fail(QStringLiteral("%1 is longer than %2 characters").arg(f.name).arg(f.size));
      return t.text;
    case OA_TYPE_BINARY: {
      auto decoded = QByteArray::fromBase64Encoding(t.text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (t.kind != Token::Text || !decoded) return wrong();
      return *decoded;
    }
    case OA_TYPE_BOOLEAN:
      if (t.text == u"true" || t.text == u"1") return qint64(1);
      if (t.text == u"false" || t.text == u"0") return qint64(0);
      return wrong();
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: {
      const double d = t.text.toDouble(&ok);
      return ok && t.kind == Token::Word ? QVariant(d) : wrong();
    }
    // Quoted, a date is ISO text, read as local time when it names no offset:
    // "1970-01-02T00:00:00Z" becomes 86400. Unquoted, it goes on to the number code below as plain
    // seconds.
    case OA_TYPE_DATE_TIME:
      if (t.kind == Token::Text) {
        const QDateTime when = QDateTime::fromString(t.text, Qt::ISODate);
        return when.isValid() ? QVariant(when.toSecsSinceEpoch()) : wrong();
      }
      break;
    default: break;
  }
  const qint64 n = t.text.toLongLong(&ok);
  // Dates are 64-bit seconds; every other number is a 32-bit value.
  const bool isUnsigned = f.type == OA_TYPE_UNSIGNED || f.type == OA_TYPE_UNSIGNED_LONG;
  const bool isDate = f.type == OA_TYPE_DATE_TIME;
  // For example, 3000000000 passes for an unsigned field but not for a signed one, and -1 only for
  // a signed one. A reference gets the signed range here; that its id is positive is checked with
  // its target at the end.
  const qint64 low = isDate ? std::numeric_limits<qint64>::min() : isUnsigned ? 0 : std::numeric_limits<int32_t>::min();
  const qint64 high = isDate       ? std::numeric_limits<qint64>::max()
                      : isUnsigned ? std::numeric_limits<uint32_t>::max()
                                   : std::numeric_limits<int32_t>::max();
  if (t.kind != Token::Word || !ok || n < low || n > high) return wrong();
  return n;
}

// The 1-based column (in characters) of the first byte that is not part of
// well-formed UTF-8, or 0 when the whole line is.
qsizetype BadUtf8Column(const QByteArray& bytes) {
  // Counts characters while i counts bytes: in 41 C3 A9 FF the bad byte is the fourth, but its
  // column is 3.
  qsizetype column = 1;
  for (qsizetype i = 0; i < bytes.size(); ++column) {
    const unsigned char c = uchar(bytes[i]);
    int more = 0;
    unsigned int code = 0, least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte tells how many bytes follow and the lowest code that needs that many. A
    // continuation byte in lead position matches none of the forms.
    if ((c & 0xE0) == 0xC0) more = 1, code = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) more = 2, code = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) more = 3, code = c & 0x07, least = 0x10000;
    else return column;
    if (i + more >= bytes.size()) return column;
    for (int k = 1; k <= more; ++k) {
      const unsigned char n = uchar(bytes[i + k]);
      if ((n & 0xC0) != 0x80) return column;
      code = (code << 6) | (n & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below 0x80), codes past the Unicode range and
    // surrogates.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return column;
    i += more + 1;
  }
  return 0;
}

// A reference or link put off until all objects are stored. The line number is kept for the error
// message, and the target stays 64-bit because an id in a list has not been range-checked yet.
struct Relation {
  int line;
  int32_t from;
  const FieldDef* field;
  qint64 to;
};

}  // namespace

// Begins a transaction itself, so the caller must not have one open on the store.
void LoadTextData(Storage& storage, const Schema& schema, QIODevice& input) {
  std::vector<Relation> references, links;
  storage.Begin();
  try {
    for (int number = 1; !input.atEnd(); ++number) {
      // The raw bytes are checked before decoding, because fromUtf8 would quietly put replacement
      // characters for bad ones. Comment lines are checked too, and skipped lines still count in
      // the numbering.
      const QByteArray bytes = input.readLine();
      if (const qsizetype column = BadUtf8Column(bytes))
        throw TextDataError(QStringLiteral("line %1: the text is not UTF-8 at column %2").arg(number).arg(column).toStdString());
      const QString text = QString::fromUtf8(bytes).trimmed();
      if (text.isEmpty() || text.startsWith(u'#')) continue;
      LineParser p(text, number);
      const ClassDef* cls = schema.Class(p.Name());
      if (!cls) p.Fail(QStringLiteral("unknown class"));
      if (cls->flags & OA_CLASS_VIRTUAL) p.Fail(QStringLiteral("%1 is a virtual class").arg(cls->name));
      Row row{cls, -1, 0, std::vector<QVariant>(cls->fields.size())};
      // Marks the fields named on the line, by field index. This tells an explicit null, which
      // stays null, from a field left out, which keeps its default or takes a copy.
      std::vector<bool> given(cls->fields.size());
      for (size_t i = 0; i < cls->fields.size(); ++i)
        row.values[i] = cls->fields[i]->holdsClassId ? QVariant(qint64(cls->id)) : cls->fields[i]->defaultValue;
      std::vector<std::pair<const FieldDef*, std::vector<qint64>>> rowLinks;
      bool idGiven = false;
      while (!p.AtEnd()) {
        const Pair pair = p.NextPair();
        // Compared before the fields are looked up, so id in any case means the object's id.
        // Without it row.id stays -1 and the store picks the next free one.
        if (pair.name.compare(u"id", Qt::CaseInsensitive) == 0) {
          bool ok = false;
          const qint64 id = pair.value.text.toLongLong(&ok);
          if (idGiven || pair.value.kind != Token::Word || !ok || id <= 0 || id > std::numeric_limits<int32_t>::max())
            p.Fail(QStringLiteral("'%1' is not a record id").arg(pair.value.text));
          row.id = int32_t(id);
          idGiven = true;
          continue;
        }
        const FieldDef* f = cls->Field(pair.name);
        if (!f) p.Fail(QStringLiteral("%1 has no field %2").arg(cls->name, pair.name));
        const int index = cls->FieldIndex(f);
        if (given[index]) p.Fail(QStringLiteral("%1 is given twice").arg(f->name));
        given[index] = true;
        if (f->holdsClassId) p.Fail(QStringLiteral("%1 is set by the server").arg(f->name));
        if (f->type == OA_TYPE_INDEX) {
          if (!f->IsLinkIndex() || pair.value.kind != Token::List)
            p.Fail(QStringLiteral("%1 is an index; only N-N indexes take a list of ids").arg(f->name));
          rowLinks.emplace_back(f, pair.value.list);
          continue;
        }
        row.values[index] = Convert(p, *f, pair.value);
      }
      // Runs after all pairs, so the order on the line does not matter. If A copies B, B=5 alone
      // gives A 5 as well, while A=null B=5 leaves A null. A source that was left out passes on
      // its default.
      for (size_t i = 0; i < cls->fields.size(); ++i)
        if (const FieldDef* source = given[i] || cls->fields[i]->copiesField.isEmpty()
                                         ? nullptr
                                         : cls->Field(cls->fields[i]->copiesField))
          row.values[i] = row.values[size_t(cls->FieldIndex(source))];
      // Checked only now, so that a default or a copied value satisfies it too.
      for (size_t i = 0; i < cls->fields.size(); ++i)
        if (cls->fields[i]->required && cls->fields[i]->IsStored() && row.values[i].isNull())
          p.Fail(QStringLiteral("%1 must have a value").arg(cls->fields[i]->name));
      int32_t id;
      try {
        PackedStore store;
        id = storage.Insert(*cls, PackedRow(row.id, PackedValues(store, row.values)), 1);
      } catch (const StorageError& e) {
        // Rethrown as a TextDataError to give the store's message its line number; the outer
        // handler then rolls back.
        p.Fail(QString::fromUtf8(e.what()));
      }
      // Goes by the final values, so references that came from a default or a copy are checked as
      // well. It takes the id Insert answered, since row.id may still be -1.
      for (size_t i = 0; i < cls->fields.size(); ++i)
        if (cls->fields[i]->type == OA_TYPE_REFERENCE && !row.values[i].isNull())
          references.push_back({number, id, cls->fields[i], row.values[i].toLongLong()});
      for (const auto& [f, members] : rowLinks)
        for (qint64 member : members) links.push_back({number, id, f, member});
    }
    for (const std::vector<Relation>* relations : {&references, &links})
      for (const Relation& r : *relations) {
        // The range is tested before the cast: 4294967297 would otherwise narrow to 1 and could
        // match an unrelated object.
        const auto target = r.to > 0 && r.to <= std::numeric_limits<int32_t>::max() ? storage.Read(int32_t(r.to))
                                                                                   : std::nullopt;
        if (!target || !target->cls->IsA(r.field->related))
          throw TextDataError(QStringLiteral("line %1: %2 = %3 is not an object of %4")
                                  .arg(r.line)
                                  .arg(r.field->name)
                                  .arg(r.to)
                                  .arg(r.field->related->name)
                                  .toStdString());
        // References were stored with their rows and needed only the check; links are written
        // here.
        if (relations == &links) storage.AddLink(*r.field, r.from, int32_t(r.to));
      }
    storage.Commit();
  } catch (...) {
    storage.Rollback();
    throw;
  }
}

}  // namespace orvane
