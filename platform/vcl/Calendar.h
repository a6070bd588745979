#pragma once
// The month calendar grid and the time picker. The calendar shows one month
// of whole dates; its first day of the week is 1 (Sunday) to 7 (Saturday),
// as DayOfWeek counts. The time picker edits a time of day.

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QTimeEdit>

#include "platform/vcl/Controls.h"
#include "platform/vcl/SysUtils.h"

class OVORVANE20_EXPORT TCalendar : public TControlOf<QCalendarWidget> {
  OV_CLASS(TCalendar, TWinControl)
 public:
  // 320 x 120, today, weeks from Monday.
  explicit TCalendar(TComponent* owner, QWidget* parent = nullptr);
  ~TCalendar() override;

  TDateTime CalendarDate() const;
  // The date part of value.
  void SetCalendarDate(TDateTime value);
  int Day() const { return selectedDate().day(); }
  int Month() const { return selectedDate().month(); }
  int Year() const { return selectedDate().year(); }
  // Each raises EConvertError when the date it makes does not exist.
  void SetDay(int day);
  void SetMonth(int month);
  void SetYear(int year);
  // A month back or on; a day past the new month's end becomes its last.
  void PrevMonth() { ChangeMonth(-1); }
  void NextMonth() { ChangeMonth(1); }
  int StartOfWeek() const { return m_startOfWeek; }
  // Values outside 1 to 7 are ignored.
  void SetStartOfWeek(int day);

  // The date changed, by the user or by code.
  TNotifyEvent OnChange;
  // A day double-clicked (or Enter pressed on it).
  TNotifyEvent OnDblClick;

 private:
  void SetDate(int year, int month, int day);
  void ChangeMonth(int delta);

  int m_startOfWeek = 2;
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
