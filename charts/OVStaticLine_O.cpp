/*
 * Holds a chart's reference lines and reports their changes. The setters for what is drawn store
 * the value and run the change hook, which the collection installs on each line it creates and
 * which repaints the owning chart. Value changes also go to ValueChange: outside a drag
 * OnValueChange runs at once, during one the change is only marked pending. The stability timer,
 * PauseDrag or EndDrag then delivers it, and the handler finds the value the line has by that
 * time.
 */
#include "charts/OVStaticLine_O.h"

#include "charts/OVChart_CMP.h"
#include "platform/vcl/ExtCtrls.h"

// ---- TOVStaticLine

TOVStaticLine::TOVStaticLine(TCollection* collection) : TCollectionItem(collection) {
  Name = QStringLiteral("TOVStaticLine%1").arg(Index() + 1);
  m_caption = Name;
  m_stabilityTimer = std::make_unique<TTimer>(nullptr);
  m_stabilityTimer->SetEnabled(false);
  m_stabilityTimer->SetInterval(uint32_t(m_notificationInterval));
  m_stabilityTimer->SetOnTimer([this](TObject*) { StabilityTimerElapsed(); });
}

// Defined here because the header only forward-declares TTimer, and destroying the unique_ptr
// needs the complete type.
TOVStaticLine::~TOVStaticLine() = default;

void TOVStaticLine::CallChangeHook() {
  if (m_changeHook) m_changeHook(this);
}

void TOVStaticLine::SetPen(const TChartPen& pen) {
  m_pen = pen;
  CallChangeHook();
}

void TOVStaticLine::SetAxis(TOVStaticLineAxis axis) {
  if (axis == m_axis) return;
  m_axis = axis;
  CallChangeHook();
}

void TOVStaticLine::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  CallChangeHook();
}

void TOVStaticLine::SetCaption(const QString& caption) {
  m_caption = caption;
  CallChangeHook();
}

void TOVStaticLine::SetNotificationInterval(int milliseconds) {
  m_notificationInterval = milliseconds;
  // At 0 or less ValueChange does not start the timer, so a drag then reports only through
  // PauseDrag, EndDrag or a forced call. The clamp keeps a negative number from becoming a huge
  // unsigned one.
  m_stabilityTimer->SetInterval(uint32_t(std::max(0, milliseconds)));
}

void TOVStaticLine::SetValue(double value) {
  if (value == m_value) return;
  m_value = m_value2 = value;
  CallChangeHook();
  if (m_visible && OnValueChange) ValueChange(false);
}

void TOVStaticLine::SetValue2(double value) {
  if (value == m_value2) return;
  m_value2 = value;
  CallChangeHook();
  if (m_visible && OnValueChange) ValueChange(false);
}

// With an interval of 250, changes at 0, 100 and 200 ms into a drag start the timer once; it fires
// at 250 and the handler hears once, finding the newest value.
void TOVStaticLine::ValueChange(bool force) {
  if (!m_dragging || force) {
    m_notifyPending = false;
    if (OnValueChange) OnValueChange(this);
    return;
  }
  // An already running timer keeps running, so the interval is kept.
  if (m_notificationInterval > 0 && !m_stabilityTimer->Enabled()) m_stabilityTimer->SetEnabled(true);
  m_notifyPending = true;
}

void TOVStaticLine::StabilityTimerElapsed() {
  // Stopped first, so that the next change in the same drag can start a new interval.
  m_stabilityTimer->SetEnabled(false);
  PauseDrag();
}

void TOVStaticLine::PauseDrag() {
  if (m_notifyPending) ValueChange(true);
}

void TOVStaticLine::EndDrag() {
  m_dragging = false;
  m_stabilityTimer->SetEnabled(false);
  if (m_notifyPending) ValueChange(true);
}

// ---- TOVStaticLines

TOVStaticLines::TOVStaticLines(TPersistent* owner)
    : TCollection(TCollectionItemClass::Of<TOVStaticLine>()), m_owner(owner) {}

void TOVStaticLines::InstallHook(TOVStaticLine* line) {
  line->m_changeHook = [this](TOVStaticLine* changed) { StaticLineChange(changed); };
}

TOVStaticLine* TOVStaticLines::Add() {
  auto* line = static_cast<TOVStaticLine*>(TCollection::Add());
  InstallHook(line);
  return line;
}

TOVStaticLine* TOVStaticLines::Insert(int index) {
  auto* line = static_cast<TOVStaticLine*>(TCollection::Insert(index));
  InstallHook(line);
  line->Name = QStringLiteral("TOVStaticLine%1").arg(line->Index());
  line->SetCaption(line->Name);
  return line;
}

void TOVStaticLines::SetItems(int index, TOVStaticLine* line) {
  TOVStaticLine* item = GetItems(index);
  // Fields are copied directly and not through the setters, so no hook or event runs for each of
  // them; one repaint follows at the end. The interval uses its setter because the timer must get
  // it too.
  if (item != line) {
    item->m_pen = line->m_pen;
    item->m_axis = line->m_axis;
    item->m_value = line->m_value;
    item->m_value2 = line->m_value2;
    item->m_visible = line->m_visible;
    item->m_caption = line->m_caption;
    item->View = line->View;
    item->Mode = line->Mode;
    item->ReadOnly = line->ReadOnly;
    item->Name = line->Name;
    item->SnapToPoint = line->SnapToPoint;
    item->ExactEdit = line->ExactEdit;
    item->ShowHint = line->ShowHint;
    item->OnValueChange = line->OnValueChange;
    item->SetNotificationInterval(line->m_notificationInterval);
  }
  InstallHook(line);
  StaticLineChange(item);
}

TOVStaticLine* TOVStaticLines::GetLineByName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItems(i)->Name.compare(name, Qt::CaseInsensitive) == 0) return GetItems(i);
  return nullptr;
}

void TOVStaticLines::Notify(TCollectionItem* item, TCollectionNotification action) {
  if (action == cnAdded) return;
  if (auto* chart = dynamic_cast<TOVChart*>(m_owner)) chart->StaticLineRemoved(item);
}

void TOVStaticLines::StaticLineChange(TOVStaticLine*) {
  if (auto* chart = dynamic_cast<TOVChart*>(m_owner)) chart->update();
}
