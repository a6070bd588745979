/*
 * Edits a filter, held as a tree of nodes, in place: the tree view mirrors the nodes, a panel
 * shows the current node's operator and value, and the memo shows the text of the whole filter.
 * Panel changes go straight to the selected node, then RefreshText and RefreshItem update the
 * display, so nothing waits to be applied or cancelled. Insert and DeleteSelected restructure
 * nodes and tree items in step. The caller sets Session, TableName, Filter and RootNode before
 * showing the dialog and takes RootNode back afterwards, as SubFilterButtonClick does with a
 * nested editor.
 */
#include "devtools/OVFilterEditor_DLG.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/OVDataSet_TLB_Session.h"
#include "devtools/OVFieldEditors_DLG.h"
#include "devtools/OVIndexEditors_DLG.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Tree items keep the address of their filter node under this role without owning the node; the
// number from ImageOf sits under the next role, Qt::UserRole + 2. When a node is freed, its item
// has to be deleted or pointed at another node in the same operation.
constexpr int kNodeRole = Qt::UserRole + 1;
// Indexed by the numeric value of a field node's Operator and reused as the captions of the
// operator buttons, so the order must follow TOVAPIConditionOperator. Button 3 shows "<>", and
// clicking it stores the operator whose value is 3.
const char* const kOperators[] = {"<", "<=", "=", "<>", ">=", ">"};

QString CurrencyText(double value) { return FloatToStrF(value, ffCurrency, 15, 2); }

// A radio group of the captions, in columns, its ids the item indexes.
QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& captions, int columns) {
  auto* group = new QButtonGroup(box);
  auto* layout = new QGridLayout(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i]);
    // The id is given explicitly because the click handlers cast it straight to an operator value;
    // ids that Qt assigns by itself are negative.
    group->addButton(button, i);
    // Fills row by row: with three columns, caption 4 lands in row 1, column 1.
    layout->addWidget(button, i / columns, i % columns);
  }
  return group;
}

// A line edit with a button at its end.
QLineEdit* ButtonEdit(QWidget* owner, const std::function<void()>& click) {
  // Created without a parent; the layout that the caller adds it to gives it one, and with it an
  // owner.
  auto* edit = new QLineEdit;
  QAction* button = edit->addAction(owner->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QLineEdit::TrailingPosition);
  button->setText(QStringLiteral("..."));
  // With owner as the context object the connection ends when the dialog is destroyed, so click
  // cannot run on a dialog that is gone.
  QObject::connect(button, &QAction::triggered, owner, click);
  return edit;
}

QDateTime ToQt(TDateTime value) {
  QDate date;
  QTime time;
  DateTimeToQt(value, date, time);
  return QDateTime(date, time);
}

}  // namespace

// Display text for a node's value, used in the tree and, through FillValue, in the plain text
// edit. Null is tested on the node first and then on the value itself, so the conversions below
// work on a value that is present. Strings come back without quotes, and a type that is not listed
// gives an empty text.
QString OVFilterValueText(const TOVFieldFilterNode& node) {
  if (node.IsNull()) return QStringLiteral("NULL");
  const OleVariant value = node.FieldValue();
  if (value.IsNull()) return QStringLiteral("NULL");
  switch (node.FieldType()) {
    case OA_TYPE_BOOLEAN: return value.ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    case OA_TYPE_DURATION: return DurationToStr(value.ToDouble(), 2, ovduAuto);
    case OA_TYPE_DOUBLE: return FloatToStr(value.ToDouble());
    case OA_TYPE_DATE_TIME: return SysDateToStr(value.ToDate());
    case OA_TYPE_STRING: return value.ToString();
    case OA_TYPE_CURRENCY: return CurrencyText(value.ToDouble());
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_INTEGER:
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE: return QString::number(value.ToInt64());
    default: return QString();
  }
}

