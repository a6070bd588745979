/*
 * Shows and edits one setup value with its item links and the setup times of its class. The
 * constructor builds the controls and their events; AfterConstruction then makes the data module
 * and binds the data sources to its tables. Notified moves the tables to the master's value and
 * loads the matrix, and RefreshContext publishes the value and the current item as the form's own
 * master data and refills the transition list. The default durations live both in the value's
 * record and in the matrix's "Default" column and row, and an edit on one side is copied to the
 * other.
 */
#include "plugins/processmodeling/OVSetupValueDetail_FRM.h"

#include <cmath>

#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVSetupMatrixGrid_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"

namespace setup_value {


// Message ids: the first is the delete question, formatted with the value's code, the second
// starts the applet caption, and the third goes to HostSelector with the item selector's GUID.
constexpr int32_t SConfirmDelete = 12601, SSetupValue = 12607, SItemSelectorMissing = 12617;
// Notified tests the master's id against this class number before it looks for the record.
constexpr int32_t kSetupValueClass = 38;
// Keys under which ids travel in master data. A drag may carry the item key or the family key, and
// both kinds of id are linked through WarehouseItemTable.
const QString kValueToken = QStringLiteral("BOSetupValue.Id");
const QString kClassToken = QStringLiteral("BOSetupClass.Id");
const QString kItemToken = QStringLiteral("BOWarehouseSKUItem.Id");
const QString kFamilyToken = QStringLiteral("BOWarehouseItemFamily.Id");

// Left and Top are passed back unchanged, so this sets the size and the caption but not the
// position.
const TFormResourceRegistration setupValueResource(TOVSetupValueDetailForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 620, 440);
  form.SetCaption(QStringLiteral("Setup Value Detail"));
});
// Nothing refers to this object by name; it is there for what its construction registers.
const TOVDataAppletClassRegistration<TOVSetupValueDetailForm> setupValueOperations;

// A null master and a failing call both count as no keys, so callers can compare the result with 0
// without further checks.
int32_t KeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(key, count) == S_OK ? count : 0;
}

}  // namespace setup_value


