// The setup class and setup value detail applets over a copy of the small
// demo, fed by a test master, with the fixture as the rules applet that
// hosts them. Edits stay in the applets' transactions unless a test commits.
//
// The demo's COLOUR has WHITE, RED, BLUE and BLACK (WHITE to RED and RED to
// BLUE among its transitions) and GAUGE 55 values G01 to G55; BLUE is
// carried by two warehouse items and an item family.

#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "tests/plugins/SetupDetailFixture.h"

namespace {

const QString kClassToken = QStringLiteral("BOSetupClass.Id");

class SetupClassDetailTest : public SetupDetailFixture {
 protected:
  // The values of GAUGE left in the applet's transaction: the others deleted there.
  void KeepGaugeValues(TOVSetupClassDetailForm* form, int kept) {
    // Works in the applet's transaction, so the demo itself keeps its 55 values. Going from 55 to
    // 50 deletes five records, and a later call with 49 deletes one more; deleted values do not
    // come back.
    TOVTable values(nullptr);
    values.SetTransaction(form->GetTopBRTriggerTransaction().get());
    values.SetTableName(QStringLiteral("BOSetupValue"));
    AddOVFilter(values, QStringLiteral("setupClassP"), ovapicoEqual, OleVariant(IdOf("BOSetupClass", "GAUGE")));
    values.Open();
    while (values.RecordCount() > kept) {
      values.Last();
      values.Delete();
    }
  }
  bool MatrixShown(TOVSetupDetailForm* form) {
    return form->SetupTimePageControl->ActivePage() == form->SetupTimeMatrixTabSheet;
  }
};

// The matrix appears when the class has fewer values than the threshold. GAUGE with 55 is a list
// at 50 and a matrix at 56; COLOUR with 4 is a matrix at 5 and a list at 4, so equality means the
// list. The views "m" and "g" decide without the threshold: at 50, GAUGE still shows as a matrix
// and COLOUR as a list.
TEST_F(SetupClassDetailTest, ThePageFollowsTheViewTheThresholdAndTheNumberOfValues) {
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  const struct {
    const char* view;
    const char* threshold;
    const char* setupClass;
    bool matrix;
  } cases[] = {{"a", "50", "GAUGE", false}, {"a", "56", "GAUGE", true}, {"a", "5", "COLOUR", true},
               {"a", "4", "COLOUR", false}, {"m", "50", "GAUGE", true}, {"g", "50", "COLOUR", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " " + c.threshold + " " + c.setupClass);
    services->Values[QStringLiteral("7")] = QString::fromLatin1(c.view);
    services->Values[QStringLiteral("8")] = QString::fromLatin1(c.threshold);
    ShowClass(form, c.setupClass);
    // The preferences were written straight into the service double, which tells nobody, so the
    // form is made to take them up by hand.
    form->UserPreferencesChange();
    EXPECT_EQ(MatrixShown(form), c.matrix);
  }
  // The default threshold: 50 values are listed, 49 shown as a matrix.
  services->Values.remove(QStringLiteral("8"));
  services->Values[QStringLiteral("7")] = QStringLiteral("a");
  form->UserPreferencesChange();
  for (const auto& [kept, matrix] : {std::pair{50, false}, std::pair{49, true}}) {
    KeepGaugeValues(form, kept);
    // GAUGE's values were deleted through a separate table. Showing COLOUR in between brings GAUGE
    // in as a change of record and not as the one already shown.
    ShowClass(form, "COLOUR");
    ShowClass(form, "GAUGE");
    EXPECT_EQ(MatrixShown(form), matrix) << kept;
  }
  // "b", the caller's unit, is the automatic one.
  services->Values[QStringLiteral("4")] = QStringLiteral("b");
  form->UserPreferencesChange();
  EXPECT_EQ(form->DisplayUnit, QStringLiteral("a"));
  EXPECT_EQ(form->SetupMatrixGrid->DurUnit(), ovduAuto);
}

TEST_F(SetupClassDetailTest, ReadOnlyOrWithoutValuesTheListIsReadOnlyWithoutNavigator) {
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  auto readOnlyList = [&] {
    // isHidden reports the panel's own hidden state, which a hidden parent does not set; isVisible
    // would also depend on the page around it. The three conditions must hold together.
    return form->SetupTimeTextPanel->isHidden() && form->SetupTimeDBGrid->ReadOnly() &&
           form->SetupTimeDBGrid->Options().Contains(dgRowSelect);
  };
  ShowClass(form, "COLOUR");
  EXPECT_FALSE(readOnlyList());
  Notify(form, QStringLiteral("AddSetupClass"), VarArrayOf({OleVariant(QStringLiteral("BARE")), OleVariant(QString()),
                                                           OleVariant(COVAPIInvalidRecordID)}));
  // BARE exists in the applet's transaction alone, so its id is looked up there; ShowClass would
  // not find it. Having no values, it turns the list read-only.
  Show(form, kClassToken, IdOf("BOSetupClass", "BARE", form->GetTopBRTriggerTransaction().get()));
  EXPECT_TRUE(readOnlyList());
  ShowClass(form, "COLOUR");
  EXPECT_FALSE(readOnlyList());
  // COLOUR has just shown an editable list, so the read-only state below comes from the applet's
  // flag and not from a lack of values.
  form->SetReadOnlyApplet(true);
  form->TransactionReadOnlyChanged();
  EXPECT_TRUE(readOnlyList());
  EXPECT_TRUE(form->PickerAppletTool->isHidden());
}

TEST_F(SetupClassDetailTest, TheDefaultDurationEditAndTheDefaultCellStoreTheClassDefault) {
  services->Values[QStringLiteral("7")] = QStringLiteral("m");
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  ShowClass(form, "COLOUR");
  TOVTable& setupClass = *form->DataModule->SetupClassDetailTable;
  TField* duration = setupClass.FieldByName(QStringLiteral("defaultDuration"));
  // A start value other than 0 and 600 makes sure that the later readings come from the edits.
  ASSERT_EQ(duration->AsInteger(), 1800);
  // The matrix holds the class default as the transition from Default to Default. The type and the
  // holder are results the call demands and the test ignores.
  auto matrixDefault = [&] {
    TOVTransitionType type;
    TOVSetupObject* holder = nullptr;
    return form->SetupMatrixGrid->ValueTransition(COVDefault(), COVDefault(), type, holder);
  };
  // Emptied: 0, not null, in the field and the matrix.
  Empty(form->DurationDBEdit);
  // A null field would also read as 0 through AsInteger, so the null check has to be made on its
  // own.
  EXPECT_FALSE(duration->IsNull());
  EXPECT_EQ(duration->AsInteger(), 0);
  EXPECT_EQ(matrixDefault(), 0);
  // The matrix's Default cell: stored and posted.
  EditCell(*form->SetupMatrixGrid, 1, 1, QStringLiteral("600"));
  EXPECT_EQ(setupClass.State(), dsBrowse);
  EXPECT_EQ(duration->AsInteger(), 600);
}

TEST_F(SetupClassDetailTest, AModifiedCellSavesTheMatrixAndTellsTheOthersOnce) {
  services->Values[QStringLiteral("7")] = QStringLiteral("m");
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  ShowClass(form, "COLOUR");
  TOVSetupMatrixGrid& grid = *form->SetupMatrixGrid;
  IOVTransaction* applet = form->GetTopBRTriggerTransaction().get();
  // The codes are resolved outside the applet's transaction, the transition inside it. An empty
  // variant means that there is no such transition.
  auto transition = [&](const char* from, const char* to) {
    const QList<int32_t> ids = Ids("BOValueTransition", {{"setupValueFromP", OleVariant(IdOf("BOSetupValue", from))},
                                                         {"setupValueToP", OleVariant(IdOf("BOSetupValue", to))}},
                                   applet);
    return ids.isEmpty() ? OleVariant() : Value(ids.front(), "BOValueTransition", "duration", applet);
  };
  // Nobody listens: the matrix is saved all the same.
  EditCell(grid, grid.GetColHeaderIndex(QStringLiteral("BLUE")), grid.GetRowHeaderIndex(QStringLiteral("WHITE")),
           QStringLiteral("700"));
  // Whatever the edit queued gets its turn before the transition is read.
  QCoreApplication::processEvents();
  // The row is the value a transition starts from and the column the value it leads to: row WHITE
  // and column BLUE gave WHITE to BLUE.
  EXPECT_EQ(transition("WHITE", "BLUE").ToInteger(), 700);
  ComPtr<TSetupSubscriber> subscriber(new TSetupSubscriber);
  services->ConnectToChannel(SetupChangedChannel, subscriber.get());
  // The first edit may already have sent on this channel, so the count is taken now and exactly
  // one more is expected after the second edit.
  const size_t before = services->On(SetupChangedChannel).size();
  EditCell(grid, grid.GetColHeaderIndex(QStringLiteral("WHITE")), grid.GetRowHeaderIndex(QStringLiteral("BLUE")),
           QStringLiteral("800"));
  QCoreApplication::processEvents();
  EXPECT_EQ(transition("BLUE", "WHITE").ToInteger(), 800);
  EXPECT_EQ(subscriber->Received, QStringList{SetupChangedChannel + QStringLiteral("=True")});
  const auto sent = services->On(SetupChangedChannel);
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_FALSE(sent.back().includeSender);
  EXPECT_TRUE(form->GetDirty());
  services->DisconnectFromChannel(SetupChangedChannel, subscriber.get());

  // "Clear Duration" only on a cell, the "Default" one included.
  for (const auto& [col, row, enabled] : {std::tuple{0, 2, false}, std::tuple{2, 0, false}, std::tuple{1, 1, true}}) {
    // Column 0 and row 0 hold the headers, which have no duration to clear; column 1, row 1 is the
    // Default cell.
    form->SetupMatrixRightClick(col, row);
    EXPECT_EQ(form->ClearDurationMenuItem->Enabled(), enabled) << col << "," << row;
  }
}

TEST_F(SetupClassDetailTest, TheListWarnsOfBadDurationsAndTakesValuesByTheirExactCode) {
  services->Values[QStringLiteral("7")] = QStringLiteral("g");
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  ShowClass(form, "COLOUR");
  TOVTable& list = *form->DataModule->SetupTimeTextTable;
  TField* duration = list.FieldByName(QStringLiteral("duration"));
  list.First();
  // Refused text leaves the duration at 0 and warns once; "90" is taken as 90 seconds without a
  // message.
  const struct {
    const char* text;
    int seconds;
    bool warned;
  } durations[] = {{"-5", 0, true}, {"abc", 0, true}, {"90", 90, false}};
  for (const auto& d : durations) {
    shown.clear();
    // Each try is an edit of its own and ends in Cancel, so no duration is stored and the next
    // text starts from the same record.
    list.Edit();
    duration->SetText(QString::fromLatin1(d.text));
    EXPECT_EQ(duration->AsInteger(), d.seconds) << d.text;
    EXPECT_EQ(shown, d.warned ? QStringList{QStringLiteral("Invalid Time Format.")} : QStringList{}) << d.text;
    list.Cancel();
  }
  // The first column can be written while a new row is being inserted and is locked again once the
  // row is posted.
  EXPECT_TRUE(form->SetupTimeDBGrid->Columns()[0]->ReadOnly());
  list.Insert();
  EXPECT_FALSE(form->SetupTimeDBGrid->Columns()[0]->ReadOnly());
  EXPECT_FALSE(form->SetupTimeDBGrid->Columns()[1]->ReadOnly());
  TField* from = list.FieldByName(QStringLiteral("SetupValueFromLookup"));
  // The lookup minds the case: "black" matches no value and leaves the key null, while "BLACK"
  // fills it with the value's id.
  from->SetText(QStringLiteral("black"));
  EXPECT_TRUE(list.FieldByName(QStringLiteral("setupValueFromP"))->IsNull());
  from->SetText(QStringLiteral("BLACK"));
  list.FieldByName(QStringLiteral("SetupValueToLookup"))->SetText(QStringLiteral("BLUE"));
  EXPECT_EQ(list.FieldByName(QStringLiteral("setupValueFromP"))->AsInteger(), IdOf("BOSetupValue", "BLACK"));
  list.Post();
  EXPECT_TRUE(form->SetupTimeDBGrid->Columns()[0]->ReadOnly());
  // A null duration is posted as 0 and committed into the applet's transaction.
  const QList<int32_t> made =
      Ids("BOValueTransition", {{"setupValueFromP", OleVariant(IdOf("BOSetupValue", "BLACK"))},
                                {"setupValueToP", OleVariant(IdOf("BOSetupValue", "BLUE"))}},
          form->GetTopBRTriggerTransaction().get());
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(Value(made.front(), "BOValueTransition", "duration", form->GetTopBRTriggerTransaction().get()).ToInteger(), 0);
}

TEST_F(SetupClassDetailTest, ResourcesAreLinkedByADropAndUnlinkedWithoutAQuestion) {
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  ShowClass(form, "COLOUR");
  const int32_t colour = IdOf("BOSetupClass", "COLOUR");
  const QList<int32_t> linked = Members(form, "BOSetupClass", colour, "productionResourceApplyPV", "BOProductionResource");
  ASSERT_GE(linked.size(), 2);
  // Without a break the loop ends with the last resource that is not linked yet. The ASSERT after
  // it stops the test if the demo has none.
  int32_t other = COVAPIInvalidRecordID;
  for (int32_t id : Ids("BOProductionResource", {}))
    if (!linked.contains(id)) other = id;
  ASSERT_NE(other, COVAPIInvalidRecordID);
  TOVTable& resources = *form->DataModule->ApplicableResourceTable;
  // The second round drops the same resource again and must not link it twice: with 3 links at the
  // start, both rounds end at 4.
  for (int round = 0; round < 2; ++round) {
    ComPtr<IOVMasterData> master = Master({{QStringLiteral("BOProductionResource.Id"), OleVariant(other)}});
    // The drag object gets a bare pointer, so the master is declared first and outlives it.
    TOVDragObject dragged(master.get(), nullptr, nullptr);
    ASSERT_TRUE(form->ResourceDBGridDragOver(&dragged));
    form->ResourceDBGridDragDrop(&dragged);
    EXPECT_EQ(resources.RecordCount(), linked.size() + 1) << round;
  }
  // Read back from both ends of the link.
  EXPECT_TRUE(Members(form, "BOSetupClass", colour, "productionResourceApplyPV", "BOProductionResource").contains(other));
  EXPECT_TRUE(Members(form, "BOProductionResource", other, "setupClassApplyPV", "BOSetupClass").contains(colour));
  ComPtr<IOVMasterData> sites = Master({{QStringLiteral("BOSite.Id"), OleVariant(1)}});
  TOVDragObject site(sites.get(), nullptr, nullptr);
  EXPECT_FALSE(form->ResourceDBGridDragOver(&site));
  EXPECT_FALSE(form->ResourceDBGridDragOver(form->ResourceDBGrid));

  // The key acts on the current row, so the cursor is placed on the new link first. The result is
  // then read from the resource's side.
  ASSERT_TRUE(resources.FindRecordID(other));
  uint16_t key = 46;
  form->ResourceDBGridKeyDown(key);
  EXPECT_FALSE(Members(form, "BOProductionResource", other, "setupClassApplyPV", "BOSetupClass").contains(colour));
  ASSERT_TRUE(resources.FindRecordID(linked.front()));
  form->ResourcePopupMenuPopup();
  ASSERT_TRUE(form->DeleteResourceLinkMenuItem->Enabled());
  form->DeleteResourceLinkMenuItem->Click();
  // The added link and one of the first ones are gone: from 3 links the count went to 4, back to 3
  // and now to 2.
  EXPECT_EQ(resources.RecordCount(), linked.size() - 1);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

TEST_F(SetupClassDetailTest, AddReportsTheNewClassAndDeleteTakesValuesAndTransitionsAtTheCommit) {
  TOVSetupClassDetailForm* form = OpenClass();
  ASSERT_TRUE(form);
  // No class shown: nothing to delete.
  const int classes = Ids("BOSetupClass", {}, form->GetTopBRTriggerTransaction().get()).size();
  Notify(form, QStringLiteral("DeleteSetupClass"), OleVariant(1));
  EXPECT_EQ(Ids("BOSetupClass", {}, form->GetTopBRTriggerTransaction().get()).size(), classes);
  EXPECT_TRUE(selector->Calls.isEmpty());
  ShowClass(form, "COLOUR");
  // The parameters are the code, the parent's token and the parent's id. A class has no parent,
  // hence the empty token and the invalid id.
  Notify(form, QStringLiteral("AddSetupClass"), VarArrayOf({OleVariant(QStringLiteral("NEWCLASS")), OleVariant(QString()),
                                                           OleVariant(COVAPIInvalidRecordID)}));
  IOVTransaction* applet = form->GetTopBRTriggerTransaction().get();
  const int32_t added = IdOf("BOSetupClass", "NEWCLASS", applet);
  ASSERT_NE(added, COVAPIInvalidRecordID);
  EXPECT_EQ(Value(added, "BOSetupClass", "defaultDuration", applet).ToInteger(), 0);
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeAdded '' -1 BOSetupClass.Id %1 ''").arg(added)});

  const int32_t gauge = IdOf("BOSetupClass", "GAUGE");
  // The ids are collected before the deletion, because no query would lead to the records once
  // they are gone. A transition between two GAUGE values is listed twice, once for either end,
  // which does no harm: its absence is merely checked again.
  const QList<int32_t> values = Ids("BOSetupValue", {{"setupClassP", OleVariant(gauge)}});
  ASSERT_EQ(values.size(), 55);
  QList<int32_t> transitions;
  for (int32_t value : values) {
    transitions << Ids("BOValueTransition", {{"setupValueFromP", OleVariant(value)}});
    transitions << Ids("BOValueTransition", {{"setupValueToP", OleVariant(value)}});
  }
  ASSERT_FALSE(transitions.isEmpty());
  ShowClass(form, "GAUGE");
  selector->Calls.clear();
  Notify(form, QStringLiteral("DeleteSetupClass"), OleVariant(1));
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeDeleted BOSetupClass.Id %1").arg(gauge)});
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  // Up to here the deletion stands in the applet's transaction. After the commit, Reread drops the
  // old reading session, so the checks below see the stored data. The class added earlier must
  // have been committed along with it.
  form->Commit();
  QCoreApplication::processEvents();
  Reread();
  EXPECT_EQ(Value(gauge, "BOSetupClass", "code").ToString(), QString());
  EXPECT_TRUE(Ids("BOSetupValue", {{"setupClassP", OleVariant(gauge)}}).isEmpty());
  for (int32_t transition : transitions)
    EXPECT_TRUE(Value(transition, "BOValueTransition", "duration").IsEmpty()) << transition;
  EXPECT_NE(IdOf("BOSetupClass", "NEWCLASS"), COVAPIInvalidRecordID);
}

class SetupValueDetailTest : public SetupDetailFixture {};

TEST_F(SetupValueDetailTest, AGradationLevelOutsideTheRangeWarnsAndCancelsTheEdit) {
  TOVSetupValueDetailForm* form = OpenValue();
  ASSERT_TRUE(form);
  ShowValue(form, "BLUE");
  TOVTable& value = *form->DataModule->SetupValueDetailTable;
  TField* level = value.FieldByName(QStringLiteral("gradationLevel"));
  TField* to = value.FieldByName(QStringLiteral("defaultDurationTo"));
  const int stored = level->AsInteger();
  const int storedTo = to->AsInteger();
  const QString warning = QStringLiteral("Gradation level must be an integer between 0 and 2,147,483,647.");
  // The two numbers refused for their size lie one step outside the range, and both ends of the
  // range are accepted. The refused rows must come first: they compare with the level stored at
  // the start, which the accepted rows overwrite.
  const struct {
    const char* text;
    bool accepted;
  } levels[] = {{"-1", false}, {"2147483648", false}, {"", false}, {"x", false}, {"0", true}, {"2147483647", true}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.text);
    shown.clear();
    value.Edit();
    to->SetAsInteger(storedTo + 5);  // a pending change the refusal drops
    level->SetText(QString::fromLatin1(l.text));
    if (l.accepted) {
      EXPECT_TRUE(shown.isEmpty());
      EXPECT_EQ(level->AsString(), QString::fromLatin1(l.text));
      value.Post();
    } else {
      EXPECT_EQ(shown, QStringList{warning});
      // The refusal cancels the whole edit: the record is back in browse state, and the pending
      // change of the other field is gone with it.
      EXPECT_EQ(value.State(), dsBrowse);
      EXPECT_EQ(to->AsInteger(), storedTo);
      EXPECT_EQ(level->AsInteger(), stored);
    }
    // An accepted row has posted the changed duration too, so it is put back for the next row.
    value.Edit();
    to->SetAsInteger(storedTo);
    value.Post();
  }
  // "+" never reaches the edit.
  form->GradationLevelDBEdit->setText(QStringLiteral("7"));
  QTest::keyClick(form->GradationLevelDBEdit, '+');
  EXPECT_EQ(form->GradationLevelDBEdit->text(), QStringLiteral("7"));
}

TEST_F(SetupValueDetailTest, TheDefaultsFollowTheValuesOwnCellsOfTheMatrix) {
  services->Values[QStringLiteral("7")] = QStringLiteral("m");
  TOVSetupValueDetailForm* form = OpenValue();
  ASSERT_TRUE(form);
  ShowValue(form, "WHITE");
  TOVSetupMatrixGrid& grid = *form->SetupMatrixGrid;
  TOVTable& value = *form->DataModule->SetupValueDetailTable;
  const int white = grid.GetRowHeaderIndex(QStringLiteral("WHITE"));
  // Row 0 is the header and row 1 the Default row, so a value's row lies beyond 1.
  ASSERT_GT(white, 1);
  // Another value's Default cell edited: this value's own one is read back.
  grid.SetCells(1, white, QStringLiteral("900"));
  EditCell(grid, 1, grid.GetRowHeaderIndex(QStringLiteral("RED")), QStringLiteral("300"));
  // WHITE's 900 was put in the grid without DataChange; the edit of RED then makes the form read
  // it. A result of 300 would mean that the edited cell was taken for the shown value's own.
  EXPECT_EQ(value.FieldByName(QStringLiteral("defaultDurationFrom"))->AsInteger(), 900);
  const int whiteCol = grid.GetColHeaderIndex(QStringLiteral("WHITE"));
  grid.SetCells(whiteCol, 1, QStringLiteral("450"));
  EditCell(grid, grid.GetColHeaderIndex(QStringLiteral("RED")), 1, QStringLiteral("30"));
  // The same along the Default row: the column of the shown value gives the duration to it, 450
  // and not RED's 30.
  EXPECT_EQ(value.FieldByName(QStringLiteral("defaultDurationTo"))->AsInteger(), 450);
  // Emptying the from duration: 0 and the cell.
  Empty(form->DurationFromDBEdit);
  TField* from = value.FieldByName(QStringLiteral("defaultDurationFrom"));
  EXPECT_FALSE(from->IsNull());
  EXPECT_EQ(from->AsInteger(), 0);
  TOVTransitionType type;
  TOVSetupObject* holder = nullptr;
  EXPECT_EQ(grid.ValueTransition(QStringLiteral("WHITE"), COVDefault(), type, holder), 0);
}

TEST_F(SetupValueDetailTest, TheListHoldsExactlyTheTransitionsFromOrToTheValue) {
  services->Values[QStringLiteral("7")] = QStringLiteral("g");
  TOVSetupValueDetailForm* form = OpenValue();
  ASSERT_TRUE(form);
  // The two values belong to different classes, so the list also has to follow a change of class.
  for (const char* code : {"RED", "G01"}) {
    SCOPED_TRACE(code);
    ShowValue(form, code);
    const int32_t id = IdOf("BOSetupValue", code);
    // Transitions out of the value and into it come from two queries, so both lists are sorted
    // before they are compared. A transition from the value to itself would count twice here and
    // once in the list.
    QList<int32_t> expected = Ids("BOValueTransition", {{"setupValueFromP", OleVariant(id)}}) +
                              Ids("BOValueTransition", {{"setupValueToP", OleVariant(id)}});
    std::sort(expected.begin(), expected.end());
    // Two empty lists would compare equal and prove nothing.
    ASSERT_GE(expected.size(), 2);
    TOVTable& list = *form->DataModule->ValueTransitionTextTable;
    QList<int32_t> listed;
    for (list.First(); !list.Eof(); list.Next()) listed << list.GetRecordID();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
  }
}

TEST_F(SetupValueDetailTest, ItemsAndItemFamiliesAreLinkedByADrop) {
  TOVSetupValueDetailForm* form = OpenValue();
  ASSERT_TRUE(form);
  ShowValue(form, "RED");
  const int32_t red = IdOf("BOSetupValue", "RED");
  TOVTable& items = *form->DataModule->WarehouseItemTable;
  // The linked members are read as BOWarehouseItem, and the ids of items and of item families are
  // both looked up among them, so one list covers both kinds.
  const QList<int32_t> carried = Members(form, "BOSetupValue", red, "warehouseItemPV", "BOWarehouseItem");
  int32_t item = COVAPIInvalidRecordID;
  for (int32_t id : Ids("BOWarehouseSKUItem", {}))
    if (!carried.contains(id)) item = id;
  int32_t family = COVAPIInvalidRecordID;
  for (int32_t id : Ids("BOWarehouseItemFamily", {}))
    if (!carried.contains(id)) family = id;
  ASSERT_NE(item, COVAPIInvalidRecordID);
  ASSERT_NE(family, COVAPIInvalidRecordID);
  int added = 0;
  for (const auto& [key, id] : {std::pair{"BOWarehouseSKUItem.Id", item}, std::pair{"BOWarehouseItemFamily.Id", family}}) {
    SCOPED_TRACE(key);
    ComPtr<IOVMasterData> master = Master({{QString::fromLatin1(key), OleVariant(id)}});
    TOVDragObject dragged(master.get(), nullptr, nullptr);
    ASSERT_TRUE(form->ItemDBGridDragOver(&dragged));
    form->ItemDBGridDragDrop(&dragged);
    // The counter is raised before it is added: one link more after the item, two after the
    // family.
    EXPECT_EQ(items.RecordCount(), carried.size() + ++added);
    EXPECT_TRUE(Members(form, "BOWarehouseItem", id, "setupValuePV", "BOSetupValue").contains(red));
  }
  ComPtr<IOVMasterData> sites = Master({{QStringLiteral("BOSite.Id"), OleVariant(1)}});
  TOVDragObject site(sites.get(), nullptr, nullptr);
  EXPECT_FALSE(form->ItemDBGridDragOver(&site));
  ASSERT_TRUE(items.FindRecordID(family));
  uint16_t key = 46;
  form->ItemDBGridKeyDown(key);
  EXPECT_FALSE(Members(form, "BOWarehouseItem", family, "setupValuePV", "BOSetupValue").contains(red));
}

TEST_F(SetupValueDetailTest, DeleteAsksWithTheCodeAndAddTakesTheClass) {
  TOVSetupValueDetailForm* form = OpenValue();
  ASSERT_TRUE(form);
  ShowValue(form, "BLUE");
  const int32_t blue = IdOf("BOSetupValue", "BLUE");
  const QList<int32_t> toBlue = Ids("BOValueTransition", {{"setupValueToP", OleVariant(blue)}});
  ASSERT_FALSE(toBlue.isEmpty());
  IOVTransaction* applet = form->GetTopBRTriggerTransaction().get();
  // The first request is cancelled: the question appears, but the record stays and the selector
  // hears nothing.
  answer = mrCancel;
  Notify(form, QStringLiteral("DeleteSetupValue"), OleVariant(1));
  EXPECT_EQ(shown, QStringList{QStringLiteral("Delete <BLUE> setup value?")});
  EXPECT_EQ(Value(blue, "BOSetupValue", "code", applet).ToString(), QStringLiteral("BLUE"));
  EXPECT_TRUE(selector->Calls.isEmpty());
  answer = mrOk;
  Notify(form, QStringLiteral("DeleteSetupValue"), OleVariant(1));
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeDeleted BOSetupValue.Id %1").arg(blue)});
  // The value and the transition into it are gone from the applet's transaction at once, without a
  // commit.
  EXPECT_TRUE(Value(blue, "BOSetupValue", "code", applet).IsEmpty());
  EXPECT_TRUE(Value(toBlue.front(), "BOValueTransition", "duration", applet).IsEmpty());

  const int32_t colour = IdOf("BOSetupClass", "COLOUR");
  selector->Calls.clear();
  // Here the parent is a class, named by its token and id, and the new value takes that id as its
  // setupClassP.
  Notify(form, QStringLiteral("AddSetupValue"), VarArrayOf({OleVariant(QStringLiteral("GREEN")), OleVariant(kClassToken),
                                                           OleVariant(colour)}));
  const int32_t green = IdOf("BOSetupValue", "GREEN", applet);
  ASSERT_NE(green, COVAPIInvalidRecordID);
  EXPECT_EQ(Value(green, "BOSetupValue", "setupClassP", applet).ToInteger(), colour);
  // The selector is told of the value without a parent, with '' and -1, although the request named
  // its class.
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeAdded '' -1 BOSetupValue.Id %1 ''").arg(green)});
}

TEST_F(SetupValueDetailTest, WithoutTheSelectorVerbsTheirMessagesShowAndDropsStillWork) {
  // The list is emptied before the forms are opened, because the messages come up during opening.
  Browser()->Available.clear();
  TOVSetupClassDetailForm* classForm = OpenClass();
  ASSERT_TRUE(classForm);
  EXPECT_EQ(shown, QStringList{QStringLiteral("Resource selector not available.")});
  shown.clear();
  TOVSetupValueDetailForm* form = OpenValue();
  ASSERT_TRUE(form);
  EXPECT_EQ(shown, QStringList{QStringLiteral("Item selector not available.")});
  ShowValue(form, "RED");
  const int32_t family = Ids("BOWarehouseItemFamily", {}).back();
  ComPtr<IOVMasterData> master = Master({{QStringLiteral("BOWarehouseItemFamily.Id"), OleVariant(family)}});
  TOVDragObject dragged(master.get(), nullptr, nullptr);
  // The drop needs no selector to drag from: the master data alone carries the family's id.
  form->ItemDBGridDragDrop(&dragged);
  EXPECT_TRUE(form->DataModule->WarehouseItemTable->Locate(QStringLiteral("id"), OleVariant(family), {}));
}

}  // namespace
