/*
 * Supplies the doubles and helpers with which a test opens a detail applet, feeds it a record and
 * reads back what it stored. Control runs from Open, which shows the form and hands it the
 * selector double, through Show, which writes a key into a master and notifies the form, to the
 * test's own edits or Notify requests. Results are read through Reading, which belongs to a
 * separate session, or through the applet's own transaction given as `in`. After a commit a test
 * calls Reread before it uses Reading again.
 */
#pragma once
// The setup class and setup value detail applets among doubles of the main
// window over a copy of the small demo, the core plug-in (the resource and
// item selectors they host) beside the process modelling plug-in. The
// fixture is their host: it hands over a recording setup selector and sends
// the rules applet's requests; masters carry the context the test writes.
// Message boxes are answered by `answer` and recorded.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "data/OVFilter_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVSetupMatrixGrid_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"
#include "plugins/processmodeling/OVSetupClassDetail_FRM.h"
#include "plugins/processmodeling/OVSetupValueDetail_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/SourcingProcessFixture.h"

// The plug-ins' texts, the type/status mapper and preferences by id.
class TSetupServices : public TImplements<TProcessServices, IOVPreferencesService> {
  OV_CLASS(TSetupServices, TProcessServices)
 public:
  HRESULT GetPreference(const OleVariant& id, QString& value) override { return value = Values.value(id.ToString()), S_OK; }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    return Values[id.ToString()] = value, S_OK;
  }
  // A missing id gives the caller's default here, while a stored empty string comes back as it is.
  // Removing an id from Values therefore brings the default back.
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    return value = Values.value(id.ToString(), defaultValue), S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  QHash<QString, QString> Values;
};

// A subscriber of the setup-changed channel: what it received.
class TSetupSubscriber : public TImplements<TInterfacedObject, IOVBroadcastSubscriber> {
  OV_CLASS(TSetupSubscriber, TInterfacedObject)
 public:
  void ReceiveBroadcast(const QString& channel, IUnknown*, const OleVariant& data) override {
    Received << channel + u'=' + data.ToString();
  }
  QStringList Received;
};

// The setup selector as the detail applets see it: the node calls, in order.
class TRecordingSetupSelector : public TImplements<TInterfacedObject, IOVPickerAppletForm> {
  OV_CLASS(TRecordingSetupSelector, TInterfacedObject)
 public:
  // The getters give fixed answers and the setters discard their value, so setting a property here
  // changes nothing a caller can read back. Among the node calls, just NodeDeleted and NodeAdded
  // leave an entry in Calls.
  TOleBool Get_SelectorFlag() override { return true; }
  void Set_SelectorFlag(TOleBool) override {}
  TOleBool Get_MultiSelect() override { return false; }
  void Set_MultiSelect(TOleBool) override {}
  TOleBool Get_DragEnabled() override { return false; }
  void Set_DragEnabled(TOleBool) override {}
  int32_t Get_SelectedCount() override { return 0; }
  int32_t Get_SelectedView() override { return 0; }
  void Set_SelectedView(int32_t) override {}
  TOleBool Get_IsDragAttempted() override { return false; }
  void NodeMoved(const QString&, int32_t, const QString&, int32_t) override {}
  void NodeModified(const QString&, int32_t, const QString&) override {}
  void NodeDeleted(const QString& token, int32_t id) override { Calls << QStringLiteral("NodeDeleted %1 %2").arg(token).arg(id); }
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t id,
                 const QString& text) override {
    // The quotes make an empty parent token or text visible. A class added with id 12 reads:
    // NodeAdded '' -1 BOSetupClass.Id 12 ''.
    Calls << QStringLiteral("NodeAdded '%1' %2 %3 %4 '%5'").arg(parentToken).arg(parentID).arg(token).arg(id).arg(text);
  }
  void LocateNode(const QString&, int32_t) override {}
  void AddView(const QString&) override {}
  void RemoveView(const QString&) override {}
  void ClearViews() override {}
  void RemoveViewByNumber(int32_t) override {}
  QStringList Calls;
};

