// The business partner selector in a test host over the small demo
// database: its role groups against the library's answer, the modes a host
// adds and removes, the filter and the published context.

#include <gtest/gtest.h>

#include "controls/OVComboBox_CMP.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVBusinessPartnerPicker_DM.h"
#include "plugins/core/OVBusinessPartnerPicker_FRM.h"
#include "tests/plugins/ProcessPartnerSetupSelectorFixture.h"

namespace {

// The four captions serve as node texts and as the first segment of tree paths, such as "Customer
// (Ship-to)/" plus a partner code, so they must match the tree's wording exactly.
const char* const kShipTo = "Customer (Ship-to)";
const char* const kSellTo = "Customer (Sell-to)";
const char* const kShipFrom = "Supplier (Ship-from)";
const char* const kBuyFrom = "Supplier (Buy-from)";

// A test first calls OpenPartners, which fills form; Tree and Under dereference that pointer
// unchecked. Under reads what the tree shows, while OfTypes asks the tables directly for the
// expected codes. Both return sorted lists, so the tests compare membership and not row order.
class BusinessPartnerSelectorTest : public CoreSelectorFixture {
 protected:
  // ASSERT_TRUE leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
  // stop the test before a null form is used.
  void OpenPartners() {
    form = OpenSelector<TOVBusinessPartnerPickerForm>(BusinessPartnerPickerVerbGUID);
    ASSERT_TRUE(form);
  }
  TOVTreeViewPicker& Tree() const { return *form->BusinessPartnerPicker; }
  // An empty list stands for a group without children as well as for a path that leads to no node.
  QStringList Under(const char* group) {
    TOVTreeNode* node = ExpandNodePath(Tree(), QString::fromLatin1(group));
    return node ? Sorted(::ChildrenOf(Tree(), node)) : QStringList();
  }
  // Joins two queries, one per type. The callers pass two different types, so no row is read
  // twice.
  QStringList OfTypes(const char* className, int a, int b) {
    return Sorted(Column(className, "code", {{"type", OleVariant(int32_t(a))}}) +
                  Column(className, "code", {{"type", OleVariant(int32_t(b))}}));
  }

