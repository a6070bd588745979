// The grids.
//
// - Grids: `Grids.h` `TCustomGrid` (a QAbstractScrollArea without frame, so its viewport's coordinates are the
//   grid's) paints every cell through the virtual `DrawCell` on a `TCanvas` (`Canvas.h`: QPainter with the
//   platform's pen, brush, font and pixel rules), lines in the gaps, and scrolls by rows and columns; input comes
//   through the controls' input steps. `TInplaceEdit` (QLineEdit) is a child of the viewport, made by
//   `CreateEditor` and kept in a QPointer. `TDrawGrid` (OnDrawCell) and `TStringGrid` (texts) sit on it.
//   `DBGrids.h` `TCustomDBGrid`: `TColumn`s (default ones rebuilt from the visible fields, customized ones the
//   form's; a field is looked up by name each time; a column without a width set is its field's `DisplayWidth` in
//   average characters of its font, at least its title, plus 4 pixels of margins, or the grid's default column
//   width without a field; a title wider than its column is written by `WriteTitle`: cut at its end with an
//   ellipsis from the left margin, whatever its alignment). The editor takes the field's mask in the mask edit's
//   letters and gives an emptied mask as an empty text; a typed text that is no value raises where it was typed
//   (the field keeps its value, the edit stays pending), and an emptied cell of a required field raises "Field
//   '...' must have a value". The data link's `BufferCount` is the rows that fit, grid rows are buffer rows (the
//   link's `ActiveRecord` is moved per painted row and put back), the grid's own row never scrolls: keys, clicks
//   and the vertical bar move the dataset. Only moves the grid makes itself change its current cell (`SelectCell`
//   answers the others no). `DBCtrls.h` `TPopupDataList` is the lookup list of the grid's editor; like the pick
//   list it is a window that never takes the focus, and a click on an entry chooses it as Enter does.

#include "platform/vcl/Grids.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <algorithm>

#include "platform/vcl/Mask.h"

// The scroll bars pass on Qt's action numbers as int. Whatever is not a step, a page or an end, a
// dragged thumb (SliderMove) among them, counts as a move to a position.
TScrollCode ScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    default: return scPosition;
  }
}

// ---- TInplaceEdit

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : TControlOf<QLineEdit>(grid, grid->viewport()), m_grid(grid) {
  // The edit lies exactly over its cell, so it has no frame, and it stays hidden until Move places
  // it.
  setFrame(false);
  hide();
  // Passes the user's typing on to the grid as the current cell's text; m_settingText keeps out a
  // text that SetText loads itself.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& value) {
    if (!m_settingText) m_grid->SetEditText(m_grid->Col(), m_grid->Row(), value);
  });
}

TInplaceEdit::~TInplaceEdit() = default;

// With an input mask the text is taken through MaskedText instead of straight from the line edit.
QString TInplaceEdit::Text() const { return inputMask().isEmpty() ? text() : MaskedText(*this); }

void TInplaceEdit::SetEditMask(const QString& mask) { setInputMask(QtInputMask(mask)); }

// Loads the mask, text and read-only state of the grid's current cell. ShowEditor calls it before
// the edit is placed, InvalidateEditor whenever the grid's layout or current cell may have
// changed.
void TInplaceEdit::UpdateContents() {
  const TGridCoord cell{m_grid->Col(), m_grid->Row()};
  // A change typed and not yet taken stays while the grid lays itself out
  // again over the same cell (as the dataset starts editing, say).
  if (!(isVisible() && cell == m_cell && m_grid->EditTextPending())) {
    // The mask goes in before the text, since a QLineEdit fits its text to the mask that is set at
    // that moment.
    SetEditMask(m_grid->GetEditMask(cell.X, cell.Y));
    SetText(m_grid->GetEditText(cell.X, cell.Y));
  }
  // Remembered for the next call, where an equal cell is one of the conditions for keeping a
  // pending text.
  m_cell = cell;
  SetReadOnly(!m_grid->CanEditModify());
}

void TInplaceEdit::Move(const TRect& rect) {
  setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
  BoundsChanged();
  show();
}

// The focus is read before hide(), because a hidden widget loses it; only an edit that had it
// hands it to the grid, so closing the editor never takes the focus from another control.
void TInplaceEdit::Hide() {
  const bool focused = hasFocus();
  hide();
  if (focused) m_grid->setFocus();
}

void TInplaceEdit::SetColor(TColor color) {
  m_color = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, ColorToQColor(color));
  setPalette(palette);
  update();
}

// The flag is set just around setText, so loading a cell's text is not written back to the grid as
// an edit.
void TInplaceEdit::SetText(const QString& value) {
  m_settingText = true;
  setText(value);
  m_settingText = false;
}

// Decides whether a key belongs to the text or to the grid: returning leaves it to the line edit,
// breaking out of the switch forwards it. The key goes on by reference, so a 0 written by the grid
// reaches the caller as "used".
void TInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
  // Keys that move between cells or end editing belong to the grid.
  const bool atStart = cursorPosition() == 0 && !hasSelectedText();
  // A selection counts as neither start nor end, so an arrow key first collapses it inside the
  // text instead of leaving the cell.
  const bool atEnd = cursorPosition() == text().length() && !hasSelectedText();
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_TAB:
    case VK_F2:
      break;
    case VK_LEFT:
      // Left leaves the cell only from the start of the text, or with Ctrl from anywhere; Right
      // mirrors this at the end.
      if (!atStart && !shift.Contains(ssCtrl)) return;
      break;
    case VK_RIGHT:
      if (!atEnd && !shift.Contains(ssCtrl)) return;
      break;
    case VK_HOME:
    case VK_END:
      // Plain Home and End move within the text; with Ctrl they are the grid's jump to its first
      // or last cell.
      if (!shift.Contains(ssCtrl)) return;
      break;
    default:
      return;
  }
  m_grid->KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(QChar& key) {
  // Only printable characters are put to the grid; Backspace and other control characters pass. A
  // refused character becomes the null QChar, which stands for no key.
  if (key.isPrint() && !m_grid->CanEditAcceptKey(key)) key = QChar();
}

