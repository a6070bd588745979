// The Supply Plan applet's order editing over copies of the small demo: the
// status of the selected orders in one batch of the client library (a spy
// counts the batch calls), the navigators' batch delete, select all, the
// toolbar states, the lookups behind the cells and the item filter.
#include "controls/OVDateTimeDialog_FRM.h"
#include "framework/OVViewForm_FRM.h"
#include "grids/OVDBNavigator_CMP.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "tests/plugins/SupplyPlanFixture.h"
#include "tests/plugins/ClientCallSpy.h"

namespace {

// Drives Supply Plan applets through their own handlers (toolbar buttons, navigator buttons, cell
// buttons) and checks the outcome in the order tables, the grid selection and the counts of the
// client call spy. A test shows a page, selects rows, resets the spy and then clicks, so that the
// counts belong to that click. Tests of an actual plan open a second document with a session of
// its own beside the fixture's scenario plan. The spy is one shared object and is replaced before
// and after a test; Answer and Dialogs carry the replies to message boxes and their texts. The
// lookup tests further down build on this fixture and answer the modal dialogs themselves.
class SupplyPlanEditingTest : public SupplyPlanTest {
 protected:
  void SetUp() override {
    SupplyPlanTest::SetUp();
    // Reset after the base set-up, so calls made while the fixture opens its documents are not
    // counted.
    TClientCallSpy::Get() = TClientCallSpy();
  }
  void TearDown() override {
    // The spy's callbacks capture locals of the test body by reference. They are dropped before
    // the documents close, since a call made during closing would otherwise run a callback whose
    // locals are gone.
    TClientCallSpy::Get() = TClientCallSpy();
    // Null in tests that never opened an actual plan, and the QPointer also clears itself if the
    // document was destroyed earlier. The document goes before the base tear-down because it was
    // created on the fixture's host.
    if (actualPlan) Close(actualPlan);
    SupplyPlanTest::TearDown();
  }
  // A Supply Plan applet in a view of an actual-plan document.
  TOVSupplyPlanForm* ActualPlanApplet() {
    ComPtr<TOVSessionInterface> own = new TOVSessionInterface;
    own->Assign_(session.get());
    own->Connect();
    // The create arguments carry no session, so it is handed over through this static member,
    // which has to be set before Create runs.
    TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(own.get()));
    actualPlan = TOVForm::Create<TDemoScenarioDocument>(
        TOVDocumentFormArgs{ActualPlanDocumentName, false, Intf(host), QString()});
    actualView = Make<TDataAppletView>(QStringLiteral("ActualView"), Intf(actualPlan).get());
    auto* applet = Make<TOVSupplyPlanForm>(QStringLiteral("ActualSupplyPlan"), Intf(actualView).get());
    // Shown from the outside in: document, view, applet. The event loop then runs once so that
    // pending show and layout events are handled before a test touches the applet.
    for (TForm* form : std::initializer_list<TForm*>{actualPlan, actualView, applet}) form->Show();
    QCoreApplication::processEvents();
    return applet;
  }
  static void ShowPage(TOVSupplyPlanForm* applet, int page) {
    applet->GridsPgCntrl->SetActivePageIndex(page);
    // The change handler is called directly, so the applet reacts to the new page without
    // depending on the index setter to raise the event.
    applet->GridsPgCntrlChange();
  }
  // Selects the rows whose index passes.
  static void Select(TOVSupplyPlanForm* applet, int page, const std::function<bool(int row, int status)>& pick) {
    TOVTable* table = applet->OrderTable(page);
    // This list marks the table's current row, which is why the loop below moves the table itself.
    // The earlier selection is cleared first, so calls don't add up.
    TBookmarkList& rows = applet->Grids[size_t(page)]->SelectedRows();
    rows.Clear();
    int row = 0;
    for (table->First(); !table->Eof(); table->Next(), ++row)
      if (pick(row, table->FieldByName(QStringLiteral("status"))->AsInteger())) rows.SetCurrentRowSelected(true);
    // Leaves the first row current. The delete tests depend on it: with the pick "row != 1" over 6
    // rows, rows 0, 2, 3, 4 and 5 are selected and the current row 0 is one of them.
    table->First();
  }
  // The status of every order of the page's class in the applet's transaction, read anew, by record id.
  static std::map<int32_t, int> Statuses(TOVSupplyPlanForm* applet, int page) {
    TOVTable* shown = applet->OrderTable(page);
    // A second table on the same transaction sees the applet's changes without moving the cursor
    // of the shown table. The page's filter is not copied, so orders the page hides are included.
    TOVTable table(nullptr);
    table.SetTransaction(shown->Transaction().get());
    table.SetTableName(shown->TableName());
    table.AddFieldByName(QStringLiteral("status"));
    table.Open();
    std::map<int32_t, int> statuses;
    for (table.First(); !table.Eof(); table.Next())
      statuses[table.GetRecordID()] = table.FieldByName(QStringLiteral("status"))->AsInteger();
    return statuses;
  }
  static std::vector<int32_t> SelectedIDs(TOVSupplyPlanForm* applet, int page) {
    TOVTable* table = applet->OrderTable(page);
    TBookmarkList& rows = applet->Grids[size_t(page)]->SelectedRows();
    std::vector<int32_t> ids;
    // Reading the ids moves the table from bookmark to bookmark, so the position is saved here and
    // restored below; a test's current row survives the call.
    const TBookmark here = table->GetBookmark();
    for (int i = 0; i < rows.Count(); ++i) {
      table->GotoBookmark(rows.Items(i));
      ids.push_back(table->GetRecordID());
    }
    table->GotoBookmark(here);
    return ids;
  }
  // The caption bar whose progress the applet shows.
  static TOVAppletCaptionBar* Bar(TDataAppletView* in, TOVSupplyPlanForm* applet) {
    return in->FindAppletCaptionBar(QueryTo<IOVContainedForm>(applet->FormControler()->GetUnknown()).get());
  }
  // New purchase orders "DEL-1" ... of a SKU item, which nothing else refers
  // to, and the purchase page showing only them.
  TOVTable* NewPurchaseOrders(int count) {
    // Inserts through the page's own table, so the new orders are in the applet's transaction. The
    // first SKU item and the first supplier found serve for all of them.
    TOVTable* table = plan->OrderTable(spPurchase);
    TOVTable& items = Table(QStringLiteral("BOWarehouseSKUItem"));
    items.Open();
    plan->DataModule->LkpBuyFromSupplierTbl_->Open();
    const int32_t supplier = plan->DataModule->LkpBuyFromSupplierTbl_->GetRecordID();
    for (int i = 1; i <= count; ++i) {
      table->Insert();
      // The number is padded to two digits: i = 1 gives "DEL-01" and i = 12 gives "DEL-12".
      table->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("DEL-%1").arg(i, 2, 10, QLatin1Char('0')));
      table->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(items.GetRecordID());
      table->FieldByName(QStringLiteral("supplierBuyFromP"))->SetAsInteger(supplier);
      // Fields that Insert left null get 1, and values already filled in are kept.
      for (const char* required : {"status", "userPriority", "planningPriority"})
        if (TField* field = table->FieldByName(QString::fromLatin1(required)); field->IsNull()) field->SetAsInteger(1);
      table->FieldByName(QStringLiteral("quantity"))->SetAsFloat(10);
      table->Post();
    }
    // Closed while the filter changes and opened again below, so the rows are fetched with the new
    // condition. A second call in one test adds the same condition once more, which narrows
    // nothing further: orders left from the first call stay visible beside the new ones.
    table->Close();
    TOVFieldFilterNode* node = table->Filter().Add(ovlfoAnd);
    node->SetFieldName(QStringLiteral("code"));
    node->Operator = ovapicoEqual;
    node->Anchored = true;
    node->SetFieldValue(OleVariant(QStringLiteral("DEL-*")));
    table->Open();
    return table;
  }
  bool Enabled(TOVSupplyPlanForm* applet, int32_t button) { return applet->GetToolbarButtonEnabledState(button) != 0; }

  QPointer<TDemoScenarioDocument> actualPlan;
  TDataAppletView* actualView = nullptr;
};

