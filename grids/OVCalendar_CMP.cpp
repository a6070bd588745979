/*
 * Shows a month grid with period bars and unit markers laid over its day cells, and edits the
 * lists behind them. The lists hold the data; the shapes are views that UpdatePeriods and
 * UpdateNbUnitMarkers throw away and rebuild after a load, an edit or a change of month. Normal
 * periods must be built before exceptions, because an exception then changes how the normal
 * periods linked to it are displayed. Presses on a period bar come back as posted messages and
 * those on a marker through direct handlers, and both end in the calendar's own mouse methods. A
 * shape that has had the focus or a double click is marked as spared, so clearing hides it and
 * frees it later instead of deleting it at once.
 */
#include "grids/OVCalendar_CMP.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <cmath>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Menus.h"

namespace {

constexpr int32_t SPeriodHint = 14624;
constexpr int32_t SDeletedForThisResource = 14625;
constexpr int32_t SDefaultUnitsHint = 14626;
constexpr int32_t SMarkerHint = 14627;
constexpr int32_t SMarkerForeverHint = 14628;
constexpr int32_t SException = 14629;
constexpr int32_t SContinuedFromException = 14630;
constexpr int32_t SCannotAddPeriod = 14631;
constexpr int32_t SDefault = 14635;

// The dates a period added through the calendar must keep within.
constexpr TDateTime FirstPeriodBegin = 25570;  // 2 January 1970
constexpr TDateTime LastPeriodEnd = 50422;     // 17 January 2038

// QFontInfo gives the pixel size of the font really in use; QFont's own pixelSize is -1 when the
// font was set in points.
int CalendarFontHeight(const QWidget& widget) { return std::abs(QFontInfo(widget.font()).pixelSize()); }

int CalendarDayOf(TDateTime date) {
  uint16_t year, month, day;
  DecodeDate(date, year, month, day);
  return day;
}

// Two stretches overlap when either begins inside the other. The end is exclusive and an end of 0
// means open: 10 to 12 and 12 to 14 don't overlap. A stretch without length still overlaps the one
// it begins in, so an exception from 10 to 10 hits a period from 10 to 12.
bool PeriodsOverlap(TDateTime xBegin, TDateTime xEnd, TDateTime nBegin, TDateTime nEnd) {
  return (xBegin >= nBegin && (xBegin < nEnd || nEnd == 0)) || (nBegin >= xBegin && (nBegin < xEnd || xEnd == 0));
}

}  // namespace

// ---- TOVPeriodShape

TOVPeriodShape::TOVPeriodShape(TComponent* owner, QWidget* parent)
    : TShape(owner, parent), m_self(std::make_shared<TOVPeriodShape*>(this)) {}

TOVPeriodShape::~TOVPeriodShape() {
  // Goes first, so that the weak pointer in the entry's OnChange expires and an entry that
  // outlives the shape no longer calls into it.
  m_self.reset();
  if (m_calendar) m_calendar->PeriodShapeGone(this);
  DestroyChain();
  // A continuation going by itself leaves its chain.
  for (TOVPeriodShape* shape = m_head; shape; shape = shape->m_next)
    if (shape->m_next == this) {
      shape->m_next = nullptr;
      break;
    }
}

// m_next is emptied before the delete, so the continuation's destructor, which searches the chain
// from the head, no longer meets itself there. Each destructor deletes its own successor, so the
// whole rest of the chain goes.
void TOVPeriodShape::DestroyChain() { delete std::exchange(m_next, nullptr); }

// Without an entry nothing is placed yet; SetPeriodBookmark does that once it has one.
void TOVPeriodShape::SetCalendar(TOVCalendar* calendar) {
  m_calendar = calendar;
  if (IsHead() && m_entry) SetPeriodPosition();
}

// Binds the shape to an entry and takes over the entry's OnChange, so a shape bound later replaces
// an earlier one as the listener. With null the shape just stops showing an entry and keeps its
// place and look.
void TOVPeriodShape::SetPeriodBookmark(TOVPeriodBookmark* entry) {
  m_entry = entry;
  if (!entry) return;
  m_spared = false;
  // The handler stays in the entry after the shape is gone, so it holds a weak reference and does
  // nothing once that has expired.
  std::weak_ptr<TOVPeriodShape*> self = m_self;
  entry->OnChange = [self](TObject* sender) {
    if (std::shared_ptr<TOVPeriodShape*> shape = self.lock()) (*shape)->PeriodChange(sender);
  };
  PeriodChange(entry);
}

// Marks this shape and those after it, so the call has to be made on the head to reach the whole
// chain. SetColor then recolours the same stretch.
void TOVPeriodShape::SetSelected(bool selected) {
  m_selected = selected;
  for (TOVPeriodShape* shape = m_next; shape; shape = shape->m_next) shape->m_selected = selected;
  SetColor();
}

void TOVPeriodShape::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  // Passes on what Visible() reports, and each continuation does the same for the next one.
  if (m_next) m_next->SetVisible(Visible());
}

void TOVPeriodShape::PeriodChange(TObject*) {
  if (IsHead() && m_calendar && m_entry) {
    // ovdtInvisible takes the bar off the grid. ovdtHidden keeps it there, drawn by SetColor with
    // a dotted outline and a hatched fill.
    if (m_entry->DisplayType() == ovdtInvisible) {
      SetVisible(false);
    } else {
      // Comes before the placing, which may hide the shape again (start dates only, period from
      // another month) and which gives new continuations the head's visibility.
      SetVisible(true);
      SetPeriodPosition();
    }
  }
  SetHint();
  SetColor();
}

// Places the head in the cell of the first day shown and builds a continuation for each further
// week row. Example with columns of 100 pixels and no grid lines: a period of 3 days starting at
// noon in the sixth column gets left 550 and length 300. The row has room for 700 - 550 = 150, so
// the head takes 150 and a continuation at x 0 of the next row takes the other 150.
void TOVPeriodShape::SetPeriodPosition() {
  if (!IsHead() || !m_calendar || !m_entry) return;
  TOVCalendar& calendar = *m_calendar;
  const TOVPeriod& period = *m_entry->Period();
  const bool ownMonth = period.Month() == calendar.Month() && period.Year() == calendar.Year();
  if (calendar.DisplayOnlyPeriodStartDate() && !ownMonth) {
    SetVisible(false);
    return;
  }
  int col = -1, row = -1;
  TDateTime start;
  if (ownMonth) {
    calendar.GetDayCell(col, row, period.Day());
    start = period.BeginDate();
  } else {
    // A period that began in another month enters this one at midnight of the 1st, and its length
    // is counted from there.
    calendar.GetDayCell(col, row, 1);
    start = EncodeDate(calendar.Year(), calendar.Month(), 1);
  }
  const TRect cell = calendar.CellRect(col, row);
  const int cellWidth = cell.Right - cell.Left;
  const int cellHeight = cell.Bottom - cell.Top;
  // The lower half of the room below the day number.
  const int numberBottom = cell.Top + CalendarFontHeight(calendar) + 2;
  // For a cell from 0 to 60 and a font of 12 pixels the number ends at 14, so the bar starts at 14
  // + 46 / 2 = 37 and is 23 high.
  const int top = numberBottom + (cell.Bottom - numberBottom) / 2;
  int height = cell.Bottom - top;
  int left = cell.Left + int(OVTimePart(start) * cellWidth);
  int length;
  if (calendar.DisplayOnlyPeriodStartDate()) {
    height = (cell.Bottom - top) / 2;
    length = 4;
  } else {
    length = int((period.EndDate() - start) * cellWidth);  // a cell width per day
  }
  // Rows above the last day's run to the control's edge, that row to the last day's right edge.
  int lastCol = -1, lastRow = -1;
  calendar.GetDayCell(lastCol, lastRow, calendar.DaysThisMonth());
  const int lastRight = calendar.CellRect(lastCol, lastRow).Right;
  const int clientWidth = calendar.viewport()->width();
  // Rows below the last day's have no room. That ends the loop further down and cuts off a bar
  // running past the month.
  auto roomOf = [&](int r) { return r < lastRow ? clientWidth : r == lastRow ? lastRight : 0; };
  int room = roomOf(row) - left;

  // The number of rows may have changed, so the old continuations go before the new ones are made.
  // If one of them had the focus, its destructor drops it through PeriodShapeGone.
  DestroyChain();
  int width = length;
  if (room < length) {
    width = room;
    int rest = length - width;
    int r = row + 1;
    room = roomOf(r);
    TOVPeriodShape* last = this;
    int lastTop = top;
    while (rest > 0 && room > 0) {
      // Has no owner, so it isn't among the calendar's components; the shape before it in the
      // chain deletes it.
      auto* next = new TOVPeriodShape(nullptr, parentWidget());
      next->m_head = this;
      next->m_calendar = m_calendar;
      // Set directly, because SetPeriodBookmark would bind the entry's OnChange to the
      // continuation and the head would stop hearing of changes.
      next->m_entry = m_entry;
      next->m_exception = m_exception;
      next->m_selected = m_selected;
      next->Pen().Assign(Pen());
      next->Brush().Assign(Brush());
      next->SetShowHint(ShowHint());
      next->SetParentShowHint(ParentShowHint());
      // The class's own SetHint takes no argument and hides the inherited one, hence the qualified
      // call.
      next->TControl::SetHint(Hint());
      next->OnMouseDown = OnMouseDown;
      next->OnMouseUp = OnMouseUp;
      next->OnMouseMove = OnMouseMove;
      last->m_next = next;
      last = next;
      lastTop += cellHeight + calendar.GridLineWidth();
      const int w = std::min(room, rest);
      next->SetBounds(0, lastTop, w, height);
      // A continuation shows as its head does (a hidden head's too, placed again on a resize).
      next->TControl::SetVisible(Visible());
      rest -= w;
      room = roomOf(++r);
    }
  }
  // Keeps a very short period visible and inside its cell. With the cell ending at 100, a bar of
  // width 2 at 98 becomes 4 wide and moves to 96.
  if (width <= 3) {
    width = 4;
    if (cell.Right < left + width) left = cell.Right - 4;
  }
  SetBounds(left, top, width, height);
}

