// The field classes on the in-memory test dataset: values and texts of every
// type under two locales, conversion errors, text events, calculated and
// lookup fields, FieldValues, Locate and Lookup.

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <cmath>

#include "platform/com/Variant.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Runs the action and turns a platform Exception into "Class: message", so one comparison checks
// both the type and the wording. An exception that does not derive from Exception passes through
// and fails the test. "no error" is what a failed comparison shows when the action raised nothing.
QString MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.ClassName() + ": " + e.Message();
  }
  return "no error";
}

// The name is a QLocale name such as "de_DE". The result takes effect only once it is given to a
// TFormatSettingsScope.
TFormatSettings Locale(const char* name) { return TFormatSettings::FromLocale(QLocale(QString::fromLatin1(name))); }

// A dataset of one row whose columns are given; it frees itself.
struct TOneRow {
  // The initializer of ds runs before this body, although the member is declared further down, so
  // ds can be used here. The row is added without values, and its fields read as null until a test
  // fills them.
  explicit TOneRow(std::vector<TTestColumn> columns) {
    ds->columns = std::move(columns);
    ds->AddRow({});
  }
  ~TOneRow() { ds->Free(); }
  TTestDataSet* ds = new TTestDataSet;
};

// A date counts whole days and a time is the fraction of a day, so the two can be added to give a
// moment. 13:45:30 is 49530 of 86400 seconds, about 0.573.
const TDateTime kDate = EncodeDate(2024, 3, 5);
const TDateTime kTime = EncodeTime(13, 45, 30, 0);

// Each case makes two trips: the value is written and read back, then the field is cleared and
// filled again from its own edit text. Both must end at the same value under both locales, so what
// Text gives, SetText has to understand.
TEST(FieldsTest, EveryTypeRoundTripsThroughItsFieldAndItsText) {
  struct Case {
    TFieldType type;
    const char* className;
    OleVariant value;
    // The type that Value() reports, which can differ from the one written: an int16_t comes back
    // as varInteger, as do the values of the Word and Integer fields.
    TVarType varType;
    QString enDisplay, enEdit;  // the edit text is what SetText reads back
    QString deDisplay, deEdit;
  };
  // TCurrency holds ten-thousandths, so 12345000 is 1234.50. Currency is the one type here whose
  // two texts differ: the display text has the symbol and the thousands separators, the edit text
  // has neither.
  const Case cases[] = {
      {ftString, "TStringField", "Grüße", varOleStr, "Grüße", "Grüße", "Grüße", "Grüße"},
      {ftSmallint, "TSmallintField", int16_t(-1234), varInteger, "-1234", "-1234", "-1234", "-1234"},
      {ftInteger, "TIntegerField", 1234567, varInteger, "1234567", "1234567", "1234567", "1234567"},
      {ftWord, "TWordField", 65535, varInteger, "65535", "65535", "65535", "65535"},
      {ftBoolean, "TBooleanField", true, varBoolean, "True", "True", "True", "True"},
      {ftFloat, "TFloatField", 1234.5, varDouble, "1234.5", "1234.5", "1234,5", "1234,5"},
      {ftCurrency, "TCurrencyField", TCurrency{12345000}, varCurrency, "$1,234.50", "1234.50", "1.234,50 €",
       "1234,50"},
      {ftDate, "TDateField", OleVariant::FromDate(kDate), varDate, "3/5/24", "3/5/24", "05.03.24",
       "05.03.24"},
      {ftTime, "TTimeField", OleVariant::FromDate(kTime), varDate, "1:45:30 PM", "1:45:30 PM", "13:45:30",
       "13:45:30"},
      {ftDateTime, "TDateTimeField", OleVariant::FromDate(kDate + kTime), varDate, "3/5/24 1:45:30 PM",
       "3/5/24 1:45:30 PM", "05.03.24 13:45:30", "05.03.24 13:45:30"},
  };
  for (const char* locale : {"en_US", "de_DE"}) {
    // Lives for one pass of the outer loop, so that all cases of a locale are formatted and parsed
    // by the same settings.
    TFormatSettingsScope scope(Locale(locale));
    const bool de = QString::fromLatin1(locale) == "de_DE";
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << locale << " " << c.className);
      // A new dataset for each case, so that no value or field of the case before it is left over.
      TOneRow one({{"F", c.type}});
      TTestDataSet* ds = one.ds;
      ds->Open();
      TField* field = ds->FieldByName("F");
      EXPECT_EQ(field->ClassName(), c.className);
      EXPECT_TRUE(field->IsNull());
      EXPECT_TRUE(field->Value().IsNull());
      EXPECT_EQ(field->DisplayText(), "");

      ds->Edit();
      field->SetValue(c.value);
      ds->Post();
      // Checked apart from the value, because the comparison in the next line is with the variant
      // as it was written and not with the type that is expected back.
      EXPECT_EQ(field->Value().VarType(), c.varType);
      EXPECT_TRUE(field->Value() == c.value) << field->AsString().toStdString();
      EXPECT_EQ(field->DisplayText(), de ? c.deDisplay : c.enDisplay);
      const QString edit = de ? c.deEdit : c.enEdit;
      EXPECT_EQ(field->Text(), edit);

      // Back through the edit text.
      ds->Edit();
      // Without clearing first, a SetText that did nothing would go unnoticed, since the field
      // would still hold the value written above.
      field->Clear();
      EXPECT_TRUE(field->IsNull());
      field->SetText(edit);
      ds->Post();
      EXPECT_TRUE(field->Value() == c.value) << field->AsString().toStdString();
      EXPECT_EQ(field->Text(), edit);
    }
  }
}

