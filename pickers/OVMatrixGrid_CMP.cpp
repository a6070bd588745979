/*
 * Keeps, draws and edits a string grid whose texts live in the base grid, while a cell object per
 * position holds alignment, font, brush and flags. The count setters grow and shrink m_cells
 * together with the base grid. Painting looks the cell object up by position, and so do the
 * selection checks. SelectCell and SetEditText record a last cell, which the keyboard searches
 * start from and a finished edit reports. While m_editPending is set, SelectCell leaves that
 * record alone; Enter, a row key, a click elsewhere or leaving the grid then closes the editor and
 * fires one DataChange.
 */
#include "pickers/OVMatrixGrid_CMP.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "data/OVDataSet_CMP.h"
#include "foundation/LSColor_UNT.h"

// ---- TOVMatrixCell

TOVMatrixCell::TOVMatrixCell(TOVMatrixGrid* grid, int col, int row)
    : m_grid(grid), m_col(col), m_row(row), m_object(std::make_unique<TObject>()) {
  // Font and colour are read from the grid here, once; a later change of the grid's own does not
  // reach a cell that already exists until it is blanked again.
  m_font.Font = grid->GridFont();
  m_brush.Color = grid->Color();
}

TOVMatrixCell::~TOVMatrixCell() = default;

QString TOVMatrixCell::GetText() const { return m_grid->Cells(m_col, m_row); }

// Writes to the grid's text store and repaints, but does not fire the cell's OnChange, unlike the
// presentation setters below.
void TOVMatrixCell::SetText(const QString& text) {
  if (m_grid->EditorMode()) return;
  m_grid->SetCells(m_col, m_row, text);
  m_grid->InvalidateGrid();
}

// Like the setters after it, goes through Change even when the value is the same. The grid, a
// friend, writes the members directly when it fills many cells, which avoids a repaint and an
// event per member.
void TOVMatrixCell::SetTextAlign(TTextAlign value) {
  m_textAlign = value;
  Change();
}

void TOVMatrixCell::SetFont(const TOVCellFont& value) {
  m_font = value;
  Change();
}

void TOVMatrixCell::SetPen(const TOVCellPen& value) {
  m_pen = value;
  Change();
}

void TOVMatrixCell::SetBrush(const TOVCellBrush& value) {
  m_brush = value;
  Change();
}

void TOVMatrixCell::SetBGColor(TColor value) {
  m_bgColor = value;
  Change();
}

void TOVMatrixCell::SetCanSelect(bool value) {
  m_canSelect = value;
  Change();
}

void TOVMatrixCell::SetCanEdit(bool value) {
  m_canEdit = value;
  Change();
}

void TOVMatrixCell::SetHasChanged(bool value) {
  m_hasChanged = value;
  Change();
}

void TOVMatrixCell::Change() {
  m_grid->InvalidateGrid();
  if (OnChange) OnChange(this);
}

// ---- TOVMatrixGrid

TOVMatrixGrid::TOVMatrixGrid(TComponent* owner, QWidget* parent) : TOVHintStringGrid(owner, parent) {
  // DrawCell paints background, bevel and text itself, so the base grid's default drawing is
  // turned off.
  SetDefaultDrawing(false);
  SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing, goColSizing, goEditing});
  LoadGridCells();
  connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, this, [this] { SysColorChange(); });
  // Leaving the grid: the focus went from the grid or its editor to a widget
  // outside both. Looked at once the events are done, since hiding the focused
  // editor passes the focus on for a moment before the grid takes it back; a
  // window that loses the focus keeps its focus widget and is not left.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A null now means the application lost the focus, not that another widget took it, so a
    // pending edit survives a switch to another window.
    if (!old || !now || !IsInside(old) || IsInside(now)) return;
    // The grid is the timer's context object, so the call is dropped if the grid is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, this, [this] {
      QWidget* focus = QApplication::focusWidget();
      if (focus && !IsInside(focus)) DoExit();
    });
  });
}

TOVMatrixGrid::~TOVMatrixGrid() { DestroyGridCells(); }

bool TOVMatrixGrid::IsInside(const QWidget* widget) const { return widget == this || isAncestorOf(widget); }

