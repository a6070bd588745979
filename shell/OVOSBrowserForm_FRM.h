#pragma once
// The main window of the object-server shell: the browser bound to one
// object-server connection. It logs on at its first show (with the logon
// dialog, the Auto Logon settings or the "/Autologon" switches), names the
// user and database in its title, answers verb access from the user's
// rights and the server's class, service and field rights, resolves class
// names, and at shut-down drops the saved layouts of scenarios that are gone
// and closes the connection.

#include <functional>
#include <optional>
#include <thread>

#include "osframework/OVOSFramework_TLB.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVShellDialogs_FRM.h"

// The machine's Server settings: key, value names and defaults.
inline const QString ServerRegistryKey =
    QStringLiteral("\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Server");
inline const QString DefaultServerName = QStringLiteral("OrvaneOS20");
inline const QString DefaultSchemaName = QStringLiteral("Orvane");
inline const QString DefaultSchemaVersion = QStringLiteral("2_008");
inline const QString ServerNameValueName = QStringLiteral("ServerName");
inline const QString SchemaNameValueName = QStringLiteral("SchemaName");
inline const QString SchemaVersionValueName = QStringLiteral("SchemaVersion");

// The environment variable that gives the password of "/UserPassword:" with no value.
inline const char* const UserPasswordVariable = "OV_USER_PASSWORD";

// The machine's Server settings, with the defaults for those it lacks.
struct TOVServerSettings {
  QString serverName, schemaName, schemaVersion;
  bool operator==(const TOVServerSettings&) const = default;
};
OVSHELL_EXPORT TOVServerSettings ReadServerSettings();

// An automatic logon: of the "/Autologon" switches or of the Auto Logon settings.
struct TOVAutoLogon {
  QString host, database, user, password;
  bool operator==(const TOVAutoLogon&) const = default;
};

// The check of the Auto Logon password that main starts before the main
// window exists, when the logon is already known then: on the embedded
// server, with no profile to choose. The window's PrepareLogon takes it when
// its own logon is the same; one it does not take ends with this object.
class OVSHELL_EXPORT TOVEarlyPasswordCheck {
 public:
  explicit TOVEarlyPasswordCheck(const QStringList& arguments);
  ~TOVEarlyPasswordCheck();
  TOVEarlyPasswordCheck(const TOVEarlyPasswordCheck&) = delete;
  TOVEarlyPasswordCheck& operator=(const TOVEarlyPasswordCheck&) = delete;

  // The running check of that logon; none when there is none or it checks another.
  static std::jthread Take(const TOVAutoLogon& logon, const TOVServerSettings& server);
  // Whether a check waits to be taken.
  static bool Offered();

 private:
  TOVAutoLogon m_logon;
  TOVServerSettings m_server;
  std::jthread m_thread;
};

class OVSHELL_EXPORT TOVOSBrowserForm : public TOVBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVOSBrowserForm, TOVBrowserForm)
 public:
  using TOVBrowserForm::TOVBrowserForm;

  void ShutDown() override;
  void CreateBrowserInnerObject() override;
  void CreateSysInfosInnerObject() override;
  int32_t GetVerbDefaultAccessRight(const QString& verbGUID, IUnknown* document) override;
  void CheckVerbAccess(const QString& verbGUID, IUnknown* document, QString& reason, IOVPlugIn* plugIn,
                       int32_t& right) override;
  // Starts the check of the Auto Logon password on a thread of its own.
  void PrepareLogon() override;
  bool Logon() override;
  void Logoff() override;
  QString GetApplicationTitle() override;
  TOVLoadingAndWelcomeForm* GetLoadingFormClass(const QString& caption, IOVContainerForm* container) override;
  void GetLastDocument(QString& name, bool& readOnly) override;
  void RestoreOpenedDocuments() override;
  void RegisterTypeLibraries() override;
  int32_t GetClassID(const OleVariant& objectClass) override;
  // Documents on a plan of their own: TOVOSDocumentForm.
  TOVDocumentFormClass GetDocumentFormClass() override;

  // The session's user and password; the updater gets the logon on its input.
  QString GetToolUserName() override;
  QString GetToolUserPassword() override;
  void GetUpdateCommand(const QString& updateClsID, const QString& codebase, QStringList& command,
                        int32_t availableVersion) override;
  QString GetUpdateInput() override;

  // The connection service of the window's aggregate; nil without one.
  ComPtr<IOVConnectionService> ConnectionService();
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName, IOVOSDocumentForm* document);

 protected:
  // The Auto Logon password as stored: protected, in base64; raises when it does not open.
  virtual QString UnprotectPassword(const QString& stored);

 public:
  // AutoLogon for the arguments, the profile and the automation state given;
  // unprotect opens the stored password.
  static std::optional<TOVAutoLogon> ReadAutoLogon(const QStringList& arguments, const QString& profile,
                                                   bool automated,
                                                   const std::function<QString(const QString&)>& unprotect);
  // Checks the password on the embedded server on a thread of its own: the
  // logon's own check of it waits for this one and finds it known.
  static std::jthread StartPasswordCheck(const TOVServerSettings& server, TOVAutoLogon logon);

 private:
  // The logon of the "/Autologon" switches, or of the Auto Logon settings when
  // they apply; none for the dialog. Raises for a missing switch or a stored
  // password that does not open.
  std::optional<TOVAutoLogon> AutoLogon();
  // Deletes the saved layouts of scenarios the database no longer has.
  void CleanScenarioLayouts();

  std::jthread m_passwordCheck;  // joined by the logon
};

