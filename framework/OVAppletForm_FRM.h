#pragma once
// The base of every applet: a compound form in a section of a view, whose
// top-most member of a nest speaks to the view for the whole nest (toolbar
// buttons, caption, progress, isolation, busy state). It routes toolbar
// clicks to its sub-applets and control proxies, follows its document's
// read-only mode and shares its area among its applet tools.

#include <memory>
#include <vector>

#include "framework/OVAppletButtonManager_TLB.h"
#include "framework/OVCompoundForm_FRM.h"

class TOVAppletTool;
class TOVTest;
class TOVTestCase;
class TOVTestCaseList;
class TPopupMenu;

// An applet tool with its visibility at the last check.
struct TAppletToolEntry {
  TOVAppletTool* Tool;  // a direct child of the form, not owned
  bool Visible;
};
using TAppletToolList = std::vector<TAppletToolEntry>;

class OVFRAMEWORK20_EXPORT TOVAppletForm : public TOVCompoundForm {
  Q_OBJECT
  OV_CLASS(TOVAppletForm, TOVCompoundForm)
 public:
  explicit TOVAppletForm(const TOVContainedFormArgs& args);
  ~TOVAppletForm() override;

  virtual void ToolbarButtonClick(int32_t cookie, bool down);
  virtual void ActivateApplet();
  virtual void SetIsolated(bool value);
  virtual bool GetNeedsRefreshing() { return false; }
  virtual void SetNeedsRefreshing(bool) {}
  virtual bool AutoTest(int32_t x) { return true; }

  // ---- the surroundings
  bool IsTopMostApplet() { return IsTopMostCompoundForm(false); }
  ComPtr<IOVContainedForm> GetTopMostAppletForm();
  // nil when the top-most applet has no container; raises when it is no view.
  ComPtr<IOVViewForm> GetViewForm();
  ComPtr<IOVDocumentForm> GetDocumentForm();
  QString GetClassName(int32_t classID);

  // ---- the top-most applet's toolbar in the view; returns the cookies
  int32_t AddToolbarButton(const OleVariant& bitmap, const QString& hint, int32_t position);
  int32_t AddToolbarButtonMenu(int32_t buttonCookie, const QString& caption, const QString& hint,
                               const QString& bitmapName, bool isDefault);
  void StartToolbarButtonGroup(bool allowAllUp);
  void EndToolbarButtonGroup();
  void SetToolbarButton(int32_t cookie, bool visible, bool enabled, bool down);
  void SetToolbarButtonVisibleState(int32_t cookie, TOleBool state);
  void SetToolbarButtonEnabledState(int32_t cookie, TOleBool state);
  void SetToolbarButtonDownState(int32_t cookie, TOleBool state);
  void SetToolbarButtonHint(int32_t cookie, const QString& hint);
  void SetToolbarButtonCaption(int32_t cookie, const QString& caption);
  void SetToolbarButtonBitmap(int32_t cookie, const QString& bitmapName);
  TOleBool GetToolbarButtonVisibleState(int32_t cookie);
  TOleBool GetToolbarButtonEnabledState(int32_t cookie);
  TOleBool GetToolbarButtonDownState(int32_t cookie);
  QString GetToolbarButtonHint(int32_t cookie);
  QString GetToolbarButtonCaption(int32_t cookie);
  void SetToolbarState(bool enabled);
  // The top-most applet's only; the view gets the menu's handle-table id.
  void SetActionsMenu(TPopupMenu* menu);

  // ---- the caption bar's progress display; cookie is written only on success
  void CaptureProgressBar(int32_t& cookie, bool canCancel);
  // True: go on (no cancel requested).
  bool SetProgress(int32_t cookie, int32_t percent, const QString& message);
  void SetProgressTotal(int32_t cookie, int32_t total);
  bool IncProgress(int32_t cookie, int32_t parts, const QString& message);
  void ReleaseProgressBar(int32_t cookie);
  void CancelProgress(int32_t cookie);

  // ---- the compound caption: "Name" or "Name: Text"
  QString GetCompoundAppletName();
  void SetCompoundAppletName(const QString& name);
  void AddToCompoundAppletCaption(const QString& text);
  // Asked once: false below an applet that may not add to the caption.
  bool GetCanAddToCaption();
  void SetCanAddToCaption(bool value) { CanAddToCaptionState = value ? 2 : 1; }

  // ---- isolation; only the top-most applet acts on it
  bool GetIsolated();
  bool GetIsolationToggleEnabled();
  void SetIsolationToggleEnabled(bool value);
  bool GetLockChannelCaller();
  void SetLockChannelCaller(bool value);
  // Switches the document's read-only mode without isolating this nest.
  bool DocumentReadOnlyMode(bool value);

  // ---- verbs into the applet's view, busy while they run
  OleVariant ExecutePlugInVerbIntoViewByGUID(const QString& verbGUID, int32_t position);
  OleVariant ExecutePlugInVerbIntoViewByGUID(const QString& verbGUID, int32_t position, const OleVariant& infos);

