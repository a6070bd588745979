#pragma once
// The synchronized planning forms among doubles of the main window over the
// small demo database: the main window's services add the plug-in's string
// table and the real parameter service; a second session of the planner can
// hold the scenario's database lock.

#include <QtTest/QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CO_Session.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/synchronized_planning/OVEngineForm_FRM.h"
#include "services/param/OVParamService_CO.h"
#include "tests/osframework/DataAppletFixture.h"

class TSyncServices : public TImplements<TFormServicesDouble, IOVParamService> {
  OV_CLASS(TSyncServices, TFormServicesDouble)
 public:
  TSyncServices() : Params(new TOVParamService) {
    Texts.insert(ReadStringTable(QStringLiteral(OV_SYNC_STRINGS)));
    static_cast<IOVService*>(Params.get())->ServiceInit(nullptr, OleVariant::Null());
  }
  OleVariant GetParam(IOVTransaction* t, int32_t n) override { return Params->GetParam(t, n); }
  void SetParam(IOVTransaction* t, int32_t n, const OleVariant& v) override { Params->SetParam(t, n, v); }
  OleVariant GetParamWithDefault(IOVTransaction* t, int32_t n, const OleVariant& d) override {
    return Params->GetParamWithDefault(t, n, d);
  }
  OleVariant ConvertParamStringToValue(const QString& s, int32_t type) override {
    return Params->ConvertParamStringToValue(s, type);
  }
  QString ConvertParamValueToString(const OleVariant& v, int32_t type) override {
    return Params->ConvertParamValueToString(v, type);
  }
  ComPtr<TOVParamService> Params;
};

// A data applet that hosts what the tests make inside it.
class TSyncHostApplet : public TOVDataAppletForm {
  OV_CLASS(TSyncHostApplet, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;
};
inline const TFormResourceRegistration syncHostResource(TSyncHostApplet::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(620, 560);
});

// Polls until done holds, letting events through unless told not to; false after the wait.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 60000, bool pumping = true) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (pumping) QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class SynchronizedPlanningFixture : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return syncServices = new TSyncServices; }
  void SetUp() override {
    DataAppletFixture::SetUp();
    if (HasFatalFailure()) return;
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Shown << dialog.Text;
      ShownCaptions << dialog.Caption;
      return Answer ? Answer(dialog) : int(mrOk);
    });
  }
  void TearDown() override {
    if (m_theirs) m_theirs->Rollback(false);
    m_theirs.Reset();
    if (m_planner) m_planner->Disconnect();
    m_planner.Reset();
    DataAppletFixture::TearDown();
    m_hook.reset();
  }

  // The planner's session on the scenario, holding its database lock until ReleaseLock.
  void HoldLock() {
    ComPtr<TOVSessionInterface> planner = new TOVSessionInterface;
    planner->Set_UserName(QString::fromLatin1(orvane::demo::kPlanner));
    planner->Set_Password(kDemoAdminPassword);
    planner->Set_Database(database.get());
    planner->Set_RootTransactionName(QString::fromLatin1(orvane::demo::kScenario));
    planner->Connect();
    m_planner = planner;
    m_theirs = new TOVTransactionInterface;
    m_theirs->Set_ParentTransaction(planner->Get_RootTransaction().get());
    ASSERT_TRUE(m_theirs->CheckConnected());
    ASSERT_TRUE(m_theirs->LockDatabase(60));
  }
  // Their transaction goes, and its lock with it.
  void ReleaseLock() {
    m_theirs->Rollback(false);
    m_theirs->Disconnect();
    m_theirs.Reset();
  }
  // A requirements engine run over every item, on the applet's BR-trigger transaction.
  static void FillEngineArguments(TOVDBService& engine) {
    engine.ClearArguments();
    engine.GetArgument(0)->AddValue(OleVariant(QStringLiteral("-1")));
    engine.GetArgument(1)->Set_Value(OleVariant(false));
    engine.GetArgument(2)->Set_Value(OleVariant(int32_t(1)));
    engine.GetArgument(3)->Set_Value(OleVariant(int32_t(0)));
  }

  TSyncServices* syncServices = nullptr;
  QStringList Shown, ShownCaptions;
  std::function<int(const TModalDialog&)> Answer;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
  ComPtr<TOVSessionInterface> m_planner;
  ComPtr<TOVTransactionInterface> m_theirs;
};
