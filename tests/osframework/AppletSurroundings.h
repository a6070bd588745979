#pragma once
// What data applets need around them: a host window, the shell's
// object-server document on a session the caller gives and a view. The main
// window, plug-in and services are the framework tests' doubles.

#include "data/OVDataSet_CO_Session.h"
#include "framework/OVViewForm_FRM.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "tests/framework/AppletFormDoubles.h"
#include "tests/framework/MasterDetailDoubles.h"
#include "tests/osframework/DemoDataApplets.h"

inline ComPtr<IOVBrowserForm> g_dataAppletBrowser;

class TDataAppletHostForm : public TOVContainerForm {
  OV_CLASS(TDataAppletHostForm, TOVContainerForm)
 public:
  explicit TDataAppletHostForm(TComponent* owner) : TOVContainerForm(owner) {
    new TOVContainerFormInnerObject(FormControler());
  }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\DataAppletHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_dataAppletBrowser; }
};

// The shell's object-server document on the session the caller opened, on
// the actual plan or on a scenario.
class TDemoScenarioDocument : public TOVOSDocumentForm {
  OV_CLASS(TDemoScenarioDocument, TOVOSDocumentForm)
 public:
  explicit TDemoScenarioDocument(const TOVDocumentFormArgs& args) : TOVOSDocumentForm(args, NextSession) {}
  static inline ComPtr<IOVSession> NextSession;
};

// A session like connected on the scenario of that name.
inline ComPtr<IOVSession> ScenarioSession(IOVSession* connected, const QString& scenario) {
  ComPtr<TOVSessionInterface> session = new TOVSessionInterface;
  session->Assign_(connected);
  session->Set_RootTransactionName(scenario);
  session->Connect();
  return ComPtr<IOVSession>(static_cast<IOVSession*>(session.get()));
}

class TDataAppletView : public TOVViewForm {
  OV_CLASS(TDataAppletView, TOVViewForm)
 public:
  using TOVViewForm::TOVViewForm;
};