TEST_F(SupplyPlanEditingTest, TheProgressStepIsAHundredthOfTheRowsAtLeastOne) {
  // The totals probe both rules: 0 and 99 fall under the minimum of 1, while 150 and 250 show the
  // hundredth rounded down, 1.5 to 1 and 2.5 to 2.
  for (const auto& [total, step] : {std::pair{0, 1}, {99, 1}, {150, 1}, {250, 2}, {1000, 10}})
    EXPECT_EQ(TOVBatchProgress::StepOf(total), step) << total;
}

TEST_F(SupplyPlanEditingTest, TheStatusOfTheSelectedOrdersChangesInOneBatch) {
  TOVSupplyPlanForm* actual = ActualPlanApplet();
  struct Case {
    const char* name;
    bool actualPlan;
    int page;
    // The target status from 1 to 4: planned, firm planned, confirmed, released. The button for it
    // is at index status - 1.
    int status;
    std::function<bool(int, int)> pick;
  };
  // The cases run one after another on the same two applets and their changes stay, but each uses
  // a different page, so no case sees orders changed by another.
  const Case cases[] = {
      {"confirmed, purchase, scenario", false, spPurchase, 3, [](int row, int) { return row < 8; }},
      {"released, manufacturing, scenario", false, spManufacturing, 4, [](int row, int) { return row % 2 == 0; }},
      {"firm planned, distribution, actual plan", true, spDistribution, 2, [](int, int status) { return status >= 3; }},
      {"planned, substitution, actual plan", true, spSubstitution, 1, [](int, int) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOVSupplyPlanForm* applet = c.actualPlan ? actual : plan;
    ShowPage(applet, c.page);
    Select(applet, c.page, c.pick);
    const std::vector<int32_t> selected = SelectedIDs(applet, c.page);
    ASSERT_FALSE(selected.empty());
    const std::map<int32_t, int> before = Statuses(applet, c.page);
    int changing = 0;
    bool releasedKept = false;
    for (int32_t id : selected) {
      // A released order (4) of the actual plan keeps its status. In the distribution case, with
      // target 2, a selected order in 3 counts as changing and one in 4 as kept; an order already
      // in the target status is in neither group.
      const bool kept = before.at(id) == 4 && c.actualPlan;
      releasedKept |= kept;
      if (before.at(id) != c.status && !kept) ++changing;
    }
    ASSERT_GT(changing, 0);
    // Reset right before the click, because reading the statuses and moving the tables above also
    // goes through the client library.
    TClientCallSpy::Get() = TClientCallSpy();
    applet->ToolbarButtonClick(applet->StatusButtons[size_t(c.status - 1)], false);
    EXPECT_EQ(TClientCallSpy::Get().prepared, 1);
    EXPECT_EQ(TClientCallSpy::Get().added, changing) << "orders already in the status are left out";
    EXPECT_EQ(TClientCallSpy::Get().saved, 1);
    const std::map<int32_t, int> after = Statuses(applet, c.page);
    // Goes through all orders of the class and not just the selected ones, so a change that
    // reaches an unselected order fails here too.
    for (const auto& [id, status] : before) {
      const bool isSelected = std::find(selected.begin(), selected.end(), id) != selected.end();
      const bool kept = !isSelected || (status == 4 && c.actualPlan);
      EXPECT_EQ(after.at(id), kept ? status : c.status) << id;
    }
    // Without a released order in the selection the rule for kept orders would pass untested.
    if (c.actualPlan && c.page == spDistribution) EXPECT_TRUE(releasedKept) << "the case selects released orders";
    // The grid shows what the server holds.
    TOVTable* table = applet->OrderTable(c.page);
    // Compares the value held by the page's own table with the one read anew, which catches a page
    // that was not refreshed after the batch.
    EXPECT_EQ(table->FieldByName(QStringLiteral("status"))->AsInteger(), after.at(table->GetRecordID()));
    // The busy counter has to be back at zero after a run; a leftover count would mean that a
    // begin had no matching end.
    EXPECT_EQ(applet->BusyCount, 0);
  }
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(SupplyPlanEditingTest, ACancelledStatusChangeSavesWhatWasAddedAndTakesNoOtherClick) {
  ShowPage(plan, spPurchase);
  // Leaves out orders already planned, so each selected row needs a change and the number of added
  // calls equals the number of rows handled.
  Select(plan, spPurchase, [](int, int status) { return status != 1; });
  const std::vector<int32_t> selected = SelectedIDs(plan, spPurchase);
  const int step = TOVBatchProgress::StepOf(int(selected.size()));
  // At least three steps are needed, or stopping after two could not be told from running to the
  // end.
  ASSERT_GE(int(selected.size()), step * 3);
  const std::map<int32_t, int> before = Statuses(plan, spPurchase);
  TClientCallSpy& spy = TClientCallSpy::Get();
  spy.onAdd = [&] {
    // True for one add alone, the first of the second step, so the nested click and the cancel
    // happen once. With 250 selected rows the step is 2: the cancel comes during the third add,
    // the run stops after the fourth, and 2 * step = 4 rows are saved.
    if (spy.added == step + 1) {
      // The user clicks another status button, then cancels.
      plan->ToolbarButtonClick(plan->StatusButtons[1], false);
      Bar(view, plan)->CancelProgressSpeedButtonClick(nullptr);
    }
  };
  plan->ToolbarButtonClick(plan->StatusButtons[0], false);
  EXPECT_EQ(spy.prepared, 1) << "the click during the run started nothing";
  EXPECT_EQ(spy.saved, 1);
  // The loop stops at the next step, all of whose rows were added before.
  EXPECT_EQ(spy.added, 2 * step);
  const std::map<int32_t, int> after = Statuses(plan, spPurchase);
  int planned = 0;
  for (int32_t id : selected) planned += after.at(id) == 1 && before.at(id) != 1;
  EXPECT_EQ(planned, 2 * step);
  EXPECT_EQ(plan->BusyCount, 0);
}

TEST_F(SupplyPlanEditingTest, SelectAllSelectsEveryRowOfThePage) {
  ShowPage(plan, spPurchase);
  TOVTable* table = plan->OrderTable(spPurchase);
  // Moves off the first row, so that a select-all which ends on the first row instead of returning
  // to the old one is noticed.
  table->Next();
  const int32_t current = table->GetRecordID();
  plan->ToolbarButtonClick(plan->SelectAllButton, false);
  EXPECT_EQ(plan->Grids[spPurchase]->SelectedRows().Count(), table->RecordCount());
  EXPECT_EQ(table->GetRecordID(), current) << "the current row stays";
  EXPECT_EQ(plan->BusyCount, 0);
}

// In the applet's own window, Ctrl+A in a cell's editor selects the cell's
// text (it is no select-all of the rows), and what is typed replaces it.
TEST_F(SupplyPlanEditingTest, CtrlAInACellsEditorSelectsItsTextAndTypingReplacesIt) {
  document->SetBounds(0, 0, 1600, 900);  // every column in view
  QCoreApplication::processEvents();
  ShowPage(plan, spPurchase);
  TOVReportDBGrid* grid = plan->Grids[spPurchase];
  const struct {
    const char* field;
    const char* typed;
  } cases[] = {{"quantity", "777"}, {"purchasePrice", "31.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    int index = -1;
    // The column is searched by field name, since its position may change. The index stays -1 when
    // the field has no column, and the check below stops the test.
    for (int i = 0; i < grid->Columns().Count(); ++i)
      if (grid->Columns()[i]->FieldName() == QLatin1String(c.field)) index = i;
    ASSERT_GE(index, 0);
    // Qt gives keyboard focus to widgets of the active window, so the window is activated before
    // the grid and then the editor take the focus.
    grid->window()->activateWindow();
    grid->setFocus();
    grid->SetSelectedIndex(index);
    grid->ShowEditor();
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor && editor->isVisible()) << grid->CellRect(grid->Col(), grid->Row()).Width();
    const QString before = editor->text();
    // With an empty text the comparison of the selected text below would hold even if Ctrl+A did
    // nothing.
    ASSERT_FALSE(before.isEmpty());
    editor->setFocus();
    // End removes any selection the editor started with, so what is selected afterwards comes from
    // Ctrl+A. Were nothing selected, the typed text would be appended to the old value instead of
    // replacing it.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->selectedText(), before);
    EXPECT_EQ(grid->SelectedRows().Count(), 0) << "no rows selected";
    QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Escape);
  }
}

TEST_F(SupplyPlanEditingTest, DeletingEveryRowIsOneCallAndAllButOneGoesRowByRow) {
  Answer = mrOk;  // the navigator's question
  ShowPage(plan, spPurchase);
  TOVTable* table = NewPurchaseOrders(6);
  ASSERT_EQ(table->RecordCount(), 6);
  TOVDBNavigator* navigator = plan->Navigators[spPurchase];
  // All but one: the navigator deletes the current row, the rest one by one.
  Select(plan, spPurchase, [](int row, int) { return row != 1; });
  TClientCallSpy& spy = TClientCallSpy::Get();
  spy = TClientCallSpy();
  navigator->BtnClick(nbDelete);
  EXPECT_EQ(spy.destroyAll, 0);
  // Five selected rows: one deleted by the navigator itself and four by the loop over the rest.
  EXPECT_EQ(spy.deleted, 5);
  EXPECT_EQ(table->RecordCount(), 1);
  EXPECT_EQ(plan->Grids[spPurchase]->SelectedRows().Count(), 0);
  EXPECT_TRUE(table->BeforeDelete) << "the table's events are back";

  // Every row: the navigator's row, then one delete-all.
  table = NewPurchaseOrders(6);
  // The order that survived the first half plus six new ones.
  ASSERT_EQ(table->RecordCount(), 7);
  spy = TClientCallSpy();
  plan->ToolbarButtonClick(plan->SelectAllButton, false);
  EXPECT_EQ(plan->Grids[spPurchase]->SelectedRows().Count(), 7);
  // Of the seven selected rows the navigator deletes the current one. The remaining six are then
  // all the rows left in the table, so a single delete-all replaces six separate calls.
  navigator->BtnClick(nbDelete);
  EXPECT_EQ(spy.deleted, 1) << "the navigator's own delete";
  EXPECT_EQ(spy.destroyAll, 1);
  EXPECT_TRUE(table->IsEmpty());
  EXPECT_EQ(plan->BusyCount, 0);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(SupplyPlanEditingTest, ACancelledDeleteKeepsTheRowsDeletedSoFar) {
  Answer = mrOk;
  ShowPage(plan, spPurchase);
  TOVTable* table = NewPurchaseOrders(8);
  ASSERT_EQ(table->RecordCount(), 8);
  Select(plan, spPurchase, [](int row, int) { return row != 1; });
  TClientCallSpy& spy = TClientCallSpy::Get();
  spy = TClientCallSpy();
  spy.onDelete = [&] {
    // The first delete is the navigator's own and the next two come from the loop. With so few
    // rows the progress step is 1, so the cancel takes effect at once: 8 - 3 = 5 orders remain,
    // four of them still from the selection.
    if (spy.deleted == 3) Bar(view, plan)->CancelProgressSpeedButtonClick(nullptr);
  };
  plan->Navigators[spPurchase]->BtnClick(nbDelete);
  // The navigator's row, and the rows up to the cancel (a step per row).
  EXPECT_EQ(spy.deleted, 3);
  EXPECT_EQ(table->RecordCount(), 5);
  // Committed: read anew they are gone.
  table->Close();
  table->Open();
  EXPECT_EQ(table->RecordCount(), 5);
}

TEST_F(SupplyPlanEditingTest, AReleasedOrderOfTheActualPlanIsKeptWhenTheQuestionIsAnsweredNo) {
  TOVSupplyPlanForm* actual = ActualPlanApplet();
  ShowPage(actual, spPurchase);
  TOVTable* table = actual->OrderTable(spPurchase);
  ASSERT_TRUE(table->Locate(QStringLiteral("status"), 4, {}));
  const int total = table->RecordCount();
  Select(actual, spPurchase, [](int row, int) { return row < 3; });
  // Located again because Select left the first row current. The delete has to start on a released
  // order to bring up the question.
  ASSERT_TRUE(table->Locate(QStringLiteral("status"), 4, {}));
  Answer = mrNo;
  TClientCallSpy& spy = TClientCallSpy::Get();
  // The refusal may surface as EAbort, the silent exception that ends an operation without a
  // message. The test accepts both ways out and judges by the calls and the row count.
  try {
    actual->Navigators[spPurchase]->BtnClick(nbDelete);
  } catch (const EAbort&) {
  }
  ASSERT_FALSE(Dialogs.isEmpty());
  EXPECT_TRUE(Dialogs.last().startsWith(QStringLiteral("Deleting entries in the Supply Plan"))) << Dialogs.last().toStdString();
  EXPECT_EQ(spy.deleted + spy.destroyAll, 0);
  EXPECT_EQ(table->RecordCount(), total);
  EXPECT_TRUE(table->BeforeDelete);
}

TEST_F(SupplyPlanEditingTest, ToolbarStatesFollowThePageTheReadOnlyStateAndThePlan) {
  TOVSupplyPlanForm* actual = ActualPlanApplet();
  struct Case {
    int page;
    bool readOnly, actualPlan;
    // Select All and the first three status buttons share one state, while the released button has
    // its own because it is off in an actual plan. A read-only applet turns both off, and so do
    // the warehouse and by-products pages even when writable.
    bool selectAndStatuses, released;
  };
  const Case cases[] = {
      {spPurchase, false, false, true, true},        {spPurchase, false, true, true, false},
      {spPurchase, true, false, false, false},       {spManufacturing, false, false, true, true},
      {spDistribution, false, true, true, false},    {spSubstitution, true, true, false, false},
      {spWarehouse, false, false, false, false},     {spByProducts, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("page %1 read-only %2 actual %3").arg(c.page).arg(c.readOnly).arg(c.actualPlan)
                     .toStdString());
    TOVSupplyPlanForm* applet = c.actualPlan ? actual : plan;
    applet->InternalSetReadOnlyApplet(c.readOnly);
    // The read-only flag is set first and the notification follows, so the applet works out its
    // state from the new value.
    applet->TransactionReadOnlyChanged();
    ShowPage(applet, c.page);
    for (int32_t button : {applet->SelectAllButton, applet->StatusButtons[0], applet->StatusButtons[1],
                           applet->StatusButtons[2]})
      EXPECT_EQ(Enabled(applet, button), c.selectAndStatuses);
    EXPECT_EQ(Enabled(applet, applet->StatusButtons[3]), c.released);
    EXPECT_TRUE(Enabled(applet, applet->ColumnSelectorButton));
    // The applet is shared by later cases and must not stay read-only.
    applet->InternalSetReadOnlyApplet(false);
  }
}

TEST_F(SupplyPlanEditingTest, TheItemFilterFindsTheOrdersOfTheItemChosenInItsLookup) {
  // The item of a purchase order, as its lookup lists it.
  TOVTable& orders = Table(QStringLiteral("BOPurchaseOrder"));
  orders.AddFieldByName(QStringLiteral("warehouseItemP.itemP.code"));
  orders.Open();
  // Taken from an existing order, so the item is certain to have at least one purchase order to
  // find.
  const QString item = orders.FieldByName(QStringLiteral("warehouseItemP.itemP.code"))->AsString();
  QStringList expected;
  // The expected codes come from a separate table with its own filter on the item's code,
  // independent of the filter the applet builds.
  TOVTable& ofItem = Table(QStringLiteral("BOPurchaseOrder"));
  ofItem.AddFieldByName(QStringLiteral("code"));
  TOVFieldFilterNode* node = ofItem.Filter().Add(ovlfoAnd);
  node->SetFieldName(QStringLiteral("warehouseItemP.itemP.code"));
  node->Operator = ovapicoEqual;
  node->SetFieldValue(OleVariant(item));
  ofItem.Open();
  for (ofItem.First(); !ofItem.Eof(); ofItem.Next()) expected << ofItem.FieldByName(QStringLiteral("code"))->AsString();
  ASSERT_FALSE(expected.isEmpty());

  // Plays the user in the lookup: the row on which the lookup table stands when the dialog returns
  // OK is the choice.
  TModalDialogHookScope pick([&](const TModalDialog&) {
    EXPECT_TRUE(plan->DataModule->LkpItemTbl_->Locate(QStringLiteral("code"), item, {}));
    return int(mrOk);
  });
  plan->FilterBtnEdtButtonClick(plan->ItemBtnEdt);
  EXPECT_EQ(plan->ItemBtnEdt->Text(), item);
  plan->ApplySpdBtnClick();
  QStringList shown;
  TOVTable* table = plan->OrderTable(spPurchase);
  for (table->First(); !table->Eof(); table->Next()) shown << table->FieldByName(QStringLiteral("code"))->AsString();
  // The two tables may deliver rows in different orders, so both lists are sorted. Comparing lists
  // rather than sets still catches an order shown twice.
  shown.sort();
  expected.sort();
  EXPECT_EQ(shown, expected);
}

// ---- the lookups behind the cells

class SupplyPlanLookupTest : public SupplyPlanEditingTest {
 protected:
  // Selects the column of the field and clicks its cell's button, the
  // dialog answered by choose (which positions the dialog's data set).
  void ClickCell(int page, const QString& field, const std::function<int(const TModalDialog&)>& choose) {
    TOVReportDBGrid* grid = plan->Grids[size_t(page)];
    for (int i = 0; i < grid->Columns().Count(); ++i)
      if (grid->Columns().Items(i)->FieldName() == field) grid->SetSelectedIndex(i);
    // If no column has the field, the old selection stays and this check fails. A failed ASSERT
    // leaves ClickCell but not the calling test, which goes on.
    ASSERT_EQ(grid->SelectedField()->FieldName(), field);
    // Message boxes go to the fixture's list, the lookup to choose.
    TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      // A dialog with a text is a message box and one without is the lookup window. One click can
      // raise both, the lookup first and then a message about the choice.
      if (dialog.Text.isEmpty()) return choose(dialog);
      Dialogs << dialog.Text;
      return Answer;
    });
    // The distribution page has its own button handler; the other pages share one that takes the
    // page.
    if (page == spDistribution) plan->DistributionDBGrdEditButtonClick();
    else plan->DBGridEditButtonClick(page);
  }
  static std::function<int(const TModalDialog&)> Choose(TDataSet* dataSet, const QString& key, const OleVariant& value) {
    // Captures by value, because the returned function runs after Choose has returned and its
    // reference parameters may be gone. A row that isn't found is reported as a failure, but the
    // dialog is still answered with OK.
    return [=](const TModalDialog&) {
      if (!dataSet->Active()) dataSet->Open();
      EXPECT_TRUE(dataSet->Locate(key, value, {})) << value.ToString().toStdString();
      return int(mrOk);
    };
  }
  QString Text(TDataSet* table, const char* field) { return table->FieldByName(QString::fromLatin1(field))->AsString(); }
};

