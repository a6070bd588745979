// The view's inner object: IOVViewForm for its applets (sections, toolbars,
// caption bars and the progress display).

#include "framework/OVViewForm_FRM.h"

#include <algorithm>

#include <QtCore/QCoreApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVUtils_UNT.h"
#include "framework/OVViewForm_FRM_Internal.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"

using view_form::RunPendingMessages;

// ---- TOVViewFormInnerObject

TOVViewForm* TOVViewFormInnerObject::GetControledForm() const {
  // The cast gives null both when there is no contained form and when it is of another type, so
  // the callers below test the result and then do nothing, return a neutral value or throw.
  return dynamic_cast<TOVViewForm*>(GetContainedForm());
}

// With a view present, the base registration is handed to PlaceApplet as a callback, so the view
// decides at which point of the placing it runs. The lambda captures by reference and is valid
// only during this call: PlaceApplet must not keep it for later. Without a view the base class
// registers the form directly.
void TOVViewFormInnerObject::RegisterContainedForm(IOVContainedForm* contained) {
  if (TOVViewForm* view = GetControledForm())
    view->PlaceApplet(contained, [&] { TOVContainedFormInnerObject::RegisterContainedForm(contained); });
  else
    TOVContainedFormInnerObject::RegisterContainedForm(contained);
}

// Mirror of RegisterContainedForm: RemoveApplet receives the base unregistration as a callback and
// can do its own work before and after it. The same lifetime rule holds, as the lambda refers to
// this call's parameter.
void TOVViewFormInnerObject::UnRegisterContainedForm(IOVContainedForm* contained) {
  if (TOVViewForm* view = GetControledForm())
    view->RemoveApplet(contained, [&] { TOVContainedFormInnerObject::UnRegisterContainedForm(contained); });
  else
    TOVContainedFormInnerObject::UnRegisterContainedForm(contained);
}

// The plain form name replaces the undocked caption before the base class docks the form. Hiding
// the management panel and laying the sections out come afterwards and do not depend on the base
// result, which is passed on unchanged.
HRESULT TOVViewFormInnerObject::Dock() {
  TOVViewForm* view = GetControledForm();
  if (view) view->SetCaption(view->ContainedFormName);
  const HRESULT result = TOVContainedFormInnerObject::Dock();
  if (view) {
    view->UnDockedViewManagmentPanel->SetVisible(false);
    // Runs after the panel is hidden, so that the sections can take over the space it occupied.
    view->ResizeAllContainedForms();
  }
  return result;
}

// Works in the opposite order to Dock: the base class undocks first, and only then is the
// management panel shown, the sections fitted around it and the caption rebuilt.
HRESULT TOVViewFormInnerObject::UnDock() {
  const HRESULT result = TOVContainedFormInnerObject::UnDock();
  if (TOVViewForm* view = GetControledForm()) {
    TRzPanel* panel = view->UnDockedViewManagmentPanel;
    // Alignment is switched off first, because an aligned control has its position set by its
    // parent and the new top would not hold. With the top below the client area, for example 402
    // for a view 400 high, alBottom then places the panel beneath other controls aligned to the
    // bottom.
    panel->SetAlign(alNone);
    panel->SetTop(view->Height() + 2);
    panel->SetAlign(alBottom);
    panel->SetVisible(true);
    view->ResizeAllContainedForms();
    view->SetViewCaption();
  }
  return result;
}

// Throws both when there is no view and when the view has no section for the applet, so callers
// can use the result without a test. Methods that must tolerate a missing section, such as
// SetAppletActionsMenu and SetCaptionBarState, ask the view directly instead.
TOVAppletCaptionBar* TOVViewFormInnerObject::CaptionBarOf(IOVContainedForm* applet) const {
  TOVViewForm* view = GetControledForm();
  TOVAppletCaptionBar* bar = view ? view->FindAppletCaptionBar(applet) : nullptr;
  if (!bar) throw Exception(QStringLiteral("The applet has no section in this view."));
  return bar;
}

// A missing section throws here through CaptionBarOf; for the named button itself the callers
// still test for null.
TSpeedButton* TOVViewFormInnerObject::CaptionButton(IOVContainedForm* applet, const QString& name) const {
  return CaptionBarOf(applet)->Button(name);
}

