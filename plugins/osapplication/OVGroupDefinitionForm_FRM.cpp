/*
 * Shows the domain groups in a tree by class and lets the user rename, fill, add and delete them.
 * A tree selection starts a short timer, whose tick moves the group table to the chosen record;
 * the table's scroll event then loads the members and the entries that could still be added.
 * Moving entries between the two lists changes only the collections in memory, until a save posts
 * the group and rewrites its links. The link table follows the group table as its detail, so
 * reading or deleting links needs the group table to stand on the right group first. The flags
 * AddingNode, Saving, Refreshing and Constructing keep the code's own tree changes from being
 * taken for the user's.
 */
#include "plugins/osapplication/OVGroupDefinitionForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVImageListBox_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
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
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVAdministrationForm_FRM.h"
#include "plugins/osapplication/OVAdministrationPage_UNT.h"
#include "plugins/osapplication/OVModalPrivilegePickerForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"

namespace {

// Added once to the class ids in the designed filters and in the list of group types, so that 16
// becomes 666 before it is compared with a record's cls.
constexpr int32_t DomainOffset = 650;
// The designed class ids, 650 below the real ones.
constexpr int32_t DesignedOperations = 10, DesignedUsers = 12, DesignedClasses = 13, DesignedMembers = 14,
                  DesignedKinds = 15, DesignedGroups = 16;
// Message ids for the language service; the texts written beside their uses stand in when no
// message comes back.
constexpr int32_t EnterAGroupName = 15640, AddGroupCaption = 15641, InsertGroupHint = 14649, DeleteGroupHint = 14650;
// One list serves both joining and leaving, so a channel added here is also left when the page is
// unregistered.
const QStringList SubscribedChannels = {COVAdministrationBeforeCommitChannel, COVAdministrationPageShownChannel,
                                        COVAdministrationPageLeftChannel, COVUsersChangedChannel,
                                        COVAdministrationRefreshedChannel};
// Tree nodes: the record id, and whether the node is a group.
constexpr int KeyRole = Qt::UserRole, GroupRole = Qt::UserRole + 1, TypeRole = Qt::UserRole + 2;

// A SYSClass name, or the caption of its group type.
QString ClassCaption(const QString& name) {
  for (int t = 0; t < OVGroupTypeCount; ++t)
    if (name == QLatin1String(GroupTypeInfo(t).ClassName)) {
      // An empty caption falls back to the class name, so that a node or row is not left blank.
      const QString caption = GroupTypeCaption(t);
      return caption.isEmpty() ? name : caption;
    }
  return name;
}

// Without a session the id is -1, so a filter can still be built and no null session is called.
int32_t ClassIdOf(IOVSession* session, const char* name) {
  return session ? session->GetClassID(QLatin1String(name)) : -1;
}

// Appends one comparison at the filter's current level, joined by op to what stands there. The
// caller gets the node, which stays in the filter.
TOVFieldFilterNode* Condition(TOVFilter& filter, TOVLogicalFilterOperator op, const char* field,
                              TOVAPIConditionOperator comparison, const OleVariant& value, bool exact = false) {
  TOVFieldFilterNode* node = filter.Add(op);
  node->SetFieldName(QLatin1String(field));
  node->Operator = comparison;
  node->SetFieldValue(value);
  node->ExactMatch = exact;
  return node;
}

// name equal to one of names, ORed, joined to the filter so far with AND.
void NameIn(TOVFilter& filter, std::initializer_list<const char*> names) {
  // The sub tree works as a bracket: for SYSUser and SYSOper the result is "... and (name =
  // SYSUser or name = SYSOper)". Without it the first OR would also apply to the conditions added
  // earlier.
  filter.SproutSubTree();
  for (const char* name : names) Condition(filter, ovlfoOr, "name", ovapicoEqual, OleVariant(QLatin1String(name)), true);
  filter.JoinSubTree(ovlfoAnd);
}

using TGroupTableSpec = TOVAdministrationTableSpec<TOVGroupDefinitionDataModule>;

// The one description of the module's tables, read twice: the resource registration makes the
// tables from it and Construct adds the fields. The two passes must see the same specs, since the
// second reaches each table through the member pointer that the first filled.
const std::vector<TGroupTableSpec>& GroupTableSpecs() {
  using TGroupModule = TOVGroupDefinitionDataModule;
  // The fields read by name in the methods below are listed here, so a new read needs its field
  // added to the table's list.
  static const std::vector<TGroupTableSpec> specs = {
      {&TGroupModule::DomainGroupTable, "DomainGroupTable", "SYSDomainGroup", "", 0, false,
       {"classP.name", "id", "name", "classP"}},
      {&TGroupModule::DomainBelongsToTable, "DomainBelongsToTable", "SYSDomainBelongsTo", "containsPV", 500, false,
       {"domainP", "groupP", "id", "domainP.id", "domainP.name", "groupP.name", "domainP.cls",
        "domainP.[SYSMember].classP.name", "domainP.clsGroup"}},
      {&TGroupModule::DomainTable, "DomainTable", "SYSDomain", "", 500, true,
       {"id", "name", "cls", "[SYSMember].classP.name", "clsGroup"}},
      {&TGroupModule::ClassLookupTable, "ClassLookupTable", "SYSClass", "", 10, true,
       {"name", "id", "groupPV.Count()"}},
      {&TGroupModule::SYSClassTable, "SYSClassTable", "SYSClass", "", 10, true, {"id", "name"}},
      {&TGroupModule::TreeViewClassTable, "TreeViewClassTable", "SYSClass", "", 500, true,
       {"id", "name", "groupPV.Count()"}},
      {&TGroupModule::TreeViewGroupTable, "TreeViewGroupTable", "SYSDomainGroup", "", 500, true,
       {"classP.name", "id", "name", "classP"}},
  };
  return specs;
}

// Makes the tables and the data source that Construct then uses without checking them, so it has
// to run before Construct does.
const TFormResourceRegistration moduleResource(TOVGroupDefinitionDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVGroupDefinitionDataModule&>(instance);
  MakeAdministrationTables(module, GroupTableSpecs());
  module.DomainGroupTable->SetAutoCommit(true);
  module.GroupDataSource = MakeComponent<TDataSource>(module, QStringLiteral("GroupDataSource"));
});

const TFormResourceRegistration pageResource(TOVGroupDefinitionForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVGroupDefinitionForm&>(instance);
  form.SetCaption(QStringLiteral("Group Definitions"));
  form.resize(720, 460);
});

const TFormResourceRegistration addGroupResource(TOVAddGroupModalForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVAddGroupModalForm&>(instance);
  form.SetCaption(QStringLiteral("Add Group"));
  form.resize(300, 260);
});

}  // namespace

// ---- helpers