// Tests the grid's counts and the sizes of m_cells, because the two differ for a moment during a
// resize: growing raises the base count first, shrinking drops the cells first. A lookup in
// between gets nullptr instead of reading past a vector.
TOVMatrixCell* TOVMatrixGrid::CellAt(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount() || size_t(col) >= m_cells.size() ||
      size_t(row) >= m_cells[size_t(col)].size())
    return nullptr;
  return m_cells[size_t(col)][size_t(row)].get();
}

// The event fires before the caller has the cell. An OnChange handler has to use CellAt, since
// reading through here again would fire the event recursively.
TOVMatrixCell* TOVMatrixGrid::GetMatrixCells(int col, int row) {
  TOVMatrixCell* cell = CellAt(col, row);
  if (cell) Change();
  return cell;
}

void TOVMatrixGrid::SetMatrixCells(int col, int row, std::unique_ptr<TOVMatrixCell> cell) {
  if (!CellAt(col, row) || !cell) return;
  // The text is read before the move, which leaves cell null. It is the text at the incoming
  // cell's own Col and Row, then written to the target position.
  const QString text = cell->GetText();
  m_cells[size_t(col)][size_t(row)] = std::move(cell);
  SetCells(col, row, text);
}

void TOVMatrixGrid::Change() {
  if (OnChange) OnChange(this);
}

// Ids of column titles sit in row 0, those of row titles in column 0. A position outside the grid
// gives -1, the same as a title that was given no id.
int TOVMatrixGrid::GetColTitleID(int col) const {
  const TOVMatrixCell* cell = CellAt(col, 0);
  return cell ? cell->TitleID : -1;
}

int TOVMatrixGrid::GetRowTitleID(int row) const {
  const TOVMatrixCell* cell = CellAt(0, row);
  return cell ? cell->TitleID : -1;
}

int TOVMatrixGrid::GetRowHeaderIndex(const QString& text) const {
  for (int row = 0; row < RowCount(); ++row)
    if (Cells(0, row) == text) return row;
  return -1;
}

int TOVMatrixGrid::GetColHeaderIndex(const QString& text) const {
  for (int col = 0; col < ColCount(); ++col)
    if (Cells(col, 0) == text) return col;
  return -1;
}

// Walks the table from first to last record and leaves it at Eof. With startIndex 1 and 3 records
// the grid gets 4 columns, and the titles go to columns 1 to 3.
void TOVMatrixGrid::SetColHeaderFromTable(TOVTable& table, const QString& fieldName, int startIndex) {
  SetColCount(startIndex + table.RecordCount());
  int widest = 0;
  int col = startIndex;
  const QFontMetrics metrics(font());
  for (table.First(); !table.Eof(); table.Next(), ++col) {
    TOVMatrixCell* cell = CellAt(col, 0);
    // Ends the walk if the table yields more records than RecordCount announced when the columns
    // were set.
    if (!cell) break;
    cell->m_textAlign = TTextAlign::taCenter;
    const QString text = table.FieldByName(fieldName)->AsString();
    SetCells(col, 0, text);
    cell->TitleID = table.GetRecordID();
    widest = std::max(widest, metrics.horizontalAdvance(text));
  }
  // The columns from 1 on share one width: a widest title of 60 pixels makes them 72. If no record
  // was read, col still equals startIndex and the width is 0.
  for (int c = 1; c < ColCount(); ++c) SetColWidths(c, col > startIndex ? widest + 12 : 0);
}

// The counterpart for rows, with the ids taken from the "id" field. Column 0 is widened for a
// longer title but never narrowed, so an earlier, wider setting stays.
void TOVMatrixGrid::SetRowHeaderFromTable(TOVTable& table, const QString& fieldName, int startIndex) {
  SetRowCount(startIndex + table.RecordCount());
  const QFontMetrics metrics(font());
  int row = startIndex;
  for (table.First(); !table.Eof(); table.Next(), ++row) {
    TOVMatrixCell* cell = CellAt(0, row);
    if (!cell) break;
    cell->m_textAlign = TTextAlign::taLeft;
    const QString text = table.FieldByName(fieldName)->AsString();
    SetCells(0, row, text);
    cell->TitleID = table.FieldByName(QStringLiteral("id"))->AsInteger();
    const int width = metrics.horizontalAdvance(text) + 12;
    if (width > ColWidths(0)) SetColWidths(0, width);
  }
}

