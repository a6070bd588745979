#include "plugins/buckets/OVBucketDialogs_FRM.h"

#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/buckets/OVBucketsDatamodule_DM.h"

namespace {

constexpr int DialogWidth = 360;
constexpr int PageHeight = 140;

const TFormResourceRegistration addResource(TOVAddBucketModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(DialogWidth, 280);
});
const TFormResourceRegistration generateResource(TOVGeneratePeriodsModalForm::StaticClass(),
                                                 [](TComponent& form) { static_cast<TForm&>(form).resize(300, 150); });

template <class P>
TLabel* Label(TComponent* owner, P* parent, const char* caption, int left, int top, int width = 90) {
  auto* made = MakeControl<TLabel>(owner, parent, QString(), left, top, width, 17);
  made->SetCaption(QString::fromLatin1(caption));
  return made;
}

TSpinEdit* Number(TComponent* owner, QWidget* parent, const char* name, int left, int top, int minimum, int maximum) {
  auto* edit = MakeControl<TSpinEdit>(owner, parent, QString::fromLatin1(name), left, top, 60, 21);
  edit->SetMinValue(minimum);
  edit->SetMaxValue(maximum);
  return edit;
}

// A list of the records of source, shown by their "String" and keyed by "ID".
TOVDBLookupComboBox* Lookup(TComponent* owner, QWidget* parent, const char* name, TDataSource* source, int left,
                            int top) {
  auto* list = MakeControl<TOVDBLookupComboBox>(owner, parent, QString::fromLatin1(name), left, top, 180, 21);
  list->SetListSource(source);
  list->SetKeyField(QStringLiteral("ID"));
  list->SetListField(QStringLiteral("String"));
  return list;
}

int32_t KeyOf(const TOVDBLookupComboBox* list, int32_t none) {
  const OleVariant& key = list->KeyValue();
  return key.IsNull() || key.IsEmpty() ? none : key.ToInteger();
}

TOVModalButtonBar* OkCancelBar(TOVModalForm* form) {
  auto* bar = new TOVModalButtonBar(form, form);
  bar->SetName(QStringLiteral("ModalButtonBar"));
  bar->SetButtons({ovmbOk, ovmbCancel});
  return bar;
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
    case 1: return info.TimeZone != NoTimeZone && info.PeriodType != 0;
    case 2: return double(info.ReferenceDate) != 0 && info.Duration > 0 && info.Duration != OVEmptyDuration;
    default: return true;
  }
}

