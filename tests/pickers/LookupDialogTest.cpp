// The lookup dialog through the modal-dialog hook (offscreen): its window's
// defaults and layout, the quick search over the warehouses of the small demo
// database, the numbers-only edit, the buttons' enabling, how the window
// closes and what Execute answers.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "controls/OVLabel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypInfo.h"
#include "tests/pickers/PickersFixture.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// An applet's form with a lookup dialog on it.
struct AppletWithDialog {
  // The order of the members matters: the applet must exist before the dialog is made with it as
  // owner, and the window is then taken from that dialog. Nothing here deletes the dialog; that is
  // left to its owner.
  TForm applet{nullptr};
  TOVDBLookupDialog& dialog = *new TOVDBLookupDialog(&applet);
  TLookupForm& window = *dialog.Form();
};

// Rows (ID, Name); a null ID where asked.
void FillTestRows(TTestDataSet& dataSet, std::vector<OleVariant> ids) {
  // A null ID is tested before it is converted, so its record is named "row 0", while ID 7 gives
  // "row 7". The records are added first and the set is opened afterwards, so callers get it open
  // and filled.
  for (const OleVariant& id : ids) dataSet.AddRow({id, QStringLiteral("row %1").arg(id.IsNull() ? 0 : id.ToInteger())});
  dataSet.Open();
}

// The column is a data column, converted here to the grid's own numbering, but the row is taken as
// the grid counts it. Row 0 is the title, so a caller that wants the first record passes
// TitleOffset(). The point lies 5 pixels inside the cell's top left corner, clear of its lines.
QPoint CellPoint(TOVDBGrid& grid, int dataCol, int gridRow) {
  const TRect cell = grid.CellRect(grid.DataToRawColumn(dataCol), gridRow);
  return {cell.Left + 5, cell.Top + 5};
}

// As the window system delivers it: a click, then the second press as a double click.
void DoubleClick(TOVDBGrid& grid, QPoint at) {
  // All events go to the viewport, because CellPoint gives its coordinates. The closing release
  // ends the second press, so that a following click starts with no button held.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
}

class LookupDialogTest : public PickersFixture {};

