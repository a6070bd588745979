/*
 * Shows a chart's series as rows or columns of a small shape and a label, and turns clicks on them
 * into chart selection. A chart update or a property change reaches TOVLegendList::Refresh, which
 * first matches the number of entries to the visible series and then fills, sorts, numbers, places
 * and colours them. The chart holds the selection; the entries just mirror it at each refresh.
 * RefreshEnabled and LayoutIdle, both kept in the legend, hold back refreshes that would start in
 * the middle of another change.
 */
#include "charts/OVChartLegend_CMP.h"

#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include "charts/OVChart_CMP.h"
#include "controls/OVLabel_CMP.h"

// ---- TOVLegendPaintBox

void TOVLegendPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}

// ---- TOVLegendInfo

TOVLegendInfo::TOVLegendInfo(TOVChartLegend* legend) : m_legend(legend) {
  // Shape and label share the scroll box's client widget as parent, so they scroll together.
  QWidget* parent = legend->Client()->Widget();
  m_paintBox = new TOVLegendPaintBox(legend, parent);
  m_paintBox->OnPaint = [this](QPainter& painter) { PaintBoxPaint(painter); };
  m_label = new TOVLabel(legend, parent);
  m_label->SetTransparent(false);
  m_label->setFont(legend->font());
  // One handler serves both widgets, so a click on the shape acts like a click on the label.
  auto mouseUp = [this](TObject*, TMouseButton button, TShiftState shift, int, int) { LegendMouseUp(button, shift); };
  m_paintBox->OnMouseUp = mouseUp;
  m_label->OnMouseUp = mouseUp;
}

TOVLegendInfo::~TOVLegendInfo() {
  delete m_paintBox;
  delete m_label;
}

QString TOVLegendInfo::GetCaption() const { return m_label->Caption(); }

void TOVLegendInfo::SetCaption(const QString& caption) { m_label->SetCaption(caption); }

void TOVLegendInfo::SetColor(TColor color) {
  m_color = color;
  m_paintBox->update();
}

void TOVLegendInfo::SetShapeType(TOVLegendShapeType shapeType) {
  m_shapeType = shapeType;
  m_paintBox->update();
}

// The label answers for both widgets. Qt also reports false while a parent is hidden, so this is
// not simply the last value given to SetVisible.
bool TOVLegendInfo::GetVisible() const { return m_label->isVisible(); }

void TOVLegendInfo::SetVisible(bool visible) {
  m_label->setVisible(visible);
  m_paintBox->setVisible(visible);
}

// The index is the entry's place after sorting, not the series index in the chart. SelectTo and
// SelectAnchor count in the same places.
void TOVLegendInfo::SetLegendIdx(int index) {
  m_legendIdx = index;
  m_paintBox->SetTag(index);
  m_label->SetTag(index);
}

// With multiple selection, Ctrl toggles this entry's series and Shift adds the range from the
// anchor; Ctrl wins when both are down. Any other click replaces the selection and moves the
// anchor here, which the Ctrl and Shift clicks leave alone. The mouse button makes no difference.
void TOVLegendInfo::LegendMouseUp(TMouseButton, TShiftState shift) {
  TOVChartLegend* legend = m_legend;
  TOVChart* chart = legend->Chart();
  if (legend->Selection()) {
    const bool multiple = chart && chart->SelectionMultiple;
    if (multiple && shift.Contains(ssCtrl)) {
      legend->ToggleSelected(Series());
    } else if (multiple && shift.Contains(ssShift)) {
      legend->SelectTo(m_legendIdx);
    } else {
      // Refreshes asked for between clearing and adding are dropped, so the legend does not show
      // the empty state; the Refresh below covers both steps.
      legend->RefreshEnabled = false;
      if (Series()) {
        legend->ClearSelectedList();
        legend->AddSelected(Series());
        legend->SelectAnchor = m_legendIdx;
      }
      legend->RefreshEnabled = true;
    }
    legend->LegendList().Refresh();
  }
  if (legend->OnClick) legend->OnClick(legend);
}

