/*
 * Builds and runs the criteria inputs of a promising page: item, quantity, project and warehouse,
 * with the lookup tables and dialogs behind them, plus the result's status mark and columns. The
 * Make methods create the controls and keep the edits as members; ConnectCriteria attaches the
 * handlers and so has to run after them. Typed codes and dialog choices end up in ItemID,
 * ProjectID and WarehouseID, and the handlers then call SetControlState. Project and warehouse are
 * looked up among the rows of the item, which is why choosing another item clears both.
 */
#include "plugins/demandmanagement/OVPromisingCriteria_FRM.h"

#include <QtCore/QEvent>
#include <QtCore/QLocale>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"
#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

const TFormResourceRegistration criteriaResource(TOVPromisingCriteriaForm::StaticClass(), [](TComponent&) {});

constexpr int32_t SInvalidItem = 13699;
constexpr int32_t SDemandFulfilled = 13703;
constexpr int32_t SDemandNotFulfilled = 13704;

struct TLookupColumn {
  const char* field;
  const char* title;
  int width;
};

}  // namespace

// Creates the tables closed; the handlers open them when a lookup is needed. Only the alternative
// item dialog gets its data set here, the others in AfterConstruction.
TOVPromisingCriteriaForm::TOVPromisingCriteriaForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  auto table = [this](const char* name, const char* cls) {
    auto* made = new TOVTable(this);
    made->SetName(QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(cls));
    made->SetReadOnly(true);
    return made;
  };
  Lkp_ItemTable_ = table("Lkp_ItemTable_", "BOItem");
  ItemDS = new TDataSource(this);
  ItemDS->SetName(QStringLiteral("ItemDS"));
  ItemDS->SetDataSet(Lkp_ItemTable_);
  Lkp_AlternativeItemTable_ = table("Lkp_AlternativeItemTable_", "BOAlternativeItem");
  Lkp_AlternativeItemTable_->SetIndexName(QStringLiteral("alternativeOfWarehouseItemPV"));
  // Makes the alternatives a detail of the item table, so the rows listed depend on the item
  // table's current record. ItemCodeEditAltBtnClick moves that record before it opens this table.
  Lkp_AlternativeItemTable_->SetMasterSource(ItemDS);
  ProjectWarehouseSKUItemTable_ = table("ProjectWarehouseSKUItemTable_", "BOProjectWarehouseSKUItem");
  // Lists a project once even if several rows of the class refer to it.
  ProjectWarehouseSKUItemTable_->DistinctFields().Add()->SetFieldName(QStringLiteral("projectP"));
  ProjectWarehouseSKUItemTable_->SortFields().Add()->SetFieldName(QStringLiteral("projectP.code"));
  WarehouseItemTable_ = table("WarehouseItemTable_", "BOWarehouseItem");
  // Distinct and sorted by the same field that WarehouseLookupDialog uses as its key.
  WarehouseItemTable_->DistinctFields().Add()->SetFieldName(QStringLiteral("warehouseP.uniqueCode"));
  WarehouseItemTable_->SortFields().Add()->SetFieldName(QStringLiteral("warehouseP.uniqueCode"));

  // Must exist before the first dialog is made, because the dialog lambda adds entries to it.
  OrderPromisingIniOut = new TIniOut(this);
  OrderPromisingIniOut->SetName(QStringLiteral("OrderPromisingIniOut"));
  OrderPromisingIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  auto dialog = [this](const char* name, const char* caption, const char* prompt, const char* key,
                       std::initializer_list<TLookupColumn> columns) {
    auto* made = new TOVDBLookupDialog(this);
    made->SetName(QString::fromLatin1(name));
    made->Set_DialogCaption(QString::fromLatin1(caption));
    made->Set_PromptCaption(QString::fromLatin1(prompt));
    made->Set_OkCaption(QStringLiteral("&OK"));
    made->Set_CancelCaption(QStringLiteral("&Cancel"));
    for (const TLookupColumn& spec : columns) {
      TColumn* column = made->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(spec.field));
      column->Title().SetCaption(QString::fromLatin1(spec.title));
      column->SetWidth(spec.width);
    }
    // Marks the columns as set by hand, so the ones added above are used in place of columns
    // derived from the data set's fields.
    made->Get_Columns().SetState(csCustomized);
    made->Set_KeyFieldName(QString::fromLatin1(key));
    made->Set_ReadOnly(true);
    // Registers the position and size under the dialog's own name, so the dialogs don't share
    // them. The first entry of the item dialog reads "ItemLookupDialog;DlgLeft;200;;;0;0".
    for (const char* bound : {"DlgLeft;200", "DlgTop;200", "DlgWidth;400", "DlgHeight;400"})
      OrderPromisingIniOut->Items().Add(
          QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(name), QString::fromLatin1(bound)));
    return made;
  };
  ItemLookupDialog = dialog("ItemLookupDialog", "Item Selector", "&Search for Item Code:", "code",
                            {{"code", "Code", 100}, {"cls", "Level", 100}});
  AlternativeItemLookupDialog =
      dialog("AlternativeItemLookupDialog", "Alternative Item Selector", "&Search for Alternative Item Code:",
             "alternativeItemP.code",
             {{"alternativeItemP.code", "Code", 100}, {"alternativeItemP.description", "Description", 150}});
  AlternativeItemLookupDialog->Set_DataSet(Lkp_AlternativeItemTable_);
  ProjectLookupDialog = dialog("ProjectLookupDialog", "Project Selector", "&Search for Project Code:", "projectP.code",
                               {{"projectP.code", "Code", 100}, {"projectP.description", "Description", 150}});
  WarehouseLookupDialog =
      dialog("WarehouseLookupDialog", "Warehouse Selector", "&Search for Warehouse Code:", "warehouseP.uniqueCode",
             {{"warehouseP.code", "Code", 100}, {"siteP.code", "Site", 100}, {"warehouseP.description", "Description", 150}});
}

void TOVPromisingCriteriaForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // The invalid id stands for "nothing chosen" in all three members.
  ItemID = ProjectID = WarehouseID = COVAPIInvalidRecordID;
  // Kept for two decisions: with this schema the project dialog gets no data set, and only with it
  // does the alternative item button do anything.
  m_ktv = IsKTVSchema(GetSession().get());
  ItemLookupDialog->Set_DataSet(Lkp_ItemTable_);
  WarehouseLookupDialog->Set_DataSet(WarehouseItemTable_);
  if (!m_ktv) ProjectLookupDialog->Set_DataSet(ProjectWarehouseSKUItemTable_);
}

// Returns the parts of the frame to the caller. Apply and Clear have no click handler yet, so the
// caller has to attach them.
TOVPromisingCriteriaForm::TCriteriaFrame TOVPromisingCriteriaForm::MakeCriteriaFrame(const QString& title,
                                                                                 const char* panelName,
                                                                                 const char* buttonsName,
                                                                                 const char* boxName) {
  TCriteriaFrame frame{};
  frame.Panel = MakeControl<TOVShrinkPanel>(this, this, QString::fromLatin1(panelName));
  frame.Panel->SetBounds(0, 0, 800, 150);
  frame.Panel->SetAlign(alTop);
  frame.Panel->SetTitle(title);
  frame.Panel->SetTitlePanelHeight(20);
  frame.Buttons = MakeControl<TPanel>(this, frame.Panel, QString::fromLatin1(buttonsName));
  // Fits the panel's 800 by 150: 740 + 60 reaches the right edge, and 20 for the title plus 130
  // gives the full height.
  frame.Buttons->SetBounds(740, 20, 60, 130);
  frame.Buttons->SetAlign(alRight);
  frame.Buttons->SetBevelOuter(bvNone);
  auto button = [&](const char* name, const char* hint, int left) {
    auto* made = MakeControl<TSpeedButton>(this, frame.Buttons, QString::fromLatin1(name), left, 6, 23, 22);
    made->SetHint(QString::fromLatin1(hint));
    made->SetShowHint(true);
    made->SetFlat(true);
    return made;
  };
  frame.Apply = button("ApplyButton", "Apply", 4);
  frame.Clear = button("ClearButton", "Clear Result", 30);
  frame.Box = MakeControl<TScrollBox>(this, frame.Panel, QString::fromLatin1(boxName));
  frame.Box->SetAlign(alClient);
  // No vertical bar is needed: a group from CriteriaGroup ends at 2 + 120 = 122, within the 130
  // left under the title.
  frame.Box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return frame;
}

