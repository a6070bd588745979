/*
 * Follows the pointer from cell to cell: a mouse move finds the cell, lets OnCellHint choose the
 * text and re-places the hint window once the cell differs from the remembered one. A press hides
 * the window but keeps that cell, while CM_MOUSELEAVE also resets the column, so coming back to
 * the same cell shows the hint again. The constructor makes the window, and the other methods use
 * it without a null check.
 */
#include "controls/OVHintStringGrid_CMP.h"

#include "platform/vcl/AppObjects.h"

namespace {

// The hint shows this far below the pointer, at most this wide.
constexpr int HintOffset = 20;
constexpr int HintMaxWidth = 2000;

}  // namespace

TOVHintStringGrid::TOVHintStringGrid(TComponent* owner, QWidget* parent) : TStringGrid(owner, parent) {
  CreateGridHintWindow();
}

TOVHintStringGrid::~TOVHintStringGrid() = default;

void TOVHintStringGrid::CreateGridHintWindow() {
  m_hintWindow = new THintWindow(this, this);
  m_hintWindow->SetCaption(QString());
  m_hintWindow->SetColor(clInfoBk);
}

void TOVHintStringGrid::HideHint() { m_hintWindow->ReleaseHandle(); }

void TOVHintStringGrid::MouseMove(TShiftState shift, int x, int y) {
  TStringGrid::MouseMove(shift, x, y);
  if (ComponentState().testFlag(csDesigning) || !ShowHint()) return;
  QString hint = Hint();
  int col = -1;
  int row = -1;
  MouseToCell(x, y, col, row);
  if (OnCellHint) {
    OnCellHint(this, col, row, hint);
    SetHint(hint);
  }
  Application().CancelHint();
  hint = GetShortHint(hint);
  // This test comes after the handler call, so OnCellHint also runs for moves inside one cell.
  if (col == m_hintCol && row == m_hintRow) return;
  m_hintCol = col;
  m_hintRow = row;
  m_hintWindow->ReleaseHandle();
  if (hint.isEmpty()) return;
  const QPoint at = mapToGlobal(QPoint(x, y + HintOffset));
  TRect rect = m_hintWindow->CalcHintRect(HintMaxWidth, hint, nullptr);
  // CalcHintRect's result is shifted to the screen point: with at = (300, 220), a rect of (0, 0,
  // 80, 17) becomes (300, 220, 380, 237).
  rect = {rect.Left + at.x(), rect.Top + at.y(), rect.Right + at.x(), rect.Bottom + at.y()};
  m_hintWindow->ActivateHint(rect, hint);
}

void TOVHintStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TStringGrid::MouseDown(button, shift, x, y);
  HideHint();
}

void TOVHintStringGrid::WndProc(TMessage& message) {
  TStringGrid::WndProc(message);
  if (message.Msg != CM_MOUSELEAVE) return;
  m_hintCol = -1;
  HideHint();
}
