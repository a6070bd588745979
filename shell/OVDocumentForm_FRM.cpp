#include "shell/OVDocumentForm_FRM.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QTabBar>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVConnectionPoints_O.h"
#include "framework/OVCommonMsg_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "framework/OVViewForm_FRM.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/com/ComTypes.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVShellDialogs_FRM.h"

namespace {

// The document builds its controls in code.
const TFormResourceRegistration documentFormResource(TOVDocumentForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetBounds(0, 0, 500, 350);
});

constexpr int32_t SRenameView = 11029;
constexpr int32_t SNoViewInDocument = 11063;
constexpr int GUIDLength = 38;

void Notice(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

QString Untitled() { return ShellMsg(COVMsgUntitled); }

int32_t TypeOfForm(IOVContainedForm* form) {
  int32_t type = 0;
  return form && form->Get_FormType(type) >= 0 ? type : 0;
}

QString NameOfForm(IOVContainedForm* form) {
  QString name;
  OleCheck(form->Get_ContainedFormName(name));
  return name;
}

QString InstanceGUIDOfForm(IOVContainedForm* form) {
  QString guid;
  OleCheck(form->Get_InstanceGUID(guid));
  return guid;
}

bool IsFormDocked(IOVContainedForm* form) {
  bool docked = true;
  OleCheck(form->Get_Docked(docked));
  return docked;
}

bool HoldsContainedForm(IOVContainedForm* view) {
  TOVConnectionIterator forms(view, uuidof<IOVContainedForm>());
  return bool(forms.Next());
}

TSpeedButton* NewBarButton(TComponent* owner, QWidget* parent, const QString& name, int left, const QString& hint) {
  auto* button = new TSpeedButton(owner, parent);
  button->SetName(name);
  button->SetBounds(left, 2, 14, 14);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->SetFlat(true);
  return button;
}

bool IsAppletToolTree(TObject* source) {
  auto* tree = dynamic_cast<TComponent*>(source);
  return tree && tree->ClassName() == QLatin1String("TOVTreeView") && tree->Name() == QLatin1String("AppletToolTreeView");
}

}  // namespace

QString DocumentRegistryKey(const QString& name) {
  if (name.isEmpty()) return {};
  QString escaped = name;
  escaped.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char('\\'), QStringLiteral("%5C"));
  if (escaped.count(QLatin1Char('.')) == escaped.size()) escaped.replace(QLatin1Char('.'), QStringLiteral("%2E"));
  return ClientRegistryKey + QStringLiteral("\\Documents\\") + escaped;
}

// ---- construction and the hooks

