#pragma once
// The internationalisation service: message texts by id (asked of the
// resource manager service at each call), their formatting with the user's
// duration unit and precision, and conversions between local date-times and
// the object server's UTC seconds. It brings the resource manager into being.

#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"

class TOVIntlService : public TImplements<TOVService, IOVIntlService> {
  OV_CLASS(TOVIntlService, TOVService)
 public:
  // Creates and initialises the resource manager; raises when it cannot.
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;
  // Reads the display unit (preference 4) and precision (preference 3).
  void UserPreferencesChange() override;

  QString GetResMsg(int32_t id) override;
  QString FmtMsg(int32_t id, const OleVariant& params) override;
  double ConvertUTCToDateTime(int32_t utc) override;
  int32_t ConvertDateTimeToUTC(double date) override;
  double RoundUpToWholeDays(double start, double end) override;
  int32_t SecondsBetween(double start, double end) override;
  double AddSeconds(double date, int32_t seconds) override;
  QString FmtStr(const QString& format, const OleVariant& params) override;

  TOVDurUnit DisplayUnit() const { return m_displayUnit; }
  int32_t DisplayPrecision() const { return m_displayPrecision; }

 protected:
  // The resource manager, created by its ProgID.
  virtual ComPtr<IUnknown> CreateResourceManager();

 private:
  QString ResMsg(int32_t id);

  TOVDurUnit m_displayUnit = ovduAuto;
  int32_t m_displayPrecision = 0;
};
