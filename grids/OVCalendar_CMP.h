#pragma once
// The calendar control: the month grid with the normal and exception
// periods and the unit markers of a calendar or resource read from
// datasets, drawn as small shapes over the day cells; a selection of
// consecutive days made with the mouse, a focused period, its own cell
// painting (selection, the focus rectangle on the day of the calendar date,
// week-end hatching); the loading and saving of the whole calendar, and the
// editing and clipboard operations over the selection.

#include <memory>
#include <vector>

#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVMarkerShape_CMP.h"
#include "grids/OVNbUnitMarkerList_CMP.h"
#include "grids/OVPeriodList_CMP.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/ExtCtrls.h"

class TOVCalendar;

// A stretch of the default number of units made up by the calendar, a
// marker begun in an earlier month, a marker begun in the shown month.
enum TOVNbUnitMarkerType { ovmtDefault, ovmtContinued, ovmtException };

enum TOVCalendarClipboardOption { ovcoPeriods, ovcoExceptionPeriods, ovcoNbUnitMarkers };
using TOVCalendarClipboardOptions = TEnumSet<TOVCalendarClipboardOption, 3>;

// The bar of a normal or exception period over its day cells: the head shape
// starts in the cell of the period's first day (of the shown month) at its
// start time, one cell width per day, and continuation shapes carry it on
// over the following week rows. The head is owned by the calendar; each
// continuation by its predecessor in the chain.
class OVORVANE20_EXPORT TOVPeriodShape : public TShape {
  OV_CLASS(TOVPeriodShape, TShape)
 public:
  explicit TOVPeriodShape(TComponent* owner, QWidget* parent = nullptr);
  // The focused period is dropped with it; its continuations go too.
  ~TOVPeriodShape() override;

  TOVCalendar* Calendar() const { return m_calendar; }
  // Positions a head shape that has an entry.
  void SetCalendar(TOVCalendar* calendar);
  TOVPeriodBookmark* PeriodBookmark() const { return m_entry; }
  // Listens to the entry's changes and shows it (PeriodChange).
  void SetPeriodBookmark(TOVPeriodBookmark* entry);
  bool Selected() const { return m_selected; }
  void SetSelected(bool selected);
  bool Spared() const { return m_spared; }
  void SetSpared(bool spared) { m_spared = spared; }
  // The continuation on the next week row; none at the chain's end.
  TOVPeriodShape* Next() const { return m_next; }
  // The first shape of the chain (the shape itself for a head).
  TOVPeriodShape* GetHead() { return m_head ? m_head : this; }
  bool IsHead() const { return m_head == nullptr; }
  // The continuations follow the shape's resulting visibility.
  bool GetVisible() const { return Visible(); }
  void SetVisible(bool visible);

  // The entry changed: a head is hidden, or shown and placed again; then
  // hint and colours.
  void PeriodChange(TObject* sender);
  // Places a head shape and makes its continuations.
  void SetPeriodPosition();
  using TControl::SetHint;
  // The period's time and duration, or that it is removed for this resource.
  void SetHint();
  // Pen by selection, brush by kind, dotted and hatched when removed.
  void SetColor();

 protected:
  // The rectangle, or with DisplayOnlyPeriodStartDate a small triangle.
  void Paint() override;
  // These reach the calendar through posted messages.
  void DblClick() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend class TOVCalendar;
  void DestroyChain();
  void PostToCalendar(uint32_t msg, TMouseButton button, int x, int y);
  void SetChainHint(const QString& hint);

  TOVCalendar* m_calendar = nullptr;
  TOVPeriodBookmark* m_entry = nullptr;
  bool m_exception = false;  // the kind of the period shown
  bool m_selected = false;
  TOVPeriodShape* m_next = nullptr;  // owned
  TOVPeriodShape* m_head = nullptr;
  bool m_spared = false;
  // The entry's handler reaches the shape only while this lives.
  std::shared_ptr<TOVPeriodShape*> m_self;
};

