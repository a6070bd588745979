/*
 * Shows groups in an upper grid and the current group's items in a lower one, beside an embedded
 * item selector, and lets items be dragged into groups or removed from them. A selection in the
 * selector arrives through Notified, which moves the data module's selection tables; DSDataChange
 * keeps both grids in step with that item, and RefreshContext then publishes group and item to the
 * applet's own details. Three flags keep these paths from feeding each other: Refreshing holds
 * back publishing, AcceptDrop makes Notified ignore changes during an accepted drag, and
 * m_inDataChange stops DSDataChange from re-entering itself. Subclasses differ through Traits and
 * the hooks for adding, removing and following items.
 */
#include "plugins/materialmanagement/OVItemGroupMembers_FRM.h"

#include <QtCore/QEvent>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"

namespace item_group_members_form {

constexpr int32_t SIGItemsSelected = 16129;
constexpr int32_t kIGWarehouseItemClass = 17;
const QString kIGItemToken = QStringLiteral("BOWarehouseItem.Id");
// The order matters: GetContextItemId and GridDragOver try these keys from the front and stop at
// the first that fits.
const QString kIGItemKeys[] = {kIGItemToken, QStringLiteral("BOWarehouseSKUItem.Id"),
                               QStringLiteral("BOWarehouseItemFamily.Id")};

const TFormResourceRegistration itemGroupMembersResource(TOVItemGroupMembersForm::StaticClass(),
                                                         [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(860, 520);
});

// A missing master or a failed call counts as no values, so callers can loop over the result
// without checks.
int32_t IGKeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(key, count) == S_OK ? count : 0;
}

// The values of the key in the context, in order.
std::vector<int32_t> IGKeyValues(IOVMasterData* master, const QString& key) {
  std::vector<int32_t> values;
  // Null and empty values are left out, so the result can be shorter than the key count. A count
  // of 1 may therefore come with an empty vector, which GetContextItemId allows for.
  for (int32_t i = 0, n = IGKeyCount(master, key); i < n; ++i) {
    OleVariant value;
    if (master->Get_ValueForKey(key, i, value) == S_OK && !value.IsNull() && !value.IsEmpty())
      values.push_back(value.ToInteger());
  }
  return values;
}

void IGShowError(const QString& message) { LocMessageDlg(message, mtInformation, {mbOK}, 0); }

}  // namespace item_group_members_form

using namespace item_group_members_form;

TColumn* TOVItemGroupMembersForm::AddColumn(TOVDBGrid* grid, const char* field, const char* title, int width) {
  TColumn* made = grid->Columns().Add();
  made->SetFieldName(QString::fromLatin1(field));
  made->Title().SetCaption(QString::fromLatin1(title));
  made->SetWidth(width);
  return made;
}

