/*
 * Hosts an item detail applet beside an optional item selector and decides which of two pages
 * shows. The selector's tool panel sits on the left, while the client area holds a page control
 * with an empty page and a detail page. Both applets are made by executing verbs on the browser
 * form, and each finds its panel through GetContainedFormWinControlByGUID. While a drill-down
 * master is set, the detail page shows; without one, Notified picks the page from the keys the
 * master carries. When the drill-down master closes, the form creates a selector and tries to
 * place it on the item that was shown.
 */
#include "plugins/materialmanagement/OVItemForm_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace item_form {

constexpr int32_t SItems = 16103, SShowItemSelector = 16117;
// An applet created with this flag starts without a selector; it can still get one later, when its
// drill-down master closes.
const QString kDetailCreationFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kSelectedView = QStringLiteral("ItemPickerSelectedView");

const TFormResourceRegistration itemFormResource(TOVItemForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVItemForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 960, 560);
  form.SetCaption(QStringLiteral("Item"));
});
const TOVDataAppletClassRegistration<TOVItemForm> itemFormOperations;

// The value of the key when the master holds it exactly once.
bool Once(IOVMasterData* master, const QString& key, int32_t& value) {
  // A count of zero or of several is refused alike, so with two selected items the result is
  // false. On false the caller's value stays untouched.
  int32_t count = 0;
  if (!master || master->Get_KeyCount(key, count) != S_OK || count != 1) return false;
  OleVariant v;
  master->Get_ValueForKey(key, 0, v);
  if (v.IsNull() || v.IsEmpty()) return false;
  value = v.ToInteger();
  return true;
}

}  // namespace item_form

using namespace item_form;

// The sign is "+" on entry and "-" on exit. Without a trace service the call does nothing.
void TOVItemForm::Trace(const char* sign, const char* method) {
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QLatin1StringView(sign) + QStringLiteral("TOVItemForm.") + QLatin1StringView(method));
}

TOVItemForm::TOVItemForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  HelpContext = 2001;
  Trace("+", "Create");
  ItemPickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("ItemPickerAppletTool"));
  ItemPickerAppletTool->SetAlign(alLeft);
  ItemPickerAppletTool->SetWidth(201);
  ItemPickerAppletTool->SetSizeable(true);
  ItemPickerAppletTool->SetVisible(false);
  // The contained forms are laid out again here because dragging the sizeable tool changes the
  // room left for both panels.
  ItemPickerAppletTool->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  ItemPickerAppletHostPanel =
      MakeControl<TOVAppletHostPanel>(this, ItemPickerAppletTool, QStringLiteral("ItemPickerAppletHostPanel"));
  ItemPickerAppletHostPanel->SetAlign(alClient);
  ItemPickerAppletHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  ItemDetailPanel = MakeControl<TPanel>(this, this, QStringLiteral("ItemDetailPanel"));
  ItemDetailPanel->SetAlign(alClient);
  ItemDetailPanel->SetBevelOuter(bvNone);
  AppletPageControl = MakeControl<TPageControl>(this, ItemDetailPanel, QStringLiteral("AppletPageControl"));
  AppletPageControl->SetAlign(alClient);
  // The tabs stay hidden, so the user can't switch pages; only code does, through SetActivePage.
  auto sheet = [this](const char* name) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetPageControl(AppletPageControl);
    page->SetTabVisible(false);
    return page;
  };
  EmptyTabSheet = sheet("EmptyTabSheet");
  ItemDetailTabSheet = sheet("ItemDetailTabSheet");
  NoDataLabel = MakeControl<TLabel>(this, EmptyTabSheet, QStringLiteral("NoDataLabel"), 16, 16, 400, 16);
  NoDataLabel->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  ItemDetailAppletHostPanel =
      MakeControl<TOVAppletHostPanel>(this, ItemDetailTabSheet, QStringLiteral("ItemDetailAppletHostPanel"));
  ItemDetailAppletHostPanel->SetAlign(alClient);
  AppletPageControl->SetActivePage(EmptyTabSheet);
  ItemIniOut = new TIniOut(this);
  ItemIniOut->SetName(QStringLiteral("ItemIniOut"));
  ItemIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The entry carries the same 201 as the initial SetWidth above; keep the two in step.
  ItemIniOut->Items().Add(QStringLiteral("ItemPickerAppletTool;Width;201;;;0;0"));
  Trace("-", "Create");
}