// The label of a tree item. The casts try the three node kinds in turn; a null node fails them all
// and gives an empty text. An index node shows its sub-filter in brackets, because that sub-filter
// gets no tree items of its own.
QString OVFilterNodeText(TOVFilterNode* node) {
  if (auto* logical = dynamic_cast<TOVLogicalFilterNode*>(node))
    return logical->Operator == ovlfoOr ? QStringLiteral("OR") : QStringLiteral("AND");
  if (auto* field = dynamic_cast<TOVFieldFilterNode*>(node)) {
    // The range check guards the table lookup: a value outside 0 to 5 leaves the operator blank
    // instead of reading past the six entries.
    const int op = int(field->Operator);
    return field->FieldName() + u' ' + QString::fromLatin1(op >= 0 && op < 6 ? kOperators[op] : "") + u' ' +
           OVFilterValueText(*field);
  }
  if (auto* index = dynamic_cast<TOVIndexFilterNode*>(node)) {
    return index->IndexName() + u' ' +
           (index->Operator == ovifoDoesNotContain ? QStringLiteral("Does not contain") : QStringLiteral("Contains")) +
           QStringLiteral(" [") + (index->SubFilter() ? index->SubFilter()->AsString() : QString()) + u']';
  }
  return QString();
}

TOVFilterEditDlg::TOVFilterEditDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_tree(new QTreeWidget), m_memo(new QPlainTextEdit) {
  setWindowTitle(QStringLiteral("Orvane Filter Editor"));
  setSizeGripEnabled(true);
  auto* toolbar = new QToolBar;
  toolbar->setIconSize(QSize(24, 24));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolbar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("New Field Filter"), this,
                     [this] { NewFieldFilter(); });
  toolbar->addAction(style()->standardIcon(QStyle::SP_DirIcon), QStringLiteral("New Index Filter"), this,
                     [this] { NewIndexFilter(); });
  m_delete = toolbar->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Delete"), this,
                                [this] { DeleteSelected(); });
  m_tree->setObjectName(QStringLiteral("FilterTreeView"));
  m_tree->setHeaderHidden(true);
  m_memo->setObjectName(QStringLiteral("FilterTextMemo"));
  m_memo->setReadOnly(true);
  m_memo->setMaximumHeight(80);
  m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: palette(tool-tip-base); }"));

  // Field panel.
  m_fieldPanel = new QWidget;
  auto* field = new QVBoxLayout(m_fieldPanel);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("Field:")));
  m_fieldName = ButtonEdit(this, [this] { FieldNameButtonClick(); });
  m_fieldName->setObjectName(QStringLiteral("FieldNameButtonEdit"));
  nameRow->addWidget(m_fieldName);
  field->addLayout(nameRow);
  auto* operatorBox = new QGroupBox(QStringLiteral("Operator"));
  QStringList operators;
  for (const char* op : kOperators) operators << QString::fromLatin1(op);
  // The button ids become TOVAPIConditionOperator values. The index and logical groups below work
  // the same way, so reordering captions without the matching enum would store the wrong operator.
  m_fieldOperator = RadioGroup(operatorBox, operators, 3);
  field->addWidget(operatorBox);
  auto* valueBox = new QGroupBox(QStringLiteral("Value"));
  auto* value = new QGridLayout(valueBox);
  // These two radio buttons share a parent and so exclude each other without a button group. The
  // True and False buttons sit in a box of their own and do not take part in that.
  m_null = new QRadioButton(QStringLiteral("NULL"));
  m_constant = new QRadioButton(QStringLiteral("Constant"));
  value->addWidget(m_null, 0, 0);
  value->addWidget(m_constant, 1, 0);
  m_fieldEdit = new QLineEdit;
  m_fieldEdit->setObjectName(QStringLiteral("FieldEdit"));
  m_dateTimeEdit = new QDateTimeEdit;
  m_dateTimeEdit->setObjectName(QStringLiteral("DateTimeFieldEdit"));
  m_dateTimeEdit->setCalendarPopup(true);
  m_durationEdit = new QLineEdit;
  m_durationEdit->setObjectName(QStringLiteral("DurationFieldEdit"));
  m_booleanBox = new QGroupBox;
  m_booleanBox->setObjectName(QStringLiteral("BooleanFieldEdit"));
  // True has id 0 and False id 1; FillValue and ValueChanged both rely on this.
  m_boolean = RadioGroup(m_booleanBox, {QStringLiteral("True"), QStringLiteral("False")}, 2);
  // The four value controls share one grid cell; RefreshValue hides them all and then shows the
  // one that fits the field type.
  for (QWidget* control : std::initializer_list<QWidget*>{m_fieldEdit, m_dateTimeEdit, m_durationEdit, m_booleanBox})
    value->addWidget(control, 1, 1);
  field->addWidget(valueBox);
  field->addStretch();

  // Index panel.
  m_indexPanel = new QWidget;
  auto* index = new QVBoxLayout(m_indexPanel);
  auto* indexRow = new QHBoxLayout;
  indexRow->addWidget(new QLabel(QStringLiteral("Index:")));
  m_indexName = ButtonEdit(this, [this] { IndexNameButtonClick(); });
  m_indexName->setObjectName(QStringLiteral("IndexNameButtonEdit"));
  indexRow->addWidget(m_indexName);
  index->addLayout(indexRow);
  auto* indexOperatorBox = new QGroupBox(QStringLiteral("Operator"));
  m_indexOperator = RadioGroup(indexOperatorBox, {QStringLiteral("Contains"), QStringLiteral("Does not contain")}, 1);
  index->addWidget(indexOperatorBox);
  auto* subRow = new QHBoxLayout;
  subRow->addWidget(new QLabel(QStringLiteral("Sub-Filter:")));
  m_subFilter = ButtonEdit(this, [this] { SubFilterButtonClick(); });
  m_subFilter->setObjectName(QStringLiteral("SubFilterButtonEdit"));
  m_subFilter->setReadOnly(true);
  subRow->addWidget(m_subFilter);
  index->addLayout(subRow);
  index->addStretch();

  // Logical panel.
  m_logicalPanel = new QWidget;
  auto* logical = new QVBoxLayout(m_logicalPanel);
  auto* logicalBox = new QGroupBox(QStringLiteral("Operator"));
  m_logicalOperator = RadioGroup(logicalBox, {QStringLiteral("AND"), QStringLiteral("OR")}, 1);
  logical->addWidget(logicalBox);
  logical->addStretch();

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  // The panels start hidden and stay so until Selected shows the one for the current node's kind.
  for (QWidget* panel : {m_fieldPanel, m_indexPanel, m_logicalPanel}) {
    rightLayout->addWidget(panel);
    panel->hide();
  }
  auto* splitter = new QSplitter;
  splitter->addWidget(m_tree);
  splitter->addWidget(right);
  splitter->setSizes({260, 360});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(toolbar);
  layout->addWidget(splitter, 1);
  layout->addWidget(m_memo);
  resize(640, 440);

  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { Selected(); });
  // editingFinished rather than textChanged, so that a half-typed name is not looked up in the
  // session at each keystroke.
  connect(m_fieldName, &QLineEdit::editingFinished, this, [this] { FieldNameChanged(); });
  connect(m_indexName, &QLineEdit::editingFinished, this, [this] { IndexNameChanged(); });
  // idClicked comes from user clicks and not from setChecked, so Selected can set the buttons from
  // the node without this handler writing back to it.
  connect(m_fieldOperator, &QButtonGroup::idClicked, this, [this](int id) {
    if (auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode())) {
      node->Operator = TOVAPIConditionOperator(id);
      RefreshText();
      RefreshItem();
    }
  });
  connect(m_indexOperator, &QButtonGroup::idClicked, this, [this](int id) {
    if (auto* node = dynamic_cast<TOVIndexFilterNode*>(SelectedNode())) {
      node->Operator = TOVIndexFilterOperator(id);
      RefreshText();
      RefreshItem();
    }
  });
  connect(m_logicalOperator, &QButtonGroup::idClicked, this, [this](int id) {
    if (auto* node = dynamic_cast<TOVLogicalFilterNode*>(SelectedNode())) {
      node->Operator = TOVLogicalFilterOperator(id);
      RefreshText();
      RefreshItem();
    }
  });
  connect(m_null, &QRadioButton::clicked, this, [this] { NullChosen(); });
  connect(m_constant, &QRadioButton::clicked, this, [this] { ConstantChosen(); });
  connect(m_boolean, &QButtonGroup::idClicked, this, [this] { ValueChanged(m_booleanBox); });
  // Unlike the click signals, dateTimeChanged and textChanged also fire when code fills the
  // control, which is why ValueChanged tests m_quiet.
  connect(m_dateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, [this] { ValueChanged(m_dateTimeEdit); });
  connect(m_durationEdit, &QLineEdit::textChanged, this, [this] { ValueChanged(m_durationEdit); });
  connect(m_fieldEdit, &QLineEdit::textChanged, this, [this] { ValueChanged(m_fieldEdit); });
}