void TInplaceEdit::KeyUp(uint16_t& key, TShiftState shift) { m_grid->KeyUp(key, shift); }

// Calls the line edit's own painting directly; going through paintEvent would recurse, as that one
// calls back here.
void TInplaceEdit::PaintWindow(QPaintEvent* event) { QLineEdit::paintEvent(event); }

void TInplaceEdit::paintEvent(QPaintEvent* event) { PaintWindow(event); }

void TInplaceEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  BoundsChanged();
}

// ---- TCustomGrid

TCustomGrid::TCustomGrid(TComponent* owner, QWidget* parent) : TControlOf<QAbstractScrollArea>(owner, parent) {
  // A new grid has 5 columns and 5 rows. The lengths of these vectors are the column and row
  // counts, so m_colWidths and m_tabStops must change length together. They are filled directly,
  // without SizeChanged, so a derived grid that stores cells has to size its store in its own
  // constructor.
  m_colWidths.assign(5, m_defaultColWidth);
  m_tabStops.assign(5, true);
  m_rowHeights.assign(5, m_defaultRowHeight);
  // Without a frame the viewport's coordinates are the grid's.
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is down, and MouseMove could not show the
  // sizing cursor over a column edge.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  m_canvas.Font = font();
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(Qt::Vertical, action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(Qt::Horizontal, action); });
  UpdateScrollBars();
}

TCustomGrid::~TCustomGrid() = default;

// Keeps the widths and tab stops of the remaining columns and gives new ones the defaults. Fixed
// and current column are brought back into range without asking SelectCell.
void TCustomGrid::SetColCount(int count) {
  count = std::max(count, 0);
  if (count == ColCount()) return;
  const int oldCols = ColCount();
  m_colWidths.resize(size_t(count), m_defaultColWidth);
  m_tabStops.resize(size_t(count), true);
  // At least one column stays unfixed: going to 2 columns with 2 fixed leaves 1 fixed. With no
  // columns at all the fixed count is 0.
  if (m_fixedCols >= count) m_fixedCols = std::max(count - 1, 0);
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow; with 0 columns the limits are 0 and 0, not 0 and -1.
  m_current.X = std::clamp(m_current.X, m_fixedCols, std::max(count - 1, m_fixedCols));
  m_anchor = m_current;
  ClampTopLeft();
  // SizeChanged must come before InvalidateEditor: the editor reloads its cell's text, and a grid
  // that stores texts has to have resized its store by then.
  SizeChanged(oldCols, RowCount());
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

// The row counterpart of SetColCount, with the same order of steps and the same limits.
void TCustomGrid::SetRowCount(int count) {
  count = std::max(count, 0);
  if (count == RowCount()) return;
  const int oldRows = RowCount();
  m_rowHeights.resize(size_t(count), m_defaultRowHeight);
  if (m_fixedRows >= count) m_fixedRows = std::max(count - 1, 0);
  m_current.Y = std::clamp(m_current.Y, m_fixedRows, std::max(count - 1, m_fixedRows));
  m_anchor = m_current;
  ClampTopLeft();
  SizeChanged(ColCount(), oldRows);
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

// A count of 0 is accepted even in an empty grid; any other must leave a scrolling column, so 5
// columns allow 0 to 4. Unlike SetColCount, which lowers the fixed count silently, a wrong value
// raises and changes nothing.
void TCustomGrid::SetFixedCols(int count) {
  if (count < 0 || (count > 0 && count >= ColCount()))
    throw EInvalidGridOperation(QStringLiteral("Fixed column count must be less than column count"));
  m_fixedCols = count;
  m_current.X = std::max(m_current.X, count);
  m_anchor = m_current;
  // The first scrolled column is never a fixed one; ColumnLeft, MouseCoord and Paint rely on it
  // when they go from the fixed columns straight on to m_topLeft.X.
  m_topLeft.X = std::max(m_topLeft.X, count);
  ClampTopLeft();
  UpdateScrollBars();
  InvalidateGrid();
}

void TCustomGrid::SetFixedRows(int count) {
  if (count < 0 || (count > 0 && count >= RowCount()))
    throw EInvalidGridOperation(QStringLiteral("Fixed row count must be less than row count"));
  m_fixedRows = count;
  m_current.Y = std::max(m_current.Y, count);
  m_anchor = m_current;
  m_topLeft.Y = std::max(m_topLeft.Y, count);
  ClampTopLeft();
  UpdateScrollBars();
  InvalidateGrid();
}

// Overwrites every column's width, those set one by one as well, and is the width SetColCount
// gives to later columns.
void TCustomGrid::SetDefaultColWidth(int width) {
  m_defaultColWidth = width;
  std::fill(m_colWidths.begin(), m_colWidths.end(), width);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
  m_defaultRowHeight = height;
  std::fill(m_rowHeights.begin(), m_rowHeights.end(), height);
  RowHeightsChanged();
}

int TCustomGrid::ColWidths(int col) const { return col >= 0 && col < ColCount() ? m_colWidths[size_t(col)] : 0; }

// An index outside the grid is ignored, and a negative width is stored as 0, which hides the
// column.
void TCustomGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= ColCount() || m_colWidths[size_t(col)] == width) return;
  m_colWidths[size_t(col)] = std::max(width, 0);
  ColWidthsChanged();
}

void TCustomGrid::SetTabStops(int col, bool value) {
  if (col >= 0 && col < ColCount()) m_tabStops[size_t(col)] = value;
}

int TCustomGrid::RowHeights(int row) const { return row >= 0 && row < RowCount() ? m_rowHeights[size_t(row)] : 0; }

void TCustomGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= RowCount() || m_rowHeights[size_t(row)] == height) return;
  m_rowHeights[size_t(row)] = std::max(height, 0);
  RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int width) {
  m_gridLineWidth = std::max(width, 0);
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

void TCustomGrid::SetOptions(TGridOptions options) {
  if (options == m_options) return;
  m_options = options;
  // With goEditing but not goAlwaysShowEditor an open editor stays as it is. InvalidateEditor
  // below still closes it if the new options rule it out, as goRowSelect does.
  if (options.Contains(goAlwaysShowEditor) && options.Contains(goEditing)) ShowEditor();
  else if (!options.Contains(goEditing)) HideEditor();
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TGridScrollBars bars) {
  m_scrollBars = bars;
  UpdateScrollBars();
}

void TCustomGrid::SetColor(TColor color) {
  m_color = color;
  InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor color) {
  m_fixedColor = color;
  InvalidateGrid();
}

// The common follow-up of a width change: the first column is clamped before the editor is placed
// and the bars are set, as both measure from it.
void TCustomGrid::ColWidthsChanged() {
  ClampTopLeft();
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

void TCustomGrid::RowHeightsChanged() {
  ClampTopLeft();
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

int TCustomGrid::VertLineWidth(int col) const {
  // A column of no width is hidden, its line too.
  if (ColWidths(col) <= 0) return 0;
  return m_options.Contains(col < m_fixedCols ? goFixedVertLine : goVertLine) ? m_gridLineWidth : 0;
}

int TCustomGrid::HorzLineWidth(int row) const {
  return m_options.Contains(row < m_fixedRows ? goFixedHorzLine : goHorzLine) ? m_gridLineWidth : 0;
}

// The left edge in viewport coordinates, or -1 for a column that does not exist or is scrolled out
// behind the fixed ones. With 64-pixel columns, 1-pixel lines, one fixed column and m_topLeft.X at
// 3, column 3 starts at 65, column 4 at 130, and column 2 gives -1. A column beyond the right edge
// still gets its position.
int TCustomGrid::ColumnLeft(int col) const {
  if (col < 0 || col >= ColCount() || (col >= m_fixedCols && col < m_topLeft.X)) return -1;
  int x = 0;
  for (int c = 0; c < m_fixedCols && c < col; ++c) x += ColWidths(c) + VertLineWidth(c);
  for (int c = m_topLeft.X; c < col; ++c) x += ColWidths(c) + VertLineWidth(c);
  return x;
}

int TCustomGrid::RowTop(int row) const {
  if (row < 0 || row >= RowCount() || (row >= m_fixedRows && row < m_topLeft.Y)) return -1;
  int y = 0;
  for (int r = 0; r < m_fixedRows && r < row; ++r) y += RowHeights(r) + HorzLineWidth(r);
  for (int r = m_topLeft.Y; r < row; ++r) y += RowHeights(r) + HorzLineWidth(r);
  return y;
}

// Covers the cell without its lines. It is empty for a cell that is scrolled out or starts beyond
// the viewport; one cut by the edge keeps its full size.
TRect TCustomGrid::CellRect(int col, int row) const {
  const int x = ColumnLeft(col);
  const int y = RowTop(row);
  if (x < 0 || y < 0) return {};
  const QSize area = viewport()->size();
  if (x >= area.width() || y >= area.height()) return {};
  return {x, y, x + ColWidths(col), y + RowHeights(row)};
}

// Finds the cell by adding up sizes along each axis, or gives {-1, -1} when either axis finds
// none. A line belongs to the cell before it: with a 64-pixel column and a 1-pixel line, x = 64 is
// still column 0. A hidden column adds nothing to the edge and so is never hit.
TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
  TGridCoord cell{-1, -1};
  auto find = [](int at, int count, int fixed, int first, auto size) {
    int edge = 0;
    for (int i = 0; i < fixed && i < count; ++i) {
      edge += size(i);
      if (at < edge) return i;
    }
    for (int i = first; i < count; ++i) {
      edge += size(i);
      if (at < edge) return i;
    }
    return -1;
  };
  if (x < 0 || y < 0) return cell;
  cell.X = find(x, ColCount(), m_fixedCols, m_topLeft.X, [this](int c) { return ColWidths(c) + VertLineWidth(c); });
  cell.Y = find(y, RowCount(), m_fixedRows, m_topLeft.Y, [this](int r) { return RowHeights(r) + HorzLineWidth(r); });
  if (cell.X < 0 || cell.Y < 0) return {-1, -1};
  return cell;
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord cell = MouseCoord(x, y);
  col = cell.X;
  row = cell.Y;
}

// Counts the scrolling rows that fit whole below the fixed ones; only the line under the last may
// be cut off. With 24-pixel rows, 1-pixel lines and one fixed row, a height of 124 gives 4 and 123
// gives 3. The minimum of 1 keeps page steps moving in a grid too low for a single row.
int TCustomGrid::VisibleRowCount() const {
  int y = 0;
  for (int r = 0; r < m_fixedRows; ++r) y += RowHeights(r) + HorzLineWidth(r);
  int count = 0;
  for (int r = m_topLeft.Y; r < RowCount(); ++r) {
    y += RowHeights(r);
    if (y > viewport()->height()) break;
    y += HorzLineWidth(r);
    ++count;
  }
  return std::max(count, RowCount() > m_fixedRows ? 1 : 0);
}

int TCustomGrid::VisibleColCount() const {
  int x = 0;
  for (int c = 0; c < m_fixedCols; ++c) x += ColWidths(c) + VertLineWidth(c);
  int count = 0;
  for (int c = m_topLeft.X; c < ColCount(); ++c) {
    x += ColWidths(c);
    if (x > viewport()->width()) break;
    x += VertLineWidth(c);
    ++count;
  }
  return std::max(count, ColCount() > m_fixedCols ? 1 : 0);
}

// Keeps the first scrolled row and column between the fixed ones and the start of the last full
// page. Whatever changes sizes, counts or the viewport has to call it before positions are used.
void TCustomGrid::ClampTopLeft() {
  // The last page stays full: the top row is no later than rows allow.
  auto lastTop = [](int count, int fixed, int extent, int fixedExtent, auto size) {
    // Walks back from the last row while the one before it fits too. With 10 rows of 25 pixels
    // including lines, one fixed, and a height of 130, room is 105: rows 9, 8, 7 and 6 take 100
    // and row 5 no longer fits, so the last top row is 6.
    int room = extent - fixedExtent;
    int first = count - 1;
    while (first > fixed && room - size(first) >= size(first - 1)) room -= size(first--);
    // Even when the last row alone is higher than the room, it can be reached as the top row.
    return std::max(first, fixed);
  };
  int fixedHeight = 0;
  for (int r = 0; r < m_fixedRows; ++r) fixedHeight += RowHeights(r) + HorzLineWidth(r);
  int fixedWidth = 0;
  for (int c = 0; c < m_fixedCols; ++c) fixedWidth += ColWidths(c) + VertLineWidth(c);
  const int maxTop = lastTop(RowCount(), m_fixedRows, viewport()->height(), fixedHeight,
                             [this](int r) { return RowHeights(r) + HorzLineWidth(r); });
  const int maxLeft = lastTop(ColCount(), m_fixedCols, viewport()->width(), fixedWidth,
                              [this](int c) { return ColWidths(c) + VertLineWidth(c); });
  m_topLeft.Y = std::clamp(m_topLeft.Y, m_fixedRows, std::max(maxTop, m_fixedRows));
  m_topLeft.X = std::clamp(m_topLeft.X, m_fixedCols, std::max(maxLeft, m_fixedCols));
}

// Takes any row number and clamps it, so callers may pass one past either end. The comparison
// follows the clamp: a request that ends at the same place repaints nothing and does not call
// TopLeftChanged.
void TCustomGrid::SetTopRow(int row) {
  const TGridCoord before = m_topLeft;
  m_topLeft.Y = row;
  ClampTopLeft();
  if (before == m_topLeft) return;
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
  // Called last, when the editor and the scroll bars already match the new position.
  TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int col) {
  const TGridCoord before = m_topLeft;
  m_topLeft.X = col;
  ClampTopLeft();
  if (before == m_topLeft) return;
  InvalidateEditor();
  UpdateScrollBars();
  InvalidateGrid();
  TopLeftChanged();
}

// Scrolls no further than needed: backwards the cell becomes the first one, forwards the last.
// With top row 1 and 4 rows visible, row 7 makes 7 - 4 + 1 = 4 the top row. Fixed cells never
// scroll the grid.
void TCustomGrid::ScrollInView(int col, int row) {
  if (row >= m_fixedRows && row < m_topLeft.Y) SetTopRow(row);
  else if (row >= m_topLeft.Y + VisibleRowCount()) SetTopRow(row - VisibleRowCount() + 1);
  if (col >= m_fixedCols && col < m_topLeft.X) SetLeftCol(col);
  else if (col >= m_topLeft.X + VisibleColCount()) SetLeftCol(col - VisibleColCount() + 1);
}

void TCustomGrid::SetCol(int col) { FocusCell(col, Row(), true); }

void TCustomGrid::SetRow(int row) { FocusCell(Col(), row, true); }

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) { MoveCurrent(col, row, moveAnchor, true); }

// The way to a new current cell for the keys, the mouse, SetCol and SetRow. A fixed or missing
// cell is ignored, and SelectCell may refuse; it is not asked when the cell stays the same, though
// the anchor may still move and collapse the selection.
void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  if (col < m_fixedCols || col >= ColCount() || row < m_fixedRows || row >= RowCount()) return;
  if ((col != m_current.X || row != m_current.Y) && !SelectCell(col, row)) return;
  // The old selection has to be taken before the current cell and the anchor change, or its rows
  // could not be repainted.
  const TGridRect before = Selection();
  const TGridCoord old = m_current;
  m_current = {col, row};
  // The anchor stays only while a range is being extended; without goRangeSelect it always
  // follows, so the selection is one cell, or one row with goRowSelect.
  if (moveAnchor || !m_options.Contains(goRangeSelect)) m_anchor = m_current;
  if (show) ScrollInView(col, row);
  for (int r = before.Top; r <= before.Bottom; ++r) InvalidateRow(r);
  InvalidateCell(old.X, old.Y);
  const TGridRect after = Selection();
  for (int r = after.Top; r <= after.Bottom; ++r) InvalidateRow(r);
  // Comes after the scroll, so that an open editor loads the new cell and is placed where that
  // cell now stands.
  InvalidateEditor();
}

