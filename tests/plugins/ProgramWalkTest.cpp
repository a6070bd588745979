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

TEST_F(ProgramWalk, DeveloperProfileDebugAndDemoGroupsAsPlanner) {
  Walk({QStringLiteral("developer-planner"), QStringLiteral(OV_DEVELOPER_REGISTRY_FILE),
        {QStringLiteral("OVDebugPlugIn"), QStringLiteral("OVOSDebugPlugIn"), QStringLiteral("OVDemoPlugIn"),
         QStringLiteral("OVOSDemoPlugIn")},
        QLatin1String(orvane::demo::kPlanner),
        {QStringLiteral("Debug"), QStringLiteral("Demo")}});
}

}  // namespace
}  // namespace walk
