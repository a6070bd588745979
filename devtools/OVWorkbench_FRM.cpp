/*
 * Main window of a small design environment: a module component owns the tables, services, signals
 * and graphs, a list shows those of a known kind, and a settings pane edits the selected one. A
 * change of row refills the settings, updates the commands and emits SelectionChanged. Edits
 * travel back through ApplySettings, which writes only the differences to the table and marks the
 * window modified. List rows hold plain component pointers, so the list has to be rebuilt with
 * RefreshList whenever a component is added, renamed or freed. Commands mostly run inside Run,
 * which turns exceptions into a message box.
 */
#include "devtools/OVWorkbench_FRM.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "devtools/OVColorRules_DLG.h"
#include "devtools/OVFieldEditors_DLG.h"
#include "devtools/OVFilterEditor_DLG.h"
#include "devtools/OVIndexEditors_DLG.h"
#include "devtools/OVNetGraphEditor_DLG.h"
#include "devtools/OVPropertyPanel_FRM.h"
#include "devtools/OVServerEditors_DLG.h"
#include "devtools/OVTableCommands.h"
#include "devtools/OVTreeViewPicker_DLG.h"
#include "devtools/OVWorkbenchDesign.h"
#include "foundation/OVTests_CMP.h"
#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/DBLinks.h"

namespace {

// A modeless viewer of component, freed when closed (and at once when it cannot show it).
template <class Viewer, class Component>
void ShowViewer(QWidget* parent, Component* component, void (Viewer::*show)(Component*)) {
  // Callers pass the result of a dynamic_cast, so a selection of another kind arrives as null and
  // opens nothing.
  if (!component) return;
  auto* viewer = new Viewer(parent);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  try {
    (viewer->*show)(component);
  } catch (...) {
    // WA_DeleteOnClose acts only when a widget closes. A viewer that failed before being shown
    // would otherwise stay alive until its parent is destroyed.
    delete viewer;
    throw;
  }
  viewer->show();
}

// Returns the kind shown in the list, or an empty string for components that get no row, such as
// data sources. UpdateCommands compares the result with the text stored in each action's data, so
// the two spellings must stay equal.
QString KindOf(const TComponent* component) {
  if (dynamic_cast<const TOVTable*>(component)) return QStringLiteral("TOVTable");
  if (dynamic_cast<const TOVDBService*>(component)) return QStringLiteral("TOVDBService");
  if (dynamic_cast<const TOVSignal*>(component)) return QStringLiteral("TOVSignal");
  if (dynamic_cast<const TOVNetGraph*>(component)) return QStringLiteral("TOVNetGraph");
  // Tested before TOVTransaction, so that a root transaction keeps its own kind even if it also
  // passes the next cast.
  if (dynamic_cast<const TOVRootTransaction*>(component)) return QStringLiteral("TOVRootTransaction");
  if (dynamic_cast<const TOVTransaction*>(component)) return QStringLiteral("TOVTransaction");
  if (dynamic_cast<const TOVTestComp*>(component)) return component->ClassName();
  return QString();
}

}  // namespace