TOVFilterNode* TOVFilterEditDlg::NodeOf(const QTreeWidgetItem* item) {
  return item ? static_cast<TOVFilterNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

TOVFilterNode* TOVFilterEditDlg::SelectedNode() const { return NodeOf(m_tree->currentItem()); }

// A number for each node state: 0 AND, 1 OR, 2 to 7 the six field operators (operator 3 gives 5),
// 8 contains, 9 does not contain, and -1 for a null or other node.
int TOVFilterEditDlg::ImageOf(TOVFilterNode* node) {
  if (auto* logical = dynamic_cast<TOVLogicalFilterNode*>(node)) return logical->Operator == ovlfoOr ? 1 : 0;
  if (auto* field = dynamic_cast<TOVFieldFilterNode*>(node)) return 2 + int(field->Operator);
  if (auto* index = dynamic_cast<TOVIndexFilterNode*>(node)) return index->Operator == ovifoDoesNotContain ? 9 : 8;
  return -1;
}

// Loads the tree from RootNode, so the public members have to be set before the dialog is shown.
// Spontaneous show events come from the window system, for example on restoring a minimised
// window, and must not rebuild the tree and lose the selection.
void TOVFilterEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  setWindowTitle(TableName + QStringLiteral(" - Orvane Filter Editor"));
  m_delete->setEnabled(RootNode != nullptr);
  RefreshText();
  const QSignalBlocker quiet(m_tree);
  m_tree->clear();
  if (RootNode) {
    Rebuild(RootNode, nullptr);
    m_tree->expandAll();
  }
}

