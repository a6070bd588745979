/*
 * Implements design-time editors that work on live components: a navigator rules dialog, a column
 * links window and check lists of test components. They keep a TOVDesigner and reach the design
 * surface through it, selecting the object behind the current row; the rules and test editors also
 * call MarkModified once they have changed something. Lists are rebuilt from the components, not
 * patched, and handlers are silenced meanwhile so that filling a list is not taken for user input.
 * The column links window and the test editors look their stored pointers up again before using
 * them, since the objects can be freed elsewhere while the window stays open.
 */
#include "devtools/OVDesignEditors_DLG.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "devtools/OVPropertyValues.h"
#include "foundation/OVTests_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigatorRules_O.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

namespace {

// Takes the list by value, so the caller's order is untouched. Ignoring case puts "amount" before
// "Zip"; a plain comparison would place capitals first.
QStringList Sorted(QStringList list) {
  list.sort(Qt::CaseInsensitive);
  return list;
}

// Null when the rule has no collection or one of another class; the callers turn that into an
// empty value list.
const TOVDBNavigatorRules* RulesOf(const TOVDBNavigatorRule& rule) {
  return dynamic_cast<const TOVDBNavigatorRules*>(rule.Collection());
}

}  // namespace

// ---- Navigator rules

QStringList OVNavigatorRuleCaptions(const TOVDBNavigatorRule& rule) {
  const TOVDBNavigatorRules* rules = RulesOf(rule);
  return rules ? Sorted(rules->GetRuleList()) : QStringList();
}

QStringList OVNavigatorRuleFieldNames(const TOVDBNavigatorRule& rule) {
  const TOVDBNavigatorRules* rules = RulesOf(rule);
  // A missing collection or data source ends as a null dataset in the next call, so no separate
  // exits are needed.
  TDataSource* source = rules ? rules->GetRulesDataSource() : nullptr;
  return OVDataSetFieldNames(source ? source->DataSet() : nullptr);
}

// The navigator is kept as a plain pointer and read at once for the title, so it must not be null
// and must outlive the dialog.
TOVDBNavigatorRulesDlg::TOVDBNavigatorRulesDlg(TOVDBNavigator* navigator, TOVDesigner designer, QWidget* parent)
    : QDialog(parent),
      m_navigator(navigator),
      m_designer(std::move(designer)),
      m_rules(new QListWidget),
      m_caption(new QComboBox),
      m_field(new QComboBox),
      m_valueField(new QComboBox),
      m_add(new QPushButton(QStringLiteral("Add"))),
      m_delete(new QPushButton(QStringLiteral("Delete"))) {
  setWindowTitle(QStringLiteral("%1.Rules").arg(navigator->Name()));
  auto* fields = new QFormLayout;
  for (QComboBox* box : {m_caption, m_field, m_valueField}) {
    box->setEditable(true);
    // Keeps typed text out of the drop-down list, which holds just the values ShowRule collected.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A pick from the list arrives as activated, typed text as editingFinished. Both can fire for
    // one edit; the second then finds nothing changed in WriteRule and returns.
    connect(box, &QComboBox::activated, this, &TOVDBNavigatorRulesDlg::WriteRule);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, &TOVDBNavigatorRulesDlg::WriteRule);
  }
  fields->addRow(QStringLiteral("Caption:"), m_caption);
  fields->addRow(QStringLiteral("Field:"), m_field);
  fields->addRow(QStringLiteral("ValueField:"), m_valueField);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_add);
  buttons->addWidget(m_delete);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_rules);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(m_rules, &QListWidget::currentRowChanged, this, &TOVDBNavigatorRulesDlg::ShowRule);
  connect(m_add, &QPushButton::clicked, this, [this] {
    m_navigator->Rules().Add();
    m_designer.MarkModified();
    // A collection appends, so Count() - 1 is the row of the rule just added.
    ListRules(m_navigator->Rules().Count() - 1);
  });
  connect(m_delete, &QPushButton::clicked, this, [this] {
    // The row is read before the rule is freed. With three rules and row 2 deleted, Count() is 2
    // and min(2, 1) selects row 1; deleting the last remaining rule gives -1, no selection.
    const int row = m_rules->currentRow();
    if (TOVDBNavigatorRule* rule = SelectedRule()) {
      rule->Free();
      m_designer.MarkModified();
      ListRules(std::min(row, m_navigator->Rules().Count() - 1));
    }
  });
  ListRules(0);
}

TOVDBNavigatorRulesDlg::~TOVDBNavigatorRulesDlg() = default;

