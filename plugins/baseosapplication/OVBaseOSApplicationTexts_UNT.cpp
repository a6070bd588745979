/*
 * Looks up a message text and uses the caller's UTF-8 fallback when the service is missing or its
 * answer is empty.
 */
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"

QString BaseOSText(TOVContainerForm& form, int32_t id, const char* fallback) {
  const ComPtr<IOVIntlService> intl = form.GetIntlService();
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}