// Neither field shows its contents as display text. It shows the name of its type, and the case of
// the letters tells whether there is data: "(Memo)" while null, "(MEMO)" once filled.
TEST(FieldsTest, MemoAndBlobKeepTheirDataAndNameTheirType) {
  TOneRow one({{"Memo", ftMemo}, {"Blob", ftBlob}});
  one.ds->Open();
  auto* memo = static_cast<TMemoField*>(one.ds->FieldByName("Memo"));
  auto* blob = static_cast<TBlobField*>(one.ds->FieldByName("Blob"));
  EXPECT_EQ(memo->ClassName(), "TMemoField");
  EXPECT_EQ(blob->ClassName(), "TBlobField");
  EXPECT_EQ(memo->DisplayText(), "(Memo)");
  EXPECT_EQ(blob->DisplayText(), "(Blob)");

  one.ds->Edit();
  memo->SetText("Zeile 1\nZeile 2 – ü");
  // The length is given because the data begins with a zero byte, which would end a plain C
  // string. The zero must survive the way into the row and back.
  blob->SetAsBytes(QByteArray("\x00\x01\xff", 3));
  one.ds->Post();
  EXPECT_EQ(memo->AsString(), "Zeile 1\nZeile 2 – ü");
  EXPECT_EQ(memo->Value().VarType(), varOleStr);
  EXPECT_EQ(memo->DisplayText(), "(MEMO)");
  EXPECT_EQ(blob->AsBytes(), QByteArray("\x00\x01\xff", 3));
  // A blob reads as a variant array of bytes, while the memo reads as an ordinary string.
  EXPECT_EQ(blob->Value().VarType(), varArray | varByte);
  EXPECT_EQ(blob->Text(), "(BLOB)");
}

// The whole test stays in one edit that is never posted, so each read sees what was just written
// to the record being edited.
TEST(FieldsTest, ConversionsBetweenTypes) {
  TFormatSettingsScope scope(Locale("en_US"));
  TOneRow one({{"S", ftString}, {"I", ftInteger}, {"F", ftFloat}, {"B", ftBoolean}, {"D", ftDateTime}});
  TTestDataSet* ds = one.ds;
  ds->Open();
  ds->Edit();
  TField* s = ds->FieldByName("S");
  TField* i = ds->FieldByName("I");
  TField* f = ds->FieldByName("F");
  TField* b = ds->FieldByName("B");
  TField* d = ds->FieldByName("D");

  s->SetAsInteger(42);
  EXPECT_EQ(s->AsString(), "42");
  EXPECT_EQ(s->AsFloat(), 42.0);
  // A string field stores a Boolean as the single letter "T" and reads that letter back as true.
  // It also understands words, as "no" shows below.
  s->SetAsBoolean(true);
  EXPECT_EQ(s->AsString(), "T");
  EXPECT_TRUE(s->AsBoolean());
  s->SetAsString("no");
  EXPECT_FALSE(s->AsBoolean());
  // The column names no size and gets 40 characters. The longer text is cut without an error.
  s->SetAsString(QString(50, u'x'));
  EXPECT_EQ(s->AsString().size(), 40) << "cut to the field's size";

  // The half goes up to 3, where rounding to the nearest even number would give 2. The float field
  // further down rounds in the same way when it is read as an integer: 2.6 gives 3.
  i->SetAsFloat(2.5);
  EXPECT_EQ(i->AsInteger(), 3) << "rounded";
  i->SetValue("17");
  EXPECT_EQ(i->AsInteger(), 17);
  // 17 becomes 170000, since a currency counts in ten-thousandths.
  EXPECT_EQ(i->AsCurrency(), TCurrency{170000});

  f->SetAsInteger(7);
  EXPECT_EQ(f->AsFloat(), 7.0);
  f->SetAsFloat(2.6);
  EXPECT_EQ(f->AsInteger(), 3);
  f->SetValue("1.25");
  EXPECT_EQ(f->AsFloat(), 1.25);

  // A date-time field takes a plain number as a count of days, so writing kDate as a float stores
  // the same date.
  d->SetAsFloat(kDate);
  EXPECT_EQ(d->AsDateTime(), kDate);
  b->SetValue(1);
  EXPECT_TRUE(b->AsBoolean());

  // A null field reads as nothing in every type.
  i->Clear();
  EXPECT_EQ(i->AsInteger(), 0);
  EXPECT_EQ(i->AsString(), "");
  d->Clear();
  EXPECT_EQ(d->AsDateTime(), 0.0);
  // Writing Null through SetValue has the same effect as Clear: the field is null and reads as
  // false.
  b->SetValue(OleVariant::Null());
  EXPECT_FALSE(b->AsBoolean());
  EXPECT_TRUE(b->IsNull());
}

