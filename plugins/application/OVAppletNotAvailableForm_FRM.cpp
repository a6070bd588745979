#include "plugins/application/OVAppletNotAvailableForm_FRM.h"

#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/vcl/Panels.h"

namespace {

constexpr int32_t SFormNoLongerAvailable = 12054;

const TFormResourceRegistration appletNotAvailableResource(TOVAppletNotAvailableForm::StaticClass(),
                                                           [](TComponent& instance) {
                                                             static_cast<TOVAppletNotAvailableForm&>(instance).resize(
                                                                 400, 200);
                                                           });

}  // namespace

TOVAppletNotAvailableForm::TOVAppletNotAvailableForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  MsgPanel = new TPanel(this, this);
  MsgPanel->SetName(QStringLiteral("MsgPanel"));
  MsgPanel->SetAlign(alClient);
  MsgPanel->SetColor(clAppWorkSpace);
  MsgPanel->SetBorderWidth(8);
  MsgPanel->SetCaption(QString());
}

void TOVAppletNotAvailableForm::NameChange() {
  TOVAppletForm::NameChange();
  const OleVariant params = VarArrayOf({OleVariant(ContainedFormName)});
  ComPtr<IOVIntlService> intl = GetIntlService();
  MsgPanel->SetCaption(intl ? intl->FmtMsg(SFormNoLongerAvailable, params)
                            : QString(GetResMsg(SFormNoLongerAvailable)).replace(QStringLiteral("%s"),
                                                                                 ContainedFormName));
}