TOVAddBucketModalForm::TOVAddBucketModalForm(const TOVContainedFormArgs& args, TOVBucketsDatamodule* dataModule)
    : TOVModalForm(args),
      m_dataModule(dataModule),
      m_twelveHour(FormatSettings().LongTimeFormat.contains(QLatin1String("AMPM"))) {
  auto changed = [this](TObject*) { UpdateDialog(); };
  CodePanel = MakeControl<TPanel>(this, this, QStringLiteral("CodePanel"), 0, 0, DialogWidth, 52);
  CodePanel->SetAlign(alTop);
  CodePanel->SetBevelOuter(bvNone);
  Label(this, CodePanel, "Enter Bucket Series Code:", 8, 8, DialogWidth - 16);
  CodeEdit = MakeControl<TEdit>(this, CodePanel, QStringLiteral("CodeEdit"), 8, 26, DialogWidth - 16, 21);
  CodeEdit->setMaxLength(100);
  CodeEdit->OnChange = changed;

  KindRadioGroup = MakeControl<TOVRadioGroup>(this, this, QStringLiteral("KindRadioGroup"), 0, 52, DialogWidth, 44);
  KindRadioGroup->SetAlign(alTop);
  KindRadioGroup->SetCaption(QStringLiteral("Bucket Series Type:"));
  KindRadioGroup->SetColumns(3);
  for (const char* kind : {"Manual", "Calendar", "Fixed Duration"}) KindRadioGroup->Items().Add(QString::fromLatin1(kind));
  KindRadioGroup->SetItemIndex(ovbkManual);
  KindRadioGroup->OnClick = changed;

  auto page = [this](const char* name) {
    auto* made = MakeControl<TPanel>(this, this, QString::fromLatin1(name), 0, 96, DialogWidth, PageHeight);
    made->SetAlign(alTop);
    made->SetBevelOuter(bvNone);
    return made;
  };
  CalendarPanel = page("CalendarPanel");
  Label(this, CalendarPanel, "Time Zone:", 8, 10);
  TimeZoneComboBox = Lookup(this, CalendarPanel, "TimeZoneComboBox", m_dataModule->TimeZoneDataSource, 100, 6);
  Label(this, CalendarPanel, "Period Type:", 8, 36);
  PeriodTypeComboBox = Lookup(this, CalendarPanel, "PeriodTypeComboBox", m_dataModule->PeriodTypeDataSource, 100, 32);
  Label(this, CalendarPanel, "Day:", 8, 62);
  DayEdit = Number(this, CalendarPanel, "DayEdit", 100, 58, 0, 0);
  // The weekday lies over the day number; the period type shows one of them.
  WeekDayComboBox = Lookup(this, CalendarPanel, "WeekDayComboBox", m_dataModule->WeekDayDataSource, 100, 58);
  Label(this, CalendarPanel, "Hour:", 8, 88);
  HourEdit = Number(this, CalendarPanel, "HourEdit", 100, 84, m_twelveHour ? 1 : 0, m_twelveHour ? 12 : 23);
  HourEdit->SetValue(m_twelveHour ? 12 : 0);
  AmPmComboBox = MakeControl<TComboBox>(this, CalendarPanel, QStringLiteral("AmPmComboBox"), 166, 84, 56, 21);
  AmPmComboBox->SetStyle(csDropDownList);
  for (const QString& text : TOVBucketsDatamodule::FillAmPm()) AmPmComboBox->Items().Add(text);
  AmPmComboBox->SetItemIndex(0);
  MinuteLabel = Label(this, CalendarPanel, "Minute:", 0, 88);
  MinuteEdit = Number(this, CalendarPanel, "MinuteEdit", 0, 84, 0, 59);
  PeriodTypeComboBox->SetKeyValue(OleVariant(1));
  const int32_t zone = m_dataModule->DefaultTimeZone();
  TimeZoneComboBox->SetKeyValue(OleVariant(zone));
  for (TOVDBLookupComboBox* list : {TimeZoneComboBox, PeriodTypeComboBox, WeekDayComboBox}) list->OnClick = changed;
  DayEdit->OnChange = changed;
  AmPmComboBox->OnChange = changed;

  FixedDurationPanel = page("FixedDurationPanel");
  Label(this, FixedDurationPanel, "Duration:", 8, 10);
  DurationEdit = MakeControl<TOVDurationEdit>(this, FixedDurationPanel, QStringLiteral("DurationEdit"), 100, 6, 120, 21);
  DurationEdit->OnChange = changed;
  Label(this, FixedDurationPanel, "Reference Date:", 8, 36);
  ReferenceDateEdit = MakeControl<TOVDateTimeEdit>(this, FixedDurationPanel, QStringLiteral("ReferenceDateEdit"), 100,
                                                   32, 180, 21);
  ReferenceDateEdit->OnChange = changed;

  ModalButtonBar = OkCancelBar(this);
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    SetModalResult(button == ovmbOk ? mrOk : mrCancel);
  };
  UpdateDialog();
}

int32_t TOVAddBucketModalForm::PeriodTypeOrdinal() const {
  const int32_t periodType = KeyOf(PeriodTypeComboBox, 0);
  if (!m_dataModule->TypeStatusMapper) return periodType;
  const OleVariant ordinal =
      m_dataModule->TypeStatusMapper->Map(OleVariant(QStringLiteral("U_TBOPeriodType")), OleVariant(periodType));
  return ordinal.IsNull() || ordinal.IsEmpty() ? 0 : ordinal.ToInteger();
}

