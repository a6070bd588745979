#pragma once
// Message texts by id and the system's format engine. A message is a string
// resource; its placeholders ("%s", "%0:d", "%2:lu", ...) are filled from a
// variant array with the system's conventions for numbers, money, dates and
// durations. The engine never raises for a bad placeholder or argument: it
// writes a bracketed fallback text in its place, so a broken message still
// shows.

#include <QtCore/QString>
#include <cstdint>

#include "foundation/OVDateFunc_UNT.h"
#include "ovorvane20_export.h"

class OleVariant;

// Fallback message ids.
constexpr int32_t SOVIndexOutOfRange = 14677;
constexpr int32_t SOVErrorConvertingParameter = 14678;
constexpr int32_t SOVParameterOfWrongType = 14679;
constexpr int32_t SOVMessageIdNotFound = 14680;

// The text of a message id, searched in every loaded resource module; a
// missing or empty one gives the text of SOVMessageIdNotFound and " (id)".
OVORVANE20_EXPORT QString GetResMsg(int32_t id);

// Takes the placeholder at the front of text ("%", optional index digits and
// ":", optional "l", one of the type letters d f u a t p m s, any case):
// removes it, sets index when it has one, the long flag, its whole text and
// its lower-case type letter. False, nothing changed, when text does not
// begin with one.
OVORVANE20_EXPORT bool ExtractFormatString(QString& text, int32_t& index, bool& longFlag, QString& placeholder,
                                           QString& typeLetter);

// Fills the placeholders of format from arguments, a one-dimensional variant
// array (element i for index i); unit and precision serve "%u".
OVORVANE20_EXPORT QString FmtStr(const QString& format, const OleVariant& arguments, TOVDurUnit unit,
                                 int32_t precision);
// FmtStr of the message id's text.
OVORVANE20_EXPORT QString FmtMsg(int32_t id, const OleVariant& arguments, TOVDurUnit unit, int32_t precision);