// A unit marker shown over its start, or a stretch of the default number of
// units between markers.
class OVORVANE20_EXPORT TOVNbUnitMarkerShape : public TOVMarkerShape {
  friend class TOVCalendar;
  OV_CLASS(TOVNbUnitMarkerShape, TOVMarkerShape)
 public:
  explicit TOVNbUnitMarkerShape(TComponent* owner, QWidget* parent = nullptr);
  ~TOVNbUnitMarkerShape() override;

  TOVCalendar* Calendar() const { return m_calendar; }
  void SetCalendar(TOVCalendar* calendar);
  TOVNbUnitMarkerBookmark* NbUnitMarkerBookmark() const { return m_entry; }
  // The calendar hears of the entry's changes; the shape is placed.
  void SetNbUnitMarkerBookmark(TOVNbUnitMarkerBookmark* entry);
  TOVNbUnitMarkerType MarkerType() const { return m_markerType; }
  void SetMarkerType(TOVNbUnitMarkerType type);
  bool Selected() const { return m_selected; }
  void SetSelected(bool selected);
  bool Spared() const { return m_spared; }
  void SetSpared(bool spared) { m_spared = spared; }

  void SetNbUnitMarkerPosition();
  using TControl::SetHint;
  // "short|long": the tool tip keeps the line breaks, the long hint is one line.
  void SetHint();
  void SetColor();

