/*
 * Drives the page much as a user would: a test opens the dialog, moves a table to an event or
 * trigger, clicks or calls a handler, and checks controls and rows. Unsaved changes are read
 * through the page's own tables and transaction, while the Stored helpers read committed data
 * through a raw session. Modal windows are answered by OnForm and OnMessage, which must be set
 * before the action that opens them. Runs are followed by stepping a driven clock while the server
 * works in real time.
 */
#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtCore/QTimeZone>
#include <QtTest/QTest>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMultiDaysSelector_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/baseosapplication/OVAddEventModalForm_FRM.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"
#include "plugins/baseosapplication/OVServiceParametersModalForm_FRM.h"
#include "tests/plugins/BaseOSApplicationFixture.h"
#include "tests/plugins/ParametersEditorDouble.h"

// The Job Automation page on the System Administration dialog over a copy of
// the small demo, with the server's job runner behind it.

using orvane::demo::kAdministrator;

class JobAutomationPageTest : public BaseOSApplicationFixture {
 protected:
  void SetUp() override {
    BaseOSApplicationFixture::SetUp();
    // AddPage must not run on a base fixture that failed to set up; a fatal failure there does not
    // stop this function by itself.
    if (HasFatalFailure()) return;
    AddPage(JobAutomationVerbGUID, QStringLiteral("Job Automation"), TOVContainedFormClass::Of<TOVJobAutomationForm>());
  }
  // Logs on, opens the dialog and turns to tab 1, the page added in SetUp. It sets page, which
  // Module() and the helpers below need, so it comes first in a test and again after CloseDialog.
  TOVJobAutomationForm* Open(const char* userName = kAdministrator) {
    LogOn(userName);
    OpenDialog();
    SelectTab(1);
    page = Page<TOVJobAutomationForm>(1);
    EXPECT_TRUE(page);
    return page;
  }
  TOVJobAutomationDataModule& Module() { return *page->Module(); }
  // Moves the picker table instead of clicking its grid, then lets pending events run so that the
  // page can follow. An unknown code is a fatal failure that leaves this helper only; the test
  // goes on.
  void PickEvent(const char* code) {
    ASSERT_TRUE(Module().EventPickerTable->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {}))
        << code;
    QCoreApplication::processEvents();
  }
  void PickTrigger(const char* code) {
    // Index 1 turns the picker to triggers. The change handler is called by hand, and before
    // Locate, so that the trigger side of the page is showing when the row changes.
    page->PickerComboBox->SetItemIndex(1);
    page->PickerComboBoxChange();
    ASSERT_TRUE(Module().EventTriggerTable->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {}))
        << code;
    QCoreApplication::processEvents();
  }
  // Gives the text as displayed, not the stored value, so that lookup fields and texts such as Not
  // Defined can be compared.
  QString Picked(const char* field) {
    return page->PickedEventTable()->FieldByName(QLatin1String(field))->DisplayText();
  }
  // The stored days of a trigger, sorted.
  static std::vector<int32_t> StoredDays(const char* triggerCode) {
    // A session of its own, so the result is what has been committed and not what the page still
    // holds. It has to outlive the cursors opened on it.
    TRawDemoSession raw(kAdministrator);
    const OAString names[] = {u"code", u"id"};
    OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOEventTrigger", names, 2, u"", 0);
    OARecordValues record{};
    // Stays -1 when no trigger has the code; the day rows are then compared with -1.
    int32_t trigger = -1;
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == QLatin1String(triggerCode))
        trigger = record.recordId;
    if (cursor) OAReleaseCursor(cursor);
    const OAString dayNames[] = {u"day", u"eventTriggerP"};
    // Reads the days of every trigger and picks out the wanted ones by values[1]. The values stand
    // in the order of the names given to the cursor.
    cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOSelectedDay", dayNames, 2, u"", 0);
    std::vector<int32_t> days;
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (record.values[1].value.asInt == trigger) days.push_back(record.values[0].value.asInt);
    if (cursor) OAReleaseCursor(cursor);
    // Sorted so that tests can compare with a plain list, whatever order the cursor gives.
    std::sort(days.begin(), days.end());
    return days;
  }
  // A text field of an event of the class as stored.
  static QString StoredEvent(const char* code, const char16_t* field, const char16_t* className = u"BOEvent") {
    // Tells three outcomes apart: (missing) when no event has the code, an empty string when the
    // field is null, otherwise the stored text. A field that belongs to a derived class, such as
    // ServiceName, is read with that class name.
    TRawDemoSession raw(kAdministrator);
    const OAString names[] = {u"code", field};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), className, names, 2, u"", 0);
    OARecordValues record{};
    QString text = QStringLiteral("(missing)");
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == QLatin1String(code))
        text = record.values[1].value.asString
                   ? QString::fromUtf16(static_cast<const char16_t*>(record.values[1].value.asString))
                   : QString();
    if (cursor) OAReleaseCursor(cursor);
    return text;
  }
  // The argument rows of the picked service event as the page's transaction has them.
  std::map<int32_t, QString> Arguments() {
    // A separate table on the page's transaction, so it sees changes not yet applied and leaves
    // the position of the page's own tables alone.
    TOVTable table(nullptr);
    table.SetTransaction(page->BRTriggerTransaction.get());
    table.SetTableName(QStringLiteral("BOEventParameter"));
    for (const char* name : {"number", "value", "serviceEventP"}) table.AddFieldByName(QLatin1String(name));
    table.Open();
    std::map<int32_t, QString> rows;
    // The table holds the arguments of other events too, so the rows are matched with the picked
    // event by hand.
    const int32_t event = page->PickedEventID();
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("serviceEventP"))->AsInteger() == event)
        rows[table.FieldByName(QStringLiteral("number"))->AsInteger()] = table.FieldByName(QStringLiteral("value"))->AsString();
    return rows;
  }
  // Opens the Parameters dialog of the picked event with the editor; act runs on it and answers its result.
  void EditParameters(TEditorDouble& editor, const std::function<int(TOVServiceParametersModalForm*)>& act) {
    // The callback holds editor and act by reference, so it must not be used after this call has
    // returned. The test's editor is put in before act runs; any other window is cancelled.
    OnForm = [&](QWidget* window) {
      auto* form = dynamic_cast<TOVServiceParametersModalForm*>(window);
      if (!form) return int(mrCancel);
      form->Editor = ComPtr<IOVParametersForm>(static_cast<IOVParametersForm*>(&editor));
      return act(form);
    };
    page->ParametersButtonClick();
  }
  // Asks whether the control would show if the page did, so a hidden dialog or parent of the page
  // does not change the answer.
  bool Visible(QWidget* w) { return w->isVisibleTo(page); }
  // Answers the next lookup: records the codes it offers and chooses code
  // (Cancel for an empty one).
  void ChooseInLookup(const char* code) {
    // Cleared when the answer is prepared, not when the lookup opens. An empty Offered afterwards
    // therefore means that nothing was offered or that no lookup came.
    Offered.clear();
    // Copied into the callback, which runs after this function has returned.
    const QString wanted = QString::fromLatin1(code);
    OnMessage = [this, wanted](const TModalDialog& d) {
      auto* lookup = dynamic_cast<TLookupForm*>(d.Window);
      if (!lookup) return int(mrCancel);
      TDataSet* data = lookup->GridPicker()->GetDatasource()->DataSet();
      // Walks the whole list first, then Locate puts the row on the wanted code, because the
      // lookup takes its current row on OK. A code that is not offered ends in Cancel, as an empty
      // one does.
      for (data->First(); !data->Eof(); data->Next()) Offered << data->FieldByName(QStringLiteral("code"))->AsString();
      return !wanted.isEmpty() && data->Locate(QStringLiteral("code"), OleVariant(wanted), {}) ? int(mrOk) : int(mrCancel);
    };
  }
  // Leaves the table at its end. A test that needs a certain row afterwards has to locate it
  // again.
  static QStringList Codes(TDataSet* data, const char* field = "code") {
    QStringList codes;
    for (data->First(); !data->Eof(); data->Next()) codes << data->FieldByName(QLatin1String(field))->AsString();
    return codes;
  }
  QStringList Offered;
  // The stored links as "pred>succ" step codes, sorted.
  static QStringList StoredLinks() {
    TRawDemoSession raw(kAdministrator);
    // The codes are reached through the link's two step references, predecessor first, so a link
    // from S10 to S20 reads S10>S20.
    const OAString names[] = {u"eventStepPredP.code", u"eventStepSuccP.code"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOEventLink", names, 2, u"", 0);
    OARecordValues record{};
    QStringList links;
    // Reads from record at the time of the call, so it gives the row fetched last.
    const auto text = [&](int i) { return QString::fromUtf16(static_cast<const char16_t*>(record.values[i].value.asString)); };
    while (cursor && OAGetNextRecord(cursor, &record) == 0) links << text(0) + QLatin1Char('>') + text(1);
    if (cursor) OAReleaseCursor(cursor);
    links.sort();
    return links;
  }

  // Becomes null by itself when the form is destroyed, so a closed page leaves no dangling pointer
  // behind.
  QPointer<TOVJobAutomationForm> page;
};

