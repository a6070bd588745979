/*
 * Edits one marker in place: SetMarker copies its dates and units into the controls, and
 * ValidateMarker checks them and copies them back. Callers set Calendar as well if overlaps and
 * the default number of units are to be checked. A date of 0 means "no end" in the marker, in the
 * end edit and in the check box handling alike. OK and Apply share ValidateMarker and differ in
 * whether the dialog closes.
 */
#include "plugins/supplymanagement/OVNbUnitMarkerEditionDialog_FRM.h"
#include "plugins/supplymanagement/OVFormName_UNT.h"

#include <limits>

#include "controls/OVDateTimeEdit.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVNbUnitMarker_O.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

constexpr int32_t SStartBeforeEnd = 12429;
constexpr int32_t SMarkerOverlaps = 12431;
constexpr int32_t SUnitsAsDefault = 12432;

const TFormResourceRegistration markerDialogResource(TOVNbUnitMarkerEditionDialog::StaticClass(),
                                                     [](TComponent& form) {
  static_cast<TForm&>(form).resize(330, 214);
});

// A failed check: its message is shown, the marker is left as it is.
struct ECheckFailed {
  QString message;
};

}  // namespace

TOVNbUnitMarkerEditionDialog::TOVNbUnitMarkerEditionDialog(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVNbUnitMarkerEditionDialog")));
  SetBorderStyle(bsToolWindow);
  DatesGroupBox = new TGroupBox(this, this);
  DatesGroupBox->SetName(QStringLiteral("DatesGroupBox"));
  DatesGroupBox->SetBounds(8, 8, 314, 84);
  // Makes one label and date edit pair; the edit is returned and the label comes back through the
  // reference. "StartDate" gives the names StartDateLabel and StartDateTimeEdit.
  auto dateRow = [&](const char* name, const char* caption, int top, TLabel*& label) {
    label = new TLabel(this, DatesGroupBox);
    label->SetName(QStringLiteral("%1Label").arg(QLatin1String(name)));
    label->SetCaption(QLatin1String(caption));
    label->SetBounds(12, top + 3, 80, 17);
    auto* edit = new TOVDateTimeEdit(this, DatesGroupBox);
    edit->SetName(QStringLiteral("%1TimeEdit").arg(QLatin1String(name)));
    edit->SetBounds(100, top, 200, 21);
    label->setBuddy(edit);
    return edit;
  };
  StartDateTimeEdit = dateRow("StartDate", "Start Date:", 18, StartDateLabel);
  EndDateTimeEdit = dateRow("EndDate", "End Date:", 50, EndDateLabel);
  NbrUnitsLabel = new TLabel(this, this);
  NbrUnitsLabel->SetName(QStringLiteral("NbrUnitsLabel"));
  NbrUnitsLabel->SetCaption(QStringLiteral("Number of Units:"));
  NbrUnitsLabel->SetBounds(20, 107, 100, 17);
  NbrUnitsEdit = new TSpinEdit(this, this);
  NbrUnitsEdit->SetName(QStringLiteral("NbrUnitsEdit"));
  NbrUnitsEdit->SetBounds(124, 104, 90, 22);
  NbrUnitsEdit->SetMinValue(0);
  NbrUnitsEdit->SetMaxValue(std::numeric_limits<int32_t>::max());
  NbrUnitsEdit->SetIncrement(1);
  NbrUnitsLabel->setBuddy(NbrUnitsEdit);
  NoEndDateCheckBox = new TCheckBox(this, this);
  NoEndDateCheckBox->SetName(QStringLiteral("NoEndDateCheckBox"));
  NoEndDateCheckBox->SetCaption(QStringLiteral("No End Date"));
  NoEndDateCheckBox->SetBounds(20, 136, 120, 17);
  NoEndDateCheckBox->OnClick = [this](TObject* sender) { NoEndDateCheckBoxClick(sender); };
  ButtonBar = new TOVModalButtonBar(this, this);
  ButtonBar->SetName(QStringLiteral("ButtonBar"));
  ButtonBar->SetButtons({ovmbOk, ovmbCancel, ovmbApply});
  ButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ButtonBarModalButtonClick(sender, button);
  };
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"OVNbUnitMarkerEditionDialog;Left;200;;;0;0", "OVNbUnitMarkerEditionDialog;Top;200;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
  // The date dialogs of both edits keep their state under the form's history key.
  StartDateTimeEdit->SetRegistryPath(GetHistoryRegistryKey());
  EndDateTimeEdit->SetRegistryPath(GetHistoryRegistryKey());
}

