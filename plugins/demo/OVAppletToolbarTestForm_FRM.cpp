/*
 * Exercises the toolbar, actions menu and progress calls of an applet through controls on its
 * first tab page. AfterConstruction fills the toolbar with a starting group, and the click
 * handlers then add to it or change it. Handlers that need a target button use CurrentButton,
 * which adding or clicking a button updates. The progress handlers share ProgressCookie in the
 * same way, from capture through updates to release.
 */
#include "plugins/demo/OVAppletToolbarTestForm_FRM.h"

#include <QtGui/QFocusEvent>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TrackBar.h"

namespace {

// The controls sit at fixed pixel positions, so the starting size has to hold them: the track bar,
// for example, ends at 248 + 150 = 398 of the 440 wide.
const TFormResourceRegistration toolbarTestResource(TOVAppletToolbarTestForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(440, 300);
});

}  // namespace

TOVAppletToolbarTestForm::TOVAppletToolbarTestForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  PageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  for (int i = 0; i < 4; ++i) {
    TabSheets[i] = new TTabSheet(this);
    TabSheets[i]->SetName(QStringLiteral("TabSheet%1").arg(i + 1));
    TabSheets[i]->SetCaption(QStringLiteral("TabSheet%1").arg(i + 1));
    TabSheets[i]->SetPageControl(PageControl);
  }
  PageControl->SetActivePage(TabSheets[0]);
  // The helpers below capture this page by value, so all their controls land on the first tab; the
  // other three tabs stay empty.
  QWidget* page = TabSheets[0];

  auto button = [this, page](const char* name, const char* caption, int left, int top, auto handler) {
    auto* b = MakeControl<TButton>(this, page, QLatin1String(name), left, top, 110, 25);
    b->SetCaption(QLatin1String(caption));
    b->OnClick = [handler](TObject*) { handler(); };
    return b;
  };
  // The label is sized to its caption before its width is read, because the edit's place depends
  // on it. A 50 pixel label leaves the edit at left + 74, while an 80 pixel one pushes it to left
  // + 86, so long captions are not covered.
  auto labelled = [this, page](const char* name, const char* caption, int left, int top) {
    auto* label = MakeControl<TLabel>(this, page, QLatin1String(name) + QStringLiteral("Label"), left, top + 4, 70, 13);
    label->SetCaption(QLatin1String(caption));
    label->adjustSize();
    return MakeControl<TEdit>(this, page, QLatin1String(name), left + std::max(74, label->width() + 6), top, 100, 21);
  };
  auto check = [this, page](const char* name, const char* caption, int left, int top) {
    auto* box = MakeControl<TCheckBox>(this, page, QLatin1String(name), left, top, 110, 17);
    box->SetCaption(QLatin1String(caption));
    return box;
  };

  NewButton = button("NewButton", "New Button", 8, 8, [this] { NewButtonClick(); });
  HintEdit = labelled("HintEdit", "Hint", 128, 10);
  ThemeEdit = labelled("ThemeEdit", "Theme", 128, 36);
  // Routes the edit's events through eventFilter, which is how the form learns that the focus has
  // left it.
  ThemeEdit->installEventFilter(this);
  NewButtonMenuButton = button("NewButtonMenuButton", "New Button Menu", 8, 64, [this] { NewButtonMenuClick(); });
  DefaultMenuCheckBox = check("DefaultMenuCheckBox", "Default Menu", 128, 68);
  NewGroupButton = button("NewGroupButton", "New Group", 8, 96, [this] { NewGroupClick(); });
  AllowAllUpCheckBox = check("AllowAllUpCheckBox", "Allow All Up", 128, 100);
  EndGroupButton = button("EndGroupButton", "End Group", 8, 128, [this] { EndGroupClick(); });
  ToggleVisibleButton = button("ToggleVisibleButton", "Toggle Visible", 128, 128, [this] { ToggleVisibleClick(); });
  EnableToolbarButton = button("EnableToolbarButton", "Enable Toolbar", 8, 160, [this] { SetToolbarState(true); });
  DisableToolbarButton = button("DisableToolbarButton", "Disable Toolbar", 128, 160, [this] { SetToolbarState(false); });
  CaptureButton = button("CaptureButton", "Capture", 8, 192, [this] { CaptureClick(); });
  ReleaseButton = button("ReleaseButton", "Release", 128, 192, [this] { ReleaseClick(); });
  TrackBar = MakeControl<TTrackBar>(this, page, QStringLiteral("TrackBar"), 248, 188, 150, 30);
  TrackBar->SetMax(100);
  TrackBar->setPageStep(10);
  TrackBar->OnChange = [this](TObject*) { TrackBarChange(); };
  StatusEdit = labelled("StatusEdit", "Status", 8, 226);
  HeightEdit = labelled("HeightEdit", "Height of form", 200, 226);

  PopupMenu = new TPopupMenu(this);
  PopupMenu->SetName(QStringLiteral("PopupMenu"));
  // The entries copy the button pointers, so this table must come after the buttons are created.
  const struct {
    const char* caption;
    TButton* twin;  // the button whose handler the item shares; nullptr: a separator
  } items[] = {{"New Button", NewButton},     {"-", nullptr}, {"New Group", NewGroupButton},
               {"End Group", EndGroupButton}, {"-", nullptr}, {"Toggle Visible", ToggleVisibleButton}};
  for (const auto& entry : items) {
    auto* item = new TMenuItem(this);
    item->SetCaption(QLatin1String(entry.caption));
    // Clicking the twin runs whatever handler the button has at that moment, so menu and button
    // cannot drift apart. The pointer is captured by value because the loop variable does not
    // outlive the loop.
    if (TButton* twin = entry.twin) item->OnClick = [twin](TObject*) { twin->Click(); };
    PopupMenu->Items()->Add(item);
  }
}

