// The Supply Plan applet in a view of the small demo's scenario document:
// its pages and grids, the page-dependent filter controls, and the filters
// Apply builds, read back as each order table's filter text.
#include "platform/vcl/Help.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVDateFunc_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "tests/framework/MasterDetailDoubles.h"
#include "tests/plugins/SupplyPlanFixture.h"

namespace {

// One page number selects the tab, the grid in Grids and the table from OrderTable, so the order
// of the captions here must match the sp constants that the other tests use as indexes.
TEST_F(SupplyPlanTest, ShowsSixPagesWithTheDesignColumnsOfTheirTables) {
  EXPECT_EQ(HelpContextOf(plan), 6020);
  ASSERT_EQ(plan->GridsPgCntrl->PageCount(), 6);
  QStringList captions;
  for (int i = 0; i < 6; ++i) captions << plan->GridsPgCntrl->Pages(i)->Caption();
  EXPECT_EQ(captions, (QStringList{"Purchase Orders", "Manufacturing Orders", "Distribution Orders",
                                   "Warehouse Orders", "Coproducts/By-Products", "Substitution Orders"}));
  // Every design column names a field its page's table holds.
  for (int page = 0; page < spPageCount; ++page) {
    // Five of the six tables are still closed here, so their fields must exist before a table is
    // opened. FindField gives null for an unknown name, which lets the loop report each missing
    // field with its page and go on.
    TOVTable* table = plan->OrderTable(page);
    ASSERT_TRUE(table) << page;
    TDBGridColumns& columns = plan->Grids[size_t(page)]->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      EXPECT_TRUE(table->FindField(columns.Items(i)->FieldName()))
          << "page " << page << ": " << columns.Items(i)->FieldName().toStdString();
  }
  // Purchase orders are the first page shown, so their table is open without any page change and
  // already holds the demo's rows.
  TOVTable* purchases = plan->OrderTable(spPurchase);
  EXPECT_TRUE(purchases->Active());
  EXPECT_GT(purchases->RecordCount(), 0);
  EXPECT_FALSE(plan->OrderTable(spManufacturing)->Active()) << "only the shown page's table opens";
}

// The columns' widths, given for the 8-point dialog font, grow with the
// font the grids show: the titles that fit there are whole here too.
TEST_F(SupplyPlanTest, ThePurchaseOrderTitlesAreWholeInTheFontInUse) {
  TOVReportDBGrid* grid = plan->Grids[spPurchase];
  const QFontMetrics titles(grid->TitleFont());  // as the title is measured when drawn
  const char* const whole[] = {"Purchase Price", "Qty to Receive", "Buy-from Supplier", "Ship-from Supplier",
                               "Received Qty",   "Total Qty",      "Order Code",        "Status"};
  for (const char* title : whole) {
    SCOPED_TRACE(title);
    // Stays -1 when no column bears the title; the assertion below then stops the test before the
    // value is used as a column index.
    int index = -1;
    for (int i = 0; i < grid->Columns().Count(); ++i)
      if (grid->Columns()[i]->Title().Caption() == QLatin1String(title)) index = i;
    // ColWidths counts the grid's raw columns, so the column's index goes through DataToRawColumn
    // before the drawn width is read.
    ASSERT_GE(index, 0);
    // The title's room: the cell within its lines, less a pixel before and three after.
    EXPECT_LE(titles.horizontalAdvance(QString::fromLatin1(title)), grid->ColWidths(grid->DataToRawColumn(index)) - 6);
    // Two widths are in play: Width keeps the 80 given in the design, while ColWidths is what is
    // drawn and grows with the font. Scaling must not be written back to Width.
    EXPECT_EQ(grid->Columns()[index]->Width(), 80) << "the width given";
  }
}

// The status column is a lookup field: the order holds a status number, the lookup finds it under
// ID and shows String. The column's drop-down is sized to the number of statuses on offer, so both
// are checked together.
TEST_F(SupplyPlanTest, GridsGetTheScenarioStatusListUserFieldsAndTheColumnSelector) {
  // In a scenario the status column offers every status of the enumeration.
  TDataSet* statuses = plan->DataModule->Scenario_SupplyOrderStatusLookupDtSt;
  EXPECT_EQ(statuses->RecordCount(), 4);
  // Warehouse orders are left out; that page has no status filter either, as
  // FilterControlsFollowThePage shows.
  for (int page : {spPurchase, spManufacturing, spDistribution, spByProducts, spSubstitution}) {
    // A by-product row shows the status of its manufacturing order, hence the different field
    // name.
    const QString name = page == spByProducts ? QStringLiteral("MOStatusLkp") : QStringLiteral("StatusLkp");
    TField* field = plan->OrderTable(page)->FindField(name);
    ASSERT_TRUE(field) << page;
    EXPECT_EQ(field->LookupDataSet(), statuses) << page;
    EXPECT_EQ(field->LookupKeyFields(), QStringLiteral("ID")) << page;
    EXPECT_EQ(field->LookupResultField(), QStringLiteral("String")) << page;
    TDBGridColumns& columns = plan->Grids[size_t(page)]->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      if (columns.Items(i)->FieldName() == name) {
        EXPECT_EQ(columns.Items(i)->DropDownRows(), 4) << page;
      }
  }
  // The purchase orders' user-defined fields follow the design columns.
  TDBGridColumns& purchase = plan->Grids[spPurchase]->Columns();
  // The design gives 28 columns, indexes 0 to 27, with changedDeliveryDate last. A count above 28
  // means that at least one user-defined column was appended, and index 27 shows that it came
  // after the design's own.
  EXPECT_GT(purchase.Count(), 28);
  EXPECT_EQ(purchase.Items(27)->FieldName(), QStringLiteral("changedDeliveryDate"));
  // The column selector links the six grids under its own tab captions.
  QStringList tabs;
  // Link i must point to the grid of page i. The fifth caption is By-Products here but
  // Coproducts/By-Products on the page's own tab, so the two lists of captions are kept apart.
  TOVDBGridLinks& links = plan->ColumnChooserDialog->DBGridLinks();
  for (int i = 0; i < links.Count(); ++i) {
    tabs << links.Get_DBGridLink(i)->TabCaption();
    EXPECT_EQ(links.Get_DBGridLink(i)->DBGrid(), plan->Grids[size_t(i)]);
  }
  EXPECT_EQ(tabs, (QStringList{"Purchase Orders", "Manufacturing Orders", "Distribution Orders", "Warehouse Orders",
                               "By-Products", "Substitution Orders"}));
}

// Each row states which criteria a page can use, and this agrees with the filters Apply builds:
// warehouse orders, for example, take a due date but no status, planned date or lateness, and
// by-products take a status and planned date but no due date.
TEST_F(SupplyPlanTest, FilterControlsFollowThePage) {
  struct Case {
    int page;
    bool status, due, planned, lateness, supplier, fromSite;
  };
  for (const Case& c : {Case{spPurchase, true, true, true, true, true, false},
                        Case{spManufacturing, true, true, true, true, false, false},
                        Case{spDistribution, true, true, true, true, false, true},
                        Case{spWarehouse, false, true, false, false, false, false},
                        Case{spByProducts, true, false, true, false, false, false},
                        Case{spSubstitution, true, true, true, true, false, false}}) {
    // Called directly with the page number, so the controls are tested without changing the page
    // or opening its table.
    plan->EnableFilterControls(c.page);
    EXPECT_EQ(plan->OrderStatusChkLst->isEnabled(), c.status) << c.page;
    EXPECT_EQ(plan->DueDateGrpBx->isEnabled(), c.due) << c.page;
    EXPECT_EQ(plan->PlannedDateGrpBx->isEnabled(), c.planned) << c.page;
    EXPECT_EQ(plan->LatenessGrpBx->isEnabled(), c.lateness) << c.page;
    EXPECT_EQ(plan->SupplierFilterGroupBox->isEnabled(), c.supplier) << c.page;
    EXPECT_EQ(plan->FromSiteBtnEdt->isEnabled(), c.fromSite) << c.page;
    EXPECT_EQ(plan->FromWarehouseBtnEdt->isEnabled(), c.fromSite) << c.page;
    EXPECT_TRUE(plan->BuyerPlannerBtnEdt->isEnabled()) << c.page;
    // A date edit stays disabled while its box is unchecked.
    EXPECT_FALSE(plan->DueDtFromDtTmEdt->isEnabled()) << c.page;
    // Every label follows its control.
    const std::pair<QWidget*, QWidget*> labelled[] = {
        {plan->SiteLbl, plan->SiteBtnEdt},           {plan->FromSiteLbl, plan->FromSiteBtnEdt},
        {plan->ItemLbl, plan->ItemBtnEdt},           {plan->OrderLbl, plan->OrderBtnEdt},
        {plan->OrderStatusLbl, plan->OrderStatusChkLst}, {plan->WarehouseLbl, plan->WarehouseBtnEdt},
        {plan->FromWarehouseLbl, plan->FromWarehouseBtnEdt}, {plan->ProjectLbl, plan->ProjectBtnEdt},
        {plan->PWIGLabel, plan->PWigButtonEdit},     {plan->BuyerPlannerLbl, plan->BuyerPlannerBtnEdt}};
    // The labels are listed as plain widgets, so the name for the message is reached by a cast
    // across to their TComponent side.
    for (const auto& [label, control] : labelled)
      EXPECT_EQ(label->isEnabled(), control->isEnabled()) << c.page << " " << dynamic_cast<TComponent*>(label)->Name().toStdString();
  }
}

TEST_F(SupplyPlanTest, APageChangeOpensThatPagesTableOnly) {
  for (int page : {spManufacturing, spDistribution, spWarehouse, spByProducts, spSubstitution}) {
    // Checked before the page is shown, so a table opened too early by one of the previous page
    // changes is caught as well.
    EXPECT_FALSE(plan->OrderTable(page)->Active()) << page;
    plan->GridsPgCntrl->SetActivePageIndex(page);
    // Setting the page from code does not fire OnChange in the VCL, so the test calls the handler
    // that a click on the tab would run.
    plan->GridsPgCntrlChange();
    EXPECT_TRUE(plan->OrderTable(page)->Active()) << page;
    EXPECT_FALSE(plan->DueDtFromDtTmEdt->isEnabled());
  }
  // The loop ends on substitution orders, a page without suppliers; the group was enabled for the
  // purchase orders at the start.
  EXPECT_FALSE(plan->SupplierFilterGroupBox->isEnabled());
}

// The two buttons follow different rules. Apply needs a change not yet applied and at least one
// checked status; Clear needs controls that differ from their starting state.
TEST_F(SupplyPlanTest, StartsWithEveryStatusCheckedAndTheButtonsDisabled) {
  EXPECT_EQ(plan->Get_SOStatusFilter(), AllSOStatuses);
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(plan->ClearSpdBtn->isEnabled());
  plan->Set_SOStatusFilter({});
  // The handler is called by hand after the setter, as a click in the list would call it, so that
  // the buttons are brought up to date.
  plan->FilterControlChange(plan->OrderStatusChkLst);
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled()) << "no status checked";
  EXPECT_TRUE(plan->ClearSpdBtn->isEnabled());
  plan->Set_SOStatusFilter({2});
  plan->FilterControlChange(plan->OrderStatusChkLst);
  EXPECT_TRUE(plan->ApplySpdBtn->isEnabled());
}

