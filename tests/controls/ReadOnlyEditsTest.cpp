/*
 * Tests how edit controls show and enforce being read-only, whether that was set on the control or
 * follows from its data field. TFieldFixture and TLookupFixture join a form, a test dataset and a
 * data source; the tests attach controls, open the dataset and compare paint colours, button
 * states and the stored rows. A field changed while the dataset is open takes effect in the
 * controls after Refresh, so that call stands between the change and the checks. Input goes in
 * through QTest as keys and clicks, and what it did is read from the control, the field or the
 * dataset's state.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <functional>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVComboBox_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBMemo_CMP.h"
#include "controls/OVEdit_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

QColor Shade(TColor color) { return ColorToQColor(color); }

// The colour the widget paints its field with: a pixel of its grabbed picture
// away from text and frame.
QColor PaintedField(QWidget& widget, int x) {
  return widget.grab().toImage().pixelColor(x, widget.height() / 2);
}

// One control of the colour rule, driven through its own interface.
struct TColourCase {
  const char* name;
  // The control belongs to the form passed in, so the caller does not delete it.
  std::function<QWidget*(TForm&)> make;
  std::function<void(QWidget*, bool)> setReadOnly;
  std::function<void(QWidget*, TColor)> setColor;
  // The widget that paints the field (a button edit's edit field).
  std::function<QWidget*(QWidget*)> field = [](QWidget* w) { return w; };
};

// The casts hold because the functions of a row only ever receive the widget that the same row's
// make returned.
const TColourCase kColourCases[] = {
    {"edit", [](TForm& f) { return new TOVEdit(&f, &f); },
     [](QWidget* w, bool r) { static_cast<TOVEdit*>(w)->SetReadOnly(r); },
     [](QWidget* w, TColor c) { static_cast<TOVEdit*>(w)->SetColor(c); }},
    {"combo box", [](TForm& f) { return new TOVComboBox(&f, &f); },
     [](QWidget* w, bool r) { static_cast<TOVComboBox*>(w)->SetReadOnly(r); },
     [](QWidget* w, TColor c) { static_cast<TOVComboBox*>(w)->SetColor(c); },
     [](QWidget* w) -> QWidget* { return static_cast<TOVComboBox*>(w)->EditPart(); }},
    {"button edit", [](TForm& f) { return new TOVButtonEdit(&f, &f); },
     [](QWidget* w, bool r) { static_cast<TOVButtonEdit*>(w)->SetReadOnly(r); },
     [](QWidget* w, TColor c) { static_cast<TOVButtonEdit*>(w)->SetColor(c); },
     [](QWidget* w) -> QWidget* { return static_cast<TOVButtonEdit*>(w)->EditField(); }},
};

// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const TColourCase& c, std::ostream* os) { *os << c.name; }

class ColourRule : public ::testing::TestWithParam<TColourCase> {
 protected:
  void SetUp() override { ResetApplicationColors(); }
  void TearDown() override {
    // The palette goes back first. The read-only colour depends on it, so resetting the colours
    // earlier could leave one that belongs to the test's palette.
    QApplication::setPalette(m_saved);
    ResetApplicationColors();
  }
  // Initialized when the fixture object is built, before the test body can change the palette.
  QPalette m_saved = QApplication::palette();
};

TEST_P(ColourRule, ReadOnlyPaintsTheSchemeColourAndKeepsTheDesignedOne) {
  const TColourCase& c = GetParam();
  TForm form(nullptr);
  form.resize(300, 100);
  QWidget* control = c.make(form);
  form.show();
  QWidget* field = c.field(control);
  // Right of the middle, clear of the frame and of any text at the left; PaintedField picks the
  // row at half height.
  const int x = field->width() / 2 + 10;

  c.setColor(control, clYellow);
  EXPECT_EQ(PaintedField(*field, x), Shade(clYellow));

  c.setReadOnly(control, true);
  EXPECT_EQ(PaintedField(*field, x), Shade(GetApplicationReadOnlyColor()));
  // A colour designed meanwhile waits for the control to be writable.
  c.setColor(control, clAqua);
  EXPECT_EQ(PaintedField(*field, x), Shade(GetApplicationReadOnlyColor()));
  // Aqua and not yellow must appear: the colour set while read-only replaced the designed one
  // without being painted.
  c.setReadOnly(control, false);
  EXPECT_EQ(PaintedField(*field, x), Shade(clAqua));

  // New system colours give a new read-only colour, which read-only controls paint.
  c.setReadOnly(control, true);
  const QColor before = Shade(GetApplicationReadOnlyColor());
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Base, QColor(200, 230, 255));
  palette.setColor(QPalette::Button, QColor(120, 160, 120));
  QApplication::setPalette(palette);
  const QColor after = Shade(GetApplicationReadOnlyColor());
  // Needed for the next check to mean something. If the palette change left the read-only colour
  // as it was, a control still painting the old one would pass.
  EXPECT_NE(after, before);
  EXPECT_EQ(PaintedField(*field, x), after);
}

INSTANTIATE_TEST_SUITE_P(Edits, ColourRule, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) {
                           // GoogleTest allows no blanks in the names of parameterized tests, so
                           // "combo box" becomes "combobox".
                           QString name = QString::fromLatin1(info.param.name);
                           return name.remove(u' ').toStdString();
                         });

// A dataset with the persistent fields ID, Name, a calculated and an
// internally calculated one, on a data source.
struct TFieldFixture {
  TFieldFixture() {
    // Calc has no column here, since its value comes from OnCalcFields. Internal does have one,
    // although its field is of a calculated kind.
    ds->columns = {{"ID", ftInteger}, {"Name", ftString}, {"Internal", ftString}};
    // Name holds a carriage return with line feed and then a lone carriage return, which the memo
    // test relies on.
    ds->AddRow({1, QString("x\r\ny\rz"), QString("i")});
    ds->AddRow({2, QString("two"), QString("j")});
    Add<TIntegerField>("ID", fkData);
    Add<TStringField>("Name", fkData);
    Add<TStringField>("Calc", fkCalculated);
    Add<TStringField>("Internal", fkInternalCalc);
    ds->OnCalcFields = [this](TDataSet*) { ds->FieldByName("Calc")->SetAsString("calc"); };
    source->SetDataSet(ds);
  }
  template <class F>
  void Add(const char* name, TFieldKind kind) {
    auto* field = new F(ds);
    field->SetFieldName(name);
    field->SetFieldKind(kind);
    if (field->DataType() == ftString) field->SetSize(40);
    // The field joins the dataset last, when its name, kind and size are settled. The dataset is
    // still closed then; tests open it themselves.
    field->SetDataSet(ds);
  }
  TField* Field(const char* name) const { return ds->FieldByName(name); }

  // Must stay the first member: members are initialized in the order of declaration, and the next
  // two are created with this form as their owner.
  TForm form{nullptr};
  TTestDataSet* ds = new TTestDataSet(&form);
  TDataSource* source = new TDataSource(&form);
};

enum TShown { shDesigned, shReadOnly, shDenied };

// Asks for the scheme colours at the time of the call, so they are the ones in force when the test
// compares them.
TColor Expected(TShown shown) {
  return shown == shDesigned ? clWindow : shown == shReadOnly ? GetApplicationReadOnlyColor()
                                                              : GetApplicationDeniedColor();
}

TEST(OVDBEdit, IsReadOnlyWhereItsFieldCannotBeChangedOrSeen) {
  struct Case {
    const char* what;
    const char* field;
    // Runs after the controls are bound and before the dataset opens; may be empty.
    std::function<void(TFieldFixture&)> prepare;
    bool readWriteIfCalculated;
    TShown shown;
  };
  // An invisible field counts as denied, not merely read-only. A calculated field is read-only
  // unless the control is told otherwise, while an internally calculated one is treated like a
  // data field.
  const Case cases[] = {
      {"writable field", "Name", {}, false, shDesigned},
      {"read-only field", "Name", [](TFieldFixture& f) { f.Field("Name")->SetReadOnly(true); }, false, shReadOnly},
      {"read-only dataset", "Name", [](TFieldFixture& f) { f.ds->readOnly = true; }, false, shReadOnly},
      {"invisible field", "Name", [](TFieldFixture& f) { f.Field("Name")->SetVisible(false); }, false, shDenied},
      {"calculated field", "Calc", {}, false, shReadOnly},
      {"calculated field, read-write", "Calc", {}, true, shDesigned},
      {"internally calculated field", "Internal", {}, false, shDesigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFieldFixture f;
    auto* edit = new TOVDBEdit(&f.form, &f.form);
    auto* buttonEdit = new TOVDBButtonEdit(&f.form, &f.form);
    edit->SetReadWriteIfCalculated(c.readWriteIfCalculated);
    buttonEdit->SetReadWriteIfCalculated(c.readWriteIfCalculated);
    QStringList changes;
    edit->OnDataChange = [&](TObject*) { changes << edit->Text(); };
    // The button edit is bound through the edit field inside it, so the same rule is tested alone
    // and within the compound control.
    for (TOVDBEdit* e : {edit, static_cast<TOVDBEdit*>(buttonEdit->DBEditField())}) {
      e->SetDataSource(f.source);
      e->SetDataField(c.field);
    }
    if (c.prepare) c.prepare(f);
    f.ds->Open();

    // Denied includes read-only; the two differ in colour only.
    const bool readOnly = c.shown != shDesigned;
    EXPECT_EQ(edit->ReadOnly(), readOnly);
    // The user cannot type into a data field shown read-only (only data
    // fields can be modified at all).
    if (QByteArray(c.field) == "Name") {
      EXPECT_EQ(edit->isReadOnly(), readOnly);
    }
    EXPECT_EQ(edit->GetPaintColor(), Expected(c.shown));
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), edit->Text());  // OnDataChange comes after the value is shown

    EXPECT_EQ(buttonEdit->ReadOnly(), readOnly);
    EXPECT_EQ(buttonEdit->Button()->isEnabled(), !readOnly);
    EXPECT_EQ(buttonEdit->AltButton()->isEnabled(), !readOnly);
  }
}

TEST(OVDBEdit, TypingWritesTheFieldWhenItCanBeChanged) {
  TFieldFixture f;
  auto* edit = new TOVDBEdit(&f.form, &f.form);
  edit->SetDataSource(f.source);
  edit->SetDataField("Name");
  f.ds->Open();
  // Moves to the second row, which is rows[1] below; values[1] is its Name column.
  f.ds->Next();
  EXPECT_EQ(edit->Text(), "two");
  QTest::keyClicks(edit, "!");
  // The first key typed puts the dataset into edit state by itself; the test never calls Edit.
  EXPECT_EQ(f.ds->State(), dsEdit);
  f.ds->Post();
  EXPECT_EQ(f.ds->rows[1].values[1].ToString(), "two!");

  // Made read-only by its field, it takes no typing.
  f.Field("Name")->SetReadOnly(true);
  f.ds->Refresh();
  QTest::keyClicks(edit, "?");
  EXPECT_EQ(edit->Text(), "two!");
  // The refused key did not even start an edit, so nothing is left to post or cancel.
  EXPECT_EQ(f.ds->State(), dsBrowse);
}

TEST(OVDBMemo, ReadsEveryLineEndAndWritesLinesJoinedByLineFeed) {
  TFieldFixture f;
  auto* memo = new TOVDBMemo(&f.form, &f.form);
  memo->SetDataSource(f.source);
  memo->SetDataField("Name");
  f.ds->Open();
  // The stored text is "x\r\ny\rz". The pair counts as one line end, otherwise an empty line would
  // appear between x and y.
  EXPECT_EQ(memo->Lines(), QStringList({"x", "y", "z"}));
  EXPECT_EQ(memo->GetPaintColor(), clWindow);

  f.ds->Edit();
  memo->SetLines({"a", "b"});
  // Posting makes the memo hand its lines to the field, joined by a line feed without one at the
  // end.
  f.ds->Post();
  EXPECT_EQ(f.ds->rows[0].values[1].ToString(), "a\nb");

  // Read-only, it writes nothing back.
  memo->SetReadOnly(true);
  // The dataset itself can still be edited, so the unchanged row shows that the memo holds back
  // its text.
  f.ds->Edit();
  memo->SetLines({"c"});
  f.ds->Post();
  EXPECT_EQ(f.ds->rows[0].values[1].ToString(), "a\nb");

  // A field the user may not see: denied; no field at all: not forced.
  memo->SetReadOnly(false);
  f.Field("Name")->SetVisible(false);
  f.ds->Refresh();
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_EQ(memo->GetPaintColor(), GetApplicationDeniedColor());
  // Without a field there is nothing to force read-only, and the state that came from the
  // invisible field has to go.
  memo->SetDataField("");
  EXPECT_FALSE(memo->ReadOnly());
  EXPECT_EQ(memo->GetPaintColor(), clWindow);
}

// The data-aware lookup combo box over a code field and a lookup dataset.
struct TLookupFixture {
  TLookupFixture() {
    ds->columns = {{"Code", ftInteger}};
    ds->AddRow({2});
    codes->AddLookupValue(1, "One");
    codes->AddLookupValue(2, "Two");
    codes->AddLookupValue(3, "Three");
    // The list is opened here but ds is not: the tests open it, and only then does the combo box
    // have a record to show.
    codes->Open();
    listSource->SetDataSet(codes);
    source->SetDataSet(ds);
    // The list source supplies the entries, with ID as key and String as text. The data source
    // supplies the code to look up: Code is 2, so "Two" is shown.
    combo->SetListSource(listSource);
    combo->SetKeyField("ID");
    combo->SetListField("String");
    combo->SetDataSource(source);
    combo->SetDataField("Code");
    form.show();
  }
  TForm form{nullptr};
  TTestDataSet* ds = new TTestDataSet(&form);
  TDataSource* source = new TDataSource(&form);
  TOVLookupDataSet* codes = new TOVLookupDataSet(&form);
  TDataSource* listSource = new TDataSource(&form);
  TOVDBLookupComboBox* combo = new TOVDBLookupComboBox(&form, &form);
};

TEST(OVDBLookupComboBox, ShowsAndWritesTheKeyOfTheListEntry) {
  TLookupFixture f;
  f.ds->Open();
  EXPECT_EQ(f.combo->currentText(), "Two");
  EXPECT_FALSE(f.combo->ReadOnly());
  // One entry down from "Two" is "Three". Its key 3 is in the field at once, before any Post.
  QTest::keyClick(f.combo, Qt::Key_Down);
  EXPECT_EQ(f.ds->FieldByName("Code")->AsInteger(), 3);
  QTest::mouseClick(f.combo, Qt::LeftButton);
  EXPECT_TRUE(f.combo->ListVisible());
  EXPECT_TRUE(f.combo->view()->isVisible());
  // Closes the list before the fixture destroys the combo box it belongs to.
  f.combo->hidePopup();
}

TEST(OVDBLookupComboBox, OnAFieldThatCannotChangeItIsReadOnlyAndDoesNotOpen) {
  TLookupFixture f;
  f.ds->Open();
  // Checked before the change, so that the read-only state seen later is known to come from the
  // field.
  EXPECT_FALSE(f.combo->ReadOnly());
  f.ds->FieldByName("Code")->SetReadOnly(true);
  f.ds->Refresh();
  EXPECT_TRUE(f.combo->ReadOnly());
  EXPECT_EQ(f.combo->GetPaintColor(), GetApplicationReadOnlyColor());

  // The click, Alt+Down and F4 each open a writable drop-down list; here none of them may.
  QTest::mouseClick(f.combo, Qt::LeftButton);
  QTest::keyClick(f.combo, Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(f.combo, Qt::Key_F4);
  EXPECT_FALSE(f.combo->ListVisible());
  EXPECT_FALSE(f.combo->view()->isVisible());
  // A key that picks another entry goes back to the field's value.
  QTest::keyClick(f.combo, Qt::Key_Down);
  EXPECT_EQ(f.combo->currentText(), "Two");
  EXPECT_EQ(f.ds->FieldByName("Code")->AsInteger(), 2);
  EXPECT_EQ(f.ds->State(), dsBrowse);

  // Disabled, its text turns grey.
  f.combo->SetEnabled(false);
  EXPECT_EQ(f.combo->FontColor(), clGrayText);
}

// The columns of a picture that hold dark (text) pixels in a band of rows.
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom, int right) {
  // Both stay -1 when no dark pixel is found. bottom and right are exclusive, and the inner loop
  // stops at the first dark pixel, since one is enough to count a column.
  int first = -1, last = -1;
  for (int x = 0; x < right; ++x)
    for (int y = top; y < bottom; ++y)
      if (qGray(image.pixel(x, y)) < 100) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST(OVDBLookupComboBox, PaintsTheTextInTheListFieldsAlignmentAndAnInactiveArrowWhenReadOnly) {
  TLookupFixture f;
  f.form.resize(400, 100);
  f.combo->resize(300, 24);
  f.ds->Open();
  EXPECT_EQ(f.combo->TextAlignment(), taLeftJustify);
  // The combo box is 300 x 24, so the button is the square from x = 278 inside a 2-pixel frame.
  // The text scans stop at 260 to keep its arrow out of the ink.
  const QRect arrow(300 - 22, 2, 20, 20);  // the drop-down button
  const QImage writable = f.combo->grab().toImage();
  const auto [leftFirst, leftLast] = InkColumns(writable, 2, 22, 300 - 40);
  // Fails for an empty field as well, because InkColumns then gives -1.
  EXPECT_GE(leftFirst, 2);
  EXPECT_LT(leftLast, 100);

  f.codes->FieldByName("String")->SetAlignment(taRightJustify);
  // The combo box takes up the new alignment when its list dataset is refreshed.
  f.listSource->DataSet()->Refresh();
  EXPECT_EQ(f.combo->TextAlignment(), taRightJustify);
  const auto [rightFirst, rightLast] = InkColumns(f.combo->grab().toImage(), 2, 22, 300 - 40);
  EXPECT_GT(rightFirst, 150);

  f.ds->FieldByName("Code")->SetReadOnly(true);
  f.ds->Refresh();
  const QImage readOnly = f.combo->grab().toImage();
  // Compares the button's square alone: the rest of the picture changes anyway with the read-only
  // colour.
  EXPECT_NE(readOnly.copy(arrow), writable.copy(arrow));
}

TEST(OVButtonEdit, ReadOnlyDisablesBothButtons) {
  TForm form(nullptr);
  auto* edit = new TOVButtonEdit(&form, &form);
  edit->SetAltBtnVisible(true);
  edit->SetReadOnly(true);
  EXPECT_TRUE(edit->EditField()->isReadOnly());
  EXPECT_FALSE(edit->Button()->isEnabled());
  EXPECT_FALSE(edit->AltButton()->isEnabled());
  edit->SetReadOnly(false);
  EXPECT_TRUE(edit->Button()->isEnabled());
  EXPECT_TRUE(edit->AltButton()->isEnabled());

  // Disabling through this call must reach the edit field inside as well as the outer control.
  edit->SetOVEnabled(false);
  EXPECT_FALSE(edit->EditField()->isEnabled());
  EXPECT_FALSE(edit->Enabled());
}

TEST(OVDBButtonEdit, CustomEnablingLetsTheFlagsDecide) {
  struct Case {
    const char* what;
    bool readOnly;
    std::function<void(TOVDBButtonEdit&)> configure;
    bool button, altButton;
  };
  // With custom enabling the two flags alone decide, even when read-only; a flag that was not set
  // counts as true. Without it both buttons follow the read-only state.
  const Case cases[] = {
      {"writable", false, {}, true, true},
      {"read-only", true, {}, false, false},
      {"custom, read-only", true,
       [](TOVDBButtonEdit& e) {
         e.SetCustomBtnEnabling(true);
         e.SetAltButtonEnabled(false);
       },
       true, false},
      // As a form stores it: ButtonEnabled before CustomBtnEnabling.
      {"stored order", false,
       [](TOVDBButtonEdit& e) {
         // The flag has no effect on the button yet, but it must be remembered: switching on
         // custom enabling in the next call turns this button off and leaves the other on.
         e.SetButtonEnabled(false);
         e.SetCustomBtnEnabling(true);
       },
       false, true},
      // Without custom enabling a flag takes the read-only state, no button changes.
      {"flag without custom", true, [](TOVDBButtonEdit& e) { e.SetButtonEnabled(false); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFieldFixture f;
    auto* edit = new TOVDBButtonEdit(&f.form, &f.form);
    edit->SetDataSource(f.source);
    edit->SetDataField("Name");
    f.ds->Open();
    edit->SetReadOnly(c.readOnly);
    // Comes after SetReadOnly, so the flags are set on a control that already has its read-only
    // state.
    if (c.configure) c.configure(*edit);
    EXPECT_EQ(edit->Button()->isEnabled(), c.button);
    EXPECT_EQ(edit->AltButton()->isEnabled(), c.altButton);
  }

  TFieldFixture f;
  auto* edit = new TOVDBButtonEdit(&f.form, &f.form);
  edit->SetReadOnly(true);
  edit->SetButtonEnabled(false);
  EXPECT_TRUE(edit->ButtonEnabled());  // the read-only state, not the value
}

TEST(ButtonEdits, CtrlEnterFiresTheButtonClick) {
  struct Case {
    const char* what;
    std::function<TRzButtonEdit*(TForm&)> make;
    bool withHandler;
    QStringList expected;
  };
  const auto plain = [](TForm& f) -> TRzButtonEdit* { return new TOVButtonEdit(&f, &f); };
  const auto dataAware = [](TForm& f) -> TRzButtonEdit* { return new TOVDBButtonEdit(&f, &f); };
  // The plain edit reports the key and then the click. The data-aware one drops the key, but only
  // if a click handler is there to take its place.
  const Case cases[] = {
      {"plain: the key, then the click", plain, true, {"key", "click"}},
      {"data-aware: the click instead of the key", dataAware, true, {"click"}},
      {"plain without a handler", plain, false, {"key"}},
      {"data-aware without a handler", dataAware, false, {"key"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TForm form(nullptr);
    TRzButtonEdit* edit = c.make(form);
    QStringList heard;
    // The Ctrl key itself comes as a key of its own.
    edit->OnKeyDown = [&](TObject* sender, uint16_t& key, TShiftState) {
      // The key goes to the edit field inside, yet the handler must see the button edit as the
      // sender.
      EXPECT_EQ(sender, edit);
      if (key != VK_CONTROL) heard << "key";
    };
    if (c.withHandler) edit->OnButtonClick = [&](TObject*) { heard << "click"; };
    QTest::keyClick(edit->EditField(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(heard, c.expected);

    heard.clear();
    // Return without Ctrl must not click, handler or not.
    QTest::keyClick(edit->EditField(), Qt::Key_Return);
    EXPECT_EQ(heard, QStringList({"key"}));
  }
}

// A value chosen with the button, never typed: the edit field refuses every
// way of changing its text by hand, its buttons stay live and code still sets it.
TEST(ButtonEdits, WithoutKeyEditTheFieldTakesNoTypingAndTheButtonStaysLive) {
  const std::function<TRzButtonEdit*(TForm&, TFieldFixture&)> makers[] = {
      [](TForm& f, TFieldFixture&) -> TRzButtonEdit* { return new TOVButtonEdit(&f, &f); },
      [](TForm& f, TFieldFixture& fields) -> TRzButtonEdit* {
        auto* edit = new TOVDBButtonEdit(&f, &f);
        edit->SetDataSource(fields.source);
        edit->SetDataField("Name");
        fields.ds->Open();
        return edit;
      },
  };
  for (const auto& make : makers) {
    // Declared before the form, so it is destroyed after it: the data-aware edit on the form goes
    // while its data source still exists.
    TFieldFixture fields;
    TForm form(nullptr);
    TRzButtonEdit* edit = make(form, fields);
    form.show();
    edit->SetAllowKeyEdit(false);
    // Set after typing is switched off, which shows that code can still change the text.
    edit->SetText("code");
    int clicks = 0;
    edit->OnButtonClick = [&](TObject*) { ++clicks; };
    QLineEdit* field = edit->EditField();
    SCOPED_TRACE(edit->metaObject()->className());
    field->setFocus();
    // In the middle of "code", so that Backspace and Delete would both have a character to remove.
    field->setCursorPosition(2);
    QTest::keyClicks(field, "xy");
    for (auto key : {Qt::Key_Backspace, Qt::Key_Delete}) QTest::keyClick(field, key);
    // Gives Ctrl+V something to paste; with an empty clipboard the check would prove nothing.
    QApplication::clipboard()->setText("pasted");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    // On platforms with a primary selection a middle click pastes it, one more way for text to get
    // in.
    QTest::mouseClick(field, Qt::MiddleButton);
    EXPECT_EQ(edit->Text(), "code");
    // Moving still works, and the edit is not read-only: its button takes clicks.
    QTest::keyClick(field, Qt::Key_Home);
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(edit->Button()->isEnabled());
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    // One click came from the mouse and one from Ctrl+Return.
    EXPECT_EQ(clicks, 2);
    // Back on, typing works again.
    edit->SetAllowKeyEdit(true);
    field->setCursorPosition(0);
    QTest::keyClicks(field, "s");
    // "code" contains no s, so finding one means that the key got through.
    EXPECT_TRUE(edit->Text().contains('s'));
  }
}

TEST(ButtonEdits, MouseEventsOfTheEditFieldReachTheButtonEdit) {
  TForm form(nullptr);
  auto* edit = new TOVButtonEdit(&form, &form);
  form.show();
  QStringList heard;
  edit->OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int x, int y) {
    EXPECT_EQ(sender, edit);
    // Records the position as the handler gets it: a click at (5, 6) in the edit field is reported
    // with the same numbers.
    heard << QStringLiteral("down %1,%2").arg(x).arg(y);
  };
  edit->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { heard << "up"; };
  QTest::mouseClick(edit->EditField(), Qt::LeftButton, {}, QPoint(5, 6));
  EXPECT_EQ(heard, QStringList({"down 5,6", "up"}));
}

TEST(OVComboBox, ReadOnlyTakesNoInputAndARecreatedWindowKeepsTheSelection) {
  TForm form(nullptr);
  auto* combo = new TOVComboBox(&form, &form);
  combo->SetItems({"a", "b", "c"});
  combo->SetItemIndex(1);
  form.show();

  combo->SetReadOnly(true);
  EXPECT_TRUE(combo->EditPart()->isReadOnly());
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  QTest::keyClicks(combo->EditPart(), "zz");
  // Five pixels from the right edge is the drop-down arrow, which would open the list of a
  // writable combo box.
  QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, combo->height() / 2));
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "b");
  EXPECT_FALSE(combo->view()->isVisible());

  // A list has no edit part: its own keys are dropped.
  combo->SetStyle(csDropDownList);
  // Sent to the combo box itself, because this style has no edit part to send it to.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // A new edit part is read-only too.
  combo->SetStyle(csDropDown);
  // Lets events queued by the change of style run before the new edit part is looked at.
  QApplication::processEvents();
  // Asks for the edit part again. The style without one came in between, so a pointer from before
  // would not be this edit part.
  EXPECT_TRUE(combo->EditPart()->isReadOnly());
  QTest::keyClicks(combo->EditPart(), "zz");
  EXPECT_EQ(combo->Text(), "b");

  combo->SetReadOnly(false);
  // The same key that was refused above now moves the selection from 1 to 2, so read-only was what
  // held it back.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 2);

  combo->RecreateWnd();
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Items(), QStringList({"a", "b", "c"}));

  // The platform's combo box loses it.
  auto* plain = new TRzComboBox(&form, &form);
  plain->SetItems({"a", "b"});
  plain->SetItemIndex(1);
  // Shows that keeping the selection is TOVComboBox's doing: in the plain control the index falls
  // back to -1.
  plain->RecreateWnd();
  EXPECT_EQ(plain->ItemIndex(), -1);
}

}  // namespace
