// The Item Detail applet's editing actions: the default sourcing process, the
// bucket series and periods of the sourcing profiles, the order grouping
// series, the inventory plan policy link, the setup values dropped from the
// setup selector, and the Buckets applet.

#include <QtGui/QMouseEvent>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "plugins/materialmanagement/OVAddInventoryPlanModalForm_FRM.h"
#include "plugins/materialmanagement/OVItemDetail_FRM.h"

namespace {

// Message id of the policy dialog's caption; without an international service the dialog gets an
// empty caption.
constexpr int32_t SAddSelectInventoryPlanPolicy = 16122;
const QString BucketsPlugInGUID = QStringLiteral("{E6422F87-E771-11D2-BC94-00805F53AEEF}");
// The verb's GUID has three uses: it finds the verb in the plug-in, identifies the toolbar button,
// and tells ShowBuckets whether the applet is already contained.
const QString BucketsVerbGUID = QStringLiteral("{E6422F86-E771-11D2-BC94-00805F53AEEF}");
constexpr uint16_t kDeleteKey = 46;
// The data module uses the same name as the index of SetupValueTable_ under the master, so the
// links made and destroyed here decide which rows that table shows.
const QString kSetupValueLink = QStringLiteral("setupValuePV");
const QString kSetupValueKey = QStringLiteral("BOSetupValue.Id");

// A new record that is not posted yet is in dsInsert, so it counts as being edited.
bool Editing(TDataSet* dataSet) { return dataSet->State() == dsEdit || dataSet->State() == dsInsert; }
// Leaves a pending edit or insert as it is, so several handlers can write to one record before it
// is posted. Posting stays with the caller: ModifyDefaultSourcingProcess posts at once,
// ShowBucketSeries leaves the record in edit.
void EditUnlessEditing(TDataSet* dataSet) {
  if (!Editing(dataSet)) dataSet->Edit();
}
// Folds a missing field and a null one into COVAPIInvalidRecordID, so callers can pass the result
// of FindField unchecked and compare with a single value.
int32_t Pointer(TField* field) {
  return field && !field->IsNull() ? field->AsInteger() : COVAPIInvalidRecordID;
}
// A computed field the form writes: its read-only flag is lifted for the write.
void WriteShown(TField* field, const OleVariant& value) {
  // The earlier flag is remembered instead of assumed, so a field that was writable stays
  // writable.
  const bool readOnly = field->ReadOnly();
  field->SetReadOnly(false);
  field->SetValue(value);
  field->SetReadOnly(readOnly);
}

// The form shows itself busy while it lives.
class TBusy {
 public:
  // The destructor pairs EndBusy with StartBusy, so an early return or an exception ends the busy
  // state too. The form is held by reference and must outlive the object.
  explicit TBusy(TOVItemDetailForm& form) : m_form(form) { m_form.StartBusy(); }
  ~TBusy() { m_form.EndBusy(); }

 private:
  TOVItemDetailForm& m_form;
};

}  // namespace

