/*
 * Edits a collection of picker levels in place through a tree and a panel of fields. Each tree
 * item carries a pointer to its level; selecting an item runs ShowLevel, which fills the controls,
 * and a change in a control is written to the selected level at once. m_ready is false while code
 * fills the controls, so that their signals do not write back. The tree position gives a level its
 * dotted ID, which is renewed after a deletion. EditTreeViewPickerEditor keeps a copy of the
 * collection beforehand and restores it unless the dialog is accepted.
 */
#include "devtools/OVTreeViewPicker_DLG.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/vcl/DB.h"

namespace {

// Holds the bare TOVPickerLevel pointer. Deleting an item does not free its level, so DeleteLevel
// deletes both.
constexpr int kLevelRole = Qt::UserRole;

// The minimum length keeps a box usable in width while its list is still empty. The box has no
// parent yet; the layout it is added to provides one.
QComboBox* NewList(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumContentsLength(18);
  return box;
}

}  // namespace

// levels is changed while the dialog is open, not on OK; undoing the changes is left to the
// caller. The data sources offered are the components of designer.
TOVTreeViewPickerDLG::TOVTreeViewPickerDLG(QWidget* owner, TOVPickerLevelsCollection& levels, TComponent& designer)
    : QDialog(owner, Qt::Tool), m_levels(levels), m_designer(designer) {
  setWindowTitle(QStringLiteral("TreeView Picker Editor"));
  setSizeGripEnabled(true);
  LevelTreeView = new QTreeWidget;
  LevelTreeView->setObjectName(QStringLiteral("LevelTreeView"));
  LevelTreeView->setHeaderHidden(true);
  LevelTreeView->setMinimumWidth(220);
  LevelTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NewChildButton = new QPushButton(QStringLiteral("New Child"));
  NewSameButton = new QPushButton(QStringLiteral("New Same"));
  DeleteLevelButton = new QPushButton(QStringLiteral("Delete Level"));
  RecursiveCheckBox = new QCheckBox;
  RecursiveCheckBox->setObjectName(QStringLiteral("RecursiveCheckBox"));
  TokenEdit = new QLineEdit;
  TokenEdit->setObjectName(QStringLiteral("TokenEdit"));
  DatasetComboBox = NewList("DatasetComboBox");
  KeyFieldComboBox = NewList("KeyFieldComboBox");
  DisplayFieldComboBox = NewList("DisplayFieldComboBox");
  MasterLevelComboBox = NewList("MasterLevelComboBox");
  MasterChildCheckComboBox = NewList("MasterChildCheckComboBox");
  MasterFieldComboBox = NewList("MasterFieldComboBox");
  DetailFieldComboBox = NewList("DetailFieldComboBox");
  TabLevelControl = new QTabBar;
  TabLevelControl->setObjectName(QStringLiteral("TabLevelControl"));
  TabLevelControl->setShape(QTabBar::RoundedSouth);

  auto* structurePanel = new QWidget;
  structurePanel->setObjectName(QStringLiteral("StructurePanel"));
  auto* structure = new QGridLayout(structurePanel);
  structure->addWidget(LevelTreeView, 0, 0, 4, 1);
  structure->addWidget(NewChildButton, 0, 1);
  structure->addWidget(NewSameButton, 1, 1);
  structure->addWidget(DeleteLevelButton, 2, 1);
  auto* recursive = new QHBoxLayout;
  recursive->addWidget(new QLabel(QStringLiteral("Recursive:")));
  recursive->addWidget(RecursiveCheckBox);
  recursive->addStretch();
  structure->addLayout(recursive, 4, 0, 1, 2);

  auto* detailPanel = new QWidget;
  detailPanel->setObjectName(QStringLiteral("DetailPanel"));
  auto* detail = new QVBoxLayout(detailPanel);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Token:"), TokenEdit);
  form->addRow(QStringLiteral("Dataset:"), DatasetComboBox);
  form->addRow(QStringLiteral("Key Field:"), KeyFieldComboBox);
  form->addRow(QStringLiteral("Display Field:"), DisplayFieldComboBox);
  form->addRow(QStringLiteral("Master Level:"), MasterLevelComboBox);
  detail->addLayout(form);
  auto* levelDetails = new QGroupBox;
  levelDetails->setObjectName(QStringLiteral("LevelDetailsPanel"));
  auto* links = new QFormLayout(levelDetails);
  links->addRow(QStringLiteral("Master Child Check:"), MasterChildCheckComboBox);
  links->addRow(QStringLiteral("Master Field:"), MasterFieldComboBox);
  links->addRow(QStringLiteral("Detail Field :"), DetailFieldComboBox);
  detail->addWidget(levelDetails);
  detail->addWidget(TabLevelControl);
  detail->addStretch();

  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* panels = new QHBoxLayout;
  panels->addWidget(structurePanel, 1);
  panels->addWidget(detailPanel, 1);
  auto* top = new QVBoxLayout(this);
  top->addLayout(panels);
  top->addWidget(buttons);

  connect(NewChildButton, &QPushButton::clicked, this, &TOVTreeViewPickerDLG::NewChild);
  connect(NewSameButton, &QPushButton::clicked, this, &TOVTreeViewPickerDLG::NewSame);
  connect(DeleteLevelButton, &QPushButton::clicked, this, &TOVTreeViewPickerDLG::DeleteLevel);
  // The token is stored before the selection moves on.
  TokenEdit->installEventFilter(this);
  // Mouse presses arrive at the viewport and key presses at the tree itself, so both are watched.
  LevelTreeView->viewport()->installEventFilter(this);
  LevelTreeView->installEventFilter(this);
  connect(TokenEdit, &QLineEdit::editingFinished, this, &TOVTreeViewPickerDLG::StoreToken);
  connect(LevelTreeView, &QTreeWidget::currentItemChanged, this, [this] { ShowLevel(); });
  // Filling a box emits the same signal as a choice by the user: adding items to an empty box
  // selects the first one. Without the m_ready test, merely showing a level would overwrite its
  // settings.
  connect(DatasetComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (m_ready) DatasetChanged();
  });
  connect(KeyFieldComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (TOVPickerLevel* level = SelectedLevel(); level && m_ready) level->KeyField = KeyFieldComboBox->currentText();
  });
  connect(DisplayFieldComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (TOVPickerLevel* level = SelectedLevel(); level && m_ready)
      level->DisplayField = DisplayFieldComboBox->currentText();
  });
  // The link is looked up when the signal comes, not when the connection is made, so one
  // connection per box serves whichever level and tab are current. box and field are captured by
  // value because this helper's parameters are gone by then.
  const auto linkEdit = [this](QComboBox* box, QString TOVPickerMasterDetails::*field) {
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, field] {
      if (TOVPickerMasterDetails* link = SelectedLink(); link && m_ready) link->*field = box->currentText();
    });
  };
  linkEdit(MasterFieldComboBox, &TOVPickerMasterDetails::MasterField);
  linkEdit(DetailFieldComboBox, &TOVPickerMasterDetails::DetailField);
  linkEdit(MasterChildCheckComboBox, &TOVPickerMasterDetails::ChildCheckField);
  connect(MasterLevelComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (m_ready) MasterLevelChanged();
  });
  // Recursion adds one possible link, the level to itself, so the link count is worked out again
  // for the same master level. At depth 2 with entry 1 chosen, ticking the box raises the links
  // from 2 - 1 = 1 to 2 + 1 - 1 = 2.
  connect(RecursiveCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    TOVPickerLevel* level = SelectedLevel();
    if (!level || !m_ready) return;
    level->Recursive = on;
    MasterLevelChanged();
  });
  // A tab stands for one link of the level. Switching it refills the two lists that come from the
  // master's fields and then selects the link's names; the lists of the level's own fields stay as
  // they are.
  connect(TabLevelControl, &QTabBar::currentChanged, this, [this] {
    if (!m_ready || !SelectedLevel()) return;
    m_ready = false;
    FillMasterFields();
    ShowDataset();
    ShowLinkFields();
    m_ready = true;
  });

  BuildTree();
  resize(720, 380);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Accepts null and returns null for it. Callers use this to pass the parent of a top-level item,
