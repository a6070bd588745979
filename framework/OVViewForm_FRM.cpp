#include "framework/OVViewForm_FRM.h"

#include <algorithm>

#include <QtCore/QCoreApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVUtils_UNT.h"
#include "framework/OVWinUserMsgsIds_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "platform/vcl/extras/RzSplitter.h"

namespace {

// The view builds its controls in code; its form resource adds nothing.
const TFormResourceRegistration viewFormResource(TOVViewForm::StaticClass(), [](TComponent&) {});

constexpr int ProgressWidth = 167;

void RunPendingMessages() { QCoreApplication::processEvents(); }

TSpeedButton* NewSpeedButton(TComponent* owner, QWidget* parent, const QString& name, int left, int top,
                             const QString& hint) {
  auto* button = new TSpeedButton(owner, parent);
  button->SetName(name);
  button->SetBounds(left, top, 14, 14);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

TRzPanel* NewBarPanel(TComponent* owner, QWidget* parent, TAlign align, int width) {
  auto* panel = new TRzPanel(owner, parent);
  panel->SetBorderOuter(fsNone);
  panel->SetCaption({});
  if (width) panel->SetWidth(width);
  panel->SetAlign(align);
  return panel;
}

bool IsSectionPart(TControl* control) {
  return dynamic_cast<TOVViewSectionCenterPanel*>(control) || dynamic_cast<TOVViewSectionDropPanel*>(control);
}

// The controls of container that make its subtree: drop panels, centre
// panels and splitters.
std::vector<TControl*> TreeControls(TWinControl* container) {
  std::vector<TControl*> controls;
  for (int i = 0; i < container->ControlCount(); ++i)
    if (TControl* control = container->Controls(i); IsSectionPart(control) || dynamic_cast<TRzSplitter*>(control))
      controls.push_back(control);
  return controls;
}

int32_t AppletCookie(IOVContainedForm* applet, const TOVContainerForm& form) { return form.CookieOf(applet); }

}  // namespace

// ---- section controls

TOVViewSectionCenterPanel::TOVViewSectionCenterPanel(TComponent* owner, QWidget* parent)
    : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsNone);
  SetCaption({});
  SetAlign(alClient);
}

TOVViewSectionCenterPanel::~TOVViewSectionCenterPanel() { UnRegisterBusy(); }

void TOVViewSectionCenterPanel::RegisterBusy(ComPtr<IOVBrowserForm> browser) {
  m_browser = std::move(browser);
  if (!m_browser) return;
  m_busyHandle = int32_t(Handle());
  m_browser->RegisterBusyForm(m_busyHandle);
}

void TOVViewSectionCenterPanel::UnRegisterBusy() {
  if (m_busyHandle && m_browser) m_browser->UnRegisterBusyForm(m_busyHandle);
  m_busyHandle = 0;
}

TOVViewSectionDropPanel::TOVViewSectionDropPanel(TOVViewForm* owner, QWidget* parent)
    : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsNone);
  SetCaption({});
  SetBounds(0, 0, 4, 4);
  OnDragOver = [owner](TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
    owner->DropPanelDragOver(sender, source, x, y, state, accept);
  };
  OnDragDrop = [owner](TObject* sender, TObject* source, int x, int y) {
    owner->DropPanelDragDrop(sender, source, x, y);
  };
}

TOVAppletCaptionBar::TOVAppletCaptionBar(TOVViewForm* view, QWidget* parent) : TRzCustomPanel(view, parent) {
  SetBorderOuter(fsNone);
  TRzCustomPanel::SetCaption({});
  SetHeight(20);
  SetAlign(alTop);
  auto dragging = [view](TControl* control) {
    control->SetDragMode(dmAutomatic);
    control->OnStartDrag = [view](TObject* sender, TDragObject*& dragObject) {
      view->AppletCaptionBarStartDrag(sender, dragObject);
    };
  };
  auto clicking = [view](TCustomPanel* panel) {
    panel->OnClick = [view](TObject* sender) { view->AppletCaptionBarClick(sender); };
  };
  dragging(this);
  clicking(this);
  TRzPanel* left = NewBarPanel(this, this, alLeft, 20);
  dragging(left);
  clicking(left);
  m_image = new TImage(this, left);
  m_image->SetBounds(2, 2, 16, 16);
  m_image->SetTransparent(true);
  dragging(m_image);
  m_buttonPanel = NewBarPanel(this, this, alRight, 70);
  dragging(m_buttonPanel);
  clicking(m_buttonPanel);
  m_progressPanel = NewBarPanel(this, this, alRight, 0);
  m_progressPanel->SetHeight(20);
  m_progressPanel->SetVisible(false);
  m_captionPanel = NewBarPanel(this, this, alClient, 0);
  dragging(m_captionPanel);
  clicking(m_captionPanel);
  auto intl = view->GetIntlService();
  auto text = [&](int32_t id, const char* fallback) {
    return intl ? intl->GetResMsg(id) : QString::fromUtf8(fallback);
  };
  struct ButtonRow {
    const char* name;
    const char* glyph;
    int32_t hint;
    const char* fallback;
    int extraLeft;
  };
  const ButtonRow rows[] = {
      {"CloseSpeedButton", "OVAPPLETCAPTIONBAR_CLOSE", 11033, "Close Applet", 0},
      {"ActionsMenuSpeedButton", "OVAPPLETCAPTIONBAR_ACTIONS", 11034, "Actions Menu", 0},
      {"ReadOnlySpeedButton", "OVAPPLETCAPTIONBAR_READONLY", 11035, "Applet is read-only.", 8},
      {"MasterSyncSpeedButton", "OVAPPLETCAPTIONBAR_MASTERSYNC", 11045, "Applet's options not synchronized with master.",
       8}};
  for (int i = 1; i <= 4; ++i) {
    const ButtonRow& row = rows[i - 1];
    TSpeedButton* button = NewSpeedButton(this, m_buttonPanel, QString::fromLatin1(row.name),
                                          70 - 16 * i - row.extraLeft, 3, text(row.hint, row.fallback));
    ::LoadSpeedButtonGlyph(button, view->ProgramBitmap(QString::fromLatin1(row.glyph)));
    if (i == 2)
      button->OnClick = [this](TObject* sender) { ActionsMenuSpeedButtonClick(sender); };
    else
      button->OnClick = [view](TObject* sender) { view->ViewManagementSpeedButtonClick(sender); };
    if (i > 2) button->SetFlat(true);
    if (i > 1) {
      button->setEnabled(false);
      button->SetVisible(false);
    }
  }
  m_cancelButton = NewSpeedButton(this, m_progressPanel, QStringLiteral("CancelProgressSpeedButton"), 0, 2,
                                  text(11043, "Cancel"));
  m_cancelButton->setEnabled(false);
  ::LoadSpeedButtonGlyph(m_cancelButton, view->ProgramBitmap(QStringLiteral("OVAPPLETCAPTIONBAR_CANCELPROGRESS")));
  m_cancelButton->OnClick = [this](TObject* sender) { CancelProgressSpeedButtonClick(sender); };
  m_progressBar = new TRzProgressBar(this, m_progressPanel);
  m_progressBar->SetBounds(16, 2, 150, 14);
  m_progressBar->setEnabled(false);
  m_progressBar->SetShowPercent(false);
  m_progressBar->SetBarColor(clHighlight);
  m_progressBar->SetBackColor(clBtnFace);
  SetBarColor(clInactiveCaption);
  m_hideTimer = new TTimer(this);
  m_hideTimer->SetEnabled(false);
  m_hideTimer->SetInterval(200);
  m_hideTimer->SetOnTimer([this](TObject* sender) { ProgressTimerTimer(sender); });
}