TEST_F(JobAutomationPageTest, ServiceNamesArePublicInSchemaOrderAndEachKindShowsItsTab) {
  Open();
  QStringList names;
  // The list is copied in the order of the combo box, since the order is checked as well as the
  // content.
  for (int i = 0; i < page->ServiceNameComboBox->Items().Count(); ++i) names << page->ServiceNameComboBox->Items().Strings(i);
  EXPECT_FALSE(names.contains(QStringLiteral("BR: Generate all buckets"))) << "private";
  ASSERT_TRUE(names.contains(QStringLiteral("Demo: Progress")));
  ASSERT_TRUE(names.contains(QStringLiteral("Halvresk Integration Service")));
  EXPECT_LT(names.indexOf(QStringLiteral("Demo: Progress")), names.indexOf(QStringLiteral("Halvresk Integration Service")))
      << "schema order";

  PickEvent("SHELL");
  EXPECT_EQ(page->EventTypePageControl->ActivePage(), page->ShellSheet);
  EXPECT_EQ(page->CommandStringEdit->Text(), QStringLiteral("echo never run here"));
  EXPECT_FALSE(page->EventStepsSheet->TabVisible());
  EXPECT_EQ(page->EventPageControl->ActivePage(), page->WhereUsedSheet);
  PickEvent("PROGRESS");
  EXPECT_EQ(page->EventTypePageControl->ActivePage(), page->ServiceSheet);
  EXPECT_EQ(page->ServiceNameComboBox->Text(), QStringLiteral("Demo: Progress"));
  EXPECT_EQ(Picked("realTimeLastExecutionDate"), QStringLiteral("Not Defined"));
  EXPECT_EQ(Module().EventTriggerDtlTable->RecordCount(), 1) << "MONTHLY runs it";
  PickEvent("NIGHTLY");
  // NIGHTLY is a group: it has neither a command nor a service, so the type page is empty and the
  // steps tab appears in its place.
  EXPECT_EQ(page->EventTypePageControl->ActivePage(), page->EmptySheet);
  EXPECT_TRUE(page->EventStepsSheet->TabVisible());
  EXPECT_EQ(page->EventPageControl->ActivePage(), page->EventStepsSheet);
  EXPECT_EQ(Module().EventStepDtlTable->RecordCount(), 2) << "S10 and S20";
  // The link table follows the current step, so the step has to be S10 before its one link is
  // counted.
  Module().EventStepDtlTable->First();
  EXPECT_EQ(Module().EventStepDtlTable->FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("S10"));
  EXPECT_EQ(Module().PredEventLinkTable->RecordCount(), 1) << "S10 before S20";
  PickEvent("COUNT");
  EXPECT_EQ(Module().DistinctEventStepDtlTable->RecordCount(), 1) << "NIGHTLY uses it";
  EXPECT_EQ(Module().EventTriggerDtlTable->RecordCount(), 1) << "WEEKLY";
}

