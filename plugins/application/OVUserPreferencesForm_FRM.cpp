/*
 * Supplies the pages of the preferences dialog and moves settings between their controls and the
 * preferences service. The outer form adds page identifiers read from the application registry;
 * the pages share helpers that query the service, raise on failure and put in defaults. Loading
 * turns stored text into control states and saving turns them back, often as one letter whose
 * place in a string is the item's index. Overrides of load, save and read-only run the inherited
 * step first. Edits are reported through ValueChange, except the font, which is held in fields
 * until saving.
 */
#include "plugins/application/OVUserPreferencesForm_FRM.h"

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/FontDialog.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TrackBar.h"

namespace {

// Number of the service message shown when the precision text is not a whole number.
constexpr int32_t SInvalidPrecision = 12184;

// Width and height are captured by value, because the returned builder runs after this function
// has ended. The form it receives must be a TForm, as the cast is not checked.
TFormResourceBuilder PageSized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}
const TFormResourceRegistration userPreferencesResource(TOVUserPreferencesForm::StaticClass(), PageSized(420, 420));
const TFormResourceRegistration pageResource(TOVApplicationPreferencesPage::StaticClass(), PageSized(390, 330));
const TFormResourceRegistration displayResource(TOVDisplayPreferencesForm::StaticClass(), PageSized(390, 330));
const TFormResourceRegistration viewResource(TOVViewPreferencesForm::StaticClass(), PageSized(390, 330));
const TFormResourceRegistration monitoringResource(TOVMonitoringPreferencesForm::StaticClass(), PageSized(390, 330));
const TFormResourceRegistration autoNavResource(TOVAutoNavPreferencesForm::StaticClass(), PageSized(390, 330));

// The display unit letters of the Fixed combo, in item order.
const QString UnitLetters = QStringLiteral("smhd");
// Each letter stands at the index of its item in the Drill-down Position group: s is Suggested
// Behavior at 0, p is Last Position at 1, r is Same View, Right at 7. Reordering the items without
// the letters would change the meaning of stored settings.
const QString PositionLetters = QStringLiteral("spdutblr");
// Item order of the matrix format group: Matrix, Grid, Auto.
const QString SetupViewLetters = QStringLiteral("mga");
// Item order of the autosizing group: n for the size when last closed, o for the first tab opened,
// a for the largest tab, p for the current tab.
const QString AutoSizingLetters = QStringLiteral("noap");
// Item order of the trace level list: Low, Normal, High.
const QString TraceLetters = QStringLiteral("lnh");
// The order must match the array of flags built in FontButtonEditButtonClick, which picks the
// words by index.
const char* const StyleWords[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

TOVRadioGroup* RadioGroup(TComponent* owner, QWidget* parent, const char* name, const QString& caption,
                          const QStringList& items, int left, int top, int width, int height) {
  auto* group = MakeControl<TOVRadioGroup>(owner, parent, QLatin1String(name), left, top, width, height);
  group->SetCaption(caption);
  for (const QString& item : items) group->Items().Add(item);
  return group;
}

TGroupBox* Group(TComponent* owner, QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
  auto* group = MakeControl<TGroupBox>(owner, parent, QLatin1String(name), left, top, width, height);
  group->SetCaption(caption);
  return group;
}

// The letter's index in letters; -1 when it is none of them.
int IndexOfLetter(const QString& letters, const QString& text) {
  // Looks at the first character only and minds its case. In "smhd", both "h" and "hours" give 2,
  // while "H" gives -1.
  return text.isEmpty() ? -1 : int(letters.indexOf(text.front()));
}

// The reverse of IndexOfLetter. An index out of range, such as -1 for no selection, gives an empty
// text, which the save methods take as a sign to leave the stored preference alone.
QString LetterAt(const QString& letters, int index) {
  return index >= 0 && index < letters.size() ? QString(letters[index]) : QString();
}

// A whole number of stored text; fallback (and its text) when it is none.
int IntOr(const QString& text, int fallback, QString* shown = nullptr) {
  int32_t value = 0;
  const bool ok = TryStrToInt(text, value);
  // The label text stays as it was stored when it is a number; otherwise it shows the fallback.
  // "70" with fallback 50 gives 70 and "70", "abc" gives 50 and "50".
  if (shown) *shown = ok ? text : QString::number(fallback);
  return ok ? value : fallback;
}

}  // namespace

