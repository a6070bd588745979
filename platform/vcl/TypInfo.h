#pragma once
// The platform's property error: a property that refuses the value it is given.

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EPropertyError, Exception)