void TOVAppletCaptionBar::SetBarColor(TColor color) {
  SetColor(color);
  for (int i = 0; i < ComponentCount(); ++i)  // the inner panels take the bar's colour
    if (auto* panel = dynamic_cast<TRzPanel*>(Components(i))) panel->SetColor(color);
}

QString TOVAppletCaptionBar::Caption() const { return m_captionPanel->Caption(); }

void TOVAppletCaptionBar::SetImage(const QImage* bitmap) {
  if (bitmap) m_image->SetPicture(*bitmap);
}

void TOVAppletCaptionBar::SetCaption(const QString& caption) {
  m_caption = caption;
  if (!ProgressBarVisible()) m_captionPanel->SetCaption(caption);
}

bool TOVAppletCaptionBar::ProgressBarVisible() const { return m_progressPanel->Visible(); }

void TOVAppletCaptionBar::SetProgressBarVisible(bool visible) {
  m_buttonPanel->SetVisible(!visible);
  m_progressPanel->SetWidth(visible ? ProgressWidth : 0);
  m_progressPanel->SetVisible(visible);
}

void TOVAppletCaptionBar::SetProgressMessage(const QString& message) {
  if (!ProgressBarVisible() || message.isEmpty() || message == m_captionPanel->Caption()) return;
  m_captionPanel->SetCaption(message);
  m_progressBar->Widget()->repaint();
}

void TOVAppletCaptionBar::SetProgressBarBarColor(TColor color) { m_progressBar->SetBarColor(color); }
void TOVAppletCaptionBar::SetProgressBarBackColor(TColor color) { m_progressBar->SetBackColor(color); }

void TOVAppletCaptionBar::SetBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  m_buttonPanel->setEnabled(!busy);
}

TSpeedButton* TOVAppletCaptionBar::Button(const QString& name) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TSpeedButton*>(Components(i)); button && button->Name() == name) return button;
  return nullptr;
}

void TOVAppletCaptionBar::ActionsMenuSpeedButtonClick(TObject*) {
  auto* menu = THandleTable::Global().FindAs<TPopupMenu>(uint32_t(ActionsMenu), HandleKindPopupMenu);
  if (!menu) return;
  TSpeedButton* button = Button(QStringLiteral("ActionsMenuSpeedButton"));
  const QPoint corner = button->Widget()->mapToGlobal(QPoint(0, button->Height()));
  menu->Popup(corner.x(), corner.y());
}

void TOVAppletCaptionBar::CancelProgressSpeedButtonClick(TObject*) {
  m_cancelButton->setEnabled(false);
  CancelRequested = true;
}

void TOVAppletCaptionBar::ProgressTimerTimer(TObject*) {
  m_hideTimer->SetEnabled(false);
  SetProgressBarVisible(false);
  m_captionPanel->SetCaption(m_caption);
  m_progressBar->SetPercent(0);
}

// ---- the view

TOVViewForm::TOVViewForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
  FormType = FormTypeView;
  SetAppWindow(true);  // a floating view has its own taskbar button
  OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
    FormDragOver(sender, source, x, y, state, accept);
  };
  OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) { FormDragDrop(sender, source, x, y); };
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
  StayOnTopSpeedButton->setCheckable(true);
  StayOnTopSpeedButton->OnClick = [this](TObject* sender) { StayOnTopSpeedButtonClick(sender); };
  for (TSpeedButton* button : {DeleteViewSpeedButton, DockViewSpeedButton, StayOnTopSpeedButton})
    button->SetFlat(true);
}

void TOVViewForm::AfterConstruction() {
  TOVContainedForm::AfterConstruction();
  m_initialControlCount = ControlCount();
}

void TOVViewForm::CreateInnerObjects() { new TOVViewFormInnerObject(FormControler()); }

void TOVViewForm::FormMinInfo(TPoint& size) { size = {160, 100}; }

bool TOVViewForm::IsEmpty() const { return ControlCount() <= m_initialControlCount; }

ComPtr<IOVDocumentForm> TOVViewForm::GetDocumentForm() {
  return ContainerForm ? ContainerForm.Query<IOVDocumentForm>() : ComPtr<IOVDocumentForm>();
}

TOVAppletCaptionBar* TOVViewForm::ExtractAppletCaptionBar(TObject* source) {
  if (auto* bar = dynamic_cast<TOVAppletCaptionBar*>(source)) return bar;
  auto* component = dynamic_cast<TComponent*>(source);
  return component ? dynamic_cast<TOVAppletCaptionBar*>(component->Owner()) : nullptr;
}

