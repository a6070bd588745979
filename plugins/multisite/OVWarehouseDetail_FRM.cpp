/*
 * Shows one warehouse with its site, default storage and calendars in bound controls. Notified
 * makes the warehouse named by the master the current record of WarehouseTable, and
 * RestrictCalendars then limits the calendar table to that warehouse's site. A calendar is set
 * through the lookup dialog and removed by emptying its box; both ways change the pointer field
 * and its code path together, so that what is stored and what is shown agree. Storage and calendar
 * fields are optional: AfterConstruction adds those that are available and hides the controls of
 * the others.
 */
#include "plugins/multisite/OVWarehouseDetail_FRM.h"

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"

namespace warehouse_detail {

// SWarehouse is the message id of the caption text; ClsWarehouse is the class number that Notified
// tests an id against before it searches.
constexpr int32_t SWarehouse = 12829, ClsWarehouse = 60;
constexpr TColor kLightGrey = TColor(0x02E6E6E6);
const QString kWarehouseKey = QStringLiteral("BOWarehouse.Id");

const TFormResourceRegistration warehouseResource(TOVWarehouseDetail::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(520, 320);
});
const TOVDataAppletClassRegistration<TOVWarehouseDetail> warehouseOperations;

}  // namespace warehouse_detail

using namespace warehouse_detail;

