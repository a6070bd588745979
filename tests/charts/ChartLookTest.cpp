// The chart look: every registry value saved and read back, the key, the
// default look for a missing key, a value of another type; the look's dialog
// editing live, restoring on Cancel, keeping its position on OK, and its
// Default.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QColorDialog>

#include "charts/OVChartOptionForm_FRM.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVCheckBox_CMP.h"
#include "controls/OVComboBox_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Parent path of every look key in these tests. A chart adds its own name, so a chart called
// ResourceChart under this path uses "Software\Tests\ChartLook\ResourceChart".
const QString kPath = QStringLiteral("Software\\Tests\\ChartLook");

// Each test has a registry of its own: tests run in parallel processes.
class ChartLookTest : public ::testing::Test {
 protected:
  // The environment variable has to be set before a test first touches the registry. Name and path
  // together make the key, so both are given here; a test that builds a second chart must set both
  // again to reach the same values.
  void SetUp() override {
    ASSERT_TRUE(registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", registryDir.path().toLocal8Bit());
    chart.SetName(QStringLiteral("ResourceChart"));
    chart.SetRegistryPath(kPath);
  }
  // Cleared so that a later test in the same process does not inherit a directory that is deleted
  // along with this fixture.
  void TearDown() override { qunsetenv("OV_REGISTRY_DIR"); }

  // Declared before the chart, hence destroyed after it: the directory still exists while the
  // chart goes away.
  QTemporaryDir registryDir;

  // Every value of the look away from its default.
  static void ChangeEverything(TOVChart& c) {
    // The numbers differ from field to field, so two values swapped between saving and loading
    // show up in the comparison. Keep them distinct when adding a field, and add the field to Look
    // as well.
    c.SetColor(RGB(1, 2, 3));
    c.Gradient() = {true, RGB(4, 5, 6), RGB(7, 8, 9), gdFromTopLeft};
    c.DataMarker().Visible = true;
    c.DataMarker().Style = ovmsDiamond;
    c.DataMarker().Size = ovmzSmall;
    c.DataMarker().Color = RGB(10, 11, 12);
    c.SetView3D(true);
    c.SetChart3DPercent(44);
    c.View3DOptions() = {false, 80, 5, 6, false, 12, 13, 14};
    c.LeftWall() = {RGB(20, 21, 22), 7, false, true};
    c.BottomWall() = {RGB(23, 24, 25), 8, false, true};
    c.BackWall() = {RGB(26, 27, 28), 9, false, false};
    c.ChartDialogTop = 111;
    c.ChartDialogLeft = 222;
  }

  // Flattens the look into nine strings, one per group, so that a failed comparison names the
  // group that differs. The order matters to callers: 0 panel colour, 1 gradient, 2 marker, 3 the
  // 3D switch and percent, 4 the 3D view, 5 to 7 the walls, 8 the dialog position.
  static QStringList Look(TOVChart& c) {
    QStringList look;
    auto wall = [](const TChartWall& w) {
      return QStringLiteral("%1/%2/%3/%4").arg(w.Color).arg(w.Size).arg(w.Dark3D).arg(w.Transparent);
    };
    const TView3DOptions& v = c.View3DOptions();
    look << QString::number(c.Color())
         << QStringLiteral("%1/%2/%3/%4")
                .arg(c.Gradient().Visible)
                .arg(c.Gradient().StartColor)
                .arg(c.Gradient().EndColor)
                .arg(c.Gradient().Direction)
         << QStringLiteral("%1/%2/%3/%4")
                .arg(c.DataMarker().Visible)
                .arg(c.DataMarker().Style)
                .arg(c.DataMarker().Size)
                .arg(c.DataMarker().Color)
         << QStringLiteral("%1/%2").arg(c.View3D()).arg(c.Chart3DPercent())
         << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                .arg(v.Zoom)
                .arg(v.HorizOffset)
                .arg(v.VertOffset)
                .arg(v.Orthogonal)
                .arg(v.Rotation)
                .arg(v.Elevation)
                .arg(v.Perspective)
         << wall(c.LeftWall()) << wall(c.BottomWall()) << wall(c.BackWall())
         << QStringLiteral("%1/%2").arg(c.ChartDialogTop).arg(c.ChartDialogLeft);
    return look;
  }

  TOVChart chart{nullptr};
};

// Saves through one chart and loads through another with the same name and path, so equal looks
// can only have come by way of the registry.
TEST_F(ChartLookTest, EveryValueRoundTripsUnderTheKeyOfTheChartsName) {
  ChangeEverything(chart);
  const QStringList saved = Look(chart);
  chart.SaveChartLook();

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kPath + "\\ResourceChart", false));
  // One value per field: 1 panel colour, 4 gradient, 4 marker, 2 for 3D and its percent, 7 view
  // options, 3 walls of 4 and 2 dialog coordinates, 1 + 4 + 4 + 2 + 7 + 12 + 2 = 32. A new saved
  // field changes this count.
  EXPECT_EQ(registry.GetValueNames().size(), 32);
  // Booleans are stored as the integers 1 and 0, enumerations as their ordinal. The back wall is
  // the one wall set opaque, which tells the three walls' values apart.
  EXPECT_EQ(registry.ReadInteger("LeftWallTransparent"), 1);
  EXPECT_EQ(registry.ReadInteger("BackWallTransparent"), 0);
  EXPECT_EQ(registry.ReadInteger("GradientDirection"), 5);
  EXPECT_EQ(registry.ReadInteger("PanelColor"), RGB(1, 2, 3));

  TOVChart loaded(nullptr);
  loaded.SetName(QStringLiteral("ResourceChart"));
  loaded.SetRegistryPath(kPath);
  loaded.LoadChartLook();
  EXPECT_EQ(Look(loaded), saved);

  // An explicit key wins over the name.
  loaded.SetRegistryKey(QStringLiteral("Other"));
  // The chart still has its name here; the key set explicitly replaces only the last part of the
  // path.
  EXPECT_EQ(loaded.ChartLookKey(), kPath + "\\Other");
}

