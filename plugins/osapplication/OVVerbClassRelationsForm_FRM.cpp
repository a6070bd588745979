/*
 * Shows which schema classes each applet or action needs, and the reverse, on two mirrored tabs.
 * FillLists loads the left list of each tab from the plug-ins and the session, and a click on an
 * entry there computes the right list. Both directions go through VerbClasses, which collects the
 * required classes of a verb and the verbs it calls, turns them into class IDs, merges duplicates
 * and adds ancestors. Those lookups read the left lists themselves, so these must be filled before
 * a click can give a result. Each list entry is a heap object that belongs to one list and is
 * freed by ClearList.
 */
#include "plugins/osapplication/OVVerbClassRelationsForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <algorithm>

#include "controls/OVImageListBox_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFramework_TLB.h"
#include "framework/OVPlugIn_CO.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "osframework/OVOSFramework_TLB.h"

namespace {

const TFormResourceRegistration relationsResource(TOVVerbClassRelationsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVVerbClassRelationsForm&>(instance);
  form.SetCaption(QStringLiteral("Applets/Actions and Classes Relations"));
  form.resize(620, 420);
});

// A bitmap of the handle table; nil for none.
const QImage* BitmapOf(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

}  // namespace

// Keeps one entry per class ID, in the order first seen, and changes a flag only from false to
// true. Adding (5, false), then (5, true), then (5, false) leaves the single entry (5, true).
void MergeRequiredClass(std::vector<TOVMergedClass>& merged, int32_t classID, bool flag) {
  const auto at = std::find_if(merged.begin(), merged.end(), [&](const TOVMergedClass& c) { return c.ClassID == classID; });
  if (at == merged.end())
    merged.push_back({classID, flag});
  else if (flag && !at->Flag)
    at->Flag = true;
}

// Works as a queue: parents are appended behind the classes and are reached later by the same
// loop, which climbs the whole chain. Class 7 with its flag set, whose parent is 3 and whose
// grandparent is 1, gives 7, 3, 1, all with the flag set. A null session returns just the merged
// input.
std::vector<TOVMergedClass> MergeWithAncestors(IOVSession* session, const std::vector<TOVMergedClass>& classes) {
  std::vector<TOVMergedClass> merged;
  for (const TOVMergedClass& c : classes) MergeRequiredClass(merged, c.ClassID, c.Flag);
  // The list grows while it is walked: every ancestor comes in.
  for (size_t i = 0; i < merged.size(); ++i) {
    // A copy, and an index instead of an iterator, because MergeRequiredClass may push into this
    // same vector and move its storage.
    const TOVMergedClass entry = merged[i];
    const int32_t parent = session ? session->GetParentClassID(entry.ClassID) : COVAPIInvalidClassID;
    // A root class has no valid parent and ends its chain. A parent already in the list adds no
    // entry, so the loop stops once no new class turns up.
    if (parent != COVAPIInvalidClassID && parent > 0) MergeRequiredClass(merged, parent, entry.Flag);
  }
  return merged;
}

