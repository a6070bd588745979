/*
 * Answers interface requests for counted objects and for contained ones, clearing the caller's
 * pointer first so that a refused request leaves it null.
 */
#include "platform/com/ComObject.h"

HRESULT TInterfacedObject::QueryInterface(const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

int32_t TInterfacedObject::AddRef() { return ++m_refCount; }

int32_t TInterfacedObject::Release() {
  // The result is kept in a local because Free may destroy this object, after which m_refCount
  // must not be read.
  const int32_t count = --m_refCount;
  if (count == 0) Free();
  return count;
}

bool TInterfacedObject::GetInterface(const TGUID& iid, void** obj) {
  return QueryListedInterfaces<IUnknown>(static_cast<IUnknown*>(this), iid, obj);
}

HRESULT TContainedObject::QueryInterface(const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TContainedObject::GetInterface(const TGUID& iid, void** obj) {
  return QueryListedInterfaces<IUnknown>(static_cast<IUnknown*>(this), iid, obj);
}
