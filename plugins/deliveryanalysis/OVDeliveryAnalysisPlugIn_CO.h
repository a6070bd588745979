#pragma once
// The delivery analysis plug-in: Order Lateness in the menus, Supply Network
// as a hidden verb that other applets open by GUID.

#include "framework/OVPlugIn_CO.h"
#include "plugins/deliveryanalysis/OVDeliveryAnalysisPlugIn_TLB.h"

inline const QString DeliveryAnalysisPlugInGUID = QStringLiteral("{A28B9988-9981-11D1-83B4-006097B00644}");
inline const QString OrderLatenessVerbGUID = QStringLiteral("{E4690A01-6CF1-11D1-B5E7-00805F4905F0}");
inline const QString SupplyNetworkVerbGUID = QStringLiteral("{0F479891-98B6-11D1-B5FC-00805F4905F0}");

class TOVDeliveryAnalysisPlugIn : public TImplements<TOVPlugIn, IOVDeliveryAnalysisPlugIn> {
  OV_CLASS(TOVDeliveryAnalysisPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
