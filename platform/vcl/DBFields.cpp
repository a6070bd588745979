// The field classes.
//
// - `DBFields.h`: the field classes `GetFieldClass(type)` makes (`TStringField`, `TSmallintField`, `TIntegerField`,
//   `TWordField`, `TBooleanField`, `TFloatField`, `TCurrencyField`, `TDateField`, `TTimeField`, `TDateTimeField`,
//   `TMemoField`, `TBlobField`; other types get the plain `TField`). Each gives its Value in one variant type
//   (VT_BSTR, VT_I4, VT_BOOL, VT_R8, VT_CY, VT_DATE, a byte array), converts for the As... accessors and makes its
//   display and edit texts under the current FormatSettings (numbers: DisplayFormat/EditFormat through
//   `FormatFloat`, the platform's number pictures, added to SysUtils.h; dates: DisplayFormat through
//   `FormatDateTime`). A text or variant that does not convert raises the platform's texts naming the field;
//   `TField`'s own As... raise "Cannot access field '...' as type ...". `DisplayWidth` (characters a grid column
//   shows) is the width set or the type's default: a string field's size, a Boolean field's longer text, 10 else.

#include "platform/vcl/DBFields.h"

#include <cmath>
#include <cstring>

#include "platform/com/Variant.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Tells the two string variant types from the rest, so that SetVarValue can parse a text by the
// field's own rules, where "" may clear, and convert other values through the variant.
bool IsText(const OleVariant& value) {
  return value.VarType() == varOleStr || value.VarType() == varString;
}

// The byte count comes from T, so the static type of the argument decides the native width:
// int16_t writes 2 bytes, int32_t 4, double 8. It must agree with the field's DataSize. Copying
// bytes also puts no alignment demand on data.
template <class T>
void Store(const T& value, uint8_t* data) {
  std::memcpy(data, &value, sizeof value);
}

template <class T>
T Load(const uint8_t* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

}  // namespace

// ---- TStringField

TStringField::TStringField(TComponent* owner) : TField(owner) {
  // Until another size is set the field takes 20 characters, which makes DataSize 2 * 20 + 2 = 42
  // bytes.
  SetDataType(ftString);
  SetSize(20);
}

OleVariant TStringField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  // A value kept in another variant type is turned into text here, so that callers get a wide
  // string or Null and nothing else.
  return value.VarType() == varOleStr ? value : OleVariant(VarToStr(value));
}

QString TStringField::AsString() const {
  OleVariant value;
  return GetData(value) ? VarToStr(value) : QString();
}

// A Size of 0 or less sets no limit. With Size 3, "abcdef" is stored as "abc" without an error.
void TStringField::SetAsString(const QString& value) { SetData(Size() > 0 ? value.left(Size()) : value); }

void TStringField::SetVarValue(const OleVariant& value) { SetAsString(VarToStr(value)); }

// The numeric and date accessors work through the text. A field without data therefore hands the
// parser an empty text; there is no shortcut to 0 as in TIntegerField. The setters go through
// SetAsString and so meet the cut at Size.
int32_t TStringField::AsInteger() const { return StrToInt(AsString()); }
void TStringField::SetAsInteger(int32_t value) { SetAsString(QString::number(value)); }
double TStringField::AsFloat() const { return StrToFloat(AsString()); }
void TStringField::SetAsFloat(double value) { SetAsString(FloatToStr(value)); }
TCurrency TStringField::AsCurrency() const { return OleVariant(AsFloat()).ToCurrency(); }
void TStringField::SetAsCurrency(TCurrency value) { SetAsFloat(value.ToDouble()); }

bool TStringField::AsBoolean() const {
  const QString text = AsString();
  // The test for an empty text must come first, since text[0] needs at least one character. The
  // first letter alone decides: "yes" is true, "1" and "on" are false.
  return !text.isEmpty() && QStringLiteral("TtYy").contains(text[0]);
}

void TStringField::SetAsBoolean(bool value) {
  SetAsString(QString::fromLatin1(value ? STextTrue : STextFalse).left(1));
}

TDateTime TStringField::AsDateTime() const { return StrToDateTime(AsString()); }
void TStringField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToStr(value)); }