void TOVPeriodShape::SetChainHint(const QString& hint) {
  for (TOVPeriodShape* shape = this; shape; shape = shape->m_next) shape->TControl::SetHint(hint);
}

// Gives the chain the start time and the duration in the calendar's unit and precision, followed
// by the kind of period in brackets. A removed period gets a fixed text instead.
void TOVPeriodShape::SetHint() {
  if (!m_calendar || !m_entry) return;
  if (m_entry->DisplayType() == ovdtHidden) {
    SetChainHint(GetResMsg(SDeletedForThisResource));
    return;
  }
  const TOVPeriod& period = *m_entry->Period();
  const TOVDurUnit unit = m_calendar->DurUnit();
  const int precision = m_calendar->Precision();
  const QString hint =
      FmtMsg(SPeriodHint,
             VarArrayOf({TimeToStr(period.BeginDate()), DurationToStr(period.GetDuration(), precision, unit)}), unit,
             precision) +
      " (" + GetResMsg(period.PeriodType() == ovptException ? SException : SDefault) + ")";
  SetChainHint(hint);
}

// Colours this shape and those after it from the entry's state, so a call on the head covers the
// chain. It sets the brush anew and so also replaces the highlight of a focused shape.
void TOVPeriodShape::SetColor() {
  if (!m_calendar || !m_entry) return;
  const bool removed = m_entry->DisplayType() == ovdtHidden;
  // GetColor has four slots: 0 for normal periods, 1 for exceptions, 2 for default stretches of
  // units and 3 for the other markers.
  const TColor brush = m_calendar->GetColor(m_entry->Period()->PeriodType() == ovptException ? 1 : 0);
  for (TOVPeriodShape* shape = this; shape; shape = shape->m_next) {
    shape->Pen().SetColor(shape->m_selected ? clRed : clWindowText);
    shape->Pen().SetStyle(removed ? psDot : psSolid);
    shape->Brush().SetColor(brush);
    shape->Brush().SetStyle(removed ? bsBDiagonal : bsSolid);
  }
}

// With start dates only, the shape is a small triangle at the period's start instead of a bar.
void TOVPeriodShape::Paint() {
  if (!m_calendar || !m_calendar->DisplayOnlyPeriodStartDate()) {
    TShape::Paint();
    return;
  }
  if (!SelectPenAndBrush()) return;
  Canvas().Painter()->drawPolygon(OVTrianglePoints(Width(), Height(), Pen().Width(), true));
}

// Posting lets the shape finish its own mouse event before the calendar reacts. The position is
// turned into the calendar's coordinates and packed with x in the upper 16 bits and y in the lower
// ones: 300 and 40 become 300 * 65536 + 40.
void TOVPeriodShape::PostToCalendar(uint32_t msg, TMouseButton button, int x, int y) {
  if (!m_calendar) return;
  const WPARAM where = WPARAM(uint16_t(Left() + x)) << 16 | uint16_t(Top() + y);
  PostMessage(m_calendar->Handle(), msg, where, LPARAM(button));
}

// Carries no position: the calendar answers for the focused period, which the press before it has
// set.
void TOVPeriodShape::DblClick() {
  if (m_calendar) PostMessage(m_calendar->Handle(), WM_OVPERIODDBLCLICKED);
  TShape::DblClick();
}

void TOVPeriodShape::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  PostToCalendar(WM_OVPERIODMOUSEDOWN, button, x, y);
  TShape::MouseDown(button, shift, x, y);
}

void TOVPeriodShape::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  PostToCalendar(WM_OVPERIODMOUSEUP, button, x, y);
  TShape::MouseUp(button, shift, x, y);
}

// ---- TOVNbUnitMarkerShape

TOVNbUnitMarkerShape::TOVNbUnitMarkerShape(TComponent* owner, QWidget* parent) : TOVMarkerShape(owner, parent) {}

TOVNbUnitMarkerShape::~TOVNbUnitMarkerShape() {
  if (m_calendar) m_calendar->MarkerShapeGone(this);
}

void TOVNbUnitMarkerShape::SetCalendar(TOVCalendar* calendar) {
  m_calendar = calendar;
  if (m_entry) SetNbUnitMarkerPosition();
}

// The calendar and the marker type must be set before the entry, because the choice of the handler
// and of the date to show depends on them.
void TOVNbUnitMarkerShape::SetNbUnitMarkerBookmark(TOVNbUnitMarkerBookmark* entry) {
  m_entry = entry;
  if (!entry) return;
  m_spared = false;
  // A default stretch belongs to no list: nothing to rebuild when it changes.
  if (m_calendar && m_markerType != ovmtDefault) {
    // The handler captures the calendar and not the shape, because MarkerChange throws the marker
    // shapes away and builds new ones.
    TOVCalendar* calendar = m_calendar;
    entry->OnChange = [calendar](TObject* sender) { calendar->MarkerChange(sender); };
  }
  SetNbUnitMarkerPosition();
}

void TOVNbUnitMarkerShape::SetMarkerType(TOVNbUnitMarkerType type) {
  m_markerType = type;
  SetHint();
  SetColor();
}

void TOVNbUnitMarkerShape::SetSelected(bool selected) {
  m_selected = selected;
  SetColor();
}

