/*
 * Converts HRESULTs and TGUIDs to and from text, makes new GUIDs and hashes them. Parsing goes
 * through TGUID::ParseText, so run-time text meets the same rules as compile-time literals.
 */
#include "platform/com/ComTypes.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QUuid>

#include "platform/com/Exceptions.h"

QString HResultToText(HRESULT hr) {
  // Upper-casing applies to the digits alone, so the prefix keeps its small x: 1 gives
  // "0x00000001".
  return QStringLiteral("0x") + QString::number(static_cast<uint32_t>(hr), 16).rightJustified(8, u'0').toUpper();
}

QString GUIDToString(const TGUID& g) {
  QString text = QStringLiteral("{%1-%2-%3-").arg(g.D1, 8, 16, QLatin1Char('0'))
                     .arg(g.D2, 4, 16, QLatin1Char('0'))
                     .arg(g.D3, 4, 16, QLatin1Char('0'));
  for (int i = 0; i < 8; ++i) {
    // The last two groups both come from D4: two bytes, a hyphen, then six bytes.
    if (i == 2) text += QLatin1Char('-');
    text += QStringLiteral("%1").arg(g.D4[i], 2, 16, QLatin1Char('0'));
  }
  text += QLatin1Char('}');
  return text.toUpper();
}

bool TryStringToGUID(const QString& text, TGUID& guid) {
  const QByteArray latin = text.toLatin1();
  // 32 digits, 4 hyphens and 2 braces make 38 characters.
  if (latin.size() != 38) return false;
  return TGUID::ParseText(latin.constData(), guid);
}

TGUID StringToGUID(const QString& text) {
  TGUID guid;
  if (!TryStringToGUID(text, guid))
    throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
  return guid;
}

TGUID CreateGUID() {
  TGUID guid;
  TGUID::ParseText(QUuid::createUuid().toString(QUuid::WithBraces).toLatin1().constData(), guid);
  return guid;
}

size_t qHash(const TGUID& g, size_t seed) noexcept {
  return qHashMulti(seed, g.D1, g.D2, g.D3, QByteArrayView(reinterpret_cast<const char*>(g.D4), 8));
}
