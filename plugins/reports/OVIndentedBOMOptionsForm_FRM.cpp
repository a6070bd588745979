/*
 * Collects the options of a report on one warehouse item: the item, its manufacturing process, a
 * date, a quantity and an indent switch. Picking an item in TakePick fills the read-only fields
 * and proposes the item's default process, which can then be changed through a lookup.
 * PickedContext and ProcessRecordID hold the records behind the two codes shown, and
 * PublishOptions sends these ids, not the texts. Codes are meant to come from the pickers, so the
 * key handler clears or swallows keys and keeps ids and texts together.
 */
#include "plugins/reports/OVIndentedBOMOptionsForm_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <cmath>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::ProjectCode;
using report_common::SelectedViewName;

// Sets the size of a new form and keeps its position. The cast relies on the callback being
// registered under the same class.
const TFormResourceRegistration bomOptionsResource(TOVIndentedBOMOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVIndentedBOMOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 190, 400);
});
const TOVDataAppletClassRegistration<TOVIndentedBOMOptionsForm> bomOptionsOperations;

// TakePick passes this to IDIsClass to tell whether an item's default process belongs in the
// manufacturing process table.
constexpr int32_t ManufacturingProcessClass = 77;

// Calls back when the watched widget loses the focus.
class TFocusOutWatch : public QObject {
 public:
  // The watched object becomes the Qt parent and deletes this watcher along with itself, which is
  // why the caller keeps no pointer.
  TFocusOutWatch(QObject* watched, std::function<void()> left) : QObject(watched), m_left(std::move(left)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) m_left();
    // False lets the event go on to the widget, which still needs it for its own focus handling.
    return false;
  }

 private:
  std::function<void()> m_left;
};

}  // namespace

