/*
 * Describes the plug-in to the framework at initialisation: the base class goes first, then a
 * shared helper takes the plug-in's own texts and GUID and a table that ties verb GUIDs to applet
 * forms.
 */
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"

#include "plugins/inventory_analysis/OVChangeoverOptimizationForm_FRM.h"
#include "plugins/inventory_analysis/OVSourcingProfileForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryValueForm_FRM.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace {

constexpr int32_t SGraphicalAnalysisName = 13513;
constexpr int32_t SGraphicalAnalysisHint = 13514;

}  // namespace

void TOVInventoryAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  using namespace applet_parts;
  // The Sourcing Profile row leads to a form that just shows a notice, so the verb is present
  // although there is no applet behind it.
  SetUpAppletPlugIn(*this, SGraphicalAnalysisName, SGraphicalAnalysisHint, InventoryAnalysisPlugInGUID,
                    {{InventoryValueVerbGUID, 13515, 13530, AppletForm<TOVInventoryValueForm>()},
                     {InventoryProfileVerbGUID, 13516, 13531, AppletForm<TOVInventoryProfileForm>()},
                     {ChangeoverOptimizationVerbGUID, 13609, 13544, AppletForm<TOVChangeoverOptimizationForm>()},
                     {SourcingProfileVerbGUID, 13586, 13587, AppletForm<TOVSourcingProfileForm>()}});
}