// The resize handlers capture this, so they are cleared first: a resize of the panels during
// teardown must not call back into a form that is being destroyed.
TOVItemForm::~TOVItemForm() {
  ItemPickerAppletTool->OnResize = nullptr;
  ItemPickerAppletHostPanel->OnResize = nullptr;
  ItemSelector.Reset();
  TypeStatusMapper.Reset();
}

void TOVItemForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ItemDetailVerbGUID << ItemSelectorVerbGUID;
}

// Builds four alternative key images. StartNewImage is called between images and not before the
// first, so three times here. The constraint image is the one that needs two keys, class and id;
// the others need a single id.
void TOVItemForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  const struct {
    const char* keys[2];
    const char* className;
  } images[] = {{{"BOWarehouseItem.Id", nullptr}, "BOWarehouseItem"},
                {{"BOWarehouseSKUItem.Id", nullptr}, "BOWarehouseSKUItem"},
                {{"BOWarehouseItemFamily.Id", nullptr}, "BOWarehouseItemFamily"},
                {{"BOConstraint.Cls", "BOConstraint.Id"}, "BOConstraint"}};
  bool first = true;
  for (const auto& image : images) {
    if (!first) list.StartNewImage();
    first = false;
    for (const char* key : image.keys)
      if (key) list.Add(QString::fromLatin1(key), 0);
    list.AddEx(OleVariant(QString::fromLatin1(image.className)), QString(), SItems, 5, true, false);
  }
}

// The order matters: CreateItemSelector uses both TypeStatusMapper and ItemDetail, so they are
// obtained before it runs. Without a browser form both stay null, and later uses check for that.
void TOVItemForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  if (browser) {
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(ItemDetailVerbGUID, container.get());
    if (ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown())
      ItemDetail = unknown.Query<IOVDetailData>();
  }
  LoadClassContext();
  if (!HasCreationFlag(kDetailCreationFlag)) CreateItemSelector();
}

// Runs at construction and again when a drill-down master closes. It returns early, leaving the
// tool panel as it was, if there is no browser or the verb yields no picker.
void TOVItemForm::CreateItemSelector() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  const OleVariant made = browser->ExecuteVerb(ItemSelectorVerbGUID, container.get());
  ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
  ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  if (!ItemSelector) return;
  ItemSelector->Set_DragEnabled(0);
  ItemSelector->Set_MultiSelect(0);
  ItemSelector->Set_SelectedView(ReadPersistentPropertyWithDefault(kSelectedView, OleVariant(0)).ToInteger());
  ComPtr<IOVMasterData> selectorMaster = unknown.Query<IOVMasterData>();
  // The selector becomes the master of this form and the drill-down context of ItemDetail.
  // DrillDownMaster is not set here, so Notified goes on judging the selection by its keys.
  GetDetailInterface()->SetMaster(OleVariant(selectorMaster), true);
  // The mapper translates class type 17; without a mapper, 17 itself is passed on.
  const int32_t classId =
      TypeStatusMapper ? TypeStatusMapper->Map(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(17)).ToInteger()
                       : 17;
  if (ItemDetail) ItemDetail->SetDrillDownContext(selectorMaster.get(), classId, QString());
  ItemPickerAppletTool->SetVisible(true);
  // The button is added once. A later call finds a cookie of zero or more and just sets the
  // button's state again.
  if (SelectorButton < 0) {
    StartToolbarButtonGroup(true);
    ComPtr<IOVIntlService> intl = GetIntlService();
    SelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")),
                                      intl ? intl->GetResMsg(SShowItemSelector) : QString(), 3);
    EndToolbarButtonGroup();
  }
  SetToolbarButton(SelectorButton, true, true, true);
  ResizeAllContainedForms();
}

