// The design editors of the grid and test components: the grid colour and
// adjustable colour editors, the navigator rules' value lists, the column
// links window and the test component editors, alone and from the workbench.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "devtools/OVColorEditors_DLG.h"
#include "devtools/OVDesignEditors_DLG.h"
#include "devtools/OVWorkbenchDesign.h"
#include "devtools/OVWorkbench_FRM.h"
#include "foundation/LSColor_UNT.h"
#include "foundation/OVTests_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigatorRules_O.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "tests/devtools/DevToolsFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Opens the design editors on components built in memory, works their widgets and checks what
// reaches the edited object, and when. The colour editors change a copy that goes back on OK or on
// closing, while the navigator rules and test component editors write straight to the component.
// Editors report through the callbacks of a TOVDesigner, which the tests fill with recorders of
// selections and modifications. The last fixture runs editors from the workbench menu, where a
// modal dialog has to be answered by a timer queued beforehand.
bool SameColor(const TLSColor& a, const TLSColor& b) {
  // Lightness and saturation are compared exactly. That suits colours copied from one another;
  // values that went through a conversion need a tolerance instead.
  return a.BaseRGB() == b.BaseRGB() && a.Relative() == b.Relative() && a.Lightness() == b.Lightness() &&
         a.Saturation() == b.Saturation() && a.Color() == b.Color();
}

// Marks unticked entries with a leading "-", so a disabled "Mid" reads "-Mid". An entry without
// any check state gets no mark, which lets plain lists use the helper too.
QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << (list->item(i)->data(Qt::CheckStateRole).isValid() && list->item(i)->checkState() != Qt::Checked
                  ? QStringLiteral("-")
                  : QString()) +
                 list->item(i)->text();
  return texts;
}

// Reads the colour the panel was given through its palette, so nothing has to be painted on
// screen.
QColor PanelColor(const QFrame* panel) { return panel->palette().color(QPalette::Window); }

// A designed form: a grid whose colours the editors change.
class ColorEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names of form and grid matter: the dialog builds its title from them, as in
    // "Form1.OrdersGrid.Colors".
    form.SetName(QStringLiteral("Form1"));
    grid = new TOVDBGrid(&form);
    grid->SetName(QStringLiteral("OrdersGrid"));
  }
  // Runs before the members are destroyed, so the grid goes while its owner, the form, still
  // exists.
  void TearDown() override { grid->Free(); }

  TComponent form{nullptr};
  TOVDBGrid* grid = nullptr;
};

TEST_F(ColorEditorsTest, OpensOnACopyShowingTheFirstEntry) {
  // Distinct values for every part, so that the controls cannot pass by showing one part in place
  // of another.
  grid->Colors().ReadWriteBkgrnd().SetProps(clYellow, false, 0.4, 0.6);
  TOVDBGridColorsEditDlg dialog;
  dialog.SetGrid(grid);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Form1.OrdersGrid.Colors - Color Editor"));
  QStringList items;
  for (int i = 0; i < dialog.ItemBox()->count(); ++i) items << dialog.ItemBox()->itemText(i);
  EXPECT_EQ(items, (QStringList{"Read/Write Background", "Read-Only Background", "Grid Lines", "Read/Write Columns",
                                "Read/Write Columns Font", "Read-Only Columns", "Read-Only Columns Font",
                                "Denied Columns", "Denied Columns Font", "Title Cells", "Title Cells Font"}));
  EXPECT_EQ(dialog.ItemBox()->currentIndex(), 0);
  TOVLSColorControls& controls = dialog.Controls();
  EXPECT_EQ(controls.BaseColorBox()->currentText(), QStringLiteral("clYellow"));
  EXPECT_FALSE(controls.RelativeCheck()->isChecked());
  EXPECT_DOUBLE_EQ(controls.LightnessEdit()->Value(), 0.4);
  EXPECT_DOUBLE_EQ(controls.SaturationEdit()->Value(), 0.6);
  for (TOVUnitEdit* edit : {controls.LightnessEdit(), controls.SaturationEdit()}) {
    // The minimum is -1 on opening even though this colour is not relative. Clicking the relative
    // box is what moves it to 0, as a later test shows.
    EXPECT_EQ(edit->Min(), -1);
    EXPECT_EQ(edit->Max(), 1);
    EXPECT_DOUBLE_EQ(edit->Increment(), 0.05);
    EXPECT_DOUBLE_EQ(edit->PageSize(), 0.2);
    EXPECT_EQ(edit->Decimals(), 2);
    EXPECT_TRUE(edit->UnitSymbol().isEmpty());
  }
  // The sample grid must have a colour set of its own with equal values; a shared one would let
  // edits reach the real grid before OK.
  EXPECT_NE(&dialog.SampleGrid()->Colors(), &grid->Colors());
  EXPECT_TRUE(SameColor(dialog.SampleGrid()->Colors().ReadWriteBkgrnd(), grid->Colors().ReadWriteBkgrnd()));
  EXPECT_FALSE(dialog.SampleGrid()->isEnabled());
  EXPECT_EQ(dialog.SampleGrid()->Columns()[0]->Title().Caption(), QStringLiteral("Read/Write Col."));
  EXPECT_EQ(dialog.SampleGrid()->Columns()[1]->Title().Caption(), QStringLiteral("Read Only Col."));
}

