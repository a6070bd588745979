// The Resources applet: a frame over the three detail verbs and the resource selector.
//
// - `OVResourceFormWithPicker_FRM` (`TOVResourceFormWithPicker`, the Resources applet), a frame without data of its
//   own: it executes the three detail verbs into the host panels of its three hidden-tab pages and, unless opened
//   by drill-down ({8AB597C2-...}), the core plug-in's resource selector into `PickerAppletTool` (mode
//   "RP_Mode_AllResources", single selection, view from "CSelectedPickerView"), which becomes its master and the
//   details'. A stable selector context picks the page (one production, storage, transport resource or group;
//   otherwise the empty page, Delete disabled, caption cleared). Add (dialog `TOVModalResourceGroupPicker`), Delete
//   (12485 asked) and the container notifications reach the details; Set Constraint Type runs "BR: Set all
//   constraint" in the applet's transaction and tells the details to reload. A drill-down shows the drilled object
//   without selector; the drilling master's close connects the selector and locates that object.

#include "plugins/supplymanagement/OVResourceFormWithPicker_FRM.h"

#include <QtCore/QCoreApplication>
#include <memory>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/common/OVSelectorWithPages_UNT.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVSetConstraintTypeModalForm_FRM.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"

namespace resource_form_with_picker {

constexpr int32_t SResources = 12420, SShowResourceSelector = 12414, SAdd = 10013, SDelete = 10014,
                  SSetConstraintType = 12471, SConfirmDelete = 12485;
constexpr int32_t kResourceGroupClass = 32, kStorageResourceClass = 76, kProductionResourceClass = 116,
                  kTransportResourceClass = 145;
const QString kDrillDownFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kPickerSelectorHandover = QStringLiteral("{75220004-BC44-11D2-BCF3-00805F53AE3F}");
const QString kSelectedView = QStringLiteral("CSelectedPickerView");
const QString kProductionToken = QStringLiteral("BOProductionResource.Id");
const QString kStorageToken = QStringLiteral("BOStorageResource.Id");
const QString kTransportToken = QStringLiteral("BOTransportResource.Id");
const QString kPickerGroupToken = QStringLiteral("BOResourceGroup.Id");

const TFormResourceRegistration resourcesResource(TOVResourceFormWithPicker::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVResourceFormWithPicker&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 560);
  form.SetCaption(QStringLiteral("Resources"));
});
const TOVDataAppletClassRegistration<TOVResourceFormWithPicker> resourcesOperations;

}  // namespace resource_form_with_picker

using namespace resource_form_with_picker;

class TOVResourceFormWithPicker::TTraceScope {
 public:
  TTraceScope(TOVResourceFormWithPicker& form, const char* method) : m_trace(form.GetTraceService()), m_method(method) {
    Line(QStringLiteral("+"));
  }
  ~TTraceScope() { Line(QStringLiteral("-")); }

 private:
  void Line(const QString& sign) {
    if (m_trace)
      m_trace->Trace(4, sign + QStringLiteral("TOVResourceFormWithPicker.") + QLatin1StringView(m_method));
  }
  ComPtr<IOVTraceService> m_trace;
  const char* m_method;
};

TOVResourceFormWithPicker::TOVResourceFormWithPicker(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 6010);
  TTraceScope trace(*this, "Create");
  HelpContext = 6010;
  const TOVSelectorTool selector = AddSelectorTool(*this);
  PickerAppletTool = selector.Tool;
  PickerHostPanel = selector.Host;
  PickerHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  DetailLayoutPanel = MakeControl<TPanel>(this, this, QStringLiteral("DetailLayoutPanel"));
  DetailLayoutPanel->SetAlign(alClient);
  DetailLayoutPanel->SetBevelOuter(bvNone);
  DetailLayoutPanel->SetCaption(QString());
  AppletPageControl = MakeControl<TPageControl>(this, DetailLayoutPanel, QStringLiteral("AppletPageControl"));
  AppletPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name) {
    return applet_parts::MakeTabSheet(this, AppletPageControl, name, nullptr, false);
  };
  auto host = [this](TTabSheet* page, const char* name) { return AddDetailHost(this, page, name); };
  EmptyTabSheet = sheet("EmptyTabSheet");
  ProdRscTabSheet = sheet("ProdRscTabSheet");
  ResourceGroupTabSheet = sheet("ResourceGroupTabSheet");
  CapRscTabSheet = sheet("CapRscTabSheet");
  NoDisplayLabel = AddNoDisplayLabel(this, EmptyTabSheet);
  ProdRscAppletHostPanel = host(ProdRscTabSheet, "ProdRscAppletHostPanel");
  ResourceGroupAppletHostPanel = host(ResourceGroupTabSheet, "ResourceGroupAppletHostPanel");
  CapRscAppletHostPanel = host(CapRscTabSheet, "CapRscAppletHostPanel");
  AppletPageControl->SetActivePage(EmptyTabSheet);

  SetConstraintTypeService = MakeComponent<TOVDBService>(*this, QStringLiteral("SetConstraintTypeService"));
  SetConstraintTypeService->SetServiceName(QStringLiteral("BR: Set all constraint"));
  IniOut = applet_parts::MakeIniOut(this, "IniOut", {"PickerAppletTool;Width;;;;0;0"});
}

