// The ATP Query and CTP pages of Order Promising over the small demo: their
// criteria, the arguments they send, the answers of the server's services
// listed and judged, the CTP data modules' copies, and the context the CTP
// pages give a Supply Network detail.

#include <cmath>

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/OrderPromisingFixture.h"

namespace {

const TFormResourceRegistration promisingDocumentResource(TPromisingDocument::StaticClass(), [](TComponent&) {});

double Day(double value) { return std::trunc(value); }

// The argument's value as sent; empty when it was not set.
OleVariant Sent(TOVDBService* service, int32_t index) {
  // An index past the last argument gives an empty variant instead of failing, so a test can treat
  // an argument that was never added like one left empty.
  return index < service->GetArgumentCount() ? service->GetArgument(index)->Get_Value() : OleVariant();
}

// Folds the three outcomes into text that a comparison can tell apart: "-" when the key cannot be
// read, "null" when it is there without a value, otherwise the value. Since "-" turns into 0 as a
// number, a check for an id above 0 also fails on a missing key.
QString KeyOf(IOVMasterData* master, const char* key) {
  OleVariant value;
  if (master->Get_ValueForKeyIncludingNull(QString::fromLatin1(key), 0, value) != S_OK) return QStringLiteral("-");
  return value.IsNull() ? QStringLiteral("null") : value.ToString();
}

// Keys come in the master's own index order, so comparing the result with a literal list checks
// the order as well as the set.
QStringList Keys(IOVMasterData* master) {
  QStringList keys;
  int32_t count = 0;
  master->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    master->Get_Key(i, key);
    keys << key;
  }
  return keys;
}

// A Supply Network stand-in: it counts its activations and reads the proposal's
// demand order in the answer's own transaction when it is told of it.
class TTestSupplyNetworkForm : public TOVDataAppletForm {
  OV_CLASS(TTestSupplyNetworkForm, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;
  void ActivateApplet() override {
    // Counted before the base class acts; tests compare the count with an earlier reading, not
    // with a fixed number, because opening the detail may activate it too.
    ++Activated;
    TOVDataAppletForm::ActivateApplet();
  }
  void Notified(IOVMasterData* master, bool stability) override {
    OleVariant order, transaction;
    // Both keys are needed: the order's id and the transaction in which that id can be found. A
    // context lacking either, such as a cleared one, is passed over.
    if (master->Get_ValueForKey(QStringLiteral("BODemandOrder.Id"), 0, order) != S_OK ||
        master->Get_ValueForKey(QStringLiteral("AlternativeServiceTransactionInterface"), 0, transaction) != S_OK)
      return;
    ComPtr<IOVTransaction> answers = QueryTo<IOVTransaction>(transaction.ToDispatch().get());
    // An order id of -1 means the proposal has no order line, so there is nothing to look up.
    if (!answers || order.ToInteger() <= 0) return;
    TOVTable lines;
    // The table reads through the transaction handed over in the context. The order line does not
    // exist in the applet's own transaction, so a default one would not find it.
    lines.SetTransaction(answers.get());
    lines.SetTableName(QStringLiteral("BOCustomerOrderLine"));
    try {
      lines.Open();
    } catch (const EOVDatabaseError&) {
      return;  // told once more as its master goes, with the answers gone
    }
    // An id is recorded only after its row was really found, so an entry in LinesRead proves that
    // the answer was readable from the detail at the time of the notice.
    if (lines.FindRecordID(order.ToInteger())) LinesRead << order.ToInteger();
  }
  int Activated = 0;
  // Grows by one entry per successful lookup, so the same id may stand in it several times; tests
  // ask whether it contains an id, not how long it is.
  QList<int32_t> LinesRead;
};
const TFormResourceRegistration supplyNetworkResource(TTestSupplyNetworkForm::StaticClass(), [](TComponent&) {});

class TTestSupplyNetworkPlugIn : public TOVPlugIn {
  OV_CLASS(TTestSupplyNetworkPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override {
    TOVPlugIn::PlugInInit(browserInfos);
    FName = QStringLiteral("Supply network stand-in");
    FGUID = QStringLiteral("{6A1F0E20-1111-4C3D-9E8F-00000000A034}");
    AddVerb(SupplyNetworkVerbGUID, QStringLiteral("Supply Network"), {}, VerbTypeApplet,
            TOVContainedFormClass::Of<TTestSupplyNetworkForm>(), {}, {ovvoMultipleInstance}, {});
  }
};

class PromisingQueriesTest : public OrderPromisingTest {
 protected:
  // The item of that code chosen as typed.
  static void TypeItem(TOVPromisingCriteriaForm* page, const QString& code) {
    page->ItemCodeEdit->SetText(code);
    // Setting text from code moves no focus, so the exit handler is called by hand; it is what
    // turns the typed code into the page's ItemID.
    page->ItemCodeEditExit();
  }
  // The first demo item with at least that many warehouse items of no project.
  static QString ItemWithWarehouses(TOVPromisingCriteriaForm* page, int count) {
    // Goes through the page's own item lookup table and runs one count query per item until one
    // has enough warehouse items. It leaves the lookup table open and standing on the item found.
    // With no match it returns an empty string, which types as no item and makes the callers'
    // later assertions fail.
    TOVTable& items = *page->Lkp_ItemTable_;
    if (!items.Active()) items.Open();
    for (items.First(); !items.Eof(); items.Next()) {
      TOVTable warehouses;
      warehouses.SetTransaction(page->GetTopChangeLogTransaction().get());
      warehouses.SetTableName(QStringLiteral("BOWarehouseItem"));
      // The condition must be in place before Open, since it restricts the rows that are fetched
      // and so the count compared below.
      TOVDemandPlanGridForm::AddAndCondition(&warehouses, QStringLiteral("itemP"), OleVariant(items.GetRecordID()),
                                             ovapicoEqual);
      warehouses.Open();
      if (warehouses.RecordCount() >= count) return items.FieldByName(QStringLiteral("code"))->AsString();
    }
    return {};
  }
  // A warehouse (BOWarehouse) holding the item, and its unique code.
  static std::pair<int32_t, QString> WarehouseOf(TOVPromisingCriteriaForm* page) {
    TOVTable warehouses;
    warehouses.SetTransaction(page->GetTopChangeLogTransaction().get());
    warehouses.SetTableName(QStringLiteral("BOWarehouseItem"));
    // Relies on the page's ItemID, so an item has to be typed first. Without a sort or a search,
    // the values returned are those of the row the table stands on after opening.
    TOVDemandPlanGridForm::AddAndCondition(&warehouses, QStringLiteral("itemP"), OleVariant(page->ItemID), ovapicoEqual);
    // The warehouse and its code are reached through the warehouse item's reference, and both
    // paths are added before Open so that they are part of the fetched row.
    warehouses.AddFieldByName(QStringLiteral("warehouseP"));
    warehouses.AddFieldByName(QStringLiteral("warehouseP.uniqueCode"));
    warehouses.Open();
    return {warehouses.FieldByName(QStringLiteral("warehouseP"))->AsInteger(),
            warehouses.FieldByName(QStringLiteral("warehouseP.uniqueCode"))->AsString()};
  }
  // Used as the base of the expected dates, which keeps these tests independent of the day they
  // run on.
  static TDateTime LastOnHand() { return TPromisingDocumentInner::LastOnHandUpdate; }
  // The fixed-quantity page with an item of two warehouses and a quantity, valid.
  TOVFixedQuantityCTPForm* FixedQuantity(TOVOrderPromisingForm** host = nullptr) {
    // Page 2 of the host is the fixed-quantity page. When it cannot be opened the null goes back
    // to the caller, which asserts on it.
    auto* ctp = OnHandPage<TOVFixedQuantityCTPForm>(2, host);
    if (!ctp) return nullptr;
    TypeItem(ctp, ItemWithWarehouses(ctp, 2));
    ctp->QtyEdit->SetText(QStringLiteral("1"));
    // Quantity and item were set from code, so the control state is recomputed by hand; tests that
    // go on to run the service rely on the page being valid by then.
    ctp->SetControlState();
    return ctp;
  }
  // The stand-in opened by the page as its Supply Network detail.
  TTestSupplyNetworkForm* OpenSupplyNetwork(TOVCTPForm* ctp, TOVOrderPromisingForm* host) {
    // The member's reference keeps the plug-in alive for as long as the test runs, beside the one
    // in the browser's list.
    m_supplyNetwork = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TTestSupplyNetworkPlugIn));
    Browser()->PlugIns.push_back(m_supplyNetwork);
    m_supplyNetwork->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    // The verb runs in the host's container, so the detail opens beside the query page. A null
    // identity means nothing was opened, and the function then returns null.
    const OleVariant identity = Browser()->ExecuteVerb(SupplyNetworkVerbGUID, Container(host).get());
    auto* detail = identity.IsNull() ? nullptr : dynamic_cast<TTestSupplyNetworkForm*>(FormOf(identity));
    // This call ties the opened form to the page as its detail. From here on the page counts a
    // Supply Network as open and runs its service again when another proposal becomes current.
    if (detail) ctp->DrillDown(identity.ToUnknown().get(), SupplyNetworkDrillDown, QString());
    m_detail = detail;
    return detail;
  }
  void TearDown() override {
    // The detail is closed before the base teardown takes the host away, and the events queued by
    // closing are handled in between. If the form has already gone, m_detail is null and the step
    // is skipped.
    if (m_detail)
      if (ComPtr<IOVContainedForm> contained = m_detail->ContainedInterface()) contained->Close();
    QCoreApplication::processEvents();
    OrderPromisingTest::TearDown();
  }