// ---- TOVUserPreferencesForm

TOVUserPreferencesForm::TOVUserPreferencesForm(const TOVContainedFormArgs& args) : TOVOptionsForm(args) {}

// Adds the identifiers of further pages to those of the base class. Without the system information
// service the inherited list stays as it is.
void TOVUserPreferencesForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(GetBrowserForm().get());
  if (!infos) return;
  const QString stored = infos->GetAppRegistryValue(PreferencesPagesStoreKey).ToString();
  // The store holds identifiers end to end with no separator, 38 characters apiece: two braces, 32
  // hexadecimal digits and four hyphens. A text of 76 characters gives pieces at 0 and 38.
  for (int at = 0; at < stored.size(); at += 38) {
    const QString piece = stored.mid(at, 38);
    // Checks length and braces only, not the digits between them. A text of 80 characters leaves a
    // last piece of 4, which is reported and skipped while the pieces before it stay in the list.
    if (piece.size() != 38 || !piece.startsWith(u'{') || !piece.endsWith(u'}')) {
      LocMessageDlg(QStringLiteral("Internal error! Invalid guid in ") + ClassName() + QStringLiteral(".Create."),
                    mtInformation, TMsgDlgButtons{mbOK}, 0);
      continue;
    }
    list << piece;
  }
}

// ---- TOVApplicationPreferencesPage

ComPtr<IOVPreferencesService> TOVApplicationPreferencesPage::Preferences() {
  ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(GetBrowserForm().get());
  if (!preferences) throw Exception(QStringLiteral("The preferences service is not available"));
  return preferences;
}

QString TOVApplicationPreferencesPage::Preference(int32_t id) {
  QString value;
  OleCheck(Preferences()->GetPreference(OleVariant(id), value));
  return value;
}

// Leaves the choice of the fallback to the service, whereas PreferenceOr decides here and takes an
// empty value as unset.
QString TOVApplicationPreferencesPage::PreferenceDef(int32_t id, const QString& fallback) {
  QString value;
  OleCheck(Preferences()->GetPreferenceDef(OleVariant(id), fallback, value));
  return value;
}

QString TOVApplicationPreferencesPage::PreferenceOr(int32_t id, const QString& fallback) {
  const QString value = Preference(id);
  return value.isEmpty() ? fallback : value;
}

// Writes straight to the service, so when a save method raises midway, values set before that
// point have already been passed on.
void TOVApplicationPreferencesPage::SetPreference(int32_t id, const QString& value) {
  OleCheck(Preferences()->SetPreference(OleVariant(id), value));
}

// ---- TOVDisplayPreferencesForm