TEST_F(SupplyPlanLookupTest, ANewPurchaseOrderTakesTheSKUItemChosenAndASiteChangeClearsIt) {
  ShowPage(plan, spPurchase);
  TOVTable* order = plan->OrderTable(spPurchase);
  order->Insert();
  TOVTable* items = plan->DataModule->LkpDetailWarehouseSKUItemTbl_;
  ClickCell(spPurchase, QStringLiteral("warehouseItemP.code"), [&](const TModalDialog&) {
    EXPECT_EQ(items->MasterSource(), nullptr) << "without site and warehouse every SKU item is offered";
    // Moving the lookup table is the choice; the order is then compared with this row field by
    // field.
    items->Last();
    return int(mrOk);
  });
  EXPECT_EQ(order->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger(), items->GetRecordID());
  EXPECT_EQ(Text(order, "warehouseItemP.code"), Text(items, "code"));
  EXPECT_EQ(Text(order, "warehouseItemP.UOM"), Text(items, "UOM"));
  EXPECT_EQ(Text(order, "warehouseItemP.leadTime"), Text(items, "leadTime"));
  EXPECT_EQ(order->FieldByName(QStringLiteral("purchasePrice"))->AsFloat(),
            items->FieldByName(QStringLiteral("standardCost"))->AsFloat());
  EXPECT_EQ(Text(order, "warehouseItemP.warehouseP.code"), Text(items, "warehouseP.code"));
  EXPECT_EQ(Text(order, "warehouseItemP.warehouseP.siteP.code"), Text(items, "siteP.code"));
  const QString site = Text(order, "warehouseItemP.warehouseP.siteP.code");

  // The same site changes nothing else.
  TOVTable* sites = plan->DataModule->LkpSiteTbl_;
  ClickCell(spPurchase, QStringLiteral("warehouseItemP.warehouseP.siteP.code"),
            Choose(sites, QStringLiteral("code"), site));
  EXPECT_EQ(Text(order, "warehouseItemP.code"), Text(items, "code"));
  // Another site clears warehouse, item, UOM, lead time, price and project.
  sites->Open();
  sites->First();
  // Takes the first site, or the second if the first is the one already set, so that the choice is
  // a real change.
  if (Text(sites, "code") == site) sites->Next();
  const QString other = Text(sites, "code");
  ClickCell(spPurchase, QStringLiteral("warehouseItemP.warehouseP.siteP.code"),
            Choose(sites, QStringLiteral("code"), other));
  EXPECT_EQ(Text(order, "warehouseItemP.warehouseP.siteP.code"), other);
  for (const char* cleared : {"warehouseItemP.warehouseP", "warehouseItemP.warehouseP.code", "warehouseItemP",
                              "warehouseItemP.code", "warehouseItemP.UOM", "warehouseItemP.leadTime", "purchasePrice"})
    EXPECT_TRUE(order->FieldByName(QString::fromLatin1(cleared))->IsNull()) << cleared;
  order->Cancel();
}