TWinControl* TOVViewForm::GetContainedFormWinControlByType(int32_t formType) {
  if (!m_placing) return TOVContainedForm::GetContainedFormWinControlByType(formType);
  if (!m_pendingHostPanel) AddViewSection(this);
  return m_pendingHostPanel;
}

// ---- the section tree

void TOVViewForm::AddViewSection(TWinControl* container) {
  QWidget* parent = container->Widget();
  for (TAlign align : {alTop, alBottom, alLeft, alRight}) (new TOVViewSectionDropPanel(this, parent))->SetAlign(align);
  auto* center = new TOVViewSectionCenterPanel(this, parent);
  center->RegisterBusy(GetBrowserForm());
  auto* captionBar = new TOVAppletCaptionBar(this, center->Widget());
  auto* toolbar = new TOVAppletToolbar(this, center->Widget());
  toolbar->SetVisible(false);
  toolbar->SetShowHint(ShowHint());
  toolbar->SetBorderOuter(fsNone);
  toolbar->SetBorderSides(sdBottom);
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
  host->SetTag(0);
  captionBar->HostPanel = host;
  m_pendingHostPanel = host;
  center->SetVisible(true);
  container->Realign();
}

TRzSplitter* TOVViewForm::NewSplitter(TWinControl* container, bool sideBySide) {
  auto* splitter = new TRzSplitter(this, container->Widget());
  const int defaultPercent = splitter->Percent();
  splitter->SetOrientation(sideBySide ? orHorizontal : orVertical);
  splitter->SetUsePercent(true);
  splitter->SetPercent(defaultPercent);  // the default position, kept as a share
  splitter->SetAlign(alClient);
  splitter->OnChange = [this](TObject* sender) { RzSplitterChange(sender); };
  return splitter;
}

void TOVViewForm::SplitViewSection(int32_t cookie, int32_t direction) {
  if (direction < 1 || direction > 4) throw Exception(QStringLiteral("Invalid split direction %1.").arg(direction));
  TOVAppletHostPanel* host = FindHostPanel(cookie);
  if (!host) throw Exception(QStringLiteral("No section holds the applet %1.").arg(cookie));
  TWinControl* container = host->Parent()->Parent();
  const std::vector<TControl*> section = TreeControls(container);
  TRzSplitter* splitter = NewSplitter(container, direction >= 3);
  const bool newFirst = direction == 1 || direction == 3;
  if (m_nextSplitPercentage > 0) {
    splitter->SetPercent(newFirst ? m_nextSplitPercentage : 100 - m_nextSplitPercentage);
    m_nextSplitPercentage = 0;
  }
  TWinControl* existingPane = newFirst ? splitter->LowerRight() : splitter->UpperLeft();
  TWinControl* newPane = newFirst ? splitter->UpperLeft() : splitter->LowerRight();
  for (TControl* control : section) control->SetParent(existingPane->Widget());
  container->Realign();
  existingPane->Realign();
  RunPendingMessages();
  if (ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(cookie)) applet->ResizeToParent();
  AddViewSection(newPane);
}

void TOVViewForm::RemoveViewSection(TWinControl* center) {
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
      parts.erase(std::next(drop).base());
      freed->Free();
    }
    container->Realign();
    return;
  }
  for (TControl* control : parts)
    if (IsSectionPart(control)) control->Free();
  if (container == this) return;
  auto* splitter = dynamic_cast<TRzSplitter*>(container->Parent());
  if (!splitter) return;
  TWinControl* other = splitter->UpperLeft() == container ? splitter->LowerRight() : splitter->UpperLeft();
  TWinControl* into = splitter->Parent();
  splitter->SetParent(nullptr);
  for (TControl* control : TreeControls(other)) control->SetParent(into->Widget());
  splitter->Free();
  into->Realign();
  ResizeAllContainedForms();
}

TOVAppletHostPanel* TOVViewForm::FindHostPanel(int32_t cookie) const {
  if (cookie == 0) return nullptr;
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
  if (percentage > 0 && percentage < 100) m_nextSplitPercentage = percentage;
}

// ---- applets coming and going

void TOVViewForm::PlaceApplet(IOVContainedForm* applet, const std::function<void()>& registration) {
  m_placing = true;
  try {
    registration();
  } catch (...) {
    m_placing = false;
    throw;
  }
  m_placing = false;
  TOVAppletHostPanel* host = m_pendingHostPanel;
  if (!host || host->Tag() != AppletCookie(applet, *this)) return;  // floating, or the registration failed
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
    const bool fromVerb = plugIn && verbNumber >= 1 && verbNumber <= plugIn->Get_VerbCount();
    if (ComPtr<IOVPlugInVerb> verb = fromVerb ? plugIn->Get_Verbs(verbNumber) : nullptr)
      bar->SetImage(Bitmap(verb->Get_Image()));  // the image of the verb that made the applet
  }
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->SetBrowserFocus(applet);
}

void TOVViewForm::RemoveApplet(IOVContainedForm* applet, const std::function<void()>& unregister) {
  TOVAppletHostPanel* host = FindHostPanel(AppletCookie(applet, *this));
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->RemoveBrowserFocus(applet);
  unregister();
  if (host) RemoveViewSection(host->Parent());
  bool willClose = false;
  ContainedInterface()->Get_WillClose(willClose);
  if (willClose) return;
  int remaining = 0;
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown*, bool&) { ++remaining; });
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
  if (bar && bar->Busy()) throw EAbort(QString());
  AppletCaptionBarClick(sender);
}