// which is null, and get no parent level.
TOVPickerLevel* TOVTreeViewPickerDLG::LevelOf(const QTreeWidgetItem* item) {
  return item ? static_cast<TOVPickerLevel*>(item->data(0, kLevelRole).value<void*>()) : nullptr;
}

TOVPickerLevel* TOVTreeViewPickerDLG::SelectedLevel() const { return LevelOf(LevelTreeView->currentItem()); }

// The tab index is also the link index, so the tabs must be rebuilt whenever the link count
// changes. No selection, no tab or an index beyond the links gives null.
TOVPickerMasterDetails* TOVTreeViewPickerDLG::SelectedLink() const {
  TOVPickerLevel* level = SelectedLevel();
  const int tab = TabLevelControl->currentIndex();
  return level && tab >= 0 && tab < level->GetParentCount() ? level->Pair(tab) : nullptr;
}

// A component that has the name but is not a data source also gives null.
TDataSource* TOVTreeViewPickerDLG::SourceByName(const QString& name) const {
  return name.isEmpty() ? nullptr : dynamic_cast<TDataSource*>(m_designer.FindComponent(name));
}

// Prefers the fields the data set already has and reads its field definitions only when there are
// none. names is declared outside the try, so names gathered before an exception are still
// returned.
QStringList TOVTreeViewPickerDLG::FieldNames(TDataSource* source) {
  QStringList names;
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  if (!dataSet) return names;
  try {
    if (dataSet->FieldCount() > 0) {
      for (int i = 0; i < dataSet->FieldCount(); ++i) names << dataSet->Fields().Fields(i)->FieldName();
    } else {
      dataSet->FieldDefs().Update();
      for (int i = 0; i < dataSet->FieldDefs().Count(); ++i) names << dataSet->FieldDefs().Items(i)->Name();
    }
  } catch (const std::exception&) {
    // A data set that cannot describe itself (no class yet) offers no field.
  }
  return names;
}

