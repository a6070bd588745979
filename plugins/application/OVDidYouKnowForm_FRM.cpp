/*
 * Shows a modal dialog with one tip at a time and walks through the numbered tips in a ring,
 * keeping its place in the user preferences. Opening the form sets the check box and shows a tip,
 * Next Tip shows another, and closing writes the check box back. The position is stored as soon as
 * a tip is shown, so the next opening goes on from there however the dialog ends. Texts come from
 * the message resources, and preferences are written through the browser form.
 */
#include "plugins/application/OVDidYouKnowForm_FRM.h"

#include <QtGui/QPainter>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVPreferencesService_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"

namespace {

// The text of this message is a number, the highest n that has a tip; the tips themselves start at
// STipBase + FirstTip, 10502.
constexpr int32_t SLastTip = 10501;
constexpr int32_t STipBase = 10500;
constexpr int32_t FirstTip = 2;

const TFormResourceRegistration didYouKnowResource(TOVDidYouKnowForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVDidYouKnowForm&>(instance);
  form.SetBorderStyle(bsToolWindow);
  form.resize(430, 250);
});

// A light bulb on the dialog's left.
QImage BulbPicture() {
  QImage image(48, 48, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the background must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 2));
  painter.setBrush(QColor(0xf5, 0xd0, 0x3c));
  painter.drawEllipse(QRectF(10, 4, 28, 28));
  painter.setBrush(QColor(0x90, 0x90, 0x90));
  painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
  painter.drawRect(QRectF(18, 32, 12, 10));
  painter.drawLine(QPointF(18, 36), QPointF(30, 36));
  painter.drawLine(QPointF(18, 39), QPointF(30, 39));
  return image;
}

}  // namespace

TOVDidYouKnowForm::TOVDidYouKnowForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVDidYouKnowForm"));  // its position items name it
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtonsWidth(90);
  TStringList names;
  names.Add(QStringLiteral("&Next Tip"));
  names.Add(QStringLiteral("&Close"));
  OVModalButtonBar->SetButtonNames(names);
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    OVModalButtonBarModalButtonClick(sender, button);
  };
  ShowAtStartUpCheckBox = new TCheckBox(this, OVModalButtonBar);
  ShowAtStartUpCheckBox->SetName(QStringLiteral("ShowAtStartUpCheckBox"));
  ShowAtStartUpCheckBox->SetCaption(QStringLiteral("Show tips at startup"));
  ShowAtStartUpCheckBox->SetBounds(12, 18, 160, 17);

  DidYouKnowImage = new TImage(this, this);
  DidYouKnowImage->SetName(QStringLiteral("DidYouKnowImage"));
  DidYouKnowImage->SetBounds(12, 12, 48, 48);
  DidYouKnowImage->SetTransparent(true);
  DidYouKnowImage->SetPicture(BulbPicture());
  DidYouKnowLabel = new TLabel(this, this);
  DidYouKnowLabel->SetName(QStringLiteral("DidYouKnowLabel"));
  DidYouKnowLabel->SetCaption(QStringLiteral("Did you know..."));
  QFont font = DidYouKnowLabel->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.4);
  DidYouKnowLabel->setFont(font);
  DidYouKnowLabel->SetBounds(72, 12, 300, 24);
  Memo = new TMemo(this, this);
  Memo->SetName(QStringLiteral("Memo"));
  Memo->SetReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo->SetBounds(72, 42, 346, 140);

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"OVDidYouKnowForm;Left;10;;;0;0", "OVDidYouKnowForm;Top;10;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
}

TIniOut* TOVDidYouKnowForm::HasPersistentProperties() { return IniOut; }

// Without the intl service the text comes from GetResMsg instead, so the tips do not depend on
// that service.
QString TOVDidYouKnowForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : GetResMsg(id);
}

// Without a browser form or its preferences service the value is dropped silently; a failing call
// raises through OleCheck.
void TOVDidYouKnowForm::SetPreference(int32_t id, const QString& value) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPreferencesService> preferences = browser ? browser.Query<IOVPreferencesService>() : nullptr;
  if (preferences) OleCheck(preferences->SetPreference(OleVariant(id), value));
}

void TOVDidYouKnowForm::ShowNextTip() {
  bool isNumber = false;
  int n = Preference(COVPrefDidYouKnowNextMsg).toInt(&isNumber);
  // A text that is no number gives 0 here, and then each call falls back to the first tip.
  const int lastTip = Text(SLastTip).toInt();
  // Below the first tip there is no tip either.
  if (!isNumber || n > lastTip || n < FirstTip) n = FirstTip;
  // With a last tip of 30, n = 30 shows message 10530 and stores 31; the next call finds 31 > 30,
  // shows 10502 and stores 3.
  Memo->SetLines(Text(STipBase + n).split(QLatin1Char('\n')));
  SetPreference(COVPrefDidYouKnowNextMsg, QString::number(n + 1));
}

void TOVDidYouKnowForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  const QString showAtStartUp = Preference(COVPrefDidYouKnowAtStartUp);
  // An empty preference counts as ticked; any other value than 1 clears the box.
  ShowAtStartUpCheckBox->SetChecked(showAtStartUp.isEmpty() || showAtStartUp == QStringLiteral("1"));
  ShowNextTip();
}

// Next Tip is the bar's OK button, so that branch must set no modal result, which would end the
// dialog. Close answers mrOk, not mrCancel.
void TOVDidYouKnowForm::OVModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbOk) ShowNextTip();
  else SetModalResult(mrOk);
}

void TOVDidYouKnowForm::FormClose(TObject* sender, TCloseAction& action) {
  TOVModalForm::FormClose(sender, action);
  // Written on each close, changed or not, so an empty preference becomes an explicit 1 or 0.
  SetPreference(COVPrefDidYouKnowAtStartUp,
                ShowAtStartUpCheckBox->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
}