// Every case breaks one rule of one field, and the full message is compared, including the field's
// name or the range that it quotes.
TEST(FieldsTest, BadValuesRaiseThePlatformsTextsAndLeaveTheValue) {
  TFormatSettingsScope scope(Locale("en_US"));
  struct Case {
    const char* field;
    // Usually a write, but one case only reads: asking a Boolean field for a date is refused with
    // the same kind of message as writing a Boolean to a date field.
    std::function<void(TField*)> write;
    QString message;
  };
  // SetText and SetValue refuse a bad integer with the same message. Ranges come from the type
  // (-32768 to 32767 for Small) or from the limits set on the field (1 to 10 for Ranged, so 11
  // fails). A date that cannot be read is the exception: it raises EConvertError and does not name
  // the field.
  const Case cases[] = {
      {"Qty", [](TField* f) { f->SetText("12x"); },
       "EDatabaseError: '12x' is not a valid integer value for field 'Qty'"},
      {"Qty", [](TField* f) { f->SetValue("abc"); },
       "EDatabaseError: 'abc' is not a valid integer value for field 'Qty'"},
      {"Price", [](TField* f) { f->SetText("1.2.3"); },
       "EDatabaseError: '1.2.3' is not a valid floating point value for field 'Price'"},
      {"Flag", [](TField* f) { f->SetText("maybe"); },
       "EDatabaseError: 'maybe' is not a valid boolean value for field 'Flag'"},
      {"Small", [](TField* f) { f->SetAsInteger(40000); },
       "EDatabaseError: 40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767"},
      {"Count", [](TField* f) { f->SetText("-1"); },
       "EDatabaseError: -1 is not a valid value for field 'Count'. The allowed range is 0 to 65535"},
      {"Ranged", [](TField* f) { f->SetAsInteger(11); },
       "EDatabaseError: 11 is not a valid value for field 'Ranged'. The allowed range is 1 to 10"},
      {"Qty", [](TField* f) { f->SetAsFloat(1e12); },
       "EDatabaseError: 1000000000000 is not a valid value for field 'Qty'. The allowed range is -2147483648 to "
       "2147483647"},
      {"Flag", [](TField* f) { f->AsDateTime(); }, "EDatabaseError: Cannot access field 'Flag' as type TDateTime"},
      {"Day", [](TField* f) { f->SetText("13/45/2024"); }, "EConvertError: '13/45/2024' is not a valid date"},
      {"Day", [](TField* f) { f->SetAsBoolean(true); }, "EDatabaseError: Cannot access field 'Day' as type Boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    TOneRow one({{"Qty", ftInteger}, {"Price", ftFloat}, {"Flag", ftBoolean}, {"Small", ftSmallint},
                 {"Count", ftWord}, {"Ranged", ftInteger}, {"Day", ftDate}});
    TTestDataSet* ds = one.ds;
    // The values follow the order of the columns, from Qty to Day. Each is valid for its field,
    // and the 5 for Ranged lies within the limits set below.
    ds->rows[0].values = {5, 2.5, true, 3, 4, 5, OleVariant::FromDate(kDate)};
    ds->Open();
    // The cast is needed to reach SetMinValue and SetMaxValue. The limits are set for every case,
    // though only the case on Ranged depends on them.
    auto* ranged = static_cast<TIntegerField*>(ds->FieldByName("Ranged"));
    ranged->SetMinValue(1);
    ranged->SetMaxValue(10);
    TField* field = ds->FieldByName(c.field);
    // Kept as a variant, so that one comparison serves fields of every type.
    const OleVariant before = field->Value();
    ds->Edit();
    EXPECT_EQ(MessageOf([&] { c.write(field); }), c.message);
    // Read while the dataset is still editing. After Cancel the old value would be back in any
    // case, and the check would no longer show that the refused write itself changed nothing.
    EXPECT_TRUE(field->Value() == before);
    ds->Cancel();
  }
}

// The display values are a pair "true text;false text". Reading accepts the beginning of either
// one in any case, so "n" stands for "No" and "YE" for "Yes".
TEST(FieldsTest, BooleanDisplayValues) {
  TOneRow one({{"Flag", ftBoolean}});
  one.ds->Open();
  auto* flag = static_cast<TBooleanField*>(one.ds->FieldByName("Flag"));
  flag->SetDisplayValues("Yes;No");
  one.ds->Edit();
  struct Case {
    QString text;
    OleVariant expected;  // Null: cleared
    QString shown;
  };
  for (const Case& c : {Case{"n", false, "No"}, Case{"YE", true, "Yes"}, Case{"", OleVariant::Null(), ""}}) {
    SCOPED_TRACE(c.text.toStdString());
    // The cases run one after the other in the same edit, each replacing the value left by the one
    // before.
    flag->SetText(c.text);
    EXPECT_TRUE(flag->Value() == c.expected);
    EXPECT_EQ(flag->DisplayText(), c.shown);
  }
  // An empty text stands for the value whose text is empty.
  flag->SetDisplayValues(";Off");
  flag->SetText("");
  EXPECT_TRUE(flag->AsBoolean());
  EXPECT_EQ(flag->DisplayText(), "");
  flag->SetDisplayValues("");
  EXPECT_EQ(flag->DisplayText(), "True");
}

