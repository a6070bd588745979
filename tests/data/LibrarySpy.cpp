#include "tests/data/LibrarySpy.h"

#include <dlfcn.h>

namespace {

QString Text(OAString text) {
  return text ? QString::fromUtf16(static_cast<const char16_t*>(text)) : QString();
}

// The library's own function of that name.
template <class F>
F Library(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define OV_LIBRARY(name) static const auto library = Library<decltype(&name)>(#name)

TLibrarySpy& Spy() { return TLibrarySpy::Instance(); }

}  // namespace

TLibrarySpy& TLibrarySpy::Instance() {
  static TLibrarySpy spy;
  return spy;
}

void TLibrarySpy::Reset() { *this = TLibrarySpy(); }

std::vector<TLibrarySpy::TCall> TLibrarySpy::Calls(const QString& name) const {
  std::vector<TCall> found;
  for (const TCall& call : calls)
    if (call.name == name) found.push_back(call);
  return found;
}

extern "C" {

int32_t OAChangeSessionLanguage(OAHandle session, OAString languageCode) {
  OV_LIBRARY(OAChangeSessionLanguage);
  Spy().languageCodes << Text(languageCode);
  return library(session, languageCode);
}

OAHandle OAStartTransaction(OAHandle parent, int32_t flags, OAString name) {
  OV_LIBRARY(OAStartTransaction);
  std::optional<OAHandle> answer;
  if (Spy().startTransaction) answer = Spy().startTransaction(parent, flags);
  const OAHandle handle = answer ? *answer : library(parent, flags, name);
  Spy().calls.push_back({QStringLiteral("start"), handle, flags});
  return handle;
}

int32_t OACommit(OAHandle transaction, int32_t mode, int32_t reserved, OACommitProgressCallback progress,
                 int32_t withProgress) {
  OV_LIBRARY(OACommit);
  Spy().calls.push_back({QStringLiteral("commit"), transaction, mode});
  return library(transaction, mode, reserved, progress, withProgress);
}

int32_t OARollback(OAHandle transaction) {
  OV_LIBRARY(OARollback);
  Spy().calls.push_back({QStringLiteral("rollback"), transaction, 0});
  return library(transaction);
}

int32_t OAReleaseTransaction(OAHandle transaction) {
  OV_LIBRARY(OAReleaseTransaction);
  Spy().calls.push_back({QStringLiteral("release"), transaction, 0});
  Spy().openFound.erase(transaction);
  return library(transaction);
}

OAHandle OAFindTransaction(OAHandle session, OAString name) {
  OV_LIBRARY(OAFindTransaction);
  const OAHandle handle = library(session, name);
  Spy().calls.push_back({QStringLiteral("find"), handle, 0});
  if (handle != OA_NULL_HANDLE) Spy().openFound.insert(handle);
  return handle;
}

OAHandle OAGetObject(OAHandle transaction, int32_t recordId) {
  OV_LIBRARY(OAGetObject);
  const OAHandle handle = library(transaction, recordId);
  if (handle != OA_NULL_HANDLE) Spy().openObjects.insert(handle);
  return handle;
}

int32_t OAReleaseObject(OAHandle object) {
  OV_LIBRARY(OAReleaseObject);
  Spy().openObjects.erase(object);
  return library(object);
}

int32_t OAGetClassRootAccess(OAHandle session, OAString className) {
  OV_LIBRARY(OAGetClassRootAccess);
  if (Spy().classAccess)
    if (const std::optional<int32_t> access = Spy().classAccess(Text(className), true)) return *access;
  return library(session, className);
}

int32_t OAGetClassVersionAccess(OAHandle session, OAString className) {
  OV_LIBRARY(OAGetClassVersionAccess);
  if (Spy().classAccess)
    if (const std::optional<int32_t> access = Spy().classAccess(Text(className), false)) return *access;
  return library(session, className);
}

const OAError* OAGetLastErrors(OAHandle transaction, int32_t* count) {
  OV_LIBRARY(OAGetLastErrors);
  const OAError* errors = library(transaction, count);
  if (!Spy().hideErrors) return errors;
  if (count) *count = 0;
  return nullptr;
}

int32_t OAKillService(OAHandle service) {
  OV_LIBRARY(OAKillService);
  Spy().calls.push_back({QStringLiteral("kill"), service, 0});
  return library(service);
}

int32_t OAStartService(OAHandle service, const OAArgumentValue* values, int32_t count) {
  OV_LIBRARY(OAStartService);
  Spy().startedTexts.clear();
  for (int32_t i = 0; values && i < count; ++i) {
    const OAArgumentValue& value = values[i];
    if (!value.isArray && value.value.type == OA_TYPE_STRING) Spy().startedTexts << Text(value.value.value.asString);
    if (value.isArray && value.elementType == OA_TYPE_STRING)
      for (int32_t j = 0; j < value.arrayCount; ++j) Spy().startedTexts << Text(value.arrayValues[j].asString);
  }
  return library(service, values, count);
}

OAString OAGetLockStatusInfo(OAHandle service, int32_t* status) {
  OV_LIBRARY(OAGetLockStatusInfo);
  const OAString text = library(service, status);
  if (!Spy().lockStatus) return text;
  *status = Spy().lockStatus->first;
  Spy().lockText = Spy().lockStatus->second.toStdU16String();
  return Spy().lockText.c_str();
}

}  // extern "C"