void TOVViewForm::ViewManagementSpeedButtonClick(TObject* sender) {
  auto* button = dynamic_cast<TSpeedButton*>(sender);
  TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(sender);
  if (!button || !bar || !bar->HostPanel) return;
  const int32_t cookie = bar->HostPanel->Tag();
  AppletCaptionBarClick(bar);
  if (button->Name() == QLatin1String("CloseSpeedButton")) {
    PostMessage(Handle(), WM_OVCLOSEAPPLET, 0, cookie);
  } else if (button->Name() == QLatin1String("ReadOnlySpeedButton")) {
    ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(cookie);
    if (ComPtr<IOVAppletForm> form = applet ? applet.Query<IOVAppletForm>() : ComPtr<IOVAppletForm>()) {
      form->Set_Isolated(false);
      if (ComPtr<IOVMasterDetailAppletForm> masterDetail = applet.Query<IOVMasterDetailAppletForm>()) {
        bool readOnly = false;
        masterDetail->Get_ReadOnlyApplet(readOnly);
        button->SetVisible(readOnly);
      }
    }
  }
}

void TOVViewForm::WMCloseApplet(int32_t cookie) {
  ComPtr<IOVContainedForm> applet = GetContainedFormByCookie(cookie);
  if (!applet) return;
  bool willClose = false;
  applet->Get_WillClose(willClose);
  if (!willClose) CloseContainedFormByCookie(cookie);
}

// ---- drag and drop

QString TOVViewForm::SelectedVerbOf(TObject* source) const {
  auto* tree = dynamic_cast<TOVTreeView*>(source);
  if (!tree || !tree->OwnerForm()) return {};
  ComPtr<IOVAppletToolForm> tool = tree->OwnerForm().Query<IOVAppletToolForm>();
  return tool ? tool->Get_SelectedVerbGUID() : QString();
}

namespace {

bool IsAppletToolTree(TObject* source) {
  auto* tree = dynamic_cast<TComponent*>(source);
  return tree && tree->ClassName() == QLatin1String("TOVTreeView");
}

}  // namespace

void TOVViewForm::FormDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept) {
  accept = false;
  if (m_dropPending || !IsEmpty()) return;
  accept = (IsAppletToolTree(source) && static_cast<TComponent*>(source)->Name() == QLatin1String("AppletToolTreeView")) ||
           ExtractAppletCaptionBar(source);
  if (accept && !Docked) activateWindow();
}

void TOVViewForm::FormDragDrop(TObject*, TObject* source, int, int) {
  m_dropPending = true;
  if (TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(source)) {
    PostMessage(Handle(), WM_OVMOVEAPPLET, 0, bar->HostPanel ? bar->HostPanel->Tag() : 0);
    return;
  }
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
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : fallback;
}

ComPtr<IDispatch> TOVViewForm::ContainerInterface() const {
  ComPtr<IOVContainerForm> container;
  FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
  return ComPtr<IDispatch>(container.get());
}

bool TOVViewForm::IsUntitled() {
  const QString untitled = ResMessage(11019, QStringLiteral("Untitled"));
  return ContainedFormName.isEmpty() || ContainedFormName == untitled;
}

void TOVViewForm::RenameUntitled(const QString& name) {
  if (!IsUntitled()) return;
  if (ComPtr<IOVDocumentForm> document = GetDocumentForm()) document->RenameView(ContainedInterface().get(), name);
}

void TOVViewForm::WMFormDrop() {
  ComPtr<IOVPlugInVerb> verb = std::move(m_dropVerb);
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{m_dropPending};
  if (!verb) return;
  const QString guid = verb->Get_GUID();
  if (guid.isEmpty()) InformationBox(QStringLiteral("Internal Error! Nul GUID in WMFormDrop..."));
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(guid, GetDocumentForm().get())) {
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
    accept = bar->Parent() && bar->Parent()->Parent() != panel->Parent();  // not the bar's own section
  }
  if (!accept) return;
  if (state == dsDragEnter) panel->SetColor(clRed);
  if (state == dsDragLeave) panel->SetColor(clBtnFace);
  if (!Docked) activateWindow();
}

void TOVViewForm::DropPanelDragDrop(TObject* sender, TObject* source, int, int) {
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
  for (int i = 0; i < container->ControlCount() && !host; ++i)
    if (auto* center = dynamic_cast<TOVViewSectionCenterPanel*>(container->Controls(i)))
      host = FindHostPanelFromCenterPanel(center);
  if (!host) return;
  const int32_t direction = panel->Align() == alTop ? 1 : panel->Align() == alBottom ? 2 : panel->Align() == alLeft ? 3 : 4;
  if (TOVAppletCaptionBar* bar = ExtractAppletCaptionBar(source)) {
    const int32_t moved = bar->HostPanel ? bar->HostPanel->Tag() : 0;
    SplitViewSection(host->Tag(), direction);
    PostMessage(Handle(), WM_OVMOVEAPPLET, 0, moved);
    return;
  }
  const QString guid = SelectedVerbOf(source);
  if (guid.isEmpty()) InformationBox(QStringLiteral("Internal Error! Nul GUID in WMDropPanelDrop..."));
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(guid, GetDocumentForm().get())) {
    SplitViewSection(host->Tag(), direction);
    browser->ExecuteVerb(guid, ContainerInterface().get());
  } else {
    InformationBox(ResMessage(11044, QStringLiteral("Applet cannot be launched. You may not have the required "
                                                    "access rights OR the applet cannot be opened in this type of "
                                                    "document.")));
  }
}

