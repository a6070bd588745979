// The allocation applets and their data modules over the small demo: the
// candidates the server generates for a demand split into on-hand and other
// supplies, a changed quantity sent to the replace service and read back,
// the texts of the calculated columns, one generation per changed
// transaction, the supply filters, removing links, the published context,
// and the For applet on a supply.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidget>
#include <set>

#include "platform/vcl/Help.h"
#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/materialmanagement/OVAllocationForm_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

// The supplies of manufacturing, purchase and distribution orders.
const std::set<int> kOrderSupplies = {1, 3, 4};

// A service start as the applet saw it: the service's name, its arguments and the completion's status.
struct TStart {
  QString name;
  std::vector<OleVariant> arguments;
  // Stays -1 until the first completion arrives; if several arrive, the latest status stands.
  int32_t status = -1;
};

// A test opens an applet with Open, points it at a transaction with Follow, changes something and
// waits with Settle. Open puts a spy before the data module's service starts, and the spy fills
// starts in the order of the calls. Tests clear starts between steps, so that index 0 is the first
// service of the step at hand.
class AllocationTest : public ItemDetailFixture {
 protected:
  void SetUp() override {
    ItemDetailFixture::SetUp();
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& d) {
      // An error dialog's errors stand in its list.
    QStringList errors;
    if (d.Window)
      for (QTreeWidget* list : d.Window->findChildren<QTreeWidget*>())
        for (int i = 0; i < list->topLevelItemCount(); ++i) errors << list->topLevelItem(i)->text(0);
    // The errors follow the text directly and are parted by commas: caption A, text B and errors x
    // and y give "A: Bx,y".
    shown << d.Caption + QStringLiteral(": ") + d.Text + errors.join(u',');
      return mrOk;
    });
  }
  void TearDown() override {
    // Closing asks whether to keep the replaced allocations.
    ItemDetailFixture::TearDown();
    // Released only after the base has closed the applet, because the question raised there needs
    // its answer.
    m_hook.reset();
  }
  // Returns null when the verb makes a form of another class, which the tests assert against
  // before going on. The spy is in place on return, so services started from Follow onwards are
  // recorded, while anything started during construction or showing is not.
  template <class Form>
  Form* Open(const QString& verb) {
    auto* form = dynamic_cast<Form*>(Execute(verb));
    if (!form) return nullptr;
    form->Show();
    // Made as the shell makes it.
    QueryTo<IOVAppletForm>(form->FormControler()->GetUnknown())->Set_Constructed(true);
    QCoreApplication::processEvents();
    // Every start passes through the spy on its way to the applet.
    TOVStartDBServiceEvent start = form->DataModule->OnStartDBService;
    // The earlier handler is captured by value and still does the work; the spy only notes what
    // passes.
    form->DataModule->OnStartDBService = [this, start](IOVDBService* service, int32_t job,
                                                       const TOVDBServiceCallback& callback) {
      TStart made{service->Get_Name(), {}, -1};
      // The argument values are taken before the service runs, so they show what was sent and not
      // what the service may leave behind.
      for (int32_t i = 0; i < service->Get_ArgumentCount(); ++i)
        made.arguments.push_back(service->Get_Arguments(i)->Get_Value());
      // The completion finds its entry by index, because a reference would dangle once a later
      // start makes the vector grow. For the same reason starts may be cleared only after Settle:
      // a completion arriving after that would index past the end.
      const size_t index = starts.size();
      starts.push_back(made);
      start(service, job, [this, index, callback](IOVDBService* s, int32_t j, int32_t status, bool last) {
        // Stored before the applet's callback runs, since that callback may itself start the next
        // service and add to starts.
        starts[index].status = status;
        callback(s, j, status, last);
      });
    };
    return form;
  }
  // The applet following a master that publishes the transaction under the key.
  void Follow(TOVAllocationForm* form, const char* key, int32_t id, bool stable = true) {
    // Each call makes a new master and keeps it in the field, so a test can later name the same
    // one to the applet, as the closing test does.
    master = Master({{QString::fromLatin1(key), OleVariant(id)}});
    form->Notified(master.get(), stable);
    Settle(form);
  }
  // Waits up to 20 seconds for the services to end, then handles the events still pending. The
  // ASSERT leaves only this function: after a timeout the failure is recorded but the calling test
  // carries on.
  static void Settle(TOVAllocationForm* form) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->GetAreDBServicesRunning(); }, 20000));
    QCoreApplication::processEvents();
  }
  // Counts the starts since starts was last cleared, whether or not they succeeded.
  int Generations() const {
    return int(std::count_if(starts.begin(), starts.end(), [](const TStart& s) {
      return s.name == u"BR: Generate all the allocation on a transaction";
    }));
  }
  // A customer order line's demand (type 5), not wholly allocated or, with allocated, allocated in part at least.
  int32_t DemandWithSupplies(bool allocated = false) {
    return FindItem("BODemandOrderTransaction", {"type", "orderP.cls", "qtyNotFirmlyAllocated", "totalFirmAllocatedQty"},
                    [allocated](TOVTable& t) {
                      // The flag picks the quantity that has to be above 0. A demand of 10 with 4
                      // firmly allocated would meet both forms, so a result of the plain form may
                      // already carry allocations.
                      return t.FieldByName(QStringLiteral("type"))->AsInteger() == 5 &&
                             t.FieldByName(QStringLiteral("orderP.cls"))->AsInteger() == 8 &&
                             t.FieldByName(QString::fromLatin1(allocated ? "totalFirmAllocatedQty" : "qtyNotFirmlyAllocated"))
                                     ->AsFloat() > 0;
                    });
  }
  // The rows' values of a field, in order.
  static std::vector<OleVariant> Column(TOVTable& table, const char* field) {
    // Walks the whole table and goes back to the first row, so the row it stood on before is lost.
    // A closed table gives an empty list.
    std::vector<OleVariant> values;
    if (!table.Active()) return values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(QString::fromLatin1(field))->Value());
    table.First();
    return values;
  }
  // To the first row whose other side (a supply or demand) has one of the
  // transaction types; with unallocated, a candidate not allocated yet.
  static bool ToRowOfType(TOVTable& table, const char* typePath, std::set<int> types, bool unallocated) {
    // On success the table stays on the row found, and callers edit or read it there. On failure
    // it is left at its end. A row counts as unallocated only when its quantity is exactly 0.
    for (table.First(); !table.Eof(); table.Next())
      if (types.count(table.FieldByName(QString::fromLatin1(typePath))->AsInteger()) &&
          (!unallocated || table.FieldByName(QStringLiteral("quantity"))->AsFloat() == 0))
        return true;
    return false;
  }
  // The list (0 supplies, 1 on hand) and row of the first allocation with a quantity, or -1.
  static int ToAllocatedRow(TOVAllocationForm* form) {
    // Supplies are searched first, so 0 comes back even if on-hand rows are allocated too. The
    // table of the list returned stays on the row found, where the callers read it.
    for (int list : {0, 1}) {
      TOVTable& table = *form->ListTable(size_t(list));
      for (table.First(); !table.Eof(); table.Next())
        if (table.FieldByName(QStringLiteral("quantity"))->AsFloat() > 0) return list;
    }
    return -1;
  }
  // Joins the types for failure messages. It goes through Column and therefore moves the table to
  // its first row.
  static std::string Types(TOVTable& table, const char* typePath) {
    QStringList types;
    for (const OleVariant& v : Column(table, typePath)) types << v.ToString();
    return types.join(u' ').toStdString();
  }
  // Gives the published context as "key=value" entries, such as "BOSupplyTransaction.Id=42", so
  // that a test can look for a whole entry by its text.
  static QStringList ContextOf(TOVAllocationForm* form) {
    ComPtr<IOVMasterData> context = form->GetMasterInterface();
    int32_t count = 0;
    context->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      context->Get_Key(i, key);
      context->Get_Value(i, value);
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }

  // FindItem hands back just a record's id, so the predicate picks up the supply while the wanted
  // allocation is the current row. The result is -1 when no row has that id.
  int32_t SupplyOf(int32_t allocation) {
    int32_t supply = -1;
    FindItem("BOAllocation", {"supplyTransactionP"}, [&](TOVTable& t) {
      if (t.GetRecordID() != allocation) return false;
      supply = t.FieldByName(QStringLiteral("supplyTransactionP"))->AsInteger();
      return true;
    });
    return supply;
  }

  std::vector<TStart> starts;
  ComPtr<IOVMasterData> master;
  QStringList shown;  // every message box, answered with OK

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(AllocationTest, TheCandidatesOfADemandSplitIntoOnHandAndOtherSupplies) {
  auto* from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  EXPECT_EQ(HelpContextOf(from), 2010);
  const int32_t demand = DemandWithSupplies();
  ASSERT_GT(demand, 0);
  Follow(from, "BODemandTransaction.Id", demand);
  ASSERT_EQ(Generations(), 1) << shown.join(u'|').toStdString();
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  EXPECT_EQ(starts[0].arguments[0].ToInteger(), demand);
  auto* module = static_cast<TOVAllocationFromDataModule*>(from->DataModule);
  ASSERT_TRUE(module->CentreTable_->Active());
  EXPECT_EQ(module->CentreTable_->GetRecordID(), demand);

  // Every allocation the candidate transaction holds for the demand, read apart.
  TOVTable all(nullptr);
  // The expected ids must come from the transaction in which the applet holds its candidates, so
  // this table reads through the same one.
  all.SetTransaction(module->CandidateTransaction->GetTransaction().get());
  all.SetTableName(QStringLiteral("BOAllocation"));
  for (const char* field : {"demandTransactionP", "supplyTransactionP.type"}) all.AddFieldByName(QString::fromLatin1(field));
  AddOVFilter(all, QStringLiteral("demandTransactionP"), ovapicoEqual, OleVariant(demand));
  all.Open();
  std::set<int32_t> onHand, others;
  for (all.First(); !all.Eof(); all.Next())
    (all.FieldByName(QStringLiteral("supplyTransactionP.type"))->AsInteger() == 8 ? onHand : others).insert(all.GetRecordID());
  // Both sides must have rows, or the comparisons below could pass on empty sets.
  ASSERT_FALSE(onHand.empty());
  ASSERT_FALSE(others.empty());
  // Sets are compared, so the order in which the applet sorts its rows does not matter.
  auto ids = [](TOVTable& table) {
    std::set<int32_t> found;
    for (const OleVariant& id : Column(table, "id")) found.insert(id.ToInteger());
    return found;
  };
  EXPECT_EQ(ids(*module->OnHandAllocationTable()), onHand);
  EXPECT_EQ(ids(*module->SupplyAllocationTable()), others);
  // The on-hand page opens first.
  EXPECT_EQ(from->AllocationsPageControl->ActivePage(), from->Lists[1].Page);
}