// Makes the two lookup dialogs and hangs the handlers on controls that must exist already. The
// dialogs get no data set here; LinkEditingTables supplies it and has to run before a button opens
// one of them.
void TOVItemDetailForm::CreateEditingActions() {
  auto lookup = [this](const char* name, const char* prompt) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(name));
    dialog->Set_DialogCaption(QStringLiteral("Bucket Series Selector"));
    dialog->Set_PromptCaption(QString::fromLatin1(prompt));
    dialog->Set_OkCaption(QStringLiteral("&OK"));
    dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
    dialog->Set_ReadOnly(true);
    dialog->Set_BorderStyle(bsSizeToolWin);
    dialog->Set_AutoLocate(false);
    return dialog;
  };
  auto column = [](TOVDBLookupDialog* dialog, const char* field, const char* title, int width, bool right = false) {
    TColumn* made = dialog->Get_Columns().Add();
    made->SetFieldName(QString::fromLatin1(field));
    made->Title().SetCaption(QString::fromLatin1(title));
    if (right) made->Title().SetAlignment(taRightJustify);
    made->SetWidth(width);
  };
  BucketTypeLookupDialog = lookup("BucketTypeLookupDialog", "&Search for Bucket Series Code:");
  BucketTypeLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  column(BucketTypeLookupDialog, "code", "Code", 100);
  column(BucketTypeLookupDialog, "description", "Description", 100);
  // Marks the columns as set by hand, so the grid keeps these two instead of deriving its columns
  // from the fields of the data set.
  BucketTypeLookupDialog->Get_Columns().SetState(csCustomized);
  BucketPeriodLookupDialog = lookup("BucketPeriodLookupDialog", "&Search for Bucket Period:");
  // Within one series the start dates tell the periods apart.
  BucketPeriodLookupDialog->Set_KeyFieldName(QStringLiteral("startDate"));
  column(BucketPeriodLookupDialog, "startDate", "Start Date", 70);
  column(BucketPeriodLookupDialog, "endDate", "EndDate", 70);
  column(BucketPeriodLookupDialog, "duration", "Duration", 70, true);
  BucketPeriodLookupDialog->Get_Columns().SetState(csCustomized);

  SetAsDefaultMenuItem->OnClick = [this](TObject* sender) { SourceProcessMenuItemClick(sender); };
  DeleteSetupValueLinkMenuItem->OnClick = [this](TObject* sender) { DeleteSetupValueLinkMenuItemClick(sender); };
  SourcingProcessDBGrid->OnDblClick = [this](TObject* sender) { SourcingProcessDBGridDblClick(sender); };
  BucketTypeButtonEdit->OnButtonClick = [this](TObject* sender) { BucketTypeButtonEditButtonClick(sender); };
  // By the VCL convention a key replaced with the null character is swallowed, so whatever
  // BucketTypeButtonEditKeyPress refuses does not reach the edit.
  BucketTypeButtonEdit->EditField()->OnKeyPress = [this](TObject*, QChar& key) {
    if (!BucketTypeButtonEditKeyPress(key)) key = QChar();
  };
  // The button goes on the column by position: the column that chooses the bucket period has to
  // stay at index 0.
  SourcingProfileDBGrid->Columns().Items(0)->SetButtonStyle(cbsEllipsis);
  SourcingProfileDBGrid->OnEditButtonClick = [this](TObject* sender) { SourcingProfileGridEditButtonClick(sender); };
  OrderQtyMethodLookupComboBox->OnClick = [this](TObject* sender) { OrderQtyMethodDBLookupComboBoxClick(sender); };
  OrderGroupingBucketTypeEdit->OnButtonClick = [this](TObject* sender) {
    OrderGroupingBucketTypeButtonEditButtonClick(sender);
  };
  InventoryPlanPolicyEdit->OnButtonClick = [this](TObject* sender) { InventoryPlanPolicyEditButtonClick(sender); };
  // The policy is chosen in its dialog, never typed.
  InventoryPlanPolicyEdit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
}

// Needs the dialogs from CreateEditingActions and an assigned DataModule. The click handlers move
// the cursor of these same two tables before a dialog opens and read the chosen row from them
// after it closes.
void TOVItemDetailForm::LinkEditingTables() {
  BucketTypeLookupDialog->Set_DataSet(DataModule->LkpBucketTypeTable_);
  BucketPeriodLookupDialog->Set_DataSet(DataModule->LkpBucketPeriodTable_);
}

void TOVItemDetailForm::UpdateEditingButtons() {
  // An open but empty master counts as having no item, so the three buttons are disabled then, as
  // they are in a read-only applet.
  const bool item = DataModule->MasterTable_->Active() && !DataModule->MasterTable_->IsEmpty();
  for (TOVDBButtonEdit* edit : {InventoryPlanPolicyEdit, BucketTypeButtonEdit, OrderGroupingBucketTypeEdit})
    edit->SetButtonEnabled(item && !GetReadOnlyApplet());
}