TEST_F(SupplyPlanTest, TheFilterButtonsShowTheirHints) {
  EXPECT_EQ(plan->ApplySpdBtn->toolTip(), QStringLiteral("Apply Filter Criteria"));
  EXPECT_EQ(plan->ClearSpdBtn->toolTip(), QStringLiteral("Clear Filter Criteria"));
}

// The handler is called although the button is still disabled, which shows the filters in their
// barest form. The by-product page keeps its isByProduct condition because that condition defines
// which rows belong there and does not come from a control.
TEST_F(SupplyPlanTest, ApplyWithoutCriteriaLeavesOnlyTheByProductCondition) {
  plan->ApplySpdBtnClick();
  const QStringList filters = Filters();
  for (int page = 0; page < spPageCount; ++page)
    if (page == spByProducts) EXPECT_FALSE(filters[page].isEmpty());
    else EXPECT_EQ(filters[page], QString()) << page;
  EXPECT_TRUE(filters[spByProducts].contains(QStringLiteral("isByProduct"))) << filters[spByProducts].toStdString();
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled());
}

// The conditions of the purchase, manufacturing, distribution and substitution tables.
const QString Site = QStringLiteral("warehouseItemP.warehouseP.siteP.code = 'S01'");
// A by-product's status is reached through its order, narrowed step by step by the bracketed class
// names down to the manufacturing order.
const QString MOStatus = QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status");

// One set of criteria is turned into six filters. A page takes the conditions its table can answer
// and drops the others without a message, so the expected texts differ by page though the controls
// are the same.
TEST_F(SupplyPlanTest, ApplyBuildsEachTablesConditions) {
  // Trimmed text, two statuses, equal due dates, the greater lateness alone,
  // a buyer/planner typed but not chosen.
  plan->SiteBtnEdt->SetText(QStringLiteral("  S01 "));
  // Two of the four statuses give an OR pair in brackets of its own, so that it binds before the
  // surrounding AND.
  plan->Set_SOStatusFilter({1, 3});
  Check(plan->DueDtFromChkBx, true);
  Check(plan->DueDtToChkBx, true);
  Check(plan->GreaterChkBx, true);
  // Lateness is entered in days and filtered in seconds: 2 * 86400 = 172800.
  plan->GreaterLatenessUntEdt->SetValue(2);
  // The text alone does not count. BuyerPlannerID is set by choosing in the lookup, and without it
  // Apply links no master table and adds no condition.
  plan->BuyerPlannerBtnEdt->SetText(QStringLiteral("BP1"));
  plan->ApplySpdBtnClick();
  // TDateTime counts days and the filter counts seconds from 1 January 1970, which is day 25569.
  // Day 25570 would therefore give 86400. The 'f' format with no decimals keeps the large number
  // from being written with an exponent. From and To start on the same date, so they fold into one
  // equality.
  const QString due = QStringLiteral("dueDate = %1").arg(plan->DueDtFromDtTmEdt->DateTime() * 86400 - 25569.0 * 86400, 0, 'f', 0);
  // Conditions are joined from the left, each new one wrapping what came before as (old AND new),
  // so their order and the brackets are part of the expected text. With a Greater bound but no
  // Less bound, the largest 32-bit integer is shut out by a condition of its own; when both bounds
  // are given that condition is absent.
  const QString ordered = QStringLiteral("((((%1 AND (status = 1 OR status = 3)) AND %2) AND lateness >= 172800) AND "
                                         "lateness <> 2147483647)").arg(Site, due);
  // Warehouse orders keep the site and due date alone. By-products start with isByProduct, reach
  // the site through orderP and leave out the due date and lateness.
  EXPECT_EQ(Filters(), (QStringList{ordered, ordered, ordered, QStringLiteral("(%1 AND %2)").arg(Site, due),
                                    QStringLiteral("((isByProduct = 1 AND orderP.%1) AND (%2 = 1 OR %2 = 3))")
                                        .arg(Site, MOStatus),
                                    ordered}));
  for (int page = 0; page < spPageCount; ++page)
    EXPECT_EQ(plan->OrderTable(page)->MasterSource(), nullptr) << "no buyer/planner chosen: page " << page;
  EXPECT_TRUE(Dialogs.isEmpty());
}

