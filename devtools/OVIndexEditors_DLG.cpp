/*
 * Fills two dialogs from which a developer picks an index by name. One lists the global indexes of
 * a table's class, plus, while its box is checked, the class's index fields that relate back to
 * the same table. The other adds index nodes to the tree of the class-fields dialog it derives
 * from, and refills its rows when a node of another class is selected. Both rebuild their rows
 * from the session's descriptions, and the caller reads the selected row's caption afterwards. The
 * child-index dialog needs its session and table names before it is shown, because showing it
 * loads the tree.
 */
#include "devtools/OVIndexEditors_DLG.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/OVAPI_UNT.h"

namespace {

QString ApiText(OAString text) { return ConvertAPIStringToWideString(text); }

// A null list gives an empty string, and so does an empty one; FillList of the child-index editor
// relies on this to leave out the brackets. Two names "A" and "B" give "A, B".
QString Joined(const ComPtr<IOVStringList>& list) {
  QStringList names;
  if (list)
    for (int32_t i = 0; i < list->Get_Count(); ++i) names << list->Get_Strings(i);
  return names.join(QStringLiteral(", "));
}

// A null list becomes an empty one, so callers can loop over the result without a check of their
// own.
QStringList Names(const ComPtr<IOVStringList>& list) {
  QStringList names;
  if (list)
    for (int32_t i = 0; i < list->Get_Count(); ++i) names << list->Get_Strings(i);
  return names;
}

// The box is created without a parent and gets one when the caller adds it to the dialog's layout.
// The constructors call this while initialising members, which works because the QDialog base is
// already built by then.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& name) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName(name);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// ---- TOVIndexEditDlg

TOVIndexEditDlg::TOVIndexEditDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool),
      m_showChildIndexes(new QCheckBox(QStringLiteral("Show child indexes"))),
      m_list(new QTreeWidget),
      m_buttons(OkCancel(this, QStringLiteral("DlogModalButtonBar"))) {
  setWindowTitle(QStringLiteral("Orvane Index Editor"));
  m_showChildIndexes->setObjectName(QStringLiteral("ShowChildIndexesCheckBox"));
  m_list->setObjectName(QStringLiteral("IndexListView"));
  m_list->setRootIsDecorated(false);
  m_list->setAllColumnsShowFocus(true);
  m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Fields")});
  m_list->setColumnWidth(0, 120);
  m_list->setColumnWidth(1, 200);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_showChildIndexes);
  layout->addWidget(m_list);
  layout->addWidget(m_buttons);
  resize(380, 320);
  connect(m_showChildIndexes, &QCheckBox::clicked, this, [this] { FillList(); });
}

// The table is kept as a plain pointer and is not owned. It is read again at each click of the
// check box, so it must stay alive as long as the dialog can be used.
void TOVIndexEditDlg::SetTable(TOVTable* table) {
  m_table = table;
  FillList();
}

void TOVIndexEditDlg::FillList() {
  if (!m_table) return;
  // Hidden while the rows are replaced, and shown again at the end. An early return added in
  // between would leave the list invisible.
  m_list->setVisible(false);
  m_list->clear();
  const ComPtr<IOVSession> session = m_table->GetTransaction()->Get_Session();
  if (session) {
    const int32_t classID = m_table->GetClassID();
    for (const QString& name : Names(session->GetGlobalIndexNames(classID)))
      new QTreeWidgetItem(m_list, {name, Joined(session->GetIndexFieldNames(classID, name, false))});
    if (m_showChildIndexes->isChecked()) {
      int32_t count = 0;
      const OAFieldDescription* descriptions = session->GetFieldDescriptions(classID, true, count);
      for (int32_t i = 0; i < count; ++i) {
        const OAFieldDescription& d = descriptions[i];
        // Of the class's own fields, only index fields whose related class is this table pass.
        // Case is ignored, so a related class "ORDER" matches a table named "Order".
        if (d.type != OA_TYPE_INDEX || ApiText(d.relatedClass).compare(m_table->TableName(), Qt::CaseInsensitive) != 0)
          continue;
        new QTreeWidgetItem(m_list, {ApiText(d.name), Joined(session->GetIndexFieldNames(
                                                      session->GetClassID(ApiText(d.relatedClass)), ApiText(d.name), false))});
      }
    }
  }
  m_list->setVisible(true);
}

// Column 0 holds the index name in both kinds of row, so the caller need not know which loop added
// it.
QString TOVIndexEditDlg::SelectedIndexName() const {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text(0);
}

// ---- TOVChildIndexEditDlg

TOVChildIndexEditDlg::TOVChildIndexEditDlg(QWidget* parent)
    : TOVClassFieldsDlg(parent), m_buttons(OkCancel(this, QStringLiteral("DlgModalButtonBar"))) {
  setWindowTitle(QStringLiteral("Orvane Child Index Editor"));
  layout()->addWidget(m_buttons);
  FieldListView()->setObjectName(QStringLiteral("IndexListView"));
  FieldListView()->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Table")});
  FieldListView()->setColumnWidth(0, 150);
  FieldListView()->setColumnWidth(1, 250);
  // No row is selected at first, so OK starts disabled; the handler below then follows the
  // selection, which keeps the dialog from being accepted without an index.
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  connect(FieldListView(), &QTreeWidget::itemSelectionChanged, this, [this] {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!FieldListView()->selectedItems().isEmpty());
  });
}