TOVDocumentForm::TOVDocumentForm(const TOVDocumentFormArgs& args)
    : TOVContainedForm(TOVContainedFormArgs{args.Name, args.Container, {}, 0, {}}),
      DocumentChannel(GUIDToString(CreateGUID())),
      ReadOnly(args.ReadOnly),
      ReadOnlyToggleEnabled(!args.ReadOnly) {
  FormType = FormTypeDocument;
  SetAppWindow(true);  // a floating document has its own taskbar button
  SetBorderStyle(bsSizeToolWin);

  ViewManagementPanel = new TRzPanel(this, this);
  ViewManagementPanel->SetName(QStringLiteral("ViewManagementPanel"));
  ViewManagementPanel->SetCaption({});
  ViewManagementPanel->SetBorderOuter(fsNone);
  ViewManagementPanel->SetHeight(18);
  ViewManagementPanel->SetAlign(alBottom);
  QWidget* bar = ViewManagementPanel->Widget();
  NewViewSpeedButton = NewBarButton(this, bar, QStringLiteral("NewViewSpeedButton"), 2, QStringLiteral("Create View"));
  NewViewSpeedButton->OnClick = [this](TObject*) { NewView(Untitled()); };
  DeleteViewSpeedButton =
      NewBarButton(this, bar, QStringLiteral("DeleteViewSpeedButton"), 18, QStringLiteral("Delete View"));
  DeleteViewSpeedButton->OnClick = [this](TObject*) { DeleteCurrentView(); };
  UnDockSpeedButton = NewBarButton(this, bar, QStringLiteral("UnDockSpeedButton"), 34, QStringLiteral("Undock View"));
  UnDockSpeedButton->OnClick = [this](TObject*) { UnDockCurrentView(); };
  DockDocumentSpeedButton =
      NewBarButton(this, bar, QStringLiteral("DockDocumentSpeedButton"), 50, QStringLiteral("Dock Document"));
  DockDocumentSpeedButton->OnClick = [this](TObject*) { SetDocked(true); };
  DockDocumentSpeedButton->SetVisible(false);
  DragInNewViewPanel = new TRzPanel(this, bar);
  DragInNewViewPanel->SetName(QStringLiteral("DragInNewViewPanel"));
  DragInNewViewPanel->SetCaption(QStringLiteral("New View"));
  DragInNewViewPanel->SetBorderOuter(fsGroove);
  DragInNewViewPanel->SetBounds(68, 1, 80, 16);
  DragInNewViewPanel->SetHint(QStringLiteral("Drop an applet here to create a new view."));
  DragInNewViewPanel->SetShowHint(true);
  DragInNewViewPanel->OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state,
                                          bool& accept) { DragInNewViewPanelDragOver(sender, source, x, y, state, accept); };
  DragInNewViewPanel->OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) {
    DragInNewViewPanelDragDrop(sender, source, x, y);
  };

  ViewsPageControl = new TPageControl(this, this);
  ViewsPageControl->SetName(QStringLiteral("ViewsPageControl"));
  ViewsPageControl->SetAlign(alClient);
  ViewsPageControl->SetTabsAtBottom(true);
  ViewsPageControl->SetHotTrack(true);
  ViewsPageControl->OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state,
                                        bool& accept) { ViewsPageControlDragOver(sender, source, x, y, state, accept); };
  QObject::connect(ViewsPageControl->TabBar(), &QTabBar::tabBarDoubleClicked, this,
                   [this](int index) { ViewsTabDoubleClick(index); });
  CreateMasterDeletionTimer();
}

void TOVDocumentForm::CreateInnerObjects() { new TOVDocumentFormInnerObject(FormControler()); }

TWinControl* TOVDocumentForm::GetContainedFormWinControlByType(int32_t formType) {
  return formType == FormTypeView ? ViewsPageControl : nullptr;
}

QString TOVDocumentForm::GetDocumentRegistryKey() { return DocumentRegistryKey(ContainedFormName); }
QString TOVDocumentForm::GetDocumentTitle() { return ContainedFormName; }
QString TOVDocumentForm::GetDocumentInfo() { return {}; }
QString TOVDocumentForm::GetClassNameForID(int32_t classID) {
  return classID == -1 ? QString() : QString::number(classID);
}

QStringList TOVDocumentForm::CommandLineArguments() { return QCoreApplication::arguments(); }

void TOVDocumentForm::AfterFormIsVisible() {
  TOVContainedForm::AfterFormIsVisible();
  RefreshTitle();
  OleCheck(InterfaceOf<IOVContainedForm>()->LoadContext(GetDocumentRegistryKey()));
  Broadcast(COVReconnectDetailsChannel, OleVariant(QString()));
  Broadcast(COVReconnectChildDataAppletsChannel, OleVariant(QString()));
  PostMessage(Handle(), WM_OVDOCUMENTAFTERVISIBLE);
  IsShown = true;
}

void TOVDocumentForm::WMAfterShow() {
  if (!Docked) OleCheck(InterfaceOf<IOVContainedForm>()->SetFocus());
  UndockedViewsToTop();
}

void TOVDocumentForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_OVZONEDROP: WMZoneDrop(); return;
    case WM_OVDOCUMENTAFTERVISIBLE: WMAfterShow(); return;
  }
  TOVContainedForm::WndProc(message);
}

void TOVDocumentForm::BeforeDestruction() {
  // A main window that goes frees its documents itself, after closing them.
  if (!ComponentState().testFlag(csDestroying) && ContainerForm)
    if (ComPtr<IOVContainedForm> self = ContainedInterface(); self && ContainerForm->IsContainerFor(ContainerForm.get(), self.get())) {
      ComPtr<IOVContainerForm> container;
      self->DoUnregisterFromContainer(container);
    }
  ReleaseVirtualMasters();
  TOVContainedForm::BeforeDestruction();
}

