// Favorites in the started main window with the sample master-detail
// plug-in: adding with the context, the entry's fields, reopening, the menu
// and the organizer.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>

#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/OVBookmarks_FRM.h"
#include "shell/OVDocumentForm_FRM.h"
#include "tests/modules/SamplePlugIn/SampleMasterDetailApplets.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {

// Runs each test against a started main window whose modal dialogs are answered by a replaceable
// handler, so adding, replacing and organizing favorites go through the real dialogs. A favorite
// is one string of fields joined with semicolons; the tests split it to check the name, the verb,
// the optional context and the state. The fixture registers and lists the plug-in before the
// start, and the tests then open applets in a document, give one the browser focus and add it.
// Tests that reopen a favorite first close the applet and let its deferred deletion run, since an
// open applet would be reused.
const TFormResourceRegistration browserResource(TPlugInTestBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration documentResource(TPlugInTestDocumentForm::StaticClass(), [](TComponent&) {});
const QString kNoApplet = QStringLiteral("Cannot create Favorite. No applet is selected.");
const QString kReplace = QStringLiteral("A Favorite with this name already exists. Replace it?");

}  // namespace

class FavoritesTest : public PlugInsFixture {
 protected:
  // The order matters: the module registers its classes and the plug-in is listed before Start(),
  // so the starting window can find it. The dialog handler comes last, so it answers only what the
  // tests themselves bring up.
  void SetUp() override {
    PlugInsFixture::SetUp();
    using TDllRegisterServer = HRESULT (*)();
    auto registerServer = reinterpret_cast<TDllRegisterServer>(
        LoadComModuleEntry(QString::fromUtf8(OV_SAMPLE_PLUGIN_MODULE), "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
    ListPlugIns({SampleMasterDetailPlugInProgID});
    Start();
    ASSERT_TRUE(browser->StartupCompleted);
    Answer = [this](const TModalDialog& dialog) {
      if (auto* input = qobject_cast<QInputDialog*>(dialog.Window)) {
        // A null name presses Cancel. An empty name that is not null is still entered and
        // confirmed with OK, so the two cases take different paths.
        if (NameToEnter.isNull()) return int(mrCancel);
        input->setTextValue(NameToEnter);
        return int(mrOk);
      }
      // Only the question about replacing gets the configurable answer; every other dialog is
      // confirmed with OK.
      return dialog.Text == kReplace ? ReplaceAnswer : int(mrOk);
    };
  }
  ComPtr<IOVDocumentForm> OpenPlan() {
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
    return document;
  }
  // Handling one event can post further ones, so a single pass may stop halfway; three rounds let
  // such chains run out. Deferred deletions are not covered, so tests that need a closed applet
  // gone send those events themselves.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // Returns null if the verb gave no object, which callers assert before using it. The events are
  // settled first, so the applet can be used at once.
  ComPtr<IUnknown> Open(IOVDocumentForm* document, const QString& verb) {
    ComPtr<IUnknown> applet = Intf()->ExecutePlugInVerbIntoDocument(verb, document).ToUnknown();
    Settle();
    return applet;
  }
  // The focus has to be set first because AddToFavorites() works on the selected applet and takes
  // no argument. The name stays in NameToEnter for later dialogs until a test changes it.
  void AddFavorite(IUnknown* applet, const QString& name) {
    browser->SetBrowserFocus(applet);
    NameToEnter = name;
    browser->AddToFavorites();
  }
  QStringList Names() const {
    QStringList names;
    for (const QString& entry : browser->Favorites) names << SplitFavoriteFields(entry).first();
    return names;
  }

  // Looks through all widgets of the application, whichever document holds them, so callers
  // compare the count before and after an action instead of expecting a fixed number.
  static int StockShowingSite7() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* applet = dynamic_cast<TSampleSiteStockApplet*>(widget))
        count += applet->Shown == QStringLiteral("Stock of site 7");
    return count;
  }

  // Null from the start, so a name dialog that a test did not prepare for is cancelled.
  QString NameToEnter;
  int ReplaceAnswer = mrYes;
};

