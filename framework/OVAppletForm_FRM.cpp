// TOVAppletForm: the compound form of every applet; its actions menu and tools.
//
// - `TOVAppletForm` (`OVAppletForm_FRM`) is the compound form of every applet; the top-most applet of a nest (found
//   once) speaks to its view (`IOVViewForm`) for the nest: buttons, caption, progress, isolation, busy toolbar and
//   caption bar. During registration the form's own interfaces are not complete yet, so the document channel is
//   found by walking the containers, not through the top-most applet. Its button manager
//   (`TOVAppletButtonManagerInnerObject`, `IOVAppletButtonManager` in `OVAppletButtonManager_TLB.h`, states as
//   16-bit OLE Booleans `TOleBool`) is a second inner object of the controller.
//
// - `SetActionsMenu` hands the view the popup menu's handle-table id (`TPopupMenu::HandleId`,
//   `HandleKindPopupMenu`).
//
// - Applet tools: `Loaded` (and, as no form file is read, the start of `AfterConstruction`) lists the direct child
//   tools by edge; `AlignControls` runs the applet's own pass when a tool has become visible, then the platform's.

#include "framework/OVAppletForm_FRM.h"

#include <algorithm>

#include "controls/OVAppletTool_CMP.h"
#include "foundation/OVConnectionPoints_O.h"
#include "foundation/OVTests_CMP.h"
#include "framework/OVControlProxy_CMP.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Filer.h"

namespace {

// Stands in for a form file: the lambda sets the form's properties and creates its test components
// in code. The test case joins the list before the test joins the case, so the chain list, case,
// test is complete when the test subject is set last.
const TFormResourceRegistration appletFormResource(TOVAppletForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVAppletForm&>(instance);
  form.SetCaption(QStringLiteral("OVAppletForm"));
  form.SetBorderIcons({});
  form.SetBorderStyle(bsNone);
  form.SetBounds(form.Left(), form.Top(), 345, 108);
  form.AutoTestTest = new TOVTest(&form);
  form.AutoTestTest->SetName(QStringLiteral("AutoTestTest"));
  form.CommonTestCaseList = new TOVTestCaseList(&form);
  form.CommonTestCaseList->SetName(QStringLiteral("CommonTestCaseList"));
  form.CommonTestCaseList->SetEnabled(true);
  form.AutoTestTestCase = new TOVTestCase(&form);
  form.AutoTestTestCase->SetName(QStringLiteral("AutoTestTestCase"));
  form.AutoTestTestCase->SetHint(QStringLiteral("Execute the default AutoTest method found in TOVAppletForm."));
  form.AutoTestTestCase->SetEnabled(true);
  form.AutoTestTestCase->SetTestCaseList(form.CommonTestCaseList);
  form.AutoTestTest->SetInstanceName(QStringLiteral("AutoTest"));
  form.AutoTestTest->SetHint(QStringLiteral("This test is shared by all applet forms."));
  form.AutoTestTest->SetEnabled(true);
  // The handler ignores the callback, the parameters and both output arguments, so a run leaves
  // the result and status as the caller passed them. It captures the form by reference and must
  // not be called after the form is destroyed.
  form.AutoTestTest->OnExecute = [&form](TOVTest*, IOVTestCallback*, const OleVariant&, OleVariant&, TOleEnum&) {
    form.AutoTestTestExecute();
  };
  form.AutoTestTest->SetTestCase(form.AutoTestTestCase);
  form.AutoTestTest->SetTestSubject(form.TestSubject());
});

// The report grids' events find these by name.
const bool appletFormMethods = [] {
  // The two names must stay identical to the strings that AfterConstruction passes to
  // SetMethodProp, because the events are bound through them and the compiler cannot check the
  // match. The casts rely on self being a TOVAppletForm, the class registered here.
  RegisterPublishedMethods(
      TOVAppletForm::StaticClass(),
      {{QStringLiteral("BeforeInitializeReport"),
        [](TObject& self, TObject* sender) { static_cast<TOVAppletForm&>(self).BeforeInitializeReport(sender); }},
       {QStringLiteral("AfterInitializeReport"),
        [](TObject& self, TObject* sender) { static_cast<TOVAppletForm&>(self).AfterInitializeReport(sender); }}});
  // The value carries no meaning; initializing the constant is what makes the registration run
  // during static initialization.
  return true;
}();

// The cookie under which container holds contained; 0 when it is no form of
// this process or does not hold it.
int32_t CookieAt(IOVContainerForm* container, IUnknown* contained) {
  // Gets from the interface to the C++ object by way of the controller's id in the process-wide
  // handle table, since CookieOf is a method of the form class. The container itself must not be
  // null; an id that is not found leads to 0 below.
  auto* controller = THandleTable::Global().FindAs<TOVFormControler>(uint32_t(container->Get_FormControler()),
                                                                      HandleKindFormControler);
  TOVContainerForm* form = controller ? controller->ControledForm() : nullptr;
  return form ? form->CookieOf(contained) : 0;
}

// Being noreturn, it lets callers test a pointer, call this and go on using the pointer without a
// return of their own.
[[noreturn]] void InterfaceNotSupported() { throw EInvalidCast(QStringLiteral("Interface not supported")); }

// Climbs one level, from the view to the container that holds it. It throws instead of returning
// an empty pointer, so callers use the result unchecked; a null view ends in the same exception as
// a container that is no document.
ComPtr<IOVDocumentForm> DocumentOf(IOVViewForm* view) {
  if (!view) InterfaceNotSupported();
  ComPtr<IOVContainerForm> container;
  OleCheck(view->Get_ContainerForm(container));
  ComPtr<IOVDocumentForm> document = container.Query<IOVDocumentForm>();
  if (!document) InterfaceNotSupported();
  return document;
}

// A control is shown to the alignment when it is visible.
bool IsShown(TControl* control) { return control->Visible(); }

}  // namespace

// The type is assigned in the body, after the base constructor has run, so it replaces whatever
// the base left there.
TOVAppletForm::TOVAppletForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) { FormType = FormTypeApplet; }

TOVAppletForm::~TOVAppletForm() = default;

