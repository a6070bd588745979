#pragma once
// The main window: the program's whole life. Its constructor takes the
// registry lock, chooses the user profile and creates the services; its
// first show logs on and restores the workspace; two posted messages finish
// start-up; closing records the open documents and shuts down. Every other
// part reaches it through IOVBrowserForm.

#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <unordered_set>
#include <memory>
#include <vector>

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVContainerForm_FRM.h"
#include "ovshell_export.h"
#include "shell/OVBusyForms_O.h"
#include "shell/OVConfigureTools_FRM.h"
#include "shell/OVDocumentForm_FRM.h"
#include "shell/OVMemoryStressThread_UNT.h"
#include "shell/OVVBA_O.h"
#include "platform/vcl/Controls.h"
#include "shell/OVRegSemaphores_UNT.h"

// Where the main window opens: without saved bounds (a null rect) at nine
// tenths of the primary screen's available area, centred; saved bounds made
// to fit the available area of the screen they are on.
OVSHELL_EXPORT QRect MainWindowBounds(const QRect& saved);

class QImage;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRzPanel;
class TRzProgressBar;
class TRzSplitter;
class TSpeedButton;
class TStatusBar;
class TTimer;
class TImage;
class TOVComboButton;
class TOVLabel;
class TOVLoadingAndWelcomeForm;
class TOVTestApp;
class TImageList;
struct TOVPlugInInfos;

// Verb types.
constexpr int32_t VerbTypeServiceVerb = 0, VerbTypeAppletVerb = 1, VerbTypeCommonToolVerb = 2, VerbTypeModalVerb = 3;
// Access rights: 0 and 1 allow, 2 refuses.
constexpr int32_t VerbNoAccess = 2;

// One verb of a loaded plug-in as the menus and verb execution know it.
struct TOVPlugInVerbInfos {
  int32_t Number = 0;  // 1-based, as IOVPlugIn::Get_Verbs counts
  int32_t VerbType = 0;
  QString Caption;
  QString Hint;
  QString GUID;
  TOVPlugInInfos* Owner = nullptr;
};

// A created and initialised plug-in, at position Index of the load order.
struct TOVPlugInInfos {
  ComPtr<IOVPlugIn> PlugIn;
  QString Name;
  QString Hint;
  std::vector<std::unique_ptr<TOVPlugInVerbInfos>> Verbs;
  int32_t Index = 0;
};

struct TOVCachedVerbAccessRightInfos {
  int32_t Right = 0;
  QString Reason;
};

// Texts compared without regard to case, as sorted string lists do.
struct TCaseInsensitiveLess {
  bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// Shows the help topic of a context id (Help > Using Quorvin..., F1).
OVSHELL_EXPORT void ShowHelpContext(int context);

// Whether the machine lists user profiles to choose from at start.
OVSHELL_EXPORT bool HasUserProfiles();

class OVSHELL_EXPORT TOVBrowserForm : public TOVContainerForm {
  Q_OBJECT
  OV_CLASS(TOVBrowserForm, TOVContainerForm)
 public:
  explicit TOVBrowserForm(TComponent* owner);
  ~TOVBrowserForm() override;

  virtual void ShutDown();
  virtual void CreateBrowserInnerObject();
  virtual void CreateSysInfosInnerObject();
  // Work of the logon that may start while the window is built: none here.
  virtual void PrepareLogon() {}
  virtual bool Logon();
  virtual void Logoff();
  virtual void WriteStartOfWeek();
  // Checks that the framework's type libraries are registered; each missing
  // one is an installation error, and the start goes on.
  virtual void RegisterTypeLibraries();
  virtual int32_t GetStartOfWeek();
  virtual QString GetApplicationTitle();
  // The splash (the loading form class's constructor).
  virtual TOVLoadingAndWelcomeForm* GetLoadingFormClass(const QString& caption, IOVContainerForm* container);
  // The class Help > About shows.
  virtual TOVContainedFormClass GetAboutFormClass();
  // The class OpenDocument creates.
  virtual TOVDocumentFormClass GetDocumentFormClass();
  // nil when the document cannot be opened (written to the event log).
  virtual ComPtr<IOVDocumentForm> OpenDocument(const QString& name, bool readOnly, const QString& scenarioName);
  virtual void GetLastDocument(QString& name, bool& readOnly);
  virtual void RestoreOpenedDocuments();
  virtual int32_t GetClassID(const OleVariant& objectClass);
  virtual void BringToFront();
  virtual bool AcquireRegistryLock();
  virtual void ReleaseRegistryLock();
  virtual void ReleaseRegistryLockCompletely();

