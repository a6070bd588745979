/*
 * Interposes OAGetValueList so that a shared spy counts each call and runs its hook before the
 * real function answers.
 */
#include "tests/pickers/ValueListSpy.h"

#include <dlfcn.h>

#include "orvane/api/OrvaneAPI.h"

TValueListSpy& TValueListSpy::Instance() {
  static TValueListSpy spy;
  return spy;
}

extern "C" const int32_t* OAGetValueList(OAHandle session, int32_t enumId, int32_t* count) {
  // RTLD_NEXT skips this definition, which would otherwise call itself.
  static const auto library = reinterpret_cast<decltype(&OAGetValueList)>(dlsym(RTLD_NEXT, "OAGetValueList"));
  TValueListSpy& spy = TValueListSpy::Instance();
  ++spy.calls;
  if (spy.onFetch) spy.onFetch();
  return library(session, enumId, count);
}
