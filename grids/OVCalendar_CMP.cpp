#include "grids/OVCalendar_CMP.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <cmath>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Menus.h"

TOVCalendar::TOVCalendar(TComponent* owner, QWidget* parent)
    : TCalendar(owner, parent),
      m_periods(new TOVPeriodList(this)),
      m_exceptionPeriods(new TOVPeriodList(this)),
      m_nbUnitMarkers(new TOVNbUnitMarkerList(this)) {
  SetDefaultDrawing(false);
  m_periods->OnSaveProgress = [this](TObject*, int progress) { SaveProgress(progress); };
  m_periods->OnPeriodInsertion = [this](TObject* s, TDataSource* d, TOVPeriod* p) { PeriodInsertion(s, d, p); };
  m_periods->OnDeletePeriod = [this](TObject*, TOVPeriod* p, int id) { PeriodDeleted(p, id); };
  m_periods->SetPeriodType(ovptNormal);
  m_exceptionPeriods->OnPeriodInsertion = m_periods->OnPeriodInsertion;
  m_exceptionPeriods->OnDeletePeriod = m_periods->OnDeletePeriod;
  m_exceptionPeriods->SetPeriodType(ovptException);
  m_nbUnitMarkers->OnNbUnitMarkerInsertion = [this](TObject*, TDataSource* d, TOVNbUnitMarker* m) {
    if (OnMarkerInsertion) OnMarkerInsertion(this, d, m);
  };
  m_periodListProp = std::make_unique<TOVPeriodListProp>(m_periods);
  m_exceptionPeriodListProp = std::make_unique<TOVExceptionPeriodListProp>(m_exceptionPeriods);
  m_nbUnitMarkerListProp = std::make_unique<TOVNbUnitMarkerListProp>(m_nbUnitMarkers);
}

TOVCalendar::~TOVCalendar() = default;

// ---- Properties

TColor TOVCalendar::GetColor(int index) const { return index >= 0 && index < 4 ? m_colors[index] : clWindowText; }

void TOVCalendar::SetColor(int index, TColor color) {
  if (index >= 0 && index < 4) m_colors[index] = color;
}

void TOVCalendar::SetWeekEndPattern(bool value) {
  m_weekEndPattern = value;
  InvalidateGrid();
}

void TOVCalendar::SetDurUnit(TOVDurUnit unit) {
  m_durUnit = unit;
  RefreshPeriodHints();
}

void TOVCalendar::SetPrecision(int precision) {
  m_precision = precision;
  RefreshPeriodHints();
}

// ---- Month and year

void TOVCalendar::UpdateAll() {
  UpdatePeriods();
  UpdateNbUnitMarkers();
  InvalidateGrid();
}

void TOVCalendar::SetMonth(int month) {
  const int days = DaysPerMonth(Year(), month);
  if (Day() > days && days > 0) SetDay(days);
  TCalendar::SetMonth(month);
  UpdateAll();
}

void TOVCalendar::SetYear(int year) {
  const int days = DaysPerMonth(year, Month());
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
  return GetStartDateSelection() <= date && date <= GetEndDateSelection();
}

bool TOVCalendar::IsDayCell(int col, int row) const {
  bool ok = false;
  GetCellText(col, row).toInt(&ok);
  return ok;
}

TOVPeriod* TOVCalendar::GetPeriodByDate(TDateTime date) const {
  if (TOVPeriodBookmark* entry = m_exceptionPeriods->GetPeriodByDate(date)) return entry->Period();
  if (TOVPeriodBookmark* entry = m_periods->GetPeriodByDate(date)) return entry->Period();
  return nullptr;
}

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
  const bool periods = SavePeriods();
  const bool markers = SaveNbUnitMarkers();
  return periods && markers;
}

void TOVCalendar::LoadPeriods() {
  m_focusedPeriod = nullptr;
  if (m_usePeriodList) m_periods->LoadPeriods();
  if (m_usePeriodList && m_useExceptionPeriodList) m_exceptionPeriods->LoadPeriods();
  UpdatePeriods();
}

