// The colour options object of a holder: private colours persisted with the
// holder's options, colours that follow a user preference shared through the
// preferences service; and the colour options page in the holder's dialog.

#include <QtWidgets/QColorDialog>

#include "tests/plugins/CoreOptionsFixture.h"

namespace {

// With this key a colour asked to follow a preference is still treated as a private one.
const QString OutsideTheTable = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000D1}");

}  // namespace

using ColorOptionsTest = CoreOptionsTest;

// ---- The options object

TEST_F(ColorOptionsTest, ARegisteredColourIsTheTablesWhenItFollowsAKnownPreference) {
  // Each row registers one colour and gives the colour, default and caption expected back. The key
  // must match the table exactly: in lower case it falls back to the registered 0x123456 and
  // "Bars". The stored "255" would read as clRed, so 0x123456 in the last two rows shows that the
  // stored text was not used.
  const struct {
    const char* name;
    QString key;
    bool follows;
    QString stored;
    TColor color, defaultColor;
    QString caption;
  } rows[] = {
      {"late orders, nothing stored", LateOrders, true, {}, clRed, clRed, "Late Orders"},
      {"late orders, stored", LateOrders, true, "$00FF00", clLime, clRed, "Late Orders"},
      {"late orders in other case", LateOrders.toLower(), true, {}, 0x123456, 0x123456, "Bars"},
      {"outside the table", OutsideTheTable, true, "255", 0x123456, 0x123456, "Bars"},
      {"private", LateOrders, false, "255", 0x123456, 0x123456, "Bars"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    services->Named.clear();
    // The same text goes under both keys, so a row that ignores it does so because of its key or
    // its follows flag, not because nothing was stored.
    if (!row.stored.isEmpty()) {
      services->Named[LateOrders] = row.stored;
      services->Named[OutsideTheTable] = row.stored;
    }
    // A new holder for each row, so the row's colour is at index 0.
    ComPtr<IOVColorOptions> colors = Colors(MakeHolder());
    ASSERT_EQ(colors->RegisterColor(row.key, QStringLiteral("Bars"), 0x123456, row.follows, 3), 0);
    EXPECT_EQ(colors->Get_Color(0), row.color);
    EXPECT_EQ(colors->Get_DefaultColor(0), row.defaultColor);
    EXPECT_EQ(colors->Get_Caption(0), row.caption);
    EXPECT_EQ(colors->Get_Group(0), 3);
    EXPECT_EQ(colors->Get_Name(0), row.key);
    // Only a colour that follows a preference of the table writes one.
    const QHash<QString, QString> before = services->Named;
    colors->Set_Color(0, 0x00AA00);
    EXPECT_EQ(colors->Get_Color(0), 0x00AA00);
    // clRed and clLime occur only in the two rows that follow the preference. The text is written
    // in decimal, 0x00AA00 being 170 * 256 = 43520, though a "$" hexadecimal text is read as well.
    if (row.color == clRed || row.color == clLime)
      EXPECT_EQ(services->Named.value(LateOrders), QStringLiteral("43520"));
    else
      EXPECT_EQ(services->Named, before);
  }
}

TEST_F(ColorOptionsTest, AColourThatFollowsAPreferenceIsSharedByEveryHolder) {
  ComPtr<IOVColorOptions> first = Colors(holder);
  ComPtr<IOVColorOptions> second = Colors(MakeHolder());
  first->RegisterColor(LateOrders, QString(), 0, true, 0);
  // A private colour registered first puts Late Orders at index 1 here and at 0 in the first
  // holder: what they share is the preference's key, not the position.
  second->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 0);
  second->RegisterColor(LateOrders, QString(), 0, true, 0);
  first->Set_Color(0, clLime);
  EXPECT_EQ(services->Named.value(LateOrders), QStringLiteral("65280"));
  EXPECT_EQ(second->Get_Color(1), clLime);
  TColor found = -1;
  // The search by name ignores case, unlike the match of a key with the table at registration.
  second->Get_ColorByName(LateOrders.toLower(), found);
  EXPECT_EQ(found, clLime);
  // Set_ColorByName keeps the colour as a private one would: the preference stays.
  second->Set_ColorByName(LateOrders, 0x111111);
  EXPECT_EQ(first->Get_Color(0), clLime);

  // A preference that is no number fails the read and the registration.
  services->Named[LateOrders] = QStringLiteral("lime");
  // The colour is read from the preference at each call, so a bad text put there after the
  // registration is noticed at once.
  EXPECT_THROW(first->Get_Color(0), EOleException);
  EXPECT_THROW(first->RegisterColor(LateOrders, QString(), 0, true, 0), EOleException);
  // The failed registration leaves no entry behind.
  EXPECT_EQ(first->Get_Count(), 1);
}