TEST_F(AllocationTest, AChangedQuantityGoesThroughTheReplaceServiceAndIsReadBack) {
  auto* from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  const int32_t demand = DemandWithSupplies();
  Follow(from, "BODemandTransaction.Id", demand);
  auto* module = static_cast<TOVAllocationFromDataModule*>(from->DataModule);
  TOVTable& supplies = *module->SupplyAllocationTable();
  // Begins on a candidate with quantity 0, so the firm allocation found later can only come from
  // this change.
  ASSERT_TRUE(ToRowOfType(supplies, "supplyTransactionP.type", kOrderSupplies, true));
  const int32_t supply = supplies.FieldByName(QStringLiteral("supplyTransactionP"))->AsInteger();
  const double left = supplies.FieldByName(QStringLiteral("supplyTransactionP.quantity"))->AsFloat() -
                      supplies.FieldByName(QStringLiteral("supplyTransactionP.totalFirmAllocatedQty"))->AsFloat();
  const double demandLeft = module->CentreTable_->FieldByName(QStringLiteral("quantity"))->AsFloat() -
                            module->CentreTable_->FieldByName(QStringLiteral("totalFirmAllocatedQty"))->AsFloat();
  // At most 1, and no more than either side has left: with 40 left of the supply and 25 of the
  // demand it is 1, with 0.5 left of the supply it is 0.5. The server can then accept the
  // quantity.
  const double wanted = std::min(1.0, std::min(left, demandLeft));
  ASSERT_GT(wanted, 0);
  // Drops the generation started by Follow, so that the replace service stands at index 0.
  starts.clear();

  supplies.Edit();
  supplies.FieldByName(QStringLiteral("quantity"))->SetAsFloat(wanted);
  EXPECT_THROW(supplies.Post(), EAbort);  // nothing is written through the table
  Settle(from);
  // The replacement is followed by a new generation, which makes at least two starts.
  ASSERT_GE(starts.size(), 2u);
  EXPECT_EQ(starts[0].name, QStringLiteral("BR: Replace allocations"));
  ASSERT_EQ(starts[0].arguments.size(), 3u);
  EXPECT_EQ(starts[0].arguments[0].ToInteger(), supply);
  EXPECT_EQ(starts[0].arguments[1].ToInteger(), demand);
  EXPECT_DOUBLE_EQ(starts[0].arguments[2].ToDouble(), wanted);
  EXPECT_EQ(starts[0].status, 0);
  EXPECT_EQ(Generations(), 1);
  // The table stands on the answer, now a firm allocation of that quantity.
  ASSERT_GT(module->ReturnedAllocationId, 0);
  EXPECT_EQ(supplies.GetRecordID(), module->ReturnedAllocationId);
  EXPECT_EQ(supplies.FieldByName(QStringLiteral("supplyTransactionP"))->AsInteger(), supply);
  EXPECT_DOUBLE_EQ(supplies.FieldByName(QStringLiteral("quantity"))->AsFloat(), wanted);
  EXPECT_EQ(supplies.FieldByName(QStringLiteral("type"))->AsInteger(), 2);
  EXPECT_EQ(supplies.FieldByName(QStringLiteral("calculated_allocType"))->DisplayText(), QStringLiteral("Firm"));
  EXPECT_EQ(supplies.FieldByName(QStringLiteral("calculated_allocOrigin"))->DisplayText(), QStringLiteral("User"));

  // More than is left: the service ends without success, nothing is committed or generated.
  const int row = supplies.RecNo();
  starts.clear();
  supplies.Edit();
  // Goes beyond both remainders at once: with 1 wanted, 40 left of the supply and 25 of the demand
  // it asks for 1066.
  supplies.FieldByName(QStringLiteral("quantity"))->SetAsFloat(wanted + left + demandLeft + 1000);
  EXPECT_THROW(supplies.Post(), EAbort);
  Settle(from);
  // Exactly one start: the failed replacement must not be followed by a generation.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].status, 1033);
  // The refused value has to vanish from the table: it is back in browse state, on the same row,
  // with the quantity that was accepted before.
  EXPECT_EQ(supplies.State(), dsBrowse);
  EXPECT_EQ(supplies.RecNo(), row);
  EXPECT_DOUBLE_EQ(supplies.FieldByName(QStringLiteral("quantity"))->AsFloat(), wanted);

  // An insert leaves no new row.
  const int count = supplies.RecordCount();
  // Append is not expected to throw; it just has to leave the table in browse state with the same
  // number of rows.
  supplies.Append();
  EXPECT_EQ(supplies.State(), dsBrowse);
  EXPECT_EQ(supplies.RecordCount(), count);
}