// Anchor and current cell are opposite corners in any order: anchor column 3, row 5 and current
// column 1, row 2 give columns 1 to 3, rows 2 to 5. With goRowSelect the rows count alone and run
// over all unfixed columns.
TGridRect TCustomGrid::Selection() const {
  if (m_options.Contains(goRowSelect))
    return {m_fixedCols, std::min(m_anchor.Y, m_current.Y), ColCount() - 1, std::max(m_anchor.Y, m_current.Y)};
  return {std::min(m_anchor.X, m_current.X), std::min(m_anchor.Y, m_current.Y), std::max(m_anchor.X, m_current.X),
          std::max(m_anchor.Y, m_current.Y)};
}

// A cell that is not shown has an empty rectangle and causes no repaint. The extra pixel takes in
// the line beside and below the cell.
void TCustomGrid::InvalidateCell(int col, int row) {
  const TRect rect = CellRect(col, row);
  if (rect.Width() > 0) viewport()->update(rect.Left, rect.Top, rect.Width() + 1, rect.Height() + 1);
}

void TCustomGrid::InvalidateRow(int row) {
  const int y = RowTop(row);
  if (y >= 0) viewport()->update(0, y, viewport()->width(), RowHeights(row) + 1);
}

void TCustomGrid::InvalidateCol(int col) {
  const int x = ColumnLeft(col);
  if (x >= 0) viewport()->update(x, 0, ColWidths(col) + 1, viewport()->height());
}

