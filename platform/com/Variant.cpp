/*
 * Implements a tagged value whose type code, m_vt, decides which alternative of m_value is live:
 * integers, booleans, currency and error codes share an int64_t, floats and dates a double, and
 * the rest hold strings, an interface or a shared array. ChangeType routes conversions to the
 * To... methods, which raise typed exceptions when a value doesn't fit. Text conversions of floats
 * and dates go through one process-wide set of hooks guarded by a mutex. Arrays are shared between
 * copies and cloned on the first write, so reads go through ReadableArray and changes through
 * WritableArray.
 */
#include "platform/com/Variant.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/com/Exceptions.h"

// The elements of an array, row by row; typed arrays hold their elements
// already converted to the element type.
class TSafeArray {
 public:
  TVarType elementType = varVariant;
  std::vector<TVarArrayBound> bounds;
  // Holds as many items as the product of the element counts in bounds; Offset relies on this, so
  // a resize must change both together.
  std::vector<OleVariant> items;

  // The value new slots are filled with. The casts on the null pointers select the constructor and
  // with it the type tag. Other types are made by converting 0, so a type that ChangeType can't
  // produce raises a cast error here.
  static OleVariant DefaultElement(TVarType type) {
    switch (type) {
      case varVariant: return {};
      case varOleStr: return QString();
      case varString: return OleVariant::FromAnsiString({});
      case varBoolean: return false;
      case varDate: return OleVariant::FromDate(0);
      case varUnknown: return static_cast<IUnknown*>(nullptr);
      case varDispatch: return static_cast<IDispatch*>(nullptr);
      default: return OleVariant(int32_t(0)).ChangeType(type);
    }
  }

  // A Variant array stores the value as it is, even Null or another array; a typed array raises
  // when the value can't be converted.
  OleVariant Coerce(const OleVariant& value) const {
    return elementType == varVariant ? value : value.ChangeType(elementType);
  }

  // Needs exactly one index per dimension. With bounds of 2 elements from 0 and 3 elements from 1,
  // the indexes (1, 2) give 1, then 1 * 3 + (2 - 1) = 4.
  size_t Offset(std::initializer_list<int32_t> indexes) const {
    if (indexes.size() != bounds.size()) throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
    size_t offset = 0;
    size_t dim = 0;
    for (int32_t index : indexes) {
      const TVarArrayBound& b = bounds[dim++];
      // Subtracted in 64 bits, since an index far from a negative low bound could overflow 32.
      const int64_t relative = int64_t(index) - b.lowBound;
      if (relative < 0 || relative >= b.elementCount)
        throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
      offset = offset * size_t(b.elementCount) + size_t(relative);
    }
    return offset;
  }
};