// Adds an item for the node and, recursively, for both sides of a logical node; without a parent
// item the new item goes to the top level. Since children are added below logical nodes alone, an
// item with a parent always stands under an AND or OR, which DeleteSelected builds on.
QTreeWidgetItem* TOVFilterEditDlg::Rebuild(TOVFilterNode* node, QTreeWidgetItem* parent) {
  auto* item = new QTreeWidgetItem(QStringList(OVFilterNodeText(node)));
  item->setData(0, kNodeRole, QVariant::fromValue<void*>(node));
  item->setData(0, Qt::UserRole + 2, ImageOf(node));
  if (parent)
    parent->addChild(item);
  else
    m_tree->addTopLevelItem(item);
  if (auto* logical = dynamic_cast<TOVLogicalFilterNode*>(node)) {
    if (logical->Left()) Rebuild(logical->Left(), item);
    if (logical->Right()) Rebuild(logical->Right(), item);
  }
  return item;
}

void TOVFilterEditDlg::RefreshText() {
  m_memo->setPlainText(RootNode ? RootNode->AsString() : QString());
  m_delete->setEnabled(RootNode != nullptr);
}

// Updating the current item is enough after a change: the items above it are logical ones and read
// just AND or OR, whatever lies below them.
void TOVFilterEditDlg::RefreshItem() {
  if (QTreeWidgetItem* item = m_tree->currentItem()) {
    item->setText(0, OVFilterNodeText(NodeOf(item)));
    item->setData(0, Qt::UserRole + 2, ImageOf(NodeOf(item)));
  }
}

// The type of a field of the class TableName, or 0 without a session or a real description. Two
// special descriptions are recognised by address before the general test, as their types are fixed
// here and not read from the description.
int32_t TOVFilterEditDlg::TypeOf(const QString& fieldName) {
  if (!Session) return 0;
  const OAFieldDescription* description = Session->GetFieldDescription(Session->GetClassID(TableName), fieldName, false);
  if (description == COVIDFieldDescriptionP) return OA_TYPE_RECORD_ID;
  if (description == COVIndexCountFieldDescriptionP) return OA_TYPE_UNSIGNED_LONG;
  return IsRealFieldDescription(description) ? description->type : 0;
}

