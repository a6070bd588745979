/*
 * Shows the privileges as a tree and hands the user's choice back through the caller's
 * TOVPrivilegeParam. SetParam has to come before the dialog is shown; BeforeFormIsVisible then
 * fills the tree from the data module's table, and ButtonClick writes the name and the selection
 * back on OK alone. The tree functions and the dialog share one convention: the record id of a
 * node sits in Qt::UserRole of column 0, with -1 on the top node.
 */
#include "plugins/osapplication/OVModalPrivilegePickerForm_FRM.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <map>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int32_t EnterAName = 15640;

// Construct adds fields to this table through the pointer set here, so the resource has to have
// run by then.
const TFormResourceRegistration pickerModuleResource(TOVModalPrivilegePickerDataModule::StaticClass(),
                                                     [](TComponent& instance) {
  auto& module = static_cast<TOVModalPrivilegePickerDataModule&>(instance);
  module.TreeViewPrivilegeTable = MakeComponent<TOVTable>(module, QStringLiteral("TreeViewPrivilegeTable"));
  module.TreeViewPrivilegeTable->SetTableName(QStringLiteral("SYSPrivilege"));
  module.TreeViewPrivilegeTable->SetReadOnly(true);
  module.TreeViewPrivilegeTable->SetRecordCacheSize(50);
});

const TFormResourceRegistration pickerResource(TOVModalPrivilegePickerForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVModalPrivilegePickerForm&>(instance);
  form.SetCaption(QStringLiteral("Select Privilege"));
  form.resize(320, 400);
});

}  // namespace

QIcon ResourceIcon(TOVContainerForm& form, const QString& name) {
  const ComPtr<IOVResourceManagerService> resources = form.GetResourceManagerService();
  const int32_t id = resources ? resources->GetBitmap(name) : 0;
  // Id 0 counts as no bitmap, and an id that the handle table doesn't hold as a bitmap ends the
  // same way, in an empty icon. The pixmap is made from the image, so the icon doesn't refer to
  // the handle afterwards.
  if (const QImage* image = id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr)
    return QIcon(QPixmap::fromImage(*image));
  return {};
}

// Works in two passes, since a privilege may come before its parent in the table: all rows are
// read first, then the nodes are added from the top down. With rows 5 (no parent), 7 (parent 5)
// and 9 (parent 42, not in the table), 5 and 9 hang under the top node and 7 under 5. The table is
// opened if need be and is left open, at its end.
void FillPrivilegeTree(QTreeWidget* tree, TOVTable& table, int32_t excludedID) {
  tree->clear();
  auto* top = new QTreeWidgetItem(tree, {QStringLiteral("Privileges")});
  top->setData(0, Qt::UserRole, -1);
  struct TRow {
    int32_t id, parent;
    QString name;
  };
  std::vector<TRow> rows;
  std::map<int32_t, size_t> byId;
  if (!table.Active()) table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    TField* parent = table.FieldByName(QStringLiteral("exceptionOfP"));
    rows.push_back({table.GetRecordID(), parent->IsNull() ? -1 : parent->AsInteger(),
                    table.FieldByName(QStringLiteral("name"))->AsString()});
    byId[rows.back().id] = rows.size() - 1;
  }
  // Entries with equal keys keep their order of insertion in a multimap, which is what keeps
  // siblings in table order.
  std::multimap<int32_t, size_t> children;  // parent -> rows, in table order
  // A parent id without a row is filed under -1, the key of the top node. The excluded row is
  // still in byId, so its exceptions stay filed under it and don't move up to the top.
  for (size_t i = 0; i < rows.size(); ++i)
    children.emplace(byId.count(rows[i].parent) ? rows[i].parent : -1, i);
  std::function<void(QTreeWidgetItem*, int32_t)> add = [&](QTreeWidgetItem* node, int32_t parent) {
    const auto [from, to] = children.equal_range(parent);
    for (auto it = from; it != to; ++it) {
      const TRow& row = rows[it->second];
      // Skipped before the recursion, so everything below the excluded privilege goes with it.
      if (row.id == excludedID) continue;
      auto* child = new QTreeWidgetItem(node, {row.name});
      child->setData(0, Qt::UserRole, row.id);
      add(child, row.id);
    }
  };
  add(top, -1);
  top->setExpanded(true);
}

// The search includes the top node, so id -1 finds that one and not nil.
QTreeWidgetItem* FindPrivilegeNode(QTreeWidget* tree, int32_t id) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == id) return *it;
  return nullptr;
}

void TOVModalPrivilegePickerDataModule::Construct() {
  TOVDataModule::Construct();
  // FillPrivilegeTree looks up exceptionOfP and name by exactly these names.
  for (const char* name : {"allow", "id", "exceptionOfP", "exceptionPV.Count()", "ownerP.name", "name"})
    TreeViewPrivilegeTable->AddFieldByName(QLatin1String(name));
}