// Both branches set all three handlers, so the method can be called again whenever the read-only
// state changes, and repeating a call gives the same result.
void TOVItemDetailForm::SetSetupDropHandlers(bool readOnly) {
  if (readOnly) {
    SetupOptimizationDBGrid->OnKeyDown = nullptr;
    SetupOptimizationDBGrid->OnDragOver = nullptr;
    SetupOptimizationDBGrid->OnDragDrop = nullptr;
    return;
  }
  SetupOptimizationDBGrid->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    SetupOptimizationDBGridKeyDown(sender, key, shift);
  };
  SetupOptimizationDBGrid->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = SetupOptimizationDBGridDragOver(source);
  };
  SetupOptimizationDBGrid->OnDragDrop = [this](TObject*, TObject* source, int, int) {
    SetupOptimizationDBGridDragDrop(source);
  };
}

// ---- the default sourcing process

bool TOVItemDetailForm::CanModifyDefaultSourcingProcess() {
  TOVTable& master = *DataModule->MasterTable_;
  TOVTable& processes = *DataModule->SourcingProcessTable_;
  // With one process or none there is nothing to choose between, so the default cannot be changed.
  if (!master.Active() || master.IsEmpty() || !processes.Active() || processes.RecordCount() <= 1) return false;
  // An item without a default gives COVAPIInvalidRecordID, which differs from the id of a real
  // process, so the current process may then become the default.
  return Pointer(master.FindField(QStringLiteral("defaultSourcingProcessP"))) != processes.GetRecordID();
}

void TOVItemDetailForm::ModifyDefaultSourcingProcess() {
  TOVTable& master = *DataModule->MasterTable_;
  // The id is read before the master is edited and posted: the process table is a detail of the
  // master and need not keep its row across the post.
  const int32_t process = DataModule->SourcingProcessTable_->GetRecordID();
  EditUnlessEditing(&master);
  master.FieldByName(QStringLiteral("defaultSourcingProcessP"))->SetAsInteger(process);
  master.Post();
  TriggerBusinessRules();
}

void TOVItemDetailForm::SourceProcessMenuItemClick(TObject*) { ModifyDefaultSourcingProcess(); }

void TOVItemDetailForm::SourcingProcessDBGridDblClick(TObject*) {
  // The event carries no position, so the cell is worked out from the cursor: screen to grid
  // coordinates, those to a grid cell, and the cell to a data column.
  const QPoint at = SourcingProcessDBGrid->mapFromGlobal(CursorPos());
  const int column = SourcingProcessDBGrid->RawToDataColumn(SourcingProcessDBGrid->MouseCoord(at.x(), at.y()).X);
  if (!DataModule->SourcingProcessTable_->Active() || !CanModifyDefaultSourcingProcess()) return;
  // A double click beside the data columns, on the row indicator for instance, gives an index
  // outside the range and is ignored.
  if (column < 0 || column >= SourcingProcessDBGrid->Columns().Count()) return;
  if (SourcingProcessDBGrid->Columns().Items(column)->FieldName() != QLatin1String("CalcIsDefaultSourcingProcess"))
    return;
  ModifyDefaultSourcingProcess();
}

// ---- bucket series and periods

int32_t TOVItemDetailForm::ChooseBucketSeries(int32_t current) {
  TOVTable& series = *DataModule->LkpBucketTypeTable_;
  // Reopening reads the series anew, so those added since the last time are listed. The cursor is
  // then put on the current series, from which the dialog starts.
  series.Close();
  series.Open();
  if (current != COVAPIInvalidRecordID) series.FindRecordID(current);
  if (!BucketTypeLookupDialog->Execute()) return COVAPIInvalidRecordID;
  const int32_t chosen = series.IsEmpty() ? COVAPIInvalidRecordID : series.GetRecordID();
  // Choosing the current series again counts as no choice: with 7 current, picking 7 returns
  // COVAPIInvalidRecordID and picking 9 returns 9. A cancelled dialog and an empty list return the
  // same invalid id, so callers need one test.
  return chosen == current ? COVAPIInvalidRecordID : chosen;
}