void TCustomGrid::InvalidateGrid() { viewport()->update(); }

// Draws the viewport without its scroll bars, through the same Paint as the screen does.
QImage TCustomGrid::PaintToImage() {
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter, image.rect());
  // The first painter must end here, because an image takes only one active painter at a time.
  painter.end();
  // The editor is a child window over the grid.
  if (m_inplaceEdit && m_inplaceEdit->isVisible()) {
    QPainter over(&image);
    m_inplaceEdit->render(&over, m_inplaceEdit->pos());
  }
  return image;
}

void TCustomGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  Paint(painter, event->rect());
}

// Fixed rows are painted first, then the scrolled ones from m_topLeft down to the lower edge, and
// the columns of each row in the same way. The canvas borrows the caller's painter, so DrawCell
// may draw on it only during this call; it is taken away again at the end.
void TCustomGrid::Paint(QPainter& painter, const QRect& area) {
  m_canvas.SetPainter(&painter);
  // Also fills the part to the right of the last column and below the last row, which no cell
  // paints.
  painter.fillRect(area, ColorToQColor(m_color));
  const TGridRect selection = Selection();
  const bool focused = HasFocus();
  const QSize size = viewport()->size();
  auto paintRow = [&](int row) {
    const int y = RowTop(row);
    if (y < 0 || y >= size.height()) return;
    auto paintCell = [&](int col) {
      const int x = ColumnLeft(col);
      if (x < 0 || x >= size.width() || ColWidths(col) <= 0) return;
      const TRect rect{x, y, x + ColWidths(col), y + RowHeights(row)};
      // The lines to the right and below the cell.
      const int vert = VertLineWidth(col);
      const int horz = HorzLineWidth(row);
      const bool fixed = col < m_fixedCols || row < m_fixedRows;
      const QColor lineColor = ColorToQColor(fixed ? clBlack : clSilver);
      // The vertical line runs down through the crossing with the horizontal one, and the other
      // way round, so no gap is left at the corner.
      if (vert) painter.fillRect(rect.Right, rect.Top, vert, rect.Height() + horz, lineColor);
      if (horz) painter.fillRect(rect.Left, rect.Bottom, rect.Width() + vert, horz, lineColor);
      // Cells outside the area to be repainted are left out before their state is worked out and
      // DrawCell is called.
      if (!QRect(rect.Left, rect.Top, rect.Width() + vert, rect.Height() + horz).intersects(area)) return;
      TGridDrawState state;
      // A fixed cell is neither focused nor selected, even when the selection spans its row.
      if (fixed) {
        state.Include(gdFixed);
      } else {
        const bool current = col == m_current.X && row == m_current.Y;
        if (current && focused) state.Include(gdFocused);
        if (col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom)
          state.Include(gdSelected);
      }
      // Set anew for each cell, so a font or colour that DrawCell changed does not carry over to
      // the next one; painter.save and restore do not cover these canvas fields.
      m_canvas.Font = font();
      m_canvas.FontColor = clWindowText;
      m_canvas.Brush.Clear = false;
      m_canvas.Brush.Color = fixed ? m_fixedColor : m_color;
      // The focused cell shows its focus frame instead, unless focus is drawn selected.
      if (state.Contains(gdSelected) && (!state.Contains(gdFocused) || m_options.Contains(goDrawFocusSelected) ||
                                         m_options.Contains(goRowSelect))) {
        m_canvas.Brush.Color = clHighlight;
        m_canvas.FontColor = clHighlightText;
      }
      painter.save();
      // Text that is too long is cut at the cell, though DrawCell can still draw over the cell's
      // own lines.
      painter.setClipRect(QRect(rect.Left, rect.Top, rect.Width() + vert, rect.Height() + horz));
      // With default drawing off the cell gets neither background nor focus frame here; both are
      // then up to DrawCell.
      if (m_defaultDrawing) m_canvas.FillRect(rect);
      DrawCell(col, row, rect, state);
      // Drawn after DrawCell so it lies on top of the contents, and left out while the editor
      // covers the cell.
      if (m_defaultDrawing && state.Contains(gdFocused) && !m_options.Contains(goRowSelect) && !m_editorMode)
        m_canvas.DrawFocusRect(rect);
      painter.restore();
    };
    for (int col = 0; col < m_fixedCols; ++col) paintCell(col);
    for (int col = m_topLeft.X; col < ColCount() && ColumnLeft(col) < size.width(); ++col) paintCell(col);
  };
  for (int row = 0; row < m_fixedRows; ++row) paintRow(row);
  for (int row = m_topLeft.Y; row < RowCount() && RowTop(row) < size.height(); ++row) paintRow(row);
  m_canvas.SetPainter(nullptr);
}

void TCustomGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A grown viewport may hold more rows than remain below the top row. With the 10 rows of 25
  // pixels above, growing from 130 to 155 pixels moves a top row of 6 back to 5.
  ClampTopLeft();
  UpdateScrollBars();
  InvalidateEditor();
}

// ---- Scroll bars

void TCustomGrid::SetScrollBarPosition(Qt::Orientation orientation, int minimum, int maximum, int page,
                                       int position) {
  QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  // Makes OnScrollAction ignore whatever the bar reports while it is being set, so only the user's
  // actions scroll the grid.
  m_updatingScrollBars = true;
  bar->setRange(minimum, std::max(minimum, maximum));
  bar->setPageStep(std::max(page, 1));
  bar->setSingleStep(1);
  bar->setValue(position);
  m_updatingScrollBars = false;
}

