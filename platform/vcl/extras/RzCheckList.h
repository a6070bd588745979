#pragma once
// The third-party check list: a list box whose items each have a check box
// (unchecked, checked or grayed) and may be disabled; the user toggles an
// enabled item's box.

#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"

class OVORVANE20_EXPORT TRzCheckList : public TListBox {
  OV_CLASS(TRzCheckList, TListBox)
 public:
  explicit TRzCheckList(TComponent* owner, QWidget* parent = nullptr);
  ~TRzCheckList() override;

  // A new item, unchecked and enabled.
  int AddItem(const QString& text, TCheckBoxState state = cbUnchecked);
  TCheckBoxState ItemState(int index) const;
  void SetItemState(int index, TCheckBoxState state);
  bool ItemChecked(int index) const { return ItemState(index) == cbChecked; }
  void SetItemChecked(int index, bool checked) { SetItemState(index, checked ? cbChecked : cbUnchecked); }
  bool ItemEnabled(int index) const;
  void SetItemEnabled(int index, bool enabled);
};