void TOVViewForm::WMMoveApplet(int32_t cookie) {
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
  const QString caption = oldBar->Caption();
  const int32_t actionsMenu = oldBar->ActionsMenu;
  const TButtonState readOnly = stateOf(oldBar->Button(QStringLiteral("ReadOnlySpeedButton")));
  const TButtonState masterSync = stateOf(oldBar->Button(QStringLiteral("MasterSyncSpeedButton")));
  // The toolbar goes with the applet.
  TOVAppletToolbar* toolbar = FindToolbarInCenterPanel(oldHost->Parent());
  if (toolbar) {
    toolbar->SetVisible(false);
    toolbar->SetParent(nullptr);
    if (TComponent* oldOwner = toolbar->Owner()) oldOwner->RemoveComponent(toolbar);
  }
  ComPtr<IOVContainerForm> oldContainer;
  applet->DoUnregisterFromContainer(oldContainer);
  applet->DoRegisterWithContainer(InterfaceOf<IOVContainerForm>().get());
  TOVAppletCaptionBar* bar = FindAppletCaptionBar(applet.get());
  if (!bar) {
    if (toolbar) toolbar->Free();
    return;
  }
  if (toolbar) {
    TWinControl* center = bar->Parent();
    if (TOVAppletToolbar* empty = FindToolbarInCenterPanel(center)) empty->Free();
    InsertComponent(toolbar);
    toolbar->SetParent(center->Widget());
    if (toolbar->ToolbarControlCount() > 0) {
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
  bar->SetCaption(caption);
  QString name;
  if (ComPtr<IOVMasterDetailAppletForm> masterDetail = applet.Query<IOVMasterDetailAppletForm>())
    masterDetail->Get_AutoNavName(name);
  else
    applet->Get_ContainedFormName(name);
  RenameUntitled(name);
}

void TOVViewForm::WndProc(TMessage& message) {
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
      SaveLayout(registry, splitter->UpperLeft(), element, applet);
      SaveLayout(registry, splitter->LowerRight(), element, applet);
      return;
    }
    if (auto* center = dynamic_cast<TOVViewSectionCenterPanel*>(control)) {
      TOVAppletHostPanel* host = FindHostPanelFromCenterPanel(center);
      ComPtr<IOVContainedForm> form = host ? GetContainedFormByCookie(host->Tag()) : nullptr;
      if (!form) return;  // a section without an applet is not saved
      registry.WriteString(QStringLiteral("Element%1").arg(element++), QStringLiteral("A"));
      OleCheck(form->SaveContext(QStringLiteral("\\") + registry.CurrentPath() +
                                 QStringLiteral("\\Applet_%1").arg(applet++)));
      return;
    }
  }
}

void TOVViewForm::LoadContext(TRegistry& registry) {
  TOVContainedForm::LoadContext(registry);
  SetDocked(registry.ReadString(QStringLiteral("Docked")) == QLatin1String("1"));
  if (!Docked) {
    bool ok = true;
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
    StayOnTopSpeedButton->setChecked(true);
  }
}

void TOVViewForm::LoadLayout(TRegistry& registry, TWinControl* container, int& element, int& applet) {
  const QString value = registry.ReadString(QStringLiteral("Element%1").arg(element++));
  if (value.isEmpty()) return;
  if (value.startsWith(QLatin1Char('S'))) {
    const QStringList parts = value.split(QLatin1Char(','));
    bool ok = false;
    const int percent = parts.value(2).toInt(&ok);
    TRzSplitter* splitter = NewSplitter(container, parts.value(1) == QLatin1String("H"));
    if (ok) splitter->SetPercent(percent);  // a value that is no number keeps the default
    container->Realign();
    LoadLayout(registry, splitter->UpperLeft(), element, applet);
    LoadLayout(registry, splitter->LowerRight(), element, applet);
    return;
  }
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
      browser->Set_BrowserCreationFlags(flags);
      if (ComPtr<IOVContainedForm> form = created(browser->ExecuteVerb(verbGUID, ContainerInterface().get())))
        form->LoadContext(key);
    } else if (ComPtr<IOVContainedForm> form =
                   created(browser->ExecuteVerb(AppletNotAvailableVerbGUID, ContainerInterface().get()))) {
      form->Set_ContainedFormName(name);
    }
  } catch (const Exception&) {
    // an applet that could not be made leaves its section; the rest of the view is restored
  }
  RunPendingMessages();
}

// ---- toolbar controls

TPopupMenu* TOVAppletSpeedButton::DropDownMenu() {
  if (!m_dropDownMenu) m_dropDownMenu = new TPopupMenu(this);
  return m_dropDownMenu;
}

void TOVAppletSpeedButton::SetGroupIndex(int groupIndex) {
  m_groupIndex = groupIndex;
  setCheckable(groupIndex > 0);
}

void TOVAppletSpeedButton::SetDown(bool down) {
  if (m_groupIndex <= 0) return;
  setChecked(down);
  if (!down) return;
  if (auto* toolbar = dynamic_cast<TWinControl*>(Parent()))
    for (int i = 0; i < toolbar->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TOVAppletSpeedButton*>(toolbar->Controls(i));
          other && other != this && other->m_groupIndex == m_groupIndex)
        other->setChecked(false);
}

void TOVAppletSpeedButton::Click() {
  if (m_groupIndex > 0) SetDown(!Down() || !AllowAllUp);
  TSpeedButton::Click();
}

TOVToolbarSpacer::TOVToolbarSpacer(TComponent* owner, QWidget* parent) : TRzSpacer(owner, parent) {
  SetGrooved(true);
}

TOVAppletToolbar::TOVAppletToolbar(TComponent* owner, QWidget* parent) : TRzToolbar(owner, parent) {}

TOVAppletToolbar::~TOVAppletToolbar() { SetBusy(false); }

TComponent* TOVAppletToolbar::FindButton(int32_t cookie) const {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(Components(i)); button && button->Cookie == cookie)
      return button;
    if (auto* item = dynamic_cast<TOVAppletMenuItem*>(Components(i)); item && item->Cookie == cookie) return item;
  }
  return nullptr;
}

void TOVAppletToolbar::MoveControl(TControl* control, int index) {
  std::vector<TControl*> row;
  for (int i = 0; i < ToolbarControlCount(); ++i)
    if (ToolbarControls(i) != control) row.push_back(ToolbarControls(i));
  row.insert(row.begin() + std::clamp(index, 0, int(row.size())), control);
  for (TControl* each : row) each->Widget()->raise();  // raising puts a child last
  Realign();
}

void TOVAppletToolbar::SetBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  if (!Browser) return;
  if (busy)
    Browser->RegisterBusyForm(int32_t(Handle()));
  else
    Browser->UnRegisterBusyForm(int32_t(Handle()));
}

void TOVAppletToolbar::PositionControl(int index, int row, int& offset) {
  const int before = offset;
  TRzToolbar::PositionControl(index, row, offset);
  TControl* control = ToolbarControls(index);
  if (!control->Visible())
    offset = before;
  else if (control->Name() == TransactionSpacerName) {
    int rest = 0;  // the visible controls after it go to the far end
    for (int i = index + 1; i < ToolbarControlCount(); ++i)
      if (ToolbarControls(i)->Visible()) rest += ToolbarControls(i)->Width();
    offset = std::max(offset, Width() - Margin() - rest + 1);
  }
}

