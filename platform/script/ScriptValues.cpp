// The values of the language: conversions between the variant layer's values
// and the script's (numbers, texts, Booleans, objects' default values), and
// the arithmetic, comparison and logical operators.

#include <QtCore/QString>
#include <cmath>

#include "platform/com/Exceptions.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/ScriptOperators.h"

// ---------------------------------------------------------------------------
// Conversions.

bool IsObjectVariant(const OleVariant& v) { return v.VarType() == varDispatch || v.VarType() == varUnknown; }

namespace {
// The lower bound that marks an array without storage. UnallocatedArray writes it and
// IsUnallocatedArray looks for it, so the two agree only through this constant.
constexpr int32_t kUnallocatedLow = INT32_MIN + 1;

// The value of an object's default member, when it has one the interpreter knows.
bool DefaultValueOf(const OleVariant& v, OleVariant& value) {
  // A varUnknown is turned away here although IsObjectVariant accepts it, so callers still have to
  // deal with an object that gives no value.
  if (v.VarType() != varDispatch) return false;
  auto* d = dynamic_cast<TScriptDefaultValue*>(v.ToDispatch().get());
  return d && d->ScriptDefaultValue(value);
}
}  // namespace

OleVariant UnallocatedArray() { return VarArrayCreate(std::vector<TVarArrayBound>{{kUnallocatedLow, 0}}, varVariant); }

bool IsUnallocatedArray(const OleVariant& v) {
  return v.IsArray() && v.ArrayDimCount() == 1 && v.ArrayLowBound(1) == kUnallocatedLow;
}

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads 0.3; a Single gets
// seven. From 1E+15 upwards a Double is written with an exponent.
QString ScriptNumberText(double value, bool single) {
  QString text = QString::asprintf(single ? "%.7G" : "%.15G", value);
  if (text == u"-0") text = QStringLiteral("0");
  // The locale's decimal separator, as the variant layer writes it.
  const QString half = VariantLocaleHooks().floatToStr(0.5);
  // The separator is taken from the middle of a sample text: with "0,5" the number 1.5 becomes
  // "1,5". A sample of another length leaves the point in place.
  if (half.size() == 3 && half[1] != u'.') text.replace(u'.', half[1]);
  return text;
}

bool ScriptStrToNumber(const QString& raw, double& value) {
  const QString text = raw.trimmed();
  // A bare "&H" is too short for this branch and goes to the locale's number reader below.
  if (text.size() > 2 && text[0] == u'&' && (text[1] == u'h' || text[1] == u'H' || text[1] == u'o' || text[1] == u'O')) {
    const bool hex = text[1] == u'h' || text[1] == u'H';
    bool ok = false;
    const qlonglong n = text.mid(2).toLongLong(&ok, hex ? 16 : 8);
    // At most 32 bits are accepted. The sign then follows from the size of the number, not from
    // the count of digits: &HFFFF is 65535 and becomes -1, &H10000 stays 65536, &HFFFFFFFF becomes
    // -1.
    if (!ok || n < 0 || n > 0xFFFFFFFFLL) return false;
    // As the literals: four hex digits are an Integer, eight a Long.
    value = n > 0xFFFF ? double(int32_t(uint32_t(n))) : n > 0x7FFF ? double(int16_t(uint16_t(n))) : double(n);
    return true;
  }
  return VariantLocaleHooks().strToFloat(text, value);
}

// Empty counts as a number, as ToNum reads it as 0. Null, arrays and objects do not, even an
// object whose default value is a number.
bool IsNumericVariant(const OleVariant& v) {
  switch (v.VarType()) {
    case varEmpty: case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
    case varDate: case varBoolean: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
    case varUInt64:
      return true;
    case varOleStr: case varString: {
      double d;
      return ScriptStrToNumber(v.ToString(), d);
    }
    default: return false;
  }
}

namespace {

// Runs a conversion of the variant layer, giving its failures VBScript's numbers.
template <class F>
auto Convert(F f) -> decltype(f()) {
  // Handlers are tried in order, so overflow stands first and keeps its own error number.
  // ScriptFail must not return, as nothing follows the handlers.
  try {
    return f();
  } catch (const EVariantOverflowError&) {
    ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
  } catch (const EVariantError&) {
    ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  } catch (const EConvertError&) {
    ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  }
}

void RequireNotNull(const OleVariant& v) {
  if (v.IsNull()) ScriptFail(ScriptErr::InvalidUseOfNull, ScriptErrorText(ScriptErr::InvalidUseOfNull));
}

}  // namespace

// Strings become numbers as the language reads them; objects give their default value.
static OleVariant Plain(const OleVariant& v) {
  OleVariant value;
  // The default value is handed back as it is. It may be Null, an array or another object, which
  // is why callers test the result again.
  if (IsObjectVariant(v) && DefaultValueOf(v, value)) return value;
  if (v.VarType() == varOleStr || v.VarType() == varString) {
    double d;
    if (!ScriptStrToNumber(v.ToString(), d)) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
    return OleVariant(d);
  }
  return v;
}

