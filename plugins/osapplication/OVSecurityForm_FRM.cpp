/*
 * Edits privileges: a tree on the left selects one, and a detail page shows its fields and its
 * arguments (operation, user, class, member, transaction kind). The data module holds the tables,
 * with argument rows following the current privilege. Operations and domains are read into lists
 * the form owns, and the combo boxes keep raw pointers into them, so a rebuilt list must be
 * followed by refilling the boxes. A tree selection starts a timer that loads the details. Edits
 * set ArgumentsModified, and saving replaces the privilege's argument rows. Loading, AddingNode
 * and SavingArguments keep the form's own changes from counting as edits.
 */
#include "plugins/osapplication/OVSecurityForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <map>
#include <set>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVAdministrationPage_UNT.h"
#include "plugins/osapplication/OVModalPrivilegePickerForm_FRM.h"

namespace {

// The stored domains of the filters.
constexpr int32_t StoredOperations = 10, StoredUsers = 12, StoredClasses = 13, StoredKinds = 15;
constexpr int32_t SelectPrivilegeCaption = 15638, NoneText = 15639, InsertHint = 14649, DeleteHint = 14650;
const QString RelationsVerbGUID = QStringLiteral("{1F767401-4CAB-11D2-9BC9-00805F4955AC}");
// Compared with the data of PageShownChannel, so that a pending reload runs when this page is the
// one shown and not another.
const QString SecurityPageGUID = QStringLiteral("{5068B401-3775-11D2-BC60-0008C710586E}");
const QString GroupsChangedChannel = QStringLiteral("{0153F626-4401-11D2-BC68-0008C710586E}");
const QString UsersChangedChannel = QStringLiteral("{0153F625-4401-11D2-BC68-0008C710586E}");
const QString BeforeCommitChannel = QStringLiteral("{0153F623-4401-11D2-BC68-0008C710586E}");
const QString PageShownChannel = QStringLiteral("{0153F624-4401-11D2-BC68-0008C710586E}");
const QString RefreshedChannel = QStringLiteral("{E7D1E9B1-6429-11D2-9BCF-00805F4955AC}");
const QString PrivilegeToken = QStringLiteral("SYSPrivilege.id");

// The channels the page listens on while a browser shows it.
QStringList SecurityChannels() {
  // One list serves both connecting in AfterConstruction and disconnecting in
  // BeforeUnregistrationFromContainer, so a channel added here is covered at both ends.
  return {BeforeCommitChannel, PageShownChannel, UsersChangedChannel, GroupsChangedChannel, RefreshedChannel};
}

using TTableSpec = TOVAdministrationTableSpec<TOVSecurityDataModule>;

// Read twice: the module resource makes the tables from it, and Construct adds their fields from
// it. A field that code here reads by name, such as "domainP.clsGroup", has to stand in the list
// of its table.
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVSecurityDataModule;
  static const std::vector<TTableSpec> specs = {
      {&M::PrivilegeTable, "PrivilegeTable", "SYSPrivilege", "", 0, false,
       {"allow", "id", "exceptionOfP", "exceptionPV.Count()", "ownerP.name", "exceptionOfP.name", "ownerP", "name"}},
      {&M::PrivArgTable, "PrivArgTable", "SYSPrivArg", "privArgPV", 10, false,
       {"privP", "operArgP", "domainP", "isEQ", "operArgP.classP.name", "domainP.clsGroup", "domainP.name",
        "domainP.[SYSMember].classP.name"}},
      {&M::UserLookupTable, "UserLookupTable", "SYSDomain", "primaryPV", 100, true, {"cls", "name", "clsGroup"}},
      {&M::OperTable, "OperTable", "SYSDomain", "", 100, true, {"id", "cls", "clsGroup", "name"}},
      {&M::OperArgTable, "OperArgTable", "SYSOperArg", "", 100, true, {"name", "classP.name", "id", "cls", "operP"}},
      {&M::ClassLookupTable, "ClassLookupTable", "SYSDomain", "primaryPV", 100, true, {"cls", "name", "clsGroup"}},
      {&M::MemberLookupTable, "MemberLookupTable", "SYSDomain", "primaryPV", 100, true,
       {"cls", "name", "clsGroup", "[SYSMember].classP.name"}},
      {&M::TrnKindLookupTable, "TrnKindLookupTable", "SYSDomain", "primaryPV", 100, true, {"cls", "name", "clsGroup"}},
      {&M::TreeViewPrivilegeTable, "TreeViewPrivilegeTable", "SYSPrivilege", "", 100, true,
       {"id", "exceptionOfP", "exceptionPV.Count()", "ownerP.name", "name"}},
      {&M::TreeViewFilteredPrivilegeTable, "TreeViewFilteredPrivilegeTable", "SYSPrivArg", "", 0, true,
       {"privP", "privP.name", "privP.exceptionOfP", "domainP.name", "domainP.cls", "domainP.clsGroup"}},
  };
  return specs;
}

// Makes the tables and the two data sources that Construct then links through the module's
// pointers, so this has to run before Construct.
const TFormResourceRegistration securityModuleResource(TOVSecurityDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVSecurityDataModule&>(instance);
  MakeAdministrationTables(module, TableSpecs());
  module.PrivilegeTable->SetAutoCommit(true);
  module.PrivilegeSource = MakeComponent<TDataSource>(module, QStringLiteral("PrivilegeSource"));
  module.OperSource = MakeComponent<TDataSource>(module, QStringLiteral("OperSource"));
});

const TFormResourceRegistration securityPageResource(TOVSecurityForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVSecurityForm&>(instance);
  form.SetCaption(QStringLiteral("Security"));
  form.resize(720, 460);
});

// Narrows the table to rows whose field equals the value. Each call adds a further condition, so a
// table that is filtered anew needs its Filter cleared first, as ApplyTreeFilter does.
void Equal(TOVTable& table, const char* field, const OleVariant& value) {
  AddOVFilter(table, QLatin1String(field), ovapicoEqual, value);
}

// The box entry of a domain item: its text and its place in the list.
int IndexOfName(const QComboBox* box, const QString& name) { return box->findText(name, Qt::MatchExactly); }

}  // namespace

// ---- data module

void TOVSecurityDataModule::Construct() {
  TOVDataModule::Construct();
  AddAdministrationFields(*this, TableSpecs());
  // Linking PrivArgTable to this source makes it a detail of PrivilegeTable: moving to another
  // privilege changes which argument rows are seen. LoadPrivilegeArguments, SavePrivilegeArguments
  // and DeletePrivilege rely on this and set no filter of their own.
  PrivilegeSource->SetDataSet(PrivilegeTable);
  PrivArgTable->SetMasterSource(PrivilegeSource);
  OperSource->SetDataSet(OperTable);
  PrivilegeTable->FieldByName(QStringLiteral("ownerP.name"))->SetReadOnly(true);
  // The page assigns OnPrivilegeNameChange only in its AfterConstruction, so the callback is
  // tested at the time of the event. The same holds for the delete callback below.
  PrivilegeTable->FieldByName(QStringLiteral("name"))->OnChange = [this](TField* field) {
    if (OnPrivilegeNameChange) OnPrivilegeNameChange(field);
  };
  ShowAccessRefusals(*PrivilegeTable);
  ShowAccessRefusals(*PrivArgTable);
  PrivilegeTable->BeforeDelete = [this](TDataSet* dataSet) {
    if (OnPrivilegeBeforeDelete) OnPrivilegeBeforeDelete(dataSet);
  };
}

