#pragma once
// The Items applet: the core plug-in's item selector on the left and the
// Item Detail applet on the right; the detail shows the selector's item, or
// the object of an outside master, and a page saying there is nothing to show
// when the selection holds no single item.

#include "osframework/OVDataAppletForm_FRM.h"

class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVAppletTool;
class TPageControl;
class TPanel;
class TTabSheet;
struct IOVMapper;
struct IOVPickerAppletForm;

inline const QString ItemSelectorVerbGUID = QStringLiteral("{A4C8E45D-7329-11D1-A152-006097B00670}");

class TOVItemForm : public TOVDataAppletForm {
  OV_CLASS(TOVItemForm, TOVDataAppletForm)
 public:
  // The help topic of F1.
  int32_t HelpContext = 0;

  explicit TOVItemForm(const TOVContainedFormArgs& args);
  ~TOVItemForm() override;

  static void RequiredGUIDs(QStringList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  TIniOut* HasPersistentProperties() override { return ItemIniOut; }

  void CreateItemSelector();

  ComPtr<IOVPickerAppletForm> ItemSelector;
  ComPtr<IOVDetailData> ItemDetail;
  ComPtr<IOVMasterData> DrillDownMaster;
  int32_t SelectorButton = -1;
  ComPtr<IOVMapper> TypeStatusMapper;

  TOVAppletTool* ItemPickerAppletTool = nullptr;
  TOVAppletHostPanel* ItemPickerAppletHostPanel = nullptr;
  TPanel* ItemDetailPanel = nullptr;
  TPageControl* AppletPageControl = nullptr;
  TTabSheet *EmptyTabSheet = nullptr, *ItemDetailTabSheet = nullptr;
  TLabel* NoDataLabel = nullptr;
  TOVAppletHostPanel* ItemDetailAppletHostPanel = nullptr;
  TIniOut* ItemIniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void Trace(const char* sign, const char* method);
  bool m_closing = false;
};