TEST_F(AllocationTest, TheCalculatedTextsFollowTypeOriginAndTransactionType) {
  auto* from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  // The demand needs an allocation already made as well as open candidates, since the test looks
  // at a row of each kind.
  Follow(from, "BODemandTransaction.Id", DemandWithSupplies(true));
  auto* module = static_cast<TOVAllocationFromDataModule*>(from->DataModule);
  TOVTable& supplies = *module->SupplyAllocationTable();
  // Reads whatever row supplies stands on at the time of the call, so moving the table changes its
  // answers.
  auto text = [&](const char* field) { return supplies.FieldByName(QString::fromLatin1(field))->DisplayText(); };
  // A candidate: type 0 and origin 0 show nothing, its order shows.
  ASSERT_TRUE(ToRowOfType(supplies, "supplyTransactionP.type", kOrderSupplies, true));
  EXPECT_EQ(supplies.FieldByName(QStringLiteral("type"))->AsInteger(), 0);
  EXPECT_EQ(text("calculated_allocType"), QString());
  EXPECT_EQ(text("calculated_notAllocated"), QString());
  EXPECT_EQ(text("calculated_allocOrigin"), QString());
  EXPECT_FALSE(text("calculated_order").isEmpty());
  EXPECT_EQ(text("calculated_order"), supplies.FieldByName(QStringLiteral("supplyTransactionP.orderP.code"))->AsString());
  EXPECT_FALSE(text("calculated_orderType").isEmpty());
  // The centre demand of a customer order line: its order type, no supply order.
  EXPECT_EQ(module->CentreTable_->FieldByName(QStringLiteral("calculated_order"))->DisplayText(), QString());
  EXPECT_FALSE(module->CentreTable_->FieldByName(QStringLiteral("calculated_orderType"))->DisplayText().isEmpty());

  // A firm allocation: its texts, and what is left of the supply with its sign.
  const int list = ToAllocatedRow(from);
  ASSERT_GE(list, 0);
  // The row may come from either list, so the checks on it keep to fields that both tables have;
  // calculated_order is not among them, as the last check shows.
  TOVTable& allocated = *from->ListTable(size_t(list));
  EXPECT_EQ(allocated.FieldByName(QStringLiteral("type"))->AsInteger(), 2);
  EXPECT_EQ(allocated.FieldByName(QStringLiteral("calculated_allocType"))->DisplayText(), QStringLiteral("Firm"));
  EXPECT_EQ(allocated.FieldByName(QStringLiteral("calculated_allocOrigin"))->DisplayText(), QStringLiteral("Planning Engine"));
  // Temporary allocations count here as well as firm ones: 100 supplied, 30 firm and 20 temporary
  // leave 50, while 90 firm and 20 temporary leave -10.
  const double left = allocated.FieldByName(QStringLiteral("supplyTransactionP.quantity"))->AsFloat() -
                      allocated.FieldByName(QStringLiteral("supplyTransactionP.totalFirmAllocatedQty"))->AsFloat() -
                      allocated.FieldByName(QStringLiteral("supplyTransactionP.totalTempAllocatedQty"))->AsFloat();
  EXPECT_EQ(allocated.FieldByName(QStringLiteral("calculated_notAllocated"))->DisplayText(),
            module->FloatToString(left, 2, true));
  TOVTable& onHand = *module->OnHandAllocationTable();
  EXPECT_FALSE(onHand.FindField(QStringLiteral("calculated_order")));
}