// Criteria with no meaning for a page must vanish from its filter: the supplier belongs to
// purchase orders, the origin warehouse to distribution orders, while the order code applies to
// all six.
TEST_F(SupplyPlanTest, ApplyKeepsPageOnlyConditionsOnTheirPages) {
  // All statuses (no status condition), a planned range, both lateness bounds.
  plan->SupplierBuyFromBtnEdt->SetText(QStringLiteral("SUP1"));
  plan->FromWarehouseBtnEdt->SetText(QStringLiteral("W02"));
  plan->OrderBtnEdt->SetText(QStringLiteral("PO1"));
  Check(plan->PlanDtFromChkBx, true);
  // Set three days after From so that two separate conditions, >= and <=, are built; equal dates
  // would give a single equality.
  plan->PlanDtToDtTmEdt->SetDateTime(plan->PlanDtFromDtTmEdt->DateTime() + 3);
  Check(plan->PlanDtToChkBx, true);
  Check(plan->GreaterChkBx, true);
  Check(plan->LowerChkBx, true);
  // The Greater edit is left at its starting value of 0, so the range becomes 0 to 1 * 86400 =
  // 86400 seconds.
  plan->LowerLatenessUntEdt->SetValue(1);
  plan->ApplySpdBtnClick();
  const QStringList filters = Filters();
  // Six conditions need five joins, hence the five opening brackets: code, supplier, two planned
  // dates and two lateness bounds.
  EXPECT_TRUE(filters[spPurchase].startsWith(QStringLiteral("(((((code = 'PO1' AND supplierBuyFromP.code = 'SUP1') AND plannedEndDate >= ")))
      << filters[spPurchase].toStdString();
  EXPECT_TRUE(filters[spDistribution].startsWith(
      QStringLiteral("(((((warehouseItemDistributionOriginP.warehouseP.code = 'W02' AND code = 'PO1') AND plannedEndDate >= ")))
      << filters[spDistribution].toStdString();
  for (int page : {spPurchase, spManufacturing, spDistribution, spSubstitution})
    EXPECT_TRUE(filters[page].endsWith(QStringLiteral("AND lateness >= 0) AND lateness <= 86400)")))
        << filters[page].toStdString();
  // A single condition is written without brackets. The planned dates and lateness set above do
  // not reach this page.
  EXPECT_EQ(filters[spWarehouse], QStringLiteral("code = 'PO1'"));
  // By-products are filtered on plannedDate, where the order tables use plannedEndDate, and they
  // find the order code through orderP. Four conditions give three brackets.
  EXPECT_TRUE(filters[spByProducts].startsWith(QStringLiteral("(((isByProduct = 1 AND orderP.[BOSupplyOrder].code = 'PO1') AND plannedDate >= ")))
      << filters[spByProducts].toStdString();
  // With all four statuses checked the condition would exclude nothing, so it is left out.
  for (const QString& filter : filters) EXPECT_FALSE(filter.contains(QStringLiteral("status"))) << filter.toStdString();
}

// Two layers keep ranges in order. The edits move their partner when a value is set, and Apply
// checks again and refuses everything if a range is still reversed. The first layer must be
// bypassed to reach the second, which is why the criteria are built by hand here and a handler is
// removed further down.
TEST_F(SupplyPlanTest, InvalidRangesAreReportedTogetherAndNothingIsApplied) {
  plan->OrderBtnEdt->SetText(QStringLiteral("PO1"));
  plan->ApplySpdBtnClick();
  const QStringList before = Filters();
  // The order code is changed after the baseline is taken, so a filter applied by mistake would
  // read PO2 and differ from the one kept in before.
  plan->OrderBtnEdt->SetText(QStringLiteral("PO2"));
  Check(plan->DueDtFromChkBx, true);
  Check(plan->DueDtToChkBx, true);
  plan->DueDtToDtTmEdt->SetDateTime(plan->DueDtFromDtTmEdt->DateTime() - 1);  // moves From down
  EXPECT_EQ(plan->DueDtFromDtTmEdt->DateTime(), plan->DueDtToDtTmEdt->DateTime());
  plan->DueDtFromDtTmEdt->SetDateTime(plan->DueDtToDtTmEdt->DateTime() + 2);  // moves To up
  EXPECT_EQ(plan->DueDtToDtTmEdt->DateTime(), plan->DueDtFromDtTmEdt->DateTime());
  // Ranges set around the ordering (as a value still being typed).
  Check(plan->PlanDtFromChkBx, true);
  Check(plan->PlanDtToChkBx, true);
  Check(plan->GreaterChkBx, true);
  Check(plan->LowerChkBx, true);
  // A snapshot of the ordered controls; the invalid cases are copies of it with single bounds
  // changed, so the form itself is not touched.
  const TOVSupplyPlanCriteria valid = plan->Criteria();
  TOVSupplyPlanCriteria invalid = valid;
  invalid.DueTo = valid.DueFrom - 1;
  invalid.PlannedTo = valid.PlannedFrom - 1;
  // One below the Greater bound, which still has its starting value of 0.
  invalid.Lower = -1;
  // Message texts are looked up by number in the services' string table, so the expected wording
  // is that of the table loaded by the fixture.
  auto text = [this](int id) { return services->Texts.value(id); };
  // An empty result is the sign that the criteria are valid.
  EXPECT_EQ(SupplyPlanCriteriaErrors(valid, text), QString());
  // Errors are collected and not cut off at the first: each has a heading, a carriage return, its
  // text and a blank line, and the closing sentence comes once at the end.
  EXPECT_EQ(SupplyPlanCriteriaErrors(invalid, text),
            QStringLiteral("Due date filter error:\r'From' date should be earlier than or equal to 'To' date.\r\r"
                           "Planned date filter error:\r'From' date should be earlier than or equal to 'To' date.\r\r"
                           "Lateness filter error:\r'Greater than' value should be lower than or equal to 'Less than' "
                           "value.\r\rFilter criteria were not applied."));
  // Starting again from the valid copy leaves lateness as the one reversed range, so the date
  // messages must disappear while the closing sentence stays.
  invalid = valid;
  invalid.Lower = -1;
  EXPECT_EQ(SupplyPlanCriteriaErrors(invalid, text),
            QStringLiteral("Lateness filter error:\r'Greater than' value should be lower than or equal to 'Less than' "
                           "value.\r\rFilter criteria were not applied."));

  // Through the form: a lower lateness below the greater one, not yet ordered.
  plan->GreaterLatenessUntEdt->SetValue(3);
  // Without this the change to 1 would pull the Greater edit down from 3 to 1, and Apply would
  // find an ordered range with nothing to report.
  plan->LowerLatenessUntEdt->OnChange = nullptr;
  plan->LowerLatenessUntEdt->SetValue(1);
  plan->ApplyFilterCriteria();
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].startsWith(QStringLiteral("Lateness filter error:"))) << Dialogs[0].toStdString();
  // A refused Apply leaves all six filters alone, the order code included, though that criterion
  // was valid in itself.
  EXPECT_EQ(Filters(), before);
}