TEST_F(JobAutomationPageTest, TriggerControlsFollowTheRepetitionType) {
  Open();
  PickTrigger("WEEKLY");
  TOVTable& triggers = *Module().EventTriggerTable;
  EXPECT_EQ(page->TriggerDetailPages->ActivePageIndex(), 1);
  // The index in the list is the stored day less one: day 2 is index 1, day 5 is index 4, and
  // index 0 is day 1.
  EXPECT_TRUE(page->WeekdaysCheckList->ItemChecked(1)) << "Monday (2)";
  EXPECT_TRUE(page->WeekdaysCheckList->ItemChecked(4)) << "Thursday (5)";
  EXPECT_FALSE(page->WeekdaysCheckList->ItemChecked(0));
  struct Case {
    int type;
    bool frequency, endDate, days, weekdays;
  } cases[] = {{0, false, false, false, false}, {1, false, false, false, false}, {2, true, true, false, false},
               {3, false, true, true, true},    {4, false, true, true, false},  {5, false, true, true, false}};
  // One edit is kept open for all the cases below and cancelled later, so no type tried here is
  // saved.
  triggers.Edit();
  for (const Case& c : cases) {
    triggers.FieldByName(QStringLiteral("repetitionType"))->SetAsInteger(c.type);
    // Called by hand, since the type was written into the field and not chosen in the combo box.
    page->UpdateTriggerControls();
    EXPECT_EQ(Visible(page->FrequencyDBDurationEdit), c.frequency) << c.type;
    EXPECT_EQ(Visible(page->EndDatePanel), c.endDate) << c.type;
    EXPECT_EQ(Visible(page->SelectedDaysPanel), c.days) << c.type;
    // The weekday list lies on the days panel, so it is compared only for the types that show that
    // panel.
    if (c.days) EXPECT_EQ(Visible(page->WeekdaysCheckList), c.weekdays) << c.type << " (5 leaves 4's)";
  }
  // The loop ends with type 5, which has an end date, so the two radio buttons are in use here.
  EXPECT_TRUE(page->NoEndDateRadioButton->Checked());
  EXPECT_FALSE(page->EndDateDBDateTimeEdit->isEnabled());
  // A TDateTime counts days, so this is thirty days from now.
  triggers.FieldByName(QStringLiteral("endDate"))->SetAsDateTime(Now() + 30);
  page->UpdateTriggerControls();
  EXPECT_TRUE(page->EndDateRadioButton->Checked());
  EXPECT_TRUE(page->EndDateDBDateTimeEdit->isEnabled());
  // The click has to write the calculated field as well as turn the date control off.
  page->NoEndDateRadioButton->Click();
  EXPECT_TRUE(triggers.FieldByName(QStringLiteral("CalcNoEndDate"))->AsBoolean());
  EXPECT_FALSE(page->EndDateDBDateTimeEdit->isEnabled());
  triggers.Cancel();

  // A new trigger's defaults.
  triggers.Insert();
  // Lets the page react to the new row before its defaults are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(triggers.FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("New Event Trigger"));
  EXPECT_EQ(triggers.FieldByName(QStringLiteral("repetitionType"))->AsInteger(), 1);
  // The start date must be within an hour of now, 1/24 of a day, because the moment of the insert
  // is not known exactly.
  EXPECT_LT(std::abs(triggers.FieldByName(QStringLiteral("startDate"))->AsDateTime() - Now()), 1.0 / 24);
  EXPECT_TRUE(page->NoEndDateRadioButton->Checked());
  EXPECT_FALSE(Visible(page->SelectedDaysPanel));
  // Drops the new trigger so that nothing of it is saved.
  triggers.Cancel();
}