namespace {

// Lists keep their entries sorted by text.
void InsertSorted(TOVImageListBox* box, TOVGroupMember* item) {
  // The scan passes entries that compare equal, so a new one lands after them: with "admins" and
  // "Users" in the list, "Admins" goes in at 1.
  int at = 0;
  while (at < box->Items().Count() && box->Items().Strings(at).compare(item->Name, Qt::CaseInsensitive) <= 0) ++at;
  // The row carries a bare pointer to the entry and does not own it. The collection holding the
  // entry must therefore keep it for as long as the row exists.
  box->Items().InsertObject(at, item->Name, reinterpret_cast<TObject*>(item));
}

}  // namespace

// The entry lives on the heap behind a unique_ptr, so the returned pointer stays valid when the
// vector grows. List box rows depend on that.
TOVGroupMember* TOVGroupMemberCollection::Add() {
  m_items.push_back(std::make_unique<TOVGroupMember>());
  return m_items.back().get();
}

// Hands the entry to the caller without changing its address, so pointers already taken still work
// after it moves to the other collection. An entry that is not in this collection gives null.
std::unique_ptr<TOVGroupMember> TOVGroupMemberCollection::Release(TOVGroupMember* item) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it)
    if (it->get() == item) {
      std::unique_ptr<TOVGroupMember> owned = std::move(*it);
      // The slot was emptied by the move above, so erasing it does not destroy the entry.
      m_items.erase(it);
      return owned;
    }
  return nullptr;
}

// Compares the id of the linked record, not the entry's address, because BuildAvailableList asks
// before it has made an entry for that record.
bool TOVGroupMemberCollection::Contains(int32_t domainID) const {
  for (const auto& item : m_items)
    if (item->DomainID == domainID) return true;
  return false;
}

// The order is a contract: three names for each type, in the order entry, group, folder, so type 2
// holds positions 6, 7 and 8. The image list is filled in this order, and the index functions for
// tree and lists pick by position.
QStringList GroupDefinitionImageNames() {
  QStringList names;
  for (int t = 0; t < OVGroupTypeCount; ++t) {
    const TOVGroupTypeInfo& info = GroupTypeInfo(t);
    names << QLatin1String(info.EntryImage) << QLatin1String(info.GroupImage)
          << QLatin1String(info.GroupImage) + QStringLiteral("_FOLDER");
  }
  return names;
}

// The tree's filter hides the groups named Read and Write, so SYSOper counts two fewer: 5 groups
// give 3, while 2, 1 or 0 give 0. This decides whether the class node shows an expand mark.
int VisibleGroupCount(const QString& className, int groupCount) {
  return className == QLatin1String("SYSOper") ? std::max(groupCount - 2, 0) : groupCount;
}

QString DomainEntryText(IOVSession* session, const QString& name, int32_t groupClassID, bool isGroup,
                        const QString& memberClassName) {
  // Two classes can have a member of the same name, so an entry of type 4 is shown with its class,
  // as in "SYSUser.Name" for member Name. A group keeps its plain name, and its type is not even
  // looked up.
  if (!isGroup && GetGroupTypeWithClassType(session, groupClassID) == 4) return memberClassName + u'.' + name;
  return name;
}

// Walks both sides of each logical node down to the field conditions. A null node fails both casts
// and ends the walk, so an empty filter is accepted. It must run once per filter: a second pass
// would turn 666 into 1316.
void RaiseDomainClassConditions(TOVFilterNode* node, int32_t offset) {
  if (auto* logical = dynamic_cast<TOVLogicalFilterNode*>(node)) {
    RaiseDomainClassConditions(logical->Left(), offset);
    RaiseDomainClassConditions(logical->Right(), offset);
  } else if (auto* field = dynamic_cast<TOVFieldFilterNode*>(node)) {
    // Only the two class fields hold such ids. A null value or a comparison with another field has
    // no number to raise and is left as it is.
    if ((field->FieldName() == QLatin1String("cls") || field->FieldName() == QLatin1String("clsGroup")) &&
        !field->IsNull() && !field->ValueIsField())
      field->SetFieldValue(OleVariant(field->FieldValue().ToInteger() + offset));
  }
}

// ---- data module

void TOVGroupDefinitionDataModule::Construct() {
  // The tables exist by now, so this step adds their fields, links them and attaches the event
  // handlers.
  TOVDataModule::Construct();
  AddAdministrationFields(*this, GroupTableSpecs());
  GroupDataSource->SetDataSet(DomainGroupTable);
  // From here the link table shows the links of the group table's current record. BuildMemberList
  // and ClearGroupMembers go through all its records and rely on this limit; without it a save
  // would delete the links of other groups.
  DomainBelongsToTable->SetMasterSource(GroupDataSource);
  // This name comes from the class that classP points to; the class is chosen through classP, not
  // by typing here.
  DomainGroupTable->FieldByName(QStringLiteral("classP.name"))->SetReadOnly(true);
  // Class names show as the captions of their group types.
  for (TField* field : {DomainGroupTable->FieldByName(QStringLiteral("classP.name")),
                        ClassLookupTable->FieldByName(QStringLiteral("name")),
                        SYSClassTable->FieldByName(QStringLiteral("name")),
                        TreeViewClassTable->FieldByName(QStringLiteral("name"))})
    field->OnGetText = [](TField* sender, QString& text, bool) { text = ClassCaption(sender->AsString()); };
  // A group without a name or a class is refused when it is posted, which is what brings the Add
  // Group dialog back.
  DomainGroupTable->FieldByName(QStringLiteral("name"))->SetRequired(true);
  DomainGroupTable->FieldByName(QStringLiteral("classP"))->SetRequired(true);
  // The callbacks are tested at each event because the page attaches its own later, and the table
  // may scroll before that.
  DomainGroupTable->AfterScroll = [this](TDataSet*) {
    if (OnGroupScroll) OnGroupScroll();
  };
  DomainGroupTable->AfterEdit = [this](TDataSet*) {
    if (OnGroupEdit) OnGroupEdit();
  };
  DomainGroupTable->FieldByName(QStringLiteral("name"))->OnChange = [this](TField* field) {
    if (OnGroupNameChange) OnGroupNameChange(field);
  };
  ShowAccessRefusals(*DomainGroupTable);
  ShowAccessRefusals(*DomainBelongsToTable);
  // These ids are still the designed ones; AfterConstruction raises them, for example 10 to 660.
  m_groupTypes = {{DesignedOperations, QStringLiteral("Operation")},
                  {DesignedKinds, QStringLiteral("Transaction Kind")},
                  {DesignedUsers, QStringLiteral("User")},
                  {DesignedClasses, QStringLiteral("Class")},
                  {DesignedMembers, QStringLiteral("Member")}};
}