TGroupBox* TOVPromisingCriteriaForm::CriteriaGroup(QWidget* area, const char* name, const char* caption, int left,
                                                  int width) {
  auto* made = MakeControl<TGroupBox>(this, area, QString::fromLatin1(name), left, 2, width, 120);
  made->SetCaption(QString::fromLatin1(caption));
  return made;
}

TRadioButton* TOVPromisingCriteriaForm::CriteriaChoice(TGroupBox* group, const char* name, const char* caption,
                                                       int top, std::vector<TRadioButton*>& radios) {
  // The width is taken from the group at this moment, so the group must have its final width
  // before its choices are added. It leaves 6 pixels free on the right.
  auto* made = MakeControl<TRadioButton>(this, group, QString::fromLatin1(name), 10, top, group->Width() - 16, 17);
  made->SetCaption(QString::fromLatin1(caption));
  // Collects the buttons in the order of the calls, so the caller can treat the choices as one
  // list.
  radios.push_back(made);
  return made;
}

// Returns just the labels. The two edits go into the members ItemCodeEdit and QtyEdit, where
// ConnectCriteria and the handlers find them, so a second call would replace those pointers.
TOVPromisingCriteriaForm::TItemCriteria TOVPromisingCriteriaForm::MakeItemCriteria(TGroupBox* group,
                                                                                   const char* codeLabelName,
                                                                                   int editWidth) {
  TItemCriteria made{};
  made.CodeLabel = MakeControl<TLabel>(this, group, QString::fromLatin1(codeLabelName), 10, 20, 60, 13);
  made.CodeLabel->SetCaption(QStringLiteral("Code:"));
  ItemCodeEdit = MakeControl<TOVButtonEdit>(this, group, QStringLiteral("ItemCodeEdit"), 10, 36, editWidth, 21);
  made.QtyLabel = MakeControl<TLabel>(this, group, QStringLiteral("QtyLabel"), 10, 62, 60, 13);
  made.QtyLabel->SetCaption(QStringLiteral("Quantity:"));
  QtyEdit = MakeControl<TEdit>(this, group, QStringLiteral("QtyEdit"), 10, 78, editWidth, 21);
  return made;
}

TOVPromisingCriteriaForm::TProjectCriteria TOVPromisingCriteriaForm::MakeProjectCriteria(
    TGroupBox* group, int editWidth, std::vector<TRadioButton*>& radios) {
  TProjectCriteria made{};
  made.Without = CriteriaChoice(group, "WithoutProjectRadioButton", "None", 22, radios);
  // The start state matches ProjectID, which begins as invalid.
  made.Without->SetChecked(true);
  made.Specific = CriteriaChoice(group, "SpecificProjectRadioButton", "Specific Project:", 44, radios);
  SpecificProjectEdit =
      MakeControl<TOVButtonEdit>(this, group, QStringLiteral("SpecificProjectEdit"), 26, 66, editWidth, 21);
  return made;
}

