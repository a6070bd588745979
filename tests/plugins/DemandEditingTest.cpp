// Customer order line editing over the small demo: the columns each table
// state opens, the status texts, the cell buttons and the lookups they
// restrict, the Order Code button and the Customer Order dialog it opens,
// duplicating a line and a failed post; and the three dependent-demand grids.
#include "tests/osframework/DemoDataApplets.h"

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/demandmanagement/OVCustomerOrderModalForm_FRM.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"
#include "tests/plugins/DemandGridFixture.h"

namespace {

using TEntries = std::vector<std::pair<QString, OleVariant>>;

// With the common plug-in's type/status mapper, as the program has it.
class TMappedDemandServices : public TImplements<TDemandServices, IOVMapperService> {
  OV_CLASS(TMappedDemandServices, TDemandServices)
 public:
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  // Only the type/status mapper is known; any other name gets an empty pointer. Each request
  // creates a new mapper, which the returned pointer keeps alive.
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

// Sets up the order line grid with its verb and lets the tests play the user. Running the verb
// opens a real Customer Order dialog, kept in Orders, and AnswerLookup decides beforehand what the
// next lookup dialog picks. The helpers leave tables on the record they found, and the tests read
// on from there.
class DemandEditingTest : public DemandGridTest {
 protected:
  TFormServicesDouble* CreateServices() override { return new TMappedDemandServices; }
  void SetUp() override {
    DemandGridTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this line the
    // code below would go on with objects that may not have been created.
    if (HasFatalFailure()) return;
    // The handler below finds the verb's number with NumberOf(guid), so the verb has to be on the
    // plug-in before it is run.
    plugIn->AddVerb(CustomerOrdersVerbGUID);
    // Takes the place of running a verb in the main window: notes the GUID, creates the dialog
    // inside the container it is given and hands back the form's controller as the applet.
    // Executed therefore counts how often a verb was really run, as against an open dialog being
    // reused.
    browser->OnExecuteVerb = [this](const QString& guid, IDispatch* container) {
      Executed << guid;
      auto* dialog = TOVForm::Create<TOVCustomerOrderModalForm>(TOVContainedFormArgs{
          QStringLiteral("CustomerOrderModalForm"), QueryTo<IOVContainerForm>(container),
          ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)), plugIn->NumberOf(guid), {}});
      Orders = dialog;
      dialog->Show();
      return OleVariant(ComPtr<IUnknown>(dialog->FormControler()->GetUnknown()));
    };
  }
  void TearDown() override {
    // A dialog still open is closed and its posted events are run before the base class takes down
    // the forms around it.
    if (Orders) Orders->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    DemandGridTest::TearDown();
  }
  // Each call makes another form in the same view and shows it before its tables are opened. The
  // tests start with the table open in browse state.
  TOVCOLineGridForm* Lines() {
    auto* lines = Make<TOVCOLineGridForm>(QStringLiteral("Lines"), Intf(view).get());
    ShowAll(lines);
    lines->OpenGridTables();
    return lines;
  }
  // Unlike Lines, this opens no table: the dependent-demand grids open theirs when a test calls
  // Notified with a master.
  template <class T>
  T* Grid(const QString& name) {
    auto* grid = Make<T>(name, Intf(view).get());
    ShowAll(grid);
    return grid;
  }
  // Builds a master context holding just these entries, all with operator 0. Each call uses a new
  // sites applet named by the counter (Master1, Master2 and so on), so nothing is left over from
  // an earlier context.
  ComPtr<IOVMasterData> Master(const TEntries& entries) {
    ComPtr<IOVMasterData> master = Sites(QStringLiteral("Master%1").arg(++m_masters))->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // Clicks the cell button of the line's column of field.
  static void Click(TOVCOLineGridForm* lines, const QString& field) {
    // The handler works on the selected column, so the column is selected first and checked by
    // name. Without the check a missing column would press the button of another cell.
    SelectDemandColumn(lines->COLineDBGrd, field);
    ASSERT_EQ(lines->COLineDBGrd->SelectedField()->FieldName(), field);
    lines->COLineDBGrdEditButtonClick(lines->COLineDBGrd);
  }
  // Answers the next lookup: records what it lists, goes to the record pick chooses and says OK (or Cancel).
  void AnswerLookup(TOVTable* table, std::function<bool(TOVTable*)> pick, int answer = mrOk) {
    // The lambda runs later, when the dialog comes up, so it copies its arguments. It stays in
    // place until OnDialog is set again and would answer further dialogs too. The table is walked
    // twice: once to list all codes, once to stop at the first record pick accepts. If pick
    // accepts none, the table is left at its end.
    OnDialog = [=, this](const TModalDialog&) {
      Listed.clear();
      for (table->First(); !table->Eof(); table->Next())
        Listed << table->FieldByName(QStringLiteral("code"))->AsString();
      for (table->First(); !table->Eof(); table->Next())
        if (pick(table)) break;
      return answer;
    };
  }
  static int32_t Int(TDataSet* table, const char* field) {
    return table->FieldByName(QString::fromLatin1(field))->AsInteger();
  }
  static QString Str(TDataSet* table, const char* field) {
    return table->FieldByName(QString::fromLatin1(field))->AsString();
  }
  static bool Null(TDataSet* table, const char* field) { return table->FieldByName(QString::fromLatin1(field))->IsNull(); }
  // A line of the table whose fields pass; false when none does.
  static bool Find(TOVTable* table, const std::function<bool(TOVTable*)>& pick) {
    // On success the table stays on the line that was found, and callers read its fields straight
    // afterwards.
    for (table->First(); !table->Eof(); table->Next())
      if (pick(table)) return true;
    return false;
  }

  // Listed holds the codes of the latest lookup only, while Executed grows over the whole test.
  QStringList Executed, Listed;
  // Turns null once the dialog is deleted, which is how the tests see that it has closed.
  QPointer<TOVCustomerOrderModalForm> Orders;

 private:
  // Numbers the master applets so that each gets a name of its own.
  int m_masters = 0;
};

// ---- editability

TEST_F(DemandEditingTest, EachTableStateGivesTheColumnsTheirButtonAndReadOnlyFlag) {
  TOVCOLineGridForm* lines = Lines();
  ASSERT_FALSE(lines->IsKTVSchema);
  TOVTable* table = lines->COLineTbl_;
  // (field, inserting: button, read-only; other states: button, read-only)
  struct Row {
    const char* field;
    TColumnButtonStyle insertButton;
    bool insertReadOnly;
    TColumnButtonStyle otherButton;
    bool otherReadOnly;
  };
  // Outside inserting, five of these columns lose their button and become read-only. The order
  // code is read-only too but keeps its button, because a click there while browsing opens the
  // order dialog instead of changing the line.
  const Row rows[] = {
      {"warehouseItemP.siteP.code", cbsEllipsis, false, cbsNone, true},
      {"warehouseItemP.warehouseP.code", cbsEllipsis, false, cbsNone, true},
      {"warehouseItemP.code", cbsEllipsis, false, cbsNone, true},
      {"shipTocustomerP.code", cbsEllipsis, false, cbsNone, true},
      {"requestedDate", cbsEllipsis, false, cbsNone, true},
      {"customerOrderP.code", cbsEllipsis, false, cbsEllipsis, true},
      // Not on a KTV schema: the committed date stays open with its button.
      {"committedDate", cbsEllipsis, false, cbsEllipsis, false},
  };
  // These columns are typed into directly. They are open only while inserting, so an existing line
  // keeps them read-only in dsEdit as well as in dsBrowse.
  const char* plainColumns[] = {"sequenceNumber", "code", "requestedQuantity", "salesPrice"};
  for (TDataSetState state : {dsEdit, dsInsert, dsBrowse}) {
    SCOPED_TRACE(int(state));
    if (state == dsEdit) table->Edit();
    if (state == dsInsert) table->Insert();
    if (state == dsBrowse) table->Cancel();
    // The expected values are chosen by the state, so it is confirmed first. For requestedDate,
    // dsInsert expects a button and an open column, while dsEdit and dsBrowse expect no button and
    // a read-only one.
    ASSERT_EQ(table->State(), state);
    const bool inserting = state == dsInsert;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.field);
      TColumn* column = FindDemandColumn(lines->COLineDBGrd, QString::fromLatin1(row.field));
      EXPECT_EQ(column->ButtonStyle(), inserting ? row.insertButton : row.otherButton);
      EXPECT_EQ(column->ReadOnly(), inserting ? row.insertReadOnly : row.otherReadOnly);
    }
    for (const char* field : plainColumns)
      EXPECT_EQ(FindDemandColumn(lines->COLineDBGrd, QString::fromLatin1(field))->ReadOnly(), !inserting) << field;
    // The new line is dropped here, so the browse turn starts without a pending insert.
    if (state == dsInsert) table->Cancel();
  }
}

