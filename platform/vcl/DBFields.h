#pragma once
// The field classes: each keeps its value in its type (the variant type its
// Value gives), converts between that and the other As... accessors, and
// makes its display and edit texts under the current FormatSettings.
// GetFieldClass makes them for the definitions' types.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <algorithm>

#include "ovorvane20_export.h"
#include "platform/vcl/DB.h"

// Text of up to Size characters; a wide string value.
class OVORVANE20_EXPORT TStringField : public TField {
  OV_CLASS(TStringField, TField)
 public:
  explicit TStringField(TComponent* owner);
  // UTF-16 with a terminating zero.
  int DataSize() const override { return 2 * Size() + 2; }
  OleVariant AsVariant() const override;
  QString AsString() const override;
  // A text longer than Size is cut to Size characters.
  void SetAsString(const QString& value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override;
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  TCurrency AsCurrency() const override;
  void SetAsCurrency(TCurrency value) override;
  // A text starting with T or Y (any case) is true.
  bool AsBoolean() const override;
  // "T" or "F".
  void SetAsBoolean(bool value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;
  void WriteNativeData(const OleVariant& value, uint8_t* data) const override;
  OleVariant ReadNativeData(const uint8_t* data) const override;

 protected:
  void SetVarValue(const OleVariant& value) override;
  // Its size.
  int DefaultWidth() const override { return Size(); }
};

// Numbers: right-aligned; DisplayFormat (FormatFloat's) for the display
// text and EditFormat, or DisplayFormat without one, for the edit text.
class OVORVANE20_EXPORT TNumericField : public TField {
  OV_CLASS(TNumericField, TField)
 public:
  explicit TNumericField(TComponent* owner);
  const QString& DisplayFormat() const { return m_displayFormat; }
  void SetDisplayFormat(const QString& format);
  const QString& EditFormat() const { return m_editFormat; }
  void SetEditFormat(const QString& format);

 protected:
  void GetText(QString& text, bool displayText) const override;
  // The text of a value without a format.
  virtual QString PlainText(bool displayText) const = 0;
  // Texts read as the type's text; other values as numbers.
  void SetVarValue(const OleVariant& value) override;

 private:
  QString m_displayFormat;
  QString m_editFormat;
};

// 32-bit integers; MinValue and MaxValue both 0 check only the type's range.
class OVORVANE20_EXPORT TIntegerField : public TNumericField {
  OV_CLASS(TIntegerField, TNumericField)
 public:
  explicit TIntegerField(TComponent* owner);
  int32_t MinValue() const { return m_minValue; }
  void SetMinValue(int32_t value) { m_minValue = value; }
  int32_t MaxValue() const { return m_maxValue; }
  void SetMaxValue(int32_t value) { m_maxValue = value; }
  int DataSize() const override { return 4; }
  OleVariant AsVariant() const override;
  QString AsString() const override;
  // "" clears; a text that is no integer raises the invalid-integer error.
  void SetAsString(const QString& value) override;
  int32_t AsInteger() const override;
  // Out of range raises "... is not a valid value for field ...".
  void SetAsInteger(int32_t value) override;
  double AsFloat() const override { return AsInteger(); }
  // Rounded to the nearest integer.
  void SetAsFloat(double value) override;
  TCurrency AsCurrency() const override;
  void SetAsCurrency(TCurrency value) override;
  void WriteNativeData(const OleVariant& value, uint8_t* data) const override;
  OleVariant ReadNativeData(const uint8_t* data) const override;

 protected:
  TIntegerField(TComponent* owner, TFieldType type, int64_t minRange, int64_t maxRange);
  QString PlainText(bool) const override { return AsString(); }

 private:
  int64_t m_minRange;
  int64_t m_maxRange;
  int32_t m_minValue = 0;
  int32_t m_maxValue = 0;
};

class OVORVANE20_EXPORT TSmallintField : public TIntegerField {
  OV_CLASS(TSmallintField, TIntegerField)
 public:
  explicit TSmallintField(TComponent* owner);
};

class OVORVANE20_EXPORT TWordField : public TIntegerField {
  OV_CLASS(TWordField, TIntegerField)
 public:
  explicit TWordField(TComponent* owner);
};

// Doubles. Without a format the display text has Precision significant
// digits; a Currency field shows money (ffCurrency) and edits with
// CurrencyDecimals decimals.
class OVORVANE20_EXPORT TFloatField : public TNumericField {
  OV_CLASS(TFloatField, TNumericField)
 public:
  explicit TFloatField(TComponent* owner);
  int Precision() const { return m_precision; }
  // Kept within 2 .. 15.
  void SetPrecision(int precision);
  bool Currency() const { return m_currency; }
  void SetCurrency(bool currency);
  int DataSize() const override { return 8; }
  OleVariant AsVariant() const override;
  QString AsString() const override;
  // "" clears; a text that is no number raises the invalid-float error.
  void SetAsString(const QString& value) override;
  // Rounded to the nearest integer.
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsFloat(value); }
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  TCurrency AsCurrency() const override;
  void SetAsCurrency(TCurrency value) override;
  void WriteNativeData(const OleVariant& value, uint8_t* data) const override;
  OleVariant ReadNativeData(const uint8_t* data) const override;

 protected:
  TFloatField(TComponent* owner, TFieldType type);
  QString PlainText(bool displayText) const override;

 private:
  int m_precision = 15;
  bool m_currency = false;
};

// A float field for money; its Value is a currency variant.
class OVORVANE20_EXPORT TCurrencyField : public TFloatField {
  OV_CLASS(TCurrencyField, TFloatField)
 public:
  explicit TCurrencyField(TComponent* owner);
  OleVariant AsVariant() const override;
};

// Its texts are DisplayValues' "true;false" parts ("True;False" when empty).
class OVORVANE20_EXPORT TBooleanField : public TField {
  OV_CLASS(TBooleanField, TField)
 public:
  explicit TBooleanField(TComponent* owner);
  const QString& DisplayValues() const { return m_displayValues; }
  void SetDisplayValues(const QString& values);
  int DataSize() const override { return 2; }
  OleVariant AsVariant() const override;
  QString AsString() const override;
  // Any start of the false or the true text, without case; "" gives the
  // value whose text is empty, or clears.
  void SetAsString(const QString& value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool value) override;
  void WriteNativeData(const OleVariant& value, uint8_t* data) const override;
  OleVariant ReadNativeData(const uint8_t* data) const override;

