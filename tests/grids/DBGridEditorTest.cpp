#include "tests/grids/DBGridFixture.h"

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Clock.h"

namespace {

class DBGridEditorTest : public DBGridFixture {
 protected:
  // Shows the editor on a column of the current record.
  TOVDBGridInplaceEdit* EditColumn(int dataCol) {
    grid.setFocus();
    grid.SetSelectedIndex(dataCol);
    grid.ShowEditor();
    auto* editor = dynamic_cast<TOVDBGridInplaceEdit*>(grid.InplaceEditor());
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
  }
};

TEST_F(DBGridEditorTest, TypedTextReachesTheFieldAndIsPostedWhenTheRowChanges) {
  TOVDBGridInplaceEdit* editor = EditColumn(0);
  ASSERT_EQ(editor->Get_OVEditStyle(), ovesSimple);
  EXPECT_EQ(editor->Text(), "Bolt");
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClicks(editor, "s");
  EXPECT_EQ(dataSet.State(), dsEdit);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Bolts");
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(dataSet.State(), dsBrowse);
  EXPECT_EQ(dataSet.rows[0].values[0].ToString(), "Bolts");
  // Esc drops an edit that was not handed over.
  grid.ShowEditor();
  QTest::keyClicks(grid.InplaceEditor(), "x");
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
  EXPECT_EQ(dataSet.State(), dsBrowse);
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Nut");
}

// Ctrl+A in the cell editor selects the cell's text, so that what is typed
// replaces it: in a text, an integer and a float column.
TEST_F(DBGridEditorTest, CtrlASelectsTheCellsTextAndTypingReplacesIt) {
  const struct {
    int column;
    const char* typed;
  } cases[] = {{0, "Washer"}, {1, "777"}, {2, "7.5"}};
  // Also where the form changes its columns as the dataset starts editing,
  // as applets do: the grid lays out again under the first key typed.
  for (const bool relayout : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.column << (relayout ? " relaid out" : ""));
      source.OnStateChange = [&, relayout](TObject*) {
        if (relayout) grid.Columns()[3]->SetReadOnly(dataSet.State() == dsEdit);
      };
      TOVDBGridInplaceEdit* editor = EditColumn(c.column);
      ASSERT_FALSE(editor->Text().isEmpty());
      const QString before = editor->Text();
      QTest::keyClick(editor, Qt::Key_End);
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(editor->selectedText(), before);
      QTest::keyClicks(editor, c.typed);
      EXPECT_EQ(editor->Text(), QString::fromLatin1(c.typed));
      QTest::keyClick(editor, Qt::Key_Escape);
      QTest::keyClick(editor, Qt::Key_Escape);
      source.OnStateChange = nullptr;
    }
  }
}

// A text that is no value is refused where it was typed, with the platform's
// conversion message: the field keeps its value and the edit stays pending.
// An emptied cell clears only a field that may be empty.
TEST_F(DBGridEditorTest, ATextThatIsNoValueOrAnEmptiedRequiredCellIsRefusedWhereItIsTyped) {
  QStringList messages;
  const TExceptionEvent saved = Application().OnException;
  Application().OnException = [&](TObject*, const Exception& e) { messages << e.Message(); };
  dataSet.FieldByName("Name")->SetRequired(true);
  struct Case {
    int column;
    const char* typed;
    const char* message;  // empty: taken
    const char* mask = "";
  };
  const Case cases[] = {
      {4, "abc", "'abc' is not a valid date"},
      {1, "abc", "'abc' is not a valid integer value for field 'Qty'"},
      {2, "1.2.3", "'1.2.3' is not a valid floating point value for field 'Price'"},
      {0, "", "Field 'Name' must have a value"},
      {2, "", ""},                // may be empty
      {4, "", "", "99/99/9999"},  // an emptied mask is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + std::string(" in column ") + std::to_string(c.column));
    messages.clear();
    TField* field = grid.Columns()[c.column]->Field();
    field->SetEditMask(QLatin1String(c.mask));
    const OleVariant before = field->Value();
    TOVDBGridInplaceEdit* editor = EditColumn(c.column);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Return);
    if (*c.message) {
      EXPECT_EQ(messages, QStringList{QLatin1String(c.message)});
      EXPECT_EQ(field->Value(), before) << "the field keeps its value";
      EXPECT_TRUE(grid.EditorMode()) << "the editor stays on the cell";
      EXPECT_EQ(editor->Text(), QLatin1String(c.typed));
      // The post refuses it again; Esc drops it.
      messages.clear();
      EXPECT_THROW(dataSet.Post(), Exception);
      EXPECT_EQ(field->Value(), before);
      QTest::keyClick(editor, Qt::Key_Escape);
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
      EXPECT_TRUE(field->IsNull());
      dataSet.Cancel();
    }
    EXPECT_EQ(dataSet.State(), dsBrowse);
  }
  Application().OnException = saved;
}