void TOVLegendInfo::PaintBoxPaint(QPainter& painter) {
  // These shapes have no area to fill, so the series colour goes into a pen of the legend's
  // PenWidth. The closed shapes get a thin black outline and carry the colour in the brush, or
  // stay hollow when ColorShape is off.
  const bool lineDrawn = m_shapeType == ovlstCross || m_shapeType == ovlstDiagCross || m_shapeType == ovlstStar ||
                         m_shapeType == ovlstHorzLine || m_shapeType == ovlstVertLine;
  const int w = lineDrawn ? m_legend->PenWidth : 1;
  const QColor color = ColorToQColor(m_color);
  painter.setPen(lineDrawn ? QPen(color, std::max(1, w)) : QPen(Qt::black, 1));
  painter.setBrush(m_legend->ColorShape() ? QBrush(color) : QBrush(Qt::NoBrush));
  // With the pen's width w: the figure from (x, y) over W x H pixels.
  const int x = w / 2, y = w / 2;
  // The size is cut so that the stroke stays inside the paint box. At 12 pixels wide, a pen of 1
  // gives x = 0, W = 12 and a right edge x + W - 1 of 11, the last column. A pen of 3 gives x = 1,
  // W = 10 and a right edge of 10, whose stroke reaches column 11. A width of 0 is measured like
  // 1.
  const int W = m_paintBox->width() - w + 1 - (w == 0 ? 1 : 0);
  const int H = m_paintBox->height() - w + 1 - (w == 0 ? 1 : 0);
  const QRect box(x, y, W - 1, H - 1);
  auto line = [&painter](int x1, int y1, int x2, int y2) { painter.drawLine(x1, y1, x2, y2); };
  auto cross = [&] {
    line(W / 2, y + 1, W / 2, y + H - 1);
    line(x + 1, H / 2, x + W - 1, H / 2);
  };
  auto diagonals = [&] {
    line(x + 1, y + 1, x + W - 1, y + H - 1);
    line(x + 1, y + H - 1, x + W - 1, y + 1);
  };
  switch (m_shapeType) {
    case ovlstRectangle:
    case ovlstSquare: painter.drawRect(box); break;
    case ovlstCircle:
    case ovlstEllipse: painter.drawEllipse(box); break;
    case ovlstTriangle:
      painter.drawPolygon(QPolygon({QPoint(W / 2, y), QPoint(x + W - 1, y + H - 1), QPoint(x, y + H - 1)}));
      break;
    case ovlstDownTriangle:
      painter.drawPolygon(QPolygon({QPoint(W / 2, y + H - 1), QPoint(x + W - 1, y), QPoint(x, y)}));
      break;
    case ovlstRoundSquare:
    case ovlstRoundRect: {
      const int corner = std::min(W, H) / 4;
      painter.drawRoundedRect(box, corner, corner);
      break;
    }
    case ovlstDiamond:
      painter.drawPolygon(QPolygon(
          {QPoint(W / 2, y + 1), QPoint(x + W - 1, H / 2), QPoint(W / 2, y + H - 1), QPoint(x + 1, H / 2)}));
      break;
    case ovlstCross: cross(); break;
    case ovlstHorzLine: line(x + 1, H / 2, x + W - 1, H / 2); break;
    case ovlstVertLine: line(W / 2, y + 1, W / 2, y + H - 1); break;
    case ovlstDiagCross: diagonals(); break;
    case ovlstStar:
      cross();
      diagonals();
      break;
    case ovlstLine: break;
  }
}

// ---- TOVLegendList

TOVLegendList::~TOVLegendList() { ClearLegendList(); }

// The entries are deleted before Clear, which would drop the last pointers to them.
void TOVLegendList::ClearLegendList() {
  for (int i = 0; i < Count(); ++i) delete GetLegendInfo(i);
  Clear();
}

QString TOVLegendList::ParseDisplayString(const QString& text) { return TOVChart::ParseDisplayString(text); }

void TOVLegendList::SetLabelVisibility(bool visible) {
  for (int i = 0; i < Count(); ++i) GetLegendInfo(i)->SetVisible(visible);
}

