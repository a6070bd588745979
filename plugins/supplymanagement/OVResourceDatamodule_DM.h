#pragma once
// The Resource Detail applet's data module: the production resource, its
// calendar and periods, exception periods and unit exceptions, its setup
// classes with their values, transitions and the resource's overrides of
// them, its start values and its potential operations. It fills keys of new
// records, keeps the setup tables on the focused applied setup class, shows
// and reads duration texts, commits setup overrides at once and follows a
// change of the resource's calendar.

#include <functional>

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"

class TOVResourceDataModule : public TOVDataModule {
  OV_CLASS(TOVResourceDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* ProductionResourceTable = nullptr;
  TOVTable* ResourceTable = nullptr;
  TOVTable* CalendarTable = nullptr;
  TOVTable* PeriodTable = nullptr;
  TOVTable* RscExceptionPeriodTable = nullptr;
  TOVTable* UnitExceptionTable = nullptr;
  TOVTable* AvailableSetupClassTable = nullptr;
  TOVTable* AppliedSetupClassTable = nullptr;
  TOVTable* SetupValueTable = nullptr;
  TOVTable* ValueTransitionTable = nullptr;
  TOVTable* SetupClassOverrideTable = nullptr;
  TOVTable* SetupValueOverrideTable = nullptr;
  TOVTable* GlobalValueTransitionOverrideTable = nullptr;
  TOVTable* IndexedValueTransitionOverrideTable = nullptr;
  TOVTable* StartValueTable = nullptr;
  TOVTable* PotentialResourceTable = nullptr;
  TOVTable* SetupValueSVOLookupTable = nullptr;
  TOVTable* SetupValueSVLookupTable = nullptr;
  TOVTable* SetupValueOverrideToLookupTable = nullptr;
  TOVTable* SetupValueOverrideFromLookupTable = nullptr;
  TOVTable* ResourceGroupLookupTable = nullptr;
  TOVTable* CalendarLookupTable = nullptr;

  TDataSource* ProductionResourceDataSource = nullptr;
  TDataSource* ResourceDataSource = nullptr;
  TDataSource* SetupClassOverrideDataSource = nullptr;
  TDataSource* SetupValueOverrideDataSource = nullptr;
  TDataSource* AppliedSetupClassDataSource = nullptr;
  TDataSource* SetupValueDataSource = nullptr;
  TDataSource* CalendarDataSource = nullptr;
  TDataSource* GlobalValueTransitionOverrideDataSource = nullptr;
  TDataSource* StartValueDataSource = nullptr;

  // Set to Auto and 2 by every OpenTables; the applet puts the user's in.
  TOVDurUnit DurationUnit = ovduAuto;
  int32_t DurationPrecision = 2;
  // The applet reloads its calendar control.
  std::function<void()> OnCalendarChanged;

  void OpenTables() override;
  // Opens the tables positioned on the resource; COVAPIInvalidRecordID opens them unpositioned.
  void OpenTables(int32_t resourceID);
  void CloseTables() override;
  // Re-opens the setup tables on the focused applied setup class.
  void SyncSetup();
  void DeleteAllExceptionPeriods();
  // Restricts the calendar lookup to the resource's site.
  void PrepareCalendarLookupTable();
  // The record of table whose "code" is the trimmed code: its id and true; an
  // empty code gives COVAPIInvalidRecordID and true; not found gives false.
  bool ChangeForeignKeyWithCode(TOVTable* table, const QString& code, int32_t& id);

  // ---- Handlers
  void AppliedSetupClassTableAfterScroll(TDataSet* dataSet);
  void SetupValueOverrideTableBeforeInsert(TDataSet* dataSet);
  void CommitAfterChange(TDataSet* dataSet);
  void SetupValueOverrideTableAfterPost(TDataSet* dataSet);
  void DurationGetText(TField* sender, QString& text, bool displayText);
  void DurationSetText(TField* sender, const QString& text);
  void CalendarPChange(TField* sender);
  void CalendarCodeSetText(TField* sender, const QString& text);

 protected:
  void Construct() override;

 private:
  class TTraceScope;
  // The calendar of the resource: the calendar and its periods re-opened on it.
  void ApplyCalendar();
  bool Editing() const;
  int32_t ResourceID();
  int32_t FocusedSetupClassID();
};
