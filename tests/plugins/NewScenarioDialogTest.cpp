// The new-scenario dialog among the application doubles: what OK refuses
// (with which message) and what it copies into the caller's parameters.

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include "controls/OVRadioGroup_CMP.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVNewScenarioModalForm_FRM.h"
#include "tests/plugins/ApplicationTestSupport.h"

namespace {

// Fixture that gives each test its own host form, browser double, services and registry directory.
// A test opens the dialog through Open, presses a button and then reads the scenario and the
// recorded messages. Message boxes are answered by the hook, so a refused OK does not wait for a
// user.
class NewScenarioDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TApplicationServices;
    services->Texts.insert(ReadStringTable(QStringLiteral(OV_OSAPPLICATION_STRINGS)));
    // Holds a reference for the whole test, since services itself is only a raw pointer.
    m_servicesHold = services->GetUnknown();
    g_applicationBrowser =
        ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TApplicationBrowser(services->GetUnknown())));
    host = TOVForm::Create<TApplicationHostForm>(nullptr);
    host->Show();
    // Records the text of each modal dialog and answers it with mrOk.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
  }
  void TearDown() override {
    // The QPointer turns null once the form is deleted, so a dialog that a test has already freed
    // is not freed again. Posted events are then delivered while the hook and the host still
    // exist.
    if (dialog) dialog->Free();
    QCoreApplication::sendPostedEvents();
    m_hook.reset();
    host->Free();
    g_applicationBrowser.Reset();
    GBrowserForm.Reset();
    // The directory goes with the fixture, so later tests in the process must not inherit its
    // path.
    qunsetenv("OV_REGISTRY_DIR");
  }
  // The dialog writes into the caller's scenario when a button is pressed, so the scenario must
  // still exist then.
  TOVNewScenarioModalForm* Open(TOVNewScenario& scenario) {
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown());
    dialog = TOVForm::Create<TOVNewScenarioModalForm>(
        TOVContainedFormArgs{QStringLiteral("Create scenario"), container, {}, 0, {}});
    dialog->SetScenario(&scenario);
    return dialog;
  }
  void Press(TOVModalButton button) { dialog->OVModalButtonBar->ModalButton(button)->click(); }

  TApplicationServices* services = nullptr;
  TApplicationHostForm* host = nullptr;
  QPointer<TOVNewScenarioModalForm> dialog;
  QStringList Dialogs;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

}  // namespace

TEST_F(NewScenarioDialogTest, OKRefusesAnEmptyOrExistingNameAndOtherwiseCopiesTheFields) {
  // Here stored is the typed text without its outer spaces, and visibility is the index of the
  // access choice plus one: "  Spring peak " with access 0 gives "Spring peak" and 1.
  const struct {
    const char *typed, *message;
    int access;
    bool closes;
    const char* stored;
    int32_t visibility;
  } cases[] = {
      {"", "Enter a name.", 2, false, "", 3},
      {"   ", "Enter a name.", 2, false, "", 3},
      {" what-if", "There is already a scenario named what-if.", 2, false, "what-if", 3},
      {"ACTUAL PLAN", "There is already a scenario named ACTUAL PLAN.", 1, false, "ACTUAL PLAN", 2},
      {"  Spring peak ", "", 0, true, "Spring peak", 1},
      {"What-If 2", "", 1, true, "What-If 2", 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.typed);
    TOVNewScenario scenario;
    scenario.ParentName = QStringLiteral("Actual Plan");
    // Names are compared as a whole and without regard to case: "what-if" collides with "What-If",
    // while "What-If 2" does not.
    for (const char* name : {"Actual Plan", "What-If"}) scenario.ExistingNames.Add(QLatin1String(name));
    Open(scenario);
    EXPECT_EQ(dialog->BasedOnEdit->text(), QStringLiteral("Actual Plan"));
    EXPECT_TRUE(dialog->BasedOnEdit->isReadOnly());
    EXPECT_EQ(dialog->AccessRadioGroup->ItemIndex(), 2);  // public at start
    dialog->NameEdit->SetText(QLatin1String(row.typed));
    dialog->DescriptionEdit->SetText(QStringLiteral("More demand in spring"));
    dialog->AccessRadioGroup->SetItemIndex(row.access);
    // Dialogs collects over all rows, so it is emptied to leave only what this OK reports.
    Dialogs.clear();
    Press(ovmbOk);
    EXPECT_EQ(Dialogs, *row.message ? QStringList{QLatin1String(row.message)} : QStringList());
    EXPECT_EQ(dialog->ModalResultCode, row.closes ? mrOk : 0);
    // The fields are copied even when OK refuses: " what-if" leaves the dialog open, yet the
    // scenario already holds "what-if".
    EXPECT_EQ(scenario.Name, QLatin1String(row.stored));
    EXPECT_EQ(scenario.Description, QStringLiteral("More demand in spring"));
    EXPECT_EQ(scenario.Visibility, row.visibility);
    // Frees the row's dialog before the scenario it points to goes out of scope.
    if (dialog) dialog->Free();
    QCoreApplication::sendPostedEvents();
  }
}

// OK would refuse "what-if" here because it matches "What-If", so an empty message list shows that
// Cancel skips the check. The name is copied to the scenario all the same.
TEST_F(NewScenarioDialogTest, CancelClosesWithoutCheckingTheName) {
  TOVNewScenario scenario;
  scenario.ExistingNames.Add(QStringLiteral("What-If"));
  Open(scenario);
  dialog->NameEdit->SetText(QStringLiteral("what-if"));
  Press(ovmbCancel);
  EXPECT_EQ(Dialogs, QStringList());
  EXPECT_EQ(dialog->ModalResultCode, mrCancel);
  EXPECT_EQ(scenario.Name, QStringLiteral("what-if"));
}
