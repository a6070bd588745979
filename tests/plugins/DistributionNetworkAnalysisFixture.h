/*
 * Sets up the applet with both plug-ins, opens and closes it, and reads back its layers, links,
 * nodes and published context. SetUp adds the core plug-in to the browser double, which finds the
 * plug-in behind a verb and executes it; Open goes that way to get the applet. Modal dialogs don't
 * wait for a user: a hook records each one in Dialogs and answers it through OnDialog. Loading a
 * map or dropping an item starts an analysis that runs on after the call, so tests call Settle
 * before they look at its results or close the applet.
 */
#pragma once
// The Distribution Networks applet among doubles of the main window over the
// small demo, the core plug-in (horizon, colours, item selector) beside the
// multi-site plug-in.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <set>

#include "controls/OVAppletTool_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisForm_FRM.h"
#include "plugins/multisite/OVDistributionNetworkConfigurationForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace distribution_network_test {

using TApplet = TOVDistributionNetworkAnalysisForm;

class TNetworkServices : public TPlugInServicesDouble {
  OV_CLASS(TNetworkServices, TPlugInServicesDouble)
 public:
  TNetworkServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS))); }
};

class TNetworkBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TNetworkBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // The plug-in that owns the verb is looked up first and then runs it in the given container. A
  // verb that no plug-in knows gives an empty variant, which Open reports as a failure to get an
  // applet.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
};

class DistributionNetworkAnalysisTest
    : public TPlugInViewFixture<TOVMultiSiteProcessModelingPlugin, TNetworkServices, TNetworkBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    // The core plug-in joins the browser's list before it is initialised with that browser, and
    // its strings are already loaded by then. The verbs made available below are those of its
    // colour, horizon and item picker services.
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    Browser()->Available << ColorServiceVerbGUID << HorizonServiceVerbGUID << ItemPickerVerbGUID;
    // Records the window title, or the text when the dialog has no window. Without an OnDialog
    // handler the answer is mrOk, so an unexpected dialog doesn't block the test but can be found
    // in Dialogs.
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << (dialog.Window ? dialog.Window->windowTitle() : dialog.Text);
      return OnDialog ? OnDialog(dialog) : int(mrOk);
    });
  }
  // The base fixture is torn down first, while the dialog hook and the core plug-in still stand,
  // so a dialog raised during that is still answered.
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    m_dialogs.reset();
    m_core.Reset();
  }
  static TNetworkBrowser* Browser() { return dynamic_cast<TNetworkBrowser*>(g_dataAppletBrowser.get()); }

  // Returns null when the verb gives no applet of this type, after turning each logged message
  // into a test failure to show the reason. Callers have to check the pointer before use.
  TApplet* Open() {
    auto* applet = dynamic_cast<TApplet*>(Execute(DistributionNetworksVerbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  void Close(TApplet* applet) {
    // Closing is followed by a round of event processing, so that work it has queued runs here and
    // not in the middle of the next step.
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Until the analyses the applet started have ended.
  static void Settle(TApplet* applet) {
    // Waits while either the applet or its data module reports work, and lets events run in
    // between. After 60 seconds it returns without failing the test by itself.
    QElapsedTimer timer;
    timer.start();
    while ((applet->AnalysisRunning || applet->DataModule->Busy) && timer.elapsed() < 60000) QTest::qWait(20);
    QCoreApplication::processEvents();
  }
  static TOVLayer* Layer(TApplet* applet, const char* name) {
    return applet->OVNetGraph->LayerList().GetDisplayLayerByName(QString::fromLatin1(name));
  }
  static std::vector<TOVLinkElement*> Links(TOVLayer* layer) {
    std::vector<TOVLinkElement*> links;
    for (int i = 0; layer && i < layer->GetElementCount(); ++i)
      if (auto* link = dynamic_cast<TOVLinkElement*>(layer->GetElement(i))) links.push_back(link);
    return links;
  }
  static std::vector<TOVNodeElement*> Nodes(TApplet* applet) {
    std::vector<TOVNodeElement*> nodes;
    TOVLayer* layer = Layer(applet, "SitesLayer");
    for (int i = 0; layer && i < layer->GetElementCount(); ++i)
      if (auto* node = dynamic_cast<TOVNodeElement*>(layer->GetElement(i))) nodes.push_back(node);
    return nodes;
  }
  // Gives "key=value" texts in published order, with "Null" for a null value. The two dates appear
  // as bare keys, so expected lists need not know the horizon.
  static QStringList Context(TApplet* applet) {
    ComPtr<IOVMasterData> master = applet->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      if (key == QLatin1String("StartDate") || key == QLatin1String("EndDate"))
        entries << key;
      else
        entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  // An item held by warehouses of two different sites.
  int32_t ItemOfTwoSites(TApplet* applet) {
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    TOVTable rows(nullptr);
    rows.SetTransaction(reading.get());
    rows.SetTableName(QStringLiteral("BOWarehouseItem"));
    for (const char* f : {"itemP", "warehouseP"}) rows.AddFieldByName(QString::fromLatin1(f));
    rows.Open();
    // Collects sites and not warehouses: an item in two warehouses of one site counts once and
    // doesn't qualify. The map is ordered by ID, so the qualifying item with the lowest positive
    // ID is returned, or COVAPIInvalidRecordID when there is none.
    std::map<int32_t, std::set<int32_t>> sitesOf;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const int32_t item = rows.FieldByName(QStringLiteral("itemP"))->AsInteger();
      const int32_t warehouse = rows.FieldByName(QStringLiteral("warehouseP"))->AsInteger();
      for (TOVDNASite* site : applet->DataModule->Sites)
        if (site->Warehouses.FindByID(warehouse)) sitesOf[item].insert(site->ID);
    }
    for (const auto& [item, sites] : sitesOf)
      if (item > 0 && sites.size() > 1) return item;
    return COVAPIInvalidRecordID;
  }
  // The handler has to be in place before the button is clicked, since the map chooser is answered
  // inside that call. Dialogs other than the chooser are cancelled meanwhile. The assertion at the
  // end leaves only this method, so callers check HasFatalFailure afterwards.
  void LoadEurope(TApplet* applet) {
    OnDialog = [applet](const TModalDialog& dialog) {
      auto* chooser = dynamic_cast<TOVMapBackgroundDialog*>(dialog.Window);
      if (!chooser) return int(mrCancel);
      chooser->MapBackgroundTable->Locate(QStringLiteral("code"), QStringLiteral("EUROPE"), {});
      chooser->SetModalResult(mrOk);
      return int(mrOk);
    };
    applet->ToolbarButtonClick(applet->LoadMapButton, false);
    // Puts back the default answer mrOk for the rest of the test.
    OnDialog = nullptr;
    ASSERT_TRUE(applet->MapLoaded);
  }

  // Grows over the whole test and isn't cleared by the helpers, so counts of a title include
  // earlier steps.
  QStringList Dialogs;
  std::function<int(const TModalDialog&)> OnDialog;

 private:
  ComPtr<IOVPlugIn> m_core;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};

}  // namespace distribution_network_test