// The tool lists are built before the base step, so an alignment pass running inside that step
// already finds them. The rest needs the applet to sit in its view already: GetDocumentForm throws
// when there is none.
void TOVAppletForm::AfterConstruction() {
  BuildToolLists();
  TOVCompoundForm::AfterConstruction();
  // True for a nested applet, false for the top-most one.
  NoSaveQuestion = !IsTopMostApplet();
  // Nested applets ask the document as well, but SetIsolated does nothing for them, so the nest is
  // isolated once, by its top-most applet.
  if (GetDocumentForm()->Get_ReadOnly()) SetIsolated(true);
  ComPtr<IOVAppletButtonManager> manager;
  // The manager is the inner object added by CreateExtraInnerObjects, which must therefore have
  // run before this. Each control proxy keeps a reference to it until BeforeClose resets it.
  FormControler()->QueryInterface(uuidof<IOVAppletButtonManager>(), manager.OutPtr());
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (auto* proxy = dynamic_cast<TOVControlProxy*>(component)) proxy->ButtonManager = manager;
    // Both event names are offered to every component, whatever its class, so a grid added to a
    // derived applet needs no wiring of its own.
    SetMethodProp(*component, QStringLiteral("GridBeforeInitializeReport"), *this,
                  QStringLiteral("BeforeInitializeReport"));
    SetMethodProp(*component, QStringLiteral("GridAfterInitializeReport"), *this,
                  QStringLiteral("AfterInitializeReport"));
  }
}

// The form keeps no pointer to the new object; the controller passed to the constructor is its
// only link. The same holds for the button manager below.
void TOVAppletForm::CreateInnerObjects() { new TOVAppletFormInnerObject(FormControler()); }

void TOVAppletForm::CreateExtraInnerObjects() {
  TOVCompoundForm::CreateExtraInnerObjects();
  new TOVAppletButtonManagerInnerObject(FormControler());
}

// Asks the controller, not the form object, because the COM interfaces live on the controller's
// inner objects. The result stays empty if the interface is not answered.
ComPtr<IOVAppletForm> TOVAppletForm::OwnApplet() const {
  ComPtr<IOVAppletForm> self;
  FormControler()->QueryInterface(uuidof<IOVAppletForm>(), self.OutPtr());
  return self;
}

// ---- the surroundings

ComPtr<IOVContainedForm> TOVAppletForm::GetTopMostAppletForm() {
  // Gives an empty pointer when the query fails, while TopMostApplet below throws. Most callers
  // here use the result at once, so they count on a top-most form being there.
  return TopMostCompoundForm(false).Query<IOVContainedForm>();
}

ComPtr<IOVAppletForm> TOVAppletForm::TopMostApplet() {
  ComPtr<IOVAppletForm> top = TopMostCompoundForm(false).Query<IOVAppletForm>();
  if (!top) InterfaceNotSupported();
  return top;
}

// Tells two cases apart: a top-most applet without a container gives an empty pointer, which the
// toolbar and progress methods take as nothing to do, while a container that is not a view is an
// error and throws.
ComPtr<IOVViewForm> TOVAppletForm::GetViewForm() {
  ComPtr<IOVContainerForm> container;
  OleCheck(GetTopMostAppletForm()->Get_ContainerForm(container));
  if (!container) return {};
  ComPtr<IOVViewForm> view = container.Query<IOVViewForm>();
  if (!view) InterfaceNotSupported();
  return view;
}

// Unlike GetViewForm this never returns an empty pointer: without a view DocumentOf throws. Call
// it only where the applet must be in a document.
ComPtr<IOVDocumentForm> TOVAppletForm::GetDocumentForm() { return DocumentOf(GetViewForm().get()); }

QString TOVAppletForm::GetClassName(int32_t classID) { return GetDocumentForm()->GetClassName(classID); }

// Collects the connected forms into a list of counted references before the caller starts. Callers
// can then call into the forms even if one of them connects or disconnects meanwhile, as the loop
// runs over the copy.
std::vector<ComPtr<IOVContainedForm>> TOVAppletForm::ContainedForms() {
  std::vector<ComPtr<IOVContainedForm>> forms;
  TOVConnectionIterator iterator(FormControler(), uuidof<IOVContainedForm>());
  // An empty sink ends the iteration; a sink that does not offer the interface is only skipped.
  while (ComPtr<IUnknown> sink = iterator.Next())
    if (ComPtr<IOVContainedForm> form = sink.Query<IOVContainedForm>()) forms.push_back(form);
  return forms;
}

// ---- toolbar

int32_t TOVAppletForm::AddToolbarButton(const OleVariant& bitmap, const QString& hint, int32_t position) {
  // Passes two applets: the top-most one, under which the view is addressed in all these calls,
  // and this one, which may be nested deeper. A cookie of 0 means that there was no view and no
  // button was added.
  ComPtr<IOVViewForm> view = GetViewForm();
  return view ? view->AddButton(bitmap, hint, position, GetTopMostAppletForm().get(), OwnApplet().get()) : 0;
}

int32_t TOVAppletForm::AddToolbarButtonMenu(int32_t buttonCookie, const QString& caption, const QString& hint,
                                            const QString& bitmapName, bool isDefault) {
  // Returns 0 without a view, as AddToolbarButton does. The button cookie is one that the view
  // handed out earlier.
  ComPtr<IOVViewForm> view = GetViewForm();
  return view ? view->AddButtonMenu(GetTopMostAppletForm().get(), buttonCookie, caption, hint, bitmapName, isDefault)
              : 0;
}

// Must be paired with EndToolbarButtonGroup. Both address the view under the top-most applet, so a
// nested applet opens and closes the group on behalf of the whole nest.
void TOVAppletForm::StartToolbarButtonGroup(bool allowAllUp) {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->StartButtonGroup(allowAllUp, GetTopMostAppletForm().get());
}

void TOVAppletForm::EndToolbarButtonGroup() {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->EndButtonGroup(GetTopMostAppletForm().get());
}

// Sets the three states in one call and takes plain bools, whereas the single-state setters below
// take OLE Booleans.
void TOVAppletForm::SetToolbarButton(int32_t cookie, bool visible, bool enabled, bool down) {
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetButton(GetTopMostAppletForm().get(), cookie, visible, enabled, down);
}

// Comparing with 0 keeps the OLE rule: -1 and 1 both arrive at the view as true. The enabled and
// down setters convert in the same way.
void TOVAppletForm::SetToolbarButtonVisibleState(int32_t cookie, TOleBool state) {
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetButtonVisibleState(GetTopMostAppletForm().get(), cookie, state != 0);
}

void TOVAppletForm::SetToolbarButtonEnabledState(int32_t cookie, TOleBool state) {
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetButtonEnabledState(GetTopMostAppletForm().get(), cookie, state != 0);
}

void TOVAppletForm::SetToolbarButtonDownState(int32_t cookie, TOleBool state) {
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetButtonDownState(GetTopMostAppletForm().get(), cookie, state != 0);
}

