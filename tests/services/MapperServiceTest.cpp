// The mapper service over a main window whose verbs make mappers on demand.

#include <map>

#include "platform/registry/ComRegistration.h"
#include "services/mapper/OVMapperService_CO.h"
#include "services/mapper/OVMapper_O.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// These serve as keys only: the browser double compares the whole string and loads nothing for it.
const QString StatusVerb = QStringLiteral("{7B0C1E51-0C4B-11D3-8FE2-0008C70A5601}");
const QString OtherVerb = QStringLiteral("{7B0C1E51-0C4B-11D3-8FE2-0008C70A5602}");
}  // namespace

// Executes the verbs it has a maker for, a new mapper each time; any other
// verb answers Empty, as the main window does when no loaded plug-in has it.
class TVerbBrowserDouble : public TBrowserFormDouble {
  OV_CLASS(TVerbBrowserDouble, TBrowserFormDouble)
 public:
  using TBrowserFormDouble::TBrowserFormDouble;
  // Counts before looking for a maker, so executions that yield nothing are counted as well. The
  // container is ignored.
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    ++Executions[verbGUID];
    auto maker = Makers.find(verbGUID);
    return maker == Makers.end() ? OleVariant() : maker->second();
  }
  // Looked up at each execution, so a test can add or replace a maker midway and the next request
  // sees it.
  std::map<QString, std::function<OleVariant()>> Makers;
  std::map<QString, int> Executions;
};

namespace {
// Builds a separate object per call, which lets the tests tell a shared mapper from a new one by
// comparing pointers.
OleVariant NewMapper() {
  ComPtr<IOVMapper> mapper(new TOVMapper);
  return OleVariant(static_cast<IDispatch*>(mapper.get()));
}
}  // namespace

// Fixture with the mapper service over the browser double. Both verbs have makers from the start;
// the tests read the execution counts to see when the service really asked for a mapper.
class MapperServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    browser = new TVerbBrowserDouble(new TServiceManagerDouble::TLookup(Manager.get()));
    Manager->Browser = browser;
    mappers = Init(new TOVMapperService);
    browser->Makers[StatusVerb] = NewMapper;
    browser->Makers[OtherVerb] = NewMapper;
  }

  ComPtr<TVerbBrowserDouble> browser;
  ComPtr<IOVMapperService> mappers;
};

TEST_F(MapperServiceTest, TheFirstRequestMakesTheMapperAndLaterOnesShareIt) {
  EXPECT_TRUE(mappers->RegisterMapper(QStringLiteral("TypeStatusMapper"), StatusVerb));
  // Registering only notes the name and its verb; the verb runs at the first request. Reading a
  // count that is not there yet inserts 0.
  EXPECT_EQ(browser->Executions[StatusVerb], 0);
  ComPtr<IOVMapper> first = mappers->GetMapper(QStringLiteral("TypeStatusMapper"));
  ASSERT_TRUE(first);
  EXPECT_EQ(mappers->GetMapper(QStringLiteral("TypeStatusMapper")).get(), first.get());
  EXPECT_EQ(browser->Executions[StatusVerb], 1);
}

TEST_F(MapperServiceTest, ASecondRegistrationIsRefusedAndMakesTheFirstOnesMapper) {
  ASSERT_TRUE(mappers->RegisterMapper(QStringLiteral("TypeStatusMapper"), StatusVerb));
  EXPECT_FALSE(mappers->RegisterMapper(QStringLiteral("TypeStatusMapper"), OtherVerb));
  // The refused registration has already run the first verb, before anyone asked for the mapper.
  // The GetMapper below then finds it made and leaves the count at 1.
  EXPECT_EQ(browser->Executions[StatusVerb], 1);
  EXPECT_EQ(browser->Executions[OtherVerb], 0);
  ASSERT_TRUE(mappers->GetMapper(QStringLiteral("TypeStatusMapper")));
  EXPECT_EQ(browser->Executions[StatusVerb], 1);
}

TEST_F(MapperServiceTest, NamesMatchInTheirExactCaseAndUnknownOnesGiveNil) {
  ASSERT_TRUE(mappers->RegisterMapper(QStringLiteral("TypeStatusMapper"), StatusVerb));
  EXPECT_FALSE(mappers->GetMapper(QStringLiteral("typestatusmapper")));
  EXPECT_FALSE(mappers->GetMapper(QStringLiteral("ParametersMapper")));
  // Unknown names return nil without running a verb or throwing, unlike a known name whose verb
  // gives no mapper.
  EXPECT_EQ(browser->Executions[StatusVerb], 0);
  // Another case is another name.
  EXPECT_TRUE(mappers->RegisterMapper(QStringLiteral("typestatusmapper"), OtherVerb));
}

TEST_F(MapperServiceTest, AVerbThatGivesNoMapperFailsEachRequestUntilItDoes) {
  const QString missing = QStringLiteral("{7B0C1E51-0C4B-11D3-8FE2-0008C70A5603}");
  ASSERT_TRUE(mappers->RegisterMapper(QStringLiteral("ParametersMapper"), missing));
  EXPECT_THROW(mappers->GetMapper(QStringLiteral("ParametersMapper")), EOleException);
  // A failure is not remembered: the second request runs the verb again, so a mapper can still be
  // had once the verb delivers one.
  EXPECT_THROW(mappers->GetMapper(QStringLiteral("ParametersMapper")), EOleException);
  // A verb whose result is no mapper fails as well.
  browser->Makers[missing] = [] { return OleVariant(QStringLiteral("not a mapper")); };
  EXPECT_THROW(mappers->GetMapper(QStringLiteral("ParametersMapper")), EOleException);
  browser->Makers[missing] = NewMapper;
  ComPtr<IOVMapper> made = mappers->GetMapper(QStringLiteral("ParametersMapper"));
  EXPECT_TRUE(made);
  EXPECT_EQ(mappers->GetMapper(QStringLiteral("ParametersMapper")).get(), made.get());
  // Two runs without a maker, one that gave a string and one that gave the mapper make 4. The last
  // GetMapper uses the stored mapper and adds none.
  EXPECT_EQ(browser->Executions[missing], 4);
}

TEST_F(MapperServiceTest, AnEmptyNameGivesANewDefaultMapperThatMapsEveryValueToItself) {
  using TDllRegisterServer = HRESULT (*)();
  // DllRegisterServer is the standard COM entry point by which a module registers its classes. It
  // is called here before the default mapper is requested.
  auto registerServer = reinterpret_cast<TDllRegisterServer>(
      LoadComModuleEntry(QString::fromUtf8(OV_MAPPER_SERVICE_MODULE), "DllRegisterServer"));
  ASSERT_EQ(registerServer(), S_OK);
  ComPtr<IOVMapper> mapper = mappers->GetMapper(QString());
  ASSERT_TRUE(mapper);
  EXPECT_TRUE(QueryTo<IOVDefaultMapper>(mapper.get()));
  // Default mappers are not shared as named ones are. `mapper` still holds the first, so the
  // second cannot happen to reuse its address.
  EXPECT_NE(mappers->GetMapper(QString()).get(), mapper.get());
  EXPECT_EQ(mapper->Map(QStringLiteral("U_TBOClassType"), 146), OleVariant(146));
  EXPECT_EQ(mapper->ReverseMap(QStringLiteral("U_TBOClassType"), 178), OleVariant(178));
  // The empty name stands for the default mapper and cannot be registered for a verb.
  EXPECT_FALSE(mappers->RegisterMapper(QString(), StatusVerb));
}
