// The outside callers' side: the data header and contents of the web tier,
// the automation server base with its queue, the top-tier requests, the
// outside application's Run and the program's automation object, all among
// doubles of the main window.

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/OVExtDefs_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/application/OVTopTierDataBrowser_TLB.h"
#include "plugins/toptier/OVTopTierPlugIn_CO.h"
#include "plugins/vyl/OVVYLPlugIn_CO.h"
#include "shell/OVQuorvinAutomation_CO.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/modules/AutomationServers/AutomationServers.h"

namespace {

// The GUID stands without braces because the server adds them itself before it opens the verb. A
// qualifier already in braces is refused with "Invalid GUID in AQualifier.".
const QString Qualifier = QStringLiteral("B9A4EB06-7698-11D3-900A-0008C70A56B5");
// The header promises two records, so contents such as "0003S01" run out at the second length and
// make the parse fail.
const QString Site2 = QStringLiteral("<TABLE>BOSite</TABLE><KEY><FIELD>code</FIELD></KEY><NUM_REC>2</NUM_REC>");

// Turns a thrown Exception into its text so that table rows can compare messages. If the body
// throws nothing, the marker text comes back, which equals no expected message, so a missing throw
// fails the comparison too.
QString MessageOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(no error)");
}

// ---- the data header and contents

TEST(TopTierHeaderTest, ReadsTagsWithBlanksBetweenThem) {
  // Spaces, tabs and line breaks around a value are trimmed, blanks between tags are skipped, and
  // whatever follows </NUM_REC> is ignored.
  const TOVTopTierHeader header = ParseTopTierHeader(
      QStringLiteral(" \r\n<TABLE> BOSite \t</TABLE>\n<KEY> <FIELD>code</FIELD>\r\n<FIELD> name </FIELD></KEY>"
                     "\n<NUM_REC> 12 </NUM_REC>anything"));
  EXPECT_EQ(header.TableName, QStringLiteral("BOSite"));
  EXPECT_EQ(header.KeyFields, QStringList({QStringLiteral("code"), QStringLiteral("name")}));
  EXPECT_EQ(header.RecordCount, 12);
  // An empty <KEY> is valid for the parser. The request fails only later, during execution, as
  // ExecutionFaultsAreLoggedAfterTheCallReturned shows.
  const TOVTopTierHeader noField =
      ParseTopTierHeader(QStringLiteral("<TABLE>T</TABLE><KEY></KEY><NUM_REC>0</NUM_REC>"));
  EXPECT_TRUE(noField.KeyFields.isEmpty());
}