// Creates components, layout and the lookup dialog. Transaction, fields and the link from data
// source to table follow in AfterConstruction.
TOVWarehouseDetail::TOVWarehouseDetail(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  WarehouseTable = MakeComponent<TOVTable>(*this, QStringLiteral("WarehouseTable"));
  WarehouseTable->SetTableName(QStringLiteral("BOWarehouse"));
  WarehouseTable->SetUserDefinedFields(false);
  LkpCalendarTable = MakeComponent<TOVTable>(*this, QStringLiteral("LkpCalendarTable"));
  LkpCalendarTable->SetTableName(QStringLiteral("BOCalendar"));
  LkpCalendarTable->SetUserDefinedFields(false);
  // Calendars are only picked from this table, not changed through it.
  LkpCalendarTable->SetReadOnly(true);
  WarehouseDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("WarehouseDataSource"));

  int top = 12;
  const auto label = [&](const char* name, const char* caption) {
    auto* made = MakeControl<TLabel>(this, this, QString::fromLatin1(name), 12, top + 3, 180, 16);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  // The label is made as an argument of the call, before top moves, so both share a row: the Code
  // label is at 41 and its box at 38, and the next box follows at 64.
  const auto edit = [&](TLabel* caption, const char* name, const char* field, bool readOnly) {
    auto* made = MakeControl<TOVDBEdit>(this, this, QString::fromLatin1(name), 200, top, 280, 21);
    made->SetDataSource(WarehouseDataSource);
    made->SetDataField(QString::fromLatin1(field));
    if (readOnly) {
      made->SetReadOnly(true);
      made->SetColor(kLightGrey);
    }
    caption->setBuddy(made);
    top += 26;
    return made;
  };
  NettableCheckBox = MakeControl<TOVDBCheckBox>(this, this, QStringLiteral("NettableCheckBox"), 12, top, 200, 20);
  NettableCheckBox->SetCaption(QStringLiteral("Nettable"));
  NettableCheckBox->SetDataSource(WarehouseDataSource);
  NettableCheckBox->SetDataField(QStringLiteral("nettable"));
  NettableCheckBox->SetReadOnly(true);
  top += 26;
  CodeEdit = edit(label("CodeLabel", "Code:"), "CodeEdit", "code", true);
  DescriptionEdit = edit(label("DescriptionLabel", "Description:"), "DescriptionEdit", "description", false);
  SiteEdit = edit(label("SiteLabel", "Site:"), "SiteEdit", "siteP.code", true);
  DefaultStorageLabel = label("DefaultStorageLabel", "Default Storage:");
  DefaultStorageEdit = edit(DefaultStorageLabel, "DefaultStorageEdit", "defaultStorageP.code", true);
  DefaultStorageDescriptionLabel = label("DefaultStorageDescriptionLabel", "Default Storage Description:");
  DefaultStorageDescriptionEdit =
      edit(DefaultStorageDescriptionLabel, "DefaultStorageDescriptionEdit", "defaultStorageP.description", true);
  // One handler method serves both calendar boxes, and the box passed to it tells them apart. The
  // handler captures made by value, because it runs long after this constructor's locals are gone.
  const auto calendar = [&](TLabel* caption, const char* name, const char* field) {
    auto* made = MakeControl<TOVDBButtonEdit>(this, this, QString::fromLatin1(name), 200, top, 280, 21);
    made->SetDataSource(WarehouseDataSource);
    made->SetDataField(QString::fromLatin1(field));
    made->OnButtonClick = [this, made](TObject*) { CalendarButtonEditButtonClick(made); };
    // Backspace and the full stop reach the box: a calendar can be cleared, not typed.
    made->EditField()->OnKeyPress = [](TObject*, QChar& key) {
      if (key != QChar(u'\b') && key != QChar(u'.')) key = QChar();
    };
    caption->setBuddy(made);
    top += 26;
    return made;
  };
  ShippingCalendarLabel = label("ShippingCalendarLabel", "Shipping Calendar:");
  ShippingCalendarEdit = calendar(ShippingCalendarLabel, "ShippingCalendarEdit", "shippingCalendarP.code");
  ReceivingCalendarLabel = label("ReceivingCalendarLabel", "Receiving Calendar:");
  ReceivingCalendarEdit = calendar(ReceivingCalendarLabel, "ReceivingCalendarEdit", "receivingCalendarP.code");

  CalendarLookupDialog = new TOVDBLookupDialog(this);
  CalendarLookupDialog->SetName(QStringLiteral("CalendarLookupDialog"));
  CalendarLookupDialog->Set_DialogCaption(QStringLiteral("Calendar Selector"));
  CalendarLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Calendar:"));
  CalendarLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  CalendarLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (auto [field, title, width] : {std::tuple{"code", "Code", 75}, std::tuple{"description", "Description", 100}}) {
    TColumn* column = CalendarLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Marks the columns as customized, so the grid keeps the two added above instead of deriving
  // columns from the fields of the data set.
  CalendarLookupDialog->Get_Columns().SetState(csCustomized);
  CalendarLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  CalendarLookupDialog->Set_ReadOnly(true);
  // The dialog moves the cursor of this very table, which is why CalendarButtonEditButtonClick can
  // read the chosen calendar from its current record.
  CalendarLookupDialog->Set_DataSet(LkpCalendarTable);
}

TOVWarehouseDetail::~TOVWarehouseDetail() {
  if (WarehouseTable) WarehouseTable->Close();
  if (LkpCalendarTable) LkpCalendarTable->Close();
}

// Transaction first, then the fields, then the data source, so the controls are bound to a table
// whose fields exist. Visibility comes last, once it is known which optional fields are available.
void TOVWarehouseDetail::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  for (TOVTable* table : {WarehouseTable, LkpCalendarTable}) table->SetTransaction(GetTopBRTriggerTransaction().get());
  const auto add = [](TOVTable& table, const char* path, bool readOnly = false, bool required = false) {
    TField* field = table.AddFieldByName(QString::fromLatin1(path));
    // A path that yields no field is passed back as null and its flags are skipped.
    if (!field) return field;
    field->SetReadOnly(readOnly);
    field->SetRequired(required);
    return field;
  };
  add(*WarehouseTable, "id", true);
  add(*WarehouseTable, "code", false, true);
  add(*WarehouseTable, "description");
  add(*WarehouseTable, "siteP", false, true);
  add(*WarehouseTable, "siteP.code", true);
  add(*WarehouseTable, "nettable");
  const bool storage = IsFieldAvailable(QStringLiteral("BOWarehouse"), QStringLiteral("defaultStorageP"));
  // The comparison makes the two path fields read-only and leaves the pointer defaultStorageP
  // writable.
  if (storage)
    for (const char* path : {"defaultStorageP", "defaultStorageP.code", "defaultStorageP.description"})
      add(*WarehouseTable, path, QLatin1String(path) != QLatin1String("defaultStorageP"));
  // Kept in a member because RestrictCalendars asks for it later; the answer for the receiving
  // calendar is needed only within this method.
  CalendarsAvailable = IsFieldAvailable(QStringLiteral("BOWarehouse"), QStringLiteral("shippingCalendarP"));
  const bool receiving = IsFieldAvailable(QStringLiteral("BOWarehouse"), QStringLiteral("receivingCalendarP"));
  // Each calendar is a pair: the pointer holds the record id, and the path through it gives the
  // code shown in the box.
  const struct {
    bool available;
    const char* pointer;
    const char* code;
  } calendars[] = {{CalendarsAvailable, "shippingCalendarP", "shippingCalendarP.code"},
                   {receiving, "receivingCalendarP", "receivingCalendarP.code"}};
  for (const auto& c : calendars) {
    if (!c.available) continue;
    TField* pointer = add(*WarehouseTable, c.pointer);
    TField* code = add(*WarehouseTable, c.code);
    // A path's text is the box's: emptied, the calendar goes.
    code->SetReadOnly(false);
    // Pointer and code are captured by value, since the handler runs after the loop and each
    // calendar must keep its own pair.
    code->OnSetText = [this, pointer, code](TField*, const QString& text) { CalendarCodeSetText(pointer, code, text); };
  }
  // siteP is not shown in the dialog, but RestrictCalendars filters on it.
  for (const char* path : {"code", "description", "id", "siteP"}) add(*LkpCalendarTable, path, QLatin1String(path) == "id");
  WarehouseDataSource->SetDataSet(WarehouseTable);
  // Labels are hidden with their boxes, so no caption is left without a field. The rows below keep
  // their places.
  for (QWidget* w : std::initializer_list<QWidget*>{DefaultStorageLabel, DefaultStorageEdit, DefaultStorageDescriptionLabel,
                                                    DefaultStorageDescriptionEdit})
    w->setVisible(storage);
  ShippingCalendarLabel->setVisible(CalendarsAvailable);
  ShippingCalendarEdit->setVisible(CalendarsAvailable);
  ReceivingCalendarLabel->setVisible(receiving);
  ReceivingCalendarEdit->setVisible(receiving);
  SetControls();
}