// DataModule is still null while this runs. The event handlers capture the form and read the
// module when they are called, not here.
TOVSetupValueDetailForm::TOVSetupValueDetailForm(const TOVContainedFormArgs& args) : TOVSetupDetailForm(args) {
  SetupValueDetailDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SetupValueDetailDataSource"));
  WarehouseItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("WarehouseItemDataSource"));
  SetupValuePageControl = MakeControl<TPageControl>(this, this, QStringLiteral("SetupValuePageControl"));
  SetupValuePageControl->SetAlign(alClient);
  DescriptionTabSheet = AddPage(this, SetupValuePageControl, "DescriptionTabSheet", "Description");
  ItemTabSheet = AddPage(this, SetupValuePageControl, "ItemTabSheet", "Item");
  SetupTimeTabSheet = AddPage(this, SetupValuePageControl, "SetupTimeTabSheet", "Setup Time");
  SetupValuePageControl->SetActivePage(DescriptionTabSheet);

  // Running vertical position of the next row. The edits start at 16 and each adds 30, so the five
  // rows sit at 16, 46, 76, 106 and 136, with each label 3 lower than its edit.
  int top = 16;
  auto label = [&](const char* name, const char* caption) {
    MakeControl<TLabel>(this, DescriptionTabSheet, QString::fromLatin1(name), 12, top + 3, 140, 13)
        ->SetCaption(QString::fromLatin1(caption));
  };
  auto edit = [&](const char* name, const char* caption, const char* field, bool readOnly) {
    // The joined name is a temporary that lives until the end of this statement, which is long
    // enough because label copies it into a QString.
    label((QByteArray(name) + "Label").constData(), caption);
    auto* made = MakeControl<TOVDBEdit>(this, DescriptionTabSheet, QString::fromLatin1(name), 160, top, 220, 21);
    made->SetDataSource(SetupValueDetailDataSource);
    made->SetDataField(QString::fromLatin1(field));
    // The code and the class stay read-only for good: SetControls later switches the gradation
    // level and the two durations, not these.
    if (readOnly) made->SetReadOnly(true);
    top += 30;
    return made;
  };
  auto duration = [&](const char* name, const char* caption, const char* field) {
    label((QByteArray(name) + "Label").constData(), caption);
    auto* made = MakeControl<TOVDBDurationEdit>(this, DescriptionTabSheet, QString::fromLatin1(name), 160, top, 220, 21);
    made->SetDurPrecision(0);
    made->SetDurUnit(ovduAuto);
    made->SetDataSource(SetupValueDetailDataSource);
    made->SetDataField(QString::fromLatin1(field));
    // With the filter in place this form sees the edit's events before the edit does. The
    // destructor takes it off again.
    made->installEventFilter(this);
    top += 30;
    return made;
  };
  SetupValueCodeDBEdit = edit("SetupValueCodeDBEdit", "Setup Value Code:", "code", true);
  GradationLevelDBEdit = edit("GradationLevelDBEdit", "Gradation Level:", "gradationLevel", false);
  // Clearing the key drops the stroke, so a sign cannot be typed into the level, whose range
  // starts at 0.
  GradationLevelDBEdit->OnKeyPress = [](TObject*, QChar& key) {
    if (key == u'+' || key == u'-') key = QChar();
  };
  DurationFromDBEdit = duration("DurationFromDBEdit", "Default From Duration:", "defaultDurationFrom");
  DurationToDBEdit = duration("DurationToDBEdit", "Default To Duration:", "defaultDurationTo");
  SetupClassDBEdit = edit("SetupClassDBEdit", "Setup Class:", "setupClassP.code", true);

  BuildPickerTool(ItemTabSheet, "ItemHostPanel");
  ItemDBGrid = MakeControl<TOVDBGrid>(this, ItemTabSheet, QStringLiteral("ItemDBGrid"));
  ItemDBGrid->SetAlign(alClient);
  ItemDBGrid->SetDataSource(WarehouseItemDataSource);
  // dgEditing is left out and the columns are read-only: the rows of this grid change by making or
  // cutting links, not by typing.
  ItemDBGrid->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                        dgRowSelect, dgConfirmDelete, dgCancelOnExit});
  for (const auto& [field, title] :
       {std::pair{"siteP.code", "Site"}, std::pair{"code", "Code"}, std::pair{"description", "Description"}}) {
    TColumn* column = ItemDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(120);
    column->SetReadOnly(true);
  }
  // In the customized state the grid keeps the three columns added above instead of deriving its
  // columns from the table's fields.
  ItemDBGrid->Columns().SetState(csCustomized);
  // This judges only what is dragged. Whether the applet is read-only and whether a value is shown
  // is tested at the drop.
  ItemDBGrid->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = ItemDBGridDragOver(source);
  };
  ItemDBGrid->OnDragDrop = [this](TObject*, TObject* source, int, int) { ItemDBGridDragDrop(source); };
  ItemDBGrid->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { ItemDBGridKeyDown(key); };
  ItemPopupMenu = new TPopupMenu(this);
  ItemPopupMenu->SetName(QStringLiteral("ItemPopupMenu"));
  DeleteItemLinkMenuItem = new TMenuItem(this);
  DeleteItemLinkMenuItem->SetName(QStringLiteral("DeleteItemLinkMenuItem"));
  DeleteItemLinkMenuItem->SetCaption(QStringLiteral("Delete Item Link"));
  // Cuts the link between the table's current row and the value shown; the item record itself is
  // not deleted.
  DeleteItemLinkMenuItem->OnClick = [this](TObject*) {
    TOVTable& items = *DataModule->WarehouseItemTable;
    if (items.Active() && !items.IsEmpty()) DestroyItemLink(items.GetRecordID(), ValueID());
  };
  ItemPopupMenu->Items()->Add(DeleteItemLinkMenuItem);
  ItemPopupMenu->OnPopup = [this](TObject*) { ItemPopupMenuPopup(); };
  ItemDBGrid->SetPopupMenu(ItemPopupMenu);

  BuildSetupTimePage(SetupTimeTabSheet);
  // The two inherited sources get names that match the value transition tables AfterConstruction
  // binds them to.
  TransitionMatrixDataSource->SetName(QStringLiteral("ValueTransitionMatrixDataSource"));
  SetupTimeTextDataSource->SetName(QStringLiteral("ValueTransitionTextDataSource"));
  SetupMatrixGrid->OnDataChange = [this](TObject*, int col, int row) { SetupMatrixGridDataChange(col, row); };
  // A modified cell waits for the grid's leaving or the commit to be saved.
  SetupMatrixGrid->OnModified = [this](TObject*) { DataModule->WarehouseItemTable->NotifyDataChange(); };

  // Each entry names a component, a property and a value. The page given here is the one made
  // active above.
  for (const char* entry : {"SetupValuePageControl;ActivePage;DescriptionTabSheet;;;0;0",
                            "PickerAppletTool;Width;200;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

// Owned children outlive this body, so the callbacks that teardown could fire are cut first. A
// call into the form after this point would find its own members already destroyed.
TOVSetupValueDetailForm::~TOVSetupValueDetailForm() {
  for (TOVDBDurationEdit* edit : {DurationFromDBEdit, DurationToDBEdit}) edit->removeEventFilter(this);
  SetupMatrixGrid->OnDataChange = nullptr;
  SetupMatrixGrid->OnModified = nullptr;
  SetupTimeTextDataSource->OnStateChange = nullptr;
  // DataModule is null if AfterConstruction did not run. The scroll event goes before the sources
  // are detached because it leads to RefreshContext, which works with the tables and the master
  // data.
  if (DataModule) DataModule->WarehouseItemTable->AfterScroll = nullptr;
  for (TDataSource* source : {SetupValueDetailDataSource, SetupClassDataSource, SetupValueDataSource,
                              TransitionMatrixDataSource, WarehouseItemDataSource, SetupTimeTextDataSource})
    source->SetDataSet(nullptr);
  HostedSelector.Reset();
  SetupSelector.Reset();
}

// Second half of the construction. The order matters: the module must exist before the sources are
// bound, and the selector is hosted before SetControls sets its dragging.
void TOVSetupValueDetailForm::AfterConstruction() {
  TOVSetupDetailForm::AfterConstruction();
  DataModule = TDataModule::Create<TSetupValueDetailDataModule>(this);
  TSetupValueDetailDataModule& m = *DataModule;
  const std::pair<TDataSource*, TDataSet*> bindings[] = {
      {SetupValueDetailDataSource, m.SetupValueDetailTable}, {SetupClassDataSource, m.SetupClassTable},
      {SetupValueDataSource, m.SetupValueTable},             {TransitionMatrixDataSource, m.ValueTransitionMatrixTable},
      {WarehouseItemDataSource, m.WarehouseItemTable},       {SetupTimeTextDataSource, m.ValueTransitionTextTable}};
  for (const auto& [source, dataSet] : bindings) source->SetDataSet(dataSet);
  // Moving to another item row republishes the item's id for the details. While the list page is
  // shown, each such move also closes and refills the transition list.
  m.WarehouseItemTable->AfterScroll = [this](TDataSet*) { RefreshContext(); };
  HostSelector(ItemPickerVerbGUID, QString(), setup_value::SItemSelectorMissing);
  UserPreferencesChange();
  SetControls();
}

// Calls TOVDataAppletForm and passes over the direct base TOVSetupDetailForm, so a class that only
// the direct base would list has to be named here.
void TOVSetupValueDetailForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The flag is handed on as the list's second argument; it is set for the values and the
  // transitions, whose records this applet writes.
  const std::pair<const char*, bool> classes[] = {{"BOSetupClass", false},
                                                  {"BOSetupValue", true},
                                                  {"BOValueTransition", true},
                                                  {"BOWarehouseItem", false},
                                                  {"BOSite", false}};
  for (const auto& [name, changed] : classes) list.Add(OleVariant(QString::fromLatin1(name)), changed, false);
}

// The same GUID is hosted in AfterConstruction and given its panel in
// GetContainedFormWinControlByGUID, so the three places must change together.
void TOVSetupValueDetailForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ItemPickerVerbGUID;
}

