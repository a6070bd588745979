// The sourcing process selector in a test host over the small demo database:
// its eight views against the library's answer, the code filter, view
// changes, locating a process and the published context.

#include <gtest/gtest.h>

#include "controls/OVComboBox_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVSourcingProcessPicker_DM.h"
#include "plugins/core/OVSourcingProcessPicker_FRM.h"
#include "tests/plugins/ProcessPartnerSetupSelectorFixture.h"

namespace {

// Compares two sources: the expected codes come from database queries through Column and IdOf, the
// actual ones from the captions in the selector's tree. Both sides are sorted where the order in
// the tree is not the point. The form is null until OpenSourcing has run, so each test calls that
// first.
class SourcingProcessSelectorTest : public CoreSelectorFixture {
 protected:
  // A failed ASSERT only returns from this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  // Without that they would go on with a null form.
  void OpenSourcing() {
    form = OpenSelector<TOVSourcingProcessPickerForm>(SourcingProcessPickerVerbGUID);
    ASSERT_TRUE(form);
  }
  TOVTreeViewPicker& Tree() const { return *form->SourcingProcessPicker; }
  // The null parent asks for the top level of the tree.
  QStringList Top() const { return Sorted(::ChildrenOf(Tree(), nullptr)); }
  // The captions below the node of the record, expanded to.
  QStringList ChildrenOfRecord(const char* token, int32_t id) {
    Tree().ExpandTo(QString::fromLatin1(token), OleVariant(id));
    TOVTreeNode* node = Tree().FindNodeByKey(QString::fromLatin1(token), OleVariant(id));
    EXPECT_TRUE(node) << token << " " << id;
    // The method returns a value, so it cannot use ASSERT. The failure is recorded above and an
    // empty list goes back to the caller.
    if (!node) return {};
    node->Expand(false);
    QCoreApplication::processEvents();
    return Sorted(::ChildrenOf(Tree(), node));
  }
  // The user picks the view in the list.
  void ChooseView(int index) {
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the signal is sent by hand. This is the path that also applies the edit's text,
    // unlike Set_SelectedView on the picker.
    form->ViewComboBox->SetItemIndex(index);
    emit form->ViewComboBox->activated(index);
    QCoreApplication::processEvents();
  }
  void Type(const QString& text) { form->SourcingProcessEdit->SetText(text); }
  // The codes of the purchasing processes linked to warehouse items of the site.
  QStringList PurchasesOfSite(int32_t site) {
    // Asks the link records between processes and warehouse items, not the processes themselves. A
    // process that serves items of two sites is therefore in the answer for each of them, as
    // BUY-SHARED is for S01 and S02.
    return Column("BOSourcingProcessWarehouseItem", "sourcingProcessP.[BOPurchasingProcess].code",
                  {{"warehouseItemP.siteP", OleVariant(site)}, {"sourcingProcessP.cls", OleVariant(int32_t(78))}});
  }

