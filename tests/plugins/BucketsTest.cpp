// The bucket series editor over the small demo's four series (weeks and
// months by the calendar, four-week periods of a fixed duration and manual
// planning periods), with its dialogs answered by the test; and the dialogs'
// rules.

#include <QtTest/QTest>
#include <cmath>

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBMemo_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/buckets/OVBucketsForm_FRM.h"
#include "plugins/buckets/OVBucketsPlugIn_CO.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

// On a twelve-hour clock 12 counts as 0 and PM adds twelve hours: 12:30 PM is 12 * 3600 + 30 * 60
// = 45000 seconds, 12:30 AM is 1800 and 1:00 PM is 46800. On a 24-hour clock the hour is taken as
// it stands, so 23:15 gives 83700.
TEST(BucketDialogs, TimeOfDayInTwelveAndTwentyFourHours) {
  const struct {
    int hour, minute;
    bool twelve, pm;
    int32_t seconds;
  } cases[] = {{12, 30, true, true, 45000}, {12, 30, true, false, 1800}, {1, 0, true, true, 46800},
               {11, 59, true, false, 43140}, {0, 0, false, false, 0},   {23, 15, false, false, 83700}};
  for (const auto& c : cases) EXPECT_EQ(BucketTimeOfDay(c.hour, c.minute, c.twelve, c.pm), c.seconds) << c.hour;
}

// The code is required for a series of any kind; a manual one needs nothing else. A calendar
// series also needs a time zone and a period type, and a fixed one a reference date and a real
// duration. Each block sets the fields step by step, so that the answer turns on the last one.
TEST(BucketDialogs, ASeriesIsConfirmedWithItsKindsFields) {
  TOVBucketTypeInfo manual;
  manual.Code = QStringLiteral("M");
  EXPECT_TRUE(CanConfirmBucketSeries(manual));
  manual.Code.clear();
  EXPECT_FALSE(CanConfirmBucketSeries(manual));
  TOVBucketTypeInfo calendar;
  calendar.Code = QStringLiteral("C");
  calendar.Kind = 1;
  calendar.PeriodType = 1;
  EXPECT_FALSE(CanConfirmBucketSeries(calendar));  // no time zone
  calendar.TimeZone = 0;  // UTC is a zone
  EXPECT_TRUE(CanConfirmBucketSeries(calendar));
  TOVBucketTypeInfo fixed;
  fixed.Code = QStringLiteral("F");
  fixed.Kind = 2;
  fixed.ReferenceDate = 47000;
  EXPECT_FALSE(CanConfirmBucketSeries(fixed));  // a zero duration
  // OVEmptyDuration is a marker and not a length, so it must be refused like zero even though it
  // is a value of its own.
  fixed.Duration = OVEmptyDuration;  // a text that is no duration
  EXPECT_FALSE(CanConfirmBucketSeries(fixed));
  fixed.Duration = 3600;
  EXPECT_TRUE(CanConfirmBucketSeries(fixed));
}

// The plug-in services double extended by the mapper service, so that one object answers for both
// interfaces.
class TBucketsServices : public TImplements<TPlugInServicesDouble, IOVMapperService> {
  OV_CLASS(TBucketsServices, TPlugInServicesDouble)
 public:
  // The form reads its texts through the services, so the plug-in's own string table is loaded
  // into the double.
  TBucketsServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_BUCKETS_STRINGS))); }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  // Makes a new mapper on each call and hands its ownership to the ComPtr. An unknown name gives
  // an empty pointer, not a failure.
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name == QStringLiteral("TypeStatusMapper"))
      return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
    if (name == QStringLiteral("ParametersMapper"))
      return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinParametersMapper));
    return {};
  }
};