// Two cancelled runs of Execute: the first with the default placing, the second with the reset
// turned off. In between, the getters are compared with the window itself, to tell stored values
// from current ones.
TEST_F(LookupDialogTest, TheWindowIsATableLookupOf350By300CentredWithItsControlsAnchored) {
  AppletWithDialog a;
  // The font differs from the default by 3 points and is set after the dialog was made. The two
  // font checks further down therefore pass only if the window follows the owner's later change.
  QFont appletFont = a.applet.font();
  appletFont.setPointSize(appletFont.pointSize() + 3);
  a.applet.setFont(appletFont);
  TOVDBLookupDialog& d = a.dialog;
  EXPECT_TRUE(d.Get_OwnerFont());
  EXPECT_TRUE(d.Get_OwnerGridTitleFont());
  EXPECT_TRUE(d.Get_AutoLocate());
  EXPECT_TRUE(d.Get_ReadOnly());
  EXPECT_TRUE(d.Get_UsesQuickSearch());
  EXPECT_FALSE(d.Get_MultiSelect());
  EXPECT_FALSE(d.Get_CustomButtonsEnabling());
  EXPECT_EQ(d.Get_BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(d.Get_Columns().Count(), 0);
  EXPECT_EQ(d.Get_OkCaption(), "&OK");
  EXPECT_EQ(d.Get_CancelCaption(), "&Cancel");
  EXPECT_EQ(d.Get_PromptCaption(), "&Search for");
  // The stored left and top of 200 and 150 are not where the first run shows the window: centring
  // overrides them until ScreenCenter is turned off below.
  EXPECT_EQ((std::vector{d.Get_DlgLeft(), d.Get_DlgTop(), d.Get_DlgWidth(), d.Get_DlgHeight()}),
            (std::vector{200, 150, 350, 300}));
  EXPECT_FALSE(a.window.NavigationPanel()->Visible());

  TOVTable& warehouses = Table("BOWarehouse");
  d.Set_DataSet(&warehouses);
  d.Set_KeyFieldName("code");
  warehouses.Open();
  std::vector<TModalDialog> shown;
  TRect ok, cancel, panel, edit;
  // The hook takes the place of the modal loop, and what it returns is the modal result. The
  // rectangles are copied inside it, because the window has its final size only once Execute has
  // placed it.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog);
    auto* w = static_cast<TLookupForm*>(dialog.Window);
    ok = w->OkOVIntlButton()->BoundsRect();
    cancel = w->CancelOVIntlButton()->BoundsRect();
    panel = w->GridPanel()->BoundsRect();
    edit = w->SearchEdit()->BoundsRect();
    EXPECT_EQ(w->focusWidget(), w->SearchEdit());
    return mrCancel;
  });
  // Starts as true, so the later check for false also proves that AfterExecute was called.
  bool after = true;
  d.AfterExecute = [&](TOVDBLookupDialog* sender, bool result) {
    EXPECT_EQ(sender, &d);
    after = result;
  };
  EXPECT_FALSE(d.Execute());
  EXPECT_FALSE(after);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "Table lookup");
  EXPECT_EQ(shown[0].Window, &a.window);
  // The bounds a window is given are its client area's.
  EXPECT_EQ(QRect(a.window.pos(), a.window.size()),
            QRect((Screen().Width() - 350) / 2, (Screen().Height() - 300) / 2, 350, 300));
  // The places of a 243 x 254 client area, kept from the right and bottom edges.
  EXPECT_EQ(ok, (TRect{185, 267, 260, 292}));
  // The window is 107 wider (350 - 243) and 46 higher (300 - 254), and Cancel moves by both: from
  // 160, 221 to 267, 267. The panel keeps its left and top and grows at the right and bottom; the
  // edit grows in width only.
  EXPECT_EQ(cancel, (TRect{267, 267, 342, 292}));
  EXPECT_EQ(panel, (TRect{8, 56, 342, 260}));
  EXPECT_EQ(edit, (TRect{8, 24, 342, 45}));
  EXPECT_EQ(a.window.font(), appletFont);
  EXPECT_EQ(a.window.GridPicker()->GetTitleFont(), appletFont);

  // Without the reset the window keeps where the user left it, and the getters say so.
  d.Set_PosSizeReset(false);
  // This stands for the user moving and sizing the window. The getters then answer 40, 30, 400,
  // 320 instead of the stored 200, 150, 350, 300.
  a.window.SetBounds(40, 30, 400, 320);
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ((std::vector{d.Get_DlgLeft(), d.Get_DlgTop(), d.Get_DlgWidth(), d.Get_DlgHeight()}),
            (std::vector{40, 30, 400, 320}));
  // A value set goes to the window at once, the others stay (a shown window's frame moves nothing).
  d.Set_DlgTop(60);
  EXPECT_EQ(QRect(a.window.pos(), a.window.size()), QRect(40, 60, 400, 320));
  d.Set_PosSizeReset(true);
  // With centring on, the stored left and top would not be used. The reset then brings back 200,
  // 350 and 300, since moving the window stored nothing, but keeps the top of 60 that came through
  // the setter.
  d.Set_ScreenCenter(false);
  d.ResetFormPosSize();  // the top set is stored too
  EXPECT_EQ(QRect(a.window.pos(), a.window.size()), QRect(200, 60, 350, 300));
}

