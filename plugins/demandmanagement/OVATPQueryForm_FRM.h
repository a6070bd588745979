#pragma once
// The ATP Query page of Order Promising: for an item, a quantity, a requested
// date, where the demand may be served from and optionally a project, it runs
// the server's "ATP Confirmation" in a transaction that is never committed,
// lists the proposal (warehouse, date, quantity) and says by a green circle
// or a red square whether the demand can be fulfilled. The current proposal
// row is published as "BOWarehouseItem.Id".

#include "plugins/demandmanagement/OVPromisingCriteria_FRM.h"

class TDataSource;
class TGroupBox;
class TLabel;
class TOVDateTimeEdit;
class TOVDBGrid;
class TOVDBService;
class TOVShrinkPanel;
class TOVTableSorter;
class TOVTransaction;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TScrollBox;
class TShape;
class TSpeedButton;

// Proposal types of the service; the warehouse radio buttons in this order.
enum TOVATPProposalType { ovptAnyWarehouseCombination, ovptAnySingleWarehouse, ovptSpecificWarehouse };

class TOVATPQueryForm : public TOVPromisingCriteriaForm {
  OV_CLASS(TOVATPQueryForm, TOVPromisingCriteriaForm)
 public:
  explicit TOVATPQueryForm(const TOVContainedFormArgs& args);
  ~TOVATPQueryForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

  void LoadClassContext() override;
  void SaveClassContext() override;
  void UserPreferencesChange() override;
  void TransactionRefreshed() override;
  void BeforeClose() override;

  void SetControlState() override;
  void SpecificDateEditDateChange();
  void ClearButtonClick();
  void ApplyButtonClick();
  void ServiceCall();
  void LoadATPQuery(int32_t itemID, int32_t proposalType, double quantity, TDateTime requestedDate,
                    int32_t warehouseID, int32_t projectID);
  void ServiceCallback(int32_t status);
  void FetchATPQueryData();
  void AfterServiceFinished();
  // The proposal's total; -1 as soon as one row is unconstrained.
  double GetTotalQuantity();
  bool GetGoStatus();
  void SetStatus(bool fulfilled);
  void Clear();
  void NotifySelection();
  void SetCurrentRequestedDateType(int value);
  void SetCurrentProposalType(int value);
  void LoadOptions();
  void SaveOptions();

  bool ApplyEnabled() const { return m_applyEnabled; }
  int ProposalType = ovptAnyWarehouseCombination;
  int RequestedDateType = 0;
  double TotalQuantity = 0;

  TOVShrinkPanel* ShrinkPanel = nullptr;
  TScrollBox* ScrollBox = nullptr;
  TGroupBox *ATPItemGroupBox = nullptr, *RequestedDateGroupBox = nullptr, *ProposalGroupBox = nullptr,
            *ProjectGroupBox = nullptr, *ATPResultGroupBox = nullptr;
  TLabel *ItemCodeLabel = nullptr, *QtyLabel = nullptr;
  TRadioButton *SoonerPossibleRadioButton = nullptr, *SpecificDateRadioButton = nullptr,
               *AnyWarehouseRadioButton = nullptr, *AnySingleWarehouseRadioButton = nullptr,
               *SpecificWarehouseRadioButton = nullptr, *WithoutProjectRadioButton = nullptr,
               *SpecificProjectRadioButton = nullptr;
  TOVDateTimeEdit* SpecificDateEdit = nullptr;
  TPanel *FilterButtonsPanel = nullptr, *ResultStatusPanel = nullptr;
  TSpeedButton *ApplyButton = nullptr, *ClearButton = nullptr;
  TLabel *ATPStatusLabel = nullptr, *TotalQuantityLabel = nullptr, *ResultTotalQuantityLabel = nullptr;
  TShape* ATPShapeStatus = nullptr;
  TOVDBGrid* ATPGrid = nullptr;
  TOVTableSorter* CustomerOrderLineTblSrtr = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;
  TOVTable *ATPQueryTable_ = nullptr, *ATPSelectedTable_ = nullptr;
  TDataSource *ATPQueryDS = nullptr, *ATPSelectedDS = nullptr;
  TOVTransaction* ATPQueryServiceTransaction = nullptr;
  TOVDBService* ATPQueryService = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateCriteria();
  void CreateResult();
  void CreateData();
  // Closes the answer tables and rolls the service's transaction back.
  void DropAnswers();
  void EndServiceBusy();

  bool m_applyEnabled = false;
  bool m_serviceRunning = false;
};