// The toolbar is filled here rather than in the constructor, after the base class has finished its
// own step. Each added button replaces CurrentButton, so at the end it refers to "Yo drop", and a
// first Toggle Visible acts on that one.
void TOVAppletToolbarTestForm::AfterConstruction() {
  TOVAppletForm::AfterConstruction();
  const OleVariant bitmap(ToolbarTestBitmapName);
  StartToolbarButtonGroup(true);
  CurrentButton = AddToolbarButton(bitmap, QStringLiteral("Refresh data"), 1);
  CurrentButton = AddToolbarButton(bitmap, QStringLiteral("Salut"), 2);
  SetToolbarButtonEnabledState(CurrentButton, OleTrue);
  // The bitmap argument takes two forms here: a single name, as for the buttons above, or an array
  // of two strings.
  CurrentButton = AddToolbarButton(
      VarArrayOf({OleVariant(QStringLiteral("DummyResourceName")), OleVariant(QStringLiteral("COVBMP_CMN_DEFAULT_APPLET_IMAGE"))}),
      QStringLiteral("Bonjour"), 3);
  SetToolbarButtonEnabledState(CurrentButton, OleTrue);
  CurrentButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DEFAULT_FLOATER_IMAGE")), QStringLiteral("Yo"), 4);
  SetToolbarButton(CurrentButton, true, true, false);
  CurrentButton = AddToolbarButton(OleVariant(QString()), QStringLiteral("Yo drop"), 4);
  SetToolbarButton(CurrentButton, true, true, false);
  EndToolbarButtonGroup();
  SetActionsMenu(PopupMenu);
}

// Makes the clicked button the target of the menu and visibility handlers.
void TOVAppletToolbarTestForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVAppletForm::ToolbarButtonClick(cookie, down);
  CurrentButton = cookie;
}

// The number comes from the Theme edit and is passed where AfterConstruction passes 1 to 4. Empty
// or non-numeric text raises a conversion error before anything is added, so CurrentButton keeps
// its value.
void TOVAppletToolbarTestForm::NewButtonClick() {
  const int32_t position = StrToInt(ThemeEdit->Text());
  CurrentButton = AddToolbarButton(OleVariant(QString()), HintEdit->Text(), position);
}

void TOVAppletToolbarTestForm::NewButtonMenuClick() {
  AddToolbarButtonMenu(CurrentButton, QStringLiteral("Bonjour"), QStringLiteral("Hello"), ToolbarTestBitmapName,
                       DefaultMenuCheckBox->Checked());
}

void TOVAppletToolbarTestForm::NewGroupClick() { StartToolbarButtonGroup(AllowAllUpCheckBox->Checked()); }

void TOVAppletToolbarTestForm::EndGroupClick() { EndToolbarButtonGroup(); }

// Reads the present state and writes the opposite, so two clicks restore the button.
void TOVAppletToolbarTestForm::ToggleVisibleClick() {
  SetToolbarButtonVisibleState(CurrentButton, GetToolbarButtonVisibleState(CurrentButton) ? OleFalse : OleTrue);
}

// The same cookie goes to SetProgress and ReleaseProgressBar later, which ties the three calls to
// one capture.
void TOVAppletToolbarTestForm::CaptureClick() {
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->CaptureProgressBar(ProgressCookie);
}

void TOVAppletToolbarTestForm::ReleaseClick() {
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->ReleaseProgressBar(ProgressCookie);
  // Cleared even when there is no browser, so a later slider move does not reuse the released
  // cookie.
  ProgressCookie = 0;
}

// Each slider move sends the position, at most 100, together with the status text as it stands
// then. Editing the text alone sends nothing.
void TOVAppletToolbarTestForm::TrackBarChange() {
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    browser->SetProgress(ProgressCookie, TrackBar->Position(), StatusEdit->Text());
}

void TOVAppletToolbarTestForm::ThemeEditExit() {
  LocMessageDlg(QStringLiteral("Exit"), mtInformation, {mbOK}, 0);
}

bool TOVAppletToolbarTestForm::eventFilter(QObject* watched, QEvent* event) {
  // Focus moving to another control of the program, not to another window or a popup.
  if (watched == ThemeEdit && event->type() == QEvent::FocusOut) {
    // The cast is valid because a FocusOut event is a QFocusEvent. The event still goes on to the
    // base class below, so the edit handles its loss of focus as usual.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ThemeEditExit();
  }
  return TOVAppletForm::eventFilter(watched, event);
}

// A resize can arrive before the constructor has created the edit, which is why HeightEdit starts
// as null and is tested. The height is that of the form without a window frame.
void TOVAppletToolbarTestForm::resizeEvent(QResizeEvent* event) {
  TOVAppletForm::resizeEvent(event);
  if (HeightEdit) HeightEdit->SetText(QString::number(height()));
}