void TOVAppletForm::SetToolbarButtonHint(int32_t cookie, const QString& hint) {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->SetButtonHint(GetTopMostAppletForm().get(), cookie, hint);
}

void TOVAppletForm::SetToolbarButtonCaption(int32_t cookie, const QString& caption) {
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetButtonCaption(GetTopMostAppletForm().get(), cookie, caption);
}

void TOVAppletForm::SetToolbarButtonBitmap(int32_t cookie, const QString& bitmapName) {
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetButtonBitmap(GetTopMostAppletForm().get(), cookie, bitmapName);
}

// Without a view the answer is 0, the same as for a button that is not visible. A true answer is
// always returned as -1, so callers may compare it with OleTrue.
TOleBool TOVAppletForm::GetToolbarButtonVisibleState(int32_t cookie) {
  ComPtr<IOVViewForm> view = GetViewForm();
  return ToOleBool(view && view->GetButtonVisibleState(GetTopMostAppletForm().get(), cookie));
}

TOleBool TOVAppletForm::GetToolbarButtonEnabledState(int32_t cookie) {
  ComPtr<IOVViewForm> view = GetViewForm();
  return ToOleBool(view && view->GetButtonEnabledState(GetTopMostAppletForm().get(), cookie));
}

TOleBool TOVAppletForm::GetToolbarButtonDownState(int32_t cookie) {
  ComPtr<IOVViewForm> view = GetViewForm();
  return ToOleBool(view && view->GetButtonDownState(GetTopMostAppletForm().get(), cookie));
}

// An empty string can mean an empty hint or no view; the caption getter has the same double
// meaning.
QString TOVAppletForm::GetToolbarButtonHint(int32_t cookie) {
  ComPtr<IOVViewForm> view = GetViewForm();
  return view ? view->GetButtonHint(GetTopMostAppletForm().get(), cookie) : QString();
}

QString TOVAppletForm::GetToolbarButtonCaption(int32_t cookie) {
  ComPtr<IOVViewForm> view = GetViewForm();
  return view ? view->GetButtonCaption(GetTopMostAppletForm().get(), cookie) : QString();
}

void TOVAppletForm::SetToolbarState(bool enabled) {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->SetToolbarState(enabled, GetTopMostAppletForm().get());
}

// A nested applet's menu is dropped without an error, since the view holds one actions menu for
// the nest under its top-most applet. A null menu is sent as id 0.
void TOVAppletForm::SetActionsMenu(TPopupMenu* menu) {
  if (!IsTopMostApplet()) return;
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->SetAppletActionsMenu(GetTopMostAppletForm().get(), menu ? int32_t(menu->HandleId()) : 0);
}

// The click travels down the nest: the contained applets get it first, each passing it on to its
// own contained applets, and then this form looks among its own proxies. The down state is only
// handed on; a proxy gets a plain Click.
void TOVAppletForm::ToolbarButtonClick(int32_t cookie, bool down) {
  // The recursive calls reach nested applets, for which this test fails, so ForceOnExit runs once
  // per click and before any click handler.
  if (IsTopMostApplet()) ForceOnExit();
  for (const ComPtr<IOVContainedForm>& form : ContainedForms()) {
    ComPtr<IOVAppletForm> applet = form.Query<IOVAppletForm>();
    if (!applet) continue;
    try {
      applet->ToolbarButtonClick(cookie, down);
    } catch (const std::exception&) {
      // a failing sub-applet does not keep the click from the others
    }
  }
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* proxy = dynamic_cast<TOVControlProxy*>(Components(i));
    if (proxy && proxy->CtrlCookie() == cookie) {
      proxy->Click();
      // At most one proxy per form is clicked. Leaving at once also means that a handler which
      // adds or removes components cannot upset the loop.
      return;
    }
  }
}

// ---- progress

void TOVAppletForm::CaptureProgressBar(int32_t& cookie, bool canCancel) {
  // The cookie is filled in by the view; without a view it keeps the value the caller gave it.
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->CaptureProgressBar(cookie, GetTopMostAppletForm().get(), canCancel);
}

bool TOVAppletForm::SetProgress(int32_t cookie, int32_t percent, const QString& message) {
  ComPtr<IOVViewForm> view = GetViewForm();
  // Without a view the answer is true, so a worker that stops on false carries on when there is
  // nowhere to show its progress. IncProgress keeps the same rule.
  return !view || view->SetProgress(cookie, percent, message, GetTopMostAppletForm().get());
}

void TOVAppletForm::SetProgressTotal(int32_t cookie, int32_t total) {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->SetProgressTotal(cookie, total, GetTopMostAppletForm().get());
}

bool TOVAppletForm::IncProgress(int32_t cookie, int32_t parts, const QString& message) {
  ComPtr<IOVViewForm> view = GetViewForm();
  return !view || view->IncProgress(cookie, parts, message, GetTopMostAppletForm().get());
}

void TOVAppletForm::ReleaseProgressBar(int32_t cookie) {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->ReleaseProgressBar(cookie, GetTopMostAppletForm().get());
}

void TOVAppletForm::CancelProgress(int32_t cookie) {
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->CancelProgress(cookie, GetTopMostAppletForm().get());
}

// ---- busy state

void TOVAppletForm::StartBusy() {
  // A nested applet hands the call up and keeps no busy state of its own here, so the whole nest
  // shares the state of the top-most applet. EndBusy goes up the same way, which keeps the pairs
  // together.
  if (!IsTopMostApplet()) {
    OleCheck(TopMostCompoundForm(false)->StartBusy());
    return;
  }
  ComPtr<IOVViewForm> view = GetViewForm();
  ComPtr<IOVContainedForm> self = GetTopMostAppletForm();
  // GetBusy must be read before the base call: only the change from idle to busy tells the
  // toolbar. If a second StartBusy comes while the form is busy, the toolbar hears nothing new,
  // but the caption bar is switched off again.
  if (view && !GetBusy()) view->SetToolbarBusy(true, self.get());
  TOVCompoundForm::StartBusy();
  if (view) view->SetCaptionBarState(false, self.get());
}

void TOVAppletForm::EndBusy() {
  if (!IsTopMostApplet()) {
    OleCheck(TopMostCompoundForm(false)->EndBusy());
    return;
  }
  // The base call comes first, so that GetBusy afterwards tells whether another StartBusy is still
  // open. If one is, only the caption bar line below has an effect, and it passes false.
  TOVCompoundForm::EndBusy();
  ComPtr<IOVViewForm> view = GetViewForm();
  ComPtr<IOVContainedForm> self = GetTopMostAppletForm();
  if (!GetBusy()) {
    if (view) view->SetToolbarBusy(false, self.get());
    OleVariant unassigned;
    // Tells the contained forms that the busy time is over; in a contained applet,
    // NotificationFromContainer then applies a preferences change that had to wait.
    NotifyContained(COVAppletEndBusyCode, unassigned);
  }
  if (view) view->SetCaptionBarState(!GetBusy(), self.get());
}