// ---- the view's toolbar operations

TOVAppletToolbar* TOVViewForm::FindToolbarInCenterPanel(TWinControl* centerPanel) {
  for (int i = 0; i < centerPanel->ControlCount(); ++i)
    if (auto* toolbar = dynamic_cast<TOVAppletToolbar*>(centerPanel->Controls(i))) return toolbar;
  return nullptr;
}

TOVAppletToolbar* TOVViewForm::FindAppletToolbar(IOVContainedForm* applet) const {
  TOVViewSectionCenterPanel* center = FindAppletCenterPanel(applet);
  return center ? FindToolbarInCenterPanel(center) : nullptr;
}

const QImage* TOVViewForm::Bitmap(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

const QImage* TOVViewForm::ProgramBitmap(const QString& name) {
  return Bitmap(GetResourceManagerService()->GetBitmap(name));
}

int32_t TOVViewForm::AddButton(const OleVariant& bitmap, const QString& hint, int32_t position,
                               IOVContainedForm* applet, IOVAppletForm* owner) {
  TOVAppletToolbar* toolbar = FindAppletToolbar(applet);
  if (!toolbar) throw Exception(QStringLiteral("The applet has no toolbar in this view."));
  QString ownerGUID;
  if (owner) owner->Get_InstanceGUID(ownerGUID);
  bool resize = false;
  if (toolbar->ToolbarControlCount() == 0) {
    auto* spacer = new TOVToolbarSpacer(toolbar, toolbar->Widget());
    spacer->SetName(TransactionSpacerName);
    spacer->OwnerGUID = ownerGUID;
    spacer->Shown = false;
    spacer->UpdateVisibility();
  }
  if (!toolbar->Visible()) {
    toolbar->SetTop(FindCaptionBarInCenterPanel(toolbar->Parent())->Height());
    toolbar->SetVisible(true);
    resize = true;
  }
  const int height = toolbar->Height();
  auto* button = new TOVAppletSpeedButton(toolbar, toolbar->Widget());
  button->Cookie = toolbar->GetNewCookie();
  button->OwnerGUID = ownerGUID;
  button->SetFlat(true);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->SetTag(position);
  button->SetBounds(0, 0, 23, 22);
  button->OnClick = [this](TObject* sender) { ToolbarButtonClick(sender); };
  button->OnMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
    ToolbarButtonMouseDown(sender);
  };
  if (toolbar->Grouping) {
    button->SetGroupIndex(toolbar->GroupIndex);
    button->AllowAllUp = toolbar->GroupAllowsAllUp;
  }
  const QString name = bitmap.IsArray() ? bitmap.GetElement(0).ToString() : bitmap.ToString();
  const QString defaultName =
      bitmap.IsArray() && bitmap.ArrayHighBound() >= 1 ? bitmap.GetElement(1).ToString() : QString();
  if (ComPtr<IOVResourceManagerService> resources = GetResourceManagerService()) {
    if (name.isEmpty()) {
      button->SetWidth(8);
      ::LoadSpeedButtonGlyph(button, ProgramBitmap(QStringLiteral("COVBMP_CMN_DROP_DOWN_BUTTON")));
    } else {
      ComPtr<IOVPlugIn> plugIn;
      applet->Get_PlugIn(plugIn);
      ::LoadSpeedButtonGlyph(button, Bitmap(resources->GetBitmapWithDefault(
                                       name, plugIn ? plugIn->Get_ResourceModule() : 0, defaultName)));
    }
  } else if (name.isEmpty()) {
    button->SetWidth(8);
  }
  // Where the button goes: after the buttons of its position, else a new
  // group in position order; a shared-transaction owner's after the
  // "TransactionSpacer".
  const int n = toolbar->ToolbarControlCount() - 1;
  int i = 0;
  bool shared = false;
  if (ComPtr<IOVMasterDetailAppletForm> masterDetail =
          owner ? ComPtr<IOVAppletForm>(owner).Query<IOVMasterDetailAppletForm>() : nullptr)
    masterDetail->Get_SharedTransactionApplet(shared);
  if (shared)
    for (int k = 0; k < n; ++k)
      if (toolbar->ToolbarControls(k)->Name() == TransactionSpacerName) {
        auto* spacer = static_cast<TOVToolbarSpacer*>(toolbar->ToolbarControls(k));
        spacer->Shown = true;
        spacer->UpdateVisibility();
        i = k + 1;
        break;
      }
  bool found = false;
  for (; i < n; ++i) {
    TControl* control = toolbar->ToolbarControls(i);
    if (auto* other = dynamic_cast<TOVAppletSpeedButton*>(control)) {
      if (other->Tag() == position) {
        found = true;
        continue;
      }
      if (found || other->Tag() > position) break;
    } else if (control->Name() == TransactionSpacerName || found) {
      break;
    }
  }
  if (found) {
    toolbar->MoveControl(button, i);
  } else {
    if (i > 0) {
      auto* before = dynamic_cast<TOVToolbarSpacer*>(toolbar->ToolbarControls(i - 1));
      if (before && before->Name() != TransactionSpacerName) {
        --i;
        before->Shown = true;
        before->UpdateVisibility();
      }
    }
    auto* spacer = new TOVToolbarSpacer(toolbar, toolbar->Widget());
    spacer->OwnerGUID = ownerGUID;
    toolbar->MoveControl(spacer, i);
    if (i == 0 || toolbar->ToolbarControls(i - 1)->Name() == TransactionSpacerName) {
      spacer->Shown = false;
      spacer->UpdateVisibility();
    }
    toolbar->MoveControl(button, i + 1);
  }
  if (toolbar->Height() != height) resize = true;
  if (resize) ResizeAllContainedForms();
  return button->Cookie;
}

