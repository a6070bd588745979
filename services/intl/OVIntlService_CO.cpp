/*
 * Wraps the global conversion and formatting routines as service calls, adding the user's duration
 * unit and precision and the text lookup by id. ServiceInit has to succeed before texts can be
 * expected, because it starts the resource manager that ResMsg later finds through the browser
 * form. UserPreferencesChange fills the two display fields that FmtMsg and FmtStr pass on; until
 * it has read them they hold ovduAuto and 0. The date methods use no state and go through UTC
 * seconds for their arithmetic.
 */
#include "services/intl/OVIntlService_CO.h"

#include <cmath>

#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "platform/registry/ComRegistration.h"

namespace {
const QString ResourceManagerProgID = QStringLiteral("OVResourceManagerService.OVResourceManagerService20");
constexpr int32_t SecondsPerDay = 86400;

QString Preference(IOVPreferencesService* preferences, int32_t id, const QString& defaultValue) {
  QString value;
  OleCheck(preferences->GetPreferenceDef(OleVariant(id), defaultValue, value));
  return value;
}
}  // namespace

ComPtr<IUnknown> TOVIntlService::CreateResourceManager() { return CreateOleObject(ResourceManagerProgID); }

bool TOVIntlService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  TOVService::ServiceInit(serviceManager, infos);
  return SafeCall([&] {
    ComPtr<IOVService> resourceManager;
    // A failed creation and an object without IOVService both end as a nil pointer, so the caller
    // gets the one message below in either case.
    try {
      resourceManager = CreateResourceManager().Query<IOVService>();
    } catch (const std::exception&) {
    }
    if (!resourceManager)
      throw Exception(QStringLiteral("Cannot load resource manager! (use RegSvr32 to register service)"));
    // Stays false when ServiceInit raises as well as when it answers false, so both lead to the
    // same exception.
    bool done = false;
    try {
      done = resourceManager->ServiceInit(serviceManager, OleVariant::Null());
    } catch (const std::exception&) {
    }
    // It lives on through its own registration with the manager.
    if (!done) throw Exception(QStringLiteral("Cannot initialize resource manager!"));
    return true;
  });
}

void TOVIntlService::UserPreferencesChange() {
  TOVService::UserPreferencesChange();
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IOVPreferencesService> preferences = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr;
    // Without a browser form or preferences service the earlier unit and precision stay in force.
    if (!preferences) return;
    QString unit = Preference(preferences.get(), COVPrefDisplayUnit, QStringLiteral("a"));
    if (unit == QStringLiteral("b")) unit = QStringLiteral("a");  // no applet default here
    m_displayUnit = GetStrToDurUnit(unit);
    m_displayPrecision = StrToInt(Preference(preferences.get(), COVPrefDisplayPrecision, QStringLiteral("2")));
  });
}

// Has no SafeCall of its own: GetResMsg and FmtMsg call it inside theirs. The service is looked up
// again at each call, so no reference to it is held here.
QString TOVIntlService::ResMsg(int32_t id) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVResourceManagerService> resources =
      browser ? QueryTo<IOVResourceManagerService>(browser.get()) : nullptr;
  if (!resources) throw EOleSysError(QStringLiteral("Interface not supported"), E_NOINTERFACE);
  return resources->GetString(id);
}

QString TOVIntlService::GetResMsg(int32_t id) {
  return SafeCall([&] { return ResMsg(id); });
}

QString TOVIntlService::FmtMsg(int32_t id, const OleVariant& params) {
  return SafeCall([&] { return ::FmtStr(ResMsg(id), params, m_displayUnit, m_displayPrecision); });
}

QString TOVIntlService::FmtStr(const QString& format, const OleVariant& params) {
  return SafeCall([&] { return ::FmtStr(format, params, m_displayUnit, m_displayPrecision); });
}

double TOVIntlService::ConvertUTCToDateTime(int32_t utc) {
  // The leading :: is needed: without it the name would find this very method, which would call
  // itself without end. The same holds for ConvertDateTimeToUTC below.
  return SafeCall([&] { return ::ConvertUTCToDateTime(utc); });
}

int32_t TOVIntlService::ConvertDateTimeToUTC(double date) {
  return SafeCall([&] { return ::ConvertDateTimeToUTC(date); });
}

double TOVIntlService::RoundUpToWholeDays(double start, double end) {
  return SafeCall([&] {
    // Part of a day counts as a whole one, and an end at or before the start still gives one day.
    // From 10.0 to 12.25 is 2.25 days, rounded up to 3, so the result lies 3 * 86400 = 259200
    // seconds after the start.
    const double days = std::max(1.0, std::ceil(end - start));
    return ::ConvertUTCToDateTime(int32_t(::ConvertDateTimeToUTC(start) + int64_t(days) * SecondsPerDay));
  });
}

int32_t TOVIntlService::SecondsBetween(double start, double end) {
  // Negative when end lies before start.
  return SafeCall([&] { return ::ConvertDateTimeToUTC(end) - ::ConvertDateTimeToUTC(start); });
}

double TOVIntlService::AddSeconds(double date, int32_t seconds) {
  // The seconds are added on the UTC side and the sum is converted back; a negative count moves
  // the date back.
  return SafeCall([&] { return ::ConvertUTCToDateTime(::ConvertDateTimeToUTC(date) + seconds); });
}
