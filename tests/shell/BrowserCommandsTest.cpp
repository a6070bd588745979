// The main window's menus and commands: the per-document items, the
// explorer bar, full screen, its keys and the font preferences.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "tests/framework/ContainerFormDoubles.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {

class BrowserCommandsTest : public PlugInsFixture {
 protected:
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  void SetUp() override {
    PlugInsFixture::SetUp();
    ListPlugIns({});
    Start();
    ASSERT_TRUE(browser->StartupCompleted);
  }
  ComPtr<IOVDocumentForm> Open(const QString& name) {
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(name, false, {});
    Settle();
    return document;
  }
  // The captions of the items after the menu's last separator.
  static QStringList DocumentItems(TMenuItem* menu) {
    QStringList captions;
    int first = 0;
    for (int i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->IsLine()) first = i + 1;
    for (int i = first; i < menu->Count(); ++i) captions << menu->Items(i)->Caption();
    return captions;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    browser->activateWindow();
    browser->setFocus();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(browser.data()), key, modifiers);
    Settle();
  }
};

TEST_F(BrowserCommandsTest, DocumentsTitledAlikeAreNumberedAndEachHasItsSevenItems) {
  const QStringList before = DocumentItems(browser->MFileDocuments);
  ComPtr<IOVDocumentForm> first = Open(QStringLiteral("Plan"));
  ComPtr<IOVDocumentForm> second = Open(QStringLiteral("Plan"));
  ComPtr<IOVDocumentForm> third = Open(QStringLiteral("Plan"));
  const QStringList names = before + QStringList{"Plan", "Plan : 2", "Plan : 3"};
  for (TMenuItem* menu : browser->DocumentMenus) EXPECT_EQ(DocumentItems(menu), names);
  QString name;
  second->Get_ContainedFormName(name);
  EXPECT_EQ(name, QStringLiteral("Plan : 2"));
  EXPECT_EQ(browser->DocumentMenus.size(), 7u);
  OleCheck(second->Close());
  Settle();
  for (TMenuItem* menu : browser->DocumentMenus)
    EXPECT_EQ(DocumentItems(menu), before + QStringList({"Plan", "Plan : 3"}));
  // The Read-Only item follows the document's state without running the command.
  Intf()->DocumentReadOnlyChanged(third.get(), true);
  TMenuItem* readOnly = browser->DocumentReadOnlyMenu->Items(browser->DocumentReadOnlyMenu->Count() - 1);
  EXPECT_TRUE(readOnly->Checked());
  Intf()->DocumentReadOnlyChanged(third.get(), false);
  EXPECT_FALSE(readOnly->Checked());
}

