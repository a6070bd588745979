// The Supply Recommendations applet over the small demo: its tabs and
// columns, the status column, read-only states, the published context, the
// drill-down from a supply order and what it keeps per user.

#include "grids/OVColumnChooserDialog_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "tests/plugins/RecommendationsFixture.h"

namespace {

// Drives the recommendations form through its grids, tables, toolbar buttons and container
// notifications, and checks what a user would see and what a connected applet would receive. A
// grid's rows are reached through its DataSource or through TableOf with a tab index, and the
// cursor of that table picks the row from which the status column and the published keys are
// taken. Two tests put a second form into the same view: one as the detail of a supply order, one
// as the applet reopened after a close. Column lists are compared whole and in order, so adding or
// moving a column shows up here.
TEST_F(RecommendationsTest, ShowsThreeTabsWithTheirColumnsInOrder) {
  TPageControl* pages = applet->SupplyRecommendationsPageControl;
  // Stops the test here, because the three Pages calls below need indexes 0 to 2 to exist.
  ASSERT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->Pages(0)->Caption(), u"Supply Order Changes");
  EXPECT_EQ(pages->Pages(1)->Caption(), u"New Orders");
  EXPECT_EQ(pages->Pages(2)->Caption(), u"Others");
  const QString project = QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
  // Ends with a dot so that a field name can be appended: po + "plannedDeliveryDate" is the full
  // path of that column. The comparison is on the exact path text, bracketed class names included.
  const QString po = QStringLiteral("supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].");
  const QString newPo = QStringLiteral("plannedSupplyOrderP.[BOPurchaseOrder].");
  EXPECT_EQ(ColumnFields(applet->SOChangeRcmDBGrd),
            (QStringList{"status", "action", "supplyOrderP.code", "supplyOrderP.cls",
                         "supplyOrderP.warehouseItemP.warehouseP.siteP.code",
                         "supplyOrderP.warehouseItemP.warehouseP.code", "supplyOrderP.warehouseItemP.code", "rcmQty",
                         "[BOQuantityChangeRcm].initialQty", "modifyQty", "supplyOrderP.warehouseItemP.UOM", "rcmDate",
                         "[BODateChangeRcm].initialDate", "modifyDuration", project, po + "supplierBuyFromP.code",
                         po + "supplierShipFromP.code", po + "plannedDeliveryDate", po + "confirmedDeliveryDate",
                         po + "changedDeliveryDate"}));
  // These rows reach the item directly through warehouseItemP, where the changes tab goes through
  // supplyOrderP first. There are no initial or modify columns, and the purchase order fields hang
  // from plannedSupplyOrderP.
  EXPECT_EQ(ColumnFields(applet->NewOrderRcmDBGrd),
            (QStringList{"status", "action", "warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code",
                         "warehouseItemP.code", "rcmQty", "warehouseItemP.UOM", "rcmDate", project,
                         "plannedSupplyOrderP.code", "plannedSupplyOrderP.cls", newPo + "supplierBuyFromP.code",
                         newPo + "supplierShipFromP.code", newPo + "plannedDeliveryDate",
                         newPo + "confirmedDeliveryDate", newPo + "changedDeliveryDate"}));
  EXPECT_EQ(ColumnFields(applet->OthersRcmDBGrd),
            (QStringList{"status", "action", "warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code",
                         "warehouseItemP.code", "rcmQty", "warehouseItemP.UOM", "rcmDate", project,
                         "calculated_transactionCode"}));
  // Titles that differ from the labels, the widths and read-only columns.
  EXPECT_EQ(Column(applet->SOChangeRcmDBGrd, "action")->Title().Caption(), u"Recommended Actions");
  EXPECT_EQ(Column(applet->SOChangeRcmDBGrd, "supplyOrderP.cls")->Title().Caption(), u"Supply Order Type");
  EXPECT_EQ(Column(applet->SOChangeRcmDBGrd, "modifyQty")->Title().Caption(), u"Qty Change");
  EXPECT_EQ(Column(applet->NewOrderRcmDBGrd, newPo + "supplierBuyFromP.code")->Width(), 120);
  EXPECT_EQ(Column(applet->OthersRcmDBGrd, "calculated_transactionCode")->Title().Caption(), u"Transaction");
  EXPECT_TRUE(Column(applet->SOChangeRcmDBGrd, "rcmQty")->ReadOnly());
  EXPECT_EQ(Column(applet->SOChangeRcmDBGrd, "rcmQty")->Title().Alignment(), taRightJustify);
  // Each tab shows the rows of its table.
  for (int tab = 0; tab < TOVRecommendationsForm::tabCount; ++tab) {
    // An active table may still be empty, so the row count is checked as well; the tab index goes
    // into the message because the loop does not otherwise name the failing tab.
    EXPECT_TRUE(applet->TableOf(tab)->Active()) << tab;
    EXPECT_GT(applet->TableOf(tab)->RecordCount(), 0) << tab;
  }
  // Joins the collected dialog texts into the failure message, so an unexpected dialog can be read
  // from the test output.
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
}

