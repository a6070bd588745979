// The Sourcing Processes applet and its data module over the small demo:
// the order-size and horizon texts, the methods offered, the supplying step,
// the refused step insert; which process and step a master's context shows,
// the stored page, the bucket selector, the order-size clamp, the step grid's
// colours, the graph tab's clicks and context, the grids under the steps, a
// master that comes and goes; and the plug-in's verbs.

#include <gtest/gtest.h>

#include "platform/vcl/Help.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVBillOfMaterialGrid_DM.h"
#include "plugins/core/OVBillOfMaterialGrid_FRM.h"
#include "plugins/core/OVOperationGrid_DM.h"
#include "plugins/core/OVOperationGrid_FRM.h"
#include "tests/plugins/SourcingProcessFixture.h"

namespace {

using SourcingProcessTest = SourcingProcessFixture;

const QString kItemSpecific = QStringLiteral("Item Specific");

QString Key(const char* key) { return QString::fromLatin1(key); }

// Looks through the direct children only and returns the first of the wanted type, or null if the
// panel holds none. The grids are created inside their host panels, so this is how a test reaches
// them.
template <class T>
T* Hosted(QWidget* host) {
  for (QObject* child : host->children())
    if (auto* form = dynamic_cast<T*>(child)) return form;
  return nullptr;
}

// Each case shows its process afresh, types a text if it has one, and compares the stored value,
// the shown text and the number of messages. The edit is cancelled at the end, so no case sees
// what another typed.
TEST_F(SourcingProcessTest, OrderSizesAndTheHorizonShowAndTakeTheirTexts) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVTable& process = *applet->DataModule->SourcingProcessTable_;
  // Quantities store 1.7E308 for Item Specific, while the horizon stores null. The horizon is
  // typed in days and kept in seconds: 2 becomes 2 * 86400 = 172800. Text that is no number leaves
  // the old value in both, silently for a quantity (5.00 stays) but with a message for the horizon
  // (three days stay).
  struct TCase {
    const char* process;
    const char* field;
    const char* typed;  // nullptr: the text shown before any typing
    const char* shown;
    double stored;      // -1: null
    bool message;
  } cases[] = {
      {"MAKE-DIAMOND", "maxOrderQuantity", nullptr, "Item Specific", 1.7E308, false},
      {"MAKE-DIAMOND", "minOrderQuantity", nullptr, "10.00", 10, false},
      {"MAKE-DIAMOND", "minOrderQuantity", "", "Item Specific", 1.7E308, false},
      {"MAKE-DIAMOND", "orderQuantityIncrement", "abc", "5.00", 5, false},
      {"MAKE-DIAMOND", "orderQuantityIncrement", "1234.5", "1,234.50", 1234.5, false},
      {"MAKE-DIAMOND", "orderGroupingHorizon", nullptr, "Item Specific", -1, false},
      {"MAKE-ON-DEMAND", "orderGroupingHorizon", "abc", nullptr, 3 * 86400, true},
      {"MAKE-ON-DEMAND", "orderGroupingHorizon", "2", nullptr, 2 * 86400, false},
      {"MAKE-ON-DEMAND", "orderGroupingHorizon", "", "Item Specific", -1, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.process) + " " + c.field + " " + (c.typed ? c.typed : "(shown)"));
    Show(applet, {{Key("BOSourcingProcess.Id"), OleVariant(Process(c.process))}});
    // Makes sure the table stands on the case's process before its fields are judged.
    ASSERT_EQ(process.GetRecordID(), Process(c.process));
    TField* field = process.FieldByName(QString::fromLatin1(c.field));
    // Emptied just before typing, so a message counted below comes from the typed text and not
    // from showing the process.
    Dialogs.clear();
    if (c.typed) {
      process.Edit();
      field->SetText(QString::fromLatin1(c.typed));
    }
    // A negative number in the table means null, which no real quantity or horizon here could be
    // confused with.
    if (c.stored < 0) EXPECT_TRUE(field->IsNull());
    else EXPECT_DOUBLE_EQ(field->AsFloat(), c.stored);
    // Cases without an expected text check the stored value only.
    if (c.shown) EXPECT_EQ(field->DisplayText(), QString::fromLatin1(c.shown));
    EXPECT_EQ(Dialogs.size(), c.message ? 1 : 0) << Dialogs.join(u'|').toStdString();
    if (c.typed) process.Cancel();
  }
  Close(applet);
}