double ScriptToDouble(const OleVariant& raw) {
  RequireNotNull(raw);
  const OleVariant v = Plain(raw);
  // The first test covers the argument itself, this one a default value that turned out to be
  // Null.
  RequireNotNull(v);
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToDouble(); });
}

int32_t ScriptToLong(const OleVariant& raw) {
  RequireNotNull(raw);
  const OleVariant v = Plain(raw);
  RequireNotNull(v);
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToInteger(); });
}

QString ScriptToString(const OleVariant& raw) {
  RequireNotNull(raw);
  OleVariant v = raw;
  // The object is read from raw while v receives its value, so the caller's variant stays
  // untouched.
  if (IsObjectVariant(v) && !DefaultValueOf(raw, v))
    ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  RequireNotNull(v);
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  if (v.VarType() == varDouble) return ScriptNumberText(v.ToDouble());
  // A Single needs its own precision: 0.1 held as a Single would read 0.100000001490116 with
  // fifteen digits.
  if (v.VarType() == varSingle) return ScriptNumberText(v.ToDouble(), true);
  return Convert([&] { return v.ToString(); });
}

// Null is simply false here, where the other conversions raise an error. Objects are refused
// without asking for their default value.
bool ScriptToBool(const OleVariant& v) {
  if (v.IsNull()) return false;
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToBool(); });
}

// ---------------------------------------------------------------------------
// Operators.

namespace {

bool IsText(const OleVariant& v) { return v.VarType() == varOleStr || v.VarType() == varString; }

}  // namespace

[[noreturn]] void TypeMismatch() { ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch)); }

// Gives an operand as a number with a rank: 2 Integer, 3 Long, 5 Double, 7 date. The higher rank
// of two operands steers the type of the result. Null ends in Type mismatch, so operators that
// pass Null on must test for it first.
TNum ToNum(const OleVariant& v) {
  switch (v.VarType()) {
    case varEmpty: return {2, 0};
    case varBoolean: return {2, v.ToBool() ? -1 : 0};
    case varSmallint: case varShortInt: case varByte: return {2, v.ToInt64()};
    case varInteger: case varWord: case varLongWord: case varInt64: case varUInt64: return {3, v.ToInt64()};
    case varSingle: case varDouble: case varCurrency: return {5, 0, v.ToDouble()};
    case varDate: return {7, 0, v.ToDate()};
    case varOleStr: case varString: {
      double d;
      if (!ScriptStrToNumber(v.ToString(), d)) TypeMismatch();
      return {5, 0, d};
    }
    case varDispatch: {
      OleVariant value;
      // Only one level of default value is followed, so an object that yields itself cannot cause
      // endless recursion.
      if (DefaultValueOf(v, value) && !IsObjectVariant(value)) return ToNum(value);
      TypeMismatch();
    }
    default: TypeMismatch();
  }
}

// Returns the smallest type the rank allows and widens instead of overflowing: Integer 32767 + 1
// becomes Long 32768, and Long 2147483647 + 1 becomes a Double. A Long result stays Long however
// small it is.
OleVariant FromInt(int64_t value, int rank) {
  if (rank <= 2 && value >= -32768 && value <= 32767) return OleVariant(int16_t(value));
  if (value >= INT32_MIN && value <= INT32_MAX) return OleVariant(int32_t(value));
  return OleVariant(double(value));
}

OleVariant FromDouble(double value, int rank) {
  // Floating-point overflow raises no C++ exception, so 1E308 * 10 is caught here as an infinity.
  if (!std::isfinite(value)) ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
  return rank == 7 ? OleVariant::FromDate(value) : OleVariant(value);
}

