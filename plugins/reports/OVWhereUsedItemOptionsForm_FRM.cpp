/*
 * Lets the user pick one item through a button edit and publishes its key and record id as the
 * applet's master data. A click opens the picker on the remembered view, TakePick keeps the
 * returned context and fills the read-only edits, and PublishOptions rewrites the master data and
 * notifies the details. The edits come from a BOWarehouseItem lookup that is open just while a
 * pick is read. AfterConstruction must connect the transactions and add the lookup's fields before
 * the first pick.
 */
#include "plugins/reports/OVWhereUsedItemOptionsForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVButtonEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::ProjectCode;
using report_common::SelectedViewName;

const TFormResourceRegistration whereUsedOptionsResource(TOVWhereUsedItemOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVWhereUsedItemOptionsForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 190, 260);
});
const TOVDataAppletClassRegistration<TOVWhereUsedItemOptionsForm> whereUsedOptionsOperations;

// TakePick looks a record id up in BOWarehouseItem for these four keys alone. A pick with another
// key is still published, but its site, warehouse and project stay blank.
bool IsWarehouseItemClass(const QString& key) {
  return key == QStringLiteral("BOWarehouseSKUItem.Id") || key == QStringLiteral("BOWarehouseItemFamily.Id") ||
         key == QStringLiteral("BOWarehouseItem.Id") || key == QStringLiteral("BOProjectWarehouseSKUItem.Id");
}

}  // namespace

TOVWhereUsedItemOptionsForm::TOVWhereUsedItemOptionsForm(const TOVContainedFormArgs& args) : TOVReportOptionsForm(args) {
  HelpContext = 5030;
  OptionsScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("OptionsScrollBox"));
  OptionsScrollBox->SetAlign(alClient);
  QWidget* box = OptionsScrollBox->Client()->Widget();
  int top = 8;
  // Places a label at the running top and returns the top for the control beneath it. The first
  // call puts the label at 8, returns 24 and leaves the next label at 52, so the order of calls is
  // the order on screen.
  auto labelled = [&](const char* labelName, const char* caption) {
    auto* label = MakeControl<TLabel>(this, box, QString::fromLatin1(labelName), 8, top, 160, 13);
    label->SetCaption(QString::fromLatin1(caption));
    top += 16;
    const int at = top;
    top += 28;
    return at;
  };
  ItemButtonEdit = MakeControl<TOVButtonEdit>(this, box, QStringLiteral("ItemButtonEdit"), 8, labelled("ItemLabel", "Item:"), 160, 21);
  // No typing; the button stays.
  ItemButtonEdit->SetAllowKeyEdit(false);
  auto readOnly = [&](const char* labelName, const char* caption, const char* name) {
    auto* edit = MakeControl<TEdit>(this, box, QString::fromLatin1(name), 8, labelled(labelName, caption), 160, 21);
    edit->SetReadOnly(true);
    return edit;
  };
  SiteEdit = readOnly("SiteLabel", "Site:", "SiteEdit");
  WarehouseEdit = readOnly("WarehouseLabel", "Warehouse:", "WarehouseEdit");
  ProjectEdit = readOnly("ProjectLabel", "Project:", "ProjectEdit");
  WarehouseItemTable = MakeComponent<TOVTable>(*this, QStringLiteral("WarehouseItemTable"));
  WarehouseItemTable->SetTableName(QStringLiteral("BOWarehouseItem"));
  WarehouseItemTable->SetUserDefinedFields(false);
  WarehouseItemTable->SetReadOnly(true);
}

TOVWhereUsedItemOptionsForm::~TOVWhereUsedItemOptionsForm() {
  try {
    // An exception that left a destructor would end the program, so a failed close is swallowed
    // here.
    WarehouseItemTable->Close();
  } catch (const std::exception&) {
    // the transaction may already be gone
  }
}

void TOVWhereUsedItemOptionsForm::AfterConstruction() {
  TOVReportOptionsForm::AfterConstruction();
  TOVDataModule::ConnectTransactions(this, GetTopBRTriggerTransaction().get(), GetTopChangeLogTransaction().get());
  // TakePick reads its texts by these field names, so a name changed here must change there too.
  for (const QString& field : {QStringLiteral("id"), QStringLiteral("siteP.code"), QStringLiteral("warehouseP.code"), ProjectCode})
    WarehouseItemTable->AddFieldByName(field);
  ItemButtonEdit->OnButtonClick = [this](TObject*) { ItemButtonEditButtonClick(); };
  // Nothing is picked yet, so this clears the master data and still notifies the details.
  PublishOptions();
}

void TOVWhereUsedItemOptionsForm::LoadClassContext() {
  TOVReportOptionsForm::LoadClassContext();
  // Just the view is restored, 0 when none was saved; the pick itself is not kept between
  // sessions.
  SelectedView = ReadPersistentPropertyWithDefault(SelectedViewName, 0).ToInteger();
}

void TOVWhereUsedItemOptionsForm::SaveClassContext() {
  TOVReportOptionsForm::SaveClassContext();
  WritePersistentProperty(SelectedViewName, SelectedView);
}

void TOVWhereUsedItemOptionsForm::PublishOptions() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Clearing first means the master data never holds more than the current pick. Without a pick it
  // stays empty, and the details are told either way.
  OleCheck(master->Clear());
  if (PickedContext && !PickedContext->Key.isEmpty())
    OleCheck(master->Add(PickedContext->Key, 0, OleVariant(PickedContext->RecordID)));
  NotifyAllDetails();
}

void TOVWhereUsedItemOptionsForm::ItemButtonEditButtonClick() {
  // Cancel keeps the item shown and published.
  if (std::unique_ptr<TOVPickerContext> context = PickItem(SelectedView)) TakePick(std::move(context));
}

void TOVWhereUsedItemOptionsForm::TakePick(std::unique_ptr<TOVPickerContext> context) {
  // The view is kept even when the pick has no code; the item shown and published then stays as it
  // was.
  SelectedView = context->SelectedView;
  if (context->Code.isEmpty()) return;
  PickedContext = std::move(context);
  ItemButtonEdit->SetText(PickedContext->Code);
  // These start empty so that a pick outside the warehouse classes wipes the texts of the pick
  // before it.
  QString site, warehouse, project;
  if (IsWarehouseItemClass(PickedContext->Key)) {
    TOVTable& item = *WarehouseItemTable;
    item.Open();
    // Closes the lookup on every way out of the block, also when positioning or reading a field
    // throws.
    auto closed = qScopeGuard([&item] { item.Close(); });
    item.SetRecordID(PickedContext->RecordID);
    auto text = [&item](const QString& field) {
      TField* f = item.FieldByName(field);
      return f->IsNull() ? QString() : f->AsString();
    };
    site = text(QStringLiteral("siteP.code"));
    warehouse = text(QStringLiteral("warehouseP.code"));
    project = text(ProjectCode);
  }
  SiteEdit->SetText(site);
  WarehouseEdit->SetText(warehouse);
  ProjectEdit->SetText(project);
  PublishOptions();
}

void TOVWhereUsedItemOptionsForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVReportOptionsForm::RequiredClasses(list);
  for (const char* name : {"BOProjectWarehouseSKUItem", "BOProject", "BOSite", "BOWarehouse", "BOItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVWhereUsedItemOptionsForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVReportOptionsForm::RequiredServices(list);
  list.Add(QStringLiteral("Where Used Metrics"), false);
}
