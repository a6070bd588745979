// TOVViewForm: the view, its caption bars and toolbar.
//
// - `TOVViewForm` is a contained form of type 2 whose client area is a tree: a container holds nothing, one section
//   (four `TOVViewSectionDropPanel`s and a `TOVViewSectionCenterPanel` with `TOVAppletCaptionBar`,
//   `TOVAppletToolbar`, a spacer and the `TOVAppletHostPanel`) or one `TRzSplitter` whose panes are containers
//   again. A host panel's `Tag` is the applet's cookie at the view (a handle-table id, as for every container). An
//   applet registering with no pending section gets a further section beside the others in the view itself;
//   removing a section frees only its own centre panel and one drop panel per side while others stay beside it, and
//   a pane left empty gives its place to its sibling.
// - Placing: the view answers `GetContainedFormWinControlByType` with the pending host panel only while its inner
//   object (`TOVViewFormInnerObject`, `IOVViewForm`) runs the inherited registration, so the container form's own
//   placement puts the applet there.
// - Toolbar rows are the toolbar's child order; `TOVAppletToolbar::MoveControl` reorders by raising children.
// - The drop of a verb (0x42C) keeps the verb in the view, not in the message. `IOVAppletToolForm` is declared
//   here.
// - Stay-on-top: `TForm::SetFormStyle` (`platform/vcl/Forms`), a window flag of floating forms. A floating view has
//   its own taskbar button: `TForm::SetAppWindow` keeps it a plain window (not a tool window) with the tool border.
// - The caption bars' glyphs ("OVAPPLETCAPTIONBAR_*") and the toolbar's drop-down glyph
//   ("COVBMP_CMN_DROP_DOWN_BUTTON") are PNGs in `framework/resources`, resources of the `OVFramework20` module,
//   asked of the resource manager by name. The caption bar's image is the bitmap of the verb that made the applet.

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

using view_form::NewSpeedButton;
using view_form::RunPendingMessages;

namespace {

// The view builds its controls in code; its form resource adds nothing.
const TFormResourceRegistration viewFormResource(TOVViewForm::StaticClass(), [](TComponent&) {});

// Splitters are left out on purpose: RemoveViewSection frees whatever this accepts, and a splitter
// may hold the sections of other applets.
bool IsSectionPart(TControl* control) {
  return dynamic_cast<TOVViewSectionCenterPanel*>(control) || dynamic_cast<TOVViewSectionDropPanel*>(control);
}

// The controls of container that make its subtree: drop panels, centre
// panels and splitters.
std::vector<TControl*> TreeControls(TWinControl* container) {
  // A copy of the list, since the callers reparent or free the controls they walk through, which
  // changes the container's own control list.
  std::vector<TControl*> controls;
  for (int i = 0; i < container->ControlCount(); ++i)
    if (TControl* control = container->Controls(i); IsSectionPart(control) || dynamic_cast<TRzSplitter*>(control))
      controls.push_back(control);
  return controls;
}

// This number links an applet to its section: it equals the Tag of the host panel that holds the
// applet.
int32_t AppletCookie(IOVContainedForm* applet, const TOVContainerForm& form) { return form.CookieOf(applet); }

}  // namespace

// ---- section controls

TOVViewSectionCenterPanel::TOVViewSectionCenterPanel(TComponent* owner, QWidget* parent)
    : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsNone);
  SetCaption({});
  SetAlign(alClient);
}

// Ends the busy registration of a section that goes before its applet was ever shown; after a
// normal showing this does nothing.
TOVViewSectionCenterPanel::~TOVViewSectionCenterPanel() { UnRegisterBusy(); }

// Tells the browser that this section is busy, under the panel's window handle. The number is kept
// so that UnRegisterBusy names the same one. Without a browser m_busyHandle stays 0, and there is
// nothing to undo later.
void TOVViewSectionCenterPanel::RegisterBusy(ComPtr<IOVBrowserForm> browser) {
  m_browser = std::move(browser);
  if (!m_browser) return;
  m_busyHandle = int32_t(Handle());
  m_browser->RegisterBusyForm(m_busyHandle);
}

// May be called more than once: the handle is set to 0 after the first call, so AppletHasBeenShown
// and the destructor together unregister only once.
void TOVViewSectionCenterPanel::UnRegisterBusy() {
  if (m_busyHandle && m_browser) m_browser->UnRegisterBusyForm(m_busyHandle);
  m_busyHandle = 0;
}

TOVViewSectionDropPanel::TOVViewSectionDropPanel(TOVViewForm* owner, QWidget* parent)
    : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsNone);
  SetCaption({});
  // Only the thickness matters. Once aligned to a side, the panel stretches along it and stays a
  // strip 4 pixels deep.
  SetBounds(0, 0, 4, 4);
  // The view owns the panel as a component, so the captured pointer outlives the handlers. The
  // view decides about each drag, because that depends on its pending drop and its section tree.
  OnDragOver = [owner](TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
    owner->DropPanelDragOver(sender, source, x, y, state, accept);
  };
  OnDragDrop = [owner](TObject* sender, TObject* source, int x, int y) {
    owner->DropPanelDragDrop(sender, source, x, y);
  };
}

// ---- the view