// Forwards the IOVBrowserForm slots that I repeats to Base's own.
template <class Base, class I>
class TOVBrowserFormSlots : public TOVContainerFormSlots<Base, I> {
 public:
  using TOVContainerFormSlots<Base, I>::TOVContainerFormSlots;
  void DelayedClose(int32_t seconds) override { Base::DelayedClose(seconds); }
  ComPtr<IOVDocumentForm> OpenDocument(const QString& name, bool readOnly) override { return Base::OpenDocument(name, readOnly); }
  void ReservedDocumentMethod1(const OleVariant& argument) override { Base::ReservedDocumentMethod1(argument); }
  void ReservedDocumentMethod2(const OleVariant& argument1, const OleVariant& argument2) override { Base::ReservedDocumentMethod2(argument1, argument2); }
  void ReservedDocumentMethod3(const OleVariant& argument) override { Base::ReservedDocumentMethod3(argument); }
  void CloseAllDocuments() override { Base::CloseAllDocuments(); }
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override { return Base::ExecuteVerb(verbGUID, container); }
  OleVariant ExecuteVerbWithInfos(const QString& verbGUID, IDispatch* container, const OleVariant& infos) override { return Base::ExecuteVerbWithInfos(verbGUID, container, infos); }
  OleVariant ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller, int32_t position) override { return Base::ExecutePlugInVerbIntoView(verbGUID, caller, position); }
  OleVariant ExecutePlugInVerbIntoViewWithInfos(const QString& verbGUID, IUnknown* caller, int32_t position, const OleVariant& infos) override { return Base::ExecutePlugInVerbIntoViewWithInfos(verbGUID, caller, position, infos); }
  bool IsVerbAvailable(const QString& verbGUID, IUnknown* document) override { return Base::IsVerbAvailable(verbGUID, document); }
  bool SetBrowserFocus(IUnknown* form) override { return Base::SetBrowserFocus(form); }
  bool RemoveBrowserFocus(IUnknown* form) override { return Base::RemoveBrowserFocus(form); }
  bool CaptureProgressBar(int32_t& cookie) override { return Base::CaptureProgressBar(cookie); }
  void SetProgress(int32_t cookie, int32_t percent, const QString& message) override { Base::SetProgress(cookie, percent, message); }
  bool ReleaseProgressBar(int32_t cookie) override { return Base::ReleaseProgressBar(cookie); }
  void SetProgressTotal(int32_t cookie, int32_t total) override { Base::SetProgressTotal(cookie, total); }
  void IncProgress(int32_t cookie, int32_t parts, const QString& message) override { Base::IncProgress(cookie, parts, message); }
  void SetNextSplitPercentage(int32_t percentage) override { Base::SetNextSplitPercentage(percentage); }
  ComPtr<IOVPlugIn> FindPlugInByGUID(const QString& plugInGUID) override { return Base::FindPlugInByGUID(plugInGUID); }
  bool RegisterBusyForm(int32_t key) override { return Base::RegisterBusyForm(key); }
  bool UnRegisterBusyForm(int32_t key) override { return Base::UnRegisterBusyForm(key); }
  QString Get_BrowserCreationFlags() override { return Base::Get_BrowserCreationFlags(); }
  void Set_BrowserCreationFlags(const QString& value) override { Base::Set_BrowserCreationFlags(value); }
  void KillApplication() override { Base::KillApplication(); }
  bool Get_ShowHint() override { return Base::Get_ShowHint(); }
  OleVariant ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document) override { return Base::ExecutePlugInVerbIntoDocument(verbGUID, document); }
  void DocumentReadOnlyChanged(IUnknown* document, bool readOnly) override { Base::DocumentReadOnlyChanged(document, readOnly); }
  void RefreshDocumentTitle() override { Base::RefreshDocumentTitle(); }
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID) override { return Base::FindPlugInByVerbGUID(verbGUID); }
  int32_t GetVerbAccessRight(const QString& verbGUID, IUnknown* document) override { return Base::GetVerbAccessRight(verbGUID, document); }
  int32_t GetVerbGlobalAccessRight(const QString& verbGUID) override { return Base::GetVerbGlobalAccessRight(verbGUID); }
  int32_t Get_PlugInCount() override { return Base::Get_PlugInCount(); }
  OleVariant Get_Documents() override { return Base::Get_Documents(); }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return Base::Get_PlugIns(index); }
  bool Get_MultipleDocuments() override { return Base::Get_MultipleDocuments(); }
  ComPtr<IOVPlugIn> FindPreviousPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* plugIn) override { return Base::FindPreviousPlugInByVerbGUID(verbGUID, plugIn); }
  ComPtr<IUnknown> Get_BrowserFocusForm() override { return Base::Get_BrowserFocusForm(); }
  bool Get_ExplorerBarVisible() override { return Base::Get_ExplorerBarVisible(); }
  void Set_ExplorerBarVisible(bool value) override { Base::Set_ExplorerBarVisible(value); }
  ComPtr<IOVCommonToolForm> Get_CommonTools(int32_t index) override { return Base::Get_CommonTools(index); }
  int32_t Get_CommonToolCount() override { return Base::Get_CommonToolCount(); }
  ComPtr<IUnknown> Get_SelectedCommonTool() override { return Base::Get_SelectedCommonTool(); }
  void Set_SelectedCommonTool(IUnknown* value) override { Base::Set_SelectedCommonTool(value); }
  ComPtr<IOVDocumentForm> ChooseDocument() override { return Base::ChooseDocument(); }
  ComPtr<IUnknown> Get_TestApp() override { return Base::Get_TestApp(); }
  bool Get_StartupCompleted() override { return Base::Get_StartupCompleted(); }
  void HandleSafeCallException(const QString& exceptionClass, const QString& message, int32_t exceptAddr, const QString& objectClass, bool silent, const QString& managerClass, const QString& managerName) override { Base::HandleSafeCallException(exceptionClass, message, exceptAddr, objectClass, silent, managerClass, managerName); }
  void DetachFromAutomation() override { Base::DetachFromAutomation(); }
  int32_t GetClassID(const OleVariant& objectClass) override { return Base::GetClassID(objectClass); }
  void BringToFront() override { Base::BringToFront(); }
  bool AcquireRegistryLock() override { return Base::AcquireRegistryLock(); }
  void ReleaseRegistryLock() override { Base::ReleaseRegistryLock(); }
  bool Get_IsClosing() override { return Base::Get_IsClosing(); }};