TWinControl* TOVItemForm::GetContainedFormWinControlByGUID(const QString& guid) {
  Trace("+", "GetContainedFormWinControlByGUID");
  TWinControl* control = nullptr;
  if (guid.compare(ItemSelectorVerbGUID, Qt::CaseInsensitive) == 0) control = ItemPickerAppletHostPanel;
  else if (guid.compare(ItemDetailVerbGUID, Qt::CaseInsensitive) == 0) control = ItemDetailAppletHostPanel;
  else control = TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
  Trace("-", "GetContainedFormWinControlByGUID");
  return control;
}

void TOVItemForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie != SelectorButton || SelectorButton < 0) return;
  ItemPickerAppletTool->SetVisible(down);
  ResizeAllContainedForms();
}

void TOVItemForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) {
  Trace("+", "DrillDownContextSetting");
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  // Remembered so that Notified shows the detail page whatever the key counts, and so that
  // MasterConnectionClosing can recognise this master.
  DrillDownMaster = ComPtr<IOVMasterData>(master);
  if (ItemDetail) ItemDetail->SetDrillDownContext(master, classType, classIndexName);
  Trace("-", "DrillDownContextSetting");
}

void TOVItemForm::MasterConnectionClosing(IOVMasterData* master) {
  Trace("+", "MasterConnectionClosing");
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Other masters closing, or the form itself closing, must not bring up a selector.
  if (!m_closing && !IsClosing && master && master == DrillDownMaster.get()) {
    DrillDownMaster.Reset();
    CreateItemSelector();
    int32_t id = 0;
    if (ItemSelector) {
      // The general item key doesn't tell which node to look for, so the id's class decides: 43 is
      // located as a SKU item, 16 as a family. An id of another class moves nothing, and the two
      // specific keys are then not tried.
      if (Once(master, QStringLiteral("BOWarehouseItem.Id"), id)) {
        if (IDIsClass(id, 43)) ItemSelector->LocateNode(QStringLiteral("BOWarehouseSKUItem.Id"), id);
        else if (IDIsClass(id, 16)) ItemSelector->LocateNode(QStringLiteral("BOWarehouseItemFamily.Id"), id);
      } else if (Once(master, QStringLiteral("BOWarehouseSKUItem.Id"), id)) {
        ItemSelector->LocateNode(QStringLiteral("BOWarehouseSKUItem.Id"), id);
      } else if (Once(master, QStringLiteral("BOWarehouseItemFamily.Id"), id)) {
        ItemSelector->LocateNode(QStringLiteral("BOWarehouseItemFamily.Id"), id);
      }
    }
    ResizeAllContainedForms();
  }
  Trace("-", "MasterConnectionClosing");
}

// Unstable notifications leave the page alone. Without a drill-down master, one of the three keys
// must be held exactly once: one SKU item shows the detail page, two SKU items and no other key
// show the empty one.
void TOVItemForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  Trace("+", "Notified");
  TTabSheet* page = EmptyTabSheet;
  if (DrillDownMaster) {
    AddToCompoundAppletCaption(QString());
    page = ItemDetailTabSheet;
  } else {
    int32_t id = COVAPIInvalidRecordID;
    for (const char* key : {"BOWarehouseItem.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItemFamily.Id"})
      if (Once(master, QString::fromLatin1(key), id)) {
        page = ItemDetailTabSheet;
        break;
      }
  }
  AppletPageControl->SetActivePage(page);
  if (page == EmptyTabSheet) AddToCompoundAppletCaption(QString());
  ResizeAllContainedForms();
  Trace("-", "Notified");
}

// The view and width are saved before the base class decides, and only if a selector exists. A
// refused close leaves m_closing false, so the next attempt saves again; an accepted one also
// stops MasterConnectionClosing from creating a selector.
void TOVItemForm::FormCloseQuery(TObject* sender, bool& canClose) {
  if (ItemSelector && !m_closing) {
    WritePersistentProperty(kSelectedView, OleVariant(ItemSelector->Get_SelectedView()));
    // The selector tool's width while the tool still has it.
    ItemIniOut->Save();
  }
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  if (canClose) m_closing = true;
}
