/*
 * Pairs a selector pane with two hosted detail applets and shows the detail that fits the current
 * key. AfterConstruction executes the two details before CreatePicker, because CreatePicker wires
 * them to the selector as its listeners. From then on a selection arrives in Notified, which
 * chooses the page, remembers the setup class and sets the buttons, while adding and deleting
 * leave as named notifications to the contained forms. In drill-down mode DrillDownContextSetting
 * binds one detail straight to the outside master, and DrillDownMaster being set is what marks
 * that mode. When that master closes, MasterConnectionClosing builds the selector late and returns
 * to normal working.
 */
#include "plugins/processmodeling/OVSetupOptimizationRule_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/processmodeling/OVAddSetupModalForm_FRM.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"

namespace setup_rules {

// Message ids that Text() resolves. These three are shown when ExecuteHosted gets no object for
// the selector or one of the details.
constexpr int32_t SSelectorMissing = 12602, SClassDetailMissing = 12603, SValueDetailMissing = 12604;
constexpr int32_t SShowSetupSelector = 12618, SAddHint = 12619, SDeleteHint = 12620, SAddCaption = 12621;
constexpr int32_t SRulesForClass = 12646, SRulesForValue = 12647;
// A form created with this flag gets no selector in AfterConstruction; its context comes through
// DrillDownContextSetting instead.
const QString kDrillDownFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
// These tokens serve both as keys read from a master and as values compared with DrillDownKey, so
// the spelling must match exactly, case included.
const QString kRulesClassToken = QStringLiteral("BOSetupClass.Id");
const QString kRulesValueToken = QStringLiteral("BOSetupValue.Id");

// Left and Top are passed back unchanged, so this sets the size and caption and leaves the
// position alone.
const TFormResourceRegistration rulesResource(TOVSetupOptimizationRuleForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 560);
  form.SetCaption(QStringLiteral("Setup Optimization Rules"));
});
const TOVDataAppletClassRegistration<TOVSetupOptimizationRuleForm> rulesOperations;

// The key's value when the master holds it exactly once.
bool Once(IOVMasterData* master, const QString& key, int32_t& value) {
  // On a null master, a failing call, no value or several values the result is false and the
  // output stays untouched, so a caller keeps its previous number. Two selected classes, for
  // example, give a count of 2 and therefore no class.
  int32_t count = 0;
  if (!master || master->Get_KeyCount(key, count) != S_OK || count != 1) return false;
  OleVariant v;
  master->Get_ValueForKey(key, 0, v);
  // A key can be present once and still carry no value; that counts as not found, too.
  if (v.IsNull() || v.IsEmpty()) return false;
  value = v.ToInteger();
  return true;
}

}  // namespace setup_rules

using namespace setup_rules;

// Creates the panes and pages without any hosted applet; those follow in AfterConstruction, when
// the host panels already exist.
TOVSetupOptimizationRuleForm::TOVSetupOptimizationRuleForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  HelpContext = 4001;
  ::SetHelpContext(this, HelpContext);
  PickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerAppletTool"));
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetWidth(169);
  PickerAppletTool->SetSizeable(true);
  PickerAppletTool->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  PickerHostPanel = MakeControl<TOVAppletHostPanel>(this, PickerAppletTool, QStringLiteral("PickerHostPanel"));
  PickerHostPanel->SetAlign(alClient);
  DetailPanel = MakeControl<TPanel>(this, this, QStringLiteral("DetailPanel"));
  DetailPanel->SetAlign(alClient);
  DetailPanel->SetBevelOuter(bvNone);
  DetailPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  AppletPageControl = MakeControl<TPageControl>(this, DetailPanel, QStringLiteral("AppletPageControl"));
  AppletPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetPageControl(AppletPageControl);
    // The tabs stay hidden, so the page changes through code and not by a click of the user.
    page->SetTabVisible(false);
    return page;
  };
  SetupClassTabSheet = sheet("SetupClassTabSheet");
  SetupValueTabSheet = sheet("SetupValueTabSheet");
  EmptyTabSheet = sheet("EmptyTabSheet");
  SetupClassHostPanel = MakeControl<TOVAppletHostPanel>(this, SetupClassTabSheet, QStringLiteral("SetupClassHostPanel"));
  SetupClassHostPanel->SetAlign(alClient);
  SetupValueHostPanel = MakeControl<TOVAppletHostPanel>(this, SetupValueTabSheet, QStringLiteral("SetupValueHostPanel"));
  SetupValueHostPanel->SetAlign(alClient);
  NoDisplayLabel = MakeControl<TLabel>(this, EmptyTabSheet, QStringLiteral("NoDisplayLabel"), 16, 16, 400, 16);
  NoDisplayLabel->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  // Until a selection or a drill-down context arrives there is nothing to show, so the form starts
  // on the empty page.
  AppletPageControl->SetActivePage(EmptyTabSheet);
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  IniOut->Items().Add(QStringLiteral("PickerAppletTool;Width;170;;;0;0"));
}

