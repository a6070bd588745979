// The colour preference pages.
//
// - `OVColorPreferences_FRM`: `TOVColorPreferencesForm` and its lateness, constraint and order pages on
//   `TOVPreferencesForm`: an owner-drawn multi-select `ColorListBox` of `TOVColorPrefsInfos` entries
//   (`DrawColorListEntry`: fill, swatch, caption, focus frame, separator), "Change Color" through `TColorDialog`
//   (shown by `RunModalDialog`, so tests answer the `QColorDialog` with a hook), "Default". The duration edits keep
//   whole days against `EnforcePreferences` and mark the page only when their value changes (the edit also tells of
//   text shown anew). The pages' `SetControlsAsReadOnly` has no caller.

#include "plugins/core/OVColorPreferences_FRM.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionFocusRect>

#include "controls/OVDurationEdit_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVColorPrefs_UNT.h"

namespace {

// The 400 by 250 here is the same area GetControlsArea reports, so the two change together. The
// subclass pages register builders that do nothing and so keep this size.
const TFormResourceRegistration colorPreferencesResource(TOVColorPreferencesForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(400, 250);
});
const TFormResourceRegistration latenessPreferencesResource(TOVLatenessPreferencesForm::StaticClass(),
                                                            [](TComponent&) {});
const TFormResourceRegistration constraintPreferencesResource(TOVConstraintPreferencesForm::StaticClass(),
                                                              [](TComponent&) {});
const TFormResourceRegistration orderPreferencesResource(TOVOrderPreferencesForm::StaticClass(), [](TComponent&) {});

// Durations are stored and compared in seconds: 24 * 60 * 60 = 86400 for one day, and seven times
// that is 604800.
constexpr int32_t OneDay = 86400;
constexpr int32_t SevenDays = 604800;

// Looks the record up by key, because a list row number is not a record index: on a page of one
// category, row 0 may be record 10. The test is index > 0 because a key that is not found gives -1
// and element 0 is only a placeholder. Callers must expect nullptr.
const COVColorPref* RecordOf(const OleVariant& key) {
  const int32_t index = GetColorPrefIndex(key.ToString());
  return index > 0 ? &COVColorPrefs[size_t(index)] : nullptr;
}

// A whole number of seconds from stored text; fallback when it is none.
int32_t SecondsOr(const QString& text, int32_t fallback) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

// Marks the page changed when the edit's value differs from the one last
// seen: the edit also tells of its text shown anew for the same value.
void MarkIfChanged(TOVColorPreferencesForm& page, TOVDurationEdit* edit) {
  // The last value seen travels with the edit as a dynamic Qt property, so one helper serves the
  // edits of both pages. A property never set reads as 0.
  const int32_t seen = edit->property("SeenSeconds").toInt();
  if (edit->AsSeconds() == seen) return;
  edit->setProperty("SeenSeconds", edit->AsSeconds());
  page.SetDirty(true);
}

// Shows seconds as loaded, without marking the page.
void LoadSeconds(TOVDurationEdit* edit, int32_t seconds) {
  // The seen value is set first. If SetAsSeconds then raises OnChange, MarkIfChanged finds both
  // values equal and leaves the page unmarked; in the other order, loading could mark it.
  edit->setProperty("SeenSeconds", seconds);
  edit->SetAsSeconds(seconds);
}

// Whole days; EnforcePreferences keeps them so.
TOVDurationEdit* MakeDaysEdit(TComponent* owner, QWidget* parent, const char* name, int top) {
  auto* edit = MakeControl<TOVDurationEdit>(owner, parent, QLatin1String(name), 8, top, 80, 21);
  edit->SetDurUnit(ovduDay);
  edit->SetDurPrecision(0);
  return edit;
}

}  // namespace