// Opens the editor as a view of the plug-in and supplies the shared helpers. The form's dialogs
// are replaceable functions, so each test answers them in code; the questions asked and the answer
// given to them live in the two members at the end.
class BucketsTest : public TPlugInViewFixture<TOVBucketsPlugin, TBucketsServices> {
 protected:
  TOVBucketsForm* Open() {
    // Null when the verb gives no such form. The logged errors are then reported as failures, so
    // that the cause shows next to the test's own assertion.
    auto* applet = dynamic_cast<TOVBucketsForm*>(Execute(BucketsVerbGUID));
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 900, 560);
      applet->Show();
      // Stands in for the message box. It captures the fixture, so a test can change Answer
      // between two questions.
      applet->Ask = [this](const QString& question) {
        Questions << question;
        return Answer;
      };
    }
    // Lets the events posted by opening and showing run before a test looks at the form.
    QCoreApplication::processEvents();
    return applet;
  }
  void Close(TOVBucketsForm* applet) {
    // Closes through the contained interface; the posted events are then delivered so that pending
    // work of the form ends within this test.
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Moves the form's current series as well as returning its id, so the tests also use it to
  // select a series. Returns -1 when no series has that code, which is why they check for 0 or
  // more.
  static int32_t Locate(TOVBucketsForm* applet, const char* code) {
    TOVTable& series = *applet->DataModule->BucketTypeTable;
    if (!series.Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {})) return -1;
    return series.FieldByName("id")->AsInteger();
  }
  // Compares with OleFalse because a true OLE boolean is -1 and not 1.
  static bool Visible(TOVBucketsForm* applet, int32_t button) {
    return applet->GetToolbarButtonVisibleState(button) != OleFalse;
  }
  static bool Enabled(TOVBucketsForm* applet, int32_t button) {
    return applet->GetToolbarButtonEnabledState(button) != OleFalse;
  }
  // Walks the table that the form displays and leaves its cursor behind the last period, so the
  // current period is lost.
  static std::vector<double> Starts(TOVBucketsForm* applet) {
    std::vector<double> starts;
    TOVTable& periods = *applet->DataModule->DisplayedBucketPeriodTable;
    for (periods.First(); !periods.Eof(); periods.Next()) starts.push_back(periods.FieldByName("startDate")->AsFloat());
    return starts;
  }
  // Builds a master from another demo applet and adds the given series id to its data, which is
  // enough for the editor to find the series to show.
  ComPtr<IOVMasterData> Master(int32_t series) {
    auto* sites = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master"), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    master->Add(QStringLiteral("BOBucketType.Id"), 0, OleVariant(series));
    return master;
  }

  // Shares the form's data module, so the dialog's lookups read the same data. It is shown without
  // a modal loop; the isVisible checks in the tests need it on screen.
  TOVAddBucketModalForm* AddDialog(TOVBucketsForm* applet) {
    auto* dialog = TOVForm::Create<TOVAddBucketModalForm>(
        TOVContainedFormArgs{QStringLiteral("Add Bucket Series"), Container(view), {}, 0, {}}, applet->DataModule);
    dialog->Show();
    return dialog;
  }
  // The dialog's rule is read from its OK button, as a user would meet it.
  static bool CanConfirm(TOVAddBucketModalForm* dialog) {
    return dialog->ModalButtonBar->EnabledButtons().Contains(ovmbOk);
  }

  QStringList Questions;
  // The default refuses, so a test must agree explicitly before anything is deleted.
  bool Answer = false;
};

// The formats carry no AM/PM marker, which makes the clock a 24-hour one. A default
// TFormatSettings serves as the twelve-hour counterpart.
TFormatSettings TwentyFourHourSettings() {
  TFormatSettings settings;
  settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
  settings.ShortTimeFormat = QStringLiteral("hh:nn");
  return settings;
}

