#pragma once
// The parameter override dialog an applet drops on its form: Execute shows
// the parameters of the current record of DataSource, one row per item of
// ParamsOverride, in a modal form it owns and keeps.

#include <QtGui/QFont>
#include <memory>

#include "pickers/OVParamOverrideForm_FRM.h"

class OVOSORVANE20_EXPORT TOVParamOverrideDialog : public TComponent {
  OV_CLASS(TOVParamOverrideDialog, TComponent)
 public:
  // The form centred on the screen, 431 x 400.
  explicit TOVParamOverrideDialog(TComponent* owner = nullptr);
  ~TOVParamOverrideDialog() override;

  TOVParamsOverride& ParamsOverride() { return *m_paramsOverride; }
  TOVParamOverrideForm* Form() const { return m_form; }

  // Must hold a TOVTable.
  TDataSource* DataSource() const { return m_form->DataSource(); }
  void SetDataSource(TDataSource* source);
  // The field of the record's own class type.
  const QString& ClassTypeFieldName() const { return m_form->ClassTypeFieldName(); }
  void SetClassTypeFieldName(const QString& name) { m_form->SetClassTypeFieldName(name); }
  TCustomImageList* ImageList() const { return m_form->ImageList(); }
  void SetImageList(TCustomImageList* list) { m_form->SetImageList(list); }
  QString FormCaption() const { return m_form->windowTitle(); }
  void SetFormCaption(const QString& caption) { m_form->SetCaption(caption); }
  const QString& DeleteOverrideButtonHint() const { return m_form->DeleteOverrideButtonHint(); }
  void SetDeleteOverrideButtonHint(const QString& hint) { m_form->SetDeleteOverrideButtonHint(hint); }
  int DlgLeft() const { return m_form->Left(); }
  void SetDlgLeft(int left) { m_form->SetLeft(left); }
  int DlgTop() const { return m_form->Top(); }
  void SetDlgTop(int top) { m_form->SetTop(top); }
  int DlgWidth() const { return m_form->Width(); }
  void SetDlgWidth(int width) { m_form->SetWidth(width); }
  int DlgHeight() const { return m_form->Height(); }
  void SetDlgHeight(int height) { m_form->SetHeight(height); }
  TOVDurUnit DurUnit() const { return m_form->DurUnit(); }
  void SetDurUnit(TOVDurUnit unit) { m_form->SetDurUnit(unit); }
  uint16_t DurPrecision() const { return m_form->DurPrecision(); }
  void SetDurPrecision(uint16_t precision) { m_form->SetDurPrecision(precision); }
  QFont Font() const { return m_form->font(); }
  void SetFont(const QFont& font) { m_form->setFont(font); }
  // The image index of a value set at the first level: nothing to delete there.
  int FirstLevelClassImageIndex() const { return m_form->FirstLevelClassImageIndex(); }
  void SetFirstLevelClassImageIndex(int index) { m_form->SetFirstLevelClassImageIndex(index); }
  void SetOnGetImageIndex(TOVGetImageIndexEvent handler) { m_form->OnGetImageIndex = std::move(handler); }
  void SetOnDisplayOverride(TOVDisplayOverrideEvent handler) { m_form->OnDisplayOverride = std::move(handler); }

  // Nothing without a dataset; a record being edited is posted first, then
  // the rows are built and the form shown modally. The modal result.
  int Execute();
  // The rows anew from ParamsOverride.
  void RefreshDialog();
  // The record id of the record Execute showed last.
  int32_t RecordID() const { return m_recordID; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TOVParamsOverride> m_paramsOverride;
  TOVParamOverrideForm* m_form;
  int32_t m_recordID = COVAPIInvalidRecordID;
};