TEST_F(DemandEditingTest, StatusTextsComeFromTheValueListAndAnUnknownTextLeavesTheField) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable* table = lines->COLineTbl_;
  TField* status = table->FieldByName(QStringLiteral("status"));
  // Collects the different status values, so that the check after the loop can tell whether enough
  // of them were met.
  std::set<int32_t> seen;
  for (table->First(); !table->Eof(); table->Next()) {
    const int32_t value = status->AsInteger();
    seen.insert(value);
    // The field stores a number and shows the text that the lookup data set has for it; both sides
    // start from the same value.
    EXPECT_EQ(status->DisplayText(), lines->COLineTbl_Status_LookupDataSet->LookupKey(value));
    EXPECT_FALSE(status->DisplayText().isEmpty()) << value;
  }
  // With at least three different values, one fixed text for all lines could not pass.
  EXPECT_GE(seen.size(), 3u);
  table->First();
  const int32_t before = status->AsInteger();
  // The new status has to differ from the old one for the write to show: a line with status 3 gets
  // 2, any other gets 3.
  const int32_t other = before == 3 ? 2 : 3;
  const QString otherText = lines->COLineTbl_Status_LookupDataSet->LookupKey(other);
  table->Edit();
  status->SetText(otherText);
  EXPECT_EQ(status->AsInteger(), other);
  status->SetText(QStringLiteral("No such status"));
  // The unknown text neither raises nor writes. The field keeps the value set just before within
  // the same edit, not the one the line had at first.
  EXPECT_EQ(status->AsInteger(), other);
  table->Cancel();
  EXPECT_EQ(status->AsInteger(), before);
}

// ---- cell buttons

