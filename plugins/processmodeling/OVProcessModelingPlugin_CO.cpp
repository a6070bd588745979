/*
 * Gives the plug-in its name, hint and GUID, then registers five applet verbs, each pairing a GUID
 * with the form class it opens. The base initialisation runs first, with the same browser data.
 * The GUIDs are those the header publishes, so other applets can open the hidden verbs by them.
 */
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"

#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/processmodeling/OVOperation_FRM.h"
#include "plugins/processmodeling/OVSetupClassDetail_FRM.h"
#include "plugins/processmodeling/OVSetupOptimizationRule_FRM.h"
#include "plugins/processmodeling/OVSetupValueDetail_FRM.h"
#include "plugins/processmodeling/OVSourcingProcess_FRM.h"

namespace {

constexpr int32_t SProcessModelingName = 12608;
constexpr int32_t SProcessModelingHint = 12609;

}  // namespace

void TOVProcessModelingPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SProcessModelingName;
  FHint = SProcessModelingHint;
  FGUID = ProcessModelingPlugInGUID;

  const OleVariant none = OleVariant::Null();
  // The three hidden rows pass Null as third entry; the two without options pass an id.
  AddAppletVerbs(*this, {
      {SetupClassDetailVerbGUID, 12613, none, AppletForm<TOVSetupClassDetailForm>(), {ovvoHidden}},
      {SetupValueDetailVerbGUID, 12614, none, AppletForm<TOVSetupValueDetailForm>(), {ovvoHidden}},
      {SetupOptimizationRulesVerbGUID, 12610, 12624, AppletForm<TOVSetupOptimizationRuleForm>(), {}},
      {SourcingProcessesVerbGUID, 12611, 12625, AppletForm<TOVSourcingProcessForm>(), {}},
      {OperationsVerbGUID, 12612, none, AppletForm<TOVOperationForm>(), {ovvoHidden}},
  });
}
