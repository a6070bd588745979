// Loads a tree of n nodes from its tab-indented text, writes it to the node
// stream and reads it back into a second tree; prints nodes per second for
// each step. Usage: bench_tree_nodes [nodes] (default 100000). Needs a Qt
// platform (QT_QPA_PLATFORM=offscreen without a display).

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

// Roots of 2500 nodes, each with children of 50 nodes: three levels.
QByteArray TreeText(long nodes) {
  QByteArray text;
  text.reserve(nodes * 16);
  for (long i = 0; i < nodes; ++i) {
    const long place = i % 2500;
    const int level = place == 0 ? 0 : place % 50 == 1 ? 1 : 2;
    text += QByteArray(level, '\t') + "node " + QByteArray::number(qlonglong(i)) + "\r\n";
  }
  return text;
}

double Rate(long nodes, const QElapsedTimer& timer) { return nodes / std::max(timer.nsecsElapsed() / 1e9, 1e-9); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const long nodes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (nodes < 1 || nodes > 10000000) {
    std::fprintf(stderr, "usage: %s [nodes]   (1 .. 10000000)\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  auto* tree = new TOVCustomTreeView(&form, &form);
  auto* copy = new TOVCustomTreeView(&form, &form);
  const QByteArray text = TreeText(nodes);

  QElapsedTimer timer;
  timer.start();
  TMemoryStream source;
  source.WriteBuffer(text.constData(), int32_t(text.size()));
  source.SetPosition(0);
  tree->LoadFromStream(source);
  const double loadRate = Rate(nodes, timer);

  timer.restart();
  TMemoryStream stream;
  tree->Items()->WriteData(stream);
  const double writeRate = Rate(nodes, timer);

  timer.restart();
  stream.SetPosition(0);
  copy->Items()->ReadData(stream);
  const double readRate = Rate(nodes, timer);

  TMemoryStream saved;
  copy->SaveToStream(saved);
  if (copy->Items()->Count() != nodes || saved.Bytes() != text) {
    std::fprintf(stderr, "wrong tree: %d nodes read back (expected %ld), text %s\n", copy->Items()->Count(), nodes,
                 saved.Bytes() == text ? "same" : "differs");
    return 1;
  }
  std::printf("%ld nodes: text load %.0f nodes/s, node stream write %.0f nodes/s (%lld bytes), read %.0f nodes/s\n",
              nodes, loadRate, writeRate, static_cast<long long>(stream.Size()), readRate);
  return 0;
}
