// Pictures of the System Administration dialog over the small demo as the
// administrator: the Users tab, the Security tab with a privilege shown and
// the privilege picker, the Group Definitions tab and its Add Group dialog, saved as PNG files into the folder OV_SHOT_DIR names.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeWidget>

#include "controls/OVImageListBox_CMP.h"
#include "plugins/osapplication/OVGroupDefinitionForm_FRM.h"
#include "plugins/osapplication/OVModalPrivilegePickerForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVSecurityForm_FRM.h"
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/plugins/AdministrationFixture.h"

namespace {

// Opens the System Administration dialog as the administrator, brings its pages into a telling
// state and saves them as pictures. Each test logs on, loads the bitmaps and adds its pages before
// OpenDialog, then reaches them by their index in the order added. Modal forms are met by the
// OnForm callback, which has to be set before the call that opens them; it fills in a name, takes
// the picture and cancels.
QString ShotPath(const char* name) {
  return QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
}

void Save(QWidget* widget, const char* name) {
  // Handles pending events first, so that changes made just before are laid out in the picture.
  QCoreApplication::processEvents();
  // Not fatal: a picture that cannot be saved is reported by name and the remaining ones are still
  // taken.
  EXPECT_TRUE(widget->grab().save(ShotPath(name), "PNG")) << name;
}

class AdministrationShot : public AdministrationFixture {};

TEST_F(AdministrationShot, TheDialogItsPagesAndThePicker) {
  LogOn(orvane::demo::kAdministrator);
  // chopped(4) cuts off ".png", so add.png is registered as "add".
  for (const QString& file : QDir(QStringLiteral(OV_OSAPPLICATION_RESOURCES)).entryList({"*.png"}))
    services->Bitmaps[file.chopped(4)] = QImage(QStringLiteral(OV_OSAPPLICATION_RESOURCES "/") + file);
  AddPage(UsersSecurityVerbGUID, QStringLiteral("Users"), TOVContainedFormClass::Of<TOVUsersSecurityForm>());
  AddPage(SecurityVerbGUID, QStringLiteral("Security"), TOVContainedFormClass::Of<TOVSecurityForm>());
  OpenDialog();
  dialog->resize(800, 600);
  QCoreApplication::processEvents();
  auto* users = Page<TOVUsersSecurityForm>(0);
  ASSERT_TRUE(users);
  // Moves to the next user, so the page is not shown in its opening state.
  users->Module()->UserTable->Next();
  Save(dialog, "administration_users.png");

  SelectTab(1);
  auto* security = Page<TOVSecurityForm>(1);
  ASSERT_TRUE(security);
  // Privileges can sit at any depth of the tree, hence the recursive search; the exact match keeps
  // longer names that contain the text out.
  const auto found = security->PrivilegeTree->findItems(QStringLiteral("Planning edits"),
                                                        Qt::MatchExactly | Qt::MatchRecursive);
  // Exactly one match is required before front() is used.
  ASSERT_EQ(found.size(), 1);
  security->PrivilegeTree->setCurrentItem(found.front());
  // Called explicitly so that the details belong to the item just made current.
  security->ShowSelectedPrivilege();
  Save(dialog, "administration_security.png");

  // Any window other than the picker is cancelled too, so an unexpected dialog cannot block the
  // run.
  OnForm = [&](QWidget* window) {
    auto* picker = dynamic_cast<TOVModalPrivilegePickerForm*>(window);
    if (!picker) return int(mrCancel);
    picker->NameEdit->SetText(QStringLiteral("Desk plans too"));
    Save(picker, "privilege_picker.png");
    return int(mrCancel);
  };
  // Opens the picker; the callback cancels it, so no name is confirmed.
  security->NewPrivilege();
}

TEST_F(AdministrationShot, TheGroupDefinitionsPageAndItsDialog) {
  LogOn(orvane::demo::kAdministrator);
  for (const QString& file : QDir(QStringLiteral(OV_OSAPPLICATION_RESOURCES)).entryList({"*.png"}))
    services->Bitmaps[file.chopped(4)] = QImage(QStringLiteral(OV_OSAPPLICATION_RESOURCES "/") + file);
  AddPage(GroupDefinitionsVerbGUID, QStringLiteral("Group Definitions"),
          TOVContainedFormClass::Of<TOVGroupDefinitionForm>());
  OpenDialog();
  dialog->resize(800, 600);
  QCoreApplication::processEvents();
  // This dialog has a single added page, hence index 0, where the other test finds Users.
  auto* groups = Page<TOVGroupDefinitionForm>(0);
  ASSERT_TRUE(groups);
  const auto found = groups->GroupTree->findItems(QStringLiteral("Planning"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  groups->GroupTree->setCurrentItem(found.front());
  groups->RefreshDetail();
  // Selects the first available entry and clicks the add button as a user would, so the picture
  // shows the page after a change.
  groups->AvailableListBox->SetSelected(0, true);
  groups->AddSpeedButton->click();
  Save(dialog, "administration_groups.png");

  // Set only now, since AddGroup below is what opens the form.
  OnForm = [&](QWidget* window) {
    auto* form = dynamic_cast<TOVAddGroupModalForm*>(window);
    if (!form) return int(mrCancel);
    form->NameEdit->SetText(QStringLiteral("Night shift"));
    Save(form, "add_group.png");
    return int(mrCancel);
  };
  groups->AddGroup();
}

}  // namespace
