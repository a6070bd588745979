#pragma once
// The form base: a QWidget that floats as a window (a tool window by its
// border style) or is docked into a host widget, with the platform's show and
// close events, modal results and ShowModal (through the modal-dialog hook).
// Every form is in Screen's form list; closing the application's main form
// terminates the application (platform/vcl/AppObjects.h).

#include "platform/vcl/Controls.h"
#include "platform/vcl/EnumSet.h"

class QEventLoop;
class TMainMenu;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// A floating stay-on-top form stays above the program's other windows.
enum TFormStyle { fsNormal, fsStayOnTop };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TEnumSet<TBorderIcon, 4>;
// Where a floating form appears the first time it is shown: poDesigned and
// poDefault keep its position, the centre positions centre it on its screen.
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

// The window's size limits as the window system asks for them: its message
// dispatch gets WM_GETMINMAXINFO with a TMinMaxInfo* in LParam, filled with
// the limits of its Constraints, and may change them.
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
struct TMinMaxInfo {
  TPoint ptReserved;
  TPoint ptMaxSize;
  TPoint ptMaxPosition;
  TPoint ptMinTrackSize;
  TPoint ptMaxTrackSize;
};

class OVORVANE20_EXPORT TForm : public QWidget, public TWinControl {
  Q_OBJECT
  OV_CLASS(TForm, TWinControl)
 public:
  // Floating without a parent, docked into parent otherwise; hidden until shown.
  explicit TForm(TComponent* owner, QWidget* parent = nullptr);
  ~TForm() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  // Without biSystemMenu the title bar has no buttons at all.
  TFormStyle FormStyle() const { return m_formStyle; }
  void SetFormStyle(TFormStyle style);
  // A floating form with its own taskbar button, as a tool window too (the
  // extended window style WS_EX_APPWINDOW).
  bool AppWindow() const { return m_appWindow; }
  void SetAppWindow(bool appWindow);
  TBorderIcons BorderIcons() const { return m_borderIcons; }
  void SetBorderIcons(TBorderIcons icons);
  TPosition Position() const { return m_position; }
  void SetPosition(TPosition position) { m_position = position; }
  // The screen position of the client area's top-left corner.
  TPoint ClientOrigin() const;
  // Docks the form into host, or floats it again with nullptr; a visible
  // form stays visible.
  void SetParentWidget(QWidget* host);
  bool Floating() const { return isWindow(); }
  // The main menu whose bar stands at the top of the form, above the client
  // area; nullptr for none. A freed menu leaves the form.
  TMainMenu* Menu() const { return m_menu; }
  void SetMenu(TMainMenu* menu);

  void Show();
  void Hide() { hide(); }
  // Asks OnCloseQuery, then OnClose decides: hide (the default), keep, minimise
  // or free. A modal form ends its modal state with mrCancel instead.
  void Close();
  // Frees the form once the current handler has returned.
  void Release();
  virtual bool CloseQuery();

  bool Modal() const { return m_modal; }
  int ModalResult() const { return m_modalResult; }
  // A result other than mrNone ends ShowModal.
  void SetModalResult(int result);
  // Shows the form modally until it has a modal result and agrees to close;
  // with a modal-dialog hook installed, the hook gives the result.
  int ShowModal();
  // What the modal-dialog hook reads besides the caption; empty for a form.
  virtual QString DialogText() const { return {}; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // A close that does not come through Close (the title bar's button, the
  // window system) arrives as WM_SYSCOMMAND SC_CLOSE, which closes the form;
  // an override that swallows it keeps the form open.
  void WndProc(TMessage& message) override;
  // Asks WM_GETMINMAXINFO and makes the answer the widget's size limits, so
  // every later resize keeps them; done before each show.
  void UpdateTrackingLimits();

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  void Notification(TComponent* component, TOperation operation) override;

  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Qt::WindowFlags FloatingFlags() const;
  void RunModalLoop();
  void CloseModal();
  void PlaceMenuBar();

  void ApplyFloatingFlags();

  TFormBorderStyle m_borderStyle = bsSizeable;
  TFormStyle m_formStyle = fsNormal;
  bool m_appWindow = false;
  TBorderIcons m_borderIcons = {biSystemMenu, biMinimize, biMaximize};
  TPosition m_position = poDesigned;
  bool m_placed = false;
  bool m_closing = false;  // inside Close
  enum { scNone, scAsked, scGoesOn } m_systemClose = scNone;  // a close event's system command
  bool m_modal = false;
  bool m_releaseAfterModal = false;
  int m_modalResult = mrNone;
  QEventLoop* m_modalLoop = nullptr;
  TMainMenu* m_menu = nullptr;
};

using TFormClass = TClassOf<TForm, TComponent*>;

// The windowed control under the mouse pointer (the innermost one at that
// screen position); nil over no control of this program.
OVORVANE20_EXPORT TWinControl* FindControlAtPos(const TPoint& screenPos);
OVORVANE20_EXPORT TWinControl* ControlUnderMouse();

// Form resources: the builder that makes a form class's contents, registered
// by the module that holds the class, for as long as the registration lives.
// They are found by the class itself, not through a module: class
// descriptors of shared headers are one per process (the dynamic linker
// keeps the first copy loaded), so the module a descriptor lives in need not
// be the module that registered the class's builder.
using TFormResourceBuilder = std::function<void(TComponent& instance)>;

class OVORVANE20_EXPORT TFormResourceRegistration {
 public:
  TFormResourceRegistration(const TClass& formClass, TFormResourceBuilder builder);
  ~TFormResourceRegistration();
  TFormResourceRegistration(const TFormResourceRegistration&) = delete;
  TFormResourceRegistration& operator=(const TFormResourceRegistration&) = delete;

 private:
  const TClass& m_formClass;
};

// The builder registered for formClass; empty when it has none.
OVORVANE20_EXPORT TFormResourceBuilder FindFormResource(const TClass& formClass);
