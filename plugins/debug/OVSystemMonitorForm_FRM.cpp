/*
 * Shows heap figures as grids with proportional bars, and lists monitored allocations with their
 * call stacks. On the memory page a one-second timer drives Refresh, which takes one snapshot and
 * derives texts and bar widths from it; a resize first sets the full-width bars that the others
 * are scaled against, then refreshes too. The allocation page reads from the SysInfos service:
 * switching monitoring on empties the list, switching it off fills it. SysInfos can be null, and
 * then the service's counters are blank and the list stays empty.
 */
#include "plugins/debug/OVSystemMonitorForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QButtonGroup>

#include "framework/OVUtils_UNT.h"
#include "platform/os/OVHeapStatus_O.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"

namespace {

const TFormResourceRegistration systemMonitorResource(TOVSystemMonitorForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(520, 400);
});

// Measures within a group: the grid spans 22 to 60, the bar 66 to 76, and the frame is 82 high,
// which leaves 4 pixels before the next group. Changing one means checking the others.
constexpr int GroupHeight = 86;
constexpr int BarTop = 66;
constexpr int BarHeight = 10;

// A framed group under its title: a one-row grid with the headings given and,
// when bar is set, room for a bar below it.
TStringGrid* MakeGroup(TComponent* owner, QWidget* parent, const QString& name, const QString& title,
                       const QStringList& headings, int top) {
  // The grid must stay a direct child of this frame: the constructor finds the place for the bars,
  // and MemoryTabSheetResize the frame to widen, through the grid's parent.
  auto* frame = MakeControl<TPanel>(owner, parent, name + QStringLiteral("Panel"), 4, top, 400, GroupHeight - 4);
  frame->SetBevelOuter(bvLowered);
  auto* label = MakeControl<TLabel>(owner, frame, name + QStringLiteral("Label"), 8, 4, 380, 16);
  label->SetCaption(title);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  auto* grid = MakeControl<TStringGrid>(owner, frame, name, 8, 22, 380, 38);
  grid->SetColCount(int(headings.size()));
  // Row 0 holds the fixed headings; row 1 takes the figures that Refresh writes.
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(17);
  grid->SetScrollBars(gsbNone);
  grid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
  grid->SetRows(0, headings);
  return grid;
}

// Bars of one group start at the same place and size. The first one made is the full-width
// background, and those made after it are meant to lie over it, so the order of creation matters.
TShape* MakeBar(TComponent* owner, QWidget* parent, const QString& name, TColor color) {
  auto* shape = MakeControl<TShape>(owner, parent, name, 8, BarTop, 380, BarHeight);
  shape->Brush().SetColor(color);
  return shape;
}

// truncate(part / total * width); 0 for an empty total.
int BarWidth(uint64_t part, uint64_t total, int width) {
  // Doubles keep the ratio a fraction, where integer division would give 0 for a part below the
  // total. 256 of 1024 at width 380 gives 95.
  return total == 0 ? 0 : int(double(part) / double(total) * width);
}

TSpeedButton* MakeSpeedButton(TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                              const QString& hint, int left) {
  auto* button = MakeControl<TSpeedButton>(owner, parent, name, left, 2, 64, 22);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetFlat(true);
  return button;
}

}  // namespace