TOVViewForm::TOVViewForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
  FormType = FormTypeView;
  SetAppWindow(true);  // a floating view has its own taskbar button
  OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
    FormDragOver(sender, source, x, y, state, accept);
  };
  OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) { FormDragDrop(sender, source, x, y); };
  // The bar belongs to the form from construction on, so AfterConstruction counts it among the
  // initial controls and IsEmpty does not take it for content.
  UnDockedViewManagmentPanel = new TRzPanel(this, this);
  UnDockedViewManagmentPanel->SetName(QStringLiteral("UnDockedViewManagmentPanel"));
  UnDockedViewManagmentPanel->SetCaption({});
  UnDockedViewManagmentPanel->SetBorderOuter(fsNone);
  UnDockedViewManagmentPanel->SetBorderSides(sdTop);
  UnDockedViewManagmentPanel->SetHeight(18);
  UnDockedViewManagmentPanel->SetAlign(alBottom);
  UnDockedViewManagmentPanel->SetVisible(false);
  QWidget* bar = UnDockedViewManagmentPanel->Widget();
  DeleteViewSpeedButton = NewSpeedButton(this, bar, QStringLiteral("DeleteViewSpeedButton"), 2, 2,
                                         QStringLiteral("Delete View"));
  DeleteViewSpeedButton->OnClick = [this](TObject* sender) { DeleteViewSpeedButtonClick(sender); };
  DockViewSpeedButton = NewSpeedButton(this, bar, QStringLiteral("DockViewSpeedButton"), 21, 2,
                                       QStringLiteral("Dock View"));
  DockViewSpeedButton->OnClick = [this](TObject* sender) { DockViewSpeedButtonClick(sender); };
  StayOnTopSpeedButton = NewSpeedButton(this, bar, QStringLiteral("StayOnTopSpeedButton"), 40, 2,
                                        QStringLiteral("Stay on Top"));
  // The click handler reads the checked state to choose the form style, so the button has to keep
  // its state between clicks.
  StayOnTopSpeedButton->setCheckable(true);
  StayOnTopSpeedButton->OnClick = [this](TObject* sender) { StayOnTopSpeedButtonClick(sender); };
  for (TSpeedButton* button : {DeleteViewSpeedButton, DockViewSpeedButton, StayOnTopSpeedButton})
    button->SetFlat(true);
}

void TOVViewForm::AfterConstruction() {
  TOVContainedForm::AfterConstruction();
  // The baseline for IsEmpty, taken when the form has only its own fixed controls. A control added
  // to the form itself later on counts as content.
  m_initialControlCount = ControlCount();
}

void TOVViewForm::CreateInnerObjects() { new TOVViewFormInnerObject(FormControler()); }

void TOVViewForm::FormMinInfo(TPoint& size) { size = {160, 100}; }

// Sections and splitters put directly in the view raise the count above the baseline. With a
// baseline of 1, a first section adds four drop panels and a centre panel, which makes 6, so the
// view is no longer empty.
bool TOVViewForm::IsEmpty() const { return ControlCount() <= m_initialControlCount; }

// Null when the view has no container or its container is not a document; callers either test it
// or pass the null on.
ComPtr<IOVDocumentForm> TOVViewForm::GetDocumentForm() {
  return ContainerForm ? ContainerForm.Query<IOVDocumentForm>() : ComPtr<IOVDocumentForm>();
}

// The source may be the caption bar itself or a component it owns, such as one of its buttons, so
// the owner is tried as a second step. Anything else gives null.
TOVAppletCaptionBar* TOVViewForm::ExtractAppletCaptionBar(TObject* source) {
  if (auto* bar = dynamic_cast<TOVAppletCaptionBar*>(source)) return bar;
  auto* component = dynamic_cast<TComponent*>(source);
  return component ? dynamic_cast<TOVAppletCaptionBar*>(component->Owner()) : nullptr;
}

// Outside PlaceApplet the inherited answer holds. While placing, a panel left pending by
// SplitViewSection or LoadLayout is used first; only without one is a new section made in the view
// itself.
TWinControl* TOVViewForm::GetContainedFormWinControlByType(int32_t formType) {
  if (!m_placing) return TOVContainedForm::GetContainedFormWinControlByType(formType);
  if (!m_pendingHostPanel) AddViewSection(this);
  return m_pendingHostPanel;
}

// ---- the section tree

void TOVViewForm::AddViewSection(TWinControl* container) {
  // Builds one section in the container and leaves its host panel in m_pendingHostPanel. The next
  // applet placed in the view takes that panel, so a caller that wants an applet in this section
  // must run the verb or the registration before another section is added.
  QWidget* parent = container->Widget();
  // The Align of a drop panel is the only record of its side: WMDropPanelDrop turns it into a
  // split direction and RemoveViewSection uses it to pick one panel per side.
  for (TAlign align : {alTop, alBottom, alLeft, alRight}) (new TOVViewSectionDropPanel(this, parent))->SetAlign(align);
  auto* center = new TOVViewSectionCenterPanel(this, parent);
  // The section counts as busy from here until AppletHasBeenShown is called for its applet or the
  // centre panel is destroyed.
  center->RegisterBusy(GetBrowserForm());
  auto* captionBar = new TOVAppletCaptionBar(this, center->Widget());
  auto* toolbar = new TOVAppletToolbar(this, center->Widget());
  toolbar->SetVisible(false);
  toolbar->SetShowHint(ShowHint());
  toolbar->SetBorderOuter(fsNone);
  toolbar->SetBorderSides(sdBottom);
  // Controls aligned to the top stack in the order of their Top, so it is set before the
  // alignment. With a caption bar 18 pixels high at 0, the toolbar gets 18 and the spacer below
  // gets 19, which gives the order caption bar, toolbar, spacer.
  toolbar->SetTop(captionBar->Height());
  toolbar->SetAlign(alTop);
  toolbar->Browser = GetBrowserForm();
  auto* spacer = new TRzPanel(this, center->Widget());
  spacer->SetBorderOuter(fsNone);
  spacer->SetCaption({});
  spacer->SetHeight(8);
  spacer->SetTop(captionBar->Top() + captionBar->Height() + 1);
  spacer->SetAlign(alTop);
  auto* host = new TOVAppletHostPanel(this, center->Widget());
  host->SetAlign(alClient);
  // 0 marks a section without an applet; FindHostPanel refuses to look for it.
  host->SetTag(0);
  // The way from the bar to its applet: clicks, closing and drags read the cookie from this
  // panel's Tag.
  captionBar->HostPanel = host;
  m_pendingHostPanel = host;
  center->SetVisible(true);
  container->Realign();
}

