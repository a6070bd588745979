/*
 * Reads the list of the server's classes when the form is constructed and shows one class from it
 * at a time. BuildSchemaClassList fills m_classes and sorts it by id; the picker and m_shown then
 * hold bare pointers into that vector, so it must not grow, be reordered or be rebuilt while they
 * are in use. A choice reaches ShowClass from the picker or from Notified, which takes a class
 * name out of a master's keys. ShowClassDetails then fills the header and the lists from the
 * session. While a master is followed the picker button is disabled, and other methods test that
 * state.
 */
#include "plugins/presalesutilities/OVSchemaBrowserForm_FRM.h"

#include <algorithm>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_TLB_Session.h"
#include "controls/OVAppletTool_CMP.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration schemaBrowserResource(TOVSchemaBrowserForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(720, 400);
});

constexpr int32_t SSchemaShowClassSelector = 14529;
// The key under which a master publishes a class name. RequiredKeys asks for it and Notified reads
// it, so both must use this one spelling.
const QString ClassNameKey = QStringLiteral("COV_PSU_ClassName");

// A null list gives an empty result, so callers can loop over the outcome without a check of their
// own.
QStringList ToQStringList(IOVStringList* list) {
  QStringList out;
  if (list)
    for (int32_t i = 0; i < list->Get_Count(); ++i) out << list->Get_Strings(i);
  return out;
}

// The type code is the index into the table, so the order of the names is fixed: 9 gives "String"
// and 14 gives "Index". A code outside 0 to 16 gives an empty string; the bound has to move with
// the table if a name is added.
QString TypeName(int32_t type) {
  static const char* const names[] = {"Undefined", "ID", "Boolean", "Integer", "Duration", "Double",
                                      "Date-Time", "Unsigned Integer", "Unsigned Long", "String", "Enumerated",
                                      "Foreign Key", "Foreign Key Condition", "Null", "Index", "Currency", "BLOB"};
  return type >= 0 && type <= 16 ? QString::fromLatin1(names[type]) : QString();
}

// With no columns the result is a plain list; otherwise it is a report with one header for each
// pair of caption and width.
TListView* MakeList(TComponent* owner, TTabSheet* page, const QString& name,
                    std::initializer_list<std::pair<const char*, int>> columns) {
  auto* list = MakeControl<TListView>(owner, page, name);
  list->SetAlign(alClient);
  list->SetReadOnly(true);
  list->SetRowSelect(true);
  if (columns.size() == 0) {
    list->SetViewStyle(vsList);
  } else {
    list->SetViewStyle(vsReport);
    for (const auto& [caption, width] : columns) list->AddColumn(QString::fromLatin1(caption), width);
  }
  return list;
}

// Orders the rows by the text of the first column alone. The comparison is case-sensitive, so
// "Zone" comes before "area".
void Sort(TListView* list) {
  list->CustomSort([](QTreeWidgetItem* a, QTreeWidgetItem* b) { return a->text(0).compare(b->text(0)); });
}

}  // namespace