TEST_F(SourcingProcessTest, TheModuleOffersThreeMethodsMarksTheSupplyingStepAndRefusesNewSteps) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVSourcingProcessDatamodule& module = *applet->DataModule;
  QStringList methods;
  // Reads the list as ID=text pairs in dataset order. The IDs are the values stored in
  // orderQuantityMethod, and they have a gap: 0, 2 and 3, without a 1. A row's position is
  // therefore not its ID.
  TOVMemoryDataset& list = *module.OrderQtyMethodMemoryDS;
  for (list.First(); !list.Eof(); list.Next())
    methods << list.FieldByName(QStringLiteral("ID"))->AsString() + u'=' + list.FieldByName(QStringLiteral("String"))->AsString();
  EXPECT_EQ(methods, (QStringList{"0=Item Specific", "2=Based on bucket series", "3=Based on demand"}));
  EXPECT_EQ(module.OrderQtyMethodDataSet->EnumeratedBaseID(), 40);
  EXPECT_EQ(module.ClassTypeDataSet->EnumeratedBaseID(), 700);

  Show(applet, {{Key("BOManufacturingProcess.Id"), OleVariant(Process("MAKE-DIAMOND"))}});
  EXPECT_EQ(module.SourcingProcessTable_->FieldByName(QStringLiteral("Calc_SourcingProcessType"))->AsString(),
            QStringLiteral("Manufacturing Process"));
  // Collects each step with the mark, not just the first one found, so a second marked step would
  // fail the comparison. D-50 Pack is the step the diamond ends with.
  QStringList supplying;
  TOVTable& steps = *module.ProcessStepTable_;
  for (steps.First(); !steps.Eof(); steps.Next())
    if (steps.FieldByName(QStringLiteral("Calc_isSupplyingProcessStep"))->AsBoolean())
      supplying << steps.FieldByName(QStringLiteral("code"))->AsString();
  EXPECT_EQ(supplying, QStringList{QStringLiteral("D-50 Pack")});
  // Where used: the items of the process's link records, and its planning item group.
  EXPECT_EQ(module.WarehouseItemTable_->RecordCount(), 2);
  EXPECT_EQ(module.PlanningWIGTable_->RecordCount(), 1);
  EXPECT_FALSE(module.WarehouseItemTable_->FieldByName(QStringLiteral("calculated_isDefaultItemSource"))->AsBoolean());
  EXPECT_EQ(steps.RecordCount(), 5);
  // EAbort is the VCL's silent exception: it stops the insert without a message, which is why the
  // dialogs must still be empty below. The table has to be back in browse state with its five
  // rows.
  EXPECT_THROW(steps.Insert(), EAbort);
  EXPECT_EQ(steps.State(), dsBrowse);
  EXPECT_EQ(steps.RecordCount(), 5);
  EXPECT_EQ(Dialogs, QStringList());
  Close(applet);
}