void TOVLegendList::SetLegendIdx() {
  for (int i = 0; i < Count(); ++i) GetLegendInfo(i)->SetLegendIdx(i);
}

// This number decides how many entries Refresh keeps. In custom mode it comes from
// OnGetLegendCount, where a missing handler gives 0 and a negative answer is raised to 0;
// otherwise active series with ShowInLegend are counted, the same test that doOnGetLegendInfo
// applies.
int TOVLegendList::GetVisibleCount() const {
  int count = 0;
  if (m_legend->Custom()) {
    if (m_legend->OnGetLegendCount) m_legend->OnGetLegendCount(const_cast<TOVLegendList*>(this), count);
    return std::max(0, count);
  }
  if (TOVChart* chart = m_legend->Chart())
    for (int i = 0; i < chart->SeriesCount(); ++i)
      if (chart->Series(i)->Active() && chart->Series(i)->ShowInLegend()) ++count;
  return count;
}

// Measured in pixels on the captions as displayed, so the captions must be filled in first.
int TOVLegendList::GetLonguestStringLength() const {
  const QFontMetrics metrics(m_legend->font());
  int longest = 0;
  for (int i = 0; i < Count(); ++i) longest = std::max(longest, metrics.horizontalAdvance(GetLegendInfo(i)->GetCaption()));
  return longest;
}

// Two indexes run here: i over the chart's series, k over the entries. A skipped series advances
// just i, so with series 0, 1 and 2 and series 1 inactive, entry 0 shows series 0 and entry 1
// shows series 2. In custom mode nothing is skipped and both stay equal.
void TOVLegendList::doOnGetLegendInfo() {
  TOVChart* chart = m_legend->Chart();
  const bool custom = m_legend->Custom();
  const int n = custom ? Count() : (chart ? chart->SeriesCount() : 0);
  int k = 0;
  for (int i = 0; i < n && k < Count(); ++i) {
    TChartSeries* series = nullptr;
    if (chart && i < chart->SeriesCount()) series = chart->Series(i);
    // Custom mode must be tested first, since there the series may be null; outside it, i stays
    // below SeriesCount.
    if (!custom && (!series->Active() || !series->ShowInLegend())) continue;
    QString caption;
    TColor color = clWhite;
    TOVLegendShapeType shape = chart ? ovlstRectangle : ovlstRoundRect;
    // The cast gives null for a missing series and for one that is not a TCustomSeries; the
    // default shape then stands.
    if (auto* pointed = dynamic_cast<TCustomSeries*>(series)) {
      switch (pointed->Pointer().Style) {
        case psRectangle: shape = ovlstRectangle; break;
        case psCircle: shape = ovlstCircle; break;
        case psTriangle: shape = ovlstTriangle; break;
        case psDownTriangle: shape = ovlstDownTriangle; break;
        case psCross: shape = ovlstCross; break;
        case psDiagCross: shape = ovlstDiagCross; break;
        case psStar: shape = ovlstStar; break;
        case psDiamond: shape = ovlstDiamond; break;
        case psSmallDot: shape = ovlstHorzLine; break;
        default: shape = ovlstRoundRect; break;
      }
    }
    // The handler gets the series index i, not the entry's place k.
    m_legend->GetLegendInfo(i, caption, color, shape);
    TOVLegendInfo* info = GetLegendInfo(k);
    // The raw caption becomes the list string and so the sort key, while the label shows the
    // parsed text.
    Put(k, caption);
    info->SetColor(color);
    info->SetCaption(ParseDisplayString(caption));
    info->SetShapeType(shape);
    info->SetSeries(series);
    ++k;
  }
}

