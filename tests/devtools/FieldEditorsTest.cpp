// The fields editor and the field picker over the tests' own schema: the
// class tree, the field list with its type, access and info columns, the
// check marks that add and free persistent fields, the design bracket
// around the table, and the picker's filter and result.

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "devtools/OVFieldEditors_DLG.h"
#include "devtools/OVWorkbench_FRM.h"
#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/DBLinks.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// The modified counter is fed by the callback given to the editor, so tests can tell the
// developer's changes from those made through the table. The callback captures the fixture, so the
// dialog must be gone before the test object is.
class FieldEditorsTest : public DevToolsFixture {
 protected:
  // The caller decides who frees the dialog: tests either hold it in a unique_ptr with
  // WA_DeleteOnClose switched off, or watch it through a QPointer and let closing free it.
  TOVDataSetEditDlg* Editor(TOVTable& table) {
    auto* dialog = new TOVDataSetEditDlg(nullptr, [this] { ++modified; });
    dialog->SetTable(&table);
    dialog->show();
    return dialog;
  }
  // Takes the path without its trailing dot; an empty path selects the root. ASSERT_TRUE returns
  // from this function alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
  static void Select(TOVClassFieldsDlg& dialog, const QString& path) {
    QTreeWidgetItem* node = dialog.FindNode(path);
    ASSERT_TRUE(node) << path.toStdString();
    dialog.IndexTreeView()->setCurrentItem(node);
  }
  int modified = 0;
};

TEST_F(FieldEditorsTest, TheListShowsTypeAccessAndInfoPerField) {
  TOVTable& table = Table(QStringLiteral("DevRecord"), QStringLiteral("Records"));
  std::unique_ptr<TOVDataSetEditDlg> dialog(Editor(table));
  // The unique_ptr owns the dialog, so closing must not delete it as well.
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral(".Records - Orvane DataSet Editor"));
  const QTreeWidget* list = dialog->FieldListView();
  // Paths are written as GetIndexPath returns them, with a trailing dot. The access column depends
  // on the path too: name has no access entry in the schema, yet through partP it is read-only.
  const struct {
    const char* path;
    const char* row;  // caption|type|access|info
  } cases[] = {
      {"", "id|ID|RM|"},
      {"", "code|String|M/M|size: 50"},              // writable, mandatory
      {"", "note|String|/|BLOB (memo)"},            // writable, optional, size 0
      {"", "fixed|Integer|RM/RM|"},                  // read-only, mandatory
      {"", "guarded|Integer|R*/R*|"},                // access code 2
      {"", "kind|Enumerated|/|id: 201"},
      {"", "partP|Foreign Key|/|DevPart"},
      {"", "Ops.Count()|Unsigned Long|R/R|DevPart"},  // an index's count
      {"", "linksPV.Count()|Unsigned Long|R/R|DevPart (N-N)"},
      {"partP.", "name|String|R/R|size: 40"},        // through a foreign key
      {"[Sub].", "Field|Integer|/|"},                // a subclass keeps its own access
      {"[Sub].", "code|String|M/M|size: 50"},
  };
  for (const auto& c : cases) {
    const QString path = QString::fromLatin1(c.path);
    // The nodes are looked up without the trailing dot: "partP." becomes "partP" and "[Sub]."
    // becomes "[Sub]". The empty path is left alone, because chopped() must not remove more
    // characters than there are.
    ASSERT_NO_FATAL_FAILURE(Select(*dialog, path.chopped(path.isEmpty() ? 0 : 1)));
    EXPECT_EQ(dialog->GetIndexPath(), path);
    EXPECT_EQ(dialog->IndexPathLabel()->text(), path);
    EXPECT_TRUE(Rows(list).contains(QString::fromLatin1(c.row))) << c.path << c.row << " in\n"
                                                                   << Rows(list).join(u'\n').toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(Select(*dialog, QStringLiteral("partP")));
  EXPECT_EQ(dialog->TableNameLabel()->text(), QStringLiteral("DevPart"));
  EXPECT_FALSE(Row(list, QStringLiteral("id"))) << "id shows at the root only";
}