// The expected records are worked out from the table's own codes, so the test depends on the demo
// data only through the two conditions asserted before the dialog runs.
TEST_F(LookupDialogTest, TheQuickSearchLocatesTheTypedStartInAnyCaseAndAnEmptyTextGoesBackToTheFirst) {
  AppletWithDialog a;
  TOVTable& warehouses = Table("BOWarehouse");
  a.dialog.Set_DataSet(&warehouses);
  a.dialog.Set_KeyFieldName("code");
  warehouses.Open();
  QStringList codes;
  // The codes are gathered in data set order, which decides which match counts as the first. The
  // loop leaves the table past its records, so the dialog has to move it to find anything.
  for (warehouses.First(); !warehouses.Eof(); warehouses.Next()) codes << warehouses.FieldByName("code")->AsString();
  // The same rule as the search, written independently: the first code in data set order that
  // begins with the text, whatever the case. Without a match the answer is an empty string.
  auto firstStartingWith = [&](const QString& start) {
    for (const QString& code : codes)
      if (code.startsWith(start, Qt::CaseInsensitive)) return code;
    return QString();
  };
  // If the first S02-W record were also the first of the table, going back to the first and
  // finding the typed text could not be told apart. The next line makes sure that there is an S03
  // record to locate.
  ASSERT_NE(firstStartingWith("S02-W"), codes.first());
  ASSERT_NE(firstStartingWith("S03"), "");

  // Lower case on purpose, as the codes are compared without regard to case. The table must stand
  // on this record by the time the hook is called.
  a.dialog.LocateValue = QStringLiteral("s03");
  QStringList seen;
  TModalDialogHookScope hook([&](const TModalDialog&) {
    seen << warehouses.FieldByName("code")->AsString();  // placed by AutoLocate
    a.window.SearchEdit()->clear();
    seen << warehouses.FieldByName("code")->AsString();
    // The record is read directly after the keys, without running the event loop in between, so
    // the search has to be complete when the last key press returns.
    QTest::keyClicks(a.window.SearchEdit(), "s02-w");
    seen << warehouses.FieldByName("code")->AsString();
    QTest::keyClicks(a.window.SearchEdit(), "zz");  // nothing starts so: the record stays
    seen << warehouses.FieldByName("code")->AsString();
    // Whatever the searches did to the cursor, it must be back at the default while the window is
    // still open.
    EXPECT_EQ(Screen().Cursor(), crDefault);
    return mrOk;
  });
  EXPECT_TRUE(a.dialog.Execute());
  EXPECT_EQ(seen, QStringList({firstStartingWith("S03"), codes.first(), firstStartingWith("S02-W"),
                               firstStartingWith("S02-W")}));
  // The value chosen and the table's position must agree after closing: the dialog leaves the
  // table on the chosen record and does not return to where it stood before.
  EXPECT_EQ(a.dialog.Get_FocusedValue(), OleVariant(firstStartingWith("S02-W")));
  EXPECT_EQ(warehouses.FieldByName("code")->AsString(), firstStartingWith("S02-W"));
}

// The filter looks at each typed character by itself, not at the number as a whole, which is why a
// text such as "1-+2" is accepted.
TEST_F(LookupDialogTest, NumbersOnlyBeepsAtALetterAndLetsDigitsSignsAndControlKeysThrough) {
  AppletWithDialog a;
  TEdit& edit = *a.window.SearchEdit();
  int beeps = 0;
  // The hook receives the beep's type and counts the calls, so the test can tell a refused key
  // from one that was let through.
  TMessageBeepHookScope beep([&](uint32_t type) {
    EXPECT_EQ(type, MB_OK);
    ++beeps;
  });
  a.dialog.Set_NumbersOnly(true);
  // Of the six keys the letter and the decimal point are refused: two beeps, and "1-+2" remains.
  QTest::keyClicks(&edit, "1a-+2.");
  EXPECT_EQ(edit.Text(), "1-+2");
  EXPECT_EQ(beeps, 2);
  // Backspace arrives as a control character and not as a digit or sign; if the filter caught it,
  // a user could not correct the text.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.Text(), "1-+");
  EXPECT_EQ(beeps, 2);
  a.dialog.Set_NumbersOnly(false);
  // Turning the filter off leaves the text as it is and lets the letter in without a beep.
  QTest::keyClicks(&edit, "b");
  EXPECT_EQ(edit.Text(), "1-+b");
  EXPECT_EQ(beeps, 2);
}