// The current series decides which page is shown and which commands make sense: Generate for
// calendar and fixed series, New Period for manual ones. The two flags are therefore opposite in
// each row of the table.
TEST_F(BucketsTest, TheKindPageGenerateAndNewPeriodFollowTheSeriesClass) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->DataModule->BucketTypeTable->RecordCount(), 4);
  const struct {
    const char* code;
    // A pointer to member, because the page objects exist only once the form is open; it is
    // resolved against the applet in the loop.
    TTabSheet* TOVBucketsForm::*page;
    bool generate, newPeriod;
  } cases[] = {{"WEEK", &TOVBucketsForm::CalendarTabSheet, true, false},
               {"MONTH", &TOVBucketsForm::CalendarTabSheet, true, false},
               {"4WEEKS", &TOVBucketsForm::ManualTabSheet, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_GE(Locate(applet, c.code), 0);
    EXPECT_EQ(applet->KindPageControl->ActivePage(), applet->*c.page);
    EXPECT_EQ(Enabled(applet, applet->GenerateButton), c.generate);
    // The menu item's state is worked out when the menu pops up, so the handler is run before the
    // item is read.
    applet->CalendarPopupMenuPopup();
    EXPECT_EQ(applet->NewPeriodMenuItem->Enabled(), c.newPeriod);
    EXPECT_EQ(applet->Calendar->PopupMenu() == applet->CalendarPopupMenu, c.newPeriod);
  }
  // Weekly periods name their weekday, monthly ones the day of the month.
  Locate(applet, "WEEK");
  // isHidden asks for the control's own flag, which holds even if a parent is not on screen;
  // isVisible would depend on the parents too.
  EXPECT_FALSE(applet->WeekDayComboBox->isHidden());
  EXPECT_TRUE(applet->DayEdit->isHidden());
  EXPECT_EQ(applet->WeekDayComboBox->currentText(), QStringLiteral("Monday"));
  EXPECT_FALSE(applet->PeriodTypeComboBox->currentText().isEmpty());
  EXPECT_EQ(applet->TimeZoneComboBox->currentText(), QStringLiteral("UTC")) << "time zone 0";
  Locate(applet, "MONTH");
  EXPECT_TRUE(applet->WeekDayComboBox->isHidden());
  EXPECT_FALSE(applet->DayEdit->isHidden());
  EXPECT_EQ(applet->DayEdit->Text(), QStringLiteral("1"));
  // The fixed-duration series.
  TOVTable& series = *applet->DataModule->BucketTypeTable;
  bool fixed = false;
  // The fixed series is looked for by its kind and not by a code. Leaving the loop early keeps it
  // the current row, on which the expectations below rely.
  for (series.First(); !series.Eof(); series.Next())
    if (applet->DataModule->CurrentKind() == ovbkFixedDuration) {
      fixed = true;
      break;
    }
  ASSERT_TRUE(fixed);
  EXPECT_EQ(applet->KindPageControl->ActivePage(), applet->FixedDurationTabSheet);
  EXPECT_TRUE(Enabled(applet, applet->GenerateButton));
  Close(applet);
}

// Edits made in the side controls must put the table into edit state by themselves and reach the
// stored record, including the fields derived from it.
TEST_F(BucketsTest, TheDefinitionAndDescriptionAreEditedInPlace) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t week = Locate(applet, "WEEK");
  ASSERT_GE(week, 0);
  TOVTable& series = *applet->DataModule->BucketTypeTable;
  EXPECT_EQ(applet->DescriptionMemo->toPlainText(), series.FieldByName("description")->AsString());
  EXPECT_EQ(applet->DescriptionPanel->Height(), 190);
  EXPECT_EQ(applet->HelpContext, 11400);
  // Picking a weekday and writing a description change the series.
  emit applet->WeekDayComboBox->activated(2);
  applet->DescriptionMemo->SetLines({QStringLiteral("Weeks from Tuesday")});
  ASSERT_EQ(series.State(), dsEdit);
  series.Post();
  // Closing and reopening drops the buffered rows, so the values that follow come from the stored
  // data. The cursor has to be placed on the series again.
  series.Close();
  series.Open();
  ASSERT_GE(Locate(applet, "WEEK"), 0);
  EXPECT_EQ(series.FieldByName("[BOCalendarBucketType].day")->AsInteger(), 2);
  EXPECT_EQ(series.FieldByName("WeekDaysStr")->AsString(), QStringLiteral("Tuesday"));
  EXPECT_EQ(series.FieldByName("description")->AsString(), QStringLiteral("Weeks from Tuesday"));
  EXPECT_EQ(applet->WeekDayComboBox->currentText(), QStringLiteral("Tuesday"));
  // The pane is never taller than 210.
  applet->DescriptionPanel->SetHeight(300);
  EXPECT_EQ(applet->DescriptionPanel->Height(), 210);
  Close(applet);
}

