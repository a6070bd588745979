// The shell's dialogs.
//
// - Dialogs (`OVShellDialogs_FRM`): the About box (`TOVAboutForm`; the product's `TOVQuorvinAboutForm`, answered by
//   `TOVQuorvinBrowserForm::GetAboutFormClass`), splash, close question and view-name dialog are `TOVModalForm`s
//   contained in their caller (taking and freeing a connection slot of it); the profile chooser is a `TOVStyleForm`
//   (no controller exists yet when it is asked). `ShowModalAndFree` (`framework/OVModalForm_FRM`) frees a modal
//   form unless closing released it. The About box reads "Revision.txt" from `ProgramDirectory()`; the hidden word
//   opens `TOVQuorvinAboutForm::GameFormClass()` (the tests set a double).

#include "shell/OVShellDialogs_FRM.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTextStream>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "foundation/QVersionInfo.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/RzPanel.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVKrindleForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"

namespace {
// The forms build their controls in their constructors; their resources
// give them their size after the ancestors' have given theirs.
TFormResourceBuilder Sized(int width, int height) {
  // The sizes are captured by value because the builder runs long after this call has returned.
  // The cast is unchecked, so register it only for classes that descend from TForm.
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}
const TFormResourceRegistration aboutResource(TOVAboutForm::StaticClass(), Sized(700, 300));
// Sets no size of its own, so the product's box keeps the 700 by 300 of the plain About box.
const TFormResourceRegistration quorvinAboutResource(TOVQuorvinAboutForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration loadingFormResource(TOVLoadingAndWelcomeForm::StaticClass(), Sized(360, 196));
const TFormResourceRegistration profileChooserResource(TOVProfileChooserForm::StaticClass(), Sized(590, 245));
const TFormResourceRegistration closeQueryResource(TOVCloseQueryForm::StaticClass(), Sized(330, 115));
const TFormResourceRegistration newViewResource(TOVNewViewForm::StaticClass(), Sized(260, 100));

const QString HiddenWord = QStringLiteral("BOLDPIKE");
// Both the width of the game's panel and the amount ShowGame widens the window by; with one value
// for both, the plug-in list keeps its width when the panel appears.
constexpr int GamePanelWidth = 250;
constexpr int STheTeam = 10301;

// Owner and parent are separate: the form owns the control, while left and top count from the
// parent's corner, which may be a panel inside the form.
template <class T>
T* MakeCaptioned(TComponent* owner, QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height) {
  T* control = MakeControl<T>(owner, parent, name, left, top, width, height);
  control->SetCaption(caption);
  return control;
}

TButton* MakeButton(TForm* form, const QString& name, const QString& caption, int left, int top) {
  return MakeCaptioned<TButton>(form, form, name, caption, left, top, 75, 25);
}

// Takes no position, since the alignment places the panel. The caption is cleared after the name
// is set, because in the VCL naming a control can also set its caption, and the name would then
// show on the panel.
TRzPanel* NewDialogPanel(TComponent* owner, QWidget* parent, const QString& name, TAlign align) {
  auto* panel = new TRzPanel(owner, parent);
  panel->SetName(name);
  panel->SetCaption(QString());
  panel->SetAlign(align);
  return panel;
}

// The pictures stored with the forms: the product's initials on its colour.
QImage ProductPicture(int width, int height, const QString& text) {
  // A new QImage holds undefined pixels, so the fill has to come before any drawing. The text
  // height follows the picture: 70 pixels high gives letters of 23 pixels, 32 high gives 10.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(0x1f, 0x3a, 0x5f));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(height / 3);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

TImage* MakePicture(TComponent* owner, QWidget* parent, const QString& name, int left, int top, int width, int height,
                    const QString& text) {
  TImage* image = MakeControl<TImage>(owner, parent, name, left, top, width, height);
  image->SetPicture(ProductPicture(width, height, text));
  return image;
}

// The caption label 5 pixels left of its value, the value right-aligned 10
// pixels from the right edge of its panel.
void PlaceRightAligned(TLabel* caption, TLabel* value, int panelWidth) {
  // Both labels must shrink to their text first, as the positions come from their widths. In a
  // panel 240 wide, a value 50 wide lands at 240 - 10 - 50 = 180, and a caption 40 wide at 180 - 5
  // - 40 = 135.
  value->adjustSize();
  caption->adjustSize();
  value->SetLeft(panelWidth - 10 - value->Width());
  caption->SetLeft(value->Left() - 5 - caption->Width());
}

// Gives an empty string for a file that cannot be opened as well as for a blank first line, so the
// caller cannot tell the two apart. Later lines are ignored.
QString FirstLineOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream stream(&file);
  return stream.readLine().trimmed();
}
}  // namespace

// ---- About box

TOVAboutForm::TOVAboutForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("AboutForm"));
  SetBorderStyle(bsToolWindow);
  InformationPanel = NewDialogPanel(this, this, QStringLiteral("InformationPanel"), alLeft);
  InformationPanel->SetWidth(240);
  InformationPanel->SetBorderOuter(fsNone);
  AboutImage = MakePicture(this, InformationPanel, QStringLiteral("AboutImage"), 10, 10, 220, 70, QStringLiteral("FQ"));
  RzLabelProductLine = MakeCaptioned<TLabel>(this, InformationPanel, QStringLiteral("RzLabelProductLine"),
                                             QStringLiteral("Fennmoor"), 10, 88, 220, 18);
  QFont bold = RzLabelProductLine->font();
  bold.setBold(true);
  RzLabelProductLine->setFont(bold);
  RzLabelProduct = MakeCaptioned<TLabel>(this, InformationPanel, QStringLiteral("RzLabelProduct"),
                                         QStringLiteral("Fennmoor Quorvin"), 10, 106, 220, 18);
  ProductOfLabel = MakeCaptioned<TLabel>(this, InformationPanel, QStringLiteral("ProductOfLabel"),
                                         QStringLiteral("A Product of"), 10, 132, 80, 16);
  RzLabelCompany = MakeCaptioned<TLabel>(this, InformationPanel, QStringLiteral("RzLabelCompany"),
                                         QStringLiteral("Drevikon"), 90, 132, 140, 16);
  RzLabelCopyright = MakeCaptioned<TLabel>(
      this, InformationPanel, QStringLiteral("RzLabelCopyright"),
      QStringLiteral("Copyright \u00a9 Drevikon. All rights reserved."), 10, 154, 220, 32);
  RzLabelCopyright->SetWordWrap(true);
  VersionLabel = MakeCaptioned<TLabel>(this, InformationPanel, QStringLiteral("VersionLabel"),
                                       QStringLiteral("Version:"), 10, 200, 60, 16);
  VersionValueLabel = MakeControl<TLabel>(this, InformationPanel, QStringLiteral("VersionValueLabel"), 80, 200, 150, 16);
  BuildLabel = MakeCaptioned<TLabel>(this, InformationPanel, QStringLiteral("BuildLabel"), QStringLiteral("Build:"), 10,
                                     220, 60, 16);
  BuildValueLabel = MakeControl<TLabel>(this, InformationPanel, QStringLiteral("BuildValueLabel"), 80, 220, 150, 16);

  PlugInPanel = NewDialogPanel(this, this, QStringLiteral("PlugInPanel"), alClient);
  PlugInPanel->SetBorderOuter(fsNone);
  LoadedPlugInsLabel = MakeCaptioned<TLabel>(this, PlugInPanel, QStringLiteral("LoadedPlugInsLabel"),
                                             QStringLiteral("Loaded Plug-Ins"), 8, 8, 200, 16);
  LoadedPlugInsLabel->SetAlign(alTop);
  PlugInListView = MakeControl<TListView>(this, PlugInPanel, QStringLiteral("PlugInListView"), 8, 28, 300, 200);
  PlugInListView->SetAlign(alClient);
  PlugInListView->SetViewStyle(vsReport);
  PlugInListView->SetReadOnly(true);
  PlugInListView->SetRowSelect(true);
  // A QTreeWidget starts with one column; dropping it makes the first AddColumn column 0. The
  // order of the four calls has to agree with the Col constants that FillPlugInList and
  // ComparePlugIns use as indices.
  PlugInListView->setColumnCount(0);
  PlugInListView->AddColumn(QStringLiteral("Name"), 110);
  PlugInListView->AddColumn(QStringLiteral("File"), 150);
  PlugInListView->AddColumn(QStringLiteral("Build"), 100);
  PlugInListView->AddColumn(QStringLiteral("Version"), 70);
  PlugInListView->header()->setMinimumSectionSize(40);
  PlugInListView->OnColumnClick = [this](TObject*, int column) { PlugInListViewColumnClick(column); };
  TRzPanel* buttons = NewDialogPanel(this, PlugInPanel, QStringLiteral("ButtonPanel"), alBottom);
  buttons->SetHeight(36);
  buttons->SetBorderOuter(fsNone);
  OKButton = MakeCaptioned<TButton>(this, buttons, QStringLiteral("OKButton"), QStringLiteral("OK"), 8, 6, 75, 25);
  OKButton->SetDefault(true);
  // Being both default and cancel button, it lets Enter and Esc close the box with the same mrOk.
  OKButton->SetCancel(true);
  OKButton->OnClick = [this](TObject*) { SetModalResult(mrOk); };
  QVersionInfo = new TQVersionInfo(this);
  QVersionInfo->SetName(QStringLiteral("QVersionInfo"));
}

