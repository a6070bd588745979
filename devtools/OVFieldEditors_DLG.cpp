/*
 * Implements dialogs that browse the fields of a class: a tree of references and descendant
 * classes on the left, the selected node's fields on the right. TOVClassFieldsDlg loads the tree
 * level by level from the session, and the path from the root to the current node is the prefix of
 * the field names listed. The dataset editor turns check marks into fields of a table, while the
 * field editor returns one chosen path. A TOVDataSetDesigner on the table tells the dataset editor
 * when the field list changes and when the designer itself goes away. Tree items own heap data
 * that Qt does not free, so trees must be emptied through ClearTree.
 */
#include "devtools/OVFieldEditors_DLG.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <array>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"

namespace {

// Tree items keep a TNodeData under this role, field rows an OAFieldDescription, so DataOf may
// only be given items of the tree.
constexpr int kDataRole = Qt::UserRole + 1;

// A null list gives the same empty text as a list without entries.
QString ListText(const ComPtr<IOVStringList>& list, const QString& separator) {
  QStringList names;
  if (list)
    for (int32_t i = 0; i < list->Get_Count(); ++i) names << list->Get_Strings(i);
  return names.join(separator);
}

QString Str(OAString text) { return ConvertAPIStringToWideString(text); }

}  // namespace

QString OVFieldTypeName(int32_t fieldType) {
  // Indexed by the type code, so the order must match the codes: 3 gives "Integer". Valid codes
  // are 0 to 16; -1 or 17 gives an empty text.
  static const std::array<const char*, 17> names = {
      "Undefined", "ID",       "Boolean",   "Integer",     "Duration",
      "Double",    "Date-Time", "Unsigned Integer", "Unsigned Long", "String",
      "Enumerated", "Foreign Key", "Foreign Key Condition", "Null", "Index",
      "Currency",  "BLOB"};
  if (fieldType < 0 || fieldType >= int32_t(names.size())) return {};
  return QString::fromLatin1(names[size_t(fieldType)]);
}

// Steps over the downcasts at the start, each with an optional field separator after it; whatever
// remains is a step through a reference. An empty path or one of downcasts alone is direct, one
// with a field name after them is indirect. A downcast without its stop mark ends the loop and
// counts as a remainder.
bool OVIsIndirectPath(const QString& path) {
  qsizetype at = 0;
  while (at < path.size() && path[at] == COVAPIDowncastStartSeparator) {
    const qsizetype stop = path.indexOf(COVAPIDowncastStopSeparator, at);
    if (stop < 0) break;
    at = stop + 1;
    if (at < path.size() && path[at] == COVAPICompoundFieldSeparator) ++at;
  }
  return at < path.size();
}

QString OVFieldAccessText(const OAFieldDescription& description, bool indirect) {
  // Index fields ignore the access codes and the required flag.
  if (description.type == OA_TYPE_INDEX) return QStringLiteral("R/R");
  // Builds one side of the text. A direct, required field with root code 2 and version code 1
  // gives "R*M/M"; reached through a reference, the same field gives "RM/RM", as the codes no
  // longer count.
  const auto part = [&](int32_t code) {
    QString text;
    if (indirect || code != 1) text += u'R';
    if (!indirect && code == 2) text += u'*';
    if (description.required) text += u'M';
    return text;
  };
  return part(description.accessRoot) + u'/' + part(description.accessVersion);
}

// Null means "not a table", while a table without a name is an error. A returned table therefore
// has a class name to fill the tree with.
TOVTable* OVCheckTable(TComponent* component) {
  auto* table = dynamic_cast<TOVTable*>(component);
  if (!table) return nullptr;
  if (table->TableName().isEmpty()) throw Exception(QStringLiteral("TableName not set."));
  return table;
}

// ---- TOVClassFieldsDlg

struct TOVClassFieldsDlg::TNodeData {
  // The class whose fields the node lists. For a reference this is the related class, not the
  // field name shown as the node's text.
  QString className;
  int32_t classID = COVAPIInvalidClassID;
  int32_t count = -1;  // fields of the class; -1 until the children are loaded
};