void TStringField::WriteNativeData(const OleVariant& value, uint8_t* data) const {
  // The cut keeps the text and its terminator within DataSize: with Size 20 at most 40 bytes of
  // text and 2 of zero fill the 42.
  const QString text = VarToStr(value).left(Size());
  std::memcpy(data, text.utf16(), size_t(text.size()) * 2);
  // Bytes after the terminator are left as they were, so a reader has to stop at the zero.
  std::memset(data + text.size() * 2, 0, 2);
}

OleVariant TStringField::ReadNativeData(const uint8_t* data) const {
  QString text;
  // Ends at the first zero character or after Size characters, whichever comes first, so a text
  // that fills the whole field is read without relying on its terminator.
  for (int i = 0; i < Size(); ++i) {
    const char16_t c = Load<char16_t>(data + 2 * i);
    if (c == 0) break;
    text += QChar(c);
  }
  return text;
}

// ---- TNumericField

TNumericField::TNumericField(TComponent* owner) : TField(owner) { SetAlignment(taRightJustify); }

void TNumericField::SetDisplayFormat(const QString& format) {
  // Setting the same format again returns early and so sends no PropertyChanged.
  if (format == m_displayFormat) return;
  m_displayFormat = format;
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const QString& format) {
  if (format == m_editFormat) return;
  m_editFormat = format;
  PropertyChanged(false);
}

void TNumericField::GetText(QString& text, bool displayText) const {
  // Handled before any number is read, because AsFloat gives 0 for a null field and the cell would
  // show a zero instead of nothing.
  if (IsNull()) {
    text.clear();
    return;
  }
  // An edit text falls back to DisplayFormat when EditFormat is empty, but not the other way
  // round: with EditFormat alone set, the display text is PlainText's.
  const QString& format = displayText || m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
  text = format.isEmpty() ? PlainText(displayText) : FormatFloat(format, AsFloat());
}

void TNumericField::SetVarValue(const OleVariant& value) {
  // Texts go to the subclass's SetAsString, which parses them and clears the field on "". Other
  // values pass through a double, which for an integer field means rounding and a range check in
  // SetAsFloat.
  if (IsText(value))
    SetAsString(value.ToString());
  else
    SetAsFloat(value.ToDouble());
}

// ---- TIntegerField and its kin

TIntegerField::TIntegerField(TComponent* owner) : TIntegerField(owner, ftInteger, INT32_MIN, INT32_MAX) {}

TIntegerField::TIntegerField(TComponent* owner, TFieldType type, int64_t minRange, int64_t maxRange)
    : TNumericField(owner), m_minRange(minRange), m_maxRange(maxRange) {
  SetDataType(type);
}

// The kin of TIntegerField differ in type and accepted range alone: -32768 to 32767 here, 0 to
// 65535 for a word. They still keep 32-bit values.
TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, INT16_MIN, INT16_MAX) {}

TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, UINT16_MAX) {}

OleVariant TIntegerField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  return value.ToInteger();
}

int32_t TIntegerField::AsInteger() const {
  OleVariant value;
  // A null field reads as 0; AsVariant or IsNull tells the two apart.
  return GetData(value) ? value.ToInteger() : 0;
}

QString TIntegerField::AsString() const {
  OleVariant value;
  return GetData(value) ? QString::number(value.ToInteger()) : QString();
}

void TIntegerField::SetAsCurrency(TCurrency value) { SetAsFloat(value.ToDouble()); }

// TCurrency counts ten-thousandths, so 25 becomes 250000. The multiplication is done in 64 bits
// because a 32-bit product would overflow from 214749 on.
TCurrency TIntegerField::AsCurrency() const { return TCurrency{int64_t(AsInteger()) * 10000}; }

void TIntegerField::SetAsInteger(int32_t value) {
  // One nonzero bound puts both in force: with MaxValue 100 and MinValue left at 0 the field
  // accepts 0 to 100 and refuses -1.
  const bool userRange = m_minValue != 0 || m_maxValue != 0;
  const int64_t low = userRange ? m_minValue : m_minRange;
  const int64_t high = userRange ? m_maxValue : m_maxRange;
  // The check stands before SetData, so a refused value leaves the field unchanged.
  if (value < low || value > high)
    DatabaseErrorFmt(SFieldRangeError, {double(value), DisplayName(), double(low), double(high)});
  SetData(value);
}