  TOVSourcingProcessPickerForm* form = nullptr;
};

TEST_F(SourcingProcessSelectorTest, TheEightViewsShowTheLibrarysRecords) {
  ASSERT_NO_FATAL_FAILURE(OpenSourcing());
  ASSERT_EQ(form->ViewComboBox->count(), 8);
  EXPECT_EQ(form->PickerImageList->Count(), 5);
  // The top level of views 0, 1 and 3: groups without a parent group, and sites that belong to no
  // group. Sites within a group stand further down and must not appear here.
  const QStringList groupsAndLoneSites =
      Sorted(Column("BOSiteGroup", "code", {{"siteGroupParentP", OleVariant::Null()}}) +
             Column("BOSite", "code", {{"siteGroupP", OleVariant::Null()}}));
  // A purchasing process without a warehouse item has no site to stand under, so view 3 puts it at
  // the top level. The demo has exactly one, and the filter test relies on it too.
  const QStringList unlinked = Column("BOPurchasingProcess", "code", {{"warehouseItemPV.Count()", OleVariant(int32_t(0))}});
  EXPECT_EQ(unlinked, QStringList({"BUY-SPARE"}));
  const int32_t s04 = IdOf("BOSite", "S04");
  const int32_t s01 = IdOf("BOSite", "S01");
  const int32_t s02 = IdOf("BOSite", "S02");
  // A warehouse receiving distribution processes.
  const int32_t w1 = IdOf("BOWarehouse", Column("BODistributionProcess", "warehouseReceivingP.code").value(0).toLatin1().constData());
  const int32_t supplier = IdOf("BOSupplier", "V0001");
  // An empty token marks a view whose top level is a plain list of processes, with no children to
  // compare.
  struct TCase {
    int view;
    QStringList top;
    const char* token;
    int32_t id;
    QStringList children;
  };
  // Views 0 to 3 put processes under a site, a receiving warehouse, a supplier and the sites they
  // supply. Views 4 to 7 list all, purchasing, manufacturing and distribution processes. Views 0
  // and 3 come twice, so that two sites must each show their own processes.
  const TCase cases[] = {
      {0, groupsAndLoneSites, "BOSite.Id", s02, Column("BOManufacturingProcess", "code", {{"siteP", OleVariant(s02)}})},
      {0, groupsAndLoneSites, "BOSite.Id", s01, Column("BOManufacturingProcess", "code", {{"siteP", OleVariant(s01)}})},
      {1, groupsAndLoneSites, "BOWarehouse.Id", w1,
       Column("BODistributionProcess", "code", {{"warehouseReceivingP", OleVariant(w1)}})},
      {2, Column("BOSupplier", "code"), "BOSupplier.Id", supplier,
       Column("BOPurchasingProcess", "code", {{"supplierBuyFromP", OleVariant(supplier)}})},
      {3, Sorted(groupsAndLoneSites + unlinked), "BOSite.Id", s02, PurchasesOfSite(s02)},
      {3, Sorted(groupsAndLoneSites + unlinked), "BOSite.Id", s01, PurchasesOfSite(s01)},
      {4, Column("BOSourcingProcess", "code"), "", 0, {}},
      {5, Column("BOPurchasingProcess", "code"), "", 0, {}},
      {6, Column("BOManufacturingProcess", "code"), "", 0, {}},
      {7, Column("BODistributionProcess", "code"), "", 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.view);
    picker->Set_SelectedView(c.view);
    // If the view were not taken, the comparisons below would judge the tree of the view before
    // it.
    ASSERT_EQ(picker->Get_SelectedView(), c.view);
    EXPECT_EQ(Top(), c.top);
    if (*c.token) {
      // Guards against a comparison of two empty lists, which would pass without showing anything.
      EXPECT_FALSE(c.children.isEmpty()) << "the demo has records under " << c.token;
      EXPECT_EQ(ChildrenOfRecord(c.token, c.id), c.children);
    }
  }
  // View 3: the process serving items of two sites stands under both.
  picker->Set_SelectedView(3);
  EXPECT_TRUE(ChildrenOfRecord("BOSite.Id", s01).contains(QStringLiteral("BUY-SHARED")));
  EXPECT_TRUE(ChildrenOfRecord("BOSite.Id", s02).contains(QStringLiteral("BUY-SHARED")));
  // S04 is the counter-example: a site whose items the shared process does not serve.
  EXPECT_FALSE(ChildrenOfRecord("BOSite.Id", s04).contains(QStringLiteral("BUY-SHARED")));
  // Its nodes carry the purchasing process's id.
  const int32_t shared = IdOf("BOPurchasingProcess", "BUY-SHARED");
  Tree().FullCollapse();
  TOVTreeNode* node = Tree().FindNodeByKey(QStringLiteral("BOPurchasingProcess.Id"), OleVariant(shared));
  ASSERT_TRUE(node);
  // Selects the site first, so that the selection last told to the host can only come from the
  // later click on the process.
  ASSERT_NO_FATAL_FAILURE(ClickNode(Tree(), Tree().FindNodeByKey(QStringLiteral("BOSite.Id"), OleVariant(s01))));
  Tree().ExpandTo(QStringLiteral("BOPurchasingProcess.Id"), OleVariant(shared));
  ASSERT_NO_FATAL_FAILURE(ClickNode(Tree(), node));
  EXPECT_EQ(LastTold(), QStringList({"BOPurchasingProcess.Id=" + QString::number(shared)}));
  // The process has a node under each of two sites, yet only the clicked one counts as selected.
  EXPECT_EQ(picker->Get_SelectedCount(), 1);
}

// Apply is enabled while the edit differs from the last applied text, apart from case. Clear is
// enabled while the edit holds any text. After ABC is applied, abc leaves Apply off and abd turns
// it on. Clearing turns it on again, because the empty edit now differs from the applied ABC.
TEST_F(SourcingProcessSelectorTest, ApplyFollowsTheTextIgnoringCaseAndClearEmptiesTheEditOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenSourcing());
  EXPECT_TRUE(form->FilterShrinkPanel->Shrinked());
  struct TStep {
    const char* action;  // "type", "apply" or "clear"
    const char* text;
    bool apply, clear;
  };
  // One continuous run: each step starts from the edit and the applied text that the steps before
  // it left, so the order cannot be changed. The last clear leaves Apply off because the empty
  // text was already applied two steps earlier.
  const TStep steps[] = {
      {"type", "", false, false},       {"type", "ABC", true, true},  {"apply", "", false, true},
      {"type", "abc", false, true},     {"type", "abd", true, true},  {"type", "Abc", false, true},
      {"clear", "", true, false},       {"apply", "", false, false},  {"type", "x", true, true},
      {"clear", "", false, false},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(std::string(s.action) + " " + s.text);
    if (QLatin1String(s.action) == QLatin1String("type")) Type(QString::fromLatin1(s.text));
    if (QLatin1String(s.action) == QLatin1String("apply")) form->ApplyButton->Click();
    if (QLatin1String(s.action) == QLatin1String("clear")) form->ClearButton->Click();
    EXPECT_EQ(form->ApplyButton->isEnabled(), s.apply);
    EXPECT_EQ(form->ClearButton->isEnabled(), s.clear);
  }
  // Enter applies while Apply is enabled.
  Type(QStringLiteral("BUY-SPARE"));
  // The applied text is empty at this point, so the typed code enables Apply and Enter has
  // something to do.
  uint16_t key = VK_RETURN;
  form->SourcingProcessEdit->OnKeyDown(form->SourcingProcessEdit, key, {});
  EXPECT_EQ(form->LastAppliedText, QStringLiteral("BUY-SPARE"));
  EXPECT_FALSE(form->ApplyButton->isEnabled());
}

