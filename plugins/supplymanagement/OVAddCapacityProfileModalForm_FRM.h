#pragma once
// The add capacity profile dialog: a cost, a capacity unit of measure and a
// capacity category, each unit and category chosen from a lookup dialog; the
// caller makes the profile from the three values.

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TLabel;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVTable;
class TOVUnitEdit;
class TRzPanel;

class TOVAddCapacityProfileModalForm : public TOVDataModalForm {
  OV_CLASS(TOVAddCapacityProfileModalForm, TOVDataModalForm)
 public:
  static constexpr int DialogWidth = 277, DialogHeight = 242;
  static constexpr int32_t CostDecimalsParameter = 4306;

  explicit TOVAddCapacityProfileModalForm(const TOVContainedFormArgs& args);
  ~TOVAddCapacityProfileModalForm() override;

  void FormMinInfo(TPoint& size) override;
  void FormMaxInfo(TPoint& size) override;
  void UserPreferencesChange() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;

  // Shows the dialog; its modal result (1 OK, 2 Cancel). The three values are written on OK only.
  int ExecuteAddProfile(double& cost, int32_t& categoryID, int32_t& uomID);
  void UpdateOKButton();

  // ---- handlers
  void UOMButtonEditButtonClick(TObject* sender);
  void CategoryButtonEditButtonClick(TObject* sender);
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  TOVModalButtonBar* ModalButtonBar = nullptr;
  TRzPanel *BackPanel = nullptr, *FrontPanel = nullptr;
  TLabel *CostLabel = nullptr, *UOMLabel = nullptr, *CategoryLabel = nullptr;
  TOVUnitEdit* CostUnitEdit = nullptr;
  TOVButtonEdit *UOMButtonEdit = nullptr, *CategoryButtonEdit = nullptr;
  TOVDBLookupDialog *UOMLookupDialog = nullptr, *CategoryLookupDialog = nullptr;
  TOVTable *CapacityUOMTable_ = nullptr, *CapacityCategoryTable_ = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  // The lookup's choice shown in the edit.
  void Choose(TOVDBLookupDialog* dialog, TOVTable* table, TOVButtonEdit* edit);

  double* m_cost = nullptr;
  int32_t* m_categoryID = nullptr;
  int32_t* m_uomID = nullptr;
};
