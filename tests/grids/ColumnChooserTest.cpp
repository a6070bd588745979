/*
 * Tests the chain from a grid's persistent columns through a layout, the column links a chooser
 * dialog keeps for that grid, to the chooser window and the registry. SyncColumnLinks copies the
 * grid into the layout, and while a layout is active a change to one of its links also reaches the
 * grid. Execute shows the window while a callback plays the user; Apply and OK carry the list's
 * order and checks to the layout and the grid. A layout does not follow later changes of its grid
 * by itself, so many tests synchronise it first.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <functional>

#include "controls/OVCheckList_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVColumnChooser_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBGridChooser_FRM.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

const QString kKey = QStringLiteral("Software\\Tests\\History\\Orders");
constexpr HKEY HKEY_USERS_ROOT = 0x80000003u;  // a root this platform does not keep

// A form holding a grid of four persistent columns over a dataset and a
// chooser dialog with one layout of that grid; hives in a folder of its own.
class ColumnChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registryDir.isValid());
    // Has to be set before a test opens a registry, so that its keys land in this test's own
    // temporary folder and no values carry over to another test.
    qputenv("OV_REGISTRY_DIR", registryDir.path().toLocal8Bit());
    dataSet.columns = {{"Name", ftString}, {"Qty", ftInteger}, {"Price", ftFloat}, {"Due", ftDate}};
    dataSet.AddRow({QString("Bolt"), 5, 1.5, 46000.0});
    source.SetDataSet(&dataSet);
    grid = AddGrid("OrdersGrid", {"Name", "Qty", "Price", "Due"});
    dataSet.Open();
    dialog = new TOVColumnChooserDialog(&form);
    dialog->SetName("ColumnChooser");
    dialog->SetRegistryKey(kKey);
    link = dialog->DBGridLinks().Add();
    link->SetDBGrid(grid);
  }
  void TearDown() override { qunsetenv("OV_REGISTRY_DIR"); }

  TOVDBGrid* AddGrid(const QString& name, const QStringList& fields) {
    auto* added = new TOVDBGrid(&form, &form);
    added->SetName(name);
    // Makes the columns added below persistent; a grid left with default columns gives an empty
    // layout.
    added->Columns().SetState(csCustomized);
    for (const QString& field : fields) {
      TColumn* column = added->Columns().Add();
      column->SetFieldName(field);
      column->SetWidth(64);
    }
    added->SetDataSource(&source);
    return added;
  }
  // "Field" per grid column in order, "-Field" when hidden, ":width" when asked.
  static QStringList Columns(TCustomDBGrid& of, bool widths = false) {
    QStringList names;
    for (int i = 0; i < of.Columns().Count(); ++i) {
      TColumn* column = of.Columns()[i];
      names << (column->Visible() ? "" : "-") + column->FieldName() +
                   (widths ? QStringLiteral(":%1").arg(column->Width()) : QString());
    }
    return names;
  }
  // Uses the same notation as Columns, so that a layout and its grid can be compared directly as
  // two lists.
  static QStringList Layout(TOVDBGridLink& of, bool widths = false) {
    QStringList names;
    for (int i = 0; i < of.ColumnLinks().Count(); ++i) {
      TOVColumnLink* column = of.ColumnLinks().Get_ColumnLink(i);
      names << (column->Get_Visible() ? "" : "-") + column->ColumnFieldName() +
                   (widths ? QStringLiteral(":%1").arg(column->Width()) : QString());
    }
    return names;
  }
  // "Text" per item, "-Text" unchecked, "Text!" disabled.
  static QStringList Items(TOVColumnChooserForm& page) {
    QStringList items;
    TOVCheckList& list = *page.ColumnChkLst();
    for (int i = 0; i < list.count(); ++i)
      items << (list.ItemChecked(i) ? "" : "-") + list.Items().Strings(i) + (list.ItemEnabled(i) ? "" : "!");
    return items;
  }
  // The four tool buttons' enabled states: up, down, check all, uncheck all.
  static std::vector<bool> Buttons(TOVColumnChooserForm& page) {
    return {page.MoveUpTlBtn()->isEnabled(), page.MoveDownTlBtn()->isEnabled(), page.CheckAllTlBtn()->isEnabled(),
            page.UncheckAllTlBtn()->isEnabled()};
  }
  // Runs Execute; drive works the shown window and gives the modal result.
  bool Execute(const std::function<int(TOVDBGridChooserForm&)>& drive, int startPage = 0) {
    // The hook answers modal windows while it is in scope, which covers the Execute call below. A
    // window of another kind is recorded as a failure and cancelled, so the test does not wait in
    // it.
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* chooser = dynamic_cast<TOVDBGridChooserForm*>(shown.Window);
      if (!chooser) {
        ADD_FAILURE() << "not the chooser";
        return int(mrCancel);
      }
      return drive(*chooser);
    });
    return dialog->Execute(startPage);
  }
  // A click on an item, away from its check box.
  static void ClickItem(TOVColumnChooserForm& page, int index) {
    const TRect rect = page.ColumnChkLst()->ItemRect(index);
    // The click goes to the viewport, the widget that receives mouse input in a Qt item view, and
    // not to the list around it.
    QTest::mouseClick(page.ColumnChkLst()->viewport(), Qt::LeftButton, {},
                      QPoint(rect.Right - 10, (rect.Top + rect.Bottom) / 2));
  }
  // Toggles the list's current item as the user does with the space bar.
  static void ToggleCurrent(TOVColumnChooserForm& page) {
    QTest::keyClick(page.ColumnChkLst(), Qt::Key_Space);
  }
  // Reads the five values stored for one column link as text, with numbers and flags in decimal. A
  // shown but fixed Due column at index 3 with width 80 gives Due, 3, 80, 1, 0. An absent value
  // gives "missing" in its place, so the others keep their positions.
  static QStringList Values(const QString& prefix) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(kKey)) return {"no key"};
    QStringList values;
    for (const char* suffix : {"_Name", "_Index", "_Width", "_Visible", "_CanChange"}) {
      const QString name = prefix + suffix;
      if (!registry.ValueExists(name)) values << "missing";
      else if (registry.GetDataType(name) == rdString) values << registry.ReadString(name);
      else values << QString::number(registry.ReadInteger(name));
    }
    return values;
  }

  // Members are destroyed in reverse order, so the form, with the grids and the dialog it owns,
  // goes before the source and the data set they use. The plain pointers at the end own nothing.
  QTemporaryDir registryDir;
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TForm form{nullptr};
  TOVDBGrid* grid = nullptr;
  TOVColumnChooserDialog* dialog = nullptr;
  TOVDBGridLink* link = nullptr;
};

TEST_F(ColumnChooserTest, ALayoutFollowsThePersistentColumnsOfItsGrid) {
  grid->Columns()[1]->SetVisible(false);
  grid->Columns()[2]->SetWidth(90);
  EXPECT_EQ(Layout(*link, true), QStringList({"Name:64", "Qty:64", "Price:64", "Due:64"}))
      << "taken when the grid was set, not since";
  link->SyncColumnLinks();
  EXPECT_EQ(Layout(*link, true), QStringList({"Name:64", "-Qty:64", "Price:90", "Due:64"}));
  // A link of a field the grid lacks goes; a new grid column gets a link.
  link->ColumnLinks().Add()->SetColumnFieldName("Gone");
  // Name leaves the front and comes back at the end, so its link ends at index 3: the layout takes
  // the grid's order, not its own former one.
  grid->Columns().Delete(0);
  grid->Columns().Add()->SetFieldName("Name");
  link->SyncColumnLinks();
  EXPECT_EQ(Layout(*link), QStringList({"-Qty", "Price", "Due", "Name"}));
  EXPECT_EQ(link->ColumnLinks().Get_ColumnLinkByFieldName("Price")->Index(), 1);
  // The lookup by field name is case-sensitive.
  EXPECT_EQ(link->ColumnLinks().Get_ColumnLinkByFieldName("price"), nullptr);
  // Default columns, and no grid at all, give an empty layout.
  grid->Columns().SetState(csDefault);
  link->SyncColumnLinks();
  EXPECT_EQ(link->ColumnLinks().Count(), 0);
}

TEST_F(ColumnChooserTest, ColumnLinkChangesReachTheColumnOnlyWhileTheLayoutIsActive) {
  link->SyncColumnLinks();
  TOVColumnLinks& links = link->ColumnLinks();
  // Moving Due to the front shifts the other links, so the indexes below are the new ones: 1 is
  // Name, 2 is Qty and 3 is Price.
  links.Get_ColumnLink(3)->SetIndex(0);
  links.Get_ColumnLink(1)->SetWidth(120);
  // A negative width is ignored, which leaves 120.
  links.Get_ColumnLink(1)->SetWidth(-1);
  links.Get_ColumnLink(2)->Set_Visible(false);
  EXPECT_EQ(Layout(*link, true), QStringList({"Due:64", "Name:120", "-Qty:64", "Price:64"}));
  EXPECT_EQ(Columns(*grid, true), Layout(*link, true));
  // Setting the name a link already has must not detach it from its column.
  links.Get_ColumnLinkByFieldName("Price")->SetColumnFieldName("Price");
  EXPECT_EQ(links.Get_ColumnLink(3)->Get_Column(), grid->Columns()[3]);

  link->SetActive(false);
  links.Get_ColumnLink(0)->SetWidth(10);
  links.Get_ColumnLink(0)->SetIndex(3);
  links.Get_ColumnLink(0)->Set_Visible(false);
  EXPECT_EQ(Columns(*grid, true), QStringList({"Due:64", "Name:120", "-Qty:64", "Price:64"}));
}

TEST_F(ColumnChooserTest, DisplayNames) {
  link->SyncColumnLinks();
  grid->Columns()[0]->Title().SetCaption("Order");
  TOVColumnLink* named = link->ColumnLinks().Get_ColumnLink(0);
  TOVColumnLink* unnamed = link->ColumnLinks().Add();
  TOVColumnLink* missing = link->ColumnLinks().Add();
  missing->SetColumnFieldName("Gone");
  TOVDBGridLink* gridless = dialog->DBGridLinks().Add();
  EXPECT_EQ(named->DisplayName(), "Order (Name)");
  EXPECT_EQ(unnamed->DisplayName(), "(TOVColumnLink)");
  EXPECT_EQ(missing->DisplayName(), "??? (Gone)");
  EXPECT_EQ(link->DisplayName(), "(OrdersGrid)");
  link->SetTabCaption("Orders");
  EXPECT_EQ(link->DisplayName(), "Orders (OrdersGrid)");
  EXPECT_EQ(gridless->DisplayName(), "(TOVDBGridLink)");
}

TEST_F(ColumnChooserTest, ActivatingALayoutDeactivatesTheOtherAndAppliesIt) {
  link->SyncColumnLinks();
  TOVDBGridLink* second = dialog->DBGridLinks().Add();
  // Made inactive before it gets the grid, so that link stays the active layout of that grid.
  second->SetActive(false);
  second->SetDBGrid(grid);
  second->ColumnLinks().Clear();
  // A link added by hand starts hidden and with width 0, which is why Due, left untouched here, is
  // expected as "-Due:0".
  for (const char* field : {"Price", "Name", "Due", "Qty"}) second->ColumnLinks().Add()->SetColumnFieldName(field);
  second->ColumnLinks().Get_ColumnLink(0)->SetWidth(30);
  second->ColumnLinks().Get_ColumnLink(1)->SetWidth(40);
  second->ColumnLinks().Get_ColumnLink(1)->Set_Visible(true);
  second->ColumnLinks().Get_ColumnLink(3)->SetWidth(50);
  EXPECT_EQ(Columns(*grid), QStringList({"Name", "Qty", "Price", "Due"})) << "an inactive layout changed the grid";
  // Changed on the grid alone, so link still holds 64 for Due. Activating the second layout has to
  // read the grid back into link before it applies its own columns; in the opposite order link
  // would take over Price:30 and the rest instead of its own state.
  grid->Columns()[3]->SetWidth(77);

  second->SetActive(true);
  EXPECT_TRUE(second->Active());
  EXPECT_FALSE(link->Active());
  EXPECT_EQ(Columns(*grid, true), QStringList({"-Price:30", "Name:40", "-Due:0", "-Qty:50"}));
  EXPECT_EQ(Layout(*link, true), QStringList({"Name:64", "Qty:64", "Price:64", "Due:77"}))
      << "the deactivated layout keeps the grid as it was";

  link->SetActive(true);
  EXPECT_FALSE(second->Active());
  EXPECT_EQ(Columns(*grid, true), QStringList({"Name:64", "Qty:64", "Price:64", "Due:77"}));
  EXPECT_EQ(Layout(*second, true), QStringList({"-Price:30", "Name:40", "-Due:0", "-Qty:50"}));

  TOVDBGridLink* gridless = dialog->DBGridLinks().Add();
  gridless->SetActive(false);
  gridless->SetActive(true);
  EXPECT_FALSE(gridless->Active()) << "a layout without a grid cannot be active";
}

TEST_F(ColumnChooserTest, AFreedGridTakesItsLayoutWithIt) {
  TOVDBGrid* other = AddGrid("OtherGrid", {"Qty"});
  dialog->DBGridLinks().Add()->SetDBGrid(other);
  // From here on grid and link must not be used, so the checks go through the dialog's list.
  delete grid;
  ASSERT_EQ(dialog->DBGridLinks().Count(), 1);
  EXPECT_EQ(dialog->DBGridLinks().Get_DBGridLink(0)->DBGrid(), other);
}

TEST_F(ColumnChooserTest, TheSelectorShowsOneTabPerGridWithItsColumns) {
  TOVDBGrid* plain = new TOVDBGrid(&form, &form);  // default columns
  plain->SetName("PlainGrid");
  plain->SetDataSource(&source);
  dialog->DBGridLinks().Add();  // no grid, no tab
  TOVDBGridLink* plainLink = dialog->DBGridLinks().Add();
  plainLink->SetDBGrid(plain);
  plainLink->SetTabCaption("Plain");
  grid->Columns()[0]->Title().SetCaption("Order");
  grid->Columns()[1]->SetVisible(false);
  grid->Columns()[2]->SetVisible(false);
  link->SyncColumnLinks();
  link->ColumnLinks().Get_ColumnLink(1)->SetUserOptions({});  // hidden, fixed: not listed
  link->ColumnLinks().Get_ColumnLink(3)->SetUserOptions({});  // shown, fixed: disabled
  // An inactive layout is not synchronised, so a link without a column stays.
  link->SetActive(false);
  link->ColumnLinks().Add()->SetColumnFieldName("Gone");

  // Page 1 exists, while 5 is beyond the two tabs and falls back to the first.
  for (int startPage : {1, 5}) {
    // A false result alone would not show that the window appeared; the flag proves that the
    // callback and its checks ran.
    bool ran = false;
    EXPECT_FALSE(Execute(
        [&](TOVDBGridChooserForm& chooser) {
          ran = true;
          EXPECT_EQ(chooser.Caption(), "Column Selector");
          EXPECT_EQ(chooser.OkButton()->Caption(), "OK");
          EXPECT_EQ(chooser.ApplyButton()->Caption(), "Apply");
          EXPECT_EQ(chooser.CancelButton()->Caption(), "Cancel");
          TOVPageControl& pages = *chooser.PageControl();
          // Three links give two pages, because the one without a grid is skipped. Page 1
          // therefore belongs to the third link, and page indexes cannot be used as link indexes.
          EXPECT_EQ(pages.PageCount(), 2);
          EXPECT_EQ(pages.Pages(0)->Caption(), "(OrdersGrid)");
          EXPECT_EQ(pages.Pages(1)->Caption(), "Plain");
          EXPECT_EQ(pages.ActivePageIndex(), startPage == 1 ? 1 : 0);
          TOVColumnChooserForm& page = *chooser.ColumnChooserForm(0);
          EXPECT_EQ(page.ColumnListLbl()->Caption(), "Select the columns you want to display in the grid:");
          EXPECT_EQ(page.MoveUpTlBtn()->Hint(), "Move column to the left");
          EXPECT_EQ(page.UncheckAllTlBtn()->Hint(), "Uncheck all columns");
          EXPECT_EQ(Items(page), QStringList({"Order", "-Price", "Due!", "-Gone"}));
          // Qty is not listed, so list positions differ from link positions: item 1 is Price,
          // which is link 2. The object stored with an item is the way back to its link.
          EXPECT_EQ(page.ColumnChkLst()->Items().Objects(1), link->ColumnLinks().Get_ColumnLink(2));
          EXPECT_EQ(chooser.ColumnChooserForm(1)->ColumnChkLst()->count(), 0) << "default columns: an empty tab";
          // The empty tab has nothing checked.
          EXPECT_FALSE(chooser.OkButton()->isEnabled());
          EXPECT_FALSE(chooser.ApplyButton()->isEnabled());
          return int(mrCancel);
        },
        startPage));
    EXPECT_TRUE(ran);
  }
  EXPECT_EQ(Columns(*grid), QStringList({"Name", "-Qty", "-Price", "Due"}));
}

TEST_F(ColumnChooserTest, ToolButtonsMoveAndCheckAndUncheckingATabDisablesOkAndApply) {
  grid->Columns()[3]->SetVisible(false);
  link->SyncColumnLinks();
  link->ColumnLinks().Get_ColumnLink(0)->SetUserOptions({});  // shown, fixed
  EXPECT_TRUE(Execute([&](TOVDBGridChooserForm& chooser) {
    TOVColumnChooserForm& page = *chooser.ColumnChooserForm(0);
    TOVCheckList& list = *page.ColumnChkLst();
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(Buttons(page), std::vector<bool>({false, true, true, true}));

    // The selection travels with the moved item, from index 0 to 1. A fixed item can be moved; it
    // is its check that is locked.
    page.MoveDownTlBtn()->Click();
    EXPECT_EQ(Items(page), QStringList({"Qty", "Name!", "Price", "-Due"}));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, true, true, true}));
    ClickItem(page, 3);
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, false, true, true}));
    page.MoveUpTlBtn()->Click();
    EXPECT_EQ(Items(page), QStringList({"Qty", "Name!", "-Due", "Price"}));

    page.CheckAllTlBtn()->Click();
    EXPECT_EQ(Items(page), QStringList({"Qty", "Name!", "Due", "Price"}));
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, true, false, true}));
    page.UncheckAllTlBtn()->Click();
    EXPECT_EQ(Items(page), QStringList({"-Qty", "Name!", "-Due", "-Price"})) << "a fixed item keeps its check";
    // Uncheck all goes off although Name is still checked, because a fixed item does not count as
    // something left to uncheck.
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, true, true, false}));
    EXPECT_TRUE(chooser.OkButton()->isEnabled()) << "the fixed item is still checked";

    // Without the fixed item, unchecking the last one disables OK and Apply.
    list.SetItemEnabled(1, true);
    ClickItem(page, 1);
    ToggleCurrent(page);
    EXPECT_EQ(Items(page), QStringList({"-Qty", "-Name", "-Due", "-Price"}));
    EXPECT_FALSE(chooser.OkButton()->isEnabled());
    EXPECT_FALSE(chooser.ApplyButton()->isEnabled());
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, true, true, false}));
    ClickItem(page, 3);
    ToggleCurrent(page);
    EXPECT_TRUE(chooser.OkButton()->isEnabled());
    EXPECT_TRUE(chooser.ApplyButton()->isEnabled());
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, false, true, true}));
    chooser.OkButton()->click();
    // mrNone leaves the result to the click on OK; that Execute returns true shows the click was
    // what closed the window.
    return int(mrNone);
  }));
  // Name ends up hidden although its link is fixed: the lock lies in the disabled item, which was
  // enabled above, and OK takes the checks as they stand.
  EXPECT_EQ(Columns(*grid), QStringList({"-Qty", "-Name", "-Due", "Price"}));
  EXPECT_EQ(Layout(*link), Columns(*grid));
}

TEST_F(ColumnChooserTest, ItemsDragWithinTheListToTheItemUnderThePointer) {
  link->SyncColumnLinks();
  EXPECT_TRUE(Execute([&](TOVDBGridChooserForm& chooser) {
    TOVColumnChooserForm& page = *chooser.ColumnChooserForm(0);
    TOVCheckList& list = *page.ColumnChkLst();
    // Unchecks Name, the current item, so that its check can be seen travelling with it.
    ToggleCurrent(page);
    auto centre = [&](int index) {
      const TRect rect = list.ItemRect(index);
      return TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    };
    auto accepts = [&](TObject* source, TPoint at) {
      // Starts as true, so a refusal has to come from the handler itself.
      bool accept = true;
      list.OnDragOver(&list, source, at.X, at.Y, dsDragMove, accept);
      return accept;
    };
    EXPECT_EQ(list.DragMode(), dmAutomatic);
    EXPECT_FALSE(accepts(&list, centre(0))) << "over the dragged item itself";
    EXPECT_TRUE(accepts(&list, centre(2)));
    EXPECT_FALSE(accepts(page.MoveUpTlBtn(), centre(2))) << "only items of this list";
    // The drop moves the current item to the target's position: Name goes from 0 to 2, and Qty and
    // Price each move up one. Name stays the current item, so the second drop moves it again.
    list.OnDragDrop(&list, &list, centre(2).X, centre(2).Y);
    EXPECT_EQ(Items(page), QStringList({"Qty", "Price", "-Name", "Due"}));
    EXPECT_EQ(list.ItemIndex(), 2);
    const TRect last = list.ItemRect(3);
    EXPECT_TRUE(accepts(&list, {last.Left + 4, last.Bottom + 20})) << "below the items";
    // A drop below the last item means the end of the list, so Name goes from 2 to 3.
    list.OnDragDrop(&list, &list, last.Left + 4, last.Bottom + 20);
    EXPECT_EQ(Items(page), QStringList({"Qty", "Price", "Due", "-Name"}));
    EXPECT_EQ(list.ItemIndex(), 3);
    EXPECT_EQ(Buttons(page), std::vector<bool>({true, false, true, true}));
    return int(mrOk);
  }));
  EXPECT_EQ(Columns(*grid), QStringList({"Qty", "Price", "Due", "-Name"}));
}

TEST_F(ColumnChooserTest, CancelAfterApplyKeepsWhatApplyApplied) {
  link->SyncColumnLinks();
  EXPECT_FALSE(Execute([&](TOVDBGridChooserForm& chooser) {
    TOVColumnChooserForm& page = *chooser.ColumnChooserForm(0);
    // Price, item 2, moves ahead of Qty, and then Name is unchecked; Apply puts both changes on
    // the grid while the window is still open.
    page.ColumnChkLst()->SetItemIndex(2);
    page.MoveUpTlBtn()->Click();
    page.ColumnChkLst()->SetItemChecked(0, false);
    chooser.ApplyButton()->click();
    EXPECT_EQ(Columns(*grid), QStringList({"-Name", "Price", "Qty", "Due"}));
    // This move comes after Apply, so cancelling drops it. Execute returns false even though the
    // grid and the layout have changed.
    page.MoveDownTlBtn()->Click();
    return int(mrCancel);
  }));
  EXPECT_EQ(Columns(*grid), QStringList({"-Name", "Price", "Qty", "Due"}));
  EXPECT_EQ(Layout(*link), Columns(*grid));
}

TEST_F(ColumnChooserTest, LayoutsAreSavedAndLoadedWithTheStoredValuesChecked) {
  link->SyncColumnLinks();
  link->ColumnLinks().Get_ColumnLink(3)->SetWidth(80);
  link->ColumnLinks().Get_ColumnLink(3)->SetUserOptions({});
  link->ColumnLinks().Get_ColumnLink(1)->Set_Visible(false);
  dialog->SaveToRegistry();
  // A value's name is built from the dialog's name, the index of the grid link and the index of
  // the column link, here 0 and 3. The grid's own name is not part of it, which lets a different
  // grid load the layout below.
  EXPECT_EQ(Values("ColumnChooserGrid0Field3"), QStringList({"Due", "3", "80", "1", "0"}));
  EXPECT_EQ(Values("ColumnChooserGrid0Field1"), QStringList({"Qty", "1", "64", "0", "1"}));
  EXPECT_EQ(Values("ColumnChooserGrid0Field4"), QStringList({"missing", "missing", "missing", "missing", "missing"}));

  // Another form's grid, in another order, loads the stored layout.
  TOVDBGrid* other = AddGrid("OtherGrid", {"Price", "Due", "Qty", "Name"});
  TOVColumnChooserDialog loaded(nullptr);
  loaded.SetName("ColumnChooser");
  loaded.SetRegistryKey(kKey);
  other->Columns()[1]->SetVisible(false);  // Due: the link taking its name was shown
  TOVDBGridLink* otherLink = loaded.DBGridLinks().Add();
  otherLink->SetDBGrid(other);
  loaded.LoadFromRegistry();
  // Order, width and visibility come from the store: Name goes from last to first, and Due is
  // shown with width 80 although this grid had it hidden.
  EXPECT_EQ(Layout(*otherLink, true), QStringList({"Name:64", "-Qty:64", "Price:64", "Due:80"}));
  EXPECT_EQ(Columns(*other, true), Layout(*otherLink, true));
  EXPECT_FALSE(otherLink->ColumnLinks().Get_ColumnLink(3)->UserOptions().Contains(ovuoCanChangeVisible));
  EXPECT_TRUE(otherLink->ColumnLinks().Get_ColumnLink(0)->UserOptions().Contains(ovuoCanChangeVisible));

  // Damaged values are skipped, an index outside the layout is clamped, a
  // negative width ignored; values of positions the layout lacks stay unread.
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    registry.WriteString("ColumnChooserGrid0Field0_Width", "wide");
    registry.WriteInteger("ColumnChooserGrid0Field0_Index", 99);
    registry.WriteInteger("ColumnChooserGrid0Field1_Width", -5);
    // Replaces the 0 saved for Qty. With no usable value left, the link keeps its own state and
    // Qty stays shown.
    registry.WriteString("ColumnChooserGrid0Field1_Visible", "yes");
    registry.WriteInteger("ColumnChooserGrid0Field2_Name", 7);
  }
  TOVDBGrid* small = AddGrid("SmallGrid", {"Name", "Qty", "Price"});
  TOVColumnChooserDialog damaged(nullptr);
  damaged.SetName("ColumnChooser");
  damaged.SetRegistryKey(kKey);
  TOVDBGridLink* smallLink = damaged.DBGridLinks().Add();
  smallLink->SetDBGrid(small);
  // Set after the layout took its first copy of the grid, so the synchronisation below is needed
  // to bring 33 in. Finding 33 again at the end shows that the stored -5 was not used.
  small->Columns()[1]->SetWidth(33);
  smallLink->SyncColumnLinks();
  EXPECT_NO_THROW(damaged.LoadFromRegistry());
  // The layout has positions 0 to 2, so 99 becomes 2. Moving Name to 2, Qty to 1 and Price to 2 in
  // turn takes Name, Qty, Price through Qty, Price, Name and Price, Qty, Name to the order
  // expected here.
  EXPECT_EQ(Layout(*smallLink, true), QStringList({"Qty:33", "Name:64", "Price:64"}));
  EXPECT_EQ(Columns(*small, true), Layout(*smallLink, true));
}

TEST_F(ColumnChooserTest, AMissingOrUnopenableKeyLoadsAndSavesNothing) {
  link->SyncColumnLinks();
  dialog->SetRegistryKey("Software\\Tests\\Missing");
  dialog->LoadFromRegistry();
  EXPECT_EQ(Layout(*link), QStringList({"Name", "Qty", "Price", "Due"}));
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists("Software\\Tests\\Missing")) << "loading created the key";
  dialog->SetRegistryRoot(HKEY_USERS_ROOT);
  // With a root that cannot be opened, saving and loading a layout return quietly, whereas
  // PersistPosition throws in the same situation.
  EXPECT_NO_THROW(dialog->SaveToRegistry());
  EXPECT_NO_THROW(dialog->LoadFromRegistry());
}

TEST_F(ColumnChooserTest, TheWindowOpensWhereItWasLeftAndStaysOnTheScreen) {
  const int screenWidth = Screen().Width();
  const int screenHeight = Screen().Height();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    QRect expected;  // left, top, width, height
  };
  // On a screen of 800 by 600, centring 400 by 300 gives left 200 and top 150. A stored height of
  // 200 is used for the centring too, so the top becomes 200. A position past an edge is pulled
  // back until the whole window fits: 5000 becomes 400 for the left and 300 for the top, and
  // negative values become 0.
  const std::vector<Case> cases = {
      {"nothing stored: centred", {}, {(screenWidth - 400) / 2, (screenHeight - 300) / 2, 400, 300}},
      {"all four", {{"Top", 20}, {"Left", 30}, {"Height", 250}, {"Width", 350}}, {30, 20, 350, 250}},
      {"a height alone", {{"Height", 200}}, {(screenWidth - 400) / 2, (screenHeight - 200) / 2, 400, 200}},
      {"beyond the bottom right", {{"Top", 5000}, {"Left", 5000}}, {screenWidth - 400, screenHeight - 300, 400, 300}},
      {"above and left of it", {{"Top", -40}, {"Left", -60}}, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRegistry registry;
    // Removes the values of the case before; otherwise the case with a height alone would also
    // find the width of 350 stored ahead of it.
    registry.DeleteKey(kKey);
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    for (const auto& [name, value] : c.stored) registry.WriteInteger(QStringLiteral("DBGridChooser") + name, value);
    TOVDBGridChooserForm chooser(nullptr);
    chooser.SetRegistryPath(kKey);
    chooser.RestorePersistedPosition();
    EXPECT_EQ(QRect(chooser.x(), chooser.y(), chooser.width(), chooser.height()), c.expected);
  }
}

TEST_F(ColumnChooserTest, ClosingTheWindowKeepsItsPlaceOrTellsTheKeyCannotBeOpened) {
  link->SyncColumnLinks();
  EXPECT_FALSE(Execute([&](TOVDBGridChooserForm& chooser) {
    // Cancelling discards column changes, but the window's place and size are stored all the same.
    chooser.move(40, 50);
    chooser.resize(360, 280);
    return int(mrCancel);
  }));
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
  EXPECT_EQ(registry.ReadInteger("DBGridChooserTop"), 50);
  EXPECT_EQ(registry.ReadInteger("DBGridChooserLeft"), 40);
  EXPECT_EQ(registry.ReadInteger("DBGridChooserHeight"), 280);
  EXPECT_EQ(registry.ReadInteger("DBGridChooserWidth"), 360);

  TOVDBGridChooserForm chooser(nullptr);
  chooser.SetRegistryRootKey(HKEY_USERS_ROOT);
  chooser.SetRegistryPath(kKey);
  // Caught by hand because the class name and the message are checked as well as the throw: the
  // class has to be Exception itself, not one derived from it, and the message ends with the key's
  // path.
  try {
    chooser.PersistPosition();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "Cannot open registry:" + kKey);
  }
}

}  // namespace