TEST_F(AllocationTest, OneGenerationPerChangedTransactionOnTheStableNotification) {
  auto* from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  const int32_t demand = DemandWithSupplies();
  Follow(from, "BODemandTransaction.Id", demand, false);
  EXPECT_EQ(Generations(), 0);
  // The unstable notification must not mark this demand as handled, or the stable one would pass
  // for a repeat. The third call is such a repeat and adds nothing.
  Follow(from, "BODemandTransaction.Id", demand);
  Follow(from, "BODemandTransaction.Id", demand);
  EXPECT_EQ(Generations(), 1);
  const int32_t other = FindItem("BODemandOrderTransaction", {"type"}, [demand](TOVTable& t) {
    return t.GetRecordID() != demand && t.FieldByName(QStringLiteral("type"))->AsInteger() == 5;
  });
  Follow(from, "BODemandTransaction.Id", other);
  // starts is not cleared in this test, so the count runs on from the first demand.
  EXPECT_EQ(Generations(), 2);
  EXPECT_EQ(from->DataModule->CentreTable_->GetRecordID(), other);
  // A supply is no demand: the tables close, nothing is generated.
  const int32_t supply = FindItem("BOSupplyTransaction", {});
  // The id of a supply is sent under the demand's key, so the applet has to find out from the data
  // that no such demand exists.
  Follow(from, "BODemandTransaction.Id", supply);
  EXPECT_EQ(Generations(), 2);
  EXPECT_FALSE(from->DataModule->CentreTable_->Active());
  EXPECT_FALSE(from->DataModule->AllocationTables[1]->Active());
  EXPECT_TRUE(from->Lists[0].Grid->ReadOnly());
}

