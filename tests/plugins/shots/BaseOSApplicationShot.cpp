// Pictures of the base object-server application plug-in over the small demo
// as the administrator: the Scenarios tool with its parameters action and
// popup menu, and the System Parameters dialog on the demo scenario with a
// parameter selected; saved as PNG files into the folder OV_SHOT_DIR names.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QMenu>

#include "tests/plugins/BaseOSApplicationFixture.h"

namespace {

QString ShotPath(const char* name) {
  return QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
}

void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget->grab().save(ShotPath(name), "PNG")) << name;
}

class BaseOSApplicationShot : public BaseOSApplicationFixture {};

TEST_F(BaseOSApplicationShot, TheToolAndTheDialogOnTheScenario) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(orvane::demo::kAdministrator));
  tool->resize(300, 480);
  ASSERT_NO_FATAL_FAILURE(Select(QStringLiteral("What-If")));
  Save(tool, "scenario_tool_parameters.png");
  tool->PopupMenuWithParams->popup(tool->mapToGlobal(QPoint(40, 80)));
  Save(tool->PopupMenuWithParams, "scenario_tool_popup.png");
  tool->PopupMenuWithParams->hide();

  OnForm = [&](QWidget* window) {
    auto* dialog = dynamic_cast<TOVScenarioParametersForm*>(window);
    if (!dialog) return int(mrCancel);
    dialog->resize(760, 560);
    TOVDBParametersForm* page = PageOf(dialog);
    if (page) SelectNode(page, QStringLiteral("REQ_DueDateTolerance"));
    Save(dialog, "system_parameters_whatif.png");
    if (page) SelectNode(page, QStringLiteral("SYS_WeekNumbering"));
    Save(dialog, "system_parameters_enumerated.png");
    dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
    return int(mrCancel);
  };
  tool->ParametersAction->trigger();
}

}  // namespace
