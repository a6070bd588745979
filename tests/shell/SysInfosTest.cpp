// The system information service as an inner object of a controller.

#include "framework/OVContainerForm_FRM.h"
#include "shell/OVSysInfos_O.h"
#include "tests/shell/ShellTestSupport.h"

// Each test gets a fresh controller with the service attached as an inner object and reaches it
// only by querying the controller's identity, so the lookup is exercised along with the answers.
// The identity pointer is taken before the controller clears its self reference. The service gets
// the profile through a callback bound to the fixture, so a test changes the answer by setting the
// field.
class SysInfosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* controller = new TOVFormControler(nullptr);
    new TOVSysInfosInnerObject(controller, [this] { return profile; });
    identity = controller->GetUnknown();
    controller->ClearSelfReference();
    infos = QueryTo<IOVSysInfosService>(identity.get());
    ASSERT_TRUE(infos);
  }
  QString profile;
  ComPtr<IUnknown> identity;
  ComPtr<IOVSysInfosService> infos;
};

TEST_F(SysInfosTest, FixedNamesKeysAndTheProfileOfTheWindow) {
  EXPECT_EQ(infos->Get_ProductName(), QStringLiteral("Fennmoor Quorvin"));
  EXPECT_EQ(infos->Get_ClientRegistryKey(),
            QStringLiteral("\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client"));
  EXPECT_EQ(infos->Get_PreferencesKeyName(), QStringLiteral("Preferences"));
  EXPECT_TRUE(infos->Get_HelpFile().endsWith(QStringLiteral("/documentation/QuorvinHlp.chm")));
  EXPECT_EQ(infos->Get_UserRegistryProfile(), QString());
  // The callback runs on each call, so the same service object gives the new value without being
  // created again.
  profile = QStringLiteral("\\Planner");
  EXPECT_EQ(infos->Get_UserRegistryProfile(), QStringLiteral("\\Planner"));
}

TEST_F(SysInfosTest, TheStoreKeepsCopiesByExactKey) {
  infos->SetAppRegistryValue(QStringLiteral("Key"), OleVariant(1));
  infos->SetAppRegistryValue(QStringLiteral("Key"), OleVariant(2));
  EXPECT_EQ(infos->GetAppRegistryValue(QStringLiteral("Key")).ToInteger(), 2);
  // Case counts in keys: "key" finds nothing and gives an empty variant, although "Key" holds 2.
  EXPECT_TRUE(infos->GetAppRegistryValue(QStringLiteral("key")).IsEmpty());
}

TEST_F(SysInfosTest, PagesAreListedOnceInOrderOfFirstRegistration) {
  const QString a = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
  const QString b = QStringLiteral("{22222222-2222-2222-2222-222222222222}");
  infos->RegisterPreferencesPage(a);
  infos->RegisterPreferencesPage(b);
  infos->RegisterPreferencesPage(a);
  infos->RegisterAdministrationPage(b);
  // The page lists sit in the same store, each one string of ids joined without a separator.
  // Registering a, b, a leaves a + b.
  EXPECT_EQ(infos->GetAppRegistryValue(QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}")).ToString(), a + b);
  EXPECT_EQ(infos->GetAppRegistryValue(QStringLiteral("{287A5681-A4E7-11D2-9BDA-00805F4955AC}")).ToString(), b);
}

TEST_F(SysInfosTest, UIDsCountFromOneAndAllocationInfoPastTheCountIsGone) {
  EXPECT_EQ(infos->Get_GenUID(), 1);
  EXPECT_EQ(infos->Get_GenUID(), 2);
  EXPECT_EQ(infos->Get_GenUID(), 3);
  QString address, callStack;
  // The count is the first index past the end.
  infos->GetAllocationInfo(infos->Get_AllocationInfoCount(), address, callStack);
  EXPECT_EQ(address, QStringLiteral("Info has been removed."));
  EXPECT_EQ(callStack, QStringLiteral("Info has been removed."));
}