  void FormMinInfo(TPoint& size) override;
  void FormMaxInfo(TPoint& size) override;
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override;
  // A docked document selected shows its title.
  void SelectContainedFormByCookie(int32_t cookie) override;
  QString GetHistoryRegistryKey() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  ComPtr<IOVBrowserForm> GetBrowserForm() override;
  void FormShow(TObject* sender) override;
  // The user-preferences channel: preference 21 and the services' turn.
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  // Every contained form does its idle work; done as they leave it.
  void ApplicationIdle(TObject* sender, bool& done);
  // Preferences 1, 2, 10 and 22: the window's font.
  void ApplyFontPreferences(IUnknown* preferences);
  // Silent exceptions are traced, the others logged as fatal errors.
  void ApplicationException(TObject* sender, const Exception& e);
  // An error entry of the event log; standard error without one.
  void LogError(const QString& text);
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void FormClose(TObject* sender, TCloseAction& action) override;
  void WndProc(TMessage& message) override;

  // What the interface object works on.
  void SetBrowserFocus(IUnknown* form);
  void RemoveBrowserFocus(IUnknown* form);
  IUnknown* BrowserFocusForm() const { return m_browserFocusForm.get(); }
  // The documents (contained forms of type 1) in connection order.
  std::vector<ComPtr<IOVDocumentForm>> Documents();
  // nil without a document page.
  ComPtr<IOVDocumentForm> ActiveDocument();
  // The title bar's texts of document (empty for nil).
  void ShowDocumentTitle(IOVDocumentForm* document);
  // The title button leaves the info label room for its text.
  void DocumentTitlePanelResize();
  int32_t RegistryLockCount() const { return m_registryLock.Count(); }

  void MHelpAboutClick(TObject* sender);

  // The Tools menu: the user's tools from the registry, above the separator.
  void LoadToolsMenu();
  void ClearToolsMenu();
  void SaveTools();
  // Starts the tool of the index; "Cannot run tool." when it cannot start.
  void RunTool(int index);
  void MToolsConfigureToolsClick();
  // What the macros of a tool's parameters stand for now.
  TOVToolMacroValues ToolMacroValues();
  // Favorites: the focused applet with its context, reopened into a document.
  void AddToFavorites();
  void OpenFavorite(const QString& name);
  // The favorites' items after the separator, made as the menu opens.
  void BuildFavoritesMenu();
  void MFavoritesOrganizeFavoritesClick();
  // Help > Check for Updates, and the updater's command it leaves pending.
  void MHelpCheckForUpdatesClick();
  // The updater's arguments (the program first) and the text it reads on
  // its standard input (the logon, empty in the base).
  virtual void GetUpdateCommand(const QString& updateClsID, const QString& codebase, QStringList& command,
                                int32_t availableVersion);
  virtual QString GetUpdateInput();
  virtual QString GetToolUserName();
  virtual QString GetToolUserPassword();
  // Starts the pending updater when it is safe to run: it exists beside the
  // program, belongs to its user or root and no one else may write it.
  void StartPendingUpdate();

  // Menus and commands of the window.
  // The inner object's registration steps: a document's seven items, its
  // display name; they go before it unregisters.
  void ContainedFormRegistered(IOVContainedForm* contained);
  void ContainedFormUnregistering(IOVContainedForm* contained);
  void ContainedFormUnregistered();
  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;
  bool GetExplorerBarVisible() const;
  void SetExplorerBarVisible(bool visible);
  int32_t GetCommonToolCount() const;
  TWinControl* GetCommonTool(int32_t index) const;
  // nullptr: the shown tool closes.
  void SelectCommonTool(TWinControl* tool);
  // The tool control of a tool form's interface; nullptr when it is none of them.
  TWinControl* CommonToolOf(IUnknown* form) const;
  void CloseAllDocuments();
  void EnterFullScreen();
  void LeaveFullScreen();
  void MFileDocumentsSaveAllClick();
  void MFileDocumentsRefreshAllClick();
  void MViewStatusBarClick();
  void MHelpHintsClick();
  // The status pane shows hint with its carriage returns as blanks.
  void ApplicationHint(const QString& hint);
  // The document's own commands, by the cookie of their item.
  void RefreshDocument(IOVDocumentForm* document);
  void SetDocumentReadOnlyTick(int32_t cookie, bool readOnly);
  // Views commands ask for a document first; none: message 11020.
  void RunViewsCommand(const std::function<void(IOVDocumentForm*)>& command);