TEST_F(SourcingProcessTest, NothingShowsUntilTheSelectorPicksAProcess) {
  // True brings the selector along with the applet. No context is shown by hand here: the process
  // has to come through the selector.
  TOVSourcingProcessForm* applet = Open(true);
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->Picker);
  EXPECT_FALSE(applet->PickerAppletTool->isHidden());
  // The toolbar button has to show as pressed while the selector is open.
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->SelectorButton));
  EXPECT_FALSE(applet->NoDisplayLabel->isHidden());
  EXPECT_TRUE(applet->SourcingProcessPageControl->isHidden());
  EXPECT_EQ(applet->NoDisplayLabel->Caption(), QStringLiteral("No data can be displayed for this selection."));
  // No Buckets verb anywhere: no button for it.
  EXPECT_EQ(applet->BucketsButton, -1);
  const int32_t diamond = Process("MAKE-DIAMOND");
  // An empty token is enough, because the selector works it out from the record's class. The
  // applet learns of the selection only once Settle has let the pending work run.
  applet->Picker->LocateNode(QString(), diamond);
  Settle();
  EXPECT_TRUE(applet->NoDisplayLabel->isHidden());
  EXPECT_FALSE(applet->SourcingProcessPageControl->isHidden());
  EXPECT_EQ(applet->DataModule->SourcingProcessTable_->GetRecordID(), diamond);
  // The kind of process decides which page of details is shown, and the diamond is a manufacturing
  // process.
  EXPECT_EQ(applet->KindPageControl->ActivePage(), applet->ManufactTabSheet);
  // The edits are kept by field path, so the path is the key for finding the one with the site's
  // code.
  EXPECT_EQ(applet->Edits[QStringLiteral("[BOManufacturingProcess].siteP.code")]->Text(), QStringLiteral("S01"));
  Close(applet);
}

// A step key alone is enough to find its process, and a manufacturing key wins over a sourcing key
// given beside it. An id under the key of the wrong class, such as a step's id given as a process,
// counts as no process at all.
TEST_F(SourcingProcessTest, TheMastersContextChoosesTheProcessAndTheStep) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t diamond = Process("MAKE-DIAMOND"), weekly = Process("MAKE-WEEKLY"), join = Step("D-40 Join");
  struct TCase {
    const char* name;
    std::vector<std::pair<QString, OleVariant>> entries;
    int32_t process;  // -1: the no-data label
    int32_t step;     // -1: whatever row is current
  } cases[] = {
      {"a step only", {{Key("BOProcessStep.Id"), OleVariant(join)}}, diamond, join},
      {"manufacturing before sourcing",
       {{Key("BOSourcingProcess.Id"), OleVariant(weekly)}, {Key("BOManufacturingProcess.Id"), OleVariant(diamond)}},
       diamond, -1},
      {"a process and its step",
       {{Key("BOSourcingProcess.Id"), OleVariant(diamond)}, {Key("BOProcessStep.Id"), OleVariant(join)}}, diamond, join},
      {"a record of another class", {{Key("BOSourcingProcess.Id"), OleVariant(join)}}, -1, -1},
      {"no process key", {{Key("BOSite.Id"), OleVariant(1)}}, -1, -1},
      {"a step of no process", {{Key("BOProcessStep.Id"), OleVariant(diamond)}}, -1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on the weekly process. Three cases in a row expect the diamond, so without
    // this a context that was ignored could pass on what the case before had left.
    Show(applet, {{Key("BOSourcingProcess.Id"), OleVariant(weekly)}});
    Show(applet, c.entries);
    EXPECT_EQ(applet->NoDisplayLabel->isHidden(), c.process >= 0);
    if (c.process < 0) {
      // Without a process the table is closed and the context says Null outright, so clients do
      // not keep the weekly process shown a moment ago.
      EXPECT_FALSE(applet->DataModule->SourcingProcessTable_->Active());
      EXPECT_TRUE(Context(applet).contains(QStringLiteral("BOSourcingProcess.Id=Null")));
      continue;
    }
    EXPECT_EQ(applet->DataModule->SourcingProcessTable_->GetRecordID(), c.process);
    if (c.step >= 0) {
      // The row of the table and the remembered step id are separate and must agree.
      EXPECT_EQ(applet->DataModule->ProcessStepTable_->GetRecordID(), c.step);
      EXPECT_EQ(applet->DataModule->CurrentStepId, c.step);
    }
    // The grid page publishes the current step.
    const QStringList context = Context(applet);
    // The process is published under its general key and under that of its own class, with the
    // same id and in this order, ahead of the other entries.
    EXPECT_EQ(context.mid(0, 2), (QStringList{QStringLiteral("BOSourcingProcess.Id=%1").arg(c.process),
                                              QStringLiteral("BOManufacturingProcess.Id=%1").arg(c.process)}));
    EXPECT_TRUE(context.contains(QStringLiteral("SelectedCount=1")));
    EXPECT_TRUE(context.contains(
        QStringLiteral("BOProcessStep.Id=%1").arg(applet->DataModule->ProcessStepTable_->GetRecordID())));
  }
  Close(applet);
}

