// TOVContainedForm: construction, inner objects, preferences, drag registration.
//
// - `TOVContainedForm` (`OVContainedForm_FRM`) takes `TOVContainedFormArgs` (name, container, plug-in, verb number,
//   infos); a subclass sets `FormType` in its constructor, and the virtual construction steps (embedding, inner
//   objects, whose constructor registers the form, creation flags, the creation broadcast) run in
//   `AfterConstruction`, once the form is complete. `TOVContainedFormClass::Of<T>()` is the class reference
//   (creation through `TOVForm::Create`, the class operations); `RegisterContainedFormClass` gives its registry id,
//   the integer a verb's `Get_FormClass` answers (`FindContainedFormClass`; an unknown id finds nothing).
// - Inner objects repeat the slots of the interfaces they extend through `TOVContainerFormSlots<Base, I>` and
//   `TOVContainedFormSlots<Base, I>`, so each level is concrete; containers key cookies by COM identity, so any
//   interface pointer of a form finds its cookie.
//
// - The find-by-verb broadcast carries a handle-table id of a `TOVFindBroadcastCallback`
//   (`HandleKindFindBroadcastCallback`); bitmaps of the resource manager are ids of kind `HandleKindBitmap`.
//
// - Persistent component properties: `HasPersistentProperties` gives a `TIniOut`; the contained form points its
//   items at the history key and loads them after `CreateExtraInnerObjects`, and saves them in `BeforeClose`.
// - Preferences and value display (`TOVContainedForm`): `UserPreferencesChange` reads the preferences through
//   `IOVPreferencesService` (`Preference`; without the service the defaults), `EnforcePreferences` pushes
//   `DisplayPrecision` and `DisplayUnit` into the form's datasets, duration and unit edits, then the form's font
//   (name, size, style; the character set is kept in `FontCharset`, as Qt fonts have none) and
//   `ResetLabelsToParent`. Qt fonts inherit attribute by attribute: a label "takes its parent's font" when it has
//   no `Qt::WA_SetFont`; one with its own font is given a font that sets only its style (bold, italic, underline,
//   strike-out), so the rest follows the form; colours are palette entries and stay. A precision or font size that
//   is no number keeps the form's value. Value texts: `DurationToStr`, `DurationToStrBest`, `FloatToString`,
//   `PercentageToString`, the field get-text handlers; grid layouts: `PersistGridColumnsInfo` /
//   `RestoreGridColumnsInfo` (persistent properties "<grid><i>FIELDNAME"/"WIDTH") and the column chooser's `...Ex`
//   under the form's history key. `ov_shot_preferences x.png` saves a picture of a form in the preference font.
//
// - Drag registration (`TOVContainedForm`): `OleDropTargets` and `OleDropSources` (owned, one of each per control);
//   `AfterFormIsVisible` asks the drag manager (`IOVOleDragService` -> `IOVOleDragManager`, from
//   `framework/OVOleDragService_TLB.h`) whether dragging is on and makes a source of every windowed control it
//   accepts (`FilterOleDropSource`); `AutoRegisterOleStartDrag` takes the field's value and display text of
//   data-aware edits and grids, else the control's text, asks `GetDragData` and puts each value on the drag object
//   in its format. Manager failures are swallowed. `RetrieveTableNameFromDataset` answers empty (no platform table
//   dataset); Qt widgets are not re-created, so targets stay registered for the control's life.

#include "framework/OVContainedForm_FRM.h"

#include <QtCore/QCoreApplication>
#include <exception>
#include <mutex>
#include <optional>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCustomTreeView_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "foundation/OVTests_CMP.h"
#include "foundation/OVTests_TLB.h"
#include "foundation/OVThreadSafeInterface_CO.h"
#include "framework/OVCommonMsg_UNT.h"
#include "framework/OVCompoundForm_FRM.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/com/ComTypes.h"
#include "platform/com/HandleTable.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/Registry.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ListCtrls.h"
#include "framework/OVOleDragService_TLB.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzLabel.h"

namespace {

const TFormResourceRegistration containedFormResource(TOVContainedForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVContainedForm&>(instance);
  form.SetCaption(QStringLiteral("OVContainedForm"));
  form.SetPosition(poDefault);
});

const QString AccessRightClassInfosKey = QStringLiteral("{FF9E82C1-903F-11D2-9BD5-00805F4955AC}");

void ShowInformation(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

QString NotCalledMessage(const QString& operation, const QString& formName) {
  // The text names both the overridden method and the form, as the message box is the maintainer's
  // hint to which override left out its inherited call.
  return QStringLiteral("Internal error! ") + operation + QStringLiteral(" was overriden in ") + formName +
         QStringLiteral(" and inherited was not called.");
}

// Keeps the form's border out of the way when it floats.
void FloatingBorder(TForm& form) {
  form.SetBorderIcons({});
  // A form already designed as bsToolWindow keeps that border and so stays at a fixed size; other
  // styles change to the sizeable tool window.
  if (form.BorderStyle() != bsSizeToolWin && form.BorderStyle() != bsToolWindow) form.SetBorderStyle(bsSizeToolWin);
}

// The platform's default character set.
constexpr int32_t DefaultCharset = 1;

// A decimal integer; nothing for a text that is none.
std::optional<int> DecimalNumber(const QString& text) {
  bool ok = false;
  // Blanks around the digits are accepted, so " 2 " gives 2, while an empty text or "2.5" gives
  // nothing and leaves the choice of a default to the caller.
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

void CopyStyle(const QFont& from, QFont& to) {
  to.setBold(from.bold());
  to.setItalic(from.italic());
  to.setUnderline(from.underline());
  to.setStrikeOut(from.strikeOut());
}

// A font that sets nothing but the style of font: the rest comes from the parent.
QFont StyleOnly(const QFont& font) {
  // A default QFont has no attribute marked as set, and the setters in CopyStyle mark just the
  // ones they touch. Copying the whole font instead would also fix its family and size and cut the
  // label off from the form's font.
  QFont style;
  CopyStyle(font, style);
  return style;
}

// Classes are appended and not removed, so an id keeps naming the same class while the program
// runs. Id 1 is the entry at index 0, which leaves 0 free to mean no class.
struct TFormClassRegistry {
  std::mutex mutex;
  std::vector<TOVContainedFormClass> classes;  // id - 1
};

TFormClassRegistry& FormClasses() {
  // A function-local static is built on the first call, so a registration that runs during the
  // static initialisation of another source file finds the registry ready.
  static TFormClassRegistry registry;
  return registry;
}

}  // namespace

// ---- required classes and class references

void TOVRequiredClassesList::Add(const OleVariant& classRef, bool needsWriteAccess, bool optional) {
  m_items.push_back({classRef, needsWriteAccess, optional});
}

// Takes out the first entry with this class reference and leaves a list without one unchanged. It
// returns straight after the erase because the iterator is no longer valid.
void TOVRequiredClassesList::Remove(const OleVariant& classRef) {
  for (auto item = m_items.begin(); item != m_items.end(); ++item)
    if (item->ClassRef == classRef) {
      m_items.erase(item);
      return;
    }
}

void TOVContainedFormClass::Check() const {
  // The other members call this first, so an empty reference ends in a readable exception rather
  // than in a call through an empty function.
  if (!m_create) throw EInvalidOperation(QStringLiteral("Cannot create an object through an empty class reference"));
}

TOVContainedForm* TOVContainedFormClass::Create(const QString& name, IOVContainerForm* container) const {
  Check();
  // Created this way the form has no plug-in and verb number 0, so GetVerbGUID answers an empty
  // text and searches by verb pass it over.
  return m_create({name, ComPtr<IOVContainerForm>(container), {}, 0, {}});
}

TOVContainedForm* TOVContainedFormClass::Create(const QString& name, IOVContainerForm* container, IOVPlugIn* plugIn,
                                                int32_t verbNumber, const OleVariant& infos) const {
  Check();
  return m_create({name, ComPtr<IOVContainerForm>(container), ComPtr<IOVPlugIn>(plugIn), verbNumber, infos});
}

void TOVContainedFormClass::RequiredClasses(TOVRequiredClassesList& list) const {
  Check();
  m_requiredClasses(list);
}

void TOVContainedFormClass::RequiredGUIDs(QStringList& list) const {
  Check();
  m_requiredGUIDs(list);
}

OleVariant TOVContainedFormClass::GetClassInfos(const QString& key, const OleVariant& param,
                                                int32_t& messageID) const {
  Check();
  return m_getClassInfos(key, param, messageID);
}

int32_t RegisterContainedFormClass(const TOVContainedFormClass& formClass) {
  if (!formClass) throw EInvalidOperation(QStringLiteral("Cannot register an empty class reference"));
  TFormClassRegistry& registry = FormClasses();
  std::lock_guard lock(registry.mutex);
  // Registering the same class again gives the id it already has: the first class gets 1, the
  // second 2, and the first once more still 1.
  for (size_t i = 0; i < registry.classes.size(); ++i)
    if (registry.classes[i] == formClass) return int32_t(i + 1);
  registry.classes.push_back(formClass);
  return int32_t(registry.classes.size());
}

TOVContainedFormClass FindContainedFormClass(int32_t id) {
  TFormClassRegistry& registry = FormClasses();
  std::lock_guard lock(registry.mutex);
  if (id < 1 || size_t(id) > registry.classes.size()) return {};
  // The result is copied while the lock is held, since another thread's registration may move the
  // vector's storage.
  return registry.classes[size_t(id - 1)];
}

// ---- TOVContainedForm: construction

TOVContainedForm::TOVContainedForm(const TOVContainedFormArgs& args)
    : TOVContainerForm(&Application()),
      ContainedFormName(args.Name),
      FirstContainedFormName(args.Name),
      ContainerForm(args.Container),
      PlugIn(args.PlugIn),
      PlugInVerbNumber(args.VerbNumber),
      Infos(args.Infos) {
  // Each instance starts with an id of its own. LoadContext replaces it with the saved one, so
  // commands and searches addressed to the earlier instance reach the restored form.
  InstanceGUID = GUIDToString(CreateGUID());
}

TOVContainedForm::~TOVContainedForm() = default;

void TOVContainedForm::AfterConstruction() {
  TOVContainerForm::AfterConstruction();
  // Asked before the border is chosen, because the virtual call decides whether the form starts
  // docked. An override that answers docked = false gets the floating branch below.
  SetInitialEmbedding(Docked, CanFloat);
  if (Docked) {
    SetBorderIcons({});
    SetBorderStyle(bsNone);
    SetBounds(0, 0, Width(), Height());
  } else {
    FloatingBorder(*this);
    SetPosition(poDesigned);
  }
  SetCaption(ContainedFormName);
  SetDirty(false);
  IgnoreDisplayUnit = false;
  // The inner object registers the form with its container here, so the override of
  // AfterRegistrationWithContainer runs before CreateExtraInnerObjects and can't count on what
  // that one creates.
  CreateInnerObjects();
  InheritedChecks.Exclude(icCreateExtraInnerObjects);
  CreateExtraInnerObjects();
  LoadPersistentComponentProperties();
  if (FormType == FormTypeApplet)
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) CreationFlag = browser->Get_BrowserCreationFlags();
  // Sent as the last step, so a listener that calls back into the form meets its inner objects and
  // loaded properties.
  Broadcast(COVFormCreatedChannel, Identity());
}

