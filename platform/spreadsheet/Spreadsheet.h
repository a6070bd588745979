#pragma once
// Spreadsheet files: a one-sheet .xlsx workbook written with libxlsxwriter,
// and the desktop's program for the type, asked once whether there is one
// and then opening the file. Tests put their own desktop in its place.

#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <vector>

#include "ovspreadsheet_export.h"

// A header row, then one row per entry. A null value leaves its cell empty;
// a text is a string cell (never a formula, whatever it begins with); a bool
// a boolean; integers and doubles numbers; a QDate or QDateTime a date in a
// built-in date format (the QDateTime's own date and time).
struct TSpreadsheetTable {
  QStringList Header;
  std::vector<std::vector<QVariant>> Rows;
};

// Writes the table as the only sheet, each column as wide as its longest
// text; false with the reason in error (when given).
OVSPREADSHEET_EXPORT bool WriteSpreadsheet(const QString& path, const TSpreadsheetTable& table,
                                           QString* error = nullptr);
// "<baseName>.xlsx" in a temporary folder made for it, which stays; empty
// when no folder can be made. The name loses characters a file name cannot hold.
OVSPREADSHEET_EXPORT QString NewSpreadsheetPath(const QString& baseName);

// Whether the desktop has a program for .xlsx files; asked the first time only.
OVSPREADSHEET_EXPORT bool SpreadsheetProgramAvailable();
// Opens the file with that program; false when it could not be started.
OVSPREADSHEET_EXPORT bool OpenSpreadsheet(const QString& path);

// The desktop's answers, replaceable by tests; nullptr puts the desktop back
// (and the question is asked anew).
struct TSpreadsheetDesktop {
  std::function<bool()> Available;
  std::function<bool(const QString& path)> Open;
};
OVSPREADSHEET_EXPORT void SetSpreadsheetDesktop(const TSpreadsheetDesktop* desktop);