// IOVOSBrowserForm: the browser's interface and field access.
class OVSHELL_EXPORT TOVOSBrowserFormInnerObject : public TOVBrowserFormSlots<TOVBrowserFormInnerObject, IOVOSBrowserForm> {
  OV_CLASS(TOVOSBrowserFormInnerObject, TOVBrowserFormInnerObject)
 public:
  using TOVBrowserFormSlots::TOVBrowserFormSlots;
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName, IOVOSDocumentForm* document) override;
};

// The names of the machine's Server settings.
class OVSHELL_EXPORT TOVOSSysInfosInnerObject : public TImplements<TOVFormInnerObject, IOVOSSysInfosService> {
  OV_CLASS(TOVOSSysInfosInnerObject, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  QString Get_ServerRegistryKey() override { return ServerRegistryKey; }
  QString Get_DefaultServerName() override { return DefaultServerName; }
  QString Get_SchemaNameValueName() override { return SchemaNameValueName; }
  QString Get_DefaultSchemaName() override { return DefaultSchemaName; }
  QString Get_SchemaVersionValueName() override { return SchemaVersionValueName; }
  QString Get_DefaultSchemaVersion() override { return DefaultSchemaVersion; }
  QString Get_ServerNameValueName() override { return ServerNameValueName; }
};

// The splash of the object-server shell: the welcome text and the last logon.
class OVSHELL_EXPORT TOVOSLoadingAndWelcomeForm : public TOVLoadingAndWelcomeForm {
  Q_OBJECT
  OV_CLASS(TOVOSLoadingAndWelcomeForm, TOVLoadingAndWelcomeForm)
 public:
  using TOVLoadingAndWelcomeForm::TOVLoadingAndWelcomeForm;
  QString GetWelcomeText() override;
};