// The end-of-busy code is the moment for a postponed preferences change. The passOn flag is left
// as the base class set it.
void TOVAppletForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVCompoundForm::NotificationFromContainer(id, params, passOn);
  if (id == COVAppletEndBusyCode && PreferencesChangePending) UserPreferencesChange();
}

// These two bracket the initialization of a report and must come in pairs: a Before without its
// After leaves the nest busy.
void TOVAppletForm::BeforeInitializeReport(TObject*) { StartBusy(); }
void TOVAppletForm::AfterInitializeReport(TObject*) { EndBusy(); }

// ---- isolation

bool TOVAppletForm::GetIsolated() {
  // A nested applet always answers false, even when its nest is isolated; the state itself is kept
  // by the view for the top-most applet. ReceiveBroadcast builds on this answer.
  if (!IsTopMostApplet()) return false;
  ComPtr<IOVViewForm> view = GetViewForm();
  return view && view->Get_AppletIsolated(GetTopMostAppletForm().get());
}

void TOVAppletForm::SetIsolated(bool value) {
  if (!IsTopMostApplet()) return;
  if (ComPtr<IOVViewForm> view = GetViewForm()) view->Set_AppletIsolated(GetTopMostAppletForm().get(), value);
}

// Follows the rule of GetIsolated: nested applets read false and their writes are ignored.
bool TOVAppletForm::GetIsolationToggleEnabled() {
  if (!IsTopMostApplet()) return false;
  ComPtr<IOVViewForm> view = GetViewForm();
  return view && view->Get_AppletIsolationToggleEnabled(GetTopMostAppletForm().get());
}

void TOVAppletForm::SetIsolationToggleEnabled(bool value) {
  if (!IsTopMostApplet()) return;
  if (ComPtr<IOVViewForm> view = GetViewForm())
    view->Set_AppletIsolationToggleEnabled(GetTopMostAppletForm().get(), value);
}

// One flag serves the whole nest and is stored in the top-most applet. Reads and writes from a
// nested applet go there through the interface.
bool TOVAppletForm::GetLockChannelCaller() {
  return IsTopMostApplet() ? LockChannelCaller : TopMostApplet()->Get_LockChannelCaller();
}

void TOVAppletForm::SetLockChannelCaller(bool value) {
  if (IsTopMostApplet())
    LockChannelCaller = value;
  else
    TopMostApplet()->Set_LockChannelCaller(value);
}

// Switches the document's read-only mode without isolating the nest that asked for it. While the
// flag is set, ReceiveBroadcast does not isolate this nest on a read-only broadcast, though
// applets of other nests still react.
bool TOVAppletForm::DocumentReadOnlyMode(bool value) {
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  // Must be set before the document is called, because the broadcast can arrive while that call is
  // still running.
  SetLockChannelCaller(true);
  bool answer = false;
  try {
    answer = value ? document->EnterReadOnlyMode() : document->LeaveReadOnlyMode();
  } catch (...) {
    // The flag has to be cleared on failure too; if it stayed set, the nest would ignore later
    // read-only broadcasts.
    SetLockChannelCaller(false);
    throw;
  }
  SetLockChannelCaller(false);
  return answer;
}

void TOVAppletForm::AfterRegistrationWithContainer() {
  TOVCompoundForm::AfterRegistrationWithContainer();
  // The form's own interfaces are not complete yet: the document is found
  // through the containers, applets and dialogs alike, up to the view.
  ComPtr<IOVContainerForm> container = ContainerForm;
  // Climbs one container per turn until a view is reached. For an applet in a dialog in an applet
  // in a view, the turns pass the dialog and the outer applet, and the third container is the
  // view.
  while (container && !container.Query<IOVViewForm>()) {
    ComPtr<IOVContainedForm> contained = container.Query<IOVContainedForm>();
    // A container that is not itself contained has nothing above it. The loop then stops short of
    // a view, and DocumentOf below throws.
    if (!contained) break;
    ComPtr<IOVContainerForm> next;
    OleCheck(contained->Get_ContainerForm(next));
    container = next;
  }
  // The channel name is kept because ReceiveBroadcast compares against it and the disconnect needs
  // the same name again.
  m_documentChannel = DocumentOf(container.Query<IOVViewForm>().get())->Get_DocumentChannel();
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  GetBroadcastService()->ConnectToChannel(m_documentChannel, subscriber.get());
}

void TOVAppletForm::BeforeUnregistrationFromContainer() {
  TOVCompoundForm::BeforeUnregistrationFromContainer();
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  // Uses the stored name instead of walking up to the document again, so disconnecting does not
  // depend on the surroundings still being complete.
  GetBroadcastService()->DisconnectFromChannel(m_documentChannel, subscriber.get());
}

void TOVAppletForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVCompoundForm::ReceiveBroadcast(channel, sender, data);
  // An empty name means that registration has not got as far as the document yet. Broadcasts on
  // other channels are left to the base class.
  if (m_documentChannel.isEmpty() || channel != m_documentChannel) return;
  // Only a Boolean that is true counts as read-only. Data of another type counts as not read-only
  // and so ends the isolation, just as false does.
  const bool readOnly = data.VarType() == varBoolean && data.ToBool();
  if (!readOnly) {
    // In a nested applet GetIsolated is false, so nothing happens here. In the other branch its
    // calls run but the setters ignore them, which leaves the top-most applet as the one that
    // acts.
    if (GetIsolated()) SetIsolated(false);
  } else if (!GetLockChannelCaller() && !GetIsolated()) {
    SetIsolationToggleEnabled(true);
    SetIsolated(true);
  }
}

// ---- the compound caption

QString TOVAppletForm::GetCompoundAppletName() {
  // The compound name is simply the contained form name of the top-most applet, so every applet of
  // the nest reads the same one.
  QString name;
  OleCheck(GetTopMostAppletForm()->Get_ContainedFormName(name));
  return name;
}

// Renames the top-most applet even when called from a nested one. The empty text then redraws the
// caption with the name alone, dropping any text added before.
void TOVAppletForm::SetCompoundAppletName(const QString& name) {
  OleCheck(GetTopMostAppletForm()->Set_ContainedFormName(name));
  AddToCompoundAppletCaption(QString());
}

