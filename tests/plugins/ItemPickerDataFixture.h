#pragma once
// The item selector's data module over the small demo database, owned by a
// contained form whose data source hands out the fixture's applet
// transaction; tree pickers over the module's structures, wired to the
// module as the item selector wires its tree; objects added in the
// transaction for the cases a test needs.

#include <QtCore/QTemporaryDir>
#include <map>
#include <memory>

#include "pickers/OVTreeViewPicker_CMP.h"
#include "plugins/core/OVItemPickerDataModule_DM.h"
#include "tests/pickers/DemoTreeFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

class ItemPickerDataFixture : public DemoTreeFixture {
 protected:
  void SetUp() override {
    DemoTreeFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    m_services = new TFormServicesDouble;
    m_servicesHold = m_services->GetUnknown();
    TModuleOwnerForm* owner = m_owner.Make(QStringLiteral("Owner"), m_servicesHold.get(), transaction.get());
    module = TDataModule::Create<TOVItemPickerDataModule>(owner);
    module->ApplyFilter(QString(), QString());
  }
  void TearDown() override {
    tree.reset();
    m_owner.Free();
    qunsetenv("OV_REGISTRY_DIR");
    DemoTreeFixture::TearDown();
  }

  // Applies the filter as the selector does: the module's step, and the tree
  // rebuilt when it shows.
  void ApplyFilter(const QString& itemText, const QString& projectCode) {
    appliedItem = itemText;
    appliedProject = projectCode;
    module->ApplyFilter(itemText, projectCode);
    if (tree && tree->Active()) tree->Refresh();
  }

  // A tree over the view's structure, loading on demand, its node loads and
  // level filtering handed to the module; open.
  TOVTreeViewPicker& ShowView(const QString& name) {
    const TOVItemPickerView* view = module->FindView(name);
    EXPECT_TRUE(view) << name.toStdString();
    tree = std::make_unique<TOVTreeViewPicker>(nullptr);
    tree->resize(300, 400);
    tree->SetLoadOnDemand(true);
    module->SetViewMode(view->ViewMode);
    tree->CheckIdMapping = view->CheckIdMapping;
    TOVTreeViewPicker* picker = tree.get();
    const TOVTreeViewPickerStructure* structure = view->Structure;
    picker->BeforeNodeLoad = [this](TObject*) { module->ResetBeforeNodeLoad(appliedItem, appliedProject); };
    picker->OnFilterDataset = [this, picker, structure](TObject*, TDataSet* dataSet, TOVNodeInfo* parent,
                                                        const OleVariant& keys, bool&) {
      module->FilterDataset(structure, dataSet, parent, keys, picker->CheckIdMapping);
    };
    picker->OnGetHasChildren = [this, structure](TObject*, TOVPickerLevel* level, TOVNodeInfo*, const OleVariant&,
                                                 const OleVariant&, bool& has) {
      if (module->AlwaysHasChildren(structure, level)) has = true;
    };
    picker->SetPickerStructure(view->Structure);
    picker->SetActive(true);
    return *picker;
  }
  // Nodes are named by the codes of their records (some levels show other
  // fields): "ALL/REGION01/S01".
  QString CodeOf(const TOVTreeNode* node) {
    const TOVNodeInfo* info = TOVTreeViewPicker::NodeInfo(node);
    if (!info || !info->PickerLevel) return QString();
    // The class of the token (a level may show objects of a wider class).
    QString className = info->PickerLevel->Token;
    className.chop(3);  // ".Id"
    for (const QString& name : {className, QStringLiteral("BOWarehouseItem")}) {
      TOVTable*& lookup = m_lookups[name];
      if (!lookup) {
        lookup = &Table(name);
        lookup->Open();
      }
      if (lookup->FindRecordID(info->KeyValue.ToInteger())) return lookup->FieldByName(QStringLiteral("code"))->AsString();
    }
    return QStringLiteral("?");
  }
  QString CodePath(const TOVTreeNode* node) {
    QString path = CodeOf(node);
    for (const TOVTreeNode* up = node->GetParent(); up; up = up->GetParent()) path = CodeOf(up) + u'/' + path;
    return path;
  }
  QStringList CodePaths() {
    QStringList paths;
    for (TOVTreeNode* node = tree->Tree().Items()->GetFirstNode(); node; node = node->GetNext()) paths << CodePath(node);
    return paths;
  }
  TOVTreeNode* Node(const QString& path) {
    for (TOVTreeNode* node = tree->Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      if (CodePath(node) == path) return node;
    return nullptr;
  }
  // Expands the nodes of the paths in turn.
  void ExpandPaths(const QStringList& paths) {
    for (const QString& path : paths) {
      TOVTreeNode* node = Node(path);
      ASSERT_TRUE(node) << path.toStdString() << "\n" << CodePaths().join(u'\n').toStdString();
      node->Expand(false);
    }
  }
  // The codes of the node's children (of the top level for an empty path), sorted.
  QStringList ChildrenOf(const QString& path) {
    QStringList codes;
    TOVTreeNode* node = path.isEmpty() ? nullptr : Node(path);
    if (!path.isEmpty() && !node) {
      ADD_FAILURE() << "no node " << path.toStdString() << "\n" << CodePaths().join(u'\n').toStdString();
      return codes;
    }
    for (TOVTreeNode* child = node ? node->GetFirstChild() : tree->Tree().Items()->GetFirstNode(); child;
         child = child->GetNextSibling())
      codes << CodeOf(child);
    codes.sort();
    return codes;
  }

  // ---- Objects in the applet transaction; each answers its record id.
  int32_t Create(const char* className, std::initializer_list<std::pair<const char*, OleVariant>> values) {
    TOVTable& table = Table(QString::fromLatin1(className));
    table.Open();
    table.Insert();
    for (const auto& [field, value] : values) table.FieldByName(QString::fromLatin1(field))->SetValue(value);
    table.Post();
    return table.GetRecordID();
  }
  // A member of the owner's many-to-many index.
  void Link(const char* indexName, int32_t ownerID, int32_t memberID) {
    transaction->CreateNNLink(QString::fromLatin1(indexName), ownerID, memberID);
  }

  TOVItemPickerDataModule* module = nullptr;
  std::unique_ptr<TOVTreeViewPicker> tree;
  QString appliedItem, appliedProject;

 private:
  std::map<QString, TOVTable*> m_lookups;
  QTemporaryDir m_registryDir;
  TFormServicesDouble* m_services = nullptr;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};