TEST_F(SourcingProcessSelectorTest, TheCodeFilterNarrowsTheProcessesAndKeepsThePurchasingConditions) {
  ASSERT_NO_FATAL_FAILURE(OpenSourcing());
  const QString make = Column("BOManufacturingProcess", "code").value(0);
  // An empty code would mean no filter at all, and the cases below would then test something else.
  ASSERT_FALSE(make.isEmpty());
  struct TCase {
    QString text;
    int view;
    QStringList shown;
  };
  const QStringList groupsAndLoneSites =
      Sorted(Column("BOSiteGroup", "code", {{"siteGroupParentP", OleVariant::Null()}}) +
             Column("BOSite", "code", {{"siteGroupP", OleVariant::Null()}}));
  // A code shows up in a view only if that view lists its class: the manufacturing code is found
  // in views 6 and 4 but leaves view 5 empty. In view 3 the groups and lone sites stay whatever
  // the code is, since the filter acts on processes only.
  const TCase cases[] = {
      {make, 6, {make}},
      {make.toLower(), 4, {make}},
      {make, 5, {}},
      {QStringLiteral("BUY-SPARE"), 3, Sorted(groupsAndLoneSites + QStringList{"BUY-SPARE"})},
      // No code: every process again, and still only the purchasing processes of no item at the top of view 3.
      {QString(), 4, Column("BOSourcingProcess", "code")},
      {QString(), 3, Sorted(groupsAndLoneSites + QStringList{"BUY-SPARE"})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " view " + std::to_string(c.view));
    picker->Set_SelectedView(c.view);
    Type(c.text);
    // Called directly instead of through the button, which is disabled when the text equals the
    // one applied before, as in the last case.
    form->ApplyClick();
    EXPECT_EQ(Top(), c.shown);
  }
  picker->Set_SelectedView(3);
  // The last case applied an empty code, so the site must show all its purchasing processes again.
  TOVTreeNode* site = Tree().FindNodeByKey(QStringLiteral("BOSite.Id"), OleVariant(IdOf("BOSite", "S04")));
  ASSERT_TRUE(site);
  site->Expand(false);
  EXPECT_EQ(Sorted(::ChildrenOf(Tree(), site)), PurchasesOfSite(IdOf("BOSite", "S04")));
}

