#pragma once
// The string grid on QTableWidget: a table of text cells with column widths
// in pixels. Fixed rows and columns are cells like the others here (no
// header sections), so the cell (0, 0) is the top-left one on screen.

#include <QtWidgets/QTableWidget>

#include "platform/vcl/Controls.h"

class OVORVANE20_EXPORT TStringGrid : public TControlOf<QTableWidget> {
  OV_CLASS(TStringGrid, TWinControl)
 public:
  // 5 columns of 64 pixels and 5 rows, as the platform makes grids.
  explicit TStringGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TStringGrid() override;

  int ColCount() const { return columnCount(); }
  void SetColCount(int count) { setColumnCount(count); }
  int RowCount() const { return rowCount(); }
  void SetRowCount(int count) { setRowCount(count); }
  // An empty text outside the grid; setting a cell outside it does nothing.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  int ColWidths(int col) const { return columnWidth(col); }
  void SetColWidths(int col, int width) { setColumnWidth(col, width); }
};
