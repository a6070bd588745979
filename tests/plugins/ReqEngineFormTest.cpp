// The requirements engine applet over the small demo: the progression text,
// the engine's arguments, the refusals before a run, and real runs of the
// engine, all at once and level by level, on the driven clock.

#include <gtest/gtest.h>

#include <map>

#include "platform/vcl/Bars.h"
#include "platform/vcl/ExtCtrls.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"
#include "plugins/synchronized_planning/OVEngineRun_UNT.h"
#include "plugins/synchronized_planning/OVReqEngineLastRunInfo_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineForm_FRM.h"
#include "tests/plugins/EngineAppletFixture.h"

namespace {

// A parameters page holding the texts it is given; a null text is a null value.
class TFixedParameters : public TImplements<TInterfacedObject, IOVParametersForm> {
  OV_CLASS(TFixedParameters, TInterfacedObject)
 public:
  explicit TFixedParameters(std::map<int32_t, QString> values) : Values(std::move(values)) {}
  // The setters accept what they are given and drop it, so the page keeps answering with the texts
  // it was built from.
  HRESULT SetParameter(int32_t, const OleVariant&) override { return S_OK; }
  HRESULT SaveParameters(const QString&) override { return S_OK; }
  // The comma expression stores the count first and then returns S_OK.
  HRESULT Get_ParameterCount(int32_t& value) override { return value = int32_t(Values.size()), S_OK; }
  HRESULT ClearParameters() override { return S_OK; }
  // A number that is not held is no failure: the call still returns S_OK, with found false and
  // value left as the caller passed it. A held text becomes Null when the QString is null, while
  // an empty but non-null one stays an empty text.
  HRESULT FindParameter(int32_t number, OleVariant& value, bool& found) override {
    found = Values.contains(number);
    // The index operator of std::map would insert a missing number and so raise
    // Get_ParameterCount; testing found first prevents that.
    if (found) value = Values[number].isNull() ? OleVariant::Null() : OleVariant(Values[number]);
    return S_OK;
  }
  // Access by position is refused, so code under test can read this page only by parameter number,
  // through FindParameter.
  HRESULT Get_ParameterNumber(int32_t, int32_t&) override { return E_NOTIMPL; }
  HRESULT Get_ParameterValue(int32_t, OleVariant&) override { return E_NOTIMPL; }
  std::map<int32_t, QString> Values;
};

// The Supply Recommendations applet as the requirements engine embeds it:
// it records what it is told to simulate.
class TRecommendationsDouble : public TOVDataAppletForm {
  OV_CLASS(TRecommendationsDouble, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;
  // The base class handles each notification first. Only SimulateReadOnly is noted, in order of
  // arrival, so a test can check both the values and how often they were sent.
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override {
    TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
    if (id == QLatin1String("SimulateReadOnly")) Simulated.push_back(params.ToBool());
  }
  std::vector<bool> Simulated;
};
// This namespace-scope object registers the double's resource during static initialization, before
// a test can create the form. The callback stands in for a form layout and only sets a size.
const TFormResourceRegistration recommendationsDoubleResource(TRecommendationsDouble::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(300, 200);
});

class ReqEngineFormTest : public EngineAppletFixture {
 protected:
  // Builds the applet inside the fixture's engine view and keeps it in the field that the other
  // helpers read, so they may be called only after this or after a test has set applet itself. The
  // forms are shown from the host inward, and the event loop then runs once so that work queued by
  // showing is done before the first check.
  TOVReqEngineForm* Open() {
    applet = Make<TOVReqEngineForm>(QStringLiteral("ReqEngine"), Intf(engineView).get());
    for (TForm* form : std::initializer_list<TForm*>{host, engineDocument, engineView, applet}) form->Show();
    QCoreApplication::processEvents();
    return applet;
  }
  TOVDBService& Engine() { return *applet->DataModule->ReqEngineService; }
  // Runs to the end on the driven clock, the button clicked.
  bool Run(TDrivenClockScope& clock, TButton* button) {
    // The result says only that no run is active at the end. A click that starts nothing meets
    // that condition from the outset, so whether a run took place has to be read from the status
    // caption or the engine's arguments.
    button->Click();
    return RunUntil(clock, [&] { return !applet->IsEngineRunning(); });
  }
  // What the engine planned, independent of record ids.
  std::vector<std::tuple<int32_t, int64_t, double>> Plan() {
    // A run replaces the planned orders with new records, so two runs can be compared only by
    // item, date and quantity. The rows are sorted because the table's order may follow the ids.
    TOVTable table(applet);
    // Name, transaction and fields are all set before Open. The transaction is the applet's own,
    // so the rows are those the applet works with.
    table.SetTableName(QStringLiteral("BOPlannedSupplyOrder"));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    for (const char* f : {"warehouseItemP", "dueDate", "quantity"}) table.AddFieldByName(QString::fromLatin1(f));
    table.Open();
    std::vector<std::tuple<int32_t, int64_t, double>> plan;
    for (table.First(); !table.Eof(); table.Next())
      plan.emplace_back(table.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger(),
                        int64_t(table.FieldByName(QStringLiteral("dueDate"))->AsFloat() * 86400),
                        table.FieldByName(QStringLiteral("quantity"))->AsFloat());
    std::sort(plan.begin(), plan.end());
    return plan;
  }
  // The scenario's recommendations: record id to action and status.
  std::map<int32_t, std::pair<int32_t, int32_t>> Recommendations() {
    // Keyed by record id so that a map taken before a run can be subtracted from one taken after
    // it.
    TOVTable table(applet);
    table.SetTableName(QStringLiteral("BORecommendation"));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    for (const char* f : {"action", "status"}) table.AddFieldByName(QString::fromLatin1(f));
    table.Open();
    std::map<int32_t, std::pair<int32_t, int32_t>> found;
    for (table.First(); !table.Eof(); table.Next())
      found[table.GetRecordID()] = {table.FieldByName(QStringLiteral("action"))->AsInteger(),
                                    table.FieldByName(QStringLiteral("status"))->AsInteger()};
    return found;
  }
  std::vector<QString> RunDates() {
    // The order matters to callers that index the result: integration date, start, end, duration.
    return {applet->IntegrationDateattheLastRequirementsEngineRunEdit->Text(),
            applet->LastRequirementsEngineRunStartDateEdit->Text(), applet->LastRequirementsEngineRunEndDateEdit->Text(),
            applet->LastRequirementsEngineRunDurationEdit->Text()};
  }

