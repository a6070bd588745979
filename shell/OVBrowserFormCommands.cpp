// The main window's menus and commands.
//
// - Menus (`OVBrowserFormCommands.cpp`): `RegisterContainedForm`/`UnRegisterContainedForm` add and free a
//   document's seven items (File > Documents, the title bar's drop-down, Dock, Close, Save, Refresh, Read-Only; Tag
//   = the cookie, caption = display name made unique with " : 2", ...) after the menus' last separator; a shown
//   tool that unregisters gives way to its neighbour (the only one closes the explorer bar); a document freed
//   without closing unregisters in `BeforeDestruction`. The explorer bar is the splitter's left pane (open above
//   position 0, `ExplorerBarWidth` restores it); its title button shows the selected tool's verb glyph and name.
//   Full screen keeps flags, geometry, state and both bars. The application-wide event filter is the window's key
//   preview (F1 shows `HelpContext` through `ShowHelpContext`, the handler of platform/vcl/Help.h; other keys go to
//   `FormKeyDown`). Title bars use the controls library's `TOVComboButton` and `TOVLabel`. Tools > Macro is hidden
//   while the macro host is disabled.

// The main window's fixed menus, its per-document items, the explorer bar,
// full screen and its keys.

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVCommonMsg_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlInput.h"
#include "platform/vcl/Help.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/RzPanel.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"

namespace {

const QString ExplorerBarChannel = QStringLiteral("{7C355071-3095-11D3-8FF5-0008C70A56B5}");
const QString HintsNotification = QStringLiteral("{E80890B1-C8C5-11D1-9BAD-00805F4955AC}");
constexpr int32_t SBringToFront = 11023, SDockDocument = 11024, SCloseDocument = 11025, SSaveDocument = 11026,
                  SRefreshDocument = 11027, SToggleReadOnly = 11028;

int32_t TypeOf(IOVContainedForm* form) {
  int32_t type = 0;
  return form->Get_FormType(type) < 0 ? 0 : type;
}

// The index after the menu's last separator (0 without one).
int FirstDocumentItem(TMenuItem* menu) {
  for (int i = menu->Count() - 1; i >= 0; --i)
    if (menu->Items(i)->IsLine()) return i + 1;
  return 0;
}

// The shift state as IOVContainedForm::KeyDown takes it: shift, alt, control,
// left, middle and double bits.
int32_t KeyDownShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  const TShiftState state = ShiftStateOf(modifiers, buttons);
  int32_t shift = 0;
  for (const TShiftStateFlag flag : {ssShift, ssAlt, ssCtrl, ssLeft, ssMiddle, ssDouble})
    if (state.Contains(flag)) shift |= 1 << int(flag);
  return shift;
}

constexpr uint16_t VK_F5 = VK_F1 + 4, VK_F6 = VK_F1 + 5, VK_F7 = VK_F1 + 6;
constexpr int32_t ShiftBit = 1 << int(ssShift), AltBit = 1 << int(ssAlt), CtrlBit = 1 << int(ssCtrl);

}  // namespace

QString TOVBrowserForm::DocumentDisplayName(const QString& title) const {
  QStringList taken;
  for (int i = FirstDocumentItem(MFileDocuments); i < MFileDocuments->Count(); ++i)
    taken << MFileDocuments->Items(i)->Caption();
  QString name = title;
  for (int n = 2; taken.contains(name); ++n) name = title + QStringLiteral(" : %1").arg(n);
  return name;
}