void TOVContainedForm::ConstructionFailed() {
  TOVContainerForm::ConstructionFailed();
  // The form may fail before or after it joined its container. No interface or no container means
  // there is nothing to undo; otherwise the container has to let go of a form that is about to
  // vanish.
  ComPtr<IOVContainedForm> self = ContainedInterface();
  ComPtr<IOVContainerForm> container;
  // The construction's own failure is what the caller gets; this one's result is not.
  if (self && self->Get_ContainerForm(container) >= 0 && container) self->DoUnregisterFromContainer(container);
}

void TOVContainedForm::RequiredClasses(TOVRequiredClassesList&) {}
void TOVContainedForm::RequiredGUIDs(QStringList&) {}

OleVariant TOVContainedForm::GetClassInfos(const QString&, const OleVariant&, int32_t& messageID) {
  messageID = 0;
  return {};
}

// ---- hooks with their base behaviour

void TOVContainedForm::StartLongOperation(TObject*) { StartBusy(); }
void TOVContainedForm::EndLongOperation(TObject*) { EndBusy(); }
void TOVContainedForm::DockingChanging(bool) {}
void TOVContainedForm::CreateInnerObjects() {}
void TOVContainedForm::CreateExtraInnerObjects() { InheritedChecks.Include(icCreateExtraInnerObjects); }
// FormCloseQuery looks for this mark after the save. An override that doesn't call the inherited
// method leaves it out, and the user sees the internal error message.
void TOVContainedForm::FormSave() { InheritedChecks.Include(icFormSave); }
// After the answer No the form counts as unchanged, so a second close query passes without asking
// again.
void TOVContainedForm::FormNoSave() { SetDirty(false); }
void TOVContainedForm::NameChange() {
  // Listeners receive the form first and its new name second.
  Broadcast(COVFormNameChangedChannel, VarArrayOf({Identity(), OleVariant(ContainedFormName)}));
}

void TOVContainedForm::SetInitialEmbedding(bool& docked, bool& canFloat) {
  docked = true;
  canFloat = false;
}

TIniOut* TOVContainedForm::HasPersistentProperties() { return nullptr; }

// Each item is a text of fields split by semicolons, of which the first two are the component and
// the property. The registry key, the value name and a final "1" are written into fields 3 to 5
// before loading.
void TOVContainedForm::LoadPersistentComponentProperties() {
  TIniOut* properties = HasPersistentProperties();
  if (!properties) return;
  properties->SetRegistryRoot(HKEY_CURRENT_USER);
  properties->SetFileName(QString());
  // Each value sits under the history key, named component + "_" + property.
  TStrings& items = properties->Items();
  for (int i = 0; i < items.Count(); ++i) {
    // An item "Edit1;Text" becomes "Edit1;Text;;<history key>;Edit1_Text;1": the list is first
    // padded to six fields so that the indexes below exist, then the last three are overwritten.
    QStringList fields = items.Strings(i).split(QLatin1Char(';'));
    while (fields.size() < 6) fields << QString();
    fields[3] = GetHistoryRegistryKey();
    fields[4] = fields[0] + QLatin1Char('_') + fields[1];
    fields[5] = QStringLiteral("1");
    items.SetStrings(i, fields.join(QLatin1Char(';')));
  }
  properties->Load();
}

// ---- preferences and value display

QString TOVContainedForm::Preference(int32_t id, const QString& defaultValue) {
  // Either step may give nil, a form without a main window or a main window without the service,
  // and both end in the caller's default. A service that fails raises through OleCheck instead.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPreferencesService> preferences = browser ? browser.Query<IOVPreferencesService>() : nullptr;
  if (!preferences) return defaultValue;
  QString value;
  OleCheck(preferences->GetPreferenceDef(OleVariant(id), defaultValue, value));
  return value;
}

void TOVContainedForm::EnforcePreferences() {
  // A precision that is no number keeps the form's.
  if (const std::optional<int> precision = DecimalNumber(Preference(COVPrefDisplayPrecision, QStringLiteral("2"))))
    DisplayPrecision = *precision;
  DisplayUnit = Preference(COVPrefDisplayUnit, QStringLiteral("b"));
  // The edits take an unsigned number, so -1 becomes 0 here. The caps further down stop the
  // narrowing casts from wrapping: a precision of 300 gives a unit edit 255 decimals, not 44.
  const int precision = std::max(DisplayPrecision, 0);
  // The walk covers the components this form owns; a form nested in it has its own components and
  // handles the preference change itself.
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (auto* dataSet = dynamic_cast<TDataSet*>(component)) {
      for (int f = 0; f < dataSet->FieldCount(); ++f) {
        TField* field = dataSet->Fields()[f];
        if (dynamic_cast<TIntegerField*>(field)) {
          // FieldNo counts from 1 and the definitions from 0, so field 3 writes definition 2. A
          // field without a number has no definition and carries the precision in its Tag; a
          // number beyond the definitions is left alone.
          if (field->FieldNo() <= 0)
            field->SetTag(DisplayPrecision);
          else if (field->FieldNo() <= dataSet->FieldDefs().Count())
            dataSet->FieldDefs().Items(field->FieldNo() - 1)->SetPrecision(DisplayPrecision);
        } else if (auto* floatField = dynamic_cast<TFloatField*>(field); floatField && !dynamic_cast<TCurrencyField*>(field)) {
          // Currency fields are float fields too, but the test above leaves them out and they keep
          // their own precision.
          floatField->SetPrecision(DisplayPrecision);
        }
      }
    } else if (auto* duration = dynamic_cast<TOVCustomDurationEdit*>(component)) {
      duration->SetDurPrecision(uint16_t(std::min(precision, 0xFFFF)));
      // IgnoreDisplayUnit lets a form keep the units its duration edits were designed with; the
      // precision still follows the preference.
      if (!IgnoreDisplayUnit) duration->SetDurUnit(DurUnitPrefStrToDurUnit(DisplayUnit));
    } else if (auto* unitEdit = dynamic_cast<TOVUnitEdit*>(component); unitEdit && !unitEdit->IntegersOnly()) {
      // Edits restricted to integers are passed over by the condition above, as decimals mean
      // nothing to them.
      unitEdit->SetDecimals(uint8_t(std::min(precision, 0xFF)));
    }
  }
}

void TOVContainedForm::ApplyFontPreferences() {
  // Starting from the form's present font means that an empty name or an unusable size leaves that
  // attribute as it is.
  QFont formFont = font();
  if (const QString name = Preference(COVPrefFontName); !name.isEmpty()) formFont.setFamily(name);
  // A size that is no number keeps the form's.
  if (const std::optional<int> size = DecimalNumber(Preference(COVPrefFontSize)); size && *size > 0)
    formFont.setPointSize(*size);
  // The four styles are searched by name in one text. With "fsBold,fsItalic" the form turns bold
  // and italic and loses underline and strike-out, so an empty preference clears all four, unlike
  // an empty font name, which keeps the old one.
  const QString style = Preference(COVPrefFontStyle);
  formFont.setBold(style.contains(QStringLiteral("fsBold")));
  formFont.setUnderline(style.contains(QStringLiteral("fsUnderline")));
  formFont.setItalic(style.contains(QStringLiteral("fsItalic")));
  formFont.setStrikeOut(style.contains(QStringLiteral("fsStrikeOut")));
  setFont(formFont);
  // An exception while reading the character set must not undo the work above: the font is already
  // set, and the default set is taken. An empty preference keeps the current value, and a text
  // that is no number gives the default.
  try {
    const QString charset = Preference(COVPrefFontCharset);
    if (!charset.isEmpty()) FontCharset = DecimalNumber(charset).value_or(DefaultCharset);
  } catch (const Exception&) {
    FontCharset = DefaultCharset;
  }
}

void TOVContainedForm::UserPreferencesChange() {
  // CheckInherited and the pending flag both depend on this base method being reached. The mark
  // proves that an override called it, and clearing the flag here keeps the same change from being
  // applied once more when a busy period ends.
  InheritedChecks.Include(icUserPreferencesChange);
  PreferencesChangePending = false;
  EnforcePreferences();
  ApplyFontPreferences();
  // The labels come after the form's font, because resetting them means letting them take up that
  // font. The mark is cleared just before the call so that an earlier run can't vouch for an
  // override that leaves out the inherited method.
  InheritedChecks.Exclude(icResetLabelsToParent);
  ResetLabelsToParent();
  if (!InheritedChecks.Contains(icResetLabelsToParent))
    ShowInformation(QStringLiteral("Internal Error! ResetLabelsToParent was overriden in ") + Name() +
                    QStringLiteral(", and inherited was not called!"));
}

