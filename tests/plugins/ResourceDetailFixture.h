/*
 * Carries a test from executing an applet's verb to reading back what the applet stored. Open
 * creates and shows the form and gives it the selector; Show then builds a master from the given
 * entries and notifies the form, and both let pending events run before the test looks at the
 * result. Texts, preferences and parameters are answered from tables in TResourceDetailServices
 * that a test may change at any point. Ids, Value and FindResource read through a session separate
 * from the applets', so after a commit a test calls Reread before it compares. A transaction
 * passed to Ids or Value replaces that session and shows uncommitted rows too.
 */
#pragma once
// The supply management plug-in among doubles of the main window over a copy
// of the small demo: its Resource Detail and Resource Group Detail applets
// executed into a view of the demo's scenario document and fed by a test
// master. The fixture is their host: it sends the Resources applet's
// notifications, with a test selector that records what it is told. Message
// boxes are answered by `answer` and recorded.

#include <QtTest/QTest>

#include <QtCore/QFileInfo>

#include "data/OVFilter_CMP.h"
#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/supplymanagement/OVResourceForm_FRM.h"
#include "plugins/supplymanagement/OVResourceGroupForm_FRM.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"
#include "services/param/OVParamService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

// The plug-in's texts, real date arithmetic, the preferences the applet reads and system parameters.
class TResourceDetailServices : public TImplements<TPlugInServicesDouble, IOVPreferencesService, IOVParamService> {
  OV_CLASS(TResourceDetailServices, TPlugInServicesDouble)
 public:
  // Loads the plug-in's own string table, so a test can compare a dialog with the text of its
  // message number.
  TResourceDetailServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_SUPPLY_STRINGS))); }
  // Goes through UTC seconds and back, so 5400 moves the date by an hour and a half of elapsed
  // time instead of adding to the day number.
  double AddSeconds(double date, int32_t seconds) override {
    return ::ConvertUTCToDateTime(::ConvertDateTimeToUTC(date) + seconds);
  }
  // An unknown number yields an empty format. Durations among the parameters are written with the
  // automatic unit and two decimals.
  QString FmtMsg(int32_t id, const OleVariant& params) override { return ::FmtStr(Texts.value(id), params, ovduAuto, 2); }
  // The comma stores the answer and then returns S_OK; a preference that was not set reads as an
  // empty text, not as an error.
  HRESULT GetPreference(const OleVariant& id, QString& value) override { return value = Values.value(id.ToString()), S_OK; }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    return Values[id.ToString()] = value, S_OK;
  }
  // The default applies only when the key is absent. A preference set to an empty text is returned
  // empty, which is a different answer.
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    return value = Values.value(id.ToString(), defaultValue), S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  // System parameters by number; an absent one reads as Empty.
  OleVariant GetParam(IOVTransaction*, int32_t number) override { return Params.value(number); }
  void SetParam(IOVTransaction*, int32_t number, const OleVariant& value) override { Params[number] = value; }
  // Here Empty and Null both count as not set, so a parameter stored as Null also gives the
  // fallback.
  OleVariant GetParamWithDefault(IOVTransaction*, int32_t number, const OleVariant& fallback) override {
    const OleVariant value = Params.value(number);
    return value.IsEmpty() || value.IsNull() ? fallback : value;
  }
  OleVariant ConvertParamStringToValue(const QString& text, int32_t) override { return OleVariant(text); }
  QString ConvertParamValueToString(const OleVariant& value, int32_t) override { return value.ToString(); }
  // Keyed by the text of the preference's id, for example "7", whatever type the applet passes the
  // id in.
  QHash<QString, QString> Values;
  QHash<int32_t, OleVariant> Params;
};

// The resource selector as the detail applets see it: every node call, in order.
class TTestSelector : public TImplements<TInterfacedObject, IOVPickerAppletForm> {
  OV_CLASS(TTestSelector, TInterfacedObject)
 public:
  // The getters report no selection and no drag, and the setters drop what they get; only the node
  // calls below leave a trace.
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
  // The parent token is quoted so that an empty one stays visible: a move to the top level reads
  // NodeMoved, token, id, '' and -1.
  void NodeMoved(const QString& token, int32_t id, const QString& parentToken, int32_t parentID) override {
    Calls << QStringLiteral("NodeMoved %1 %2 '%3' %4").arg(token).arg(id).arg(parentToken).arg(parentID);
  }
  void NodeModified(const QString& token, int32_t id, const QString& text) override {
    Calls << QStringLiteral("NodeModified %1 %2 %3").arg(token).arg(id).arg(text);
  }
  void NodeDeleted(const QString& token, int32_t id) override {
    Calls << QStringLiteral("NodeDeleted %1 %2").arg(token).arg(id);
  }
  // The parent comes first here, unlike in NodeMoved, and the text is quoted because a new node
  // may have none.
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t id,
                 const QString& text) override {
    Calls << QStringLiteral("NodeAdded '%1' %2 %3 %4 '%5'").arg(parentToken).arg(parentID).arg(token).arg(id).arg(text);
  }
  void LocateNode(const QString&, int32_t) override {}
  void AddView(const QString&) override {}
  void RemoveView(const QString&) override {}
  void ClearViews() override {}
  void RemoveViewByNumber(int32_t) override {}
  // Grows over the whole test and is not cleared, so comparing the full list also proves that no
  // other call came in.
  QStringList Calls;
};