TOVResourceFormWithPicker::~TOVResourceFormWithPicker() {
  PickerAppletTool->OnResize = nullptr;
  PickerHostPanel->OnResize = nullptr;
  Selector.Reset();
}

void TOVResourceFormWithPicker::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "AfterConstruction");
  LoadClassContext();
  DrillDownClassID = COVAPIInvalidClassID;
  AppletPageControl->SetActivePage(EmptyTabSheet);
  CreateButtonBar();
  ResourceDetail = ExecuteDetail(ResourceDetailVerbGUID);
  ResourceGroupDetail = ExecuteDetail(ResourceGroupDetailVerbGUID);
  CapacityResourceDetail = ExecuteDetail(CapacityResourceDetailVerbGUID);
  Selector.Reset();
  if (!HasCreationFlag(kDrillDownFlag)) ConnectSelector();
  // So that the state below is applied whatever it is.
  ReadOnlyState = !GetReadOnlyApplet();
  ApplyReadOnlyState(GetReadOnlyApplet());
}

QString TOVResourceFormWithPicker::Text(int32_t id) {
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->GetResMsg(id);
  return GetResMsg(id);
}

ComPtr<IOVDetailData> TOVResourceFormWithPicker::ExecuteDetail(const QString& verbGUID) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return {};
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(verbGUID, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  return unknown ? unknown.Query<IOVDetailData>() : nullptr;
}

void TOVResourceFormWithPicker::CreateButtonBar() {
  StartToolbarButtonGroup(true);
  TreeViewButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), Text(SShowResourceSelector), 3);
  SetToolbarButton(TreeViewButton, true, true, true);
  EndToolbarButtonGroup();
  AddButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_ADD")), Text(SAdd), 2);
  DeleteButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DELETE")), Text(SDelete), 2);
  ConstraintTypeButton =
      AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_CONSTRAINT_TYPE")), Text(SSetConstraintType), 1001);
}

void TOVResourceFormWithPicker::ConnectSelector() {
  TTraceScope trace(*this, "ConnectSelector");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(ResourcePickerVerbGUID, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  Selector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!Selector) return;
  Selector->AddView(QStringLiteral("RP_Mode_AllResources"));
  Selector->Set_SelectedView(ReadPersistentPropertyWithDefault(kSelectedView, OleVariant(0)).ToInteger());
  Selector->Set_MultiSelect(false);
  const OleVariant master(unknown.Query<IOVMasterData>());
  GetDetailInterface()->SetMaster(master, true);
  for (IOVDetailData* detail : {ResourceDetail.get(), ResourceGroupDetail.get(), CapacityResourceDetail.get()})
    if (detail) detail->SetMaster(master, true);
  Send(kPickerSelectorHandover, OleVariant(unknown));
}

void TOVResourceFormWithPicker::Send(const QString& name, OleVariant params) { NotifyContained(name, params); }

void TOVResourceFormWithPicker::ApplyReadOnlyState(bool readOnly) {
  if (readOnly == ReadOnlyState) return;
  ReadOnlyState = readOnly;
  const bool editable = !readOnly && !InDrillDownMode();
  SetToolbarButtonEnabledState(AddButton, editable);
  SetToolbarButtonEnabledState(ConstraintTypeButton, editable);
  SetToolbarButtonEnabledState(DeleteButton, editable && AppletPageControl->ActivePage() != EmptyTabSheet);
}

// ---- framework hooks

void TOVResourceFormWithPicker::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ResourceDetailVerbGUID << ResourcePickerVerbGUID << ResourceGroupDetailVerbGUID
       << CapacityResourceDetailVerbGUID;
}

