#include "plugins/resources_utilization_analysis/OVResourcesUtilizationOptions_FRM.h"

#include <algorithm>
#include <cmath>

#include "controls/OVUnitEdit_CMP.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/vcl/StdCtrls.h"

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
const QString LatenessThresholdPreference = QStringLiteral("{BDD636B4-5E41-11D2-9BCE-00805F4955AC} Lateness Threshold");
const QString LatenessGranularityPreference =
    QStringLiteral("{BDD636B5-5E41-11D2-9BCE-00805F4955AC} Lateness Granularity");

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

TOVUnitEdit* MakeThresholdEdit(TComponent* owner, QWidget* parent, int top, std::function<void()> changed) {
  auto* label = MakeControl<TLabel>(owner, parent, QStringLiteral("ThresholdLabel"), 12, top + 3, 70, 16);
  label->SetCaption(QStringLiteral("Threshold:"));
  auto* edit = MakeControl<TOVUnitEdit>(owner, parent, QStringLiteral("ThresholdUnitEdit"), 90, top, 70, 21);
  edit->SetAllowKeyEdit(true);
  edit->SetMin(MinThreshold);
  edit->SetMax(MaxThreshold);
  edit->SetIncrement(1);
  edit->SetPageSize(10);
  edit->SetUnitPos(uspRight);
  edit->SetUnitSpace(true);
  edit->SetUnitSymbol(QStringLiteral("%"));
  edit->SetValue(100);
  edit->OnChange = [changed](TObject*) { changed(); };
  edit->OnClick = [changed](TObject*, TUDBtnType) { changed(); };
  return edit;
}

void ReadLatenessDays(IOVPreferencesService* preferences, int32_t& threshold, int32_t& granularity) {
  if (!preferences) return;
  auto days = [preferences](const QString& id) {
    QString seconds;
    preferences->GetPreferenceDef(OleVariant(id), QStringLiteral("86400"), seconds);
    return int32_t(std::lround(seconds.toDouble() / 86400));
  };
  threshold = days(LatenessThresholdPreference);
  granularity = days(LatenessGranularityPreference);
}
