// Loads a tree from its tab-indented text, writes it to the node stream, reads
// it back into a second tree and saves that one as text; prints the seconds of
// each step for three shapes: three levels (roots of 2500 nodes with children
// of 50), one chain (every node the child of the one before) and siblings (all
// nodes roots). The goal is linear time: a 20 000-node chain and 100 000
// siblings each under 0.2 s a step (the chain's text, a tab per level on
// every line, is 200 MB: its load and save are linear in that size).
// Usage: bench_tree_nodes [nodes] (default 100000; the chain takes a fifth of
// them). Needs a Qt platform (QT_QPA_PLATFORM=offscreen without a display).

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

enum class TShape { Levels, Chain, Siblings };

int LevelOf(TShape shape, long i) {
  switch (shape) {
    case TShape::Levels: {
      const long place = i % 2500;
      return place == 0 ? 0 : place % 50 == 1 ? 1 : 2;
    }
    case TShape::Chain: return int(i);
    case TShape::Siblings: return 0;
  }
  return 0;
}

QByteArray TreeText(TShape shape, long nodes) {
  QByteArray text;
  for (long i = 0; i < nodes; ++i)
    text += QByteArray(LevelOf(shape, i), '\t') + "node " + QByteArray::number(qlonglong(i)) + "\r\n";
  return text;
}

double Seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

bool Run(const char* name, TShape shape, long nodes) {
  TForm form(nullptr);
  auto* tree = new TOVCustomTreeView(&form, &form);
  auto* copy = new TOVCustomTreeView(&form, &form);
  const QByteArray text = TreeText(shape, nodes);

  QElapsedTimer timer;
  timer.start();
  TMemoryStream source;
  source.WriteBuffer(text.constData(), int32_t(text.size()));
  source.SetPosition(0);
  tree->LoadFromStream(source);
  const double load = Seconds(timer);

  timer.restart();
  TMemoryStream stream;
  tree->Items()->WriteData(stream);
  const double write = Seconds(timer);

  timer.restart();
  stream.SetPosition(0);
  copy->Items()->ReadData(stream);
  const double read = Seconds(timer);

  timer.restart();
  TMemoryStream saved;
  copy->SaveToStream(saved);
  const double save = Seconds(timer);

  if (copy->Items()->Count() != nodes || saved.Bytes() != text) {
    std::fprintf(stderr, "%s: wrong tree: %d nodes read back (expected %ld), text %s\n", name,
                 copy->Items()->Count(), nodes, saved.Bytes() == text ? "same" : "differs");
    return false;
  }
  std::printf("%-8s %7ld nodes: text load %.3f s (%lld bytes), stream write %.3f s (%lld bytes), stream read %.3f s, "
              "text save %.3f s\n",
              name, nodes, load, static_cast<long long>(text.size()), write, static_cast<long long>(stream.Size()),
              read, save);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const long nodes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (nodes < 5 || nodes > 10000000) {
    std::fprintf(stderr, "usage: %s [nodes]   (5 .. 10000000)\n", argv[0]);
    return 2;
  }
  const bool right = Run("levels", TShape::Levels, nodes) && Run("chain", TShape::Chain, nodes / 5) &&
                     Run("siblings", TShape::Siblings, nodes);
  return right ? 0 : 1;
}