TOVDisplayPreferencesForm::TOVDisplayPreferencesForm(const TOVContainedFormArgs& args)
    : TOVApplicationPreferencesPage(args) {
  FontGroupBox = Group(this, this, "FontGroupBox", QStringLiteral("Font"), 8, 4, 374, 50);
  FontButtonEdit = MakeControl<TOVButtonEdit>(this, FontGroupBox, QStringLiteral("FontButtonEdit"), 10, 20, 352, 21);
  // The text can be changed only through the dialog, which keeps it in step with the font fields
  // that are saved.
  FontButtonEdit->SetAllowKeyEdit(false);
  FontButtonEdit->setToolTip(QStringLiteral("Application-wide font selection."));
  FontButtonEdit->OnButtonClick = [this](TObject* s) { FontButtonEditButtonClick(s); };

  DisplayUnitRadioGroup = RadioGroup(this, this, "DisplayUnitRadioGroup", QStringLiteral("Display Unit"),
                                     {QStringLiteral("Applet Default"), QStringLiteral("Fixed"), QStringLiteral("Auto")},
                                     8, 58, 180, 80);
  DisplayUnitRadioGroup->OnClick = [this](TObject* s) { DisplayUnitRadioGroupClick(s); };
  // A sibling of the radio group, not its child, laid over the group's right part: it spans 100 to
  // 184 across, within the group's 8 to 188. It is created after the group so that it lies above
  // it. The item order must follow UnitLetters.
  DisplayUnitComboBox = MakeControl<TComboBox>(this, this, QStringLiteral("DisplayUnitComboBox"), 100, 94, 84, 21);
  DisplayUnitComboBox->SetStyle(csDropDownList);
  for (const char* unit : {"Seconds", "Minutes", "Hours", "Days"}) DisplayUnitComboBox->Items().Add(QLatin1String(unit));
  DisplayUnitComboBox->OnChange = [this](TObject* s) { ValueChange(s); };

  DisplayPrecisionGroupBox =
      Group(this, this, "DisplayPrecisionGroupBox", QStringLiteral("Display Precision"), 196, 58, 186, 80);
  DisplayPrecisionEdit =
      MakeControl<TOVUnitEdit>(this, DisplayPrecisionGroupBox, QStringLiteral("DisplayPrecisionEdit"), 10, 24, 60, 21);
  // Only whole numbers from 0 to 15 are offered.
  DisplayPrecisionEdit->SetIntegersOnly(true);
  DisplayPrecisionEdit->SetMin(0);
  DisplayPrecisionEdit->SetMax(15);
  DisplayPrecisionEdit->SetIncrement(1);
  DisplayPrecisionEdit->SetAllowKeyEdit(true);
  DisplayPrecisionEdit->setToolTip(QStringLiteral("Fractional part precision."));
  DisplayPrecisionEdit->OnChange = [this](TObject* s) { ValueChange(s); };

  SetupViewRadioGroup = RadioGroup(this, this, "SetupViewRadioGroup", QStringLiteral("Matrix Data Display Format"),
                                   {QStringLiteral("Matrix"), QStringLiteral("Grid"), QStringLiteral("Auto")}, 8, 142,
                                   374, 90);
  SetupViewRadioGroup->OnClick = [this](TObject* s) { SetupViewRadioGroupClick(s); };
  // The panel and the track bar below it also lie over their radio group. They are separate
  // controls, so SetupViewRadioGroupClick has to show and hide both.
  ThresholdPanel = MakeControl<TPanel>(this, this, QStringLiteral("ThresholdPanel"), 120, 160, 250, 20);
  ThresholdPanel->SetBevelOuter(bvNone);
  ThresholdLabel = MakeControl<TLabel>(this, ThresholdPanel, QStringLiteral("ThresholdLabel"), 0, 2, 80, 16);
  ThresholdLabel->SetCaption(QStringLiteral("Threshold"));
  ThresholdValueLabel = MakeControl<TLabel>(this, ThresholdPanel, QStringLiteral("ThresholdValueLabel"), 90, 2, 40, 16);
  SetupViewThresholdTrackBar =
      MakeControl<TTrackBar>(this, this, QStringLiteral("SetupViewThresholdTrackBar"), 120, 182, 250, 40);
  SetupViewThresholdTrackBar->SetMin(0);
  SetupViewThresholdTrackBar->SetMax(100);
  SetupViewThresholdTrackBar->setPageStep(10);
  SetupViewThresholdTrackBar->setTickInterval(10);
  SetupViewThresholdTrackBar->setTickPosition(QSlider::TicksBelow);
  SetupViewThresholdTrackBar->setToolTip(QStringLiteral("Use grid view if matrix size is larger than threshold."));
  SetupViewThresholdTrackBar->OnChange = [this](TObject* s) { SetupViewThresholdTrackBarChange(s); };

  AutoSizingRadioGroup = RadioGroup(this, this, "AutoSizingRadioGroup", QStringLiteral("Autosizing of Options Dialog"),
                                    {QStringLiteral("Same As When Last Closed"), QStringLiteral("Size of First Tab Opened"),
                                     QStringLiteral("Size of Largest Tab"), QStringLiteral("Autoresize to Current Tab")},
                                    8, 236, 374, 88);
  AutoSizingRadioGroup->SetColumns(2);
  AutoSizingRadioGroup->OnClick = [this](TObject* s) { ValueChange(s); };
  // Created once with the page as its owner and reused for each font choice.
  FontDialog = new TFontDialog(this);
  FontDialog->SetName(QStringLiteral("FontDialog"));
}

// Shows name and size only, for example "MS Sans Serif, 8"; style and character set are kept but
// not displayed.
void TOVDisplayPreferencesForm::ShowFont() { FontButtonEdit->SetText(FontName + QStringLiteral(", ") + FontSize); }