TEST_F(JobAutomationPageTest, SavedDaysFollowTheRepetitionAndReachTheServer) {
  Open();
  PickTrigger("WEEKLY");
  TOVTable& days = *Module().SelectedDayDtlTable;
  // A stray weekday row above 7 goes on the next save; kept rows keep their ids.
  days.Insert();
  // The link to the trigger is set by hand here, and must be, as SaveSelectedDays looks at this
  // trigger's rows.
  days.FieldByName(QStringLiteral("eventTriggerP"))->SetAsInteger(page->CurrentTriggerID());
  days.FieldByName(QStringLiteral("day"))->SetAsInteger(9);
  days.Post();
  ASSERT_TRUE(days.Locate(QStringLiteral("day"), OleVariant(int32_t(2)), {}));
  // The id of Monday's row, taken before saving, to tell a kept row from one deleted and made
  // again with the same day.
  const int32_t mondayRow = days.GetRecordID();
  page->WeekdaysCheckList->SetItemChecked(6, true);  // Saturday
  // Ticking an item in code is followed by the handler a user's click would reach; it marks the
  // days as changed, and saving clears the mark.
  page->DaysChanged();
  EXPECT_TRUE(page->DaysDirty);
  page->SaveSelectedDays();
  EXPECT_FALSE(page->DaysDirty);
  std::vector<int32_t> got;
  for (days.First(); !days.Eof(); days.Next()) got.push_back(days.FieldByName(QStringLiteral("day"))->AsInteger());
  std::sort(got.begin(), got.end());
  // The rows were 2, 5 and the stray 9, and index 6 adds day 7. The save leaves 2, 5 and 7.
  EXPECT_EQ(got, (std::vector<int32_t>{2, 5, 7}));
  ASSERT_TRUE(days.Locate(QStringLiteral("day"), OleVariant(int32_t(2)), {}));
  EXPECT_EQ(days.GetRecordID(), mondayRow) << "a kept row is not made anew";

  // Weekly to monthly: the month selector starts empty; day 5 picked keeps only the row of 5.
  const int monthly = int(std::find(page->RepetitionTypes.begin(), page->RepetitionTypes.end(), 4) - page->RepetitionTypes.begin());
  // RepetitionTypes gives the type for each combo box position. The position of type 4 is looked
  // up in it, so the test does not depend on the order of the list.
  page->RepetitionTypeComboBox->SetItemIndex(monthly);
  page->RepetitionTypeComboBoxCloseUp();
  EXPECT_EQ(page->MonthDaysSelector->SelectedDays()->Count(), 0);
  EXPECT_TRUE(Visible(page->MonthDaysSelector));
  page->MonthDaysSelector->SelectedDays()->Add(QStringLiteral("5"));
  // The picked days are now 5 alone, so 2 and 7 from the weekly selection go and 5 stays.
  page->SaveSelectedDays();
  got.clear();
  for (days.First(); !days.Eof(); days.Next()) got.push_back(days.FieldByName(QStringLiteral("day"))->AsInteger());
  EXPECT_EQ(got, std::vector<int32_t>{5});
  // Until this call the rows exist only on the page's side, and StoredDays would still read the
  // old ones.
  dialog->ApplyChanges();
  EXPECT_EQ(StoredDays("WEEKLY"), std::vector<int32_t>{5}) << "committed by the dialog";
}

TEST_F(JobAutomationPageTest, StartRunsTheEventAndPollsUntilItEndsThenStopOffersResumeOnly) {
  Open();
  PickEvent("PROGRESS");
  EXPECT_TRUE(page->StartButton->isEnabled());
  EXPECT_FALSE(page->ResumeButton->isEnabled());
  QStringList asked;
  OnMessage = [&](const TModalDialog& d) {
    // The texts are collected so that the test can count the questions and check their wording;
    // Yes lets each action go on.
    asked << d.Text;
    return int(mrYes);
  };
  TOVTable* events = page->PickedEventTable();
  // Leaves an edit open on purpose: Start must first save and commit it, so that the server runs
  // the event as shown.
  events->Edit();
  events->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("pending"));
  page->StartButton->Click();
  EXPECT_EQ(StoredEvent("PROGRESS", u"description"), QStringLiteral("pending")) << "applied first";
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("before starting the event"))) << asked[0].toStdString();
  EXPECT_EQ(Picked("LkpStatus"), QStringLiteral("Running"));
  EXPECT_TRUE(page->StopButton->isEnabled());
  EXPECT_FALSE(page->StartButton->isEnabled());
  EXPECT_TRUE(page->ResumeTimer->Enabled());
  // The run (500 steps) ends on its own; the page sees it on a poll.
  TDrivenClockScope clock;
  // The sleep gives the server real time to run, and the step moves the page's clock on by one
  // poll. With at most 200 rounds of 100 ms the loop gives up after some 20 seconds instead of
  // hanging.
  for (int i = 0; i < 200 && Picked("LkpStatus") == QStringLiteral("Running"); ++i) {
    QThread::msleep(100);
    clock.Step(TOVJobAutomationForm::PollInterval);
  }
  // Any status but Running will do, as the loop can also end at its limit and this check then
  // fails.
  EXPECT_NE(Picked("LkpStatus"), QStringLiteral("Running"));
  EXPECT_FALSE(page->ResumeTimer->Enabled()) << "no polling once it ended";
  EXPECT_NE(Picked("realTimeLastExecutionDate"), QStringLiteral("Not Defined"));
  EXPECT_TRUE(page->StartButton->isEnabled());

  // Started again and stopped: Resume alone.
  page->StartButton->Click();
  ASSERT_EQ(Picked("LkpStatus"), QStringLiteral("Running"));
  // Drops the questions asked by the two starts, so that the count below is for Stop alone.
  asked.clear();
  page->StopButton->Click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("before stopping the event")));
  // Stopping is not immediate either: the page learns of it on a poll. The limit here is 40 rounds
  // of 50 ms, about two seconds.
  for (int i = 0; i < 40 && Picked("LkpStatus") == QStringLiteral("Running"); ++i) {
    QThread::msleep(50);
    clock.Step(TOVJobAutomationForm::PollInterval);
  }
  EXPECT_EQ(Picked("LkpStatus"), QStringLiteral("Stopped"));
  EXPECT_TRUE(page->ResumeButton->isEnabled());
  EXPECT_FALSE(page->StartButton->isEnabled());
  EXPECT_FALSE(page->StopButton->isEnabled());

  // No asks nothing.
  OnMessage = [&](const TModalDialog& d) {
    asked << d.Text;
    return int(mrNo);
  };
  // The answer is No this time, so the event must still be Stopped afterwards.
  page->ResumeButton->Click();
  EXPECT_EQ(Picked("LkpStatus"), QStringLiteral("Stopped"));
}

TEST_F(JobAutomationPageTest, AnEventThatEndsWithErrorsShowsThem) {
  Open();
  PickEvent("ERRORS");
  OnMessage = [](const TModalDialog&) { return int(mrYes); };
  page->StartButton->Click();
  TDrivenClockScope clock;
  // Waits for the error text and not for the status, since the text is what the test is about. At
  // most 100 rounds of 50 ms, about five seconds.
  for (int i = 0; i < 100 && page->LastErrorsMemo->toPlainText().isEmpty(); ++i) {
    QThread::msleep(50);
    clock.Step(TOVJobAutomationForm::PollInterval);
  }
  EXPECT_FALSE(page->LastErrorsMemo->toPlainText().isEmpty());
  EXPECT_NE(Picked("LkpStatus"), QStringLiteral("Running"));
}

