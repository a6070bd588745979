/*
 * Lists the navigations that a master's context offers and shows the selected one's details in a
 * panel on the right. A stable notification drives everything: the master's entries are copied
 * into the form's own context, the navigation entries are rebuilt from it, the list is filled and
 * the details are notified. List items carry records in m_items whose Index points into the
 * navigation entries, so the click and double-click handlers go through EntryIndexOf and not
 * through the row number. The image list runs parallel to the entries, not to the rows.
 */
#include "plugins/debug/OVNavigationViewerForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVUnitEdit_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration navigationViewerResource(TOVNavigationViewerForm::StaticClass(),
                                                         [](TComponent& form) {
                                                           static_cast<TForm&>(form).resize(520, 260);
                                                         });

// The place in this array is the Position value of a navigation entry, 0 to 5, and the combo box
// is filled in the same order, so the two must be changed together.
const char* const CreationPositionNames[] = {"(unknown)", "Up", "Down", "Left", "Right", "New View"};

}  // namespace

TOVNavigationViewerForm::TOVNavigationViewerForm(const TOVContainedFormArgs& args)
    : TOVMasterDetailAppletForm(args) {
  NavigationImageList = new TCustomImageList(this, 16, 16);
  NavigationImageList->SetName(QStringLiteral("NavigationImageList"));

  DetailsPanel = MakeControl<TPanel>(this, this, QStringLiteral("DetailsPanel"));
  DetailsPanel->SetAlign(alRight);
  DetailsPanel->SetWidth(270);
  DetailsPanel->SetBevelOuter(bvNone);
  // Fits an edit into the 270 wide panel: it starts at 112, behind the label, and ends at 262,
  // which leaves a margin of 8.
  auto narrow = [](TEdit* edit) {
    edit->SetLeft(112);
    edit->SetWidth(150);
    return edit;
  };
  ClassEdit = narrow(MakeDetailEdit(this, DetailsPanel, QStringLiteral("ClassEdit"), QStringLiteral("Class:"), 8));
  ClassIndexEdit =
      narrow(MakeDetailEdit(this, DetailsPanel, QStringLiteral("ClassIndexEdit"), QStringLiteral("Index:"), 36));
  auto* positionLabel =
      MakeControl<TLabel>(this, DetailsPanel, QStringLiteral("CreationPositionLabel"), 8, 67, 100, 16);
  positionLabel->SetCaption(QStringLiteral("Creation Position:"));
  CreationPositionComboBox =
      MakeControl<TComboBox>(this, DetailsPanel, QStringLiteral("CreationPositionComboBox"), 112, 64, 150, 21);
  CreationPositionComboBox->SetStyle(csDropDownList);
  for (const char* name : CreationPositionNames) CreationPositionComboBox->Items().Add(QLatin1String(name));
  // The combo box only displays a value. Without mouse events and focus the user can't change it,
  // yet it keeps its normal look, which disabling it would grey out.
  CreationPositionComboBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  CreationPositionComboBox->setFocusPolicy(Qt::NoFocus);
  auto* keysLabel = MakeControl<TLabel>(this, DetailsPanel, QStringLiteral("KeysLabel"), 8, 95, 100, 16);
  keysLabel->SetCaption(QStringLiteral("Keys:"));
  KeysUnitEdit = MakeControl<TOVUnitEdit>(this, DetailsPanel, QStringLiteral("KeysUnitEdit"), 112, 92, 60, 21);
  KeysUnitEdit->SetReadOnly(true);
  DrillDownIntoCheckBox = MakeDetailCheckBox(this, DetailsPanel, QStringLiteral("DrillDownIntoCheckBox"),
                                             QStringLiteral("Drill-Down Into Preferred"), 8, 124);
  AvailableCheckBox =
      MakeDetailCheckBox(this, DetailsPanel, QStringLiteral("AvailableCheckBox"), QStringLiteral("Available"), 8, 146);
  FoundInMaskCheckBox = MakeDetailCheckBox(this, DetailsPanel, QStringLiteral("FoundInMaskCheckBox"),
                                           QStringLiteral("Found In Mask"), 8, 168);
  ShareTransactionCheckBox = MakeDetailCheckBox(this, DetailsPanel, QStringLiteral("ShareTransactionCheckBox"),
                                                QStringLiteral("Share Transaction"), 8, 190);
  for (TCheckBox* box : {DrillDownIntoCheckBox, AvailableCheckBox, FoundInMaskCheckBox, ShareTransactionCheckBox})
    box->SetWidth(200);

  NavigationListBox = MakeControl<TOVImageListBox>(this, this, QStringLiteral("NavigationListBox"));
  NavigationListBox->SetAlign(alClient);
  NavigationListBox->SetImages(NavigationImageList);
  // Rows may be fewer than entries, so the row is first turned into its entry index, which is also
  // the image number. Disabled navigations are drawn as read-only, matching the double-click,
  // which ignores them.
  NavigationListBox->OnGetListItemInfo = [this](TOVImageListBox*, int item, TOVListItemState& state, int& image) {
    const int entry = EntryIndexOf(item);
    if (entry < 0) return;
    image = entry;
    state = GetAutoNavDetail(entry).Enabled ? ovlisNormal : ovlisReadOnly;
  };
  NavigationListBox->OnClick = [this](TObject*) { NavigationListBoxClick(); };
  QObject::connect(NavigationListBox, &QListWidget::itemDoubleClicked, NavigationListBox,
                   [this](QListWidgetItem*) { NavigationListBoxDblClick(); });
}

void TOVNavigationViewerForm::RequiredKeys(TOVRequiredKeysList& list) { list.Add(QString(), 0); }