  TOVReqEngineForm* applet = nullptr;
};

// The parentheses select the constructor that takes a count and a value; in braces the two would
// be read as a list of elements.
std::vector<int32_t> Zeros(int count) { return std::vector<int32_t>(size_t(count), 0); }

}  // namespace

TEST(EngineProgression, TwentyOneNumbersOrZeros) {
  std::vector<int32_t> shown = Zeros(21);
  // The remaining sixteen numbers stay zero, as in the first two texts below.
  shown[0] = 5, shown[1] = 10, shown[2] = 1, shown[3] = 3, shown[4] = 40;
  // One number short of the twenty-one asked for, which must count as an error although each piece
  // is valid.
  const QString twenty = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
  const struct {
    QString text;
    std::vector<int32_t> values;
    bool error;
  } cases[] = {
      {QStringLiteral("5,10,1,3,40,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), shown, false},
      {QStringLiteral(" 5 , 10,1,3,40,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7,8"), shown, false},
      {twenty, Zeros(21), true},
      {QStringLiteral("5,10,x,3,40,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), Zeros(21), true},
      {QString(), Zeros(21), true},
  };
  // Parsing is all or nothing: the x in third place also discards the 5 and 10 before it. Spaces
  // around a number are accepted, and numbers after the twenty-first are ignored without an error.
  for (const auto& c : cases) {
    // Declared inside the loop so that a message from one case cannot pass for the error of the
    // next.
    QString error;
    EXPECT_EQ(ParseEngineProgression(c.text, 21, &error), c.values) << c.text.toStdString();
    EXPECT_EQ(!error.isEmpty(), c.error) << c.text.toStdString();
  }
  // The count is the caller's choice, and a caller that does not want the message may pass a null
  // pointer.
  EXPECT_EQ(ParseEngineProgression(QStringLiteral("2,5,17,40"), 4, nullptr), (std::vector<int32_t>{2, 5, 17, 40}));
}

TEST_F(ReqEngineFormTest, AProgressionShowsItsCountsLevelAndBarsAndABadTextIsTraced) {
  Open();
  std::vector<int32_t> p = Zeros(21);
  // Numbers 0 and 1 are items done and in total, 2 and 3 the level and the level count, and 4 is
  // the second bar's position as it stands. The first bar is derived: 5 of 10 gives 50.
  p[0] = 5, p[1] = 10, p[2] = 1, p[3] = 3, p[4] = 40;
  applet->ShowProgression(p);
  EXPECT_EQ(applet->ProcessedItemsLabel->Caption(), QStringLiteral("Processed Items:  5/ 10"));
  EXPECT_EQ(applet->LevelLabel->Caption(), QStringLiteral("Level:  1/ 3"));
  EXPECT_EQ(applet->GlobalProgressBar->Position(), 50);
  EXPECT_EQ(applet->SpecificProgressBar->Position(), 40);
  EXPECT_EQ(applet->LevelCount, 3);

  // Drops what opening the applet traced, so that the exact count of four lines below covers the
  // parse alone.
  syncServices->Traced.clear();
  EXPECT_EQ(applet->ParseProgressionString(), Zeros(21)) << "no run: an empty completion text";
  const QStringList traced = Traces();
  // Asserted, not merely expected, because the lines below index the list.
  ASSERT_EQ(traced.size(), 4) << traced.join(u'\n').toStdString();
  EXPECT_EQ(traced[0], QStringLiteral("TOVReqEngineForm.ProgressTimerTimer, call to ParseProgressionString : Enter"));
  EXPECT_EQ(traced[1], QStringLiteral("{ParseProgressionString} VProgressionStr = ''"));
  // Only the start is compared, which leaves the wording of the conversion message open. The Exit
  // line after it shows that the error is caught inside the method and does not cut the trace
  // short.
  EXPECT_TRUE(traced[2].startsWith(QStringLiteral("{ParseProgressionString} EConvertError Occurred! E.Message = '")));
  EXPECT_EQ(traced[3], QStringLiteral("TOVReqEngineForm.ProgressTimerTimer, call to ParseProgressionString : Exit"));
}

TEST_F(ReqEngineFormTest, TheArgumentsComeFromThePageAndTheLevels) {
  Open();
  ASSERT_TRUE(reqPage) << "the applet executes its parameters verb";
  // value(0) yields an empty string for an empty list, so a verb that was never executed fails the
  // comparison instead of stopping the program.
  EXPECT_EQ(Executed.value(0), ReqEngineParametersVerbGUID);
  const struct {
    const char* what;
    QString items;
    QStringList values;
  } lists[] = {{"two values", QStringLiteral("7;12"), {QStringLiteral("7"), QStringLiteral("12")}},
               {"a trailing separator adds none", QStringLiteral("7;"), {QStringLiteral("7")}},
               {"empty pieces between stay", QStringLiteral("7;;12"), {QStringLiteral("7"), QString(), QStringLiteral("12")}},
               {"an empty text adds none", QString(""), {}}};
  // The order of the cases adds a check: the last one follows a list of three values and must end
  // with none, so filling the arguments has to clear the array left by the previous fill.
  for (const auto& c : lists) {
    // Numbers 2, 3 and 8 are left out. The first two are filled from the applet's CurrentLevel and
    // StopLevel, and 8 shows what becomes of a parameter the page does not have.
    std::map<int32_t, QString> values{{0, c.items}, {1, "1"}, {4, "0"}, {5, "1"}, {6, "1"}, {7, "2"},
                                      {9, "-1"}, {10, "1"}, {11, "0"}, {12, "1"}};
    // Replaces the page that the applet obtained when it was opened; FillEngineArguments then
    // reads from this one.
    applet->ParametersPage = ComPtr<IOVParametersForm>(new TFixedParameters(values));
    applet->CurrentLevel = 2;
    applet->StopLevel = 2;
    applet->FillEngineArguments();
    ComPtr<IOVArgument> items = Engine().GetArgument(0);
    QStringList got;
    for (int32_t i = 0; i < items->Get_ArrayCount(); ++i) got << items->Get_ArrayValue(i).ToString();
    EXPECT_EQ(got, c.values) << c.what;
  }
  // Reads what the last pass of the loop left in the engine. The single values are the same in
  // each pass, so it does not matter which one came last.
  const auto value = [&](int32_t n) { return Engine().GetArgument(n)->Get_Value(); };
  EXPECT_TRUE(value(1).ToBool());
  EXPECT_EQ(value(2).ToInteger(), 2);
  EXPECT_EQ(value(3).ToInteger(), 2);
  EXPECT_FALSE(value(4).ToBool());
  EXPECT_TRUE(value(5).ToBool());
  EXPECT_TRUE(value(6).ToBool());
  EXPECT_EQ(value(7).ToInteger(), 2);
  EXPECT_TRUE(Engine().GetArgument(8)->Get_IsNull()) << "parameter 8 absent: unset";
  // The page gives "-1" here, so a nonzero text other than "1" must also read as true.
  EXPECT_TRUE(value(9).ToBool());
  EXPECT_DOUBLE_EQ(value(10).ToDouble(), 1.0);
  EXPECT_DOUBLE_EQ(value(11).ToDouble(), 0.0);
  EXPECT_DOUBLE_EQ(value(12).ToDouble(), 1.0);
}

TEST_F(ReqEngineFormTest, ARunPlansTheScenarioCommitsAndShowsItsDates) {
  Open();
  EXPECT_EQ(RunDates(), (std::vector<QString>(4, QStringLiteral("N/A")))) << "no run yet";
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Not Started"));
  EXPECT_TRUE(applet->RunAllLowLevelButton->isEnabled());
  // The ids present before the run; without any, the later check that all were replaced would
  // prove nothing.
  const std::vector<int32_t> before = PlannedOrders(applet);
  ASSERT_FALSE(before.empty());

  TDrivenClockScope clock;
  // The click returns with the run still in progress, and it stays so until RunUntil drives the
  // clock. The checks in between therefore see the applet in the middle of a run.
  applet->RunAllLowLevelButton->Click();
  ASSERT_TRUE(applet->IsEngineRunning());
  EXPECT_TRUE(applet->TransactionButtonsDisabled);
  EXPECT_FALSE(applet->RunAllLowLevelButton->isEnabled());
  // Starts as true so that a false afterwards can only come from the close query.
  bool canClose = true;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_FALSE(canClose) << "no close during a run";
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Finished"));
  EXPECT_FALSE(applet->TransactionButtonsDisabled);
  EXPECT_TRUE(applet->RunAllLowLevelButton->isEnabled());
  // No dialog may appear in a run that succeeds.
  EXPECT_EQ(Shown, QStringList());

  const std::vector<int32_t> after = PlannedOrders(applet);
  EXPECT_FALSE(after.empty());
  std::vector<int32_t> kept;
  // set_intersection needs both ranges in ascending order and takes PlannedOrders' results as they
  // come, so that helper has to return sorted ids. An id in both lists is an order the run left in
  // place.
  std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(kept));
  EXPECT_TRUE(kept.empty()) << kept.size() << " planned orders were not replaced";

  const std::vector<QString> dates = RunDates();
  for (const QString& date : dates) EXPECT_NE(date, QStringLiteral("N/A"));
  // The dates shown are checked against the stored parameters. The run's start is stored as a date
  // but its duration in seconds, so the end is worked out by dividing by 86400: 43200 seconds add
  // half a day.
  const OleVariant start = syncServices->GetParam(applet->GetTopBRTriggerTransaction().get(), 4794);
  const OleVariant duration = syncServices->GetParam(applet->GetTopBRTriggerTransaction().get(), 4796);
  EXPECT_EQ(dates[1], SysDateToStr(start.ToDouble()));
  EXPECT_EQ(dates[2], SysDateToStr(start.ToDouble() + duration.ToDouble() / 86400));
  EXPECT_EQ(dates[3], applet->DurationToStrBest(duration.ToDouble(), ovduAuto));
  EXPECT_EQ(dates[0], SysDateToStr(TEngineDocument::IntegrationDate));

  // The Supply Plan opened in the same document lists the engine's planned orders and none of those it replaced.
  syncServices->Texts.insert(ReadStringTable(QStringLiteral(OV_SUPPLY_STRINGS)));
  // The form's strings are added to the services just above, before it is constructed. It shares
  // the applet's view, and so its document.
  auto* supplyPlan = Make<TOVSupplyPlanForm>(QStringLiteral("SupplyPlan"), Intf(engineView).get());
  supplyPlan->Show();
  QCoreApplication::processEvents();
  std::vector<int32_t> listed;
  // The orders are spread over the pages' tables, so all pages are walked to get the full list.
  for (int page = 0; page < spPageCount; ++page) {
    TOVTable* orders = supplyPlan->OrderTable(page);
    // A page's table need not be open yet at this point, so it is opened here on demand.
    if (!orders->Active()) orders->Open();
    for (orders->First(); !orders->Eof(); orders->Next()) listed.push_back(orders->GetRecordID());
  }
  // Each page has its own order, while the set algorithms need one sorted range. An order listed
  // on two pages does no harm: neither result changes when an id in listed repeats.
  std::sort(listed.begin(), listed.end());
  std::vector<int32_t> missing, replacedListed;
  // With before {1, 2}, after {3, 4} and listed {2, 3}, missing would be {4} and replacedListed
  // {2}; both must be empty.
  std::set_difference(after.begin(), after.end(), listed.begin(), listed.end(), std::back_inserter(missing));
  std::set_intersection(before.begin(), before.end(), listed.begin(), listed.end(), std::back_inserter(replacedListed));
  EXPECT_TRUE(missing.empty()) << missing.size() << " of the engine's " << after.size() << " planned orders are not listed";
  EXPECT_TRUE(replacedListed.empty()) << replacedListed.size() << " replaced orders are still listed";
}

TEST_F(ReqEngineFormTest, GeneratedRecommendationsCountWhatTheRunRecommended) {
  Open();
  // The scenario may already hold recommendations, so the run's own are found as the ids that are
  // not in this map.
  const auto before = Recommendations();
  TDrivenClockScope clock;
  ASSERT_TRUE(Run(clock, applet->RunAllLowLevelButton));
  ASSERT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Finished"));

  // The recommendations the run made, counted by action from the scenario.
  std::map<int32_t, int> byAction;
  int made = 0, applied = 0;
  for (const auto& [id, rcm] : Recommendations()) {
    if (before.contains(id)) continue;
    // A first use of an action creates its count at zero.
    ++byAction[rcm.first];
    ++made;
    // The comparison adds one for each recommendation with status 3, the ones the dialog counts as
    // applied automatically.
    applied += rcm.second == 3;
  }
  ASSERT_GT(made, 0) << "the demo's run recommends";
  using LR = TOVReqEngineLastRunInfoModalForm;
  // Pairs each label with the action code it counts. Both the captions read and the expected
  // numbers are gathered by walking this table, so they always stand in the same order.
  const std::pair<TLabel* LR::*, int> actions[] = {
      {&LR::NewSupplyRcmLabel, 1}, {&LR::ExpediteRcmLabel, 2},     {&LR::PostponeRcmLabel, 3},
      {&LR::DecreaseRcmLabel, 4},  {&LR::IncreaseRcmLabel, 5},     {&LR::CancelRcmLabel, 6},
      {&LR::SubstitutionRcmLabel, 7}, {&LR::SkipDemandRcmLabel, 8}, {&LR::UseTargetRcmLabel, 9},
      {&LR::SkipSupplyRcmLabel, 10}};

  // The toolbar button shows the dialog modally; the hook reads it while it is shown.
  QStringList counted, expected;
  // The labels can be read only while the dialog is up, so the captions are copied here and
  // compared after the click returns. If a different dialog came up, counted would stay empty and
  // the comparison would fail.
  Answer = [&](const TModalDialog& dialog) {
    if (auto* shown = dynamic_cast<LR*>(dialog.Window)) {
      for (const auto& [label, action] : actions) counted << (shown->*label)->Caption();
      counted << shown->TotalRcmCountLabel->Caption() << shown->TotalAutoAppliedRcmCountLabel->Caption();
    }
    return int(mrOk);
  };
  applet->ToolbarButtonClick(applet->LastRunInfoButton, false);
  // An action that the run never recommended gets the count zero from the map, so its label has to
  // show 0 and not be blank.
  for (const auto& [label, action] : actions) expected << QString::number(byAction[action]);
  expected << QString::number(made) << QString::number(applied);
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(ShownCaptions, QStringList{QStringLiteral("Generated Recommendations")});
}

TEST_F(ReqEngineFormTest, RefusalsStartNothing) {
  Open();
  // No integration date: the run is refused with its message and ended.
  TEngineDocument::IntegrationDate = COVAPIInvalidDateTime;
  applet->UpdateRunButtons();
  EXPECT_FALSE(applet->RunAllLowLevelButton->isEnabled());
  // The broadcast says that a run is allowed, which would enable the buttons if the missing date
  // did not take precedence.
  applet->ReceiveBroadcast(ReqEngineRunAllowedChannel, nullptr, OleVariant(true));
  EXPECT_FALSE(applet->RunAllLowLevelButton->isEnabled()) << "the page's selection does not lift the block";
  EXPECT_FALSE(applet->RunLevelButton->isEnabled());
  // The handler is called directly because the button is disabled; the refusal must hold in the
  // handler too and not rest on the button's state.
  applet->RunAllLowLevelButtonClick(applet->RunAllLowLevelButton);
  EXPECT_EQ(Shown, QStringList{QStringLiteral("Cannot run engine: ERP not synchronized with Quorvin.")});
  EXPECT_FALSE(applet->IsEngineRunning());
  // A refused start must not leave the applet waiting for a lock.
  EXPECT_FALSE(applet->AcquiringLock);
  EXPECT_EQ(Engine().GetStatus() == 1, false);
}

TEST_F(ReqEngineFormTest, AScenarioWithSubScenariosIsNotLocked) {
  // The session is set before the document is created, and both name the planner scenario, the one
  // that has subscenarios.
  TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kPlannerScenario));
  auto* parentDocument = TOVForm::Create<TEngineDocument>(TOVDocumentFormArgs{
      QStringLiteral("Parent"), false, Intf(host), QString::fromLatin1(orvane::demo::kPlannerScenario)});
  auto* parentView = Make<TDataAppletView>(QStringLiteral("ParentView"), Intf(parentDocument).get());
  // Does not use Open, whose view belongs to the fixture's engine document; this applet has to sit
  // in the parent scenario's document.
  applet = Make<TOVReqEngineForm>(QStringLiteral("ReqEngine"), Intf(parentView).get());
  applet->RunAllLowLevelButtonClick(applet->RunAllLowLevelButton);
  EXPECT_EQ(Shown, QStringList{QStringLiteral("Cannot lock the database, because the scenario has subscenarios.")});
  EXPECT_FALSE(applet->IsEngineRunning());
  EXPECT_FALSE(applet->AcquiringLock);
  // This document was made outside the fixture's Make, so the test closes it itself and lets the
  // posted events run before the body ends.
  parentDocument->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

TEST_F(ReqEngineFormTest, LevelByLevelPassesEachLevelAndPlansAsOneRun) {
  Open();
  TDrivenClockScope clock;
  ASSERT_TRUE(Run(clock, applet->RunAllLowLevelButton));
  // The plan of a single full run is the yardstick for all the sequences below.
  const auto full = Plan();
  ASSERT_FALSE(full.empty());

  std::vector<std::pair<int32_t, int32_t>> passed;
  QStringList captions;
  // The first click starts the sequence, and LevelByLevel then keeps the loop going until the last
  // level clears it. The limit of ten stops a sequence that would never end.
  for (int click = 0; click < 10 && (click == 0 || applet->LevelByLevel); ++click) {
    applet->RunLevelButton->Click();
    // Arguments 2 and 3 are the first and the last level to run. They are read straight after the
    // click, as that is when they are filled.
    passed.emplace_back(Engine().GetArgument(2)->Get_Value().ToInteger(), Engine().GetArgument(3)->Get_Value().ToInteger());
    ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
    captions << applet->RunLevelButton->Caption();
    EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Finished"));
  }
  const int32_t levels = int32_t(passed.size());
  ASSERT_GE(levels, 3);
  for (int32_t level = 1; level <= levels; ++level)
    EXPECT_EQ(passed[size_t(level - 1)], std::pair(level, level));
  EXPECT_EQ(captions.back(), QStringLiteral("Run Level by Level"));
  // Each level but the last offers the next one: three levels give "Run Next Level" twice and then
  // the initial caption.
  EXPECT_EQ(captions.count(QStringLiteral("Run Next Level")), levels - 1);
  EXPECT_FALSE(applet->LevelByLevel);
  EXPECT_FALSE(applet->ResetRunButton->isEnabled());
  EXPECT_EQ(Plan(), full) << "level by level plans as one run";

  // Level 1, then all remaining levels.
  applet->RunLevelButton->Click();
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  EXPECT_TRUE(applet->RunRemainLevelButton->isEnabled());
  EXPECT_TRUE(applet->ResetRunButton->isEnabled());
  applet->RunRemainLevelButton->Click();
  // The sequence goes on at level 2, and a last level of 0 means no limit, as in a full run, which
  // passes 1 and 0.
  EXPECT_EQ(Engine().GetArgument(2)->Get_Value().ToInteger(), 2);
  EXPECT_EQ(Engine().GetArgument(3)->Get_Value().ToInteger(), 0);
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  EXPECT_FALSE(applet->LevelByLevel);
  EXPECT_EQ(Plan(), full);

  // Level 1, then Reset to Level 1.
  applet->RunLevelButton->Click();
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  applet->ResetRunButton->Click();
  // Reset ends the sequence at once, without a run, so there is no clock to drive. The status
  // becomes Cancelled although nothing was running.
  EXPECT_FALSE(applet->LevelByLevel);
  EXPECT_EQ(applet->CurrentLevel, 1);
  EXPECT_EQ(applet->RunLevelButton->Caption(), QStringLiteral("Run Level by Level"));
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Cancelled"));
  EXPECT_EQ(Shown, QStringList());
}

// The run modes from state to state: from idle or after some levels of a level-by-level
// sequence, an event, the levels it passes and the state it leaves once it ends.
TEST_F(ReqEngineFormTest, TheRunModesFromStateToState) {
  // The two cancel events each start a run of their kind and cancel it before the clock moves.
  enum Event { RunAll, RunLevel, RunRemaining, Reset, CancelRun, CancelLevel };
  // Stands for a value known only once the engine has reported its level count. In levelsDone it
  // means all levels but one, in passed the last level itself.
  constexpr int Last = -1;  // the levels before the last one
  struct Row {
    const char* name;
    int levelsDone;
    Event event;
    std::pair<int32_t, int32_t> passed;  // arguments 2 and 3; {0, 0}: no run
    bool levelByLevel;
    int32_t currentLevel;
    const char* caption;
    const char* status;
  };
  // CurrentLevel is the level last run while a sequence is open, and 1 when idle. After a cancel
  // in level 2 it is 1 with the sequence still open, so that the next click runs level 2 again.
  const Row rows[] = {
      {"idle, Run", 0, RunAll, {1, 0}, false, 1, "Run Level by Level", "Status: Finished"},
      {"idle, Run Level by Level", 0, RunLevel, {1, 1}, true, 1, "Run Next Level", "Status: Finished"},
      {"after level 1, Run Next Level", 1, RunLevel, {2, 2}, true, 2, "Run Next Level", "Status: Finished"},
      {"after level 1, Run All Remaining Levels", 1, RunRemaining, {2, 0}, false, 1, "Run Level by Level", "Status: Finished"},
      {"after level 1, Run", 1, RunAll, {1, 0}, false, 1, "Run Level by Level", "Status: Finished"},
      {"after level 1, Reset to Level 1", 1, Reset, {0, 0}, false, 1, "Run Level by Level", "Status: Cancelled"},
      {"before the last level, Run Next Level", Last, RunLevel, {Last, Last}, false, 1, "Run Level by Level", "Status: Finished"},
      {"after level 1, Cancel in level 2", 1, CancelLevel, {2, 2}, true, 1, "Run Next Level", "Status: Cancelled"},
      {"idle, Cancel in Run", 0, CancelRun, {1, 0}, false, 1, "Run Level by Level", "Status: Cancelled"},
  };
  Open();
  TDrivenClockScope clock;
  // One level is enough to learn LevelCount, which the progression reports during a run.
  ASSERT_TRUE(Run(clock, applet->RunLevelButton));
  const int32_t levels = applet->LevelCount;
  ASSERT_GE(levels, 3) << "the demo's bill has three levels below its finished item";
  // Puts the applet back to idle, the state from which each row starts.
  applet->ResetRunButtonClick(applet->ResetRunButton);

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With three levels, Last gives two levels done, so that the row's own click runs the third
    // and closes the sequence.
    const int done = row.levelsDone == Last ? levels - 1 : row.levelsDone;
    for (int level = 1; level <= done; ++level) ASSERT_TRUE(Run(clock, applet->RunLevelButton));
    // Checks the starting state, so that a failed setup is not mistaken for a wrong transition.
    ASSERT_EQ(applet->LevelByLevel, done > 0);
    // Reads the arguments at the moment of the call; they keep the values of the latest start
    // after the run has ended.
    const auto engineLevels = [&] {
      return std::pair(Engine().GetArgument(2)->Get_Value().ToInteger(), Engine().GetArgument(3)->Get_Value().ToInteger());
    };
    const std::pair<int32_t, int32_t> before = done > 0 ? engineLevels() : std::pair(0, 0);
    switch (row.event) {
      case RunAll: ASSERT_TRUE(Run(clock, applet->RunAllLowLevelButton)); break;
      case RunLevel: ASSERT_TRUE(Run(clock, applet->RunLevelButton)); break;
      case RunRemaining: ASSERT_TRUE(Run(clock, applet->RunRemainLevelButton)); break;
      case Reset: applet->ResetRunButton->Click(); break;
      case CancelRun:
      case CancelLevel:
        (row.event == CancelRun ? applet->RunAllLowLevelButton : applet->RunLevelButton)->Click();
        // Makes sure that the cancel meets a run in progress; otherwise the row would test an idle
        // applet.
        ASSERT_TRUE(applet->IsEngineRunning());
        applet->CancelButton->Click();
        break;
    }
    const std::pair<int32_t, int32_t> passed = row.passed.first == 0 ? before : engineLevels();
    // Last is replaced by the real number, for example {3, 3} when there are three levels.
    const std::pair<int32_t, int32_t> expected =
        row.passed.first == Last ? std::pair(levels, levels) : (row.passed.first == 0 ? before : row.passed);
    EXPECT_EQ(passed, expected);
    EXPECT_FALSE(applet->IsEngineRunning());
    EXPECT_EQ(applet->LevelByLevel, row.levelByLevel);
    EXPECT_EQ(applet->CurrentLevel, row.currentLevel);
    EXPECT_EQ(applet->RunLevelButton->Caption(), QLatin1String(row.caption));
    EXPECT_EQ(applet->ProgressLabel->Caption(), QLatin1String(row.status));
    EXPECT_TRUE(applet->RunAllLowLevelButton->isEnabled());
    // Running the remaining levels and resetting make sense only inside a sequence, so both
    // buttons follow LevelByLevel, while the full run is available in each state.
    EXPECT_EQ(applet->RunRemainLevelButton->isEnabled(), row.levelByLevel);
    EXPECT_EQ(applet->ResetRunButton->isEnabled(), row.levelByLevel);
    // Ends a sequence the row may have left open, so that rows do not depend on each other. The
    // handler is called directly because the button is disabled when no sequence is open.
    applet->ResetRunButtonClick(applet->ResetRunButton);
  }
  EXPECT_EQ(Shown, QStringList());
}

TEST_F(ReqEngineFormTest, CancelInALevelRunsThatLevelAgainAndClosingAsksFirst) {
  Open();
  TDrivenClockScope clock;
  applet->RunLevelButton->Click();
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  applet->RunLevelButton->Click();
  // The level advances when its run starts, not when it ends, which is why a cancel has to take it
  // back.
  EXPECT_EQ(applet->CurrentLevel, 2);
  applet->CancelButtonClick(applet->CancelButton);
  // From 2 back to 1: the next click adds one and passes level 2 again, as argument 2 shows below.
  EXPECT_EQ(applet->CurrentLevel, 1) << "Run Next Level reruns level 2";
  EXPECT_TRUE(applet->LevelByLevel);
  EXPECT_FALSE(applet->IsEngineRunning());
  EXPECT_NE(Engine().GetStatus(), 1);
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Cancelled"));
  EXPECT_EQ(applet->RunLevelButton->Caption(), QStringLiteral("Run Next Level"));
  applet->RunLevelButton->Click();
  EXPECT_EQ(Engine().GetArgument(2)->Get_Value().ToInteger(), 2);
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));

  // Between levels a close asks; No keeps the applet.
  Answer = [](const TModalDialog&) { return int(mrNo); };
  // Raised only around the query, to present it as a real close, and lowered again so that nothing
  // later sees it.
  applet->WillClose = true;
  bool canClose = true;
  applet->FormCloseQuery(applet, canClose);
  applet->WillClose = false;
  EXPECT_FALSE(canClose);
  // Asserted because the next line reads the first entry; it also shows that the question is asked
  // once.
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("The Requirements engine is currently running in interactive mode.")));
  EXPECT_TRUE(applet->LevelByLevel);
}