// Two separate rules: first when the OK button is enabled, tried case by case with a cancelled
// dialog, then what Execute answers when OK is really pressed on a valid key and on a null one.
TEST_F(LookupDialogTest, OkIsEnabledByTheRecordsUnlessTheAppletDecidesAndANullKeyIsNoChoice) {
  // One row of the table below. With custom off, okSet is expected to have no influence, so the
  // rows set it to the opposite of the expected state.
  struct Case {
    const char* name;
    bool open;
    std::vector<OleVariant> ids;
    bool custom;
    bool okSet;  // what the applet sets before Execute
    bool okEnabled;
  };
  const Case cases[] = {
      {"no data set", false, {}, false, true, false},
      {"closed", false, {1}, false, true, false},
      {"open and empty", true, {}, false, true, false},
      {"records", true, {1, 2}, false, false, true},  // the setting has no effect
      {"applet keeps OK off", true, {1, 2}, true, false, false},
      {"applet turns OK on over an empty set", true, {}, true, true, true},
  };
  for (const Case& c : cases) {
    AppletWithDialog a;
    TTestDataSet rows;
    // The name selects the behaviour here: only the row called "no data set" leaves the dialog
    // without one. Renaming that row would turn it into a second "closed" case.
    if (std::string(c.name) != "no data set") a.dialog.Set_DataSet(&rows);
    for (const OleVariant& id : c.ids) rows.AddRow({id, QStringLiteral("row")});
    if (c.open) rows.Open();
    a.dialog.Set_KeyFieldName("ID");
    a.dialog.Set_CustomButtonsEnabling(c.custom);
    a.dialog.Set_OKButtonEnabled(c.okSet);
    // Starts as the opposite of what is expected, so a hook that is not called makes the check
    // fail.
    bool enabled = !c.okEnabled;
    TModalDialogHookScope hook([&](const TModalDialog&) {
      enabled = a.window.OkOVIntlButton()->Enabled();
      return mrCancel;
    });
    bool after = true;
    a.dialog.AfterExecute = [&](TOVDBLookupDialog*, bool result) { after = result; };
    // The hook cancels in every case, so the answer is False even where OK is enabled.
    EXPECT_FALSE(a.dialog.Execute()) << c.name;
    EXPECT_FALSE(after) << c.name;
    EXPECT_EQ(enabled, c.okEnabled) << c.name;
    // Without an open data set the value getters must answer null and a count of 0 instead of
    // raising an exception, also for index 0 where nothing is selected.
    if (!c.open) {
      EXPECT_TRUE(a.dialog.Get_FocusedValue().IsNull()) << c.name;
      EXPECT_EQ(a.dialog.Get_SelectedCount(), 0) << c.name;
      EXPECT_TRUE(a.dialog.Get_SelectedValues(0).IsNull()) << c.name;
    } else if (c.ids.empty()) {
      EXPECT_EQ(a.dialog.Get_SelectedCount(), 0) << c.name;  // no focused record to count
    }
  }

  // OK on a record: True; on a record whose key is null: False.
  AppletWithDialog a;
  TTestDataSet rows;
  a.dialog.Set_DataSet(&rows);
  a.dialog.Set_KeyFieldName("ID");
  FillTestRows(rows, {7, OleVariant::Null()});
  int calls = 0;
  a.dialog.BeforeExecute = [&](TOVDBLookupDialog* sender) {
    EXPECT_EQ(sender, &a.dialog);
    ++calls;
  };
  // The button itself is pressed, and mrNone leaves the decision to the result the press gave the
  // window. Returning mrOk here would bypass the button.
  TModalDialogHookScope hook([&](const TModalDialog&) {
    a.window.OkOVIntlButton()->click();
    return mrNone;
  });
  // No value to locate is set, so the dialog works with the record chosen here: ID 7 on the first
  // run, the null ID on the second.
  rows.First();
  EXPECT_TRUE(a.dialog.Execute());
  EXPECT_EQ(a.dialog.Get_FocusedValue(), OleVariant(int32_t(7)));
  rows.Last();
  EXPECT_FALSE(a.dialog.Execute());
  // BeforeExecute is called on both runs, also on the one that ends with False.
  EXPECT_EQ(calls, 2);
}

// Real mouse events are sent to the grid while the window is shown, and the window's modal result
// tells whether a double click closed it.
TEST_F(LookupDialogTest, ADoubleClickOnACellClosesWithOkAndOneOnATitleDoesNot) {
  AppletWithDialog a;
  TTestDataSet rows;
  a.dialog.Set_DataSet(&rows);
  a.dialog.Set_KeyFieldName("ID");
  FillTestRows(rows, {11, 12, 13});
  a.dialog.Set_AutoLocate(false);
  TOVDBGrid& grid = a.window.GridPicker()->Grid();
  // Not a modal result in use here, so finding mrNone afterwards proves that the hook ran and read
  // the window.
  int afterTitle = -1;
  QString searchText;
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    // The cell rectangles used for the clicks depend on a window that is shown and laid out, so
    // this must come before the first click.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.Window));
    DoubleClick(grid, CellPoint(grid, 1, 0));
    afterTitle = a.window.ModalResult();
    // A click on a cell shows its key in the edit without searching.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellPoint(grid, 1, grid.TitleOffset() + 2));
    searchText = a.window.SearchEdit()->Text();
    EXPECT_EQ(rows.FieldByName("ID")->AsInteger(), 13);
    // The records follow the title, so TitleOffset() + 1 is the second one, ID 12. It differs from
    // the 13 clicked before, which shows that the double click moves the focus before it closes.
    DoubleClick(grid, CellPoint(grid, 1, grid.TitleOffset() + 1));
    return mrNone;  // the window's own result stands
  });
  EXPECT_TRUE(a.dialog.Execute());
  EXPECT_EQ(afterTitle, mrNone);
  EXPECT_EQ(searchText, "13");
  EXPECT_EQ(a.dialog.Get_FocusedValue(), OleVariant(int32_t(12)));

  // OK the applet keeps disabled is not chosen by a double click either.
  a.dialog.Set_CustomButtonsEnabling(true);
  // The scope above is still alive, so the hook installed after it has to be the one that is
  // asked.
  a.dialog.Set_OKButtonEnabled(false);
  TModalDialogHookScope refused([&](const TModalDialog&) {
    DoubleClick(grid, CellPoint(grid, 1, grid.TitleOffset()));
    // If the double click did choose, its result is passed on and Execute answers True, failing
    // the check. Only an untouched mrNone is turned into a cancel.
    return a.window.ModalResult() == mrNone ? mrCancel : a.window.ModalResult();
  });
  EXPECT_FALSE(a.dialog.Execute());
}

