/*
 * Lets a planner decrease or increase one bucket's supply or transfer part of it to another
 * bucket, and asks in a second dialog what to do when a change is refused. The editor reads bucket
 * dates and totals from PlanData and its settings from Param, both of which have to be set before
 * it is shown. A change of type or bucket passes through InitialBucketComboBoxChange into
 * UpdateQuantities, which recalculates the shown figures, while m_updating holds back handlers
 * during changes made by code. OK and Apply both leave the result in Param through WriteParam.
 */
#include "plugins/synchronized_planning/OVSupplyPlanEditorForm_FRM.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <cmath>

#include "controls/OVUnitEdit_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

// The controls are placed at fixed coordinates that rely on this size: the transfer group ends at
// 370 + 220 = 590 of the 600 pixels.
const TFormResourceRegistration editorResource(TOVSupplyPlanEditorForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(600, 250);
});
const TFormResourceRegistration errorResource(TOVSupplyPlanErrorDialog::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(470, 130);
});

// These are the numbers of VCL's mrIgnore and mrAbort. Whoever shows the dialog tells the answers
// apart by them, so they can't be changed on this side alone.
constexpr int ApplyAnywayResult = 5, AbortResult = 3;

TIniOut* MakeIniOut(TComponent* owner, std::initializer_list<const char*> items) {
  auto* made = new TIniOut(owner);
  made->SetName(QStringLiteral("IniOut"));
  made->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : items) made->Items().Add(QString::fromLatin1(item));
  return made;
}

}  // namespace

TOVSupplyPlanEditorForm::TOVSupplyPlanEditorForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto label = [this](QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* made = MakeControl<TLabel>(this, parent, QString::fromLatin1(name), x, y, 200, 16);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  auto readOnly = [this](QWidget* parent, const char* name, int x, int y) {
    auto* made = MakeControl<TEdit>(this, parent, QString::fromLatin1(name), x, y, 100, 21);
    made->SetReadOnly(true);
    made->setAlignment(Qt::AlignRight);
    return made;
  };
  auto combo = [this](QWidget* parent, const char* name, int x, int y) {
    auto* made = MakeControl<TComboBox>(this, parent, QString::fromLatin1(name), x, y, 170, 21);
    made->SetStyle(csDropDownList);
    return made;
  };
  InitialBucketLabel = label(this, "InitialBucketLabel", "Bucket To Modify:", 8, 10);
  InitialBucketComboBox = combo(this, "InitialBucketComboBox", 8, 28);
  InitialBucketComboBox->OnChange = [this](TObject*) { InitialBucketComboBoxChange(); };
  ModificationTypeRadioGroup = MakeControl<TGroupBox>(this, this, QStringLiteral("ModificationTypeRadioGroup"), 8, 56, 170, 80);
  ModificationTypeRadioGroup->SetCaption(QStringLiteral("Modification Type"));
  // The order has to match TModification, because Modification() turns a button's index straight
  // into the enum value. The captions also form the control names, such as TransferRadioButton,
  // that the IniOut entries refer to.
  const char* types[] = {"Decrease", "Increase", "Transfer"};
  for (int i = 0; i < 3; ++i) {
    auto* button = MakeControl<TRadioButton>(this, ModificationTypeRadioGroup,
                                             QString::fromLatin1(types[i]) + QStringLiteral("RadioButton"), 10,
                                             18 + i * 20, 150, 18);
    button->SetCaption(QString::fromLatin1(types[i]));
    button->OnClick = [this, button](TObject*) {
      // Checked() is tested so that a button losing its mark to another one doesn't run the update
      // a second time.
      if (button->Checked() && !m_updating) ModificationTypeRadioGroupClick();
    };
    ModificationButtons[i] = button;
  }
  // The click handler uses the transfer controls, which are still null here, so the first check
  // has to be made with the handler held back.
  m_updating = true;
  ModificationButtons[Decrease]->SetChecked(true);
  m_updating = false;
  label(this, "ActualQtyLabel", "Current Supply Plan Quantity:", 190, 10);
  ActualQtyEdit = readOnly(this, "ActualQtyEdit", 190, 28);
  label(this, "ModifQtyLabel", "Modify by (Quantity):", 190, 56);
  ModifQtyUnitEdit = MakeControl<TOVUnitEdit>(this, this, QStringLiteral("ModifQtyUnitEdit"), 190, 74, 100, 21);
  ModifQtyUnitEdit->SetDecimals(2);
  ModifQtyUnitEdit->SetIntegersOnly(false);
  ModifQtyUnitEdit->SetAllowKeyEdit(true);
  ModifQtyUnitEdit->OnChange = [this](TObject*) { UpdateQuantities(); };
  label(this, "ResultQtyLabel", "Resulting Supply Plan Quantity:", 190, 102);
  ResultQtyEdit = readOnly(this, "ResultQtyEdit", 190, 120);

  TransferGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("TransferGroupBox"), 370, 4, 220, 160);
  TransferGroupBox->SetCaption(QStringLiteral("Transfer"));
  TransferBucketLabel = label(TransferGroupBox, "TransferBucketLabel", "Transfer To Bucket:", 10, 22);
  TransferBucketComboBox = combo(TransferGroupBox, "TransferBucketComboBox", 10, 40);
  TransferBucketComboBox->OnChange = [this](TObject*) { UpdateQuantities(); };
  TransferActualQtyLabel = label(TransferGroupBox, "TransferActualQtyLabel", "Current Supply Plan Quantity:", 10, 68);
  TransferActualQtyEdit = readOnly(TransferGroupBox, "TransferActualQtyEdit", 10, 86);
  TransferResultQtyLabel = label(TransferGroupBox, "TransferResultQtyLabel", "Resulting Supply Plan Quantity:", 10, 112);
  TransferResultQtyEdit = readOnly(TransferGroupBox, "TransferResultQtyEdit", 10, 130);

  ModalButtonBar = MakeControl<TOVModalButtonBar>(this, this, QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetAlign(alBottom);
  ModalButtonBar->SetButtons(TOVModalButtons{ovmbOk, ovmbCancel, ovmbApply});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ModalButtonBarModalButtonClick(button); };
  // The dialog keeps its own position; the property manager keeps the modification type.
  IniOut = MakeIniOut(this, {"DecreaseRadioButton;Checked;True;;;0;0", "IncreaseRadioButton;Checked;False;;;0;0",
                             "TransferRadioButton;Checked;False;;;0;0"});
}

