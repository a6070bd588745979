#pragma once
// The period dialog: the start time and duration of a calendar period,
// checked against the other periods of a calendar (when one is given) and
// written into the period on OK or Apply.

#include "controls/OVModalButtonBar_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVModalForm_FRM.h"

class TDateTimePicker;
class TIniOut;
class TLabel;
class TOVCalendar;
class TOVDurationEdit;
class TOVPeriod;

class TOVPeriodEditionDialog : public TOVModalForm {
  OV_CLASS(TOVPeriodEditionDialog, TOVModalForm)
 public:
  explicit TOVPeriodEditionDialog(const TOVContainedFormArgs& args);

  // Keeps the period (not owned) and shows its start time and duration.
  void SetPeriod(TOVPeriod* period);
  TOVPeriod* Period() const { return m_period; }
  // Checks the values; true when they were written into the period.
  bool ValidateAndApply();
  void ButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  void BeforeFormIsVisible() override;
  void UserPreferencesChange() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }

  // The calendar holding the period's neighbours (not owned); none: no overlap check.
  TOVCalendar* Calendar = nullptr;
  TOVDurUnit DurationUnit = ovduSec;
  int32_t DurationPrecision = 2;

  TLabel* StartTimeLabel = nullptr;
  TDateTimePicker* StartTimeEdit = nullptr;
  TLabel* DurationLabel = nullptr;
  TOVDurationEdit* DurationUnitEdit = nullptr;
  TOVModalButtonBar* ButtonBar = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  QString Text(int32_t id, const QString& argument = {});
  TOVPeriod* m_period = nullptr;
};