// The text replaces the earlier addition instead of being appended to it: with the name Orders,
// the text Open gives "Orders: Open" and an empty text gives "Orders". An applet that may not add
// to the caption is ignored without an error.
void TOVAppletForm::AddToCompoundAppletCaption(const QString& text) {
  if (!GetCanAddToCaption()) return;
  ComPtr<IOVViewForm> view = GetViewForm();
  if (!view) return;
  const QString name = GetCompoundAppletName();
  view->SetCompoundAppletCaption(GetTopMostAppletForm().get(),
                                 text.isEmpty() ? name : name + QStringLiteral(": ") + text);
}

// The state is 0 while undecided, 1 for no and 2 for yes. The first call decides by asking the
// enclosing applets, and later calls return the stored answer, so a change in an outer applet
// after that is not noticed here.
bool TOVAppletForm::GetCanAddToCaption() {
  if (CanAddToCaptionState == 0) {
    // Yes is stored before the walk, so it stands when no outer applet objects or when the walk
    // fails with an exception.
    CanAddToCaptionState = 2;
    ComPtr<IOVContainerForm> container = ContainerForm;
    try {
      while (container) {
        ComPtr<IOVAppletForm> applet = container.Query<IOVAppletForm>();
        // The walk covers an unbroken chain of applets; the first container that is no applet,
        // normally the view, ends it with the answer unchanged.
        if (!applet) break;
        if (!applet->Get_CanAddToCaption()) {
          CanAddToCaptionState = 1;
          break;
        }
        ComPtr<IOVContainerForm> next;
        OleCheck(applet->Get_ContainerForm(next));
        container = next;
      }
    } catch (const std::exception&) {
      // the walk ends at a failing container
    }
  }
  return CanAddToCaptionState == 2;
}

// Only the top-most applet's name is part of the caption, so a renamed nested applet leaves it
// alone.
void TOVAppletForm::NameChange() {
  TOVCompoundForm::NameChange();
  if (IsTopMostApplet()) AddToCompoundAppletCaption(QString());
}

// ---- activation, focus, visibility, closing

void TOVAppletForm::ActivateApplet() {
  // Brings the applet to the front from the outside in: the browser selects the document, the
  // document selects the view, and a nested applet is then selected in its direct container.
  // Without a browser nothing is selected.
  ComPtr<IOVViewForm> view = GetViewForm();
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  // A cookie is valid only in the container that issued it, so each one is looked up in the
  // container that is about to be asked.
  browser->SelectContainedFormByCookie(CookieAt(browser.get(), document.get()));
  document->SelectContainedFormByCookie(CookieAt(document.get(), view.get()));
  if (!IsTopMostApplet() && ContainerForm)
    ContainerForm->SelectContainedFormByCookie(CookieAt(ContainerForm.get(), ContainedInterface().get()));
}

// Gives the focus to the dummy button so that no real control of the applet holds it. The
// visibility test matters because Qt remembers setFocus on a hidden widget and would move the
// focus later, when the widget is shown.
void TOVAppletForm::ParkFocus() {
  TButton* button = DummyFocusButton();
  if (button && button->Widget()->isVisible() && button->Widget()->isEnabled())
    button->Widget()->setFocus(Qt::OtherFocusReason);
}

// The focus is parked last, after the actions have been updated, since an update may enable or
// disable controls. Only the top-most applet reports to the view that it has been shown.
void TOVAppletForm::AfterFormIsVisible() {
  TOVCompoundForm::AfterFormIsVisible();
  if (IsTopMostApplet())
    if (ComPtr<IOVViewForm> view = GetViewForm()) view->AppletHasBeenShown(ContainedInterface().get());
  CallActionUpdates();
  ParkFocus();
}

// Updates every action among the form's components at once, so that their state is right when the
// form appears.
void TOVAppletForm::CallActionUpdates() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* action = dynamic_cast<TBasicAction*>(Components(i))) action->Update();
}

// Can only turn a yes into a no. If the base class already refuses, the browser is not asked;
// otherwise closing is refused until the browser has completed its startup.
void TOVAppletForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVCompoundForm::FormCloseQuery(sender, canClose);
  if (!canClose) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && !browser->Get_StartupCompleted()) canClose = false;
}

// Releases the references handed out in AfterConstruction. They point at an inner object of this
// form's own controller, so keeping them would tie the controller to the form's components beyond
// closing.
void TOVAppletForm::BeforeClose() {
  TOVCompoundForm::BeforeClose();
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* proxy = dynamic_cast<TOVControlProxy*>(Components(i))) proxy->ButtonManager.Reset();
}

// Handles the two messages that the inner object posts, one on receiving the browser focus and one
// for a simulated preferences change. Neither is passed on to the base class.
void TOVAppletForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_OVSETDUMMYFOCUS:
      // The message was posted, so the form may have been hidden by the time it arrives.
      if (Shown()) ParkFocus();
      return;
    case WM_OVDOSIMULATEDUSERPREFSCHANGE: {
      // The form takes over the preferences first and then tells the contained forms, so they find
      // their container already changed.
      UserPreferencesChange();
      OleVariant unassigned;
      NotifyContained(COVUserPreferencesChangeCode, unassigned);
      return;
    }
  }
  TOVCompoundForm::WndProc(message);
}

// Runs the applet's AutoTest with the argument 1 and discards its Boolean answer; only an
// exception gets through to the test.
void TOVAppletForm::AutoTestTestExecute() { AutoTest(1); }

// ---- verbs

OleVariant TOVAppletForm::ExecutePlugInVerbIntoViewByGUID(const QString& verbGUID, int32_t position) {
  // Runs the verb with the whole nest shown as busy. The overload below differs only in handing
  // the extra information to the browser.
  return WhileBusy([&] {
    return GetBrowserForm()->ExecutePlugInVerbIntoView(verbGUID, GetFormControlerInterface(), position);
  });
}

OleVariant TOVAppletForm::ExecutePlugInVerbIntoViewByGUID(const QString& verbGUID, int32_t position,
                                                          const OleVariant& infos) {
  return WhileBusy([&] {
    return GetBrowserForm()->ExecutePlugInVerbIntoViewWithInfos(verbGUID, GetFormControlerInterface(), position,
                                                                 infos);
  });
}

// Pairs StartBusy with one EndBusy on both ways out. Without the catch, a throwing call would
// leave the nest busy; the exception is passed on unchanged after the state is restored.
OleVariant TOVAppletForm::WhileBusy(const std::function<OleVariant()>& call) {
  StartBusy();
  OleVariant result;
  try {
    result = call();
  } catch (...) {
    EndBusy();
    throw;
  }
  EndBusy();
  return result;
}

