#pragma once
// IUnknown, IDispatch and ComPtr. An interface is an abstract struct deriving
// from IUnknown whose first line names its id:
//
//   struct IOVFoo : IDispatch {
//     OV_INTERFACE_ID("{...}")
//     virtual int Get_Bar() = 0;   // safecall: returns its value, throws EOleException
//   };
//
// Slots follow declaration order: 0 to 2 IUnknown, 3 to 6 IDispatch.

#include <cstdint>
#include <utility>

#include "platform/com/ComTypes.h"

#define OV_INTERFACE_ID(text) static constexpr TGUID IID = TGUID::Literal(text);

template <class T>
constexpr const TGUID& uuidof() {
  return T::IID;
}

struct IUnknown {
  OV_INTERFACE_ID("{00000000-0000-0000-C000-000000000046}")
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class OleVariant;

// Late binding is answered where a part needs it; everywhere else the
// dispatch slots of a dual interface give the standard "no type information"
// answers below.
struct IDispatch : IUnknown {
  OV_INTERFACE_ID("{00020400-0000-0000-C000-000000000046}")
  virtual HRESULT GetTypeInfoCount(int32_t* count) {
    if (count) *count = 0;
    return S_OK;
  }
  virtual HRESULT GetTypeInfo(int32_t index, int32_t localeId, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  virtual HRESULT GetIDsOfNames(const TGUID& iid, const QString* names, int32_t nameCount, int32_t localeId,
                                int32_t* dispIds) {
    return DISP_E_UNKNOWNNAME;
  }
  virtual HRESULT Invoke(int32_t dispId, const TGUID& iid, int32_t localeId, uint16_t flags, OleVariant* args,
                         int32_t argCount, OleVariant* result) {
    return S_OK;
  }

 protected:
  ~IDispatch() = default;
};

// A counted reference to an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(T* raw) : m_p(raw) {
    if (m_p) m_p->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
  ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.get())) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& other) {
    ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }

  // Takes over a reference that was already counted.
  static ComPtr Attach(T* raw) {
    ComPtr p;
    p.m_p = raw;
    return p;
  }
  T* Detach() { return std::exchange(m_p, nullptr); }
  void Reset() {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  void Swap(ComPtr& other) noexcept { std::swap(m_p, other.m_p); }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }

  // For out arguments: releases the held reference and gives the slot.
  T** Out() {
    Reset();
    return &m_p;
  }
  void** OutPtr() { return reinterpret_cast<void**>(Out()); }

  template <class U>
  ComPtr<U> Query() const {
    ComPtr<U> result;
    if (m_p) m_p->QueryInterface(uuidof<U>(), result.OutPtr());
    return result;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

 private:
  T* m_p = nullptr;
};

// Asks an interface for another one; nil when it has none.
template <class U, class T>
ComPtr<U> QueryTo(T* from) {
  ComPtr<U> result;
  if (from) from->QueryInterface(uuidof<U>(), result.OutPtr());
  return result;
}

// The identity of a COM object: its IUnknown.
template <class T>
ComPtr<IUnknown> IdentityOf(T* from) {
  return QueryTo<IUnknown>(from);
}
