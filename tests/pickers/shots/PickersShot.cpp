// Shows a tree picker over site groups, sites and warehouses beside a grid
// picker over the sites, and saves a picture of the window as the PNG file
// named on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "pickers/OVDBGridPicker_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Forms.h"
#include "tests/pickers/PickerDataSets.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TTestStructure s;
  s.Level("1", "0", "BOSiteGroup.Id", Columns({"parentP"}),
          {{1, "All sites", OleVariant::Null()}, {2, "North", 1}, {3, "South", 1}}, {{"id", "parentP"}}, true);
  s.Level("1.1", "1", "BOSite.Id", Columns({"groupP"}), {{21, "S01 Aldmere", 2}, {22, "S02 Brackwater", 3}, {23, "S03 Corrin", 2}},
          {{"id", "groupP"}});
  s.Level("1.1.1", "1.1", "BOWarehouse.Id", Columns({"siteP"}),
          {{31, "S01-W1 Main store", 21}, {32, "S01-W2 Outer store", 21}, {33, "S02-W1 Main store", 22}}, {{"id", "siteP"}});
  TForm form(nullptr);
  form.resize(640, 320);
  TOVTreeViewPicker tree(&form, &form);
  tree.SetAlign(alLeft);
  tree.SetWidth(260);
  tree.SetPickerStructure(&s.structure);
  tree.Open();
  tree.Tree().FullExpand();
  TOVDBGridPicker grid(&form, &form);
  grid.SetAlign(alClient);
  grid.KeyFieldName = "id";
  grid.SetDatasource(s.structure.Structure().GetPickerLevel(1)->Datasource);
  s.DataSet(1).Open();
  form.show();
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