TOVSchemaBrowserForm::TOVSchemaBrowserForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {
  Picker = std::make_unique<TOVClassSelector>(this, this, QStringLiteral("ClassPicker"));
  // The picker hands back the untyped pointer it got in AfterConstruction, the address of an
  // element of m_classes. The cast is right only as long as Fill is given no other kind of record.
  Picker->OnSelect = [this](void* record) { ShowClass(static_cast<TClassDetails*>(record)); };
  auto* right = MakeControl<TPanel>(this, this, QStringLiteral("DetailsPanel"));
  right->SetAlign(alClient);
  right->SetBevelOuter(bvNone);
  auto* top = MakeControl<TPanel>(this, right, QStringLiteral("HeaderPanel"));
  top->SetAlign(alTop);
  top->SetHeight(92);
  top->SetBevelOuter(bvNone);
  MakeControl<TLabel>(this, top, QStringLiteral("ClassNameLabel"), 8, 10, 70, 16)->SetCaption(QStringLiteral("Class name:"));
  ClassNameEdit = MakeControl<TEdit>(this, top, QStringLiteral("ClassNameEdit"), 84, 6, 200, 21);
  ClassNameEdit->SetReadOnly(true);
  MakeControl<TLabel>(this, top, QStringLiteral("AncestorLabel"), 8, 38, 70, 16)->SetCaption(QStringLiteral("Ancestor:"));
  AncestorEdit = MakeControl<TEdit>(this, top, QStringLiteral("AncestorEdit"), 84, 34, 200, 21);
  AncestorEdit->SetReadOnly(true);
  AttributesGroupBox = MakeControl<TGroupBox>(this, top, QStringLiteral("AttributesGroupBox"), 296, 2, 200, 86);
  AttributesGroupBox->SetCaption(QStringLiteral("Attributes"));
  // The boxes only display attributes, so they are disabled and the user cannot tick them.
  const auto check = [this](const char* name, const char* caption, int left, int topAt) {
    auto* box = MakeControl<TCheckBox>(this, AttributesGroupBox, QString::fromLatin1(name), left, topAt, 90, 20);
    box->SetCaption(QString::fromLatin1(caption));
    box->setEnabled(false);
    return box;
  };
  VirtualCheckBox = check("VirtualCheckBox", "Virtual", 10, 22);
  ComputedCheckBox = check("ComputedCheckBox", "Computed", 100, 22);
  TransientCheckBox = check("TransientCheckBox", "Transient", 10, 52);
  PrivateCheckBox = check("PrivateCheckBox", "Private", 100, 52);
  DetailsPageControl = MakeControl<TPageControl>(this, right, QStringLiteral("DetailsPageControl"));
  DetailsPageControl->SetAlign(alClient);
  const auto sheet = [this](const char* name, const char* caption) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetCaption(QString::fromLatin1(caption));
    page->SetPageControl(DetailsPageControl);
    return page;
  };
  PrimaryKeysTabSheet = sheet("PrimaryKeysTabSheet", "Primary Keys");
  FieldsTabSheet = sheet("FieldsTabSheet", "Fields");
  IndexesTabSheet = sheet("IndexesTabSheet", "Indexes");
  DescendantsTabSheet = sheet("DescendantsTabSheet", "Descendants");
  PrimaryKeysListView = MakeList(this, PrimaryKeysTabSheet, QStringLiteral("PrimaryKeysListView"), {{"Field", 200}, {"Owner", 150}});
  FieldsListView = MakeList(this, FieldsTabSheet, QStringLiteral("FieldsListView"),
                            {{"Name", 150}, {"Owner", 100}, {"Type", 80}, {"Info", 100}});
  IndexesListView = MakeList(this, IndexesTabSheet, QStringLiteral("IndexesListView"), {{"Name", 100}});
  DescendantsListView = MakeList(this, DescendantsTabSheet, QStringLiteral("DescendantsListView"), {});
  // Sharing the picker's images lets a class's State serve as the image index in this list too.
  // The picker therefore has to be created before this line.
  DescendantsListView->SetSmallImages(Picker->Images);
  DetailsPageControl->SetActivePageIndex(0);
}

TOVSchemaBrowserForm::~TOVSchemaBrowserForm() {
  // Freeing the tree's nodes selects nothing.
  if (Picker) Picker->Detach();
}

// Fetched on first use and then kept. If the document form does not offer the interface the result
// is null and the next call tries again, so callers check for null.
ComPtr<IOVSession> TOVSchemaBrowserForm::Session() {
  if (!m_session)
    if (ComPtr<IOVOSDocumentForm> document = QueryTo<IOVOSDocumentForm>(GetDocumentForm().get()))
      m_session = document->Get_Session();
  return m_session;
}