void TOVNavigationViewerForm::BeforeFormIsVisible() {
  TOVMasterDetailAppletForm::BeforeFormIsVisible();
  KeysUnitEdit->SetMax(0);
}

void TOVNavigationViewerForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  // An unstable context may still change, so the list waits for the stable notification.
  if (!stability) return;
  StartBusy();
  // The guard ends the busy state also when an OleCheck further down raises.
  auto endBusy = qScopeGuard([this] { EndBusy(); });
  ShowNavigations(master);
}

void TOVNavigationViewerForm::ShowNavigations(IOVMasterData* master) {
  // The order matters: the entries are built from the own context, so the copy comes first, and
  // the details are notified last, when context and list agree.
  CopyContext(master);
  DeferToMaster(master);
  FillNavigations([](const TOVDetailNavigationInfos&, IOVPlugInVerb*) { return true; });
  NotifyAllDetails();
}

void TOVNavigationViewerForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  // A form that is already closing must not start a second close from here.
  if (!GetIsClosing()) AutoClose();
}

void TOVNavigationViewerForm::CopyContext(IOVMasterData* master) {
  ComPtr<IOVMasterData> own = GetMasterInterface();
  // Without the clear, entries of the previous master context would stay and mix with the new
  // ones.
  OleCheck(own->Clear());
  int32_t count = 0;
  OleCheck(master->Get_Count(count));
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    int32_t op = 0;
    OleVariant value;
    OleCheck(master->Get_Key(i, key));
    OleCheck(master->Get_Operator(i, op));
    OleCheck(master->Get_Value(i, value));
    OleCheck(own->Add(key, op, value));
  }
}

void TOVNavigationViewerForm::DeferToMaster(IOVMasterData* master) {
  // Cleared first, so that a master that is no contained form doesn't leave the previous master's
  // GUID in force.
  DeferAutoNavTo.clear();
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(master))
    OleCheck(contained->Get_InstanceGUID(DeferAutoNavTo));
}

ComPtr<IOVPlugInVerb> TOVNavigationViewerForm::FindVerb(const QString& guid) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without a browser form or a plug-in for the GUID the result is null, which FillNavigations
  // passes on to listed() and answers with an empty image.
  ComPtr<IOVPlugIn> plugIn = browser ? browser->FindPlugInByVerbGUID(guid) : nullptr;
  return plugIn ? plugIn->FindVerbByGUID(guid) : nullptr;
}

void TOVNavigationViewerForm::FillNavigations(
    const std::function<bool(const TOVDetailNavigationInfos& entry, IOVPlugInVerb* verb)>& listed) {
  NavigationListBox->setUpdatesEnabled(false);
  auto endUpdate = qScopeGuard([this] { NavigationListBox->setUpdatesEnabled(true); });
  // The list goes before m_items, because its items hold plain pointers to the records that
  // m_items owns.
  NavigationListBox->Items().Clear();
  m_items.clear();
  NavigationImageList->Clear();
  // Called without a menu, just to rebuild the navigation entries that the loop below counts and
  // reads.
  FillAutoNavPopupMenu(nullptr, nullptr, false, nullptr, nullptr);
  for (int i = 0; i < GetAutoNavDetailsCount(); ++i) {
    const TOVDetailNavigationInfos& entry = GetAutoNavDetail(i);
    ComPtr<IOVPlugInVerb> verb = FindVerb(entry.VerbGUID);
    // A rejected entry gets no row but still gets its image. With four entries of which 0 and 2
    // are accepted, the rows 0 and 1 carry Index 0 and 2, and the image list holds four images.
    if (listed(entry, verb.get())) {
      auto& item = m_items.emplace_back(std::make_unique<TOVExplorerItem>());
      item->Index = i;
      NavigationListBox->Items().AddObject(entry.Caption, item.get());
    }
    // Image i belongs to entry i: a verb without one takes an empty place.
    if (::AddImageToList(NavigationImageList, verb ? BitmapOf(verb->Get_Image()) : nullptr, nullptr, -1) < 0)
      NavigationImageList->Add(EmptyImage());
  }
}

int TOVNavigationViewerForm::EntryIndexOf(int item) {
  const TOVExplorerItem* record = ItemOf(NavigationListBox, item);
  // The entries can be rebuilt shorter than they were when the record was made, so an Index past
  // the end counts as no entry.
  return record && record->Index < GetAutoNavDetailsCount() ? record->Index : -1;
}

void TOVNavigationViewerForm::NavigationListBoxClick() {
  const int index = EntryIndexOf(NavigationListBox->ItemIndex());
  if (index < 0) return;
  const TOVDetailNavigationInfos& entry = GetAutoNavDetail(index);
  ClassEdit->SetText(GetClassName(entry.ClassType));
  ClassIndexEdit->SetText(entry.ClassIndexName);
  // A Position outside the names clears the selection: 5 selects "New View", 6 or -1 selects
  // nothing.
  CreationPositionComboBox->SetItemIndex(entry.Position >= 0 && entry.Position <= 5 ? entry.Position : -1);
  KeysUnitEdit->SetValue(entry.KeyCount);
  DrillDownIntoCheckBox->SetChecked(entry.DrillIntoByDefault);
  AvailableCheckBox->SetChecked(entry.Enabled);
  FoundInMaskCheckBox->SetChecked(entry.InKeyFilter);
  ShareTransactionCheckBox->SetChecked(entry.AlwaysDrillInto);
}

void TOVNavigationViewerForm::NavigationListBoxDblClick() {
  const int index = EntryIndexOf(NavigationListBox->ItemIndex());
  // A double-click on a disabled navigation or on no item does nothing.
  if (index >= 0 && GetAutoNavDetail(index).Enabled) DoAutoNav(index, true);
}