TOVClassFieldsDlg::TOVClassFieldsDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool),
      m_tree(new QTreeWidget),
      m_list(new QTreeWidget),
      m_pathLabel(new QLabel),
      m_tableLabel(new QLabel) {
  m_tree->setObjectName(QStringLiteral("IndexTreeView"));
  m_tree->setHeaderHidden(true);
  m_list->setObjectName(QStringLiteral("FieldListView"));
  m_list->setRootIsDecorated(false);
  m_list->setAllColumnsShowFocus(true);
  m_pathLabel->setObjectName(QStringLiteral("IndexPathLabel"));
  m_tableLabel->setObjectName(QStringLiteral("TableNameLabel"));
  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(m_pathLabel);
  leftLayout->addWidget(m_tree);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(m_tableLabel);
  rightLayout->addWidget(m_list);
  auto* splitter = new QSplitter;
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setSizes({220, 480});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  resize(720, 420);
  // Expanding loads data for the next level, and a change of the current node refills the field
  // list.
  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Expanded(item); });
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { RefillList(); });
}

// A derived destructor may have emptied the tree already; a second call then finds no items.
TOVClassFieldsDlg::~TOVClassFieldsDlg() { ClearTree(); }

TOVClassFieldsDlg::TNodeData* TOVClassFieldsDlg::DataOf(const QTreeWidgetItem* item) {
  return item ? static_cast<TNodeData*>(item->data(0, kDataRole).value<void*>()) : nullptr;
}

// Frees the TNodeData of the whole tree, walking it with a work list instead of recursion.
// QTreeWidget deletes its items but not what a pointer in their data refers to.
void TOVClassFieldsDlg::ClearTree() {
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) items << m_tree->topLevelItem(i);
  while (!items.isEmpty()) {
    QTreeWidgetItem* item = items.takeLast();
    for (int i = 0; i < item->childCount(); ++i) items << item->child(i);
    delete DataOf(item);
    // DataOf now answers null for this item, not a dangling pointer, in the time before the tree
    // drops it.
    item->setData(0, kDataRole, QVariant::fromValue<void*>(nullptr));
  }
  // Blocked so that removing the current item does not refill the list from a tree being torn
  // down.
  const QSignalBlocker quiet(m_tree);
  m_tree->clear();
}

// Rebuilds the tree for one class. The old tree goes first, so it is empty if the logon check
// throws. Without a session the root still appears, with an invalid class ID and no children.
void TOVClassFieldsDlg::FillTree(const QString& className) {
  ClearTree();
  const ComPtr<IOVSession> session = DialogSession();
  // A session that cannot log on answers no fields: that is the error, not an empty class.
  if (session && !session->CheckConnected())
    throw EOVDatabaseError(QStringLiteral("The session cannot log on to the server (status %1).")
                               .arg(session->Get_LastError()));
  // The brackets mark the root as a class and not a field; GetIndexPath leaves the root out, so
  // they do not get into a path.
  auto* root = new QTreeWidgetItem(QStringList(u'(' + className + u')'));
  root->setData(0, kDataRole,
                QVariant::fromValue<void*>(new TNodeData{className, session ? session->GetClassID(className)
                                                                            : COVAPIInvalidClassID}));
  {
    const QSignalBlocker quiet(m_tree);
    m_tree->addTopLevelItem(root);
  }
  // Loaded at once so that the root can be expanded, and so that FindNode has a first level to
  // search.
  LoadChildren(root);
  m_tree->setCurrentItem(root);
  RefillList();
}

