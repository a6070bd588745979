#pragma once
// The modal list of the parameter override dialog: a row per parameter in a
// scroll box, above OK and Cancel. A row shows the image of the level that
// supplies the value, the caption, an editor of the field's type and the
// button that deletes the record's own value.

#include <functional>
#include <vector>

#include "controls/OVModalButtonBar_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "pickers/OVParamOverride_O.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panels.h"

class TCustomImageList;
class TOVImageListPanel;
class TOVLabel;
class TOVParamOverrideForm;
class TScrollBox;
class TSpeedButton;
class TControl;

// Maps the value of a class-type field to an image index.
using TOVGetImageIndexEvent = std::function<void(TField* field, int& index)>;
// Asked per row; true marks the row not available.
using TOVDisplayOverrideEvent = std::function<void(bool& displayOverride)>;

class OVOSORVANE20_EXPORT TOVParamOverridePanel : public TPanel {
  OV_CLASS(TOVParamOverridePanel, TPanel)
 public:
  static constexpr int CHeight = 45;
  static constexpr int CBooleanHeight = 30;

  // In the form's scroll box at top, the editor chosen by the field's type.
  TOVParamOverridePanel(TOVParamOverrideForm* form, int top, TOVParamOverride* paramOverride);
  ~TOVParamOverridePanel() override;

  TOVParamOverride* ParamOverride() const { return m_override; }
  // The editor; nullptr when the row has none.
  TControl* Editor() const { return m_editor; }
  TOVImageListPanel* Image() const { return m_image; }
  TSpeedButton* DeleteButton() const { return m_deleteButton; }
  TOVLabel* Label() const { return m_label; }

  void UpdateControls();
  // The delete button's click.
  void DeleteOverride();
  // The image of the record's own level (after an edit).
  void UpdateImage();
  // What OnGetImageIndex answers for the field of that name; -1 without a
  // handler or a dataset, and while the panel is loading or going.
  int GetImageIndexWithFieldName(const QString& fieldName);
  // The dataset's fields the parameter names; nullptr when missing.
  TField* GetParamField() const;
  TField* GetImageField() const;
  QString GetLabelCaption() const;
  void SetLabelCaption(const QString& caption);
  int GetImageIndex() const;
  // Enables the delete button unless at the first level or read-only.
  void SetImageIndex(int index);
  void SetImageList(TCustomImageList* list);
  void SetDataSource(TDataSource* source);
  // The row's own flag, or a parameter field that cannot be modified.
  bool GetReadOnly() const;
  void SetReadOnly(bool readOnly);

 private:
  TDataSet* DataSet() const;
  TField* FindField(const QString& name) const;
  void CreateEditor(TField& field);
  // The editors' change: the record's own level while it is edited.
  void EditorChanged();
  void UpdateDeleteButton();

  TOVParamOverrideForm* m_form;
  TOVParamOverride* m_override;
  TDataSource* m_dataSource = nullptr;
  QString m_classTypeFieldName;
  TOVImageListPanel* m_image;
  TOVLabel* m_label = nullptr;
  TControl* m_editor = nullptr;
  TSpeedButton* m_deleteButton;
  bool m_isBoolean = false;
  bool m_readOnly = false;
};

class OVOSORVANE20_EXPORT TOVParamOverrideForm : public TForm {
  OV_CLASS(TOVParamOverrideForm, TForm)
 public:
  explicit TOVParamOverrideForm(TComponent* owner);
  // Puts the data source's previous state-change handler back.
  ~TOVParamOverrideForm() override;

  TScrollBox* ParamsScrollBox() const { return m_paramsScrollBox; }
  TOVModalButtonBar* ModalButtonBar() const { return m_modalButtonBar; }
  const std::vector<TOVParamOverridePanel*>& Panels() const { return m_panels; }

  // One row per item, in order, each below the ones before.
  void AddParamsPanels(TOVParamsOverride& paramsOverride);
  void ClearParamsPanels();

  TCustomImageList* ImageList() const { return m_imageList; }
  void SetImageList(TCustomImageList* list);
  TDataSource* DataSource() const { return m_dataSource; }
  // Becomes the source's state-change handler, calling the previous one
  // after its own work; the previous one is put back when the form goes or
  // takes another source.
  void SetDataSource(TDataSource* source);
  const QString& ClassTypeFieldName() const { return m_classTypeFieldName; }
  void SetClassTypeFieldName(const QString& name) { m_classTypeFieldName = name; }
  const QString& DeleteOverrideButtonHint() const { return m_deleteOverrideButtonHint; }
  void SetDeleteOverrideButtonHint(const QString& hint) { m_deleteOverrideButtonHint = hint; }
  TOVDurUnit DurUnit() const { return m_durUnit; }
  void SetDurUnit(TOVDurUnit unit) { m_durUnit = unit; }
  uint16_t DurPrecision() const { return m_durPrecision; }
  void SetDurPrecision(uint16_t precision) { m_durPrecision = precision; }
  int FirstLevelClassImageIndex() const { return m_firstLevelClassImageIndex; }
  void SetFirstLevelClassImageIndex(int index) { m_firstLevelClassImageIndex = index; }

  TOVGetImageIndexEvent OnGetImageIndex;
  TOVDisplayOverrideEvent OnDisplayOverride;

  // OK and Cancel while the dataset edits, OK alone otherwise (also as the
  // source is set).
  void DataSourceStateChange(TObject* sender);
  // OK posts a record being edited, Cancel cancels; then the form closes.
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void ReleaseDataSource();
  void UpdateButtons();

  TScrollBox* m_paramsScrollBox;
  TOVModalButtonBar* m_modalButtonBar;
  std::vector<TOVParamOverridePanel*> m_panels;
  TCustomImageList* m_imageList = nullptr;
  TDataSource* m_dataSource = nullptr;
  TNotifyEvent m_previousStateChange;
  QString m_classTypeFieldName;
  QString m_deleteOverrideButtonHint = QStringLiteral("Delete Override");
  TOVDurUnit m_durUnit = ovduAuto;
  uint16_t m_durPrecision = 2;
  int m_firstLevelClassImageIndex = -1;
};
