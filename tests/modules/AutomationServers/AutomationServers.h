#pragma once
// What the test automation servers answer: which server answered.

#include <QtCore/QString>

#include "platform/com/Unknown.h"

struct ITestAutomationAnswer : IUnknown {
  OV_INTERFACE_ID("{5A1E0C11-3B7D-4E2A-9C61-2F8B0D4A7E01}")
  virtual QString Who() = 0;

 protected:
  ~ITestAutomationAnswer() = default;
};

// Answered by the second server only.
struct ITestAutomationSecond : IUnknown {
  OV_INTERFACE_ID("{5A1E0C11-3B7D-4E2A-9C61-2F8B0D4A7E02}")
  virtual QString Who() = 0;

 protected:
  ~ITestAutomationSecond() = default;
};