 private:
  ComPtr<IOVPlugIn> m_supplyNetwork;
  // A QPointer turns null by itself when the form is destroyed, so TearDown never touches a form
  // that a test or the host has already closed.
  QPointer<TTestSupplyNetworkForm> m_detail;
};

// ---- ATP Query

TEST_F(PromisingQueriesTest, ATPQueryApplyFollowsItemQuantityWarehouseAndProject) {
  auto* atp = OnHandPage<TOVATPQueryForm>(0);
  ASSERT_TRUE(atp);
  EXPECT_FALSE(atp->IsKTV());
  EXPECT_TRUE(atp->ProjectGroupBox->isVisible());
  EXPECT_TRUE(atp->ItemCodeEdit->AltButton()->isHidden());
  EXPECT_EQ(atp->QtyEdit->Text(), QStringLiteral("0"));
  TypeItem(atp, ItemWithWarehouses(atp, 1));
  ASSERT_NE(atp->ItemID, COVAPIInvalidRecordID);
  // The cases build on one another, because a change stays in force for those after it. "Back to
  // any combination" can only be valid since the quantity of 0.5 from two cases before still
  // stands, and the last case fails although a project is chosen.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool enabled;
  } cases[] = {
      {"quantity 0", [&] { atp->QtyEdit->SetText(QStringLiteral("0")); }, false},
      {"quantity 0.5", [&] { atp->QtyEdit->SetText(QStringLiteral("0.5")); }, true},
      {"specific warehouse, none chosen", [&] { atp->SpecificWarehouseRadioButton->SetChecked(true); }, false},
      {"back to any combination", [&] { atp->AnyWarehouseRadioButton->SetChecked(true); }, true},
      {"specific project, none chosen", [&] { atp->SpecificProjectRadioButton->SetChecked(true); }, false},
      {"a project chosen", [&] { atp->ProjectID = 1; atp->SetControlState(); }, true},
      {"no item", [&] { atp->ItemCodeEdit->SetText(QString()); }, false},
  };
  for (const Case& c : cases) {
    c.change();
    // The rule and the button are checked apart: ApplyEnabled gives the verdict, and the button
    // shows whether the change also refreshed the controls without a further call.
    EXPECT_EQ(atp->ApplyEnabled(), c.enabled) << c.what;
    EXPECT_EQ(atp->ApplyButton->isEnabled(), c.enabled) << c.what;
  }
  // At this point the specific project is still chosen, the warehouse choice is back to any
  // combination and the date choice was never touched, so of the three edits only the project's is
  // open.
  EXPECT_TRUE(atp->SpecificProjectEdit->isEnabled());
  EXPECT_FALSE(atp->SpecificWarehouseEdit->isEnabled());
  EXPECT_FALSE(atp->SpecificDateEdit->isEnabled());
  EXPECT_TRUE(atp->TotalQuantityLabel->isVisible());
  // A total over rows has a meaning only when warehouses may be combined; with a single warehouse
  // the label is hidden.
  atp->AnySingleWarehouseRadioButton->SetChecked(true);
  EXPECT_FALSE(atp->TotalQuantityLabel->isVisible());
  EXPECT_EQ(atp->ProposalType, ovptAnySingleWarehouse);
}

TEST_F(PromisingQueriesTest, QuantityKeysAndTextsAndTheEarliestRequestedDate) {
  auto* atp = OnHandPage<TOVATPQueryForm>(0);
  ASSERT_TRUE(atp);
  QString passed;
  for (QChar key : QStringLiteral("1a.-5 x\b\x1b\x03")) {
    // The handler takes the key by reference and nulls it when refused. Of these keys the digits,
    // the point, backspace, escape and Ctrl+C pass, while letters, the minus sign and the space
    // are dropped.
    TOVPromisingCriteriaForm::QtyEditKeyPress(key);
    if (!key.isNull()) passed += key;
  }
  EXPECT_EQ(passed, QStringLiteral("1.5\b\x1b\x03"));
  for (const char* bad : {"abc", "-3", ""}) {
    atp->QtyEdit->SetText(QStringLiteral("2.5"));
    // Entering the edit remembers its text and leaving it restores that text when the new one is
    // no valid quantity, so enter, change and exit must come in this order.
    atp->QtyEditEnter();
    atp->QtyEdit->SetText(QString::fromLatin1(bad));
    atp->QtyEditExit();
    EXPECT_EQ(atp->QtyEdit->Text(), QStringLiteral("2.5")) << bad;
  }
  // Here the text at entry is itself invalid, so there is no value to restore and leaving falls
  // back to "0".
  atp->QtyEdit->SetText(QStringLiteral("x"));
  atp->QtyEditEnter();
  atp->QtyEdit->SetText(QStringLiteral("-1"));
  atp->QtyEditExit();
  EXPECT_EQ(atp->QtyEdit->Text(), QStringLiteral("0")) << "nothing valid to go back to";
  // A date before the last on-hand update is moved to it; a later one stays.
  // The edit holds days.
  atp->SpecificDateEdit->SetDateTime(double(LastOnHand()) - 3);
  atp->SpecificDateEditDateChange();
  EXPECT_DOUBLE_EQ(double(atp->SpecificDateEdit->GetDateTime()), Day(double(LastOnHand())));
  atp->SpecificDateEdit->SetDateTime(double(LastOnHand()) + 4);
  atp->SpecificDateEditDateChange();
  EXPECT_DOUBLE_EQ(double(atp->SpecificDateEdit->GetDateTime()), Day(double(LastOnHand())) + 4);
}