TEST_F(ColorOptionsTest, PrivateColoursPersistWithTheHoldersOptions) {
  ComPtr<IOVColorOptions> colors = Colors(holder);
  colors->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 0);
  colors->RegisterColor(LateOrders, QString(), 0, true, 0);
  colors->Set_Color(0, 0x00FFFF);
  Persisted(holder)->SaveToRegistry();
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKeyReadOnly(holder->GetHistoryRegistryKey()));
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("Options_Bars")), 0x00FFFF);
  // A colour that follows a preference has its value there, so the holder's options keep no second
  // copy.
  EXPECT_FALSE(registry.ValueExists(QStringLiteral("Options_") + LateOrders));

  TDialogOwner* second = MakeHolder();
  ComPtr<IOVColorOptions> again = Colors(second);
  again->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 0);
  // Registering does not read the registry; the saved colour arrives only with the load below.
  EXPECT_EQ(again->Get_Color(0), 0xFF0000);
  Persisted(second)->LoadFromRegistry();
  EXPECT_EQ(again->Get_Color(0), 0x00FFFF);
  // Registered after the load: as registered.
  again->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 0);
  // The same name is accepted twice and gets an entry of its own at index 1, while the loaded one
  // stays at 0.
  EXPECT_EQ(again->Get_Color(1), 0xFF0000);
  // A colour whose option is missing keeps its colour.
  again->RegisterColor(QStringLiteral("Lines"), QStringLiteral("Lines"), 0x0000AA, false, 0);
  // The save above knew no "Lines", so this load finds no value for it.
  Persisted(second)->LoadFromRegistry();
  EXPECT_EQ(again->Get_Color(2), 0x0000AA);
}

TEST_F(ColorOptionsTest, NamesAreFoundInAnyCaseAndUnregisteringMovesTheLaterColoursDown) {
  ComPtr<IOVColorOptions> colors = Colors(holder);
  // The colour comes from the name's length, so "Lines" with 5 letters gets 0x050505 and the two
  // names of 4 letters get 0x040404. That tells "Lines" from its neighbours after the move.
  for (const char* name : {"Bars", "Lines", "Grid"})
    colors->RegisterColor(QLatin1String(name), QLatin1String(name), 0x010101 * int(qstrlen(name)), false, 0);
  TColor found = -1;
  colors->Get_ColorByName(QStringLiteral("lINES"), found);
  EXPECT_EQ(found, 0x050505);
  // Set back to a value that no registered colour has, so that an untouched result can be told
  // from a found one.
  found = -1;
  colors->Get_ColorByName(QStringLiteral("Axis"), found);
  EXPECT_EQ(found, -1);  // unknown: untouched
  colors->UnregisterColor(QStringLiteral("BARS"));
  ASSERT_EQ(colors->Get_Count(), 2);
  EXPECT_EQ(colors->Get_Name(0), QStringLiteral("Lines"));
  EXPECT_EQ(colors->Get_Color(0), 0x050505);
  colors->UnregisterColor(QStringLiteral("Axis"));
  EXPECT_EQ(colors->Get_Count(), 2);
  // Two entries are left, so 2 is the first index past the end.
  EXPECT_THROW(colors->Get_Color(2), EOleException);
  EXPECT_THROW(colors->Set_Group(-1, 1), EOleException);
}

// ---- The page

class ColorOptionsPageTest : public ColorOptionsTest {
 protected:
  // Bars is moved off its default 0xFF0000, so a test can tell the current colour from the
  // default. The groups 1, 1, 2 put the only change of group before the third entry.
  void SetUp() override {
    ColorOptionsTest::SetUp();
    colors = Colors(holder);
    colors->RegisterColor(QStringLiteral("Bars"), QStringLiteral("Bars"), 0xFF0000, false, 1);
    colors->RegisterColor(QStringLiteral("Lines"), QStringLiteral("Lines"), 0x00AA00, false, 1);
    colors->RegisterColor(LateOrders, QString(), 0, true, 2);
    colors->Set_Color(0, 0x0000AA);
  }
  // With add, Ctrl is held and the entry joins the selection instead of replacing it. The position
  // is in the viewport's coordinates.
  static void Click(TListBox* list, int index, bool add = false) {
    const QRect rect = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier, rect.center());
  }
  ComPtr<IOVColorOptions> colors;
};