// ---- Cells follow the grid size

void TOVMatrixGrid::LoadGridCells() {
  // Only grows the vectors; the count setters do the shrinking. Cell objects already there are
  // kept, but blanked along with their text, so a call resets the whole grid.
  m_cells.resize(std::max(m_cells.size(), size_t(ColCount())));
  for (int col = 0; col < ColCount(); ++col) {
    auto& column = m_cells[size_t(col)];
    column.resize(std::max(column.size(), size_t(RowCount())));
    for (int row = 0; row < RowCount(); ++row) {
      auto& cell = column[size_t(row)];
      if (!cell) cell = std::make_unique<TOVMatrixCell>(this, col, row);
      SetBlankCell(*cell);
      SetCells(col, row, cell->GetText());
    }
  }
}

void TOVMatrixGrid::DestroyGridCells() { m_cells.clear(); }

// Resets text, alignment, font, brush and the two permission flags. TitleID, pen, background
// colour, changed flag and attached object stay as they are.
void TOVMatrixGrid::SetBlankCell(TOVMatrixCell& cell) {
  SetCells(cell.m_col, cell.m_row, QString());
  cell.m_textAlign = TTextAlign::taLeft;
  cell.m_font.Font = font();
  cell.m_brush.Style = bsSolid;
  cell.m_brush.Color = m_readOnly ? GetLighterColor(m_readOnlyColor) : Color();
  cell.m_canEdit = true;
  cell.m_canSelect = true;
}

// Carries over text, alignment, brush, the two permission flags and, of the font, family, size and
// colour. What else dest holds, such as its TitleID and attached object, remains with the
// position.
void TOVMatrixGrid::CopyCell(const TOVMatrixCell& source, TOVMatrixCell& dest) {
  SetCells(dest.m_col, dest.m_row, source.GetText());
  dest.m_textAlign = source.m_textAlign;
  dest.m_brush = source.m_brush;
  dest.m_font.Font.setFamily(source.m_font.Font.family());
  dest.m_font.Font.setPointSizeF(source.m_font.Font.pointSizeF());
  dest.m_font.Color = source.m_font.Color;
  dest.m_canSelect = source.m_canSelect;
  dest.m_canEdit = source.m_canEdit;
}

void TOVMatrixGrid::SetColCount(int count) {
  if (count < 0) {
    TOVHintStringGrid::SetColCount(0);
    return;
  }
  if (count < ColCount()) {
    // Frees the cell objects of the dropped columns, so pointers to them obtained earlier become
    // invalid.
    m_cells.resize(size_t(count));
    TOVHintStringGrid::SetColCount(count);
    return;
  }
  const int old = ColCount();
  // The base grid grows first, because SetBlankCell writes a text to the new positions and they
  // have to exist by then.
  TOVHintStringGrid::SetColCount(count);
  m_cells.resize(std::max(m_cells.size(), size_t(count)));
  for (int col = old; col < count; ++col) {
    auto& column = m_cells[size_t(col)];
    column.resize(std::max(column.size(), size_t(RowCount())));
    // A position may still own an object after a negative count, which removes no cells. Such an
    // object is reused unblanked; the others are created here.
    for (int row = 0; row < RowCount(); ++row)
      if (!column[size_t(row)]) {
        column[size_t(row)] = std::make_unique<TOVMatrixCell>(this, col, row);
        SetBlankCell(*column[size_t(row)]);
      }
  }
}

void TOVMatrixGrid::SetRowCount(int count) {
  if (count < 0) {
    TOVHintStringGrid::SetRowCount(0);
    return;
  }
  if (count < RowCount()) {
    for (auto& column : m_cells)
      if (column.size() > size_t(count)) column.resize(size_t(count));
    TOVHintStringGrid::SetRowCount(count);
    return;
  }
  const int old = RowCount();
  TOVHintStringGrid::SetRowCount(count);
  // Gives each column its vector before the loop indexes it, even if m_cells is shorter than the
  // column count.
  m_cells.resize(std::max(m_cells.size(), size_t(ColCount())));
  for (int col = 0; col < ColCount(); ++col) {
    auto& column = m_cells[size_t(col)];
    column.resize(std::max(column.size(), size_t(count)));
    for (int row = old; row < count; ++row)
      if (!column[size_t(row)]) {
        column[size_t(row)] = std::make_unique<TOVMatrixCell>(this, col, row);
        SetBlankCell(*column[size_t(row)]);
      }
  }
}