// addItems selects the first entry of an empty box, so the index is reset to show no choice.
// Callers keep m_ready false around this.
void TOVTreeViewPickerDLG::SetList(QComboBox* box, const QStringList& items) {
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(-1);
}

// A name missing from the list gives -1 and a blank box, while the stored name stays in the level.
// MatchFixedString alone would ignore case, hence the second flag.
void TOVTreeViewPickerDLG::ShowText(QComboBox* box, const QString& text) {
  box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// The caption joins ID and data source name: level 1.2 with source Orders reads "1.2 : Orders",
// and without a source "1.2 : ". A level with no ID shows its zero-based position among its
// siblings instead.
void TOVTreeViewPickerDLG::SetItemText(QTreeWidgetItem* item) {
  TOVPickerLevel* level = LevelOf(item);
  QString id = level ? level->ID : QString();
  if (id.isEmpty()) {
    QTreeWidgetItem* parent = item->parent();
    id = QString::number(parent ? parent->indexOfChild(item) : LevelTreeView->indexOfTopLevelItem(item));
  }
  const TDataSource* source = level ? level->Datasource : nullptr;
  item->setText(0, id + QStringLiteral(" : ") + (source ? source->Name() : QString()));
}

void TOVTreeViewPickerDLG::BuildTree() {
  m_ready = false;
  TabLevelControl->blockSignals(true);
  while (TabLevelControl->count()) TabLevelControl->removeTab(0);
  TabLevelControl->blockSignals(false);
  DatasetComboBox->clear();
  for (int i = 0; i < m_designer.ComponentCount(); ++i)
    if (auto* source = dynamic_cast<TDataSource*>(m_designer.Components(i))) DatasetComboBox->addItem(source->Name());
  DatasetComboBox->setCurrentIndex(-1);
  LevelTreeView->clear();
  for (int i = 0; i < m_levels.Count(); ++i) {
    TOVPickerLevel* level = m_levels.GetPickerLevel(i);
    QTreeWidgetItem* parent = nullptr;
    // The parent is searched among the items already in the tree, so a level must come after its
    // parent in the collection; otherwise it lands at the top. Top-level entries made here carry
    // ParentID "0", which matches no generated ID, since numbering starts at 1.
    for (QTreeWidgetItemIterator it(LevelTreeView); *it && !parent; ++it)
      if (LevelOf(*it)->ID == level->ParentID) parent = *it;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(LevelTreeView);
    item->setData(0, kLevelRole, QVariant::fromValue<void*>(level));
    SetItemText(item);
  }
  LevelTreeView->expandAll();
  m_ready = true;
  if (LevelTreeView->topLevelItemCount() > 0) {
    LevelTreeView->setCurrentItem(LevelTreeView->topLevelItem(0));
    ShowLevel();
  } else {
    DisableAll();
  }
}

// The state without a selected level, as with an empty collection or after the last level is
// deleted. ShowLevel enables the controls again.
void TOVTreeViewPickerDLG::DisableAll() {
  m_ready = false;
  TokenEdit->clear();
  for (QComboBox* box : {DatasetComboBox, MasterChildCheckComboBox, MasterFieldComboBox, DetailFieldComboBox})
    box->setCurrentIndex(-1);
  RecursiveCheckBox->setChecked(false);
  RecursiveCheckBox->setEnabled(false);
  for (QComboBox* box : {DatasetComboBox, KeyFieldComboBox, DisplayFieldComboBox, MasterLevelComboBox,
                         MasterChildCheckComboBox, MasterFieldComboBox, DetailFieldComboBox})
    box->setEnabled(false);
  TabLevelControl->setEnabled(false);
  m_ready = true;
}

// Fills the controls in dependency order: the tabs before anything that reads the current link,
// the data set before the field lists, and each list before the name selected in it.
void TOVTreeViewPickerDLG::ShowLevel() {
  QTreeWidgetItem* item = LevelTreeView->currentItem();
  TOVPickerLevel* level = LevelOf(item);
  if (!level) {
    DisableAll();
    return;
  }
  m_ready = false;
  // 1. The master level and one tab per link.
  QStringList ids;
  int depth = 0;
  // Walking up and prepending lists the ancestors from the top down, with the item itself last.
  // For item 1.2.1 the list is 1, 1.2, 1.2.1 and depth is 2.
  for (QTreeWidgetItem* up = item; up; up = up->parent()) {
    ids.prepend(LevelOf(up)->ID);
    if (up != item) ++depth;
  }
  SetList(MasterLevelComboBox, ids);
  // Turns the link count into the chosen entry; MasterLevelChanged does the reverse. At depth 2,
  // one link gives 2 - 1 = 1, the direct parent, and no link gives 2, the level itself. With
  // recursion, one link gives 2 + 1 - 1 = 2, again the level itself.
  MasterLevelComboBox->setCurrentIndex(depth + (level->Recursive ? 1 : 0) - level->GetParentCount());
  TabLevelControl->blockSignals(true);
  while (TabLevelControl->count()) TabLevelControl->removeTab(0);
  for (int i = 0; i < level->GetParentCount(); ++i) {
    const TOVPickerLevel* master = level->GetParentPickerLevel(i);
    TabLevelControl->addTab(QStringLiteral("Level ") + (master ? master->ID : QString()));
  }
  TabLevelControl->blockSignals(false);
  // Without a link there is no master to describe, so the link controls are shut while the level's
  // own stay open.
  const bool linked = level->GetParentCount() > 0;
  MasterLevelComboBox->setEnabled(true);
  for (QWidget* box : std::initializer_list<QWidget*>{MasterChildCheckComboBox, MasterFieldComboBox,
                                                      DetailFieldComboBox, TabLevelControl})
    box->setEnabled(linked);
  // 2 to 5.
  TokenEdit->setText(level->Token);
  // Has to precede the next line, which takes the data source from the text now shown in the box.
  ShowDataset();
  const QStringList fields = FieldNames(SourceByName(DatasetComboBox->currentText()));
  SetList(DisplayFieldComboBox, fields);
  SetList(KeyFieldComboBox, fields);
  ShowText(DisplayFieldComboBox, level->DisplayField);
  ShowText(KeyFieldComboBox, level->KeyField);
  RecursiveCheckBox->setChecked(level->Recursive);
  for (QWidget* box : std::initializer_list<QWidget*>{DatasetComboBox, RecursiveCheckBox, KeyFieldComboBox,
                                                      DisplayFieldComboBox})
    box->setEnabled(true);
  // The detail side of a link is this level, so it offers the same fields as the key and display
  // lists.
  SetList(DetailFieldComboBox, fields);
  // 6 and 7.
  FillMasterFields();
  // Comes after the lists are filled, because ShowText can only select entries that exist.
  ShowLinkFields();
  m_ready = true;
}

// Resets the box first, so a level without a source, or with one that is not in the list, shows
// blank.
void TOVTreeViewPickerDLG::ShowDataset() {
  TOVPickerLevel* level = SelectedLevel();
  DatasetComboBox->setCurrentIndex(-1);
  if (level && level->Datasource) ShowText(DatasetComboBox, level->Datasource->Name());
}

// Both lists are emptied before the early returns, so a level without a link, or a master without
// a data source, leaves no fields of an earlier level behind.
void TOVTreeViewPickerDLG::FillMasterFields() {
  SetList(MasterFieldComboBox, {});
  SetList(MasterChildCheckComboBox, {});
  TOVPickerLevel* level = SelectedLevel();
  const int tab = TabLevelControl->currentIndex();
  if (!level || tab < 0 || tab >= level->GetParentCount()) return;
  const TOVPickerLevel* master = level->GetParentPickerLevel(tab);
  if (!master || !master->Datasource) return;
  const QStringList fields = FieldNames(master->Datasource);
  SetList(MasterFieldComboBox, fields);
  SetList(MasterChildCheckComboBox, fields);
}

void TOVTreeViewPickerDLG::ShowLinkFields() {
  const TOVPickerMasterDetails* link = SelectedLink();
  if (!link) return;
  ShowText(MasterFieldComboBox, link->MasterField);
  ShowText(DetailFieldComboBox, link->DetailField);
  ShowText(MasterChildCheckComboBox, link->ChildCheckField);
}

// The lists depend on the data set, so they are refilled for the new one; with m_ready false the
// refill itself writes nothing to the level. The item's caption is renewed because it contains the
// source's name.
void TOVTreeViewPickerDLG::DatasetChanged() {
  QTreeWidgetItem* item = LevelTreeView->currentItem();
  TOVPickerLevel* level = LevelOf(item);
  if (!level) return;
  m_ready = false;
  TDataSource* source = SourceByName(DatasetComboBox->currentText());
  const QStringList fields = FieldNames(source);
  SetList(DetailFieldComboBox, fields);
  SetList(DisplayFieldComboBox, fields);
  SetList(KeyFieldComboBox, fields);
  level->Datasource = source;
  SetItemText(item);
  FillMasterFields();
  m_ready = true;
}

// The number of links is the distance from the level up to the chosen master, plus one for
// recursion. At depth 2, entry 0 gives 2 links, entry 1 gives 1 and entry 2 none; with recursion
// they give 3, 2 and 1. A blank box gives no count and changes nothing. ShowLevel then rebuilds
// the tabs to match.
void TOVTreeViewPickerDLG::MasterLevelChanged() {
  QTreeWidgetItem* item = LevelTreeView->currentItem();
  TOVPickerLevel* level = LevelOf(item);
  const int chosen = MasterLevelComboBox->currentIndex();
  if (!level || chosen < 0) return;
  int depth = 0;
  for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
  level->SetMasterDetailCount(std::max(0, depth + (level->Recursive ? 1 : 0) - chosen));
  ShowLevel();
}

// Writes to the level that is current at the time of the call, so it must run before the selection
// moves.
void TOVTreeViewPickerDLG::StoreToken() {
  if (TOVPickerLevel* level = SelectedLevel()) level->Token = TokenEdit->text();
}

// A filter sees an event before the watched widget does, so on a press in the tree the old item is
// still current and receives the token. The event is passed on, so the tree then handles it as
// usual.
bool TOVTreeViewPickerDLG::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == TokenEdit) StoreToken();
  if ((watched == LevelTreeView || watched == LevelTreeView->viewport()) && TokenEdit->hasFocus() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
    StoreToken();
  return QDialog::eventFilter(watched, event);
}