// The service is replaced by a function that records its arguments and finishes at once with a
// chosen status, so the test covers the form's part alone: what it passes, when it is busy and
// when it refreshes.
TEST_F(BucketsTest, GenerationArgumentsAndAFailureThatRefreshesNothing) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t week = Locate(applet, "WEEK");
  std::vector<int32_t> counts;  // the arguments given a value
  std::vector<OleVariant> seriesArgument;
  int32_t status = 0;
  applet->DataModule->StartService = [&](IOVDBService*, const std::function<void(int32_t)>& done) {
    TOVDBService& service = *applet->DataModule->GenerateBucketService;
    int32_t given = 0;
    for (int32_t i = 0; i < service.GetArgumentCount(); ++i) {
      // An argument counts as given if it is neither null nor empty, which tells a left-out series
      // from one that was passed.
      const OleVariant value = service.GetArgument(i)->Get_Value();
      if (!value.IsNull() && !value.IsEmpty()) ++given;
    }
    counts.push_back(given);
    seriesArgument.push_back(service.GetArgument(2)->Get_Value());
    // The busy state must be set before the service starts, or a second run could be started
    // meanwhile.
    EXPECT_TRUE(applet->GetBusy());
    // The status is captured by reference, so the assignment further down turns the same function
    // into a failing service.
    done(status);
  };
  bool all = true;
  applet->RunGenerateDialog = [&](TDateTime& from, TDateTime& to, bool& every) {
    // The range offered begins today at midnight: truncating the date number cuts off the time of
    // day.
    EXPECT_EQ(from, std::trunc(double(Now())));
    to = from + 7;
    every = all;
    return true;
  };
  int reopened = 0;
  // Counts how often the displayed periods are read again, which is how a refresh is seen from
  // outside.
  applet->DataModule->DisplayedBucketPeriodTable->AfterOpen = [&](TDataSet*) { ++reopened; };
  applet->Generate();
  all = false;
  applet->Generate();
  ASSERT_EQ(counts.size(), 2u);
  // For all series only the two ends of the range are passed; for a single one its id is the third
  // argument.
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 3);
  EXPECT_EQ(seriesArgument[1].ToInteger(), week);
  EXPECT_EQ(reopened, 2);
  EXPECT_FALSE(applet->GetBusy());
  // The remembered range is offered again.
  EXPECT_EQ(applet->GenerateTo, std::trunc(double(Now())) + 7);
  // A status other than 0 is a failure. The periods are not read again, so the count stays at 2,
  // but the busy state must still end.
  status = 1;
  applet->Generate();
  EXPECT_EQ(reopened, 2);
  EXPECT_FALSE(applet->GetBusy());
  // Cancel starts nothing.
  applet->RunGenerateDialog = [](TDateTime&, TDateTime&, bool&) { return false; };
  applet->Generate();
  // Three starts: all series, one series and the failed run. The cancelled dialog adds none.
  EXPECT_EQ(counts.size(), 3u);
  Close(applet);
}

// Runs the real service from start to end, in contrast to the test with the recorded arguments,
// and compares the periods it leaves behind with those that were there before.
TEST_F(BucketsTest, GeneratingTheWeeklySeriesOverFourWeeksShowsTheServicesPeriods) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_GE(Locate(applet, "WEEK"), 0);
  // Four weeks after the horizon: the demo's weekly periods are held by capacities and sourcing profiles.
  const double day0 = 25569.0 + double(orvane::demo::kHorizonEnd) / 86400 + 28;
  applet->RunGenerateDialog = [&](TDateTime& from, TDateTime& to, bool& all) {
    from = day0;
    to = day0 + 28;
    all = false;
    return true;
  };
  std::vector<int32_t> oldIds;
  TOVTable& periods = *applet->DataModule->DisplayedBucketPeriodTable;
  // The ids are collected before the run, so that newly made periods can be told from kept ones.
  for (periods.First(); !periods.Eof(); periods.Next()) oldIds.push_back(periods.FieldByName("id")->AsInteger());
  applet->Generate();
  // The service works in the background. Both conditions are awaited, because the form is busy
  // until it has taken in the result, and events must keep running meanwhile.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000));
  std::vector<double> starts;
  std::vector<int32_t> newIds;
  for (periods.First(); !periods.Eof(); periods.Next()) {
    const double start = periods.FieldByName("startDate")->AsFloat();
    // The window includes its start and excludes its end: a period starting exactly at day0 + 28
    // belongs to the next range.
    if (start < day0 || start >= day0 + 28) continue;
    starts.push_back(start);
    newIds.push_back(periods.FieldByName("id")->AsInteger());
  }
  // Four Mondays at midnight, each period made anew by the service.
  EXPECT_EQ(starts, (std::vector<double>{day0, day0 + 7, day0 + 14, day0 + 21}));
  for (int32_t id : newIds) EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), id), 0) << id;
  // The generated periods count as unsaved changes of the plan until someone saves it.
  EXPECT_TRUE(applet->GetDirty());
  // The calendar shows them too.
  EXPECT_GE(applet->Calendar->NormalPeriods()->Count(), 1);
  Close(applet);
}

