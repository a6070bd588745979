#pragma once
// The Schema Browser: the object server's schema class by class (name,
// ancestor, attributes, primary-key fields, fields with their types, indexes
// and descendants), read from the document's session metadata only. It
// follows a data browser through the class name that browser publishes.

#include <memory>
#include <vector>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "plugins/presalesutilities/OVClassSelector.h"

class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListView;
class TPageControl;
class TTabSheet;
struct IOVSession;

class TOVSchemaBrowserForm : public TOVMasterDetailAppletForm {
  OV_CLASS(TOVSchemaBrowserForm, TOVMasterDetailAppletForm)
 public:
  // The schema's record of a class.
  struct TClassDetails {
    int32_t ClassID = -1;
    QString ClassName;
    int32_t ParentClassID = -1;
    QString ParentClassName;
    bool IsVirtual = false;
    bool HasSubclasses = false;
    bool Browsable = false;
    bool HasIndex = false;
    int32_t State = 2;
  };

  explicit TOVSchemaBrowserForm(const TOVContainedFormArgs& args);
  ~TOVSchemaBrowserForm() override;

  void SaveClassContext() override;
  void LoadClassContext() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  // One image requiring "COV_PSU_ClassName".
  static void RequiredKeys(TOVRequiredKeysList& list);

  void BuildSchemaClassList(IOVSession& session);
  // nullptr clears the details.
  void ShowClass(TClassDetails* details);
  void ShowClassDetails();
  void ClearClassDetails();
  void AddPrimaryKeyFields(int32_t classID, const QString& prefix);
  TClassDetails* FindByID(int32_t classID);
  TClassDetails* FindByName(const QString& className);
  TClassDetails* ShownClass() const { return m_shown; }
  bool PickerRememberedVisible() const { return m_pickerVisible; }

  std::unique_ptr<TOVClassSelector> Picker;
  TEdit* ClassNameEdit = nullptr;
  TEdit* AncestorEdit = nullptr;
  TGroupBox* AttributesGroupBox = nullptr;
  TCheckBox* VirtualCheckBox = nullptr;
  TCheckBox* ComputedCheckBox = nullptr;
  TCheckBox* TransientCheckBox = nullptr;
  TCheckBox* PrivateCheckBox = nullptr;
  TPageControl* DetailsPageControl = nullptr;
  TTabSheet* PrimaryKeysTabSheet = nullptr;
  TTabSheet* FieldsTabSheet = nullptr;
  TTabSheet* IndexesTabSheet = nullptr;
  TTabSheet* DescendantsTabSheet = nullptr;
  TListView* PrimaryKeysListView = nullptr;
  TListView* FieldsListView = nullptr;
  TListView* IndexesListView = nullptr;
  TListView* DescendantsListView = nullptr;
  int32_t ClassSelectorButton = -1;

 protected:
  void AfterConstruction() override;

 private:
  void ShowPicker(bool visible);
  ComPtr<IOVSession> Session();

  ComPtr<IOVSession> m_session;
  std::vector<TClassDetails> m_classes;
  TClassDetails* m_shown = nullptr;
  bool m_pickerVisible = true;
};
