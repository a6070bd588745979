#pragma once
// The window of the lookup dialog: a quick-search edit over a grid picker of
// the data set, a navigator strip for editing, OK and Cancel. Its controls
// keep their places by their anchors when the window is resized.

#include "pickers/OVDBGridPicker_CMP.h"
#include "platform/vcl/Forms.h"

class TDataSource;
class TEdit;
class TOVDBNavigator;
class TOVIntlButton;
class TOVLabel;
class TPanel;

class OVOSORVANE20_EXPORT TLookupForm : public TForm {
  OV_CLASS(TLookupForm, TForm)
 public:
  // "Table lookup", a sizeable tool window.
  explicit TLookupForm(TComponent* owner);
  ~TLookupForm() override;

  TOVLabel* PromptRzLabel() const { return m_promptRzLabel; }
  TEdit* SearchEdit() const { return m_searchEdit; }
  TPanel* GridPanel() const { return m_gridPanel; }
  TPanel* NavigationPanel() const { return m_navigationPanel; }
  TOVDBNavigator* DBNavigator() const { return m_dbNavigator; }
  TOVDBGridPicker* GridPicker() const { return m_gridPicker; }
  TOVIntlButton* OkOVIntlButton() const { return m_okOVIntlButton; }
  TOVIntlButton* CancelOVIntlButton() const { return m_cancelOVIntlButton; }
  TDataSource* DataSource() const { return m_dataSource; }

  // The search edit takes digits, "+" and "-" only (control keys pass).
  bool NumbersOnly = false;
  // The last click in the grid was on a data cell.
  bool CellClicked = false;

  // The data set with its KeyFieldName field; nullptr without one.
  TDataSet* KeyDataSet() const;
  // The key's value, as text, into the search edit without a search.
  void ShowFocusedKey();

 protected:
  void DoShow() override;

 private:
  // Locates the text on the key field, or goes to the first record when empty.
  void SearchEditChange();
  void SearchEditKeyPress(QChar& key);
  void GridPickerDblClick();
  void GridPickerDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);

  TOVLabel* m_promptRzLabel;
  TEdit* m_searchEdit;
  TPanel* m_gridPanel;
  TPanel* m_navigationPanel;
  TOVDBNavigator* m_dbNavigator;
  TOVDBGridPicker* m_gridPicker;
  TOVIntlButton* m_okOVIntlButton;
  TOVIntlButton* m_cancelOVIntlButton;
  TDataSource* m_dataSource;
  bool m_showingKey = false;
};