void TOVSchemaBrowserForm::AfterConstruction() {
  TOVMasterDetailAppletForm::AfterConstruction();
  // Without a session the class list stays empty, but the toolbar and the picker are still set up.
  if (ComPtr<IOVSession> session = Session()) BuildSchemaClassList(*session);
  m_shown = nullptr;
  ComPtr<IOVIntlService> intl = GetIntlService();
  StartToolbarButtonGroup(true);
  ClassSelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PSU_TREE_VIEW")),
                                         intl ? intl->GetResMsg(SSchemaShowClassSelector) : QString(), 3);
  EndToolbarButtonGroup();
  SetToolbarButton(ClassSelectorButton, true, true, true);
  m_pickerVisible = true;
  std::vector<TOVClassSelectorEntry> entries;
  // By reference, since the address of the element itself goes into the entry; with a copy the
  // picker would be left pointing at a dead local.
  for (TClassDetails& d : m_classes) entries.push_back({d.ClassName, d.ClassID, d.ParentClassID, d.State, &d});
  Picker->Fill(entries);
  ClearClassDetails();
}

// ---- The class list

void TOVSchemaBrowserForm::BuildSchemaClassList(IOVSession& session) {
  m_classes.clear();
  for (const QString& name : ToQStringList(session.Get_TableNames().get())) {
    TClassDetails d;
    d.ClassName = name;
    d.ClassID = session.GetClassID(name);
    d.ParentClassID = session.GetParentClassID(d.ClassID);
    // A class without a valid parent keeps an empty ParentClassName, which leaves the ancestor box
    // blank.
    if (d.ParentClassID != COVAPIInvalidClassID) d.ParentClassName = session.GetClassName(d.ParentClassID);
    d.HasIndex = !ToQStringList(session.GetGlobalIndexNames(d.ClassID).get()).isEmpty();
    // This class also counts as indexed when it has an index field related to itself. The related
    // name is compared without regard to case, and the loop ends at the first match.
    if (!d.HasIndex && name == u"_DBTransaction") {
      int32_t count = 0;
      const OAFieldDescription* fields = session.GetFieldDescriptions(d.ClassID, true, count);
      for (int32_t i = 0; i < count && !d.HasIndex; ++i)
        d.HasIndex = fields[i].type == OA_TYPE_INDEX &&
                     ConvertAPIStringToWideString(fields[i].relatedClass).compare(name, Qt::CaseInsensitive) == 0;
    }
    // The named class counts as virtual whatever the session reports, which keeps it from being
    // browsable as long as it has no subclasses.
    d.IsVirtual = session.GetClassIsVirtual(d.ClassID) || name == u"_DBTrnOperation";
    m_classes.push_back(d);
  }
  // FindByID does a binary search on ClassID, so the sort must come before the loop below. It must
  // also come before the address of an element is handed out, because sorting moves the records.
  std::sort(m_classes.begin(), m_classes.end(), [](const TClassDetails& a, const TClassDetails& b) { return a.ClassID < b.ClassID; });
  for (TClassDetails& d : m_classes)
    if (TClassDetails* parent = FindByID(d.ParentClassID)) parent->HasSubclasses = true;
  // Browsable: access 3 hides; a class with subclasses when all of them are; otherwise when not virtual.
  std::vector<int> decided(m_classes.size(), 0);  // 0 open, 1 visiting, 2 done
  // Works depth-first through the subclasses and stores each answer, so a class is worked out
  // once. Example, with no access of 3: a class has the subclasses B, a non-virtual leaf, and C, a
  // virtual leaf. B gives true and C gives false, so the parent gives false and gets State 2,
  // while B is browsable and gets State 0 or 1.
  const std::function<bool(size_t)> browsable = [&](size_t at) -> bool {
    TClassDetails& d = m_classes[at];
    if (decided[at] == 2) return d.Browsable;
    if (decided[at] == 1) return false;  // a cycle of ancestry browses nothing
    // Set before the recursion, so that a class reached again through its own subclasses is seen
    // as being visited and the recursion ends.
    decided[at] = 1;
    bool result = session.GetClassAccess(d.ClassID, false) != 3;
    // A class with subclasses is judged by them and its access; its own IsVirtual is not
    // consulted. The scan stops at the first subclass that fails.
    if (result && d.HasSubclasses) {
      for (size_t i = 0; i < m_classes.size() && result; ++i)
        if (m_classes[i].ParentClassID == d.ClassID && i != at) result = browsable(i);
    } else if (result) {
      result = !d.IsVirtual;
    }
    d.Browsable = result;
    decided[at] = 2;
    return result;
  };
  // A scan that stops early can leave subclasses undecided, so each class is also started from
  // here. State 0 means browsable with an index, 1 browsable without one, 2 not browsable.
  for (size_t i = 0; i < m_classes.size(); ++i) {
    browsable(i);
    m_classes[i].State = !m_classes[i].Browsable ? 2 : m_classes[i].HasIndex ? 0 : 1;
  }
}