TEST_F(RecommendationsTest, TheColumnSelectorIsEnabledAndUpAndOpensTheSelector) {
  EXPECT_EQ(applet->HelpContext, 6021);
  for (int32_t button : {applet->ColumnSelectorButton, applet->SelectAllButton, applet->ConfirmButton,
                         applet->RejectButton}) {
    EXPECT_NE(applet->GetToolbarButtonVisibleState(button), 0) << button;
    EXPECT_EQ(applet->GetToolbarButtonDownState(button), 0) << button;
  }
  EXPECT_TRUE(Enabled(applet, applet->ColumnSelectorButton));
  QStringList shown;
  {
    // Answers the modal selector with mrCancel and records its caption, so the click returns
    // without a user. The inner braces end the hook's life before the caption is checked.
    TModalDialogHookScope cancel([&](const TModalDialog& dialog) {
      shown << dialog.Caption;
      return int(mrCancel);
    });
    applet->ToolbarButtonClick(applet->ColumnSelectorButton, false);
  }
  EXPECT_EQ(shown, QStringList{QStringLiteral("Column Selector")});
  // A picture of the toolbar is saved just when the environment variable OV_SHOT_DIR names a
  // folder; ordinary runs skip this and nothing is asserted about it.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
    view->resize(900, 500);
    view->grab().save(shots + QStringLiteral("/recommendations-toolbar.png"));
  }
}

