// The Supply Plan applet in a view of the small demo's scenario document:
// its pages and grids, the page-dependent filter controls, and the filters
// Apply builds, read back as each order table's filter text.
#include "tests/plugins/SupplyPlanFixture.h"

namespace {

TEST_F(SupplyPlanTest, ShowsSixPagesWithTheDesignColumnsOfTheirTables) {
  ASSERT_EQ(plan->GridsPgCntrl->PageCount(), 6);
  QStringList captions;
  for (int i = 0; i < 6; ++i) captions << plan->GridsPgCntrl->Pages(i)->Caption();
  EXPECT_EQ(captions, (QStringList{"Purchase Orders", "Manufacturing Orders", "Distribution Orders",
                                   "Warehouse Orders", "Coproducts/By-Products", "Substitution Orders"}));
  // Every design column names a field its page's table holds.
  for (int page = 0; page < spPageCount; ++page) {
    TOVTable* table = plan->OrderTable(page);
    ASSERT_TRUE(table) << page;
    TDBGridColumns& columns = plan->Grids[size_t(page)]->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      EXPECT_TRUE(table->FindField(columns.Items(i)->FieldName()))
          << "page " << page << ": " << columns.Items(i)->FieldName().toStdString();
  }
  TOVTable* purchases = plan->OrderTable(spPurchase);
  EXPECT_TRUE(purchases->Active());
  EXPECT_GT(purchases->RecordCount(), 0);
  EXPECT_FALSE(plan->OrderTable(spManufacturing)->Active()) << "only the shown page's table opens";
}

TEST_F(SupplyPlanTest, GridsGetTheScenarioStatusListUserFieldsAndTheColumnSelector) {
  // In a scenario the status column offers every status of the enumeration.
  TDataSet* statuses = plan->DataModule->Scenario_SupplyOrderStatusLookupDtSt;
  EXPECT_EQ(statuses->RecordCount(), 4);
  for (int page : {spPurchase, spManufacturing, spDistribution, spByProducts, spSubstitution}) {
    const QString name = page == spByProducts ? QStringLiteral("MOStatusLkp") : QStringLiteral("StatusLkp");
    TField* field = plan->OrderTable(page)->FindField(name);
    ASSERT_TRUE(field) << page;
    EXPECT_EQ(field->LookupDataSet(), statuses) << page;
    TDBGridColumns& columns = plan->Grids[size_t(page)]->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      if (columns.Items(i)->FieldName() == name) EXPECT_EQ(columns.Items(i)->DropDownRows(), 4) << page;
  }
  // The purchase orders' user-defined fields follow the design columns.
  TDBGridColumns& purchase = plan->Grids[spPurchase]->Columns();
  EXPECT_GT(purchase.Count(), 28);
  EXPECT_EQ(purchase.Items(27)->FieldName(), QStringLiteral("changedDeliveryDate"));
  // The column selector links the six grids under its own tab captions.
  QStringList tabs;
  TOVDBGridLinks& links = plan->ColumnChooserDialog->DBGridLinks();
  for (int i = 0; i < links.Count(); ++i) {
    tabs << links.Get_DBGridLink(i)->TabCaption();
    EXPECT_EQ(links.Get_DBGridLink(i)->DBGrid(), plan->Grids[size_t(i)]);
  }
  EXPECT_EQ(tabs, (QStringList{"Purchase Orders", "Manufacturing Orders", "Distribution Orders", "Warehouse Orders",
                               "By-Products", "Substitution Orders"}));
}

TEST_F(SupplyPlanTest, FilterControlsFollowThePage) {
  struct Case {
    int page;
    bool status, due, planned, lateness, supplier, fromSite;
  };
  for (const Case& c : {Case{spPurchase, true, true, true, true, true, false},
                        Case{spDistribution, true, true, true, true, false, true},
                        Case{spWarehouse, false, true, false, false, false, false},
                        Case{spByProducts, true, false, true, false, false, false}}) {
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
  }
}

TEST_F(SupplyPlanTest, APageChangeOpensThatPagesTableOnly) {
  for (int page : {spManufacturing, spDistribution, spWarehouse, spByProducts, spSubstitution}) {
    EXPECT_FALSE(plan->OrderTable(page)->Active()) << page;
    plan->GridsPgCntrl->SetActivePageIndex(page);
    plan->GridsPgCntrlChange();
    EXPECT_TRUE(plan->OrderTable(page)->Active()) << page;
    EXPECT_FALSE(plan->DueDtFromDtTmEdt->isEnabled());
  }
  EXPECT_FALSE(plan->SupplierFilterGroupBox->isEnabled());
}

TEST_F(SupplyPlanTest, StartsWithEveryStatusCheckedAndTheButtonsDisabled) {
  EXPECT_EQ(plan->Get_SOStatusFilter(), AllSOStatuses);
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(plan->ClearSpdBtn->isEnabled());
  plan->Set_SOStatusFilter({});
  plan->FilterControlChange(plan->OrderStatusChkLst);
  EXPECT_FALSE(plan->ApplySpdBtn->isEnabled()) << "no status checked";
  EXPECT_TRUE(plan->ClearSpdBtn->isEnabled());
  plan->Set_SOStatusFilter({2});
  plan->FilterControlChange(plan->OrderStatusChkLst);
  EXPECT_TRUE(plan->ApplySpdBtn->isEnabled());
}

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
const QString MOStatus = QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status");

TEST_F(SupplyPlanTest, ApplyBuildsEachTablesConditions) {
  // Trimmed text, two statuses, equal due dates, the greater lateness alone,
  // a buyer/planner typed but not chosen.
  plan->SiteBtnEdt->SetText(QStringLiteral("  S01 "));
  plan->Set_SOStatusFilter({1, 3});
  Check(plan->DueDtFromChkBx, true);
  Check(plan->DueDtToChkBx, true);
  Check(plan->GreaterChkBx, true);
  plan->GreaterLatenessUntEdt->SetValue(2);
  plan->BuyerPlannerBtnEdt->SetText(QStringLiteral("BP1"));
  plan->ApplySpdBtnClick();
  const QString due = QStringLiteral("dueDate = %1").arg(plan->DueDtFromDtTmEdt->DateTime() * 86400 - 25569.0 * 86400, 0, 'f', 0);
  const QString ordered = QStringLiteral("((((%1 AND (status = 1 OR status = 3)) AND %2) AND lateness >= 172800) AND "
                                         "lateness <> 2147483647)").arg(Site, due);
  EXPECT_EQ(Filters(), (QStringList{ordered, ordered, ordered, QStringLiteral("(%1 AND %2)").arg(Site, due),
                                    QStringLiteral("((isByProduct = 1 AND orderP.%1) AND (%2 = 1 OR %2 = 3))")
                                        .arg(Site, MOStatus),
                                    ordered}));
  for (int page = 0; page < spPageCount; ++page)
    EXPECT_EQ(plan->OrderTable(page)->MasterSource(), nullptr) << "no buyer/planner chosen: page " << page;
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(SupplyPlanTest, ApplyKeepsPageOnlyConditionsOnTheirPages) {
  // All statuses (no status condition), a planned range, both lateness bounds.
  plan->SupplierBuyFromBtnEdt->SetText(QStringLiteral("SUP1"));
  plan->FromWarehouseBtnEdt->SetText(QStringLiteral("W02"));
  plan->OrderBtnEdt->SetText(QStringLiteral("PO1"));
  Check(plan->PlanDtFromChkBx, true);
  plan->PlanDtToDtTmEdt->SetDateTime(plan->PlanDtFromDtTmEdt->DateTime() + 3);
  Check(plan->PlanDtToChkBx, true);
  Check(plan->GreaterChkBx, true);
  Check(plan->LowerChkBx, true);
  plan->LowerLatenessUntEdt->SetValue(1);
  plan->ApplySpdBtnClick();
  const QStringList filters = Filters();
  EXPECT_TRUE(filters[spPurchase].startsWith(QStringLiteral("(((((code = 'PO1' AND supplierBuyFromP.code = 'SUP1') AND plannedEndDate >= ")))
      << filters[spPurchase].toStdString();
  EXPECT_TRUE(filters[spDistribution].startsWith(
      QStringLiteral("(((((warehouseItemDistributionOriginP.warehouseP.code = 'W02' AND code = 'PO1') AND plannedEndDate >= ")))
      << filters[spDistribution].toStdString();
  for (int page : {spPurchase, spManufacturing, spDistribution, spSubstitution})
    EXPECT_TRUE(filters[page].endsWith(QStringLiteral("AND lateness >= 0) AND lateness <= 86400)")))
        << filters[page].toStdString();
  EXPECT_EQ(filters[spWarehouse], QStringLiteral("code = 'PO1'"));
  EXPECT_TRUE(filters[spByProducts].startsWith(QStringLiteral("(((isByProduct = 1 AND orderP.[BOSupplyOrder].code = 'PO1') AND plannedDate >= ")))
      << filters[spByProducts].toStdString();
  for (const QString& filter : filters) EXPECT_FALSE(filter.contains(QStringLiteral("status"))) << filter.toStdString();
}

TEST_F(SupplyPlanTest, InvalidRangesAreReportedTogetherAndNothingIsApplied) {
  plan->OrderBtnEdt->SetText(QStringLiteral("PO1"));
  plan->ApplySpdBtnClick();
  const QStringList before = Filters();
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
  const TOVSupplyPlanCriteria valid = plan->Criteria();
  TOVSupplyPlanCriteria invalid = valid;
  invalid.DueTo = valid.DueFrom - 1;
  invalid.PlannedTo = valid.PlannedFrom - 1;
  invalid.Lower = -1;
  auto text = [this](int id) { return services->Texts.value(id); };
  EXPECT_EQ(SupplyPlanCriteriaErrors(valid, text), QString());
  EXPECT_EQ(SupplyPlanCriteriaErrors(invalid, text),
            QStringLiteral("Due date filter error:\r'From' date should be earlier than or equal to 'To' date.\r\r"
                           "Planned date filter error:\r'From' date should be earlier than or equal to 'To' date.\r\r"
                           "Lateness filter error:\r'Greater than' value should be lower than or equal to 'Less than' "
                           "value.\r\rFilter criteria were not applied."));
  invalid = valid;
  invalid.Lower = -1;
  EXPECT_EQ(SupplyPlanCriteriaErrors(invalid, text),
            QStringLiteral("Lateness filter error:\r'Greater than' value should be lower than or equal to 'Less than' "
                           "value.\r\rFilter criteria were not applied."));

  // Through the form: a lower lateness below the greater one, not yet ordered.
  plan->GreaterLatenessUntEdt->SetValue(3);
  plan->LowerLatenessUntEdt->OnChange = nullptr;
  plan->LowerLatenessUntEdt->SetValue(1);
  plan->ApplyFilterCriteria();
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].startsWith(QStringLiteral("Lateness filter error:"))) << Dialogs[0].toStdString();
  EXPECT_EQ(Filters(), before);
}