// Two cases in which nothing is stored: a key that does not exist when loading, and an empty path
// when saving.
TEST_F(ChartLookTest, AMissingKeyOrNoPathGivesTheDefaultLook) {
  TOVChart fresh(nullptr);
  const QStringList defaults = Look(fresh);
  ChangeEverything(chart);
  chart.LoadChartLook();
  // The default look leaves panel, gradient, marker and dialog position.
  QStringList expected = defaults;
  const QStringList changed = Look(chart);
  // These four groups are copied from the chart itself, which leaves groups 3 to 7, the 3D
  // settings and the walls, to be compared with a fresh chart. The indexes are positions in Look's
  // list.
  for (int i : {0, 1, 2, 8}) expected[i] = changed[i];
  EXPECT_EQ(changed, expected);

  chart.SetRegistryPath({});
  ChangeEverything(chart);
  chart.SaveChartLook();
  // Looks at the parent path, so it also shows that the earlier load from the missing key created
  // nothing.
  EXPECT_FALSE(TRegistry().KeyExists(kPath));
}

// The load reads value by value and applies each at once. An error therefore leaves the chart
// partly loaded: what was read before the bad value stays, what follows is not reached.
TEST_F(ChartLookTest, AValueOfAnotherTypeStopsTheLoadWithTheRegistrysError) {
  {
    // The braces end this registry object's life before the chart opens the same key.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kPath + "\\ResourceChart", true));
    registry.WriteInteger("PanelColor", RGB(9, 9, 9));
    registry.WriteString("DataMarkerVisible", "yes");
    registry.WriteInteger("Chart3DPercent", 77);
    // Beyond the last marker style. It plays no part in the first load, which stops earlier, and
    // is clamped in the second.
    registry.WriteInteger("DataMarkerStyle", 9);
  }
  EXPECT_THROW(chart.LoadChartLook(), ERegistryException);
  EXPECT_EQ(chart.Color(), RGB(9, 9, 9));
  // The percent is read after the marker's values, so the stored 77 has not arrived yet.
  EXPECT_NE(chart.Chart3DPercent(), 77);

  // Out of range values are clamped.
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kPath + "\\ResourceChart", false));
    // With the string gone the value is merely absent, which does not stop a load. The style 9 and
    // the percent 77 written above are still in the key.
    registry.DeleteValue("DataMarkerVisible");
    registry.WriteInteger("GradientDirection", -3);
  }
  chart.LoadChartLook();
  // Clamping goes to the nearest end: style 9 comes down to ovmsDiamond, direction -3 comes up to
  // gdTopBottom.
  EXPECT_EQ(chart.DataMarker().Style, ovmsDiamond);
  EXPECT_EQ(chart.Gradient().Direction, gdTopBottom);
  EXPECT_EQ(chart.Chart3DPercent(), 77);
}

