#pragma once
// A growable array of doubles with the operations and errors of the platform's list.

#include "ovorvane20_export.h"
#include "platform/vcl/Lists.h"

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EDoubleListError, Exception)

class OVORVANE20_EXPORT TOVDoubleList : public TListT<double> {
  OV_CLASS(TOVDoubleList, TListT<double>)
 public:
  using TListT<double>::TListT;

 protected:
  [[noreturn]] void Error(const QString& message, int32_t data) const override;
};