// The selection list and the focused record are counted together, without counting a record twice.
TEST_F(LookupDialogTest, WithMultiSelectTheFocusedRecordCountsAsSelected) {
  AppletWithDialog a;
  TTestDataSet rows;
  a.dialog.Set_DataSet(&rows);
  a.dialog.Set_KeyFieldName("ID");
  a.dialog.Set_MultiSelect(true);
  FillTestRows(rows, {21, 22, 23, 24});
  TBookmarkList& selected = a.window.GridPicker()->Grid().SelectedRows();
  rows.First();
  selected.SetCurrentRowSelected(true);
  rows.Next();
  selected.SetCurrentRowSelected(true);
  rows.Last();
  // Records 21 and 22 are marked and 24 is only focused, which makes three. The focused one comes
  // after the marked ones, at index 2.
  EXPECT_EQ(a.dialog.Get_SelectedCount(), 3);
  EXPECT_EQ(a.dialog.Get_SelectedValues(2), OleVariant(int32_t(24)));
  // The order of the two marked records is left open, so only their sum, 43, is checked.
  EXPECT_EQ(a.dialog.Get_SelectedValues(0).ToInteger() + a.dialog.Get_SelectedValues(1).ToInteger(), 21 + 22);
  rows.First();  // the focused record is one of the selected
  EXPECT_EQ(a.dialog.Get_SelectedCount(), 2);
}

// The space above the grid is gained by moving the panel's top edge alone; the other three edges
// must stay through hiding and showing.
TEST_F(LookupDialogTest, HidingTheQuickSearchGivesTheGridItsPlaceAndShowingItPutsThePanelBackAt56) {
  AppletWithDialog a;
  TPanel& panel = *a.window.GridPanel();
  QWidget* focused = nullptr;
  TModalDialogHookScope hook([&](const TModalDialog&) {
    focused = a.window.focusWidget();
    return mrCancel;
  });
  // Run once first, because the starting rectangle is only meaningful after Execute has given the
  // window its size. The top then goes from 56 to 8, which makes the panel 48 pixels higher.
  a.dialog.Execute();  // the window at its 350 x 300
  const TRect start = panel.BoundsRect();
  a.dialog.Set_UsesQuickSearch(false);
  EXPECT_FALSE(a.window.SearchEdit()->Visible());
  EXPECT_FALSE(a.window.PromptRzLabel()->Visible());
  EXPECT_EQ(panel.BoundsRect(), (TRect{start.Left, 8, start.Right, start.Bottom}));
  a.dialog.Set_UsesQuickSearch(false);  // unchanged: nothing moves
  // Running again must not disturb the panel, and it shows where the focus goes when the edit is
  // hidden: to the grid.
  a.dialog.Execute();
  EXPECT_EQ(panel.BoundsRect(), (TRect{start.Left, 8, start.Right, start.Bottom}));
  EXPECT_EQ(focused, &a.window.GridPicker()->Grid());
  a.dialog.Set_UsesQuickSearch(true);
  EXPECT_TRUE(a.window.SearchEdit()->Visible());
  EXPECT_EQ(panel.BoundsRect(), start);
  EXPECT_EQ(panel.Top(), 56);
}

