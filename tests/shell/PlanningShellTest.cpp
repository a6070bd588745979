// The product's main window and documents on a plan database with the
// parameter service: the program's formatting and first day of the week
// from the system parameters, the plan parameters of a document, and a plan
// whose last on-hand update is not set, which asks for the system parameters
// (the verb of a test plug-in) until it is set.

#include <QtCore/QTimeZone>

#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/SysUtils.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/modules/TestPlugIns/TestPlugIns.h"
#include "tests/shell/ObjectServerShellFixture.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace planningshelltest {
// Runs a main window against a plan01 database whose parameter rows are written from text, and
// checks what the window and its documents make of them. StartOn builds that database with the
// wanted on-hand date and then logs planner on. While the window runs, StoreParameter changes a
// row through a second, administrator's session, so the tests see how the window picks up values
// stored by others. Modal dialogs are collected in Dialogs and answered by Answer, which therefore
// has to be set before the step that may ask.
class TPlanningTestBrowser : public TOVQuorvinBrowserForm {
  OV_CLASS(TPlanningTestBrowser, TOVQuorvinBrowserForm)
 public:
  using TOVQuorvinBrowserForm::TOVQuorvinBrowserForm;
  static inline QStringList Arguments;

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
  void TerminateApplication() override {}
};

// What the test plug-in's verbs say they did.
class TExecutedVerbs : public TImplements<TInterfacedObject, IOVBroadcastSubscriber> {
  OV_CLASS(TExecutedVerbs, TInterfacedObject)
 public:
  // The text is added before the callback runs, so count includes the current verb and is 1 on the
  // first call. The callback runs inside this call: whatever it stores is committed before
  // ReceiveBroadcast returns.
  void ReceiveBroadcast(const QString&, IUnknown*, const OleVariant& data) override {
    Texts << data.ToString();
    if (OnExecuted) OnExecuted(Texts.size());
  }
  QStringList Texts;
  std::function<void(qsizetype count)> OnExecuted;
};
}  // namespace planningshelltest
using namespace planningshelltest;

namespace {
const TFormResourceRegistration planningTestBrowserResource(TPlanningTestBrowser::StaticClass(), [](TComponent&) {});

// Row ids, the id= values in PlanWith, as StoreParameter looks rows up by id. GetParam and
// SetParam take the number= value instead: the currency string is row 31 but parameter 4301.
constexpr int32_t kDecimalSeparatorRow = 35, kThousandSeparatorRow = 34, kLastOnHandUpdateRow = 38;
constexpr int64_t kLastOnHandUpdate = 1799020800;  // 2027-01-04 00:00 UTC

// The raw text stops inside the quotes of the last value; the argument, the closing quote and the
// line end are then added. An empty argument gives value="", the unset parameter, and "1799020800"
// gives a set one.
QByteArray PlanWith(const char* lastOnHandUpdate) {
  return QByteArray(R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
BOParameter id=31 number=4301 group=1 type=4 code="SYS_CurrencyString" value="EUR"
BOParameter id=32 number=4302 group=1 type=3 code="SYS_CurrencyFormat" value="3"
BOParameter id=33 number=4303 group=1 type=3 code="SYS_NegativeCurrencyFormat" value="8"
BOParameter id=34 number=4304 group=1 type=4 code="SYS_ThousandSeparator" value="."
BOParameter id=35 number=4305 group=1 type=4 code="SYS_DecimalSeparator" value=","
BOParameter id=36 number=4306 group=1 type=3 code="SYS_CurrencyDecimals" value="3"
BOParameter id=37 number=4316 group=1 type=3 code="SYS_FirstDayOfWeek" value="2"
BOParameter id=38 number=4602 group=1 type=1 code="INT_LastOnHandUpdate" value=")") +
         lastOnHandUpdate + "\"\n";
}

// A parameter row's stored text, committed by the administrator.
void StoreParameter(int32_t row, const QString& text) {
  TRawSession raw;
  const OAHandle transaction = OAStartTransaction(raw.Root(), OA_TRN_READ_WRITE, u"parameters");
  const OAHandle object = OAGetObject(transaction, row);
  OAFieldEx value{};
  value.name = u"value";
  value.field.type = OA_TYPE_STRING;
  // Only a pointer into text is stored, so text must stay unchanged until OASetValues has
  // returned.
  value.field.value.asString = text.utf16();
  ASSERT_EQ(OASetValues(object, &value, 1), 0);
  OAReleaseObject(object);
  ASSERT_EQ(OACommit(transaction, ovapicfNormal, 0, nullptr, 0), 0);
  OAReleaseTransaction(transaction);
}
}  // namespace

