/*
 * Builds a modal message box from a text, a type and a button set and returns the modal result.
 * The calls that take a type go through CreateLocalizedMessageForm and ShowMessageForm; the
 * message-box calls first turn their flags into the same type and button set in ShowMessageBox.
 * The builder measures the text, derives the layout from it and the font, and then creates the
 * children, which the form owns.
 */
#include "controls/OVLocalizedMessageDialogs_UNT.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <array>

#include "controls/OVTreeView_CMP.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Help.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int32_t SMsgDlgWarning = 14605;  // then Error, Information, Confirmation
constexpr int32_t SMsgDlgYes = 14609;      // then one id per button, in bit order

// The position in ButtonInfos is at once the TMsgDlgBtn value and the offset from SMsgDlgYes, so
// these orders must change together: Cancel is entry 3 and its caption has id 14612. The name
// becomes the button's component name.
struct TButtonInfo {
  const char* name;
  int modalResult;
};
// In bit order; the Help button opens help instead of closing.
constexpr std::array<TButtonInfo, 11> ButtonInfos = {{
    {"Yes", mrYes},
    {"No", mrNo},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"Abort", mrAbort},
    {"Retry", mrRetry},
    {"Ignore", mrIgnore},
    {"All", mrAll},
    {"NoToAll", mrNoToAll},
    {"YesToAll", mrYesToAll},
    {"Help", mrNone},
}};

// The string of an id as the message texts load it, but empty when no module
// has it: a missing caption shows empty rather than as an error text.
QString LoadCaption(int32_t id) {
  QString text;
  TOVResourceModuleList().LoadString(id, text);
  return text;
}

// The order follows TMsgDlgType from warning to confirmation. mtCustom has no entry here, so the
// caller must rule it out first.
QIcon SystemIcon(TMsgDlgType type) {
  static constexpr QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                                     QStyle::SP_MessageBoxInformation,
                                                     QStyle::SP_MessageBoxQuestion};
  return QApplication::style()->standardIcon(icons[type]);
}

int ShowMessageForm(TMessageForm& form, const QString& title, int helpContext) {
  form.SetHelpContext(helpContext);
  // An empty title keeps the caption the builder chose.
  if (!title.isEmpty()) form.SetCaption(title);
  return form.ShowModal();
}

TMsgDlgType MessageBoxType(int flags) {
  // The icon is a number in this nibble and not a set of bits, so it is compared whole: flags 0x24
  // give mtConfirmation here and Yes and No in MessageBoxButtons.
  switch (flags & 0xF0) {
    case 0x10: return mtError;
    case 0x20: return mtConfirmation;
    case 0x30: return mtWarning;
    case 0x40: return mtInformation;
    default: return mtCustom;
  }
}

TMsgDlgButtons MessageBoxButtons(int flags) {
  TMsgDlgButtons buttons;
  switch (flags & 0x0F) {
    case 0: buttons = {mbOK}; break;
    case 1: buttons = {mbOK, mbCancel}; break;
    case 2: buttons = {mbAbort, mbRetry, mbIgnore}; break;
    case 3: buttons = {mbYes, mbNo, mbCancel}; break;
    case 4: buttons = {mbYes, mbNo}; break;
    case 5: buttons = {mbRetry, mbCancel}; break;
    // Numbers above 5 add no buttons; the builder takes an empty set and gives it a row of width
    // 0.
    default: break;
  }
  if (flags & 0x4000) buttons.Include(mbHelp);  // MB_HELP
  return buttons;
}

int ShowMessageBox(const QString& text, const QString& caption, int flags) {
  const std::unique_ptr<TMessageForm> form =
      CreateLocalizedMessageForm(text, MessageBoxType(flags), MessageBoxButtons(flags));
  return ShowMessageForm(*form, caption, 0);
}

}  // namespace

// The builder measures with this font, so it has to be set before any size is worked out.
TMessageForm::TMessageForm(TComponent* owner) : TForm(owner) { setFont(QApplication::font("QMessageBox")); }

TMessageForm::~TMessageForm() = default;

QString TMessageForm::DialogText() const {
  // The lookup depends on the name the builder gives its label; without such a label the text is
  // empty.
  auto* message = dynamic_cast<TLabel*>(FindComponent(u"Message"));
  return message ? message->Caption() : QString();
}

void TMessageForm::HelpButtonClick(TObject*) { ApplicationHelpContext(m_helpContext); }