// Brings the controls to the stored state. Missing values get defaults, while unknown letters
// leave a group without a selection, so that saving does not overwrite them.
void TOVDisplayPreferencesForm::LoadPreferences() {
  TOVApplicationPreferencesPage::LoadPreferences();
  FontName = Preference(COVPrefFontName);
  FontSize = Preference(COVPrefFontSize);
  FontStyle = Preference(COVPrefFontStyle);
  FontCharset = Preference(COVPrefFontCharset);
  // Only name and size get a default. An empty style means a plain font, and an empty character
  // set is dealt with when the dialog opens.
  if (FontName.isEmpty()) FontName = QStringLiteral("MS Sans Serif");
  if (FontSize.isEmpty()) FontSize = QStringLiteral("8");
  ShowFont();
  const QString precision = Preference(COVPrefDisplayPrecision);
  // An unset precision counts as 2. Other text must be a whole number, since StrToInt raises where
  // IntOr would fall back.
  DisplayPrecisionEdit->SetValue(precision.isEmpty() ? 2 : StrToInt(precision));
  // Starts hidden and on Seconds, so a user who switches to Fixed later finds a valid unit already
  // chosen.
  DisplayUnitComboBox->hide();
  DisplayUnitComboBox->SetItemIndex(0);
  // Only the first letter counts. "a" is Auto, "b" or nothing is the applet's default, and a
  // letter of UnitLetters is a fixed unit: "h" selects Fixed and item 2, Hours. Neither "a" nor
  // "b" occurs in UnitLetters, so the cases cannot overlap.
  const QString unit = Preference(COVPrefDisplayUnit).left(1);
  if (unit == QLatin1String("a")) {
    DisplayUnitRadioGroup->SetItemIndex(2);
  } else if (unit.isEmpty() || unit == QLatin1String("b")) {
    DisplayUnitRadioGroup->SetItemIndex(0);
  } else if (const int fixed = IndexOfLetter(UnitLetters, unit); fixed >= 0) {
    DisplayUnitRadioGroup->SetItemIndex(1);
    DisplayUnitComboBox->SetItemIndex(fixed);
    DisplayUnitComboBox->show();
  } else {
    DisplayUnitRadioGroup->SetItemIndex(-1);
  }
  SetupViewRadioGroup->SetItemIndex(IndexOfLetter(SetupViewLetters, PreferenceOr(COVPrefSetupView, QStringLiteral("a"))));
  // Called directly so that the threshold controls match the loaded format even if setting the
  // index raises no click. An unset format counts as "a", index 2, which shows them.
  SetupViewRadioGroupClick(SetupViewRadioGroup);
  QString shown;
  const int threshold = IntOr(PreferenceOr(COVPrefSetupViewThreshold, QStringLiteral("50")), 50, &shown);
  SetupViewThresholdTrackBar->SetPosition(threshold);
  // Set after the track bar, so the stored text replaces anything the bar's change handler has
  // written.
  ThresholdValueLabel->SetCaption(shown);
  AutoSizingRadioGroup->SetItemIndex(
      IndexOfLetter(AutoSizingLetters, PreferenceDef(COVPrefOptionFormAutoSizing, QStringLiteral("o"))));
}

// Writes the page back. A group without a selection is skipped, which preserves a stored letter
// this page does not know.
void TOVDisplayPreferencesForm::SavePreferences() {
  TOVApplicationPreferencesPage::SavePreferences();
  SetPreference(COVPrefFontName, FontName);
  SetPreference(COVPrefFontSize, FontSize);
  SetPreference(COVPrefFontStyle, FontStyle);
  SetPreference(COVPrefFontCharset, FontCharset);
  int32_t precision = 0;
  // Parses the text itself, so an empty or malformed entry raises here and none of the settings
  // below is stored. The message comes from the international service if there is one, otherwise
  // from the fixed English text.
  if (!TryStrToInt(DisplayPrecisionEdit->Text().trimmed(), precision)) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    throw Exception(intl ? intl->GetResMsg(SInvalidPrecision) : QStringLiteral("Invalid display precision."));
  }
  SetPreference(COVPrefDisplayPrecision, QString::number(precision));
  switch (DisplayUnitRadioGroup->ItemIndex()) {
    case 0:
      SetPreference(COVPrefDisplayUnit, QStringLiteral("b"));
      break;
    case 1:
      // The unit is written only when the list has a selection; item 1, Minutes, is stored as "m".
      if (const QString letter = LetterAt(UnitLetters, DisplayUnitComboBox->ItemIndex()); !letter.isEmpty())
        SetPreference(COVPrefDisplayUnit, letter);
      break;
    case 2:
      SetPreference(COVPrefDisplayUnit, QStringLiteral("a"));
      break;
    default:
      break;
  }
  if (const QString view = LetterAt(SetupViewLetters, SetupViewRadioGroup->ItemIndex()); !view.isEmpty())
    SetPreference(COVPrefSetupView, view);
  // Stored whatever the format is, so the threshold is kept while Matrix or Grid is selected and
  // its controls are hidden.
  SetPreference(COVPrefSetupViewThreshold, QString::number(SetupViewThresholdTrackBar->Position()));
  if (const QString sizing = LetterAt(AutoSizingLetters, AutoSizingRadioGroup->ItemIndex()); !sizing.isEmpty())
    SetPreference(COVPrefOptionFormAutoSizing, sizing);
}