void TOVDocumentForm::AfterRegistrationWithContainer() {
  TOVContainedForm::AfterRegistrationWithContainer();
  if (GetBrowserForm())
    GetBroadcastService()->ConnectToChannel(DocumentChannel, InterfaceOf<IOVBroadcastSubscriber>().get());
}

void TOVDocumentForm::BeforeUnregistrationFromContainer() {
  if (GetBrowserForm())
    GetBroadcastService()->DisconnectFromChannel(DocumentChannel, InterfaceOf<IOVBroadcastSubscriber>().get());
  TOVContainedForm::BeforeUnregistrationFromContainer();
}

void TOVDocumentForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVContainedForm::ReceiveBroadcast(channel, sender, data);
  if (channel != DocumentChannel) return;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    browser->DocumentReadOnlyChanged(GetFormControlerInterface(), data.ToBool());
}

void TOVDocumentForm::Refresh() {
  TOVContainedForm::Refresh();
  RefreshTitle();
}

void TOVDocumentForm::RefreshTitle() {
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->RefreshDocumentTitle();
}

// ---- views

std::vector<ComPtr<IOVContainedForm>> TOVDocumentForm::Views() {
  std::vector<ComPtr<IOVContainedForm>> views;
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(sink);
    if (TypeOfForm(form.get()) == FormTypeView) views.push_back(form);
  });
  return views;
}

ComPtr<IOVContainedForm> TOVDocumentForm::ViewOfPage(int index) const {
  if (index < 0 || index >= ViewsPageControl->PageCount()) return {};
  return GetContainedFormByCookie(ViewsPageControl->Pages(index)->Tag());
}

bool TOVDocumentForm::OwnsView(IOVContainedForm* view) { return CookieOf(view) != 0; }

TOVViewForm* TOVDocumentForm::CreateView(const QString& name) {
  TOVViewForm* view = TOVForm::Create<TOVViewForm>(TOVContainedFormArgs{name, InterfaceOf<IOVContainerForm>(), {}, 0, {}});
  view->Show();
  return view;
}

ComPtr<IOVViewForm> TOVDocumentForm::NewView(const QString& name) {
  ComPtr<IOVViewForm> result;
  CreateView(name)->FormControler()->QueryInterface(uuidof<IOVViewForm>(), result.OutPtr());
  return result;
}

ComPtr<IOVViewForm> TOVDocumentForm::CurrentView() {
  const std::vector<ComPtr<IOVContainedForm>> views = Views();
  if (views.empty()) return {};
  if (views.size() == 1) return views.front().Query<IOVViewForm>();
  // The view that holds the browser's focus, when it is one of this document's.
  ComPtr<IOVContainedForm> found;
  try {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IUnknown> focus = browser ? browser->Get_BrowserFocusForm() : nullptr;
    for (ComPtr<IOVContainedForm> form = focus ? QueryTo<IOVContainedForm>(focus.get()) : nullptr; form;) {
      if (TypeOfForm(form.get()) == FormTypeView) {
        found = form;
        break;
      }
      ComPtr<IOVContainerForm> container;
      if (form->Get_ContainerForm(container) < 0 || !container) break;
      form = container.Query<IOVContainedForm>();
    }
  } catch (const Exception&) {
    found.Reset();
  }
  if (found && OwnsView(found.get())) return found.Query<IOVViewForm>();
  ComPtr<IOVContainedForm> active = ViewOfPage(ViewsPageControl->ActivePageIndex());
  return active ? active.Query<IOVViewForm>() : nullptr;
}

ComPtr<IOVViewForm> TOVDocumentForm::GetEmptyView() {
  ComPtr<IOVViewForm> result;
  const QString untitled = Untitled();
  for (const ComPtr<IOVContainedForm>& view : Views())
    if (NameOfForm(view.get()) == untitled && !HoldsContainedForm(view.get())) {
      result = view.Query<IOVViewForm>();
      break;
    }
  if (!result) result = NewView(QString());
  SelectContainedFormByCookie(CookieOf(result.get()));
  return result;
}

void TOVDocumentForm::RenameView(IOVContainedForm* view, const QString& name) {
  OleCheck(view->Set_ContainedFormName(name));
  if (!IsFormDocked(view)) return;
  const int32_t cookie = CookieOf(view);
  for (int i = 0; i < ViewsPageControl->PageCount(); ++i)
    if (ViewsPageControl->Pages(i)->Tag() == cookie) ViewsPageControl->Pages(i)->SetCaption(name);
}