void TOVCalendar::LoadNbUnitMarkers() {
  if (m_useNbUnitMarkerList) m_nbUnitMarkers->LoadNbUnitMarkers();
  UpdateNbUnitMarkers();
}

bool TOVCalendar::SavePeriods() {
  const bool normal = m_periods->SavePeriods();
  const bool exceptions = m_exceptionPeriods->SavePeriods();
  return normal && exceptions;
}

bool TOVCalendar::SaveNbUnitMarkers() { return m_nbUnitMarkers->SaveNbUnitMarkers(); }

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
  Application().ProcessMessages();
  OnSaveProgress(this, progress);
}

// ---- Sizing and painting

void TOVCalendar::resizeEvent(QResizeEvent* event) {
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
  // The shapes are placed again once there are any.
}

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
  if (m_weekEndPattern && (weekDay == 1 || weekDay == 7)) {
    if (QPainter* painter = canvas.Painter()) {
      const QRect area(rect.Left - 1, rect.Top - 1, rect.Width() + 2, rect.Height() + 2);
      painter->fillRect(area, ColorToQColor(clWindow));
      painter->fillRect(area, QBrush(ColorToQColor(clBtnFace), Qt::BDiagPattern));
      painter->setPen(ColorToQColor(clBtnFace));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(area.adjusted(0, 0, -1, -1));
    }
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
  if (cell.X < 0 || !IsDayCell(cell.X, cell.Y)) return 0;
  return DateOfDay(GetCellText(cell.X, cell.Y).toInt());
}

void TOVCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCalendar::MouseDown(button, shift, x, y);
  int row = -1;
  const TDateTime date = DayCellDate(x, y, &row);
  if (date != 0) {
    // Pressing a day drops the focus; the period shapes under the mouse take it once there are any.
    m_focusedPeriod = nullptr;
    if (row > 0) {
      if (shift == TShiftState{ssLeft}) {
        m_anchorDate = m_endDate = date;
        SelectDate(date);
        m_dragging = true;
      } else if (shift == TShiftState{ssShift, ssLeft}) {
        m_endDate = date;
        SelectDate(date);
        m_dragging = true;
      } else if (shift == TShiftState{ssRight}) {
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
  if (date == 0 || row < 1 || date == m_endDate) return;
  SelectDate(date);
  m_endDate = date;
  InvalidateGrid();
}

void TOVCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCalendar::MouseUp(button, shift, x, y);
  m_dragging = false;
}

void TOVCalendar::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

namespace {

TMouseButton ButtonOf(int32_t lParam) {
  return lParam == mbRight ? mbRight : lParam == mbMiddle ? mbMiddle : mbLeft;
}

TShiftState ShiftOf(TMouseButton button) {
  if (button == mbLeft) return TShiftState{ssLeft};
  if (button == mbRight) return TShiftState{ssRight};
  return {};
}

}  // namespace

void TOVCalendar::WMPeriodMouseDown(uint32_t wParam, int32_t lParam) {
  const TMouseButton button = ButtonOf(lParam);
  MouseDown(button, ShiftOf(button), int16_t(wParam >> 16),
            int16_t(wParam & 0xFFFF));
}

void TOVCalendar::WMPeriodDblClicked() { DblClick(); }

void TOVCalendar::WMPeriodMouseUp(uint32_t wParam, int32_t lParam) {
  const TMouseButton button = ButtonOf(lParam);
  MouseUp(button, ShiftOf(button), int16_t(wParam >> 16),
          int16_t(wParam & 0xFFFF));
}

// ---- Double click

void TOVCalendar::DblClick() {
  // A period's shapes pass the head of their chain; without a focused period nothing happens.
  if (m_focusedPeriod) ChildDblClick(nullptr);
}

void TOVCalendar::ChildDblClick(TObject*) {
  // The period and unit-marker shapes report their own double clicks here once there are any.
  TCalendar::DblClick();
}
