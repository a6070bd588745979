#pragma once
// The add-setup dialog: a code for a new setup class, or a code and the
// setup class of a new setup value, chosen in a tree of the setup classes
// with their values. It writes nothing; the caller makes the object.

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TEdit;
class TImageList;
class TLabel;
class TOVRadioGroup;
class TOVRequiredClassesList;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TRzPanel;

class TOVSetupModalForm : public TOVDataModalForm {
  OV_CLASS(TOVSetupModalForm, TOVDataModalForm)
 public:
  static constexpr int32_t SetupClassKind = 36, SetupValueKind = 38;

  explicit TOVSetupModalForm(const TOVContainedFormArgs& args);
  ~TOVSetupModalForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;

  // Shows the dialog; its modal result (1 OK, 2 Cancel). On OK the code as
  // typed and the kind; for a setup value the class node's token and id.
  int Execute(QString& code, QString& token, int32_t& kind, int32_t& setupClassID);
  void SetTreeView();
  void SetModalButtons();
  void AddSetupModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  // Set by the caller before the dialog is shown.
  bool FocusCodeEdit = false;
  OleVariant PresetSelection;  // [token, record id]

  TOVRadioGroup* SetupRadioGroup = nullptr;
  TRzPanel* EnterCodePanel = nullptr;
  TLabel* EnterCodeLabel = nullptr;
  TEdit* CodeEdit = nullptr;
  TRzPanel* TreeviewPanel = nullptr;
  TRzPanel* ChooseSetupValuePanel = nullptr;
  TOVTreeViewPicker* TreeViewPicker = nullptr;
  TOVThreadedLoadNode* ThreadedLoadNode = nullptr;
  TImageList* TreeViewPickerImageList = nullptr;
  TOVTreeViewPickerStructure* SetupClassPickerStructure = nullptr;
  TOVTable *SetupClassTable = nullptr, *SetupValueTable = nullptr;
  TOVModalButtonBar* AddSetupModalButtonBar = nullptr;
  int SetupClassImage = -1, SetupValueImage = -1;

 protected:
  void AfterConstruction() override;

 private:
  QString Text(int32_t id);

  QString* m_code = nullptr;
  QString* m_token = nullptr;
  int32_t* m_kind = nullptr;
  int32_t* m_setupClassID = nullptr;
};
