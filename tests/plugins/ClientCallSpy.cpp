// The client library's calls that TClientCallSpy counts, each passed on to the library.
#include "tests/plugins/ClientCallSpy.h"

#include <dlfcn.h>

#include "orvane/api/OrvaneAPI.h"

namespace {

// RTLD_NEXT starts the search after the object that holds this code, so the lookup finds the
// library's own function and not the wrapper of the same name. A plain dlsym or a direct call
// would come back to the wrapper and recurse without end.
template <class F>
F Library(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
OAHandle OABatchPrepare(OAHandle transaction, OAString className, const OAString* names, int32_t count) {
  // Looked up once, at the first call, and kept. decltype takes the type from the API's
  // declaration, so the pointer follows a change of signature.
  static const auto library = Library<decltype(&OABatchPrepare)>("OABatchPrepare");
  TClientCallSpy& spy = TClientCallSpy::Get();
  ++spy.prepared;
  // fromUtf16 without a length reads up to a 16-bit zero. A narrow string would be misread and
  // could be read past its end, hence the flag.
  if (spy.recordClass) spy.className = QString::fromUtf16(static_cast<const char16_t*>(className));
  return library(transaction, className, names, count);
}
int32_t OABatchNewObject(OAHandle batch, const OAField* values, int32_t count, int32_t flag) {
  static const auto library = Library<decltype(&OABatchNewObject)>("OABatchNewObject");
  ++TClientCallSpy::Get().added;
  // Runs after the count and before the library's call, so the hook sees this object counted but
  // not yet added.
  if (TClientCallSpy::Get().onAdd) TClientCallSpy::Get().onAdd();
  return library(batch, values, count, flag);
}
int32_t OABatchSaveRecords(OAHandle batch, int32_t* failed) {
  static const auto library = Library<decltype(&OABatchSaveRecords)>("OABatchSaveRecords");
  ++TClientCallSpy::Get().saved;
  return library(batch, failed);
}
int32_t OADestroyAll(OAHandle transaction, OAString className, OAHandle condition, int32_t* count) {
  static const auto library = Library<decltype(&OADestroyAll)>("OADestroyAll");
  ++TClientCallSpy::Get().destroyAll;
  return library(transaction, className, condition, count);
}
int32_t OADeleteCurrentRecord(OAHandle cursor) {
  static const auto library = Library<decltype(&OADeleteCurrentRecord)>("OADeleteCurrentRecord");
  ++TClientCallSpy::Get().deleted;
  if (TClientCallSpy::Get().onDelete) TClientCallSpy::Get().onDelete();
  return library(cursor);
}
int32_t OACommit(OAHandle transaction, int32_t mode, int32_t reserved, OACommitProgressCallback progress,
                 int32_t withProgress) {
  static const auto library = Library<decltype(&OACommit)>("OACommit");
  ++TClientCallSpy::Get().commits;
  return library(transaction, mode, reserved, progress, withProgress);
}
}
