#pragma once
// The constraint type dialog: a constraint type of the server's list and
// either every site or one site of the site tree, the two arguments of the
// business rule that sets the constraint type of all resources.

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TComboBox;
class TImageList;
class TLabel;
class TOVEnumWithIDLookupDataSet;
class TOVRadioGroup;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TRzPanel;

class TOVSetConstraintTypeModalForm : public TOVDataModalForm {
  OV_CLASS(TOVSetConstraintTypeModalForm, TOVDataModalForm)
 public:
  explicit TOVSetConstraintTypeModalForm(const TOVContainedFormArgs& args);

  void SaveClassContext() override;
  void LoadClassContext() override;
  // Shows the dialog; its modal result (1 OK, 2 Cancel). On OK the 1-based
  // constraint type and the site (COVAPIInvalidRecordID for all sites).
  int Execute(int32_t& constraintType, int32_t& siteID);
  // What Execute does before it shows the dialog.
  void Prepare(int32_t& constraintType, int32_t& siteID);
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  void UpdateButtons();

  TOVModalButtonBar* ModalButtonBar = nullptr;
  TRzPanel* EnterCodePanel = nullptr;
  TLabel* ConstraintTypeLabel = nullptr;
  TComboBox* ConstraintTypeComboBox = nullptr;
  TOVRadioGroup* SiteRadioGroup = nullptr;
  TOVTreeViewPicker* TreeViewPicker = nullptr;
  TOVThreadedLoadNode* OVThreadedLoadNode = nullptr;
  TImageList* TreeViewPickerImageList = nullptr;
  TOVTreeViewPickerStructure* SiteGroupSiteStructure = nullptr;
  TOVTable* SiteGroupTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* SiteFirstLevelTable = nullptr;
  TOVEnumWithIDLookupDataSet* ConstraintTypeRscStringDataSet = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  int32_t* m_constraintType = nullptr;
  int32_t* m_siteID = nullptr;
};