TOVSetupOptimizationRuleForm::~TOVSetupOptimizationRuleForm() {
  // Both handlers capture this form and resize its contained forms. They are removed first so that
  // a resize during teardown can't call into a form that is being destroyed; the hosted applets
  // are released after that.
  PickerAppletTool->OnResize = nullptr;
  DetailPanel->OnResize = nullptr;
  Selector.Reset();
  ClassDetail.Reset();
  ValueDetail.Reset();
  DrillDownMaster.Reset();
}

// Without the text service the id itself becomes the text, for example "12602", so a message box
// or hint is not left blank.
QString TOVSetupOptimizationRuleForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString::number(id);
}

void TOVSetupOptimizationRuleForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  // The three verbs that this form passes to ExecuteHosted, added to what the base class already
  // requires.
  list << SetupSelectorVerbGUID << SetupClassDetailVerbGUID << SetupValueDetailVerbGUID;
}

void TOVSetupOptimizationRuleForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // The class key and the value key are registered in separate images, matching Notified, which
  // accepts either one without the other.
  list.Add(kRulesClassToken, 0);
  list.AddEx(OleVariant(QStringLiteral("BOSetupClass")), kRulesClassToken, SRulesForClass, 5, true, false);
  list.StartNewImage();
  list.Add(kRulesValueToken, 0);
  list.AddEx(OleVariant(QStringLiteral("BOSetupValue")), kRulesValueToken, SRulesForValue, 5, true, false);
}

// Runs a verb with this form as the container and returns the object it made. The result can be
// null, after the user has seen the message, so callers must test it before querying an interface.
ComPtr<IUnknown> TOVSetupOptimizationRuleForm::ExecuteHosted(const QString& verb, int32_t missingMessage) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IUnknown> made;
  if (browser && browser->IsVerbAvailable(verb, GetDocumentForm().get())) {
    // Passing this form's own container links the new applet to it;
    // GetContainedFormWinControlByGUID then names the panel that belongs to the verb.
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant result = browser->ExecuteVerb(verb, container.get());
    if (!result.IsNull() && !result.IsEmpty()) made = result.ToUnknown();
  }
  // One message covers each way to fail: no browser, an unavailable verb, or a verb that returns
  // nothing.
  if (!made) LocMessageDlg(Text(missingMessage), mtError, {mbOK}, 0);
  return made;
}

void TOVSetupOptimizationRuleForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // In a read-only applet AddButton and DeleteButton keep their initial -1, which later code tests
  // before touching them.
  if (!GetReadOnlyApplet()) {
    AddButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_ADD")), Text(SAddHint), 1);
    DeleteButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DELETE")), Text(SDeleteHint), 1);
    // Delete starts disabled because nothing is selected yet; Notified enables it through
    // SetToolbarButtons.
    SetToolbarButton(DeleteButton, true, false, false);
  }
  StartToolbarButtonGroup(true);
  TreeViewButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), Text(SShowSetupSelector), 3);
  // The button starts pressed to agree with the visible selector pane, since ToolbarButtonClick
  // uses the pressed state as the pane's visibility.
  SetToolbarButton(TreeViewButton, true, true, true);
  EndToolbarButtonGroup();
  // The details have to exist before CreatePicker runs, or it would find null pointers and connect
  // neither of them. Each may still be null if its verb failed.
  if (ComPtr<IUnknown> made = ExecuteHosted(SetupClassDetailVerbGUID, SClassDetailMissing))
    ClassDetail = made.Query<IOVDetailData>();
  if (ComPtr<IUnknown> made = ExecuteHosted(SetupValueDetailVerbGUID, SValueDetailMissing))
    ValueDetail = made.Query<IOVDetailData>();
  if (!HasCreationFlag(kDrillDownFlag)) CreatePicker();
  else PickerAppletTool->SetVisible(false);
  ResizeAllContainedForms();
}

// Called at construction and again when a drill-down ends, so it must work with details that have
// been in use for some time.
void TOVSetupOptimizationRuleForm::CreatePicker() {
  ComPtr<IUnknown> made = ExecuteHosted(SetupSelectorVerbGUID, SSelectorMissing);
  Selector = made ? made.Query<IOVPickerAppletForm>() : nullptr;
  if (Selector) {
    // Restores the view the selector had been left in, or view 0 if none is stored.
    Selector->Set_SelectedView(
        ReadPersistentPropertyWithDefault(QStringLiteral("COVPickerItemIndex"), OleVariant(0)).ToInteger());
    // The selector acts as master for this form and for both details, so one selection drives the
    // page choice here and the data shown there.
    const OleVariant selectorMaster(made.Query<IOVMasterData>());
    GetDetailInterface()->SetMaster(selectorMaster, true);
    for (IOVDetailData* detail : {ClassDetail.get(), ValueDetail.get()})
      if (detail) detail->SetMaster(selectorMaster, true);
    // The link also runs the other way: the selector gets each detail as a master. This happens
    // when both details exist, not for a single one.
    if (ClassDetail && ValueDetail) {
      ComPtr<IOVDetailData> selectorDetail = made.Query<IOVDetailData>();
      for (IOVDetailData* detail : {ClassDetail.get(), ValueDetail.get()})
        if (selectorDetail) selectorDetail->SetMaster(OleVariant(ComPtr<IUnknown>(detail).Query<IOVMasterData>()), true);
    }
  }
  // The notification goes out even without a selector, then with an empty variant, so the
  // receivers must cope with both.
  OleVariant handed = Selector ? OleVariant(ComPtr<IUnknown>(Selector.get())) : OleVariant();
  NotifyContained(QStringLiteral("COVSetupPickerInterface_Notification"), handed);
}

// Decides which panel hosts which verb's applet. GUIDs are compared without regard to case, and an
// unknown one is left to the base class.
TWinControl* TOVSetupOptimizationRuleForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(SetupSelectorVerbGUID, Qt::CaseInsensitive) == 0) return PickerHostPanel;
  if (guid.compare(SetupClassDetailVerbGUID, Qt::CaseInsensitive) == 0) return SetupClassHostPanel;
  if (guid.compare(SetupValueDetailVerbGUID, Qt::CaseInsensitive) == 0) return SetupValueHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

void TOVSetupOptimizationRuleForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // The name is built from the control's name, giving "PickerAppletTool_Width"; LoadClassContext
  // must build the same name or the stored width is lost.
  WritePersistentProperty(PickerAppletTool->Name() + QStringLiteral("_Width"),
                          OleVariant(int32_t(PickerAppletTool->Width())));
}

void TOVSetupOptimizationRuleForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // With no stored width the pane becomes 225 wide, replacing the width set in the constructor.
  PickerAppletTool->SetWidth(
      ReadPersistentPropertyWithDefault(PickerAppletTool->Name() + QStringLiteral("_Width"), OleVariant(225)).ToInteger());
  ResizeAllContainedForms();
}

void TOVSetupOptimizationRuleForm::ShowPage(TTabSheet* page) {
  AppletPageControl->SetActivePage(page);
  // The contained forms are fitted after the switch, when the newly active page has its place.
  ResizeAllContainedForms();
}

// Add depends on write access alone, while Delete also needs a class or value token. With an empty
// token in a writable applet, Add is enabled and Delete is not.
void TOVSetupOptimizationRuleForm::SetToolbarButtons(const QString& token) {
  const bool writable = !GetReadOnlyApplet();
  if (AddButton >= 0) SetToolbarButton(AddButton, true, writable, false);
  if (DeleteButton >= 0)
    SetToolbarButton(DeleteButton, true, writable && (token == kRulesClassToken || token == kRulesValueToken), false);
}

void TOVSetupOptimizationRuleForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // Buttons that were not created hold -1, so a negative cookie would otherwise match one of them
  // and start an add or delete.
  if (cookie < 0) return;
  if (cookie == TreeViewButton) {
    PickerAppletTool->SetVisible(down);
    ResizeAllContainedForms();
  } else if (cookie == AddButton) {
    AddObject();
  } else if (cookie == DeleteButton) {
    DeleteObject();
  }
}

void TOVSetupOptimizationRuleForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Unstable notifications are ignored, so the page and buttons don't change until the selection
  // has settled.
  if (!stability) return;
  TTabSheet* page = EmptyTabSheet;
  int32_t id = COVAPIInvalidRecordID;
  // In drill-down mode the key fixed at the start decides the page; the ids in the notifying
  // master are not read.
  if (DrillDownMaster) {
    page = DrillDownKey == kRulesClassToken ? SetupClassTabSheet : DrillDownKey == kRulesValueToken ? SetupValueTabSheet : EmptyTabSheet;
  } else if (Once(master, kRulesClassToken, id)) {
    page = SetupClassTabSheet;
    CurrentSetupClass = id;
    SetToolbarButtons(kRulesClassToken);
  } else if (Once(master, kRulesValueToken, id)) {
    page = SetupValueTabSheet;
    // A value also supplies its class, which AddObject later offers as the preset. If the master
    // lacks it, the previously remembered class stays.
    if (Once(master, QStringLiteral("BOSetupValue.SetupClassP"), id)) CurrentSetupClass = id;
    SetToolbarButtons(kRulesValueToken);
  }
  AppletPageControl->SetActivePage(page);
  // Nothing suitable is selected: the caption addition is cleared and the empty token disables
  // Delete.
  if (page == EmptyTabSheet) {
    AddToCompoundAppletCaption(QString());
    SetToolbarButtons(QString());
  }
  ResizeAllContainedForms();
}

