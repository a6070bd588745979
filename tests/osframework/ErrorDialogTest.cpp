// The "Errors" dialog over transactions of the small demo database: a
// commit conflict from the server and local errors, their order, icons and
// detail pane, the saved page and the kept bounds.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QTextList>
#include <QtWidgets/QFileDialog>

#include "controls/OVTreeView_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "osframework/OVErrorDialog_FRM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/osframework/ErrorDialogFixture.h"

namespace {

// The checks on the open dialog run inside the hook, because ViewTransactionErrors returns only
// once the dialog has closed. What is compared afterwards is copied out as plain strings and
// numbers. Five errors go in from two transactions and four come out, as the one without text is
// left out.
TEST_F(ErrorDialogTest, ListsTheErrorsFatalFirstWithTheirIconsAndShowsTheFocusedOnesText) {
  ComPtr<IOVReadWriteTransaction> conflicted = Conflicted();
  // Index 0 below is the conflict only because the failed commit left exactly one error.
  ASSERT_EQ(conflicted->Get_ErrorCount(), 1);
  const ComPtr<IOVServerDBError> conflict = conflicted->Get_Errors(0).Query<IOVServerDBError>();
  ASSERT_TRUE(conflict);
  ASSERT_FALSE(conflict->Get_Text().isEmpty());
  // The second argument is the severity, which is also the index of the icon: 0 is a warning, 1 an
  // error and 2 a fatal error.
  conflicted->AddError(ResourceOnly, 0, OleVariant::Null(), false);
  conflicted->AddError(Unworded, 1, OleVariant::Null(), false);  // no text: not listed
  // Added last but listed first, for its severity is 2. North fills %0:s and W1 fills %1:s.
  conflicted->AddError(TwoArguments, 2, VarArrayOf({OleVariant("North"), OleVariant("W1")}), false);
  ComPtr<IOVReadWriteTransaction> clean = Transaction();
  clean->AddError(ResourceOnly, 0, OleVariant::Null(), false);

  // A QPointer becomes null when its object is destroyed, which is how the last check sees that
  // the dialog was freed.
  QPointer<TOVErrorDialog> shown;
  QStringList captions;
  QList<int> images;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown = dynamic_cast<TOVErrorDialog*>(dialog.Window);
    // A window of another class is cancelled at once; captions then stays empty and the comparison
    // after the call fails.
    if (!shown) return mrCancel;
    QCoreApplication::sendPostedEvents();  // the dialog has become visible
    TListView* list = shown->ErrorListView;
    for (int i = 0; i < list->ItemCount(); ++i) {
      captions << list->Items(i)->text(0);
      images << TListView::ItemImageIndex(list->Items(i));
    }
    // Identities are compared, since two interface pointers to one object need not be equal.
    EXPECT_EQ(IdentityOf(TOVErrorDialog::ItemError(list->Items(1)).get()), IdentityOf(conflict.get()));
    EXPECT_EQ(shown->Caption(), QStringLiteral("Errors"));
    EXPECT_GE(list->ColumnWidth(0), shown->fontMetrics().horizontalAdvance(captions.value(0)) + 32);

    // The images by severity: warning, error, fatal error.
    EXPECT_EQ(shown->ErrorImageList->Count(), 3);
    // The bound keeps a list that is too short from being indexed past its end after the count
    // check has failed.
    for (int i = 0; i < std::min(3, shown->ErrorImageList->Count()); ++i) {
      const char* name = std::array{"COVBMP_CMN_WARNING", "COVBMP_CMN_ERROR", "COVBMP_CMN_FATAL_ERROR"}[size_t(i)];
      const QImage bitmap = TFormServicesDouble::ModuleBitmap(QLatin1String(name));
      EXPECT_FALSE(bitmap.isNull()) << name;
      // The bitmap goes through an image list of its own, so that both sides are compared in the
      // form such a list gives back.
      TImageList expected(nullptr);
      AddImageToList(&expected, &bitmap, nullptr, -1);
      EXPECT_EQ(shown->ErrorImageList->Image(i), expected.Image(0)) << name;
    }
    for (int i = 0; i < list->ItemCount(); ++i) EXPECT_FALSE(list->Items(i)->icon(0).isNull()) << "item " << i;

    // The top item is selected and its text is the detail pane's one bullet.
    EXPECT_EQ(list->ItemFocused(), list->Items(0));
    EXPECT_TRUE(list->Items(0)->isSelected());
    EXPECT_EQ(shown->ErrorDetailRichEdit->Text(), captions.value(0));
    const QTextBlock first = shown->ErrorDetailRichEdit->document()->firstBlock();
    // A block outside a list has a null textList, so that is tested before the format is read.
    EXPECT_TRUE(first.textList() && first.textList()->format().style() == QTextListFormat::ListDisc);
    // Moving the focus by code must change the detail text too, here to the first of the warnings.
    list->SetItemFocused(list->Items(2));
    EXPECT_EQ(shown->ErrorDetailRichEdit->Text(), captions.value(2));

    // The click itself closes the dialog, so the hook answers mrNone and leaves the result to the
    // button.
    shown->ButtonBar->ModalButton(ovmbCancel)->click();
    return mrNone;
  });
  ViewTransactionErrors(QStringLiteral("Errors"), Container().get(),
                        VarArrayOf({OleVariant(conflicted), OleVariant(clean)}));
  // The errors of both transactions are sorted together by severity. The two warnings have the
  // same text, so their order between themselves is not checked.
  EXPECT_EQ(captions, QStringList({QStringLiteral("Site North is held by W1."), conflict->Get_Text(),
                                   QStringLiteral("Modifications were undone."),
                                   QStringLiteral("Modifications were undone.")}));
  EXPECT_EQ(images, QList<int>({2, 1, 0, 0}));
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(shown.isNull()) << "freed when closed";
}