TEST_F(ColorEditorsTest, EachEntryEditsItsOwnColourOfTheSampleSet) {
  using Accessor = TLSColor& (TOVDBGridColors::*)() const;
  // Pairs each entry text with the method that returns its colour. These methods are const yet
  // return a changeable reference, which the pointer type has to repeat.
  const std::pair<const char*, Accessor> cases[] = {
      {"Read/Write Background", &TOVDBGridColors::ReadWriteBkgrnd},
      {"Read-Only Background", &TOVDBGridColors::ReadOnlyBkgrnd},
      {"Grid Lines", &TOVDBGridColors::GridLines},
      {"Read/Write Columns", &TOVDBGridColors::ReadWriteCells},
      {"Read/Write Columns Font", &TOVDBGridColors::ReadWriteFont},
      {"Read-Only Columns", &TOVDBGridColors::ReadOnlyCells},
      {"Read-Only Columns Font", &TOVDBGridColors::ReadOnlyFont},
      {"Denied Columns", &TOVDBGridColors::DeniedCells},
      {"Denied Columns Font", &TOVDBGridColors::DeniedFont},
      {"Title Cells", &TOVDBGridColors::TitleCells},
      {"Title Cells Font", &TOVDBGridColors::TitleFont}};
  for (const auto& [entry, accessor] : cases) {
    SCOPED_TRACE(entry);
    // A new dialog for each entry starts again from the grid's colours. None is confirmed, so an
    // edit made for one entry cannot reach the next.
    TOVDBGridColorsEditDlg dialog;
    dialog.SetGrid(grid);
    TOVDBGridColors before;
    // The snapshot is taken before an entry is chosen, because filling the controls for that entry
    // could itself write to the sample.
    before.Assign(&dialog.SampleGrid()->Colors());
    dialog.ItemBox()->setCurrentIndex(dialog.ItemBox()->findText(QString::fromLatin1(entry)));
    TLSColor& edited = (dialog.SampleGrid()->Colors().*accessor)();
    EXPECT_TRUE(SameColor(edited, (before.*accessor)())) << "choosing an entry writes nothing";
    // The colour number travels as item data. Both sides are compared as unsigned 32-bit values,
    // since system colours use the top bit and might otherwise differ in sign alone.
    EXPECT_EQ(dialog.Controls().BaseColorBox()->currentData().toUInt(), uint32_t(edited.BaseRGB()));
    dialog.Controls().LightnessEdit()->SetValue(0.3);
    dialog.Controls().BaseColorBox()->setCurrentIndex(dialog.Controls().BaseColorBox()->findText("clTeal"));
    EXPECT_DOUBLE_EQ(edited.Lightness(), 0.3);
    EXPECT_EQ(edited.BaseRGB(), clTeal);
    // Looks for an edit that landed on a neighbouring colour. TitleCells is left out of the
    // comparison, so for the other entries this loop says nothing about it.
    for (int i = 0; i < 11; ++i) {
      TLSColor& other = OVGridColor(dialog.SampleGrid()->Colors(), i);
      if (&other != &edited && &other != &dialog.SampleGrid()->Colors().TitleCells())
        EXPECT_TRUE(SameColor(other, OVGridColor(before, i))) << OVGridColorNames()[i].toStdString();
    }
  }
}

