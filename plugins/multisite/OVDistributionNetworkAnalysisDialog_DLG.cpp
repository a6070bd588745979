/*
 * Builds the options dialog with three tabs, Horizon, View and Colors, and hands its settings back
 * through plain getters and setters. The constructor makes the controls; AfterConstruction then
 * lets the base class make the two hosted pages and picks them up by the cookie in their host
 * control's tag. HasInnerOptionsForms names the pages wanted and GetContainedFormWinControlByGUID
 * says where each one goes. Loading restores the bounds and then enforces a minimum size. Closing
 * only hides the dialog, so its settings can still be read and its creator has to free it.
 */
#include "plugins/multisite/OVDistributionNetworkAnalysisDialog_DLG.h"

#include <algorithm>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

// These serve twice: as the size of a new form and as the lower limit that LoadClassContext
// applies to stored bounds.
constexpr int DesignWidth = 442, DesignHeight = 264;

const TFormResourceRegistration optionsDialogResource(TOVDistributionNetworkAnalysisOptionsDialog::StaticClass(),
                                                      [](TComponent& form) {
                                                        static_cast<TForm&>(form).resize(DesignWidth, DesignHeight);
                                                      });

}  // namespace

TOVDistributionNetworkAnalysisOptionsDialog::TOVDistributionNetworkAnalysisOptionsDialog(
    const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  // A dialog not freed yet keeps the name: the next one is numbered, which IniOut reads alike.
  QString name = QStringLiteral("OVDistributionNetworkAnalysisOptionsDialog");
  // Tries the plain name first, then _2, _3 and so on until the owner has no component of that
  // name. Without an owner the plain name is kept.
  for (int n = 2; Owner() && Owner()->FindComponent(name); ++n)
    name = QStringLiteral("OVDistributionNetworkAnalysisOptionsDialog_%1").arg(n);
  SetName(name);

  // Makes a page and attaches it to the inherited PageControl. The order of the three calls below
  // sets the order of the tabs, and PageIndex and SetPageIndex carry positions in that order, so a
  // reordering changes what a remembered index means.
  auto sheet = [this](const char* sheetName, const char* caption) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(sheetName));
    page->SetCaption(QString::fromLatin1(caption));
    page->SetPageControl(PageControl);
    return page;
  };
  // The horizon page is placed in its sheet when the dialog makes it.
  HorizonTabSheet = sheet("HorizonTabSheet", "Horizon");
  ViewTabSheet = sheet("ViewTabSheet", "View");
  ColorsTabSheet = sheet("ColorsTabSheet", "Colors");

  DisplayLabelCheckBox =
      MakeControl<TCheckBox>(this, ViewTabSheet, QStringLiteral("DisplayLabelCheckBox"), 16, 29, 180, 17);
  DisplayLabelCheckBox->SetCaption(QStringLiteral("Display Caption on Sites"));
  HintDisplayGroupBox =
      MakeControl<TGroupBox>(this, ViewTabSheet, QStringLiteral("HintDisplayGroupBox"), 216, 8, 201, 153);
  HintDisplayGroupBox->SetCaption(QStringLiteral("Hint Display"));
  const struct {
    TRadioButton** button;
    const char* name;
    const char* caption;
  } buttons[] = {
      {&WarehouseRadioButton, "WarehouseRadioButton", "Warehouse Inventory"},
      {&InventoryActualTargetRadioButton, "InventoryActualTargetRadioButton", "Inventory (Actual vs Target)"},
      {&IncomingActualRadioButton, "IncomingActualRadioButton", "Incoming (Actual)"},
      {&IncomingTargetRadioButton, "IncomingTargetRadioButton", "Incoming (Target)"},
      {&OutgoingRadioButton, "OutgoingRadioButton", "Outgoing"},
  };
  // The buttons start at 24 and step by 24, so the fifth is at 120 and ends at 137, inside the
  // group box height of 153.
  int top = 24;
  // The table holds the addresses of the member pointers, so the loop fills the members
  // themselves. Its order is also the numbering of HintDisplayKind and SetHintDisplayKind; keep
  // the three in step.
  for (const auto& b : buttons) {
    *b.button = MakeControl<TRadioButton>(this, HintDisplayGroupBox, QString::fromLatin1(b.name), 12, top, 180, 17);
    (*b.button)->SetCaption(QString::fromLatin1(b.caption));
    top += 24;
  }
  WarehouseRadioButton->SetChecked(true);

  HideCaptionBackgroundPanel = MakeControl<TPanel>(this, ColorsTabSheet, QStringLiteral("HideCaptionBackgroundPanel"));
  HideCaptionBackgroundPanel->SetCaption(QString());
  HideCaptionBackgroundPanel->SetBevelOuter(bvNone);
  HideCaptionBackgroundPanel->SetHeight(28);
  // The strip takes the bottom 28 pixels of the sheet, and the host panel below fills what is
  // left.
  HideCaptionBackgroundPanel->SetAlign(alBottom);
  TransparentBackgroundCheckBox = MakeControl<TCheckBox>(this, HideCaptionBackgroundPanel,
                                                         QStringLiteral("TransparentBackgroundCheckBox"), 8, 6, 200, 17);
  TransparentBackgroundCheckBox->SetCaption(QStringLiteral("Hide Caption Background"));
  OVColorOptionsAppletHostPanel =
      MakeControl<TOVAppletHostPanel>(this, ColorsTabSheet, QStringLiteral("OVColorOptionsAppletHostPanel"));
  OVColorOptionsAppletHostPanel->SetCaption(QString());
  OVColorOptionsAppletHostPanel->SetAlign(alClient);
  // The hosted colour page has to be resized along with its panel.
  OVColorOptionsAppletHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // The entries name the dialog by its unnumbered name, so numbered instances share one stored
  // position and size.
  for (const char* entry : {"OVDistributionNetworkAnalysisOptionsDialog;Left;;;;0;0",
                            "OVDistributionNetworkAnalysisOptionsDialog;Top;;;;0;0",
                            "OVDistributionNetworkAnalysisOptionsDialog;Width;;;;0;0",
                            "OVDistributionNetworkAnalysisOptionsDialog;Height;;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));

  PageControl->SetActivePage(HorizonTabSheet);
}

void TOVDistributionNetworkAnalysisOptionsDialog::AfterConstruction() {
  // The pages are made here, in the applet's container chain.
  TOVOptionsForm::AfterConstruction();
  // The host control's tag holds the cookie of the form placed in it. If no form comes back,
  // HorizonPage stays null and UpdateCallbackFromForm has nothing to save.
  if (ComPtr<IOVContainedForm> horizon = GetContainedFormByCookie(HorizonTabSheet->Tag()))
    HorizonPage = horizon.Query<IOVOptionsInnerForm>();
  ColorPage = GetContainedFormByCookie(OVColorOptionsAppletHostPanel->Tag());
  PageControl->SetActivePage(HorizonTabSheet);
}

// Each verb listed here needs a matching host control in GetContainedFormWinControlByGUID; change
// the two methods together.
void TOVDistributionNetworkAnalysisOptionsDialog::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}