// ---- the dialog

class ChartDialogTest : public ChartLookTest {
 protected:
  // Runs "Properties..." with the dialog handled by act; its result ends it.
  void Run(const std::function<int(TOVChartOptionForm&)>& act) {
    // The hook answers modal dialogs while it is in scope, so act runs inside ChangeChartLook,
    // with the form alive and the chart already bound to it. Another kind of window is cancelled
    // without calling act.
    const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      auto* form = dynamic_cast<TOVChartOptionForm*>(dialog.Window);
      if (!form) return int(mrCancel);
      return act(*form);
    });
    chart.ChangeChartLook();
  }
};

// Each control is worked in turn and the chart checked right after it, before the dialog ends; the
// Cancel at the end must then undo all of it.
TEST_F(ChartDialogTest, TheDialogEditsLiveAndCancelRestoresTheLook) {
  chart.SetColor(RGB(50, 60, 70));
  // Counts change notifications over the whole run. The edits inside the dialog do not raise one
  // each: the total expected below is 1.
  int looks = 0;
  chart.OnChartLookChange = [&](TOVChart*) { ++looks; };
  const QStringList before = Look(chart);
  Run([&](TOVChartOptionForm& form) {
    EXPECT_EQ(form.Caption(), "Chart Properties");
    EXPECT_EQ(form.size(), QSize(424, 265));
    EXPECT_EQ(form.Chart(), &chart);
    {
      // The colour dialog picks a new panel colour.
      const TModalDialogHookScope colours([](const TModalDialog& dialog) {
        qobject_cast<QColorDialog*>(dialog.Window)->setCurrentColor(QColor(200, 10, 20));
        return int(mrOk);
      });
      form.PanelColorButton->click();
    }
    EXPECT_EQ(chart.Color(), RGB(200, 10, 20));
    EXPECT_EQ(form.PanelColorPanel->Color(), RGB(200, 10, 20));
    form.DataMarkerCheckBox->click();
    EXPECT_TRUE(chart.DataMarker().Visible);
    form.SmallSizeRadioButton->click();
    EXPECT_EQ(chart.DataMarker().Size, ovmzSmall);
    // The size buttons exclude each other, as do the panel colour and gradient buttons further
    // down.
    EXPECT_FALSE(form.LargeSizeRadioButton->Checked());
    form.StyleComboBox->SetItemIndex(1);
    EXPECT_EQ(chart.DataMarker().Style, ovmsTriangle);
    form.View3DCheckBox->click();
    EXPECT_TRUE(chart.View3D());
    // The depth bar can be used only while 3D is on.
    EXPECT_TRUE(form.SizeScrollBar->isEnabled());
    form.SizeScrollBar->SetPosition(55);
    EXPECT_EQ(chart.Chart3DPercent(), 55);
    form.GradientRadioButton->click();
    EXPECT_TRUE(chart.Gradient().Visible);
    EXPECT_FALSE(form.PanelColorRadioButton->Checked());
    {
      // A cancelled colour dialog sets the swatch's colour again.
      chart.Gradient().EndColor = clRed;
      const TModalDialogHookScope colours([](const TModalDialog&) { return int(mrCancel); });
      form.EndColorPanel->OnClick(form.EndColorPanel);
    }
    EXPECT_EQ(chart.Gradient().EndColor, form.EndColorPanel->Color());
    return int(mrCancel);
  });
  EXPECT_EQ(Look(chart), before);
  EXPECT_EQ(looks, 1);
  // Cancel restores the chart in memory and leaves the registry without a key for it.
  EXPECT_FALSE(TRegistry().KeyExists(kPath + "\\ResourceChart"));
}