void TOVBrowserForm::AddDocumentItems(IOVContainedForm* document, const QString& name) {
  const int32_t cookie = CookieOf(document);
  const std::pair<int32_t, std::function<void()>> commands[] = {
      {SBringToFront, [this, cookie] { SelectContainedFormByCookie(cookie); }},
      {SBringToFront, [this, cookie] { SelectContainedFormByCookie(cookie); }},
      {SDockDocument, [this, cookie] { OleCheck(GetContainedFormByCookie(cookie)->Set_Docked(true)); }},
      {SCloseDocument, [this, cookie] { CloseContainedFormByCookie(cookie); }},
      {SSaveDocument,
       [this, cookie] {
         bool saveAll = false, canClose = true;
         OleCheck(GetContainedFormByCookie(cookie)->CloseQuery(saveAll, false, canClose));
       }},
      {SRefreshDocument,
       [this, cookie] { RefreshDocument(GetContainedFormByCookie(cookie).Query<IOVDocumentForm>().get()); }},
      {SToggleReadOnly, [] {}},
  };
  for (size_t i = 0; i < DocumentMenus.size(); ++i) {
    auto* item = new TMenuItem(this);
    item->SetCaption(name);
    item->SetTag(cookie);
    item->SetHint(ShellFmtMsg(commands[i].first, VarArrayOf({OleVariant(name)})));
    if (DocumentMenus[i] == DocumentReadOnlyMenu) {
      item->OnClick = [this, item, cookie](TObject*) {
        item->SetChecked(!item->Checked());
        ComPtr<IOVDocumentForm> document = GetContainedFormByCookie(cookie).Query<IOVDocumentForm>();
        if (item->Checked()) document->EnterReadOnlyMode();
        else document->LeaveReadOnlyMode();
      };
    } else {
      item->OnClick = [command = commands[i].second](TObject*) { command(); };
    }
    DocumentMenus[i]->Add(item);
  }
}

void TOVBrowserForm::ContainedFormRegistered(IOVContainedForm* contained) {
  if (TypeOf(contained) == 1 && MultipleDocuments) {
    // A document registers while it is being made, before its IOVDocumentForm
    // answers: its title is still its name then.
    QString title;
    if (ComPtr<IOVDocumentForm> document = QueryTo<IOVDocumentForm>(contained)) title = document->Get_DocumentTitle();
    else OleCheck(contained->Get_ContainedFormName(title));
    const QString name = DocumentDisplayName(title);
    AddDocumentItems(contained, name);
    OleCheck(contained->Set_ContainedFormName(name));
    OleCheck(contained->Set_Caption(name));
  }
  SelectContainedFormByCookie(CookieOf(contained));
}

void TOVBrowserForm::ContainedFormUnregistering(IOVContainedForm* contained) {
  // The shown tool gives way to its neighbour while it is still one of the tools.
  if (SelectedCommonTool && SelectedCommonTool == CommonToolOf(contained)) SelectCommonTool(nullptr);
  // By cookie alone: a document on its way out may no longer answer its type.
  const int32_t cookie = CookieOf(contained);
  bool hadItems = false;
  for (TMenuItem* menu : DocumentMenus)
    for (int i = menu->Count() - 1; i >= FirstDocumentItem(menu); --i)
      if (menu->Items(i)->Tag() == cookie) {
        delete menu->Items(i);
        hadItems = true;
        break;
      }
  if (hadItems) ShowDocumentTitle(nullptr);
}

void TOVBrowserForm::ContainedFormUnregistered() {
  if (DocumentsPageControl->PageCount() == 0) DocumentTitlePanel->hide();
  else if (ComPtr<IOVDocumentForm> active = ActiveDocument()) ShowDocumentTitle(active.get());
}

void TOVBrowserForm::SetDocumentReadOnlyTick(int32_t cookie, bool readOnly) {
  for (int i = FirstDocumentItem(DocumentReadOnlyMenu); i < DocumentReadOnlyMenu->Count(); ++i)
    if (DocumentReadOnlyMenu->Items(i)->Tag() == cookie) DocumentReadOnlyMenu->Items(i)->SetChecked(readOnly);
}

void TOVBrowserForm::CloseAllDocuments() { CloseContainedFormsByType(1); }

void TOVBrowserForm::MFileDocumentsSaveAllClick() {
  bool saveAll = false;
  for (const ComPtr<IOVDocumentForm>& document : Documents()) {
    bool canClose = true;
    OleCheck(document->CloseQuery(saveAll, false, canClose));
  }
}

void TOVBrowserForm::RefreshDocument(IOVDocumentForm* document) {
  if (!document) return;
  document->Refresh();
  if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(GetFormControlerInterface()))
    broadcast->SendToChannel(COVRefreshDocumentChannel, GetFormControlerInterface(),
                             OleVariant(static_cast<IDispatch*>(document)), false);
}

