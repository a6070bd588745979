#pragma once
// What the requirements engine's last run left in the scenario's parameters:
// the items it calculated and the change recommendations of each kind it
// generated or applied. A fixed-size dialog, centred on its first use.

#include <array>

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "services/param/OVParamService_TLB.h"

class TLabel;
class TScrollBox;

class TOVReqEngineLastRunInfoModalForm : public TOVDataModalForm {
  OV_CLASS(TOVReqEngineLastRunInfoModalForm, TOVDataModalForm)
 public:
  // A parameter that cannot be read raises, and the dialog is not shown.
  explicit TOVReqEngineLastRunInfoModalForm(const TOVContainedFormArgs& args);

  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  void FormMinInfo(TPoint& size) override;
  void FormMaxInfo(TPoint& size) override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  TOVModalButtonBar* ModalButtonBar = nullptr;
  TScrollBox* ScrollBox = nullptr;
  TLabel* CalculatedItemsCountLabel = nullptr;
  TLabel* TotalRcmCountLabel = nullptr;
  TLabel* TotalAutoAppliedRcmCountLabel = nullptr;
  TLabel* NewSupplyRcmLabel = nullptr;
  TLabel* ExpediteRcmLabel = nullptr;
  TLabel* PostponeRcmLabel = nullptr;
  TLabel* DecreaseRcmLabel = nullptr;
  TLabel* IncreaseRcmLabel = nullptr;
  TLabel* CancelRcmLabel = nullptr;
  TLabel* SubstitutionRcmLabel = nullptr;
  TLabel* SkipSupplyRcmLabel = nullptr;
  TLabel* SkipDemandRcmLabel = nullptr;
  TLabel* UseTargetRcmLabel = nullptr;
  TLabel* AllocationRcmLabel = nullptr;

  ComPtr<IOVParamService> ParamService;

 protected:
  void AfterConstruction() override;
};
