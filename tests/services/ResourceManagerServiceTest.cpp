// The resource manager service over the test modules A and B (loaded here):
// both hold string 100 and bitmap COVBMP_SHARED, only B COVBMP_ONLYB; the
// component library holds string 14680.

#include <QtCore/QLibrary>

#include "platform/com/HandleTable.h"
#include "services/resourcemanager/OVResourceManagerService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// Returns 0 when no loaded module has the name, so a test that passes a handle on should check it
// first.
HMODULE ModuleNamed(const char* name) {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == QLatin1String(name)) return module;
  return 0;
}

// The caller owns the returned object. A failed load is reported as a test failure, but the object
// is still returned.
QLibrary* LoadTestModule(const char* name) {
  auto* library = new QLibrary(QStringLiteral(OV_TEST_MODULE_DIR "/libOVTestModule%1.so").arg(QLatin1String(name)));
  EXPECT_TRUE(library->load()) << library->errorString().toStdString();
  return library;
}

// Looks the id up in the process-wide handle table. Null means that the id no longer, or never,
// stood for a bitmap.
const QImage* ImageOf(int32_t id) { return THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap); }
}  // namespace

// Loads modules A and B once for the whole suite, because the service searches the modules loaded
// in the process. Each test gets a new service with an empty cache, so counts of strings and
// bitmaps start from zero.
class ResourceManagerServiceTest : public ServiceFixture {
 protected:
  static void SetUpTestSuite() {
    libraries().push_back(LoadTestModule("A"));
    libraries().push_back(LoadTestModule("B"));
  }
  static void TearDownTestSuite() {
    for (QLibrary* library : libraries()) {
      // Deleting a QLibrary does not unload it, so the module is unloaded explicitly first.
      library->unload();
      delete library;
    }
    // Emptied so that a repeated run of the suite in the same process starts without pointers to
    // deleted libraries.
    libraries().clear();
  }
  static std::vector<QLibrary*>& libraries() {
    static std::vector<QLibrary*> list;
    return list;
  }

  void SetUp() override {
    ServiceFixture::SetUp();
    service = Init(new TOVResourceManagerService);
    resources = QueryTo<IOVResourceManagerService>(static_cast<IOVService*>(service));
  }
  std::vector<std::pair<int32_t, QString>> Traced() { return Manager->Doubles->Traced; }

  TOVResourceManagerService* service = nullptr;
  ComPtr<IOVResourceManagerService> resources;
  // These initialisers run when the test object is built, which is after SetUpTestSuite, so both
  // modules are already loaded when they are looked up.
  HMODULE A = ModuleNamed("OVTestModuleA");
  HMODULE B = ModuleNamed("OVTestModuleB");
};

TEST_F(ResourceManagerServiceTest, AMissingStringIdGivesTheFallbackTextAndOneTraceLine) {
  const QString expected = QStringLiteral("Requested message ID not found in application resources. (987654)");
  EXPECT_EQ(resources->GetString(987654), expected);
  EXPECT_EQ(resources->GetString(987654), expected);
  // The fallback text is cached like a found string: the second request is answered from the cache
  // and traces nothing more.
  ASSERT_EQ(Traced().size(), 1u);
  EXPECT_EQ(Traced()[0].first, 3);
  EXPECT_EQ(Traced()[0].second, QStringLiteral("Resource Manager Service: unable to locate string ID 987654"));
  EXPECT_EQ(resources->Get_StringCount(), 1);
}

TEST_F(ResourceManagerServiceTest, StringsAreListedInOrderOfId) {
  // Asked for out of order, so a list kept in order of request would give 30, 10, 20 and fail.
  for (int32_t id : {30, 10, 20}) resources->GetString(id);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < resources->Get_StringCount(); ++i) {
    int32_t id = 0;
    // GetStringItem fills id before the expected ending is built from it, as C++17 evaluates the
    // object of a call before its arguments. The fallback text ends in its own id, so a text
    // paired with the wrong id is noticed.
    EXPECT_TRUE(resources->GetStringItem(i, id).endsWith(QStringLiteral(" (%1)").arg(id)));
    ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{10, 20, 30}));
  int32_t id = 0;
  // With three strings the valid indexes are 0 to 2; both neighbours of that range must throw.
  EXPECT_THROW(resources->GetStringItem(3, id), EOleException);
  EXPECT_THROW(resources->GetStringItem(-1, id), EOleException);
}

TEST_F(ResourceManagerServiceTest, TheGivenModuleIsSearchedFirstAndTheCacheKeepsTheFirstAnswer) {
  ASSERT_NE(A, 0u);
  ASSERT_NE(B, 0u);
  EXPECT_EQ(resources->GetModuleString(100, int32_t(B)), QStringLiteral("B text"));
  // The cache goes by the id alone, so naming module A no longer matters once B has answered for
  // 100.
  EXPECT_EQ(resources->GetModuleString(100, int32_t(A)), QStringLiteral("B text"));
  EXPECT_EQ(resources->GetString(300), QStringLiteral("A only"));

  // A second service has a cache of its own, so here module A gets to answer first for the same
  // id.
  ComPtr<IOVResourceManagerService> other(static_cast<IOVResourceManagerService*>(new TOVResourceManagerService));
  EXPECT_EQ(other->GetModuleString(100, int32_t(A)), QStringLiteral("A text"));
  EXPECT_TRUE(Traced().empty());
}