void TOVMatrixGrid::AddLastCol() { SetColCount(ColCount() + 1); }

void TOVMatrixGrid::AddLastRow() { SetRowCount(RowCount() + 1); }

// Dereferences CellAt without a test, so both columns have to lie inside the grid. CopyRow asks
// the same of its rows.
void TOVMatrixGrid::CopyColumn(int from, int to) {
  for (int row = 0; row < RowCount(); ++row) CopyCell(*CellAt(from, row), *CellAt(to, row));
}

void TOVMatrixGrid::CopyRow(int from, int to) {
  for (int col = 0; col < ColCount(); ++col) CopyCell(*CellAt(col, from), *CellAt(col, to));
}

void TOVMatrixGrid::AddColAfter() {
  const int insertAt = Col() + 1;
  AddLastCol();
  // Shifts from the right end so that a column is copied before it is overwritten. With 4 columns
  // and the current one 1, the count becomes 5, column 3 goes to 4, then 2 to 3, and column 2 is
  // blanked.
  for (int col = ColCount() - 1; col > insertAt; --col) CopyColumn(col - 1, col);
  for (int row = 0; row < RowCount(); ++row) SetBlankCell(*CellAt(insertAt, row));
  InvalidateGrid();
}

void TOVMatrixGrid::AddColBefore() {
  // The new column takes the current index, and the current column's contents move one to the
  // right.
  const int insertAt = Col();
  AddLastCol();
  for (int col = ColCount() - 1; col > insertAt; --col) CopyColumn(col - 1, col);
  for (int row = 0; row < RowCount(); ++row) SetBlankCell(*CellAt(insertAt, row));
  InvalidateGrid();
}

void TOVMatrixGrid::AddRowAfter() {
  const int insertAt = Row() + 1;
  AddLastRow();
  // Runs from the bottom up for the same reason as the column shift: the other direction would
  // repeat one row down the grid.
  for (int row = RowCount() - 1; row > insertAt; --row) CopyRow(row - 1, row);
  for (int col = 0; col < ColCount(); ++col) SetBlankCell(*CellAt(col, insertAt));
  InvalidateGrid();
}

void TOVMatrixGrid::AddRowBefore() {
  const int insertAt = Row();
  AddLastRow();
  for (int row = RowCount() - 1; row > insertAt; --row) CopyRow(row - 1, row);
  for (int col = 0; col < ColCount(); ++col) SetBlankCell(*CellAt(col, insertAt));
  InvalidateGrid();
}

void TOVMatrixGrid::DelCurrCol() {
  // Closes the gap from the left, then drops the last column, now a duplicate. With 5 columns and
  // the current one 2, column 3 goes to 2, 4 to 3, and the count becomes 4. For the last column
  // the loop does nothing.
  for (int col = Col() + 1; col < ColCount(); ++col) CopyColumn(col, col - 1);
  SetColCount(ColCount() - 1);
}

void TOVMatrixGrid::DelCurrRow() {
  for (int row = Row() + 1; row < RowCount(); ++row) CopyRow(row, row - 1);
  SetRowCount(RowCount() - 1);
}

// ---- Colours and drawing

void TOVMatrixGrid::SetReadOnly(bool value) {
  if (value == m_readOnly) return;
  m_readOnly = value;
  // Stored cell brushes are not touched; the repaint is enough because DrawCell picks the
  // read-only colour as it paints.
  InvalidateGrid();
}

void TOVMatrixGrid::SetReadOnlyColor(TColor value) {
  if (value == m_readOnlyColor) return;
  m_readOnlyColor = value;
  InvalidateGrid();
}