TEST_F(PromisingQueriesTest, ATPQuerySendsItsArgumentsByCriteriaAndListsTheServersAnswer) {
  auto* atp = OnHandPage<TOVATPQueryForm>(0);
  ASSERT_TRUE(atp);
  // An item with at least two warehouses makes the combined and the single-warehouse choices
  // different questions.
  TypeItem(atp, ItemWithWarehouses(atp, 2));
  ASSERT_NE(atp->ItemID, COVAPIInvalidRecordID);
  const auto [warehouse, warehouseCode] = WarehouseOf(atp);
  atp->QtyEdit->SetText(QStringLiteral("3"));
  struct Case {
    const char* what;
    TRadioButton* proposal;
    bool specificDate;
    bool project;
    double date;
    OleVariant warehouseSent;
  } cases[] = {
      {"as soon as possible: the on-hand update's day", atp->AnyWarehouseRadioButton, false, false,
       Day(double(LastOnHand())), OleVariant()},
      {"a specific date; a warehouse only for type 2", atp->AnySingleWarehouseRadioButton, true, false,
       Day(double(LastOnHand())) + 5, OleVariant()},
      {"specific warehouse", atp->SpecificWarehouseRadioButton, false, true, Day(double(LastOnHand())),
       OleVariant(warehouse)},
  };
  for (const Case& c : cases) {
    c.proposal->SetChecked(true);
    // The warehouse is set in every case, also where it does not apply, so the check of argument 4
    // shows that the page leaves it out unless a specific warehouse is chosen.
    atp->WarehouseID = warehouse;
    (c.specificDate ? atp->SpecificDateRadioButton : atp->SoonerPossibleRadioButton)->SetChecked(true);
    // The date is likewise set each time, five days after the update, and must turn up in argument
    // 2 only in the case that chooses a specific date.
    atp->SpecificDateEdit->SetDate(Day(double(LastOnHand())) + 5);
    (c.project ? atp->SpecificProjectRadioButton : atp->WithoutProjectRadioButton)->SetChecked(true);
    // 77 is meant to match no project of this item: it shows that the id is passed on, and it
    // makes the last run end in a refusal.
    atp->ProjectID = c.project ? 77 : COVAPIInvalidRecordID;
    atp->SetControlState();
    ASSERT_TRUE(atp->ApplyEnabled()) << c.what;
    atp->ServiceCall();
    // The answer may already be in when ServiceCall returns, so both states are accepted: still
    // busy, or nothing running any more.
    EXPECT_TRUE(atp->GetBusy() || !atp->GetAreDBServicesRunning());
    ASSERT_TRUE(WaitForServices(atp));
    // The arguments stay on the service after the run, so they can be read once the answer has
    // arrived.
    TOVDBService* service = atp->ATPQueryService;
    EXPECT_EQ(Sent(service, 0).ToInteger(), atp->ItemID) << c.what;
    EXPECT_DOUBLE_EQ(Sent(service, 1).ToDouble(), 3.0) << c.what;
    EXPECT_DOUBLE_EQ(Sent(service, 2).ToDouble(), c.date) << c.what;
    // The proposal choice travels as a number: 0 for any combination of warehouses, 1 for any
    // single one, 2 for a specific one.
    EXPECT_EQ(Sent(service, 3).ToInteger(), int32_t(c.proposal == atp->AnyWarehouseRadioButton ? 0
                                                    : c.proposal == atp->AnySingleWarehouseRadioButton ? 1 : 2))
        << c.what;
    // An empty and a null variant both count as "no warehouse sent".
    EXPECT_EQ(Sent(service, 4).IsEmpty() || Sent(service, 4).IsNull(), c.warehouseSent.IsEmpty()) << c.what;
    if (!c.warehouseSent.IsEmpty()) {
      EXPECT_EQ(Sent(service, 4).ToInteger(), warehouse);
    }
    EXPECT_EQ(Sent(service, 5).ToInteger(), c.project ? 77 : 0) << c.what << ": the project off KTV";
    EXPECT_FALSE(atp->GetBusy()) << c.what;
  }
  // The last run named a project of no such item: the server refused, no rows, not fulfilled.
  EXPECT_FALSE(atp->ATPSelectedTable_->Active() && !atp->ATPSelectedTable_->IsEmpty());
  // A refused query still leaves a verdict on the page: the shape is shown, as the square that
  // stands for not fulfilled.
  EXPECT_TRUE(atp->ATPShapeStatus->isVisible());
  EXPECT_EQ(atp->ATPShapeStatus->Shape(), stSquare);

  // Without a project the list is the server's answer, row for row.
  atp->WithoutProjectRadioButton->SetChecked(true);
  // The choices of the last case are undone before the new run, because its project would have the
  // server refuse again.
  atp->AnyWarehouseRadioButton->SetChecked(true);
  atp->SoonerPossibleRadioButton->SetChecked(true);
  atp->ServiceCall();
  ASSERT_TRUE(WaitForServices(atp));
  ASSERT_TRUE(atp->ATPSelectedTable_->Active());
  TOVTable answer;
  // A second table reads the same answer straight from the service's transaction. Neither side is
  // sorted by the test, so the comparison below covers the order of the rows as well as their
  // content.
  answer.SetTransaction(atp->ATPQueryServiceTransaction->GetTransaction().get());
  answer.SetTableName(QStringLiteral("BOPAEATPSelected"));
  answer.AddFieldByName(QStringLiteral("quantity"));
  answer.AddFieldByName(QStringLiteral("warehouseItemP.uniqueCode"));
  answer.Open();
  QStringList expected, listed;
  for (answer.First(); !answer.Eof(); answer.Next())
    expected << answer.FieldByName(QStringLiteral("warehouseItemP.uniqueCode"))->AsString() + "|" +
                    answer.FieldByName(QStringLiteral("quantity"))->AsString();
  TOVTable& rows = *atp->ATPSelectedTable_;
  for (rows.First(); !rows.Eof(); rows.Next())
    listed << rows.FieldByName(QStringLiteral("warehouseItemP.uniqueCode"))->AsString() + "|" +
                  rows.FieldByName(QStringLiteral("quantity"))->AsString();
  EXPECT_FALSE(expected.isEmpty());
  EXPECT_EQ(listed, expected);
  // The current row is published.
  rows.First();
  // The published key follows the list's current row, so the list is moved to its first row before
  // the two are compared.
  EXPECT_EQ(KeyOf(atp->GetMasterInterface().get(), "BOWarehouseItem.Id"),
            rows.FieldByName(QStringLiteral("warehouseItemP"))->AsString());
  // Nothing of the answer reaches the applet's own transaction.
  TOVTable own;
  own.SetTransaction(atp->GetTopChangeLogTransaction().get());
  own.SetTableName(QStringLiteral("BOPAEATPSelected"));
  own.Open();
  EXPECT_EQ(own.RecordCount(), 0);
}