TEST_F(SupplyPlanLookupTest, TheDueDateDialogWritesOnOkOnly) {
  ShowPage(plan, spPurchase);
  TOVTable* order = plan->OrderTable(spPurchase);
  const TDateTime was = order->FieldByName(QStringLiteral("dueDate"))->AsDateTime();
  ClickCell(spPurchase, QStringLiteral("dueDate"), [](const TModalDialog&) { return int(mrCancel); });
  // Cancelling must not even put the record into edit mode.
  EXPECT_EQ(order->State(), dsBrowse);
  ClickCell(spPurchase, QStringLiteral("dueDate"), [&](const TModalDialog& dialog) {
    auto* form = dynamic_cast<TOVDateTimeDialog*>(dialog.Window);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns int.
    EXPECT_TRUE(form);
    EXPECT_DOUBLE_EQ(form->GetDateTime(), was);
    // A TDateTime counts days, so this is three days later at the same time of day.
    form->SetDateTime(was + 3);
    return int(mrOk);
  });
  EXPECT_EQ(order->State(), dsEdit);
  EXPECT_DOUBLE_EQ(order->FieldByName(QStringLiteral("dueDate"))->AsDateTime(), was + 3);
  order->Cancel();
}

TEST_F(SupplyPlanLookupTest, ADistributionOriginIsNeverTheDestination) {
  ShowPage(plan, spDistribution);
  TOVTable* order = plan->OrderTable(spDistribution);
  ASSERT_FALSE(order->IsEmpty());
  const QString destination = Text(order, "warehouseItemP.warehouseP.code");
  // The origin warehouse chosen equal to the destination: 12475, the origin cleared.
  TOVTable* origins = plan->DataModule->LkpDistOriginWarehouseTbl_;
  // Answers the message box that follows the lookup; the lookup itself is answered by Choose.
  Answer = mrOk;
  ClickCell(spDistribution, QStringLiteral("warehouseItemDistributionOriginP.warehouseP.code"),
            Choose(origins, QStringLiteral("warehouseP.code"), destination));
  ASSERT_FALSE(Dialogs.isEmpty());
  EXPECT_EQ(Dialogs.last(), QStringLiteral("The item cannot be sent to the warehouse from which it has been taken."));
  for (const char* cleared : {"warehouseItemDistributionOriginP.siteP", "warehouseItemDistributionOriginP.siteP.code",
                              "warehouseItemDistributionOriginP.warehouseP",
                              "warehouseItemDistributionOriginP.warehouseP.code", "warehouseItemDistributionOriginP"})
    EXPECT_TRUE(order->FieldByName(QString::fromLatin1(cleared))->IsNull()) << cleared;
  order->Cancel();
}

