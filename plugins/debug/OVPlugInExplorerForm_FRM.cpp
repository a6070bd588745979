/*
 * Shows the plug-ins of the browser form in a picker, with the identity and the verbs of one of
 * them beside it. A click in the picker or a GUID from the master leads to ShowPlugIn, which keeps
 * the plug-in in m_shown, sets the identity controls, fills the active page and then publishes.
 * Publishing rewrites the form's own context from m_shown and the selected verb and notifies the
 * details. The picker lists hold plain pointers into m_plugInItems and m_verbItems, so those
 * records must outlive the list items.
 */
#include "plugins/debug/OVPlugInExplorerForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVAppletTool_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration plugInExplorerResource(TOVPlugInExplorerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(560, 360);
});

}  // namespace

TOVPlugInExplorerForm::TOVPlugInExplorerForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {
  PlugInImageList = new TCustomImageList(this, 16, 16);
  PlugInImageList->SetName(QStringLiteral("PlugInImageList"));
  VerbImageList = new TCustomImageList(this, 16, 16);
  VerbImageList->SetName(QStringLiteral("VerbImageList"));

  const TOVExplorerPicker picker = MakeExplorerPicker(this, this, QStringLiteral("PlugInPickerAppletTool"),
                                                      QStringLiteral("PlugInPicker"), 160, PlugInImageList);
  PlugInPickerAppletTool = picker.Tool;
  PlugInPicker = picker.List;
  PlugInPicker->OnClick = [this](TObject*) { PlugInPickerClick(); };
  // The picker is filled through AddSortedItems, so the row is not the plug-in's number. The
  // record's Index gives it, and the image list is numbered the same way.
  PlugInPicker->OnGetListItemInfo = [this](TOVImageListBox*, int index, TOVListItemState&, int& image) {
    if (TOVExplorerItem* item = ItemOf(PlugInPicker, index)) image = item->Index;
  };

  const TOVExplorerDetails details =
      MakeExplorerDetails(this, this, QStringLiteral("PlugInDetails"), QStringLiteral("PlugInIdentityPanel"), 132);
  PlugInDetails = details.Details;
  TPanel* identity = details.Identity;
  const TOVExplorerHeading heading = MakeExplorerHeading(this, identity, QStringLiteral("PlugInImage"));
  PlugInImage = heading.Image;
  NameLabel = heading.Name;
  IDEdit = MakeDetailEdit(this, identity, QStringLiteral("IDEdit"), QStringLiteral("ID:"), 48);
  DescriptionEdit = MakeDetailEdit(this, identity, QStringLiteral("DescriptionEdit"), QStringLiteral("Description:"), 76);
  FitEditsToPanel(identity, {IDEdit, DescriptionEdit});
  HiddenCheckBox = MakeDetailCheckBox(this, identity, QStringLiteral("HiddenCheckBox"), QStringLiteral("Hidden"), 80, 106);

  PlugInExtraDetailsPageControl =
      MakeControl<TPageControl>(this, PlugInDetails, QStringLiteral("PlugInExtraDetailsPageControl"));
  PlugInExtraDetailsPageControl->SetAlign(alClient);
  VerbsTabSheet = AddExplorerPage(this, PlugInExtraDetailsPageControl, "VerbsTabSheet", "Verbs");
  PlugInExtraDetailsPageControl->OnChange = [this](TObject*) { PlugInExtraDetailsPageControlChange(); };
  VerbPicker = MakeControl<TOVImageListBox>(this, VerbsTabSheet, QStringLiteral("VerbPicker"));
  VerbPicker->SetAlign(alClient);
  VerbPicker->SetImages(VerbImageList);
  VerbPicker->OnClick = [this](TObject*) { VerbPickerClick(); };
  VerbPicker->OnGetListItemInfo = [this](TOVImageListBox*, int index, TOVListItemState& state, int& image) {
    const TOVExplorerItem* item = ItemOf(VerbPicker, index);
    // Access rights of 2 show the verb as denied, whatever other value shows it as normal. A row
    // without a record is normal too and keeps its image unset.
    state = item && item->AccessRights == 2 ? ovlisDenied : ovlisNormal;
    if (item) image = item->ImageIndex;
  };

  PlugInExplorerPopupMenu = new TPopupMenu(this);
  PlugInExplorerPopupMenu->SetName(QStringLiteral("PlugInExplorerPopupMenu"));
  PlugInExplorerPopupMenu->OnPopup = [this](TObject*) { PlugInExplorerPopupMenuPopup(); };
  SetPopupMenu(PlugInExplorerPopupMenu);

  // Created as a detail, the form follows its master, so the picker is hidden.
  // MasterConnectionClosing brings it back, since the user then has to choose the plug-in.
  if (HasCreationFlag(COVDetailCreationFlag)) PlugInPickerAppletTool->SetVisible(false);
}

void TOVPlugInExplorerForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVMasterDetailAppletForm::RequiredKeys(list);
  RequireExplorerKey(list, PlugInIDKey);
}

void TOVPlugInExplorerForm::SaveClassContext() {
  TOVMasterDetailAppletForm::SaveClassContext();
  SaveActiveExtraPage(*this, PlugInExtraDetailsPageControl);
}

void TOVPlugInExplorerForm::LoadClassContext() {
  TOVMasterDetailAppletForm::LoadClassContext();
  LoadActiveExtraPage(*this, PlugInExtraDetailsPageControl);
}

void TOVPlugInExplorerForm::BeforeFormIsVisible() {
  TOVMasterDetailAppletForm::BeforeFormIsVisible();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  std::vector<std::pair<QString, TOVExplorerItem*>> entries;
  PlugInPicker->Items().BeginUpdate();
  {
    // The guard ends the update at the close of this block, before the first item is selected, and
    // also when a call in the loop raises.
    auto endUpdate = qScopeGuard([this] { PlugInPicker->Items().EndUpdate(); });
    // Without a browser form the loop doesn't run and the picker stays empty.
    for (int32_t i = 0; browser && i < browser->Get_PlugInCount(); ++i) {
      ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(i);
      // The record lives on the heap, so the pointer put into entries stays valid while
      // m_plugInItems grows.
      auto& item = m_plugInItems.emplace_back(std::make_unique<TOVExplorerItem>());
      item->Index = i;
      entries.emplace_back(plugIn->Get_Name(), item.get());
      // Image i belongs to plug-in i: a plug-in without one takes an empty place.
      if (::AddImageToList(PlugInImageList, BitmapOf(plugIn->Get_Image()), nullptr, -1) < 0)
        PlugInImageList->Add(EmptyImage());
    }
    AddSortedItems(PlugInPicker, std::move(entries));
  }
  // Selecting the first item also runs its click handler, so the form opens with a plug-in shown
  // and published.
  if (PlugInPicker->Items().Count() > 0) PlugInPicker->SetItemIndex(0);
}

void TOVPlugInExplorerForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  OleVariant value;
  // A master without the key, an empty GUID and a GUID that no plug-in has leave the plug-in shown
  // as it is. The picker's selection is not moved along with the master.
  if (!FirstKeyValue(master, PlugInIDKey, value)) return;
  const QString guid = value.ToString();
  if (guid.isEmpty()) return;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVPlugIn> plugIn = browser->FindPlugInByGUID(guid)) ShowPlugIn(plugIn.get());
}

void TOVPlugInExplorerForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  PlugInPickerAppletTool->SetVisible(true);
}

void TOVPlugInExplorerForm::PlugInPickerClick() {
  const TOVExplorerItem* item = ItemOf(PlugInPicker, PlugInPicker->ItemIndex());
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!item || !browser) return;
  // Index is the plug-in's number in the browser form, counted from 0 as in BeforeFormIsVisible.
  if (ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(item->Index)) ShowPlugIn(plugIn.get());
}