// An empty series has no period to lead the calendar to a month, so the current one is shown. The
// test then adds a period by hand and checks that a calendar series refuses one.
TEST_F(BucketsTest, ANewManualSeriesShowsTheCurrentMonthAndTakesNewPeriods) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_GE(Locate(applet, "WEEK"), 0);
  // Takes the place of the dialog: it sees the values offered and changes them in place, and
  // returning true confirms them.
  applet->RunAddSeriesDialog = [](TOVBucketTypeInfo& info) {
    EXPECT_EQ(info.Kind, ovbkCalendar);  // the shown series' kind is offered
    info.Kind = ovbkManual;
    info.Code = QStringLiteral("TEST-MANUAL");
    return true;
  };
  applet->AddSeries();
  TOVTable& series = *applet->DataModule->BucketTypeTable;
  EXPECT_EQ(series.FieldByName("code")->AsString(), "TEST-MANUAL");
  EXPECT_EQ(series.RecordCount(), 5);
  EXPECT_EQ(applet->DataModule->CurrentKind(), ovbkManual);
  EXPECT_TRUE(Starts(applet).empty());
  uint16_t year = 0, month = 0, day = 0;
  DecodeDate(Now(), year, month, day);
  EXPECT_EQ(applet->Calendar->GetYear(), year);
  EXPECT_EQ(applet->Calendar->GetMonth(), month);
  // The month box counts from 0 while the calendar's months count from 1, so March is item 2.
  EXPECT_EQ(applet->MonthComboBox->ItemIndex(), month - 1);
  EXPECT_FALSE(Enabled(applet, applet->GenerateButton));
  // New Period writes the chosen start through AddPeriod.
  const TDateTime start = EncodeDate(2027, 3, 8) + 0.25;
  applet->RunNewPeriodDialog = [&](TDateTime& date) {
    date = start;
    return true;
  };
  applet->NewPeriod();
  ASSERT_EQ(Starts(applet).size(), 1u);
  // The tolerance of 1e-6 days is under a tenth of a second; it allows for rounding when the start
  // is stored and read back.
  EXPECT_NEAR(Starts(applet)[0], double(start), 1e-6);
  EXPECT_EQ(applet->DataModule->BucketPeriodTable->RecordCount(), 1);
  // A calendar series is offered no new period.
  ASSERT_GE(Locate(applet, "MONTH"), 0);
  const size_t monthPeriods = Starts(applet).size();
  // The dialog function set above would still confirm a date, so the unchanged count shows that
  // the kind of the series stops the command.
  applet->NewPeriod();
  EXPECT_EQ(Starts(applet).size(), monthPeriods);
  Close(applet);
}

// The same command runs twice with opposite answers: refusal keeps all four series, and agreement
// removes the one named in the question.
TEST_F(BucketsTest, DeleteAsksBeforeASeriesGoesWithItsPeriods) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_GE(Locate(applet, "4WEEKS"), 0);
  Answer = false;
  applet->DeleteSeries();
  ASSERT_EQ(Questions.size(), 1);
  EXPECT_TRUE(Questions[0].contains("4WEEKS"));
  EXPECT_EQ(applet->DataModule->BucketTypeTable->RecordCount(), 4);
  Answer = true;
  applet->DeleteSeries();
  EXPECT_EQ(applet->DataModule->BucketTypeTable->RecordCount(), 3);
  EXPECT_LT(Locate(applet, "4WEEKS"), 0);
  Close(applet);
}

