/*
 * Converts one byte to one UTF-16 unit and back, so both sides have equal length. Both directions
 * share one table for bytes 0x80 to 0x9F; other bytes equal their code point.
 */
#include "platform/vcl/AnsiCodePage.h"

#include <algorithm>
#include <iterator>

namespace {
// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString AnsiToString(const QByteArray& bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = uchar(bytes[i]);
    text[i] = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b));
  }
  return text;
}

QByteArray StringToAnsi(QStringView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    char byte = '?';
    // U+0080 to U+009F go to the table search instead: U+0081 sits at index 1 and gives byte 0x81,
    // while U+0080 is absent and gives "?". A surrogate pair gives two.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      byte = char(c);
    } else {
      const auto* high = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), c);
      if (high != std::end(kWindows1252High)) byte = char(0x80 + (high - std::begin(kWindows1252High)));
    }
    bytes[i] = byte;
  }
  return bytes;
}
