/*
 * Compares the library's button, page control, list view, rich edit and image with what the
 * platform's own controls do, often by building both side by side and checking where they differ.
 * The page control tests share a fixture whose form owns the control and its two sheets, so
 * freeing the form ends each test. The list view and colour tests run one body over a table of
 * cases, in which an expected value tells the plain control from the derived one. The application
 * palette is global, so the colour tests put it back afterwards.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <functional>
#include <memory>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

TEST(OVIntlButton, KeepsItsSizeAndNoNameAsCaption) {
  TForm form(nullptr);
  auto* plain = new TButton(&form, &form);
  plain->SetName("SaveButton");
  EXPECT_EQ(plain->Caption(), "SaveButton");  // the platform's button takes its name

  auto* button = new TOVIntlButton(&form, &form);
  button->SetName("IntlButton");
  EXPECT_EQ(button->Caption(), "");
  EXPECT_EQ(button->Width(), 75);
  EXPECT_EQ(button->Height(), 25);

  // Loaded from a form that stored another size: only the position is taken.
  button->BeginLoading();
  button->SetBounds(10, 20, 120, 40);
  button->EndLoading();
  // The stored 120 by 40 is dropped and the position kept: 10 + 75 = 85 and 20 + 25 = 45 give the
  // right and bottom edges.
  EXPECT_EQ(button->BoundsRect(), (TRect{10, 20, 85, 45}));

  // Code may still size it.
  button->SetBounds(10, 20, 120, 40);
  EXPECT_EQ(button->Width(), 120);
  EXPECT_EQ(button->Height(), 40);
}

class OVPageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    pages = new TOVPageControl(form, form);
    pages->SetBounds(0, 0, 300, 200);
    for (const char* caption : {"General", "Layout"}) {
      auto* sheet = new TTabSheet(form);
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages);
    }
  }
  // The form owns the page control and the sheets, so this one call releases them; the raw
  // pointers dangle afterwards.
  void TearDown() override { form->Free(); }

  // The height of the tab row depends on font and style, so expected rectangles are built from the
  // size hint instead of a fixed number.
  int TabsHeight() const { return pages->TabBar()->sizeHint().height(); }

  TForm* form = nullptr;
  TOVPageControl* pages = nullptr;
};

TEST_F(OVPageControlTest, BorderStyleNoneGivesThePagesTheWholeControlBelowTheTabs) {
  const int tabs = TabsHeight();
  // With the normal border a frame of 4 surrounds the page: 300 - 4 = 296 on the right and 200 - 4
  // = 196 at the bottom.
  EXPECT_EQ(pages->ClientRect(), (TRect{4, tabs + 4, 296, 196}));
  EXPECT_FALSE(pages->Params().Buttons);

  pages->SetBorderStyle(ovbsNone);
  EXPECT_TRUE(pages->Params().Buttons);
  EXPECT_EQ(pages->ClientRect(), (TRect{0, tabs, 300, 200}));
  EXPECT_EQ(pages->ActivePage()->BoundsRect(), (TRect{0, tabs, 300, 200}));

  // A resize must lay out the active page again under the current border style, here without the
  // frame.
  pages->SetBounds(0, 0, 250, 150);
  EXPECT_EQ(pages->ActivePage()->BoundsRect(), (TRect{0, tabs, 250, 150}));

  // Going back restores the frame at the new size: 250 - 4 = 246 and 150 - 4 = 146.
  pages->SetBorderStyle(ovbsNormal);
  EXPECT_EQ(pages->ActivePage()->BoundsRect(), (TRect{4, tabs + 4, 246, 146}));
}

TEST_F(OVPageControlTest, TransparentAndTheFixedStyles) {
  EXPECT_TRUE(pages->Params().ForceIconLeft);
  EXPECT_TRUE(pages->Params().DblClks);
  EXPECT_TRUE(pages->autoFillBackground());
  pages->SetTransparent(true);
  EXPECT_TRUE(pages->Params().Transparent);
  EXPECT_FALSE(pages->autoFillBackground());
  pages->SetTransparent(false);
  EXPECT_TRUE(pages->autoFillBackground());
}

// The false set between the two loading calls is overridden when loading ends, so a stored setting
// can't turn hot tracking off.
TEST_F(OVPageControlTest, LoadingSwitchesHotTrackOn) {
  pages->BeginLoading();
  pages->SetHotTrack(false);
  pages->EndLoading();
  EXPECT_TRUE(pages->HotTrack());
}

TEST_F(OVPageControlTest, DoubleClicksRaiseOnDblClick) {
  form->Show();
  int clicks = 0;
  pages->OnDblClick = [&](TObject* sender) {
    EXPECT_EQ(sender, pages);
    ++clicks;
  };
  // The page ends at 196, so y = 198 hits the control itself; a point higher up would land on the
  // sheet.
  QTest::mouseDClick(pages, Qt::LeftButton, {}, QPoint(150, 198));  // the frame below the page
  // The tab bar is a widget of its own, so its double clicks must reach the same handler, again
  // with the page control as sender.
  const QRect tab = pages->TabBar()->tabRect(1);
  QTest::mouseDClick(pages->TabBar(), Qt::LeftButton, {}, tab.center());
  EXPECT_EQ(clicks, 2);

  // The platform's page control has no double clicks.
  auto* plain = new TPageControl(form, form);
  plain->SetBounds(0, 0, 100, 100);
  EXPECT_FALSE(plain->Params().DblClks);
}

TEST_F(OVPageControlTest, PagesFollowTheTabs) {
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  // Driving the tab bar directly checks the path from tab to page: index, visibility and one
  // OnChange must all follow.
  pages->TabBar()->setCurrentIndex(1);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_FALSE(pages->Pages(0)->Visible());
  EXPECT_TRUE(pages->Pages(1)->Visible());
  EXPECT_EQ(changes, 1);

  // Freeing the active page must also remove its tab and move the active index to the page that is
  // left.
  pages->Pages(1)->Free();
  EXPECT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(pages->TabBar()->count(), 1);
}

// Counts the handler calls of a list view with three items while its window
// is made again.
struct ListViewCase {
  const char* name;
  std::function<TListView*(TComponent*)> create;
  // Expected calls of OnInsert, and equally of OnDeletion, while the window is made again.
  int callsDuringRecreation;
};

class ListViewRecreation : public ::testing::TestWithParam<ListViewCase> {};

TEST_P(ListViewRecreation, HandlersAndItems) {
  TForm form(nullptr);
  TListView* view = GetParam().create(&form);
  for (const char* caption : {"a", "b", "c"}) view->AddItem(caption);
  int inserts = 0, deletions = 0;
  // Attached after the three items were added, so both counters start at zero and see the
  // recreation alone.
  view->OnInsert = [&](TObject*, QTreeWidgetItem*) { ++inserts; };
  view->OnDeletion = [&](TObject*, QTreeWidgetItem*) { ++deletions; };

  view->RecreateWnd();
  EXPECT_EQ(inserts, GetParam().callsDuringRecreation);
  EXPECT_EQ(deletions, GetParam().callsDuringRecreation);
  ASSERT_EQ(view->ItemCount(), 3);
  EXPECT_EQ(view->Items(2)->text(0), "c");

  // Both handlers are in place again.
  inserts = deletions = 0;
  // Adding "d" and deleting "a" must each count once, which leaves "b" in front.
  view->AddItem("d");
  view->DeleteItem(0);
  EXPECT_EQ(inserts, 1);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(view->Items(0)->text(0), "b");
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    ListViews, ListViewRecreation,
    ::testing::Values(ListViewCase{"platform", [](TComponent* o) -> TListView* { return new TListView(o); }, 3},
                      ListViewCase{"held_back", [](TComponent* o) -> TListView* { return new TOVListView(o); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A system colour change: which controls show the new value of their colours.
class SysColorChangeTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = QApplication::palette(); }
  void TearDown() override { QApplication::setPalette(saved); }
  QPalette saved;
};

TEST_F(SysColorChangeTest, TheSystemsControlsApplyTheirColoursAgain) {
  struct Case {
    const char* name;
    std::function<QWidget*(TComponent*)> create;
    bool followsChange;
  };
  auto setColors = [](auto* control) {
    control->SetColor(clInfoBk);
    control->SetFontColor(clInfoText);
    return control;
  };
  const Case cases[] = {
      {"rich edit", [&](TComponent* o) -> QWidget* { return setColors(new TRichEdit(o)); }, false},
      {"system rich edit", [&](TComponent* o) -> QWidget* { return setColors(new TOVRichEdit(o)); }, true},
      {"image", [&](TComponent* o) -> QWidget* { return setColors(new TImage(o)); }, false},
      {"system image", [&](TComponent* o) -> QWidget* { return setColors(new TOVImage(o)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left its changed palette behind; each control has to start from the saved
    // colours.
    QApplication::setPalette(saved);
    TForm form(nullptr);
    QWidget* control = c.create(&form);
    // Read before the palette changes, since these system colours are looked up in the current
    // palette.
    const QColor oldBack = ColorToQColor(clInfoBk), oldText = ColorToQColor(clInfoText);
    EXPECT_EQ(control->palette().color(QPalette::Window), oldBack);

    QPalette changed = saved;
    changed.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    changed.setColor(QPalette::ToolTipText, QColor(4, 5, 6));
    QApplication::setPalette(changed);
    ASSERT_EQ(ColorToQColor(clInfoBk), QColor(1, 2, 3));

    // A control that doesn't follow must keep the colours it resolved when they were set.
    const QColor back = c.followsChange ? QColor(1, 2, 3) : oldBack;
    const QColor text = c.followsChange ? QColor(4, 5, 6) : oldText;
    EXPECT_EQ(control->palette().color(QPalette::Window), back);
    EXPECT_EQ(control->palette().color(QPalette::Base), back);
    EXPECT_EQ(control->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(control->palette().color(QPalette::Text), text);
  }
}

}  // namespace
