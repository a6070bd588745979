// The Operations applet with its data module over a copy of the small demo:
// the operation a test master names, its potential resources, the checks of
// typed values, the resource selector's filter, and the specialize and revert
// rules of the object server run for an order step. Dialogs are driven
// through the modal hook; message boxes are recorded.

#include "platform/vcl/Help.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/processmodeling/OVOperation_FRM.h"
#include "plugins/processmodeling/OVSpecializeOpModalForm_FRM.h"
#include "tests/plugins/SetupDetailFixture.h"

namespace {

// Context keys under which Load publishes its entries. The step travels as BOSOStep.Id, while the
// tests read the same record from the library as a BOOperationStep.
const QString kOperation = QStringLiteral("BOOperation.Id");
const QString kStep = QStringLiteral("BOSOStep.Id");

// Fixture of the Operations applet tests. SetUp looks up the demo records and installs a hook that
// answers dialogs, so a test sets act or answer before it triggers something, then reads shown for
// the messages that came up. Load plays the master that names the operation, and WaitForServices
// must follow a toolbar click that starts a service, because the result arrives through the event
// loop.
class OperationTest : public SetupDetailFixture {
 protected:
  void SetUp() override {
    SetupDetailFixture::SetUp();
    // A fatal failure in the base SetUp merely returns from that function, so without this check
    // the lookups below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The hook tells two kinds of modal window apart. A TOVModalForm is handed to act and answers
    // with the code left in its ModalResultCode. Anything else counts as a message box: its text,
    // or its caption when the text is empty, goes into shown and it gets the value of answer.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (auto* form = dynamic_cast<TOVModalForm*>(dialog.Window)) {
        if (act) act(*form);
        return int(form->ModalResultCode);
      }
      shown << (dialog.Text.isEmpty() ? dialog.Caption : dialog.Text);
      return answer;
    });
    packing = Only("BOStandardOperation", "Pack for shipping");
    hold = Only("BOStandardOperation", "Hold for inspection");
    move = Only("BOStandardOperation", "Move to the warehouse");
    // Sorts the order steps that use packing by their supply order's status: 4 goes to released,
    // any other value to planned. With several steps of a kind the last one read wins; with none
    // the member keeps COVAPIInvalidRecordID, which the first test asserts against.
    for (int32_t step : Ids("BOOperationStep", {{"operationP", OleVariant(packing)}}))
      (Value(step, "BOOperationStep", "plannedSupplyOrderP.status").ToInteger() == 4 ? released : planned) = step;
  }
  void TearDown() override {
    // The script and the hook go before the base class tears down, since the hook's lambda
    // captures this fixture and would otherwise still be installed while the fixture is being
    // dismantled.
    act = nullptr;
    m_hook.reset();
    SetupDetailFixture::TearDown();
  }
  int32_t Only(const char* className, const char* description) {
    // Expects one match but still returns something usable: the first id when there are
    // duplicates, COVAPIInvalidRecordID when there is none. EXPECT is needed here because ASSERT
    // cannot be used in a function that returns a value.
    const QList<int32_t> ids = Ids(className, {{"description", OleVariant(QString::fromLatin1(description))}});
    EXPECT_EQ(ids.size(), 1) << description;
    return ids.isEmpty() ? COVAPIInvalidRecordID : ids.front();
  }
  TOVOperationForm* OpenOperation() {
    // The cast gives nullptr both for a failed start and for a form of another class. The logged
    // messages are then turned into test failures, so the report names the cause and not just the
    // caller's failed assertion.
    auto* form = dynamic_cast<TOVOperationForm*>(Execute(OperationsVerbGUID));
    if (!form)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (!form) return nullptr;
    form->SetBounds(0, 0, 900, 600);
    // The form has to be on screen, because the tests ask child controls for isVisible, which Qt
    // answers with false as long as a parent is hidden.
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  // The operation, and the order step when given, as a master publishes them.
  void Load(TOVOperationForm* form, int32_t operation, int32_t step = COVAPIInvalidRecordID) {
    std::vector<std::pair<QString, OleVariant>> entries{{kOperation, OleVariant(operation)}};
    // Without a step the key is left out altogether, not published as Null. The form treats that
    // as no news about the step and keeps the one it had.
    if (step != COVAPIInvalidRecordID) entries.emplace_back(kStep, OleVariant(step));
    form->Notified(Master(entries).get(), true);
    QCoreApplication::processEvents();
  }
  static bool Visible(TOVOperationForm* form, int32_t button) { return form->GetToolbarButtonVisibleState(button) != 0; }
  static bool Enabled(TOVOperationForm* form, int32_t button) { return form->GetToolbarButtonEnabledState(button) != 0; }
  static bool WaitForServices(TOVOperationForm* form) {
    // Polls for up to 20 seconds while events keep running, and gives false on a timeout. The
    // extra round of events afterwards lets work posted at the end of the service finish before
    // the caller looks at the form.
    const bool done = QTest::qWaitFor([&] { return !form->GetAreDBServicesRunning(); }, 20000);
    QCoreApplication::processEvents();
    return done;
  }
  // The specialize dialog answers with a typed code, or the default one for an empty code.
  void AnswerSpecialize(const QString& code) {
    // The code is captured by value because the dialog opens long after this function has
    // returned. The script stays in act until it is replaced, so it also meets any later dialog,
    // such as one raised by a commit.
    act = [this, code](TOVModalForm& form) {
      auto* specialize = dynamic_cast<TOVSpecializeOpModalForm*>(&form);
      // An unexpected form is noted in shown and closed with OK, so the test goes on and fails at
      // its next check of shown instead of hanging in a modal loop.
      if (!specialize) {
        shown << form.Caption() + u' ' + form.ClassName();
        form.ModalResultCode = mrOk;
        return;
      }
      TOVSpecializeOpModalForm& dialog = *specialize;
      dialog.UserDefCodeRadioButton->SetChecked(!code.isEmpty());
      dialog.DefaultCOdeRadioButton->SetChecked(code.isEmpty());
      dialog.CodeEdit->SetText(code);
      // OK goes through the dialog's own button handler rather than by setting ModalResultCode, so
      // the dialog processes the entered code as it would for a user.
      dialog.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    };
  }
  // The applet's context, Null values as "Null".
  static QStringList Published(TOVOperationForm* form) {
    ComPtr<IOVMasterData> master = form->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  static QStringList Resources(TOVOperationForm* form) {
    // Walks the live table and leaves its cursor at the end. A caller that needs a current record
    // afterwards has to position the table again.
    TOVTable& table = *form->DataModule->PotentialResourceTable;
    QStringList codes;
    for (table.First(); !table.Eof(); table.Next()) codes << table.FieldByName(QStringLiteral("resourceP.code"))->AsString();
    return codes;
  }

  // Script for the next modal forms. What it leaves in the form's ModalResultCode becomes the
  // dialog's answer; when it is empty the form's code is returned untouched.
  std::function<void(TOVModalForm&)> act;
  int32_t packing = COVAPIInvalidRecordID, hold = COVAPIInvalidRecordID, move = COVAPIInvalidRecordID;
  int32_t released = COVAPIInvalidRecordID, planned = COVAPIInvalidRecordID;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(OperationTest, AStandardOperationShowsWithItsResourcesAndAnotherClassHidesEverything) {
  ASSERT_NE(released, COVAPIInvalidRecordID);
  ASSERT_NE(planned, COVAPIInvalidRecordID);
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  EXPECT_EQ(HelpContextOf(form), 4020);
  EXPECT_FALSE(form->CurrOpShrinkPanel->isVisible());

  Load(form, packing);
  EXPECT_TRUE(form->CurrOpShrinkPanel->isVisible());
  EXPECT_TRUE(form->PotentialRscPanel->isVisible());
  // Shown gives the table behind the displayed record: StdOperationTable for a standard operation,
  // SpecOperationTable once the step has an operation of its own.
  EXPECT_EQ(form->DataModule->Shown(), form->DataModule->StdOperationTable);
  EXPECT_EQ(form->DescriptionEdit->Text(), QStringLiteral("Pack for shipping"));
  EXPECT_EQ(form->ProcessStepEdit->Text(), QStringLiteral("D-50 Pack"));
  EXPECT_TRUE(form->SequenceNumberEdit->isVisible());
  EXPECT_FALSE(form->UniqueCodeEdit->isVisible());
  EXPECT_EQ(form->YieldEdit->Text(), QStringLiteral("100 %"));
  EXPECT_EQ(form->QualifierEdit->Text(), QStringLiteral("Per Unit"));
  // The process step's multiplier, read-only; three resources of two sites, the first the default.
  EXPECT_EQ(form->DataModule->MultiplierDataSource->DataSet(), form->DataModule->LkpSourceStepTable);
  EXPECT_TRUE(form->MultiplierEdit->ReadOnly());
  EXPECT_EQ(form->DataModule->PotentialResourceTable->RecordCount(), 3);
  TOVTable& resources = *form->DataModule->PotentialResourceTable;
  QSet<int32_t> sites;
  int defaults = 0;
  for (resources.First(); !resources.Eof(); resources.Next()) {
    sites << resources.FieldByName(QStringLiteral("resourceP.parentSiteP"))->AsInteger();
    // Adds the boolean as 0 or 1, so the sum is the number of records flagged as default.
    defaults += resources.FieldByName(QStringLiteral("CalcIsDefaultPotRsc"))->AsBoolean();
    EXPECT_EQ(resources.FieldByName(QStringLiteral("RscCodeLookup"))->AsString(),
              resources.FieldByName(QStringLiteral("resourceP.code"))->AsString());
  }
  EXPECT_EQ(sites.size(), 2);
  EXPECT_EQ(defaults, 1);
  // The loop above ended at Eof. The table goes back to its first record before the context is
  // read, because the expected BOProductionResource.Id is taken from the current record.
  resources.First();
  // One id is expected under two keys, since the sourcing process of this step is also published
  // as the manufacturing process.
  const int32_t diamond = Value(packing, "BOStandardOperation", "processStepP.sourcingProcessP").ToInteger();
  const QStringList context = Published(form);
  for (const QString& entry :
       {QStringLiteral("BOOperation.Id=%1").arg(packing),
        QStringLiteral("BOProcessStep.Id=%1").arg(Value(packing, "BOStandardOperation", "processStepP").ToInteger()),
        QStringLiteral("BOSourcingProcess.Id=%1").arg(diamond), QStringLiteral("BOManufacturingProcess.Id=%1").arg(diamond),
        QStringLiteral("BOProductionResource.Id=%1").arg(resources.FieldByName(QStringLiteral("resourceP"))->AsInteger())})
    EXPECT_TRUE(context.contains(entry)) << entry.toStdString() << " in " << context.join(u' ').toStdString();

  // A process step is no operation: nothing shown, the operation keys Null.
  Load(form, Value(packing, "BOStandardOperation", "processStepP").ToInteger());
  EXPECT_FALSE(form->CurrOpShrinkPanel->isVisible());
  EXPECT_FALSE(form->PotentialRscPanel->isVisible());
  const QStringList none = Published(form);
  for (const char* key : {"BOOperation.Id", "BOProcessStep.Id", "BOSourcingProcess.Id"}) {
    const auto at = std::find_if(none.begin(), none.end(), [&](const QString& e) { return e.startsWith(QLatin1String(key)); });
    // The keys must still be in the context when nothing is shown. The assertion also guards the
    // next line, which dereferences the iterator.
    ASSERT_NE(at, none.end()) << key;
    EXPECT_FALSE(at->endsWith(QString::number(packing))) << at->toStdString();
  }
  EXPECT_TRUE(none.contains(QStringLiteral("BOOperation.Id=Null"))) << none.join(u' ').toStdString();
}

TEST_F(OperationTest, SpecializeAndRevertAreOfferedOnlyForAStepOfAnOrderNotReleased) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  const struct {
    const char* name;
    int32_t step;
    bool offered;
  } cases[] = {{"no step", COVAPIInvalidRecordID, false}, {"released", released, false}, {"planned", planned, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A step key of its own each time: a master without one keeps the step before.
    form->StepId = COVAPIInvalidRecordID;
    // Loading hold in between makes packing a real change of operation in each round, not a repeat
    // of what the form already shows.
    Load(form, hold);
    Load(form, packing, c.step);
    EXPECT_EQ(Visible(form, form->SpecializeButton), c.offered);
    EXPECT_EQ(Visible(form, form->RevertButton), c.offered);
    // The enabled state is checked just where the buttons are offered. A standard operation can be
    // specialized but has nothing to revert; after a specialize the two states are swapped.
    if (c.offered) {
      EXPECT_TRUE(Enabled(form, form->SpecializeButton));
      EXPECT_FALSE(Enabled(form, form->RevertButton));
    }
  }
  EXPECT_TRUE(Visible(form, form->ColumnSelectorButton));
}

TEST_F(OperationTest, TypedValuesAreCheckedAndConverted) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  Load(form, packing);
  TOperationDataModule& m = *form->DataModule;
  const QString badYield = QStringLiteral("Yield must be a float value between 0 and 100.");
  const QString badDuration = QStringLiteral("Operation duration must be greater than 0.");
  const QString badQuantity = QStringLiteral("Quantity must be greater than 0.");
  // The rows build on each other. The first stores 0.5 for a typed 50, as yield is held as a
  // fraction, and the two refused yields after it must leave that 0.5 in place. Durations are held
  // in seconds: a refused 0 leaves 600, then 2h becomes 2 * 3600 = 7200.
  const struct {
    TOVTable* table;
    const char* field;
    const char* text;
    OleVariant stored;  // what the field holds after the text
    QString message;    // empty: none
  } cases[] = {
      {m.StdOperationTable, "yield", "50", OleVariant(0.5), {}},
      {m.StdOperationTable, "yield", "101", OleVariant(0.5), badYield},
      {m.StdOperationTable, "yield", "abc", OleVariant(0.5), badYield},
      {m.PotentialResourceTable, "operationDuration", "0", OleVariant(600), badDuration},
      {m.PotentialResourceTable, "setupDuration", "0", OleVariant(300), badDuration},
      {m.PotentialResourceTable, "operationDuration", "2h", OleVariant(7200), {}},
      {m.PotentialResourceTable, "quantity", "0", OleVariant(0.0), badQuantity},
  };
  m.PotentialResourceTable->First();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    shown.clear();
    // Both tables stay in edit mode from row to row, which is what lets a later row see the value
    // an earlier one stored.
    if (c.table->State() != dsEdit) c.table->Edit();
    // SetText takes the path of typed input, with its conversion and checks; assigning a typed
    // value directly would not exercise the text conversion.
    c.table->FieldByName(QString::fromLatin1(c.field))->SetText(QString::fromLatin1(c.text));
    EXPECT_EQ(c.table->FieldByName(QString::fromLatin1(c.field))->AsFloat(), c.stored.ToDouble());
    EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }
  // Durations show with their unit.
  EXPECT_EQ(m.PotentialResourceTable->FieldByName(QStringLiteral("operationDuration"))->DisplayText(),
            DurationToStr(7200, 2, ovduAuto));
  // Nothing was posted, so cancelling both edits leaves the records as they were loaded.
  m.PotentialResourceTable->Cancel();
  m.StdOperationTable->Cancel();
}