void TOVPlugInExplorerForm::ShowPlugIn(IOVPlugIn* plugIn) {
  // Showing the same plug-in again would refill the page, lose the verb selection and notify the
  // details for nothing.
  if (!plugIn || plugIn == m_shown.get()) return;
  StartBusy();
  auto endBusy = qScopeGuard([this] { EndBusy(); });
  // Set before the pages are filled, because FillPage and PublishSelection read the plug-in from
  // here. The ComPtr also keeps it alive while it is shown.
  m_shown = ComPtr<IOVPlugIn>(plugIn);
  const QString name = plugIn->Get_Name();
  NameLabel->SetCaption(name);
  AddToCompoundAppletCaption(name);
  HiddenCheckBox->SetChecked(!plugIn->Get_Visible());
  IDEdit->SetText(plugIn->Get_GUID());
  DescriptionEdit->SetText(plugIn->Get_Hint());
  IDEdit->setCursorPosition(0);
  DescriptionEdit->setCursorPosition(0);
  if (const QImage* image = BitmapOf(plugIn->Get_Image()))
    PlugInImage->SetPicture(*image);
  else
    PlugInImage->SetPicture(QImage());
  // The pages still hold the previous plug-in's content, so their filled state is dropped before
  // the active one is filled.
  m_pages.Clear();
  m_pages.FillActive(PlugInExtraDetailsPageControl, [this](TTabSheet* page) { FillPage(page); });
  // Comes last, because filling the Verbs page selects the first verb and that verb belongs in the
  // published context.
  PublishSelection();
}

void TOVPlugInExplorerForm::FillPage(TTabSheet* page) {
  if (page != VerbsTabSheet || !m_shown) return;
  ++VerbsPageFills;
  // The list items point to the records in m_verbItems, so the list is emptied before the records
  // are freed.
  VerbPicker->Items().Clear();
  m_verbItems.clear();
  VerbImageList->Clear();
  std::vector<std::pair<QString, TOVExplorerItem*>> entries;
  // Verbs are numbered from 1, unlike plug-ins, which start at 0: a count of 3 asks for verbs 1, 2
  // and 3.
  for (int32_t n = 1; n <= m_shown->Get_VerbCount(); ++n) {
    ComPtr<IOVPlugInVerb> verb = m_shown->Get_Verbs(n);
    auto& item = m_verbItems.emplace_back(std::make_unique<TOVExplorerItem>());
    item->Index = n;
    item->GUID = verb->Get_GUID();
    item->AccessRights = verb->Get_DefaultAccessRights();
    // A verb without an image adds nothing to the list, so the verb's number can't serve as image
    // number here and the returned index is kept in the record.
    if (const QImage* image = BitmapOf(verb->Get_Image()))
      item->ImageIndex = ::AddImageToList(VerbImageList, image, nullptr, -1);
    entries.emplace_back(verb->Get_Name(), item.get());
  }
  AddSortedItems(VerbPicker, std::move(entries));
  if (VerbPicker->Items().Count() > 0) {
    // Selected without the click: the plug-in publishes once it is shown.
    auto click = std::move(VerbPicker->OnClick);
    VerbPicker->SetItemIndex(0);
    VerbPicker->OnClick = std::move(click);
  }
}

void TOVPlugInExplorerForm::PlugInExtraDetailsPageControlChange() {
  m_pages.FillActive(PlugInExtraDetailsPageControl, [this](TTabSheet* page) { FillPage(page); });
}

void TOVPlugInExplorerForm::PublishSelection() {
  ComPtr<IOVMasterData> own = GetMasterInterface();
  // The context is rebuilt from nothing: at most the resource module and the verb's GUID. Without
  // a selected verb the verb key is missing, so details don't keep the previous plug-in's verb.
  OleCheck(own->Clear());
  if (m_shown) OleCheck(own->Add(ResourceModuleKey, 0, OleVariant(int32_t(m_shown->Get_ResourceModule()))));
  if (const TOVExplorerItem* item = ItemOf(VerbPicker, VerbPicker->ItemIndex()))
    OleCheck(own->Add(VerbIDKey, 0, OleVariant(item->GUID)));
  NotifyAllDetails();
}

void TOVPlugInExplorerForm::PlugInExplorerPopupMenuPopup() {
  // The menu is filled each time it opens, so it matches the context published last.
  FillAutoNavPopupMenu(PlugInExplorerPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(PlugInExplorerPopupMenu, nullptr);
}