TEST_F(SupplyPlanTest, ClearResetsTheControlsButNotTheFilters) {
  plan->OrderBtnEdt->SetText(QStringLiteral("PO1"));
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
  EXPECT_TRUE(plan->ApplySpdBtn->isEnabled());
  EXPECT_FALSE(plan->ClearSpdBtn->isEnabled());
  EXPECT_EQ(Filters(), applied);
}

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
    c.by->SetText(QStringLiteral(" S02 "));
    c.edit->SetText(QStringLiteral("old"));
    plan->FilterBtnEdtButtonClick(c.edit);  // cancelled
    EXPECT_EQ(c.table->Filter().AsString(), c.expected);
    EXPECT_EQ(c.edit->Text(), QStringLiteral("old")) << "a cancelled lookup changes nothing";
    c.by->SetText(QString());
    plan->FilterBtnEdtButtonClick(c.edit);
    EXPECT_EQ(c.table->Filter().AsString(), QString());
  }
  // The other site edit does not restrict the warehouse lookup.
  plan->FromSiteBtnEdt->SetText(QStringLiteral("S01"));
  plan->FilterBtnEdtButtonClick(plan->WarehouseBtnEdt);
  EXPECT_EQ(dm.LkpWarehouseFilterTbl_->Filter().AsString(), QString());
  EXPECT_EQ(Dialogs.size(), 7);
}

