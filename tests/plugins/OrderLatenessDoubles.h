/*
 * Answers from memory the service and browser calls an applet makes while it is tested.
 * Preferences live in one table keyed by the text of their id, so what a test puts into Values is
 * what the applet reads back. The browser passes a verb GUID to the plug-in in its list that
 * offers it, and gives an empty variant when none does. Tests extend it through two public
 * pointers: AutoNav answers a query for that service's interface, and IntoView is the container
 * that receives verbs meant for another view.
 */
#pragma once
// The services and browser the Order Lateness applet is opened among in tests
// and benchmarks: the type/status mapper, user preferences, the plug-in's
// texts and verbs executed by the plug-in that offers them.

#include <cmath>

#include "framework/OVFrameworkServices_TLB.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/framework/PlugInDoubles.h"

class TLatenessServices : public TImplements<TPlugInServicesDouble, IOVMapperService, IOVPreferencesService> {
  OV_CLASS(TLatenessServices, TPlugInServicesDouble)
 public:
  // An id that was never stored gives an empty string and still S_OK; a caller that needs a
  // fallback has to use GetPreferenceDef.
  HRESULT GetPreference(const OleVariant& id, QString& value) override { return value = Values.value(id.ToString()), S_OK; }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    return Values[id.ToString()] = value, S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    return value = Values.value(id.ToString(), defaultValue), S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  QHash<QString, QString> Values;
  // As the international service: whole days from the start, at least one.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
  // Dates count in days, so the difference times 86400 is seconds, and rounding to the nearest
  // keeps a floating-point remainder from losing one. Half a day, 0.5, gives 43200.
  int32_t SecondsBetween(double start, double end) override { return int32_t(std::llround((end - start) * 86400)); }

  TLatenessServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_DELIVERY_STRINGS))); }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  // One name is known and any other gets a null pointer. A new mapper is made for every call, so
  // callers share no state through it.
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

class TLatenessBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TLatenessBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
  OleVariant ExecuteVerbWithInfos(const QString& verbGUID, IDispatch* container, const OleVariant& infos) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->ExecuteWithInfos(OleVariant(ComPtr<IDispatch>(container)), infos)
                  : OleVariant();
  }
  // Into IntoView, wherever the caller is.
  OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown*, int32_t) override {
    // While IntoView is unset the verb is not run at all and the result is an empty variant.
    return IntoView ? ExecuteVerb(verbGUID, IntoView.get()) : OleVariant();
  }
  int32_t Get_PlugInCount() override { return int32_t(PlugIns.size()); }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(size_t(index)); }

  ComPtr<IUnknown> AutoNav;  // the auto-navigation service, when a test starts one
  ComPtr<IOVContainerForm> IntoView;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    // The query goes on to the base class while AutoNav is unset, as it does for other interfaces.
    if (iid == uuidof<IOVAutoNavService>() && AutoNav) return AutoNav->QueryInterface(iid, obj) == S_OK;
    return TPlugInBrowserDouble::GetInterface(iid, obj);
  }
};

