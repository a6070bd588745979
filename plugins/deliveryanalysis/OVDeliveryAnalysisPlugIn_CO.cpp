#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"

#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"

namespace {

constexpr int32_t SDeliveryAnalysisName = 14101;
constexpr int32_t SDeliveryAnalysisHint = 14102;

}  // namespace

void TOVDeliveryAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SDeliveryAnalysisName;
  FHint = SDeliveryAnalysisHint;
  FGUID = DeliveryAnalysisPlugInGUID;
  const OleVariant none = OleVariant::Null();
  AddVerb(OrderLatenessVerbGUID, 14103, 14104, VerbTypeApplet, TOVContainedFormClass::Of<TOVOrderLatenessGraphForm>(),
          none, {}, {});
  AddVerb(SupplyNetworkVerbGUID, 14105, 14106, VerbTypeApplet, TOVContainedFormClass::Of<TOVSupplyNetworkGraphForm>(),
          none, {ovvoHidden}, {});
}
