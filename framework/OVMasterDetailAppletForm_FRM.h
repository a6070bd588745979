#pragma once
// The applet that takes part in master/detail navigation: it publishes its
// selection as a master context, follows its masters, opens details by
// drill-down and remembers them with the document, keeps the read-only
// state of its applet family, decided by the top-most applet, hosts
// shared-transaction details in its bottom pane and navigates to the detail
// applets that its context can feed.

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <vector>

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVDataInnerObject_O.h"
#include "framework/OVRequiredKeys_UNT.h"

class TCustomImageList;
class TMenuItem;
class TOVAppletTool;
class TOVPageControl;
class TPopupMenu;

// Filled by the applet whose instance GUID a find-applet broadcast names;
// the broadcast carries its handle-table id (HandleKindFindAppletCallback).
struct TOVFindAppletCallback {
  ComPtr<IUnknown> Applet;
};
constexpr uint32_t HandleKindFindAppletCallback = 0x46494E44;  // 'FIND'

class OVFRAMEWORK20_EXPORT TOVMasterDetailAppletForm : public TOVAppletForm {
  Q_OBJECT
  OV_CLASS(TOVMasterDetailAppletForm, TOVAppletForm)
 public:
  explicit TOVMasterDetailAppletForm(const TOVContainedFormArgs& args);
  ~TOVMasterDetailAppletForm() override;

