/*
 * Declares the plug-in's verbs and completes each report previewer when its verb is prepared.
 * PlugInInit adds the verbs in pairs, report then options, and PrepareVerbForm depends on that
 * order to find the options verb. It runs that verb inside the previewer, creates the definition
 * form listed for the report's GUID, and connects the two through the master data the options verb
 * returns.
 */
#include "plugins/reports/OVReportsPlugIn_CO.h"

#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/reports/OVComparedExcessInventoryDefinition_FRM.h"
#include "plugins/reports/OVComparedExcessInventoryOption_FRM.h"
#include "plugins/reports/OVComparedLatenessDefinition_FRM.h"
#include "plugins/reports/OVComparedLatenessOption_FRM.h"
#include "plugins/reports/OVDispatchListReportDefinitionForm_FRM.h"
#include "plugins/reports/OVDispatchListReportOptionForm_FRM.h"
#include "plugins/reports/OVIndentedBOMOptionsForm_FRM.h"
#include "plugins/reports/OVIndentedBOMReportForm_FRM.h"
#include "plugins/reports/OVMasterPlanReportDefinitionForm_FRM.h"
#include "plugins/reports/OVMasterPlanReportOptionForm_FRM.h"
#include "plugins/reports/OVRcmReportDefinitionForm_FRM.h"
#include "plugins/reports/OVRcmReportOptionsForm_FRM.h"
#include "plugins/reports/OVReportPreviewerForm_FRM.h"
#include "plugins/reports/OVShortageOptionForm_FRM.h"
#include "plugins/reports/OVShortageReportForm_FRM.h"
#include "plugins/reports/OVWhereUsedItemOptionsForm_FRM.h"
#include "plugins/reports/OVWhereUsedItemReportForm_FRM.h"

namespace {

constexpr int32_t SReportsName = 12933;
constexpr int32_t SReportsHint = 12934;

using TDefinitionCreate = TOVReportDefinitionForm* (*)(TComponent* owner);

// Gives each definition class a plain function of one signature, so that the table can hold them
// all.
template <class T>
TOVReportDefinitionForm* Definition(TComponent* owner) {
  return new T(owner);
}

// The report verbs and the definition forms their previewers get, in this order.
const std::pair<const QString&, TDefinitionCreate> DefinitionForms[] = {
    {DispatchListReportVerbGUID, &Definition<TOVDispatchListReportDefinitionForm>},
    {MasterPlanReportVerbGUID, &Definition<TOVMasterPlanReportDefinitionForm>},
    {RecommendationsReportVerbGUID, &Definition<TOVRcmReportDefinitionForm>},
    {IndentedBOMReportVerbGUID, &Definition<TOVIndentedBOMReportForm>},
    {WhereUsedReportVerbGUID, &Definition<TOVWhereUsedItemReportForm>},
    {ShortagesReportVerbGUID, &Definition<TOVShortageReportForm>},
    {ComparedExcessReportVerbGUID, &Definition<TOVComparedExcessInventoryDefinitionForm>},
    {ComparedLatenessReportVerbGUID, &Definition<TOVComparedLatenessDefinitionForm>},
};

}  // namespace

// The base initialisation comes first, then this plug-in's own name, hint and GUID are set. A new
// report needs its options verb directly after its report verb, and a row in DefinitionForms.
void TOVReportsPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SReportsName;
  FHint = SReportsHint;
  FGUID = ReportsPlugInGUID;

  // The options verbs are hidden and carry a null hint.
  const OleVariant none = OleVariant::Null();
  const TOVContainedFormClass previewer = AppletForm<TOVReportPreviewerForm>();
  AddAppletVerbs(*this, {
      {DispatchListReportVerbGUID, 12935, 12937, previewer, {}},
      {DispatchListOptionsVerbGUID, 12959, none, AppletForm<TOVDispatchListReportOptionForm>(), {ovvoHidden}},
      {MasterPlanReportVerbGUID, 12936, 12938, previewer, {}},
      {MasterPlanOptionsVerbGUID, 12960, none, AppletForm<TOVMasterPlanReportOptionForm>(), {ovvoHidden}},
      {RecommendationsReportVerbGUID, 12941, 12942, previewer, {}},
      {RecommendationsOptionsVerbGUID, 12961, none, AppletForm<TOVRcmReportOptionsForm>(), {ovvoHidden}},
      {IndentedBOMReportVerbGUID, 12945, 12946, previewer, {}},
      {IndentedBOMOptionsVerbGUID, 12962, none, AppletForm<TOVIndentedBOMOptionsForm>(), {ovvoHidden}},
      {WhereUsedReportVerbGUID, 12947, 12948, previewer, {}},
      {WhereUsedOptionsVerbGUID, 12963, none, AppletForm<TOVWhereUsedItemOptionsForm>(), {ovvoHidden}},
      {ShortagesReportVerbGUID, 12951, 12952, previewer, {}},
      {ShortagesOptionsVerbGUID, 12964, none, AppletForm<TOVShortageOptionForm>(), {ovvoHidden}},
      {ComparedExcessReportVerbGUID, 12979, 12981, previewer, {}},
      {ComparedExcessOptionsVerbGUID, 12977, none, AppletForm<TOVComparedExcessInventoryOptionForm>(), {ovvoHidden}},
      {ComparedLatenessReportVerbGUID, 12980, 12982, previewer, {}},
      {ComparedLatenessOptionsVerbGUID, 12978, none, AppletForm<TOVComparedLatenessOptionForm>(), {ovvoHidden}},
  });
}

// Forms that are not previewers, such as the options applets, are left as they are.
void TOVReportsPlugIn::PrepareVerbForm(int32_t verbNumber, TOVContainedForm* form) {
  auto* previewer = dynamic_cast<TOVReportPreviewerForm*>(form);
  if (!previewer) return;
  const QString reportGUID = Get_Verbs(verbNumber)->Get_GUID();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(previewer->FormControler()->GetUnknown());
  // The options verb is the next one: a report verb numbered 4 has its options at 5.
  const QString optionsGUID = Get_Verbs(verbNumber + 1)->Get_GUID();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) throw Exception(QStringLiteral("The reports plug-in has no browser"));
  // Passing the previewer's container makes the options applet a contained form of the previewer
  // instead of one on its own.
  const OleVariant options = browser->ExecuteVerb(optionsGUID, container.get());
  TDefinitionCreate create = nullptr;
  for (const auto& [guid, make] : DefinitionForms)
    if (guid == reportGUID) {
      create = make;
      break;
    }
  // A GUID without a row leaves the previewer with no definition form, and so with nothing to
  // prepare or print.
  if (!create) return;
  // The previewer becomes the owner, and its destructor disposes of the form.
  TOVReportDefinitionForm* definition = create(previewer);
  definition->SetBrowser(browser.get());
  previewer->SetDefinitionForm(definition);
  // Stays null when the verb returns null, empty or an object without IOVMasterData;
  // SetOptionsContext is called in each case.
  ComPtr<IOVMasterData> master;
  if (!options.IsNull() && !options.IsEmpty())
    if (ComPtr<IUnknown> unknown = options.ToUnknown()) master = QueryTo<IOVMasterData>(unknown.get());
  definition->SetOptionsContext(master.get());
}
