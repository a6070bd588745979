/*
 * Drives the date-time dialog, the edit that opens it and the data-bound edit with synthetic keys
 * and clicks, and checks the values, texts and colours that result. One fixture serves all three
 * suites through aliases: it points the registry at a temporary directory and hooks modal dialogs,
 * sending a date-time dialog to the test's own answer function and recording the text of other
 * dialogs. The edit fixtures put the edit on a form beside a second control that can take the
 * focus. The data fixture extends that with a two-row data set and a bound edit.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>
#include <cmath>
#include <functional>

#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVDateTimeEdit.h"
#include "foundation/OVDateGroup_UNT.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Spin.h"
#include "tests/platform/vcl/TestDataSet.h"
#include "tests/support/TestLocales.h"

namespace {

// Midnight of the day. A TDateTime counts days, so tests add a time as a fraction: + 0.5 is noon.
TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

// Hives of their own; messages are noted and the date-time dialog is
// answered by pick (mrCancel without one).
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the reset, so that a start of week looked up afterwards comes from this test's
    // directory.
    qputenv("OV_REGISTRY_DIR", m_dir.path().toLocal8Bit());
    ResetOVStartOfWeek();
  }
  void TearDown() override {
    // Undone in the same order as in SetUp, so that nothing read from this test's directory
    // carries over to the next test.
    qunsetenv("OV_REGISTRY_DIR");
    ResetOVStartOfWeek();
  }

  QTemporaryDir m_dir;
  QStringList messages;
  // Lambdas stored here capture a test's locals by reference, so no dialog may open after the test
  // body has returned.
  std::function<int(TOVDateTimeDialog&)> pick;
  // Declared last on purpose: members are destroyed in reverse order, so the hook goes before the
  // messages and pick that its lambda uses.
  TModalDialogHookScope hook{[this](const TModalDialog& dialog) {
    // The cast gives null for a message box, which then falls through to the recording below and
    // is answered with OK.
    if (auto* picker = dynamic_cast<TOVDateTimeDialog*>(dialog.Window)) return pick ? pick(*picker) : mrCancel;
    messages << dialog.Text;
    return mrOk;
  }};
};

using OVDateTimeDialog = DateTimeTest;

// 31 January has no counterpart in February, so the day is cut to the last of the month: 28 in
// 2023, 29 in the leap year 2024. The half day must survive the change.
TEST_F(OVDateTimeDialog, AMonthOrYearChosenKeepsTheDayInsideTheMonth) {
  TOVDateTimeDialog dialog(nullptr);
  const struct {
    int year;
    int day;
  } cases[] = {{2023, 28}, {2024, 29}};
  for (const auto& c : cases) {
    dialog.SetDateTime(Day(c.year, 1, 31) + 0.5);
    EXPECT_EQ(dialog.MonthComboBox()->ItemIndex(), 0);
    EXPECT_EQ(dialog.YearEdit()->Value(), c.year);
    dialog.MonthComboBox()->setFocus();
    QTest::keyClick(dialog.MonthComboBox(), Qt::Key_Down);  // the user chooses February
    EXPECT_EQ(dialog.Calendar()->CalendarDate(), Day(c.year, 2, c.day));
    EXPECT_DOUBLE_EQ(dialog.GetDateTime(), Day(c.year, 2, c.day) + 0.5);
  }
  // Only the year changes here, but 2023 has no 29 February, so the same cut applies.
  dialog.YearEdit()->SetValue(2023);  // from 29 February 2024
  EXPECT_EQ(dialog.Calendar()->CalendarDate(), Day(2023, 2, 28));
  // The cut is lasting: the buttons step month by month from the 28th and do not return to the
  // 31st that was set at first.
  dialog.NextBitBtn()->click();
  EXPECT_EQ(dialog.Calendar()->CalendarDate(), Day(2023, 3, 28));
  EXPECT_EQ(dialog.MonthComboBox()->ItemIndex(), 2);
  dialog.PreviousBitBtn()->click();
  dialog.PreviousBitBtn()->click();
  EXPECT_EQ(dialog.Calendar()->CalendarDate(), Day(2023, 1, 28));
  EXPECT_EQ(dialog.MonthComboBox()->Text(), "January");
}

TEST_F(OVDateTimeDialog, StartsTheWeekOnTheUsersDay) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\software\\temp", true));
  registry.WriteString("{71458671-3CE7-11D2-9BC4-00805F4955AC}", "3");  // Tuesday, as the shell writes it
  // Repeated here because the reset in SetUp ran before the value was written.
  ResetOVStartOfWeek();
  TOVDateTimeDialog dialog(nullptr);
  // The registry text 3 and the calendar's 2 mean the same day, so the reader subtracts one.
  EXPECT_EQ(dialog.Calendar()->StartOfWeek(), 2);
  // Cell (0, 0) is the first weekday heading, which shows that the columns really begin on that
  // day.
  EXPECT_EQ(dialog.Calendar()->GetCellText(0, 0), FormatSettings().ShortDayNames[2]);
}

TEST_F(OVDateTimeDialog, ReopensWhereItWasLeftInsideTheScreen) {
  const QString path = "Software\\Fennmoor\\Test";
  int left = -1, top = -1;
  // Runs while the dialog is open, so it sees the final position. Answering with Cancel shows that
  // the place is stored even then.
  pick = [&](TOVDateTimeDialog& dialog) {
    left = dialog.x();
    top = dialog.y();
    return mrCancel;
  };
  {
    TOVDateTimeDialog dialog(nullptr);
    dialog.SetRegistryPath(path);
    dialog.ShowModal();
    // With nothing stored under the path, the dialog is centred.
    EXPECT_EQ(left, (Screen().Width() - dialog.width()) / 2);
    EXPECT_EQ(top, (Screen().Height() - dialog.height()) / 2);
  }
  TRegistry registry;
  // The false forbids creating the key, so this fails unless closing the dialog has written it.
  ASSERT_TRUE(registry.OpenKey(path, false));
  EXPECT_EQ(registry.ReadInteger("ModalDateTimeDialogLeft"), left);
  EXPECT_EQ(registry.ReadInteger("ModalDateTimeDialogTop"), top);

  TOVDateTimeDialog dialog(nullptr);
  // From here half of the dialog would hang over the right edge, while a top of 20 fits. So the
  // left is pulled back to the screen width less the dialog width, and the top is kept.
  registry.WriteInteger("ModalDateTimeDialogLeft", Screen().Width() - dialog.width() / 2);
  registry.WriteInteger("ModalDateTimeDialogTop", 20);
  dialog.SetRegistryPath(path);
  dialog.ShowModal();
  EXPECT_EQ(left, Screen().Width() - dialog.width());
  EXPECT_EQ(top, 20);
}

// Dates that are too early move to 2 January 1970 and dates that are too late to 17 January 2038,
// with one message for each correction.
TEST_F(OVDateTimeDialog, CorrectsDatesOutOfRangeAndKeepsThemFromOk) {
  TOVDateTimeDialog dialog(nullptr);
  dialog.SetDateTime(Day(1969, 12, 31));
  EXPECT_EQ(messages, QStringList({"Invalid Date"}));
  EXPECT_EQ(dialog.Calendar()->CalendarDate(), Day(1970, 1, 2));

  int asked = 0;
  // Called once for each attempt to close. The first call sets a date past the range and answers
  // OK, which is refused and the date corrected; the second OK then finds a valid date.
  pick = [&](TOVDateTimeDialog& d) {
    if (++asked == 1) d.Calendar()->SetCalendarDate(Day(2038, 12, 31));
    return mrOk;
  };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(asked, 2);  // the first OK was refused
  // One message from SetDateTime above and one from the refused OK.
  EXPECT_EQ(messages.size(), 2);
  EXPECT_EQ(dialog.Calendar()->CalendarDate(), Day(2038, 1, 17));
}

TEST_F(OVDateTimeDialog, WithoutTimePanelEndsBelowTheButtons) {
  TOVDateTimeDialog dialog(nullptr);
  EXPECT_TRUE(dialog.DisplayTimePanel());
  dialog.SetDisplayTimePanel(false);
  EXPECT_FALSE(dialog.DisplayTimePanel());
  // The time panel accounts for 49 pixels: the height is 207 without it and 256 with it.
  EXPECT_EQ(dialog.height(), 173 + 34);
  dialog.SetDisplayTimePanel(true);
  EXPECT_EQ(dialog.height(), 173 + 49 + 34);
}

struct TEditFixture {
  TEditFixture() {
    form.resize(300, 100);
    other->move(0, 60);
  }
  // Focus events need an active window, so the form is shown and activated before the focus is
  // set. Tests that leave the edit depend on this.
  void Focus() {
    form.show();
    QApplication::setActiveWindow(&form);
    edit->MaskEdit()->setFocus();
  }
  // Sets the text in one go instead of key by key; Return then makes the edit read it.
  void Type(const QString& text) {
    edit->MaskEdit()->setText(text);
    QTest::keyClick(edit->MaskEdit(), Qt::Key_Return);
  }
  // Must stay the first member, as both edits are created with its address.
  TForm form{nullptr};
  TOVDateTimeEdit* edit = new TOVDateTimeEdit(&form, &form);
  TEdit* other = new TEdit(&form, &form);
};

using OVDateTimeEdit = DateTimeTest;

TEST_F(OVDateTimeEdit, ShowsTheValueInTheNormalisedFormat) {
  UnderBothLocales([&](bool german) {
    // Built inside the lambda, so that each run creates its edit under the locale then in force.
    TEditFixture f;
    EXPECT_EQ(f.edit->GetDateTime(), Date());
    EXPECT_EQ(f.edit->Text(), SysDateToStr(Date()));  // today shows before any value is set
    // 5 March, 14:07:09: the single digits show the padding, the day and month show their order,
    // and the hour shows as 14 or as 02 with PM.
    const TDateTime value = Day(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    f.edit->SetDateTime(value);
    EXPECT_EQ(f.edit->MaskEdit()->EditMask(), GetSysDateTimeMask());
    EXPECT_EQ(f.edit->Text(), german ? "05.03.24 14:07:09" : "03/05/24 02:07:09 PM");
    EXPECT_DOUBLE_EQ(f.edit->GetDateTime(), value);
    f.edit->SetDisplayDateOnly(true);
    EXPECT_EQ(f.edit->Text(), german ? "05.03.24" : "03/05/24");
    // The value read back loses its time too, not just the text.
    EXPECT_EQ(f.edit->GetDateTime(), Day(2024, 3, 5));
    // Zero stands for no date: the text goes blank and the value counts as invalid, unlike an edit
    // that was never set, which shows today.
    f.edit->SetDateTime(0);
    EXPECT_EQ(f.edit->Text(), "");
    EXPECT_FALSE(f.edit->GetCurrentDateTimeValid());
  });
}

TEST_F(OVDateTimeEdit, TypedDatesOutOfRangeAreCorrectedOrRefused) {
  TEditFixture f;
  f.edit->SetDateTime(Day(1960, 5, 1));
  EXPECT_EQ(messages, QStringList({"Invalid Date"}));
  EXPECT_EQ(f.edit->GetDateTime(), Day(1970, 1, 2));

  // The date reader refuses a typed date before the range with its own message.
  f.Focus();
  f.Type("12/31/1969 10:00:00 AM");
  // Asserted, because messages[1] below would be out of range with fewer.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("Invalid date: 12/31/1969 10:00:00 AM (should be between")) << messages[1].toStdString();

  // Leaving with it shows the error and keeps the focus.
  f.other->setFocus();
  EXPECT_EQ(messages.size(), 3);
  EXPECT_TRUE(f.edit->MaskEdit()->hasFocus());
  // With this off, the second attempt to leave succeeds.
  f.edit->SetGetFocusOnInvalidDate(false);
  f.other->setFocus();
  EXPECT_TRUE(f.other->hasFocus());
}

TEST_F(OVDateTimeEdit, EnterReadsTheTextAndAnEmptyTextIsToday) {
  UnderBothLocales([&](bool german) {
    TEditFixture f;
    int dateChanges = 0;
    f.edit->OnDateChange = [&](TObject*) { ++dateChanges; };
    f.Focus();
    // Both texts name 1 February 2001, so the two-digit year 01 is read as 2001 and the order of
    // day and month follows the locale.
    f.Type(german ? "01.02.01 10:30:00" : "02/01/01 10:30:00 AM");
    EXPECT_DOUBLE_EQ(f.edit->GetDateTime(), Day(2001, 2, 1) + EncodeTime(10, 30, 0, 0));
    // One Return gives one change event.
    EXPECT_EQ(dateChanges, 1);
    f.Type("");
    EXPECT_EQ(f.edit->GetDateTime(), Date());
    // Messages gather over both locale runs, so no text typed in either of them may raise an
    // error.
    EXPECT_TRUE(messages.isEmpty());
  });
}

TEST_F(OVDateTimeEdit, SetDateKeepsTheTimeAndSetTimeTheDate) {
  TEditFixture f;
  // 0.25 is 06:00. SetDate takes just the whole days of its argument and SetTime just the
  // fraction, so the 0.75 and the year 2000 below have no effect.
  f.edit->SetDateTime(Day(2010, 6, 7) + 0.25);
  f.edit->SetDate(Day(2012, 1, 2) + 0.75);
  EXPECT_DOUBLE_EQ(f.edit->GetDateTime(), Day(2012, 1, 2) + 0.25);
  f.edit->SetTime(Day(2000, 1, 1) + 0.5);
  EXPECT_DOUBLE_EQ(f.edit->GetDateTime(), Day(2012, 1, 2) + 0.5);
}

TEST_F(OVDateTimeEdit, DateOnlyDropsThePickedTimeAndTheTimePanel) {
  TEditFixture f;
  f.edit->SetDisplayDateOnly(true);
  f.edit->SetDateTime(Day(2020, 4, 4));
  bool timePanel = true;
  TDateTime started = 0;
  // Notes what the dialog was opened with before changing it. The picked time of 0.5 is there to
  // be dropped.
  pick = [&](TOVDateTimeDialog& dialog) {
    timePanel = dialog.DisplayTimePanel();
    started = dialog.Calendar()->CalendarDate();
    dialog.Calendar()->SetCalendarDate(Day(2021, 5, 6));
    dialog.TimePicker()->SetTime(0.5);
    return mrOk;
  };
  f.Focus();
  QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
  EXPECT_FALSE(timePanel);
  EXPECT_EQ(started, Day(2020, 4, 4));
  EXPECT_EQ(f.edit->GetDateTime(), Day(2021, 5, 6));

  // Cancel keeps the value; a read-only edit opens no dialog.
  pick = nullptr;
  // A double click asks for the dialog as the button does. Without a pick the hook answers Cancel.
  QTest::mouseDClick(f.edit->MaskEdit(), Qt::LeftButton);
  EXPECT_EQ(f.edit->GetDateTime(), Day(2021, 5, 6));
  f.edit->SetReadOnly(true);
  EXPECT_FALSE(f.edit->Button()->isEnabled());
  EXPECT_EQ(f.edit->MaskEdit()->GetPaintColor(), GetApplicationReadOnlyColor());
  // From here on, reaching the hook with a date-time dialog fails the test.
  pick = [&](TOVDateTimeDialog&) -> int { ADD_FAILURE() << "dialog opened"; return mrCancel; };
  QTest::mouseDClick(f.edit->MaskEdit(), Qt::LeftButton);
}

// The first row holds a Null date and the second 9 August 2022. The edit gets its source but no
// field, so each test names the field and opens the data set itself.
struct TDateDataFixture : TEditFixture {
  TDateDataFixture() {
    ds->columns = {{"ID", ftInteger}, {"When", ftDateTime}};
    ds->AddRow({1, OleVariant::Null()});
    ds->AddRow({2, OleVariant(Day(2022, 8, 9))});
    source->SetDataSet(ds);
    dbEdit->move(0, 30);
    dbEdit->SetDataSource(source);
  }
  // The base class is built first, so form already exists here.
  TTestDataSet* ds = new TTestDataSet(&form);
  TDataSource* source = new TDataSource(&form);
  TOVDBDateTimeEdit* dbEdit = new TOVDBDateTimeEdit(&form, &form);
};

using OVDBDateTimeEdit = DateTimeTest;

TEST_F(OVDBDateTimeEdit, ShowsItsFieldAndItsRights) {
  TDateDataFixture f;
  f.dbEdit->SetDataField("When");
  f.ds->Open();
  // A Null field shows as an empty text, not as today.
  EXPECT_EQ(f.dbEdit->Text(), "");
  f.ds->Next();
  EXPECT_EQ(f.dbEdit->Text(), "08/09/2022 12:00:00 AM");
  EXPECT_TRUE(f.dbEdit->Button()->isEnabled());
  EXPECT_EQ(f.dbEdit->MaskEdit()->GetPaintColor(), clWindow);

  // Hiding the field takes the rights away: the edit becomes read-only and is painted in the
  // denied colour, not the read-only one.
  f.ds->FieldByName("When")->SetVisible(false);
  EXPECT_TRUE(f.dbEdit->ReadOnly());
  EXPECT_FALSE(f.dbEdit->Button()->isEnabled());
  EXPECT_EQ(f.dbEdit->MaskEdit()->GetPaintColor(), GetApplicationDeniedColor());
  // Made visible again first, so that the colour checked below comes from the read-only flag
  // alone.
  f.ds->FieldByName("When")->SetVisible(true);
  f.ds->FieldByName("When")->SetReadOnly(true);
  EXPECT_EQ(f.dbEdit->MaskEdit()->GetPaintColor(), GetApplicationReadOnlyColor());
}

TEST_F(OVDBDateTimeEdit, WritesTypedDatesAndAnEmptyTextAsNull) {
  TDateDataFixture f;
  f.dbEdit->SetDataField("When");
  f.ds->Open();
  f.ds->Next();
  f.form.show();
  QApplication::setActiveWindow(&f.form);
  f.dbEdit->MaskEdit()->setFocus();
  f.dbEdit->MaskEdit()->selectAll();
  // The mask supplies the separators, so the keys give 03/04/2021 10:00:00 AM, which is 4 March.
  // Typing also puts the data set into edit state.
  QTest::keyClicks(f.dbEdit->MaskEdit(), "03042021100000AM");
  EXPECT_EQ(f.ds->State(), dsEdit);
  // Posted while the edit still has the focus, so Post has to fetch the pending text.
  f.ds->Post();
  EXPECT_EQ(std::floor(f.ds->FieldByName("When")->AsDateTime()), Day(2021, 3, 4));

  f.ds->Edit();
  f.dbEdit->MaskEdit()->SetText("");
  // The text was set by code, so it is marked by hand as a change of the user's.
  f.dbEdit->MaskEdit()->setModified(true);
  f.ds->FieldByName("When")->SetRequired(true);
  f.ds->Post();
  EXPECT_TRUE(f.ds->FieldByName("When")->IsNull());  // not 1899-12-30
}

TEST_F(OVDBDateTimeEdit, RefusesAFieldThatHoldsNoDate) {
  TDateDataFixture f;
  f.ds->Open();
  // Caught by hand instead of with EXPECT_THROW, because the message is compared as well.
  try {
    f.dbEdit->SetDataField("ID");
    ADD_FAILURE() << "no error";
  } catch (const EInvalidFieldType& error) {
    EXPECT_EQ(error.Message(),
              "TOVDBDateTimeEdit.DataField can only connected to fields of type ftDate, ftTime or ftDateTime.");
  }
}

}  // namespace