TEST_F(ResourceManagerServiceTest, BitmapsAreCachedByNameInAnyCase) {
  const int32_t first = resources->GetBitmap(QStringLiteral("COVBMP_ONLYB"));
  ASSERT_NE(first, 0);
  ASSERT_NE(ImageOf(first), nullptr);
  EXPECT_FALSE(ImageOf(first)->isNull());
  // Both the other spelling and the other module are ignored once the bitmap is cached: the same
  // id comes back and the count stays at 1.
  EXPECT_EQ(resources->GetModuleBitmap(QStringLiteral("covbmp_onlyB"), int32_t(A)), first);
  EXPECT_EQ(resources->Get_BitmapCount(), 1);
  QString name;
  EXPECT_EQ(resources->GetBitmapItem(0, name), first);
  EXPECT_EQ(name, QStringLiteral("COVBMP_ONLYB"));
  EXPECT_THROW(resources->GetBitmapItem(1, name), EOleException);
}

TEST_F(ResourceManagerServiceTest, AMissingBitmapGivesItsDefaultAndBothNamesAreCached) {
  const int32_t found = resources->GetBitmapWithDefault(QStringLiteral("COVBMP_NOWHERE"), 0, QStringLiteral("COVBMP_ONLYB"));
  EXPECT_NE(found, 0);
  EXPECT_EQ(found, resources->GetBitmap(QStringLiteral("COVBMP_ONLYB")));
  // The missing name is cached as 0 and not as its default's id, so a later plain request does not
  // receive the substitute.
  EXPECT_EQ(resources->GetBitmap(QStringLiteral("COVBMP_NOWHERE")), 0);
  ASSERT_EQ(resources->Get_BitmapCount(), 2);
  QString name;
  EXPECT_EQ(resources->GetBitmapItem(0, name), 0);
  EXPECT_EQ(name, QStringLiteral("COVBMP_NOWHERE"));
  EXPECT_EQ(resources->GetBitmapItem(1, name), found);
  EXPECT_EQ(name, QStringLiteral("COVBMP_ONLYB"));
}

// An empty name is turned away before any search: the default is not used although it exists, and
// neither name enters the cache.
TEST_F(ResourceManagerServiceTest, AnEmptyNameGivesNoneWithoutTryingTheDefault) {
  EXPECT_EQ(resources->GetBitmapWithDefault(QString(), 0, QStringLiteral("COVBMP_ONLYB")), 0);
  EXPECT_EQ(resources->GetBitmap(QString()), 0);
  EXPECT_EQ(resources->Get_BitmapCount(), 0);
}

TEST_F(ResourceManagerServiceTest, BitmapIdsLeaveWithTheService) {
  ComPtr<IOVResourceManagerService> other(static_cast<IOVResourceManagerService*>(new TOVResourceManagerService));
  const int32_t id = other->GetBitmap(QStringLiteral("COVBMP_SHARED"));
  ASSERT_NE(ImageOf(id), nullptr);
  // Drops the last reference to the service. Its bitmap ids end with it, so a caller must not keep
  // one longer than the service.
  other.Reset();
  EXPECT_EQ(ImageOf(id), nullptr);
}

TEST_F(ResourceManagerServiceTest, TheResourceChannelRefreshesTheModules) {
  service->AllServiceLoaded();
  const int32_t before = resources->Get_ModuleCount();
  std::unique_ptr<QLibrary> c(LoadTestModule("C"));
  ComPtr<IOVBroadcastSubscriber> subscriber = QueryTo<IOVBroadcastSubscriber>(resources.get());
  // A broadcast on some other channel must leave the module list alone, even though C is already
  // loaded by now.
  subscriber->ReceiveBroadcast(QStringLiteral("{7C355071-3095-11D3-8FF5-0008C70A56B5}"), nullptr, OleVariant(0));
  EXPECT_EQ(resources->Get_ModuleCount(), before);
  subscriber->ReceiveBroadcast(COVResourceManagerChannel, nullptr, OleVariant(0));
  ASSERT_EQ(resources->Get_ModuleCount(), before + 1);
  bool listed = false;
  // Searched by handle, so the test does not depend on where in the list the new module lands.
  for (int32_t i = 0; i < resources->Get_ModuleCount(); ++i)
    listed = listed || HMODULE(resources->Get_Modules(i)) == ModuleNamed("OVTestModuleC");
  EXPECT_TRUE(listed);
  // The count is now before + 1, so the last valid index is before and this one is just past the
  // end.
  EXPECT_THROW(resources->Get_Modules(before + 1), EOleException);
  c->unload();
}