void TOVContainedForm::ResetLabelsToParent() {
  InheritedChecks.Include(icResetLabelsToParent);
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (dynamic_cast<TLabel*>(component) || dynamic_cast<TScrollBox*>(component) ||
        dynamic_cast<TRzLabel*>(component)) {
      // Colours live in the palette and the angle in the label: only the style needs keeping.
      QWidget* control = dynamic_cast<TControl*>(component)->Widget();
      // A label without a font of its own already follows the form and is left untouched. One that
      // is bold by design stays bold but takes family and size from the form.
      if (control->testAttribute(Qt::WA_SetFont)) control->setFont(StyleOnly(control->font()));
    } else if (auto* richEdit = dynamic_cast<TOVRichEdit*>(component)) {
      // A rich edit is given a complete font instead: the form's family and size together with the
      // edit's own bold, italic, underline and strike-out.
      QFont own = font();
      CopyStyle(richEdit->font(), own);
      richEdit->setFont(own);
    } else if (auto* radio = dynamic_cast<TOVRadioButton*>(component)) {
      // An empty font clears what the button had set, its style included, so it follows its parent
      // in everything.
      radio->setFont(QFont());
    }
  }
}
QString TOVContainedForm::DurationToStr(double seconds, TOVDurUnit unit) const {
  // The preference "b" stands back and leaves the caller's unit; another value replaces it, unless
  // the form sets IgnoreDisplayUnit.
  if (!IgnoreDisplayUnit && DisplayUnit != QStringLiteral("b")) unit = DurUnitPrefStrToDurUnit(DisplayUnit);
  return ::DurationToStr(seconds, DisplayPrecision, unit);
}

QString TOVContainedForm::DurationToStrBest(double seconds, TOVDurUnit unit) const {
  // The caller's unit holds whatever the display unit preference says; the precision is still the
  // form's.
  return ::DurationToStr(seconds, DisplayPrecision, unit);
}

QString TOVContainedForm::FloatToString(double value, bool thousands) const {
  return ::FloatToString(value, DisplayPrecision, thousands);
}

QString TOVContainedForm::PercentageToString(double value, bool withSign) const {
  // Percentages are shown with 0 decimals, whatever DisplayPrecision says.
  return ::PercentageToString(value, 0, withSign);
}

void TOVContainedForm::FloatFieldGetText(TField* sender, QString& text, bool displayText) {
  // displayText doubles as the switch for thousands separators: the text shown has them, the text
  // offered for editing does not, and a null field gives an empty text.
  text = sender->IsNull() ? QString() : FloatToString(sender->AsFloat(), displayText);
}

void TOVContainedForm::DurationFieldGetText(TField* sender, QString& text, bool) {
  // The handler may be attached to integer fields only, as they hold the seconds; another kind
  // raises. A field without a dataset is answered with an empty text before its value is touched.
  auto* field = dynamic_cast<TIntegerField*>(sender);
  if (!field) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  text = !field->DataSet() || field->IsNull() ? QString() : DurationToStr(field->AsInteger(), ovduAuto);
}

namespace {
QString ColumnProperty(TOVDBGrid* grid, int index, const char* what) {
  // For the first column of a grid named Grid1 this gives "Grid10FIELDNAME". Renaming the grid
  // therefore loses its saved layout.
  return grid->Name() + QString::number(index) + QLatin1String(what);
}
}  // namespace

void TOVContainedForm::PersistGridColumnsInfo(TOVContainedForm* form, TOVDBGrid* grid) {
  // The index is the column's present position, so the numbering of the saved entries is also the
  // order that the restore puts back.
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    const TColumn* column = grid->Columns()[i];
    form->WritePersistentProperty(ColumnProperty(grid, i, "FIELDNAME"), column->FieldName());
    form->WritePersistentProperty(ColumnProperty(grid, i, "WIDTH"), column->Width());
  }
}

void TOVContainedForm::RestoreGridColumnsInfo(TOVContainedForm* form, TOVDBGrid* grid) {
  TDBGridColumns& columns = grid->Columns();
  int position = 0;
  // j walks the saved entries and position the next slot to fill; they part when a saved column no
  // longer exists. With A, B, C saved and B gone, A goes to 0 and C to 1.
  for (int j = 0; position < columns.Count(); ++j) {
    const OleVariant name = form->ReadPersistentProperty(ColumnProperty(grid, j, "FIELDNAME"));
    // The entries are numbered without gaps, so the first missing one ends the saved layout.
    // Columns not mentioned in it stay behind the restored ones.
    if (name.IsEmpty()) return;
    TColumn* column = nullptr;
    // The column is looked up by field name on each round, because SetIndex below shifts the
    // others and an index remembered from before would be stale.
    for (int c = 0; c < columns.Count() && !column; ++c)
      if (columns[c]->FieldName() == name.ToString()) column = columns[c];
    if (!column) continue;
    column->SetIndex(position);
    // A missing width still restores the order and keeps the width the column has.
    if (const OleVariant width = form->ReadPersistentProperty(ColumnProperty(grid, j, "WIDTH")); !width.IsEmpty())
      column->SetWidth(width.ToInteger());
    ++position;
  }
}

void TOVContainedForm::PersistGridColumnsInfoEx(TOVContainedForm*, TOVColumnChooserDialog* dialog) {
  // The dialog is pointed at the same root and key for saving and for loading. The key ends in the
  // form's class name, so the forms of one class share their column choices.
  dialog->SetRegistryRoot(HKEY_CURRENT_USER);
  dialog->SetRegistryKey(GetHistoryRegistryKey());
  dialog->SaveToRegistry();
}

void TOVContainedForm::RestoreGridColumnsInfoEx(TOVContainedForm*, TOVColumnChooserDialog* dialog) {
  dialog->SetRegistryRoot(HKEY_CURRENT_USER);
  dialog->SetRegistryKey(GetHistoryRegistryKey());
  dialog->LoadFromRegistry();
  for (int i = 0; i < dialog->DBGridLinks().Count(); ++i)
    if (auto* grid = dynamic_cast<TOVDBGrid*>(dialog->DBGridLinks().Get_DBGridLink(i)->DBGrid()))
      grid->RefreshInplaceEditor();
}

// ---- OLE drag registration

ComPtr<IOVOleDragManager> TOVContainedForm::OleDragManager() {
  // The path runs from the main window to its service and on to the manager. A missing link gives
  // nil, which the callers read as no dragging.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVOleDragService> service = browser ? browser.Query<IOVOleDragService>() : nullptr;
  return service ? service.Query<IOVOleDragManager>() : nullptr;
}

bool TOVContainedForm::OleDragEnabled() {
  try {
    // A manager that fails counts as switched off, so dragging can't stop a form from opening.
    ComPtr<IOVOleDragManager> manager = OleDragManager();
    return manager && manager->Get_Enabled();
  } catch (const Exception&) {
    return false;
  }
}

void TOVContainedForm::RegisterOleDropTarget(TWinControl* control, TOVDropEffects effects) {
  // A control keeps its first registration: a second call with other effects changes nothing.
  for (const auto& target : OleDropTargets)
    if (target->GetDropObject() == control) return;
  OleDropTargets.push_back(std::make_unique<TOVDropTarget>(control, effects));
}

void TOVContainedForm::RegisterOleDropSource(TWinControl* control, TStartDragEvent onStartDrag) {
  // The first handler stays too, so a form that registers a control itself before
  // AutoRegisterOleDropSources runs keeps its own handler.
  for (const auto& source : OleDropSources)
    if (source->GetDropObject() == control) return;
  OleDropSources.push_back(std::make_unique<TOVDropSource>(control, std::move(onStartDrag)));
}

void TOVContainedForm::UnregisterOleDropSource(TWinControl* control) {
  // Erasing the entry destroys the drop source that the form owned. A control that was not
  // registered changes nothing.
  std::erase_if(OleDropSources, [control](const auto& source) { return source->GetDropObject() == control; });
}

void TOVContainedForm::AutoRegisterOleDropSources() {
  // Only components owned by this form are considered. Controls that are already registered are
  // passed over in RegisterOleDropSource, so running this again adds nothing.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TWinControl*>(Components(i)); control && FilterOleDropSource(control))
      RegisterOleDropSource(control, [this](TObject* sender, TDragObject*& dragObject) {
        AutoRegisterOleStartDrag(sender, dragObject);
      });
}

bool TOVContainedForm::FilterOleDropSource(TWinControl* control) {
  try {
    // The manager decides by the control's name and class name. Without a manager, or when it
    // fails, the control is simply not made a source.
    ComPtr<IOVOleDragManager> manager = OleDragManager();
    return manager && manager->CanDrag(control->Name(), control->ClassName());
  } catch (const Exception&) {
    return false;
  }
}

QString TOVContainedForm::RetrieveTableNameFromDataset(TDataSet*) { return {}; }

