// The options dialog.
//
// - `TOVOptionsForm` (`OVOptionsForm_FRM`) executes its page verbs through `IOVBrowserForm::ExecuteVerb` with
//   itself as container during `AfterConstruction`; its button bar has OK, Cancel and Apply. Pages:
//   `TOVOptionsInnerForm` (`OVOptionsInnerForm_FRM`, `IOVOptionsInnerForm`), `TOVPreferencesForm`
//   (`OVPreferencesForm_FRM`, `IOVPreferencesForm`); options objects `TOVOptionsInnerObject` (`OVOptions_CO`,
//   `IOVOptions`, made with `TOVOptionsInnerObject::Create<T>` so that the new object is refreshed). The interfaces
//   are in `OVOptions_TLB.h`; `IOVOptions` has an id of its own. A preferences page whose load fails resets the
//   preferences once and loads again; a second failure is shown and the page opens as it stands.

#include "framework/OVOptionsForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVOptionsInnerForm_FRM.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/SafeCall.h"

namespace {

// Hosts options and preferences pages as tabs of one dialog and saves them together. Construction
// runs the page verbs with the form as their container; showing it fills the form from the
// callback. A change reported by a page or the form enables Apply, and OK or Apply stores the
// form's own values first, then saves each dirty page, then announces the change. The Constructing
// and Updating flags keep the filling steps from counting as user changes. The form's size follows
// its pages according to a user preference.
const TFormResourceRegistration optionsFormResource(TOVOptionsForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVOptionsForm&>(instance);
  form.SetCaption(QString());
  form.resize(333, 235);
});

// Enabled while nothing is waiting to be applied; OkCancelApply is the state after a change.
constexpr TOVModalButtons OkCancel = {ovmbOk, ovmbCancel};
constexpr TOVModalButtons OkCancelApply = {ovmbOk, ovmbCancel, ovmbApply};

}  // namespace

// ---- TOVOptionsFormCallback

void TOVOptionsFormCallback::Assign(const TPersistent* source) {
  // Only the accepted flag is copied; a source of another class is left to the inherited Assign.
  if (const auto* callback = dynamic_cast<const TOVOptionsFormCallback*>(source)) {
    Accepted = callback->Accepted;
    return;
  }
  TPersistent::Assign(source);
}

// ---- TOVOptionsForm

TOVOptionsForm::TOVOptionsForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetTopBorder(false);
  // All three buttons are on the bar from the start; later code changes only which of them are
  // enabled.
  OVModalButtonBar->SetButtons(OkCancelApply);
  OVModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    OVModalButtonBarModalButtonClick(sender, button);
  };
  PageControl = new TOVPageControl(this, this);
  PageControl->SetName(QStringLiteral("PageControl"));
  // Takes the area the button bar leaves free.
  PageControl->SetAlign(alClient);
  PageControl->SetHotTrack(true);
  PageControl->OnChange = [this](TObject* sender) { PageControlChange(sender); };
}

void TOVOptionsForm::AfterConstruction() {
  TOVModalForm::AfterConstruction();
  {
    Constructing = true;
    // A guard, so the flag is cleared even if a verb raises; otherwise SetDirty would ignore
    // changes for good.
    auto constructed = qScopeGuard([this] { Constructing = false; });
    QStringList verbs;
    HasInnerOptionsForms(verbs);
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IOVContainedForm> self = ContainedInterface();
    // Each verb that is available opens its page inside this form. Without a browser the dialog
    // opens with no pages from here.
    for (const QString& verb : verbs)
      if (browser && browser->IsVerbAvailable(verb, nullptr)) browser->ExecuteVerb(verb, self.get());
  }
  // Comes after the verbs because a page can report itself dirty while it loads, and
  // NotificationFromContained, which does not look at Constructing, would then have enabled Apply.
  OVModalButtonBar->SetEnabledButtons(OkCancel);
  NoSaveQuestion = true;
}

// Whatever type is asked for, contained forms are placed in the page control.
TWinControl* TOVOptionsForm::GetContainedFormWinControlByType(int32_t) { return PageControl; }

void TOVOptionsForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  // Filling the controls can call SetDirty; with Updating set, those calls are ignored.
  Updating = true;
  auto updated = qScopeGuard([this] { Updating = false; });
  UpdateFormFromCallback();
}

