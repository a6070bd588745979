#pragma once
// "Errors": the errors and warnings of object-server transactions, fatal
// ones first, with the full text of the selected one beside them; "Save
// As..." writes the list as an HTML page. A modal form of its container made
// with the caption as its name; it frees itself when closed.

#include <memory>
#include <vector>

#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVModalForm_FRM.h"
#include "ovosframework20_export.h"

class QTreeWidgetItem;
class TImageList;
class TListView;
class TOVRichEdit;
class TRzSplitter;
class TSaveDialog;

class OVOSFRAMEWORK20_EXPORT TOVErrorDialog : public TOVModalForm {
  OV_CLASS(TOVErrorDialog, TOVModalForm)
 public:
  explicit TOVErrorDialog(const TOVContainedFormArgs& args);
  ~TOVErrorDialog() override;

  // Lists the transaction's errors that have a text; nothing for none.
  void AddTransaction(IOVReadWriteTransaction* transaction);
  // The error an item of the list stands for.
  static ComPtr<IOVDBError> ItemError(const QTreeWidgetItem* item);

  // Adds the warning, error and fatal-error images, so that an item's image is its severity.
  void AfterFormIsVisible() override;
  // Always keeps the bounds: the dialog closes only by Cancel.
  void SaveClassContext() override;
  // The detail pane takes its parent's font in the info-tip colour.
  void UserPreferencesChange() override;

  // "Save As..." writes the page to the file the user chooses (a failed
  // write raises) and leaves the dialog open; Cancel closes it.
  void ButtonBarModalButtonClick(TObject* sender, TOVModalButton button);
  // Higher severity first.
  void ErrorListViewCompare(TObject* sender, QTreeWidgetItem* item1, QTreeWidgetItem* item2, int32_t data,
                            int32_t& compare);
  // The focused item's text as one bullet in the detail pane.
  void ErrorListViewChange(TObject* sender, QTreeWidgetItem* item);

  // The page "Save As..." writes: the caption as title, then per item its
  // severity and its text's lines; texts escaped for HTML.
  QString HtmlPage();

  TRzSplitter* Splitter;
  TListView* ErrorListView;
  TOVRichEdit* ErrorDetailRichEdit;
  TOVModalButtonBar* ButtonBar;
  TImageList* ErrorImageList;
  TSaveDialog* SaveDialog;

 private:
  void AddError(const ComPtr<IOVDBError>& error);
  QString ErrorText(const ComPtr<IOVDBError>& error);
  void SaveAs();

  // What the items' data point at.
  std::vector<std::unique_ptr<TObject>> m_itemErrors;
};