// Writes the link and the code shown beside it: for "bucketTypeP" these are bucketTypeP and
// bucketTypeP.code. The code comes from the lookup table's current row, so this must be called
// while that table still stands on the chosen series.
void TOVItemDetailForm::ShowBucketSeries(const char* pointerField, int32_t series) {
  TOVTable& master = *DataModule->MasterTable_;
  EditUnlessEditing(&master);
  master.FieldByName(QString::fromLatin1(pointerField))->SetAsInteger(series);
  WriteShown(master.FieldByName(QString::fromLatin1(pointerField) + QStringLiteral(".code")),
       DataModule->LkpBucketTypeTable_->FieldByName(QStringLiteral("code"))->Value());
}

void TOVItemDetailForm::BucketTypeButtonEditButtonClick(TObject*) {
  const int32_t chosen = ChooseBucketSeries(Pointer(DataModule->MasterTable_->FindField(QStringLiteral("bucketTypeP"))));
  if (chosen == COVAPIInvalidRecordID) return;
  {
    // The inner scope ends the busy state before the master itself is changed.
    TBusy busy(*this);
    // Profiles of another series go with it.
    TOVTable& profiles = *DataModule->DeleteSourcingProfileTable_;
    // This table hangs on the item, so it holds the profiles of all its processes, while
    // SourcingProfileTable_ shows those of the current process.
    profiles.Close();
    profiles.Open();
    // Delete moves the cursor to a neighbouring row, so the loop needs no Next and ends when the
    // table is empty.
    for (profiles.First(); !profiles.IsEmpty();) profiles.Delete();
    // The rows were deleted through another table, so the displayed one is reopened to drop them.
    DataModule->SourcingProfileTable_->Close();
    DataModule->SourcingProfileTable_->Open();
  }
  ShowBucketSeries("bucketTypeP", chosen);
}

// Returns true for a key to keep. Backspace, character 8, is what empties the edit; the data
// module's set-text handler then clears the link, provided the item has no profiles, and ignores
// text that is not empty.
bool TOVItemDetailForm::BucketTypeButtonEditKeyPress(QChar key) { return key == QChar(8) || key == u'.'; }

void TOVItemDetailForm::SourcingProfileGridEditButtonClick(TObject*) {
  TOVTable& periods = *DataModule->LkpBucketPeriodTable_;
  TOVTable& profiles = *DataModule->SourcingProfileTable_;
  periods.Close();
  // The filter is built afresh at each click, while the table is closed, because the item or its
  // series may have changed since the last one.
  periods.Filter().Clear();
  TOVFieldFilterNode* series = periods.Filter().Add();
  series->SetFieldName(QStringLiteral("bucketTypeP"));
  series->Operator = ovapicoEqual;
  series->SetFieldValue(OleVariant(Pointer(DataModule->MasterTable_->FindField(QStringLiteral("bucketTypeP")))));
  periods.Open();
  const int32_t current = profiles.Active() ? Pointer(profiles.FindField(QStringLiteral("bucketPeriodP")))
                                            : COVAPIInvalidRecordID;
  if (current != COVAPIInvalidRecordID) periods.FindRecordID(current);
  if (!BucketPeriodLookupDialog->Execute() || periods.IsEmpty()) return;
  EditUnlessEditing(&profiles);
  profiles.FieldByName(QStringLiteral("bucketPeriodP"))->SetAsInteger(periods.GetRecordID());
  // Copies the shown columns from the chosen period, so the grid displays them before the profile
  // is posted.
  for (const char* field : {"startDate", "endDate", "duration"})
    WriteShown(profiles.FieldByName(QStringLiteral("bucketPeriodP.") + QLatin1String(field)),
         periods.FieldByName(QLatin1String(field))->Value());
}

void TOVItemDetailForm::OrderGroupingBucketTypeButtonEditButtonClick(TObject*) {
  const int32_t chosen =
      ChooseBucketSeries(Pointer(DataModule->MasterTable_->FindField(QStringLiteral("orderGroupingBucketTypeP"))));
  if (chosen != COVAPIInvalidRecordID) ShowBucketSeries("orderGroupingBucketTypeP", chosen);
}