void TOVFilterEditDlg::NewFieldFilter() {
  auto* node = new TOVFieldFilterNode(Filter, nullptr);
  node->SetFieldName(QStringLiteral("id"));
  node->SetFieldType(OA_TYPE_RECORD_ID);
  node->Operator = ovapicoNotEqual;
  node->ClearFieldValue();
  Insert(node);
}

void TOVFilterEditDlg::NewIndexFilter() {
  // Stays as the index name when there is no session or the class has no index field; otherwise
  // the first index found replaces it.
  QString indexName = QStringLiteral("subindexPV");
  if (Session) {
    int32_t count = 0;
    const OAFieldDescription* descriptions = Session->GetFieldDescriptions(Session->GetClassID(TableName), true, count);
    for (int32_t i = 0; i < count; ++i)
      if (descriptions[i].type == OA_TYPE_INDEX) {
        indexName = ConvertAPIStringToWideString(descriptions[i].name);
        break;
      }
  }
  auto* node = new TOVIndexFilterNode(Filter, nullptr);
  node->SetIndexName(indexName);
  node->Operator = ovifoContains;
  // A new index filter starts with a sub-filter, built like the node of NewFieldFilter but with
  // the index node as its parent.
  auto* sub = new TOVFieldFilterNode(Filter, node);
  sub->SetFieldName(QStringLiteral("id"));
  sub->SetFieldType(OA_TYPE_RECORD_ID);
  sub->Operator = ovapicoNotEqual;
  sub->ClearFieldValue();
  node->SetSubFilter(sub);
  Insert(node);
}

// Takes over the new node. In an empty filter it becomes the root; otherwise it is joined to the
// selected node by a new AND: with B selected in "A OR B", inserting C gives "A OR (B AND C)".
// When a root exists but nothing is selected there is no place for it, and it is freed.
void TOVFilterEditDlg::Insert(TOVFilterNode* node) {
  if (!RootNode) {
    RootNode = node;
    {
      const QSignalBlocker quiet(m_tree);
      m_tree->clear();
    }
    m_tree->setCurrentItem(Rebuild(node, nullptr));
  } else if (QTreeWidgetItem* selectedItem = m_tree->currentItem()) {
    TOVFilterNode* selected = NodeOf(selectedItem);
    auto* logical = new TOVLogicalFilterNode(Filter, selected->Parent());
    logical->Operator = ovlfoAnd;
    // Read before the node is moved below the AND; RootNode has to follow when the selected node
    // was the top.
    const bool wasRoot = selected == RootNode;
    selected->InsertParent(logical);
    logical->SetChildren(selected, node);
    if (wasRoot) RootNode = logical;
    // Taking the selected item out of the tree changes the current item. Blocked until the end of
    // this branch, so that Selected does not run on a half-moved tree; the call at the end of the
    // method makes up for it.
    const QSignalBlocker quiet(m_tree);
    auto* andItem = new QTreeWidgetItem(QStringList(QStringLiteral("AND")));
    andItem->setData(0, kNodeRole, QVariant::fromValue<void*>(logical));
    andItem->setData(0, Qt::UserRole + 2, ImageOf(logical));
    if (QTreeWidgetItem* parent = selectedItem->parent()) {
      // The position is noted before the item is taken, so the AND item lands on the same side and
      // the tree keeps the order of left and right.
      const int at = parent->indexOfChild(selectedItem);
      parent->takeChild(at);
      parent->insertChild(at, andItem);
    } else {
      const int at = m_tree->indexOfTopLevelItem(selectedItem);
      m_tree->takeTopLevelItem(at);
      m_tree->insertTopLevelItem(at, andItem);
    }
    andItem->addChild(selectedItem);
    Rebuild(node, andItem);
    andItem->setExpanded(true);
    m_tree->setCurrentItem(andItem);
  } else {
    delete node;
    return;
  }
  RefreshText();
  Selected();
}