TEST_F(SupplyPlanTest, AChosenBuyerPlannerMakesTheOrderTablesItsDetails) {
  Answer = mrOk;
  plan->FilterBtnEdtButtonClick(plan->BuyerPlannerBtnEdt);
  TOVTable* buyers = plan->DataModule->LkpBuyerPlannerTbl_;
  ASSERT_FALSE(plan->BuyerPlannerBtnEdt->Text().isEmpty());
  EXPECT_EQ(plan->BuyerPlannerBtnEdt->Text(), buyers->FieldByName(QStringLiteral("code"))->AsString());
  EXPECT_EQ(plan->BuyerPlannerID, buyers->GetRecordID());
  plan->ApplySpdBtnClick();
  const QStringList indexes = {"warehouseItemPV.orderPV", "warehouseItemPV.orderPV", "warehouseItemPV.OrderPV",
                               "warehouseItemPV.orderPV", "warehouseItemPV.transactionPV", "warehouseItemPV.orderPV"};
  for (int page = 0; page < spPageCount; ++page) {
    EXPECT_EQ(plan->OrderTable(page)->MasterSource(), plan->DataModule->MasterBuyerPlannerDataSource) << page;
    EXPECT_EQ(plan->OrderTable(page)->IndexName(), indexes[page]) << page;
  }
  EXPECT_EQ(plan->DataModule->MasterBuyerPlannerTable->GetRecordID(), plan->BuyerPlannerID);
  // Cleared, the next Apply drops the link.
  plan->ClearSpdBtnClick();
  plan->ApplySpdBtnClick();
  for (int page = 0; page < spPageCount; ++page) {
    EXPECT_EQ(plan->OrderTable(page)->MasterSource(), nullptr) << page;
    EXPECT_EQ(plan->OrderTable(page)->IndexName(), QString()) << page;
  }
}

TEST_F(SupplyPlanTest, BackspaceClearsTheBuyerPlannerAndItsRecord) {
  plan->BuyerPlannerBtnEdt->SetText(QStringLiteral("BP1"));
  plan->BuyerPlannerID = 7;
  plan->BuyerPlannerBtnEdt->EditField()->setFocus();
  QTest::keyClick(plan->BuyerPlannerBtnEdt->EditField(), Qt::Key_A);
  EXPECT_EQ(plan->BuyerPlannerBtnEdt->Text(), QStringLiteral("BP1")) << "typing is swallowed";
  QTest::keyClick(plan->BuyerPlannerBtnEdt->EditField(), Qt::Key_Backspace);
  EXPECT_EQ(plan->BuyerPlannerBtnEdt->Text(), QString());
  EXPECT_EQ(plan->BuyerPlannerID, COVAPIInvalidRecordID);
}

}  // namespace