// The contents are gathered each time the box is shown, not in the constructor. The build label is
// placed before ShowVersion runs, because that method lines up both captions and needs the build
// caption's final position.
void TOVAboutForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  SetCaption(ContainedFormName + QStringLiteral(" Quorvin"));
  BuildValueLabel->SetCaption(QVersionInfo->InfoValue());
  PlaceRightAligned(BuildLabel, BuildValueLabel, InformationPanel->Width());
  ShowVersion();
  FillPlugInList();
}

void TOVAboutForm::ShowVersion() {
  const QString version = FirstLineOf(ProgramDirectory() + QStringLiteral("/Revision.txt"));
  // Without a version text the caption goes as well as the value, leaving the build line alone at
  // the place FormShow gave it.
  VersionLabel->SetVisible(!version.isEmpty());
  VersionValueLabel->SetVisible(!version.isEmpty());
  if (version.isEmpty()) return;
  VersionValueLabel->SetCaption(version);
  PlaceRightAligned(VersionLabel, VersionValueLabel, InformationPanel->Width());
  // Each caption was placed from the width of its own value, so their left edges differ. Both move
  // to the smaller one: with the captions at 120 and 135, both start at 120, and neither gets
  // closer to its value than before.
  const int left = std::min(VersionLabel->Left(), BuildLabel->Left());
  VersionLabel->SetLeft(left);
  BuildLabel->SetLeft(left);
}