// Needs m_classes sorted by ClassID. With the ids 10, 20 and 30, a search for 20 finds its record;
// a search for 25 lands on 30, fails the equality test and gives nullptr.
TOVSchemaBrowserForm::TClassDetails* TOVSchemaBrowserForm::FindByID(int32_t classID) {
  auto it = std::lower_bound(m_classes.begin(), m_classes.end(), classID,
                             [](const TClassDetails& d, int32_t id) { return d.ClassID < id; });
  return it != m_classes.end() && it->ClassID == classID ? &*it : nullptr;
}

// The session turns the name into an id, which is then looked up in the list. A class the session
// knows but the list lacks gives nullptr, as an empty name does.
TOVSchemaBrowserForm::TClassDetails* TOVSchemaBrowserForm::FindByName(const QString& className) {
  ComPtr<IOVSession> session = Session();
  if (!session || className.isEmpty()) return nullptr;
  const int32_t id = session->GetClassID(className);
  return id == COVAPIInvalidClassID ? nullptr : FindByID(id);
}

// ---- The details

void TOVSchemaBrowserForm::ShowClass(TClassDetails* details) {
  if (!details) {
    ClearClassDetails();
    return;
  }
  StartBusy();
  // Ends the busy state on each way out of the scope, including an exception thrown while the
  // details are read.
  struct TDone {
    TOVSchemaBrowserForm& form;
    ~TDone() { form.EndBusy(); }
  } done{*this};
  m_shown = details;
  ShowClassDetails();
}

void TOVSchemaBrowserForm::ClearClassDetails() {
  m_shown = nullptr;
  AddToCompoundAppletCaption(QString());
  ClassNameEdit->SetText(QString());
  AncestorEdit->SetText(QString());
  for (TCheckBox* box : {VirtualCheckBox, ComputedCheckBox, TransientCheckBox, PrivateCheckBox}) box->SetChecked(false);
  for (TListView* list : {PrimaryKeysListView, FieldsListView, IndexesListView, DescendantsListView}) list->clear();
  // These two pages stay hidden until ShowClassDetails has something to put on them; the key and
  // field pages are left visible even when empty.
  IndexesTabSheet->SetTabVisible(false);
  DescendantsTabSheet->SetTabVisible(false);
}