// Maps the row to the collection item of the same index, so the list has to stay in collection
// order. The range check covers both "no current row" (-1) and a collection that has become
// shorter than the list.
TOVDBNavigatorRule* TOVDBNavigatorRulesDlg::SelectedRule() const {
  const int row = m_rules->currentRow();
  return row >= 0 && row < m_navigator->Rules().Count() ? m_navigator->Rules().GetItems(row) : nullptr;
}

void TOVDBNavigatorRulesDlg::ListRules(int select) {
  {
    // Without the blocker, clear and setCurrentRow would run ShowRule on half-built lists; it is
    // called once, after the block, instead.
    const QSignalBlocker quiet(m_rules);
    m_rules->clear();
    for (int i = 0; i < m_navigator->Rules().Count(); ++i) m_rules->addItem(m_navigator->Rules().GetItems(i)->Name());
    m_rules->setCurrentRow(std::min(select, m_rules->count() - 1));
  }
  ShowRule();
}

// Loads the selected rule into the boxes, or empties and disables them without one. m_showing
// stays set throughout, because changing or disabling a box can end an edit and would otherwise
// let WriteRule store half-loaded values.
void TOVDBNavigatorRulesDlg::ShowRule() {
  TOVDBNavigatorRule* rule = SelectedRule();
  m_showing = true;
  const QStringList fields = rule ? OVNavigatorRuleFieldNames(*rule) : QStringList();
  const std::pair<QComboBox*, QStringList> lists[] = {
      {m_caption, rule ? OVNavigatorRuleCaptions(*rule) : QStringList()}, {m_field, fields}, {m_valueField, fields}};
  for (const auto& [box, items] : lists) {
    box->clear();
    box->addItems(items);
    box->setEnabled(rule != nullptr);
  }
  // The texts come after the items: adding items to an empty box makes the first one current and
  // shows its text. As the boxes are editable, a value that is not in the list is still shown.
  m_caption->setEditText(rule ? rule->Caption() : QString());
  m_field->setEditText(rule ? rule->Field() : QString());
  m_valueField->setEditText(rule ? rule->ValueField() : QString());
  m_delete->setEnabled(rule != nullptr);
  if (rule) m_designer.SelectObject(rule);
  m_showing = false;
}

void TOVDBNavigatorRulesDlg::WriteRule() {
  TOVDBNavigatorRule* rule = SelectedRule();
  if (m_showing || !rule) return;
  const QString caption = m_caption->currentText().trimmed();
  const QString field = m_field->currentText().trimmed();
  const QString valueField = m_valueField->currentText().trimmed();
  // Leaving a box without a change also lands here; this comparison keeps it from marking the
  // design modified.
  if (caption == rule->Caption() && field == rule->Field() && valueField == rule->ValueField()) return;
  rule->SetCaption(caption);
  rule->SetField(field);
  rule->SetValueField(valueField);
  m_designer.MarkModified();
  // Reads the rule back and rebuilds the value lists, so the boxes follow the rule and not the
  // typed text.
  ShowRule();
}

// ---- Column links

// Hears when the edited chooser is freed.
class TOVColumnLinksEditorForm::TWatch : public TComponent {
 public:
  // Has no owner; the form holds it through m_watch and it exists to receive free notifications,
  // which need a TComponent.
  explicit TWatch(TOVColumnLinksEditorForm& form) : TComponent(nullptr), m_form(form) {}
  // Gives up the previous chooser's registration before taking the new one, so at most one chooser
  // is watched. Null just stops watching.
  void Watch(TOVColumnChooserDialog* chooser) {
    if (m_form.m_chooser) RemoveFreeNotification(m_form.m_chooser);
    m_form.m_chooser = chooser;
    if (chooser) FreeNotification(chooser);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // The link belongs to the chooser's collection and goes with it, so both pointers are dropped
    // together. LiveLink then answers null and the next activation shows the error panel.
    if (operation == opRemove && component == m_form.m_chooser) {
      m_form.m_chooser = nullptr;
      m_form.m_link = nullptr;
    }
  }

 private:
  TOVColumnLinksEditorForm& m_form;
};

