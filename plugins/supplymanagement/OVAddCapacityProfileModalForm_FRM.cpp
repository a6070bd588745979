/*
 * Builds and runs a small fixed-size modal dialog that collects a cost, a unit of measure and a
 * category. The constructor lays out the controls and creates two tables with a lookup dialog on
 * each; AfterConstruction adds their fields and BeforeFormIsVisible opens them. ExecuteAddProfile
 * keeps pointers to the caller's variables and shows the dialog. A lookup choice passes through
 * Choose into its edit and may enable OK, and the OK handler copies the cost and the current
 * record IDs of the two tables through those pointers.
 */
#include "plugins/supplymanagement/OVAddCapacityProfileModalForm_FRM.h"

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/supplymanagement/OVFormName_UNT.h"
#include "services/param/OVParamService_TLB.h"

namespace {

const TFormResourceRegistration addProfileResource(TOVAddCapacityProfileModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(TOVAddCapacityProfileModalForm::DialogWidth,
                                   TOVAddCapacityProfileModalForm::DialogHeight);
});

TOVDBLookupDialog* MakeLookup(TOVAddCapacityProfileModalForm& form, const char* name, TOVTable* table,
                              const char* caption, const char* prompt) {
  // The form is passed as the owner, so the callers keep a plain pointer and don't delete the
  // dialog.
  auto* dialog = new TOVDBLookupDialog(&form);
  dialog->SetName(QString::fromLatin1(name));
  dialog->Set_DataSet(table);
  dialog->Set_DialogCaption(QString::fromLatin1(caption));
  dialog->Set_PromptCaption(QString::fromLatin1(prompt));
  dialog->Set_OkCaption(QStringLiteral("&OK"));
  dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  for (auto [field, title, width] : {std::tuple{"code", "Code", 60}, std::tuple{"description", "Description", 1000}}) {
    TColumn* column = dialog->Get_Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // With csCustomized the two columns added above stay as they are; VCL would otherwise make one
  // for each field of the dataset, id included.
  dialog->Get_Columns().SetState(csCustomized);
  dialog->Set_KeyFieldName(QStringLiteral("code"));
  dialog->Set_ReadOnly(true);
  dialog->Set_BorderStyle(bsSizeToolWin);
  return dialog;
}

}  // namespace

TOVAddCapacityProfileModalForm::TOVAddCapacityProfileModalForm(const TOVContainedFormArgs& args)
    : TOVDataModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVAddCapacityProfileModalForm")));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  BackPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("BackPanel"));
  BackPanel->SetAlign(alClient);
  BackPanel->SetCaption(QString());
  FrontPanel = MakeControl<TRzPanel>(this, BackPanel, QStringLiteral("FrontPanel"));
  FrontPanel->SetAlign(alClient);
  FrontPanel->SetCaption(QString());
  // Rows are 48 pixels apart with the edit 18 below its label: labels at 10, 58 and 106, edits at
  // 28, 76 and 124. The left margin of 12 plus a width of 240 ends at 252 in a dialog 277 wide.
  auto label = [this](const char* name, const char* caption, int top) {
    auto* made = MakeControl<TLabel>(this, FrontPanel, QString::fromLatin1(name), 12, top, 240, 15);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  CostLabel = label("CostLabel", "Cost:", 10);
  CostUnitEdit = MakeControl<TOVUnitEdit>(this, FrontPanel, QStringLiteral("CostUnitEdit"), 12, 28, 240, 21);
  // Two decimals hold until UserPreferencesChange reads the parameter.
  CostUnitEdit->SetDecimals(2);
  CostUnitEdit->SetAllowKeyEdit(true);
  CostUnitEdit->SetIntegersOnly(false);
  CostUnitEdit->SetUnitSymbol(QStringLiteral("$"));
  CostUnitEdit->SetUnitPos(uspRight);
  CostUnitEdit->SetUnitSpace(true);
  CostLabel->setBuddy(CostUnitEdit->EditField());
  UOMLabel = label("UOMLabel", "Capacity UOM:", 58);
  UOMButtonEdit = MakeControl<TOVButtonEdit>(this, FrontPanel, QStringLiteral("UOMButtonEdit"), 12, 76, 240, 21);
  UOMLabel->setBuddy(UOMButtonEdit->EditField());
  CategoryLabel = label("CategoryLabel", "Capacity Category:", 106);
  CategoryButtonEdit =
      MakeControl<TOVButtonEdit>(this, FrontPanel, QStringLiteral("CategoryButtonEdit"), 12, 124, 240, 21);
  CategoryLabel->setBuddy(CategoryButtonEdit->EditField());
  UOMButtonEdit->OnButtonClick = [this](TObject* sender) { UOMButtonEditButtonClick(sender); };
  CategoryButtonEdit->OnButtonClick = [this](TObject* sender) { CategoryButtonEditButtonClick(sender); };
  // Both are chosen through their lookup dialogs, never typed.
  for (TOVButtonEdit* edit : {UOMButtonEdit, CategoryButtonEdit})
    edit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };

  auto table = [this](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    return made;
  };
  CapacityUOMTable_ = table("CapacityUOMTable_", "BOCapacityUOM");
  CapacityCategoryTable_ = table("CapacityCategoryTable_", "BOCapacityCategory");
  // The lookups take the table pointers, so both tables must exist by now. Their records are not
  // there until BeforeFormIsVisible opens them.
  UOMLookupDialog = MakeLookup(*this, "UOMLookupDialog", CapacityUOMTable_, "Capacity UOM Editor",
                               "&Search for Capacity UOM Code:");
  CategoryLookupDialog = MakeLookup(*this, "CategoryLookupDialog", CapacityCategoryTable_,
                                    "Capacity Category Selector", "&Search for Capacity Category Code:");
}