TEST_F(DemandEditingTest, TheSameSiteKeepsWarehouseAndItemAnotherClearsBothAndCancelChangesNothing) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable* table = lines->COLineTbl_;
  table->First();
  // Remembered before the first click, as the lookups below are judged by what happens to these
  // three ids.
  const int32_t site = Int(table, "warehouseItemP.siteP");
  const int32_t item = Int(table, "warehouseItemP");
  const int32_t warehouse = Int(table, "warehouseItemP.warehouseP");
  // Cancel: no edit, nothing written.
  AnswerLookup(lines->LkpSiteTbl_, [&](TOVTable* sites) { return sites->GetRecordID() != site; }, mrCancel);
  Click(lines, QStringLiteral("warehouseItemP.siteP.code"));
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(Int(table, "warehouseItemP"), item);
  // The same site.
  AnswerLookup(lines->LkpSiteTbl_, [&](TOVTable* sites) { return sites->GetRecordID() == site; });
  Click(lines, QStringLiteral("warehouseItemP.siteP.code"));
  // Confirming the same site does put the table into edit, although site, warehouse and item keep
  // their values.
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_EQ(Int(table, "warehouseItemP"), item);
  EXPECT_EQ(Int(table, "warehouseItemP.warehouseP"), warehouse);
  // Another site.
  AnswerLookup(lines->LkpSiteTbl_, [&](TOVTable* sites) { return sites->GetRecordID() != site; });
  Click(lines, QStringLiteral("warehouseItemP.siteP.code"));
  // The line is still in edit from the click before, so this change comes on top of it.
  EXPECT_NE(Int(table, "warehouseItemP.siteP"), site);
  // The lookup table still stands on the record that was picked, so its code is the text expected
  // in the line.
  EXPECT_EQ(Str(table, "warehouseItemP.siteP.code"), Str(lines->LkpSiteTbl_, "code"));
  // Warehouse and item were chosen under the old site. The price goes with them, because it is
  // filled in from the chosen item.
  for (const char* cleared : {"warehouseItemP.warehouseP", "warehouseItemP.warehouseP.code", "warehouseItemP",
                              "warehouseItemP.code", "warehouseItemP.UOM", "salesPrice"})
    EXPECT_TRUE(Null(table, cleared)) << cleared;
  table->Cancel();
}

TEST_F(DemandEditingTest, TheWarehouseAndItemLookupsFollowWhatTheLineAlreadyHas) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable* table = lines->COLineTbl_;
  // Reads every warehouse through a table of its own, without the restrictions put on the lookup
  // table, to have a number to compare with. It shares the lines' transaction so that both see the
  // same data. The lambda is called on the spot, so the name holds the list.
  const auto allWarehouses = [&] {
    QStringList codes;
    TOVTable all(nullptr);
    all.SetTableName(QStringLiteral("BOWarehouse"));
    all.SetTransaction(table->Transaction().get());
    all.AddFieldByName(QStringLiteral("code"));
    all.Open();
    for (all.First(); !all.Eof(); all.Next()) codes << all.FieldByName(QStringLiteral("code"))->AsString();
    return codes;
  }();
  // A new line has neither site nor warehouse, which is the case where the lookup must not be
  // restricted.
  table->Insert();
  // No site: every warehouse, and the chosen one's site filled in.
  AnswerLookup(lines->LkpDetailWarehouseTbl_, [](TOVTable* w) { return !w->FieldByName(QStringLiteral("siteP"))->IsNull(); });
  Click(lines, QStringLiteral("warehouseItemP.warehouseP.code"));
  EXPECT_EQ(Listed.size(), allWarehouses.size());
  // The pick accepted only a warehouse that has a site, so there is a real site id and code to
  // compare in the next two checks.
  EXPECT_EQ(Int(table, "warehouseItemP.warehouseP"), lines->LkpDetailWarehouseTbl_->GetRecordID());
  EXPECT_EQ(Int(table, "warehouseItemP.siteP"), Int(lines->LkpDetailWarehouseTbl_, "siteP"));
  EXPECT_EQ(Str(table, "warehouseItemP.siteP.code"), Str(lines->LkpDetailWarehouseTbl_, "siteP.code"));
  // With a warehouse: only its stock-keeping items, and only item and price written.
  const int32_t site = Int(table, "warehouseItemP.siteP"), warehouse = Int(table, "warehouseItemP.warehouseP");
  // A marker that the item lookup would overwrite if it wrote the site code again. Comparing with
  // the real code could not tell a rewrite from no write.
  table->FieldByName(QStringLiteral("warehouseItemP.siteP.code"))->SetAsString(QStringLiteral("KEPT"));
  AnswerLookup(lines->LkpDetailWarehouseSKUItemTbl_, [](TOVTable*) { return true; });
  Click(lines, QStringLiteral("warehouseItemP.code"));
  ASSERT_FALSE(Listed.isEmpty());
  TOVTable* items = lines->LkpDetailWarehouseSKUItemTbl_;
  // Each item offered must belong to the line's warehouse; this walks the table as the lookup
  // restricted it.
  for (items->First(); !items->Eof(); items->Next()) EXPECT_EQ(Int(items, "warehouseP"), warehouse);
  // The loop has run to the end of the table. The pick accepted the first record, so the table
  // goes back there before it is compared with the line.
  items->First();
  EXPECT_EQ(Int(table, "warehouseItemP"), items->GetRecordID());
  EXPECT_EQ(Str(table, "warehouseItemP.code"), Str(items, "code"));
  EXPECT_EQ(table->FieldByName(QStringLiteral("salesPrice"))->AsFloat(), items->FieldByName(QStringLiteral("salesPrice"))->AsFloat());
  EXPECT_EQ(Str(table, "warehouseItemP.siteP.code"), QStringLiteral("KEPT")) << "site and warehouse are not written";
  EXPECT_EQ(Int(table, "warehouseItemP.siteP"), site);
  table->Cancel();
  // No warehouse and no site: every item; the chosen one brings both.
  table->Insert();
  AnswerLookup(lines->LkpDetailWarehouseSKUItemTbl_, [](TOVTable* i) { return !i->FieldByName(QStringLiteral("warehouseP"))->IsNull(); });
  Click(lines, QStringLiteral("warehouseItemP.code"));
  EXPECT_GT(Listed.size(), 10);
  // The same lookup table is used again and now stands on the newly picked item, so its fields
  // give the expected warehouse and site.
  EXPECT_EQ(Int(table, "warehouseItemP.warehouseP"), Int(items, "warehouseP"));
  EXPECT_EQ(Str(table, "warehouseItemP.warehouseP.code"), Str(items, "warehouseP.code"));
  EXPECT_EQ(Int(table, "warehouseItemP.siteP"), Int(items, "siteP"));
  EXPECT_EQ(Str(table, "warehouseItemP.siteP.code"), Str(items, "siteP.code"));
  table->Cancel();
}