// The parts are sized for a 13 pixel line. The separator takes row 0, the focus frame rows 1 to 12
// and the swatch rows 2 to 11, so none covers another. Across, the frame ends at offset 18 and the
// caption starts at 20.
void DrawColorListEntry(QWidget& list, QPainter& canvas, const TRect& rect, TOwnerDrawState state, TColor color,
                        const QString& caption, bool separator, TColor separatorColor) {
  const bool selected = state & odSelected;
  const QRect line(rect.Left, rect.Top, rect.Width(), rect.Height());
  canvas.fillRect(line, list.palette().brush(selected ? QPalette::Highlight : QPalette::Base));
  const QRect swatch(rect.Left + 2, rect.Top + 2, 16, 10);
  canvas.setPen(QPen(list.palette().color(QPalette::Text), 1));
  canvas.setBrush(ColorToQColor(ColorToRGB(color)));
  // QPainter::drawRect with a one pixel pen covers one pixel more than the rectangle's width and
  // height. Taking one off each keeps the outlined swatch at exactly 16 by 10.
  canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
  canvas.setBrush(Qt::NoBrush);
  canvas.setPen(list.palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  canvas.drawText(QRect(rect.Left + 20, rect.Top, rect.Width() - 20, rect.Height()),
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  if (separator) {
    canvas.setPen(QPen(ColorToQColor(ColorToRGB(separatorColor)), 1));
    canvas.drawLine(rect.Left, rect.Top, rect.Right, rect.Top);
  }
  if (selected) {
    QStyleOptionFocusRect focus;
    focus.initFrom(&list);
    focus.rect = swatch.adjusted(-1, -1, 1, 1);
    // Tells the style which colour lies behind the frame, as the selected line was filled with
    // Highlight above.
    focus.backgroundColor = list.palette().color(QPalette::Highlight);
    list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &canvas, &list);
  }
}

// ---- TOVColorPreferencesForm

TOVColorPreferencesForm::TOVColorPreferencesForm(const TOVContainedFormArgs& args) : TOVPreferencesForm(args) {
  ColorListBox = MakeControl<TListBox>(this, this, QStringLiteral("ColorListBox"), 8, 8, 280, 234);
  // Owner drawing is what routes each row to ColorListBoxDrawItem, since the colours are kept in
  // m_entries and the list itself holds only the captions.
  ColorListBox->SetStyle(lbOwnerDrawFixed);
  ColorListBox->SetItemHeight(13);
  ColorListBox->SetMultiSelect(true);
  ColorListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ColorListBox->OnClick = [this](TObject* sender) { ColorListBoxClick(sender); };
  ColorListBox->OnDrawItem = [this](TWinControl* control, QPainter& canvas, int index, const TRect& rect,
                                    TOwnerDrawState state) {
    ColorListBoxDrawItem(control, canvas, index, rect, state);
  };
  // The list box is also the context object of the connection, so Qt drops the lambda, which holds
  // this page's pointer, when the list box is destroyed.
  QObject::connect(ColorListBox, &QListWidget::itemDoubleClicked, ColorListBox,
                   [this](QListWidgetItem*) { ColorListBoxDblClick(ColorListBox); });
  ColorPrefsChooseColorButton =
      MakeControl<TButton>(this, this, QStringLiteral("ColorPrefsChooseColorButton"), 296, 8, 96, 25);
  ColorPrefsChooseColorButton->SetCaption(QStringLiteral("Change Color"));
  ColorPrefsChooseColorButton->SetEnabled(false);
  ColorPrefsChooseColorButton->OnClick = [this](TObject* sender) { ColorPrefsChooseColorButtonClick(sender); };
  DefaultColorButton = MakeControl<TButton>(this, this, QStringLiteral("DefaultColorButton"), 296, 40, 96, 25);
  DefaultColorButton->SetCaption(QStringLiteral("Default"));
  DefaultColorButton->OnClick = [this](TObject* sender) { DefaultColorButtonClick(sender); };
  ColorDialog = new TColorDialog(this);
  ColorDialog->SetName(QStringLiteral("ColorDialog"));
}

TOVColorPreferencesForm::~TOVColorPreferencesForm() = default;

void TOVColorPreferencesForm::AfterConstruction() {
  TOVPreferencesForm::AfterConstruction();
  // Gives both buttons their first state. While no entries are loaded, SelectionFixed is true and
  // both are disabled.
  UpdateButtons();
}

// Asks the browser form for the service on each call. It throws when the browser or the service is
// absent and never returns null, so callers use the result without a test.
ComPtr<IOVPreferencesService> TOVColorPreferencesForm::Preferences() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPreferencesService> preferences =
      browser ? browser.Query<IOVPreferencesService>() : ComPtr<IOVPreferencesService>();
  if (!preferences) throw Exception(QStringLiteral("The preferences service is not available"));
  return preferences;
}

QString TOVColorPreferencesForm::Preference(const QString& name) {
  QString value;
  OleCheck(Preferences()->GetPreference(OleVariant(name), value));
  return value;
}

