// Shows View > Options with its four pages and Script Management with a
// mapped event and its script, over the doubles of the dialogs' tests and
// the real scripter service, and saves a picture of each into the folder
// that OV_SHOT_DIR names (the current one by default). Runs offscreen or
// under xvfb-run.

#include <QtTest/QTest>

#include "controls/OVTreeView_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "plugins/application/OVScriptingForm_FRM.h"
#include "plugins/application/OVUserPreferencesForm_FRM.h"
#include "tests/plugins/ApplicationDialogsFixture.h"

namespace {

// Saves pictures of the Options dialog page by page and of Script Management with one event
// mapped. Both tests prepare the state first, preferences in one and script files in the other,
// and only then create the form that reads it. Folder gives the target directory for both, falling
// back to the working one when the variable is not set.
QString Folder() {
  return qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
}

using ApplicationDialogsShot = ApplicationDialogsFixture;

TEST_F(ApplicationDialogsShot, OptionsWithItsFourPages) {
  // The verbs of the four option pages; the page count asserted below depends on this list.
  browser->Available = {DisplayPreferencesVerbGUID, ViewPreferencesVerbGUID, MonitoringPreferencesVerbGUID,
                        AutoNavPreferencesVerbGUID};
  // The preferences are stored before the dialog is created, so its pages can start from them.
  services->Preferences[COVPrefOptionFormAutoSizing] = QStringLiteral("a");
  services->Preferences[COVPrefDisplayUnit] = QStringLiteral("h");
  services->Preferences[COVPrefFontName] = QStringLiteral("DejaVu Sans");
  services->Preferences[COVPrefFontSize] = QStringLiteral("9");
  services->Preferences[COVPrefDrillDownPosition] = QStringLiteral("d");
  services->Preferences[COVPrefTraceEnable] = QStringLiteral("1");
  auto* dialog = TOVForm::Create<TOVUserPreferencesForm>(TOVContainedFormArgs{
      QStringLiteral("Options"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
  dialog->Show();
  // Follows the order of the tabs: names[i] is the picture of page i, so a reordering of the pages
  // must be repeated here.
  const char* names[] = {"options_display.png", "options_views.png", "options_monitoring.png",
                         "options_navigations.png"};
  // Fatal because the loop uses the fixed count 4 for both the pages and the names.
  ASSERT_EQ(dialog->PageControl->PageCount(), 4);
  for (int i = 0; i < 4; ++i) {
    dialog->PageControl->SetActivePageIndex(i);
    // Lets the newly activated page paint before it is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(dialog->grab().save(Folder() + u'/' + QLatin1String(names[i]), "PNG"));
  }
  dialog->ContainedInterface()->Close();
}

TEST_F(ApplicationDialogsShot, ScriptManagementWithAMappedEvent) {
  // Script and mapping must be on disk before StartScripter.
  WriteScript(QStringLiteral("Startup.vbs"),
              "' Renames each Supply Plan applet that opens\r\n"
              "Sub Renamed(formID)\r\n"
              "  Dim applet\r\n"
              "  Set applet = Application.Applets(formID)\r\n"
              "  If InStr(applet.Caption, \"Supply\") > 0 Then applet.Caption = \"Scripted Supply Plan\"\r\n"
              "End Sub\r\n");
  // One mapping per line: the event, the script's name without its extension, and the procedure.
  // This line ties OnFormCreation to the Sub Renamed in Startup.vbs.
  WriteScript(QStringLiteral("_EventMapping.txt"), "OnFormCreation Startup Renamed\n");
  services->Texts.insert(ReadStringTable(QStringLiteral(OV_SCRIPTER_STRINGS)));
  StartScripter();
  auto* form = Execute<TOVScriptingForm>(ScriptingVerbGUID);
  ASSERT_TRUE(form);
  form->EventNameComboBox->SetItemIndex(form->EventNameComboBox->Items().IndexOf(QStringLiteral("OnFormCreation")));
  // Runs the change handler directly, so the form shows the mapping of the event just selected.
  form->EventNameComboBoxChange(form);
  QTest::qWait(200);
  EXPECT_TRUE(form->grab().save(Folder() + QStringLiteral("/script_management.png"), "PNG"));
}

}  // namespace