TOVSupplyPlanEditorForm::TModification TOVSupplyPlanEditorForm::Modification() const {
  for (int i = 0; i < 3; ++i)
    if (ModificationButtons[i]->Checked()) return TModification(i);
  return Decrease;
}

// The flag keeps the button's own handler quiet, so the update runs once, through the explicit
// call, even if the type was already the selected one.
void TOVSupplyPlanEditorForm::SetModification(TModification type) {
  m_updating = true;
  ModificationButtons[type]->SetChecked(true);
  m_updating = false;
  ModificationTypeRadioGroupClick();
}

void TOVSupplyPlanEditorForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  // The list has to be filled first, since the call after it builds the transfer list and the
  // quantities from the selected bucket.
  FillBucketList();
  ModificationTypeRadioGroupClick();
}

// The end is exclusive, unlike the last day shown in the bucket list. With buckets starting on the
// 1st and the 8th, the list shows 1 to 7 while the window runs from 1 to 8.
void TOVSupplyPlanEditorForm::Window(int record, TDateTime& start, TDateTime& end) const {
  start = PlanData->GetItem(record)->StartDate;
  end = record + 1 < PlanData->GetCount() ? TDateTime(PlanData->GetItem(record + 1)->StartDate) : Param->EndDate + 1.0;
}

void TOVSupplyPlanEditorForm::FillBucketList() {
  InitialBucketComboBox->Items().Clear();
  if (!PlanData || !Param) return;
  // Record 0 is left out, so list index n stands for record n + 1; GetInitialRecordIndex and
  // GetTransferRecordIndex depend on this offset.
  for (int i = 1; i < PlanData->GetCount(); ++i) {
    const TDateTime start = PlanData->GetItem(i)->StartDate;
    const TDateTime end =
        i + 1 < PlanData->GetCount() ? TDateTime(PlanData->GetItem(i + 1)->StartDate - 1.0) : Param->EndDate;
    InitialBucketComboBox->Items().Add(QStringLiteral("%1 - %2").arg(SysDateToDateStr(start), SysDateToDateStr(end)));
  }
  // BucketIndex counts list entries, not records. One past the end falls back to the last bucket,
  // and an empty list gives -1, no selection.
  InitialBucketComboBox->SetItemIndex(std::min(Param->BucketIndex, InitialBucketComboBox->Items().Count() - 1));
}

