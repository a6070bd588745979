#pragma once
// Building blocks for COM objects, so that no class writes QueryInterface by
// hand: a base that decides how IUnknown behaves, and TImplements<Base, I...>,
// which answers the listed interfaces on top of it.
//
//   class TSink : public TImplements<TInterfacedObject, IFoo, IBar> { ... };

#include <atomic>

#include "platform/com/TObject.h"
#include "platform/com/Unknown.h"

// Answers iid from the listed interfaces of self; the answer is counted.
template <class... Intfs, class Self>
bool QueryListedInterfaces(Self* self, const TGUID& iid, void** obj) {
  return ((iid == uuidof<Intfs>() ? (*obj = static_cast<Intfs*>(self), static_cast<Intfs*>(self)->AddRef(), true)
                                  : false) ||
          ...);
}

// An object that counts its own references and frees itself at 0; its own
// IUnknown is its identity.
class OVCORE_EXPORT TInterfacedObject : public TObject, public IUnknown {
  OV_CLASS(TInterfacedObject, TObject)
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override;
  int32_t Release() override;
  int32_t RefCount() const { return m_refCount.load(); }

  IUnknown* GetUnknown() { return static_cast<IUnknown*>(this); }

 protected:
  // The class's own interface table; descendants add theirs.
  virtual bool GetInterface(const TGUID& iid, void** obj);

 private:
  std::atomic<int32_t> m_refCount{0};
};

// An object living inside another one (its controller): reference counts go
// to the controller; QueryInterface answers from the object's own table only.
class OVCORE_EXPORT TContainedObject : public TObject, public IUnknown {
  OV_CLASS(TContainedObject, TObject)
 public:
  explicit TContainedObject(IUnknown* controller) : m_controller(controller) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override { return m_controller->AddRef(); }
  int32_t Release() override { return m_controller->Release(); }
  IUnknown* Controller() const { return m_controller; }

 protected:
  virtual bool GetInterface(const TGUID& iid, void** obj);

 private:
  IUnknown* m_controller;  // not counted: the controller owns this object
};

// An object whose whole IUnknown is its controller's.
class OVCORE_EXPORT TAggregatedObject : public TContainedObject {
  OV_CLASS(TAggregatedObject, TContainedObject)
 public:
  using TContainedObject::TContainedObject;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return Controller()->QueryInterface(iid, obj); }
};

// Base's IUnknown behaviour, answering the interfaces Intfs as well.
template <class Base, class... Intfs>
class TImplements : public Base, public Intfs... {
 public:
  using Base::Base;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return Base::QueryInterface(iid, obj); }
  int32_t AddRef() override { return Base::AddRef(); }
  int32_t Release() override { return Base::Release(); }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    return QueryListedInterfaces<Intfs...>(this, iid, obj) || Base::GetInterface(iid, obj);
  }
};

// TImplements for an interface that others extend: it is a virtual base, so
// that the classes implementing an extension share this implementation.
template <class Base, class Intf>
class TImplementsShared : public Base, public virtual Intf {
 public:
  using Base::Base;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return Base::QueryInterface(iid, obj); }
  int32_t AddRef() override { return Base::AddRef(); }
  int32_t Release() override { return Base::Release(); }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    return QueryListedInterfaces<Intf>(this, iid, obj) || Base::GetInterface(iid, obj);
  }
};