void TOVGroupDefinitionDataModule::AfterConstruction() {
  TOVDataModule::AfterConstruction();
  // The designed filters, their class ids 650 low.
  NameIn(ClassLookupTable->Filter(), {"SYSUser", "SYSTrnKind", "SYSMember", "SYSClass", "SYSOper"});
  // The tree leaves out SYSTrnKind, which the lookup table above keeps.
  NameIn(TreeViewClassTable->Filter(), {"SYSUser", "SYSMember", "SYSClass", "SYSOper"});
  // The loop adds one bracket for each hidden name, and the brackets are joined with AND, so a
  // group has to pass both.
  TOVFilter& groups = TreeViewGroupTable->Filter();
  for (const char* hidden : {"Read", "Write"}) {
    // not (cls = 16 and name = hidden)
    groups.SproutSubTree();
    // "Not both" is written as two inequalities joined with OR: a group of this class named Read
    // fails both and is hidden, while a group named Sales passes the second. The id is still 16
    // here.
    Condition(groups, ovlfoOr, "cls", ovapicoNotEqual, OleVariant(DesignedGroups));
    Condition(groups, ovlfoOr, "name", ovapicoNotEqual, OleVariant(QLatin1String(hidden)), true);
    groups.JoinSubTree(ovlfoAnd);
  }
  // Comes after the conditions are in place, since it changes only nodes that exist.
  // BuildDomainFilter later puts real ids from the session in DomainTable's filter, and those must
  // not be raised.
  for (TOVTable* table : {TreeViewGroupTable, DomainTable})
    RaiseDomainClassConditions(table->Filter().Root(), DomainOffset);
  for (auto& entry : m_groupTypes) entry.first += DomainOffset;
}

// Rebuilds the filter for the entries a group of this type can take and leaves the table open on
// the result. Members the group already has still pass; BuildAvailableList leaves them out.
void TOVGroupDefinitionDataModule::BuildDomainFilter(int groupType, int32_t groupID) {
  const ComPtr<IOVSession> session = GetSession();
  TOVTable& table = *DomainTable;
  // The table is closed while its filter is replaced, and the Open at the end reads with the
  // complete new one.
  table.Close();
  TOVFilter& filter = table.Filter();
  filter.Clear();
  Condition(filter, ovlfoAnd, "clsGroup", ovapicoEqual,
            OleVariant(ClassIdOf(session.get(), GroupTypeInfo(groupType).ClassName)));
  // Keeps a group from being offered as a member of itself.
  Condition(filter, ovlfoAnd, "id", ovapicoNotEqual, OleVariant(groupID));
  switch (groupType) {
    case 0:
      // Four names are left out for this type, each with its own AND, so that a record must differ
      // from all of them.
      for (const char* name : {"Add", "Get", "Set", "Del"})
        Condition(filter, ovlfoAnd, "name", ovapicoNotEqual, OleVariant(QLatin1String(name)), true);
      break;
    case 2:
      // Records whose own class is SYSUser are dropped, though their clsGroup matches the type.
      Condition(filter, ovlfoAnd, "cls", ovapicoNotEqual, OleVariant(ClassIdOf(session.get(), "SYSUser")));
      break;
    case 4: {
      // For members, only the fields in the required field list are offered. The outer list holds
      // class names, and the object beside each is a list of that class's field names.
      std::unique_ptr<TStringList> fields = GetAllRequiredFields(GetBrowserForm().get(), session.get());
      // Frees the nested lists however this case is left, also when building the filter throws.
      // The pairs hold their own strings, so they do not depend on the lists.
      auto freed = qScopeGuard([&] { FreeRequiredFieldList(fields); });
      std::vector<std::pair<QString, QString>> pairs;
      if (fields)
        for (int i = 0; i < fields->Count(); ++i)
          if (auto* names = dynamic_cast<TStringList*>(fields->Objects(i)))
            for (int j = 0; j < names->Count(); ++j) pairs.emplace_back(fields->Strings(i), names->Strings(j));
      // With no pairs there would be no name condition at all, and the common conditions alone
      // would let through members that are not in the list. Asking for a null id keeps the
      // available list empty instead.
      if (pairs.empty()) {
        Condition(filter, ovlfoAnd, "id", ovapicoEqual, OleVariant::Null());
        break;
      }
      // Builds "and ((class = A and name = x) or (class = A and name = y) or ...)". Class and
      // field have to be tested in one bracket, or field x of class A would also let through field
      // x of class B.
      filter.SproutSubTree();
      for (const auto& [className, field] : pairs) {
        filter.SproutSubTree();
        Condition(filter, ovlfoAnd, "[SYSMember].classP.name", ovapicoEqual, OleVariant(className), true);
        Condition(filter, ovlfoAnd, "name", ovapicoEqual, OleVariant(field), true);
        filter.JoinSubTree(ovlfoOr);
      }
      filter.JoinSubTree(ovlfoAnd);
      break;
    }
    // The other types need no more than the two common conditions.
    default: break;
  }
  table.Open();
}

// Reopens the tables in order: the detail is closed before its master and opened after it, so the
// links are read for a group that is already there.
void TOVGroupDefinitionDataModule::OpenGroupTables() {
  for (TOVTable* table : {DomainBelongsToTable, DomainGroupTable, ClassLookupTable}) table->Close();
  for (TOVTable* table : {ClassLookupTable, DomainGroupTable, DomainBelongsToTable}) table->Open();
  // Can be asked only once the tables are open. Saving a group writes both tables, so one that
  // refuses changes makes the whole page read-only.
  ReadOnly = !(DomainGroupTable->CanModify() && DomainBelongsToTable->CanModify());
}

void TOVGroupDefinitionDataModule::ReopenAllTables() { ReopenActiveTables(*this); }

// ---- page