// The judging is tested on rows written by the test. One real run supplies an open answer table,
// then each case overwrites its rows and has them judged without the server.
TEST_F(PromisingQueriesTest, ATPQueryJudgesTheProposal) {
  auto* atp = OnHandPage<TOVATPQueryForm>(0);
  ASSERT_TRUE(atp);
  TypeItem(atp, ItemWithWarehouses(atp, 2));
  atp->QtyEdit->SetText(QStringLiteral("1"));
  atp->SetControlState();
  atp->ServiceCall();
  ASSERT_TRUE(WaitForServices(atp));
  TOVTable& rows = *atp->ATPSelectedTable_;
  ASSERT_TRUE(rows.Active());
  ASSERT_GE(rows.RecordCount(), 1);
  // The cases need two proposal rows: a second one of the same warehouse item when the answer has one.
  rows.First();
  const int32_t warehouseItem = rows.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  // An item may be answered with a single row, since one warehouse can cover a quantity of 1. Rows
  // are added until there are two, the most that a case below needs.
  while (rows.RecordCount() < 2) {
    rows.Append();
    rows.FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(warehouseItem);
    rows.Post();
  }
  // Two days after the update, so the requested date lies inside the range the page accepts and is
  // not moved.
  const double requestedDay = Day(double(LastOnHand())) + 2;
  // Each case rewrites the proposal (quantity, days after the requested day) and judges it again.
  struct Case {
    const char* what;
    TRadioButton* proposal;
    bool specificDate;
    const char* quantity;
    // Quantity first, then days after the requested day. Rows of 4 and 2 add up to 6, which covers
    // a demand of 6 but not 6.5. For a single warehouse the first row alone decides, so 2 fails a
    // demand of 3 although the second row holds 9. A quantity of -1 stands for unconstrained and
    // meets even 1000.
    std::vector<std::pair<double, double>> proposals;
    bool fulfilled;
    const char* total;
  } cases[] = {
      {"an unconstrained row: any quantity", atp->AnyWarehouseRadioButton, false, "1000", {{4, 0}, {-1, 0}}, true,
       "Unconstrained"},
      {"combination: the total counts", atp->AnyWarehouseRadioButton, false, "6", {{4, 0}, {2, 1}}, true, "6.00"},
      {"combination: short", atp->AnyWarehouseRadioButton, false, "6.5", {{4, 0}, {2, 1}}, false, "6.00"},
      {"specific date: the day after is too late", atp->AnyWarehouseRadioButton, true, "1", {{5, 1}}, false,
       "5.00"},
      {"specific date: the same day", atp->AnyWarehouseRadioButton, true, "1", {{5, 0.9}}, true, "5.00"},
      {"single warehouse: the first row judges", atp->AnySingleWarehouseRadioButton, false, "3", {{2, 0}, {9, 0}},
       false, nullptr},
      {"single warehouse: enough in the first row", atp->AnySingleWarehouseRadioButton, false, "3",
       {{3, 0}, {1, 0}}, true, nullptr},
  };
  for (const Case& c : cases) {
    c.proposal->SetChecked(true);
    (c.specificDate ? atp->SpecificDateRadioButton : atp->SoonerPossibleRadioButton)->SetChecked(true);
    atp->SpecificDateEdit->SetDate(requestedDay);
    atp->QtyEdit->SetText(QString::fromLatin1(c.quantity));
    // Rows beyond those of the case count nothing.
    rows.First();
    for (size_t i = 0; !rows.Eof(); ++i, rows.Next()) {
      rows.Edit();
      // Rows left over from the real answer get quantity 0 on the requested day, so they add
      // nothing to the total and are not late.
      const auto [quantity, after] = i < c.proposals.size() ? c.proposals[i] : std::pair{0.0, 0.0};
      rows.FieldByName(QStringLiteral("quantity"))->SetAsFloat(quantity);
      rows.FieldByName(QStringLiteral("startDate"))->SetAsDateTime(requestedDay + after);
      rows.Post();
    }
    // The rewriting loop ends past the last row; the table is set back to its first row before the
    // judging.
    rows.First();
    // Called directly in place of the end of a service run, so the rewritten rows are judged as if
    // the server had sent them.
    atp->AfterServiceFinished();
    EXPECT_EQ(atp->GetGoStatus(), c.fulfilled) << c.what;
    EXPECT_EQ(atp->ATPShapeStatus->Shape(), c.fulfilled ? stCircle : stSquare) << c.what;
    EXPECT_EQ(atp->ATPShapeStatus->Brush().Color(), c.fulfilled ? clLime : clRed) << c.what;
    EXPECT_EQ(atp->ATPShapeStatus->Hint(),
              c.fulfilled ? QStringLiteral("Demand can be fulfilled") : QStringLiteral("Demand cannot be fulfilled"))
        << c.what;
    // The single-warehouse cases give no total, because the label is hidden for them.
    if (c.total) {
      EXPECT_EQ(atp->ResultTotalQuantityLabel->Caption(), QString::fromLatin1(c.total)) << c.what;
    }
  }
  // Shown texts: 13:00 is the next day, a negative quantity unconstrained.
  rows.First();
  rows.Edit();
  // 13/24 of a day is past noon, so the shown date rounds up to the next day. The judging does not
  // round this way: 0.9 of a day after the requested day passed above as the same day.
  rows.FieldByName(QStringLiteral("startDate"))->SetAsDateTime(requestedDay + 13.0 / 24);
  rows.FieldByName(QStringLiteral("quantity"))->SetAsFloat(-1);
  rows.Post();
  EXPECT_EQ(rows.FieldByName(QStringLiteral("startDate"))->DisplayText(), SysDateToDisplayStr(requestedDay + 1));
  EXPECT_EQ(rows.FieldByName(QStringLiteral("quantity"))->DisplayText(), QStringLiteral("Unconstrained"));
  // Clear: the red square and the total 0; the context is emptied.
  EXPECT_TRUE(atp->ClearButton->isEnabled());
  atp->ClearButtonClick();
  EXPECT_EQ(atp->ATPShapeStatus->Shape(), stSquare);
  EXPECT_TRUE(atp->ATPShapeStatus->isVisible());
  EXPECT_EQ(atp->ResultTotalQuantityLabel->Caption(), QStringLiteral("0"));
  EXPECT_FALSE(atp->ClearButton->isEnabled());
  // With no rows left there is no current proposal, so the page must withdraw its keys and not
  // leave the old ones for a detail to read.
  EXPECT_EQ(Keys(atp->GetMasterInterface().get()), QStringList{});
}

TEST_F(PromisingQueriesTest, ATPQueryRunsAgainOnARefreshOfTheShownPageAndKeepsItsOptions) {
  TOVOrderPromisingForm* host = nullptr;
  auto* atp = OnHandPage<TOVATPQueryForm>(0, &host);
  ASSERT_TRUE(atp);
  TypeItem(atp, ItemWithWarehouses(atp, 1));
  atp->QtyEdit->SetText(QStringLiteral("1"));
  atp->SetControlState();
  atp->ApplyButtonClick();
  ASSERT_TRUE(WaitForServices(atp));
  EXPECT_TRUE(atp->ATPSelectedTable_->Active());
  // Off the shown page a refresh clears and runs nothing.
  Select(host, 1);
  atp->TransactionRefreshed();
  EXPECT_FALSE(atp->GetAreDBServicesRunning());
  EXPECT_FALSE(atp->ATPSelectedTable_->Active());
  Select(host, 0);
  atp->TransactionRefreshed();
  ASSERT_TRUE(WaitForServices(atp));
  EXPECT_TRUE(atp->ATPSelectedTable_->Active());

  atp->SpecificDateRadioButton->SetChecked(true);
  atp->SpecificWarehouseRadioButton->SetChecked(true);
  atp->ShrinkPanel->SetShrinked(true);
  atp->SaveClassContext();
  // After saving, the options are set to their opposites, so the checks below pass only if loading
  // really brings the saved ones back.
  atp->SoonerPossibleRadioButton->SetChecked(true);
  atp->AnyWarehouseRadioButton->SetChecked(true);
  atp->ShrinkPanel->SetShrinked(false);
  atp->LoadClassContext();
  EXPECT_TRUE(atp->SpecificDateRadioButton->Checked());
  EXPECT_TRUE(atp->SpecificWarehouseRadioButton->Checked());
  EXPECT_TRUE(atp->ShrinkPanel->Shrinked());
  // Values out of range change nothing.
  atp->SetCurrentProposalType(5);
  atp->SetCurrentRequestedDateType(3);
  EXPECT_TRUE(atp->SpecificWarehouseRadioButton->Checked());
  EXPECT_TRUE(atp->SpecificDateRadioButton->Checked());
}

// ---- the CTP data modules