TEST_F(ColorEditorsTest, CancelLeavesTheGridOkCopiesTheSampleAndDefaultsReset) {
  TOVDBGridColors original;
  original.Assign(&grid->Colors());
  // Cancel comes first, while the grid still has its original colours. The OK pass then leaves
  // clRed and -0.5 behind, which the dialog opened after the loop relies on.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    TOVDBGridColorsEditDlg dialog;
    dialog.SetGrid(grid);
    dialog.show();
    dialog.ItemBox()->setCurrentIndex(1);
    dialog.Controls().BaseColorBox()->setCurrentIndex(dialog.Controls().BaseColorBox()->findText("clRed"));
    dialog.Controls().SaturationEdit()->SetValue(-0.5);
    // The panel follows the sample at once, before either button is pressed. ColorToRGB turns a
    // system colour into a plain one before it becomes a QColor.
    EXPECT_EQ(PanelColor(dialog.ReadOnlyPanel()), ColorToQColor(ColorToRGB(dialog.SampleGrid()->Colors().ReadOnlyBkgrnd().Color())));
    QTest::mouseClick(ok ? dialog.OKButton() : dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(grid->Colors().ReadOnlyBkgrnd().BaseRGB(), ok ? clRed : original.ReadOnlyBkgrnd().BaseRGB());
    EXPECT_DOUBLE_EQ(grid->Colors().ReadOnlyBkgrnd().Saturation(), ok ? -0.5 : original.ReadOnlyBkgrnd().Saturation());
  }
  TOVDBGridColorsEditDlg dialog;
  dialog.SetGrid(grid);
  dialog.ItemBox()->setCurrentIndex(1);
  EXPECT_EQ(dialog.Controls().BaseColorBox()->currentText(), QStringLiteral("clRed"));
  // Resets the sample and returns to entry 0. This dialog is not confirmed, so the real grid must
  // keep the red from the loop above.
  dialog.ResetDefaults();
  EXPECT_EQ(dialog.ItemBox()->currentIndex(), 0);
  TOVDBGridColors defaults;
  defaults.ResetDefaults();
  for (int i = 0; i < 11; ++i)
    EXPECT_TRUE(SameColor(OVGridColor(dialog.SampleGrid()->Colors(), i), OVGridColor(defaults, i))) << i;
  EXPECT_EQ(dialog.Controls().BaseColorBox()->currentData().toUInt(), uint32_t(defaults.ReadWriteBkgrnd().BaseRGB()));
  EXPECT_EQ(grid->Colors().ReadOnlyBkgrnd().BaseRGB(), clRed) << "until OK";
}

TEST_F(ColorEditorsTest, TheRelativeBoxConvertsTheColourAndSetsTheMinimum) {
  // A relative colour: navy with lightness raised and saturation lowered by a quarter.
  grid->Colors().ReadWriteBkgrnd().SetProps(clNavy, true, 0.25, -0.25);
  TOVDBGridColorsEditDlg dialog;
  dialog.SetGrid(grid);
  TLSColor& color = dialog.SampleGrid()->Colors().ReadWriteBkgrnd();
  // Kept to prove that the conversion rewrites how the colour is stored, not what the user sees.
  const TColor shown = color.Color();
  TOVLSColorControls& controls = dialog.Controls();
  controls.RelativeCheck()->click();
  EXPECT_FALSE(color.Relative());
  EXPECT_EQ(color.Color(), shown) << "the shown colour stays";
  // Absolute parts cannot be negative, so the range shrinks from -1..1 to 0..1.
  for (TOVUnitEdit* edit : {controls.LightnessEdit(), controls.SaturationEdit()}) EXPECT_EQ(edit->Min(), 0);
  // The edits have two decimals, so a shown value may be off by up to half a hundredth: 0.376
  // would show as 0.38.
  EXPECT_NEAR(controls.LightnessEdit()->Value(), color.Lightness(), 0.005);
  EXPECT_NEAR(controls.SaturationEdit()->Value(), color.Saturation(), 0.005);
  EXPECT_GT(color.Lightness(), 0.25) << "the absolute value, not the offset";
  controls.RelativeCheck()->click();
  EXPECT_TRUE(color.Relative());
  for (TOVUnitEdit* edit : {controls.LightnessEdit(), controls.SaturationEdit()}) EXPECT_EQ(edit->Min(), -1);
  // Going to absolute and back can round more than once, hence the wider tolerance around the
  // original offsets of 0.25 and -0.25.
  EXPECT_NEAR(controls.LightnessEdit()->Value(), 0.25, 0.01);
  EXPECT_NEAR(controls.SaturationEdit()->Value(), -0.25, 0.01);
}