TRzSplitter* TOVViewForm::NewSplitter(TWinControl* container, bool sideBySide) {
  auto* splitter = new TRzSplitter(this, container->Widget());
  const int defaultPercent = splitter->Percent();
  // Side by side means a left and a right pane (split directions 3 and 4); otherwise the panes lie
  // one above the other (1 and 2).
  splitter->SetOrientation(sideBySide ? orHorizontal : orVertical);
  splitter->SetUsePercent(true);
  splitter->SetPercent(defaultPercent);  // the default position, kept as a share
  splitter->SetAlign(alClient);
  // Attached last, so that the settings above do not yet make the view resize its applets.
  splitter->OnChange = [this](TObject* sender) { RzSplitterChange(sender); };
  return splitter;
}

void TOVViewForm::SplitViewSection(int32_t cookie, int32_t direction) {
  // The new section goes above (1), below (2), left of (3) or right of (4) the applet's section.
  // Both checks come before any change, so a refused split leaves the tree as it was.
  if (direction < 1 || direction > 4) throw Exception(QStringLiteral("Invalid split direction %1.").arg(direction));
  TOVAppletHostPanel* host = FindHostPanel(cookie);
  if (!host) throw Exception(QStringLiteral("No section holds the applet %1.").arg(cookie));
  // The host panel sits in the centre panel, and the centre panel sits in the container: the view
  // or a splitter pane.
  TWinControl* container = host->Parent()->Parent();
  // Must be taken before the splitter is made. Otherwise the new splitter would be in the list and
  // would be moved into its own pane.
  const std::vector<TControl*> section = TreeControls(container);
  TRzSplitter* splitter = NewSplitter(container, direction >= 3);
  const bool newFirst = direction == 1 || direction == 3;
  if (m_nextSplitPercentage > 0) {
    // The splitter's percentage is the share of its upper or left pane, while the stored one is
    // the share of the new section. With 30 stored, a split above sets 30; a split below sets 70,
    // which leaves 30 for the new lower pane. It serves one split only.
    splitter->SetPercent(newFirst ? m_nextSplitPercentage : 100 - m_nextSplitPercentage);
    m_nextSplitPercentage = 0;
  }
  TWinControl* existingPane = newFirst ? splitter->LowerRight() : splitter->UpperLeft();
  TWinControl* newPane = newFirst ? splitter->UpperLeft() : splitter->LowerRight();
  // The existing section moves as a whole, with its drop panels, so it can be split again inside
  // its pane.
  for (TControl* control : section) control->SetParent(existingPane->Widget());
  container->Realign();
  existingPane->Realign();
  // Queued messages are handled before the applet is asked to fit its parent. Other handlers may
  // therefore run in the middle of the split; during a drop m_dropPending is still set, so no
  // further drag is accepted meanwhile.
  RunPendingMessages();
  if (ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(cookie)) applet->ResizeToParent();
  // Comes last, so that the pending host panel is the one in the new pane and the next applet
  // placed goes there.
  AddViewSection(newPane);
}

void TOVViewForm::RemoveViewSection(TWinControl* center) {
  // Three outcomes: with other sections in the same container only this section's share goes; in
  // the view itself the container is emptied; in a splitter pane the splitter goes too and the
  // sibling pane's content moves up.
  TWinControl* container = center->Parent();
  std::vector<TControl*> parts = TreeControls(container);
  const bool othersStay = std::any_of(parts.begin(), parts.end(), [center](TControl* control) {
    return control != center && dynamic_cast<TOVViewSectionCenterPanel*>(control);
  });
  if (othersStay) {
    // Sections side by side in the view: only this one's centre panel and
    // one drop panel of each side go.
    parts.erase(std::remove(parts.begin(), parts.end(), center), parts.end());
    center->Free();
    for (TAlign align : {alTop, alBottom, alLeft, alRight}) {
      auto drop = std::find_if(parts.rbegin(), parts.rend(), [align](TControl* control) {
        return dynamic_cast<TOVViewSectionDropPanel*>(control) && control->Align() == align;
      });
      if (drop == parts.rend()) continue;
      TControl* freed = *drop;
      // Turns the reverse iterator into a forward one for the same element. If drop stands on
      // index 3, drop.base() is index 4 and std::next(drop).base() is index 3. The control is
      // copied out first, because the erase invalidates drop.
      parts.erase(std::next(drop).base());
      freed->Free();
    }
    container->Realign();
    return;
  }
  for (TControl* control : parts)
    if (IsSectionPart(control)) control->Free();
  // The view itself has no sibling to give its place to, so it just stays empty.
  if (container == this) return;
  auto* splitter = dynamic_cast<TRzSplitter*>(container->Parent());
  if (!splitter) return;
  // Example: the view holds a splitter with section A and an inner splitter with B and C. Removing
  // A moves the inner splitter up into the view and frees the outer one.
  TWinControl* other = splitter->UpperLeft() == container ? splitter->LowerRight() : splitter->UpperLeft();
  TWinControl* into = splitter->Parent();
  // Taken out first, so that the splitter and the content moving up do not share the container.
  // The panes stay alive inside the detached splitter; their controls have to be moved out before
  // Free, or they would go with it.
  splitter->SetParent(nullptr);
  for (TControl* control : TreeControls(other)) control->SetParent(into->Widget());
  splitter->Free();
  into->Realign();
  ResizeAllContainedForms();
}

TOVAppletHostPanel* TOVViewForm::FindHostPanel(int32_t cookie) const {
  // New sections have Tag 0, so a search for 0 would return a section still waiting for its
  // applet.
  if (cookie == 0) return nullptr;
  // Walks the components the view owns, not the controls, so panels in nested splitters are found
  // without descending the tree. This relies on AddViewSection making each host panel with the
  // view as its owner.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* host = dynamic_cast<TOVAppletHostPanel*>(Components(i)); host && host->Tag() == cookie) return host;
  return nullptr;
}

