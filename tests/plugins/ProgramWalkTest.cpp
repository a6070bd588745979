// The walk over every applet of the Applets tool in the program's main
// window, on the default profile as the demo's planner, viewer and admin and
// on the developer profile's "Debug" and "Demo" groups; each case writes its
// table as program-walk-<case>.txt beside the test program.

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>

#include <vector>

#include "platform/vcl/Help.h"
#include "tests/plugins/ProgramWalkFixture.h"

namespace walk {
namespace {

TWalkSettings DefaultProfile(const char* user, bool nothingWritten = false) {
  return {QStringLiteral("default-") + QLatin1String(user), QStringLiteral(OV_PROGRAM_REGISTRY_FILE), {},
          QLatin1String(user), {}, nothingWritten};
}

TWalkSettings DeveloperProfile(const char* user) {
  return {QStringLiteral("developer-") + QLatin1String(user), QStringLiteral(OV_DEVELOPER_REGISTRY_FILE),
          {QStringLiteral("OVDebugPlugIn"), QStringLiteral("OVOSDebugPlugIn"), QStringLiteral("OVDemoPlugIn"),
           QStringLiteral("OVOSDemoPlugIn")},
          QLatin1String(user), {}};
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
  TWalkSettings settings = DeveloperProfile(orvane::demo::kPlanner);
  settings.Groups = {QStringLiteral("Debug"), QStringLiteral("Demo")};
  Walk(settings);
}

// The applets' own run buttons: each pressed, its run waited for, the applet
// left open; then File > Exit > Yes ends the program.
QString StatusOf(QWidget* applet) {
  auto* label = applet->findChild<QLabel*>(QStringLiteral("ProgressLabel"));
  return label ? label->text() : QString();
}

class ProgramRunsThenExits : public ProgramWalk, public ::testing::WithParamInterface<bool> {};

TEST_P(ProgramRunsThenExits, FileExitEndsTheProgramAfterTheEnginesRan) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(GetParam() ? DeveloperProfile(orvane::demo::kPlanner)
                                                  : DefaultProfile(orvane::demo::kPlanner)));
  ASSERT_TRUE(browser && browser->StartupCompleted) << TableText().toStdString();
  const struct {
    const char* module;
    const char* applet;
    std::vector<const char*> buttons;  // pressed in turn, each run waited for
  } cases[] = {
      // A whole run, then a level-by-level sequence whose first level leaves it under way.
      {"Synchronized Planning", "Requirements Engine", {"RunAllLowLevelButton", "RunLevelButton"}},
      {"Synchronized Planning", "Planning Engine", {"RunButton"}},
      {"Plan Monitor", "Delivery Performance", {"RunOnAllDataButton"}},
      {"Plan Monitor", "Resource Utilization Performance", {"RunOnAllDataButton"}},
      {"Plan Monitor", "Inventory Performance", {"RunOnAllDataButton"}},
      {"Plan Monitor", "Financial Performance", {"RunOnAllDataButton"}},
  };
  for (const auto& c : cases) {
    QPointer<TOVAppletForm> applet = OpenApplet(QLatin1String(c.module), QLatin1String(c.applet));
    ASSERT_TRUE(applet) << c.module << " / " << c.applet << ": did not open\n" << Seen().toStdString();
    for (const char* name : c.buttons) {
      StartRow(QLatin1String(c.applet), QLatin1String(name));
      QPointer<QPushButton> run = applet->findChild<QPushButton*>(QLatin1String(name));
      ASSERT_TRUE(run) << c.applet << ": no " << name;
      ASSERT_TRUE(run->isVisible() && run->isEnabled()) << c.applet << ": " << name << " cannot be pressed";
      auto* cancel = applet->findChild<QPushButton*>(QStringLiteral("CancelButton"));
      run->click();
      // An engine's run has ended when its Cancel is off and it can run again.
      const bool ended = IdleUntil(
          [&] {
            return !applet || !run || ((!cancel || !cancel->isEnabled()) && run->isEnabled() &&
                                       !StatusOf(applet).contains(QStringLiteral("Progress")));
          },
          120000);
      ASSERT_TRUE(applet && ended) << c.applet << " / " << name << ": the run did not end, status "
                                   << (applet ? StatusOf(applet).toStdString() : "(applet gone)");
      if (cancel) {
        EXPECT_EQ(StatusOf(applet), QStringLiteral("Status: Finished")) << c.applet << " / " << name;
      }
      if (!qEnvironmentVariableIsEmpty("OV_WALK_SHOT_DIR")) {
        QTest::qWait(600);  // the caption bar's progress hides
        Shot(QStringLiteral("%1-after-%2").arg(QLatin1String(c.applet), QLatin1String(name)));
      }
    }
  }
  EXPECT_TRUE(Failures().isEmpty()) << Seen().toStdString();
  EXPECT_TRUE(ExitProgram()) << Seen().toStdString();
  std::printf("%s\n", qPrintable(TableText()));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProgramRunsThenExits, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Developer" : "Default"; });

// Leaving the program right after an engine's Run. The main window's close
// finds the run going on: the applet asks whether to close anyway, and its Yes
// stops the run. File > Exit closes a second later, when the run may be
// ending (its commit busy in the applet): the close waits for that.
class ProgramExitsDuringARun
    : public ProgramWalk,
      public ::testing::WithParamInterface<std::tuple<bool, const char*, bool>> {};

TEST_P(ProgramExitsDuringARun, TheProgramEnds) {
  const auto [developer, engine, windowClose] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartProgram(developer ? DeveloperProfile(orvane::demo::kPlanner)
                                                 : DefaultProfile(orvane::demo::kPlanner)));
  ASSERT_TRUE(browser && browser->StartupCompleted) << TableText().toStdString();
  QPointer<TOVAppletForm> applet = OpenApplet(QStringLiteral("Synchronized Planning"), QLatin1String(engine));
  ASSERT_TRUE(applet) << Seen().toStdString();
  auto* run = applet->findChild<QPushButton*>(QStringLiteral("RunButton"));
  if (!run) run = applet->findChild<QPushButton*>(QStringLiteral("RunAllLowLevelButton"));
  ASSERT_TRUE(run && run->isEnabled());
  RememberDatabase();
  run->click();
  // The run goes on until the applet's timer has seen it end.
  ASSERT_EQ(StatusOf(applet), QStringLiteral("Status: Not Started"));
  ASSERT_FALSE(run->isEnabled());
  EXPECT_TRUE(ExitProgram(windowClose)) << Seen().toStdString();
  if (windowClose) {
    EXPECT_TRUE(Seen().contains(QStringLiteral("If you close the applet now, the run will be aborted")))
        << Seen().toStdString();
    // The aborted run leaves nothing of its own behind.
    ExpectNothingWritten();
  }
}
INSTANTIATE_TEST_SUITE_P(Engines, ProgramExitsDuringARun,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values("Requirements Engine", "Planning Engine"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Developer" : "Default") +
                                  (QByteArray(std::get<1>(info.param)).startsWith("Req") ? "Requirements" : "Planning") +
                                  (std::get<2>(info.param) ? "WindowClose" : "FileExit");
                         });

