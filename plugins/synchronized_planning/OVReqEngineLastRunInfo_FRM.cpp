/*
 * Builds a dialog of caption and number pairs from three static tables and fills in the numbers
 * from stored parameters. The tables drive both halves of the work: the registered resource
 * function walks them to create the labels and store them in the form's fields, and
 * AfterConstruction walks them again to put the parameter values into those labels. The controls
 * must therefore exist before AfterConstruction runs. The values are read once, during
 * construction, so an open dialog does not follow later changes. Position and size are kept
 * between uses under keys made from the class name.
 */
#include "plugins/synchronized_planning/OVReqEngineLastRunInfo_FRM.h"

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVOneLineGroupBox_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Used for the initial size, for the single size that FormMinInfo and FormMaxInfo allow and for
// the widths of the contents. The vertical positions are plain numbers, so an added line means
// moving what lies below it.
constexpr int DialogWidth = 430, DialogHeight = 332;

using TLabelMember = TLabel* TOVReqEngineLastRunInfoModalForm::*;
using LR = TOVReqEngineLastRunInfoModalForm;

// The lines of each group, in the order their parameters are read; 0: none read.
struct TCountLine {
  const char* caption;
  // A pointer to member, as the tables are shared by all instances; it is applied to one form when
  // that form is built or filled.
  TLabelMember label;
  const char* name;
  int32_t parameter;
};
const TCountLine Totals[] = {
    {"Calculated Items:", &LR::CalculatedItemsCountLabel, "CalculatedItemsCountLabel", 4809},
    {"Total Generated Recommendations:", &LR::TotalRcmCountLabel, "TotalRcmCountLabel", 4810},
    {"Total Auto Applied Recommendations:", &LR::TotalAutoAppliedRcmCountLabel, "TotalAutoAppliedRcmCountLabel", 4811},
};
const TCountLine LeftLines[] = {
    {"New Supply:", &LR::NewSupplyRcmLabel, "NewSupplyRcmLabel", 4797},
    {"Expedite:", &LR::ExpediteRcmLabel, "ExpediteRcmLabel", 4798},
    {"Postpone:", &LR::PostponeRcmLabel, "PostponeRcmLabel", 4799},
    {"Decrease:", &LR::DecreaseRcmLabel, "DecreaseRcmLabel", 4800},
    {"Increase:", &LR::IncreaseRcmLabel, "IncreaseRcmLabel", 4801},
    {"Cancel:", &LR::CancelRcmLabel, "CancelRcmLabel", 4802},
};
// The order is that on screen, not that of the parameter numbers: 4805 comes before 4804 and 4803.
// Allocation has no parameter, so it goes on showing the 0 it gets from AddLines.
const TCountLine RightLines[] = {
    {"Substitution:", &LR::SubstitutionRcmLabel, "SubstitutionRcmLabel", 4805},
    {"Skip Supply:", &LR::SkipSupplyRcmLabel, "SkipSupplyRcmLabel", 4804},
    {"Skip Demand:", &LR::SkipDemandRcmLabel, "SkipDemandRcmLabel", 4803},
    {"Use Target Inventory:", &LR::UseTargetRcmLabel, "UseTargetRcmLabel", 4806},
    {"Allocation:", &LR::AllocationRcmLabel, "AllocationRcmLabel", 0},
};

template <size_t N>
void AddLines(LR& form, QWidget* parent, const TCountLine (&lines)[N], int left, int top, int width) {
  for (size_t i = 0; i < N; ++i) {
    // With top 4, the sixth of LeftLines starts at 4 + 5 * 20 = 104 and ends at 120, inside the
    // panel's height of 128; a seventh would be cut off.
    const int y = top + int(i) * 20;
    // The caption's component name is derived from the label's: "NewSupplyRcmLabel" gives
    // "NewSupplyRcmCaption". A table name without "Label" in it would give both controls the same
    // name.
    auto* caption = MakeControl<TLabel>(&form, parent, QString::fromLatin1(lines[i].name).replace(QStringLiteral("Label"), QStringLiteral("Caption")));
    caption->SetCaption(QString::fromLatin1(lines[i].caption));
    caption->SetBounds(left, y, width - 45, 16);
    auto* count = MakeControl<TLabel>(&form, parent, QString::fromLatin1(lines[i].name));
    count->SetCaption(QStringLiteral("0"));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The number ends at left + width, 10 pixels clear of the caption: for the totals, left 12 and
    // width 382 put the caption at 12 to 349 and the number at 359 to 394.
    count->SetBounds(left + width - 35, y, 35, 16);
    form.*lines[i].label = count;
  }
}