TOVSystemMonitorForm::TOVSystemMonitorForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  PageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);
  auto page = [this](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QLatin1String(name));
    sheet->SetCaption(QLatin1String(caption));
    sheet->SetPageControl(PageControl);
    return sheet;
  };
  MemoryTabSheet = page("MemoryTabSheet", "Memory");
  auto* memory = MakeControl<TPanel>(this, MemoryTabSheet, QStringLiteral("MemoryPanel"));
  memory->SetAlign(alClient);
  memory->SetBevelOuter(bvNone);
  memory->OnResize = [this](TObject*) { MemoryTabSheetResize(); };
  MemoryManagerStringGrid = MakeGroup(this, memory, QStringLiteral("MemoryManagerStringGrid"),
                                      QStringLiteral("Memory Manager"),
                                      {"Req. New", "Req. Free", "Req. Realloc", "Total Blocks", "Total Size"}, 4);
  OSStringGrid = MakeGroup(this, memory, QStringLiteral("OSStringGrid"), QStringLiteral("OS"),
                           {"Addr. Space", "Uncommitted", "Committed"}, 4 + GroupHeight);
  // Red stands for the whole address space and lime for its uncommitted share, so the red left
  // showing is the remainder.
  AddressSpaceShape = MakeBar(this, OSStringGrid->parentWidget(), QStringLiteral("AddressSpaceShape"), clRed);
  UncommittedShape = MakeBar(this, OSStringGrid->parentWidget(), QStringLiteral("UncommittedShape"), clLime);
  HeapUsedStringGrid = MakeGroup(this, memory, QStringLiteral("HeapUsedStringGrid"), QStringLiteral("Heap (Used)"),
                                 {"Total Alloc", "Overhead"}, 4 + 2 * GroupHeight);
  OverHeadShape = MakeBar(this, HeapUsedStringGrid->parentWidget(), QStringLiteral("OverHeadShape"), clRed);
  TotalAllocatedShape = MakeBar(this, HeapUsedStringGrid->parentWidget(), QStringLiteral("TotalAllocatedShape"), clLime);
  HeapFragmentationStringGrid =
      MakeGroup(this, memory, QStringLiteral("HeapFragmentationStringGrid"),
                QStringLiteral("Heap (Fragmentation of Free Space)"), {"Unused", "Big Blocks", "Small Blocks"},
                4 + 3 * GroupHeight);
  QWidget* fragmentation = HeapFragmentationStringGrid->parentWidget();
  // Red spans the whole of the free space. Refresh lays the unused share over its left end and the
  // big blocks next to it; what stays red is the rest, the small blocks.
  FreeSmallShape = MakeBar(this, fragmentation, QStringLiteral("FreeSmallShape"), clRed);
  UnusedShape = MakeBar(this, fragmentation, QStringLiteral("UnusedShape"), clLime);
  FreeBigShape = MakeBar(this, fragmentation, QStringLiteral("FreeBigShape"), clYellow);

  AllocationSnooperTabSheet = page("AllocationSnooperTabSheet", "Allocation Snooper");
  auto* toolBar = MakeControl<TPanel>(this, AllocationSnooperTabSheet, QStringLiteral("AllocationsToolBarPanel"));
  toolBar->SetAlign(alTop);
  toolBar->SetHeight(26);
  toolBar->SetBevelOuter(bvNone);
  LogAllocSpeedButton = MakeSpeedButton(this, toolBar, QStringLiteral("LogAllocSpeedButton"), QStringLiteral("On"),
                                        QStringLiteral("Enable monitoring of allocations."), 2);
  DontLogAllocSpeedButton = MakeSpeedButton(this, toolBar, QStringLiteral("DontLogAllocSpeedButton"),
                                            QStringLiteral("Off"), QStringLiteral("Disable monitoring of allocations."), 66);
  TrackingButtonGroup = new QButtonGroup(this);
  // Checking one button releases the other; ShowTrackingState relies on this and checks just the
  // one that applies.
  TrackingButtonGroup->setExclusive(true);
  for (TSpeedButton* button : {LogAllocSpeedButton, DontLogAllocSpeedButton}) {
    button->setCheckable(true);
    TrackingButtonGroup->addButton(button);
  }
  DontLogAllocSpeedButton->setChecked(true);
  RefreshAllocSpeedButton =
      MakeSpeedButton(this, toolBar, QStringLiteral("RefreshAllocSpeedButton"), QStringLiteral("Refresh"),
                      QStringLiteral("Update list of currently monitored allocations."), 142);
  EraseAllocSpeedButton = MakeSpeedButton(this, toolBar, QStringLiteral("EraseAllocSpeedButton"),
                                          QStringLiteral("Erase"), QStringLiteral("Erase"), 218);
  LogAllocSpeedButton->OnClick = [this](TObject*) { LogAllocSpeedButtonClick(); };
  DontLogAllocSpeedButton->OnClick = [this](TObject*) { DontLogAllocSpeedButtonClick(); };
  RefreshAllocSpeedButton->OnClick = [this](TObject*) { RefreshAllocSpeedButtonClick(); };
  EraseAllocSpeedButton->OnClick = [this](TObject*) { EraseAllocSpeedButtonClick(); };
  AllocationsSplitter =
      MakeControl<TRzSplitter>(this, AllocationSnooperTabSheet, QStringLiteral("AllocationsSplitter"));
  AllocationsSplitter->SetAlign(alClient);
  AllocationsSplitter->SetUsePercent(true);
  AllocationsSplitter->SetPercent(40);
  PointerListBox = MakeControl<TListBox>(this, AllocationsSplitter->UpperLeft(), QStringLiteral("PointerListBox"));
  PointerListBox->SetAlign(alClient);
  PointerListBox->OnClick = [this](TObject*) { PointerListBoxClick(); };
  CallStackMemo = MakeControl<TMemo>(this, AllocationsSplitter->LowerRight(), QStringLiteral("CallStackMemo"));
  CallStackMemo->SetAlign(alClient);
  CallStackMemo->SetReadOnly(true);
  CallStackMemo->SetColor(clInfoBk);
  PageControl->SetActivePage(MemoryTabSheet);

  Timer = new TTimer(this);
  Timer->SetName(QStringLiteral("Timer"));
  // Kept off during the set-up and started once SysInfos has been asked for. The direct Refresh at
  // the end fills the page without waiting for the first tick.
  Timer->SetEnabled(false);
  Timer->SetInterval(1000);
  Timer->SetOnTimer([this](TObject*) { TimerTimer(); });

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  SysInfos = browser ? browser.Query<IOVSysInfosService>() : ComPtr<IOVSysInfosService>();
  Timer->SetEnabled(true);
  Refresh();
}