// The traits are moved into the member, so code below has to read Traits; the parameter no longer
// holds them. The data sources have no data set until AfterConstruction.
TOVItemGroupMembersForm::TOVItemGroupMembersForm(const TOVContainedFormArgs& args, TItemGroupMembersTraits traits)
    : TOVDataAppletForm(args), Traits(std::move(traits)) {
  FormMasterDS = MakeComponent<TDataSource>(*this, QStringLiteral("FormMasterDS"));
  FormDetailDS = MakeComponent<TDataSource>(*this, QStringLiteral("FormDetailDS"));

  PickerAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerAppletTool"));
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetWidth(200);
  PickerHostPanel = MakeControl<TOVAppletHostPanel>(this, PickerAppletTool, QStringLiteral("PickerHostPanel"));
  PickerHostPanel->SetAlign(alClient);
  PickerHostPanel->SetCaption(QString());
  PickerHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };

  VerticalSplitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("VerticalSplitter"));
  VerticalSplitter->SetOrientation(orVertical);
  VerticalSplitter->SetAlign(alClient);
  VerticalSplitter->SetUsePercent(true);
  VerticalSplitter->SetPercent(50);

  auto header = [this](QWidget* parent, const char* name, const QString& caption) {
    auto* panel = MakeControl<TPanel>(this, parent, QString::fromLatin1(name));
    panel->SetAlign(alTop);
    panel->SetHeight(26);
    panel->SetCaption(caption);
    return panel;
  };

  MasterGridPanel = MakeControl<TPanel>(this, VerticalSplitter->UpperLeft(), QStringLiteral("MasterGridPanel"));
  MasterGridPanel->SetAlign(alClient);
  MasterGridPanel->SetBevelOuter(bvNone);
  MasterGridPanel->SetCaption(QString());
  TPanel* masterHeader = header(MasterGridPanel, "MasterHeaderPanel", Traits.MasterHeader);
  MasterDBNavigator = MakeControl<TOVDBNavigator>(this, masterHeader, QStringLiteral("MasterDBNavigator"), 2, 2, 92, 22);
  MasterDBNavigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  MasterDBNavigator->SetDataSource(FormMasterDS);
  MasterGrid = MakeControl<TOVDBGrid>(this, MasterGridPanel, QStringLiteral("MasterGrid"));
  MasterGrid->SetAlign(alClient);
  MasterGrid->SetDataSource(FormMasterDS);
  MasterGrid->SetOptions(TDBGridOptions{dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize,
                                        dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit});
  MasterGrid->SetAllowDragDrop(true);
  // The group under the pointer becomes the current one during a drag, which is what lets
  // GridDragDrop take the current group as its target.
  MasterGrid->SetMoveCursorWhenDragOver(true);
  MasterTableSorter = MakeComponent<TOVTableSorter>(*this, QStringLiteral("MasterTableSorter"));
  MasterTableSorter->SetDBGrid(MasterGrid);
  // The filter watches for the loss of focus, on which a pending group edit is posted.
  MasterGrid->installEventFilter(this);

  DetailGridPanel = MakeControl<TPanel>(this, VerticalSplitter->LowerRight(), QStringLiteral("DetailGridPanel"));
  DetailGridPanel->SetAlign(alClient);
  DetailGridPanel->SetBevelOuter(bvNone);
  DetailGridPanel->SetCaption(QString());
  TPanel* detailHeader = header(DetailGridPanel, "DetailHeaderPanel", QStringLiteral("Items"));
  RemoveButton = MakeControl<TSpeedButton>(this, detailHeader, QStringLiteral("RemoveButton"), 2, 2, 23, 22);
  RemoveButton->SetHint(QStringLiteral("Remove Link"));
  RemoveButton->OnClick = [this](TObject*) { RemoveButtonClick(); };
  DetailGrid = MakeControl<TOVDBGrid>(this, DetailGridPanel, QStringLiteral("DetailGrid"));
  DetailGrid->SetAlign(alClient);
  DetailGrid->SetDataSource(FormDetailDS);
  DetailGrid->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                        dgRowSelect, dgAlwaysShowSelection, dgMultiSelect});
  // Items are changed by dragging and by the remove button, not by typing;
  // TransactionReadOnlyChanged keeps this grid read-only as well.
  DetailGrid->SetReadOnly(true);
  DetailGrid->SetAllowDragDrop(true);
  DetailGrid->SetDragMode(dmAutomatic);
  for (const auto& [field, title, width] :
       {std::tuple{"code", "Item", 120}, std::tuple{"description", "Item Description", 180},
        std::tuple{"calculated_level", "Level", 130}, std::tuple{"siteP.code", "Site", 80},
        std::tuple{"siteP.description", "Site Description", 140}, std::tuple{"warehouseP.code", "Warehouse", 90},
        std::tuple{"[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "Project", 90}})
    AddColumn(DetailGrid, field, title, width)->SetReadOnly(true);
  // Keeps the columns added above; in the default state the grid would build its columns from the
  // table's fields.
  DetailGrid->Columns().SetState(csCustomized);
  DetailTableSorter = MakeComponent<TOVTableSorter>(*this, QStringLiteral("DetailTableSorter"));
  DetailTableSorter->SetDBGrid(DetailGrid);
  DetailGridPopupMenu = new TPopupMenu(this);
  DetailGridPopupMenu->SetName(QStringLiteral("DetailGridPopupMenu"));
  // Filled anew at each opening, so the entries fit the row that is current then.
  DetailGridPopupMenu->OnPopup = [this](TObject*) {
    FillAutoNavPopupMenu(DetailGridPopupMenu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(DetailGridPopupMenu, nullptr);
  };
  DetailGrid->SetPopupMenu(DetailGridPopupMenu);
  DetailGrid->installEventFilter(this);

  // Both grids share the drop handlers; the captured grid tells them which table the drag is over.
  for (TOVDBGrid* grid : {MasterGrid, DetailGrid}) {
    grid->OnDragOver = [this, grid](TObject*, TObject* source, int, int, TDragState state, bool& accept) {
      accept = GridDragOver(grid, source, state);
    };
    grid->OnDragDrop = [this, grid](TObject*, TObject* source, int, int) { GridDragDrop(grid, source); };
  }
  DetailGrid->OnStartDrag = [this](TObject*, TDragObject*& dragObject) { GridStartDrag(dragObject); };
  DetailGrid->OnEndDrag = [this](TObject*, TObject*, int, int) { GridEndDrag(); };
  DetailGrid->OnCellClick = [this](TColumn*) { DetailGridCellClick(); };
  DetailGrid->OnRecordChange = [this](TObject*) { UpdateRemoveButton(); };
  // Marking rows need not move the current record, so the button follows the marks as well as the
  // record change above.
  DetailGrid->SelectedRows().OnChange = [this](TObject*) { UpdateRemoveButton(); };

  FormMasterDS->OnDataChange = [this](TObject* sender, TField* field) { DSDataChange(sender, field); };
  FormDetailDS->OnDataChange = [this](TObject* sender, TField* field) { DSDataChange(sender, field); };

  FormIniOut = new TIniOut(this);
  FormIniOut->SetName(QStringLiteral("FormIniOut"));
  FormIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The values 50 and 200 repeat the percentage and width set above; change them in both places.
  for (const char* entry : {"VerticalSplitter;Percent;50;;;0;0", "PickerAppletTool;Width;200;;;0;0"})
    FormIniOut->Items().Add(QString::fromLatin1(entry));
}

// The handlers go first, because detaching a data set can itself raise a data change, and
// DSDataChange would then run on a form being taken down. The grids' filter and selection handler
// also point to this object.
TOVItemGroupMembersForm::~TOVItemGroupMembersForm() {
  for (TDataSource* source : {FormMasterDS, FormDetailDS}) {
    source->OnDataChange = nullptr;
    source->OnStateChange = nullptr;
    source->SetDataSet(nullptr);
  }
  for (TOVDBGrid* grid : {MasterGrid, DetailGrid}) grid->removeEventFilter(this);
  DetailGrid->SelectedRows().OnChange = nullptr;
  SelectorForm.Reset();
  Selector.Reset();
}

// The data module comes first, since the grids, the saved columns and the selector's notifications
// rely on it. The tables are opened last, when the selector is already connected.
void TOVItemGroupMembersForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  Members = CreateDataModule();
  FormMasterDS->SetDataSet(Members->MasterTable_);
  FormDetailDS->SetDataSet(Members->DetailTable_);
  LoadClassContext();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // If the verb is not available, Selector and SelectorForm stay null and the applet works without
  // an embedded selector.
  if (browser && browser->IsVerbAvailable(ItemPickerVerbGUID, GetDocumentForm().get())) {
    // The flags are read when the selector is created, so they have to be set before the verb is
    // executed.
    if (!Traits.SelectorCreationFlags.isEmpty()) browser->Set_BrowserCreationFlags(Traits.SelectorCreationFlags);
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(ItemPickerVerbGUID, container.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    Selector = unknown ? unknown.Query<IOVMasterData>() : nullptr;
    SelectorForm = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (SelectorForm) {
      SelectorForm->Set_MultiSelect(1);
      SelectorForm->Set_DragEnabled(1);
      // Restores the view stored by FormCloseQuery, or view 0 if none was stored. It is called
      // either before or after the views are removed, as the traits ask.
      auto selectView = [this] {
        SelectorForm->Set_SelectedView(
            ReadPersistentPropertyWithDefault(Traits.SelectedViewProperty, OleVariant(0)).ToInteger());
      };
      if (Traits.SelectViewFirst) selectView();
      for (const QString& view : Traits.RemovedViews) SelectorForm->RemoveView(view);
      if (!Traits.SelectViewFirst) selectView();
    }
    if (Selector) {
      // Here the selector becomes a detail of this applet, while below the applet becomes a detail
      // of the selector. With this trait the two therefore follow each other.
      if (Traits.SelectorFollowsApplet)
        if (ComPtr<IOVDetailData> selectorDetail = unknown.Query<IOVDetailData>())
          selectorDetail->SetMaster(OleVariant(GetMasterInterface()), true);
      GetDetailInterface()->SetMaster(OleVariant(Selector), true);
      // Passes on the item the selector already holds, without waiting for the user's next choice.
      Selector->NotifyDetails();
    }
  }
  ConstructionDone();
  LoadSpeedButtonGlyph(RemoveButton, QStringLiteral("COVBMP_CMN_REMOVE"));
  UpdateRemoveButton();
  // A notification during the steps above may have opened the tables already; OpenDataSets skips
  // those.
  Members->OpenDataSets();
  ResizeAllContainedForms();
}

void TOVItemGroupMembersForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The classes behind the site, warehouse and project columns of the detail grid.
  for (const char* name : {"BOSite", "BOWarehouse", "BOProject", "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVItemGroupMembersForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ItemPickerVerbGUID;
}

// Places the embedded selector in the panel on the left; other GUIDs are left to the base class.
TWinControl* TOVItemGroupMembersForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

void TOVItemGroupMembersForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  UpdateRemoveButton();
}

// Failing to store the column layout is reported but does not keep the rest of the saving from
// counting.
void TOVItemGroupMembersForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  try {
    for (TOVDBGrid* grid : {MasterGrid, DetailGrid}) PersistGridColumnsInfo(this, grid);
  } catch (const Exception& error) {
    IGShowError(error.Message());
  }
}

void TOVItemGroupMembersForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  try {
    for (TOVDBGrid* grid : {MasterGrid, DetailGrid}) RestoreGridColumnsInfo(this, grid);
  } catch (const Exception& error) {
    IGShowError(error.Message());
  }
}

// A read-only applet loses the selector, and with it the source of new items, as well as the
// navigator's insert and delete. The detail grid stays read-only in both cases.
void TOVItemGroupMembersForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  const bool readOnly = GetReadOnlyApplet();
  PickerAppletTool->SetVisible(!readOnly);
  MasterDBNavigator->setVisible(!readOnly);
  for (TOVDBGrid* grid : {MasterGrid, DetailGrid}) grid->SetReadOnly(readOnly || grid == DetailGrid);
  UpdateRemoveButton();
}

