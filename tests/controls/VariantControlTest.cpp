/*
 * Drives a control that holds one variant and shows it in the child editor matching its current
 * type. The tests set a type, then a value, and read the result back both from the control and
 * from that editor, so the two have to agree. Each test builds its own fixture, whose form is
 * already on screen and whose hook answers modal dialogs. Checks on converted or formatted text
 * run under two locales through UnderBothLocales.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "controls/OVComboBox_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "controls/OVVariantControl_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "tests/support/TestLocales.h"

namespace {

// Member order matters. The form has to exist before the control takes it as owner and parent, and
// the message list has to outlive the hook, whose lambda appends to it; members are destroyed in
// reverse order.
struct TVariantFixture {
  // Runs after the control has been created. A Qt child reports isVisible() as true only when its
  // ancestors are shown, so without this the visibility checks on the editors would fail.
  TVariantFixture() { form.show(); }
  TForm form{nullptr};
  TOVVariantControl* control = new TOVVariantControl(&form, &form);
  QStringList messages;
  // Answers a modal dialog with mrOk instead of waiting for a user, and keeps its text so that a
  // test can assert that none came up.
  TModalDialogHookScope hook{[this](const TModalDialog& dialog) {
    messages << dialog.Text;
    return mrOk;
  }};
};

TEST(OVVariantControl, StartsAsAnEmptyStringShowingOnlyItsEditor) {
  TVariantFixture f;
  EXPECT_EQ(f.control->VariantType(), ovvtString);
  EXPECT_EQ(f.control->Width(), 100);
  EXPECT_TRUE(f.control->IsNull());
  EXPECT_TRUE(f.control->Value().IsNull());
  EXPECT_TRUE(f.control->StringEditor()->isVisible());
  EXPECT_EQ(f.control->StringEditor()->Width(), 100);
  for (QWidget* editor : std::initializer_list<QWidget*>{f.control->ListEditor(), f.control->DateEditor(),
                                                         f.control->DurationEditor(), f.control->NumberEditor(),
                                                         f.control->TextOnlyEditor()})
    EXPECT_FALSE(editor->isVisible());
}

TEST(OVVariantControl, SwitchingTheTypeConvertsTheValueOrClearsIt) {
  // The locale flag is unused because the expected texts, such as 12 and 0, hold no decimal
  // separator.
  UnderBothLocales([](bool) {
    TVariantFixture f;
    QList<TObject*> senders;
    f.control->OnChange = [&](TObject* sender) { senders << sender; };
    f.control->SetValue(OleVariant(QString("12")));
    // The sender is the inner editor, not the variant control. value(0) yields a null pointer for
    // an empty list, so a missing event fails the comparison instead of reading out of range.
    EXPECT_EQ(senders.value(0), f.control->StringEditor());
    f.control->SetVariantType(ovvtInteger);
    EXPECT_TRUE(f.control->NumberEditor()->isVisible());
    EXPECT_FALSE(f.control->StringEditor()->isVisible());
    EXPECT_EQ(f.control->NumberEditor()->Text(), "12");
    EXPECT_EQ(f.control->Value(), OleVariant(int32_t(12)));

    f.control->SetVariantType(ovvtString);
    f.control->SetValue(OleVariant(QString("abc")));
    // Text that is no number turns into 0 here, not into null.
    f.control->SetVariantType(ovvtInteger);
    EXPECT_EQ(f.control->NumberEditor()->Text(), "0");
    EXPECT_EQ(f.control->Value(), OleVariant(int32_t(0)));

    f.control->SetVariantType(ovvtDouble);
    f.control->SetValue(OleVariant(2.5));
    // The duration is a whole number, so 2.5 arrives as 2.
    f.control->SetVariantType(ovvtDuration);
    EXPECT_EQ(f.control->Value(), OleVariant(int32_t(2)));
  });
}

TEST(OVVariantControl, DatesOutsideTheRangeClear) {
  TVariantFixture f;
  f.control->SetVariantType(ovvtDateTime);
  for (const TDateTime date : {EncodeDate(1970, 1, 1), EncodeDate(2038, 12, 31)}) {
    // A valid date goes in first, so that the null afterwards shows the rejected date cleared the
    // control rather than that it was still empty.
    f.control->SetValue(OleVariant(EncodeDate(2000, 1, 1)));
    f.control->SetValue(OleVariant::FromDate(date));
    EXPECT_TRUE(f.control->IsNull());
    EXPECT_TRUE(f.control->Value().IsNull());
  }
  // A TDateTime counts days, so adding 0.5 means noon; the time of day has to survive along with
  // the date.
  f.control->SetValue(OleVariant::FromDate(EncodeDate(2000, 3, 4) + 0.5));
  EXPECT_EQ(f.control->Value(), OleVariant::FromDate(EncodeDate(2000, 3, 4) + 0.5));
  EXPECT_TRUE(f.messages.isEmpty());
}

TEST(OVVariantControl, EnumeratedFollowsItsLookupDataSet) {
  TVariantFixture f;
  f.control->SetVariantType(ovvtEnumerated);
  f.control->SetValue(OleVariant(int32_t(20)));
  EXPECT_TRUE(f.control->Value().IsNull());  // no lookup dataset

  auto* lookup = new TOVLookupDataSet(&f.form);
  lookup->AddLookupValue(10, "ten");
  lookup->AddLookupValue(20, "twenty");
  lookup->AddLookupValue(30, "thirty");
  int previousCalls = 0;
  // Installed before the control attaches to the dataset, to prove that attaching still lets an
  // existing handler run.
  lookup->OnLookupValuesChange = [&](TObject*) { ++previousCalls; };
  f.control->SetLookupDataSet(lookup);
  lookup->Open();
  EXPECT_EQ(f.control->ListEditor()->Items(), QStringList({"ten", "twenty", "thirty"}));
  f.control->SetValue(OleVariant(int32_t(20)));
  EXPECT_EQ(f.control->ListEditor()->ItemIndex(), 1);
  EXPECT_EQ(f.control->Value(), OleVariant(int32_t(20)));

  // Closing empties the list but does not lose the value: after reopening, 20 selects index 1
  // again without another SetValue.
  lookup->Close();
  EXPECT_TRUE(f.control->ListEditor()->Items().isEmpty());
  lookup->Open();
  EXPECT_EQ(f.control->ListEditor()->ItemIndex(), 1);
  EXPECT_EQ(f.control->Value(), OleVariant(int32_t(20)));
  // Open, Close and Open again account for at least three calls.
  EXPECT_GE(previousCalls, 3);

  f.control->SetLookupDataSet(nullptr);
  lookup->Close();
  EXPECT_EQ(f.control->ListEditor()->Items().size(), 0);
  // Counted afresh after detaching, so that the next Open must add exactly one call.
  const int calls = previousCalls;
  lookup->Open();
  EXPECT_EQ(previousCalls, calls + 1);  // the handler is the dataset's own again
}

TEST(OVVariantControl, ResetMinMaxRemovesTheRange) {
  TVariantFixture f;
  f.control->SetVariantType(ovvtDouble);
  f.control->SetMin(0);
  f.control->SetMax(10);
  // With the range 0 to 10, a value of 50 is pulled down to 10 rather than refused.
  f.control->SetValue(OleVariant(50.0));
  EXPECT_EQ(f.control->Value(), OleVariant(10.0));
  f.control->ResetMinMax();
  // Equal limits mean no range: after the reset the same 50 is kept unchanged.
  EXPECT_EQ(f.control->Max(), f.control->Min());
  f.control->SetValue(OleVariant(50.0));
  EXPECT_EQ(f.control->Value(), OleVariant(50.0));
}

TEST(OVVariantControl, ShowTextOnlyShowsTheTextReadOnly) {
  UnderBothLocales([](bool german) {
    TVariantFixture f;
    f.control->SetShowTextOnly(true);
    EXPECT_TRUE(f.control->TextOnlyEditor()->isVisible());
    EXPECT_TRUE(f.control->TextOnlyEditor()->ReadOnly());
    f.control->SetVariantType(ovvtDouble);
    f.control->SetValue(OleVariant(2.5));
    EXPECT_EQ(f.control->TextOnlyEditor()->Text(), german ? "2,50" : "2.50");
    f.control->SetVariantType(ovvtDuration);
    // The value is in seconds and the text in hours: 5400 / 3600 = 1.5, shown with two decimals.
    f.control->SetValue(OleVariant(int32_t(5400)));
    EXPECT_EQ(f.control->TextOnlyEditor()->Text(), german ? "1,50 h" : "1.50 h");
    // Null shows as empty text, not as a zero duration, and does not hide the text editor.
    f.control->SetValue(OleVariant::Null());
    EXPECT_EQ(f.control->TextOnlyEditor()->Text(), "");
    EXPECT_TRUE(f.control->TextOnlyEditor()->isVisible());
  });
}

TEST(OVVariantControl, TakesItsTypeFromAVariant) {
  TVariantFixture f;
  // Both integer widths map to one type, as do float and double. A boolean has no type of its own
  // and falls to string.
  const struct {
    OleVariant value;
    TOVVariantType type;
  } cases[] = {{OleVariant(int16_t(1)), ovvtInteger},    {OleVariant(int32_t(1)), ovvtInteger},
               {OleVariant(1.5f), ovvtDouble},           {OleVariant(1.5), ovvtDouble},
               {OleVariant::FromDate(40000), ovvtDateTime}, {OleVariant(QString("x")), ovvtString},
               {OleVariant(true), ovvtString}};
  for (const auto& c : cases) EXPECT_EQ(f.control->GetVariantTypeFromOleVariant(c.value), c.type);
  f.control->SetVariantTypeFromOleVariant(OleVariant(1.5));
  EXPECT_EQ(f.control->VariantType(), ovvtDouble);
  // Null says nothing about a type, so the control keeps the one it had.
  f.control->SetVariantTypeFromOleVariant(OleVariant::Null());
  EXPECT_EQ(f.control->VariantType(), ovvtDouble);
}

TEST(OVVariantControl, ReadOnlyReachesEveryEditor) {
  TVariantFixture f;
  // The type is still string here, so the flag also has to reach the hidden editors; otherwise a
  // later type change could bring up an editable one.
  f.control->SetReadOnly(true);
  EXPECT_TRUE(f.control->ReadOnly());
  EXPECT_TRUE(f.control->ListEditor()->ReadOnly());
  EXPECT_TRUE(f.control->DateEditor()->ReadOnly());
  EXPECT_TRUE(f.control->DurationEditor()->ReadOnly());
  EXPECT_TRUE(f.control->NumberEditor()->ReadOnly());
}

}  // namespace