// Creates controls, tables and the lookup dialog, but opens no table and wires no event;
// AfterConstruction does both once the transactions can be connected.
TOVIndentedBOMOptionsForm::TOVIndentedBOMOptionsForm(const TOVContainedFormArgs& args)
    : TOVReportOptionsForm(args), ProcessRecordID(COVAPIInvalidRecordID) {
  HelpContext = 5020;
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = OptionsScrollBox->Client()->Widget();
  int top = 8;
  // Adds a caption at the running position, moves that on and returns the place for the field. The
  // first caption is at 8, its field at 24, the next caption at 52. After seven such blocks the
  // position is 8 + 7 * 44 = 316, where the check box goes.
  auto labelled = [&](const char* labelName, const char* caption) {
    auto* label = MakeControl<TLabel>(this, box, QString::fromLatin1(labelName), 8, top, 160, 13);
    label->SetCaption(QString::fromLatin1(caption));
    top += 16;
    const int at = top;
    top += 28;
    return at;
  };
  ItemButtonEdit = MakeControl<TOVButtonEdit>(this, box, QStringLiteral("ItemButtonEdit"), 8, labelled("ItemLabel", "Item:"), 160, 21);
  auto readOnly = [&](const char* labelName, const char* caption, const char* name) {
    auto* edit = MakeControl<TEdit>(this, box, QString::fromLatin1(name), 8, labelled(labelName, caption), 160, 21);
    edit->SetReadOnly(true);
    return edit;
  };
  SiteEdit = readOnly("SiteLabel", "Site:", "SiteEdit");
  WarehouseEdit = readOnly("WarehouseLabel", "Warehouse:", "WarehouseEdit");
  ProjectEdit = readOnly("ProjectLabel", "Project:", "ProjectEdit");
  SourcingProcessButtonEdit = MakeControl<TOVButtonEdit>(this, box, QStringLiteral("SourcingProcessButtonEdit"), 8,
                                                         labelled("SourcingProcessLabel", "Manufacturing Process:"), 160, 21);
  // Stays disabled until TakePick has an item, because the processes on offer depend on it.
  SourcingProcessButtonEdit->SetEnabled(false);
  DateTimeEdit = MakeControl<TOVDateTimeEdit>(this, box, QStringLiteral("DateTimeEdit"), 8, labelled("DateLabel", "Date:"), 160, 21);
  DateTimeEdit->SetDisplayDateOnly(true);
  QuantityUnitEdit =
      MakeControl<TOVUnitEdit>(this, box, QStringLiteral("QuantityUnitEdit"), 8, labelled("QuantityLabel", "Quantity:"), 160, 21);
  QuantityUnitEdit->SetIntegersOnly(false);
  QuantityUnitEdit->SetMin(1);
  QuantityUnitEdit->SetMax(3.4e38);
  QuantityUnitEdit->SetIncrement(1);
  QuantityUnitEdit->SetValue(1);
  IndentQuantityUOMCheckBox = MakeControl<TCheckBox>(this, box, QStringLiteral("IndentQuantityUOMCheckBox"), 8, top, 170, 17);
  IndentQuantityUOMCheckBox->SetCaption(QStringLiteral("Indent Quantity/Unit of Measurement"));

  auto table = [this](const char* name, const char* cls) {
    auto* t = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    t->SetTableName(QString::fromLatin1(cls));
    t->SetUserDefinedFields(false);
    t->SetReadOnly(true);
    return t;
  };
  WarehouseItemTable = table("WarehouseItemTable", "BOWarehouseItem");
  WarehouseItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("WarehouseItemDataSource"));
  WarehouseItemDataSource->SetDataSet(WarehouseItemTable);
  ManufacturingProcessTable = table("ManufacturingProcessTable", "BOManufacturingProcess");
  ManufacturingProcessTable->SetIndexName(QStringLiteral("sourcingProcessPV"));
  // Makes the process table a detail of the warehouse item table, so it follows the item on which
  // that table stands and the lookup offers that item's processes.
  ManufacturingProcessTable->SetMasterSource(WarehouseItemDataSource);

  ManufacturingProcessLookupDialog = new TOVDBLookupDialog(this);
  ManufacturingProcessLookupDialog->SetName(QStringLiteral("ManufacturingProcessLookupDialog"));
  ManufacturingProcessLookupDialog->Set_DialogCaption(QStringLiteral("Sourcing Process Selector"));
  ManufacturingProcessLookupDialog->Set_PromptCaption(QStringLiteral("Search for Sourcing Process Code:"));
  for (const auto& [field, title, width] : {std::tuple{"code", "Code", 100}, std::tuple{"description", "Description", 150}}) {
    TColumn* column = ManufacturingProcessLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  ManufacturingProcessLookupDialog->Get_Columns().SetState(csCustomized);
  ManufacturingProcessLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  ManufacturingProcessLookupDialog->Set_ReadOnly(true);
  ManufacturingProcessLookupDialog->Set_BorderStyle(bsToolWindow);
  ManufacturingProcessLookupDialog->Set_DataSet(ManufacturingProcessTable);

  OptionsIniOut = new TIniOut(this);
  OptionsIniOut->SetName(QStringLiteral("OptionsIniOut"));
  OptionsIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The first part of an entry must equal the dialog's name set above, as in
  // "ManufacturingProcessLookupDialog;DlgHeight;300;;;0;0".
  for (const char* bound : {"DlgHeight;300", "DlgLeft;200", "DlgWidth;300", "DlgTop;200"})
    OptionsIniOut->Items().Add(QStringLiteral("ManufacturingProcessLookupDialog;%1;;;0;0").arg(QString::fromLatin1(bound)));
}

TOVIndentedBOMOptionsForm::~TOVIndentedBOMOptionsForm() {
  // The detail table is closed before its master. Each close has its own try block, so a failure
  // in the first does not skip the second, and no exception leaves the destructor, which would end
  // the program.
  for (TOVTable* t : {ManufacturingProcessTable, WarehouseItemTable}) {
    try {
      t->Close();
    } catch (const std::exception&) {
      // the transaction may already be gone
    }
  }
}

