// The Supply Recommendations applet's filter over the small demo: a table of
// criteria with each table's filter text, the rows after Apply against the
// library's answer, the enabling of Apply and Clear and the ordered bounds.

#include "pickers/OVDBLookupDialog_CMP.h"
#include "tests/plugins/RecommendationsFixture.h"

namespace {

using Tab = TOVRecommendationsForm::TTab;

// The tests set the applet's filter controls, press Apply by calling its handler, and compare two
// things: the filter texts the tables received, and the rows they then show.
class RecommendationsFilterTest : public RecommendationsTest {
 protected:
  // One text per tab, in the order of the tab indexes: changes, new orders, others. The expected
  // lists below follow this order.
  QStringList Filters() {
    QStringList texts;
    for (int tab = 0; tab < TOVRecommendationsForm::tabCount; ++tab) texts << applet->TableOf(tab)->Filter().AsString();
    return texts;
  }
  // Calls the handler with the box as its sender, so the form reacts to the new state as it would
  // to a click.
  void Check(TCheckBox* box, bool checked) {
    box->SetChecked(checked);
    applet->RangeCheckBoxClick(box);
  }
  // The rows of the tab's class that pass the test, read through the library.
  std::vector<int32_t> Expected(int tab, const std::function<bool(TOVTable&)>& passes,
                                std::initializer_list<const char*> fields) {
    // Carries no filter. The rows are chosen by the callback instead, so a wrong filter text
    // cannot confirm itself. The transaction is the shown table's, so both see the same data.
    TOVTable table(nullptr);
    table.SetTransaction(applet->TableOf(tab)->Transaction().get());
    table.SetTableName(applet->TableOf(tab)->TableName());
    for (const char* field : fields) table.AddFieldByName(QString::fromLatin1(field));
    table.AddFieldByName(QStringLiteral("cls"));
    table.Open();
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) {
      const int cls = table.FieldByName(QStringLiteral("cls"))->AsInteger();
      // The others' table is opened on a class that also covers changes and new orders, and is
      // narrowed by a class condition. That condition is repeated here, because this table has
      // none.
      if (tab == TOVRecommendationsForm::tabOthers && cls != 124 && cls != 126 && cls != 180) continue;
      if (passes(table)) ids.push_back(table.GetRecordID());
    }
    // ShownIds returns its ids sorted as well, so the vectors can be compared directly.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(RecommendationsFilterTest, EachCriterionNarrowsItsTables) {
  // The texts are compared literally, so the order of the classes and the nesting of the brackets
  // matter here, not just the meaning.
  const QString others = QStringLiteral("((cls = 126 OR cls = 180) OR cls = 124)");
  struct Case {
    const char* name;
    std::function<void()> set;
    QStringList filters;  // %1 is the others' class condition
  };
  const Case cases[] = {
      {"nothing", [] {}, {"", "", "%1"}},
      {"every action but postpone",
       [&] {
         // Dropping one action from the full set forces the condition to be written out; with all
         // of them chosen, as in the first case, no action condition appears. The terms are joined
         // from the left, which gives the nested brackets expected below.
         TOVRcmActionSet actions = AllRcmActions;
         actions.erase(3);
         applet->Set_RcmActionFilter(actions);
       },
       {"((((((((action = 1 OR action = 2) OR action = 4) OR action = 5) OR action = 6) OR action = 7) OR action = 8) OR action = 9) OR action = 10)",
        "((((((((action = 1 OR action = 2) OR action = 4) OR action = 5) OR action = 6) OR action = 7) OR action = 8) OR action = 9) OR action = 10)",
        "(((((((((action = 1 OR action = 2) OR action = 4) OR action = 5) OR action = 6) OR action = 7) OR "
        "action = 8) OR action = 9) OR action = 10) AND %1)"}},
      {"equal initial quantities",
       [&] {
         // Equal bounds on both sides collapse into a single comparison: 5 and 5 give "= 5"
         // instead of a range. The other two tables have no initial quantity and stay unaffected.
         Check(applet->InitQtyGreaterChkBx, true);
         Check(applet->InitQtyLessChkBx, true);
         applet->InitQtyGreaterUntEdt->SetValue(5);
         applet->InitQtyLessUntEdt->SetValue(5);
       },
       {"[BOQuantityChangeRcm].initialQty = 5", "", "%1"}},
      {"initial quantities 5 to 7",
       [&] {
         Check(applet->InitQtyGreaterChkBx, true);
         Check(applet->InitQtyLessChkBx, true);
         applet->InitQtyGreaterUntEdt->SetValue(5);
         applet->InitQtyLessUntEdt->SetValue(7);
       },
       {"([BOQuantityChangeRcm].initialQty >= 5 AND [BOQuantityChangeRcm].initialQty <= 7)", "", "%1"}},
      {"dates shifted by 1.5 days or more",
       [&] {
         // The edit holds days and the field seconds: 1.5 * 86400 = 129600. With the upper box
         // unchecked one comparison is left.
         Check(applet->DlyFromChkBx, true);
         applet->DlyFromUntEdt->SetValue(1.5);
       },
       {"modifyDuration >= 129600", "", "%1"}},
      {"purchase orders only, the others untouched",
       [&] {
         // The class condition reaches the order by a different path in each table, supplyOrderP
         // for changes and plannedSupplyOrderP for new orders. The others' table has no order type
         // and keeps its class condition alone.
         Check(applet->OrderTypesCheckBox, true);
         applet->OrderTypesCheckBoxClick();
         applet->Set_SOClassFilter({29});
       },
       {"supplyOrderP.cls = 29", "plannedSupplyOrderP.cls = 29", "%1"}},
      {"a site, trimmed",
       [&] { applet->SiteBtnEdt->SetText(QStringLiteral("  S01 ")); },
       {"supplyOrderP.warehouseItemP.warehouseP.siteP.code = 'S01'", "warehouseItemP.warehouseP.siteP.code = 'S01'",
        "(warehouseItemP.warehouseP.siteP.code = 'S01' AND %1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's criteria from the controls. The tables still carry the old
    // filters at this point; the Apply below replaces them.
    applet->FilterClearSpdBtnClick();
    c.set();
    applet->FilterApplySpdBtnClick();
    QStringList expected;
    // A text without %1 passes through replace unchanged, so the same line serves all three
    // tables.
    for (const QString& f : c.filters) expected << QString(f).replace(QStringLiteral("%1"), others);
    EXPECT_EQ(Filters(), expected);
    // Once applied, the criteria have nothing left to apply, so the button goes off until one of
    // them changes.
    EXPECT_FALSE(applet->FilterApplySpdBtn->isEnabled());
    // Compares the rows the grid's table holds with a fresh read under the same filter. This finds
    // a table that took the filter text without reading its rows again.
    for (int tab = 0; tab < TOVRecommendationsForm::tabCount; ++tab)
      EXPECT_EQ(ShownIds(applet->TableOf(tab)), Ids(applet->TableOf(tab))) << "tab " << tab;
  }
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(RecommendationsFilterTest, TheRowsAfterApplyAreTheLibrarysAnswer) {
  // Actions 4 and 5 with a quantity change of at least 0: the increases and the decreases' none.
  applet->Set_RcmActionFilter({4, 5});
  Check(applet->ModQtyGreaterChkBx, true);
  applet->ModQtyGreaterUntEdt->SetValue(0);
  applet->FilterApplySpdBtnClick();
  // A row with action 4 or 5 passes when its change is missing or at least 0, so an increase of 3
  // is expected and a decrease of -3 is not.
  const auto expected = Expected(
      Tab::tabChanges,
      [](TOVTable& t) {
        const int action = t.FieldByName(QStringLiteral("action"))->AsInteger();
        TField* modify = t.FieldByName(QStringLiteral("modifyQty"));
        // A quantity change without value compares as 0.
        return (action == 4 || action == 5) && (modify->IsNull() || modify->AsFloat() >= 0);
      },
      {"action", "modifyQty"});
  // Guards against a demo without such rows, where two empty lists would agree.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ShownIds(applet->TableOf(Tab::tabChanges)), expected);
  EXPECT_TRUE(applet->TableOf(Tab::tabNewOrders)->IsEmpty()) << "no new-order recommendation has action 4 or 5";
  EXPECT_TRUE(applet->TableOf(Tab::tabOthers)->IsEmpty());

  // Skip demand only: the others' rows of action 8.
  applet->Set_RcmActionFilter({8});
  // Switched off so that the action is the sole criterion of the second Apply.
  Check(applet->ModQtyGreaterChkBx, false);
  applet->FilterApplySpdBtnClick();
  const auto skips = Expected(
      Tab::tabOthers, [](TOVTable& t) { return t.FieldByName(QStringLiteral("action"))->AsInteger() == 8; }, {"action"});
  ASSERT_FALSE(skips.empty());
  EXPECT_EQ(ShownIds(applet->TableOf(Tab::tabOthers)), skips);
  EXPECT_TRUE(applet->TableOf(Tab::tabChanges)->IsEmpty());
}

TEST_F(RecommendationsFilterTest, ApplyAndClearFollowTheCriteria) {
  // No action: Apply stays disabled.
  applet->Set_RcmActionFilter({});
  // Called by hand after the sets are assigned, so that the buttons are worked out again from the
  // new criteria.
  applet->FilterInputControlChange();
  EXPECT_FALSE(applet->FilterApplySpdBtn->isEnabled());
  EXPECT_TRUE(applet->FilterClearSpdBtn->isEnabled());
  // Order types checked without any type: disabled; the others' tab disables the box and so allows it.
  applet->Set_RcmActionFilter(AllRcmActions);
  Check(applet->OrderTypesCheckBox, true);
  applet->OrderTypesCheckBoxClick();
  applet->Set_SOClassFilter({});
  applet->FilterInputControlChange();
  EXPECT_FALSE(applet->FilterApplySpdBtn->isEnabled());
  // The tab matters to the result: on the others' tab a criterion whose control is disabled no
  // longer blocks Apply, so the missing order type stops counting.
  ShowTab(applet, Tab::tabOthers);
  EXPECT_FALSE(applet->OrderTypesCheckBox->isEnabled());
  EXPECT_FALSE(applet->QtyFiltersTbSht->TabVisible());
  EXPECT_FALSE(applet->SupplierBuyFromBtnEdt->isEnabled());
  EXPECT_TRUE(applet->FilterApplySpdBtn->isEnabled());
  ShowTab(applet, Tab::tabChanges);
  EXPECT_TRUE(applet->QtyFiltersTbSht->TabVisible() && applet->DateFiltersTbSht->TabVisible());
  // Clear resets the controls but not the tables.
  applet->SiteBtnEdt->SetText(QStringLiteral("S01"));
  applet->FilterApplySpdBtnClick();
  // Taken after Apply, with the site in the filters, so an unwanted reset of the tables by Clear
  // would show.
  const QStringList applied = Filters();
  applet->FilterClearSpdBtnClick();
  EXPECT_EQ(Filters(), applied) << "Clear leaves the grids as they are";
  EXPECT_TRUE(applet->SiteBtnEdt->Text().isEmpty());
  EXPECT_EQ(applet->Get_RcmActionFilter(), AllRcmActions);
  EXPECT_EQ(applet->Get_SOClassFilter(), AllRcmOrderClasses);
  // The cleared controls now differ from the applied site S01, so Apply is on again, while Clear
  // has nothing left to reset.
  EXPECT_TRUE(applet->FilterApplySpdBtn->isEnabled());
  EXPECT_FALSE(applet->FilterClearSpdBtn->isEnabled());
}

TEST_F(RecommendationsFilterTest, BoundsStayOrdered) {
  struct Case {
    const char* name;
    TOVUnitEdit* low;
    TOVUnitEdit* high;
    // Says which edit receives the typed value; the other one is expected to give way. Lower 0 and
    // upper 3 with 10 typed below become 10 and 10. From 4 and 6, typing -2 above gives -2 and -2.
    // From 1 and 9, typing 5 below keeps the 9.
    bool changeLow;
    double low0, high0, typed, lowAfter, highAfter;
  };
  const Case cases[] = {
      {"recommended quantity: a greater lower bound moves the upper", applet->RcmQtyGreaterUntEdt,
       applet->RcmQtyLessUntEdt, true, 0, 3, 10, 10, 10},
      {"delay: a smaller upper bound moves the lower", applet->DlyFromUntEdt, applet->DlyToUntEdt, false, 4, 6, -2, -2,
       -2},
      {"initial quantity: an ordered change moves nothing", applet->InitQtyGreaterUntEdt, applet->InitQtyLessUntEdt,
       true, 1, 9, 5, 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The upper edit is set second, so if the lower start value pushes it up, it still ends at its
    // own start value.
    c.low->SetValue(c.low0);
    c.high->SetValue(c.high0);
    (c.changeLow ? c.low : c.high)->SetValue(c.typed);
    EXPECT_DOUBLE_EQ(c.low->Value(), c.lowAfter);
    EXPECT_DOUBLE_EQ(c.high->Value(), c.highAfter);
  }
  // The same rule for dates, counted in days: the To is ten days before the From and pulls it down
  // to 45990.
  applet->RcmDateFromDtTmEdt->SetDateTime(46000);
  applet->RcmDateToDtTmEdt->SetDateTime(45990);
  EXPECT_EQ(applet->RcmDateFromDtTmEdt->DateTime(), 45990.0) << "an earlier To moves the From";
}

TEST_F(RecommendationsFilterTest, TheWarehouseLookupOffersTheTypedSitesWarehouses) {
  TOVTable* warehouses = applet->RecommendationsDM->LkpWarehouseTbl_;
  // Presses the lookup's button, cancels the dialog that appears and then reads the lookup table,
  // which still holds the rows it offered. The hook ends with each call.
  auto offered = [&] {
    QStringList codes;
    TModalDialogHookScope cancel([](const TModalDialog&) { return mrCancel; });
    applet->FilterBtnEdtButtonClick(applet->WarehouseBtnEdt);
    for (warehouses->First(); !warehouses->Eof(); warehouses->Next())
      codes << warehouses->FieldByName(QStringLiteral("code"))->AsString();
    return codes;
  };
  // Read while the site edit is empty, as the unrestricted list to compare with.
  const QStringList all = offered();
  QStringList sorted = all;
  sorted.sort();
  sorted.removeDuplicates();
  EXPECT_EQ(all, sorted) << "distinct codes, ascending";
  applet->SiteBtnEdt->SetText(QStringLiteral("S01"));
  const QStringList ofSite = offered();
  ASSERT_FALSE(ofSite.isEmpty());
  // Strictly fewer, so the demo needs a warehouse code outside S01 for this to hold.
  EXPECT_LT(ofSite.size(), all.size());
  EXPECT_EQ(warehouses->Filter().AsString(), u"siteP.code = 'S01'");
}

}  // namespace
