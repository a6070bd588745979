#pragma once
// The Distribution Networks Configuration page of the administration dialog:
// the map backgrounds (a code, the picture's file name and the picture) and,
// per map, the position of every site and warehouse, set by dragging its node
// on the network graph. And the map background chooser of the analysis applet.

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

class TButton;
class TDataSource;
class TImage;
class TLabel;
class TMenuItem;
class TOpenPictureDialog;
class TOVDBEdit;
class TOVDisplayElement;
class TOVLayer;
class TOVNetGraph;
class TOVNodeElement;
class TOVShrinkPanel;
class TOVTable;
class TPanel;
class TPopupMenu;

// The administration dialog's channels the page joins; it acts on the first
// (sent just before the dialog commits its BR-trigger transaction).
inline const QString BeforeAdministrationCommitChannel = QStringLiteral("{0153F623-4401-11D2-BC68-0008C710586E}");
inline const QString COVAdministrationChannels[] = {
    BeforeAdministrationCommitChannel, QStringLiteral("{0153F624-4401-11D2-BC68-0008C710586E}"),
    QStringLiteral("{0153F625-4401-11D2-BC68-0008C710586E}"), QStringLiteral("{0153F626-4401-11D2-BC68-0008C710586E}")};
// The folder beside the program the picture dialog opens in first.
inline const QString GeographicalMapsFolder = QStringLiteral("Geographical Maps");

// The picture of the current row's "map" blob; empty when it has none.
QByteArray MapPictureBytes(TOVTable& table);

class TOVDistributionNetworkConfigurationForm : public TOVAdministrationInnerForm {
  OV_CLASS(TOVDistributionNetworkConfigurationForm, TOVAdministrationInnerForm)
 public:
  explicit TOVDistributionNetworkConfigurationForm(const TOVContainedFormArgs& args);
  ~TOVDistributionNetworkConfigurationForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  TDataModuleClass GetDataModuleClass() override {
    return DataModuleClassOf<TOVDistributionNetWorkAnalysisDatamodule>();
  }
  void AfterFormIsVisible() override;
  void UpdateReadOnlyState() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;

  TOVDistributionNetWorkAnalysisDatamodule* GetNetworkDataModule() const;
  void ShowMapBackground(const QString& code);
  void PostMapBackground();
  void PlaceNodes();
  void UpdateNodes();
  void MoveNodeToLocation(TOVDisplayElement* node, bool& continueIteration);

  // ---- handlers
  void SRCMapBackgroundDataChange(TField* field);
  void SRCMapBackgroundStateChange();
  void CodeEditChange();
  void LoadBitmapButtonClick();
  void OVNetGraphEndMoveElement(TOVDisplayElement* element);
  void OVNetGraphHintProduction(TOVDisplayElement* element, bool& allowed, QString& text);
  void NodeElementPopupMenuPopup();
  void DisplayWarehousesMenuClick();
  void DisplaySiteMenuClick();

  bool Shown = false;
  bool MapBackgroundPending = false;
  bool Loading = true;
  bool NodesPlaced = false;
  TOVLayer* SitesLayer = nullptr;
  QString BitmapFolder;

  // ---- the form's components
  TPanel* ToolPanel = nullptr;
  TPanel* NavigatorPanel = nullptr;
  TButton *InsertButton = nullptr, *DeleteButton = nullptr, *PostButton = nullptr, *CancelButton = nullptr;
  TOVDBGrid* MapBackgroundGrid = nullptr;
  TDataSource* SRCMapBackground = nullptr;
  TOVShrinkPanel* DefaultMapPathPanel = nullptr;
  TLabel* CodeLabel = nullptr;
  TOVDBEdit* CodeEdit = nullptr;
  TButton* LoadBitmapButton = nullptr;
  TOVNetGraph* OVNetGraph = nullptr;
  TPopupMenu* NodeElementPopupMenu = nullptr;
  TMenuItem *DisplayWarehousesMenu = nullptr, *DisplaySiteMenu = nullptr;
  TOpenPictureDialog* OpenPictureDialog = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void ConnectChannels(bool connecting);
  template <class F>
  void WithGraphSuspended(F&& step);
  bool m_unregistering = false;
};

// The chooser's grid: a double click chooses.
class TOVMapBackgroundGrid : public TOVDBGrid {
  OV_CLASS(TOVMapBackgroundGrid, TOVDBGrid)
 public:
  using TOVDBGrid::TOVDBGrid;
  void DblClick() override;
  std::function<void()> OnDoubleClick;
};

class TOVMapBackgroundDialog : public TOVDataModalForm {
  OV_CLASS(TOVMapBackgroundDialog, TOVDataModalForm)
 public:
  explicit TOVMapBackgroundDialog(const TOVContainedFormArgs& args);
  ~TOVMapBackgroundDialog() override;

  // Moves to the map with that record id; nothing for the invalid id.
  void LocateMapBackground(int32_t id);
  QString GetSelectedMapCode() const;

  TOVDistributionNetWorkAnalysisDatamodule* CreatorDataModule = nullptr;
  TOVTable* MapBackgroundTable = nullptr;
  TDataSource* SRCMapBackground = nullptr;
  TOVMapBackgroundGrid* MapBackgroundGrid = nullptr;
  TImage* Preview = nullptr;
  TButton *OKButton = nullptr, *CancelButton = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void ShowPreview();
};
