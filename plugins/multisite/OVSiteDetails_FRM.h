#pragma once
// The Site Detail applet: the site of the master's context on three pages
// (its code, description, time zone, site group and default calendar; its
// daily operation costs by effective date; its user-defined fields) and,
// through a toolbar button, the site's overrides of planning parameters.
// A changed site group is told to the site selector; a changed time zone
// runs the server's business rules. It publishes the site it shows.

#include "osframework/OVDataAppletForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TDataSource;
class TIniOut;
class TImageList;
class TLabel;
class TOVDBButtonEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupComboBox;
class TOVDBNavigator;
class TOVParamOverrideDialog;
class TOVUDFPanel;
class TPageControl;
class TTabSheet;
class TSiteDetailsDataModule;
struct IOVPickerAppletForm;

class TOVSiteDetails : public TOVDataAppletForm {
  OV_CLASS(TOVSiteDetails, TOVDataAppletForm)
 public:
  explicit TOVSiteDetails(const TOVContainedFormArgs& args);
  ~TOVSiteDetails() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TransactionReadOnlyChanged() override;
  void UserPreferencesChange() override;
  TIniOut* HasPersistentProperties() override { return SiteDetailIniOut; }

  void SetControlsReadOnly();
  void SetSiteGroupEdit();
  void RefreshContext();
  QString GetSchemaName();

  // ---- Form events
  void SiteGroupDBButtonEditButtonClick();
  void OperationCostGridEditButtonClick();
  void ParamOverrideDialogGetImageIndex(TField* field, int& imageIndex);
  void SiteDataSourceDataChange(TField* field);

  TSiteDetailsDataModule* DataModule = nullptr;
  ComPtr<IOVPickerAppletForm> Selector;
  ComPtr<IOVMapper> TypeStatusMapper;
  int32_t OverrideButton = -1;
  int SiteImage = -1, ItemGroupImage = -1, ItemImage = -1, SiteGroupImage = -1;
  // Runs the date dialog from the date given (0: today); false when cancelled.
  std::function<bool(TDateTime& date)> RunDateDialog;

  TPageControl* SitePageControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *OperationCostTabSheet = nullptr, *UserDefinedFieldsTabSheet = nullptr;
  TDataSource *SiteDataSource = nullptr, *TimeZoneDataSource = nullptr, *OperationCostDataSource = nullptr;
  TOVDBEdit *CodeDBEdit = nullptr, *DescriptionDBEdit = nullptr, *DefaultCalendarDBEdit = nullptr,
            *DefaultCalendarDescriptionDBEdit = nullptr;
  TLabel *SiteGroupLabel = nullptr, *DefaultCalendarLabel = nullptr, *DefaultCalendarDescriptionLabel = nullptr;
  TOVDBLookupComboBox* TimeZoneDBLookupComboBox = nullptr;
  TOVDBButtonEdit* SiteGroupDBButtonEdit = nullptr;
  TOVDBNavigator* OperationGridDBNavPanel = nullptr;
  TOVDBGrid* OperationCostGrid = nullptr;
  TOVUDFPanel* SiteUDFPanel = nullptr;
  TImageList* ParamOverrideImageList = nullptr;
  TOVParamOverrideDialog* ParamOverrideDialog = nullptr;
  TIniOut* SiteDetailIniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  QString Text(int32_t id);
  bool m_destroying = false;
};