TOVBucketTypeInfo TOVAddBucketModalForm::Info() const {
  TOVBucketTypeInfo info;
  info.Kind = std::max(KindRadioGroup->ItemIndex(), 0);
  info.Code = CodeEdit->Text();
  info.TimeZone = KeyOf(TimeZoneComboBox, NoTimeZone);
  info.PeriodType = KeyOf(PeriodTypeComboBox, 0);
  switch (PeriodTypeOrdinal()) {
    case 1:
    case 4: info.Day = DayEdit->Value(); break;
    case 2:
    case 3: info.Day = KeyOf(WeekDayComboBox, 0); break;
    default: info.Day = 0;
  }
  info.Time = BucketTimeOfDay(HourEdit->Value(), MinuteEdit->Value(), m_twelveHour, AmPmComboBox->ItemIndex() == 1);
  info.Duration = DurationEdit->AsSeconds();
  info.ReferenceDate = ReferenceDateEdit->GetDateTime();
  return info;
}

void TOVAddBucketModalForm::SetKind(int32_t kind) {
  KindRadioGroup->SetItemIndex(std::clamp(kind, 0, 2));
  UpdateDialog();
}

void TOVAddBucketModalForm::DoShow() {
  TOVModalForm::DoShow();
  UpdateDialog();
}

void TOVAddBucketModalForm::UpdateDialog() {
  // The minute goes beside the AM/PM box, or in its place.
  AmPmComboBox->SetVisible(m_twelveHour);
  const int minuteLeft = m_twelveHour ? 230 : 166;
  MinuteLabel->SetBounds(minuteLeft, 88, 50, 17);
  MinuteEdit->SetBounds(minuteLeft + 50, 84, 60, 21);

  const TOVBucketTypeInfo info = Info();
  ModalButtonBar->SetEnabledButtons(CanConfirmBucketSeries(info) ? TOVModalButtons{ovmbOk, ovmbCancel}
                                                                 : TOVModalButtons{ovmbCancel});
  CalendarPanel->SetVisible(info.Kind == ovbkCalendar);
  FixedDurationPanel->SetVisible(info.Kind == ovbkFixedDuration);
  const bool paged = info.Kind != ovbkManual;
  resize(width(), CodePanel->Height() + KindRadioGroup->Height() + ModalButtonBar->Height() + (paged ? PageHeight : 0));

  const int32_t ordinal = PeriodTypeOrdinal();
  const bool dayNumber = ordinal == 1 || ordinal == 4;
  DayEdit->SetVisible(dayNumber);
  WeekDayComboBox->SetVisible(!dayNumber);
  DayEdit->setReadOnly(ordinal == 1);
  const bool weekdays = ordinal == 2 || ordinal == 3;
  DayEdit->SetMinValue(ordinal == 1 || weekdays ? 0 : 1);
  DayEdit->SetMaxValue(ordinal == 1 ? 0 : weekdays ? 6 : 31);
  if (ordinal == 1) DayEdit->SetValue(0);
}

TOVGeneratePeriodsModalForm::TOVGeneratePeriodsModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  Label(this, this, "From:", 8, 12, 50);
  FromEdit = MakeControl<TOVDateTimeEdit>(this, this, QStringLiteral("FromEdit"), 60, 8, 180, 21);
  Label(this, this, "To:", 8, 40, 50);
  ToEdit = MakeControl<TOVDateTimeEdit>(this, this, QStringLiteral("ToEdit"), 60, 36, 180, 21);
  // Each end keeps the other on its side.
  FromEdit->OnDateChange = [this](TObject*) {
    if (FromEdit->GetDateTime() > ToEdit->GetDateTime()) ToEdit->SetDateTime(FromEdit->GetDateTime());
  };
  ToEdit->OnDateChange = [this](TObject*) {
    if (ToEdit->GetDateTime() < FromEdit->GetDateTime()) FromEdit->SetDateTime(ToEdit->GetDateTime());
  };
  AllBucketSeriesCheckBox = MakeControl<TCheckBox>(this, this, QStringLiteral("AllBucketSeriesCheckBox"), 8, 66, 200, 17);
  AllBucketSeriesCheckBox->SetCaption(QStringLiteral("All Bucket Series"));
  ModalButtonBar = OkCancelBar(this);
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    if (button == ovmbOk) Confirm();
    else SetModalResult(mrCancel);
  };
}

void TOVGeneratePeriodsModalForm::Confirm() {
  try {
    for (TOVDateTimeEdit* edit : {FromEdit, ToEdit})
      if (StrToSysDate(edit->Text(), false) == 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(edit->Text().trimmed()));
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtError, {mbOK}, 0);
    return;
  }
  SetModalResult(mrOk);
}
