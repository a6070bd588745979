// The walk over every applet of the Applets tool in the program's main
// window, on the default profile as the demo's planner, viewer and admin and
// on the developer profile's "Debug" and "Demo" groups; each case writes its
// table as program-walk-<case>.txt beside the test program.

#include "platform/vcl/Help.h"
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

// Each applet of the Applets tool opened in the main window carries the help
// context F1 shows for it; a report's is on the options applet inside it.
TEST_F(ProgramWalk, EachAppletCarriesItsHelpContext) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(DefaultProfile(orvane::demo::kPlanner)));
  ASSERT_TRUE(browser && browser->StartupCompleted) << TableText().toStdString();
  const struct {
    const char* module;
    const char* applet;
    int context;
    const char* form = nullptr;  // the class of the form inside the applet that holds it
  } cases[] = {
      {"Supply Management", "Calendars", 6001},
      {"Supply Management", "Resources", 6010},
      {"Supply Management", "Supply Plan", 6020},
      {"Supply Management", "Setup Optimization Rules", 4001},
      {"Supply Management", "Sourcing Processes", 4010},
      {"Supply Management", "Buckets", 11400},
      {"Demand Management", "Demand Plan", 1001},
      {"Demand Management", "ATP/CTP", 1010},
      {"Material Management", "Items", 2001},
      {"Material Management", "Item Groups", 2005},
      {"Synchronized Planning", "Master Plan", 7001},
      {"Synchronized Planning", "Requirements Engine", 7015},
      {"Synchronized Planning", "Planning Engine", 7010},
      {"Synchronized Planning", "Supply Recommendations", 6021},
      {"Graphical Analysis Tools", "Order Lateness", 8050},
      {"Graphical Analysis Tools", "Resource Utilization", 8080},
      {"Graphical Analysis Tools", "Resource Plan", 10000},
      {"Graphical Analysis Tools", "Storage and Transportation Utilization", 8095},
      {"Graphical Analysis Tools", "Inventory Value", 8060},
      {"Graphical Analysis Tools", "Inventory Profile by Item", 8070},
      {"Graphical Analysis Tools", "Changeover Optimization", 8075},
      {"Graphical Analysis Tools", "Sourcing Profile", 4040},
      {"Graphical Analysis Tools", "Profitability", 8040},
      {"Multisite Modeling", "Sites/Warehouses", 3001},
      {"Multisite Modeling", "Distribution Networks", 3010},
      {"Plan Monitor", "Delivery Performance", 8001},
      {"Plan Monitor", "Resource Utilization Performance", 8010},
      {"Plan Monitor", "Inventory Performance", 8020},
      {"Plan Monitor", "Financial Performance", 8030},
      {"Plan Monitor", "Signals", 8035},
      {"Reports", "Dispatch List by Resource/Site Report", 5001, "TOVDispatchListReportOptionForm"},
      {"Reports", "Master Plan Report", 5010, "TOVMasterPlanReportOptionForm"},
      {"Reports", "Recommendations Report", 5015, "TOVRcmReportOptionsForm"},
      {"Reports", "Indented Bill of Material Report", 5020, "TOVIndentedBOMOptionsForm"},
      {"Reports", "Items Where-used Report", 5030, "TOVWhereUsedItemOptionsForm"},
      {"Reports", "Shortages Report", 5040, "TOVShortageOptionForm"},
      {"Reports", "Compared Excess Inventory Report", 5050, "TOVComparedExcessInventoryOptionForm"},
      {"Reports", "Compared Lateness Report", 5060, "TOVComparedLatenessOptionForm"},
  };
  for (const auto& c : cases) {
    const QString module = QLatin1String(c.module), verb = QLatin1String(c.applet);
    QPointer<TOVAppletForm> applet = OpenApplet(module, verb);
    if (!applet) {
      ADD_FAILURE() << c.module << " / " << c.applet << ": did not open";
      continue;
    }
    QWidget* form = applet;
    if (c.form) {
      form = nullptr;
      for (QWidget* child : applet->findChildren<QWidget*>())
        if (QString::fromLatin1(typeid(*child).name()).endsWith(QString::number(qstrlen(c.form)) + QLatin1String(c.form)))
          form = child;
      if (!form) {
        ADD_FAILURE() << c.module << " / " << c.applet << ": no " << c.form;
        continue;
      }
    }
    EXPECT_EQ(HelpContextOf(form), c.context) << c.module << " / " << c.applet;
    if (ComPtr<IOVContainedForm> contained = applet->ContainedInterface()) contained->Close();
    Idle();
  }
  ASSERT_TRUE(browser) << "the main window went";
}

}  // namespace
}  // namespace walk