  // Plug-ins and verb menus (built by the first show). Raises to end start-up.
  void LoadPlugIns();
  // The profile's PlugIn_<n> values from 1 to the highest number listed (a
  // gap is empty). Raises when the key does not open.
  QStringList RegisteredPlugIns();
  // Loads the modules of the registered plug-ins ahead of LoadPlugIns, while
  // other work goes on, makes their objects (not initialised yet) and reads
  // their modules' string tables and bitmap names; a module or object that
  // does not load is left to LoadPlugIns.
  void LoadPlugInModules();
  // The first verb item below menu (depth first) whose verb has the GUID.
  TMenuItem* FindVerbMenuItem(TMenuItem* menu, const QString& verbGUID);
  TMenuItem* FindVerbMenuItemByGUID(const QString& verbGUID);
  // The verb record an item's tag names; nullptr for none.
  TOVPlugInVerbInfos* GetMenuItemVerb(TMenuItem* item);
  // The explorer bar's drop-down: the common tools in caption order.
  void FillCommonToolPopupMenu();
  // The verb-information channel: the item of the verb takes its new caption and hint.
  void UpdateVerbMenuItem(const QString& verbGUID);

  // Verb execution. The last loaded plug-in that has the verb answers; with
  // before, the search starts below that plug-in.
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* before = nullptr);
  // The verb's bitmap from the plug-in that has it; nil without one.
  const QImage* VerbBitmap(const QString& verbGUID);
  // The right of the verb in the document (nil: none), computed once per pair.
  int32_t GetCachedVerbAccessRight(const QString& verbGUID, IUnknown* document, QString& reason);
  int32_t GetVerbAccessRight(const QString& verbGUID, IUnknown* document);
  bool CheckVerbAvailable(const QString& verbGUID, IUnknown* document, QString& reason);
  bool IsVerbAvailableInDocument(const QString& verbGUID, IUnknown* document);
  bool IsVerbAvailable(const QString& verbGUID);
  virtual int32_t GetVerbDefaultAccessRight(const QString& verbGUID, IUnknown* document);
  virtual void CheckVerbAccess(const QString& verbGUID, IUnknown* document, QString& reason, IOVPlugIn* plugIn,
                               int32_t& right);
  void CheckVerbAccessQuietly(const QString& verbGUID, IUnknown* document, IOVPlugIn* plugIn, int32_t& right);
  OleVariant ExecuteVerbIntoContainer(IOVPlugInVerb* verb, IOVContainerForm* container, const OleVariant& infos);
  OleVariant ExecuteVerb(const QString& verbGUID, const OleVariant& container);
  OleVariant ExecuteVerbWithInfos(const QString& verbGUID, const OleVariant& container, const OleVariant& infos);
  OleVariant ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document);
  OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller, const OleVariant& infos,
                                       int32_t position);
  ComPtr<IOVDocumentForm> ChooseDocument();
  void MPlugInVerbClick(TMenuItem* item);
  // The window's IOVContainerForm as a variant, the container of non-applet verbs.
  OleVariant SelfAsContainer();
  bool UsageMode() const { return m_usageMode; }
  TOVTestApp* TestApp() const { return m_testApp; }

  // The controls of the window.
  TMainMenu* MainMenu;
  TMenuItem *MFile, *MEdit, *MView, *MFavorites, *MTools, *MHelp;
  TMenuItem *MHelpUsing, *MHelpHints, *MHelpCheckForUpdates, *MHelpCheckForUpdatesSeparator;
  TMenuItem* MViewStatusBar;
  TMenuItem *MFileDocuments, *MViewFullScreen;
  // The menus that hold one item per document, File > Documents first.
  std::vector<TMenuItem*> DocumentMenus;
  TMenuItem* DocumentReadOnlyMenu = nullptr;
  TRzSplitter* BrowserRzSplitter;
  TRzPanel* CommonToolTitleBarPanel;
  TOVComboButton* CommonToolComboButton;
  TPopupMenu* CommonToolPopupMenu;
  TSpeedButton* CommonToolCloseSpeedButton;
  TRzPanel* CommonToolHostPanel;
  TRzPanel* BrowserRightPane;
  TRzPanel* DocumentTitlePanel;
  TOVComboButton* DocumentComboButton;
  TPopupMenu* DocumentPopupMenu;
  TOVLabel* DocumentTitleInfoLabel;
  TOVLabel* DocumentTitleDateTimeInfoLabel;
  TPageControl* DocumentsPageControl;
  TStatusBar* RzStatusBar;
  TRzProgressBar* RzProgressBar;
  TImage* ApplicationImage;
  TTimer* DelayCloseTimer;
  // The delayed close's waits for busy forms: up to 100 of 100 ms.
  static constexpr int MaxDelayedCloseWaits = 100;
  static constexpr uint32_t DelayedCloseWaitInterval = 100;
  int DelayedCloseWaits = 0;

  bool ServicesLoaded = false;
  bool StartupCompleted = false;
  bool IsClosing = false;
  bool RegistryLockAcquired = false;
  bool UsageShown = false;
  bool UserControlled = false;
  bool MultipleDocuments = true;
  bool ExplorerBarVisibleAtStart = true;
  // The window's help topic (F1).
  int32_t HelpContext = 300;
  bool LastDocumentReadOnly = false;
  int32_t SavedWindowState = 0;
  int32_t NextSplitPercentage = 0;
  QString BrowserCreationFlags;
  QString SelectedTool;
  QString SelectedDocument;
  QString LastDocumentName;
  QString UserRegistryProfile;
  // The application's message hook over the busy forms, made at construction.
  std::unique_ptr<TOVBusyForms> BusyForms;
  // Runs from the first show when the command line has "MemoryStress".
  std::unique_ptr<TOVMemoryStressThread> MemoryStressThread;
  QString StressCaption;
  // Sets the caption to StressCaption (on the GUI thread).
  void ShowStressCaption();
  TIdleEvent PreviousOnIdle;
  TExceptionEvent PreviousOnException;
  TNotifyEvent PreviousOnHint;
  // The font's character set from the preferences (0: default).
  int32_t FontCharset = 0;
  QStringList Favorites;
  TOVToolList Tools;
  TMenuItem* MToolsUserSeparator = nullptr;
  TMenuItem* MFavoritesSeparator = nullptr;
  // The macro host, made at the end of the start-up; its menu item and the
  // separator after it are shown only when it is enabled.
  std::unique_ptr<TOVVBA> VBA;
  TMenuItem* MToolsMacro = nullptr;
  TMenuItem* MToolsVBASeparator = nullptr;
  // Makes the macro host on the scripter service's "Application" object.
  void CreateMacroHost();
  bool UpdatePending = false;
  QStringList UpdateCommand;
  // What the updater reads on its standard input: the logon, in memory only.
  QString UpdateInput;
  // Where the updater and the version file are; empty: the program's folder.
  QString UpdateFolder;
  TImageList* MenuImageList = nullptr;
  // Loaded plug-ins in load order; what LoadPlugIns collects for the first show.
  std::vector<std::unique_ptr<TOVPlugInInfos>> PlugIns;
  QStringList AutoExecuteVerbs;
  std::map<QString, TOVPlugInVerbInfos*, TCaseInsensitiveLess> CommonToolVerbs;
  std::map<QString, TOVCachedVerbAccessRightInfos, TCaseInsensitiveLess> VerbAccessRights;
  int32_t SavedCursor = 0;
  int32_t ExplorerBarWidth = 0;
  TWinControl* SelectedCommonTool = nullptr;
  bool FullScreen = false;
  struct TFullScreenSave {
    Qt::WindowFlags Flags;
    QRect Bounds;
    Qt::WindowStates State;
    bool ExplorerBar = false;
    bool StatusBar = false;
  } SavedBeforeFullScreen;

 protected:
  void AfterConstruction() override;
  // Free runs it before the owned controls go: the window shuts down and
  // saves its context while they are still there.
  void BeforeDestruction() override;
  // Verb items leave the verb records' reach as they go.
  void Notification(TComponent* component, TOperation operation) override;
  // The profile choice of the construction.
  virtual void ChooseUserProfile();
  // A type library this window needs; a missing one is an installation error written to the event log.
  void RegisterTypeLibrary(const QString& fileName, const TGUID& libID, uint16_t major, uint16_t minor);
  // The program's command line, its name first.
  virtual QStringList CommandLineArguments();
  // Whether the bus started the program for an automation caller ("/Automation").
  virtual bool StartedByAutomation();
  // Ends the program once the current handler has returned.
  virtual void TerminateApplication();

 private:
  // Shut-down, unsubscription and the context save, once.
  void CloseDown();
  bool m_closedDown = false;

  void BuildControls();
  void BuildMenus();
  void AddDocumentItems(IOVContainedForm* document, const QString& name);
  QString DocumentDisplayName(const QString& title) const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SetUpWithServices();
  void StartUp();
  void StartupFailed(const QString& message);
  void CloseSplash();
  void WMStartupCompleted();
  void WMUndockedDocumentsToTop();
  ComPtr<IUnknown> OptionalService(const TGUID& iid);
  void BroadcastStartupCompleted(bool completed);
  void LoadMenuImages();
  void LoadApplicationImage();
  void ExecuteAutoExecuteVerbs();
  void ExecuteCommandLineApplet();
  void ShowTipsAtStartup();
  // Verb menus.
  TMenuItem* ModulesMenu() const;
  TMenuItem* NewVerbMenuItem(const TOVPlugInVerbInfos& verb, IOVPlugInVerb* source);
  void InsertVerbMenuItem(TMenuItem* target, TMenuItem* item, int32_t verbType, bool separator);
  void CleanUpPlugInMenu(TMenuItem* menu);
  void CheckRequiredVerbs(const QString& verbGUID, IUnknown* document, QString& reason, QStringList& visited,
                          int32_t& right);
  void BeginVerbCursor();
  void EndVerbCursor();
  std::vector<TMenuItem*> m_createdMenus;
  // The objects LoadPlugInModules made, by their PlugIn_<n> number, with their ProgIDs.
  std::map<int, std::pair<QString, ComPtr<IOVPlugIn>>> m_preparedPlugIns;
  std::unordered_set<const TComponent*> m_verbItems;  // the items NewVerbMenuItem made, while they live

  bool m_usageMode = false;
  TOVRegistryLockNesting m_registryLock;
  ComPtr<IUnknown> m_browserFocusForm;
  TOVTestApp* m_testApp;
  TOVLoadingAndWelcomeForm* m_splash = nullptr;
  QString m_historyKey;
};