namespace {

TOVAppletToolbar* ToolbarOf(TOVViewForm* view, IOVContainedForm* applet) {
  // Toolbar counterpart of CaptionBarOf: a null view and an unknown applet end in the same
  // exception. GetToolbarHandle and SetToolbarBusy do their own lookup because they accept a
  // missing toolbar.
  TOVAppletToolbar* toolbar = view ? view->FindAppletToolbar(applet) : nullptr;
  if (!toolbar) throw Exception(QStringLiteral("The applet has no section in this view."));
  return toolbar;
}

// Shows or hides the controls of owner, or frees them, then hides a
// trailing "TransactionSpacer" and lays the toolbar out.
void ForOwnerControls(TOVViewForm* view, TOVAppletToolbar* toolbar, const QString& owner, int action) {
  // Kept for comparison at the end: hiding or freeing controls can change the height the toolbar
  // needs, and only then do the view's sections have to be laid out again.
  const int height = toolbar->Height();
  // Counts down because Free takes a control out of the component list; going upwards, the next
  // component would slide into the freed index and be skipped.
  for (int i = toolbar->ComponentCount() - 1; i >= 0; --i) {
    TComponent* component = toolbar->Components(i);
    auto apply = [&](auto* control) {
      // The owner is compared as an exact, case-sensitive string, so the GUID has to be written
      // just as it was stored on the control.
      if (control->OwnerGUID != owner) return;
      // The action codes are 0 to free, negative to hide and positive to show. HideOwnerButtons
      // passes -1, which sets HiddenByOwner to true; ShowOwnerButtons passes 1, which sets it to
      // false.
      if (action == 0) {
        control->Free();
        return;
      }
      // The owner's wish is kept in its own flag, apart from the Shown flag that
      // SetButtonVisibleState writes, so showing an owner's controls again does not overwrite what
      // was set for a single button.
      control->HiddenByOwner = action < 0;
      control->UpdateVisibility();
    };
    // Speed buttons and spacers carry an OwnerGUID here; components of other types are passed
    // over.
    if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(component))
      apply(button);
    else if (auto* spacer = dynamic_cast<TOVToolbarSpacer*>(component))
      apply(spacer);
  }
  // Counted after the loop, since freeing controls may have changed which one is last.
  const int count = toolbar->ToolbarControlCount();
  if (count > 0 && toolbar->ToolbarControls(count - 1)->Name() == TransactionSpacerName)
    toolbar->ToolbarControls(count - 1)->SetVisible(false);
  // Must come before the height test, which compares the height after the new layout with the one
  // remembered at the start.
  toolbar->Realign();
  if (toolbar->Height() != height) view->ResizeAllContainedForms();
}

}  // namespace

void TOVViewFormInnerObject::SplitViewSection(int32_t cookie, int32_t direction) {
  if (TOVViewForm* view = GetControledForm()) view->SplitViewSection(cookie, direction);
}

void TOVViewFormInnerObject::AppletReceivedFocus(IOVContainedForm* applet) {
  if (TOVViewForm* view = GetControledForm()) view->AppletReceivedFocus(applet);
}

void TOVViewFormInnerObject::AppletLostFocus(IOVContainedForm* applet) {
  if (TOVViewForm* view = GetControledForm()) view->AppletLostFocus(applet);
}

// The view does the work and its result is the cookie that the SetButton and GetButton methods
// take. Without a view the result is 0.
int32_t TOVViewFormInnerObject::AddButton(const OleVariant& bitmap, const QString& hint, int32_t position,
                                          IOVContainedForm* applet, IOVAppletForm* owner) {
  TOVViewForm* view = GetControledForm();
  return view ? view->AddButton(bitmap, hint, position, applet, owner) : 0;
}

int32_t TOVViewFormInnerObject::AddButtonMenu(IOVContainedForm* applet, int32_t buttonCookie, const QString& caption,
                                              const QString& hint, const QString& bitmapName, bool isDefault) {
  TOVViewForm* view = GetControledForm();
  return view ? view->AddButtonMenu(applet, buttonCookie, caption, hint, bitmapName, isDefault) : 0;
}

// Opens a group that lasts until EndButtonGroup. The index is raised on each start, so a toolbar
// standing at group 2 goes on with group 3 and its buttons do not mix with those of the group
// before.
void TOVViewFormInnerObject::StartButtonGroup(bool allowAllUp, IOVContainedForm* applet) {
  TOVAppletToolbar* toolbar = ToolbarOf(GetControledForm(), applet);
  toolbar->Grouping = true;
  ++toolbar->GroupIndex;
  toolbar->GroupAllowsAllUp = allowAllUp;
}

void TOVViewFormInnerObject::EndButtonGroup(IOVContainedForm* applet) {
  // GroupIndex keeps its value, which lets the next StartButtonGroup move on to a new number
  // instead of using this one again.
  ToolbarOf(GetControledForm(), applet)->Grouping = false;
}