TEST_F(PromisingQueriesTest, CTPModulesCopyTheAnswerRowsOnceInIdOrderAndGoWithTheirAnswers) {
  auto* ctp = OnHandPage<TOVFixedDateCTPForm>(3);
  ASSERT_TRUE(ctp);
  // Two warehouses give at least two answer rows, without which the check of the id order would
  // prove nothing.
  TypeItem(ctp, ItemWithWarehouses(ctp, 2));
  ctp->QtyEdit->SetText(QStringLiteral("2"));
  ctp->DateEdit->SetDate(Day(double(LastOnHand())) + 10);
  ctp->SetControlState();
  ASSERT_TRUE(ctp->CriteriaValid);
  ctp->ServiceCall(false);
  ASSERT_TRUE(WaitForServices(ctp));
  TOVCTPDataModule* module = ctp->CTPDataModule;
  ASSERT_TRUE(module->CTPSelectedTable->Active());
  const int rows = module->CTPSelectedTable->RecordCount();
  ASSERT_GE(rows, 2);
  // Filling twice shows that the copy is replaced and not added to: the second pass must again
  // give the same count and not double it.
  for (int pass = 0; pass < 2; ++pass) {
    module->FillSelectedMemoryDataset();
    TOVMemoryDataset& copy = *module->CTPSelectedMemoryDataset;
    EXPECT_EQ(copy.RecordCount(), rows) << pass;
    int32_t previous = -1;
    for (copy.First(); !copy.Eof(); copy.Next()) {
      const int32_t id = copy.FieldByName(QStringLiteral("id"))->AsInteger();
      // Starting from -1, each id must be larger than the one before, which proves both the
      // ascending order and that no id occurs twice.
      EXPECT_GT(id, previous);
      previous = id;
      // The answer table may stand in another order than the copy, so the matching row is looked
      // up by id before its fields are compared.
      ASSERT_TRUE(module->CTPSelectedTable->FindRecordID(id));
      for (const char* path : {"quantity", "warehouseItemP", "warehouseItemP.warehouseP.code", "customerOrderLineP",
                               "warehouseItemP.itemP", "warehouseItemP.warehouseP.siteP.code"})
        EXPECT_EQ(copy.FieldByName(QString::fromLatin1(path))->AsString(),
                  module->CTPSelectedTable->FieldByName(QString::fromLatin1(path))->AsString())
            << path;
    }
  }
  // The fixed-date module's rows read "0.00" without a quantity.
  TField* quantity = module->CTPSelectedTable->FieldByName(QStringLiteral("quantity"));
  module->CTPSelectedTable->First();
  module->CTPSelectedTable->Edit();
  // An emptied field is null and not 0; its shown text must still read as a number.
  quantity->Clear();
  module->CTPSelectedTable->Post();
  EXPECT_EQ(quantity->DisplayText(), QStringLiteral("0.00"));

  // Rows that are none: the copy stays open and empty.
  module->CTPSelectedTable->Close();
  TOVDemandPlanGridForm::AddAndCondition(module->CTPSelectedTable, QStringLiteral("id"), OleVariant(-5), ovapicoEqual);
  module->FillSelectedMemoryDataset();
  EXPECT_TRUE(module->CTPSelectedTable->Active());
  EXPECT_TRUE(module->CTPSelectedMemoryDataset->Active());
  EXPECT_EQ(module->CTPSelectedMemoryDataset->RecordCount(), 0);

  // A module freed takes its answers with it.
  auto* other = TDataModule::Create<TOVFixedQuantityCTPDataModule>(ctp);
  TOVDBService* service = other->CTPService;
  service->ClearArguments();
  // In the order the service expects: item, quantity, date, infinite material, infinite resources,
  // warehouse, project. The last two are -1 for "none given".
  const OleVariant arguments[] = {OleVariant(ctp->ItemID), OleVariant(2.0), OleVariant::FromDate(LastOnHand()),
                                  OleVariant(true), OleVariant(true), OleVariant(int32_t(-1)), OleVariant(int32_t(-1))};
  for (int32_t i = 0; i < 7; ++i) service->GetArgument(i)->Set_Value(arguments[i]);
  // Starts at -1 so that a callback that never ran cannot be mistaken for success, which is 0.
  int32_t error = -1;
  ctp->StartDBService(service->GetService().get(), 9, [&](IOVDBService*, int32_t, int32_t code, bool) { error = code; });
  ASSERT_TRUE(WaitForServices(ctp));
  EXPECT_EQ(error, 0);
  // Holding a reference here keeps the transaction object alive past the module, so its state can
  // still be asked after Free.
  ComPtr<IOVTransaction> answers = other->ServiceTransaction->GetTransaction();
  // The parent has to be fetched now: once the module is gone the answer transaction no longer has
  // one.
  ComPtr<IOVBaseTransaction> parent = answers->Get_ParentTransaction();
  ASSERT_TRUE(parent);
  // Opens a new table at each call, so it counts what the transaction holds at that moment and not
  // rows fetched earlier.
  auto count = [](IOVTransaction* in) {
    TOVTable table;
    table.SetTransaction(in);
    table.SetTableName(QStringLiteral("BOIBCTP"));
    table.Open();
    return table.RecordCount();
  };
  EXPECT_EQ(count(answers.get()), 1);
  // Freed by hand, ahead of the page that owns it, because the effect of its going is what is
  // being tested.
  other->Free();
  // Rolled back and let go: the answer is nowhere.
  EXPECT_FALSE(answers->Get_ParentTransaction());
  EXPECT_EQ(count(QueryTo<IOVTransaction>(parent.get()).get()), 0);
}

// ---- the CTP pages

TEST_F(PromisingQueriesTest, CTPPagesSendTheirSevenArgumentsByCriteria) {
  TOVOrderPromisingForm* host = nullptr;
  TOVFixedQuantityCTPForm* quantity = FixedQuantity(&host);
  ASSERT_TRUE(quantity);
  const auto [warehouse, warehouseCode] = WarehouseOf(quantity);
  const double requestedDay = Day(double(LastOnHand())) + 3;
  struct Case {
    const char* what;
    bool specificDate, specificWarehouse, specificProject, infiniteMaterial, infiniteResources;
    // "As soon as possible" sends the on-hand update with its time of day, whereas the ATP page
    // sends only its day; hence the value is not cut here.
    double date;
  } cases[] = {
      {"as soon as possible, anywhere, finite", false, false, false, false, false, double(LastOnHand())},
      {"specific date, warehouse and project, infinite material", true, true, true, true, false, requestedDay},
      {"infinite resources", false, false, false, false, true, double(LastOnHand())},
  };
  for (const Case& c : cases) {
    (c.specificDate ? quantity->SpecificDateRadioButton : quantity->SoonerPossibleRadioButton)->SetChecked(true);
    quantity->DateEdit->SetDate(requestedDay + 0.0);
    // Warehouse and project are filled in for every case, so that -1 in arguments 5 and 6 proves
    // the page looked at the radio buttons and not just at the ids.
    quantity->WarehouseID = warehouse;
    quantity->ProjectID = 55;
    (c.specificWarehouse ? quantity->SpecificWarehouseRadioButton : quantity->AnySingleWarehouseRadioButton)
        ->SetChecked(true);
    (c.specificProject ? quantity->SpecificProjectRadioButton : quantity->WithoutProjectRadioButton)->SetChecked(true);
    // In both groups entry 0 means infinite and entry 1 finite, the reverse of what a true/false
    // reading of the index would suggest.
    quantity->MaterialRadioGroup->SetItemIndex(c.infiniteMaterial ? 0 : 1);
    quantity->CapacityRadioGroup->SetItemIndex(c.infiniteResources ? 0 : 1);
    quantity->SetControlState();
    ASSERT_TRUE(quantity->CriteriaValid) << c.what;
    quantity->ServiceCall(false);
    ASSERT_TRUE(WaitForServices(quantity));
    TOVDBService* service = quantity->CTPDataModule->CTPService;
    EXPECT_EQ(Sent(service, 0).ToInteger(), quantity->ItemID) << c.what;
    EXPECT_DOUBLE_EQ(Sent(service, 1).ToDouble(), 1.0) << c.what;
    EXPECT_DOUBLE_EQ(Sent(service, 2).ToDouble(), c.date) << c.what;
    EXPECT_EQ(Sent(service, 3).ToBool(), c.infiniteMaterial) << c.what;
    EXPECT_EQ(Sent(service, 4).ToBool(), c.infiniteResources) << c.what;
    EXPECT_EQ(Sent(service, 5).ToInteger(), c.specificWarehouse ? warehouse : -1) << c.what;
    EXPECT_EQ(Sent(service, 6).ToInteger(), c.specificProject ? 55 : -1) << c.what;
    EXPECT_FALSE(quantity->ServiceRunning);
    EXPECT_FALSE(quantity->GetBusy());
  }
  // Without warehouse and project the server answers one row per warehouse of the item.
  quantity->WithoutProjectRadioButton->SetChecked(true);
  quantity->AnySingleWarehouseRadioButton->SetChecked(true);
  quantity->ServiceCall(false);
  ASSERT_TRUE(WaitForServices(quantity));
  // The item was chosen with at least two warehouses, so at least two rows are due.
  EXPECT_GE(quantity->CTPDataModule->CTPSelectedMemoryDataset->RecordCount(), 2);

  // Fixed date: always the date part of its requested date.
  Select(host, 3);
  auto* date = PageForm<TOVFixedDateCTPForm>(host, 3);
  ASSERT_TRUE(date);
  // This page has no choice between dates, so the radio button pointer is null; code that handles
  // both CTP pages must test it before use.
  EXPECT_FALSE(date->SpecificDateRadioButton);
  TypeItem(date, ItemWithWarehouses(date, 2));
  date->QtyEdit->SetText(QStringLiteral("4"));
  // 0.75 is 18:00 on the requested day; the argument must arrive without it.
  date->DateEdit->SetDateTime(requestedDay + 0.75);
  date->SetControlState();
  date->ServiceCall(false);
  ASSERT_TRUE(WaitForServices(date));
  EXPECT_DOUBLE_EQ(Sent(date->CTPDataModule->CTPService, 2).ToDouble(), requestedDay);
  EXPECT_EQ(Sent(date->CTPDataModule->CTPService, 5).ToInteger(), -1);
}

