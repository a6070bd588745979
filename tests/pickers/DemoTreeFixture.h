#pragma once
// A tree picker over the small demo database: site groups (recursive), sites
// under them and warehouses under the sites, captions the objects' codes,
// loading on demand with an expand button on every node; and helpers that
// name nodes by their path of captions ("ALL/REGION01/S01").

#include <QtWidgets/QApplication>
#include <deque>
#include <memory>

#include "pickers/OVTreeViewPicker_CMP.h"
#include "tests/data/DemoFixture.h"

inline const QString kGroupToken = QStringLiteral("BOSiteGroup.Id");
inline const QString kSiteToken = QStringLiteral("BOSite.Id");
inline const QString kWarehouseToken = QStringLiteral("BOWarehouse.Id");

// Levels over tables, one data source each.
struct TDemoTreeStructure {
  TOVTreeViewPickerStructure structure;
  std::deque<TDataSource> sources;

  TOVPickerLevel* Level(const QString& id, const QString& parentID, const QString& token, TDataSet& table,
                        std::initializer_list<std::pair<const char*, const char*>> pairs, bool recursive = false) {
    TOVPickerLevel* level = structure.Structure().Add();
    level->ID = id;
    level->ParentID = parentID;
    level->Token = token;
    level->KeyField = QStringLiteral("id");
    level->DisplayField = QStringLiteral("code");
    level->Recursive = recursive;
    level->Datasource = &sources.emplace_back(nullptr);
    level->Datasource->SetDataSet(&table);
    for (auto [master, detail] : pairs) {
      TOVPickerMasterDetails* pair = level->MasterDetails().Add();
      pair->MasterField = QString::fromLatin1(master);
      pair->DetailField = QString::fromLatin1(detail);
    }
    return level;
  }
};

class DemoTreeFixture : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    if (HasFatalFailure()) return;
    groups = &Table(QStringLiteral("BOSiteGroup"));
    sites = &Table(QStringLiteral("BOSite"));
    warehouses = &Table(QStringLiteral("BOWarehouse"));
    levels = std::make_unique<TDemoTreeStructure>();
    levels->Level("1", "0", kGroupToken, *groups, {{"id", "siteGroupParentP"}}, true);
    levels->Level("1.1", "1", kSiteToken, *sites, {{"id", "siteGroupP"}});
    levels->Level("1.1.1", "1.1", kWarehouseToken, *warehouses, {{"id", "siteP"}});
    picker = MakePicker();
  }
  void TearDown() override {
    picker.reset();
    levels.reset();
    DemoFixture::TearDown();
  }

  // On demand, every node with an expand button, over the three levels.
  std::unique_ptr<TOVTreeViewPicker> MakePicker() {
    auto made = std::make_unique<TOVTreeViewPicker>(nullptr);
    made->resize(300, 400);
    made->SetLoadOnDemand(true);
    made->OnGetHasChildren = [](TObject*, TOVPickerLevel*, TOVNodeInfo*, const OleVariant&, const OleVariant&,
                                bool& has) { has = true; };
    made->SetPickerStructure(&levels->structure);
    return made;
  }

  static QString PathOf(const TOVTreeNode* node) {
    QString path = node->Text();
    for (const TOVTreeNode* up = node->GetParent(); up; up = up->GetParent()) path = up->Text() + u'/' + path;
    return path;
  }
  // Every node's path in depth-first order.
  static QStringList Paths(const TOVTreeViewPicker& tree) {
    QStringList paths;
    for (TOVTreeNode* node = tree.Tree().Items()->GetFirstNode(); node; node = node->GetNext()) paths << PathOf(node);
    return paths;
  }
  static QStringList ExpandedPaths(const TOVTreeViewPicker& tree) {
    QStringList paths;
    for (TOVTreeNode* node = tree.Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Expanded()) paths << PathOf(node);
    return paths;
  }
  static TOVTreeNode* At(const TOVTreeViewPicker& tree, const QString& path) {
    for (TOVTreeNode* node = tree.Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      if (PathOf(node) == path) return node;
    return nullptr;
  }
  TOVTreeNode* At(const QString& path) const { return At(*picker, path); }
  // Expands the nodes of the paths, each loading on demand.
  void Expand(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
      TOVTreeNode* node = At(QString::fromLatin1(path));
      ASSERT_TRUE(node) << path;
      node->Expand(false);
    }
  }
  QString FocusedPath() const {
    TOVTreeNode* node = TOVTreeNodes::GetNode(picker->Tree().Selection());
    return node ? PathOf(node) : QString();
  }
  // The record id of the object of a class with the code.
  int32_t IdOf(const char* className, const char* code) {
    TOVTable& lookup = Table(QString::fromLatin1(className));
    lookup.Open();
    EXPECT_TRUE(lookup.Locate(QStringLiteral("code"), QString::fromLatin1(code), {})) << code;
    return lookup.GetRecordID();
  }
  // A new object of the level's table, positioned on it after the post.
  void InsertInto(TOVTable& table, const char* code, const char* reference = nullptr, int32_t referenced = 0) {
    table.Open();
    table.Insert();
    table.FieldByName(QStringLiteral("code"))->SetAsString(QString::fromLatin1(code));
    if (reference) table.FieldByName(QString::fromLatin1(reference))->SetAsInteger(referenced);
    table.Post();
  }

  // The levels' tables.
  TOVTable* groups = nullptr;
  TOVTable* sites = nullptr;
  TOVTable* warehouses = nullptr;
  std::unique_ptr<TDemoTreeStructure> levels;
  std::unique_ptr<TOVTreeViewPicker> picker;
};
