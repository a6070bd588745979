// The property manager and the layout panel.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTabBar>

#include "platform/com/Exceptions.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/LayoutPanel.h"

namespace {

// The items of all tests and the helpers Stored and Store use this one key, so what one side
// writes the other reads.
const QString Key = QStringLiteral("\\Software\\Fennmoor\\Test\\PropertyManager");

// A component with a published number, as a control class publishes its own.
class TKeptSettings : public TComponent {
  OV_CLASS(TKeptSettings, TComponent)
 public:
  explicit TKeptSettings(TComponent* owner) : TComponent(owner) {
    // The initialiser of a static local runs once, so the property is registered with the first
    // object and not again for later ones.
    static const bool published = [] {
      RegisterPublishedProperties(
          StaticClass(), {Property<TKeptSettings>(
                             "Count", [](const TKeptSettings& s) { return s.Count; },
                             [](TKeptSettings& s, const OleVariant& v) { s.Count = v.ToInteger(); })});
      return true;
    }();
  }
  // The manager reaches this field by the name "Count", through the getter and setter registered
  // above.
  int32_t Count = 0;
};

class PropertyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new fixture object is made for each test, and with it a new directory, so texts stored by
    // one test are not found by the next.
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    // Items name their component in text, as in "Form;Left", so the form and the panel need names
    // before a manager loads.
    form.SetName(QStringLiteral("Form"));
    panel = new TLayoutPanel(&form, &form);
    panel->SetName(QStringLiteral("Panel"));
  }
  void TearDown() override { qunsetenv("OV_REGISTRY_DIR"); }
  QString Stored(const QString& name) {
    TRegistry registry;
    // A missing key and a missing value both give this marker, which keeps them apart from a
    // stored empty text.
    if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(name)) return QStringLiteral("<none>");
    return registry.ReadString(name);
  }

  void Store(const QString& name, const QString& text) {
    TRegistry registry;
    // The key may not exist yet, and true lets OpenKey create it. A failed assertion leaves just
    // this helper: the calling test goes on.
    ASSERT_TRUE(registry.OpenKey(Key, true));
    registry.WriteString(name, text);
  }

  QTemporaryDir m_registryDir;
  TForm form{nullptr};
  TLayoutPanel* panel = nullptr;
};

TEST_F(PropertyManagerTest, LoadsTheStoredTextOrTheDefaultAndSavesAllButLoadOnlyItems) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    registry.WriteString(QStringLiteral("Form_Left"), QStringLiteral("33"));
  }
  TIniOut manager(&form);
  // The fields are component, property, default, key, value name and two flags. A 1 in the last
  // flag makes an item load-only. Left has the stored text 33, which wins over the default 10.
  // Width and Height have nothing stored and get 400 and 50.
  manager.Items().Add(QStringLiteral("Form;Left;10;") + Key + QStringLiteral(";Form_Left;1;0"));
  manager.Items().Add(QStringLiteral("Form;Width;400;") + Key + QStringLiteral(";Form_Width;1;0"));
  manager.Items().Add(QStringLiteral("Panel;Height;50;") + Key + QStringLiteral(";Panel_Height;1;1"));
  manager.Load();
  EXPECT_EQ(form.Left(), 33);
  EXPECT_EQ(form.Width(), 400);
  EXPECT_EQ(panel->Height(), 50);
  // The sizes now differ from both the stored text and the defaults, so the texts read back can
  // only come from Save. The panel's 70 must not be written.
  form.SetBounds(44, 0, 380, 200);
  panel->SetBounds(0, 0, 100, 70);
  manager.Save();
  EXPECT_EQ(Stored(QStringLiteral("Form_Left")), QStringLiteral("44"));
  EXPECT_EQ(Stored(QStringLiteral("Form_Width")), QStringLiteral("380"));
  EXPECT_EQ(Stored(QStringLiteral("Panel_Height")), QStringLiteral("<none>"));  // load-only
}

TEST_F(PropertyManagerTest, BadItemsAndFileModeAreRefused) {
  // One fault each: a component that does not exist, a property the form does not have, and an
  // item with too few fields.
  for (const QString& item : {QStringLiteral("Nobody;Left;10;") + Key + QStringLiteral(";Nobody_Left;1;0"),
                              QStringLiteral("Form;Colour;10;") + Key + QStringLiteral(";Form_Colour;1;0"),
                              QStringLiteral("Form;Left;10")}) {
    SCOPED_TRACE(item.toStdString());
    // A new manager for each round, so that an earlier bad item cannot cause the exception.
    TIniOut manager(&form);
    manager.Items().Add(item);
    EXPECT_THROW(manager.Load(), EInvalidOperation);
  }
  TIniOut manager(&form);
  // The file name alone makes Save throw, as this manager has no items.
  manager.SetFileName(QStringLiteral("settings.ini"));
  EXPECT_THROW(manager.Save(), EInvalidOperation);
}

