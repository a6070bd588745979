// Framework utilities.
//
// - The typed value text (`VariantToRegistryString`/`RegistryStringToVariant`, "i_", "f_", "d_", "w_", "b_", "s_",
//   "v_empty", "v_null") is a stored format: numbers are written and read with a "." format set of its own (no
//   process-wide setting changes), floats in the general 15-digit form, wide strings stored as they are (Unicode).
// - `ComputeLatenessColor` takes an extreme within the threshold as reached at the first step past it (no zero or
//   negative divisor). `CompToStr` groups the digits itself, so 64-bit counters stay exact.
// - Command-line lookups have overloads over a given argument list (the program's path first) for tests.

#include "framework/OVUtils_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <cmath>
#include <x86intrin.h>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/ColorModels_UNT.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/com/ComTypes.h"
#include "platform/com/SafeCall.h"
#include "platform/com/Variant.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringLists.h"

namespace {

// The typed value text writes and reads "." whatever the user's locale, with
// settings of its own: nothing process-wide changes while it runs.
const TFormatSettings& DotSettings() {
  static const TFormatSettings settings;  // the English (United States) set: "." decimals
  return settings;
}

QString FloatText(double value) { return FloatToStr(value, DotSettings()); }
double TextFloat(const QString& text) { return StrToFloat(text, DotSettings()); }

}  // namespace

QString VariantToRegistryString(const OleVariant& value) {
  switch (value.VarType()) {
    case varEmpty: return QStringLiteral("v_empty");
    case varNull: return QStringLiteral("v_null");
    case varSmallint:
    case varInteger: return QStringLiteral("i_") + QString::number(value.ToInteger());
    case varSingle:
    case varDouble: return QStringLiteral("f_") + FloatText(value.ToDouble());
    case varCurrency: return QStringLiteral("f_") + FloatText(value.ToCurrency().ToDouble());
    case varDate: return QStringLiteral("d_") + FloatText(value.ToDate());
    // Wide strings are stored as they are: the registry keeps Unicode, so no
    // character is lost to an 8-bit code page.
    case varOleStr: return QStringLiteral("w_") + value.ToString();
    case varBoolean: return value.ToBool() ? QStringLiteral("b_-1") : QStringLiteral("b_0");
    case varString: return QStringLiteral("s_") + QString::fromUtf8(value.ToAnsiString());
    default: throw Exception(QStringLiteral("Unsupported variant type!"));
  }
}

OleVariant RegistryStringToVariant(const QString& text) {
  if (text.isEmpty()) return {};
  // The second character of the prefix is not looked at.
  const QString rest = text.mid(2);
  switch (text[0].unicode()) {
    case u'b': return OleVariant(rest == QLatin1String("-1"));
    case u'd': return OleVariant::FromDate(TextFloat(rest));
    case u'f': return OleVariant(TextFloat(rest));
    case u'i': return OleVariant(StrToInt(rest));
    case u's': return OleVariant::FromAnsiString(rest.toUtf8());
    case u'w': return OleVariant(rest);
    case u'v':
      if (rest == QLatin1String("empty")) return {};
      if (rest == QLatin1String("null")) return OleVariant::Null();
      break;
    default: break;
  }
  throw Exception(QStringLiteral("Bad type format!"));
}

void DeleteRegistryKeys(const QString& keyPath) {
  QString path = keyPath;
  if (path.endsWith(u'\\')) path.chop(1);
  if (path.isEmpty()) return;
  // From the root whatever the path looks like.
  const QString absolute = path.startsWith(u'\\') ? path : u'\\' + path;
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(absolute)) return;
  const QStringList names = registry.GetKeyNames();
  registry.CloseKey();
  for (const QString& name : names) DeleteRegistryKeys(absolute + u'\\' + name);
  registry.DeleteKey(absolute);
}

QString FindCommandLineParam(const QString& name, const QStringList& arguments) {
  if (name.isEmpty()) return {};
  const QString wanted = name.toUpper();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].toUpper().contains(wanted)) return arguments[i];
  return {};
}

bool ExtractCommandLineParam(const QString& name, QString& value, const QStringList& arguments) {
  const QString argument = FindCommandLineParam(name, arguments);
  if (argument.isEmpty() || !argument.toUpper().startsWith(name.toUpper())) return false;
  value = argument.mid(name.size());
  return true;
}