void TOVDisplayPreferencesForm::SetControlsAsReadOnly() {
  TOVApplicationPreferencesPage::SetControlsAsReadOnly();
  // The element type is spelled out because the controls are of different classes, from which a
  // plain braced list could not deduce one.
  for (QWidget* control : std::initializer_list<QWidget*>{FontButtonEdit, DisplayUnitRadioGroup, DisplayUnitComboBox,
                                                          DisplayPrecisionEdit, SetupViewRadioGroup,
                                                          SetupViewThresholdTrackBar})
    control->setEnabled(false);
}

// Opens the font dialog on the current values and takes over the result. Nothing reaches the
// service until SavePreferences.
void TOVDisplayPreferencesForm::FontButtonEditButtonClick(TObject*) {
  QFont font(FontName);
  // A size that is no positive number is left out, so the font keeps its default size; Qt accepts
  // only point sizes above 0.
  if (int32_t size = 0; TryStrToInt(FontSize, size) && size > 0) font.setPointSize(size);
  font.setBold(FontStyle.contains(QLatin1String(StyleWords[0])));
  font.setItalic(FontStyle.contains(QLatin1String(StyleWords[1])));
  font.setUnderline(FontStyle.contains(QLatin1String(StyleWords[2])));
  font.setStrikeOut(FontStyle.contains(QLatin1String(StyleWords[3])));
  FontDialog->Font = font;
  FontDialog->CharSet = IntOr(FontCharset, 1);
  // Cancelling leaves the fields, the shown text and the dirty state untouched.
  if (!FontDialog->Execute()) return;
  const QFont& chosen = FontDialog->Font;
  FontName = chosen.family();
  FontSize = QString::number(chosen.pointSize());
  FontCharset = QString::number(FontDialog->CharSet);
  const bool on[] = {chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()};
  // Rebuilt from nothing, so styles switched off in the dialog disappear. Bold with underline
  // becomes "fsBold fsUnderline ", and the trailing space does not matter because the words are
  // searched for, not split.
  FontStyle.clear();
  for (int i = 0; i < 4; ++i)
    if (on[i]) FontStyle += QLatin1String(StyleWords[i]) + QStringLiteral(" ");
  ShowFont();
  // Set by hand, as no control event reports this change through ValueChange.
  SetDirty(true);
}

void TOVDisplayPreferencesForm::DisplayUnitRadioGroupClick(TObject* sender) {
  // Index 1 is Fixed, the one choice that needs a unit.
  DisplayUnitComboBox->setVisible(DisplayUnitRadioGroup->ItemIndex() == 1);
  ValueChange(sender);
}

void TOVDisplayPreferencesForm::SetupViewRadioGroupClick(TObject* sender) {
  // Index 2 is Auto, the one format that uses the threshold.
  const bool automatic = SetupViewRadioGroup->ItemIndex() == 2;
  ThresholdPanel->setVisible(automatic);
  SetupViewThresholdTrackBar->setVisible(automatic);
  ValueChange(sender);
}

void TOVDisplayPreferencesForm::SetupViewThresholdTrackBarChange(TObject* sender) {
  ThresholdValueLabel->SetCaption(QString::number(SetupViewThresholdTrackBar->Position()));
  ValueChange(sender);
}