class SetupDetailFixture : public TPlugInViewFixture<TOVProcessModelingPlugIn, TSetupServices, TProcessBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base's SetUp ends that function alone, so it is checked here before
    // the services and the browser are used.
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    // The detail applets find their selectors through these verbs; a test that clears the list
    // gets the "not available" messages instead.
    Browser()->Available << ResourcePickerVerbGUID << ItemPickerVerbGUID;
    // The hook reads `answer` when a dialog comes up, so a test can change it between two
    // requests. A dialog without text is recorded by its caption.
    m_dialogs = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << (dialog.Text.isEmpty() ? dialog.Caption : dialog.Text);
      return answer;
    });
  }
  // The hook outlasts the base's TearDown, so a dialog raised during that step is still answered.
  // It has to go before the fixture does, because its lambda points at the fixture.
  void TearDown() override {
    selector.Reset();
    TPlugInViewFixture::TearDown();
    m_dialogs.reset();
    m_reading.Reset();
    m_core.Reset();
  }
  static TProcessBrowser* Browser() { return dynamic_cast<TProcessBrowser*>(g_dataAppletBrowser.get()); }

  // Gives null when the verb yields no form of type T, which the tests check with ASSERT_TRUE. The
  // selector is handed over last, once the form is shown and its queued events have run.
  template <class T>
  T* Open(const QString& verb) {
    auto* form = dynamic_cast<T*>(Execute(verb));
    if (!form) return nullptr;
    form->SetBounds(0, 0, 900, 560);
    form->Show();
    QCoreApplication::processEvents();
    OleVariant handed(ComPtr<IUnknown>(selector->GetUnknown()));
    Notify(form, SetupPickerNotification, handed);
    return form;
  }
  TOVSetupClassDetailForm* OpenClass() { return Open<TOVSetupClassDetailForm>(SetupClassDetailVerbGUID); }
  TOVSetupValueDetailForm* OpenValue() { return Open<TOVSetupValueDetailForm>(SetupValueDetailVerbGUID); }
  static void Notify(TOVDataAppletForm* form, const QString& name, OleVariant params = OleVariant()) {
    bool passOn = true;
    form->NotificationFromContainer(name, params, passOn);
  }
  // Each call makes a new applet to supply the master data, numbered Master1, Master2 and so on to
  // keep the names apart. The entries come as a vector, which keeps their order and permits the
  // same key twice.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    auto* sites = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  void Show(TOVDataAppletForm* form, const QString& key, int32_t id) {
    // The temporary master lives until the end of this statement, so the pointer holds during
    // Notified. The true marks the notification as a stable one.
    form->Notified(Master({{key, OleVariant(id)}}).get(), true);
    QCoreApplication::processEvents();
  }
  // The id comes from Reading, so a class that exists just in the applet's transaction is not
  // found here. A test then looks the id up in that transaction and calls Show itself.
  void ShowClass(TOVSetupClassDetailForm* form, const char* code) {
    Show(form, QStringLiteral("BOSetupClass.Id"), IdOf("BOSetupClass", code));
  }
  void ShowValue(TOVSetupValueDetailForm* form, const char* code) {
    Show(form, QStringLiteral("BOSetupValue.Id"), IdOf("BOSetupValue", code));
  }
  // What a fresh transaction of the scenario reads.
  IOVTransaction* Reading() {
    // Made on first use, as a child of the root transaction of a second session. The pointer is
    // borrowed and ends with Reread.
    if (!m_reading) {
      m_readingSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
      m_reading = new TOVTransactionInterface;
      m_reading->Set_ParentTransaction(m_readingSession->Get_RootTransaction().get());
    }
    return m_reading.get();
  }
  void Reread() {
    // The transaction goes before the session whose root is its parent; the next Reading builds
    // both anew.
    m_reading.Reset();
    m_readingSession.Reset();
  }
  QList<int32_t> Ids(const char* className, std::initializer_list<std::pair<const char*, OleVariant>> where,
                     IOVTransaction* in = nullptr) {
    TOVTable table(nullptr);
    table.SetTransaction(in ? in : Reading());
    table.SetTableName(QString::fromLatin1(className));
    for (const auto& [path, value] : where) AddOVFilter(table, QString::fromLatin1(path), ovapicoEqual, value);
    table.Open();
    QList<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids << table.GetRecordID();
    return ids;
  }
  int32_t IdOf(const char* className, const char* code, IOVTransaction* in = nullptr) {
    const QList<int32_t> ids = Ids(className, {{"code", OleVariant(QString::fromLatin1(code))}}, in);
    return ids.isEmpty() ? COVAPIInvalidRecordID : ids.front();
  }
  OleVariant Value(int32_t id, const char* className, const char* field, IOVTransaction* in = nullptr) {
    TOVTable table(nullptr);
    table.SetTransaction(in ? in : Reading());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    // An empty variant stands for a missing record, and the tests use that to prove a deletion.
    if (!table.FindRecordID(id)) return OleVariant();
    return table.FieldByName(QString::fromLatin1(field))->Value();
  }
  // The members of an N-N index as the applet's own transaction sees them.
  QList<int32_t> Members(TOVDataAppletForm* form, const char* className, int32_t master, const char* index,
                         const char* memberClass) {
    TOVTable masters(nullptr);
    masters.SetTransaction(form->GetTopBRTriggerTransaction().get());
    masters.SetTableName(QString::fromLatin1(className));
    masters.Open();
    if (!masters.FindRecordID(master)) return {};
    TDataSource source(nullptr);
    source.SetDataSet(&masters);
    TOVTable members(nullptr);
    members.SetTransaction(form->GetTopBRTriggerTransaction().get());
    members.SetTableName(QString::fromLatin1(memberClass));
    // The members follow the record on which `masters` stands, through the named index. The order
    // of the declarations matters as well: members is destroyed first, then source, then masters.
    members.SetMasterSource(&source);
    members.SetIndexName(QString::fromLatin1(index));
    members.Open();
    QList<int32_t> ids;
    for (members.First(); !members.Eof(); members.Next()) ids << members.GetRecordID();
    return ids;
  }
  static QStringList Context(TOVDataAppletForm* form) {
    ComPtr<IOVMasterData> master = form->GetMasterInterface();
    int32_t count = 0;
    master->Get_Count(count);
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      master->Get_Key(i, key);
      master->Get_Value(i, value);
      entries << key + u'=' + value.ToString();
    }
    return entries;
  }
  // A cell edit of the matrix as the base grid ends it.
  static void EditCell(TOVSetupMatrixGrid& grid, int col, int row, const QString& text) {
    // DataChange is not public in the grid. The using-declaration opens it in Access, yet the
    // member pointer keeps the grid's type, so it can be called on a grid that is no Access.
    struct Access : TOVSetupMatrixGrid {
      using TOVSetupMatrixGrid::DataChange;
    };
    grid.SetCells(col, row, text);
    grid.FocusCell(col, row, true);
    (grid.*(&Access::DataChange))(col, row);
  }
  static void Focus(QWidget* widget, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
    QCoreApplication::sendEvent(widget, &event);
  }
  // The user enters the edit, deletes its text and leaves.
  static void Empty(QLineEdit* edit) {
    // A key press over the selection edits the text as a user does; setting it from code would not
    // emit textEdited. The focus events around it stand for entering and leaving the edit.
    Focus(edit, true);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    Focus(edit, false);
  }

  ComPtr<TRecordingSetupSelector> selector{new TRecordingSetupSelector};
  QStringList shown;
  int answer = mrOk;

 private:
  ComPtr<IOVPlugIn> m_core;
  std::unique_ptr<TModalDialogHookScope> m_dialogs;
  ComPtr<IOVSession> m_readingSession;
  ComPtr<TOVTransactionInterface> m_reading;
  int m_masters = 0;
};
