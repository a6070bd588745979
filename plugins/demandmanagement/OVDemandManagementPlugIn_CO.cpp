/*
 * Registers the plug-in's verbs by tying each verb GUID to the form class that shows it, with its
 * text ids and options. PlugInInit does this once the inherited initialization has run, after
 * asking the browser's connection service for the session, because one verb's name depends on the
 * schema. Two verbs are ordinary ones; the others carry the hidden option and are meant to be
 * opened by GUID.
 */
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"

#include "data/OVDataSet_TLB.h"
#include "osframework/OVOSFramework_TLB.h"
#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/demandmanagement/OVATPQueryForm_FRM.h"
#include "plugins/demandmanagement/OVCOLineGrid_FRM.h"
#include "plugins/demandmanagement/OVCTPForm_FRM.h"
#include "plugins/demandmanagement/OVCustomerOrderModalForm_FRM.h"
#include "plugins/demandmanagement/OVDemandPlan_FRM.h"
#include "plugins/demandmanagement/OVDependentDemandGrid_FRM.h"
#include "plugins/demandmanagement/OVDetailedATPForm_FRM.h"
#include "plugins/demandmanagement/OVForecastGrid_FRM.h"
#include "plugins/demandmanagement/OVOrderPromising_FRM.h"
#include "plugins/demandmanagement/OVReservationGrid_FRM.h"
#include "plugins/demandmanagement/OVWarehouseOrderGrid_FRM.h"

namespace {

constexpr int32_t SDemandManagementName = 13660;
constexpr int32_t SDemandManagementHint = 13706;
constexpr int32_t SATP = 13671;
constexpr int32_t SATPCTP = 13672;

}  // namespace

// Walks from session to database to schema and answers false as soon as one of them is missing, so
// callers may pass a null session.
bool IsKTVSchema(IOVSession* session) {
  if (!session) return false;
  ComPtr<IOVDatabase> database = session->Get_Database();
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  return schema && schema->Get_Name() == QLatin1String("KTV");
}

void TOVDemandManagementPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  // Set after the inherited call, so these values stand whatever the base put there.
  FName = SDemandManagementName;
  FHint = SDemandManagementHint;
  FGUID = DemandManagementPlugInGUID;

  // The Order Promising verb's name follows the schema of the session logged on to.
  ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(GetBrowserForm().get());
  // Without a connection service the session stays null, IsKTVSchema answers false and the verb
  // gets the name 13672; only a "KTV" schema gives 13671.
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  const int32_t orderPromisingName = IsKTVSchema(session.get()) ? SATP : SATPCTP;

  // Hidden verbs pass Null where the two visible ones pass their second text id.
  const OleVariant none = OleVariant::Null();
  // A form listed here is reached only through its GUID, so changing a GUID breaks the hosts that
  // open the verb by it.
  AddAppletVerbs(*this, {
      {DemandPlanVerbGUID, 13662, 13663, AppletForm<TOVDemandPlanForm>(), {}},
      {OrderPromisingVerbGUID, orderPromisingName, 13664, AppletForm<TOVOrderPromisingForm>(), {}},
      {ForecastGridVerbGUID, 13688, none, AppletForm<TOVForecastGridForm>(), {ovvoHidden}},
      {COLineGridVerbGUID, 13689, none, AppletForm<TOVCOLineGridForm>(), {ovvoHidden}},
      {ProductionDepGridVerbGUID, 13690, none, AppletForm<TOVProductionDepGridForm>(), {ovvoHidden}},
      {DistributionDepGridVerbGUID, 13691, none, AppletForm<TOVDistributionDepGridForm>(), {ovvoHidden}},
      {WarehouseOrderGridVerbGUID, 13692, none, AppletForm<TOVWarehouseOrderGridForm>(), {ovvoHidden}},
      {ReservationGridVerbGUID, 13693, none, AppletForm<TOVReservationGridForm>(), {ovvoHidden}},
      {SubstitutionDepGridVerbGUID, 13705, none, AppletForm<TOVSubstitutionDepGridForm>(), {ovvoHidden}},
      {CustomerOrderVerbGUID, 13694, none, AppletForm<TOVCustomerOrderModalForm>(), {ovvoHidden}},
      {ATPQueryVerbGUID, 13695, none, AppletForm<TOVATPQueryForm>(), {ovvoHidden}},
      {DetailedATPVerbGUID, 13696, none, AppletForm<TOVDetailedATPForm>(), {ovvoHidden}},
      {FixedQuantityCTPVerbGUID, 13697, none, AppletForm<TOVFixedQuantityCTPForm>(), {ovvoHidden}},
      {FixedDateCTPVerbGUID, 13698, none, AppletForm<TOVFixedDateCTPForm>(), {ovvoHidden}},
  });
}