void TOVResourceFormWithPicker::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  bool first = true;
  for (const char* className : {"BOProductionResource", "BOStorageResource", "BOTransportResource"}) {
    if (!first) list.StartNewImage();
    first = false;
    const QString key = QString::fromLatin1(className) + QStringLiteral(".Id");
    list.Add(key, 0);
    list.AddEx(OleVariant(QString::fromLatin1(className)), key, SResources, 5, true, false);
  }
}

void TOVResourceFormWithPicker::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("BR: Set all constraint"), false);
}

TWinControl* TOVResourceFormWithPicker::GetContainedFormWinControlByGUID(const QString& guid) {
  TWinControl* control = TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
  const auto is = [&](const QString& verb) { return guid.compare(verb, Qt::CaseInsensitive) == 0; };
  if (is(ResourcePickerVerbGUID)) return PickerHostPanel;
  if (is(ResourceDetailVerbGUID)) return ProdRscAppletHostPanel;
  if (is(ResourceGroupDetailVerbGUID)) return ResourceGroupAppletHostPanel;
  if (is(CapacityResourceDetailVerbGUID)) return CapRscAppletHostPanel;
  return control;
}

void TOVResourceFormWithPicker::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  NotifyContained(id, params);
}

void TOVResourceFormWithPicker::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  if (InDrillDownMode() && ResourceDetail) ResourceDetail->NotifyContext(DrillDownMaster.get());
}

void TOVResourceFormWithPicker::TransactionRollbackCompleted() {
  TOVDataAppletForm::TransactionRollbackCompleted();
  if (InDrillDownMode() && ResourceDetail) ResourceDetail->NotifyContext(DrillDownMaster.get());
}

void TOVResourceFormWithPicker::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  ApplyReadOnlyState(GetReadOnlyApplet());
}

void TOVResourceFormWithPicker::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (Selector && !m_closing) {
    WritePersistentProperty(kSelectedView, OleVariant(Selector->Get_SelectedView()));
    // The selector tool's width while the tool still has it.
    IniOut->Save();
  }
  if (canClose) m_closing = true;
}

// ---- the selector's context

void TOVResourceFormWithPicker::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  TTraceScope trace(*this, "Notified");
  const std::pair<const QString&, TTabSheet*> pages[] = {{kProductionToken, ProdRscTabSheet},
                                                         {kStorageToken, CapRscTabSheet},
                                                         {kTransportToken, CapRscTabSheet},
                                                         {kPickerGroupToken, ResourceGroupTabSheet}};
  TTabSheet* page = EmptyTabSheet;
  for (const auto& [key, sheet] : pages)
    if (SelectorKeyCount(master, key) == 1) {
      page = sheet;
      break;
    }
  AppletPageControl->SetActivePage(page);
  SetToolbarButton(DeleteButton, !InDrillDownMode(), !GetReadOnlyApplet() && page != EmptyTabSheet, false);
  if (page == EmptyTabSheet) AddToCompoundAppletCaption(QString());
  ResizeAllContainedForms();
}

// ---- the toolbar

void TOVResourceFormWithPicker::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == TreeViewButton) {
    PickerAppletTool->SetVisible(down);
    ResizeAllContainedForms();
  } else if (cookie == AddButton) {
    AddObject();
  } else if (cookie == DeleteButton) {
    if (LocMessageDlg(Text(SConfirmDelete), mtWarning, {mbYes, mbNo}, 0) == mrYes) DeleteObject();
  }
  if (cookie == ConstraintTypeButton) SetConstraintType();
}

