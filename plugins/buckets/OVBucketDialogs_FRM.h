#pragma once
// The bucket series editor's two dialogs: adding a series (its code, kind
// and the kind's fields) and the date range of a period generation.

#include "framework/OVModalForm_FRM.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TOVBucketsDatamodule;
class TOVDateTimeEdit;
class TOVDBLookupComboBox;
class TOVDurationEdit;
class TOVModalButtonBar;
class TOVRadioGroup;
class TPanel;
class TSpinEdit;

// No time zone chosen: the server's zone 0 is UTC.
inline constexpr int32_t NoTimeZone = -1;

// What the add-series dialog gives the editor.
struct TOVBucketTypeInfo {
  int32_t Kind = 0;  // 0 manual, 1 calendar, 2 fixed duration
  int32_t Time = 0;  // seconds after midnight
  QString Code;
  int32_t Duration = 0;  // seconds
  int32_t Day = 0;
  int32_t PeriodType = 0;  // 0 when none
  TDateTime ReferenceDate = 0;
  int32_t TimeZone = NoTimeZone;
};

// Seconds after midnight; in 12-hour time 12 AM counts as 0 and PM adds 12
// to the hours other than 12.
int32_t BucketTimeOfDay(int32_t hour, int32_t minute, bool twelveHour, bool pm);
// A code, and for a calendar series a time zone and a period type, for a
// fixed-duration one a reference date and a duration above 0.
bool CanConfirmBucketSeries(const TOVBucketTypeInfo& info);

class TOVAddBucketModalForm : public TOVModalForm {
  OV_CLASS(TOVAddBucketModalForm, TOVModalForm)
 public:
  // The lists and the default time zone come from the editor's data module.
  TOVAddBucketModalForm(const TOVContainedFormArgs& args, TOVBucketsDatamodule* dataModule);

  // The dialog's values, as written on closing.
  TOVBucketTypeInfo Info() const;
  void SetKind(int32_t kind);
  // The controls, the OK button and the height after any change.
  void UpdateDialog();
  // The time of day is entered in 12-hour time (the format settings' time has AM/PM).
  bool TwelveHourTime() const { return m_twelveHour; }

  TPanel* CodePanel = nullptr;
  TEdit* CodeEdit = nullptr;
  TOVRadioGroup* KindRadioGroup = nullptr;
  TPanel *CalendarPanel = nullptr, *FixedDurationPanel = nullptr;
  TOVDBLookupComboBox *TimeZoneComboBox = nullptr, *PeriodTypeComboBox = nullptr, *WeekDayComboBox = nullptr;
  TSpinEdit *DayEdit = nullptr, *HourEdit = nullptr, *MinuteEdit = nullptr;
  TComboBox* AmPmComboBox = nullptr;
  TLabel* MinuteLabel = nullptr;
  TOVDurationEdit* DurationEdit = nullptr;
  TOVDateTimeEdit* ReferenceDateEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;

 protected:
  // The height follows the kind whatever size was restored.
  void DoShow() override;

 private:
  // "U_TBOPeriodType" of the chosen period type.
  int32_t PeriodTypeOrdinal() const;

  TOVBucketsDatamodule* m_dataModule;
  bool m_twelveHour;
};

class TOVGeneratePeriodsModalForm : public TOVModalForm {
  OV_CLASS(TOVGeneratePeriodsModalForm, TOVModalForm)
 public:
  explicit TOVGeneratePeriodsModalForm(const TOVContainedFormArgs& args);

  // OK: both texts read as dates, or the message of one that is not
  // shown and the dialog left open.
  void Confirm();

  TOVDateTimeEdit *FromEdit = nullptr, *ToEdit = nullptr;
  TCheckBox* AllBucketSeriesCheckBox = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
};
