#pragma once
// The setup class detail applet: one setup class of its master's
// "BOSetupClass.Id" with its default duration, the production resources it
// applies to (dropped from the hosted resource selector) and the setup times
// between its values, as a matrix or as a list. TOVSetupDetailForm holds
// what it shares with the setup value detail: the setup-time page with the
// matrix and the list, the hosted selector, the preferences and the flags of
// an add or delete that the next context refresh reports.

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/processmodeling/OVSetupClassDetail_DM.h"

class TIniOut;
class TMenuItem;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBNavigator;
class TOVSetupMatrixGrid;
class TLabel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
struct IOVPickerAppletForm;

// The channel on which a saved setup matrix is announced.
inline const QString SetupChangedChannel = QStringLiteral("{2E46E4A0-7CBD-11D3-9A84-0004AC961483}");
// Where the rules applet hands over its setup selector.
inline const QString SetupPickerNotification = QStringLiteral("COVSetupPickerInterface_Notification");

class TOVSetupDetailForm : public TOVDataAppletForm {
  OV_CLASS(TOVSetupDetailForm, TOVDataAppletForm)
 public:
  explicit TOVSetupDetailForm(const TOVContainedFormArgs& args);

  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Shows the matrix or the list page as the view and the values ask.
  virtual void SetSetupTimeTab() = 0;
  // The cell under a right click becomes current when it is no header; "Clear Duration" follows.
  void SetupMatrixRightClick(int col, int row);
  void ClearDurationMenuClick();
  // The list read-only (without navigator, rows selected) or editable.
  void SetSetupTimeTextTab(bool readOnly);
  void SetupTimeTextPopupMenuPopup();
  // The text of a message id.
  QString Text(int32_t id);

  // ---- state
  ComPtr<IOVPickerAppletForm> HostedSelector;
  ComPtr<IOVPickerAppletForm> SetupSelector;
  QString SetupTimeView = QStringLiteral("a");
  QString DisplayUnit = QStringLiteral("a");
  int ViewThreshold = 50;
  int DisplayPrecision = 2;
  bool ForceReload = false;
  bool Added = false;
  bool Deleted = false;
  QString EntryText;

  // ---- the shared controls
  TPanel* PickerAppletTool = nullptr;
  TPanel* PickerHostPanel = nullptr;
  TPageControl* SetupTimePageControl = nullptr;
  TTabSheet *SetupTimeMatrixTabSheet = nullptr, *SetupTimeTextTabSheet = nullptr;
  TOVSetupMatrixGrid* SetupMatrixGrid = nullptr;
  TPopupMenu* SetupTimeMatrixPopupMenu = nullptr;
  TMenuItem* ClearDurationMenuItem = nullptr;
  TPanel* SetupTimeTextPanel = nullptr;
  TOVDBNavigator* SetupTimeNavigator = nullptr;
  TOVDBGrid* SetupTimeDBGrid = nullptr;
  TPopupMenu* SetupTimeTextPopupMenu = nullptr;
  TMenuItem *AddSetupTimeMenuItem = nullptr, *DeleteSetupTimeMenuItem = nullptr;
  TDataSource *SetupClassDataSource = nullptr, *SetupValueDataSource = nullptr, *TransitionMatrixDataSource = nullptr,
              *SetupTimeTextDataSource = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  // Builds the setup-time page into the sheet, the selector tool into the other sheet.
  void BuildSetupTimePage(TTabSheet* sheet);
  void BuildPickerTool(TTabSheet* sheet, const char* hostName);
  // Executes the selector verb into the host panel; else shows the message.
  void HostSelector(const QString& verbGUID, const QString& addedView, int32_t missingMessage);
  // The duration edits whose focus this form watches.
  virtual void DurationEditEntered(QObject* edit) {}
  virtual void DurationEditLeft(QObject* edit) {}
  static TTabSheet* AddPage(TComponent* owner, TPageControl* control, const char* name, const char* caption);
  static TPopupMenu* NewPopupMenu(TComponent* owner, const char* name);
  static TMenuItem* AddMenuItem(TComponent* owner, TPopupMenu* menu, const char* name, const char* caption,
                                std::function<void()> click);
  static bool Editing(TDataSet* dataSet);
};

class TOVSetupClassDetailForm : public TOVSetupDetailForm {
  OV_CLASS(TOVSetupClassDetailForm, TOVSetupDetailForm)
 public:
  explicit TOVSetupClassDetailForm(const TOVContainedFormArgs& args);
  ~TOVSetupClassDetailForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionRollbackCompleted() override;
  void TransactionReadOnlyChanged() override;
  void SaveDataChanges() override;

  void SetSetupTimeTab() override;
  void SetControlsReadOnly();
  void RefreshContext();
  void DestroyResourceLink(int32_t setupClassID, int32_t resourceID);
  bool ResourceDBGridDragOver(TObject* source);
  void ResourceDBGridDragDrop(TObject* source);
  void ResourceDBGridKeyDown(uint16_t& key);
  void ResourcePopupMenuPopup();
  void SetupMatrixGridDataChange(int col, int row);
  void SetupMatrixGridModified();

  TSetupClassDetailDataModule* DataModule = nullptr;

  TPageControl* SetupClassPageControl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *ResourceTabSheet = nullptr, *SetupTimeTabSheet = nullptr;
  TOVDBEdit* CodeDBEdit = nullptr;
  TOVDBDurationEdit* DurationDBEdit = nullptr;
  TOVDBGrid* ResourceDBGrid = nullptr;
  TPopupMenu* ResourcePopupMenu = nullptr;
  TMenuItem* DeleteResourceLinkMenuItem = nullptr;
  TDataSource *SetupClassDetailDataSource = nullptr, *ApplicableResourceDataSource = nullptr;

 protected:
  void AfterConstruction() override;
  void DurationEditEntered(QObject* edit) override;
  void DurationEditLeft(QObject* edit) override;

 private:
  void ShowClass(int32_t id, int32_t previous);
  int32_t ClassID() const;
};