TEST(TopTierHeaderTest, NamesTheFirstFault) {
  // Each row breaks one place, going through the header from front to back. Tags are
  // case-sensitive, and a tab before <TABLE> or <KEY> is refused although space, CR and LF are
  // skipped there.
  struct Case {
    const char* header;
    const char* message;
  } cases[] = {
      {"<table>T</table><KEY></KEY><NUM_REC>1</NUM_REC>", "Invalid <TABLE> key in data header."},
      {"\t<TABLE>T</TABLE><KEY></KEY><NUM_REC>1</NUM_REC>", "Invalid <TABLE> key in data header."},
      {"<TABLE>T<KEY></KEY><NUM_REC>1</NUM_REC>", "</TABLE> key not found data header."},
      {"<TABLE>T</TABLE>\t<KEY></KEY><NUM_REC>1</NUM_REC>", "Invalid <KEY> key in data header."},
      {"<TABLE>T</TABLE><KEY><FIELD>a</FIELD><NUM_REC>1</NUM_REC>", "</KEY> key not found data header."},
      {"<TABLE>T</TABLE><KEY><field>a</field></KEY><NUM_REC>1</NUM_REC>", "Invalid <FIELD> key in data header."},
      {"<TABLE>T</TABLE><KEY><FIELD>a</KEY><NUM_REC>1</NUM_REC>", "</FIELD> key not found data header."},
      {"<TABLE>T</TABLE><KEY></KEY><num_rec>1</num_rec>", "Invalid <NUM_REC> key in data header."},
      {"<TABLE>T</TABLE><KEY></KEY><NUM_REC>1", "</NUM_REC> key not found data header."},
      {"<TABLE>T</TABLE><KEY></KEY><NUM_REC>two</NUM_REC>", "Invalid number of records in data header."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(MessageOf([&] { ParseTopTierHeader(QString::fromUtf8(c.header)); }), QString::fromUtf8(c.message));
  }
}

TEST(TopTierContentsTest, ReadsLengthPrefixedValuesInUtf8Bytes) {
  // A value is preceded by four hexadecimal digits giving its length in UTF-8 bytes: "0002" takes
  // the single character é, which has two bytes, and "000a" asks for ten but stops at the end of
  // the text. Blanks before a length are skipped while blanks inside a value are kept, so "0003 a
  // 0000" gives " a " and an empty text. A count of zero or less gives an empty list.
  struct Case {
    QString contents;
    int32_t count;
    QStringList values;
  } cases[] = {
      {QStringLiteral("0003abc0002xy"), 2, {QStringLiteral("abc"), QStringLiteral("xy")}},
      {QStringLiteral(" \r\n0003abc\n0002xy rest"), 2, {QStringLiteral("abc"), QStringLiteral("xy")}},
      {QStringLiteral("0002\u00e9"), 1, {QStringLiteral("\u00e9")}},
      {QStringLiteral("000a\u00e9"), 1, {QStringLiteral("\u00e9")}},  // the text ends first
      {QStringLiteral("0003 a 0000"), 2, {QStringLiteral(" a "), QString()}},
      {QStringLiteral("0003abc"), 0, {}},
      {QStringLiteral("0003abc"), -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents.toStdString());
    EXPECT_EQ(ParseTopTierContents(c.contents, c.count), c.values);
  }
  // Three values are asked for each time. The first text holds only two, "g" is no hexadecimal
  // digit, a tab is not skipped before a length, and "01" is shorter than four digits.
  for (const char* bad : {"0003abc0002xy", "00g1a", "\t0001a", "01"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(MessageOf([&] { ParseTopTierContents(QString::fromUtf8(bad), 3); }),
              QStringLiteral("Invalid length part in data content."));
  }
}

TEST(TopTierContentsTest, GivesWholeIntegersAsIntegersAndTheRestAsText) {
  // Leading zeros are lost in the conversion: "0012" becomes the integer 12.
  EXPECT_EQ(TopTierKeyValue(QStringLiteral("0012")).VarType(), varInteger);
  EXPECT_EQ(TopTierKeyValue(QStringLiteral("0012")).ToInteger(), 12);
  // The whole text has to be an integer to be converted. A digit prefix as in "12a" is not enough,
  // and the empty text stays text rather than becoming zero.
  for (const char* text : {"12a", "S01", ""}) {
    EXPECT_EQ(TopTierKeyValue(QString::fromUtf8(text)).VarType(), varOleStr) << text;
    EXPECT_EQ(TopTierKeyValue(QString::fromUtf8(text)).ToString(), QString::fromUtf8(text));
  }
}

// ---- doubles of the main window

class TAutomationServices : public TImplements<TServicesDouble, IOVBroadcastService> {
  OV_CLASS(TAutomationServices, TServicesDouble)
 public:
  // The list stores a ComPtr, so a subscription itself holds a reference to the subscriber until
  // DisconnectFromChannel removes the pair.
  void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override {
    Subscribers.push_back({channel, ComPtr<IOVBroadcastSubscriber>(subscriber)});
  }
  void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override {
    // Channel and interface pointer must both match, so a subscriber on two channels loses only
    // the one it names.
    std::erase_if(Subscribers, [&](const auto& s) { return s.first == channel && s.second.get() == subscriber; });
  }
  void SendToChannel(const QString& channel, IUnknown*, const OleVariant& params, bool) override {
    // The loop runs over a copy because a receiver may disconnect inside ReceiveBroadcast, which
    // erases from Subscribers and would invalidate the iteration. The copy also keeps each
    // receiver alive until the loop has ended.
    const auto subscribers = Subscribers;
    for (const auto& [name, subscriber] : subscribers)
      if (name == channel) subscriber->ReceiveBroadcast(channel, nullptr, params);
  }
  // Sends only the broadcast and leaves the browser's StartupCompleted flag as it was. A test that
  // needs later requests to run at once must set that flag as well.
  void StartupCompleted(bool completed) { SendToChannel(AutomationReadyChannel, nullptr, OleVariant(completed), false); }

  std::vector<std::pair<QString, ComPtr<IOVBroadcastSubscriber>>> Subscribers;
};

// Writes each setter and update call to Calls, so a test can compare the exact order in which the
// server fills a browser. The getters leave no entry.
class TFakeDataBrowser : public TImplements<TInterfacedObject, IOVTopTierDataBrowser> {
  OV_CLASS(TFakeDataBrowser, TInterfacedObject)
 public:
  QString Get_TableName() override { return Table; }
  void Set_TableName(const QString& value) override { Calls << QStringLiteral("table ") + value, Table = value; }
  OleVariant Get_KeyFields() override { return Keys; }
  void Set_KeyFields(const OleVariant& value) override {
    Keys = value;
    // Logs the array bounds and the first element, so a zero-based array with the single field
    // "code" reads "keys 0..0 code".
    Calls << QStringLiteral("keys %1..%2 %3").arg(value.ArrayLowBound()).arg(value.ArrayHighBound())
                 .arg(value.GetElement(value.ArrayLowBound()).ToString());
  }
  void BeginUpdate() override { Calls << QStringLiteral("begin"); }
  void AddRecord(const OleVariant& keys) override {
    const OleVariant key = keys.GetElement(keys.ArrayLowBound());
    // The variant type comes before the value to tell numbers from text: the contents value "1"
    // gives "add 3:1" (varInteger), while "S01" gives "add 8:S01" (varOleStr).
    Calls << QStringLiteral("add %1:%2").arg(key.VarType()).arg(key.ToString());
  }
  void EndUpdate() override { Calls << QStringLiteral("end"); }
  QString Get_ComponentID() override { return Component; }
  void Set_ComponentID(const QString& value) override { Calls << QStringLiteral("id ") + value, Component = value; }

  QString Table, Component;
  OleVariant Keys;
  QStringList Calls;
};

// Gives a verb a name of its own, which the Run tests need to find an application by name instead
// of by GUID.
class TNamedVerb : public TVerbDouble {
  OV_CLASS(TNamedVerb, TVerbDouble)
 public:
  TNamedVerb(const QString& guid, const QString& name) : TVerbDouble(guid), Name(name) {}
  QString Get_Name() override { return Name; }
  QString Name;
};

// Stands in for the main window: public switches choose how it answers, and counters and lists
// record what the servers asked of it.
class TAutomationBrowser : public TBrowserFormDouble {
  OV_CLASS(TAutomationBrowser, TBrowserFormDouble)
 public:
  using TBrowserFormDouble::TBrowserFormDouble;
  bool Get_StartupCompleted() override { return StartupCompleted; }
  void DetachFromAutomation() override { ++Detached; }
  void BringToFront() override { ++BroughtToFront; }
  // Locks counts the locks still held. A refused request does not raise it, so zero at the end
  // means that each lock given was released and that none was released without having been given.
  bool AcquireRegistryLock() override { return LockGiven ? (++Locks, true) : false; }
  void ReleaseRegistryLock() override { --Locks; }
  bool FindContainedAll(const QString& name, OleVariant& forms) override {
    // With no browser open the answer is false and forms stays untouched. Otherwise the array
    // starts at 1, so a caller has to use its bounds instead of assuming zero. The name is not
    // looked at.
    if (Browsers.empty()) return false;
    forms = VarArrayCreate({1, int32_t(Browsers.size())}, varUnknown);
    for (size_t i = 0; i < Browsers.size(); ++i) forms.PutElement(int32_t(i) + 1, OleVariant(Browsers[i]->GetUnknown()));
    return true;
  }
  OleVariant ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown*) override {
    // The GUID is recorded before either way of failing, so Opened lists attempts, not successes.
    // The row with code -3 relies on this.
    Opened << verbGUID;
    if (FailToOpen) throw Exception(QStringLiteral("cannot open"));
    // A Null result means that nothing was opened. The top-tier server turns it into "TopTier
    // requested an applet that isn't available.".
    if (!OpenBrowsers) return OleVariant::Null();
    auto* made = new TFakeDataBrowser;
    // Keeping a reference here lets tests read Calls after the request has ended, and lets
    // FindContainedAll offer the same browser to the next request.
    Browsers.push_back(ComPtr<TFakeDataBrowser>(made));
    return OleVariant(made->GetUnknown());
  }
  int32_t Get_PlugInCount() override {
    // A text in PlugInCountError makes the plug-in search throw exactly that message, before any
    // plug-in is reached.
    if (!PlugInCountError.isEmpty()) throw Exception(PlugInCountError);
    return int32_t(PlugIns.size());
  }
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(size_t(index)); }
  ComPtr<IOVPlugIn> FindPlugInByVerbGUID(const QString& verbGUID) override {
    // Searches backwards, so of two plug-ins with the same verb the one added last is found.
    for (auto it = PlugIns.rbegin(); it != PlugIns.rend(); ++it)
      if ((*it)->FindVerbByGUID(verbGUID)) return *it;
    return {};
  }

  bool StartupCompleted = false, LockGiven = true, OpenBrowsers = true, FailToOpen = false;
  int Detached = 0, BroughtToFront = 0, Locks = 0;
  QString PlugInCountError;
  QStringList Opened;
  std::vector<ComPtr<TFakeDataBrowser>> Browsers;
  std::vector<ComPtr<IOVPlugIn>> PlugIns;
};