TEST_F(OperationTest, TheLastPotentialResourceStaysAndOnlyItsResourceCanBeRemoved) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  TOVTable& resources = *form->DataModule->PotentialResourceTable;
  Load(form, packing);
  // The menu item's state is worked out when the menu opens, so the popup handler has to run
  // before Enabled is read, here and again after the next Load.
  form->ResourcePopupMenuPopup();
  EXPECT_FALSE(form->RemoveResourceMenuItem->Enabled()) << "three resources";
  EXPECT_TRUE(form->DeleteToolButton->isEnabled());

  Load(form, hold);
  ASSERT_EQ(resources.RecordCount(), 1);
  EXPECT_FALSE(form->DeleteToolButton->isEnabled());
  EXPECT_TRUE(form->InsertToolButton->isEnabled());
  shown.clear();
  // The handler is called directly because the button is disabled at this point. It must refuse by
  // itself: it shows the message and then raises EAbort, the VCL's silent exception, which ends
  // the action without a second message.
  EXPECT_THROW(form->PotRscToolButtonClick(false), EAbort);
  EXPECT_EQ(shown, QStringList{QStringLiteral("An operation must have at least one potential resource.")});
  EXPECT_EQ(resources.RecordCount(), 1);
  form->ResourcePopupMenuPopup();
  ASSERT_TRUE(form->RemoveResourceMenuItem->Enabled());
  // Removing the resource empties the reference on the one remaining record and leaves the table
  // in edit mode, so the record count does not drop.
  form->RemoveResourceMenuItem->Click();
  EXPECT_EQ(resources.State(), dsEdit);
  EXPECT_TRUE(resources.FieldByName(QStringLiteral("resourceP"))->IsNull());
  resources.Cancel();
}