// Builds the window in dependency order: the module and its transactions, the settings pane, the
// central splitter, the menus, and last the design part, which needs all of these.
TOVWorkbenchForm::TOVWorkbenchForm(QWidget* parent)
    : QMainWindow(parent),
      m_module(new TComponent(nullptr)),
      m_components(new QListWidget),
      m_settings(new QFormLayout),
      m_name(new QLineEdit),
      m_className(new TOVValueListBox([this] { return OVTableNameValues(SelectedComponent()); },
                                      std::bind_front(&TOVWorkbenchForm::Run, this))),
      m_indexName(new QLineEdit),
      m_master(new QComboBox),
      m_masterField(new TOVValueListBox([this] { return OVMasterFieldValues(SelectedComponent()); },
                                        std::bind_front(&TOVWorkbenchForm::Run, this))) {
  setWindowTitle(QStringLiteral("Orvane Workbench"));
  m_module->SetName(QStringLiteral("Workbench"));
  m_module->SetDesigning(true);
  // The root and its child transaction are the fixed base of the module: new tables and services
  // join the child, and the Delete action refuses both.
  m_root = new TOVRootTransaction(m_module);
  m_root->SetName(QStringLiteral("RootTransaction"));
  m_transaction = new TOVTransaction(m_module);
  m_transaction->SetName(QStringLiteral("Transaction"));
  m_transaction->SetParentTransaction_(m_root);

  m_components->setObjectName(QStringLiteral("ComponentList"));
  auto* settings = new QWidget;
  settings->setLayout(m_settings);
  m_name->setReadOnly(true);
  m_settings->addRow(QStringLiteral("Name:"), m_name);
  m_settings->addRow(QStringLiteral("TableName:"), m_className);
  m_settings->addRow(QStringLiteral("IndexName:"), m_indexName);
  m_settings->addRow(QStringLiteral("MasterSource:"), m_master);
  m_settings->addRow(QStringLiteral("MasterField:"), m_masterField);
  m_properties =
      new TOVPropertyPanel(*m_module, std::bind_front(&TOVWorkbenchForm::Run, this), [this] { MarkModified(); });
  m_settings->addRow(m_properties);
  // editingFinished also fires when focus leaves the box without an edit, which is harmless
  // because ApplySettings compares before it writes.
  connect(m_indexName, &QLineEdit::editingFinished, this, [this] { Run([this] { ApplySettings(); }); });
  for (TOVValueListBox* box : {m_className, m_masterField})
    connect(box, &TOVValueListBox::Committed, this, [this] { Run([this] { ApplySettings(); }); });
  // This signal also fires when code refills the box; m_showing keeps ShowSettings from triggering
  // a write that way.
  connect(m_master, &QComboBox::currentIndexChanged, this, [this] { Run([this] { ApplySettings(); }); });
  auto* splitter = new QSplitter;
  splitter->addWidget(m_components);
  splitter->addWidget(settings);
  splitter->setSizes({260, 420});
  setCentralWidget(splitter);
  // RefreshList blocks this signal and makes the first two calls itself, so a step added here may
  // be needed there too.
  connect(m_components, &QListWidget::currentRowChanged, this, [this] {
    ShowSettings();
    UpdateCommands();
    emit SelectionChanged();
  });

  QMenu* component = menuBar()->addMenu(QStringLiteral("&Component"));
  component->addAction(QStringLiteral("New Table..."), this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("New Table"), QStringLiteral("Class:"),
                                               QLineEdit::Normal, QString(), &ok);
    // ok tells Cancel apart from an empty entry: an empty class name still makes a table, just
    // without a TableName.
    if (ok) Run([&] { SelectComponent(AddTable(name.trimmed())); });
  });
  component->addAction(QStringLiteral("New DB Service..."), this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("New DB Service"), QStringLiteral("Service:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok) Run([&] { SelectComponent(AddDBService(name.trimmed())); });
  });
  component->addAction(QStringLiteral("New Signal..."), this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("New Signal"), QStringLiteral("Signal:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok) Run([&] { SelectComponent(AddSignal(name.trimmed())); });
  });
  component->addAction(QStringLiteral("TreeView Picker Editor..."), this, [this] {
    Run([this] {
      // The editor works directly on the module's own levels and puts them back on Cancel, so only
      // OK counts as a modification.
      if (EditTreeViewPickerEditor(*m_module, OVModulePickerStructure(*m_module).Structure(), this)) MarkModified();
    });
  });
  component->addAction(QStringLiteral("New Net Graph"), this, [this] { SelectComponent(AddNetGraph()); });
  component->addSeparator();
  component->addAction(QStringLiteral("Delete"), this, [this] {
    TComponent* selected = SelectedComponent();
    if (!selected || selected == m_root || selected == m_transaction) return;
    // After Free the row still holds the old address, so the list has to be rebuilt before
    // anything uses the selection again.
    selected->Free();
    MarkModified();
    RefreshList();
  });
  component->addSeparator();
  component->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
  QMenu* table = menuBar()->addMenu(QStringLiteral("&Table"));
  AddCommand(table, QStringLiteral("Orvane Fields Editor..."), &TOVWorkbenchForm::OpenFieldsEditor);
  AddCommand(table, QStringLiteral("Filter Editor..."), &TOVWorkbenchForm::OpenFilterEditor);
  AddCommand(table, QStringLiteral("Index Editor..."), &TOVWorkbenchForm::OpenIndexEditor);
  AddCommand(table, QStringLiteral("Server Editor..."), &TOVWorkbenchForm::OpenServerEditor);
  AddCommand(table, QStringLiteral("Synchronize field lengths with schema"),
             &TOVWorkbenchForm::SynchronizeFieldLengths);
  AddCommand(table, QStringLiteral("Set indirect fields as non-mandatory"),
             &TOVWorkbenchForm::SetIndirectFieldsNonMandatory);
  QMenu* service = menuBar()->addMenu(QStringLiteral("&Service"));
  // The data names the kind this command needs; commands added without data are enabled for
  // tables.
  AddCommand(service, QStringLiteral("Orvane Service Editor..."), &TOVWorkbenchForm::OpenServiceEditor)
      ->setData(QStringLiteral("TOVDBService"));
  QMenu* signal = menuBar()->addMenu(QStringLiteral("S&ignal"));
  AddCommand(signal, QStringLiteral("Orvane Signal Editor..."), &TOVWorkbenchForm::OpenSignalEditor)
      ->setData(QStringLiteral("TOVSignal"));
  // A hidden memo that serves only as the subject of the color rules editor. Its menu action is
  // not registered through AddCommand, so it stays enabled whatever is selected.
  m_colorMemo = new TColorMemo(nullptr, this);
  m_colorMemo->hide();
  menuBar()->addMenu(QStringLiteral("&Memo"))->addAction(QStringLiteral("Color Rules Editor..."), this, [this] {
    Run([this] { OpenColorRulesEditor(); });
  });
  AddCommand(menuBar()->addMenu(QStringLiteral("&Graph")), QStringLiteral("Display Elements ..."),
             &TOVWorkbenchForm::OpenNetGraphEditor)
      ->setData(QStringLiteral("TOVNetGraph"));
  // Must come after setCentralWidget, since it adds its pane to that splitter, and before
  // RefreshList, so that its test components get rows.
  m_design = new TOVWorkbenchDesign(*this);
  RefreshList();
  statusBar()->showMessage(QStringLiteral("Components of the default connection chain"));
  resize(960, 460);
}

