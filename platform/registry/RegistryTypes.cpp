/*
 * Translates between registry data as stored bytes and Qt types, and between root or type numbers
 * and their names. The functions keep no state. Strings are UTF-16 little-endian whatever the
 * host's byte order, and the string and list readers accept data whose terminators are missing.
 */
#include "platform/registry/RegistryTypes.h"

#include <QtCore/QtEndian>
#include <iterator>

namespace {

struct RootName {
  HKEY Root;
  const char* Name;
};
constexpr RootName kRootNames[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
};

// The position is the type number, so the order must not change: index 4 is "REG_DWORD" and index
// 11 "REG_QWORD".
constexpr const char* kTypeNames[] = {
    "REG_NONE",      "REG_SZ",   "REG_EXPAND_SZ",      "REG_BINARY",
    "REG_DWORD",     "REG_DWORD_BIG_ENDIAN",         "REG_LINK",
    "REG_MULTI_SZ",  "REG_RESOURCE_LIST",            "REG_FULL_RESOURCE_DESCRIPTOR",
    "REG_RESOURCE_REQUIREMENTS_LIST",                "REG_QWORD",
};

}  // namespace

std::optional<HKEY> RootKeyFromName(QStringView name) {
  for (const RootName& r : kRootNames)
    if (name.compare(QLatin1String(r.Name), Qt::CaseInsensitive) == 0) return r.Root;
  return std::nullopt;
}

QString RootKeyName(HKEY root) {
  for (const RootName& r : kRootNames)
    if (r.Root == root) return QString::fromLatin1(r.Name);
  // An unknown root is shown as hexadecimal padded to eight digits: 26 becomes "0x0000001a".
  return QStringLiteral("0x%1").arg(root, 8, 16, QLatin1Char('0'));
}

QString RegTypeName(uint32_t type) {
  if (type < std::size(kTypeNames)) return QString::fromLatin1(kTypeNames[type]);
  return QStringLiteral("REG_TYPE(%1)").arg(type);
}

QByteArray StringToUtf16Le(QStringView text) {
  QByteArray data(text.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) qToLittleEndian(text[i].unicode(), data.data() + 2 * i);
  return data;
}

QString Utf16LeToString(const QByteArray& data) {
  // Halving the size drops an odd last byte: five bytes give two characters.
  QString text(data.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(qFromLittleEndian<char16_t>(data.constData() + 2 * i));
  return text;
}

QByteArray RegStringData(QStringView text) { return StringToUtf16Le(text) + QByteArray(2, '\0'); }

QString RegDataString(const QByteArray& data) {
  QString text = Utf16LeToString(data);
  qsizetype end = text.indexOf(QChar(0));
  if (end >= 0) text.truncate(end);
  return text;
}

// {"a", "b"} becomes 61 00 00 00 62 00 00 00 00 00; an empty list is just the two closing zero
// bytes.
QByteArray RegMultiStringData(const QStringList& texts) {
  QByteArray data;
  for (const QString& t : texts) data += RegStringData(t);
  data.append(2, '\0');
  return data;
}

QStringList RegDataMultiString(const QByteArray& data) {
  // Strings end at each zero character; an empty string ends the list.
  QStringList texts;
  const QString all = Utf16LeToString(data);
  qsizetype start = 0;
  while (start < all.size()) {
    qsizetype end = all.indexOf(QChar(0), start);
    // An unterminated last string runs to the end of the data; start then passes the size and the
    // loop stops.
    if (end < 0) end = all.size();
    if (end == start) break;
    texts << all.mid(start, end - start);
    start = end + 1;
  }
  return texts;
}

QByteArray RegDwordData(uint32_t value) {
  uint32_t le = qToLittleEndian(value);
  return QByteArray(reinterpret_cast<const char*>(&le), 4);
}

// The caller must check the size first, as Q_ASSERT is active only in builds with assertions.
uint32_t RegDataDword(const QByteArray& data) {
  Q_ASSERT(data.size() == 4);
  return qFromLittleEndian<uint32_t>(data.constData());
}