TEST_F(FieldEditorsTest, TheTreeFollowsForeignKeysAndSubclassesOneLevelAhead) {
  TOVTable& table = Table(QStringLiteral("DevRecord"));
  std::unique_ptr<TOVDataSetEditDlg> dialog(Editor(table));
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  QTreeWidget* tree = dialog->IndexTreeView();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("(DevRecord)"));
  EXPECT_EQ(tree->currentItem(), root);
  EXPECT_EQ(dialog->GetIndexPath(), QString()) << "the root gives the empty path";
  // Foreign keys come first in schema order, then the subclasses in brackets; index fields such as
  // Ops get no node.
  EXPECT_EQ(Children(root), (QStringList{"partP", "parentP", "[Sub]", "[Sub2]"}));
  QTreeWidgetItem* part = dialog->FindNode(QStringLiteral("partP"));
  ASSERT_TRUE(part);
  EXPECT_EQ(Children(part), (QStringList{"ownerP", "emptyP", "parentPartP"})) << "loaded before it is expanded";
  QTreeWidgetItem* empty = dialog->FindNode(QStringLiteral("partP.emptyP"));
  ASSERT_TRUE(empty);
  empty->setExpanded(true);
  EXPECT_FALSE(empty->isExpanded()) << "a class without fields cannot be expanded";
  EXPECT_EQ(empty->childCount(), 0);
  // A subclass node lists the foreign keys inherited from DevRecord, but neither its sibling nor
  // its own index extraPV.
  EXPECT_EQ(Children(dialog->FindNode(QStringLiteral("[Sub]"))), (QStringList{"partP", "parentP"}));
  // A step into a subclass stays in the same record, whereas a step through a foreign key makes
  // the path indirect.
  EXPECT_EQ(OVIsIndirectPath(QStringLiteral("[Sub].")), false);
  EXPECT_EQ(OVIsIndirectPath(QStringLiteral("[Sub].partP.")), true);
}

TEST_F(FieldEditorsTest, CheckMarksAddAndFreePersistentFields) {
  TOVTable& table = Table(QStringLiteral("DevRecord"), QStringLiteral("Records"));
  // Added before the editor opens, so the first fill has to find it and show it checked.
  table.AddFieldByName(QStringLiteral("id"));
  std::unique_ptr<TOVDataSetEditDlg> dialog(Editor(table));
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  const QTreeWidget* list = dialog->FieldListView();
  EXPECT_EQ(Row(list, QStringLiteral("id"))->checkState(0), Qt::Checked);
  EXPECT_EQ(Row(list, QStringLiteral("code"))->checkState(0), Qt::Unchecked);
  EXPECT_EQ(modified, 0) << "filling the list changes nothing";

  ASSERT_NO_FATAL_FAILURE(Select(*dialog, QStringLiteral("partP")));
  // Stands for the developer's click. The field name is the index path plus the row's caption:
  // "partP." and "name" give "partP.name".
  Row(list, QStringLiteral("name"))->setCheckState(0, Qt::Checked);
  TField* field = table.FindField(QStringLiteral("partP.name"));
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->ReadOnly()) << "indirect";
  EXPECT_EQ(modified, 1);
  Row(list, QStringLiteral("name"))->setCheckState(0, Qt::Unchecked);
  // Unchecking frees the field, so the pointer taken above must not be used from here on; the
  // table is asked again instead.
  EXPECT_FALSE(table.FindField(QStringLiteral("partP.name")));
  EXPECT_EQ(modified, 2);

  // A field added elsewhere checks its row; one freed elsewhere unchecks it.
  ASSERT_NO_FATAL_FAILURE(Select(*dialog, QString()));
  table.AddFieldByName(QStringLiteral("code"));
  EXPECT_EQ(Row(list, QStringLiteral("code"))->checkState(0), Qt::Checked);
  // Deleting the field object removes it from the table; the open dialog must notice and drop its
  // check mark without calling the callback.
  delete table.FindField(QStringLiteral("id"));
  EXPECT_EQ(Row(list, QStringLiteral("id"))->checkState(0), Qt::Unchecked);
  EXPECT_EQ(modified, 2) << "only the developer's own checks mark the components";
}

