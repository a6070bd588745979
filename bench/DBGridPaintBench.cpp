// Pages a 40-row data grid through an in-memory dataset from its first row
// to its last, painting every frame, and prints frames per second and
// milliseconds per frame.
// Usage: bench_dbgrid_paint [rows]   (default 1 000 000)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/GeneratedDataSet.h"
#include "grids/OVDBGrid_CMP.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  if (rows < 1 || rows > 2000000000) {
    std::fprintf(stderr, "usage: %s [rows]   (1 .. 2000000000)\n", argv[0]);
    return 2;
  }
  constexpr int window = 40;
  TGeneratedDataSet dataSet{int32_t(rows)};
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  TOVDBGrid grid(nullptr);
  grid.SetDataSource(&source);
  dataSet.Open();
  // As high as the title row and 40 data rows.
  grid.resize(400, grid.RowHeights(0) + 1 + window * (grid.DefaultRowHeight() + 1));
  grid.show();
  if (grid.VisibleDataRows() != window) {
    std::fprintf(stderr, "the grid shows %d rows, not %d\n", grid.VisibleDataRows(), window);
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  long frames = 0;
  long long painted = 0;
  for (dataSet.First();; dataSet.MoveBy(window)) {
    const QImage frame = grid.PaintToImage();
    painted += frame.width() > 0;
    ++frames;
    if (dataSet.Eof() || dataSet.RecNo() == rows) break;
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  if (dataSet.RecNo() != rows || painted != frames) {
    std::fprintf(stderr, "wrong walk: ended on row %d of %ld after %ld frames\n", dataSet.RecNo(), rows, frames);
    return 1;
  }
  std::printf("painted %ld frames of a %d-row grid over %ld rows in %.3f s: %.1f frames/s, %.3f ms/frame\n", frames,
              window, rows, seconds, seconds > 0 ? frames / seconds : 0.0, frames ? 1000 * seconds / frames : 0.0);
  return 0;
}
