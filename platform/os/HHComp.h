#pragma once
// Components on HH: a gateway that shows the topics, context topics and text
// pop-ups of one help file; a window type sent to the help control; a pane
// that holds the help window inside a form; and a bridge that routes the
// application's context-help requests to HTML Help.

#include <QtCore/QString>
#include <cstdint>
#include <functional>

#include "ovorvane20_export.h"
#include "platform/os/HtmlHelp.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Help.h"

// Sends HH_INITIALIZE when made, keeping the cookie, and HH_UNINITIALIZE with
// it when freed. The components start one for the process on first use.
class OVORVANE20_EXPORT THtmlHelpSession {
 public:
  THtmlHelpSession();
  ~THtmlHelpSession();
  THtmlHelpSession(const THtmlHelpSession&) = delete;
  THtmlHelpSession& operator=(const THtmlHelpSession&) = delete;
  uintptr_t Cookie() const { return m_cookie; }

 private:
  uintptr_t m_cookie = 0;
};

class OVORVANE20_EXPORT THtmlHelpGateway : public TComponent {
  OV_CLASS(THtmlHelpGateway, TComponent)
 public:
  explicit THtmlHelpGateway(TComponent* owner);

  QString ChmFile() const { return m_chmFile; }
  void SetChmFile(const QString& file) { m_chmFile = file; }
  // Stored only.
  QString Url() const { return m_url; }
  void SetUrl(const QString& url) { m_url = url; }
  QString WindowType() const { return m_windowType; }
  void SetWindowType(const QString& type) { m_windowType = type; }
  // Not owned; its window id is taken at once. A freed window leaves.
  TWinControl* ParentWindow() const { return m_parentWindow; }
  void SetParentWindow(TWinControl* window);
  int PopupXOffset() const { return m_popupXOffset; }
  void SetPopupXOffset(int offset) { m_popupXOffset = offset; }
  int PopupYOffset() const { return m_popupYOffset; }
  void SetPopupYOffset(int offset) { m_popupYOffset = offset; }

  void DisplayTopic(const QString& topic);
  // True when a help window came back.
  bool DisplayContext(int contextId);
  // At the pop-up offsets in the parent window's client area.
  void TextPopup(const QString& text);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // ChmFile, or name without one, with ">" and the window type when set.
  QString FileWithWindowType(const QString& name) const;

  QString m_chmFile;
  QString m_url;
  QString m_windowType;
  TWinControl* m_parentWindow = nullptr;
  int m_popupXOffset = 10;
  int m_popupYOffset = 10;
  HWND m_parentHandle = 0;
};

// A window-type definition. Setters only mark it changed; Refresh (also
// through Visible, Show and Hide) sends it to the help control.
class OVORVANE20_EXPORT THtmlHelpWindowType : public TComponent {
  OV_CLASS(THtmlHelpWindowType, TComponent)
 public:
  explicit THtmlHelpWindowType(TComponent* owner);

  const HH_WINTYPE& Definition() const { return m_winType; }
  bool Changed() const { return m_changed; }

  // pszType is the name, with "_TP" while tri-pane is on.
  QString WinType() const { return m_winTypeName; }
  void SetWinType(const QString& name);
  QString FullWinType() const { return m_winType.pszType; }
  QString Caption() const { return m_winType.pszCaption; }
  void SetCaption(const QString& caption);
  // pszToc only while tri-pane and the contents tab are on.
  QString TocFile() const { return m_tocFile; }
  void SetTocFile(const QString& file);
  // pszIndex only while tri-pane and the index tab are on.
  QString IndexFile() const { return m_indexFile; }
  void SetIndexFile(const QString& file);
  QString ChmFile() const { return m_winType.pszFile; }
  void SetChmFile(const QString& file);
  QString HomeFile() const { return m_winType.pszHome; }
  void SetHomeFile(const QString& file);

  int WinPosLeft() const { return m_winType.rcWindowPos.Left; }
  void SetWinPosLeft(int left);
  int WinPosTop() const { return m_winType.rcWindowPos.Top; }
  void SetWinPosTop(int top);
  // A negative extent reads as 0 and is reset to it.
  int WinPosWidth();
  void SetWinPosWidth(int width);
  int WinPosHeight();
  void SetWinPosHeight(int height);

