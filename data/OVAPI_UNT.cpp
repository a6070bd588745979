// The library's reserved values, result codes and API strings.
//
// - `OVAPI_UNT`: the library's reserved values and result codes as constants, API strings (`char16_t`, null pointer
//   = null string; the library is switched to UTF-16 when `OVOSOrvane20` loads) and their routines. Names handed to
//   the library at once go through the conversion ring (128 slots of 1023 characters; `CreateAPIStrings` refuses
//   more than 128 lines); values, file names and long lists go through owned conversions (`TOVAPIString`,
//   `TOVAPIStrings`) of any length. `LoadDataStr` reads the library's string table (10401-10407).

#include "data/OVAPI_UNT.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/com/Exceptions.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StringLists.h"

namespace {

constexpr int32_t kRingSlots = 128;
constexpr int32_t kRingSlotChars = 1024;  // the last one for the terminator

// Names handed to the library at once, converted on the GUI thread.
char16_t g_ring[kRingSlots][kRingSlotChars];
int32_t g_ringIndex = 0;

PAPIString ToRing(QStringView text) {
  char16_t* slot = g_ring[g_ringIndex];
  const qsizetype length = std::min<qsizetype>(text.size(), kRingSlotChars - 1);
  std::copy_n(text.utf16(), length, slot);  // an empty view may have no data at all
  slot[length] = 0;
  g_ringIndex = (g_ringIndex + 1) % kRingSlots;
  return slot;
}

PAPIString Safe(PAPIString text) { return text ? text : u""; }

char16_t Folded(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// Duplicated strings: a size word (the block's bytes), then the text.
constexpr size_t kSizeWord = sizeof(uint32_t);

}  // namespace

QString LoadDataStr(int32_t id) {
  for (HMODULE m : EnumModules())
    if (ModuleName(m) == QLatin1String("OVOSOrvane20")) return LoadResourceString(FindResourceHInstance(m), id);
  return {};
}

bool ConvertToBoolean(int32_t value) { return value != 0; }

TOVAPIBoolean ConvertToAPIBoolean(bool value) { return value ? ovapiTrue : ovapiFalse; }

bool IsAPIStringNull(PAPIString text) { return text == COVAPIInvalidString; }

int32_t APIStringLength(PAPIString text) { return int32_t(std::char_traits<char16_t>::length(Safe(text))); }

char16_t* APIStringLCopy(char16_t* destination, PAPIString source, int32_t count) {
  if (count > 0) std::memmove(destination, source, size_t(count) * sizeof(char16_t));
  return destination;
}

int32_t APIStringLICompare(PAPIString a, PAPIString b, int32_t maximum) {
  a = Safe(a);
  b = Safe(b);
  for (int32_t i = 0; i < maximum; ++i) {
    const char16_t ca = Folded(a[i]), cb = Folded(b[i]);
    if (ca != cb) return int32_t(ca) - int32_t(cb);
    if (b[i] == 0) break;
  }
  return 0;
}

int32_t APIStringICompare(PAPIString a, PAPIString b) {
  return APIStringLICompare(a, b, APIStringLength(b) + 1);
}

char16_t* DuplicateAPIString(PAPIString text) {
  if (!text) return nullptr;
  const int32_t length = APIStringLength(text);
  const size_t size = kSizeWord + sizeof(char16_t) * size_t(length + 1);
  auto* block = static_cast<char*>(std::calloc(1, size));
  if (!block) throw std::bad_alloc();
  const auto sizeWord = uint32_t(size);
  std::memcpy(block, &sizeWord, kSizeWord);
  auto* copy = reinterpret_cast<char16_t*>(block + kSizeWord);
  std::memcpy(copy, text, sizeof(char16_t) * size_t(length));
  return copy;
}

void FreeAPIString(PAPIString text) {
  if (text) std::free(const_cast<char*>(reinterpret_cast<const char*>(text)) - kSizeWord);
}

PAPIString APIStringScan(PAPIString text, char16_t character) {
  if (!text) return nullptr;
  for (PAPIString p = text;; ++p) {
    if (*p == character) return p;
    if (*p == 0) return nullptr;
  }
}

int32_t APIStringSubIndex(PAPIString start, PAPIString position) { return int32_t(position - start); }

QByteArray ConvertAPIStringToString(PAPIString text) { return ConvertAPIStringToWideString(text).toUtf8(); }

QString ConvertAPIStringToWideString(PAPIString text) { return text ? QString::fromUtf16(text) : QString(); }

PAPIString ConvertStringToAPIString(const QByteArray& text) { return ToRing(QString::fromUtf8(text)); }

PAPIString ConvertPCharToAPIString(const char* text) { return ToRing(QString::fromUtf8(text ? text : "")); }

PAPIString ConvertWideStringToAPIString(const QString& text) { return ToRing(text); }

void AddAPIStrings(TStrings& list, int32_t count, const OAString* strings) {
  for (int32_t i = 0; i < count; ++i) list.Add(ConvertAPIStringToWideString(strings[i]));
}

OAString* CreateAPIStrings(const TStrings& list) {
  if (list.Count() == 0) return nullptr;
  if (list.Count() > kRingSlots)
    throw EListError(QStringLiteral("Too many strings for the library at once (%1, at most %2)")
                         .arg(list.Count())
                         .arg(kRingSlots));
  auto* strings = new OAString[size_t(list.Count())];
  for (int32_t i = 0; i < list.Count(); ++i) strings[i] = ConvertWideStringToAPIString(list.Strings(i));
  return strings;
}

void DestroyAPIStrings(int32_t count, OAString*& strings) {
  delete[] strings;
  strings = nullptr;
}

TOVAPIStrings::TOVAPIStrings(const QStringList& texts) : m_texts(texts) {
  m_pointers.reserve(size_t(m_texts.size()));
  for (const QString& text : m_texts) m_pointers.push_back(text.utf16());
}