TEST_F(ColorOptionsPageTest, ThePageListsTheColoursAndChangesThemOnlyWhenSaved) {
  TTestOptionsForm* dialog = nullptr;
  auto* page = OpenPage<TOVColorOptionsInnerForm>(ColorOptionsPageVerbGUID, &dialog);
  ASSERT_TRUE(page);
  dialog->Show();
  ASSERT_EQ(page->ColorListBox->count(), 3);
  EXPECT_EQ(page->ColorListBox->item(2)->text(), QStringLiteral("Late Orders"));
  EXPECT_EQ(page->Item(0).Color, 0x0000AA);
  EXPECT_EQ(page->Item(2).Color, clRed);
  EXPECT_FALSE(page->ChangeColorButton->Enabled());  // nothing selected
  EXPECT_TRUE(page->DefaultColorButton->Enabled());
  // With nothing selected the button changes nothing: Bars keeps 0x0000AA although its default is
  // 0xFF0000, and the page stays unchanged.
  QTest::mouseClick(page->DefaultColorButton, Qt::LeftButton);
  EXPECT_EQ(page->Item(0).Color, 0x0000AA);
  EXPECT_FALSE(page->GetDirty());

  Click(page->ColorListBox, 1);
  Click(page->ColorListBox, 2, true);
  EXPECT_TRUE(page->ChangeColorButton->Enabled());
  TColor opened = -1;
  {
    // The hook answers dialogs only while it is in scope, so the block holds just the one click. A
    // window other than the colour chooser is cancelled, which would leave opened at -1.
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* chooser = qobject_cast<QColorDialog*>(shown.Window);
      if (!chooser) return int(mrCancel);
      opened = QColorToColor(chooser->currentColor());
      chooser->setCurrentColor(QColor(0x33, 0x66, 0x99));
      return int(mrOk);
    });
    QTest::mouseClick(page->ChangeColorButton, Qt::LeftButton);
  }
  EXPECT_EQ(opened, clRed);  // the entry under the caret
  // A TColor holds blue in its high byte and red in its low one, so red 0x33, green 0x66, blue
  // 0x99 becomes 0x996633. Both selected entries take it.
  EXPECT_EQ(page->Item(1).Color, 0x996633);
  EXPECT_EQ(page->Item(2).Color, 0x996633);
  EXPECT_TRUE(page->GetDirty());
  EXPECT_TRUE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  // The page works on its own copies of the colours; the options object and the preference are
  // written by SavePreferences.
  EXPECT_EQ(colors->Get_Color(1), 0x00AA00);  // not before the save
  EXPECT_TRUE(services->Named.isEmpty());

  bool saved = false;
  ASSERT_EQ(QueryTo<IOVPreferencesForm>(page->FormControler()->GetUnknown())->SavePreferences(saved), S_OK);
  EXPECT_TRUE(saved);
  EXPECT_EQ(colors->Get_Color(0), 0x0000AA);
  EXPECT_EQ(colors->Get_Color(1), 0x996633);
  EXPECT_EQ(services->Named.value(LateOrders), QString::number(0x996633));

  // "Default" puts back each selected colour's own default.
  QTest::mouseClick(page->DefaultColorButton, Qt::LeftButton);
  EXPECT_EQ(page->Item(1).Color, 0x00AA00);
  EXPECT_EQ(page->Item(2).Color, clRed);
  EXPECT_EQ(page->Item(0).Color, 0x0000AA);
}

TEST_F(ColorOptionsPageTest, APreferenceThatIsNoNumberShowsTheDefaultAndGroupsAreSeparated) {
  services->Named[LateOrders] = QStringLiteral("crimson");
  TTestOptionsForm* dialog = nullptr;
  auto* page = OpenPage<TOVColorOptionsInnerForm>(ColorOptionsPageVerbGUID, &dialog);
  ASSERT_TRUE(page);
  // Where Get_Color throws for such a text, the page falls back to the colour's default and still
  // opens.
  EXPECT_EQ(page->Item(2).Color, clRed);
  EXPECT_EQ(services->Resets, 0);  // no reset of the preferences
  dialog->Show();
  const QImage shown = page->ColorListBox->viewport()->grab().toImage();
  const QColor face = ColorToQColor(ColorToRGB(clBtnFace));
  QList<bool> separated;
  for (int i = 0; i < 3; ++i) {
    const QRect rect = page->ColorListBox->visualItemRect(page->ColorListBox->item(i));
    // Samples the top pixel row of each entry near its right edge, where a separator is drawn in
    // the button face colour. Only the third entry has one, as its group differs from the one
    // before; the first has none.
    separated << (shown.pixelColor(rect.right() - 4, rect.top()) == face);
  }
  EXPECT_EQ(separated, QList<bool>({false, false, true}));
  int32_t width = 0, height = 0;
  ASSERT_EQ(QueryTo<IOVPreferencesForm>(page->FormControler()->GetUnknown())->GetMinSize(width, height), S_OK);
  EXPECT_EQ(QSize(width, height), QSize(280, 190));
}
