#pragma once
// A grid's column layout kept as text: the columns in their order, each as
// "field=width", separated by ";".

#include <QtCore/QString>

#include "platform/vcl/DBGrids.h"

OVORVANE20_EXPORT QString GridColumnLayout(const TDBGridColumns& columns);
// Puts the columns named in the text first, in its order and at its widths;
// entries of no column, without a field name or with a width that is no
// positive number are skipped, columns it does not name follow.
OVORVANE20_EXPORT void ApplyGridColumnLayout(TDBGridColumns& columns, const QString& layout);