// Covers what decides a field's text, from the weakest to the strongest: the precision, the
// currency setting, the display and edit formats, and last the OnGetText and OnSetText handlers.
TEST(FieldsTest, FormatsAndTextEvents) {
  TFormatSettingsScope scope(Locale("en_US"));
  TOneRow one({{"Qty", ftInteger}, {"Price", ftFloat}, {"Day", ftDateTime}, {"Name", ftString}});
  TTestDataSet* ds = one.ds;
  ds->rows[0].values = {1234, 1234.567, OleVariant::FromDate(kDate + kTime), "a"};
  ds->Open();
  auto* qty = static_cast<TIntegerField*>(ds->FieldByName("Qty"));
  auto* price = static_cast<TFloatField*>(ds->FieldByName("Price"));
  auto* day = static_cast<TDateTimeField*>(ds->FieldByName("Day"));
  TField* name = ds->FieldByName("Name");
  EXPECT_EQ(qty->Alignment(), taRightJustify);
  EXPECT_EQ(name->Alignment(), taLeftJustify);

  qty->SetDisplayFormat("#,##0 pcs");
  EXPECT_EQ(qty->DisplayText(), "1,234 pcs");
  EXPECT_EQ(qty->Text(), "1,234 pcs") << "the display format edits without an edit format";
  // Once there is an edit format, the text for editing loses the separator and the unit, while the
  // display format stays as it was.
  qty->SetEditFormat("0");
  EXPECT_EQ(qty->Text(), "1234");

  // Precision counts significant digits and not decimals, so 1234.567 with five digits gives
  // 1234.6.
  price->SetPrecision(5);
  EXPECT_EQ(price->DisplayText(), "1234.6");
  price->SetPrecision(15);
  // As a currency the number is shown with symbol, separators and two decimals. The edit text
  // keeps the two decimals only: 1234.57.
  price->SetCurrency(true);
  EXPECT_EQ(price->DisplayText(), "$1,234.57");
  EXPECT_EQ(price->Text(), "1234.57");
  // A display format wins over the currency setting: one decimal, and no symbol.
  price->SetDisplayFormat("0.0");
  EXPECT_EQ(price->DisplayText(), "1234.6");

  // Here "mm" is the month and "nn" the minutes. Unlike the integer field above, the date field
  // does not use its display format for editing: Text stays in the form of the locale.
  day->SetDisplayFormat("yyyy-mm-dd hh:nn");
  EXPECT_EQ(day->DisplayText(), "2024-03-05 13:45");
  EXPECT_EQ(day->Text(), "3/5/24 1:45:30 PM");

  QStringList heard;
  // Serves both DisplayText and Text, with displayText telling them apart. The handler reads
  // AsString, which does not go through OnGetText; asking for the display text in here would call
  // the handler again.
  name->OnGetText = [&](TField* sender, QString& text, bool displayText) {
    heard << (displayText ? "display" : "edit");
    text = "<" + sender->AsString() + ">";
  };
  // With a handler in place, storing the text is the handler's task. It must write through
  // SetAsString or the like, because SetText would lead back here.
  name->OnSetText = [](TField* sender, const QString& text) { sender->SetAsString(text.toUpper()); };
  EXPECT_EQ(name->DisplayText(), "<a>");
  EXPECT_EQ(name->Text(), "<a>");
  // Exactly one call for each text that was asked for, in that order.
  EXPECT_EQ(heard, (QStringList{"display", "edit"}));
  ds->Edit();
  name->SetText("b");
  EXPECT_EQ(name->AsString(), "B");
}

// A write runs OnValidate, then stores the value, then runs OnChange. An exception in OnValidate
// ends it before the value is stored.
TEST(FieldsTest, ValidateSeesTheNewValueAndChangeFollowsTheWrite) {
  TOneRow one({{"Qty", ftInteger}});
  TTestDataSet* ds = one.ds;
  ds->rows[0].values = {1};
  ds->Open();
  TField* qty = ds->FieldByName("Qty");
  QStringList log;
  // While this runs the field already reads as the new value, so the handler can check it through
  // the usual accessors. Raising is how it refuses the value.
  qty->OnValidate = [&](TField* f) {
    log << "validate " + f->AsString();
    if (f->AsInteger() < 0) DatabaseError("no negative quantities");
  };
  qty->OnChange = [&](TField* f) { log << "change " + f->AsString(); };
  ds->Edit();
  qty->SetAsInteger(5);
  EXPECT_EQ(log, (QStringList{"validate 5", "change 5"}));
  log.clear();
  EXPECT_EQ(MessageOf([&] { qty->SetAsInteger(-3); }), "EDatabaseError: no negative quantities");
  // No "change -3" follows, and the field still holds the 5 of the write before.
  EXPECT_EQ(log, QStringList{"validate -3"});
  EXPECT_EQ(qty->AsInteger(), 5);
}

// ---- Calculated fields