class PlanningShellTest : public ObjectServerShellFixture<TPlanningTestBrowser> {
 protected:
  void SetUp() override {
    ObjectServerShellFixture::SetUp();
    using TDllRegisterServer = HRESULT (*)();
    for (const char* module : {OV_PARAM_SERVICE_MODULE, OV_TEST_PLUGINS_MODULE})
      ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(QString::fromUtf8(module), "DllRegisterServer"))(),
                S_OK);
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"),
                      {{QStringLiteral("Service_3"), QStringLiteral("OVParamService.OVParamService20")}});
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\PlugIns"),
                      {{QStringLiteral("PlugIn_1"), TestPlugInProgID("SystemParameters")}});
  }
  // The database has to exist before StartAs, because the switches log on to plan01 during the
  // start. The last check prints the dialogs shown so far, which may tell why a logon failed.
  void StartOn(const char* lastOnHandUpdate) {
    ASSERT_NO_FATAL_FAILURE(CreatePlan(PlanWith(lastOnHandUpdate).constData()));
    StartAs(QStringLiteral("planner"));
    ASSERT_TRUE(Connection() && Connection()->Get_Connected()) << Dialogs.join(u'|').toStdString();
  }
  // On the actual plan.
  TOVQuorvinDocumentForm* Open(const QString& name) {
    return FormOf<TOVQuorvinDocumentForm>(browser->OpenDocument(name, false, ActualPlanDocumentName).get());
  }
  QStringList Questions() const { return Dialogs.filter(QStringLiteral("INT_LastOnHandUpdate parameter is not set")); }

  // The start writes the global FormatSettings. As a member this scope is built before SetUp and
  // destroyed after TearDown, so it spans the changes the window makes.
  TFormatSettingsScope keepFormatting{FormatSettings()};
};