void TOVItemGroupMembersForm::TransactionRefreshed() {
  RefreshContext();
  TOVDataAppletForm::TransactionRefreshed();
}

// Returns the first key's value that stands alone. With two values under the first key and one
// under the second, the second key's value is returned. If the lone value is null, the answer is
// the invalid id and later keys are not tried.
int32_t TOVItemGroupMembersForm::GetContextItemId(IOVMasterData* master) {
  for (const QString& key : kIGItemKeys)
    if (IGKeyCount(master, key) == 1) {
      const std::vector<int32_t> values = IGKeyValues(master, key);
      return values.empty() ? COVAPIInvalidRecordID : values.front();
    }
  return COVAPIInvalidRecordID;
}

void TOVItemGroupMembersForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // While AcceptDrop is set, a drag hovers over a grid, and following a new item then would move
  // the tables under the pointer.
  if (!stability || AcceptDrop || !Members || !TakesNotifications()) return;
  // Following the item moves tables, and each move would publish the context. The flag holds that
  // back, so one RefreshContext at the end does it once the tables have settled.
  Refreshing = true;
  try {
    int count = 0;
    // The count is the sum over the three keys: two values under the first and one under the
    // second make 3.
    for (const QString& key : kIGItemKeys) count += IGKeyCount(master, key);
    SetSelectedItemCount(count);
    const int32_t id = GetContextItemId(master);
    // Anything that is not a warehouse item still changes the count, but leaves the tables where
    // they are.
    if (id != COVAPIInvalidRecordID && IDIsClass(id, WarehouseItemClass())) {
      Members->OpenDataSets();
      FollowSelectedItem(id);
    }
  } catch (const Exception& error) {
    IGShowError(error.Message());
  }
  Refreshing = false;
  RefreshContext();
}