void TOVColorPreferencesForm::SetPreference(const QString& name, const QString& value) {
  OleCheck(Preferences()->SetPreference(OleVariant(name), value));
}

// The index is that of a record, from 1 to COVColorPrefCount, and not a list row. The same holds
// for GetPrefCaption and GetPrefDefaultColor.
OleVariant TOVColorPreferencesForm::GetPrefKey(int32_t index) {
  return OleVariant(QLatin1String(COVColorPrefs[size_t(index)].Key));
}

QString TOVColorPreferencesForm::GetPrefCaption(int32_t index) {
  const int32_t id = COVColorPrefs[size_t(index)].CaptionID;
  // A caption id of -1 gives a text with the index in it, such as "Color #7 Undefined". Without
  // the intl service the caption is empty, but the row is still listed.
  if (id == -1) return QStringLiteral("Color #%1 Undefined").arg(index);
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

TColor TOVColorPreferencesForm::GetPrefDefaultColor(int32_t index) { return COVColorPrefs[size_t(index)].DefaultColor; }

// Rebuilds the list and m_entries in step, so that row i always shows entry i. Records that are
// disabled or of another category go into neither. On the order page, category 2, records 10 to 17
// become rows 0 to 7 when none is disabled.
void TOVColorPreferencesForm::LoadPreferences() {
  TOVPreferencesForm::LoadPreferences();
  ComPtr<IOVPreferencesService> preferences = Preferences();
  const int32_t category = GetCategory();
  // The rows go before their entries, and below each entry is added before its row, so the list
  // never has a row without an entry if it paints in between.
  ColorListBox->Items().Clear();
  m_entries.clear();
  for (int32_t i = 1; i <= COVColorPrefCount; ++i) {
    const QString key = GetPrefKey(i).ToString();
    bool disabled = false;
    OleCheck(preferences->IsPreferenceDisabled(key, disabled));
    if (disabled || (category != 0 && COVColorPrefs[size_t(i)].Category != category)) continue;
    auto entry = std::make_unique<TOVColorPrefsInfos>();
    entry->Key = OleVariant(key);
    QString stored;
    OleCheck(preferences->GetPreference(entry->Key, stored));
    int32_t color = 0;
    // A stored "$00FF00" is read as 65280. Empty or unreadable text takes the record's default, so
    // a bad value does not stop the page from loading.
    entry->Color = !stored.isEmpty() && TryStrToInt(stored, color) ? color : GetPrefDefaultColor(i);
    m_entries.push_back(std::move(entry));
    ColorListBox->Items().Add(GetPrefCaption(i));
  }
  if (!m_entries.empty()) ColorListBox->SetItemIndex(0);
}

void TOVColorPreferencesForm::SavePreferences() {
  TOVPreferencesForm::SavePreferences();
  ComPtr<IOVPreferencesService> preferences = Preferences();
  // Writes every listed entry, changed or not, so a colour that came from the default becomes a
  // stored value. Disabled preferences were never listed and are left alone. OleCheck throws at
  // the first failure, and entries before it stay written.
  for (const auto& entry : m_entries) OleCheck(preferences->SetPreference(entry->Key, ColorPrefText(entry->Color)));
}

void TOVColorPreferencesForm::SetControlsAsReadOnly() {
  TOVPreferencesForm::SetControlsAsReadOnly();
  m_readOnly = true;
  ColorPrefsChooseColorButton->SetEnabled(false);
}

void TOVColorPreferencesForm::GetControlsArea(int32_t& width, int32_t& height) {
  TOVPreferencesForm::GetControlsArea(width, height);
  width = 400;
  height = 250;
}

void TOVColorPreferencesForm::EnforcePreferences() {
  TOVPreferencesForm::EnforcePreferences();
  // The duration edits sit inside group boxes but are owned by the form, so walking the form's
  // components reaches them. This runs after the inherited call so that days without decimals are
  // what remains. The plain colour page has no such edits.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* edit = dynamic_cast<TOVDurationEdit*>(Components(i))) {
      edit->SetDurUnit(ovduDay);
      edit->SetDurPrecision(0);
    }
}

// One changeable entry in the selection is enough for false. On the lateness page with all three
// records listed, row 1 alone is fixed and gives true; rows 0 and 1 together give false. A key
// without a record counts as changeable.
bool TOVColorPreferencesForm::SelectionFixed() {
  for (int i = 0; i < int(m_entries.size()); ++i) {
    if (!ColorListBox->Selected(i)) continue;
    const COVColorPref* record = RecordOf(Entry(i).Key);
    if (!record || !record->Fixed) return false;
  }
  return true;
}

