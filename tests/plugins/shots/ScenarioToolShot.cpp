// Pictures of the Scenarios tool and its dialogs over the small demo: the
// tool as the clerk, the new-scenario dialog, the change log, the print
// dialog, the log previewer and the error dialog, saved as PNG files into
// the folder OV_SHOT_DIR names (the working folder by default).

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include "data/OVDataSet_CO_Session.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVModalViewLogForm_FRM.h"
#include "plugins/osapplication/OVNewScenarioModalForm_FRM.h"
#include "plugins/osapplication/OVScenarioDataModule_DM.h"
#include "plugins/osapplication/OVScenarioErrorModalForm_FRM.h"
#include "plugins/osapplication/OVViewLogReport_FRM.h"
#include "tests/plugins/ScenarioToolFixture.h"

namespace {

// Runs one test that opens the tool twice, first as the clerk and then as the administrator,
// saving a picture at each stop. Modal windows are answered by the OnForm handler in force at the
// time: it recognises the window by its type, pictures it and returns the modal result. The
// handler must therefore be set before the action that opens the window is triggered. The error
// dialog at the end is shown without a handler.
QString ShotPath(const char* name) {
  return QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
}

void Save(QWidget* widget, const char* name) {
  // Pending layout and paint events run first, so the picture shows the widget's latest state. A
  // failed save is reported under the picture's name, and the test goes on.
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget->grab().save(ShotPath(name), "PNG")) << name;
}

class ScenarioToolShot : public ScenarioToolTest {};

TEST_F(ScenarioToolShot, TheToolAndItsDialogs) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(orvane::demo::kClerk));
  tool->resize(260, 520);
  Select("Planner Trial");
  Save(tool, "scenario_tool.png");

  OnForm = [&](QWidget* window) {
    auto* dialog = dynamic_cast<TOVNewScenarioModalForm*>(window);
    // A window of another type is cancelled without a picture.
    if (!dialog) return int(mrCancel);
    dialog->NameEdit->SetText(QStringLiteral("Clerk Plan B"));
    dialog->DescriptionEdit->SetText(QStringLiteral("More orders next month"));
    Save(dialog, "new_scenario.png");
    // Cancelling means the typed name and description serve only the picture.
    return int(mrCancel);
  };
  Select("Actual Plan");
  tool->CreateScenarioAction->trigger();

  CloseTool();
  ASSERT_NO_FATAL_FAILURE(OpenTool(orvane::demo::kAdministrator));
  // Replaces the clerk's handler. One handler covers the whole chain: the log's branch clicks
  // Print and the print dialog's branch clicks Preview, so it can be entered again while an outer
  // call is still running.
  OnForm = [&](QWidget* window) {
    if (auto* log = dynamic_cast<TOVModalViewLogForm*>(window)) {
      // Rows and columns count from zero, so this is the first cell of the second row.
      log->SubTransactionGrid->setCurrentCell(1, 0);
      Save(log, "change_log.png");
      log->PrintButton->click();
      return int(mrNone);
    }
    if (auto* print = dynamic_cast<TOVModalPrintDialog*>(window)) {
      Save(print, "print_dialog.png");
      print->PreviewButton->click();
      return int(mrCancel);
    }
    if (auto* previewer = dynamic_cast<TOVModalLogPreviewerForm*>(window)) {
      previewer->resize(700, 520);
      // Zooms out two steps before the picture is taken.
      previewer->ZoomOutButton->click();
      previewer->ZoomOutButton->click();
      Save(previewer, "log_previewer.png");
      return int(mrOk);
    }
    return int(mrCancel);
  };
  Select("What-If");
  tool->ViewLogAction->trigger();

  // Created directly and shown with Show, so it needs no modal answer, and the test itself must
  // free it.
  auto* error = TOVForm::Create<TOVScenarioErrorModalForm>(TOVContainedFormArgs{
      QStringLiteral("Error"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
  error->SetErrorText(QStringLiteral("Cannot apply scenario."));
  error->Show();
  Save(error, "scenario_error.png");
  error->Free();
}

}  // namespace