// Places the entries in list order. With a font size of 8, a longest caption of 60 and a
// horizontal spacing of 10, boxes are 10 wide and columns 88 apart: in a horizontal legend entry 1
// has its box at x = 89 and its text at 109. Rows are the font size plus the vertical spacing
// apart.
void TOVLegendList::SetVisibleLegend() {
  // (a font set in pixels has no point size of its own: the one it is shown at)
  const int fs = QFontInfo(m_legend->font()).pointSize();
  const int longest = GetLonguestStringLength();
  const int hs = m_legend->HorizontalSpacing();
  const int vs = m_legend->VerticalSpacing();
  const int boxSize = fs + 2;
  const int column = fs + longest + 2 * hs;
  int c = 0, r = 0;
  for (int i = 0; i < Count(); ++i) {
    TOVLegendInfo* info = GetLegendInfo(i);
    TOVLabel* label = info->Label();
    // Centres the box on its label: a label 14 high with a font size of 8 gives 3, so the box
    // spans 3 to 13 and the label 1 to 15.
    const int offset = (label->height() - fs) / 2;
    QPoint box, text;
    switch (m_legend->Orientation()) {
      case ovloHorizontal:
        box = {column * i + 1, offset};
        text = {box.x() + boxSize + hs, 1};
        break;
      case ovloVertical:
        box = {1, (fs + vs) * i + offset};
        text = {boxSize + 2, (fs + vs) * i + 1};
        break;
      case ovloBoth:
        box = {column * c + 1, (fs + vs) * r + offset};
        text = {box.x() + boxSize + hs, (fs + vs) * r + 1};
        // After an entry is placed, this asks whether the next column would still fit. With the
        // numbers above and a viewport 250 wide, column 1 would end at 169 and is used; column 2
        // would end at 257, so the next entry starts a new row. The test comes after placing, so
        // even a very narrow legend gets one entry per row.
        if (column * (c + 1) + 1 + boxSize + hs + longest >= m_legend->viewport()->width()) {
          c = 0;
          ++r;
        } else {
          ++c;
        }
        break;
    }
    info->PaintBox()->SetBounds(box.x(), box.y(), boxSize, boxSize);
    label->SetBounds(text.x(), text.y(), label->width(), label->height());
  }
}

void TOVLegendList::Refresh() {
  if (!m_legend->RefreshEnabled) return;
  QScrollBar* horizontal = m_legend->horizontalScrollBar();
  QScrollBar* vertical = m_legend->verticalScrollBar();
  const int count = GetVisibleCount();
  // Adding and removing child widgets can resize the scroll box, and resizeEvent would then
  // refresh a list that is half changed.
  m_legend->LayoutIdle = false;
  // Surplus entries go from the end, the object before its string, so the remaining indexes stay
  // valid.
  while (Count() > count) {
    delete GetLegendInfo(Count() - 1);
    Delete(Count() - 1);
  }
  while (Count() < count) AddObject(QString::number(Count()), new TOVLegendInfo(m_legend));
  m_legend->LayoutIdle = true;
  // The layout computes positions without a scroll offset, so both bars go to 0 while entries are
  // placed. The old positions are kept for the way back.
  const int hPos = horizontal->value(), vPos = vertical->value();
  SetLabelVisibility(false);
  horizontal->setValue(0);
  vertical->setValue(0);
  // Also after an error: the entries shown and the scroll positions back.
  struct TRestore {
    std::function<void()> Run;
    ~TRestore() { Run(); }
  } restore{[&] {
    SetLabelVisibility(true);
    horizontal->setValue(hPos);
    vertical->setValue(vPos);
  }};
  // The order of the next steps matters: sorting needs the captions, numbering needs the sorted
  // order, and placing needs the final captions and order.
  doOnGetLegendInfo();
  if (m_legend->Sorted())
    CustomSort([](TStringList& list, int32_t a, int32_t b) {
      // Case is ignored, and the entry objects move along with their strings.
      return list.Strings(a).compare(list.Strings(b), Qt::CaseInsensitive);
    });
  SetLegendIdx();
  SetVisibleLegend();
  TOVChart* chart = m_legend->Chart();
  for (int i = 0; i < Count(); ++i) {
    TOVLegendInfo* info = GetLegendInfo(i);
    // Read afresh from the chart, so a selection made elsewhere shows up too. An entry without a
    // series is never marked.
    const bool selected = m_legend->Selection() && chart && info->Series() && chart->IsSelected(info->Series());
    info->SetSelected(selected);
    info->Label()->SetColor(selected ? clHighlight : clBtnFace);
    info->Label()->SetFontColor(selected ? clHighlightText : clWindowText);
  }
}