int32_t TOVItemGroupMembersForm::WarehouseItemClass() const {
  const ComPtr<IOVMapper>& mapper = Members ? Members->TypeStatusMapper : ComPtr<IOVMapper>();
  // Maps the class type to the value this database uses for it; without a mapper, 17 itself is
  // used.
  return mapper ? mapper->Map(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(kIGWarehouseItemClass)).ToInteger()
                : kIGWarehouseItemClass;
}

void TOVItemGroupMembersForm::SetSelectedItemCount(int count) {
  SelectedItemCount = count;
  UpdateRemoveButton();
}

void TOVItemGroupMembersForm::UpdateRemoveButton() {
  RemoveButton->setEnabled(!GetReadOnlyApplet() && DetailGrid->SelectedRows().Count() > 0);
}

// Does nothing while Refreshing is set, so whoever sets the flag has to clear it and call this
// again. The caption follows the focused grid when one item is selected: the detail row's code if
// the detail grid has the focus, the selected item's code if neither grid has it, and no change if
// the master grid has it.
void TOVItemGroupMembersForm::RefreshContext() {
  if (Refreshing || !Members) return;
  TOVItemGroupMembersDataModule& m = *Members;
  if (SelectedItemCount == 0) {
    AddToCompoundAppletCaption(QString());
  } else if (SelectedItemCount == 1) {
    if (DetailGrid->hasFocus()) {
      if (m.DetailTable_->Active() && !m.DetailTable_->IsEmpty())
        AddToCompoundAppletCaption(m.DetailTable_->FieldByName(QStringLiteral("uniqueCode"))->AsString());
    } else if (!MasterGrid->hasFocus() && m.SelectedItemID() != COVAPIInvalidRecordID) {
      AddToCompoundAppletCaption(m.SelectionMasterTable_->FieldByName(QStringLiteral("uniqueCode"))->AsString());
    }
  } else if (ComPtr<IOVIntlService> intl = GetIntlService()) {
    AddToCompoundAppletCaption(Format(intl->GetResMsg(SIGItemsSelected), {TFormatArg(SelectedItemCount)}));
  }
  ComPtr<IOVMasterData> own = GetMasterInterface();
  // The context is rebuilt from nothing, so no key of the former group or item is left over.
  // PublishGroup adds the group's part before the item is added.
  own->Clear();
  PublishGroup(own.get());
  const int32_t item = m.DetailTable_->Active() && !m.DetailTable_->IsEmpty() ? m.DetailTable_->GetRecordID()
                                                                                : COVAPIInvalidRecordID;
  // With no item the key is still added, holding Null, so details find the key and see that
  // nothing is selected.
  own->Add(kIGItemToken, 0, item == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(item));
  NotifyAllDetails();
}

