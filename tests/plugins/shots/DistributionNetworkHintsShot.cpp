// The Distribution Networks applet over the small demo's "EUROPE" map: the
// static and the dynamic view, a node's pie hint and the Site Properties
// dialog, saved as PNG files into OV_SHOT_DIR (the working folder by default).
// Runs offscreen or under xvfb-run.

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include "controls/OVTreeView_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisSitePropertiesForm_FRM.h"
#include "plugins/multisite/OVLinkEditorForm_FRM.h"
#include "plugins/multisite/OVSiteDetails_FRM.h"
#include "plugins/multisite/OVSiteFormWithPicker_FRM.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"
#include "plugins/multisite/OVWarehouseDetail_FRM.h"
#include "data/OVDataSet_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"

namespace {

using namespace distribution_network_test;

// Walks two applets through their pages and grabs each state, with ShotPath turning a bare file
// name into a full path. The first test loads the map, picks one site and reuses it for the hint
// and the properties dialog; the second feeds one master record after another to a form and its
// detail pages. OnDialog is the state shared with the fixture: it is set just before a call that
// may open a dialog and cleared after it, so later dialogs do not meet a stale answer.
QString ShotPath(const char* name) {
  const QDir dir(qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QDir::currentPath());
  return dir.filePath(QString::fromLatin1(name));
}

TEST_F(DistributionNetworkAnalysisTest, Shot) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  applet->SetBounds(0, 0, 1000, 640);
  LoadEurope(applet);
  // A fatal assertion inside LoadEurope returns only from that helper, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;
  Settle(applet);
  QTest::qWait(100);
  EXPECT_TRUE(applet->grab().save(ShotPath("distribution_network_static.png"), "PNG"));

  // The site with the most warehouses holding inventory, for the hint and the dialog.
  TOVDNASite* best = nullptr;
  // Starting at -1 lets the first site win even when no warehouse holds inventory. The strict
  // comparison below keeps the earlier site on a tie: counts of 0, 2 and 2 choose the second site.
  // The result stays null only when there are no sites.
  int bestCount = -1;
  for (TOVDNASite* site : applet->DataModule->Sites) {
    int count = 0;
    // The comparison yields 0 or 1, so the sum is the number of warehouses with a positive average
    // value, not the value itself.
    for (TOVDNAWareHouse* w : site->Warehouses) count += w->GetAvgInventoryValue(nullptr) > 0;
    if (count > bestCount) best = site, bestCount = count;
  }
  ASSERT_TRUE(best);

  // The link editor on the first generic relation between two sites: its weights, then its creation page.
  for (TOVDNADistributionProcess* link : applet->DataModule->Links) {
    // Both ends are tested for null before their sites are read. A link between two warehouses of
    // the same site is passed over, as the editor is opened for a pair of different sites.
    if (!link->IsStatic() || !link->IsGeneric() || !link->Supplier || !link->Receiver ||
        link->Supplier->Site == link->Receiver->Site)
      continue;
    // Runs when the editor is opened below and takes three pictures in turn: weights, description,
    // creation page. It captures nothing, so it does not depend on the loop's variables. A window
    // of another type is cancelled at once.
    OnDialog = [](const TModalDialog& dialog) {
      auto* editor = dynamic_cast<TOVLinkEditorForm*>(dialog.Window);
      if (!editor) return int(mrCancel);
      editor->resize(604, 448);
      editor->show();
      editor->DistributionProcessTabControl->SetActivePage(editor->DefaultWeightTabSheet);
      QTest::qWait(100);
      EXPECT_TRUE(editor->grab().save(ShotPath("link_editor_weights.png"), "PNG"));
      editor->DistributionProcessTabControl->SetActivePage(editor->DescriptionTabSheet);
      QTest::qWait(50);
      EXPECT_TRUE(editor->grab().save(ShotPath("link_editor_description.png"), "PNG"));
      editor->ShowCreationPage(true);
      QTest::qWait(50);
      EXPECT_TRUE(editor->grab().save(ShotPath("link_editor_creation.png"), "PNG"));
      editor->LinkEditorButtonBarModalButtonClick(1);
      return int(mrCancel);
    };
    applet->OpenLinkEditor(false, link->Supplier->Site, nullptr, link->Receiver->Site);
    // Cleared before the loop is left. One suitable link is enough; when none is found, the loop
    // ends without the three editor pictures.
    OnDialog = nullptr;
    break;
  }

  applet->SetViewMode(2);
  QTest::qWait(100);
  EXPECT_TRUE(applet->grab().save(ShotPath("distribution_network_dynamic.png"), "PNG"));

  applet->HintDisplayKind = 0;
  TOVNodeElement* element = applet->FindNodeElement(best);
  ASSERT_TRUE(element);
  bool allowed = false;
  int width = 40, height = 40;
  QString text;
  // The hint is produced by calling the graph's handlers directly instead of hovering with the
  // mouse. Production comes first, because the window is then activated with the same width,
  // height and text; construction works on the activated window.
  applet->OVNetGraphHintProduction(element, allowed, width, height, text);
  TGraphHintWindow* window = applet->OVNetGraph->HintWindow();
  window->ActivateHint({0, 0, width, height}, text);
  applet->OVNetGraphHintConstruction(element, window);
  QTest::qWait(100);
  EXPECT_TRUE(window->grab().save(ShotPath("distribution_network_pie_hint.png"), "PNG"));
  // Puts the hint window away before the properties dialog is opened.
  window->ReleaseHandle();