void TOVClassFieldsDlg::LoadChildren(QTreeWidgetItem* item) {
  TNodeData* data = DataOf(item);
  // A count of 0 or more means the node was loaded before, which keeps children from being added
  // twice.
  if (!data || data->count >= 0) return;
  // Leaves count at -1, so the node can still be loaded once there is a session.
  if (!DialogSession()) return;
  data->count = LoadClassChildren(item, data->className, data->classID);
  // count is the number of fields, not of child nodes. A class with five plain fields has count 5
  // and no children, and shows no indicator under the second policy either.
  item->setChildIndicatorPolicy(data->count == 0 ? QTreeWidgetItem::DontShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* TOVClassFieldsDlg::AddNode(QTreeWidgetItem* parent, const QString& text, const QString& className) {
  const ComPtr<IOVSession> session = DialogSession();
  // Passing the parent attaches the node. Its count starts at -1, so its own children wait until
  // LoadChildren reaches it.
  auto* child = new QTreeWidgetItem(parent, QStringList(text));
  child->setData(0, kDataRole, QVariant::fromValue<void*>(new TNodeData{
                                   className, session ? session->GetClassID(className) : COVAPIInvalidClassID}));
  return child;
}

// Adds one node for each reference field, then one for each descendant class, and returns the
// field count that marks the node as loaded. Just one level is read because references can form a
// circle: if A refers to B and B to A, a full load would not end. LoadChildren has already made
// sure that there is a session.
int32_t TOVClassFieldsDlg::LoadClassChildren(QTreeWidgetItem* item, const QString& className, int32_t classID) {
  const ComPtr<IOVSession> session = DialogSession();
  int32_t count = 0;
  const OAFieldDescription* descriptions = session->GetFieldDescriptions(classID, true, count);
  for (int32_t i = 0; i < count; ++i)
    if (descriptions[i].type == OA_TYPE_REFERENCE)
      AddNode(item, Str(descriptions[i].name), Str(descriptions[i].relatedClass));
  if (const ComPtr<IOVStringList> names = session->GetDescendentNames(classID, true)) {
    for (int32_t i = 0; i < names->Get_Count(); ++i) {
      const QString name = names->Get_Strings(i);
      // The separators around the name make the node's text a downcast step, which
      // OVIsIndirectPath can tell from a field name.
      AddNode(item, COVAPIDowncastStartSeparator + name + COVAPIDowncastStopSeparator, name);
    }
  }
  return count;
}

// Loads the children of the nodes that have just become visible, so they can show whether they
// expand in turn. A node whose class has no fields is folded again.
void TOVClassFieldsDlg::Expanded(QTreeWidgetItem* item) {
  const TNodeData* data = DataOf(item);
  if (data && data->count == 0) {
    item->setExpanded(false);
    return;
  }
  // One level deeper than shown.
  for (int i = 0; i < item->childCount(); ++i) LoadChildren(item->child(i));
}

// Walks from the current node up to, but not including, the root. For Customer and below it
// Address, the result is both names, each followed by the field separator, so a field name can be
// appended directly. The root itself gives an empty path.
QString TOVClassFieldsDlg::GetIndexPath() const {
  QString path;
  for (const QTreeWidgetItem* item = m_tree->currentItem(); item && item->parent(); item = item->parent())
    path.prepend(item->text(0) + COVAPICompoundFieldSeparator);
  return path;
}

// Follows a path down from the root and returns null at the first step that has no matching node.
// Empty parts are skipped, so a path from GetIndexPath with its trailing separator works as it is.
QTreeWidgetItem* TOVClassFieldsDlg::FindNode(const QString& path) const {
  QTreeWidgetItem* item = m_tree->topLevelItem(0);
  if (!item || path.isEmpty()) return item;
  for (const QString& part : path.split(COVAPICompoundFieldSeparator, Qt::SkipEmptyParts)) {
    // Expanding runs Expanded, which loads the children of this node's children; the next round of
    // the loop depends on them.
    if (!item->isExpanded()) item->setExpanded(true);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < item->childCount() && !found; ++i)
      if (item->child(i)->text(0) == part) found = item->child(i);
    if (!found) return nullptr;
    item = found;
  }
  return item;
}

QString TOVClassFieldsDlg::SelectedClassName() const {
  const TNodeData* data = DataOf(m_tree->currentItem());
  return data ? data->className : QString();
}

int32_t TOVClassFieldsDlg::SelectedClassID() const {
  const TNodeData* data = DataOf(m_tree->currentItem());
  return data ? data->classID : COVAPIInvalidClassID;
}

const OAFieldDescription* TOVClassFieldsDlg::SelectedDescriptions(int32_t& count) {
  // Set first, so a caller's loop over the result does not run when null is returned.
  count = 0;
  const ComPtr<IOVSession> session = DialogSession();
  if (!session || !m_tree->currentItem()) return nullptr;
  return session->GetFieldDescriptions(SelectedClassID(), true, count);
}

// Updates both labels and has the derived dialog's FillList add the rows. The list is hidden
// meanwhile so that it does not repaint for each row.
void TOVClassFieldsDlg::ListSelectedNode() {
  m_pathLabel->setText(GetIndexPath());
  m_tableLabel->setText(SelectedClassName());
  m_list->setVisible(false);
  m_list->clear();
  FillList();
  m_list->setVisible(true);
}

QTreeWidgetItem* TOVClassFieldsDlg::AddFieldRow(const OAFieldDescription& description, bool indirect,
                                                bool withIndexFields, int32_t classID) {
  QString caption = Str(description.name);
  const bool index = description.type == OA_TYPE_INDEX;
  // Callers build the field path from this text, so the suffix becomes part of the path: the row
  // stands for the number of entries, not for the index itself.
  if (index) caption += QStringLiteral(".Count()");
  QString info;
  switch (description.type) {
    case OA_TYPE_STRING:
      // A size of 40 shows "size: 40"; a string without a positive size is shown as a memo.
      info = description.stringSize > 0 ? QStringLiteral("size: %1").arg(description.stringSize)
                                        : QStringLiteral("BLOB (memo)");
      break;
    case OA_TYPE_ENUMERATED: info = QStringLiteral("id: %1").arg(description.enumId); break;
    case OA_TYPE_REFERENCE: info = Str(description.relatedClass); break;
    case OA_TYPE_INDEX: {
      info = Str(description.relatedClass);
      // An index without a detail field is a many-to-many relation.
      if (Str(description.detailField).isEmpty()) info += QStringLiteral(" (N-N)");
      // Needs another session call for each index, so it is done on request: the field editor asks
      // for it, the dataset editor does not.
      if (withIndexFields) {
        const ComPtr<IOVSession> session = DialogSession();
        const QString fields =
            session ? ListText(session->GetIndexFieldNames(classID, Str(description.name), false), QStringLiteral(", "))
                    : QString();
        if (!fields.isEmpty()) info += QStringLiteral(" [") + fields + u']';
      }
      break;
    }
    default: break;
  }
  // An index row shows the type of its count, not "Index".
  auto* row = new QTreeWidgetItem(m_list, QStringList{caption, OVFieldTypeName(index ? OA_TYPE_UNSIGNED_LONG : description.type),
                                                     OVFieldAccessText(description, indirect), info});
  // Stores the address of the caller's description, not a copy, so it is good only as long as the
  // session's array. The const_cast is there just because the variant holds a plain void*.
  row->setData(0, kDataRole, QVariant::fromValue<void*>(const_cast<OAFieldDescription*>(&description)));
  return row;
}

// ---- TOVDataSetDesigner

TOVDataSetDesigner::TOVDataSetDesigner(TDataSet* dataSet, TOVDataSetEditDlg* dialog)
    : TDataSetDesigner(dataSet), m_dialog(dialog) {}

// Runs when the designer goes while the editor is still open. The back pointer is cleared before
// the call, so an event raised during DesignerGone finds no dialog.
TOVDataSetDesigner::~TOVDataSetDesigner() {
  if (TOVDataSetEditDlg* dialog = m_dialog) {
    m_dialog = nullptr;
    dialog->DesignerGone();
  }
}

void TOVDataSetDesigner::DataEvent(TDataEvent event, TDataEventInfo info) {
  // Other dataset events, such as scrolling, do not affect the check marks.
  if (event == deFieldListChange && m_dialog) m_dialog->FieldListChanged();
}

// ---- TOVDataSetEditDlg

TOVDataSetEditDlg::TOVDataSetEditDlg(QWidget* parent, std::function<void()> modified)
    : TOVClassFieldsDlg(parent), m_modified(std::move(modified)) {
  setWindowTitle(QStringLiteral("Orvane DataSet Editor"));
  setAttribute(Qt::WA_DeleteOnClose);
  FieldListView()->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Access (R/S)"),
                                    QStringLiteral("Info")});
  for (const auto& [column, width] : {std::pair{0, 150}, {1, 100}, {2, 80}, {3, 150}})
    FieldListView()->setColumnWidth(column, width);
  FieldListView()->setSortingEnabled(true);
  FieldListView()->sortByColumn(0, Qt::AscendingOrder);
  connect(FieldListView(), &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int column) { ItemChanged(item, column); });
}