TOVGroupDefinitionForm::TOVGroupDefinitionForm(const TOVContainedFormArgs& args) : TOVAdministrationInnerForm(args) {
  // Stays set until the last step of AfterConstruction, so that table scrolls and tree changes
  // during the setup load no detail.
  Constructing = true;
  // The page's own data source, apart from the module's of the same name. It gets its dataset in
  // AfterConstruction, when the data module is at hand.
  GroupDataSource = new TDataSource(this);
  GroupDataSource->SetName(QStringLiteral("GroupDataSource"));
  // Still empty here; AfterConstruction fills it in the order of GroupDefinitionImageNames.
  Images = new TCustomImageList(this, 16, 16);
  Images->SetName(QStringLiteral("Images"));

  auto* left = MakeControl<TPanel>(this, this, QStringLiteral("GroupsPanel"));
  left->SetAlign(alLeft);
  left->SetWidth(230);
  left->SetCaption(QString());
  const TOVAdministrationTreePane pane =
      AddAdministrationTreePane(this, left, QStringLiteral("GroupsTitlePanel"), QStringLiteral("Groups"),
                                QStringLiteral("AddButton"), QStringLiteral("GroupTreeViewPicker"));
  AddButton = pane.AddButton;
  DeleteButton = pane.DeleteButton;
  GroupTree = pane.Tree;

  MainPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("MainPageControl"));
  MainPageControl->SetAlign(alClient);
  GroupSheet = AddAdministrationSheet(this, MainPageControl, QStringLiteral("GroupSheet"), QStringLiteral("Group"));
  EmptySheet = AddEmptySheet(this, MainPageControl);

  auto* description = MakeControl<TGroupBox>(this, GroupSheet, QStringLiteral("DescriptionGroupBox"), 6, 6, 460, 82);
  description->setTitle(QStringLiteral("Description"));
  // Makes a label and its edit on one line. The label is named after the edit with "Label" added
  // and sits 3 lower, to line up with the text.
  const auto row = [&](const char* name, const char* caption, const char* field, int top) {
    auto* label = MakeControl<TLabel>(this, description, QLatin1String(name) + QStringLiteral("Label"), 10, top + 3, 90, 17);
    label->SetCaption(QLatin1String(caption));
    auto* edit = MakeControl<TOVDBEdit>(this, description, QLatin1String(name), 100, top, 340, 21);
    edit->SetDataSource(GroupDataSource);
    edit->SetDataField(QLatin1String(field));
    return edit;
  };
  NameDBEdit = row("NameDBEdit", "Name:", "name", 22);
  GroupTypeDBEdit = row("GroupTypeDBEdit", "Group Type:", "classP.name", 50);
  GroupTypeDBEdit->SetReadOnly(true);

  const auto list = [&](const char* name, const char* caption, int x) {
    auto* label = MakeControl<TLabel>(this, GroupSheet, QLatin1String(name) + QStringLiteral("Label"), x, 96, 180, 17);
    label->SetCaption(QLatin1String(caption));
    auto* box = MakeControl<TOVImageListBox>(this, GroupSheet, QLatin1String(name), x, 114, 190, 250);
    box->SetMultiSelect(true);
    box->SetImages(Images);
    // The image is looked up when a row is drawn, from the entry behind it. The type lookup can
    // throw, and an exception should not escape from drawing, so such a row gets -1. An index
    // without an entry leaves the given image as it was.
    box->OnGetListItemInfo = [this](TOVImageListBox* listBox, int index, TOVListItemState&, int& image) {
      if (const TOVGroupMember* entry = Entry(listBox, index)) try {
          image = GroupListImageIndex(GetGroupTypeWithClassType(GetSession().get(), entry->GroupClassID), entry->IsGroup);
        } catch (const Exception&) {
          image = -1;
        }
    };
    return box;
  };
  AvailableListBox = list("AvailableListBox", "Available Items:", 6);
  MembersListBox = list("MembersListBox", "Items in Group:", 276);
  const auto move = [&](const char* name, const char* caption, const char* hint, int top) {
    auto* button = MakeControl<TSpeedButton>(this, GroupSheet, QLatin1String(name), 208, top, 56, 24);
    button->setText(QLatin1String(caption));
    button->setToolTip(QLatin1String(hint));
    return button;
  };
  AddAllSpeedButton = move("AddAllSpeedButton", ">>", "Add All", 150);
  AddSpeedButton = move("AddSpeedButton", ">", "Add Selected", 180);
  RemoveSpeedButton = move("RemoveSpeedButton", "<", "Remove Selected", 210);
  RemoveAllSpeedButton = move("RemoveAllSpeedButton", "<<", "Remove All", 240);

  // Each selection starts the wait again, so walking quickly down the tree loads one detail: three
  // moves within 200 ms give a single load, 500 ms after the last.
  SelectionTimer.setSingleShot(true);
  SelectionTimer.setInterval(500);
  QObject::connect(&SelectionTimer, &QTimer::timeout, this, [this] {
    SelectionTimer.stop();
    RefreshDetail();
  });
}

TOVGroupDefinitionForm::~TOVGroupDefinitionForm() = default;

// Adds this page's class name and address to the trace, so that callers give only the operation
// and its body.
template <class F>
void TOVGroupDefinitionForm::Traced(const char* operation, F&& body) {
  TracedOperation(*this, "TOVGroupDefinitionForm", this, operation, body);
}

void TOVGroupDefinitionForm::AfterConstruction() {
  Traced("Create", [&] {
    TOVAdministrationInnerForm::AfterConstruction();
    TOVGroupDefinitionDataModule* module = Module();
    // The usual way a detail is loaded: moving the group table ends here. Scrolls while a group is
    // being edited are ignored, since a reload would replace the member list the user is working
    // on.
    module->OnGroupScroll = [this] {
      TOVTable& groups = *Module()->DomainGroupTable;
      if (!IsEditMode(groups.State()) && !groups.IsEmpty()) GroupChange();
    };
    module->OnGroupEdit = [this] { MarkModified(true); };
    // Shows the name in the tree while it is typed. AddingNode is set as well, so that the tree's
    // handler stays quiet, and RenamingNode stops this callback from entering itself.
    module->OnGroupNameChange = [this](TField* field) {
      if (RenamingNode || !IsEditMode(Module()->DomainGroupTable->State())) return;
      RenamingNode = AddingNode = true;
      auto done = qScopeGuard([this] { RenamingNode = AddingNode = false; });
      if (QTreeWidgetItem* node = GroupNode(Module()->DomainGroupTable->GetRecordID())) node->setText(0, field->AsString());
    };
    GroupDataSource->SetDataSet(module->DomainGroupTable);
    // Comes before FillTree, because the class nodes take their text from these captions.
    LoadGroupTypeCaptions(GetIntlService().get());
    // The user cannot switch sheets; RefreshDetail and AddGroup choose between them.
    MainPageControl->TabBar()->hide();
    MainPageControl->SetActivePage(EmptySheet);
    ConnectPageChannels(*this, SubscribedChannels, true);
    module->OpenGroupTables();
    EnableButtons();
    FillTree();
    LoadSpeedButtonGlyph(AddButton, QStringLiteral("COVBMP_CMN_SMALL_ADD"));
    LoadSpeedButtonGlyph(DeleteButton, QStringLiteral("COVBMP_CMN_SMALL_DELETE"));
    // A missing icon is replaced by a transparent image and not skipped: leaving one out would
    // move every later image down by one and show the wrong pictures.
    for (const QString& name : GroupDefinitionImageNames()) {
      const QIcon icon = ResourceIcon(*this, name);
      QImage image = icon.isNull() ? QImage(16, 16, QImage::Format_ARGB32) : icon.pixmap(16, 16).toImage();
      if (icon.isNull()) image.fill(Qt::transparent);
      Images->Add(image.scaled(16, 16));
    }
    for (QTreeWidgetItemIterator it(GroupTree); *it; ++it) {
      const int image = GroupTreeImageIndex((*it)->data(0, TypeRole).toInt(), (*it)->data(0, GroupRole).toBool());
      (*it)->setIcon(0, ResourceIcon(*this, GroupDefinitionImageNames().value(image)));
    }
    AddButton->setToolTip(AdministrationText(*this, InsertGroupHint, "Insert record"));
    DeleteButton->setToolTip(AdministrationText(*this, DeleteGroupHint, "Delete record"));
    // Connected after the first fill, so that building the tree does not start a load.
    QObject::connect(GroupTree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem*, QTreeWidgetItem* previous) {
                       // Filling, adding and saving can change the current node themselves.
                       // Passing those changes on would start another save or load in the middle
                       // of the first.
                       if (AddingNode || Saving || Refreshing || Constructing) return;
                       // The selection stays where an unsaved group it cannot save is.
                       if (Modified && previous && !SaveBeforeLeaving(GroupTree, previous, AddingNode, [this] { SaveGroup(); }))
                         return;
                       // Reached when there was nothing to save, no earlier node, or the save went
                       // through.
                       SelectionChanged();
                     });
    AddButton->OnClick = [this](TObject*) { AddGroup(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteGroup(); };
    AddAllSpeedButton->OnClick = [this](TObject*) { MoveEntries(true, true); };
    AddSpeedButton->OnClick = [this](TObject*) { MoveEntries(true, false); };
    RemoveSpeedButton->OnClick = [this](TObject*) { MoveEntries(false, false); };
    RemoveAllSpeedButton->OnClick = [this](TObject*) { MoveEntries(false, true); };
    // From now on selections and scrolls count as the user's.
    Constructing = false;
  });
}