TEST_F(ColorEditorsTest, TheColorDialogButtonPutsItsChoiceIntoTheBaseBox) {
  TOVDBGridColorsEditDlg dialog;
  dialog.SetGrid(grid);
  for (const bool confirm : {false, true}) {
    // The hook answers the modal dialog in the user's place: it sets the colour in the dialog
    // window and returns the button result. It is in force for one pass of the loop.
    TModalDialogHookScope hook([confirm](const TModalDialog& shown) {
      if (auto* colors = qobject_cast<QColorDialog*>(shown.Window)) colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
      return confirm ? mrOk : mrCancel;
    });
    QTest::mouseClick(dialog.Controls().ColorDialogButton(), Qt::LeftButton);
  }
  // TColor keeps blue in the high byte and red in the low one, so red 12, green 34 and blue 56
  // (hexadecimal) are written as $00563412.
  EXPECT_EQ(dialog.Controls().BaseColorBox()->currentText(), QStringLiteral("$00563412"));
  EXPECT_EQ(dialog.SampleGrid()->Colors().ReadWriteBkgrnd().BaseRGB(), TColor(0x563412));
}

TEST_F(ColorEditorsTest, TheAdjustableColourEditorWritesItsCopyBackWhenClosed) {
  TLSColor& target = grid->Colors().TitleCells();
  target.SetProps(clSilver, true, 0, 0);
  {
    TTLSColorEditDlg dialog;
    // For a component the title holds the form's and the component's name. The colour set used
    // next is no component, so its title is the property name alone.
    dialog.SetProperty(grid, QStringLiteral("Accent"), &target);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Form1.OrdersGrid.Accent - LSColor Editor"));
    dialog.SetProperty(&grid->Colors(), QStringLiteral("TitleCells"), &target);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TitleCells - LSColor Editor"));
    dialog.show();
    EXPECT_EQ(dialog.Controls().BaseColorBox()->currentText(), QStringLiteral("clSilver"));
    dialog.Controls().LightnessEdit()->SetValue(-0.4);
    EXPECT_DOUBLE_EQ(dialog.Copy().Lightness(), -0.4);
    // The edit is in the copy so far. Unlike the grid colours dialog, this one has no OK here:
    // closing it is what writes the copy back.
    EXPECT_DOUBLE_EQ(target.Lightness(), 0) << "until it closes";
    EXPECT_EQ(PanelColor(dialog.SamplePanel()), ColorToQColor(ColorToRGB(dialog.Copy().Color())));
    EXPECT_NE(dialog.Copy().Color(), target.Color());
    dialog.close();
  }
  EXPECT_DOUBLE_EQ(target.Lightness(), -0.4);
  EXPECT_EQ(target.BaseRGB(), clSilver);
}

// ---- Navigator rules

TEST(NavigatorRuleValuesTest, CaptionsOfTheCollectionAndFieldsOfTheNavigatorsDataSet) {
  TComponent form(nullptr);
  auto* navigator = new TOVDBNavigator(&form);
  TOVDBNavigatorRule* first = navigator->Rules().Add();
  first->SetCaption(QStringLiteral("Overload"));
  navigator->Rules().Add()->SetCaption(QStringLiteral("Late"));
  navigator->Rules().Add()->SetCaption(QStringLiteral("Overload"));
  // The list is sorted and holds each caption once, so the two "Overload" rules give one entry.
  // The caption of the rule itself is included.
  EXPECT_EQ(OVNavigatorRuleCaptions(*first), (QStringList{"Late", "Overload"}));
  EXPECT_TRUE(OVNavigatorRuleFieldNames(*first).isEmpty()) << "no data source";
  TDataSource source(nullptr);
  navigator->SetDataSource(&source);
  EXPECT_TRUE(OVNavigatorRuleFieldNames(*first).isEmpty()) << "a data source without dataset";
  TTestDataSet dataSet;
  dataSet.columns = {{"Qty", ftInteger}, {"due", ftDate}, {"Name", ftString}};
  source.SetDataSet(&dataSet);
  // Sorted without regard to letter case; by character code "due" would come last. The dataset is
  // still closed, so the names cannot come from open fields.
  EXPECT_EQ(OVNavigatorRuleFieldNames(*first), (QStringList{"due", "Name", "Qty"})) << "closed: the definitions";
  dataSet.Open();
  EXPECT_EQ(OVNavigatorRuleFieldNames(*first), (QStringList{"due", "Name", "Qty"}));
  // The source and the dataset are destroyed before the form that owns the navigator, so the
  // navigator has to let go of them first.
  navigator->SetDataSource(nullptr);
}