void TOVDocumentForm::AskViewName(IOVContainedForm* view, const QString& currentName) {
  TOVNewViewFormCallBack callback{currentName};
  auto* dialog = TOVForm::Create<TOVNewViewForm>(
      TOVContainedFormArgs{ShellMsg(SRenameView), QueryTo<IOVContainerForm>(GetFormControlerInterface()), {}, 0, {}});
  dialog->CallBack = &callback;
  const int answer = ShowModalAndFree(dialog);
  if (answer != mrOk) return;
  RenameView(view, callback.ViewName.isEmpty() ? Untitled() : callback.ViewName);
}

void TOVDocumentForm::RenameCurrentView() {
  ComPtr<IOVViewForm> view = CurrentView();
  if (!view) {
    Notice(ShellMsg(SNoViewInDocument));
    return;
  }
  AskViewName(view.get(), NameOfForm(view.get()));
}

void TOVDocumentForm::ViewsTabDoubleClick(int index) {
  if (index < 0 || index >= ViewsPageControl->PageCount()) return;
  if (ComPtr<IOVContainedForm> view = ViewOfPage(index))
    AskViewName(view.get(), ViewsPageControl->Pages(index)->Caption());
}

void TOVDocumentForm::UndockedViewsToTop() {
  ForEach(uuidof<IOVContainedForm>(), [](IUnknown* sink, bool&) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(sink);
    if (form && !IsFormDocked(form.get())) OleCheck(form->SetFocus());
  });
}

void TOVDocumentForm::DeleteCurrentView() {
  if (DeletingView || !IsShown) return;
  DeletingView = true;
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{DeletingView};
  if (ComPtr<IOVViewForm> view = CurrentView()) OleCheck(view->Close());
}

void TOVDocumentForm::UnDockCurrentView() {
  if (ComPtr<IOVContainedForm> view = ViewOfPage(ViewsPageControl->ActivePageIndex()))
    OleCheck(view->Set_Docked(false));
}

// ---- read-only mode

bool TOVDocumentForm::EnterReadOnlyMode() {
  if (!ReadOnlyToggleEnabled) return true;
  bool saveAll = false, canClose = true;
  OleCheck(InterfaceOf<IOVContainedForm>()->CloseQuery(saveAll, false, canClose));
  if (!canClose) return false;
  ReadOnly = true;
  Broadcast(DocumentChannel, OleVariant(true), true);
  return true;
}

bool TOVDocumentForm::LeaveReadOnlyMode() {
  if (ReadOnlyToggleEnabled) {
    ReadOnly = false;
    Broadcast(DocumentChannel, OleVariant(false), true);
  }
  return true;
}

// ---- dragging onto the document

bool TOVDocumentForm::IsAcceptedSource(TObject* source) const {
  return TOVViewForm::ExtractAppletCaptionBar(source) || IsAppletToolTree(source);
}

void TOVDocumentForm::ViewsPageControlDragOver(TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
  accept = false;  // only switches tabs, so that the drag reaches the views
  if (!IsAcceptedSource(source)) return;
  const int index = ViewsPageControl->IndexOfTabAt(x, y);
  if (index >= 0 && index != ViewsPageControl->ActivePageIndex()) ViewsPageControl->SetActivePageIndex(index);
}

void TOVDocumentForm::DragInNewViewPanelDragOver(TObject*, TObject* source, int, int, TDragState state, bool& accept) {
  accept = !DropPending && IsAcceptedSource(source);
  if (!accept) return;
  if (state == dsDragEnter) DragInNewViewPanel->SetColor(clYellow);
  if (state == dsDragLeave) DragInNewViewPanel->SetColor(clBtnFace);
}

void TOVDocumentForm::DragInNewViewPanelDragDrop(TObject*, TObject* source, int, int) {
  DragInNewViewPanel->SetColor(clBtnFace);
  DropPending = true;
  m_dropSource = dynamic_cast<QWidget*>(source);
  PostMessage(Handle(), WM_OVZONEDROP);
}