// Clear works on the controls alone. The tables keep showing the rows of the last Apply until
// Apply is pressed again.
TEST_F(SupplyPlanTest, ClearResetsTheControlsButNotTheFilters) {
  plan->OrderBtnEdt->SetText(QStringLiteral("PO1"));
  // A stand-alone number put in without a lookup; Clear must return it to COVAPIInvalidRecordID,
  // since a number left behind would link the tables on the next Apply.
  plan->BuyerPlannerID = 7;
  plan->Set_SOStatusFilter({2});
  Check(plan->DueDtFromChkBx, true);
  plan->ApplySpdBtnClick();
  const QStringList applied = Filters();
  plan->ClearSpdBtnClick();
  EXPECT_EQ(plan->OrderBtnEdt->Text(), QString());
  EXPECT_EQ(plan->BuyerPlannerID, COVAPIInvalidRecordID);
  EXPECT_EQ(plan->Get_SOStatusFilter(), AllSOStatuses);
  EXPECT_FALSE(plan->DueDtFromChkBx->Checked());
  EXPECT_FALSE(plan->DueDtFromDtTmEdt->isEnabled());
  // The emptied controls now differ from the filters in force, so there is something to apply, but
  // there is nothing left to clear.
  EXPECT_TRUE(plan->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(plan->ClearSpdBtn->isEnabled());
  EXPECT_EQ(Filters(), applied);
}

// The lookup's table is filtered when the button is clicked, from the text then in the related
// edit. Two warehouse edits share one lookup table, so the filter has to be rebuilt on each click
// or the site of the other edit would linger.
TEST_F(SupplyPlanTest, TheWarehouseAndOrderLookupsOfferThoseOfTheTypedSiteOrItem) {
  struct Case {
    TOVButtonEdit* edit;
    TOVButtonEdit* by;
    TOVTable* table;
    QString expected;
  };
  TOVSupplyPlanDM& dm = *plan->DataModule;
  for (const Case& c : {Case{plan->WarehouseBtnEdt, plan->SiteBtnEdt, dm.LkpWarehouseFilterTbl_, "siteP.code = 'S02'"},
                        Case{plan->FromWarehouseBtnEdt, plan->FromSiteBtnEdt, dm.LkpWarehouseFilterTbl_,
                             "siteP.code = 'S02'"},
                        Case{plan->OrderBtnEdt, plan->ItemBtnEdt, dm.LkpSupplyOrderTbl_,
                             "warehouseItemP.itemP.code = 'S02'"}}) {
    // The blanks around the text are trimmed before it enters the condition.
    c.by->SetText(QStringLiteral(" S02 "));
    c.edit->SetText(QStringLiteral("old"));
    plan->FilterBtnEdtButtonClick(c.edit);  // cancelled
    EXPECT_EQ(c.table->Filter().AsString(), c.expected);
    EXPECT_EQ(c.edit->Text(), QStringLiteral("old")) << "a cancelled lookup changes nothing";
    c.by->SetText(QString());
    // With the related edit empty, the second click must remove the filter left by the first.
    plan->FilterBtnEdtButtonClick(c.edit);
    EXPECT_EQ(c.table->Filter().AsString(), QString());
  }
  // The other site edit does not restrict the warehouse lookup.
  plan->FromSiteBtnEdt->SetText(QStringLiteral("S01"));
  plan->FilterBtnEdtButtonClick(plan->WarehouseBtnEdt);
  EXPECT_EQ(dm.LkpWarehouseFilterTbl_->Filter().AsString(), QString());
  // Three cases with two clicks each, and the click just above, make seven dialogs.
  EXPECT_EQ(Dialogs.size(), 7);
}

// The buyer/planner is not a condition in the filter text. Its record becomes the master of the
// six order tables, and each finds its own rows through the index named here.
TEST_F(SupplyPlanTest, AChosenBuyerPlannerMakesTheOrderTablesItsDetails) {
  Answer = mrOk;
  plan->FilterBtnEdtButtonClick(plan->BuyerPlannerBtnEdt);
  TOVTable* buyers = plan->DataModule->LkpBuyerPlannerTbl_;
  ASSERT_FALSE(plan->BuyerPlannerBtnEdt->Text().isEmpty());
  // The lookup table stays on the chosen row after the dialog closes, so the edit's text and the
  // stored record ID can both be compared with it.
  EXPECT_EQ(plan->BuyerPlannerBtnEdt->Text(), buyers->FieldByName(QStringLiteral("code"))->AsString());
  EXPECT_EQ(plan->BuyerPlannerID, buyers->GetRecordID());
  plan->ApplySpdBtnClick();
  // Listed in page order. The comparison is case-sensitive, so the capital in the distribution
  // orders' OrderPV matters, and by-products go through transactionPV because their rows are not
  // orders.
  const QStringList indexes = {"warehouseItemPV.orderPV", "warehouseItemPV.orderPV", "warehouseItemPV.OrderPV",
                               "warehouseItemPV.orderPV", "warehouseItemPV.transactionPV", "warehouseItemPV.orderPV"};
  for (int page = 0; page < spPageCount; ++page) {
    EXPECT_EQ(plan->OrderTable(page)->MasterSource(), plan->DataModule->MasterBuyerPlannerDataSource) << page;
    EXPECT_EQ(plan->OrderTable(page)->IndexName(), indexes[page]) << page;
  }
  // The master table must stand on the chosen record; the detail tables follow whatever row it is
  // on.
  EXPECT_EQ(plan->DataModule->MasterBuyerPlannerTable->GetRecordID(), plan->BuyerPlannerID);
  // Cleared, the next Apply drops the link.
  plan->ClearSpdBtnClick();
  plan->ApplySpdBtnClick();
  for (int page = 0; page < spPageCount; ++page) {
    EXPECT_EQ(plan->OrderTable(page)->MasterSource(), nullptr) << page;
    EXPECT_EQ(plan->OrderTable(page)->IndexName(), QString()) << page;
  }
}

// These edits accept a value from their lookup alone, so that text and chosen record stay
// together. Backspace and Delete empty the whole edit whatever the caret position, and for the
// buyer/planner they drop the record ID as well.
TEST_F(SupplyPlanTest, SelectionOnlyEditsTakeNoTypingAndClearOnBackspaceOrDelete) {
  struct Case {
    TOVButtonEdit* edit;
    Qt::Key clearing;
  };
  plan->ItemFiltersTbSht->SetActivePageIndex(1);  // the supplier edits' tab
  for (const Case& c : {Case{plan->BuyerPlannerBtnEdt, Qt::Key_Backspace}, Case{plan->BuyerPlannerBtnEdt, Qt::Key_Delete},
                        Case{plan->SupplierBuyFromBtnEdt, Qt::Key_Backspace},
                        Case{plan->SupplierBuyFromBtnEdt, Qt::Key_Delete},
                        Case{plan->SupplierShipFromBtnEdt, Qt::Key_Backspace},
                        Case{plan->SupplierShipFromBtnEdt, Qt::Key_Delete}}) {
    SCOPED_TRACE(c.edit->Name().toStdString() + (c.clearing == Qt::Key_Delete ? " Delete" : " Backspace"));
    c.edit->SetText(QStringLiteral("BP1"));
    // Set for the supplier edits too, to show that clearing a supplier leaves the buyer/planner's
    // ID at 7.
    plan->BuyerPlannerID = 7;
    QWidget* field = c.edit->EditField();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("a 1"));
    // Moves the caret off the end, so that typing inside the text is tried as well as typing after
    // it.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(c.edit->Text(), QStringLiteral("BP1")) << "typing is swallowed";
    QTest::keyClick(field, c.clearing);
    EXPECT_EQ(c.edit->Text(), QString());
    EXPECT_EQ(plan->BuyerPlannerID, c.edit == plan->BuyerPlannerBtnEdt ? COVAPIInvalidRecordID : 7);
  }
  // Tab still moves on.
  QApplication::setActiveWindow(plan->window());
  for (TOVButtonEdit* edit : {plan->SupplierBuyFromBtnEdt, plan->SupplierShipFromBtnEdt, plan->BuyerPlannerBtnEdt}) {
    // A control on a hidden tab cannot take the focus, so the tab that holds the edit is brought
    // forward first.
    plan->ItemFiltersTbSht->SetActivePageIndex(edit == plan->BuyerPlannerBtnEdt ? 0 : 1);
    edit->EditField()->setFocus();
    ASSERT_TRUE(edit->EditField()->hasFocus());
    QTest::keyClick(edit->EditField(), Qt::Key_Tab);
    EXPECT_FALSE(edit->EditField()->hasFocus()) << edit->Name().toStdString();
    // Tab has just taken the focus away, and it must be back before the reverse direction can be
    // tried.
    edit->EditField()->setFocus();
    QTest::keyClick(edit->EditField(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(edit->EditField()->hasFocus()) << edit->Name().toStdString();
  }
  // The other filter edits take typed text.
  plan->ItemFiltersTbSht->SetActivePageIndex(0);
  plan->SiteBtnEdt->EditField()->setFocus();
  QTest::keyClicks(plan->SiteBtnEdt->EditField(), QStringLiteral("S01"));
  EXPECT_EQ(plan->SiteBtnEdt->Text(), QStringLiteral("S01"));
}

// When both bounds of a range are the same, one equality replaces the >= and <= pair, for dates
// and lateness alike.
TEST_F(SupplyPlanTest, EqualBoundsGiveOneEqualityCondition) {
  Check(plan->PlanDtFromChkBx, true);
  Check(plan->PlanDtToChkBx, true);
  Check(plan->GreaterChkBx, true);
  Check(plan->LowerChkBx, true);
  // Half days survive the change to seconds: 1.5 * 86400 = 129600. Raising the Less bound first
  // leaves the range ordered, so neither edit moves the other.
  plan->LowerLatenessUntEdt->SetValue(1.5);
  plan->GreaterLatenessUntEdt->SetValue(1.5);
  plan->ApplySpdBtnClick();
  const QString planned =
      QStringLiteral("%1").arg(plan->PlanDtFromDtTmEdt->DateTime() * 86400 - 25569.0 * 86400, 0, 'f', 0);
  const QString ordered = QStringLiteral("(plannedEndDate = %1 AND lateness = 129600)").arg(planned);
  // The warehouse page uses neither planned dates nor lateness, so its filter is empty;
  // by-products take the planned date but not the lateness.
  EXPECT_EQ(Filters(), (QStringList{ordered, ordered, ordered, QString(),
                                    QStringLiteral("(isByProduct = 1 AND plannedDate = %1)").arg(planned), ordered}));
}

// A date typed into a date edit, as the keyboard gives it, then the edit left.
void TypeInto(QWidget* field, const QString& text) {
  // The focus events are sent straight to the field, so the helper works even when the test's
  // window is not the active one.
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(field, &in);
  // Selecting the whole text and deleting it makes the new date replace the old one and not mix
  // with it.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
  // Leaving the field ends the entry; the tests read the date and its effect on the partner edit
  // after this.
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(field, &out);
}

// The bound just entered wins and its partner moves to the same value, never the other way round.
// An entry that keeps the range in order leaves the partner alone.
TEST_F(SupplyPlanTest, TypedBoundsKeepTheirRangesOrdered) {
  struct DateCase {
    TCheckBox *fromBox, *toBox;
    TOVDateTimeEdit *from, *to;
  };
  for (const DateCase& c : {DateCase{plan->DueDtFromChkBx, plan->DueDtToChkBx, plan->DueDtFromDtTmEdt, plan->DueDtToDtTmEdt},
                            DateCase{plan->PlanDtFromChkBx, plan->PlanDtToChkBx, plan->PlanDtFromDtTmEdt,
                                     plan->PlanDtToDtTmEdt}}) {
    SCOPED_TRACE(c.from->Name().toStdString());
    Check(c.fromBox, true);
    Check(c.toBox, true);
    // Both edits start on the same date. The steps below take the pair from today to +5, then to
    // -3, and end with a range from -3 to today.
    const TDateTime today = c.from->DateTime();
    // A from-date later than the to-date moves the to-date up.
    TypeInto(c.from->MaskEdit(), SysDateToDateStr(today + 5));
    EXPECT_EQ(c.from->DateTime(), today + 5);
    EXPECT_EQ(c.to->DateTime(), today + 5);
    // A to-date earlier than the from-date moves the from-date down.
    TypeInto(c.to->MaskEdit(), SysDateToDateStr(today - 3));
    EXPECT_EQ(c.to->DateTime(), today - 3);
    EXPECT_EQ(c.from->DateTime(), today - 3);
    // An ordered date moves nothing.
    TypeInto(c.to->MaskEdit(), SysDateToDateStr(today));
    EXPECT_EQ(c.from->DateTime(), today - 3);
  }

  // The lateness edits change through their spin keys only.
  Check(plan->GreaterChkBx, true);
  Check(plan->LowerChkBx, true);
  // The names can mislead: the Greater edit holds the 'Greater than' value, which is the smallest
  // lateness let through, and the Lower edit holds the 'Less than' value, the largest.
  QWidget* greater = plan->GreaterLatenessUntEdt->EditField();
  QWidget* lower = plan->LowerLatenessUntEdt->EditField();
  // Page Up adds 10 to the starting 0, while the arrow keys below change the value by 1.
  QTest::keyClick(greater, Qt::Key_PageUp);
  EXPECT_EQ(plan->GreaterLatenessUntEdt->Value(), 10);
  EXPECT_EQ(plan->LowerLatenessUntEdt->Value(), 10) << "the lower bound moves up to the greater one";
  // Two steps from 10 to 8; the Greater edit has to follow each of them, since both stood at 10.
  QTest::keyClick(lower, Qt::Key_Down);
  QTest::keyClick(lower, Qt::Key_Down);
  EXPECT_EQ(plan->LowerLatenessUntEdt->Value(), 8);
  EXPECT_EQ(plan->GreaterLatenessUntEdt->Value(), 8) << "the greater bound moves down to the lower one";
  QTest::keyClick(lower, Qt::Key_Up);
  EXPECT_EQ(plan->LowerLatenessUntEdt->Value(), 9);
  EXPECT_EQ(plan->GreaterLatenessUntEdt->Value(), 8) << "an ordered value moves nothing";
  plan->ApplySpdBtnClick();
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
  // The final range of 8 to 9 days in seconds: 8 * 86400 = 691200 and 9 * 86400 = 777600.
  EXPECT_TRUE(FilterOf(spPurchase).endsWith(QStringLiteral("AND lateness >= 691200) AND lateness <= 777600)")))
      << FilterOf(spPurchase).toStdString();
}

// Preference 3 sets the decimals and preference 4 the duration unit. Text that cannot be read
// falls back to 2 decimals or the automatic unit, as a missing entry does.
TEST_F(SupplyPlanTest, PreferencesSetTheLatenessDecimalsAndTheDurationUnit) {
  struct Case {
    QHash<QString, QString> preferences;
    int decimals;
    int latenessDecimals;
    TOVDurUnit unit;
  };
  // The data module keeps the number as given, while the lateness edits hold it within 0 to 255:
  // 300 becomes 255 and -1 becomes 0. Blanks around the number, as in ' 0 ', are ignored.
  const Case cases[] = {{{{"3", "4"}, {"4", "h"}}, 4, 4, ovduHour},
                        {{{"3", " 0 "}, {"4", "d"}}, 0, 0, ovduDay},
                        {{{"3", "300"}}, 300, 255, ovduAuto},
                        {{{"3", "-1"}}, -1, 0, ovduAuto},
                        {{{"3", "two"}, {"4", "fortnight"}}, 2, 2, ovduAuto},
                        {{}, 2, 2, ovduAuto}};
  // The pointer is kept beside the browser's interface reference so that Values can be changed for
  // each case without installing a new object.
  auto* preferences = new TMDPreferences;
  browser->Preferences = ComPtr<IUnknown>(preferences->GetUnknown());
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringList(c.preferences.values()).join(u' ').toStdString());
    preferences->Values = c.preferences;
    // No case expects years, so a unit that the applet failed to set cannot pass as a leftover
    // from the case before.
    plan->DataModule->SetDurationUnit(ovduYear);
    plan->UserPreferencesChange();
    EXPECT_EQ(plan->DataModule->Decimals(), c.decimals);
    EXPECT_EQ(plan->GreaterLatenessUntEdt->Decimals(), c.latenessDecimals);
    EXPECT_EQ(plan->LowerLatenessUntEdt->Decimals(), c.latenessDecimals);
    EXPECT_EQ(plan->DataModule->DurationUnit(), c.unit);
  }
  // Changing the decimals touches the lateness edits, but must not count as a new criterion
  // waiting to be applied.
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled()) << "new decimals are no change of the criteria";
}