void TCustomGrid::UpdateScrollBars() {
  const bool vertical = m_scrollBars == gsbVertical || m_scrollBars == gsbBoth;
  const bool horizontal = m_scrollBars == gsbHorizontal || m_scrollBars == gsbBoth;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The range ends where the last page is full.
  const TGridCoord saved = m_topLeft;
  // Borrows ClampTopLeft to find the start of the last page: a position past the end is clamped
  // back to it.
  m_topLeft = {ColCount(), RowCount()};
  ClampTopLeft();
  const TGridCoord last = m_topLeft;
  // Must be restored before the bars are set, because VisibleRowCount and VisibleColCount count
  // from m_topLeft.
  m_topLeft = saved;
  // The bar's values are row numbers, not pixels. With 10 rows, one fixed, and a last page that
  // starts at row 6, the range is 1 to 6.
  SetScrollBarPosition(Qt::Vertical, m_fixedRows, last.Y, VisibleRowCount(), m_topLeft.Y);
  SetScrollBarPosition(Qt::Horizontal, m_fixedCols, last.X, VisibleColCount(), m_topLeft.X);
}

// Qt sends the action after the slider position has changed but before the value follows, so the
// requested position is read from sliderPosition().
void TCustomGrid::OnScrollAction(Qt::Orientation orientation, int action) {
  if (m_updatingScrollBars || action == QAbstractSlider::SliderNoAction) return;
  QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  const TScrollCode code = ScrollCodeOf(action);
  if (code == scPosition && action == QAbstractSlider::SliderMove && !m_options.Contains(goThumbTracking) &&
      bar->isSliderDown()) {
    // Without thumb tracking the grid moves when the thumb is let go.
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar, orientation] {
      // Each move of the thumb has added a connection; dropping them all on the first release
      // makes the grid scroll once, not once per move.
      disconnect(bar, &QScrollBar::sliderReleased, this, nullptr);
      ScrollBarAction(orientation, scPosition, bar->sliderPosition());
    }, Qt::SingleShotConnection);
    // Leaves the slider position alone, so the thumb keeps following the mouse while the grid
    // stands still.
    return;
  }
  ScrollBarAction(orientation, code, bar->sliderPosition());
  // The grid's answer wins over the bar's own step.
  bar->setSliderPosition(bar->value());
}

void TCustomGrid::ScrollBarAction(Qt::Orientation orientation, TScrollCode code, int position) {
  ScrollBy(orientation, code, position);
}

// Works out the wanted first row or column and leaves the limits to SetTopRow and SetLeftCol. With
// a page of 4 and a last top row of 6, page down goes from 1 to 5 and then to 6 instead of 9.
void TCustomGrid::ScrollBy(Qt::Orientation orientation, TScrollCode code, int position) {
  const bool vertical = orientation == Qt::Vertical;
  const int first = vertical ? m_topLeft.Y : m_topLeft.X;
  const int page = vertical ? VisibleRowCount() : VisibleColCount();
  const int fixed = vertical ? m_fixedRows : m_fixedCols;
  const int count = vertical ? RowCount() : ColCount();
  int target = first;
  switch (code) {
    case scLineUp: target = first - 1; break;
    case scLineDown: target = first + 1; break;
    case scPageUp: target = first - page; break;
    case scPageDown: target = first + page; break;
    case scTop: target = fixed; break;
    // One past the last row or column; the clamp turns it into the start of the last page.
    case scBottom: target = count; break;
    case scPosition: target = position; break;
  }
  if (vertical) SetTopRow(target);
  else SetLeftCol(target);
  // SetTopRow and SetLeftCol return early when nothing moved, and the bar still has to be put back
  // to the grid's position.
  UpdateScrollBars();
}

// ---- The editor

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// An editor needs editing on, row selection off, and at least one unfixed cell to stand on.
bool TCustomGrid::CanEditShow() const {
  return m_options.Contains(goEditing) && !m_options.Contains(goRowSelect) && ColCount() > m_fixedCols &&
         RowCount() > m_fixedRows;
}

void TCustomGrid::SetEditorMode(bool value) {
  if (value) ShowEditor();
  else HideEditor();
}

void TCustomGrid::ShowEditor() {
  if (!CanEditShow()) return;
  // Must be set before UpdateEdit, which does nothing outside editor mode.
  m_editorMode = true;
  // Made on first use and then kept, hidden between edits; it is made again only if the pointer
  // has become null.
  if (!m_inplaceEdit) m_inplaceEdit = CreateEditor();
  // Runs while a closed editor is still hidden, so it loads the cell's text afresh before it is
  // seen.
  m_inplaceEdit->UpdateContents();
  UpdateEdit();
}

void TCustomGrid::HideEditor() {
  m_editorMode = false;
  if (m_inplaceEdit) m_inplaceEdit->Hide();
  // The cell is repainted because its focus frame is left out in editor mode.
  InvalidateCell(Col(), Row());
}

void TCustomGrid::UpdateEdit() {
  if (!m_inplaceEdit || !m_editorMode) return;
  const TRect rect = CellRect(Col(), Row());
  // A current cell that is scrolled out or of no width hides the edit but keeps m_editorMode, so
  // the editor comes back when the cell is in view again.
  if (rect.Width() <= 0) {
    m_inplaceEdit->Hide();
    return;
  }
  m_inplaceEdit->Move(rect);
  // Moves the focus only within the grid, or in a grid not yet shown; an update while another
  // control has the focus does not take it away.
  if (hasFocus() || m_inplaceEdit->hasFocus() || !isVisible()) m_inplaceEdit->setFocus();
}

// Brings an open editor in line with the grid after a change of cell, size, scroll position or
// options, and closes it when editing is no longer possible. Does nothing while no editor is open.
void TCustomGrid::InvalidateEditor() {
  if (!m_inplaceEdit || !m_editorMode) return;
  if (!CanEditShow()) {
    HideEditor();
    return;
  }
  m_inplaceEdit->UpdateContents();
  UpdateEdit();
}

