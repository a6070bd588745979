/*
 * Places a site selector beside a page control and shows the detail page that fits the selected
 * node. AfterConstruction starts the contained applets, selector first, makes the selector their
 * master and this form's, and then hands it to them in a notice. Afterwards Notified reads the
 * selector's keys, switches the page, updates the toolbar buttons and remembers the site group as
 * the starting point for the add dialog. Adding and deleting a group are not carried out here but
 * passed to the contained applets as named notices.
 */
#include "plugins/multisite/OVSiteFormWithPicker_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/common/OVSelectorWithPages_UNT.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"

namespace site_form_with_picker {

constexpr int32_t SDeleteSiteGroupHint = 12807, SAddSiteGroupHint = 12808, SShowSiteSelector = 12809,
                  SAddSiteGroup = 12810;
const QString kSitesSiteKey = QStringLiteral("BOSite.Id");
const QString kSitesGroupKey = QStringLiteral("BOSiteGroup.Id");
const QString kSitesWarehouseKey = QStringLiteral("BOWarehouse.Id");
// Name of the stored property for the selector's view; FormCloseQuery writes it, AfterConstruction
// and LoadClassContext read it.
const QString kPickerIndex = QStringLiteral("Picker_ItemIndex");

const TFormResourceRegistration sitesResource(TOVSiteFormWithPicker::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 800, 480);
});
const TOVDataAppletClassRegistration<TOVSiteFormWithPicker> sitesOperations;

}  // namespace site_form_with_picker

using namespace site_form_with_picker;

// Builds only the frame: the selector's tool, one page with a host panel for each detail, and the
// empty page shown first. The applets that fill the panels are started in AfterConstruction.
TOVSiteFormWithPicker::TOVSiteFormWithPicker(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 3001);
  const TOVSelectorTool selector = AddSelectorTool(*this);
  PickerAppletTool = selector.Tool;
  PickerHostPanel = selector.Host;
  PickerHostPanel->SetCaption(QString());
  DetailPanel = MakeControl<TPanel>(this, this, QStringLiteral("DetailPanel"));
  DetailPanel->SetAlign(alClient);
  DetailPanel->SetBevelOuter(bvNone);
  AppletPageControl = MakeControl<TPageControl>(this, DetailPanel, QStringLiteral("AppletPageControl"));
  AppletPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name) {
    return applet_parts::MakeTabSheet(this, AppletPageControl, name, nullptr, false);
  };
  auto host = [this](TTabSheet* page, const char* name) {
    TOVAppletHostPanel* panel = AddDetailHost(this, page, name);
    panel->SetCaption(QString());
    return panel;
  };
  EmptyTabSheet = sheet("EmptyTabSheet");
  SiteGroupTabSheet = sheet("SiteGroupTabSheet");
  SiteTabSheet = sheet("SiteTabSheet");
  WarehouseTabSheet = sheet("WarehouseTabSheet");
  NoDisplayLabel = AddNoDisplayLabel(this, EmptyTabSheet);
  SiteGroupHostPanel = host(SiteGroupTabSheet, "SiteGroupHostPanel");
  SiteHostPanel = host(SiteTabSheet, "SiteHostPanel");
  WarehouseHostPanel = host(WarehouseTabSheet, "WarehouseHostPanel");
  AppletPageControl->SetActivePage(EmptyTabSheet);
  SiteFormWithPickerIniOut =
      applet_parts::MakeIniOut(this, "SiteFormWithPickerIniOut", {"PickerAppletTool;Width;230;;;0;0"});
}

// The resize handler goes first, so that the tool changing size during teardown does not call into
// a half-destroyed form. Then the references to the contained applets are released.
TOVSiteFormWithPicker::~TOVSiteFormWithPicker() {
  PickerAppletTool->OnResize = nullptr;
  Selector.Reset();
  SiteDetail.Reset();
  SiteGroupDetail.Reset();
  WarehouseDetail.Reset();
}

QString TOVSiteFormWithPicker::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// An unavailable session, database or schema gives an empty name, which counts as a schema other
// than "Orvane" and hides nothing but the group commands' availability.
QString TOVSiteFormWithPicker::GetSchemaName() {
  ComPtr<IOVSession> session = GetSession();
  ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  return schema ? schema->Get_Name() : QString();
}

