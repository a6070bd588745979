/*
 * Stores a grid's column order and widths as text and applies such a text again, matching columns
 * by field name.
 */
#include "grids/OVGridColumnLayout_UNT.h"

#include <QtCore/QStringList>

QString GridColumnLayout(const TDBGridColumns& columns) {
  QStringList entries;
  for (int i = 0; i < columns.Count(); ++i)
    entries << QStringLiteral("%1=%2").arg(columns[i]->FieldName()).arg(columns[i]->Width());
  return entries.join(u';');
}

void ApplyGridColumnLayout(TDBGridColumns& columns, const QString& layout) {
  int placed = 0;
  for (const QString& entry : layout.split(u';', Qt::SkipEmptyParts)) {
    // The last "=" splits the entry, so a field name may contain one itself; at 0 or -1 there is
    // no name.
    const qsizetype equals = entry.lastIndexOf(u'=');
    if (equals <= 0) continue;
    bool ok = false;
    const int width = entry.mid(equals + 1).toInt(&ok);
    if (!ok || width <= 0) continue;
    const QString field = entry.left(equals);
    // The search starts behind the columns already placed, so a repeated entry does not move one
    // of those again.
    for (int i = placed; i < columns.Count(); ++i)
      if (columns[i]->FieldName().compare(field, Qt::CaseInsensitive) == 0) {
        TColumn* column = columns[i];
        column->SetWidth(width);
        column->SetIndex(placed++);
        break;
      }
  }
}
