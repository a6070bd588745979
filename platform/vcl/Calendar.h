#pragma once
// The month grid and the time picker. The month grid is a grid of seven
// columns and seven rows: the day names in the fixed row 0, then six week
// rows of day numbers of the month of CalendarDate, the current cell being
// its day. StartOfWeek is the first column's day, 0 (Sunday) to 6. The time
// picker edits a time of day.

#include <QtWidgets/QTimeEdit>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"

class OVORVANE20_EXPORT TCalendar : public TCustomGrid {
  OV_CLASS(TCalendar, TCustomGrid)
 public:
  // 320 x 120, today, weeks from Monday.
  explicit TCalendar(TComponent* owner, QWidget* parent = nullptr);
  ~TCalendar() override;

  TDateTime CalendarDate() const { return m_date; }
  // The date part of value.
  void SetCalendarDate(TDateTime value);
  int Day() const;
  int Month() const;
  int Year() const;
  // Each raises EConvertError when the date it makes does not exist.
  void SetDay(int day);
  void SetMonth(int month);
  void SetYear(int year);
  // A month or a year back or on; a day past the new month's end becomes its last.
  void PrevMonth() { ChangeMonth(-1); }
  void NextMonth() { ChangeMonth(1); }
  void PrevYear() { ChangeMonth(-12); }
  void NextYear() { ChangeMonth(12); }
  int StartOfWeek() const { return m_startOfWeek; }
  // Values outside 0 to 6 are ignored.
  void SetStartOfWeek(int day);
  // While set, the date is today's (set now).
  bool UseCurrentDate() const { return m_useCurrentDate; }
  void SetUseCurrentDate(bool value);
  int DaysThisMonth() const { return DaysPerMonth(Year(), Month()); }
  static int DaysPerMonth(int year, int month);
  // The day name of row 0, the day number of a week row, or empty.
  virtual QString GetCellText(int col, int row) const;

  // The date changed, by the user or by code.
  TNotifyEvent OnChange;
  // A day double-clicked (or Enter pressed on it).
  TNotifyEvent OnDblClick;

  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  // The cell's text centred.
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // A day cell: the date becomes its day. Other cells are refused.
  bool SelectCell(int col, int row) override;
  void DblClick() override;
  virtual void Change();
  // Columns and rows share the size given (the left-over pixels unused).
  void resizeEvent(QResizeEvent* event) override;
  // The grid never scrolls: every column and week row shows.
  void ShowWholeMonth();
  // The day of a cell of the shown month, 0 for none.
  int DayOfCell(int col, int row) const;

 private:
  void SetDate(int year, int month, int day);
  void ChangeMonth(int delta);
  // Moves the current cell to the date's day.
  void UpdateCalendar();

  TDateTime m_date = 0;
  int m_startOfWeek = 1;
  bool m_useCurrentDate = true;
  bool m_updating = false;
};

// The date-time picker in time mode: its Time is the time of day (the
// fraction of a TDateTime), shown in the long time format's clock.
class OVORVANE20_EXPORT TDateTimePicker : public TControlOf<QTimeEdit> {
  OV_CLASS(TDateTimePicker, TWinControl)
 public:
  // 186 x 21, the current time.
  explicit TDateTimePicker(TComponent* owner, QWidget* parent = nullptr);
  ~TDateTimePicker() override;

  TDateTime Time() const;
  // The time of day of value; its date is dropped.
  void SetTime(TDateTime value);

  TNotifyEvent OnChange;
};
