#pragma once
// The Resource Utilization applet's options: the values in force and the copy
// the options dialog edits, each kept in a persistent property of the applet.

#include <functional>

#include "framework/OVOptionsForm_FRM.h"

class QWidget;
class TOVContainerForm;
class TOVUnitEdit;
struct IOVPreferencesService;

class TOVResourcesUtilizationCallBack : public TOVOptionsFormCallback {
  OV_CLASS(TOVResourcesUtilizationCallBack, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;
  // Every option field from the persistent properties of form, and back.
  void Load(TOVContainerForm& form);
  void Save(TOVContainerForm& form) const;

  bool FilterUsed = true;
  bool FilterInfiniteUsed = false;
  bool FilterAverageOverload = false;
  bool FilterOverload = false;
  bool FilterConstraint = true;
  bool FilterUnConstraint = true;
  int32_t Threshold = 100;
  bool AutomaticHorizon = true;
  uint8_t CapacityMode = 0;     // 0 infinite, 1 finite
  uint8_t AggregationType = 2;  // 0 all resources, 1 same site, 2 none
  uint8_t DetailledType = 0;
  uint8_t DetailledMode = 0;
  uint8_t DetailledBuffer = 0;
  int32_t LatenessThreshold = 1;    // days
  int32_t LatenessGranularity = 1;  // days
};

inline constexpr int32_t MinThreshold = 25;
inline constexpr int32_t MaxThreshold = 175;

// The "Threshold:" label and its percentage edit (MinThreshold to MaxThreshold,
// 100 at first) at top in parent, owned by owner; an edit or a click of its
// buttons runs changed.
TOVUnitEdit* MakeThresholdEdit(TComponent* owner, QWidget* parent, int top, std::function<void()> changed);

// The user's lateness threshold and granularity preferences (kept in seconds,
// a day when unset) in whole days; nothing changes without preferences.
void ReadLatenessDays(IOVPreferencesService* preferences, int32_t& threshold, int32_t& granularity);
