/*
 * Exercises the numeric edit with unit symbol and step buttons, first alone and then bound to a
 * dataset field. Values pass through a multiplier, rounding and a range on their way to the text,
 * and the tests follow them in both directions, partly under two locales because the decimal
 * separator changes. Key tests send real events to the inner edit field and count beeps, which
 * stand for refused input. The bound edit must also respect the field's type, its access flags and
 * the dataset's state.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/extras/RzButton.h"
#include "platform/vcl/extras/RzPanel.h"
#include "tests/controls/BeepCounter.h"
#include "tests/platform/vcl/TestDataSet.h"
#include "tests/support/TestLocales.h"

namespace {

struct TUnitEditFixture {
  // The second edit sits lower on the form and gives the focus somewhere to go, which is how
  // leaving the unit edit is tested.
  TUnitEditFixture() {
    form.resize(200, 100);
    other->move(0, 60);
  }
  void Show() {
    form.show();
    // Qt gives a widget the keyboard focus only in the active window, so this has to come before
    // setFocus.
    QApplication::setActiveWindow(&form);
  }
  void Focus() {
    Show();
    edit->EditField()->setFocus();
  }
  // Declared first because both edits are built with it as owner and parent.
  TForm form{nullptr};
  TOVUnitEdit* edit = new TOVUnitEdit(&form, &form);
  TEdit* other = new TEdit(&form, &form);
  TBeepCounter beeps;
};

TEST(OVUnitEdit, ShowsTheValueTimesTheMultiplierWithItsSymbol) {
  UnderBothLocales([](bool german) {
    TUnitEditFixture f;
    EXPECT_EQ(f.edit->Text(), "0");
    EXPECT_EQ(f.edit->Width(), 47);
    f.edit->SetMultiplier(100);
    f.edit->SetUnitSymbol("%");
    f.edit->SetUnitSpace(true);
    // The text shows value times multiplier, 0.25 * 100 = 25; reading divides again, so "30 %"
    // gives 0.3.
    f.edit->SetValue(0.25);
    EXPECT_EQ(f.edit->Text(), "25 %");
    f.edit->EditField()->SetText("30 %");
    EXPECT_DOUBLE_EQ(f.edit->GetValue(), 0.3);

    f.edit->SetIntegersOnly(false);
    f.edit->SetDecimals(1);
    // One decimal keeps 0.255 * 100 = 25.5 whole; the separator comes from the locale.
    f.edit->SetValue(0.255);
    EXPECT_EQ(f.edit->Text(), german ? "25,5 %" : "25.5 %");
    f.edit->SetUnitPos(uspLeft);
    EXPECT_EQ(f.edit->Text(), german ? "% 25,5" : "% 25.5");
    f.edit->SetUnitSpace(false);
    EXPECT_EQ(f.edit->Text(), german ? "%25,5" : "%25.5");

    // An unreadable text reads as the low end of the range.
    f.edit->SetMin(10);
    f.edit->EditField()->SetText("x");
    EXPECT_DOUBLE_EQ(f.edit->GetValue(), 0.1);
  });
}

TEST(OVUnitEdit, ClampsToItsRangeUnlessMinEqualsMax) {
  TUnitEditFixture f;
  // The default range is 0 to 100, so 150 and -3 are pulled to its ends.
  f.edit->SetValue(150);
  EXPECT_EQ(f.edit->Text(), "100");
  f.edit->SetValue(-3);
  EXPECT_EQ(f.edit->Text(), "0");
  // Min and Max are now both 0, which means no range at all rather than a range of one value.
  f.edit->SetMax(0);
  f.edit->SetValue(150);
  EXPECT_EQ(f.edit->Text(), "150");

  f.edit->SetMax(100);
  f.edit->SetValue(50);
  f.edit->SetMin(200);  // above Max: Max follows, which leaves no range
  EXPECT_EQ(f.edit->Max(), 200);
  EXPECT_EQ(f.edit->Text(), "50");
  // Raising Max above Min brings the range back, so the 50 that was let through is lifted to the
  // new Min of 250.
  f.edit->SetMax(300);
  f.edit->SetMin(250);
  EXPECT_EQ(f.edit->Text(), "250");
  f.edit->SetMax(260);
  f.edit->SetMin(0);
  f.edit->SetMax(-5);  // below Min: Min follows
  EXPECT_EQ(f.edit->Min(), -5);
  f.edit->SetMin(-10);
  // The range is now -10 to -5, so 0 is cut to its upper end.
  f.edit->SetValue(0);
  EXPECT_EQ(f.edit->Text(), "-5");
}

TEST(OVUnitEdit, WithoutKeyEditingOnlyStepKeysChangeTheValue) {
  TUnitEditFixture f;
  f.edit->SetValue(50);
  f.edit->SetIncrement(2);
  f.Focus();
  QTest::keyClick(f.edit->EditField(), Qt::Key_5);
  EXPECT_EQ(f.edit->Text(), "50");
  EXPECT_EQ(f.beeps.count, 1);
  QTest::keyClick(f.edit->EditField(), Qt::Key_Delete);
  EXPECT_EQ(f.edit->Text(), "50");
  EXPECT_EQ(f.beeps.count, 2);
  // An arrow steps by the increment, 50 + 2 = 52, and a page key by 10 here, five increments: 52 -
  // 10 = 42. The opposite keys then lead back to 50 without a beep.
  QTest::keyClick(f.edit->EditField(), Qt::Key_Up);
  EXPECT_EQ(f.edit->Text(), "52");
  QTest::keyClick(f.edit->EditField(), Qt::Key_PageDown);
  EXPECT_EQ(f.edit->Text(), "42");
  QTest::keyClick(f.edit->EditField(), Qt::Key_PageUp);
  QTest::keyClick(f.edit->EditField(), Qt::Key_Down);
  EXPECT_EQ(f.edit->Text(), "50");
  EXPECT_EQ(f.beeps.count, 2);

  f.edit->SetAllowKeyEdit(true);
  f.edit->EditField()->selectAll();
  // The 7 replaces the selected text; the x is refused with a beep and leaves the 7 alone.
  QTest::keyClicks(f.edit->EditField(), "7x");
  EXPECT_EQ(f.edit->Text(), "7");
  EXPECT_EQ(f.beeps.count, 3);
}

TEST(OVUnitEdit, ItsKeyEventsComeFirstWithTheUnitEditAsSender) {
  TUnitEditFixture f;
  f.edit->SetValue(5);
  QStringList events;
  f.edit->OnKeyDown = [&](TObject* sender, uint16_t& key, TShiftState) {
    EXPECT_EQ(sender, f.edit);
    events << QString("down %1").arg(key);
    // Clearing the key ends its handling, so the value stays 5; the key-up event still arrives.
    if (key == VK_UP) key = 0;  // taken: no step
  };
  f.edit->OnKeyPress = [&](TObject* sender, QChar& key) {
    EXPECT_EQ(sender, f.edit);
    events << QString("press %1").arg(key);
    // Key editing is off by default, so the 5 would beep if the handler didn't clear it.
    key = QChar();  // taken: no beep
  };
  f.edit->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { events << QString("up %1").arg(key); };
  f.Focus();
  QTest::keyClick(f.edit->EditField(), Qt::Key_Up);
  QTest::keyClick(f.edit->EditField(), Qt::Key_5);
  EXPECT_EQ(f.edit->Text(), "5");
  EXPECT_EQ(f.beeps.count, 0);
  // 38 is the virtual key code of the up arrow and 53 that of the digit 5. The arrow yields no
  // character and so no press event.
  EXPECT_EQ(events, QStringList({"down 38", "up 38", "down 53", "press 5", "up 53"}));
}

TEST(OVUnitEdit, IntegersOnlyRefusesTheDecimalSeparatorAndRounds) {
  UnderBothLocales([](bool german) {
    TUnitEditFixture f;
    const QString separator = german ? "," : ".";
    f.edit->SetAllowKeyEdit(true);
    f.Focus();
    f.edit->EditField()->selectAll();
    // The separator is refused with one beep while the digits pass, so the field ends up with 26,
    // not 2.6.
    QTest::keyClicks(f.edit->EditField(), "2" + separator + "6");
    EXPECT_EQ(f.edit->Text(), "26");
    EXPECT_EQ(f.beeps.count, 1);

    f.edit->SetIntegersOnly(false);
    f.edit->SetDecimals(1);
    f.edit->EditField()->selectAll();
    QTest::keyClicks(f.edit->EditField(), "2" + separator + "6");
    EXPECT_EQ(f.edit->Text(), "2" + separator + "6");
    EXPECT_EQ(f.beeps.count, 1);
    // Leaving the field takes over the typed 2.6 first; turning IntegersOnly on then sets the
    // decimals to 0 and rounds to 3.
    f.other->setFocus();
    f.edit->SetIntegersOnly(true);
    EXPECT_EQ(f.edit->Decimals(), 0);
    EXPECT_EQ(f.edit->Text(), "3");
  });
}

TEST(OVUnitEdit, ReadOnlyBeepsOnStepsWithItsButtonsDisabled) {
  TUnitEditFixture f;
  f.edit->SetValue(5);
  f.edit->SetReadOnly(true);
  EXPECT_FALSE(f.edit->UpButton()->isEnabled());
  EXPECT_FALSE(f.edit->DownButton()->isEnabled());
  EXPECT_TRUE(f.edit->EditField()->isReadOnly());
  EXPECT_EQ(f.edit->EditField()->GetPaintColor(), GetApplicationReadOnlyColor());
  f.Focus();
  // Disabled buttons don't stop the keyboard, so the step itself must be refused, with a beep.
  QTest::keyClick(f.edit->EditField(), Qt::Key_Up);
  EXPECT_EQ(f.edit->Text(), "5");
  EXPECT_EQ(f.beeps.count, 1);

  f.edit->SetReadOnly(false);
  EXPECT_TRUE(f.edit->UpButton()->isEnabled());
  f.edit->SetEnabled(false);
  EXPECT_FALSE(f.edit->UpButton()->isEnabled());
  EXPECT_FALSE(f.edit->EditField()->isEnabled());
}

TEST(OVUnitEdit, OnChangingStopsAStepAndThenNoClickFollows) {
  TUnitEditFixture f;
  f.edit->SetValue(5);
  bool allow = false;
  QStringList events;
  // The handler answers through its reference argument and reads allow at call time, so the same
  // handler first blocks and later permits a step.
  f.edit->OnChanging = [&](TObject*, bool& allowChange) {
    events << "changing";
    allowChange = allow;
  };
  f.edit->OnClick = [&](TObject*, TUDBtnType button) { events << (button == btNext ? "up" : "down"); };
  f.Show();
  QTest::mouseClick(f.edit->UpButton(), Qt::LeftButton);
  EXPECT_EQ(f.edit->Text(), "5");
  EXPECT_EQ(events, QStringList({"changing"}));
  allow = true;
  QTest::mouseClick(f.edit->DownButton(), Qt::LeftButton);
  EXPECT_EQ(f.edit->Text(), "4");
  // The blocked step left one "changing" and no click; the permitted one adds "changing" and then
  // "down", after 5 went to 4.
  EXPECT_EQ(events, QStringList({"changing", "changing", "down"}));
  // The press put the focus into the edit field.
  EXPECT_TRUE(f.edit->EditField()->hasFocus());
}

TEST(OVUnitEdit, LaysOutItsChildrenForItsHeight) {
  TUnitEditFixture f;
  f.edit->SetBounds(0, 0, 80, 30);
  EXPECT_EQ(f.edit->UpButton()->geometry(), QRect(1, 2, 17, 13));
  EXPECT_EQ(f.edit->DownButton()->geometry(), QRect(1, 15, 17, 13));
  // The panel is 3 wider than its buttons, 17 + 3 = 20, and sits at the right edge, 80 - 20 = 60.
  // The edit field is 62 wide and reaches 2 under it.
  EXPECT_EQ(f.edit->ButtonPanel()->geometry(), QRect(60, 0, 20, 30));
  EXPECT_EQ(f.edit->EditField()->geometry(), QRect(0, 0, 62, 30));
  f.edit->SetButtonWidth(20);
  EXPECT_EQ(f.edit->ButtonPanel()->geometry(), QRect(57, 0, 23, 30));
  // A height of 3 is too small for a line of text, so it is raised to the font height plus 5.
  f.edit->SetHeight(3);
  EXPECT_EQ(f.edit->Height(), QFontMetrics(f.edit->font()).height() + 5);

  f.edit->SetShowButtons(false);
  EXPECT_FALSE(f.edit->ButtonPanel()->isVisibleTo(f.edit));
  EXPECT_EQ(f.edit->EditField()->width(), 80);
}

TEST(OVUnitEdit, LeavingReformatsOrKeepsTheFocusOnAnUnreadableText) {
  TUnitEditFixture f;
  QStringList messages;
  // Answers dialogs in code; a real modal one would block the run.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    messages << dialog.Text;
    return mrOk;
  });
  f.edit->SetAllowKeyEdit(true);
  f.edit->SetUnitSymbol("d");
  f.Focus();
  // 150 is readable but above 100, so leaving corrects it silently and adds the unit again.
  f.edit->EditField()->setText("150d");
  f.other->setFocus();
  EXPECT_EQ(f.edit->Text(), "100d");
  EXPECT_TRUE(messages.isEmpty());

  f.edit->EditField()->setFocus();
  // The unit is stripped before conversion, so the message quotes 1-2 without the d. The focus
  // returns so the text can be corrected.
  f.edit->EditField()->setText("1-2d");
  f.other->setFocus();
  EXPECT_EQ(messages, QStringList({"'1-2' is not a valid floating point value"}));
  EXPECT_TRUE(f.edit->EditField()->hasFocus());
}

// A dataset with an integer, a float and a string field.
struct TUnitDataFixture {
  // The dataset stays closed, so a test can connect its edit before or after opening it.
  TUnitDataFixture() {
    ds->columns = {{"ID", ftInteger}, {"Amount", ftFloat}, {"Name", ftString}};
    ds->AddRow({1, 2.5, QString("x")});
    source->SetDataSet(ds);
  }
  TForm form{nullptr};
  TTestDataSet* ds = new TTestDataSet(&form);
  TDataSource* source = new TDataSource(&form);
};

TEST(OVDBUnitEdit, RefusesAFieldThatIsNotNumeric) {
  const QString message = GetResMsg(14620);
  EXPECT_EQ(message,
            "TOVDBUnitEdit.DataField can only connect to fields of type ftSmallInt, ftInteger, ftWord or ftFloat.");
  TUnitDataFixture f;
  auto* edit = new TOVDBUnitEdit(&f.form, &f.form);
  edit->SetDataSource(f.source);
  f.ds->Open();
  // Caught by hand because the message text is compared too, not just the type.
  try {
    edit->SetDataField("Name");
    ADD_FAILURE() << "no error";
  } catch (const EInvalidFieldType& error) {
    EXPECT_EQ(error.Message(), message);
  }
  f.ds->Close();
  // Checked again when the link becomes active.
  EXPECT_THROW(f.ds->Open(), EInvalidFieldType);
}

TEST(OVDBUnitEdit, FollowsItsFieldAndWritesSteps) {
  TUnitDataFixture f;
  TBeepCounter beeps;
  auto* edit = new TOVDBUnitEdit(&f.form, &f.form);
  edit->SetIntegersOnly(false);
  edit->SetDecimals(1);
  edit->SetDataSource(f.source);
  edit->SetDataField("Amount");
  f.ds->Open();
  EXPECT_EQ(edit->Text(), "2.5");
  int clicks = 0;
  edit->OnClick = [&](TObject*, TUDBtnType) { ++clicks; };
  // A step puts the dataset into edit mode by itself, 2.5 + 1 = 3.5, and Post stores it. Called
  // from code, it raises no OnClick.
  edit->UpClick(1);
  EXPECT_EQ(f.ds->State(), dsEdit);
  EXPECT_EQ(edit->Text(), "3.5");
  EXPECT_EQ(clicks, 0);
  f.ds->Post();
  EXPECT_DOUBLE_EQ(f.ds->FieldByName("Amount")->AsFloat(), 3.5);

  // The field's own flags reach the edit while the dataset is open: read-only locks buttons and
  // text, and an invisible field shows the denied colour.
  f.ds->FieldByName("Amount")->SetReadOnly(true);
  EXPECT_FALSE(edit->UpButton()->isEnabled());
  EXPECT_TRUE(edit->EditField()->isReadOnly());
  EXPECT_EQ(edit->EditField()->GetPaintColor(), GetApplicationReadOnlyColor());
  f.ds->FieldByName("Amount")->SetReadOnly(false);
  f.ds->FieldByName("Amount")->SetVisible(false);
  EXPECT_EQ(edit->EditField()->GetPaintColor(), GetApplicationDeniedColor());

  edit->SetReadOnly(true);
  // The edit's own read-only flag must stop the step before the dataset enters edit mode, so the
  // state stays dsBrowse and one beep is heard.
  edit->UpClick(1);
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(f.ds->State(), dsBrowse);
}

}  // namespace