TOVSystemMonitorForm::~TOVSystemMonitorForm() {
  // Stopped first, so that no tick calls Refresh while the form is being taken down.
  Timer->SetEnabled(false);
  CallStacks.clear();
  SysInfos.Reset();
}

// Whole kilobytes, rounded down: 2047 bytes read "1K".
QString TOVSystemMonitorForm::KText(uint64_t bytes) { return QString::number(bytes / 1024) + QLatin1Char('K'); }

QString TOVSystemMonitorForm::ShareText(uint64_t amount, uint64_t total) {
  // The percentage is cut, not rounded, and an empty total gives 0: 1536 of 4096 bytes is 37.5
  // percent and reads "1K / 37%". Shares shown side by side may therefore add up to less than 100.
  const int percent = total == 0 ? 0 : int(double(amount) / double(total) * 100);
  return KText(amount) + QStringLiteral(" / ") + QString::number(percent) + QLatin1Char('%');
}

void TOVSystemMonitorForm::Refresh() {
  // One snapshot feeds the grids and bars below, so that they agree with each other.
  const TMemoryFigures figures = GetMemoryFigures();
  const THeapStatus& heap = figures.Heap;
  QStringList counters;
  if (SysInfos)
    counters << QString::number(SysInfos->Get_GetMemCount()) << QString::number(SysInfos->Get_FreeMemCount())
             << QString::number(SysInfos->Get_ReallocMemCount());
  else
    counters << QString() << QString() << QString();
  counters << QString::number(figures.AllocMemCount) << KText(figures.AllocMemSize);
  MemoryManagerStringGrid->SetRows(1, counters);

  OSStringGrid->SetRows(1, {KText(heap.TotalAddrSpace), KText(heap.TotalUncommitted), KText(heap.TotalCommitted)});
  UncommittedShape->SetWidth(BarWidth(heap.TotalUncommitted, heap.TotalAddrSpace, AddressSpaceShape->Width()));

  HeapUsedStringGrid->SetRows(1, {KText(heap.TotalAllocated), KText(heap.Overhead)});
  // The total is the sum of both parts, so the red still showing is the overhead: 300 allocated
  // and 100 overhead at width 380 give a lime bar of 285.
  TotalAllocatedShape->SetWidth(
      BarWidth(heap.TotalAllocated, heap.TotalAllocated + heap.Overhead, OverHeadShape->Width()));

  HeapFragmentationStringGrid->SetRows(1, {ShareText(heap.Unused, heap.TotalFree),
                                           ShareText(heap.FreeBig, heap.TotalFree),
                                           ShareText(heap.FreeSmall, heap.TotalFree)});
  // Must be set before FreeBigShape, which begins at its right edge. With 1000 free, 250 unused
  // and 500 in big blocks at width 380, this bar is 95 wide, the next starts at 8 + 95 = 103 and
  // is 190 wide, and 95 pixels of red remain.
  UnusedShape->SetWidth(BarWidth(heap.Unused, heap.TotalFree, FreeSmallShape->Width()));
  FreeBigShape->SetBounds(UnusedShape->Left() + UnusedShape->Width(), FreeBigShape->Top(),
                          BarWidth(heap.FreeBig, heap.TotalFree, FreeSmallShape->Width()), FreeBigShape->Height());
  for (TStringGrid* grid : {MemoryManagerStringGrid, OSStringGrid, HeapUsedStringGrid, HeapFragmentationStringGrid})
    AutoSizeGridCols(grid);
}