QString FindCommandLineParam(const QString& name) {
  return FindCommandLineParam(name, QCoreApplication::arguments());
}

bool ExtractCommandLineParam(const QString& name, QString& value) {
  return ExtractCommandLineParam(name, value, QCoreApplication::arguments());
}

TColor ComputeLatenessColor(double value, double positiveExtreme, double negativeExtreme, int32_t threshold,
                            int32_t step, TColor positiveColor, TColor negativeColor) {
  const double valueDays = std::trunc(value / 86400);
  if (std::abs(valueDays) < threshold) return TColor(0xFFFFFF);
  const bool late = valueDays >= threshold;
  const double extremeDays = std::trunc((late ? positiveExtreme : negativeExtreme) / 86400);
  const double stepDays = step < 1 ? 1 : step;
  const double reached = std::ceil((std::abs(valueDays) - threshold + 1) / stepDays);
  // An extreme within the threshold would give a zero or negative divisor:
  // it counts as reached at the first step past the threshold.
  const double full = std::max(1.0, std::ceil((std::abs(extremeDays) - threshold + 1) / stepDays));
  const double ratio = reached / full;
  if (ratio == 0)
    LocMessageDlg(QStringLiteral("Internal Error! Nul lateness ratio in ComputeLatenessColor."), mtInformation,
                  {mbOK}, 0);
  TColorMixer mixer(late ? positiveColor : negativeColor);
  const double lightness = mixer.HLSLightness();
  mixer.SetHLSLightness(lightness + (1 - lightness) * (1 - ratio));
  return mixer.Color();
}

void AutoSizeGridCols(TStringGrid* grid) {
  if (!grid || grid->ColCount() == 0) return;
  const QFontMetrics metrics(grid->font());
  TStringList lines;
  int total = 0;
  for (int col = 0; col < grid->ColCount(); ++col) {
    int width = 0;
    for (int row = 0; row < grid->RowCount(); ++row) {
      lines.SetText(grid->Cells(col, row));
      for (int i = 0; i < lines.Count(); ++i) width = std::max(width, metrics.horizontalAdvance(lines.Strings(i)) + 8);
    }
    grid->SetColWidths(col, width);
    total += width;
  }
  const int spare = (grid->Width() - 8 - total) / grid->ColCount();
  if (spare > 0)
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetColWidths(col, grid->ColWidths(col) + spare);
}

namespace {

// Deletes and frees the item's sub-items, depth first, always the first one.
void FreeSubItems(TMenuItem& item) {
  while (item.Count() > 0) {
    TMenuItem* sub = item.Items(0);
    FreeSubItems(*sub);
    item.Delete(0);
    sub->Free();
  }
}

}  // namespace

void ClearPopupMenu(TPopupMenu* menu, int32_t firstIndex, int32_t lastIndex) {
  if (!menu || menu->Items()->Count() == 0) return;
  TMenuItem& items = *menu->Items();
  const int32_t first = firstIndex == -1 ? 0 : firstIndex;
  const int32_t last = lastIndex == -1 ? items.Count() - 1 : lastIndex;
  if (last < first) return;
  // An index outside the menu raises before anything is deleted.
  items.Items(first);
  items.Items(last);
  for (int32_t i = last; i >= first; --i) {
    TMenuItem* item = items.Items(i);
    FreeSubItems(*item);
    items.Delete(i);
    item->Free();
  }
}

bool VarIsEmptyArray(const OleVariant& value) {
  return value.IsArray() && value.ArrayLowBound(1) == 0 && value.ArrayHighBound(1) == -1;
}

bool StringInVariantArray(const QString& text, const OleVariant& array, bool caseSensitive) {
  if (!array.IsArray() || VarIsEmptyArray(array)) return false;
  for (int32_t i = array.ArrayLowBound(1); i <= array.ArrayHighBound(1); ++i) {
    const OleVariant element = array.GetElement(i);
    if (element.VarType() != varOleStr) continue;
    if (caseSensitive ? element == OleVariant::FromAnsiString(text.toUtf8())
                      : AnsiCompareText(element.ToString(), text) == 0)
      return true;
  }
  return false;
}