// A Qt widget with a font set on it no longer follows its parent for the attributes that were set,
// so the applet has to pass the new face on itself. It replaces the family alone; size and weight
// belong to the control.
TEST_F(SupplyPlanTest, ControlsWithAFontOfTheirOwnTakeTheAppletsFace) {
  QFont own(QStringLiteral("Courier"), 14);
  own.setBold(true);
  plan->SiteBtnEdt->setFont(own);
  auto* preferences = new TMDPreferences;
  // Preference 1 names the font face of the applet.
  preferences->Values = {{QStringLiteral("1"), QStringLiteral("Serif")}};
  browser->Preferences = ComPtr<IUnknown>(preferences->GetUnknown());
  plan->UserPreferencesChange();
  ASSERT_EQ(plan->font().family(), QStringLiteral("Serif"));
  EXPECT_EQ(plan->SiteBtnEdt->font().family(), QStringLiteral("Serif"));
  EXPECT_EQ(plan->SiteBtnEdt->font().pointSize(), 14);
  EXPECT_TRUE(plan->SiteBtnEdt->font().bold());
  // The attribute would be set if the applet had given this edit a font explicitly, and later
  // changes of the parent's font would then no longer reach it in full.
  EXPECT_FALSE(plan->ItemBtnEdt->testAttribute(Qt::WA_SetFont)) << "a control on its parent's font keeps following it";
  EXPECT_EQ(plan->ItemBtnEdt->font().family(), QStringLiteral("Serif"));
}