TEST_F(JobAutomationPageTest, RunButtonsNeedMoreThanReadAccessAndFollowTheServerOnAReadOnlyPage) {
  // Has to be set before Open, so that the page starts with this access.
  browser->Rights[JobAutomationVerbGUID] = 1;
  Open();
  PickEvent("PROGRESS");
  EXPECT_FALSE(page->StartButton->isEnabled()) << "read access";
  EXPECT_FALSE(page->AddEventToolButton->isEnabled());
  EXPECT_FALSE(page->ServiceNameComboBox->isEnabled());
  // The dialog is closed before the next log-on, as the second half needs a page opened afresh for
  // another user.
  CloseDialog();

  browser->Rights[JobAutomationVerbGUID] = 0;
  Open(orvane::demo::kViewer);
  PickEvent("PROGRESS");
  ASSERT_TRUE(page->GetReadOnly()) << "the viewer's dialog is read-only";
  // Start follows what the server allows and not the page's read-only state. The controls that
  // edit events do follow that state.
  EXPECT_TRUE(page->StartButton->isEnabled()) << "the server accepts Start";
  EXPECT_FALSE(page->ResumeButton->isEnabled());
  EXPECT_FALSE(page->AddEventToolButton->isEnabled()) << "nothing to edit";
}

TEST_F(JobAutomationPageTest, AddingAServiceEventWithArgumentsOpensItsParametersAndDeletingCommits) {
  Open();
  OnForm = [&](QWidget* window) {
    // One callback serves both dialogs, which come one after the other in a single click. The
    // casts tell them apart, and anything else is cancelled.
    if (auto* add = dynamic_cast<TOVAddEventModalForm*>(window)) {
      add->NewEventRadioGroup->SetItemIndex(NewServiceEvent);
      add->CodeEdit->SetText(QStringLiteral("NEWPROG"));
      add->ServiceNameComboBox->SetItemIndex(add->ServiceNameComboBox->Items().IndexOf(QStringLiteral("Demo: Progress")));
      add->OVModalButtonBar->ModalButton(ovmbOk)->Click();
      return add->ModalResult();
    }
    if (auto* parameters = dynamic_cast<TOVServiceParametersModalForm*>(window)) {
      EXPECT_EQ(parameters->ServiceName, QStringLiteral("Demo: Progress"));
      parameters->OVModalButtonBar->ModalButton(ovmbOk)->Click();
      return parameters->ModalResult();
    }
    return int(mrCancel);
  };
  page->AddEventToolButton->click();
  // The order counts: the parameters can be asked for only once the event and its service are
  // known.
  EXPECT_EQ(Forms, (QStringList{QStringLiteral("Add Event"), QStringLiteral("Service Parameters")}));
  EXPECT_EQ(Picked("code"), QStringLiteral("NEWPROG"));
  EXPECT_EQ(page->EventTypePageControl->ActivePage(), page->ServiceSheet);
  dialog->ApplyChanges();
  // ServiceName is a field of service events, so the class is given in place of the default
  // BOEvent.
  EXPECT_EQ(StoredEvent("NEWPROG", u"ServiceName", u"BOServiceEvent"), QStringLiteral("Demo: Progress")) << "committed into the dialog's";

  // A group with steps, links and a trigger goes without a question.
  const int before = Messages.size();
  PickEvent("NIGHTLY");
  // The count of messages taken before must not change, which shows that no confirmation was asked
  // even though the group is in use.
  page->DeleteEventToolButton->click();
  EXPECT_EQ(Messages.size(), before);
  // The event is gone from the page at once; the raw session below can see that only after
  // ApplyChanges.
  EXPECT_FALSE(Module().EventPickerTable->Locate(QStringLiteral("code"), OleVariant(QStringLiteral("NIGHTLY")), {}));
  dialog->ApplyChanges();
  EXPECT_EQ(StoredEvent("NIGHTLY", u"code"), QStringLiteral("(missing)"));
}

TEST_F(JobAutomationPageTest, AShellEventIsCommittedAtOnce) {
  Open();
  OnForm = [&](QWidget* window) {
    // A shell event has no parameters, so the Add Event dialog is the one form expected and the
    // cast needs no other branch.
    auto* add = dynamic_cast<TOVAddEventModalForm*>(window);
    add->NewEventRadioGroup->SetItemIndex(NewShellEvent);
    add->CodeEdit->SetText(QStringLiteral("NEWSHELL"));
    add->CommandStringEdit->SetText(QStringLiteral("true"));
    add->OVModalButtonBar->ModalButton(ovmbOk)->Click();
    return add->ModalResult();
  };
  page->AddEventToolButton->click();
  EXPECT_EQ(Picked("code"), QStringLiteral("NEWSHELL"));
  dialog->ApplyChanges();
  // Reads the command through BOShellEvent, the class that has the field.
  EXPECT_EQ(StoredEvent("NEWSHELL", u"commandString", u"BOShellEvent"), QStringLiteral("true"));
}

TEST_F(JobAutomationPageTest, ChangingTheServiceDropsTheOldArguments) {
  Open();
  PickEvent("COUNT");
  OnForm = [](QWidget* window) {
    auto* parameters = dynamic_cast<TOVServiceParametersModalForm*>(window);
    return parameters ? int(mrCancel) : int(mrCancel);
  };
  page->ServiceNameComboBox->SetItemIndex(page->ServiceNameComboBox->Items().IndexOf(QStringLiteral("Demo: Progress")));
  // Choosing an item in code is followed by the handler, as after a user's choice.
  page->ServiceNameComboBoxChange();
  EXPECT_EQ(Forms, QStringList{QStringLiteral("Service Parameters")}) << "the new service takes arguments";
  // Cancelling the parameters does not undo the change: the old argument is gone and the new
  // service stays.
  EXPECT_TRUE(Module().EventParameterTable->IsEmpty()) << "BOItem went";
  EXPECT_EQ(page->CurrentServiceName, QStringLiteral("Demo: Progress"));
}

