/*
 * Asks for one of three parameter kinds and hands the answer to the caller through two references.
 * Execute stores the addresses of the caller's variables and runs the dialog; the button handler
 * writes to them on OK and leaves them alone on Cancel. UpdateOkButton is the single place that
 * decides whether OK is available, so each change of kind or bucket ends in a call to it. A demand
 * coverage also needs a bucket, picked in a lookup dialog over a read-only table, and its id is
 * taken from that table's current record.
 */
#include "plugins/materialmanagement/OVAddIPPParameterModalForm_FRM.h"

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

namespace add_ipp_parameter {

// Nothing refers to this object by name: its constructor does the registering when the module's
// static objects are initialised. The lambda gives a new form its fixed size.
const TFormResourceRegistration addParameterResource(TOVAddIPPParameterModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(TOVAddIPPParameterModalForm::DialogWidth, TOVAddIPPParameterModalForm::DialogHeight);
});

// Stored without the form's name in front, unlike the position keys. Changing the text would lose
// the user's remembered choice.
const QString kItemIndexProperty = QStringLiteral("NewParamRadioGroup_ItemIndex");

}  // namespace add_ipp_parameter

using namespace add_ipp_parameter;

TOVAddIPPParameterModalForm::TOVAddIPPParameterModalForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetName(QStringLiteral("OVAddIPPParameterModalForm"));
  // Not resizable.
  SetConstraints({DialogWidth, DialogHeight, DialogWidth, DialogHeight});
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  NewParamRadioGroup = new TOVRadioGroup(this, this);
  NewParamRadioGroup->SetName(QStringLiteral("NewParamRadioGroup"));
  NewParamRadioGroup->SetCaption(QString());
  NewParamRadioGroup->SetBounds(8, 8, DialogWidth - 16, 84);
  // The order has to match the enum MinQuantityItem, SafetyStockItem, DemandCoverageItem and the
  // kTypes array in the button handler, as all three are tied together by the item index alone.
  for (const char* item : {"New Minimum Quantity Parameter", "New Safety Stock Parameter", "New Demand Coverage Parameter"})
    NewParamRadioGroup->Items().Add(QString::fromLatin1(item));
  NewParamRadioGroup->SetItemIndex(MinQuantityItem);
  // Attached after the initial index is set, because the handler reaches UpdateOkButton, which
  // uses the bucket label and edit that are created further down.
  NewParamRadioGroup->OnClick = [this](TObject* sender) { NewParamRadioGroupClick(sender); };
  BucketLabel = MakeControl<TLabel>(this, this, QStringLiteral("BucketLabel"), 16, 107, 50, 13);
  BucketLabel->SetCaption(QStringLiteral("Bucket:"));
  BucketTypeButtonEdit = MakeControl<TOVButtonEdit>(this, this, QStringLiteral("BucketTypeButtonEdit"), 70, 104, 200, 21);
  BucketTypeButtonEdit->OnButtonClick = [this](TObject* sender) { BucketTypeButtonEditButtonClick(sender); };
  BucketTypeButtonEdit->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState) {
    BucketTypeButtonEditKeyPress(sender, key);
  };

  BucketTypeTable_ = MakeComponent<TOVTable>(*this, QStringLiteral("BucketTypeTable_"));
  BucketTypeTable_->SetTableName(QStringLiteral("BOBucketType"));
  BucketTypeTable_->SetReadOnly(true);
  BucketTypeLookupDialog = new TOVDBLookupDialog(this);
  BucketTypeLookupDialog->SetName(QStringLiteral("BucketTypeLookupDialog"));
  BucketTypeLookupDialog->Set_DialogCaption(QStringLiteral("Bucket Selector"));
  BucketTypeLookupDialog->Set_PromptCaption(QStringLiteral("&Search for Bucket Code"));
  BucketTypeLookupDialog->Set_KeyFieldName(QStringLiteral("code"));
  for (auto [field, title, width] : {std::tuple{"code", "Code", 70}, std::tuple{"description", "Description", 100}}) {
    TColumn* column = BucketTypeLookupDialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Marks the two columns as custom, so they are used in place of columns generated from the
  // table's fields.
  BucketTypeLookupDialog->Get_Columns().SetState(csCustomized);
  BucketTypeLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  BucketTypeLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  BucketTypeLookupDialog->Set_ReadOnly(true);
  BucketTypeLookupDialog->Set_BorderStyle(bsSizeToolWin);
  BucketTypeLookupDialog->Set_AutoLocate(false);
  BucketTypeLookupDialog->Set_DataSet(BucketTypeTable_);
}

TOVAddIPPParameterModalForm::~TOVAddIPPParameterModalForm() { BucketTypeTable_->Close(); }

void TOVAddIPPParameterModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  // The fields are set up before the table is opened, which happens in BeforeFormIsVisible or on
  // the first click of the lookup button.
  BucketTypeTable_->AddFieldByName(QStringLiteral("code"))->SetRequired(true);
  BucketTypeTable_->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
  BucketTypeTable_->AddFieldByName(QStringLiteral("description"));
  UpdateOkButton();
}

void TOVAddIPPParameterModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const auto read = [this](const QString& name, int fallback) {
    return ReadPersistentPropertyWithDefault(name, OleVariant(fallback)).ToInteger();
  };
  // Only the position is restored; the size is the fixed one. Without a saved position the dialog
  // is centred: on a 1920 by 1080 screen, (1920 - 300) / 2 = 810 and (1080 - 200) / 2 = 440.
  SetBounds(read(Name() + QStringLiteral("_Left"), (Screen().Width() - DialogWidth) / 2),
            read(Name() + QStringLiteral("_Top"), (Screen().Height() - DialogHeight) / 2), DialogWidth, DialogHeight);
  const int item = read(kItemIndexProperty, MinQuantityItem);
  // A stored index outside 0 to 2 falls back to the minimum quantity, so a saved 5 selects item 0.
  NewParamRadioGroup->SetItemIndex(item >= MinQuantityItem && item <= DemandCoverageItem ? item : MinQuantityItem);
  // A restored demand coverage starts with an empty bucket edit, so only Cancel is enabled until a
  // bucket is picked.
  UpdateOkButton();
}

void TOVAddIPPParameterModalForm::SaveClassContext() {
  TOVDataModalForm::SaveClassContext();
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(kItemIndexProperty, OleVariant(int32_t(NewParamRadioGroup->ItemIndex())));
}

void TOVAddIPPParameterModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  if (BucketTypeTable_->Transaction() && !BucketTypeTable_->Active()) BucketTypeTable_->Open();
}

// Both variables must outlive the modal loop, since their addresses are kept in members and
// written from the button handler. Their contents are unchanged unless the result is mrOk.
int TOVAddIPPParameterModalForm::Execute(int32_t& classType, int32_t& bucketTypeID) {
  m_classType = &classType;
  m_bucketTypeID = &bucketTypeID;
  return ShowModal();
}

// Item 0 or 1 enables OK at once; item 2 does so when the bucket edit has text; with no item
// chosen, index -1, only Cancel remains. The bucket controls are enabled for item 2 alone.
void TOVAddIPPParameterModalForm::UpdateOkButton() {
  const bool coverage = NewParamRadioGroup->ItemIndex() == DemandCoverageItem;
  BucketLabel->setEnabled(coverage);
  BucketTypeButtonEdit->SetEnabled(coverage);
  const bool ok = (NewParamRadioGroup->ItemIndex() >= MinQuantityItem && !coverage) ||
                  (coverage && !BucketTypeButtonEdit->Text().isEmpty());
  ModalButtonBar->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVAddIPPParameterModalForm::NewParamRadioGroupClick(TObject*) { UpdateOkButton(); }

void TOVAddIPPParameterModalForm::BucketTypeButtonEditButtonClick(TObject*) {
  if (!BucketTypeTable_->Active()) BucketTypeTable_->Open();
  // Moves the table to the bucket already shown, so that the lookup starts from the current
  // choice.
  if (const QString text = BucketTypeButtonEdit->Text(); !text.isEmpty())
    BucketTypeTable_->Locate(QStringLiteral("code"), OleVariant(text), {});
  if (BucketTypeLookupDialog->Execute())
    BucketTypeButtonEdit->SetText(BucketTypeTable_->FieldByName(QStringLiteral("code"))->AsString());
  UpdateOkButton();
}

// Zeroing the key discards it, so the text can change only through the lookup dialog.
void TOVAddIPPParameterModalForm::BucketTypeButtonEditKeyPress(TObject*, uint16_t& key) { key = 0; }

void TOVAddIPPParameterModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    return;
  }
  if (button != ovmbOk) return;
  // Indexed by radio item, and the type numbers do not rise with it: item 2, the demand coverage,
  // gives 175.
  static constexpr int32_t kTypes[] = {MinQuantityParameterType, SafetyStockParameterType, DemandCoverageParameterType};
  const int item = NewParamRadioGroup->ItemIndex();
  // Keeps an index of -1 from reading outside kTypes; the dialog then stays open because no modal
  // result is set.
  if (item < MinQuantityItem || item > DemandCoverageItem) return;
  const int32_t type = kTypes[item];
  if (m_classType) *m_classType = type;
  if (m_bucketTypeID)
    *m_bucketTypeID = type == DemandCoverageParameterType && BucketTypeTable_->Active() && !BucketTypeTable_->IsEmpty()
                          ? BucketTypeTable_->GetRecordID()
                          : COVAPIInvalidRecordID;
  SetModalResult(mrOk);
}
