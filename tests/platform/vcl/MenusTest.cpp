/*
 * Sets up trees of menu items and checks what reaches the Qt side: actions, icons, pop-up menus
 * and the menu bar. Small helpers build the items and turn a list of actions into captions, so
 * that order and separators are compared at once. The item tests work on the objects alone, while
 * the pop-up and main menu tests use a form from a fixture. Where mouse or key events are sent,
 * the form is shown and waited for first. Handlers write to counters or lists local to the test,
 * which show what ran and in which order.
 */
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace {

TMenuItem* NewItem(TMenuItem& parent, const QString& caption, int groupIndex = 0) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  // The group index is set before Add, because a parent checks it against the siblings as the item
  // comes in.
  item->SetGroupIndex(groupIndex);
  parent.Add(item);
  return item;
}

QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  // A separator is written as "-" whatever text its action has.
  for (QAction* action : actions) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

QImage Filled(QColor colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

TEST(MenuItem, PropertiesReachTheAction) {
  TMenuItem item(nullptr);
  // The action is fetched once and kept, so the checks below also hold the item to updating this
  // same action.
  QAction* action = item.MenuAction();
  item.SetCaption("&Status Bar");
  item.SetHint("Shows or hides the status bar");
  item.SetShortCut(QKeySequence(Qt::Key_F11));
  // 0x10002 needs more than 16 bits: cut to 16, the tag would come back as 2.
  item.SetTag(0x10002);
  EXPECT_EQ(action->text(), "&Status Bar");
  EXPECT_EQ(action->statusTip(), "Shows or hides the status bar");
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F11));
  EXPECT_EQ(item.Tag(), 0x10002);

  EXPECT_FALSE(item.IsLine());
  item.SetCaption("-");
  EXPECT_TRUE(item.IsLine());
  EXPECT_TRUE(action->isSeparator());
  item.SetCaption("Back");
  EXPECT_FALSE(action->isSeparator());

  // Only a checked item shows a mark.
  EXPECT_FALSE(action->isCheckable());
  item.SetChecked(true);
  EXPECT_TRUE(action->isCheckable() && action->isChecked());
  item.SetEnabled(false);
  item.SetVisible(false);
  EXPECT_FALSE(action->isEnabled() || action->isVisible());
  EXPECT_FALSE(item.Enabled() || item.Visible());
  item.SetDefault(true);
  EXPECT_TRUE(action->font().bold());
}

TEST(MenuItem, AClickRunsOnClickAndLeavesTheCheckMarkToTheItem) {
  TMenuItem item(nullptr);
  int clicks = 0;
  item.OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &item);
    ++clicks;
  };
  item.SetChecked(true);
  // trigger() takes Qt's own route, in which a checkable action flips its mark before the handler
  // hears of the click.
  item.MenuAction()->trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(item.Checked());
  EXPECT_TRUE(item.MenuAction()->isChecked());  // Qt's toggle is undone
  // The other way round: a click on an unmarked item must not set the mark.
  item.SetChecked(false);
  item.MenuAction()->trigger();
  EXPECT_FALSE(item.MenuAction()->isChecked());
  EXPECT_EQ(clicks, 2);
}

