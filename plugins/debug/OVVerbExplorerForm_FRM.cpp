/*
 * Lists the verbs the shell resolves in a picker and shows the chosen one in a header panel and
 * five extra pages. BeforeFormIsVisible builds the records in m_records, and the picker rows, the
 * two verb lists and the drawing callback share them by raw pointer. A pick or a master's verb
 * GUID leads to ShowVerb, which fills the header and then has m_pages fill the active page through
 * FillDetailPage; the other pages wait until they are turned to. Clicks in the verb lists and the
 * plug-in list go the other way: they replace the form's own master data with one key and notify
 * the details.
 */
#include "plugins/debug/OVVerbExplorerForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVCustomTreeView_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Runs during static initialization, before a form of this class exists; the callback receives the
// form later and gives it its starting size.
const TFormResourceRegistration verbExplorerResource(TOVVerbExplorerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(600, 440);
});

constexpr int NameColumn = 0, FormClassColumn = 1, LinkColumn = 2;

// Indexed by the verb type, so the position of a name is its meaning: type 3 reads "Floater
// (Modal)", type 9 "Other". The list must keep ten entries as long as ShowVerb accepts types 0 to
// 9.
const char* const VerbTypeNames[] = {"Service",  "Applet",   "Tool",     "Floater (Modal)", "Alias",
                                     "(Unused)", "(Unused)", "(Unused)", "(Unused)",        "Other"};

// A nil verb gives an empty form class, so the result of FindVerb can be passed in unchecked.
// RequiredGUIDsOf turns that empty class into an empty list, which ends the recursive walks below
// without a special case.
TOVContainedFormClass FormClassOf(IOVPlugInVerb* verb) {
  return verb ? FindContainedFormClass(verb->Get_FormClass()) : TOVContainedFormClass();
}

QStringList RequiredGUIDsOf(const TOVContainedFormClass& formClass) {
  QStringList guids;
  if (formClass) formClass.RequiredGUIDs(guids);
  return guids;
}

}  // namespace