class CalcFieldsTest : public ::testing::Test {
 protected:
  // Six rows with Qty 10 to 60, and a field object made by hand for each column. The calculated
  // fields that the tests add later join these two.
  void SetUp() override {
    ds->SetName("Orders");
    ds->columns = {{"ID", ftInteger}, {"Qty", ftInteger}};
    for (int i = 1; i <= 6; ++i) ds->AddRow({i, i * 10});
    for (const char* name : {"ID", "Qty"}) {
      auto* field = new TIntegerField(ds);
      field->SetFieldName(name);
      field->SetDataSet(ds);
    }
  }
  void TearDown() override { ds->Free(); }
  // Makes a field of class T that has no column in the dataset. Kind and size are set before the
  // field joins the dataset, so it arrives complete. A size of 0 keeps the one the class starts
  // with. Call it before Open, as the tests do.
  template <class T>
  T* AddCalc(const char* name, int size = 0) {
    auto* field = new T(ds);
    field->SetFieldName(name);
    field->SetFieldKind(fkCalculated);
    if (size) field->SetSize(size);
    field->SetDataSet(ds);
    return field;
  }
  // Reads from the current record, so the result changes as the dataset moves.
  int Of(const char* name) const { return ds->FieldByName(name)->AsInteger(); }

  TTestDataSet* ds = new TTestDataSet;
};

// The total has to be right wherever the dataset goes: forwards, backwards, during an edit, after
// Cancel and after Post.
TEST_F(CalcFieldsTest, RecomputedOnScrollAndAfterEdits) {
  TIntegerField* total = AddCalc<TIntegerField>("Total");
  // The dataset is in the state dsCalcFields while the handler runs, and that is what allows the
  // write to the total. The same write in browse state is refused at the end of the test.
  ds->OnCalcFields = [&](TDataSet* d) {
    EXPECT_EQ(d->State(), dsCalcFields);
    total->SetAsInteger(d->FieldByName("Qty")->AsInteger() * 2);
  };
  TDataSource source(nullptr);
  source.SetDataSet(ds);
  // Three rows for six records, so several records are buffered at once and the buffers are used
  // again while scrolling. A total kept once for the dataset, and not for each record, would give
  // wrong numbers here.
  TRecordingLink link(3);
  link.SetDataSource(&source);
  ds->Open();
  // A calculated field has no column and therefore no column number.
  EXPECT_EQ(total->FieldNo(), -1);
  std::vector<int> totals;
  for (ds->First(); !ds->Eof(); ds->Next()) totals.push_back(Of("Total"));
  EXPECT_EQ(totals, (std::vector<int>{20, 40, 60, 80, 100, 120}));
  for (ds->Last(); !ds->Bof(); ds->Prior()) EXPECT_EQ(Of("Total"), Of("Qty") * 2);

  ds->First();
  ds->Edit();
  ds->FieldByName("Qty")->SetAsInteger(7);
  EXPECT_EQ(Of("Total"), 14) << "a field change computes the record again";
  // The old Qty of 10 returns, and the total has to follow it back to 20.
  ds->Cancel();
  EXPECT_EQ(Of("Total"), 20);
  ds->Edit();
  ds->FieldByName("Qty")->SetAsInteger(8);
  ds->Post();
  EXPECT_EQ(Of("Total"), 16);
  EXPECT_EQ(MessageOf([&] { total->SetValue(1); }), "EDatabaseError: Orders: Dataset not in edit or insert mode");
}

// Calculated values are kept in an area of their own behind each record. Each type must come back
// from there unchanged, apart from what its own rules cut off.
TEST_F(CalcFieldsTest, EveryTypeKeepsItsValueInTheCalculatedArea) {
  auto* text = AddCalc<TStringField>("Text", 4);
  auto* small = AddCalc<TSmallintField>("Small");
  auto* flag = AddCalc<TBooleanField>("Flag");
  auto* number = AddCalc<TFloatField>("Number");
  auto* money = AddCalc<TCurrencyField>("Money");
  auto* day = AddCalc<TDateField>("Day");
  auto* moment = AddCalc<TDateTimeField>("Moment");
  auto* left = AddCalc<TIntegerField>("Left");  // never given a value
  ds->OnCalcFields = [&](TDataSet*) {
    text->SetAsString("Zähler");
    small->SetAsInteger(-7);
    flag->SetAsBoolean(true);
    number->SetAsFloat(0.1);
    money->SetValue(TCurrency{123456});
    // Both fields are given date and time. The date field drops the time, so it reads as kDate
    // alone, while Moment keeps both.
    day->SetAsDateTime(kDate + kTime);
    moment->SetAsDateTime(kDate + kTime);
  };
  ds->Open();
  // The terms stand in the order in which the fields were added, from Text to Left: 11 + 5 + 3 + 4
  // * 9 + 5 = 60. A Smallint takes as much room as an Integer. Changing a field above means
  // changing its term here.
  EXPECT_EQ(ds->CalcFieldsSize(), (2 * 4 + 2 + 1) + 5 + 3 + 9 + 9 + 9 + 9 + 5);
  // Size 4 cuts the six letters of "Zähler", in the calculated area just as in a column.
  EXPECT_EQ(text->AsString(), "Zähl");
  EXPECT_EQ(small->AsInteger(), -7);
  EXPECT_TRUE(flag->AsBoolean());
  EXPECT_EQ(number->AsFloat(), 0.1);
  EXPECT_EQ(money->AsCurrency(), TCurrency{123456});
  EXPECT_EQ(day->AsDateTime(), kDate);
  EXPECT_EQ(moment->AsDateTime(), kDate + kTime);
  // The handler leaves this field alone, so it must read as null and not as 0.
  EXPECT_TRUE(left->IsNull());
}