 protected:
  void SetVarValue(const OleVariant& value) override;
  // The longer of the true and false texts.
  int DefaultWidth() const override { return int(std::max(m_trueText.size(), m_falseText.size())); }

 private:
  QString m_displayValues;
  QString m_trueText = QString::fromLatin1(STextTrue);
  QString m_falseText = QString::fromLatin1(STextFalse);
};

// Dates with times. The display text follows DisplayFormat (FormatDateTime's
// letters) or the short date and long time formats; the edit text always
// the latter.
class OVORVANE20_EXPORT TDateTimeField : public TField {
  OV_CLASS(TDateTimeField, TField)
 public:
  explicit TDateTimeField(TComponent* owner);
  const QString& DisplayFormat() const { return m_displayFormat; }
  void SetDisplayFormat(const QString& format);
  int DataSize() const override { return 8; }
  OleVariant AsVariant() const override;
  QString AsString() const override;
  // "" clears; the text is read as a date, a time or both by the type.
  void SetAsString(const QString& value) override;
  double AsFloat() const override { return AsDateTime(); }
  void SetAsFloat(double value) override { SetAsDateTime(value); }
  TDateTime AsDateTime() const override;
  // A date field keeps the day, a time field the time of day.
  void SetAsDateTime(TDateTime value) override;
  void WriteNativeData(const OleVariant& value, uint8_t* data) const override;
  OleVariant ReadNativeData(const uint8_t* data) const override;

 protected:
  TDateTimeField(TComponent* owner, TFieldType type);
  void GetText(QString& text, bool displayText) const override;
  void SetVarValue(const OleVariant& value) override;

 private:
  QString m_displayFormat;
};

class OVORVANE20_EXPORT TDateField : public TDateTimeField {
  OV_CLASS(TDateField, TDateTimeField)
 public:
  explicit TDateField(TComponent* owner);
};

class OVORVANE20_EXPORT TTimeField : public TDateTimeField {
  OV_CLASS(TTimeField, TDateTimeField)
 public:
  explicit TTimeField(TComponent* owner);
};

// Bytes; the value is a byte array. Its texts name the type ("(BLOB)", or
// "(Blob)" without data), as it cannot be shown as text.
class OVORVANE20_EXPORT TBlobField : public TField {
  OV_CLASS(TBlobField, TField)
 public:
  explicit TBlobField(TComponent* owner);
  QByteArray AsBytes() const;
  void SetAsBytes(const QByteArray& bytes);
  // The bytes as UTF-8 text.
  QString AsString() const override;
  void SetAsString(const QString& value) override;

 protected:
  TBlobField(TComponent* owner, TFieldType type);
  void GetText(QString& text, bool displayText) const override;
  void SetVarValue(const OleVariant& value) override;
};

// Text of any length; a wide string value, shown as "(MEMO)" or "(Memo)".
class OVORVANE20_EXPORT TMemoField : public TBlobField {
  OV_CLASS(TMemoField, TBlobField)
 public:
  explicit TMemoField(TComponent* owner);
  OleVariant AsVariant() const override;
  QString AsString() const override;
  void SetAsString(const QString& value) override;

 protected:
  void SetVarValue(const OleVariant& value) override;
};
