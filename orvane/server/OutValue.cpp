/*
 * Turns stored values and QVariants into the OAField the client library hands out, copying texts
 * and binary values into a TextArena. Rows reach the StoredValue form of OutField through Out and
 * OutMany; it fills the field directly where the stored kind suits the field's type and otherwise
 * goes through the QVariant form, which also settles nulls. The pointers in a field point into the
 * arena, so they hold only until its Clear. ScanOut does this for many objects, writing one line
 * of a flat table for each id found.
 */
#include "orvane/server/OutValue.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

// Also the mark by which Clear tells the chunks to keep from those made larger for one text.
constexpr size_t kChunk = 64 * 1024;

}  // namespace

// Room past the chunk in use: the next kept one it fits in, or a new one.
char* TextArena::NewRoom(size_t bytes) {
  // Room comes here when the chunk in use is too full or there is none yet. What is left of that
  // chunk stays unused until Clear. On the first call m_chunk goes from 0 to 1, the loop ends at
  // once, and m_chunk is set back to 0 for the chunk pushed.
  m_used = 0;
  while (++m_chunk < m_chunks.size())
    if (bytes <= m_sizes[m_chunk]) break;
  if (m_chunk >= m_chunks.size()) {
    m_chunk = m_chunks.size();
    const size_t size = std::max(kChunk, bytes);
    m_chunks.push_back(std::make_unique<char[]>(size));
    m_sizes.push_back(size);
  }
  m_used = bytes;
  return m_chunks[m_chunk].get();
}

const char* TextArena::PutUtf8(QStringView text) {
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  // An upper bound, since the real length is known only after encoding; the surplus is returned
  // below. Both sides of that subtraction are rounded to even as Room does: with most = 12 Room
  // took 14 bytes, a text of 4 bytes with its zero needs 6, so 8 go back.
  const size_t most = size_t(encoder.requiredSpace(text.size()));
  char* room = Room(most + 1);
  char* end = encoder.appendToBuffer(room, text);
  *end = '\0';
  // Gives back what the text did not take.
  m_used -= (most + 1 + 1) / 2 * 2 - (size_t(end - room) + 1 + 1) / 2 * 2;
  return room;
}

const char16_t* TextArena::PutWide(QStringView text) {
  const size_t n = size_t(text.size());
  auto* room = reinterpret_cast<char16_t*>(Room((n + 1) * 2));
  if (n) std::memcpy(room, text.utf16(), n * 2);
  room[n] = u'\0';
  return room;
}

const char16_t* TextArena::PutWide(QByteArrayView utf8) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const size_t most = size_t(decoder.requiredSpace(utf8.size()));
  auto* room = reinterpret_cast<char16_t*>(Room((most + 1) * 2));
  QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(room), utf8);
  *end = u'\0';
  // Sizes here are even already, so no rounding: with most = 10 and 3 characters written, 14 bytes
  // go back, and the zero keeps its place.
  m_used -= (most - size_t(reinterpret_cast<char16_t*>(end) - room)) * 2;
  return room;
}

void TextArena::Clear() {
  // A chunk made for one large text goes.
  size_t kept = 0;
  // Moves the usual chunks to the front, the sizes along with them, as both vectors share one
  // index.
  for (size_t i = 0; i < m_chunks.size(); ++i)
    if (m_sizes[i] == kChunk) {
      m_chunks[kept] = std::move(m_chunks[i]);
      m_sizes[kept++] = kChunk;
    }
  m_chunks.resize(kept);
  m_sizes.resize(kept);
  m_chunk = 0;
  m_used = 0;
}

OAField OutField(int32_t type, const QVariant& value, TextArena& texts, bool wide) {
  OAField f{};
  f.type = type;
  const bool null = value.isNull();
  switch (type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE: f.value.asInt = null ? OA_INVALID_RECORD_ID : int32_t(value.toLongLong()); break;
    case OA_TYPE_DURATION: f.value.asInt = null ? OA_INVALID_DURATION : int32_t(value.toLongLong()); break;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: f.value.asUnsigned = null ? 0u : uint32_t(value.toLongLong()); break;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: f.value.asDouble = null ? 0.0 : value.toDouble(); break;
    case OA_TYPE_DATE_TIME: f.value.asInt64 = null ? OA_INVALID_DATE_TIME : value.toLongLong(); break;
    // A null text or binary takes no room in the arena; the field stays as initialised, with
    // length 0.
    case OA_TYPE_STRING:
      if (!null) {
        const QString text = value.toString();
        f.value.asString = wide ? static_cast<OAString>(texts.PutWide(text)) : texts.PutUtf8(text);
      }
      break;
    case OA_TYPE_BINARY:
      if (!null) {
        const QByteArray bytes = value.toByteArray();
        f.value.asBytes = texts.Put(bytes);
        f.length = int32_t(bytes.size());
      }
      break;
    default: f.value.asInt = null ? 0 : int32_t(value.toLongLong()); break;
  }
  return f;
}