void TOVWarehouseDetail::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOWarehouse")), true, false);
  list.Add(OleVariant(QStringLiteral("BOSite")), false, false);
  list.Add(OleVariant(QStringLiteral("BOStorageResource")), false, true);
  list.Add(OleVariant(QStringLiteral("BOCalendar")), false, true);
}

// Only the description follows the applet's state here; the code, site and storage boxes were made
// read-only for good in the constructor.
void TOVWarehouseDetail::SetControls() { DescriptionEdit->SetReadOnly(GetReadOnlyApplet()); }

// The state can change while the form is open, so the description box is set again.
void TOVWarehouseDetail::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  SetControls();
}

// Loads the warehouse the master names, or closes both tables when there is none. Without
// stability only the inherited part runs.
void TOVWarehouseDetail::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability) return;
  StartBusy();
  // The destructor ends the busy state on every way out, including an exception from saving or
  // searching.
  struct TEnd {
    TOVWarehouseDetail& form;
    ~TEnd() { form.EndBusy(); }
  } end{*this};
  // Saved before the cursor can move, while pending edits still refer to the warehouse they were
  // made on.
  SaveDataChanges();
  int32_t count = 0;
  // No master, a failed call and a count of zero are treated alike: nothing is selected. Otherwise
  // the key at index 0 counts.
  if (!master || master->Get_KeyCount(kWarehouseKey, count) != S_OK || count < 1) {
    LkpCalendarTable->Close();
    WarehouseTable->Close();
  } else {
    OleVariant value;
    master->Get_ValueForKey(kWarehouseKey, 0, value);
    const int32_t id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    WarehouseTable->Open();
    const int32_t loaded = WarehouseTable->IsEmpty() ? COVAPIInvalidRecordID : WarehouseTable->GetRecordID();
    // A table just opened already stands on some record, which may happen to be the one wanted. If
    // that is 7 and 7 is asked for, the ids match, but while m_loaded is false the calendars and
    // the caption are still set up.
    if (id != loaded || !m_loaded) {
      // The tests run from left to right: an invalid id or one of another class is turned away
      // before the table is searched.
      if (id != COVAPIInvalidRecordID && IDIsClass(id, ClsWarehouse) && WarehouseTable->FindRecordID(id)) {
        m_loaded = true;
        // Needs the warehouse found just above as current record, because it reads that record's
        // siteP.
        RestrictCalendars();
        ComPtr<IOVIntlService> intl = GetIntlService();
        AddToCompoundAppletCaption((intl ? intl->GetResMsg(SWarehouse) : QStringLiteral("Warehouse")) +
                                   QStringLiteral(" : ") + WarehouseTable->FieldByName(QStringLiteral("code"))->AsString());
      } else {
        // Makes the next notification load in full, even if its id equals the record the reopened
        // table stands on.
        m_loaded = false;
        LkpCalendarTable->Close();
        WarehouseTable->Close();
      }
    }
  }
  // Reached on every stable notification, so the details also hear that the warehouse has gone.
  NotifyAllDetails();
}