namespace {

QString CastMessage(TVarType from, TVarType to) {
  return QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(VarTypeAsText(from), VarTypeAsText(to));
}

[[noreturn]] void RaiseOverflow(TVarType from, TVarType to) {
  throw EVariantOverflowError(
      QStringLiteral("Overflow while converting variant of type (%1) into type (%2)").arg(VarTypeAsText(from), VarTypeAsText(to)));
}

[[noreturn]] void RaiseNotArray() { throw EVariantInvalidArgError(QStringLiteral("Invalid argument")); }

// The days-since-1899-12-30 form of a date: the integral part counts days,
// the fraction is the time of day whatever the sign.
constexpr qint64 kDelphiEpochJulianDay = 2415019;

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives 0.3. Qt's exponent form is
// rewritten: 1e+20 becomes 1E20 and 1e-05 becomes 1E-5.
QString DefaultFloatToStr(double value) {
  QString text = QString::number(value, 'g', 15);
  const qsizetype e = text.indexOf(u'e');
  if (e < 0) return text;
  // Exponent as "E20" / "E-5".
  QString mantissa = text.left(e);
  QString exponent = text.mid(e + 1);
  const bool negative = exponent.startsWith(u'-');
  exponent.remove(0, exponent.startsWith(u'-') || exponent.startsWith(u'+') ? 1 : 0);
  while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
  return mantissa + QStringLiteral("E") + (negative ? QStringLiteral("-") : QString()) + exponent;
}

bool DefaultStrToFloat(const QString& text, double& value) {
  bool ok = false;
  QString t = text.trimmed();
  if (t.startsWith(u'+')) t.remove(0, 1);
  value = QLocale::c().toDouble(t, &ok);
  return ok;
}

QString DefaultDateToStr(double days) {
  const double whole = std::trunc(days);
  const QDate date = QDate::fromJulianDay(kDelphiEpochJulianDay + qint64(whole));
  // The sign of the fraction is dropped because time runs forward within a day: -1.25 is
  // 1899-12-29 at 06:00, not 18:00 of the day before.
  const qint64 msecs = std::llround(std::fabs(days - whole) * 86400000.0);
  QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
  if (msecs != 0) text += QLatin1Char(' ') + QTime::fromMSecsSinceStartOfDay(int(msecs % 86400000)).toString(QStringLiteral("HH:mm:ss"));
  return text;
}

// Accepts a date with seconds, with minutes only, or alone, tried in that order; a date alone
// means midnight. On failure days is left untouched.
bool DefaultStrToDate(const QString& text, double& days) {
  const QString t = text.trimmed();
  QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return false;
    dt = QDateTime(d, QTime(0, 0));
  }
  const double whole = double(dt.date().toJulianDay() - kDelphiEpochJulianDay);
  const double time = dt.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the epoch the time is subtracted, to match the form DefaultDateToStr reads: 1899-12-29
  // 06:00:00 is day -1 and a quarter, stored as -1.25.
  days = whole < 0 ? whole - time : whole + time;
  return true;
}

std::mutex g_hooksMutex;
TVariantLocaleHooks g_hooks = DefaultVariantLocaleHooks();

// Returns a copy, so the lock is released before a hook runs. A hook may then convert variants or
// replace the hooks itself without deadlocking on this non-recursive mutex.
TVariantLocaleHooks Hooks() {
  std::lock_guard lock(g_hooksMutex);
  return g_hooks;
}

bool IsIntegerType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varUInt64: return true;
    default: return false;
  }
}

bool IsNumericType(TVarType t) {
  return IsIntegerType(t) || t == varSingle || t == varDouble || t == varCurrency || t == varDate || t == varBoolean;
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The types passed in serve only the
// overflow message.
int64_t RoundHalfEven(double value, TVarType from, TVarType to) {
  // The upper test is >= against 2^63 because INT64_MAX has no exact double. Casting a value
  // outside this range, or a NaN, would be undefined behaviour.
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0) RaiseOverflow(from, to);
  const double rounded = std::nearbyint(value);  // the default rounding mode: half to even
  return static_cast<int64_t>(rounded);
}

int64_t CheckRange(int64_t value, int64_t low, int64_t high, TVarType from, TVarType to) {
  if (value < low || value > high) RaiseOverflow(from, to);
  return value;
}

}  // namespace

// Currency is an integer count of ten-thousandths: 1.23456 scales to 12345.6 and is stored as
// 12346, that is 1.2346.
TCurrency TCurrency::FromDouble(double value) {
  const double scaled = value * 10000.0;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) RaiseOverflow(varDouble, varCurrency);
  return TCurrency{static_cast<int64_t>(std::nearbyint(scaled))};
}