TOVColumnLinksEditorForm::TOVColumnLinksEditorForm(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_watch(std::make_unique<TWatch>(*this)), m_list(new QListWidget), m_error(new QLabel) {
  setWindowTitle(QStringLiteral("Editing"));
  m_error->setText(QStringLiteral("Referenced collection no longer exists."));
  m_error->setAlignment(Qt::AlignCenter);
  m_error->setStyleSheet(QStringLiteral("background-color: red; color: white; padding: 6px;"));
  m_error->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(m_error);
  connect(m_list, &QListWidget::itemClicked, this, &TOVColumnLinksEditorForm::ListClicked);
  resize(260, 300);
}

// Unregisters while m_chooser can still be read, so a chooser freed later does not notify a
// watcher that is gone.
TOVColumnLinksEditorForm::~TOVColumnLinksEditorForm() { m_watch->Watch(nullptr); }

void TOVColumnLinksEditorForm::Edit(TOVDBGridLink* link, const QString& propertyName, TOVDesigner designer) {
  // A null link, or one outside a TOVDBGridLinks collection, leaves no chooser: the window still
  // opens, with the shorter title, and LiveLink finds nothing.
  auto* links = link ? dynamic_cast<TOVDBGridLinks*>(link->Collection()) : nullptr;
  TOVColumnChooserDialog* chooser = links ? links->Dialog() : nullptr;
  m_watch->Watch(chooser);
  m_link = link;
  m_designer = std::move(designer);
  const QString base = QStringLiteral("Editing");
  // For a chooser named Chooser1, link index 2 and property ColumnLinks the title is "Editing
  // Chooser1.DBGridLinks[2].ColumnLinks"; without a chooser it is "ColumnLinks - Editing".
  if (chooser)
    setWindowTitle(QStringLiteral("%1 %2.DBGridLinks[%3].%4").arg(base, chooser->Name()).arg(link->Index()).arg(propertyName));
  else
    setWindowTitle(QStringLiteral("%1 - %2").arg(propertyName, base));
  // show() sends no show event to a window that is already visible, so the selection is made here;
  // a hidden window makes it in showEvent.
  if (isVisible() && link) m_designer.SelectObject(&link->ColumnLinks());
  show();
  raise();
  activateWindow();
}

// Compares addresses against the chooser's current collection, so a link freed in the meantime is
// not dereferenced. The chooser has to be tested first, because the collection is reached through
// it.
TOVDBGridLink* TOVColumnLinksEditorForm::LiveLink() const {
  if (!m_chooser || !m_link) return nullptr;
  const TOVDBGridLinks& links = m_chooser->DBGridLinks();
  for (int i = 0; i < links.Count(); ++i)
    if (links.Get_DBGridLink(i) == m_link) return m_link;
  return nullptr;
}

// Selects the column links as a whole; the refresh on activation then moves the selection to a
// single one if there are any.
void TOVColumnLinksEditorForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (TOVDBGridLink* link = LiveLink()) m_designer.SelectObject(&link->ColumnLinks());
}

bool TOVColumnLinksEditorForm::event(QEvent* event) {
  // Activation is when the user returns from other windows, so changes made there are picked up
  // now.
  if (event->type() == QEvent::WindowActivate) RefreshList();
  return QWidget::event(event);
}

void TOVColumnLinksEditorForm::RefreshList() {
  TOVDBGridLink* link = LiveLink();
  // Read before clear(), which drops the current row.
  const int previous = m_list->currentRow();
  const QSignalBlocker quiet(m_list);
  m_list->clear();
  if (!link) {
    m_error->show();
    // Makes the design surface let go of an object that may be gone.
    m_designer.SelectObject(nullptr);
    return;
  }
  // Syncing may change the number of column links, so it has to come before the loop that lists
  // them.
  if (link->DBGrid()) link->SyncColumnLinks();
  TOVColumnLinks& columns = link->ColumnLinks();
  for (int i = 0; i < columns.Count(); ++i)
    m_list->addItem(QStringLiteral("%1 - %2").arg(i).arg(columns.Get_ColumnLink(i)->DisplayName()));
  // Keeps the previous row if it still exists, else takes the last one: previous 4 with three
  // entries gives row 2. An empty list yields -1, and nothing is selected below.
  m_list->setCurrentRow(previous >= 0 && previous < m_list->count() ? previous : m_list->count() - 1);
  if (m_list->currentRow() >= 0) m_designer.SelectObject(columns.Get_ColumnLink(m_list->currentRow()));
  m_error->hide();
}

void TOVColumnLinksEditorForm::ListClicked(QListWidgetItem* item) {
  TOVDBGridLink* link = LiveLink();
  const int row = m_list->row(item);
  // The list is only as fresh as the last activation, so the row is checked against the
  // collection's present count.
  if (link && row >= 0 && row < link->ColumnLinks().Count()) m_designer.SelectObject(link->ColumnLinks().Get_ColumnLink(row));
}

// ---- Test components

bool OVFormHolds(const TComponent* form, const void* component) {
  // Null arguments fail the loop condition and give false. The match is on plain addresses, so
  // component may point to an object already freed.
  for (int i = 0; component && form && i < form->ComponentCount(); ++i)
    if (form->Components(i) == component) return true;
  return false;
}

