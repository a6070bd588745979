// The Scenarios tool on the small demo, as the planner, the clerk and the
// administrator: the tree and its images, the details, the actions each node
// allows, and what creating, opening, applying, deleting and the log do.

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include "controls/OVRadioGroup_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVModalViewLogForm_FRM.h"
#include "plugins/osapplication/OVNewScenarioModalForm_FRM.h"
#include "plugins/osapplication/OVScenarioErrorModalForm_FRM.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "platform/report/Report.h"
#include "plugins/osapplication/OVScenarioToolForm_FRM.h"
#include "plugins/osapplication/OVScenarioDataModule_DM.h"
#include "plugins/osapplication/OVViewLogReport_FRM.h"
#include "tests/plugins/ScenarioToolFixture.h"

namespace {

using namespace orvane::demo;

// Walks the tree from the top, parents before children, and writes two spaces for each level and
// the image index in brackets. A node two levels down with image 1 reads "    Planner Trial B
// [1]".
QStringList Tree(QTreeWidget* tree) {
  QStringList rows;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    int depth = 0;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
    rows << QStringLiteral("%1%2 [%3]").arg(QString(depth * 2, u' '), (*it)->text(0)).arg((*it)->data(0, Qt::UserRole + 1).toInt());
  }
  return rows;
}

}  // namespace

// The rows pin the meaning of the images: 0 is the root, 1 a scenario the user can change, 2
// another user's private one and 3 another user's restricted one. Planner Trial is thus 1 for the
// planner and 3 for the clerk, and the administrator sees 1 on every scenario. Each time the tool
// must start on its root node.
TEST_F(ScenarioToolTest, TheTreeShowsEachUsersAccessInItsImages) {
  const struct {
    const char* user;
    QStringList tree;
  } cases[] = {
      {kPlanner, {"Actual Plan [0]", "  What-If [1]", "  Planner Trial [1]", "    Planner Trial B [1]", "  Clerk Draft [2]"}},
      {kClerk, {"Actual Plan [0]", "  What-If [1]", "  Planner Trial [3]", "    Planner Trial B [1]", "  Clerk Draft [1]"}},
      {kAdministrator,
       {"Actual Plan [0]", "  What-If [1]", "  Planner Trial [1]", "    Planner Trial B [1]", "  Clerk Draft [1]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    ASSERT_NO_FATAL_FAILURE(OpenTool(c.user));
    EXPECT_EQ(Tree(tool->ScenarioTreeView), c.tree);
    EXPECT_EQ(tool->ScenarioTreeView->currentItem(), tool->RootNode());
    CloseTool();
  }
}

// Checks that the details and the actions are worked out again for each selection. Delete and
// Apply depend on more than ownership: the planner owns Planner Trial but gets neither, because
// Planner Trial B hangs below it.
TEST_F(ScenarioToolTest, TheDetailsAndActionsFollowTheSelectedNode) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kClerk));
  Select("Planner Trial");
  EXPECT_EQ(tool->NameEdit->text(), "Planner Trial");
  EXPECT_EQ(tool->DescriptionEdit->text(), "Only the planner changes it");
  EXPECT_EQ(tool->ParentEdit->text(), "Actual Plan");
  EXPECT_EQ(tool->OwnerEdit->text(), "planner");
  EXPECT_EQ(tool->AccessCombo->currentText(), "Restricted (only owner can edit)");
  EXPECT_FALSE(tool->CreationDateEdit->text().isEmpty());

  // Open, Create, Delete, Apply, View Log.
  const struct {
    const char* user;
    const char* node;
    const char* enabled;
  } cases[] = {
      {kClerk, "Actual Plan", "OC--L"},       {kClerk, "What-If", "OCDAL"},          // the root; public leaf
      {kClerk, "Planner Trial", "O---L"},     {kClerk, "Planner Trial B", "OCDAL"},  // restricted of another
      {kClerk, "Clerk Draft", "OCDAL"},       {kPlanner, "Clerk Draft", "-----"},    // private of another
      {kPlanner, "Planner Trial", "OC--L"},   {kAdministrator, "Clerk Draft", "OCDAL"},  // a parent; an administrator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.user, c.node).toStdString());
    // The tool is opened again only when the user changes. The rows are grouped by user, so the
    // clerk's tool from the start of the test serves the first five cases, the planner's two and
    // the administrator's one.
    if (user != c.user) ASSERT_NO_FATAL_FAILURE(OpenTool(c.user));
    Select(c.node);
    EXPECT_EQ(Enabled(), c.enabled);
    EXPECT_TRUE(tool->RefreshAction->isEnabled());
  }
  // Without a current node all five actions are off and the access box shows no entry, so nothing
  // is left over from the last selection.
  tool->ScenarioTreeView->setCurrentItem(nullptr);
  EXPECT_EQ(Enabled(), "-----");
  EXPECT_EQ(tool->AccessCombo->currentIndex(), -1);
}

