#pragma once
// Counts the beeps while it lives.

struct TBeepCounter {
  int count = 0;
};