// With OVTest1 and OVTest3 on the form, "TOVTest" gives OVTest2: gaps are filled. A class name
// without a leading capital T is used whole.
QString OVUniqueComponentName(const TComponent& form, const QString& className) {
  const QString base = className.startsWith(u'T') ? className.mid(1) : className;
  for (int n = 1;; ++n) {
    const QString name = base + QString::number(n);
    if (!form.FindComponent(name)) return name;
  }
}

TOVTestsEditDlg::TOVTestsEditDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_list(new QListWidget),
      m_ok(new QPushButton(QStringLiteral("OK"))) {
  setWindowTitle(QStringLiteral("Test Component Editor"));
  setSizeGripEnabled(true);
  // The dialog frees itself on closing, so it must be created with new, and a pointer kept to it
  // must notice its end, as the QPointers in OpenTestsEditor do.
  setAttribute(Qt::WA_DeleteOnClose);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu;
    menu.addAction(QStringLiteral("Add"), this, &TOVTestsEditDlg::AddChild);
    menu.addAction(QStringLiteral("Delete"), this, &TOVTestsEditDlg::DeleteChild)->setEnabled(SelectedChild());
    menu.exec(m_list->viewport()->mapToGlobal(at));
  });
  connect(m_list, &QListWidget::itemChanged, this, &TOVTestsEditDlg::ItemChanged);
  connect(m_list, &QListWidget::currentRowChanged, this, [this] {
    // While RebuildList fills the list the current row passes through temporary values; it reports
    // the final one itself.
    if (!m_listing) m_designer.SelectObject(SelectedChild());
  });
  // Closes without a result: edits went straight to the components, so there is nothing left to
  // confirm.
  connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  resize(260, 320);
}

TOVTestsEditDlg::~TOVTestsEditDlg() = default;

// The designer has to be stored before RebuildList, because Component() searches its Form. The
// names go in front of the title the derived constructor set, as in "Form1.List1 - Test Case List
// Editor", so the call is meant for a fresh dialog.
void TOVTestsEditDlg::SetComponent(TOVTestComp* component, TOVDesigner designer) {
  m_component = component;
  m_designer = std::move(designer);
  const QString owner = component && component->Owner() ? component->Owner()->Name() : QString();
  setWindowTitle(owner + u'.' + (component ? component->Name() : QString()) + QStringLiteral(" - ") + windowTitle());
  RebuildList();
}

TOVTestComp* TOVTestsEditDlg::SelectedChild() const { return ChildOf(m_list->currentItem()); }

TOVTestComp* TOVTestsEditDlg::ChildOf(const QListWidgetItem* item) const {
  void* listed = item ? item->data(Qt::UserRole).value<void*>() : nullptr;
  // The role holds a TOVTestComp address stored by RebuildList as void*, so the cast back must
  // name that same type, and it is used only after the form has confirmed the address.
  return OVFormHolds(m_designer.Form, listed) ? static_cast<TOVTestComp*>(listed) : nullptr;
}

TOVTestComp* TOVTestsEditDlg::Component() const {
  return OVFormHolds(m_designer.Form, m_component) ? m_component : nullptr;
}