TOVPromisingCriteriaForm::TResultStatus TOVPromisingCriteriaForm::MakeResultStatus(QWidget* result,
                                                                                   const char* labelName,
                                                                                   const char* markName) {
  TResultStatus made{};
  made.Panel = MakeControl<TPanel>(this, result, QStringLiteral("ResultStatusPanel"));
  made.Panel->SetBounds(0, 0, 400, 30);
  made.Panel->SetAlign(alTop);
  made.Panel->SetBevelOuter(bvNone);
  made.Label = MakeControl<TLabel>(this, made.Panel, QString::fromLatin1(labelName), 8, 8, 40, 13);
  made.Label->SetCaption(QStringLiteral("Status:"));
  made.Mark = MakeControl<TShape>(this, made.Panel, QString::fromLatin1(markName), 52, 4, 20, 20);
  made.Mark->SetShowHint(true);
  // Stays hidden until ShowDemandStatus has a result to show.
  made.Mark->SetVisible(false);
  return made;
}

void TOVPromisingCriteriaForm::AddResultColumns(TOVDBGrid* grid, std::initializer_list<TResultColumn> columns,
                                                bool rightTitles) {
  for (const TResultColumn& spec : columns) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(spec.field));
    column->Title().SetCaption(QString::fromLatin1(spec.title));
    column->SetWidth(spec.width);
    // Compares the whole field name, so a longer path that merely ends in "quantity" keeps its
    // default alignment.
    if (QLatin1String(spec.field) == QLatin1String("quantity")) {
      column->SetAlignment(taRightJustify);
      if (rightTitles) column->Title().SetAlignment(taRightJustify);
    }
  }
  grid->Columns().SetState(csCustomized);
}