// Builds the controls and takes the session, but loads nothing: the lists are filled in
// AfterFormIsVisible. Without a connection service on the browser form Session stays empty, and
// the code below copes with that by leaving the class list empty.
TOVVerbClassRelationsForm::TOVVerbClassRelationsForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVVerbClassRelationsForm"));
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk});
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton) { OVModalButtonBarModalButtonClick(); };
  VerbImageList = new TCustomImageList(this);
  VerbImageList->SetName(QStringLiteral("VerbImageList"));
  PageControl = MakeControl<TOVPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  const auto tab = [this](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QLatin1String(name));
    sheet->SetPageControl(PageControl);
    sheet->SetCaption(QLatin1String(caption));
    return sheet;
  };
  VerbsTabSheet = tab("VerbsTabSheet", "Applets and Actions");
  ClassesTabSheet = tab("ClassesTabSheet", "Classes");
  // Each tab: a list beside the list of what relates to its selection, split at 43 per cent.
  const auto side = [this](TTabSheet* sheet, const char* splitterName, const char* leftLabel, const char* rightLabel,
                           TLabel*& leftCaption, TOVImageListBox*& left, TLabel*& rightCaption,
                           TOVImageListBox*& right, const QString& leftName, const QString& rightName) {
    auto* splitter = MakeControl<TRzSplitter>(this, sheet, QLatin1String(splitterName));
    splitter->SetAlign(alClient);
    splitter->SetUsePercent(true);
    splitter->SetPercent(43);
    const auto half = [this](TCustomControl* area, const char* caption, TLabel*& label, TOVImageListBox*& list,
                             const QString& name) {
      label = MakeControl<TLabel>(this, area, name + QStringLiteral("Label"));
      label->SetCaption(QLatin1String(caption));
      label->SetAlign(alTop);
      list = MakeControl<TOVImageListBox>(this, area, name);
      list->SetAlign(alClient);
      list->SetImages(VerbImageList);
      // All four lists share this callback, which gets the box passed in, so one handler can look
      // up the entry whichever list is drawing.
      list->OnGetListItemInfo = [this](TOVImageListBox* box, int index, TOVListItemState& state, int& image) {
        ListBoxGetListItemInfo(box, index, state, image);
      };
    };
    half(splitter->UpperLeft(), leftLabel, leftCaption, left, leftName);
    half(splitter->LowerRight(), rightLabel, rightCaption, right, rightName);
    // The related list starts disabled because nothing is selected yet. The click handler of the
    // left list enables it together with its label.
    rightCaption->setEnabled(false);
    right->setEnabled(false);
  };
  side(VerbsTabSheet, "VerbsSplitter", "Available Applets and Actions:", "Classes Used by Selected Applet or Action:",
       VerbsLabel, VerbsListBox, VerbClassesLabel, VerbClassesListBox, QStringLiteral("VerbsListBox"),
       QStringLiteral("VerbClassesListBox"));
  side(ClassesTabSheet, "ClassesSplitter", "Available Classes:", "Applets and Actions Using Selected Class:",
       ClassesLabel, ClassesListBox, ClassVerbsLabel, ClassVerbsListBox, QStringLiteral("ClassesListBox"),
       QStringLiteral("ClassVerbsListBox"));
  VerbsListBox->OnClick = [this](TObject*) { VerbsListBoxClick(); };
  ClassesListBox->OnClick = [this](TObject*) { ClassesListBoxClick(); };

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"OVVerbClassRelationsForm;Left;10;;;0;0", "OVVerbClassRelationsForm;Top;10;;;0;0",
                           "OVVerbClassRelationsForm;Height;;;;0;0", "OVVerbClassRelationsForm;Width;;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));

  if (const ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(GetBrowserForm().get()))
    Session = connection->Get_Session();
}

// The lists hold bare pointers made with new, so their entries are freed here, before the base
// destructor runs.
TOVVerbClassRelationsForm::~TOVVerbClassRelationsForm() {
  for (TOVImageListBox* list : {VerbsListBox, VerbClassesListBox, ClassesListBox, ClassVerbsListBox}) ClearList(list);
  Session.Reset();
}

TIniOut* TOVVerbClassRelationsForm::HasPersistentProperties() { return IniOut; }

void TOVVerbClassRelationsForm::OVModalButtonBarModalButtonClick() { SetModalResult(mrOk); }

// Gives null for an index out of range and for an object of another type, so callers can pass
// ItemIndex() unchecked and test one pointer. With three items, 0 to 2 are looked up, while -1 and
// 3 give null.
template <class T>
T* TOVVerbClassRelationsForm::Info(TOVImageListBox* list, int index) {
  return index >= 0 && index < list->Items().Count() ? dynamic_cast<T*>(list->Items().Objects(index)) : nullptr;
}

// The objects are deleted before Clear, which would drop the last pointers to them. An entry must
// therefore never be put into two lists.
void TOVVerbClassRelationsForm::ClearList(TOVImageListBox* list) {
  if (!list) return;
  for (int i = 0; i < list->Items().Count(); ++i) delete list->Items().Objects(i);
  list->Items().Clear();
}

namespace {

// Adds the entries sorted by their texts; the list takes them.
void AddSorted(TOVImageListBox* list, std::vector<std::pair<QString, TOVItemInfo*>> entries) {
  // The sort ignores case and is stable, so texts that differ only in case keep the order they
  // were collected in: Beta, alpha, ALPHA becomes alpha, ALPHA, Beta. The vector is a copy, and
  // the caller's own stays unsorted.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  for (const auto& [text, info] : entries) list->Items().AddObject(text, info);
}

}  // namespace

void TOVVerbClassRelationsForm::AfterFormIsVisible() {
  TOVModalForm::AfterFormIsVisible();
  PageControl->SetActivePage(VerbsTabSheet);
  FillLists();
}