namespace {

TDataSet* DataSetOf(TDataSource* source) { return source ? source->DataSet() : nullptr; }

QString ItemAt(const TStrings& items, int index) {
  // A list without a selection has index -1 and gives an empty text instead of an access outside
  // the list.
  return index >= 0 && index < items.Count() ? items.Strings(index) : QString();
}

// The text a control shows, by the first kind it is.
QString DraggedText(TWinControl* control) {
  // The tests run from top to bottom and the first match answers, so a control that is of two
  // listed kinds is treated as the upper one. A combo box gives its selected item, not text typed
  // into it.
  if (auto* combo = dynamic_cast<TComboBox*>(control)) return ItemAt(combo->Items(), combo->ItemIndex());
  if (auto* grid = dynamic_cast<TCustomDBGrid*>(control))
    return grid->SelectedField() ? grid->SelectedField()->DisplayText() : QString();
  if (auto* edit = dynamic_cast<TEdit*>(control)) return edit->Text();
  if (auto* memo = dynamic_cast<TMemo*>(control)) return memo->toPlainText();
  if (auto* list = dynamic_cast<TListBox*>(control)) return ItemAt(list->Items(), list->ItemIndex());
  if (auto* tree = dynamic_cast<TOVCustomTreeView*>(control))
    return tree->GetSelection() ? tree->GetSelection()->Text() : QString();
  if (auto* grid = dynamic_cast<TStringGrid*>(control)) return grid->Cells(grid->Col(), grid->Row());
  if (auto* buttonEdit = dynamic_cast<TRzButtonEdit*>(control)) return buttonEdit->Text();
  // The date and time is turned into text here, while the data-aware edits have their value taken
  // from the field before this function is asked.
  if (auto* dateTime = dynamic_cast<TOVDateTimeEdit*>(control)) return SysDateToStr(dateTime->DateTime());
  if (auto* unitEdit = dynamic_cast<TOVUnitEdit*>(control))
    return unitEdit->IntegersOnly() ? QString::number(unitEdit->GetIntValue()) : FloatToStr(unitEdit->Value());
  return {};
}

}  // namespace

void TOVContainedForm::AutoRegisterOleStartDrag(TObject* sender, TDragObject*& dragObject) {
  auto* control = dynamic_cast<TWinControl*>(sender);
  // The check of the drag object is what permits the static cast near the end; a drag of another
  // kind, or a sender that is no windowed control, is left as it came.
  if (!IsOleDragObject(dragObject) || !control) return;
  TDataSet* dataSet = nullptr;
  QString fieldName;
  // The chain only finds out which dataset and field stand behind the control. A control of none
  // of these kinds leaves both empty and is handled by its visible text.
  if (auto* edit = dynamic_cast<TDBEdit*>(control)) {
    dataSet = DataSetOf(edit->DataSource());
    fieldName = edit->DataField();
  } else if (auto* buttonEdit = dynamic_cast<TOVDBButtonEdit*>(control)) {
    dataSet = DataSetOf(buttonEdit->DataSource());
    fieldName = buttonEdit->DataField();
  } else if (auto* dateTime = dynamic_cast<TOVDBDateTimeEdit*>(control)) {
    dataSet = DataSetOf(dateTime->DataSource());
    fieldName = dateTime->DataField();
  } else if (auto* duration = dynamic_cast<TOVDBDurationEdit*>(control)) {
    dataSet = DataSetOf(duration->DataSource());
    fieldName = duration->DataField();
  } else if (auto* unitEdit = dynamic_cast<TOVDBUnitEdit*>(control)) {
    dataSet = DataSetOf(unitEdit->DataSource());
    fieldName = unitEdit->DataField();
  } else if (auto* grid = dynamic_cast<TCustomDBGrid*>(control)) {
    dataSet = DataSetOf(grid->DataSource());
    // A grid without a selected field keeps an empty field name and so goes the way of the plain
    // controls.
    if (TField* field = grid->SelectedField()) fieldName = field->FieldName();
  }
  const QString tableName = RetrieveTableNameFromDataset(dataSet);
  OleVariant value;
  QString text;
  // Both are needed: an edit bound to a field but without a dataset falls back to the text it
  // shows.
  if (dataSet && !fieldName.isEmpty()) {
    TField* field = dataSet->FieldByName(fieldName);  // an unknown name raises
    value = field->Value();
    text = field->DisplayText();
  } else {
    text = DraggedText(control);
    // An empty text is passed on as Null, so the manager can tell that there is no value to drag.
    value = text.isEmpty() ? OleVariant::Null() : OleVariant(text);
  }
  OleVariant data, formats;
  try {
    // If there is no manager, data and formats stay unassigned, and the array test below ends the
    // method.
    if (ComPtr<IOVOleDragManager> manager = OleDragManager())
      manager->GetDragData(control->Name(), control->ClassName(), int32_t(control->Handle()), tableName, fieldName,
                           value, text, data, formats);
  } catch (const Exception&) {
    return;  // the drag carries no data
  }
  if (!data.IsArray() || !formats.IsArray()) return;
  auto* drag = static_cast<TOVOleDragObject*>(dragObject);
  // The two arrays run in parallel and share the bounds of data: element i of formats says under
  // which format element i of data is offered. formats must therefore cover the same indexes.
  for (int32_t i = data.ArrayLowBound(); i <= data.ArrayHighBound(); ++i)
    drag->SetText(uint16_t(formats.GetElement(i).ToInteger()), VarToStr(data.GetElement(i)));
}

void TOVContainedForm::Refresh() {}

void TOVContainedForm::BeforeClose() {
  InheritedChecks.Include(icBeforeClose);
  // Close reaches this while the form is still registered, so listeners can still work with it and
  // its container. The persistent properties are saved while the components still hold their
  // values.
  Broadcast(COVFormClosingChannel, Identity());
  if (TIniOut* properties = HasPersistentProperties()) properties->Save();
}

void TOVContainedForm::SetDirty(bool value) { m_dirty = value; }
bool TOVContainedForm::GetDirty() { return m_dirty; }
void TOVContainedForm::AfterFormIsVisible() {
  // UnRegisterWithContainerForm hides the form only if this is set, so a form that was not yet on
  // screen is spared the Hide.
  HasBeenVisible = true;
  if (OleDragEnabled()) AutoRegisterOleDropSources();
}
void TOVContainedForm::BeforeFormIsVisible() {}
// An override that answers false makes NotificationFromContainer put False into the parameters of
// the idle notification.
bool TOVContainedForm::DoIdleProcessing() { return true; }

void TOVContainedForm::CheckInherited(TOVInheritedCheck check, const QString& operation,
                                      const std::function<void()>& call) {
  // The mark is cleared, the virtual method runs, and the base version sets the mark again. If it
  // is still missing, an override did not call the inherited method and a message names it. An
  // exception from the call passes through without that message.
  InheritedChecks.Exclude(check);
  call();
  if (!InheritedChecks.Contains(check)) ShowInformation(NotCalledMessage(operation, ContainedFormName));
}

// ---- busy state

bool TOVContainedForm::GetBusy() { return BusyCount > 0; }

void TOVContainedForm::StartBusy() {
  // Read before the count goes up, since only the step from 0 to 1 registers the form and
  // refreshes the cursor. Start, Start, End, End gives counts of 1, 2, 1, 0, and the first and
  // last calls do the work.
  const bool wasBusy = GetBusy();
  ++BusyCount;
  if (wasBusy) return;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->RegisterBusyForm(int32_t(Handle()));
  TWinControl* underMouse = ControlUnderMouse();
  if (underMouse && underMouse->ClassName() != QStringLiteral("TDBCtrlGrid")) {
    PostMessage(underMouse->Handle(), WM_OVREFRESHBUSYCURSOR);
    // The posted cursor message has to be handled now, as the long work that follows won't return
    // to the event loop. Other waiting events run here as well, so their handlers may be entered
    // before StartBusy returns.
    QCoreApplication::processEvents();
  }
}

void TOVContainedForm::EndBusy() {
  // A call without a matching StartBusy can't push the count below 0, which would make a later
  // StartBusy appear to be a nested one.
  if (BusyCount > 0) --BusyCount;
  if (GetBusy()) return;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->UnRegisterBusyForm(int32_t(Handle()));
  PostMessage(Handle(), WM_OVREFRESHBUSYCURSOR);
  // Comes last, when the count is 0 and GetBusy is false, so that postponed work no longer finds
  // the form busy.
  EndOfBusy();
}

void TOVContainedForm::EndOfBusy() {
  if (!PreferencesChangePending) return;
  // Cleared before the call. However many preference changes arrived during the busy period, they
  // are applied once.
  PreferencesChangePending = false;
  UserPreferencesChange();
}

// ---- the browser and its services

ComPtr<IOVBrowserForm> TOVContainedForm::GetBrowserForm() {
  // The main window is fetched from the container on first need and then kept in a holder. The
  // holder outlives the registration, which is why Close can still send a broadcast after the form
  // has left its container.
  if (!m_browserHolder && ContainerForm)
    if (ComPtr<IOVBrowserForm> browser = ContainerForm->Get_BrowserForm())
      m_browserHolder = std::make_unique<TOVThreadSafeInterface>(browser.get(), uuidof<IOVBrowserForm>());
  // Each call goes through the holder for a pointer the calling thread may use; the result should
  // not be stored and handed to another thread.
  if (m_browserHolder) return m_browserHolder->GetThreadSafeInterface().Query<IOVBrowserForm>();
  ShowInformation(QStringLiteral("Accessing BrowserForm when form <") + ContainedFormName + QStringLiteral("/") +
                  ClassName() + QStringLiteral("> is unregistered!"));
  return {};
}

QString TOVContainedForm::GetHistoryRegistryKey() {
  ComPtr<IOVSysInfosService> infos = GetSysInfosService();
  // The class name, not the instance, ends the key, so forms of the same class share one history.
  return infos->Get_ClientRegistryKey() + QStringLiteral("\\") + infos->Get_HistoryKeyName() + QStringLiteral("\\") +
         ClassName();
}

int32_t TOVContainedForm::LoadBitmap(const QString& name) {
  return PlugIn ? PlugIn->LoadBitmap(name) : TOVContainerForm::LoadBitmap(name);
}

// With the service the text comes from its tables by id. Without it the fallback is used, its %s
// replaced by the first parameter: "<%s> has changed..." with "Orders" gives "<Orders> has
// changed...".
QString TOVContainedForm::Message(int32_t id, const OleVariant& params, const QString& fallback) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (!intl && params.IsEmpty()) return fallback;  // the program's own text
  if (!intl) return QString(fallback).replace(QStringLiteral("%s"), params.GetElement(0).ToString());
  return params.IsEmpty() ? intl->GetResMsg(id) : intl->FmtMsg(id, params);
}