  virtual void DetailActiveChanged(bool activeState) {}
  virtual void ReconnectToDetails();
  virtual void BeforeNotified(IOVMasterData* master, bool stability) {}
  // Descendants re-read their master's context here.
  virtual void Notified(IOVMasterData* master, bool stability) {}
  virtual void AfterNotified(IOVMasterData* master, bool stability);
  virtual void MasterConnectionClosing(IOVMasterData* master);
  virtual void NewMasterConnecting(IOVMasterData* master) {}
  virtual void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) {}
  virtual void SetReadOnlyApplet(bool value);
  virtual void InternalSetReadOnlyApplet(bool value) { ReadOnlyApplet = value; }
  virtual void DrillDown(IUnknown* detail, int32_t classType, const QString& classIndexName);
  virtual void HandleDetailAppletIsClosing(IOVDetailData* detail);
  virtual void DetailAppletIsClosing(const QString& verbGUID, int32_t classType, const QString& classIndexName) {}
  virtual void ResyncContext(IOVMasterData* master, const QString& context) {}
  virtual QString GetBookmarkState() { return {}; }
  virtual void AutoNavNameChanged();
  // The keys a detail class needs from a master; empty here.
  static void RequiredKeys(TOVRequiredKeysList& list) {}

  ComPtr<IOVMasterData> GetMasterInterface();
  ComPtr<IOVDetailData> GetDetailInterface();
  void NotifyAllDetails();
  bool GetReadOnlyApplet();
  bool HasMaster();
  bool DetailAppletInstanceExist(const QString& verbGUID, int32_t classType, const QString& autoNavName,
                                 bool activate, const QString& classIndexName);
  // The detail opened by drill-down with that verb and context; the last match.
  ComPtr<IUnknown> InternalDetailAppletInstanceExist(const QString& verbGUID, int32_t classType,
                                                     const QString& autoNavName, bool activate,
                                                     const QString& classIndexName);
  void SetMasterOptionsSynchronization(bool value);
  QString GetAutoNavName();
  void SetAutoNavName(const QString& value);
  // Catches up on stable notifications that came while the applet was busy.
  void CheckIfAMasterNotifiedWhenBusy();

  // Between "MasterDetailMarkerStart" and "MasterDetailMarkerEnd": its masters and details.
  virtual void FillMasterDetailPopupMenu(TPopupMenu* menu, const QStringList* excludedVerbs);

  // ---- navigation to the detail applets that this applet's context can feed
  // Rebuilds AutoNavDetails and, with a menu, its block between
  // "AutoNavMarkerStart" and "AutoNavMarkerEnd"; item tags index the entries.
  virtual void FillAutoNavPopupMenu(TPopupMenu* menu, const QStringList* excludedVerbs, bool includeSelf,
                                    const QStringList* keyFilter, const QStringList* preferredVerbs);
  // Receives the entry before every navigation.
  virtual void BeforeDoAutoNav(const TOVDetailNavigationInfos& navigation) {}
  // Finds or opens the detail of entry index; nil when the verb gives none.
  ComPtr<IOVMasterDetailAppletForm> DoAutoNav(int index, bool addToMRU);
  // The first entry with that verb and drill-down context, navigated; nil when there is none.
  ComPtr<IOVMasterDetailAppletForm> DeferredAutoNav(const QString& verbGUID, int32_t classType,
                                                    const QString& classIndexName, bool addToMRU);
  void AutoNavPopupClick(TObject* sender);
  // Opens and closes every enabled navigation in turn; false on an error.
  bool AutoTestNavigations(const QStringList* excludedVerbs);
  bool AutoTest(int32_t x) override;
  const TOVDetailNavigationInfos& GetAutoNavDetail(int index) const { return AutoNavDetails.at(size_t(index)); }
  int GetAutoNavDetailsCount() const { return int(AutoNavDetails.size()); }

  // ---- the shared-transaction pane
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override;
  void DrillDownIntoAppletToolResize(TObject* sender) {}
  void DrillDownIntoPageControlChange(TObject* sender);
  void DrillDownIntoPageControlChanging(TObject* sender);
  void DrillDownIntoPageControlResize(TObject* sender);
  void PMCloseClick(TObject* sender);
  void PMCloseAllClick(TObject* sender);
  // The inner object's registration steps around the container's own.
  void SharedTransactionAppletRegistered(IOVContainedForm* applet, int pagesBefore);
  void SharedTransactionAppletUnregistering(IOVContainedForm* applet);
  void SharedTransactionAppletUnregistered();

  TOVDataInnerObject* DataInnerObject() const { return m_data; }

  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void CreateInnerObjects() override;
  void CreateExtraInnerObjects() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void SaveContext(TRegistry& registry) override;
  void LoadContext(TRegistry& registry) override;
  void EndBusy() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;

  QStringList PendingDetails;
  // "class type,class index name" per drill-down, newest first, with the
  // detail's IOVDetailData (not counted).
  QStringList DrilledDetails;
  QList<IOVDetailData*> DrilledDetailObjects;
  bool DetailsReconnected = false;
  bool ReadOnlyApplet = false;
  bool MasterOptionsSynchronization = true;
  bool SharedTransactionApplet = false;
  bool AllowDrillDownInto = true;
  QString AutoNavName;
  QString DeferAutoNavTo;
  std::vector<TOVDetailNavigationInfos> AutoNavDetails;
  QImage NavToDetailBitmap;
  QImage NavToMasterBitmap;

  TOVAppletTool* DrillDownIntoAppletTool = nullptr;
  TOVPageControl* DrillDownIntoPageControl = nullptr;
  TPopupMenu* DrillDownIntoPopupMenu = nullptr;
  TMenuItem* PMClose = nullptr;
  TMenuItem* PMCloseAll = nullptr;
  TCustomImageList* DrillDownIntoImageList = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  ComPtr<IOVMasterDetailAppletForm> TopMostMasterDetail();
  void MasterDetailPopupClick(TObject* sender);
  // The linked details (sinks of the controller's detail point).
  std::vector<ComPtr<IOVDetailData>> LinkedDetails();
  int DrilledIndexOf(IOVDetailData* detail) const;

  // The applet on the active page of the pane; nil without pages.
  ComPtr<IOVContainedForm> ActivePageApplet();
  // Gives each tab the image of its applet (the page control keeps captions only).
  void ShowPageImages();
  ComPtr<IOVPlugInVerb> FindVerb(const QString& verbGUID);
  QImage VerbImage(const QString& verbGUID);
  // Opens the detail of navigation, in this applet's pane or separately.
  ComPtr<IOVMasterDetailAppletForm> OpenNavigation(const TOVDetailNavigationInfos& navigation);
  void AddToAutoNavMRU(const QString& caption);
  void AddAutoNavRows(const OleVariant& rows, const QStringList* excludedVerbs, bool includeSelf);
  void PlaceAutoNavPreferredAndRecent(const QStringList* preferredVerbs);
  void AddAutoNavItems(TPopupMenu* menu, int& position);

  TOVDataInnerObject* m_data = nullptr;  // an inner object of the controller
  QHash<int32_t, int> m_pageImages;      // image list indexes by applet cookie
  int32_t m_buttonsShownFor = 0;         // cookie of the page applet whose owner buttons show
  bool m_deferringAutoNav = false;       // a navigation asked of DeferAutoNavTo is under way
  // The forms of the last master/detail menu, by item tag.
  std::vector<ComPtr<IOVAppletForm>> m_menuForms;
};