void TOVColorPreferencesForm::UpdateButtons() {
  const bool changeable = !SelectionFixed();
  ColorPrefsChooseColorButton->SetEnabled(changeable && !m_readOnly);
  DefaultColorButton->SetEnabled(changeable);
}

void TOVColorPreferencesForm::ColorListBoxClick(TObject*) { UpdateButtons(); }

void TOVColorPreferencesForm::ColorListBoxDblClick(TObject* sender) {
  // Tests the button instead of the selection, so a double click follows whatever UpdateButtons
  // last decided.
  if (ColorPrefsChooseColorButton->Enabled()) ColorPrefsChooseColorButtonClick(sender);
}

void TOVColorPreferencesForm::ColorPrefsChooseColorButtonClick(TObject*) {
  if (SelectionFixed()) return;
  const int caret = ColorListBox->ItemIndex();
  // The dialog opens on the colour of the row with the caret, even when several rows are selected;
  // the chosen colour then goes to all of them.
  if (caret >= 0) ColorDialog->Color = Entry(caret).Color;
  if (!ColorDialog->Execute()) return;
  for (int i = 0; i < int(m_entries.size()); ++i) {
    if (!ColorListBox->Selected(i)) continue;
    const COVColorPref* record = RecordOf(Entry(i).Key);
    // A mixed selection gets this far, so fixed entries are passed over one by one.
    if (record && record->Fixed) continue;
    Entry(i).Color = ColorDialog->Color;
  }
  // The colours changed in m_entries, which the list box does not watch, so it has to be told to
  // repaint.
  ColorListBox->viewport()->update();
  SetDirty(true);
}

// Unlike the colour dialog, this does not skip fixed entries, because the default is the one
// colour they take. With nothing selected the page is not marked changed.
void TOVColorPreferencesForm::DefaultColorButtonClick(TObject*) {
  bool any = false;
  for (int i = 0; i < int(m_entries.size()); ++i) {
    if (!ColorListBox->Selected(i)) continue;
    any = true;
    if (const COVColorPref* record = RecordOf(Entry(i).Key)) Entry(i).Color = record->DefaultColor;
  }
  if (!any) return;
  ColorListBox->viewport()->update();
  SetDirty(true);
}

void TOVColorPreferencesForm::ColorListBoxDrawItem(TWinControl*, QPainter& canvas, int index, const TRect& rect,
                                                   TOwnerDrawState state) {
  if (index < 0 || index >= int(m_entries.size())) return;
  const COVColorPref* record = RecordOf(Entry(index).Key);
  // Row 0 is compared with itself, so it never gets a separator. With all records listed, row 9
  // (record 10, category 2) follows row 8 (record 9, category 1) and gets the line along its top
  // edge.
  const COVColorPref* above = RecordOf(Entry(index > 0 ? index - 1 : index).Key);
  const bool separator = record && above && record->Category != above->Category;
  DrawColorListEntry(*ColorListBox, canvas, rect, state, Entry(index).Color, ColorListBox->Items().Strings(index),
                     separator, clBlack);
}

// ---- TOVLatenessPreferencesForm

TOVLatenessPreferencesForm::TOVLatenessPreferencesForm(const TOVContainedFormArgs& args)
    : TOVColorPreferencesForm(args) {
  ToleranceGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("ToleranceGroupBox"), 296, 76, 96, 112);
  ToleranceGroupBox->SetCaption(QStringLiteral("Tolerance"));
  ThresholdLabel = MakeControl<TLabel>(this, ToleranceGroupBox, QStringLiteral("ThresholdLabel"), 8, 18, 80, 13);
  ThresholdLabel->SetCaption(QStringLiteral("Threshold"));
  ThresholdDurationEdit = MakeDaysEdit(this, ToleranceGroupBox, "ThresholdDurationEdit", 34);
  GranularityLabel = MakeControl<TLabel>(this, ToleranceGroupBox, QStringLiteral("GranularityLabel"), 8, 62, 80, 13);
  GranularityLabel->SetCaption(QStringLiteral("Granularity"));
  GranularityDurationEdit = MakeDaysEdit(this, ToleranceGroupBox, "GranularityDurationEdit", 78);
  // The handlers are attached only after MakeDaysEdit has set unit and precision, so that setup
  // cannot reach MarkIfChanged.
  ThresholdDurationEdit->OnChange = [this](TObject* sender) { ThresholdDurationEditChange(sender); };
  GranularityDurationEdit->OnChange = [this](TObject* sender) { GranularityDurationEditChange(sender); };
}