// Rebuilds both left lists from scratch. VerbInfo and FindClassName search these lists, so
// whatever is left out here is also unknown to the dependency search.
void TOVVerbClassRelationsForm::FillLists() {
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  StartBusy();
  // The guard ends the busy state on every way out, an exception included, so that StartBusy and
  // EndBusy stay paired.
  auto busy = qScopeGuard([this] { EndBusy(); });
  ClearList(VerbsListBox);
  ClearList(ClassesListBox);
  std::vector<std::pair<QString, TOVItemInfo*>> verbs;
  for (int32_t p = 0; browser && p < browser->Get_PlugInCount(); ++p) {
    const ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
    if (!plugIn) continue;
    // Verbs are numbered from 1 up to and including the count, unlike the plug-ins, which are
    // numbered from 0.
    for (int32_t number = 1; number <= plugIn->Get_VerbCount(); ++number) {
      const ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(number);
      if (!verb) continue;
      // An overridden verb is listed once, under the plug-in that owns it now.
      const ComPtr<IOVPlugIn> owner = browser->FindPlugInByVerbGUID(verb->Get_GUID());
      if (!owner || owner->Get_GUID() != plugIn->Get_GUID()) continue;
      auto* info = new TOVVerbInfo;
      info->VerbGUID = verb->Get_GUID();
      // May come out as no class. The verb is still listed, but it then requires nothing and is
      // skipped when verbs are sought for a class.
      info->FormClass = FindContainedFormClass(verb->Get_FormClass());
      const QImage* image = BitmapOf(verb->Get_Image());
      // The index refers to VerbImageList, which all four lists draw from, so it stays valid when
      // an entry is copied to another list. -1 means no image.
      info->ImageIndex = image ? ::AddImageToList(VerbImageList, image, nullptr, -1) : -1;
      verbs.emplace_back(verb->Get_Name(), info);
    }
  }
  AddSorted(VerbsListBox, verbs);
  std::vector<std::pair<QString, TOVItemInfo*>> classes;
  if (const ComPtr<IOVStringList> names = Session ? Session->Get_TableNames() : nullptr)
    for (int32_t i = 0; i < names->Get_Count(); ++i) {
      auto* info = new TOVClassInfo;
      info->ClassID = Session->GetClassID(names->Get_Strings(i));
      classes.emplace_back(names->Get_Strings(i), info);
    }
  AddSorted(ClassesListBox, classes);
}

// Finds only verbs that FillLists has listed, comparing GUIDs without regard to case.
TOVVerbInfo* TOVVerbClassRelationsForm::VerbInfo(const QString& verbGUID) const {
  for (int i = 0; i < VerbsListBox->Items().Count(); ++i)
    if (auto* info = Info<TOVVerbInfo>(VerbsListBox, i); info && info->VerbGUID.compare(verbGUID, Qt::CaseInsensitive) == 0)
      return info;
  return nullptr;
}

// Walks the calls depth first, with one visited list and one result list for the whole recursion.
// If A calls B and C, and B calls A again, the order is A, B, C and the call back to A returns at
// once. The result may name a class several times; VerbClasses merges these.
void TOVVerbClassRelationsForm::CollectRequiredClasses(const QString& verbGUID, QStringList& visited,
                                                       TOVRequiredClassesList& result) {
  if (visited.contains(verbGUID, Qt::CaseInsensitive)) return;
  // Marked before its calls are followed, otherwise verbs that call each other would recurse
  // without end.
  visited << verbGUID;
  TOVVerbInfo* info = VerbInfo(verbGUID);
  // A verb that is not listed, or has no form class, adds nothing, and there are no calls to
  // follow from it.
  if (!info || !info->FormClass) return;
  info->FormClass.RequiredClasses(result);
  QStringList called;
  info->FormClass.RequiredGUIDs(called);
  for (const QString& guid : called) CollectRequiredClasses(guid, visited, result);
}

QString TOVVerbClassRelationsForm::FindClassName(int32_t classID) const {
  for (int i = 0; i < ClassesListBox->Items().Count(); ++i)
    if (auto* info = Info<TOVClassInfo>(ClassesListBox, i); info && info->ClassID == classID)
      return ClassesListBox->Items().Strings(i);
  return {};
}

// A class may be given by name, which needs the session to turn it into an ID, or by number, which
// is returned as it is. A null or empty reference, or a name without a session, gives the invalid
// ID, and VerbClasses drops it.
int32_t TOVVerbClassRelationsForm::GetRequiredClassID(const OleVariant& classRef) const {
  if (classRef.IsNull() || classRef.IsEmpty()) return COVAPIInvalidClassID;
  // The mask removes the array and by-reference bits, leaving the plain type to compare.
  const TVarType type = classRef.VarType() & varTypeMask;
  if (type == varOleStr || type == varString) return Session ? Session->GetClassID(classRef.ToString()) : COVAPIInvalidClassID;
  return classRef.ToInteger();
}

