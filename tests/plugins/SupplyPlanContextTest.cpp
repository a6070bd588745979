// What the Supply Plan applet keeps per user (the shrink state, the active
// page, the lookup dialogs' bounds and the grids' column layouts) across a
// close and a new start, and its handlers around sorts, header panels and
// lookup dialogs.
#include "controls/OVShrinkPanel_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Panels.h"
#include "tests/plugins/SupplyPlanFixture.h"

namespace {

// The lookup dialogs whose bounds are kept.
const QStringList KeptDialogs = {"SiteFilterDBLkpDlg",       "ItemFilterDBLkpDlg",      "OrderFilterDBLkpDlg",
                                 "WarehouseItemDBLkpDlg",    "BuyFromSupplierDBLkpDlg", "ShipFromSupplierDBLkpDlg",
                                 "OrgWarehouseByItemDBLkpDlg", "SourceProcessDbLkpDlg", "WarehouseSKUItemDBLkpDlg",
                                 "WarehouseFilterDBLkpDlg",  "WarehouseDBLkpDlg",       "SiteDBLkpDlg",
                                 "OrgSiteByItemDBLkpDlg",    "BuyerPlannerFilterLkpDlg", "ProjectFilterLkpDlg"};

// The tests drive the applet that the base fixture holds in plan. Restart puts a new form into
// plan, so a grid, column, dialog or layout reached before it must be fetched again afterwards.
// The helpers below read plan on each call and so work on either side of a restart.
class SupplyPlanContextTest : public SupplyPlanTest {
 protected:
  // Finds the dialog by its component name. A missing component or one of another type is recorded
  // as a failure and comes back as null, so callers assert the result before they use it.
  TOVDBLookupDialog* Dialog(const QString& name) {
    auto* dialog = dynamic_cast<TOVDBLookupDialog*>(plan->FindComponent(name));
    EXPECT_TRUE(dialog) << name.toStdString();
    return dialog;
  }
  // Closes the applet as the user does and starts a new one in its place
  // (another applet keeps the view from closing with its last one).
  void Restart() {
    // Made on the first restart only and kept for later ones. It has to exist before the Close
    // below, or plan would be the view's last applet.
    if (!m_keepsViewOpen) m_keepsViewOpen = Sites(QStringLiteral("Sites"));
    Close(plan);
    plan = Make<TOVSupplyPlanForm>(QStringLiteral("SupplyPlan"), Intf(view).get());
    ShowAll(plan);
  }
  // The field names in index order. The loop does not look at visibility, so a hidden column keeps
  // its place in the list.
  QStringList FieldOrder(int page) {
    QStringList names;
    TDBGridColumns& columns = plan->Grids[size_t(page)]->Columns();
    for (int i = 0; i < columns.Count(); ++i) names << columns.Items(i)->FieldName();
    return names;
  }
  // Falls back to the first column after recording the failure, so a caller can chain a call on
  // the result without a null check. The grid needs at least one column for that.
  TColumn* Column(int page, const QString& field) {
    TDBGridColumns& columns = plan->Grids[size_t(page)]->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      if (columns.Items(i)->FieldName() == field) return columns.Items(i);
    ADD_FAILURE() << "no column " << field.toStdString();
    return columns.Items(0);
  }