void TOVSecurityDataModule::AfterConstruction() {
  TOVDataModule::AfterConstruction();
  const ComPtr<IOVSession> session = GetSession();
  // The filters keep the stored domains; their class ids are 650 higher.
  Equal(*OperTable, "clsGroup", StoredOperations + SecurityDomainOffset);
  // The sum turns the stored domain into the class id found in the rows: users are stored as 12
  // and filtered as 12 + 650 = 662, classes as 13 and filtered as 663.
  Equal(*UserLookupTable, "clsGroup", StoredUsers + SecurityDomainOffset);
  Equal(*ClassLookupTable, "clsGroup", StoredClasses + SecurityDomainOffset);
  Equal(*TrnKindLookupTable, "clsGroup", StoredKinds + SecurityDomainOffset);
  if (session) {
    // If SYSUser has descendant classes, rows whose class is exactly SYSUser are left out and
    // those of the descendants and of groups remain. Without descendants the condition is not
    // added, since it would remove the plain users themselves.
    const int32_t userClass = session->GetClassID(QStringLiteral("SYSUser"));
    const ComPtr<IOVStringList> descendants = session->GetDescendentNames(userClass, false);
    if (descendants && descendants->Get_Count() > 0)
      AddOVFilter(*UserLookupTable, QStringLiteral("cls"), ovapicoNotEqual, OleVariant(userClass));
    // Members have no stored domain number here; their class id comes from the session, so this
    // filter is set only when there is one.
    Equal(*MemberLookupTable, "clsGroup", session->GetClassID(QStringLiteral("SYSMember")));
  }
}

void TOVSecurityDataModule::OpenTables() {
  // The detail table PrivArgTable closes before its master PrivilegeTable, and opens after it in
  // the loop below, so it is not open while its master is closed.
  for (TOVTable* table : {PrivArgTable, PrivilegeTable, UserLookupTable, OperTable, TreeViewPrivilegeTable})
    table->Close();
  for (TOVTable* table : {PrivilegeTable, PrivArgTable, UserLookupTable, OperTable, TreeViewPrivilegeTable})
    table->Open();
  // Both tables have to be modifiable for the page to be editable, because saving a privilege
  // writes to both. It is worked out once the tables are open, and ApplyReadOnlyState must run
  // afterwards to pass it on to the controls.
  ReadOnly = !(PrivilegeTable->CanModify() && PrivArgTable->CanModify());
}

// Rebuilds the filter from UserFilter and FilterByGroup. Users and user groups share the SYSUser
// domain, so the class of the row tells them apart: "Sales" with FilterByGroup set matches rows
// named "Sales" whose class equals SYSDomainGroup, and without it those whose class differs. An
// empty UserFilter leaves the table closed, as CurrentTreeTable then picks the unfiltered one.
void TOVSecurityDataModule::ApplyTreeFilter() {
  TOVTable& table = *TreeViewFilteredPrivilegeTable;
  table.Close();
  table.Filter().Clear();
  if (UserFilter.isEmpty()) return;
  const ComPtr<IOVSession> session = GetSession();
  AddOVFilter(table, QStringLiteral("domainP.name"), ovapicoEqual, OleVariant(UserFilter));
  AddOVFilter(table, QStringLiteral("domainP.clsGroup"), ovapicoEqual,
              OleVariant(session ? session->GetClassID(QStringLiteral("SYSUser")) : -1));
  // Without a session -1 stands in for the class id, so the conditions are still complete when the
  // table opens.
  const int32_t groupClass = session ? session->GetClassID(QStringLiteral("SYSDomainGroup")) : -1;
  AddOVFilter(table, QStringLiteral("domainP.cls"), FilterByGroup ? ovapicoEqual : ovapicoNotEqual,
              OleVariant(groupClass));
  table.Open();
}

TOVTable* TOVSecurityDataModule::CurrentTreeTable() const {
  return UserFilter.isEmpty() ? TreeViewPrivilegeTable : TreeViewFilteredPrivilegeTable;
}

void TOVSecurityDataModule::RefreshPrivilegeTree() {
  // Closing and opening the table makes it read its rows again, so that the tree built next shows
  // privileges that were added, renamed or deleted.
  TOVTable* table = CurrentTreeTable();
  table->Close();
  table->Open();
}

void TOVSecurityDataModule::ReopenAllTables() { ReopenActiveTables(*this); }

// ---- page

