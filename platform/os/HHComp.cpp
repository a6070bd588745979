/*
 * Wraps HH, the HTML Help call, in components for showing topics, defining help windows, embedding
 * help in a control and answering the application's help requests. A window definition is gathered
 * in m_winType: its setters only record values and mark it changed, and Refresh sends it to HH.
 * Displays then name that window type after the file, so the definition has to be sent first; the
 * embedded control and the bridge do this before each display. Events travel back as WM_NOTIFY
 * messages to the embedded control. Components follow free notifications to drop pointers to
 * windows that are destroyed.
 */
#include "platform/os/HHComp.h"

#include <QtGui/QPainter>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr uint32_t InitialValidMembers = 0x11E;  // properties, styles, extended styles, rectangle, toolbar flags
constexpr uint32_t InitialProperties = 0x4C;     // no title bar, no default styles, no toolbar text
constexpr uint32_t InitialStyles = 0x50010000;   // child, visible, tab stop
constexpr uint32_t InitialToolBarFlags = 0x3006;  // expand, back, options, print

// The process's one session, started by the first component.
void StartSession() { static THtmlHelpSession session; }

HWND HandleOf(const TWinControl* window) { return window ? window->Handle() : 0; }

}  // namespace

// HH gets the address of m_cookie to fill in; the destructor hands back the value itself. A cookie
// still 0 means that there is no session to end.
THtmlHelpSession::THtmlHelpSession() { HH(0, QString(), HH_INITIALIZE, reinterpret_cast<uintptr_t>(&m_cookie)); }

THtmlHelpSession::~THtmlHelpSession() {
  if (m_cookie) HH(0, QString(), HH_UNINITIALIZE, m_cookie);
}

// ---- THtmlHelpGateway

THtmlHelpGateway::THtmlHelpGateway(TComponent* owner) : TComponent(owner) { StartSession(); }

void THtmlHelpGateway::SetParentWindow(TWinControl* window) {
  if (m_parentWindow) m_parentWindow->RemoveFreeNotification(this);
  m_parentWindow = window;
  // The handle is read once and kept beside the pointer; without a window it is 0. Notification
  // clears both together, so that no later HH call gets the handle of a destroyed window.
  m_parentHandle = HandleOf(window);
  if (window) window->FreeNotification(this);
}

void THtmlHelpGateway::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_parentWindow) {
    m_parentWindow = nullptr;
    m_parentHandle = 0;
  }
}

QString THtmlHelpGateway::FileWithWindowType(const QString& name) const {
  // The HTML Help notation for a target window: "help.chm" with type "Main" gives "help.chm>Main".
  return m_windowType.isEmpty() ? name : name + '>' + m_windowType;
}

void THtmlHelpGateway::DisplayTopic(const QString& topic) {
  // With a help file set, the topic travels as data, by the address of the caller's string, which
  // is good only during the call. Without one, the topic itself is what HH opens.
  if (!m_chmFile.isEmpty())
    HH(m_parentHandle, FileWithWindowType(m_chmFile), HH_DISPLAY_TOPIC, reinterpret_cast<uintptr_t>(&topic));
  else
    HH(m_parentHandle, FileWithWindowType(topic), HH_DISPLAY_TOPIC, 0);
}

bool THtmlHelpGateway::DisplayContext(int contextId) {
  return HH(m_parentHandle, FileWithWindowType(m_chmFile), HH_HELP_CONTEXT, uintptr_t(contextId)) != 0;
}

void THtmlHelpGateway::TextPopup(const QString& text) {
  HH_POPUP popup;
  popup.pszText = text;
  // Offsets count from the parent's corner: 10, 5 in a parent at 200, 300 on the screen gives 210,
  // 305. Without a parent widget they are screen coordinates as they stand.
  QPoint point(m_popupXOffset, m_popupYOffset);
  if (QWidget* parent = WidgetOfWindow(m_parentHandle)) point = parent->mapToGlobal(point);
  popup.pt = {point.x(), point.y()};
  popup.pszFont = QStringLiteral("MS Sans Serif, 10");
  HH(m_parentHandle, QStringLiteral(""), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup));
}

// ---- THtmlHelpWindowType

THtmlHelpWindowType::THtmlHelpWindowType(TComponent* owner) : TComponent(owner) {
  StartSession();
  m_winType.pszType = QStringLiteral("HHHWindow");
  m_winType.fsValidMembers = InitialValidMembers;
  m_winType.fsWinProperties = InitialProperties;
  m_winType.pszCaption = QStringLiteral("HH Window");
  m_winType.dwStyles = InitialStyles;
  // These are edges, not a size: the width and height start at 100 - 20 = 80.
  m_winType.rcWindowPos = {20, 20, 100, 100};
  m_winType.nShowState = 5;
  // TEmbeddedHtmlHelp::WndProc compares the WParam of WM_NOTIFY with this id; if the two differed,
  // its events would never fire.
  m_winType.idNotify = TEmbeddedHtmlHelp::NotifyId;
  m_winType.fsToolBarFlags = InitialToolBarFlags;
}