// GUID texts are compared without regard to case, since the same GUID may be written in either.
// Other GUIDs are left to the base class.
TWinControl* TOVSetupValueDetailForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerHostPanel;
  return TOVSetupDetailForm::GetContainedFormWinControlByGUID(guid);
}

// The grids named here and in LoadClassContext must stay the same, or column settings are written
// that nothing reads back.
void TOVSetupValueDetailForm::SaveClassContext() {
  TOVSetupDetailForm::SaveClassContext();
  for (TOVDBGrid* grid : {ItemDBGrid, SetupTimeDBGrid}) PersistGridColumnsInfo(this, grid);
}

void TOVSetupValueDetailForm::LoadClassContext() {
  TOVSetupDetailForm::LoadClassContext();
  for (TOVDBGrid* grid : {ItemDBGrid, SetupTimeDBGrid}) RestoreGridColumnsInfo(this, grid);
}

// Gives the invalid id when there is no module, the table is closed or it has no row. The other
// methods use this as the test for a shown value: once it returns a real id, DataModule can be
// used without a further null check.
int32_t TOVSetupValueDetailForm::ValueID() const {
  TOVTable* table = DataModule ? DataModule->SetupValueDetailTable : nullptr;
  return table && table->Active() && !table->IsEmpty() ? table->GetRecordID() : COVAPIInvalidRecordID;
}

