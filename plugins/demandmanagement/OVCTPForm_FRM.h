#pragma once
// The two capable-to-promise pages of Order Promising. Fixed quantity asks
// when and where a quantity of an item can be had, fixed date where and how
// much of it by a day; both run their server service with seven arguments,
// list the proposal rows copied from the answer, mark the demand fulfilled by
// a green circle or not by a red square, and publish the current proposal
// (warehouse item, demand order, the answer's transaction) so that a Supply
// Network detail shows it. With that detail open, choosing a proposal runs
// the service again for its warehouse and keeps the list.

#include "plugins/demandmanagement/OVCTPDataModule_DM.h"
#include "plugins/demandmanagement/OVPromisingCriteria_FRM.h"

class TGroupBox;
class TLabel;
class TOVDateTimeEdit;
class TOVDBGrid;
class TOVRadioGroup;
class TOVShrinkPanel;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TScrollBox;
class TShape;
class TSpeedButton;

inline const QString SupplyNetworkVerbGUID = QStringLiteral("{0F479891-98B6-11D1-B5FC-00805F4905F0}");
// The drill-down number under which the Supply Network detail is opened and found.
constexpr int32_t SupplyNetworkDrillDown = 9;

// What tells the twin pages apart.
struct TOVCTPFormKind {
  const char* Caption;
  const char* CriteriaTitle;
  // Fixed date: one requested date, always used, and the exact-quantity test.
  bool FixedDate;
  const char* DateEditName;
  const char* ItemLabelName;
  const char* StatusLabelName;
  const char* GridName;
  // Class-context properties: the prefix followed by the option.
  const char* PropertyPrefix;
  const TOVCTPModuleKind& Module;
};

extern const TOVCTPFormKind FixedQuantityCTPFormKind;
extern const TOVCTPFormKind FixedDateCTPFormKind;

class TOVCTPForm : public TOVPromisingCriteriaForm {
  OV_CLASS(TOVCTPForm, TOVPromisingCriteriaForm)
 public:
  TOVCTPForm(const TOVContainedFormArgs& args, const TOVCTPFormKind& kind);

  static void RequiredClasses(TOVRequiredClassesList& list);

  void LoadClassContext() override;
  void SaveClassContext() override;
  void UserPreferencesChange() override;
  void TransactionRefreshed() override;
  void BeforeDoAutoNav(const TOVDetailNavigationInfos& navigation) override;

  void SetControlState() override;
  void SetCurrentProposalType(int value);
  void SetCurrentRequestedDateType(int value);
  void DateEditDateChange();
  void ApplyButtonClick();
  void ClearButtonClick();
  void ServiceCall(bool keepList);
  void ServiceCallback(int32_t errorCode);
  void ShowResult();
  bool IsDemandFulfilled();
  void SetStatus(bool fulfilled);
  void SRCSelectedCTPDataChange();
  void PublishMasterContext();
  void LoadOptions();
  void SaveOptions();
  // The Supply Network detail opened from this page exists; it is brought to the front.
  bool SupplyNetworkDetailExists();

  const TOVCTPFormKind& Kind;
  TOVCTPDataModule* CTPDataModule = nullptr;
  int CurrentProposalType = 0;       // 0 any single warehouse, 1 specific warehouse
  int CurrentRequestedDateType = 0;  // 0 as soon as possible, 1 specific date
  bool CriteriaValid = false;
  bool KeepList = false;
  bool ServiceRunning = false;

  TOVShrinkPanel* CriteriaShrinkPanel = nullptr;
  TScrollBox* CriteriaScrollBox = nullptr;
  TPanel *ToolbarPanel = nullptr, *ResultStatusPanel = nullptr;
  TGroupBox *ItemGroupBox = nullptr, *ProjectGroupBox = nullptr, *RequestedDateGroupBox = nullptr,
            *ProposalGroupBox = nullptr, *ResultGroupBox = nullptr;
  TLabel *ItemLabel = nullptr, *QtyLabel = nullptr, *RequestedDateLabel = nullptr, *StatusLabel = nullptr;
  TRadioButton *WithoutProjectRadioButton = nullptr, *SpecificProjectRadioButton = nullptr,
               *SoonerPossibleRadioButton = nullptr, *SpecificDateRadioButton = nullptr,
               *AnySingleWarehouseRadioButton = nullptr, *SpecificWarehouseRadioButton = nullptr;
  // SpecificDateEdit of fixed quantity, RequestedDateEdit of fixed date.
  TOVDateTimeEdit* DateEdit = nullptr;
  TOVRadioGroup *MaterialRadioGroup = nullptr, *CapacityRadioGroup = nullptr;
  TSpeedButton *ApplyButton = nullptr, *ClearButton = nullptr;
  TShape* ShapeStatus = nullptr;
  TOVDBGrid* ResultGrid = nullptr;
  TDataSource* SRCSelectedCTP = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateCriteria();
  void CreateResult();
  // The answer objects discarded: the answer tables closed, the transaction refreshed.
  void DiscardAnswer();
  // Positions the answer-row table on the list's current proposal.
  void SyncAnswerRow();
  QString Property(const char* option) const;
};

class TOVFixedQuantityCTPForm : public TOVCTPForm {
  OV_CLASS(TOVFixedQuantityCTPForm, TOVCTPForm)
 public:
  explicit TOVFixedQuantityCTPForm(const TOVContainedFormArgs& args) : TOVCTPForm(args, FixedQuantityCTPFormKind) {}
  static void RequiredServices(TOVRequiredServicesList& list);
};

class TOVFixedDateCTPForm : public TOVCTPForm {
  OV_CLASS(TOVFixedDateCTPForm, TOVCTPForm)
 public:
  explicit TOVFixedDateCTPForm(const TOVContainedFormArgs& args) : TOVCTPForm(args, FixedDateCTPFormKind) {}
  static void RequiredServices(TOVRequiredServicesList& list);
};