// Sets three states in one call. A cookie can belong to a toolbar button or to a menu item, and
// "down" means pressed for the first and checked for the second. If FindButton returns null for
// the cookie, both casts fail and nothing changes.
void TOVViewFormInnerObject::SetButton(IOVContainedForm* applet, int32_t cookie, bool visible, bool enabled,
                                       bool down) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  // Visibility goes through the separate method because a button also needs its Shown flag updated
  // and the toolbar realigned.
  SetButtonVisibleState(applet, cookie, visible);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) {
    button->setEnabled(enabled);
    button->SetDown(down);
  } else if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) {
    item->SetEnabled(enabled);
    item->SetChecked(down);
  }
}

void TOVViewFormInnerObject::SetButtonVisibleState(IOVContainedForm* applet, int32_t cookie, bool visible) {
  TOVAppletToolbar* toolbar = ToolbarOf(GetControledForm(), applet);
  TComponent* found = toolbar->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) {
    // An unchanged flag returns early, which spares the toolbar a realignment when a caller sets
    // the same state repeatedly.
    if (button->Shown == visible) return;
    button->Shown = visible;
    button->UpdateVisibility();
    toolbar->Realign();
  } else if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) {
    // A menu item takes no room on the toolbar, so no realignment follows.
    item->SetVisible(visible);
  }
}

// A cast of null gives null, so an unknown cookie passes both tests without effect. The down state
// and hint setters below rely on the same behaviour, while a missing toolbar still throws in
// ToolbarOf.
void TOVViewFormInnerObject::SetButtonEnabledState(IOVContainedForm* applet, int32_t cookie, bool enabled) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) button->setEnabled(enabled);
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) item->SetEnabled(enabled);
}

void TOVViewFormInnerObject::SetButtonDownState(IOVContainedForm* applet, int32_t cookie, bool down) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) button->SetDown(down);
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) item->SetChecked(down);
}

void TOVViewFormInnerObject::SetButtonHint(IOVContainedForm* applet, int32_t cookie, const QString& hint) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) button->SetHint(hint);
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) item->SetHint(hint);
}

// Applies to menu items; for a speed button the call has no effect, and GetButtonCaption
// accordingly returns an empty string for one.
void TOVViewFormInnerObject::SetButtonCaption(IOVContainedForm* applet, int32_t cookie, const QString& caption) {
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(ToolbarOf(GetControledForm(), applet)->FindButton(cookie)))
    item->SetCaption(caption);
}

bool TOVViewFormInnerObject::GetButtonVisibleState(IOVContainedForm* applet, int32_t cookie) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  // Reports the control's own visibility and not the Shown flag, so the answer can differ from the
  // last value given to SetButtonVisibleState when the button is hidden for another reason.
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) return button->Visible();
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) return item->Visible();
  return false;
}

// An unknown cookie gives false, the same answer as a disabled button; a caller cannot tell the
// two apart from the result. The same holds for the visible and down states.
bool TOVViewFormInnerObject::GetButtonEnabledState(IOVContainedForm* applet, int32_t cookie) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) return button->isEnabled();
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) return item->Enabled();
  return false;
}

bool TOVViewFormInnerObject::GetButtonDownState(IOVContainedForm* applet, int32_t cookie) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) return button->Down();
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) return item->Checked();
  return false;
}

QString TOVViewFormInnerObject::GetButtonHint(IOVContainedForm* applet, int32_t cookie) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) return button->Hint();
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) return item->Hint();
  return {};
}

QString TOVViewFormInnerObject::GetButtonCaption(IOVContainedForm* applet, int32_t cookie) {
  auto* item = dynamic_cast<TOVAppletMenuItem*>(ToolbarOf(GetControledForm(), applet)->FindButton(cookie));
  return item ? item->Caption() : QString();
}

// The bitmap name is resolved by the applet's own plug-in, so the same name can stand for
// different images in different applets. Without a plug-in or an image the button keeps the glyph
// it has.
void TOVViewFormInnerObject::SetButtonBitmap(IOVContainedForm* applet, int32_t cookie, const QString& bitmapName) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  ComPtr<IOVPlugIn> plugIn;
  applet->Get_PlugIn(plugIn);
  const QImage* image = plugIn ? TOVViewForm::Bitmap(plugIn->LoadBitmap(bitmapName)) : nullptr;
  if (!image) return;
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) ::LoadSpeedButtonGlyph(button, image);
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) LoadMenuItemBitmap(item, image);
}

void TOVViewFormInnerObject::ShowOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) {
  ForOwnerControls(GetControledForm(), ToolbarOf(GetControledForm(), applet), ownerGUID, 1);
}