// The applet caption bar's close button of an applet.
QAbstractButton* CloseButtonOf(QWidget* applet) {
  for (QWidget* up = applet->parentWidget(); up; up = up->parentWidget()) {
    const auto buttons = up->findChildren<QAbstractButton*>(QStringLiteral("CloseSpeedButton"));
    if (!buttons.isEmpty()) return buttons.size() == 1 ? buttons.first() : nullptr;
  }
  return nullptr;
}

// A close of the program that an engine's run refuses (No to its question)
// leaves no applet believing it will close: each closes by its own button
// afterwards, and the program by File > Exit once the run has ended.
TEST_F(ProgramWalk, AfterAnExitTheRunRefusedEveryAppletStillCloses) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(DefaultProfile(orvane::demo::kPlanner)));
  ASSERT_TRUE(browser && browser->StartupCompleted) << TableText().toStdString();
  QPointer<TOVAppletForm> items = OpenApplet(QStringLiteral("Material Management"), QStringLiteral("Items"));
  QPointer<TOVAppletForm> engine = OpenApplet(QStringLiteral("Synchronized Planning"), QStringLiteral("Planning Engine"));
  ASSERT_TRUE(items && engine) << Seen().toStdString();
  QPointer<QPushButton> run = engine->findChild<QPushButton*>(QStringLiteral("RunButton"));
  ASSERT_TRUE(run && run->isEnabled());
  run->click();
  KeepRunsAtExit = true;
  EXPECT_FALSE(ExitProgram(true)) << "the run was kept, the program closed";
  KeepRunsAtExit = false;
  ASSERT_TRUE(browser && items && engine) << Seen().toStdString();
  ASSERT_TRUE(IdleUntil([&] { return !run || run->isEnabled(); }, 60000)) << StatusOf(engine).toStdString();
  for (QPointer<TOVAppletForm> applet : {items, engine}) {
    const std::string name = applet->metaObject()->className();
    QAbstractButton* close = CloseButtonOf(applet);
    ASSERT_TRUE(close) << name;
    close->click();
    Idle();
    EXPECT_TRUE(!applet || !applet->isVisible()) << name << " stays open after its close button";
  }
  EXPECT_TRUE(ExitProgram()) << Seen().toStdString();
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