// Creates the controls in dependency order: the image lists come before the lists that draw from
// them, and each page before the control placed on it. No verb is loaded here; that waits for
// BeforeFormIsVisible.
TOVVerbExplorerForm::TOVVerbExplorerForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {
  VerbImageList = new TCustomImageList(this, 16, 16);
  VerbImageList->SetName(QStringLiteral("VerbImageList"));
  PlugInImageList = new TCustomImageList(this, 16, 16);
  PlugInImageList->SetName(QStringLiteral("PlugInImageList"));
  // Shared by the picker and both verb lists, so a verb looks the same in each. The list passed in
  // tells which row is meant, and a row without a record or without an image keeps the image index
  // the caller set.
  auto drawVerb = [this](TOVImageListBox* list, int index, TOVListItemState& state, int& image) {
    const TOVExplorerItem* item = ItemOf(list, index);
    state = ItemState(item);
    if (item && item->ImageIndex >= 0) image = item->ImageIndex;
  };

  const TOVExplorerPicker picker = MakeExplorerPicker(this, this, QStringLiteral("VerbPickerAppletTool"),
                                                      QStringLiteral("VerbPicker"), 170, VerbImageList);
  VerbPickerAppletTool = picker.Tool;
  VerbPicker = picker.List;
  VerbPicker->OnClick = [this](TObject*) { VerbPickerClick(); };
  VerbPicker->OnGetListItemInfo = drawVerb;

  const TOVExplorerDetails details =
      MakeExplorerDetails(this, this, QStringLiteral("VerbDetails"), QStringLiteral("VerbIdentityPanel"), 216);
  VerbDetails = details.Details;
  TPanel* identity = details.Identity;
  const TOVExplorerHeading heading = MakeExplorerHeading(this, identity, QStringLiteral("VerbImage"));
  VerbImage = heading.Image;
  NameLabel = heading.Name;
  IDEdit = MakeDetailEdit(this, identity, QStringLiteral("IDEdit"), QStringLiteral("ID:"), 48);
  DescriptionEdit = MakeDetailEdit(this, identity, QStringLiteral("DescriptionEdit"), QStringLiteral("Description:"), 76);
  CaptionEdit = MakeDetailEdit(this, identity, QStringLiteral("CaptionEdit"), QStringLiteral("Caption:"), 104);
  MenuEdit = MakeDetailEdit(this, identity, QStringLiteral("MenuEdit"), QStringLiteral("Menu:"), 132);
  auto* typeLabel = MakeControl<TLabel>(this, identity, QStringLiteral("VerbTypeLabel"), 8, 163, 70, 16);
  typeLabel->SetCaption(QStringLiteral("Type:"));
  VerbTypeComboBox = MakeControl<TComboBox>(this, identity, QStringLiteral("VerbTypeComboBox"), 80, 160, 150, 21);
  for (const char* name : VerbTypeNames) VerbTypeComboBox->Items().Add(QLatin1String(name));
  // Ignoring the mouse and refusing focus makes the combo box display-only while it keeps its
  // enabled look.
  VerbTypeComboBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  VerbTypeComboBox->setFocusPolicy(Qt::NoFocus);
  FitEditsToPanel(identity, {IDEdit, DescriptionEdit, CaptionEdit, MenuEdit});
  HiddenCheckBox = MakeDetailCheckBox(this, identity, QStringLiteral("HiddenCheckBox"), QStringLiteral("Hidden"), 80, 190);
  HiddenCheckBox->SetWidth(70);
  AutoExecCheckBox =
      MakeDetailCheckBox(this, identity, QStringLiteral("AutoExecCheckBox"), QStringLiteral("Auto-Exec"), 150, 190);
  SeparatorCheckBox =
      MakeDetailCheckBox(this, identity, QStringLiteral("SeparatorCheckBox"), QStringLiteral("Separator"), 240, 190);

  VerbExtraDetailsPageControl =
      MakeControl<TPageControl>(this, VerbDetails, QStringLiteral("VerbExtraDetailsPageControl"));
  VerbExtraDetailsPageControl->SetAlign(alClient);
  auto page = [this](const char* name, const char* caption) {
    return AddExplorerPage(this, VerbExtraDetailsPageControl, name, caption);
  };
  // Only lists made with verbs set to true get the verb images, the shared drawing and the click
  // that publishes a GUID. The class list passes false, as its items describe classes and hold no
  // verb GUID.
  auto list = [this, &drawVerb](TTabSheet* sheet, const char* name, bool verbs) {
    auto* box = MakeControl<TOVImageListBox>(this, sheet, QLatin1String(name));
    box->SetAlign(alClient);
    if (verbs) {
      box->SetImages(VerbImageList);
      box->OnGetListItemInfo = drawVerb;
      box->OnClick = [this, box](TObject*) { VerbListBoxClick(box); };
    }
    return box;
  };
  PluginsTabSheet = page("PluginsTabSheet", "Plug-ins");
  PlugInListView = MakeControl<TListView>(this, PluginsTabSheet, QStringLiteral("PlugInListView"));
  PlugInListView->SetAlign(alClient);
  PlugInListView->SetViewStyle(vsReport);
  PlugInListView->AddColumn(QStringLiteral("Name"), 100);
  PlugInListView->AddColumn(QStringLiteral("Form Class"), 150);
  PlugInListView->AddColumn(QStringLiteral("Link"), 70);
  PlugInListView->SetReadOnly(true);
  PlugInListView->SetSmallImages(PlugInImageList);
  // Changes of rows other than the focused one are dropped, so a row that merely loses its
  // selection does not publish a plug-in.
  PlugInListView->OnChange = [this](TObject*, QTreeWidgetItem* item) {
    if (item && item == PlugInListView->ItemFocused()) PlugInListViewChange();
  };
  RequiredVerbsTabSheet = page("RequiredVerbsTabSheet", "Inner Verbs");
  RequiredVerbsListBox = list(RequiredVerbsTabSheet, "RequiredVerbsListBox", true);
  UsedByTabSheet = page("UsedByTabSheet", "Used by");
  UsedByListBox = list(UsedByTabSheet, "UsedByListBox", true);
  ClassesTabSheet = page("ClassesTabSheet", "Classes");
  ClassesTabSheet->setEnabled(false);
  ClassesListBox = list(ClassesTabSheet, "ClassesListBox", false);
  // In the items of this list AccessRights holds the access the form class asks for: 1 means
  // reading is enough and draws the row read-only, 0 means it needs to write. FillDetailPage sets
  // it.
  ClassesListBox->OnGetListItemInfo = [this](TOVImageListBox*, int index, TOVListItemState& state, int&) {
    if (const TOVExplorerItem* item = ItemOf(ClassesListBox, index); item && item->AccessRights == 1)
      state = ovlisReadOnly;
  };
  KeysTabSheet = page("KeysTabSheet", "Keys");
  KeysTreeView = MakeControl<TOVCustomTreeView>(this, KeysTabSheet, QStringLiteral("KeysTreeView"));
  KeysTreeView->SetAlign(alClient);
  KeysTreeView->SetReadOnly(true);
  VerbExtraDetailsPageControl->SetActivePage(PluginsTabSheet);
  VerbExtraDetailsPageControl->OnChange = [this](TObject*) { VerbExtraDetailsPageControlChange(); };

  VerbExplorerPopupMenu = new TPopupMenu(this);
  VerbExplorerPopupMenu->SetName(QStringLiteral("VerbExplorerPopupMenu"));
  VerbExplorerPopupMenu->OnPopup = [this](TObject*) { VerbExplorerPopupMenuPopup(); };
  SetPopupMenu(VerbExplorerPopupMenu);

  // A form opened as a detail takes its verb from the master through Notified, so the picker
  // starts hidden. MasterConnectionClosing brings it back once there is no master to follow.
  if (HasCreationFlag(COVDetailCreationFlag)) VerbPickerAppletTool->SetVisible(false);
}