std::unique_ptr<TMessageForm> CreateLocalizedMessageForm(const QString& message, TMsgDlgType type,
                                                         TMsgDlgButtons buttons) {
  auto form = std::make_unique<TMessageForm>(nullptr);
  form->SetBorderStyle(bsDialog);

  // Dialog units: a quarter of the average character width, an eighth of its height.
  const QFontMetrics metrics(form->font());
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int charWidth = metrics.horizontalAdvance(letters) / 52;
  const int charHeight = metrics.height();
  // With a charWidth of 8 and a charHeight of 16, the 50 by 14 units of a button become 100 by 28
  // pixels.
  const auto horizontal = [&](int units) { return MulDiv(units, charWidth, 4); };
  const auto vertical = [&](int units) { return MulDiv(units, charHeight, 8); };
  const int hMargin = horizontal(8), vMargin = vertical(8);
  const int hSpacing = horizontal(10), vSpacing = vertical(10);
  const int buttonWidth = horizontal(50), buttonHeight = vertical(14), buttonSpacing = horizontal(4);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect();
  // The converted text is both measured and shown, so the label fits its line breaks. Lines wrap
  // at half the screen's width.
  const QString text = WithQtLineBreaks(message);
  const QRect textRect =
      metrics.boundingRect(QRect(0, 0, screenRect.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
  const int textWidth = textRect.width(), textHeight = textRect.height();

  const bool hasIcon = type < mtCustom;  // any other value is custom too
  const int blockWidth = textWidth + (hasIcon ? 32 + hSpacing : 0);
  const int blockHeight = hasIcon ? std::max(textHeight, 32) : textHeight;
  const int buttonCount = buttons.Size();
  // Gaps lie only between buttons: two of 100 pixels with a spacing of 8 take 208.
  const int rowWidth = buttonCount == 0 ? 0 : buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing;
  const int clientWidth = std::max(blockWidth, rowWidth) + 2 * hMargin;
  const int clientHeight = blockHeight + buttonHeight + vSpacing + 2 * vMargin;
  form->SetBounds(screenRect.x() + screenRect.width() / 2 - clientWidth / 2,
                  screenRect.y() + screenRect.height() / 2 - clientHeight / 2, clientWidth, clientHeight);
  form->SetConstraints({clientWidth, clientHeight, clientWidth, clientHeight});  // not resizable

  form->SetCaption(hasIcon ? LoadCaption(SMsgDlgWarning + type) : QGuiApplication::applicationDisplayName());
  if (hasIcon) {
    auto* image = new TOVImage(form.get(), form.get());
    image->SetName(QStringLiteral("Image"));
    image->SetBounds(hMargin, vMargin, 32, 32);
    image->SetPicture(SystemIcon(type).pixmap(32, 32).toImage());
  }
  auto* label = new TLabel(form.get(), form.get());
  label->SetName(QStringLiteral("Message"));
  label->SetWordWrap(true);
  label->SetCaption(text);
  // blockWidth - textWidth is the icon's 32 pixels plus the spacing, or 0 without an icon, so one
  // formula serves both layouts.
  label->SetBounds(blockWidth - textWidth + hMargin, vMargin, textWidth, textHeight);

  // The last choice may be missing from the set, and then no button gets the role: Yes and No make
  // Yes the default and No the cancel button, while Abort, Retry and Ignore make Retry the default
  // and have no cancel button.
  const TMsgDlgBtn defaultButton = buttons.Contains(mbOK) ? mbOK : buttons.Contains(mbYes) ? mbYes : mbRetry;
  const TMsgDlgBtn cancelButton = buttons.Contains(mbCancel) ? mbCancel : buttons.Contains(mbNo) ? mbNo : mbOK;
  int left = (clientWidth - rowWidth) / 2;
  const int top = blockHeight + vMargin + vSpacing;
  for (int bit = 0; bit < int(ButtonInfos.size()); ++bit) {
    const auto kind = TMsgDlgBtn(bit);
    if (!buttons.Contains(kind)) continue;
    auto* button = new TButton(form.get(), form.get());
    button->SetName(QString::fromLatin1(ButtonInfos[bit].name));
    button->SetCaption(LoadCaption(SMsgDlgYes + bit));
    button->SetModalResult(ButtonInfos[bit].modalResult);
    button->SetDefault(kind == defaultButton);
    button->SetCancel(kind == cancelButton);
    // The raw pointer is valid for as long as the button lives, since the form owns the button.
    if (kind == mbHelp) button->OnClick = [form = form.get()](TObject* sender) { form->HelpButtonClick(sender); };
    button->SetBounds(left, top, buttonWidth, buttonHeight);
    left += buttonWidth + buttonSpacing;
  }
  return form;
}

int LocMessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  return LocMsgWithTitleDlg(QString(), message, type, buttons, helpContext);
}

int LocMsgWithTitleDlg(const QString& title, const QString& message, TMsgDlgType type, TMsgDlgButtons buttons,
                       int helpContext) {
  const std::unique_ptr<TMessageForm> form = CreateLocalizedMessageForm(message, type, buttons);
  return ShowMessageForm(*form, title, helpContext);
}

int LocShowMessage(const QString& message) { return LocMessageDlg(message, mtCustom, {mbOK}, 0); }

void LocMessageBox(HWND, const QString& text, const QString& caption, int flags) {
  ShowMessageBox(text, caption, flags);
}

int LocApplicationMessageBox(const QString& text, const QString& caption, int flags) {
  const int result = ShowMessageBox(text, caption, flags);
  return result >= mrOk && result <= mrNo ? result : 0;
}
