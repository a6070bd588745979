// The resource selector's production view "Resource Group/Site/Resource"
// over a demo database: its data module's tables and levels in a tree
// picker that loads on demand through a TOVThreadedLoadNode, reset and
// filtered before every node load as the selector does; opened, then every
// resource-group node expanded. Prints the time of each and the nodes shown.
// Usage: bench_resource_selector [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "tests/data/DemoSession.h"
#include "tests/plugins/ModuleOwnerScope.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "plugins/core/OVResourcePicker_DM.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;
  int groups = 0, nodes = 0;
  double openSeconds = 0, expandSeconds = 0;
  // The module's owner: an applet whose data source hands out the demo's transaction.
  auto* services = new TFormServicesDouble;
  const ComPtr<IUnknown> servicesHold = services->GetUnknown();
  TModuleOwnerScope<TModuleOwnerForm> owner;
  try {
    auto* module = TDataModule::Create<TOVResourcePickerDataModule>(
        owner.Make(QStringLiteral("Owner"), servicesHold.get(), demo.transaction.get()));
    TOVTreeViewPicker tree(nullptr);
    tree.SetLoadOnDemand(true);
    TOVThreadedLoadNode loader;
    tree.Set_LoadChildrenHandler(&loader);
    tree.BeforeNodeLoad = [module](TObject*) {
      module->Reset();
      module->ApplyCodeFilter(QString());
    };
    tree.OnFilterDataset = [module, &tree](TObject*, TDataSet* dataSet, TOVNodeInfo* parent, const OleVariant& keys,
                                           bool&) { module->FilterDataset(tree.Structure(), dataSet, parent, keys); };
    tree.SetPickerStructure(module->TreeViewStructure_RG_S_R);
    QElapsedTimer timer;
    timer.start();
    tree.Open();
    openSeconds = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    // Each group node expands once; groups below it appear as it does.
    QSet<TOVTreeNode*> done;
    for (bool expanded = true; expanded;) {
      expanded = false;
      for (TOVTreeNode* node = tree.Tree().Items()->GetFirstNode(); node; node = node->GetNext())
        if (tree.GetTokenNode(node) == QStringLiteral("BOResourceGroup.Id") && !done.contains(node)) {
          done.insert(node);
          node->Expand(false);
          ++groups;
          expanded = true;
        }
    }
    expandSeconds = double(timer.nsecsElapsed()) / 1e9;
    nodes = tree.Tree().Items()->Count();
    tree.Close();
  } catch (const Exception& e) {
    std::fprintf(stderr, "resource selector: %s\n", qPrintable(e.Message()));
    owner.Free();
    return 1;
  }
  owner.Free();
  if (groups == 0 || nodes <= groups) {
    std::fprintf(stderr, "wrong tree: %d groups of %d nodes\n", groups, nodes);
    return 1;
  }
  std::printf("\"Resource Group/Site/Resource\": opened in %.3f s, %d resource groups expanded in %.3f s, "
              "%d nodes\n",
              openSeconds, groups, expandSeconds, nodes);
  return 0;
}
