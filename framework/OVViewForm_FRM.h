#pragma once
// A view: one page of a document, a tree of sections split by splitters.
// Each section holds one applet under its caption bar and toolbar; applets
// dropped on a section's drop panels split it. The view keeps its layout in
// the registry and reopens its applets from it. Its COM face is
// TOVViewFormInnerObject (IOVViewForm).

#include "controls/OVAppletHostPanel_CMP.h"
#include "framework/OVContainedForm_FRM.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/RzToolbar.h"

class TImage;
class TRzProgressBar;
class TRzSplitter;
class TTimer;
class TOVViewForm;

// The verb that opens the "Applet not available" applet.
inline const QString AppletNotAvailableVerbGUID = QStringLiteral("{04524F01-AF7A-11D1-9BA5-00805F4955AC}");

// What the view asks of the explorer bar's applet tool.
struct IOVAppletToolForm : IDispatch {
  OV_INTERFACE_ID("{7DF82634-4A0D-11D1-9B86-00805F4955AC}")
  // Empty when nothing is selected.
  virtual QString Get_SelectedVerbGUID() = 0;

 protected:
  ~IOVAppletToolForm() = default;
};

// The rest of a section's container; busy for the browser until its applet
// has been shown.
class OVFRAMEWORK20_EXPORT TOVViewSectionCenterPanel : public TRzCustomPanel {
  OV_CLASS(TOVViewSectionCenterPanel, TRzCustomPanel)
 public:
  explicit TOVViewSectionCenterPanel(TComponent* owner, QWidget* parent = nullptr);
  ~TOVViewSectionCenterPanel() override;
  void RegisterBusy(ComPtr<IOVBrowserForm> browser);
  void UnRegisterBusy();
  bool IsBusy() const { return m_busyHandle != 0; }

 private:
  ComPtr<IOVBrowserForm> m_browser;
  int32_t m_busyHandle = 0;
};

// One of the four thin zones round a section; dropping on it splits the
// section towards its side.
class OVFRAMEWORK20_EXPORT TOVViewSectionDropPanel : public TRzCustomPanel {
  OV_CLASS(TOVViewSectionDropPanel, TRzCustomPanel)
 public:
  explicit TOVViewSectionDropPanel(TOVViewForm* owner, QWidget* parent = nullptr);
};

// The bar over a section's applet: image, caption, the Close, actions,
// read-only and master-sync buttons, and a progress display.
class OVFRAMEWORK20_EXPORT TOVAppletCaptionBar : public TRzCustomPanel {
  OV_CLASS(TOVAppletCaptionBar, TRzCustomPanel)
 public:
  explicit TOVAppletCaptionBar(TOVViewForm* owner, QWidget* parent = nullptr);

  TOVAppletHostPanel* HostPanel = nullptr;
  // A handle-table id of a popup menu; 0 for none.
  int32_t ActionsMenu = 0;
  bool CancelRequested = false;

  // The bar and its inner panels.
  void SetBarColor(TColor color);
  // The progress message while one is shown.
  QString Caption() const;
  void SetCaption(const QString& caption);
  TImage* Image() const { return m_image; }
  // Copies the bitmap into the image; nil changes nothing.
  void SetImage(const QImage* bitmap);
  bool ProgressBarVisible() const;
  void SetProgressBarVisible(bool visible);
  void SetProgressMessage(const QString& message);
  void SetProgressBarBarColor(TColor color);
  void SetProgressBarBackColor(TColor color);
  bool Busy() const { return m_busy; }
  void SetBusy(bool busy);
  TSpeedButton* Button(const QString& name) const;
  TRzProgressBar* ProgressBar() const { return m_progressBar; }
  TSpeedButton* CancelButton() const { return m_cancelButton; }
  TTimer* HideTimer() const { return m_hideTimer; }

  void ActionsMenuSpeedButtonClick(TObject* sender);
  void CancelProgressSpeedButtonClick(TObject* sender);
  void ProgressTimerTimer(TObject* sender);

 private:
  QString m_caption;
  TImage* m_image = nullptr;
  TRzPanel* m_captionPanel = nullptr;
  TRzPanel* m_buttonPanel = nullptr;
  TRzPanel* m_progressPanel = nullptr;
  TRzProgressBar* m_progressBar = nullptr;
  TSpeedButton* m_cancelButton = nullptr;
  TTimer* m_hideTimer = nullptr;
  bool m_busy = false;
};