// Places the marker at its time of day within the day's cell, then refreshes hint and colour.
void TOVNbUnitMarkerShape::SetNbUnitMarkerPosition() {
  if (!m_calendar || !m_entry) return;
  TOVCalendar& calendar = *m_calendar;
  const TOVNbUnitMarker& marker = *m_entry->NbUnitMarker();
  // A continued marker has its real start outside the month shown; BuildNbUnitMarkerShapes has
  // stored the day at which it appears here.
  const TDateTime date = m_markerType == ovmtContinued ? marker.DisplayStartDate() : marker.StartDate();
  int col = -1, row = -1;
  const TRect cell = calendar.GetDayCell(col, row, CalendarDayOf(date)) ? calendar.CellRect(col, row) : TRect{};
  const int cellWidth = cell.Right - cell.Left;
  // Just below the day number, above where the period bars run.
  const int top = cell.Top + CalendarFontHeight(calendar) + 2;
  // Three quarters of half the room below the number: in a cell from 0 to 60 with a font of 12
  // pixels, top is 14, the half is 23, the height 17 and the width 17 / 2 + 1 = 9.
  const int height = ((cell.Bottom - top) / 2) * 3 / 4;
  int left = cell.Left + int(OVTimePart(date) * cellWidth);
  const int width = height / 2 + 1;
  // A marker late in the last column would stick out at the right, so it is moved back to the
  // edge.
  if (calendar.Width() < left + width) left = calendar.Width() - width;
  SetBounds(left, top, width, height);
  SetHint();
  SetColor();
}

void TOVNbUnitMarkerShape::SetHint() {
  if (!m_calendar || !m_entry) return;
  const TOVNbUnitMarker& marker = *m_entry->NbUnitMarker();
  const TOVDurUnit unit = m_calendar->DurUnit();
  const int precision = m_calendar->Precision();
  const QString units = QString::number(marker.NbUnits());
  QString hint;
  if (m_markerType == ovmtDefault) {
    hint = FmtMsg(SDefaultUnitsHint, VarArrayOf({units}), unit, precision);
  } else {
    // An end date of 0 means that the marker has no end, which has a text of its own.
    hint = marker.EndDate() != 0
               ? FmtMsg(SMarkerHint, VarArrayOf({SysDateToStr(marker.StartDate()), SysDateToStr(marker.EndDate()), units}),
                        unit, precision)
               : FmtMsg(SMarkerForeverHint, VarArrayOf({SysDateToStr(marker.StartDate()), units}), unit, precision);
    hint += " (" + GetResMsg(m_markerType == ovmtException ? SException : SContinuedFromException) + ")";
  }
  // The long hint (a status line) is one line.
  QString longHint = hint;
  longHint.replace(u'\r', u' ').replace(u'\n', u' ');
  // The bar separates the short hint from the long one.
  TControl::SetHint(hint + "|" + longHint);
}

void TOVNbUnitMarkerShape::SetColor() {
  if (!m_calendar) return;
  Pen().SetColor(m_selected ? clRed : clWindowText);
  Brush().SetColor(m_calendar->GetColor(m_markerType == ovmtDefault ? 2 : 3));
}

TOVCalendar::TOVCalendar(TComponent* owner, QWidget* parent)
    : TCalendar(owner, parent),
      m_periods(new TOVPeriodList(this)),
      m_exceptionPeriods(new TOVPeriodList(this)),
      m_nbUnitMarkers(new TOVNbUnitMarkerList(this)) {
  // DrawCell paints the cells completely, so the grid must not draw its own content first.
  SetDefaultDrawing(false);
  m_periods->OnSaveProgress = [this](TObject*, int progress) { SaveProgress(progress); };
  m_periods->OnPeriodInsertion = [this](TObject* s, TDataSource* d, TOVPeriod* p) { PeriodInsertion(s, d, p); };
  m_periods->OnDeletePeriod = [this](TObject*, TOVPeriod* p, int id) { PeriodDeleted(p, id); };
  m_periods->SetPeriodType(ovptNormal);
  // Both lists share the handlers; PeriodInsertion tells them apart by the type of the period.
  m_exceptionPeriods->OnPeriodInsertion = m_periods->OnPeriodInsertion;
  m_exceptionPeriods->OnDeletePeriod = m_periods->OnDeletePeriod;
  m_exceptionPeriods->SetPeriodType(ovptException);
  m_nbUnitMarkers->OnNbUnitMarkerInsertion = [this](TObject*, TDataSource* d, TOVNbUnitMarker* m) {
    // The calendar names itself as the sender, so its owner doesn't see the list.
    if (OnMarkerInsertion) OnMarkerInsertion(this, d, m);
  };
  m_periodListProp = std::make_unique<TOVPeriodListProp>(m_periods);
  m_exceptionPeriodListProp = std::make_unique<TOVExceptionPeriodListProp>(m_exceptionPeriods);
  m_nbUnitMarkerListProp = std::make_unique<TOVNbUnitMarkerListProp>(m_nbUnitMarkers);
}

TOVCalendar::~TOVCalendar() {
  // Set before the clearing: from here on spared shapes are deleted at once, nothing is put off to
  // the event loop and no repaint is asked for.
  m_destroying = true;
  ClearNbUnitMarkerShapeList();
  ClearPeriodShapeList();
  ClearExceptionPeriodShapeList();
  // The spared shapes, those waiting to be freed included.
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    // These must go now and not in the base class's destructor, because their own destructors call
    // back into members that are gone by then. Counting down keeps the indexes valid while
    // components leave the list.
    TComponent* component = Components(i);
    if (dynamic_cast<TOVPeriodShape*>(component) || dynamic_cast<TOVNbUnitMarkerShape*>(component)) delete component;
  }
  m_sparedShapes.clear();
}

// ---- Properties

TColor TOVCalendar::GetColor(int index) const { return index >= 0 && index < 4 ? m_colors[index] : clWindowText; }

// Just stores the colour; a shape takes it up when its SetColor runs next. An index outside 0 to 3
// is ignored.
void TOVCalendar::SetColor(int index, TColor color) {
  if (index >= 0 && index < 4) m_colors[index] = color;
}

void TOVCalendar::SetWeekEndPattern(bool value) {
  m_weekEndPattern = value;
  InvalidateGrid();
}

// The hints spell out durations, so they are built again for the shapes that exist.
void TOVCalendar::SetDurUnit(TOVDurUnit unit) {
  m_durUnit = unit;
  RefreshPeriodHints();
}

void TOVCalendar::SetPrecision(int precision) {
  m_precision = precision;
  RefreshPeriodHints();
}

// The default stretches carry this number themselves, so they have to be made anew.
void TOVCalendar::SetDefaultNbUnits(int value) {
  m_defaultNbUnits = value;
  UpdateNbUnitMarkers();
}

void TOVCalendar::ResetCalendarDate() {
  // The date stays; its owner hears of a change all the same.
  Change();
}

// ---- Month and year

void TOVCalendar::UpdateAll() {
  UpdatePeriods();
  UpdateNbUnitMarkers();
  InvalidateGrid();
}

void TOVCalendar::SetMonth(int month) {
  const int days = DaysPerMonth(Year(), month);
  // The day is lowered before the month changes, so that going from 31 March to April doesn't
  // carry day 31 along: it becomes 30 first.
  if (Day() > days && days > 0) SetDay(days);
  TCalendar::SetMonth(month);
  UpdateAll();
}

void TOVCalendar::SetYear(int year) {
  const int days = DaysPerMonth(year, Month());
  // Matters for 29 February: going from 2024 to 2023 makes it the 28th first.
  if (Day() > days) SetDay(days);
  TCalendar::SetYear(year);
  UpdateAll();
}

void TOVCalendar::NextMonth() {
  TCalendar::NextMonth();
  UpdateAll();
}

void TOVCalendar::PrevMonth() {
  TCalendar::PrevMonth();
  UpdateAll();
}

void TOVCalendar::NextYear() {
  TCalendar::NextYear();
  UpdateAll();
}

void TOVCalendar::PrevYear() {
  TCalendar::PrevYear();
  UpdateAll();
}

// ---- Selection and queries

bool TOVCalendar::DateSelected(TDateTime date) const {
  // Both ends belong to the selection.
  return GetStartDateSelection() <= date && date <= GetEndDateSelection();
}