// True is stored as -1, so it converts to the number -1 and compares equal to -1, not to 1.
OleVariant::OleVariant(bool value) : m_vt(varBoolean), m_value(int64_t(value ? -1 : 0)) {}
OleVariant::OleVariant(int16_t value) : m_vt(varSmallint), m_value(int64_t(value)) {}
OleVariant::OleVariant(int32_t value) : m_vt(varInteger), m_value(int64_t(value)) {}
OleVariant::OleVariant(int64_t value) : m_vt(varInt64), m_value(value) {}
OleVariant::OleVariant(uint8_t value) : m_vt(varByte), m_value(int64_t(value)) {}
OleVariant::OleVariant(uint16_t value) : m_vt(varWord), m_value(int64_t(value)) {}
// The unsigned types up to 32 bits fit int64_t without loss, so just UInt64 needs its bits
// reinterpreted when read.
OleVariant::OleVariant(uint32_t value) : m_vt(varLongWord), m_value(int64_t(value)) {}
OleVariant::OleVariant(float value) : m_vt(varSingle), m_value(double(value)) {}
OleVariant::OleVariant(double value) : m_vt(varDouble), m_value(value) {}
OleVariant::OleVariant(TCurrency value) : m_vt(varCurrency), m_value(value.scaled) {}
OleVariant::OleVariant(const QString& value) : m_vt(varOleStr), m_value(value) {}
OleVariant::OleVariant(IUnknown* value) : m_vt(varUnknown), m_value(ComPtr<IUnknown>(value)) {}
// The pointer is stored as its IUnknown base, so both interface tags share one alternative;
// ToDispatch depends on the varDispatch tag being set only for pointers that came in as IDispatch.
OleVariant::OleVariant(IDispatch* value) : m_vt(varDispatch), m_value(ComPtr<IUnknown>(value)) {}

OleVariant OleVariant::Null() {
  OleVariant v;
  v.m_vt = varNull;
  return v;
}

// A date has the same storage as a double; the tag alone makes it print and parse as a date.
OleVariant OleVariant::FromDate(double days) {
  OleVariant v(days);
  v.m_vt = varDate;
  return v;
}

OleVariant OleVariant::FromAnsiString(const QByteArray& utf8) {
  OleVariant v;
  v.m_vt = varString;
  v.m_value = utf8;
  return v;
}

OleVariant OleVariant::FromError(HRESULT code) {
  OleVariant v;
  v.m_vt = varError;
  v.m_value = int64_t(code);
  return v;
}

void OleVariant::RaiseCastError(TVarType target) const { throw EVariantTypeCastError(CastMessage(m_vt, target)); }

int64_t OleVariant::ToInt64() const {
  switch (m_vt) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varBoolean: return std::get<int64_t>(m_value);
    case varUInt64: {
      const int64_t bits = std::get<int64_t>(m_value);
      // UInt64 keeps its bits in a signed field, so a negative reading means a value of 2^63 or
      // more, which Int64 can't hold.
      if (bits < 0) RaiseOverflow(m_vt, varInt64);
      return bits;
    }
    // The scaled integer is divided first, then rounded: a stored 25000 is 2.5 and gives 2.
    case varCurrency: return RoundHalfEven(std::get<int64_t>(m_value) / 10000.0, m_vt, varInt64);
    case varSingle: case varDouble: case varDate: return RoundHalfEven(std::get<double>(m_value), m_vt, varInt64);
    case varOleStr: case varString: {
      double value = 0;
      // Text is parsed as a floating-point number and then rounded, so with the default hooks
      // "2.5" is accepted and gives 2.
      if (!Hooks().strToFloat(ToString(), value)) RaiseCastError(varInt64);
      return RoundHalfEven(value, m_vt, varInt64);
    }
    default: RaiseCastError(varInt64);
  }
}

// Handles text and the unconvertible types itself instead of leaving them to ToInt64, so that the
// error names Integer as the target and not Int64.
int32_t OleVariant::ToInteger() const {
  if (m_vt == varOleStr || m_vt == varString) {
    double value = 0;
    if (!Hooks().strToFloat(ToString(), value)) RaiseCastError(varInteger);
    return int32_t(CheckRange(RoundHalfEven(value, m_vt, varInteger), INT32_MIN, INT32_MAX, m_vt, varInteger));
  }
  if (m_vt == varNull || IsArray() || m_vt == varUnknown || m_vt == varDispatch || m_vt == varError)
    RaiseCastError(varInteger);
  int64_t value;
  try {
    value = ToInt64();
  } catch (const EVariantOverflowError&) {
    // Raised again for the same reason: a double of 1e30 already overflows in ToInt64, whose
    // message would name Int64.
    RaiseOverflow(m_vt, varInteger);
  }
  return int32_t(CheckRange(value, INT32_MIN, INT32_MAX, m_vt, varInteger));
}

