#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"

#include "plugins/processmodeling/OVOperation_FRM.h"
#include "plugins/processmodeling/OVSetupClassDetail_FRM.h"
#include "plugins/processmodeling/OVSetupOptimizationRule_FRM.h"
#include "plugins/processmodeling/OVSetupValueDetail_FRM.h"
#include "plugins/processmodeling/OVSourcingProcess_FRM.h"

namespace {

constexpr int32_t SProcessModelingName = 12608;
constexpr int32_t SProcessModelingHint = 12609;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVProcessModelingPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SProcessModelingName;
  FHint = SProcessModelingHint;
  FGUID = ProcessModelingPlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    OleVariant hint;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
  } verbs[] = {
      {SetupClassDetailVerbGUID, 12613, none, Form<TOVSetupClassDetailForm>(), {ovvoHidden}},
      {SetupValueDetailVerbGUID, 12614, none, Form<TOVSetupValueDetailForm>(), {ovvoHidden}},
      {SetupOptimizationRulesVerbGUID, 12610, 12624, Form<TOVSetupOptimizationRuleForm>(), {}},
      {SourcingProcessesVerbGUID, 12611, 12625, Form<TOVSourcingProcessForm>(), {}},
      {OperationsVerbGUID, 12612, none, Form<TOVOperationForm>(), {ovvoHidden}},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, verb.options, {});
}
