// The base object-server application plug-in's classes over the small demo:
// the UTC texts and the override rules, the scenario tool's parameters
// action, the System Parameters dialog on a scenario and on the actual plan,
// and its Parameters page.

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTabBar>

#include "platform/vcl/Help.h"
#include "controls/OVVariantControl_CMP.h"
#include "data/OVBaseOSUtils_UNT.h"
#include "foundation/OVDateConversion_UNT.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/os/HHComp.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/plugins/BaseOSApplicationFixture.h"

using orvane::demo::kAdministrator;
using orvane::demo::kClerk;
using orvane::demo::kPlanner;
using orvane::demo::kViewer;

// Pins how the texts and dates map onto each other in both directions. An empty text, a text that
// is no number and "0" all give COVAPIInvalidDateTime, so a caller has one value to test for, and
// that value goes back to an empty text.
TEST(BaseOSUtils, UTCTextsAndDateTimes) {
  EXPECT_EQ(UTCStringToDateTime(QString()), COVAPIInvalidDateTime);
  EXPECT_EQ(UTCStringToDateTime(QStringLiteral("abc")), COVAPIInvalidDateTime);
  EXPECT_EQ(UTCStringToDateTime(QStringLiteral("0")), COVAPIInvalidDateTime);
  EXPECT_EQ(DateTimeToUTCString(COVAPIInvalidDateTime), QString());
  // The demo's horizon start serves as a valid count. It must agree with ConvertUTCToDateTime on
  // the same number and survive the way back to text without rounding.
  const QString text = QString::number(orvane::demo::kHorizonStart);
  const TDateTime date = UTCStringToDateTime(text);
  EXPECT_EQ(date, ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart)));
  EXPECT_EQ(DateTimeToUTCString(date), text);
}

// Null and 0 both come back as null, meaning no base, while 1 becomes 0 because 0 cannot stand for
// itself in the input. Other numbers pass unchanged, as 7 does here.
TEST(BaseOSUtils, RealTypeBaseNumberMakesOneBaseZero) {
  EXPECT_TRUE(RealTypeBaseNumber(OleVariant::Null()).IsNull());
  EXPECT_TRUE(RealTypeBaseNumber(OleVariant(int32_t(0))).IsNull());
  EXPECT_EQ(RealTypeBaseNumber(OleVariant(int32_t(1))).ToInteger(), 0);
  EXPECT_EQ(RealTypeBaseNumber(OleVariant(int32_t(7))).ToInteger(), 7);
}

// A refusal of 0 accepts the value, 15713 rejects its form and 15714 rejects its range. Bounds are
// inclusive: for type 5 with 1 to 100, both "1" and "100" pass while "0" and "101" are refused. An
// empty bound is no bound, so -7200 passes for type 6 until a minimum of -3600 is given. Type 4
// takes any text here and ignores its bounds, even a minimum of "b" above a maximum of "a".
TEST(BaseOSUtils, ValidationRefusesTheWrongFormAndValuesBeyondABound) {
  const QString from = QStringLiteral("1799020800"), until = QStringLiteral("1830556800");
  const struct {
    int32_t type;
    const char *value, *min, *max;
    int32_t refusal;
  } cases[] = {
      {1, "1799020800", "1799020800", "1830556800", 0},
      {1, "1799020799", "1799020800", "1830556800", 15714},
      {1, "1830556801", "1799020800", "1830556800", 15714},
      {1, "abc", "", "", 15713},
      {1, "1830556800", "1799020800", "1830556800", 0},
      {2, "0.5", "0.5", "4", 0},
      {2, "0.49", "0.5", "4", 15714},
      {2, "4.01", "0.5", "4", 15714},
      {2, "x", "", "", 15713},
      {5, "1", "1", "100", 0},
      {5, "0", "1", "100", 15714},
      {5, "101", "1", "100", 15714},
      {5, "100", "1", "100", 0},
      {3, "1.5", "", "", 15713},
      {6, "-7200", "", "", 0},
      {6, "-7200", "-3600", "", 15714},
      {4, "anything", "b", "a", 0},
      {4, "", "", "", 0},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since all rows share one expectation.
    SCOPED_TRACE(QStringLiteral("type %1 value %2").arg(c.type).arg(QLatin1String(c.value)).toStdString());
    EXPECT_EQ(ValidateOverride(c.type, QLatin1String(c.value), QLatin1String(c.min), QLatin1String(c.max)), c.refusal);
  }
}