// ---- context

void TOVAppletForm::SaveContext(TRegistry& registry) {
  // The contained forms get a path instead of the registry object, so each opens its own key. Two
  // forms under the path Ctx use Ctx\Applet_1 and Ctx\Applet_2.
  TOVCompoundForm::SaveContext(registry);
  int n = 0;
  for (const ComPtr<IOVContainedForm>& form : ContainedForms())
    OleCheck(form->SaveContext(registry.CurrentPath() + QStringLiteral("\\Applet_") + QString::number(++n)));
}

void TOVAppletForm::LoadContext(TRegistry& registry) {
  // The keys carry only a position, not a name. Loading therefore finds the right data only if the
  // contained forms are connected in the same order as when they were saved.
  TOVCompoundForm::LoadContext(registry);
  int n = 0;
  for (const ComPtr<IOVContainedForm>& form : ContainedForms())
    OleCheck(form->LoadContext(registry.CurrentPath() + QStringLiteral("\\Applet_") + QString::number(++n)));
}

// ---- applet tool alignment

void TOVAppletForm::Loaded() {
  TOVCompoundForm::Loaded();
  BuildToolLists();
}

// Runs once, whichever of Loaded and AfterConstruction comes first. A tool added later, or moved
// to another edge, is not taken into the lists.
void TOVAppletForm::BuildToolLists() {
  if (ToolListsBuilt) return;
  ToolListsBuilt = true;
  LeftTools = std::make_unique<TAppletToolList>();
  TopTools = std::make_unique<TAppletToolList>();
  RightTools = std::make_unique<TAppletToolList>();
  BottomTools = std::make_unique<TAppletToolList>();
  for (int i = 0; i < ControlCount(); ++i) {
    auto* tool = dynamic_cast<TOVAppletTool*>(Controls(i));
    if (!tool) continue;
    TAppletToolList* list = nullptr;
    switch (tool->Align()) {
      case alLeft: list = LeftTools.get(); break;
      case alTop: list = TopTools.get(); break;
      case alRight: list = RightTools.get(); break;
      case alBottom: list = BottomTools.get(); break;
      default: break;
    }
    // Tools that are not aligned to an edge stay out. The visibility stored here is the starting
    // point for NeedAppletToolAlign, so a tool that is visible from the start does not count as
    // newly shown.
    if (list) list->push_back({tool, tool->Visible()});
  }
  SortControlList(*LeftTools, alLeft);
  SortControlList(*RightTools, alRight);
  SortControlList(*TopTools, alTop);
  SortControlList(*BottomTools, alBottom);
}

// Sorts upward by the edge the tools are aligned to. Right tools at Left 200, Width 50 and Left
// 250, Width 40 have the keys 250 and 290, so the last entry is the outermost. In the left and top
// lists the outermost tool is the first entry.
void TOVAppletForm::SortControlList(TAppletToolList& list, TAlign align) {
  const auto key = [align](const TAppletToolEntry& entry) {
    TOVAppletTool* tool = entry.Tool;
    switch (align) {
      case alRight: return tool->Left() + tool->Width();
      case alTop: return tool->Top();
      case alBottom: return tool->Top() + tool->Height();
      default: return tool->Left();
    }
  };
  std::sort(list.begin(), list.end(),
            [&](const TAppletToolEntry& a, const TAppletToolEntry& b) { return key(a) < key(b); });
}

// Answers true once for each appearance: the call also stores the current visibility, so asking
// again gives false. Hiding a tool is recorded but does not ask for an alignment.
bool TOVAppletForm::NeedAppletToolAlign() {
  if (!ToolListsBuilt) return false;
  bool changed = false;
  for (TAppletToolList* list : {LeftTools.get(), TopTools.get(), RightTools.get(), BottomTools.get()})
    for (TAppletToolEntry& entry : *list) {
      const bool visible = entry.Tool->Visible();
      if (visible && !entry.Visible) changed = true;
      // Runs for every entry, even after a change has been found. Leaving the loop early would
      // report the remaining new tools again at the next pass.
      entry.Visible = visible;
    }
  return changed;
}

namespace {

// Takes excess from the shown tools of each list, walked from its last entry.
void ShrinkTools(int excess, std::initializer_list<TAppletToolList*> lists, bool widths) {
  // The excess is shared by all the lists. With 70 to take and widths of 50 and 40 in one list,
  // the last tool goes from 40 to 0 and the one before it from 50 to 20; lists that follow are
  // left alone.
  for (TAppletToolList* list : lists)
    for (auto entry = list->rbegin(); entry != list->rend() && excess > 0; ++entry) {
      TOVAppletTool* tool = entry->Tool;
      if (!IsShown(tool)) continue;
      const int size = widths ? tool->Width() : tool->Height();
      const int given = std::min(size, excess);
      if (widths)
        tool->SetWidth(size - given);
      else
        tool->SetHeight(size - given);
      excess -= given;
    }
}

// Gives spare room back to the shown tools below their user size, walked
// from each list's first entry.
void GrowTools(int spare, std::initializer_list<TAppletToolList*> lists, bool widths) {
  // The reverse of ShrinkTools, with the user size as the limit. With 30 to spare and two tools
  // lacking 20 and 25, the first gets its 20 and the second the remaining 10.
  for (TAppletToolList* list : lists)
    for (auto entry = list->begin(); entry != list->end() && spare > 0; ++entry) {
      TOVAppletTool* tool = entry->Tool;
      if (!IsShown(tool)) continue;
      const int size = widths ? tool->Width() : tool->Height();
      const int deficit = (widths ? tool->UserWidth() : tool->UserHeight()) - size;
      if (deficit <= 0) continue;
      const int given = std::min(spare, deficit);
      if (widths)
        tool->SetWidth(size + given);
      else
        tool->SetHeight(size + given);
      spare -= given;
    }
}

// Only a test whether growing is worth a try. It counts hidden tools as well, but GrowTools skips
// those.
bool AnyBelowUserSize(std::initializer_list<TAppletToolList*> lists, bool widths) {
  for (TAppletToolList* list : lists)
    for (const TAppletToolEntry& entry : *list)
      if (widths ? entry.Tool->Width() < entry.Tool->UserWidth() : entry.Tool->Height() < entry.Tool->UserHeight())
        return true;
  return false;
}

}  // namespace