// A transaction without errors still opens the dialog, with an empty list. A wrong element raises
// before a second dialog is shown.
TEST_F(ErrorDialogTest, TransactionsWithoutErrorsListNothingAndAnElementThatIsNoTransactionRaises) {
  int shownCount = 0;
  // Starts at -1 so that a hook that never ran is not taken for an empty list.
  int itemCount = -1;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    ++shownCount;
    itemCount = static_cast<TOVErrorDialog*>(dialog.Window)->ErrorListView->ItemCount();
    return mrCancel;
  });
  ViewTransactionErrors(QStringLiteral("Errors"), Container().get(), VarArrayOf({OleVariant(Transaction())}));
  EXPECT_EQ(itemCount, 0);
  const int formsBefore = Screen().FormCount();
  // A session is a valid interface but no transaction. It stands second, so a check of the first
  // element alone would not be enough.
  const ComPtr<IOVSession> notATransaction(static_cast<IOVSession*>(session.get()));
  EXPECT_THROW(ViewTransactionErrors(QStringLiteral("Errors"), Container().get(),
                                     VarArrayOf({OleVariant(Transaction()), OleVariant(notATransaction)})),
               EInvalidCast);
  EXPECT_EQ(shownCount, 1);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Screen().FormCount(), formsBefore) << "the dialog went";
}

TEST_F(ErrorDialogTest, SaveAsWritesTheListAsAPageAndStaysOpen) {
  ComPtr<IOVReadWriteTransaction> errors = Transaction();
  // The errors are added as warning, fatal error, error, and the page has them by falling
  // severity. This text becomes two list items: its blank line and the spaces before each line go,
  // while those after "first line" stay.
  errors->AddError(TwoLines, 0, OleVariant::Null(), false);
  errors->AddError(Markup, 2, OleVariant::Null(), false);
  errors->AddError(ResourceOnly, 1, OleVariant::Null(), false);
  // The caption has characters that HTML reserves. The page title must escape them, while the
  // proposed file name keeps them as they are.
  TOVErrorDialog* dialog = Dialog(QStringLiteral("Errors <of> R&D"));
  dialog->AddTransaction(errors.get());

  const QString target = m_dir.filePath(QStringLiteral("errors"));
  QStringList startedIn, filters;
  // The hook reads this by reference at each call, so changing it steers the next choice; an empty
  // string cancels.
  QString answer = target;
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    auto* files = qobject_cast<QFileDialog*>(shown.Window);
    if (!files) return mrCancel;
    startedIn << QFileInfo(files->selectedFiles().value(0)).fileName();
    filters = files->nameFilters();
    if (answer.isEmpty()) return mrCancel;
    files->selectFile(answer);
    return mrOk;
  });
  dialog->Show();
  QCoreApplication::sendPostedEvents();
  dialog->ButtonBar->ModalButton(ovmbOk)->click();
  EXPECT_EQ(startedIn, QStringList{QStringLiteral("Errors <of> R&D")});
  EXPECT_EQ(filters, QStringList{QStringLiteral("HTML files (*.htm,*.html) (*.htm *.html)")});
  EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";

  // The chosen name had no extension, so finding the page here shows that .htm was appended.
  QFile page(target + QStringLiteral(".htm"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(page.readAll()),
            QStringLiteral("<html>\n<head>\n<title>Errors &lt;of&gt; R&amp;D</title>\n</head>\n<body>\n"
                           "<p>\n<b>Fatal Error</b></p>\n<ul>\n<li>\nA &lt;b&gt; tag &amp; more\n</ul>\n"
                           "<br>\n<p>\nError</p>\n<ul>\n<li>\nModifications were undone.\n</ul>\n"
                           "<br>\n<p>\nWarning</p>\n<ul>\n<li>\nfirst line  \n<li>\nsecond line\n</ul>\n"
                           "</body>\n</html>\n"));
  page.close();

  // A cancelled choice writes nothing; a file that cannot be written raises.
  ASSERT_TRUE(QFile::remove(page.fileName()));
  answer.clear();
  // The handler is called directly here and below, so that the exception reaches EXPECT_THROW
  // without passing through Qt's signal delivery.
  dialog->ButtonBarModalButtonClick(dialog->ButtonBar, ovmbOk);
  EXPECT_FALSE(QFile::exists(page.fileName()));
  answer = m_dir.filePath(QStringLiteral("missing/errors.htm"));
  EXPECT_THROW(dialog->ButtonBarModalButtonClick(dialog->ButtonBar, ovmbOk), EInOutError);
  Discard(dialog);
}

// The first round records the initial bounds and then changes them; the second uses a new dialog
// object, so the changed bounds can only come from what was stored at closing.
TEST_F(ErrorDialogTest, TheDialogKeepsItsPositionAndSizeThoughItClosesByCancel) {
  std::vector<QRect> shownAt;
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    auto* dialog = static_cast<TOVErrorDialog*>(shown.Window);
    // Recorded before SetBounds, or each round would see only its own change.
    shownAt.push_back(QRect(dialog->pos(), dialog->size()));  // Left, Top, Width, Height
    dialog->SetBounds(60, 70, 610, 420);
    dialog->ButtonBar->ModalButton(ovmbCancel)->click();
    return mrNone;
  });
  for (int i = 0; i < 2; ++i) {
    TOVErrorDialog* dialog = Dialog();
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    Discard(dialog);
  }
  EXPECT_EQ(shownAt, (std::vector<QRect>{QRect(10, 10, 504, 345), QRect(60, 70, 610, 420)}));
}

}  // namespace