// Empty when no value is shown. The code also serves as the header text by which the value's row
// and column are found in the matrix.
QString TOVSetupValueDetailForm::ValueCode() const {
  return ValueID() == COVAPIInvalidRecordID
             ? QString()
             : DataModule->SetupValueDetailTable->FieldByName(QStringLiteral("code"))->AsString();
}

// "m" forces the matrix, "g" the list and "a" chooses by size; another text leaves the page as it
// is.
void TOVSetupValueDetailForm::SetSetupTimeTab() {
  if (SetupTimeView == QLatin1String("m")) {
    SetupTimePageControl->SetActivePage(SetupTimeMatrixTabSheet);
  } else if (SetupTimeView == QLatin1String("g")) {
    SetupTimePageControl->SetActivePage(SetupTimeTextTabSheet);
    // The list is filled by RefreshContext, and there only while its page is active, so the
    // refresh has to follow the page change.
    RefreshContext();
  } else if (SetupTimeView == QLatin1String("a")) {
    // No value shown, no values to count: the list.
    TOVTable* values = DataModule ? DataModule->SetupValueTable : nullptr;
    // The threshold itself already means the list: with a ViewThreshold of 20, a class of 19
    // values opens as a matrix and one of 20 as a list.
    const bool matrix = values && values->Active() && values->RecordCount() < ViewThreshold;
    SetupTimePageControl->SetActivePage(matrix ? SetupTimeMatrixTabSheet : SetupTimeTextTabSheet);
  }
}

// Brings the controls in line with the applet's read-only state. It runs once after construction
// and again when the transaction's state changes, so a new editable control belongs here too.
void TOVSetupValueDetailForm::SetControls() {
  const bool readOnly = GetReadOnlyApplet();
  for (TOVDBEdit* edit : {GradationLevelDBEdit}) edit->SetReadOnly(readOnly);
  for (TOVDBDurationEdit* edit : {DurationFromDBEdit, DurationToDBEdit}) edit->SetReadOnly(readOnly);
  SetupMatrixGrid->SetReadOnly(readOnly);
  PickerAppletTool->SetVisible(!readOnly);
  SetSetupTimeTextTab(readOnly);
  // The selector may be absent. Where it is hosted, dragging is stopped at its source, in addition
  // to the test made at the drop.
  if (HostedSelector) HostedSelector->Set_DragEnabled(!readOnly);
}

