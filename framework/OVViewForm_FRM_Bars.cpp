// The view's caption bars and toolbars: the caption bar of each applet with its
// buttons and progress display, the toolbar and its buttons, and the view's
// operations on an applet's toolbar.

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

namespace {

// The bar starts at 16, after the cancel button, and is 150 wide, so it ends at 166; 167 leaves
// one pixel at the right.
constexpr int ProgressWidth = 167;

// The caption bar is passed as owner even for inner panels, because SetBarColor finds the panels
// to paint through the bar's component list. A width of 0 leaves the panel's own width alone, for
// panels that are sized by their alignment or sized later.
TRzPanel* NewBarPanel(TComponent* owner, QWidget* parent, TAlign align, int width) {
  auto* panel = new TRzPanel(owner, parent);
  panel->SetBorderOuter(fsNone);
  panel->SetCaption({});
  if (width) panel->SetWidth(width);
  panel->SetAlign(align);
  return panel;
}

}  // namespace

// ---- caption bars

TOVAppletCaptionBar::TOVAppletCaptionBar(TOVViewForm* view, QWidget* parent) : TRzCustomPanel(view, parent) {
  SetBorderOuter(fsNone);
  // The inherited setter is named explicitly: the bar's own SetCaption goes through
  // m_progressPanel and m_captionPanel, which are still null at this point.
  TRzCustomPanel::SetCaption({});
  SetHeight(20);
  SetAlign(alTop);
  // Every part that covers the bar needs its own drag setting, so that a drag can begin anywhere
  // along it. The handler gets the part as sender, not the bar. The stored lambda copies the view
  // pointer, so it does not depend on this constructor's locals.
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
  // Shares the right side with the button panel; SetProgressBarVisible shows one of the two at a
  // time and sets this one's width.
  m_progressPanel = NewBarPanel(this, this, alRight, 0);
  m_progressPanel->SetHeight(20);
  m_progressPanel->SetVisible(false);
  m_captionPanel = NewBarPanel(this, this, alClient, 0);
  dragging(m_captionPanel);
  clicking(m_captionPanel);
  auto intl = view->GetIntlService();
  // Hints come from the localization service when there is one, else from the English fallback.
  // The lambda captures locals by reference, so it must not be kept beyond the constructor.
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
  // Buttons are laid out from the right edge of the 70 wide panel in steps of 16: Close at 70 - 16
  // = 54, Actions at 70 - 32 = 38. The extra 8 puts the read-only button at 70 - 48 - 8 = 14,
  // leaving a gap that sets the indicators apart from the commands.
  for (int i = 1; i <= 4; ++i) {
    const ButtonRow& row = rows[i - 1];
    TSpeedButton* button = NewSpeedButton(this, m_buttonPanel, QString::fromLatin1(row.name),
                                          70 - 16 * i - row.extraLeft, 3, text(row.hint, row.fallback));
    ::LoadSpeedButtonGlyph(button, view->ProgramBitmap(QString::fromLatin1(row.glyph)));
    // The bar opens the actions menu itself, since it holds the menu's id; the other buttons
    // report to the view.
    if (i == 2)
      button->OnClick = [this](TObject* sender) { ActionsMenuSpeedButtonClick(sender); };
    else
      button->OnClick = [view](TObject* sender) { view->ViewManagementSpeedButtonClick(sender); };
    if (i > 2) button->SetFlat(true);
    // Only Close is usable from the start; the others stay hidden and disabled until something
    // turns them on.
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
  // Must come after the panels are made, as it colours just those that exist when it runs.
  SetBarColor(clInactiveCaption);
  // Once enabled, it takes the progress display away after 200 ms; it starts off so that nothing
  // happens before a progress run.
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

// While progress is shown the caption panel holds the progress message, so the new caption is only
// remembered; ProgressTimerTimer puts it up when the display goes.
void TOVAppletCaptionBar::SetCaption(const QString& caption) {
  m_caption = caption;
  if (!ProgressBarVisible()) m_captionPanel->SetCaption(caption);
}

bool TOVAppletCaptionBar::ProgressBarVisible() const { return m_progressPanel->Visible(); }

// Swaps the button panel for the progress panel or back. It leaves the caption text as it is, so
// hiding the display also needs the caption restored, as ProgressTimerTimer does.
void TOVAppletCaptionBar::SetProgressBarVisible(bool visible) {
  m_buttonPanel->SetVisible(!visible);
  m_progressPanel->SetWidth(visible ? ProgressWidth : 0);
  m_progressPanel->SetVisible(visible);
}

// An empty message keeps the one already shown, and a repeated one costs no repaint. The progress
// bar is repainted at once instead of waiting for the event loop, which may not run during long
// work.
void TOVAppletCaptionBar::SetProgressMessage(const QString& message) {
  if (!ProgressBarVisible() || message.isEmpty() || message == m_captionPanel->Caption()) return;
  m_captionPanel->SetCaption(message);
  m_progressBar->Widget()->repaint();
}

void TOVAppletCaptionBar::SetProgressBarBarColor(TColor color) { m_progressBar->SetBarColor(color); }
void TOVAppletCaptionBar::SetProgressBarBackColor(TColor color) { m_progressBar->SetBackColor(color); }

// Disabling the panel blocks all its buttons without touching their own enabled states, so these
// apply again unchanged when the bar is no longer busy.
void TOVAppletCaptionBar::SetBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  m_buttonPanel->setEnabled(!busy);
}

// Searches by owner, not by parent, so it reaches the buttons in both the button panel and the
// progress panel. Returns nil for an unknown name.
TSpeedButton* TOVAppletCaptionBar::Button(const QString& name) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TSpeedButton*>(Components(i)); button && button->Name() == name) return button;
  return nullptr;
}