// Works like the judging test of the ATP page: a real run opens the answer tables of both CTP
// pages, then their rows are rewritten and judged again without the server.
TEST_F(PromisingQueriesTest, CTPPagesJudgeTheirAnswerRows) {
  TOVOrderPromisingForm* host = nullptr;
  TOVFixedQuantityCTPForm* quantity = FixedQuantity(&host);
  ASSERT_TRUE(quantity);
  Select(host, 3);
  auto* date = PageForm<TOVFixedDateCTPForm>(host, 3);
  ASSERT_TRUE(date);
  TypeItem(date, ItemWithWarehouses(date, 2));
  const double requestedDay = Day(double(LastOnHand())) + 3;
  for (TOVCTPForm* page : std::initializer_list<TOVCTPForm*>{quantity, date}) {
    // 5 is the demand that the quantities in the cases below are measured against.
    page->QtyEdit->SetText(QStringLiteral("5"));
    page->SetControlState();
    page->ServiceCall(false);
    ASSERT_TRUE(WaitForServices(page));
    ASSERT_TRUE(page->CTPDataModule->CTPSelectedTable->Active());
    ASSERT_GE(page->CTPDataModule->CTPSelectedTable->RecordCount(), 2);
  }
  // Each case: the page, a specific date or not, then the proposals (quantity, hours after the requested day).
  struct Case {
    const char* what;
    TOVCTPForm* page;
    bool specificDate;
    // Hours count from midnight of the requested day: 23 is still that day, 24 the next, and 30 is
    // 06:00 on the next. Without a specific date the time does not matter, so 40 days later still
    // passes. One row must cover the 5 by itself, and 5.0000000001 shows that a tiny surplus from
    // calculation does no harm.
    std::vector<std::pair<double, double>> proposals;
    bool fulfilled;
  } cases[] = {
      {"as soon as possible: any row with enough", quantity, false, {{2, 0}, {5, 24 * 40}}, true},
      {"as soon as possible: none with enough", quantity, false, {{2, 0}, {4.5, 0}}, false},
      {"specific date: enough the same day, late", quantity, true, {{1, 0}, {6, 23}}, true},
      {"specific date: enough only the next day", quantity, true, {{1, 0}, {6, 24}}, false},
      {"fixed date: exactly the quantity", date, true, {{5, 10}, {0, 0}}, true},
      {"fixed date: more, as computed", date, true, {{5.0000000001, 0}, {0, 0}}, true},
      {"fixed date: less", date, true, {{4.9, 0}, {3, 0}}, false},
      {"fixed date: enough the next day", date, true, {{5, 30}, {0, 0}}, false},
  };
  for (const Case& c : cases) {
    TOVCTPForm* page = c.page;
    // Null on the fixed-date page, which has no such choice to set.
    if (page->SpecificDateRadioButton)
      (c.specificDate ? page->SpecificDateRadioButton : page->SoonerPossibleRadioButton)->SetChecked(true);
    page->DateEdit->SetDate(requestedDay);
    TOVTable& rows = *page->CTPDataModule->CTPSelectedTable;
    size_t i = 0;
    // The answer table is rewritten, not the memory copy, because the judging reads the answer
    // table.
    for (rows.First(); !rows.Eof(); rows.Next(), ++i) {
      // Rows beyond the case's proposals get quantity 0, which cannot satisfy a demand of 5.
      const auto [quantityOf, hours] = i < c.proposals.size() ? c.proposals[i] : std::pair{0.0, 0.0};
      rows.Edit();
      rows.FieldByName(QStringLiteral("quantity"))->SetAsFloat(quantityOf);
      rows.FieldByName(QStringLiteral("startDate"))->SetAsDateTime(requestedDay + hours / 24);
      rows.Post();
    }
    page->ShowResult();
    EXPECT_EQ(page->ShapeStatus->Shape(), c.fulfilled ? stCircle : stSquare) << c.what;
    EXPECT_EQ(page->ShapeStatus->Brush().Color(), c.fulfilled ? clLime : clRed) << c.what;
    EXPECT_EQ(page->ShapeStatus->Hint(),
              c.fulfilled ? QStringLiteral("Demand can be fulfilled") : QStringLiteral("Demand cannot be fulfilled"))
        << c.what;
  }
  // A proposal of no date does not fulfil a fixed date.
  TOVTable& rows = *date->CTPDataModule->CTPSelectedTable;
  rows.First();
  rows.Edit();
  rows.FieldByName(QStringLiteral("quantity"))->SetAsFloat(5);
  rows.FieldByName(QStringLiteral("startDate"))->Clear();
  rows.Post();
  EXPECT_FALSE(date->IsDemandFulfilled());

  // Clear Result: the list empty, Clear disabled, the context empty, the red square.
  EXPECT_TRUE(quantity->ClearButton->isEnabled());
  // Clearing must undo everything a run leaves behind: the list, the published keys and the
  // verdict, which falls back to not fulfilled.
  quantity->ClearButtonClick();
  EXPECT_EQ(quantity->CTPDataModule->CTPSelectedMemoryDataset->RecordCount(), 0);
  EXPECT_FALSE(quantity->ClearButton->isEnabled());
  EXPECT_EQ(Keys(quantity->GetMasterInterface().get()), QStringList{});
  EXPECT_FALSE(quantity->ShapeStatus->isHidden());
  EXPECT_EQ(quantity->ShapeStatus->Shape(), stSquare);
  // A failed service: no answer, an empty list, the red square, idle again.
  quantity->ItemID = date->CTPDataModule->AnswerTable->GetRecordID();  // no item
  quantity->ServiceCall(false);
  // A refused run must end like any other; if the page stayed in its running state, later calls to
  // the service would start nothing.
  ASSERT_TRUE(WaitForServices(quantity));
  EXPECT_EQ(quantity->CTPDataModule->CTPSelectedMemoryDataset->RecordCount(), 0);
  EXPECT_EQ(quantity->ShapeStatus->Shape(), stSquare);
  EXPECT_FALSE(quantity->ServiceRunning);
  EXPECT_FALSE(quantity->GetBusy());
}