// These four must match the verbs started in AfterConstruction and the panels in
// GetContainedFormWinControlByGUID; a further applet needs an entry in all three places.
void TOVSiteFormWithPicker::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << SitePickerVerbGUID << SiteDetailVerbGUID << SiteGroupDetailVerbGUID << WarehouseDetailVerbGUID;
}

// Tells which panel an applet is placed in by its verb; verbs not known here go to the base class.
TWinControl* TOVSiteFormWithPicker::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid == SitePickerVerbGUID) return PickerHostPanel;
  if (guid == SiteDetailVerbGUID) return SiteHostPanel;
  if (guid == SiteGroupDetailVerbGUID) return SiteGroupHostPanel;
  if (guid == WarehouseDetailVerbGUID) return WarehouseHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

void TOVSiteFormWithPicker::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  const bool orvane = GetSchemaName() == QLatin1String("Orvane");
  // A read-only applet gets neither button, which is why SetToolbarButtons tests each cookie
  // before using it.
  if (!GetReadOnlyApplet()) {
    AddButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_ADD")), Text(SAddSiteGroupHint), 1);
    DeleteButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DELETE")), Text(SDeleteSiteGroupHint), 1);
    SetToolbarButton(AddButton, orvane, true, false);
    SetToolbarButton(DeleteButton, orvane, false, false);
  }
  AppletPageControl->SetActivePage(EmptyTabSheet);
  StartToolbarButtonGroup(true);
  ShowSelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), Text(SShowSiteSelector), 3);
  SetToolbarButton(ShowSelectorButton, true, true, true);
  EndToolbarButtonGroup();

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // Each row names a verb, the member that receives its detail interface and the message shown if
  // the verb is unavailable. A null detail marks the selector, which must stay first because the
  // rows after it take Selector as their master.
  const struct {
    const QString& guid;
    ComPtr<IOVDetailData>* detail;
    int32_t missing;
  } verbs[] = {{SitePickerVerbGUID, nullptr, 12804},
               {SiteDetailVerbGUID, &SiteDetail, 12805},
               {SiteGroupDetailVerbGUID, &SiteGroupDetail, 12806},
               {WarehouseDetailVerbGUID, &WarehouseDetail, 12828}};
  for (const auto& verb : verbs) {
    // An unavailable applet is reported and skipped; the remaining ones are still started.
    if (!browser || !browser->IsVerbAvailable(verb.guid, GetDocumentForm().get())) {
      LocMessageDlg(Text(verb.missing), mtError, {mbOK}, 0);
      continue;
    }
    const OleVariant made = browser->ExecuteVerb(verb.guid, self.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    if (!unknown) continue;
    if (!verb.detail) {
      Selector = unknown.Query<IOVPickerAppletForm>();
      if (!Selector) continue;
      // The stored view is chosen before this form begins to follow the selector, so the first
      // selection it hears of belongs to that view.
      Selector->Set_SelectedView(ReadPersistentPropertyWithDefault(kPickerIndex, OleVariant(0)).ToInteger());
      Selector->Set_DragEnabled(false);
      GetDetailInterface()->SetMaster(OleVariant(unknown), false);
      continue;
    }
    *verb.detail = unknown.Query<IOVDetailData>();
    // Without a selector the details are still created, but get no master.
    if (*verb.detail && Selector)
      (*verb.detail)->SetMaster(OleVariant(ComPtr<IUnknown>(Selector.Query<IUnknown>())), false);
  }
  OleVariant handed = Selector ? OleVariant(ComPtr<IUnknown>(Selector.Query<IUnknown>())) : OleVariant();
  // Sent after the loop, when the receivers exist. With no selector an empty value goes out, which
  // TOVSiteDetails takes as clearing its reference.
  NotifyContained(TOVSiteGroupDetails::SelectorNotice, handed);
}

// Takes the key of the selected kind, or an empty one for no usable selection. Adding depends only
// on write access, while deleting also needs a selected site group: with a site selected, add is
// enabled and delete is not.
void TOVSiteFormWithPicker::SetToolbarButtons(const QString& key) {
  const bool orvane = GetSchemaName() == QLatin1String("Orvane");
  const bool writable = !GetReadOnlyApplet();
  if (AddButton >= 0) SetToolbarButton(AddButton, orvane, writable, false);
  if (DeleteButton >= 0) SetToolbarButton(DeleteButton, orvane, writable && key == kSitesGroupKey, false);
}