TEST_F(SourcingProcessTest, AStoredPageBeyondTheLastSelectsTheLastPage) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  // 7 lies past the end, so the last page is taken. The 1 for the inner pages is a valid index and
  // selects the graph. Both are written before LoadClassContext, which reads them.
  applet->WritePersistentProperty(QStringLiteral("COVSourcingSelectedPage"), OleVariant(7));
  applet->WritePersistentProperty(QStringLiteral("COVProcessStepSelectedPage"), OleVariant(1));
  applet->LoadClassContext();
  EXPECT_EQ(applet->SourcingProcessPageControl->ActivePage(), applet->ProcessStepsTabSheet);
  EXPECT_EQ(applet->ProcessStepPageControl->ActivePage(), applet->GraphTabSheet);
  Close(applet);
}

TEST_F(SourcingProcessTest, MethodTwoWithoutASeriesOpensTheBucketSelector) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  Show(applet, {{Key("BOSourcingProcess.Id"), OleVariant(Process("MAKE-ON-DEMAND"))}});
  TOVTable& process = *applet->DataModule->SourcingProcessTable_;
  // Method 3: only the horizon is open.
  EXPECT_FALSE(applet->OrderGroupingBucketTypeEdit->isEnabled());
  EXPECT_TRUE(applet->OrderGroupingHorizonEdit->isEnabled());
  // The edits must follow the method while the record is still being edited: setting 2 opens the
  // bucket series and locks the horizon before anything is posted.
  process.Edit();
  process.FieldByName(QStringLiteral("orderQuantityMethod"))->SetAsInteger(2);
  EXPECT_TRUE(applet->OrderGroupingBucketTypeEdit->isEnabled());
  EXPECT_FALSE(applet->OrderGroupingHorizonEdit->isEnabled());
  Dialogs.clear();
  // Has the selector cancelled when it opens. Cancelling leaves the method at 2 and the series
  // null, so the choice of method is not undone.
  Answer = mrCancel;
  applet->OrderQtyMethodDBLookupComboBoxClick();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Bucket Selector")});
  EXPECT_EQ(process.FieldByName(QStringLiteral("orderQuantityMethod"))->AsInteger(), 2);
  EXPECT_TRUE(process.FieldByName(QStringLiteral("orderGroupingBucketTypeP"))->IsNull());
  // With a series the selector stays shut.
  process.Cancel();
  // The weekly process already has the WEEK series, so the same click has nothing to ask for. Its
  // series is also published in the context.
  Show(applet, {{Key("BOSourcingProcess.Id"), OleVariant(Process("MAKE-WEEKLY"))}});
  Dialogs.clear();
  applet->OrderQtyMethodDBLookupComboBoxClick();
  EXPECT_EQ(Dialogs, QStringList());
  EXPECT_TRUE(Context(applet).contains(QStringLiteral("BOBucketType.Id=%1").arg(IdOf("BOBucketType", QStringLiteral("WEEK")))));
  Close(applet);
}