// A speed button does not take the focus, so a click on it leaves the date edit in the middle of
// its entry. Apply must therefore finish the entry first, or it would filter by the old date.
TEST_F(SupplyPlanTest, ApplyTakesTheDateBeingTyped) {
  Check(plan->DueDtFromChkBx, true);
  Check(plan->DueDtToChkBx, true);
  const TDateTime today = plan->DueDtFromDtTmEdt->DateTime();
  // A to-date earlier than the from-date, still in its edit when Apply is clicked.
  QWidget* field = plan->DueDtToDtTmEdt->MaskEdit();
  // The focus goes in as in TypeInto, but no FocusOut follows, so the typed text has not been
  // taken when Apply runs.
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(field, &in);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, SysDateToDateStr(today - 2));
  plan->ApplySpdBtnClick();
  EXPECT_TRUE(Dialogs.isEmpty()) << "the from-date moved down before the ranges were checked";
  // Finishing the entry also runs the ordering, which brings From down to the same day; the filter
  // is then one equality and not a range.
  EXPECT_EQ(plan->DueDtFromDtTmEdt->DateTime(), today - 2);
  EXPECT_EQ(FilterOf(spPurchase),
            QStringLiteral("dueDate = %1").arg((today - 2) * 86400 - 25569.0 * 86400, 0, 'f', 0));
}

