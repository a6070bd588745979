#pragma once
// The Parameters page: the object server's database parameters by group,
// each one's definition and help topic, and its override within its
// bounds (an override equal to the default is not stored).

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "platform/com/Variant.h"
#include "services/param/OVParamService_TLB.h"

class TDataSet;
class TDataSource;
class TEdit;
class TEmbeddedHtmlHelp;
class TLabel;
class TOVEnumWithIDLookupDataSet;
class TOVEnumLookupDataSet;
class TOVPageControl;
class TOVTable;
class TImageList;
class TOVTreeNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TOVVariantControl;
class TButton;
class TRzSplitter;
class TTabSheet;

// The enumeration of the parameters' groups.
inline constexpr int32_t ParameterGroupEnumeration = 490;

// The base of an enumerated parameter's values: none for null or 0, 0 for 1.
OleVariant RealTypeBaseNumber(const OleVariant& typeBaseNumber);
// What an override stores: null for an empty editor and for the default's
// text, else the editor's value as the parameter's text.
OleVariant OverrideToStore(IOVParamService& service, const OleVariant& editorValue, int32_t type,
                           const OleVariant& defaultValue);
// 0 when the stored override is acceptable, else the message id: 15713 for
// a text of the wrong form, 15714 for a value outside a given bound. Texts
// (type 4) and unknown types are never refused.
int32_t ValidateOverride(int32_t type, const QString& value, const QString& minValue, const QString& maxValue);

class TOVDBParametersDataModule : public TOVDataModule {
  OV_CLASS(TOVDBParametersDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Refusals show their message and abort the post.
  void ParameterTableBeforePost(TDataSet* dataSet);
  void ParameterTableCalcFields(TDataSet* dataSet);

  TOVTable* ParameterTable = nullptr;
  TOVTable* ParameterGroupPickerTable = nullptr;
  TOVTable* ParameterPickerTable = nullptr;
  TOVEnumLookupDataSet* ParamGroupLookup = nullptr;
  TOVEnumWithIDLookupDataSet* DefTypeStatusIDLookupDataSet = nullptr;
  TOVEnumWithIDLookupDataSet* MinTypeStatusIDLookupDataSet = nullptr;
  TOVEnumWithIDLookupDataSet* MaxTypeStatusIDLookupDataSet = nullptr;
  TOVEnumWithIDLookupDataSet* OverrideTypeStatusIDLookupDataSet = nullptr;

 protected:
  void Construct() override;
};

class TOVDBParametersForm : public TOVAdministrationInnerForm {
  Q_OBJECT
  OV_CLASS(TOVDBParametersForm, TOVAdministrationInnerForm)
 public:
  explicit TOVDBParametersForm(const TOVContainedFormArgs& args);

  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVDBParametersDataModule>(); }
  static void RequiredClasses(TOVRequiredClassesList& list);
  TIniOut* HasPersistentProperties() override;
  void UpdateReadOnlyState() override;
  void BeforePageChange() override;
  void BeforeDestruction() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TOVDBParametersDataModule* Module() const;

  void ParameterPickerSelectionChanged();
  void ParameterPickerGetImageIndex(TOVTreeNode* node);
  void ShowParameter();
  void ValueOverrideChange();
  void StoreOverride();
  void ValueOverrideResetButtonClick();
  void UpdateDefinitionControls();

  TRzSplitter* ParametersSplitter = nullptr;
  TOVTreeViewPicker* ParameterPicker = nullptr;
  TOVTreeViewPickerStructure* PickerStructure = nullptr;
  TImageList* ParameterImageList = nullptr;
  TOVPageControl* OVPageControl = nullptr;
  TTabSheet* NoDataSheet = nullptr;
  TTabSheet* DefinitionSheet = nullptr;
  TLabel* NoDataLabel = nullptr;
  TRzSplitter* RightSplitter = nullptr;
  TEdit* CodeEdit = nullptr;
  TEdit* GroupEdit = nullptr;
  TEdit* NumberEdit = nullptr;
  TEdit* TypeEdit = nullptr;
  TOVVariantControl* DefaultValueVariantControl = nullptr;
  TOVVariantControl* MinValueVariantControl = nullptr;
  TOVVariantControl* MaxValueVariantControl = nullptr;
  TOVVariantControl* ParametersValueVariantControl = nullptr;
  TButton* ValueOverrideResetButton = nullptr;
  TEmbeddedHtmlHelp* EmbeddedHtmlHelp = nullptr;
  TDataSource* ParameterDataSource = nullptr;
  std::vector<TLabel*> DefinitionLabels;

  ComPtr<IOVParamService> ParamService;
  OleVariant LastValue;
  bool HorizonWarningArmed = false;
  bool ReadOnly = false;

 protected:
  void AfterConstruction() override;

 private:
  void ShowValue(TOVVariantControl* editor, const QString& field, TOVEnumWithIDLookupDataSet* lookup,
                 const QString& defaultField);
  int32_t Type() const;
  bool m_showing = false;
};