TEST_F(DBGridEditorTest, EachColumnGetsItsEditStyle) {
  grid.Columns().SetState(csCustomized);
  grid.Columns().Clear();
  for (int i = 0; i < 4; ++i) grid.Columns().Add()->SetField(dataSet.Fields()[i]);
  grid.Columns()[1]->SetButtonStyle(cbsEllipsis);
  grid.Columns()[2]->PickList() << "1.5" << "3";
  struct Case {
    int column;
    TOVEditStyle style;
  };
  for (const Case& c : {Case{0, ovesSimple}, Case{1, ovesEllipsis}, Case{2, ovesPickList}, Case{3, ovesCheckBox}}) {
    TOVDBGridInplaceEdit* editor = EditColumn(c.column);
    EXPECT_EQ(editor->Get_OVEditStyle(), c.style) << c.column;
  }
  // A pick list of no entries, or on a read-only column, edits as text.
  grid.Columns()[2]->PickList().clear();
  EXPECT_EQ(EditColumn(2)->Get_OVEditStyle(), ovesSimple);
  grid.Columns()[2]->PickList() << "1.5";
  grid.Columns()[2]->SetReadOnly(true);
  EXPECT_EQ(EditColumn(2)->Get_OVEditStyle(), ovesSimple);
  EXPECT_TRUE(EditColumn(2)->ReadOnly());
  // Setting the style maps one to one; the check box stands on the plain base style.
  TOVDBGridInplaceEdit* editor = EditColumn(3);
  EXPECT_EQ(editor->EditStyle(), esSimple);
  editor->Set_OVEditStyle(ovesEllipsis);
  EXPECT_EQ(editor->EditStyle(), esEllipsis);
  EXPECT_EQ(editor->Get_OVEditStyle(), ovesEllipsis);
}

TEST_F(DBGridEditorTest, ALookupColumnDropsItsDataListOnlyWithAModifiableKeyAndAWritableGridAndLink) {
  TTestDataSet units;
  units.columns = {{"ID", ftInteger}, {"Name", ftString}};
  units.AddRow({10, QString("ten")});
  units.AddRow({20, QString("twenty")});
  units.AddRow({80, QString("eighty")});
  units.Open();
  // Persistent fields: the data fields and a lookup of Qty in the units.
  dataSet.Close();
  dataSet.FieldDefs().Clear();
  for (const TTestColumn& column : dataSet.columns)
    dataSet.FieldDefs().Add(column.name, column.type, column.type == ftString ? 40 : 0);
  for (int i = 0; i < dataSet.FieldDefs().Count(); ++i)
    static_cast<TFieldDef*>(dataSet.FieldDefs().Items(i))->CreateField(&dataSet);
  auto* lookup = new TStringField(&dataSet);
  lookup->SetFieldName("Unit");
  lookup->SetFieldKind(fkLookup);
  lookup->SetLookupDataSet(&units);
  lookup->SetKeyFields("Qty");
  lookup->SetLookupKeyFields("ID");
  lookup->SetLookupResultField("Name");
  lookup->SetDataSet(&dataSet);
  dataSet.Open();
  const int unitColumn = grid.Columns().Count() - 1;
  ASSERT_EQ(grid.Columns()[unitColumn]->FieldName(), "Unit");
  EXPECT_EQ(lookup->DisplayText(), "eighty");

  TOVDBGridInplaceEdit* editor = EditColumn(unitColumn);
  EXPECT_EQ(editor->Get_OVEditStyle(), ovesDataList);
  QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(editor->ListVisible());
  EXPECT_EQ(editor->ActiveList(), editor->DataList());
  EXPECT_EQ(editor->DataList()->count(), 3);
  EXPECT_EQ(editor->DataList()->currentRow(), 2);  // on the key's value
  Key(editor, Qt::Key_Up);
  Key(editor, Qt::Key_Return);
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(dataSet.State(), dsEdit);
  EXPECT_EQ(dataSet.FieldByName("Qty")->AsInteger(), 20);
  dataSet.Cancel();
  // A click on an entry takes it as well.
  QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(editor->ListVisible());
  QTest::mouseClick(editor->DataList()->viewport(), Qt::LeftButton, {},
                    editor->DataList()->visualItemRect(editor->DataList()->item(0)).center());
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(dataSet.FieldByName("Qty")->AsInteger(), 10);
  dataSet.Cancel();

  // Not with a read-only key field, an explicitly read-only column, a read-only grid or link.
  dataSet.FieldByName("Qty")->SetReadOnly(true);
  EXPECT_EQ(EditColumn(unitColumn)->Get_OVEditStyle(), ovesSimple);
  dataSet.FieldByName("Qty")->SetReadOnly(false);
  grid.Columns()[unitColumn]->SetReadOnly(true);
  EXPECT_EQ(EditColumn(unitColumn)->Get_OVEditStyle(), ovesSimple);
  grid.Columns()[unitColumn]->SetReadOnly(false);
  EXPECT_EQ(EditColumn(unitColumn)->Get_OVEditStyle(), ovesDataList);
  grid.DataLink().SetReadOnly(true);
  editor->UpdateContents();
  EXPECT_EQ(editor->Get_OVEditStyle(), ovesSimple);
  grid.DataLink().SetReadOnly(false);
  grid.SetReadOnly(true);
  editor->UpdateContents();
  EXPECT_EQ(editor->Get_OVEditStyle(), ovesSimple);
}

