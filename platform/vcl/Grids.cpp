#include "platform/vcl/Grids.h"

#include <QtWidgets/QHeaderView>

TStringGrid::TStringGrid(TComponent* owner, QWidget* parent) : TControlOf<QTableWidget>(owner, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  setColumnCount(5);
  setRowCount(5);
}

TStringGrid::~TStringGrid() = default;

QString TStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return;
  if (QTableWidgetItem* cell = item(row, col))
    cell->setText(text);
  else
    setItem(row, col, new QTableWidgetItem(text));
}