void TOVBrowserForm::MFileDocumentsRefreshAllClick() {
  for (const ComPtr<IOVDocumentForm>& document : Documents()) RefreshDocument(document.get());
}

void TOVBrowserForm::RunViewsCommand(const std::function<void(IOVDocumentForm*)>& command) {
  ComPtr<IOVDocumentForm> document = ChooseDocument();
  if (!document) {
    LocMessageDlg(ShellMsg(SDocumentFirst), mtInformation, {mbOK}, 0);
    return;
  }
  command(document.get());
}

void TOVBrowserForm::MViewStatusBarClick() {
  MViewStatusBar->SetChecked(!MViewStatusBar->Checked());
  RzStatusBar->setVisible(MViewStatusBar->Checked());
  ResizeAllContainedForms();
}

void TOVBrowserForm::MHelpHintsClick() {
  MHelpHints->SetChecked(!MHelpHints->Checked());
  SetShowHint(MHelpHints->Checked());
  OleVariant value(ShowHint());
  NotifyContained(HintsNotification, value);
}

void ShowHelpContext(int context) { ApplicationHelpContext(context); }

void TOVBrowserForm::ApplicationHint(const QString& hint) {
  RzStatusBar->Panels(0)->SetText(QString(hint).replace(QLatin1Char('\r'), QLatin1Char(' ')));
}

// ---- explorer bar

bool TOVBrowserForm::GetExplorerBarVisible() const { return BrowserRzSplitter->Position() > 0; }

void TOVBrowserForm::SetExplorerBarVisible(bool visible) {
  if (visible == GetExplorerBarVisible()) return;
  if (!visible) {
    ExplorerBarWidth = BrowserRzSplitter->Position();
    BrowserRzSplitter->SetPosition(0);
  } else {
    if (ExplorerBarWidth == 0) ExplorerBarWidth = Width() / 4;
    BrowserRzSplitter->SetPosition(ExplorerBarWidth);
  }
  if (ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(GetFormControlerInterface()))
    broadcast->SendToChannel(ExplorerBarChannel, GetFormControlerInterface(), OleVariant(visible), false);
}

int32_t TOVBrowserForm::GetCommonToolCount() const { return CommonToolHostPanel->ControlCount(); }

TWinControl* TOVBrowserForm::GetCommonTool(int32_t index) const {
  return dynamic_cast<TWinControl*>(CommonToolHostPanel->Controls(index));
}

TWinControl* TOVBrowserForm::CommonToolOf(IUnknown* form) const {
  if (!form) return nullptr;
  const ComPtr<IUnknown> identity = IdentityOf(form);
  for (int32_t i = 0; i < GetCommonToolCount(); ++i)
    if (auto* tool = dynamic_cast<TOVContainerForm*>(GetCommonTool(i)))
      if (IdentityOf(tool->GetFormControlerInterface()).get() == identity.get()) return tool;
  return nullptr;
}

void TOVBrowserForm::SelectCommonTool(TWinControl* tool) {
  if (tool == SelectedCommonTool) return;  // nullptr too: no tool shown, none closes
  TWinControl* shown = SelectedCommonTool;
  if (shown) {
    shown->SetAlign(alNone);
    shown->Widget()->hide();
  }
  if (tool) {
    SelectedCommonTool = tool;
    tool->SetAlign(alClient);
    tool->Widget()->show();
    if (auto* form = dynamic_cast<TOVContainedForm*>(tool)) {
      if (form->PlugIn && form->PlugInVerbNumber > 0)
        if (ComPtr<IOVPlugInVerb> verb = form->PlugIn->Get_Verbs(form->PlugInVerbNumber))
          if (const QImage* image = verb->Get_Image()
                                        ? THandleTable::Global().FindAs<QImage>(uint32_t(verb->Get_Image()), HandleKindBitmap)
                                        : nullptr)
            CommonToolComboButton->SetGlyph(*image);
      CommonToolComboButton->SetCaption(form->ContainedFormName);
    }
    return;
  }
  // The shown tool closes: the one before it, the one after it, or none.
  int index = -1;
  for (int i = 0; i < GetCommonToolCount(); ++i)
    if (GetCommonTool(i) == shown) index = i;
  const int count = GetCommonToolCount();
  SelectedCommonTool = nullptr;
  if (count <= 1) {
    SetExplorerBarVisible(false);
    return;
  }
  SelectCommonTool(GetCommonTool(index > 0 ? index - 1 : 1));
}

