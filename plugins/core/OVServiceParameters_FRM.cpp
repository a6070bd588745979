#include "plugins/core/OVServiceParameters_FRM.h"

#include "controls/OVDBLookupComboBox.h"
#include "controls/OVRadioGroup_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

const TFormResourceRegistration integrationResource(TOVIntegrationServiceParametersForm::StaticClass(),
                                                    [](TComponent& form) { static_cast<TForm&>(form).resize(359, 305); });
const TFormResourceRegistration defaultResource(TOVDefaultServiceParametersForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(300, 120); });

constexpr int32_t TransferTypeBaseID = 590;
constexpr int32_t OnlineEngineBehaviorBaseID = 210;

// A value that is no integer raises EConvertError.
int32_t ToInteger(const OleVariant& value) { return StrToInt(value.ToString()); }

}  // namespace

// ---------------------------------------------------------------------------
// TOVIntegrationServiceParametersForm

TOVIntegrationServiceParametersForm::TOVIntegrationServiceParametersForm(const TOVContainedFormArgs& args)
    : TOVParametersForm(args) {
  TransferTypeDataSet = MakeComponent<TOVRscStringDataSet>(*this, QStringLiteral("TransferTypeDataSet"));
  OnlineEngineBehaviorDataSet = MakeComponent<TOVRscStringDataSet>(*this, QStringLiteral("OnlineEngineBehaviorDataSet"));
  TransferTypeDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("TransferTypeDataSource"));
  TransferTypeDataSource->SetDataSet(TransferTypeDataSet);

  TransferTypeLabel = MakeControl<TLabel>(this, this, QStringLiteral("TransferTypeLabel"), 12, 14, 80, 13);
  TransferTypeLabel->SetCaption(QStringLiteral("Transfer Type:"));
  TransferTypeLookupComboBox =
      MakeControl<TOVDBLookupComboBox>(this, this, QStringLiteral("TransferTypeLookupComboBox"), 100, 10, 245, 21);
  ImportParametersGroupBox =
      MakeControl<TGroupBox>(this, this, QStringLiteral("ImportParametersGroupBox"), 12, 42, 335, 180);
  ImportParametersGroupBox->SetCaption(QStringLiteral("Import Parameters"));
  ImportModeRadioGroup =
      MakeControl<TOVRadioGroup>(this, ImportParametersGroupBox, QStringLiteral("ImportModeRadioGroup"), 10, 20, 315, 66);
  ImportModeRadioGroup->SetCaption(QStringLiteral("Import Mode"));
  ImportModeRadioGroup->Items().Add(QStringLiteral("Regenerate Data"));
  ImportModeRadioGroup->Items().Add(QStringLiteral("Import Changed Data Only"));
  LockDBCheckBox = MakeControl<TCheckBox>(this, ImportParametersGroupBox, QStringLiteral("LockDBCheckBox"), 18, 94, 200, 17);
  LockDBCheckBox->SetCaption(QStringLiteral("Lock Database"));
  LockDBCheckBox->setEnabled(false);
  OnLineEngineBehaviorRadioGroup = MakeControl<TOVRadioGroup>(this, ImportParametersGroupBox,
                                                              QStringLiteral("OnLineEngineBehaviorRadioGroup"), 10, 116, 315, 56);
  OnLineEngineBehaviorRadioGroup->SetCaption(QStringLiteral("Online Engine Behavior"));
  OnLineEngineBehaviorRadioGroup->setEnabled(false);

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  ComPtr<IOVMapper> mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  if (!mapper)
    throw EOleSysError(QStringLiteral("The integration service editor finds no mapper \"TypeStatusMapper\""),
                       E_NOINTERFACE);
  const OleVariant domain(QStringLiteral("U_BASETypeStatusNumber"));
  OnlineEngineBehaviorDataSet->SetBaseRscID(mapper->Map(domain, OleVariant(OnlineEngineBehaviorBaseID)).ToInteger());
  TransferTypeDataSet->SetBaseRscID(mapper->Map(domain, OleVariant(TransferTypeBaseID)).ToInteger());
  TransferTypeDataSet->Open();
  OnlineEngineBehaviorDataSet->Open();

  TransferTypeLookupComboBox->SetListSource(TransferTypeDataSource);
  TransferTypeLookupComboBox->SetKeyField(QStringLiteral("ID"));
  TransferTypeLookupComboBox->SetListField(QStringLiteral("String"));

  OnLineEngineBehaviorRadioGroup->Items().Clear();
  for (OnlineEngineBehaviorDataSet->First(); !OnlineEngineBehaviorDataSet->Eof(); OnlineEngineBehaviorDataSet->Next())
    OnLineEngineBehaviorRadioGroup->Items().Add(OnlineEngineBehaviorDataSet->GetTextField()->AsString());
}

TOVIntegrationServiceParametersForm::~TOVIntegrationServiceParametersForm() {
  TransferTypeDataSet->Close();
  OnlineEngineBehaviorDataSet->Close();
}

void TOVIntegrationServiceParametersForm::ReadControls() {
  ClearParameters();
  const OleVariant transferType = TransferTypeLookupComboBox->KeyValue();
  if (!transferType.IsNull() && !transferType.IsEmpty()) SetParameter(0, OleVariant(transferType.ToInteger()));
  SetParameter(1, OleVariant(QString::number(ImportModeRadioGroup->ItemIndex() + 1)));
  SetParameter(2, OleVariant(QString::fromLatin1(LockDBCheckBox->Checked() ? "1" : "0")));
  SetParameter(3, OleVariant(QString::number(OnLineEngineBehaviorRadioGroup->ItemIndex())));
}

void TOVIntegrationServiceParametersForm::WriteControls() {
  auto value = [this](int32_t number) { return ParameterOrSaved(number, IntegrationServiceName); };
  auto given = [](const OleVariant& v) { return !v.IsEmpty() && !v.IsNull(); };
  if (const OleVariant transferType = value(0); given(transferType)) {
    TransferTypeLookupComboBox->SetKeyValue(OleVariant(ToInteger(transferType)));
    TransferTypeLookupComboBox->update();
  }
  const OleVariant mode = value(1);
  ImportModeRadioGroup->SetItemIndex(given(mode) ? ToInteger(mode) - 1 : 1);
  const OleVariant lock = value(2);
  LockDBCheckBox->SetChecked(given(lock) && ToInteger(lock) != 0);
  const OleVariant behavior = value(3);
  OnLineEngineBehaviorRadioGroup->SetItemIndex(given(behavior) ? ToInteger(behavior) : 0);
}