void TOVTestsEditDlg::RebuildList(TOVTestComp* select) {
  // Must precede clear(), since the selected child is found through the current item.
  if (!select) select = SelectedChild();
  std::vector<TOVTestComp*> children;
  TComponent* form = m_designer.Form;
  TOVTestComp* edited = Component();
  // The form owns children of different parents side by side, hence the filter on ParentTestComp.
  // Component() is null for a null form, so form is valid whenever the loop runs.
  for (int i = 0; edited && i < form->ComponentCount(); ++i) {
    auto* child = dynamic_cast<TOVTestComp*>(form->Components(i));
    if (child && child->ParentTestComp() == edited) children.push_back(child);
  }
  std::sort(children.begin(), children.end(), [](const TOVTestComp* a, const TOVTestComp* b) {
    return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
  });
  m_listing = true;
  m_list->clear();
  for (TOVTestComp* child : children) {
    // Passing m_list appends the item at once, so the setters below raise itemChanged; m_listing
    // keeps that from reaching the components.
    auto* item = new QListWidgetItem(child->Name(), m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(child->Enabled() ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(child));
    if (child == select) m_list->setCurrentItem(item);
  }
  if (!m_list->currentItem() && m_list->count() > 0) m_list->setCurrentRow(0);
  m_listing = false;
  // The single report of the rebuild; for an empty list it passes null and clears the selection.
  m_designer.SelectObject(SelectedChild());
}

void TOVTestsEditDlg::ItemChanged(QListWidgetItem* item) {
  if (m_listing) return;
  TOVTestComp* child = ChildOf(item);
  const bool enabled = item->checkState() == Qt::Checked;
  // itemChanged is also raised for changes other than the check mark; comparing with Enabled
  // leaves just real toggles.
  if (!child || child->Enabled() == enabled) return;
  child->SetEnabled(enabled);
  m_designer.MarkModified();
}

void TOVTestsEditDlg::AddChild() {
  TOVTestComp* edited = Component();
  if (!edited) return;
  // The derived dialog supplies the factory function, which is called right away: the form becomes
  // the owner, the edited component the parent.
  TOVTestComp* child = GetTestCompClass()(m_designer.Form, edited);
  m_designer.MarkModified();
  RebuildList(child);
}

void TOVTestsEditDlg::DeleteChild() {
  TOVTestComp* child = SelectedChild();
  if (!child) return;
  child->Free();
  {
    const QSignalBlocker quiet(m_list);
    // The rows still hold the freed child's address. With the list emptied, RebuildList finds no
    // earlier selection and falls back to the first child.
    m_list->clear();
  }
  m_designer.MarkModified();
  RebuildList();
}

void TOVTestsEditDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert) {
    AddChild();
  } else if (event->key() == Qt::Key_Delete) {
    DeleteChild();
  } else {
    // Other keys keep their dialog meaning, such as Escape.
    QDialog::keyPressEvent(event);
  }
}

TOVTestCaseListEditDlg::TOVTestCaseListEditDlg(QWidget* parent) : TOVTestsEditDlg(parent) {
  setWindowTitle(QStringLiteral("Test Case List Editor"));
}

TOVTestsEditDlg::TTestCompClass TOVTestCaseListEditDlg::GetTestCompClass() const {
  // Without captures the lambda converts to the plain function pointer TTestCompClass asks for.
  return [](TComponent* form, TOVTestComp* parent) -> TOVTestComp* {
    auto* testCase = new TOVTestCase(form);
    testCase->SetName(OVUniqueComponentName(*form, testCase->ClassName()));
    // Relies on the edited component being a case list; OpenTestsEditor checks this before it
    // creates this dialog.
    testCase->SetTestCaseList(static_cast<TOVTestCaseList*>(parent));
    return testCase;
  };
}

TOVTestSubjectEditDlg::TOVTestSubjectEditDlg(QWidget* parent) : TOVTestsEditDlg(parent) {
  setWindowTitle(QStringLiteral("Test Subject Editor"));
}

TOVTestsEditDlg::TTestCompClass TOVTestSubjectEditDlg::GetTestCompClass() const {
  return [](TComponent* form, TOVTestComp* parent) -> TOVTestComp* {
    auto* test = new TOVTest(form);
    test->SetName(OVUniqueComponentName(*form, test->ClassName()));
    // The same pairing as for case lists: parent has to be a test subject, which OpenTestsEditor
    // has checked.
    test->SetTestSubject(static_cast<TOVTestSubject*>(parent));
    return test;
  };
}

// Answers a verb for just the two classes OpenTestsEditor accepts, so an empty text means there is
// no editor to open.
QString OVTestsEditorVerb(const TComponent* component) {
  if (dynamic_cast<const TOVTestCaseList*>(component)) return QStringLiteral("Test case list editor...");
  if (dynamic_cast<const TOVTestSubject*>(component)) return QStringLiteral("Test subject editor...");
  return QString();
}

TOVTestsEditDlg* OpenTestsEditor(TOVTestComp* component, TOVDesigner designer, QWidget* parent) {
  // One slot for each kind. A QPointer turns null when its dialog is freed, so a closed editor is
  // not closed again.
  static QPointer<TOVTestsEditDlg> caseListEditor;
  static QPointer<TOVTestsEditDlg> subjectEditor;
  const bool caseList = dynamic_cast<TOVTestCaseList*>(component) != nullptr;
  // A null component fails both casts and leaves here too, before an open editor is touched.
  if (!caseList && !dynamic_cast<TOVTestSubject*>(component)) return nullptr;
  QPointer<TOVTestsEditDlg>& open = caseList ? caseListEditor : subjectEditor;
  if (open) open->close();
  TOVTestsEditDlg* editor = caseList ? static_cast<TOVTestsEditDlg*>(new TOVTestCaseListEditDlg(parent))
                                     : new TOVTestSubjectEditDlg(parent);
  editor->SetComponent(component, std::move(designer));
  editor->show();
  open = editor;
  return editor;
}
