/*
 * Shows one month as a grid of day cells, and separately edits a time of day. The date lives in
 * m_date as whole days; year, month and day are worked out from it on demand. A picked cell goes
 * through SelectCell and SetDay to SetCalendarDate, where the other date setters also end; it
 * moves the focused cell with UpdateCalendar and then calls Change.
 */
#include "platform/vcl/Calendar.h"

#include <QtCore/QDateTime>
#include <QtGui/QFontMetrics>
#include <cmath>

// ---- TCalendar

TCalendar::TCalendar(TComponent* owner, QWidget* parent) : TCustomGrid(owner, parent) {
  SetFixedCols(0);
  SetColCount(7);
  SetRowCount(7);
  SetFixedRows(1);
  SetScrollBars(gsbNone);
  SetOptions(Options() - TGridOptions{goRangeSelect} + TGridOptions{goDrawFocusSelected});
  resize(320, 120);
  // Set directly, not through SetCalendarDate, so construction makes no Change call.
  m_date = Date();
  UpdateCalendar();
}

TCalendar::~TCalendar() = default;

namespace {

QDate QDateOf(TDateTime value) {
  QDate date;
  QTime time;
  DateTimeToQt(std::floor(value), date, time);
  return date;
}

}  // namespace

int TCalendar::Day() const { return QDateOf(m_date).day(); }
int TCalendar::Month() const { return QDateOf(m_date).month(); }
int TCalendar::Year() const { return QDateOf(m_date).year(); }

int TCalendar::DaysPerMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void TCalendar::SetCalendarDate(TDateTime value) {
  // Whole days are compared, so a value that differs just in its time of day neither redraws nor
  // raises OnChange.
  const TDateTime date = std::floor(value);
  if (date == m_date) return;
  m_date = date;
  UpdateCalendar();
  Change();
}

void TCalendar::SetDate(int year, int month, int day) {
  SetCalendarDate(EncodeDate(year, month, day));  // raises the platform's error
}

void TCalendar::SetDay(int day) { SetDate(Year(), Month(), day); }
void TCalendar::SetMonth(int month) { SetDate(Year(), month, Day()); }
void TCalendar::SetYear(int year) { SetDate(year, Month(), Day()); }

void TCalendar::ChangeMonth(int delta) {
  // Counting in months carries over year ends: January 2024 with delta -1 gives 2024 * 12 + 0 - 1
  // = 24287, which is year 2023, month 12.
  int months = Year() * 12 + Month() - 1 + delta;
  const int year = months / 12;
  const int month = months % 12 + 1;
  SetDate(year, month, std::min(Day(), DaysPerMonth(year, month)));
}

void TCalendar::SetStartOfWeek(int day) {
  if (day < 0 || day > 6 || day == m_startOfWeek) return;
  m_startOfWeek = day;
  UpdateCalendar();
}

void TCalendar::SetUseCurrentDate(bool value) {
  m_useCurrentDate = value;
  if (value) SetCalendarDate(Date());
}

int TCalendar::DayOfCell(int col, int row) const {
  if (row < 1 || col < 0 || col > 6) return 0;
  const QDate first(Year(), Month(), 1);
  // Columns of the month's first week before its first day.
  const int lead = (first.dayOfWeek() % 7 - m_startOfWeek + 7) % 7;
  // For a month starting on a Wednesday with weeks from Monday, lead is (3 - 1 + 7) % 7 = 2, so
  // column 2 of row 1 is day 1, while columns 0 and 1 give -1 and 0 and count as empty.
  const int day = (row - 1) * 7 + col - lead + 1;
  return day >= 1 && day <= DaysThisMonth() ? day : 0;
}

QString TCalendar::GetCellText(int col, int row) const {
  if (row == 0) return col >= 0 && col < 7 ? FormatSettings().ShortDayNames[size_t((m_startOfWeek + col) % 7)] : QString();
  const int day = DayOfCell(col, row);
  return day ? QString::number(day) : QString();
}

void TCalendar::UpdateCalendar() {
  // While this is set, SelectCell accepts a cell without writing its day back, so moving the focus
  // to match the date starts no second date change.
  m_updating = true;
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (DayOfCell(col, row) == Day()) FocusCell(col, row, true);
  m_updating = false;
  ShowWholeMonth();
  InvalidateGrid();
}

void TCalendar::ShowWholeMonth() {
  SetLeftCol(0);
  SetTopRow(1);
}

bool TCalendar::SelectCell(int col, int row) {
  if (m_updating) return true;
  const int day = DayOfCell(col, row);
  if (!day) return false;
  SetDay(day);
  return true;
}

void TCalendar::Change() {
  if (OnChange) OnChange(this);
}

void TCalendar::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCalendar::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN) {
    DblClick();
    key = 0;
    return;
  }
  TCustomGrid::KeyDown(key, shift);
}

void TCalendar::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  const QString text = GetCellText(col, row);
  const QFontMetrics metrics(Canvas().Font);
  Canvas().TextRect(rect, rect.Left + (rect.Width() - metrics.horizontalAdvance(text)) / 2,
                    rect.Top + (rect.Height() - metrics.height()) / 2, text);
}

void TCalendar::resizeEvent(QResizeEvent* event) {
  // Seven cells have six lines between them: at width 320 with lines of 1 pixel, a column gets
  // (320 - 6) / 7 = 44 pixels.
  const int lines = 6 * GridLineWidth();
  SetDefaultColWidth(std::max((width() - lines) / 7, 0));
  SetDefaultRowHeight(std::max((height() - lines) / 7, 0));
  TCustomGrid::resizeEvent(event);
  ShowWholeMonth();
}

// ---- TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* owner, QWidget* parent) : TControlOf<QTimeEdit>(owner, parent) {
  resize(186, 21);
  setDisplayFormat(FormatSettings().LongTimeFormat.contains(QStringLiteral("AMPM"), Qt::CaseInsensitive)
                       ? QStringLiteral("h:mm:ss AP")
                       : QStringLiteral("HH:mm:ss"));
  setTime(QTime::currentTime());
  // OnChange is looked up when the signal comes, so a handler assigned after construction is used.
  connect(this, &QTimeEdit::timeChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

TDateTimePicker::~TDateTimePicker() = default;

// Day zero of a TDateTime is 30 December 1899, so this date adds nothing and 18:00 comes out as
// 0.75.
TDateTime TDateTimePicker::Time() const { return QtToDateTime(QDate(1899, 12, 30), time()); }

void TDateTimePicker::SetTime(TDateTime value) {
  QDate date;
  QTime time;
  DateTimeToQt(value, date, time);
  setTime(time);
}