TEST_F(PromisingQueriesTest, CTPRefreshRunsOnlyOnTheShownPageAndTheClassContextKeepsChoicesOnly) {
  TOVOrderPromisingForm* host = nullptr;
  TOVFixedQuantityCTPForm* ctp = FixedQuantity(&host);
  ASSERT_TRUE(ctp);
  ctp->ApplyButtonClick();
  ASSERT_TRUE(WaitForServices(ctp));
  // The count and the shape are noted before the page is left, to be compared after the refresh.
  const int listed = ctp->CTPDataModule->CTPSelectedMemoryDataset->RecordCount();
  ASSERT_GE(listed, 2);
  ASSERT_TRUE(ctp->ShapeStatus->isVisible());
  const TShapeType shown = ctp->ShapeStatus->Shape();
  // Off the active page: the answer goes, nothing runs, the list and status stay.
  Select(host, 0);
  ctp->TransactionRefreshed();
  EXPECT_FALSE(ctp->GetAreDBServicesRunning());
  EXPECT_FALSE(ctp->CTPDataModule->AnswerTable->Active());
  EXPECT_FALSE(ctp->CTPDataModule->CTPSelectedTable->Active());
  // Unlike the ATP list, which closes with its answer, this list is a memory copy and outlives the
  // tables it was filled from.
  EXPECT_EQ(ctp->CTPDataModule->CTPSelectedMemoryDataset->RecordCount(), listed);
  EXPECT_EQ(ctp->ShapeStatus->Shape(), shown);

  ctp->SpecificDateRadioButton->SetChecked(true);
  ctp->SpecificWarehouseRadioButton->SetChecked(true);
  ctp->MaterialRadioGroup->SetItemIndex(0);
  ctp->CriteriaShrinkPanel->SetShrinked(true);
  ctp->SaveClassContext();
  // A page made afresh takes the choices, not the item, quantity or date.
  const OleVariant identity =
      plugIn->FindVerbByGUID(FixedQuantityCTPVerbGUID)->Execute(OleVariant(Container(host)));
  auto* fresh = dynamic_cast<TOVFixedQuantityCTPForm*>(FormOf(identity));
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->SpecificDateRadioButton->Checked());
  EXPECT_TRUE(fresh->SpecificWarehouseRadioButton->Checked());
  // This page has two warehouse choices, so the specific one is number 1 here; on the ATP page,
  // with three choices, it is number 2.
  EXPECT_EQ(fresh->CurrentProposalType, 1);
  EXPECT_EQ(fresh->CurrentRequestedDateType, 1);
  EXPECT_EQ(fresh->MaterialRadioGroup->ItemIndex(), 0);
  // Capacity was never changed, so it comes back as finite, entry 1.
  EXPECT_EQ(fresh->CapacityRadioGroup->ItemIndex(), 1);
  EXPECT_TRUE(fresh->CriteriaShrinkPanel->Shrinked());
  EXPECT_TRUE(fresh->ItemCodeEdit->Text().isEmpty());
  EXPECT_EQ(fresh->ItemID, COVAPIInvalidRecordID);
  EXPECT_EQ(fresh->QtyEdit->Text(), QStringLiteral("0"));
  EXPECT_DOUBLE_EQ(Day(double(fresh->DateEdit->GetDate())), Day(double(Now())));
  // With no item and a quantity of 0 the restored choices alone do not make the criteria valid.
  EXPECT_FALSE(fresh->ApplyButton->isEnabled());
}

// Follows a proposal from the list to an open detail. Moving to another row starts the service for
// that row's warehouse, the new answer holds an order line, and the detail gets its id together
// with the transaction to read it in.
TEST_F(PromisingQueriesTest, CTPPublishesTheProposalAndFeedsAnOpenSupplyNetwork) {
  TOVOrderPromisingForm* host = nullptr;
  TOVFixedQuantityCTPForm* ctp = FixedQuantity(&host);
  ASSERT_TRUE(ctp);
  ctp->ServiceCall(false);
  ASSERT_TRUE(WaitForServices(ctp));
  TOVMemoryDataset& list = *ctp->CTPDataModule->CTPSelectedMemoryDataset;
  ASSERT_GE(list.RecordCount(), 2);
  ComPtr<IOVMasterData> master = ctp->GetMasterInterface();
  list.First();
  EXPECT_EQ(Keys(master.get()),
            (QStringList{"BOWarehouseItem.Id", "BODemandOrder.Id", "AlternativeServiceTransactionInterface"}));
  EXPECT_EQ(KeyOf(master.get(), "BOWarehouseItem.Id"), list.FieldByName(QStringLiteral("warehouseItemP"))->AsString());
  // The first run named no warehouse, so its answer has no order line yet; one appears only after
  // a run for a single warehouse.
  EXPECT_EQ(KeyOf(master.get(), "BODemandOrder.Id"), QStringLiteral("-1")) << "no warehouse given: no order line";

  TTestSupplyNetworkForm* detail = OpenSupplyNetwork(ctp, host);
  ASSERT_TRUE(detail);
  ASSERT_TRUE(ctp->SupplyNetworkDetailExists());
  // Opening the detail may already have activated it, so later activations are measured against
  // this reading.
  const int activated = detail->Activated;
  // Another proposal: the service runs for its warehouse, the list stays, the detail comes forward.
  list.Last();
  const int32_t warehouse = list.FieldByName(QStringLiteral("warehouseItemP.warehouseP"))->AsInteger();
  const int32_t warehouseItem = list.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  EXPECT_GT(detail->Activated, activated);
  EXPECT_TRUE(ctp->ServiceRunning || !ctp->GetAreDBServicesRunning());
  // A second Apply while it runs starts nothing.
  const int32_t running = ctp->GetDBServicesCount();
  ctp->ServiceCall(false);
  EXPECT_LE(ctp->GetDBServicesCount(), running);
  ASSERT_TRUE(WaitForServices(ctp));
  EXPECT_EQ(Sent(ctp->CTPDataModule->CTPService, 5).ToInteger(), warehouse);
  EXPECT_GE(list.RecordCount(), 2);
  // The run was for the current row's warehouse alone, yet the list keeps all its rows and its
  // place, so the user does not lose the proposal just chosen.
  EXPECT_EQ(list.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger(), warehouseItem);
  // Back to the first proposal, which has a quantity: the answer holds an order line for it, which the
  // detail reads in the answer's transaction.
  list.First();
  ASSERT_TRUE(WaitForServices(ctp));
  // A precondition of the check on the order id: the test expects an order line for a proposal
  // that has a quantity.
  ASSERT_GT(list.FieldByName(QStringLiteral("quantity"))->AsFloat(), 0);
  EXPECT_EQ(Sent(ctp->CTPDataModule->CTPService, 5).ToInteger(),
            list.FieldByName(QStringLiteral("warehouseItemP.warehouseP"))->AsInteger());
  const QString order = KeyOf(master.get(), "BODemandOrder.Id");

  EXPECT_GT(order.toInt(), 0);
  // Lets notices still waiting in the event queue reach the detail before its record is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(detail->LinesRead.contains(order.toInt()));
  // The order line lives only in the answer's transaction.
  TOVTable lines;
  // The same lookup in the applet's own transaction must find nothing, or a query would leave an
  // order behind.
  lines.SetTransaction(ctp->GetTopChangeLogTransaction().get());
  lines.SetTableName(QStringLiteral("BOCustomerOrderLine"));
  lines.Open();
  EXPECT_FALSE(lines.FindRecordID(order.toInt()));
}

