/*
 * Checks the duration edit and its data-bound form, which hold a number of seconds and show it in
 * a chosen unit. Typed text stays as it is until Return or a loss of focus has it read, converted
 * to seconds and shown again in the unit; Escape discards it. The fixture is a template over the
 * edit class, so both kinds are driven by the same steps, with message dialogs recorded and
 * answered with OK.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/TestDataSet.h"
#include "tests/support/TestLocales.h"

namespace {

// The order of members matters: form comes before the controls built on it, and messages before
// the hook whose lambda fills it.
template <class Edit>
struct TDurationFixture {
  TDurationFixture() {
    form.resize(200, 100);
    other->move(0, 60);
  }
  void Focus() {
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
  }
  // Goes key by key over the selected text, so that the edit's own key handling sees the input.
  // Nothing is confirmed yet; the caller sends Return or moves the focus.
  void Type(const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  TForm form{nullptr};
  Edit* edit = new Edit(&form, &form);
  TEdit* other = new TEdit(&form, &form);
  QStringList messages;
  TModalDialogHookScope hook{[this](const TModalDialog& dialog) {
    messages << dialog.Text;
    return mrOk;
  }};
};

TEST(OVDurationEdit, ShowsTheValueInItsUnitAndReadsTypedUnits) {
  UnderBothLocales([](bool german) {
    TDurationFixture<TOVDurationEdit> f;
    EXPECT_EQ(f.edit->AsSeconds(), OVEmptyDuration);
    EXPECT_EQ(f.edit->Text(), "");
    f.edit->SetDurUnit(ovduHour);
    // 5400 seconds divided by 3600 gives the 1.50 h expected below.
    f.edit->SetAsSeconds(5400);
    EXPECT_EQ(f.edit->Text(), german ? "1,50 h" : "1.50 h");
    int changes = 0;
    f.edit->OnChange = [&](TObject*) { ++changes; };

    f.Focus();
    // A typed unit decides how the number is read, not how it is shown: 90 min is 5400 seconds and
    // appears as hours again.
    f.Type("90 min");
    EXPECT_EQ(f.edit->AsSeconds(), 5400);  // while editing, the typed text
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(f.edit->AsSeconds(), 5400);
    EXPECT_EQ(f.edit->Text(), german ? "1,50 h" : "1.50 h");

    // A number without a unit is taken in the edit's own: 2 hours are 7200 seconds, and after the
    // change to days the same 2 gives 172800.
    f.Type("2");
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(f.edit->AsSeconds(), 7200);
    f.edit->SetDurUnit(ovduDay);
    f.Type("2");
    // Losing the focus confirms the text just as Return does.
    f.other->setFocus();
    EXPECT_EQ(f.edit->AsSeconds(), 2 * 86400);
    EXPECT_EQ(f.edit->Text(), german ? "2,00 d" : "2.00 d");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(f.messages.isEmpty());

    f.edit->SetText("");
    EXPECT_EQ(f.edit->AsSeconds(), OVEmptyDuration);
    EXPECT_EQ(f.edit->Text(), "");
  });
}

TEST(OVDurationEdit, ValueIsInTheUnitAndSecondsForAuto) {
  TDurationFixture<TOVDurationEdit> f;
  f.edit->SetDurUnit(ovduMin);
  f.edit->SetValue(1.5);
  EXPECT_EQ(f.edit->AsSeconds(), 90);
  EXPECT_DOUBLE_EQ(f.edit->Value(), 1.5);
  f.edit->SetDurUnit(ovduAuto);
  // With the automatic unit the value counts seconds, although the text picks minutes for the same
  // 90 seconds.
  EXPECT_DOUBLE_EQ(f.edit->Value(), 90);
  EXPECT_EQ(f.edit->Text(), "1.50 min");
}

TEST(OVDurationEdit, AnUnknownUnitIsShownAndKeepsTheFocus) {
  TDurationFixture<TOVDurationEdit> f;
  f.edit->SetAsSeconds(60);
  f.Focus();
  f.Type("abc");
  // Leaving with text that cannot be read gives one message, brings back the last good value and
  // returns the focus.
  f.other->setFocus();
  EXPECT_EQ(f.messages, QStringList({"Invalid duration unit: abc."}));
  EXPECT_EQ(f.edit->Text(), "60.00 s");
  EXPECT_EQ(f.edit->AsSeconds(), 60);
  EXPECT_TRUE(f.edit->hasFocus());
}

TEST(OVDurationEdit, DropsTheMinusUnlessSigned) {
  TDurationFixture<TOVDurationEdit> f;
  f.Focus();
  f.Type("-5");
  QTest::keyClick(f.edit, Qt::Key_Return);
  EXPECT_EQ(f.edit->AsSeconds(), 5);
  f.edit->SetSigned(true);
  f.Type("-5");
  QTest::keyClick(f.edit, Qt::Key_Return);
  EXPECT_EQ(f.edit->AsSeconds(), -5);
  // Switching the sign off turns the stored -5 into 0, not 5; the minus is merely dropped from
  // typed text.
  f.edit->SetSigned(false);
  EXPECT_EQ(f.edit->AsSeconds(), 0);
}

TEST(OVDurationEdit, EscapeGoesBackToTheTextBeforeEditing) {
  TDurationFixture<TOVDurationEdit> f;
  f.edit->SetAsSeconds(30);
  f.Focus();
  f.Type("45");
  QTest::keyClick(f.edit, Qt::Key_Escape);
  EXPECT_EQ(f.edit->Text(), "30.00 s");
  // Leaving the edit after Escape must not bring back the abandoned 45.
  f.other->setFocus();
  EXPECT_EQ(f.edit->AsSeconds(), 30);
}

// The first row holds 5400 seconds, shown as 1.50 h, and the second a Null. The field is named
// while the data set is still closed; opening it fills the edit.
struct TDurationDataFixture : TDurationFixture<TOVDBDurationEdit> {
  TDurationDataFixture() {
    ds->columns = {{"ID", ftInteger}, {"Seconds", ftInteger}};
    ds->AddRow({1, 5400});
    ds->AddRow({2, OleVariant::Null()});
    source->SetDataSet(ds);
    edit->SetDurUnit(ovduHour);
    edit->SetDataSource(source);
    edit->SetDataField("Seconds");
  }
  TTestDataSet* ds = new TTestDataSet(&form);
  TDataSource* source = new TDataSource(&form);
};

TEST(OVDBDurationEdit, ShowsAndWritesItsField) {
  TDurationDataFixture f;
  f.ds->Open();
  EXPECT_EQ(f.edit->Text(), "1.50 h");
  f.Focus();
  f.Type("2");
  EXPECT_EQ(f.edit->Text(), "2");
  // The first keys already put the data set into edit state, before Return confirms the text.
  EXPECT_EQ(f.ds->State(), dsEdit);
  QTest::keyClick(f.edit, Qt::Key_Return);
  EXPECT_EQ(f.edit->Text(), "2.00 h");
  EXPECT_EQ(f.ds->FieldByName("Seconds")->AsInteger(), 7200);
  f.ds->Post();
  f.ds->Next();
  // The second row is Null, which shows as an empty text and not as zero hours.
  EXPECT_EQ(f.edit->Text(), "");
  EXPECT_EQ(f.edit->AsSeconds(), OVEmptyDuration);
}

TEST(OVDBDurationEdit, OnAReadOnlyFieldIsPaintedReadOnlyAndDropsKeys) {
  TDurationDataFixture f;
  f.ds->Open();
  f.ds->FieldByName("Seconds")->SetReadOnly(true);
  EXPECT_TRUE(f.edit->ReadOnly());
  EXPECT_EQ(f.edit->GetPaintColor(), GetApplicationReadOnlyColor());
  f.Focus();
  QTest::keyClicks(f.edit, "9");
  QTest::keyClick(f.edit, Qt::Key_Return);
  EXPECT_EQ(f.edit->Text(), "1.50 h");
  // The dropped key must not have started an edit of the record either.
  EXPECT_EQ(f.ds->State(), dsBrowse);
}

}  // namespace