TEST(NavigatorRuleValuesTest, TheRulesDialogOffersTheListsAndWritesTheRule) {
  TComponent form(nullptr);
  auto* navigator = new TOVDBNavigator(&form);
  navigator->SetName(QStringLiteral("Navigator"));
  TDataSource source(nullptr);
  TTestDataSet dataSet;
  dataSet.columns = {{"Qty", ftInteger}, {"Max", ftInteger}};
  source.SetDataSet(&dataSet);
  navigator->SetDataSource(&source);
  navigator->Rules().Add()->SetCaption(QStringLiteral("Short"));
  int modified = 0;
  TOVDesigner designer;
  // Counts the reports to the designer. Adding a rule, choosing a caption and choosing a field
  // make the 3 expected below.
  designer.Modified = [&] { ++modified; };
  TOVDBNavigatorRulesDlg dialog(navigator, designer);
  QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
  ASSERT_EQ(navigator->Rules().Count(), 2);
  EXPECT_EQ(dialog.RuleList()->currentRow(), 1);
  QStringList fields;
  for (int i = 0; i < dialog.FieldBox()->count(); ++i) fields << dialog.FieldBox()->itemText(i);
  EXPECT_EQ(fields, (QStringList{"Max", "Qty"}));
  EXPECT_GE(dialog.CaptionBox()->findText(QStringLiteral("Short")), 0);
  dialog.CaptionBox()->setCurrentIndex(dialog.CaptionBox()->findText(QStringLiteral("Short")));
  // Qt sends activated when a user picks an entry, not when code sets the index, so the test has
  // to send it by hand for the rule to be written.
  emit dialog.CaptionBox()->activated(dialog.CaptionBox()->currentIndex());
  // The field names are sorted, so index 1 is "Qty" although the dataset defines it first.
  dialog.FieldBox()->setCurrentIndex(1);
  emit dialog.FieldBox()->activated(1);
  TOVDBNavigatorRule* rule = navigator->Rules().GetItems(1);
  EXPECT_EQ(rule->Caption(), QStringLiteral("Short"));
  EXPECT_EQ(rule->Field(), QStringLiteral("Qty"));
  EXPECT_EQ(modified, 3);
  // Frees the rule selected in the list, so the pointer held above must not be used from here on.
  QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(navigator->Rules().Count(), 1);
  navigator->SetDataSource(nullptr);
}

// ---- Column links

class ColumnLinksEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataSet.columns = {{"Name", ftString}, {"Qty", ftInteger}, {"Due", ftDate}};
    source.SetDataSet(&dataSet);
    grid = new TOVDBGrid(&form, &host);
    grid->SetName(QStringLiteral("Grid"));
    // Columns in the default state are built from the dataset. Customized ones are kept as added,
    // which lets the tests remove and add columns themselves.
    grid->Columns().SetState(csCustomized);
    for (const char* field : {"Name", "Qty", "Due"}) grid->Columns().Add()->SetFieldName(QString::fromLatin1(field));
    grid->SetDataSource(&source);
    dataSet.Open();
    chooser = new TOVColumnChooserDialog(&form);
    chooser->SetName(QStringLiteral("Chooser"));
    // An empty link in front gives the tested one index 1, so a title or lookup fixed to the first
    // link would show up.
    chooser->DBGridLinks().Add();
    link = chooser->DBGridLinks().Add();
    link->SetDBGrid(grid);
    designer.Form = &form;
    designer.Select = [this](TPersistent* object) { selections.push_back(object); };
  }
  // Members are destroyed in reverse order: the source and dataset go before the form that owns
  // the grid, so the grid is detached here.
  void TearDown() override { grid->SetDataSource(nullptr); }
  // Acts as the user's return to the window, the moment at which it refreshes. sendEvent delivers
  // the event before it returns, so checks can follow directly.
  static void Activate(QWidget& window) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
  }

  QWidget host;
  TComponent form{nullptr};
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TOVDBGrid* grid = nullptr;
  TOVColumnChooserDialog* chooser = nullptr;
  TOVDBGridLink* link = nullptr;
  TOVDesigner designer;
  std::vector<TPersistent*> selections;
};