// The order matters. m_destroying is set first to silence the handlers; then the designer is
// detached before EndDesign and delete, which could otherwise call back into a dialog that is half
// destroyed.
TOVDataSetEditDlg::~TOVDataSetEditDlg() {
  m_destroying = true;
  ClearTree();
  if (TOVDataSetDesigner* designer = m_designer) {
    m_designer = nullptr;
    designer->Detach();
    designer->EndDesign();
    delete designer;
  }
}

void TOVDataSetEditDlg::SetTable(TOVTable* table) {
  // Must be set before FillTree, because GetSession reaches the session through the table.
  m_table = table;
  m_designer = new TOVDataSetDesigner(table, this);
  m_designer->BeginDesign();
  const QString owner = table->Owner() ? table->Owner()->Name() : QString();
  setWindowTitle(owner + u'.' + table->Name() + QStringLiteral(" - Orvane DataSet Editor"));
  FillTree(table->TableName());
}

ComPtr<IOVSession> TOVDataSetEditDlg::GetSession() {
  // The table is null before SetTable and after DesignerGone; the empty pointer tells callers that
  // there is no session.
  if (!m_table) return {};
  return m_table->GetTransaction()->Get_Session();
}

void TOVDataSetEditDlg::FillList() {
  if (!m_table) return;
  // Setting check states raises itemChanged; without this flag ItemChanged would take the marks
  // for clicks and try to change the table's fields.
  m_filling = true;
  const QString path = GetIndexPath();
  QTreeWidget* list = FieldListView();
  // With sorting on, rows would move as they are filled; switching it back on below sorts once.
  list->setSortingEnabled(false);
  // The id belongs to the table's own record, so it is offered at the root only. The loop below
  // skips the ID type, which keeps it from appearing twice.
  if (path.isEmpty()) {
    auto* row = new QTreeWidgetItem(list, QStringList{QStringLiteral("id"), OVFieldTypeName(OA_TYPE_RECORD_ID),
                                                      QStringLiteral("RM"), QString()});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, m_table->FindField(QStringLiteral("id")) ? Qt::Checked : Qt::Unchecked);
  }
  const bool indirect = OVIsIndirectPath(path);
  int32_t count = 0;
  const OAFieldDescription* descriptions = SelectedDescriptions(count);
  for (int32_t i = 0; i < count; ++i) {
    if (descriptions[i].type == OA_TYPE_RECORD_ID) continue;
    QTreeWidgetItem* row = AddFieldRow(descriptions[i], indirect, false, SelectedClassID());
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // The mark shows whether the table already has a field under the full path, including
    // ".Count()" for an index.
    row->setCheckState(0, m_table->FindField(path + row->text(0)) ? Qt::Checked : Qt::Unchecked);
  }
  list->setSortingEnabled(true);
  m_filling = false;
}

