#pragma once
// The HTML Help entry point, HH. The help control here is the program's own
// help viewer (platform/os/HelpViewer.h): HH binds it on first use and
// answers 0 while it is missing (no widget application), trying again on the
// next call. A test may bind something else (THtmlHelpLibraryScope).
//
// What data carries depends on the command: HH_DISPLAY_TOPIC a const QString*
// topic (or 0), HH_HELP_CONTEXT the context id, HH_DISPLAY_TEXT_POPUP a
// const HH_POPUP*, HH_SET_WIN_TYPE an HH_WINTYPE* (hwndHelp is filled in when
// the type's window exists), HH_INITIALIZE a uintptr_t* that receives the
// cookie, HH_UNINITIALIZE the cookie. A file name names a help set, with
// "::/topic" and ">window type" optionally after it; a null QString is none.

#include <QtCore/QString>
#include <cstdint>
#include <functional>

#include "ovorvane20_export.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Types.h"

constexpr uint32_t HH_DISPLAY_TOPIC = 0;
constexpr uint32_t HH_SET_WIN_TYPE = 4;
constexpr uint32_t HH_DISPLAY_TEXT_POPUP = 14;
constexpr uint32_t HH_HELP_CONTEXT = 15;
constexpr uint32_t HH_INITIALIZE = 28;
constexpr uint32_t HH_UNINITIALIZE = 29;

// Window properties (fsWinProperties).
constexpr uint32_t HHWIN_PROP_TRI_PANE = 0x20;
constexpr uint32_t HHWIN_PROP_NOTB_TEXT = 0x40;
constexpr uint32_t HHWIN_PROP_TAB_SEARCH = 0x400;
constexpr uint32_t HHWIN_PROP_TAB_FAVORITES = 0x1000;

// Toolbar buttons (fsToolBarFlags).
constexpr uint32_t HHWIN_BUTTON_EXPAND = 0x2;
constexpr uint32_t HHWIN_BUTTON_BACK = 0x4;
constexpr uint32_t HHWIN_BUTTON_FORWARD = 0x8;
constexpr uint32_t HHWIN_BUTTON_STOP = 0x10;
constexpr uint32_t HHWIN_BUTTON_REFRESH = 0x20;
constexpr uint32_t HHWIN_BUTTON_HOME = 0x40;
constexpr uint32_t HHWIN_BUTTON_SYNC = 0x800;
constexpr uint32_t HHWIN_BUTTON_OPTIONS = 0x1000;
constexpr uint32_t HHWIN_BUTTON_PRINT = 0x2000;
constexpr uint32_t HHWIN_BUTTON_JUMP1 = 0x40000;
constexpr uint32_t HHWIN_BUTTON_JUMP2 = 0x80000;

// Window styles a window type may carry (dwStyles).
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;

// A window type: how the help window of that name looks. Strings are null
// for none.
struct HH_WINTYPE {
  int32_t cbStruct = 192;
  bool fUniCodeStrings = false;
  QString pszType;
  uint32_t fsValidMembers = 0;
  uint32_t fsWinProperties = 0;
  QString pszCaption;
  uint32_t dwStyles = 0;
  uint32_t dwExStyles = 0;
  TRect rcWindowPos;
  int32_t nShowState = 0;
  HWND hwndHelp = 0;
  HWND hwndCaller = 0;
  QString pszToc;
  QString pszIndex;
  QString pszFile;
  QString pszHome;
  uint32_t fsToolBarFlags = 0;
  uint32_t idNotify = 0;
  QString pszJump1Text;
  QString pszJump2Text;
  QString pszUrlJump1;
  QString pszUrlJump2;
};

// A text pop-up at a screen point; colours and margins -1 for the defaults.
struct HH_POPUP {
  int32_t cbStruct = 52;
  uintptr_t hinst = 0;
  uint32_t idString = 0;
  QString pszText;
  TPoint pt;
  int32_t clrForeground = -1;
  int32_t clrBackground = -1;
  TRect rcMargins{-1, -1, -1, -1};
  QString pszFont;
};

// What the help window tells its caller: WM_NOTIFY sent to hwndCaller with
// WParam the type's idNotify and LParam the address of an HHN_NOTIFY
// (HHN_NAVCOMPLETE) or an HHNTRACK (HHN_TRACK).
constexpr uint32_t WM_NOTIFY = 0x004E;
constexpr int32_t HHN_NAVCOMPLETE = -860;
constexpr int32_t HHN_TRACK = -861;
// Actions of HHN_TRACK: the navigation pane shown or hidden.
constexpr int32_t HHACT_EXPAND = 5;
constexpr int32_t HHACT_CONTRACT = 6;

struct NMHDR {
  HWND hwndFrom = 0;
  uintptr_t idFrom = 0;
  int32_t code = 0;
};

struct HHN_NOTIFY {
  NMHDR hdr;
  QString pszUrl;
};

struct HHNTRACK {
  NMHDR hdr;
  QString pszCurUrl;
  int32_t idAction = 0;
  const HH_WINTYPE* phhWinType = nullptr;
};

class QWidget;

// The widget of a window id; nullptr for a stale or unknown id.
OVORVANE20_EXPORT QWidget* WidgetOfWindow(HWND window);

// The help control's entry point.
using THtmlHelpEntry = std::function<HWND(HWND caller, const QString& file, uint32_t command, uintptr_t data)>;

// Calls the help control, bound on first use; 0 while it is missing.
OVORVANE20_EXPORT HWND HH(HWND caller, const QString& file, uint32_t command, uintptr_t data);
// Whether the entry point is bound (does not try to bind it).
OVORVANE20_EXPORT bool HtmlHelpInstalled();

// While it lives, HH binds what load gives (an empty entry: the control is
// missing) instead of the help viewer; unbound at both ends.
class OVORVANE20_EXPORT THtmlHelpLibraryScope {
 public:
  explicit THtmlHelpLibraryScope(std::function<THtmlHelpEntry()> load);
  ~THtmlHelpLibraryScope();
  THtmlHelpLibraryScope(const THtmlHelpLibraryScope&) = delete;
  THtmlHelpLibraryScope& operator=(const THtmlHelpLibraryScope&) = delete;

 private:
  std::function<THtmlHelpEntry()> m_previous;
};