void TOVContainedForm::InitTestSubject() {
  TOVContainerForm::InitTestSubject();
  // The form's name serves as a description unless the test subject already has one.
  if (TestSubject()->Hint().isEmpty()) TestSubject()->SetHint(ContainedFormName);
  if (!ContainerForm) return;
  ComPtr<IOVTestSubject> containerSubject = ContainerForm->Get_TestSubject();
  if (ComPtr<IOVConnectable> connectable =
          containerSubject ? containerSubject.Query<IOVConnectable>() : ComPtr<IOVConnectable>())
    connectable->NewConnection(TestSubject()->Interface(), uuidof<IOVTestComp>());
}

// ---- the platform side

void TOVContainedForm::SetBounds(int left, int top, int width, int height) {
  // Close freezes the bounds once the form is moved out of view; without this the later change of
  // position would bring it back onto the screen.
  if (!BoundsFrozen) TOVContainerForm::SetBounds(left, top, width, height);
}

void TOVContainedForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SYSCOMMAND:
      // The system uses the lowest four bits of a system command for itself, so they are masked
      // off before the comparison; without the mask some close commands would not be recognised.
      if ((message.WParam & 0xFFF0) == SC_CLOSE) {
        message.Result = 0;  // closes only through IOVContainedForm::Close
        return;
      }
      break;
    // Both private messages are posted rather than sent, so the work runs from the message loop
    // after the method that posted them has returned.
    case WM_OVAFTERFORMISVISIBLE: AfterFormIsVisible(); return;
    case WM_OVDOAUTOCLOSEAFTERCALLER: AutoClose(); return;
  }
  TOVContainerForm::WndProc(message);
}

namespace {

// The busy state that keeps a form from closing. A compound form inside a
// modal dialog whose nest was fixed beyond the dialog (an applet's first
// question passes modal forms) answers with the dialog's own nest: the window
// that opened the dialog being busy keeps no Cancel or OK from closing it.
bool BusyForClose(TOVContainedForm& form) {
  auto* compound = dynamic_cast<TOVCompoundForm*>(&form);
  if (!compound) return form.GetBusy();
  ComPtr<IOVContainedForm> current = form.ContainedInterface();
  // The same climb as in TopMostCompoundForm(true), made anew because that method keeps its first
  // answer.
  while (current) {
    int32_t type = 0;
    if (current->Get_FormType(type) >= 0 && type == FormTypeModal) break;
    ComPtr<IOVContainerForm> container;
    if (current->Get_ContainerForm(container) < 0 || !container || !container.Query<IOVCompoundForm>()) break;
    current = container.Query<IOVContainedForm>();
  }
  ComPtr<IOVCompoundForm> dialogTop = current ? current.Query<IOVCompoundForm>() : ComPtr<IOVCompoundForm>();
  // When the climb ends at the form the nest already uses, or finds no compound form, the usual
  // busy state applies.
  if (!dialogTop || dialogTop.get() == compound->TopMostCompoundForm(true).get()) return form.GetBusy();
  bool busy = false;
  OleCheck(dialogTop->Get_Busy(busy));
  return busy;
}

}  // namespace

void TOVContainedForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVContainerForm::FormCloseQuery(sender, canClose);
  // Once the form or the whole program is closing, a busy state no longer holds it back.
  if (!GetIsClosing() && canClose && BusyForClose(*this)) canClose = false;
  if (!canClose || !GetDirty()) return;
  // The preset mrYes means that a form with NoSaveQuestion saves its changes without asking.
  int answer = mrYes;
  // An earlier answer of Yes to all arrives through CloseQuery, which sets SaveAllAnswer; this
  // form then saves without asking.
  if (SaveAllAnswer) {
    answer = mrAll;
  } else if (!NoSaveQuestion) {
    const QString text = Message(COVMsgFormHasChanged, VarArrayOf({OleVariant(ContainedFormName)}),
                                 QStringLiteral("<%s> has changed...")) +
                         QStringLiteral("\r\r") + Message(COVMsgSaveThisForm, {}, QStringLiteral("Save this form?"));
    answer = LocMessageDlg(text, mtConfirmation, {mbYes, mbNo, mbCancel, mbAll}, 0);
  }
  if (answer == mrCancel) {
    canClose = false;
  } else if (answer == mrYes || answer == mrAll) {
    // Set from the present answer, so that CloseQuery can hand a Yes to all back to its caller for
    // the next form, and a plain Yes does not count for the others.
    SaveAllAnswer = answer == mrAll;
    InheritedChecks.Exclude(icFormSave);
    StartBusy();
    QString failure;
    bool failed = false;
    // Failures are caught here, not let through, because EndBusy has to follow on every path. The
    // message is shown only after that, so the user doesn't meet it with a busy cursor.
    try {
      FormSave();
    } catch (const Exception& e) {
      failed = true;
      failure = e.Message();
    } catch (const std::exception& e) {
      failed = true;
      failure = QString::fromUtf8(e.what());
    } catch (...) {
      failed = true;
    }
    EndBusy();
    if (failed) {
      ShowInformation(Message(COVMsgErrorWhileSaving, {}, QStringLiteral("An error occurred while saving: ")) +
                      QStringLiteral("\r\r") + failure);
      // A failed save keeps the form open and marks it as changed again, since FormSave may have
      // cleared the mark before it failed.
      canClose = false;
      SetDirty(true);
    } else if (!InheritedChecks.Contains(icFormSave)) {
      ShowInformation(NotCalledMessage(QStringLiteral("FormSave"), ContainedFormName));
    }
  } else {
    // Reached by every answer other than Cancel, Yes and Yes to all.
    FormNoSave();
  }
}

void TOVContainedForm::FormShow(TObject* sender) {
  const bool wasShown = Shown();
  TOVContainerForm::FormShow(sender);
  // Being shown again, for example after docking, must not repeat the first-time work below.
  if (wasShown || GetIsClosing()) return;
  BeforeFormIsVisible();
  // The preferences are applied before the first appearance, so the form comes up with the right
  // font and units.
  CheckInherited(icUserPreferencesChange, QStringLiteral("UserPreferencesChange"), [this] { UserPreferencesChange(); });
  PostMessage(Handle(), WM_OVAFTERFORMISVISIBLE);
}

void TOVContainedForm::UnDirtyAll() {
  TOVContainerForm::UnDirtyAll();
  SetDirty(false);
}

// ---- operations

ComPtr<IOVContainedForm> TOVContainedForm::ContainedInterface() const {
  // Asked of the controller, which holds the inner objects. The result is nil if none of them
  // answers the interface, so callers test it.
  ComPtr<IOVContainedForm> self;
  FormControler()->QueryInterface(uuidof<IOVContainedForm>(), self.OutPtr());
  return self;
}

void TOVContainedForm::SetDocked(bool value) {
  // Goes through the COM face, because docking means leaving the container and joining it again.
  // Writing the Docked field alone would change neither the border nor the registration.
  if (ComPtr<IOVContainedForm> self = ContainedInterface()) OleCheck(self->Set_Docked(value));
}

void TOVContainedForm::SetContainedFormName(const QString& value) {
  ContainedFormName = value;
  NameChange();
}

void TOVContainedForm::AddBrowserCreationFlag(const QString& flag) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  const QString flags = browser->Get_BrowserCreationFlags();
  // The flags stand in one text without separators and are searched as parts of it, so a flag is
  // added once, and one that occurs inside another counts as already present.
  browser->Set_BrowserCreationFlags(flags.contains(flag) ? flags : flags + flag);
}

void TOVContainedForm::AutoClose() {
  if (ComPtr<IOVContainedForm> self = ContainedInterface()) OleCheck(self->Close());
}

QString TOVContainedForm::GetVerbGUID() {
  // Verbs are numbered from 1; the number 0 of a form created without a verb gives an empty text.
  if (!PlugIn || PlugInVerbNumber <= 0) return {};
  ComPtr<IOVPlugInVerb> verb = PlugIn->Get_Verbs(PlugInVerbNumber);
  return verb ? verb->Get_GUID() : QString();
}

bool TOVContainedForm::GetIsClosing() {
  if (IsClosing) return true;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  return browser && browser->Get_IsClosing();
}

int32_t TOVContainedForm::GetAccessRight() {
  if (AccessRightKnown) return AccessRight;
  ComPtr<IOVDocumentForm> document;
  // Climbs from container to container until one is a document. On the step that finds it
  // contained stays nil, next stays nil and the loop ends; a container that is no contained form
  // ends it too, with no document.
  for (ComPtr<IOVContainerForm> container = ContainerForm; container && !document;) {
    document = container.Query<IOVDocumentForm>();
    ComPtr<IOVContainedForm> contained = document ? ComPtr<IOVContainedForm>() : container.Query<IOVContainedForm>();
    ComPtr<IOVContainerForm> next;
    if (contained && contained->Get_ContainerForm(next) < 0) next.Reset();
    container = next;
  }
  const QString verbGUID = GetVerbGUID();
  // This answer is not remembered, and neither is the one without a main window, so a later call
  // tries again. Only an answer of the main window sets AccessRightKnown.
  if (verbGUID.isEmpty()) {
    ShowInformation(QStringLiteral("Internal Error! Trying to compute access right for a form that has no GUID."));
    return AccessRightReadOnly;  // never full access without a verb to ask for
  }
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return AccessRightReadOnly;
  AccessRight = browser->GetVerbAccessRight(verbGUID, document.get());
  AccessRightKnown = true;
  if (AccessRight == AccessRightDenied)
    ShowInformation(QStringLiteral("Internal Error! Called to AccessRight in a denied form! This form should not "
                                   "have been allowed to open."));
  return AccessRight;
}

