/*
 * Runs a selector applet inside a modal dialog and turns the context it publishes into one record.
 * SetPickerKind comes first: it fixes the kind, hosts the selector through a browser verb and
 * loads the allowed class types, which AddClassType can extend. The caller's PickerContext must be
 * set before the dialog shows, since BeforeFormIsVisible uses it to preset the selector. OK runs
 * ReadSelection, which matches the selector's context keys against kPickKeys and the allowed
 * types, then reads the texts through the data module's table. The results go into PickerContext.
 */
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"

#include "controls/OVAppletHostPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/modalpicker/OVModalPickerDatamodule_DM.h"

namespace {

constexpr int32_t SInvalidSelection = 15201;
const char* const kInvalidSelectionFallback = "Invalid Selection.";

// The selector verb of each kind (1 to 3) and its default class types.
struct TKind {
  const char* verb;
  std::initializer_list<int> classTypes;
};
// Indexed by kind minus 1, so the order must follow ResourceKind, ItemKind, SiteKind. The resource
// default 31 has no row in kPickKeys, so a resource pick also needs a type such as 116
// (BOProductionResource) allowed through AddClassType.
const TKind kKinds[] = {
    {"{922566C0-680D-11D1-BC3D-00805F536E80}", {31}},
    {"{A4C8E45D-7329-11D1-A152-006097B00670}", {14, 15, 17}},
    {"{318B33A1-8E94-11D1-BC57-00805F53AE3F}", {40}},
};

// The context keys that can make a pick: the class read and its class type.
struct TPickKey {
  const char* key;
  const char* className;
  int classType;
};
// The class types here are compared with the bits of AllowedClassTypes, so each must stay within 0
// to kMaxClassType. Several keys may share one type: allowing 14 admits BOWarehouseSKUItem,
// BOSKUItem, BOItem and BOItemFamily alike.
const TPickKey kPickKeys[] = {
    {"BOProductionResource.Id", "BOProductionResource", 116},
    {"BOResourceGroup.Id", "BOResourceGroup", 32},
    {"BOTransportResource.Id", "BOTransportResource", 145},
    {"BOTransportMode.Id", "BOTransportMode", 146},
    {"BOStorageResource.Id", "BOStorageResource", 76},
    {"BOWarehouseSKUItem.Id", "BOWarehouseSKUItem", 14},
    {"BOWarehouseItemFamily.Id", "BOWarehouseItemFamily", 17},
    {"BOWarehouseItem.Id", "BOWarehouseItem", 17},
    {"BOWarehouseItemGroup.Id", "BOWarehouseItemGroup", 111},
    {"BOPlanningWarehouseItemGroup.Id", "BOPlanningWarehouseItemGroup", 110},
    {"BOSKUItem.Id", "BOSKUItem", 14},
    {"BOItem.Id", "BOItem", 14},
    {"BOItemFamily.Id", "BOItemFamily", 14},
    {"BOSite.Id", "BOSite", 40},
    {"BOSiteGroup.Id", "BOSiteGroup", 41},
    {"BOWarehouse.Id", "BOWarehouse", 60},
    {"BOBuyerPlanner.Id", "BOBuyerPlanner", 62},
};

const TFormResourceRegistration modalPickerResource(TOVModalPickerForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVModalPickerForm&>(instance);
  form.SetCaption(QStringLiteral("Items"));
  form.resize(470, 535);
});

// A context value as a record id; COVAPIInvalidRecordID for one that is no integer.
int32_t RecordIDOf(const OleVariant& value) {
  // Works through text, so a number and its string form are treated alike: " 12 " gives 12, while
  // an empty value, "abc" or a number too large for an int gives the invalid id.
  bool valid = false;
  const int32_t id = value.ToString().trimmed().toInt(&valid);
  return valid ? id : int32_t(COVAPIInvalidRecordID);
}

// The form's name, numbered as the platform numbers a second open instance.
QString UniqueFormName(const QString& name) {
  // Tries the plain name first and then counts up until no component has it: with
  // OVModalPickerForm taken, the next form becomes OVModalPickerForm_1.
  QString unique = name;
  for (int n = 1; Application().FindComponent(unique); ++n) unique = name + QStringLiteral("_%1").arg(n);
  return unique;
}

// The fields added for one pick freed.
void FreeFields(TOVTable& table) {
  while (table.Fields().Count() > 0) table.Fields()[0]->Free();
}

}  // namespace