TEST_F(SourcingProcessSelectorTest, TheListAppliesTheEditsTextAndSetSelectedViewDoesNot) {
  ASSERT_NO_FATAL_FAILURE(OpenSourcing());
  Type(QStringLiteral("BUY-SPARE"));
  // Forgets what was told while opening, so the count below covers the choice of view alone.
  host->Told.clear();
  ChooseView(5);
  EXPECT_EQ(Top(), QStringList({"BUY-SPARE"}));
  EXPECT_EQ(form->LastAppliedText, QStringLiteral("BUY-SPARE"));
  // The choice tells the host once, and what it tells is an empty selection.
  ASSERT_EQ(host->Told.size(), 1u);
  EXPECT_EQ(LastTold(), QStringList());
  // SetSelectedView rebuilds the tree under the applied filter, tells nothing and leaves the edit unapplied.
  Type(QString());
  host->Told.clear();
  picker->Set_SelectedView(4);
  // View 4 lists all processes, so a single one here means the earlier code still filters,
  // although the edit is already empty.
  EXPECT_EQ(Top(), QStringList({"BUY-SPARE"}));
  EXPECT_TRUE(host->Told.empty());
  EXPECT_EQ(form->LastAppliedText, QStringLiteral("BUY-SPARE"));
  // The current view again changes nothing.
  TOVTreeNode* spare = ::NodeAt(Tree(), QStringLiteral("BUY-SPARE"));
  // The selection serves as a marker: a rebuilt tree would lose it, so one selected node
  // afterwards shows that setting the same view again left the tree alone.
  ASSERT_NO_FATAL_FAILURE(ClickNode(Tree(), spare));
  host->Told.clear();
  picker->Set_SelectedView(4);
  EXPECT_EQ(Tree().GetSelectedCount(), 1);
  EXPECT_TRUE(host->Told.empty());
  // Escape in the list is swallowed.
  uint16_t key = VK_ESCAPE;
  form->ViewComboBox->OnKeyDown(form->ViewComboBox, key, {});
  // The handler takes the key by reference and sets it to 0, so nothing after it acts on Escape.
  EXPECT_EQ(key, 0);
}

// For a process the view follows from the record's class, and the caller's token is replaced by
// that of the class. For another record the token is used as given, and an empty one does nothing.
TEST_F(SourcingProcessSelectorTest, LocatingARecordChoosesTheViewOfItsClass) {
  ASSERT_NO_FATAL_FAILURE(OpenSourcing());
  const QString make = Column("BOManufacturingProcess", "code").value(0);
  const QString ship = Column("BODistributionProcess", "code").value(0);
  const QString buy = Column("BOPurchasingProcess", "code").value(0);
  struct TCase {
    const char* className;
    QString code;
    const char* givenToken;
    int view;
    const char* focusedToken;
  };
  // The given tokens for the processes are a general one, an empty one and a meaningless one, and
  // none of them may matter. The site must come last: it expects view 0, which the manufacturing
  // process before it has just chosen.
  const TCase cases[] = {
      {"BODistributionProcess", ship, "BOSourcingProcess.Id", 1, "BODistributionProcess.Id"},
      {"BOPurchasingProcess", buy, "", 2, "BOPurchasingProcess.Id"},
      {"BOManufacturingProcess", make, "x", 0, "BOManufacturingProcess.Id"},
      // Another class keeps the view and the caller's token.
      {"BOSite", QStringLiteral("S04"), "BOSite.Id", 0, "BOSite.Id"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.className);
    const int32_t id = IdOf(c.className, c.code.toLatin1().constData());
    // Stops at a record the demo does not have, as its id would locate nothing.
    ASSERT_GT(id, 0);
    picker->LocateNode(QString::fromLatin1(c.givenToken), id);
    EXPECT_EQ(picker->Get_SelectedView(), c.view);
    EXPECT_EQ(Tree().GetFocusedToken(), QString::fromLatin1(c.focusedToken));
    EXPECT_EQ(Tree().GetFocusedKeyFieldValue().ToInteger(), id);
  }
  // A distribution process stands under its receiving warehouse.
  picker->LocateNode(QString(), IdOf("BODistributionProcess", ship.toLatin1().constData()));
  TOVTreeNode* focused = Tree().FindNodeByKey(QStringLiteral("BODistributionProcess.Id"),
                                              OleVariant(IdOf("BODistributionProcess", ship.toLatin1().constData())));
  // Both parts are needed: the node must exist and must not stand at the top level, or there is no
  // parent to ask for its token.
  ASSERT_TRUE(focused && focused->GetParent());
  EXPECT_EQ(Tree().GetTokenNode(focused->GetParent()), QStringLiteral("BOWarehouse.Id"));
  // A site with an empty token: nothing happens.
  picker->LocateNode(QString(), IdOf("BOSite", "S01"));
  // View 1 is left from the distribution process located just before, so an unchanged view shows
  // that the call did nothing.
  EXPECT_EQ(picker->Get_SelectedView(), 1);
}

}  // namespace