OAField OutField(int32_t type, const StoredValue& value, TextArena& texts, bool wide) {
  // The kinds a field of the type is stored as, straight; any other the QVariant way.
  OAField f{};
  f.type = type;
  switch (value.kind) {
    // Nulls go to the other form, so that the reserved values stand in one place.
    case StoredValue::Null: return OutField(type, QVariant(), texts, wide);
    case StoredValue::Real:
      if (type != OA_TYPE_DOUBLE && type != OA_TYPE_CURRENCY) return OutField(type, QVariant(value.real), texts, wide);
      f.value.asDouble = value.real;
      return f;
    case StoredValue::Text:
      if (type == OA_TYPE_STRING) {
        f.value.asString = wide ? static_cast<OAString>(texts.PutWide(value.bytes)) : texts.Put(value.bytes);
        return f;
      }
      [[fallthrough]];
    case StoredValue::Bytes:
      if (type == OA_TYPE_BINARY) {
        f.value.asBytes = texts.Put(value.bytes);
        f.length = int32_t(value.bytes.size());
        return f;
      }
      // A text in a number field is converted by QVariant: "42" gives 42, and one that is no
      // number gives 0.
      return OutField(type, value.kind == StoredValue::Text ? QVariant(QString::fromUtf8(value.bytes))
                                                            : QVariant(value.bytes.toByteArray()),
                      texts, wide);
    case StoredValue::Integer:
      switch (type) {
        case OA_TYPE_DOUBLE:
        case OA_TYPE_CURRENCY:
        case OA_TYPE_STRING:
        case OA_TYPE_BINARY: return OutField(type, QVariant(value.integer), texts, wide);
        case OA_TYPE_UNSIGNED:
        case OA_TYPE_UNSIGNED_LONG: f.value.asUnsigned = uint32_t(value.integer); return f;
        case OA_TYPE_DATE_TIME: f.value.asInt64 = value.integer; return f;
        default: f.value.asInt = int32_t(value.integer); return f;
      }
  }
  return f;
}

OAField StoredRow::Out(int fieldIndex, int32_t type, TextArena& texts, bool wide) const {
  return OutField(type, Value(fieldIndex), texts, wide);
}

void StoredRow::Values(StoredValue* values, size_t count) const {
  for (size_t i = 0; i < count; ++i) values[i] = Value(int(i));
}

// Packs the fields that are not null to the front: with fields 0 and 2 set out of 3, fieldIndexes
// starts 0, 2 and the result is 2. Both arrays need room for count entries.
size_t StoredRow::Held(int* fieldIndexes, StoredValue* values, size_t count) const {
  size_t held = 0;
  for (size_t i = 0; i < count; ++i)
    if (StoredValue v = Value(int(i)); v.kind != StoredValue::Null) {
      fieldIndexes[held] = int(i);
      values[held++] = v;
    }
  return held;
}

void StoredRow::OutMany(const int* fieldIndexes, const int32_t* types, size_t count, OAField* out, TextArena& texts,
                        bool wide) const {
  // A negative field index gives the null of its type, so the other columns keep their places.
  for (size_t i = 0; i < count; ++i)
    PutField(out[i], fieldIndexes[i] >= 0 ? Out(fieldIndexes[i], types[i], texts, wide)
                                          : OutField(types[i], StoredValue{}, texts, wide));
}

void Storage::ScanOut(const ClassDef& cls, std::span<const int32_t> ids, const std::vector<bool>& fields,
                      const OutBlock& out) {
  // Rows must come in the order of ids, as next only moves forward. For ids 5, 7, 9 with 7 not
  // found, rows 5 and 9 go to places 0 and 2, and place 1 is left as the caller set it.
  size_t next = 0;
  Scan(cls, ids, &fields, [&](const StoredRow& row) {
    while (ids[next] != row.Id()) ++next;
    const size_t place = next++;
    out.stored[place] = 1;
    out.versions[place] = row.Version();
    row.OutMany(out.fieldIndexes, out.types, out.count, out.values + place * out.count, *out.texts, out.wide);
  });
}

}  // namespace orvane
