#pragma once
// The text form of the value stream, as a form's text shows a property's
// value: integers; floating-point numbers (always with a point or an
// exponent, a suffix s, c or d for single, currency and date values); texts
// in single quotes, a quote doubled; identifiers, True, False and Null
// standing for those values; {hex} for binary data; [a, b] for sets and
// (a, b) for lists.

#include <QtCore/QString>

#include "ovorvane20_export.h"
#include "platform/vcl/Filer.h"

// The next value of the stream as text. Raises EReadError for an empty
// value, which has no text form.
OVORVANE20_EXPORT QString ReadValueText(TReader& reader);
// Writes the one value text holds. Raises EReadError naming the position of
// what does not read as a value, or of what follows the value.
OVORVANE20_EXPORT void WriteValueText(TWriter& writer, const QString& text);