double OleVariant::ToDouble() const {
  switch (m_vt) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varBoolean: return double(std::get<int64_t>(m_value));
    // The cast back to unsigned restores values of 2^63 and above, which the signed storage shows
    // as negative.
    case varUInt64: return double(static_cast<uint64_t>(std::get<int64_t>(m_value)));
    case varCurrency: return std::get<int64_t>(m_value) / 10000.0;
    case varSingle: case varDouble: case varDate: return std::get<double>(m_value);
    case varOleStr: case varString: {
      double value = 0;
      if (!Hooks().strToFloat(ToString(), value)) RaiseCastError(varDouble);
      return value;
    }
    default: RaiseCastError(varDouble);
  }
}

TCurrency OleVariant::ToCurrency() const {
  // Returned directly, because going through a double would lose digits of large amounts.
  if (m_vt == varCurrency) return TCurrency{std::get<int64_t>(m_value)};
  if (m_vt == varNull || IsArray() || m_vt == varUnknown || m_vt == varDispatch || m_vt == varError)
    RaiseCastError(varCurrency);
  const double value = ToDouble();
  const double scaled = value * 10000.0;
  // The scaling is done here and not through TCurrency::FromDouble, which reports Double as the
  // source type; this message names the variant's own type.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) RaiseOverflow(m_vt, varCurrency);
  return TCurrency{static_cast<int64_t>(std::nearbyint(scaled))};
}

// Text goes through the date hook alone, so with the default hooks "1.5" is a cast error, while
// the number 1.5 is taken as a day count. Empty gives day 0.
double OleVariant::ToDate() const {
  switch (m_vt) {
    case varOleStr: case varString: {
      double days = 0;
      if (!Hooks().strToDate(ToString(), days)) RaiseCastError(varDate);
      return days;
    }
    case varNull: case varUnknown: case varDispatch: case varError: RaiseCastError(varDate);
    default:
      if (IsArray()) RaiseCastError(varDate);
      return ToDouble();
  }
}

// Text is matched against True and False first, ignoring case and outer spaces, and is otherwise
// read as a number: "0" is false, "-1" true, and text that is neither raises a cast error.
bool OleVariant::ToBool() const {
  switch (m_vt) {
    case varEmpty: return false;
    case varOleStr: case varString: {
      const QString text = ToString().trimmed();
      if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
      if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
      double value = 0;
      if (!Hooks().strToFloat(text, value)) RaiseCastError(varBoolean);
      return value != 0;
    }
    case varNull: case varUnknown: case varDispatch: case varError: RaiseCastError(varBoolean);
    default:
      if (IsArray()) RaiseCastError(varBoolean);
      return ToDouble() != 0;
  }
}

QString OleVariant::ToString() const {
  switch (m_vt) {
    case varEmpty: return {};
    case varOleStr: return std::get<QString>(m_value);
    case varString: return QString::fromUtf8(std::get<QByteArray>(m_value));
    case varBoolean: return std::get<int64_t>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: return QString::number(std::get<int64_t>(m_value));
    case varUInt64: return QString::number(static_cast<uint64_t>(std::get<int64_t>(m_value)));
    case varSingle: return Hooks().floatToStr(double(float(std::get<double>(m_value))));
    case varDouble: return Hooks().floatToStr(std::get<double>(m_value));
    case varCurrency: return Hooks().floatToStr(std::get<int64_t>(m_value) / 10000.0);
    case varDate: return Hooks().dateToStr(std::get<double>(m_value));
    // Null, arrays, interfaces and error codes have no text form and raise; VarToStr is the
    // variant that tolerates Null.
    default: RaiseCastError(varOleStr);
  }
}

