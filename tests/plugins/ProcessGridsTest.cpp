// The operations and bill-of-material grids over the small demo's scenario:
// what each follows after a drill-down, what it publishes, its cell texts,
// new records and cell buttons.
#include "tests/plugins/ProcessGridsFixture.h"

namespace {

// Drives the operations and bill-of-material grids as details of the fixture's master, then checks
// their tables, columns, dialogs and published contexts. A test first drills down with a class
// type, which settles the key the grid listens to, then publishes an id under that key and lets
// the driven clock run until the master's context counts as stable. Both fixtures make their grid
// in SetUp and look up the step GRID-10, which most of the checks work on. Edits are mostly
// cancelled, and lookup dialogs are answered by the fixture's Choose callback.
const TFormResourceRegistration followerResource(TGridFollower::StaticClass(), [](TComponent&) {});

// This key travels both ways: the master publishes it to steer the grid, and the grid repeats it
// in its own context.
const QString StepKey = QStringLiteral("BOProcessStep.Id");

// ---- the operations grid

class OperationGridTest : public ProcessGridsTest {
 protected:
  void SetUp() override {
    ProcessGridsTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the grid would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    grid = Grid<TOVOperationGridForm>(QStringLiteral("Operations"));
    step = IdOf(QStringLiteral("BOProcessStep"), QStringLiteral("GRID-10"));
    // IdOf answers an unknown code with the invalid id; failing fatally here keeps the test body
    // from running with it.
    ASSERT_NE(step, COVAPIInvalidRecordID);
  }
  TOVTable* Operations() { return grid->DataModule->StdOperationTable; }
  // Reads the context the grid holds at this moment, not what a detail was told. A context without
  // entries gives an empty string.
  QString Context() { return Entries(grid->GetMasterInterface().get()); }

