#pragma once
// How the table dataset keeps values in its record buffers: integers and
// doubles unaligned in the field area, strings as UTF-16 with a terminator,
// memos in their blob slot as UTF-16 with a terminator (no bytes for no text).
// Shared by the table's translation units; not part of its interface.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/vcl/DB.h"

namespace OVTableBuffer {

inline bool IsBlobType(TFieldType type) { return type >= ftBlob && type <= ftTypedBinary; }

inline int32_t ReadInt(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline double ReadDouble(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void WriteInt(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline void WriteDouble(uint8_t* p, double v) { std::memcpy(p, &v, 8); }

// Stores at most size characters and the terminator.
inline void WriteText(uint8_t* p, const QString& text, int size) {
  const qsizetype n = std::min<qsizetype>(text.size(), size);
  std::memcpy(p, text.utf16(), size_t(n) * 2);
  std::memset(p + n * 2, 0, 2);
}
// As WriteText with the library's text (null for none), copied without a
// QString between; texts whose stored part holds a unit from the surrogates
// up (a byte order mark among them) go through QString's reading of UTF-16.
inline void WriteAPIText(uint8_t* p, const char16_t* text, int size) {
  qsizetype n = 0;
  if (text)
    for (; n < size && text[n] != 0; ++n)
      if (text[n] >= 0xD800) return WriteText(p, QString::fromUtf16(text), size);
  if (n > 0) std::memcpy(p, text, size_t(n) * 2);
  std::memset(p + n * 2, 0, 2);
}
// Values are not aligned in the field area: the units are counted, then
// copied out at once.
inline QString ReadText(const uint8_t* p) {
  qsizetype n = 0;
  for (char16_t unit; std::memcpy(&unit, p + n * 2, 2), unit != 0;) ++n;
  if (n == 0) return QString();
  QString text(n, Qt::Uninitialized);
  std::memcpy(text.data(), p, size_t(n) * 2);
  return text;
}

inline QByteArray MemoBytes(const QString& text) {
  return text.isEmpty() ? QByteArray() : QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}
inline QString MemoText(const QByteArray& bytes) {
  return bytes.size() < 2 ? QString()
                          : QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2 - 1);
}

}  // namespace OVTableBuffer