class ResourceDetailFixture : public TPlugInViewFixture<TOVSupplyManagementPlugIn, TResourceDetailServices> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    // Gives the reading helpers their first session, so tests can look up ids before any applet is
    // open.
    Reread();
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Text;
      // The text is recorded before `answer` runs, and with no answer set a dialog is accepted
      // with mrOk.
      return answer ? answer(dialog) : int(mrOk);
    });
  }
  // The hook goes first, since it calls into the fixture. The reading transaction is released
  // before the session it was opened on.
  void TearDown() override {
    m_hook.reset();
    selector.Reset();
    TPlugInViewFixture::TearDown();
    m_reading.Reset();
    m_readingSession.Reset();
  }
  // Reads from here on go through a new session of the scenario (seeing what the applets committed).
  void Reread() {
    // The old transaction is let go before its session is replaced.
    m_reading.Reset();
    m_readingSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    m_reading = new TOVTransactionInterface;
    m_reading->Set_ParentTransaction(m_readingSession->Get_RootTransaction().get());
  }
  template <class T>
  T* Open(const QString& verbGUID) {
    // Null if the verb gives no form or one of another type; tests assert on it before going on.
    auto* form = dynamic_cast<T*>(Execute(verbGUID));
    if (!form) return nullptr;
    form->Show();
    // Lets the form finish showing before it gets its first notification.
    QCoreApplication::processEvents();
    // The host hands over its selector first.
    OleVariant handed(ComPtr<IUnknown>(selector->GetUnknown()));
    Notify(form, QStringLiteral("{75220004-BC44-11D2-BCF3-00805F53AE3F}"), handed);
    return form;
  }
  TOVResourceForm* OpenDetail() { return Open<TOVResourceForm>(ResourceDetailVerbGUID); }
  TOVResourceGroupForm* OpenGroupDetail() { return Open<TOVResourceGroupForm>(ResourceGroupDetailVerbGUID); }
  // What the Resources applet sends its detail applets.
  static void Notify(TOVDataAppletForm* form, const QString& name, OleVariant params = OleVariant()) {
    // The handler may clear this flag, but there is nobody here to pass the notification on to, so
    // the result is dropped.
    bool passOn = true;
    form->NotificationFromContainer(name, params, passOn);
  }
  // A master applet whose context holds the entries.
  ComPtr<IOVMasterData> Master(const std::vector<std::pair<QString, OleVariant>>& entries) {
    // The sites applet serves only as a carrier for its master interface. The counter gives each
    // one a name of its own within the view.
    auto* sites = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    // The order of the entries is kept, and tests that compare the published context depend on it.
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  void Show(TOVDataAppletForm* form, const std::vector<std::pair<QString, OleVariant>>& entries) {
    ComPtr<IOVMasterData> master = Master(entries);
    form->Notified(master.get(), true);
    QCoreApplication::processEvents();
  }
  void ShowResource(TOVResourceForm* form, int32_t resource) {
    Show(form, {{QStringLiteral("BOProductionResource.Id"), OleVariant(resource)}});
  }
  // The objects of the class meeting every (path, value), as the library reads them in a fresh transaction.
  QList<int32_t> Ids(const char* className, std::initializer_list<std::pair<const char*, OleVariant>> where = {},
                     IOVTransaction* in = nullptr) {
    TOVTable table(nullptr);
    // Without a transaction the rows are those of the last Reread; the applet's own transaction
    // shows its uncommitted work.
    table.SetTransaction(in ? in : m_reading.get());
    table.SetTableName(QString::fromLatin1(className));
    for (const auto& [path, value] : where) AddOVFilter(table, QString::fromLatin1(path), ovapicoEqual, value);
    table.Open();
    QList<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids << table.GetRecordID();
    return ids;
  }
  OleVariant Value(int32_t id, const char* className, const char* field, IOVTransaction* in = nullptr) {
    TOVTable table(nullptr);
    table.SetTransaction(in ? in : m_reading.get());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    // An object that is not found gives an Empty variant, so a wrong id looks like a missing value
    // and not like an error.
    if (!table.FindRecordID(id)) return OleVariant();
    return table.FieldByName(QString::fromLatin1(field))->Value();
  }
  // The first production resource whose fields pass the test.
  int32_t FindResource(std::initializer_list<const char*> fields, const std::function<bool(TOVTable&)>& test) {
    TOVTable table(nullptr);
    table.SetTransaction(m_reading.get());
    table.SetTableName(QStringLiteral("BOProductionResource"));
    // The test function can read just the fields listed here, so each field it uses has to be
    // named by the caller.
    for (const char* field : fields) table.AddFieldByName(QString::fromLatin1(field));
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
      if (test(table)) return table.GetRecordID();
    return COVAPIInvalidRecordID;
  }
  // The applet's published context as "key=value" texts.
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
      // Null is spelled out, so a key without a value differs from a key with an empty text.
      entries << key + u'=' + (value.IsNull() ? QStringLiteral("Null") : value.ToString());
    }
    return entries;
  }
  // Counts entries whose text equals the line exactly; tests compare the count before and after a
  // step to see whether a method ran again.
  int Traced(const QString& line) const {
    return int(std::count_if(services->Traced.begin(), services->Traced.end(),
                             [&](const auto& entry) { return entry.second == line; }));
  }
  IOVTransaction* Reading() const { return m_reading.get(); }

  ComPtr<TTestSelector> selector{new TTestSelector};
  QStringList shown;
  // May be replaced in the middle of a test to answer later dialogs differently.
  std::function<int(const TModalDialog&)> answer;

 private:
  int m_masters = 0;
  ComPtr<IOVSession> m_readingSession;
  ComPtr<TOVTransactionInterface> m_reading;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
