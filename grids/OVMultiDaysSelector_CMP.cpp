/*
 * Shows one month as a grid and keeps the picked days as decimal texts in a string list.
 * UpdateCalendar reduces month and year to one number, m_monthOffset, from which GetCellText works
 * out the day of a cell. Painting and mouse hits both go through GetCellText, so they agree on
 * what a cell holds. The list knows no month, so a change of month or year keeps the same day
 * numbers picked.
 */
#include "grids/OVMultiDaysSelector_CMP.h"

#include <QtCore/QDate>
#include <QtGui/QFontMetrics>
#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResourceModuleList_UNT.h"

namespace {

constexpr int32_t SMonthsWithFewerDays = 14658;

}  // namespace

// ---- TOVMultiDaysSelector

TOVMultiDaysSelector::TOVMultiDaysSelector(TComponent* owner, QWidget* parent)
    : TCustomGrid(owner, parent), m_ownDays(std::make_unique<TStringList>()), m_selectedDays(m_ownDays.get()) {
  SetFixedCols(0);
  SetColCount(7);
  SetRowCount(7);
  SetFixedRows(1);
  SetScrollBars(gsbNone);
  SetOptions(Options() - TGridOptions{goRangeSelect} + TGridOptions{goDrawFocusSelected});
  SetDate(0);
}

TOVMultiDaysSelector::~TOVMultiDaysSelector() = default;

// The list must not be null, since the sort reads it at once, and it must live as long as the
// selector uses it.
void TOVMultiDaysSelector::SetSelectedDays(TStringList* days) {
  m_selectedDays = days;
  SortSelectedDaysList();
  UpdateCalendar();
}

void TOVMultiDaysSelector::SetShowDayNames(bool value) {
  m_showDayNames = value;
  SetFixedRows(value ? 1 : 0);
  SetRowCount(value ? 7 : 6);
  UpdateCalendar();
}

void TOVMultiDaysSelector::SetMonth(int month) {
  m_month = month;
  UpdateCalendar();
}

void TOVMultiDaysSelector::SetYear(int year) {
  m_year = year;
  UpdateCalendar();
}

void TOVMultiDaysSelector::SetDate(TDateTime date) {
  QDate day;
  QTime time;
  DateTimeToQt(std::floor(date), day, time);
  m_year = day.year();
  m_month = day.month();
  UpdateCalendar();
}