// Being static, this does not override the base version but hides it, so the base keys have to be
// added by an explicit call. VerbIDKey is the key that Notified reads.
void TOVVerbExplorerForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVMasterDetailAppletForm::RequiredKeys(list);
  RequireExplorerKey(list, VerbIDKey);
}

void TOVVerbExplorerForm::SaveClassContext() {
  TOVMasterDetailAppletForm::SaveClassContext();
  SaveActiveExtraPage(*this, VerbExtraDetailsPageControl);
}

void TOVVerbExplorerForm::LoadClassContext() {
  TOVMasterDetailAppletForm::LoadClassContext();
  LoadActiveExtraPage(*this, VerbExtraDetailsPageControl);
}

// Plug-ins are counted from 0 but the verbs of a plug-in from 1, hence the different loop bounds.
void TOVVerbExplorerForm::BeforeFormIsVisible() {
  TOVMasterDetailAppletForm::BeforeFormIsVisible();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  std::vector<std::pair<QString, TOVExplorerItem*>> entries;
  for (int32_t i = 0; browser && i < browser->Get_PlugInCount(); ++i) {
    ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(i);
    // A plug-in whose image cannot be added gets an empty one, so that image n belongs to plug-in
    // n. Without it, a missing image for plug-in 1 would shift plug-in 2 to image 1, and the
    // plug-in list, which uses the plug-in index as image index, would show the wrong pictures.
    if (::AddImageToList(PlugInImageList, BitmapOf(plugIn->Get_Image()), nullptr, -1) < 0)
      PlugInImageList->Add(EmptyImage());
    for (int32_t n = 1; n <= plugIn->Get_VerbCount(); ++n) {
      ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
      ComPtr<IOVPlugIn> owner = browser->FindPlugInByVerbGUID(verb->Get_GUID());
      // Several plug-ins may offer the same GUID; only the one the shell resolves it to
      // contributes a record. If plug-ins 0 and 2 both offer a verb and the shell answers 2, the
      // pass over plug-in 0 skips it, so the picker lists it once.
      if (!owner || owner->Get_GUID() != plugIn->Get_GUID()) continue;
      // Each record is a separate heap object, so the pointers given to the lists stay valid while
      // m_records grows.
      auto& record = m_records.emplace_back(std::make_unique<TOVExplorerItem>());
      record->GUID = verb->Get_GUID();
      record->AccessRights = verb->Get_DefaultAccessRights();
      if (const QImage* image = BitmapOf(verb->Get_Image()))
        record->ImageIndex = ::AddImageToList(VerbImageList, image, nullptr, -1);
      entries.emplace_back(verb->Get_Name(), record.get());
    }
  }
  AddSortedItems(VerbPicker, std::move(entries));
  if (VerbPicker->Items().Count() > 0) VerbPicker->SetItemIndex(0);
}