void TOVSetupValueDetailForm::TransactionReadOnlyChanged() {
  TOVSetupDetailForm::TransactionReadOnlyChanged();
  SetControls();
}

// Follows the master to its value. The base class sees each notification, but the tables are
// touched only for a stable one with a master and a module present.
void TOVSetupValueDetailForm::Notified(IOVMasterData* master, bool stability) {
  TOVSetupDetailForm::Notified(master, stability);
  if (!stability || !master || !DataModule) return;
  StartBusy();
  // The destructor runs on each way out, exceptions included, so the busy state always ends and a
  // forced reload counts for one notification only.
  struct TEnd {
    TOVSetupValueDetailForm& form;
    ~TEnd() {
      form.ForceReload = false;
      form.EndBusy();
    }
  } end{*this};
  TSetupValueDetailDataModule& m = *DataModule;
  // Typed cells belong to the class shown so far, so they are saved before the tables are closed
  // or moved to another value.
  if (SetupTimePageControl->ActivePage() == SetupTimeMatrixTabSheet && m.SetupClassTable->Active())
    SetupMatrixGrid->SaveMatrix();
  const int32_t previous = ValueID();
  // Without a value key the tables are closed, which makes ValueID invalid and lets RefreshContext
  // below publish an empty context.
  if (setup_value::KeyCount(master, setup_value::kValueToken) == 0) {
    m.CloseTables();
  } else {
    OleVariant value;
    master->Get_ValueForKey(setup_value::kValueToken, 0, value);
    const int32_t id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    // A repeated notification for the value already shown keeps tables and matrix as they are.
    // ForceReload overrides this after an add or a delete.
    if (id != previous || ForceReload) {
      if (ForceReload) m.CloseTables();
      m.OpenTables();
      // An id of another class or one whose record is not found, such as a value just deleted,
      // ends in closed tables instead of a wrong row.
      if (IDIsClass(id, setup_value::kSetupValueClass) && m.SetupValueDetailTable->FindRecordID(id)) {
        // The class is positioned before the next two calls because the automatic view counts the
        // rows of SetupValueTable and the matrix shows this class's values.
        m.SetupClassTable->FindRecordID(m.SetupValueDetailTable->FieldByName(QStringLiteral("setupClassP"))->AsInteger());
        SetSetupTimeTab();
        SetupMatrixGrid->LoadMatrix();
        AddToCompoundAppletCaption(Text(setup_value::SSetupValue) + QStringLiteral(" : ") + ValueCode());
      } else {
        m.CloseTables();
      }
    }
  }
  // The focused edit may now show another value's duration. Taking its text as the new starting
  // point keeps DurationEditLeft from treating the switch as an edit and writing it into the
  // matrix.
  if (DurationFromDBEdit->hasFocus())
    EntryText = DurationFromDBEdit->text();
  else if (DurationToDBEdit->hasFocus())
    EntryText = DurationToDBEdit->text();
  RefreshContext();
}

// Rebuilds the form's own master data from nothing, refills the transition list if it is visible,
// reports a pending add or delete to the setup selector and then notifies the details.
void TOVSetupValueDetailForm::RefreshContext() {
  if (!DataModule) return;
  TSetupValueDetailDataModule& m = *DataModule;
  ComPtr<IOVMasterData> own = GetMasterInterface();
  own->Clear();
  const int32_t id = ValueID();
  if (id != COVAPIInvalidRecordID) {
    own->Add(setup_value::kValueToken, 0, OleVariant(id));
    // The item is published only beside a value, so details do not get an item without the value
    // it was listed under.
    if (m.WarehouseItemTable->Active() && !m.WarehouseItemTable->IsEmpty())
      own->Add(setup_value::kItemToken, 0, OleVariant(m.WarehouseItemTable->GetRecordID()));
  }
  if (SetupTimePageControl->ActivePage() == SetupTimeTextTabSheet) {
    TOVTable& text = *m.ValueTransitionTextTable;
    // The list is closed before its filter changes and stays closed when no value is shown.
    text.Close();
    text.Filter().Clear();
    if (id != COVAPIInvalidRecordID) {
      // Exactly the transitions that start or end at the value.
      for (const auto& [field, op] : {std::pair{"setupValueFromP", ovlfoAnd}, std::pair{"setupValueToP", ovlfoOr}}) {
        // For id 7 the nodes read setupValueFromP = 7 or setupValueToP = 7. The first node's "and"
        // has nothing before it to join, as the filter was just cleared.
        TOVFieldFilterNode* node = text.Filter().Add(op);
        node->SetFieldName(QString::fromLatin1(field));
        node->Operator = ovapicoEqual;
        node->SetFieldValue(OleVariant(id));
      }
      text.Open();
    }
  }
  // Both reports use the id read above, so the value must still be the current record here.
  // Clearing the flags afterwards keeps the next refresh from reporting the same change again.
  if (Added && SetupSelector) SetupSelector->NodeAdded(QString(), COVAPIInvalidRecordID, setup_value::kValueToken, id, QString());
  if (Deleted && SetupSelector) SetupSelector->NodeDeleted(setup_value::kValueToken, id);
  Added = Deleted = false;
  NotifyAllDetails();
}

