#pragma once
// The scripter service: VBScript modules in the program's "Scripts" folder,
// attached to named events. "_UserEvents.txt" declares the user's own
// events, "_EventMapping.txt" maps events to a module and procedure, and
// every "*.vbs" file is a module ("Global.vbs" the global module). The
// modules see one object, "Application". A watch on the folder reloads
// everything when a file changes; the service's own writes pause it.

#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/OVFileChangeNotifier_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "platform/script/ScriptControl.h"
#include "services/scripter/OVScripterService_TLB.h"

struct TOVEventInfos {
  QString Name;
  QString Parameters;
  QString Description;
  int Kind = 0;  // 0 system event, 1 user event
  QString Module;
  QString Procedure;
  bool Disabled = false;
};

struct TOVGlobalObjectInfos {
  ComPtr<IDispatch> Object;
};

class TOVScripterService
    : public TImplements<TOVService, IOVScripterService, IOVBroadcastSubscriber, IOVScripterServiceDummy> {
  OV_CLASS(TOVScripterService, TOVService)
 public:
  TOVScripterService();
  ~TOVScripterService() override;

  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;
  void AllServiceLoaded() override;
  void CleanUp() override;

  // IOVScripterService
  int32_t Get_EventCount() override;
  QString Get_EventNames(int32_t index) override;
  void GetEventInfo(const QString& eventName, QString& parameters, QString& description, QString& module,
                    QString& procedure) override;
  int32_t Get_ModuleCount() override;
  QString Get_ModuleNames(int32_t index) override;
  void GetModuleInfo(const QString& moduleName, QString& code, OleVariant& procedures) override;
  int32_t Get_ObjectCount() override;
  QString Get_ObjectNames(int32_t index) override;
  void SetEventMapping(const QString& eventName, const QString& module, const QString& procedure) override;
  void SaveModule(const QString& moduleName, const QString& code) override;
  void AddUserEvent(const QString& eventName, const QString& parameters, const QString& description) override;
  void DeleteUserEvent(const QString& eventName) override;
  void CreateModule(const QString& moduleName) override;
  void DeleteModule(const QString& moduleName) override;
  void FireEvent(const QString& eventName, const OleVariant& parameters, bool& value) override;
  ComPtr<IDispatch> Get_Objects(const QString& objectName) override;

  // IOVBroadcastSubscriber
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;

  const QString& ScriptsFolder() const { return m_scriptsFolder; }
  bool Loaded() const { return m_loaded; }
  bool ShowWarnings() const { return m_showWarnings; }
  TScriptControl& ScriptControl() { return *m_control; }
  // Makes the "Application" object at each module load; the scripter
  // objects' class by default.
  using TApplicationFactory = std::function<ComPtr<IDispatch>(IOVBrowserForm* browser)>;
  void SetApplicationFactory(TApplicationFactory factory) { m_applicationFactory = std::move(factory); }
  // The number of full loads so far.
  int LoadCount() const { return m_loadCount; }

  static constexpr int64_t StatementBudget = 1'000'000;

 private:
  void LoadAll();
  void LoadModules();
  void AddGlobalObjects();
  void AddEvent(const QString& name, const QString& parameters, const QString& description, int kind);
  TOVEventInfos* FindEvent(const QString& name);
  void ReadUserEvents();
  void ReadEventMapping();
  void WriteUserEvents();
  void WriteEventMapping();
  void WriteTextFile(const QString& path, const QByteArray& data);
  [[noreturn]] void ReadError(const QString& path, int line, const QString& error);
  void ShowWarning(const QString& text);
  QString ModulePath(const QString& name) const;
  void CheckModuleName(const QString& name) const;
  QString Msg(int id) const;
  QString FmtMsg(int id, std::initializer_list<QString> args) const;
  void PauseWatch();
  void ResumeWatch();
  void WarnIfFolderShared() const;

  std::vector<std::unique_ptr<TOVEventInfos>> m_events;
  QStringList m_objectNames;
  std::vector<TOVGlobalObjectInfos> m_objects;
  QString m_scriptsFolder;
  std::unique_ptr<TScriptControl> m_control;
  bool m_loaded = false;
  bool m_showWarnings = true;
  std::unique_ptr<TOVFileChangeNotifier> m_folderWatch;
  ComPtr<IOVIntlService> m_intlService;
  TApplicationFactory m_applicationFactory;
  int m_loadCount = 0;
};