void THtmlHelpWindowType::SetPropertyBit(uint32_t bit, bool on) {
  if (on)
    m_winType.fsWinProperties |= bit;
  else
    m_winType.fsWinProperties &= ~bit;
}

void THtmlHelpWindowType::ApplyWinType() {
  // The tri-pane layout gets a type name of its own, "Main_TP" beside "Main", so the two
  // definitions stay apart.
  m_winType.pszType = m_triPane ? m_winTypeName + QStringLiteral("_TP") : m_winTypeName;
}

// The file is handed over only while the tri-pane layout and the tab are both on. m_tocFile keeps
// the name, so switching either back on restores it.
void THtmlHelpWindowType::ApplyTocFile() { m_winType.pszToc = m_triPane && m_tocTab ? m_tocFile : QString(); }

void THtmlHelpWindowType::ApplyIndexFile() {
  m_winType.pszIndex = m_triPane && m_indexTab ? m_indexFile : QString();
}

void THtmlHelpWindowType::SetWinType(const QString& name) {
  m_winTypeName = name;
  ApplyWinType();
  m_changed = true;
}

void THtmlHelpWindowType::SetCaption(const QString& caption) {
  m_winType.pszCaption = caption;
  m_changed = true;
}

void THtmlHelpWindowType::SetTocFile(const QString& file) {
  m_tocFile = file;
  ApplyTocFile();
  m_changed = true;
}

void THtmlHelpWindowType::SetIndexFile(const QString& file) {
  m_indexFile = file;
  ApplyIndexFile();
  m_changed = true;
}

void THtmlHelpWindowType::SetChmFile(const QString& file) {
  m_winType.pszFile = file;
  m_changed = true;
}

void THtmlHelpWindowType::SetHomeFile(const QString& file) {
  m_winType.pszHome = file;
  m_changed = true;
}

// Only this edge moves: with edges 20 and 100, a left of 50 shrinks the width from 80 to 50.
// Callers therefore set the position before the size.
void THtmlHelpWindowType::SetWinPosLeft(int left) {
  m_winType.rcWindowPos.Left = left;
  m_changed = true;
}

void THtmlHelpWindowType::SetWinPosTop(int top) {
  m_winType.rcWindowPos.Top = top;
  m_changed = true;
}

int THtmlHelpWindowType::WinPosWidth() {
  TRect& rect = m_winType.rcWindowPos;
  // Moving the left edge past the right one leaves the rectangle inverted. It is mended in place,
  // which is why this getter is not const: left 150 and right 100 become 150 and 150, width 0.
  if (rect.Right < rect.Left) rect.Right = rect.Left;
  return rect.Right - rect.Left;
}

void THtmlHelpWindowType::SetWinPosWidth(int width) {
  m_winType.rcWindowPos.Right = m_winType.rcWindowPos.Left + width;
  m_changed = true;
}

int THtmlHelpWindowType::WinPosHeight() {
  TRect& rect = m_winType.rcWindowPos;
  if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
  return rect.Bottom - rect.Top;
}

void THtmlHelpWindowType::SetWinPosHeight(int height) {
  m_winType.rcWindowPos.Bottom = m_winType.rcWindowPos.Top + height;
  m_changed = true;
}

void THtmlHelpWindowType::SetTriPane(bool on) {
  if (on != m_triPane) {
    m_triPane = on;
    // The type name, the property bit and both file names depend on the layout, so all of them are
    // derived again.
    ApplyWinType();
    SetPropertyBit(HHWIN_PROP_TRI_PANE, on);
    ApplyIndexFile();
    ApplyTocFile();
  }
  m_changed = true;
}

void THtmlHelpWindowType::SetSearchTab(bool on) {
  if (on != m_searchTab) {
    m_searchTab = on;
    SetPropertyBit(HHWIN_PROP_TAB_SEARCH, on);
  }
  m_changed = true;
}

void THtmlHelpWindowType::SetFavoritesTab(bool on) {
  if (on != m_favoritesTab) {
    m_favoritesTab = on;
    SetPropertyBit(HHWIN_PROP_TAB_FAVORITES, on);
  }
  m_changed = true;
}