QByteArray OleVariant::ToAnsiString() const {
  if (m_vt == varString) return std::get<QByteArray>(m_value);
  return ToString().toUtf8();
}

ComPtr<IUnknown> OleVariant::ToUnknown() const {
  if (m_vt == varEmpty) return {};
  if (m_vt == varUnknown || m_vt == varDispatch) return std::get<ComPtr<IUnknown>>(m_value);
  RaiseCastError(varUnknown);
}

ComPtr<IDispatch> OleVariant::ToDispatch() const {
  if (m_vt == varEmpty) return {};
  // A dispatch variant holds the IDispatch pointer itself (as its IUnknown base).
  if (m_vt == varDispatch) return ComPtr<IDispatch>(static_cast<IDispatch*>(std::get<ComPtr<IUnknown>>(m_value).get()));
  if (m_vt == varUnknown) {
    const ComPtr<IUnknown>& unknown = std::get<ComPtr<IUnknown>>(m_value);
    ComPtr<IDispatch> dispatch = unknown.Query<IDispatch>();
    // A null interface simply gives a null result; the error is for an object that exists but
    // doesn't answer to IDispatch.
    if (unknown && !dispatch) RaiseCastError(varDispatch);
    return dispatch;
  }
  RaiseCastError(varDispatch);
}

// The order of the tests matters. An array or Null may be "converted" to its own type before the
// tests that reject them, and conversion to Empty or Null drops the value, whatever it was, before
// Null is refused as a source.
OleVariant OleVariant::ChangeType(TVarType type) const {
  if (type == m_vt || type == varVariant) return *this;
  if (IsArray() || (type & varArray)) RaiseCastError(type);
  if (type == varEmpty) return {};
  if (type == varNull) return Null();
  if (m_vt == varNull) RaiseCastError(type);
  switch (type) {
    case varSmallint: return int16_t(CheckRange(ToInt64(), INT16_MIN, INT16_MAX, m_vt, type));
    case varInteger: return ToInteger();
    case varShortInt: {
      // No constructor produces ShortInt, so the checked value is built as an Integer and
      // retagged, which works because both are stored as int64_t.
      OleVariant v(int32_t(CheckRange(ToInt64(), INT8_MIN, INT8_MAX, m_vt, type)));
      v.m_vt = varShortInt;
      return v;
    }
    case varByte: return uint8_t(CheckRange(ToInt64(), 0, UINT8_MAX, m_vt, type));
    case varWord: return uint16_t(CheckRange(ToInt64(), 0, UINT16_MAX, m_vt, type));
    case varLongWord: return uint32_t(CheckRange(ToInt64(), 0, UINT32_MAX, m_vt, type));
    case varInt64: return ToInt64();
    case varUInt64: {
      // The value travels through ToInt64, so the upper limit is INT64_MAX and not the full
      // unsigned range.
      OleVariant v(CheckRange(ToInt64(), 0, INT64_MAX, m_vt, type));
      v.m_vt = varUInt64;
      return v;
    }
    case varSingle: {
      const double value = ToDouble();
      // Only finite values are tested: 1e39 overflows, while infinity and NaN have a float form
      // and pass through.
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) RaiseOverflow(m_vt, type);
      return float(value);
    }
    case varDouble: return ToDouble();
    case varCurrency: return ToCurrency();
    // FromDate is needed here, since returning the bare double would tag the result as Double.
    case varDate: return FromDate(ToDate());
    case varBoolean: return ToBool();
    case varOleStr: return ToString();
    case varString: return FromAnsiString(ToAnsiString());
    case varUnknown: {
      OleVariant v(ToUnknown().get());
      return v;
    }
    case varDispatch: return OleVariant(ToDispatch().get());
    default: RaiseCastError(type);
  }
}

