/*
 * Implements the cookie-keyed interface table and the creation of objects by class id. The table
 * guards its map with a mutex and makes its QueryInterface calls outside it. CoCreateInstance
 * serves the table's own class itself and gets a class factory for other ids from the installed
 * source.
 */
#include "platform/com/GlobalInterfaceTable.h"

#include <QtCore/QThread>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/com/ComObject.h"
#include "platform/com/ComServer.h"

namespace {

class TStdGlobalInterfaceTable : public TImplements<TInterfacedObject, IGlobalInterfaceTable> {
  OV_CLASS(TStdGlobalInterfaceTable, TInterfacedObject)
 public:
  HRESULT RegisterInterfaceInGlobal(IUnknown* unk, const TGUID& iid, int32_t* cookie) override {
    if (!unk || !cookie) return E_INVALIDARG;
    // The interface must answer iid, as marshalling it would require.
    ComPtr<IUnknown> intf;
    // Asked before the lock is taken, since this runs the object's own code. A refusal is returned
    // as it is and no cookie is used up.
    HRESULT hr = unk->QueryInterface(iid, intf.OutPtr());
    if (Failed(hr)) return hr;
    std::lock_guard lock(m_mutex);
    do {
      ++m_last;
    } while (m_last <= 0 || m_entries.count(m_last));
    m_entries.emplace(m_last, Entry{intf, iid});
    *cookie = m_last;
    return S_OK;
  }

  HRESULT RevokeInterfaceFromGlobal(int32_t cookie) override {
    // Locals are destroyed in reverse order, so being declared before the lock makes this pointer
    // let go after the mutex is free. A destructor run by that release may then call the table
    // again without deadlock.
    ComPtr<IUnknown> released;  // released outside the lock
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(cookie);
    if (it == m_entries.end()) return E_INVALIDARG;
    released = std::move(it->second.intf);
    m_entries.erase(it);
    return S_OK;
  }

  HRESULT GetInterfaceFromGlobal(int32_t cookie, const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    ComPtr<IUnknown> intf;
    {
      std::lock_guard lock(m_mutex);
      auto it = m_entries.find(cookie);
      if (it == m_entries.end()) return E_INVALIDARG;
      // The copy holds its own reference, so a revoke on another thread can't destroy the object
      // between here and the query below.
      intf = it->second.intf;
    }
    return intf->QueryInterface(iid, obj);
  }

 private:
  struct Entry {
    ComPtr<IUnknown> intf;
    TGUID iid;
  };
  std::mutex m_mutex;
  std::unordered_map<int32_t, Entry> m_entries;
  int32_t m_last = 0;
};

// Null until SetClassObjectSource is called; until then classes other than the table's are
// answered with REGDB_E_CLASSNOTREG.
std::atomic<TClassObjectSource> g_classObjectSource{nullptr};

}  // namespace

void SetClassObjectSource(TClassObjectSource source) { g_classObjectSource = source; }

HRESULT CoCreateInstance(const TGUID& clsid, IUnknown* outer, int32_t context, const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  if (clsid == CLSID_StdGlobalInterfaceTable) {
    if (outer) return CLASS_E_NOAGGREGATION;
    ComPtr<IUnknown> table(static_cast<TInterfacedObject*>(new TStdGlobalInterfaceTable)->GetUnknown());
    return table->QueryInterface(iid, obj);
  }
  // Loaded once, so the null test and the call see the same pointer even if another thread
  // replaces the source.
  const TClassObjectSource source = g_classObjectSource;
  if (!source) return REGDB_E_CLASSNOTREG;
  ComPtr<IClassFactory> factory;
  const HRESULT hr = source(clsid, uuidof<IClassFactory>(), factory.OutPtr());
  if (Failed(hr)) return hr;
  return factory->CreateInstance(outer, iid, obj);
}

uint64_t GetCurrentThreadId() { return reinterpret_cast<uintptr_t>(QThread::currentThreadId()); }
