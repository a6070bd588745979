// The parameter service over the small demo database's BOParameter rows,
// under the English (United States) and the German format settings.

#include <QtCore/QLocale>

#include "foundation/OVDateConversion_UNT.h"
#include "services/param/OVParamService_CO.h"
#include "tests/data/DemoFixture.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

constexpr int32_t DecimalSeparatorParam = 4305;   // type 4, "."
constexpr int32_t CurrencyDecimalsParam = 4306;   // type 3, "2"
constexpr int32_t LastOnHandUpdateParam = 4602;   // type 1
constexpr int32_t LastPlanningRunParam = 4328;    // type 1
constexpr int32_t PriorityFactorParam = 4115;     // type 2, "1.5"
// Stands for a parameter without a row. The demo data must keep this number free, or the tests of
// the missing-row path would find something to read.
constexpr int32_t MissingParam = 4999;

// Runs each test body once per locale name, so an expectation that holds in both runs shows that
// stored texts do not follow the decimal separator in force. The tests call the service through
// Params and check the table separately through StoredValue and ParameterRows, so a write is not
// judged by the service's own reading alone.
class ParamServiceTest : public DemoFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // Held in a member so that the format settings last for the whole test and not just for SetUp.
    m_locale = std::make_unique<TFormatSettingsScope>(TFormatSettings::FromLocale(QLocale(QLatin1String(GetParam()))));
    const bool german = QLatin1String(GetParam()) == QLatin1String("de_DE");
    // Checks the premise of the German run: with a point as separator there, it would prove
    // nothing beyond the English one.
    ASSERT_EQ(FormatSettings().DecimalSeparator, german ? u',' : u'.');
    Manager = new TServiceManagerDouble;
    Service = new TOVParamService;
    ASSERT_TRUE(static_cast<IOVService*>(Service.get())->ServiceInit(Manager.get(), OleVariant::Null()));
    Params = Service.get();
  }
  // Releases against the order of SetUp: both references to the service go before the manager it
  // was initialised with, and the format settings stay in force until the service is gone.
  void TearDown() override {
    Params.Reset();
    Service.Reset();
    Manager->Services.clear();
    Manager.Reset();
    m_locale.reset();
    DemoFixture::TearDown();
  }

  // The stored text of the parameter's "value", read apart from the service; "<null>" for none.
  QString StoredValue(int32_t number) {
    TOVTable& table = Table(QStringLiteral("BOParameter"));
    table.Open();
    EXPECT_TRUE(table.Locate(QStringLiteral("number"), OleVariant(number), {}));
    TField* value = table.FieldByName(QStringLiteral("value"));
    // Null gets a marker of its own, so a test can tell a cleared value from a stored empty text.
    const QString text = value->IsNull() ? QStringLiteral("<null>") : value->AsString();
    table.Close();
    return text;
  }
  // Counts by walking the cursor. Comparing the count before and after a SetParam shows whether a
  // row was inserted.
  int ParameterRows() {
    TOVTable& table = Table(QStringLiteral("BOParameter"));
    table.Open();
    int rows = 0;
    for (table.First(); !table.Eof(); table.Next()) ++rows;
    table.Close();
    return rows;
  }
  // Keeps the order of tracing, which lets a test match warnings by index to the calls that caused
  // them.
  std::vector<QString> Warnings() const {
    std::vector<QString> texts;
    for (const auto& [type, text] : Manager->Doubles->Traced)
      if (type == 3) texts.push_back(text);
    return texts;
  }

  ComPtr<TServiceManagerDouble> Manager;
  ComPtr<TOVParamService> Service;
  ComPtr<IOVParamService> Params;

 private:
  std::unique_ptr<TFormatSettingsScope> m_locale;
};

// SetUp expects a comma for "de_DE" and a point for any other name, so adding a further comma
// locale here means extending that check too.
INSTANTIATE_TEST_SUITE_P(Locales, ParamServiceTest, ::testing::Values("en_US", "de_DE"));

