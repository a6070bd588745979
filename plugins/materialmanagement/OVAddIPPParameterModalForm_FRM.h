#pragma once
// The dialog that asks which kind of parameter an inventory plan policy gets:
// a minimum quantity, a safety stock or a demand coverage, the last with its
// bucket series. The caller makes the record from the answer.

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TLabel;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVRadioGroup;
class TOVTable;

// The class types of the parameter kinds.
inline constexpr int32_t MinQuantityParameterType = 177;
inline constexpr int32_t SafetyStockParameterType = 178;
inline constexpr int32_t DemandCoverageParameterType = 175;

class TOVAddIPPParameterModalForm : public TOVDataModalForm {
  OV_CLASS(TOVAddIPPParameterModalForm, TOVDataModalForm)
 public:
  static constexpr int DialogWidth = 300, DialogHeight = 200;
  enum { MinQuantityItem = 0, SafetyStockItem = 1, DemandCoverageItem = 2 };

  explicit TOVAddIPPParameterModalForm(const TOVContainedFormArgs& args);
  ~TOVAddIPPParameterModalForm() override;

  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;

  // Shows the dialog; its modal result (1 OK, 2 Cancel). On OK the class
  // type of the kind and, for a demand coverage, the bucket series (else the
  // invalid id).
  int Execute(int32_t& classType, int32_t& bucketTypeID);
  void UpdateOkButton();

  // ---- handlers
  void NewParamRadioGroupClick(TObject* sender);
  void BucketTypeButtonEditButtonClick(TObject* sender);
  // Refuses every key.
  void BucketTypeButtonEditKeyPress(TObject* sender, uint16_t& key);
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  TOVRadioGroup* NewParamRadioGroup = nullptr;
  TLabel* BucketLabel = nullptr;
  TOVButtonEdit* BucketTypeButtonEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
  TOVTable* BucketTypeTable_ = nullptr;
  TOVDBLookupDialog* BucketTypeLookupDialog = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  int32_t* m_classType = nullptr;
  int32_t* m_bucketTypeID = nullptr;
};
