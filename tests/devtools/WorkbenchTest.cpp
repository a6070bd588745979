// The workbench's components on the default connection chain and its menu
// commands on the selected component.

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "devtools/OVFieldEditors_DLG.h"
#include "devtools/OVFilterEditor_DLG.h"
#include <QtCore/QTimer>
#include "devtools/OVWorkbench_FRM.h"
#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "tests/data/ComponentsFixture.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

class WorkbenchTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    // Wrapped so that a fatal failure inside the helper also ends SetUp; otherwise it would only
    // end the helper.
    ASSERT_NO_FATAL_FAILURE(UseDefaults());
  }
  // The top-level dialogs of the class that are shown.
  template <class D>
  static std::vector<D*> Shown() {
    // Hidden dialogs are left out, since a closed one can still be among the top-level widgets
    // until it is destroyed.
    std::vector<D*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<D*>(widget); dialog && dialog->isVisible()) found.push_back(dialog);
    return found;
  }
};

TEST_F(WorkbenchTest, ItsComponentsLiveOnTheDefaultConnectionChain) {
  TOVWorkbenchForm form;
  EXPECT_TRUE(form.Module().ComponentState() & csDesigning);
  // The table's transaction is a child of the root transaction, which links it to the default
  // session.
  EXPECT_EQ(form.Transaction()->ParentTransaction_(), form.RootTransaction());
  TOVTable* table = form.AddTable(QStringLiteral("DevRecord"));
  EXPECT_EQ(table->Transaction_(), form.Transaction());
  table->Open();
  EXPECT_EQ(table->RecordCount(), 2) << "the defaults' database";
  EXPECT_EQ(table->GetSession()->Get_Database()->Get_Name(), QStringLiteral("devtools"));
  EXPECT_TRUE(form.Modified());
}

TEST_F(WorkbenchTest, TheFieldsEditorCommandChecksTheTableAndMarksChanges) {
  TOVWorkbenchForm form;
  form.show();
  // A table may be added without a name; the missing name is reported only when the editor is
  // asked for.
  TOVTable* blank = form.AddTable(QString());
  form.SelectComponent(blank);
  QAction* command = form.Command(QStringLiteral("Orvane Fields Editor..."));
  ASSERT_TRUE(command);
  EXPECT_TRUE(command->isEnabled());
  try {
    // Called directly and not through the action, so the exception reaches this try block without
    // passing through Qt's signal delivery.
    form.OpenFieldsEditor();
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("TableName not set."));
  }
  EXPECT_TRUE(Shown<TOVDataSetEditDlg>().empty()) << "no dialog opens";

  TOVTable* table = form.AddTable(QStringLiteral("DevRecord"));
  form.SelectComponent(table);
  command->trigger();
  const auto dialogs = Shown<TOVDataSetEditDlg>();
  ASSERT_EQ(dialogs.size(), 1u);
  // The pointer turns null if the dialog is destroyed, so the last check holds whether the editor
  // is deleted or just hidden.
  QPointer<TOVDataSetEditDlg> dialog = dialogs.front();
  EXPECT_EQ(dialog->Table(), table);
  // Named Table2 because the blank table was added first.
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Workbench.Table2 - Orvane DataSet Editor"));
  // Deleting the table from the workbench closes its editor.
  table->Free();
  EXPECT_FALSE(dialog && dialog->isVisible());
}

TEST_F(WorkbenchTest, TheFilterEditorsRootBecomesTheTablesFilter) {
  TOVWorkbenchForm form;
  TOVTable* table = form.AddTable(QStringLiteral("DevRecord"));
  TOVFieldFilterNode* code = table->Filter().Add();
  code->SetFieldName(QStringLiteral("code"));
  form.SelectComponent(table);
  // Queued ahead of the trigger below, which stays in the modal dialog until this step closes it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TOVFilterEditDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->RootNode, code);
    // The new filter is made with the existing root selected, so the two are joined under a
    // logical node: the old one left, the new one right.
    dialog->FilterTreeView()->setCurrentItem(dialog->FilterTreeView()->topLevelItem(0));
    dialog->NewFieldFilter();
    dialog->close();
  });
  form.Command(QStringLiteral("Filter Editor..."))->trigger();
  auto* root = dynamic_cast<TOVLogicalFilterNode*>(table->Filter().Root());
  ASSERT_TRUE(root) << "read back however the editor closed";
  // The very node added above, not a copy of it.
  EXPECT_EQ(root->Left(), code);
  EXPECT_EQ(OVFilterNodeText(root->Right()), QStringLiteral("id <> NULL"));
}

}  // namespace