TEST_P(ParamServiceTest, StoredTextsBecomeTypedValues) {
  // The cast to 32 bits loses nothing: the horizon start is 1799020800 seconds, below the int32_t
  // limit of 2147483647.
  const TDateTime onHand = ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart));
  struct Case {
    const char* text;
    int32_t type;
    OleVariant expected;
  };
  // An empty text gives Null for the string type 4 as well as for the number type 2. Types 0, 7
  // and -1 lie outside 1 to 6 and give Null whatever the text is.
  const Case cases[] = {
      {"1.5", 2, OleVariant(1.5)},
      {"-0.25", 2, OleVariant(-0.25)},
      {"42", 3, OleVariant(int32_t(42))},
      {"-7", 5, OleVariant(int32_t(-7))},
      {"2147483647", 6, OleVariant(int32_t(2147483647))},
      {"a;b", 4, OleVariant(QStringLiteral("a;b"))},
      {"", 4, OleVariant::Null()},
      {"", 2, OleVariant::Null()},
      {"anything", 0, OleVariant::Null()},
      {"1", 7, OleVariant::Null()},
      {"1", -1, OleVariant::Null()},
  };
  for (const Case& c : cases) {
    const OleVariant value = Params->ConvertParamStringToValue(QString::fromUtf8(c.text), c.type);
    // The variant's type is compared as well, because the string "42" and the integer 42 would
    // give the same text.
    EXPECT_EQ(value.VarType(), c.expected.VarType()) << c.text << " type " << c.type;
    if (!c.expected.IsNull()) EXPECT_EQ(value.ToString(), c.expected.ToString()) << c.text << " type " << c.type;
  }
  // Dates: UTC seconds; a text that is no integer gives the invalid UTC value's date.
  const OleVariant date =
      Params->ConvertParamStringToValue(QString::number(orvane::demo::kHorizonStart), 1);
  EXPECT_EQ(date.VarType(), varDate);
  EXPECT_DOUBLE_EQ(date.ToDate(), onHand);
  // Dates are lenient where numbers are strict: "soon" gives the date of UTC second 0 without an
  // exception, while "1.5" for the integer type 6 throws rather than being cut to 1.
  EXPECT_DOUBLE_EQ(Params->ConvertParamStringToValue(QStringLiteral("soon"), 1).ToDate(), ConvertUTCToDateTime(0));
  // Numbers that do not read fail the call.
  for (const auto& [text, type] : {std::pair{"1.5x", 2}, std::pair{"two", 3}, std::pair{"1.5", 6}})
    EXPECT_THROW(Params->ConvertParamStringToValue(QString::fromUtf8(text), type), EOleException) << text;
}

TEST_P(ParamServiceTest, TypedValuesBecomeTheTextsStoredOnEveryMachine) {
  const TDateTime onHand = ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart));
  struct Case {
    OleVariant value;
    int32_t type;
    const char* expected;
  };
  // As a double, 0.1 + 0.2 is 0.30000000000000004, so "0.3" shows that the writer drops such
  // noise, while -1234567.125 must keep all ten of its digits. The invalid date, Empty, Null and
  // the types outside 1 to 6 end as an empty text.
  const Case cases[] = {
      {OleVariant(1.5), 2, "1.5"},
      {OleVariant(0.1 + 0.2), 2, "0.3"},
      {OleVariant(-1234567.125), 2, "-1234567.125"},
      {OleVariant(int32_t(42)), 3, "42"},
      {OleVariant(int32_t(-7)), 5, "-7"},
      {OleVariant(QStringLiteral("$")), 4, "$"},
      {OleVariant::FromDate(onHand), 1, "1799020800"},
      {OleVariant::FromDate(COVAPIInvalidDateTime), 1, ""},
      {OleVariant(), 2, ""},
      {OleVariant::Null(), 4, ""},
      {OleVariant(int32_t(1)), 0, ""},
      {OleVariant(int32_t(1)), 7, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Params->ConvertParamValueToString(c.value, c.type), QString::fromUtf8(c.expected))
        << c.expected << " type " << c.type;
}

TEST_P(ParamServiceTest, ReadsRowsByNumberAndAnswersEmptyOrTheDefaultWithoutOne) {
  EXPECT_EQ(Params->GetParam(transaction.get(), DecimalSeparatorParam).ToString(), QStringLiteral("."));
  EXPECT_EQ(Params->GetParam(transaction.get(), CurrencyDecimalsParam).VarType(), varInteger);
  EXPECT_DOUBLE_EQ(Params->GetParam(transaction.get(), LastOnHandUpdateParam).ToDate(),
                   ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart)));
  // Two hours before the horizon start: 1799020800 - 7200 = 1799013600 seconds.
  EXPECT_DOUBLE_EQ(Params->GetParam(transaction.get(), LastPlanningRunParam).ToDate(),
                   ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart - 7200)));
  EXPECT_DOUBLE_EQ(Params->GetParam(transaction.get(), PriorityFactorParam).ToDouble(), 1.5);

  // Empty means that no row was found. A row that exists but has neither value nor default reads
  // Null instead, as the test of cleared values shows.
  EXPECT_TRUE(Params->GetParam(transaction.get(), MissingParam).IsEmpty());
  EXPECT_EQ(Params->GetParamWithDefault(transaction.get(), MissingParam, OleVariant(int32_t(7))).ToInteger(), 7);
  // The same default of 7 is passed as for the missing row, but here the stored 2 wins.
  EXPECT_EQ(Params->GetParamWithDefault(transaction.get(), CurrencyDecimalsParam, OleVariant(int32_t(7))).ToInteger(),
            2);
  // The table is left closed and without transaction after each call.
  EXPECT_FALSE(Service->DataModule()->ParameterTable.Active());
  EXPECT_FALSE(Service->DataModule()->ParameterTable.Transaction());
}

