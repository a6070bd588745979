/*
 * Runs the real applet and the real core plug-in against doubles of the browser and its services.
 * SetUp loads bitmaps and texts, starts the core plug-in beside the one under test and installs
 * the dialog hook. Open creates the applet, Show sends it a selection through a master made for
 * that purpose, and Context reads back what the applet publishes. IdOf, Process and Step turn
 * codes of the demo data into record ids for those selections.
 */
#pragma once
// The Sourcing Processes applet among doubles of the main window over the
// small demo, the core plug-in (its selector, grids and colour options)
// beside the process modelling plug-in; masters whose context the test
// writes, and a modal hook that records each dialog.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"
#include "plugins/processmodeling/OVSourcingProcess_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

class TProcessServices : public TImplements<TPlugInServicesDouble, IOVMapperService> {
  OV_CLASS(TProcessServices, TPlugInServicesDouble)
 public:
  TProcessServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_PROCESS_STRINGS))); }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    // Only this mapper is known; any other name gives an empty pointer. Each call makes a new
    // object, held by the returned pointer.
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

class TProcessBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TProcessBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Runs the verb in whichever plug-in has it, so the applets embedded from the core plug-in are
  // really created. A verb that no plug-in has gives an empty variant.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
};

class SourcingProcessFixture
    : public TPlugInViewFixture<TOVProcessModelingPlugIn, TProcessServices, TProcessBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base SetUp returns only from there; going on would use services that
    // may not exist.
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    Browser()->Available << SourcingProcessPickerVerbGUID << OperationGridVerbGUID << BillOfMaterialGridVerbGUID
                         << ColorServiceVerbGUID << ColorOptionsPageVerbGUID;
    // Answers each modal dialog at once with the current Answer, so that no test waits for a user.
    // The hook refers to this fixture and is therefore released in TearDown.
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      // Records the text, or the caption for a dialog that has no text.
      Dialogs << (dialog.Text.isEmpty() ? dialog.Caption : dialog.Text);
      return Answer;
    });
  }
  void TearDown() override {
    // The base goes first while the hook is still in place, so a dialog raised during closing is
    // still answered. The reading transaction and the core plug-in are let go after that.
    TPlugInViewFixture::TearDown();
    m_dialogs.reset();
    m_reading.Reset();
    m_core.Reset();
  }
  static TProcessBrowser* Browser() { return dynamic_cast<TProcessBrowser*>(g_dataAppletBrowser.get()); }

  // Without the selector (the detail of a virtual master) unless asked: the test is the master then.
  TOVSourcingProcessForm* Open(bool withSelector = false) {
    if (!withSelector) Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TOVSourcingProcessForm*>(Execute(SourcingProcessesVerbGUID));
    // Turns the logged messages into test failures, so that a null result comes with its reason.
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  void Close(TOVSourcingProcessForm* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // A master applet whose context holds the entries.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    // The counter gives each master its own name within a test.
    auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{
        QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  void Show(TOVSourcingProcessForm* applet, const std::vector<std::pair<QString, OleVariant>>& entries) {
    // The temporary master pointer lives until the end of this statement, so the context outlasts
    // the call. The true marks the notification as the stable one.
    applet->Notified(Master(entries).get(), true);
    QCoreApplication::processEvents();
  }
  // The record id of the object of the class with that code; -1 when none.
  int32_t IdOf(const char* className, const QString& code) {
    // Made at the first lookup, directly under the session's root transaction, and kept for later
    // ones, so ids can be read before an applet is open.
    if (!m_reading) {
      m_reading = new TOVTransactionInterface;
      m_reading->Set_ParentTransaction(session->Get_RootTransaction().get());
    }
    TOVTable table(nullptr);
    table.SetTransaction(m_reading.get());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    return table.Locate(QStringLiteral("code"), code, {}) ? table.GetRecordID() : COVAPIInvalidRecordID;
  }
  // Process codes carry their site: a code P1 is looked up as P1@S01. Steps are looked up by the
  // code as given.
  int32_t Process(const char* code) { return IdOf("BOSourcingProcess", QString::fromLatin1(code) + QStringLiteral("@S01")); }
  int32_t Step(const char* code) { return IdOf("BOProcessStep", QString::fromLatin1(code)); }
  // The applet's published context as "key=value" texts.
  static QStringList Context(TOVSourcingProcessForm* applet) {
    ComPtr<IOVMasterData> master = applet->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    // Read by index, so the texts keep the context's order and repeated keys. A null value is
    // written as Null, which tells it from an empty text.
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  void Settle() {
    // A real wait, because processEvents alone runs only what is already due and would miss
    // notifications sent by a timer.
    QTest::qWait(700);
    QCoreApplication::processEvents();
  }

  QStringList Dialogs;
  // Read when a dialog appears, so a test sets it before the action that asks.
  int Answer = mrCancel;

 private:
  ComPtr<IOVPlugIn> m_core;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
  ComPtr<TOVTransactionInterface> m_reading;
  int m_masters = 0;
};