OleVariant MakeVariantFromStringList(const TStrings* list) {
  if (!list || list->Count() == 0) return VarArrayCreate({0, -1}, varVariant);
  OleVariant result = VarArrayCreate({0, list->Count() - 1}, varOleStr);
  for (int i = 0; i < list->Count(); ++i) result.PutElement(i, list->Strings(i));
  return result;
}

QString GetNextToken(QString& text, const QString& delimiters, bool peek) {
  // Trim drops blanks and control characters, as the platform's Trim does.
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  QString rest = text.mid(first, last - first);
  QString token;
  if (!rest.isEmpty() && !delimiters.isEmpty()) {
    qsizetype at = 0;
    while (at < rest.size() && !delimiters.contains(rest[at])) ++at;
    token = rest.left(at);
    rest = at < rest.size() ? rest.mid(at + 1) : QString();
  }
  if (!peek) text = rest;
  return token;
}

bool CheckPeriodOverlapping(TDateTime start1, TDateTime end1, TDateTime start2, TDateTime end2) {
  const bool zeroA = start1 == end1, zeroB = start2 == end2;
  if (zeroA && !zeroB) return false;
  const bool zero = zeroA || zeroB;
  if (start1 >= start2 && (start1 < end2 || (start1 == end2 && zero) || end2 == 0)) return true;
  if (start2 >= start1 && (start2 < end1 || (start2 == end1 && zero) || end1 == 0)) return true;
  return false;
}

QString GetModuleInfo(HMODULE module, TInfoType infoType) {
  const QString path = GetModuleFileNameWithPath(module);
  if (path.isEmpty()) return {};
  TQVersionInfo info(nullptr);
  info.SetInfoType(infoType);
  info.SetPath(path);
  const QString text = info.InfoValue();
  for (const char* none : {"No info in this module!", "Error retrieving info!", "No Info of this type!"})
    if (text == QLatin1String(none)) return {};
  return text;
}

TDateTime GetModuleBuildDate(HMODULE module) {
  const QString number = GetModuleInfo(module, itBuildNumber);
  if (number.isEmpty()) return 0;
  const int year = StrToInt(number.mid(0, 4));
  const int day = StrToInt(number.mid(4, 3));
  const int hour = StrToInt(number.mid(7, 2));
  const int minute = StrToInt(number.mid(9, 2));
  return EncodeDate(year, 1, 1) + (day - 1) + (hour * 60 + minute) / 1440.0;
}

QString GetResourceModuleInfo(HMODULE module, TInfoType infoType) {
  return GetModuleInfo(GetModule(module), infoType);
}

TDateTime GetResourceModuleBuildDate(HMODULE module) { return GetModuleBuildDate(GetModule(module)); }

bool IsValidGUID(const QString& text) {
  TGUID guid;
  return TryStringToGUID(text, guid);
}

int64_t RDTSC() { return int64_t(__rdtsc()); }

QString CompToStr(int64_t value) {
  // Grouped by hand: a double would round counters above 2^53.
  const QString digits = QString::number(value < 0 ? -uint64_t(value) : uint64_t(value));
  QString text;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += FormatSettings().ThousandSeparator;
    text += digits[i];
  }
  return value < 0 ? u'-' + text : text;
}

TSafeCallExceptionInfo DescribeSafeCallException(const std::exception_ptr& error) {
  TSafeCallExceptionInfo info;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    info.exceptionClass = e.ClassName();
    info.message = e.Message();
    info.silent = IsSilentExceptionObject(e);
  } catch (const TObject& o) {
    info.exceptionClass = o.ClassName();
    info.message = info.exceptionClass;
  } catch (const std::exception& e) {
    info.exceptionClass = QStringLiteral("std::exception");
    info.message = QString::fromUtf8(e.what());
  } catch (...) {
    info.exceptionClass = QStringLiteral("unknown");
  }
  return info;
}

QRect FloatingBoundsOnScreen(int left, int top, int width, int height) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  if (width > screen.width()) width = screen.width(), left = 0;
  if (height > screen.height()) height = screen.height(), top = 0;
  left = std::max(left, 0);
  top = std::max(top, 0);
  if (left + width + 1 > screen.width() - 1) left = screen.width() - width;
  if (top + height + 1 > screen.height() - 1) top = screen.height() - height;
  return {left, top, width, height};
}
