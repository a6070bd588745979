#pragma once
// The calendar control: the month grid with the normal and exception
// periods and the unit markers of a calendar or resource read from
// datasets, a selection of consecutive days made with the mouse, its own
// cell painting (selection, the focus rectangle on the day of the calendar
// date, week-end hatching), and the loading and saving of the whole
// calendar. The shapes laid over the day cells, and the editing and
// clipboard operations on the selection, are not part of it yet: no shapes
// are built, no period is ever focused and the clipboard stays empty.

#include <memory>

#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVNbUnitMarkerList_CMP.h"
#include "grids/OVPeriodList_CMP.h"
#include "platform/vcl/Calendar.h"

class TOVPeriodShape;

using TOVNbUnitMarkerEvent = std::function<void(TObject* sender, TOVNbUnitMarker* ANbUnitMarker)>;

// Messages period shapes post to the calendar: the word parameter holds x
// (high 16 bits) and y (low 16 bits) in the calendar, the long one the button.
inline constexpr uint32_t WM_OVPERIODMOUSEDOWN = 0x0401;
inline constexpr uint32_t WM_OVPERIODDBLCLICKED = 0x0402;
inline constexpr uint32_t WM_OVPERIODMOUSEUP = 0x0403;

class OVORVANE20_EXPORT TOVCalendar : public TCalendar {
  OV_CLASS(TOVCalendar, TCalendar)
 public:
  explicit TOVCalendar(TComponent* owner, QWidget* parent = nullptr);
  ~TOVCalendar() override;

  // 0 PeriodColor, 1 ExceptionPeriodColor, 2 DefaultNbUnitColor,
  // 3 ExceptionNbUnitColor; clWindowText for other indexes, whose setting
  // is ignored.
  TColor GetColor(int index) const;
  void SetColor(int index, TColor color);
  TColor PeriodColor() const { return GetColor(0); }
  void SetPeriodColor(TColor color) { SetColor(0, color); }
  TColor ExceptionPeriodColor() const { return GetColor(1); }
  void SetExceptionPeriodColor(TColor color) { SetColor(1, color); }
  TColor DefaultNbUnitColor() const { return GetColor(2); }
  void SetDefaultNbUnitColor(TColor color) { SetColor(2, color); }
  TColor ExceptionNbUnitColor() const { return GetColor(3); }
  void SetExceptionNbUnitColor(TColor color) { SetColor(3, color); }
  bool WeekEndPattern() const { return m_weekEndPattern; }
  void SetWeekEndPattern(bool value);
  int DefaultNbUnits() const { return m_defaultNbUnits; }
  void SetDefaultNbUnits(int value) { m_defaultNbUnits = value; }
  bool UsePeriodList() const { return m_usePeriodList; }
  void SetUsePeriodList(bool value) { m_usePeriodList = value; }
  // Exception periods load only with UsePeriodList set too.
  bool UseExceptionPeriodList() const { return m_useExceptionPeriodList; }
  void SetUseExceptionPeriodList(bool value) { m_useExceptionPeriodList = value; }
  bool UseNbUnitMarkerList() const { return m_useNbUnitMarkerList; }
  void SetUseNbUnitMarkerList(bool value) { m_useNbUnitMarkerList = value; }
  bool DisplayOnlyPeriodStartDate() const { return m_displayOnlyPeriodStartDate; }
  void SetDisplayOnlyPeriodStartDate(bool value) { m_displayOnlyPeriodStartDate = value; }
  TOVDurUnit DurUnit() const { return m_durUnit; }
  void SetDurUnit(TOVDurUnit unit);
  int Precision() const { return m_precision; }
  void SetPrecision(int precision);

  TOVPeriodListProp* PeriodList() const { return m_periodListProp.get(); }
  TOVExceptionPeriodListProp* ExceptionPeriodList() const { return m_exceptionPeriodListProp.get(); }
  TOVNbUnitMarkerListProp* NbUnitMarkerList() const { return m_nbUnitMarkerListProp.get(); }
  // The lists themselves, owned by the calendar.
  TOVPeriodList* NormalPeriods() const { return m_periods; }
  TOVPeriodList* ExceptionPeriods() const { return m_exceptionPeriods; }
  TOVNbUnitMarkerList* NbUnitMarkers() const { return m_nbUnitMarkers; }

  // The shown month and year; a day past the new month's end becomes its
  // last first. Each change rebuilds the shapes.
  int GetMonth() const { return Month(); }
  void SetMonth(int month);
  int GetYear() const { return Year(); }
  void SetYear(int year);
  void NextMonth();
  void PrevMonth();
  void NextYear();
  void PrevYear();