TOVModalPrivilegePickerForm::TOVModalPrivilegePickerForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ButtonClick(button); };
  // Panels aligned to the top stack the later above the earlier.
  NamePanel = MakeControl<TPanel>(this, this, QStringLiteral("NamePanel"));
  NamePanel->SetAlign(alTop);
  NamePanel->SetHeight(32);
  NamePanel->SetCaption(QString());
  auto* nameLabel = MakeControl<TLabel>(this, NamePanel, QStringLiteral("NameLabel"), 8, 9, 44, 17);
  nameLabel->SetCaption(QStringLiteral("Name:"));
  NameEdit = MakeControl<TEdit>(this, NamePanel, QStringLiteral("NameEdit"), 56, 5, 240, 21);
  ExceptionPanel = MakeControl<TPanel>(this, this, QStringLiteral("ExceptionPanel"));
  ExceptionPanel->SetAlign(alTop);
  ExceptionPanel->SetHeight(22);
  ExceptionPanel->SetCaption(QStringLiteral("Exception of:"));
  PrivilegeTree = new QTreeWidget(this);
  PrivilegeTree->setObjectName(QStringLiteral("PrivilegeTree"));
  PrivilegeTree->header()->hide();
  PrivilegeTree->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* treeHost = MakeControl<TPanel>(this, this, QStringLiteral("TreePanel"));
  treeHost->SetAlign(alClient);
  treeHost->SetCaption(QString());
  PrivilegeTree->setParent(treeHost);
  auto* layout = new QVBoxLayout(treeHost);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(PrivilegeTree);
}

// Keeps the pointer and copies nothing but the name into the edit, so the caller's struct has to
// live until the dialog is done. Null is accepted here, but BeforeFormIsVisible raises an error
// for it.
void TOVModalPrivilegePickerForm::SetParam(TOVPrivilegeParam* param) {
  Param = param;
  if (Param) NameEdit->SetText(Param->Name);
}

void TOVModalPrivilegePickerForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("SYSPrivilege")), false, false);
  list.Add(OleVariant(QStringLiteral("SYSUser")), false, false);
}

// Depends on ButtonClick: once the dialog was cancelled there are no persistent properties to hand
// out.
TIniOut* TOVModalPrivilegePickerForm::HasPersistentProperties() {
  return Cancelled ? nullptr : TOVDataModalForm::HasPersistentProperties();
}

void TOVModalPrivilegePickerForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  if (!Param) throw Exception(QStringLiteral("Error while opening TOVModalPrivilegePickerForm"));
  NamePanel->setVisible(Param->ShowName);
  auto& table = *static_cast<TOVModalPrivilegePickerDataModule*>(DataModule)->TreeViewPrivilegeTable;
  FillPrivilegeTree(PrivilegeTree, table, Param->ExcludedID);
  const QIcon folder = ResourceIcon(*this, QStringLiteral("COVBMP_SECURITY_FOLDER"));
  const QIcon privilege = ResourceIcon(*this, QStringLiteral("COVBMP_SECURITY"));
  // The top node is the one without a parent and gets the folder image.
  for (QTreeWidgetItemIterator it(PrivilegeTree); *it; ++it) (*it)->setIcon(0, (*it)->parent() ? privilege : folder);
  PrivilegeTree->expandAll();
  // An id that is not in the tree, for instance because it is the excluded one, falls back to the
  // top node, so there is a current node from the start.
  QTreeWidgetItem* selected = Param->SelectedID >= 0 ? FindPrivilegeNode(PrivilegeTree, Param->SelectedID) : nullptr;
  PrivilegeTree->setCurrentItem(selected ? selected : PrivilegeTree->topLevelItem(0));
}

// A button other than OK counts as cancel and leaves the caller's struct as it was.
void TOVModalPrivilegePickerForm::ButtonClick(int button) {
  if (button != ovmbOk) {
    // Set before the modal result, so that HasPersistentProperties already sees it when the dialog
    // ends.
    Cancelled = true;
    SetModalResult(mrCancel);
    return;
  }
  // A name of blanks counts as empty. Returning without a modal result keeps the dialog open for
  // another try; a hidden name is not checked.
  if (Param->ShowName && NameEdit->Text().trimmed().isEmpty()) {
    const ComPtr<IOVIntlService> intl = GetIntlService();
    const QString text = intl ? intl->GetResMsg(EnterAName) : QString();
    // The fixed text stands in when there is no language service or it has no text for the number.
    LocMessageDlg(text.isEmpty() ? QStringLiteral("Enter a name.") : text, mtInformation, {mbOK}, 0);
    return;
  }
  // Written even when the name panel is hidden; the edit then still holds what SetParam put there,
  // so the caller gets its own name back, trimmed.
  Param->Name = NameEdit->Text().trimmed();
  QTreeWidgetItem* node = PrivilegeTree->currentItem();
  // The top node is no privilege: choosing it gives SelectedID -1 and an empty SelectedName, which
  // reads as "exception of none".
  const bool picked = node && node != PrivilegeTree->topLevelItem(0);
  Param->SelectedID = picked ? node->data(0, Qt::UserRole).toInt() : -1;
  Param->SelectedName = picked ? node->text(0) : QString();
  SetModalResult(mrOk);
}