// A cell counts as a day when its text is a number, which leaves out the weekday names and the
// blank cells.
bool TOVCalendar::IsDayCell(int col, int row) const {
  bool ok = false;
  GetCellText(col, row).toInt(&ok);
  return ok;
}

// Exceptions are asked first, so one that covers the date wins over the normal period below it.
TOVPeriod* TOVCalendar::GetPeriodByDate(TDateTime date) const {
  if (TOVPeriodBookmark* entry = m_exceptionPeriods->GetPeriodByDate(date)) return entry->Period();
  if (TOVPeriodBookmark* entry = m_periods->GetPeriodByDate(date)) return entry->Period();
  return nullptr;
}

// Appends to the list without emptying it, the exceptions before the normal periods.
void TOVCalendar::GetPeriodsInDateRange(TDateTime AStart, TDateTime AEnd, std::vector<TOVPeriod*>* AList) const {
  if (!AList) return;
  m_exceptionPeriods->GetPeriodsInDateRange(AStart, AEnd, AList);
  m_periods->GetPeriodsInDateRange(AStart, AEnd, AList);
}

TOVNbUnitMarker* TOVCalendar::GetNbUnitMarkerByDate(TDateTime date) const {
  TOVNbUnitMarkerBookmark* entry = m_nbUnitMarkers->GetNbUnitMarkerByDate(date);
  return entry ? entry->NbUnitMarker() : nullptr;
}

// ---- Loading and saving

void TOVCalendar::LoadCalendar() {
  LoadPeriods();
  LoadNbUnitMarkers();
}

bool TOVCalendar::SaveCalendar() {
  // Both results are taken before they are combined, so the markers are saved even when the
  // periods fail.
  const bool periods = SavePeriods();
  const bool markers = SaveNbUnitMarkers();
  return periods && markers;
}

void TOVCalendar::LoadPeriods() {
  // The focus is dropped before the entries are replaced, since ReleaseSparedShapes keeps a
  // focused shape and that one would still point to an old entry.
  m_focusedPeriod = nullptr;
  // The shapes go with the entries they show.
  ClearPeriodShapeList();
  ClearExceptionPeriodShapeList();
  if (m_usePeriodList) m_periods->LoadPeriods();
  // Exceptions change normal periods, so they are loaded only when the normal list is in use too.
  if (m_usePeriodList && m_useExceptionPeriodList) m_exceptionPeriods->LoadPeriods();
  UpdatePeriods();
}

void TOVCalendar::LoadNbUnitMarkers() {
  ClearNbUnitMarkerShapeList();
  if (m_useNbUnitMarkerList) m_nbUnitMarkers->LoadNbUnitMarkers();
  UpdateNbUnitMarkers();
}

bool TOVCalendar::SavePeriods() {
  const bool normal = m_periods->SavePeriods();
  const bool exceptions = m_exceptionPeriods->SavePeriods();
  // Saving frees the deleted entries: a focused period that showed one is no more.
  if (m_focusedPeriod && !HoldsEntry(m_focusedPeriod->m_entry)) {
    m_focusedPeriod = nullptr;
    InvalidateGrid();
  }
  return normal && exceptions;
}

bool TOVCalendar::SaveNbUnitMarkers() { return m_nbUnitMarkers->SaveNbUnitMarkers(); }

// Passes the insertion on to the event for the period's type, with the calendar as the sender.
void TOVCalendar::PeriodInsertion(TObject*, TDataSource* source, TOVPeriod* period) {
  const TOVPeriodInsertionEvent& event =
      period->PeriodType() == ovptException ? OnExceptionPeriodInsertion : OnPeriodInsertion;
  if (event) event(this, source, period);
}

void TOVCalendar::PeriodDeleted(TOVPeriod* period, int id) {
  if (OnDeletePeriod) OnDeletePeriod(this, period, id);
}

void TOVCalendar::SaveProgress(int progress) {
  if (!OnSaveProgress) return;
  // Lets pending messages run between the steps of a save, so other handlers can be called while
  // it is under way.
  Application().ProcessMessages();
  OnSaveProgress(this, progress);
}

// ---- Sizing and painting

void TOVCalendar::resizeEvent(QResizeEvent* event) {
  // Shares the space out among seven columns and six week rows below a header as high as the font
  // plus 8. The pixels left by the division go one each to the first columns and rows: with a
  // width of 710 and lines of 1 pixel, 704 / 7 gives 100 with 4 over, so four columns are 101 wide
  // and three are 100.
  const int lines = 6 * GridLineWidth();
  const int w = width();
  const int h = height();
  const int colWidth = std::max((w - lines) / 7, 0);
  const int extraCols = std::max(w - lines - 7 * colWidth, 0);
  for (int col = 0; col < 7; ++col) SetColWidths(col, colWidth + (col < extraCols ? 1 : 0));
  const int header = std::abs(QFontInfo(font()).pixelSize()) + 8;
  const int rowHeight = lines + header < h ? (h - lines - header) / 6 : 0;
  const int extraRows = std::max(h - lines - 6 * rowHeight - header, 0);
  SetRowHeights(0, header);
  for (int row = 1; row < 7; ++row) SetRowHeights(row, rowHeight + (row <= extraRows ? 1 : 0));
  TCustomGrid::resizeEvent(event);  // the month grid's own sizing is replaced
  ShowWholeMonth();
  // The shapes take their places from the cell rectangles, so they follow once the new sizes are
  // set.
  for (const auto* shapes : {&m_periodShapes, &m_exceptionShapes})
    for (TOVPeriodShape* shape : *shapes) shape->SetPeriodPosition();
  for (TOVNbUnitMarkerShape* shape : m_markerShapes) shape->SetNbUnitMarkerPosition();
}

// Paints in layers: the background, then the header or the highlight of a selected day, then the
// weekend pattern and last the day number, so that the number stays on top.
void TOVCalendar::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  canvas.Pen.Width = GridLineWidth();
  canvas.CopyMode = cmSrcCopy;
  if (state.Contains(gdSelected)) {
    canvas.Brush.Color = clWindow;
    canvas.FillRect(rect);
  }
  canvas.Font = font();
  canvas.FontColor = clWindowText;
  if (row == 0) {
    canvas.Pen.Color = clWindow;
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(rect);
    canvas.Pen.Color = clBtnHighlight;
    canvas.MoveTo(rect.Left, rect.Bottom);
    canvas.LineTo(rect.Left, rect.Top);
    canvas.LineTo(rect.Right, rect.Top);
    const QString name = GetCellText(col, row);
    // A clear brush lets the text be drawn without filling its background.
    canvas.Brush.Clear = true;
    canvas.TextRect(rect, rect.Left + (rect.Width() - QFontMetrics(canvas.Font).horizontalAdvance(name)) / 2,
                    rect.Top + 2, name);
    canvas.Brush.Clear = false;
  }
  canvas.Brush.Color = clWindow;
  if (!IsDayCell(col, row)) return;

  const int day = GetCellText(col, row).toInt();
  const TDateTime date = DateOfDay(day);
  if (DateSelected(date)) {
    // The days are not highlighted while a period has the focus; the highlight is then on the
    // period's shape.
    if (!m_focusedPeriod) {
      canvas.Brush.Color = clHighlight;
      canvas.Pen.Color = clBtnFace;
      canvas.Rectangle(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
      canvas.FontColor = clHighlightText;
    }
    canvas.Brush.Color = clWindow;
    if (day == Day()) canvas.DrawFocusRect(rect);
  }
  const int weekDay = DayOfWeek(date);
  // DayOfWeek counts from 1 for Sunday to 7 for Saturday.
  if (m_weekEndPattern && (weekDay == 1 || weekDay == 7)) {
    if (QPainter* painter = canvas.Painter()) {
      // One pixel larger than the cell on each side, so that it also covers the lines around it.
      const QRect area(rect.Left - 1, rect.Top - 1, rect.Width() + 2, rect.Height() + 2);
      painter->fillRect(area, ColorToQColor(clWindow));
      painter->fillRect(area, QBrush(ColorToQColor(clBtnFace), Qt::BDiagPattern));
      painter->setPen(ColorToQColor(clBtnFace));
      painter->setBrush(Qt::NoBrush);
      // With a pen of one pixel drawRect reaches one pixel beyond the given width and height,
      // hence the smaller rectangle.
      painter->drawRect(area.adjusted(0, 0, -1, -1));
    }
    // In the first week the pattern has also covered the edge towards the header, so a line is
    // drawn there again.
    if (row == 1) {
      canvas.Pen.Color = clWindowText;
      canvas.MoveTo(rect.Left, rect.Top - 1);
      canvas.LineTo(rect.Right, rect.Top - 1);
    }
    canvas.Brush.Color = clWindow;
    canvas.Pen.Color = clWindow;
    // The highlight is covered: its text colour would leave the number unseen.
    canvas.FontColor = clWindowText;
  }
  canvas.Brush.Clear = true;
  canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, QString::number(day));
  canvas.Brush.Clear = false;
}

