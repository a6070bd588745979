#pragma once
// The bucket series editor's two dialogs in their least working form: adding
// a series (its code, kind and the kind's fields as plain numbers) and the
// date range of a period generation.

#include "framework/OVModalForm_FRM.h"

class TCheckBox;
class TEdit;
class TOVDateTimeEdit;
class TOVModalButtonBar;
class TPanel;
class TRadioButton;
class TSpinEdit;

// What the add-series dialog gives the editor.
struct TOVBucketTypeInfo {
  int32_t Kind = 0;  // 0 manual, 1 calendar, 2 fixed duration
  int32_t Time = 0;  // seconds after midnight
  QString Code;
  int32_t Duration = 0;  // seconds
  int32_t Day = 0;
  int32_t PeriodType = 0;
  TDateTime ReferenceDate = 0;
  int32_t TimeZone = 0;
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
  explicit TOVAddBucketModalForm(const TOVContainedFormArgs& args);
  // The dialog's values; Kind, TimeZone and the rest as the caller preset them.
  TOVBucketTypeInfo Info() const;
  void SetInfo(const TOVBucketTypeInfo& info);
  void UpdateDialog();

  TEdit* CodeEdit = nullptr;
  TRadioButton* KindButtons[3] = {};
  TPanel *CalendarPanel = nullptr, *FixedDurationPanel = nullptr;
  TSpinEdit *TimeZoneEdit = nullptr, *PeriodTypeEdit = nullptr, *DayEdit = nullptr, *HourEdit = nullptr,
            *MinuteEdit = nullptr, *DurationEdit = nullptr;
  TOVDateTimeEdit* ReferenceDateEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
};

class TOVGeneratePeriodsModalForm : public TOVModalForm {
  OV_CLASS(TOVGeneratePeriodsModalForm, TOVModalForm)
 public:
  explicit TOVGeneratePeriodsModalForm(const TOVContainedFormArgs& args);

  TOVDateTimeEdit *FromEdit = nullptr, *ToEdit = nullptr;
  TCheckBox* AllBucketSeriesCheckBox = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
};