 private:
  TOVCalendar* m_calendar = nullptr;
  TOVNbUnitMarkerBookmark* m_entry = nullptr;
  bool m_selected = false;
  TOVNbUnitMarkerType m_markerType = ovmtDefault;
  bool m_spared = false;
};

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
  // Rebuilds the unit-marker shapes, so every default stretch shows the number.
  void SetDefaultNbUnits(int value);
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

  // The period shape last pressed.
  TOVPeriodShape* FocusedPeriod() const { return m_focusedPeriod; }
  // The previous one gets its kind's brush back, the new one (or none) the
  // highlight brush, and is spared by the next rebuild of its list.
  void SetFocusedPeriod(TOVPeriodShape* shape);

  // ---- Shapes
  // The cell of a day of the shown month; false (and -1, -1) for a day it lacks.
  bool GetDayCell(int& ACol, int& ARow, int ADay) const;
  // Whether a range (0 for an open start or end) touches the shown month.
  bool RangeOverlapMonth(TDateTime AStart, TDateTime AEnd) const;
  // Links every exception-period entry to the normal entries it overlaps.
  void LinkOverlappingPeriods();
  void BuildPeriodShapes();
  void BuildExceptionPeriodShapes();
  void BuildNbUnitMarkerShapes();
  void ClearPeriodShapeList();
  void ClearExceptionPeriodShapeList();
  void ClearNbUnitMarkerShapeList();
  // Nothing while updates are suspended.
  void UpdatePeriods();
  void UpdateNbUnitMarkers();
  void UpdateAll();
  void RefreshPeriodHints();
  // A shown unit marker changed: its shapes are rebuilt, the date set again.
  void MarkerChange(TObject* sender);
  // The head shapes built, in order.
  const std::vector<TOVPeriodShape*>& PeriodShapes() const { return m_periodShapes; }
  const std::vector<TOVPeriodShape*>& ExceptionPeriodShapes() const { return m_exceptionShapes; }
  const std::vector<TOVNbUnitMarkerShape*>& NbUnitMarkerShapes() const { return m_markerShapes; }

  // ---- Editing; each operation rebuilds the shapes it affects.
  // Takes the period into the list of its kind; raises (message 14631) when
  // it begins before 2 January 1970 or ends after 17 January 2038, and the
  // caller keeps it then. The shapes are rebuilt in either case.
  void AddPeriod(TOVPeriod* APeriod);
  // Takes the marker; raises (message 14634) on an overlap, the caller
  // keeping the marker. The shapes are rebuilt in either case.
  void AddNbUnitMarker(TOVNbUnitMarker* AMarker);
  // After a shown period was changed through its setters.
  void ChangePeriod() { UpdatePeriods(); }
  // The focused normal period, or (none focused) those of the selected days.
  void DeletePeriod();
  // The focused exception period, or (none focused) those of the selected days.
  void DeleteExceptionPeriod();
  void DeletePeriodRange();
  void DeleteExceptionPeriodRange();
  // Removes normal periods for this resource by zero-length exception
  // periods at their begins: the focused one, or (none focused) those of the
  // selected days.
  void DeletePeriodByException();
  // Deletes the exception period beginning at ADate.
  void RevertToOriginalPeriod(TDateTime ADate);
  void DeleteNbUnitMarker(TOVNbUnitMarker* AMarker);
  // Whether the period may move to ABegin..AEnd: no exception period overlaps
  // there, and no normal one unless an exception period begins at 00:00 of
  // that normal period's day.
  bool CanChangePeriod(TOVPeriod* APeriod, TDateTime ABegin, TDateTime AEnd) const;
  bool CanChangeNbUnitMarker(TOVNbUnitMarker* AMarker, TDateTime AStart, TDateTime AEnd) const;

  // ---- Clipboard
  // What a copy of the selected days would hold.
  TOVCalendarClipboardOptions SelectionContains() const;
  bool ClipBoardEmpty() const { return !m_clipPeriods && !m_clipExceptionPeriods && !m_clipNbUnitMarkers; }
  // The periods and markers of the selected days; what is not asked for is emptied.
  void Copy(TOVCalendarClipboardOptions AOptions);
  // The copy, repeated over the selection: every pending change is saved
  // before the normal periods are pasted. A pasted marker that overlaps
  // another ends the paste with the error of message 14634; the shapes are
  // rebuilt first.
  void Paste(TOVCalendarClipboardOptions AOptions);
  // The copied days; 0 while nothing was copied.
  int CopiedDays() const { return m_copiedDays; }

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
  void WndProc(TMessage& message) override;
  // The shapes' own mouse events, their coordinates moved by the shape's place.
  void ChildMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ChildMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void ChildMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // A period shape's (the head of its chain) or a unit-marker shape's double click.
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

 private:
  friend class TOVPeriodShape;
  friend class TOVNbUnitMarkerShape;
  void PeriodInsertion(TObject* sender, TDataSource* source, TOVPeriod* period);
  void PeriodDeleted(TOVPeriod* period, int id);
  void SaveProgress(int progress);
  TDateTime DateOfDay(int day) const { return EncodeDate(Year(), Month(), day); }
  // The date of a day cell under a point; 0 for none.
  TDateTime DayCellDate(int x, int y, int* row = nullptr) const;
  // The calendar date set again to itself, firing OnChange.
  void ResetCalendarDate();
  TOVPeriodShape* NewPeriodShape(TOVPeriodBookmark* entry);
  TOVNbUnitMarkerShape* NewNbUnitMarkerShape(TOVNbUnitMarkerBookmark* entry, TOVNbUnitMarkerType type);
  void ClearPeriodShapes(std::vector<TOVPeriodShape*>& shapes);
  // Frees the spared shapes no longer needed (once back in the event loop).
  void ReleaseSparedShapes();
  // A period shape going: nothing may point at it.
  void PeriodShapeGone(TOVPeriodShape* shape);
  void MarkerShapeGone(TOVNbUnitMarkerShape* shape);
  // The focused period's entry while it is still one of the lists'.
  TOVPeriodBookmark* FocusedEntry() const;
  bool HoldsEntry(const TOVPeriodBookmark* entry) const;
  // The selection as the half-open range of the copies: start to end + 1.
  TDateTime SelectionAfter() const { return GetEndDateSelection() + 1; }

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
  std::vector<TOVPeriodShape*> m_periodShapes;
  std::vector<TOVPeriodShape*> m_exceptionShapes;
  std::vector<TOVNbUnitMarkerShape*> m_markerShapes;
  // Spared shapes a clear took out of their lists, hidden.
  std::vector<TControl*> m_sparedShapes;
  std::unique_ptr<TOVPeriodList> m_clipPeriods;
  std::unique_ptr<TOVPeriodList> m_clipExceptionPeriods;
  std::unique_ptr<TOVNbUnitMarkerList> m_clipNbUnitMarkers;
  int m_copiedDays = 0;
  TDateTime m_firstCopiedDay = 0;
  int m_updateSuspension = 0;
  bool m_destroying = false;
  TDateTime m_anchorDate = 0;
  TDateTime m_endDate = 0;
  bool m_dragging = false;
};
