// Writes the sample workbook that read_back.py checks to the path given.

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <cstdio>

#include "platform/spreadsheet/Spreadsheet.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ov_spreadsheet_sample <file.xlsx>\n");
    // Exit code 2 means wrong usage and 1 a failed write, so a calling script can tell them apart.
    return 2;
  }
  TSpreadsheetTable table;
  table.Header = {QStringLiteral("Code"), QStringLiteral("Quantity"), QStringLiteral("Note"),
                  QStringLiteral("Due"), QStringLiteral("Firm"), QStringLiteral("Ratio")};
  // Texts that look like a number or a formula are passed as strings, beside a real integer, date,
  // boolean and double.
  table.Rows.push_back({QStringLiteral("007"), 42, QStringLiteral("=1+1"), QDate(2027, 1, 4), true, 0.5});
  // Text with markup characters, a date with a time, and null variants for empty cells.
  table.Rows.push_back({QStringLiteral("1/2"), QVariant(), QStringLiteral("<a & b>"),
                        QDateTime(QDate(2027, 1, 5), QTime(6, 30)), false, QVariant()});
  table.Rows.push_back({QStringLiteral("a text much longer than its header"), -3, QVariant(), QVariant(), QVariant(),
                        1e6});
  QString error;
  // The argument arrives in the local 8-bit encoding, so it is converted before use as a path.
  if (!WriteSpreadsheet(QString::fromLocal8Bit(argv[1]), table, &error)) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
