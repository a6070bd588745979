/*
 * Turns a message id and a variant array into text. FmtMsg fetches the string through GetResMsg
 * and hands it to FmtStr, which takes placeholders off the front with ExtractFormatString and has
 * Convert write each argument. What cannot be converted goes to FallbackText, which itself calls
 * FmtMsg with another id; the thread-local t_inFallback stops that loop after one level.
 */
#include "foundation/OVResMsgsUtils_UNT.h"

#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/SysUtils.h"

namespace {

bool IsTypeLetter(QChar c) { return QStringView(u"dfuatpms").contains(c.toLower()); }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The text that stands for a placeholder that could not be filled. A fallback
// text is formatted with fallbacks off, so a faulty translation of one (a
// placeholder it cannot fill itself) shows its placeholder instead of
// recursing without end.
thread_local bool t_inFallback = false;

QString FallbackText(int32_t id, const QString& placeholder, int32_t index, TOVDurUnit unit, int32_t precision) {
  if (t_inFallback) return placeholder;
  t_inFallback = true;
  QString text;
  try {
    // The index is the only argument, so a %d in the fallback message prints it. A %s there meets
    // an integer, calls FallbackText again and comes out as the plain %s.
    text = FmtMsg(id, VarArrayOf({index}), unit, precision);
  } catch (...) {
    // Left set, the flag would make later fallbacks on this thread print bare placeholders.
    t_inFallback = false;
    throw;
  }
  t_inFallback = false;
  return text;
}

// The text of one placeholder's argument; the caller guards it.
QString Convert(QChar type, bool longFlag, const OleVariant& argument, int32_t index, const QString& placeholder,
                TOVDurUnit unit, int32_t precision) {
  const TVarType vt = argument.VarType();
  if (type == u'p') return {};
  // A string passes unchanged under every letter but p, which also lets FmtStr hand in a ready
  // fallback text. The letter s has no case below, so a non-string argument under it gets the
  // wrong-type text.
  if (vt == varOleStr) return argument.ToString();
  const bool isFloat = vt == varSingle || vt == varDouble;
  switch (type.unicode()) {
    case u'd':
      if (vt == varInteger) return QString::number(argument.ToInteger());
      break;
    case u'f':
      // 1.5 gets two decimals from %f and four from %lf.
      if (isFloat) return FloatToStrF(argument.ToDouble(), ffFixed, 15, longFlag ? 4 : 2);
      break;
    case u'u':
      if (vt == varInteger)
        return longFlag ? DurationToExpandedStr(argument.ToInteger())
                        : DurationToStr(argument.ToInteger(), precision, unit);
      break;
    case u'a':
      if (vt == varDate) return SysDateToStr(argument.ToDate());
      break;
    case u't':
      if (vt == varDate) return FormatDateTime(FormatSettings().LongTimeFormat, argument.ToDate());
      break;
    case u'm':
      if (isFloat) return FloatToStrF(argument.ToDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals);
      break;
  }
  return FallbackText(SOVParameterOfWrongType, placeholder, index, unit, precision);
}

}  // namespace

QString GetResMsg(int32_t id) {
  // The list is built anew on each call, so modules loaded since the last one are searched too.
  const TOVResourceModuleList modules;
  QString text;
  if (modules.LoadString(id, text) && !text.isEmpty()) return text;
  QString missing;
  if (!modules.LoadString(SOVMessageIdNotFound, missing) || missing.isEmpty())
    missing = QStringLiteral("The requested message id was not found in the application resources!");
  return missing + QStringLiteral(" (") + QString::number(id) + u')';
}

// Reads one character at a time. For "%2:lu" the state goes to Digits on 2, to AfterIndex on the
// colon and to AfterFlag on l, and the scan ends at u with index 2. Digits must be followed by a
// colon, so "%5d" is refused. Without digits index keeps the caller's value.
bool ExtractFormatString(QString& text, int32_t& index, bool& longFlag, QString& placeholder, QString& typeLetter) {
  enum { AfterPercent, Digits, AfterIndex, AfterFlag } state = AfterPercent;
  if (!text.startsWith(u'%')) return false;
  QString digits;
  bool flag = false;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool isFlag = c == u'l' || c == u'L';
    if (state == Digits) {
      if (IsDigit(c)) digits += c;
      else if (c == u':') state = AfterIndex;
      else return false;
      continue;
    }
    if (state == AfterPercent && IsDigit(c)) {
      digits += c;
      state = Digits;
    } else if (state != AfterFlag && isFlag) {
      flag = true;
      state = AfterFlag;
    } else if (IsTypeLetter(c)) {
      // An index too long for 32 bits raises, as the platform's reader does.
      if (!digits.isEmpty()) index = StrToInt(digits);
      longFlag = flag;
      placeholder = text.left(i + 1);
      typeLetter = c.toLower();
      text.remove(0, i + 1);
      return true;
    } else {
      return false;
    }
  }
  return false;
}

QString FmtStr(const QString& format, const OleVariant& arguments, TOVDurUnit unit, int32_t precision) {
  const int32_t count = arguments.ArrayHighBound(1) + 1;
  // Runs on from the last placeholder: after "%1:s" a plain "%s" takes element 2.
  int32_t index = 0;
  QString rest = format;
  QString result;
  for (qsizetype percent = rest.indexOf(u'%'); percent >= 0; percent = rest.indexOf(u'%')) {
    // Filled text goes to result and is not scanned again, so a percent sign inside an argument
    // stays literal.
    result += rest.left(percent);
    rest.remove(0, percent);
    bool longFlag = false;
    QString placeholder, type;
    if (!ExtractFormatString(rest, index, longFlag, placeholder, type)) {
      // Not a placeholder: the "%" is literal and the search goes on after it.
      result += u'%';
      rest.remove(0, 1);
      continue;
    }
    const OleVariant argument = index < count
                                    ? arguments.GetElement(index)
                                    : OleVariant(FallbackText(SOVIndexOutOfRange, placeholder, index, unit, precision));
    try {
      result += Convert(type[0], longFlag, argument, index, placeholder, unit, precision);
    } catch (const std::exception&) {
      result += FallbackText(SOVErrorConvertingParameter, placeholder, index, unit, precision);
    }
    ++index;
  }
  return result + rest;
}

QString FmtMsg(int32_t id, const OleVariant& arguments, TOVDurUnit unit, int32_t precision) {
  return FmtStr(GetResMsg(id), arguments, unit, precision);
}
