/*
 * Shows a chosen set of modal buttons in a right-aligned panel inside the bar and reports clicks
 * to a handler. CreateButtons is the centre: a new button set, new names or the end of loading
 * discards the panel and builds it again, while UpdateButtons only moves, resizes, shows and hides
 * what exists. A push button carries its ordinal in Tag, through which ModalButton finds it and
 * ButtonClick names it to the handler.
 */
#include "controls/OVModalButtonBar_CMP.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"

namespace {
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 8;
constexpr int TopBorderHeight = 8;
constexpr int BarHeight = 40;
}  // namespace

TOVModalButtonBar::TOVModalButtonBar(TComponent* owner, QWidget* parent)
    : TRzCustomPanel(owner, parent), m_buttonNames(std::make_unique<TStringList>()) {
  for (const char* caption : ModalButtonCaptions) m_buttonNames->Add(QString::fromLatin1(caption));
  SetCaptionFollowsName(false);
  SetBorderOuter(fsNone);
  SetCaption(QString());
  SetHeight(BarHeight);
  SetAlign(alBottom);
  SetTopBorder(true);
}

TOVModalButtonBar::~TOVModalButtonBar() = default;

TStrings* TOVModalButtonBar::ButtonNames() const { return m_buttonNames.get(); }

void TOVModalButtonBar::SetButtons(TOVModalButtons buttons) {
  if (buttons == m_buttons) return;
  m_buttons = buttons;
  CreateButtons();
}

void TOVModalButtonBar::SetButtonNames(const TStrings& names) {
  m_buttonNames->Assign(names);
  ExpandButtonNames();
  CreateButtons();
}

void TOVModalButtonBar::SetButtonsWidth(int width) {
  m_buttonsWidth = width;
  UpdateButtons(VisibleButtons());
}

void TOVModalButtonBar::SetTopBorder(bool topBorder) {
  if (topBorder != TopBorder()) {
    if (topBorder) {
      m_topBorder = new TRzPanel(this, this);
      m_topBorder->SetBorderOuter(fsGroove);
      m_topBorder->SetBorderSides({sdBottom});
      m_topBorder->SetHeight(TopBorderHeight);
      m_topBorder->SetAlign(alTop);
    } else {
      // The member is cleared before Free, so nothing called during the destruction finds the
      // dying border through it.
      std::exchange(m_topBorder, nullptr)->Free();
    }
  }
  Resize();
}

void TOVModalButtonBar::Resize() {
  const int height = TopBorder() ? BarHeight + TopBorderHeight : BarHeight;
  // The height is fixed at 40, or 48 with the border. Setting it only when it differs ends the
  // round that SetHeight may start through SetBounds.
  if (Height() != height) SetHeight(height);
  TRzCustomPanel::Resize();
}

void TOVModalButtonBar::SetBounds(int left, int top, int width, int height) {
  // Sizes reach a hidden widget only when it is shown; the platform's control
  // heard of each at once.
  TRzCustomPanel::SetBounds(left, top, width, height);
  Resize();
}

// Runs in ordinal order over the buttons that are both selected and built, so before CreateButtons
// has run the action is not called and the sets read through it are empty.
void TOVModalButtonBar::ForEachButton(const std::function<void(TOVModalButton, TButton&)>& action) const {
  for (int i = 0; i < int(ModalButtonCaptions.size()); ++i) {
    const auto button = TOVModalButton(i);
    if (!m_buttons.Contains(button)) continue;
    if (TButton* push = ModalButton(button)) action(button, *push);
  }
}

TOVModalButtons TOVModalButtonBar::ButtonsWhere(const std::function<bool(const TButton&)>& test) const {
  TOVModalButtons result;
  ForEachButton([&](TOVModalButton button, TButton& push) {
    if (test(push)) result.Include(button);
  });
  return result;
}

TOVModalButtons TOVModalButtonBar::EnabledButtons() const {
  return ButtonsWhere([](const TButton& push) { return push.Enabled(); });
}

void TOVModalButtonBar::SetEnabledButtons(TOVModalButtons buttons) {
  ForEachButton([&](TOVModalButton button, TButton& push) { push.SetEnabled(buttons.Contains(button)); });
}

TOVModalButtons TOVModalButtonBar::VisibleButtons() const {
  return ButtonsWhere([](const TButton& push) { return push.Visible(); });
}

TOVModalButton TOVModalButtonBar::IntToModalButtonEnum(int n) {
  // Negative numbers become ovmbOk; numbers past the last caption throw.
  if (n < 0) return ovmbOk;
  if (n >= int(ModalButtonCaptions.size()))
    throw EInvalidArgument(QStringLiteral("%1 is not the ordinal of a modal button").arg(n));
  return TOVModalButton(n);
}