TOVViewSectionCenterPanel* TOVViewForm::FindAppletCenterPanel(IOVContainedForm* applet) const {
  TOVAppletHostPanel* host = FindHostPanel(AppletCookie(applet, *this));
  return host ? dynamic_cast<TOVViewSectionCenterPanel*>(host->Parent()) : nullptr;
}

TOVAppletCaptionBar* TOVViewForm::FindAppletCaptionBar(IOVContainedForm* applet) const {
  TOVViewSectionCenterPanel* center = FindAppletCenterPanel(applet);
  return center ? FindCaptionBarInCenterPanel(center) : nullptr;
}

TOVAppletHostPanel* TOVViewForm::FindHostPanelFromCenterPanel(TWinControl* centerPanel) {
  // Looks at direct children only: host panel, caption bar and toolbar are siblings in the centre
  // panel.
  for (int i = 0; i < centerPanel->ControlCount(); ++i)
    if (auto* host = dynamic_cast<TOVAppletHostPanel*>(centerPanel->Controls(i))) return host;
  return nullptr;
}

TOVAppletCaptionBar* TOVViewForm::FindCaptionBarInCenterPanel(TWinControl* centerPanel) {
  for (int i = 0; i < centerPanel->ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TOVAppletCaptionBar*>(centerPanel->Controls(i))) return bar;
  return nullptr;
}

void TOVViewForm::SetNextSplitPercentage(int32_t percentage) {
  // Only 1 to 99 is taken; another value leaves an earlier one in force. SplitViewSection uses the
  // value up and sets it back to 0, which means the splitter's default.
  if (percentage > 0 && percentage < 100) m_nextSplitPercentage = percentage;
}

// ---- applets coming and going

void TOVViewForm::PlaceApplet(IOVContainedForm* applet, const std::function<void()>& registration) {
  // Set only while the registration runs, so that GetContainedFormWinControlByType hands out the
  // pending section for this applet and gives the inherited answer at other times. The flag is
  // also reset when the registration throws.
  m_placing = true;
  try {
    registration();
  } catch (...) {
    m_placing = false;
    throw;
  }
  m_placing = false;
  TOVAppletHostPanel* host = m_pendingHostPanel;
  // Returning here leaves m_pendingHostPanel as it is, so a section still waiting can take the
  // next applet.
  if (!host || host->Tag() != AppletCookie(applet, *this)) return;  // floating, or the registration failed
  // The section is taken now. If the pointer stayed, the next applet would be put into the same
  // panel.
  m_pendingHostPanel = nullptr;
  applet->SetPosition(0, 0);
  if (TOVAppletCaptionBar* bar = FindCaptionBarInCenterPanel(host->Parent())) {
    QString caption;
    applet->Get_Caption(caption);
    bar->SetCaption(caption);
    ComPtr<IOVPlugIn> plugIn;
    applet->Get_PlugIn(plugIn);
    int32_t verbNumber = 0;
    applet->Get_PlugInVerbNumber(verbNumber);
    // Verb numbers run from 1 to the verb count. An applet without a plug-in or with a number
    // outside that range keeps the bar without a verb image.
    const bool fromVerb = plugIn && verbNumber >= 1 && verbNumber <= plugIn->Get_VerbCount();
    if (ComPtr<IOVPlugInVerb> verb = fromVerb ? plugIn->Get_Verbs(verbNumber) : nullptr)
      bar->SetImage(Bitmap(verb->Get_Image()));  // the image of the verb that made the applet
  }
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->SetBrowserFocus(applet);
}

void TOVViewForm::RemoveApplet(IOVContainedForm* applet, const std::function<void()>& unregister) {
  // Looked up before unregistering, because the cookie that finds the panel comes from the
  // applet's registration with this view.
  TOVAppletHostPanel* host = FindHostPanel(AppletCookie(applet, *this));
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->RemoveBrowserFocus(applet);
  unregister();
  if (host) RemoveViewSection(host->Parent());
  bool willClose = false;
  // A view that is already closing loses its applets one by one and must not ask for another close
  // on the way.
  ContainedInterface()->Get_WillClose(willClose);
  if (willClose) return;
  int remaining = 0;
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown*, bool&) { ++remaining; });
  // Posted and not called, so that the automatic close runs after this removal has returned to its
  // caller.
  if (remaining <= 1) PostMessage(Handle(), WM_OVDOAUTOCLOSE);
}

void TOVViewForm::AppletReceivedFocus(IOVContainedForm* applet) {
  if (TOVAppletCaptionBar* bar = FindAppletCaptionBar(applet)) {
    bar->SetBarColor(clActiveCaption);
    bar->SetProgressBarBarColor(clHighlight);
    bar->SetProgressBarBackColor(clBtnFace);
  }
}

void TOVViewForm::AppletLostFocus(IOVContainedForm* applet) {
  if (TOVAppletCaptionBar* bar = FindAppletCaptionBar(applet)) {
    bar->SetBarColor(clInactiveCaption);
    bar->SetProgressBarBarColor(clInactiveCaption);
    bar->SetProgressBarBackColor(clInactiveCaptionText);
  }
}

void TOVViewForm::AppletHasBeenShown(IOVContainedForm* applet) {
  // Ends the busy state that AddViewSection began for the section; an applet without a section
  // here is ignored.
  if (TOVViewSectionCenterPanel* center = FindAppletCenterPanel(applet)) center->UnRegisterBusy();
}

// ---- caption bars

void TOVViewForm::AppletCaptionBarClick(TObject* sender) {
  TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(sender);
  if (!bar || !bar->HostPanel) return;
  ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(bar->HostPanel->Tag());
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (applet && browser) browser->SetBrowserFocus(applet.get());
}