// Rebuilds the list from the browser's plug-ins, with painting held back until the rows are in and
// sorted. Without a browser the count is 0 and the list stays empty.
void TOVAboutForm::FillPlugInList() {
  PlugInListView->setUpdatesEnabled(false);
  PlugInListView->clear();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  const int32_t count = browser ? browser->Get_PlugInCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(i);
    // An empty slot gives no row, so the list can be shorter than the plug-in count.
    if (!plugIn) continue;
    const auto module = HMODULE(intptr_t(plugIn->Get_ResourceModule()));
    const TDateTime built = GetResourceModuleBuildDate(module);
    QTreeWidgetItem* item = PlugInListView->AddItem(plugIn->Get_Name());
    item->setText(ColFile, GetResourceModuleFileName(module));
    item->setText(ColBuild, built > 0 ? SysDateToStr(built) : QString());
    // The cell shows a formatted date, whose text need not sort by time, so the raw date number is
    // stored beside it for ComparePlugIns. A module without a date shows an empty cell but still
    // stores its number.
    item->setData(ColBuild, BuildDateRole, built);
    item->setText(ColVersion, plugIn->Get_Version());
  }
  // Rows arrive in the browser's order; this applies the column and direction currently chosen.
  SortPlugIns();
  PlugInListView->setUpdatesEnabled(true);
}

// A click on the current sort column reverses the direction, and a click on another one starts
// ascending. From a sort by name, clicking Build, Build, File gives Build ascending, Build
// descending, File ascending.
void TOVAboutForm::PlugInListViewColumnClick(int column) {
  if (column == SortColumn) {
    SortAscending = !SortAscending;
  } else {
    SortColumn = column;
    SortAscending = true;
  }
  SortPlugIns();
}