TEST_F(JobAutomationPageTest, SplittersAndThePickerChoiceAreKept) {
  Open();
  // The positions a user gets who has none stored yet.
  EXPECT_EQ(page->JobAutomationSplitter->Position(), 282);
  EXPECT_EQ(page->EventDtlSplitter->Position(), 210);
  page->JobAutomationSplitter->SetPosition(250);
  page->PickerComboBox->SetItemIndex(1);
  page->PickerComboBoxChange();
  // Closing stores the position and the choice; the page opened next is a new one and has to read
  // them back.
  CloseDialog();
  Open();
  EXPECT_EQ(page->JobAutomationSplitter->Position(), 250);
  EXPECT_EQ(page->PickerComboBox->ItemIndex(), 1);
  // The detail side follows the picker's choice, so index 1 there shows that the kept choice was
  // also carried out.
  EXPECT_EQ(page->DetailPageControl->ActivePageIndex(), 1);
}

TEST_F(JobAutomationPageTest, TheParametersDialogWritesIntoItsOwnTransactionUntilOk) {
  Open();
  PickEvent("INTEGRATION");
  const std::map<int32_t, QString> stored = {{0, ""}, {1, "1"}, {2, "0"}, {3, "1"}};
  ASSERT_EQ(Arguments(), stored);
  // Kept on the heap with a reference of the test's own, so that it lives on when a dialog lets go
  // of it. The same editor serves all the dialogs below.
  ComPtr<TEditorDouble> editor(new TEditorDouble);
  // Argument 1 gets a new value and 3 is cleared. Argument 2 has no entry here, and its row must
  // stay 0.
  editor->Values = {{1, OleVariant(QStringLiteral("2"))}, {3, OleVariant()}};
  const auto click = [](TOVServiceParametersModalForm* form, TOVModalButton button) {
    form->OVModalButtonBar->ModalButton(button)->Click();
    return form->ModalResult();
  };
  EditParameters(*editor, [&](TOVServiceParametersModalForm* form) {
    // The save writes into the dialog's own transaction. The Cancel after it throws that away, so
    // the page's rows are unchanged.
    form->SaveParameters();
    return click(form, ovmbCancel);
  });
  EXPECT_EQ(Arguments(), stored) << "Cancel keeps every stored row";

  EditParameters(*editor, [&](TOVServiceParametersModalForm* form) {
    // Set before saving, so that neither the direct save nor the one behind OK may write.
    form->ReadOnly = true;
    form->SaveParameters();
    return click(form, ovmbOk);
  });
  EXPECT_EQ(Arguments(), stored) << "read-only writes nothing";

  EditParameters(*editor, [&](TOVServiceParametersModalForm* form) { return click(form, ovmbOk); });
  // Arguments 1 to 3 of the integration are mandatory: 3 cleared keeps an empty row.
  EXPECT_EQ(Arguments(), (std::map<int32_t, QString>{{0, ""}, {1, "2"}, {2, "0"}, {3, ""}})) << "OK: 1 changed, 3 cleared";

  // Rows the editor refuses: one warning, the editor back to its defaults.
  editor->Refuses = true;
  // Emptied so that the count below covers this dialog alone.
  Messages.clear();
  EditParameters(*editor, [&](TOVServiceParametersModalForm* form) {
    // Called by hand, because the refusing editor is put in only after the form has been made.
    form->LoadParameters();
    return click(form, ovmbCancel);
  });
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("A problem occurred when loading parameters."))) << Messages[0].toStdString();
  // The values set above are gone, so a failed load does not leave the editor half filled.
  EXPECT_TRUE(editor->Values.empty());
}

TEST_F(JobAutomationPageTest, ATriggersEventsAreAddedOnceAndRemoved) {
  Open();
  PickTrigger("WEEKLY");
  // The events linked to the current trigger; the list changes as soon as the picker moves to
  // another trigger.
  TOVTable& linked = *Module().EventDtlTable;
  EXPECT_EQ(Codes(&linked), (QStringList{"COUNT", "ARCHIVE"}));
  ASSERT_TRUE(page->AddNNLinkToolButton->isEnabled());
  ChooseInLookup("SHELL");
  page->AddNNLinkToolButton->click();
  EXPECT_TRUE(Offered.contains(QStringLiteral("NIGHTLY")) && Offered.contains(QStringLiteral("COUNT"))) << "every event";
  // The lookup must not move the trigger table, or the new link would go to another trigger.
  EXPECT_EQ(Module().EventTriggerTable->FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("WEEKLY"));
  EXPECT_EQ(Codes(&linked), (QStringList{"COUNT", "ARCHIVE", "SHELL"}));
  // The table behind the lookup is closed again once the choice is made.
  EXPECT_FALSE(Module().LkpEventTable->Active());

  // Listed already: nothing more, the trigger still current.
  ChooseInLookup("COUNT");
  page->AddNNLinkToolButton->click();
  EXPECT_EQ(Codes(&linked), (QStringList{"COUNT", "ARCHIVE", "SHELL"}));
  ChooseInLookup("");
  page->AddNNLinkToolButton->click();
  EXPECT_EQ(Codes(&linked).size(), 3) << "Cancel";

  // Needed because Codes has left the table at its end, and the delete button works on the current
  // row.
  ASSERT_TRUE(linked.Locate(QStringLiteral("code"), OleVariant(QStringLiteral("COUNT")), {}));
  page->DeleteNNLinkToolButton->click();
  EXPECT_EQ(Codes(&linked), (QStringList{"ARCHIVE", "SHELL"}));
  dialog->ApplyChanges();
  // The same link seen from the event's side, which shows that both lists come from the same
  // stored data.
  PickEvent("SHELL");
  EXPECT_EQ(Codes(Module().EventTriggerDtlTable), QStringList{"WEEKLY"}) << "where used, as committed";
}