TEST_F(AllocationTest, TheSupplyFilters) {
  auto* from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  Follow(from, "BODemandTransaction.Id", DemandWithSupplies());
  TOVTable& supplies = *from->DataModule->AllocationTables[1];
  TOVTable& centre = *from->DataModule->CentreTable_;
  const TDateTime date = centre.FieldByName(QStringLiteral("date"))->AsDateTime();
  ASSERT_GT(date, 0);
  // The number of rows before filtering, to which the case without a filter must return.
  const int all = supplies.RecordCount();
  struct Case {
    int typeIndex;  // -1: none
    double horizonDays;
    bool partner, warehouse;  // the source edits enabled
  } cases[] = {{-1, 0, false, false}, {-1, 7, false, false}, {0, 0, false, false},
               {1, 3, true, false},   {2, 0, false, true},   {0, 30, false, false}};
  for (const Case& c : cases) {
    // The trace number names the case: type index 1 with 3 days reads 103, no type with 7 days
    // reads -93.
    SCOPED_TRACE(c.typeIndex * 100 + c.horizonDays);
    // Empties the edits left by the case before. The table is not filtered anew until Apply is
    // clicked.
    from->ClearSpeedButtonClick();
    from->FilterTypeComboBox->SetItemIndex(c.typeIndex);
    // The edit takes seconds: 7 days are 604800.
    from->FilterHorizonDurationEdit->SetAsSeconds(int32_t(c.horizonDays * 86400));
    from->FilterChange();
    EXPECT_EQ(from->FilterPartnerButtonEdit->Enabled(), c.partner);
    EXPECT_EQ(from->FilterWarehouseSiteButtonEdit->Enabled(), c.warehouse);
    // Apply becomes available on a change even when the edits hold no filter, as in the first
    // case.
    EXPECT_TRUE(from->ApplyButton->isEnabled());
    from->ApplySpeedButtonClick();
    EXPECT_FALSE(from->ApplyButton->isEnabled());
    EXPECT_EQ(from->ClearButton->isEnabled(), c.typeIndex >= 0 || c.horizonDays > 0);
      ASSERT_TRUE(supplies.Active());
    // 0 stands for no type and switches off the type check in the loop.
    const int type = c.typeIndex >= 0 ? from->FilterTypeValues[size_t(c.typeIndex)] : 0;
    int rows = 0;
    for (supplies.First(); !supplies.Eof(); supplies.Next(), ++rows) {
      const int rowType = supplies.FieldByName(QStringLiteral("supplyTransactionP.type"))->AsInteger();
      EXPECT_NE(rowType, 8);  // on hand stays out
      // The filter value 14 is expected to show rows of type 13; the other values match the row
      // type as they are.
      if (type) EXPECT_EQ(rowType, type == 14 ? 13 : type);
      if (c.horizonDays > 0) {
        const TDateTime at = supplies.FieldByName(QStringLiteral("supplyTransactionP.actualDate"))->AsDateTime();
        // The horizon reaches the same number of days to both sides of the demand's date. Dates
        // count in days, so the margin of 1e-6 is under a tenth of a second and only absorbs
        // rounding.
        EXPECT_GE(at, date - c.horizonDays - 1e-6);
        EXPECT_LE(at, date + c.horizonDays + 1e-6);
      }
    }
    // A row count is known only for the case without a filter; the others are checked row by row
    // above.
    if (!type && c.horizonDays == 0) EXPECT_EQ(rows, all);
  }
  // Clear alone keeps the last filter in force.
  from->FilterTypeComboBox->SetItemIndex(0);
  from->FilterChange();
  from->ApplySpeedButtonClick();
  const int filtered = supplies.RecordCount();
  // The filter has to hide something, or the unchanged count after Clear would prove nothing.
  ASSERT_LT(filtered, all);
  from->ClearSpeedButtonClick();
  EXPECT_EQ(from->FilterTypeComboBox->ItemIndex(), -1);
  EXPECT_FALSE(from->ClearButton->isEnabled());
  // The emptied edits now differ from the filter in force, so there is again something to apply.
  EXPECT_TRUE(from->ApplyButton->isEnabled());
  EXPECT_EQ(supplies.RecordCount(), filtered);
}