// Searches for the entry because its place differs from the series index once the list is sorted
// or a series is left out. A series without an entry changes nothing.
void TOVLegendList::MakeVisibleBySerieIdx(int seriesIndex) {
  for (int i = 0; i < Count(); ++i) {
    TOVLegendInfo* info = GetLegendInfo(i);
    TOVChart* chart = m_legend->Chart();
    if (chart && info->Series() && chart->SeriesIndexOf(info->Series()) == seriesIndex) {
      m_legend->MakeVisible(i);
      return;
    }
  }
}

// ---- TOVChartLegend

TOVChartLegend::TOVChartLegend(TComponent* owner, QWidget* parent) : TScrollBox(owner, parent) {
  m_list = std::make_unique<TOVLegendList>(this);
  Client()->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState shift, int, int) {
    EmptyAreaMouseUp(button, shift);
  };
  SetColor(m_color);
}

TOVChartLegend::~TOVChartLegend() {
  // The entries delete their own widgets, so they go while the client widget still exists. From
  // here on Refresh and changeEvent find no list and return.
  m_list.reset();
  if (m_chart) {
    // The handler installed by SetChart captures this legend, so a chart that lives on must get
    // its former one back.
    m_chart->OnUpdateLegend = m_savedUpdateLegend;
    m_chart->RemoveFreeNotification(this);
  }
}

void TOVChartLegend::Notification(TComponent* component, TOperation operation) {
  TScrollBox::Notification(component, operation);
  if (operation == opRemove && component == m_chart) {
    // The chart is going away, so its saved handler is dropped instead of restored.
    m_chart = nullptr;
    m_savedUpdateLegend = nullptr;
  }
}

// Takes over the chart's OnUpdateLegend and keeps the former handler, which ChartUpdateLegend
// still calls and which goes back when the chart is exchanged. Setting the same chart again just
// refreshes.
void TOVChartLegend::SetChart(TOVChart* chart) {
  if (chart != m_chart) {
    if (m_chart) {
      m_chart->OnUpdateLegend = m_savedUpdateLegend;
      m_chart->RemoveFreeNotification(this);
    }
    m_chart = chart;
    m_savedUpdateLegend = nullptr;
    if (chart) {
      chart->FreeNotification(this);
      // Must be saved before the next line overwrites it.
      m_savedUpdateLegend = chart->OnUpdateLegend;
      chart->OnUpdateLegend = [this](TOVChart* sender) { ChartUpdateLegend(sender); };
      setFont(chart->Legend().Font);
    }
  }
  Refresh();
}

void TOVChartLegend::ChartUpdateLegend(TOVChart* chart) {
  // Follows the chart's legend font; a real change reaches the labels through changeEvent.
  setFont(m_chart->Legend().Font);
  Refresh();
  if (m_savedUpdateLegend) m_savedUpdateLegend(chart);
}

void TOVChartLegend::Refresh() {
  // Refreshes are skipped while properties are being loaded; Loaded makes up for them with a
  // single one.
  if (!m_list || ComponentState().testFlag(csLoading)) return;
  m_list->Refresh();
}

void TOVChartLegend::SetColorShape(bool value) {
  if (value == m_colorShape) return;
  m_colorShape = value;
  Refresh();
  // Repaints existing shapes even when Refresh returned early.
  for (int i = 0; i < m_list->Count(); ++i) m_list->GetLegendInfo(i)->PaintBox()->update();
}

void TOVChartLegend::SetCustom(bool value) {
  if (value == m_custom) return;
  m_custom = value;
  Refresh();
}

void TOVChartLegend::SetOrientation(TOVLegendOrientation value) {
  if (value == m_orientation) return;
  m_orientation = value;
  Refresh();
}

void TOVChartLegend::SetSelection(bool value) {
  if (value == m_selection) return;
  m_selection = value;
  Refresh();
}

void TOVChartLegend::SetSorted(bool value) {
  if (value == m_sorted) return;
  m_sorted = value;
  Refresh();
}

