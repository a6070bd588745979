#pragma once
// The scroll bar on QScrollBar: a kind, a position between Min and Max, the
// small and large change of the line and page requests, and the page the
// scroll information gives (the thumb's length). Every user request passes
// through Scroll, which may change the position it ends on.

#include <QtWidgets/QScrollBar>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Grids.h"

enum TScrollBarKind { sbHorizontal, sbVertical };

using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& position)>;

class OVORVANE20_EXPORT TScrollBar : public TControlOf<QScrollBar> {
  OV_CLASS(TScrollBar, TWinControl)
 public:
  // Horizontal, 121 x 16, 0 to 100, changes 1 and 1.
  explicit TScrollBar(TComponent* owner, QWidget* parent = nullptr);
  ~TScrollBar() override;

  TScrollBarKind Kind() const { return orientation() == Qt::Horizontal ? sbHorizontal : sbVertical; }
  // Swaps width and height when the kind changes.
  void SetKind(TScrollBarKind kind);
  int Min() const { return minimum(); }
  void SetMin(int min) { setMinimum(min); }
  int Max() const { return maximum(); }
  void SetMax(int max) { setMaximum(max); }
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }
  int SmallChange() const { return singleStep(); }
  void SetSmallChange(int change) { setSingleStep(change); }
  int LargeChange() const { return m_largeChange; }
  void SetLargeChange(int change) { m_largeChange = change; }
  // The window's scroll information at once: the positions run from min to
  // max - page + 1, the thumb standing for page of them.
  void SetScrollInfo(int min, int max, int position, int page);
  int PageSize() const { return pageStep(); }

  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

 protected:
  // A user request, position being where it would end; OnScroll.
  virtual void Scroll(TScrollCode code, int& position);

 private:
  void ActionTriggered(int action);

  int m_largeChange = 1;
};
