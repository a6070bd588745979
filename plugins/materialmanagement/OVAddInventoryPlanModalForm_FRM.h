#pragma once
// The dialog in which an item links an inventory plan policy: no link, or a
// policy of the list, which may be added to, edited and emptied on the way
// (each post is committed at once).

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TDataSource;
class TOVDBGrid;
class TOVDBNavigator;
class TOVRadioGroup;
class TOVRequiredClassesList;
class TOVTable;
class TPanel;

class TOVAddInventoryPlanModalForm : public TOVDataModalForm {
  OV_CLASS(TOVAddInventoryPlanModalForm, TOVDataModalForm)
 public:
  static constexpr int DefaultWidth = 250, DefaultHeight = 450;
  enum { NoLink = 0, PolicyLink = 1 };

  explicit TOVAddInventoryPlanModalForm(const TOVContainedFormArgs& args);
  ~TOVAddInventoryPlanModalForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;

  // The policy to preselect: the list when it is there, else no link.
  void SetPolicy(int32_t policyID);
  // Shows the dialog; its modal result (1 OK, 2 Cancel). The policy (invalid
  // for no link) and its code are written on OK only.
  int Execute(int32_t& policyID, QString& code);
  void UpdateControls();

  // ---- handlers
  void IPPRadioGroupClick(TObject* sender);
  void DataSourceDataChange(TObject* sender);
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  int32_t PolicyId;
  TOVRadioGroup* IPPRadioGroup = nullptr;
  TPanel* TitlePanel = nullptr;
  TOVDBNavigator* DBNav = nullptr;
  TOVDBGrid* DBGrid = nullptr;
  TDataSource* DataSource = nullptr;
  TOVTable* IPPTable = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  bool Editing() const;
  bool HasTransaction() const;
  int32_t* m_policyID = nullptr;
  QString* m_code = nullptr;
};