void TOVItemDetailForm::OrderQtyMethodDBLookupComboBoxClick(TObject*) {
  TOVTable& master = *DataModule->MasterTable_;
  TField* method = master.Active() ? master.FindField(QStringLiteral("orderQuantityMethod")) : nullptr;
  if (!method || method->IsNull()) return;
  // The stored value is mapped back to its ordinal first. Ordinal 2 alone goes on to ask for an
  // order grouping series, and only if the item has none yet.
  if (DataModule->ReverseMap(QStringLiteral("U_TBOOrderQuantityMethod"), method->Value()) != 2) return;
  if (Pointer(master.FindField(QStringLiteral("orderGroupingBucketTypeP"))) == COVAPIInvalidRecordID)
    OrderGroupingBucketTypeButtonEditButtonClick(nullptr);
}

// ---- the inventory plan policy

void TOVItemDetailForm::InventoryPlanPolicyEditButtonClick(TObject*) {
  TOVTable& master = *DataModule->MasterTable_;
  ComPtr<IOVIntlService> intl = GetIntlService();
  auto* dialog = TOVForm::Create<TOVAddInventoryPlanModalForm>(
      TOVContainedFormArgs{intl ? intl->GetResMsg(SAddSelectInventoryPlanPolicy) : QString(),
                           QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->SetPolicy(COVAPIInvalidRecordID);
  if (const int32_t policy = Pointer(master.FindField(QStringLiteral("inventoryPlanPolicyP")));
      policy != COVAPIInvalidRecordID)
    dialog->SetPolicy(policy);
  int32_t policy = COVAPIInvalidRecordID;
  QString code;
  const int result = dialog->Execute(policy, code);
  // Execute has put its answers into the two locals, so the dialog can be freed before the result
  // is looked at, and a cancelled one is freed too.
  dialog->Free();
  if (result != mrOk) return;
  EditUnlessEditing(&master);
  // The computed fields follow the link's code: it goes first.
  WriteShown(master.FieldByName(QStringLiteral("inventoryPlanPolicyP.code")),
             policy == COVAPIInvalidRecordID ? OleVariant() : OleVariant(code));
  TField* link = master.FieldByName(QStringLiteral("inventoryPlanPolicyP"));
  // OK without a policy is a valid answer and removes the link.
  if (policy == COVAPIInvalidRecordID) link->Clear();
  else link->SetAsInteger(policy);
  // MasterTable_CalcFields fills these same two fields; writing them here shows the choice ahead
  // of the next calculation.
  WriteShown(master.FieldByName(QStringLiteral("calculated_InventoryPlanPolicyID")), OleVariant(policy));
  WriteShown(master.FieldByName(QStringLiteral("calculated_InventoryPlanPolicyCode")), OleVariant(code));
  RefreshContext();
}

// ---- setup values

int32_t TOVItemDetailForm::DroppedSetupValue(TObject* source) {
  // The comparison is with the exact class name, and it comes before the source is treated as a
  // drag object.
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return COVAPIInvalidRecordID;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    if (!master) return COVAPIInvalidRecordID;
    int32_t count = 0;
    master->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      master->Get_Key(i, key);
      // The first entry under this key decides: if the dragged data holds BOSetupValue.Id 5 and
      // then 9, the result is 5.
      if (key != kSetupValueKey) continue;
      OleVariant value;
      master->Get_Value(i, value);
      return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    }
  } catch (const std::exception&) {
  }
  // Reached when no key matches and also after an exception, so a drag source that fails counts as
  // carrying no setup value.
  return COVAPIInvalidRecordID;
}

bool TOVItemDetailForm::SetupOptimizationDBGridDragOver(TObject* source) {
  try {
    const int32_t value = DroppedSetupValue(source);
    TOVTable& linked = *DataModule->SetupValueTable_;
    // Locate moves the cursor when it finds a row, so dragging a value that is already linked over
    // the grid selects its row and refuses the drop.
    return value != COVAPIInvalidRecordID && linked.Active() &&
           !linked.Locate(QStringLiteral("id"), OleVariant(value), {});
  } catch (const std::exception&) {
    return false;
  }
}