TPopupMenu* TOVPromisingCriteriaForm::AddAutoNavPopupMenu(TOVDBGrid* grid) {
  auto* menu = new TPopupMenu(this);
  menu->SetName(QStringLiteral("AutoNavPopupMenu"));
  // Filled each time the menu opens, not once when it is made, so the entries are worked out for
  // the moment of the click.
  menu->OnPopup = [this, menu](TObject*) {
    FillAutoNavPopupMenu(menu, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(menu, nullptr);
  };
  grid->SetPopupMenu(menu);
  return menu;
}

// ItemCodeEdit and SpecificProjectEdit are used unchecked and must have been created. The
// warehouse and quantity edits are optional, and a page without them leaves the pointers null.
void TOVPromisingCriteriaForm::ConnectCriteria() {
  ItemCodeEdit->OnChange = [this](TObject*) { ItemCodeEditChange(); };
  ItemCodeEdit->OnButtonClick = [this](TObject*) { ItemCodeEditButtonClick(); };
  ItemCodeEdit->OnAltBtnClick = [this](TObject*) { ItemCodeEditAltBtnClick(); };
  // The filter goes on the inner field, since that is the object eventFilter compares with.
  ItemCodeEdit->EditField()->installEventFilter(this);
  // The text can't be typed, so it comes from the lookup dialog together with ProjectID and the
  // two stay in step.
  SpecificProjectEdit->SetAllowKeyEdit(false);
  SpecificProjectEdit->OnButtonClick = [this](TObject*) { SpecificProjectEditButtonClick(); };
  SpecificProjectEdit->EditField()->installEventFilter(this);
  if (SpecificWarehouseEdit) {
    SpecificWarehouseEdit->SetAllowKeyEdit(false);
    SpecificWarehouseEdit->OnButtonClick = [this](TObject*) { SpecificWarehouseEditButtonClick(); };
    SpecificWarehouseEdit->EditField()->installEventFilter(this);
  }
  if (QtyEdit) {
    // Set before OnChange is attached, so the initial 0 doesn't call SetControlState while the
    // page is still being built.
    QtyEdit->SetText(QStringLiteral("0"));
    QtyEdit->OnChange = [this](TObject*) { SetControlState(); };
    QtyEdit->OnKeyPress = [](TObject*, QChar& key) { QtyEditKeyPress(key); };
    QtyEdit->installEventFilter(this);
  }
}

// Turns focus changes into the enter and exit handlers. The event is then passed to the base
// class, so the edits still handle their focus themselves.
bool TOVPromisingCriteriaForm::eventFilter(QObject* watched, QEvent* event) {
  auto editOf = [](TOVButtonEdit* edit) -> QObject* { return edit ? edit->EditField() : nullptr; };
  // The null test on watched matters: a page without a warehouse or quantity edit has null
  // pointers here, and a null watched would compare equal to them.
  if (watched && event->type() == QEvent::FocusOut) {
    if (watched == editOf(ItemCodeEdit)) ItemCodeEditExit();
    else if (watched == QtyEdit) QtyEditExit();
    else if (watched == editOf(SpecificProjectEdit) || watched == editOf(SpecificWarehouseEdit)) SetControlState();
  } else if (watched && event->type() == QEvent::FocusIn && watched == QtyEdit) {
    QtyEditEnter();
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

QString TOVPromisingCriteriaForm::Text(int32_t id, const char* fallback) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// Null, empty and non-integer values all give the fallback. With fallback 0, "12" gives 12 and
// "2.5" gives 0, because toInt rejects the whole text.
int IntegerOf(const OleVariant& value, int fallback) {
  bool ok = false;
  const int number = value.IsNull() || value.IsEmpty() ? fallback : value.ToString().toInt(&ok);
  return ok ? number : fallback;
}

// The result is told by shape and hint as well as by colour, so it can be read without telling
// green from red.
void TOVPromisingCriteriaForm::ShowDemandStatus(TShape* shape, bool fulfilled) {
  shape->Brush().SetColor(fulfilled ? clLime : clRed);
  shape->SetShape(fulfilled ? stCircle : stSquare);
  shape->SetHint(fulfilled ? Text(SDemandFulfilled, "Demand can be fulfilled")
                           : Text(SDemandNotFulfilled, "Demand cannot be fulfilled"));
  shape->SetVisible(true);
}

// Expects the form to sit in a host panel directly on a tab sheet, as TOVOrderPromisingForm
// arranges it. Under any other parent the answer is false.
bool TOVPromisingCriteriaForm::ShownOnActivePage() const {
  QWidget* host = parentWidget();
  auto* sheet = host ? dynamic_cast<TTabSheet*>(host->parentWidget()) : nullptr;
  return sheet && sheet->PageControl() && sheet->PageControl()->ActivePage() == sheet && isVisible();
}

// Gives COVAPIInvalidDateTime if the document doesn't offer the interface, so a caller has to test
// for that value before using the date.
TDateTime TOVPromisingCriteriaForm::LastOnHandUpdate() {
  ComPtr<IOVQuorvinDocumentForm> document = QueryTo<IOVQuorvinDocumentForm>(GetDocumentForm().get());
  return document ? TDateTime(document->Get_LastOnHandUpdate()) : COVAPIInvalidDateTime;
}

// ---- the item

void TOVPromisingCriteriaForm::ForgetProjectAndWarehouse() {
  // Ids and texts are cleared together, so no code stays on screen for a choice that is gone. The
  // warehouse edit may not exist on this page.
  ProjectID = WarehouseID = COVAPIInvalidRecordID;
  SpecificProjectEdit->SetText(QString());
  if (SpecificWarehouseEdit) SpecificWarehouseEdit->SetText(QString());
}

void TOVPromisingCriteriaForm::ChooseItem(int32_t id, const QString& code) {
  // Compared before ItemID is overwritten. Choosing the same item again keeps the project and
  // warehouse.
  if (id != ItemID) ForgetProjectAndWarehouse();
  ItemID = id;
  // A null string means "leave the edit alone", which differs from an empty one. ItemCodeEditExit
  // passes null because the user has already typed the code.
  if (!code.isNull()) ItemCodeEdit->SetText(code);
}

void TOVPromisingCriteriaForm::ItemCodeEditExit() {
  // While the form closes, losing focus must not open a table or show a message.
  if (GetIsClosing()) return;
  const QString code = ItemCodeEdit->Text();
  if (!code.isEmpty()) {
    if (!Lkp_ItemTable_->Active()) Lkp_ItemTable_->Open();
    if (Lkp_ItemTable_->Locate(QStringLiteral("code"), OleVariant(code), {})) {
      ChooseItem(Lkp_ItemTable_->GetRecordID(), QString());
    } else {
      ItemID = COVAPIInvalidRecordID;
      // Updates the controls before the message appears, so they already reflect the missing item
      // while it is open.
      SetControlState();
      LocShowMessage(Text(SInvalidItem, "Invalid Item"));
      if (ItemCodeEdit->isVisible()) ItemCodeEdit->EditField()->setFocus();
      return;
    }
  } else {
    // An emptied code counts as choosing no item, so the project and warehouse picked for the old
    // one go too.
    ItemID = COVAPIInvalidRecordID;
    ForgetProjectAndWarehouse();
  }
  SetControlState();
}

void TOVPromisingCriteriaForm::ItemCodeEditChange() {
  // Typing isn't looked up character by character. The code is resolved when the edit loses focus,
  // and here only an emptied text takes effect, dropping the item at once.
  if (!ItemCodeEdit->Text().isEmpty()) return;
  ItemID = COVAPIInvalidRecordID;
  SetControlState();
}

void TOVPromisingCriteriaForm::ItemCodeEditButtonClick() {
  if (!Lkp_ItemTable_->Active()) Lkp_ItemTable_->Open();
  // Passes the text already in the edit as the value to locate, so the dialog can open at that
  // code.
  ItemLookupDialog->LocateValue = OleVariant(ItemCodeEdit->Text());
  // The dialog works on Lkp_ItemTable_ itself, so after OK the table's current record is the
  // chosen item. Cancel leaves ItemID as it was.
  if (ItemLookupDialog->Execute())
    ChooseItem(Lkp_ItemTable_->GetRecordID(), Lkp_ItemTable_->FieldByName(QStringLiteral("code"))->AsString());
  SetControlState();
}

void TOVPromisingCriteriaForm::ItemCodeEditAltBtnClick() {
  if (!m_ktv) return;
  if (!Lkp_ItemTable_->Active()) Lkp_ItemTable_->Open();
  // Moves the master record to the chosen item, so that the detail table lists the alternatives of
  // that item.
  if (IsChosen(ItemID)) Lkp_ItemTable_->FindRecordID(ItemID);
  // The fields are added once, before the first Open. Finding the code field shows that an earlier
  // click has done it.
  if (!Lkp_AlternativeItemTable_->FindField(QStringLiteral("alternativeItemP.code")))
    for (const char* path : {"alternativeItemP", "alternativeItemP.code", "alternativeItemP.description"})
      Lkp_AlternativeItemTable_->AddFieldByName(QString::fromLatin1(path));
  Lkp_AlternativeItemTable_->Open();
  AlternativeItemLookupDialog->LocateValue = OleVariant(ItemCodeEdit->Text());
  // OK can also be pressed on an empty list, where there is no record to read. The chosen
  // alternative then replaces the item, with the usual effect on project and warehouse.
  if (AlternativeItemLookupDialog->Execute() && !Lkp_AlternativeItemTable_->IsEmpty())
    ChooseItem(Lkp_AlternativeItemTable_->FieldByName(QStringLiteral("alternativeItemP"))->AsInteger(),
               Lkp_AlternativeItemTable_->FieldByName(QStringLiteral("alternativeItemP.code"))->AsString());
  Lkp_AlternativeItemTable_->Close();
  SetControlState();
}

// ---- project and warehouse

namespace {

// Reopens the lookup table on the rows of the item (all rows without one).
void OpenForItem(TOVTable* table, int32_t item, std::initializer_list<const char*> fields) {
  // Closed first because the filter and the fields are about to change. Clearing the filter keeps
  // the condition of the previous item from being combined with the new one.
  table->Close();
  table->Filter().Clear();
  if (IsChosen(item))
    TOVDemandPlanGridForm::AddAndCondition(table, QStringLiteral("itemP"), OleVariant(item), ovapicoEqual);
  // The first path stands for the whole list: if it is present, all were added by an earlier call.
  // The list must therefore not be empty, and its first path must not be added elsewhere on its
  // own.
  if (!table->FindField(QString::fromLatin1(*fields.begin())))
    for (const char* path : fields) table->AddFieldByName(QString::fromLatin1(path));
  table->Open();
}

QString FocusedText(TOVDBLookupDialog* dialog) {
  const OleVariant value = dialog->Get_FocusedValue();
  return value.IsNull() || value.IsEmpty() ? QString() : value.ToString();
}

}  // namespace

void TOVPromisingCriteriaForm::SpecificProjectEditButtonClick() {
  TOVTable* table = ProjectWarehouseSKUItemTable_;
  OpenForItem(table, ItemID, {"projectP.code", "itemP", "projectP.description", "projectP"});
  ProjectLookupDialog->LocateValue = OleVariant(SpecificProjectEdit->Text());
  // With Cancel or an empty list, the earlier project and its text stay.
  if (ProjectLookupDialog->Execute() && !table->IsEmpty()) {
    ProjectID = table->FieldByName(QStringLiteral("projectP"))->AsInteger();
    SpecificProjectEdit->SetText(FocusedText(ProjectLookupDialog));
  }
  SetControlState();
  // Comes last because the project id and the focused text are read while the table is open.
  table->Close();
}

void TOVPromisingCriteriaForm::SpecificWarehouseEditButtonClick() {
  TOVTable* table = WarehouseItemTable_;
  OpenForItem(table, ItemID,
              {"warehouseP.uniqueCode", "id", "code", "warehouseP", "description", "warehouseP.code",
               "warehouseP.description", "siteP", "siteP.code", "siteP.description", "itemP"});
  WarehouseLookupDialog->LocateValue = OleVariant(SpecificWarehouseEdit->Text());
  if (WarehouseLookupDialog->Execute() && !table->IsEmpty()) {
    // The id is read from the row, while the edit shows the dialog's focused value. The table
    // stays open afterwards, and OpenForItem closes it before the next lookup.
    WarehouseID = table->FieldByName(QStringLiteral("warehouseP"))->AsInteger();
    SpecificWarehouseEdit->SetText(FocusedText(WarehouseLookupDialog));
  }
  SetControlState();
}

// ---- the quantity

void TOVPromisingCriteriaForm::QtyEditKeyPress(QChar& key) {
  // Copy, backspace, paste, cut and escape pass with the digits and the separator.
  static const QString control = QStringLiteral("\x03\x08\x16\x18\x1b");
  // isDigit also accepts digits of other scripts, so the code limit narrows it to 0 to 9.
  if (key.isDigit() && key.unicode() < 128) return;
  // The separator follows the locale, as the parsing in Quantity does. A minus sign or a group
  // separator typed by hand is not let through.
  if (key == QLocale().decimalPoint().front() || control.contains(key)) return;
  // A null character tells the edit to ignore the key.
  key = QChar();
}

// Parses with the user's locale: where the comma is the decimal point, "2,5" gives 2.5. An empty
// or unreadable text returns false, so value must not be used then.
bool TOVPromisingCriteriaForm::Quantity(double& value) const {
  bool ok = false;
  value = QLocale().toDouble(QtyEdit->Text().trimmed(), &ok);
  return ok;
}

void TOVPromisingCriteriaForm::QtyEditEnter() {
  // Notes the quantity when the edit gets the focus, so QtyEditExit has something to go back to.
  // An unreadable text is remembered as 0.
  if (!Quantity(RememberedQuantity)) RememberedQuantity = 0;
}

void TOVPromisingCriteriaForm::QtyEditExit() {
  double value = 0;
  // The key filter doesn't look at pasted text, so the value is checked again here. If 12 is
  // replaced by a pasted "abc" or "-3", the edit shows 12 again; 0 is accepted.
  if (!Quantity(value) || value < 0) {
    QLocale locale;
    // Keeps the restored text in the form a user can type: 1500 comes back as "1500", without a
    // group separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QtyEdit->SetText(locale.toString(RememberedQuantity, 'g', 15));
  }
  SetControlState();
}
