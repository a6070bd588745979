#pragma once
// Values as the client library hands them out (OAField), made from stored
// values or QVariants. Their texts and bytes lie in a TextArena, whose
// chunks never move: a value stays valid while its arena keeps its texts.

#include <QtCore/QByteArrayView>
#include <QtCore/QStringView>
#include <QtCore/QVariant>
#include <cstring>
#include <memory>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Storage.h"

namespace orvane {

class TextArena {
 public:
  // A copy of the bytes with a zero byte after them.
  [[gnu::always_inline]] const char* Put(QByteArrayView bytes) {
    const size_t n = size_t(bytes.size());
    char* room = Room(n + 1);
    const char* from = bytes.data();
    // Short texts, the most, in two moves of a fixed size that overlap, without a call.
    if (n >= 8 && n <= 16) {
      std::memcpy(room, from, 8);
      std::memcpy(room + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(room, from, 4);
      std::memcpy(room + n - 4, from + n - 4, 4);
    } else if (n) {
      std::memcpy(room, from, n);
    }
    room[n] = '\0';
    return room;
  }
  // The text in UTF-8 with a zero byte after it.
  const char* PutUtf8(QStringView text);
  // The text (or UTF-8 text) in UTF-16 with a zero after it.
  const char16_t* PutWide(QStringView text);
  const char16_t* PutWide(QByteArrayView utf8);
  // Forgets every text, keeping the room of the chunks of the usual size.
  void Clear();

 private:
  // Room for bytes, aligned for 16-bit characters.
  [[gnu::always_inline]] char* Room(size_t bytes) {
    bytes = (bytes + 1) & ~size_t(1);
    if (m_chunk < m_chunks.size() && m_used + bytes <= m_sizes[m_chunk]) {
      char* room = m_chunks[m_chunk].get() + m_used;
      m_used += bytes;
      return room;
    }
    return NewRoom(bytes);
  }
  char* NewRoom(size_t bytes);

  std::vector<std::unique_ptr<char[]>> m_chunks;
  std::vector<size_t> m_sizes;  // of each chunk
  size_t m_chunk = 0;           // the chunk in use
  size_t m_used = 0;            // of it
};

// The value of a field of that type (OA_TYPE_...); a missing value is the
// type's reserved value. wide: texts in UTF-16 rather than UTF-8.
OAField OutField(int32_t type, const QVariant& value, TextArena& texts, bool wide);
OAField OutField(int32_t type, const StoredValue& value, TextArena& texts, bool wide);

// A field copied member by member: a copy of the whole, made of wide loads of
// what was just stored in narrow parts, waits on each (the store cannot be
// forwarded to the load).
inline void PutField(OAField& to, const OAField& from) {
  to.type = from.type;
  to.value.asInt64 = from.value.asInt64;
  to.length = from.length;
}

}  // namespace orvane
