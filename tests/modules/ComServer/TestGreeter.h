#pragma once
// The interface and classes of the test class server (OVTestComServer).

#include <QtCore/QString>

#include "platform/com/Unknown.h"

struct ITestGreeter : IUnknown {
  OV_INTERFACE_ID("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4A01}")
  virtual QString Greet(const QString& name) = 0;
  // True once the factory ran Initialize.
  virtual bool Initialized() = 0;

 protected:
  ~ITestGreeter() = default;
};

constexpr TGUID CLSID_TestGreeter = TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4A02}");
constexpr TGUID CLSID_TestRefusing = TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4A03}");
constexpr TGUID LIBID_TestComServer = TGUID::Literal("{3E2B7A10-5C4D-4E6F-8A9B-0C1D2E3F4A04}");
