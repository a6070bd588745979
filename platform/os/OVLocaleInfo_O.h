#pragma once
// Windows locale ids (LCIDs) and the three-letter language abbreviations the
// system reads for them (the platform's LOCALE_SABBREVLANGNAME), from a table
// of the locales the product is used in. The user's and the system's default
// locale stand for the current QLocale.

#include <QtCore/QString>
#include <cstdint>
#include <functional>

#include "ovorvane20_export.h"

class QLocale;

constexpr int32_t LOCALE_USER_DEFAULT = 0x0400;
constexpr int32_t LOCALE_SYSTEM_DEFAULT = 0x0800;

// "ENU" for 1033, "DEU" for 1031 ...; the default locales give the current
// QLocale's code; empty for an id the table does not hold.
OVORVANE20_EXPORT QString GetLocaleLanguageAbbreviation(int32_t localeId);
// The locale id of a QLocale: its language and territory, else the first id
// of its language; 1033 for the C locale and a language the table does not hold.
OVORVANE20_EXPORT int32_t LocaleIdOfLocale(const QLocale& locale);
// The locales installed on the machine (the table's), each as the
// hexadecimal text of its id ("0407"), in the table's order.
OVORVANE20_EXPORT void EnumInstalledLocales(const std::function<void(const QString& hexId)>& visit);
// The long language name of a locale id, "German (Germany)"; the default
// locales give the current QLocale's; empty for an id the table does not hold.
OVORVANE20_EXPORT QString GetLocaleLanguageName(int32_t localeId);