// ---- the order code and the Customer Order dialog

TEST_F(DemandEditingTest, TheOrderCodePicksWhileInsertingOpensTheDialogOnceWhileBrowsingAndDoesNothingWhileEditing) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable* table = lines->COLineTbl_;
  // Without the verb a click while browsing opens nothing, so the checks further down would fail
  // for another reason.
  ASSERT_TRUE(lines->CustomerOrdersVerbAvailable);
  table->Insert();
  AnswerLookup(lines->LkpCustomerOrderTbl_, [](TOVTable* o) { return !o->FieldByName(QStringLiteral("sellToCustomerP.code"))->IsNull(); });
  Click(lines, QStringLiteral("customerOrderP.code"));
  EXPECT_EQ(Int(table, "customerOrderP"), lines->LkpCustomerOrderTbl_->GetRecordID());
  // The line holds the order's fields under a prefix: "code" of the lookup is compared with
  // "customerOrderP.code" of the line.
  for (const char* field : {"code", "sellToCustomerP.code", "sellToCustomerP.type"})
    EXPECT_EQ(table->FieldByName(QStringLiteral("customerOrderP.") + QString::fromLatin1(field))->Value(),
              lines->LkpCustomerOrderTbl_->FieldByName(QString::fromLatin1(field))->Value())
        << field;
  // Picking an order during an insert goes through the lookup alone and runs no verb.
  EXPECT_TRUE(Executed.isEmpty());
  table->Cancel();
  // The prepared answer is removed, so a lookup that came up in the clicks below would not be
  // quietly answered by it.
  OnDialog = nullptr;

  table->Edit();
  Click(lines, QStringLiteral("customerOrderP.code"));
  EXPECT_TRUE(Executed.isEmpty()) << "nothing while editing";
  table->Cancel();

  // Now the table is browsing, so the click runs the verb, and the handler from SetUp creates the
  // dialog and sets Orders.
  Click(lines, QStringLiteral("customerOrderP.code"));
  ASSERT_EQ(Executed, QStringList{CustomerOrdersVerbGUID});
  ASSERT_TRUE(Orders);
  Click(lines, QStringLiteral("customerOrderP.code"));
  EXPECT_EQ(Executed.size(), 1) << "the open dialog is brought to the front, no second one";

  browser->Denied << CustomerOrdersVerbGUID;
  // The verb is denied before this form is created, and the new form then reports it as not
  // available.
  TOVCOLineGridForm* denied = Lines();
  EXPECT_FALSE(denied->CustomerOrdersVerbAvailable);
  // The open dialog is closed first. Otherwise a click that runs no verb could also mean that the
  // existing dialog was brought to the front.
  Close(Orders);
  Click(denied, QStringLiteral("customerOrderP.code"));
  EXPECT_EQ(Executed.size(), 1);
}