// Adds a level as the last child of the selected item, or as its last sibling; with no selection
// either way adds a top-level one. The token is stored first, because selecting the new item
// replaces the text in the edit.
void TOVTreeViewPickerDLG::AddLevel(bool child) {
  StoreToken();
  QTreeWidgetItem* selected = LevelTreeView->currentItem();
  QTreeWidgetItem* parent = child ? selected : (selected ? selected->parent() : nullptr);
  auto* item = new QTreeWidgetItem;
  if (parent)
    parent->addChild(item);
  else
    LevelTreeView->addTopLevelItem(item);
  const int index = parent ? parent->indexOfChild(item) : LevelTreeView->indexOfTopLevelItem(item);
  QTreeWidgetItem* previous = index > 0 ? (parent ? parent->child(index - 1) : LevelTreeView->topLevelItem(index - 1))
                                        : nullptr;
  // The new level goes right after its previous sibling or, as a first child, right after its
  // parent; with neither it goes to the end. So it follows its parent, as BuildTree requires. With
  // 1 and 1.1 present, a new sibling of 1 gives the order 1, 2, 1.1.
  TOVPickerLevel* after = previous ? LevelOf(previous) : (child && parent ? LevelOf(parent) : nullptr);
  TOVPickerLevel* level =
      after ? static_cast<TOVPickerLevel*>(m_levels.Insert(after->Index() + 1)) : m_levels.Add();
  const TOVPickerLevel* parentLevel = LevelOf(parent);
  level->ParentID = parentLevel ? parentLevel->ID : QStringLiteral("0");
  // Positions count from 0 and IDs from 1: the third child of 1.2 has index 2 and becomes 1.2.3,
  // and the second top-level item becomes 2.
  level->ID = parentLevel ? parentLevel->ID + u'.' + QString::number(index + 1) : QString::number(index + 1);
  item->setData(0, kLevelRole, QVariant::fromValue<void*>(level));
  SetItemText(item);
  LevelTreeView->expandAll();
  LevelTreeView->setCurrentItem(item);
  ShowLevel();
}