TEST_F(SupplyPlanLookupTest, ADestinationChosenEqualToTheOriginClearsTheOriginWithoutAMessage) {
  ShowPage(plan, spDistribution);
  TOVTable* order = plan->OrderTable(spDistribution);
  order->Insert();
  TOVTable* warehouses = plan->DataModule->LkpDetailWarehouseTbl_;
  const QString chosen = QStringLiteral("S02-W1");
  // Without an item the origin is any warehouse.
  ClickCell(spDistribution, QStringLiteral("warehouseItemDistributionOriginP.warehouseP.code"),
            Choose(warehouses, QStringLiteral("code"), chosen));
  // The origin has to be set first, or the null checks at the end would pass without anything
  // having been cleared.
  ASSERT_EQ(Text(order, "warehouseItemDistributionOriginP.warehouseP.code"), chosen);
  // The same warehouse is now chosen as the destination. The later choice wins: the destination is
  // kept and the origin gives way, its site included.
  ClickCell(spDistribution, QStringLiteral("warehouseItemP.warehouseP.code"),
            Choose(warehouses, QStringLiteral("code"), chosen));
  EXPECT_EQ(Text(order, "warehouseItemP.warehouseP.code"), chosen);
  EXPECT_TRUE(order->FieldByName(QStringLiteral("warehouseItemDistributionOriginP.warehouseP"))->IsNull());
  EXPECT_TRUE(order->FieldByName(QStringLiteral("warehouseItemDistributionOriginP.siteP"))->IsNull());
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
  order->Cancel();
}

TEST_F(SupplyPlanLookupTest, TheTransferTimeOfAConfirmedOrReleasedDistributionOrderIsReadOnly) {
  ShowPage(plan, spDistribution);
  TOVTable* order = plan->OrderTable(spDistribution);
  TColumn* transfer = nullptr;
  TDBGridColumns& columns = plan->Grids[spDistribution]->Columns();
  for (int i = 0; i < columns.Count(); ++i)
    if (columns.Items(i)->FieldName() == u"transferTime") transfer = columns.Items(i);
  ASSERT_TRUE(transfer);
  for (int status : {1, 2, 3, 4}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(order->Locate(QStringLiteral("status"), status, {}));
    // Called directly so that the column's state is worked out for the row just located. Statuses
    // 1 and 2 leave the column editable, 3 and 4 lock it.
    plan->DBGrdRecordChange(spDistribution);
    EXPECT_EQ(transfer->ReadOnly(), status >= 3);
  }
  // The loop ended on a released order with the column locked, so this also shows that the lock is
  // lifted for a new order.
  order->Insert();
  plan->DBGrdRecordChange(spDistribution);
  EXPECT_FALSE(transfer->ReadOnly()) << "a new order's transfer time";
  order->Cancel();
}

}  // namespace
