// Shows a string grid with alternate rows, a hint grid with its cell hint up,
// a hint window holding a control and a hyperlink rich edit, and saves a
// picture of the screen as the PNG file named on the command line. Run under
// xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVHintStringGrid_CMP.h"
#include "controls/OVHintWindow_CMP.h"
#include "controls/OVHyperLinkRichEdit_CMP.h"
#include "controls/OVStringGrid_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panels.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Grids, hints and links");
  form.SetBounds(20, 20, 640, 440);

  auto* grid = new TOVStringGrid(&form, &form);
  grid->SetBounds(10, 10, 300, 200);
  grid->SetColCount(3);
  grid->SetRowCount(8);
  grid->SetAlternateColor(RGB(225, 235, 250));
  grid->SetAutoSizeColumns(true);
  grid->SetRows(0, {"", "Item", "Quantity"});
  const QStringList items = {"Bolt M8", "Bracket", "Cover plate", "Gasket", "Housing", "Shaft", "Washer"};
  for (int row = 1; row < 8; ++row)
    grid->SetRows(row, {QString::number(row), items[row - 1], QString::number(row * 120)});

  auto* hintGrid = new TOVHintStringGrid(&form, &form);
  hintGrid->SetBounds(330, 10, 300, 200);
  hintGrid->SetColCount(4);
  hintGrid->SetRowCount(6);
  hintGrid->SetShowHint(true);
  for (int col = 1; col < 4; ++col) hintGrid->SetCells(col, 0, QStringLiteral("Week %1").arg(col));
  hintGrid->OnCellHint = [](TObject*, int col, int row, QString& hint) {
    hint = col > 0 && row > 0 ? QStringLiteral("Week %1, site %2: 40 h planned|Long help").arg(col).arg(row) : QString();
  };

  auto* edit = new TOVHyperLinkRichEdit(&form, &form);
  edit->SetBounds(10, 230, 620, 200);
  edit->Paragraphs().Add("See <a>the master plan<\\A> for this week.");
  edit->Paragraphs().Add("Open <a7>order 4711<\\A> or <a>order 4712<\\A>; malformed <a>markup stays text.");
  edit->Paragraphs().Add("Last paragraph with <a>one link<\\A>.");

  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  const TRect cell = hintGrid->CellRect(2, 3);
  QTest::mouseMove(hintGrid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));

  // A hint window with a control inside, as the charts show their hints.
  TOVHintWindow chartHint(nullptr);
  auto* panel = new TPanel(nullptr);
  panel->SetCaption("Chart");
  panel->SetColor(RGB(250, 220, 160));
  panel->resize(100, 50);
  chartHint.SetContainedControl(panel);
  const QString text = "Capacity 80 %";
  TRect rect = chartHint.CalcHintRect(2000, text, nullptr);
  const QPoint at = form.mapToGlobal(QPoint(120, 330));
  chartHint.ActivateHint({at.x(), at.y(), at.x() + rect.Right, at.y() + rect.Bottom}, text);

  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(0, 0, 0, 700, 500);
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