void THtmlHelpWindowType::SetIndexTab(bool on) {
  if (on != m_indexTab) {
    // Unlike the search and favorites tabs, this one sets no property bit here: it is expressed by
    // whether the definition carries a file name.
    m_indexTab = on;
    ApplyIndexFile();
  }
  m_changed = true;
}

void THtmlHelpWindowType::SetTocTab(bool on) {
  if (on != m_tocTab) {
    m_tocTab = on;
    ApplyTocFile();
  }
  m_changed = true;
}

void THtmlHelpWindowType::SetButtons(uint32_t buttons) {
  m_winType.fsToolBarFlags = buttons;
  m_changed = true;
}

void THtmlHelpWindowType::SetButtonsText(bool on) {
  // The bit means "no text", hence the negation.
  SetPropertyBit(HHWIN_PROP_NOTB_TEXT, !on);
  m_changed = true;
}

void THtmlHelpWindowType::SetJump1Text(const QString& text) {
  m_winType.pszJump1Text = text;
  m_changed = true;
}

void THtmlHelpWindowType::SetJump1Url(const QString& url) {
  m_winType.pszUrlJump1 = url;
  m_changed = true;
}

void THtmlHelpWindowType::SetJump2Text(const QString& text) {
  m_winType.pszJump2Text = text;
  m_changed = true;
}

void THtmlHelpWindowType::SetJump2Url(const QString& url) {
  m_winType.pszUrlJump2 = url;
  m_changed = true;
}

void THtmlHelpWindowType::SetOwnerWindow(TWinControl* window) {
  // An owner frees this component along with itself, so no notification is needed for it. The
  // embedded control is such a case, being both owner and owner window.
  if (m_ownerWindow && m_ownerWindow != this->Owner()) m_ownerWindow->RemoveFreeNotification(this);
  m_ownerWindow = window;
  if (window && window != this->Owner()) window->FreeNotification(this);
  m_changed = true;
}

void THtmlHelpWindowType::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_ownerWindow) m_ownerWindow = nullptr;
}

void THtmlHelpWindowType::Refresh() {
  if (!m_changed) return;
  // Looked up at sending time, so the definition carries the handle the window has now.
  m_winType.hwndCaller = HandleOf(m_ownerWindow);
  ApplyIndexFile();
  ApplyTocFile();
  HH(m_winType.hwndCaller, QString(), HH_SET_WIN_TYPE, reinterpret_cast<uintptr_t>(&m_winType));
  m_changed = false;
}

bool THtmlHelpWindowType::Visible() {
  // Pending changes go out first, even though this is only a query. A missing help window counts
  // as hidden.
  Refresh();
  QWidget* help = WidgetOfWindow(m_winType.hwndHelp);
  return help && help->isVisible();
}

void THtmlHelpWindowType::Show() {
  if (Visible()) return;
  Refresh();
  // Shows a help window that already exists; when there is none, nothing happens.
  if (QWidget* help = WidgetOfWindow(m_winType.hwndHelp)) help->show();
}

void THtmlHelpWindowType::Hide() {
  if (!Visible()) return;
  Refresh();
  if (QWidget* help = WidgetOfWindow(m_winType.hwndHelp)) help->hide();
}

// ---- TEmbeddedHtmlHelp

TEmbeddedHtmlHelp::TEmbeddedHtmlHelp(TComponent* owner, QWidget* parent)
    : TCustomControl(owner, parent), m_winType(new THtmlHelpWindowType(this)) {
  // The base version is named because this class's SetBounds would send a window definition before
  // the constructor has filled it in.
  TCustomControl::SetBounds(Left(), Top(), 20, 20);
  m_winType->SetWinPosLeft(Left());
  m_winType->SetWinPosTop(Top());
  m_winType->SetWinPosWidth(Width());
  m_winType->SetWinPosHeight(Height());
  m_winType->SetOwnerWindow(this);
}

void TEmbeddedHtmlHelp::SetButton(uint32_t button, bool on) {
  const uint32_t buttons = m_winType->Buttons();
  m_winType->SetButtons(on ? buttons | button : buttons & ~button);
}

void TEmbeddedHtmlHelp::UpdateWinDefinition() {
  // While a form is loading, properties arrive one by one, and a definition sent now would be
  // incomplete.
  if (ComponentState() & csLoading) return;
  // "::/" separates a help file from a page inside it, as in "help.chm::/index.htm".
  const QString prefix = ChmFile() + QStringLiteral("::/");
  m_winType->SetTocFile(prefix + m_tocFile);
  m_winType->SetIndexFile(prefix + m_indexFile);
  m_winType->SetHomeFile(prefix + m_homeFile);
  // The help window sits inside this control, so it starts at 0, 0 and takes the control's size.
  // The position goes first because width and height are added to it.
  m_winType->SetWinPosLeft(0);
  m_winType->SetWinPosTop(0);
  m_winType->SetWinPosWidth(Width());
  m_winType->SetWinPosHeight(Height());
  m_winType->Refresh();
}