void TOVViewForm::AppletCaptionBarStartDrag(TObject* sender, TDragObject*&) {
  TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(sender);
  // EAbort is the silent exception: it stops the drag from starting without showing a message. A
  // bar that is not busy first gives its applet the focus, as a click does.
  if (bar && bar->Busy()) throw EAbort(QString());
  AppletCaptionBarClick(sender);
}

void TOVViewForm::ViewManagementSpeedButtonClick(TObject* sender) {
  // One handler for several caption bar buttons, told apart by component name; renaming a button
  // therefore cuts it off from its action.
  auto* button = dynamic_cast<TSpeedButton*>(sender);
  TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(sender);
  if (!button || !bar || !bar->HostPanel) return;
  const int32_t cookie = bar->HostPanel->Tag();
  AppletCaptionBarClick(bar);
  if (button->Name() == QLatin1String("CloseSpeedButton")) {
    // Posted, because closing the applet frees its section with the caption bar and the very
    // button whose click is still being handled.
    PostMessage(Handle(), WM_OVCLOSEAPPLET, 0, cookie);
  } else if (button->Name() == QLatin1String("ReadOnlySpeedButton")) {
    ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(cookie);
    if (ComPtr<IOVAppletForm> form = applet ? applet.Query<IOVAppletForm>() : ComPtr<IOVAppletForm>()) {
      form->Set_Isolated(false);
      // The read-only state is asked for again after the isolation has ended, and the button stays
      // visible only while the applet still reports it.
      if (ComPtr<IOVMasterDetailAppletForm> masterDetail = applet.Query<IOVMasterDetailAppletForm>()) {
        bool readOnly = false;
        masterDetail->Get_ReadOnlyApplet(readOnly);
        button->SetVisible(readOnly);
      }
    }
  }
}

void TOVViewForm::WMCloseApplet(int32_t cookie) {
  // The message was posted earlier, so the applet may be gone or closing by now; both cases are
  // ignored.
  ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(cookie);
  if (!applet) return;
  bool willClose = false;
  applet->Get_WillClose(willClose);
  if (!willClose) CloseContainedFormByCookie(cookie);
}

// ---- drag and drop

QString TOVViewForm::SelectedVerbOf(TObject* source) const {
  // Goes from the tree to the form that owns it and asks that form for the selected verb. An empty
  // result means that the source is no such tree, has no owner form, or that the form is not an
  // applet tool.
  auto* tree = dynamic_cast<TOVTreeView*>(source);
  if (!tree || !tree->OwnerForm()) return {};
  ComPtr<IOVAppletToolForm> tool = tree->OwnerForm().Query<IOVAppletToolForm>();
  return tool ? tool->Get_SelectedVerbGUID() : QString();
}

namespace {

bool IsAppletToolTree(TObject* source) {
  // Compares the exact class name, so a tree of a class derived under another name does not match.
  auto* tree = dynamic_cast<TComponent*>(source);
  return tree && tree->ClassName() == QLatin1String("TOVTreeView");
}

}  // namespace

void TOVViewForm::FormDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept) {
  accept = false;
  // The form itself takes a drop only while it has no section; after that the drop panels do. A
  // drop still waiting for its posted message blocks further ones.
  if (m_dropPending || !IsEmpty()) return;
  accept = (IsAppletToolTree(source) && static_cast<TComponent*>(source)->Name() == QLatin1String("AppletToolTreeView")) ||
           ExtractAppletCaptionBar(source);
  if (accept && !Docked) activateWindow();
}

void TOVViewForm::FormDragDrop(TObject*, TObject* source, int, int) {
  // Stays set until the posted message has been handled, by WMFormDrop or WMMoveApplet, or is
  // cleared below when no verb is found and nothing is posted.
  m_dropPending = true;
  if (TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(source)) {
    PostMessage(Handle(), WM_OVMOVEAPPLET, 0, bar->HostPanel ? bar->HostPanel->Tag() : 0);
    return;
  }
  // The verb is looked up during the drop and held in m_dropVerb, so a later change of the tree's
  // selection does not alter what WMFormDrop runs.
  const QString verbGUID = SelectedVerbOf(source);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> plugIn = verbGUID.isEmpty() || !browser ? nullptr : browser->FindPlugInByVerbGUID(verbGUID);
  ComPtr<IOVPlugInVerb> verb = plugIn ? plugIn->FindVerbByGUID(verbGUID) : nullptr;
  if (!verb) {
    m_dropPending = false;
    return;
  }
  m_dropVerb = verb;
  PostMessage(Handle(), WM_OVFORMDROP);
}

void TOVViewForm::InformationBox(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

QString TOVViewForm::ResMessage(int32_t id, const QString& fallback) {
  // The fallback text is used only when there is no language service; a text the service returns
  // is taken as it is.
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : fallback;
}

ComPtr<IDispatch> TOVViewForm::ContainerInterface() const {
  ComPtr<IOVContainerForm> container;
  FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
  return ComPtr<IDispatch>(container.get());
}

bool TOVViewForm::IsUntitled() {
  // The localised word counts as no name too, so a view that was deliberately given exactly this
  // name can still be renamed by its first applet.
  const QString untitled = ResMessage(11019, QStringLiteral("Untitled"));
  return ContainedFormName.isEmpty() || ContainedFormName == untitled;
}

void TOVViewForm::RenameUntitled(const QString& name) {
  if (!IsUntitled()) return;
  // The document does the renaming; a view outside a document keeps its name.
  if (ComPtr<IOVDocumentForm> document = GetDocumentForm()) document->RenameView(ContainedInterface().get(), name);
}

void TOVViewForm::WMFormDrop() {
  // Moves the verb out of the member, so that one drop cannot run it twice.
  ComPtr<IOVPlugInVerb> verb = std::move(m_dropVerb);
  // Clears the flag on every way out, exceptions from the verb included. Until then the view
  // refuses drags, also while the applet is being made.
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{m_dropPending};
  if (!verb) return;
  const QString guid = verb->Get_GUID();
  if (guid.isEmpty()) InformationBox(QStringLiteral("Internal Error! Nul GUID in WMFormDrop..."));
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(guid, GetDocumentForm().get())) {
    // The applet registers with this view while the verb runs, and since the view has no section
    // yet, that registration makes the first one. The result serves only to name an untitled view.
    OleVariant result = browser->ExecuteVerb(guid, ContainerInterface().get());
    ComPtr<IUnknown> created = result.ToUnknown();
    ComPtr<IOVContainedForm> applet = created ? created.Query<IOVContainedForm>() : nullptr;
    if (applet) {
      QString name;
      applet->Get_ContainedFormName(name);
      RenameUntitled(name);
    }
  } else {
    InformationBox(ResMessage(11044, QStringLiteral("Applet cannot be launched. You may not have the required "
                                                     "access rights OR the applet cannot be opened in this type "
                                                     "of document.")));
  }
}