TEST(FavoriteFields, SemicolonsAndBackslashesSurviveAndOldEntriesReadAsBefore) {
  // The last field has a backslash right before a semicolon, the case where escaping one character
  // without regard to the other would split or change the text.
  const QStringList fields = {"a;b", "c\\d", "", "s_x\\;y"};
  EXPECT_EQ(SplitFavoriteFields(JoinFavoriteFields(fields)), fields);
  // Two semicolons in a row give an empty field that must be kept, or the fields after it would
  // shift.
  EXPECT_EQ(SplitFavoriteFields(QStringLiteral("n;{G};State Start;;State End")),
            (QStringList{"n", "{G}", "State Start", "", "State End"}));
  // A backslash followed by an ordinary character, as in a path, is plain text and stays in the
  // field.
  EXPECT_EQ(SplitFavoriteFields(QStringLiteral("s_C:\\dir;x")), (QStringList{"s_C:\\dir", "x"}));
}

TEST_F(FavoritesTest, AnAppletWithoutContextGivesFiveFieldsAndTheNamesAreCompareWithoutCase) {
  browser->AddToFavorites();
  EXPECT_EQ(Messages(), QStringList{kNoApplet});

  ComPtr<IOVDocumentForm> document = OpenPlan();
  ComPtr<IUnknown> sites = Open(document.get(), SampleSitesVerb);
  ASSERT_TRUE(sites);
  AddFavorite(sites.get(), QStringLiteral("Sites"));
  ASSERT_EQ(browser->Favorites.size(), 1);
  // With no site selected there is no context part: the state markers follow the verb directly,
  // with one empty field between them.
  EXPECT_EQ(SplitFavoriteFields(browser->Favorites[0]),
            (QStringList{"Sites", SampleSitesVerb, "State Start", "", "State End"}));

  // Cancel and an empty name add nothing.
  NameToEnter = QString();
  browser->AddToFavorites();
  // Not null, so the dialog is accepted with empty text, unlike the cancelled one before it.
  NameToEnter = QStringLiteral("");
  browser->AddToFavorites();
  EXPECT_EQ(browser->Favorites.size(), 1);

  // The own context with a ";" in a value.
  FormOf<TSampleSitesApplet>(sites.get())->SelectSite(3);
  AddFavorite(sites.get(), QStringLiteral("Other;one"));
  // The selected site adds five fields, two markers around three values, so the entry grows from
  // five to ten. The semicolon in the name does not add another.
  EXPECT_EQ(SplitFavoriteFields(browser->Favorites[1]),
            (QStringList{"Other;one", SampleSitesVerb, "Local Context Start", "BOSite.Id", "0", "i_3",
                         "Local Context End", "State Start", "", "State End"}));

  // Forgets the earlier messages, so the count below covers only the question asked from here on.
  Dialogs.clear();
  ReplaceAnswer = mrNo;
  AddFavorite(sites.get(), QStringLiteral("SITES"));
  EXPECT_EQ(Messages().filter(kReplace).size(), 1);
  EXPECT_EQ(Names(), (QStringList{"Sites", "Other;one"}));
  ReplaceAnswer = mrYes;
  AddFavorite(sites.get(), QStringLiteral("SITES"));
  EXPECT_EQ(Names(), (QStringList{"Other;one", "SITES"})) << "the old one goes, the new one comes last";

  // The menu: one item per favorite after a separator shown only with favorites.
  browser->MFavorites->Click();
  QStringList captions;
  // The items in front of the separator belong to the menu itself; the favorites start right
  // behind it.
  for (int i = browser->MFavorites->IndexOf(browser->MFavoritesSeparator) + 1; i < browser->MFavorites->Count(); ++i)
    captions << browser->MFavorites->Items(i)->Caption();
  EXPECT_EQ(captions, Names());
  EXPECT_TRUE(browser->MFavoritesSeparator->Visible());
  SaveMenuShot(browser->MFavorites->SubMenu(), QStringLiteral("favorites-menu.png"));
  browser->Favorites.clear();
  browser->MFavorites->Click();
  EXPECT_FALSE(browser->MFavoritesSeparator->Visible());
  // The separator is the last item again, so the items of the deleted favorites were removed and
  // not just hidden.
  EXPECT_EQ(browser->MFavorites->Count(), browser->MFavorites->IndexOf(browser->MFavoritesSeparator) + 1);
}

