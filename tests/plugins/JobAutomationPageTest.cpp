#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtTest/QTest>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "grids/OVMultiDaysSelector_CMP.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/baseosapplication/OVAddEventModalForm_FRM.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"
#include "plugins/baseosapplication/OVServiceParametersModalForm_FRM.h"
#include "tests/plugins/BaseOSApplicationFixture.h"

// The Job Automation page on the System Administration dialog over a copy of
// the small demo, with the server's job runner behind it.

using orvane::demo::kAdministrator;

class JobAutomationPageTest : public BaseOSApplicationFixture {
 protected:
  void SetUp() override {
    BaseOSApplicationFixture::SetUp();
    if (HasFatalFailure()) return;
    AddPage(JobAutomationVerbGUID, QStringLiteral("Job Automation"), TOVContainedFormClass::Of<TOVJobAutomationForm>());
  }
  TOVJobAutomationForm* Open(const char* userName = kAdministrator) {
    LogOn(userName);
    OpenDialog();
    SelectTab(1);
    page = Page<TOVJobAutomationForm>(1);
    EXPECT_TRUE(page);
    return page;
  }
  TOVJobAutomationDataModule& Module() { return *page->Module(); }
  void PickEvent(const char* code) {
    ASSERT_TRUE(Module().EventPickerTable->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {}))
        << code;
    QCoreApplication::processEvents();
  }
  void PickTrigger(const char* code) {
    page->PickerComboBox->SetItemIndex(1);
    page->PickerComboBoxChange();
    ASSERT_TRUE(Module().EventTriggerTable->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {}))
        << code;
    QCoreApplication::processEvents();
  }
  QString Picked(const char* field) {
    return page->PickedEventTable()->FieldByName(QLatin1String(field))->DisplayText();
  }
  // The stored days of a trigger, sorted.
  static std::vector<int32_t> StoredDays(const char* triggerCode) {
    TRawDemoSession raw(kAdministrator);
    const OAString names[] = {u"code", u"id"};
    OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOEventTrigger", names, 2, u"", 0);
    OARecordValues record{};
    int32_t trigger = -1;
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == QLatin1String(triggerCode))
        trigger = record.recordId;
    if (cursor) OAReleaseCursor(cursor);
    const OAString dayNames[] = {u"day", u"eventTriggerP"};
    cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOSelectedDay", dayNames, 2, u"", 0);
    std::vector<int32_t> days;
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (record.values[1].value.asInt == trigger) days.push_back(record.values[0].value.asInt);
    if (cursor) OAReleaseCursor(cursor);
    std::sort(days.begin(), days.end());
    return days;
  }
  // A text field of an event of the class as stored.
  static QString StoredEvent(const char* code, const char16_t* field, const char16_t* className = u"BOEvent") {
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
  bool Visible(QWidget* w) { return w->isVisibleTo(page); }

  QPointer<TOVJobAutomationForm> page;
};

TEST_F(JobAutomationPageTest, ServiceNamesArePublicInSchemaOrderAndEachKindShowsItsTab) {
  Open();
  QStringList names;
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
  EXPECT_EQ(page->EventTypePageControl->ActivePage(), page->EmptySheet);
  EXPECT_TRUE(page->EventStepsSheet->TabVisible());
  EXPECT_EQ(page->EventPageControl->ActivePage(), page->EventStepsSheet);
  EXPECT_EQ(Module().EventStepDtlTable->RecordCount(), 2) << "S10 and S20";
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
  EXPECT_TRUE(page->WeekdaysCheckList->ItemChecked(1)) << "Monday (2)";
  EXPECT_TRUE(page->WeekdaysCheckList->ItemChecked(4)) << "Thursday (5)";
  EXPECT_FALSE(page->WeekdaysCheckList->ItemChecked(0));
  struct Case {
    int type;
    bool frequency, endDate, days, weekdays;
  } cases[] = {{0, false, false, false, false}, {1, false, false, false, false}, {2, true, true, false, false},
               {3, false, true, true, true},    {4, false, true, true, false},  {5, false, true, true, false}};
  triggers.Edit();
  for (const Case& c : cases) {
    triggers.FieldByName(QStringLiteral("repetitionType"))->SetAsInteger(c.type);
    page->UpdateTriggerControls();
    EXPECT_EQ(Visible(page->FrequencyDBDurationEdit), c.frequency) << c.type;
    EXPECT_EQ(Visible(page->EndDatePanel), c.endDate) << c.type;
    EXPECT_EQ(Visible(page->SelectedDaysPanel), c.days) << c.type;
    if (c.days) EXPECT_EQ(Visible(page->WeekdaysCheckList), c.weekdays) << c.type << " (5 leaves 4's)";
  }
  EXPECT_TRUE(page->NoEndDateRadioButton->Checked());
  EXPECT_FALSE(page->EndDateDBDateTimeEdit->isEnabled());
  triggers.FieldByName(QStringLiteral("endDate"))->SetAsDateTime(Now() + 30);
  page->UpdateTriggerControls();
  EXPECT_TRUE(page->EndDateRadioButton->Checked());
  EXPECT_TRUE(page->EndDateDBDateTimeEdit->isEnabled());
  page->NoEndDateRadioButton->Click();
  EXPECT_TRUE(triggers.FieldByName(QStringLiteral("CalcNoEndDate"))->AsBoolean());
  EXPECT_FALSE(page->EndDateDBDateTimeEdit->isEnabled());
  triggers.Cancel();

  // A new trigger's defaults.
  triggers.Insert();
  QCoreApplication::processEvents();
  EXPECT_EQ(triggers.FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("New Event Trigger"));
  EXPECT_EQ(triggers.FieldByName(QStringLiteral("repetitionType"))->AsInteger(), 1);
  EXPECT_LT(std::abs(triggers.FieldByName(QStringLiteral("startDate"))->AsDateTime() - Now()), 1.0 / 24);
  EXPECT_TRUE(page->NoEndDateRadioButton->Checked());
  EXPECT_FALSE(Visible(page->SelectedDaysPanel));
  triggers.Cancel();
}