TEST_F(OperationTest, TheResourceSelectorIsFilteredByTheSiteAndTheStepsType) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  const int32_t site = Value(packing, "BOStandardOperation", "processStepP.sourcingProcessP.[BOManufacturingProcess].siteP")
                           .ToInteger();
  ASSERT_GT(site, 0);
  const struct {
    const char* name;
    int32_t operation;
    int32_t cls;  // 0: every class
  } cases[] = {{"transfer step", packing, 116}, {"transport step", move, 145}, {"no type", hold, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(form, c.operation);
    // Sets the lookup's filter from the operation now loaded, so it has to run after Load and
    // before the lookup table is read.
    form->PrepareResourceLookup();
    TOVTable& lookup = *form->DataModule->RscLookupTable;
    QList<int32_t> listed;
    for (lookup.First(); !lookup.Eof(); lookup.Next()) listed << lookup.GetRecordID();
    // Both lists are named variables because an initializer_list does not own its elements: their
    // array lives as long as the variable it initialized, which here covers the call to Ids.
    std::initializer_list<std::pair<const char*, OleVariant>> bySite{{"parentSiteP", OleVariant(site)}};
    std::initializer_list<std::pair<const char*, OleVariant>> byClass{{"parentSiteP", OleVariant(site)},
                                                                     {"cls", OleVariant(c.cls)}};
    const QList<int32_t> expected = Ids("BOResource", c.cls ? byClass : bySite);
    // Guards the comparison below, which two empty lists would also satisfy.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(listed, expected);
  }
  // All classes are more than the production resources.
  EXPECT_GT(Ids("BOResource", {{"parentSiteP", OleVariant(site)}}).size(),
            Ids("BOResource", {{"parentSiteP", OleVariant(site)}, {"cls", OleVariant(116)}}).size());
}