TEST_F(FavoritesTest, AFavoriteOfADetailReopensForItsMastersContext) {
  browser->CloseAllDocuments();
  Settle();
  ComPtr<IOVDocumentForm> document = OpenPlan();
  ComPtr<IUnknown> sites = Open(document.get(), SampleSitesVerb);
  ComPtr<IUnknown> stock = Open(document.get(), SampleSiteStockVerb);
  ASSERT_TRUE(sites && stock);
  FormOf<TSampleSitesApplet>(sites.get())->SelectSite(7);
  // Ties the stock applet to the sites applet, so its context comes from the master. That is why
  // the entry below has the Remote markers where an applet's own selection gives Local ones.
  ASSERT_EQ(QueryTo<IOVDetailData>(stock.get())->SetMaster(OleVariant(QueryTo<IUnknown>(sites.get())), true), S_OK);
  AddFavorite(stock.get(), QStringLiteral("Stock of 7"));
  ASSERT_EQ(browser->Favorites.size(), 1);
  EXPECT_EQ(SplitFavoriteFields(browser->Favorites[0]),
            (QStringList{"Stock of 7", SampleSiteStockVerb, "Remote Context Start", "BOSite.Id", "0", "i_7",
                         "Remote Context End", "State Start", "", "State End"}));

  // Reopened: a new stock applet that follows site 7 of a virtual master
  // (an open one would be reused).
  FormOf<TSampleSitesApplet>(sites.get())->SelectSite(8);
  ASSERT_EQ(QueryTo<IOVContainedForm>(stock.get())->Close(), S_OK);
  stock.Reset();
  Settle();
  // Without a running event loop, processEvents() does not carry out deleteLater(), so the closed
  // applet would still be found among the widgets. Sending the deferred deletions explicitly
  // removes it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* otherForm = FormOf<TOVDocumentForm>(document.get());
  ASSERT_TRUE(otherForm);
  browser->MFavorites->Click();
  // The favorites come last in the menu and there is just one, so the last item is the one to
  // open.
  TMenuItem* item = browser->MFavorites->Items(browser->MFavorites->Count() - 1);
  ASSERT_EQ(item->Caption(), QStringLiteral("Stock of 7"));
  const int before = StockShowingSite7();
  Dialogs.clear();
  item->Click();
  EXPECT_TRUE(otherForm->VirtualMasters.empty()) << "the master went once the detail let go";

  EXPECT_EQ(StockShowingSite7(), before + 1);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
}

TEST_F(FavoritesTest, OpeningNeedsADocumentAndTheOrganizerEditsTheList) {
  // The verb is only a placeholder: no document is open, so opening stops at the message before
  // any applet is needed.
  browser->Favorites = {QStringLiteral("A;{G};State Start;;State End"), QStringLiteral("B;{G}"),
                        QStringLiteral("C;{G}")};
  browser->CloseAllDocuments();
  Settle();
  browser->OpenFavorite(QStringLiteral("A"));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("A document must be opened first.")});

  std::vector<int> selections;
  // Replaces the fixture's handler and works the organizer from inside its modal run. A moves
  // down, giving B, A, C; then C is deleted from the end, and two more deletions empty the list.
  Answer = [&](const TModalDialog& dialog) {
    auto* form = dynamic_cast<TOVBookmarksForm*>(dialog.Window);
    if (!form) return int(mrOk);
    EXPECT_EQ(form->Caption(), QStringLiteral("Organize Bookmarks"));
    EXPECT_EQ(form->ListBox->Items().Text(), QStringLiteral("A\nB\nC\n"));
    EXPECT_EQ(form->ListBox->ItemIndex(), 0);
    EXPECT_FALSE(form->MoveUpButton->isEnabled());
    SaveShot(form, QStringLiteral("organize-favorites.png"));
    form->MoveDownButton->click();
    EXPECT_EQ(form->ListBox->Items().Text(), QStringLiteral("B\nA\nC\n"));
    form->ListBox->SetItemIndex(2);
    // The selection was set from code, so the buttons are brought up to date by hand before they
    // are checked.
    form->UpdateButtons();
    EXPECT_FALSE(form->MoveDownButton->isEnabled());
    form->DeleteButton->click();
    selections.push_back(form->ListBox->ItemIndex());
    form->DeleteButton->click();
    form->DeleteButton->click();
    selections.push_back(form->ListBox->ItemIndex());
    EXPECT_FALSE(form->DeleteButton->isEnabled());
    form->OkButton->click();
    // The click on OK has already given the dialog its result, so the handler adds none.
    return int(mrNone);
  };
  browser->MFavoritesOrganizeFavoritesClick();
  EXPECT_EQ(selections, (std::vector<int>{1, -1})) << "the new last item, then none";
  // The edits reach the window's own list once the organizer is confirmed.
  EXPECT_TRUE(browser->Favorites.isEmpty());
}

