/*
 * Formats and shows the warning about the allowed period dates, with the text from the form's
 * language service or, without one, from the message resources.
 */
#include "plugins/supplymanagement/OVSupplyForms_UNT.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVContainerForm_FRM.h"
#include "platform/com/Variant.h"
#include "platform/vcl/SysUtils.h"

void ShowPeriodLimits(TOVContainerForm& form, int32_t messageId) {
  // The elements fill %0:s and %1:s by position, so the earlier date must stay first.
  const OleVariant limits = VarArrayOf({OleVariant(DateToStr(EncodeDate(1970, 1, 2))),
                                        OleVariant(DateToStr(EncodeDate(2038, 1, 17)))});
  QString text;
  if (ComPtr<IOVIntlService> intl = form.GetIntlService())
    text = intl->FmtMsg(messageId, limits);
  else
    text = GetResMsg(messageId)
               .replace(QStringLiteral("%0:s"), limits.GetElement(0).ToString())
               .replace(QStringLiteral("%1:s"), limits.GetElement(1).ToString());
  LocMessageDlg(text, mtWarning, {mbOK}, 0);
}