// Builds the services first, because the browser takes them in its constructor. The raw pointers
// give tests access to the doubles' own fields, while the two ComPtr members own the objects.
class AutomationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    services = new TAutomationServices;
    m_servicesHold = services->GetUnknown();
    browser = new TAutomationBrowser(services->GetUnknown());
    m_browserHold = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
  }
  template <class T>
  ComPtr<T> Init(T* server) {
    // The reference is taken before PlugInInit, so that one taken and dropped inside the call
    // cannot be the last and destroy the server.
    ComPtr<T> held(server);
    server->PlugInInit(OleVariant(static_cast<IDispatch*>(m_browserHold.get())));
    return held;
  }
  QStringList Logged() const {
    QStringList texts;
    // Puts the entry's number before its text, which is where the leading "2 " in the expected log
    // lines comes from.
    for (const auto& entry : services->Logged) texts << QStringLiteral("%1 %2").arg(entry.first).arg(entry.second);
    return texts;
  }

  TAutomationServices* services = nullptr;
  TAutomationBrowser* browser = nullptr;
  ComPtr<IOVBrowserForm> m_browserHold;

 private:
  ComPtr<IUnknown> m_servicesHold;
};

// ---- the automation server base, through the top-tier server

using TopTierPlugInTest = AutomationFixture;

