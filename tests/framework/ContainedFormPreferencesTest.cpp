/*
 * Checks how a contained form applies the user's preferences to its fields, edits and labels, and
 * how it stores and restores grid columns. A test puts values into TPreferenceServices and calls
 * UserPreferencesChange, upon which the form reads them back through the browser double and the
 * services. The form under test holds one component for each case: numbered and unnumbered fields,
 * edits with and without decimals, labels with and without a font of their own. Modal dialogs are
 * caught by a hook and land in Dialogs. The grid tests write and read the layout through the
 * form's persistent properties or the registry.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace contained_form_preferences_test {

// Preferences by number; a number in Failing fails to read.
class TPreferenceServices : public TImplements<TFormServicesDouble, IOVPreferencesService> {
  OV_CLASS(TPreferenceServices, TFormServicesDouble)
 public:
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    // The plain read is the one with a default, with an empty text as that default.
    return GetPreferenceDef(id, QString(), value);
  }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    Values[id.ToInteger()] = value;
    return S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    // A failure leaves value untouched, so the caller sees only the result code and has to supply
    // its own default.
    if (Failing.contains(id.ToInteger())) return E_FAIL;
    value = Values.value(id.ToInteger());
    // A preference stored as an empty text cannot be told from one that was not stored: both give
    // the default.
    if (value.isEmpty()) value = defaultValue;
    return S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  // The comma sets the output and then returns success. Together with the next two methods it says
  // that no preference is disabled.
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }

  QHash<int32_t, QString> Values;
  QSet<int32_t> Failing;
};

// Must be set before the host is created, since GetBrowserForm hands out whatever is here at the
// time of the call.
ComPtr<IOVBrowserForm> g_browser;

class TPreferencesHost : public TOVContainerForm {
  OV_CLASS(TPreferencesHost, TOVContainerForm)
 public:
  explicit TPreferencesHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  TWinControl* GetContainedFormWinControlByType(int32_t) override { return this; }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\PrefHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
};
const TFormResourceRegistration hostResource(TPreferencesHost::StaticClass(), [](TComponent&) {});

// A form with one component of each kind the preferences reach.
class TPreferencesValuesForm : public TOVContainedForm {
  OV_CLASS(TPreferencesValuesForm, TOVContainedForm)
 public:
  explicit TPreferencesValuesForm(const TOVContainedFormArgs& args)
      : TOVContainedForm(args),
        Open(new TTestDataSet(this)),
        Closed(new TTestDataSet(this)),
        Duration(new TOVDurationEdit(this, this)),
        DBDuration(new TOVDBDurationEdit(this, this)),
        Decimal(new TOVUnitEdit(this, this)),
        Whole(new TOVUnitEdit(this, this)),
        Styled(new TLabel(this, this)),
        Plain(new TLabel(this, this)),
        Angled(new TOVLabel(this, this)),
        Grid(new TOVDBGrid(this, this)) {
    SetName(QStringLiteral("ValuesForm"));
    FormType = FormTypeApplet;
    // The columns have to be set before the dataset is opened. The three types are treated
    // differently: the precision goes to the definition of an integer field and to the float field
    // itself, and a currency field is left alone.
    Open->columns = {{QStringLiteral("Qty"), ftInteger}, {QStringLiteral("Price"), ftFloat},
                     {QStringLiteral("Cost"), ftCurrency}};
    // The quantity is a duration in seconds: 7200 is two hours.
    Open->AddRow({7200, 1.5, 2.25});
    Open->Open();
    // This field belongs to a dataset that stays closed, so it has no field number and no value.
    // The form has to keep its precision in the Tag instead.
    Unnumbered = new TIntegerField(this);
    Unnumbered->SetFieldName(QStringLiteral("Took"));
    Unnumbered->SetDataSet(Closed);
    Whole->SetIntegersOnly(true);
    Decimal->SetIntegersOnly(false);
    // Starts at 1 so that the change to the preferred precision can be seen.
    Decimal->SetDecimals(1);
    // Setting a font on the label itself ends its following of the form's font. The old family
    // shows later whether the form has replaced it; the red colour and the bold style have to
    // survive.
    QFont bold = Styled->font();
    bold.setFamily(QStringLiteral("Old Family"));
    bold.setBold(true);
    Styled->setFont(bold);
    QPalette red = Styled->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Styled->setPalette(red);
    Angled->SetAngle(90);
    Angled->SetFontColor(clBlue);
    QFont italic = Angled->font();
    italic.setFamily(QStringLiteral("Old Family"));
    italic.setItalic(true);
    italic.setBold(false);  // a font of its own sets every style, as a form file does
    Angled->setFont(italic);
    Grid->SetName(QStringLiteral("Grid"));
    // The grid has no data source here, so its columns are made by hand. They keep the default
    // width of 64 until a test changes it.
    Grid->Columns().SetState(csCustomized);
    for (const char* field : {"A", "B", "C"}) Grid->Columns().Add()->SetFieldName(QLatin1String(field));
  }
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }
  void ResetLabelsToParent() override {
    // Leaving out the inherited call plays a derived form that forgot it, which the base class is
    // expected to notice and report.
    if (!ForgetResetLabels) TOVContainedForm::ResetLabelsToParent();
  }

  TTestDataSet* Open;
  TTestDataSet* Closed;
  TIntegerField* Unnumbered;
  TOVDurationEdit* Duration;
  TOVDBDurationEdit* DBDuration;
  TOVUnitEdit* Decimal;
  TOVUnitEdit* Whole;
  TLabel* Styled;
  TLabel* Plain;
  TOVLabel* Angled;
  TOVDBGrid* Grid;
  // Read each time the labels are reset, so a test can set it after the form was created.
  bool ForgetResetLabels = false;
};
const TFormResourceRegistration valuesResource(TPreferencesValuesForm::StaticClass(), [](TComponent&) {});

class ContainedFormPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TPreferenceServices;
    // Keeps the services alive for as long as the fixture uses the plain pointer.
    m_servicesHold = services->GetUnknown();
    g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TFormBrowserDouble(services->GetUnknown())));
    host = TOVForm::Create<TPreferencesHost>(nullptr);
    ComPtr<IOVContainerForm> container;
    host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
    // Installed before the form is created, so that a dialog shown during creation is noted and
    // answered with OK and does not wait for a user.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return mrOk;
    });
    form = TOVForm::Create<TPreferencesValuesForm>(TOVContainedFormArgs{QStringLiteral("Values"), container});
  }
  void TearDown() override {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    // Removed only after the form has closed and its posted events are delivered, so dialogs from
    // closing are caught too.
    m_hook.reset();
    host->Free();
    g_browser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }

  TPreferenceServices* services = nullptr;
  TPreferencesHost* host = nullptr;
  TPreferencesValuesForm* form = nullptr;
  QStringList Dialogs;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

TEST_F(ContainedFormPreferencesTest, PrecisionAndUnitReachFieldsAndEdits) {
  services->Values = {{COVPrefDisplayPrecision, QStringLiteral("3")}, {COVPrefDisplayUnit, QStringLiteral("h")}};
  // Read before the change: the test does not assume a number, only that the currency field keeps
  // the one it had.
  const int costPrecision = static_cast<TFloatField*>(form->Open->FieldByName(QStringLiteral("Cost")))->Precision();
  form->UserPreferencesChange();

  EXPECT_EQ(form->DisplayPrecision, 3);
  EXPECT_EQ(form->DisplayUnit, QStringLiteral("h"));
  EXPECT_EQ(form->Open->FieldDefs().Items(0)->Precision(), 3);  // Qty, field number 1
  // Without a field number there is no definition to hold the precision, so the Tag carries it.
  EXPECT_EQ(form->Unnumbered->Tag(), 3);
  EXPECT_EQ(static_cast<TFloatField*>(form->Open->FieldByName(QStringLiteral("Price")))->Precision(), 3);
  EXPECT_EQ(static_cast<TFloatField*>(form->Open->FieldByName(QStringLiteral("Cost")))->Precision(), costPrecision);
  // The casts give both edits the one common type that a braced list in a loop needs.
  for (TOVCustomDurationEdit* edit : {static_cast<TOVCustomDurationEdit*>(form->Duration),
                                      static_cast<TOVCustomDurationEdit*>(form->DBDuration)}) {
    EXPECT_EQ(edit->DurPrecision(), 3);
    EXPECT_EQ(edit->DurUnit(), ovduHour);
  }
  EXPECT_EQ(form->Decimal->Decimals(), 3);
  EXPECT_EQ(form->Whole->Decimals(), 0);  // IntegersOnly keeps its decimals

  // A form that keeps its own units leaves the edits' unit alone.
  form->IgnoreDisplayUnit = true;
  // Minutes differ from both the hours set before and the days asked for next, so a unit applied
  // in spite of the flag would show.
  form->Duration->SetDurUnit(ovduMin);
  services->Values[COVPrefDisplayUnit] = QStringLiteral("d");
  form->UserPreferencesChange();
  EXPECT_EQ(form->Duration->DurUnit(), ovduMin);
}

TEST_F(ContainedFormPreferencesTest, DefaultsAndValuesThatAreNoNumber) {
  // With nothing stored the form uses its own defaults, a precision of 2 and the unit "b".
  form->UserPreferencesChange();
  EXPECT_EQ(form->DisplayPrecision, 2);
  EXPECT_EQ(form->DisplayUnit, QStringLiteral("b"));

  const QFont before = form->font();
  // Each bad value falls back by itself: the precision to its default, the font size to what the
  // form already had. The valid font name is applied regardless.
  services->Values = {{COVPrefDisplayPrecision, QStringLiteral("many")},
                      {COVPrefFontSize, QStringLiteral("big")},
                      {COVPrefFontName, QStringLiteral("Serif Test")}};
  form->UserPreferencesChange();
  EXPECT_EQ(form->DisplayPrecision, 2);
  EXPECT_EQ(form->font().pointSize(), before.pointSize());
  EXPECT_EQ(form->font().family(), QStringLiteral("Serif Test"));  // the other preferences still apply
}

// Shows which unit wins. With "b" the unit passed in is used; with "h" hours replace the minutes
// passed in. DurationToStrBest keeps the unit passed in despite the preference, and so does
// DurationToStr once IgnoreDisplayUnit is set.
TEST_F(ContainedFormPreferencesTest, DurationTextsFollowTheDisplayUnit) {
  services->Values = {{COVPrefDisplayPrecision, QStringLiteral("3")}, {COVPrefDisplayUnit, QStringLiteral("b")}};
  form->UserPreferencesChange();
  EXPECT_EQ(form->DurationToStr(7200, ovduMin), DurationToStr(7200, 3, ovduMin));

  services->Values[COVPrefDisplayUnit] = QStringLiteral("h");
  form->UserPreferencesChange();
  EXPECT_EQ(form->DurationToStr(7200, ovduMin), DurationToStr(7200, 3, ovduHour));
  EXPECT_EQ(form->DurationToStrBest(7200, ovduMin), DurationToStr(7200, 3, ovduMin));
  form->IgnoreDisplayUnit = true;
  EXPECT_EQ(form->DurationToStr(7200, ovduMin), DurationToStr(7200, 3, ovduMin));
  form->IgnoreDisplayUnit = false;

  TField* qty = form->Open->FieldByName(QStringLiteral("Qty"));
  QString text;
  form->DurationFieldGetText(qty, text, true);
  // 7200 seconds divided by 3600 is 2, written with the three decimals of the preference.
  EXPECT_EQ(text, QStringLiteral("2.000 h"));
  form->DurationFieldGetText(form->Unnumbered, text, true);  // closed: no value
  EXPECT_EQ(text, QString());
  // The method takes integer fields; the float field Price is refused with an exception, not
  // converted.
  EXPECT_THROW(form->DurationFieldGetText(form->Open->FieldByName(QStringLiteral("Price")), text, true), EInvalidCast);

  form->FloatFieldGetText(form->Open->FieldByName(QStringLiteral("Price")), text, false);
  EXPECT_EQ(text, FloatToString(1.5, 3, false));
  EXPECT_EQ(form->FloatToString(1234.5, true), FloatToString(1234.5, 3, true));
  // Percentages do not use the display precision: the expected text has 0 decimals although the
  // preference is 3.
  EXPECT_EQ(form->PercentageToString(12.345, false), PercentageToString(12.345, 0, false));
}

TEST_F(ContainedFormPreferencesTest, FontStyleAndCharset) {
  struct Case {
    const char* style;
    bool bold, italic, underline, strikeOut;
  };
  // The list is read with or without brackets and with or without a space after the comma. The
  // cases build on each other: the second must clear the bold and italic left by the first.
  const Case cases[] = {
      {"fsBold,fsItalic", true, true, false, false},
      {"", false, false, false, false},
      {"[fsUnderline, fsStrikeOut]", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    services->Values[COVPrefFontStyle] = QLatin1String(c.style);
    form->UserPreferencesChange();
    EXPECT_EQ(form->font().bold(), c.bold);
    EXPECT_EQ(form->font().italic(), c.italic);
    EXPECT_EQ(form->font().underline(), c.underline);
    EXPECT_EQ(form->font().strikeOut(), c.strikeOut);
  }

  services->Values[COVPrefFontCharset] = QStringLiteral("238");
  form->UserPreferencesChange();
  EXPECT_EQ(form->FontCharset, 238);
  // A text that is no number gives charset 1, not the 238 still in force from the call before.
  services->Values[COVPrefFontCharset] = QStringLiteral("Latin");
  form->UserPreferencesChange();
  EXPECT_EQ(form->FontCharset, 1);
  // Set to another value first, so that the 1 checked below must come from the failed read and not
  // from the previous step.
  form->FontCharset = 0;
  services->Failing = {COVPrefFontCharset};
  form->UserPreferencesChange();
  EXPECT_EQ(form->FontCharset, 1);
}

TEST_F(ContainedFormPreferencesTest, LabelsTakeTheFormsFontAndKeepTheirColourStyleAndAngle) {
  services->Values = {{COVPrefFontName, QStringLiteral("Preference Face")},
                      {COVPrefFontSize, QStringLiteral("13")},
                      {COVPrefFontStyle, QStringLiteral("fsBold")}};
  // Qt sets this attribute when a widget gets a font of its own. It is read before the change, so
  // the check below shows that the label followed its parent from the start.
  const bool plainHadOwnFont = form->Plain->testAttribute(Qt::WA_SetFont);
  form->UserPreferencesChange();

  EXPECT_EQ(form->Styled->font().family(), QStringLiteral("Preference Face"));
  EXPECT_EQ(form->Styled->font().pointSize(), 13);
  EXPECT_TRUE(form->Styled->font().bold());
  EXPECT_EQ(form->Styled->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(form->Angled->font().family(), QStringLiteral("Preference Face"));
  EXPECT_TRUE(form->Angled->font().italic());
  // The form is now bold, but this label set bold to false itself, and that is kept as much as its
  // italics. Family and size come from the form, the style from the label.
  EXPECT_FALSE(form->Angled->font().bold());  // its own style, not the form's
  EXPECT_EQ(form->Angled->Angle(), 90);
  EXPECT_EQ(form->Angled->FontColor(), clBlue);
  // A label on its parent's font is not touched and follows the form.
  EXPECT_FALSE(plainHadOwnFont);
  EXPECT_FALSE(form->Plain->testAttribute(Qt::WA_SetFont));
  // Reached by inheritance: the attribute is still off, so nothing was set on the label itself.
  EXPECT_EQ(form->Plain->font().family(), QStringLiteral("Preference Face"));
  EXPECT_TRUE(form->Plain->font().bold());
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(ContainedFormPreferencesTest, AnOverrideWithoutTheInheritedResetIsReported) {
  // Set after creation, so only the reset caused by the preference change below goes without the
  // inherited call.
  form->ForgetResetLabels = true;
  services->Values[COVPrefDisplayPrecision] = QStringLiteral("4");
  form->UserPreferencesChange();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral(
                         "Internal Error! ResetLabelsToParent was overriden in ValuesForm, and inherited was not called!")});
  EXPECT_EQ(form->DisplayPrecision, 4);  // the change went on
  // The labels were not reset, so this one still has its old family while the form may have moved
  // on.
  EXPECT_FALSE(form->Styled->font().family() == form->font().family());
}

// ---- grid layouts

TEST_F(ContainedFormPreferencesTest, GridColumnsArePersistedByPosition) {
  // Only the middle column gets a width of its own; the others are stored with the default, as the
  // 64 for column 2 shows. A key is made of the grid's name, the column's position and the
  // property, so this width is stored as Grid1WIDTH.
  form->Grid->Columns()[1]->SetWidth(80);
  form->PersistGridColumnsInfo(form, form->Grid);
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("Grid0FIELDNAME")), OleVariant(QStringLiteral("A")));
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("Grid1FIELDNAME")), OleVariant(QStringLiteral("B")));
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("Grid1WIDTH")).ToInteger(), 80);
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("Grid2WIDTH")).ToInteger(), 64);
  // Three columns take positions 0 to 2, and reading a property that was not written gives an
  // empty variant.
  EXPECT_TRUE(form->ReadPersistentProperty(QStringLiteral("Grid3FIELDNAME")).IsEmpty());
}

TEST_F(ContainedFormPreferencesTest, RestoringSkipsUnknownNamesStopsWhenAllArePlacedAndKeepsMissingWidths) {
  // Traced: Zed matches no column and is skipped without using up a place. C goes to position 0
  // with width 90, A to position 1 without a stored width, B to position 2 with 55. Now all three
  // are placed and reading stops, so the second A with its 7 has no effect.
  const std::vector<std::tuple<const char*, const char*, int>> stored = {
      {"Zed", nullptr, 0}, {"C", "90", 90}, {"A", nullptr, 0}, {"B", "55", 55}, {"A", "7", 7}};
  for (size_t j = 0; j < stored.size(); ++j) {
    const auto& [name, width, value] = stored[j];
    form->WritePersistentProperty(QStringLiteral("Grid%1FIELDNAME").arg(j), QString::fromLatin1(name));
    // The text only says whether a width is stored at all; the number written comes from value.
    if (width) form->WritePersistentProperty(QStringLiteral("Grid%1WIDTH").arg(j), value);
  }
  form->RestoreGridColumnsInfo(form, form->Grid);
  const TDBGridColumns& columns = form->Grid->Columns();
  EXPECT_EQ(columns[0]->FieldName(), QStringLiteral("C"));
  EXPECT_EQ(columns[1]->FieldName(), QStringLiteral("A"));
  EXPECT_EQ(columns[2]->FieldName(), QStringLiteral("B"));
  EXPECT_EQ(columns[0]->Width(), 90);
  EXPECT_EQ(columns[1]->Width(), 64);  // no width stored; the later "A" is not read
  EXPECT_EQ(columns[2]->Width(), 55);
}

TEST_F(ContainedFormPreferencesTest, TheColumnChooserKeepsItsLayoutUnderTheFormsHistoryKey) {
  auto* chooser = new TOVColumnChooserDialog(form);
  chooser->SetName(QStringLiteral("Chooser"));
  chooser->DBGridLinks().Add()->SetDBGrid(form->Grid);
  form->Grid->Columns()[2]->SetWidth(120);
  // Storing also points the chooser at the current user's registry and the form's history key,
  // which the next two checks confirm.
  form->PersistGridColumnsInfoEx(nullptr, chooser);

  EXPECT_EQ(chooser->RegistryRoot(), HKEY_CURRENT_USER);
  EXPECT_EQ(chooser->RegistryKey(), form->GetHistoryRegistryKey());
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  // Opened without permission to create it, so success proves that storing the layout has made the
  // key.
  ASSERT_TRUE(registry.OpenKey(form->GetHistoryRegistryKey(), false));
  // The entry name starts with the chooser's name, and Field2 counts the columns from 0.
  EXPECT_EQ(registry.ReadString(QStringLiteral("ChooserGrid0Field2_Name")), QStringLiteral("C"));
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("ChooserGrid0Field2_Width")), 120);

  // Changed after storing, so that the 120 found later can only come from the registry.
  form->Grid->Columns()[2]->SetWidth(30);
  form->Grid->SetSelectedIndex(0);
  std::vector<int> entered;
  // Notes the selected column at each move, to show what restoring does to the selection.
  form->Grid->OnColEnter = [&](TObject*) { entered.push_back(form->Grid->SelectedIndex()); };
  form->RestoreGridColumnsInfoEx(nullptr, chooser);
  EXPECT_EQ(form->Grid->Columns()[2]->Width(), 120);
  // Restoring steps to column 1 and back to column 0, so the selection ends where it was.
  EXPECT_EQ(entered, (std::vector<int>{1, 0}));  // the in-place editor followed the layout
}

}  // namespace contained_form_preferences_test