TButton* TOVModalButtonBar::ModalButton(TOVModalButton button) const {
  if (!m_buttonPanel) return nullptr;
  for (int i = 0; i < m_buttonPanel->ControlCount(); ++i) {
    auto* push = dynamic_cast<TButton*>(m_buttonPanel->Controls(i));
    if (push && push->Tag() == int(button)) return push;
  }
  return nullptr;
}

void TOVModalButtonBar::Loaded() {
  TRzCustomPanel::Loaded();
  ExpandButtonNames();
  CreateButtons();
}

void TOVModalButtonBar::Notification(TComponent* component, TOperation operation) {
  TRzCustomPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_buttonPanel) m_buttonPanel = nullptr;
  if (component == m_topBorder) m_topBorder = nullptr;
}

void TOVModalButtonBar::ButtonClick(TObject* sender) {
  auto* push = dynamic_cast<TButton*>(sender);
  if (!push) return;
  const TOVModalButton button = IntToModalButtonEnum(push->Tag());
  if (OnModalButtonClick) OnModalButtonClick(this, button);
}

void TOVModalButtonBar::ExpandButtonNames() {
  // Only the tail is filled in: a list of two names keeps them and takes the standard captions
  // from index 2 on.
  for (int i = m_buttonNames->Count(); i < int(ModalButtonCaptions.size()); ++i)
    m_buttonNames->Add(QString::fromLatin1(ModalButtonCaptions[size_t(i)]));
}

void TOVModalButtonBar::CreateButtons() {
  // The old buttons go with their panel and the new ones start afresh: enabled states set earlier
  // with SetEnabledButtons do not carry over.
  if (m_buttonPanel) std::exchange(m_buttonPanel, nullptr)->Free();
  if (!m_buttons.Empty()) {
    // Names edited in place may have lost entries since they were last completed.
    ExpandButtonNames();
    m_buttonPanel = new TRzPanel(this, this);
    m_buttonPanel->SetBorderOuter(fsNone);
    m_buttonPanel->SetWidth(PanelWidth(NumberOfSelectedButtons()));
    m_buttonPanel->SetAlign(alRight);
    int k = 0;
    for (int i = 0; i < int(ModalButtonCaptions.size()); ++i) {
      if (!m_buttons.Contains(TOVModalButton(i))) continue;
      auto* push = new TButton(this, m_buttonPanel);
      // k counts the buttons placed, i is the ordinal: with a width of 75 the lefts are 8, 91 and
      // 174, whichever buttons are chosen.
      push->SetBounds(k * (m_buttonsWidth + 8) + 8, ButtonTop, m_buttonsWidth, ButtonHeight);
      push->SetCaption(m_buttonNames->Strings(i));
      push->OnClick = [this](TObject* sender) { ButtonClick(sender); };
      push->SetTag(i);
      if (k == 0) push->SetDefault(true);  // no button is made the cancel button
      ++k;
    }
  }
  if (!(ComponentState() & csDesigning)) KeepFormWideEnough();
}

// Raises the form's minimum width to the panel's and puts the former value back when the panel is
// gone. m_formerMinWidth is taken only on the first raise, so a raised value is not mistaken for
// the form's own: from 200 with a panel of 257 the minimum becomes 257, and with a later panel of
// 174 it returns to 200.
void TOVModalButtonBar::KeepFormWideEnough() {
  auto* form = dynamic_cast<TForm*>(Parent());
  if (!form) return;
  TSizeConstraints constraints = form->Constraints();
  if (m_buttonPanel) {
    const int panelWidth = m_buttonPanel->Width();
    if (constraints.MinWidth > 0 && !m_raisedMinWidth && constraints.MinWidth >= panelWidth) return;
    // A maximum narrower than the panel wins; the minimum then stays as it is.
    if (constraints.MaxWidth > 0 && constraints.MaxWidth < panelWidth) return;
    if (!m_raisedMinWidth) m_formerMinWidth = constraints.MinWidth;
    constraints.MinWidth = std::max(m_formerMinWidth, panelWidth);
    m_raisedMinWidth = true;
  } else {
    if (!m_raisedMinWidth) return;
    constraints.MinWidth = m_formerMinWidth;
    m_raisedMinWidth = false;
  }
  form->SetConstraints(constraints);
}

void TOVModalButtonBar::UpdateButtons(TOVModalButtons visible) {
  if (m_buttonPanel) m_buttonPanel->SetWidth(PanelWidth(ButtonCount(visible)));
  int k = 0;
  ForEachButton([&](TOVModalButton button, TButton& push) {
    const bool shown = visible.Contains(button);
    // A hidden button gets the slot of the next shown one, as k moves on only for shown buttons;
    // the row closes up without gaps.
    push.SetBounds(k * (m_buttonsWidth + 8) + 8, ButtonTop, m_buttonsWidth, ButtonHeight);
    push.SetVisible(shown);
    if (shown) ++k;
  });
}