TEST_F(FieldEditorsTest, TheTableStaysClosedWhileTheEditorIsOpen) {
  TOVTable& table = Table(QStringLiteral("DevRecord"));
  table.Open();
  ASSERT_TRUE(table.Active());
  QPointer<TOVDataSetEditDlg> dialog = Editor(table);
  EXPECT_FALSE(table.Active());
  EXPECT_TRUE(table.ControlsDisabled());
  // The editor already holds the table's designer, so the constructor throws and nothing is left
  // to free.
  EXPECT_THROW(new TOVDataSetDesigner(&table, nullptr), EInvalidOperation) << "one designer per dataset";
  dialog->close();
  // Closing merely posts the deletion. No event loop runs in the test, so the deferred delete is
  // delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull()) << "closing frees it";
  EXPECT_TRUE(table.Active()) << "open again, as it was";
  EXPECT_FALSE(table.ControlsDisabled());
  EXPECT_EQ(table.Designer(), nullptr);
  EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(FieldEditorsTest, FreeingTheTableClosesTheEditor) {
  auto* table = new TOVTable;
  table->SetTransaction(transaction.get());
  table->SetTableName(QStringLiteral("DevRecord"));
  QPointer<TOVDataSetEditDlg> dialog = Editor(*table);
  ASSERT_TRUE(dialog->isVisible());
  table->Free();
  // The dialog may be hidden or already deleted at this point; testing the pointer first covers
  // both.
  EXPECT_FALSE(dialog && dialog->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

// Over the workbench's default session: with the password as "ovreg protect"
// stores it the editor lists the class's fields; a session that cannot log on
// is an error the workbench shows, not a list with only "id".
TEST_F(FieldEditorsTest, TheWorkbenchsDefaultSessionListsTheFieldsOrFailsAloud) {
  ASSERT_NO_FATAL_FAILURE(UseDefaults());
  // The working session comes first; the second pass then overwrites the password in the same
  // registry key.
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    if (!opens) {
      TRegistry registry;
      registry.SetRootKey(HKEY_LOCAL_MACHINE);
      ASSERT_TRUE(registry.OpenKey(QString::fromLatin1(COVDataSetDefaultsKey), false));
      registry.WriteString(QStringLiteral("UserPassword"), ProtectMachineText(QByteArrayLiteral("not the password")));
      // Drops the chain the first pass logged on with, so that the new password is used at the
      // next logon.
      FreeDefaultConnectionChain();
    }
    // Locals are destroyed in reverse order: the dialog goes before the form, whose table it
    // edits.
    TOVWorkbenchForm form;
    TOVTable* table = form.AddTable(QStringLiteral("DevRecord"));
    std::unique_ptr<TOVDataSetEditDlg> dialog(new TOVDataSetEditDlg(nullptr, [] {}));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (opens) {
      dialog->SetTable(table);
      EXPECT_GT(dialog->FieldListView()->topLevelItemCount(), 1);
    } else {
      // EXPECT_THROW would check the type alone; the message matters here too. ADD_FAILURE does
      // not throw, so the handler below does not catch it.
      try {
        dialog->SetTable(table);
        ADD_FAILURE() << "no error; rows: " << Rows(dialog->FieldListView()).join(u' ').toStdString();
      } catch (const EOVDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("cannot log on"))) << error.Message().toStdString();
      }
    }
  }
}

TEST_F(FieldEditorsTest, TheTableCheckNeedsAClassName) {
  TOVTable& table = Table(QString());
  // A component that is not a table gives null; a table without a name throws instead.
  TComponent other(nullptr);
  EXPECT_EQ(OVCheckTable(&other), nullptr);
  try {
    OVCheckTable(&table);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("TableName not set."));
  }
  table.SetTableName(QStringLiteral("DevRecord"));
  EXPECT_EQ(OVCheckTable(&table), &table);
}

TEST_F(FieldEditorsTest, ThePickerHandsBackThePathOfTheSelectedField) {
  TOVFieldEditDlg picker;
  picker.Session = session;
  picker.TableName = QStringLiteral("DevRecord");
  picker.SetCaptionPrefix(QStringLiteral("Form.Records"));
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("Form.Records - Orvane Field Editor"));
  picker.show();
  QPushButton* ok = picker.DlgModalButtonBar()->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled());
  const QTreeWidget* list = picker.FieldListView();
  ASSERT_GT(list->topLevelItemCount(), 0);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("id")) << "id first at the root";
  EXPECT_TRUE(Rows(list).contains(QStringLiteral("Ops.Count()|Unsigned Long|R/R|DevPart")))
      << Rows(list).join(u'\n').toStdString();
  ASSERT_NO_FATAL_FAILURE(Select(picker, QStringLiteral("[Sub]")));
  EXPECT_FALSE(Row(list, QStringLiteral("id")));
  // A tree node alone is no choice: the button stays disabled until a row of the list is selected.
  EXPECT_FALSE(ok->isEnabled());
  Row(list, QStringLiteral("Field"))->setSelected(true);
  EXPECT_TRUE(ok->isEnabled());
  ok->click();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.SelectedFieldPath(), QStringLiteral("[Sub].Field"));
}

TEST_F(FieldEditorsTest, APickerFilterForEnumeratedFieldsShowsThemAlone) {
  TOVFieldEditDlg picker;
  picker.Session = session;
  picker.TableName = QStringLiteral("DevRecord");
  // The filter answers through its second parameter; it applies to the field list and to
  // IsFieldTypeValid alike.
  picker.FieldTypeFilter = [](int32_t type, bool& valid) { valid = type == OA_TYPE_ENUMERATED; };
  picker.show();
  QStringList captions;
  for (const QString& row : Rows(picker.FieldListView())) captions << row.section(u'|', 0, 0);
  // Order counts in this comparison. The id row and the Count() rows are filtered out as well,
  // since their types differ.
  EXPECT_EQ(captions, (QStringList{"cls", "kind"})) << "the inherited class enumeration and the own one";
  EXPECT_FALSE(picker.IsFieldTypeValid(OA_TYPE_RECORD_ID));
  EXPECT_TRUE(picker.IsFieldTypeValid(OA_TYPE_ENUMERATED));
}

}  // namespace
