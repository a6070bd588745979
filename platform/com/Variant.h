#pragma once
// OleVariant: the COM variant. Empty and Null apart, VT codes as in COM, OLE
// Booleans, dates as days since 1899-12-30, wide strings (QString) apart from
// 8-bit ones (varString, kept as UTF-8 so that no character is lost),
// interfaces, and arrays of variants or of one element type with any bounds
// and up to two dimensions. Copies are values: an array is copied on write.
//
// Conversions follow the COM rules: Empty gives 0, "" or False; Null converts
// to nothing and raises EVariantTypeCastError; numbers round half to even and
// raise EVariantOverflowError out of range. Conversions between text and
// numbers or dates go through the locale hooks (SetVariantLocaleHooks).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

#include "platform/com/Unknown.h"

using TVarType = uint16_t;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;

// COM's names for the same codes.
constexpr TVarType VT_EMPTY = varEmpty, VT_NULL = varNull, VT_I2 = varSmallint, VT_I4 = varInteger,
                   VT_R4 = varSingle, VT_R8 = varDouble, VT_CY = varCurrency, VT_DATE = varDate,
                   VT_BSTR = varOleStr, VT_DISPATCH = varDispatch, VT_ERROR = varError, VT_BOOL = varBoolean,
                   VT_VARIANT = varVariant, VT_UNKNOWN = varUnknown, VT_I1 = varShortInt, VT_UI1 = varByte,
                   VT_UI2 = varWord, VT_UI4 = varLongWord, VT_I8 = varInt64, VT_UI8 = varUInt64,
                   VT_ARRAY = varArray;

// A currency value: a 64-bit integer scaled by 10 000.
struct TCurrency {
  int64_t scaled = 0;
  static TCurrency FromDouble(double value);
  double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
  friend bool operator==(TCurrency, TCurrency) = default;
};

struct TVarArrayBound {
  int32_t lowBound;
  int32_t elementCount;
};

class TSafeArray;

class OVCORE_EXPORT OleVariant {
 public:
  OleVariant() = default;  // Empty
  OleVariant(bool value);
  OleVariant(int16_t value);
  OleVariant(int32_t value);
  OleVariant(int64_t value);
  OleVariant(uint8_t value);
  OleVariant(uint16_t value);
  OleVariant(uint32_t value);
  OleVariant(float value);
  OleVariant(double value);
  OleVariant(TCurrency value);
  OleVariant(const QString& value);
  OleVariant(const char16_t* value) : OleVariant(QString::fromUtf16(value)) {}
  OleVariant(const char* value) : OleVariant(QString::fromUtf8(value)) {}
  OleVariant(IUnknown* value);
  OleVariant(IDispatch* value);
  template <class T>
    requires std::is_base_of_v<IUnknown, T>
  OleVariant(const ComPtr<T>& value) : OleVariant(static_cast<IUnknown*>(value.get())) {}
  OleVariant(const ComPtr<IDispatch>& value) : OleVariant(value.get()) {}
  // Any other pointer would silently become a Boolean: name the interface.
  template <class T>
  OleVariant(T*) = delete;

  static OleVariant Null();
  static OleVariant FromDate(double days);
  static OleVariant FromAnsiString(const QByteArray& utf8);
  static OleVariant FromError(HRESULT code);

  TVarType VarType() const { return m_vt; }
  bool IsEmpty() const { return m_vt == varEmpty; }
  bool IsNull() const { return m_vt == varNull; }
  bool IsArray() const { return (m_vt & varArray) != 0; }

  // Conversions (VarAsType and the casts of the platform).
  int32_t ToInteger() const;
  int64_t ToInt64() const;
  double ToDouble() const;
  TCurrency ToCurrency() const;
  double ToDate() const;
  bool ToBool() const;
  QString ToString() const;
  QByteArray ToAnsiString() const;
  ComPtr<IUnknown> ToUnknown() const;
  ComPtr<IDispatch> ToDispatch() const;
  OleVariant ChangeType(TVarType type) const;

