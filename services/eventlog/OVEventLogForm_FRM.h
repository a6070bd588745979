#pragma once
// "System Messages": the list of logged entries with the selected entry's
// text beside it; an always-on-top modal form of its container, shown
// without being modal, that frees itself on close.

#include <functional>

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"

class TOVEventLogForm : public TOVModalForm {
  OV_CLASS(TOVEventLogForm, TOVModalForm)
 public:
  // args.Name is the caption.
  explicit TOVEventLogForm(const TOVContainedFormArgs& args);
  ~TOVEventLogForm() override;

  // Appends the entry (type 1 to 5 picks the image) and scrolls to it.
  void AddEntry(int32_t type, const QString& text);

  // Selects the last entry when none is.
  void AfterFormIsVisible() override;
  // The detail pane keeps its parent's font in the info-tip colour.
  void UserPreferencesChange() override;

  TRzSplitter* Splitter;
  TListView* EntriesListView;
  TRichEdit* DetailRichEdit;
  // "Clear" and "Cancel".
  TOVModalButtonBar* ModalButtonBar;
  TImageList* EntryImages;
  // Called first thing when the form goes.
  std::function<void()> OnFormDestroyed;

 private:
  void EntryChanged(QTreeWidgetItem* item);
  void ModalButtonClick(TOVModalButton button);
  void UseInfoTipColours();
};