// As a detail the form takes its series from the master, so the commands for choosing, adding and
// deleting one disappear, and they return when the connection closes.
TEST_F(BucketsTest, AsADetailItShowsTheMastersSeriesWithoutAddDeleteAndToggle) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  const int32_t month = Locate(applet, "MONTH");
  // Another series is made current first, so that showing MONTH can only come from the master.
  ASSERT_GE(Locate(applet, "WEEK"), 0);
  ComPtr<IOVMasterData> master = Master(month);
  // The buttons go as soon as the connection is being made, before the master has sent any data.
  applet->NewMasterConnecting(master.get());
  for (int32_t button : {applet->AddButton, applet->DeleteButton, applet->ToggleButton})
    EXPECT_FALSE(Visible(applet, button));
  // The notification is what moves the form to the master's series.
  applet->Notified(master.get(), true);
  EXPECT_EQ(applet->DataModule->BucketTypeTable->FieldByName("id")->AsInteger(), month);
  EXPECT_FALSE(applet->CenterPanel->isHidden());
  applet->MasterConnectionClosing(master.get());
  for (int32_t button : {applet->AddButton, applet->DeleteButton, applet->ToggleButton})
    EXPECT_TRUE(Visible(applet, button));
  // The series list must be open again as well, or the user would be left without a way to pick a
  // series.
  EXPECT_TRUE(applet->GetToolbarButtonDownState(applet->ToggleButton) != OleFalse);
  EXPECT_FALSE(applet->SeriesPanel->isHidden());
  Close(applet);
}

// The same time must come out of either clock: 1:05 PM and 13:05 are both 13 * 3600 + 5 * 60 =
// 47100 seconds.
TEST_F(BucketsTest, TheAddDialogReadsTheTimeOfDayInTheLocalesClock) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  const struct {
    bool twelve;
    int hour, minute;
    bool pm;
    int32_t seconds;
  } cases[] = {{true, 12, 30, true, 45000}, {true, 12, 30, false, 1800}, {true, 1, 5, true, 47100},
               {false, 0, 0, false, 0},     {false, 13, 5, false, 47100}};
  for (const auto& c : cases) {
    // The settings are exchanged before the dialog is made, since it arranges its time fields by
    // them, and are restored at the end of each round.
    TFormatSettingsScope scope(c.twelve ? TFormatSettings() : TwentyFourHourSettings());
    TOVAddBucketModalForm* dialog = AddDialog(applet);
    dialog->SetKind(ovbkCalendar);
    EXPECT_EQ(dialog->TwelveHourTime(), c.twelve);
    EXPECT_EQ(dialog->AmPmComboBox->isVisible(), c.twelve);
    // Start values: 12 AM or 0, and the clock's range of hours.
    EXPECT_EQ(dialog->HourEdit->Value(), c.twelve ? 12 : 0);
    EXPECT_EQ(dialog->Info().Time, 0);
    EXPECT_EQ(dialog->HourEdit->MinValue(), c.twelve ? 1 : 0);
    EXPECT_EQ(dialog->HourEdit->MaxValue(), c.twelve ? 12 : 23);
    // The minute sits beside the AM/PM box, or in its place.
    EXPECT_EQ(dialog->MinuteLabel->Left() > dialog->AmPmComboBox->Left(), c.twelve);
    dialog->HourEdit->SetValue(c.hour);
    dialog->MinuteEdit->SetValue(c.minute);
    // On the 24-hour clock the hidden box stays on its first entry and must not count: 13:05 still
    // gives 47100.
    dialog->AmPmComboBox->SetItemIndex(c.pm ? 1 : 0);
    EXPECT_EQ(dialog->Info().Time, c.seconds) << c.hour << ":" << c.minute << (c.pm ? " PM" : "");
    dialog->ContainedInterface()->Close();
  }
  Close(applet);
}

