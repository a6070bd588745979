/*
 * Fills an applet with a single panel that tells which applet can no longer be shown. The
 * constructor makes the panel with an empty caption, and NameChange writes the message once the
 * form has its contained-form name. The panel paints itself, so that a long message wraps.
 */
#include "plugins/application/OVAppletNotAvailableForm_FRM.h"

#include <QtGui/QPainter>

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

// A panel whose caption wraps inside its border, so that the whole message
// shows in a narrow applet too.
class TOVMessagePanel : public TPanel {
  OV_CLASS(TOVMessagePanel, TPanel)
 public:
  using TPanel::TPanel;

 protected:
  void Paint(QPainter& painter) override {
    // The fill comes first, as it covers the whole panel and would wipe out the bevel. The text
    // goes into r after Frame3D, less the border on each side: a border of 8 takes 16 off the
    // width and the height.
    TRect r{0, 0, width(), height()};
    painter.fillRect(rect(), ColorToQColor(Color()));
    Frame3D(painter, r, clBtnHighlight, clBtnShadow, BevelWidth());
    const int border = BorderWidth();
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(r.Left + border, r.Top + border, r.Width() - 2 * border, r.Height() - 2 * border),
                     Qt::AlignCenter | Qt::TextWordWrap, Caption());
  }
};

}  // namespace

TOVAppletNotAvailableForm::TOVAppletNotAvailableForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  MsgPanel = new TOVMessagePanel(this, this);
  MsgPanel->SetName(QStringLiteral("MsgPanel"));
  MsgPanel->SetAlign(alClient);
  MsgPanel->SetColor(clAppWorkSpace);
  MsgPanel->SetBorderWidth(8);
  MsgPanel->SetCaption(QString());
}

// Runs again at each change of name, so the caption follows it. Without the international service
// the plain resource text is used, and the name is put in place of its %s here.
void TOVAppletNotAvailableForm::NameChange() {
  TOVAppletForm::NameChange();
  const OleVariant params = VarArrayOf({OleVariant(ContainedFormName)});
  ComPtr<IOVIntlService> intl = GetIntlService();
  MsgPanel->SetCaption(intl ? intl->FmtMsg(SFormNoLongerAvailable, params)
                            : QString(GetResMsg(SFormNoLongerAvailable)).replace(QStringLiteral("%s"),
                                                                                 ContainedFormName));
}
