// Makes the small demo database, shows a tree picker of site groups, sites
// and warehouses loaded on demand through its loader, one warehouse revealed
// and focused, with the tree's popup menu open (the applet's item after the
// separator), and saves a picture of the screen as the PNG file named on the
// command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "pickers/OVThreadedLoadNode_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "tests/data/DemoSession.h"

// Returns 2 without a file name, 1 when the demo database or the picture fails, and 0 once the PNG
// is saved. Three picker levels are built over demo tables, the picker, loader and menu are joined
// on one form, and a warehouse's record ID is looked up to expand and focus its node. Two timers
// then fire inside the event loop: the first pops up the menu at the focused node, the second
// grabs the screen and quits, so the first must come earlier.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TDemoSession demo;
  QString error;
  if (!demo.Open(orvane::demo::Size::Small, &error)) {
    std::fprintf(stderr, "no demo database: %s\n", qPrintable(error));
    return 1;
  }
  int result = 1;
  {
    TOVTreeViewPickerStructure structure;
    std::vector<std::unique_ptr<TOVTable>> tables;
    std::vector<std::unique_ptr<TDataSource>> sources;
    auto level = [&](const char* id, const char* parent, const char* className, const char* detail, bool recursive) {
      TOVPickerLevel* l = structure.Structure().Add();
      l->ID = QString::fromLatin1(id);
      l->ParentID = QString::fromLatin1(parent);
      l->Token = QString::fromLatin1(className) + QStringLiteral(".Id");
      l->KeyField = QStringLiteral("id");
      l->DisplayField = QStringLiteral("code");
      l->Recursive = recursive;
      tables.push_back(demo.Table(QString::fromLatin1(className)));
      sources.push_back(std::make_unique<TDataSource>(nullptr));
      sources.back()->SetDataSet(tables.back().get());
      // The level is handed a plain pointer. It stays good while the vectors grow, because growth
      // moves the unique_ptrs and not the objects they own.
      l->Datasource = sources.back().get();
      TOVPickerMasterDetails* pair = l->MasterDetails().Add();
      pair->MasterField = QStringLiteral("id");
      pair->DetailField = QString::fromLatin1(detail);
    };
    // The detail field joins a level to its parent: siteP of a BOWarehouse is matched with the id
    // of its BOSite, and siteGroupParentP nests groups within groups.
    level("1", "0", "BOSiteGroup", "siteGroupParentP", true);
    level("1.1", "1", "BOSite", "siteGroupP", false);
    level("1.1.1", "1.1", "BOWarehouse", "siteP", false);

    TForm form(nullptr);
    form.setWindowTitle(QStringLiteral("Sites"));
    form.resize(320, 360);
    form.move(40, 40);
    TOVTreeViewPicker picker(&form, &form);
    picker.SetAlign(alClient);
    picker.SetLoadOnDemand(true);
    // Level 1.1.1 is the deepest, so its nodes report no children; groups and sites answer true
    // without looking at the data.
    picker.OnGetHasChildren = [](TObject*, TOVPickerLevel* l, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                                 bool& has) { has = l->ID != QStringLiteral("1.1.1"); };
    picker.SetPickerStructure(&structure);
    TOVThreadedLoadNode loader(&form);
    loader.Set_TreeViewPicker(&picker);
    TPopupMenu menu(&form);
    auto* open = new TMenuItem(&menu);
    open->SetCaption(QStringLiteral("Open Warehouse"));
    menu.Items()->Add(open);
    picker.SetPopupMenu(&menu);
    picker.Open();
    form.show();

    tables[2]->Open();
    tables[2]->Locate(QStringLiteral("code"), QStringLiteral("S03-W2"), {});
    // Read before Close, while the located row is still the current one.
    const int32_t warehouse = tables[2]->GetRecordID();
    tables[2]->Close();
    picker.ExpandTo(QStringLiteral("BOWarehouse.Id"), warehouse);
    picker.SetFocused(QStringLiteral("BOWarehouse.Id"), warehouse);

    QTimer::singleShot(500, [&] {
      TOVTreeNode* focused = TOVTreeNodes::GetNode(picker.Tree().Selection());
      const QPoint at = picker.Tree().viewport()->mapToGlobal(
          picker.Tree().ItemRect(focused->ItemId(), true).center() + QPoint(10, 0));
      picker.Tree().DefaultPopupMenu()->Popup(at.x(), at.y());
    });
    QTimer::singleShot(1300, [&] {
      // Window 0 is the whole screen. The form covers 320 by 360 from (40, 40), so 520 by 480
      // leaves room at its right for the menu.
      const QPixmap shot = form.screen()->grabWindow(0, 0, 0, 520, 480);
      result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
      app.quit();
    });
    app.exec();
  }
  return result;
}
