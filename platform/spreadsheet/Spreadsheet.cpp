/*
 * Writes a table into a one-sheet workbook, makes a path for such a file, and asks the desktop to
 * open it. WriteSpreadsheet collects the cells and column widths first and lets the closing of the
 * workbook produce the file, keeping the first error met on the way. The desktop functions go
 * through g_desktop when it supplies an answer and otherwise ask the system, whose reply about an
 * installed program is cached in g_available.
 */
#include "platform/spreadsheet/Spreadsheet.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <algorithm>
#include <optional>
#include <xlsxwriter.h>

namespace {

const QString SpreadsheetMimeType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
// Built-in number formats: a date, a date with its time.
constexpr uint8_t DateFormatIndex = 14, DateTimeFormatIndex = 22;
// Column widths in characters, before the margin of 2 is added.
constexpr int MinimumWidth = 8, MaximumWidth = 100, DateWidth = 16;

// Not owned: whoever sets it keeps the object alive until it is replaced.
const TSpreadsheetDesktop* g_desktop = nullptr;
// Empty until the system has been asked; a false answer is cached as well.
std::optional<bool> g_available;

lxw_datetime ToLxw(const QDate& date, const QTime& time) {
  lxw_datetime value{};
  value.year = date.year();
  value.month = date.month();
  value.day = date.day();
  value.hour = time.hour();
  value.min = time.minute();
  // Milliseconds become a fraction: 12 s and 345 ms give 12.345.
  value.sec = time.second() + time.msec() / 1000.0;
  return value;
}

// The text a cell shows, for its column's width.
int TextWidth(const QVariant& value) {
  // A date is shown through its cell format, so the length of its QVariant text says nothing about
  // the room it needs.
  switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return DateWidth;
    default:
      return int(value.toString().size());
  }
}

// Blocks the caller while xdg-mime runs, up to 3 seconds for its start and 5 for its end. A
// program that is missing, hangs, fails or prints nothing counts as no.
bool DesktopHasProgram() {
  // The desktop's default application for the type, as xdg-utils keeps it.
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), SpreadsheetMimeType});
  if (!query.waitForStarted(3000)) return false;
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished(1000);
    return false;
  }
  return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool WriteSpreadsheet(const QString& path, const TSpreadsheetTable& table, QString* error) {
  const auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* workbook = workbook_new(file.constData());
  if (!workbook) return fail(QStringLiteral("The workbook %1 cannot be made.").arg(path));
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* dateFormat = workbook_add_format(workbook);
  format_set_num_format_index(dateFormat, DateFormatIndex);
  lxw_format* dateTimeFormat = workbook_add_format(workbook);
  format_set_num_format_index(dateTimeFormat, DateTimeFormatIndex);

  size_t columns = size_t(table.Header.size());
  // Rows may be longer than the header or shorter; the widest one sets the count, so widths[c]
  // below is always in range.
  for (const auto& row : table.Rows) columns = std::max(columns, row.size());
  std::vector<int> widths(columns, MinimumWidth);
  lxw_error status = LXW_NO_ERROR;
  // Later errors do not replace the first, which is the one reported, and the remaining cells are
  // still written.
  const auto check = [&](lxw_error result) {
    if (status == LXW_NO_ERROR) status = result;
  };
  for (qsizetype c = 0; c < table.Header.size(); ++c) {
    check(worksheet_write_string(sheet, 0, lxw_col_t(c), table.Header[c].toUtf8().constData(), nullptr));
    widths[size_t(c)] = std::max(widths[size_t(c)], int(table.Header[c].size()));
  }
  for (size_t r = 0; r < table.Rows.size(); ++r) {
    // Sheet row 0 belongs to the header, even when that is empty.
    const lxw_row_t row = lxw_row_t(r + 1);
    for (size_t c = 0; c < table.Rows[r].size(); ++c) {
      const QVariant& value = table.Rows[r][c];
      const lxw_col_t column = lxw_col_t(c);
      // Tested before the type, since a null value can still carry one, such as a null QDate.
      if (value.isNull()) continue;
      widths[c] = std::max(widths[c], TextWidth(value));
      switch (value.typeId()) {
        case QMetaType::Bool:
          check(worksheet_write_boolean(sheet, row, column, value.toBool(), nullptr));
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
          check(worksheet_write_number(sheet, row, column, value.toDouble(), nullptr));
          break;
        case QMetaType::QDate: {
          // Midnight leaves no time part in the cell's value.
          lxw_datetime date = ToLxw(value.toDate(), QTime(0, 0));
          check(worksheet_write_datetime(sheet, row, column, &date, dateFormat));
          break;
        }
        case QMetaType::QDateTime: {
          const QDateTime moment = value.toDateTime();
          lxw_datetime date = ToLxw(moment.date(), moment.time());
          check(worksheet_write_datetime(sheet, row, column, &date, dateTimeFormat));
          break;
        }
        default:
          check(worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(), nullptr));
          break;
      }
    }
  }
  // A longest text of 3 characters gives a width of 10, one of 250 gives 102.
  for (size_t c = 0; c < columns; ++c)
    check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], MaximumWidth) + 2, nullptr));
  // Closing writes the file and frees the workbook, so it is done even after a cell has failed; a
  // false result therefore does not mean that no file exists.
  const lxw_error closed = workbook_close(workbook);
  if (status == LXW_NO_ERROR) status = closed;
  if (status != LXW_NO_ERROR)
    return fail(QStringLiteral("The workbook %1 was not written: %2").arg(path, QString::fromUtf8(lxw_strerror(status))));
  return true;
}

// Each call makes a new folder, so equal base names do not collide.
QString NewSpreadsheetPath(const QString& baseName) {
  QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("ovexport-XXXXXX")));
  if (!folder.isValid()) return {};
  // Otherwise the folder would be deleted when this function returns.
  folder.setAutoRemove(false);
  QString name = baseName;
  // "Q1/Q2: sales" becomes "Q1_Q2_ sales". Control characters turn into underscores before the
  // trim, so a leading tab is kept as one.
  for (QChar& c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
        c == u'|' || c.unicode() < 32)
      c = u'_';
  name = name.trimmed();
  // A blank name becomes "export" and ".notes" becomes "export.notes", which keeps the file from
  // being hidden.
  if (name.isEmpty() || name.startsWith(u'.')) name.prepend(QStringLiteral("export"));
  return folder.filePath(name + QStringLiteral(".xlsx"));
}

bool SpreadsheetProgramAvailable() {
  // Available and Open are checked separately, so a desktop that sets just one leaves the other to
  // the system. Its answer is not cached.
  if (g_desktop && g_desktop->Available) return g_desktop->Available();
  if (!g_available) g_available = DesktopHasProgram();
  return *g_available;
}

bool OpenSpreadsheet(const QString& path) {
  if (g_desktop && g_desktop->Open) return g_desktop->Open(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetSpreadsheetDesktop(const TSpreadsheetDesktop* desktop) {
  g_desktop = desktop;
  g_available.reset();
}