TWinControl* TOVDistributionNetworkAnalysisOptionsDialog::GetContainedFormWinControlByGUID(const QString& guid) {
  // Letter case is ignored because the same GUID can be written in upper or lower case.
  if (guid.compare(HorizonOptionsPageVerbGUID, Qt::CaseInsensitive) == 0) return HorizonTabSheet;
  if (guid.compare(ColorOptionsPageVerbGUID, Qt::CaseInsensitive) == 0) return OVColorOptionsAppletHostPanel;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

void TOVDistributionNetworkAnalysisOptionsDialog::UpdateCallbackFromForm() {
  bool saved = false;
  // OleCheck turns a failed result into an exception, so a failed save does not pass silently.
  if (HorizonPage) OleCheck(HorizonPage->SaveOptions(saved));
}

// The page is the one the applet set, not one stored for the class: the
// applet keeps it for its own lifetime. Sized to a page, the dialog still
// keeps its own size, which the view page needs.
void TOVDistributionNetworkAnalysisOptionsDialog::LoadClassContext() {
  // Calls TOVModalForm directly and so steps over what TOVOptionsForm does here; SaveClassContext
  // does the same, which keeps the pair symmetrical.
  TOVModalForm::LoadClassContext();
  PageControlChange(this);
  const QRect at(Left(), Top(), Width(), Height());
  // Each dimension is raised on its own and the position is kept: stored bounds of 300 x 400
  // become 442 x 400.
  if (at.width() < DesignWidth || at.height() < DesignHeight)
    SetBounds(at.x(), at.y(), std::max(at.width(), DesignWidth), std::max(at.height(), DesignHeight));
}

void TOVDistributionNetworkAnalysisOptionsDialog::SaveClassContext() { TOVModalForm::SaveClassContext(); }

void TOVDistributionNetworkAnalysisOptionsDialog::FormClose(TObject* sender, TCloseAction& action) {
  TOVOptionsForm::FormClose(sender, action);
  // Set after the inherited call so that it has the last word. ShowOptions reads the settings
  // after ShowModal returns, which needs the object to be still there.
  action = caHide;
}

int TOVDistributionNetworkAnalysisOptionsDialog::PageIndex() const { return PageControl->ActivePageIndex(); }

void TOVDistributionNetworkAnalysisOptionsDialog::SetPageIndex(int index) {
  // An index outside the existing pages, such as -1, changes nothing.
  if (index < 0 || index >= PageControl->PageCount()) return;
  PageControl->SetActivePageIndex(index);
  ActivePageIndex = index;
}

// Tests the buttons in order and falls through to 4, so 4 is also the answer when no button is
// checked.
int TOVDistributionNetworkAnalysisOptionsDialog::HintDisplayKind() const {
  if (WarehouseRadioButton->Checked()) return 0;
  if (InventoryActualTargetRadioButton->Checked()) return 1;
  if (IncomingActualRadioButton->Checked()) return 2;
  if (IncomingTargetRadioButton->Checked()) return 3;
  return 4;
}

void TOVDistributionNetworkAnalysisOptionsDialog::SetHintDisplayKind(int kind) {
  TRadioButton* const buttons[] = {WarehouseRadioButton, InventoryActualTargetRadioButton, IncomingActualRadioButton,
                                   IncomingTargetRadioButton, OutgoingRadioButton};
  // Sets each button, not just the chosen one, so the earlier choice is cleared. Kind 2 checks
  // IncomingActualRadioButton and unchecks the other four.
  for (int i = 0; i < 5; ++i) buttons[i]->SetChecked(i == kind);
}

bool TOVDistributionNetworkAnalysisOptionsDialog::DisplaySiteCaption() const { return DisplayLabelCheckBox->Checked(); }

void TOVDistributionNetworkAnalysisOptionsDialog::SetDisplaySiteCaption(bool display) {
  DisplayLabelCheckBox->SetChecked(display);
}

bool TOVDistributionNetworkAnalysisOptionsDialog::TransparentCaptionBackground() const {
  return TransparentBackgroundCheckBox->Checked();
}

void TOVDistributionNetworkAnalysisOptionsDialog::SetTransparentCaptionBackground(bool transparent) {
  TransparentBackgroundCheckBox->SetChecked(transparent);
}