// The menu is looked up by id on each click, so an id that yields no popup menu simply makes the
// click do nothing. Popup takes screen coordinates, hence the mapping of the button's lower left
// corner.
void TOVAppletCaptionBar::ActionsMenuSpeedButtonClick(TObject*) {
  auto* menu = THandleTable::Global().FindAs<TPopupMenu>(uint32_t(ActionsMenu), HandleKindPopupMenu);
  if (!menu) return;
  TSpeedButton* button = Button(QStringLiteral("ActionsMenuSpeedButton"));
  const QPoint corner = button->Widget()->mapToGlobal(QPoint(0, button->Height()));
  menu->Popup(corner.x(), corner.y());
}

// Only raises the flag; the work itself is not stopped here. The button goes disabled so that one
// request cannot be repeated.
void TOVAppletCaptionBar::CancelProgressSpeedButtonClick(TObject*) {
  m_cancelButton->setEnabled(false);
  CancelRequested = true;
}

// The timer repeats by nature, so it is switched off first to fire once. The remembered caption
// then replaces the last message, and the bar returns to zero for the next run.
void TOVAppletCaptionBar::ProgressTimerTimer(TObject*) {
  m_hideTimer->SetEnabled(false);
  SetProgressBarVisible(false);
  m_captionPanel->SetCaption(m_caption);
  m_progressBar->SetPercent(0);
}

// ---- toolbar controls

TPopupMenu* TOVAppletSpeedButton::DropDownMenu() {
  if (!m_dropDownMenu) m_dropDownMenu = new TPopupMenu(this);
  return m_dropDownMenu;
}

// A button is checkable only inside a group; an index of 0 or less makes it a plain push button,
// for which Down stays false.
void TOVAppletSpeedButton::SetGroupIndex(int groupIndex) {
  m_groupIndex = groupIndex;
  setCheckable(groupIndex > 0);
}

// Ignored outside a group. Putting a button down raises the others of the same index on the same
// parent, which keeps at most one down. Taking one up touches no other and does not consult
// AllowAllUp; that rule is applied in Click.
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
  // An up button goes down. A down button goes up if AllowAllUp is set, else it stays down. This
  // happens before the inherited click, so a click handler already sees the new state.
  if (m_groupIndex > 0) SetDown(!Down() || !AllowAllUp);
  TSpeedButton::Click();
}

TOVToolbarSpacer::TOVToolbarSpacer(TComponent* owner, QWidget* parent) : TRzSpacer(owner, parent) {
  SetGrooved(true);
}

TOVAppletToolbar::TOVAppletToolbar(TComponent* owner, QWidget* parent) : TRzToolbar(owner, parent) {}

// Withdraws a registration still held with the browser, while the window handle it was made with
// is still available.
TOVAppletToolbar::~TOVAppletToolbar() { SetBusy(false); }