// Besides what the base class does, this handles three notifications: a new setup selector, the
// adding of a value and the deletion of the value shown.
void TOVSetupValueDetailForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVSetupDetailForm::NotificationFromContainer(id, params, passOn);
  // Comes before the DataModule test, so the selector is kept even if it is announced before the
  // tables exist. An empty parameter lets go of the old one.
  if (id == SetupPickerNotification) {
    SetupSelector = params.IsEmpty() || params.IsNull() ? nullptr : QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
    return;
  }
  if (!DataModule) return;
  TSetupValueDetailDataModule& m = *DataModule;
  TOVTable& value = *m.SetupValueDetailTable;
  if (id == QLatin1String("AddSetupValue")) {
    SetupValuePageControl->SetActivePage(DescriptionTabSheet);
    // Insert needs an open table, and a pending edit of the old value is posted first so that it
    // is not mixed up with the new record.
    if (!value.Active())
      m.OpenTables();
    else if (Editing(&value))
      value.Post();
    value.Insert();
    value.FieldByName(QStringLiteral("code"))->SetAsString(params.GetElement(0).ToString());
    value.FieldByName(QStringLiteral("defaultDurationFrom"))->Clear();
    value.FieldByName(QStringLiteral("defaultDurationTo"))->Clear();
    // The parameters are code, parent key and parent id. "Red", "BOSetupClass.Id" and 5 make value
    // Red in class 5; under another parent key the class is not set.
    if (params.GetElement(1).ToString() == setup_value::kClassToken)
      value.FieldByName(QStringLiteral("setupClassP"))->SetAsInteger(params.GetElement(2).ToInteger());
    value.Post();
    TriggerBusinessRules();
    // The inserted record is already current, so its id would equal the previous one in Notified
    // and the matrix would not be loaded. ForceReload makes that load happen.
    ForceReload = Added = true;
    RefreshContext();
  } else if (id == QLatin1String("DeleteSetupValue")) {
    if (ValueID() == COVAPIInvalidRecordID) return;
    QString question;
    // Without the message service the question stays empty, but the dialog is still shown and
    // still has to be confirmed.
    if (ComPtr<IOVIntlService> intl = GetIntlService()) question = intl->FmtMsg(setup_value::SConfirmDelete, VarArrayOf({OleVariant(ValueCode())}));
    if (LocMessageDlg(question, mtConfirmation, {mbOK, mbCancel}, 0) != mrOk) return;
    // The refresh runs before Delete because it needs the id of the record to name the node that
    // leaves the selector.
    ForceReload = Deleted = true;
    RefreshContext();
    value.Delete();
    TriggerBusinessRules();
    NotifyAllDetails();
  }
}

// Remembers the text found on entry; DurationEditLeft compares with it to tell an edit from a mere
// visit.
void TOVSetupValueDetailForm::DurationEditEntered(QObject* edit) {
  if (edit == DurationFromDBEdit || edit == DurationToDBEdit) EntryText = static_cast<TOVDBDurationEdit*>(edit)->text();
}