// The module has no owner, so it is freed here. The body runs before the base class deletes the
// child widgets, so the components go while the window's widgets still exist.
TOVWorkbenchForm::~TOVWorkbenchForm() { m_module->Free(); }

// Registers the action in m_commands, where UpdateCommands enables it by selection and Command
// finds it by caption. The caller may narrow it to one kind by setting the action's data.
QAction* TOVWorkbenchForm::AddCommand(QMenu* menu, const QString& caption, void (TOVWorkbenchForm::*command)()) {
  QAction* action = menu->addAction(caption, this, [this, command] { Run([this, command] { (this->*command)(); }); });
  m_commands.push_back(action);
  return action;
}

QAction* TOVWorkbenchForm::Command(const QString& caption) const {
  for (QAction* action : m_commands)
    if (action->text() == caption) return action;
  return nullptr;
}

// Runs the command at once, so callers may capture locals by reference. Qt does not support
// exceptions leaving a slot, hence the catch here; only those derived from std::exception are
// handled.
void TOVWorkbenchForm::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    QMessageBox::critical(this, windowTitle(), QString::fromUtf8(error.what()));
  }
}

// Takes the lowest free number from 1 upwards, so gaps are reused: with Table1 and Table3 present,
// the base Table gives Table2.
QString TOVWorkbenchForm::UniqueName(const QString& base) const {
  for (int n = 1;; ++n) {
    const QString name = base + QString::number(n);
    if (!m_module->FindComponent(name)) return name;
  }
}