  applet->ShowSiteProperties(best);
  TOVDistributionNetworkAnalysisSitePropertiesForm* dialog = applet->SitePropertiesDialog;
  ASSERT_TRUE(dialog);
  QTest::qWait(100);
  EXPECT_TRUE(dialog->grab().save(ShotPath("site_properties_warehouses.png"), "PNG"));
  dialog->SitePropertiesPageControl->SetActivePage(dialog->OutgoingTabSheet);
  // In the VCL, setting the active page from code does not raise the change event, so the handler
  // is called by hand for the page to be brought up to date before the grab.
  dialog->SitePropertiesPageControlChange();
  QTest::qWait(100);
  EXPECT_TRUE(dialog->grab().save(ShotPath("site_properties_outgoing.png"), "PNG"));
  dialog->SitePropertiesPageControl->SetActivePage(dialog->ActualVsTargetInventoryTabSheet);
  dialog->SitePropertiesPageControlChange();
  QTest::qWait(100);
  EXPECT_TRUE(dialog->grab().save(ShotPath("site_properties_inventory.png"), "PNG"));
  Close(applet);
}

// The Sites/Warehouses applet with a site group, then a warehouse, selected.
TEST_F(DistributionNetworkAnalysisTest, SitesShot) {
  // The picker and detail verbs are made available before the form is executed, since its pages
  // depend on them.
  Browser()->Available << SitePickerVerbGUID << SiteDetailVerbGUID << SiteGroupDetailVerbGUID << WarehouseDetailVerbGUID;
  // Accepts whatever dialog comes up while the applet is being opened, and only then.
  OnDialog = [](const TModalDialog&) { return int(mrOk); };
  auto* form = dynamic_cast<TOVSiteFormWithPicker*>(Execute(SitesWarehousesVerbGUID));
  OnDialog = nullptr;
  ASSERT_TRUE(form);
  form->Show();
  // The view lays its applet out: the view takes the picture's size.
  for (QWidget* w : std::initializer_list<QWidget*>{host, document, view}) w->resize(900, 460);
  form->resize(820, 420);
  QTest::qWait(200);
  // Each entry gives the class whose first row is used, the key under which its id is passed on,
  // and the picture's file name.
  for (auto [className, key, file] : {std::tuple{"BOSite", "BOSite.Id", "sites_site.png"},
                                      std::tuple{"BOSiteGroup", "BOSiteGroup.Id", "sites_site_group.png"},
                                      std::tuple{"BOWarehouse", "BOWarehouse.Id", "sites_warehouse.png"}}) {
    TOVTable rows(nullptr);
    // Reads through the form's own transaction, so the id comes from the same view of the data
    // that the form works with.
    rows.SetTransaction(form->GetTopBRTriggerTransaction().get());
    rows.SetTableName(QString::fromLatin1(className));
    rows.Open();
    ASSERT_FALSE(rows.IsEmpty());
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QString::fromLatin1(className), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    // The context carries a single key, for example BOSite.Id with the id of the first site. The
    // form is notified with it first and the detail pages after that, both with the same context.
    context->Add(QString::fromLatin1(key), 0, OleVariant(rows.GetRecordID()));
    form->Notified(context.get(), true);
    EXPECT_NE(form->AppletPageControl->ActivePage(), form->EmptyTabSheet) << className;
    // The pages as the selector would tell them.
    for (QWidget* child : form->findChildren<QWidget*>())
      if (dynamic_cast<TOVSiteGroupDetails*>(child) || dynamic_cast<TOVWarehouseDetail*>(child) ||
          dynamic_cast<TOVSiteDetails*>(child))
        static_cast<TOVDataAppletForm*>(dynamic_cast<TOVDataAppletForm*>(child))->Notified(context.get(), true);
    EXPECT_NE(form->AppletPageControl->ActivePage(), form->EmptyTabSheet) << "after the pages " << className;
    // At once: the selector's own settled notification of its (empty) selection follows on the event loop.
    EXPECT_TRUE(form->grab().save(ShotPath(file), "PNG"));
    // The site's second page: its daily operation costs.
    TOVSiteDetails* site = nullptr;
    for (QWidget* child : form->findChildren<QWidget*>())
      if (!site) site = dynamic_cast<TOVSiteDetails*>(child);
    // The class name is tested as well, so the cost picture belongs to the site round even if the
    // site page is still among the children in a later round.
    if (site && QLatin1String(className) == QLatin1String("BOSite")) {
      site->SitePageControl->SetActivePage(site->OperationCostTabSheet);
      EXPECT_EQ(site->SitePageControl->ActivePage(), site->OperationCostTabSheet);
      EXPECT_TRUE(form->grab().save(ShotPath("sites_site_costs.png"), "PNG"));
      // Returns to the description page, so the next round does not start from the costs.
      site->SitePageControl->SetActivePage(site->DescriptionTabSheet);
    }
  }
  form->ContainedInterface()->Close();
}

}  // namespace
