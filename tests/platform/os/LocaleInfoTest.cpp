// Locale ids and their three-letter language abbreviations.

#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include "platform/os/OVLocaleInfo_O.h"

namespace {

// Checks that locale ids give the expected language abbreviations and names, and that the user and
// system default ids follow QLocale's current default. That default belongs to the whole process,
// so the tests that change it save it first and put it back at the end.
TEST(LocaleInfoTest, AbbreviationsOfLocaleIds) {
  const std::pair<int32_t, const char*> cases[] = {
      {1033, "ENU"}, {2057, "ENG"}, {1031, "DEU"}, {1036, "FRA"}, {3082, "ESN"}, {1041, "JPN"}, {12345, ""}};
  for (const auto& [id, code] : cases) EXPECT_EQ(GetLocaleLanguageAbbreviation(id), QLatin1String(code)) << id;
}

TEST(LocaleInfoTest, TheDefaultLocalesAreTheCurrentOne) {
  // A default-constructed QLocale takes the current default, so this has to come before the first
  // setDefault.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
  EXPECT_EQ(GetLocaleLanguageAbbreviation(LOCALE_USER_DEFAULT), QStringLiteral("DEA"));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Belgium));
  EXPECT_EQ(GetLocaleLanguageAbbreviation(LOCALE_SYSTEM_DEFAULT), QStringLiteral("DEU")) << "the language's main locale";
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(GetLocaleLanguageAbbreviation(LOCALE_USER_DEFAULT), QStringLiteral("ENU"));
  // A language without an id of its own here falls back to 1033, the id that gives "ENU".
  EXPECT_EQ(LocaleIdOfLocale(QLocale(QLocale::Swahili)), 1033);
  QLocale::setDefault(saved);
}

TEST(LocaleInfoTest, InstalledLocalesAndTheirLanguageNames) {
  QStringList hexIds;
  EnumInstalledLocales([&](const QString& hexId) { hexIds << hexId; });
  ASSERT_GE(hexIds.size(), 3);
  // The ids come as four hexadecimal digits: "0409" is 1033 and "0809" is 2057. Only the first
  // three are compared, so the list may grow behind them.
  EXPECT_EQ(hexIds.mid(0, 3), (QStringList{"0409", "0809", "0C09"}));
  const std::pair<int32_t, const char*> cases[] = {
      {1033, "English (United States)"}, {1031, "German (Germany)"}, {2055, "German (Switzerland)"}, {12345, ""}};
  for (const auto& [id, name] : cases) EXPECT_EQ(GetLocaleLanguageName(id), QLatin1String(name)) << id;
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
  EXPECT_EQ(GetLocaleLanguageName(LOCALE_USER_DEFAULT), QStringLiteral("French (Canada)"));
  QLocale::setDefault(saved);
}

}  // namespace
