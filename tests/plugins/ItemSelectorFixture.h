#pragma once
// The item selector in a test host over the small demo database: the host,
// a data applet in the view of a scenario document, executes the core
// plug-in's item selector verb with its own controller as container and
// answers the verb's GUID with its panel. The main window's services add the
// mapper service (the common plug-in's type/status mapper) and the core
// plug-in's string table and bitmaps. The host follows the selector and records each
// context it is told of.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtTest/QTest>

#include "framework/OVDragObject_CMP.h"
#include "pickers/OVDBGridPicker_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVItemPickerDataModule_DM.h"
#include "plugins/core/OVItemPickerForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DataAppletFixture.h"

class TSelectorServices : public TImplements<TFormServicesDouble, IOVMapperService> {
  OV_CLASS(TSelectorServices, TFormServicesDouble)
 public:
  TSelectorServices() {
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
  }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper") || WithoutMappers) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
  bool WithoutMappers = false;  // as before the common plug-in registered its mappers
};

// One context as a detail is told of it: "key=value" per entry, in order.
struct TToldContext {
  QStringList Entries;
  bool Stable = false;
};

inline QStringList ContextEntries(IOVMasterData* master) {
  QStringList entries;
  int32_t count = 0;
  master->Get_Count(count);
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    OleVariant value;
    master->Get_Key(i, key);
    master->Get_Value(i, value);
    entries << key + QLatin1Char('=') + value.ToString();
  }
  return entries;
}