// Goes through the kinds in one dialog, emptying one required field at a time. OK must follow, and
// the height must follow the page shown.
TEST_F(BucketsTest, TheAddDialogConfirmsASeriesWithItsKindsFieldsAndGrowsForAPage) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVAddBucketModalForm* dialog = AddDialog(applet);
  // Start values: no code, manual, the default zone (UTC) and period type 1.
  EXPECT_FALSE(CanConfirm(dialog));
  EXPECT_EQ(dialog->Info().Kind, ovbkManual);
  EXPECT_EQ(dialog->Info().TimeZone, 0);
  EXPECT_EQ(dialog->Info().PeriodType, 1);
  const int bare = dialog->height();
  // Without a page the dialog is exactly as high as its three fixed parts; this is the base for
  // the heights below.
  EXPECT_EQ(bare, dialog->CodePanel->Height() + dialog->KindRadioGroup->Height() + dialog->ModalButtonBar->Height());
  dialog->CodeEdit->SetText(QStringLiteral("NEW"));
  EXPECT_TRUE(CanConfirm(dialog));

  dialog->SetKind(ovbkCalendar);
  EXPECT_EQ(dialog->height(), bare + 140);
  EXPECT_TRUE(dialog->CalendarPanel->isVisible());
  EXPECT_FALSE(dialog->FixedDurationPanel->isVisible());
  // OK stays available after the change of kind, because the start values already name a zone and
  // a period type.
  EXPECT_TRUE(CanConfirm(dialog));
  dialog->TimeZoneComboBox->SetKeyValue(OleVariant::Null());
  // The checks do not follow a value set in code by themselves here, so the update that a user's
  // edit would cause is run by hand.
  dialog->UpdateDialog();
  EXPECT_FALSE(CanConfirm(dialog)) << "no time zone";
  // The zone is put back first, so that the missing period type alone accounts for the next
  // refusal.
  dialog->TimeZoneComboBox->SetKeyValue(OleVariant(0));
  dialog->PeriodTypeComboBox->SetKeyValue(OleVariant::Null());
  dialog->UpdateDialog();
  EXPECT_FALSE(CanConfirm(dialog)) << "no period type";

  dialog->SetKind(ovbkFixedDuration);
  // The fixed page replaces the calendar page instead of adding to it, so the height grows by 140
  // only once.
  EXPECT_EQ(dialog->height(), bare + 140);
  EXPECT_TRUE(dialog->FixedDurationPanel->isVisible());
  dialog->DurationEdit->SetAsSeconds(0);
  dialog->UpdateDialog();
  EXPECT_FALSE(CanConfirm(dialog)) << "a zero duration";
  dialog->DurationEdit->SetAsSeconds(28 * 86400);
  dialog->UpdateDialog();
  // The period type is still empty from the step before, yet OK is offered: fields of another kind
  // do not count.
  EXPECT_TRUE(CanConfirm(dialog));
  // Date number 0 stands for no date, so it is refused.
  dialog->ReferenceDateEdit->SetDateTime(0);
  dialog->UpdateDialog();
  EXPECT_FALSE(CanConfirm(dialog)) << "no reference date";

  dialog->CodeEdit->SetText(QString());
  dialog->SetKind(ovbkManual);
  // Back to a manual series the page goes and the dialog shrinks to its bare height. The code was
  // cleared as well, and that is what withholds OK.
  EXPECT_EQ(dialog->height(), bare);
  EXPECT_FALSE(CanConfirm(dialog));
  dialog->ContainedInterface()->Close();
  Close(applet);
}