// Carries a changed default duration over into the matrix. The invalid id check also covers a
// missing module.
void TOVSetupValueDetailForm::DurationEditLeft(QObject* edit) {
  if ((edit != DurationFromDBEdit && edit != DurationToDBEdit) || ValueID() == COVAPIInvalidRecordID) return;
  auto* left = static_cast<TOVDBDurationEdit*>(edit);
  const bool from = left == DurationFromDBEdit;
  TOVTable& value = *DataModule->SetupValueDetailTable;
  TField* duration = value.FieldByName(from ? QStringLiteral("defaultDurationFrom") : QStringLiteral("defaultDurationTo"));
  // An emptied edit means a duration of 0, not null, so the field is set here by hand.
  if (left->text().trimmed().isEmpty()) {
    if (!Editing(&value)) value.Edit();
    duration->SetAsInteger(0);
  }
  // Unchanged text must not touch the matrix, or just tabbing through the edits would rewrite its
  // cells.
  if (left->text() == EntryText || GetReadOnlyApplet()) return;
  // For value Red, the from duration belongs to the pair Red and Default, the to duration to the
  // pair Default and Red. The same pairing is read back in SetupMatrixGridDataChange.
  if (from)
    SetupMatrixGrid->AdjustValueTransition(ValueCode(), COVDefault(), duration->AsFloat());
  else
    SetupMatrixGrid->AdjustValueTransition(COVDefault(), ValueCode(), duration->AsFloat());
}

// The opposite direction of DurationEditLeft: a matrix cell is parsed and written to the named
// duration field of the value.
void TOVSetupValueDetailForm::StoreDefaultFromCell(int col, int row, const char* field) {
  // A negative index addresses no cell, so the record stays untouched.
  if (col < 0 || row < 0) return;
  double seconds = 0;
  try {
    seconds = StrToDuration(SetupMatrixGrid->Cells(col, row), GetStrToDurUnit(DisplayUnit));
  } catch (const Exception&) {
    return;  // the grid tells of the bad text itself
  }
  TOVTable& value = *DataModule->SetupValueDetailTable;
  if (!Editing(&value)) value.Edit();
  // The field takes whole numbers and the fraction is cut, not rounded: 90.7 is stored as 90.
  value.FieldByName(QLatin1String(field))->SetAsInteger(int32_t(std::trunc(seconds)));
  // Post writes the whole record, so other pending changes of the value go with it.
  value.Post();
}

// Column 1 and row 1 hold the defaults. The tests for more than 1 leave out their crossing, which
// belongs to no single value. After an edit in cell (1, 4) the cell read is the one in the shown
// value's own row, even if row 4 is another value's.
void TOVSetupValueDetailForm::SetupMatrixGridDataChange(int col, int row) {
  if (ValueID() == COVAPIInvalidRecordID) return;
  // An edit in the "Default" column or row: this value's own cell there is read back.
  if (col == 1 && row > 1)
    StoreDefaultFromCell(1, SetupMatrixGrid->GetRowHeaderIndex(ValueCode()), "defaultDurationFrom");
  else if (row == 1 && col > 1)
    StoreDefaultFromCell(SetupMatrixGrid->GetColHeaderIndex(ValueCode()), 1, "defaultDurationTo");
}

// Unlike Notified, this saves the matrix whichever setup time page is shown, so cells typed before
// a change to the list are not left behind.
void TOVSetupValueDetailForm::SaveDataChanges() {
  TOVSetupDetailForm::SaveDataChanges();
  if (DataModule && DataModule->SetupClassTable->Active()) SetupMatrixGrid->SaveMatrix();
}

// After a rollback the typed cells no longer match the stored data, so the view is chosen anew and
// a visible matrix is loaded again. A closing form skips this.
void TOVSetupValueDetailForm::TransactionRollbackCompleted() {
  TOVSetupDetailForm::TransactionRollbackCompleted();
  if (GetIsClosing() || !DataModule) return;
  SetSetupTimeTab();
  if (SetupTimePageControl->ActivePage() == SetupTimeMatrixTabSheet && DataModule->SetupClassTable->Active())
    SetupMatrixGrid->LoadMatrix();
}