TEST(MenuItem, RadioItemsOfOneGroupCheckOneAtATime) {
  TPopupMenu menu(nullptr);
  TMenuItem& root = *menu.Items();
  TMenuItem* a = NewItem(root, "A", 1);
  TMenuItem* b = NewItem(root, "B", 1);
  TMenuItem* plain = NewItem(root, "Plain", 1);
  TMenuItem* other = NewItem(root, "Other", 2);
  for (TMenuItem* item : {a, b, other}) item->SetRadioItem(true);
  // Plain and Other are checked before A and B, so that a later radio check could clear them. Each
  // differs from A and B in one condition: Plain shares their group without being a radio item,
  // Other is a radio item of group 2.
  plain->SetChecked(true);
  other->SetChecked(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(a->MenuAction()->isChecked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(plain->Checked());  // not a radio item
  EXPECT_TRUE(other->Checked());  // another group
}

TEST(MenuItem, SubItemsAreInsertedAndRemovedAtAPosition) {
  TPopupMenu menu(nullptr);
  TMenuItem& root = *menu.Items();
  TMenuItem* a = NewItem(root, "A");
  TMenuItem* c = NewItem(root, "C");
  auto* b = new TMenuItem(&menu);
  b->SetCaption("B");
  root.Insert(1, b);
  auto* first = new TMenuItem(&menu);
  first->SetCaption("-");
  // B went in at position 1, between A and C. The separator in front of all moves it on to 2,
  // which MenuIndex reports below.
  root.Insert(0, first);
  EXPECT_EQ(Captions(menu.Menu()->actions()), (QStringList{"-", "A", "B", "C"}));
  EXPECT_EQ(b->MenuIndex(), 2);
  EXPECT_EQ(b->GetParentMenu(), &menu);

  // Inserting an item of the menu again moves it.
  root.Insert(0, c);
  EXPECT_EQ(Captions(menu.Menu()->actions()), (QStringList{"C", "-", "A", "B"}));
  root.Remove(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->GetParentMenu(), nullptr);
  EXPECT_EQ(Captions(menu.Menu()->actions()), (QStringList{"C", "-", "B"}));
  root.Remove(a);  // not a sub-item: nothing happens
  EXPECT_EQ(root.Count(), 3);
  // Three sub-items are left, so 4 lies beyond even the place after the last one, and -1 lies
  // before the first.
  EXPECT_THROW(root.Insert(4, a), EListError);
  EXPECT_THROW(root.Insert(-1, a), EListError);
  TMenuItem* below = NewItem(*a, "Below");
  // No item may end up below itself: Below is a sub-item of A, so adding A to it would close a
  // loop. Adding A to itself is the shortest such loop.
  EXPECT_THROW(below->Add(a), EMenuError);
  EXPECT_THROW(a->Add(a), EMenuError);
  // A has no owner and was taken out of the menu, so nothing else would free it.
  a->Free();

  // An item without sub-items is a plain item again.
  TMenuItem* sub = NewItem(*b, "Sub");
  EXPECT_EQ(b->MenuAction()->menu(), b->SubMenu());
  // Taking out the last sub-item removes the submenu from the action of B, but leaves the sub-item
  // alive for the Free below.
  b->Delete(0);
  EXPECT_EQ(b->MenuAction()->menu(), nullptr);
  sub->Free();
}

// As a menu opens, an item without a mnemonic gets one: the first letter of
// its caption no other item of the menu uses. The caption stays as it was.
TEST(MenuItem, ItemsWithoutAMnemonicGetOneAsTheMenuOpens) {
  TMenuItem file(nullptr);
  // Mnemonics already in the captions count first, wherever they stand: M is taken by Modules and
  // D by Documents, though that comes last. Exit then gets E. Edit finds E and D taken and gets i.
  // Mmm has no letter but the taken M and stays without one. In Fish && Chips the doubled sign is
  // a literal ampersand, so the item still gets a mnemonic.
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {{"&Modules", "&Modules"}, {"Exit", "&Exit"},     {"-", "-"},
               {"Edit", "Ed&it"},        {"Fish && Chips", "&Fish && Chips"}, {"Mmm", "Mmm"},
               {"&Documents", "&Documents"}};
  for (const auto& c : cases) NewItem(file, c.caption);
  ASSERT_TRUE(file.SubMenu());
  // The signal is sent by hand in place of opening the menu, so the test needs no window.
  emit file.SubMenu()->aboutToShow();
  for (int i = 0; i < file.Count(); ++i) {
    SCOPED_TRACE(cases[i].caption);
    // For a separator just the kind is compared, not the text of its action.
    EXPECT_EQ(file.Items(i)->IsLine() ? QStringLiteral("-") : file.Items(i)->MenuAction()->text(),
              QString::fromUtf8(cases[i].shown));
    EXPECT_EQ(file.Items(i)->Caption(), QString::fromUtf8(cases[i].caption));
  }
}

TEST(MenuItem, GroupIndexesNeverDecreaseAmongSiblings) {
  TPopupMenu menu(nullptr);
  TMenuItem& root = *menu.Items();
  NewItem(root, "One", 1);
  TMenuItem* three = NewItem(root, "Three", 3);
  auto* two = new TMenuItem(&menu);
  two->SetGroupIndex(2);
  // Position 0 would put 2 in front of 1 and is refused, leaving the item without a parent. At
  // position 1 it fits between 1 and 3.
  EXPECT_THROW(root.Insert(0, two), EMenuError);
  EXPECT_EQ(two->Parent(), nullptr);
  root.Insert(1, two);
  // An item's index is held between those of its neighbours: 4 is above the 3 after it, and 0 is
  // below the 2 before Three. A refused change keeps the old value.
  EXPECT_THROW(two->SetGroupIndex(4), EMenuError);
  EXPECT_THROW(three->SetGroupIndex(0), EMenuError);
  EXPECT_EQ(two->GroupIndex(), 2);
  // The last item has no upper neighbour, so 7 is accepted. A new item with 0 would then follow 7
  // and is refused.
  three->SetGroupIndex(7);
  EXPECT_THROW(NewItem(root, "Zero", 0), EMenuError);
}

TEST(MenuItem, AnImageIndexShowsTheMenusImageElseTheBitmap) {
  TImageList images(nullptr);
  images.Add(Filled(Qt::red));
  images.Add(Filled(Qt::blue));
  TPopupMenu menu(nullptr);
  TMenuItem* item = NewItem(*menu.Items(), "Item");
  item->SetBitmap(Filled(Qt::green));
  item->SetImageIndex(1);
  // The icon is read anew at each call, so a picture that was not refreshed would show. The pixel
  // at 8, 8 lies in the middle of the 16 by 16 image.
  auto colour = [&] { return item->MenuAction()->icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
  EXPECT_EQ(colour(), QColor(Qt::green));  // no image list yet
  menu.SetImages(&images);
  EXPECT_EQ(colour(), QColor(Qt::blue));
  images.Replace(1, Filled(Qt::yellow));  // the list tells its menus
  EXPECT_EQ(colour(), QColor(Qt::yellow));
  // The index -1 names no image, so the bitmap shows although the menu still has its list. Below
  // it is the reverse: index 0 is valid, but the list is gone.
  item->SetImageIndex(-1);
  EXPECT_EQ(colour(), QColor(Qt::green));
  item->SetImageIndex(0);
  menu.SetImages(nullptr);
  EXPECT_EQ(colour(), QColor(Qt::green));
}

// A shown form with a child control, for the pop-up tests.
struct PopupFixture : ::testing::Test {
  void SetUp() override {
    form.SetBounds(40, 40, 300, 200);
    child.SetParent(&form);
    child.SetBounds(10, 10, 120, 80);
    form.Show();
    // Without an exposed window the clicks would not arrive. A failed assertion in SetUp keeps the
    // test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Through the window, as the window system delivers it: the window makes
  // the context-menu event of the widget under the mouse.
  void RightClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, widget->mapTo(&form, at));
  }
  void TearDown() override {
    // Pop-ups can be nested, so the active one is asked for again after each close until none is
    // left. An open one would take the mouse events of the next test.
    for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
      popup->close();
  }

  TForm form{nullptr};
  // Declared after the form, so it is destroyed first, while its parent still exists.
  TCustomControl child{nullptr};
};

TEST_F(PopupFixture, ARightClickPopsTheMenuUpFilledByOnPopupAndAClickRunsTheItem) {
  TPopupMenu menu(nullptr);
  QStringList events;
  TMenuItem* copy = nullptr;
  menu.OnPopup = [&](TObject* sender) {
    events << "popup";
    EXPECT_EQ(sender, &menu);
    EXPECT_EQ(menu.PopupComponent(), &child);
    // OnPopup runs at each opening, so without this check a second one would add the items again.
    if (!copy) {
      copy = NewItem(*menu.Items(), "Copy");
      copy->OnClick = [&](TObject*) { events << "copy"; };
      NewItem(*menu.Items(), "-");
      NewItem(*menu.Items(), "Paste")->OnClick = [&](TObject*) { events << "paste"; };
    }
  };
  child.SetPopupMenu(&menu);
  RightClick(&child, QPoint(20, 30));
  // The menu was empty before the click. OnPopup must therefore run before the menu is shown, or
  // there would be nothing to pop up.
  ASSERT_NE(menu.Menu(), nullptr);
  ASSERT_TRUE(menu.Menu()->isVisible());
  EXPECT_EQ(menu.PopupPoint(), child.mapToGlobal(QPoint(20, 30)));
  EXPECT_EQ(Captions(menu.Menu()->actions()), (QStringList{"&Copy", "-", "&Paste"}));  // with their hot keys

  // A real click on the item's rectangle is used instead of trigger(), so that the closing of the
  // menu is tested too.
  QTest::mouseClick(menu.Menu(), Qt::LeftButton, {}, menu.Menu()->actionGeometry(copy->MenuAction()).center());
  EXPECT_EQ(events, (QStringList{"popup", "copy"}));
  EXPECT_FALSE(menu.Menu()->isVisible());

  // Without AutoPopup a right click shows nothing.
  menu.SetAutoPopup(false);
  RightClick(&child, QPoint(20, 30));
  EXPECT_FALSE(menu.Menu()->isVisible());
  // Still two entries: without AutoPopup, OnPopup does not run either.
  EXPECT_EQ(events.size(), 2);
}

TEST_F(PopupFixture, AControlWithoutAMenuLeavesTheRightClickToItsParent) {
  TPopupMenu formMenu(nullptr);
  NewItem(*formMenu.Items(), "Form item");
  form.SetPopupMenu(&formMenu);
  RightClick(&child, QPoint(5, 5));
  ASSERT_TRUE(formMenu.Menu()->isVisible());
  // PopupComponent is the control whose menu opened, here the form, and not the child that was
  // clicked.
  EXPECT_EQ(formMenu.PopupComponent(), &form);
  formMenu.Menu()->close();

  // A freed menu leaves the control.
  auto* own = new TPopupMenu(nullptr);
  child.SetPopupMenu(own);
  own->Free();
  EXPECT_EQ(child.PopupMenu(), nullptr);
}

TEST(PopupMenu, AMenuWithoutVisibleItemsRunsOnPopupAndStaysClosed) {
  TPopupMenu menu(nullptr);
  int popups = 0;
  menu.OnPopup = [&](TObject*) { ++popups; };
  menu.Popup(100, 100);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu.Menu(), nullptr);
  TMenuItem* hidden = NewItem(*menu.Items(), "Hidden");
  hidden->SetVisible(false);
  // A separator does not count as something to show. With items present the QMenu exists, unlike
  // after the first call, but it must stay closed.
  NewItem(*menu.Items(), "-");
  menu.Popup(100, 100);
  EXPECT_EQ(popups, 2);
  EXPECT_FALSE(menu.Menu()->isVisible());
}

TEST_F(PopupFixture, MergingAMenuIntoThePopupMovesItsItems) {
  // A control's default menu takes the user menu's items after a separator.
  TPopupMenu defaults(nullptr), user(nullptr);
  NewItem(*defaults.Items(), "Expand All");
  NewItem(*defaults.Items(), "-");
  NewItem(*user.Items(), "Open");
  TMenuItem* print = NewItem(*user.Items(), "Print");
  int prints = 0;
  print->OnClick = [&](TObject*) { ++prints; };
  while (user.Items()->Count() > 0) defaults.Items()->Add(user.Items()->Items(0));
  // Add takes an item out of its former parent, so each round shortened the user menu, and
  // Items(0) was the next one to move. The loop ends after two rounds.
  EXPECT_EQ(user.Items()->Count(), 0);
  EXPECT_EQ(print->GetParentMenu(), &defaults);
  child.SetPopupMenu(&defaults);
  RightClick(&child, QPoint(5, 5));
  ASSERT_TRUE(defaults.Menu()->isVisible());
  EXPECT_EQ(Captions(defaults.Menu()->actions()), (QStringList{"&Expand All", "-", "&Open", "&Print"}));
  QTest::mouseClick(defaults.Menu(), Qt::LeftButton, {}, defaults.Menu()->actionGeometry(print->MenuAction()).center());
  EXPECT_EQ(prints, 1);
}

struct MainMenuFixture : ::testing::Test {
  void SetUp() override {
    form.SetBounds(40, 40, 400, 300);
    // The main window's menus: File 0, Edit 1, Window 5, Help 9.
    file = NewItem(*mainMenu->Items(), "&File", 0);
    NewItem(*mainMenu->Items(), "&Edit", 1);
    NewItem(*mainMenu->Items(), "&Window", 5);
    NewItem(*mainMenu->Items(), "&Help", 9);
    // A document's menu: its Edit replaces the main one, Tools goes between.
    docEdit = NewItem(*docMenu->Items(), "&Edit (document)", 1);
    tools = NewItem(*docMenu->Items(), "&Tools", 3);
    // Only the main menu is attached to the form. The document's menu stays apart until a test
    // merges it.
    form.SetMenu(mainMenu);
  }
  QStringList Bar() const { return Captions(mainMenu->MenuBar()->actions()); }

  TForm form{nullptr};
  // Both menus take the form as owner, so the form has to be declared before them.
  TMainMenu* mainMenu = new TMainMenu(&form);
  TMainMenu* docMenu = new TMainMenu(&form);
  TMenuItem* file = nullptr;
  TMenuItem* docEdit = nullptr;
  TMenuItem* tools = nullptr;
};

TEST_F(MainMenuFixture, TheBarStandsAboveTheClientArea) {
  QMenuBar* bar = mainMenu->MenuBar();
  EXPECT_EQ(bar->parentWidget(), &form);
  EXPECT_EQ(Bar(), (QStringList{"&File", "&Edit", "&Window", "&Help"}));
  TCustomControl client(nullptr);
  client.SetParent(&form);
  client.SetAlign(alClient);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_GT(bar->height(), 0);
  EXPECT_EQ(bar->width(), 400);
  // The bar takes its height from the form's 300: the client-aligned child starts right below it
  // and gets the rest.
  EXPECT_EQ(client.Top(), bar->height());
  EXPECT_EQ(client.Height(), 300 - bar->height());

  // Items added later show in the bar; a freed menu leaves the form.
  NewItem(*mainMenu->Items(), "&Favorites", 9);
  EXPECT_EQ(Bar(), (QStringList{"&File", "&Edit", "&Window", "&Help", "&Favorites"}));
  // The pointer dangles from here on, so neither it nor Bar() may be used later in this test.
  mainMenu->Free();
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_EQ(client.Top(), 0);

  // A form freed first gives a menu of another owner its bar back.
  TMainMenu shared(nullptr);
  auto* other = new TForm(nullptr);
  other->SetMenu(&shared);
  other->Free();
  // The bar was a child widget of the freed form, and Qt deletes children with their parent. The
  // menu must have a usable bar all the same.
  ASSERT_NE(shared.MenuBar(), nullptr);
  form.SetMenu(&shared);
  EXPECT_EQ(shared.MenuBar()->parentWidget(), &form);
  form.SetMenu(nullptr);
}

TEST_F(MainMenuFixture, MergingReplacesItemsOfTheSameGroupAndInsertsOthersByGroup) {
  // The main menu has groups 0, 1, 5 and 9, the document's menu 1 and 3. Group 1 is in both, so
  // the document's Edit takes that place. Group 3 has no counterpart and goes between 1 and 5.
  mainMenu->Merge(docMenu);
  EXPECT_EQ(Bar(), (QStringList{"&File", "&Edit (document)", "&Tools", "&Window", "&Help"}));
  EXPECT_EQ(mainMenu->Items()->Count(), 4);  // the items stay where they are
  EXPECT_EQ(tools->GetParentMenu(), docMenu);

  // Changes of the merged menu show at once.
  NewItem(*docMenu->Items(), "&Report", 5);
  EXPECT_EQ(Bar(), (QStringList{"&File", "&Edit (document)", "&Tools", "&Report", "&Help"}));
  mainMenu->Unmerge(docMenu);
  EXPECT_EQ(Bar(), (QStringList{"&File", "&Edit", "&Window", "&Help"}));
  mainMenu->Unmerge(docMenu);  // not merged: nothing happens

  // A merged menu that is freed is unmerged.
  mainMenu->Merge(docMenu);
  docMenu->Free();
  EXPECT_EQ(mainMenu->Merged(), nullptr);
  EXPECT_EQ(Bar(), (QStringList{"&File", "&Edit", "&Window", "&Help"}));
}

TEST_F(MainMenuFixture, AMergedMenuIsClickedThroughTheBar) {
  QStringList events;
  // Tools has a sub-item, so a click opens its submenu. Its own OnClick still runs, and before
  // that of the sub-item.
  tools->OnClick = [&](TObject*) { events << "tools opens"; };
  TMenuItem* options = NewItem(*tools, "&Options...");
  options->OnClick = [&](TObject*) { events << "options"; };
  mainMenu->Merge(docMenu);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QMenuBar* bar = mainMenu->MenuBar();
  // The bar belongs to the main menu and the action to the document's menu, so the rectangle
  // exists only while the two are merged.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->MenuAction()).center());
  ASSERT_TRUE(tools->SubMenu()->isVisible());
  QMenu* submenu = tools->SubMenu();
  QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(options->MenuAction()).center());
  EXPECT_EQ(events, (QStringList{"tools opens", "options"}));
}

TEST_F(MainMenuFixture, AShortcutOfTheMainMenuClicksItsItem) {
  TMenuItem* fullScreen = NewItem(*file, "Full Screen");
  fullScreen->SetShortCut(QKeySequence(Qt::Key_F11));
  int clicks = 0;
  fullScreen->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  // Shortcuts go to the active window, so being exposed is not enough here. The File submenu is
  // never opened: the shortcut has to work without it.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F11);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
