// The Trace Viewer's filter switch: the tree rebuilt from the stored lines
// (methods entered and left around information, warning and error lines)
// with the enter/exit filter off, then on again. Prints the lines, the
// nodes shown and the seconds of each switch.
// Usage: bench_trace_viewer [lines]   (default 100000)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVCustomTreeView_CMP.h"
#include "plugins/debug/OVTraceViewerForm_FRM.h"

namespace {

int CountNodes(TOVTreeNode* node) {
  int count = 0;
  for (; node; node = node->GetNextSibling()) count += 1 + CountNodes(node->GetFirstChild());
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int total = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

  TOVCustomTreeView tree(nullptr);
  tree.resize(400, 600);
  tree.show();
  TOVTraceLog log;
  for (int kind = 0; kind < tkCount; ++kind) log.SetShown(kind, true);
  // Blocks of a method: its entry, three lines inside, its exit.
  for (int i = 0; int(log.Lines.size()) < total; ++i) {
    const QString method = QStringLiteral("TOVPlanForm.Load%1").arg(i);
    log.Lines.push_back({method, tkEnterExit, 1});
    log.Lines.push_back({QStringLiteral("reading %1 sites").arg(i % 97), tkInfo, 0});
    log.Lines.push_back({QStringLiteral("site %1 without stock").arg(i % 13), tkWarning, 0});
    log.Lines.push_back({QStringLiteral("cannot read order %1").arg(i), tkError, 0});
    log.Lines.push_back({method, tkEnterExit, -1});
  }
  log.Lines.resize(size_t(total));
  log.FillTree(tree);

  double seconds[2];
  int shown[2];
  for (int pass = 0; pass < 2; ++pass) {
    log.SetShown(tkEnterExit, pass == 1);
    QElapsedTimer timer;
    timer.start();
    log.FillTree(tree);
    QCoreApplication::processEvents();
    seconds[pass] = timer.nsecsElapsed() / 1e9;
    shown[pass] = CountNodes(tree.Items()->GetFirstNode());
  }
  std::printf("lines %d: enter/exit off %d nodes %.3f s, on %d nodes %.3f s\n", total, shown[0], seconds[0], shown[1],
              seconds[1]);
  const int expectedOff = total - (total / 5) * 2 - (total % 5 > 0 ? 1 : 0);
  if (shown[1] != total || shown[0] != expectedOff) {
    std::fprintf(stderr, "wrong node count\n");
    return 1;
  }
  return 0;
}
