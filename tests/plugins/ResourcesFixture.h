/*
 * Extends a plug-in view test with a second plug-in, the bitmaps and texts it needs, a hook for
 * modal dialogs and a second session for reading. A test opens the applet through its verb, finds
 * the hosted forms among the children of the applet's panels, and notifies it with contexts built
 * by Master. Ids and Value read either in a transaction passed in, which shows uncommitted work,
 * or in the reading transaction, which belongs to the other session. The base SetUp has to run
 * first, since the rest uses the session and services it makes.
 */
#pragma once
// The Resources applet among doubles of the main window over a copy of the
// small demo, with the core plug-in (whose resource selector it hosts) beside
// the supply management plug-in. Message boxes and the applet's dialogs are
// answered by `answer` and recorded in `shown` (caption, then text).

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "controls/OVAppletTool_CMP.h"
#include "framework/OVViewForm_FRM.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVResourcePicker_FRM.h"
#include "plugins/supplymanagement/OVCapacityResourceForm_FRM.h"
#include "plugins/supplymanagement/OVResourceFormWithPicker_FRM.h"
#include "tests/plugins/ResourceDetailFixture.h"

class TResourcesBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TResourcesBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  // Started, so that applets may close.
  bool Get_StartupCompleted() override { return true; }
  // Runs the verb in whichever plug-in owns it, which lets an applet of one plug-in host an applet
  // of the other. A GUID that no plug-in knows gives an empty variant.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
};

class ResourcesFixture : public TPlugInViewFixture<TOVSupplyManagementPlugIn, TResourceDetailServices, TResourcesBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be checked
    // before its results are used.
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    // A bitmap is stored under its file name without the last extension, so "a.b.png" is found as
    // "a.b".
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.insert(Browser()->PlugIns.begin(), m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    // The dialog is recorded before it is answered. With no answer set, every dialog is answered
    // with OK.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Caption + QStringLiteral(" | ") + dialog.Text;
      return answer ? answer(dialog) : int(mrOk);
    });
    // A session apart from the applet's, so reads through it do not pick up what the applet has
    // changed but not yet committed.
    m_readingSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    m_reading = new TOVTransactionInterface;
    m_reading->Set_ParentTransaction(m_readingSession->Get_RootTransaction().get());
  }
  void TearDown() override {
    // The hook goes first because its lambda uses this fixture. The reading transaction is
    // released before the session whose root transaction is its parent.
    m_hook.reset();
    TPlugInViewFixture::TearDown();
    m_core.Reset();
    m_reading.Reset();
    m_readingSession.Reset();
  }
  static TResourcesBrowser* Browser() { return dynamic_cast<TResourcesBrowser*>(g_dataAppletBrowser.get()); }
  TOVResourceFormWithPicker* OpenResources() {
    // The result is null if the verb made no form of this type, so callers assert the pointer
    // before using it.
    auto* resources = dynamic_cast<TOVResourceFormWithPicker*>(Execute(ResourcesVerbGUID));
    if (resources) resources->Show();
    QCoreApplication::processEvents();
    return resources;
  }
  // Looks at direct children only and returns the first of the type, or null, for instance when
  // the applet runs without a selector.
  template <class T>
  static T* Hosted(QWidget* panel) {
    for (QObject* child : panel->children())
      if (auto* form = dynamic_cast<T*>(child)) return form;
    return nullptr;
  }
  static TOVResourcePicker* SelectorOf(TOVResourceFormWithPicker* r) { return Hosted<TOVResourcePicker>(r->PickerHostPanel); }
  static TOVResourceForm* ProductionOf(TOVResourceFormWithPicker* r) {
    return Hosted<TOVResourceForm>(r->ProdRscAppletHostPanel);
  }
  static TOVResourceGroupForm* GroupOf(TOVResourceFormWithPicker* r) {
    return Hosted<TOVResourceGroupForm>(r->ResourceGroupAppletHostPanel);
  }
  static TOVCapacityResourceForm* CapacityOf(TOVResourceFormWithPicker* r) {
    return Hosted<TOVCapacityResourceForm>(r->CapRscAppletHostPanel);
  }
  // A master applet whose context holds the entries.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    // The applet serves only to carry a context. The counter gives each one its own name (Master1,
    // Master2), so a test can make several.
    auto* sites = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // The ids of the class's objects as a new session reads them (what was committed).
  QList<int32_t> Ids(const char* className, IOVTransaction* in = nullptr) {
    TOVTable table(nullptr);
    table.SetTransaction(in ? in : m_reading.get());
    table.SetTableName(QString::fromLatin1(className));
    table.Open();
    QList<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids << table.GetRecordID();
    return ids;
  }
  OleVariant Value(int32_t id, const char* className, const char* field, IOVTransaction* in) {
    TOVTable table(nullptr);
    table.SetTransaction(in);
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    // Also moves the table to the record that the next line reads. An ID that the transaction does
    // not have gives an empty variant.
    if (!table.FindRecordID(id)) return OleVariant();
    return table.FieldByName(QString::fromLatin1(field))->Value();
  }
  // What a new session of the scenario reads (what the applets committed).
  IOVTransaction* Reading() const { return m_reading.get(); }
  QString Text(int32_t id) const { return services->Texts.value(id); }
  void Settle() {
    // qWait keeps the event loop running, so timers and queued notifications are served during the
    // wait.
    QTest::qWait(700);
    QCoreApplication::processEvents();
  }
  void Close(TOVContainedForm* form) {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  QStringList shown;
  std::function<int(const TModalDialog&)> answer;

 private:
  int m_masters = 0;
  ComPtr<IOVPlugIn> m_core;
  ComPtr<IOVSession> m_readingSession;
  ComPtr<TOVTransactionInterface> m_reading;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