// The limit just changed wins and the other one moves to meet it. The weekly process has a maximum
// of 500: a minimum of 600 raises it to 600, and a minimum of 100 leaves it. A maximum of 5 pulls
// the minimum down to 5. The diamond's maximum is Item Specific (1.7E308) and stays so under a
// minimum of a million.
TEST_F(SourcingProcessTest, AMinimumAboveTheMaximumRaisesItUnlessEitherIsItemSpecific) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  struct TCase {
    const char* process;
    const char* field;
    double value;
    double min, max;
  } cases[] = {
      {"MAKE-WEEKLY", "minOrderQuantity", 600, 600, 600},
      {"MAKE-WEEKLY", "maxOrderQuantity", 5, 5, 5},
      {"MAKE-WEEKLY", "minOrderQuantity", 100, 100, 500},
      {"MAKE-DIAMOND", "minOrderQuantity", 1e6, 1e6, 1.7E308},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.process) + " " + c.field);
    Show(applet, {{Key("BOSourcingProcess.Id"), OleVariant(Process(c.process))}});
    TOVTable& process = *applet->DataModule->SourcingProcessTable_;
    process.Edit();
    // The other limit is adjusted as soon as the field is set, so both are compared without
    // posting the record.
    process.FieldByName(QString::fromLatin1(c.field))->SetAsFloat(c.value);
    EXPECT_DOUBLE_EQ(process.FieldByName(QStringLiteral("minOrderQuantity"))->AsFloat(), c.min);
    EXPECT_DOUBLE_EQ(process.FieldByName(QStringLiteral("maxOrderQuantity"))->AsFloat(), c.max);
    // Gives the weekly process its stored limits back, which the third case needs to find its
    // maximum at 500.
    process.Cancel();
  }
  Close(applet);
}

TEST_F(SourcingProcessTest, StepRowsAreColouredAsPredecessorSuccessorAndCurrent) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  Show(applet, {{Key("BOProcessStep.Id"), OleVariant(Step("D-40 Join"))}});
  const TColor pred = applet->PredecessorColor, succ = applet->SuccessorColor;
  EXPECT_EQ(pred, clYellow);
  EXPECT_EQ(succ, clTeal);
  // With D-40 Join current, only its direct neighbours are coloured: Weld and Mill as
  // predecessors, Pack as successor. Cut is two steps away and stays plain. The cell state goes
  // first: a selected cell is highlighted and a fixed one keeps the button face, although Weld is
  // a predecessor. The current step is highlighted even when its cell is not selected.
  struct TCase {
    const char* step;
    TGridDrawState state;
    TOVStepCellColors colors;
  } cases[] = {
      {"D-20 Weld", {}, {pred, clWindowText}},
      {"D-30 Mill", {}, {pred, clWindowText}},
      {"D-50 Pack", {}, {succ, clWindowText}},
      {"D-40 Join", {}, {clHighlight, clHighlightText}},
      {"D-10 Cut", {}, {clWindow, clWindowText}},
      {"D-10 Cut", {gdSelected}, {clHighlight, clHighlightText}},
      {"D-20 Weld", {gdFixed}, {clBtnFace, clWindowText}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(applet->StepCellColors(Step(c.step), c.state), c.colors);
  }
  // Writable: cells, not rows, and the multiplier open.
  EXPECT_FALSE(applet->ProcessStepsGrid->Options().Contains(dgRowSelect));
  // Column 1 is the multiplier and can be edited. Column 0 stays locked even when the applet is
  // writable.
  EXPECT_FALSE(applet->ProcessStepsGrid->Columns().Items(1)->ReadOnly());
  EXPECT_FALSE(applet->ProcessStepsGrid->ReadOnly());
  EXPECT_TRUE(applet->ProcessStepsGrid->Columns().Items(0)->ReadOnly());
  // Read-only: whole rows, the multiplier locked, the dates too.
  applet->SetReadOnlyApplet(true);
  applet->TransactionReadOnlyChanged();
  EXPECT_TRUE(applet->ProcessStepsGrid->Options().Contains(dgRowSelect));
  EXPECT_TRUE(applet->ProcessStepsGrid->ReadOnly());
  EXPECT_TRUE(applet->EffectivityDateEdit->ReadOnly());
  Close(applet);
}