  // Arrays. Dimensions count from 1 as in COM.
  int ArrayDimCount() const;
  int32_t ArrayLowBound(int dim = 1) const;
  int32_t ArrayHighBound(int dim = 1) const;
  TVarType ArrayElementType() const;
  OleVariant GetElement(int32_t index) const;
  OleVariant GetElement(int32_t index1, int32_t index2) const;
  void PutElement(int32_t index, const OleVariant& value);
  void PutElement(int32_t index1, int32_t index2, const OleVariant& value);
  // New high bound of the last dimension; kept elements stay, new ones are empty.
  void ArrayRedim(int32_t highBound);

  // Loose equality of the platform: Null equals Null only; Empty counts as 0,
  // "" or False against another type; a text against a number is compared as
  // a number when it reads as one; arrays compare element by element.
  friend OVCORE_EXPORT bool operator==(const OleVariant& a, const OleVariant& b);

 private:
  friend class TSafeArray;
  friend OVCORE_EXPORT OleVariant VarArrayCreate(const std::vector<TVarArrayBound>& bounds, TVarType elementType);
  using Payload = std::variant<std::monostate, int64_t, double, QString, QByteArray, ComPtr<IUnknown>,
                               std::shared_ptr<TSafeArray>>;
  TSafeArray& WritableArray();
  const TSafeArray& ReadableArray() const;
  [[noreturn]] void RaiseCastError(TVarType target) const;

  TVarType m_vt = varEmpty;
  Payload m_value;
};

OVCORE_EXPORT OleVariant VarArrayCreate(std::initializer_list<int32_t> bounds, TVarType elementType);
OVCORE_EXPORT OleVariant VarArrayCreate(const std::vector<TVarArrayBound>& bounds, TVarType elementType);
// A one-dimensional array of variants from 0.
OVCORE_EXPORT OleVariant VarArrayOf(std::initializer_list<OleVariant> items);
OVCORE_EXPORT OleVariant VarArrayOf(const std::vector<OleVariant>& items);

inline TVarType VarType(const OleVariant& v) { return v.VarType(); }
inline bool VarIsEmpty(const OleVariant& v) { return v.IsEmpty(); }
inline bool VarIsNull(const OleVariant& v) { return v.IsNull(); }
inline bool VarIsArray(const OleVariant& v) { return v.IsArray(); }
// Empty or Null.
inline bool VarIsClear(const OleVariant& v) { return v.IsEmpty() || v.IsNull(); }
inline int VarArrayDimCount(const OleVariant& v) { return v.ArrayDimCount(); }
inline int32_t VarArrayLowBound(const OleVariant& v, int dim) { return v.ArrayLowBound(dim); }
inline int32_t VarArrayHighBound(const OleVariant& v, int dim) { return v.ArrayHighBound(dim); }
inline void VarArrayRedim(OleVariant& v, int32_t highBound) { v.ArrayRedim(highBound); }
inline OleVariant VarAsType(const OleVariant& v, TVarType type) { return v.ChangeType(type); }
// The text of a variant; Null gives "".
OVCORE_EXPORT QString VarToStr(const OleVariant& v);
// "Integer", "String", "Array of Variant" ...: the names the messages use.
OVCORE_EXPORT QString VarTypeAsText(TVarType type);

// The locale-dependent conversions; the formatting layer installs its own.
struct TVariantLocaleHooks {
  QString (*floatToStr)(double value);
  bool (*strToFloat)(const QString& text, double& value);
  QString (*dateToStr)(double days);
  bool (*strToDate)(const QString& text, double& days);
};
OVCORE_EXPORT void SetVariantLocaleHooks(const TVariantLocaleHooks& hooks);
OVCORE_EXPORT TVariantLocaleHooks VariantLocaleHooks();
// The hooks used until the formatting layer installs its own: "." decimals,
// dates as "yyyy-mm-dd hh:nn:ss".
OVCORE_EXPORT TVariantLocaleHooks DefaultVariantLocaleHooks();
