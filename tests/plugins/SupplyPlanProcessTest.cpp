// The program itself, started as scripts/run.sh starts it on a fresh small
// demo database (in a home, data folder and registry of the test's own) with
// the Supply Plan applet on its command line: the applet's grid, written out
// by the program's grid dump hook, shows the purchase orders of the actual
// plan as the database holds them.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/plugins/ProgramProcessFixture.h"

namespace {

const QString kSupplyPlanApplet = QStringLiteral("/Applet:{32B68603-6115-11D1-BEE9-00805F5AAA72}");

// A purchase order as the grid shows it: its code and its item's code.
struct TOrderRow {
  QString Code, Item;
  bool operator==(const TOrderRow&) const = default;
};

void PrintTo(const TOrderRow& row, std::ostream* os) { *os << row.Code.toStdString() << '/' << row.Item.toStdString(); }

class SupplyPlanProcessTest : public TProgramProcessFixture {
 protected:
  // The purchase orders of the actual plan in the server's order, read
  // through the client library as the planner.
  std::vector<TOrderRow> PurchaseOrdersOfTheActualPlan() {
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(DataDir()));
    orvane::EmbeddedServer::Instance().Start();
    OAUseWideStrings(0);
    std::vector<TOrderRow> rows;
    const OAHandle server = OAConnectServer("", "OrvaneOS20");
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    const OAHandle session =
        OACreateSession(server, orvane::demo::kPlanner, m_plannerPassword.constData(), "demo", meta, "");
    EXPECT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
    if (session != OA_NULL_HANDLE) {
      const OAString fields[] = {"code", "warehouseItemP.code"};
      const OAHandle sort = OAGetNewSortHandle();
      const OAHandle cursor = OACreateCursor(OAGetRootTrn(session), "BOPurchaseOrder", fields, 2, "", sort);
      EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
      OARecordValues record{};
      while (cursor != OA_NULL_HANDLE && OAGetNextRecord(cursor, &record) == 0)
        rows.push_back({QString::fromUtf8(static_cast<const char*>(record.values[0].value.asString)),
                        QString::fromUtf8(static_cast<const char*>(record.values[1].value.asString))});
      if (cursor != OA_NULL_HANDLE) OAReleaseCursor(cursor);
      OAReleaseSortHandle(sort);
      OAReleaseSession(session);
    }
    OAReleaseMeta(meta);
    OADisconnectServer(server);
    OAUseWideStrings(1);
    return rows;
  }
};

TEST_F(SupplyPlanProcessTest, TheSupplyPlanAppletOnTheCommandLineShowsThePurchaseOrdersOfTheActualPlan) {
  ASSERT_NO_FATAL_FAILURE(MakeDemoDatabase());
  ASSERT_NO_FATAL_FAILURE(PrepareProfile());
  const QStringList lines = StartAndReadDump({kSupplyPlanApplet});
  ASSERT_GE(lines.size(), 2) << "no rows in the grid: " << lines.join(u'\n').toStdString();

  // The title row names the columns: the order's code and its item's.
  const QStringList titles = lines.first().split(u'\t');
  const qsizetype code = titles.indexOf(QStringLiteral("Order Code"));
  const qsizetype item = titles.indexOf(QStringLiteral("Item"));
  ASSERT_TRUE(code >= 0 && item >= 0) << lines.first().toStdString();
  std::vector<TOrderRow> shown;
  for (qsizetype n = 1; n < lines.size(); ++n) {
    const QStringList cells = lines[n].split(u'\t');
    ASSERT_EQ(cells.size(), titles.size()) << lines[n].toStdString();
    shown.push_back({cells[code], cells[item]});
  }

  // The grid's first rows are the first orders of the plan, as many as fit.
  const std::vector<TOrderRow> orders = PurchaseOrdersOfTheActualPlan();
  ASSERT_FALSE(orders.empty());
  ASSERT_LE(shown.size(), orders.size());
  EXPECT_EQ(shown, std::vector<TOrderRow>(orders.begin(), orders.begin() + qsizetype(shown.size())));
}

}  // namespace
