/*
 * Drives editor, calendar and button widgets through their setters and through simulated keys and
 * mouse clicks, then compares what they report back. Most tests build a form on the stack, hang
 * the control on it, and show the form before input is sent. OnChange, OnClick and OnDblClick
 * handlers count calls in local variables, so a total covers the steps before it and changes when
 * a step is added or moved. The mask tests run their body under an English and a German locale,
 * because the date separator comes from the current settings.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/extras/RzButton.h"
#include "tests/support/TestLocales.h"

namespace {

TEST(MaskEdit, TranslatesTheMaskWithTheLocaleSeparators) {
  UnderBothLocales([](bool german) {
    EXPECT_EQ(QtInputMask("99/99/9999 99:99:99 aa"),
              german ? QString(R"(00\.00\.0000\ 00\:00\:00\ nn; )") : QString(R"(00\/00\/0000\ 00\:00\:00\ nn; )"));
    // The backslash keeps the 9 as a literal, while L becomes Qt's A, a required letter. The
    // fields after the semicolons are dropped, and the blank after the one semicolon in the result
    // is Qt's fill character.
    EXPECT_EQ(QtInputMask("!\\9L;0;_"), R"(\!\9A; )");
    EXPECT_EQ(QtInputMask(""), "");
  });
}

TEST(MaskEdit, KeepsLiteralsAndBlanksAndReadsEmptyWithoutInput) {
  UnderBothLocales([](bool german) {
    TForm form(nullptr);
    auto* edit = new TMaskEdit(&form, &form);
    edit->SetEditMask("99/99/9999");
    const QString sep = german ? "." : "/";
    // Unfilled positions read as blanks, so the empty mask still shows ten characters: 2 + 1 + 2 +
    // 1 + 4. Text gives an empty string for that state, but one typed digit is enough to make it
    // return the full masked text, blanks included.
    EXPECT_EQ(edit->EditText(), QString("  %1  %1    ").arg(sep));
    EXPECT_EQ(edit->Text(), "");
    const QString date = QStringList{"01", "02", "2024"}.join(sep);
    edit->SetText(date);
    EXPECT_EQ(edit->Text(), date);
    edit->SetText(QString("1 %1  %1    ").arg(sep));
    EXPECT_EQ(edit->Text(), QString("1 %1  %1    ").arg(sep));

    // Only digits go into digit positions.
    edit->SetText("");
    form.show();
    edit->setFocus();
    edit->setCursorPosition(0);
    // The x is refused at the digit position without moving the cursor, so the 1 still lands in
    // the first place.
    QTest::keyClicks(edit, "x1");
    EXPECT_EQ(edit->EditText(), QString("1 %1  %1    ").arg(sep));
  });
}

TEST(MaskEdit, ResetGoesBackToTheTextAtFocus) {
  TForm form(nullptr);
  auto* other = new TEdit(&form, &form);
  auto* edit = new TMaskEdit(&form, &form);
  edit->move(0, 40);
  form.show();
  QApplication::setActiveWindow(&form);
  edit->setText("before");
  // The focus goes to the other editor first, so that the masked one gains it after its text was
  // set. Reset returns to the text held at that moment.
  other->setFocus();
  edit->setFocus();
  QTest::keyClicks(edit, " typed");
  EXPECT_EQ(edit->Text(), "before typed");
  edit->Reset();
  EXPECT_EQ(edit->Text(), "before");
  EXPECT_FALSE(edit->isModified());
}

TEST(SpinEdit, KeepsItsValueInTheRangeAndSteps) {
  TForm form(nullptr);
  auto* spin = new TSpinEdit(&form, &form);
  int changes = 0;
  spin->OnChange = [&](TObject*) { ++changes; };
  spin->SetValue(-5);
  // The range applies once a limit differs from 0, so a negative value passes here.
  EXPECT_EQ(spin->Value(), -5);  // no range while both limits are 0
  spin->SetMinValue(1970);
  spin->SetMaxValue(2037);
  spin->SetMaxLength(4);
  EXPECT_EQ(spin->MaxLength(), 4);
  spin->SetValue(2100);
  EXPECT_EQ(spin->Value(), 2037);
  spin->SetValue(2000);
  form.show();
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->Value(), 2001);
  // The five changes are -5, the move by the new minimum, the cut to 2037, then 2000, and 2001
  // from the Up key. The maximum and the length limit add none.
  EXPECT_EQ(changes, 5);  // the new minimum moved the value too
}

TDateTime Date(int y, int m, int d) { return EncodeDate(y, m, d); }

TEST(Calendar, MovesByMonthsAndYearsKeepingTheDayInTheMonth) {
  TForm form(nullptr);
  auto* calendar = new TCalendar(&form, &form);
  int changes = 0;
  calendar->OnChange = [&](TObject*) { ++changes; };
  // The 0.75 stands for 18:00; the calendar drops it and keeps the whole day.
  calendar->SetCalendarDate(Date(2024, 1, 31) + 0.75);
  EXPECT_EQ(calendar->CalendarDate(), Date(2024, 1, 31));
  // January 31 is cut to February 29, and the cut day is then kept: going back gives January 29
  // and December 29, not the 31st. One set and three moves make four changes.
  calendar->NextMonth();
  EXPECT_EQ(calendar->CalendarDate(), Date(2024, 2, 29));
  calendar->PrevMonth();
  calendar->PrevMonth();
  EXPECT_EQ(calendar->CalendarDate(), Date(2023, 12, 29));
  EXPECT_EQ(changes, 4);
  calendar->SetCalendarDate(Date(2024, 2, 29));
  calendar->NextYear();
  EXPECT_EQ(calendar->CalendarDate(), Date(2025, 2, 28));
  calendar->PrevYear();
  EXPECT_EQ(calendar->CalendarDate(), Date(2024, 2, 28));

  calendar->SetCalendarDate(Date(2023, 12, 31));
  // Setting the month directly does not shorten the day as NextMonth does. February 31 raises and
  // leaves the date as it was.
  EXPECT_THROW(calendar->SetMonth(2), EConvertError);
  EXPECT_EQ(calendar->CalendarDate(), Date(2023, 12, 31));
  // The day goes first: with 31 still set, June would be refused like February above.
  calendar->SetDay(5);
  calendar->SetYear(2030);
  calendar->SetMonth(6);
  EXPECT_EQ(calendar->CalendarDate(), Date(2030, 6, 5));
  EXPECT_EQ(calendar->DaysThisMonth(), 30);
  EXPECT_EQ(TCalendar::DaysPerMonth(1900, 2), 28);
  EXPECT_EQ(TCalendar::DaysPerMonth(2000, 2), 29);
}

// The expected day names are English, so the settings are fixed for the length of the test.
TEST(Calendar, LaysTheMonthOutFromTheFirstDayOfTheWeek) {
  TFormatSettingsScope english(English());
  TForm form(nullptr);
  auto* calendar = new TCalendar(&form, &form);
  EXPECT_EQ(calendar->ColCount(), 7);
  EXPECT_EQ(calendar->RowCount(), 7);
  EXPECT_EQ(calendar->StartOfWeek(), 1);
  calendar->SetCalendarDate(Date(2000, 3, 15));  // 1 March 2000 is a Wednesday
  // Row 0 holds the day names. With the week starting on Sunday, March 1 sits in column 3, so day
  // 30 is cell 29 + 3 = 32, which is column 4 of the fifth week. A Saturday start shifts the first
  // to column 4 and day 31 to column 6.
  const struct {
    int start, col, row;
    const char* text;
  } cases[] = {{0, 0, 0, "Sun"}, {0, 3, 1, "1"}, {0, 2, 1, ""},  {0, 4, 5, "30"}, {0, 5, 5, "31"},
               {0, 6, 5, ""},    {1, 0, 0, "Mon"}, {1, 2, 1, "1"}, {6, 0, 0, "Sat"}, {6, 4, 1, "1"},
               {6, 6, 5, "31"},  {6, 0, 6, ""}};
  for (const auto& c : cases) {
    calendar->SetStartOfWeek(c.start);
    EXPECT_EQ(calendar->GetCellText(c.col, c.row), c.text) << c.start << " " << c.col << " " << c.row;
  }
  // A start beyond 6 is held at 6 rather than wrapped round to Sunday.
  calendar->SetStartOfWeek(7);
  EXPECT_EQ(calendar->StartOfWeek(), 6);
  // The current cell is the day of the date.
  calendar->SetStartOfWeek(0);
  EXPECT_EQ(calendar->Col(), 3);
  EXPECT_EQ(calendar->Row(), 3);
  calendar->SetUseCurrentDate(true);
  // The leading colons are needed: the three-argument helper of the same name above hides the
  // global function that gives today.
  EXPECT_EQ(calendar->CalendarDate(), ::Date());
}

TEST(Calendar, AClickedDayBecomesTheDateAndADoubleClickIsReported) {
  TForm form(nullptr);
  form.resize(400, 300);
  auto* calendar = new TCalendar(&form, &form);
  calendar->SetBounds(0, 0, 7 * 41 + 6, 7 * 21 + 6);
  calendar->SetStartOfWeek(0);
  calendar->SetCalendarDate(Date(2000, 3, 15));
  int doubleClicks = 0, changes = 0;
  calendar->OnDblClick = [&](TObject*) { ++doubleClicks; };
  calendar->OnChange = [&](TObject*) { ++changes; };
  form.show();
  ASSERT_EQ(calendar->ColWidths(0), 41);
  // With a Sunday start, day 20 is cell 19 + 3 = 22, so column 1 of the fourth week.
  const TRect day20 = calendar->CellRect(1, 4);
  QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, QPoint(day20.Left + 5, day20.Top + 5));
  EXPECT_EQ(calendar->CalendarDate(), Date(2000, 3, 20));
  // This is the blank Sunday cell before March 1. Clicking it must neither move the date nor count
  // as a change.
  const TRect empty = calendar->CellRect(0, 1);
  QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, QPoint(empty.Left + 5, empty.Top + 5));
  EXPECT_EQ(calendar->CalendarDate(), Date(2000, 3, 20));
  EXPECT_EQ(changes, 1);
  QTest::mouseDClick(calendar->viewport(), Qt::LeftButton, {}, QPoint(day20.Left + 5, day20.Top + 5));
  EXPECT_EQ(doubleClicks, 1);
  calendar->setFocus();
  // Return on the focused calendar is reported through the same handler as a double click.
  QTest::keyClick(calendar, Qt::Key_Return);
  EXPECT_EQ(doubleClicks, 2);
}

TEST(DateTimePicker, HoldsTheTimeOfDayOnly) {
  TForm form(nullptr);
  auto* picker = new TDateTimePicker(&form, &form);
  int changes = 0;
  picker->OnChange = [&](TObject*) { ++changes; };
  // The whole days are cut off, so 18:00 on any date reads back as 0.75.
  picker->SetTime(Date(2024, 3, 1) + 0.75);
  EXPECT_DOUBLE_EQ(picker->Time(), 0.75);
  EXPECT_EQ(changes, 1);
}

TEST(BitBtn, ShowsTheFirstGlyphAndTheSecondWhenDisabled) {
  TForm form(nullptr);
  auto* button = new TBitBtn(&form, &form);
  // Two 16 pixel glyphs stand side by side, red on the left and blue on the right. The sampled
  // pixel (4, 4) lies in the coloured part of each.
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(Qt::white);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 16; ++x) strip.setPixel(x, y, qRgb(255, 0, 0));
    for (int x = 16; x < 32; ++x) strip.setPixel(x, y, qRgb(0, 0, 255));
  }
  button->SetNumGlyphs(2);
  button->SetGlyph(strip);
  EXPECT_EQ(button->iconSize(), QSize(16, 16));
  EXPECT_EQ(button->icon().pixmap(16, 16, QIcon::Normal).toImage().pixelColor(4, 4), QColor(255, 0, 0));
  EXPECT_EQ(button->icon().pixmap(16, 16, QIcon::Disabled).toImage().pixelColor(4, 4), QColor(0, 0, 255));
  button->SetGlyph(QImage());
  EXPECT_TRUE(button->icon().isNull());
}

TEST(RzRapidFireButton, ClicksAgainWhileHeld) {
  TForm form(nullptr);
  auto* button = new TRzRapidFireButton(&form, &form);
  button->resize(20, 20);
  button->SetInitialDelay(20);
  button->SetDelay(10);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  form.show();
  // Press and release follow at once, before the initial delay of 20, so no repeat adds to the one
  // click.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  QTest::mousePress(button, Qt::LeftButton);
  // The wait runs the event loop, which the repeats need in order to fire.
  QTRY_VERIFY_WITH_TIMEOUT(clicks >= 4, 2000);
  QTest::mouseRelease(button, Qt::LeftButton);
  const int held = clicks;
  // The wait of 60 ms is longer than both delays together, so a repeat still running after the
  // release would show up in the count.
  QTest::qWait(60);
  EXPECT_EQ(clicks, held);
}

}  // namespace
