#pragma once
// The Setup Optimization Rules applet: the core plug-in's setup selector on
// the left and, on the right, the setup class or setup value detail applet
// that fits the selector's node. Its toolbar adds setup classes and values
// through the add-setup dialog and deletes them through the hosted detail.
// Opened by drill-down it has no selector and follows its master.

#include "osframework/OVDataAppletForm_FRM.h"

class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVAppletTool;
class TPageControl;
class TPanel;
class TTabSheet;
struct IOVPickerAppletForm;

inline const QString SetupSelectorVerbGUID = QStringLiteral("{73661E20-9111-11D1-BC5A-00805F53AE3F}");

class TOVSetupOptimizationRuleForm : public TOVDataAppletForm {
  OV_CLASS(TOVSetupOptimizationRuleForm, TOVDataAppletForm)
 public:
  explicit TOVSetupOptimizationRuleForm(const TOVContainedFormArgs& args);
  ~TOVSetupOptimizationRuleForm() override;

  static void RequiredGUIDs(QStringList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionRefreshed() override;
  void TransactionRollbackCompleted() override;

  void CreatePicker();
  void SetToolbarButtons(const QString& token);
  void AddObject();
  void DeleteObject();
  void ShowPage(TTabSheet* page);

  ComPtr<IOVPickerAppletForm> Selector;
  ComPtr<IOVDetailData> ClassDetail, ValueDetail;
  ComPtr<IOVMasterData> DrillDownMaster;
  QString DrillDownKey;
  int32_t CurrentSetupClass = -1;
  int32_t HelpContext = 0;
  int32_t AddButton = -1, DeleteButton = -1, TreeViewButton = -1;

  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TPanel* DetailPanel = nullptr;
  TPageControl* AppletPageControl = nullptr;
  TTabSheet *SetupClassTabSheet = nullptr, *SetupValueTabSheet = nullptr, *EmptyTabSheet = nullptr;
  TOVAppletHostPanel *SetupClassHostPanel = nullptr, *SetupValueHostPanel = nullptr;
  TLabel* NoDisplayLabel = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString Text(int32_t id);
  ComPtr<IUnknown> ExecuteHosted(const QString& verb, int32_t missingMessage);
  // The drill-down key's detail applet, if it exists.
  IOVDetailData* DrillDownDetail() const;
};
