/*
 * Keeps edge distances per child and turns them into bounds each time the panel aligns its
 * controls. Entries leave the map when their component is removed, so no later alignment reaches a
 * destroyed child.
 */
#include "platform/vcl/extras/LayoutPanel.h"

TLayoutPanel::TLayoutPanel(TComponent* owner, QWidget* parent) : TCustomPanel(owner, parent) {
  SetBevelOuter(bvNone);
}

void TLayoutPanel::SetChildMetrics(TControl* control, const TLayoutMetrics& metrics) {
  // Requested once per control; a later call just replaces its metrics.
  if (!m_metrics.contains(control)) control->FreeNotification(this);
  m_metrics.insert(control, metrics);
  Realign();
}

void TLayoutPanel::AlignControls(TControl* control, TRect& rect) {
  const TRect client = ClientRect();
  for (auto it = m_metrics.cbegin(); it != m_metrics.cend(); ++it) {
    const TLayoutMetrics& m = it.value();
    // In a client 200 wide, Left 10 and Right 30 give width 160; distances exceeding the client
    // give 0, not a negative size.
    it.key()->SetBounds(client.Left + m.Left, client.Top + m.Top,
                        std::max(0, client.Width() - m.Left - m.Right),
                        std::max(0, client.Height() - m.Top - m.Bottom));
  }
  TCustomPanel::AlignControls(control, rect);
}

void TLayoutPanel::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  // Compared as components: the one going may be no control, or no longer one.
  if (operation == opRemove) m_metrics.removeIf([component](auto it) { return it.key() == component; });
}
