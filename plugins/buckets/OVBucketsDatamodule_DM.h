#pragma once
// The bucket series editor's data module: the series with their calendar and
// fixed-duration fields, the periods of the current series (a list sorted by
// start and the calendar's), the tables new calendar and fixed-duration
// series are inserted through, and the server service that generates
// periods; with the type-status and parameters mappers.

#include <functional>

#include "data/OVDataSet_CMP_Services.h"
#include "osframework/OVDatamodule_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVEnumLookupDataSet;
class TOVLookupDataSet;
class TOVTable;

// The kinds of series (the radio items of the add-series dialog).
enum TOVBucketSeriesKind : int32_t { ovbkManual = 0, ovbkCalendar = 1, ovbkFixedDuration = 2 };
// Class types of the series ("U_TBOClassType").
inline constexpr int32_t ManualBucketClassType = 172, CalendarBucketClassType = 174,
                         FixedDurationBucketClassType = 176;

class TOVBucketsDatamodule : public TOVDataModule {
  OV_CLASS(TOVBucketsDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* BucketTypeTable = nullptr;
  TOVTable* DisplayedBucketPeriodTable = nullptr;
  TOVTable* BucketPeriodTable = nullptr;
  TOVTable* CalendarBucketTypeTable = nullptr;
  TOVTable* FixedDurationBucketTypeTable = nullptr;
  TDataSource* BucketTypeDataSource = nullptr;
  TDataSource* DisplayedBucketPeriodDataSource = nullptr;
  TDataSource* BucketPeriodDataSource = nullptr;
  TOVDBService* GenerateBucketService = nullptr;
  // The texts of the calendar fields: the time zones and period types of the
  // server, the weekdays "Sunday" 0 to "Saturday" 6.
  TOVEnumLookupDataSet* TimeZoneLookup = nullptr;
  TOVEnumLookupDataSet* PeriodTypeLookup = nullptr;
  TOVLookupDataSet* WeekDayLookup = nullptr;
  TDataSource *TimeZoneDataSource = nullptr, *PeriodTypeDataSource = nullptr, *WeekDayDataSource = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;
  ComPtr<IOVMapper> ParametersMapper;
  bool DeletingPeriod = false;

  TNotifyEvent OnPeriodsChanged;
  std::function<void(TField* periodType)> OnPeriodTypeChanged;
  std::function<void(IOVDBService* service)> OnServiceStarting;
  std::function<void()> OnServiceEnded;
  // How the applet starts a server service with a completion handler.
  std::function<void(IOVDBService* service, const std::function<void(int32_t status)>& done)> StartService;

  // The new series' record id; the invalid id for an unknown kind.
  int32_t CreateBucketSeries(int32_t kind, const QString& code, int32_t duration, TDateTime referenceDate,
                             int32_t time, int32_t day, int32_t periodType, int32_t timeZone);
  void LocateSeries(int32_t id);
  void ReopenSeries();
  void AddPeriod(TDateTime startDate);
  void DeletePeriod(int32_t id);
  // The current series and its periods.
  void DeleteSeries();
  void SetPeriodsReadOnly(bool readOnly);
  // From and To as date-times; the series unless it is the invalid id (all series).
  void GenerateBuckets(int32_t seriesID, TDateTime fromDate, TDateTime toDate);
  int32_t DefaultTimeZone();
  static QStringList FillAmPm();
  // The kind of the current series by its class; -1 without one.
  int32_t CurrentKind();
  int32_t ServerClassOf(int32_t classType);

 protected:
  void Construct() override;

 private:
  void ReopenCalendarPeriods();
};
