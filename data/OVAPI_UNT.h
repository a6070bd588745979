#pragma once
// The object server's client library in the data layer's terms: its reserved
// values and result codes as named constants, its booleans, and API strings
// (zero-terminated UTF-16, the null pointer being the null string) with the
// conversions between them and the program's strings.
//
// Two kinds of conversion into API strings:
// - the conversion ring, for names handed to the library at once: 128 slots
//   of 1023 characters, reused in turn, so a ring string stays valid for 128
//   further conversions and a longer text is cut;
// - owned conversions (TOVAPIString, TOVAPIStrings), for values and long
//   lists: any length, valid as long as their holder.
//
// 8-bit strings are in the system's code page, UTF-8.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "ovosorvane20_export.h"

class TStrings;

// Result codes.
constexpr int32_t COVAPINotImplemented = OA_NOT_IMPLEMENTED;
// Also: a mandatory argument is missing.
constexpr int32_t COVAPIUndefined = OA_UNDEFINED;
constexpr int32_t COVAPIInvalidHandle = OA_INVALID_HANDLE;
constexpr int32_t COVAPIOutOfBounds = OA_OUT_OF_BOUNDS;
constexpr int32_t COVAPICommunicationException = OA_COMMUNICATION_EXCEPTION;
constexpr int32_t COVAPIInvalidCondition = OA_INVALID_CONDITION;
constexpr int32_t COVAPIInvalidServerVersion = OA_INVALID_SERVER_VERSION;
constexpr int32_t COVAPIInvalidHost = OA_INVALID_HOST;
constexpr int32_t COVAPIInvalidDBName = OA_INVALID_DB_NAME;
constexpr int32_t COVAPICommitAlreadyInProgress = OA_COMMIT_ALREADY_IN_PROGRESS;
constexpr int32_t COVAPIInsertedOutOfCursor = OA_INSERTED_OUT_OF_CURSOR;

// Reserved values: no handle, no value of each type. COVAPIInvalidClassID is
// the library's own (OrvaneAPI.h).
constexpr OAHandle COVAPINullHandle = OA_NULL_HANDLE;
constexpr double COVAPIInvalidCurrency = OA_INVALID_CURRENCY;
constexpr int32_t COVAPIInvalidDateTime = OA_INVALID_DATE_TIME;
constexpr double COVAPIInvalidDouble = OA_INVALID_DOUBLE;
constexpr int32_t COVAPIInvalidDuration = OA_INVALID_DURATION;
constexpr int32_t COVAPIInvalidEnumerated = OA_INVALID_ENUMERATED;
constexpr int32_t COVAPIInvalidInteger = OA_INVALID_INTEGER;
constexpr int32_t COVAPIInvalidRecordID = OA_INVALID_RECORD_ID;
constexpr int32_t COVAPIInvalidRecordSequence = OA_INVALID_RECORD_SEQUENCE;
constexpr const char16_t* COVAPIInvalidString = nullptr;
constexpr uint32_t COVAPIInvalidUnsignedInteger = OA_INVALID_UNSIGNED_INTEGER;
constexpr uint32_t COVAPIInvalidUnsignedLong = OA_INVALID_UNSIGNED_LONG;
constexpr int32_t COVAPIInvalidUserData = OA_INVALID_USER_DATA;
constexpr int32_t COVAPIInfiniteDuration = OA_INFINITE_DURATION;

// The data components' messages in this library's string table.
constexpr int32_t COVMsgFieldMustHaveValue = 10401;      // "Field '%0:s' must have a value."
constexpr int32_t COVMsgModificationsUndone = 10402;     // after a commit conflict
constexpr int32_t COVMsgChangesMadeOutside = 10403;      // a commit conflict
constexpr int32_t COVMsgDefault = 10404;                 // "Default"
constexpr int32_t COVMsgSetupMatrixLoadFailed = 10405;   // "Loading of the Setup Matrix Failed.\n%s"
constexpr int32_t COVMsgTrue = 10406;                    // "True"
constexpr int32_t COVMsgFalse = 10407;                   // "False"
// A text of this library's string table (empty for an id it does not hold).
OVOSORVANE20_EXPORT QString LoadDataStr(int32_t id);