// Deleting one side of an AND or OR removes the logical node too, and the other side moves up into
// its place: deleting B in "A OR (B AND C)" leaves "A OR C". Deleting the top item empties the
// filter.
void TOVFilterEditDlg::DeleteSelected() {
  QTreeWidgetItem* item = m_tree->currentItem();
  TOVFilterNode* node = NodeOf(item);
  if (!node) return;
  if (QTreeWidgetItem* parentItem = item->parent()) {
    auto* logical = dynamic_cast<TOVLogicalFilterNode*>(NodeOf(parentItem));
    if (!logical) return;
    TOVFilterNode* survivor = logical->Left() == node ? logical->Right() : logical->Left();
    // The survivor must be detached before the logical node is deleted, or it would be freed along
    // with it. The parent, RootNode and Filter are redirected first as well, while the old address
    // is still valid for the comparisons.
    logical->RemoveChild(survivor);
    if (TOVFilterNode* parent = logical->Parent()) parent->ReplaceChild(logical, survivor);
    if (logical == RootNode) RootNode = survivor;
    if (Filter && Filter->Root() == logical) Filter->SetRoot(survivor);
    delete logical;  // and the deleted node with it
    QTreeWidgetItem* survivorItem = parentItem->child(0) == item ? parentItem->child(1) : parentItem->child(0);
    const QSignalBlocker quiet(m_tree);
    // The parent's item is reused for the survivor, keeping its place in the tree: it takes the
    // text, node, image number and children, after which both former child items can go.
    parentItem->setText(0, survivorItem ? survivorItem->text(0) : QString());
    parentItem->setData(0, kNodeRole, QVariant::fromValue<void*>(survivor));
    parentItem->setData(0, Qt::UserRole + 2, ImageOf(survivor));
    if (survivorItem) parentItem->addChildren(survivorItem->takeChildren());
    delete survivorItem;
    delete item;
    m_tree->setCurrentItem(parentItem);
  } else {
    {
      // Deleting the current item would otherwise signal a selection change before RootNode is
      // cleared.
      const QSignalBlocker quiet(m_tree);
      delete item;
    }
    delete node;
    RootNode = nullptr;
  }
  RefreshText();
  Selected();
}

void TOVFilterEditDlg::Selected() {
  for (QWidget* panel : {m_fieldPanel, m_indexPanel, m_logicalPanel}) panel->hide();
  TOVFilterNode* node = SelectedNode();
  RefreshItem();
  // A counter and not a flag, because RefreshValue raises it again inside this block: it goes 1,
  // 2, 1, 0, and a flag would already be cleared when RefreshValue returns.
  ++m_quiet;
  if (auto* field = dynamic_cast<TOVFieldFilterNode*>(node)) {
    m_fieldName->setText(field->FieldName());
    if (QAbstractButton* button = m_fieldOperator->button(int(field->Operator))) button->setChecked(true);
    m_fieldPanel->show();
    RefreshValue();
  } else if (auto* index = dynamic_cast<TOVIndexFilterNode*>(node)) {
    m_indexName->setText(index->IndexName());
    if (QAbstractButton* button = m_indexOperator->button(int(index->Operator))) button->setChecked(true);
    m_subFilter->setText(index->SubFilter() ? index->SubFilter()->AsString() : QString());
    m_indexPanel->show();
  } else if (auto* logical = dynamic_cast<TOVLogicalFilterNode*>(node)) {
    if (QAbstractButton* button = m_logicalOperator->button(int(logical->Operator))) button->setChecked(true);
    m_logicalPanel->show();
  }
  --m_quiet;
}

void TOVFilterEditDlg::FieldNameChanged() {
  auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode());
  // editingFinished can come more than once for the same text, on Enter and again on losing focus;
  // an unchanged name does nothing.
  if (!node || m_fieldName->text() == node->FieldName()) return;
  node->SetFieldName(m_fieldName->text());
  // Named in this editor's class, which a nested editor's index leads to.
  node->SetFieldType(TypeOf(m_fieldName->text()));
  RefreshText();
  RefreshValue();
  RefreshItem();
}