// Fields are added after the transactions are connected and before the tables open, master first.
// The start values are set before the handlers are wired, so they publish nothing themselves and
// the last line publishes once.
void TOVIndentedBOMOptionsForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  TOVDataModule::ConnectTransactions(this, GetTopBRTriggerTransaction().get(), GetTopChangeLogTransaction().get());
  for (const QString& field : {QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("siteP"),
                               QStringLiteral("siteP.code"), QStringLiteral("warehouseP.code"),
                               QStringLiteral("defaultSourcingProcessP"), QStringLiteral("defaultSourcingProcessP.code"),
                               ProjectCode})
    WarehouseItemTable->AddFieldByName(field);
  for (const char* field : {"id", "code", "description"}) ManufacturingProcessTable->AddFieldByName(QString::fromLatin1(field));
  WarehouseItemTable->Open();
  ManufacturingProcessTable->Open();

  bool decimals = false;
  const int precision = Preference(3, QStringLiteral("2")).trimmed().toInt(&decimals);
  // A preference that is not a whole number gives 0 decimals, and a number is held within 0 to 15:
  // " 4 " gives 4, "20" gives 15 and "abc" gives 0. The clamp also keeps the value within the
  // range of uint8_t.
  QuantityUnitEdit->SetDecimals(uint8_t(decimals ? std::clamp(precision, 0, 15) : 0));
  QuantityUnitEdit->SetValue(1);
  DateTimeEdit->SetDateTime(Date());
  DateTimeEdit->OnDateChange = [this](TObject*) { PublishOptions(); };
  QuantityUnitEdit->OnChange = [this](TObject*) { PublishOptions(); };
  IndentQuantityUOMCheckBox->OnClick = [this](TObject*) { PublishOptions(); };
  ItemButtonEdit->OnButtonClick = [this](TObject*) { ItemButtonEditButtonClick(); };
  SourcingProcessButtonEdit->OnButtonClick = [this](TObject*) { SourcingProcessButtonEditButtonClick(); };
  for (TOVButtonEdit* edit : {ItemButtonEdit, SourcingProcessButtonEdit}) {
    // These two edits get no OnChange handler. The code that changes them publishes by itself,
    // after the matching record id is set too.
    edit->OnKeyDown = [this, edit](TObject*, uint16_t& key, TShiftState) { ButtonEditKeyDown(edit, key); };
  }
  // The watcher sits on the inner edit field, as that is the widget whose focus matters here.
  new TFocusOutWatch(ItemButtonEdit->EditField(), [this] { ItemButtonEditExit(); });
  PublishOptions();
}

TIniOut* TOVIndentedBOMOptionsForm::HasPersistentProperties() { return OptionsIniOut; }

void TOVIndentedBOMOptionsForm::LoadClassContext() {
  TOVReportOptionsForm::LoadClassContext();
  // Of the options, just the picker's view is kept between sessions; item, process, date and
  // quantity start fresh.
  SelectedView = ReadPersistentPropertyWithDefault(SelectedViewName, 0).ToInteger();
}

void TOVIndentedBOMOptionsForm::SaveClassContext() {
  TOVReportOptionsForm::SaveClassContext();
  WritePersistentProperty(SelectedViewName, SelectedView);
}

// Rewrites the whole set of entries. The date and the indent switch are added on each publish, the
// item, quantity and process only when set. OleCheck raises on a failure, before the details are
// notified.
void TOVIndentedBOMOptionsForm::PublishOptions() {
  if (m_publishing) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  OleCheck(master->Clear());
  // The key comes from the pick, so the reader can tell from it whether the id is that of a
  // warehouse SKU item or of an item family.
  if (PickedContext) OleCheck(master->Add(PickedContext->Key, 0, OleVariant(PickedContext->RecordID)));
  OleCheck(master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(std::floor(DateTimeEdit->DateTime()))));
  const double quantity = QuantityUnitEdit->GetValue();
  if (quantity > 0) OleCheck(master->Add(QStringLiteral("Quantity"), 0, OleVariant(quantity)));
  // Both the text and the id must be there, so a cleared process is left out whichever of the two
  // was reset.
  if (!SourcingProcessButtonEdit->Text().isEmpty() && ProcessRecordID != COVAPIInvalidRecordID)
    OleCheck(master->Add(QStringLiteral("SourcingProcess"), 0, OleVariant(ProcessRecordID)));
  OleCheck(master->Add(QStringLiteral("IndentQtyUOM"), 0, OleVariant(IndentQuantityUOMCheckBox->Checked())));
  NotifyAllDetails();
}

void TOVIndentedBOMOptionsForm::ItemButtonEditButtonClick() {
  // Cancel keeps the item shown and published.
  if (std::unique_ptr<TOVPickerContext> context = PickItem(SelectedView)) TakePick(std::move(context));
}