// Looks the verb up anew on each call instead of keeping interfaces in the records. Without a
// browser form, or when no plug-in answers the GUID, the result is nil.
ComPtr<IOVPlugInVerb> TOVVerbExplorerForm::FindVerb(const QString& guid) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> owner = browser ? browser->FindPlugInByVerbGUID(guid) : nullptr;
  return owner ? owner->FindVerbByGUID(guid) : nullptr;
}

TOVExplorerItem* TOVVerbExplorerForm::PickerRecord(const QString& guid) {
  for (const auto& record : m_records)
    if (record->GUID == guid) return record.get();
  return nullptr;
}

// A missing key, an empty GUID or one that the picker does not list leaves the current verb on
// show.
void TOVVerbExplorerForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  OleVariant value;
  if (!FirstKeyValue(master, VerbIDKey, value)) return;
  const QString guid = value.ToString();
  if (guid.isEmpty()) return;
  for (int i = 0; i < VerbPicker->Items().Count(); ++i)
    if (const TOVExplorerItem* record = ItemOf(VerbPicker, i); record && record->GUID == guid) {
      // Setting the index the picker already has would be no change of selection, so the verb is
      // shown directly in that case.
      if (VerbPicker->ItemIndex() == i)
        ShowVerb(record);
      else
        VerbPicker->SetItemIndex(i);
      return;
    }
}

void TOVVerbExplorerForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  VerbPickerAppletTool->SetVisible(true);
}

void TOVVerbExplorerForm::VerbPickerClick() {
  if (const TOVExplorerItem* record = ItemOf(VerbPicker, VerbPicker->ItemIndex())) ShowVerb(record);
}

// Shows the verb of a record. When the verb can no longer be found, the previous details stay and
// m_shownGUID is not touched, so a later pick tries again.
void TOVVerbExplorerForm::ShowVerb(const TOVExplorerItem* record) {
  // The verb shown already is not shown again.
  if (record->GUID == m_shownGUID) return;
  ComPtr<IOVPlugInVerb> verb = FindVerb(record->GUID);
  if (!verb) return;
  StartBusy();
  // The guard ends the busy state even when one of the calls below throws.
  auto endBusy = qScopeGuard([this] { EndBusy(); });
  m_shownGUID = record->GUID;
  const QString name = verb->Get_Name();
  NameLabel->SetCaption(name);
  AddToCompoundAppletCaption(name);
  // FillActivePage reads the GUID back from this edit, so it must be set before the pages are
  // filled.
  IDEdit->SetText(verb->Get_GUID());
  DescriptionEdit->SetText(verb->Get_Hint());
  CaptionEdit->SetText(verb->Get_Caption());
  MenuEdit->SetText(verb->Get_Menu());
  // Puts the cursor at the start, so that a text longer than its edit shows its beginning.
  for (TEdit* edit : {IDEdit, DescriptionEdit, CaptionEdit, MenuEdit}) edit->setCursorPosition(0);
  const int32_t type = verb->Get_VerbType();
  // A type outside the ten names selects nothing: 4 shows "Alias", 12 gives -1 and an empty box.
  VerbTypeComboBox->SetItemIndex(type >= 0 && type <= 9 ? type : -1);
  HiddenCheckBox->SetChecked(!verb->Get_Visible());
  AutoExecCheckBox->SetChecked(verb->Get_AutoExecute());
  SeparatorCheckBox->SetChecked(verb->Get_PrecededBySeparator());
  // Forgets which pages were filled for the previous verb; otherwise the active page could keep
  // that verb's content.
  m_pages.Clear();
  FillActivePage();
  const QImage* image = BitmapOf(verb->Get_Image());
  VerbImage->SetPicture(image ? *image : QImage());
  VerbImage->SetVisible(image != nullptr);
}