// A toolbar button of an applet; its Tag is the position it was added at.
class OVFRAMEWORK20_EXPORT TOVAppletSpeedButton : public TSpeedButton {
  OV_CLASS(TOVAppletSpeedButton, TSpeedButton)
 public:
  using TSpeedButton::TSpeedButton;
  // Made on first use, owned by the button.
  TPopupMenu* DropDownMenu();
  TPopupMenu* ExistingDropDownMenu() const { return m_dropDownMenu; }
  bool Down() const { return isChecked(); }
  void SetDown(bool down);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int groupIndex);
  bool AllowAllUp = false;
  // A grouped button goes down and takes its group's others up; with all-up
  // allowed a down button goes up again.
  void Click() override;
  // Visible exactly when shown and not hidden by its owner.
  void UpdateVisibility() { SetVisible(Shown && !HiddenByOwner); }

  int32_t Cookie = 0;
  QString OwnerGUID;
  bool Shown = true;
  bool HiddenByOwner = false;

 private:
  TPopupMenu* m_dropDownMenu = nullptr;
  int m_groupIndex = 0;
};

class OVFRAMEWORK20_EXPORT TOVAppletMenuItem : public TMenuItem {
  OV_CLASS(TOVAppletMenuItem, TMenuItem)
 public:
  using TMenuItem::TMenuItem;
  int32_t Cookie = 0;
};

class OVFRAMEWORK20_EXPORT TOVToolbarSpacer : public TRzSpacer {
  OV_CLASS(TOVToolbarSpacer, TRzSpacer)
 public:
  explicit TOVToolbarSpacer(TComponent* owner, QWidget* parent = nullptr);
  void UpdateVisibility() { SetVisible(Shown && !HiddenByOwner); }
  QString OwnerGUID;
  bool Shown = true;
  bool HiddenByOwner = false;
};

inline const QString TransactionSpacerName = QStringLiteral("TransactionSpacer");

// A section's toolbar: the applet's buttons in groups by position, and after
// the "TransactionSpacer", set apart at the far end, those of applets that
// share their master's transactions.
class OVFRAMEWORK20_EXPORT TOVAppletToolbar : public TRzToolbar {
  OV_CLASS(TOVAppletToolbar, TRzToolbar)
 public:
  explicit TOVAppletToolbar(TComponent* owner, QWidget* parent = nullptr);
  ~TOVAppletToolbar() override;
  // A button or menu item; nil when none has the cookie.
  TComponent* FindButton(int32_t cookie) const;
  int32_t GetNewCookie() { return ++m_cookieCounter; }
  // Moves control to index in the row.
  void MoveControl(TControl* control, int index);
  // Registers or unregisters the window with the browser as a busy form.
  void SetBusy(bool busy);
  bool Busy() const { return m_busy; }

  int GroupIndex = 0;
  bool Grouping = false;
  bool GroupAllowsAllUp = false;
  ComPtr<IOVBrowserForm> Browser;

 protected:
  void PositionControl(int index, int row, int& offset) override;

 private:
  bool m_busy = false;
  int32_t m_cookieCounter = 0;
};

class OVFRAMEWORK20_EXPORT TOVViewForm : public TOVContainedForm {
  Q_OBJECT
  OV_CLASS(TOVViewForm, TOVContainedForm)
 public:
  explicit TOVViewForm(const TOVContainedFormArgs& args);

  // The caption bar that Source is or whose part it is; nil otherwise.
  static TOVAppletCaptionBar* ExtractAppletCaptionBar(TObject* source);

  void CreateInnerObjects() override;
  void FormMinInfo(TPoint& size) override;
  void NameChange() override;
  void SaveContext(TRegistry& registry) override;
  void LoadContext(TRegistry& registry) override;
  void UserPreferencesChange() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void WndProc(TMessage& message) override;
  TWinControl* GetContainedFormWinControlByType(int32_t formType) override;

  ComPtr<IOVDocumentForm> GetDocumentForm();
  // Runs the inherited registration and places the applet in the pending
  // section (a new one in the view itself when none is pending).
  void PlaceApplet(IOVContainedForm* applet, const std::function<void()>& registration);
  // Takes a leaving applet's section away; closes an emptied view.
  void RemoveApplet(IOVContainedForm* applet, const std::function<void()>& unregister);