// One dialog serves all three names, so the test also covers that a refused name leaves the dialog
// open for another try.
TEST_F(ScenarioToolTest, CreateRefusesEmptyAndTakenNamesAndMakesTheScenario) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kClerk));
  Select("Actual Plan");
  // The dialog is answered three times: no name, a taken one, then a new one.
  QStringList names{"", " what-if ", " Clerk New "};
  OnForm = [&](QWidget* window) {
    auto* dialog = dynamic_cast<TOVNewScenarioModalForm*>(window);
    if (!dialog) return int(mrCancel);
    EXPECT_EQ(dialog->BasedOnEdit->text(), "Actual Plan");
    // A refused name leaves ModalResult at mrNone, so the loop goes on to the next one; an
    // accepted name sets the result and ends it. The refusals come up during the click and reach
    // Messages through the fixture's hook.
    while (!names.isEmpty() && dialog->ModalResult() == mrNone) {
      dialog->NameEdit->SetText(names.takeFirst());
      dialog->DescriptionEdit->SetText(QStringLiteral("Tried by the clerk"));
      dialog->AccessRadioGroup->SetItemIndex(0);
      dialog->OVModalButtonBar->ModalButton(ovmbOk)->click();
    }
    // The click on Ok has already set the dialog's result, so the hook returns none of its own.
    return int(mrNone);
  };
  tool->CreateScenarioAction->trigger();
  // Three messages for three names, but only two are refusals: the first comes before the dialog's
  // own. " what-if " is refused as "what-if", which shows that names are trimmed and compared with
  // "What-If" regardless of case.
  EXPECT_EQ(Messages, (QStringList{Texts().value(15675), "Enter a name.", "There is already a scenario named what-if."}));
  EXPECT_EQ(tool->ScenarioTreeView->currentItem()->text(0), "Clerk New");
  EXPECT_EQ(tool->DescriptionEdit->text(), "Tried by the clerk");
  EXPECT_EQ(tool->AccessCombo->currentIndex(), 0);
  // The library finds it, private.
  TRawDemoSession raw(kAdministrator);
  // Looks the scenario up by its trimmed name from a second session, which shows that it exists in
  // the database and not only in the tool's tree.
  const OAHandle found = OAFindTransaction(raw.session, u"Clerk New");
  ASSERT_NE(found, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetFlags(found) & OA_TRN_VISIBILITY_EXPORT, OA_TRN_VISIBILITY_EXPORT);
  OAReleaseTransaction(found);
}