TEST_F(DemandEditingTest, TheCustomerOrderDialogFollowsTheLineAndShowsItsOrder) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable* table = lines->COLineTbl_;
  table->First();
  Click(lines, QStringLiteral("customerOrderP.code"));
  ASSERT_TRUE(Orders);
  TOVCustomerOrderModalForm* dialog = Orders;
  EXPECT_EQ(dialog->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(dialog->PMStayOnTop->Checked());
  // The place is worked out from the screen size: on 1920 x 1080 the left edge is (1920 - 324) / 2
  // = 798 and the top (1080 - 335) / 2 = 372.5, rounded to 373.
  EXPECT_EQ(QRect(dialog->pos(), dialog->size()),
            QRect(qRound((Screen().Width() - 324) / 2.0), qRound((Screen().Height() - 335) / 2.0), 324, 335))
      << "first opened: centred, 324 x 335";
  // The current line's order, after the settled notification.
  auto shown = [&] { return dialog->CustomerOrderTable_->Active() ? dialog->CodeDBEdit->text() : QString(); };
  // Counts the lines of each order, and the next step picks a line whose order has more than one.
  // The line count shown in the dialog is then checked against something other than 1.
  std::map<int32_t, int> linesOf;
  for (table->First(); !table->Eof(); table->Next()) ++linesOf[Int(table, "customerOrderP")];
  ASSERT_TRUE(Find(table, [&](TOVTable* t) { return linesOf[Int(t, "customerOrderP")] > 1; }));
  const QString first = Str(table, "customerOrderP.code");
  // The test calls Notified itself with the grid's master data, so the dialog's fields can be read
  // on the next line.
  dialog->Notified(lines->GetMasterInterface().get(), true);
  EXPECT_EQ(shown(), first);
  EXPECT_EQ(dialog->COLineCountDBEdit->text(), QString::number(linesOf[Int(table, "customerOrderP")]));
  EXPECT_EQ(dialog->SellToCustomerDBEdit->text(), Str(table, "customerOrderP.sellToCustomerP.code"));
  EXPECT_TRUE(dialog->SyncShipmentDBCheckBox->ReadOnly());
  // Moves to a line of a different order, because a dialog that never refreshed would still show
  // the right code for the first one.
  ASSERT_TRUE(Find(table, [&](TOVTable* t) { return Str(t, "customerOrderP.code") != first; }));
  dialog->Notified(lines->GetMasterInterface().get(), true);
  EXPECT_EQ(shown(), Str(table, "customerOrderP.code"));
  // Two order ids, none, or one that does not exist: empty.
  const OleVariant id(Int(table, "customerOrderP"));
  // The first case gives the same id twice: two entries leave the dialog empty even though both
  // name one existing order.
  for (const TEntries& entries : {TEntries{{QStringLiteral("BOCustomerOrder.Id"), id}, {QStringLiteral("BOCustomerOrder.Id"), id}},
                                  TEntries{{QStringLiteral("BOCustomerOrder.Id"), OleVariant::Null()}},
                                  TEntries{{QStringLiteral("BOCustomerOrder.Id"), OleVariant(int32_t(99999999))}}}) {
    // Each turn first shows a valid order, so that the empty result is the work of this case and
    // not left over from the turn before.
    dialog->Notified(Master({{QStringLiteral("BOCustomerOrder.Id"), id}}).get(), true);
    ASSERT_FALSE(shown().isEmpty());
    dialog->Notified(Master(entries).get(), true);
    EXPECT_TRUE(shown().isEmpty());
    // When its table is closed, shown() gives an empty text without looking at the edit. This
    // reads the edit itself, so an old code still on display is caught.
    EXPECT_TRUE(dialog->CodeDBEdit->text().isEmpty());
  }
  // Its place is kept for the next opening; Close closes it.
  dialog->SetBounds(40, 50, 330, 340);
  // The bounds set just before differ from the 324 x 335 of a first opening, so the last check can
  // tell a kept place from the default one.
  dialog->ModalButtonBar->ModalButton(ovmbOk)->click();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Orders) << "Close closes the dialog";
  Click(lines, QStringLiteral("customerOrderP.code"));
  ASSERT_TRUE(Orders);
  EXPECT_EQ(QRect(Orders->pos(), Orders->size()), QRect(40, 50, 330, 340));
}

TEST_F(DemandEditingTest, TheDemoOrdersCarryTheTotalsOfTheirLinesAndSomeSynchronizedShipments) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable orders(nullptr);
  orders.SetTableName(QStringLiteral("BOCustomerOrder"));
  // The orders are read in the transaction of the lines, so totals and lines come from the same
  // state of the data.
  orders.SetTransaction(lines->COLineTbl_->Transaction().get());
  for (const char* field : {"totalValue", "totalRevenue", "totalProfit", "synchronizeShipment"})
    orders.AddFieldByName(QString::fromLatin1(field));
  orders.Open();
  // Sums quantity times sales price for each order id: lines of 5 at 2.50 and 2 at 10.00 give
  // 32.50. An order without lines is not in the map, reads as 0 and must then carry a total
  // revenue of 0.
  std::map<int32_t, double> revenue;
  TOVTable* table = lines->COLineTbl_;
  for (table->First(); !table->Eof(); table->Next())
    revenue[Int(table, "customerOrderP")] += table->FieldByName(QStringLiteral("quantity"))->AsFloat() *
                                             table->FieldByName(QStringLiteral("salesPrice"))->AsFloat();
  int synchronized = 0;
  for (orders.First(); !orders.Eof(); orders.Next()) {
    EXPECT_NEAR(orders.FieldByName(QStringLiteral("totalRevenue"))->AsFloat(), revenue[orders.GetRecordID()], 0.01);
    EXPECT_GT(orders.FieldByName(QStringLiteral("totalValue"))->AsFloat(), 0);
    synchronized += orders.FieldByName(QStringLiteral("synchronizeShipment"))->AsBoolean() ? 1 : 0;
  }
  // Some orders but not all are synchronized, so the demo data has both states of the check box.
  EXPECT_GT(synchronized, 0);
  EXPECT_LT(synchronized, orders.RecordCount());
}

// ---- duplicate, new lines, failed posts