// A memo is refused when the dataset opens, not when its kind is set. The failed Open leaves the
// dataset closed.
TEST_F(CalcFieldsTest, FieldsWithoutRoomCannotBeCalculated) {
  auto* memo = AddCalc<TMemoField>("Notes");
  EXPECT_EQ(MessageOf([&] { ds->Open(); }),
            "EDatabaseError: Orders: Field 'Notes' cannot be a calculated or lookup field");
  EXPECT_FALSE(ds->Active());
  memo->Free();
}

// This kind of field is filled by OnCalcFields too, but it has a real column. Its value lies in
// the record itself, so the calculated area stays empty and the field has a column number.
TEST_F(CalcFieldsTest, InternalCalcFieldsAreComputedWithTheOthers) {
  ds->columns.push_back({"Twice", ftInteger});
  // The rows were made with two values. The third is added for the new column and filled when the
  // fields are calculated.
  for (TTestRow& row : ds->rows) row.values.resize(3);
  auto* twice = new TIntegerField(ds);
  twice->SetFieldName("Twice");
  twice->SetFieldKind(fkInternalCalc);
  twice->SetDataSet(ds);
  ds->OnCalcFields = [&](TDataSet* d) { twice->SetAsInteger(d->FieldByName("Qty")->AsInteger() * 2); };
  ds->Open();
  EXPECT_EQ(ds->CalcFieldsSize(), 0);
  EXPECT_EQ(twice->FieldNo(), 3);
  // Goes to the second record, where Qty is 20 and the handler makes it 40.
  ds->Next();
  EXPECT_EQ(Of("Twice"), 40);
}

// ---- Lookup fields

class LookupFieldsTest : public ::testing::Test {
 protected:
  // Four orders cover the outcomes of a lookup: item 2 is "Nut", item 1 is "Bolt", item 9 does not
  // exist, and the last order has no item at all.
  void SetUp() override {
    items->SetName("Items");
    items->columns = {{"ID", ftInteger}, {"Name", ftString}};
    items->AddRow({1, "Bolt"});
    items->AddRow({2, "Nut"});
    orders->SetName("Orders");
    orders->columns = {{"ID", ftInteger}, {"ItemID", ftInteger}};
    orders->AddRow({10, 2});
    orders->AddRow({11, 1});
    orders->AddRow({12, 9});
    orders->AddRow({13, OleVariant()});
    for (const char* name : {"ID", "ItemID"}) {
      auto* field = new TIntegerField(orders);
      field->SetFieldName(name);
      field->SetDataSet(orders);
    }
    itemName = new TStringField(orders);
    itemName->SetFieldName("ItemName");
    itemName->SetFieldKind(fkLookup);
    itemName->SetLookupDataSet(items);
    // The key field belongs to orders. The lookup key and the result field belong to items. For
    // the first order, ItemID 2 is searched for in ID of items and the Name found there becomes
    // the value.
    itemName->SetKeyFields("ItemID");
    itemName->SetLookupKeyFields("ID");
    itemName->SetLookupResultField("Name");
    itemName->SetDataSet(orders);
  }
  // One test frees items itself and sets the pointer to null, hence the check.
  void TearDown() override {
    orders->Free();
    if (items) items->Free();
  }

  TTestDataSet* items = new TTestDataSet;
  TTestDataSet* orders = new TTestDataSet;
  TStringField* itemName = nullptr;
};

// The value follows the key on every move and also during an edit, before anything is posted.
TEST_F(LookupFieldsTest, FollowTheirKey) {
  orders->Open();
  EXPECT_TRUE(items->Active()) << "binding opens the lookup dataset";
  QStringList names;
  for (orders->First(); !orders->Eof(); orders->Next()) names << (itemName->IsNull() ? "-" : itemName->AsString());
  EXPECT_EQ(names, (QStringList{"Nut", "Bolt", "-", "-"})) << "an unknown key and a null key give no value";

  orders->First();
  orders->Edit();
  orders->FieldByName("ItemID")->SetAsInteger(1);
  EXPECT_EQ(itemName->AsString(), "Bolt");
  orders->Post();
  EXPECT_EQ(itemName->AsString(), "Bolt");
  // The value comes from the other dataset, so it can only be changed through its key.
  EXPECT_FALSE(itemName->CanModify());
  EXPECT_EQ(items->RecNo(), 1) << "the lookup dataset does not move";
}

