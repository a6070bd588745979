#pragma once
// The Resources applet: the core plug-in's resource selector on the left and,
// on the right, the detail applet of what the selector focuses (a production
// resource, a storage or transport resource, a resource group), or a page
// saying that nothing can be shown. Its toolbar adds and deletes resources
// and groups (carried out by the detail applets on its request) and sets the
// constraint type of every resource of a site or of all sites on the server.
// Opened by drill-down it has no selector until the drilling master goes.

#include "osframework/OVDataAppletForm_FRM.h"

class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVDBService;
class TPageControl;
class TPanel;
class TTabSheet;
struct IOVPickerAppletForm;

class TOVResourceFormWithPicker : public TOVDataAppletForm {
  OV_CLASS(TOVResourceFormWithPicker, TOVDataAppletForm)
 public:
  explicit TOVResourceFormWithPicker(const TOVContainedFormArgs& args);
  ~TOVResourceFormWithPicker() override;

  static void RequiredGUIDs(QStringList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionRefreshed() override;
  void TransactionRollbackCompleted() override;
  void TransactionReadOnlyChanged() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;

  void CreateButtonBar();
  void ConnectSelector();
  void ApplyReadOnlyState(bool readOnly);
  void AddObject();
  void DeleteObject();
  void SetConstraintType();
  void SetConstraintTypeServiceCallback();
  bool InDrillDownMode() const { return bool(DrillDownMaster); }

  ComPtr<IOVPickerAppletForm> Selector;
  ComPtr<IOVDetailData> ResourceDetail, ResourceGroupDetail, CapacityResourceDetail;
  ComPtr<IOVMasterData> DrillDownMaster;
  int32_t DrillDownClassID = COVAPIInvalidClassID;
  bool ReadOnlyState = false;
  int32_t TreeViewButton = -1, AddButton = -1, DeleteButton = -1, ConstraintTypeButton = -1;

  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TPanel* DetailLayoutPanel = nullptr;
  TPageControl* AppletPageControl = nullptr;
  TTabSheet *EmptyTabSheet = nullptr, *ProdRscTabSheet = nullptr, *ResourceGroupTabSheet = nullptr,
            *CapRscTabSheet = nullptr;
  TLabel* NoDisplayLabel = nullptr;
  TOVAppletHostPanel *ProdRscAppletHostPanel = nullptr, *ResourceGroupAppletHostPanel = nullptr,
                     *CapRscAppletHostPanel = nullptr;
  TOVDBService* SetConstraintTypeService = nullptr;
  TIniOut* IniOut = nullptr;

  // The help topic of F1.
  int32_t HelpContext = 0;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  QString Text(int32_t id);
  void Send(const QString& name, OleVariant params);
  ComPtr<IOVDetailData> ExecuteDetail(const QString& verbGUID);
  bool m_closing = false;
};