TEST_F(JobAutomationPageTest, StepsChooseTheirEventAndLinksOfferOnlyFreeSteps) {
  Open();
  PickEvent("NIGHTLY");
  TOVTable& steps = *Module().EventStepDtlTable;
  ASSERT_EQ(Codes(&steps), (QStringList{"S10", "S20"}));
  EXPECT_TRUE(page->EventStepDtlDBGrid->Options().Contains(dgRowSelect)) << "a list while browsing";
  EXPECT_FALSE(page->PredDBGrid->Options().Contains(dgRowSelect)) << "links writable";

  // A new step: its grid edits, the link grids are lists without navigators.
  steps.Insert();
  // The grid leaves row selection while a step is being entered, as single cells have to be edited
  // then.
  EXPECT_FALSE(page->EventStepDtlDBGrid->Options().Contains(dgRowSelect));
  EXPECT_EQ(page->EventStepDtlDBGrid->Columns().Items(1)->ButtonStyle(), cbsEllipsis);
  // A step not yet posted cannot be linked, so the link grids turn into plain lists until Post.
  EXPECT_TRUE(page->PredDBGrid->Options().Contains(dgRowSelect));
  EXPECT_FALSE(page->PredNavigator->isVisibleTo(page));
  steps.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("S30"));
  ChooseInLookup("PROGRESS");
  // Calls the handler of the ellipsis button directly; it opens the lookup prepared in the line
  // before.
  page->EventStepDtlDBGridEditButtonClick();
  // A group running itself as a step would never end, so it is left out of the choice.
  EXPECT_FALSE(Offered.contains(QStringLiteral("NIGHTLY"))) << "not the group itself";
  EXPECT_TRUE(Offered.contains(QStringLiteral("SHELL")));
  EXPECT_EQ(steps.FieldByName(QStringLiteral("eventP.code"))->AsString(), QStringLiteral("PROGRESS"));
  ASSERT_NO_THROW(steps.Post());
  EXPECT_TRUE(page->PredNavigator->isVisibleTo(page));
  EXPECT_TRUE(page->EventStepDtlDBGrid->Options().Contains(dgRowSelect));

  // S10 -> S20 is stored: S10's new successor may be S30 only.
  ASSERT_TRUE(steps.Locate(QStringLiteral("code"), OleVariant(QStringLiteral("S10")), {}));
  // This table has the links in which the current step is the predecessor, so its rows name the
  // successors. SuccEventLinkTable is the other way round.
  TOVTable& successors = *Module().PredEventLinkTable;
  ASSERT_EQ(Codes(&successors, "eventStepSuccP.code"), QStringList{"S20"});
  successors.Insert();
  ChooseInLookup("S30");
  page->PredDBGridEditButtonClick();
  // Of the three steps, S10 is the current one and S20 is already linked, which leaves S30.
  EXPECT_EQ(Offered, QStringList{"S30"});
  EXPECT_EQ(successors.FieldByName(QStringLiteral("eventStepSuccP.eventP.code"))->AsString(), QStringLiteral("PROGRESS"));
  ASSERT_NO_THROW(successors.Post());
  // The current row's own step is offered again.
  ASSERT_TRUE(successors.Locate(QStringLiteral("eventStepSuccP.code"), OleVariant(QStringLiteral("S20")), {}));
  ChooseInLookup("");
  // The lookup is cancelled: this call is made just to record what it offers. S30 is taken by the
  // link posted above, and S20 belongs to the row itself.
  page->PredDBGridEditButtonClick();
  EXPECT_EQ(Offered, QStringList{"S20"});

  // S30's predecessors: S10 now; a new one may be S20 only.
  ASSERT_TRUE(steps.Locate(QStringLiteral("code"), OleVariant(QStringLiteral("S30")), {}));
  TOVTable& predecessors = *Module().SuccEventLinkTable;
  EXPECT_EQ(Codes(&predecessors, "eventStepPredP.code"), QStringList{"S10"});
  predecessors.Insert();
  ChooseInLookup("S20");
  page->SuccDBGridEditButtonClick();
  // S30 cannot precede itself and S10 already does, so S20 is left.
  EXPECT_EQ(Offered, QStringList{"S20"});
  ASSERT_NO_THROW(predecessors.Post());
  dialog->ApplyChanges();
  EXPECT_EQ(StoredEvent("S30", u"eventP.code", u"BOEventStep"), QStringLiteral("PROGRESS"));
  // The stored link and the two new ones, in sorted order.
  EXPECT_EQ(StoredLinks(), (QStringList{"S10>S20", "S10>S30", "S20>S30"}));
}