// Buttons and menu items draw cookies from the same counter and are both owned by the toolbar, so
// one search serves both and a cookie names one or the other.
TComponent* TOVAppletToolbar::FindButton(int32_t cookie) const {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(Components(i)); button && button->Cookie == cookie)
      return button;
    if (auto* item = dynamic_cast<TOVAppletMenuItem*>(Components(i)); item && item->Cookie == cookie) return item;
  }
  return nullptr;
}

// The index counts places in the row without the moved control: moving C to 1 in A B C gives A C
// B. An index out of range is clamped, so a negative one means first and one too large means last.
void TOVAppletToolbar::MoveControl(TControl* control, int index) {
  std::vector<TControl*> row;
  for (int i = 0; i < ToolbarControlCount(); ++i)
    if (ToolbarControls(i) != control) row.push_back(ToolbarControls(i));
  row.insert(row.begin() + std::clamp(index, 0, int(row.size())), control);
  for (TControl* each : row) each->Widget()->raise();  // raising puts a child last
  Realign();
}

// The early return keeps registering and unregistering in pairs however often the same state is
// set. Without a browser only the flag changes.
void TOVAppletToolbar::SetBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  if (!Browser) return;
  if (busy)
    Browser->RegisterBusyForm(int32_t(Handle()));
  else
    Browser->UnRegisterBusyForm(int32_t(Handle()));
}

// A hidden control gives back the room the inherited method reserved for it, so hidden spacers
// leave no gap.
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
    // With a width of 400, a margin of 4 and two 23 wide buttons behind the spacer, the next
    // control starts at 400 - 4 - 46 + 1 = 351. The maximum keeps the buttons in front from being
    // overlapped when the toolbar is too narrow for that.
    offset = std::max(offset, Width() - Margin() - rest + 1);
  }
}

// ---- the view's toolbar operations

TOVAppletToolbar* TOVViewForm::FindToolbarInCenterPanel(TWinControl* centerPanel) {
  for (int i = 0; i < centerPanel->ControlCount(); ++i)
    if (auto* toolbar = dynamic_cast<TOVAppletToolbar*>(centerPanel->Controls(i))) return toolbar;
  return nullptr;
}

// Nil both when the view has no section for the applet and when the section has no toolbar.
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

