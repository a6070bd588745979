// The Resources applet with the core plug-in's resource selector and the
// three resource detail applets over a copy of the small demo: the page that
// each selection shows, adding and deleting through the detail applets, the
// toolbar in a read-only applet and after a drill-down, the selector's view
// and width kept, the constraint type set on the server for a site or all
// sites, and the return from a drill-down to the selector.

#include <gtest/gtest.h>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "controls/OVRadioGroup_CMP.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVSetConstraintTypeModalForm_FRM.h"
#include "tests/plugins/ResourcesFixture.h"

namespace {

using ResourcesTest = ResourcesFixture;

// The same strings name the entries of a context and the nodes in the selector's trees, so one
// constant serves both.
const QString kProduction = QStringLiteral("BOProductionResource.Id");
const QString kStorageResource = QStringLiteral("BOStorageResource.Id");
const QString kTransportResource = QStringLiteral("BOTransportResource.Id");
const QString kGroup = QStringLiteral("BOResourceGroup.Id");

bool Enabled(TOVResourceFormWithPicker* r, int32_t button) { return r->GetToolbarButtonEnabledState(button); }
bool Visible(TOVResourceFormWithPicker* r, int32_t button) { return r->GetToolbarButtonVisibleState(button); }

TEST_F(ResourcesTest, EachSelectionShowsItsPage) {
  TOVResourceFormWithPicker* r = OpenResources();
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->Selector && r->ResourceDetail && r->ResourceGroupDetail && r->CapacityResourceDetail);
  ASSERT_TRUE(SelectorOf(r) && ProductionOf(r) && GroupOf(r) && CapacityOf(r));
  EXPECT_EQ(r->HelpContext, 6010);
  EXPECT_EQ(r->AppletPageControl->ActivePage(), r->EmptyTabSheet);
  EXPECT_EQ(r->NoDisplayLabel->Caption(), QStringLiteral("No data can be displayed for this selection."));
  for (TTabSheet* page : {r->EmptyTabSheet, r->ProdRscTabSheet, r->ResourceGroupTabSheet, r->CapRscTabSheet})
    EXPECT_FALSE(page->TabVisible()) << page->Name().toStdString();
  // value(0) gives 0 for an empty list, which the assertion below catches before a row could use
  // it as a real ID.
  const int32_t production = Ids("BOProductionResource").value(0), storage = Ids("BOStorageResource").value(0),
                transport = Ids("BOTransportResource").value(0), group = Ids("BOResourceGroup").value(0),
                site = Ids("BOSite").value(0);
  ASSERT_TRUE(production > 0 && storage > 0 && transport > 0 && group > 0 && site > 0);
  struct Case {
    const char* what;
    // A list of pairs rather than a map, because the row with two resources needs the same key
    // twice.
    std::vector<std::pair<QString, OleVariant>> context;
    TTabSheet* page;
  };
  const Case cases[] = {
      {"production", {{kProduction, OleVariant(production)}}, r->ProdRscTabSheet},
      {"storage", {{kStorageResource, OleVariant(storage)}}, r->CapRscTabSheet},
      {"transport", {{kTransportResource, OleVariant(transport)}}, r->CapRscTabSheet},
      {"group", {{kGroup, OleVariant(group)}}, r->ResourceGroupTabSheet},
      {"two resources", {{kProduction, OleVariant(production)}, {kProduction, OleVariant(production + 1)}}, r->EmptyTabSheet},
      {"a site", {{QStringLiteral("BOSite.Id"), OleVariant(site)}}, r->EmptyTabSheet},
      {"nothing", {}, r->EmptyTabSheet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // From a resource shown before, with its code in the caption.
    r->Notified(Master({{kProduction, OleVariant(production)}}).get(), true);
    // A marker in the caption: it has to survive a change to a detail page and disappear with the
    // empty page.
    r->AddToCompoundAppletCaption(QStringLiteral("SHOWN"));
    r->Notified(Master(c.context).get(), true);
    EXPECT_EQ(r->AppletPageControl->ActivePage(), c.page);
    const bool empty = c.page == r->EmptyTabSheet;
    EXPECT_EQ(Enabled(r, r->DeleteButton), !empty);
    EXPECT_TRUE(Visible(r, r->DeleteButton));
    EXPECT_EQ(CaptionOf(r).contains(QStringLiteral("SHOWN")), !empty) << CaptionOf(r).toStdString();
  }
  Close(r);
}

// Whether the selector finds the object's node and focuses it.
bool InSelector(TOVResourcePicker* selector, TOVTreeViewPicker& tree, const QString& token, int32_t id) {
  // This moves the selector's focus, and with it what the applet shows. Token and key are both
  // compared, so a focus that stayed on some other node counts as not found.
  selector->LocateNode(token, id);
  QCoreApplication::processEvents();
  return tree.GetFocusedToken() == token && tree.GetFocusedKeyFieldValue().ToInteger() == id;
}

// The Add dialog answered as the user would fill it.
int FillAdd(const TModalDialog& dialog, bool resource, int type, const QString& code, const QString& location,
            bool inFirstGroup) {
  auto* add = dynamic_cast<TOVModalResourceGroupPicker*>(dialog.Window);
  // Any other dialog is cancelled, so an unexpected question is never confirmed by accident.
  if (!add) return mrCancel;
  (resource ? add->AddResourceRadioButton : add->AddResourceGroupRadioButton)->SetChecked(true);
  add->RadioButtonClick(nullptr);
  // The fields are filled from the top down, kind first, then type, then code and place, and the
  // change handlers are called directly after their controls are set.
  add->ResourceTypeComboBox->SetItemIndex(type);
  add->ResourceTypeComboBoxChange(nullptr);
  add->EditCode->setText(code);
  if (resource) add->SiteWarehouseEdit->SetText(location);
  // Item 1 is picked here; otherwise the radio group keeps whatever the dialog has set.
  if (inFirstGroup) add->ResourceGroupRadioGroup->SetItemIndex(1);
  // Goes through the dialog's own OK handler and returns the result that it left, not a fixed
  // mrOk.
  add->ModalButtonBarModalButtonClick(add->ModalButtonBar, ovmbOk);
  return int(add->ModalResultCode);
}

TEST_F(ResourcesTest, AddedObjectsReachTheSelectorAndDeleteAsksFirst) {
  TOVResourceFormWithPicker* r = OpenResources();
  ASSERT_TRUE(r);
  TOVResourcePicker* selector = SelectorOf(r);
  ASSERT_TRUE(selector);
  struct Case {
    bool resource;
    int type;
    const char* code;
    const char* location;
    TTabSheet* page;
    TOVResourcePicker::TPage tree;
    const char* className;
    const QString& token;
    int view;  // of the selector: groups and their resources, or sites, warehouses and their storage
  };
  // For a resource, type 0 makes a production resource placed at a site, and type 1 a storage
  // resource placed at a warehouse. The view in each row is one that has a place for the new node,
  // since the test later looks for it there.
  const Case cases[] = {
      {false, 0, "NEW-GROUP", "", r->ResourceGroupTabSheet, TOVResourcePicker::ProductionPage, "BOResourceGroup", kGroup,
       3},
      {true, 0, "NEW-PROD", "S01", r->ProdRscTabSheet, TOVResourcePicker::ProductionPage, "BOProductionResource",
       kProduction, 3},
      // Under its site in the view of sites and their resources.
      {true, 0, "S01-R09", "S01", r->ProdRscTabSheet, TOVResourcePicker::ProductionPage, "BOProductionResource",
       kProduction, 1},
      {true, 1, "NEW-STORE", "S01-W1", r->CapRscTabSheet, TOVResourcePicker::StoragePage, "BOStorageResource", kStorageResource,
       4},
  };
  // What is added here is not committed by the test, so the objects must be read in the applet's
  // own transaction; the separate reading session is no use for this.
  ComPtr<IOVTransaction> applet = r->GetTopBRTriggerTransaction();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    r->Selector->Set_SelectedView(c.view);
    shown.clear();
    answer = [&](const TModalDialog& dialog) {
      return FillAdd(dialog, c.resource, c.type, QString::fromLatin1(c.code), QString::fromLatin1(c.location),
                     c.token == kProduction);
    };
    r->ToolbarButtonClick(r->AddButton, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Add |"))) << shown[0].toStdString();
    // The new object's page, once the selector's focus has reached the applet.
    for (int i = 0; i < 100 && r->AppletPageControl->ActivePage() != c.page; ++i) QTest::qWait(50);
    EXPECT_EQ(r->AppletPageControl->ActivePage(), c.page);
    int32_t id = COVAPIInvalidRecordID;
    // Adding returns no ID, so the new object is found by its code. If no code matches, id stays
    // invalid and the assertion below stops the test.
    for (int32_t candidate : Ids(c.className, applet.get()))
      if (Value(candidate, c.className, "code", applet.get()).ToString() == QLatin1String(c.code)) id = candidate;
    ASSERT_NE(id, COVAPIInvalidRecordID);
    EXPECT_TRUE(InSelector(selector, selector->Tree(c.tree), c.token, id));
    // The caption names the new object once its page has loaded it.
    const QString named = QStringLiteral(": ") + QLatin1String(c.code);
    // Polls up to 100 times for 50 ms, about 5 seconds at most, and goes on as soon as the caption
    // is right. A timeout is not reported by the loop but by the check after it.
    for (int i = 0; i < 100 && !CaptionOf(r).endsWith(named); ++i) QTest::qWait(50);
    EXPECT_TRUE(CaptionOf(r).endsWith(named)) << CaptionOf(r).toStdString();
    // Stored as the demo's resources are: the site is also the parent site the selector files it under.
    if (c.token == kProduction) {
      EXPECT_EQ(Value(id, c.className, "parentSiteP", applet.get()), Value(id, c.className, "siteP", applet.get()));
    }
    // Runs only when OV_SHOT_DIR is set, and then saves one picture per case, such as
    // resources-added-NEW-PROD.png.
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
      r->resize(900, 560);
      QCoreApplication::processEvents();
      r->grab().save(shots + QStringLiteral("/resources-added-%1.png").arg(QLatin1String(c.code)));
    }
    EXPECT_TRUE(Enabled(r, r->DeleteButton));

    // Delete asks; No keeps the object, Yes deletes it and its node.
    Settle();
    // Checked again after the wait: a late notification could have changed the page, and Delete
    // has to act on the new object.
    ASSERT_EQ(r->AppletPageControl->ActivePage(), c.page);
    // No has to come before Yes, as both rounds use the same object and Yes removes it.
    for (int reply : {int(mrNo), int(mrYes)}) {
      shown.clear();
      // Holds reply by reference, so it must not outlive the round. The next round replaces it,
      // and after the loop the cancelling answer does.
      answer = [&](const TModalDialog&) { return reply; };
      r->ToolbarButtonClick(r->DeleteButton, false);
      QCoreApplication::processEvents();
      ASSERT_EQ(shown.size(), 1);
      EXPECT_TRUE(shown[0].endsWith(services->Texts.value(12485))) << shown[0].toStdString();
      EXPECT_EQ(Ids(c.className, applet.get()).contains(id), reply == mrNo);
      // After No this lookup also puts the focus back on the object, so the round with Yes deletes
      // the same one.
      EXPECT_EQ(InSelector(selector, selector->Tree(c.tree), c.token, id), reply == mrNo);
    }
  }
  // A cancelled Add changes nothing.
  answer = [](const TModalDialog&) { return int(mrCancel); };
  // Counted in the applet's transaction, where an added object would show at once, without a
  // commit.
  const int before = Ids("BOResource", applet.get()).size();
  r->ToolbarButtonClick(r->AddButton, false);
  EXPECT_EQ(Ids("BOResource", applet.get()).size(), before);
  Close(r);
}