QString TEmbeddedHtmlHelp::WithWindowType(const QString& name) const {
  return name + '>' + m_winType->FullWinType();
}

void TEmbeddedHtmlHelp::DisplayTopic(const QString& topic) {
  m_lastTopic = topic;
  // HH must know the window type, with its current size and files, before a display names it.
  UpdateWinDefinition();
  if (!ChmFile().isEmpty())
    HH(Handle(), WithWindowType(ChmFile()), HH_DISPLAY_TOPIC, reinterpret_cast<uintptr_t>(&topic));
  else
    HH(Handle(), WithWindowType(topic), HH_DISPLAY_TOPIC, 0);
}

void TEmbeddedHtmlHelp::DisplayContext(int contextId) {
  m_lastContextId = contextId;
  UpdateWinDefinition();
  HH(Handle(), WithWindowType(ChmFile()), HH_HELP_CONTEXT, uintptr_t(contextId));
}

void TEmbeddedHtmlHelp::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, height);
  // Runs after the base call so that Width and Height are already the new ones. Nothing is sent at
  // design time.
  if (!(ComponentState() & csDesigning)) UpdateWinDefinition();
}

void TEmbeddedHtmlHelp::WndProc(TMessage& message) {
  if (message.Msg == WM_UPDATEWINDEFINITION) {
    UpdateWinDefinition();
    return;
  }
  if (message.Msg == WM_NOTIFY && message.WParam == NotifyId && message.LParam) {
    // Both notification structures begin with an NMHDR, so its code can be read before choosing
    // the full type.
    const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
    if (header->code == HHN_NAVCOMPLETE) {
      if (OnNavComplete) OnNavComplete(this, reinterpret_cast<const HHN_NOTIFY*>(header)->pszUrl);
      return;
    }
    if (header->code == HHN_TRACK) {
      const auto* track = reinterpret_cast<const HHNTRACK*>(header);
      // Expanding or contracting the navigation pane calls for a new definition. It is posted, not
      // sent, so that HH is called after this notification has returned and not from within it.
      if (track->idAction == HHACT_EXPAND || track->idAction == HHACT_CONTRACT)
        PostMessage(Handle(), WM_UPDATEWINDEFINITION);
      if (OnTrack) OnTrack(this, track->idAction, track->pszCurUrl);
      return;
    }
  }
  TCustomControl::WndProc(message);
}

void TEmbeddedHtmlHelp::paintEvent(QPaintEvent* event) {
  TCustomControl::paintEvent(event);
  if (!(ComponentState() & csDesigning)) return;
  QPainter painter(this);
  if (QWidget* form = window()) painter.setFont(form->font());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("HH"));
}

// ---- THtmlHelpBridge

THtmlHelpBridge::THtmlHelpBridge(TComponent* owner) : TComponent(owner) {
  StartSession();
  // At design time the handler in place stays, and m_installed remains false, so the destructor
  // restores nothing.
  if (ComponentState() & csDesigning) return;
  m_savedHandler = SetApplicationHelpHandler([this](int command, intptr_t data) { return Help(command, data); });
  m_installed = true;
}

THtmlHelpBridge::~THtmlHelpBridge() {
  // The installed handler captures this and must not outlive it. Each bridge puts back the handler
  // it found, so with several of them the last one made has to go first.
  if (m_installed) SetApplicationHelpHandler(std::move(m_savedHandler));
}

void THtmlHelpBridge::SetContextWindow(THtmlHelpWindowType* window) {
  if (m_contextWindow) m_contextWindow->RemoveFreeNotification(this);
  m_contextWindow = window;
  if (window) window->FreeNotification(this);
}

void THtmlHelpBridge::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_contextWindow) m_contextWindow = nullptr;
}

bool THtmlHelpBridge::Help(int command, intptr_t data) {
  QString file = m_chmFile;
  if (m_contextWindow) {
    // The main form is read anew for each request. Setting it also marks the type changed, so the
    // Refresh that follows always sends the definition.
    m_contextWindow->SetOwnerWindow(Application().MainForm());
    m_contextWindow->Refresh();
    // The name the type was sent under, "_TP" included.
    file += '>' + m_contextWindow->FullWinType();
  }
  // A popup request is shown as an ordinary context topic; other commands are reported as not
  // handled.
  if (command != HELP_CONTEXT && command != HELP_CONTEXTPOPUP) return false;
  HH(0, file, HH_HELP_CONTEXT, uintptr_t(data));
  return true;
}
