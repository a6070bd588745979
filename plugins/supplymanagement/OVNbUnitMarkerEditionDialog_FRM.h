#pragma once
// The dialog of an exception to a resource's number of units: a start date,
// an end date or none, and the number of units, checked against the other
// exceptions of the calendar and the resource's default number of units and
// written into the marker on OK or Apply.

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"

class TCheckBox;
class TGroupBox;
class TIniOut;
class TLabel;
class TOVCalendar;
class TOVDateTimeEdit;
class TOVNbUnitMarker;
class TSpinEdit;

class TOVNbUnitMarkerEditionDialog : public TOVModalForm {
  OV_CLASS(TOVNbUnitMarkerEditionDialog, TOVModalForm)
 public:
  explicit TOVNbUnitMarkerEditionDialog(const TOVContainedFormArgs& args);

  TIniOut* HasPersistentProperties() override { return IniOut; }
  // Keeps the marker (not owned) and shows it.
  void SetMarker(TOVNbUnitMarker* marker);
  TOVNbUnitMarker* Marker() const { return m_marker; }
  // Checks the controls; when they pass, writes them into the marker.
  bool ValidateMarker();
  void ButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  void NoEndDateCheckBoxClick(TObject* sender);

  // Holds the other exceptions and the default number of units (not owned); may be none.
  TOVCalendar* Calendar = nullptr;
  // The end date kept while "No End Date" is ticked.
  TDateTime SavedEndDate = 0;

  TGroupBox* DatesGroupBox = nullptr;
  TLabel* StartDateLabel = nullptr;
  TOVDateTimeEdit* StartDateTimeEdit = nullptr;
  TLabel* EndDateLabel = nullptr;
  TOVDateTimeEdit* EndDateTimeEdit = nullptr;
  TLabel* NbrUnitsLabel = nullptr;
  TSpinEdit* NbrUnitsEdit = nullptr;
  TCheckBox* NoEndDateCheckBox = nullptr;
  TOVModalButtonBar* ButtonBar = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  QString Text(int32_t id);
  TOVNbUnitMarker* m_marker = nullptr;
};
