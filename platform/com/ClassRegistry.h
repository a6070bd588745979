#pragma once
// The process's classes by name, for callers that know a class only by its
// name (a COM server's exception report names the exception's class). The
// exception classes of this library are registered at its load; a module
// registers its own with RegisterClassType.

#include <QtCore/QStringView>

#include "platform/com/TObject.h"

// Registers classType under its name; the first class of a name stays.
OVCORE_EXPORT void RegisterClassType(const TClass& classType);
// The class of that name (letter case ignored), nullptr when none is registered.
OVCORE_EXPORT const TClass* FindClassType(QStringView name);