void TOVResourceFormWithPicker::AddObject() {
  TTraceScope trace(*this, "AddObject");
  auto context = std::make_unique<TOVAddContext>();
  auto* dialog = TOVForm::Create<TOVModalResourceGroupPicker>(
      TOVContainedFormArgs{Text(SAdd), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->AddMode = true;
  dialog->ExcludedCode = QString();
  dialog->Context = context.get();
  dialog->InitialToken = QString();
  dialog->InitialRecordID = COVAPIInvalidRecordID;
  if (ShowModalAndFree(dialog) != mrOk) return;
  QString name;
  TTabSheet* page = EmptyTabSheet;
  switch (context->ObjectType) {
    case kResourceGroupClass:
      name = QStringLiteral("AddResourceGroup"), page = ResourceGroupTabSheet;
      break;
    case kStorageResourceClass:
    case kTransportResourceClass:
      name = QStringLiteral("AddCapacityResource"), page = CapRscTabSheet;
      break;
    case kProductionResourceClass:
      name = QStringLiteral("AddProductionResource"), page = ProdRscTabSheet;
      break;
    default:
      break;
  }
  AppletPageControl->SetActivePage(page);
  ResizeAllContainedForms();
  // The detail applet on the page is laid out before it gets the request.
  QCoreApplication::processEvents();
  if (!name.isEmpty()) {
    const int32_t location =
        context->ObjectType == kResourceGroupClass ? COVAPIInvalidRecordID : context->LocationID;
    Send(name, VarArrayOf({OleVariant(int32_t(context->ObjectType)), OleVariant(context->Code),
                           OleVariant(context->ParentGroupID), OleVariant(location)}));
  }
  SetToolbarButton(DeleteButton, true, true, false);
}

void TOVResourceFormWithPicker::DeleteObject() {
  TTraceScope trace(*this, "DeleteObject");
  TTabSheet* page = AppletPageControl->ActivePage();
  const QString name = page == ProdRscTabSheet         ? QStringLiteral("DeleteProductionResource")
                       : page == CapRscTabSheet        ? QStringLiteral("DeleteCapacityResource")
                       : page == ResourceGroupTabSheet ? QStringLiteral("DeleteResourceGroup")
                                                       : QString();
  if (!name.isEmpty()) Send(name, OleVariant(int32_t(1)));
}

void TOVResourceFormWithPicker::SetConstraintType() {
  TTraceScope trace(*this, "SetConstraintType");
  auto* dialog = TOVForm::Create<TOVSetConstraintTypeModalForm>(TOVContainedFormArgs{
      Text(SSetConstraintType), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  int32_t type = 0, site = COVAPIInvalidRecordID;
  dialog->Prepare(type, site);
  if (ShowModalAndFree(dialog) != mrOk) return;
  TOVDBService& service = *SetConstraintTypeService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(site));
  service.GetArgument(1)->Set_Value(OleVariant(type));
  StartDBService(service.GetService().get(), 0, [this](IOVDBService*, int32_t, int32_t, bool) {
    SetConstraintTypeServiceCallback();
  });
}

void TOVResourceFormWithPicker::SetConstraintTypeServiceCallback() {
  TTraceScope trace(*this, "SetConstraintTypeServiceCallback");
  SetDirty(true);
  Send(QStringLiteral("SetConstraintTypeServiceCallback"), OleVariant());
}

// ---- drill-down

void TOVResourceFormWithPicker::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                        const QString& classIndexName) {
  TTraceScope trace(*this, "DrillDownContextSetting");
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  DrillDownMaster = ComPtr<IOVMasterData>(master);
  DrillDownClassID = classType;
  PickerAppletTool->SetVisible(false);
  for (int32_t button : {TreeViewButton, AddButton, DeleteButton, ConstraintTypeButton})
    SetToolbarButton(button, false, true, true);
  const OleVariant drilling(DrillDownMaster);
  for (IOVDetailData* detail : {ResourceDetail.get(), CapacityResourceDetail.get()})
    if (detail) detail->SetMaster(drilling, true);
  TTabSheet* page = classType == kProductionResourceClass                                        ? ProdRscTabSheet
                    : classType == kStorageResourceClass || classType == kTransportResourceClass ? CapRscTabSheet
                                                                                                 : EmptyTabSheet;
  AppletPageControl->SetActivePage(page);
  ResizeAllContainedForms();
}

void TOVResourceFormWithPicker::MasterConnectionClosing(IOVMasterData* master) {
  TTraceScope trace(*this, "MasterConnectionClosing");
  TOVDataAppletForm::MasterConnectionClosing(master);
  if (m_closing || IsClosing || !master || master != DrillDownMaster.get()) return;
  GetMasterInterface()->Clear();
  DrillDownClassID = COVAPIInvalidClassID;
  QString token;
  int32_t id = COVAPIInvalidRecordID;
  for (const QString& key : {kProductionToken, kPickerGroupToken, kStorageToken, kTransportToken})
    if (SelectorKeyCount(master, key) == 1) {
      OleVariant value;
      master->Get_ValueForKey(key, 0, value);
      token = key;
      id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
      break;
    }
  ConnectSelector();
  DrillDownMaster.Reset();
  PickerAppletTool->SetVisible(true);
  if (Selector) Selector->LocateNode(token, id);
  SetToolbarButton(TreeViewButton, true, true, true);
  for (int32_t button : {AddButton, DeleteButton, ConstraintTypeButton})
    SetToolbarButton(button, true, !ReadOnlyState, true);
  ResizeAllContainedForms();
  NotifyAllDetails();
}