TEST_F(ResourcesTest, ReadOnlyDisablesAndDrillDownHidesTheButtons) {
  TOVResourceFormWithPicker* r = OpenResources();
  ASSERT_TRUE(r);
  // A resource has to be shown first, because Delete is disabled on the empty page even without
  // read-only.
  r->Notified(Master({{kProduction, OleVariant(Ids("BOProductionResource").value(0))}}).get(), true);
  for (int32_t button : {r->AddButton, r->DeleteButton, r->ConstraintTypeButton}) EXPECT_TRUE(Enabled(r, button));
  r->ApplyReadOnlyState(true);
  for (int32_t button : {r->AddButton, r->DeleteButton, r->ConstraintTypeButton}) EXPECT_FALSE(Enabled(r, button));
  r->ApplyReadOnlyState(false);
  EXPECT_TRUE(Enabled(r, r->AddButton));
  Close(r);

  // Has to be set before the applet is opened: with these flags it comes up without a selector, as
  // the checks below confirm.
  Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
  TOVResourceFormWithPicker* drilled = OpenResources();
  ASSERT_TRUE(drilled);
  EXPECT_FALSE(drilled->Selector);
  EXPECT_FALSE(SelectorOf(drilled));
  ComPtr<IOVMasterData> master = Master({{kProduction, OleVariant(Ids("BOProductionResource").value(0))}});
  drilled->DrillDownContextSetting(master.get(), 116, QString());
  for (int32_t button : {drilled->TreeViewButton, drilled->AddButton, drilled->DeleteButton, drilled->ConstraintTypeButton})
    EXPECT_FALSE(Visible(drilled, button));
  EXPECT_TRUE(drilled->PickerAppletTool->isHidden());
  Close(drilled);
}

