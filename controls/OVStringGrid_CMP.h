#pragma once
// A string grid that paints every second data row in AlternateColor and,
// with AutoSizeColumns, sizes a column to its widest text whenever a cell,
// column or row is written through it.

#include "platform/vcl/Grids.h"

class OVORVANE20_EXPORT TOVStringGrid : public TStringGrid {
  OV_CLASS(TOVStringGrid, TStringGrid)
 public:
  explicit TOVStringGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVStringGrid() override;

  // clNone paints no alternate rows. Setting it repaints nothing by itself.
  TColor AlternateColor() const { return m_alternateColor; }
  void SetAlternateColor(TColor color) { m_alternateColor = color; }
  bool AutoSizeColumns() const { return m_autoSizeColumns; }
  void SetAutoSizeColumns(bool value) { m_autoSizeColumns = value; }

  // The string grid's writes, then the sizing of the column written (of
  // every column for a row); reading is the string grid's.
  void SetCells(int col, int row, const QString& text);
  void SetCols(int index, const QStringList& texts);
  void SetRows(int index, const QStringList& texts);

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // The widest text of the column, fixed rows included, plus 4; at least 10.
  void UpdateColWidth(int index);

 private:
  TColor m_alternateColor = clNone;
  bool m_autoSizeColumns = false;
};
