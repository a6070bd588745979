#pragma once
// Doubles for plug-ins and services: a main window that knows the loaded
// plug-ins in load order, the open forms by verb GUID and the explorer bar,
// services whose FmtStr fills in "%n:s", and a service manager.

#include <QtCore/QPointer>

#include "framework/OVPlugIn_CO.h"
#include "framework/OVService_CO.h"
#include "tests/framework/ContainedFormDoubles.h"

class TPlugInServicesDouble : public TFormServicesDouble {
  OV_CLASS(TPlugInServicesDouble, TFormServicesDouble)
 public:
  QString FmtStr(const QString& format, const OleVariant& params) override {
    QString text = format;
    for (int32_t i = params.ArrayLowBound(); i <= params.ArrayHighBound(); ++i)
      text.replace(QStringLiteral("%%1:s").arg(i), params.GetElement(i).ToString());
    return text;
  }
};

class TPlugInBrowserDouble : public TFormBrowserDouble {
  OV_CLASS(TPlugInBrowserDouble, TFormBrowserDouble)
 public:
  using TFormBrowserDouble::TFormBrowserDouble;
  ComPtr<IOVPlugIn> FindPlugInByGUID(const QString& plugInGUID) override {
    for (const auto& plugIn : PlugIns)
      if (plugIn->Get_GUID() == plugInGUID) return plugIn;
    return {};
  }
  // The last plug-in loaded before plugIn that offers the verb.
  ComPtr<IOVPlugIn> FindPreviousPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* plugIn) override {
    auto it = std::find_if(PlugIns.begin(), PlugIns.end(),
                           [&](const auto& p) { return IdentityOf(p.get()) == IdentityOf(plugIn); });
    while (it != PlugIns.begin())
      if ((*--it)->FindVerbByGUID(verbGUID)) return *it;
    return {};
  }
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID) override {
    for (auto it = PlugIns.rbegin(); it != PlugIns.rend(); ++it)
      if ((*it)->FindVerbByGUID(verbGUID)) return *it;
    return {};
  }
  bool IsVerbAvailable(const QString& verbGUID, IUnknown*) override { return Available.contains(verbGUID); }
  ComPtr<IOVContainedForm> FindContained(const QString& name) override { return Open.value(name); }
  bool Get_ExplorerBarVisible() override { return ExplorerBarVisible; }
  void Set_ExplorerBarVisible(bool value) override { ExplorerBarVisible = value; }
  void Set_SelectedCommonTool(IUnknown* value) override { SelectedTool = IdentityOf(value); }
  ComPtr<IUnknown> Get_SelectedCommonTool() override { return SelectedTool; }

  std::vector<ComPtr<IOVPlugIn>> PlugIns;  // in load order
  QHash<QString, ComPtr<IOVContainedForm>> Open;
  QStringList Available;  // verbs IsVerbAvailable answers True for
  bool ExplorerBarVisible = false;
  ComPtr<IUnknown> SelectedTool;
};

// A service manager that is part of the main window's aggregate: asked for
// any other interface, it answers with the main window's.
class TServiceManagerDouble : public TImplements<TInterfacedObject, IOVServiceManager> {
  OV_CLASS(TServiceManagerDouble, TInterfacedObject)
 public:
  explicit TServiceManagerDouble(IUnknown* browser) : m_browser(browser) {}
  void RegisterService(IOVService* service) override { Services.push_back(ComPtr<IOVService>(service)); }
  void UserPreferencesChange() override {
    for (const auto& service : Services) service->UserPreferencesChange();
  }
  void AllServiceLoaded() override {
    for (const auto& service : Services) service->AllServiceLoaded();
  }
  int32_t Get_ServiceCount() override { return int32_t(Services.size()); }
  ComPtr<IOVService> Get_Services(int32_t index) override { return Services.at(size_t(index)); }

  std::vector<ComPtr<IOVService>> Services;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    return TImplements::GetInterface(iid, obj) || (m_browser && m_browser->QueryInterface(iid, obj) == S_OK);
  }

 private:
  ComPtr<IUnknown> m_browser;
};

// The form behind a form's identity (its controller); nil for anything else.
inline TOVContainedForm* FormOf(const OleVariant& identity) {
  auto* controller = dynamic_cast<TOVFormControler*>(identity.ToUnknown().get());
  return controller ? dynamic_cast<TOVContainedForm*>(controller->ControledForm()) : nullptr;
}