// Adds a button in three stages: make it, give it its glyph, then move it to its place in the row.
// Each group of equal positions is preceded by its own spacer, which is hidden where the group
// opens the row or directly follows the TransactionSpacer. Returns the cookie by which the button
// is found later.
int32_t TOVViewForm::AddButton(const OleVariant& bitmap, const QString& hint, int32_t position,
                               IOVContainedForm* applet, IOVAppletForm* owner) {
  TOVAppletToolbar* toolbar = FindAppletToolbar(applet);
  if (!toolbar) throw Exception(QStringLiteral("The applet has no toolbar in this view."));
  QString ownerGUID;
  if (owner) owner->Get_InstanceGUID(ownerGUID);
  bool resize = false;
  // The first button brings the TransactionSpacer with it, hidden until an owner that shares
  // transactions adds a button. Later searches rely on it to mark where the ordinary groups end.
  if (toolbar->ToolbarControlCount() == 0) {
    auto* spacer = new TOVToolbarSpacer(toolbar, toolbar->Widget());
    spacer->SetName(TransactionSpacerName);
    spacer->OwnerGUID = ownerGUID;
    spacer->Shown = false;
    spacer->UpdateVisibility();
  }
  // The toolbar stays hidden until it has a button. Its top is set to the caption bar's height so
  // that it sits below that bar, and the applet must then be resized for the room lost.
  if (!toolbar->Visible()) {
    toolbar->SetTop(FindCaptionBarInCenterPanel(toolbar->Parent())->Height());
    toolbar->SetVisible(true);
    resize = true;
  }
  // Taken before the button exists, to tell at the end whether the addition changed the toolbar's
  // height.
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
  // The group settings are copied from the toolbar as they stand now; a group started later does
  // not affect this button.
  if (toolbar->Grouping) {
    button->SetGroupIndex(toolbar->GroupIndex);
    button->AllowAllUp = toolbar->GroupAllowsAllUp;
  }
  // The bitmap is either a plain name or an array of a name and a default name; an array of one
  // element leaves the default empty.
  const QString name = bitmap.IsArray() ? bitmap.GetElement(0).ToString() : bitmap.ToString();
  const QString defaultName =
      bitmap.IsArray() && bitmap.ArrayHighBound() >= 1 ? bitmap.GetElement(1).ToString() : QString();
  if (ComPtr<IOVResourceManagerService> resources = GetResourceManagerService()) {
    // Without a name the button becomes a narrow drop-down arrow, 8 wide instead of 23.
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
  // A shared owner's search starts just behind the TransactionSpacer, so its buttons are grouped
  // only among those at the far end. Showing the spacer here makes the division visible once there
  // is something behind it.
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
  // Stops right after the run of equal positions, or at the first higher position, or at the
  // TransactionSpacer. With s a spacer and T the TransactionSpacer, in the row s 1 s 3 T a second
  // button of position 1 stops at index 2, behind the first; one of position 2 stops at index 3,
  // on the 3.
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
      // The spacer before i belongs to the group that follows, so the new group goes in front of
      // it. It must be shown, as it may have been the hidden one opening the row: adding 0 to s 1
      // T gives s 0 s 1 T, with the second s now visible.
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
    // A group with nothing before it on its side needs no dividing line.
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

// Fails when the cookie is unknown or belongs to a menu item, since only a button can carry a
// menu.
int32_t TOVViewForm::AddButtonMenu(IOVContainedForm* applet, int32_t buttonCookie, const QString& caption,
                                   const QString& hint, const QString& bitmapName, bool isDefault) {
  TOVAppletToolbar* toolbar = FindAppletToolbar(applet);
  auto* button = toolbar ? dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(buttonCookie)) : nullptr;
  if (!button) throw Exception(QStringLiteral("No toolbar button has the cookie %1.").arg(buttonCookie));
  // Owned by the toolbar although it is shown in the button's menu: FindButton and
  // ToolbarButtonClick both reach items through the toolbar as owner.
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

// Remembers the state before the click changes it, for the comparison in ToolbarButtonClick. One
// field serves all toolbars of the view.
void TOVViewForm::ToolbarButtonMouseDown(TObject* sender) {
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(sender)) m_buttonDownAtMouseDown = button->Down();
}

void TOVViewForm::ToolbarButtonClick(TObject* sender) {
  // Goes from the toolbar to its centre panel, to the host panel, and by the cookie in that
  // panel's Tag to the applet. If a link is missing the result is nil and the applet is not
  // called.
  auto appletOf = [this](TComponent* toolbarPart) -> ComPtr<IOVAppletForm> {
    auto* toolbar = dynamic_cast<TOVAppletToolbar*>(toolbarPart);
    TWinControl* center = toolbar ? toolbar->Parent() : nullptr;
    TOVAppletHostPanel* host = center ? FindHostPanelFromCenterPanel(center) : nullptr;
    ComPtr<IOVContainedForm> applet = host ? GetContainedFormByCookie(host->Tag()) : nullptr;
    return applet ? applet.Query<IOVAppletForm>() : ComPtr<IOVAppletForm>();
  };
  if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(sender)) {
    // A grouped button whose state did not change is not reported: pressing one that is already
    // down, without all-up allowed, records true and finds true again. An up button records false,
    // finds true and is passed on.
    if (button->GroupIndex() > 0 && button->Down() == m_buttonDownAtMouseDown) return;
    m_buttonDownAtMouseDown = button->Down();
    if (ComPtr<IOVAppletForm> applet = appletOf(button->Owner())) applet->ToolbarButtonClick(button->Cookie, button->Down());
    // The menu is fetched after the applet has been told, so items the applet adds in response are
    // already in it. Asking for the existing menu avoids creating an empty one for a plain button.
    if (TPopupMenu* menu = button->ExistingDropDownMenu()) {
      const QPoint corner = button->Widget()->mapToGlobal(QPoint(0, button->Height()));
      menu->Popup(corner.x(), corner.y());
    }
  } else if (auto* item = dynamic_cast<TOVAppletMenuItem*>(sender)) {
    if (ComPtr<IOVAppletForm> applet = appletOf(item->Owner())) applet->ToolbarButtonClick(item->Cookie, item->Checked());
  }
}