TEST_F(DBGridEditorTest, APickListOpensWithAltDownAndClosesWithEnterOrEsc) {
  grid.Columns()[0]->PickList() << "Anchor" << "Bolt" << "Bracket" << "Nut";
  grid.Columns()[0]->SetDropDownRows(3);
  TOVDBGridInplaceEdit* editor = EditColumn(0);
  ASSERT_EQ(editor->Get_OVEditStyle(), ovesPickList);
  Key(editor, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(editor->ListVisible());
  TPopupListbox* list = editor->PickList();
  EXPECT_EQ(list->currentRow(), 1);  // the field's text, Bolt
  EXPECT_GE(list->width(), editor->width());
  const int rowHeight = list->sizeHintForRow(0);
  EXPECT_EQ(list->height(), 3 * rowHeight + 2 * list->frameWidth());
  // Esc discards.
  Key(editor, Qt::Key_Down);
  Key(editor, Qt::Key_Escape);
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Bolt");
  EXPECT_EQ(dataSet.State(), dsBrowse);
  // Enter takes the entry.
  Key(editor, Qt::Key_Down, Qt::AltModifier);
  Key(editor, Qt::Key_Down);
  Key(editor, Qt::Key_Return);
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Bracket");
  EXPECT_EQ(editor->Text(), "Bracket");
  // Alt+Up closes accepting, too.
  Key(editor, Qt::Key_Up, Qt::AltModifier);
  EXPECT_TRUE(editor->ListVisible());
  Key(editor, Qt::Key_Up);
  Key(editor, Qt::Key_Up, Qt::AltModifier);
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Bolt");
}

TEST_F(DBGridEditorTest, AClickOnAPickListEntryTakesIt) {
  grid.Columns()[0]->PickList() << "Anchor" << "Bolt" << "Bracket" << "Nut";
  TOVDBGridInplaceEdit* editor = EditColumn(0);
  Key(editor, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(editor->ListVisible());
  QListWidget* list = editor->ActiveList();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "Nut");
  EXPECT_EQ(editor->Text(), "Nut");
}

TEST_F(DBGridEditorTest, TypingSearchesThePickListAndAPauseOverTwoSecondsStartsAfresh) {
  TDrivenClockScope clock;
  grid.Columns()[0]->PickList() << "Bolt" << "Bracket" << "Nut" << "Rivet";
  TOVDBGridInplaceEdit* editor = EditColumn(0);
  Key(editor, Qt::Key_Down, Qt::AltModifier);
  TPopupListbox* list = editor->PickList();
  QTest::keyClicks(editor, "br");
  EXPECT_EQ(list->SearchText(), "br");
  EXPECT_EQ(list->currentRow(), 1);
  clock.Step(2001);
  QTest::keyClicks(editor, "n");
  EXPECT_EQ(list->SearchText(), "n");
  EXPECT_EQ(list->currentRow(), 2);
  // Within two seconds the text grows; Backspace clears it.
  clock.Step(2000);
  QTest::keyClicks(editor, "u");
  EXPECT_EQ(list->SearchText(), "nu");
  Key(editor, Qt::Key_Backspace);
  EXPECT_EQ(list->SearchText(), "");
  EXPECT_EQ(editor->Text(), "Bolt");  // the editor's own text stays
}

TEST_F(DBGridEditorTest, CtrlEnterAndAReleasedEllipsisButtonEachClickTheButtonOnce) {
  int clicks = 0;
  grid.OnEditButtonClick = [&](TObject*) { ++clicks; };
  grid.Columns()[0]->SetButtonStyle(cbsEllipsis);
  TOVDBGridInplaceEdit* editor = EditColumn(0);
  ASSERT_EQ(editor->Get_OVEditStyle(), ovesEllipsis);
  QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(grid.EditorMode());  // the Enter went no further
  const QPoint button(editor->width() - 3, editor->height() / 2);
  QTest::mouseClick(editor, Qt::LeftButton, {}, button);
  EXPECT_EQ(clicks, 2);
  // A press on the button released outside it does not click.
  QTest::mousePress(editor, Qt::LeftButton, {}, button);
  QTest::mouseMove(editor, QPoint(3, 3));
  QTest::mouseRelease(editor, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks, 2);
  // Text editing left of the button does not click either.
  QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks, 2);
}

