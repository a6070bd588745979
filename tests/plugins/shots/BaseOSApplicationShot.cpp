// Pictures of the base object-server application plug-in over the small demo
// as the administrator: the Scenarios tool with its parameters action and
// popup menu, the System Parameters dialog on the demo scenario with a
// parameter selected, and System Administration on the Job Automation tab
// (a group with its steps and links, a weekly and a monthly trigger, the Add
// Event dialog, Service Parameters with the integration editor), the Users
// tab with its access lists and their menu, the relations dialog, and the
// UDFs tab on the warehouse items and with a new field being named; saved
// as PNG files into the folder OV_SHOT_DIR names.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QMenu>

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/baseosapplication/OVAddEventModalForm_FRM.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"
#include "plugins/baseosapplication/OVServiceParametersModalForm_FRM.h"
#include "plugins/baseosapplication/OVUDFForm_FRM.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVServiceParameters_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "plugins/osapplication/OVVerbClassRelationsForm_FRM.h"
#include "tests/plugins/BaseOSApplicationFixture.h"
#include "tests/plugins/UsersAndAppletsSecurityFixture.h"

namespace {

// Puts the scenario tool and the administration pages into chosen states and saves a picture of
// each. Every test first opens its tool or page through a fixture, moves tables or list selections
// from code, often calls the matching handler itself, and then calls Save. Modal forms are
// photographed from the OnForm callback, which must be set before the action that opens them and
// ends them with Cancel. Edits made for a picture of the UDFs or of the users are cancelled
// afterwards.
QString ShotPath(const char* name) {
  return QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
}

void Save(QWidget* widget, const char* name) {
  // Lets queued layout and data updates run, so the picture shows the state set just before.
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget->grab().save(ShotPath(name), "PNG")) << name;
}

class BaseOSApplicationShot : public BaseOSApplicationFixture {};

TEST_F(BaseOSApplicationShot, TheToolAndTheDialogOnTheScenario) {
  // A fatal assertion inside a helper only leaves the helper; the wrapper ends the test too,
  // before tool is used.
  ASSERT_NO_FATAL_FAILURE(OpenTool(orvane::demo::kAdministrator));
  tool->resize(300, 480);
  ASSERT_NO_FATAL_FAILURE(Select(QStringLiteral("What-If")));
  Save(tool, "scenario_tool_parameters.png");
  // popup() returns at once, unlike exec(), so the open menu can be grabbed and then hidden from
  // here.
  tool->PopupMenuWithParams->popup(tool->mapToGlobal(QPoint(40, 80)));
  Save(tool->PopupMenuWithParams, "scenario_tool_popup.png");
  tool->PopupMenuWithParams->hide();

  OnForm = [&](QWidget* window) {
    auto* dialog = dynamic_cast<TOVScenarioParametersForm*>(window);
    if (!dialog) return int(mrCancel);
    dialog->resize(760, 560);
    TOVDBParametersForm* page = PageOf(dialog);
    // Without a parameters page the selection is skipped, but the picture is still taken.
    if (page) SelectNode(page, QStringLiteral("REQ_DueDateTolerance"));
    Save(dialog, "system_parameters_whatif.png");
    if (page) SelectNode(page, QStringLiteral("SYS_WeekNumbering"));
    Save(dialog, "system_parameters_enumerated.png");
    // Goes through the dialog's own Cancel handling before the callback reports the same result.
    dialog->OVModalButtonBarModalButtonClick(ovmbCancel);
    return int(mrCancel);
  };
  tool->ParametersAction->trigger();
}

// The services with the editor registrations and the mapper the integration editor asks for.
class TJobShotServices : public TImplements<TBaseOSServices, IOVMapperService> {
  OV_CLASS(TJobShotServices, TBaseOSServices)
 public:
  // Adds the core strings to the texts that the base services already loaded.
  TJobShotServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_CORE_RESOURCES "/strings.txt"))); }
  OleVariant GetAppRegistryValue(const QString& key) override {
    // Only the key for the integration service's editor is answered here, with the verb of its
    // parameters form; other keys go on to the base class.
    if (key == ServiceParametersEditorKey + IntegrationServiceName) return OleVariant(IntegrationParametersVerbGUID);
    return TBaseOSServices::GetAppRegistryValue(key);
  }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    // Knows one mapper and returns an empty pointer for any other name. Each call makes a new
    // object, held by the returned ComPtr.
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