void TOVContainedForm::NotifyContainer(const QString& id, OleVariant& params) {
  if (ContainerForm) ContainerForm->NotificationFromContained(id, params);
}

// ---- broadcasts, notifications and context

OleVariant TOVContainedForm::Identity() const { return OleVariant(ComPtr<IUnknown>(GetFormControlerInterface())); }

void TOVContainedForm::Broadcast(const QString& channel, const OleVariant& params, bool includeSender) {
  if (!GetBrowserForm()) return;  // no main window, no service: the message said so
  GetBroadcastService()->SendToChannel(channel, GetFormControlerInterface(), params, includeSender);
}

void TOVContainedForm::Subscribe(bool subscribing) {
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  ComPtr<IOVBroadcastService> service = GetBroadcastService();
  // Connecting and disconnecting run over the same three channels, so a channel added here is also
  // left again.
  for (const QString& channel : {COVUserPreferencesChangedChannel, COVFindFormChannel, COVRemoteCommandChannel})
    if (subscribing)
      service->ConnectToChannel(channel, subscriber.get());
    else
      service->DisconnectFromChannel(channel, subscriber.get());
}

void TOVContainedForm::AfterRegistrationWithContainer() {
  InheritedChecks.Include(icAfterRegistrationWithContainer);
  // Listeners get the container, the form and True; leaving sends the same three with False.
  Broadcast(COVFormRegistrationChannel,
            VarArrayOf({OleVariant(IdentityOf(ContainerForm.get())), Identity(), OleVariant(true)}));
  Subscribe(true);
  // Taken over once on joining; later changes arrive as the COVShowHintCode notification.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) SetShowHint(browser->Get_ShowHint());
}

void TOVContainedForm::BeforeUnregistrationFromContainer() {
  InheritedChecks.Include(icBeforeUnRegistrationWithContainer);
  // Sent before the connection is cut, while ContainerForm still names the container being left.
  Broadcast(COVFormRegistrationChannel,
            VarArrayOf({OleVariant(IdentityOf(ContainerForm.get())), Identity(), OleVariant(false)}));
  Subscribe(false);
}

void TOVContainedForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVContainerForm::ReceiveBroadcast(channel, sender, data);
  if (channel == COVUserPreferencesChangedChannel) {
    // Changing fonts and units in the middle of a long operation is put off; EndOfBusy makes up
    // for it when the count is back at 0.
    if (GetBusy())
      PreferencesChangePending = true;
    else
      CheckInherited(icUserPreferencesChange, QStringLiteral("UserPreferencesChange"),
                     [this] { UserPreferencesChange(); });
  } else if (channel == COVFindFormChannel) {
    const QString verbGUID = GetVerbGUID();
    // Element 0 is the verb searched for and element 1 the id of the callback. A form without a
    // verb stays silent, or a search for an empty text would find it.
    if (verbGUID.isEmpty() || data.GetElement(0).ToString() != verbGUID) return;
    // A stale or foreign id finds nothing.
    if (auto* callback = THandleTable::Global().FindAs<TOVFindBroadcastCallback>(
            uint32_t(data.GetElement(1).ToInteger()), HandleKindFindBroadcastCallback))
      callback->Form = ComPtr<IUnknown>(GetFormControlerInterface());
  } else if (channel == COVRemoteCommandChannel) {
    const int32_t low = data.ArrayLowBound(), high = data.ArrayHighBound();
    // The message goes to all subscribers, and each compares the target with its own id. At least
    // two elements are needed, target and command.
    if (high - low < 1 || data.GetElement(low).ToString() != InstanceGUID) return;
    // For a message with bounds 1 to 4 this gives 4 - 1 - 1 = 2 arguments, taken from elements 3
    // and 4 and renumbered 1 and 2.
    const int32_t count = high - low - 1;
    OleVariant arguments = VarArrayCreate({1, count}, varVariant);
    for (int32_t i = 1; i <= count; ++i) arguments.PutElement(i, data.GetElement(low + 1 + i));
    DoRemoteCommand(data.GetElement(low + 1).ToString(), arguments);
  }
}

void TOVContainedForm::SendRemoteCommand(const QString& target, const QString& command,
                                         const OleVariant& arguments) {
  const bool none = arguments.IsEmpty() || arguments.IsNull();
  // The caller's array may start at any index; its elements are renumbered to follow target and
  // command. Two arguments with bounds 0 to 1 end up in elements 3 and 4 of four.
  const int32_t low = none ? 0 : arguments.ArrayLowBound();
  const int32_t count = none ? 0 : arguments.ArrayHighBound() - low + 1;
  OleVariant data = VarArrayCreate({1, count + 2}, varVariant);
  data.PutElement(1, OleVariant(target));
  data.PutElement(2, OleVariant(command));
  for (int32_t i = 0; i < count; ++i) data.PutElement(3 + i, arguments.GetElement(low + i));
  // The sender is included, so a form can also address a command to itself.
  Broadcast(COVRemoteCommandChannel, data, true);
}

void TOVContainedForm::DoRemoteCommand(const QString& command, const OleVariant&) {
  // Posted, so the form doesn't close while the broadcast that carried the command is still
  // calling it.
  if (command == COVAutoCloseRemoteCommand) PostMessage(Handle(), WM_OVDOAUTOCLOSEAFTERCALLER);
}

void TOVContainedForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  const auto matches = [this](const OleVariant& value) {
    // Anything but a text is no match. That also covers a parameter in which another form has
    // already put its identity as the answer.
    if (value.VarType() != varOleStr) return false;
    const QString text = value.ToString();
    const QString verbGUID = GetVerbGUID();
    return text == InstanceGUID || (!verbGUID.isEmpty() && text == verbGUID);
  };
  if (id == COVShowHintCode) {
    SetShowHint(params.ToBool());
  } else if (id == COVUserPreferencesChangeCode) {
    UserPreferencesChange();
  } else if (id == COVFindContainedCode) {
    if (!matches(params)) return;
    // The parameter that carried the searched text now carries the form found, and with passOn
    // false the forms inside this one are not asked.
    params = Identity();
    passOn = false;
  } else if (id == COVFindContainedAllCode) {
    if (!matches(params.GetElement(params.ArrayLowBound()))) return;
    // Element one holds the searched text and each match is appended: bounds 0 to 0 become 0 to 1
    // after the first match. passOn stays true, so nested forms add themselves as well.
    const int32_t high = params.ArrayHighBound() + 1;
    params.ArrayRedim(high);
    params.PutElement(high, Identity());
  } else if (id == COVIdleCode) {
    // Only a refusal is written. A form that agrees leaves the parameter alone and so doesn't wipe
    // out the False of another.
    if (!DoIdleProcessing()) params = OleVariant(false);
  }
}

void TOVContainedForm::SaveContext(TRegistry& registry) {
  InheritedChecks.Include(icSaveContext);
  registry.WriteString(QStringLiteral("ContainedFormName"), ContainedFormName);
  registry.WriteString(QStringLiteral("FirstContainedFormName"), FirstContainedFormName);
  registry.WriteString(QStringLiteral("Docked"), Docked ? QStringLiteral("1") : QStringLiteral("0"));
  registry.WriteString(QStringLiteral("Left"), QString::number(Left()));
  registry.WriteString(QStringLiteral("Top"), QString::number(Top()));
  registry.WriteString(QStringLiteral("Height"), QString::number(Height()));
  registry.WriteString(QStringLiteral("Width"), QString::number(Width()));
  registry.WriteString(QStringLiteral("InstanceGUID"), InstanceGUID);
  const QString verbGUID = GetVerbGUID();
  // An applet directly in a view must have a verb to be saved under; without one the save stops
  // with an exception. Forms of other types, and applets in other containers, are saved with an
  // empty VerbGUID.
  if (FormType == FormTypeApplet && verbGUID.isEmpty() && ContainerForm) {
    int32_t containerType = 0;
    ComPtr<IOVContainedForm> container = ContainerForm.Query<IOVContainedForm>();
    if (container && container->Get_FormType(containerType) >= 0 && containerType == FormTypeView)
      throw Exception(QStringLiteral("Internal Error! Applet verb guid is null for form ") + ContainedFormName +
                      QStringLiteral("."));
  }
  registry.WriteString(QStringLiteral("VerbGUID"), verbGUID);
  registry.WriteString(QStringLiteral("CreationFlag"), CreationFlag);
}

void TOVContainedForm::LoadContext(TRegistry& registry) {
  InheritedChecks.Include(icLoadContext);
  // Goes through the setter, so listeners hear of the restored name. Of the values written by
  // SaveContext, this method takes back the two names and the instance id.
  SetContainedFormName(registry.ReadString(QStringLiteral("ContainedFormName")));
  FirstContainedFormName = registry.ReadString(QStringLiteral("FirstContainedFormName"));
  const QString instance = registry.ReadString(QStringLiteral("InstanceGUID"));
  // A key without an id keeps the one made in the constructor, so the form is never left with an
  // empty id.
  if (!instance.isEmpty()) InstanceGUID = instance;
}

// ---- TOVContainedFormInnerObject

namespace {

ComPtr<IConnectionPoint> ContainedFormPoint(IOVContainerForm* container, const QString& where) {
  ComPtr<IConnectionPoint> point;
  ComPtr<IConnectionPointContainer> points;
  if (container) container->QueryInterface(uuidof<IConnectionPointContainer>(), points.OutPtr());
  if (points) points->FindConnectionPoint(uuidof<IOVContainedForm>(), point.Out());
  // Covers a nil container, one without connection points and one that offers no point for
  // contained forms. The operation's name goes into the text, since several callers share this
  // function.
  if (!point) {
    const QString text =
        QStringLiteral("Internal Error! Connection point not found in TOVContainedFormInnerObject.") + where +
        QStringLiteral(".");
    ShowInformation(text);
    throw Exception(text);
  }
  return point;
}

}  // namespace

