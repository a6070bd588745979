#pragma once
// The test program's own OAGetValueList counts the value-list fetches of the
// data components and passes each on to the library.

#include <functional>

struct TValueListSpy {
  static TValueListSpy& Instance();
  int calls = 0;
  // Run at each fetch, before the library answers.
  std::function<void()> onFetch;
};