TOVTable* TOVWorkbenchForm::AddTable(const QString& className, const QString& name) {
  auto* table = new TOVTable(m_module);
  table->SetName(name.isEmpty() ? UniqueName(QStringLiteral("Table")) : name);
  table->SetTransaction_(m_transaction);
  if (!className.isEmpty()) table->SetTableName(className);
  auto* source = new TDataSource(m_module);
  // The preview finds a table's data source by this name, for example Table1Source for Table1, so
  // the suffix must match the one in FollowSelection.
  source->SetName(table->Name() + QStringLiteral("Source"));
  source->SetDataSet(table);
  MarkModified();
  RefreshList();
  return table;
}

TOVDBService* TOVWorkbenchForm::AddDBService(const QString& serviceName) {
  auto* service = new TOVDBService(m_module);
  service->SetName(UniqueName(QStringLiteral("DBService")));
  service->SetTransaction_(m_transaction);
  service->SetServiceName(serviceName);
  MarkModified();
  RefreshList();
  return service;
}

// Unlike tables and services, a signal is not attached to the transaction.
TOVSignal* TOVWorkbenchForm::AddSignal(const QString& signalName) {
  auto* signal = new TOVSignal(m_module);
  signal->SetName(UniqueName(QStringLiteral("Signal")));
  signal->SetSignalName(signalName);
  MarkModified();
  RefreshList();
  return signal;
}

void TOVWorkbenchForm::MarkModified() {
  m_modified = true;
  // Qt shows the [*] placeholder as a modified mark only while windowModified is set. The initial
  // title has no placeholder, so it is replaced here.
  setWindowTitle(QStringLiteral("Orvane Workbench [*]"));
  setWindowModified(true);
}

void TOVWorkbenchForm::ComponentsChanged() {
  MarkModified();
  RefreshList();
}

// Rebuilds the rows from the module and selects the same component again if it is still there;
// otherwise no row is current.
void TOVWorkbenchForm::RefreshList() {
  TComponent* selected = SelectedComponent();
  // Without the blocker, clearing and reselecting would run the row handler on a half-built list.
  // It also keeps SelectionChanged from being emitted, so the settings and commands are brought up
  // to date by hand at the end.
  const QSignalBlocker quiet(m_components);
  m_components->clear();
  for (int i = 0; i < m_module->ComponentCount(); ++i) {
    TComponent* component = m_module->Components(i);
    const QString kind = KindOf(component);
    if (kind.isEmpty()) continue;
    auto* item = new QListWidgetItem(component->Name() + QStringLiteral(": ") + kind, m_components);
    // Stored as a void pointer made from TComponent* and cast back to exactly that type in
    // SelectedComponent. Storing a pointer to a derived class instead could yield a wrong address.
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(component));
    if (component == selected) m_components->setCurrentItem(item);
  }
  ShowSettings();
  UpdateCommands();
}

// Changing the row fires the list's handler, which updates settings, commands and preview. A
// component without a row leaves the selection as it is.
void TOVWorkbenchForm::SelectComponent(TComponent* component) {
  for (int i = 0; i < m_components->count(); ++i)
    if (m_components->item(i)->data(Qt::UserRole).value<void*>() == component) m_components->setCurrentRow(i);
}

