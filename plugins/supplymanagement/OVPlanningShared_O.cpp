// Item objects of the check lists.
//
// - `TOVChangeRcmActionData` and `TOVClassTypeData` (the check lists' item objects) live in `OVPlanningShared_O`,
//   the library other plug-ins link.

#include "plugins/supplymanagement/OVPlanningShared_O.h"

#include <QtWidgets/QApplication>

#include "platform/vcl/Clock.h"

// The elapsed time is read from the program's tick count, so that a test's driven clock steers it.
TOVBatchProgress::TOVBatchProgress(TOVAppletForm& applet, int32_t cookie, int32_t messageID, int total, int done,
                                   int shares)
    : Step(StepOf(total, shares)), Total(total), Done(done), m_applet(applet), m_cookie(cookie), m_messageID(messageID),
      m_start(qint64(GetTickCount())) {}

bool TOVBatchProgress::Advance(int index) {
  if (index % Step != 0) return true;
  Done = std::min(Done + Step, Total);
  m_left = 0;
  if (Done != 0) {
    const double elapsed = double(qint64(GetTickCount()) - m_start) / 1000;
    m_left = qint64(double(Total) * elapsed / Done - elapsed);
  }
  QString text;
  if (ComPtr<IOVIntlService> intl = m_applet.GetIntlService())
    text = intl->FmtMsg(m_messageID, VarArrayOf({OleVariant(int32_t(Done)), OleVariant(int32_t(Total)),
                                                 OleVariant(int32_t(m_left))}));
  const bool goOn = m_applet.IncProgress(m_cookie, Step, text);
  QApplication::processEvents();
  return goOn;
}