// Key fields are paired by their position in the two lists, and all of them must match. South with
// item 1 gives 3.0; a match on the item alone would stop at the first price, 2.5.
TEST(LookupFieldTest, SeveralKeyFields) {
  auto* prices = new TTestDataSet;
  prices->columns = {{"Site", ftString}, {"Item", ftInteger}, {"Price", ftFloat}};
  prices->AddRow({"North", 1, 2.5});
  prices->AddRow({"South", 1, 3.0});
  prices->AddRow({OleVariant(), 1, 9.9});  // Locate would match a null key here
  auto* lines = new TTestDataSet;
  lines->columns = {{"Site", ftString}, {"Item", ftInteger}};
  lines->AddRow({"South", 1});
  lines->AddRow({OleVariant(), 1});
  // The definitions are read from the columns while the dataset is still closed, so that the loop
  // can make a field for each one before the lookup field is added.
  lines->FieldDefs().Update();
  for (int i = 0; i < lines->FieldDefs().Count(); ++i) lines->FieldDefs().Items(i)->CreateField(lines);
  auto* price = new TFloatField(lines);
  price->SetFieldName("Price");
  price->SetFieldKind(fkLookup);
  price->SetLookupDataSet(prices);
  price->SetKeyFields("Site;Item");
  price->SetLookupKeyFields("Site;Item");
  price->SetLookupResultField("Price");
  price->SetDataSet(lines);
  lines->Open();
  EXPECT_EQ(price->AsFloat(), 3.0);
  lines->Next();
  EXPECT_TRUE(price->IsNull()) << "a key with a null part finds nothing";
  lines->Free();
  prices->Free();
}

// Missing or unknown names are noticed when the dataset opens, a circle already when the lookup
// dataset is set. Each failed Open leaves orders closed, so the next step can try again with other
// settings.
TEST_F(LookupFieldsTest, IncompleteOrCircularInformationIsRefused) {
  itemName->SetLookupResultField("");
  EXPECT_EQ(MessageOf([&] { orders->Open(); }),
            "EDatabaseError: Orders: Lookup information for field 'ItemName' is incomplete");
  itemName->SetLookupResultField("Nope");
  EXPECT_EQ(MessageOf([&] { orders->Open(); }), "EDatabaseError: Items: Field 'Nope' not found");
  EXPECT_FALSE(orders->Active());
  // orders would look up in itself. The setter refuses this without waiting for Open.
  EXPECT_EQ(MessageOf([&] { itemName->SetLookupDataSet(orders); }),
            "EDatabaseError: Orders: Circular datalinks are not allowed");

  // Puts the valid name back, so that the last Open can fail only because the lookup dataset is
  // gone.
  itemName->SetLookupResultField("Name");
  items->Free();
  // TearDown must not free the dataset a second time.
  items = nullptr;
  EXPECT_EQ(itemName->LookupDataSet(), nullptr) << "the field hears that its lookup dataset went";
  EXPECT_THROW(orders->Open(), EDatabaseError);
}

// ---- FieldValues, Locate and Lookup

class SearchTest : public ::testing::Test {
 protected:
  // The rows are chosen for the searches: two people called Anna in different cities, one name in
  // lower case, and one row without a name.
  void SetUp() override {
    ds->SetName("People");
    ds->columns = {{"ID", ftInteger}, {"Name", ftString}, {"City", ftString}};
    ds->AddRow({1, "Anna", "Berlin"});
    ds->AddRow({2, "anton", "Bonn"});
    ds->AddRow({3, "Bert", "Berlin"});
    ds->AddRow({4, "Anna", "Bonn"});
    ds->AddRow({5, OleVariant(), "Köln"});
    ds->Open();
    ds->Next();  // on 2
    // Set after Open and Next, so that events holds only the scrolling the test itself causes.
    ds->BeforeScroll = [&](TDataSet*) { events << "BeforeScroll"; };
    ds->AfterScroll = [&](TDataSet*) { events << "AfterScroll"; };
  }
  void TearDown() override { ds->Free(); }
  int Id() const { return ds->FieldByName("ID")->AsInteger(); }

  TTestDataSet* ds = new TTestDataSet;
  QStringList events;
};

// Blanks around a name and the case of its letters do not matter. One name gives the plain value,
// several give an array in the order of the names.
TEST_F(SearchTest, FieldValuesByOneOrSeveralNames) {
  EXPECT_EQ(ds->GetFieldList(" Name ;city").size(), 2u);
  EXPECT_EQ(ds->GetFieldList("Name;City")[1]->FieldName(), "City");
  EXPECT_EQ(ds->FieldValues("Name").ToString(), "anton");
  const OleVariant both = ds->FieldValues("ID;City");
  ASSERT_TRUE(both.IsArray());
  EXPECT_EQ(both.GetElement(0).ToInteger(), 2);
  EXPECT_EQ(both.GetElement(1).ToString(), "Bonn");
  EXPECT_EQ(MessageOf([&] { ds->FieldValues("Name;Nope"); }), "EDatabaseError: People: Field 'Nope' not found");

  ds->Edit();
  ds->SetFieldValues("Name;City", VarArrayOf({"Toni", "Trier"}));
  EXPECT_EQ(ds->FieldByName("City")->AsString(), "Trier");
  // Two names need an array of values. The message quotes the whole list, since no single field is
  // at fault.
  EXPECT_EQ(MessageOf([&] { ds->SetFieldValues("Name;City", "x"); }),
            "EDatabaseError: People: Invalid value for field 'Name;City'");
}