TEST_F(OperationTest, CommittingAStandardOperationsEditAsksAndNoKeepsIt) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  Load(form, packing);
  TOVTable& operation = *form->DataModule->StdOperationTable;
  operation.Edit();
  operation.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Pack twice"));
  operation.Post();
  ASSERT_TRUE(form->DataModule->StandardOperationChanged);
  shown.clear();
  answer = mrNo;
  form->Commit();
  EXPECT_EQ(shown, QStringList{QStringLiteral(
                       "This change will affect a Standard Operation.  Do you want to make the change anyway ?")});
  EXPECT_EQ(Value(packing, "BOStandardOperation", "description"), OleVariant(QStringLiteral("Pack for shipping")));
  // The same field read through two views: without a transaction Value gives what is committed,
  // with the applet's transaction it gives the pending edit. After No the first still has the old
  // description and the second the new one.
  EXPECT_EQ(Value(packing, "BOStandardOperation", "description", form->GetTopBRTriggerTransaction().get()),
            OleVariant(QStringLiteral("Pack twice")));
  answer = mrYes;
  form->Commit();
  Reread();
  EXPECT_EQ(Value(packing, "BOStandardOperation", "description"), OleVariant(QStringLiteral("Pack twice")));
}

TEST_F(OperationTest, SpecializeMakesTheStepsOwnOperationAndRevertGivesItBack) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  Load(form, packing, planned);
  AnswerSpecialize(QStringLiteral("PACK-SPECIAL"));
  form->ToolbarButtonClick(form->SpecializeButton, false);
  ASSERT_TRUE(WaitForServices(form));
  EXPECT_EQ(shown, QStringList{});

  TOperationDataModule& m = *form->DataModule;
  ASSERT_EQ(m.Shown(), m.SpecOperationTable);
  // The id is kept now because the later checks need it after the display has gone back to the
  // standard operation.
  const int32_t made = m.SpecOperationTable->GetRecordID();
  EXPECT_NE(made, packing);
  EXPECT_EQ(form->UniqueCodeEdit->Text(), QStringLiteral("PACK-SPECIAL"));
  EXPECT_TRUE(form->UniqueCodeEdit->isVisible());
  EXPECT_FALSE(form->SequenceNumberEdit->isVisible());
  EXPECT_TRUE(form->YieldEdit->ReadOnly());
  EXPECT_FALSE(form->MultiplierEdit->ReadOnly());
  EXPECT_TRUE(Enabled(form, form->RevertButton));
  EXPECT_FALSE(Enabled(form, form->SpecializeButton));
  EXPECT_EQ(Resources(form).size(), 3);
  // The rule's changes wait in the applet's transaction for its commit.
  IOVTransaction* own = form->GetTopBRTriggerTransaction().get();
  // Until the commit the step points to the new operation inside the applet's transaction and to
  // packing outside it.
  EXPECT_EQ(Value(planned, "BOOperationStep", "operationP", own).ToInteger(), made);
  EXPECT_EQ(Value(planned, "BOOperationStep", "operationP").ToInteger(), packing);
  EXPECT_TRUE(form->GetDirty());
  form->Commit();
  EXPECT_EQ(shown, QStringList{}) << "a specialized operation asks nothing";
  Reread();
  EXPECT_EQ(Value(planned, "BOOperationStep", "operationP").ToInteger(), made);
  EXPECT_EQ(Value(made, "BOSpecializedOperation", "code"), OleVariant(QStringLiteral("PACK-SPECIAL")));
  EXPECT_EQ(Value(made, "BOSpecializedOperation", "standardOperationP").ToInteger(), packing);

  form->ToolbarButtonClick(form->RevertButton, false);
  ASSERT_TRUE(WaitForServices(form));
  EXPECT_EQ(shown, QStringList{});
  ASSERT_EQ(m.Shown(), m.StdOperationTable);
  EXPECT_EQ(m.StdOperationTable->GetRecordID(), packing);
  EXPECT_TRUE(Enabled(form, form->SpecializeButton));
  EXPECT_FALSE(Enabled(form, form->RevertButton));
  EXPECT_TRUE(form->SequenceNumberEdit->isVisible());
  // Read through the applet's transaction, since the revert has not been committed at this point.
  EXPECT_EQ(Value(planned, "BOOperationStep", "operationP", form->GetTopBRTriggerTransaction().get()).ToInteger(), packing);

  // The default code: the standard one's unique code, "/", the step's code.
  AnswerSpecialize(QString());
  form->ToolbarButtonClick(form->SpecializeButton, false);
  ASSERT_TRUE(WaitForServices(form));
  ASSERT_EQ(m.Shown(), m.SpecOperationTable);
  // With a unique code of A and a step code of 20, for example, the proposed code would be A/20.
  EXPECT_EQ(form->UniqueCodeEdit->Text(), Value(packing, "BOStandardOperation", "uniqueCode").ToString() + u'/' +
                                              Value(planned, "BOOperationStep", "code").ToString());
}