void TIntegerField::SetAsFloat(double value) {
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double rounded = std::round(value);
  // Written as a negated "within range" so that NaN, which fails both comparisons, is refused too.
  // Casting such a double to int32_t would be undefined. The narrower range of the type or the
  // user is checked afterwards in SetAsInteger.
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX))
    DatabaseErrorFmt(SFieldRangeError, {value, DisplayName(), double(m_minRange), double(m_maxRange)});
  SetAsInteger(int32_t(rounded));
}

void TIntegerField::SetAsString(const QString& value) {
  if (value.isEmpty()) return Clear();
  int32_t number = 0;
  if (!TryStrToInt(value, number)) DatabaseErrorFmt(SInvalidIntegerValue, {value, DisplayName()});
  SetAsInteger(number);
}

// Writes 4 bytes for small integers and words as well, in line with the DataSize they inherit.
void TIntegerField::WriteNativeData(const OleVariant& value, uint8_t* data) const { Store(value.ToInteger(), data); }

OleVariant TIntegerField::ReadNativeData(const uint8_t* data) const { return Load<int32_t>(data); }

// ---- TFloatField, TCurrencyField

TFloatField::TFloatField(TComponent* owner) : TFloatField(owner, ftFloat) {}

TFloatField::TFloatField(TComponent* owner, TFieldType type) : TNumericField(owner) { SetDataType(type); }

// Values are still stored as doubles; the class adds the money texts through SetCurrency and a
// currency variant in AsVariant.
TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) { SetCurrency(true); }

void TFloatField::SetPrecision(int precision) {
  // Clamped before the comparison, so asking for 40 digits while the precision is 15 counts as no
  // change.
  precision = std::clamp(precision, 2, 15);
  if (precision == m_precision) return;
  m_precision = precision;
  PropertyChanged(false);
}

void TFloatField::SetCurrency(bool currency) {
  if (currency == m_currency) return;
  m_currency = currency;
  PropertyChanged(false);
}

OleVariant TFloatField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  return value.ToDouble();
}

OleVariant TCurrencyField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  return value.ToCurrency();
}

double TFloatField::AsFloat() const {
  OleVariant value;
  return GetData(value) ? value.ToDouble() : 0.0;
}

int32_t TFloatField::AsInteger() const {
  const double rounded = std::round(AsFloat());
  // Refuses NaN and numbers outside 32 bits before the cast, which would be undefined for them. A
  // null field has become 0 by now and passes.
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) AccessError("Integer");
  return int32_t(rounded);
}

QString TFloatField::AsString() const {
  OleVariant value;
  // The plain value text, independent of Precision and the formats; those shape GetText and
  // PlainText.
  return GetData(value) ? FloatToStr(value.ToDouble()) : QString();
}

void TFloatField::SetAsCurrency(TCurrency value) { SetAsFloat(value.ToDouble()); }

TCurrency TFloatField::AsCurrency() const { return OleVariant(AsFloat()).ToCurrency(); }

void TFloatField::SetAsFloat(double value) { SetData(value); }

void TFloatField::SetAsString(const QString& value) {
  if (value.isEmpty()) return Clear();
  double number = 0;
  if (!TryStrToFloat(value, number)) DatabaseErrorFmt(SInvalidFloatValue, {value, DisplayName()});
  SetAsFloat(number);
}

QString TFloatField::PlainText(bool displayText) const {
  // The edit text uses ffFixed, which has no currency sign or thousands separators, so that
  // SetAsString can read it back.
  if (m_currency)
    return FloatToStrF(AsFloat(), displayText ? ffCurrency : ffFixed, m_precision, FormatSettings().CurrencyDecimals);
  return FloatToStrF(AsFloat(), ffGeneral, m_precision, 0);
}

void TFloatField::WriteNativeData(const OleVariant& value, uint8_t* data) const { Store(value.ToDouble(), data); }

OleVariant TFloatField::ReadNativeData(const uint8_t* data) const { return Load<double>(data); }

// ---- TBooleanField

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { SetDataType(ftBoolean); }