// The root opens under the name "(Actual Plan)", not under its node text. The clerk gets Planner
// Trial read-only because it is the planner's and restricted, while What-If opens for writing.
TEST_F(ScenarioToolTest, OpenGivesTheDocumentOfTheNodeReadOnlyWhereRestricted) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kClerk));
  for (const char* node : {"Actual Plan", "Planner Trial", "What-If"}) {
    Select(node);
    tool->OpenScenarioAction->trigger();
  }
  EXPECT_EQ(browser->Opened, (QStringList{"(Actual Plan)", "Planner Trial read-only", "What-If"}));
  // An open document comes to the front, nothing opens again.
  Select("Planner Trial");
  tool->OpenScenarioAction->trigger();
  EXPECT_EQ(browser->Opened.size(), 3);
  // The count of opened documents stays at three and the existing one is focused once, so the tool
  // found it by name among the browser's documents.
  EXPECT_EQ(browser->Document("Planner Trial")->Focused, 1);
  EXPECT_EQ(Messages, QStringList());

  // Another user on it is named first; No opens nothing.
  TRawDemoSession viewer(kViewer, kPlannerChildScenario);
  // The viewer's session lives to the end of the test, and its presence on this scenario is what
  // brings up the question. Answer is set to No before the action is triggered, because the hook
  // reads it when the dialog appears.
  Select("Planner Trial B");
  Answer = mrNo;
  tool->OpenScenarioAction->trigger();
  EXPECT_EQ(Messages, QStringList{"Planner Trial B is currently being used by: \n\nviewer\n\nDo you still want to access it?"});
  EXPECT_EQ(browser->Opened.size(), 3);
}

// As for a user made after the scenario: a record the scenario does not have.
TEST_F(ScenarioToolTest, AScenarioWithoutTheUsersRecordCannotBeOpened) {
  int32_t later = -1;
  {
    TRawDemoSession admin(kAdministrator);
    const OAHandle trn = OAStartTransaction(OAGetRootTrn(admin.session), OA_TRN_READ_WRITE, u"user");
    OAFieldEx name{u"name", {}};
    name.field.type = OA_TYPE_STRING;
    name.field.value.asString = u"latecomer";
    // The user is committed to the actual plan first, so the scenario started afterwards begins
    // with the record and it can be destroyed there. The actual plan keeps it.
    ASSERT_EQ(OACreateObject(trn, u"BOUser", &name, 1, &later), 0);
    ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), 0);
    OAReleaseTransaction(trn);
    // A persistent transaction below the root is a scenario, so it outlasts its handle and shows
    // up in the tool's tree. The destroyed user needs no commit: a commit would carry the removal
    // on to the actual plan.
    const OAHandle scenario =
        OAStartTransaction(OAGetRootTrn(admin.session), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, u"Before the latecomer");
    ASSERT_NE(scenario, OA_NULL_HANDLE);
    const OAHandle user = OAGetObject(scenario, later);
    ASSERT_NE(user, OA_NULL_HANDLE);
    ASSERT_EQ(OADestroyObject(user), 0);
    OAReleaseObject(user);
    OAReleaseTransaction(scenario);
  }
  ASSERT_NO_FATAL_FAILURE(OpenTool(kAdministrator));
  // Has to follow OpenTool, which sets UserID itself. The session stays the administrator's, and
  // only the ID that the services report becomes the latecomer's.
  services->UserID = later;
  Select("Before the latecomer");
  tool->OpenScenarioAction->trigger();
  EXPECT_EQ(Messages, QStringList{Texts().value(15674)});
  EXPECT_EQ(browser->Opened, QStringList());
  Messages.clear();
  // The same user ID opens What-If without a message, so the refusal above came from the missing
  // record and not from the user as such.
  Select("What-If");
  tool->OpenScenarioAction->trigger();
  EXPECT_EQ(Messages, QStringList());
  EXPECT_EQ(browser->Opened, QStringList{"What-If"});
}