// Runs both after a new verb and after a page change. PageFills counts only fills for which the
// verb was found.
void TOVVerbExplorerForm::FillActivePage() {
  m_pages.FillActive(VerbExtraDetailsPageControl, [this](TTabSheet* page) {
    ComPtr<IOVPlugInVerb> verb = FindVerb(IDEdit->text());
    if (!verb) return;
    ++PageFills;
    FillDetailPage(page, verb.get(), FormClassOf(verb.get()));
  });
}

void TOVVerbExplorerForm::VerbExtraDetailsPageControlChange() { FillActivePage(); }

// Rebuilds the given page from scratch; a page that matches none of the branches is left alone,
// which lets a descendant handle its own. Lists are emptied before the items they point to are
// freed, so no row is left with a dangling pointer.
void TOVVerbExplorerForm::FillDetailPage(TTabSheet* page, IOVPlugInVerb* verb, const TOVContainedFormClass& formClass) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (page == PluginsTabSheet) {
    PlugInListView->setUpdatesEnabled(false);
    auto endUpdate = qScopeGuard([this] { PlugInListView->setUpdatesEnabled(true); });
    PlugInListView->clear();
    m_plugInItems.clear();
    const QString guid = verb->Get_GUID();
    // Starts at the plug-in of the verb in force and steps back through the earlier ones that
    // offer the same GUID, so overridden registrations are listed too.
    for (ComPtr<IOVPlugIn> plugIn = verb->Get_PlugIn(); plugIn;
         plugIn = browser->FindPreviousPlugInByVerbGUID(guid, plugIn.get())) {
      int32_t index = -1;
      // The position is found by comparing GUIDs, because it serves both as image index and as the
      // way PlugInListViewChange gets back to the plug-in.
      for (int32_t i = 0; i < browser->Get_PlugInCount() && index < 0; ++i)
        if (browser->Get_PlugIns(i)->Get_GUID() == plugIn->Get_GUID()) index = i;
      if (index < 0) continue;
      auto& data = m_plugInItems.emplace_back(std::make_unique<TOVExplorerItem>());
      data->Index = index;
      QTreeWidgetItem* item = PlugInListView->AddItem(plugIn->Get_Name());
      TListView::SetItemData(item, data.get());
      PlugInListView->SetItemImageIndex(item, index);
      if (ComPtr<IOVPlugInVerb> own = plugIn->FindVerbByGUID(guid)) {
        item->setText(FormClassColumn, FormClassOf(own.get()).ClassName());
        // Alias is tested first, so a verb that is an alias and also overrides another reads
        // "Alias".
        item->setText(LinkColumn, own->Get_IsAlias()            ? QStringLiteral("Alias")
                                  : own->Get_OverriddenVerb() ? QStringLiteral("Override")
                                                              : QString());
      }
    }
    PlugInListView->AlphaSort();
    if (!PlugInListView->Selected() && PlugInListView->ItemCount() > 0) {
      // The handler is set aside while the last row is preselected, so that filling the page does
      // not publish a plug-in key the user did not choose.
      auto change = std::move(PlugInListView->OnChange);
      PlugInListView->Items(PlugInListView->ItemCount() - 1)->setSelected(true);
      PlugInListView->OnChange = std::move(change);
    }
  } else if (page == RequiredVerbsTabSheet) {
    RequiredVerbsListBox->Items().Clear();
    QSet<QString> listed;
    AddRequiredVerbs(formClass, listed);
    RequiredVerbsListBox->SetReadOnly(RequiredGUIDsOf(formClass).isEmpty());
    if (RequiredVerbsListBox->Items().Count() > 0) RequiredVerbsListBox->setCurrentRow(0);
  } else if (page == UsedByTabSheet) {
    UsedByListBox->Items().Clear();
    const QString guid = verb->Get_GUID();
    for (int i = 0; i < VerbPicker->Items().Count(); ++i) {
      TOVExplorerItem* record = ItemOf(VerbPicker, i);
      if (!record) continue;
      // The set must be new for each verb. Say A and D both require B, and B requires the shown
      // verb: testing A marks B as visited, and with a shared set D would skip B and be missing
      // from the list.
      QSet<QString> visited;
      if (Requires(FormClassOf(FindVerb(record->GUID).get()), guid, visited))
        UsedByListBox->Items().AddObject(VerbPicker->Items().Strings(i), record);
    }
    UsedByListBox->SetReadOnly(UsedByListBox->Items().Count() == 0);
    if (UsedByListBox->Items().Count() > 0) UsedByListBox->setCurrentRow(0);
  } else if (page == ClassesTabSheet) {
    ClassesListBox->Items().Clear();
    m_classItems.clear();
    if (formClass) {
      TOVRequiredClassesList classes;
      formClass.RequiredClasses(classes);
      for (int i = 0; i < classes.Count(); ++i) {
        const TOVRequiredClassInfos& entry = classes.GetClassInfos(i);
        // A class reference is either a name, used as it is, or a number that GetClassName turns
        // into one.
        QString text = entry.ClassRef.VarType() == varString || entry.ClassRef.VarType() == varOleStr
                           ? entry.ClassRef.ToString()
                           : GetClassName(entry.ClassRef.ToInteger());
        if (entry.Optional) text += QStringLiteral(" [optional]");
        auto& item = m_classItems.emplace_back(std::make_unique<TOVExplorerItem>());
        item->AccessRights = entry.NeedsWriteAccess ? 0 : 1;
        ClassesListBox->Items().AddObject(text, item.get());
      }
    }
    ClassesListBox->SetReadOnly(ClassesListBox->Items().Count() == 0);
  } else if (page == KeysTabSheet) {
    KeysTreeView->Items()->Clear();
    // Only form classes derived from the master-detail form have keys to list; for others the tree
    // stays empty.
    if (formClass && IsChildOf(formClass.ClassType(), &TOVMasterDetailAppletForm::StaticClass())) {
      TOVRequiredKeysList keys(browser.get());
      formClass.RequiredKeys(keys);
      ComPtr<IOVIntlService> intl = GetIntlService();
      for (int i = 0; i < keys.Count(); ++i) {
        OleVariant caption;
        int32_t classType = 0, position = 0;
        QString indexName;
        bool drill = false, always = false;
        if (!keys.GetImageInfos(i, caption, classType, indexName, position, drill, always)) break;
        QString text;
        // The caption comes in three forms: none, which falls back to the verb's invoke name; an
        // integer, which is a message number for the international service and is shown as digits
        // without that service; or plain text.
        if (caption.IsNull() || VarIsClear(caption))
          text = verb->Get_InvokeName();
        else if (caption.VarType() == varInteger)
          text = intl ? intl->GetResMsg(caption.ToInteger()) : caption.ToString();
        else
          text = caption.ToString();
        TOVTreeNode* node = KeysTreeView->Items()->Add(nullptr, text);
        QString keyName;
        int32_t count = 0;
        // The key count is not known beforehand, so the loop runs until GetKeyInfos refuses an
        // index. A key without a name appears as "*".
        for (int j = 0; keys.GetKeyInfos(i, j, keyName, count); ++j)
          KeysTreeView->Items()->AddChild(node, keyName.isEmpty() ? QStringLiteral("*") : keyName);
      }
      KeysTreeView->FullExpand();
    }
  }
}

