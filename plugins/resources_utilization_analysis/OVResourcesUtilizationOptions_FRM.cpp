#include "plugins/resources_utilization_analysis/OVResourcesUtilizationOptions_FRM.h"

#include <algorithm>

#include "controls/OVTreeView_CMP.h"
#include "framework/OVContainerForm_FRM.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

using CB = TOVResourcesUtilizationCallBack;

// Every stored option: its property, its field and its default.
struct TBoolOption {
  const char* property;
  bool CB::*field;
  bool fallback;
};
constexpr TBoolOption BoolOptions[] = {
    {"COVFilterUsed", &CB::FilterUsed, true},
    {"COVFilterInfiniteUsed", &CB::FilterInfiniteUsed, false},
    {"COVFilterAverageOverload", &CB::FilterAverageOverload, false},
    {"COVFilterOverload", &CB::FilterOverload, false},
    {"COVFilterConstraint", &CB::FilterConstraint, true},
    {"COVFilterUnConstraint", &CB::FilterUnConstraint, true},
    {"COVAutomaticHorizon", &CB::AutomaticHorizon, true},
};
struct TByteOption {
  const char* property;
  uint8_t CB::*field;
  uint8_t fallback;
};
constexpr TByteOption ByteOptions[] = {
    {"COVCapacityMode", &CB::CapacityMode, 0},   {"COVAggregationType", &CB::AggregationType, 2},
    {"COVDetailledType", &CB::DetailledType, 0}, {"COVDetailledMode", &CB::DetailledMode, 0},
    {"COVDetailledBuffer", &CB::DetailledBuffer, 0},
};
const QString ThresholdProperty = QStringLiteral("COVThreshold");

const TFormResourceRegistration optionsResource(TOVResourcesUtilizationOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(440, 380); });

}  // namespace

void TOVResourcesUtilizationCallBack::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TOVResourcesUtilizationCallBack*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  Accepted = other->Accepted;
  for (const auto& option : BoolOptions) this->*option.field = other->*option.field;
  for (const auto& option : ByteOptions) this->*option.field = other->*option.field;
  Threshold = other->Threshold;
  LatenessThreshold = other->LatenessThreshold;
  LatenessGranularity = other->LatenessGranularity;
}

void TOVResourcesUtilizationCallBack::Load(TOVContainerForm& form) {
  auto read = [&form](const char* name, const OleVariant& fallback) {
    return form.ReadPersistentPropertyWithDefault(QString::fromLatin1(name), fallback);
  };
  for (const auto& option : BoolOptions) this->*option.field = read(option.property, OleVariant(option.fallback)).ToBool();
  for (const auto& option : ByteOptions)
    this->*option.field = uint8_t(read(option.property, OleVariant(int32_t(option.fallback))).ToInteger());
  Threshold = form.ReadPersistentPropertyWithDefault(ThresholdProperty, OleVariant(100)).ToInteger();
}

void TOVResourcesUtilizationCallBack::Save(TOVContainerForm& form) const {
  for (const auto& option : BoolOptions)
    form.WritePersistentProperty(QString::fromLatin1(option.property), OleVariant(this->*option.field));
  for (const auto& option : ByteOptions)
    form.WritePersistentProperty(QString::fromLatin1(option.property), OleVariant(int32_t(this->*option.field)));
  form.WritePersistentProperty(ThresholdProperty, OleVariant(Threshold));
}

// ---- the dialog

void TOVResourcesUtilizationOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID;
}

void TOVResourcesUtilizationOptionsForm::AfterConstruction() {
  TOVOptionsForm::AfterConstruction();
  auto* page = new TTabSheet(this);
  page->SetName(QStringLiteral("CapacityTabSheet"));
  page->SetCaption(QStringLiteral("Capacity"));
  page->SetPageControl(PageControl);
  auto label = [&](const char* caption, int top) {
    auto* made = new TLabel(this, page);
    made->SetCaption(QString::fromLatin1(caption));
    made->SetBounds(12, top + 3, 150, 16);
  };
  label("Capacity mode:", 12);
  CapacityModeComboBox = new TComboBox(this, page);
  CapacityModeComboBox->SetName(QStringLiteral("CapacityModeComboBox"));
  CapacityModeComboBox->SetStyle(csDropDownList);
  CapacityModeComboBox->Items().Add(QStringLiteral("Infinite"));
  CapacityModeComboBox->Items().Add(QStringLiteral("Finite"));
  CapacityModeComboBox->SetBounds(170, 12, 180, 22);
  label("Capacity threshold (%):", 44);
  ThresholdSpinEdit = new TSpinEdit(this, page);
  ThresholdSpinEdit->SetName(QStringLiteral("ThresholdSpinEdit"));
  ThresholdSpinEdit->SetMinValue(MinThreshold);
  ThresholdSpinEdit->SetMaxValue(MaxThreshold);
  ThresholdSpinEdit->SetBounds(170, 44, 80, 22);
  label("Aggregation:", 76);
  AggregationComboBox = new TComboBox(this, page);
  AggregationComboBox->SetName(QStringLiteral("AggregationComboBox"));
  AggregationComboBox->SetStyle(csDropDownList);
  for (const char* text : {"All Resources", "Resources of the Same Site", "None"})
    AggregationComboBox->Items().Add(QString::fromLatin1(text));
  AggregationComboBox->SetBounds(170, 76, 180, 22);
}

void TOVResourcesUtilizationOptionsForm::UpdateFormFromCallback() {
  auto* options = dynamic_cast<TOVResourcesUtilizationCallBack*>(Callback);
  if (!options) return;
  CapacityModeComboBox->SetItemIndex(std::min<int>(options->CapacityMode, 1));
  ThresholdSpinEdit->SetValue(std::clamp(options->Threshold, MinThreshold, MaxThreshold));
  AggregationComboBox->SetItemIndex(std::min<int>(options->AggregationType, 2));
}

void TOVResourcesUtilizationOptionsForm::UpdateCallbackFromForm() {
  auto* options = dynamic_cast<TOVResourcesUtilizationCallBack*>(Callback);
  if (!options) return;
  const uint8_t capacityMode = uint8_t(std::max(0, CapacityModeComboBox->ItemIndex()));
  const int32_t threshold = std::clamp(ThresholdSpinEdit->Value(), MinThreshold, MaxThreshold);
  const uint8_t aggregation = uint8_t(std::max(0, AggregationComboBox->ItemIndex()));
  // A change tells the applet when the dialog closes.
  if (capacityMode != options->CapacityMode || threshold != options->Threshold ||
      aggregation != options->AggregationType)
    SetDirty(true);
  options->CapacityMode = capacityMode;
  options->Threshold = threshold;
  options->AggregationType = aggregation;
}