void TOVSchemaBrowserForm::ShowClassDetails() {
  // ClearClassDetails resets m_shown, so the pointer is held here and put back after the call.
  TClassDetails* details = m_shown;
  ClearClassDetails();
  m_shown = details;
  ComPtr<IOVSession> session = Session();
  if (!details || !session) return;
  AddToCompoundAppletCaption(details->ClassName);
  ClassNameEdit->SetText(details->ClassName);
  AncestorEdit->SetText(details->ParentClassName);
  ComputedCheckBox->SetChecked(session->GetClassIsComputed(details->ClassID));
  PrivateCheckBox->SetChecked(session->GetClassIsPrivate(details->ClassID));
  TransientCheckBox->SetChecked(session->GetClassIsTransient(details->ClassID));
  // Taken from the record and not asked of the session again, so that a class counted as virtual
  // by its name is shown as virtual.
  VirtualCheckBox->SetChecked(details->IsVirtual);

  AddPrimaryKeyFields(details->ClassID, QString());
  Sort(PrimaryKeysListView);

  // Stops repainting while the rows are added and sorted. The matching call with true must be
  // reached afterwards, or the list would no longer repaint.
  FieldsListView->setUpdatesEnabled(false);
  int32_t count = 0;
  const OAFieldDescription* fields = session->GetFieldDescriptions(details->ClassID, true, count);
  for (int32_t i = 0; i < count; ++i) {
    const OAFieldDescription& f = fields[i];
    const QString name = ConvertAPIStringToWideString(f.name);
    QString info;
    // What the Info column holds depends on the type: a string of size 40 gives "size: 40", one of
    // size 0 is marked as a memo, and a type without a case here leaves the column empty.
    switch (f.type) {
      case OA_TYPE_STRING:
        info = f.stringSize == 0 ? QStringLiteral("BLOB (memo)") : QStringLiteral("size: %1").arg(f.stringSize);
        break;
      case OA_TYPE_ENUMERATED:
        info = QStringLiteral("id: %1").arg(f.enumId);
        break;
      case OA_TYPE_REFERENCE:
        info = ConvertAPIStringToWideString(f.relatedClass);
        break;
      case OA_TYPE_INDEX:
        // An index without a detail field links its members both ways.
        info = ConvertAPIStringToWideString(f.relatedClass) +
               (ConvertAPIStringToWideString(f.detailField).isEmpty() ? QStringLiteral(" (N-N)") : QString());
        break;
      default:
        break;
    }
    QTreeWidgetItem* item = FieldsListView->AddItem(name);
    item->setText(1, session->GetClassName(session->GetFieldOwner(details->ClassID, name)));
    item->setText(2, TypeName(f.type));
    item->setText(3, info);
  }
  Sort(FieldsListView);
  FieldsListView->setUpdatesEnabled(true);

  const QStringList indexes = ToQStringList(session->GetGlobalIndexNames(details->ClassID).get());
  for (const QString& index : indexes) IndexesListView->AddItem(index);
  Sort(IndexesListView);
  IndexesTabSheet->SetTabVisible(!indexes.isEmpty());

  if (details->HasSubclasses) {
    for (const QString& name : ToQStringList(session->GetDescendentNames(details->ClassID, false).get())) {
      QTreeWidgetItem* item = DescendantsListView->AddItem(name);
      // A descendant that is not in the class list still gets its row, only without a state image.
      if (TClassDetails* d = FindByName(name)) DescendantsListView->SetItemImageIndex(item, d->State);
    }
    Sort(DescendantsListView);
    DescendantsTabSheet->SetTabVisible(true);
  }
}

// Lists the fields of the key, replacing a reference by the key fields of the class it refers to.
// If a key consists of "code" and "owner", and owner refers to a class whose key is "name", the
// rows are "code" and "owner.name". The reference itself gets no row.
void TOVSchemaBrowserForm::AddPrimaryKeyFields(int32_t classID, const QString& prefix) {
  ComPtr<IOVSession> session = Session();
  // The dots in the prefix count the references followed so far: a prefix with 16 dots is still
  // expanded, one with 17 is not.
  if (!session || prefix.count(u'.') > 16) return;  // a cycle of key references ends here
  for (const QString& field : ToQStringList(session->GetIndexFieldNames(classID, QString(), false).get())) {
    const OAFieldDescription* description = session->GetFieldDescription(classID, field, false);
    if (IsRealFieldDescription(description) && description->type == OA_TYPE_REFERENCE) {
      AddPrimaryKeyFields(session->GetClassID(ConvertAPIStringToWideString(description->relatedClass)),
                          prefix + field + QStringLiteral("."));
      continue;
    }
    QTreeWidgetItem* item = PrimaryKeysListView->AddItem(prefix + field);
    // The owner is looked up in the class of this level, not in the class on view, because a field
    // reached through a reference belongs to the referred class's key.
    item->setText(1, session->GetClassName(session->GetFieldOwner(classID, field)));
  }
}

