#pragma once
// The parameter service: system parameters of a plan (BOParameter rows, one
// per number) read and written in a transaction the caller owns, and the
// conversions between a parameter's stored text and its typed value.
// safecall: values are returned, failures raise.

#include <QtCore/QString>

#include "data/OVDataSet_TLB_Session.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// Parameter types: 0 none, 1 date-time (UTC seconds), 2 float ("." as the
// decimal separator), 3, 5 and 6 integer, 4 text.
struct IOVParamService : IDispatch {
  OV_INTERFACE_ID("{90CE4B02-B096-11D2-8FC8-0008C70A56B5}")
  // Empty for a number without row; Null for a row that holds nothing.
  virtual OleVariant GetParam(IOVTransaction* transaction, int32_t paramNumber) = 0;
  // Posts the value into the transaction (the caller commits). A number
  // without row and a read-only transaction write nothing.
  virtual void SetParam(IOVTransaction* transaction, int32_t paramNumber, const OleVariant& value) = 0;
  // GetParam, with the default in place of Empty and Null.
  virtual OleVariant GetParamWithDefault(IOVTransaction* transaction, int32_t paramNumber,
                                         const OleVariant& defaultValue) = 0;
  virtual OleVariant ConvertParamStringToValue(const QString& paramString, int32_t paramType) = 0;
  virtual QString ConvertParamValueToString(const OleVariant& value, int32_t paramType) = 0;

 protected:
  ~IOVParamService() = default;
};

inline constexpr TGUID CLASS_OVParamService20 = TGUID::Literal("{615DD373-D020-11D2-8FD0-0008C70A56B5}");
inline constexpr TGUID LIBID_OVParamService = TGUID::Literal("{90CE4B01-B096-11D2-8FC8-0008C70A56B5}");
