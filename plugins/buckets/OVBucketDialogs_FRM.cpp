#include "plugins/buckets/OVBucketDialogs_FRM.h"

#include "controls/OVDateTimeEdit.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration addResource(TOVAddBucketModalForm::StaticClass(),
                                            [](TComponent& form) { static_cast<TForm&>(form).resize(360, 300); });
const TFormResourceRegistration generateResource(TOVGeneratePeriodsModalForm::StaticClass(),
                                                 [](TComponent& form) { static_cast<TForm&>(form).resize(300, 150); });

template <class P>
void Label(P* parent, const char* caption, int left, int top) {
  auto* made = MakeControl<TLabel>(parent, parent, QString(), left, top, 130, 17);
  made->SetCaption(QString::fromLatin1(caption));
}

template <class P>
TSpinEdit* Number(P* parent, const char* name, int left, int top, int minimum, int maximum) {
  auto* edit = MakeControl<TSpinEdit>(parent, parent, QString::fromLatin1(name), left, top, 80, 21);
  edit->SetMinValue(minimum);
  edit->SetMaxValue(maximum);
  return edit;
}

}  // namespace

int32_t BucketTimeOfDay(int32_t hour, int32_t minute, bool twelveHour, bool pm) {
  if (twelveHour) {
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
  }
  return minute * 60 + hour * 3600;
}

bool CanConfirmBucketSeries(const TOVBucketTypeInfo& info) {
  if (info.Code.isEmpty()) return false;
  switch (info.Kind) {
    case 1: return info.TimeZone != 0 && info.PeriodType != 0;
    case 2: return double(info.ReferenceDate) != 0 && info.Duration > 0;
    default: return true;
  }
}

TOVAddBucketModalForm::TOVAddBucketModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  Label(this, "Enter Bucket Series Code:", 8, 8);
  CodeEdit = MakeControl<TEdit>(this, this, QStringLiteral("CodeEdit"), 8, 26, 340, 21);
  CodeEdit->setMaxLength(100);
  CodeEdit->OnChange = [this](TObject*) { UpdateDialog(); };
  Label(this, "Bucket Series Type:", 8, 54);
  const char* const kinds[] = {"Manual", "Calendar", "Fixed Duration"};
  for (int i = 0; i < 3; ++i) {
    KindButtons[i] = MakeControl<TRadioButton>(this, this, QStringLiteral("KindButton%1").arg(i), 8 + 112 * i, 72, 110, 17);
    KindButtons[i]->SetCaption(QString::fromLatin1(kinds[i]));
    KindButtons[i]->OnClick = [this](TObject*) { UpdateDialog(); };
  }
  KindButtons[0]->SetChecked(true);
  CalendarPanel = MakeControl<TPanel>(this, this, QStringLiteral("CalendarPanel"), 8, 96, 340, 140);
  CalendarPanel->SetBevelOuter(bvNone);
  Label(CalendarPanel, "Time Zone:", 0, 4);
  TimeZoneEdit = Number(CalendarPanel, "TimeZoneEdit", 140, 0, 0, 1000);
  Label(CalendarPanel, "Period Type:", 0, 30);
  PeriodTypeEdit = Number(CalendarPanel, "PeriodTypeEdit", 140, 26, 0, 4);
  PeriodTypeEdit->SetValue(1);
  Label(CalendarPanel, "Day:", 0, 56);
  DayEdit = Number(CalendarPanel, "DayEdit", 140, 52, 0, 31);
  Label(CalendarPanel, "Hour:", 0, 82);
  HourEdit = Number(CalendarPanel, "HourEdit", 140, 78, 0, 23);
  Label(CalendarPanel, "Minute:", 0, 108);
  MinuteEdit = Number(CalendarPanel, "MinuteEdit", 140, 104, 0, 59);
  for (TSpinEdit* edit : {TimeZoneEdit, PeriodTypeEdit}) edit->OnChange = [this](TObject*) { UpdateDialog(); };
  FixedDurationPanel = MakeControl<TPanel>(this, this, QStringLiteral("FixedDurationPanel"), 8, 96, 340, 140);
  FixedDurationPanel->SetBevelOuter(bvNone);
  Label(FixedDurationPanel, "Duration:", 0, 4);
  DurationEdit = Number(FixedDurationPanel, "DurationEdit", 140, 0, 0, 366 * 86400);
  DurationEdit->OnChange = [this](TObject*) { UpdateDialog(); };
  Label(FixedDurationPanel, "Reference Date:", 0, 30);
  ReferenceDateEdit = MakeControl<TOVDateTimeEdit>(this, FixedDurationPanel, QStringLiteral("ReferenceDateEdit"), 140,
                                                   26, 150, 21);
  ReferenceDateEdit->OnChange = [this](TObject*) { UpdateDialog(); };
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    SetModalResult(button == ovmbOk ? mrOk : mrCancel);
  };
  UpdateDialog();
}

TOVBucketTypeInfo TOVAddBucketModalForm::Info() const {
  TOVBucketTypeInfo info;
  for (int i = 0; i < 3; ++i)
    if (KindButtons[i]->Checked()) info.Kind = i;
  info.Code = CodeEdit->Text();
  info.TimeZone = TimeZoneEdit->Value();
  info.PeriodType = PeriodTypeEdit->Value();
  info.Day = DayEdit->Value();
  info.Time = BucketTimeOfDay(HourEdit->Value(), MinuteEdit->Value(), false, false);
  info.Duration = DurationEdit->Value();
  info.ReferenceDate = ReferenceDateEdit->GetDateTime();
  return info;
}

void TOVAddBucketModalForm::SetInfo(const TOVBucketTypeInfo& info) {
  KindButtons[std::clamp(info.Kind, 0, 2)]->SetChecked(true);
  CodeEdit->SetText(info.Code);
  TimeZoneEdit->SetValue(info.TimeZone);
  UpdateDialog();
}

void TOVAddBucketModalForm::UpdateDialog() {
  const TOVBucketTypeInfo info = Info();
  CalendarPanel->SetVisible(info.Kind == 1);
  FixedDurationPanel->SetVisible(info.Kind == 2);
  ModalButtonBar->SetEnabledButtons(CanConfirmBucketSeries(info) ? TOVModalButtons{ovmbOk, ovmbCancel}
                                                                 : TOVModalButtons{ovmbCancel});
}

TOVGeneratePeriodsModalForm::TOVGeneratePeriodsModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  Label(this, "From:", 8, 12);
  FromEdit = MakeControl<TOVDateTimeEdit>(this, this, QStringLiteral("FromEdit"), 60, 8, 150, 21);
  Label(this, "To:", 8, 40);
  ToEdit = MakeControl<TOVDateTimeEdit>(this, this, QStringLiteral("ToEdit"), 60, 36, 150, 21);
  // Each end keeps the other on its side.
  FromEdit->OnChange = [this](TObject*) {
    if (FromEdit->GetDateTime() > ToEdit->GetDateTime()) ToEdit->SetDateTime(FromEdit->GetDateTime());
  };
  ToEdit->OnChange = [this](TObject*) {
    if (ToEdit->GetDateTime() < FromEdit->GetDateTime()) FromEdit->SetDateTime(ToEdit->GetDateTime());
  };
  AllBucketSeriesCheckBox = MakeControl<TCheckBox>(this, this, QStringLiteral("AllBucketSeriesCheckBox"), 8, 66, 200, 17);
  AllBucketSeriesCheckBox->SetCaption(QStringLiteral("All Bucket Series"));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    SetModalResult(button == ovmbOk ? mrOk : mrCancel);
  };
}