// The interface object of the main window (IOVBrowserForm).
class OVSHELL_EXPORT TOVBrowserFormInnerObject
    : public TOVContainerFormSlots<TOVContainerFormInnerObject, IOVBrowserForm> {
  OV_CLASS(TOVBrowserFormInnerObject, TOVContainerFormInnerObject)
 public:
  explicit TOVBrowserFormInnerObject(TOVFormControler* controller);

  int32_t ProgressCookie() const { return m_progressCookie; }

  void RegisterContainedForm(IOVContainedForm* contained) override;
  void UnRegisterContainedForm(IOVContainedForm* contained) override;
  void DelayedClose(int32_t seconds) override;
  ComPtr<IOVDocumentForm> OpenDocument(const QString& name, bool readOnly) override;
  void ReservedDocumentMethod1(const OleVariant&) override {}
  void ReservedDocumentMethod2(const OleVariant&, const OleVariant&) override {}
  void ReservedDocumentMethod3(const OleVariant&) override {}
  void CloseAllDocuments() override;
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override;
  OleVariant ExecuteVerbWithInfos(const QString& verbGUID, IDispatch* container, const OleVariant& infos) override;
  OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller, int32_t position) override;
  OleVariant ExecutePlugInVerbIntoViewWithInfos(const QString& verbGUID, IUnknown* caller, int32_t position,
                                                const OleVariant& infos) override;
  bool IsVerbAvailable(const QString& verbGUID, IUnknown* document) override;
  bool SetBrowserFocus(IUnknown* form) override;
  bool RemoveBrowserFocus(IUnknown* form) override;
  bool CaptureProgressBar(int32_t& cookie) override;
  void SetProgress(int32_t cookie, int32_t percent, const QString& message) override;
  bool ReleaseProgressBar(int32_t cookie) override;
  void SetProgressTotal(int32_t cookie, int32_t total) override;
  void IncProgress(int32_t cookie, int32_t parts, const QString& message) override;
  void SetNextSplitPercentage(int32_t percentage) override;
  ComPtr<IOVPlugIn> FindPlugInByGUID(const QString& plugInGUID) override;
  bool RegisterBusyForm(int32_t key) override;
  bool UnRegisterBusyForm(int32_t key) override;
  QString Get_BrowserCreationFlags() override;
  void Set_BrowserCreationFlags(const QString& value) override;
  void KillApplication() override;
  bool Get_ShowHint() override;
  OleVariant ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document) override;
  void DocumentReadOnlyChanged(IUnknown* document, bool readOnly) override;
  void RefreshDocumentTitle() override;
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID) override;
  int32_t GetVerbAccessRight(const QString& verbGUID, IUnknown* document) override;
  int32_t GetVerbGlobalAccessRight(const QString& verbGUID) override;
  int32_t Get_PlugInCount() override;
  OleVariant Get_Documents() override;
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override;
  bool Get_MultipleDocuments() override;
  ComPtr<IOVPlugIn> FindPreviousPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* plugIn) override;
  ComPtr<IUnknown> Get_BrowserFocusForm() override;
  bool Get_ExplorerBarVisible() override;
  void Set_ExplorerBarVisible(bool value) override;
  ComPtr<IOVCommonToolForm> Get_CommonTools(int32_t index) override;
  int32_t Get_CommonToolCount() override;
  ComPtr<IUnknown> Get_SelectedCommonTool() override;
  void Set_SelectedCommonTool(IUnknown* value) override;
  ComPtr<IOVDocumentForm> ChooseDocument() override;
  ComPtr<IUnknown> Get_TestApp() override;
  bool Get_StartupCompleted() override;
  void HandleSafeCallException(const QString& exceptionClass, const QString& message, int32_t exceptAddr,
                               const QString& objectClass, bool silent, const QString& managerClass,
                               const QString& managerName) override;
  void DetachFromAutomation() override;
  int32_t GetClassID(const OleVariant& objectClass) override;
  void BringToFront() override;
  bool AcquireRegistryLock() override;
  void ReleaseRegistryLock() override;
  bool Get_IsClosing() override;

 private:
  // Runs body with the window, as a safecall method; none when it is gone.
  template <class R, class F>
  R WithBrowser(R none, F&& body);
  template <class F>
  void WithBrowser(F&& body);

  int32_t m_progressCookie = 0;
};

// The text of a shell message, and that text formatted with params.
OVSHELL_EXPORT QString ShellMsg(int32_t id);
OVSHELL_EXPORT QString ShellFmtMsg(int32_t id, const OleVariant& params);
// Whether the command line (the program first) asks for the usage text.
OVSHELL_EXPORT bool AsksForUsage(const QStringList& arguments);
// Whether the command line (the program first) holds "/Automation" (or "-Automation"), any case.
OVSHELL_EXPORT bool IsStartedByAutomation(const QStringList& arguments);
// Whether a command-line parameter (after the program) is "MemoryStress", any case.
OVSHELL_EXPORT bool HasMemoryStressSwitch(const QStringList& arguments);
// The safecall trap's text for HandleSafeCallException.
OVSHELL_EXPORT QString SafeCallTrapText(const QString& exceptionClass, const QString& message, int32_t exceptAddr,
                                        const QString& objectClass, const QString& managerClass,
                                        const QString& managerName);
