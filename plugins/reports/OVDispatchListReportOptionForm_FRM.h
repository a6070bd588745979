#pragma once
// The dispatch list's options: a site, a production resource and an item
// (typed or chosen in a lookup) and a range of planned start dates. Every
// change publishes them in the applet's master data.

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TCheckBox;
class TGroupBox;
class TIniOut;
class TLabel;
class TOVButtonEdit;
class TOVDateTimeEdit;
class TOVDBLookupDialog;
class TOVTable;
class TScrollBox;

// The keys the options publish.
inline const QString DispatchSiteKey = QStringLiteral("BOSite.Code");
inline const QString DispatchResourceKey = QStringLiteral("BOResource.Code");
inline const QString DispatchItemKey = QStringLiteral("BOItem.Code");
inline const QString DispatchPlannedStartKey = QStringLiteral("BOOperationStep.PlannedStartDate");

class TOVDispatchListReportOptionForm : public TOVReportOptionsForm {
  OV_CLASS(TOVDispatchListReportOptionForm, TOVReportOptionsForm)
 public:
  explicit TOVDispatchListReportOptionForm(const TOVContainedFormArgs& args);

  TScrollBox* OptionsScrollBox = nullptr;
  TLabel* SiteLabel = nullptr;
  TOVButtonEdit* SiteButtonEdit = nullptr;
  TLabel* ResourceLabel = nullptr;
  TOVButtonEdit* ResourceButtonEdit = nullptr;
  TLabel* ItemLabel = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TCheckBox* PlannedStartDateCheckBox = nullptr;
  TGroupBox* PlannedStartDateGroupBox = nullptr;
  TLabel* FromLabel = nullptr;
  TOVDateTimeEdit* PlannedStartDateTimeEdit = nullptr;
  TLabel* ToLabel = nullptr;
  TOVDateTimeEdit* PlannedEndDateTimeEdit = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* ResourceTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TOVDBLookupDialog* SiteLookupDialog = nullptr;
  TOVDBLookupDialog* ResourceLookupDialog = nullptr;
  TOVDBLookupDialog* ItemLookupDialog = nullptr;
  TIniOut* OptionsIniOut = nullptr;

  // Clears the entries, adds one per option set and tells the details.
  void PublishOptions();
  // The check box enables the dates and colours their labels, then publishes.
  void PlannedStartDateCheckBoxClick();
  // Opens the table, runs the dialog and takes the chosen code.
  void LookupButtonClick(TOVButtonEdit* edit);

  TIniOut* HasPersistentProperties() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

 protected:
  void AfterConstruction() override;

 private:
  bool m_publishing = false;
};