// ---- items

bool TOVSetupValueDetailForm::ItemDBGridDragOver(TObject* source) {
  // The class name must match exactly; an object of a derived class is refused as well.
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return false;
  // This runs repeatedly while the mouse moves, so drag data that cannot be read is refused
  // quietly instead of raising an error each time.
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    return setup_value::KeyCount(master.get(), setup_value::kItemToken) > 0 || setup_value::KeyCount(master.get(), setup_value::kFamilyToken) > 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Links the dropped item or family to the value, then reopens the tables and returns to the same
// rows.
void TOVSetupValueDetailForm::ItemDBGridDragDrop(TObject* source) {
  if (GetReadOnlyApplet() || !ItemDBGridDragOver(source)) return;
  const int32_t setupValue = ValueID();
  if (setupValue == COVAPIInvalidRecordID) return;
  TSetupValueDetailDataModule& m = *DataModule;
  ComPtr<IOVMasterData> master = DraggedMasterData(source);
  OleVariant dragged;
  // The item key wins if both are present, and index 0 takes just the first record of a larger
  // selection.
  master->Get_ValueForKey(setup_value::KeyCount(master.get(), setup_value::kItemToken) > 0 ? setup_value::kItemToken : setup_value::kFamilyToken, 0, dragged);
  const int32_t item = dragged.ToInteger();
  TOVTable& items = *m.WarehouseItemTable;
  // An item already in the list is not linked a second time.
  if (items.Locate(QStringLiteral("id"), OleVariant(item), {})) return;
  try {
    // Closing the tables loses their positions, so the class id is noted first, as the value's and
    // the item's already are.
    const int32_t setupClass = m.SetupClassTable->Active() && !m.SetupClassTable->IsEmpty()
                                   ? m.SetupClassTable->GetRecordID()
                                   : COVAPIInvalidRecordID;
    items.CreateNNLink(items.IndexName(), setupValue, item);
    m.CloseTables();
    m.OpenTables();
    // The value comes before the item because the item list belongs to the value and is right only
    // once that is current.
    m.SetupValueDetailTable->FindRecordID(setupValue);
    m.SetupClassTable->FindRecordID(setupClass);
    items.FindRecordID(item);
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtError, {mbOK}, 0);
  }
}

// Note the order: this method takes the item first, while DestroyNNLink takes the setup value
// first, as CreateNNLink does in the drop.
void TOVSetupValueDetailForm::DestroyItemLink(int32_t warehouseItemID, int32_t setupValueID) {
  TOVTable& items = *DataModule->WarehouseItemTable;
  items.DestroyNNLink(items.IndexName(), setupValueID, warehouseItemID);
  // Reopening drops the cut link's row from the list; the value is then found again so that the
  // form stays on it.
  items.Close();
  items.Open();
  DataModule->SetupValueDetailTable->FindRecordID(setupValueID);
}

// Takes the same path as the menu item: the current row's id and the shown value go to
// DestroyItemLink.
void TOVSetupValueDetailForm::ItemDBGridKeyDown(uint16_t& key) {
  if (key != 46 || GetReadOnlyApplet()) return;
  TOVTable& items = *DataModule->WarehouseItemTable;
  if (items.Active() && !items.IsEmpty()) DestroyItemLink(items.GetRecordID(), ValueID());
}

// Runs at each opening of the menu, so the delete entry follows the present row and the navigation
// entries fit the present context.
void TOVSetupValueDetailForm::ItemPopupMenuPopup() {
  TOVTable& items = *DataModule->WarehouseItemTable;
  DeleteItemLinkMenuItem->SetEnabled(items.Active() && !items.IsEmpty());
  // The setup optimization rules are kept out of both generated groups of entries.
  const QStringList excluded = {SetupOptimizationRulesVerbGUID};
  FillAutoNavPopupMenu(ItemPopupMenu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ItemPopupMenu, &excluded);
}