void TOVOptionsForm::NotificationFromContained(const QString& code, OleVariant& data) {
  TOVModalForm::NotificationFromContained(code, data);
  // Enables Apply without marking this form dirty; the page's own flag is read later in
  // SaveChangedPages.
  if (code == COVOptionsSetDirtyCode)
    OVModalButtonBar->SetEnabledButtons(OVModalButtonBar->EnabledButtons() + TOVModalButtons{ovmbApply});
}

void TOVOptionsForm::SetDirty(bool value) {
  if (Updating || Constructing) return;
  TOVModalForm::SetDirty(value);
  // Clearing the flag leaves Apply alone; the click handler resets the buttons once everything is
  // saved.
  if (value) OVModalButtonBar->SetEnabledButtons(OVModalButtonBar->EnabledButtons() + TOVModalButtons{ovmbApply});
}

// Cancel closes at once. OK and Apply share the saving steps, and a failure that is handled here
// gives the buttons back and leaves the dialog open.
void TOVOptionsForm::OVModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  // Read before the bar is disabled, so a failed save can restore Apply exactly as it was.
  const TOVModalButtons enabledAgain =
      OVModalButtonBar->EnabledButtons().Contains(ovmbApply) ? OkCancelApply : OkCancel;
  // With all buttons off, a second click cannot start another save while this one runs.
  OVModalButtonBar->SetEnabledButtons({});
  if (button != ovmbOk && button != ovmbApply) {
    if (Callback) Callback->Accepted = false;
    SetModalResult(mrCancel);
    return;
  }
  {
    StartBusy();
    // Bound to the inner block, so the busy state ends before SetModalResult closes the form and
    // on the early returns as well.
    auto ended = qScopeGuard([this] { EndBusy(); });
    bool optionsChanged = false, preferencesChanged = false;
    try {
      UpdateCallbackFromForm();
      // Read before SetDirty(false) clears it; afterwards a change in the form itself could no
      // longer be told apart.
      optionsChanged = GetDirty();
      SetDirty(false);
      if (Callback) Callback->Accepted = true;
    } catch (const Exception& e) {
      LocMessageDlg(e.Message(), mtInformation, {mbOK}, 0);
      OVModalButtonBar->SetEnabledButtons(enabledAgain);
      return;
    }
    if (!SaveChangedPages(optionsChanged, preferencesChanged)) {
      OVModalButtonBar->SetEnabledButtons(enabledAgain);
      return;
    }
    // Skipped when a preferences page changed too, since the broadcast below then announces the
    // change.
    if (optionsChanged && !preferencesChanged) {
      try {
        ComPtr<IOVAppletForm> applet = ContainerForm ? ContainerForm.Query<IOVAppletForm>() : ComPtr<IOVAppletForm>();
        // Caught just below, so a missing applet and a failure raised by the applet end in the
        // same message.
        if (!applet) throw Exception(QStringLiteral("no applet"));
        applet->SimulateUserPreferencesChange();
      } catch (const Exception&) {
        LocMessageDlg(QStringLiteral("Internal Error! Local changes were made in an options form not contained by an applet."),
                      mtInformation, {mbOK}, 0);
      }
    }
    if (preferencesChanged) Broadcast(COVUserPreferencesChangedChannel, QString(), true);
  }
  // Apply keeps the dialog open, with nothing left to apply until the next change.
  if (button == ovmbOk)
    SetModalResult(mrOk);
  else
    OVModalButtonBar->SetEnabledButtons(OkCancel);
}

// Returns false at the first page that declines to save, with that page brought to the front.
// Pages saved before it stay saved and are no longer dirty. A failing call raises instead.
bool TOVOptionsForm::SaveChangedPages(bool& optionsChanged, bool& preferencesChanged) {
  // The pages are collected first, so saving does not run inside the enumeration.
  std::vector<ComPtr<IOVContainedForm>> pages;
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
    if (ComPtr<IOVContainedForm> page = QueryTo<IOVContainedForm>(sink)) pages.push_back(page);
  });
  for (const ComPtr<IOVContainedForm>& page : pages) {
    ComPtr<IOVPreferencesForm> preferences = page.Query<IOVPreferencesForm>();
    // A page that offers both interfaces counts as a preferences page and is saved only once.
    ComPtr<IOVOptionsInnerForm> options = preferences ? ComPtr<IOVOptionsInnerForm>() : page.Query<IOVOptionsInnerForm>();
    if (!preferences && !options) continue;
    bool dirty = false;
    OleCheck(page->Get_Dirty(dirty));
    if (!dirty) continue;
    (preferences ? preferencesChanged : optionsChanged) = true;
    bool saved = false;
    OleCheck(preferences ? preferences->SavePreferences(saved) : options->SaveOptions(saved));
    if (saved) {
      OleCheck(page->Set_Dirty(false));
      continue;
    }
    const int32_t cookie = CookieOf(page.get());
    // Each tab's Tag holds the cookie of the page on it, which leads from the page back to its
    // tab.
    for (int i = 0; i < PageControl->PageCount(); ++i)
      if (PageControl->Pages(i)->Tag() == cookie) PageControl->SetActivePageIndex(i);
    return false;
  }
  return true;
}

void TOVOptionsForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  const int32_t page = ReadPersistentPropertyWithDefault(QStringLiteral("ActivePage"), 0).ToInteger();
  // The number of pages can differ from last time: a stored 5 with three pages is ignored and the
  // current tab stays.
  if (page >= 0 && page < PageControl->PageCount()) {
    PageControl->SetActivePageIndex(page);
    ActivePageIndex = page;
  }
  // Called directly so that ActivePageIndex and the form size are settled even when no tab was
  // switched.
  PageControlChange(this);
}

void TOVOptionsForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  // SetModalResult stores the code before it closes the form, so a cancelled dialog is recognised
  // here and the remembered page stays unchanged.
  if (ModalResultCode != mrCancel) WritePersistentProperty(QStringLiteral("ActivePage"), ActivePageIndex);
}

void TOVOptionsForm::PageControlChange(TObject*) {
  // An empty page control reports -1, which is stored as 0.
  ActivePageIndex = std::max(0, PageControl->ActivePageIndex());
  AdjustFormSize();
}

// Falls back to "o" without a browser or preferences service; a failing preference call raises.
QString TOVOptionsForm::AutoSizingMode() {
  QString mode = QStringLiteral("o");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (ComPtr<IOVPreferencesService> preferences = browser ? browser.Query<IOVPreferencesService>() : nullptr)
    OleCheck(preferences->GetPreferenceDef(OleVariant(COVPrefOptionFormAutoSizing), QStringLiteral("o"), mode));
  return mode;
}

// Takes the larger of the wanted and the minimum size in each direction: controls of 280 by 200
// with a minimum of 300 by 150 give 300 by 200.
TPoint TOVOptionsForm::MeasureTab(int index) {
  TTabSheet* sheet = PageControl->Pages(index);
  int32_t width = 0, height = 0, minWidth = 0, minHeight = 0;
  ComPtr<IOVContainedForm> page = GetContainedFormByCookie(sheet->Tag());
  if (!page) {
    // A tab without a contained form is measured by the controls placed directly on it.
    ControlsAreaOf(*sheet, width, height);
  } else if (ComPtr<IOVPreferencesForm> preferences = page.Query<IOVPreferencesForm>()) {
    // A failed call may have written one of the two values, so both are cleared.
    if (preferences->GetControlsArea(width, height) < 0) width = height = 0;
    if (preferences->GetMinSize(minWidth, minHeight) < 0) minWidth = minHeight = 0;
  } else if (ComPtr<IOVOptionsInnerForm> options = page.Query<IOVOptionsInnerForm>()) {
    if (options->GetControlsArea(width, height) < 0) width = height = 0;
    if (options->GetMinSize(minWidth, minHeight) < 0) minWidth = minHeight = 0;
  }
  return {std::max(width, minWidth), std::max(height, minHeight)};
}

// Mode "n" leaves the size alone, "p" fits the active page on every change, "o" fits it the first
// time only, and "a" fits the largest page once.
void TOVOptionsForm::AdjustFormSize() {
  // Runs on every way out, so for "o" and "a" only the first call can resize.
  auto sized = qScopeGuard([this] { AlreadySized = true; });
  const QString mode = AutoSizingMode();
  if (mode == u"n" || PageControl->PageCount() == 0) return;
  TPoint size;
  if (mode == u"p" || (mode == u"o" && !AlreadySized)) {
    if (PageControl->ActivePageIndex() < 0) return;
    size = MeasureTab(PageControl->ActivePageIndex());
  } else if (mode == u"a" && !AlreadySized) {
    for (int i = 0; i < PageControl->PageCount(); ++i) {
      const TPoint tab = MeasureTab(i);
      // Width and height are maximised separately: pages of 300 by 150 and 200 by 250 give 300 by
      // 250.
      size = {std::max(size.X, tab.X), std::max(size.Y, tab.Y)};
    }
  } else {
    return;
  }
  // The position is kept; a measured 300 by 250 makes the form 323 by 355.
  SetBounds(Left(), Top(), size.X + 23, size.Y + 105);
}