// ---- Mouse

TDateTime TOVCalendar::DayCellDate(int x, int y, int* row) const {
  const TGridCoord cell = MouseCoord(x, y);
  if (row) *row = cell.Y;
  // A date of 0 tells the callers that the point lies on no day. The row has been stored before,
  // so they get it in either case.
  if (cell.X < 0 || !IsDayCell(cell.X, cell.Y)) return 0;
  return DateOfDay(GetCellText(cell.X, cell.Y).toInt());
}

// Handles presses on the grid itself as well as those passed on by shapes, with x and y in the
// calendar's coordinates. On a day it first settles which period has the focus, then the selected
// days, and a right press opens the menu last, when both are up to date.
void TOVCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCalendar::MouseDown(button, shift, x, y);
  int row = -1;
  const TDateTime date = DayCellDate(x, y, &row);
  if (date != 0) {
    // Pressing a day drops the focus; the last shown period shape under the
    // mouse takes it, an exception period's only when no normal one is hit.
    SetFocusedPeriod(nullptr);
    // Goes through all shapes without stopping at the first hit, continuations included. Each hit
    // takes the focus from the one before, so the last one keeps it.
    auto hit = [&](const std::vector<TOVPeriodShape*>& shapes) {
      bool any = false;
      for (TOVPeriodShape* head : shapes)
        for (TOVPeriodShape* shape = head; shape; shape = shape->m_next)
          if (shape->Visible() && shape->Left() <= x && x <= shape->Left() + shape->Width() && shape->Top() <= y &&
              y <= shape->Top() + shape->Height()) {
            SetFocusedPeriod(shape);
            any = true;
          }
      return any;
    };
    if (!hit(m_periodShapes)) hit(m_exceptionShapes);
    if (row > 0) {
      // The shift state must match exactly, so a press with Ctrl held changes no selection. A
      // plain left press starts a new range; with Shift the anchor stays and the end moves.
      if (shift == TShiftState{ssLeft}) {
        m_anchorDate = m_endDate = date;
        SelectDate(date);
        m_dragging = true;
      } else if (shift == TShiftState{ssShift, ssLeft}) {
        m_endDate = date;
        SelectDate(date);
        m_dragging = true;
      } else if (shift == TShiftState{ssRight}) {
        // A right press inside the selection keeps it, so the menu's commands act on the whole
        // range; outside it, the day pressed becomes the selection.
        if (!DateSelected(date)) m_anchorDate = m_endDate = date;
        SelectDate(date);
      }
    }
    InvalidateGrid();
  }
  if (button == mbRight && PopupMenu()) {
    const QPoint at = viewport()->mapToGlobal(QPoint(x, y));
    PopupMenu()->SetPopupComponent(this);
    PopupMenu()->Popup(at.x(), at.y());
  }
}

void TOVCalendar::MouseMove(TShiftState shift, int x, int y) {
  TCalendar::MouseMove(shift, x, y);
  if (!m_dragging) return;
  int row = -1;
  const TDateTime date = DayCellDate(x, y, &row);
  // Moves within the same day are ignored, which saves a repaint for each mouse event. Outside the
  // days the selection stays as it was.
  if (date == 0 || row < 1 || date == m_endDate) return;
  SelectDate(date);
  m_endDate = date;
  InvalidateGrid();
}

void TOVCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCalendar::MouseUp(button, shift, x, y);
  m_dragging = false;
}

// MouseDown opens the menu itself, so the event is used up here.
void TOVCalendar::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

namespace {

TMouseButton ButtonOf(int32_t lParam) {
  return lParam == mbRight ? mbRight : lParam == mbMiddle ? mbMiddle : mbLeft;
}

// A posted press carries just the button. Shift or Ctrl held over a period bar is therefore lost,
// and a left press there starts a new selection.
TShiftState ShiftOf(TMouseButton button) {
  if (button == mbLeft) return TShiftState{ssLeft};
  if (button == mbRight) return TShiftState{ssRight};
  return {};
}

}  // namespace

void TOVCalendar::WMPeriodMouseDown(uint32_t wParam, int32_t lParam) {
  const TMouseButton button = ButtonOf(lParam);
  // The cast to a signed 16-bit value brings negative coordinates back: -2 was sent as 0xFFFE and
  // becomes -2 again.
  MouseDown(button, ShiftOf(button), int16_t(wParam >> 16),
            int16_t(wParam & 0xFFFF));
}

void TOVCalendar::WMPeriodDblClicked() { DblClick(); }

void TOVCalendar::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_OVPERIODMOUSEDOWN: WMPeriodMouseDown(uint32_t(message.WParam), int32_t(message.LParam)); return;
    case WM_OVPERIODDBLCLICKED: WMPeriodDblClicked(); return;
    case WM_OVPERIODMOUSEUP: WMPeriodMouseUp(uint32_t(message.WParam), int32_t(message.LParam)); return;
    default: TCalendar::WndProc(message);
  }
}

namespace {

// Where a shape lies in the calendar.
TPoint CalendarShapeOffset(TObject* sender) {
  if (auto* shape = dynamic_cast<TGraphicControl*>(sender)) return {shape->Left(), shape->Top()};
  return {0, 0};
}

}  // namespace

// A shape reports positions relative to itself, so its own place is added: x 3 in a marker at 120
// is 123 in the calendar.
void TOVCalendar::ChildMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  const TPoint at = CalendarShapeOffset(sender);
  MouseDown(button, shift, x + at.X, y + at.Y);
}

void TOVCalendar::ChildMouseMove(TObject* sender, TShiftState shift, int x, int y) {
  const TPoint at = CalendarShapeOffset(sender);
  MouseMove(shift, x + at.X, y + at.Y);
}

void TOVCalendar::ChildMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  const TPoint at = CalendarShapeOffset(sender);
  MouseUp(button, shift, x + at.X, y + at.Y);
}

void TOVCalendar::WMPeriodMouseUp(uint32_t wParam, int32_t lParam) {
  const TMouseButton button = ButtonOf(lParam);
  MouseUp(button, ShiftOf(button), int16_t(wParam >> 16),
          int16_t(wParam & 0xFFFF));
}

// ---- Double click

void TOVCalendar::DblClick() {
  // A period's shapes pass the head of their chain; without a focused period nothing happens.
  if (m_focusedPeriod) ChildDblClick(m_focusedPeriod->GetHead());
}