int32_t TOVViewForm::AddButtonMenu(IOVContainedForm* applet, int32_t buttonCookie, const QString& caption,
                                   const QString& hint, const QString& bitmapName, bool isDefault) {
  TOVAppletToolbar* toolbar = FindAppletToolbar(applet);
  auto* button = toolbar ? dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(buttonCookie)) : nullptr;
  if (!button) throw Exception(QStringLiteral("No toolbar button has the cookie %1.").arg(buttonCookie));
  auto* item = new TOVAppletMenuItem(toolbar);
  item->Cookie = toolbar->GetNewCookie();
  item->SetCaption(caption);
  item->SetHint(hint);
  item->SetDefault(isDefault);
  item->OnClick = [this](TObject* sender) { ToolbarButtonClick(sender); };
  if (!bitmapName.isEmpty()) {
    ComPtr<IOVPlugIn> plugIn;
    applet->Get_PlugIn(plugIn);
    if (const QImage* image = plugIn ? Bitmap(plugIn->LoadBitmap(bitmapName)) : nullptr)
      LoadMenuItemBitmap(item, image);
  }
  button->DropDownMenu()->Items()->Add(item);
  return item->Cookie;
}

void TOVViewForm::ToolbarButtonMouseDown(TObject* sender) {
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(sender)) m_buttonDownAtMouseDown = button->Down();
}

void TOVViewForm::ToolbarButtonClick(TObject* sender) {
  auto appletOf = [this](TComponent* toolbarPart) -> ComPtr<IOVAppletForm> {
    auto* toolbar = dynamic_cast<TOVAppletToolbar*>(toolbarPart);
    TWinControl* center = toolbar ? toolbar->Parent() : nullptr;
    TOVAppletHostPanel* host = center ? FindHostPanelFromCenterPanel(center) : nullptr;
    ComPtr<IOVContainedForm> applet = host ? GetContainedFormByCookie(host->Tag()) : nullptr;
    return applet ? applet.Query<IOVAppletForm>() : ComPtr<IOVAppletForm>();
  };
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(sender)) {
    if (button->GroupIndex() > 0 && button->Down() == m_buttonDownAtMouseDown) return;
    m_buttonDownAtMouseDown = button->Down();
    if (ComPtr<IOVAppletForm> applet = appletOf(button->Owner())) applet->ToolbarButtonClick(button->Cookie, button->Down());
    if (TPopupMenu* menu = button->ExistingDropDownMenu()) {
      const QPoint corner = button->Widget()->mapToGlobal(QPoint(0, button->Height()));
      menu->Popup(corner.x(), corner.y());
    }
  } else if (auto* item = dynamic_cast<TOVAppletMenuItem*>(sender)) {
    if (ComPtr<IOVAppletForm> applet = appletOf(item->Owner())) applet->ToolbarButtonClick(item->Cookie, item->Checked());
  }
}

// ---- TOVViewFormInnerObject

TOVViewForm* TOVViewFormInnerObject::GetControledForm() const {
  return dynamic_cast<TOVViewForm*>(GetContainedForm());
}

void TOVViewFormInnerObject::RegisterContainedForm(IOVContainedForm* contained) {
  if (TOVViewForm* view = GetControledForm())
    view->PlaceApplet(contained, [&] { TOVContainedFormInnerObject::RegisterContainedForm(contained); });
  else
    TOVContainedFormInnerObject::RegisterContainedForm(contained);
}

void TOVViewFormInnerObject::UnRegisterContainedForm(IOVContainedForm* contained) {
  if (TOVViewForm* view = GetControledForm())
    view->RemoveApplet(contained, [&] { TOVContainedFormInnerObject::UnRegisterContainedForm(contained); });
  else
    TOVContainedFormInnerObject::UnRegisterContainedForm(contained);
}

HRESULT TOVViewFormInnerObject::Dock() {
  TOVViewForm* view = GetControledForm();
  if (view) view->SetCaption(view->ContainedFormName);
  const HRESULT result = TOVContainedFormInnerObject::Dock();
  if (view) {
    view->UnDockedViewManagmentPanel->SetVisible(false);
    view->ResizeAllContainedForms();
  }
  return result;
}

HRESULT TOVViewFormInnerObject::UnDock() {
  const HRESULT result = TOVContainedFormInnerObject::UnDock();
  if (TOVViewForm* view = GetControledForm()) {
    TRzPanel* panel = view->UnDockedViewManagmentPanel;
    panel->SetAlign(alNone);
    panel->SetTop(view->Height() + 2);
    panel->SetAlign(alBottom);
    panel->SetVisible(true);
    view->ResizeAllContainedForms();
    view->SetViewCaption();
  }
  return result;
}

TOVAppletCaptionBar* TOVViewFormInnerObject::CaptionBarOf(IOVContainedForm* applet) const {
  TOVViewForm* view = GetControledForm();
  TOVAppletCaptionBar* bar = view ? view->FindAppletCaptionBar(applet) : nullptr;
  if (!bar) throw Exception(QStringLiteral("The applet has no section in this view."));
  return bar;
}

TSpeedButton* TOVViewFormInnerObject::CaptionButton(IOVContainedForm* applet, const QString& name) const {
  return CaptionBarOf(applet)->Button(name);
}