// A query changes nothing that could be saved: the pages stay clean after their answers.
TEST_F(PromisingQueriesTest, AQueryLeavesThePagesUnchanged) {
  TOVOrderPromisingForm* host = nullptr;
  auto* atp = OnHandPage<TOVATPQueryForm>(0, &host);
  ASSERT_TRUE(atp);
  host->resize(1100, 620);
  const QString item = ItemWithWarehouses(atp, 2);
  // These are the pages that run a service: ATP query, fixed quantity and fixed date. Page 1 has
  // no place in this test.
  for (int p : {0, 2, 3}) {
    SCOPED_TRACE(p);
    Select(host, p);
    auto* page = PageForm<TOVPromisingCriteriaForm>(host, p);
    ASSERT_TRUE(page);
    TypeItem(page, item);
    page->QtyEdit->SetText(QStringLiteral("3"));
    page->SetControlState();
    if (auto* ctp = dynamic_cast<TOVCTPForm*>(page)) {
      // The fixed-date page needs a date to ask for; on the fixed-quantity page it has no effect
      // unless a specific date is chosen.
      ctp->DateEdit->SetDate(Day(double(LastOnHand())) + 14);
      ctp->ApplyButtonClick();
    } else {
      atp->ApplyButtonClick();
    }
    ASSERT_TRUE(WaitForServices(page));
    EXPECT_FALSE(page->GetDirty());
    // The host is checked besides the page, since an unsaved change reported there would have the
    // applet ask about saving after a mere query.
    EXPECT_FALSE(host->GetDirty());
    // Pictures are written only when OV_SHOT_DIR is set, so an ordinary run leaves no files.
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) host->grab().save(shots + QStringLiteral("/promising-after-query-%1.png").arg(p));
  }
}

// On every page the "..." of a specific warehouse or project opens its lookup
// while the edit takes no typing; a warehouse picked there lets Apply run.
TEST_F(PromisingQueriesTest, TheSpecificWarehouseAndProjectButtonsOpenTheirLookups) {
  TOVOrderPromisingForm* host = nullptr;
  auto* atp = OnHandPage<TOVATPQueryForm>(0, &host);
  ASSERT_TRUE(atp);
  host->resize(1100, 620);
  const QString item = ItemWithWarehouses(atp, 1);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    Select(host, p);
    auto* page = PageForm<TOVPromisingCriteriaForm>(host, p);
    ASSERT_TRUE(page);
    TypeItem(page, item);
    // Not every page has a quantity edit, so the pointer is tested first.
    if (page->QtyEdit) page->QtyEdit->SetText(QStringLiteral("3"));
    const struct {
      TOVButtonEdit* edit;
      const char* radio;
      const char* caption;
    } lookups[] = {{page->SpecificWarehouseEdit, "SpecificWarehouseRadioButton", "Warehouse Selector"},
                   {page->SpecificProjectEdit, "SpecificProjectRadioButton", "Project Selector"}};
    for (const auto& l : lookups) {
      // A page may lack one of the two edits; that lookup is then left out.
      if (!l.edit) continue;
      SCOPED_TRACE(l.caption);
      // The radio button is found by its component name, so the same loop serves pages of
      // different classes; a missing one fails the test here.
      auto* radio = dynamic_cast<TRadioButton*>(page->FindComponent(QString::fromLatin1(l.radio)));
      ASSERT_TRUE(radio);
      radio->SetChecked(true);
      page->SetControlState();
      ASSERT_TRUE(l.edit->isEnabled());
      // The keys go to the inner edit field, as real typing would, and must leave the text empty:
      // a value can enter only through the lookup.
      QTest::keyClicks(l.edit->EditField(), QStringLiteral("zz"));
      EXPECT_TRUE(l.edit->Text().isEmpty());
      QStringList shown;
      {
        // The hook answers the modal dialog with OK and notes its caption; without it the click
        // below would wait for a user. It holds for this block only, so later dialogs are not
        // answered unseen.
        TModalDialogHookScope ok([&](const TModalDialog& dialog) {
          shown << dialog.Caption;
          return int(mrOk);
        });
        QTest::mouseClick(l.edit->Button(), Qt::LeftButton);
      }
      // Comparing with a list of one caption also catches a lookup that opened twice or not at
      // all.
      EXPECT_EQ(shown, QStringList{QString::fromLatin1(l.caption)});
      if (l.edit == page->SpecificWarehouseEdit) {
        // OK without a further choice takes the row the selector stands on, so an id and a text
        // must have arrived. For the project only the opening of the lookup is checked.
        EXPECT_NE(page->WarehouseID, COVAPIInvalidRecordID);
        EXPECT_FALSE(l.edit->Text().isEmpty());
        auto* apply = dynamic_cast<QWidget*>(page->FindComponent(QStringLiteral("ApplyButton")));
        ASSERT_TRUE(apply);
        EXPECT_TRUE(apply->isEnabled());
        if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) host->grab().save(shots + QStringLiteral("/promising-warehouse-%1.png").arg(p));
      }
    }
    // Back to no project, so that the next page starts alike.
    if (auto* none = dynamic_cast<TRadioButton*>(page->FindComponent(QStringLiteral("WithoutProjectRadioButton"))))
      none->SetChecked(true);
  }
}

TEST_F(PromisingQueriesTest, EachAnsweringPageListsADemoItemAfterApply) {
  TOVOrderPromisingForm* host = nullptr;
  auto* atp = OnHandPage<TOVATPQueryForm>(0, &host);
  ASSERT_TRUE(atp);
  host->resize(1100, 620);
  const QString item = ItemWithWarehouses(atp, 2);
  const QString shots = qEnvironmentVariable("OV_SHOT_DIR");
  const struct {
    int page;
    const char* shot;
  } pages[] = {{0, "atp-query"}, {2, "fixed-quantity-ctp"}, {3, "fixed-date-ctp"}};
  // One item and one quantity go through each answering page, with Apply pressed as a user would
  // do it.
  for (const auto& p : pages) {
    Select(host, p.page);
    auto* page = PageForm<TOVPromisingCriteriaForm>(host, p.page);
    ASSERT_TRUE(page) << p.shot;
    TypeItem(page, item);
    page->QtyEdit->SetText(QStringLiteral("3"));
    page->SetControlState();
    if (auto* ctp = dynamic_cast<TOVCTPForm*>(page)) {
      ctp->DateEdit->SetDate(Day(double(LastOnHand())) + 14);
      ctp->ApplyButtonClick();
      ASSERT_TRUE(WaitForServices(page));
      // The CTP pages owe a row for each of the item's warehouses, at least two; the ATP page may
      // cover the quantity from one, so a single row is enough there.
      EXPECT_GE(ctp->CTPDataModule->CTPSelectedMemoryDataset->RecordCount(), 2) << p.shot;
      EXPECT_TRUE(ctp->ShapeStatus->isVisible()) << p.shot;
    } else {
      atp->ApplyButtonClick();
      ASSERT_TRUE(WaitForServices(page));
      EXPECT_GE(atp->ATPSelectedTable_->RecordCount(), 1) << p.shot;
      EXPECT_TRUE(atp->ATPShapeStatus->isVisible()) << p.shot;
    }
    if (!shots.isEmpty()) host->grab().save(shots + QStringLiteral("/order-promising-%1.png").arg(QLatin1String(p.shot)));
  }
}

}  // namespace