void TOVAboutForm::SortPlugIns() {
  PlugInListView->CustomSort([this](QTreeWidgetItem* a, QTreeWidgetItem* b) { return ComparePlugIns(a, b); });
}

int TOVAboutForm::ComparePlugIns(QTreeWidgetItem* item1, QTreeWidgetItem* item2) const {
  int result = 0;
  if (SortColumn == ColBuild) {
    // A module without a build date sorts before the dated ones.
    const double a = item1->data(ColBuild, BuildDateRole).toDouble();
    const double b = item2->data(ColBuild, BuildDateRole).toDouble();
    // Compared rather than subtracted, since a difference cut down to an int would lose part days:
    // 45000.25 and 45000.75 would count as equal.
    result = a < b ? -1 : a > b ? 1 : 0;
  } else if (SortColumn != ColName) {
    result = item1->text(SortColumn).compare(item2->text(SortColumn), Qt::CaseInsensitive);
  }
  // Breaks ties by name, and is also the whole comparison when sorting by name, as result is still
  // 0 then.
  if (result == 0) result = item1->text(ColName).compare(item2->text(ColName), Qt::CaseInsensitive);
  // The sign change covers the tie-break too: sorted by version descending, two plug-ins of the
  // same version appear in reverse order of name.
  return SortAscending ? result : -result;
}

// ---- the product's About box

TOVQuorvinAboutForm::TOVQuorvinAboutForm(const TOVContainedFormArgs& args)
    : TOVAboutForm(args), TypedKeys(new TStringList()) {
  // Replaces the name that the ancestor's constructor has just set.
  SetName(QStringLiteral("QuorvinAboutForm"));
  KrindlePanel = NewDialogPanel(this, this, QStringLiteral("KrindlePanel"), alRight);
  KrindlePanel->SetWidth(GamePanelWidth);
  KrindlePanel->SetBorderOuter(fsNone);
  KrindlePanel->SetVisible(false);
  // PlugInPanel leaves the layout first and rejoins it last, so that it fills what
  // InformationPanel on the left and, once visible, KrindlePanel on the right leave free.
  PlugInPanel->SetAlign(alNone);
  InformationPanel->SetAlign(alLeft);
  PlugInPanel->SetAlign(alClient);
}

// The key list is a plain object without an owner, so the form has to delete it itself.
TOVQuorvinAboutForm::~TOVQuorvinAboutForm() { delete TypedKeys; }

// Hands out a reference to one value kept for the whole process and made on the first call.
// Assigning through it changes the form that later ShowGame calls create; an empty class makes
// ShowGame skip the creation.
TOVContainedFormClass& TOVQuorvinAboutForm::GameFormClass() {
  static TOVContainedFormClass formClass = TOVContainedFormClass::Of<TOVKrindleForm>();
  return formClass;
}

// Keeps a sliding window of the last eight keys and compares it with HiddenWord after each key.
// Typing XBOLDPIKE matches on the ninth key: the list grows to nine, X is dropped, and the rest
// equals the word. A wrong key in the middle spoils the match until it has moved out of the
// window.
void TOVQuorvinAboutForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVAboutForm::FormKeyDown(sender, key, shift);
  // A key of 0 means that the ancestor has already used it up. Once the game is shown, nothing
  // more is recorded, so it cannot be opened twice from one box.
  if (key == 0 || GameShown) return;
  TypedKeys->Add(QString(QChar(key)));
  while (TypedKeys->Count() > HiddenWord.size()) TypedKeys->Delete(0);
  // With fewer keys than letters there can be no match, and the loop below would read past the end
  // of the list.
  if (TypedKeys->Count() < HiddenWord.size()) return;
  for (int i = 0; i < HiddenWord.size(); ++i)
    if (TypedKeys->Strings(i).compare(HiddenWord.mid(i, 1), Qt::CaseInsensitive) != 0) return;
  ShowGame();
}

