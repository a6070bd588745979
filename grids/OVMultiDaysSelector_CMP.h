#pragma once
// A month grid from which several days are picked by their numbers; the
// chosen days are SelectedDays, decimal texts sorted by number. Seven columns
// from Sunday; with ShowDayNames a fixed row of day names above six week
// rows. A click on a day selects it alone, a Ctrl click adds or removes it.
// TOVEventTriggerMultiDaysSelector toggles each clicked day alone, asks
// before taking a 29th, 30th or 31st (some months lack it) and reports every
// click through OnCellClick.

#include <functional>

#include "platform/vcl/Classes.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"

class OVORVANE20_EXPORT TOVMultiDaysSelector : public TCustomGrid {
  OV_CLASS(TOVMultiDaysSelector, TCustomGrid)
 public:
  // December 1899 (the date 0), with day names, nothing selected.
  explicit TOVMultiDaysSelector(TComponent* owner, QWidget* parent = nullptr);
  ~TOVMultiDaysSelector() override;

  // The list is the selector's own unless SetSelectedDays gave another, which it then uses (not a copy) and never frees.
  TStringList* SelectedDays() const { return m_selectedDays; }
  void SetSelectedDays(TStringList* days);
  bool ShowDayNames() const { return m_showDayNames; }
  void SetShowDayNames(bool value);
  int Month() const { return m_month; }
  void SetMonth(int month);
  int Year() const { return m_year; }
  void SetYear(int year);
  // Month and Year of the date.
  void SetDate(TDateTime date);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool value) { m_readOnly = value; }
  TNotifyEvent OnChange;

  // Ascending by number ("2" before "10").
  void SortSelectedDaysList();
  void UpdateCalendar();
  // A day name (row 0 with day names), a day's number, or empty.
  QString GetCellText(int col, int row) const;
  virtual int DaysPerMonth(int year, int month) const;
  virtual int DaysThisMonth() const { return DaysPerMonth(m_year, m_month); }
  virtual bool IsLeapYear(int year) const;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  void resizeEvent(QResizeEvent* event) override;
  virtual void Change();
  // The text of the cell at (x, y) when it is a day's, else empty; its cell in col and row.
  QString DayAt(int x, int y, int& col, int& row) const;

 private:
  std::unique_ptr<TStringList> m_ownDays;
  TStringList* m_selectedDays = nullptr;
  bool m_showDayNames = true;
  int m_month = 12;
  int m_year = 1899;
  bool m_readOnly = false;
  int m_monthOffset = 0;
  int m_firstDayOfWeek = 0;  // weeks start on Sunday
  bool m_updating = false;
};

// Sender, column, row, whether the click left the day selected.
using TOVCellClickEvent = std::function<void(TObject* sender, int col, int row, bool selected)>;

class OVORVANE20_EXPORT TOVEventTriggerMultiDaysSelector : public TOVMultiDaysSelector {
  OV_CLASS(TOVEventTriggerMultiDaysSelector, TOVMultiDaysSelector)
 public:
  using TOVMultiDaysSelector::TOVMultiDaysSelector;
  TOVCellClickEvent OnCellClick;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
};