TEST_F(ColumnLinksEditorTest, ListsTheLinksSelectsInTheDesignerAndKeepsTheRow) {
  TOVColumnLinksEditorForm window;
  window.Edit(link, QStringLiteral("ColumnLinks"), designer);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Editing Chooser.DBGridLinks[1].ColumnLinks"));
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.front(), &link->ColumnLinks()) << "on show";
  // The column goes while the window is open. Its entry disappears with the next activation, and
  // "Due" moves up from 2 to 1.
  grid->Columns()[1]->Free();
  Activate(window);
  EXPECT_EQ(Texts(window.LinkList()), (QStringList{"0 - Name (Name)", "1 - Due (Due)"}))
      << "brought in line with the grid";
  EXPECT_EQ(window.LinkList()->currentRow(), 1) << "the last";
  EXPECT_EQ(selections.back(), link->ColumnLinks().Get_ColumnLink(1));
  EXPECT_TRUE(window.ErrorPanel()->isHidden());
  // A list view takes mouse input on its viewport, and visualItemRect gives viewport coordinates,
  // so the click goes there and not to the list widget.
  QTest::mouseClick(window.LinkList()->viewport(), Qt::LeftButton, {},
                    window.LinkList()->visualItemRect(window.LinkList()->item(0)).center());
  EXPECT_EQ(selections.back(), link->ColumnLinks().Get_ColumnLink(0));
  // Row 0 was chosen by the click above. The refresh must add the third link without moving the
  // selection to the end.
  grid->Columns().Add()->SetFieldName(QStringLiteral("Qty"));
  Activate(window);
  EXPECT_EQ(window.LinkList()->count(), 3);
  EXPECT_EQ(window.LinkList()->currentRow(), 0) << "the previous row";
  EXPECT_EQ(selections.back(), link->ColumnLinks().Get_ColumnLink(0));
}

TEST_F(ColumnLinksEditorTest, AGridLinkOrChooserDeletedMeanwhileShowsTheErrorPanel) {
  // The chooser is needed to make a link in both passes, so the pass that frees it has to come
  // last.
  for (const bool freeChooser : {false, true}) {
    SCOPED_TRACE(freeChooser ? "chooser freed" : "link deleted");
    link = chooser->DBGridLinks().Add();
    link->SetDBGrid(grid);
    TOVColumnLinksEditorForm window;
    window.Edit(link, QStringLiteral("ColumnLinks"), designer);
    Activate(window);
    // Shows that the window had listed the grid's three columns, so the empty list below is an
    // effect of the deletion.
    ASSERT_EQ(window.LinkList()->count(), 3);
    if (freeChooser) {
      // The chooser's links go with it, so the link pointer is stale too. The window gets no call
      // about this and has to notice it on activation.
      chooser->Free();
      chooser = nullptr;
    } else {
      link->Free();
    }
    Activate(window);
    EXPECT_FALSE(window.ErrorPanel()->isHidden());
    EXPECT_EQ(window.ErrorPanel()->text(), QStringLiteral("Referenced collection no longer exists."));
    EXPECT_EQ(window.LinkList()->count(), 0);
    // A null selection tells the designer to drop the column link it may still show as selected.
    EXPECT_EQ(selections.back(), nullptr) << "the designer selection is cleared";
  }
}

// ---- Test components

class TestsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetName(QStringLiteral("Form1"));
    list = new TOVTestCaseList(&form);
    list->SetName(QStringLiteral("Cases"));
    other = new TOVTestCaseList(&form);
    other->SetName(QStringLiteral("OtherCases"));
    // Neither in order nor in one letter case, so the sorting shows: the editor must list alpha,
    // Mid, Zeta.
    for (const char* name : {"Zeta", "alpha", "Mid"}) AddCase(QString::fromLatin1(name), list);
    // Belongs to the same form but to the other list, so it must not appear in the editor of the
    // first.
    AddCase(QStringLiteral("Foreign"), other);
    designer.Form = &form;
    designer.Select = [this](TPersistent* object) { selected = object; };
    designer.Modified = [this] { ++modified; };
  }
  void TearDown() override {
    // The tests do not own the editors they open. Those still around are deleted here, because
    // their designer callbacks point into this fixture, which is about to go.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<TOVTestsEditDlg*>(widget)) delete widget;
  }
  TOVTestCase* AddCase(const QString& name, TOVTestCaseList* parent) {
    // Two separate ties: the form owns the case and finds it by name, while the list set below is
    // the parent under which the editor shows it.
    auto* testCase = new TOVTestCase(&form);
    testCase->SetName(name);
    testCase->SetTestCaseList(parent);
    return testCase;
  }

  TComponent form{nullptr};
  TOVTestCaseList* list = nullptr;
  TOVTestCaseList* other = nullptr;
  TOVDesigner designer;
  TPersistent* selected = nullptr;
  int modified = 0;
};