// Passes a double-clicked period or marker to the owner's handler. Of the markers, only those that
// begin in the month shown get there, not default stretches or continued ones.
void TOVCalendar::ChildDblClick(TObject* sender) {
  auto* periodShape = dynamic_cast<TOVPeriodShape*>(sender);
  auto* markerShape = dynamic_cast<TOVNbUnitMarkerShape*>(sender);
  if (periodShape && periodShape->m_entry && OnPeriodDblClick) {
    // The owner's handler may rebuild the shapes.
    periodShape->m_spared = true;
    TOVPeriod* period = periodShape->m_entry->Period();
    // For a normal period the date is looked up again, which prefers an exception: the handler
    // then gets the period that applies at that time. Without a hit it gets the period itself.
    if (period->PeriodType() == ovptNormal)
      if (TOVPeriod* found = GetPeriodByDate(period->BeginDate())) period = found;
    OnPeriodDblClick(this, period);
  } else if (markerShape && markerShape->MarkerType() == ovmtException && markerShape->m_entry &&
             OnNbUnitMarkerDblClick) {
    markerShape->m_spared = true;
    OnNbUnitMarkerDblClick(this, markerShape->m_entry->NbUnitMarker());
  }
  TCalendar::DblClick();
}

// ---- Focus

void TOVCalendar::SetFocusedPeriod(TOVPeriodShape* shape) {
  // The shape that loses the focus gets back the colour of its kind, which is read from the head
  // of its chain.
  if (m_focusedPeriod && m_focusedPeriod != shape) {
    const TOVPeriodShape* head = m_focusedPeriod->GetHead();
    m_focusedPeriod->Brush().SetColor(GetColor(head->m_exception ? 1 : 0));
  }
  m_focusedPeriod = shape;
  if (shape) {
    // Highlights the one shape that was hit, not its whole chain.
    shape->Brush().SetColor(clHighlight);
    // A rebuild then hides a focused head instead of deleting it, so m_focusedPeriod stays valid.
    // A continuation still goes with its head and clears the focus as it does.
    shape->m_spared = true;
  }
}

// The focused shape can outlast its entry, so an entry counts only while one of the two lists
// still holds it.
TOVPeriodBookmark* TOVCalendar::FocusedEntry() const {
  return m_focusedPeriod && HoldsEntry(m_focusedPeriod->m_entry) ? m_focusedPeriod->m_entry : nullptr;
}

// Compares addresses without reading the entry, so SavePeriods can ask about one that saving has
// freed.
bool TOVCalendar::HoldsEntry(const TOVPeriodBookmark* entry) const {
  for (const TOVPeriodList* list : {m_periods, m_exceptionPeriods})
    for (int i = 0; i < list->Count(); ++i)
      if (list->GetItems(i) == entry) return true;
  return false;
}

// Called by the destructor of every period shape that has a calendar, heads and continuations
// alike; it removes the pointers wherever they are held, and a list without the shape stays
// unchanged.
void TOVCalendar::PeriodShapeGone(TOVPeriodShape* shape) {
  if (m_focusedPeriod == shape) {
    m_focusedPeriod = nullptr;
    if (!m_destroying) InvalidateGrid();
  }
  std::erase(m_periodShapes, shape);
  std::erase(m_exceptionShapes, shape);
  std::erase(m_sparedShapes, static_cast<TControl*>(shape));
}

void TOVCalendar::MarkerShapeGone(TOVNbUnitMarkerShape* shape) {
  std::erase(m_markerShapes, shape);
  std::erase(m_sparedShapes, static_cast<TControl*>(shape));
}

// ---- Building the shapes

bool TOVCalendar::GetDayCell(int& ACol, int& ARow, int ADay) const {
  // Row 0 holds the weekday names, so the search starts at 1. A day that isn't in the grid gives
  // false and -1 for both.
  for (int row = 1; row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col)
      if (DayOfCell(col, row) == ADay && ADay > 0) {
        ACol = col;
        ARow = row;
        return true;
      }
  ACol = ARow = -1;
  return false;
}

// The month runs from its first midnight up to, but not including, that of the next one, so a
// period ending exactly on the 1st doesn't belong to it. A start or an end of 0 means open on that
// side.
bool TOVCalendar::RangeOverlapMonth(TDateTime AStart, TDateTime AEnd) const {
  const TDateTime first = EncodeDate(Year(), Month(), 1);
  const TDateTime after = first + DaysThisMonth();
  return (first <= AStart && AStart < after) || (AStart <= first && first < AEnd) || (AStart <= first && AEnd == 0) ||
         (AStart == 0 && first < AEnd);
}

// Builds the links from exceptions to the normal periods they overlap from scratch.
// BuildExceptionPeriodShapes reads them to decide how those periods are displayed.
void TOVCalendar::LinkOverlappingPeriods() {
  for (const TOVPeriodList* list : {m_exceptionPeriods, m_periods})
    for (int i = 0; i < list->Count(); ++i) list->GetItems(i)->Links().RemoveAll();
  for (int i = 0; i < m_exceptionPeriods->Count(); ++i) {
    TOVPeriodBookmark* exception = m_exceptionPeriods->GetItems(i);
    const TDateTime xBegin = exception->Period()->BeginDate();
    const TDateTime xEnd = exception->Period()->EndDate();
    for (int j = 0; j < m_periods->Count(); ++j) {
      TOVPeriodBookmark* normal = m_periods->GetItems(j);
      const TDateTime nBegin = normal->Period()->BeginDate();
      // Leaving the loop early relies on the normal periods being in order of their start: once
      // one begins after the exception's end, the following ones do too.
      if (PeriodsOverlap(xBegin, xEnd, nBegin, normal->Period()->EndDate())) exception->Links().Add(normal);
      else if (nBegin > xEnd) break;
    }
  }
}

// The calendar has to be set before the entry, because binding the entry places and colours the
// shape at once and both need the calendar. Only moves get a handler here; presses are posted by
// the shape itself.
TOVPeriodShape* TOVCalendar::NewPeriodShape(TOVPeriodBookmark* entry) {
  auto* shape = new TOVPeriodShape(this, viewport());
  shape->m_exception = entry->Period()->PeriodType() == ovptException;
  shape->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) { ChildMouseMove(sender, shift, x, y); };
  shape->SetCalendar(this);
  shape->SetPeriodBookmark(entry);
  return shape;
}

void TOVCalendar::BuildPeriodShapes() {
  ClearPeriodShapeList();
  for (int i = 0; i < m_periods->Count(); ++i) {
    TOVPeriodBookmark* entry = m_periods->GetItems(i);
    const TOVPeriod& period = *entry->Period();
    if (!RangeOverlapMonth(period.BeginDate(), period.EndDate()) || entry->State == ovpsDeleted ||
        period.GetDuration() <= 0)
      continue;
    TOVPeriodShape* shape = NewPeriodShape(entry);
    // Each period shown starts as visible. The exceptions are built afterwards and change the ones
    // they overlap.
    entry->SetDisplayType(ovdtVisible);
    m_periodShapes.push_back(shape);
  }
}

void TOVCalendar::BuildExceptionPeriodShapes() {
  ClearExceptionPeriodShapeList();
  for (int i = 0; i < m_exceptionPeriods->Count(); ++i) {
    TOVPeriodBookmark* entry = m_exceptionPeriods->GetItems(i);
    const TOVPeriod& period = *entry->Period();
    // Unlike a normal period, an exception without length isn't skipped, because it marks a
    // removal. A deleted one is, so the normal periods linked to it stay visible.
    if (!RangeOverlapMonth(period.BeginDate(), period.EndDate()) || entry->State == ovpsDeleted) continue;
    TOVPeriodShape* shape = NewPeriodShape(entry);
    // One with a length takes the place of the normal periods it overlaps;
    // one without shows them removed for this resource.
    const bool length = period.GetDuration() != 0;
    // An exception from 10:00 to 12:00 is shown and the normal period it overlaps disappears. One
    // from 9:00 to 9:00 isn't shown, and the normal period from 9:00 to 17:00 stays as a hatched
    // bar.
    entry->SetDisplayType(length ? ovdtVisible : ovdtInvisible);
    TOVNNList& links = entry->Links();
    for (int j = 0; j < links.GetCount(); ++j)
      if (auto* normal = dynamic_cast<TOVPeriodBookmark*>(links.GetDNAElement(j)))
        normal->SetDisplayType(length ? ovdtInvisible : ovdtHidden);
    m_exceptionShapes.push_back(shape);
  }
}