  void AddViewSection(TWinControl* container);
  // Frees the section of center; a pane left empty gives its place to its sibling.
  void RemoveViewSection(TWinControl* center);
  void SplitViewSection(int32_t cookie, int32_t direction);
  TOVAppletHostPanel* FindHostPanel(int32_t cookie) const;
  TOVAppletCaptionBar* FindAppletCaptionBar(IOVContainedForm* applet) const;
  TOVViewSectionCenterPanel* FindAppletCenterPanel(IOVContainedForm* applet) const;
  TOVAppletToolbar* FindAppletToolbar(IOVContainedForm* applet) const;
  static TOVAppletToolbar* FindToolbarInCenterPanel(TWinControl* centerPanel);
  int32_t AddButton(const OleVariant& bitmap, const QString& hint, int32_t position, IOVContainedForm* applet,
                    IOVAppletForm* owner);
  int32_t AddButtonMenu(IOVContainedForm* applet, int32_t buttonCookie, const QString& caption, const QString& hint,
                        const QString& bitmapName, bool isDefault);
  void ToolbarButtonMouseDown(TObject* sender);
  void ToolbarButtonClick(TObject* sender);
  static TOVAppletHostPanel* FindHostPanelFromCenterPanel(TWinControl* centerPanel);
  static TOVAppletCaptionBar* FindCaptionBarInCenterPanel(TWinControl* centerPanel);
  void AppletReceivedFocus(IOVContainedForm* applet);
  void AppletLostFocus(IOVContainedForm* applet);
  void AppletHasBeenShown(IOVContainedForm* applet);
  // Stored as the next split's share when 0 < percentage < 100.
  void SetNextSplitPercentage(int32_t percentage);
  bool IsEmpty() const;
  // A bitmap of the program's resources from the resource manager; nil when none.
  const QImage* ProgramBitmap(const QString& name);

  void AppletCaptionBarClick(TObject* sender);
  void AppletCaptionBarStartDrag(TObject* sender, TDragObject*& dragObject);
  void ViewManagementSpeedButtonClick(TObject* sender);
  void DropPanelDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void DropPanelDragDrop(TObject* sender, TObject* source, int x, int y);
  void RzSplitterChange(TObject* sender);

  void FormDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void FormDragDrop(TObject* sender, TObject* source, int x, int y);
  void DeleteViewSpeedButtonClick(TObject* sender);
  void DockViewSpeedButtonClick(TObject* sender);
  void StayOnTopSpeedButtonClick(TObject* sender);

  TRzPanel* UnDockedViewManagmentPanel = nullptr;
  TSpeedButton* DeleteViewSpeedButton = nullptr;
  TSpeedButton* DockViewSpeedButton = nullptr;
  TSpeedButton* StayOnTopSpeedButton = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  friend class TOVViewFormInnerObject;
  template <class I>
  ComPtr<I> InterfaceOf() const {
    ComPtr<I> intf;
    FormControler()->QueryInterface(uuidof<I>(), intf.OutPtr());
    return intf;
  }
  void WMCloseApplet(int32_t cookie);
  void WMMoveApplet(int32_t cookie);
  void WMDropPanelDrop();
  void WMFormDrop();
  static const QImage* Bitmap(int32_t id);
  QString ResMessage(int32_t id, const QString& fallback);
  ComPtr<IDispatch> ContainerInterface() const;
  TRzSplitter* NewSplitter(TWinControl* container, bool sideBySide);
  void SaveLayout(TRegistry& registry, TWinControl* container, int& element, int& applet);
  void LoadLayout(TRegistry& registry, TWinControl* container, int& element, int& applet);
  void RenameUntitled(const QString& name);
  bool IsUntitled();
  void SetViewCaption();
  QString SelectedVerbOf(TObject* source) const;
  void InformationBox(const QString& text);

  int m_initialControlCount = 0;
  TOVAppletHostPanel* m_pendingHostPanel = nullptr;
  int32_t m_nextSplitPercentage = 0;
  bool m_dropPending = false;
  TOVViewSectionDropPanel* m_dropPanel = nullptr;
  TObject* m_dropSource = nullptr;
  ComPtr<IOVPlugInVerb> m_dropVerb;
  bool m_placing = false;
  bool m_buttonDownAtMouseDown = false;
};