TOVSecurityForm::TOVSecurityForm(const TOVContainedFormArgs& args) : TOVAdministrationInnerForm(args) {
  // Stays true until the end of AfterConstruction, so that filling boxes and opening tables does
  // not mark the privilege as modified or start the selection timer.
  Loading = true;
  PrivilegeDataSource = new TDataSource(this);
  PrivilegeDataSource->SetName(QStringLiteral("PrivilegeDataSource"));

  auto* left = MakeControl<TPanel>(this, this, QStringLiteral("PrivilegesPanel"));
  left->SetAlign(alLeft);
  left->SetWidth(250);
  left->SetCaption(QString());
  // Panels aligned to the top stack the later above the earlier.
  FilterPanel = MakeControl<TPanel>(this, left, QStringLiteral("FilterPanel"));
  FilterPanel->SetAlign(alTop);
  FilterPanel->SetHeight(58);
  FilterPanel->SetCaption(QString());
  auto* filterLabel = MakeControl<TLabel>(this, FilterPanel, QStringLiteral("FilterLabel"), 6, 6, 40, 17);
  filterLabel->SetCaption(QStringLiteral("Filter"));
  FilterEdit = MakeControl<TEdit>(this, FilterPanel, QStringLiteral("FilterEdit"), 48, 4, 100, 21);
  ApplyFilterButton = MakeControl<TSpeedButton>(this, FilterPanel, QStringLiteral("ApplyFilterButton"), 152, 3, 44, 22);
  ApplyFilterButton->setText(QStringLiteral("Apply"));
  ClearFilterButton = MakeControl<TSpeedButton>(this, FilterPanel, QStringLiteral("ClearFilterButton"), 198, 3, 44, 22);
  ClearFilterButton->setText(QStringLiteral("Clear"));
  FilterUserRadio = new QRadioButton(QStringLiteral("User"), FilterPanel);
  FilterUserRadio->setObjectName(QStringLiteral("FilterUserRadio"));
  FilterUserRadio->setGeometry(48, 32, 70, 20);
  FilterUserRadio->setChecked(true);
  FilterGroupRadio = new QRadioButton(QStringLiteral("User Group"), FilterPanel);
  FilterGroupRadio->setObjectName(QStringLiteral("FilterGroupRadio"));
  FilterGroupRadio->setGeometry(120, 32, 100, 20);
  const TOVAdministrationTreePane pane =
      AddAdministrationTreePane(this, left, QStringLiteral("PrivilegesTitlePanel"), QStringLiteral("Privileges"),
                                QStringLiteral("NewButton"), QStringLiteral("PrivilegeTree"));
  NewButton = pane.AddButton;
  NewButton->setText(QStringLiteral("+"));
  DeleteButton = pane.DeleteButton;
  DeleteButton->setText(QStringLiteral("-"));
  PrivilegeTree = pane.Tree;

  DetailPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("DetailPageControl"));
  DetailPageControl->SetAlign(alClient);
  DetailSheet = AddAdministrationSheet(this, DetailPageControl, QStringLiteral("DetailSheet"), QStringLiteral("Detail"));
  EmptySheet = AddEmptySheet(this, DetailPageControl);

  auto* description = MakeControl<TGroupBox>(this, DetailSheet, QStringLiteral("DescriptionGroupBox"), 6, 6, 440, 110);
  description->setTitle(QStringLiteral("Description"));
  int top = 22;
  // Adds a label and a bound edit at the current height, then moves top down by 28 for the next
  // row. The rows land at 22, 50 and 78.
  const auto row = [&](QWidget* parent, const char* name, const char* caption, const char* field, int width) {
    auto* label = MakeControl<TLabel>(this, parent, QLatin1String(name) + QStringLiteral("Label"), 10, top + 3, 100, 17);
    label->SetCaption(QLatin1String(caption));
    auto* edit = MakeControl<TOVDBEdit>(this, parent, QLatin1String(name), 112, top, width, 21);
    edit->SetDataSource(PrivilegeDataSource);
    edit->SetDataField(QLatin1String(field));
    top += 28;
    return edit;
  };
  NameDBEdit = row(description, "NameDBEdit", "Name:", "name", 310);
  OwnerDBEdit = row(description, "OwnerDBEdit", "Owner:", "ownerP.name", 310);
  OwnerDBEdit->SetReadOnly(true);
  ExceptionOfDBEdit = row(description, "ExceptionOfDBEdit", "Exception of:", "exceptionOfP.name", 284);
  ExceptionOfDBEdit->SetReadOnly(true);
  // top has already moved past the last row, so top - 28 = 106 - 28 = 78 puts the button beside
  // the "Exception of" edit, which ends at 112 + 284 = 396.
  ExceptionOfButton = MakeControl<TButton>(this, description, QStringLiteral("ExceptionOfButton"), 398, top - 28, 24, 21);
  ExceptionOfButton->SetCaption(QStringLiteral("..."));

  auto* definition = MakeControl<TGroupBox>(this, DetailSheet, QStringLiteral("DefinitionGroupBox"), 6, 122, 440, 220);
  definition->setTitle(QStringLiteral("Definition"));
  const char* names[] = {"OperationCombo", "UserCombo", "ClassCombo", "MemberCombo", "TrnKindCombo"};
  const char* captions[] = {"Operation:", "User:", "Class:", "Member:", "Transaction Kind:"};
  top = 22;
  // The names and captions follow the order of the row constants arOperation to arKind, since the
  // same index later selects m_combos, ArgumentLabel and the radio buttons. Changing one order
  // without the other would bind a box to the wrong kind of argument.
  for (int i = 0; i < 5; ++i) {
    ArgumentLabel[i] = MakeControl<TLabel>(this, definition, QLatin1String(names[i]) + QStringLiteral("Label"), 10,
                                           top + 3, 100, 17);
    ArgumentLabel[i]->SetCaption(QLatin1String(captions[i]));
    auto* box = new QComboBox(definition);
    box->setObjectName(QLatin1String(names[i]));
    box->setGeometry(112, top, 180, 22);
    box->setIconSize(QSize(16, 16));
    m_combos[i] = box;
    // The operation row gets no Equal/Different pair. Code that walks the radio arrays therefore
    // starts at arUser or skips arOperation.
    if (i > 0) {
      // Qt makes radio buttons exclusive among those with the same parent. A widget of its own for
      // each pair keeps a choice in one row from clearing the others, and lets the pair be enabled
      // or hidden as one.
      auto* pair = new QWidget(definition);
      pair->setGeometry(298, top, 136, 22);
      EqualRadio[i] = new QRadioButton(QStringLiteral("Equal"), pair);
      EqualRadio[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Equal"));
      EqualRadio[i]->setGeometry(0, 1, 60, 20);
      EqualRadio[i]->setChecked(true);
      DifferentRadio[i] = new QRadioButton(QStringLiteral("Different"), pair);
      DifferentRadio[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Different"));
      DifferentRadio[i]->setGeometry(62, 1, 74, 20);
      // The clicked signal comes from the user and not from setChecked, so loading a privilege
      // into the buttons does not mark it as modified.
      for (QRadioButton* radio : {EqualRadio[i], DifferentRadio[i]})
        QObject::connect(radio, &QRadioButton::clicked, this, [this] { MarkModified(); });
    }
    top += 30;
  }
  OperationCombo = m_combos[arOperation];
  UserCombo = m_combos[arUser];
  ClassCombo = m_combos[arClass];
  MemberCombo = m_combos[arMember];
  TrnKindCombo = m_combos[arKind];
  AllowDBCheckBox = MakeControl<TOVDBCheckBox>(this, definition, QStringLiteral("AllowDBCheckBox"), 112, top, 120, 21);
  AllowDBCheckBox->SetCaption(QStringLiteral("Allow"));
  AllowDBCheckBox->SetDataSource(PrivilegeDataSource);
  AllowDBCheckBox->SetDataField(QStringLiteral("allow"));
  RelationsButton = MakeControl<TButton>(this, DetailSheet, QStringLiteral("RelationsButton"), 6, 350, 240, 25);
  RelationsButton->SetCaption(QStringLiteral("Applet/Action and Class Relations..."));

  // Starting a running timer restarts it, so moving quickly through the tree loads only the
  // privilege on which the selection rests for 500 ms.
  SelectionTimer.setSingleShot(true);
  SelectionTimer.setInterval(500);
  QObject::connect(&SelectionTimer, &QTimer::timeout, this, [this] { ShowSelectedPrivilege(); });
}

void TOVSecurityForm::AfterConstruction() {
  Traced("Create", [&] {
    TOVAdministrationInnerForm::AfterConstruction();
    // The transaction kind row is hidden when the browser does not handle multiple documents. Its
    // box stays in m_combos and is still filled, loaded and saved like the others.
    if (const ComPtr<IOVBrowserForm> browser = GetBrowserForm(); browser && !browser->Get_MultipleDocuments()) {
      ArgumentLabel[arKind]->setVisible(false);
      TrnKindCombo->setVisible(false);
      EqualRadio[arKind]->parentWidget()->setVisible(false);
    }
    LoadGroupTypeCaptions(GetIntlService().get());
    // The code alone switches between the detail and the empty sheet, according to the tree
    // selection, so the tabs are not offered to the user.
    DetailPageControl->TabBar()->hide();
    DetailPageControl->SetActivePage(EmptySheet);
    ConnectPageChannels(*this, SecurityChannels(), true);
    TOVSecurityDataModule* module = Module();
    // Repeats a name being typed in the privilege's tree node. Field changes outside edit mode,
    // such as moving to another record, are ignored, and AddingNode keeps the node's own change
    // from being taken as a user action.
    module->OnPrivilegeNameChange = [this](TField* field) {
      if (AddingNode || !IsEditMode(Module()->PrivilegeTable->State())) return;
      AddingNode = true;
      auto done = qScopeGuard([this] { AddingNode = false; });
      if (QTreeWidgetItem* node = FindPrivilegeNode(PrivilegeTree, Module()->PrivilegeTable->GetRecordID()))
        node->setText(0, field->AsString());
    };
    // The deleted privilege's unsaved arguments are dropped, or the next ShowSelectedPrivilege
    // would write them to whichever privilege is then current. The lists and tree are rebuilt the
    // next time the page is shown.
    module->OnPrivilegeBeforeDelete = [this](TDataSet*) {
      ArgumentsModified = false;
      ReloadPending = true;
    };
    // The order matters from here on: opening the tables sets ReadOnly for ApplyReadOnlyState, the
    // lists must exist before the boxes point into them, and the tree is filled before its
    // selection signal is connected below.
    module->OpenTables();
    ApplyReadOnlyState();
    CreateAllLookupLists();
    LoadToolBarBitmaps();
    FillLookupComboBoxes();
    RefreshTree();

    QObject::connect(PrivilegeTree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                       // Selection changes made by the code, while it rebuilds the tree, saves or
                       // loads, must neither save anything nor start the timer.
                       if (AddingNode || SavingArguments || Loading) return;
                       // The old selection stays when its arguments cannot be saved.
                       if (ArgumentsModified && previous &&
                           !SaveBeforeLeaving(PrivilegeTree, previous, AddingNode, [this] { SavePrivilegeArguments(); }))
                         return;
                       SelectionTimer.start();
                     });
    QObject::connect(OperationCombo, &QComboBox::currentIndexChanged, this, [this] { OperationChange(); });
    // Only the rows after the operation use ArgumentBoxChange; the operation has a handler of its
    // own because it decides which of these rows are available.
    for (int row = arUser; row <= arKind; ++row)
      QObject::connect(m_combos[row], &QComboBox::currentIndexChanged, this, [this, row] { ArgumentBoxChange(row); });
    // Typing in the name or clicking Allow puts PrivilegeTable into edit mode. Counting that as
    // modified lets SavePrivilegeArguments, which posts the record, cover the privilege's own
    // fields too.
    PrivilegeDataSource->OnStateChange = [this](TObject*) {
      if (IsEditMode(Module()->PrivilegeTable->State()) && !Loading && !AddingNode) ArgumentsModified = true;
    };
    NewButton->OnClick = [this](TObject*) { NewPrivilege(); };
    DeleteButton->OnClick = [this](TObject*) { DeletePrivilege(); };
    ExceptionOfButton->OnClick = [this](TObject*) { ChangeExceptionOf(); };
    ApplyFilterButton->OnClick = [this](TObject*) { ApplyFilter(); };
    // Only the text is emptied. The filter in force stays until Apply is pressed and ApplyFilter
    // sees the empty text.
    ClearFilterButton->OnClick = [this](TObject*) { FilterEdit->SetText(QString()); };
    FilterEdit->OnChange = [this](TObject*) { UpdateFilterButtons(); };
    for (QRadioButton* radio : {FilterUserRadio, FilterGroupRadio})
      QObject::connect(radio, &QRadioButton::toggled, this, [this] { UpdateFilterButtons(); });
    RelationsButton->OnClick = [this](TObject*) {
      if (const ComPtr<IOVBrowserForm> browser = GetBrowserForm())
        browser->ExecuteVerb(RelationsVerbGUID, QueryTo<IOVContainerForm>(ContainerForm.get()).get());
    };
    UpdateFilterButtons();
    // Whatever was marked during the setup is not a user's edit. From the next line on, changes
    // count.
    ArgumentsModified = false;
    Loading = false;
    NewButton->setToolTip(AdministrationText(*this, InsertHint, "Insert record"));
    DeleteButton->setToolTip(AdministrationText(*this, DeleteHint, "Delete record"));
  });
}