// Chooses the page from the selection, testing site, site group and warehouse in that order. A
// kind counts only with exactly one key, so two selected sites and nothing else lead to the empty
// page. Unstable notifications are ignored after the base class has seen them.
void TOVSiteFormWithPicker::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  StartBusy();
  // Calls EndBusy on each way out, including an exception from the calls below.
  struct TEnd {
    TOVSiteFormWithPicker& form;
    ~TEnd() { form.EndBusy(); }
  } end{*this};
  TTabSheet* page = EmptyTabSheet;
  if (SelectorKeyCount(master, kSitesSiteKey) == 1) {
    page = SiteTabSheet;
    OleVariant value;
    master->Get_ValueForKey(QStringLiteral("NodeLocateId"), 0, value);
    // For a site the id comes from the node's locate id, for a group from the group key itself.
    // AddObject focuses its dialog on it. A warehouse or an empty selection leaves the last value
    // in place.
    CurrentSiteGroupID = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    SetToolbarButtons(kSitesSiteKey);
  } else if (SelectorKeyCount(master, kSitesGroupKey) == 1) {
    page = SiteGroupTabSheet;
    OleVariant value;
    master->Get_ValueForKey(kSitesGroupKey, 0, value);
    CurrentSiteGroupID = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    SetToolbarButtons(kSitesGroupKey);
  } else if (SelectorKeyCount(master, kSitesWarehouseKey) == 1) {
    page = WarehouseTabSheet;
    SetToolbarButtons(kSitesWarehouseKey);
  }
  AppletPageControl->SetActivePage(page);
  if (page == EmptyTabSheet) {
    // With nothing to show, this form clears the caption part itself; the other pages leave it to
    // their details.
    AddToCompoundAppletCaption(QString());
    SetToolbarButtons(QString());
  }
  ResizeAllContainedForms();
}

void TOVSiteFormWithPicker::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == ShowSelectorButton) {
    // The button stays down while the selector is visible, so its state is used directly. The
    // contained forms are then resized to the changed space.
    PickerAppletTool->SetVisible(down);
    ResizeAllContainedForms();
  } else if (cookie == AddButton) {
    AddObject();
  } else if (cookie == DeleteButton) {
    DeleteObject();
  }
}

// Asks for a new group's code and parent, then passes them on as an array in the order code,
// parent key, parent id. The receiver reads them by position, so the order is part of the notice.
void TOVSiteFormWithPicker::AddObject() {
  auto* dialog = TOVForm::Create<TOVAddSiteModalForm>(TOVContainedFormArgs{
      Text(SAddSiteGroup), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->CodeEntryMode = true;
  dialog->FocusKey = kSitesGroupKey;
  dialog->FocusID = CurrentSiteGroupID;
  // The answer is taken and the dialog closed at once: its close frees it with the next messages.
  const bool added = dialog->ShowModal() == mrOk && dialog->ResultKind == TOVAddSiteModalForm::SiteGroupKind;
  OleVariant request = VarArrayOf({OleVariant(dialog->Code), OleVariant(dialog->ParentKey), OleVariant(dialog->ParentID)});
  dialog->ContainedInterface()->Close();
  if (!added) return;
  // The group page is brought up before the notice, so the new group is entered on a visible page.
  AppletPageControl->SetActivePage(SiteGroupTabSheet);
  ResizeAllContainedForms();
  NotifyContained(QStringLiteral("AddSiteGroup"), request);
}

void TOVSiteFormWithPicker::DeleteObject() {
  // The delete notice is sent only while the group page is active, whatever state the button is
  // in.
  if (AppletPageControl->ActivePage() != SiteGroupTabSheet) return;
  OleVariant one(1);
  NotifyContained(QStringLiteral("DeleteSiteGroup"), one);
}

// Applies the stored view again once the base class has loaded the class context; without a
// selector there is nothing to restore.
void TOVSiteFormWithPicker::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  if (Selector) Selector->Set_SelectedView(ReadPersistentPropertyWithDefault(kPickerIndex, OleVariant(0)).ToInteger());
}

// Saves the selector's view and the stored layout. This happens before canClose is tested, so a
// refused close saves them as well. After an accepted close m_closing prevents a second query from
// writing them again.
void TOVSiteFormWithPicker::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (Selector && !m_closing) {
    WritePersistentProperty(kPickerIndex, OleVariant(Selector->Get_SelectedView()));
    SiteFormWithPickerIniOut->Save();
  }
  if (canClose) m_closing = true;
}