TOVNbUnitMarkerShape* TOVCalendar::NewNbUnitMarkerShape(TOVNbUnitMarkerBookmark* entry, TOVNbUnitMarkerType type) {
  auto* shape = new TOVNbUnitMarkerShape(this, viewport());
  shape->SetCalendar(this);
  shape->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ChildMouseDown(s, b, sh, x, y); };
  shape->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ChildMouseMove(s, sh, x, y); };
  shape->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ChildMouseUp(s, b, sh, x, y); };
  shape->OnDblClick = [this](TObject* s) { ChildDblClick(s); };
  // Set before the entry, since binding it depends on the type.
  shape->m_markerType = type;
  shape->SetNbUnitMarkerBookmark(entry);
  shape->SetMarkerType(type);
  m_markerShapes.push_back(shape);
  return shape;
}

// Walks through the markers with b as the end of what is covered so far, and fills each gap with a
// default stretch. With one marker from 10 to 15 April, the month gets a default from the 1st, the
// marker at the 10th and another default from the 15th to 1 May.
void TOVCalendar::BuildNbUnitMarkerShapes() {
  ClearNbUnitMarkerShapeList();
  const TDateTime first = EncodeDate(Year(), Month(), 1);
  const TDateTime after = first + DaysThisMonth();
  auto defaultStretch = [&](TDateTime start, TDateTime end) {
    // This entry is in no list and belongs to its shape; ClearNbUnitMarkerShapeList deletes it.
    auto* entry = new TOVNbUnitMarkerBookmark;
    entry->State = ovmsUnModified;
    entry->SetNbUnitMarker(new TOVNbUnitMarker(start, end, m_defaultNbUnits));
    NewNbUnitMarkerShape(entry, ovmtDefault);
  };
  TDateTime b = first;
  for (int i = 0; i < m_nbUnitMarkers->Count(); ++i) {
    TOVNbUnitMarkerBookmark* entry = m_nbUnitMarkers->GetItems(i);
    TOVNbUnitMarker& marker = *entry->NbUnitMarker();
    if (!RangeOverlapMonth(marker.StartDate(), marker.EndDate()) || entry->State == ovmsDeleted) continue;
    if (b < marker.StartDate()) defaultStretch(b, marker.StartDate());
    if (first <= marker.StartDate() && marker.StartDate() < after) {
      NewNbUnitMarkerShape(entry, ovmtException);
    } else {
      // A marker that began before the month is shown where the part covered so far ends, which is
      // the 1st when it comes first.
      marker.SetDisplayStartDate(b);
      NewNbUnitMarkerShape(entry, ovmtContinued);
    }
    b = marker.EndDate();
    if (b == 0) break;  // for ever
  }
  // After a marker without an end b is 0 and nothing is left to fill.
  if (b != 0 && after > b) defaultStretch(b, after);
}

// ---- Clearing and updating

void TOVCalendar::ReleaseSparedShapes() {
  // The destructor deletes these shapes itself.
  if (m_destroying) return;
  // Freed once back in the event loop: one may still be running its own event.
  for (auto it = m_sparedShapes.begin(); it != m_sparedShapes.end();) {
    // The focused shape is still in use and waits for a later clearing.
    if (*it == m_focusedPeriod) {
      ++it;
      continue;
    }
    (*it)->Widget()->deleteLater();
    it = m_sparedShapes.erase(it);
  }
}

void TOVCalendar::ClearPeriodShapes(std::vector<TOVPeriodShape*>& shapes) {
  // Frees what earlier clearings have spared. The shapes spared below are added afterwards, so
  // they live at least until the next clearing.
  ReleaseSparedShapes();
  while (!shapes.empty()) {
    TOVPeriodShape* shape = shapes.back();
    // Taken out before the delete, so the shape's destructor finds nothing of it left in the
    // vector.
    shapes.pop_back();
    shape->SetVisible(false);
    if (shape->m_spared && !m_destroying) m_sparedShapes.push_back(shape);
    else delete shape;
  }
}

void TOVCalendar::ClearPeriodShapeList() { ClearPeriodShapes(m_periodShapes); }

void TOVCalendar::ClearExceptionPeriodShapeList() { ClearPeriodShapes(m_exceptionShapes); }

void TOVCalendar::ClearNbUnitMarkerShapeList() {
  ReleaseSparedShapes();
  while (!m_markerShapes.empty()) {
    TOVNbUnitMarkerShape* shape = m_markerShapes.back();
    m_markerShapes.pop_back();
    shape->SetVisible(false);
    // The entry goes even when its shape is spared. The null left behind makes placing and hints
    // on such a shape return early.
    if (shape->m_markerType == ovmtDefault) delete std::exchange(shape->m_entry, nullptr);  // in no list
    if (shape->m_spared && !m_destroying) m_sparedShapes.push_back(shape);
    else delete shape;
  }
}

// Links, normal periods and exceptions must come in this order: the exceptions use the links and
// override the display types that building the normal periods has set. While updates are suspended
// the call does nothing.
void TOVCalendar::UpdatePeriods() {
  if (m_updateSuspension > 0) return;
  LinkOverlappingPeriods();
  ClearPeriodShapeList();
  if (m_usePeriodList) BuildPeriodShapes();
  ClearExceptionPeriodShapeList();
  if (m_useExceptionPeriodList) BuildExceptionPeriodShapes();
}

void TOVCalendar::UpdateNbUnitMarkers() {
  ClearNbUnitMarkerShapeList();
  if (m_useNbUnitMarkerList) BuildNbUnitMarkerShapes();
}

void TOVCalendar::RefreshPeriodHints() {
  for (const auto* shapes : {&m_periodShapes, &m_exceptionShapes})
    for (TOVPeriodShape* shape : *shapes) shape->SetHint();
}

void TOVCalendar::MarkerChange(TObject*) {
  UpdateNbUnitMarkers();
  ResetCalendarDate();
}

// ---- Editing

void TOVCalendar::AddPeriod(TOVPeriod* APeriod) {
  // A period outside the limits is refused before any list takes it, so it still belongs to the
  // caller when the exception is thrown.
  if (APeriod->BeginDate() < FirstPeriodBegin || APeriod->EndDate() > LastPeriodEnd) {
    UpdatePeriods();
    ResetCalendarDate();
    throw Exception(GetResMsg(SCannotAddPeriod));
  }
  if (APeriod->PeriodType() == ovptNormal) {
    m_periods->AddPeriod(APeriod);
  } else {
    TOVPeriodBookmark* exception = m_exceptionPeriods->AddPeriod(APeriod);
    const TDateTime xBegin = APeriod->BeginDate();
    const TDateTime xEnd = APeriod->EndDate();
    for (int i = 0; i < m_periods->Count(); ++i) {
      TOVPeriodBookmark* normal = m_periods->GetItems(i);
      const TOVPeriod& period = *normal->Period();
      // Links just the normal periods that have a length and aren't deleted. UpdatePeriods below
      // links anew unless updates are suspended.
      if (PeriodsOverlap(xBegin, xEnd, period.BeginDate(), period.EndDate()) && normal->State != ovpsDeleted &&
          period.GetDuration() > 0)
        exception->Links().Add(normal);
      else if (period.EndDate() > xEnd)
        break;
    }
  }
  UpdatePeriods();
  ResetCalendarDate();
}

void TOVCalendar::AddNbUnitMarker(TOVNbUnitMarker* AMarker) {
  try {
    m_nbUnitMarkers->AddNbUnitMarker(AMarker);
  } catch (...) {
    // The markers are rebuilt and the owner is told before the error goes on to the caller.
    UpdateNbUnitMarkers();
    ResetCalendarDate();
    throw;
  }
  UpdateNbUnitMarkers();
  ResetCalendarDate();
}