void TOVLatenessPreferencesForm::LoadPreferences() {
  TOVColorPreferencesForm::LoadPreferences();
  LoadSeconds(ThresholdDurationEdit, SecondsOr(Preference(LatenessThresholdPreference), OneDay));
  LoadSeconds(GranularityDurationEdit, SecondsOr(Preference(LatenessGranularityPreference), OneDay));
}

void TOVLatenessPreferencesForm::SavePreferences() {
  TOVColorPreferencesForm::SavePreferences();
  // Saved as plain decimal seconds, which SecondsOr reads back: two days become "172800".
  SetPreference(LatenessThresholdPreference, QString::number(ThresholdDurationEdit->AsSeconds()));
  SetPreference(LatenessGranularityPreference, QString::number(GranularityDurationEdit->AsSeconds()));
}

void TOVLatenessPreferencesForm::SetControlsAsReadOnly() {
  TOVColorPreferencesForm::SetControlsAsReadOnly();
  ThresholdDurationEdit->setEnabled(false);
  GranularityDurationEdit->setEnabled(false);
}

void TOVLatenessPreferencesForm::ThresholdDurationEditChange(TObject*) { MarkIfChanged(*this, ThresholdDurationEdit); }

void TOVLatenessPreferencesForm::GranularityDurationEditChange(TObject*) {
  MarkIfChanged(*this, GranularityDurationEdit);
}

// ---- TOVConstraintPreferencesForm

TOVConstraintPreferencesForm::TOVConstraintPreferencesForm(const TOVContainedFormArgs& args)
    : TOVColorPreferencesForm(args) {
  EnablingGroupBox = MakeControl<TGroupBox>(this, this, QStringLiteral("EnablingGroupBox"), 296, 76, 96, 100);
  EnablingGroupBox->SetCaption(QStringLiteral("Enabling"));
  HorizonLabel = MakeControl<TLabel>(this, EnablingGroupBox, QStringLiteral("HorizonLabel"), 8, 18, 80, 13);
  HorizonLabel->SetCaption(QStringLiteral("Horizon"));
  HorizonDurationEdit = MakeDaysEdit(this, EnablingGroupBox, "HorizonDurationEdit", 34);
  ShowCheckBox = MakeControl<TCheckBox>(this, EnablingGroupBox, QStringLiteral("ShowCheckBox"), 8, 66, 80, 17);
  ShowCheckBox->SetCaption(QStringLiteral("Show"));
  HorizonDurationEdit->OnChange = [this](TObject* sender) { HorizonDurationEditChange(sender); };
  ShowCheckBox->OnClick = [this](TObject* sender) { ShowCheckBoxClick(sender); };
}

void TOVConstraintPreferencesForm::LoadPreferences() {
  TOVColorPreferencesForm::LoadPreferences();
  QString horizon;
  // There are two fallbacks: the service is given seven days as its default, and SecondsOr covers
  // text that is returned but is no number.
  OleCheck(
      Preferences()->GetPreferenceDef(OleVariant(ConstraintHorizonPreference), QString::number(SevenDays), horizon));
  LoadSeconds(HorizonDurationEdit, SecondsOr(horizon, SevenDays));
  // Only the exact text "1" checks the box; empty text or "true" leaves it clear. SavePreferences
  // writes "1" or "0" to match.
  ShowCheckBox->SetChecked(Preference(ConstraintEnabledPreference) == u"1");
}

void TOVConstraintPreferencesForm::SavePreferences() {
  TOVColorPreferencesForm::SavePreferences();
  SetPreference(ConstraintHorizonPreference, QString::number(HorizonDurationEdit->AsSeconds()));
  SetPreference(ConstraintEnabledPreference, ShowCheckBox->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TOVConstraintPreferencesForm::SetControlsAsReadOnly() {
  TOVColorPreferencesForm::SetControlsAsReadOnly();
  HorizonDurationEdit->setEnabled(false);
  ShowCheckBox->setEnabled(false);
}

void TOVConstraintPreferencesForm::HorizonDurationEditChange(TObject*) { MarkIfChanged(*this, HorizonDurationEdit); }

void TOVConstraintPreferencesForm::ShowCheckBoxClick(TObject*) { SetDirty(true); }
