#pragma once
// The Delivery Performance monitor among doubles of the main window over the
// small demo, with the core plug-in (horizon options, site selector) beside
// the plan monitor plug-in, and the delivery analysis plug-in when a test
// asks for it.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"
#include "plugins/planmonitor/OVDeliveryPerformance_FRM.h"
#include "plugins/planmonitor/OVPlanMonitorPlugIn_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

class TMonitorServices : public TImplements<TPlugInServicesDouble, IOVPreferencesService, IOVMapperService> {
  OV_CLASS(TMonitorServices, TPlugInServicesDouble)
 public:
  TMonitorServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_PLAN_MONITOR_STRINGS))); }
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
  // As the international service: whole days from the start, at least one.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
  QHash<QString, QString> Values;
};

class TMonitorBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TMonitorBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // As the main window once started: its applets (the pickers' selectors too) may close.
  bool Get_StartupCompleted() override { return true; }
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    const OleVariant made =
        plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
    // As the main window: an applet made by a verb is constructed, so it may close.
    try {
      if (ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(made.ToUnknown().get())) applet->Set_Constructed(true);
    } catch (const std::exception&) {
    }
    return made;
  }
  // Records the verb and the placement instead of opening a view.
  OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown*, int32_t position) override {
    IntoView << QStringLiteral("%1 at %2").arg(verbGUID).arg(position);
    return {};
  }
  QStringList IntoView;
};

class PlanMonitorFixture : public TPlugInViewFixture<TOVPlanMonitorPlugIn, TMonitorServices, TMonitorBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    services->Texts.insert(ReadStringTable(QStringLiteral(OV_PLAN_MONITOR_STRINGS)));
    // "N/A" of the inventory monitor, a message of another plug-in's table.
    services->Texts.insert(ReadStringTable(QStringLiteral(OV_SYNCHRONIZED_PLANNING_STRINGS)));
    m_core = AddPlugIn(new TOVCorePlugIn);
    Browser()->Available << HorizonServiceVerbGUID << HorizonOptionsPageVerbGUID << SitePickerVerbGUID;
  }
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    m_core.Reset();
    m_delivery.Reset();
  }
  ComPtr<IOVPlugIn> AddPlugIn(IOVPlugIn* made) {
    ComPtr<IOVPlugIn> plugIn(made);
    Browser()->PlugIns.insert(Browser()->PlugIns.begin(), plugIn);
    plugIn->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    return plugIn;
  }
  // The delivery analysis plug-in with its Order Lateness verb available.
  void AddDeliveryAnalysis() {
    m_delivery = AddPlugIn(new TOVDeliveryAnalysisPlugIn);
    Browser()->Available << OrderLatenessVerbGUID;
  }
  static TMonitorBrowser* Browser() { return dynamic_cast<TMonitorBrowser*>(g_dataAppletBrowser.get()); }

  // A monitor of the verb, shown, on the demo's horizon.
  template <class T>
  T* OpenMonitor(const QString& verbGUID) {
    auto* applet = dynamic_cast<T*>(Execute(verbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 900, 600);
      applet->Show();
      // The demo's horizon.
      applet->HorizonOptions->Set_Mode(0);
      applet->HorizonOptions->Set_AbsoluteStart(Day(orvane::demo::kHorizonStart));
      applet->HorizonOptions->Set_AbsoluteEnd(Day(orvane::demo::kHorizonEnd));
      applet->DataModule()->SetHorizonStart(applet->HorizonOptions->Get_StartDate());
      applet->DataModule()->SetHorizonEnd(applet->HorizonOptions->Get_EndDate());
      applet->DataModule()->NeedsRefresh = false;
    }
    QCoreApplication::processEvents();
    return applet;
  }
  TOVDeliveryPerformanceForm* Open() { return OpenMonitor<TOVDeliveryPerformanceForm>(DeliveryPerformanceVerbGUID); }
  static double Day(int64_t seconds) { return 25569.0 + double(seconds) / 86400.0; }

  static bool Settle(TOVDataAppletForm* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  // Runs on all data and waits for both services.
  static void RunAll(TOVPlanMonitorPlugInForm* applet) {
    applet->RunOnAllDataButtonClick();
    ASSERT_TRUE(Settle(applet));
  }
  static OleVariant Argument(TOVDBService* service, int32_t index) {
    return service->GetArgument(index)->Get_Value();
  }
  static QString Text(TDataSet* table, const char* field) {
    return table->FieldByName(QString::fromLatin1(field))->DisplayText();
  }
  // The id of the first record of a class, read in a transaction of its own.
  int32_t FirstId(const char* className) {
    TOVTable table(nullptr);
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    table.SetTransaction(reading.get());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QStringLiteral("id"));
    table.Open();
    return table.IsEmpty() ? -1 : table.FieldByName(QStringLiteral("id"))->AsInteger();
  }
  // The applet's published context as "key=value" texts.
  static QStringList Context(TOVDataAppletForm* applet) {
    ComPtr<IOVMasterData> master = applet->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }

 private:
  ComPtr<IOVPlugIn> m_core, m_delivery;
};
