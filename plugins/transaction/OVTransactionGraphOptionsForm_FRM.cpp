/*
 * Builds the two own pages of an options dialog in code and moves their values to and from a
 * callback object. AfterConstruction creates the sheets, date edits and radio buttons, so the
 * update methods may use the control pointers only after it has run. Filling the form happens
 * under the Updating flag; outside it, a change in a control marks the form dirty. Both update
 * methods let the base class do its share first.
 */
#include "plugins/transaction/OVTransactionGraphOptionsForm_FRM.h"

#include "controls/OVDateTimeEdit.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

const TFormResourceRegistration optionsResource(TOVTransactionGraphOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(420, 340); });

}  // namespace

void TOVTransactionGraphOptionsForm::HasInnerOptionsForms(QStringList& list) {
  // The base's entries stay in front; the colour page is appended behind them.
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << ColorOptionsPageVerbGUID;
}

void TOVTransactionGraphOptionsForm::AfterConstruction() {
  auto sheet = [this](const char* name, const char* caption) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetCaption(QString::fromLatin1(caption));
    page->SetPageControl(PageControl);
    return page;
  };
  // The own pages come first; the colour page ("Order Preferences") follows.
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  GraphTabSheet = sheet("GraphTabSheet", "Graph");
  auto label = [this](QWidget* parent, const char* caption, int top) {
    auto* made = MakeControl<TLabel>(this, parent, QString(), 12, top, 80, 17);
    made->SetCaption(QString::fromLatin1(caption));
  };
  // The edits are 21 high and the labels 17, so a label starts 4 lower than its edit (16 against
  // 12) and both end at 33.
  auto dateEdit = [this](const char* name, int top) {
    auto* edit = MakeControl<TOVDateTimeEdit>(this, HorizonTabSheet, QString::fromLatin1(name), 100, top, 150, 21);
    edit->SetDisplayDateOnly(true);
    edit->OnChange = [this](TObject*) { ControlChangeState(); };
    return edit;
  };
  label(HorizonTabSheet, "Start Date", 16);
  StartDateTimeEdit = dateEdit("StartDateTimeEdit", 12);
  label(HorizonTabSheet, "End Date", 48);
  EndDateTimeEdit = dateEdit("EndDateTimeEdit", 44);
  // Makes one box with a pair of radio buttons and hands them back through the two reference
  // parameters. The box is the parent of its pair, so choosing a button in one box leaves the
  // other box's choice alone. The prefix keeps component names distinct, as in
  // SupplyConstraintRadioButton and DemandConstraintRadioButton.
  auto group = [this](const char* name, const char* caption, int top, TRadioButton*& constraint,
                      TRadioButton*& unconstraint, const char* prefix) {
    auto* box = MakeControl<TGroupBox>(this, GraphTabSheet, QString::fromLatin1(name), 12, top, 250, 60);
    box->SetCaption(QString::fromLatin1(caption));
    auto radio = [&](const char* suffix, const char* text, int left) {
      auto* button = MakeControl<TRadioButton>(this, box, QString::fromLatin1(prefix) + QString::fromLatin1(suffix),
                                               left, 24, 110, 17);
      button->SetCaption(QString::fromLatin1(text));
      button->OnClick = [this](TObject*) { ControlChangeState(); };
      return button;
    };
    constraint = radio("ConstraintRadioButton", "Constraint", 12);
    unconstraint = radio("UnconstraintRadioButton", "Unconstraint", 128);
  };
  group("SupplyGroupBox", "Supply Orders", 12, SupplyConstraintRadioButton, SupplyUnconstraintRadioButton, "Supply");
  group("DemandGroupBox", "Demand Orders", 84, DemandConstraintRadioButton, DemandUnconstraintRadioButton, "Demand");
  // Runs last, when the own sheets are already on PageControl.
  TOVOptionsForm::AfterConstruction();
}

void TOVTransactionGraphOptionsForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  auto* options = dynamic_cast<TOVTransactionGraphOptionsCallBack*>(Callback);
  // A null callback or one of another class leaves the controls as they are.
  if (!options) return;
  // The previous value is put back at the end instead of false, so a caller that had already set
  // Updating keeps its guard.
  const bool updating = Updating;
  Updating = true;
  StartDateTimeEdit->SetDateTime(options->HorizonStart);
  EndDateTimeEdit->SetDateTime(options->HorizonEnd);
  (options->SupplyMode == 1 ? SupplyConstraintRadioButton : SupplyUnconstraintRadioButton)->SetChecked(true);
  (options->DemandMode == 1 ? DemandConstraintRadioButton : DemandUnconstraintRadioButton)->SetChecked(true);
  Updating = updating;
}

void TOVTransactionGraphOptionsForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  auto* options = dynamic_cast<TOVTransactionGraphOptionsCallBack*>(Callback);
  if (!options) return;
  options->HorizonStart = StartDateTimeEdit->GetDate();
  options->HorizonEnd = EndDateTimeEdit->GetDate();
  // Loading selects Unconstraint for every mode but 1, and storing writes only 1 or 0: a mode of 2
  // comes back as 0.
  options->SupplyMode = SupplyConstraintRadioButton->Checked() ? 1 : 0;
  options->DemandMode = DemandConstraintRadioButton->Checked() ? 1 : 0;
}

void TOVTransactionGraphOptionsForm::ControlChangeState() {
  // Change events raised while UpdateFormFromCallback fills the controls must not count as edits
  // by the user.
  if (!Updating) SetDirty(true);
}