  // The selected days, both included.
  TDateTime GetStartDateSelection() const { return std::min(m_anchorDate, m_endDate); }
  TDateTime GetEndDateSelection() const { return std::max(m_anchorDate, m_endDate); }
  bool DateSelected(TDateTime date) const;
  // Sets the calendar date (firing OnChange).
  void SelectDate(TDateTime date) { SetCalendarDate(date); }
  // The cell shows a day of the month.
  bool IsDayCell(int col, int row) const;

  // The exception period beginning at date when there is one, else the normal one.
  TOVPeriod* GetPeriodByDate(TDateTime date) const;
  // The exception periods, then the normal ones, beginning on the days AStart to AEnd.
  void GetPeriodsInDateRange(TDateTime AStart, TDateTime AEnd, std::vector<TOVPeriod*>* AList) const;
  TOVNbUnitMarker* GetNbUnitMarkerByDate(TDateTime date) const;

  // The period shape last pressed; none while no shapes are built.
  TOVPeriodShape* FocusedPeriod() const { return m_focusedPeriod; }

  void LoadCalendar();
  // Every list is saved; false when one of them could not be.
  bool SaveCalendar();
  void LoadPeriods();
  void LoadNbUnitMarkers();
  bool SavePeriods();
  bool SaveNbUnitMarkers();

  // The handlers of the messages period shapes post.
  void WMPeriodMouseDown(uint32_t wParam, int32_t lParam);
  void WMPeriodDblClicked();
  void WMPeriodMouseUp(uint32_t wParam, int32_t lParam);
  // The shapes' own mouse events, with coordinates in the calendar.
  void ChildMouseDown(TMouseButton button, TShiftState shift, int x, int y) { MouseDown(button, shift, x, y); }
  void ChildMouseMove(TShiftState shift, int x, int y) { MouseMove(shift, x, y); }
  void ChildMouseUp(TMouseButton button, TShiftState shift, int x, int y) { MouseUp(button, shift, x, y); }
  void ChildDblClick(TObject* sender);

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  TOVPeriodEvent OnPeriodDblClick;
  TOVNbUnitMarkerEvent OnNbUnitMarkerDblClick;
  TOVPeriodInsertionEvent OnPeriodInsertion;
  TOVPeriodInsertionEvent OnExceptionPeriodInsertion;
  TOVNbUnitMarkerInsertionEvent OnMarkerInsertion;
  TOVSaveProgressEvent OnSaveProgress;
  TOVPeriodIdEvent OnDeletePeriod;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  void DblClick() override;
  // Sizes the columns and rows to the control (WM_SIZE).
  void resizeEvent(QResizeEvent* event) override;
  // The popup menu opens on the mouse press.
  void contextMenuEvent(QContextMenuEvent* event) override;

  // The shapes over the day cells, rebuilt from the lists.
  void UpdatePeriods() {}
  void UpdateNbUnitMarkers() {}
  void RefreshPeriodHints() {}
  void UpdateAll();

 private:
  void PeriodInsertion(TObject* sender, TDataSource* source, TOVPeriod* period);
  void PeriodDeleted(TOVPeriod* period, int id);
  void SaveProgress(int progress);
  TDateTime DateOfDay(int day) const { return EncodeDate(Year(), Month(), day); }
  // The date of a day cell under a point; 0 for none.
  TDateTime DayCellDate(int x, int y, int* row = nullptr) const;

  TColor m_colors[4] = {TColor(0xFF0000), TColor(0x00FF00), TColor(0), TColor(0)};
  bool m_weekEndPattern = false;
  int m_defaultNbUnits = 0;
  bool m_usePeriodList = false;
  bool m_useExceptionPeriodList = false;
  bool m_useNbUnitMarkerList = false;
  bool m_displayOnlyPeriodStartDate = false;
  TOVDurUnit m_durUnit = ovduAuto;
  int m_precision = 0;
  TOVPeriodList* m_periods;           // owned as components
  TOVPeriodList* m_exceptionPeriods;
  TOVNbUnitMarkerList* m_nbUnitMarkers;
  std::unique_ptr<TOVPeriodListProp> m_periodListProp;
  std::unique_ptr<TOVExceptionPeriodListProp> m_exceptionPeriodListProp;
  std::unique_ptr<TOVNbUnitMarkerListProp> m_nbUnitMarkerListProp;
  TOVPeriodShape* m_focusedPeriod = nullptr;
  TDateTime m_anchorDate = 0;
  TDateTime m_endDate = 0;
  bool m_dragging = false;
};