TOVModalPickerForm::TOVModalPickerForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVModalPickerForm")));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  PickerHostPanel = new TOVAppletHostPanel(this, this);
  PickerHostPanel->SetName(QStringLiteral("PickerHostPanel"));
  PickerHostPanel->SetAlign(alClient);
  PickerHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The entries carry the fixed name OVModalPickerForm, not the numbered one from UniqueFormName,
  // so they are the same for a second open dialog.
  for (const char* item : {"OVModalPickerForm;Left;10;;;0;0", "OVModalPickerForm;Height;535;;;0;0",
                           "OVModalPickerForm;Width;470;;;0;0", "OVModalPickerForm;Top;10;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
}

TOVModalPickerForm::~TOVModalPickerForm() {
  SelectorMasterData.Reset();
  ClassTypeMapper.Reset();
}

TOVModalPickerForm* TOVModalPickerForm::Create(const QString& caption, IOVContainerForm* container) {
  auto* form = TOVForm::Create<TOVModalPickerForm>(
      TOVContainedFormArgs{QStringLiteral("OVModalPickerForm"), ComPtr<IOVContainerForm>(container), {}, 0, {}});
  // An empty caption leaves the one the form already has.
  if (!caption.isEmpty()) form->SetCaption(caption);
  return form;
}

// Resets the kind and the selection options, so callers must set them after construction; earlier
// values would be lost. Without a browser or mapper service ClassTypeMapper stays null and
// AddClassType does nothing.
void TOVModalPickerForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  ClassTypeMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  PickerKind = 0;
  SelectionRequired = false;
  InvalidSelectionMessage.clear();
}

TDataModuleClass TOVModalPickerForm::GetDataModuleClass() { return DataModuleClassOf<TOVModalPickerDataModule>(); }

TOVModalPickerDataModule* TOVModalPickerForm::GetDataModule() const {
  return static_cast<TOVModalPickerDataModule*>(DataModule);
}

TWinControl* TOVModalPickerForm::GetContainedFormWinControlByGUID(const QString&) { return PickerHostPanel; }

// ---- the picker kind and the allowed class types

void TOVModalPickerForm::SetPickerKind(uint8_t kind) {
  // The kind can be set once. After SetPickerKind(2), a call with 3 keeps the item selector and
  // loads 14, 15 and 17 again, dropping types added in between. The range check protects the kind
  // - 1 index into kKinds; a first call outside 1 to 3 changes nothing.
  if (PickerKind == 0) {
    if (kind < ResourceKind || kind > SiteKind) return;
    PickerKind = kind;
    AllowedClassTypes.reset();
    HostSelector();
  }
  LoadDefaultClassTypes();
}

void TOVModalPickerForm::LoadDefaultClassTypes() {
  AllowedClassTypes.reset();
  for (int type : kKinds[PickerKind - 1].classTypes) AllowedClassTypes.set(size_t(type));
}

// The document is the first container up from the dialog whose form type is 1.
void TOVModalPickerForm::HostSelector() {
  ComPtr<IOVContainedForm> document;
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(ContainedInterface().get());
  // Climbs one container at a time and ends at a document, at the top, or at a container that is
  // not itself a contained form. In the last two cases document stays null and no selector is
  // hosted.
  while (container) {
    ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(container.get());
    if (!contained) break;
    int32_t type = 0;
    OleCheck(contained->Get_FormType(type));
    if (type == 1) {
      document = contained;
      break;
    }
    ComPtr<IOVContainerForm> next;
    OleCheck(contained->Get_ContainerForm(next));
    container = next;
  }
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  const QString verb = QString::fromLatin1(kKinds[PickerKind - 1].verb);
  // Availability is asked for the document, but the verb below is executed with this dialog as
  // container, so the selector lands here. On this return SelectorMasterData stays null, and
  // ReadSelection then reads nothing.
  if (!browser || !document || !browser->IsVerbAvailable(verb, document.get())) return;
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(ContainedInterface().get());
  const OleVariant made = browser->ExecuteVerb(verb, self.get());
  SelectorMasterData = QueryTo<IOVMasterData>(made.ToUnknown().get());
}

void TOVModalPickerForm::AddClassType(int32_t classType) {
  if (!ClassTypeMapper) return;
  bool valid = false;
  const int ordinal = ClassTypeMapper->ReverseMap(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(classType))
                          .ToString()
                          .toInt(&valid);
  // The bound keeps the ordinal inside the bitset's 184 bits, because std::bitset::set throws for
  // a position beyond them. A mapper result that is no integer is dropped as well.
  if (valid && ordinal >= 0 && ordinal <= kMaxClassType) AllowedClassTypes.set(size_t(ordinal));
}

// Works on the hosted selector, so it has an effect only after SetPickerKind has hosted one that
// offers IOVPickerAppletForm; the same holds for RemovePickerView.
void TOVModalPickerForm::SetPickerMode(const QString& mode) {
  if (ComPtr<IOVPickerAppletForm> selector = QueryTo<IOVPickerAppletForm>(SelectorMasterData.get()))
    selector->AddView(mode);
}

void TOVModalPickerForm::RemovePickerView(int32_t viewNumber) {
  if (ComPtr<IOVPickerAppletForm> selector = QueryTo<IOVPickerAppletForm>(SelectorMasterData.get()))
    selector->RemoveViewByNumber(viewNumber);
}

// ---- the caller's context, the pick

void TOVModalPickerForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  // Presetting is optional: without a caller's context or a hosted selector, the selector keeps
  // its own starting state.
  if (!PickerContext || !PickerContext->Context || !SelectorMasterData || PickerKind == 0) return;
  IOVMasterData& context = *PickerContext->Context;
  struct TEntry {
    QString key;
    int32_t op = 0;
    OleVariant value;
  };
  // The entries are copied out because the caller's context object itself is handed to the
  // selector and has to be emptied first.
  std::vector<TEntry> saved;
  int32_t count = 0;
  OleCheck(context.Get_Count(count));
  for (int32_t i = 0; i < count; ++i) {
    TEntry entry;
    OleCheck(context.Get_Key(i, entry.key));
    OleCheck(context.Get_Operator(i, entry.op));
    OleCheck(context.Get_Value(i, entry.value));
    saved.push_back(entry);
  }
  // SelectedView is alone in the context when the selector is notified, so the view is announced
  // apart from the other keys. The saved entries then go back behind it in their old order.
  OleCheck(context.Clear());
  OleCheck(context.Add(QStringLiteral("SelectedView"), 0, OleVariant(PickerContext->SelectedView)));
  if (ComPtr<IOVDetailData> selector = QueryTo<IOVDetailData>(SelectorMasterData.get()))
    OleCheck(selector->NotifyContext(&context));
  for (const TEntry& entry : saved) OleCheck(context.Add(entry.key, entry.op, entry.value));
}

// Walks the selector's context in order and takes the first entry whose key is known, whose class
// type is allowed and whose value is a record id. Without such an entry the pick fields of
// PickerContext stay as they were.
void TOVModalPickerForm::ReadSelection() {
  if (!PickerContext || !SelectorMasterData) return;
  int32_t count = 0;
  OleCheck(SelectorMasterData->Get_Count(count));
  bool picked = false;
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    OleVariant value;
    OleCheck(SelectorMasterData->Get_Key(i, key));
    OleCheck(SelectorMasterData->Get_Value(i, value));
    const int32_t id = RecordIDOf(value);
    if (key == QStringLiteral("SelectedView")) PickerContext->SelectedView = id;
    // The loop goes on after a pick instead of ending, because SelectedView may come later in the
    // context than the picked key.
    if (picked) continue;
    // For an item picker with its defaults 14, 15 and 17, a BOSite.Id entry finds a row of type 40
    // and is skipped, while BOWarehouseItem.Id has type 17 and is taken.
    const TPickKey* row = nullptr;
    for (const TPickKey& candidate : kPickKeys)
      if (key == QLatin1String(candidate.key)) row = &candidate;
    // A value that is no record id picks nothing.
    if (!row || !AllowedClassTypes.test(size_t(row->classType)) || id == int32_t(COVAPIInvalidRecordID)) continue;
    TOVTable& table = *GetDataModule()->LookupTable;
    const QString className = QString::fromLatin1(row->className);
    const bool buyerPlanner = className == QStringLiteral("BOBuyerPlanner");
    table.Close();
    table.SetTableName(className);
    TField* code = table.AddFieldByName(buyerPlanner ? QStringLiteral("name") : QStringLiteral("code"));
    // A buyer/planner is read by its name alone, so both results share one field and no second one
    // is added.
    TField* uniqueCode = buyerPlanner ? code : table.AddFieldByName(QStringLiteral("uniqueCode"));
    StartBusy();
    // The fields belong to this one class. They must be freed on failure too, or the next pick
    // would find them still on the table under another class name; the busy state has to end on
    // both paths as well.
    try {
      table.Open();
      table.SetRecordID(id);
      PickerContext->Code = code->AsString();
      PickerContext->UniqueCode = uniqueCode->AsString();
    } catch (...) {
      EndBusy();
      table.Close();
      FreeFields(table);
      throw;
    }
    EndBusy();
    PickerContext->RecordID = id;
    PickerContext->Key = key;
    PickerContext->ClassName = className;
    table.Close();
    FreeFields(table);
    picked = true;
  }
}

// The caller's own message wins, then the localized resource text, then the English fallback when
// the service is absent or has no text.
QString TOVModalPickerForm::InvalidSelectionText() {
  if (!InvalidSelectionMessage.isEmpty()) return InvalidSelectionMessage;
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString text = intl ? intl->GetResMsg(SInvalidSelection) : QString();
  return text.isEmpty() ? QString::fromLatin1(kInvalidSelectionFallback) : text;
}

void TOVModalPickerForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    return;
  }
  if (button != ovmbOk) return;
  ReadSelection();
  // A missing pick blocks OK only when SelectionRequired is set; the dialog then shows the message
  // and stays open. With it clear, OK closes even if nothing was picked, and the caller must check
  // RecordID.
  if (!SelectionRequired || (PickerContext && PickerContext->RecordID != int32_t(COVAPIInvalidRecordID))) {
    SetModalResult(mrOk);
    return;
  }
  ShowMessage(InvalidSelectionText());
}