TEST_F(TopTierPlugInTest, QueuedRequestsRunOnceInOrderAfterTheStartupAndKeepTheServerAlive) {
  // Init is not used here: data has to be the caller's only reference, so that its Reset really
  // lets go. The raw pointer must not be used after that.
  TOVTopTierPlugIn* server = new TOVTopTierPlugIn;
  ComPtr<IRelvoxData> data(server);
  server->PlugInInit(OleVariant(static_cast<IDispatch*>(m_browserHold.get())));
  ASSERT_EQ(services->Subscribers.size(), 1u);
  // The browser's StartupCompleted is still false, so both requests are parsed and then wait.
  data->StartWithData(QStringLiteral("C1"), Site2, QStringLiteral("0003S010003S02"), Qualifier);
  data->StartWithData(QStringLiteral("C2"), Site2, QStringLiteral("0001100012"), Qualifier);
  EXPECT_TRUE(browser->Opened.isEmpty());
  EXPECT_EQ(browser->Detached, 1);  // once per waiting period
  // The caller lets go and the shell cleans up: the queue still holds the server.
  server->CleanUp();
  data.Reset();
  // CleanUp does not end the subscription while requests wait. Without it the broadcast below
  // would not reach the server.
  EXPECT_EQ(services->Subscribers.size(), 1u);
  services->StartupCompleted(true);
  ASSERT_EQ(browser->Browsers.size(), 2u);
  // The component IDs differ, so each request opens its own browser. In the second contents,
  // "0001100012" splits into length 1 with "1" and length 1 with "2", which arrive as integers.
  EXPECT_EQ(browser->Browsers[0]->Calls,
            QStringList({"id C1", "table BOSite", "keys 0..0 code", "begin", "add 8:S01", "add 8:S02", "end"}));
  EXPECT_EQ(browser->Browsers[1]->Calls,
            QStringList({"id C2", "table BOSite", "keys 0..0 code", "begin", "add 3:1", "add 3:2", "end"}));
  // Once the queue has run the server disconnects, so the second broadcast finds no receiver and
  // nothing is filled twice.
  EXPECT_TRUE(services->Subscribers.empty());
  services->StartupCompleted(true);
  EXPECT_EQ(browser->Browsers.size(), 2u);  // each ran once
}