const TFormResourceRegistration lastRunResource(LR::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<LR&>(instance);
  form.SetCaption(QStringLiteral("Generated Recommendations"));
  form.SetBorderStyle(bsDialog);
  form.resize(DialogWidth, DialogHeight);
  form.ModalButtonBar = MakeControl<TOVModalButtonBar>(&form, &form, QStringLiteral("ModalButtonBar"));
  form.ModalButtonBar->SetButtons({ovmbOk});
  form.ScrollBox = MakeControl<TScrollBox>(&form, &form, QStringLiteral("ScrollBox"));
  form.ScrollBox->SetAlign(alClient);
  auto* group = MakeControl<TOVOneLineGroupBox>(&form, form.ScrollBox, QStringLiteral("TotalsGroupBox"));
  group->SetCaption(QStringLiteral("Requirements Engine Last Run"));
  group->SetBounds(8, 8, DialogWidth - 24, 232);
  AddLines(form, group, Totals, 12, 24, DialogWidth - 48);
  auto* groove = MakeControl<TPanel>(&form, group, QStringLiteral("Groove"));
  groove->SetBevelOuter(bvLowered);
  groove->SetCaption(QString());
  groove->SetBounds(12, 88, DialogWidth - 48, 2);
  // Half of 382 is 191, so the left panel spans 12 to 195 and the right one 211 to 394, where the
  // groove ends too.
  const int half = (DialogWidth - 48) / 2;
  auto* left = MakeControl<TPanel>(&form, group, QStringLiteral("LeftPanel"));
  left->SetBevelOuter(bvNone);
  left->SetBounds(12, 96, half - 8, 128);
  AddLines(form, left, LeftLines, 0, 4, half - 16);
  auto* right = MakeControl<TPanel>(&form, group, QStringLiteral("RightPanel"));
  right->SetBevelOuter(bvNone);
  right->SetBounds(12 + half + 8, 96, half - 8, 128);
  AddLines(form, right, RightLines, 0, 4, half - 16);
});

}  // namespace

TOVReqEngineLastRunInfoModalForm::TOVReqEngineLastRunInfoModalForm(const TOVContainedFormArgs& args)
    : TOVDataModalForm(args) {}

void TOVReqEngineLastRunInfoModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without the service construction fails here, before the lambda below could call through a null
  // pointer.
  ParamService = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  if (!ParamService) throw EOleSysError(QStringLiteral("The main window offers no parameter service"), E_NOINTERFACE);
  const auto read = [this](const TCountLine& line) {
    if (!line.parameter) return;
    // A parameter without a value blanks its label instead of leaving the initial 0, so it can be
    // told from a stored zero.
    const OleVariant value = ParamService->GetParam(BRTriggerTransaction.get(), line.parameter);
    (this->*line.label)->SetCaption(value.IsEmpty() || value.IsNull() ? QString() : value.ToString());
  };
  for (const TCountLine& line : Totals) read(line);
  for (const TCountLine& line : LeftLines) read(line);
  for (const TCountLine& line : RightLines) read(line);
}

void TOVReqEngineLastRunInfoModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbOk) SetModalResult(mrOk);
}

void TOVReqEngineLastRunInfoModalForm::FormMinInfo(TPoint& size) { size = {DialogWidth, DialogHeight}; }

void TOVReqEngineLastRunInfoModalForm::FormMaxInfo(TPoint& size) { size = {DialogWidth, DialogHeight}; }

void TOVReqEngineLastRunInfoModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const QString name = ClassName();
  // The fallbacks centre the dialog: on a screen 1920 wide, a width of 430 gives (1920 - 430) / 2
  // = 745. Width and Height still hold the size from before SetBounds here.
  const auto read = [&](const char* suffix, int fallback) {
    return ReadPersistentPropertyWithDefault(name + QLatin1String(suffix), OleVariant(fallback)).ToInteger();
  };
  const int left = read("_Left", (Screen().Width() - Width()) / 2);
  const int top = read("_Top", (Screen().Height() - Height()) / 2);
  SetBounds(left, top, read("_Width", DialogWidth), read("_Height", DialogHeight));
}

// The four suffixes must match those read in LoadClassContext, or the dialog falls back to the
// centre and its default size.
void TOVReqEngineLastRunInfoModalForm::SaveClassContext() {
  TOVDataModalForm::SaveClassContext();
  const QString name = ClassName();
  const QRect bounds(Left(), Top(), Width(), Height());
  WritePersistentProperty(name + QStringLiteral("_Left"), OleVariant(bounds.left()));
  WritePersistentProperty(name + QStringLiteral("_Top"), OleVariant(bounds.top()));
  WritePersistentProperty(name + QStringLiteral("_Width"), OleVariant(bounds.width()));
  WritePersistentProperty(name + QStringLiteral("_Height"), OleVariant(bounds.height()));
}