TEST_F(BrowserCommandsTest, TheExplorerBarRemembersItsWidthAndOpensAtAQuarterTheFirstTime) {
  browser->BrowserRzSplitter->SetPosition(0);
  browser->ExplorerBarWidth = 0;
  services->Sent.clear();
  browser->SetExplorerBarVisible(true);
  EXPECT_EQ(browser->BrowserRzSplitter->Position(), browser->Width() / 4);
  browser->BrowserRzSplitter->SetPosition(170);
  Key(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_FALSE(browser->GetExplorerBarVisible());
  Key(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(browser->BrowserRzSplitter->Position(), 170);
  ASSERT_EQ(services->Sent.size(), 3u);
  EXPECT_EQ(services->Sent[0].first, QStringLiteral("{7C355071-3095-11D3-8FF5-0008C70A56B5}"));
  EXPECT_FALSE(services->Sent[1].second.ToBool());
  EXPECT_TRUE(services->Sent[2].second.ToBool());
}

TEST_F(BrowserCommandsTest, AltF5ToF7SizeTheWindowAndOtherKeysReachTheFocusHolder) {
  const struct {
    Qt::Key key;
    QSize size;
  } cases[] = {{Qt::Key_F5, {640, 480}}, {Qt::Key_F6, {800, 600}}, {Qt::Key_F7, {1024, 768}}};
  for (const auto& c : cases) {
    browser->SetBounds(30, 40, 500, 400);
    Key(c.key, Qt::AltModifier);
    EXPECT_EQ(browser->pos(), QPoint(0, 0));
    EXPECT_EQ(browser->size(), c.size);
  }
  ComPtr<IUnknown> identity;
  TContainedFormDouble* holder = TContainedFormDouble::Make(identity, QStringLiteral("Holder"), 2);
  browser->SetBrowserFocus(identity.get());
  Key(Qt::Key_F8, Qt::ControlModifier);
  ASSERT_FALSE(holder->KeysSeen.empty());
  EXPECT_EQ(holder->KeysSeen.back(), (std::pair<uint16_t, int32_t>(VK_F1 + 7, 4)));
  holder->KeysSeen.clear();
  Key(Qt::Key_F5, Qt::AltModifier);
  for (const auto& [key, shift] : holder->KeysSeen) EXPECT_NE(key, VK_F1 + 4);  // consumed
  browser->RemoveBrowserFocus(identity.get());
}

TEST_F(BrowserCommandsTest, FullScreenHidesTheBarsAndEscapeBringsThemBack) {
  browser->SetExplorerBarVisible(true);
  browser->MViewFullScreen->Click();
  EXPECT_TRUE(browser->FullScreen);
  EXPECT_TRUE(browser->MViewFullScreen->Checked());
  EXPECT_TRUE(browser->RzStatusBar->isHidden());
  EXPECT_FALSE(browser->GetExplorerBarVisible());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(browser->FullScreen);
  EXPECT_FALSE(browser->MViewFullScreen->Checked());
  EXPECT_FALSE(browser->RzStatusBar->isHidden());
  EXPECT_TRUE(browser->GetExplorerBarVisible());
}

TEST_F(BrowserCommandsTest, TheFontFollowsThePreferences) {
  const struct {
    const char* style;
    const char* charset;
    bool bold, italic, underline;
    int expectedCharset;
  } cases[] = {
      {"[fsBold,fsItalic]", "238", true, true, false, 238},
      {"", "", false, false, false, 0},
      {"[fsUnderline]", "Latin", false, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    preferences->Values[COVPrefFontName] = QStringLiteral("Courier");
    preferences->Values[COVPrefFontSize] = QStringLiteral("11");
    preferences->Values[COVPrefFontStyle] = QLatin1String(c.style);
    preferences->Values[COVPrefFontCharset] = QLatin1String(c.charset);
    browser->ReceiveBroadcast(QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}"), nullptr, OleVariant());
    EXPECT_EQ(browser->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(browser->font().pointSize(), 11);
    EXPECT_EQ(browser->font().bold(), c.bold);
    EXPECT_EQ(browser->font().italic(), c.italic);
    EXPECT_EQ(browser->font().underline(), c.underline);
    EXPECT_EQ(browser->FontCharset, c.expectedCharset);
    EXPECT_FALSE(browser->DocumentTitlePanel->font().italic());
  }
}

TEST_F(BrowserCommandsTest, ViewsCommandsWithoutADocumentAskForOneAndHintsGoToTheStatusPane) {
  browser->CloseAllDocuments();
  Settle();
  ASSERT_TRUE(browser->Documents().empty());
  Dialogs.clear();
  static_cast<TMenuItem*>(browser->FindComponent(QStringLiteral("MViewsAdd")))->Click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("A document must be opened first.")});
  browser->ApplicationHint(QStringLiteral("Two\rlines"));
  EXPECT_EQ(browser->RzStatusBar->Panels(0)->Text(), QStringLiteral("Two lines"));
  const bool hints = browser->ShowHint();
  browser->MHelpHints->Click();
  EXPECT_EQ(browser->ShowHint(), !hints);
  EXPECT_EQ(browser->MHelpHints->Checked(), !hints);
}

}  // namespace