// Works in both directions: a change of group looks for the selected item among the new group's
// items, and a change of detail row makes that row's item the selected one. The moves made here
// raise further data changes, which m_inDataChange turns away.
void TOVItemGroupMembersForm::DSDataChange(TObject* sender, TField* field) {
  if (m_inDataChange || !Members) return;
  TOVItemGroupMembersDataModule& m = *Members;
  if (sender == FormMasterDS) MasterSourceChanged();
  if (!m.MasterTable_->Active() || !m.DetailTable_->Active()) return;
  m_inDataChange = true;
  try {
    // Skipped while a group is being edited or inserted, so typing in the master grid does not
    // lose the focus to the detail grid.
    if (sender == FormMasterDS && !IsEditMode(m.MasterTable_->State())) {
      if (!DetailGrid->hasFocus()) DetailGrid->SelectedRows().Clear();
      const int32_t selected = m.SelectedItemID();
      // If the current group holds the selected item, the detail stops on it and takes the focus.
      // If not, or if the grid cannot take the focus, the detail goes to its first row.
      if (selected != COVAPIInvalidRecordID && m.DetailTable_->FindRecordID(selected) && DetailGrid->isVisible() &&
          DetailGrid->isEnabled())
        DetailGrid->setFocus();
      else if (!m.DetailTable_->IsEmpty())
        m.DetailTable_->First();
    } else if (sender == FormDetailDS && DetailGrid->hasFocus() && !m.DetailTable_->IsEmpty()) {
      const int32_t row = m.DetailTable_->GetRecordID();
      // The comparison avoids a needless move and master refresh when the row already shows the
      // selected item.
      if (row != m.SelectedItemID()) {
        m.SelectionMasterTable_->FindRecordID(row);
        m.MasterTable_->Refresh();
      }
    }
  } catch (const Exception& error) {
    IGShowError(error.Message());
  }
  m_inDataChange = false;
  // A null field means that the record or the whole set changed. A change to a single field leaves
  // the group and item as they are, so nothing is published for it.
  if (!field) RefreshContext();
}