// Creates or deletes the table's field to match a toggled mark. Check marks sit in column 0, so
// changes in other columns are ignored, as are those made while filling or destroying.
void TOVDataSetEditDlg::ItemChanged(QTreeWidgetItem* item, int column) {
  if (m_filling || m_destroying || column != 0 || !m_table || item->text(0).isEmpty()) return;
  const QString name = GetIndexPath() + item->text(0);
  const bool checked = item->checkState(0) == Qt::Checked;
  TField* field = m_table->FindField(name);
  // Acts only if mark and table disagree; a checked row whose field exists needs nothing.
  if (checked == (field != nullptr)) return;
  // The row already shows the change: no refill from inside its own notification.
  m_changingField = true;
  try {
    if (checked)
      m_table->AddFieldByName(name);
    else
      delete field;
  } catch (...) {
    // Reset on failure too; left set, it would make FieldListChanged ignore later changes from
    // outside.
    m_changingField = false;
    throw;
  }
  m_changingField = false;
  // Reached only after the field was added or deleted without an exception.
  if (m_modified) m_modified();
}

void TOVDataSetEditDlg::FieldListChanged() {
  // Refills for changes made elsewhere. The editor's own change is skipped, since a refill would
  // delete the row whose notification is still running.
  if (!m_changingField && !m_destroying) RefillList();
}