void TOVViewForm::DropPanelDragOver(TObject* sender, TObject* source, int, int, TDragState state, bool& accept) {
  accept = false;
  auto* panel = dynamic_cast<TOVViewSectionDropPanel*>(sender);
  if (m_dropPending || !panel) return;
  if (IsAppletToolTree(source)) {
    accept = true;
  } else if (TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(source)) {
    // Compares the containers: the bar's parent is its centre panel, and that panel's parent is
    // the container the drop panel sits in. A bar from another pane or another view is accepted.
    accept = bar->Parent() && bar->Parent()->Parent() != panel->Parent();  // not the bar's own section
  }
  if (!accept) return;
  // Red marks the strip as the target while the drag is over it. The check above comes first, so a
  // refused source never colours it.
  if (state == dsDragEnter) panel->SetColor(clRed);
  if (state == dsDragLeave) panel->SetColor(clBtnFace);
  if (!Docked) activateWindow();
}

void TOVViewForm::DropPanelDragDrop(TObject* sender, TObject* source, int, int) {
  // Only notes the drop and posts a message: the split reparents this very drop panel, which must
  // wait until the drag has ended.
  m_dropPending = true;
  m_dropPanel = dynamic_cast<TOVViewSectionDropPanel*>(sender);
  m_dropSource = source;
  if (m_dropPanel) m_dropPanel->SetColor(clBtnFace);
  PostMessage(Handle(), WM_OVDROPPANELDROP);
}

void TOVViewForm::WMDropPanelDrop() {
  TOVViewSectionDropPanel* panel = std::exchange(m_dropPanel, nullptr);
  TObject* source = std::exchange(m_dropSource, nullptr);
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{m_dropPending};
  if (!panel) return;
  TWinControl* container = panel->Parent();
  TOVAppletHostPanel* host = nullptr;
  // The panel knows only its container, so the first section found there with a host panel names
  // the applet to split beside.
  for (int i = 0; i < container->ControlCount() && !host; ++i)
    if (auto* center = dynamic_cast<TOVViewSectionCenterPanel*>(container->Controls(i)))
      host = FindHostPanelFromCenterPanel(center);
  if (!host) return;
  // Same numbers as in SplitViewSection. A drop on the left strip gives 3: panes side by side,
  // with the new section in the left one.
  const int32_t direction = panel->Align() == alTop ? 1 : panel->Align() == alBottom ? 2 : panel->Align() == alLeft ? 3 : 4;
  if (TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(source)) {
    const int32_t moved = bar->HostPanel ? bar->HostPanel->Tag() : 0;
    // Split first, move second: the split leaves the host panel of the new pane pending, and the
    // posted move registers the applet into it.
    SplitViewSection(host->Tag(), direction);
    PostMessage(Handle(), WM_OVMOVEAPPLET, 0, moved);
    return;
  }
  const QString guid = SelectedVerbOf(source);
  if (guid.isEmpty()) InformationBox(QStringLiteral("Internal Error! Nul GUID in WMDropPanelDrop..."));
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(guid, GetDocumentForm().get())) {
    // Split only once the verb is known to be available, so that a refused applet does not leave
    // an empty section behind.
    SplitViewSection(host->Tag(), direction);
    browser->ExecuteVerb(guid, ContainerInterface().get());
  } else {
    InformationBox(ResMessage(11044, QStringLiteral("Applet cannot be launched. You may not have the required "
                                                    "access rights OR the applet cannot be opened in this type of "
                                                    "document.")));
  }
}