// Null is the stored form of "no override". The integer 10 against the default text "10" gives
// null, so the comparison works across the two variant types; 12 differs and is kept as "12". With
// a null default there is nothing to equal, so "x" is kept.
TEST(BaseOSUtils, AnOverrideEqualToTheDefaultIsNotStored) {
  ComPtr<TOVParamService> service = new TOVParamService;
  IOVParamService& params = *service;
  EXPECT_TRUE(OverrideToStore(params, OleVariant(int32_t(10)), 5, OleVariant(QStringLiteral("10"))).IsNull());
  EXPECT_TRUE(OverrideToStore(params, OleVariant::Null(), 5, OleVariant(QStringLiteral("10"))).IsNull());
  EXPECT_EQ(OverrideToStore(params, OleVariant(int32_t(12)), 5, OleVariant(QStringLiteral("10"))).ToString(), "12");
  EXPECT_EQ(OverrideToStore(params, OleVariant(QStringLiteral("x")), 4, OleVariant::Null()).ToString(), "x");
}

using BaseOSApplicationTest = BaseOSApplicationFixture;

// The planner may edit the first three nodes but not the clerk's draft, and the action must follow
// each selection change, including the change to no selection at all.
TEST_F(BaseOSApplicationTest, ScenarioParametersNeedsFullAccessToTheNode) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kPlanner));
  const struct {
    const char* node;
    bool enabled;
  } cases[] = {{"Actual Plan", true}, {"What-If", true}, {"Planner Trial", true}, {"Clerk Draft", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    Select(QLatin1String(c.node));
    EXPECT_EQ(tool->ParametersAction->isEnabled(), c.enabled);
  }
  tool->ScenarioTreeView->setCurrentItem(nullptr);
  EXPECT_FALSE(tool->ParametersAction->isEnabled());
  QStringList popup;
  // The order matters as well as the content: the parameters entry comes last, after the entries
  // for opening, creating, deleting, applying and viewing the log.
  for (QAction* a : tool->PopupMenuWithParams->actions()) popup << a->text();
  EXPECT_EQ(popup, QStringList({"Open", "Create Scenario...", "Delete", "Apply to Parent", "View Log",
                                "Scenario Parameters..."}));
  // The form's active menu must be the extended one; otherwise the list checked above would never
  // reach the user.
  EXPECT_EQ(tool->PopupMenu, tool->PopupMenuWithParams);
  EXPECT_EQ(tool->ToolBar->actions().back(), tool->ParametersAction);
}

// The mirror of the planner's case: the clerk has the action on the draft but not on the planner's
// trial.
TEST_F(BaseOSApplicationTest, ARestrictedScenarioOfAnotherUserHasNoParametersAction) {
  LogOn(kClerk);
  // The user is set before the tool is created, so that the form sees the clerk from its first
  // selection on.
  services->UserID = 4;
  tool = TOVForm::Create<TOVScenarioToolWithParamsForm>(TOVContainedFormArgs{
      QStringLiteral("Scenarios"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
  tool->Show();
  Select(QStringLiteral("Planner Trial"));
  EXPECT_FALSE(tool->ParametersAction->isEnabled());
  Select(QStringLiteral("Clerk Draft"));
  EXPECT_TRUE(tool->ParametersAction->isEnabled());
}

// Two runs of the same action differ in who owns the session. A scenario gets a session of its own
// that must be disconnected afterwards, while the actual plan borrows the connection's session,
// which must stay connected.
TEST_F(BaseOSApplicationTest, TheActionOpensTheDialogOnTheScenarioAndDropsItsSessionAfterwards) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kAdministrator));
  QStringList captions;
  std::vector<ComPtr<IOVSession>> sessions;
  // Answers the modal dialog in place of a user; any other window is cancelled so that the test
  // cannot hang on it.
  OnForm = [&](QWidget* window) {
    auto* dialog = dynamic_cast<TOVScenarioParametersForm*>(window);
    if (!dialog) return int(mrCancel);
    captions << dialog->windowTitle();
    // Holding a reference keeps the session object alive after the dialog is gone, so its
    // connected state can still be asked.
    sessions.push_back(dialog->Session);
    // The caption was appended just before, so the count is 1 for the first dialog, which gets OK,
    // and 2 for the second, which gets Cancel.
    dialog->OVModalButtonBarModalButtonClick(captions.size() == 1 ? ovmbOk : ovmbCancel);
    return int(dialog->ModalResultCode);
  };
  Select(QStringLiteral("What-If"));
  tool->ParametersAction->trigger();
  Select(QStringLiteral("Actual Plan"));
  tool->ParametersAction->trigger();
  EXPECT_EQ(captions, QStringList({"'What-If' Parameters", "'Actual Plan' Parameters"}));
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_FALSE(sessions[0]->Get_Connected());  // the scenario's own, after OK
  // Compares object identities, not interface pointers, because two pointers to one COM object
  // need not be equal.
  EXPECT_EQ(IdentityOf(sessions[1].get()), IdentityOf(services->Session.get()));
  EXPECT_TRUE(sessions[1]->Get_Connected());  // the connection's, after Cancel
  EXPECT_EQ(Messages, QStringList());
}

