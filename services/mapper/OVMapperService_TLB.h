#pragma once
// Value mappers and the mapper service through which applets find them by
// name. safecall: values are returned, failures raise.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// Couples (domain, application value, server value); Map goes from the
// application's value to the server's, ReverseMap back.
struct IOVMapper : IDispatch {
  OV_INTERFACE_ID("{A9D89763-E12E-11D2-9BE8-00805F4955AC}")
  virtual OleVariant ReverseMap(const OleVariant& domain, const OleVariant& value) = 0;
  virtual OleVariant Map(const OleVariant& domain, const OleVariant& value) = 0;
  virtual void AddCouple(const OleVariant& domain, const OleVariant& first, const OleVariant& second) = 0;
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& value) = 0;

 protected:
  ~IOVMapper() = default;
};

struct IOVMapperService : IDispatch {
  OV_INTERFACE_ID("{A9D89761-E12E-11D2-9BE8-00805F4955AC}")
  // False (and nothing registered) when the name has a mapper already.
  virtual bool RegisterMapper(const QString& name, const QString& verbGUID) = 0;
  // Nil for a name not registered (names match in their exact case).
  virtual ComPtr<IOVMapper> GetMapper(const QString& name) = 0;

 protected:
  ~IOVMapperService() = default;
};

// The default mapper's own dispatch interface: no members.
struct IOVDefaultMapper : IDispatch {
  OV_INTERFACE_ID("{A9D898D1-E12E-11D2-9BE8-00805F4955AC}")

 protected:
  ~IOVDefaultMapper() = default;
};

inline constexpr TGUID CLASS_OVDefaultMapper = TGUID::Literal("{A9D898D2-E12E-11D2-9BE8-00805F4955AC}");