void TOVViewForm::WMMoveApplet(int32_t cookie) {
  // Runs on every return: the busy state of the applet's section ends, as the applet was visible
  // before the move, and drops are accepted again. It holds its own reference, so the applet stays
  // alive until then.
  struct TEnd {
    TOVViewForm& view;
    ComPtr<IOVContainedForm> applet;
    ~TEnd() {
      if (applet) view.AppletHasBeenShown(applet.get());
      view.m_dropPending = false;
    }
  } end{*this, GetContainedFormByCookie(cookie)};
  ComPtr<IOVContainedForm> applet = end.applet;
  if (!applet) return;
  // The applet may come from another view, so its old section is found through the window it sits
  // in and not among this view's panels. Without a caption bar there, nothing is moved.
  int32_t parentWindow = 0;
  applet->Get_ParentWindow(parentWindow);
  auto* oldHost = THandleTable::Global().FindAs<TWinControl>(uint32_t(parentWindow), HandleKindWindow);
  TOVAppletCaptionBar* oldBar = oldHost ? FindCaptionBarInCenterPanel(oldHost->Parent()) : nullptr;
  if (!oldBar) return;
  struct TButtonState {
    bool visible, enabled, down;
  };
  auto stateOf = [](TSpeedButton* button) {
    return TButtonState{button->Visible(), button->isEnabled(), button->isChecked()};
  };
  // The bar's state is copied before the applet is unregistered, because that frees the old
  // section together with its bar.
  const QString caption = oldBar->Caption();
  const int32_t actionsMenu = oldBar->ActionsMenu;
  const TButtonState readOnly = stateOf(oldBar->Button(QStringLiteral("ReadOnlySpeedButton")));
  const TButtonState masterSync = stateOf(oldBar->Button(QStringLiteral("MasterSyncSpeedButton")));
  // The toolbar goes with the applet.
  TOVAppletToolbar* toolbar = FindToolbarInCenterPanel(oldHost->Parent());
  if (toolbar) {
    // Detached from both sides: as a child it would be freed with the old centre panel, as a
    // component with the old view. Until InsertComponent below it belongs to nobody.
    toolbar->SetVisible(false);
    toolbar->SetParent(nullptr);
    if (TComponent* oldOwner = toolbar->Owner()) oldOwner->RemoveComponent(toolbar);
  }
  ComPtr<IOVContainerForm> oldContainer;
  // The order matters: leaving the old container frees the old section, and registering here takes
  // the pending host panel or makes a new section.
  applet->DoUnregisterFromContainer(oldContainer);
  applet->DoRegisterWithContainer(InterfaceOf<IOVContainerForm>().get());
  TOVAppletCaptionBar* bar = FindAppletCaptionBar(applet.get());
  if (!bar) {
    // The applet got no section here, and the detached toolbar has neither owner nor parent left
    // that would free it.
    if (toolbar) toolbar->Free();
    return;
  }
  if (toolbar) {
    TWinControl* center = bar->Parent();
    // The new section came with an empty toolbar of its own. It goes, so that
    // FindToolbarInCenterPanel finds the moved one.
    if (TOVAppletToolbar* empty = FindToolbarInCenterPanel(center)) empty->Free();
    InsertComponent(toolbar);
    toolbar->SetParent(center->Widget());
    if (toolbar->ToolbarControlCount() > 0) {
      // Set before the toolbar is shown, so that it lines up below the caption bar, as in
      // AddViewSection. A toolbar without controls stays hidden and takes no space.
      toolbar->SetTop(bar->Height());
      toolbar->SetVisible(true);
      ResizeAllContainedForms();
    }
  }
  bar->ActionsMenu = actionsMenu;
  if (actionsMenu) {
    TSpeedButton* actions = bar->Button(QStringLiteral("ActionsMenuSpeedButton"));
    actions->setEnabled(true);
    actions->SetVisible(true);
  }
  auto restore = [](TSpeedButton* button, const TButtonState& state) {
    button->SetVisible(state.visible);
    button->setEnabled(state.enabled);
    button->setChecked(state.down);
  };
  restore(bar->Button(QStringLiteral("ReadOnlySpeedButton")), readOnly);
  restore(bar->Button(QStringLiteral("MasterSyncSpeedButton")), masterSync);
  // PlaceApplet has just set the applet's plain caption; the text the old bar showed replaces it.
  bar->SetCaption(caption);
  QString name;
  if (ComPtr<IOVMasterDetailAppletForm> masterDetail = applet.Query<IOVMasterDetailAppletForm>())
    masterDetail->Get_AutoNavName(name);
  else
    applet->Get_ContainedFormName(name);
  RenameUntitled(name);
}

void TOVViewForm::WndProc(TMessage& message) {
  // The view posts these messages to itself to finish work after an event handler has returned.
  // Closing and moving carry the applet's cookie in LParam; the two drop messages find their data
  // in members.
  switch (message.Msg) {
    case WM_OVCLOSEAPPLET: WMCloseApplet(int32_t(message.LParam)); return;
    case WM_OVMOVEAPPLET: WMMoveApplet(int32_t(message.LParam)); return;
    case WM_OVDROPPANELDROP: WMDropPanelDrop(); return;
    case WM_OVFORMDROP: WMFormDrop(); return;
    case WM_OVDOAUTOCLOSE: AutoClose(); return;
  }
  TOVContainedForm::WndProc(message);
}

void TOVViewForm::RzSplitterChange(TObject*) { ResizeAllContainedForms(); }

// ---- name, preferences, closing

void TOVViewForm::NameChange() {
  TOVContainedForm::NameChange();
  SetViewCaption();
}

void TOVViewForm::SetViewCaption() {
  // The plain name is set first: a docked view keeps it, and so does a floating one outside a
  // browser with several documents.
  SetCaption(ContainedFormName);
  if (Docked) return;
  try {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IOVDocumentForm> document = GetDocumentForm();
    if (browser && document && browser->Get_MultipleDocuments())
      SetCaption(QStringLiteral("%1 - %2").arg(document->Get_DocumentTitle(), ContainedFormName));
  } catch (...) {
    SetCaption(ContainedFormName);
  }
}

void TOVViewForm::UserPreferencesChange() {
  TOVContainedForm::UserPreferencesChange();
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* bar = dynamic_cast<TOVAppletCaptionBar*>(Components(i))) bar->Widget()->setFont(font());
}

void TOVViewForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // The inherited answer can only be narrowed. A view without a browser, or one whose browser is
  // still starting up, refuses to close.
  TOVContainedForm::FormCloseQuery(sender, canClose);
  if (!canClose) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  canClose = browser && browser->Get_StartupCompleted();
}

void TOVViewForm::DeleteViewSpeedButtonClick(TObject*) { AutoClose(); }
void TOVViewForm::DockViewSpeedButtonClick(TObject*) { SetDocked(true); }
void TOVViewForm::StayOnTopSpeedButtonClick(TObject*) {
  SetFormStyle(StayOnTopSpeedButton->isChecked() ? fsStayOnTop : fsNormal);
}

// ---- layout in the registry

void TOVViewForm::SaveContext(TRegistry& registry) {
  TOVContainedForm::SaveContext(registry);
  // Both counters go by reference through the whole recursion, so elements and applets are
  // numbered across the tree. A side-by-side splitter at 40 percent with two applets gives
  // Element1 "S,H,40", Element2 "A" and Element3 "A", with the applets under Applet_1 and
  // Applet_2.
  int element = 1, applet = 1;
  SaveLayout(registry, this, element, applet);
  registry.WriteString(QStringLiteral("StayOnTop"), FormStyle() == fsStayOnTop ? QStringLiteral("1") : QStringLiteral("0"));
}