TEST_F(TestsEditorTest, ListsTheChildrenSortedAndTickingSetsEnabled) {
  // Disabled before the editor opens, so that the entry must start unticked.
  static_cast<TOVTestComp*>(form.FindComponent(u"Mid"))->SetEnabled(false);
  EXPECT_EQ(OVTestsEditorVerb(list), QStringLiteral("Test case list editor..."));
  TOVTestsEditDlg* editor = OpenTestsEditor(list, designer);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("Form1.Cases - Test Case List Editor"));
  EXPECT_EQ(Texts(editor->ChildList()), (QStringList{"alpha", "-Mid", "Zeta"}));
  EXPECT_EQ(selected, form.FindComponent(u"alpha")) << "the first";
  // Changing the check state in code sends the same signal as a user's tick. Each of the two
  // changes sets Enabled and reports once to the designer, hence the count of 2.
  editor->ChildList()->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(static_cast<TOVTestComp*>(form.FindComponent(u"Mid"))->Enabled());
  editor->ChildList()->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(static_cast<TOVTestComp*>(form.FindComponent(u"Zeta"))->Enabled());
  EXPECT_EQ(modified, 2);
  form.FindComponent(u"Mid")->Free();  // elsewhere, while the editor lists it
  // Row 1 still shows the freed "Mid". Unticking it must neither touch the dead component nor
  // report a modification.
  editor->ChildList()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(modified, 2) << "a child that is gone is left alone";
  editor->RebuildList();
  EXPECT_EQ(Texts(editor->ChildList()), (QStringList{"alpha", "-Zeta"}));
  list->Free();  // the edited list itself, with its cases
  // The edited list is gone, so adding has to do nothing. A new case would have been named
  // OVTestCase1, which the next line looks for.
  editor->AddChild();
  EXPECT_FALSE(form.FindComponent(u"OVTestCase1"));
  editor->RebuildList();
  EXPECT_EQ(editor->ChildList()->count(), 0);
}

TEST_F(TestsEditorTest, InsertAddsALinkedChildAndDeleteFreesTheSelected) {
  TOVTestsEditDlg* editor = OpenTestsEditor(list, designer);
  editor->ChildList()->setCurrentRow(2);
  // The key is sent to the editor window itself, so the shortcut must work without the list having
  // the focus.
  QTest::keyClick(editor, Qt::Key_Insert);
  auto* added = dynamic_cast<TOVTestCase*>(form.FindComponent(u"OVTestCase1"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->TestCaseList(), list);
  EXPECT_EQ(editor->SelectedChild(), added);
  EXPECT_EQ(selected, added);
  // The new child goes to its sorted place, row 2, and becomes the selected one, although "Zeta"
  // was selected there before.
  EXPECT_EQ(Texts(editor->ChildList()), (QStringList{"alpha", "Mid", "OVTestCase1", "Zeta"}));
  // Frees the child just added, since that is the selected one. The pointers added and selected
  // are stale from here on.
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_FALSE(form.FindComponent(u"OVTestCase1"));
  EXPECT_EQ(Texts(editor->ChildList()), (QStringList{"alpha", "Mid", "Zeta"}));
  // One report for the insert and one for the delete.
  EXPECT_EQ(modified, 2);

  auto* subject = new TOVTestSubject(&form);
  subject->SetName(QStringLiteral("Subject"));
  // The kind of component decides the editor's title and what it adds: a subject gets tests, a
  // test case list gets test cases.
  TOVTestsEditDlg* tests = OpenTestsEditor(subject, designer);
  EXPECT_EQ(tests->windowTitle(), QStringLiteral("Form1.Subject - Test Subject Editor"));
  EXPECT_TRUE(tests->ChildList()->count() == 0);
  tests->AddChild();
  auto* test = dynamic_cast<TOVTest*>(form.FindComponent(u"OVTest1"));
  ASSERT_TRUE(test);
  EXPECT_EQ(test->TestSubject(), subject);
  EXPECT_TRUE(editor->isVisible()) << "one editor per kind";
}

TEST_F(TestsEditorTest, OpeningTheSubjectEditorTwiceShowsOneWindowTheSecond) {
  auto* subject = new TOVTestSubject(&form);
  subject->SetName(QStringLiteral("Subject"));
  // A QPointer turns null when its widget is deleted, so the test can ask about a freed editor
  // without touching it.
  QPointer<TOVTestsEditDlg> first = OpenTestsEditor(subject, designer);
  QPointer<TOVTestsEditDlg> second = OpenTestsEditor(subject, designer);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  // Widgets freed through deleteLater wait for an event loop, which this test does not run, so the
  // pending deletes are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first) << "the earlier one is freed";
  EXPECT_TRUE(second->isVisible());
  QTest::mouseClick(second->OKButton(), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(second) << "OK closes and frees it";
  // Without a component there is nothing to edit, and no window is returned.
  EXPECT_FALSE(OpenTestsEditor(nullptr, designer));
}

// ---- From the workbench

class WorkbenchDesignTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    // The base class prepares its part first; UseDefaults follows, and a fatal failure in it ends
    // the set-up.
    DevToolsFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseDefaults());
  }
  static QAction* MenuAction(TOVWorkbenchForm& form, const QString& text) {
    // Searches the menus below the menu bar too. The first action with exactly this text wins, and
    // the result is null if there is none.
    for (QAction* action : form.menuBar()->findChildren<QAction*>())
      if (action->text() == text) return action;
    return nullptr;
  }
};