void TOVChartLegend::SetHorizontalSpacing(int value) {
  m_horizontalSpacing = value;
  Refresh();
}

void TOVChartLegend::SetVerticalSpacing(int value) {
  m_verticalSpacing = value;
  Refresh();
}

void TOVChartLegend::SetColor(TColor color) {
  m_color = color;
  QWidget* client = Client()->Widget();
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, ColorToQColor(color));
  client->setPalette(palette);
  // Without this Qt would not paint the client's background in the palette colour.
  client->setAutoFillBackground(true);
}

void TOVChartLegend::AddSelected(TChartSeries* series) {
  if (m_chart && m_selection && !m_chart->IsSelected(series)) m_chart->AddSelection(series);
}

void TOVChartLegend::RemoveSelected(TChartSeries* series) {
  if (m_chart && m_selection) m_chart->RemoveSelection(series);
}

bool TOVChartLegend::IsSelected(TChartSeries* series) const { return m_chart && m_chart->IsSelected(series); }

void TOVChartLegend::ToggleSelected(TChartSeries* series) {
  if (!m_selection || !series) return;
  if (IsSelected(series))
    RemoveSelected(series);
  else
    AddSelected(series);
}

// Adds the entries between anchor and index, in either direction: anchor 4 and index 1 select 1 to
// 4. The range is cut to the list, and what was selected outside it stays selected.
void TOVChartLegend::SelectTo(int index) {
  if (!m_selection || !m_chart) return;
  const int from = std::min(SelectAnchor, index), to = std::max(SelectAnchor, index);
  for (int i = std::max(0, from); i <= to && i < m_list->Count(); ++i) {
    TChartSeries* series = m_list->GetLegendInfo(i)->Series();
    if (series && !IsSelected(series)) AddSelected(series);
  }
}

void TOVChartLegend::ClearSelectedList() {
  if (m_chart) m_chart->ClearSelection(true);
}

// Series data comes first and OnGetLegendInfo last, so a handler can override any of it. A series
// without a title shows its name. For an index past the chart's series the caller's defaults pass
// through to the handler.
void TOVChartLegend::GetLegendInfo(int index, QString& caption, TColor& color, TOVLegendShapeType& shapeType) {
  if (m_chart && index < m_chart->SeriesCount()) {
    TChartSeries* series = m_chart->Series(index);
    color = series->SeriesColor();
    caption = series->Title().isEmpty() ? series->Name() : series->Title();
  } else if (!m_chart) {
    color = clWhite;
  }
  if (OnGetLegendInfo) OnGetLegendInfo(this, index, caption, color, shapeType);
}

void TOVChartLegend::MakeVisible(int index) {
  // Scrolling applies to the horizontal layout; other orientations and indexes outside the list
  // are ignored.
  if (m_orientation != ovloHorizontal || index < 0 || index >= m_list->Count()) return;
  ScrollInView(m_list->GetLegendInfo(index)->Label());
}

void TOVChartLegend::EmptyAreaMouseUp(TMouseButton button, TShiftState shift) {
  // With Ctrl or Shift held, a click that misses an entry keeps the selection being built up.
  if (button != mbLeft || shift.Contains(ssCtrl) || shift.Contains(ssShift)) return;
  ClearSelectedList();
  Refresh();
}

void TOVChartLegend::Loaded() {
  TScrollBox::Loaded();
  Refresh();
}

void TOVChartLegend::resizeEvent(QResizeEvent* event) {
  TScrollBox::resizeEvent(event);
  // The width decides where ovloBoth wraps, so a resize needs a new layout, except while Refresh
  // itself is changing the entries.
  if (LayoutIdle) Refresh();
}

void TOVChartLegend::changeEvent(QEvent* event) {
  TScrollBox::changeEvent(event);
  if (event->type() != QEvent::FontChange || !m_list) return;
  // The labels get the font before Refresh, which reads their heights when it places the boxes.
  for (int i = 0; i < m_list->Count(); ++i) m_list->GetLegendInfo(i)->Label()->setFont(font());
  Refresh();
}
