#pragma once
// The name of a dialog's form, numbered as the platform numbers a second open
// instance, so that its persistent properties find the form by name.

#include "platform/vcl/AppObjects.h"

inline QString UniqueFormName(const QString& name) {
  QString unique = name;
  for (int n = 1; Application().FindComponent(unique); ++n) unique = name + QStringLiteral("_%1").arg(n);
  return unique;
}
