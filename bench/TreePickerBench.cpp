// A tree picker of sites, their warehouses and the warehouses' items over a
// demo database: built whole when it opens, then opened on demand and fully
// expanded through a TOVThreadedLoadNode; prints the nodes per second of
// each. Usage: bench_tree_picker [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "tests/data/DemoSession.h"
#include "pickers/OVThreadedLoadNode_CMP.h"

namespace {

// Owns what the pickers read. The structure's levels are given plain pointers to the sources, and
// the sources plain pointers to the tables, so this object has to outlive every picker that uses
// it; main declares it first for that.
struct TLevels {
  TOVTreeViewPickerStructure structure;
  std::vector<std::unique_ptr<TOVTable>> tables;
  std::vector<std::unique_ptr<TDataSource>> sources;

  // Adds one level below the level whose ID is parent; the top level passes "0", which no level
  // has as its ID. Call it from the top down, as main does.
  void Level(const TDemoSession& demo, const char* id, const char* parent, const char* className,
             const char* detailField) {
    TOVPickerLevel* level = structure.Structure().Add();
    level->ID = QString::fromLatin1(id);
    level->ParentID = QString::fromLatin1(parent);
    level->Token = QString::fromLatin1(className) + QStringLiteral(".Id");
    level->KeyField = QStringLiteral("id");
    level->DisplayField = QStringLiteral("code");
    // The vectors hold unique_ptrs, so their growth moves only the pointers; the addresses handed
    // to earlier levels stay valid.
    tables.push_back(demo.Table(QString::fromLatin1(className)));
    sources.push_back(std::make_unique<TDataSource>(nullptr));
    sources.back()->SetDataSet(tables.back().get());
    level->Datasource = sources.back().get();
    // Ties a child row to its parent row: a warehouse belongs to the site whose id equals its
    // siteP. The top level passes null and gets no pair.
    if (detailField) {
      TOVPickerMasterDetails* pair = level->MasterDetails().Add();
      pair->MasterField = QStringLiteral("id");
      pair->DetailField = QString::fromLatin1(detailField);
    }
  }
};

// Nodes per second of building the picker's tree with build; the node count in nodes.
double Measure(TOVTreeViewPicker& picker, const std::function<void()>& build, int* nodes) {
  QElapsedTimer timer;
  timer.start();
  build();
  // Taken before the nodes are counted, so the count is not part of the measured time.
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  *nodes = picker.Tree().Items()->Count();
  return seconds > 0 ? *nodes / seconds : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform plugin when constructed. A value
  // already set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  orvane::demo::Size size = orvane::demo::Size::Large;
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv, "[small|large]", &size)) return failed;
  int wholeNodes = 0, onDemandNodes = 0;
  double wholeRate = 0, onDemandRate = 0;
  int bareWarehouses = 0;
  try {
    TLevels levels;
    levels.Level(demo, "1", "0", "BOSite", nullptr);
    levels.Level(demo, "1.1", "1", "BOWarehouse", "siteP");
    levels.Level(demo, "1.1.1", "1.1", "BOWarehouseItem", "warehouseP");

    TOVTreeViewPicker whole(nullptr);
    whole.SetPickerStructure(&levels.structure);
    wholeRate = Measure(whole, [&] { whole.Open(); }, &wholeNodes);
    // GetNext goes through the whole tree, not just siblings. Sites are level 0, so level 1 nodes
    // are the warehouses, and one with a Count of 0 has no items.
    for (TOVTreeNode* node = whole.Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Level() == 1 && node->Count() == 0) ++bareWarehouses;
    // Closed before the second picker opens, since both work on the same structure and tables.
    whole.Close();

    TOVTreeViewPicker onDemand(nullptr);
    onDemand.SetLoadOnDemand(true);
    // Answers by level alone, without a query: sites and warehouses are said to have children,
    // even a warehouse that turns out to be empty, and items never are.
    onDemand.OnGetHasChildren = [](TObject*, TOVPickerLevel* level, TOVNodeInfo*, const OleVariant&,
                                   const OleVariant&, bool& has) { has = level->ID != QStringLiteral("1.1.1"); };
    onDemand.SetPickerStructure(&levels.structure);
    TOVThreadedLoadNode loader;
    loader.Set_TreeViewPicker(&onDemand);
    // Open and FullExpand are timed together, because only both yield the tree the first picker
    // built in Open. The nodes are counted right after, so the expansion must be complete when
    // FullExpand returns.
    onDemandRate = Measure(onDemand, [&] {
      onDemand.Open();
      loader.FullExpand();
    }, &onDemandNodes);
  } catch (const Exception& e) {
    std::fprintf(stderr, "tree picker: %s\n", qPrintable(e.Message()));
    return 1;
  }
  // The large demo stocks every warehouse.
  if (wholeNodes == 0 || onDemandNodes != wholeNodes || (size == orvane::demo::Size::Large && bareWarehouses > 0)) {
    // An empty tree counts as wrong too, as two empty trees would otherwise match. Warehouses
    // without items are an error only for the large size.
    std::fprintf(stderr, "wrong trees: %d nodes whole, %d on demand, %d warehouses without items\n", wholeNodes,
                 onDemandNodes, bareWarehouses);
    return 1;
  }
  std::printf("site, warehouse and warehouse-item tree of %d nodes: built whole %.0f nodes/s, "
              "expanded fully on demand through the loader %.0f nodes/s\n",
              wholeNodes, wholeRate, onDemandRate);
  return 0;
}
