/*
 * Walks the parent links of class descriptors to answer class tests, and rebuilds an EOleException
 * from a failed result code and the thread's error info.
 */
#include "platform/com/TObject.h"

#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

bool TClass::InheritsFrom(const TClass* ancestor) const {
  for (const TClass* c = this; c; c = c->m_parent)
    if (c == ancestor) return true;
  return false;
}

bool TClass::InheritsFromName(QStringView name) const {
  for (const TClass* c = this; c; c = c->m_parent)
    if (name.compare(QLatin1String(c->m_name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

const TClass& TObject::StaticClass() {
  static const TClass descriptor("TObject", nullptr);
  return descriptor;
}

TObject::~TObject() = default;

void TObject::Free() {
  BeforeDestruction();
  delete this;
}

HRESULT TObject::SafeCallException(const std::exception_ptr&) { return E_UNEXPECTED; }

void TObject::RaiseSafeCallResult(HRESULT hr) {
  // Taken before the success test, so the thread's record is cleared either way and can't turn up
  // with a later, unrelated failure.
  std::optional<TErrorInfo> info = TakeErrorInfo();
  if (Succeeded(hr)) return;
  if (info)
    throw EOleException(info->description, hr, info->source, info->helpFile, info->helpContext);
  throw EOleException(SysErrorMessage(hr), hr);
}
