/*
 * Re-measures column widths after text is written and picks the brush for odd data rows before the
 * base grid draws them. The write methods let the base grid store the text first, because
 * UpdateColWidth reads the cells back. Switching the sizing on measures nothing until the next
 * write.
 */
#include "controls/OVStringGrid_CMP.h"

#include <algorithm>

namespace {

constexpr int TextMargin = 4;
constexpr int MinColWidth = 10;

}  // namespace

TOVStringGrid::TOVStringGrid(TComponent* owner, QWidget* parent) : TStringGrid(owner, parent) {}

TOVStringGrid::~TOVStringGrid() = default;

void TOVStringGrid::SetCells(int col, int row, const QString& text) {
  TStringGrid::SetCells(col, row, text);
  if (m_autoSizeColumns) UpdateColWidth(col);
}

void TOVStringGrid::SetCols(int index, const QStringList& texts) {
  TStringGrid::SetCols(index, texts);
  if (m_autoSizeColumns) UpdateColWidth(index);
}

void TOVStringGrid::SetRows(int index, const QStringList& texts) {
  TStringGrid::SetRows(index, texts);
  if (!m_autoSizeColumns) return;
  for (int col = 0; col < ColCount(); ++col) UpdateColWidth(col);
}

void TOVStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  // Rows count from the first one below the fixed rows: with one fixed row, row 1 gives 0 and
  // stays plain, row 2 gives 1 and is coloured.
  if (!state.Contains(gdSelected) && !state.Contains(gdFixed) && m_alternateColor != clNone &&
      (row - FixedRows()) % 2 != 0)
    Canvas().Brush.Color = m_alternateColor;
  TStringGrid::DrawCell(col, row, rect, state);
}

void TOVStringGrid::UpdateColWidth(int index) {
  if (index < 0 || index >= ColCount()) return;
  // TextWidth measures in the canvas font, so the control's font has to be set first.
  Canvas().Font = font();
  int width = MinColWidth;
  for (int row = 0; row < RowCount(); ++row)
    width = std::max(width, Canvas().TextWidth(Cells(index, row)) + TextMargin);
  SetColWidths(index, width);
}
