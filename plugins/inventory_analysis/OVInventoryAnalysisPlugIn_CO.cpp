#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"

#include "plugins/inventory_analysis/OVChangeoverOptimizationForm_FRM.h"
#include "plugins/inventory_analysis/OVSourcingProfileForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryValueForm_FRM.h"

namespace {

constexpr int32_t SGraphicalAnalysisName = 13513;
constexpr int32_t SGraphicalAnalysisHint = 13514;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVInventoryAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SGraphicalAnalysisName;
  FHint = SGraphicalAnalysisHint;
  FGUID = InventoryAnalysisPlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    int32_t hint;
    TOVContainedFormClass formClass;
  } verbs[] = {
      {InventoryValueVerbGUID, 13515, 13530, Form<TOVInventoryValueForm>()},
      {InventoryProfileVerbGUID, 13516, 13531, Form<TOVInventoryProfileForm>()},
      {ChangeoverOptimizationVerbGUID, 13609, 13544, Form<TOVChangeoverOptimizationForm>()},
      {SourcingProfileVerbGUID, 13586, 13587, Form<TOVSourcingProfileForm>()},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, {}, {});
}