void TOVTreeViewPickerDLG::NewChild() { AddLevel(true); }
void TOVTreeViewPickerDLG::NewSame() { AddLevel(false); }

void TOVTreeViewPickerDLG::DeleteLevel() {
  QTreeWidgetItem* item = LevelTreeView->currentItem();
  if (!item) return;
  // Children first, each freeing its level.
  const std::function<void(QTreeWidgetItem*)> drop = [&](QTreeWidgetItem* node) {
    while (node->childCount()) drop(node->child(node->childCount() - 1));
    // The level goes first, since its pointer is read from the node. Deleting the node takes it
    // out of its parent, which lowers childCount and ends the parent's loop.
    if (TOVPickerLevel* level = LevelOf(node)) delete level;
    delete node;
  };
  {
    // Removing the current item moves the selection and would run ShowLevel in the middle of the
    // deletion, when some levels are already freed. With the signals blocked, it is called once at
    // the end instead.
    const QSignalBlocker quiet(LevelTreeView);
    drop(item);
  }
  // Later siblings move up, so the IDs are rebuilt from the top. ShowLevel then shows whichever
  // item is now current, or disables the controls when none is left.
  for (int i = 0; i < LevelTreeView->topLevelItemCount(); ++i) Renumber(LevelTreeView->topLevelItem(i));
  ShowLevel();
}