TEST_F(JobAutomationPageTest, SavedDaysFollowTheRepetitionAndReachTheServer) {
  Open();
  PickTrigger("WEEKLY");
  TOVTable& days = *Module().SelectedDayDtlTable;
  // A stray weekday row above 7 goes on the next save; kept rows keep their ids.
  days.Insert();
  days.FieldByName(QStringLiteral("eventTriggerP"))->SetAsInteger(page->CurrentTriggerID());
  days.FieldByName(QStringLiteral("day"))->SetAsInteger(9);
  days.Post();
  ASSERT_TRUE(days.Locate(QStringLiteral("day"), OleVariant(int32_t(2)), {}));
  const int32_t mondayRow = days.GetRecordID();
  page->WeekdaysCheckList->SetItemChecked(6, true);  // Saturday
  page->DaysChanged();
  EXPECT_TRUE(page->DaysDirty);
  page->SaveSelectedDays();
  EXPECT_FALSE(page->DaysDirty);
  std::vector<int32_t> got;
  for (days.First(); !days.Eof(); days.Next()) got.push_back(days.FieldByName(QStringLiteral("day"))->AsInteger());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int32_t>{2, 5, 7}));
  ASSERT_TRUE(days.Locate(QStringLiteral("day"), OleVariant(int32_t(2)), {}));
  EXPECT_EQ(days.GetRecordID(), mondayRow) << "a kept row is not made anew";

  // Weekly to monthly: the month selector starts empty; day 5 picked keeps only the row of 5.
  const int monthly = int(std::find(page->RepetitionTypes.begin(), page->RepetitionTypes.end(), 4) - page->RepetitionTypes.begin());
  page->RepetitionTypeComboBox->SetItemIndex(monthly);
  page->RepetitionTypeComboBoxCloseUp();
  EXPECT_EQ(page->MonthDaysSelector->SelectedDays()->Count(), 0);
  EXPECT_TRUE(Visible(page->MonthDaysSelector));
  page->MonthDaysSelector->SelectedDays()->Add(QStringLiteral("5"));
  page->SaveSelectedDays();
  got.clear();
  for (days.First(); !days.Eof(); days.Next()) got.push_back(days.FieldByName(QStringLiteral("day"))->AsInteger());
  EXPECT_EQ(got, std::vector<int32_t>{5});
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
    asked << d.Text;
    return int(mrYes);
  };
  TOVTable* events = page->PickedEventTable();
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
  for (int i = 0; i < 200 && Picked("LkpStatus") == QStringLiteral("Running"); ++i) {
    QThread::msleep(100);
    clock.Step(TOVJobAutomationForm::PollInterval);
  }
  EXPECT_NE(Picked("LkpStatus"), QStringLiteral("Running"));
  EXPECT_FALSE(page->ResumeTimer->Enabled()) << "no polling once it ended";
  EXPECT_NE(Picked("realTimeLastExecutionDate"), QStringLiteral("Not Defined"));
  EXPECT_TRUE(page->StartButton->isEnabled());

  // Started again and stopped: Resume alone.
  page->StartButton->Click();
  ASSERT_EQ(Picked("LkpStatus"), QStringLiteral("Running"));
  asked.clear();
  page->StopButton->Click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("before stopping the event")));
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
  page->ResumeButton->Click();
  EXPECT_EQ(Picked("LkpStatus"), QStringLiteral("Stopped"));
}