TEST_F(ResourcesTest, TheSelectorsViewAndWidthComeBack) {
  TOVResourceFormWithPicker* r = OpenResources();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->PickerAppletTool->Width(), 209);
  // The second argument is the button's new state: false hides the selector and true shows it
  // again.
  r->ToolbarButtonClick(r->TreeViewButton, false);
  EXPECT_TRUE(r->PickerAppletTool->isHidden());
  r->ToolbarButtonClick(r->TreeViewButton, true);
  EXPECT_FALSE(r->PickerAppletTool->isHidden());
  // As a drag of its grip leaves it.
  r->PickerAppletTool->SetWidth(260);
  r->PickerAppletTool->SetUserWidth(260);
  // View 5 is not the one a new selector starts with (0), so finding it again shows that it was
  // really restored.
  r->Selector->Set_SelectedView(5);
  Close(r);
  // The first applet is closed by now, so both values must have been kept outside it.
  TOVResourceFormWithPicker* again = OpenResources();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Selector->Get_SelectedView(), 5);
  EXPECT_EQ(again->PickerAppletTool->Width(), 260);
  Close(again);
}

TEST_F(ResourcesTest, SetConstraintTypeRunsTheRuleInTheAppletsTransaction) {
  TOVResourceFormWithPicker* r = OpenResources();
  ASSERT_TRUE(r);
  ComPtr<IOVTransaction> applet = r->GetTopBRTriggerTransaction();
  // Site and constraint type of every production resource, as the applet's transaction has them.
  const auto types = [&] {
    // The map is sorted by ID, so first() and firstKey() below both mean the resource with the
    // lowest ID, and two calls can be compared directly.
    QMap<int32_t, std::pair<int32_t, int32_t>> out;
    for (int32_t id : Ids("BOProductionResource", applet.get()))
      out[id] = {Value(id, "BOProductionResource", "siteP", applet.get()).ToInteger(),
                 Value(id, "BOProductionResource", "constraintType", applet.get()).ToInteger()};
    return out;
  };
  const auto before = types();
  const int32_t site = before.first().first;
  TOVResourceForm* detail = ProductionOf(r);
  ASSERT_TRUE(detail);
  // The Resource Detail shows the resource the selector focuses, once its notification has come.
  const int32_t shownResource = before.firstKey();
  TOVResourcePicker* selector = SelectorOf(r);
  ASSERT_TRUE(selector);
  ASSERT_TRUE(InSelector(selector, selector->Tree(TOVResourcePicker::ProductionPage), kProduction, shownResource));
  // The table may be closed or empty while the detail reloads, so both are tested before the
  // record ID is read. The invalid ID then simply keeps the loop below waiting.
  const auto shownResourceID = [detail] {
    TOVTable& shown = *detail->DataModule->ProductionResourceTable;
    return shown.Active() && !shown.IsEmpty() ? shown.GetRecordID() : COVAPIInvalidRecordID;
  };
  for (int i = 0; i < 100 && shownResourceID() != shownResource; ++i) QTest::qWait(50);
  ASSERT_EQ(shownResourceID(), shownResource);
  const QString shownCode =
      QStringLiteral(": ") + Value(shownResource, "BOProductionResource", "code", applet.get()).ToString();
  Settle();
  EXPECT_TRUE(CaptionOf(r).endsWith(shownCode)) << CaptionOf(r).toStdString();
  auto expected = before;
  struct Step {
    int32_t site, typeIndex;  // the dialog's choice: a site (or all), the list index
  };
  // The stored type is the list index plus one. The first step sets type 3 (index 2) for the
  // resources of one site; the second sets type 2 (index 1) for all. Expected values carry over,
  // so the first step also proves that other sites keep their types.
  for (const Step& step : {Step{site, 2}, Step{COVAPIInvalidRecordID, 1}}) {
    SCOPED_TRACE(step.site);
    answer = [&](const TModalDialog& dialog) {
      auto* form = dynamic_cast<TOVSetConstraintTypeModalForm*>(dialog.Window);
      if (!form) return int(mrCancel);
      form->ConstraintTypeComboBox->SetItemIndex(step.typeIndex);
      // Item 0 stands for all sites, item 1 for the site focused in the tree.
      form->SiteRadioGroup->SetItemIndex(step.site == COVAPIInvalidRecordID ? 0 : 1);
      if (step.site != COVAPIInvalidRecordID) {
        // The tree is opened down to the site first, then the focus is set on it; the dialog takes
        // the site from there.
        form->TreeViewPicker->ExpandTo(QStringLiteral("BOSite.Id"), OleVariant(step.site));
        form->TreeViewPicker->SetFocused(QStringLiteral("BOSite.Id"), OleVariant(step.site));
      }
      form->UpdateButtons();
      form->ModalButtonBarModalButtonClick(form->ModalButtonBar, ovmbOk);
      return int(form->ModalResultCode);
    };
    r->ToolbarButtonClick(r->ConstraintTypeButton, false);
    // The rule may still be running when the click returns, so the test waits up to about 5
    // seconds for the services to end before it compares anything.
    for (int i = 0; i < 100 && r->GetAreDBServicesRunning(); ++i) QTest::qWait(50);
    ASSERT_FALSE(r->GetAreDBServicesRunning());
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (step.site == COVAPIInvalidRecordID || it->first == step.site) it->second = step.typeIndex + 1;
    EXPECT_EQ(types(), expected);
    // The change is in the applet's transaction but not committed, which is what lets the rollback
    // at the end undo it.
    EXPECT_TRUE(r->GetDirty());
    // The Resource Detail shows its resource's new type once it has reloaded.
    const auto shownType = [detail] {
      // Gives -1 while the table is closed or empty, which matches neither expected type (3 and
      // 2), so the wait goes on until the reload is done.
      TOVTable& shown = *detail->DataModule->ProductionResourceTable;
      return shown.Active() && !shown.IsEmpty() ? shown.FieldByName(QStringLiteral("constraintType"))->AsInteger() : -1;
    };
    for (int i = 0; i < 100 && shownType() != step.typeIndex + 1; ++i) QTest::qWait(50);
    EXPECT_EQ(shownType(), step.typeIndex + 1);
    // The caption keeps the resource shown.
    Settle();
    EXPECT_TRUE(CaptionOf(r).endsWith(shownCode)) << CaptionOf(r).toStdString();
  }
  // The last answer refers to the loop's step, which is gone now, so it is dropped before anything
  // else can open a dialog.
  answer = nullptr;
  r->Rollback();
  QCoreApplication::processEvents();
  // One rollback takes back both steps, the single site and all sites.
  EXPECT_EQ(types(), before);
  Close(r);
}