TOVSecurityForm::~TOVSecurityForm() = default;

void TOVSecurityForm::BeforeUnregistrationFromContainer() {
  TOVAdministrationInnerForm::BeforeUnregistrationFromContainer();
  ConnectPageChannels(*this, SecurityChannels(), false);
}

// Gives null when the data module is missing or of another type. UpdateFilterButtons tests for
// that; most other methods use the result directly and need the module to be there.
TOVSecurityDataModule* TOVSecurityForm::Module() const { return dynamic_cast<TOVSecurityDataModule*>(DataModule); }

void TOVSecurityForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  // Write access is asked only for the classes marked true: domain groups, privileges and their
  // arguments. The rest are only looked up.
  const struct {
    const char* name;
    bool write;
  } classes[] = {{"SYSClass", false},  {"SYSMember", false},   {"SYSUser", false},   {"SYSDomainGroup", true},
                 {"SYSOperArg", false}, {"SYSPrivilege", true}, {"SYSPrivArg", true}};
  for (const auto& c : classes) list.Add(OleVariant(QLatin1String(c.name)), c.write, false);
}

template <class F>
void TOVSecurityForm::Traced(const char* operation, F&& body) {
  TracedOperation(*this, "TOVSecurityForm", this, operation, body);
}

// ---- lookup lists

void TOVSecurityForm::CreateAllLookupLists() {
  // This replaces the entries the combo boxes point to, so FillLookupComboBoxes must follow before
  // ChosenEntry is used again.
  Traced("CreateAllLookupLists", [&] {
    TOVSecurityDataModule* module = Module();
    CreateOperationList();
    CreateLookupList(Users, *module->UserLookupTable);
    CreateLookupList(Classes, *module->ClassLookupTable);
    CreateLookupList(Members, *module->MemberLookupTable);
    CreateLookupList(TransactionKinds, *module->TrnKindLookupTable);
  });
}

// Reads the operations and operation groups together with their arguments. The arguments decide
// later which boxes an operation enables and which argument id a saved row gets. OperArgTable is
// reused for each operation, so it is closed and its filter and master are reset every time round.
void TOVSecurityForm::CreateOperationList() {
  Traced("CreateOperationList", [&] {
    Operations.clear();
    TOVSecurityDataModule* module = Module();
    const ComPtr<IOVSession> session = GetSession();
    const int32_t operationClass = StoredOperations + SecurityDomainOffset;
    TOVTable& opers = *module->OperTable;
    TOVTable& args = *module->OperArgTable;
    if (!opers.Active()) opers.Open();
    for (opers.First(); !opers.Eof(); opers.Next()) {
      const QString name = opers.FieldByName(QStringLiteral("name"))->AsString();
      const int32_t cls = opers.FieldByName(QStringLiteral("cls"))->AsInteger();
      // Only plain operations with these four names are left out. A group that has such a name is
      // of another class and is kept.
      if (cls == operationClass && QStringList({"Add", "Del", "Get", "Set"}).contains(name)) continue;
      auto operation = std::make_unique<TOVSysOperation>();
      operation->Name = name;
      operation->ID = opers.GetRecordID();
      operation->GroupClassID = opers.FieldByName(QStringLiteral("clsGroup"))->AsInteger();
      operation->IsGroup = IsDomainGroupClass(session.get(), cls);
      // A group's arguments are linked to it; an operation's point at it.
      args.Close();
      args.Filter().Clear();
      args.SetMasterSource(nullptr);
      if (operation->IsGroup) {
        // OperSource follows the cursor of OperTable, so opening the table gives the arguments of
        // the group the loop stands on.
        args.SetMasterSource(module->OperSource);
        args.SetIndexName(QStringLiteral("[SYSDomainGroup].operArgPV"));
      } else {
        args.SetIndexName(QString());
        AddOVFilter(args, QStringLiteral("operP"), ovapicoEqual, OleVariant(operation->ID));
      }
      args.Open();
      for (args.First(); !args.Eof(); args.Next()) {
        auto argument = std::make_unique<TOVSysOperationArg>();
        argument->Name = args.FieldByName(QStringLiteral("name"))->AsString();
        argument->ID = args.FieldByName(QStringLiteral("id"))->AsInteger();
        argument->GroupClassID = args.FieldByName(QStringLiteral("cls"))->AsInteger();
        argument->ClassName = args.FieldByName(QStringLiteral("classP.name"))->AsString();
        operation->Args.push_back(std::move(argument));
      }
      args.Close();
      Operations.push_back(std::move(operation));
    }
  });
}