namespace {

TOVAppletToolbar* ToolbarOf(TOVViewForm* view, IOVContainedForm* applet) {
  TOVAppletToolbar* toolbar = view ? view->FindAppletToolbar(applet) : nullptr;
  if (!toolbar) throw Exception(QStringLiteral("The applet has no section in this view."));
  return toolbar;
}

// Shows or hides the controls of owner, or frees them, then hides a
// trailing "TransactionSpacer" and lays the toolbar out.
void ForOwnerControls(TOVViewForm* view, TOVAppletToolbar* toolbar, const QString& owner, int action) {
  const int height = toolbar->Height();
  for (int i = toolbar->ComponentCount() - 1; i >= 0; --i) {
    TComponent* component = toolbar->Components(i);
    auto apply = [&](auto* control) {
      if (control->OwnerGUID != owner) return;
      if (action == 0) {
        control->Free();
        return;
      }
      control->HiddenByOwner = action < 0;
      control->UpdateVisibility();
    };
    if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(component))
      apply(button);
    else if (auto* spacer = dynamic_cast<TOVToolbarSpacer*>(component))
      apply(spacer);
  }
  const int count = toolbar->ToolbarControlCount();
  if (count > 0 && toolbar->ToolbarControls(count - 1)->Name() == TransactionSpacerName)
    toolbar->ToolbarControls(count - 1)->SetVisible(false);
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

void TOVViewFormInnerObject::StartButtonGroup(bool allowAllUp, IOVContainedForm* applet) {
  TOVAppletToolbar* toolbar = ToolbarOf(GetControledForm(), applet);
  toolbar->Grouping = true;
  ++toolbar->GroupIndex;
  toolbar->GroupAllowsAllUp = allowAllUp;
}

void TOVViewFormInnerObject::EndButtonGroup(IOVContainedForm* applet) {
  ToolbarOf(GetControledForm(), applet)->Grouping = false;
}

void TOVViewFormInnerObject::SetButton(IOVContainedForm* applet, int32_t cookie, bool visible, bool enabled,
                                       bool down) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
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
    if (button->Shown == visible) return;
    button->Shown = visible;
    button->UpdateVisibility();
    toolbar->Realign();
  } else if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) {
    item->SetVisible(visible);
  }
}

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

void TOVViewFormInnerObject::SetButtonCaption(IOVContainedForm* applet, int32_t cookie, const QString& caption) {
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(ToolbarOf(GetControledForm(), applet)->FindButton(cookie)))
    item->SetCaption(caption);
}

bool TOVViewFormInnerObject::GetButtonVisibleState(IOVContainedForm* applet, int32_t cookie) {
  TComponent* found = ToolbarOf(GetControledForm(), applet)->FindButton(cookie);
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(found)) return button->Visible();
  if (auto* item = dynamic_cast<TOVAppletMenuItem*>(found)) return item->Visible();
  return false;
}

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
  if (TOVViewForm* view = GetControledForm()) view->SetNextSplitPercentage(percentage);
}

void TOVViewFormInnerObject::SetToolbarState(bool enabled, IOVContainedForm* applet) {
  ToolbarOf(GetControledForm(), applet)->setEnabled(enabled);
}

void TOVViewFormInnerObject::SetCaptionBarState(bool enabled, IOVContainedForm* applet) {
  TOVViewForm* view = GetControledForm();
  if (TOVAppletCaptionBar* bar = view ? view->FindAppletCaptionBar(applet) : nullptr) bar->SetBusy(!enabled);
}

bool TOVViewFormInnerObject::Get_AppletIsolated(IOVContainedForm* applet) {
  TSpeedButton* button = CaptionButton(applet, QStringLiteral("ReadOnlySpeedButton"));
  return button && button->Visible();
}

void TOVViewFormInnerObject::Set_AppletIsolated(IOVContainedForm* applet, bool value) {
  if (TSpeedButton* button = CaptionButton(applet, QStringLiteral("ReadOnlySpeedButton"))) button->SetVisible(value);
}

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
  return toolbar ? int32_t(toolbar->Handle()) : 0;
}

void TOVViewFormInnerObject::SetToolbarBusy(bool busy, IOVContainedForm* applet) {
  TOVViewForm* view = GetControledForm();
  if (TOVAppletToolbar* toolbar = view ? view->FindAppletToolbar(applet) : nullptr) toolbar->SetBusy(busy);
}

namespace {

// Progress cookies are never reused, so a stale holder cannot drive a later owner's display.
int32_t NewProgressCookie() {
  static int32_t last = 0;
  if (++last <= 0) last = 1;
  return last;
}

}  // namespace

bool TOVViewFormInnerObject::CaptureProgressBar(int32_t& cookie, IOVContainedForm* applet, bool canCancel) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() != 0) return false;
  cookie = NewProgressCookie();
  progress->SetTag(cookie);
  progress->SetTotalParts(0);
  progress->SetPercent(0);
  progress->SetTotalParts(100);
  progress->SetPartsComplete(0);
  bar->CancelButton()->setEnabled(canCancel);
  bar->CancelRequested = false;
  bar->SetProgressBarVisible(true);
  bar->HideTimer()->SetEnabled(false);
  return true;
}

bool TOVViewFormInnerObject::SetProgress(int32_t cookie, int32_t percent, const QString& message,
                                         IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() != 0 && progress->Tag() == cookie) {
    progress->SetTotalParts(0);
    progress->SetPercent(std::clamp(percent, 0, 100));
    bar->SetProgressBarVisible(true);
    bar->HideTimer()->SetEnabled(false);
    bar->SetProgressMessage(message);
    RunPendingMessages();
  }
  return !bar->CancelRequested;
}

void TOVViewFormInnerObject::SetProgressTotal(int32_t cookie, int32_t total, IOVContainedForm* applet) {
  TRzProgressBar* progress = CaptionBarOf(applet)->ProgressBar();
  if (progress->Tag() != cookie) return;
  progress->SetTotalParts(total);
  progress->SetPartsComplete(0);
}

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

bool TOVViewFormInnerObject::ReleaseProgressBar(int32_t cookie, IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  TRzProgressBar* progress = bar->ProgressBar();
  if (progress->Tag() == 0 || progress->Tag() != cookie) return false;
  progress->SetTag(0);
  bar->HideTimer()->SetEnabled(true);
  return true;
}

void TOVViewFormInnerObject::CancelProgress(int32_t cookie, IOVContainedForm* applet) {
  TOVAppletCaptionBar* bar = CaptionBarOf(applet);
  if (bar->ProgressBar()->Tag() == cookie) bar->CancelProgressSpeedButtonClick(bar->CancelButton());
}

void TOVViewFormInnerObject::SetMasterOptionsSynchronization(IOVContainedForm* applet, bool synchronized) {
  if (TSpeedButton* button = CaptionButton(applet, QStringLiteral("MasterSyncSpeedButton")))
    button->SetVisible(!synchronized);
}

void TOVViewFormInnerObject::AppletHasBeenShown(IOVContainedForm* applet) {
  if (TOVViewForm* view = GetControledForm()) view->AppletHasBeenShown(applet);
}