TEST_F(DemandEditingTest, DuplicateCopiesTheLineButItsCodeStatusAndConsumptionTypeAndPutsTheCursorOnTheCode) {
  TOVCOLineGridForm* lines = Lines();
  TOVTable* table = lines->COLineTbl_;
  // The source line must differ from the defaults: with status 1 or consumption type 1, a copied
  // value would look the same as a default. Both dates must be filled, so that their copies are
  // compared with something.
  ASSERT_TRUE(Find(table, [](TOVTable* t) {
    return Int(t, "status") != 1 && Int(t, "consumptionType") != 1 && !Null(t, "committedDate") && !Null(t, "requestedDate");
  })) << "a line whose status and consumption type are not the defaults";
  const QStringList copied = {"sequenceNumber", "quantity", "salesPrice", "priority", "requestedQuantity",
                              "shipTocustomerP", "shipTocustomerP.code", "warehouseItemP.siteP", "warehouseItemP.siteP.code",
                              "warehouseItemP.warehouseP", "warehouseItemP.warehouseP.code", "warehouseItemP",
                              "warehouseItemP.code", "customerOrderP", "customerOrderP.code", "requestedDate", "committedDate"};
  std::vector<QString> values;
  // The texts are kept before the click, since afterwards the table stands on the new line and the
  // source can no longer be read from it.
  for (const QString& name : copied) values.push_back(table->FieldByName(name)->AsString());
  lines->DuplicateSpeedButton->click();
  ASSERT_EQ(table->State(), dsInsert);
  for (int i = 0; i < copied.size(); ++i) EXPECT_EQ(table->FieldByName(copied[i])->AsString(), values[size_t(i)]) << copied[i].toStdString();
  EXPECT_TRUE(Null(table, "code"));
  EXPECT_EQ(Int(table, "status"), 1) << "the new line's default, not the copied status";
  EXPECT_EQ(Int(table, "consumptionType"), 1);
  // The due date is not among the copied fields: the new line gets today's date, whatever the
  // source line has.
  EXPECT_EQ(table->FieldByName(QStringLiteral("dueDate"))->AsDateTime(), Date());
  EXPECT_EQ(lines->COLineDBGrd->SelectedField(), table->FieldByName(QStringLiteral("code")));
  EXPECT_EQ(lines->COLineDBGrd->SelectedRows().Count(), 0);
  EXPECT_FALSE(lines->DuplicateSpeedButton->isEnabled());
  // Controls left disabled would keep the grid from following the table after the button has done
  // its work.
  EXPECT_FALSE(table->ControlsDisabled());
  // The insert is cancelled through the navigator, as a user would do it; Duplicate comes back
  // once no new line is pending.
  lines->COLineDBNvgtr->BtnClick(nbCancel);
  EXPECT_TRUE(lines->DuplicateSpeedButton->isEnabled());
  // With Due Date hidden a new line gets no due date.
  FindDemandColumn(lines->COLineDBGrd, QStringLiteral("dueDate"))->SetVisible(false);
  table->Insert();
  // The default date is bound to the column: while Due Date is hidden the field stays Null instead
  // of getting a date the user could not see.
  EXPECT_TRUE(Null(table, "dueDate"));
  table->Cancel();
}

TEST_F(DemandEditingTest, OnTheActualPlanTheQuestionComesFirstAndNoLeavesNoLineAndTheControlsEnabled) {
  // The second document gets a session of its own, set up from the fixture's session and
  // connected. It is handed over through NextSession, so this has to happen before the document is
  // created.
  ComPtr<TOVSessionInterface> own = new TOVSessionInterface;
  own->Assign_(session.get());
  own->Connect();
  TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(own.get()));
  // The document name is what makes this the actual plan; the view and the grid are then created
  // inside it, one within the other.
  actualPlan = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{ActualPlanDocumentName, false, Intf(host), QString()});
  actualView = Make<TDataAppletView>(QStringLiteral("ActualView"), Intf(actualPlan).get());
  auto* lines = Make<TOVCOLineGridForm>(QStringLiteral("ActualLines"), Intf(actualView).get());
  // The forms are shown from the outermost inwards, and the tables are opened only after that.
  for (TForm* form : std::initializer_list<TForm*>{host, actualPlan, actualView, lines}) form->Show();
  lines->OpenGridTables();
  TOVTable* table = lines->COLineTbl_;
  // Taken before the first click, so that a line added in spite of the No would show in the count.
  const int rows = table->RecordCount();
  Answer = mrNo;
  lines->DuplicateSpeedButton->click();
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].startsWith(QStringLiteral("Creating entries in the Demand Plan"))) << Dialogs[0].toStdString();
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(table->RecordCount(), rows);
  EXPECT_FALSE(table->ControlsDisabled());
  EXPECT_TRUE(lines->DuplicateSpeedButton->isEnabled());
  // The question is asked again on the next click. After a Yes the same button goes on to a new
  // line, so two dialogs have been recorded in all.
  Answer = mrYes;
  lines->DuplicateSpeedButton->click();
  EXPECT_EQ(Dialogs.size(), 2);
  EXPECT_EQ(table->State(), dsInsert);
  table->Cancel();
}

TEST_F(DemandEditingTest, AFailedPostEndsSilentlyAndLeavesTheLineInEditWithDuplicateEnabled) {
  TOVCOLineGridForm* lines = Lines();
  EXPECT_FALSE(lines->DuplicateSpeedButton->Glyph().isNull());
  TOVTable* table = lines->COLineTbl_;
  table->First();
  // Duplicating gives a line that is already filled in. Only its code and item are then changed,
  // so the refusal can be put down to the item.
  lines->DuplicateSpeedButton->click();
  ASSERT_FALSE(lines->DuplicateSpeedButton->isEnabled());
  // An item that does not exist: the server refuses the line.
  table->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("FAILED-1"));
  // The id is written straight into the field, because the item lookup could only offer existing
  // records.
  table->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(99999999);
  // Cleared here, so that the check below counts only messages shown by the post.
  Dialogs.clear();
  // EAbort is the VCL's silent exception: it stops the operation, and the application's default
  // handling shows no message for it.
  EXPECT_THROW(table->Post(), EAbort);
  // The line stays pending with what was entered, so it can be corrected and posted again, or
  // cancelled.
  EXPECT_EQ(table->State(), dsInsert);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
  // The button was off while the new line was being entered. After the failed post it is on again,
  // although the insert is still pending.
  EXPECT_TRUE(lines->DuplicateSpeedButton->isEnabled());
  table->Cancel();
}

// ---- dependent demand