TEST_F(OperationTest, AFailedCommitKeepsTheOperationAndAMissingOneIsReported) {
  TOVOperationForm* form = OpenOperation();
  ASSERT_TRUE(form);
  Load(form, packing, planned);
  TOperationDataModule& m = *form->DataModule;
  // Cancel in the dialog: nothing runs.
  act = [](TOVModalForm& dialog) { dialog.ModalResultCode = mrCancel; };
  form->ToolbarButtonClick(form->SpecializeButton, false);
  // A cancelled dialog must not start a service, so there is nothing to wait for and the state can
  // be checked at once.
  EXPECT_FALSE(form->GetAreDBServicesRunning());
  EXPECT_EQ(m.Shown(), m.StdOperationTable);

  // The service's transaction holds an edit of the operation that the applet then edits too: its commit conflicts.
  {
    // A table of the test's own on the service's transaction. The block ends its life before the
    // applet edits the same record, while the posted edit stays in the transaction.
    TOVTable operations(nullptr);
    operations.SetTransaction_(m.ServiceTransaction);
    operations.SetTableName(QStringLiteral("BOStandardOperation"));
    operations.AddFieldByName(QStringLiteral("description"));
    operations.Open();
    ASSERT_TRUE(operations.FindRecordID(packing));
    operations.Edit();
    operations.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Packed by the rule"));
    operations.Post();
  }
  m.StdOperationTable->Edit();
  m.StdOperationTable->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Packed by hand"));
  m.StdOperationTable->Post();
  AnswerSpecialize(QStringLiteral("PACK-FAILS"));
  form->ToolbarButtonClick(form->SpecializeButton, false);
  ASSERT_TRUE(WaitForServices(form));
  // Just the number of messages is checked, not the text of the conflict.
  EXPECT_EQ(shown.size(), 1) << "the commit's errors are shown";
  EXPECT_EQ(m.Shown(), m.StdOperationTable);
  EXPECT_EQ(m.StdOperationTable->GetRecordID(), packing);
  EXPECT_TRUE(form->CurrOpShrinkPanel->isVisible());
  IOVTransaction* own = form->GetTopBRTriggerTransaction().get();
  // A failed commit must leave no half result: the step keeps packing, and the refused operation
  // does not appear in the applet's transaction.
  EXPECT_EQ(Value(planned, "BOOperationStep", "operationP", own).ToInteger(), packing);
  EXPECT_TRUE(Ids("BOSpecializedOperation", {{"code", OleVariant(QStringLiteral("PACK-FAILS"))}}, own).isEmpty());

  // The refused change is gone: the next request goes through, but the applet does not find what it made.
  AddOVFilter(*m.SpecOperationTable, QStringLiteral("code"), ovapicoEqual, OleVariant(QStringLiteral("none such")));
  shown.clear();
  AnswerSpecialize(QStringLiteral("PACK-AGAIN"));
  form->ToolbarButtonClick(form->SpecializeButton, false);
  ASSERT_TRUE(WaitForServices(form));
  EXPECT_EQ(shown, QStringList{QStringLiteral("Error: The new specialized operation is not found.")});
  // The message concerns the display alone. The operation was made and the step points to it,
  // although the added filter on the table hides it from the form.
  const QList<int32_t> again = Ids("BOSpecializedOperation", {{"code", OleVariant(QStringLiteral("PACK-AGAIN"))}}, own);
  ASSERT_EQ(again.size(), 1);
  EXPECT_EQ(Value(planned, "BOOperationStep", "operationP", own).ToInteger(), again.front());
}

}  // namespace