// Limits the lookup to calendars whose siteP equals that of the current warehouse. The old
// condition is cleared first: going from a warehouse of site 4 to one of site 9 would otherwise
// keep the condition for site 4. The table is closed during the change and reads its rows anew
// when opened.
void TOVWarehouseDetail::RestrictCalendars() {
  if (!CalendarsAvailable) return;
  LkpCalendarTable->Close();
  LkpCalendarTable->Filter().Clear();
  AddOVFilter(*LkpCalendarTable, QStringLiteral("siteP"), ovapicoEqual,
              WarehouseTable->FieldByName(QStringLiteral("siteP"))->Value());
  LkpCalendarTable->Open();
}

// Picks a calendar for the box that was clicked. Cancelling leaves the warehouse untouched, though
// the lookup table's cursor may have moved.
void TOVWarehouseDetail::CalendarButtonEditButtonClick(TOVDBButtonEdit* sender) {
  if (!WarehouseTable->Active() || WarehouseTable->IsEmpty()) return;
  const bool shipping = sender == ShippingCalendarEdit;
  TField* pointer = WarehouseTable->FieldByName(shipping ? QStringLiteral("shippingCalendarP") : QStringLiteral("receivingCalendarP"));
  TField* code = WarehouseTable->FieldByName(shipping ? QStringLiteral("shippingCalendarP.code")
                                                      : QStringLiteral("receivingCalendarP.code"));
  if (!LkpCalendarTable->Active()) LkpCalendarTable->Open();
  // Starts the dialog on the calendar now assigned. The result is not tested: if that calendar is
  // not among the rows, the dialog can still be used to choose another.
  if (!pointer->IsNull()) LkpCalendarTable->FindRecordID(pointer->AsInteger());
  if (!CalendarLookupDialog->Execute()) return;
  // A field takes a value only while its record is being edited or inserted; an edit already under
  // way is continued.
  if (WarehouseTable->State() != dsEdit && WarehouseTable->State() != dsInsert) WarehouseTable->Edit();
  // The pointer carries the assignment; the code is set with it so that the box shows the new
  // calendar. Nothing is posted here, so the record stays in edit state.
  pointer->SetAsInteger(LkpCalendarTable->GetRecordID());
  code->SetAsString(LkpCalendarTable->FieldByName(QStringLiteral("code"))->AsString());
}

// Handles text entered in a calendar box. Other text, such as "CAL1", is ignored and changes
// neither field, because a code alone does not name a record; empty text clears the pointer and
// the code together.
void TOVWarehouseDetail::CalendarCodeSetText(TField* pointer, TField* code, const QString& text) {
  if (!text.isEmpty()) return;
  pointer->Clear();
  code->SetAsString(QString());
}