TEST_F(PropertyManagerTest, KeepsTheActivePageByNameAndTakesTheDefaultForTextsThatDoNotFit) {
  auto* pages = new TPageControl(&form, &form);
  pages->SetName(QStringLiteral("Pages"));
  for (const char* name : {"FirstSheet", "SecondSheet"}) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(pages);
  }
  auto* settings = new TKeptSettings(&form);
  settings->SetName(QStringLiteral("Settings"));
  TIniOut manager(&form);
  manager.Items().Add(QStringLiteral("Pages;ActivePage;FirstSheet;") + Key + QStringLiteral(";Pages_ActivePage;1;0"));
  manager.Items().Add(QStringLiteral("Settings;Count;7;") + Key + QStringLiteral(";Settings_Count;1;0"));

  // The case differs from the sheet's name on purpose: page names are matched without regard to
  // it. Save below writes the name as the sheet has it.
  Store(QStringLiteral("Pages_ActivePage"), QStringLiteral("secondsheet"));
  Store(QStringLiteral("Settings_Count"), QStringLiteral("12"));
  manager.Load();
  EXPECT_EQ(pages->ActivePage(), pages->Pages(1));
  EXPECT_EQ(settings->Count, 12);

  pages->SetActivePageIndex(0);
  settings->Count = 3;
  manager.Save();
  EXPECT_EQ(Stored(QStringLiteral("Pages_ActivePage")), QStringLiteral("FirstSheet"));
  EXPECT_EQ(Stored(QStringLiteral("Settings_Count")), QStringLiteral("3"));

  // A page that is gone and a text that is no number.
  pages->SetActivePageIndex(1);
  Store(QStringLiteral("Pages_ActivePage"), QStringLiteral("RemovedSheet"));
  Store(QStringLiteral("Settings_Count"), QStringLiteral("many"));
  manager.Load();
  EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
  EXPECT_EQ(settings->Count, 7);
}

// An item without a default: nothing stored, or a text that does not fit,
// leaves the property as it is.
TEST_F(PropertyManagerTest, AnItemWithoutADefaultLeavesItsPropertyWhenNothingFits) {
  auto* settings = new TKeptSettings(&form);
  settings->SetName(QStringLiteral("Settings"));
  settings->Count = 5;
  TIniOut manager(&form);
  // The third field is empty, which means no default. The 5 set above is what has to survive.
  manager.Items().Add(QStringLiteral("Settings;Count;;") + Key + QStringLiteral(";Settings_Count;1;0"));
  manager.Load();
  EXPECT_EQ(settings->Count, 5);
  Store(QStringLiteral("Settings_Count"), QStringLiteral("many"));
  manager.Load();
  EXPECT_EQ(settings->Count, 5);
  // A text that fits is still loaded, so the item itself works and the two results before came
  // from having nothing usable.
  Store(QStringLiteral("Settings_Count"), QStringLiteral("9"));
  manager.Load();
  EXPECT_EQ(settings->Count, 9);
}

// The user's choice of another tab is announced first and may be refused.
TEST_F(PropertyManagerTest, APageControlAsksBeforeTheUsersTabChange) {
  auto* pages = new TPageControl(&form, &form);
  for (int i = 0; i < 2; ++i) (new TTabSheet(&form))->SetPageControl(pages);
  QStringList heard;
  bool allow = false;
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    // The page has not changed yet at this point, so the index heard is that of the old page.
    heard << QStringLiteral("changing %1").arg(pages->ActivePageIndex());
    allowChange = allow;
  };
  pages->OnChange = [&](TObject*) { heard << QStringLiteral("change %1").arg(pages->ActivePageIndex()); };
  // Moving the tab bar itself stands for the user's choice, as it goes around the methods of the
  // page control.
  pages->TabBar()->setCurrentIndex(1);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(pages->TabBar()->currentIndex(), 0) << "the tab goes back";
  allow = true;
  pages->TabBar()->setCurrentIndex(1);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  // The first entry is the refused attempt, the other two the allowed one. Putting the tab back
  // after the refusal adds no entry.
  EXPECT_EQ(heard, (QStringList{"changing 0", "changing 0", "change 1"}));
  pages->SetActivePageIndex(0);
  EXPECT_EQ(heard.size(), 3) << "a change by code is not announced";
}

TEST_F(PropertyManagerTest, TheLayoutPanelKeepsChildrenAtTheirDistancesFromItsEdges) {
  panel->SetBounds(0, 0, 200, 100);
  auto* inner = new TLayoutPanel(&form, panel);
  // The distances are left, top, right and bottom. The width is 200 - 8 - 4 = 188 and the height
  // 100 - 6 - 2 = 92. At 300 by 150 the same distances give 288 and 142.
  panel->SetChildMetrics(inner, {8, 6, 4, 2});
  EXPECT_EQ(inner->Left(), 8);
  EXPECT_EQ(inner->Top(), 6);
  EXPECT_EQ(inner->Width(), 188);
  EXPECT_EQ(inner->Height(), 92);
  panel->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(inner->Width(), 288);
  EXPECT_EQ(inner->Height(), 142);
  inner->Free();  // forgotten by the panel
  // Resizing lays the children out again, which would reach the freed one if the panel still kept
  // it.
  panel->SetBounds(0, 0, 320, 160);
}

}  // namespace