// A month outside 1 to 12 has 0 days, which leaves all its day cells empty.
int TOVMultiDaysSelector::DaysPerMonth(int year, int month) const {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TOVMultiDaysSelector::IsLeapYear(int year) const {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

void TOVMultiDaysSelector::UpdateCalendar() {
  m_updating = true;
  const QDate first(m_year, m_month, 1);
  const int weekday = first.isValid() ? first.dayOfWeek() % 7 + 1 : 1;  // 1 Sunday .. 7 Saturday
  // The offset is the day number that falls on column 0 of the first week row. A month beginning
  // on Friday has weekday 6 and offset -4, so column 5 shows day 1. One beginning on Saturday
  // gives 2, which would lose day 1; the next line makes it -5, and column 6 shows day 1.
  m_monthOffset = 2 - ((weekday - m_firstDayOfWeek + 7) % 7);
  if (m_monthOffset == 2) m_monthOffset = -5;
  // The current cell stays out of the way, in the last cell.
  FocusCell(ColCount() - 1, RowCount() - 1, false);
  SetLeftCol(0);
  SetTopRow(FixedRows());
  m_updating = false;
  InvalidateGrid();
}

QString TOVMultiDaysSelector::GetCellText(int col, int row) const {
  if (m_showDayNames && row == 0)
    return FormatSettings().ShortDayNames[size_t((col + m_firstDayOfWeek) % 7)];
  // For the last cell this comes to 36 or more, so that cell is blank in each month and can hold
  // the focus.
  const int day = col + m_monthOffset + row * 7 - (m_showDayNames ? 7 : 0);
  return day < 1 || day > DaysThisMonth() ? QString() : QString::number(day);
}

void TOVMultiDaysSelector::SortSelectedDaysList() {
  TStringList& days = *m_selectedDays;
  for (int32_t i = 0; i < days.Count(); ++i)
    for (int32_t j = i + 1; j < days.Count(); ++j)
      if (days.Strings(j).toInt() < days.Strings(i).toInt()) days.Exchange(i, j);
}

void TOVMultiDaysSelector::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  // The last cell has the focus, so it is repainted in plain window colours to look like the other
  // blanks.
  if (col == ColCount() - 1 && row == RowCount() - 1) {
    canvas.Brush.Color = clWindow;
    canvas.FillRect(rect);
    canvas.FontColor = clWindowText;
  }
  const QString text = GetCellText(col, row);
  if (!text.isEmpty() && m_selectedDays->IndexOf(text) >= 0 && !(m_showDayNames && row == 0)) {
    canvas.FontColor = clHighlightText;
    canvas.Brush.Color = clHighlight;
    canvas.FillRect(rect);
  }
  const QFontMetrics metrics(canvas.Font);
  canvas.TextRect(rect, rect.Left + (rect.Width() - metrics.horizontalAdvance(text)) / 2,
                  rect.Top + (rect.Height() - metrics.height()) / 2, text);
}

void TOVMultiDaysSelector::resizeEvent(QResizeEvent* event) {
  const int lines = 6 * GridLineWidth();
  SetDefaultColWidth(std::max((width() - lines) / 7, 0));
  SetDefaultRowHeight(std::max((height() - lines) / 7, 0));
  TCustomGrid::resizeEvent(event);
}

void TOVMultiDaysSelector::Change() {
  if (OnChange) OnChange(this);
}

QString TOVMultiDaysSelector::DayAt(int x, int y, int& col, int& row) const {
  MouseToCell(x, y, col, row);
  if (col < 0 || row < 0 || (m_showDayNames && row == 0)) return QString();
  return GetCellText(col, row);
}

void TOVMultiDaysSelector::MouseDown(TMouseButton, TShiftState shift, int x, int y) {
  int col = -1, row = -1;
  const QString day = DayAt(x, y, col, row);
  // A click on a blank cell or a day name ends here, before the list is cleared, and so keeps the
  // selection.
  if (day.isEmpty()) return;
  // A plain click starts afresh; a Ctrl click toggles the day among the others.
  if (!shift.Contains(ssCtrl)) m_selectedDays->Clear();
  // After the clear nothing is found, so a plain click ends with the day selected even if it was
  // before.
  if (const int32_t at = m_selectedDays->IndexOf(day); at >= 0)
    m_selectedDays->Delete(at);
  else
    m_selectedDays->Add(day);
  SortSelectedDaysList();
  InvalidateGrid();
}

// ---- TOVEventTriggerMultiDaysSelector

void TOVEventTriggerMultiDaysSelector::MouseDown(TMouseButton, TShiftState, int x, int y) {
  int col = -1, row = -1;
  const QString day = DayAt(x, y, col, row);
  bool selected = false;
  if (!day.isEmpty()) {
    const int32_t at = SelectedDays()->IndexOf(day);
    if (at >= 0) {
      SelectedDays()->Delete(at);
    } else {
      SelectedDays()->Add(day);
      selected = true;
      if (day.toInt() >= 29) {
        QString text;
        TOVResourceModuleList().LoadString(SMonthsWithFewerDays, text);
        if (LocMessageDlg(Format(text, {day}), mtWarning, TMsgDlgButtons{mbOK, mbCancel}, 0) == mrCancel) {
          // The day was added before the question, so Cancel takes it out again; it is looked up
          // afresh because "at" is still -1 here.
          SelectedDays()->Delete(SelectedDays()->IndexOf(day));
          selected = false;
        }
      }
    }
    SortSelectedDaysList();
    InvalidateGrid();
  }
  // Also runs for blank and day-name cells, with selected false, and after the sort, so the
  // handler sees the days in order.
  if (OnCellClick) OnCellClick(this, col, row, selected);
}