TOVAddCapacityProfileModalForm::~TOVAddCapacityProfileModalForm() {
  CapacityUOMTable_->Close();
  CapacityCategoryTable_->Close();
}

void TOVAddCapacityProfileModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  // The fields are declared before the tables open. Choose reads code, and the lookup columns show
  // code and description.
  for (TOVTable* table : {CapacityUOMTable_, CapacityCategoryTable_}) {
    table->AddFieldByName(QStringLiteral("code"))->SetRequired(true);
    table->AddFieldByName(QStringLiteral("description"));
    table->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
  }
}

// The minimum equals the maximum given by FormMaxInfo, which keeps the dialog at one size.
void TOVAddCapacityProfileModalForm::FormMinInfo(TPoint& size) { size = {DialogWidth, DialogHeight}; }

void TOVAddCapacityProfileModalForm::FormMaxInfo(TPoint& size) { size = {DialogWidth, DialogHeight}; }

void TOVAddCapacityProfileModalForm::UserPreferencesChange() {
  TOVDataModalForm::UserPreferencesChange();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVParamService> params = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  // Without a browser, its parameter service or a transaction, the present number of decimals
  // stays.
  if (!params || !BRTriggerTransaction) return;
  const OleVariant decimals = params->GetParamWithDefault(BRTriggerTransaction.get(), CostDecimalsParameter, OleVariant(2));
  // Clamped before the cast to uint8_t, in which -1 would become 255: here -1 gives 0 and 20 gives
  // 15. An empty or null parameter changes nothing.
  if (!decimals.IsEmpty() && !decimals.IsNull()) CostUnitEdit->SetDecimals(uint8_t(std::clamp(decimals.ToInteger(), 0, 15)));
}

void TOVAddCapacityProfileModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  // The form's name is the prefix of the key, so the suffixes must match those written by
  // SaveClassContext.
  const auto read = [this](const char* suffix, int fallback) {
    return ReadPersistentPropertyWithDefault(Name() + QLatin1String(suffix), OleVariant(fallback)).ToInteger();
  };
  // Centred until it has been moved.
  const int left = read("_Left", (Screen().Width() - DialogWidth) / 2);
  // On a 1920 by 1080 screen the defaults are (1920 - 277) / 2 = 821 for the left and (1080 - 242)
  // / 2 = 419 for the top.
  const int top = read("_Top", (Screen().Height() - DialogHeight) / 2);
  SetBounds(left, top, DialogWidth, DialogHeight);
}

void TOVAddCapacityProfileModalForm::SaveClassContext() {
  TOVDataModalForm::SaveClassContext();
  // Position alone is stored, since LoadClassContext takes the size from the constants.
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
}

void TOVAddCapacityProfileModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  CapacityUOMTable_->Open();
  CapacityCategoryTable_->Open();
  // Brings OK in line with the edits before the user sees the dialog; while either edit is empty,
  // just Cancel is enabled.
  UpdateOKButton();
}

int TOVAddCapacityProfileModalForm::ExecuteAddProfile(double& cost, int32_t& categoryID, int32_t& uomID) {
  // The addresses of the caller's variables are kept for the OK handler, so the variables must
  // live until ShowModal returns. After Cancel they hold what the caller put there.
  m_cost = &cost;
  m_categoryID = &categoryID;
  m_uomID = &uomID;
  return ShowModal();
}

void TOVAddCapacityProfileModalForm::UpdateOKButton() {
  // The cost takes no part in the test, so a cost of zero doesn't hold back OK.
  const bool complete = !UOMButtonEdit->Text().isEmpty() && !CategoryButtonEdit->Text().isEmpty();
  ModalButtonBar->SetEnabledButtons(complete ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVAddCapacityProfileModalForm::Choose(TOVDBLookupDialog* dialog, TOVTable* table, TOVButtonEdit* edit) {
  // A cancelled lookup leaves the text chosen earlier and the state of OK as they were.
  if (!dialog->Execute()) return;
  edit->SetText(table->FieldByName(QStringLiteral("code"))->AsString());
  UpdateOKButton();
}

void TOVAddCapacityProfileModalForm::UOMButtonEditButtonClick(TObject*) {
  Choose(UOMLookupDialog, CapacityUOMTable_, UOMButtonEdit);
}

void TOVAddCapacityProfileModalForm::CategoryButtonEditButtonClick(TObject*) {
  Choose(CategoryLookupDialog, CapacityCategoryTable_, CategoryButtonEdit);
}

void TOVAddCapacityProfileModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbOk) {
    // The IDs come from the current records of the tables, not from the texts in the edits. The
    // values are written before the modal result is set, so they are ready when ShowModal returns
    // to the caller.
    if (m_cost) *m_cost = CostUnitEdit->Value();
    if (m_categoryID) *m_categoryID = CapacityCategoryTable_->GetRecordID();
    if (m_uomID) *m_uomID = CapacityUOMTable_->GetRecordID();
    SetModalResult(mrOk);
  } else if (button == ovmbCancel) {
    SetModalResult(mrCancel);
  }
}