TComponent* TOVWorkbenchForm::SelectedComponent() const {
  QListWidgetItem* item = m_components->currentItem();
  return item ? static_cast<TComponent*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TOVWorkbenchForm::ShowSettings() {
  // Refilling the boxes fires their change signals. Without this flag, clearing the master box
  // would call ApplySettings with an empty text, and the table would lose its MasterSource just by
  // being shown.
  m_showing = true;
  TComponent* selected = SelectedComponent();
  auto* table = dynamic_cast<TOVTable*>(selected);
  m_name->setText(selected ? selected->Name() : QString());
  for (QWidget* edit : std::initializer_list<QWidget*>{m_className, m_indexName, m_master, m_masterField})
    edit->setEnabled(table != nullptr);
  m_className->SetValue(table ? table->TableName() : QString());
  m_indexName->setText(table ? table->IndexName() : QString());
  m_masterField->SetValue(table ? table->MasterField() : QString());
  m_master->clear();
  // The empty first entry stands for no master; ApplySettings turns it into a null source.
  m_master->addItem(QString());
  if (table) {
    // The data sources that would not make the table its own master.
    m_master->addItems(OVMasterSourceValues(*m_module, {table}));
    if (table->MasterSource()) m_master->setCurrentIndex(m_master->findText(table->MasterSource()->Name()));
  }
  // The panel follows any selection, null included, while the rows above it are enabled only for
  // tables.
  m_properties->SetComponent(selected);
  m_showing = false;
}

// Writes the boxes to the selected table. Each property is compared first, so leaving a box
// untouched neither writes to the table nor marks the window modified.
void TOVWorkbenchForm::ApplySettings() {
  if (m_showing) return;
  auto* table = dynamic_cast<TOVTable*>(SelectedComponent());
  if (!table) return;
  bool changed = false;
  if (table->TableName() != m_className->Value().trimmed()) {
    // Closed first, so the table name is not changed under an open dataset.
    table->Close();
    table->SetTableName(m_className->Value().trimmed());
    changed = true;
  }
  // Stays null when the box is empty or its text names no data source in the module, which clears
  // the table's master.
  TDataSource* master = nullptr;
  if (!m_master->currentText().isEmpty())
    master = dynamic_cast<TDataSource*>(m_module->FindComponent(m_master->currentText()));
  if (table->MasterSource() != master) {
    table->SetMasterSource(master);
    changed = true;
  }
  if (table->MasterField() != m_masterField->Value().trimmed()) {
    table->SetMasterField(m_masterField->Value().trimmed());
    changed = true;
  }
  if (table->IndexName() != m_indexName->text().trimmed()) {
    table->SetIndexName(m_indexName->text().trimmed());
    changed = true;
  }
  if (changed) MarkModified();
  // Reads everything back, so the boxes show what the table really holds, and the master choices
  // are worked out anew.
  ShowSettings();
}

void TOVWorkbenchForm::UpdateCommands() {
  TComponent* selected = SelectedComponent();
  for (QAction* action : m_commands) {
    const QString kind = action->data().toString();
    // With a signal selected, the signal editor is enabled because its data equals the kind
    // TOVSignal, while the filter editor, having no data, asks for a table and is disabled. No
    // selection disables them all.
    action->setEnabled(selected && (kind.isEmpty() ? dynamic_cast<TOVTable*>(selected) != nullptr
                                                   : KindOf(selected) == kind));
  }
}

void TOVWorkbenchForm::OpenFieldsEditor() {
  TOVTable* table = OVCheckTable(SelectedComponent());
  if (!table) return;
  // The dialog is modeless and edits go on after this method returns, so modifications are
  // reported through the callback.
  auto* dialog = new TOVDataSetEditDlg(this, [this] { MarkModified(); });
  try {
    dialog->SetTable(table);
  } catch (...) {
    delete dialog;
    throw;
  }
  dialog->show();
}

void TOVWorkbenchForm::OpenFilterEditor() {
  TOVTable* table = OVCheckTable(SelectedComponent());
  if (!table) return;
  TOVFilterEditDlg dialog(this);
  dialog.Session = table->GetSession();
  dialog.TableName = table->TableName();
  dialog.Filter = &table->Filter();
  dialog.RootNode = table->Filter().Root();
  dialog.exec();
  // The root node is read back from the dialog however it was closed, and the window is marked
  // modified in either case.
  table->Filter().SetRoot(dialog.RootNode);
  MarkModified();
}

// Picks the index for the selected table. With a master table, the child index editor works on the
// pair of tables and returns an index path; without one, the plain editor returns an index name.
// Both end up in IndexName.
void TOVWorkbenchForm::OpenIndexEditor() {
  auto* table = dynamic_cast<TOVTable*>(SelectedComponent());
  if (!table) return;
  const ComPtr<IOVSession> session = table->GetTransaction()->Get_Session();
  if (!session) return;
  auto* master = dynamic_cast<TOVTable*>(table->GetMasterTable());
  // The child index editor is given the master by its table name, so a master without one stops
  // the command.
  if (master && master->TableName().isEmpty()) return;
  const QString owner = table->Owner() ? table->Owner()->Name() : QString();
  // For Table1 in this module the window title starts with "Workbench.Table1 - ".
  const QString prefix = owner + u'.' + table->Name() + QStringLiteral(" - ");
  QString indexName;
  if (master) {
    TOVChildIndexEditDlg editor(this);
    editor.setWindowTitle(prefix + editor.windowTitle());
    editor.Session = session;
    editor.MasterTableName = master->TableName();
    editor.SetMasterFieldName(table->MasterField());
    editor.DetailTableName = table->TableName();
    if (editor.exec() != QDialog::Accepted) return;
    indexName = editor.SelectedIndexPath();
  } else {
    TOVIndexEditDlg editor(this);
    editor.setWindowTitle(prefix + editor.windowTitle());
    editor.SetTable(table);
    if (editor.exec() != QDialog::Accepted) return;
    indexName = editor.SelectedIndexName();
  }
  // Accepting without a choice keeps the present index.
  if (indexName.isEmpty()) return;
  table->Close();
  table->SetIndexName(indexName);
  MarkModified();
  // The index box must be refreshed here: with the old name still in it, the next ApplySettings
  // would see a difference and write the old index back.
  ShowSettings();
}

void TOVWorkbenchForm::SynchronizeFieldLengths() {
  if (OVSynchronizeFieldLengthsCommand(SelectedComponent())) MarkModified();
}

void TOVWorkbenchForm::SetIndirectFieldsNonMandatory() {
  if (OVSetIndirectFieldsNonMandatoryCommand(SelectedComponent())) MarkModified();
}

void TOVWorkbenchForm::OpenServerEditor() {
  if (OVRunServerEditor(dynamic_cast<TOVTable*>(SelectedComponent()), this)) MarkModified();
}

void TOVWorkbenchForm::OpenServiceEditor() {
  // The viewer is modeless and frees itself on close; opening it does not mark the window
  // modified.
  ShowViewer<TOVDBServiceEditDlg>(this, dynamic_cast<TOVDBService*>(SelectedComponent()),
                                  &TOVDBServiceEditDlg::SetService);
}

void TOVWorkbenchForm::OpenSignalEditor() {
  ShowViewer<TOVSignalEditDlg>(this, dynamic_cast<TOVSignal*>(SelectedComponent()), &TOVSignalEditDlg::SetSignal);
}

void TOVWorkbenchForm::OpenColorRulesEditor() {
  TColorRulesEditorForm dialog(this);
  dialog.SetMemo(m_colorMemo);
  dialog.exec();
  MarkModified();
}

// Only adds the graph and refreshes the list; the menu action selects it afterwards through the
// returned pointer.
TOVNetGraph* TOVWorkbenchForm::AddNetGraph() {
  auto* graph = new TOVNetGraph(m_module);
  graph->SetName(UniqueName(QStringLiteral("NetGraph")));
  MarkModified();
  RefreshList();
  return graph;
}

void TOVWorkbenchForm::OpenNetGraphEditor() {
  auto* graph = dynamic_cast<TOVNetGraph*>(SelectedComponent());
  if (!graph) return;
  // The dialog edits the graph in place by reference; being modal, it is finished before this
  // method returns.
  TNetGraphEditorForm dialog(nullptr, *graph);
  dialog.ShowModal();
  MarkModified();
}