// The item is numbered before its children, because their IDs start with its new one. After
// deleting 2 from 1, 2, 3, level 3 becomes 2 and its child 3.1 becomes 2.1 with ParentID 2.
void TOVTreeViewPickerDLG::Renumber(QTreeWidgetItem* item) {
  TOVPickerLevel* level = LevelOf(item);
  const TOVPickerLevel* parent = LevelOf(item->parent());
  const int index = item->parent() ? item->parent()->indexOfChild(item) : LevelTreeView->indexOfTopLevelItem(item);
  level->ParentID = parent ? parent->ID : QStringLiteral("0");
  level->ID = parent ? parent->ID + u'.' + QString::number(index + 1) : QString::number(index + 1);
  SetItemText(item);
  for (int i = 0; i < item->childCount(); ++i) Renumber(item->child(i));
}

// The copy is taken before the dialog is built, since edits go straight into levels. It uses the
// same item class, so it holds the same kind of items. True means accepted; any other way of
// closing restores the copy and returns false.
bool EditTreeViewPickerEditor(TComponent& designer, TOVPickerLevelsCollection& levels, QWidget* parent) {
  TOVPickerLevelsCollection saved(nullptr, levels.ItemClass());
  saved.Assign(&levels);
  TOVTreeViewPickerDLG dialog(parent, levels, designer);
  if (dialog.exec() == QDialog::Accepted) return true;
  levels.Assign(&saved);
  return false;
}

// Returns the first structure found in the module, and creates one only when there is none. The
// new one gets the module as its owner, so a later call finds it instead of adding another, and
// the caller must not delete it.
TOVTreeViewPickerStructure& OVModulePickerStructure(TComponent& module) {
  for (int i = 0; i < module.ComponentCount(); ++i)
    if (auto* structure = dynamic_cast<TOVTreeViewPickerStructure*>(module.Components(i))) return *structure;
  auto* structure = new TOVTreeViewPickerStructure(&module);
  structure->SetName(QStringLiteral("TreeViewPickerStructure1"));
  return *structure;
}