void TOVDocumentForm::WMZoneDrop() {
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{DropPending};
  auto* source = dynamic_cast<TObject*>(m_dropSource.data());  // nil when the dragged control has gone
  m_dropSource.clear();
  if (!source) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  if (TOVViewForm::ExtractAppletCaptionBar(source)) {
    TOVViewForm* view = CreateView(QString());
    view->FormDragDrop(view, source, 0, 0);  // moves the applet there
    return;
  }
  auto* tree = dynamic_cast<TOVTreeView*>(source);
  ComPtr<IOVAppletToolForm> tool = tree && tree->OwnerForm() ? tree->OwnerForm().Query<IOVAppletToolForm>() : nullptr;
  const QString verbGUID = tool ? tool->Get_SelectedVerbGUID() : QString();
  if (verbGUID.isEmpty()) Notice(QStringLiteral("Internal Error! Nul GUID in WMZoneDrop..."));
  if (!browser->IsVerbAvailable(verbGUID, GetFormControlerInterface())) {
    Notice(ShellMsg(SAppletCannotBeLaunched));
    return;
  }
  ComPtr<IOVViewForm> view = NewView(QString());
  const OleVariant result = browser->ExecuteVerb(verbGUID, view.get());
  ComPtr<IUnknown> created = result.ToUnknown();
  if (ComPtr<IOVContainedForm> applet = created ? created.Query<IOVContainedForm>() : nullptr)
    RenameView(view.get(), NameOfForm(applet.get()));
}

// ---- layout

void TOVDocumentForm::SaveLayout() {
  const QString key = GetDocumentRegistryKey();
  if (key.isEmpty()) return;
  try {
    // One transaction: a save that fails leaves the layout before it.
    RegistryTransaction(HKEY_CURRENT_USER, [&] {
      DeleteRegistryKeys(key);
      OleCheck(InterfaceOf<IOVContainedForm>()->SaveContext(key));
    });
  } catch (const std::exception& e) {
    Notice(QStringLiteral("Internal Error while saving document layout to registry!\r\r") +
                    QString::fromUtf8(e.what()));
  }
}

void TOVDocumentForm::SaveContext(TRegistry& registry) {
  TOVContainedForm::SaveContext(registry);
  QString ordering;
  for (int i = 0; i < ViewsPageControl->PageCount(); ++i)
    if (ComPtr<IOVContainedForm> view = ViewOfPage(i)) ordering += InstanceGUIDOfForm(view.get());
  registry.WriteString(QStringLiteral("ViewOrdering"), ordering);
  registry.WriteString(QStringLiteral("SelectedView"), QString::number(ViewsPageControl->ActivePageIndex()));
  const QString path = QStringLiteral("\\") + registry.CurrentPath();
  // Collected first: a failing save must not leave the walk of the registrations half done.
  std::vector<ComPtr<IOVContainedForm>> forms;
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool&) {
    if (ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(sink)) forms.push_back(form);
  });
  for (size_t n = 0; n < forms.size(); ++n) OleCheck(forms[n]->SaveContext(path + QStringLiteral("\\View_%1").arg(n + 1)));
  registry.WriteString(QStringLiteral("DocumentIsValid"), QStringLiteral("1"));
}

void TOVDocumentForm::LoadContext(TRegistry& registry) {
  TOVContainedForm::LoadContext(registry);
  if (registry.ReadString(QStringLiteral("DocumentIsValid")) != QLatin1String("1")) return;  // an unfinished save
  if (!FindCommandLineParam(QStringLiteral("Applet"), CommandLineArguments()).isEmpty()) return;
  const bool docked = registry.ReadString(QStringLiteral("Docked")) == QLatin1String("1");
  SetDocked(docked);
  if (!docked) PlaceFloating(registry);
  RestoreViews(registry);
  RestoreTabOrder(registry.ReadString(QStringLiteral("ViewOrdering")));
  const QString selected = registry.ReadString(QStringLiteral("SelectedView"));
  bool isNumber = false;
  const int index = selected.toInt(&isNumber);
  if (isNumber && index >= 0 && index < ViewsPageControl->PageCount()) ViewsPageControl->SetActivePageIndex(index);
}