TEST_F(AllocationTest, RemovingALinkSendsZeroAndAPageSwitchRepublishes) {
  auto* from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  const int32_t demand = DemandWithSupplies(true);
  Follow(from, "BODemandTransaction.Id", demand);
  // The data module's tables are numbered the other way round from the form's lists: table 0 is on
  // hand and table 1 the supplies, while list 0 is the supplies and list 1 on hand.
  // RemoveButtonClick and ListTable take the list's number.
  TOVTable& onHand = *from->DataModule->AllocationTables[0];
  TOVTable& supplies = *from->DataModule->AllocationTables[1];
  ASSERT_GT(onHand.RecordCount(), 0);
  // A row at 0 sends nothing.
  ASSERT_TRUE(ToRowOfType(supplies, "supplyTransactionP.type", kOrderSupplies, true));
  starts.clear();
  from->RemoveButtonClick(0);
  EXPECT_TRUE(starts.empty());
  // An allocated row goes with 0.
  const int list = ToAllocatedRow(from);
  ASSERT_GE(list, 0);
  // Read before the click, because the table need not stand on this row once the link is removed.
  const int32_t supply = from->ListTable(size_t(list))->FieldByName(QStringLiteral("supplyTransactionP"))->AsInteger();
  starts.clear();
  from->RemoveButtonClick(size_t(list));
  Settle(from);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0].arguments[0].ToInteger(), supply);
  EXPECT_EQ(starts[0].arguments[1].ToInteger(), demand);
  EXPECT_DOUBLE_EQ(starts[0].arguments[2].ToDouble(), 0.0);
  EXPECT_EQ(starts[0].status, 0);
  // A row being edited loses its link too.
  ASSERT_TRUE(ToRowOfType(supplies, "supplyTransactionP.type", kOrderSupplies, true));
  starts.clear();
  // The row is of the kind that sent nothing above. The pending 1 makes the difference here, and
  // the service must get 0 and not that 1.
  supplies.Edit();
  supplies.FieldByName(QStringLiteral("quantity"))->SetAsFloat(1);
  from->RemoveButtonClick(0);
  Settle(from);
  ASSERT_FALSE(starts.empty());
  EXPECT_DOUBLE_EQ(starts[0].arguments[2].ToDouble(), 0.0);

  // The context follows the page shown.
  from->AllocationsPageControl->SetActivePage(from->Lists[1].Page);
  // The test calls the change handler itself, so it does not depend on SetActivePage raising the
  // event.
  from->AllocationsPageControlChange();
  const QString onHandSupply = QStringLiteral("BOSupplyTransaction.Id=%1").arg(onHand.FieldByName(QStringLiteral("supplyTransactionP"))->AsInteger());
  EXPECT_TRUE(ContextOf(from).contains(onHandSupply)) << ContextOf(from).join(u' ').toStdString();
  EXPECT_TRUE(ContextOf(from).contains(QStringLiteral("BODemandTransaction.Id=%1").arg(demand)));
  from->AllocationsPageControl->SetActivePage(from->Lists[0].Page);
  from->AllocationsPageControlChange();
  const QString supplyRow = QStringLiteral("BOSupplyTransaction.Id=%1").arg(supplies.FieldByName(QStringLiteral("supplyTransactionP"))->AsInteger());
  EXPECT_TRUE(ContextOf(from).contains(supplyRow)) << ContextOf(from).join(u' ').toStdString();
}

