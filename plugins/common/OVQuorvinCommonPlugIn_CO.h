#pragma once
// The product's invisible plug-in: registers the two value mappers with the
// mapper service, switches off the colour preferences the product does not
// use, and makes the mappers when their hidden verbs are executed.

#include "framework/OVPlugIn_CO.h"

inline const QString QuorvinCommonPlugInGUID = QStringLiteral("{443D385E-E2C6-11D2-BCCA-0008C7A08605}");
inline const QString TypeStatusMapperVerbGUID = QStringLiteral("{443D385F-E2C6-11D2-BCCA-0008C7A08605}");
inline const QString ParametersMapperVerbGUID = QStringLiteral("{21593E45-5B16-11D3-9A8B-0004AC968517}");
inline const QString TypeStatusMapperName = QStringLiteral("TypeStatusMapper");
inline const QString ParametersMapperName = QStringLiteral("ParametersMapper");

// The channel gradients' colours: root channel, channel and remainder
// channel, top and bottom each.
extern const QStringList QuorvinDisabledPreferences;

class TOVQuorvinCommonPlugIn : public TOVPlugIn {
  OV_CLASS(TOVQuorvinCommonPlugIn, TOVPlugIn)
 public:
  // Fails when the mapper or the preferences service is missing.
  void PlugInInit(const OleVariant& browserInfos) override;
  // A new mapper for each execution of a mapper verb.
  OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm* container) override;

 private:
  int32_t m_typeStatusVerb = 0;
  int32_t m_parametersVerb = 0;
};