void TOVDocumentForm::PlaceFloating(TRegistry& registry) {
  auto number = [&](const char* name) { return registry.ReadString(QString::fromLatin1(name)).toInt(); };
  const QRect bounds = FloatingBoundsOnScreen(number("Left"), number("Top"), number("Width"), number("Height"));
  SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

void TOVDocumentForm::RestoreViews(TRegistry& registry) {
  const QString path = QStringLiteral("\\") + registry.CurrentPath();
  const QStringList subkeys = registry.GetKeyNames();
  if (subkeys.isEmpty()) {
    NewView(Untitled());
    return;
  }
  for (const QString& subkey : subkeys) {
    const QString viewKey = path + QStringLiteral("\\") + subkey;
    TRegistry view;
    view.SetRootKey(HKEY_CURRENT_USER);
    const QString name = view.OpenKeyReadOnly(viewKey) ? view.ReadString(QStringLiteral("ContainedFormName")) : Untitled();
    OleCheck(NewView(name)->LoadContext(viewKey));
  }
}

void TOVDocumentForm::RestoreTabOrder(const QString& ordering) {
  int position = 0;
  for (int at = 0; at + GUIDLength <= ordering.size(); at += GUIDLength) {
    const QString guid = ordering.mid(at, GUIDLength);
    for (int i = 0; i < ViewsPageControl->PageCount(); ++i)
      if (ComPtr<IOVContainedForm> view = ViewOfPage(i); view && InstanceGUIDOfForm(view.get()) == guid) {
        ViewsPageControl->Pages(i)->SetPageIndex(position++);
        break;
      }
  }
}

// ---- TOVDocumentFormInnerObject

TOVDocumentForm* TOVDocumentFormInnerObject::GetControledForm() const {
  return dynamic_cast<TOVDocumentForm*>(GetContainedForm());
}

template <class R, class F>
R TOVDocumentFormInnerObject::WithDocument(R none, F&& body) {
  return SafeCall([&]() -> R {
    TOVDocumentForm* document = GetControledForm();
    return document ? R(body(document)) : none;
  });
}

HRESULT TOVDocumentFormInnerObject::Close() {
  if (TOVDocumentForm* document = GetControledForm()) document->SaveLayout();
  return TOVContainedFormInnerObject::Close();
}

HRESULT TOVDocumentFormInnerObject::Dock() {
  if (TOVDocumentForm* document = GetControledForm()) document->DockDocumentSpeedButton->SetVisible(false);
  return TOVContainedFormInnerObject::Dock();
}

HRESULT TOVDocumentFormInnerObject::UnDock() {
  const HRESULT result = TOVContainedFormInnerObject::UnDock();
  if (TOVDocumentForm* document = GetControledForm()) document->DockDocumentSpeedButton->SetVisible(true);
  return result;
}

template <class F>
void TOVDocumentFormInnerObject::WithDocument(F&& body) {
  SafeCall([&] {
    if (TOVDocumentForm* document = GetControledForm()) body(document);
  });
}

ComPtr<IOVViewForm> TOVDocumentFormInnerObject::NewView(const QString& name) {
  return WithDocument(ComPtr<IOVViewForm>(), [&](TOVDocumentForm* d) { return d->NewView(name); });
}
void TOVDocumentFormInnerObject::UndockedViewsToTop() {
  WithDocument([](TOVDocumentForm* d) { d->UndockedViewsToTop(); });
}
void TOVDocumentFormInnerObject::SelectView(IUnknown* view) {
  WithDocument([&](TOVDocumentForm* d) { d->SelectContainedFormByCookie(d->CookieOf(view)); });
}
void TOVDocumentFormInnerObject::RenameView(IOVContainedForm* view, const QString& name) {
  WithDocument([&](TOVDocumentForm* d) { d->RenameView(view, name); });
}
QString TOVDocumentFormInnerObject::Get_DocumentChannel() {
  return WithDocument(QString(), [](TOVDocumentForm* d) { return d->DocumentChannel; });
}
bool TOVDocumentFormInnerObject::EnterReadOnlyMode() {
  return WithDocument(false, [](TOVDocumentForm* d) { return d->EnterReadOnlyMode(); });
}
bool TOVDocumentFormInnerObject::LeaveReadOnlyMode() {
  return WithDocument(false, [](TOVDocumentForm* d) { return d->LeaveReadOnlyMode(); });
}
bool TOVDocumentFormInnerObject::Get_ReadOnly() {
  return WithDocument(false, [](TOVDocumentForm* d) { return d->ReadOnly; });
}
ComPtr<IOVViewForm> TOVDocumentFormInnerObject::GetEmptyView() {
  return WithDocument(ComPtr<IOVViewForm>(), [](TOVDocumentForm* d) { return d->GetEmptyView(); });
}
void TOVDocumentFormInnerObject::RefreshTitle() {
  WithDocument([](TOVDocumentForm* d) { d->RefreshTitle(); });
}
bool TOVDocumentFormInnerObject::Get_ReadOnlyToggleEnabled() {
  return WithDocument(false, [](TOVDocumentForm* d) { return d->ReadOnlyToggleEnabled; });
}
void TOVDocumentFormInnerObject::Refresh() {
  WithDocument([](TOVDocumentForm* d) { d->Refresh(); });
}
QString TOVDocumentFormInnerObject::Get_DocumentTitle() {
  return WithDocument(QString(), [](TOVDocumentForm* d) { return d->GetDocumentTitle(); });
}
QString TOVDocumentFormInnerObject::Get_DocumentInfo() {
  return WithDocument(QString(), [](TOVDocumentForm* d) { return d->GetDocumentInfo(); });
}
ComPtr<IOVViewForm> TOVDocumentFormInnerObject::Get_CurrentView() {
  return WithDocument(ComPtr<IOVViewForm>(), [](TOVDocumentForm* d) { return d->CurrentView(); });
}
void TOVDocumentFormInnerObject::DeleteCurrentView() {
  WithDocument([](TOVDocumentForm* d) { d->DeleteCurrentView(); });
}
void TOVDocumentFormInnerObject::UnDockCurrentView() {
  WithDocument([](TOVDocumentForm* d) { d->UnDockCurrentView(); });
}
void TOVDocumentFormInnerObject::DockAllViews() {
  WithDocument([](TOVDocumentForm* d) { d->DockContainedFormsByType(FormTypeView); });
}
void TOVDocumentFormInnerObject::RenameCurrentView() {
  WithDocument([](TOVDocumentForm* d) { d->RenameCurrentView(); });
}
QString TOVDocumentFormInnerObject::GetClassName(int32_t classID) {
  return WithDocument(QString(), [&](TOVDocumentForm* d) { return d->GetClassNameForID(classID); });
}

void TOVDocumentFormInnerObject::DeleteVirtualMaster(const QString& masterGUID) {
  WithDocument([&](TOVDocumentForm* d) { d->DeleteVirtualMaster(masterGUID); });
}
void TOVDocumentFormInnerObject::DeleteAllVirtualMasters() {
  WithDocument([](TOVDocumentForm* d) { d->DeleteAllVirtualMasters(); });
}
QString TOVDocumentFormInnerObject::CreateVirtualMaster() {
  return WithDocument(QString(), [](TOVDocumentForm* d) { return d->CreateVirtualMaster(); });
}
void TOVDocumentFormInnerObject::AddToVirtualMaster(const QString& masterGUID, const QString& key, int32_t op,
                                                    const OleVariant& value) {
  WithDocument([&](TOVDocumentForm* d) { d->AddToVirtualMaster(masterGUID, key, op, value); });
}
ComPtr<IUnknown> TOVDocumentFormInnerObject::OpenVirtualMasterDetail(const QString& masterGUID,
                                                                    const QString& detail) {
  return WithDocument(ComPtr<IUnknown>(),
                      [&](TOVDocumentForm* d) { return d->OpenVirtualMasterDetail(masterGUID, detail); });
}
bool TOVDocumentFormInnerObject::VirtualMasterExists(const QString& masterGUID) {
  return WithDocument(false, [&](TOVDocumentForm* d) { return d->VirtualMasterExists(masterGUID); });
}
void TOVDocumentFormInnerObject::DeleteVirtualMasterLater(const QString& masterGUID) {
  WithDocument([&](TOVDocumentForm* d) { d->DeleteVirtualMasterLater(masterGUID); });
}
ComPtr<IOVMasterData> TOVDocumentFormInnerObject::GetVirtualMaster(const QString& masterGUID) {
  return WithDocument(ComPtr<IOVMasterData>(), [&](TOVDocumentForm* d) { return d->GetVirtualMaster(masterGUID); });
}
