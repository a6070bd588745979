#pragma once
// The options dialog of the Distribution Networks applet: the applet's
// horizon page, the view settings of the graph (captions on the nodes, what
// a node's hint shows) and the applet's colour page with the choice of a
// transparent caption background. The applet copies the view settings in
// before showing it and out after OK; the two hosted pages work on the
// applet's horizon and colour options. The dialog keeps only its bounds.

#include "framework/OVOptionsForm_FRM.h"
#include "framework/OVOptions_TLB.h"

class TCheckBox;
class TGroupBox;
class TIniOut;
class TOVAppletHostPanel;
class TPanel;
class TRadioButton;
class TTabSheet;

class TOVDistributionNetworkAnalysisOptionsDialog : public TOVOptionsForm {
  OV_CLASS(TOVDistributionNetworkAnalysisOptionsDialog, TOVOptionsForm)
 public:
  explicit TOVDistributionNetworkAnalysisOptionsDialog(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void HasInnerOptionsForms(QStringList& list) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  // Saves the horizon page; the view settings are read by the applet.
  void UpdateCallbackFromForm() override;
  // The bounds only: the page is the applet's.
  void LoadClassContext() override;
  void SaveClassContext() override;
  void FormClose(TObject* sender, TCloseAction& action) override;

  // The index of the active page; -1 leaves the page as it is.
  int PageIndex() const;
  void SetPageIndex(int index);
  // 0 "Warehouse Inventory" ... 4 "Outgoing"; another kind selects no button.
  int HintDisplayKind() const;
  void SetHintDisplayKind(int kind);
  bool DisplaySiteCaption() const;
  void SetDisplaySiteCaption(bool display);
  bool TransparentCaptionBackground() const;
  void SetTransparentCaptionBackground(bool transparent);

  TTabSheet *HorizonTabSheet = nullptr, *ViewTabSheet = nullptr, *ColorsTabSheet = nullptr;
  TCheckBox* DisplayLabelCheckBox = nullptr;
  TGroupBox* HintDisplayGroupBox = nullptr;
  TRadioButton *WarehouseRadioButton = nullptr, *InventoryActualTargetRadioButton = nullptr,
               *IncomingActualRadioButton = nullptr, *IncomingTargetRadioButton = nullptr,
               *OutgoingRadioButton = nullptr;
  TOVAppletHostPanel* OVColorOptionsAppletHostPanel = nullptr;
  TPanel* HideCaptionBackgroundPanel = nullptr;
  TCheckBox* TransparentBackgroundCheckBox = nullptr;
  TIniOut* IniOut = nullptr;

  // The two hosted pages, once made; nil when their verb was not available.
  ComPtr<IOVOptionsInnerForm> HorizonPage;
  ComPtr<IOVContainedForm> ColorPage;

 protected:
  void AfterConstruction() override;
};