void TOVSupplyPlanEditorForm::ModificationTypeRadioGroupClick() {
  const bool transfer = Modification() == Transfer;
  TransferGroupBox->setEnabled(transfer);
  TransferBucketComboBox->setEnabled(transfer);
  for (TLabel* label : {TransferBucketLabel, TransferActualQtyLabel, TransferResultQtyLabel})
  {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(transfer ? clWindowText : clGrayText));
    label->setPalette(palette);
  }
  // Goes on to the bucket handler because a switch to Transfer needs its target list rebuilt, and
  // every type needs its quantities recalculated.
  InitialBucketComboBoxChange();
}

void TOVSupplyPlanEditorForm::InitialBucketComboBoxChange() {
  if (Modification() == Transfer) {
    // The target is remembered by its text because its index shifts when a different source bucket
    // is left out of the list.
    const QString remembered = TransferBucketComboBox->Text();
    const int selected = InitialBucketComboBox->ItemIndex();
    const QString selectedText = selected >= 0 ? InitialBucketComboBox->Items().Get(selected) : QString();
    m_updating = true;
    TransferBucketComboBox->Items().Clear();
    for (int i = 0; i < InitialBucketComboBox->Items().Count(); ++i)
      if (i != selected) TransferBucketComboBox->Items().Add(InitialBucketComboBox->Items().Get(i));
    int index = -1;
    // A remembered target that has just become the source can't be kept. The default is then the
    // bucket before the source, or the one after it when the source is the first: source 3 gives
    // index 2, source 0 gives index 0, which is the second bucket.
    if (!remembered.isEmpty() && remembered != selectedText) index = TransferBucketComboBox->Items().IndexOf(remembered);
    if (index < 0) index = std::max(0, selected - 1);
    TransferBucketComboBox->SetItemIndex(std::min(index, TransferBucketComboBox->Items().Count() - 1));
    m_updating = false;
  }
  UpdateQuantities();
}

int TOVSupplyPlanEditorForm::GetInitialRecordIndex() const { return InitialBucketComboBox->ItemIndex() + 1; }

// The transfer list lacks the source bucket, so entries from its position onward stand one place
// further on in the full list. With source 3, index 2 is record 3, but index 3 is record 5.
int TOVSupplyPlanEditorForm::GetTransferRecordIndex() const {
  const int t = TransferBucketComboBox->ItemIndex();
  return t + 1 + (t >= InitialBucketComboBox->ItemIndex() ? 1 : 0);
}

void TOVSupplyPlanEditorForm::UpdateQuantities() {
  // Setting the edit's limit or value below can raise its OnChange, which leads back here; the
  // flag ends that recursion.
  if (m_updating || !PlanData || !Param) return;
  const int record = GetInitialRecordIndex();
  if (record < 1 || record >= PlanData->GetCount()) return;
  m_updating = true;
  const TModification type = Modification();
  const double current = PlanData->GetItem(record)->GetTotalSupply();
  // A decrease or transfer can take no more than the bucket holds, whereas an increase is
  // practically unlimited.
  ModifQtyUnitEdit->SetMax(type == Increase ? 1e38 : current);
  double quantity = ModifQtyUnitEdit->Value();
  if (type != Increase && quantity > current) quantity = current;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(quantity >= 0)) quantity = 0;
  if (quantity != ModifQtyUnitEdit->Value()) ModifQtyUnitEdit->SetValue(quantity);
  ModifQtyUnitEdit->SetIncrement(Param->QuantityIncrement == 0 ? 1 : Param->QuantityIncrement);
  const double delta = type == Increase ? quantity : -quantity;
  auto* applet = dynamic_cast<TOVContainedForm*>(this);
  auto text = [applet](double value) { return applet->FloatToString(value, true); };
  ActualQtyEdit->SetText(text(current));
  ResultQtyEdit->SetText(text(current + delta));
  const int transfer = GetTransferRecordIndex();
  // With a single bucket the transfer list is empty and the record index comes out as 0, so the
  // target fields are cleared. Otherwise, moving 30 from a bucket of 120 to one of 50 shows 90 and
  // 80.
  if (type == Transfer && transfer >= 1 && transfer < PlanData->GetCount()) {
    const double target = PlanData->GetItem(transfer)->GetTotalSupply();
    TransferActualQtyEdit->SetText(text(target));
    TransferResultQtyEdit->SetText(text(target + std::fabs(delta)));
  } else {
    TransferActualQtyEdit->SetText(QString());
    TransferResultQtyEdit->SetText(QString());
  }
  m_updating = false;
}