// Without a focused period the normal periods of the selected days go. With one, just that period
// goes, and nothing is deleted when the focus is on an exception.
void TOVCalendar::DeletePeriod() {
  if (!m_focusedPeriod) DeletePeriodRange();
  else if (TOVPeriodBookmark* entry = FocusedEntry(); entry && entry->Period()->PeriodType() == ovptNormal)
    m_periods->DeletePeriod(entry->Period());
  UpdatePeriods();
}

// Differs from DeletePeriod: when the focus isn't on an exception, the exceptions of the selected
// days are deleted.
void TOVCalendar::DeleteExceptionPeriod() {
  TOVPeriodBookmark* entry = FocusedEntry();
  if (entry && entry->Period()->PeriodType() == ovptException) m_exceptionPeriods->DeletePeriod(entry->Period());
  else DeleteExceptionPeriodRange();
  UpdatePeriods();
}

void TOVCalendar::DeletePeriodRange() {
  // Holds back UpdatePeriods until the whole range is done. It is a counter, so suspensions can be
  // nested.
  ++m_updateSuspension;
  try {
    m_periods->Delete(GetStartDateSelection(), SelectionAfter());
  } catch (...) {
    // Without this step after an error the count would stay above 0 and the periods would no
    // longer be rebuilt.
    --m_updateSuspension;
    throw;
  }
  --m_updateSuspension;
  UpdatePeriods();
}

void TOVCalendar::DeleteExceptionPeriodRange() {
  ++m_updateSuspension;
  try {
    m_exceptionPeriods->Delete(GetStartDateSelection(), SelectionAfter());
  } catch (...) {
    --m_updateSuspension;
    throw;
  }
  --m_updateSuspension;
  UpdatePeriods();
}

// Leaves the normal periods in their list and covers each with an exception without length at its
// start, which makes it show as removed. RevertToOriginalPeriod undoes this.
void TOVCalendar::DeletePeriodByException() {
  auto removeAt = [this](TDateTime begin) {
    // Held here until AddPeriod has succeeded, so a refused period is freed.
    auto exception = std::make_unique<TOVPeriod>(begin, begin, ovptException);
    AddPeriod(exception.get());
    exception.release();  // the list's now
  };
  if (m_focusedPeriod) {
    if (TOVPeriodBookmark* entry = FocusedEntry(); entry && entry->Period()->PeriodType() == ovptNormal)
      removeAt(entry->Period()->BeginDate());
    return;
  }
  // Collected before the loop, because each AddPeriod changes the exception list that the search
  // goes through.
  std::vector<TOVPeriod*> periods;
  GetPeriodsInDateRange(GetStartDateSelection(), GetEndDateSelection(), &periods);
  for (TOVPeriod* period : periods)
    if (period->PeriodType() == ovptNormal) removeAt(period->BeginDate());
}

void TOVCalendar::RevertToOriginalPeriod(TDateTime ADate) {
  TOVPeriodBookmark* entry = m_exceptionPeriods->GetPeriodByDate(ADate);
  if (!entry) return;
  // With the exception deleted, the rebuild no longer lets it cover the normal period, which
  // appears again.
  m_exceptionPeriods->DeletePeriod(entry->Period());
  UpdatePeriods();
}

void TOVCalendar::DeleteNbUnitMarker(TOVNbUnitMarker* AMarker) {
  m_nbUnitMarkers->DeleteNbUnitMarker(AMarker);
  UpdateNbUnitMarkers();
}

bool TOVCalendar::CanChangePeriod(TOVPeriod* APeriod, TDateTime ABegin, TDateTime AEnd) const {
  TOVPeriodBookmark* conflict = m_periods->PeriodIsConflicting(APeriod, ABegin, AEnd);
  // A conflict with another exception rules the change out; one with a normal period may still be
  // allowed below.
  if (m_exceptionPeriods->PeriodIsConflicting(APeriod, ABegin, AEnd)) return false;
  if (!conflict) return true;
  // The other period's day is changed by an exception period beginning at its midnight.
  return m_exceptionPeriods->GetPeriodByDate(conflict->Period()->GetStartDate()) != nullptr;
}

bool TOVCalendar::CanChangeNbUnitMarker(TOVNbUnitMarker* AMarker, TDateTime AStart, TDateTime AEnd) const {
  return !m_nbUnitMarkers->MarkerIsConflicting(AMarker, AStart, AEnd);
}

// ---- Clipboard

TOVCalendarClipboardOptions TOVCalendar::SelectionContains() const {
  const TDateTime start = GetStartDateSelection();
  const TDateTime after = SelectionAfter();
  TOVCalendarClipboardOptions options;
  // Counts on trial copies that are dropped at once, so the calendar's clipboard stays as it is.
  if (m_periods->Copy(start, after)->Count() > 0) options.Include(ovcoPeriods);
  if (m_exceptionPeriods->Copy(start, after)->Count() > 0) options.Include(ovcoExceptionPeriods);
  if (m_nbUnitMarkers->Copy(start, after)->Count() > 0) options.Include(ovcoNbUnitMarkers);
  return options;
}

void TOVCalendar::Copy(TOVCalendarClipboardOptions AOptions) {
  // All three are emptied first, so a kind not chosen this time isn't left over from an earlier
  // copy.
  m_clipPeriods.reset();
  m_clipExceptionPeriods.reset();
  m_clipNbUnitMarkers.reset();
  const TDateTime start = GetStartDateSelection();
  const TDateTime after = SelectionAfter();
  // Paste needs the number of days to repeat the copy and the first day to work out how far the
  // periods move.
  m_copiedDays = int(after - start);
  m_firstCopiedDay = start;
  if (AOptions.Contains(ovcoPeriods)) m_clipPeriods = m_periods->Copy(start, after);
  if (AOptions.Contains(ovcoExceptionPeriods)) m_clipExceptionPeriods = m_exceptionPeriods->Copy(start, after);
  if (AOptions.Contains(ovcoNbUnitMarkers)) m_clipNbUnitMarkers = m_nbUnitMarkers->Copy(start, after);
}

void TOVCalendar::Paste(TOVCalendarClipboardOptions AOptions) {
  if (m_copiedDays == 0) return;
  const TDateTime start = GetStartDateSelection();
  const TDateTime after = SelectionAfter();
  const int selectedDays = int(after - start);
  // The copy is repeated as often as it fits, rounded to the nearest number. With 4 days copied
  // and 10 selected, 2.5 + 0.5 gives 3 blocks, starting at days 0, 4 and 8. With 1 day selected,
  // 0.25 + 0.5 gives none and nothing is pasted.
  const int blocks = int(double(selectedDays) / m_copiedDays + 0.5);
  auto blockStart = [&](int k) { return start + TDateTime(k) * m_copiedDays; };
  // The shapes go first (they are rebuilt at the end): saving frees the
  // deleted entries they show.
  ClearPeriodShapeList();
  ClearExceptionPeriodShapeList();
  ClearNbUnitMarkerShapeList();
  if (AOptions.Contains(ovcoPeriods) && m_clipPeriods) {
    for (int k = 0; k < blocks; ++k) {
      // Clears from the start of this block to the end of the selection, a stretch that gets
      // shorter with each block.
      m_periods->Delete(blockStart(k), after);
      SaveCalendar();  // every pending change reaches the datasets; errors are shown
      m_periods->Paste(blockStart(k), after, m_clipPeriods.get(), m_firstCopiedDay);
    }
  }
  if (AOptions.Contains(ovcoExceptionPeriods) && m_clipExceptionPeriods)
    for (int k = 0; k < blocks; ++k)
      m_exceptionPeriods->Paste(blockStart(k), after, m_clipExceptionPeriods.get(), m_firstCopiedDay);
  if (AOptions.Contains(ovcoNbUnitMarkers) && m_clipNbUnitMarkers) {
    try {
      for (int k = 0; k < blocks; ++k) m_nbUnitMarkers->Paste(blockStart(k), after, m_clipNbUnitMarkers.get());
    } catch (...) {
      // The screen shows what the lists hold before the error goes on.
      UpdateAll();
      throw;
    }
  }
  UpdateAll();
}