// The period type decides which control supplies the day and within which limits. One dialog goes
// through the types in order, so each step must also undo what the one before it set.
TEST_F(BucketsTest, TheAddDialogsDayFollowsThePeriodTypesOrdinal) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  TOVAddBucketModalForm* dialog = AddDialog(applet);
  dialog->SetKind(ovbkCalendar);
  // The weekday is chosen once, up front. Types 2 and 3 report this 3, while type 1 reports 0 and
  // so does not pick it up.
  dialog->WeekDayComboBox->SetKeyValue(OleVariant(3));
  const struct {
    int32_t periodType;
    bool dayNumber, readOnly;
    int minimum, maximum, day;
  } cases[] = {{1, true, true, 0, 0, 0},    {2, false, false, 0, 6, 3}, {3, false, false, 0, 6, 3},
               {4, true, false, 1, 31, 15}, {5, false, false, 1, 31, 0}};
  for (const auto& c : cases) {
    dialog->PeriodTypeComboBox->SetKeyValue(OleVariant(c.periodType));
    dialog->UpdateDialog();
    // Set only after the update, when the range has become 1 to 31; under the range of an earlier
    // type 15 would lie outside the limits.
    if (c.periodType == 4) dialog->DayEdit->SetValue(15);
    EXPECT_EQ(dialog->DayEdit->isVisible(), c.dayNumber) << c.periodType;
    EXPECT_EQ(dialog->WeekDayComboBox->isVisible(), !c.dayNumber) << c.periodType;
    EXPECT_EQ(dialog->DayEdit->isReadOnly(), c.readOnly) << c.periodType;
    EXPECT_EQ(dialog->DayEdit->MinValue(), c.minimum) << c.periodType;
    EXPECT_EQ(dialog->DayEdit->MaxValue(), c.maximum) << c.periodType;
    EXPECT_EQ(dialog->Info().Day, c.day) << c.periodType;
  }
  dialog->ContainedInterface()->Close();
  Close(applet);
}

// The two ends push each other so that the range never runs backwards, without a message. A text
// that cannot be read as a date is reported on confirming and keeps the dialog open.
TEST_F(BucketsTest, TheGenerationDialogKeepsItsEndsInOrderAndRefusesATextThatIsNoDate) {
  TOVBucketsForm* applet = Open();
  ASSERT_TRUE(applet);
  auto* dialog = TOVForm::Create<TOVGeneratePeriodsModalForm>(
      TOVContainedFormArgs{QStringLiteral("Generate Buckets"), Container(view), {}, 0, {}});
  dialog->Show();
  // Focus changes reach a widget only in the active window, and the edits take over typed text
  // when they lose the focus.
  QApplication::setActiveWindow(dialog);
  QStringList shown;
  // Catches the message boxes, answers them with OK and keeps their texts, so that both a missing
  // and an unexpected message show up.
  TModalDialogHookScope hook([&](const TModalDialog& message) {
    shown << message.Text;
    return int(mrOk);
  });
  const TDateTime day = EncodeDate(2027, 3, 8);
  dialog->FromEdit->SetDateTime(day);
  dialog->ToEdit->SetDateTime(day + 7);
  // The user types an end past the other and goes to the next field.
  auto type = [dialog](TOVDateTimeEdit* edit, const QString& text) {
    edit->MaskEdit()->setFocus();
    edit->MaskEdit()->setText(text);
    dialog->AllBucketSeriesCheckBox->setFocus();
  };
  // The range was 8 to 15 March. A start of 18 March lies past the end, so the end moves to 18
  // March as well.
  type(dialog->FromEdit, SysDateToStr(day + 10));
  EXPECT_EQ(dialog->ToEdit->GetDateTime(), day + 10);
  // The other direction: an end of 10 March lies before the start of 18 March and pulls the start
  // back to it.
  type(dialog->ToEdit, SysDateToStr(day + 2));
  EXPECT_EQ(dialog->FromEdit->GetDateTime(), day + 2);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();

  // The mask is removed so that the text reaches the edit exactly as written, and it is set
  // without a focus change so that Confirm is the first to read it.
  dialog->ToEdit->MaskEdit()->SetEditMask(QString());
  dialog->ToEdit->MaskEdit()->SetText(QStringLiteral("99/99/2027"));
  dialog->Confirm();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("99/99/2027")) << shown[0].toStdString();
  EXPECT_EQ(dialog->ModalResultCode, 0);  // the dialog stays open
  // A readable end, 12 March, lies after the start of 10 March, so the same dialog can now be
  // confirmed and no second message appears.
  dialog->ToEdit->SetDateTime(day + 4);
  dialog->Confirm();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  Close(applet);
}

}  // namespace