TEST_F(SourcingProcessTest, TheGraphTabPositionsTheGridAndPublishesTheSelectedSteps) {
  TOVSourcingProcessForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t cut = Step("D-10 Cut"), weld = Step("D-20 Weld"), join = Step("D-40 Join");
  Show(applet, {{Key("BOProcessStep.Id"), OleVariant(join)}});
  // Five steps and five links make the diamond: Cut leads to Weld and Mill, both lead to Join, and
  // Join leads to Pack.
  ASSERT_EQ(applet->StepGraph->StepLayer()->GetElementCount(), 5);
  EXPECT_EQ(applet->StepGraph->LinkLayer()->GetElementCount(), 5);
  // The current step is the selected node.
  EXPECT_EQ(applet->NetGraph->SelectedElements(),
            (std::vector<TOVDisplayElement*>{applet->FindNodeByStepId(join)}));
  // Both page controls have to be switched, because what the context says about steps depends on
  // the page in front: the grid gives its current row, the graph its selected nodes.
  applet->SourcingProcessPageControl->SetActivePage(applet->ProcessStepsTabSheet);
  applet->ProcessStepPageControl->SetActivePage(applet->GraphTabSheet);
  // Calls the click handler with the node itself. The step table moves to that step and the
  // neighbours are worked out anew, so the only predecessor is now Cut.
  applet->NetGraphClick(applet->FindNodeByStepId(weld));
  EXPECT_EQ(applet->DataModule->ProcessStepTable_->GetRecordID(), weld);
  EXPECT_EQ(applet->DataModule->PredecessorIds, QList<int32_t>{cut});
  // Adds Cut to the selection beside Weld. The context lists both in the order they were selected
  // and, unlike on the grid page, gives no SelectedCount.
  applet->NetGraph->SelectElement(applet->FindNodeByStepId(cut));
  applet->RefreshContext();
  QStringList steps = Context(applet).filter(QStringLiteral("BOProcessStep.Id="));
  EXPECT_EQ(steps, (QStringList{QStringLiteral("BOProcessStep.Id=%1").arg(weld), QStringLiteral("BOProcessStep.Id=%1").arg(cut)}));
  EXPECT_FALSE(Context(applet).filter(QStringLiteral("SelectedCount")).size());
  // With no node selected no step is published, although the step table still has a current row.
  applet->NetGraph->UnselectAll();
  applet->RefreshContext();
  EXPECT_EQ(Context(applet).filter(QStringLiteral("BOProcessStep")), QStringList());

  // The operations and bill-of-material grids follow the step.
  auto* operations = Hosted<TOVOperationGridForm>(applet->OperationsHostPanel);
  auto* bom = Hosted<TOVBillOfMaterialGridForm>(applet->BOMsHostPanel);
  ASSERT_TRUE(operations && bom);
  EXPECT_EQ(HelpContextOf(bom), 4030);
  // Back to the grid page, where moving the table's row is what changes the step.
  applet->ProcessStepPageControl->SetActivePage(applet->GridTabSheet);
  applet->DataModule->ProcessStepTable_->FindRecordID(cut);
  // The grids under the steps catch up only after pending work has run, so each move is followed
  // by Settle before they are read.
  Settle();
  ASSERT_TRUE(operations->DataModule->StdOperationTable->Active());
  EXPECT_EQ(operations->DataModule->StdOperationTable->RecordCount(), 1);
  applet->DataModule->ProcessStepTable_->FindRecordID(join);
  Settle();
  // Cut has one operation and Join has none, so an empty grid here shows that it followed the move
  // instead of keeping the earlier row.
  EXPECT_EQ(operations->DataModule->StdOperationTable->RecordCount(), 0);
  ASSERT_TRUE(bom->DataModule->StandardBOMItemTable_->Active());
  EXPECT_EQ(bom->DataModule->StandardBOMItemTable_->RecordCount(), 1);
  Close(applet);
}