void TOVFilterEditDlg::FieldNameButtonClick() {
  if (!dynamic_cast<TOVFieldFilterNode*>(SelectedNode())) return;
  TOVFieldEditDlg picker(this);
  picker.SetCaptionPrefix(TableName + QStringLiteral(" Filter"));
  picker.Session = Session;
  picker.TableName = TableName;
  if (picker.exec() == QDialog::Accepted && !picker.SelectedFieldPath().isEmpty()) {
    m_fieldName->setText(picker.SelectedFieldPath());
    // setText does not emit editingFinished, so the change is passed on by hand.
    FieldNameChanged();
  }
}

namespace {

// The value control of a field type: 0 text, 1 Boolean, 2 duration, 3 date-time, -1 none.
int ControlOf(int32_t type) {
  switch (type) {
    case OA_TYPE_BOOLEAN: return 1;
    case OA_TYPE_DURATION: return 2;
    case OA_TYPE_DATE_TIME: return 3;
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_INTEGER:
    case OA_TYPE_DOUBLE:
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
    case OA_TYPE_STRING:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE:
    case OA_TYPE_CURRENCY: return 0;
    default: return -1;
  }
}

}  // namespace

// Puts the node's value, or a starting value for a null one, into the control for the type; the
// node is not written here. A null Boolean shows True, a date-time the current moment, an integer
// "0" and a string an empty text. Filling may fire change signals, so RefreshValue raises m_quiet
// around the call.
void TOVFilterEditDlg::FillValue(int32_t type) {
  auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode());
  if (!node) return;
  const bool null = node->IsNull();
  const OleVariant value = null ? OleVariant::Null() : node->FieldValue();
  switch (ControlOf(type)) {
    case 1:
      m_boolean->button(null || value.ToBool() ? 0 : 1)->setChecked(true);
      break;
    case 2:
      m_durationEdit->setText(DurationToStr(null ? 0.0 : value.ToDouble(), 2, ovduAuto));
      break;
    case 3:
      m_dateTimeEdit->setDateTime(null ? QDateTime::currentDateTime() : ToQt(value.ToDate()));
      break;
    case 0: {
      QString text;
      if (!null) {
        text = OVFilterValueText(*node);
      } else {
        switch (type) {
          case OA_TYPE_RECORD_ID:
          case OA_TYPE_REFERENCE: text = QString::number(COVAPIInvalidRecordID); break;
          case OA_TYPE_INTEGER:
          case OA_TYPE_UNSIGNED:
          case OA_TYPE_UNSIGNED_LONG: text = QStringLiteral("0"); break;
          case OA_TYPE_DOUBLE: text = QStringLiteral("0.0"); break;
          case OA_TYPE_ENUMERATED: text = QString::number(COVAPIInvalidEnumerated); break;
          case OA_TYPE_CURRENCY: text = CurrencyText(COVAPIInvalidCurrency); break;
          default: break;
        }
      }
      m_fieldEdit->setText(text);
      break;
    }
    default: break;
  }
}

void TOVFilterEditDlg::RefreshValue() {
  auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode());
  if (!node) return;
  ++m_quiet;
  const int32_t type = node->FieldType();
  FillValue(type);
  const bool null = node->IsNull();
  m_null->setChecked(null);
  m_constant->setChecked(!null);
  QWidget* controls[] = {m_fieldEdit, m_booleanBox, m_durationEdit, m_dateTimeEdit};
  for (QWidget* control : controls) control->hide();
  if (const int chosen = ControlOf(type); chosen >= 0) {
    controls[chosen]->show();
    // A null value still shows its control, disabled, with the starting value that choosing
    // Constant would take.
    controls[chosen]->setEnabled(!null);
  }
  --m_quiet;
}

void TOVFilterEditDlg::NullChosen() {
  auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode());
  if (!node) return;
  for (QWidget* control : std::initializer_list<QWidget*>{m_fieldEdit, m_booleanBox, m_durationEdit, m_dateTimeEdit})
    control->setEnabled(false);
  node->ClearFieldValue();
  RefreshText();
  RefreshItem();
}