  bool TriPane() const { return m_triPane; }
  void SetTriPane(bool on);
  bool SearchTab() const { return m_searchTab; }
  void SetSearchTab(bool on);
  bool FavoritesTab() const { return m_favoritesTab; }
  void SetFavoritesTab(bool on);
  bool IndexTab() const { return m_indexTab; }
  void SetIndexTab(bool on);
  bool TocTab() const { return m_tocTab; }
  void SetTocTab(bool on);
  // The toolbar's buttons (HHWIN_BUTTON_...).
  uint32_t Buttons() const { return m_winType.fsToolBarFlags; }
  void SetButtons(uint32_t buttons);
  bool ButtonsText() const { return !(m_winType.fsWinProperties & HHWIN_PROP_NOTB_TEXT); }
  void SetButtonsText(bool on);
  QString Jump1Text() const { return m_winType.pszJump1Text; }
  void SetJump1Text(const QString& text);
  QString Jump1Url() const { return m_winType.pszUrlJump1; }
  void SetJump1Url(const QString& url);
  QString Jump2Text() const { return m_winType.pszJump2Text; }
  void SetJump2Text(const QString& text);
  QString Jump2Url() const { return m_winType.pszUrlJump2; }
  void SetJump2Url(const QString& url);
  // Not owned; its window becomes hwndCaller. A freed window leaves.
  TWinControl* OwnerWindow() const { return m_ownerWindow; }
  void SetOwnerWindow(TWinControl* window);

  // Sends the definition when it changed.
  void Refresh();
  // Refreshes, then whether the help window is shown.
  bool Visible();
  void Show();
  void Hide();
  void Redraw() {}

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void SetPropertyBit(uint32_t bit, bool on);
  void ApplyWinType();
  void ApplyTocFile();
  void ApplyIndexFile();

  HH_WINTYPE m_winType;
  TWinControl* m_ownerWindow = nullptr;
  bool m_changed = false;
  QString m_winTypeName;
  bool m_triPane = false;
  bool m_searchTab = false;
  bool m_favoritesTab = true;
  bool m_indexTab = false;
  bool m_tocTab = true;
  QString m_indexFile;
  QString m_tocFile;
};

using TNavCompleteEvent = std::function<void(TObject* sender, const QString& url)>;
using THtmlHelpTrackEvent = std::function<void(TObject* sender, int action, const QString& currentUrl)>;

// A control that holds the help window of its own window type, filling it.
class OVORVANE20_EXPORT TEmbeddedHtmlHelp : public TCustomControl {
  OV_CLASS(TEmbeddedHtmlHelp, TWinControl)
 public:
  // The help window's notification id, and the message that re-sends the
  // definition after its navigation pane was shown or hidden.
  static constexpr uint32_t NotifyId = 1025;
  static constexpr uint32_t WM_UPDATEWINDEFINITION = 1026;

  explicit TEmbeddedHtmlHelp(TComponent* owner, QWidget* parent = nullptr);

  THtmlHelpWindowType& WindowType() const { return *m_winType; }
  QString WinType() const { return m_winType->WinType(); }
  void SetWinType(const QString& name) { m_winType->SetWinType(name); }
  QString Caption() const { return m_winType->Caption(); }
  void SetCaption(const QString& caption) { m_winType->SetCaption(caption); }
  QString ChmFile() const { return m_winType->ChmFile(); }
  void SetChmFile(const QString& file) { m_winType->SetChmFile(file); }
  bool TriPane() const { return m_winType->TriPane(); }
  void SetTriPane(bool on) { m_winType->SetTriPane(on); }
  bool SearchTab() const { return m_winType->SearchTab(); }
  void SetSearchTab(bool on) { m_winType->SetSearchTab(on); }
  bool FavoritesTab() const { return m_winType->FavoritesTab(); }
  void SetFavoritesTab(bool on) { m_winType->SetFavoritesTab(on); }
  bool IndexTab() const { return m_winType->IndexTab(); }
  void SetIndexTab(bool on) { m_winType->SetIndexTab(on); }
  bool TocTab() const { return m_winType->TocTab(); }
  void SetTocTab(bool on) { m_winType->SetTocTab(on); }
  // Names inside the help file, without it.
  QString TocFile() const { return m_tocFile; }
  void SetTocFile(const QString& file) { m_tocFile = file; }
  QString IndexFile() const { return m_indexFile; }
  void SetIndexFile(const QString& file) { m_indexFile = file; }
  QString HomeFile() const { return m_homeFile; }
  void SetHomeFile(const QString& file) { m_homeFile = file; }