// One click handler serves eleven edits and picks the dialog by the edit it is given. Some dialogs
// serve two edits, so the value has to go back to the edit that asked and not to one tied to the
// dialog.
TEST_F(SupplyPlanTest, AConfirmedLookupPutsTheChosenKeyIntoTheEditOfTheButton) {
  Answer = mrOk;
  struct Case {
    TOVButtonEdit* edit;
    TOVDBLookupDialog* dialog;
  };
  const std::vector<Case> cases = {
      {plan->SiteBtnEdt, plan->SiteFilterDBLkpDlg},           {plan->FromSiteBtnEdt, plan->SiteFilterDBLkpDlg},
      {plan->WarehouseBtnEdt, plan->WarehouseFilterDBLkpDlg}, {plan->FromWarehouseBtnEdt, plan->WarehouseFilterDBLkpDlg},
      {plan->ItemBtnEdt, plan->ItemFilterDBLkpDlg},           {plan->PWigButtonEdit, plan->PWIGDBLookupDialog},
      {plan->ProjectBtnEdt, plan->ProjectFilterLkpDlg},       {plan->OrderBtnEdt, plan->OrderFilterDBLkpDlg},
      {plan->BuyerPlannerBtnEdt, plan->BuyerPlannerFilterLkpDlg},
      {plan->SupplierBuyFromBtnEdt, plan->SupplierFilterLkpDlg},
      {plan->SupplierShipFromBtnEdt, plan->SupplierFilterLkpDlg}};
  auto texts = [&] {
    QStringList all;
    for (const Case& c : cases) all << c.edit->Text();
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit->Name().toStdString());
    c.edit->SetText(QStringLiteral("old"));
    // Taken after the edit was set to its old text, so the list describes the state just before
    // the click and differs from the result in one entry.
    QStringList expected = texts();
    plan->FilterBtnEdtButtonClick(c.edit);
    // The data set has to be still open after the dialog closes, because the focused value is read
    // from its current row.
    ASSERT_TRUE(c.dialog->Get_DataSet()->Active());
    const QString chosen = c.dialog->Get_FocusedValue().ToString();
    ASSERT_FALSE(chosen.isEmpty());
    // Only the edit whose button was clicked changes (the two supplier edits share one dialog).
    expected[int(&c - cases.data())] = chosen;
    EXPECT_EQ(texts(), expected);
    // Emptied because a value left here would narrow a later lookup: a site, for instance, limits
    // the warehouses on offer.
    c.edit->SetText(QString());
  }
  EXPECT_EQ(plan->SupplierFilterLkpDlg->Get_DataSet(), plan->DataModule->LkpSupplierTbl_);
}

// A table whose field values cannot be read once Failing is set, as when the server fails.
class TFailingReadTable : public TOVTable {
 public:
  using TOVTable::TOVTable;
  // Reading works until Failing is set, so the table can be opened and shown in the dialog before
  // the failure begins.
  bool GetFieldData(const TField* field, OleVariant* value) override {
    if (Failing) throw EDatabaseError(QStringLiteral("The server could not be read."));
    return TOVTable::GetFieldData(field, value);
  }
  bool Failing = false;
};

// The old text must not stay in the edit when the confirmed row gives no value, since it would
// look like the user's choice. For the buyer/planner the record ID is dropped too. Whether the
// failure is shown in a box depends on the edit: the site lookup reports it, the supplier lookup
// does not.
TEST_F(SupplyPlanTest, ALookupValueThatIsNullOrUnreadableLeavesTheEditEmpty) {
  Answer = mrOk;
  struct Case {
    TOVButtonEdit* edit;
    TOVDBLookupDialog* dialog;
    bool unreadable;
    bool reported;  // in the "Debug-Only Message" box
  };
  QStringList captions;
  TFailingReadTable* failsWhileShown = nullptr;  // fails while its dialog is shown
  // Takes over from the fixture's hook until the test ends and also records captions, which tell
  // the debug box from the lookup dialog itself.
  const TModalDialogHookScope recording([&](const TModalDialog& dialog) {
    captions << dialog.Caption;
    Dialogs << dialog.Text;
    if (failsWhileShown) failsWhileShown->Failing = true;
    return Answer;
  });
  for (const Case& c : {Case{plan->BuyerPlannerBtnEdt, plan->BuyerPlannerFilterLkpDlg, false, false},
                        Case{plan->SupplierShipFromBtnEdt, plan->SupplierFilterLkpDlg, false, false},
                        Case{plan->SupplierBuyFromBtnEdt, plan->SupplierFilterLkpDlg, true, false},
                        Case{plan->SiteBtnEdt, plan->SiteFilterDBLkpDlg, true, true}}) {
    SCOPED_TRACE(c.edit->Name().toStdString() + (c.unreadable ? " unreadable" : " null"));
    captions.clear();
    Dialogs.clear();
    c.edit->SetText(QStringLiteral("old"));
    plan->BuyerPlannerID = 7;
    TDataSet* own = c.dialog->Get_DataSet();
    TFailingReadTable failing(nullptr);
    // Same transaction and table name as the dialog's own table, so the dialog shows the usual
    // rows until reading is made to fail.
    failing.SetTransaction(static_cast<TOVTable*>(own)->Transaction().get());
    failing.SetTableName(static_cast<TOVTable*>(own)->TableName());
    for (const char* name : {"code", "description"}) failing.AddFieldByName(QString::fromLatin1(name));
    if (c.unreadable) c.dialog->Set_DataSet(&failing);
    // The supplier's value is unreadable already as the dialog closes; the others' turn null
    // (the data set closed) or unreadable once it has closed.
    failsWhileShown = c.unreadable && c.dialog == plan->SupplierFilterLkpDlg ? &failing : nullptr;
    // Runs after the dialog has closed and before the value is fetched. Closing the data set makes
    // the value null; setting Failing makes it throw.
    c.dialog->AfterExecute = [&](TOVDBLookupDialog* dialog, bool) {
      if (c.unreadable) failing.Failing = true;
      else dialog->Get_DataSet()->Close();
    };
    plan->FilterBtnEdtButtonClick(c.edit);
    // The handler and the data set refer to the local failing table, so both are taken back before
    // it is destroyed at the end of this pass.
    c.dialog->AfterExecute = nullptr;
    failsWhileShown = nullptr;
    c.dialog->Set_DataSet(own);
    EXPECT_EQ(c.edit->Text(), QString());
    if (c.edit == plan->BuyerPlannerBtnEdt) {
      EXPECT_EQ(plan->BuyerPlannerID, COVAPIInvalidRecordID);
    }
    // The lookup dialog is always the first box; a reported failure adds the debug box as the
    // second.
    ASSERT_EQ(captions.size(), c.reported ? 2 : 1) << Dialogs.join(u'\n').toStdString();
    if (c.reported) {
      EXPECT_EQ(captions[1], QStringLiteral("Debug-Only Message"));
      // The box breaks the lines at the carriage returns.
      EXPECT_EQ(Dialogs[1],
                QStringLiteral("Exception occurred!\nClass: EDatabaseError\nMessage: \"The server could not be read.\""));
    }
  }
}