TEST_F(FavoritesTest, OnlyAnEntryWithALocalContextResyncsTheAppletWithItsState) {
  browser->CloseAllDocuments();
  Settle();
  ComPtr<IOVDocumentForm> document = OpenPlan();
  ComPtr<IUnknown> sites = Open(document.get(), SampleSitesVerb);
  ASSERT_TRUE(sites);
  auto* form = FormOf<TSampleSitesApplet>(sites.get());
  // Set before both favorites are added, and with a semicolon to show that the state stays one
  // field.
  form->BookmarkState = QStringLiteral("sorted;by name");
  AddFavorite(sites.get(), QStringLiteral("Plain"));
  form->SelectSite(4);
  AddFavorite(sites.get(), QStringLiteral("Site 4"));
  ASSERT_EQ(browser->Favorites.size(), 2);
  EXPECT_EQ(SplitFavoriteFields(browser->Favorites[1]),
            (QStringList{"Site 4", SampleSitesVerb, "Local Context Start", "BOSite.Id", "0", "i_4",
                         "Local Context End", "State Start", "sorted;by name", "State End"}));
  ASSERT_EQ(QueryTo<IOVContainedForm>(sites.get())->Close(), S_OK);
  sites.Reset();
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The applet each opening made.
  auto opened = [&](const QString& name) -> TSampleSitesApplet* {
    // Marks every widget that exists before the opening, so the one without the mark must be new.
    // Comparing addresses would not do, since a new widget can get the address of a deleted one.
    for (QWidget* widget : QApplication::allWidgets()) widget->setProperty("ovSeen", true);
    browser->OpenFavorite(name);
    Settle();
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* applet = dynamic_cast<TSampleSitesApplet*>(widget); applet && !widget->property("ovSeen").toBool())
        return applet;
    return nullptr;
  };
  Dialogs.clear();
  TSampleSitesApplet* plain = opened(QStringLiteral("plain"));
  ASSERT_TRUE(plain) << "names compare without case";
  // The state was already set when this entry was added, but without a local context it does not
  // lead to a resync.
  EXPECT_TRUE(plain->Resyncs.isEmpty());
  // An open one would be reused.
  ASSERT_EQ(QueryTo<IOVContainedForm>(plain->GetFormControlerInterface())->Close(), S_OK);
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TSampleSitesApplet* site = opened(QStringLiteral("Site 4"));
  ASSERT_TRUE(site);
  EXPECT_EQ(site->Resyncs, QStringList{QStringLiteral("sorted;by name")});
  // The caption shows that the stored context selected the site, in addition to the state being
  // handed over.
  EXPECT_EQ(site->Client->Caption(), QStringLiteral("Site 4 selected"));
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
}

TEST_F(FavoritesTest, TheListIsStoredAsBookmarkPropertiesOfTheMainWindow) {
  browser->Favorites = {QStringLiteral("A;{G};State Start;;State End"), QStringLiteral("B\\;x;{G}")};
  browser->SaveClassContext();
  // A value that was never saved: loading has to replace the list, not add to it.
  browser->Favorites = {QStringLiteral("stale")};
  browser->LoadClassContext();
  EXPECT_EQ(browser->Favorites,
            (QStringList{QStringLiteral("A;{G};State Start;;State End"), QStringLiteral("B\\;x;{G}")}));
  // Saving fewer entries leaves no old one behind.
  browser->Favorites = {QStringLiteral("C;{G}")};
  browser->SaveClassContext();
  // Emptied first, so what is compared below can only come from the stored properties.
  browser->Favorites.clear();
  browser->LoadClassContext();
  EXPECT_EQ(browser->Favorites, QStringList{QStringLiteral("C;{G}")});
}