// ---- TOVViewPreferencesForm

TOVViewPreferencesForm::TOVViewPreferencesForm(const TOVContainedFormArgs& args) : TOVApplicationPreferencesPage(args) {
  // The item order is tied to PositionLetters; a new item needs its letter at the same index.
  DrillDownPositionRadioGroup = RadioGroup(
      this, this, "DrillDownPositionRadioGroup", QStringLiteral("Drill-down Position"),
      {QStringLiteral("Suggested Behavior"), QStringLiteral("Last Position"), QStringLiteral("New View, Docked"),
       QStringLiteral("New View, Undocked"), QStringLiteral("Same View, Top"), QStringLiteral("Same View, Bottom"),
       QStringLiteral("Same View, Left"), QStringLiteral("Same View, Right")},
      8, 4, 374, 110);
  DrillDownPositionRadioGroup->SetColumns(2);
  DrillDownPositionRadioGroup->setToolTip(QStringLiteral("Select applet creation position on drill-down."));
  DrillDownPositionRadioGroup->OnClick = [this](TObject* s) { ValueChange(s); };
  AutoDockCheckBox = MakeControl<TCheckBox>(this, this, QStringLiteral("AutoDockCheckBox"), 8, 122, 420, 17);
  AutoDockCheckBox->SetCaption(QStringLiteral("Automatically dock current view when a drill-down creates a new view."));
  AutoDockCheckBox->OnClick = [this](TObject* s) { ValueChange(s); };
  AppletInActiveDocumentCheckBox =
      MakeControl<TCheckBox>(this, this, QStringLiteral("AppletInActiveDocumentCheckBox"), 8, 144, 420, 17);
  AppletInActiveDocumentCheckBox->SetCaption(QStringLiteral("Use active document when creating applet."));
  AppletInActiveDocumentCheckBox->OnClick = [this](TObject* s) { ValueChange(s); };
  AreaGroupBox = Group(this, this, "AreaGroupBox", QStringLiteral("Drill-down Applet Area"), 8, 168, 374, 70);
  DrillDownRealEstateTrackBar =
      MakeControl<TTrackBar>(this, AreaGroupBox, QStringLiteral("DrillDownRealEstateTrackBar"), 10, 20, 300, 40);
  // The area is limited to 25 to 75, so neither end of the scale can be stored from this page.
  DrillDownRealEstateTrackBar->SetMin(25);
  DrillDownRealEstateTrackBar->SetMax(75);
  DrillDownRealEstateTrackBar->setPageStep(10);
  DrillDownRealEstateTrackBar->setTickInterval(10);
  DrillDownRealEstateTrackBar->setTickPosition(QSlider::TicksBelow);
  DrillDownRealEstateTrackBar->setToolTip(QStringLiteral("Specify the area given to an applet on drill-down operations."));
  DrillDownRealEstateTrackBar->OnChange = [this](TObject* s) { DrillDownRealEstateTrackBarChange(s); };
  AreaLabel = MakeControl<TLabel>(this, AreaGroupBox, QStringLiteral("AreaLabel"), 320, 28, 44, 16);
}

void TOVViewPreferencesForm::LoadPreferences() {
  TOVApplicationPreferencesPage::LoadPreferences();
  // An unset position counts as "s", the first item.
  DrillDownPositionRadioGroup->SetItemIndex(
      IndexOfLetter(PositionLetters, PreferenceOr(COVPrefDrillDownPosition, QStringLiteral("s"))));
  // Only the exact text "1" ticks a box; an empty or any other value leaves it clear.
  AutoDockCheckBox->SetChecked(PreferenceOr(COVPrefAutoDockOnDrillDown, QStringLiteral("0")) == QLatin1String("1"));
  AppletInActiveDocumentCheckBox->SetChecked(PreferenceOr(COVPrefAppletInActiveDocument, QStringLiteral("0")) ==
                                             QLatin1String("1"));
  QString shown;
  // An unset or unreadable area becomes 50, in the middle of the bar's range.
  const int area = IntOr(PreferenceOr(COVPrefDrillDownRealEstate, QStringLiteral("50")), 50, &shown);
  DrillDownRealEstateTrackBar->SetPosition(area);
  AreaLabel->SetCaption(shown);
}

