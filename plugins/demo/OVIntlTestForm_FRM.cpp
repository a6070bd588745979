/*
 * Turns the typed parameter into a variant of the chosen kind, has the international service
 * format the numbered message with it, and shows the result in the memo. The radio group's index
 * selects the kind, so its items and TParameterKind must keep the same order. The edits and the
 * group are local subclasses whose published properties IniOut can find by name and store.
 */
#include "plugins/demo/OVIntlTestForm_FRM.h"

#include "controls/OVRadioGroup_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

// The two edits and the radio group keep their value through the form's
// property store, which reaches published properties only.
class TOVPersistentEdit : public TEdit {
  // A class of its own lets Text be published for these edits without changing what plain TEdit
  // publishes.
  OV_CLASS(TOVPersistentEdit, TEdit)
 public:
  using TEdit::TEdit;
};

class TOVPersistentRadioGroup : public TOVRadioGroup {
  OV_CLASS(TOVPersistentRadioGroup, TOVRadioGroup)
 public:
  using TOVRadioGroup::TOVRadioGroup;
};

// The variable exists to run the registration during static initialisation, before a form of this
// class can be built and its properties looked up.
const bool persistentPropertiesPublished = [] {
  RegisterPublishedProperties(
      TOVPersistentEdit::StaticClass(),
      {Property<TOVPersistentEdit>(
          "Text", [](const TOVPersistentEdit& e) { return e.Text(); },
          [](TOVPersistentEdit& e, const OleVariant& value) { e.SetText(value.ToString()); })});
  RegisterPublishedProperties(
      TOVPersistentRadioGroup::StaticClass(),
      {Property<TOVPersistentRadioGroup>(
          "ItemIndex", [](const TOVPersistentRadioGroup& g) { return int32_t(g.ItemIndex()); },
          [](TOVPersistentRadioGroup& g, const OleVariant& value) { g.SetItemIndex(StrToInt(value.ToString())); })});
  return true;
}();

const TFormResourceRegistration intlTestResource(TOVIntlTestForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(420, 300);
});

// The values are the radio group's indexes: choosing Date, the fourth item, gives 3, which is
// pkDate.
enum TParameterKind { pkString, pkInteger, pkFloat, pkDate, pkTime, pkMoney };

}  // namespace

TOVIntlTestForm::TOVIntlTestForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  auto* numberLabel = MakeControl<TLabel>(this, this, QStringLiteral("MessageNumberLabel"), 8, 12, 100, 13);
  numberLabel->SetCaption(QStringLiteral("Message Number"));
  MessageNumberEdit = MakeControl<TOVPersistentEdit>(this, this, QStringLiteral("MessageNumberEdit"), 112, 8, 121, 21);
  auto* parameterLabel = MakeControl<TLabel>(this, this, QStringLiteral("ParameterLabel"), 8, 40, 100, 13);
  parameterLabel->SetCaption(QStringLiteral("Parameter"));
  ParameterEdit = MakeControl<TOVPersistentEdit>(this, this, QStringLiteral("ParameterEdit"), 112, 36, 121, 21);
  GoButton = MakeControl<TButton>(this, this, QStringLiteral("GoButton"), 248, 8, 75, 25);
  GoButton->SetCaption(QStringLiteral("Go"));
  GoButton->SetDefault(true);
  GoButton->OnClick = [this](TObject*) { GoButtonClick(); };

  SendParameterAsRadioGroup = new TOVPersistentRadioGroup(this, this);
  SendParameterAsRadioGroup->SetName(QStringLiteral("SendParameterAsRadioGroup"));
  SendParameterAsRadioGroup->SetCaption(QStringLiteral("Send Parameter As"));
  SendParameterAsRadioGroup->SetBounds(8, 68, 225, 80);
  SendParameterAsRadioGroup->SetColumns(2);
  for (const char* kind : {"String", "Integer", "Float", "Date", "Time", "Money"})
    SendParameterAsRadioGroup->Items().Add(QString::fromLatin1(kind));
  SendParameterAsRadioGroup->SetItemIndex(pkString);

  MsgMemo = MakeControl<TMemo>(this, this, QStringLiteral("MsgMemo"), 8, 156, 400, 130);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  // The first two fields name a component and one of its properties. They must match the names
  // given with SetName and the properties registered above, or the value has nothing to attach to.
  for (const char* item : {"MessageNumberEdit;Text;;;;0;0", "ParameterEdit;Text;;;;0;0",
                           "SendParameterAsRadioGroup;ItemIndex;0;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
}

// Float and Money both give the same floating-point variant. Date and Time expect a number too,
// not a written date: "2.5" means day 2 of the date count at noon, since the fraction is the time
// of day.
OleVariant TOVIntlTestForm::ParameterValue(const QString& text, int kind) {
  switch (kind) {
    case pkInteger:
      return OleVariant(StrToInt(text));
    case pkFloat:
    case pkMoney:
      return OleVariant(StrToFloat(text));
    case pkDate:
    case pkTime:
      return OleVariant::FromDate(StrToFloat(text));
    // Takes pkString and also an index outside the list, so the text then goes through unchanged.
    default:
      return OleVariant(text);
  }
}

void TOVIntlTestForm::GoButtonClick() {
  // An empty number ends the click quietly; StrToInt would raise on it.
  if (MessageNumberEdit->Text().isEmpty()) return;
  const int32_t number = StrToInt(MessageNumberEdit->Text());
  // The conversion comes before the service call, so a parameter that does not fit its kind raises
  // and leaves the memo as it was.
  const OleVariant value = ParameterValue(ParameterEdit->Text(), SendParameterAsRadioGroup->ItemIndex());
  // The message takes its parameters as an array, here with one element. Without a service the
  // memo keeps its old text.
  if (ComPtr<IOVIntlService> intl = GetIntlService())
    MsgMemo->SetLines(intl->FmtMsg(number, VarArrayOf({value})).split(u'\n'));
}
