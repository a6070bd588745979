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
// Values are not aligned in the field area: the text is copied out unit by unit.
inline QString ReadText(const uint8_t* p) {
  QString text;
  for (char16_t unit; std::memcpy(&unit, p, 2), unit != 0; p += 2) text += QChar(unit);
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