// The node is selected with the administrator's rights and the user is exchanged underneath it,
// which brings the code to a scenario that the new connection cannot open.
TEST_F(BaseOSApplicationTest, APrivateScenarioOfAnotherUserCannotBeOpened) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kAdministrator));
  Select(QStringLiteral("Clerk Draft"));
  // As the planner, whose connection cannot reach the clerk's private scenario.
  LogOn(kPlanner);
  services->IsAdmin = false;
  // The tool would otherwise go on using the administrator's connection, which can open the
  // scenario.
  tool->ConnectionService = QueryTo<IOVConnectionService>(services->GetUnknown());
  // Calls the handler directly, because triggering a disabled QAction does nothing.
  tool->ParametersActionExecute();
  EXPECT_EQ(Messages, QStringList({"Cannot open scenario."}));
  EXPECT_EQ(Executed, QStringList());
}

// Apply and Cancel work on one open dialog here: what was applied must survive a later Cancel, and
// only what came after it is dropped.
TEST_F(BaseOSApplicationTest, TheDialogShowsTheScenariosOverrideAndAppliesAndCancels) {
  LogOn(kAdministrator);
  ComPtr<IOVSession> whatIf = ScenarioSession(orvane::demo::kScenario);
  TOVScenarioParametersForm* dialog = OpenParameters(whatIf.get());
  EXPECT_EQ(dialog->windowTitle(), "'What-If' Parameters");
  EXPECT_EQ(HelpContextOf(dialog), 100);
  TOVDBParametersForm* page = PageOf(dialog);
  ASSERT_TRUE(page);
  SelectNode(page, QStringLiteral("REQ_DueDateTolerance"));
  EXPECT_EQ(page->CodeEdit->text(), "REQ_DueDateTolerance");
  EXPECT_EQ(page->GroupEdit->text(), "Requirements Engine");
  EXPECT_EQ(page->ParametersValueVariantControl->GetValue().ToInteger(), -7200);
  EXPECT_EQ(page->EmbeddedHtmlHelp->LastContextId(), 311);

  // Another value, applied: a new session reads it; Apply waits for the next change.
  EXPECT_FALSE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  page->ParametersValueVariantControl->SetValue(OleVariant(int32_t(-600)));
  // The change handler is called by hand after the value is set. BeforePageChange then posts the
  // edit, as leaving the page would, and from then on Apply is offered.
  page->ValueOverrideChange();
  page->BeforePageChange();  // posts
  EXPECT_TRUE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  dialog->OVModalButtonBarModalButtonClick(ovmbApply);
  EXPECT_FALSE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  // The value is read back under the scenario and without one: the override belongs to the
  // scenario alone and the plan's own value stays null.
  EXPECT_EQ(StoredValue(orvane::demo::kScenario, 4275), "-600");
  EXPECT_EQ(StoredValue("", 4275), "(null)");
  // A later change, cancelled: only it goes.
  SelectNode(page, QStringLiteral("REQ_DueDateTolerance"));
  page->ParametersValueVariantControl->SetValue(OleVariant(int32_t(-60)));
  page->ValueOverrideChange();
  page->BeforePageChange();
  EXPECT_TRUE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
  // The cancelled -60 has left no trace, and the applied -600 is still there.
  EXPECT_EQ(StoredValue(orvane::demo::kScenario, 4275), "-600");
  // The test opened this session itself, so it also closes it.
  whatIf->Disconnect();
}

