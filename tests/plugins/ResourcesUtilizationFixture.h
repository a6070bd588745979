/*
 * Starts a view with the tested plug-in and a core plug-in added by hand, so that the applet can
 * find its helpers through the browser double. A test opens the applet with Open(), feeds it
 * through Master() or Drop(), reads the result back as sorted or ordered texts, and ends with
 * Close(). Preferences live in the services double and not in the applet, so they last from one
 * applet to the next within a test. The applet's loads may still be running when a call returns,
 * which is what Settle() waits for.
 */
#pragma once
// The Resource Utilization applet among doubles of the main window over the
// small demo, the core plug-in's resource selector, horizon and colour
// options beside it; masters and drags whose context the test writes.

#include <gtest/gtest.h>

#include <cmath>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <set>

#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVViewForm_FRM.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_CO.h"
#include "tests/grids/RAMTableFixture.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace ru_test {

using TApplet = TOVResourcesUtilisationAnalysistForm;
using TEntries = std::vector<std::pair<QString, OleVariant>>;

// The plug-ins' texts and preferences by id as text.
class TRUServices : public TImplements<TPlugInServicesDouble, IOVPreferencesService> {
  OV_CLASS(TRUServices, TPlugInServicesDouble)
 public:
  TRUServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_RESOURCES_UTILIZATION_STRINGS))); }
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    // An unknown id gives an empty text and still S_OK, so a caller can't tell it from a stored
    // empty one; GetPreferenceDef hands back the caller's default instead.
    value = Preferences.value(id.ToString());
    return S_OK;
  }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    Preferences[id.ToString()] = value;
    return S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    value = Preferences.value(id.ToString(), defaultValue);
    return S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  // As the international service: whole days from the start, at least one.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
  // A day has 86400 seconds, so half a day gives 43200. The result is rounded because fractions of
  // a day are rarely exact in binary, and cutting off could lose a second.
  int32_t SecondsBetween(double start, double end) override { return int32_t(std::llround((end - start) * 86400)); }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  // No preference is ever disabled here: the count is 0, the name is empty and the check answers
  // false.
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  QHash<QString, QString> Preferences;
};

class TRUBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TRUBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Runs a verb for real on the plug-in that offers it. If no plug-in in the list knows the verb,
  // the result is an empty variant and not an error.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
};

class ResourcesUtilizationAnalysisTest
    : public TPlugInViewFixture<TOVResourcesUtilizationAnalysisPlugIn, TRUServices, TRUBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    // Each picture is stored under its file name without the extension, which is the key it is
    // looked up by.
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    // The core plug-in joins the browser's list before it is initialised, and its verbs are then
    // marked as available, so the applet can reach the selector, horizon and colour services from
    // its first moment.
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    Browser()->Available << ResourcePickerVerbGUID << HorizonServiceVerbGUID << ColorServiceVerbGUID;
  }
  // The base takes down the view first; the transaction and the core plug-in are let go
  // afterwards, so they outlast anything in the view that still uses them.
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    m_reading.Reset();
    m_core.Reset();
  }
  static TRUBrowser* Browser() { return dynamic_cast<TRUBrowser*>(g_dataAppletBrowser.get()); }

  // The applet with the resource selector, unless the test is its master.
  TApplet* Open(bool withSelector = true) {
    // Set on every call, so the choice made for one applet doesn't carry over to the next.
    Browser()->CreationFlags = withSelector ? QString() : QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TApplet*>(Execute(ResourceUtilizationVerbGUID));
    // Turns the logged messages into test failures that tell why no applet came up. The caller
    // still gets null and has to check for it.
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
    }
    // Lets work that was queued while opening run before the test looks at the applet.
    QCoreApplication::processEvents();
    return applet;
  }
  void Close(TApplet* applet) {
    applet->ContainedInterface()->Close();
    // Delivers what closing has posted, so that nothing of the old applet is left waiting when the
    // next one opens. The pointer must not be used after this.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // A master applet whose context holds the entries.
  ComPtr<IOVMasterData> Master(const TEntries& entries) {
    // Another demo applet lends its master interface. The counter gives each one a name of its
    // own, so a test can have several.
    auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{
        QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    // The entries are added in the given order, which lets a test send the same context in a
    // different order.
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // Drops a drag of the entries on the global chart or on the list.
  bool Drop(TApplet* applet, const TEntries& entries, bool onChart) {
    // The local reference keeps the master alive for the whole drag, which is handed just a raw
    // pointer.
    ComPtr<IOVMasterData> master = Master(entries);
    TOVDragObject drag(master.get(), nullptr, nullptr);
    bool accept = false;
    applet->ResourceChartDragOver(&drag, accept);
    // As in a real drag, the drop follows only if the drag-over handler accepted it; the result
    // tells the test which of the two happened.
    if (accept) applet->ResourceChartDragDrop(&drag, onChart);
    return accept;
  }
  // The applet's published context as "key=value" texts.
  template <class TAnyApplet>
  static QStringList Context(TAnyApplet* applet) {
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
  // A transaction that reads the demo.
  IOVTransaction* Reading() {
    // Created on first use and then shared by the whole test, below the session's root
    // transaction.
    if (!m_reading) {
      m_reading = new TOVTransactionInterface;
      m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    }
    return m_reading.get();
  }
  // A production resource of the demo and its site.
  std::pair<int32_t, int32_t> ResourceAndSite() {
    TOVTable table(nullptr);
    table.SetTransaction(Reading());
    table.SetTableName(QStringLiteral("BOProductionResource"));
    table.AddFieldByName(QStringLiteral("parentSiteP"));
    table.Open();
    // EXPECT is used because ASSERT would need a function that returns nothing. The ids come from
    // the record the table stands on after opening.
    EXPECT_FALSE(table.IsEmpty());
    return {table.GetRecordID(), table.FieldByName(QStringLiteral("parentSiteP"))->AsInteger()};
  }
  static bool Settle(TApplet* applet) {
    // Events are handled while waiting, so the load can finish. After 60 s without an end the
    // result is false, which the caller should assert.
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  static std::vector<int32_t> Values(IOVArgument* argument) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < argument->Get_ArrayCount(); ++i) values.push_back(argument->Get_ArrayValue(i).ToInteger());
    return values;
  }
  static QStringList Entries(TApplet* applet) {
    QStringList entries;
    TOVDragDropListView& list = *applet->DragInfoListView;
    for (int i = 0; i < list.ItemCount(); ++i) entries << list.Items(i)->text(1) + u':' + QString::number(list.GetId(i));
    // Sorted, so that a comparison doesn't depend on the order in which entries were dropped.
    entries.sort();
    return entries;
  }

 private:
  ComPtr<IOVPlugIn> m_core;
  ComPtr<TOVTransactionInterface> m_reading;
  int m_masters = 0;
};

// Constants at namespace level are local to each source file that includes this header, so they
// don't clash when linked.
const QString ResourceKey = QStringLiteral("BOProductionResource.Id");
const QString SiteKey = QStringLiteral("BOSite.Id");

}  // namespace ru_test