TEST_F(WorkbenchDesignTest, TheDesignMenuRunsTheEditorsOnTheWorkbenchsComponents) {
  TOVWorkbenchForm form;
  TOVWorkbenchDesign& design = form.Design();
  TOVTable* table = form.AddTable(QStringLiteral("DevRecord"));
  // Selecting the table is what connects the preview grid to its source; the navigator then shares
  // that same source.
  form.SelectComponent(table);
  EXPECT_EQ(design.PreviewGrid()->DataSource(), form.Module().FindComponent(u"Table1Source"));
  EXPECT_EQ(design.Navigator()->DataSource(), design.PreviewGrid()->DataSource());

  QAction* colorEditor = MenuAction(form, QStringLiteral("Color Editor..."));
  ASSERT_TRUE(colorEditor);
  QString caption;
  // Queued before the trigger because the colour editor is modal: trigger returns once this
  // callback has closed it. If no such dialog is active, caption stays empty and the check below
  // fails.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TOVDBGridColorsEditDlg*>(QApplication::activeModalWidget());
    if (!dialog) return;
    caption = dialog->windowTitle();
    dialog->Controls().BaseColorBox()->setCurrentIndex(dialog->Controls().BaseColorBox()->findText("clOlive"));
    dialog->OKButton()->click();
  });
  colorEditor->trigger();
  EXPECT_EQ(caption, QStringLiteral("Workbench.DBGrid.Colors - Color Editor"));
  EXPECT_EQ(design.PreviewGrid()->Colors().ReadWriteBkgrnd().BaseRGB(), clOlive);

  QAction* subjectEditor = MenuAction(form, QStringLiteral("Test subject editor..."));
  ASSERT_TRUE(subjectEditor);
  // This editor is not modal, so the call returns with the window open and the test can work on it
  // directly.
  subjectEditor->trigger();
  auto* editor = form.findChild<TOVTestSubjectEditDlg*>();
  ASSERT_TRUE(editor);
  editor->AddChild();
  auto* test = dynamic_cast<TOVTest*>(form.Module().FindComponent(u"OVTest1"));
  ASSERT_TRUE(test);
  EXPECT_EQ(test->TestSubject(), design.TestSubject());
  // The editor reports its new child through the workbench's designer, which therefore ends up
  // with the test as its selected component.
  EXPECT_EQ(form.SelectedComponent(), test) << "the designer selection is the workbench's";
  EXPECT_TRUE(form.Modified());
  editor->close();

  form.SelectComponent(design.TestSubject());
  // Deletes the subject as a user would, through the menu, after selecting it. The subject must be
  // the selection at this point, or another component would go.
  for (QAction* action : form.menuBar()->findChildren<QAction*>())
    if (action->text() == QStringLiteral("Delete")) action->trigger();
  EXPECT_FALSE(form.Module().FindComponent(u"TestSubject"));
  subjectEditor->trigger();
  // The editor closed above is still a child of the form until its pending delete runs, and
  // findChild would find it. Flushing first leaves just an editor that the last trigger might have
  // opened.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form.findChild<TOVTestSubjectEditDlg*>()) << "no editor on a deleted subject";

  MenuAction(form, QStringLiteral("Column Links..."))->trigger();
  EXPECT_TRUE(design.ColumnLinksEditor().isVisible());
  EXPECT_EQ(design.ColumnLinksEditor().windowTitle(), QStringLiteral("Editing ColumnChooser.DBGridLinks[0].ColumnLinks"));
  // Opening the window also selects the edited collection in the designer, here the column links
  // of the chooser's first grid link.
  EXPECT_EQ(design.Selection(), &design.ColumnChooser()->DBGridLinks().Get_DBGridLink(0)->ColumnLinks());
}

}  // namespace