TEST_F(DBGridEditorTest, ABooleanColumnIsEditedByACheckBox) {
  TOVDBGridInplaceEdit* editor = EditColumn(3);
  ASSERT_EQ(editor->Get_OVEditStyle(), ovesCheckBox);
  EXPECT_TRUE(editor->Checked());
  EXPECT_EQ(editor->Text(), "");
  EXPECT_EQ(editor->cursor().shape(), Qt::ArrowCursor);
  auto glyphShown = [&](int index) {
    const QImage shot = editor->grab().toImage();
    const QImage glyph = grid.CheckBoxGlyphs().Image(index);
    const int x = std::max((editor->width() - 14) / 2, 2);
    const int y = std::max((editor->height() - 14) / 2, 2);
    return ShowsImage(shot, x, y, glyph);
  };
  EXPECT_TRUE(glyphShown(1));
  // Space: pressed while held, toggled on release.
  QTest::keyPress(editor, Qt::Key_Space);
  EXPECT_TRUE(editor->Pressed());
  EXPECT_TRUE(glyphShown(5));
  QTest::keyRelease(editor, Qt::Key_Space);
  EXPECT_FALSE(editor->Pressed());
  EXPECT_FALSE(dataSet.FieldByName("Active")->AsBoolean());
  EXPECT_EQ(dataSet.State(), dsEdit);
  EXPECT_TRUE(glyphShown(0));
  // A click toggles back; typed characters are swallowed.
  QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(dataSet.FieldByName("Active")->AsBoolean());
  QTest::keyClicks(editor, "x");
  EXPECT_EQ(editor->Text(), "");
  // Pressed, moved out and released outside: no toggle.
  QTest::mousePress(editor, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(editor, QPoint(editor->width() + 20, 5));
  EXPECT_FALSE(editor->Pressed());
  QTest::mouseRelease(editor, Qt::LeftButton, {}, QPoint(editor->width() + 20, 5));
  EXPECT_TRUE(dataSet.FieldByName("Active")->AsBoolean());
  dataSet.Post();

  // A null value shows only the focus frame; a toggle makes it checked.
  dataSet.MoveBy(2);
  ASSERT_TRUE(dataSet.FieldByName("Active")->IsNull());
  editor->UpdateContents();
  EXPECT_TRUE(editor->IsNull());
  for (int index : {0, 1}) EXPECT_FALSE(glyphShown(index));
  QTest::keyClick(editor, Qt::Key_Space);
  EXPECT_TRUE(dataSet.FieldByName("Active")->AsBoolean());
  dataSet.Post();

  // Read-only: the read-only glyph, and neither Space nor a click toggles.
  grid.Columns()[3]->SetReadOnly(true);
  dataSet.First();
  editor->UpdateContents();
  EXPECT_TRUE(glyphShown(3));
  EXPECT_EQ(editor->Color(), grid.Colors().ReadOnlyCells().Color());
  QTest::keyClick(editor, Qt::Key_Space);
  QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(dataSet.FieldByName("Active")->AsBoolean());
  EXPECT_EQ(dataSet.State(), dsBrowse);
}

}  // namespace
