/*
 * Edits the start time and duration of one calendar period. SetPeriod loads the two editors, and
 * OK and Apply both go through ValidateAndApply, which checks the duration, then the overlap, and
 * writes to the period after both have passed. A failed check is raised as an exception and shown
 * as a message at the end of that same method, so the dialog stays open. The preferences are first
 * kept in DurationUnit and DurationPrecision and reach the duration editor just before the form is
 * shown.
 */
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"
#include "plugins/supplymanagement/OVFormName_UNT.h"

#include <cmath>

#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVPreferencesService_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVPeriod_O.h"
#include "platform/vcl/Calendar.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

// Resource message numbers. The first is formatted with the refused duration, the second is shown
// as it stands.
constexpr int32_t SInvalidPeriodDuration = 12427;
constexpr int32_t SPeriodOverlaps = 12430;

const TFormResourceRegistration periodDialogResource(TOVPeriodEditionDialog::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(306, 107 + 48);
});

}  // namespace

TOVPeriodEditionDialog::TOVPeriodEditionDialog(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVPeriodEditionDialog")));
  SetBorderStyle(bsToolWindow);
  SetCaption(QStringLiteral("Add Period"));
  StartTimeLabel = new TLabel(this, this);
  StartTimeLabel->SetName(QStringLiteral("StartTimeLabel"));
  StartTimeLabel->SetCaption(QStringLiteral("Start Time:"));
  StartTimeLabel->SetBounds(16, 19, 80, 17);
  StartTimeEdit = new TDateTimePicker(this, this);
  StartTimeEdit->SetName(QStringLiteral("StartTimeEdit"));
  StartTimeEdit->SetBounds(104, 16, 186, 21);
  // Times are fractions of a day, so 8.0 / 24 is 08:00; SetPeriod replaces it.
  StartTimeEdit->SetTime(8.0 / 24);
  DurationLabel = new TLabel(this, this);
  DurationLabel->SetName(QStringLiteral("DurationLabel"));
  DurationLabel->SetCaption(QStringLiteral("Duration:"));
  DurationLabel->SetBounds(16, 59, 80, 17);
  DurationUnitEdit = new TOVDurationEdit(this, this);
  DurationUnitEdit->SetName(QStringLiteral("DurationUnitEdit"));
  DurationUnitEdit->SetBounds(104, 56, 186, 21);
  // Starting values; BeforeFormIsVisible sets both again from the preferences.
  DurationUnitEdit->SetDurUnit(ovduSec);
  DurationUnitEdit->SetDurPrecision(2);
  StartTimeLabel->setBuddy(StartTimeEdit);
  DurationLabel->setBuddy(DurationUnitEdit);

  ButtonBar = new TOVModalButtonBar(this, this);
  ButtonBar->SetName(QStringLiteral("ButtonBar"));
  ButtonBar->SetButtons({ovmbOk, ovmbCancel, ovmbApply});
  ButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ButtonBarModalButtonClick(sender, button);
  };
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"OVPeriodEditionDialog;Left;100;;;0;0", "OVPeriodEditionDialog;Top;100;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
}

// A null argument, the default, means plain text; an empty but non-null string still goes through
// formatting. Without the service the placeholder "%0:s" is replaced by hand.
QString TOVPeriodEditionDialog::Text(int32_t id, const QString& argument) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (intl) return argument.isNull() ? intl->GetResMsg(id) : intl->FmtMsg(id, VarArrayOf({OleVariant(argument)}));
  const QString text = GetResMsg(id);
  return argument.isNull() ? text : QString(text).replace(QStringLiteral("%0:s"), argument);
}

// With null the editors keep what they show, and ValidateAndApply then has nothing to write to.
void TOVPeriodEditionDialog::SetPeriod(TOVPeriod* period) {
  m_period = period;
  if (!period) return;
  StartTimeEdit->SetTime(period->GetStartTime());
  DurationUnitEdit->SetAsSeconds(period->GetDuration());
}

bool TOVPeriodEditionDialog::ValidateAndApply() {
  try {
    // A text that cannot be read counts as no duration.
    const int32_t typed = DurationUnitEdit->AsSeconds();
    // The empty marker becomes 0, so the message below names a duration of 0 and not the marker's
    // value.
    const int32_t seconds = typed == OVEmptyDuration ? 0 : typed;
    if (seconds < 1) {
      DurationUnitEdit->setFocus();
      throw Exception(Text(SInvalidPeriodDuration, ::DurationToStr(seconds, DurationPrecision, DurationUnit)));
    }
    // Without a period the answer is false and no message appears, so OK does not close the
    // dialog.
    if (!m_period) return false;
    // The day comes from the period and the time of day from the picker: the dialog cannot move a
    // period to another date.
    const TDateTime start = m_period->GetStartDate() + OVTimePart(StartTimeEdit->Time());
    ComPtr<IOVIntlService> intl = GetIntlService();
    // Without the service the seconds are added in UTC, so a period that spans a clock change
    // keeps its elapsed length.
    const TDateTime end = intl ? intl->AddSeconds(start, seconds)
                               : ::ConvertUTCToDateTime(::ConvertDateTimeToUTC(start) + seconds);
    if (Calendar && !Calendar->CanChangePeriod(m_period, start, end)) throw Exception(Text(SPeriodOverlaps));
    // Both writes come after the last check, so a refused entry leaves the period unchanged.
    m_period->SetStartTime(OVTimePart(StartTimeEdit->Time()));
    m_period->SetDuration(seconds);
    return true;
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
    return false;
  }
}

void TOVPeriodEditionDialog::ButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  switch (button) {
    case ovmbOk:
      if (ValidateAndApply()) SetModalResult(mrOk);
      break;
    case ovmbCancel: SetModalResult(mrCancel); break;
    // The result is dropped on purpose of staying open: Apply sets no modal result either way.
    case ovmbApply: ValidateAndApply(); break;
    default: break;
  }
}

void TOVPeriodEditionDialog::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  DurationUnitEdit->SetDurUnit(DurationUnit);
  // A negative precision is raised to 0 before the cast, as uint16_t(-1) would give 65535.
  DurationUnitEdit->SetDurPrecision(uint16_t(std::max(DurationPrecision, 0)));
}

// Stores the preferences in the two fields without touching the editor, which takes them over in
// BeforeFormIsVisible. Precision text that is not a number gives 0, as toInt does on failure.
void TOVPeriodEditionDialog::UserPreferencesChange() {
  TOVModalForm::UserPreferencesChange();
  QString unit = Preference(COVPrefDisplayUnit);
  if (unit.isEmpty()) unit = QStringLiteral("b");
  // "b" (the caller's unit) is the automatic one here.
  if (unit == QStringLiteral("b")) unit = QString::fromUtf16(PrefDurUnitString[ovduAuto]);
  QString precision = Preference(COVPrefDisplayPrecision);
  if (precision.isEmpty()) precision = QStringLiteral("0");
  DurationUnit = GetStrToDurUnit(unit);
  DurationPrecision = precision.toInt();
}