// Leaving the master grid posts a pending group edit, so that it is stored before the user works
// elsewhere. The event still goes on to the base class.
bool TOVItemGroupMembersForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && Members) {
    try {
      if (watched == MasterGrid && IsEditMode(Members->MasterTable_->State())) Members->MasterTable_->Post();
      if (watched == DetailGrid) UpdateRemoveButton();
    } catch (const Exception& error) {
      IGShowError(error.Message());
    }
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

// The item check runs when the drag enters a grid and its answer is kept in AcceptDrop. Moves
// within the grid repeat that answer without reading the dragged data again, and leaving the grid
// resets it.
bool TOVItemGroupMembersForm::GridDragOver(TOVDBGrid* grid, TObject* source, TDragState state) {
  if (!Members) return false;
  TOVItemGroupMembersDataModule& m = *Members;
  if (state == dsDragMove) return AcceptDrop;
  if (state == dsDragLeave) {
    if (grid == MasterGrid) m.MasterDS->SetEnabled(true);
    const bool answer = AcceptDrop;
    AcceptDrop = false;
    return answer;
  }
  // With the source off, the detail table does not follow as the cursor passes over the groups.
  // Leaving, dropping or ending the drag turns it on again.
  if (grid == MasterGrid) m.MasterDS->SetEnabled(false);
  AcceptDrop = false;
  try {
    TOVTable* table = grid == MasterGrid ? m.MasterTable_ : m.DetailTable_;
    if (GetReadOnlyApplet() || !source || source->ClassName() != QLatin1String("TOVDragObject") || !table->Active() ||
        table->IsEmpty())
      return false;
    ComPtr<IOVMasterData> dragged = DraggedMasterData(source);
    int32_t first = COVAPIInvalidRecordID;
    for (const QString& key : kIGItemKeys)
      if (const std::vector<int32_t> values = IGKeyValues(dragged.get(), key); !values.empty()) {
        first = values.front();
        break;
      }
    AcceptDrop = first != COVAPIInvalidRecordID && IDIsClass(first, WarehouseItemClass());
  } catch (const Exception& error) {
    IGShowError(error.Message());
  }
  return AcceptDrop;
}

// AcceptDrop has to be cleared on the way out even after an error, or Notified would go on
// ignoring the selector.
void TOVItemGroupMembersForm::GridDragDrop(TOVDBGrid* grid, TObject* source) {
  if (!Members) return;
  TOVItemGroupMembersDataModule& m = *Members;
  m.MasterDS->SetEnabled(true);
  if (source && source->ClassName() == QLatin1String("TOVDragObject")) {
    StartBusy();
    try {
      if (grid->isVisible() && grid->isEnabled()) grid->setFocus();
      ComPtr<IOVMasterData> dragged = DraggedMasterData(source);
      // Read once before the loop, so all dragged items go to the same group wherever the master
      // table stands after an item has been added.
      const int32_t group = m.GroupID();
      for (const QString& key : kIGItemKeys)
        for (int32_t item : IGKeyValues(dragged.get(), key)) AddDroppedItem(item, group);
      // The items follow the group again, the one dropped onto.
      m.MasterTable_->FindRecordID(group);
      // Closed and opened again so that the rows just added are read.
      m.DetailTable_->Close();
      m.DetailTable_->Open();
    } catch (const Exception& error) {
      IGShowError(error.Message());
    }
    EndBusy();
  }
  AcceptDrop = false;
}

// Puts the marked rows into the applet's own context, which the drag object carries: three marked
// rows give three values under BOWarehouseItem.Id. Refreshing stays set until GridEndDrag, because
// RefreshContext would clear that context and put back just the current row.
void TOVItemGroupMembersForm::GridStartDrag(TDragObject*& dragObject) {
  if (!Members) return;
  Refreshing = true;
  TBookmarkList& selected = DetailGrid->SelectedRows();
  SetSelectedItemCount(selected.Count());
  Members->MasterDS->SetEnabled(false);
  dragObject = new TOVDragObject(FormControler()->GetUnknown(), DetailGrid->GetDragImages(), DetailGrid);
  ComPtr<IOVMasterData> own = GetMasterInterface();
  TOVTable& detail = *Members->DetailTable_;
  // Reading the ids moves the detail table, so the current row is remembered here and restored
  // after the loop.
  const TBookmark current = detail.GetBookmark();
  for (int i = 0; i < selected.Count(); ++i) {
    detail.GotoBookmark(selected.Items(i));
    own->Add(kIGItemToken, 0, OleVariant(detail.GetRecordID()));
  }
  detail.GotoBookmark(current);
}

void TOVItemGroupMembersForm::GridEndDrag() {
  // The flag has to be cleared before RefreshContext, which would otherwise return at once and
  // leave the dragged items in the context.
  Refreshing = false;
  if (Members) Members->MasterDS->SetEnabled(true);
  RefreshContext();
}

// Three marked rows count as 3; with none marked, the current row counts as 1, and an empty table
// gives 0. The null field passed on makes DSDataChange treat the click as a change of record, so
// the context is published as well.
void TOVItemGroupMembersForm::DetailGridCellClick() {
  const int selected = DetailGrid->SelectedRows().Count();
  TOVTable* detail = Members ? Members->DetailTable_ : nullptr;
  SetSelectedItemCount(selected > 0 ? selected : (detail && detail->Active() && !detail->IsEmpty() ? 1 : 0));
  DSDataChange(FormDetailDS, nullptr);
  UpdateRemoveButton();
}

void TOVItemGroupMembersForm::RemoveButtonClick() {
  if (!Members) return;
  TOVTable& detail = *Members->DetailTable_;
  if (!detail.Active() || detail.IsEmpty()) return;
  StartBusy();
  try {
    TBookmarkList& selected = DetailGrid->SelectedRows();
    // The ids are gathered before anything is removed, because removing items changes the rows the
    // bookmarks point to. The marks are cleared for the same reason. With no marks, the current
    // row is taken.
    std::vector<int32_t> items;
    if (selected.Count() == 0) {
      items.push_back(detail.GetRecordID());
    } else {
      for (int i = 0; i < selected.Count(); ++i) {
        detail.GotoBookmark(selected.Items(i));
        items.push_back(detail.GetRecordID());
      }
      selected.Clear();
    }
    for (int32_t item : items) RemoveItem(item);
  } catch (const Exception& error) {
    IGShowError(error.Message());
  }
  // The removed items are no longer a selection, so the count returns to 0 and the next
  // RefreshContext clears the caption.
  SetSelectedItemCount(0);
  EndBusy();
}

void TOVItemGroupMembersForm::NotificationFromContainer(const QString& id, OleVariant& params, bool&) {
  // The container sends this to its pages with the index of the one now shown; a page acts when
  // the index is its own.
  if (id == ItemGroupingPageChangedToken && params.ToInteger() == Traits.PageIndex) PageShown();
}

void TOVItemGroupMembersForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // The view is stored before the base class decides on closing, so it is kept even if closing is
  // then refused. AfterConstruction reads it back under the same property name.
  if (SelectorForm && !GetIsClosing())
    WritePersistentProperty(Traits.SelectedViewProperty, OleVariant(SelectorForm->Get_SelectedView()));
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
}