TEST_F(ResourcesTest, AfterADrillDownTheSelectorOpensOnTheResourceShown) {
  Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
  TOVResourceFormWithPicker* r = OpenResources();
  ASSERT_TRUE(r);
  ASSERT_FALSE(r->Selector);
  // The fourth resource rather than the first, so a selector that simply focused its first node
  // would not pass.
  const int32_t resource = Ids("BOProductionResource").value(3);
  ComPtr<IOVMasterData> master = Master({{kProduction, OleVariant(resource)}});
  r->DrillDownContextSetting(master.get(), 116, QString());
  EXPECT_EQ(r->AppletPageControl->ActivePage(), r->ProdRscTabSheet);
  TOVResourceForm* detail = ProductionOf(r);
  ASSERT_TRUE(detail);
  // The detail is notified directly with the same master, so that it holds the resource before the
  // connection closes.
  detail->Notified(master.get(), true);
  EXPECT_EQ(detail->CurrentResourceID, resource);

  // Ends the drill-down: only now does the applet make its selector, which is why it is asserted
  // null before and set after.
  r->MasterConnectionClosing(master.get());
  ASSERT_TRUE(r->Selector);
  TOVResourcePicker* selector = SelectorOf(r);
  ASSERT_TRUE(selector);
  EXPECT_FALSE(r->PickerAppletTool->isHidden());
  // The test never tells the new selector which resource to focus; the applet has to pass on the
  // one it was showing.
  EXPECT_EQ(selector->Tree(TOVResourcePicker::ProductionPage).GetFocusedKeyFieldValue().ToInteger(), resource);
  for (int32_t button : {r->TreeViewButton, r->AddButton, r->DeleteButton, r->ConstraintTypeButton})
    EXPECT_TRUE(Visible(r, button));
  Close(r);
}

}  // namespace
