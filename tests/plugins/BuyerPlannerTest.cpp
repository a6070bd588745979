// The Buyers/Planners applet over a copy of the small demo: items dragged
// onto a buyer/planner, the "Selected Item Linked to" tick and the remove
// button link and unlink them, each committed at once and read back in a
// second session.

#include <map>

#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "plugins/materialmanagement/OVBuyerPlanner_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

// The tests open the applet, hand it a selector context through Selected and Select, act on the
// form or its tables, and then read the links back with StoredItems. That helper goes through a
// session of its own, so it proves what was committed and not what the applet holds in memory.
// FirstBuyer leaves the master table on the row it finds, and the steps after it work on that
// current row.
class BuyerPlannerTest : public ItemDetailFixture {
 protected:
  // Gives null if the verb yields another kind of form, so each test asserts the result before
  // using it.
  TOVBuyerPlannerForm* Open() {
    auto* form = dynamic_cast<TOVBuyerPlannerForm*>(Execute(BuyerPlannerVerbGUID));
    if (form) form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  // The selector's context: the items as "BOWarehouseItem.Id" entries.
  ComPtr<IOVMasterData> Selected(std::initializer_list<int32_t> items) {
    // A list of pairs and not a map, because the key repeats: two items give two entries, both
    // named "BOWarehouseItem.Id".
    std::vector<std::pair<QString, OleVariant>> entries;
    for (int32_t item : items) entries.emplace_back(QStringLiteral("BOWarehouseItem.Id"), OleVariant(item));
    return Master(entries);
  }
  static void Select(TOVBuyerPlannerForm* form, IOVMasterData* master) {
    form->Notified(master, true);
    QCoreApplication::processEvents();
  }
  // The items linked to the buyer/planner as a new session of the demo's scenario reads them.
  std::vector<int32_t> StoredItems(int32_t buyer) {
    // The session and the transaction are declared before the tables, so they are destroyed after
    // them and outlive every read.
    ComPtr<IOVSession> other = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
    reading->Set_ParentTransaction(other->Get_RootTransaction().get());
    TOVTable buyers(nullptr), items(nullptr);
    TDataSource source(nullptr);
    for (TOVTable* t : {&buyers, &items}) t->SetTransaction(reading.get());
    buyers.SetTableName(QStringLiteral("BOBuyerPlanner"));
    buyers.AddFieldByName(QStringLiteral("id"));
    // The item table follows the buyer table through this source and the index name, so it lists
    // only the items of the buyer on which the buyer table stands.
    source.SetDataSet(&buyers);
    items.SetTableName(QStringLiteral("BOWarehouseItem"));
    items.SetMasterSource(&source);
    items.SetIndexName(QStringLiteral("warehouseItemPV"));
    items.AddFieldByName(QStringLiteral("id"));
    buyers.Open();
    items.Open();
    std::vector<int32_t> ids;
    // An unknown buyer gives an empty list; without this test the loop would list the items of
    // whatever row the buyer table stands on.
    if (buyers.FindRecordID(buyer))
      for (items.First(); !items.Eof(); items.Next()) ids.push_back(items.GetRecordID());
    items.Close();
    buyers.Close();
    return ids;
  }
  static bool Holds(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // Moves the master to the first buyer/planner that passes the test; its id.
  static int32_t FirstBuyer(TOVBuyerPlannerForm* form, const std::function<bool(TOVTable&)>& test) {
    // The test is called with the table on the row in question. It may call StoredItems, whose
    // tables are separate, without disturbing this loop. If no row passes, the table is left at
    // its end.
    TOVTable& master = *form->DataModule->MasterTable_;
    for (master.First(); !master.Eof(); master.Next())
      if (test(master)) return master.GetRecordID();
    return COVAPIInvalidRecordID;
  }
  static int Count(TOVTable& master) {
    // The count is read as a field of the master's current row, so the caller must place the table
    // first.
    return master.FieldByName(QStringLiteral("warehouseItemPV.Count()"))->AsInteger();
  }
  int32_t SKUItem(int skip = 0) {
    // The lambda counts its own copy of skip down. With skip 1 the first call compares 1 with 0
    // and refuses, the second compares 0 and accepts, so the second item offered is taken.
    return FindItem("BOWarehouseSKUItem", {"code"}, [&skip](TOVTable&) { return skip-- <= 0; });
  }
  static TColumn* LinkedColumn(TOVBuyerPlannerForm* form) {
    // The column is looked up by its field, so its position in the grid does not matter.
    for (int i = 0; i < form->MasterGrid->Columns().Count(); ++i)
      if (form->MasterGrid->Columns().Items(i)->FieldName() == QLatin1String("calculated_isLinkedTo"))
        return form->MasterGrid->Columns().Items(i);
    return nullptr;
  }
};

TEST_F(BuyerPlannerTest, TwoDraggedItemsAreLinkedToTheBuyerUnderThePointerAndCommitted) {
  TOVBuyerPlannerForm* form = Open();
  ASSERT_TRUE(form);
  const int32_t first = SKUItem(0), second = SKUItem(1);
  ASSERT_NE(first, COVAPIInvalidRecordID);
  ASSERT_NE(second, COVAPIInvalidRecordID);
  ComPtr<IOVMasterData> selection = Selected({first, second});
  Select(form, selection.get());
  // Two selected items: no "Selected Item Linked to", the count in the caption.
  ASSERT_TRUE(LinkedColumn(form));
  EXPECT_FALSE(LinkedColumn(form)->Visible());
  EXPECT_EQ(CaptionOf(form), QStringLiteral("Buyers/Planners: 2 Item(s) selected"));

  // A buyer who holds neither item is needed, or the link count would not rise by exactly two.
  const int32_t buyer = FirstBuyer(form, [&](TOVTable& t) {
    const std::vector<int32_t> held = StoredItems(t.GetRecordID());
    return !Holds(held, first) && !Holds(held, second);
  });
  ASSERT_NE(buyer, COVAPIInvalidRecordID);
  const std::vector<int32_t> held = StoredItems(buyer);
  TOVDragObject drag(selection.get(), nullptr, form->MasterGrid);
  // Enter, move and drop follow each other as in a real drag. No pointer position is given, and
  // the buyer expected to receive the items is the row on which FirstBuyer left the master.
  EXPECT_TRUE(form->GridDragOver(form->MasterGrid, &drag, dsDragEnter));
  EXPECT_TRUE(form->GridDragOver(form->MasterGrid, &drag, dsDragMove));
  form->GridDragDrop(form->MasterGrid, &drag);
  QCoreApplication::processEvents();
  // The drop also ends the accepted state, without a separate leave.
  EXPECT_FALSE(form->AcceptDrop);
  EXPECT_EQ(form->DataModule->MasterTable_->GetRecordID(), buyer);
  EXPECT_EQ(Count(*form->DataModule->MasterTable_), int(held.size()) + 2);
  EXPECT_TRUE(form->DataModule->DetailTable_->FindRecordID(first));
  EXPECT_TRUE(form->DataModule->DetailTable_->FindRecordID(second));
  // Committed: another session sees both links without the applet's commit.
  const std::vector<int32_t> stored = StoredItems(buyer);
  EXPECT_EQ(stored.size(), held.size() + 2);
  EXPECT_TRUE(Holds(stored, first) && Holds(stored, second));

  // Ids that are no warehouse items are refused.
  ComPtr<IOVMasterData> other = Master({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(buyer)}});
  TOVDragObject wrong(other.get(), nullptr, form->MasterGrid);
  EXPECT_FALSE(form->GridDragOver(form->MasterGrid, &wrong, dsDragEnter));
  // The refused drag is closed with a leave as well, so the form is not left in the middle of one.
  form->GridDragOver(form->MasterGrid, &wrong, dsDragLeave);
}

TEST_F(BuyerPlannerTest, TheTickLinksAndUnlinksTheSelectedItemAndATickThatChangesNothingDoesNothing) {
  TOVBuyerPlannerForm* form = Open();
  ASSERT_TRUE(form);
  const int32_t item = SKUItem(2);
  ComPtr<IOVMasterData> selection = Selected({item});
  Select(form, selection.get());
  ASSERT_TRUE(LinkedColumn(form));
  EXPECT_TRUE(LinkedColumn(form)->Visible());
  TOVBuyerPlannerDataModule& m = *form->DataModule;
  EXPECT_EQ(m.SelectedItemID(), item);
  TOVTable& master = *m.MasterTable_;
  // The field object reads and writes the master's current row, so this one pointer serves after
  // every move of the table.
  TField* linked = master.FieldByName(QStringLiteral("calculated_isLinkedTo"));
  const int32_t buyer = FirstBuyer(form, [&](TOVTable& t) { return !Holds(StoredItems(t.GetRecordID()), item); });
  ASSERT_NE(buyer, COVAPIInvalidRecordID);
  EXPECT_FALSE(linked->AsBoolean());
  const int items = Count(master);

  // Clearing an unticked box changes nothing.
  const int loads = m.LinkListLoads;
  master.Edit();
  linked->SetAsBoolean(false);
  EXPECT_EQ(m.LinkListLoads, loads);
  EXPECT_FALSE(Holds(StoredItems(buyer), item));
  if (IsEditMode(master.State())) master.Cancel();

  master.FindRecordID(buyer);
  master.Edit();
  // Setting the field is enough to link. The test neither posts nor commits, yet the other session
  // must see the item at once.
  linked->SetAsBoolean(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Holds(StoredItems(buyer), item));
  EXPECT_TRUE(m.IsSelectedItemLinkedTo(buyer));
  EXPECT_EQ(master.GetRecordID(), buyer);
  EXPECT_TRUE(linked->AsBoolean());
  EXPECT_EQ(Count(master), items + 1);

  // Ticking it again changes nothing.
  const int linkedLoads = m.LinkListLoads;
  master.Edit();
  linked->SetAsBoolean(true);
  EXPECT_EQ(m.LinkListLoads, linkedLoads);
  if (IsEditMode(master.State())) master.Cancel();

  master.FindRecordID(buyer);
  master.Edit();
  // Unticking takes the reverse path, and the item must vanish from storage, from the link list
  // and from the item grid's table.
  linked->SetAsBoolean(false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Holds(StoredItems(buyer), item));
  EXPECT_FALSE(m.IsSelectedItemLinkedTo(buyer));
  EXPECT_FALSE(m.DetailTable_->FindRecordID(item));
}

TEST_F(BuyerPlannerTest, RemoveUnlinksTheCurrentRowOrExactlyTheSelectedRows) {
  TOVBuyerPlannerForm* form = Open();
  ASSERT_TRUE(form);
  TOVBuyerPlannerDataModule& m = *form->DataModule;
  // Four rows are the minimum: one goes first as the current row, then two go as selected rows,
  // and one must stay to prove that the rest is untouched.
  const int32_t buyer = FirstBuyer(form, [](TOVTable& t) { return Count(t) >= 4; });
  ASSERT_NE(buyer, COVAPIInvalidRecordID);
  TOVTable& detail = *m.DetailTable_;
  EXPECT_FALSE(form->RemoveButton->isEnabled());
  std::vector<int32_t> rows;
  // The ids are noted before anything is removed, so that rows[0] to rows[3] keep naming the same
  // items afterwards.
  for (detail.First(); !detail.Eof(); detail.Next()) rows.push_back(detail.GetRecordID());
  ASSERT_GE(rows.size(), 4u);

  // No selection: the current row.
  detail.FindRecordID(rows[1]);
  form->RemoveButtonClick();
  std::vector<int32_t> stored = StoredItems(buyer);
  EXPECT_EQ(stored.size(), rows.size() - 1);
  EXPECT_FALSE(Holds(stored, rows[1]));
  EXPECT_EQ(m.MasterTable_->GetRecordID(), buyer);

  // Selected rows: exactly those.
  TBookmarkList& selected = form->DetailGrid->SelectedRows();
  // SetCurrentRowSelected marks the row on which the table stands, so each row is made current
  // first.
  for (int32_t row : {rows[0], rows[3]}) {
    ASSERT_TRUE(detail.FindRecordID(row));
    selected.SetCurrentRowSelected(true);
  }
  form->UpdateRemoveButton();
  EXPECT_TRUE(form->RemoveButton->isEnabled());
  // The cursor is put on an unselected row to show that a selection takes precedence: rows[2] must
  // survive although it is current.
  detail.FindRecordID(rows[2]);
  form->RemoveButtonClick();
  stored = StoredItems(buyer);
  // Three fewer than at the start: one from the first click and two from this one.
  EXPECT_EQ(stored.size(), rows.size() - 3);
  EXPECT_TRUE(Holds(stored, rows[2]));
  EXPECT_FALSE(Holds(stored, rows[0]) || Holds(stored, rows[3]));
  EXPECT_EQ(selected.Count(), 0);
  EXPECT_FALSE(form->RemoveButton->isEnabled());
}

TEST_F(BuyerPlannerTest, EmptyDetailRefusesDragsNotificationsWaitAndOnlyANewCodeIsEditable) {
  TOVBuyerPlannerForm* form = Open();
  ASSERT_TRUE(form);
  TOVBuyerPlannerDataModule& m = *form->DataModule;
  TOVTable& master = *m.MasterTable_;
  TField* code = master.FieldByName(QStringLiteral("code"));
  master.First();
  EXPECT_TRUE(code->ReadOnly());
  master.Insert();
  // The code opens for typing on the inserted row and closes again once that row is posted.
  EXPECT_FALSE(code->ReadOnly());
  code->SetAsString(QStringLiteral("BP-NEW"));
  master.Post();
  EXPECT_TRUE(code->ReadOnly());
  const int32_t fresh = master.GetRecordID();
  EXPECT_TRUE(m.DetailTable_->IsEmpty());

  const int32_t item = SKUItem(0), other = SKUItem(3);
  ComPtr<IOVMasterData> selection = Selected({item});
  TOVDragObject drag(selection.get(), nullptr, form->DetailGrid);
  // Nothing to drop onto in an empty item grid.
  EXPECT_FALSE(form->GridDragOver(form->DetailGrid, &drag, dsDragEnter));
  form->GridDragOver(form->DetailGrid, &drag, dsDragLeave);

  // While an accepted drag is over the applet, the selector's notifications wait.
  Select(form, selection.get());
  EXPECT_EQ(m.SelectedItemID(), item);
  // The same drag that the empty item grid refused is accepted over the buyers, which starts the
  // waiting checked next.
  ASSERT_TRUE(form->GridDragOver(form->MasterGrid, &drag, dsDragEnter));
  ComPtr<IOVMasterData> moved = Selected({other, item});
  Select(form, moved.get());
  EXPECT_EQ(m.SelectedItemID(), item);
  EXPECT_EQ(form->SelectedItemCount, 1);
  // Leaving an accepted drag resets AcceptDrop and has the master's data source enabled again.
  EXPECT_TRUE(form->GridDragOver(form->MasterGrid, &drag, dsDragLeave));
  EXPECT_FALSE(form->AcceptDrop);
  EXPECT_TRUE(m.MasterDS->Enabled());
  // Sent again after the leave, the same context takes effect and the count goes from 1 to 2.
  Select(form, moved.get());
  EXPECT_EQ(form->SelectedItemCount, 2);

  // Drawing the buyers/planners reads the links of the selected item once, not per row.
  Select(form, selection.get());
  const int loads = m.LinkListLoads;
  // grab() paints the widget into a pixmap, which runs the cell drawing; the size gives the grid
  // room for rows. The second grab after Last() covers the rows at the end.
  form->MasterGrid->resize(600, 400);
  (void)form->MasterGrid->grab();
  master.Last();
  (void)form->MasterGrid->grab();
  EXPECT_EQ(m.LinkListLoads, loads);
  EXPECT_TRUE(master.FindRecordID(fresh));
}

TEST_F(BuyerPlannerTest, TheContextNamesTheBuyerAndTheItemAndThePageTokenRepublishes) {
  TOVBuyerPlannerForm* form = Open();
  ASSERT_TRUE(form);
  TOVBuyerPlannerDataModule& m = *form->DataModule;
  const int32_t buyer = FirstBuyer(form, [](TOVTable& t) { return Count(t) >= 1; });
  ASSERT_NE(buyer, COVAPIInvalidRecordID);
  form->RefreshContext();
  ComPtr<IOVMasterData> own = form->GetMasterInterface();
  OleVariant value;
  own->Get_ValueForKey(QStringLiteral("BOBuyerPlanner.Id"), 0, value);
  EXPECT_EQ(value.ToInteger(), buyer);
  own->Get_ValueForKey(QStringLiteral("BOWarehouseItem.Id"), 0, value);
  EXPECT_EQ(value.ToInteger(), m.DetailTable_->GetRecordID());
  // Emptying the form's own context makes a later publication visible as a count that rises from
  // 0.
  own->Clear();
  OleVariant other(int32_t(1)), shown(int32_t(0));
  bool passOn = true;
  // Value 1 for the page token leaves the context empty, while value 0 fills it again with two
  // entries, the buyer and the item.
  form->NotificationFromContainer(ItemGroupingPageChangedToken, other, passOn);
  int32_t count = -1;
  own->Get_Count(count);
  EXPECT_EQ(count, 0);
  form->NotificationFromContainer(ItemGroupingPageChangedToken, shown, passOn);
  own->Get_Count(count);
  EXPECT_EQ(count, 2);
}

TEST_F(BuyerPlannerTest, TheDemoHasAnItemWithTwoBuyersPlanners) {
  TOVBuyerPlannerForm* form = Open();
  ASSERT_TRUE(form);
  // Counts the buyers per item over all stored links. An item listed under two buyers ends at 2,
  // and an entry of exactly 2 is what the test asks for.
  std::map<int32_t, int> buyersOf;
  TOVTable& master = *form->DataModule->MasterTable_;
  for (master.First(); !master.Eof(); master.Next())
    for (int32_t item : StoredItems(master.GetRecordID())) ++buyersOf[item];
  EXPECT_TRUE(std::any_of(buyersOf.begin(), buyersOf.end(), [](const auto& entry) { return entry.second == 2; }));
}

}  // namespace
