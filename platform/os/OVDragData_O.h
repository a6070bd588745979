#pragma once
// What a drag carries: values by clipboard format, as the drag manager's
// GetDragData answers them, put on a QMimeData for QDrag.

#include "ovorvane20_export.h"
#include "platform/com/Variant.h"

class QMimeData;

// Data and Formats: one value and one format, or two one-dimensional arrays
// of equal bounds. Each value goes in as text under its format's MIME type
// (the plain-text format as the text); a format given twice keeps its first
// value. Raises EInvalidArgument for an unknown format or arrays that do not
// match, and then makes nothing.
OVORVANE20_EXPORT QMimeData* MimeDataOfDragData(const OleVariant& data, const OleVariant& formats);