// The applet's own pass has three steps: measure the room left in the middle, shrink or grow the
// tools to suit, then place them along their edges in list order. The platform's pass always
// follows and does the final alignment.
void TOVAppletForm::AlignControls(TControl* control, TRect& rect) {
  if (NeedAppletToolAlign()) {
    // A copy, because the platform's pass below must start from the full rectangle.
    TRect r = rect;
    // Takes off every shown edge control, not just the tools. From a width of 345, a left control
    // of 100 and a right one of 80 leave the range 100 to 265. The result may turn negative, and
    // the next test relies on that.
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (!IsShown(c)) continue;
      switch (c->Align()) {
        case alLeft: r.Left += c->Width(); break;
        case alRight: r.Right -= c->Width(); break;
        case alTop: r.Top += c->Height(); break;
        case alBottom: r.Bottom -= c->Height(); break;
        default: break;
      }
    }
    if (r.Width() <= 0 || r.Height() <= 0) {
      // The overlap is the amount to take away: Left 200 and Right 180 give an excess of 20. The
      // right tools give way before the left ones, and below, the bottom tools before the top
      // ones.
      if (r.Left >= r.Right) ShrinkTools(r.Left - r.Right, {RightTools.get(), LeftTools.get()}, true);
      if (r.Top >= r.Bottom) ShrinkTools(r.Top - r.Bottom, {BottomTools.get(), TopTools.get()}, false);
    } else {
      // Reached only when both directions have room left, so the spare width and height are
      // positive here. Tools get back only what an earlier shrinking took from their user size.
      if (AnyBelowUserSize({LeftTools.get(), RightTools.get()}, true))
        GrowTools(r.Right - r.Left, {LeftTools.get(), RightTools.get()}, true);
      if (AnyBelowUserSize({TopTools.get(), BottomTools.get()}, false))
        GrowTools(r.Bottom - r.Top, {TopTools.get(), BottomTools.get()}, false);
    }
    // Places the left tools one after another from 0: widths of 100 and 60 give the positions 0
    // and 100.
    int x = 0;
    for (TAppletToolEntry& entry : *LeftTools) entry.Tool->SetLeft(x), x += entry.Tool->Width();
    // Works inward from the last pixel. With Right at 345, x starts at 344; a tool of width 80
    // goes to 265, and the next one, of width 50, to 215. The bottom tools are placed by the same
    // arithmetic.
    x = rect.Right - 1;
    for (auto entry = RightTools->rbegin(); entry != RightTools->rend(); ++entry)
      entry->Tool->SetLeft(x - entry->Tool->Width() + 1), x -= entry->Tool->Width();
    int y = 0;
    for (TAppletToolEntry& entry : *TopTools) entry.Tool->SetTop(y), y += entry.Tool->Height();
    y = rect.Bottom - 1;
    for (auto entry = BottomTools->rbegin(); entry != BottomTools->rend(); ++entry)
      entry->Tool->SetTop(y - entry->Tool->Height() + 1), y -= entry->Tool->Height();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (IsShown(c) && c->Align() == alClient) c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
  }
  TOVCompoundForm::AlignControls(control, rect);
}

// ---- TOVAppletFormInnerObject

TOVAppletForm* TOVAppletFormInnerObject::GetAppletForm() const {
  // A missing form gives null, which the helpers below treat as a form that is gone; a form of
  // another class is a programming error and throws. The cast at the end is covered by this check.
  TOVContainedForm* form = GetContainedForm();
  if (form && !dynamic_cast<TOVAppletForm*>(form)) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  return static_cast<TOVAppletForm*>(form);
}

// Runs the body on the applet, or answers with the given neutral value when the form is gone. The
// explicit return type makes both branches convert to the same type.
template <class R, class F>
R TOVAppletFormInnerObject::WithApplet(R none, F&& body) {
  return SafeCall([&]() -> R {
    TOVAppletForm* form = GetAppletForm();
    return form ? body(form) : none;
  });
}

// The variant for calls without a result: with the form gone, the call does nothing.
template <class F>
void TOVAppletFormInnerObject::WithApplet(F&& body) {
  SafeCall([&] {
    if (TOVAppletForm* form = GetAppletForm()) body(form);
  });
}

HRESULT TOVAppletFormInnerObject::ReceiveBrowserFocus() {
  TOVAppletForm* form = GetAppletForm();
  // Read before the base call, which may change it. An applet that already had the focus returns
  // early below, so the view is not told twice and the focus is not parked again.
  const bool wasFocused = form && form->HasBrowserFocus;
  const HRESULT result = TOVCompoundFormInnerObject::ReceiveBrowserFocus();
  if (result < 0 || wasFocused) return result;
  return Guard([&](TOVContainedForm* contained) {
    auto* applet = static_cast<TOVAppletForm*>(contained);
    if (!applet) return;
    // The button must sit directly on the applet. The message is posted, not sent, so the focus
    // moves only after the present focus handling has finished; WndProc then parks it.
    if (applet->DummyFocusButton() && applet->DummyFocusButton()->Parent() == applet)
      PostMessage(applet->Handle(), WM_OVSETDUMMYFOCUS);
    int32_t containerType = 0;
    ComPtr<IOVContainedForm> container = applet->ContainerForm.Query<IOVContainedForm>();
    // Only an applet that sits directly in a view reports to it. For one inside another applet or
    // a dialog, the type differs and nothing is sent.
    if (container && container->Get_FormType(containerType) >= 0 && containerType == FormTypeView)
      if (ComPtr<IOVViewForm> view = container.Query<IOVViewForm>())
        view->AppletReceivedFocus(applet->ContainedInterface().get());
  });
}

// Mirrors ReceiveBrowserFocus, but without a test whether the applet had the focus: every
// successful call is reported to the view.
HRESULT TOVAppletFormInnerObject::LoseBrowserFocus() {
  const HRESULT result = TOVCompoundFormInnerObject::LoseBrowserFocus();
  if (result < 0) return result;
  return Guard([&](TOVContainedForm* contained) {
    auto* applet = static_cast<TOVAppletForm*>(contained);
    if (!applet) return;
    int32_t containerType = 0;
    ComPtr<IOVContainedForm> container = applet->ContainerForm.Query<IOVContainedForm>();
    if (container && container->Get_FormType(containerType) >= 0 && containerType == FormTypeView)
      if (ComPtr<IOVViewForm> view = container.Query<IOVViewForm>())
        view->AppletLostFocus(applet->ContainedInterface().get());
  });
}

void TOVAppletFormInnerObject::ToolbarButtonClick(int32_t cookie, bool down) {
  WithApplet([&](TOVAppletForm* form) { form->ToolbarButtonClick(cookie, down); });
}

void TOVAppletFormInnerObject::ActivateApplet() {
  WithApplet([](TOVAppletForm* form) { form->ActivateApplet(); });
}