class DependentDemandTest : public DemandEditingTest {
 protected:
  // The values of one demand record, copied out so that expected counts can be worked out without
  // the grid's own filter.
  struct TRow {
    int32_t id, type, status, step, order;
    OleVariant due, actual;
  };
  // Reads all dependent demand without a filter, using the given table only for its transaction.
  // The rows are filled by position, so the order of the values has to match the members of TRow:
  // id, type, status, step, order, due and actual date.
  std::vector<TRow> AllDependent(TOVTable* in) {
    TOVTable all(nullptr);
    all.SetTableName(QStringLiteral("BOSOStepDemandTransaction"));
    all.SetTransaction(in->Transaction().get());
    const QStringList fields = {"type", "SOStepP.plannedSupplyOrderP.status", "SOStepP", "SOStepP.plannedSupplyOrderP",
                                "dueDate", "actualDate"};
    for (const QString& field : fields) all.AddFieldByName(field);
    all.Open();
    std::vector<TRow> rows;
    for (all.First(); !all.Eof(); all.Next())
      rows.push_back({all.GetRecordID(), Int(&all, "type"), Int(&all, "SOStepP.plannedSupplyOrderP.status"),
                      Int(&all, "SOStepP"), Int(&all, "SOStepP.plannedSupplyOrderP"),
                      all.FieldByName(QStringLiteral("dueDate"))->Value(), all.FieldByName(QStringLiteral("actualDate"))->Value()});
    return rows;
  }
  static QStringList Captions(TOVReportDBGrid* grid) {
    QStringList captions;
    for (int i = 0; i < grid->Columns().Count(); ++i) captions << grid->Columns().Items(i)->Title().Caption();
    return captions;
  }
  // Lists the keys in context order and keeps repeated ones, so a comparison checks order and
  // number as well as names.
  static QStringList Keys(IOVMasterData* master) {
    int32_t count = 0;
    master->Get_Count(count);
    QStringList keys;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      master->Get_Key(i, key);
      keys << key;
    }
    return keys;
  }
};

TEST_F(DependentDemandTest, EachGridListsOnlyItsTypeWithItsColumnsPageAndChooserCaption) {
  struct Case {
    TOVDependentDemandGridForm* grid;
    int32_t stored;
    int columns;
    int index;
    int32_t chooser;
    QStringList tail;  // the captions after the item columns
  };
  // Nine item columns come before each tail, and the totals agree with that: 9 + 6 = 15 for
  // production, 9 + 5 = 14 for distribution and 9 + 3 = 12 for substitution.
  const Case cases[] = {
      {Grid<TOVProductionDepGridForm>(QStringLiteral("Production")), 2, 15, 2, 13675,
       {"Supplying Order Code", "SO Step Code", "Status", "Used for Item", "Used for Warehouse", "Planning Item Group"}},
      {Grid<TOVDistributionDepGridForm>(QStringLiteral("Distribution")), 6, 14, 3, 13676,
       {"Supplying Order Code", "Destination Site", "Destination Warehouse", "Status", "Planning Item Group"}},
      {Grid<TOVSubstitutionDepGridForm>(QStringLiteral("Substitution")), 14, 12, 6, 13705,
       {"Substitution Order Code", "Substitution For", "Planning Item Group"}},
  };
  // The grid only lends its transaction here, so one read serves all three cases.
  const auto all = AllDependent(cases[0].grid->Table);
  ASSERT_FALSE(all.empty());
  // Status entry 3 alone: the demand of status-4 orders.
  const OleVariant fourOnly = VarArrayOf({OleVariant(false), OleVariant(false), OleVariant(false), OleVariant(true)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid->Name().toStdString());
    EXPECT_EQ(c.grid->GridIndex, c.index);
    EXPECT_EQ(c.grid->ColumnChooserDlg->DBGridLinks().Get_DBGridLink(0)->TabCaption(), services->Texts.value(c.chooser));
    EXPECT_EQ(c.grid->Grid->Columns().Count(), c.columns);
    EXPECT_EQ(Captions(c.grid->Grid).mid(9), c.tail);
    EXPECT_TRUE(c.grid->Grid->ReadOnly());
    EXPECT_TRUE(c.grid->Grid->Options().Contains(dgRowSelect));
    EXPECT_FALSE(c.grid->Grid->Options().Contains(dgMultiSelect));
    // Checked before any master has notified the grid: the type condition is there from the start
    // and is not brought in by a context.
    EXPECT_EQ(c.grid->Table->Filter().AsString(), QStringLiteral("type = %1").arg(c.stored)) << "the type condition alone";
    c.grid->Notified(Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)}}).get(), true);
    ASSERT_TRUE(c.grid->Table->Active());
    const auto ofType = std::count_if(all.begin(), all.end(), [&](const TRow& r) { return r.type == c.stored; });
    // Without records of this type, an empty grid would match an expected count of 0 and prove
    // nothing.
    EXPECT_GT(ofType, 0);
    EXPECT_EQ(c.grid->Table->RecordCount(), ofType);
    c.grid->Notified(Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)},
                             {QStringLiteral("SupplyOrderStatusFilter"), fourOnly}})
                         .get(),
                     true);
    // The type condition stays in front and the status condition is joined to it with AND, so a
    // status filter cannot bring in demand of another type.
    EXPECT_TRUE(c.grid->Table->Filter().AsString().startsWith(QStringLiteral("(type = %1 AND").arg(c.stored)))
        << c.grid->Table->Filter().AsString().toStdString();
    // The expected number comes from the unfiltered rows by the same two conditions, independent
    // of the filter text.
    EXPECT_EQ(c.grid->Table->RecordCount(),
              std::count_if(all.begin(), all.end(), [&](const TRow& r) { return r.type == c.stored && r.status == 4; }));
  }
  // Orders of every status carry dependent demand.
  std::set<int32_t> statuses;
  for (const TRow& r : all) statuses.insert(r.status);
  // All four statuses occur, so the filter on status 4 really had other records to leave out.
  EXPECT_EQ(statuses, (std::set<int32_t>{1, 2, 3, 4}));
  // The production grid's status texts, and its keys.
  TOVDependentDemandGridForm* production = cases[0].grid;
  // The loop left this grid filtered to status 4. A context without that filter is sent again
  // before its texts and keys are read.
  production->Notified(Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)}}).get(), true);
  EXPECT_FALSE(Str(production->Table, "SupplyOrderStatusLkp").isEmpty());
  EXPECT_EQ(Keys(production->GetMasterInterface().get()),
            (QStringList{"BOSupplyOrder.Id", "BOWarehouseItem.Id", "BODemandTransaction.Id"}));
  OleVariant id;
  // Index 0 asks for the first value under the key, which is the id of the record the grid stands
  // on.
  production->GetMasterInterface()->Get_ValueForKey(QStringLiteral("BODemandTransaction.Id"), 0, id);
  EXPECT_EQ(id.ToInteger(), production->Table->GetRecordID());
}