// Runs in two parts: with other sessions on the scenario both actions are refused, and once those
// sessions are gone the same apply goes through.
TEST_F(ScenarioToolTest, ApplyAndDeleteAreRefusedWhileAnotherUserIsOnTheScenario) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kPlanner));
  {
    TRawDemoSession viewer(kViewer, kPlannerChildScenario);
    TRawDemoSession planner(kPlanner, kPlannerChildScenario);  // the tool's own user is never named
    Select("Planner Trial B");
    // Each action asks for confirmation first, which Answer accepts, and only then reports who is
    // in the way. That makes four messages for two actions, and both name only the viewer.
    tool->ApplyScenarioAction->trigger();
    tool->DeleteScenarioAction->trigger();
    EXPECT_EQ(Messages,
              (QStringList{Texts().value(15629),
                           "Planner Trial B cannot be applied because it is currently being used by: \n\nviewer\n\n"
                           "Try again when nobody is using this scenario.",
                           Texts().value(15631),
                           "Cannot delete Planner Trial B because it is currently being used by: \n\nviewer\n\n"
                           "Try again when nobody is using this scenario."}));
    // A change committed into the child meanwhile.
    ASSERT_EQ(CommitSiteCode(planner, "Trial B site"), 0);
  }
  Messages.clear();
  Select("Planner Trial B");
  tool->ApplyScenarioAction->trigger();
  EXPECT_EQ(Messages, QStringList{Texts().value(15629)});
  EXPECT_EQ(Tree(tool->ScenarioTreeView).filter("Planner Trial B"), QStringList());
  // Applying moves the change up one level only: Planner Trial has the new description and the
  // actual plan does not. The child's node has left the tree by then.
  EXPECT_EQ(SiteCode(kPlannerScenario), "Trial B site");
  EXPECT_NE(SiteCode(""), "Trial B site");
}

// Gives two scenarios saved layouts and deletes one scenario, to show that its registry key goes
// with it and the other's stays.
TEST_F(ScenarioToolTest, DeleteTakesTheNodeAndTheDocumentsSavedLayouts) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kClerk));
  const QString key = QStringLiteral("\\Software\\Fennmoor\\Test\\Client\\Documents\\Clerk Draft");
  const QString other = QStringLiteral("\\Software\\Fennmoor\\Test\\Client\\Documents\\What-If");
  {
    TRegistry registry;
    // The key gets a subkey holding a value, so the later check covers the removal of a whole
    // branch and not just of an empty key. Passing true creates keys that do not exist yet.
    ASSERT_TRUE(registry.OpenKey(key + QStringLiteral("\\View 1"), true));
    registry.WriteString(QStringLiteral("Left"), QStringLiteral("10"));
    ASSERT_TRUE(registry.OpenKey(other, true));
  }
  Select("Clerk Draft");
  tool->DeleteScenarioAction->trigger();
  EXPECT_EQ(Messages, QStringList{Texts().value(15631)});
  EXPECT_EQ(Tree(tool->ScenarioTreeView).filter("Clerk Draft"), QStringList());
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists(key));
  EXPECT_TRUE(registry.KeyExists(other));
  TRawDemoSession admin(kAdministrator);
  // A null handle from a separate session shows that the scenario is gone from the database as
  // well as from the tree.
  EXPECT_EQ(OAFindTransaction(admin.session, u"Clerk Draft"), OA_NULL_HANDLE);
}

TEST_F(ScenarioToolTest, AConflictOpensTheErrorDialogWhoseErrorsCanBeViewed) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kPlanner));
  {
    TRawDemoSession planner(kPlanner, kPlannerChildScenario);
    // Both commits change the same field of the same site, first in the child and then in its
    // parent. The child's change can then no longer be applied over the parent's without a
    // conflict.
    ASSERT_EQ(CommitSiteCode(planner, "In the child"), 0);
    TRawDemoSession trial(kPlanner, kPlannerScenario);
    ASSERT_EQ(CommitSiteCode(trial, "In the parent"), 0);
  }
  QStringList errorDialogs;
  // Runs nested: the click on View Errors opens the error list while this call is still handling
  // the first dialog, and the list comes back through the same hook. The first caption is recorded
  // before the click, which gives the order expected below.
  OnForm = [&](QWidget* window) {
    if (auto* error = dynamic_cast<TOVScenarioErrorModalForm*>(window)) {
      errorDialogs << error->Caption() + u':' + error->ErrorLabel->Caption();
      // Retrying is not offered for a conflict between changes.
      EXPECT_FALSE(error->RetryButton->isEnabled());
      error->ViewErrorsButton->click();
      return int(mrOk);
    }
    errorDialogs << window->windowTitle();  // the list of errors
    return int(mrOk);
  };
  Select("Planner Trial B");
  tool->ApplyScenarioAction->trigger();
  EXPECT_EQ(errorDialogs, (QStringList{"Error:Cannot apply scenario.", "Errors"}));
  // A failed apply must not remove the scenario, so its node is still there exactly once.
  EXPECT_EQ(Tree(tool->ScenarioTreeView).filter("Planner Trial B").size(), 1) << "it stays";
}

