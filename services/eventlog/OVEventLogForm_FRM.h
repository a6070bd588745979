#pragma once
// "System Messages": the list of logged entries with the selected entry's
// text beside it; an always-on-top tool window that frees itself on close.

#include <functional>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"

class TOVEventLogForm : public TForm {
  OV_CLASS(TOVEventLogForm, TForm)
 public:
  explicit TOVEventLogForm(const QString& caption);
  ~TOVEventLogForm() override;

  // Appends the entry (type 1 to 5 picks the image) and scrolls to it.
  void AddEntry(int32_t type, const QString& text);

  TRzSplitter* Splitter;
  TListView* EntriesListView;
  TRichEdit* DetailRichEdit;
  TButton* ClearButton;
  TButton* CancelButton;
  TImageList* EntryImages;
  // Called first thing when the form goes.
  std::function<void()> OnFormDestroyed;

 protected:
  void DoShow() override;

 private:
  void EntryChanged(QTreeWidgetItem* item);
  bool m_shownOnce = false;
};