OleVariant Arith(const QString& op, const OleVariant& a, const OleVariant& b) {
  if (a.IsNull() || b.IsNull()) return OleVariant::Null();
  // Only two texts are joined: "1" + "2" is "12", while "1" + 2 goes through ToNum and gives 3.
  if (op == u"+" && IsText(a) && IsText(b)) return OleVariant(a.ToString() + b.ToString());
  // Without this case ToNum would try to read the text as a number, and Empty + "abc" would fail.
  if (op == u"+" && ((IsText(a) && b.IsEmpty()) || (a.IsEmpty() && IsText(b)))) return OleVariant(a.ToString() + b.ToString());
  const TNum x = ToNum(a), y = ToNum(b);
  const int rank = std::max(x.rank, y.rank);
  if (op == u"+" || op == u"-" || op == u"*") {
    if (x.IsInt() && y.IsInt()) {
      // The 64-bit intermediate holds what an Integer cannot: 300 * 300 is 90000, which FromInt
      // returns as a Long.
      const int64_t r = op == u"+" ? x.i + y.i : op == u"-" ? x.i - y.i : x.i * y.i;
      return FromInt(r, rank);
    }
    const double r = op == u"+" ? x.AsDouble() + y.AsDouble() : op == u"-" ? x.AsDouble() - y.AsDouble()
                                                                            : x.AsDouble() * y.AsDouble();
    // A date minus a date is a number of days.
    const bool dateResult = rank == 7 && op != u"*" && !(op == u"-" && x.rank == 7 && y.rank == 7);
    // A date plus 1 stays a date, a date times 2 becomes a Double.
    return FromDouble(r, dateResult ? 7 : 5);
  }
  if (op == u"/") {
    if (y.AsDouble() == 0) ScriptFail(ScriptErr::DivisionByZero, ScriptErrorText(ScriptErr::DivisionByZero));
    return FromDouble(x.AsDouble() / y.AsDouble(), 5);
  }
  if (op == u"^") return FromDouble(std::pow(x.AsDouble(), y.AsDouble()), 5);
  // \ and Mod work on rounded integers.
  auto toInt = [](const TNum& n) -> int64_t {
    if (n.IsInt()) return n.i;
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    const double r = std::nearbyint(n.d);
    // The range is tested before the cast, which is undefined for a double that does not fit.
    if (r < INT32_MIN || r > INT32_MAX) ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
    return int64_t(r);
  };
  const int64_t p = toInt(x), q = toInt(y);
  if (q == 0) ScriptFail(ScriptErr::DivisionByZero, ScriptErrorText(ScriptErr::DivisionByZero));
  const int intRank = x.IsInt() && y.IsInt() ? std::max(x.rank, y.rank) : 3;
  return FromInt(op == u"\\" ? p / q : p % q, intRank);
}

int Compare(const OleVariant& a, const OleVariant& b) {
  const bool ta = IsText(a), tb = IsText(b);
  if (ta && tb) {
    // Texts compare by character code, so case counts and "10" comes before "9".
    const int c = a.ToString().compare(b.ToString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (ta || tb) {
    const OleVariant& other = ta ? b : a;
    if (other.IsEmpty()) {
      const int c = a.ToString().compare(b.ToString());
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (IsObjectVariant(other) || other.IsArray()) TypeMismatch();
    // A text ranks above any number without being converted: "5" is greater than 10.
    return ta ? 1 : -1;
  }
  // Refused before ToNum, which would otherwise use an object's default value.
  if (IsObjectVariant(a) || IsObjectVariant(b) || a.IsArray() || b.IsArray()) TypeMismatch();
  const TNum x = ToNum(a), y = ToNum(b);
  if (x.IsInt() && y.IsInt()) return x.i < y.i ? -1 : x.i > y.i ? 1 : 0;
  const double p = x.AsDouble(), q = y.AsDouble();
  return p < q ? -1 : p > q ? 1 : 0;
}

int32_t LogicalInt(const OleVariant& v) {
  // True is -1, all bits set, so the bitwise operators also give the right answers for Booleans.
  if (v.VarType() == varBoolean) return v.ToBool() ? -1 : 0;
  const TNum n = ToNum(v);
  if (n.IsInt()) return int32_t(n.i);
  return ScriptToLong(OleVariant(n.d));
}

OleVariant Logical(const QString& op, const OleVariant& a, const OleVariant& b) {
  if (a.IsNull() || b.IsNull()) {
    // Null is unknown: the result is Null unless the other side decides it.
    const OleVariant& other = a.IsNull() ? b : a;
    if (!other.IsNull()) {
      const int32_t o = LogicalInt(other);
      // False And Null is False, whatever the unknown side might be. In the same way True Or Null
      // is True, and Imp is True when its left side is False or its right side True.
      if (op == u"and" && o == 0) return OleVariant(other.VarType() == varBoolean ? OleVariant(false) : FromInt(0, 3));
      if (op == u"or" && o == -1) return other;
      if (op == u"imp" && ((a.IsNull() && o == -1) || (b.IsNull() && o == 0))) return OleVariant(true);
    }
    return OleVariant::Null();
  }
  const int32_t x = LogicalInt(a), y = LogicalInt(b);
  int32_t r;
  // Works bit by bit: 6 And 3 is 2. Operator names arrive in lower case, and a name not tested
  // here is taken as Imp.
  if (op == u"and") r = x & y;
  else if (op == u"or") r = x | y;
  else if (op == u"xor") r = x ^ y;
  else if (op == u"eqv") r = ~(x ^ y);
  else r = ~x | y;
  // Two Booleans enter as 0 or -1, so r is again 0 or -1 and nothing is lost. With any other pair
  // the result is a number.
  if (a.VarType() == varBoolean && b.VarType() == varBoolean) return OleVariant(r != 0);
  return FromInt(r, std::max(ToNum(a).rank, ToNum(b).rank) <= 2 ? 2 : 3);
}

bool SameObject(const OleVariant& a, const OleVariant& b) {
  if (!IsObjectVariant(a) || !IsObjectVariant(b))
    ScriptFail(ScriptErr::ObjectRequired, ScriptErrorText(ScriptErr::ObjectRequired));
  return IdentityOf(a.ToUnknown().get()) == IdentityOf(b.ToUnknown().get());
}