// Follows one page through several selections on the connection's own session: a group, plain and
// enumerated parameters, the horizon with its warning, and a reset.
TEST_F(BaseOSApplicationTest, OnTheActualPlanTheOverrideIsTheDefaultAndAGroupShowsNothing) {
  LogOn(kAdministrator);
  TOVScenarioParametersForm* dialog = OpenParameters(services->Session.get());
  EXPECT_EQ(dialog->windowTitle(), "'Actual Plan' Parameters");
  TOVDBParametersForm* page = PageOf(dialog);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->OVPageControl->ActivePage(), page->NoDataSheet);
  SelectNode(page, QStringLiteral("REQ_DueDateTolerance"));
  EXPECT_EQ(page->OVPageControl->ActivePage(), page->DefinitionSheet);
  // Groups show image 0, parameters image 1, selected or not (asked as the rows are painted).
  page->ParameterPicker->grab();
  TOVTreeNode* selected = page->ParameterPicker->Tree().GetSelection();
  ASSERT_TRUE(selected && selected->GetParent());
  EXPECT_EQ(selected->ImageIndex(), 1);
  EXPECT_EQ(selected->SelectedIndex(), 1);
  EXPECT_EQ(selected->GetParent()->ImageIndex(), 0);
  // With no override stored, the control falls back to the default of -3600; the What-If scenario
  // shows -7200 for the same parameter.
  EXPECT_EQ(page->ParametersValueVariantControl->GetValue().ToInteger(), -3600);  // the default shows
  EXPECT_TRUE(page->ValueOverrideResetButton->isEnabled());
  SelectNode(page, QStringLiteral("Requirements Engine"));
  EXPECT_EQ(page->OVPageControl->ActivePage(), page->NoDataSheet);
  EXPECT_EQ(page->NoDataLabel->Caption(), "No data can be displayed for this selection.");
  // A group leaves the table closed, so no parameter's record can be edited behind the empty page.
  EXPECT_FALSE(page->Module()->ParameterTable->Active());
  // The enumerated ones show their texts; base 1 is the enumeration 0.
  SelectNode(page, QStringLiteral("SYS_WeekNumbering"));
  EXPECT_EQ(page->ParametersValueVariantControl->VariantType(), ovvtEnumerated);
  // The lookup must move to the base of the newly selected parameter; a base left over from the
  // previous one would list the wrong texts.
  EXPECT_EQ(page->Module()->OverrideTypeStatusIDLookupDataSet->EnumeratedBaseID(), 491);
  SelectNode(page, QStringLiteral("SYS_UseHolidayCalendar"));
  EXPECT_EQ(page->ParametersValueVariantControl->VariantType(), ovvtEnumerated);
  EXPECT_EQ(page->Module()->OverrideTypeStatusIDLookupDataSet->EnumeratedBaseID(), 0);
  // The horizon warns once per selection.
  SelectNode(page, QStringLiteral("SYS_PLANNINGHORIZON"));
  EXPECT_EQ(page->EmbeddedHtmlHelp->LastContextId(), 310);
  // Both values go through the change handler, yet only the first may bring up the message, hence
  // the count of one below.
  for (int32_t seconds : {86400, 172800}) {
    page->ParametersValueVariantControl->SetValue(OleVariant(seconds));
    page->ValueOverrideChange();
  }
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages.front().startsWith("If a planning horizon shorter")) << Messages.front().toStdString();
  // Reset: the default again, stored as no override.
  page->ValueOverrideResetButtonClick();
  page->BeforePageChange();
  EXPECT_TRUE(page->Module()->ParameterTable->FieldByName(QStringLiteral("value"))->IsNull());
  dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
}

// The viewer's rights must reach the page, its value control and the reset button alike, since
// each of them could start a change.
TEST_F(BaseOSApplicationTest, TheViewerGetsAReadOnlyOverride) {
  LogOn(kViewer);
  TOVScenarioParametersForm* dialog = OpenParameters(services->Session.get());
  TOVDBParametersForm* page = PageOf(dialog);
  ASSERT_TRUE(page);
  SelectNode(page, QStringLiteral("PE_MaximumIterations"));
  EXPECT_TRUE(page->ReadOnly);
  EXPECT_TRUE(page->ParametersValueVariantControl->ReadOnly());
  EXPECT_FALSE(page->ValueOverrideResetButton->isEnabled());
  dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
}

TEST_F(BaseOSApplicationTest, ReadOnlyAccessGivesAReadOnlyTransaction) {
  LogOn(kAdministrator);
  // Lowers the right on this one verb before the dialog opens, although the user is an
  // administrator, so the restriction comes from the verb and not from the role.
  browser->Rights[SystemParametersVerbGUID] = AccessRightReadOnly;
  TOVScenarioParametersForm* dialog = OpenParameters(services->Session.get());
  // The transaction itself is read-only too, so the restriction does not rest on the controls
  // alone.
  EXPECT_TRUE(dialog->ChangeLogTransaction->GetReadOnly());
  TOVDBParametersForm* page = PageOf(dialog);
  ASSERT_TRUE(page);
  SelectNode(page, QStringLiteral("PE_MaximumIterations"));
  EXPECT_TRUE(page->ParametersValueVariantControl->ReadOnly());
  dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
}

// Merely showing an enumerated value and closing must not count as an edit, not even while the
// controls are being torn down.
TEST_F(BaseOSApplicationTest, ClosingOnAnEnumeratedParameterWritesNothing) {
  LogOn(kAdministrator);
  TOVScenarioParametersForm* dialog = OpenParameters(services->Session.get());
  TOVDBParametersForm* page = PageOf(dialog);
  ASSERT_TRUE(page);
  SelectNode(page, QStringLiteral("SYS_WeekNumbering"));
  ASSERT_EQ(page->ParametersValueVariantControl->VariantType(), ovvtEnumerated);
  dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
  // Deferred deletions are delivered explicitly, because processEvents alone does not run them
  // outside an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  // The plug-in object goes before the stored value is read, so that a write made during
  // destruction would be noticed.
  if (parameters) parameters->Free();
  EXPECT_FALSE(parameters);
  EXPECT_EQ(StoredValue("", 4271), "(null)");
}