// Returns the colour unchanged while the grid is not read-only. Until SetHiColor has run,
// m_hiColor is false and a read-only grid gets clBtnFace.
TColor TOVMatrixGrid::GetLighterColor(TColor color) const {
  if (!m_readOnly) return color;
  return m_hiColor ? ::GetLighterColor(color, 15) : clBtnFace;
}

void TOVMatrixGrid::SetHiColor() { m_hiColor = DevicePaletteSize(this) != 256; }

void TOVMatrixGrid::Loaded() {
  TOVHintStringGrid::Loaded();
  // Has to come before LoadGridCells, whose blanking of a read-only grid takes the brush colour
  // from GetLighterColor and so depends on m_hiColor.
  if (!(ComponentState() & csDesigning)) SetHiColor();
  LoadGridCells();
}

void TOVMatrixGrid::SysColorChange() {
  SetHiColor();
  InvalidateGrid();
}

namespace {

Qt::BrushStyle MatrixCellBrushStyle(TBrushStyle style) {
  switch (style) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

}  // namespace

void TOVMatrixGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TOVMatrixCell* cell = CellAt(col, row);
  TCanvas& canvas = Canvas();
  QPainter* painter = canvas.Painter();
  if (!cell || !painter) return;
  canvas.Font = ParentFont ? font() : cell->m_font.Font;
  const bool fixed = state.Contains(gdFixed);
  // Picked in order: a fixed cell, then a highlighted selection, then the read-only colour, then
  // the cell's own. It fills the cell only when the cell's brush is solid.
  TColor brush;
  if (fixed) {
    brush = clBtnFace;
    canvas.FontColor = cell->m_font.Color;
  } else if (state.Contains(gdSelected) && HighlightSelected) {
    brush = clHighlight;
    canvas.FontColor = clHighlightText;
  } else {
    canvas.FontColor = cell->m_font.Color;
    brush = m_readOnly && UseReadOnlyColor ? GetLighterColor(m_readOnlyColor) : cell->m_brush.Color;
  }
  if (cell->m_brush.Style != bsSolid) {
    canvas.Brush.Color = cell->m_bgColor;
    canvas.FillRect(rect);
    painter->save();
    painter->setPen(ColorToQColor(canvas.Pen.Color));
    painter->setBrush(QBrush(ColorToQColor(cell->m_brush.Color), MatrixCellBrushStyle(cell->m_brush.Style)));
    // Qt draws the outline one pixel beyond the given width and height, so a cell 64 pixels wide
    // passes 63 and stays inside its rectangle.
    painter->drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
    painter->restore();
  } else {
    canvas.Brush.Color = brush;
    canvas.FillRect(rect);
  }
  const TColor pen = canvas.Pen.Color;
  if (fixed) {
    canvas.Pen.Color = clBtnShadow;
    // The bevel of a fixed cell: shadow along the right and bottom edges first, then highlight
    // along left and top, which wins where the lines meet.
    canvas.Polyline({{rect.Right - 1, rect.Top}, {rect.Right - 1, rect.Bottom - 1}, {rect.Left - 1, rect.Bottom - 1}});
    canvas.Pen.Color = clBtnHighlight;
    canvas.Polyline({{rect.Left, rect.Bottom - 1}, {rect.Left, rect.Top}, {rect.Right - 1, rect.Top}});
  } else if (cell->m_brush.Color == clBtnFace && !m_hiColor) {
    canvas.Brush.Color = clGray;
    canvas.FrameRect({rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1});
  }
  canvas.Pen.Color = pen;
  const QString text = Cells(col, row);
  if (!text.isEmpty()) {
    int align = Qt::AlignTop | Qt::TextWordWrap;
    switch (cell->m_textAlign) {
      case TTextAlign::taLeft: align |= Qt::AlignLeft; break;
      case TTextAlign::taRight: align |= Qt::AlignRight; break;
      case TTextAlign::taCenter: align |= Qt::AlignHCenter; break;
    }
    painter->save();
    painter->setFont(canvas.Font);
    painter->setPen(ColorToQColor(canvas.FontColor));
    // The text keeps 2 pixels from each edge, so a 64 by 20 cell leaves 60 by 16 for it; longer
    // text wraps.
    painter->drawText(QRect(rect.Left + 2, rect.Top + 2, rect.Width() - 4, rect.Height() - 4), align, text);
    painter->restore();
  }
  if (state.Contains(gdFocused)) canvas.DrawFocusRect(rect);
  canvas.Brush.Color = clWindow;
  TOVHintStringGrid::DrawCell(col, row, rect, state);
}