TOVContainedFormInnerObject::TOVContainedFormInnerObject(TOVFormControler* controller)
    : TOVContainerFormSlots(controller) {
  // The container connects to this point in its turn, and that call is what sets m_containerForm.
  // It therefore has to exist before the registration below.
  controller->ConnectionPoints()->FixConnectionPoints()->CreateConnectionPoint(
      uuidof<IOVContainerForm>(), ckMulti,
      [this](IUnknown* sink, bool connecting) { ConnectEventFromContainerForm(sink, connecting); });
  TOVContainedForm* form = GetContainedForm();
  if (!form || !form->ContainerForm) return;
  // A hold of its own, because a failing registration that is undone resets form->ContainerForm
  // while the container is still needed.
  const ComPtr<IOVContainerForm> container(form->ContainerForm);
  try {
    RegisterWithContainerForm(container.get());
  } catch (...) {
    // This object goes with the failed construction: the container, the
    // channels the form joined and the controller must not keep it. The
    // construction's failure is what the caller gets.
    if (m_cookie) {
      // The full way out is tried first, as it also announces the departure and leaves the
      // channels. If that fails, at least the connection itself is cut. A cookie of 0 means the
      // container was not joined.
      try {
        UnRegisterWithContainerForm(container.get());
      } catch (...) {
        ContainedFormPoint(container.get(), QStringLiteral("Create"))->Unadvise(m_cookie);
      }
    }
    WithdrawFromOuter();
    throw;
  }
}

TOVContainedForm* TOVContainedFormInnerObject::GetContainedForm() const {
  return dynamic_cast<TOVContainedForm*>(GetControledForm());
}

void TOVContainedFormInnerObject::RegisterWithContainerForm(IOVContainerForm* container) {
  ComPtr<IConnectionPoint> point = ContainedFormPoint(container, QStringLiteral("RegisterWithContainerForm"));
  // The cookie is the container's receipt for this connection; UnRegisterWithContainerForm hands
  // it back to end it.
  OleCheck(point->Advise(Self(), &m_cookie));
  TOVContainedForm* form = GetContainedForm();
  if (!form) return;
  // True only when the form left a container before, as in docking and undocking. A form hidden on
  // leaving is shown again; on the first registration its visibility is left to others.
  if (m_unregistered) {
    if (!form->isVisible()) form->Show();
    m_unregistered = false;
  }
  form->CheckInherited(icAfterRegistrationWithContainer, QStringLiteral("AfterRegistrationWithContainer"),
                       [form] { form->AfterRegistrationWithContainer(); });
}

void TOVContainedFormInnerObject::UnRegisterWithContainerForm(IOVContainerForm* container) {
  if (TOVContainedForm* form = GetContainedForm()) {
    // Runs while the connection still stands, so an override can still reach the container.
    form->CheckInherited(icBeforeUnRegistrationWithContainer, QStringLiteral("BeforeUnRegistrationWithContainer"),
                         [form] { form->BeforeUnregistrationFromContainer(); });
    m_unregistered = true;
    if (form->HasBeenVisible) form->Hide();
    // Puts the right edge just outside the host: a form 200 wide goes to -201.
    if (form->Docked) form->SetLeft(-form->Width() - 1);
  }
  ComPtr<IOVContainerForm> hold(container);  // the unadvise releases the container's last hold on itself
  OleCheck(ContainedFormPoint(container, QStringLiteral("UnRegisterWithContainerForm"))->Unadvise(m_cookie));
}

void TOVContainedFormInnerObject::ConnectEventFromContainerForm(IUnknown* sink, bool connecting) {
  ComPtr<IOVContainerForm> container;
  // A sink that is no container form is ignored, not treated as an error.
  if (!sink || sink->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr()) != S_OK) return;
  OleCheck(connecting ? RegisterContainerForm(container.get()) : UnRegisterContainerForm(container.get()));
}

HRESULT TOVContainedFormInnerObject::RegisterContainerForm(IOVContainerForm* container) {
  return Guard([&](TOVContainedForm* form) {
    // Kept both here and in the form: this object still answers for the container when the form is
    // gone, and the form uses its copy for the way to the main window.
    m_containerForm = ComPtr<IOVContainerForm>(container);
    if (form) form->ContainerForm = m_containerForm;
  });
}

HRESULT TOVContainedFormInnerObject::UnRegisterContainerForm(IOVContainerForm*) {
  return Guard([&](TOVContainedForm* form) {
    m_containerForm.Reset();
    if (form) form->ContainerForm.Reset();
  });
}

void TOVContainedFormInnerObject::BeforeClose() {
  TOVContainerFormInnerObject::BeforeClose();
  if (TOVContainedForm* form = GetContainedForm())
    form->CheckInherited(icBeforeClose, QStringLiteral("BeforeClose"), [form] { form->BeforeClose(); });
}

HRESULT TOVContainedFormInnerObject::Dock() {
  return Guard([&](TOVContainedForm* form) {
    if (!form || form->Docked) return;
    // Unregistering clears m_containerForm, so the container is held here in order to join the
    // same one again. Docked changes between the two steps, so the container sees the new state
    // when the form joins.
    ComPtr<IOVContainerForm> container = m_containerForm;
    form->SetLeft(-form->Width() - 1);
    UnRegisterWithContainerForm(container.get());
    form->Docked = true;
    form->SetBorderIcons({});
    form->SetBorderStyle(bsNone);
    RegisterWithContainerForm(container.get());
    form->SetBounds(0, 0, form->Width(), form->Height());
  });
}

HRESULT TOVContainedFormInnerObject::UnDock() {
  return Guard([&](TOVContainedForm* form) {
    if (!form || !form->Docked) return;
    // Read before the form is moved aside, so the floating window appears where the docked form
    // was on the screen.
    const TPoint origin = form->ClientOrigin();
    ComPtr<IOVContainerForm> container = m_containerForm;
    form->SetLeft(-form->Width() - 1);
    UnRegisterWithContainerForm(container.get());
    form->Docked = false;
    RegisterWithContainerForm(container.get());
    FloatingBorder(*form);
    form->SetBounds(origin.X, origin.Y, form->Width(), form->Height());
  });
}

HRESULT TOVContainedFormInnerObject::Close() {
  return Guard([&](TOVContainedForm* form) {
    bool saveAll = false, canClose = true;
    // Passing willClose as true sets the form's WillClose. A refusal takes it back, as the form
    // stays open.
    OleCheck(CloseQuery(saveAll, true, canClose));
    if (!canClose) {
      if (form) form->WillClose = false;
      return;
    }
    if (form) {
      form->setUpdatesEnabled(false);
      // Nested forms close first, while this one is still registered and not yet marked as
      // closing.
      form->CloseAllContainedForms();
      form->setUpdatesEnabled(true);
      form->IsClosing = true;
    }
    // Unregistering may drop the last outside reference, so this one keeps the controller and its
    // inner objects alive to the end of the method.
    ComPtr<IUnknown> keepAlive(Controler()->GetUnknown());
    // Leads to BeforeClose, and so has to come before the unregistration below.
    Controler()->NotifyInnerOfClose();
    if (form) {
      if (ComPtr<IOVBrowserForm> browser = form->GetBrowserForm()) browser->RemoveBrowserFocus(Self());
      form->RecreateSuppressed = true;
      form->SetLeft(-form->Width() - 1);
      // From here on SetBounds does nothing, so the following change of position can't bring the
      // form back into view.
      form->BoundsFrozen = true;
      form->SetPosition(poDesktopCenter);
      form->RecreateSuppressed = false;
    }
    // A temporary copy is passed, because m_containerForm itself is reset during the call.
    if (m_containerForm) UnRegisterWithContainerForm(ComPtr<IOVContainerForm>(m_containerForm).get());
    if (form) {
      form->Broadcast(COVFormCloseChannel, form->Identity());
      // Closing the window may raise the close query once more; with the form clean and IsClosing
      // set it passes without a question.
      form->SetDirty(false);
      form->TForm::Close();
    }
  });
}

HRESULT TOVContainedFormInnerObject::ReceiveBrowserFocus() {
  return Guard([&](TOVContainedForm* form) {
    // Receiving the focus twice in a row broadcasts once.
    if (!form || form->HasBrowserFocus) return;
    form->HasBrowserFocus = true;
    form->Broadcast(COVFormReceivedFocusChannel, form->Identity());
  });
}

HRESULT TOVContainedFormInnerObject::LoseBrowserFocus() {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->HasBrowserFocus = false;
  });
}

HRESULT TOVContainedFormInnerObject::Get_FormType(int32_t& value) {
  // Without a form the getters answer a neutral value, here 0, instead of failing.
  return Guard([&](TOVContainedForm* form) { value = form ? form->FormType : 0; });
}

HRESULT TOVContainedFormInnerObject::Get_Caption(QString& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->Caption() : QString(); });
}

HRESULT TOVContainedFormInnerObject::Set_Caption(const QString& value) {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->SetCaption(value);
  });
}

HRESULT TOVContainedFormInnerObject::SetFocus() {
  return Guard([&](TOVContainedForm* form) {
    // A hidden form is not brought to the front and keeps the focus where it is.
    if (!form || !form->isVisible()) return;
    form->activateWindow();
    form->setFocus();
  });
}

HRESULT TOVContainedFormInnerObject::SetSize(int32_t height, int32_t width) {
  return Guard([&](TOVContainedForm* form) {
    // Height comes first in this method and width first in SetBounds, so the two change places
    // here.
    if (form) form->SetBounds(form->Left(), form->Top(), width, height);
  });
}

HRESULT TOVContainedFormInnerObject::Get_Docked(bool& value) {
  // Without a form this one answers true, unlike the other flags.
  return Guard([&](TOVContainedForm* form) { value = form ? form->Docked : true; });
}