  // Updates every owned action, in component order.
  void CallActionUpdates();
  // Bound to the report grids' events: busy while a grid prepares a report.
  void BeforeInitializeReport(TObject* sender);
  void AfterInitializeReport(TObject* sender);
  void AutoTestTestExecute();

  // ---- applet tool alignment
  bool NeedAppletToolAlign();
  static void SortControlList(TAppletToolList& list, TAlign align);

  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void CreateInnerObjects() override;
  void CreateExtraInnerObjects() override;
  void NameChange() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void SaveContext(TRegistry& registry) override;
  void LoadContext(TRegistry& registry) override;
  void BeforeClose() override;
  void StartBusy() override;
  void EndBusy() override;
  void AfterFormIsVisible() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void WndProc(TMessage& message) override;

  bool LockChannelCaller = false;
  bool Constructed = false;
  bool ToolListsBuilt = false;
  uint8_t CanAddToCaptionState = 0;  // 0 not yet known, 1 may not add, 2 may add
  std::unique_ptr<TAppletToolList> LeftTools, TopTools, RightTools, BottomTools;

  TOVTest* AutoTestTest;
  TOVTestCaseList* CommonTestCaseList;
  TOVTestCase* AutoTestTestCase;

 protected:
  void AfterConstruction() override;
  void Loaded() override;
  void AlignControls(TControl* control, TRect& rect) override;

 private:
  // The form's own interfaces, through its controller.
  ComPtr<IOVAppletForm> OwnApplet() const;
  ComPtr<IOVAppletForm> TopMostApplet();
  void BuildToolLists();
  // Runs call inside a busy period, which ends whether call fails or not.
  OleVariant WhileBusy(const std::function<OleVariant()>& call);
  void ParkFocus();
  // Every contained form in registration order.
  std::vector<ComPtr<IOVContainedForm>> ContainedForms();

  QString m_documentChannel;  // the channel connected to at registration
};

// The COM face of an applet form.
class OVFRAMEWORK20_EXPORT TOVAppletFormInnerObject
    : public TOVContainedFormSlots<TOVCompoundFormInnerObject, IOVAppletForm> {
  OV_CLASS(TOVAppletFormInnerObject, TOVCompoundFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;

  // nil once the form has gone.
  TOVAppletForm* GetAppletForm() const;

  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override {
    return TOVCompoundFormInnerObject::Get_TopMostCompoundForm();
  }
  HRESULT ReceiveBrowserFocus() override;
  HRESULT LoseBrowserFocus() override;

  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void ActivateApplet() override;
  bool Get_LockChannelCaller() override;
  void Set_LockChannelCaller(bool value) override;
  bool Get_Isolated() override;
  void Set_Isolated(bool value) override;
  bool Get_IsolationToggleEnabled() override;
  void Set_IsolationToggleEnabled(bool value) override;
  bool Get_Constructed() override;
  void Set_Constructed(bool value) override;
  void SimulateUserPreferencesChange() override;
  bool AutoTest(int32_t x) override;
  bool Get_NeedsRefreshing() override;
  void Set_NeedsRefreshing(bool value) override;
  // Both fail when the form is gone.
  bool Get_CanAddToCaption() override;
  void Set_CanAddToCaption(bool value) override;

 private:
  // Runs body with the form, or answers none without one, as a safecall method.
  template <class R, class F>
  R WithApplet(R none, F&& body);
  template <class F>
  void WithApplet(F&& body);
};

// The applet's button manager: each method is the applet form's toolbar
// operation of the same name. Fails once the form is gone.
class OVFRAMEWORK20_EXPORT TOVAppletButtonManagerInnerObject
    : public TImplements<TOVFormInnerObject, IOVAppletButtonManager> {
  OV_CLASS(TOVAppletButtonManagerInnerObject, TOVFormInnerObject)
 public:
  using TImplements::TImplements;

  void SetToolbarButton(int32_t cookie, TOleBool visible, TOleBool enabled, TOleBool down) override;
  void SetToolbarButtonVisibleState(int32_t cookie, TOleBool state) override;
  void SetToolbarButtonEnabledState(int32_t cookie, TOleBool state) override;
  void SetToolbarButtonDownState(int32_t cookie, TOleBool state) override;
  void SetToolbarButtonHint(int32_t cookie, const QString& hint) override;
  TOleBool GetToolbarButtonVisibleState(int32_t cookie) override;
  TOleBool GetToolbarButtonEnabledState(int32_t cookie) override;
  TOleBool GetToolbarButtonDownState(int32_t cookie) override;
  QString GetToolbarButtonHint(int32_t cookie) override;
  void SetToolbarButtonBitmap(int32_t cookie, const QString& bitmapName) override;
  QString GetToolbarButtonCaption(int32_t cookie) override;
  void SetToolbarButtonCaption(int32_t cookie, const QString& caption) override;

 private:
  template <class F>
  auto WithForm(F&& body);
};