TEST_F(TopTierPlugInTest, AfterTheStartupARequestRunsAtOnceAndRefillsTheBrowserOfItsComponent) {
  ComPtr<TOVTopTierPlugIn> server = Init(new TOVTopTierPlugIn);
  // The flag alone is enough for the server to run a request inside the call, without any
  // broadcast.
  browser->StartupCompleted = true;
  server->StartWithData(QStringLiteral("C1"), Site2, QStringLiteral("0003S010003S02"), Qualifier);
  ASSERT_EQ(browser->Browsers.size(), 1u);
  EXPECT_EQ(browser->Opened, QStringList({QStringLiteral("{") + Qualifier + QStringLiteral("}")}));
  // Cleared so that the next comparison shows only what the second request does.
  browser->Browsers[0]->Calls.clear();
  server->StartWithData(QStringLiteral("C1"),
                        QStringLiteral("<TABLE>BOSite</TABLE><KEY><FIELD>code</FIELD></KEY><NUM_REC>1</NUM_REC>"),
                        QStringLiteral("0003S03"), Qualifier);
  ASSERT_EQ(browser->Browsers.size(), 1u);
  // The open browser already carries the ID C1 and is found by it, so no "id" entry appears and
  // only table, keys and records are set anew.
  EXPECT_EQ(browser->Browsers[0]->Calls, QStringList({"table BOSite", "keys 0..0 code", "begin", "add 8:S03", "end"}));
  server->StartWithData(QStringLiteral("C2"), Site2, QStringLiteral("0003S010003S02"), Qualifier);
  EXPECT_EQ(browser->Browsers.size(), 2u);
  EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(TopTierPlugInTest, AStartupThatFailedDropsTheQueuedRequests) {
  ComPtr<TOVTopTierPlugIn> server = Init(new TOVTopTierPlugIn);
  server->StartWithData(QStringLiteral("C1"), Site2, QStringLiteral("0003S010003S02"), Qualifier);
  // A broadcast of false discards what was waiting without opening anything.
  services->StartupCompleted(false);
  EXPECT_TRUE(browser->Opened.isEmpty());
  browser->StartupCompleted = true;
  server->StartWithData(QStringLiteral("C1"), Site2, QStringLiteral("0003S010003S02"), Qualifier);
  // One attempt, not two: the discarded request does not come back along with the new one.
  EXPECT_EQ(browser->Opened.size(), 1);
}

TEST_F(TopTierPlugInTest, AParseFaultIsLoggedAndAnswersTheSilentCode) {
  ComPtr<TOVTopTierPlugIn> server = Init(new TOVTopTierPlugIn);
  // These faults are raised within the call although the startup is still pending, so parsing
  // comes before queueing. The last row also has contents too short for two records, yet reports
  // the GUID: the qualifier is checked before the contents.
  struct Case {
    QString header, contents, qualifier, message;
  } cases[] = {
      {Site2, QStringLiteral("0003S01"), Qualifier, QStringLiteral("Invalid length part in data content.")},
      {QStringLiteral("<table>"), {}, Qualifier, QStringLiteral("Invalid <TABLE> key in data header.")},
      {Site2, {}, QStringLiteral("{") + Qualifier + QStringLiteral("}"), QStringLiteral("Invalid GUID in AQualifier.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    services->Logged.clear();
    browser->Reports.clear();
    try {
      server->StartWithData(QStringLiteral("C1"), c.header, c.contents, c.qualifier);
      ADD_FAILURE() << "accepted";
    } catch (const EOleException& e) {
      // The caller receives only the code. The readable message goes to the log, and the report to
      // the browser is marked silent.
      EXPECT_EQ(e.ErrorCode(), SilentExceptionErrorCode);
    }
    EXPECT_EQ(Logged(), QStringList({QStringLiteral("2 Top Tier StartWithData Error:\n") + c.message}));
    ASSERT_EQ(browser->Reports.size(), 1u);
    EXPECT_TRUE(browser->Reports[0].silent);
  }
  EXPECT_TRUE(browser->Opened.isEmpty());
}

TEST_F(TopTierPlugInTest, ExecutionFaultsAreLoggedAfterTheCallReturned) {
  ComPtr<TOVTopTierPlugIn> server = Init(new TOVTopTierPlugIn);
  browser->StartupCompleted = true;
  browser->OpenBrowsers = false;
  // Nothing is thrown to the caller here, unlike with a parse fault. The request is already
  // accepted when opening the browser fails.
  server->StartWithData(QStringLiteral("C1"), Site2, QStringLiteral("0003S010003S02"), Qualifier);
  browser->OpenBrowsers = true;
  server->StartWithData(QStringLiteral("C1"),
                        QStringLiteral("<TABLE>BOSite</TABLE><KEY></KEY><NUM_REC>1</NUM_REC>"),
                        QStringLiteral("0003S01"), Qualifier);
  EXPECT_EQ(Logged(), QStringList({"2 Top Tier StartWithData Error:\nTopTier requested an applet that isn't available.",
                                   "2 Top Tier StartWithData Error:\nThe data header names no key field."}));
  ASSERT_EQ(browser->Browsers.size(), 1u);
  // The second request does open a browser and sets ID and table, then stops at the missing key
  // field, before BeginUpdate, so no update is left open.
  EXPECT_EQ(browser->Browsers[0]->Calls, QStringList({"id C1", "table BOSite"}));
}

TEST_F(TopTierPlugInTest, LogInTracesTheUserNeverThePassword) {
  ComPtr<TOVTopTierPlugIn> server = Init(new TOVTopTierPlugIn);
  server->LogIn(QStringLiteral("web"), QStringLiteral("s3cret"));
  server->RequestFailed(QStringLiteral("timeout"));
  // LogIn and RequestFailed each bring the window to the front. The first leaves a trace entry,
  // the second a log entry.
  EXPECT_EQ(browser->BroughtToFront, 2);
  ASSERT_EQ(services->Traced.size(), 1u);
  EXPECT_EQ(services->Traced[0].second, QStringLiteral("TopTier LogIn request:\n User: 'web'"));
  EXPECT_FALSE(services->Traced[0].second.contains(QStringLiteral("s3cret")));
  EXPECT_EQ(Logged(), QStringList({"2 TopTier request has failed: \ntimeout"}));
}

// ---- the outside application's Run

using VYLPlugInTest = AutomationFixture;

TEST_F(VYLPlugInTest, AnswersEachOutcomeWithItsCodeAndMessage) {
  ComPtr<TOVVYLPlugIn> server = Init(new TOVVYLPlugIn);
  const QString verb = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
  auto* plugIn = new TPlugInDouble;
  browser->PlugIns.push_back(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)));
  // A verb that does not match comes first, so the search has to go beyond the first entry.
  plugIn->Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(new TNamedVerb(QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"), QStringLiteral("Other")))));
  plugIn->Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(new TNamedVerb(verb, QStringLiteral("Supply Plan")))));
  // The startup is checked first, whatever the parameter. Names match regardless of case.
  // verb.mid(1, 36) drops both braces, and the bare GUID is then treated as an unknown name (-1),
  // while a braced GUID that no plug-in has gives -2.
  struct Case {
    bool started, failToOpen;
    QString application;
    HRESULT result;
    int32_t code;
    QString message, opened;
  } cases[] = {
      {false, false, verb, S_FALSE, -99, QStringLiteral("Component is not yet initialized."), {}},
      {true, false, verb, S_OK, 0, {}, verb},
      {true, false, QStringLiteral("sUPPLY pLAN"), S_OK, 0, {}, verb},
      {true, false, verb.mid(1, 36), S_FALSE, -1, QStringLiteral("Application parameter must be a GUID or a name."), {}},
      {true, false, QStringLiteral("nothing"), S_FALSE, -1, QStringLiteral("Application parameter must be a GUID or a name."), {}},
      {true, false, QStringLiteral("{99999999-2222-3333-4444-555555555555}"), S_FALSE, -2, QStringLiteral("Application is not available."), {}},
      {true, true, verb, S_FALSE, -3, QStringLiteral("Error occured while running application."), verb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.application.toStdString());
    browser->StartupCompleted = c.started;
    browser->FailToOpen = c.failToOpen;
    browser->Opened.clear();
    // Both outputs start with values that no row expects, so a Run that leaves them unwritten is
    // noticed. For S_OK only the code is compared.
    int32_t code = 12345;
    QString message = QStringLiteral("stale");
    EXPECT_EQ(server->Run(c.application, QStringLiteral("context"), QStringLiteral("args"), code, message), c.result);
    EXPECT_EQ(code, c.code);
    if (c.result == S_FALSE) {
      EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(browser->Opened, c.opened.isEmpty() ? QStringList() : QStringList({c.opened}));
  }
  // Seven rows and seven detachments: even a Run that is refused detaches the browser.
  EXPECT_EQ(browser->Detached, 7);
}

TEST_F(VYLPlugInTest, ABrowserErrorKeepsItsOwnMessageCutTo2047Characters) {
  ComPtr<TOVVYLPlugIn> server = Init(new TOVVYLPlugIn);
  browser->StartupCompleted = true;
  // The lengths lie around the limit: 2047 stays whole, 2048 loses one character and 3000 is cut
  // to 2047. The name search reads the plug-in count, which throws, and this gives -1 with the
  // browser's text.
  for (int length : {2047, 2048, 3000}) {
    SCOPED_TRACE(length);
    browser->PlugInCountError = QString(length, u'x');
    int32_t code = 0;
    QString message;
    EXPECT_EQ(server->Run(QStringLiteral("by name"), {}, {}, code, message), S_FALSE);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(message, QString(std::min(length, 2047), u'x'));
  }
}

// ---- the program's automation object

class BrowserAutomationTest : public AutomationFixture {
 protected:
  void SetUp() override {
    AutomationFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // Must be set before DllRegisterServer is called, so that the test servers are registered
    // under the temporary directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    using TRegister = HRESULT (*)();
    ASSERT_EQ(reinterpret_cast<TRegister>(LoadComModuleEntry(QStringLiteral(OV_AUTOMATION_SERVERS_MODULE),
                                                              "DllRegisterServer"))(),
              S_OK);
    // CreateQuorvinAutomation takes no arguments and finds the main window through this global.
    // TearDown clears it, or the browser would live on into the next test.
    GBrowserForm = m_browserHold;
    // Answers each modal dialog with OK and keeps its text, since a real one would wait for a
    // user. The hook captures this, so it is removed first in TearDown.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
  }
  void TearDown() override {
    m_hook.reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }
  // Writes the values from Automation_1 upwards and creates the key if needed. Values from an
  // earlier, longer list would remain, so repeated calls within a test should have the same
  // length.
  void List(const QStringList& progIDs) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(ClientRegistryKey + QStringLiteral("\\Automation Servers"), true));
    for (int n = 0; n < progIDs.size(); ++n) registry.WriteString(QStringLiteral("Automation_%1").arg(n + 1), progIDs[n]);
  }
  static QString Who(IOVQuorvinAutomation* automation, const TGUID& iid) {
    ComPtr<IUnknown> answer = automation->AutomationInterface(GUIDToString(iid));
    if (!answer) return QStringLiteral("nil");
    // The requested interface is compared as well, because an object may support both test
    // interfaces and has to answer through the one asked for.
    if (auto second = QueryTo<ITestAutomationSecond>(answer.get()); second && iid == uuidof<ITestAutomationSecond>())
      return second->Who();
    return QueryTo<ITestAutomationAnswer>(answer.get())->Who();
  }
  QStringList Traced() const {
    QStringList texts;
    for (const auto& entry : services->Traced) texts << entry.second;
    return texts;
  }
  QStringList Dialogs;

 private:
  QTemporaryDir m_registryDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(BrowserAutomationTest, WithoutTheKeyAnswersOnlyItsOwnInterfaces) {
  ComPtr<IOVQuorvinAutomation> automation = CreateQuorvinAutomation();
  EXPECT_TRUE(automation->AutomationInterface(GUIDToString(uuidof<IOVQuorvinAutomation>())));
  EXPECT_EQ(Who(automation.get(), uuidof<ITestAutomationAnswer>()), QStringLiteral("nil"));
  // A malformed GUID raises an error, whereas a well-formed but unknown one gives nil.
  EXPECT_THROW(automation->AutomationInterface(QStringLiteral("not a GUID")), EOleException);
}

TEST_F(BrowserAutomationTest, TheFirstLoadedServerWinsAndAnUnknownInterfaceIsNil) {
  // The empty value and the one starting with "#" are skipped. Were the refusing server loaded,
  // the creation would fail as in the next test.
  List({QStringLiteral("OVTestAutomation.First20"), QStringLiteral(""), QStringLiteral("#OVTestAutomation.Refusing20"),
        QStringLiteral("OVTestAutomation.Second20")});
  ComPtr<IOVQuorvinAutomation> automation = CreateQuorvinAutomation();
  EXPECT_EQ(Who(automation.get(), uuidof<ITestAutomationAnswer>()), QStringLiteral("first"));
  EXPECT_EQ(Who(automation.get(), uuidof<ITestAutomationSecond>()), QStringLiteral("second"));
  EXPECT_EQ(Who(automation.get(), TGUID::Literal("{00000000-0000-0000-0000-0000000000AB}")), QStringLiteral("nil"));
  EXPECT_EQ(browser->Locks, 0);
  // The servers are cleaned up when the automation object goes, so it must be released before the
  // traces are read. They go in the order of the list.
  automation.Reset();
  EXPECT_EQ(Traced(), QStringList({"cleanup TFirstServer", "cleanup TSecondServer"}));
}

TEST_F(BrowserAutomationTest, AServerThatFailsMakesTheCreationFailNamingItsValue) {
  struct Case {
    QString progID, reason;
  } cases[] = {
      {QStringLiteral("OVTestAutomation.Missing20"), QStringLiteral("Cannot load automation server plugin!")},
      {QStringLiteral("OVTestAutomation.Refusing20"), QStringLiteral("Cannot initialize automation server plugin!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progID.toStdString());
    // The fixture serves both rows, so the cleanup trace of the first would otherwise be counted
    // in the second.
    services->Traced.clear();
    List({QStringLiteral("OVTestAutomation.First20"), c.progID});
    EXPECT_EQ(MessageOf([] { CreateQuorvinAutomation(); }),
              QStringLiteral("Error loading automation server plug-in: Automation_2\r\r") + c.reason);
    // The server loaded before was kept until the failed object went.
    EXPECT_EQ(Traced(), QStringList({"cleanup TFirstServer"}));
    // The registry lock is given back even when the creation fails.
    EXPECT_EQ(browser->Locks, 0);
  }
}

TEST_F(BrowserAutomationTest, WithoutTheRegistryLockItWorksWithoutServers) {
  List({QStringLiteral("OVTestAutomation.First20")});
  // Without the lock the listed server is not loaded. The creation still succeeds, and the user is
  // told in a dialog.
  browser->LockGiven = false;
  ComPtr<IOVQuorvinAutomation> automation = CreateQuorvinAutomation();
  EXPECT_EQ(Who(automation.get(), uuidof<ITestAutomationAnswer>()), QStringLiteral("nil"));
  // The message box shows each "\r" as a line break.
  EXPECT_EQ(Dialogs, QStringList({"Error while updating registry for automation server.\nTime out expired while "
                                  "acquiring registry lock.\nSome functionnalities will be missing."}));
}

}  // namespace