const TSafeArray& OleVariant::ReadableArray() const {
  if (!IsArray()) RaiseNotArray();
  return *std::get<std::shared_ptr<TSafeArray>>(m_value);
}

TSafeArray& OleVariant::WritableArray() {
  if (!IsArray()) RaiseNotArray();
  auto& array = std::get<std::shared_ptr<TSafeArray>>(m_value);
  // Clones the array when another variant shares it, so a write never shows through a copy made
  // earlier. References obtained from ReadableArray before this call may then point to the other
  // owner's array.
  if (array.use_count() > 1) array = std::make_shared<TSafeArray>(*array);
  return *array;
}

int OleVariant::ArrayDimCount() const { return IsArray() ? int(ReadableArray().bounds.size()) : 0; }

// Dimensions count from 1, as the range test shows.
int32_t OleVariant::ArrayLowBound(int dim) const {
  const TSafeArray& a = ReadableArray();
  if (dim < 1 || dim > int(a.bounds.size())) throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
  return a.bounds[dim - 1].lowBound;
}

int32_t OleVariant::ArrayHighBound(int dim) const {
  const TSafeArray& a = ReadableArray();
  if (dim < 1 || dim > int(a.bounds.size())) throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
  // For a low bound of 0 and 3 elements this is 2; an empty dimension gives the low bound minus 1.
  return a.bounds[dim - 1].lowBound + a.bounds[dim - 1].elementCount - 1;
}

TVarType OleVariant::ArrayElementType() const { return ReadableArray().elementType; }

OleVariant OleVariant::GetElement(int32_t index) const {
  const TSafeArray& a = ReadableArray();
  return a.items[a.Offset({index})];
}

OleVariant OleVariant::GetElement(int32_t index1, int32_t index2) const {
  const TSafeArray& a = ReadableArray();
  return a.items[a.Offset({index1, index2})];
}

// Index and value are checked before WritableArray is called, so a failure neither changes nor
// clones the array. The converted copy also keeps the value intact if it refers to an element of
// this same array.
void OleVariant::PutElement(int32_t index, const OleVariant& value) {
  const size_t offset = ReadableArray().Offset({index});
  OleVariant element = ReadableArray().Coerce(value);
  WritableArray().items[offset] = std::move(element);
}

void OleVariant::PutElement(int32_t index1, int32_t index2, const OleVariant& value) {
  const size_t offset = ReadableArray().Offset({index1, index2});
  OleVariant element = ReadableArray().Coerce(value);
  WritableArray().items[offset] = std::move(element);
}

// Changes the high bound of the last dimension only, keeping the elements that still fit and
// filling new ones with the default. A high bound one below the low bound empties it.
void OleVariant::ArrayRedim(int32_t highBound) {
  const TSafeArray& current = ReadableArray();
  // Copied, not referenced, because the old count is still needed after WritableArray may have
  // switched to a clone.
  const TVarArrayBound last = current.bounds.back();
  const int64_t newCount = int64_t(highBound) - last.lowBound + 1;
  if (newCount < 0 || newCount > INT32_MAX) throw EVariantArrayCreateError(QStringLiteral("Error creating variant or safe array"));
  TSafeArray& a = WritableArray();
  const OleVariant filler = TSafeArray::DefaultElement(a.elementType);
  if (a.bounds.size() == 1) {
    a.items.resize(size_t(newCount), filler);
  } else {
    const size_t rows = size_t(a.bounds[0].elementCount);
    // A new row length moves the elements, so they are copied row by row. Shrinking rows from 3 to
    // 2 moves row 1, column 0 from offset 3 to offset 2.
    std::vector<OleVariant> items(rows * size_t(newCount), filler);
    const size_t kept = size_t(std::min<int64_t>(newCount, last.elementCount));
    for (size_t r = 0; r < rows; ++r)
      for (size_t c = 0; c < kept; ++c) items[r * size_t(newCount) + c] = a.items[r * size_t(last.elementCount) + c];
    a.items = std::move(items);
  }
  a.bounds.back().elementCount = int32_t(newCount);
}