// ---- Mouse and keys

int TCustomGrid::SizingColumnAt(int x, int y) const {
  const TGridCoord cell = MouseCoord(x, y);
  if (cell.Y < 0 || cell.Y >= m_fixedRows) return -1;
  for (int col = 0; col < ColCount(); ++col) {
    const int left = ColumnLeft(col);
    if (left < 0) continue;
    const int right = left + ColWidths(col);
    if (std::abs(x - right) <= 3) return col;
  }
  return -1;
}

// Sizing is tried first, then a press on a column title, then the choice of a cell. The first two
// only note what was pressed, for MouseMove and MouseUp to carry on.
void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (!HasFocus()) setFocus();
  if (m_options.Contains(goColSizing)) {
    const int col = SizingColumnAt(x, y);
    if (col >= 0) {
      m_sizingCol = col;
      // Keeps the distance between the pointer and the edge, so the column does not jump. For a
      // column at 100 that is 64 wide, a press at 166 gives 102, and moving to 186 makes the width
      // 84.
      m_sizingStart = x - ColWidths(col);
      return;
    }
  }
  const TGridCoord cell = MouseCoord(x, y);
  if (cell.X < 0) return;
  if (cell.Y < m_fixedRows && cell.X >= m_fixedCols) {
    if (m_options.Contains(goColMoving)) m_movingCol = cell.X;
    return;
  }
  if (cell.X < m_fixedCols || cell.Y < m_fixedRows) return;
  // Taken before MoveCurrent, which changes the current cell: the first click on a cell selects
  // it, and a further one opens the editor.
  const bool wasCurrent = cell.X == m_current.X && cell.Y == m_current.Y;
  const bool extend = shift.Contains(ssShift) && m_options.Contains(goRangeSelect);
  MoveCurrent(cell.X, cell.Y, !extend, true);
  m_selecting = m_options.Contains(goRangeSelect);
  if (shift.Contains(ssDouble)) {
    DblClick();
  } else if (wasCurrent && m_options.Contains(goEditing)) {
    ShowEditor();
    if (m_inplaceEdit && m_editorMode) m_inplaceEdit->setFocus();
  }
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  if (m_sizingCol >= 0) {
    // Written directly while dragging, with only a repaint; the clamping, the bars and the editor
    // follow once, in MouseUp through ColWidthsChanged.
    m_colWidths[size_t(m_sizingCol)] = std::max(x - m_sizingStart, 0);
    InvalidateGrid();
    return;
  }
  const bool sizeable = m_options.Contains(goColSizing) && SizingColumnAt(x, y) >= 0;
  viewport()->setCursor(sizeable ? Qt::SplitHCursor : Qt::ArrowCursor);
  // Dragging over cells extends the selection, with the anchor left where the press put it. A
  // position over fixed cells or outside all cells leaves it as it was.
  if (m_selecting && shift.Contains(ssLeft)) {
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X >= m_fixedCols && cell.Y >= m_fixedRows) MoveCurrent(cell.X, cell.Y, false, true);
  }
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  m_selecting = false;
  // Reset at each release and set again just before ColWidthsChanged or MoveColumn, so code run by
  // those calls can tell that the user changed the columns.
  m_mouseChangedColumns = false;
  if (m_sizingCol >= 0) {
    m_sizingCol = -1;
    m_mouseChangedColumns = true;
    ColWidthsChanged();
    return;
  }
  if (m_movingCol >= 0) {
    const int from = m_movingCol;
    m_movingCol = -1;
    const TGridCoord cell = MouseCoord(x, y);
    // A title let go on its own column, a fixed column or outside the cells moves nothing; the
    // release then counts as an ordinary one and may give a Click.
    if (cell.X >= m_fixedCols && cell.X != from) {
      m_mouseChangedColumns = true;
      MoveColumn(from, cell.X);
      return;
    }
  }
  const TGridCoord cell = MouseCoord(x, y);
  if (button == mbLeft && cell.X >= 0) Click();
}

// to is the column's final index, since it is inserted after the old place is removed: moving 0 to
// 2 turns A B C D into B C A D. Indices outside the grid are ignored.
void TCustomGrid::MoveColumn(int from, int to) {
  if (from < 0 || from >= ColCount() || to < 0 || to >= ColCount() || from == to) return;
  const int width = m_colWidths[size_t(from)];
  m_colWidths.erase(m_colWidths.begin() + from);
  m_colWidths.insert(m_colWidths.begin() + to, width);
  const bool tabStop = m_tabStops[size_t(from)];
  m_tabStops.erase(m_tabStops.begin() + from);
  m_tabStops.insert(m_tabStops.begin() + to, tabStop);
  // Derived grids move their own column data here, before the editor reloads its text from it.
  ColumnMoved(from, to);
  InvalidateEditor();
  InvalidateGrid();
}