class JobAutomationShot : public BaseOSApplicationFixture {
 protected:
  // Replaces the fixture's services with the ones above, so that the integration editor finds its
  // verb and mapper.
  TAdminServices* MakeServices() override { return new TJobShotServices; }
};

TEST_F(JobAutomationShot, ThePageTheTriggersAndTheDialogs) {
  AddPage(JobAutomationVerbGUID, QStringLiteral("Job Automation"), TOVContainedFormClass::Of<TOVJobAutomationForm>());
  // The editor is entered as a page and as an available verb before the dialog is opened.
  browser->Pages[IntegrationParametersVerbGUID] = TOVContainedFormClass::Of<TOVIntegrationServiceParametersForm>();
  browser->Available << IntegrationParametersVerbGUID;
  LogOn(orvane::demo::kAdministrator);
  OpenDialog();
  dialog->resize(940, 680);
  // The page is at index 1 although it is the only one added here, so index 0 belongs to another
  // tab.
  SelectTab(1);
  auto* page = Page<TOVJobAutomationForm>(1);
  ASSERT_TRUE(page);
  TOVJobAutomationDataModule& m = *page->Module();
  // Moves the table to the record with this code and lets the page follow. The assertion returns
  // only from the lambda: after a missing code the test is marked failed but goes on with the old
  // record.
  const auto pick = [&](TOVTable* table, const char* code) {
    ASSERT_TRUE(table->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {})) << code;
    QCoreApplication::processEvents();
  };
  pick(m.EventPickerTable, "NIGHTLY");
  Save(dialog, "job_automation_group.png");
  pick(m.EventPickerTable, "ERRORS");
  Save(dialog, "job_automation_service_event.png");

  // Index 1 switches the picker from events to triggers, index 0 back again. The handler is called
  // by hand after each change.
  page->PickerComboBox->SetItemIndex(1);
  page->PickerComboBoxChange();
  pick(m.EventTriggerTable, "WEEKLY");
  Save(dialog, "job_automation_weekly.png");
  pick(m.EventTriggerTable, "MONTHLY");
  Save(dialog, "job_automation_monthly.png");

  // Back to events, which the remaining steps work on.
  page->PickerComboBox->SetItemIndex(0);
  page->PickerComboBoxChange();
  // One callback serves both dialogs opened below and tells them apart by type; anything else is
  // simply cancelled.
  OnForm = [&](QWidget* window) {
    if (auto* add = dynamic_cast<TOVAddEventModalForm*>(window)) {
      // The kind of event is chosen before the service name, which belongs to a service event.
      add->NewEventRadioGroup->SetItemIndex(NewServiceEvent);
      add->CodeEdit->SetText(QStringLiteral("NEWCOUNT"));
      add->ServiceNameComboBox->SetItemIndex(add->ServiceNameComboBox->Items().IndexOf(QStringLiteral("Demo: Count objects")));
      // Makes the form visible so that it is laid out when grabbed.
      add->Show();
      Save(add, "job_automation_add_event.png");
      return int(mrCancel);
    }
    if (auto* parameters = dynamic_cast<TOVServiceParametersModalForm*>(window)) {
      parameters->Show();
      Save(parameters, "job_automation_service_parameters.png");
      return int(mrCancel);
    }
    return int(mrCancel);
  };
  page->AddEventToolButtonClick();
  // The parameters button acts on the current event, so the integration event is selected first.
  pick(m.EventPickerTable, "INTEGRATION");
  page->ParametersButtonClick();
  // Proves that both dialogs really appeared, once each and in this order; otherwise a picture
  // could be missing unnoticed.
  EXPECT_EQ(Forms, (QStringList{QStringLiteral("Add Event"), QStringLiteral("Service Parameters")}));
  EXPECT_EQ(Messages, QStringList()) << "the demo's arguments load";
}

