// Packed values: the values of a change set's object, packed as a row holds
// them, in a store of their own.

#include <QtCore/QStringEncoder>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"

namespace orvane {

// A packed value as a row holds it.
QVariant VariantOf(const StoredValue& v) {
  // Texts and bytes are copied, so the QVariant may outlive the store the value points into.
  switch (v.kind) {
    case StoredValue::Null: return {};
    case StoredValue::Integer: return v.integer;
    case StoredValue::Real: return v.real;
    case StoredValue::Text: return QString::fromUtf8(v.bytes);
    case StoredValue::Bytes: return v.bytes.toByteArray();
  }
  return {};
}

// Packed values -----------------------------------------------------------------

namespace {

// An entry: the field index (2 bytes), the kind (1 byte), then 8 bytes of a
// number, or a 4-byte length and the bytes of a text or binary value.
constexpr size_t kEntryHead = 3;

// QVariant's typeId and isNull without their calls into the library.
int TypeIdOf(const QVariant& value) { return value.data_ptr().typeId(); }
// A QVariant holding an empty QString is not null here, so it is packed as a text of length 0.
// Only pointer types need the library's own test, because their null lies in the value held.
bool IsNull(const QVariant& value) {
  const QVariant::Private& d = value.data_ptr();
  if (d.is_null || !d.typeInterface()) return true;
  return (d.typeInterface()->flags & QMetaType::IsPointer) && value.isNull();
}

}  // namespace

// Whatever is not a double, text or byte array counts as an integer, an empty QVariant included,
// so callers test for null first.
StoredValue::Kind KindOfType(const QVariant& value) {
  switch (TypeIdOf(value)) {
    case QMetaType::Double: return StoredValue::Real;
    case QMetaType::QString: return StoredValue::Text;
    case QMetaType::QByteArray: return StoredValue::Bytes;
    default: return StoredValue::Integer;
  }
}

// The two usual types are read in place; others are converted, a bool true giving 1.
qint64 IntegerOf(const QVariant& value) {
  switch (TypeIdOf(value)) {
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(value.constData());
    case QMetaType::Int: return *static_cast<const int*>(value.constData());
    default: return value.toLongLong();
  }
}

namespace {

// Entries are packed without padding, so a number may lie at any address (the first one at offset
// 3); memcpy reads it without needing alignment.
template <class T>
T Load(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
char* Put(char* at, T value) {
  std::memcpy(at, &value, sizeof value);
  return at + sizeof value;
}

// Walks the entries: visit(field, value) for each.
template <class F>
void Walk(const char* data, size_t size, F&& visit) {
  // Takes the entries as whole and checks no length; bytes from elsewhere go through Parse first.
  // A visit that returns false ends the walk.
  for (const char* at = data; at < data + size;) {
    const int field = Load<uint16_t>(at);
    StoredValue v;
    v.kind = StoredValue::Kind(uint8_t(at[2]));
    at += kEntryHead;
    switch (v.kind) {
      case StoredValue::Null: break;
      case StoredValue::Integer: v.integer = Load<qint64>(at), at += 8; break;
      case StoredValue::Real: v.real = Load<double>(at), at += 8; break;
      case StoredValue::Text:
      case StoredValue::Bytes: {
        const auto length = Load<uint32_t>(at);
        // A view into the block, not a copy: it holds only while the store keeps the block.
        v.bytes = QByteArrayView(at + 4, qsizetype(length));
        at += 4 + length;
        break;
      }
    }
    if (!visit(field, v)) return;
  }
}

}  // namespace

char* PackedStore::Allocate(size_t size) {
  // What is left of the current block is given up when the request does not fit. A request above
  // the block size gets a block of exactly its size, which leaves m_free at 0, so the next one
  // opens another block. Earlier blocks stay where they are, which keeps the pointers handed out
  // valid.
  if (size > m_free) {
    const size_t block = std::max(size, m_blocks.size() < kSmallBlocks ? kBlock : kLargeBlock);
    m_blocks.push_back(AllocateBlock<char>(block));
    m_next = m_blocks.back().get();
    m_free = block;
  }
  char* at = m_next;
  m_next += size;
  m_free -= size;
  return at;
}

// Writes the entries in the order given, so they must come in ascending field order: Find, With
// and the bounded Unpack rely on it. The first pass sums the exact size for a single allocation:
// an integer and the text "abc" take 11 + 10 = 21 bytes. A Null entry takes only its head.
PackedValues::PackedValues(PackedStore& store, std::span<const Entry> entries) {
  size_t size = 0;
  for (const Entry& e : entries) {
    size += kEntryHead;
    if (e.value.kind == StoredValue::Integer || e.value.kind == StoredValue::Real) size += 8;
    if (e.value.kind == StoredValue::Text || e.value.kind == StoredValue::Bytes)
      size += 4 + size_t(e.value.bytes.size());
  }
  // Tested before the cast, as m_size has 32 bits; each text length then fits its 4 bytes too.
  if (size > std::numeric_limits<uint32_t>::max()) throw StorageError("the values of an object are too large");
  m_size = uint32_t(size);
  if (!size) return;
  char* at = store.Allocate(size);
  m_data = at;
  for (const Entry& e : entries) {
    at = Put(at, uint16_t(e.field));
    *at++ = char(e.value.kind);
    switch (e.value.kind) {
      case StoredValue::Null: break;
      case StoredValue::Integer: at = Put(at, e.value.integer); break;
      case StoredValue::Real: at = Put(at, e.value.real); break;
      case StoredValue::Text:
      case StoredValue::Bytes:
        at = Put(at, uint32_t(e.value.bytes.size()));
        // An empty value may have no data pointer, which memcpy must not be given even for 0
        // bytes.
        if (!e.value.bytes.isEmpty()) std::memcpy(at, e.value.bytes.data(), size_t(e.value.bytes.size()));
        at += e.value.bytes.size();
        break;
    }
  }
}

// A null pointer in values means the field was not given: its fallback is taken if that names a
// field, else it is left out. A QVariant that is null means the field was given as null: it
// becomes a Null entry with keepNulls, and otherwise is dropped without turning to the fallback.
PackedValues::PackedValues(PackedStore& store, const QVariant* const* values, size_t count, bool keepNulls,
                           const Entry* fallback) {
  // Texts go to UTF-8 in a buffer of their own first, then into the block;
  // ASCII ones (the most) byte for byte.
  std::optional<QStringEncoder> encoder;
  // Three bytes for each UTF-16 unit are enough for any text: a surrogate pair, two units, takes 4
  // bytes of its 6. The buffer must not grow later, since the entries hold views into it.
  qsizetype space = 0;
  for (size_t i = 0; i < count; ++i)
    if (values[i] && TypeIdOf(*values[i]) == QMetaType::QString)
      space += static_cast<const QString*>(values[i]->constData())->size() * 3;
  const auto toUtf8 = [&encoder](char* to, const QString& text) {
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n && chars[i] < 0x80; ++i) to[i] = char(chars[i]);
    if (i == n) return to + n;
    // Made only for the first text that is not ASCII. It goes on where the loop stopped: of "Zoë"
    // the loop writes 2 bytes and the encoder the other 2. The split cannot cut a surrogate pair,
    // as the unit before it is ASCII.
    if (!encoder) encoder.emplace(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return encoder->appendToBuffer(to + i, QStringView(text).mid(i));
  };
  QVarLengthArray<char, 512> texts(space);
  char* text = texts.data();
  QVarLengthArray<Entry, 32> entries;
  for (size_t i = 0; i < count; ++i) {
    if (!values[i]) {
      if (fallback && fallback[i].field >= 0) entries.push_back(fallback[i]);
      continue;
    }
    const QVariant& v = *values[i];
    const bool null = IsNull(v);
    if (null && !keepNulls) continue;
    Entry& e = entries.emplace_back(Entry{int(i), {}});
    e.value.kind = null ? StoredValue::Null : KindOfType(v);
    switch (e.value.kind) {
      case StoredValue::Null: break;
      case StoredValue::Integer: e.value.integer = IntegerOf(v); break;
      // Reading in place is right because KindOfType answers Real only for a double; the same goes
      // for text and bytes below.
      case StoredValue::Real: e.value.real = *static_cast<const double*>(v.constData()); break;
      case StoredValue::Text: {
        char* end = toUtf8(text, *static_cast<const QString*>(v.constData()));
        e.value.bytes = QByteArrayView(text, end - text);
        text = end;
        break;
      }
      // Views the QVariant's own bytes, which must stay until the entries are packed at the end.
      case StoredValue::Bytes: e.value.bytes = *static_cast<const QByteArray*>(v.constData()); break;
    }
  }
  *this = PackedValues(store, std::span<const Entry>(entries.data(), size_t(entries.size())));
}

PackedValues::PackedValues(PackedStore& store, const StoredValue* const* values, size_t count, const Entry* fallback) {
  // The value held of each field: the one given, else its fallback; none when null.
  const auto held = [&](size_t i) -> const StoredValue* {
    // A value given as Null hides the fallback and then drops out: given Null over a fallback of
    // 7, the field gets no entry. fallback is read without a test, so it must be there whenever a
    // pointer in values is null.
    const StoredValue* v = values[i] ? values[i] : fallback[i].field >= 0 ? &fallback[i].value : nullptr;
    return v && v->kind != StoredValue::Null ? v : nullptr;
  };
  size_t size = 0;
  // Since held never returns a Null, whatever is not text or bytes takes 8 bytes. Both passes ask
  // held, so the size and what is written agree.
  for (size_t i = 0; i < count; ++i)
    if (const StoredValue* v = held(i))
      size += kEntryHead + (v->kind == StoredValue::Text || v->kind == StoredValue::Bytes ? 4 + size_t(v->bytes.size()) : 8);
  if (size > std::numeric_limits<uint32_t>::max()) throw StorageError("the values of an object are too large");
  m_size = uint32_t(size);
  if (!size) return;
  char* at = store.Allocate(size);
  m_data = at;
  for (size_t i = 0; i < count; ++i) {
    const StoredValue* v = held(i);
    if (!v) continue;
    // The field written is the position i, not the one the fallback names, which keeps the entries
    // in ascending order.
    at = Put(at, uint16_t(i));
    *at++ = char(v->kind);
    switch (v->kind) {
      case StoredValue::Null: break;
      case StoredValue::Integer: at = Put(at, v->integer); break;
      case StoredValue::Real: at = Put(at, v->real); break;
      case StoredValue::Text:
      case StoredValue::Bytes:
        at = Put(at, uint32_t(v->bytes.size()));
        if (!v->bytes.isEmpty()) std::memcpy(at, v->bytes.data(), size_t(v->bytes.size()));
        at += v->bytes.size();
        break;
    }
  }
}

PackedValues::PackedValues(PackedStore& store, const std::vector<QVariant>& values) {
  // The position in the vector is the field index. No pointer is null here, so each field counts
  // as given.
  QVarLengthArray<const QVariant*, 32> pointers(qsizetype(values.size()));
  for (size_t i = 0; i < values.size(); ++i) pointers[qsizetype(i)] = &values[i];
  *this = PackedValues(store, pointers.data(), values.size());
}

PackedValues PackedValues::CopyTo(PackedStore& store) const {
  PackedValues copy;
  if (!m_size) return copy;
  // Entries hold no pointers, so a plain copy of the bytes is complete and depends only on the new
  // store.
  char* at = store.Allocate(m_size);
  std::memcpy(at, m_data, m_size);
  copy.m_data = at;
  copy.m_size = m_size;
  return copy;
}

// Merges in field order: {1: a, 4: b} with changes {2: c, 4: Null} gives {1: a, 2: c, 4: Null}. A
// Null in the changes stays as an entry rather than removing the field, so the result still says
// that it was set to null. The merged entries are views into both sources until the constructor
// copies them.
PackedValues PackedValues::With(PackedStore& store, const PackedValues& changes) const {
  QVarLengthArray<Entry, 32> merged;
  Walk(m_data, m_size, [&](int field, const StoredValue& v) {
    merged.push_back({field, v});
    return true;
  });
  Walk(changes.m_data, changes.m_size, [&](int field, const StoredValue& v) {
    auto at = std::lower_bound(merged.begin(), merged.end(), field,
                               [](const Entry& e, int f) { return e.field < f; });
    if (at != merged.end() && at->field == field)
      at->value = v;
    else
      merged.insert(at, {field, v});
    return true;
  });
  return PackedValues(store, std::span<const Entry>(merged.data(), size_t(merged.size())));
}

// Only fields with an entry are written, so the caller sets the others beforehand. The walk may
// stop at the first field beyond count because the later ones are higher still.
void PackedValues::Unpack(StoredValue* values, size_t count) const {
  Walk(m_data, m_size, [&](int field, const StoredValue& v) {
    if (size_t(field) >= count) return false;
    values[field] = v;
    return true;
  });
}

size_t PackedValues::Held(int* fieldIndexes, StoredValue* values, size_t count) const {
  size_t held = 0;
  Walk(m_data, m_size, [&](int field, const StoredValue& v) {
    if (size_t(field) >= count) return false;
    // Null entries are passed over here, while Unpack hands them on.
    if (v.kind != StoredValue::Null) {
      fieldIndexes[held] = field;
      values[held++] = v;
    }
    return true;
  });
  return held;
}

// Nothing found means the field has no entry; an entry set to null comes back as a value of kind
// Null. Looking for 4 among fields 1, 3 and 6, the walk ends at 6.
std::optional<StoredValue> PackedValues::Find(int fieldIndex) const {
  std::optional<StoredValue> found;
  Walk(m_data, m_size, [&](int field, const StoredValue& v) {
    if (field == fieldIndex) found = v;
    return field < fieldIndex;
  });
  return found;
}

std::optional<PackedValues> PackedValues::Parse(PackedStore& store, QByteArrayView bytes, size_t fieldCount) {
  // Every entry whole and inside the bytes, its field one of the object's, in field order.
  const char* const end = bytes.data() + bytes.size();
  // Below every index, so that field 0 passes the first test.
  int last = -1;
  for (const char* at = bytes.data(); at < end;) {
    if (end - at < qsizetype(kEntryHead)) return std::nullopt;
    const int field = Load<uint16_t>(at);
    const auto kind = uint8_t(at[2]);
    at += kEntryHead;
    // Refusing an equal field as well as a lower one rules out duplicates, which the merge and the
    // search do not expect.
    if (field <= last || size_t(field) >= fieldCount) return std::nullopt;
    last = field;
    switch (kind) {
      case StoredValue::Null: break;
      case StoredValue::Integer:
      case StoredValue::Real:
        if (end - at < 8) return std::nullopt;
        at += 8;
        break;
      case StoredValue::Text:
      case StoredValue::Bytes:
        // The length itself must be there before it is loaded. With 10 bytes left, 4 hold the
        // length, so a length of 6 passes and 7 is refused.
        if (end - at < 4 || uint64_t(end - at - 4) < Load<uint32_t>(at)) return std::nullopt;
        at += 4 + Load<uint32_t>(at);
        break;
      // Walk could not tell how many bytes to step over for another kind.
      default: return std::nullopt;
    }
  }
  // The store is touched only after all the checks, so refused bytes take no room in it. Empty
  // bytes are valid and mean an object without values.
  PackedValues copy;
  if (bytes.isEmpty()) return copy;
  if (uint64_t(bytes.size()) > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  char* at = store.Allocate(size_t(bytes.size()));
  std::memcpy(at, bytes.data(), size_t(bytes.size()));
  copy.m_data = at;
  copy.m_size = uint32_t(bytes.size());
  return copy;
}

// Unlike the form with a count, this one does not stop early: values must already have an element
// for the highest field packed. Null entries reset theirs to an empty QVariant, and fields without
// an entry keep what they had.
void PackedValues::Unpack(std::vector<QVariant>& values) const {
  Walk(m_data, m_size, [&](int field, const StoredValue& v) {
    values[size_t(field)] = VariantOf(v);
    return true;
  });
}

}  // namespace orvane