// Creates the game as a form contained in this one; GetContainedFormWinControlByType puts it into
// KrindlePanel. The window then grows by the panel's width, from 700 to 950 for example, and the
// contained forms are fitted to the new size. GameShown is set last, so if the creation raises,
// the word can be typed again.
void TOVQuorvinAboutForm::ShowGame() {
  if (const TOVContainedFormClass& game = GameFormClass())
    game.Create(ShellMsg(STheTeam), QueryTo<IOVContainerForm>(GetFormControlerInterface()).get())->Show();
  KrindlePanel->SetVisible(true);
  SetBorderStyle(bsSizeToolWin);
  SetWidth(Width() + GamePanelWidth);
  ResizeAllContainedForms();
  GameShown = true;
}

// The requested type plays no part: every form contained in this box goes into the one panel.
TWinControl* TOVQuorvinAboutForm::GetContainedFormWinControlByType(int32_t) { return KrindlePanel; }

void TOVQuorvinAboutForm::FormResize(TObject* sender) {
  TOVAboutForm::FormResize(sender);
  // Runs after the ancestor's own handling, so that the game is fitted again whenever the window
  // changes size.
  ResizeAllContainedForms();
}

// ---- splash

TOVLoadingAndWelcomeForm::TOVLoadingAndWelcomeForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("LoadingAndWelcomeForm"));
  SetBorderStyle(bsToolWindow);
  LogoImage = MakePicture(this, this, QStringLiteral("LogoImage"), 12, 10, 336, 60, QStringLiteral("Fennmoor Quorvin"));
  WelcomePanel = MakeControl<TRzPanel>(this, this, QStringLiteral("WelcomePanel"), 12, 78, 336, 48);
  WelcomePanel->SetBorderOuter(fsGroove);
  MsgLabel = MakeControl<TLabel>(this, this, QStringLiteral("MsgLabel"), 12, 136, 336, 18);
  ProgressBar = MakeControl<TRzProgressBar>(this, this, QStringLiteral("ProgressBar"), 12, 160, 336, 16);
  ProgressBar->SetShowPercent(false);
}

void TOVLoadingAndWelcomeForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  SetCaption(ApplicationTitle);
  // The text is fetched on showing, and its line breaks are converted to the form Qt draws before
  // it goes into the panel.
  WelcomePanel->SetCaption(WithQtLineBreaks(GetWelcomeText()));
}

QString TOVLoadingAndWelcomeForm::GetWelcomeText() {
  return ShellFmtMsg(SWelcomeTo, VarArrayOf({OleVariant(ApplicationTitle)}));
}

void TOVLoadingAndWelcomeForm::SetMessage(const QString& text) {
  MsgLabel->SetCaption(text);
  // In Qt, repaint draws at once, whereas update would wait for the event loop. The message
  // therefore appears even if the caller carries on with long work straight away.
  MsgLabel->repaint();
}

// Restores the position alone, with 10, 10 when nothing was saved; width and height stay as they
// are. The property names have to match those SaveClassContext writes, or the saved position is
// not found.
void TOVLoadingAndWelcomeForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  SetBounds(ReadPersistentPropertyWithDefault(QStringLiteral("FormLeft"), 10).ToInteger(),
            ReadPersistentPropertyWithDefault(QStringLiteral("FormTop"), 10).ToInteger(), Width(), Height());
}

void TOVLoadingAndWelcomeForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("FormLeft"), Left());
  WritePersistentProperty(QStringLiteral("FormTop"), Top());
}

// ---- profile chooser

TOVProfileChooserForm::TOVProfileChooserForm(TOVProfileChooserFormCallback& callback)
    : TOVStyleForm(nullptr), m_callback(callback) {
  SetName(QStringLiteral("ProfileChooserForm"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  ListBox = MakeControl<TListBox>(this, this, QStringLiteral("ListBox"), 10, 10, 570, 140);
  DontDisplayCheckBox = MakeCaptioned<TCheckBox>(
      this, this, QStringLiteral("DontDisplayCheckBox"),
      QStringLiteral("Always use this profile. This dialog can be reenabled from the Options dialog, in the View menu."),
      10, 160, 570, 24);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 420, 205);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 505, 205);
  CancelButton->SetCancel(true);
  // Closes through the button's modal result without a handler, so cancelling leaves the callback
  // untouched.
  CancelButton->SetModalResult(mrCancel);
}