HRESULT TOVContainedFormInnerObject::Set_Docked(bool value) { return value ? Dock() : UnDock(); }

HRESULT TOVContainedFormInnerObject::Get_CanFloat(bool& value) {
  return Guard([&](TOVContainedForm* form) { value = form && form->CanFloat; });
}

HRESULT TOVContainedFormInnerObject::Get_ContainerForm(ComPtr<IOVContainerForm>& value) {
  // Succeeds with nil when the form is registered nowhere, so callers have to test both the result
  // and the pointer.
  value = m_containerForm;
  return S_OK;
}

HRESULT TOVContainedFormInnerObject::ResizeToParent() {
  return Guard([&](TOVContainedForm* form) {
    if (!form || !form->Parent()) return;
    const TRect client = form->Parent()->ClientRect();
    form->SetBounds(0, 0, client.Width(), client.Height());
  });
}

HRESULT TOVContainedFormInnerObject::KeyDown(uint16_t& key, int32_t shift) {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->FormKeyDown(nullptr, key, shift);
  });
}

HRESULT TOVContainedFormInnerObject::Get_Dirty(bool& value) {
  return Guard([&](TOVContainedForm* form) { value = form && form->GetDirty(); });
}

HRESULT TOVContainedFormInnerObject::Set_Dirty(bool value) {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->SetDirty(value);
  });
}

HRESULT TOVContainedFormInnerObject::NotificationFromContainer(const QString& id, OleVariant& params) {
  return Guard([&](TOVContainedForm* form) {
    if (!form) return;
    // The form handles the message before its contained forms do, and may end its way down by
    // clearing passOn, as a successful COVFindContainedCode search does.
    bool passOn = true;
    form->NotificationFromContainer(id, params, passOn);
    if (passOn) form->NotifyContained(id, params);
  });
}

HRESULT TOVContainedFormInnerObject::Get_ContainedFormName(QString& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->ContainedFormName : QString(); });
}

HRESULT TOVContainedFormInnerObject::Set_ContainedFormName(const QString& value) {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->SetContainedFormName(value);
  });
}

void TOVContainedFormInnerObject::Context(const QString& key, bool saving) {
  TOVContainedForm* form = GetContainedForm();
  if (!form || key.isEmpty()) return;
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  // The key is created when saving but not when loading, so loading a context that was never saved
  // leaves the form as it is.
  if (!registry.OpenKey(key, saving)) return;  // skipped silently
  if (saving)
    form->CheckInherited(icSaveContext, QStringLiteral("SaveContext"), [&] { form->SaveContext(registry); });
  else
    form->CheckInherited(icLoadContext, QStringLiteral("LoadContext"), [&] { form->LoadContext(registry); });
}

HRESULT TOVContainedFormInnerObject::SaveContext(const QString& key) {
  return Guard([&](TOVContainedForm*) { Context(key, true); });
}

HRESULT TOVContainedFormInnerObject::LoadContext(const QString& key) {
  return Guard([&](TOVContainedForm*) { Context(key, false); });
}

HRESULT TOVContainedFormInnerObject::Get_InstanceGUID(QString& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->InstanceGUID : QString(); });
}

HRESULT TOVContainedFormInnerObject::Get_VerbGUID(QString& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->GetVerbGUID() : QString(); });
}

HRESULT TOVContainedFormInnerObject::DoRegisterWithContainer(IOVContainerForm* container) {
  return Guard([&](TOVContainedForm*) { RegisterWithContainerForm(container); });
}

HRESULT TOVContainedFormInnerObject::DoUnregisterFromContainer(ComPtr<IOVContainerForm>& container) {
  return Guard([&](TOVContainedForm*) {
    // Handed out before the unregistration clears it, so the caller can keep the container or join
    // it again. Whatever the caller passed in is overwritten.
    container = m_containerForm;
    UnRegisterWithContainerForm(container.get());
  });
}

HRESULT TOVContainedFormInnerObject::SetPosition(int32_t left, int32_t top) {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->SetBounds(left, top, form->Width(), form->Height());
  });
}

HRESULT TOVContainedFormInnerObject::Get_ParentWindow(int32_t& value) {
  return Guard([&](TOVContainedForm* form) {
    TWinControl* parent = form ? form->Parent() : nullptr;
    // A form without a parent answers 0, the same value that takes it out of its host in
    // Set_ParentWindow.
    value = parent ? int32_t(parent->Handle()) : 0;
  });
}

HRESULT TOVContainedFormInnerObject::Set_ParentWindow(int32_t value) {
  return Guard([&](TOVContainedForm* form) {
    if (!form) return;
    // A window id of the handle table: a stale or foreign id docks nowhere.
    TWinControl* host = value ? THandleTable::Global().FindAs<TWinControl>(uint32_t(value), HandleKindWindow) : nullptr;
    // Moved out, the form would leave its old hosts' focus child pointing
    // into it (Qt keeps it), and freed later, dangling: its focus goes first.
    if (QWidget* focused = form->parentWidget() ? form->focusWidget() : nullptr) focused->clearFocus();
    form->SetParentWidget(host ? host->Widget() : nullptr);
  });
}

HRESULT TOVContainedFormInnerObject::CloseQuery(bool& saveAll, bool willClose, bool& canClose) {
  return Guard([&](TOVContainedForm* form) {
    canClose = true;
    if (!form) return;
    // saveAll travels in both directions: the answer so far goes into the form, and what the form
    // holds after its question comes back out. A caller that asks several forms passes the same
    // variable on, and one Yes to all serves the rest.
    form->SaveAllAnswer = saveAll;
    form->WillClose = willClose;
    // The window's own query raises FormCloseQuery, where the busy check and the save question
    // are.
    canClose = form->TForm::CloseQuery();
    saveAll = form->SaveAllAnswer;
  });
}

HRESULT TOVContainedFormInnerObject::UnDirtyAll() {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->UnDirtyAll();
  });
}

HRESULT TOVContainedFormInnerObject::Get_PlugIn(ComPtr<IOVPlugIn>& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->PlugIn : ComPtr<IOVPlugIn>(); });
}

HRESULT TOVContainedFormInnerObject::Get_HistoryRegistryKey(QString& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->GetHistoryRegistryKey() : QString(); });
}

HRESULT TOVContainedFormInnerObject::Get_Busy(bool& value) {
  return Guard([&](TOVContainedForm* form) { value = form && form->GetBusy(); });
}

HRESULT TOVContainedFormInnerObject::Get_WillClose(bool& value) {
  return Guard([&](TOVContainedForm* form) { value = form && form->WillClose; });
}

HRESULT TOVContainedFormInnerObject::Get_PlugInVerbNumber(int32_t& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->PlugInVerbNumber : 0; });
}

HRESULT TOVContainedFormInnerObject::AddCreationFlag(const QString& flag) {
  return Guard([&](TOVContainedForm* form) {
    // A flag is added once; adding it again changes nothing.
    if (form && !form->HasCreationFlag(flag)) form->CreationFlag += flag;
  });
}

HRESULT TOVContainedFormInnerObject::DeleteCreationFlag(const QString& flag) {
  return Guard([&](TOVContainedForm* form) {
    // Cuts out the first occurrence: removing "B" from "ABC" leaves "AC".
    if (form && form->HasCreationFlag(flag)) form->CreationFlag.remove(form->CreationFlag.indexOf(flag), flag.size());
  });
}

HRESULT TOVContainedFormInnerObject::HasCreationFlag(const QString& flag, bool& value) {
  return Guard([&](TOVContainedForm* form) { value = form && form->HasCreationFlag(flag); });
}

HRESULT TOVContainedFormInnerObject::Get_FirstContainedFormName(QString& value) {
  return Guard([&](TOVContainedForm* form) { value = form ? form->FirstContainedFormName : QString(); });
}

HRESULT TOVContainedFormInnerObject::GetSize(int32_t& height, int32_t& width) {
  return Guard([&](TOVContainedForm* form) {
    // Height is the first parameter here too, as in SetSize.
    height = form ? form->Height() : 0;
    width = form ? form->Width() : 0;
  });
}

HRESULT TOVContainedFormInnerObject::GetPosition(int32_t& left, int32_t& top) {
  return Guard([&](TOVContainedForm* form) {
    left = form ? form->Left() : 0;
    top = form ? form->Top() : 0;
  });
}

HRESULT TOVContainedFormInnerObject::StartBusy() {
  return Guard([&](TOVContainedForm* form) {
    // The call is virtual, so a compound form passes it on to the top-most form of its nest, while
    // a plain one counts for itself.
    if (form) form->StartBusy();
  });
}

HRESULT TOVContainedFormInnerObject::EndBusy() {
  return Guard([&](TOVContainedForm* form) {
    if (form) form->EndBusy();
  });
}

void TOVContainedForm::CreateNavigationMenuItem(const QString& verbGUID, TMenuItem* item, IOVDocumentForm* document) {
  // The item is blanked and hidden first, so each early return below leaves it unusable, even if
  // it showed another verb before.
  item->SetCaption(QString());
  item->SetHint(QString());
  item->SetTag(0);
  item->SetVisible(false);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Availability is asked for the given document, so the same verb may appear in one menu and stay
  // hidden in another.
  if (!browser || !browser->IsVerbAvailable(verbGUID, document)) return;
  ComPtr<IOVPlugIn> plugIn = browser->FindPlugInByVerbGUID(verbGUID);
  ComPtr<IOVPlugInVerb> verb = plugIn ? plugIn->FindVerbByGUID(verbGUID) : nullptr;
  if (!verb) return;
  item->SetCaption(verb->Get_InvokeName());
  item->SetHint(verb->Get_Hint());
  // Tag 1 marks an item that has a verb behind it; 0 from the reset above marks one that has none.
  item->SetTag(1);
  item->SetVisible(true);
}
