/*
 * Maps between Qt locales and numeric Windows locale ids through one constant table, and gives the
 * abbreviation, the English name or the hexadecimal text of each id. Lookups are linear scans in
 * table order, which also decides the fallback for a language without its exact territory. The two
 * default ids are first turned into a table id through the current QLocale, so they share the
 * ordinary lookup.
 */
#include "platform/os/OVLocaleInfo_O.h"

#include <QtCore/QLocale>
#include <iterator>

namespace {

// One table row. Each id occurs once, so a lookup by id can stop at the first match; a language
// may have several rows, and those must keep the main locale first.
struct TLocaleEntry {
  int32_t id;
  QLocale::Language language;
  QLocale::Territory territory;
  const char* abbreviation;
};

// The first id of a language is its main locale.
const TLocaleEntry kLocales[] = {
    {1033, QLocale::English, QLocale::UnitedStates, "ENU"},
    {2057, QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {3081, QLocale::English, QLocale::Australia, "ENA"},
    {4105, QLocale::English, QLocale::Canada, "ENC"},
    {1031, QLocale::German, QLocale::Germany, "DEU"},
    {3079, QLocale::German, QLocale::Austria, "DEA"},
    {2055, QLocale::German, QLocale::Switzerland, "DES"},
    {1036, QLocale::French, QLocale::France, "FRA"},
    {3084, QLocale::French, QLocale::Canada, "FRC"},
    {2060, QLocale::French, QLocale::Belgium, "FRB"},
    {4108, QLocale::French, QLocale::Switzerland, "FRS"},
    {3082, QLocale::Spanish, QLocale::Spain, "ESN"},
    {2058, QLocale::Spanish, QLocale::Mexico, "ESM"},
    {1040, QLocale::Italian, QLocale::Italy, "ITA"},
    {1043, QLocale::Dutch, QLocale::Netherlands, "NLD"},
    {2067, QLocale::Dutch, QLocale::Belgium, "NLB"},
    {1046, QLocale::Portuguese, QLocale::Brazil, "PTB"},
    {2070, QLocale::Portuguese, QLocale::Portugal, "PTG"},
    {1053, QLocale::Swedish, QLocale::Sweden, "SVE"},
    {1030, QLocale::Danish, QLocale::Denmark, "DAN"},
    {1044, QLocale::NorwegianBokmal, QLocale::Norway, "NOR"},
    {1035, QLocale::Finnish, QLocale::Finland, "FIN"},
    {1045, QLocale::Polish, QLocale::Poland, "PLK"},
    {1029, QLocale::Czech, QLocale::CzechRepublic, "CSY"},
    {1038, QLocale::Hungarian, QLocale::Hungary, "HUN"},
    {1049, QLocale::Russian, QLocale::Russia, "RUS"},
    {1055, QLocale::Turkish, QLocale::Turkey, "TRK"},
    {1041, QLocale::Japanese, QLocale::Japan, "JPN"},
    {1042, QLocale::Korean, QLocale::SouthKorea, "KOR"},
    {2052, QLocale::Chinese, QLocale::China, "CHS"},
    {1028, QLocale::Chinese, QLocale::Taiwan, "CHT"},
};

}  // namespace

// An exact language and territory match wins at once, else the first row seen for the language.
// German in Switzerland gives 2055; German in Luxembourg has no row and gives 1031.
int32_t LocaleIdOfLocale(const QLocale& locale) {
  const TLocaleEntry* sameLanguage = nullptr;
  for (const TLocaleEntry& entry : kLocales) {
    if (entry.language != locale.language()) continue;
    if (entry.territory == locale.territory()) return entry.id;
    if (!sameLanguage) sameLanguage = &entry;
  }
  return sameLanguage ? sameLanguage->id : 1033;
}

// A default id never ends in the empty result, because LocaleIdOfLocale returns only ids the table
// holds, 1033 included.
QString GetLocaleLanguageAbbreviation(int32_t localeId) {
  if (localeId == LOCALE_USER_DEFAULT || localeId == LOCALE_SYSTEM_DEFAULT) localeId = LocaleIdOfLocale(QLocale());
  for (const TLocaleEntry& entry : kLocales)
    if (entry.id == localeId) return QString::fromLatin1(entry.abbreviation);
  return {};
}

// Pads to four digits and raises the case, since arg writes lowercase hex: 3082 becomes "0c0a",
// then "0C0A". An empty visit throws std::bad_function_call.
void EnumInstalledLocales(const std::function<void(const QString& hexId)>& visit) {
  for (const TLocaleEntry& entry : kLocales)
    visit(QStringLiteral("%1").arg(entry.id, 4, 16, QLatin1Char('0')).toUpper());
}

QString GetLocaleLanguageName(int32_t localeId) {
  if (localeId == LOCALE_USER_DEFAULT || localeId == LOCALE_SYSTEM_DEFAULT) localeId = LocaleIdOfLocale(QLocale());
  for (const TLocaleEntry& entry : kLocales)
    if (entry.id == localeId)
      return QLocale::languageToString(entry.language) + QStringLiteral(" (") +
             QLocale::territoryToString(entry.territory) + u')';
  return {};
}