void TOVFilterEditDlg::ConstantChosen() {
  auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode());
  if (!node) return;
  const int chosen = ControlOf(node->FieldType());
  QWidget* controls[] = {m_fieldEdit, m_booleanBox, m_durationEdit, m_dateTimeEdit};
  if (chosen < 0) return;
  controls[chosen]->setEnabled(true);
  FillValue(node->FieldType());
  // Called directly because filling may give no signal: for a null integer the edit already holds
  // "0", so setting "0" again emits nothing, and checking a Boolean button never emits idClicked.
  ValueChanged(controls[chosen]);  // the value shown becomes the node's
  RefreshItem();
}

// Writes the user's input from the given control to the selected node and refreshes the display.
// It does nothing while m_quiet is raised, so a value being shown is not written back in its
// formatted form.
void TOVFilterEditDlg::ValueChanged(QWidget* control) {
  if (m_quiet) return;
  auto* node = dynamic_cast<TOVFieldFilterNode*>(SelectedNode());
  if (!node) return;
  if (control == m_booleanBox) {
    node->SetFieldValue(OleVariant(m_boolean->checkedId() == 0));
  } else if (control == m_dateTimeEdit) {
    const QDateTime value = m_dateTimeEdit->dateTime();
    node->SetFieldValue(OleVariant::FromDate(QtToDateTime(value.date(), value.time())));
  } else if (control == m_durationEdit) {
    try {
      node->SetFieldValue(OleVariant(int32_t(StrToDuration(m_durationEdit->text(), ovduSec))));
    } catch (const Exception&) {
      return;  // not a duration yet; the node keeps its value
    }
  } else if (control == m_fieldEdit) {
    const QString text = m_fieldEdit->text();
    // An empty text is a real value for a string field; for other types it is taken as typing in
    // progress, and the node keeps its last value.
    if (text.isEmpty() && node->FieldType() != OA_TYPE_STRING) return;
    try {
      node->SetFieldValue(OleVariant(text));
    } catch (const std::exception&) {
      // A text the node rejects with an exception leaves it null rather than with the earlier
      // value, unlike the duration case above.
      node->ClearFieldValue();
    }
  }
  RefreshText();
  RefreshItem();
}

void TOVFilterEditDlg::IndexNameChanged() {
  auto* node = dynamic_cast<TOVIndexFilterNode*>(SelectedNode());
  if (!node || m_indexName->text() == node->IndexName()) return;
  node->SetIndexName(m_indexName->text());
  RefreshText();
  m_subFilter->setText(node->SubFilter() ? node->SubFilter()->AsString() : QString());
  RefreshItem();
}

void TOVFilterEditDlg::IndexNameButtonClick() {
  if (!dynamic_cast<TOVIndexFilterNode*>(SelectedNode())) return;
  TOVChildIndexEditDlg editor(this);
  editor.setWindowTitle(TableName + QStringLiteral(" Filter - ") + editor.windowTitle());
  editor.Session = Session;
  editor.MasterTableName = TableName;
  if (editor.exec() == QDialog::Accepted && !editor.SelectedIndexPath().isEmpty()) {
    m_indexName->setText(editor.SelectedIndexPath());
    IndexNameChanged();
  }
}

// Edits the sub-filter in a nested editor whose fields come from the class the index relates to.
// This needs a session and a name that resolves to an index field; otherwise the click does
// nothing.
void TOVFilterEditDlg::SubFilterButtonClick() {
  auto* node = dynamic_cast<TOVIndexFilterNode*>(SelectedNode());
  if (!node || node->IndexName().isEmpty() || !Session) return;
  const OAFieldDescription* description =
      Session->GetFieldDescription(Session->GetClassID(TableName), node->IndexName(), false);
  if (!IsRealFieldDescription(description) || description->type != OA_TYPE_INDEX) return;
  TOVFilterEditDlg nested;
  nested.Session = Session;
  nested.TableName = ConvertAPIStringToWideString(description->relatedClass);
  nested.Filter = Filter;
  nested.RootNode = node->SubFilter();
  nested.exec();
  // The result of exec does not matter, since the nested editor has changed the nodes directly.
  // Its root has to be stored again because it may be another node now: a new AND after an insert,
  // or nullptr after deleting everything.
  node->SetSubFilter(nested.RootNode);
  RefreshText();
  m_subFilter->setText(node->SubFilter() ? node->SubFilter()->AsString() : QString());
  RefreshItem();
}