// Adds required verbs depth first, each GUID once. If A requires B and C, and B requires C and A,
// the rows for A are added as B, C, A: the shown verb can itself turn up, and marking a GUID
// before descending is what stops such a cycle.
void TOVVerbExplorerForm::AddRequiredVerbs(const TOVContainedFormClass& formClass, QSet<QString>& listed) {
  for (const QString& guid : RequiredGUIDsOf(formClass)) {
    if (listed.contains(guid)) continue;
    listed.insert(guid);
    if (TOVExplorerItem* record = PickerRecord(guid)) {
      int at = -1;
      // The picker is sorted by name while m_records keeps load order, so the row holding the
      // display name has to be searched for by pointer.
      for (int i = 0; i < VerbPicker->Items().Count() && at < 0; ++i)
        if (ItemOf(VerbPicker, i) == record) at = i;
      RequiredVerbsListBox->Items().AddObject(VerbPicker->Items().Strings(at), record);
      AddRequiredVerbs(FormClassOf(FindVerb(guid).get()), listed);
    } else {
      // A GUID the picker does not know is still listed, as bare text without a record, and is not
      // followed further.
      RequiredVerbsListBox->Items().AddObject(guid, nullptr);
    }
  }
}

// Compares with the target before looking at visited, so the target is recognised even on a cycle.
// The visited set keeps the recursion finite, and a GUID without a picker record is not descended
// into.
bool TOVVerbExplorerForm::Requires(const TOVContainedFormClass& formClass, const QString& guid,
                                   QSet<QString>& visited) {
  for (const QString& required : RequiredGUIDsOf(formClass)) {
    if (required == guid) return true;
    if (visited.contains(required)) continue;
    visited.insert(required);
    if (PickerRecord(required) && Requires(FormClassOf(FindVerb(required).get()), guid, visited)) return true;
  }
  return false;
}