// Here the failure comes before a choice could be made, so the edit keeps its old text, unlike a
// confirmed lookup whose value cannot be read.
TEST_F(SupplyPlanTest, AFailingFilterLookupIsShownInTheDebugBox) {
  QStringList captions;
  const TModalDialogHookScope recording([&](const TModalDialog& dialog) {
    captions << dialog.Caption;
    Dialogs << dialog.Text;
    return mrOk;
  });
  plan->ItemBtnEdt->SetText(QStringLiteral("old"));
  // No class of this name exists, so opening the lookup's table fails.
  plan->DataModule->LkpItemTbl_->SetTableName(QStringLiteral("BONoSuchClass"));
  plan->FilterBtnEdtButtonClick(plan->ItemBtnEdt);
  // A single box shows that the lookup dialog itself never appeared.
  ASSERT_EQ(captions, QStringList{QStringLiteral("Debug-Only Message")});
  QString failure;
  // Opening the table once more raises the same error, and the expected message is built from it,
  // so the test does not depend on the wording of the data layer.
  try {
    plan->DataModule->LkpItemTbl_->Open();
  } catch (const Exception& error) {
    failure = QStringLiteral("Exception occurred!\nClass: %1\nMessage: \"%2\"").arg(error.ClassName(), error.Message());
  }
  // Shows that Open did throw; otherwise the comparison below would have nothing to compare with.
  ASSERT_FALSE(failure.isEmpty());
  EXPECT_EQ(Dialogs, QStringList{failure});
  EXPECT_EQ(plan->ItemBtnEdt->Text(), QStringLiteral("old"));
}

// The applet in a view of the actual plan, whose status texts the session marks.
class TMarkedStatusSession : public TOVSessionInterface {
 public:
  QString GetEnumeratedText(int32_t enumID, int32_t value) override {
    const QString text = TOVSessionInterface::GetEnumeratedText(enumID, value);
    // The mark shows that a text came through the session and was not built into the applet.
    // Values without a text stay empty, so that they are not mistaken for entries.
    return enumID == 150 && !text.isEmpty() ? text + QStringLiteral(" (server)") : text;
  }
};

// Runs two applets side by side: plan from the base fixture on the scenario and applet on the
// actual plan, so that a test can tell a difference between the plans from a general change.
class SupplyPlanActualPlanTest : public SupplyPlanTest {
 protected:
  void SetUp() override {
    SupplyPlanTest::SetUp();
    if (HasFatalFailure()) return;
    ComPtr<TMarkedStatusSession> marked = new TMarkedStatusSession;
    marked->Assign_(session.get());
    marked->Connect();
    // Has to be set before the document is created, because the document takes its session from
    // here.
    TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(marked.get()));
    actualPlan = TOVForm::Create<TDemoScenarioDocument>(
        TOVDocumentFormArgs{ActualPlanDocumentName, false, Intf(host), QString()});
    TDataAppletView* actualView = Make<TDataAppletView>(QStringLiteral("ActualView"), Intf(actualPlan).get());
    applet = Make<TOVSupplyPlanForm>(QStringLiteral("SupplyPlan"), Intf(actualView).get());
    for (TForm* form : std::initializer_list<TForm*>{actualPlan, actualView, applet}) form->Show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The pointer becomes null by itself if the document is already gone, and closing is then
    // skipped. The document is closed before the base takes down the host and session it was made
    // with.
    if (actualPlan) Close(actualPlan);
    SupplyPlanTest::TearDown();
  }

  QPointer<TDemoScenarioDocument> actualPlan;
  TOVSupplyPlanForm* applet = nullptr;
};

// In the actual plan a user may choose from statuses 1 to 3, but orders already released must
// still show their status. The column's choices and the text it displays are therefore checked
// separately.
TEST_F(SupplyPlanActualPlanTest, StatusColumnsOfferTheThreeStatusesBelowReleasedWithTheServersTexts) {
  // Both kinds of plan are confirmed first, since the applet picks the choice list by this
  // property.
  ASSERT_TRUE(applet->IsActualPlan());
  ASSERT_FALSE(plan->IsActualPlan());
  TOVLookupDataSet* choices = applet->DataModule->ActualPlan_SupplyOrderStatusLookupDtSt;
  QStringList entries;
  for (choices->First(); !choices->Eof(); choices->Next())
    entries << QStringLiteral("%1 %2").arg(choices->FieldByName(QStringLiteral("ID"))->AsInteger())
                   .arg(choices->FieldByName(QStringLiteral("String"))->AsString());
  EXPECT_EQ(entries, (QStringList{"1 Planned (server)", "2 Firm Planned (server)", "3 Confirmed (server)"}));
  for (int page : {spPurchase, spManufacturing, spDistribution, spByProducts, spSubstitution}) {
    const QString name = page == spByProducts ? QStringLiteral("MOStatusLkp") : QStringLiteral("StatusLkp");
    TField* field = applet->OrderTable(page)->FindField(name);
    ASSERT_TRUE(field) << page;
    EXPECT_EQ(field->LookupDataSet(), choices) << page;
    EXPECT_EQ(field->LookupKeyFields(), QStringLiteral("ID")) << page;
    EXPECT_EQ(field->LookupResultField(), QStringLiteral("String")) << page;
    // Counted so that a grid without the status column fails here and does not slip past the row
    // check inside the loop.
    int columns = 0;
    TDBGridColumns& grid = applet->Grids[size_t(page)]->Columns();
    for (int i = 0; i < grid.Count(); ++i)
      if (grid.Items(i)->FieldName() == name) {
        // Three choices give three rows, where the scenario's grids show four.
        EXPECT_EQ(grid.Items(i)->DropDownRows(), 3) << page;
        ++columns;
      }
    EXPECT_EQ(columns, 1) << page;
  }
  // The actual plan's purchase orders show the server's texts, Released too.
  QSet<QString> shown;
  TOVTable* purchases = applet->OrderTable(spPurchase);
  // Goes through the table's rows and gathers the distinct texts. Released is not among the three
  // choices, so finding it here shows that the display does not depend on that list.
  for (purchases->First(); !purchases->Eof(); purchases->Next())
    shown << purchases->FieldByName(QStringLiteral("StatusLkp"))->DisplayText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Released (server)"))) << QStringList(shown.values()).join(u',').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Planned (server)")));
}

}  // namespace

namespace {

// Two widths are tried, the wider first, so buttons that move out but do not come back when the
// window shrinks are caught.
TEST_F(SupplyPlanTest, TheFilterButtonsStayAtThePanelsRightEdge) {
  for (const int width : {1200, 900}) {
    plan->window()->resize(width, 700);
    // The resize reaches the panel and its buttons through events, so their geometry is read after
    // these have run.
    QCoreApplication::processEvents();
    const int panelWidth = plan->FiltersShrnkPnl->width();
    // A precondition of the checks below: there must be more than 60 pixels free beside the tabs,
    // otherwise a button could be near the right edge merely for lack of room.
    ASSERT_GT(panelWidth, plan->ItemFiltersTbSht->geometry().right() + 60) << width;
    for (TSpeedButton* button : {plan->ApplySpdBtn, plan->ClearSpdBtn}) {
      SCOPED_TRACE(testing::Message() << button->Name().toStdString() << " at " << width);
      const QRect place = button->geometry();
      EXPECT_GT(place.left(), plan->ItemFiltersTbSht->geometry().right());
      EXPECT_LE(place.right(), panelWidth);
      // Both buttons have to end within the last 40 pixels of the panel, which leaves space for a
      // margin but not for a position left over from the other width.
      EXPECT_GE(place.right(), panelWidth - 40);
    }
  }
}

}  // namespace