void TOVViewForm::SaveLayout(TRegistry& registry, TWinControl* container, int& element, int& applet) {
  for (TControl* control : TreeControls(container)) {
    if (auto* splitter = dynamic_cast<TRzSplitter*>(control)) {
      registry.WriteString(QStringLiteral("Element%1").arg(element++),
                           QStringLiteral("S,%1,%2")
                               .arg(splitter->Orientation() == orHorizontal ? QLatin1Char('H') : QLatin1Char('V'))
                               .arg(splitter->Percent()));
      // Upper or left pane first. LoadLayout reads in the same order, and the numbers alone tell
      // which element belongs to which pane.
      SaveLayout(registry, splitter->UpperLeft(), element, applet);
      SaveLayout(registry, splitter->LowerRight(), element, applet);
      return;
    }
    if (auto* center = dynamic_cast<TOVViewSectionCenterPanel*>(control)) {
      TOVAppletHostPanel* host = FindHostPanelFromCenterPanel(center);
      ComPtr<IOVContainedForm> form = host ? GetContainedFormByCookie(host->Tag()) : nullptr;
      if (!form) return;  // a section without an applet is not saved
      registry.WriteString(QStringLiteral("Element%1").arg(element++), QStringLiteral("A"));
      // The leading backslash makes the path start at the root key and not below the current one.
      // OleCheck turns a failed save into an exception, which ends the saving of the layout.
      OleCheck(form->SaveContext(QStringLiteral("\\") + registry.CurrentPath() +
                                 QStringLiteral("\\Applet_%1").arg(applet++)));
      return;
    }
  }
}

void TOVViewForm::LoadContext(TRegistry& registry) {
  TOVContainedForm::LoadContext(registry);
  // Decided first, because the stored bounds apply only to a floating view.
  SetDocked(registry.ReadString(QStringLiteral("Docked")) == QLatin1String("1"));
  if (!Docked) {
    bool ok = true;
    // One value that is missing or no number spoils all four, and the view then keeps the bounds
    // it has; a half-read rectangle is never used.
    auto number = [&](const char* name) {
      bool read = false;
      const int value = registry.ReadString(QString::fromLatin1(name)).toInt(&read);
      ok = ok && read;
      return value;
    };
    int left = number("Left"), top = number("Top"), height = number("Height"), width = number("Width");
    if (ok) {
      const QRect bounds = FloatingBoundsOnScreen(left, top, width, height);
      SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }
  }
  int element = 1, applet = 1;
  LoadLayout(registry, this, element, applet);
  if (registry.ReadString(QStringLiteral("StayOnTop")) == QLatin1String("1")) {
    SetFormStyle(fsStayOnTop);
    // Brings the button into line with the style just restored, so that the next click switches it
    // off.
    StayOnTopSpeedButton->setChecked(true);
  }
}

void TOVViewForm::LoadLayout(TRegistry& registry, TWinControl* container, int& element, int& applet) {
  // Reads the next element in the order SaveLayout wrote them; the counter moves on even when
  // there is no such value, and the container then stays empty.
  const QString value = registry.ReadString(QStringLiteral("Element%1").arg(element++));
  if (value.isEmpty()) return;
  if (value.startsWith(QLatin1Char('S'))) {
    const QStringList parts = value.split(QLatin1Char(','));
    bool ok = false;
    // Missing parts read as empty text: a bare "S" gives panes one above the other at the default
    // position.
    const int percent = parts.value(2).toInt(&ok);
    TRzSplitter* splitter = NewSplitter(container, parts.value(1) == QLatin1String("H"));
    if (ok) splitter->SetPercent(percent);  // a value that is no number keeps the default
    container->Realign();
    LoadLayout(registry, splitter->UpperLeft(), element, applet);
    LoadLayout(registry, splitter->LowerRight(), element, applet);
    return;
  }
  // The section has to exist before the verb runs, so that the applet made by it lands in this
  // container and not in a further section of the view.
  AddViewSection(container);
  const QString key = QStringLiteral("\\") + registry.CurrentPath() + QStringLiteral("\\Applet_%1").arg(applet++);
  TRegistry appletKey;
  QString verbGUID, name, flags;
  if (appletKey.OpenKeyReadOnly(key)) {
    verbGUID = appletKey.ReadString(QStringLiteral("VerbGUID"));
    name = appletKey.ReadString(QStringLiteral("ContainedFormName"));
    flags = appletKey.ReadString(QStringLiteral("CreationFlag"));
  }
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  auto created = [](const OleVariant& result) {
    ComPtr<IUnknown> unknown = result.ToUnknown();
    return unknown ? unknown.Query<IOVContainedForm>() : ComPtr<IOVContainedForm>();
  };
  try {
    if (browser->IsVerbAvailable(verbGUID, GetDocumentForm().get())) {
      // Set before the verb runs, because the applet is made inside ExecuteVerb.
      browser->Set_BrowserCreationFlags(flags);
      if (ComPtr<IOVContainedForm> form = created(browser->ExecuteVerb(verbGUID, ContainerInterface().get())))
        form->LoadContext(key);
    } else if (ComPtr<IOVContainedForm> form =
                   created(browser->ExecuteVerb(AppletNotAvailableVerbGUID, ContainerInterface().get()))) {
      // The substitute applet keeps the stored name of the one that is not available; it does not
      // load the stored context.
      form->Set_ContainedFormName(name);
    }
  } catch (const Exception&) {
    // an applet that could not be made leaves its section; the rest of the view is restored
  }
  // Messages queued by making this applet are handled before the next element of the layout is
  // read.
  RunPendingMessages();
}

