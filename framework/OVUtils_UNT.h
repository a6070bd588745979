#pragma once
// The framework's free routines. The typed value text turns a variant of a
// simple type into one registry string and back ("i_42", "f_1.5", "w_text",
// ...); stored texts must keep reading back, so its prefixes and number forms
// never change. The others: deleting a registry key tree, command-line
// switches, the lateness colour of the delivery analyses, variant arrays and
// tokens, grid columns, popup menus, period overlap, floating bounds on the screen, a module's version strings and build date, GUID
// texts, and timing and debugging calls kept for their callers.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <exception>

#include "foundation/QVersionInfo.h"
#include "ovframework20_export.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"

class OleVariant;
class TPopupMenu;
class TStringGrid;
class TStrings;

// What a safecall trap reports of a caught exception: its class, its text and
// whether it is silent. A thrown object outside the Exception family is named
// by its class; no address is ever shown.
struct TSafeCallExceptionInfo {
  QString exceptionClass;
  QString message;
  bool silent = false;
};
OVFRAMEWORK20_EXPORT TSafeCallExceptionInfo DescribeSafeCallException(const std::exception_ptr& error);

// Stored bounds of a floating window fitted to the primary screen: wider or
// taller than the screen takes its size at 0, otherwise moved inside it.
OVFRAMEWORK20_EXPORT QRect FloatingBoundsOnScreen(int left, int top, int width, int height);

// The typed value text: "v_empty", "v_null", "i_" (16- and 32-bit integers),
// "f_" (single, double, currency), "d_" (date as its day number), "w_" (wide
// string), "b_" ("-1" or "0"), "s_" (8-bit string); numbers always with ".".
// Raises Exception "Unsupported variant type!" for any other type.
OVFRAMEWORK20_EXPORT QString VariantToRegistryString(const OleVariant& value);
// The value a typed value text stands for; an empty text is Empty. Only the
// prefix's first letter counts. Raises Exception "Bad type format!" for an
// unknown prefix or "v_" word, EConvertError for a number that does not read.
OVFRAMEWORK20_EXPORT OleVariant RegistryStringToVariant(const QString& text);

// Deletes the key below HKEY_CURRENT_USER with all its subkeys; nothing for
// an empty path or a missing key.
OVFRAMEWORK20_EXPORT void DeleteRegistryKeys(const QString& keyPath);

// The first program argument (after the program itself) that contains name,
// compared in upper case; empty when none does or name is empty.
OVFRAMEWORK20_EXPORT QString FindCommandLineParam(const QString& name);
// When that argument begins with name, value becomes the rest of it and the
// result is true; otherwise value stays as it was.
OVFRAMEWORK20_EXPORT bool ExtractCommandLineParam(const QString& name, QString& value);
// The same over arguments as the program gets them (the program's path first).
OVFRAMEWORK20_EXPORT QString FindCommandLineParam(const QString& name, const QStringList& arguments);
OVFRAMEWORK20_EXPORT bool ExtractCommandLineParam(const QString& name, QString& value, const QStringList& arguments);

// The shade of a lateness value (seconds, positive late, negative early):
// white while its whole days are within threshold, else the positive or
// negative colour, lighter the nearer the value is to the threshold and full
// at the extreme (seconds too). An extreme within the threshold counts as
// reached one day past it.
OVFRAMEWORK20_EXPORT TColor ComputeLatenessColor(double value, double positiveExtreme, double negativeExtreme,
                                                 int32_t threshold, int32_t step, TColor positiveColor,
                                                 TColor negativeColor);

// Fits every column, fixed ones too, to its widest line of text plus 8
// pixels and spreads the width the grid has to spare over the columns.
OVFRAMEWORK20_EXPORT void AutoSizeGridCols(TStringGrid* grid);

// Deletes and frees the top-level items from last down to first (-1: the
// first item, or the last), each after its own sub-items.
OVFRAMEWORK20_EXPORT void ClearPopupMenu(TPopupMenu* menu, int32_t firstIndex, int32_t lastIndex);

// An array whose first dimension runs from 0 to -1.
OVFRAMEWORK20_EXPORT bool VarIsEmptyArray(const OleVariant& value);
// Whether a wide-string element of the array's first dimension equals text.
OVFRAMEWORK20_EXPORT bool StringInVariantArray(const QString& text, const OleVariant& array, bool caseSensitive);
// The list's strings as an array of wide strings from 0; no list or an empty
// one gives an empty variant array.
OVFRAMEWORK20_EXPORT OleVariant MakeVariantFromStringList(const TStrings* list);

// Takes the token before the first delimiter from the front of the trimmed
// text (the whole text without one) and, unless peeking, leaves the rest in
// text.
OVFRAMEWORK20_EXPORT QString GetNextToken(QString& text, const QString& delimiters, bool peek);

// Whether two periods overlap; an end of 0 means the period has no end.
OVFRAMEWORK20_EXPORT bool CheckPeriodOverlapping(TDateTime start1, TDateTime end1, TDateTime start2,
                                                 TDateTime end2);

// One string of the module's version information; empty when it has none.
OVFRAMEWORK20_EXPORT QString GetModuleInfo(HMODULE module, TInfoType infoType);
// The build moment of its build number (YYYYDDDHHMM); 0 without one. Raises
// EConvertError when the digits do not read.
OVFRAMEWORK20_EXPORT TDateTime GetModuleBuildDate(HMODULE module);
// The same, given a resource module, for the loaded module it serves (a
// module without a language module serves itself).
OVFRAMEWORK20_EXPORT QString GetResourceModuleInfo(HMODULE module, TInfoType infoType);
OVFRAMEWORK20_EXPORT TDateTime GetResourceModuleBuildDate(HMODULE module);

OVFRAMEWORK20_EXPORT bool IsValidGUID(const QString& text);

// The processor's time-stamp counter.
OVFRAMEWORK20_EXPORT int64_t RDTSC();
// The value with the locale's thousands separators, no decimals.
OVFRAMEWORK20_EXPORT QString CompToStr(int64_t value);

// Kept so that callers may keep their calls: they do nothing.
inline void Debug(const QString&) {}
inline void Debug(int32_t) {}
inline void Debug(const char*) {}
inline void Debug(double) {}
inline void Debug(const TStrings*) {}
inline void BreakIf(bool) {}