void TOVItemDetailForm::SetupOptimizationDBGridDragDrop(TObject* source) {
  TOVTable& linked = *DataModule->SetupValueTable_;
  TOVTable& all = *DataModule->AllSetupValueTable_;
  const int32_t value = DroppedSetupValue(source);
  const int32_t item = DataModule->MasterTable_->GetRecordID();
  if (value == COVAPIInvalidRecordID || linked.Locate(QStringLiteral("id"), OleVariant(value), {})) return;
  // The dragged data gives just the id, so the value is looked up among all setup values to learn
  // its class.
  if (!all.FindRecordID(value)) return;
  const int32_t setupClass = Pointer(all.FieldByName(QStringLiteral("setupClassP")));
  TBusy busy(*this);
  linked.DisableControls();
  // Switches the controls on again on each way out, including an exception from the transaction.
  // It is declared after the busy object and so destroyed first: the grid is live again before the
  // busy state ends.
  struct TEnable {
    TOVTable& table;
    ~TEnable() { table.EnableControls(); }
  } enable{linked};
  ComPtr<IOVTransaction> transaction = linked.Transaction();
  // One value of a class: the one the item has of it goes.
  if (linked.Locate(QStringLiteral("setupClassP"), OleVariant(setupClass), {}))
    transaction->DestroyNNLink(kSetupValueLink, item, linked.GetRecordID());
  // An item with value 11 of class 3 that receives 12 of the same class loses the link to 11 and
  // gains the one to 12, and a single Commit covers both changes.
  transaction->CreateNNLink(kSetupValueLink, item, value);
  transaction->Commit(true, false);
  // Puts the cursors back after the commit, the master first, because the linked values are its
  // detail and follow its row.
  DataModule->MasterTable_->FindRecordID(item);
  linked.FindRecordID(value);
}

void TOVItemDetailForm::SetupOptimizationDBGridKeyDown(TObject* sender, uint16_t& key, TShiftState) {
  if (key == kDeleteKey) DeleteSetupValueLinkMenuItemClick(sender);
}

void TOVItemDetailForm::DeleteSetupValueLinkMenuItemClick(TObject*) {
  TOVTable& linked = *DataModule->SetupValueTable_;
  if (!linked.Active() || linked.IsEmpty()) return;
  TBusy busy(*this);
  const int32_t item = DataModule->MasterTable_->GetRecordID();
  // What goes is the link between item and value; the setup value record remains for other items.
  linked.Transaction()->DestroyNNLink(kSetupValueLink, item, linked.GetRecordID());
  linked.DisableControls();
  TriggerBusinessRules();
  DataModule->MasterTable_->FindRecordID(item);
  linked.EnableControls();
}

// ---- the Buckets applet

void TOVItemDetailForm::AddBucketsButton() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // No button is added if the browser, the sourcing process class, the plug-in or the verb is
  // unavailable, so BucketsButton then keeps the value it had.
  if (!browser || !ClassAvailable("BOSourcingProcess")) return;
  ComPtr<IOVPlugIn> buckets = browser->FindPlugInByGUID(BucketsPlugInGUID);
  if (!buckets || !browser->IsVerbAvailable(BucketsVerbGUID, GetDocumentForm().get())) return;
  if (ComPtr<IOVPlugInVerb> verb = buckets->FindVerbByGUID(BucketsVerbGUID))
    BucketsButton = AddToolbarButton(OleVariant(BucketsVerbGUID), verb->Get_Hint(), 6);
}

void TOVItemDetailForm::ShowBuckets() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> top = QueryTo<IOVContainerForm>(GetTopMostAppletForm().get());
  // If the container already holds the applet, no second one is created.
  if (!browser || !top || top->FindContained(BucketsVerbGUID)) return;
  // Has to precede ExecuteVerb, as the flag applies to the creation of the applet that the verb
  // carries out.
  AddBrowserCreationFlag(COVSharedTransactionDetailCreationFlag);
  const OleVariant created = browser->ExecuteVerb(BucketsVerbGUID, top.get());
  // It follows this applet's context: the item's bucket series.
  if (ComPtr<IUnknown> applet = VarIsClear(created) ? nullptr : created.ToUnknown()) DrillDown(applet.get(), 0, QString());
}