// The COM face of a master-detail applet: the applet form's slots, then its own.
class OVFRAMEWORK20_EXPORT TOVMasterDetailAppletFormInnerObject
    : public TOVContainedFormSlots<TOVAppletFormInnerObject, IOVMasterDetailAppletForm> {
  OV_CLASS(TOVMasterDetailAppletFormInnerObject, TOVAppletFormInnerObject)
  using Applet = TOVAppletFormInnerObject;

 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;

  TOVMasterDetailAppletForm* GetMasterDetailForm() const;

  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override { return Applet::Get_TopMostCompoundForm(); }
  void ToolbarButtonClick(int32_t cookie, bool down) override { Applet::ToolbarButtonClick(cookie, down); }
  void ActivateApplet() override { Applet::ActivateApplet(); }
  bool Get_LockChannelCaller() override { return Applet::Get_LockChannelCaller(); }
  void Set_LockChannelCaller(bool value) override { Applet::Set_LockChannelCaller(value); }
  bool Get_Isolated() override { return Applet::Get_Isolated(); }
  void Set_Isolated(bool value) override { Applet::Set_Isolated(value); }
  bool Get_IsolationToggleEnabled() override { return Applet::Get_IsolationToggleEnabled(); }
  void Set_IsolationToggleEnabled(bool value) override { Applet::Set_IsolationToggleEnabled(value); }
  bool Get_Constructed() override { return Applet::Get_Constructed(); }
  void Set_Constructed(bool value) override { Applet::Set_Constructed(value); }
  void SimulateUserPreferencesChange() override { Applet::SimulateUserPreferencesChange(); }
  bool AutoTest(int32_t x) override { return Applet::AutoTest(x); }
  bool Get_NeedsRefreshing() override { return Applet::Get_NeedsRefreshing(); }
  void Set_NeedsRefreshing(bool value) override { Applet::Set_NeedsRefreshing(value); }
  bool Get_CanAddToCaption() override { return Applet::Get_CanAddToCaption(); }
  void Set_CanAddToCaption(bool value) override { Applet::Set_CanAddToCaption(value); }

  HRESULT Get_ReadOnlyApplet(bool& value) override;
  HRESULT Set_ReadOnlyApplet(bool value) override;
  HRESULT Get_SharedTransactionApplet(bool& value) override;
  HRESULT Set_SharedTransactionApplet(bool value) override;
  HRESULT ResyncContext(IOVMasterData* master, const QString& context) override;
  HRESULT GetBookmarkState(QString& value) override;
  HRESULT Get_AutoNavName(QString& value) override;
  HRESULT Set_AutoNavName(const QString& value) override;
  HRESULT DoAutoNav(const QString& verbGUID, int32_t classType, const QString& classIndexName, bool addToMRU,
                    ComPtr<IOVMasterDetailAppletForm>& detail) override;
  HRESULT Get_DeferAutoNavTo(QString& value) override;
  HRESULT Set_DeferAutoNavTo(const QString& value) override;

  // Applets registering with this one become pages of its shared-transaction pane.
  void RegisterContainedForm(IOVContainedForm* contained) override;
  void UnRegisterContainedForm(IOVContainedForm* contained) override;

 private:
  template <class F>
  HRESULT WithForm(F&& body);
};