TEST_F(PlanningShellTest, TheSystemParametersSetTheProgramsFormattingAndTheFirstDayOfTheWeek) {
  ASSERT_NO_FATAL_FAILURE(StartOn("1799020800"));
  const TFormatSettings& settings = FormatSettings();
  EXPECT_EQ(settings.CurrencyString, QStringLiteral("EUR"));
  EXPECT_EQ(settings.CurrencyFormat, 3);
  EXPECT_EQ(settings.NegCurrFormat, 8);
  EXPECT_EQ(settings.ThousandSeparator, QChar(u'.'));
  EXPECT_EQ(settings.DecimalSeparator, QChar(u','));
  EXPECT_EQ(settings.CurrencyDecimals, 3);
  EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1,5")) << "the program's number formatting";
  EXPECT_EQ(browser->GetStartOfWeek(), 2);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();

  // The cases run in this order and build on each other, since stored rows and accepted separators
  // carry over. ",," is refused and the decimal separator stays ","; ";" is accepted; the empty
  // thousand separator is refused, leaving ";" and "."; the blank then gives ";" and " ".
  const struct {
    int32_t row;
    const char* text;
    QChar decimal, thousand;
    const char* message;  // nullptr: none
  } cases[] = {
      {kDecimalSeparatorRow, ",,", u',', u'.', "Invalid decimal separator in parameter database."},
      {kDecimalSeparatorRow, ";", u';', u'.', nullptr},
      {kThousandSeparatorRow, "", u';', u'.', "Invalid thousand separator in parameter database."},
      {kThousandSeparatorRow, " ", u';', u' ', nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NO_FATAL_FAILURE(StoreParameter(c.row, QLatin1String(c.text)));
    Dialogs.clear();
    // Despite its name this also reads the separators again, which is how a stored row reaches
    // FormatSettings here.
    browser->WriteStartOfWeek();
    EXPECT_EQ(FormatSettings().DecimalSeparator, c.decimal);
    EXPECT_EQ(FormatSettings().ThousandSeparator, c.thousand);
    EXPECT_EQ(Dialogs.size(), c.message ? 1 : 0) << Dialogs.join(u'|').toStdString();
    if (c.message) {
      EXPECT_TRUE(Dialogs.value(0).endsWith(QLatin1String(c.message))) << Dialogs.value(0).toStdString();
    }
  }
}

TEST_F(PlanningShellTest, APlanWithoutLastOnHandUpdateAsksAgainAfterEachYesAndNoOpensNothing) {
  // Set before the start, because the start opens a document itself and asks at once.
  Answer = [](const TModalDialog&) { return int(mrNo); };
  ASSERT_NO_FATAL_FAILURE(StartOn(""));
  EXPECT_EQ(Questions().size(), 1) << "the start's document asked once";
  EXPECT_EQ(browser->DocumentsPageControl->PageCount(), 0);

  ComPtr<TExecutedVerbs> executed(new TExecutedVerbs);
  ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(browser->GetFormControlerInterface());
  broadcast->ConnectToChannel(ExecutedVerbChannel, executed.get());
  // The second visit of the system parameters sets it.
  executed->OnExecuted = [](qsizetype count) {
    // The first Yes runs the verb with the row still empty, so the question comes back. The second
    // Yes runs it again, count is 2, the date is stored and the document opens: two questions and
    // two texts.
    if (count == 2) StoreParameter(kLastOnHandUpdateRow, QString::number(kLastOnHandUpdate));
  };
  Dialogs.clear();
  Answer = [](const TModalDialog&) { return int(mrYes); };
  TOVQuorvinDocumentForm* document = Open(ActualPlanDocumentName);
  ASSERT_TRUE(document);
  EXPECT_EQ(Questions().size(), 2);
  EXPECT_TRUE(Questions().value(0).contains(QStringLiteral(
      "'(Actual Plan)' cannot be opened because INT_LastOnHandUpdate parameter is not set.")));
  ASSERT_EQ(executed->Texts.size(), 2);
  EXPECT_TRUE(executed->Texts[0].startsWith(QStringLiteral("System parameters in TPlanningTestBrowser")))
      << executed->Texts[0].toStdString();
  EXPECT_TRUE(executed->Texts[0].endsWith(QStringLiteral(" with an interface"))) << "the document's session";
  EXPECT_NE(document->LastOnHandUpdate, TDateTime(COVAPIInvalidDateTime));

  // Unset again, No leaves it unopened and runs nothing.
  ASSERT_NO_FATAL_FAILURE(StoreParameter(kLastOnHandUpdateRow, QString()));
  Dialogs.clear();
  Answer = [](const TModalDialog&) { return int(mrNo); };
  EXPECT_FALSE(Open(QStringLiteral("Another")));
  EXPECT_EQ(Questions().size(), 1);
  // Texts is not cleared, so still 2 means that No ran no verb.
  EXPECT_EQ(executed->Texts.size(), 2);
  broadcast->DisconnectFromChannel(ExecutedVerbChannel, executed.get());
}

TEST_F(PlanningShellTest, ADocumentReadsAndWritesItsPlansParametersAndShowsTheLastOnHandUpdate) {
  ASSERT_NO_FATAL_FAILURE(StartOn("1799020800"));
  // Read in UTC, where the stored date falls at midnight.
  struct TUtcScope {
    // The zone is global to the program, and the destructor sets the system's zone even when an
    // ASSERT leaves the test early.
    TUtcScope() { SetDateConversionTimeZone(QTimeZone::utc()); }
    ~TUtcScope() { SetDateConversionTimeZone(QTimeZone::systemTimeZone()); }
  } utc;
  TOVQuorvinDocumentForm* document = Open(ActualPlanDocumentName);
  ASSERT_TRUE(document);
  ComPtr<IOVQuorvinDocumentForm> quorvin = QueryTo<IOVQuorvinDocumentForm>(document->GetFormControlerInterface());
  ComPtr<IOVBaseOSDocumentForm> parameters = QueryTo<IOVBaseOSDocumentForm>(document->GetFormControlerInterface());
  ASSERT_TRUE(quorvin && parameters);
  const TDateTime update = ConvertUTCToDateTime(int32_t(kLastOnHandUpdate));
  EXPECT_DOUBLE_EQ(quorvin->Get_LastOnHandUpdate(), update);
  // At midnight the date alone.
  EXPECT_EQ(QueryTo<IOVDocumentForm>(document->GetFormControlerInterface())->Get_DocumentInfo(),
            SysDateToDateStr(update));

  // These are parameter numbers, not row ids. An unknown number gives Null, whereas the document
  // date, a known parameter without a row in this plan, gives the invalid date.
  EXPECT_TRUE(parameters->GetParam(9999).IsNull()) << "no such row";
  EXPECT_EQ(parameters->GetParam(ParamDocumentDate).ToInteger(), COVAPIInvalidDateTime) << "its row is missing";
  EXPECT_EQ(parameters->GetParam(4301).ToString(), QStringLiteral("EUR"));
  parameters->SetParam(4301, OleVariant(QStringLiteral("CHF")));
  EXPECT_EQ(parameters->GetParam(4301).ToString(), QStringLiteral("CHF")) << "committed";

  // A changed date shows once the document info is asked again.
  ASSERT_NO_FATAL_FAILURE(StoreParameter(kLastOnHandUpdateRow, QString::number(kLastOnHandUpdate + 86400 + 3600)));
  // One day and one hour later is 2027-01-05 01:00 UTC, no longer midnight, so the time is shown
  // as well and SysDateToStr replaces the date-only SysDateToDateStr used above.
  EXPECT_EQ(document->GetDocumentInfo(), SysDateToStr(ConvertUTCToDateTime(int32_t(kLastOnHandUpdate + 86400 + 3600))));
}