// The order on OK is save first, then take over the form's position. The registry thus holds 30
// and 40 while the chart already holds 300 and 200, and it takes another save to store the new
// place.
TEST_F(ChartDialogTest, OkSavesTheLookWithTheOldPositionAndKeepsTheNewOneForTheNextSave) {
  chart.ChartDialogLeft = 30;
  chart.ChartDialogTop = 40;
  Run([&](TOVChartOptionForm& form) {
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(30, 40));
    form.View3DCheckBox->click();
    form.move(300, 200);
    return int(mrOk);
  });
  EXPECT_TRUE(chart.View3D());
  EXPECT_EQ(chart.ChartDialogLeft, 300);
  EXPECT_EQ(chart.ChartDialogTop, 200);
  TRegistry registry;
  // Opened without permission to create, so success shows that OK wrote the key.
  ASSERT_TRUE(registry.OpenKey(kPath + "\\ResourceChart", false));
  EXPECT_EQ(registry.ReadInteger("Chart3DView"), 1);
  EXPECT_EQ(registry.ReadInteger("ChartDialogLeft"), 30);
  EXPECT_EQ(registry.ReadInteger("ChartDialogTop"), 40);
  chart.SaveChartLook();
  EXPECT_EQ(registry.ReadInteger("ChartDialogLeft"), 300);
  EXPECT_EQ(registry.ReadInteger("ChartDialogTop"), 200);
}

// The chart starts with 3D on and a small, hidden, red diamond, so each of these settings has to
// be changed by the Default button to pass.
TEST_F(ChartDialogTest, DefaultGivesAWhiteToTealGradientAndALargeYellowArrow) {
  chart.SetView3D(true);
  chart.DataMarker() = {ovmmHorizontal, ovmsDiamond, ovmzSmall, clRed, false};
  Run([&](TOVChartOptionForm& form) {
    form.DefaultButton->click();
    EXPECT_TRUE(form.GradientRadioButton->Checked());
    EXPECT_EQ(form.DirectionComboBox->ItemIndex(), 1);
    // Default switches 3D off, and the depth bar follows.
    EXPECT_FALSE(form.SizeScrollBar->isEnabled());
    return int(mrOk);
  });
  const TChartGradient& gradient = chart.Gradient();
  // A colour keeps red in its lowest byte: 8421440 is hex 808040, red 64, green 128, blue 128. The
  // marker's 65535 is hex 00FFFF, full red and green, which is yellow.
  EXPECT_EQ(std::tuple(gradient.Visible, gradient.StartColor, gradient.EndColor, gradient.Direction),
            std::tuple(true, clWhite, TColor(8421440), gdBottomTop));
  const TOVChartDataMarker& marker = chart.DataMarker();
  EXPECT_EQ(std::tuple(marker.Visible, marker.Style, marker.Size, marker.Color),
            std::tuple(true, ovmsArrow, ovmzLarge, TColor(65535)));
  EXPECT_FALSE(chart.View3D());
  EXPECT_EQ(chart.Chart3DPercent(), 10);
  EXPECT_EQ(chart.Color(), clBtnFace);
}

// Showing the form without a chart ends in EAbort before a modal dialog is started, so the hook is
// not called. No registry is involved, hence no fixture.
TEST(ChartOptionForm, WithoutAChartItDoesNotShow) {
  TOVChartOptionForm form(nullptr);
  bool shown = false;
  const TModalDialogHookScope hook([&](const TModalDialog&) {
    shown = true;
    return int(mrOk);
  });
  EXPECT_THROW(form.ShowModal(), EAbort);
  EXPECT_FALSE(shown);
}

}  // namespace