void TOVProfileChooserForm::SetProfiles(const TStrings& profiles) { ListBox->Items().Assign(profiles); }

void TOVProfileChooserForm::FormShow(TObject* sender) {
  TOVStyleForm::FormShow(sender);
  ListBox->setFocus();
  // An index outside the list selects nothing here: with three profiles, 0 to 2 are accepted, -1
  // and 3 are not. The list must therefore be filled through SetProfiles before the form is shown.
  if (m_callback.InitialIndex >= 0 && m_callback.InitialIndex < ListBox->Items().Count())
    ListBox->SetItemIndex(m_callback.InitialIndex);
}

void TOVProfileChooserForm::OKButtonClick() {
  // As in the VCL, ItemIndex is -1 while no row is selected, so the caller has to expect that
  // value even after OK.
  m_callback.SelectedIndex = ListBox->ItemIndex();
  m_callback.AlwaysUse = DontDisplayCheckBox->Checked();
  SetModalResult(mrOk);
}

// ---- close question

TOVCloseQueryForm::TOVCloseQueryForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("CloseQueryForm"));
  SetBorderStyle(bsToolWindow);
  QuestionImage = MakePicture(this, this, QStringLiteral("QuestionImage"), 12, 12, 32, 32, QStringLiteral("?"));
  MsgLabel = MakeCaptioned<TLabel>(this, this, QStringLiteral("MsgLabel"),
                                   QStringLiteral("Do you want to close the application?"), 56, 12, 262, 20);
  DontShowThisAgainCheckBox = MakeCaptioned<TCheckBox>(this, this, QStringLiteral("DontShowThisAgainCheckBox"),
                                                       QStringLiteral("Do not show this message again."), 56, 40,
                                                       262, 20);
  YesButton = MakeButton(this, QStringLiteral("Yes"), QStringLiteral("Yes"), 160, 80);
  YesButton->SetDefault(true);
  YesButton->OnClick = [this](TObject*) { ButtonClick(mrYes); };
  NoButton = MakeButton(this, QStringLiteral("No"), QStringLiteral("No"), 243, 80);
  // Answers mrNo, which the caller can tell from the mrCancel that the title bar's close button
  // gives.
  NoButton->OnClick = [this](TObject*) { ButtonClick(mrNo); };
}

void TOVCloseQueryForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  // DontShowAgain is an optional pointer to the caller's flag. It sets the check box here and is
  // written in ButtonClick, so it must stay valid until the dialog is closed.
  if (DontShowAgain) DontShowThisAgainCheckBox->SetChecked(*DontShowAgain);
}

void TOVCloseQueryForm::ButtonClick(int result) {
  // Yes and No both store the check box. Closing from the title bar does not come through here and
  // leaves the caller's flag as it was.
  if (DontShowAgain) *DontShowAgain = DontShowThisAgainCheckBox->Checked();
  SetModalResult(result);
}

void TOVCloseQueryForm::WndProc(TMessage& message) {
  // The title bar's close button answers like Esc.
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_CLOSE && ShownModal) {
    SetModalResult(mrCancel);
    return;
  }
  TOVModalForm::WndProc(message);
}

// ---- view name

TOVNewViewForm::TOVNewViewForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("NewViewForm"));
  SetBorderStyle(bsToolWindow);
  PromptLabel = MakeCaptioned<TLabel>(this, this, QStringLiteral("PromptLabel"),
                                      QStringLiteral("Enter a new name for the view"), 10, 8, 240, 16);
  ViewNameEdit = MakeControl<TEdit>(this, this, QStringLiteral("ViewNameEdit"), 10, 28, 240, 21);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 90, 62);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), 175, 62);
  // Leaves CallBack alone, so the caller keeps the name it passed in.
  CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

void TOVNewViewForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  ViewNameEdit->setFocus();
  // CallBack is optional; when set, its ViewName is offered as the starting text.
  if (CallBack) ViewNameEdit->SetText(CallBack->ViewName);
}

void TOVNewViewForm::OKButtonClick() {
  // The name is handed back exactly as typed, an empty one included, so checking it is up to the
  // caller.
  if (CallBack) CallBack->ViewName = ViewNameEdit->Text();
  SetModalResult(mrOk);
}