// ---- Selection and editing

bool TOVMatrixGrid::SelectCell(int col, int row) {
  if (OnSelectCell) {
    bool canSelect = true;
    OnSelectCell(this, col, row, canSelect);
  }
  const TOVMatrixCell* cell = CellAt(col, row);
  // A pending edit keeps the edited cell on record, so DataChange names that cell and not the one
  // being moved to. Otherwise the target is recorded even if it cannot be selected, which gives
  // KeyDown its starting point.
  if (!m_editPending) {
    m_lastCol = col;
    m_lastRow = row;
  }
  return cell && cell->m_canSelect;
}

bool TOVMatrixGrid::CanEditShow() const {
  if (m_readOnly && m_lastCol >= 0) return false;
  return TOVHintStringGrid::CanEditShow();
}

// Asks the last recorded cell, which is the edited one during an edit. The base grid decides only
// if there is no such cell.
bool TOVMatrixGrid::CanEditModify() const {
  const TOVMatrixCell* cell = CellAt(m_lastCol, m_lastRow);
  return cell ? cell->m_canEdit : TOVHintStringGrid::CanEditModify();
}

void TOVMatrixGrid::SetEditText(int col, int row, const QString& value) {
  TOVHintStringGrid::SetEditText(col, row, value);
  if (TOVMatrixCell* cell = CellAt(col, row)) {
    if (cell->m_canEdit) cell->SetText(value);
    else SetCells(col, row, cell->GetText());
  }
  // Records the written cell for FinishPendingEdit. OnSetEditText below fires on each call,
  // OnDataChange only once the edit ends.
  if (col != -1 && row != -1) {
    m_lastCol = col;
    m_lastRow = row;
    if (!m_editPending) m_editPending = true;
  }
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

// The flag is cleared after HideEditor, since a text stored while the editor closes would set it
// again. DataChange comes last, so its handler finds the editor closed and no edit pending.
void TOVMatrixGrid::FinishPendingEdit() {
  HideEditor();
  m_editPending = false;
  DataChange(m_lastCol, m_lastRow);
}

void TOVMatrixGrid::DataChange(int col, int row) {
  if (OnDataChange) OnDataChange(this, col, row);
}

void TOVMatrixGrid::KeyPress(QChar& key) {
  // A key typed in the editor already counts as an edit, before its text reaches SetEditText.
  if (EditorMode()) m_editPending = true;
  TOVHintStringGrid::KeyPress(key);
}

void TOVMatrixGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  int col = -1;
  int row = -1;
  MouseToCell(x, y, col, row);
  // A click in the edited cell lets the edit go on. Elsewhere the edit is ended before the base
  // grid handles the click, so its DataChange precedes the move.
  if (col != m_lastCol || row != m_lastRow) {
    if (m_editPending) FinishPendingEdit();
    m_editPending = false;
  }
  // After the grid was left no cell is on record; this records the clicked one without relying on
  // the base grid to report a selection.
  if (m_lastCol < 0 && col >= 0 && row >= 0) SelectCell(col, row);
  TOVHintStringGrid::MouseDown(button, shift, x, y);
}

void TOVMatrixGrid::DoExit() {
  // Has to precede the reset to -1, because DataChange is given m_lastCol and m_lastRow.
  if (m_editPending) FinishPendingEdit();
  m_editPending = false;
  m_lastCol = -1;
  m_lastRow = -1;
}