TEST_F(LookupDialogTest, EditingShowsTheNavigatorStripAndTheGridsEditingOptions) {
  AppletWithDialog a;
  TOVDBGridPicker& picker = *a.window.GridPicker();
  // The product of two option sets is what they have in common. An empty product therefore means
  // that all five are off, and a product equal to this set means that all five are on.
  const TDBGridOptions editing{dgEditing, dgAlwaysShowEditor, dgIndicator, dgColLines, dgRowLines};
  EXPECT_EQ(picker.GetDBGridOptions() * editing, TDBGridOptions{});
  EXPECT_TRUE(picker.GetDBGridOptions().Contains(dgRowSelect));
  a.dialog.Set_ReadOnly(false);
  EXPECT_TRUE(a.window.NavigationPanel()->Visible());
  EXPECT_EQ(a.window.DBNavigator()->VisibleButtons(), (TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel}));
  EXPECT_EQ(picker.GetDBGridOptions() * editing, editing);
  // Selecting whole rows and editing single cells exclude each other in a grid, so this option
  // changes in the opposite direction to the five others.
  EXPECT_FALSE(picker.GetDBGridOptions().Contains(dgRowSelect));
  EXPECT_FALSE(picker.Grid().ReadOnly());
  a.dialog.Set_ReadOnly(true);
  EXPECT_FALSE(a.window.NavigationPanel()->Visible());
  EXPECT_TRUE(picker.Grid().ReadOnly());
}

// A plain component has no font to take over, so both settings start as False here, unlike with a
// form as owner.
TEST_F(LookupDialogTest, OwnerFontsNeedAFormAsOwner) {
  TComponent owner(nullptr);
  TOVDBLookupDialog& d = *new TOVDBLookupDialog(&owner);
  EXPECT_FALSE(d.Get_OwnerFont());
  EXPECT_FALSE(d.Get_OwnerGridTitleFont());
  // Each entry holds a setter, its getter and the exact message, so both properties go through the
  // same steps. The setter must raise for True, leave the value False and still accept False.
  for (auto [set, get, text] :
       {std::tuple{&TOVDBLookupDialog::Set_OwnerFont, &TOVDBLookupDialog::Get_OwnerFont,
                   "Cannot assign True to property OwnerFont: Owner is not a TForm."},
        std::tuple{&TOVDBLookupDialog::Set_OwnerGridTitleFont, &TOVDBLookupDialog::Get_OwnerGridTitleFont,
                   "Cannot assign True to property OwnerGridTitleFont: Owner is not a TForm."}}) {
    try {
      (d.*set)(true);
      // Reached only when the setter did not raise; without it a missing exception would go
      // unnoticed.
      ADD_FAILURE() << text;
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message(), text);
    }
    EXPECT_FALSE((d.*get)());
    (d.*set)(false);
  }

  // With a form as owner the font is taken at once.
  AppletWithDialog a;
  // Turned off first, so that the applet's font change does not reach the window. The font is then
  // compared without running the dialog, which shows that the setter itself applies it.
  a.dialog.Set_OwnerFont(false);
  QFont big = a.applet.font();
  big.setPointSize(big.pointSize() + 5);
  a.applet.setFont(big);
  a.dialog.Set_OwnerFont(true);
  EXPECT_EQ(a.window.font(), big);
}

// The hook answers mrOk although the button is disabled, so Execute has to check the key field
// itself and not rely on the button.
TEST_F(LookupDialogTest, AKeyFieldTheDataSetLacksAnswersFalseAndTracesWhy) {
  AppletWithDialog a;
  TOVTable& sites = Table("BOSite");
  // The trace text names the data set, so it needs a known name.
  sites.SetName("SitesTable");
  a.dialog.Set_DataSet(&sites);
  a.dialog.Set_KeyFieldName("siteCode");
  sites.Open();
  QStringList traces;
  a.dialog.OnTrace = [&](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
    EXPECT_EQ(sender, &a.dialog);
    EXPECT_EQ(level, ovdbtelWarning);
    traces << text;
  };
  bool okEnabled = true;
  TModalDialogHookScope hook([&](const TModalDialog&) {
    okEnabled = a.window.OkOVIntlButton()->Enabled();
    return mrOk;
  });
  EXPECT_FALSE(a.dialog.Execute());
  EXPECT_FALSE(okEnabled);
  // The applet's own enabling does not make the choice valid.
  a.dialog.Set_CustomButtonsEnabling(true);
  a.dialog.Set_OKButtonEnabled(true);
  EXPECT_FALSE(a.dialog.Execute());
  // One trace for each of the two runs. Only the beginning of the text is compared, so what
  // follows it may change freely.
  ASSERT_EQ(traces.size(), 2);
  EXPECT_TRUE(traces[0].startsWith(
      "The lookup dialog cannot choose a record: the data set SitesTable has no key field \"siteCode\"."))
      << traces[0].toStdString();
  // The grid picker itself still answers its integer 0.
  EXPECT_EQ(a.dialog.Get_FocusedValue(), OleVariant(int32_t(0)));
}

}  // namespace