// Session and MasterTableName must be set first, as the field is looked up in that class. With a
// master "Order" whose field "Buyer" relates to "Person", MasterTableName itself becomes "Person",
// so a second call would look in "Person". Without a session only the name is stored.
void TOVChildIndexEditDlg::SetMasterFieldName(const QString& name) {
  m_masterFieldName = name;
  if (name.isEmpty() || !Session) return;
  const OAFieldDescription* description =
      Session->GetFieldDescription(Session->GetClassID(MasterTableName), name, false);
  if (IsRealFieldDescription(description)) MasterTableName = ApiText(description->relatedClass);
}

void TOVChildIndexEditDlg::showEvent(QShowEvent* event) {
  TOVClassFieldsDlg::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Skipping them keeps the tree and its selection.
  if (!event->spontaneous()) FillTree(MasterTableName);
}

// Calls itself for descendants with the same item, so their indexes become siblings of the class's
// own. The result counts the field descriptions looked at, not the nodes added: 5 in the class and
// 7 in a single descendant give 12, however many are indexes.
int32_t TOVChildIndexEditDlg::LoadClassChildren(QTreeWidgetItem* item, const QString& className, int32_t classID) {
  QStringList texts;
  // Read afresh from the item in each call, so a descendant sees what its ancestor's call has
  // already added and skips those names.
  for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
  int32_t count = 0;
  const OAFieldDescription* descriptions = Session->GetFieldDescriptions(classID, true, count);
  for (int32_t i = 0; i < count; ++i) {
    const QString name = ApiText(descriptions[i].name);
    if (descriptions[i].type != OA_TYPE_INDEX || texts.contains(name)) continue;
    AddNode(item, name, ApiText(descriptions[i].relatedClass));
    texts << name;
  }
  // The indexes of descendant classes stand beside the class's own, each name once.
  for (const QString& descendant : Names(Session->GetDescendentNames(classID, false)))
    count += LoadClassChildren(item, descendant, Session->GetClassID(descendant));
  return count;
}

void TOVChildIndexEditDlg::ListSelectedNode() {
  // The path is updated before the early return, because two nodes can share a class, and so the
  // same rows, yet be reached by different paths.
  IndexPathLabel()->setText(GetIndexPath());
  const QString className = SelectedClassName();
  if (className == TableNameLabel()->text() && !className.isEmpty()) return;  // the rows stay
  // The label also serves as the record of which class the rows belong to; the test above compares
  // against it.
  TableNameLabel()->setText(className);
  FieldListView()->setVisible(false);
  FieldListView()->clear();
  FillList();
  FieldListView()->setVisible(true);
}

void TOVChildIndexEditDlg::FillList() {
  if (!Session || !IndexTreeView()->currentItem()) return;
  const int32_t nodeClassID = SelectedClassID();
  const int32_t detailID = DetailTableName.isEmpty() ? COVAPIInvalidClassID : Session->GetClassID(DetailTableName);
  // The selected class comes first, so when a descendant has an index of the same name, the row
  // from the selected class is the one kept.
  QStringList classes{SelectedClassName()};
  classes << Names(Session->GetDescendentNames(nodeClassID, false));
  QStringList captions;
  for (const QString& className : classes) {
    int32_t count = 0;
    const OAFieldDescription* descriptions = Session->GetFieldDescriptions(Session->GetClassID(className), true, count);
    for (int32_t i = 0; i < count; ++i) {
      const OAFieldDescription& d = descriptions[i];
      if (d.type != OA_TYPE_INDEX) continue;
      const QString related = ApiText(d.relatedClass);
      // With a detail table named, only indexes leading to its class or a subclass of it stay. The
      // empty test comes first, so the invalid ID is never passed on.
      if (!DetailTableName.isEmpty() && !Session->IsSubClassOf(Session->GetClassID(related), detailID)) continue;
      const QString name = ApiText(d.name);
      if (captions.contains(name)) continue;
      captions << name;
      // The second column shows the related class, followed by the index's fields if there are
      // any: "Order [Date, No]", or just "Order".
      QString table = related;
      if (const QString fields = Joined(Session->GetIndexFieldNames(nodeClassID, name, false)); !fields.isEmpty())
        table += QStringLiteral(" [") + fields + u']';
      new QTreeWidgetItem(FieldListView(), {name, table});
    }
  }
}

// The path and the caption are joined as they are, so any separator between them has to come from
// GetIndexPath.
QString TOVChildIndexEditDlg::SelectedIndexPath() const {
  const QList<QTreeWidgetItem*> selected = FieldListView()->selectedItems();
  return selected.isEmpty() ? QString() : GetIndexPath() + selected.first()->text(0);
}