QString TOVNbUnitMarkerEditionDialog::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : GetResMsg(id);
}

// A null marker is kept too, but leaves the controls unchanged. For a marker without end, 0 goes
// into the end edit first, so the tick saves 0 as SavedEndDate and a later untick offers the day
// after the start.
void TOVNbUnitMarkerEditionDialog::SetMarker(TOVNbUnitMarker* marker) {
  m_marker = marker;
  if (!marker) return;
  StartDateTimeEdit->SetDateTime(marker->StartDate());
  EndDateTimeEdit->SetDateTime(marker->EndDate());
  // Ticking runs the box's click handling.
  if (marker->EndDate() == 0) NoEndDateCheckBox->SetChecked(true);
  NbrUnitsEdit->SetValue(marker->NbUnits());
}

// Nothing is written until all checks have passed, so a refused entry leaves the marker whole. The
// checks run in order and the first failure is the one reported. Without a calendar just the order
// of the dates is checked; without a marker the result is false and no message appears.
bool TOVNbUnitMarkerEditionDialog::ValidateMarker() {
  try {
    const bool noEnd = NoEndDateCheckBox->Checked();
    const TDateTime start = StartDateTimeEdit->GetDateTime();
    const TDateTime end = noEnd ? 0 : EndDateTimeEdit->GetDateTime();
    // Equal dates are refused as well. An open end is exempt, because its 0 would lie before the
    // start.
    if (!noEnd && start >= end) {
      StartDateTimeEdit->MaskEdit()->setFocus();
      throw ECheckFailed{Text(SStartBeforeEnd)};
    }
    if (Calendar) {
      // The marker itself is passed along with the new dates, so the calendar can tell which of
      // its markers is being changed.
      if (!Calendar->CanChangeNbUnitMarker(m_marker, start, end)) throw ECheckFailed{Text(SMarkerOverlaps)};
      if (NbrUnitsEdit->Value() == Calendar->DefaultNbUnits()) throw ECheckFailed{Text(SUnitsAsDefault)};
    }
    if (!m_marker) return false;
    m_marker->SetStartDate(start);
    m_marker->SetEndDate(end);
    m_marker->SetNbUnits(NbrUnitsEdit->Value());
    return true;
  } catch (const ECheckFailed& failed) {
    LocMessageDlg(failed.message, mtInformation, {mbOK}, 0);
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  }
  return false;
}

// Apply writes the marker and keeps the dialog open. Cancel just closes, so it does not take back
// what an earlier Apply wrote.
void TOVNbUnitMarkerEditionDialog::ButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  switch (button) {
    case ovmbOk:
      if (ValidateMarker()) SetModalResult(mrOk);
      break;
    case ovmbCancel: SetModalResult(mrCancel); break;
    case ovmbApply: ValidateMarker(); break;
    default: break;
  }
}

// Remembers the end date before clearing it, so ticking and unticking gives it back: 45000 is
// saved, the edit shows 0, then 45000 returns. If 0 was saved, the start plus one day is used, so
// a start of 45000 gives 45001, which passes the check of the dates.
void TOVNbUnitMarkerEditionDialog::NoEndDateCheckBoxClick(TObject*) {
  const bool noEnd = NoEndDateCheckBox->Checked();
  EndDateTimeEdit->SetEnabled(!noEnd);
  if (noEnd) {
    SavedEndDate = EndDateTimeEdit->GetDateTime();
    EndDateTimeEdit->SetDateTime(0);
  } else {
    EndDateTimeEdit->SetDateTime(SavedEndDate != 0 ? SavedEndDate : StartDateTimeEdit->GetDateTime() + 1);
  }
}