void TOVDataSetEditDlg::DesignerGone() {
  // Cleared first, so the destructor does not delete a designer that is already being destroyed.
  // With m_table null as well, GetSession, FillList and ItemChanged do nothing from here on;
  // close() then frees the dialog.
  m_designer = nullptr;
  m_table = nullptr;
  if (!m_destroying) {
    FieldListView()->clear();
    close();
  }
}

void TOVDataSetEditDlg::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
}

// ---- TOVFieldEditDlg

TOVFieldEditDlg::TOVFieldEditDlg(QWidget* parent)
    : TOVClassFieldsDlg(parent), m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
  setWindowTitle(QStringLiteral("Orvane Field Editor"));
  m_buttons->setObjectName(QStringLiteral("DlgModalButtonBar"));
  // Appends to the vertical layout of the base class, which puts the buttons below the splitter.
  layout()->addWidget(m_buttons);
  FieldListView()->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Access (R/S)"),
                                    QStringLiteral("Info")});
  for (const auto& [column, width] : {std::pair{0, 150}, {1, 100}, {2, 80}, {3, 250}})
    FieldListView()->setColumnWidth(column, width);
  // OK stays disabled until a field row is selected, so accepting the dialog implies a path to
  // return.
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FieldListView(), &QTreeWidget::itemSelectionChanged, this, [this] {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!FieldListView()->selectedItems().isEmpty());
  });
}

void TOVFieldEditDlg::SetCaptionPrefix(const QString& prefix) { setWindowTitle(prefix + QStringLiteral(" - ") + windowTitle()); }

// The record ID starts as invalid and other types as valid; the filter, if set, sees that answer
// and may overturn it either way.
bool TOVFieldEditDlg::IsFieldTypeValid(int32_t fieldType) const {
  bool valid = fieldType != OA_TYPE_RECORD_ID;
  if (FieldTypeFilter) FieldTypeFilter(fieldType, valid);
  return valid;
}

void TOVFieldEditDlg::showEvent(QShowEvent* event) {
  TOVClassFieldsDlg::showEvent(event);
  // Spontaneous events come from the window system, such as restoring a minimised window; skipping
  // them keeps the user's place in the tree. TableName must be set before the dialog is shown.
  if (!event->spontaneous()) FillTree(TableName);
}

void TOVFieldEditDlg::FillList() {
  const QString path = GetIndexPath();
  QTreeWidget* list = FieldListView();
  if (path.isEmpty() && IndexTreeView()->currentItem()) {
    // Starts from true, unlike IsFieldTypeValid for this type, so without a filter the id row
    // appears at the root and nowhere deeper.
    bool valid = true;
    if (FieldTypeFilter) FieldTypeFilter(OA_TYPE_RECORD_ID, valid);
    if (valid)
      new QTreeWidgetItem(list, QStringList{QStringLiteral("id"), OVFieldTypeName(OA_TYPE_RECORD_ID), QStringLiteral("RM"),
                                            QString()});
  }
  const bool indirect = OVIsIndirectPath(path);
  int32_t count = 0;
  const OAFieldDescription* descriptions = SelectedDescriptions(count);
  for (int32_t i = 0; i < count; ++i)
    if (IsFieldTypeValid(descriptions[i].type)) AddFieldRow(descriptions[i], indirect, true, SelectedClassID());
  // Clearing a tree resets its selection without a signal, so the handler set up in the
  // constructor cannot be relied on here.
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!list->selectedItems().isEmpty());
}

QString TOVFieldEditDlg::SelectedFieldPath() const {
  const QList<QTreeWidgetItem*> selected = FieldListView()->selectedItems();
  // The index path already ends with a separator, so the row's text completes it; at the root the
  // result is the bare field name.
  return selected.isEmpty() ? QString() : GetIndexPath() + selected.first()->text(0);
}