TEST_P(ParamServiceTest, WritesTheTextWithAPointAndReadsTheDefaultOnceTheValueIsCleared) {
  Params->SetParam(transaction.get(), PriorityFactorParam, OleVariant(2.25));
  // Committed first, because StoredValue looks at the row through the fixture's table and not
  // through the service.
  ASSERT_TRUE(transaction->Commit(false, false));
  EXPECT_EQ(StoredValue(PriorityFactorParam), QStringLiteral("2.25"));
  EXPECT_DOUBLE_EQ(Params->GetParam(transaction.get(), PriorityFactorParam).ToDouble(), 2.25);

  // A value of null: "value" holds nothing, and the row's default "1.5" reads as 1.5.
  Params->SetParam(transaction.get(), PriorityFactorParam, OleVariant::Null());
  ASSERT_TRUE(transaction->Commit(false, false));
  EXPECT_EQ(StoredValue(PriorityFactorParam), QStringLiteral("<null>"));
  EXPECT_DOUBLE_EQ(Params->GetParam(transaction.get(), PriorityFactorParam).ToDouble(), 1.5);
  // Type 1 with an empty default and no value reads Null, so the default given wins.
  Params->SetParam(transaction.get(), LastPlanningRunParam, OleVariant::Null());
  // There is no commit in between: a read in the same transaction already sees the cleared value.
  EXPECT_TRUE(Params->GetParam(transaction.get(), LastPlanningRunParam).IsNull());
  // The caller's default replaces Null here just as it replaces Empty for a missing row.
  EXPECT_EQ(Params->GetParamWithDefault(transaction.get(), LastPlanningRunParam, OleVariant(0.0)).ToDouble(), 0.0);
  // Clearing a value is an ordinary write and traces no warning.
  EXPECT_TRUE(Warnings().empty());
}

TEST_P(ParamServiceTest, AMissingRowOrAReadOnlyTransactionWritesNothingRaisesNothingAndTracesAWarning) {
  const int rows = ParameterRows();
  Params->SetParam(transaction.get(), MissingParam, OleVariant(int32_t(3)));
  ASSERT_TRUE(transaction->Commit(false, false));
  // SetParam changes existing rows and does not add one for an unknown number.
  EXPECT_EQ(ParameterRows(), rows);
  EXPECT_TRUE(Params->GetParam(transaction.get(), MissingParam).IsEmpty());

  // A child of the session's root transaction, made read-only before the service sees it. The
  // write of 9.5 must be dropped without an exception, while reading through the same transaction
  // still gives 1.5.
  ComPtr<TOVTransactionInterface> readOnly = new TOVTransactionInterface;
  readOnly->Set_ParentTransaction(session->Get_RootTransaction().get());
  readOnly->Set_ReadOnly(true);
  Params->SetParam(readOnly.get(), PriorityFactorParam, OleVariant(9.5));
  EXPECT_EQ(StoredValue(PriorityFactorParam), QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(Params->GetParam(readOnly.get(), PriorityFactorParam).ToDouble(), 1.5);

  const std::vector<QString> warnings = Warnings();
  // One warning for each refused write. The reads in between, of the missing row and through the
  // read-only transaction, add none.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[0].contains(QString::number(MissingParam))) << warnings[0].toStdString();
  EXPECT_TRUE(warnings[1].contains(QStringLiteral("read-only"))) << warnings[1].toStdString();
}

TEST_P(ParamServiceTest, AFailedCallLeavesTheTableClosedForTheNext) {
  // The row's type 3 cannot hold the text: the conversion fails the call.
  EXPECT_THROW(Params->SetParam(transaction.get(), CurrencyDecimalsParam, OleVariant(QStringLiteral("two"))),
               EOleException);
  // A missing transaction is an error for the caller, unlike a missing row, which just reads
  // Empty.
  EXPECT_THROW(Params->GetParam(nullptr, CurrencyDecimalsParam), EOleException);
  EXPECT_FALSE(Service->DataModule()->ParameterTable.Active());
  EXPECT_FALSE(Service->DataModule()->ParameterTable.Transaction());
  // The value is still 2, so the failed write left the row as it was, and the service can be used
  // again after two exceptions.
  EXPECT_EQ(Params->GetParam(transaction.get(), CurrencyDecimalsParam).ToInteger(), 2);
}

TEST_P(ParamServiceTest, APlanWithoutTheLastOnHandUpdateRowAnswersTheDefault) {
  // The row is removed through the fixture's table and committed, so the service meets a plan that
  // lacks it.
  TOVTable& table = Table(QStringLiteral("BOParameter"));
  table.Open();
  ASSERT_TRUE(table.Locate(QStringLiteral("number"), OleVariant(LastOnHandUpdateParam), {}));
  table.Delete();
  table.Close();
  ASSERT_TRUE(transaction->Commit(false, false));
  EXPECT_TRUE(Params->GetParam(transaction.get(), LastOnHandUpdateParam).IsEmpty());
  // The invalid date comes back unchanged as the default, so a caller can use it to mark "no
  // update known".
  EXPECT_DOUBLE_EQ(Params
                       ->GetParamWithDefault(transaction.get(), LastOnHandUpdateParam,
                                             OleVariant::FromDate(COVAPIInvalidDateTime))
                       .ToDate(),
                   COVAPIInvalidDateTime);
}

}  // namespace