// Takes over a pick, which must not be null. The view is remembered even when the pick is refused,
// so the picker opens there next time. A pick with no code or with another key changes nothing
// else.
void TOVIndentedBOMOptionsForm::TakePick(std::unique_ptr<TOVPickerContext> context) {
  SelectedView = context->SelectedView;
  const bool taken = !context->Code.isEmpty() && (context->Key == QStringLiteral("BOWarehouseSKUItem.Id") ||
                                                  context->Key == QStringLiteral("BOWarehouseItemFamily.Id"));
  if (!taken) return;
  PickedContext = std::move(context);
  m_publishing = true;
  // Publishes once when the method ends, on each way out. The flag must drop first, because
  // PublishOptions returns at once while it is set.
  auto published = qScopeGuard([this] {
    m_publishing = false;
    PublishOptions();
  });
  ItemButtonEdit->SetText(PickedContext->Code);
  TOVTable& item = *WarehouseItemTable;
  if (!item.Active()) item.Open();
  // Moves the table to the picked record. The texts below are read from it, and the process table
  // follows it as its detail.
  item.SetRecordID(PickedContext->RecordID);
  auto text = [&item](const QString& field) {
    TField* f = item.FieldByName(field);
    return f->IsNull() ? QString() : f->AsString();
  };
  SiteEdit->SetText(text(QStringLiteral("siteP.code")));
  WarehouseEdit->SetText(text(QStringLiteral("warehouseP.code")));
  ProjectEdit->SetText(text(ProjectCode));
  SourcingProcessButtonEdit->SetText(QString());
  // The process of the item before must go first, since the new item may have no default, or one
  // of another class, and the branch below would then leave the old one standing.
  ProcessRecordID = COVAPIInvalidRecordID;
  TField* process = item.FieldByName(QStringLiteral("defaultSourcingProcessP"));
  // The default counts when it has a code, is not null and is a manufacturing process. Other kinds
  // of sourcing process are not in this table, so its record could not be found there.
  if (!text(QStringLiteral("defaultSourcingProcessP.code")).isEmpty() && !process->IsNull() &&
      IDIsClass(process->AsInteger(), ManufacturingProcessClass)) {
    if (!ManufacturingProcessTable->Active()) ManufacturingProcessTable->Open();
    ManufacturingProcessTable->SetRecordID(process->AsInteger());
    ProcessRecordID = process->AsInteger();
    SourcingProcessButtonEdit->SetText(ManufacturingProcessTable->FieldByName(QStringLiteral("code"))->AsString());
  }
  // Enabled without a default as well, so that a process can be chosen by hand.
  SourcingProcessButtonEdit->SetEnabled(true);
}

void TOVIndentedBOMOptionsForm::SourcingProcessButtonEditButtonClick() {
  TOVDBLookupDialog& dialog = *ManufacturingProcessLookupDialog;
  if (!ManufacturingProcessTable->Active()) ManufacturingProcessTable->Open();
  const QString typed = SourcingProcessButtonEdit->Text();
  // With a code already shown, the dialog is asked to start on that row; with an empty field it
  // gets no value to look for.
  dialog.Set_AutoLocate(!typed.isEmpty());
  dialog.LocateValue = typed.isEmpty() ? OleVariant() : OleVariant(typed);
  if (!dialog.Execute()) return;
  const OleVariant code = dialog.Get_FocusedValue();
  // The dialog runs on this same table, so after it is accepted the current row is the one chosen.
  // Id and code are taken together, then published.
  ProcessRecordID = ManufacturingProcessTable->FieldByName(QStringLiteral("id"))->AsInteger();
  SourcingProcessButtonEdit->SetText(code.IsNull() ? QString() : code.ToString());
  PublishOptions();
}

// Backspace and Delete clear the whole code along with the record behind it, since a partly
// deleted code would match no record. Clearing the item leaves site, warehouse, project and
// process in place until the focus moves on and ItemButtonEditExit runs.
void TOVIndentedBOMOptionsForm::ButtonEditKeyDown(TOVButtonEdit* edit, uint16_t& key) {
  if (key == VK_BACK || key == VK_DELETE) {
    edit->SetText(QString());
    if (edit == ItemButtonEdit) PickedContext.reset();  // the cleared item is no longer published
    else ProcessRecordID = COVAPIInvalidRecordID;
    PublishOptions();
  }
  // Zero marks the key as handled in the VCL, here for all keys, so that the text does not drift
  // away from the stored id.
  key = 0;
}

// Runs when the focus leaves the item field. With an item shown it does nothing; with an empty one
// it clears what was derived from the item, drops the process id and disables the process field
// again, then publishes the reduced set. PickedContext was already reset when the key handler
// cleared the text.
void TOVIndentedBOMOptionsForm::ItemButtonEditExit() {
  if (!ItemButtonEdit->Text().isEmpty()) return;
  for (TEdit* edit : {SiteEdit, WarehouseEdit, ProjectEdit}) edit->SetText(QString());
  SourcingProcessButtonEdit->SetText(QString());
  ProcessRecordID = COVAPIInvalidRecordID;
  SourcingProcessButtonEdit->SetEnabled(false);
  PublishOptions();
}