// Each case starts on record 2, which makes three things visible: a search also finds records
// before the current one, a failed search does not move, and a found record becomes the current
// one.
TEST_F(SearchTest, LocateByOneAndSeveralFieldsWithAndWithoutCaseAndPartialKeys) {
  struct Case {
    const char* fields;
    OleVariant values;
    TLocateOptions options;
    int found;  // 0: none
  };
  // The text "3" finds the number 3. "ant" as a partial key passes over "Anna" and finds "anton".
  // Several fields are compared pair by pair in the order given, and Null finds the row whose name
  // is null.
  const Case cases[] = {
      {"ID", 4, {}, 4},
      {"ID", "3", {}, 3},
      {"Name", "anna", {}, 0},
      {"Name", "anna", loCaseInsensitive, 1},
      {"name", "An", loPartialKey, 1},
      {"Name", "ant", loPartialKey, 2},
      {"Name", "ANT", loCaseInsensitive | loPartialKey, 2},
      {"Name", "An", {}, 0},
      {"Name;City", VarArrayOf({"Anna", "Bonn"}), {}, 4},
      {"City;Name", VarArrayOf({"berlin", "BERT"}), loCaseInsensitive, 3},
      {"Name;City", VarArrayOf({"Anna", "Köln"}), {}, 0},
      {"Name", OleVariant::Null(), {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields << " found " << c.found << " options " << int(c.options));
    ds->First();
    ds->Next();
    // Drops the events caused by going back to record 2.
    events.clear();
    EXPECT_EQ(ds->Locate(c.fields, c.values, c.options), c.found != 0);
    EXPECT_EQ(Id(), c.found ? c.found : 2);
    // The events come whenever something is found, even if it is the record the dataset is already
    // on, as with "ant". A failed search raises neither of them.
    EXPECT_EQ(events, (c.found ? QStringList{"BeforeScroll", "AfterScroll"} : QStringList{}));
    ds->Next();
    // The found record counts as the current one for what follows: after 3 comes 4. Past the last
    // record the position stays at 5.
    EXPECT_EQ(Id(), std::min((c.found ? c.found : 2) + 1, 5)) << "navigation goes on from the record found";
  }
}

// The name searched for exists only in the edit that is not yet posted, so Locate has to post
// before it searches.
TEST_F(SearchTest, LocatePostsAPendingEditAndSkipsFilteredRecords) {
  ds->Edit();
  ds->FieldByName("Name")->SetAsString("Zora");
  EXPECT_TRUE(ds->Locate("Name", "Zora", {}));
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(ds->rows[1].values[1].ToString(), "Zora");

  ds->Close();
  // Hides record 1, the first Anna, so the search must arrive at the second one, record 4.
  ds->SetOnFilterRecord([](TDataSet* d, bool& accept) { accept = d->FieldByName("ID")->AsInteger() != 1; });
  ds->SetFiltered(true);
  ds->Open();
  EXPECT_TRUE(ds->Locate("Name", "Anna", {}));
  EXPECT_EQ(Id(), 4);
}

// Lookup reads from other records while the current one stays where it is and no scroll event is
// raised.
TEST_F(SearchTest, LookupGivesValuesWithoutMoving) {
  events.clear();
  EXPECT_EQ(ds->Lookup("Name;City", VarArrayOf({"Anna", "Bonn"}), "ID").ToInteger(), 4);
  // Several result names give an array, just as FieldValues does.
  const OleVariant result = ds->Lookup("ID", 3, "Name;City");
  ASSERT_TRUE(result.IsArray());
  EXPECT_EQ(result.GetElement(0).ToString(), "Bert");
  EXPECT_EQ(result.GetElement(1).ToString(), "Berlin");
  EXPECT_TRUE(ds->Lookup("Name", "anna", "ID").IsNull()) << "Lookup matches exactly";
  // Record 5 exists but its name is null. The answer is the same as for a key that is not found,
  // so a caller cannot tell the two apart.
  EXPECT_TRUE(ds->Lookup("ID", 5, "Name").IsNull());
  EXPECT_EQ(MessageOf([&] { ds->Lookup("ID", 1, "Nope"); }), "EDatabaseError: People: Field 'Nope' not found");
  EXPECT_EQ(Id(), 2);
  EXPECT_TRUE(events.isEmpty());
  ds->Next();
  EXPECT_EQ(Id(), 3) << "navigation goes on from the active record";

  ds->Close();
  EXPECT_EQ(MessageOf([&] { ds->Lookup("ID", 1, "Name"); }),
            "EDatabaseError: People: Cannot perform this operation on a closed dataset");
  // An open dataset without records is no error: Locate answers false and Lookup Null. Only the
  // closed dataset above raises.
  ds->rows.clear();
  ds->Open();
  EXPECT_FALSE(ds->Locate("ID", 1, {}));
  EXPECT_TRUE(ds->Lookup("ID", 1, "Name").IsNull());
}

}  // namespace