class TSelectorHost : public TOVDataAppletForm {
  OV_CLASS(TSelectorHost, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override {
    return guid == VerbGUID ? SelectorPanel : TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
  }
  void Notified(IOVMasterData* master, bool stability) override { Told.push_back({ContextEntries(master), stability}); }

  TPanel* SelectorPanel = nullptr;
  QString VerbGUID = ItemPickerVerbGUID;  // the selector's verb, answered with the panel
  std::vector<TToldContext> Told;
};

// The node's caption path, from the top ("S01/W01").
inline QString PathOf(TOVTreeNode* node) {
  QStringList path;
  for (; node; node = node->GetParent()) path.prepend(node->Text());
  return path.join(u'/');
}
// The first node of the tree whose caption path is path; nullptr when none.
inline TOVTreeNode* NodeAt(const TOVTreeViewPicker& tree, const QString& path) {
  TOVTreeNodes* nodes = tree.GetTreeNodes();
  for (int i = 0; i < nodes->Count(); ++i)
    if (TOVTreeNode* node = nodes->GetNodeFromIndex(i); PathOf(node) == path) return node;
  return nullptr;
}
// The captions of the node's children (of the top level without a node).
inline QStringList ChildrenOf(const TOVTreeViewPicker& tree, TOVTreeNode* node) {
  QStringList captions;
  TOVTreeNodes* nodes = tree.GetTreeNodes();
  for (int i = 0; i < nodes->Count(); ++i)
    if (TOVTreeNode* child = nodes->GetNodeFromIndex(i); child->GetParent() == node) captions << child->Text();
  return captions;
}
// Expands the nodes along path ("S01/S01-W1") from the top; the last one,
// nullptr (with a failure naming the missing step) when the path breaks off.
inline TOVTreeNode* ExpandNodePath(const TOVTreeViewPicker& tree, const QString& path) {
  QStringList steps;
  TOVTreeNode* node = nullptr;
  for (const QString& step : path.split(u'/')) {
    steps << step;
    node = NodeAt(tree, steps.join(u'/'));
    if (!node) {
      ADD_FAILURE() << "no node " << steps.join(u'/').toStdString();
      return nullptr;
    }
    node->Expand(false);
    QCoreApplication::processEvents();
  }
  return node;
}
// A drag out of the tree: a "TOVDragObject" with the class images whose
// source context holds the record under key; the tree refuses the drop.
inline void ExpectDragOut(TOVTreeViewPicker& tree, const TImageList* images, const QString& key, int32_t recordID) {
  TDragObject* dragged = nullptr;
  tree.OnStartDrag(&tree, dragged);
  ASSERT_TRUE(dragged);
  EXPECT_EQ(dragged->GetName(), QStringLiteral("TOVDragObject"));
  EXPECT_EQ(dragged->GetDragImages(), images);
  ComPtr<IOVMasterData> context = DraggedMasterData(dragged);
  ASSERT_TRUE(context);
  OleVariant value;
  ASSERT_EQ(context->Get_ValueForKey(key, 0, value), S_OK);
  EXPECT_EQ(value.ToInteger(), recordID);
  bool accept = true;
  tree.OnDragOver(&tree, dragged, 1, 1, dsDragMove, accept);
  EXPECT_FALSE(accept);
  dragged->Finished(nullptr, 0, 0, false);
}
// A click on the node, as the user selects it.
inline void ClickNode(TOVTreeViewPicker& tree, TOVTreeNode* node, Qt::KeyboardModifiers modifiers = {}) {
  ASSERT_TRUE(node);
  const QPoint at = tree.Tree().ItemRect(node->ItemId(), true).center();
  QTest::mouseClick(tree.Tree().viewport(), Qt::LeftButton, modifiers, at);
}

class ItemSelectorFixture : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return new TSelectorServices; }

  void SetUp() override {
    DataAppletFixture::SetUp();
    if (HasFatalFailure()) return;
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Caption;
      return Answer ? Answer(dialog) : int(mrCancel);
    });
    core = new TOVCorePlugIn;
    m_coreHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(core));
    m_coreHold->PlugInInit(VarArrayOf({OleVariant(ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser)))}));
  }
  void TearDown() override {
    if (selector) Close(selector);
    DataAppletFixture::TearDown();
    m_coreHold.Reset();
    m_dialogs.reset();
    EXPECT_EQ(Dialogs, QStringList()) << "modal dialogs the test did not expect";
  }

  // The host in the view, shown.
  void OpenHost() {
    host = Make<TSelectorHost>(QStringLiteral("Host"), Intf(view).get());
    ShowAll(host);
  }
  // The host's selector verb executed with the host as container.
  OleVariant ExecuteIntoHost() {
    return m_coreHold->FindVerbByGUID(host->VerbGUID)
        ->Execute(OleVariant(ComPtr<IDispatch>(Intf<IOVContainerForm>(host).get())));
  }
  // The host with the item selector in its panel; the host follows the selector.
  void Open() {
    OpenHost();
    const OleVariant made = ExecuteIntoHost();
    picker = QueryTo<IOVPickerAppletForm>(made.ToUnknown().get());
    ASSERT_TRUE(picker);
    for (QObject* child : host->SelectorPanel->children())
      if (auto* form = dynamic_cast<TOVItemPickerForm*>(child)) selector = form;
    ASSERT_TRUE(selector) << "the selector is not in the host's panel";
    selector->Constructed = true;
    ASSERT_EQ(host->GetDetailInterface()->SetMaster(OleVariant(Identity(selector)), false), S_OK);
    QCoreApplication::processEvents();
  }
  // The selector follows the host's context.
  void SteerFromHost() {
    ASSERT_EQ(selector->GetDetailInterface()->SetMaster(OleVariant(Identity(host)), false), S_OK);
  }

  // The captions of the view list.
  QStringList Views() const {
    QStringList views;
    for (int i = 0; i < selector->ViewCombo->Items().Count(); ++i) views << selector->ViewCombo->Items().Strings(i);
    return views;
  }
  TOVTreeViewPicker& Tree() const { return *selector->TreePicker; }
  TOVTreeNode* NodeAt(const QString& path) const { return ::NodeAt(Tree(), path); }
  QStringList ChildrenOf(TOVTreeNode* node) const { return ::ChildrenOf(Tree(), node); }
  void Expand(TOVTreeNode* node) {
    ASSERT_TRUE(node);
    node->Expand(false);
    QCoreApplication::processEvents();
  }
  // Expands, depth first from the nodes below parent (the top without one),
  // the first branch that leads to warehouse SKU items; the node whose items
  // show, nullptr when no branch leads there. Branches that lead nowhere are
  // collapsed again.
  TOVTreeNode* ExpandBranch(TOVTreeNode* parent) {
    for (TOVTreeNode* node = parent ? parent->GetFirstChild() : Tree().GetTreeNodes()->GetFirstNode(); node;
         node = node->GetNextSibling()) {
      if (Tree().GetTokenNode(node) == QStringLiteral("BOWarehouseSKUItem.Id")) return parent;
      if (!node->HasChildren()) continue;
      node->Expand(false);
      if (TOVTreeNode* shown = ExpandBranch(node)) return shown;
      node->Collapse(false);
    }
    return nullptr;
  }
  void Click(TOVTreeNode* node) { ClickNode(Tree(), node); }
  int ViewNumber(const QString& name) const { return Views().indexOf(name); }

  TOVCorePlugIn* core = nullptr;
  TSelectorHost* host = nullptr;
  TOVItemPickerForm* selector = nullptr;
  ComPtr<IOVPickerAppletForm> picker;
  // The captions of the modal dialogs shown, each answered by Answer (Cancel without one).
  QStringList Dialogs;
  std::function<int(const TModalDialog&)> Answer;

 private:
  ComPtr<IOVPlugIn> m_coreHold;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
};