// Works out a target cell and hands it to MoveCurrent. A key set to 0 has been used; the base
// class runs first and may already have done so.
void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (!key) return;
  const bool ctrl = shift.Contains(ssCtrl);
  const bool extend = shift.Contains(ssShift) && m_options.Contains(goRangeSelect);
  int col = m_current.X;
  int row = m_current.Y;
  switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    // With row selection the column stays, but the key still counts as used.
    case VK_LEFT: col = m_options.Contains(goRowSelect) ? col : col - 1; break;
    case VK_RIGHT: col = m_options.Contains(goRowSelect) ? col : col + 1; break;
    case VK_PRIOR: row -= VisibleRowCount(); break;
    case VK_NEXT: row += VisibleRowCount(); break;
    case VK_HOME:
      if (ctrl) row = m_fixedRows;
      col = m_fixedCols;
      break;
    case VK_END:
      if (ctrl) row = RowCount() - 1;
      col = ColCount() - 1;
      break;
    case VK_TAB:
      if (!m_options.Contains(goTabs)) return;
      col += shift.Contains(ssShift) ? -1 : 1;
      // Tab wraps to the next or previous row: with 5 columns and one fixed, Tab in column 4 goes
      // to column 1 of the row below. Past the first or last row the grid stays put and leaves the
      // key unused.
      if (col >= ColCount()) {
        col = m_fixedCols;
        ++row;
      } else if (col < m_fixedCols) {
        col = ColCount() - 1;
        --row;
      }
      if (row < m_fixedRows || row >= RowCount()) return;
      MoveCurrent(col, row, true, true);
      key = 0;
      return;
    case VK_F2:
    case VK_RETURN:
      if (m_options.Contains(goEditing)) {
        // Return opens and closes the editor in turn, while F2 only opens it; with
        // goAlwaysShowEditor, Return never closes it.
        if (m_editorMode && key == VK_RETURN && !m_options.Contains(goAlwaysShowEditor)) HideEditor();
        else ShowEditor();
      }
      return;
    case VK_ESCAPE:
      if (m_editorMode && !m_options.Contains(goAlwaysShowEditor)) {
        HideEditor();
        key = 0;
      }
      return;
    default:
      return;
  }
  // Paging and arrows stop at the edges. In a grid without unfixed rows the limits meet at
  // m_fixedRows, which MoveCurrent then rejects as no cell.
  row = std::clamp(row, m_fixedRows, std::max(RowCount() - 1, m_fixedRows));
  col = std::clamp(col, m_fixedCols, std::max(ColCount() - 1, m_fixedCols));
  MoveCurrent(col, row, !extend, true);
  key = 0;
}

// Typing on a cell opens its editor and passes the character on. Once the editor is open this does
// nothing, as the edit gets the keys itself.
void TCustomGrid::KeyPress(QChar& key) {
  TWinControl::KeyPress(key);
  if (!key.isPrint() || !m_options.Contains(goEditing) || m_editorMode || !CanEditAcceptKey(key)) return;
  ShowEditor();
  // ShowEditor may have declined, for example with goRowSelect on.
  if (!m_inplaceEdit || !m_editorMode) return;
  // The typed character starts the cell's new text.
  m_inplaceEdit->selectAll();
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
  QCoreApplication::sendEvent(m_inplaceEdit, &press);
  // Marks the character as used, since the editor has already received it.
  key = QChar();
}

// Returning false makes Qt deliver Tab as an ordinary key press, which KeyDown then handles,
// instead of moving the focus to the next widget.
bool TCustomGrid::focusNextPrevChild(bool next) {
  // With tabs on, Tab moves between cells.
  if (m_options.Contains(goTabs)) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- TDrawGrid

TDrawGrid::TDrawGrid(TComponent* owner, QWidget* parent) : TCustomGrid(owner, parent) {}

TDrawGrid::~TDrawGrid() = default;

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

// A cell can be chosen unless the handler sets canSelect to false; MoveCurrent asks this before it
// changes anything.
bool TDrawGrid::SelectCell(int col, int row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
  return canSelect;
}

// ---- TStringGrid

TStringGrid::TStringGrid(TComponent* owner, QWidget* parent) : TDrawGrid(owner, parent) {
  // The base constructor sets the counts without calling SizeChanged, so the store gets its first
  // size here.
  m_cells.assign(size_t(RowCount()), std::vector<QString>(size_t(ColCount())));
}

TStringGrid::~TStringGrid() = default;

// Texts are stored by row and then by column, the reverse of the argument order. Outside the grid
// the text is null, and SetCells ignores such a cell.
QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return QString();
  return m_cells[size_t(row)][size_t(col)];
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  m_cells[size_t(row)][size_t(col)] = text;
  InvalidateCell(col, row);
  // An open editor over this cell reloads its text, unless a typed change is still pending in it.
  if (EditorMode() && col == Col() && row == Row()) InvalidateEditor();
}

QStringList TStringGrid::Cols(int index) const {
  QStringList texts;
  if (index < 0 || index >= ColCount()) return texts;
  for (int row = 0; row < RowCount(); ++row) texts << Cells(index, row);
  return texts;
}

void TStringGrid::SetCols(int index, const QStringList& texts) {
  if (index < 0 || index >= ColCount()) return;
  // value() gives an empty text past the end of the list, so a short list clears the rest: 2 texts
  // in a grid of 5 rows empty rows 2 to 4. Surplus texts are ignored.
  for (int row = 0; row < RowCount(); ++row) SetCells(index, row, texts.value(row));
}

QStringList TStringGrid::Rows(int index) const {
  if (index < 0 || index >= RowCount()) return QStringList();
  return QStringList(m_cells[size_t(index)].begin(), m_cells[size_t(index)].end());
}

void TStringGrid::SetRows(int index, const QStringList& texts) {
  if (index < 0 || index >= RowCount()) return;
  for (int col = 0; col < ColCount(); ++col) SetCells(col, index, texts.value(col));
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  // Two pixels of margin from the left and top, in the font and colours that Paint has set for the
  // cell. OnDrawCell runs afterwards and so draws over the text.
  if (DefaultDrawing()) Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
  TDrawGrid::DrawCell(col, row, rect, state);
}

// Reads the new counts from the grid instead of taking the old ones passed in. Texts that still
// have a cell are kept, new cells are empty, and those beyond the new size are lost.
void TStringGrid::SizeChanged(int, int) {
  m_cells.resize(size_t(RowCount()));
  for (std::vector<QString>& line : m_cells) line.resize(size_t(ColCount()));
}

// Moves the texts in each row by the same remove-and-insert as MoveColumn uses for the widths, so
// that text and width stay together.
void TStringGrid::ColumnMoved(int from, int to) {
  for (std::vector<QString>& line : m_cells) {
    QString moved = line[size_t(from)];
    line.erase(line.begin() + from);
    line.insert(line.begin() + to, moved);
  }
}
