#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"

#include "data/OVDataSet_TLB.h"
#include "osframework/OVOSFramework_TLB.h"
#include "plugins/demandmanagement/OVATPQueryForm_FRM.h"
#include "plugins/demandmanagement/OVCOLineGrid_FRM.h"
#include "plugins/demandmanagement/OVCTPForm_FRM.h"
#include "plugins/demandmanagement/OVCustomerOrderModalForm_FRM.h"
#include "plugins/demandmanagement/OVDependentDemandGrid_FRM.h"
#include "plugins/demandmanagement/OVDemandPlan_FRM.h"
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

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

bool IsKTVSchema(IOVSession* session) {
  if (!session) return false;
  ComPtr<IOVDatabase> database = session->Get_Database();
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  return schema && schema->Get_Name() == QLatin1String("KTV");
}

void TOVDemandManagementPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SDemandManagementName;
  FHint = SDemandManagementHint;
  FGUID = DemandManagementPlugInGUID;

  // The Order Promising verb's name follows the schema of the session logged on to.
  ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(GetBrowserForm().get());
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  const int32_t orderPromisingName = IsKTVSchema(session.get()) ? SATP : SATPCTP;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    OleVariant hint;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
  } verbs[] = {
      {DemandPlanVerbGUID, 13662, 13663, Form<TOVDemandPlanForm>(), {}},
      {OrderPromisingVerbGUID, orderPromisingName, 13664, Form<TOVOrderPromisingForm>(), {}},
      {ForecastGridVerbGUID, 13688, none, Form<TOVForecastGridForm>(), {ovvoHidden}},
      {COLineGridVerbGUID, 13689, none, Form<TOVCOLineGridForm>(), {ovvoHidden}},
      {ProductionDepGridVerbGUID, 13690, none, Form<TOVProductionDepGridForm>(), {ovvoHidden}},
      {DistributionDepGridVerbGUID, 13691, none, Form<TOVDistributionDepGridForm>(), {ovvoHidden}},
      {WarehouseOrderGridVerbGUID, 13692, none, Form<TOVWarehouseOrderGridForm>(), {ovvoHidden}},
      {ReservationGridVerbGUID, 13693, none, Form<TOVReservationGridForm>(), {ovvoHidden}},
      {SubstitutionDepGridVerbGUID, 13705, none, Form<TOVSubstitutionDepGridForm>(), {ovvoHidden}},
      {CustomerOrderVerbGUID, 13694, none, Form<TOVCustomerOrderModalForm>(), {ovvoHidden}},
      {ATPQueryVerbGUID, 13695, none, Form<TOVATPQueryForm>(), {ovvoHidden}},
      {DetailedATPVerbGUID, 13696, none, Form<TOVDetailedATPForm>(), {ovvoHidden}},
      {FixedQuantityCTPVerbGUID, 13697, none, Form<TOVFixedQuantityCTPForm>(), {ovvoHidden}},
      {FixedDateCTPVerbGUID, 13698, none, Form<TOVFixedDateCTPForm>(), {ovvoHidden}},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, verb.options, {});
}