TEST_F(DependentDemandTest, TheDrillDownModesOfAStepAnOrderABucketAndATransaction) {
  auto* production = Grid<TOVProductionDepGridForm>(QStringLiteral("Production"));
  production->Notified(Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)}}).get(), true);
  const auto all = AllDependent(production->Table);
  // An existing production record supplies the step, order and transaction ids for the modes
  // below, so each of them has at least one match.
  const auto it = std::find_if(all.begin(), all.end(), [](const TRow& r) { return r.type == 2; });
  ASSERT_NE(it, all.end());
  const TRow row = *it;
  // The type condition is part of each expected count, because the grid keeps it in every mode: a
  // step's demand of another type must not be listed.
  auto count = [&](const std::function<bool(const TRow&)>& pick) {
    return int(std::count_if(all.begin(), all.end(), [&](const TRow& r) { return r.type == 2 && pick(r); }));
  };
  // A closed table gives -1, which no count can equal, so it cannot pass for an empty result.
  auto shown = [&] { return production->Table->Active() ? production->Table->RecordCount() : -1; };
  const TEntries refresh = {{QStringLiteral("RefreshFilterFields"), OleVariant(true)}};
  // Puts the refresh entry in front of the given ones and notifies the grid. The entries are taken
  // by value because the list is extended here.
  auto with = [&](TEntries entries) {
    entries.insert(entries.begin(), refresh.begin(), refresh.end());
    production->Notified(Master(entries).get(), true);
  };
  // A mode is a flag together with the id it needs: the flag chooses which field is compared, the
  // id gives the value.
  with({{QStringLiteral("Show_DependentDemandForSOStep"), OleVariant(true)}, {QStringLiteral("BOSOStep.Id"), OleVariant(row.step)}});
  EXPECT_EQ(shown(), count([&](const TRow& r) { return r.step == row.step; }));
  with({{QStringLiteral("Show_DependentDemandForSupplyOrder"), OleVariant(true)},
        {QStringLiteral("BOSupplyOrder.Id"), OleVariant(row.order)}});
  EXPECT_EQ(shown(), count([&](const TRow& r) { return r.order == row.order; }));
  with({{QStringLiteral("Show_DemandByDemandTransactionId"), OleVariant(true)},
        {QStringLiteral("BODemandTransaction.Id"), OleVariant(row.id)}});
  // A transaction id belongs to one record, so exactly one line remains.
  EXPECT_EQ(shown(), 1);
  // A mode without its id: only the demand table closes.
  production->MasterTbl_->Open();
  // Sent directly and not through with, so the context holds the mode alone, without an id or the
  // refresh entry.
  production->Notified(Master({{QStringLiteral("Show_DependentDemandForSOStep"), OleVariant(true)}}).get(), true);
  EXPECT_TRUE(production->MasterTbl_->Active()) << "the master table is left as it was";
  // "ConstraintMode" 1 buckets on the due date, 2 on the actual date.
  const double start = row.due.ToDate() - 30, end = row.due.ToDate() + 30;
  // Dates count in days, so the window runs 30 days to either side: a due date of 15 June gives 16
  // May to 15 July. Both modes use this same window, and only the field it is applied to changes.
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const QString field = mode == 1 ? QStringLiteral("dueDate") : QStringLiteral("actualDate");
    with({{QStringLiteral("Show_BucketedDemandForWarehouseItem"), OleVariant(true)},
          {QStringLiteral("BOWarehouseItem.Id"), OleVariant(Int(production->Table, "warehouseItemP"))},
          {QStringLiteral("ConstraintMode"), OleVariant(mode)},
          {QStringLiteral("StartDate"), OleVariant::FromDate(start)},
          {QStringLiteral("EndDate"), OleVariant::FromDate(end)}});
    // The start belongs to the bucket and the end does not, so a date on the border of two
    // adjoining buckets counts in the later one only.
    EXPECT_TRUE(production->Table->Filter().AsString().contains(field + QStringLiteral(" >= ")))
        << production->Table->Filter().AsString().toStdString();
    EXPECT_TRUE(production->Table->Filter().AsString().contains(field + QStringLiteral(" < ")));
  }
}

}  // namespace