TEST_F(JobAutomationPageTest, AnEventThatEndsWithErrorsShowsThem) {
  Open();
  PickEvent("ERRORS");
  OnMessage = [](const TModalDialog&) { return int(mrYes); };
  page->StartButton->Click();
  TDrivenClockScope clock;
  for (int i = 0; i < 100 && page->LastErrorsMemo->toPlainText().isEmpty(); ++i) {
    QThread::msleep(50);
    clock.Step(TOVJobAutomationForm::PollInterval);
  }
  EXPECT_FALSE(page->LastErrorsMemo->toPlainText().isEmpty());
  EXPECT_NE(Picked("LkpStatus"), QStringLiteral("Running"));
}

TEST_F(JobAutomationPageTest, RunButtonsNeedMoreThanReadAccessAndFollowTheServerOnAReadOnlyPage) {
  browser->Rights[JobAutomationVerbGUID] = 1;
  Open();
  PickEvent("PROGRESS");
  EXPECT_FALSE(page->StartButton->isEnabled()) << "read access";
  EXPECT_FALSE(page->AddEventToolButton->isEnabled());
  EXPECT_FALSE(page->ServiceNameComboBox->isEnabled());
  CloseDialog();

  browser->Rights[JobAutomationVerbGUID] = 0;
  Open(orvane::demo::kViewer);
  PickEvent("PROGRESS");
  ASSERT_TRUE(page->GetReadOnly()) << "the viewer's dialog is read-only";
  EXPECT_TRUE(page->StartButton->isEnabled()) << "the server accepts Start";
  EXPECT_FALSE(page->ResumeButton->isEnabled());
  EXPECT_FALSE(page->AddEventToolButton->isEnabled()) << "nothing to edit";
}

TEST_F(JobAutomationPageTest, AddingAServiceEventWithArgumentsOpensItsParametersAndDeletingCommits) {
  Open();
  OnForm = [&](QWidget* window) {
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
  EXPECT_EQ(Forms, (QStringList{QStringLiteral("Add Event"), QStringLiteral("Service Parameters")}));
  EXPECT_EQ(Picked("code"), QStringLiteral("NEWPROG"));
  EXPECT_EQ(page->EventTypePageControl->ActivePage(), page->ServiceSheet);
  dialog->ApplyChanges();
  EXPECT_EQ(StoredEvent("NEWPROG", u"ServiceName", u"BOServiceEvent"), QStringLiteral("Demo: Progress")) << "committed into the dialog's";

  // A group with steps, links and a trigger goes without a question.
  const int before = Messages.size();
  PickEvent("NIGHTLY");
  page->DeleteEventToolButton->click();
  EXPECT_EQ(Messages.size(), before);
  EXPECT_FALSE(Module().EventPickerTable->Locate(QStringLiteral("code"), OleVariant(QStringLiteral("NIGHTLY")), {}));
  dialog->ApplyChanges();
  EXPECT_EQ(StoredEvent("NIGHTLY", u"code"), QStringLiteral("(missing)"));
}

TEST_F(JobAutomationPageTest, AShellEventIsCommittedAtOnce) {
  Open();
  OnForm = [&](QWidget* window) {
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
  page->ServiceNameComboBoxChange();
  EXPECT_EQ(Forms, QStringList{QStringLiteral("Service Parameters")}) << "the new service takes arguments";
  EXPECT_TRUE(Module().EventParameterTable->IsEmpty()) << "BOItem went";
  EXPECT_EQ(page->CurrentServiceName, QStringLiteral("Demo: Progress"));
}

TEST_F(JobAutomationPageTest, SplittersAndThePickerChoiceAreKept) {
  Open();
  EXPECT_EQ(page->JobAutomationSplitter->Position(), 282);
  EXPECT_EQ(page->EventDtlSplitter->Position(), 210);
  page->JobAutomationSplitter->SetPosition(250);
  page->PickerComboBox->SetItemIndex(1);
  page->PickerComboBoxChange();
  CloseDialog();
  Open();
  EXPECT_EQ(page->JobAutomationSplitter->Position(), 250);
  EXPECT_EQ(page->PickerComboBox->ItemIndex(), 1);
  EXPECT_EQ(page->DetailPageControl->ActivePageIndex(), 1);
}
