#pragma once
// The module side of the class registry: class factories, the automation
// object and the server object of one module (shared library). Each module
// that serves classes holds one TComServer, reached through its own
// ComServer() (defined by OV_COM_SERVER_MODULE in
// platform/registry/ComRegistration.h), and exports DllGetClassObject,
// DllCanUnloadNow, DllRegisterServer and DllUnregisterServer.

#include <QtCore/QString>
#include <atomic>
#include <functional>
#include <vector>

#include "platform/com/ComObject.h"

struct IClassFactory : IUnknown {
  OV_INTERFACE_ID("{00000001-0000-0000-C000-000000000046}")
  virtual HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** obj) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);

// The entry points of a module, as dlsym finds them.
extern "C" {
using TDllGetClassObject = HRESULT (*)(const TGUID& clsid, const TGUID& iid, void** obj);
using TDllCanUnloadNow = HRESULT (*)();
using TDllRegisterServer = HRESULT (*)();
}

// A type library as the registry lists it: its id, name and version.
struct TTypeLibInfo {
  TGUID LibID;
  QString Name;
  QString Version = QStringLiteral("1.0");
};

class TComObjectFactory;

// The classes one module serves, and its count of live objects and locks.
class OVCORE_EXPORT TComServer {
 public:
  void AddFactory(TComObjectFactory* factory) { m_factories.push_back(factory); }
  const std::vector<TComObjectFactory*>& Factories() const { return m_factories; }
  // The factory of that class; nullptr when the module serves none.
  TComObjectFactory* FindFactory(const TGUID& clsid) const;
  void SetTypeLib(const TTypeLibInfo& typeLib) { m_typeLib = typeLib; }
  const TTypeLibInfo& TypeLib() const { return m_typeLib; }

  HRESULT GetClassObject(const TGUID& clsid, const TGUID& iid, void** obj) const;
  // S_OK while no object lives and no lock is held, else S_FALSE.
  HRESULT CanUnloadNow() const { return m_count.load() == 0 ? S_OK : S_FALSE; }
  void CountObject(int delta) { m_count += delta; }

 private:
  std::vector<TComObjectFactory*> m_factories;
  TTypeLibInfo m_typeLib;
  std::atomic<int> m_count{0};
};

// This module's server; defined once per module by OV_COM_SERVER_MODULE.
TComServer& ComServer();

// Creates objects of one class. The creator gives a new object's IUnknown
// (uncounted); a creator that raises makes the factory refuse.
class OVCORE_EXPORT TComObjectFactory : public TImplements<TInterfacedObject, IClassFactory> {
  OV_CLASS(TComObjectFactory, TInterfacedObject)
 public:
  using TCreator = std::function<IUnknown*()>;
  TComObjectFactory(TComServer& server, const TGUID& clsid, const QString& progID, const QString& description,
                    TCreator creator);

  HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** obj) override;
  HRESULT LockServer(bool lock) override;

  const TGUID& ClassID() const { return m_clsid; }
  const QString& ProgID() const { return m_progID; }
  const QString& Description() const { return m_description; }

 protected:
  TComServer& m_server;

 private:
  TGUID m_clsid;
  QString m_progID;
  QString m_description;
  TCreator m_creator;
};

// An automation object: made by its class factory, which calls Initialize
// once the object is complete. Counts itself in its module's server.
class OVCORE_EXPORT TAutoObject : public TInterfacedObject {
  OV_CLASS(TAutoObject, TInterfacedObject)
 public:
  ~TAutoObject() override;
  virtual void Initialize() {}
  // The message and help context of an Exception go out as error info; a
  // COM error keeps its code, anything else is E_UNEXPECTED.
  HRESULT SafeCallException(const std::exception_ptr& error) override;

 private:
  friend class TComObjectFactory;
  TComServer* m_server = nullptr;
};

// An automation object answering the dual interface Intf, which it inherits
// virtually, so that a descendant answering an interface that extends Intf
// (and inherits it virtually too) has one Intf, implemented here:
//
//   struct IOVBase : IDispatch { ... };
//   struct IOVMore : virtual IOVBase { ... };
//   class TBase : public TAutoIntfObject<IOVBase> { ... };
//   class TMore : public TImplements<TBase, IOVMore> { ... };
template <class Intf>
class TAutoIntfObject : public TAutoObject, public virtual Intf {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TAutoObject::QueryInterface(iid, obj); }
  int32_t AddRef() override { return TAutoObject::AddRef(); }
  int32_t Release() override { return TAutoObject::Release(); }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    return QueryListedInterfaces<Intf, IDispatch>(this, iid, obj) || TAutoObject::GetInterface(iid, obj);
  }
};

// The factory of an automation class T (constructible without arguments).
template <class T>
class TAutoObjectFactory : public TComObjectFactory {
 public:
  TAutoObjectFactory(TComServer& server, const TGUID& clsid, const QString& progID, const QString& description)
      : TComObjectFactory(server, clsid, progID, description,
                          [] { return static_cast<TAutoObject*>(new T)->GetUnknown(); }) {}
};

// A factory made once and held for the life of its holder (in a module, a
// static object); clients that ask for it count references on top.
template <class Factory>
class TStaticFactory {
 public:
  template <class... A>
  explicit TStaticFactory(A&&... args) : m_factory(new Factory(std::forward<A>(args)...)) {
    m_factory->AddRef();
  }
  ~TStaticFactory() { m_factory->Release(); }
  Factory* get() const { return m_factory; }

 private:
  Factory* m_factory;
};