// Clearing first removes a plug-in or verb key published earlier, so the details see one key at
// most. A row without a record publishes none, and the details are still notified. A failing call
// raises in OleCheck before any notification.
void TOVVerbExplorerForm::VerbListBoxClick(TOVImageListBox* list) {
  ComPtr<IOVMasterData> own = GetMasterInterface();
  OleCheck(own->Clear());
  if (const TOVExplorerItem* record = ItemOf(list, list->ItemIndex()))
    OleCheck(own->Add(VerbIDKey, 0, OleVariant(record->GUID)));
  NotifyAllDetails();
}

// Publishes the GUID of the focused plug-in. The stored index is resolved through the browser form
// again, so it relies on the plug-in order being the same as when the page was filled.
void TOVVerbExplorerForm::PlugInListViewChange() {
  QTreeWidgetItem* item = PlugInListView->ItemFocused();
  const auto* data = item ? dynamic_cast<TOVExplorerItem*>(TListView::ItemData(item)) : nullptr;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!data || !browser) return;
  ComPtr<IOVMasterData> own = GetMasterInterface();
  OleCheck(own->Clear());
  OleCheck(own->Add(PlugInIDKey, 0, OleVariant(browser->Get_PlugIns(data->Index)->Get_GUID())));
  NotifyAllDetails();
}

// The menu is filled each time it opens, not once in the constructor, so its entries can follow
// the state at that moment.
void TOVVerbExplorerForm::VerbExplorerPopupMenuPopup() {
  FillAutoNavPopupMenu(VerbExplorerPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(VerbExplorerPopupMenu, nullptr);
}
