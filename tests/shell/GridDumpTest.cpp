// The grid dump hook among demo data applets in a view: only the grid of the
// applet with the browser focus is written, once, with its title row and
// the rows it shows.

#include <QtCore/QFile>

#include "grids/OVDBGrid_CMP.h"
#include "shell/OVGridDump_UNT.h"
#include "tests/osframework/DataAppletFixture.h"

namespace {

class GridDumpTest : public DataAppletFixture {
 protected:
  void SetUp() override {
    DataAppletFixture::SetUp();
    if (HasFatalFailure()) return;
    qputenv("OV_TEST_GRID_DUMP", QFile::encodeName(m_file));
  }
  void TearDown() override {
    qunsetenv("OV_TEST_GRID_DUMP");
    DataAppletFixture::TearDown();
  }

  // The applet's table open in a grid over its client area.
  TOVDBGrid* OpenInGrid(TDemoDataApplet* applet) {
    auto* grid = MakeControl<TOVDBGrid>(applet, applet->Client, QStringLiteral("Grid"));
    grid->SetAlign(alClient);
    grid->SetDataSource(applet->Source);
    applet->Table->Open();
    return grid;
  }
  static void Repaint(TOVDBGrid* grid) {
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
  }
  QStringList Dumped() const {
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  const QString m_file = m_dir.filePath(QStringLiteral("grid.txt"));
};

TEST_F(GridDumpTest, OnlyTheFocusedAppletsGridIsWrittenOnceWithTheRowsItShows) {
  TDemoSitesApplet* sites = Sites(QStringLiteral("Sites"));
  TDemoSiteStockApplet* stock = SiteStock(QStringLiteral("Stock"));
  TOVDBGrid* sitesGrid = OpenInGrid(sites);
  TOVDBGrid* stockGrid = OpenInGrid(stock);
  std::unique_ptr<QObject> hook(InstallGridDumpHook());
  ASSERT_TRUE(hook);
  ShowAll(sites);
  stock->Show();
  Repaint(sitesGrid);
  Repaint(stockGrid);
  EXPECT_FALSE(QFile::exists(m_file)) << "no applet has the browser focus";

  // Both grids paint; the file holds the focused applet's.
  ASSERT_EQ(sites->ContainedInterface()->ReceiveBrowserFocus(), S_OK);
  Repaint(stockGrid);
  Repaint(sitesGrid);
  const QStringList lines = Dumped();
  ASSERT_GE(lines.size(), 2);

  // The titles, then as many sites in the table's order as the grid shows whole.
  const QStringList titles = lines.first().split(u'\t');
  const qsizetype code = titles.indexOf(sites->Table->FieldByName(QStringLiteral("code"))->DisplayLabel());
  ASSERT_GE(code, 0) << lines.first().toStdString();
  EXPECT_EQ(lines.size() - 1, std::min(sites->Table->RecordCount(), sitesGrid->VisibleDataRows()));
  QStringList expected;
  for (sites->Table->First(); !sites->Table->Eof() && expected.size() < lines.size() - 1; sites->Table->Next())
    expected << sites->Table->FieldByName(QStringLiteral("code"))->DisplayText();
  QStringList shown;
  for (qsizetype row = 1; row < lines.size(); ++row) {
    const QStringList cells = lines[row].split(u'\t');
    ASSERT_EQ(cells.size(), titles.size()) << lines[row].toStdString();
    shown << cells[code];
  }
  EXPECT_EQ(shown, expected);

  // Once per run: later paints of a focused grid leave the file alone.
  ASSERT_TRUE(QFile::remove(m_file));
  ASSERT_EQ(stock->ContainedInterface()->ReceiveBrowserFocus(), S_OK);
  Repaint(stockGrid);
  Repaint(sitesGrid);
  EXPECT_FALSE(QFile::exists(m_file));
}

TEST_F(GridDumpTest, WithoutTheVariableNoHookIsInstalled) {
  qunsetenv("OV_TEST_GRID_DUMP");
  EXPECT_EQ(InstallGridDumpHook(), nullptr);
}

}  // namespace