TEST_F(SourcingProcessTest, AnOutsideMasterHidesTheSelectorAndItsGoingReopensItOnTheProcess) {
  TOVSourcingProcessForm* applet = Open(true);
  ASSERT_TRUE(applet);
  const int32_t weekly = Process("MAKE-WEEKLY");
  // The pointer keeps the master alive for the whole test, while the calls below are handed only
  // the plain interface.
  ComPtr<IOVMasterData> master = Master({{Key("BOManufacturingProcess.Id"), OleVariant(weekly)}});
  // The three calls are the life of a connection, in order: connecting hides the selector before
  // any data arrives, the notification brings the process, and closing shows the selector again.
  applet->NewMasterConnecting(master.get());
  EXPECT_TRUE(applet->PickerAppletTool->isHidden());
  applet->Notified(master.get(), true);
  EXPECT_EQ(applet->DataModule->SourcingProcessTable_->GetRecordID(), weekly);
  applet->MasterConnectionClosing(master.get());
  EXPECT_FALSE(applet->PickerAppletTool->isHidden());
  ASSERT_TRUE(applet->Picker);
  // The reopened selector locates the process and passes it on through pending work, so the applet
  // is compared only after that has run.
  Settle();
  // The reopened selector stands on the master's process and the applet follows it.
  EXPECT_EQ(applet->DataModule->SourcingProcessTable_->GetRecordID(), weekly);
  EXPECT_FALSE(applet->NoDisplayLabel->isVisible());
  Close(applet);
}

TEST_F(SourcingProcessTest, ThePlugInHasFiveVerbsTheHiddenOnesFoundByGUID) {
  ASSERT_EQ(plugIn->Get_VerbCount(), 5);
  EXPECT_EQ(plugIn->Get_GUID(), ProcessModelingPlugInGUID);
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Supply Management"));
  // The rows stand in the order of the plug-in's verbs, since each is compared by its position.
  struct TCase {
    const QString& guid;
    const char* name;
    const char* hint;  // nullptr: none of its own
    bool visible;
  } cases[] = {
      {SetupClassDetailVerbGUID, "Setup Class Detail", nullptr, false},
      {SetupValueDetailVerbGUID, "Setup Value Detail", nullptr, false},
      {SetupOptimizationRulesVerbGUID, "Setup Optimization Rules", "View and control setup properties.", true},
      {SourcingProcessesVerbGUID, "Sourcing Processes", "Shows the sequence of operations to produce an item.", true},
      {OperationsVerbGUID, "Operations", nullptr, false},
  };
  // Verbs are numbered from 1 and the table from 0, hence the n - 1 below.
  for (int32_t n = 1; n <= 5; ++n) {
    const TCase& c = cases[n - 1];
    SCOPED_TRACE(c.name);
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), c.guid);
    // Compares the pointers: the search by GUID must return the same object as the position, also
    // for hidden verbs.
    EXPECT_EQ(plugIn->FindVerbByGUID(c.guid).get(), verb.get());
    EXPECT_EQ(verb->Get_Name(), QLatin1String(c.name));
    EXPECT_EQ(verb->Get_Visible(), c.visible);
    // No hint of its own is no other verb's text.
    EXPECT_EQ(verb->Get_Hint(), QLatin1String(c.hint ? c.hint : c.name));
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
  }
  // A hidden verb executes as any other.
  TOVContainedForm* operations = Execute(OperationsVerbGUID);
  ASSERT_TRUE(operations);
  EXPECT_EQ(operations->ClassName(), QStringLiteral("TOVOperationForm"));
  operations->ContainedInterface()->Close();
  // Lets what the closing has posted run before the test ends and the fixture is taken down.
  QCoreApplication::sendPostedEvents();
}

}  // namespace
