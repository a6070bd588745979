#pragma once
// The lookup dialog an applet drops on its form: Execute lets the user choose
// a record of DataSet in a small modal window (a quick search over a grid
// picker); after True the choice is the data set's current record and the
// focused and selected key values are the dialog's.

#include <functional>

#include "data/OVDataSet_CMP_Proxy.h"
#include "pickers/LookupForm_FRM.h"

class TOVDBLookupDialog;
using TOVDBLookupDialogEvent = std::function<void(TOVDBLookupDialog* dialog)>;
using TOVAfterExecuteEvent = std::function<void(TOVDBLookupDialog* dialog, bool result)>;

class OVOSORVANE20_EXPORT TOVDBLookupDialog : public TComponent, public TOVComponentReports {
  OV_CLASS(TOVDBLookupDialog, TComponent)
 public:
  // The window made and kept for every Execute; the owner-font flags are on
  // when the owner is a form.
  explicit TOVDBLookupDialog(TComponent* owner = nullptr);
  ~TOVDBLookupDialog() override;

  TLookupForm* Form() const { return m_form; }

  // Shows the window modally: True when it closes with OK on a record whose
  // key names it. A data set without the key field answers False and traces
  // why (OK disabled unless CustomButtonsEnabling).
  bool Execute();
  // The bounds from the stored ones, centred on the screen with ScreenCenter.
  void ResetFormPosSize();

  // Null while the data set is not open, else the grid picker's focused key.
  OleVariant Get_FocusedValue();
  // The grid picker's selected rows, and the focused record when it is not
  // among them; 0 while the data set is not open or empty.
  int Get_SelectedCount();
  // The index-th selected key; the index past the grid picker's rows is the
  // focused record's. Null while the data set is not open.
  OleVariant Get_SelectedValues(int index);

  // The value put into the search edit at Execute with AutoLocate.
  OleVariant LocateValue;

  bool Get_AutoLocate() const { return m_autoLocate; }
  void Set_AutoLocate(bool value) { m_autoLocate = value; }
  TFormBorderStyle Get_BorderStyle() const { return m_form->BorderStyle(); }
  void Set_BorderStyle(TFormBorderStyle style) { m_form->SetBorderStyle(style); }
  // The buttons' own enabling; set only while CustomButtonsEnabling is on.
  bool Get_OKButtonEnabled() const;
  void Set_OKButtonEnabled(bool value);
  bool Get_CancelButtonEnabled() const;
  void Set_CancelButtonEnabled(bool value);
  bool Get_CustomButtonsEnabling() const { return m_customButtonsEnabling; }
  void Set_CustomButtonsEnabling(bool value) { m_customButtonsEnabling = value; }
  QString Get_OkCaption() const;
  void Set_OkCaption(const QString& caption);
  QString Get_CancelCaption() const;
  void Set_CancelCaption(const QString& caption);
  QString Get_PromptCaption() const;
  void Set_PromptCaption(const QString& caption);
  QString Get_DialogCaption() const { return m_form->Caption(); }
  void Set_DialogCaption(const QString& caption) { m_form->SetCaption(caption); }
  TDBGridColumns& Get_Columns() const { return m_form->GridPicker()->GetColumns(); }
  void Set_Columns(const TDBGridColumns& columns) { m_form->GridPicker()->SetColumns(columns); }
  TDataSet* Get_DataSet() const;
  void Set_DataSet(TDataSet* dataSet);
  QFont Get_Font() const { return m_form->font(); }
  void Set_Font(const QFont& font) { m_form->setFont(font); }
  QFont Get_GridTitleFont() const { return m_form->GridPicker()->GetTitleFont(); }
  void Set_GridTitleFont(const QFont& font) { m_form->GridPicker()->SetTitleFont(font); }
  // The stored bounds while PosSizeReset is on, the window's otherwise; a
  // value set is stored and applied to the window at once. The window's
  // Left and Top are its frame's, its Width and Height its client area's.
  int Get_DlgLeft() const { return m_posSizeReset ? m_dlgLeft : m_form->Left(); }
  void Set_DlgLeft(int value);
  int Get_DlgTop() const { return m_posSizeReset ? m_dlgTop : m_form->Top(); }
  void Set_DlgTop(int value);
  int Get_DlgWidth() const { return m_posSizeReset ? m_dlgWidth : m_form->Width(); }
  void Set_DlgWidth(int value);
  int Get_DlgHeight() const { return m_posSizeReset ? m_dlgHeight : m_form->Height(); }
  void Set_DlgHeight(int value);
  QString Get_KeyFieldName() const { return m_form->GridPicker()->KeyFieldName; }
  void Set_KeyFieldName(const QString& name) { m_form->GridPicker()->KeyFieldName = name; }
  bool Get_MultiSelect() const { return m_form->GridPicker()->MultiSelect(); }
  void Set_MultiSelect(bool value) { m_form->GridPicker()->SetMultiSelect(value); }
  bool Get_NumbersOnly() const { return m_form->NumbersOnly; }
  void Set_NumbersOnly(bool value) { m_form->NumbersOnly = value; }
  // True only with a form as owner (EPropertyError otherwise); the owner's
  // font then at once and at each Execute.
  bool Get_OwnerFont() const { return m_ownerFont; }
  void Set_OwnerFont(bool value);
  bool Get_OwnerGridTitleFont() const { return m_ownerGridTitleFont; }
  void Set_OwnerGridTitleFont(bool value);
  // Read-only hides the navigator strip and makes the grid a row list.
  bool Get_ReadOnly() const { return m_readOnly; }
  void Set_ReadOnly(bool value);
  bool Get_PosSizeReset() const { return m_posSizeReset; }
  void Set_PosSizeReset(bool value) { m_posSizeReset = value; }
  bool Get_ScreenCenter() const { return m_screenCenter; }
  void Set_ScreenCenter(bool value) { m_screenCenter = value; }
  // Hiding the search gives its 48 pixels to the grid panel.
  bool Get_UsesQuickSearch() const { return m_usesQuickSearch; }
  void Set_UsesQuickSearch(bool value);

  TOVDBLookupDialogEvent BeforeExecute;
  TOVAfterExecuteEvent AfterExecute;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The owner when it is a form.
  TForm* OwnerForm() const;
  // The owner form a True for property needs; EPropertyError without one.
  TForm& RequiredOwnerForm(const char* property) const;
  // The data set is open and has no KeyFieldName field.
  bool KeyFieldMissing() const;

  TLookupForm* m_form;
  bool m_autoLocate = true;
  bool m_customButtonsEnabling = false;
  int m_dlgLeft = 200, m_dlgTop = 150, m_dlgWidth = 350, m_dlgHeight = 300;
  bool m_ownerFont = false;
  bool m_ownerGridTitleFont = false;
  bool m_readOnly = true;
  bool m_posSizeReset = true;
  bool m_screenCenter = true;
  bool m_usesQuickSearch = true;
};