void TOVMatrixGrid::TopLeftChanged() {
  TOVHintStringGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TOVMatrixGrid::Click() {
  TOVHintStringGrid::Click();
  if (OnClick) OnClick(this);
}

// ---- Keyboard

bool TOVMatrixGrid::IsCellSelectable(TMatrixIndexType kind, int index) const {
  const TOVMatrixCell* cell = kind == mitCol ? CellAt(index, m_lastRow) : CellAt(m_lastCol, index);
  return cell && cell->m_canSelect;
}

// Tests index itself first, then moves up, and stops at the last index whether or not that is
// selectable. With 6 columns, a start at 3 and columns 3 and 4 blocked, the result is 5.
int TOVMatrixGrid::GetNextSelectCellIndex(TMatrixIndexType kind, int index) const {
  const int last = (kind == mitCol ? ColCount() : RowCount()) - 1;
  while (!(IsCellSelectable(kind, index) || index >= last)) ++index;
  return index;
}

// The lower bound is the first scrolled-in column or row, not index 0. The search stops there even
// if that cell cannot be selected.
int TOVMatrixGrid::GetPredSelectCellIndex(TMatrixIndexType kind, int index) const {
  const int first = kind == mitCol ? LeftCol() : TopRow();
  while (!(IsCellSelectable(kind, index) || index - 1 < first)) --index;
  return index;
}

// Unlike GetNextSelectCellIndex, signals a failed search by an index outside the range: the last
// index plus 1. GetLastSelectCellIndex likewise returns one below LeftCol or TopRow.
int TOVMatrixGrid::GetFirstSelectCellIndex(TMatrixIndexType kind, int index) const {
  const int last = (kind == mitCol ? ColCount() : RowCount()) - 1;
  while (!(index > last || IsCellSelectable(kind, index))) ++index;
  return index;
}

int TOVMatrixGrid::GetLastSelectCellIndex(TMatrixIndexType kind, int index) const {
  const int first = kind == mitCol ? LeftCol() : TopRow();
  while (!(index < first || IsCellSelectable(kind, index))) --index;
  return index;
}

void TOVMatrixGrid::KeyDown(uint16_t& key, TShiftState shift) {
  // Key and pending flag are saved before the base call, which gets the key by reference and may
  // end or start an edit.
  const uint16_t pressed = key;
  const bool pending = m_editPending;
  TOVHintStringGrid::KeyDown(key, shift);
  if (pending) {
    // Enter ends the edit; so do the row moves, which then go on below.
    if (pressed == VK_RETURN) {
      FinishPendingEdit();
      return;
    }
    // Other keys, Left, Right and Delete among them, belong to the text editor during an edit and
    // must not move the cell or clear it.
    if (pressed != VK_PRIOR && pressed != VK_NEXT && pressed != VK_UP && pressed != VK_DOWN) return;
    FinishPendingEdit();
    // The base grid's move was not recorded while the edit was pending: the
    // search starts from the row it aimed at.
    const int aimed = pressed == VK_UP ? m_lastRow - 1 : pressed == VK_DOWN ? m_lastRow + 1 : Row();
    // With 10 rows, one of them fixed, Down from row 9 aims at 10 and is held at 9. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    m_lastRow = std::clamp(aimed, FixedRows(), std::max(RowCount() - 1, FixedRows()));
  }
  // The base grid has moved already, so these searches start at the cell it aimed at and correct
  // the result. If row 5 is blocked, Down from 4 records 5, and the search goes on to 6.
  switch (pressed) {
    case VK_PRIOR: SetRow(GetFirstSelectCellIndex(mitRow, TopRow())); break;
    case VK_NEXT: SetRow(GetLastSelectCellIndex(mitRow, m_lastRow)); break;
    case VK_HOME: SetCol(GetFirstSelectCellIndex(mitCol, LeftCol())); break;
    case VK_END: SetCol(GetLastSelectCellIndex(mitCol, m_lastCol)); break;
    case VK_LEFT: SetCol(GetPredSelectCellIndex(mitCol, m_lastCol)); break;
    case VK_RIGHT: SetCol(GetNextSelectCellIndex(mitCol, m_lastCol)); break;
    case VK_UP: SetRow(GetPredSelectCellIndex(mitRow, m_lastRow)); break;
    case VK_DOWN: SetRow(GetNextSelectCellIndex(mitRow, m_lastRow)); break;
    case VK_DELETE:
      if (TOVMatrixCell* cell = CellAt(m_lastCol, m_lastRow)) {
        cell->SetText(QString());
        DataChange(m_lastCol, m_lastRow);
      }
      break;
    default: break;
  }
}