void TOVSecurityForm::CreateLookupList(TOVSysDomainList& list, TOVTable& table) {
  Traced("CreateLookupList", [&] {
    list.clear();
    const ComPtr<IOVSession> session = GetSession();
    // The table passed in tells members from the other lists, as only members are limited to the
    // required fields and carry their class in the name.
    const bool members = &table == Module()->MemberLookupTable;
    // Members: the fields the loaded data applets require, and member groups.
    std::set<std::pair<QString, QString>> required;
    // The list holds class names, each with a list of its field names, and is flattened into pairs
    // for a quick test. If no list comes back, the set stays empty and only member groups pass.
    if (members)
      if (std::unique_ptr<TStringList> fields = GetAllRequiredFields(GetBrowserForm().get(), session.get())) {
        for (int i = 0; i < fields->Count(); ++i)
          if (auto* names = dynamic_cast<TStringList*>(fields->Objects(i)))
            for (int j = 0; j < names->Count(); ++j) required.emplace(fields->Strings(i), names->Strings(j));
        FreeRequiredFieldList(fields);
      }
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      auto entry = std::make_unique<TOVSysDomain>();
      entry->IsGroup = IsDomainGroupClass(session.get(), table.FieldByName(QStringLiteral("cls"))->AsInteger());
      // For a plain member the name is then prefixed with its class, so "Start" of class "Task" is
      // listed as "Task.Start" and members of different classes stay distinct.
      // LoadPrivilegeArguments builds the same text to find the entry, so both must change
      // together.
      entry->Name = table.FieldByName(QStringLiteral("name"))->DisplayText();
      if (members && !entry->IsGroup) {
        const QString owner = table.FieldByName(QStringLiteral("[SYSMember].classP.name"))->AsString();
        if (!required.count({owner, entry->Name})) continue;
        entry->Name = owner + u'.' + entry->Name;
      }
      entry->ID = table.GetRecordID();
      entry->GroupClassID = table.FieldByName(QStringLiteral("clsGroup"))->AsInteger();
      list.push_back(std::move(entry));
    }
    table.Close();
  });
}

const TOVSysDomainList& TOVSecurityForm::ListOf(int row) const {
  // The operation row is not served here: operations are kept in their own list with their
  // arguments, and arOperation would fall through to the transaction kinds.
  switch (row) {
    case arUser: return Users;
    case arClass: return Classes;
    case arMember: return Members;
    default: return TransactionKinds;
  }
}

void TOVSecurityForm::FillLookupComboBoxes() {
  Traced("FillLookupComboBoxes", [&] {
    const ComPtr<IOVSession> session = GetSession();
    const QStringList images = GroupTypeImageNames();
    // The image list holds two names per group type, the single item first and the group after it:
    // type 2 uses index 4 for an item and 5 for a group. An entry whose type cannot be found gets
    // no icon but stays in the list.
    const auto icon = [&](const TOVSysDomain& entry) {
      int type = 0;
      try {
        type = GetGroupTypeWithClassType(session.get(), entry.GroupClassID);
      } catch (const Exception&) {
        return QIcon();
      }
      return ResourceIcon(*this, images.value(type * 2 + (entry.IsGroup ? 1 : 0)));
    };
    // The former value is put back, not false, because AfterConstruction calls this while it is
    // still loading.
    const bool wasLoading = Loading;
    Loading = true;
    auto loaded = qScopeGuard([&] { Loading = wasLoading; });
    for (int row = arOperation; row <= arKind; ++row) {
      QComboBox* box = m_combos[row];
      // Clearing and filling a box changes its current index. Without the blocker each change
      // would call OperationChange or ArgumentBoxChange while the boxes are only half filled.
      const QSignalBlocker quiet(box);
      box->clear();
      // All rows but the operation start with "(none)", whose data is a zero pointer. Hence index
      // 0 means no argument there, and the code tests for an index above 0, while index 0 of the
      // operation box is a real operation.
      if (row != arOperation) box->addItem(AdministrationText(*this, NoneText, "(none)"), QVariant::fromValue<quintptr>(0));
      if (row == arOperation)
        for (const auto& operation : Operations)
          box->addItem(icon(*operation), operation->Name, QVariant::fromValue(quintptr(operation.get())));
      else
        for (const auto& entry : ListOf(row))
          box->addItem(icon(*entry), entry->Name, QVariant::fromValue(quintptr(entry.get())));
    }
  });
}