TEST_F(JobAutomationPageTest, GoToEventFollowsTheGridsRow) {
  Open();
  PickEvent("NIGHTLY");
  // The step decides both targets: S20 runs ERRORS, and its predecessor S10, shown in the other
  // grid, runs COUNT.
  ASSERT_TRUE(Module().EventStepDtlTable->Locate(QStringLiteral("code"), OleVariant(QStringLiteral("S20")), {}));
  const struct {
    TOVDBGrid* grid;
    const char* event;
  } cases[] = {{page->EventStepDtlDBGrid, "ERRORS"}, {page->SuccDBGrid, "COUNT"}};
  for (const auto& c : cases) {
    // Tells the menu which grid it was opened on, as a right click would. The popup handler then
    // sets the state of the item from that grid's row.
    page->GotoPopupMenu->SetPopupComponent(c.grid);
    page->GotoPopupMenuPopup();
    EXPECT_TRUE(page->GotoEventMenuItem->Enabled());
    page->GotoEventMenuItem->Click();
    EXPECT_EQ(Picked("code"), QLatin1String(c.event)) << c.grid->Name().toStdString();
    // The click has moved the picker to another event, so the next round has to come back to
    // NIGHTLY and S20 first.
    PickEvent("NIGHTLY");
    ASSERT_TRUE(Module().EventStepDtlTable->Locate(QStringLiteral("code"), OleVariant(QStringLiteral("S20")), {}));
  }
  // From an event to the group that runs it.
  PickEvent("COUNT");
  page->GotoPopupMenu->SetPopupComponent(page->EventGroupDtlDBGrid);
  page->GotoEventMenuItem->Click();
  EXPECT_EQ(Picked("code"), QStringLiteral("NIGHTLY"));
  // No steps to follow: the item is off.
  PickEvent("COUNT");
  page->GotoPopupMenu->SetPopupComponent(page->PredDBGrid);
  // COUNT is no group and has no steps, so this grid has no row to follow.
  page->GotoPopupMenuPopup();
  EXPECT_FALSE(page->GotoEventMenuItem->Enabled());
}

TEST_F(JobAutomationPageTest, ARunRequestForAnEventGoneSaysSoAndRefreshesThePicker) {
  Open();
  PickEvent("SHELL");
  // Taken while the event still exists; the raw session below finds the object by this id.
  const int32_t shell = page->PickedEventID();
  {
    // Deletes the event in another session and commits it, so the page still shows a row that the
    // server no longer has. The block ends that session before the page goes on.
    TRawDemoSession raw(kAdministrator);
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(raw.session), OA_TRN_READ_WRITE, u"gone");
    const OAHandle object = OAGetObject(trn, shell);
    ASSERT_NE(object, OA_NULL_HANDLE);
    ASSERT_EQ(OADestroyObject(object), 0);
    OAReleaseObject(object);
    ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
    OAReleaseTransaction(trn);
  }
  Messages.clear();
  OnMessage = [](const TModalDialog&) { return int(mrYes); };
  // Calls the handler with the button as its sender, which tells it that Start is meant.
  page->ServiceEventButtonClick(page->StartButton);
  // The first message is the question answered with Yes; the second reports the failed request.
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_EQ(Messages[1], page->GetSession()->GetErrorText(1007));
  EXPECT_FALSE(Messages[1].isEmpty());
  // The picker must have been read anew, or the deleted event would still be found in it.
  EXPECT_FALSE(Module().EventPickerTable->Locate(QStringLiteral("code"), OleVariant(QStringLiteral("SHELL")), {}));
}

TEST_F(JobAutomationPageTest, TheSelectorsKeepTheirBoundsPerUser) {
  Open();
  // The bounds for a user who has stored none: left, top, width and height.
  EXPECT_EQ((QList<int>{page->EventLookupDialog->Get_DlgLeft(), page->EventLookupDialog->Get_DlgTop(),
                        page->EventLookupDialog->Get_DlgWidth(), page->EventLookupDialog->Get_DlgHeight()}),
            (QList<int>{250, 150, 350, 300}));
  page->EventStepLookupDialog->Set_DlgWidth(480);
  CloseDialog();
  Open();
  EXPECT_EQ(page->EventStepLookupDialog->Get_DlgWidth(), 480);
  // The other lookup was not touched and keeps its 300, so the bounds of the two are stored apart.
  EXPECT_EQ(page->EventLookupDialog->Get_DlgHeight(), 300);
}

TEST_F(JobAutomationPageTest, AWeeklyTriggerSavedHereFiresOnItsDays) {
  Open();
  PickTrigger("WEEKLY");
  // Monday and Thursday stored; Thursday and Saturday wanted.
  page->WeekdaysCheckList->SetItemChecked(1, false);
  // Index 1 is day 2 and index 6 is day 7. Index 4, day 5, stays ticked, so 5 and 7 are expected
  // in the store.
  page->WeekdaysCheckList->SetItemChecked(6, true);
  page->DaysChanged();
  page->SaveSelectedDays();
  dialog->ApplyChanges();
  ASSERT_EQ(StoredDays("WEEKLY"), (std::vector<int32_t>{5, 7}));
  TRawDemoSession raw(kAdministrator);
  // The next execution date is worked out on the server when the trigger is committed, so it is
  // read from the store and not from the page.
  const OAString names[] = {u"code", u"startDate", u"realTimeNextExecutionDate"};
  const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOEventTrigger", names, 3, u"", 0);
  OARecordValues record{};
  int64_t start = 0, next = 0;
  while (cursor && OAGetNextRecord(cursor, &record) == 0)
    if (QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == QLatin1String("WEEKLY")) {
      start = record.values[1].value.asInt64;
      next = record.values[2].value.asInt64;
    }
  if (cursor) OAReleaseCursor(cursor);
  // Both times are taken in UTC, so adding whole days keeps the time of day, with no shift for
  // summer time.
  const QDateTime first = QDateTime::fromSecsSinceEpoch(start, QTimeZone::utc());
  const QDateTime fires = QDateTime::fromSecsSinceEpoch(next, QTimeZone::utc());
  // The sum below holds only for a start on a Monday: three days on is Thursday, day 5, which
  // comes before Saturday, day 7.
  ASSERT_EQ(first.date().dayOfWeek(), Qt::Monday) << first.toString(Qt::ISODate).toStdString();
  // The first Thursday at the start's time, no longer the Monday.
  EXPECT_EQ(fires, first.addDays(3)) << fires.toString(Qt::ISODate).toStdString();
}