void TOVViewFormInnerObject::HideOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) {
  ForOwnerControls(GetControledForm(), ToolbarOf(GetControledForm(), applet), ownerGUID, -1);
}

void TOVViewFormInnerObject::DeleteOwnerButtons(IOVContainedForm* applet, const QString& ownerGUID) {
  ForOwnerControls(GetControledForm(), ToolbarOf(GetControledForm(), applet), ownerGUID, 0);
}

void TOVViewFormInnerObject::SetCompoundAppletCaption(IOVContainedForm* applet, const QString& caption) {
  CaptionBarOf(applet)->SetCaption(caption);
}

// Stores the menu and makes its caption button usable. An applet without a section is ignored
// here, where SetCompoundAppletCaption would throw.
void TOVViewFormInnerObject::SetAppletActionsMenu(IOVContainedForm* applet, int32_t menu) {
  TOVViewForm* view = GetControledForm();
  TOVAppletCaptionBar* bar = view ? view->FindAppletCaptionBar(applet) : nullptr;
  if (!bar) return;
  bar->ActionsMenu = menu;
  TSpeedButton* button = bar->Button(QStringLiteral("ActionsMenuSpeedButton"));
  button->setEnabled(true);
  button->SetVisible(true);
}

void TOVViewFormInnerObject::SplitViewSectionPercentage(int32_t percentage) {
  // The percentage is handed over ahead of time, for the next split and not for sections that
  // already exist, so it has to be called before SplitViewSection.
  if (TOVViewForm* view = GetControledForm()) view->SetNextSplitPercentage(percentage);
}

void TOVViewFormInnerObject::SetToolbarState(bool enabled, IOVContainedForm* applet) {
  ToolbarOf(GetControledForm(), applet)->setEnabled(enabled);
}

void TOVViewFormInnerObject::SetCaptionBarState(bool enabled, IOVContainedForm* applet) {
  TOVViewForm* view = GetControledForm();
  // The flag is inverted: enabled false puts the caption bar into its busy state, enabled true
  // ends it.
  if (TOVAppletCaptionBar* bar = view ? view->FindAppletCaptionBar(applet) : nullptr) bar->SetBusy(!enabled);
}

// The isolation state is held in the visibility of the read-only button itself; no separate flag
// exists here. Whatever shows or hides that button therefore changes the answer, and
// Set_AppletIsolated does just that.
bool TOVViewFormInnerObject::Get_AppletIsolated(IOVContainedForm* applet) {
  TSpeedButton* button = CaptionButton(applet, QStringLiteral("ReadOnlySpeedButton"));
  return button && button->Visible();
}

void TOVViewFormInnerObject::Set_AppletIsolated(IOVContainedForm* applet, bool value) {
  if (TSpeedButton* button = CaptionButton(applet, QStringLiteral("ReadOnlySpeedButton"))) button->SetVisible(value);
}

// Whether the state may be toggled is the button's enabled state, independent of its visibility,
// so it can be set while the applet is not isolated.
bool TOVViewFormInnerObject::Get_AppletIsolationToggleEnabled(IOVContainedForm* applet) {
  TSpeedButton* button = CaptionButton(applet, QStringLiteral("ReadOnlySpeedButton"));
  return button && button->isEnabled();
}

void TOVViewFormInnerObject::Set_AppletIsolationToggleEnabled(IOVContainedForm* applet, bool value) {
  if (TSpeedButton* button = CaptionButton(applet, QStringLiteral("ReadOnlySpeedButton"))) button->setEnabled(value);
}

int32_t TOVViewFormInnerObject::GetToolbarHandle(IOVContainedForm* applet) {
  TOVViewForm* view = GetControledForm();
  TOVAppletToolbar* toolbar = view ? view->FindAppletToolbar(applet) : nullptr;
  // The handle is narrowed to 32 bits to fit the interface; 0 stands for no view or no toolbar.
  return toolbar ? int32_t(toolbar->Handle()) : 0;
}

void TOVViewFormInnerObject::SetToolbarBusy(bool busy, IOVContainedForm* applet) {
  TOVViewForm* view = GetControledForm();
  if (TOVAppletToolbar* toolbar = view ? view->FindAppletToolbar(applet) : nullptr) toolbar->SetBusy(busy);
}

namespace {

// Progress cookies are never reused, so a stale holder cannot drive a later owner's display.
int32_t NewProgressCookie() {
  // Counting starts at 1 because a tag of 0 marks a free progress bar. The counter is static, so
  // caption bars in all views draw from one sequence.
  static int32_t last = 0;
  if (++last <= 0) last = 1;
  return last;
}

}  // namespace