void TBooleanField::SetDisplayValues(const QString& values) {
  m_displayValues = values;
  if (values.isEmpty()) {
    m_trueText = QString::fromLatin1(STextTrue);
    m_falseText = QString::fromLatin1(STextFalse);
  } else {
    // Splits at the first semicolon: "Yes;No" gives "Yes" and "No", while "A;B;C" gives "A" and
    // "B;C". Without a semicolon the whole is the true text and the false text is empty, which
    // makes "" a way to enter false.
    const qsizetype separator = values.indexOf(u';');
    m_trueText = separator < 0 ? values : values.left(separator);
    m_falseText = separator < 0 ? QString() : values.mid(separator + 1);
  }
  // The two texts also decide DefaultWidth, unlike the number and date formats, whose setters pass
  // false.
  PropertyChanged(true);
}

OleVariant TBooleanField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  return value.ToBool();
}

bool TBooleanField::AsBoolean() const {
  OleVariant value;
  // Null reads as false.
  return GetData(value) && value.ToBool();
}

QString TBooleanField::AsString() const {
  OleVariant value;
  if (!GetData(value)) return {};
  return value.ToBool() ? m_trueText : m_falseText;
}

void TBooleanField::SetAsBoolean(bool value) { SetData(value); }

void TBooleanField::SetAsString(const QString& value) {
  if (value.isEmpty()) {
    // An empty input stands for the value whose text is empty. When neither is empty it means no
    // value; when both are, false wins by being tested first.
    if (m_falseText.isEmpty())
      SetAsBoolean(false);
    else if (m_trueText.isEmpty())
      SetAsBoolean(true);
    else
      Clear();
    return;
  }
  // Compares the input with an equally long start of each text, so "f" is enough for "False", but
  // "falsehood" matches nothing. The false text is tried first: with "On;Off" the input "o" gives
  // false.
  if (AnsiCompareText(value, m_falseText.left(value.size())) == 0)
    SetAsBoolean(false);
  else if (AnsiCompareText(value, m_trueText.left(value.size())) == 0)
    SetAsBoolean(true);
  else
    DatabaseErrorFmt(SInvalidBoolValue, {value, DisplayName()});
}

void TBooleanField::SetVarValue(const OleVariant& value) {
  if (IsText(value))
    SetAsString(value.ToString());
  else
    SetAsBoolean(value.ToBool());
}

void TBooleanField::WriteNativeData(const OleVariant& value, uint8_t* data) const {
  // True is stored with all bits set, as in a 16-bit variant Boolean. Reading accepts any nonzero
  // value as true.
  Store(int16_t(value.ToBool() ? -1 : 0), data);
}

OleVariant TBooleanField::ReadNativeData(const uint8_t* data) const { return Load<int16_t>(data) != 0; }

// ---- TDateTimeField and its kin

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }

TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}

TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}

void TDateTimeField::SetDisplayFormat(const QString& format) {
  if (format == m_displayFormat) return;
  m_displayFormat = format;
  PropertyChanged(false);
}

OleVariant TDateTimeField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  // Wrapped again as a date, because a plain double would give the variant the wrong type.
  return OleVariant::FromDate(value.ToDate());
}

TDateTime TDateTimeField::AsDateTime() const {
  OleVariant value;
  // A null field gives 0.0, which as a date is 1899-12-30.
  return GetData(value) ? value.ToDate() : 0.0;
}

QString TDateTimeField::AsString() const {
  QString text;
  // Asks for the edit text, so DisplayFormat has no influence on AsString.
  GetText(text, false);
  return text;
}

void TDateTimeField::SetAsDateTime(TDateTime value) {
  // Infinities and NaN have no day or time; the truncation below would also turn an infinity into
  // NaN for a time field.
  if (!std::isfinite(value)) DatabaseErrorFmt(SFieldValueError, {DisplayName()});
  // The day of a date field; the time of day of a time field (a date
  // before 1899-12-30 keeps its time as a positive fraction).
  if (DataType() == ftDate) value = std::trunc(value);
  // For example -1.25 truncates to -1, the difference is -0.25, and the field keeps 0.25, which is
  // 06:00.
  if (DataType() == ftTime) value = std::fabs(value - std::trunc(value));
  SetData(OleVariant::FromDate(value));
}