void TOVSecurityForm::LoadToolBarBitmaps() {
  Traced("LoadToolBarBitmaps", [&] {
    LoadSpeedButtonGlyph(NewButton, QStringLiteral("COVBMP_CMN_SMALL_ADD"));
    LoadSpeedButtonGlyph(DeleteButton, QStringLiteral("COVBMP_CMN_SMALL_DELETE"));
    LoadSpeedButtonGlyph(ApplyFilterButton, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
    LoadSpeedButtonGlyph(ClearFilterButton, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  });
}

// Gives null both for an empty box and for "(none)", as the stored zero turns into a null pointer.
// The entry belongs to the form's lists and is valid only until they are rebuilt.
const TOVSysDomain* TOVSecurityForm::ChosenEntry(int row) const {
  QComboBox* box = m_combos[row];
  if (box->currentIndex() < 0) return nullptr;
  return reinterpret_cast<const TOVSysDomain*>(box->currentData().value<quintptr>());
}

// ---- tree and details

void TOVSecurityForm::RefreshTree() {
  TOVSecurityDataModule* module = Module();
  // Read before the tree is rebuilt, since the nodes are replaced. The privilege is found again by
  // its id below.
  const int32_t selected = SelectedPrivilegeID();
  // NewPrivilege calls this with AddingNode already set, so the former value is restored. While it
  // is set the selection signal is ignored, so a caller that wants the details renewed has to call
  // ShowSelectedPrivilege itself.
  const bool wasAdding = AddingNode;
  AddingNode = true;
  auto done = qScopeGuard([&] { AddingNode = wasAdding; });
  module->RefreshPrivilegeTree();
  if (!FilterActive) {
    FillPrivilegeTree(PrivilegeTree, *module->TreeViewPrivilegeTable, -1);
  } else {
    // The privileges with an argument on the user or group, each once.
    PrivilegeTree->clear();
    auto* top = new QTreeWidgetItem(PrivilegeTree, {QStringLiteral("Privileges")});
    top->setData(0, Qt::UserRole, -1);
    TOVTable& rows = *module->TreeViewFilteredPrivilegeTable;
    // A privilege can have several arguments that match, so the same id may come up more than
    // once: rows with ids 7, 7 and 9 give two nodes. They are listed flat under the top node,
    // without nesting exceptions.
    std::set<int32_t> seen;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const int32_t id = rows.FieldByName(QStringLiteral("privP"))->AsInteger();
      if (!seen.insert(id).second) continue;
      auto* node = new QTreeWidgetItem(top, {rows.FieldByName(QStringLiteral("privP.name"))->AsString()});
      node->setData(0, Qt::UserRole, id);
    }
    top->setExpanded(true);
  }
  const QIcon folder = ResourceIcon(*this, QStringLiteral("COVBMP_SECURITY_FOLDER"));
  const QIcon privilege = ResourceIcon(*this, QStringLiteral("COVBMP_SECURITY"));
  for (QTreeWidgetItemIterator it(PrivilegeTree); *it; ++it) (*it)->setIcon(0, (*it)->parent() ? privilege : folder);
  PrivilegeTree->expandAll();
  // If the former privilege is no longer in the tree, for instance because a filter left it out,
  // the top node is selected.
  QTreeWidgetItem* node = selected >= 0 ? FindPrivilegeNode(PrivilegeTree, selected) : nullptr;
  PrivilegeTree->setCurrentItem(node ? node : PrivilegeTree->topLevelItem(0));
}

int32_t TOVSecurityForm::SelectedPrivilegeID() const {
  const QTreeWidgetItem* node = PrivilegeTree->currentItem();
  // The top node stands for no privilege, so it gives -1 just as an empty selection does.
  return node && node->parent() ? node->data(0, Qt::UserRole).toInt() : -1;
}

void TOVSecurityForm::ShowSelectedPrivilege() {
  // A direct call makes a waiting timer needless; stopping it avoids loading the same privilege a
  // second time.
  SelectionTimer.stop();
  // This must come before FindRecordID below. PrivilegeTable still stands on the former privilege,
  // although the tree already shows the new one, and the arguments are written to the record the
  // table stands on.
  if (ArgumentsModified) SavePrivilegeArguments();
  const int32_t id = SelectedPrivilegeID();
  TOVSecurityDataModule* module = Module();
  if (id >= 0) {
    PrivilegeDataSource->SetDataSet(module->PrivilegeTable);
    DetailPageControl->SetActivePage(DetailSheet);
  } else {
    // Without a data set the bound edits show nothing, so they cannot change a privilege while the
    // top node is selected.
    PrivilegeDataSource->SetDataSet(nullptr);
    DetailPageControl->SetActivePage(EmptySheet);
  }
  DeleteButton->setEnabled(id >= 0 && !module->ReadOnly);
  if (id < 0) return;
  Loading = true;
  auto loaded = qScopeGuard([this] { Loading = false; });
  // Moving the master also brings PrivArgTable to this privilege's rows, which
  // LoadPrivilegeArguments then reads.
  module->PrivilegeTable->FindRecordID(id);
  LoadPrivilegeArguments();
}

void TOVSecurityForm::LoadPrivilegeArguments() {
  const ComPtr<IOVSession> session = GetSession();
  // Rows without a stored argument keep these defaults: position 0, which is "(none)" except in
  // the operation box, and Equal.
  int positions[5] = {0, 0, 0, 0, 0};
  bool equal[5] = {true, true, true, true, true};
  TOVTable& args = *Module()->PrivArgTable;
  // Indexed by group type: 0 operation, 1 transaction kind, 2 user, 3 class, 4 member.
  // OperationChange pairs rows with the same numbers, so the two tables must agree.
  static const int rowOfType[OVGroupTypeCount] = {arOperation, arKind, arUser, arClass, arMember};
  for (args.First(); !args.Eof(); args.Next()) {
    const int type = GetGroupTypeWithClassType(session.get(), args.FieldByName(QStringLiteral("domainP.clsGroup"))->AsInteger());
    const int row = rowOfType[type];
    const QString name = args.FieldByName(QStringLiteral("domainP.name"))->AsString();
    int at = -1;
    // Members are listed with their class in front, but member groups under their bare name, so
    // the bare name is tried when the first search finds nothing.
    if (row == arMember) {
      const QString owner = args.FieldByName(QStringLiteral("domainP.[SYSMember].classP.name"))->AsString();
      if (!owner.isEmpty()) at = IndexOfName(MemberCombo, owner + u'.' + name);
      if (at < 0) at = IndexOfName(MemberCombo, name);
    } else {
      at = IndexOfName(m_combos[row], name);
    }
    // A name that is not in the box gives -1 and is raised to 0, the same position as for a
    // missing argument.
    positions[row] = std::max(at, 0);
    equal[row] = args.FieldByName(QStringLiteral("isEQ"))->AsBoolean();
  }
  for (int row = arOperation; row <= arKind; ++row) {
    // The handlers are held back while the five boxes are set one by one. OperationChange is then
    // called once at the end, when all of them have their values.
    const QSignalBlocker quiet(m_combos[row]);
    m_combos[row]->setCurrentIndex(m_combos[row]->count() ? positions[row] : -1);
    if (row != arOperation) (equal[row] ? EqualRadio[row] : DifferentRadio[row])->setChecked(true);
  }
  OperationChange();
}

// Offers only the argument rows the chosen operation takes. It collects the group types of the
// operation's arguments, then enables or empties each row accordingly. An operation with arguments
// of types 2 and 3 leaves user and class available and empties member and transaction kind.
void TOVSecurityForm::OperationChange() {
  MarkModified();
  std::set<int> types;
  if (const auto* operation = static_cast<const TOVSysOperation*>(ChosenEntry(arOperation)))
    for (const auto& argument : operation->Args) try {
        // An argument whose class name has no group type throws here; it is passed over and the
        // other arguments still count.
        types.insert(GetGroupTypeByName(argument->ClassName));
      } catch (const Exception&) {
      }
  const bool readOnly = Module()->ReadOnly;
  const std::pair<int, int> rows[] = {{arUser, 2}, {arClass, 3}, {arMember, 4}, {arKind, 1}};
  for (const auto& [row, type] : rows) {
    QComboBox* box = m_combos[row];
    const bool present = types.count(type) > 0;
    {
      // ArgumentBoxChange is called explicitly below, once for each row, so the signals of these
      // index changes are held back.
      const QSignalBlocker quiet(box);
      // Under a filter the user box is locked, so the user cannot turn the argument the filter
      // looks for into another one.
      box->setEnabled(present && !(readOnly || (row == arUser && FilterActive)));
      if (present && box->currentIndex() < 0) box->setCurrentIndex(0);
      // Index -1 leaves the box blank. Like "(none)" it is not above 0, so SavePrivilegeArguments
      // writes no row for it.
      if (!present) box->setCurrentIndex(-1);
    }
    ArgumentLabel[row]->setEnabled(present);
    EqualRadio[row]->parentWidget()->setEnabled(present && !readOnly);
    ArgumentBoxChange(row);
  }
  if (!Loading) SignalDataChange();
}

void TOVSecurityForm::ArgumentBoxChange(int row) {
  // Equal or Different means something only with an entry chosen, so "(none)" at 0 and a blank box
  // at -1 both disable the pair. This also overrides what OperationChange has just set for it.
  const bool chosen = m_combos[row]->currentIndex() > 0;
  EqualRadio[row]->parentWidget()->setEnabled(chosen && !Module()->ReadOnly);
  MarkModified();
  if (!Loading) SignalDataChange();
}

void TOVSecurityForm::MarkModified() {
  // These flags are set while the form itself changes the controls. Without the test, showing a
  // privilege would already make it count as edited.
  if (AddingNode || SavingArguments || Loading) return;
  ArgumentsModified = true;
  SignalDataChange();
}

void TOVSecurityForm::SignalDataChange() {
  if (BRTriggerTransaction) BRTriggerTransaction->NotifyDataChange(nullptr, false);
}

// Replaces all argument rows of the current privilege by what the boxes show, instead of comparing
// old and new. With an operation, a user and a class chosen, up to three rows are written, one for
// each.
void TOVSecurityForm::SavePrivilegeArguments() {
  // Posting and deleting can raise events that lead back here. The flag stops a second save from
  // starting between the deletion and the insertion of the rows.
  if (SavingArguments) return;
  SavingArguments = true;
  auto saved = qScopeGuard([this] { SavingArguments = false; });
  TOVSecurityDataModule* module = Module();
  TOVTable& privileges = *module->PrivilegeTable;
  // The privilege is posted first, because the argument rows refer to its record id.
  if (IsEditMode(privileges.State())) privileges.Post();
  TOVTable& args = *module->PrivArgTable;
  args.First();
  while (!args.IsEmpty()) args.Delete();
  // The operation has no Equal/Different choice and is stored as equal.
  if (const TOVSysDomain* operation = ChosenEntry(arOperation)) AddPrivilegeArgument(*operation, true);
  for (int row = arUser; row <= arKind; ++row)
    if (m_combos[row]->currentIndex() > 0)
      if (const TOVSysDomain* entry = ChosenEntry(row)) AddPrivilegeArgument(*entry, EqualRadio[row]->isChecked());
  if (IsEditMode(privileges.State())) privileges.Post();
  // Reached only when every step has succeeded. An exception leaves the flag set, so the edits
  // still count as unsaved.
  ArgumentsModified = false;
}

void TOVSecurityForm::AddPrivilegeArgument(const TOVSysDomain& entry, bool isEqual) {
  const ComPtr<IOVSession> session = GetSession();
  const auto* operation = static_cast<const TOVSysOperation*>(ChosenEntry(arOperation));
  if (!operation) return;
  const int type = GetGroupTypeWithClassType(session.get(), entry.GroupClassID);
  int32_t argumentID = -1;
  // Links the entry to the operation's argument of the same group type; the first match is taken.
  // If the operation takes no such argument, the method returns below without writing a row.
  for (const auto& argument : operation->Args)
    if (GetGroupTypeByName(argument->ClassName) == type) {
      argumentID = argument->ID;
      break;
    }
  if (argumentID < 0) return;
  TOVTable& args = *Module()->PrivArgTable;
  args.Insert();
  // PrivilegeTable must stand on the privilege being saved, as its current record id becomes the
  // owner of the new row.
  args.FieldByName(QStringLiteral("privP"))->SetAsInteger(Module()->PrivilegeTable->GetRecordID());
  args.FieldByName(QStringLiteral("domainP"))->SetAsInteger(entry.ID);
  args.FieldByName(QStringLiteral("isEQ"))->SetAsBoolean(isEqual);
  args.FieldByName(QStringLiteral("operArgP"))->SetAsInteger(argumentID);
  args.Post();
}

// ---- commands

void TOVSecurityForm::NewPrivilege() {
  // Unsaved arguments belong to the record PrivilegeTable stands on now, so they are written
  // before Insert moves it to a new one.
  if (ArgumentsModified) SavePrivilegeArguments();
  TOVPrivilegeParam param;
  param.ShowName = true;
  // With a privilege on display the picker starts on it, so the new one is proposed as its
  // exception; otherwise -1 proposes none.
  param.SelectedID = DetailPageControl->ActivePage() == DetailSheet ? SelectedPrivilegeID() : -1;
  TOVSecurityDataModule* module = Module();
  TOVTable& privileges = *module->PrivilegeTable;
  // The picker comes back until the record is posted or the user cancels. param lives outside the
  // loop, so each new picker gets the values of the last attempt.
  for (;;) {
    auto* picker = TOVForm::Create<TOVModalPrivilegePickerForm>(TOVContainedFormArgs{
        QStringLiteral("Select Privilege"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
    picker->SetCaption(AdministrationText(*this, SelectPrivilegeCaption, "Select Privilege"));
    picker->SetParam(&param);
    if (ShowModalAndFree(picker) != mrOk) return;
    try {
      // A failure while the fields are being set leaves the table in edit mode; the next attempt
      // then goes on with the same new record instead of inserting another.
      if (!IsEditMode(privileges.State())) privileges.Insert();
      privileges.FieldByName(QStringLiteral("name"))->SetAsString(param.Name);
      if (param.SelectedID >= 0) {
        privileges.FieldByName(QStringLiteral("exceptionOfP"))->SetAsInteger(param.SelectedID);
        privileges.FieldByName(QStringLiteral("exceptionOfP.name"))->SetAsString(param.SelectedName);
      }
      const ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(GetBrowserForm().get());
      // A negative user id means there is no user to name, and the owner is then left unset.
      if (connection && connection->Get_UserID() >= 0)
        privileges.FieldByName(QStringLiteral("ownerP"))->SetAsInteger(connection->Get_UserID());
      try {
        privileges.Post();
      } catch (...) {
        // Leaves insert mode before the error goes on to the handler below, which shows it, so
        // that the next attempt starts with a fresh record.
        privileges.Cancel();
        throw;
      }
      break;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      // Shown before the picker comes back, so that a lasting refusal is seen.
      LocMessageDlg(e.Message(), mtInformation, {mbOK}, 0);
    }
  }
  // Kept before the tree is rebuilt, to find the new privilege's node afterwards.
  const int32_t id = privileges.GetRecordID();
  AddingNode = true;
  {
    auto done = qScopeGuard([this] { AddingNode = false; });
    RefreshTree();
    // The new privilege starts with no arguments chosen. AddingNode is still set, so the index
    // changes do not mark it as modified.
    for (QComboBox* box : m_combos) box->setCurrentIndex(box->count() ? 0 : -1);
    if (QTreeWidgetItem* node = FindPrivilegeNode(PrivilegeTree, id)) PrivilegeTree->setCurrentItem(node);
  }
  // Called directly because the selection signal was ignored while AddingNode was set, so no timer
  // was started for the new node.
  ShowSelectedPrivilege();
}

void TOVSecurityForm::ChangeExceptionOf() {
  TOVTable& privileges = *Module()->PrivilegeTable;
  TOVPrivilegeParam param;
  param.SelectedID = privileges.FieldByName(QStringLiteral("exceptionOfP"))->IsNull()
                         ? -1
                         : privileges.FieldByName(QStringLiteral("exceptionOfP"))->AsInteger();
  // Passes the privilege's own id to the picker as the excluded one, since a privilege cannot
  // sensibly be an exception of itself.
  param.ExcludedID = privileges.GetRecordID();
  auto* picker = TOVForm::Create<TOVModalPrivilegePickerForm>(TOVContainedFormArgs{
      QStringLiteral("Select Privilege"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  picker->SetCaption(AdministrationText(*this, SelectPrivilegeCaption, "Select Privilege"));
  picker->SetParam(&param);
  if (ShowModalAndFree(picker) != mrOk) return;
  privileges.Edit();
  // A negative id means that none was chosen, and the link is cleared. Reference and name are set
  // or cleared together, as the edit on the page shows the name.
  if (param.SelectedID >= 0) {
    privileges.FieldByName(QStringLiteral("exceptionOfP"))->SetAsInteger(param.SelectedID);
    privileges.FieldByName(QStringLiteral("exceptionOfP.name"))->SetAsString(param.SelectedName);
  } else {
    privileges.FieldByName(QStringLiteral("exceptionOfP"))->Clear();
    privileges.FieldByName(QStringLiteral("exceptionOfP.name"))->Clear();
  }
  // Posted at once, because the tree is read again from the server's rows and the node may have to
  // move under another parent.
  privileges.Post();
  RefreshTree();
}

void TOVSecurityForm::DeletePrivilege() {
  TOVTable& privileges = *Module()->PrivilegeTable;
  // Edits not yet posted are dropped, so that moving to the record and deleting it does not save
  // them first.
  if (IsEditMode(privileges.State())) privileges.Cancel();
  const int32_t id = SelectedPrivilegeID();
  if (id < 0 || !privileges.FindRecordID(id)) return;
  // Its argument rows go with it: they cannot stay without their privilege.
  TOVTable& args = *Module()->PrivArgTable;
  // Each Delete leaves the table on a remaining row, so the loop runs until none is left and needs
  // no Next.
  for (args.First(); !args.IsEmpty();) args.Delete();
  // Raises the module's BeforeDelete, which clears ArgumentsModified. The call of
  // ShowSelectedPrivilege at the end therefore saves nothing for the deleted privilege.
  privileges.Delete();
  AddingNode = true;
  {
    auto done = qScopeGuard([this] { AddingNode = false; });
    if (QTreeWidgetItem* node = FindPrivilegeNode(PrivilegeTree, id)) delete node;
    // The top node stands for no privilege, so the empty sheet is shown next and the delete button
    // is disabled.
    PrivilegeTree->setCurrentItem(PrivilegeTree->topLevelItem(0));
  }
  ShowSelectedPrivilege();
}

void TOVSecurityForm::UpdateFilterButtons() {
  const QString text = FilterEdit->Text().trimmed();
  TOVSecurityDataModule* module = Module();
  const bool kindChanged = module && FilterGroupRadio->isChecked() != module->FilterByGroup;
  // Apply is offered only when the text or the user/group choice differs from the filter in force.
  // Blanks at the ends do not count: " Sales " equals an applied "Sales". Clear tests the
  // untrimmed text, so a box holding only blanks can still be emptied.
  ApplyFilterButton->setEnabled(module && (text != module->UserFilter || kindChanged));
  ClearFilterButton->setEnabled(!FilterEdit->Text().isEmpty());
}

void TOVSecurityForm::ApplyFilter() {
  ApplyFilterButton->setEnabled(false);
  TOVSecurityDataModule* module = Module();
  const int32_t selected = SelectedPrivilegeID();
  // FilterActive and the module's UserFilter must change together: RefreshTree chooses how to
  // build the tree by the first, CurrentTreeTable chooses the table by the second.
  FilterActive = !FilterEdit->Text().trimmed().isEmpty();
  module->UserFilter = FilterEdit->Text().trimmed();
  module->FilterByGroup = FilterGroupRadio->isChecked();
  // Has to run before RefreshTree, which closes and opens the chosen table again but does not
  // change its conditions.
  module->ApplyTreeFilter();
  ApplyReadOnlyState();
  RefreshTree();
  if (QTreeWidgetItem* node = selected >= 0 ? FindPrivilegeNode(PrivilegeTree, selected) : nullptr)
    PrivilegeTree->setCurrentItem(node);
  ShowSelectedPrivilege();
}

void TOVSecurityForm::ApplyReadOnlyState() {
  const bool readOnly = Module()->ReadOnly;
  ExceptionOfButton->setEnabled(!(readOnly || FilterActive));
  UserCombo->setEnabled(!(readOnly || FilterActive) && UserCombo->currentIndex() >= 0);
  // These boxes are only disabled here. Enabling them is left to OperationChange, which knows
  // which arguments the chosen operation takes.
  for (int row : {arOperation, arClass, arMember, arKind})
    if (readOnly) m_combos[row]->setEnabled(false);
  for (int row = arUser; row <= arKind; ++row) EqualRadio[row]->parentWidget()->setEnabled(!readOnly);
  // No privilege can be added under a filter: it starts without arguments, so it would not match
  // and would be missing from the tree.
  NewButton->setEnabled(!readOnly && !FilterActive);
  DeleteButton->setEnabled(!readOnly && DetailPageControl->ActivePage() == DetailSheet);
  NameDBEdit->SetReadOnly(readOnly);
  AllowDBCheckBox->SetReadOnly(readOnly);
}

void TOVSecurityForm::Reload() {
  StartBusy();
  auto ended = qScopeGuard([this] { EndBusy(); });
  // The boxes point to freed entries from here until FillLookupComboBoxes has run, so nothing in
  // between may call ChosenEntry.
  Operations.clear();
  Users.clear();
  Classes.clear();
  Members.clear();
  TransactionKinds.clear();
  CreateAllLookupLists();
  FillLookupComboBoxes();
  // Keeps the rebuilt tree from starting the selection timer; the details are loaded directly by
  // ShowSelectedPrivilege below.
  Loading = true;
  auto loaded = qScopeGuard([this] { Loading = false; });
  RefreshTree();
  Loading = false;
  ShowSelectedPrivilege();
}

void TOVSecurityForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVAdministrationInnerForm::ReceiveBroadcast(channel, sender, data);
  if (channel == BeforeCommitChannel) {
    // Writes the arguments still held only in the controls while they can become part of the
    // commit.
    if (ArgumentsModified) SavePrivilegeArguments();
  } else if (channel == PageShownChannel) {
    // The channel reports any page that is shown, so the data is compared with this page's id. For
    // another page the reload stays pending.
    if (ReloadPending && data.ToString() == SecurityPageGUID) {
      // Saved first, because Reload refills the boxes from which the arguments are read.
      if (ArgumentsModified) SavePrivilegeArguments();
      ReloadPending = false;
      Reload();
    }
  } else if (channel == UsersChangedChannel || channel == GroupsChangedChannel) {
    // Only noted here. The lists are rebuilt when the page is next shown, so several changes in a
    // row cost a single reload.
    ReloadPending = true;
  } else if (channel == RefreshedChannel) {
    // The tables are reopened first, so that the lists and the tree built by Reload come from
    // current rows.
    Module()->ReopenAllTables();
    Reload();
    ReloadPending = false;
  }
}