// Claims the applet's progress bar by writing a new cookie into its Tag, which the other progress
// methods compare with the cookie they are given. If the bar is already held, the result is false
// and the caller's cookie is left untouched.
bool TOVViewFormInnerObject::CaptureProgressBar(int32_t& cookie, IOVContainedForm* applet, bool canCancel) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() != 0) return false;
  cookie = NewProgressCookie();
  progress->SetTag(cookie);
  // The percentage is cleared while the total is 0, then counting starts at 0 of 100 parts. A
  // caller that goes straight to IncProgress therefore counts in hundredths: a step of 5 parts
  // gives 5 percent.
  progress->SetTotalParts(0);
  progress->SetPercent(0);
  progress->SetTotalParts(100);
  progress->SetPartsComplete(0);
  bar->CancelButton()->setEnabled(canCancel);
  // Drops a cancel left from the previous holder; otherwise the first SetProgress would tell the
  // new one to stop.
  bar->CancelRequested = false;
  bar->SetProgressBarVisible(true);
  // An earlier release may have left this timer running, and it must not fire into the new
  // holder's display.
  bar->HideTimer()->SetEnabled(false);
  return true;
}

// Shows an absolute percentage, and returns false once a cancel has been requested. A stale cookie
// changes nothing on the display, yet the result still reflects the bar's current cancel flag.
bool TOVViewFormInnerObject::SetProgress(int32_t cookie, int32_t percent, const QString& message,
                                         IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() != 0 && progress->Tag() == cookie) {
    // A total of 0 leaves counted parts for a direct percentage, so a caller going back to
    // IncProgress has to call SetProgressTotal first. Values out of range are clamped: 130 shows
    // as 100 and -5 as 0.
    progress->SetTotalParts(0);
    progress->SetPercent(std::clamp(percent, 0, 100));
    bar->SetProgressBarVisible(true);
    bar->HideTimer()->SetEnabled(false);
    bar->SetProgressMessage(message);
    // Lets the bar repaint and a click on the cancel button be handled before the flag is read
    // below. Other pending handlers run here too, so callers must expect to be re-entered during
    // SetProgress.
    RunPendingMessages();
  }
  return !bar->CancelRequested;
}

// Starts a new count: parts already completed go back to 0, so the total is set before the steps
// and not between them.
void TOVViewFormInnerObject::SetProgressTotal(int32_t cookie, int32_t total, IOVContainedForm* applet) {
  TRzProgressBar* progress = CaptionBarOf(applet)->ProgressBar();
  if (progress->Tag() != cookie) return;
  progress->SetTotalParts(total);
  progress->SetPartsComplete(0);
}

// Adds to the parts done so far, for example from 30 to 35 with a step of 5. Unlike SetProgress it
// runs no pending messages, so a cancel click shows in the result only after messages have been
// processed elsewhere.
bool TOVViewFormInnerObject::IncProgress(int32_t cookie, int32_t parts, const QString& message,
                                         IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() == cookie) {
    progress->SetPartsComplete(progress->PartsComplete() + parts);
    bar->SetProgressBarVisible(true);
    bar->HideTimer()->SetEnabled(false);
    bar->SetProgressMessage(message);
  }
  return !bar->CancelRequested;
}

// Gives the bar up if the cookie still holds it. A second release with the same cookie finds the
// tag at 0 and returns false, as does one with a cookie from an earlier capture.
bool TOVViewFormInnerObject::ReleaseProgressBar(int32_t cookie, IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() == 0 || progress->Tag() != cookie) return false;
  progress->SetTag(0);
  // The bar is not hidden here but left to the timer, which a new capture or a progress step stops
  // again.
  bar->HideTimer()->SetEnabled(true);
  return true;
}

void TOVViewFormInnerObject::CancelProgress(int32_t cookie, IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  // Goes through the button's click handler, so a cancel from code takes the same path as one by
  // the user.
  if (bar->ProgressBar()->Tag() == cookie) bar->CancelProgressSpeedButtonClick(bar->CancelButton());
}

void TOVViewFormInnerObject::SetMasterOptionsSynchronization(IOVContainedForm* applet, bool synchronized) {
  // The button marks the exception: it is visible while the applet is not synchronized with the
  // master options.
  if (TSpeedButton* button = CaptionButton(applet, QStringLiteral("MasterSyncSpeedButton")))
    button->SetVisible(!synchronized);
}

void TOVViewFormInnerObject::AppletHasBeenShown(IOVContainedForm* applet) {
  if (TOVViewForm* view = GetControledForm()) view->AppletHasBeenShown(applet);
}