void TOVSetupOptimizationRuleForm::AddObject() {
  auto* dialog = TOVForm::Create<TOVSetupModalForm>(TOVContainedFormArgs{
      Text(SAddCaption), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->FocusCodeEdit = true;
  // The preset is a pair of token and id, so the dialog starts from the class last selected, even
  // when a value is the current node.
  dialog->PresetSelection = VarArrayOf({OleVariant(kRulesClassToken), OleVariant(CurrentSetupClass)});
  QString code, token;
  int32_t kind = 0, setupClass = COVAPIInvalidRecordID;
  const int result = dialog->Execute(code, token, kind, setupClass);
  // The answers are already in local variables, so the dialog can be freed before the result is
  // checked, and cancelling leaves no dialog behind.
  dialog->Free();
  if (result != mrOk) return;
  // The receivers depend on this order: code, token, setup class id.
  OleVariant payload = VarArrayOf({OleVariant(code), OleVariant(token), OleVariant(setupClass)});
  if (kind == TOVSetupModalForm::SetupClassKind) {
    // The matching page is brought forward before the notification, so the detail that handles the
    // add is already the visible one.
    ShowPage(SetupClassTabSheet);
    NotifyContained(QStringLiteral("AddSetupClass"), payload);
  } else if (kind == TOVSetupModalForm::SetupValueKind) {
    ShowPage(SetupValueTabSheet);
    NotifyContained(QStringLiteral("AddSetupValue"), payload);
  }
}

void TOVSetupOptimizationRuleForm::DeleteObject() {
  OleVariant payload(1);
  // The active page decides which notification goes out. The payload is the constant 1 and carries
  // no id.
  NotifyContained(AppletPageControl->ActivePage() == SetupClassTabSheet ? QStringLiteral("DeleteSetupClass")
                                                                         : QStringLiteral("DeleteSetupValue"),
                  payload);
}

void TOVSetupOptimizationRuleForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                          const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  // Master and key must be stored before DrillDownDetail is called, because it chooses the detail
  // by DrillDownKey.
  DrillDownMaster = ComPtr<IOVMasterData>(master);
  DrillDownKey = classIndexName;
  PickerAppletTool->SetVisible(false);
  for (int32_t button : {TreeViewButton, AddButton, DeleteButton})
    if (button >= 0) SetToolbarButton(button, false, false, false);
  TTabSheet* page = EmptyTabSheet;
  if (IOVDetailData* detail = DrillDownDetail()) {
    detail->SetMaster(OleVariant(DrillDownMaster), true);
    page = DrillDownKey == kRulesClassToken ? SetupClassTabSheet : SetupValueTabSheet;
  } else if (DrillDownKey == kRulesClassToken || DrillDownKey == kRulesValueToken) {
    page = DrillDownKey == kRulesClassToken ? SetupClassTabSheet : SetupValueTabSheet;
  }
  ShowPage(page);
}

IOVDetailData* TOVSetupOptimizationRuleForm::DrillDownDetail() const {
  if (DrillDownKey == kRulesClassToken) return ClassDetail.get();
  if (DrillDownKey == kRulesValueToken) return ValueDetail.get();
  return nullptr;
}

void TOVSetupOptimizationRuleForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Other masters may close without effect; the switch back to the selector happens just for the
  // drill-down master, and not while the form itself is closing.
  if (IsClosing || !master || master != DrillDownMaster.get()) return;
  // Drill-down mode had no selector, so it is created now, before LocateNode needs it.
  CreatePicker();
  GetMasterInterface()->Clear();
  int32_t id = COVAPIInvalidRecordID;
  // The id is read while the closing master still holds it, and the selector is moved to the same
  // record, so the user keeps their place.
  if (Selector && (DrillDownKey == kRulesClassToken || DrillDownKey == kRulesValueToken) && Once(master, DrillDownKey, id))
    Selector->LocateNode(DrillDownKey, id);
  // Until this reset, Notified takes its drill-down branch; afterwards it follows the selector's
  // keys. DrillDownKey keeps its old value, so the mode must be judged by the master.
  DrillDownMaster.Reset();
  PickerAppletTool->SetVisible(true);
  for (int32_t button : {TreeViewButton, AddButton, DeleteButton})
    if (button >= 0) SetToolbarButton(button, true, true, true);
  ResizeAllContainedForms();
}

void TOVSetupOptimizationRuleForm::TransactionRefreshed() {
  // Outside drill-down mode nothing is forwarded here. Within it, the one detail that fits the key
  // is told to read its context again.
  if (!DrillDownMaster) return;
  if (IOVDetailData* detail = DrillDownDetail()) detail->NotifyContext(DrillDownMaster.get());
}

// After a rollback the shown data may be out of date, so it is handled like a refresh.
void TOVSetupOptimizationRuleForm::TransactionRollbackCompleted() { TransactionRefreshed(); }