void TOVGroupDefinitionForm::BeforeUnregistrationFromContainer() {
  TOVAdministrationInnerForm::BeforeUnregistrationFromContainer();
  ConnectPageChannels(*this, SubscribedChannels, false);
}

// Gives null when the data module is missing or of another type. The callers use the result at
// once, so the module must be in place before they run.
TOVGroupDefinitionDataModule* TOVGroupDefinitionForm::Module() const {
  return dynamic_cast<TOVGroupDefinitionDataModule*>(DataModule);
}

void TOVGroupDefinitionForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  // The classes behind the module's tables, and SYSMember, which the field paths with [SYSMember]
  // reach.
  list.Add(OleVariant(QStringLiteral("SYSClass")), false, false);
  for (const char* name : {"SYSDomain", "SYSDomainGroup", "SYSDomainBelongsTo", "SYSMember"})
    list.Add(OleVariant(QLatin1String(name)), true, false);
}

// Reads the active sheet, so it has to be called after the sheet is chosen.
void TOVGroupDefinitionForm::EnableButtons() {
  const bool readOnly = Module()->GetPageReadOnly() || GetReadOnly();
  for (TSpeedButton* button : {AddButton, AddAllSpeedButton, AddSpeedButton, RemoveSpeedButton, RemoveAllSpeedButton})
    button->setEnabled(!readOnly);
  // Deleting also needs a group on show; with a class node selected there is nothing to delete.
  DeleteButton->setEnabled(!readOnly && MainPageControl->ActivePage() == GroupSheet);
  NameDBEdit->SetReadOnly(readOnly);
}

// ---- tree