bool operator==(const OleVariant& a, const OleVariant& b) {
  // Null equals only Null; this test comes first because the conversions below raise on it.
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  if (a.IsArray() || b.IsArray()) {
    if (!a.IsArray() || !b.IsArray()) return false;
    const TSafeArray& x = a.ReadableArray();
    const TSafeArray& y = b.ReadableArray();
    if (x.bounds.size() != y.bounds.size()) return false;
    for (size_t i = 0; i < x.bounds.size(); ++i)
      if (x.bounds[i].lowBound != y.bounds[i].lowBound || x.bounds[i].elementCount != y.bounds[i].elementCount) return false;
    // Compares items with this same operator, and the element types aren't compared: an Integer
    // array holding 1 equals a Double array holding 1 with the same bounds.
    return x.items == y.items;
  }
  if (a.IsEmpty() && b.IsEmpty()) return true;
  const TVarType ta = a.VarType(), tb = b.VarType();
  const bool textA = ta == varOleStr || ta == varString, textB = tb == varOleStr || tb == varString;
  if (ta == varUnknown || ta == varDispatch || tb == varUnknown || tb == varDispatch) {
    if ((ta == varUnknown || ta == varDispatch) && (tb == varUnknown || tb == varDispatch))
      return std::get<ComPtr<IUnknown>>(a.m_value) == std::get<ComPtr<IUnknown>>(b.m_value);
    return false;
  }
  if (textA && textB) return a.ToString() == b.ToString();
  // Empty reads as the empty string here, so it differs from "0" although it equals the number 0
  // further down.
  if ((textA && b.IsEmpty()) || (textB && a.IsEmpty())) return a.ToString() == b.ToString();
  if (textA || textB) {
    double x = 0, y = 0;
    const auto hooks = VariantLocaleHooks();
    // The comma expression stores the number and yields false, so only text that fails to parse
    // ends the comparison, as unequal and without an exception.
    if (textA ? !hooks.strToFloat(a.ToString(), x) : (x = a.ToDouble(), false)) return false;
    if (textB ? !hooks.strToFloat(b.ToString(), y) : (y = b.ToDouble(), false)) return false;
    return x == y;
  }
  if (ta == varError || tb == varError) return ta == tb && std::get<int64_t>(a.m_value) == std::get<int64_t>(b.m_value);
  // Compared as integers to stay exact beyond 2^53. UInt64 is kept out because its largest value
  // has the same stored bits as -1.
  if (IsIntegerType(ta) && IsIntegerType(tb) && ta != varUInt64 && tb != varUInt64)
    return std::get<int64_t>(a.m_value) == std::get<int64_t>(b.m_value);
  if ((IsNumericType(ta) || a.IsEmpty()) && (IsNumericType(tb) || b.IsEmpty())) return a.ToDouble() == b.ToDouble();
  return false;
}

OleVariant VarArrayCreate(const std::vector<TVarArrayBound>& bounds, TVarType elementType) {
  const TVarType element = elementType & varTypeMask;
  // Accepts one or two dimensions and a plain element type; flags outside the type mask, such as
  // varArray, are refused.
  if (bounds.empty() || bounds.size() > 2 || element == varEmpty || element == varNull || (elementType & ~varTypeMask))
    throw EVariantArrayCreateError(QStringLiteral("Error creating variant or safe array"));
  size_t total = 1;
  for (const TVarArrayBound& b : bounds) {
    if (b.elementCount < 0) throw EVariantArrayCreateError(QStringLiteral("Error creating variant or safe array"));
    // A count of 0 is allowed and gives an array without items.
    total *= size_t(b.elementCount);
  }
  auto array = std::make_shared<TSafeArray>();
  array->elementType = element;
  array->bounds = bounds;
  array->items.assign(total, TSafeArray::DefaultElement(element));
  OleVariant v;
  v.m_vt = varArray | element;
  v.m_value = std::move(array);
  return v;
}