TEST_F(RecommendationsTest, TheStatusColumnOffersApplyAndRejectOnlyOnOpenRows) {
  for (TOVReportDBGrid* grid : {applet->SOChangeRcmDBGrd, applet->NewOrderRcmDBGrd, applet->OthersRcmDBGrd}) {
    SCOPED_TRACE(grid->Name().toStdString());
    TColumn* status = Column(grid, "status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->PickList(), (QStringList{"Manually Apply", "Reject"}));
    TDataSet* table = grid->DataSource()->DataSet();
    // Remember whether both kinds of row came by, since the checks in the loop would also pass on
    // a table with one kind.
    bool open = false, closed = false;
    for (table->First(); !table->Eof(); table->Next()) {
      // The button style belongs to the column and not to a row, so it has to be worked out again
      // after each cursor move, before it is compared.
      applet->UpdateStatusButtonStyle(grid);
      const bool isOpen = table->FieldByName(QStringLiteral("status"))->AsInteger() == 1;
      // The changes tab takes the right to edit from its calculated field, the other two tabs
      // directly from status 1. RowMayChange must agree with the button style in both cases.
      const bool may = grid == applet->SOChangeRcmDBGrd
                           ? table->FieldByName(QStringLiteral("Calc_CanEditStatus"))->AsBoolean()
                           : isOpen;
      EXPECT_EQ(status->ButtonStyle(), may ? cbsAuto : cbsNone);
      EXPECT_EQ(applet->RowMayChange(grid), may);
      (isOpen ? open : closed) = true;
    }
    EXPECT_TRUE(open && closed) << "the demo has open and closed rows";
  }
  // Choosing "Reject" in an open row sets status 4.
  TDataSet* table = applet->OthersRcmDBGrd->DataSource()->DataSet();
  // Empty body on purpose: the loop header alone moves the cursor to the first row with status 1.
  for (table->First(); table->FieldByName(QStringLiteral("status"))->AsInteger() != 1; table->Next()) {}
  table->Edit();
  // SetText takes the text of the pick list, while the field holds a number: "Reject" is read back
  // as 4.
  table->FieldByName(QStringLiteral("status"))->SetText(QStringLiteral("Reject"));
  EXPECT_EQ(table->FieldByName(QStringLiteral("status"))->AsInteger(), 4);
  // Drops the edit instead of posting it, so the row keeps its status.
  table->Cancel();
}

TEST_F(RecommendationsTest, ClosedRowsStatusCellsAreDrawnInTheReadOnlyColour) {
  ShowTab(applet, TOVRecommendationsForm::tabOthers);
  TOVReportDBGrid* grid = applet->OthersRcmDBGrd;
  TDataSet* table = grid->DataSource()->DataSet();
  // Moves to the first row whose status is not 1, which then is the grid's current row for
  // CellRect below.
  for (table->First(); table->FieldByName(QStringLiteral("status"))->AsInteger() == 1; table->Next()) {}
  applet->resize(900, 600);
  // Lets the pending resize and layout events run before the picture is taken, so the cell
  // rectangle and the image belong to the same size.
  QCoreApplication::processEvents();
  const QImage shot = grid->grab().toImage();
  // The current (closed) row's status cell, right of the indicator.
  TRect cell = grid->CellRect(1, grid->Row());
  // Samples a point 3 pixels in from the left edge and 5 below the middle; in a cell 20 pixels
  // high that is 15 below its top.
  const QColor inside = shot.pixelColor(cell.Left + 3, cell.Top + cell.Height() / 2 + 5);
  // The mask removes the alpha byte from both values, so just red, green and blue are compared.
  EXPECT_EQ(inside.rgb() & 0xFFFFFF, QColor(0xE5, 0xE5, 0xE5).rgb() & 0xFFFFFF);
}

TEST_F(RecommendationsTest, ReadOnlyStatesLockTheGridsAndTheButtons) {
  struct Case {
    const char* name;
    std::function<void()> make;
    bool editable;
  };
  // Takes back both sources of read-only state and enables the buttons. It runs before each case,
  // so no case inherits the state its predecessor left.
  auto reset = [&] {
    OleVariant off(false);
    bool passOn = true;
    applet->NotificationFromContainer(QStringLiteral("SimulateReadOnly"), off, passOn);
    applet->ApplyReadOnlyMode(false);
    applet->EnableRecommendationButtons(true);
  };
  const Case cases[] = {
      {"editable", [] {}, true},
      {"simulated read-only", [&] {
         OleVariant on(true);
         bool passOn = true;
         applet->NotificationFromContainer(QStringLiteral("SimulateReadOnly"), on, passOn);
       }, false},
      {"read-only applet, rows found by a filter run", [&] {
         // Sets the mode before the filter run, so the rows arrive while the applet is already
         // read-only; the run must not unlock the grids or the two buttons.
         applet->ApplyReadOnlyMode(true);
         applet->FilterApplySpdBtnClick();
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.make();
    for (TOVReportDBGrid* grid : {applet->SOChangeRcmDBGrd, applet->NewOrderRcmDBGrd, applet->OthersRcmDBGrd}) {
      // The two options are opposites here: a locked grid selects whole rows, an editable one lets
      // the user edit cells.
      EXPECT_EQ(grid->Options().Contains(dgRowSelect), !c.editable);
      EXPECT_EQ(grid->Options().Contains(dgEditing), c.editable);
    }
    // isHidden tells whether the panel itself was hidden. isVisible would also be false for a
    // panel whose parent is not on screen.
    EXPECT_EQ(!applet->ChangeRcmHeaderPnl->isHidden(), c.editable);
    EXPECT_EQ(Enabled(applet, applet->ConfirmButton), c.editable);
    EXPECT_EQ(Enabled(applet, applet->RejectButton), c.editable);
    // Selecting rows changes no data, and the button stays enabled in the read-only applet; the
    // simulated state alone disables it. The name is wrapped in std::string because comparing two
    // char pointers would compare addresses.
    EXPECT_EQ(Enabled(applet, applet->SelectAllButton), std::string(c.name) != "simulated read-only");
  }
  reset();
  EXPECT_TRUE(Enabled(applet, applet->ConfirmButton)) << "the notification with false gives the buttons back";
}

TEST_F(RecommendationsTest, PublishesEachTabsKeysFromTheCurrentRow) {
  ComPtr<IOVMasterData> master = applet->GetMasterInterface();
  // Collects the published key names in index order, so the expectations below check their order
  // too. It reads them afresh on each call and therefore follows a change of tab.
  auto keys = [&] {
    QStringList names;
    int32_t count = 0;
    master->Get_Count(count);
    for (int i = 0; i < count; ++i) {
      QString key;
      master->Get_Key(i, key);
      names << key;
    }
    return names;
  };
  // Uses the variant of the getter that includes nulls, so a key published with a null value can
  // be checked with IsNull.
  auto value = [&](const char* key) {
    OleVariant v;
    master->Get_ValueForKeyIncludingNull(QString::fromLatin1(key), 0, v);
    return v;
  };
  ShowTab(applet, TOVRecommendationsForm::tabChanges);
  TOVTable* changes = applet->TableOf(TOVRecommendationsForm::tabChanges);
  // A changes row publishes the order, its transaction and the item; the others tab further down
  // publishes the item alone.
  EXPECT_EQ(keys(), (QStringList{"BOSupplyOrder.Id", "BOSupplyOrder.Cls", "BOSupplyTransaction.Id",
                                 "BOSupplyTransaction.Type", "BOWarehouseItem.Id"}));
  EXPECT_EQ(value("BOSupplyOrder.Id").ToInteger(), changes->FieldByName(QStringLiteral("supplyOrderP"))->AsInteger());
  EXPECT_FALSE(value("BOSupplyTransaction.Id").IsNull()) << "the demo's orders have their transaction";
  EXPECT_EQ(value("BOSupplyTransaction.Type").ToInteger(),
            changes->FieldByName(QStringLiteral("supplyOrderP.transactionP.type"))->AsInteger());
  ShowTab(applet, TOVRecommendationsForm::tabNewOrders);
  TOVTable* newOrders = applet->TableOf(TOVRecommendationsForm::tabNewOrders);
  EXPECT_EQ(value("BOWarehouseItem.Id").ToInteger(), newOrders->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger());
  EXPECT_EQ(value("BOSupplyTransaction.Type").ToInteger(),
            newOrders->FieldByName(QStringLiteral("plannedSupplyOrderP.transactionP.type"))->AsInteger())
      << "the type, not the class of the transaction";
  ShowTab(applet, TOVRecommendationsForm::tabOthers);
  EXPECT_EQ(keys(), (QStringList{"BOWarehouseItem.Id"}));
}

TEST_F(RecommendationsTest, ADrillDownFromASupplyOrderShowsItsChangesOrNoData) {
  // An order with change recommendations, and its count of them.
  TOVTable* changes = applet->TableOf(TOVRecommendationsForm::tabChanges);
  // Takes the order of the row the cursor is on, then counts that order's rows over the whole
  // table. The comparison adds 1 for a match and 0 otherwise.
  const int32_t order = changes->FieldByName(QStringLiteral("supplyOrderP"))->AsInteger();
  int expected = 0;
  for (changes->First(); !changes->Eof(); changes->Next())
    expected += changes->FieldByName(QStringLiteral("supplyOrderP"))->AsInteger() == order;
  ASSERT_GT(expected, 0);

  // A second form beside the fixture's applet: the applet keeps its full list, which serves as the
  // reference at the end.
  auto* detail = Make<TOVRecommendationsForm>(QStringLiteral("Detail"), Intf(view).get());
  detail->Show();
  auto* master = Sites(QStringLiteral("Orders"));
  struct Case {
    const char* name;
    OleVariant id;  // Empty: no key
    bool shown;
  };
  const Case cases[] = {{"an order with changes", OleVariant(order), true}, {"no order id", OleVariant(), false}};
  // The calls follow the life of a master connection: connecting hides the filter panel, setting
  // the context hides the two tabs without supply order changes, Notified brings the data, and
  // closing undoes the hiding.
  detail->NewMasterConnecting(nullptr);
  EXPECT_FALSE(!detail->FiltersShrnkPnl->isHidden());
  detail->DrillDownContextSetting(nullptr, 48, QStringLiteral("SOChangeRcmPV"));
  EXPECT_FALSE(detail->NewOrderTabSheet->TabVisible());
  EXPECT_FALSE(detail->OthersTabSheet->TabVisible());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    // The same context object serves both cases, so the key of the previous case has to go; the
    // second case then really has no order id.
    context->Clear();
    if (!c.id.IsEmpty()) context->Add(QStringLiteral("BOSupplyOrder.Id"), 0, c.id);
    detail->Notified(context.get(), true);
    EXPECT_EQ(!detail->ChangeRcmBackPnl->isHidden(), c.shown);
    // The busy count must be back at zero on the path without an order id as well, not just after
    // rows were loaded.
    EXPECT_EQ(detail->BusyCount, 0);
    if (c.shown) {
      TOVTable* shown = detail->TableOf(TOVRecommendationsForm::tabChanges);
      // The count shows that no row is missing, the loop below that no row of another order
      // slipped in.
      EXPECT_EQ(shown->RecordCount(), expected);
      for (shown->First(); !shown->Eof(); shown->Next())
        EXPECT_EQ(shown->FieldByName(QStringLiteral("supplyOrderP"))->AsInteger(), order);
    }
  }
  // Unsupported contexts fail with their texts.
  for (const auto& [type, index, text] :
       {std::tuple{49, "SOChangeRcmPV", "Unsupported Master Class Type."}, {48, "otherPV", "Unsupported Master Class Index Name."}}) {
    // The first pair is wrong in its type alone and the second in its index name alone, so each
    // must end in its own text.
    try {
      detail->DrillDownContextSetting(nullptr, type, QString::fromLatin1(index));
      // Reached when the call returns normally; without it a context that is wrongly accepted
      // would pass unnoticed.
      ADD_FAILURE() << "no failure for " << index;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(),
                QStringLiteral("Could not set navigation context for TOVRecommendationsForm: ") + QString::fromLatin1(text));
    }
  }
  detail->MasterConnectionClosing(nullptr);
  EXPECT_TRUE(!detail->FiltersShrnkPnl->isHidden());
  EXPECT_TRUE(detail->NewOrderTabSheet->TabVisible() && detail->OthersTabSheet->TabVisible());
  // After the connection closes, the detail must show the same records as the unfiltered applet,
  // so nothing of the order filter may remain.
  EXPECT_EQ(ShownIds(detail->TableOf(TOVRecommendationsForm::tabChanges)), Ids(changes));
}

TEST_F(RecommendationsTest, ShrinkStateFilterPageAndColumnLayoutsSurviveARestart) {
  EXPECT_TRUE(applet->FiltersShrnkPnl->Shrinked()) << "shrunk at a first start";
  applet->FiltersShrnkPnl->SetShrinked(false);
  applet->SubFilterPgCntrl->SetActivePageIndex(2);
  TDBGridColumns& columns = applet->NewOrderRcmDBGrd->Columns();
  // In the column order checked in the first test, index 2 is the site code and index 4 the item
  // code. After the reopening the same two are looked up by field name.
  columns.Items(2)->SetWidth(133);
  columns.Items(4)->SetVisible(false);
  // A second applet in the view, so that closing the first one does not leave the view empty.
  Sites(QStringLiteral("KeepsTheViewOpen"));
  Close(applet);
  // Uses the same applet name again and replaces the pointer, because the closed form must not be
  // touched any more.
  applet = Make<TOVRecommendationsForm>(QStringLiteral("Recommendations"), Intf(view).get());
  ShowAll(applet);
  EXPECT_FALSE(applet->FiltersShrnkPnl->Shrinked());
  EXPECT_EQ(applet->SubFilterPgCntrl->ActivePageIndex(), 2);
  TColumn* site = Column(applet->NewOrderRcmDBGrd, "warehouseItemP.warehouseP.siteP.code");
  TColumn* item = Column(applet->NewOrderRcmDBGrd, "warehouseItemP.code");
  ASSERT_TRUE(site && item);
  EXPECT_EQ(site->Width(), 133);
  EXPECT_FALSE(item->Visible());
}

TEST_F(RecommendationsTest, ADisplayPrecisionThatIsNoNumberGivesTwoDecimals) {
  auto* preferences = new TMDPreferences;
  browser->Preferences = ComPtr<IUnknown>(preferences->GetUnknown());
  // The value 3 comes first because it differs from the fallback of 2: it proves that the
  // preference is read at all. "abc" then has to bring the decimals from 3 back to 2.
  for (const auto& [preference, decimals] : {std::pair{"3", 3}, {"abc", 2}}) {
    preferences->Values = {{QStringLiteral("3"), QString::fromLatin1(preference)}};
    // Tells the applet to read its preferences again; the changed value has to reach both edits
    // and the data module.
    applet->UserPreferencesChange();
    EXPECT_EQ(applet->InitQtyGreaterUntEdt->Decimals(), decimals) << preference;
    EXPECT_EQ(applet->DlyToUntEdt->Decimals(), decimals) << preference;
    EXPECT_EQ(applet->RecommendationsDM->DisplayPrecision, decimals) << preference;
  }
}

TEST_F(RecommendationsTest, AHeaderClickFocusesTheGridUnderIt) {
  ShowTab(applet, TOVRecommendationsForm::tabNewOrders);
  // One click handler serves several header panels and gets the clicked one as its argument, so
  // passing the new orders panel must lead to the new orders grid.
  applet->ChangeRcmHeaderPnlClick(applet->NewOrderRcmHeaderPnl);
  QCoreApplication::processEvents();
  // The focus may sit on the grid itself or on a widget inside it, so either is accepted.
  EXPECT_TRUE(applet->NewOrderRcmDBGrd->hasFocus() || QApplication::focusWidget() == applet->NewOrderRcmDBGrd ||
              applet->NewOrderRcmDBGrd->isAncestorOf(QApplication::focusWidget()));
}

}  // namespace