void TOVGroupDefinitionForm::FillTree() {
  TOVGroupDefinitionDataModule* module = Module();
  // Taken before the tree is cleared, since afterwards no node is left to ask.
  const int32_t selected = FocusedGroupID();
  const int32_t selectedClass = ShownClassID;
  // The caller may have set the flag already, as AddGroup does. Restoring the old value, not
  // false, keeps it set for the rest of the caller's work.
  const bool wasAdding = AddingNode;
  AddingNode = true;
  auto done = qScopeGuard([&] { AddingNode = wasAdding; });
  GroupTree->clear();
  TOVTable& classes = *module->TreeViewClassTable;
  TOVTable& groups = *module->TreeViewGroupTable;
  // Closing and opening reads the records afresh, so that groups added or deleted since the last
  // fill are right.
  for (TOVTable* table : {&classes, &groups}) {
    table->Close();
    table->Open();
  }
  const QStringList images = GroupDefinitionImageNames();
  for (classes.First(); !classes.Eof(); classes.Next()) {
    const QString className = classes.FieldByName(QStringLiteral("name"))->AsString();
    int type = 0;
    // A class name that has no group type gets no node, and its groups then find no parent below.
    try {
      type = GetGroupTypeByName(className);
    } catch (const Exception&) {
      continue;
    }
    auto* node = new QTreeWidgetItem(GroupTree, {ClassCaption(className)});
    node->setData(0, KeyRole, classes.GetRecordID());
    node->setData(0, GroupRole, false);
    node->setData(0, TypeRole, type);
    node->setIcon(0, ResourceIcon(*this, images.value(GroupTreeImageIndex(type, false))));
    // Shown as expandable only when it has groups the tree shows.
    node->setChildIndicatorPolicy(
        VisibleGroupCount(className, classes.FieldByName(QStringLiteral("groupPV.Count()"))->AsInteger()) > 0
            ? QTreeWidgetItem::ShowIndicator
            : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }
  // A second pass hangs each group under the class node whose record id equals its classP. A group
  // whose class has no node is not shown.
  for (groups.First(); !groups.Eof(); groups.Next()) {
    const int32_t classID = groups.FieldByName(QStringLiteral("classP"))->AsInteger();
    for (int i = 0; i < GroupTree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* parent = GroupTree->topLevelItem(i);
      if (parent->data(0, KeyRole).toInt() != classID) continue;
      auto* node = new QTreeWidgetItem(parent, {groups.FieldByName(QStringLiteral("name"))->AsString()});
      node->setData(0, KeyRole, groups.GetRecordID());
      node->setData(0, GroupRole, true);
      node->setData(0, TypeRole, parent->data(0, TypeRole));
      node->setIcon(0, ResourceIcon(*this, images.value(GroupTreeImageIndex(parent->data(0, TypeRole).toInt(), true))));
    }
  }
  // Only the groups are sorted; the class nodes keep the order of their table.
  for (int i = 0; i < GroupTree->topLevelItemCount(); ++i) GroupTree->topLevelItem(i)->sortChildren(0, Qt::AscendingOrder);
  // Goes back to the group selected before, and when it is gone, to the class last shown. If
  // neither is found, nothing is selected.
  QTreeWidgetItem* current = selected >= 0 ? GroupNode(selected) : nullptr;
  for (int i = 0; !current && i < GroupTree->topLevelItemCount(); ++i)
    if (GroupTree->topLevelItem(i)->data(0, KeyRole).toInt() == selectedClass) current = GroupTree->topLevelItem(i);
  if (current) {
    if (current->parent()) current->parent()->setExpanded(true);
    GroupTree->setCurrentItem(current);
  }
}

// Class nodes keep their ids in the same role, and a class and a group could have the same number,
// so the node's kind is tested too.
QTreeWidgetItem* TOVGroupDefinitionForm::GroupNode(int32_t groupID) const {
  for (QTreeWidgetItemIterator it(GroupTree); *it; ++it)
    if ((*it)->data(0, GroupRole).toBool() && (*it)->data(0, KeyRole).toInt() == groupID) return *it;
  return nullptr;
}

// Gives -1 when nothing is selected or when a class node is, so callers need a single test for "no
// group".
int32_t TOVGroupDefinitionForm::FocusedGroupID() const {
  const QTreeWidgetItem* node = GroupTree ? GroupTree->currentItem() : nullptr;
  return node && node->data(0, GroupRole).toBool() ? node->data(0, KeyRole).toInt() : -1;
}

void TOVGroupDefinitionForm::SelectionChanged() {
  Traced("GroupTreeViewPickerSelectionChanged", [&] {
    SelectionTimer.stop();
    // The class is noted at once, without waiting for the timer, so that Add Group offers the
    // right one even when clicked straight after the selection. A group node stands for its
    // parent's class.
    if (QTreeWidgetItem* node = GroupTree->currentItem()) {
      QTreeWidgetItem* typeNode = node->parent() ? node->parent() : node;
      ShownClassID = typeNode->data(0, KeyRole).toInt();
    }
    // Starting a running timer begins its wait anew, which puts the load off until the selection
    // rests.
    SelectionTimer.start();
  });
}

void TOVGroupDefinitionForm::RefreshForm() {
  Traced("RefreshForm", [&] {
    // Covers only the filling of the tree; the detail is then loaded directly, without the timer's
    // wait.
    Refreshing = true;
    {
      auto done = qScopeGuard([this] { Refreshing = false; });
      FillTree();
    }
    RefreshDetail();
  });
}

void TOVGroupDefinitionForm::RefreshDetail() {
  Traced("RefreshDetail", [&] {
    TTabSheet* page = EmptySheet;
    // Comes before the group table is moved, because SaveGroup writes to the record the table
    // stands on and not to the node selected in the tree.
    if (Modified) SaveGroup();
    const int32_t group = FocusedGroupID();
    if (group >= 0) {
      StartBusy();
      auto busy = qScopeGuard([this] { EndBusy(); });
      page = GroupSheet;
      TOVTable& groups = *Module()->DomainGroupTable;
      // A table already on this group may not scroll, and then no event would load the detail, so
      // GroupChange is called here. Otherwise the move to the record scrolls the table, and
      // OnGroupScroll calls it.
      if (groups.GetRecordID() == group && !groups.IsEmpty())
        GroupChange();
      else
        groups.FindRecordID(group);
    }
    MainPageControl->SetActivePage(page);
    EnableButtons();
  });
}

void TOVGroupDefinitionForm::GroupChange() {
  if (Constructing) return;
  Traced("GroupChange", [&] {
    ++DetailLoads;
    TOVGroupDefinitionDataModule* module = Module();
    // Opened just for this lookup and closed again after it.
    TOVTable& classes = *module->SYSClassTable;
    if (!classes.Active()) classes.Open();
    if (!module->DomainGroupTable->Active()) module->DomainGroupTable->Open();
    QString className;
    // AsString gives the class name as stored, which GetGroupTypeByName needs; the caption set
    // through OnGetText changes the displayed text only. When the class is not found the name
    // stays empty.
    if (classes.FindRecordID(module->DomainGroupTable->FieldByName(QStringLiteral("classP"))->AsInteger()))
      className = classes.FieldByName(QStringLiteral("name"))->AsString();
    classes.Close();
    PreviousType = CurrentType;
    // Has to be set before BuildAvailableList, which filters by it.
    CurrentType = GetGroupTypeByName(className);
    // The members come first, because the available list leaves out what is already in InGroup.
    BuildMemberList();
    BuildAvailableList();
    FillListBoxes();
  });
}

void TOVGroupDefinitionForm::BuildMemberList() {
  Traced("BuildMemberList", [&] {
    MembersListBox->Items().Clear();  // its items point into the list
    InGroup.Clear();
    const ComPtr<IOVSession> session = GetSession();
    TOVTable& links = *Module()->DomainBelongsToTable;
    // Reads the links of the group table's current record, as the master link limits them.
    for (links.First(); !links.Eof(); links.Next()) {
      TOVGroupMember* item = InGroup.Add();
      // The id of the record the link points to, not of the link itself. It is compared with the
      // ids in DomainTable and written back by SaveGroup.
      item->DomainID = links.FieldByName(QStringLiteral("domainP"))->AsInteger();
      item->GroupClassID = links.FieldByName(QStringLiteral("domainP.clsGroup"))->AsInteger();
      item->IsGroup = IsDomainGroupClass(session.get(), links.FieldByName(QStringLiteral("domainP.cls"))->AsInteger());
      item->Name = DomainEntryText(session.get(), links.FieldByName(QStringLiteral("domainP.name"))->AsString(),
                                   item->GroupClassID, item->IsGroup,
                                   links.FieldByName(QStringLiteral("domainP.[SYSMember].classP.name"))->AsString());
    }
  });
}

void TOVGroupDefinitionForm::BuildAvailableList() {
  Traced("BuildAvailableList", [&] {
    StartBusy();
    auto busy = qScopeGuard([this] { EndBusy(); });
    AvailableListBox->Items().Clear();  // its items point into the list
    Available.Clear();
    const ComPtr<IOVSession> session = GetSession();
    TOVGroupDefinitionDataModule* module = Module();
    // Needs CurrentType and the group table's position to be up to date already, since both go
    // into the filter.
    module->BuildDomainFilter(CurrentType, module->DomainGroupTable->GetRecordID());
    TOVTable& entries = *module->DomainTable;
    for (entries.First(); !entries.Eof(); entries.Next()) {
      const int32_t id = entries.GetRecordID();
      // The filter does not know the members, so they are skipped here; otherwise an entry would
      // stand in both lists.
      if (InGroup.Contains(id)) continue;
      TOVGroupMember* item = Available.Add();
      item->DomainID = id;
      item->GroupClassID = entries.FieldByName(QStringLiteral("clsGroup"))->AsInteger();
      item->IsGroup = IsDomainGroupClass(session.get(), entries.FieldByName(QStringLiteral("cls"))->AsInteger());
      item->Name = DomainEntryText(session.get(), entries.FieldByName(QStringLiteral("name"))->AsString(),
                                   item->GroupClassID, item->IsGroup,
                                   entries.FieldByName(QStringLiteral("[SYSMember].classP.name"))->AsString());
    }
  });
}

void TOVGroupDefinitionForm::FillListBoxes() {
  Traced("FillListBoxes", [&] {
    for (auto [box, items] : {std::pair{AvailableListBox, &Available}, std::pair{MembersListBox, &InGroup}}) {
      // Painting is held back while the rows go in one by one, and resumes when the list is
      // complete.
      box->setUpdatesEnabled(false);
      box->Items().Clear();
      for (int i = 0; i < items->Count(); ++i) InsertSorted(box, items->Items(i));
      box->setUpdatesEnabled(true);
    }
  });
}

// Undoes the cast made in InsertSorted. The stored pointer is not really a TObject, so the rows'
// objects should be read through here. An index outside the list gives null.
TOVGroupMember* TOVGroupDefinitionForm::Entry(TOVImageListBox* list, int index) const {
  return index >= 0 && index < list->Items().Count() ? reinterpret_cast<TOVGroupMember*>(list->Items().Objects(index))
                                                     : nullptr;
}

// Moves entries between the collections and their list boxes together, so that each row keeps
// pointing at an entry its own side owns. The database is not touched until SaveGroup.
void TOVGroupDefinitionForm::MoveEntries(bool toGroup, bool all) {
  TOVImageListBox* source = toGroup ? AvailableListBox : MembersListBox;
  TOVImageListBox* target = toGroup ? MembersListBox : AvailableListBox;
  TOVGroupMemberCollection& from = toGroup ? Available : InGroup;
  TOVGroupMemberCollection& to = toGroup ? InGroup : Available;
  // Leaves before the page is marked as modified, so a click with nothing to move does not cause a
  // save.
  if (source->Items().Count() == 0 || (!all && source->SelCount() == 0)) return;
  MarkModified(true);
  source->setUpdatesEnabled(false);
  target->setUpdatesEnabled(false);
  auto resumed = qScopeGuard([&] {
    source->setUpdatesEnabled(true);
    target->setUpdatesEnabled(true);
  });
  // Clears the old selection, so that at the end just the moved entries are selected and the
  // opposite button can take them back.
  for (int i = 0; i < target->Items().Count(); ++i) target->SetSelected(i, false);
  std::vector<TOVGroupMember*> moved;
  // Goes from the last row to the first, since deleting a row shifts those after it. With rows 0
  // and 2 selected, row 2 goes first and row 0 is still row 0.
  for (int i = source->Items().Count() - 1; i >= 0; --i) {
    if (!all && !source->Selected(i)) continue;
    // The pointer is read before the row is deleted, because the row is the only way from the
    // index to the entry.
    TOVGroupMember* item = Entry(source, i);
    source->Items().Delete(i);
    // The same object changes owner, so the pointer kept in moved stays valid.
    to.Adopt(from.Release(item));
    moved.push_back(item);
  }
  for (TOVGroupMember* item : moved) InsertSorted(target, item);
  // A separate pass after the inserts: each insert can shift the rows below it, so a selection
  // made earlier could end up on another row.
  for (int i = 0; i < target->Items().Count(); ++i)
    if (std::find(moved.begin(), moved.end(), Entry(target, i)) != moved.end()) target->SetSelected(i, true);
}

void TOVGroupDefinitionForm::MarkModified(bool modified) {
  Modified = modified;
  // The notification goes out for either value of modified, as long as there is a transaction to
  // tell.
  if (BRTriggerTransaction) BRTriggerTransaction->NotifyDataChange(nullptr, true);
}

void TOVGroupDefinitionForm::ClearGroupMembers() {
  Traced("ClearGroupMembers", [&] {
    TOVTable& links = *Module()->DomainBelongsToTable;
    // Deletes until the table is empty, which is right only while it is limited to one group. The
    // group table must stand on the group whose links are to go.
    links.First();
    while (!links.IsEmpty()) links.Delete();
  });
}

void TOVGroupDefinitionForm::SaveGroup() {
  // Posting and broadcasting can lead back here; the second call returns, so the links are not
  // rewritten while the first is still writing them.
  if (Saving) return;
  Traced("SaveGroup", [&] {
    StartBusy();
    Saving = true;
    // Runs on failure too, so that a refused save can be tried again and the page does not stay
    // busy.
    auto done = qScopeGuard([this] {
      Saving = false;
      EndBusy();
    });
    TOVTable& groups = *Module()->DomainGroupTable;
    // The group is posted before its links, so they are written for a group that is stored and its
    // id can be read below.
    if (IsEditMode(groups.State())) groups.Post();
    // The links are replaced as a whole, not compared. A group of 5, 7 and 9 that loses 7 has
    // three links deleted and two inserted.
    ClearGroupMembers();
    TOVTable& links = *Module()->DomainBelongsToTable;
    const int32_t group = groups.GetRecordID();
    for (int i = 0; i < InGroup.Count(); ++i) {
      links.Insert();
      links.FieldByName(QStringLiteral("groupP"))->SetAsInteger(group);
      links.FieldByName(QStringLiteral("domainP"))->SetAsInteger(InGroup.Items(i)->DomainID);
      links.Post();
    }
    // Reached only when all the posts went through. After an exception Modified stays set, so the
    // edits still count as unsaved.
    MarkModified(false);
    Broadcast(COVGroupsChangedChannel, OleVariant(QString()));
  });
}

void TOVGroupDefinitionForm::AddGroup() {
  Traced("AddGroup", [&] {
    // The pending edits belong to the record the table is on now, and the insert below would move
    // it away.
    if (Modified) SaveGroup();
    TOVGroupDefinitionDataModule* module = Module();
    TOVTable& groups = *module->DomainGroupTable;
    // Lives outside the loop, so a name and class that were refused are shown again in the next
    // dialog.
    auto context = std::make_unique<TOVAddGroupContext>();
    context->ClassID = ShownClassID;
    for (;;) {
      // A dialog that cannot be made or shown ends the loop: it would fail again.
      auto* dialog = TOVForm::Create<TOVAddGroupModalForm>(TOVContainedFormArgs{
          QStringLiteral("Add Group"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
      dialog->SetCaption(AdministrationText(*this, AddGroupCaption, "Add Group"));
      dialog->SetContext(context.get());
      // The dialog is gone after this call, which is why the answer is read from the context and
      // not from the dialog.
      if (ShowModalAndFree(dialog) != mrOk) {
        // A refused attempt may have left the new record in edit mode; cancelling drops it.
        if (IsEditMode(groups.State())) groups.Cancel();
        return;
      }
      try {
        // After a refused post the table may still hold the new record. Then that record is filled
        // again and no second one is inserted.
        if (!IsEditMode(groups.State())) groups.Insert();
        groups.FieldByName(QStringLiteral("name"))->SetAsString(context->Name);
        groups.FieldByName(QStringLiteral("classP"))->SetAsInteger(context->ClassID);
        groups.Post();
        break;
      } catch (const EAbort&) {
      } catch (const Exception& e) {
        // Shown before the dialog comes back, so that a lasting refusal is seen.
        LocMessageDlg(e.Message(), mtInformation, {mbOK}, 0);
      }
    }
    // Read after the post, when the table stands on the stored group.
    const int32_t id = groups.GetRecordID();
    QString className;
    TOVTable& classes = *module->SYSClassTable;
    classes.Open();
    if (classes.FindRecordID(context->ClassID)) className = classes.FieldByName(QStringLiteral("name"))->AsString();
    classes.Close();
    // Does the work of GroupChange for the new group directly, with the class the dialog gave.
    PreviousType = CurrentType;
    CurrentType = GetGroupTypeByName(className);
    ShownClassID = context->ClassID;
    BuildMemberList();
    BuildAvailableList();
    FillListBoxes();
    // The lists are loaded already, so selecting the new node must not start the timer and load
    // them again.
    AddingNode = true;
    {
      auto done = qScopeGuard([this] { AddingNode = false; });
      FillTree();
      if (QTreeWidgetItem* node = GroupNode(id)) {
        node->parent()->setExpanded(true);
        GroupTree->setCurrentItem(node);
      }
    }
    MainPageControl->SetActivePage(GroupSheet);
    EnableButtons();
  });
}

void TOVGroupDefinitionForm::DeleteGroup() {
  TOVTable& groups = *Module()->DomainGroupTable;
  // Edits to the old record are dropped, so that the move to the selected group does not have to
  // deal with them.
  if (IsEditMode(groups.State())) groups.Cancel();
  const int32_t id = FocusedGroupID();
  // The table is moved explicitly because it can lag behind the tree: the detail follows a
  // selection only after the timer. Without this, a quick click on Delete could remove the group
  // shown before. It also points the link table at the right group.
  if (id < 0 || !groups.FindRecordID(id)) return;
  // Its links go with it: they cannot stay without their group.
  ClearGroupMembers();
  groups.Delete();
  // Has to be cleared before RefreshDetail, which would otherwise save a group that no longer
  // exists.
  Modified = false;
  // Selecting the class node below is the code's own step, so the handler is kept quiet and
  // RefreshDetail is called once at the end.
  AddingNode = true;
  {
    auto done = qScopeGuard([this] { AddingNode = false; });
    if (QTreeWidgetItem* node = GroupNode(id)) {
      // Taken before the node is deleted, since the node cannot be asked afterwards.
      QTreeWidgetItem* parent = node->parent();
      delete node;
      GroupTree->setCurrentItem(parent);
    }
  }
  Broadcast(COVGroupsChangedChannel, OleVariant(QString()));
  // The selection is now a class node, so this shows the empty sheet and disables Delete.
  RefreshDetail();
}

void TOVGroupDefinitionForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVAdministrationInnerForm::ReceiveBroadcast(channel, sender, data);
  if (channel == COVAdministrationBeforeCommitChannel || channel == COVAdministrationPageLeftChannel) {
    // Writes the pending edits before the commit, or before the user goes to another page.
    if (Modified) SaveGroup();
  } else if (channel == COVAdministrationPageShownChannel) {
    // The data names the page being shown, and other pages' events are passed over. The flag stays
    // set until this page is the one.
    if (RefreshPending && data.ToString() == GroupDefinitionsVerbGUID) {
      RefreshPending = false;
      RefreshForm();
    }
  } else if (channel == COVUsersChangedChannel) {
    // Only noted, so that changes to users cost no reload until the page is next shown.
    RefreshPending = true;
  } else if (channel == COVAdministrationRefreshedChannel) {
    // The tables are read again before the tree and the detail are built from them. The pending
    // refresh is then done as well, so its flag is cleared last.
    Module()->ReopenAllTables();
    RefreshForm();
    RefreshPending = false;
  }
}

// ---- Add Group dialog

TOVAddGroupModalForm::TOVAddGroupModalForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  // The buttons do not close the dialog by themselves; the handler sets the modal result once the
  // input is accepted.
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    ModalButtonBarModalButtonClick(button);
  };
  auto* namePanel = MakeControl<TPanel>(this, this, QStringLiteral("NamePanel"));
  namePanel->SetAlign(alTop);
  namePanel->SetHeight(58);
  namePanel->SetCaption(QString());
  auto* nameLabel = MakeControl<TLabel>(this, namePanel, QStringLiteral("NameLabel"), 8, 9, 44, 17);
  nameLabel->SetCaption(QStringLiteral("Name:"));
  NameEdit = MakeControl<TEdit>(this, namePanel, QStringLiteral("NameEdit"), 56, 5, 220, 21);
  auto* header = MakeControl<TLabel>(this, namePanel, QStringLiteral("GroupClassLabel"), 8, 38, 200, 17);
  header->SetCaption(QStringLiteral("Group Class"));
  auto* listPanel = MakeControl<TPanel>(this, this, QStringLiteral("ClassPanel"));
  listPanel->SetAlign(alClient);
  listPanel->SetCaption(QString());
  ClassListBox = new QListWidget(listPanel);
  ClassListBox->setObjectName(QStringLiteral("ClassListBox"));
  ClassListBox->setIconSize(QSize(16, 16));
  ClassListBox->setUniformItemSizes(true);
  auto* layout = new QVBoxLayout(listPanel);
  layout->setContentsMargins(6, 2, 6, 6);
  layout->addWidget(ClassListBox);
  // The dialog's own table, so that filtering and walking through it does not move the page's
  // tables.
  ClassTable = new TOVTable(this);
  ClassTable->SetName(QStringLiteral("ClassTable"));
  ClassTable->SetTableName(QStringLiteral("SYSClass"));
  ClassTable->SetReadOnly(true);
  ClassTable->SetUserDefinedFields(false);
}

void TOVAddGroupModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("SYSClass")), false, false);
}

void TOVAddGroupModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  // SetContext has to come before the dialog is shown: the context supplies the first values and
  // takes the answer.
  if (!Context) throw Exception(QStringLiteral("Error while opening TOVAddGroupModalForm"));
  NameEdit->SetText(Context->Name);
  const QStringList images = GroupDefinitionImageNames();
  ClassListBox->clear();
  ClassTable->Close();
  // The fields are added once; showing the dialog again finds them and does not add them twice.
  if (!ClassTable->FindField(QStringLiteral("name"))) {
    ClassTable->AddFieldByName(QStringLiteral("name"));
    ClassTable->AddFieldByName(QStringLiteral("id"));
  }
  ClassTable->Filter().Clear();
  // The same four classes as in the tree, so that a group made here has a class node to stand
  // under.
  NameIn(ClassTable->Filter(), {"SYSClass", "SYSUser", "SYSMember", "SYSOper"});
  ClassTable->Open();
  for (ClassTable->First(); !ClassTable->Eof(); ClassTable->Next()) {
    const QString name = ClassTable->FieldByName(QStringLiteral("name"))->AsString();
    int type = 0;
    // A class without a group type is left out, as in the tree.
    try {
      type = GetGroupTypeByName(name);
    } catch (const Exception&) {
      continue;
    }
    auto* item = new QListWidgetItem(ResourceIcon(*this, images.value(GroupTreeImageIndex(type, false))),
                                     ClassCaption(name), ClassListBox);
    // The row keeps the class's record id, because its text may be a caption and does not lead
    // back to the class.
    item->setData(Qt::UserRole, ClassTable->GetRecordID());
    item->setSizeHint(QSize(0, 16));
    // Starts on the class of the node selected in the tree. When it is not in the list, no row is
    // chosen and OK takes the first.
    if (ClassTable->GetRecordID() == Context->ClassID) ClassListBox->setCurrentItem(item);
  }
}

void TOVAddGroupModalForm::ModalButtonBarModalButtonClick(int button) {
  // Anything but OK counts as a cancel and leaves the context unchanged.
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  // Blanks around the name are dropped, so " Sales " becomes "Sales" and a name of blanks alone
  // counts as empty.
  const QString name = NameEdit->Text().trimmed();
  if (name.isEmpty()) {
    const ComPtr<IOVIntlService> intl = GetIntlService();
    const QString text = intl ? intl->GetResMsg(EnterAGroupName) : QString();
    LocMessageDlg(text.isEmpty() ? QStringLiteral("Enter a name.") : text, mtInformation, {mbOK}, 0);
    // No modal result is set, so the dialog stays open for another try.
    return;
  }
  QListWidgetItem* item = ClassListBox->currentItem();
  if (!item && ClassListBox->count() > 0) item = ClassListBox->item(0);
  Context->Name = name;
  // With an empty list there is no row to read, and the class given by the caller stays.
  if (item) Context->ClassID = item->data(Qt::UserRole).toInt();
  SetModalResult(mrOk);
}