void TOVSystemMonitorForm::TimerTimer() {
  // Ticks never overlap: the timer is off while a refresh works.
  Timer->SetEnabled(false);
  // The guard switches the timer on again even when Refresh raises; otherwise one failure would
  // end the updates.
  auto again = qScopeGuard([this] { Timer->SetEnabled(true); });
  Refresh();
}

void TOVSystemMonitorForm::MemoryTabSheetResize() {
  // Two steps up, from the grid over its frame to the page's panel. A panel 520 wide gives frames
  // of 512 and grids of 496; the lower limit of 120 keeps widths positive on a very narrow page.
  QWidget* memory = MemoryManagerStringGrid->parentWidget()->parentWidget();
  const int width = std::max(120, memory->width() - 8);
  for (TStringGrid* grid : {MemoryManagerStringGrid, OSStringGrid, HeapUsedStringGrid, HeapFragmentationStringGrid}) {
    auto* frame = static_cast<TPanel*>(grid->parentWidget());
    frame->SetWidth(width);
    grid->SetWidth(width - 16);
  }
  // Just the background bars are sized here. The others are fractions of them, so Refresh has to
  // follow.
  for (TShape* bar : {AddressSpaceShape, OverHeadShape, FreeSmallShape}) bar->SetWidth(width - 16);
  Refresh();
}

void TOVSystemMonitorForm::AfterFormIsVisible() {
  TOVAppletForm::AfterFormIsVisible();
  ShowTrackingState();
}

// The state is read from the service, not from the buttons, since monitoring may already be on
// when the form appears. Without a service it counts as off.
void TOVSystemMonitorForm::ShowTrackingState() {
  const bool tracking = SysInfos && SysInfos->Get_AllocationTracking();
  (tracking ? LogAllocSpeedButton : DontLogAllocSpeedButton)->setChecked(true);
  RefreshAllocSpeedButton->setEnabled(!tracking);
}

// The old list goes before monitoring starts, and Refresh stays disabled until it is switched off,
// so the page shows no entries meanwhile.
void TOVSystemMonitorForm::LogAllocSpeedButtonClick() {
  RefreshAllocSpeedButton->setEnabled(false);
  PointerListBox->Items().Clear();
  CallStackMemo->SetLines({});
  CallStacks.clear();
  if (SysInfos) SysInfos->Set_AllocationTracking(true);
}

// Monitoring is switched off before the list is read by index, as building the strings for it
// allocates memory too.
void TOVSystemMonitorForm::DontLogAllocSpeedButtonClick() {
  if (SysInfos) SysInfos->Set_AllocationTracking(false);
  RefreshAllocationList();
  RefreshAllocSpeedButton->setEnabled(true);
}

void TOVSystemMonitorForm::RefreshAllocSpeedButtonClick() { RefreshAllocationList(); }

void TOVSystemMonitorForm::RefreshAllocationList() {
  PointerListBox->Items().Clear();
  CallStackMemo->SetLines({});
  CallStacks.clear();
  if (!SysInfos) return;
  const int32_t count = SysInfos->Get_AllocationInfoCount();
  for (int32_t i = 0; i < count; ++i) {
    QString address, callStack;
    SysInfos->GetAllocationInfo(i, address, callStack);
    // An entry without an address is left out of both lists, which keeps row k paired with
    // CallStacks[k]: if the second of three is empty, rows 0 and 1 hold entries 0 and 2.
    if (address.isEmpty()) continue;
    PointerListBox->Items().Add(address);
    CallStacks << callStack;
  }
  if (PointerListBox->Items().Count() > 0) {
    PointerListBox->SetItemIndex(0);
    // Called directly so that the first call stack appears without relying on SetItemIndex to
    // raise a click.
    PointerListBoxClick();
  }
}

// Empties the view; nothing is sent to the service.
void TOVSystemMonitorForm::EraseAllocSpeedButtonClick() {
  PointerListBox->Items().Clear();
  CallStackMemo->SetLines({});
}

void TOVSystemMonitorForm::PointerListBoxClick() {
  const int k = PointerListBox->ItemIndex();
  // With no row selected the index is -1 and the memo keeps its text.
  if (k < 0 || k >= CallStacks.size()) return;
  CallStackMemo->SetLines(CallStacks[k].split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}