// Takes pairs of low and high bound: {0, 2, 1, 3} makes two dimensions of 3 elements each, 9 items
// in all. The count is computed in 64 bits so that extreme bounds are rejected instead of
// wrapping.
OleVariant VarArrayCreate(std::initializer_list<int32_t> bounds, TVarType elementType) {
  if (bounds.size() % 2 != 0) throw EVariantArrayCreateError(QStringLiteral("Error creating variant or safe array"));
  std::vector<TVarArrayBound> list;
  for (auto it = bounds.begin(); it != bounds.end(); it += 2) {
    const int64_t count = int64_t(it[1]) - it[0] + 1;
    if (count < 0 || count > INT32_MAX) throw EVariantArrayCreateError(QStringLiteral("Error creating variant or safe array"));
    list.push_back({it[0], int32_t(count)});
  }
  return VarArrayCreate(list, elementType);
}

// The result is indexed from 0, and an empty list gives a high bound of -1. The new array has a
// single owner, so PutElement writes without cloning.
OleVariant VarArrayOf(const std::vector<OleVariant>& items) {
  OleVariant v = VarArrayCreate({TVarArrayBound{0, int32_t(items.size())}}, varVariant);
  for (size_t i = 0; i < items.size(); ++i) v.PutElement(int32_t(i), items[i]);
  return v;
}

OleVariant VarArrayOf(std::initializer_list<OleVariant> items) { return VarArrayOf(std::vector<OleVariant>(items)); }

QString VarToStr(const OleVariant& v) { return v.IsNull() ? QString() : v.ToString(); }

QString VarTypeAsText(TVarType type) {
  QString name;
  switch (type & varTypeMask) {
    case varEmpty: name = QStringLiteral("Empty"); break;
    case varNull: name = QStringLiteral("Null"); break;
    case varSmallint: name = QStringLiteral("Smallint"); break;
    case varInteger: name = QStringLiteral("Integer"); break;
    case varSingle: name = QStringLiteral("Single"); break;
    case varDouble: name = QStringLiteral("Double"); break;
    case varCurrency: name = QStringLiteral("Currency"); break;
    case varDate: name = QStringLiteral("Date"); break;
    case varOleStr: name = QStringLiteral("OleStr"); break;
    case varDispatch: name = QStringLiteral("Dispatch"); break;
    case varError: name = QStringLiteral("Error"); break;
    case varBoolean: name = QStringLiteral("Boolean"); break;
    case varVariant: name = QStringLiteral("Variant"); break;
    case varUnknown: name = QStringLiteral("Unknown"); break;
    case varShortInt: name = QStringLiteral("ShortInt"); break;
    case varByte: name = QStringLiteral("Byte"); break;
    case varWord: name = QStringLiteral("Word"); break;
    case varLongWord: name = QStringLiteral("LongWord"); break;
    case varInt64: name = QStringLiteral("Int64"); break;
    case varUInt64: name = QStringLiteral("UInt64"); break;
    case varString: name = QStringLiteral("String"); break;
    // An unlisted type shows as its code in at least four uppercase hex digits, such as $0ABC.
    default: name = QStringLiteral("$%1").arg(type & varTypeMask, 4, 16, QLatin1Char('0')).toUpper();
  }
  return (type & varArray) ? QStringLiteral("Array ") + name : name;
}

// Replaces the whole set for all threads at once; a conversion that already took its copy finishes
// with the old hooks.
void SetVariantLocaleHooks(const TVariantLocaleHooks& hooks) {
  std::lock_guard lock(g_hooksMutex);
  g_hooks = hooks;
}

TVariantLocaleHooks VariantLocaleHooks() { return Hooks(); }

TVariantLocaleHooks DefaultVariantLocaleHooks() {
  return {DefaultFloatToStr, DefaultStrToFloat, DefaultDateToStr, DefaultStrToDate};
}