bool TOVAppletFormInnerObject::Get_LockChannelCaller() {
  // Reads this form's own field without going up the nest. GetLockChannelCaller of a nested applet
  // ends here, on the top-most applet, whose field is the one that counts.
  return WithApplet(false, [](TOVAppletForm* form) { return form->LockChannelCaller; });
}

void TOVAppletFormInnerObject::Set_LockChannelCaller(bool value) {
  WithApplet([&](TOVAppletForm* form) { form->LockChannelCaller = value; });
}

bool TOVAppletFormInnerObject::Get_Isolated() {
  // The neutral value is true here, unlike in the neighbouring getters: an applet whose form is
  // gone counts as isolated.
  return WithApplet(true, [](TOVAppletForm* form) { return form->GetIsolated(); });
}

void TOVAppletFormInnerObject::Set_Isolated(bool value) {
  WithApplet([&](TOVAppletForm* form) { form->SetIsolated(value); });
}

bool TOVAppletFormInnerObject::Get_IsolationToggleEnabled() {
  return WithApplet(false, [](TOVAppletForm* form) { return form->GetIsolationToggleEnabled(); });
}

void TOVAppletFormInnerObject::Set_IsolationToggleEnabled(bool value) {
  WithApplet([&](TOVAppletForm* form) { form->SetIsolationToggleEnabled(value); });
}

bool TOVAppletFormInnerObject::Get_Constructed() {
  return WithApplet(false, [](TOVAppletForm* form) { return form->Constructed; });
}

void TOVAppletFormInnerObject::Set_Constructed(bool value) {
  WithApplet([&](TOVAppletForm* form) { form->Constructed = value; });
}

// A nested applet sends the request up, so the change starts at the top-most form and reaches the
// whole nest from there. Being posted, it takes effect only after this call has returned.
void TOVAppletFormInnerObject::SimulateUserPreferencesChange() {
  WithApplet([](TOVAppletForm* form) {
    if (form->IsTopMostApplet())
      PostMessage(form->Handle(), WM_OVDOSIMULATEDUSERPREFSCHANGE);
    else
      form->TopMostCompoundForm(false).Query<IOVAppletForm>()->SimulateUserPreferencesChange();
  });
}

bool TOVAppletFormInnerObject::AutoTest(int32_t x) {
  return WithApplet(false, [&](TOVAppletForm* form) { return form->AutoTest(x); });
}

bool TOVAppletFormInnerObject::Get_NeedsRefreshing() {
  return WithApplet(false, [](TOVAppletForm* form) { return form->GetNeedsRefreshing(); });
}

void TOVAppletFormInnerObject::Set_NeedsRefreshing(bool value) {
  WithApplet([&](TOVAppletForm* form) { form->SetNeedsRefreshing(value); });
}

// Has no neutral answer: with the form gone, the getter and the setter below throw, where the
// other properties fall back to a default or do nothing.
bool TOVAppletFormInnerObject::Get_CanAddToCaption() {
  return SafeCall([&] {
    TOVAppletForm* form = GetAppletForm();
    if (!form) throw EInvalidOperation(QStringLiteral("The applet form is gone"));
    return form->GetCanAddToCaption();
  });
}

void TOVAppletFormInnerObject::Set_CanAddToCaption(bool value) {
  SafeCall([&] {
    TOVAppletForm* form = GetAppletForm();
    if (!form) throw EInvalidOperation(QStringLiteral("The applet form is gone"));
    form->SetCanAddToCaption(value);
  });
}

// ---- TOVAppletButtonManagerInnerObject

template <class F>
auto TOVAppletButtonManagerInnerObject::WithForm(F&& body) {
  // Finds the form through the controller at every call and keeps no pointer to it. Both a missing
  // form and one that is no applet throw, so no button call is silently lost at this point; the
  // body's return type becomes that of the helper.
  return SafeCall([&] {
    TOVContainerForm* form = Controler() ? Controler()->ControledForm() : nullptr;
    if (!form) throw EInvalidOperation(QStringLiteral("The applet form is gone"));
    auto* applet = dynamic_cast<TOVAppletForm*>(form);
    if (!applet) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return body(applet);
  });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButton(int32_t cookie, TOleBool visible, TOleBool enabled,
                                                         TOleBool down) {
  // Converts here because the form's method takes bools. The single-state setters below hand the
  // OLE Boolean on and leave the conversion to the form.
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButton(cookie, visible != 0, enabled != 0, down != 0); });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButtonVisibleState(int32_t cookie, TOleBool state) {
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButtonVisibleState(cookie, state); });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButtonEnabledState(int32_t cookie, TOleBool state) {
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButtonEnabledState(cookie, state); });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButtonDownState(int32_t cookie, TOleBool state) {
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButtonDownState(cookie, state); });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButtonHint(int32_t cookie, const QString& hint) {
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButtonHint(cookie, hint); });
}

TOleBool TOVAppletButtonManagerInnerObject::GetToolbarButtonVisibleState(int32_t cookie) {
  // The form has already normalized the answer to -1 or 0, so it is returned as it is.
  return WithForm([&](TOVAppletForm* form) { return form->GetToolbarButtonVisibleState(cookie); });
}

TOleBool TOVAppletButtonManagerInnerObject::GetToolbarButtonEnabledState(int32_t cookie) {
  return WithForm([&](TOVAppletForm* form) { return form->GetToolbarButtonEnabledState(cookie); });
}

TOleBool TOVAppletButtonManagerInnerObject::GetToolbarButtonDownState(int32_t cookie) {
  return WithForm([&](TOVAppletForm* form) { return form->GetToolbarButtonDownState(cookie); });
}

QString TOVAppletButtonManagerInnerObject::GetToolbarButtonHint(int32_t cookie) {
  return WithForm([&](TOVAppletForm* form) { return form->GetToolbarButtonHint(cookie); });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButtonBitmap(int32_t cookie, const QString& bitmapName) {
  // Two kinds of failure differ here: a form that is gone throws, while a form without a view
  // ignores the call.
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButtonBitmap(cookie, bitmapName); });
}

QString TOVAppletButtonManagerInnerObject::GetToolbarButtonCaption(int32_t cookie) {
  return WithForm([&](TOVAppletForm* form) { return form->GetToolbarButtonCaption(cookie); });
}

void TOVAppletButtonManagerInnerObject::SetToolbarButtonCaption(int32_t cookie, const QString& caption) {
  WithForm([&](TOVAppletForm* form) { form->SetToolbarButtonCaption(cookie, caption); });
}