void TOVSupplyPlanEditorForm::WriteParam() {
  // All four dates are invalidated first, so a window that stays invalid tells the reader that
  // this side of the change doesn't apply. A decrease fills only the decrease window; a transfer
  // fills both.
  Param->DecreaseStart = Param->DecreaseEnd = Param->IncreaseStart = Param->IncreaseEnd = COVAPIInvalidDateTime;
  Param->Quantity = ModifQtyUnitEdit->Value();
  const int record = GetInitialRecordIndex();
  if (record < 1 || record >= PlanData->GetCount()) return;
  switch (Modification()) {
    case Increase: Window(record, Param->IncreaseStart, Param->IncreaseEnd); break;
    case Decrease: Window(record, Param->DecreaseStart, Param->DecreaseEnd); break;
    case Transfer:
      Window(record, Param->DecreaseStart, Param->DecreaseEnd);
      if (const int target = GetTransferRecordIndex(); target >= 1 && target < PlanData->GetCount())
        Window(target, Param->IncreaseStart, Param->IncreaseEnd);
      break;
  }
}

// Unlike OK, this keeps the dialog open: OnApply receives the change at once, then the quantity
// returns to 0 and the totals are read from PlanData again.
void TOVSupplyPlanEditorForm::ApplyChange() {
  WriteParam();
  if (Param->OnApply) Param->OnApply(*Param);
  ModifQtyUnitEdit->SetValue(0);
  UpdateQuantities();
}

void TOVSupplyPlanEditorForm::ModalButtonBarModalButtonClick(TOVModalButton button) {
  switch (button) {
    case ovmbOk:
      WriteParam();
      SetModalResult(mrOk);
      break;
    case ovmbCancel: SetModalResult(mrCancel); break;
    case ovmbApply: ApplyChange(); break;
    default: break;
  }
}

// ---- the warning dialog

TOVSupplyPlanErrorDialog::TOVSupplyPlanErrorDialog(const TOVContainedFormArgs& args, bool hideIgnore)
    : TOVModalForm(args), m_container(args.Container) {
  WarningImage = MakeControl<TImage>(this, this, QStringLiteral("WarningImage"), 12, 12, 32, 32);
  MessageLabel = MakeControl<TLabel>(this, this, QStringLiteral("MessageLabel"), 56, 14, 400, 40);
  MessageLabel->SetCaption(QStringLiteral("Requested change cannot be made."));
  MessageLabel->SetWordWrap(true);
  auto button = [this](const char* name, const char* caption, int x) {
    auto* made = MakeControl<TButton>(this, this, QString::fromLatin1(name), x, 90, 148, 25);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  IgnoreButton = button("IgnoreButton", "&Apply Change Anyway", 8);
  IgnoreButton->SetDefault(true);
  IgnoreButton->OnClick = [this](TObject*) { SetModalResult(ApplyAnywayResult); };
  AbortButton = button("AbortButton", "&Cancel", 162);
  AbortButton->SetCancel(true);
  AbortButton->OnClick = [this](TObject*) { SetModalResult(AbortResult); };
  ViewButton = button("ViewButton", "&View Warnings", 316);
  ViewButton->OnClick = [this](TObject*) { ViewButtonClick(); };
  // Without this button the change can't be forced; only cancelling and viewing the warnings
  // remain.
  if (hideIgnore) IgnoreButton->SetVisible(false);
  IniOut = MakeIniOut(this, {});
}

void TOVSupplyPlanErrorDialog::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  WarningImage->SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage());
}

// Sets no modal result, so the dialog stays open for an answer after the warnings. Nothing happens
// when there is no container or it doesn't offer IOVDataAppletForm.
void TOVSupplyPlanErrorDialog::ViewButtonClick() {
  if (ComPtr<IOVDataAppletForm> applet = m_container ? QueryTo<IOVDataAppletForm>(m_container.get()) : nullptr)
    applet->ShowTransactionErrors();
}
