#pragma once
// The business partner selector: customers and suppliers grouped by their
// roles (ship-to and sell-to customers, ship-from and buy-from suppliers)
// in named modes that hosts add and remove; a code filter narrows every
// partner list. Without the supplier class it works with customers alone.

#include <memory>
#include <vector>

#include "plugins/core/OVPickerAppletForm_FRM.h"

class TDataSource;
class TEdit;
class TImageList;
class TLabel;
class TOVBusinessPartnerPickerDataModule;
class TOVComboBox;
class TOVShrinkPanel;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TPanel;
class TSpeedButton;

// The mode a view list entry shows.
class TOVBusinessPartnerPickerViewInfo {
 public:
  explicit TOVBusinessPartnerPickerViewInfo(const QString& modeName) : ModeName(modeName) {}
  QString ModeName;
};

class TOVBusinessPartnerPickerForm : public TOVPickerAppletForm {
  OV_CLASS(TOVBusinessPartnerPickerForm, TOVPickerAppletForm)
 public:
  explicit TOVBusinessPartnerPickerForm(const TOVContainedFormArgs& args);
  ~TOVBusinessPartnerPickerForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  // ---- the selector protocol
  bool GetDragEnabled() override;
  void SetDragEnabled(bool value) override;
  bool GetMultiSelect() override;
  void SetMultiSelect(bool value) override;
  // The tree's selected count.
  int32_t GetSelectedCount() override;
  int32_t GetSelectedView() override;
  void SetSelectedView(int32_t index) override;
  void AddView(const QString& modeName) override;
  void RemoveView(const QString& modeName) override;
  // Empties the mode list; the tree and the panel stay as they are.
  void ClearViews() override;
  // True without a structure.
  bool IsStructureAvailable(TOVTreeViewPickerStructure* structure) override;

  // ---- modes, filter and context
  // The structure of a mode ("BPP_MODE_..."); nullptr for another name.
  TOVTreeViewPickerStructure* StructureOfMode(const QString& modeName) const;
  void SetModeAvailable(const QString& modeName, bool available);
  void ShowMode(const QString& modeName);
  // The modes of the list, in order.
  QStringList ListedModes() const;
  void ComboChange();
  void ApplyClick();
  void ClearClick();
  void UpdateFilterButtons();
  void RefreshContext();
  static int ImageIndexOfToken(const QString& token);

  // ---- the form's components
  TOVShrinkPanel* FilterShrinkPanel = nullptr;
  TLabel* CustomerSupplierLabel = nullptr;
  TEdit* CustomerSupplierEdit = nullptr;
  TSpeedButton* ApplyButton = nullptr;
  TSpeedButton* ClearButton = nullptr;
  TPanel* ComboBoxPanel = nullptr;
  TOVComboBox* TreeViewComboBox = nullptr;
  TOVTreeViewPicker* BusinessPartnerPicker = nullptr;
  TImageList* PickerImageList = nullptr;
  TDataSource* CustShipToLkpDataSource = nullptr;
  TDataSource* CustShipToDataSource = nullptr;
  TDataSource* CustSellToLkpDataSource = nullptr;
  TDataSource* CustSellToDataSource = nullptr;
  TDataSource* SuppShipFromLkpDataSource = nullptr;
  TDataSource* SuppShipFromDataSource = nullptr;
  TDataSource* SuppBuyFromLkpDataSource = nullptr;
  TDataSource* SuppBuyFromDataSource = nullptr;
  TOVTreeViewPickerStructure* CustomerSupplierStructure = nullptr;
  TOVTreeViewPickerStructure* CustomerStructure = nullptr;
  TOVTreeViewPickerStructure* SupplierStructure = nullptr;
  TOVTreeViewPickerStructure* CustomerShipToStructure = nullptr;
  TOVBusinessPartnerPickerDataModule* DataModule = nullptr;

  QString LastAppliedText;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void BuildStructures();
  int IndexOfMode(const QString& modeName) const;

  // One per entry of the view list, in its order.
  std::vector<std::unique_ptr<TOVBusinessPartnerPickerViewInfo>> m_viewInfos;
  std::unique_ptr<TOVDragObject> m_dragObject;  // the last drag's
};