// Reads the log dialog from inside the hook, since its grids exist only while it is open. The
// results are kept in locals and checked after the action returns.
TEST_F(ScenarioToolTest, TheLogListsTheCommitsWithTheirChanges) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kAdministrator));
  QStringList commits, changes;
  QString caption;
  OnForm = [&](QWidget* window) {
    auto* log = dynamic_cast<TOVModalViewLogForm*>(window);
    if (!log) return int(mrCancel);
    caption = log->Caption();
    for (int row = 0; row < log->SubTransactionGrid->rowCount(); ++row) {
      commits << log->SubTransactionGrid->item(row, 1)->text();
      // The operations grid shows the changes of the current commit, so each row has to be made
      // current before that grid is read.
      log->SubTransactionGrid->setCurrentCell(row, 0);
      for (int r = 0; r < log->OperationsGrid->rowCount(); ++r) changes << log->OperationsGrid->item(r, 0)->text();
    }
    log->CloseButton->click();
    return int(mrNone);
  };
  Select("What-If");
  tool->ViewLogAction->trigger();
  EXPECT_EQ(caption, "What-If Log");
  // Column 1 names the user of each commit. The changes are gathered over both commits, so the two
  // found are the total and not a count for each.
  EXPECT_EQ(commits, (QStringList{"admin", "admin"}));
  ASSERT_EQ(changes.size(), 2);
  for (const QString& change : changes) EXPECT_TRUE(change.startsWith("changed BO")) << change.toStdString();
}

// Prepares the report directly for the cases of all commits, one commit and the root, and then
// goes the user's way through both dialogs into a file.
TEST_F(ScenarioToolTest, TheLogPrintsAllCommitsOrTheSelectedOne) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kAdministrator));
  // The report needs a transaction to read through. This one hangs below the root of the tool's
  // session and is read-only, and it is disconnected only after both reports have been destroyed.
  ComPtr<IOVTransaction> transaction(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  transaction->Set_ParentTransaction(tool->GetSession()->Get_RootTransaction().get());
  transaction->Set_ReadOnly(true);
  Select("What-If");
  // Selecting the node has also moved the data module's table to that scenario, which is why its
  // current record gives the ID.
  const int32_t whatIf = tool->DataModule->ScenarioTable->GetRecordID();
  {
    TOVViewLogReportForm report(transaction.get(), whatIf, g_dataAppletBrowser.get());
    report.PrepareReport();
    EXPECT_EQ(report.Title(), "Log of Changes for: What-If.");
    EXPECT_EQ(report.SubTransactionTable->RecordCount(), 2);
    // One commit selected; "Selection" without one prints all.
    report.SubTransactionTable->First();
    // A selected commit is identified by its name and start date together. The values come from
    // the row the table stands on, so First has to come before.
    report.Selection.emplace_back(report.SubTransactionTable->FieldByName("Name")->AsString(),
                                  report.SubTransactionTable->FieldByName("StartDate")->AsDateTime());
    // Mode 1 limits the report to the entries in Selection: with one entry, one of the two commits
    // remains. Once the list is cleared the same mode gives both again.
    report.SelectionMode = 1;
    report.PrepareReport();
    EXPECT_EQ(report.SubTransactionTable->RecordCount(), 1);
    report.Selection.clear();
    report.PrepareReport();
    EXPECT_EQ(report.SubTransactionTable->RecordCount(), 2);
    ASSERT_TRUE(report.Preview());
    EXPECT_GE(report.Preview()->PageCount(), 1);
  }
  {
    // The root has no scenario row to take an ID from here, so the one stored in its tree item is
    // used.
    TOVViewLogReportForm report(transaction.get(), tool->RootNode()->data(0, Qt::UserRole).toInt(),
                                g_dataAppletBrowser.get());
    report.PrepareReport();
    EXPECT_EQ(report.Title(), "Log of Changes for: Actual Plan.");
  }
  transaction->Disconnect();

  // From the log dialog, through the print dialog, into a PDF file.
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("log.pdf"));
  // Called once for the log dialog and again, nested in the click on Print, for the print dialog.
  // The file name has to be set before that click, because the printing happens inside it.
  OnForm = [&](QWidget* window) {
    if (auto* log = dynamic_cast<TOVModalViewLogForm*>(window)) {
      log->PdfFileName = pdf;
      log->PrintButton->click();
      return int(mrNone);
    }
    if (auto* print = dynamic_cast<TOVModalPrintDialog*>(window)) {
      print->SelectionRadio->setChecked(true);
      print->OkButton->click();
      return int(mrNone);
    }
    return int(mrCancel);
  };
  // What-If is still the current node, so this opens its log.
  tool->ViewLogAction->trigger();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A PDF file starts with these five bytes, so the check proves that a document was written and
  // not merely that a file was created.
  EXPECT_TRUE(file.read(5) == "%PDF-");
}