using PAPIString = const char16_t*;

// Library booleans: any value other than 0 is true.
OVOSORVANE20_EXPORT bool ConvertToBoolean(int32_t value);
OVOSORVANE20_EXPORT TOVAPIBoolean ConvertToAPIBoolean(bool value);

// The routines below read a null string as an empty one.
OVOSORVANE20_EXPORT bool IsAPIStringNull(PAPIString text);
OVOSORVANE20_EXPORT int32_t APIStringLength(PAPIString text);
// Moves count characters, also between overlapping areas; adds no terminator
// and does not stop at one.
OVOSORVANE20_EXPORT char16_t* APIStringLCopy(char16_t* destination, PAPIString source, int32_t count);
// Compares up to and including b's terminator, folding only a-z to A-Z: the
// difference of the first folded characters that differ, 0 when equal.
OVOSORVANE20_EXPORT int32_t APIStringICompare(PAPIString a, PAPIString b);
// The same over at most maximum characters (0 answers 0).
OVOSORVANE20_EXPORT int32_t APIStringLICompare(PAPIString a, PAPIString b, int32_t maximum);
// A copy the caller owns and frees with FreeAPIString; null for null.
OVOSORVANE20_EXPORT char16_t* DuplicateAPIString(PAPIString text);
// Frees a duplicated string; nothing for null.
OVOSORVANE20_EXPORT void FreeAPIString(PAPIString text);
// The first occurrence of the character, the terminator included; null when
// absent.
OVOSORVANE20_EXPORT PAPIString APIStringScan(PAPIString text, char16_t character);
// (position - start) in characters.
OVOSORVANE20_EXPORT int32_t APIStringSubIndex(PAPIString start, PAPIString position);

OVOSORVANE20_EXPORT QByteArray ConvertAPIStringToString(PAPIString text);
OVOSORVANE20_EXPORT QString ConvertAPIStringToWideString(PAPIString text);
// A text of the library (OAString) read in the wide-string mode the data layer sets.
inline QString ConvertAPIStringToWideString(OAString text) {
  return ConvertAPIStringToWideString(static_cast<PAPIString>(text));
}

// Into the ring: at most 1023 characters, terminated.
OVOSORVANE20_EXPORT PAPIString ConvertStringToAPIString(const QByteArray& text);
OVOSORVANE20_EXPORT PAPIString ConvertPCharToAPIString(const char* text);
OVOSORVANE20_EXPORT PAPIString ConvertWideStringToAPIString(const QString& text);

// Appends each of count library strings to the list, in order.
OVOSORVANE20_EXPORT void AddAPIStrings(TStrings& list, int32_t count, const OAString* strings);
// A new array of one ring string per line; none for an empty list. Raises
// EListError for more lines than the ring has slots.
OVOSORVANE20_EXPORT OAString* CreateAPIStrings(const TStrings& list);
// Frees the array (not the texts, which live in the ring) and sets it to none.
OVOSORVANE20_EXPORT void DestroyAPIStrings(int32_t count, OAString*& strings);

// An owned conversion of one text: valid as long as the holder, any length.
class OVOSORVANE20_EXPORT TOVAPIString {
 public:
  explicit TOVAPIString(const QString& text) : m_text(text) {}
  PAPIString Get() const { return reinterpret_cast<PAPIString>(m_text.utf16()); }

 private:
  QString m_text;
};

// An owned conversion of a list of texts, as the library takes lists.
class OVOSORVANE20_EXPORT TOVAPIStrings {
 public:
  explicit TOVAPIStrings(const QStringList& texts);
  const OAString* Get() const { return m_pointers.empty() ? nullptr : m_pointers.data(); }
  int32_t Count() const { return int32_t(m_pointers.size()); }

 private:
  QStringList m_texts;
  std::vector<OAString> m_pointers;
};