// IOVViewForm: how applets reach their section's caption bar and progress
// display, and how the shell splits the view.
class OVFRAMEWORK20_EXPORT TOVViewFormInnerObject
    : public TOVContainedFormSlots<TOVContainedFormInnerObject, IOVViewForm> {
  OV_CLASS(TOVViewFormInnerObject, TOVContainedFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
  TOVViewForm* GetControledForm() const;

  void RegisterContainedForm(IOVContainedForm* contained) override;
  void UnRegisterContainedForm(IOVContainedForm* contained) override;
  HRESULT Dock() override;
  HRESULT UnDock() override;

  void SplitViewSection(int32_t cookie, int32_t direction) override;
  void AppletReceivedFocus(IOVContainedForm* applet) override;
  void AppletLostFocus(IOVContainedForm* applet) override;
  int32_t AddButton(const OleVariant& bitmap, const QString& hint, int32_t position, IOVContainedForm* applet,
                    IOVAppletForm* owner) override;
  int32_t AddButtonMenu(IOVContainedForm* applet, int32_t buttonCookie, const QString& caption, const QString& hint,
                        const QString& bitmapName, bool isDefault) override;
  void StartButtonGroup(bool allowAllUp, IOVContainedForm* applet) override;
  void EndButtonGroup(IOVContainedForm* applet) override;
  void SetButton(IOVContainedForm* applet, int32_t cookie, bool visible, bool enabled, bool down) override;
  void SetButtonVisibleState(IOVContainedForm* applet, int32_t cookie, bool visible) override;
  void SetButtonEnabledState(IOVContainedForm* applet, int32_t cookie, bool enabled) override;
  void SetButtonDownState(IOVContainedForm* applet, int32_t cookie, bool down) override;
  void SetButtonHint(IOVContainedForm* applet, int32_t cookie, const QString& hint) override;
  void SetButtonCaption(IOVContainedForm* applet, int32_t cookie, const QString& caption) override;
  bool GetButtonVisibleState(IOVContainedForm* applet, int32_t cookie) override;
  bool GetButtonEnabledState(IOVContainedForm* applet, int32_t cookie) override;
  bool GetButtonDownState(IOVContainedForm* applet, int32_t cookie) override;
  QString GetButtonHint(IOVContainedForm* applet, int32_t cookie) override;
  QString GetButtonCaption(IOVContainedForm* applet, int32_t cookie) override;
  void SetButtonBitmap(IOVContainedForm* applet, int32_t cookie, const QString& bitmapName) override;
  void ShowOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) override;
  void HideOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) override;
  void DeleteOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) override;
  void SetCompoundAppletCaption(IOVContainedForm* applet, const QString& caption) override;
  void SetAppletActionsMenu(IOVContainedForm* applet, int32_t menu) override;
  void SplitViewSectionPercentage(int32_t percentage) override;
  void SetToolbarState(bool enabled, IOVContainedForm* applet) override;
  void SetCaptionBarState(bool enabled, IOVContainedForm* applet) override;
  bool Get_AppletIsolated(IOVContainedForm* applet) override;
  void Set_AppletIsolated(IOVContainedForm* applet, bool value) override;
  bool Get_AppletIsolationToggleEnabled(IOVContainedForm* applet) override;
  void Set_AppletIsolationToggleEnabled(IOVContainedForm* applet, bool value) override;
  int32_t GetToolbarHandle(IOVContainedForm* applet) override;
  void SetToolbarBusy(bool busy, IOVContainedForm* applet) override;
  bool CaptureProgressBar(int32_t& cookie, IOVContainedForm* applet, bool canCancel) override;
  bool SetProgress(int32_t cookie, int32_t percent, const QString& message, IOVContainedForm* applet) override;
  void SetProgressTotal(int32_t cookie, int32_t total, IOVContainedForm* applet) override;
  bool IncProgress(int32_t cookie, int32_t parts, const QString& message, IOVContainedForm* applet) override;
  bool ReleaseProgressBar(int32_t cookie, IOVContainedForm* applet) override;
  void CancelProgress(int32_t cookie, IOVContainedForm* applet) override;
  void SetMasterOptionsSynchronization(IOVContainedForm* applet, bool synchronized) override;
  void AppletHasBeenShown(IOVContainedForm* applet) override;

 private:
  // The applet's caption bar; an applet the view does not hold is an error.
  TOVAppletCaptionBar* CaptionBarOf(IOVContainedForm* applet) const;
  TSpeedButton* CaptionButton(IOVContainedForm* applet, const QString& name) const;
};