void TDateTimeField::SetAsString(const QString& value) {
  if (value.isEmpty()) return Clear();
  // Each type has its own parser, and SetAsDateTime then drops the part that the type does not
  // keep.
  switch (DataType()) {
    case ftDate:
      SetAsDateTime(StrToDate(value));
      break;
    case ftTime:
      SetAsDateTime(StrToTime(value));
      break;
    default:
      SetAsDateTime(StrToDateTime(value));
      break;
  }
}

void TDateTimeField::SetVarValue(const OleVariant& value) {
  if (IsText(value))
    SetAsString(value.ToString());
  else
    SetAsDateTime(value.ToDate());
}

void TDateTimeField::GetText(QString& text, bool displayText) const {
  OleVariant value;
  if (!GetData(value)) {
    text.clear();
    return;
  }
  // Stays empty for a date-and-time field without a display format; FormatDateTime then uses the
  // short date and long time formats.
  QString format;
  if (displayText && !m_displayFormat.isEmpty())
    format = m_displayFormat;
  else if (DataType() == ftDate)
    format = FormatSettings().ShortDateFormat;
  else if (DataType() == ftTime)
    format = FormatSettings().LongTimeFormat;
  text = FormatDateTime(format, value.ToDate());
}

void TDateTimeField::WriteNativeData(const OleVariant& value, uint8_t* data) const { Store(value.ToDate(), data); }

OleVariant TDateTimeField::ReadNativeData(const uint8_t* data) const { return OleVariant::FromDate(Load<double>(data)); }

// ---- TBlobField, TMemoField

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob) {}

TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }

TMemoField::TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}

QByteArray TBlobField::AsBytes() const {
  OleVariant value;
  if (!GetData(value)) return {};
  // A blob can hold text as well as an array, as TMemoField stores it; its bytes are then the
  // UTF-8 form that AsString decodes.
  if (IsText(value)) return value.ToString().toUtf8();
  if (!value.IsArray() || value.ArrayDimCount() != 1) AccessError("Bytes");
  QByteArray bytes;
  // The bounds come from the array itself, which need not start at 0. An empty array has its high
  // bound below its low one and gives no bytes.
  for (int32_t i = value.ArrayLowBound(1); i <= value.ArrayHighBound(1); ++i)
    bytes += char(value.GetElement(i).ToInteger());
  return bytes;
}

void TBlobField::SetAsBytes(const QByteArray& bytes) {
  // No bytes give the bounds 0 to -1, an array without elements, so the field is set to empty data
  // and not cleared.
  OleVariant array = VarArrayCreate({0, int32_t(bytes.size()) - 1}, varByte);
  // The cast to uint8_t keeps bytes from 128 up positive where char is signed.
  for (qsizetype i = 0; i < bytes.size(); ++i) array.PutElement(int32_t(i), uint8_t(bytes[i]));
  SetData(array);
}

QString TBlobField::AsString() const { return QString::fromUtf8(AsBytes()); }

void TBlobField::SetAsString(const QString& value) { SetAsBytes(value.toUtf8()); }

// A value that is no text is stored as it comes; AsBytes checks on reading that it is a
// one-dimensional array.
void TBlobField::SetVarValue(const OleVariant& value) {
  if (IsText(value))
    SetAsString(value.ToString());
  else
    SetData(value);
}

void TBlobField::GetText(QString& text, bool) const {
  const QString name = DataType() == ftMemo ? QStringLiteral("Memo") : QStringLiteral("Blob");
  text = u'(' + (IsNull() ? name : name.toUpper()) + u')';
}

OleVariant TMemoField::AsVariant() const {
  OleVariant value;
  if (!GetData(value)) return OleVariant::Null();
  return AsString();
}

QString TMemoField::AsString() const {
  OleVariant value;
  if (!GetData(value)) return {};
  // Text is returned directly; a byte array is decoded as UTF-8 by the base class.
  return IsText(value) ? value.ToString() : TBlobField::AsString();
}

// Stores a text variant where TBlobField would store a byte array. Both AsString and AsBytes can
// read either form.
void TMemoField::SetAsString(const QString& value) { SetData(value); }

void TMemoField::SetVarValue(const OleVariant& value) { SetAsString(VarToStr(value)); }