  // One toolbar button each (HHWIN_BUTTON_...).
  bool HasButton(uint32_t button) const { return m_winType->Buttons() & button; }
  void SetButton(uint32_t button, bool on);
#define OV_HH_BUTTON(Name, bit) \
  bool Name() const { return HasButton(bit); } \
  void Set##Name(bool on) { SetButton(bit, on); }
  OV_HH_BUTTON(ExpandButton, HHWIN_BUTTON_EXPAND)
  OV_HH_BUTTON(BackButton, HHWIN_BUTTON_BACK)
  OV_HH_BUTTON(ForwardButton, HHWIN_BUTTON_FORWARD)
  OV_HH_BUTTON(StopButton, HHWIN_BUTTON_STOP)
  OV_HH_BUTTON(RefreshButton, HHWIN_BUTTON_REFRESH)
  OV_HH_BUTTON(HomeButton, HHWIN_BUTTON_HOME)
  OV_HH_BUTTON(SyncButton, HHWIN_BUTTON_SYNC)
  OV_HH_BUTTON(OptionsButton, HHWIN_BUTTON_OPTIONS)
  OV_HH_BUTTON(PrintButton, HHWIN_BUTTON_PRINT)
  OV_HH_BUTTON(Jump1Button, HHWIN_BUTTON_JUMP1)
  OV_HH_BUTTON(Jump2Button, HHWIN_BUTTON_JUMP2)
#undef OV_HH_BUTTON
  bool ButtonsText() const { return m_winType->ButtonsText(); }
  void SetButtonsText(bool on) { m_winType->SetButtonsText(on); }
  QString Jump1Text() const { return m_winType->Jump1Text(); }
  void SetJump1Text(const QString& text) { m_winType->SetJump1Text(text); }
  QString Jump1Url() const { return m_winType->Jump1Url(); }
  void SetJump1Url(const QString& url) { m_winType->SetJump1Url(url); }
  QString Jump2Text() const { return m_winType->Jump2Text(); }
  void SetJump2Text(const QString& text) { m_winType->SetJump2Text(text); }
  QString Jump2Url() const { return m_winType->Jump2Url(); }
  void SetJump2Url(const QString& url) { m_winType->SetJump2Url(url); }

  TNavCompleteEvent OnNavComplete;
  THtmlHelpTrackEvent OnTrack;

  int LastContextId() const { return m_lastContextId; }
  QString LastTopic() const { return m_lastTopic; }

  // Files inside the help file and the pane's place, sent to the control
  // (not while the form loads).
  void UpdateWinDefinition();
  void DisplayTopic(const QString& topic);
  void DisplayContext(int contextId);

  void SetBounds(int left, int top, int width, int height) override;
  void WndProc(TMessage& message) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString WithWindowType(const QString& name) const;

  THtmlHelpWindowType* m_winType;
  QString m_tocFile;
  QString m_indexFile;
  QString m_homeFile;
  int m_lastContextId = -1;
  QString m_lastTopic;
};

// Routes the application's context-help requests (HELP_CONTEXT and
// HELP_CONTEXTPOPUP) to HTML Help while it lives; other requests go on to the
// default help.
class OVORVANE20_EXPORT THtmlHelpBridge : public TComponent {
  OV_CLASS(THtmlHelpBridge, TComponent)
 public:
  explicit THtmlHelpBridge(TComponent* owner);
  ~THtmlHelpBridge() override;

  QString ChmFile() const { return m_chmFile; }
  void SetChmFile(const QString& file) { m_chmFile = file; }
  // Not owned. A freed window type leaves.
  THtmlHelpWindowType* ContextWindow() const { return m_contextWindow; }
  void SetContextWindow(THtmlHelpWindowType* window);

  // The application's help handler: true when it took the request.
  bool Help(int command, intptr_t data);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  QString m_chmFile;
  THtmlHelpWindowType* m_contextWindow = nullptr;
  THelpHandler m_savedHandler;
  bool m_installed = false;
};