TEST_F(AllocationTest, AClosingMasterClosesTheApplet) {
  // A QPointer, because the applet may be destroyed while the test still asks about it.
  QPointer<TOVAllocationForm> from = Open<TOVAllocationFromForm>(AllocationFromVerbGUID);
  ASSERT_TRUE(from);
  Follow(from, "BODemandTransaction.Id", DemandWithSupplies());
  // The candidates are no change of the applet's.
  EXPECT_FALSE(from->GetDirty());
  from->MasterConnectionClosing(master.get());
  QCoreApplication::sendPostedEvents();
  // Qt leaves deferred deletes out of the general call above, so they are asked for by type. They
  // come second, since handling the posted close may be what requests the deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The null test comes first, so a destroyed applet is not asked whether it is closing.
  EXPECT_TRUE(!from || from->GetIsClosing()) << shown.join(u'|').toStdString();
}

TEST_F(AllocationTest, TheForAppletListsTheDemandsOfASupply) {
  auto* forForm = Open<TOVAllocationForForm>(AllocationForVerbGUID);
  ASSERT_TRUE(forForm);
  EXPECT_EQ(HelpContextOf(forForm), 2020);
  EXPECT_FALSE(forForm->AllocationsPageControl);
  // The supply of an order allocated to a customer order line.
  const int32_t allocation = FindItem("BOAllocation", {"supplyTransactionP.type", "demandTransactionP.type"}, [](TOVTable& t) {
    return kOrderSupplies.count(t.FieldByName(QStringLiteral("supplyTransactionP.type"))->AsInteger()) &&
           t.FieldByName(QStringLiteral("demandTransactionP.type"))->AsInteger() == 5;
  });
  ASSERT_GT(allocation, 0);
  const int32_t supply = SupplyOf(allocation);
  ASSERT_GT(supply, 0);
  Follow(forForm, "BOSupplyTransaction.Id", supply);
  auto* module = static_cast<TOVAllocationForDataModule*>(forForm->DataModule);
  TOVTable& demands = *module->DemandAllocationTable();
  ASSERT_TRUE(demands.Active());
  ASSERT_GT(demands.RecordCount(), 0);
  for (demands.First(); !demands.Eof(); demands.Next())
    EXPECT_GT(demands.FieldByName(QStringLiteral("demandTransactionP"))->AsInteger(), 0);
  // A purchase's order code and class text; the demands' order lines.
  EXPECT_EQ(module->CentreTable_->FieldByName(QStringLiteral("calculated_order"))->DisplayText(),
            module->CentreTable_->FieldByName(QStringLiteral("orderP.code"))->AsString());
  // The row may be allocated or a candidate; on failure the message lists the types that were
  // there.
  ASSERT_TRUE(ToRowOfType(demands, "demandTransactionP.type", {5}, false))
      << Types(demands, "demandTransactionP.type");
  EXPECT_EQ(demands.FieldByName(QStringLiteral("calculated_order"))->DisplayText(),
            demands.FieldByName(QStringLiteral("demandTransactionP.orderP.code"))->AsString());
  EXPECT_FALSE(demands.FieldByName(QStringLiteral("demandTransactionP.source"))->AsString().isEmpty());
  EXPECT_TRUE(ContextOf(forForm).contains(QStringLiteral("BOSupplyTransaction.Id=%1").arg(supply)));

  // The demand types enable the destination edits (5, 6), which take no typing.
  for (int i = 0; i < forForm->FilterTypeComboBox->Items().Count(); ++i) {
    forForm->FilterTypeComboBox->SetItemIndex(i);
    forForm->FilterChange();
    // FilterTypeValues runs parallel to the combo box items, and a type other than 5 or 6 must
    // leave both edits disabled.
    EXPECT_EQ(forForm->FilterPartnerButtonEdit->Enabled(), forForm->FilterTypeValues[size_t(i)] == 5);
    EXPECT_EQ(forForm->FilterWarehouseSiteButtonEdit->Enabled(), forForm->FilterTypeValues[size_t(i)] == 6);
  }
  forForm->FilterPartnerButtonEdit->SetText(QStringLiteral("C1"));
  // The refused key leaves the text as it was.
  EXPECT_FALSE(forForm->FilterEditKeyPress(forForm->FilterPartnerButtonEdit, u'x'));
  EXPECT_EQ(forForm->FilterPartnerButtonEdit->Text(), QStringLiteral("C1"));
  // Backspace is refused as a key too, but it empties the whole edit: "C1" becomes "" and not "C".
  EXPECT_FALSE(forForm->FilterEditKeyPress(forForm->FilterPartnerButtonEdit, QChar(0x08)));
  EXPECT_EQ(forForm->FilterPartnerButtonEdit->Text(), QString());
}

}  // namespace
