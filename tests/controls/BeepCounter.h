#pragma once
// Counts the default beeps while it lives.

#include "platform/vcl/AppObjects.h"

struct TBeepCounter {
  int count = 0;
  TMessageBeepHookScope hook{[this](uint32_t) { ++count; }};
};