// ---- Following a data browser

void TOVSchemaBrowserForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVMasterDetailAppletForm::RequiredKeys(list);
  list.Add(ClassNameKey, 0);
}

void TOVSchemaBrowserForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  int32_t keys = 0;
  // Get_Count writes keys and the comma operator then tests it. A null master, or one without
  // keys, leaves the class on view and the picker as they are.
  if (!master || (master->Get_Count(keys), keys == 0)) return;
  StartBusy();
  struct TDone {
    TOVSchemaBrowserForm& form;
    ~TDone() { form.EndBusy(); }
  } done{*this};
  // An enabled button means no master was being followed yet. Only this first notification records
  // whether the picker was visible; later ones skip the block, as they would otherwise record the
  // picker as hidden and it would not come back.
  if (GetToolbarButtonEnabledState(ClassSelectorButton)) {
    SetToolbarButtonEnabledState(ClassSelectorButton, false);
    m_pickerVisible = Picker->Tool->isVisible();
    if (m_pickerVisible) ShowPicker(false);
  }
  QString className;
  int32_t count = 0;
  master->Get_KeyCount(ClassNameKey, count);
  // The first value that is neither null nor empty wins. If there is none, className stays empty,
  // FindByName gives nullptr and ShowClass clears the details.
  for (int32_t i = 0; i < count && className.isEmpty(); ++i) {
    OleVariant value;
    master->Get_ValueForKey(ClassNameKey, i, value);
    if (!value.IsNull() && !value.IsEmpty()) className = value.ToString();
  }
  ShowClass(FindByName(className));
}

void TOVSchemaBrowserForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  // Undoes what Notified did, and only if it did: the button is enabled again, and the picker
  // returns if it was visible before the master was followed.
  if (!GetToolbarButtonEnabledState(ClassSelectorButton)) {
    SetToolbarButtonEnabledState(ClassSelectorButton, true);
    if (m_pickerVisible) ShowPicker(true);
  }
}

// Keeps the picker and the button's pressed state in step, then lays out the contained forms for
// the changed space.
void TOVSchemaBrowserForm::ShowPicker(bool visible) {
  Picker->Tool->setVisible(visible);
  SetToolbarButtonDownState(ClassSelectorButton, visible);
  ResizeAllContainedForms();
}

void TOVSchemaBrowserForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVMasterDetailAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == ClassSelectorButton) ShowPicker(down);
}

void TOVSchemaBrowserForm::SaveClassContext() {
  TOVMasterDetailAppletForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("PickerVisible"), OleVariant(m_pickerVisible));
  WritePersistentProperty(QStringLiteral("PickerMode"), OleVariant(int32_t(Picker->Mode())));
}

void TOVSchemaBrowserForm::LoadClassContext() {
  TOVMasterDetailAppletForm::LoadClassContext();
  // While a master is followed the picker has to stay hidden, so the stored visibility is applied
  // only when the button is enabled. With nothing stored the picker is shown.
  if (GetToolbarButtonEnabledState(ClassSelectorButton)) {
    m_pickerVisible = ReadPersistentPropertyWithDefault(QStringLiteral("PickerVisible"), OleVariant(true)).ToBool();
    Picker->Tool->setVisible(m_pickerVisible);
    SetToolbarButtonDownState(ClassSelectorButton, m_pickerVisible);
  }
  // The mode is restored whether or not a master is followed, with 0 as the default. The resize
  // comes last, so one layout covers both the visibility and the mode.
  Picker->SetMode(ReadPersistentPropertyWithDefault(QStringLiteral("PickerMode"), OleVariant(int32_t(0))).ToInteger());
  ResizeAllContainedForms();
}