 private:
  TOVContainedForm* m_keepsViewOpen = nullptr;
};

TEST_F(SupplyPlanContextTest, ShrinkStateActivePageAndDialogBoundsSurviveARestart) {
  // A first start: the defaults.
  EXPECT_FALSE(plan->FiltersShrnkPnl->Shrinked());
  EXPECT_EQ(plan->GridsPgCntrl->ActivePage(), plan->Sheets[spPurchase]);
  for (const QString& name : KeptDialogs) {
    TOVDBLookupDialog* dialog = Dialog(name);
    ASSERT_TRUE(dialog);
    const QList<int> bounds = {dialog->Get_DlgLeft(), dialog->Get_DlgTop(), dialog->Get_DlgWidth(),
                               dialog->Get_DlgHeight()};
    // The order is left, top, width, height, as read above.
    EXPECT_EQ(bounds, (QList<int>{50, 50, 500, 500})) << name.toStdString();
  }

  plan->FiltersShrnkPnl->SetShrinked(true);
  plan->GridsPgCntrl->SetActivePageIndex(spDistribution);
  // The change handler is called by hand after the index is set, so the test does not depend on
  // the setter calling it.
  plan->GridsPgCntrlChange();
  // Only some bounds change, each to a value other than its default. The top that stays at 50
  // shows later that a restored bound does not disturb its neighbours.
  plan->WarehouseDBLkpDlg->Set_DlgLeft(70);
  plan->WarehouseDBLkpDlg->Set_DlgWidth(640);
  plan->OrgSiteByItemDBLkpDlg->Set_DlgHeight(333);
  Restart();

  EXPECT_TRUE(plan->FiltersShrnkPnl->Shrinked());
  EXPECT_EQ(plan->GridsPgCntrl->ActivePage(), plan->Sheets[spDistribution]);
  EXPECT_TRUE(plan->OrderTable(spDistribution)->Active()) << "the restored page's table opens";
  EXPECT_FALSE(plan->OrderTable(spPurchase)->Active());
  EXPECT_TRUE(plan->FromSiteBtnEdt->isEnabled()) << "the filter controls follow the restored page";
  EXPECT_EQ(plan->WarehouseDBLkpDlg->Get_DlgLeft(), 70);
  EXPECT_EQ(plan->WarehouseDBLkpDlg->Get_DlgWidth(), 640);
  EXPECT_EQ(plan->WarehouseDBLkpDlg->Get_DlgTop(), 50);
  EXPECT_EQ(plan->OrgSiteByItemDBLkpDlg->Get_DlgHeight(), 333);
}

TEST_F(SupplyPlanContextTest, ColumnLayoutsSurviveARestart) {
  // One layout entry per column of the grid, user-defined ones included,
  // every one visible, the design columns 80 wide.
  TOVColumnLinks& purchaseLayout = plan->ColumnChooserDialog->DBGridLinks().Get_DBGridLink(spPurchase)->ColumnLinks();
  TDBGridColumns& purchaseColumns = plan->Grids[spPurchase]->Columns();
  // Asserted before the loop, which uses one index for both the layout and the grid columns.
  ASSERT_EQ(purchaseLayout.Count(), purchaseColumns.Count());
  for (int i = 0; i < purchaseLayout.Count(); ++i) {
    EXPECT_EQ(purchaseLayout.Get_ColumnLink(i)->ColumnFieldName(), purchaseColumns.Items(i)->FieldName()) << i;
    EXPECT_TRUE(purchaseLayout.Get_ColumnLink(i)->Get_Visible()) << i;
    // Indexes 0 to 27 are the design columns and the user-defined ones start at 28, which is why
    // the field name of column 28 is taken below.
    if (i < 28) EXPECT_EQ(purchaseLayout.Get_ColumnLink(i)->Width(), 80) << i;
  }

  // Purchase orders: a design column moved first, a user-defined one second,
  // one hidden, one wider; the manufacturing grid changed too.
  const QString userDefined = plan->Grids[spPurchase]->Columns().Items(28)->FieldName();
  // Each move shifts other columns, so the user-defined column is found by the name read
  // beforehand and not by index 28. Moving this one to 0 first and the other to 1 next leaves them
  // in that order at the front.
  Column(spPurchase, QStringLiteral("warehouseItemP.description"))->SetIndex(0);
  Column(spPurchase, userDefined)->SetIndex(1);
  Column(spPurchase, QStringLiteral("code"))->SetVisible(false);
  Column(spPurchase, QStringLiteral("quantity"))->SetWidth(140);
  Column(spManufacturing, QStringLiteral("lateness"))->SetWidth(33);
  // Kept as plain names, because the columns themselves belong to the form that Restart closes.
  const QStringList purchaseOrder = FieldOrder(spPurchase);
  const QStringList manufacturingOrder = FieldOrder(spManufacturing);
  Restart();

  EXPECT_EQ(FieldOrder(spPurchase), purchaseOrder);
  EXPECT_EQ(plan->Grids[spPurchase]->Columns().Items(1)->FieldName(), userDefined);
  EXPECT_FALSE(Column(spPurchase, QStringLiteral("code"))->Visible());
  EXPECT_TRUE(Column(spPurchase, QStringLiteral("quantity"))->Visible());
  EXPECT_EQ(Column(spPurchase, QStringLiteral("quantity"))->Width(), 140);
  // A column nobody touched, to show that the width of 140 went to its own column only.
  EXPECT_EQ(Column(spPurchase, QStringLiteral("dueDate"))->Width(), 80);
  EXPECT_EQ(FieldOrder(spManufacturing), manufacturingOrder);
  EXPECT_EQ(Column(spManufacturing, QStringLiteral("lateness"))->Width(), 33);
}

TEST_F(SupplyPlanContextTest, LoadingTheClassContextDisablesBothFilterButtons) {
  // Switches both buttons on first; without the two asserts below, buttons that were disabled all
  // along would pass the test.
  plan->FilterControlChange(plan->OrderStatusChkLst);
  ASSERT_TRUE(plan->ApplySpdBtn->isEnabled());
  ASSERT_TRUE(plan->ClearSpdBtn->isEnabled());
  plan->LoadClassContext();
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(plan->ClearSpdBtn->isEnabled());
}

TEST_F(SupplyPlanContextTest, TheFirstFourPagesSortInsideTheBusyState) {
  for (int page = 0; page < spPageCount; ++page) {
    SCOPED_TRACE(page);
    plan->GridsPgCntrl->SetActivePageIndex(page);
    plan->GridsPgCntrlChange();
    TOVTable* table = plan->OrderTable(page);
    ASSERT_TRUE(table->Active());
    // The sort reads the table again from its first row.
    std::optional<bool> busyDuringSort;
    const TDataSetNotifyEvent previous = table->AfterScroll;
    // Wraps the table's own handler and notes the busy state at each scroll, the last one
    // counting. It refers to locals of this loop pass, so the previous handler must be put back
    // before the pass ends.
    table->AfterScroll = [&](TDataSet* dataSet) {
      busyDuringSort = plan->GetBusy();
      if (previous) previous(dataSet);
    };
    TOVTableSorter* sorter = plan->Sorters[size_t(page)];
    sorter->Clear();
    sorter->Add(table->FieldByName(QStringLiteral("quantity")), ovsoSortDescending);
    bool done = false;
    // Not busy before the sort, so a true noted during it can only come from the sort.
    ASSERT_FALSE(plan->GetBusy());
    sorter->Sort(done);
    table->AfterScroll = previous;
    EXPECT_TRUE(done);
    ASSERT_TRUE(busyDuringSort.has_value());
    // Relies on the order of the page constants: up to and including spWarehouse the sort is busy,
    // on the later pages it must not be.
    EXPECT_EQ(*busyDuringSort, page <= spWarehouse);
    EXPECT_FALSE(plan->GetBusy()) << "the busy state ends with the sort";
  }
}

TEST_F(SupplyPlanContextTest, AHeaderPanelClickFocusesItsGridWhenItIsEnabled) {
  plan->window()->activateWindow();
  // Qt gives keyboard focus only inside the active window, so every hasFocus check below depends
  // on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(plan->window()));
  for (int page : {spPurchase, spManufacturing, spDistribution, spSubstitution}) {
    SCOPED_TRACE(page);
    plan->GridsPgCntrl->SetActivePageIndex(page);
    plan->GridsPgCntrlChange();
    TPanel* header = plan->HeaderPanels[size_t(page)];
    ASSERT_TRUE(header);
    TOVReportDBGrid* grid = plan->Grids[size_t(page)];
    // Right of the navigator, on the panel itself.
    const QPoint free(header->width() - 10, header->height() / 2);
    // No child widget may lie under the point, or the click would go to that child and not to the
    // panel.
    ASSERT_EQ(header->childAt(free), nullptr);

    // Focus starts in an edit, so the grid can only have it afterwards because of the click, not
    // because of the page change.
    plan->SiteBtnEdt->EditField()->setFocus();
    QTest::mouseClick(header, Qt::LeftButton, {}, free);
    EXPECT_TRUE(grid->hasFocus());

    plan->SiteBtnEdt->EditField()->setFocus();
    grid->setEnabled(false);
    QTest::mouseClick(header, Qt::LeftButton, {}, free);
    EXPECT_TRUE(plan->SiteBtnEdt->EditField()->hasFocus()) << "a disabled grid takes no focus";
    grid->setEnabled(true);
  }
}

TEST_F(SupplyPlanContextTest, LookupDialogsOpenTheirClosedDataSetsBeforeTheyShow) {
  // The hook reads this through a reference while a dialog is showing, so it must name the dialog
  // before each Execute or button click.
  TOVDBLookupDialog* shown = nullptr;
  std::optional<bool> openWhenShown;
  TModalDialogHookScope hook([&](const TModalDialog&) {
    openWhenShown = shown->Get_DataSet()->Active();
    // Cancels each dialog at once, so Execute returns without a user.
    return int(mrCancel);
  });
  QStringList dialogs = KeptDialogs;
  dialogs << "PWIGDBLookupDialog" << "SupplierFilterLkpDlg";
  for (const QString& name : dialogs) {
    SCOPED_TRACE(name.toStdString());
    shown = Dialog(name);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->Get_DataSet());
    // Closed just before each Execute, so an already open data set cannot pass for one the dialog
    // opened.
    shown->Get_DataSet()->Close();
    openWhenShown.reset();
    shown->Execute();
    ASSERT_TRUE(openWhenShown.has_value());
    // The supplier filter lookup is opened by its edits' buttons instead.
    EXPECT_EQ(*openWhenShown, name != QStringLiteral("SupplierFilterLkpDlg"));
  }
  openWhenShown.reset();
  shown = plan->SupplierFilterLkpDlg;
  shown->Get_DataSet()->Close();
  // The same lookup, now through the button handler with the ship-from edit as sender: here the
  // data set must be open by the time the dialog shows.
  plan->FilterBtnEdtButtonClick(plan->SupplierShipFromBtnEdt);
  ASSERT_TRUE(openWhenShown.has_value());
  EXPECT_TRUE(*openWhenShown);
}

}  // namespace