TEST_F(BaseOSApplicationShot, TheUDFsTab) {
  AddPage(UDFsVerbGUID, QStringLiteral("UDFs"), TOVContainedFormClass::Of<TOVUDFForm>());
  LogOn(orvane::demo::kAdministrator);
  OpenDialog();
  dialog->resize(640, 420);
  SelectTab(1);
  auto* page = Page<TOVUDFForm>(1);
  ASSERT_TRUE(page);
  TListBox& box = *page->UDFTablesListBox;
  box.SetItemIndex(box.Items().IndexOf(QStringLiteral("BOWarehouseItem")));
  // The click handler is what makes the page follow the list, so it is called after each selection
  // made from code.
  page->UDFTablesListBoxClick();
  Save(dialog, "udfs_warehouse_items.png");
  box.SetItemIndex(box.Items().IndexOf(QStringLiteral("BOSite")));
  page->UDFTablesListBoxClick();
  // Starts a new record for BOSite; the description set next exists only in that unposted record.
  page->UDFNavigator->BtnClick(nbInsert);
  page->Module()->UDFTable->FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("Climate"));
  Save(dialog, "udfs_new_field.png");
  // Drops the new record, so the field is never posted.
  page->Module()->UDFTable->Cancel();
  EXPECT_EQ(Messages, QStringList());
}

}  // namespace

class UsersAndAppletsShot : public UsersAndAppletsSecurityFixture {};

TEST_F(UsersAndAppletsShot, TheUsersTabWithItsAccessListsAndTheRelationsDialog) {
  ASSERT_TRUE(OpenPage(orvane::demo::kAdministrator));
  dialog->resize(760, 640);
  ASSERT_TRUE(Locate(orvane::demo::kPlanner));
  // Applies the menu's own handler, passed as a member pointer, to one applet of the actual plan.
  // The scenario tab is set separately below and gives the same applet another right: denied here,
  // read-only there.
  SetByMenu(page->ActualPlanTabSheet, SupplyPlan, &TOVUsersAndAppletsSecurityForm::PMDenied);
  SetByMenu(page->ActualPlanTabSheet, DemandPlan, &TOVUsersAndAppletsSecurityForm::PMReadOnly);
  Save(dialog, "users_applets_actual_plan.png");
  SetByMenu(page->ScenarioTabSheet, SupplyPlan, &TOVUsersAndAppletsSecurityForm::PMReadOnly);
  // The popup handler is run by hand before the menu is shown, as opening it from the list would
  // do.
  page->AccessListBoxPopupMenuPopup();
  Save(dialog, "users_applets_scenario.png");
  QMenu* menu = page->AccessListBoxPopupMenu->Menu();
  menu->popup(page->mapToGlobal(QPoint(200, 400)));
  Save(menu, "users_applets_menu.png");
  menu->hide();
  // Discards the planner's changes before the table moves on to the viewer.
  table->Cancel();
  ASSERT_TRUE(Locate(orvane::demo::kViewer));
  // click() toggles the box as a user does, handlers included, which assigning the checked state
  // to the field would not go through.
  page->AdministratorDBCheckBox->click();
  Save(dialog, "users_applets_administrator.png");
  table->Cancel();

  auto* relations = TOVForm::Create<TOVVerbClassRelationsForm>(TOVContainedFormArgs{
      QStringLiteral("Relations"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
  relations->Show();
  // Called explicitly after Show, before the lists of the form are used.
  relations->AfterFormIsVisible();
  relations->resize(620, 420);
  relations->ClassesListBox->SetItemIndex(relations->ClassesListBox->Items().IndexOf(QStringLiteral("BOUser")));
  relations->PageControl->SetActivePage(relations->ClassesTabSheet);
  Save(relations, "verb_class_relations.png");
  // Not shown modally and not owned by a callback, so it is released here.
  relations->Free();
}
