// The walk over every applet of the Applets tool in the program's main
// window, on the default profile as the demo's planner, viewer and admin and
// on the developer profile's "Debug" and "Demo" groups; each case writes its
// table as program-walk-<case>.txt beside the test program.

#include "tests/plugins/ProgramWalkFixture.h"

namespace walk {
namespace {

TWalkSettings DefaultProfile(const char* user, bool nothingWritten = false) {
  return {QStringLiteral("default-") + QLatin1String(user), QStringLiteral(OV_PROGRAM_REGISTRY_FILE), {},
          QLatin1String(user), {}, nothingWritten};
}

TEST_F(ProgramWalk, DefaultProfileAsPlanner) { Walk(DefaultProfile(orvane::demo::kPlanner)); }

TEST_F(ProgramWalk, DefaultProfileAsViewerWritesNothing) { Walk(DefaultProfile(orvane::demo::kViewer, true)); }

TEST_F(ProgramWalk, DefaultProfileAsAdmin) { Walk(DefaultProfile(orvane::demo::kAdministrator)); }

// The page's "..." opens the site dialog while the page still refreshes after
// its options' OK: the dialog closes on its first Cancel and its first OK.
TEST_F(ProgramWalk, PlanMonitorSiteDialogClosesOnItsFirstAnswerWhileThePageRefreshes) {
  TWalkSettings settings = DefaultProfile(orvane::demo::kAdministrator);
  settings.Name = QStringLiteral("plan-monitor-site-dialog");
  settings.Only = QStringLiteral("Plan Monitor / Resource Utilization Performance");
  settings.DialogsCloseAtOnce = true;
  Walk(settings);
  const auto row = std::ranges::find_if(Rows(), [](const TWalkRow& r) { return r.Module == QLatin1String("Plan Monitor"); });
  ASSERT_NE(row, Rows().end());
  EXPECT_TRUE(row->Messages.contains(QStringLiteral("dialog \"Select Site\": Cancel"))) << row->Messages.join(u'|').toStdString();
  EXPECT_TRUE(row->Messages.contains(QStringLiteral("dialog \"Select Site\": OK"))) << row->Messages.join(u'|').toStdString();
}

TEST_F(ProgramWalk, DeveloperProfileDebugAndDemoGroupsAsPlanner) {
  Walk({QStringLiteral("developer-planner"), QStringLiteral(OV_DEVELOPER_REGISTRY_FILE),
        {QStringLiteral("OVDebugPlugIn"), QStringLiteral("OVOSDebugPlugIn"), QStringLiteral("OVDemoPlugIn"),
         QStringLiteral("OVOSDemoPlugIn")},
        QLatin1String(orvane::demo::kPlanner),
        {QStringLiteral("Debug"), QStringLiteral("Demo")}});
}

}  // namespace
}  // namespace walk