  TOVOperationGridForm* grid = nullptr;
  int32_t step = 0;
};

TEST_F(OperationGridTest, AfterAProcessStepDrillDownTheGridFollowsTheMastersStep) {
  DrillDown(grid, ClassTypeProcessStep);
  Publish({{StepKey, OleVariant(step)}});
  ASSERT_TRUE(Operations()->Active());
  EXPECT_EQ(Column(*Operations(), QStringLiteral("description")), (QStringList{"Cut", "Weld", "Paint"}));
  // The master publishes only the step, so the grid has to find the process through the step's own
  // record; the expected id is read from there.
  const int32_t process = grid->DataModule->ProcessStepTable->FieldByName(QStringLiteral("sourcingProcessP"))->AsInteger();
  // Column leaves the table past its last row. Going back to the first row must be enough to bring
  // the operation in the context up to date, as nothing is published in between.
  Operations()->First();
  EXPECT_EQ(Context(), QStringLiteral("BOManufacturingProcess.Id=%1;BOProcessStep.Id=%2;BOOperation.Id=%3")
                           .arg(process)
                           .arg(step)
                           .arg(Operations()->GetRecordID()));

  // The same step again keeps the tables as they are and publishes again.
  Operations()->Last();
  // The last of three rows is a telling place to stand: a table closed and opened again would be
  // back on its first row.
  const int32_t last = Operations()->GetRecordID();
  Publish({{StepKey, OleVariant(step)}});
  EXPECT_EQ(Operations()->GetRecordID(), last);
  EXPECT_TRUE(Context().endsWith(QStringLiteral("BOOperation.Id=%1").arg(last))) << Context().toStdString();

  // A step without operations: Null for the operation.
  const int32_t empty = IdOf(QStringLiteral("BOProcessStep"), QStringLiteral("GRID-SHIP"));
  // The step's id stays in the context while the operation is null, which sets an empty step apart
  // from closed tables, where the context has no entries.
  Publish({{StepKey, OleVariant(empty)}});
  EXPECT_TRUE(Operations()->IsEmpty());
  EXPECT_TRUE(Context().endsWith(QStringLiteral("BOProcessStep.Id=%1;BOOperation.Id=null").arg(empty)))
      << Context().toStdString();

  // An id of another class, or none, closes the tables: no key at all.
  const int32_t site = IdOf(QStringLiteral("BOSite"), QStringLiteral("S01"));
  for (const OleVariant& other : {OleVariant(site), OleVariant::Null()}) {
    // Each pass opens the tables again first. Otherwise the Null pass would find them already
    // closed by the site's id and prove nothing.
    Publish({{StepKey, OleVariant(step)}});
    Publish({{StepKey, other}});
    EXPECT_FALSE(Operations()->Active());
    EXPECT_EQ(Context(), QString());
  }
}

// The key and the step are valid here; only the class type of the drill-down differs, so the class
// type decides whether the key is followed.
TEST_F(OperationGridTest, ADrillDownWithAnotherClassLeavesTheGridEmpty) {
  DrillDown(grid, ClassTypeWarehouseItem);
  Publish({{StepKey, OleVariant(step)}});
  EXPECT_FALSE(Operations()->Active());
  EXPECT_EQ(Context(), QString());
}

TEST_F(OperationGridTest, YieldIsTypedAndShownAsAPercentage) {
  DrillDown(grid, ClassTypeProcessStep);
  Publish({{StepKey, OleVariant(step)}});
  TField* yield = Operations()->FieldByName(QStringLiteral("yield"));
  const struct {
    const char* typed;
    double stored;  // < 0: refused, the value kept
  } cases[] = {{"95 %", 0.95}, {"95%", 0.95}, {" 95 ", 0.95}, {"0", 0.0}, {"100", 1.0}, {"100.5", -1}, {"-1", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Operations()->Edit();
    // 0.5 is the result of none of the cases, so a refused text that leaves it in place can't be
    // mistaken for an accepted one.
    yield->SetAsFloat(0.5);
    Dialogs.clear();
    yield->SetText(QString::fromLatin1(c.typed));
    if (c.stored < 0) {
      EXPECT_DOUBLE_EQ(yield->AsFloat(), 0.5);
      EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Yield must be a float value between 0 and 100.")});
    } else {
      EXPECT_DOUBLE_EQ(yield->AsFloat(), c.stored);
      EXPECT_TRUE(Dialogs.isEmpty());
    }
    // Drops the edit, so each case starts from the stored record and no test value is posted.
    Operations()->Cancel();
  }
  Operations()->Edit();
  yield->SetAsFloat(0.955);
  // 0.955 * 100 = 95.5, written with the two decimals that the fixture's preference "3" asks for.
  EXPECT_EQ(yield->DisplayText(), QStringLiteral("95.50 %"));
  // Precision 0 pads to three characters.
  Operations()->Cancel();
  preferences->Values[QStringLiteral("3")] = QStringLiteral("0");
  // The data module takes the changed preference over in this call. With no decimals 0.05 becomes
  // "5", and two blanks bring it to three characters.
  grid->DataModule->SetPreferences();
  Operations()->Edit();
  yield->SetAsFloat(0.05);
  EXPECT_EQ(yield->DisplayText(), QStringLiteral("  5 %"));
  Operations()->Cancel();
}

TEST_F(OperationGridTest, UnusablePreferencesAreRepaired) {
  preferences->Values[QStringLiteral("3")] = QStringLiteral("two");
  preferences->Values[QStringLiteral("4")] = QString();
  grid->DataModule->SetPreferences();
  // The repaired values are written back to the preferences as well as used by the data module.
  // The "a" differs from the fixture's "s", so it is a default and not the former setting.
  EXPECT_EQ(preferences->Values.value(QStringLiteral("3")), QStringLiteral("2"));
  EXPECT_EQ(preferences->Values.value(QStringLiteral("4")), QStringLiteral("a"));
  EXPECT_EQ(grid->DataModule->DisplayPrecision, 2);
}

TEST_F(OperationGridTest, ANewOperationFollowsTheOthersWithADefaultPotentialResource) {
  DrillDown(grid, ClassTypeProcessStep);
  Publish({{StepKey, OleVariant(step)}});
  ASSERT_EQ(Operations()->RecordCount(), 3);
  TColumn* qualifier = FindColumn(grid->OperationDBGrid, QStringLiteral("LkpOperationDurationQualifier"));
  // The qualifier column is locked while browsing, opens on Insert and is locked again after Post.
  EXPECT_TRUE(qualifier->ReadOnly());
  Operations()->Insert();
  EXPECT_FALSE(qualifier->ReadOnly()) << "chosen only while inserting";
  EXPECT_EQ(Operations()->FieldByName(QStringLiteral("sequenceNumber"))->AsInteger(), 3);
  // The insert has already linked a potential resource before the operation is posted. Its id is
  // kept here to find that record afterwards.
  const int32_t potential = Operations()->FieldByName(QStringLiteral("defaultPotentialResourceP"))->AsInteger();
  Operations()->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Pack"));
  Operations()->Post();
  const int32_t made = Operations()->GetRecordID();
  EXPECT_EQ(Operations()->RecordCount(), 4);
  EXPECT_TRUE(qualifier->ReadOnly());

  TOVTable potentials;
  // Uses the grid's own transaction, in which the new operation and its potential resource were
  // made.
  potentials.SetTransaction(grid->DataModule->BRTriggerTransaction().get());
  potentials.SetTableName(QStringLiteral("BOPotentialResource"));
  for (const char* field : {"operationP", "operationDuration", "quantity"})
    potentials.AddFieldByName(QString::fromLatin1(field));
  potentials.Open();
  potentials.SetRecordID(potential);
  // Confirms that the table really moved to the record; the field checks below would otherwise
  // read some other row.
  ASSERT_EQ(potentials.GetRecordID(), potential);
  // The link has to hold in both directions: the operation names its default potential resource,
  // and that record names the posted operation.
  EXPECT_EQ(potentials.FieldByName(QStringLiteral("operationP"))->AsInteger(), made);
  EXPECT_EQ(potentials.FieldByName(QStringLiteral("operationDuration"))->AsInteger(), 60);
  EXPECT_DOUBLE_EQ(potentials.FieldByName(QStringLiteral("quantity"))->AsFloat(), 1.0);
  EXPECT_FALSE(grid->DataModule->LkpPotResourceTable->Active());
}

TEST_F(OperationGridTest, TransferTimeTakesADurationAndShowsItInTheDisplayUnit) {
  DrillDown(grid, ClassTypeProcessStep);
  Publish({{StepKey, OleVariant(step)}});
  TField* transfer = Operations()->FieldByName(QStringLiteral("transferTime"));
  Operations()->Edit();
  transfer->SetText(QStringLiteral("2 h"));
  // The field holds whole seconds: 2 * 3600 = 7200. A bare "90" below is stored as 90 seconds.
  EXPECT_EQ(transfer->AsInteger(), 7200);
  transfer->SetText(QStringLiteral("90"));
  EXPECT_EQ(transfer->AsInteger(), 90);
  Dialogs.clear();
  transfer->SetText(QStringLiteral("soon"));
  // Text that is no duration leaves the last accepted value, 90, and raises a single message.
  EXPECT_EQ(transfer->AsInteger(), 90);
  EXPECT_EQ(Dialogs.size(), 1);
  // Shown in the display unit with the display precision (seconds, 2).
  EXPECT_EQ(transfer->DisplayText(), QStringLiteral("90.00 s"));
  Operations()->Cancel();
}

TEST_F(OperationGridTest, AReadOnlyAppletHidesTheNavigatorAndSelectsWholeRows) {
  EXPECT_TRUE(grid->OperationDBNav->Visible());
  EXPECT_FALSE(grid->OperationDBGrid->Options().Contains(dgRowSelect));
  grid->SetReadOnlyApplet(true);
  EXPECT_FALSE(grid->OperationDBNav->Visible());
  EXPECT_TRUE(grid->OperationDBGrid->Options().Contains(dgRowSelect));
  // Row selection is added to the options without taking dgEditing out; in a VCL grid, row
  // selection takes precedence over editing.
  EXPECT_TRUE(grid->OperationDBGrid->Options().Contains(dgEditing));
}

TEST_F(OperationGridTest, TheMastersGoingClosesTheGrid) {
  DrillDown(grid, ClassTypeProcessStep);
  // The form may be deleted while the events below run, and the guarded pointer then turns null.
  // After UnsetMaster only this pointer may be used, not grid.
  QPointer<TOVOperationGridForm> watched(grid);
  ASSERT_EQ(grid->GetDetailInterface()->UnsetMaster(
                OleVariant(ComPtr<IUnknown>(QueryTo<IUnknown>(master->GetMasterInterface().get())))),
            S_OK);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // Either outcome counts: the form is already gone, or it still exists and is closing.
  EXPECT_TRUE(!watched || watched->GetIsClosing());
}

// ---- the bill-of-material grid

class BillOfMaterialGridTest : public ProcessGridsTest {
 protected:
  void SetUp() override {
    ProcessGridsTest::SetUp();
    if (HasFatalFailure()) return;
    grid = Grid<TOVBillOfMaterialGridForm>(QStringLiteral("Lines"));
    step = IdOf(QStringLiteral("BOProcessStep"), QStringLiteral("GRID-10"));
    ASSERT_NE(step, COVAPIInvalidRecordID);
  }
  TOVTable* Lines() { return grid->DataModule->StandardBOMItemTable_; }
  QString Context() { return Entries(grid->GetMasterInterface().get()); }
  // The drill-down comes before the publishing, as the grid must know the class type to follow the
  // key. A failed assertion in here ends only Follow, and the calling test goes on.
  void Follow(int32_t id) {
    DrillDown(grid, ClassTypeProcessStep);
    Publish({{StepKey, OleVariant(id)}});
    ASSERT_TRUE(Lines()->Active());
  }
  // Selects the column of the field and clicks its button.
  void Click(const QString& field) {
    for (int i = 0; i < grid->BOMDBGrid->Columns().Count(); ++i)
      if (grid->BOMDBGrid->Columns().Items(i)->FieldName() == field) grid->BOMDBGrid->SetSelectedIndex(i);
    // A field without a column would leave the former selection in place, and the button handler
    // would then act on the wrong cell.
    ASSERT_EQ(grid->BOMDBGrid->SelectedField()->FieldName(), field);
    // Calls the handler directly. The dialog it opens is answered by Choose before the call
    // returns, so results can be checked right after Click.
    grid->BOMDBGridEditButtonClick();
  }
  QString Text(const char* field) { return Lines()->FieldByName(QString::fromLatin1(field))->AsString(); }

  TOVBillOfMaterialGridForm* grid = nullptr;
  int32_t step = 0;
};

TEST_F(BillOfMaterialGridTest, AProcessStepDrillDownListsItsLinesEditableWithTheirReplacements) {
  Follow(step);
  EXPECT_FALSE(grid->GetReadOnlyApplet());
  EXPECT_EQ(Column(*Lines(), QStringLiteral("code")), (QStringList{"GRID/1", "GRID/2", "GRID/3", "GRID/4"}));
  // Compares display texts because a missing link is shown as "None". The lines form the chain
  // GRID/1, GRID/2, GRID/3, with GRID/4 outside it, so each list is the other seen from the
  // opposite end.
  EXPECT_EQ(Column(*Lines(), QStringLiteral("standardBOMItemPredP.code"), true),
            (QStringList{"None", "GRID/1", "GRID/2", "None"}));
  EXPECT_EQ(Column(*Lines(), QStringLiteral("standardBOMItemSuccP.code"), true),
            (QStringList{"GRID/2", "GRID/3", "None", "None"}));
  Lines()->First();
  EXPECT_EQ(Context(), QStringLiteral("BOWarehouseItem.Id=%1;BOProcessStep.Id=%2;BOBOMItem.Id=%3")
                           .arg(Lines()->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger())
                           .arg(step)
                           .arg(Lines()->GetRecordID()));
}

TEST_F(BillOfMaterialGridTest, TheContextIsPublishedOncePerStepChange) {
  auto* follower = Make<TGridFollower>(QStringLiteral("Follower"), Intf(view).get());
  follower->Show();
  DrillDown(grid, ClassTypeProcessStep);
  // Makes a chain of three: the master steers the grid, and the grid in turn steers the follower.
  grid->DrillDown(Identity(follower).get(), 0, QString());
  Settle();
  // Whatever the follower heard while being attached must not count towards the single context
  // expected below.
  follower->Heard.clear();
  Publish({{StepKey, OleVariant(step)}});
  // Publish has already let the master's notice settle; this second wait leaves time for the
  // grid's own notice and for any repeated one to arrive.
  Settle();
  // One context names the new step, and it is complete.
  const QStringList withStep = follower->Heard.filter(QStringLiteral("BOProcessStep.Id=%1").arg(step));
  ASSERT_EQ(withStep.size(), 1) << follower->Heard.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(withStep[0].startsWith(QStringLiteral("BOWarehouseItem.Id="))) << withStep[0].toStdString();
  EXPECT_TRUE(withStep[0].contains(QStringLiteral(";BOBOMItem.Id="))) << withStep[0].toStdString();
}

TEST_F(BillOfMaterialGridTest, AWarehouseItemDrillDownListsTheItemsLinesReadOnly) {
  const int32_t line = IdOf(QStringLiteral("BOStandardBOMItem"), QStringLiteral("GRID/2"));
  TOVTable& lines = Table(QStringLiteral("BOStandardBOMItem"));
  lines.AddFieldByName(QStringLiteral("warehouseItemP"));
  lines.AddFieldByName(QStringLiteral("code"));
  lines.Open();
  ASSERT_TRUE(lines.FindRecordID(line));
  const int32_t item = lines.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  QStringList expected;
  // Collects the item's lines straight from the class table, whichever step they belong to, as an
  // answer independent of the grid. Both lists are sorted before comparing, since the two tables
  // may differ in order.
  for (lines.First(); !lines.Eof(); lines.Next())
    if (lines.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger() == item)
      expected << lines.FieldByName(QStringLiteral("code"))->AsString();
  expected.sort();

  DrillDown(grid, ClassTypeWarehouseItem);
  // The drill-down alone makes the applet read-only, before any item is published.
  EXPECT_TRUE(grid->GetReadOnlyApplet());
  Publish({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  ASSERT_TRUE(Lines()->Active());
  QStringList shown = Column(*Lines(), QStringLiteral("code"));
  shown.sort();
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(shown.contains(QStringLiteral("GRID/2")));
  EXPECT_FALSE(grid->BOMDBNavigator->Visible());
  EXPECT_TRUE(grid->BOMDBGrid->Options().Contains(dgRowSelect));
}

TEST_F(BillOfMaterialGridTest, ANewLineTakesTheSiteOfItsProcessAndOnlyAPurchaseLineChoosesIt) {
  struct Case {
    const char* step;
    QString site;  // empty: none
    bool siteButton;
  };
  // The receiving warehouse's site of the distribution process.
  TOVTable& steps = Table(QStringLiteral("BOProcessStep"));
  // The path runs from the step through its process to the receiving warehouse's site; the
  // bracketed class says which kind of process the further fields belong to.
  for (const char* f : {"code", "sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP.code"})
    steps.AddFieldByName(QString::fromLatin1(f));
  steps.Open();
  ASSERT_TRUE(steps.Locate(QStringLiteral("code"), QStringLiteral("GRID-SHIP"), {}));
  const QString receiving =
      steps.FieldByName(QStringLiteral("sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP.code"))->AsString();
  // An empty site would make the GRID-SHIP case look the same as the purchase case, which expects
  // none.
  ASSERT_FALSE(receiving.isEmpty());
  // Where the process gives the site, its cell is filled and locked. GRID-BUY gives none, so the
  // cell is empty, editable and has a button.
  const Case cases[] = {{"GRID-10", QStringLiteral("S01"), false}, {"GRID-SHIP", receiving, false}, {"GRID-BUY", {}, true}};
  DrillDown(grid, ClassTypeProcessStep);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Publish({{StepKey, OleVariant(IdOf(QStringLiteral("BOProcessStep"), QString::fromLatin1(c.step)))}});
    ASSERT_TRUE(Lines()->Active());
    Lines()->Insert();
    EXPECT_EQ(Text("warehouseItemP.siteP.code"), c.site);
    TColumn* site = FindColumn(grid->BOMDBGrid, QStringLiteral("warehouseItemP.siteP.code"));
    EXPECT_EQ(site->ButtonStyle() == cbsEllipsis, c.siteButton);
    EXPECT_EQ(site->ReadOnly(), !c.siteButton);
    EXPECT_EQ(FindColumn(grid->BOMDBGrid, QStringLiteral("warehouseItemP.warehouseP.code"))->ButtonStyle(), cbsEllipsis);
    Lines()->Cancel();
    // The ellipsis belongs to the insert only: after Cancel it is gone even for the purchase line.
    EXPECT_EQ(site->ButtonStyle(), cbsNone);
    EXPECT_TRUE(FindColumn(grid->BOMDBGrid, QStringLiteral("code"))->ReadOnly());
  }
}

TEST_F(BillOfMaterialGridTest, AWarehouseChosenForALineWithoutSiteFillsTheSiteAndClearsTheItem) {
  Follow(IdOf(QStringLiteral("BOProcessStep"), QStringLiteral("GRID-BUY")));
  Lines()->Insert();
  // Placeholder values, needed only to be non-null, so that the checks for cleared fields further
  // down can fail.
  SetShownValue(*Lines(), QStringLiteral("warehouseItemP"), OleVariant(1));
  SetShownValue(*Lines(), QStringLiteral("warehouseItemP.code"), OleVariant(QStringLiteral("SOMETHING")));
  TOVTable* warehouses = grid->DataModule->LookupDetailWarehouseTable_;
  QString chosenSite;
  Choose = [&](const TModalDialog&) {
    EXPECT_EQ(warehouses->MasterSource(), nullptr) << "every warehouse is offered";
    // The choice is the row on which the lookup table stands when the dialog ends with mrOk, so
    // moving the cursor here is the selection.
    warehouses->Last();
    chosenSite = warehouses->FieldByName(QStringLiteral("siteP.code"))->AsString();
    return int(mrOk);
  };
  Click(QStringLiteral("warehouseItemP.warehouseP.code"));
  EXPECT_EQ(Text("warehouseItemP.warehouseP.code"), warehouses->FieldByName(QStringLiteral("code"))->AsString());
  EXPECT_EQ(Text("warehouseItemP.siteP.code"), chosenSite);
  // The old item need not exist in the newly chosen warehouse, so both its link and its shown code
  // have to go.
  EXPECT_TRUE(Lines()->FieldByName(QStringLiteral("warehouseItemP"))->IsNull());
  EXPECT_TRUE(Lines()->FieldByName(QStringLiteral("warehouseItemP.code"))->IsNull());

  // With a site, only that site's warehouses; Cancel changes nothing.
  Choose = [&](const TModalDialog&) {
    // The first choice filled in the site, so the same button now opens the lookup tied to the
    // site's data source.
    EXPECT_EQ(warehouses->MasterSource(), grid->DataModule->LookupMasterSiteDS);
    return int(mrCancel);
  };
  const QString before = Text("warehouseItemP.warehouseP.code");
  Click(QStringLiteral("warehouseItemP.warehouseP.code"));
  EXPECT_EQ(Text("warehouseItemP.warehouseP.code"), before);
  Lines()->Cancel();
}

TEST_F(BillOfMaterialGridTest, TheReplacementListsLeaveOutTheLineAndItsOtherLink) {
  Follow(step);
  ASSERT_TRUE(Lines()->Locate(QStringLiteral("code"), QStringLiteral("GRID/2"), {}));
  TOVTable* candidates = grid->DataModule->LookupBOMItemTable_;
  QStringList offered;
  Choose = [&](const TModalDialog&) {
    // Notes the rows on offer while the dialog is open, then cancels, so that the second click
    // starts from the same links.
    offered = Column(*candidates, QStringLiteral("code"));
    return int(mrCancel);
  };
  Click(QStringLiteral("standardBOMItemPredP.code"));
  // GRID/2 is left out as the line itself and GRID/3 as its successor. Its present predecessor
  // GRID/1 stays on offer. For the successor list the roles swap, and GRID/1 drops out instead.
  EXPECT_EQ(offered, (QStringList{"GRID/1", "GRID/4"}));
  Click(QStringLiteral("standardBOMItemSuccP.code"));
  EXPECT_EQ(offered, (QStringList{"GRID/3", "GRID/4"}));

  // Choosing GRID/4 as what GRID/2 can replace.
  Choose = [&](const TModalDialog&) {
    EXPECT_TRUE(candidates->Locate(QStringLiteral("code"), QStringLiteral("GRID/4"), {}));
    return int(mrOk);
  };
  Click(QStringLiteral("standardBOMItemPredP.code"));
  TField* pred = Lines()->FieldByName(QStringLiteral("standardBOMItemPredP.code"));
  EXPECT_EQ(pred->DisplayText(), QStringLiteral("GRID/4"));
  // The shown code and the stored link are separate fields, and a choice must set both to the same
  // line.
  EXPECT_EQ(Lines()->FieldByName(QStringLiteral("standardBOMItemPredP"))->AsInteger(),
            IdOf(QStringLiteral("BOStandardBOMItem"), QStringLiteral("GRID/4")));
  // Typing is ignored unless the text is emptied, which removes the link.
  pred->SetText(QStringLiteral("GRID/1"));
  EXPECT_EQ(pred->DisplayText(), QStringLiteral("GRID/4"));
  pred->SetText(QString());
  EXPECT_TRUE(Lines()->FieldByName(QStringLiteral("standardBOMItemPredP"))->IsNull());
  EXPECT_EQ(pred->DisplayText(), QStringLiteral("None"));
  Lines()->Post();
  // The link must still be null after posting, so its removal reaches the record and not just the
  // edit.
  EXPECT_TRUE(Lines()->FieldByName(QStringLiteral("standardBOMItemPredP"))->IsNull());
}

TEST_F(BillOfMaterialGridTest, AStepThatGoesEmptiesTheGrid) {
  Follow(step);
  Publish({{StepKey, OleVariant::Null()}});
  EXPECT_FALSE(Lines()->Active());
  EXPECT_EQ(Context(), QString());
  // An id that names no process step is ignored.
  Follow(step);
  // Unlike the operations grid, which closes its tables on an id of another class, this grid keeps
  // the lines of the former step.
  Publish({{StepKey, OleVariant(IdOf(QStringLiteral("BOSite"), QStringLiteral("S01")))}});
  EXPECT_TRUE(Lines()->Active());
  EXPECT_EQ(Lines()->FieldByName(QStringLiteral("processStepP"))->AsInteger(), step);
}

}  // namespace