// Creates the previewer directly on the fixture's host, without the log dialog. The report
// supplies the pages, so the previewer is freed before the report goes out of scope, and the
// transaction is disconnected after that.
TEST_F(ScenarioToolTest, TheLogPreviewerZoomsInStepsAndKeepsZoomAndPageInRange) {
  ASSERT_NO_FATAL_FAILURE(OpenTool(kAdministrator));
  ComPtr<IOVTransaction> transaction(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  transaction->Set_ParentTransaction(tool->GetSession()->Get_RootTransaction().get());
  transaction->Set_ReadOnly(true);
  Select("What-If");
  TOVViewLogReportForm report(transaction.get(), tool->DataModule->ScenarioTable->GetRecordID(),
                              g_dataAppletBrowser.get());
  auto* previewer = TOVForm::Create<TOVModalLogPreviewerForm>(TOVContainedFormArgs{
      QStringLiteral("Log Preview"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
  previewer->SetQRPrinter(report.Preview());
  EXPECT_EQ(previewer->Preview->Zoom(), 100);
  // Starts between two steps on purpose. Zooming in goes from 95 to 100 and not to 105, so a click
  // moves to the next multiple of ten. Zooming out from there gives 90, and the 100% button
  // follows both changes.
  previewer->ZoomPercent = 95;
  previewer->ZoomInButton->click();
  EXPECT_EQ(previewer->ZoomPercent, 100);
  EXPECT_TRUE(previewer->Zoom100Button->isChecked());
  previewer->ZoomOutButton->click();
  EXPECT_EQ(previewer->ZoomPercent, 90);
  EXPECT_FALSE(previewer->Zoom100Button->isChecked());
  EXPECT_EQ(previewer->Preview->Zoom(), 90);
  // There are more clicks than the range has room for. At ten a click, seven lead from 90 down to
  // 20 and eighteen from 20 up to 200; the rest must leave the zoom at its limit.
  for (int i = 0; i < 20; ++i) previewer->ZoomOutButton->click();
  EXPECT_EQ(previewer->ZoomPercent, 20);
  for (int i = 0; i < 30; ++i) previewer->ZoomInButton->click();
  EXPECT_EQ(previewer->ZoomPercent, 200);
  previewer->ZoomFitButton->click();
  EXPECT_EQ(previewer->ZoomMode, TOVModalLogPreviewerForm::zmFit);
  // In fit mode the preview works out the percentage, and the form has to take it over so that
  // both agree.
  EXPECT_EQ(previewer->ZoomPercent, previewer->Preview->Zoom());
  // The preview is on its first page, so going back must keep it at 1. Next after Last must
  // likewise stay on the final page, whose number equals the page count because pages are numbered
  // from 1.
  previewer->PriorButton->click();
  EXPECT_EQ(previewer->Preview->PageNumber(), 1);
  previewer->LastButton->click();
  previewer->NextButton->click();
  EXPECT_EQ(previewer->Preview->PageNumber(), report.Report->QRPrinter()->PageCount());
  previewer->Free();
  transaction->Disconnect();
}
