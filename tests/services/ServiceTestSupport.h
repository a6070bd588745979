/*
 * Connects real services to each other and to recording doubles, without the application. Init
 * hands a service to the manager, and RegisterService stores it. A service that asks the manager
 * for the browser gets a window whose lookups go through TLookup back to that same store, so
 * services registered later are found too. TearDown first cleans up all services while they can
 * still reach one another and then releases them.
 */
#pragma once
// What the services' tests share: a service manager that keeps the services
// registered with it and answers the main window, which finds each service
// by interface id among them, then among the recording doubles.

#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <memory>

#include "framework/OVExtDefs_UNT.h"
#include "framework/OVService_CO.h"
#include "platform/vcl/Dialogs.h"
#include "tests/framework/ContainerFormDoubles.h"

// Preferences in a map by id or name; records nothing else.
class TPreferencesDouble : public TImplements<TInterfacedObject, IOVPreferencesService> {
  OV_CLASS(TPreferencesDouble, TInterfacedObject)
 public:
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    // An unknown key still returns S_OK, with an empty string. The id is turned to text first, so
    // the number 6 and the string "6" reach the same entry.
    value = Values.value(id.ToString());
    return S_OK;
  }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    Values[id.ToString()] = value;
    return S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    // The default applies only when the key is absent. A preference stored as an empty string
    // comes back empty.
    value = Values.value(id.ToString(), defaultValue);
    return S_OK;
  }
  // Leaves Values untouched; a test that needs a fresh state clears the map itself.
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  // Stays 0 even after DisablePreference, which has no effect here.
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }

  QMap<QString, QString> Values;  // by id ("6") or name
};

// Records each broadcast's channel and parameters.
class TBroadcastDouble : public TImplements<TInterfacedObject, IOVBroadcastService> {
  OV_CLASS(TBroadcastDouble, TInterfacedObject)
 public:
  void ConnectToChannel(const QString&, IOVBroadcastSubscriber*) override {}
  void DisconnectFromChannel(const QString&, IOVBroadcastSubscriber*) override {}
  void SendToChannel(const QString& channel, IUnknown*, const OleVariant& params, bool) override {
    // The sender and the flag are dropped. The variant is stored, so an object inside it stays
    // referenced as long as the entry does.
    Sent.push_back({channel, params});
  }
  std::vector<std::pair<QString, OleVariant>> Sent;
};

class TServiceManagerDouble : public TImplements<TInterfacedObject, IOVServiceManager> {
  OV_CLASS(TServiceManagerDouble, TInterfacedObject)
 public:
  // Finds services among the registered ones, then among the doubles.
  class TLookup : public TInterfacedObject {
   public:
    // A plain pointer is enough, because the manager owns the browser that is given this lookup. A
    // counted reference back to the manager would form a cycle, and neither would be freed.
    explicit TLookup(TServiceManagerDouble* manager) : m_manager(manager) {}

   protected:
    bool GetInterface(const TGUID& iid, void** obj) override {
      // Identity has to be settled first. Any service in the list answers IUnknown, so without
      // this line the lookup would present itself as the first registered service.
      if (iid == uuidof<IUnknown>()) return TInterfacedObject::GetInterface(iid, obj);
      // The first match wins. A registered service thus takes the place of a double for the same
      // interface, and Extras can override Doubles.
      for (const ComPtr<IOVService>& service : m_manager->Services)
        if (service->QueryInterface(iid, obj) == S_OK) return true;
      for (const ComPtr<IUnknown>& extra : m_manager->Extras)
        if (extra->QueryInterface(iid, obj) == S_OK) return true;
      return m_manager->Doubles->QueryInterface(iid, obj) == S_OK;
    }

   private:
    TServiceManagerDouble* m_manager;
  };

  // The lookup receives this before Services and Extras are constructed. That works because it
  // just stores the pointer and reads the lists when queried.
  TServiceManagerDouble() : Doubles(new TServicesDouble), Browser(new TBrowserFormDouble(new TLookup(this))) {}

  void RegisterService(IOVService* service) override { Services.emplace_back(service); }
  void UserPreferencesChange() override {
    // Loops over a copy, since a service may register another one during the call and growing the
    // vector would invalidate the iterators. A service added that way is not called in this round.
    for (const ComPtr<IOVService>& service : std::vector(Services)) service->UserPreferencesChange();
  }
  void AllServiceLoaded() override {
    for (const ComPtr<IOVService>& service : std::vector(Services)) service->AllServiceLoaded();
  }
  int32_t Get_ServiceCount() override { return int32_t(Services.size()); }
  // at throws for an index out of range. A negative index becomes a huge size_t and throws as
  // well.
  ComPtr<IOVService> Get_Services(int32_t index) override { return Services.at(size_t(index)); }

  ComPtr<TServicesDouble> Doubles;
  ComPtr<TBrowserFormDouble> Browser;
  // Holds a reference to each service in order of registration, which is also the order of
  // notification, lookup and cleanup.
  std::vector<ComPtr<IOVService>> Services;
  std::vector<ComPtr<IUnknown>> Extras;  // further doubles, asked before Doubles

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (TImplements::GetInterface(iid, obj)) return true;
    return iid == uuidof<IOVBrowserForm>() && Browser->QueryInterface(iid, obj) == S_OK;
  }
};

class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    Manager = new TServiceManagerDouble;
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      // Dialogs are answered with OK whatever they ask; unlike ScripterFixture there is no member
      // to change the reply.
      return int(mrOk);
    });
  }
  void TearDown() override {
    m_hook.reset();
    // Manager is null when SetUp stopped at its assertion, and TearDown runs even then.
    if (Manager) {
      for (const ComPtr<IOVService>& service : Manager->Services) service->CleanUp();
      // Done after the loop, so during cleanup a service can still find the others. Clearing the
      // list before dropping the manager also breaks any cycle between a service and the manager
      // it holds.
      Manager->Services.clear();
    }
    Manager.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }
  // Initialises the service with the manager (it registers itself).
  template <class T>
  T* Init(T* service) {
    // Keeps the new object alive during ServiceInit. Afterwards the manager's list must hold it,
    // or it would be freed on return; the raw pointer handed back is good until TearDown empties
    // that list.
    ComPtr<IOVService> held(static_cast<IOVService*>(service));
    EXPECT_TRUE(held->ServiceInit(Manager.get(), OleVariant::Null()));
    return service;
  }

  ComPtr<TServiceManagerDouble> Manager;
  QStringList Dialogs;  // the text of each modal dialog

 private:
  QTemporaryDir m_registryDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
