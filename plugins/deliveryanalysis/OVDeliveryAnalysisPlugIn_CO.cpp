/*
 * Sets up a plug-in with two verbs after the base initialisation has run, tying each verb's GUID
 * to its pair of text ids and to a factory for the form it opens; ovvoHidden marks the second.
 */
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_CO.h"

#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace {

constexpr int32_t SDeliveryAnalysisName = 14101;
constexpr int32_t SDeliveryAnalysisHint = 14102;

}  // namespace

void TOVDeliveryAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  using namespace applet_parts;
  SetUpAppletPlugIn(*this, SDeliveryAnalysisName, SDeliveryAnalysisHint, DeliveryAnalysisPlugInGUID,
                    {{OrderLatenessVerbGUID, 14103, 14104, AppletForm<TOVOrderLatenessGraphForm>()},
                     {SupplyNetworkVerbGUID, 14105, 14106, AppletForm<TOVSupplyNetworkGraphForm>(), {ovvoHidden}}});
}