// ---- full screen and keys

void TOVBrowserForm::EnterFullScreen() {
  if (FullScreen) return;
  SavedBeforeFullScreen = {windowFlags(), geometry(), windowState(), GetExplorerBarVisible(), !RzStatusBar->isHidden()};
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  RzStatusBar->hide();
  SetExplorerBarVisible(false);
  setWindowState(Qt::WindowMaximized);
  if (screen()) resize(width(), screen()->geometry().height());
  show();
  FullScreen = true;
  MViewFullScreen->SetChecked(true);
}

void TOVBrowserForm::LeaveFullScreen() {
  if (!FullScreen) return;
  setWindowFlags(SavedBeforeFullScreen.Flags);
  setWindowState(SavedBeforeFullScreen.State);
  setGeometry(SavedBeforeFullScreen.Bounds);
  SetExplorerBarVisible(SavedBeforeFullScreen.ExplorerBar);
  RzStatusBar->setVisible(SavedBeforeFullScreen.StatusBar);
  show();
  FullScreen = false;
  MViewFullScreen->SetChecked(false);
}

void TOVBrowserForm::FormKeyDown(TObject*, uint16_t& key, int32_t shift) {
  const int32_t modifiers = shift & (ShiftBit | AltBit | CtrlBit);
  const std::pair<uint16_t, QSize> sizes[] = {{VK_F5, {640, 480}}, {VK_F6, {800, 600}}, {VK_F7, {1024, 768}}};
  if (key == VK_F5 && modifiers == ShiftBit) {
    SetExplorerBarVisible(!GetExplorerBarVisible());
    key = 0;
    return;
  }
  if (key == VK_ESCAPE && FullScreen) {
    LeaveFullScreen();
    key = 0;
    return;
  }
  if (modifiers == AltBit)
    for (const auto& [code, size] : sizes)
      if (key == code) {
        SetBounds(0, 0, size.width(), size.height());
        key = 0;
        return;
      }
  if (ComPtr<IOVContainedForm> holder = QueryTo<IOVContainedForm>(BrowserFocusForm()))
    OleCheck(holder->KeyDown(key, shift));
}

bool TOVBrowserForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DocumentTitlePanel && event->type() == QEvent::Resize) DocumentTitlePanelResize();
  // Keys come to the window first (its key preview).
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (widget && widget == first && widget->window() == this) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      uint16_t key = VirtualKeyOf(keyEvent->key());
      if (key == VK_F1 && keyEvent->modifiers() == Qt::NoModifier) {
        // The context of the window the focus is in, else the main window's.
        const int context = widget == this ? 0 : HelpContextOf(widget);
        ShowHelpContext(context ? context : HelpContext);
        return true;
      }
      if (key) {
        FormKeyDown(this, key, KeyDownShift(keyEvent->modifiers(), QApplication::mouseButtons()));
        if (key == 0) return true;
      }
    }
  }
  return TOVContainerForm::eventFilter(watched, event);
}

void TOVBrowserFormInnerObject::RegisterContainedForm(IOVContainedForm* contained) {
  TOVContainerFormSlots::RegisterContainedForm(contained);
  if (auto* browser = dynamic_cast<TOVBrowserForm*>(GetControledForm())) browser->ContainedFormRegistered(contained);
}

void TOVBrowserFormInnerObject::UnRegisterContainedForm(IOVContainedForm* contained) {
  auto* browser = dynamic_cast<TOVBrowserForm*>(GetControledForm());
  if (browser) browser->ContainedFormUnregistering(contained);
  TOVContainerFormSlots::UnRegisterContainedForm(contained);
  if (browser) browser->ContainedFormUnregistered();
}