void TOVViewPreferencesForm::SavePreferences() {
  TOVApplicationPreferencesPage::SavePreferences();
  // Written only when an item is selected; index 4, Same View, Top, is stored as "t".
  if (const QString letter = LetterAt(PositionLetters, DrillDownPositionRadioGroup->ItemIndex()); !letter.isEmpty())
    SetPreference(COVPrefDrillDownPosition, letter);
  SetPreference(COVPrefAutoDockOnDrillDown, AutoDockCheckBox->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
  SetPreference(COVPrefAppletInActiveDocument,
                AppletInActiveDocumentCheckBox->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
  SetPreference(COVPrefDrillDownRealEstate, QString::number(DrillDownRealEstateTrackBar->Position()));
}

void TOVViewPreferencesForm::SetControlsAsReadOnly() {
  TOVApplicationPreferencesPage::SetControlsAsReadOnly();
  for (QWidget* control : std::initializer_list<QWidget*>{DrillDownPositionRadioGroup, AutoDockCheckBox,
                                                          AppletInActiveDocumentCheckBox, DrillDownRealEstateTrackBar})
    control->setEnabled(false);
}

// Keeps the number beside the bar current while it moves, then reports the edit.
void TOVViewPreferencesForm::DrillDownRealEstateTrackBarChange(TObject* sender) {
  AreaLabel->SetCaption(QString::number(DrillDownRealEstateTrackBar->Position()));
  ValueChange(sender);
}

// ---- TOVMonitoringPreferencesForm

TOVMonitoringPreferencesForm::TOVMonitoringPreferencesForm(const TOVContainedFormArgs& args)
    : TOVApplicationPreferencesPage(args) {
  TraceLevelGroupBox = Group(this, this, "TraceLevelGroupBox", QStringLiteral("Trace Level"), 8, 4, 374, 80);
  TraceLevelComboBox = MakeControl<TComboBox>(this, TraceLevelGroupBox, QStringLiteral("TraceLevelComboBox"), 10, 22, 150, 21);
  TraceLevelComboBox->SetStyle(csDropDownList);
  // The order must follow TraceLetters, since only the index links an item to its stored letter.
  for (const char* level : {"Low", "Normal", "High"}) TraceLevelComboBox->Items().Add(QLatin1String(level));
  TraceLevelComboBox->setToolTip(QStringLiteral("Select trace output level."));
  TraceLevelComboBox->OnChange = [this](TObject* s) { ValueChange(s); };
  TraceLevelCheckBox = MakeControl<TCheckBox>(this, TraceLevelGroupBox, QStringLiteral("TraceLevelCheckBox"), 10, 52, 200, 17);
  TraceLevelCheckBox->SetCaption(QStringLiteral("Enable Trace"));
  TraceLevelCheckBox->setToolTip(QStringLiteral("Select to enable tracing system."));
  TraceLevelCheckBox->OnClick = [this](TObject* s) { ValueChange(s); };
}

void TOVMonitoringPreferencesForm::LoadPreferences() {
  TOVApplicationPreferencesPage::LoadPreferences();
  // An unset level counts as "n", index 1, Normal. An unknown letter leaves the list without a
  // selection.
  TraceLevelComboBox->SetItemIndex(IndexOfLetter(TraceLetters, PreferenceOr(COVPrefTraceLevel, QStringLiteral("n"))));
  TraceLevelCheckBox->SetChecked(PreferenceOr(COVPrefTraceEnable, QStringLiteral("0")) == QLatin1String("1"));
}

void TOVMonitoringPreferencesForm::SavePreferences() {
  TOVApplicationPreferencesPage::SavePreferences();
  // Level and switch are stored separately, so turning the trace off keeps the chosen level.
  if (const QString letter = LetterAt(TraceLetters, TraceLevelComboBox->ItemIndex()); !letter.isEmpty())
    SetPreference(COVPrefTraceLevel, letter);
  SetPreference(COVPrefTraceEnable, TraceLevelCheckBox->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TOVMonitoringPreferencesForm::SetControlsAsReadOnly() {
  TOVApplicationPreferencesPage::SetControlsAsReadOnly();
  TraceLevelComboBox->setEnabled(false);
  TraceLevelCheckBox->setEnabled(false);
}

// ---- TOVAutoNavPreferencesForm

TOVAutoNavPreferencesForm::TOVAutoNavPreferencesForm(const TOVContainedFormArgs& args)
    : TOVApplicationPreferencesPage(args) {
  MRUGroupBox = Group(this, this, "MRUGroupBox", QStringLiteral("Most Recently Used Navigations"), 8, 4, 374, 90);
  auto* mruText = MakeControl<TLabel>(this, MRUGroupBox, QStringLiteral("MRULabel"), 10, 20, 354, 32);
  mruText->SetWordWrap(true);
  mruText->SetCaption(
      QStringLiteral("Choose the number of most recently used navigations kept at the top of the navigation menu:"));
  MRUUnitEdit = MakeControl<TOVUnitEdit>(this, MRUGroupBox, QStringLiteral("MRUUnitEdit"), 10, 58, 60, 21);
  MRUUnitEdit->SetIntegersOnly(true);
  MRUUnitEdit->SetMin(0);
  MRUUnitEdit->SetMax(10);
  MRUUnitEdit->SetIncrement(1);
  MRUUnitEdit->OnChange = [this](TObject* s) { ValueChange(s); };
  DataSourceGroupBox = Group(this, this, "DataSourceGroupBox", QStringLiteral("Detail Applet Data Source"), 8, 100, 374, 130);
  auto* sourceText = MakeControl<TLabel>(this, DataSourceGroupBox, QStringLiteral("DataSourceLabel"), 10, 20, 354, 32);
  sourceText->SetWordWrap(true);
  sourceText->SetCaption(QStringLiteral(
      "Choose the transaction used by the detail applet. It can share the master applet transaction, or have its own."));
  // Builds one choice of the transaction group. The buttons share a parent, which makes them
  // exclude one another, so one is chosen at a time.
  auto radio = [this](const char* name, const QString& caption, int top) {
    auto* button = MakeControl<TRadioButton>(this, DataSourceGroupBox, QLatin1String(name), 10, top, 200, 17);
    button->SetCaption(caption);
    button->OnClick = [this](TObject* s) { ValueChange(s); };
    return button;
  };
  TransactionSuggestedRadioButton = radio("TransactionSuggestedRadioButton", QStringLiteral("Default"), 58);
  TransactionIntoRadioButton = radio("TransactionIntoRadioButton", QStringLiteral("Master Applet"), 80);
  TransactionOutsideRadioButton = radio("TransactionOutsideRadioButton", QStringLiteral("New Transaction"), 102);
}

void TOVAutoNavPreferencesForm::LoadPreferences() {
  TOVApplicationPreferencesPage::LoadPreferences();
  // The service supplies "4" when no count is set; the text must be a whole number, as StrToInt
  // raises otherwise.
  MRUUnitEdit->SetValue(StrToInt(PreferenceDef(COVPrefAutoNavMruCount, QStringLiteral("4"))));
  // Compares the whole text, not just its first letter. Anything other than "s" or "i" selects New
  // Transaction, so an unknown value is stored as "o" at the next save, unlike the letter groups,
  // which leave it alone.
  const QString transaction = PreferenceDef(COVPrefDrillDownTransaction, QStringLiteral("s"));
  if (transaction == QLatin1String("s")) TransactionSuggestedRadioButton->SetChecked(true);
  else if (transaction == QLatin1String("i")) TransactionIntoRadioButton->SetChecked(true);
  else TransactionOutsideRadioButton->SetChecked(true);
}

void TOVAutoNavPreferencesForm::SavePreferences() {
  TOVApplicationPreferencesPage::SavePreferences();
  SetPreference(COVPrefAutoNavMruCount, QString::number(MRUUnitEdit->GetIntValue()));
  // Tests two buttons and takes the third as the remaining case, matching the order used when
  // loading.
  SetPreference(COVPrefDrillDownTransaction, TransactionSuggestedRadioButton->Checked() ? QStringLiteral("s")
                                             : TransactionIntoRadioButton->Checked()    ? QStringLiteral("i")
                                                                                        : QStringLiteral("o"));
}

void TOVAutoNavPreferencesForm::SetControlsAsReadOnly() {
  TOVApplicationPreferencesPage::SetControlsAsReadOnly();
  MRUUnitEdit->SetEnabled(false);
  // Disabling the group box also disables the radio buttons inside it.
  DataSourceGroupBox->setEnabled(false);
}
