#pragma once
// A string grid with a hint of its own for the cell under the pointer, whose
// text OnCellHint gives cell by cell. The hint stays where it appeared while
// the pointer moves inside the cell, and goes on a cell with an empty hint,
// on a mouse button press (until the pointer reaches another cell) and when
// the pointer leaves the grid.

#include <functional>

#include "platform/vcl/Grids.h"
#include "platform/vcl/HintWindow.h"

// The cell under the pointer (-1, -1 over no cell); the handler may replace
// the hint text.
using TCellHintEvent = std::function<void(TObject* sender, int col, int row, QString& hint)>;

class OVORVANE20_EXPORT TOVHintStringGrid : public TStringGrid {
  OV_CLASS(TOVHintStringGrid, TStringGrid)
 public:
  explicit TOVHintStringGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVHintStringGrid() override;

  TCellHintEvent OnCellHint;
  THintWindow* GridHintWindow() const { return m_hintWindow; }

  void MouseMove(TShiftState shift, int x, int y) override;
  // Hides the hint; it comes back in another cell.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // CM_MOUSELEAVE hides the hint and forgets the cell.
  void WndProc(TMessage& message) override;

 protected:
  void CreateGridHintWindow();
  void HideHint();

 private:
  // The last hinted cell; no cell has column -1.
  int m_hintCol = -1;
  int m_hintRow = 0;
  THintWindow* m_hintWindow = nullptr;
};
