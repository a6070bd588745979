// The grid dump hook of the tests.
//
// - `OV_TEST_GRID_DUMP` (`shell/OVGridDump_UNT`): an event filter on the application watches the paints of data
//   grids (`TCustomDBGrid` viewports); after the first paint of a visible grid with an open dataset inside the
//   contained form with the browser focus (`HasBrowserFocus`: the active applet or one of its sub-applets) it
//   writes, once per run, the visible columns' titles, then one line per row shown whole (`GridDumpLines`: the
//   fields' `DisplayText`), cells tab-separated, tabs and line breaks inside a cell as spaces, UTF-8, through
//   `QSaveFile` (a temporary file renamed: seen whole or not at all).

#include "shell/OVGridDump_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>

#include "framework/OVContainedForm_FRM.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Grids.h"

namespace {

QString Cell(QString text) {
  for (QChar& c : text)
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
  return text;
}

// Inside the contained form that has the browser focus (the active applet or
// one of its sub-applets).
bool InActiveApplet(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* form = dynamic_cast<TOVContainedForm*>(widget); form && form->HasBrowserFocus) return true;
  return false;
}

class TGridDumpHook : public QObject {
 public:
  explicit TGridDumpHook(const QString& fileName) : QObject(QCoreApplication::instance()), m_fileName(fileName) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (auto* strings = dynamic_cast<TStringGrid*>(watched)) {
      QTimer::singleShot(0, this, [this, target = QPointer<TStringGrid>(strings)] {
        if (target && target->isVisible() && InActiveApplet(target)) Write(GridDumpLines(*target), m_lastStrings);
      });
      return false;
    }
    if (m_done) return false;
    auto* grid = dynamic_cast<TCustomDBGrid*>(watched->parent());
    if (!grid || grid->viewport() != watched) return false;
    // After the paint, with what it painted.
    QTimer::singleShot(0, this, [this, target = QPointer<TCustomDBGrid>(grid)] {
      if (target) Dump(*target);
    });
    return false;
  }

 private:
  void Dump(TCustomDBGrid& grid) {
    if (m_done || !grid.isVisible() || !grid.DataLink().Active() || !InActiveApplet(&grid)) return;
    m_done = true;
    QStringList none;
    Write(GridDumpLines(grid), none);
  }

  // Writes lines unless they are those last written from that kind of grid.
  void Write(const QStringList& lines, QStringList& last) {
    if (!last.isEmpty() && lines == last) return;
    last = lines;
    QSaveFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(lines.join(u'\n').append(u'\n').toUtf8());
      if (file.commit()) return;
    }
    qWarning("OV_TEST_GRID_DUMP: cannot write %s: %s", qPrintable(m_fileName), qPrintable(file.errorString()));
  }

  QString m_fileName;
  bool m_done = false;
  QStringList m_lastStrings;
};

}  // namespace

QObject* InstallGridDumpHook() {
  const QString fileName = qEnvironmentVariable("OV_TEST_GRID_DUMP");
  if (fileName.isEmpty() || !QCoreApplication::instance()) return nullptr;
  auto* hook = new TGridDumpHook(fileName);
  QCoreApplication::instance()->installEventFilter(hook);
  return hook;
}

QStringList GridDumpLines(TCustomDBGrid& grid) {
  std::vector<TColumn*> columns;
  for (int i = 0; i < grid.Columns().Count(); ++i)
    if (grid.Columns()[i]->Visible()) columns.push_back(grid.Columns()[i]);
  QStringList titles;
  for (TColumn* column : columns) titles << Cell(column->Title().Caption());
  QStringList lines{titles.join(u'\t')};
  TDataLink& link = grid.DataLink();
  if (!link.Active()) return lines;
  const int saved = link.ActiveRecord();
  const int rows = std::min(link.RecordCount(), grid.VisibleDataRows());
  try {
    for (int row = 0; row < rows; ++row) {
      link.SetActiveRecord(row);
      QStringList cells;
      for (TColumn* column : columns) cells << Cell(column->Field() ? column->Field()->DisplayText() : QString());
      lines << cells.join(u'\t');
    }
  } catch (...) {
    link.SetActiveRecord(saved);
    throw;
  }
  link.SetActiveRecord(saved);
  return lines;
}

QStringList GridDumpLines(TStringGrid& grid) {
  QStringList lines;
  for (int row = 0; row < grid.RowCount(); ++row) {
    QStringList cells;
    for (QString cell : grid.Rows(row)) cells << Cell(std::move(cell));
    lines << cells.join(u'\t');
  }
  return lines;
}
