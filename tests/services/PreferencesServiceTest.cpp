// The preferences service over a registry of the test's own.

#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/registry/Registry.h"
#include "services/preferences/OVPreferencesService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// A preference known by name alone, without a number. Its mixed case makes the toUpper and toLower
// calls in the tests real changes of spelling.
const QString GuidNamed = QStringLiteral("{9A3C1E51-0C4B-11D3-8FE2-0008C70A56B5} Late Colour");
}

// Drives the service through its interface and compares the result with the registry, read or
// written directly. Failures show up in Dialogs and in the manager's trace, because the calls
// themselves return S_OK even for an unknown id.
class PreferencesServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    service = Init(new TOVPreferencesService);
    preferences = service;
  }
  QString Get(const OleVariant& id) {
    // The starting text shows whether the service fills its out parameter: were it left untouched,
    // a test expecting an empty result would fail.
    QString value = QStringLiteral("not cleared");
    EXPECT_EQ(preferences->GetPreference(id, value), S_OK);
    return value;
  }
  QString GetDef(const OleVariant& id, const QString& defaultValue) {
    QString value;
    EXPECT_EQ(preferences->GetPreferenceDef(id, defaultValue, value), S_OK);
    return value;
  }
  // The root key must be set before the path is opened beneath it. The path has to be the one the
  // service uses, or the direct checks would look at other values. Returning the registry lets a
  // read or write follow in the same expression.
  static TRegistry& Key(TRegistry& registry) {
    registry.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Fennmoor\\Test\\Client\\Preferences"), true));
    return registry;
  }

  TOVPreferencesService* service = nullptr;
  ComPtr<IOVPreferencesService> preferences;
};

TEST_F(PreferencesServiceTest, ReadsByIdOrNameWithDefaultsForEmptyValues) {
  EXPECT_EQ(Get(OleVariant(4)), QString());
  EXPECT_EQ(GetDef(OleVariant(4), QStringLiteral("a")), QStringLiteral("a"));
  // Written by number and read back by name: 1 and "Font Name" lead to the same registry value.
  EXPECT_EQ(preferences->SetPreference(OleVariant(1), QStringLiteral("Arial")), S_OK);
  EXPECT_EQ(Get(OleVariant(QStringLiteral("Font Name"))), QStringLiteral("Arial"));
  EXPECT_EQ(preferences->SetPreference(OleVariant(QStringLiteral("Font Size")), QString()), S_OK);
  EXPECT_EQ(GetDef(OleVariant(2), QStringLiteral("9")), QStringLiteral("9"));  // a stored empty text too
  TRegistry registry;
  EXPECT_EQ(Key(registry).ReadString(QStringLiteral("Font Name")), QStringLiteral("Arial"));
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(PreferencesServiceTest, AnUnknownIdIsShownOnceAndReadsEmpty) {
  EXPECT_EQ(Get(OleVariant(23)), QString());
  EXPECT_EQ(Dialogs, QStringList({WithQtLineBreaks(
                         "An error occured while getting a user preference!\r\rUnknown user preference ID! (23)")}));
  EXPECT_EQ(preferences->SetPreference(OleVariant(0), QStringLiteral("x")), S_OK);
  // QStringList::value gives an empty string when there is no second dialog, so a missing message
  // fails the comparison instead of reading past the end.
  EXPECT_EQ(Dialogs.value(1), WithQtLineBreaks(QStringLiteral(
                                  "An error occured while setting a user preference!\r\rUnknown user preference ID! (0)")));
}

TEST_F(PreferencesServiceTest, ADisabledNameReadsEmptyWithOneWarningButStillWrites) {
  EXPECT_EQ(preferences->SetPreference(OleVariant(GuidNamed), QStringLiteral("255")), S_OK);
  EXPECT_EQ(preferences->DisablePreference(GuidNamed), S_OK);
  // The same name in capitals must not count as a second entry, and the list keeps the spelling
  // given first.
  EXPECT_EQ(preferences->DisablePreference(GuidNamed.toUpper()), S_OK);
  int32_t count = 0;
  EXPECT_EQ(preferences->Get_DisabledCount(count), S_OK);
  EXPECT_EQ(count, 1);
  QString name;
  EXPECT_EQ(preferences->Get_DisabledPreferences(0, name), S_OK);
  EXPECT_EQ(name, GuidNamed);
  bool disabled = false;
  EXPECT_EQ(preferences->IsPreferenceDisabled(GuidNamed.toLower(), disabled), S_OK);
  EXPECT_TRUE(disabled);

  EXPECT_EQ(Get(OleVariant(GuidNamed.toLower())), QString());
  // Compared before the next read, so exactly one trace line belongs to the read above. That read
  // gave an empty text although "255" is stored.
  EXPECT_EQ(Manager->Doubles->Traced, (std::vector<std::pair<int32_t, QString>>{{3, "Accessing a disabled preference."}}));
  EXPECT_EQ(GetDef(OleVariant(GuidNamed), QStringLiteral("7")), QStringLiteral("7"));
  EXPECT_EQ(preferences->SetPreference(OleVariant(GuidNamed), QStringLiteral("128")), S_OK);
  TRegistry registry;
  // Read from the registry directly, because the service would answer with an empty text for the
  // disabled name.
  EXPECT_EQ(Key(registry).ReadString(GuidNamed), QStringLiteral("128"));
}

TEST_F(PreferencesServiceTest, ResetWritesTheTwentyTwoDefaultsAndLeavesNamedOnesAlone) {
  {
    // "Font Style" gets a value beforehand so that the reset has to deal with an existing entry.
    // The block ends this registry object before the service writes.
    TRegistry registry;
    Key(registry).WriteString(GuidNamed, QStringLiteral("kept"));
    registry.WriteString(QStringLiteral("Font Style"), QStringLiteral("fsBold"));
  }
  EXPECT_EQ(preferences->ResetToDefaults(), S_OK);
  TRegistry registry;
  Key(registry);
  QStringList names = registry.GetValueNames();
  names.sort();
  QStringList expected = {GuidNamed};
  for (const TOVPreferenceInfo& info : COVPreferences) {
    expected << QLatin1String(info.name);
    EXPECT_EQ(registry.ReadString(QLatin1String(info.name)), QLatin1String(info.defaultValue)) << info.name;
  }
  expected.sort();
  // Comparing the complete sorted lists shows both that no default is missing and that nothing
  // else was added.
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(registry.ValueExists(QStringLiteral("Font Style")));
  EXPECT_EQ(registry.ReadString(GuidNamed), QStringLiteral("kept"));
  EXPECT_EQ(Dialogs, QStringList({WithQtLineBreaks(GetResMsg(13163))}));
  EXPECT_EQ(Get(OleVariant(5)), QStringLiteral("h"));
}