std::vector<TOVMergedClass> TOVVerbClassRelationsForm::VerbClasses(const QString& verbGUID) {
  QStringList visited;
  TOVRequiredClassesList required;
  CollectRequiredClasses(verbGUID, visited, required);
  std::vector<TOVMergedClass> classes;
  for (int i = 0; i < required.Count(); ++i) {
    const TOVRequiredClassInfos& entry = required.GetClassInfos(i);
    const int32_t id = GetRequiredClassID(entry.ClassRef);
    // Several forms may require the same class. If one entry for class 12 only reads and another
    // needs write access, a single entry with the flag set remains.
    if (id != COVAPIInvalidClassID) MergeRequiredClass(classes, id, entry.NeedsWriteAccess);
  }
  return MergeWithAncestors(Session.get(), classes);
}

// The old results are cleared first, so that nothing stale stays when there is no selection. The
// label and list are then enabled or disabled to match.
void TOVVerbClassRelationsForm::VerbsListBoxClick() {
  ClearList(VerbClassesListBox);
  TOVVerbInfo* verb = Info<TOVVerbInfo>(VerbsListBox, VerbsListBox->ItemIndex());
  VerbClassesLabel->setEnabled(verb);
  VerbClassesListBox->setEnabled(verb);
  if (!verb) return;
  StartBusy();
  auto busy = qScopeGuard([this] { EndBusy(); });
  VerbClassesListBox->setUpdatesEnabled(false);
  // Declared after the busy guard and so run before it: painting is switched on again while the
  // form is still busy, with the list already filled.
  auto updates = qScopeGuard([this] { VerbClassesListBox->setUpdatesEnabled(true); });
  std::vector<std::pair<QString, TOVItemInfo*>> entries;
  for (const TOVMergedClass& c : VerbClasses(verb->VerbGUID)) {
    const QString name = FindClassName(c.ClassID);
    // A class ID that is missing from the class list has no text to show and is left out.
    if (name.isEmpty()) continue;
    auto* info = new TOVClassInfo;
    info->ClassID = c.ClassID;
    info->Dimmed = !c.Flag;
    entries.emplace_back(name, info);
  }
  AddSorted(VerbClassesListBox, entries);
}

// Answers the reverse question by computing the classes of every listed verb and looking for the
// selected one. As VerbClasses includes ancestors, a verb that requires only a subclass is also
// found under its base class. The cost grows with the number of verbs, hence the busy state.
void TOVVerbClassRelationsForm::ClassesListBoxClick() {
  ClearList(ClassVerbsListBox);
  TOVClassInfo* selected = Info<TOVClassInfo>(ClassesListBox, ClassesListBox->ItemIndex());
  ClassVerbsLabel->setEnabled(selected);
  ClassVerbsListBox->setEnabled(selected);
  if (!selected) return;
  StartBusy();
  auto busy = qScopeGuard([this] { EndBusy(); });
  ClassVerbsListBox->setUpdatesEnabled(false);
  auto updates = qScopeGuard([this] { ClassVerbsListBox->setUpdatesEnabled(true); });
  std::vector<std::pair<QString, TOVItemInfo*>> entries;
  for (int i = 0; i < VerbsListBox->Items().Count(); ++i) {
    TOVVerbInfo* verb = Info<TOVVerbInfo>(VerbsListBox, i);
    if (!verb || !verb->FormClass) continue;
    const std::vector<TOVMergedClass> classes = VerbClasses(verb->VerbGUID);
    const auto at = std::find_if(classes.begin(), classes.end(),
                                 [&](const TOVMergedClass& c) { return c.ClassID == selected->ClassID; });
    if (at == classes.end()) continue;
    // A fresh entry, not the one from VerbsListBox: each list deletes its own entries, and a
    // shared one would be deleted twice. It also needs its own Dimmed value, which depends on the
    // selected class.
    auto* info = new TOVVerbInfo;
    info->VerbGUID = verb->VerbGUID;
    info->FormClass = verb->FormClass;
    info->ImageIndex = verb->ImageIndex;
    info->Dimmed = !at->Flag;
    entries.emplace_back(VerbsListBox->Items().Strings(i), info);
  }
  AddSorted(ClassVerbsListBox, entries);
}

// Changes only what the entry decides and otherwise leaves the caller's values alone. Class
// entries keep ImageIndex at -1, so their image stays as passed in.
void TOVVerbClassRelationsForm::ListBoxGetListItemInfo(TOVImageListBox* listBox, int index, TOVListItemState& state,
                                                       int& imageIndex) {
  const TOVItemInfo* info = Info<TOVItemInfo>(listBox, index);
  if (!info) return;
  if (info->ImageIndex != -1) imageIndex = info->ImageIndex;
  if (info->Dimmed) state = ovlisReadOnly;
}