TEST_F(ReqEngineFormTest, TheRecommendationsOpenInsideAndSimulateReadOnlyDuringARun) {
  // The verb, the plug-in and the handler are all in place before Open, since the applet gets its
  // toolbar button while it is being set up.
  plugIn->AddVerb(SupplyRecommendationsAliasGUID);
  browser->PlugInsByGUID[QStringLiteral("{31C768F1-AD49-11D1-BC5D-00805F536E80}")] =
      ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
  // Becomes null if the form is destroyed, so the check after the click also shows that the form
  // is still alive.
  QPointer<TRecommendationsDouble> recommendations;
  // A copy of the fixture's handler, captured by value below. Other verbs are passed on to it,
  // among them the one for the parameters page that the applet executes on opening.
  const auto pages = browser->OnExecuteVerb;
  browser->OnExecuteVerb = [&, pages](const QString& guid, IDispatch* container) -> OleVariant {
    if (guid != SupplyRecommendationsAliasGUID) return pages(guid, container);
    // This branch does not reach the fixture's handler, so it records the verb itself; the count
    // of executions below relies on that.
    Executed << guid;
    recommendations = TOVForm::Create<TRecommendationsDouble>(TOVContainedFormArgs{
        QStringLiteral("Recommendations"), QueryTo<IOVContainerForm>(container),
        ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)), plugIn->NumberOf(guid), {}});
    return OleVariant(recommendations->FormControler()->GetUnknown());
  };
  Open();
  ASSERT_GE(applet->RecommendationsButton, 0);
  applet->ToolbarButtonClick(applet->RecommendationsButton, false);
  ASSERT_TRUE(recommendations);
  // A second click must find the form already contained and not execute the verb again.
  applet->ToolbarButtonClick(applet->RecommendationsButton, false);
  EXPECT_EQ(Executed.count(SupplyRecommendationsAliasGUID), 1) << "once contained, not again";

  TDrivenClockScope clock;
  // From here until RunUntil the run is in progress, so the next two checks see the button
  // disabled and the embedded form told to simulate.
  applet->RunAllLowLevelButton->Click();
  EXPECT_EQ(applet->GetToolbarButtonEnabledState(applet->RecommendationsButton), 0);
  EXPECT_EQ(recommendations->Simulated, std::vector<bool>{true});
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  EXPECT_NE(applet->GetToolbarButtonEnabledState(applet->RecommendationsButton), 0);
  // One entry for the start and one for the end: the form is told once at each change, not on each
  // tick of the progress.
  EXPECT_EQ(recommendations->Simulated, (std::vector<bool>{true, false}));
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Finished"));
}