  TOVBusinessPartnerPickerForm* form = nullptr;
};

TEST_F(BusinessPartnerSelectorTest, TheRoleGroupsListTheirPartners) {
  ASSERT_NO_FATAL_FAILURE(OpenPartners());
  EXPECT_EQ(form->PickerImageList->Count(), 5);
  // The combo box shows one text per mode in the order of ListedModes; both lists are compared
  // unsorted, so the order is part of the check.
  EXPECT_EQ(form->ListedModes(), QStringList({"BPP_MODE_CustomerSupplier", "BPP_MODE_Customer", "BPP_MODE_Supplier",
                                               "BPP_MODE_CustomerShipTo"}));
  EXPECT_EQ(form->TreeViewComboBox->Items(),
            QStringList({"Customers and Suppliers", "Customers Only", "Suppliers Only", "Ship-to Customers Only"}));
  EXPECT_TRUE(form->ComboBoxPanel->isVisibleTo(form));
  EXPECT_EQ(Tree().Structure(), form->CustomerSupplierStructure);
  EXPECT_EQ(Sorted(::ChildrenOf(Tree(), nullptr)), Sorted({kShipTo, kSellTo, kShipFrom, kBuyFrom}));
  // Type 3 goes into both customer lists, type 2 only into Ship-to and type 1 only into Sell-to;
  // the supplier groups split the same way.
  const QStringList shipTo = OfTypes("BOCustomer", 2, 3);
  const QStringList sellTo = OfTypes("BOCustomer", 1, 3);
  EXPECT_EQ(Under(kShipTo), shipTo);
  EXPECT_EQ(Under(kSellTo), sellTo);
  EXPECT_EQ(Under(kShipFrom), OfTypes("BOSupplier", 2, 3));
  EXPECT_EQ(Under(kBuyFrom), OfTypes("BOSupplier", 1, 3));
  // A customer of type 3 stands under both groups; one of type 1 or 2 under one.
  const QString both = Column("BOCustomer", "code", {{"type", OleVariant(int32_t(3))}}).value(0);
  const QString sellOnly = Column("BOCustomer", "code", {{"type", OleVariant(int32_t(1))}}).value(0);
  // value(0) of an empty list is an empty string, so these two asserts stop the test if the demo
  // holds no customer of the wanted type.
  ASSERT_FALSE(both.isEmpty());
  ASSERT_FALSE(sellOnly.isEmpty());
  EXPECT_TRUE(shipTo.contains(both) && sellTo.contains(both));
  EXPECT_TRUE(sellTo.contains(sellOnly) && !shipTo.contains(sellOnly));
}

TEST_F(BusinessPartnerSelectorTest, ASelectedCustomerIsPublishedUnderItsRoleAndAsCustomer) {
  ASSERT_NO_FATAL_FAILURE(OpenPartners());
  const QString code = Column("BOCustomer", "code", {{"type", OleVariant(int32_t(3))}}).value(0);
  const QString id = QString::number(IdOf("BOCustomer", code.toLatin1().constData()));
  const QString supplier = Column("BOSupplier", "code", {{"type", OleVariant(int32_t(1))}}).value(0);
  struct TCase {
    QString path;
    QStringList told;
  };
  const QString customerClass = QString::number(7);
  // The same customer is reached by two paths and must give its role's key first, then the plain
  // customer key. A supplier under Buy-from gives just the plain key, and a group node gives a
  // lookup token with a class number and no Id entry.
  const TCase cases[] = {
      {QString::fromLatin1(kShipTo) + "/" + code, {"BOCustomer.ShipTo.Id=" + id, "BOCustomer.Id=" + id}},
      {QString::fromLatin1(kSellTo) + "/" + code, {"BOCustomer.SellTo.Id=" + id, "BOCustomer.Id=" + id}},
      {QString::fromLatin1(kBuyFrom) + "/" + supplier,
       {"BOSupplier.Id=" + QString::number(IdOf("BOSupplier", supplier.toLatin1().constData()))}},
      {QString::fromLatin1(kShipTo), {"LkpCustShipToToken=" + customerClass}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Collapsing first lets every case open its path from the same state, whatever the case before
    // left expanded.
    Tree().FullCollapse();
    ASSERT_NO_FATAL_FAILURE(ClickNode(Tree(), ExpandNodePath(Tree(), c.path)));
    EXPECT_EQ(LastTold(), c.told);
    EXPECT_EQ(picker->Get_SelectedCount(), 1);
  }
}

TEST_F(BusinessPartnerSelectorTest, HostsClearAddAndRemoveModes) {
  ASSERT_NO_FATAL_FAILURE(OpenPartners());
  picker->ClearViews();
  EXPECT_EQ(form->TreeViewComboBox->count(), 0);
  // Clearing empties the list of modes, but the tree keeps the structure it showed.
  EXPECT_EQ(Tree().Structure(), form->CustomerSupplierStructure);
  struct TStep {
    const char* action;
    const char* mode;
    QStringList listed;
    bool panelShown;
    // A pointer to member names the expected structure without needing the form; form->*s.shown
    // resolves it in the loop.
    TOVTreeViewPickerStructure* TOVBusinessPartnerPickerForm::*shown;
  };
  using F = TOVBusinessPartnerPickerForm;
  // The rows build on each other, so their order matters. A repeated or unknown mode leaves the
  // list as it was, the panel shows from two modes on, and removing the shown Customer mode while
  // two others stay does not change the tree. Only when one mode is left does the tree switch to
  // it.
  const TStep steps[] = {
      {"add", "BPP_MODE_Customer", {"BPP_MODE_Customer"}, false, &F::CustomerStructure},
      {"add", "BPP_MODE_Customer", {"BPP_MODE_Customer"}, false, &F::CustomerStructure},
      {"add", "BPP_MODE_Unknown", {"BPP_MODE_Customer"}, false, &F::CustomerStructure},
      {"add", "BPP_MODE_Supplier", {"BPP_MODE_Customer", "BPP_MODE_Supplier"}, true, &F::CustomerStructure},
      {"add", "BPP_MODE_CustomerShipTo", {"BPP_MODE_Customer", "BPP_MODE_Supplier", "BPP_MODE_CustomerShipTo"}, true,
       &F::CustomerStructure},
      {"remove", "BPP_MODE_Customer", {"BPP_MODE_Supplier", "BPP_MODE_CustomerShipTo"}, true, &F::CustomerStructure},
      {"remove", "BPP_MODE_Supplier", {"BPP_MODE_CustomerShipTo"}, false, &F::CustomerShipToStructure},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(std::string(s.action) + " " + s.mode);
    // Emptied per step, so that the context check below sees only what this step published.
    host->Told.clear();
    if (QLatin1String(s.action) == QLatin1String("add"))
      picker->AddView(QString::fromLatin1(s.mode));
    else
      picker->RemoveView(QString::fromLatin1(s.mode));
    EXPECT_EQ(form->ListedModes(), s.listed);
    EXPECT_EQ(form->TreeViewComboBox->count(), s.listed.size());
    EXPECT_EQ(form->TreeViewComboBox->maxVisibleItems(), s.listed.size());
    EXPECT_EQ(form->ComboBoxPanel->isVisibleTo(form), s.panelShown);
    // "none" differs from an empty list, so a step that publishes nothing fails. The repeated and
    // the unknown add also leave one mode and must publish too.
    EXPECT_EQ(Tree().Structure(), form->*s.shown);
    // The one mode left is shown, its empty context published.
    if (s.listed.size() == 1) EXPECT_EQ(host->Told.empty() ? QStringList({"none"}) : LastTold(), QStringList());
  }
  EXPECT_EQ(::ChildrenOf(Tree(), nullptr), QStringList({kShipTo}));
  // The list's choice shows its mode.
  picker->AddView(QStringLiteral("BPP_MODE_Supplier"));
  // Index 1 is the supplier mode just added, because the ship-to mode left by the steps holds
  // index 0.
  picker->Set_SelectedView(1);
  EXPECT_EQ(Tree().Structure(), form->SupplierStructure);
  EXPECT_EQ(Sorted(::ChildrenOf(Tree(), nullptr)), Sorted({kShipFrom, kBuyFrom}));
}

TEST_F(BusinessPartnerSelectorTest, TheFilterNarrowsEveryRoleAndBlanksApplyTheRolesAlone) {
  ASSERT_NO_FATAL_FAILURE(OpenPartners());
  const QString both = Column("BOCustomer", "code", {{"type", OleVariant(int32_t(3))}}).value(0);
  struct TCase {
    QString text;
    QStringList shipTo, sellTo, buyFrom;
  };
  // The customer's code finds nothing among the suppliers, and V0001 nothing among the customers;
  // three blanks count as no filter.
  const TCase cases[] = {
      {both, {both}, {both}, {}},
      {QStringLiteral("   "), OfTypes("BOCustomer", 2, 3), OfTypes("BOCustomer", 1, 3), OfTypes("BOSupplier", 1, 3)},
      {QStringLiteral("V0001"), {}, {}, {"V0001"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    form->CustomerSupplierEdit->SetText(c.text);
    form->ApplyClick();
    EXPECT_EQ(Under(kShipTo), c.shipTo);
    EXPECT_EQ(Under(kSellTo), c.sellTo);
    EXPECT_EQ(Under(kBuyFrom), c.buyFrom);
  }
  // A group without partners shows no children.
  form->CustomerSupplierEdit->SetText(QStringLiteral("V0001"));
  form->ApplyClick();
  // The node itself is fetched here, since Under would also give an empty list if the group were
  // gone.
  TOVTreeNode* shipTo = ::NodeAt(Tree(), QString::fromLatin1(kShipTo));
  ASSERT_TRUE(shipTo);
  EXPECT_FALSE(shipTo->HasChildren());
}

}  // namespace
