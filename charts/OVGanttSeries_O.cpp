/*
 * Draws time blocks as a point series with a start, an end and a row, and the links between blocks
 * as a second series. A block is a heap object stored beside its point, and two linked blocks list
 * each other as successor and predecessor. A link row holds pointers to its two blocks and takes
 * its position from them. Gantt and link series register with each other, so that either can
 * detach from the other. Block indexes must be renewed after points move, and the cached extent
 * after rows or visibility change, because drawing, hit tests and ranges rely on them.
 */
#include "charts/OVGanttSeries_O.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/OVChartUtils_UNT.h"
#include "charts/OVLineSeries_O.h"
#include "foundation/ColorModels_UNT.h"
#include "platform/chart/Chart.h"

namespace {

// Compares addresses, so two blocks with equal contents still count as different.
template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The result tells whether the pointer was in the list. The mirrored removals below stop on false,
// which ends their calls to each other.
template <class T>
bool EraseFirst(std::vector<T*>& list, const T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Reads the time through ValueIndex, so the block must belong to a series and its index must be
// current.
double BlockStart(const TOVGanttData* block) { return block->Series->StartValues().Value(block->ValueIndex); }
double BlockEnd(const TOVGanttData* block) { return block->Series->EndValues().Value(block->ValueIndex); }

}  // namespace

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN gives 0, and values beyond the int range
// are clamped first, because converting them directly is undefined in C++: 3e10 gives 2147483647.
int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                        double(std::numeric_limits<int>::max())));
}

// A shape number is the style number plus one, so the two enumerations must keep the same order.
// Styles outside the range become ovgsDefault.
TOVGanttShape PointerStyle2GanttShape(TSeriesPointerStyle style) {
  if (style < psRectangle || style > psSmallDot) return ovgsDefault;
  return TOVGanttShape(int(style) + 1);
}

// The reverse shift. ovgsDefault and out-of-range shapes take the style passed in, which the
// drawing and hit test below fill with the series pointer's own style.
TSeriesPointerStyle GanttShape2PointerStyle(TOVGanttShape shape, TSeriesPointerStyle defaultStyle) {
  if (shape <= ovgsDefault || shape > ovgsSmallDot) return defaultStyle;
  return TSeriesPointerStyle(int(shape) - 1);
}

TOVLinkSeries* TOVLinkInfos::GetLinkSeries() const { return static_cast<TOVLinkSeries*>(LinkSeries.Get()); }

// ---- TOVGanttData

TOVGanttData::~TOVGanttData() {
  while (!m_successors.empty()) RemoveSuccessorData(m_successors.back());
  while (!m_predecessors.empty()) RemovePredecessorData(m_predecessors.back());
}

// A block without a series merely stores the flag. Otherwise the series extent is adjusted in
// place where possible, which spares a scan of the blocks.
void TOVGanttData::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  TOVGanttSeries* series = Series;
  if (!series) return;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  series->BlockExtent(ValueIndex, minX, maxX, minY, maxY);
  if (visible) {
    if (series->ActiveIfBlockVisible) series->SetActive(true);
    // If no block was visible before, this one replaces the extent instead of being merged into
    // it.
    series->WidenExtent(!series->HasVisibleBlocks, minX, maxX, minY, maxY);
    series->HasVisibleBlocks = true;
  } else if (minX == series->m_minX || maxX == series->m_maxX || minY == series->m_minY || maxY == series->m_maxY) {
    // Only a block on an edge can shrink the extent. With X from 1 to 10, hiding a block from 3 to
    // 5 leaves X alone, while one ending at 10 may not. The last visible block lies on the edges,
    // so hiding it gets here and clears HasVisibleBlocks.
    series->RefreshMinimaAndMaxima();
  }
  series->Repaint();
}

// Enters the pair on both sides. The block is stored before the mirrored call, so when that call
// comes back here it finds the entry and the recursion ends.
void TOVGanttData::AddSuccessorData(TOVGanttData* block, TOVLinkSeries* linkSeries, const QString& text) {
  if (!block) return;
  if (!Contains(m_successors, block)) {
    m_successors.push_back(block);
    block->AddPredecessorData(this);
  }
  // The row is checked apart from the lists, so a pair that is already linked can still gain a row
  // in a link series. The mirrored calls pass no link series and add no row.
  if (linkSeries && Series && linkSeries->IndexOfLink(this, block) < 0) {
    // Registering makes the link series known to DeleteLink, which searches just the registered
    // ones.
    Series->RegisterLinkSeries(linkSeries);
    linkSeries->AddLink(this, block, text);
  }
}

// Mirror image of AddSuccessorData: the other block is the source of the link row and this one the
// target.
void TOVGanttData::AddPredecessorData(TOVGanttData* block, TOVLinkSeries* linkSeries, const QString& text) {
  if (!block) return;
  if (!Contains(m_predecessors, block)) {
    m_predecessors.push_back(block);
    block->AddSuccessorData(this);
  }
  if (linkSeries && Series && linkSeries->IndexOfLink(block, this) < 0) {
    Series->RegisterLinkSeries(linkSeries);
    linkSeries->AddLink(block, this, text);
  }
}

// Resolves the index to a block at once. A null series or a point without a block adds nothing.
void TOVGanttData::AddSuccessor(TOVGanttSeries* series, int index, TOVLinkSeries* linkSeries, const QString& text) {
  if (series) AddSuccessorData(series->GetGanttData(index), linkSeries, text);
}

void TOVGanttData::AddPredecessor(TOVGanttSeries* series, int index, TOVLinkSeries* linkSeries,
                                  const QString& text) {
  if (series) AddPredecessorData(series->GetGanttData(index), linkSeries, text);
}

// Requests count as equal when ID and text agree; the link series is not compared, and the first
// request stays.
void TOVGanttData::AddRequest(std::vector<TOVLinkInfos>& requests, int id, TOVLinkSeries* linkSeries,
                              const QString& text) {
  for (const TOVLinkInfos& request : requests)
    if (request.ID == id && request.Text == text) return;
  requests.push_back({id, TSeriesRef(linkSeries), text});
}

// The target need not exist yet. The request waits in the block until UpdateLinksByID finds a
// block with that ID.
void TOVGanttData::AddSuccessorByID(int id, TOVLinkSeries* linkSeries, const QString& text) {
  AddRequest(m_successorRequests, id, linkSeries, text);
}

void TOVGanttData::AddPredecessorByID(int id, TOVLinkSeries* linkSeries, const QString& text) {
  AddRequest(m_predecessorRequests, id, linkSeries, text);
}

// Deletes one row and stops. A removed pair calls this from both sides, each searching the link
// series registered with its own series, so finding no row is a normal outcome.
void TOVGanttData::DeleteLink(TOVGanttData* source, TOVGanttData* target) const {
  if (!Series) return;
  for (TOVLinkSeries* linkSeries : Series->LinkSeries()) {
    const int index = linkSeries->IndexOfLink(source, target);
    if (index >= 0) {
      linkSeries->Delete(index);
      return;
    }
  }
}

// Erasing first ends the mutual calls: the neighbour's removal calls back here, finds nothing and
// returns. The link row goes once both lists are free of the pair.
void TOVGanttData::RemoveSuccessorData(TOVGanttData* block) {
  if (!EraseFirst(m_successors, block)) return;
  block->RemovePredecessorData(this);
  DeleteLink(this, block);
}

void TOVGanttData::RemovePredecessorData(TOVGanttData* block) {
  if (!EraseFirst(m_predecessors, block)) return;
  block->RemoveSuccessorData(this);
  DeleteLink(block, this);
}

// An index out of range gives null instead of reading past the list.
TOVGanttData* TOVGanttData::GetPredecessors(int index) const {
  return index >= 0 && index < GetPredecessorsCount() ? m_predecessors[size_t(index)] : nullptr;
}

TOVGanttData* TOVGanttData::GetSuccessors(int index) const {
  return index >= 0 && index < GetSuccessorsCount() ? m_successors[size_t(index)] : nullptr;
}

// An index out of range gives 0, which a request may also carry as its real ID, so the result
// alone does not tell the two apart.
int TOVGanttData::GetPredecessorRequests(int index) const {
  return index >= 0 && index < GetPredecessorRequestsCount() ? m_predecessorRequests[size_t(index)].ID : 0;
}

int TOVGanttData::GetSuccessorRequests(int index) const {
  return index >= 0 && index < GetSuccessorRequestsCount() ? m_successorRequests[size_t(index)].ID : 0;
}

// ---- TOVGanttSeriesIntfObject

int TOVGanttSeriesIntfObject::AddXYInfinite(double x, double y, double z, double w, bool, const QString& label,
                                            TColor color) {
  // The generic arguments are remapped: z becomes the end, y the row and w the ID. With x 10, z 14
  // and w 7.0 this adds a block from 10 to 14 with ID 7; the flag is ignored.
  return static_cast<TOVGanttSeries*>(Series())->AddGanttWithColor(x, z, y, label, TruncToInt(w), ovgsDefault, color);
}

// Reports vertical room only. The offset counts by its size, since it may shift blocks up or down.
TPoint TOVGanttSeriesIntfObject::GetPointSize() {
  auto* series = static_cast<TOVGanttSeries*>(Series());
  return {0, series->Pointer().VertSize + std::abs(series->YOffset)};
}

// ---- TOVGanttSeries

TOVGanttSeries::TOVGanttSeries(TComponent* owner)
    : TOVGanttSeries(owner, &CreateIntfObject<TOVGanttSeriesIntfObject>) {}

// The end times and the block objects live in two extra lists tied to this series, so a point
// carries them along with its X and Y.
TOVGanttSeries::TOVGanttSeries(TComponent* owner, TIntfFactory intfClass)
    : TPointSeries(owner),
      m_end(new TChartValueList(this, QStringLiteral("End"))),
      m_data(new TChartObjectList(this, QStringLiteral("Data"))) {
  XValues().SetName(QStringLiteral("Start"));
  XValues().SetDateTime(true);
  // Without a sort order points stay in the order they were added, so adding one does not disturb
  // the indexes held by blocks and callers.
  XValues().SetOrder(loNone);
  m_end->SetDateTime(true);
  SetTitle(QStringLiteral("Untitled"));
  Pointer().Style = psRectangle;
  Pointer().VertSize = 6;
  Marks().Visible = true;
  m_intf = intfClass(this);
  // The cast is unchecked, so a factory passed in must create an object derived from
  // TOVChartSeriesImpl.
  m_impl = static_cast<TOVChartSeriesImpl*>(m_intf.get());
}

TOVGanttSeries::~TOVGanttSeries() {
  m_intf.Reset();
  // Blocks go before the link series are unregistered, because a dying block finds its link rows
  // through the series' list of them.
  FreeBlocks();
  while (!m_linkSeries.empty()) UnRegisterLinkSeries(m_linkSeries.back());
}

IOVChartSeries* TOVGanttSeries::GetChartSeriesIntf() const { return CheckedSeriesIntf(m_intf); }
bool TOVGanttSeries::GetCanSelect() const { return m_impl->GetCanSelect(); }
void TOVGanttSeries::SetCanSelect(bool canSelect) { m_impl->SetCanSelect(canSelect); }

TOVGanttData* TOVGanttSeries::CreateGanttDataObject() { return new TOVGanttData; }

// May give null for a point that has no block, which is why callers test the result.
TOVGanttData* TOVGanttSeries::GetGanttData(int index) const { return static_cast<TOVGanttData*>(m_data->Object(index)); }

// Has to run after anything that reorders or removes points, since blocks find their own values
// through ValueIndex.
void TOVGanttSeries::UpdateGanttDataIndexes() {
  for (int i = 0; i < Count(); ++i)
    if (TOVGanttData* block = GetGanttData(i)) block->ValueIndex = i;
}

void TOVGanttSeries::FreeBlocks() {
  // A block leaving its neighbours deletes links in other series only.
  for (int i = 0; i < m_data->Count(); ++i) {
    TOVGanttData* block = GetGanttData(i);
    // The slot is emptied before the delete, so a lookup made while the block is being destroyed
    // gets null and not a dying object.
    m_data->SetObject(i, nullptr);
    delete block;
  }
}

// The end and the block reach the extra lists through TempValue and TempObject, which are set
// before AddXY and reset after it so that they do not leak into a later point.
int TOVGanttSeries::AddBlockPoint(double x, double y, double end, const QString& label, int id, TOVGanttShape shape,
                                  TColor color, bool milestone) {
  // The smart pointer owns the block until the point exists, so an exception from AddXY does not
  // leak it.
  std::unique_ptr<TOVGanttData> block(CreateGanttDataObject());
  block->Series = this;
  block->ID = id;
  block->Color = color;
  block->Shape = shape;
  block->IsMilestone = milestone;
  m_end->TempValue = end;
  m_data->TempObject = block.get();
  const int index = AddXY(x, y, label, color);
  m_end->TempValue = 0;
  m_data->TempObject = nullptr;
  block.release()->ValueIndex = index;
  // With a sort order the new point may land between others and shift them, so the whole set of
  // indexes is renewed.
  if (XValues().Order() != loNone) UpdateGanttDataIndexes();
  return index;
}

void TOVGanttSeries::WidenExtentBy(int index) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  BlockExtent(index, minX, maxX, minY, maxY);
  // A block added while every other one is hidden starts a new extent
  // rather than widening the zeroed one.
  WidenExtent(Count() == 1 || !HasVisibleBlocks, minX, maxX, minY, maxY);
  HasVisibleBlocks = true;
}

// Equal start and end make a milestone, by exact comparison. The end comes second here, whereas
// AddBlockPoint takes the row second.
int TOVGanttSeries::AddGanttWithColor(double start, double end, double y, const QString& label, int id,
                                      TOVGanttShape shape, TColor color) {
  const int index = AddBlockPoint(start, y, end, label, id, shape, color, start == end);
  WidenExtentBy(index);
  return index;
}

int TOVGanttSeries::AddGantt(double start, double end, double y, const QString& label, int id, TOVGanttShape shape) {
  return AddGanttWithColor(start, end, y, label, id, shape, clTeeColor);
}

// IDs are not required to be unique; the lowest index wins, and -1 means no match.
int TOVGanttSeries::FindIndexByID(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (const TOVGanttData* block = GetGanttData(i); block && block->ID == id) return i;
  return -1;
}

// Looks in this series first, then in the others in chart order. The nested call passes false, or
// two series lacking the ID would go on asking each other.
TOVGanttData* TOVGanttSeries::FindBlockByID(int id, bool allSeries) const {
  const int index = FindIndexByID(id);
  if (index >= 0) return GetGanttData(index);
  if (allSeries)
    for (TOVGanttSeries* other : ChartGanttSeries(false))
      if (TOVGanttData* block = other->FindBlockByID(id, false)) return block;
  return nullptr;
}

// Without a chart the list is empty, even when this series was to be included.
std::vector<TOVGanttSeries*> TOVGanttSeries::ChartGanttSeries(bool includeThis) const {
  std::vector<TOVGanttSeries*> result;
  if (!ParentChart()) return result;
  for (int i = 0; i < ParentChart()->SeriesCount(); ++i)
    if (auto* gantt = dynamic_cast<TOVGanttSeries*>(ParentChart()->Series(i)); gantt && (includeThis || gantt != this))
      result.push_back(gantt);
  return result;
}

// Ignores a list that belongs to another series. The order is set back to loNone afterwards, so
// the sort is a single act and later blocks are not inserted by value.
void TOVGanttSeries::Sort(TChartValueList& list, TChartListOrder order) {
  if (list.Owner() != this) return;
  SortBy(list, order);
  UpdateGanttDataIndexes();
  list.SetOrder(loNone);
}

// The block keeps its own colour, so switching to the series colour and back loses nothing.
void TOVGanttSeries::ColorBlocks(bool useBlockColors) {
  for (int i = 0; i < Count(); ++i) {
    const TOVGanttData* block = GetGanttData(i);
    SetValueColor(i, useBlockColors && block ? block->Color : clTeeColor);
  }
  Repaint();
}

int TOVGanttSeries::VisibleCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (const TOVGanttData* block = GetGanttData(i); block && block->Visible()) ++count;
  return count;
}

// Counts from 1. With blocks shown, hidden, shown, n = 2 gives index 2. Zero or a number above the
// visible count ends in the exception.
int TOVGanttSeries::VisibleIdxToValueIdx(int n) const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (const TOVGanttData* block = GetGanttData(i); block && block->Visible() && ++count == n) return i;
  throw Exception(QStringLiteral("Internal Error! nth visible block not found in TOVGanttSeries.VisibleIdxToValueIdx!"));
}

// Counts visible blocks up to and including the index, so index 2 in a row of shown, hidden, shown
// gives 2. For a hidden block the result is the number of visible ones before it.
int TOVGanttSeries::ValueIdxToVisibleIdx(int index) const {
  if (index >= Count())
    throw Exception(QStringLiteral("Internal Error! AValueIdx out of bounds in TOVGanttSeries.ValueIdxToVisibleIdx!"));
  int count = 0;
  for (int i = 0; i <= index; ++i)
    if (const TOVGanttData* block = GetGanttData(i); block && block->Visible()) ++count;
  return count;
}

// ---- Extent

void TOVGanttSeries::BlockExtent(int index, double& minX, double& maxX, double& minY, double& maxY) const {
  minX = XValues().Value(index);
  maxX = m_end->Value(index);
  // A block has no height in axis units; its drawn height comes from the pointer size in pixels.
  minY = maxY = YValues().Value(index);
}

// The first block replaces the extent. Merged into a zeroed one, a block from 100 to 120 would
// give 0 to 120.
void TOVGanttSeries::WidenExtent(bool first, double minX, double maxX, double minY, double maxY) {
  if (first) {
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
    return;
  }
  m_minX = std::min(m_minX, minX);
  m_maxX = std::max(m_maxX, maxX);
  m_minY = std::min(m_minY, minY);
  m_maxY = std::max(m_maxY, maxY);
}

void TOVGanttSeries::ResetExtent() { m_minX = m_maxX = m_minY = m_maxY = 0; }

// Rebuilds the extent from the visible blocks alone. It has to follow changes that can shrink the
// extent, which WidenExtent cannot do.
void TOVGanttSeries::RefreshMinimaAndMaxima() {
  ResetExtent();
  HasVisibleBlocks = false;
  for (int i = 0; i < Count(); ++i) {
    const TOVGanttData* block = GetGanttData(i);
    if (!block || !block->Visible()) continue;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    BlockExtent(i, minX, maxX, minY, maxY);
    WidenExtent(!HasVisibleBlocks, minX, maxX, minY, maxY);
    HasVisibleBlocks = true;
  }
  // With ActiveIfBlockVisible the series follows its blocks, going inactive once none is visible.
  if (ActiveIfBlockVisible && Active() != HasVisibleBlocks) SetActive(HasVisibleBlocks);
}

// An empty series has just a zeroed extent, so it reports the row that ExpandY last gave it.
double TOVGanttSeries::MinYValue() const { return Count() > 0 ? m_minY : m_expandYPos; }
double TOVGanttSeries::MaxYValue() const { return Count() > 0 ? m_maxY : m_expandYPos; }

// The offset is added after the axis conversion, so it is in pixels and does not grow with zoom.
int TOVGanttSeries::CalcYPos(int index) const { return TPointSeries::CalcYPos(index) + YOffset; }

// A milestone has no duration, so its width comes from the pointer: at X position 100 with
// VertSize 6 the right edge is 112.
int TOVGanttSeries::BlockRightPos(int index) const {
  const TOVGanttData* block = GetGanttData(index);
  if (block && block->IsMilestone) return CalcXPos(index) + 2 * Pointer().VertSize;
  return CalcXPosValue(m_end->Value(index));
}

bool TOVGanttSeries::IsValidSourceOf(const TChartSeries* series) const {
  return dynamic_cast<const TOVGanttSeries*>(series) != nullptr;
}

// ---- Lanes and networks

double TOVGanttSeries::ExpandY(double startY, bool allSeries, bool sortSeries) {
  // Stacks the chart's series, the next one starting a row below the last lane of the one before.
  // From 10 with no offset, a series of two lanes takes 10 and 9, and the next starts at 8. The
  // result is the next free row.
  if (allSeries && ParentChart()) {
    std::vector<TOVGanttSeries*> series = ChartGanttSeries(true);
    if (sortSeries) {
      // Puts series with a higher first block earlier and empty ones last. Just the first block is
      // compared.
      auto after = [](const TOVGanttSeries* a, const TOVGanttSeries* b) {
        if (a->Count() == 0) return b->Count() > 0;
        return b->Count() > 0 && b->YValues().Value(0) > a->YValues().Value(0);
      };
      for (bool swapped = true; swapped;) {
        swapped = false;
        // Neighbours swap only when strictly out of order, so ties keep their chart order and the
        // loop comes to an end.
        for (size_t k = 0; k + 1 < series.size(); ++k)
          if (after(series[k], series[k + 1])) {
            std::swap(series[k], series[k + 1]);
            swapped = true;
          }
      }
    }
    double y = startY;
    for (TOVGanttSeries* s : series) y = s->ExpandY(y, false, true) - 1;
    return y;
  }
  m_expandYPos = startY;
  // A series that opts out keeps its Y values; only its fallback row is noted.
  if (!InterSeriesExpansion) return startY;
  const double top = startY - ExpandYOffset;
  m_expandYPos = top;
  if (Count() == 0) return top;
  std::vector<double> laneEnds;  // the end of the last block of each lane
  for (int i = 0; i < Count(); ++i) {
    const TOVGanttData* block = GetGanttData(i);
    if (!block) continue;
    size_t lane = 0;
    // Takes the first lane whose last block has ended by this start; touching counts as free.
    // Blocks 1 to 5, 2 to 6 and 5 to 8 get lanes 0, 1 and 0. They are taken in index order, so the
    // layout depends on it. A hidden block is put on the top row and reserves no room.
    if (block->Visible()) {
      const double start = XValues().Value(i);
      while (lane < laneEnds.size() && laneEnds[lane] > start) ++lane;
      if (lane == laneEnds.size()) laneEnds.push_back(0);
      laneEnds[lane] = m_end->Value(i);
    }
    YValues().SetValue(i, top - double(lane));
  }
  RefreshMinimaAndMaxima();
  Repaint();
  // Returns the row of the last lane. Without a visible block that is top + 1, and the caller's
  // step down by one brings the next series back to the same top.
  return top - (double(laneEnds.size()) - 1);
}

// A negative direction follows predecessors, a positive one successors, and 0 both. The caller's y
// is the starting row and comes back as the last row used. Extents are refreshed after the walk,
// once per series reached.
void TOVGanttSeries::UnTangle(TOVGanttData* block, double& y, int direction) {
  if (!block || !block->Series) return;
  std::vector<TOVGanttData*> path;
  std::vector<TOVGanttSeries*> reached;
  UnTangleWalk(block, y, direction, path, reached);
  for (TOVGanttSeries* series : reached) {
    series->RefreshMinimaAndMaxima();
    series->Repaint();
  }
}

// A block already on the walk's path closes a cycle and ends that branch.
void TOVGanttSeries::UnTangleWalk(TOVGanttData* block, double& y, int direction, std::vector<TOVGanttData*>& path,
                                  std::vector<TOVGanttSeries*>& reached) {
  if (Contains(path, block)) return;
  block->Series->YValues().SetValue(block->ValueIndex, y);
  if (!Contains(reached, block->Series)) reached.push_back(block->Series);
  path.push_back(block);
  if (direction <= 0) {
    // Sorts the block's own list, so the new order outlasts the walk. Earliest end comes first
    // here; successors are sorted by latest start.
    std::stable_sort(block->m_predecessors.begin(), block->m_predecessors.end(),
                     [](const TOVGanttData* a, const TOVGanttData* b) { return BlockEnd(a) < BlockEnd(b); });
    bool first = true;
    for (TOVGanttData* predecessor : std::vector<TOVGanttData*>(block->m_predecessors)) {
      if (!predecessor->Visible()) continue;
      // The first neighbour may share the row if it does not overlap in time; later ones step
      // down. For a block starting at 5, predecessors ending at 4 and 6 come in that order: the
      // first stays on the row, the second goes one lower.
      if (!first || BlockStart(block) < BlockEnd(predecessor)) y -= 1;
      first = false;
      UnTangleWalk(predecessor, y, -1, path, reached);
    }
  }
  if (direction >= 0) {
    std::stable_sort(block->m_successors.begin(), block->m_successors.end(),
                     [](const TOVGanttData* a, const TOVGanttData* b) { return BlockStart(a) > BlockStart(b); });
    bool first = true;
    for (TOVGanttData* successor : std::vector<TOVGanttData*>(block->m_successors)) {
      if (!successor->Visible()) continue;
      if (!first || BlockStart(successor) < BlockEnd(block)) y -= 1;
      first = false;
      UnTangleWalk(successor, y, +1, path, reached);
    }
  }
  // Leaving the path lets a block be reached again over another branch. It is then placed anew,
  // and the later row stands.
  path.pop_back();
}

// The settings of one display walk, handed on from block to block. Direction is -1 toward
// predecessors and +1 toward successors; branches off the main direction get an altered copy.
struct TOVGanttSeries::TDisplayVisit {
  TDateTime stamp;
  bool focus;
  bool hide;
  int direction;
  bool wholeNetwork;
};

// Stamps of one series never repeat, so that two displays within one tick
// of the clock do not take each other's blocks for visited.
TDateTime TOVGanttSeries::NextDisplayStamp() {
  // A TDateTime counts days, so 1e-9 is about 0.09 milliseconds, small beside a clock reading yet
  // large enough to change a present-day value of some 45000.
  m_lastStamp = std::max(Now(), m_lastStamp + 1e-9);
  return m_lastStamp;
}

void TOVGanttSeries::NetworkDisplay(TOVGanttData* block, bool focus, bool show, bool wholeNetwork) {
  if (!block) return;
  // Old focus is cleared before the walks, which then add the blocks of this network one at a
  // time.
  if (focus) ClearFocus(true);
  // Each direction gets its own stamp. With a shared one the second walk would take the starting
  // block for visited and end at once.
  for (int direction : {-1, +1}) DisplayVisit(block, nullptr, {NextDisplayStamp(), focus, !show, direction, wholeNetwork}, true);
  Repaint();
}

// A block is visited at most twice per walk (hidden, then shown), so that
// the walk ends on a network with cycles too.
void TOVGanttSeries::DisplayVisit(TOVGanttData* block, TOVGanttData* from, const TDisplayVisit& visit, bool topLevel) {
  // Within one walk showing wins over hiding: a hidden block can still be shown by a later visit,
  // but a shown one is not hidden again.
  if (block->DisplayStamp == visit.stamp && (block->Visible() || visit.hide)) return;
  block->DisplayStamp = visit.stamp;
  if (visit.focus) {
    block->SetVisible(true);
    AddFocusWithData(block);
  } else {
    block->SetVisible(!visit.hide);
  }
  // Without the recursive setting the walk stops at the direct neighbours of the starting block.
  if (!RecursiveNetworkDisplay && !topLevel) return;
  const bool upstream = visit.direction < 0;
  for (TOVGanttData* next : std::vector<TOVGanttData*>(upstream ? block->m_predecessors : block->m_successors))
    DisplayVisit(next, block, visit, false);
  TDisplayVisit side = visit;
  side.direction = -visit.direction;
  side.focus = visit.focus && (visit.wholeNetwork || topLevel);
  // Neighbours on the opposite side are shown at the starting block, but hidden further on unless
  // the walk focuses or covers the whole network. Showing A with its successor B hides C, another
  // predecessor of B.
  side.hide = visit.focus || visit.wholeNetwork ? false : !topLevel;
  for (TOVGanttData* next : std::vector<TOVGanttData*>(upstream ? block->m_successors : block->m_predecessors))
    if (next != from) DisplayVisit(next, block, side, false);
}

// Goes through the blocks of all Gantt series in the chart, not just this one. Without a chart the
// requests stay as they are.
void TOVGanttSeries::UpdateLinksByID(bool everySeries) {
  if (!ParentChart()) return;
  for (TOVGanttSeries* series : ChartGanttSeries(true))
    for (int i = 0; i < series->Count(); ++i)
      if (TOVGanttData* block = series->GetGanttData(i)) {
        ResolveRequests(block, false, everySeries);
        ResolveRequests(block, true, everySeries);
      }
  Repaint();
}

void TOVGanttSeries::ResolveRequests(TOVGanttData* block, bool successors, bool everySeries) {
  std::vector<TOVLinkInfos>& requests = successors ? block->m_successorRequests : block->m_predecessorRequests;
  // Runs backwards, so that erasing an entry does not shift those still to be handled.
  for (int r = int(requests.size()) - 1; r >= 0; --r) {
    const TOVLinkInfos request = requests[size_t(r)];
    bool found = false;
    auto link = [&](TOVGanttData* other) {
      if (!other) return;
      if (successors)
        block->AddSuccessorData(other, request.GetLinkSeries(), request.Text);
      else
        block->AddPredecessorData(other, request.GetLinkSeries(), request.Text);
      found = true;
    };
    // With everySeries a request links to the first match in each series. Otherwise a single block
    // is linked, and the search starts with the series on which UpdateLinksByID was called.
    if (everySeries)
      for (TOVGanttSeries* series : ChartGanttSeries(true)) link(series->FindBlockByID(request.ID, false));
    else
      link(FindBlockByID(request.ID, true));
    // A request without a match stays for the next run, and DrawValue can mark it with an
    // indicator until then.
    if (found) requests.erase(requests.begin() + r);
  }
}

// ---- Focus

void TOVGanttSeries::ClearFocus(bool allSeries) {
  // Other series are cleared only if they share selections. The nested call passes false, so they
  // do not pass it on again.
  if (allSeries)
    for (TOVGanttSeries* other : ChartGanttSeries(false))
      if (other->InterSeriesSelections) other->ClearFocus(false);
  for (int i = 0; i < Count(); ++i)
    if (TOVGanttData* block = GetGanttData(i)) block->Focused = false;
  m_hasFocusedBlocks = false;
  Repaint();
}

void TOVGanttSeries::AddFocus(int index) { AddFocusWithData(GetGanttData(index)); }

void TOVGanttSeries::AddFocusWithData(TOVGanttData* block) {
  if (!block) return;
  block->Focused = true;
  m_hasFocusedBlocks = true;
  // The flag is set in the sharing series too, though none of their blocks was focused by this
  // call, so that their unfocused blocks are drawn hollow.
  for (TOVGanttSeries* other : ChartGanttSeries(false))
    if (other->InterSeriesSelections) other->m_hasFocusedBlocks = true;
  Repaint();
}

// ---- Link series

void TOVGanttSeries::RegisterLinkSeries(TOVLinkSeries* linkSeries) {
  // The entry is made before the mirrored registration, whose call back then finds it and returns.
  if (!linkSeries || Contains(m_linkSeries, linkSeries)) return;
  m_linkSeries.push_back(linkSeries);
  linkSeries->RegisterGanttSeries(this);
}

// Erasing first ends the mutual calls. The link series in turn deletes the rows that touch this
// series.
void TOVGanttSeries::UnRegisterLinkSeries(TOVLinkSeries* linkSeries) {
  if (!EraseFirst(m_linkSeries, linkSeries)) return;
  linkSeries->UnRegisterGanttSeries(this);
}

// ---- Platform steps

void TOVGanttSeries::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // The block is fetched before its point goes, since afterwards the index leads to another point.
  // Its destructor then detaches it from neighbours and links, and the following points get their
  // new indexes.
  TOVGanttData* block = GetGanttData(index);
  TPointSeries::Delete(index);
  delete block;
  UpdateGanttDataIndexes();
  RefreshMinimaAndMaxima();
}

void TOVGanttSeries::Clear() {
  // Blocks are freed while their slots still exist; once the points are cleared, no list would
  // lead to them.
  FreeBlocks();
  ResetExtent();
  HasVisibleBlocks = false;
  TPointSeries::Clear();
}

bool TOVGanttSeries::BlockInChartRect(int index) const {
  if (!ParentChart()) return false;
  const int v = Pointer().VertSize;
  const int y = CalcYPos(index);
  const QRect box(QPoint(CalcXPos(index), y - v), QPoint(BlockRightPos(index), y + v));
  // Normalising covers a block whose right position lies left of its start, which would otherwise
  // be an empty rectangle.
  return box.normalized().intersects(ParentChart()->ChartRect());
}

void TOVGanttSeries::PrepareBlockColors(QPainter& painter, int index) const {
  const QColor color = ColorToQColor(ValueColor(index));
  const TOVGanttData* block = GetGanttData(index);
  // While a focus is in force, blocks outside it are drawn as a coloured outline without filling.
  if (!m_hasFocusedBlocks || (block && block->Focused)) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color);
  } else {
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
  }
}

QColor TOVGanttSeries::BackgroundColor() const {
  if (!ParentChart()) return Qt::white;
  TCustomChart* chart = ParentChart();
  // Behind a transparent wall the chart's own colour shows, so that is the one returned.
  return ColorToQColor(chart->BackWall().Transparent ? chart->Color() : chart->BackWall().Color);
}

void TOVGanttSeries::DrawIndicator(QPainter& painter, int left, int y, bool hollow) const {
  painter.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
  // The circle is 8 pixels wide and centred on y, so callers pass the block's left edge, or its
  // right edge minus 8, to keep it inside.
  painter.drawEllipse(QRect(Project(left, y - 4), QSize(8, 8)));
}

void TOVGanttSeries::DrawValue(QPainter& painter, int index) {
  const TOVGanttData* block = GetGanttData(index);
  if (!block) return;
  const int x1 = CalcXPos(index);
  const int x2 = BlockRightPos(index);
  const int y = CalcYPos(index);
  const int v = Pointer().VertSize;
  // Half the width serves as the pointer's horizontal size: edges at 100 and 160 give 30 around a
  // centre at 130.
  const int h = (x2 - x1) / 2;
  const bool drawn = block->Visible() && BlockInChartRect(index);
  if (drawn) {
    PrepareBlockColors(painter, index);
    const TSeriesPointerStyle style = GanttShape2PointerStyle(block->Shape, Pointer().Style);
    const QPoint centre = Project(x1 + h, y);
    const int depth = ParentChart()->View3D() ? ParentChart()->SeriesDepth() / 2 : 0;
    Pointer().DrawShape(painter, centre.x(), centre.y(), h, v, style, depth);
    if (m_impl->GetSelected() || m_impl->GetPointSelected(index)) {
      // Selection is a hatch over the shape already drawn, so the normal filling has to come
      // first.
      painter.setBrush(DiagCrossBrush(ColorToQColor(GetSelectedColor(ValueColor(index)))));
      TSeriesPointer::DrawShape(painter, centre.x(), centre.y(), h, v, style);
    }
    // Indicators need a block at least 10 pixels wide, since a half width of 5 is the smallest
    // that passes; the 8 pixel circle then fits.
    if (h > 4) {
      const bool hollow = m_hasFocusedBlocks && !block->Focused;
      auto hidden = [](const std::vector<TOVGanttData*>& blocks) {
        return std::any_of(blocks.begin(), blocks.end(), [](const TOVGanttData* b) { return !b->Visible(); });
      };
      // The left circle stands for the predecessor side, the right one for successors. Either an
      // unresolved request or a hidden neighbour brings it up, as the two settings allow.
      if ((MissingLinkIndicator && block->GetPredecessorRequestsCount() > 0) ||
          (InvisibleSuccAndPredIndicator && hidden(block->Predecessors())))
        DrawIndicator(painter, x1, y, hollow);
      if ((MissingLinkIndicator && block->GetSuccessorRequestsCount() > 0) ||
          (InvisibleSuccAndPredIndicator && hidden(block->Successors())))
        DrawIndicator(painter, x2 - 8, y, hollow);
    }
  }
  if (!DrawLinks || !m_linkPen.Visible || !block->Visible()) return;
  painter.setPen(QPen(ColorToQColor(m_linkPen.Color), m_linkPen.Width, m_linkPen.Style));
  // Following successors alone draws a linked pair once. A line is skipped when both blocks lie
  // outside the plot, and its far end is projected by the successor's own series.
  for (const TOVGanttData* successor : block->Successors()) {
    const TOVGanttSeries* series = successor->Series;
    if (!successor->Visible() || (!drawn && !series->BlockInChartRect(successor->ValueIndex))) continue;
    painter.drawLine(Project(x2, y), series->Project(series->CalcXPos(successor->ValueIndex),
                                                     series->CalcYPos(successor->ValueIndex)));
  }
}

void TOVGanttSeries::DrawMark(QPainter& painter, int index, const QString& text, QPoint position) {
  const TOVGanttData* block = GetGanttData(index);
  if (!block || !block->Visible()) return;
  QFont font = painter.font();
  const QFont saved = font;
  // Bold is set before measuring, because bold text is usually wider and the fit test below
  // depends on it.
  font.setBold(m_impl->GetSelected() || m_impl->GetPointSelected(index));
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text);
  const int room = BlockRightPos(index) - position.x();
  // Text that does not fit strictly between the mark position and the block's right edge is left
  // out, not cut. Width 40 in room for 60 starts 10 pixels in.
  if (width >= room) return;
  painter.setFont(font);
  // Black text on light blocks, white on dark ones, split at the middle grey tone.
  painter.setPen(TColorMixer(ValueColor(index)).GreyTone() > 0.5 ? Qt::black : Qt::white);
  const QPoint topLeft = Project(position.x() + (room - width) / 2, position.y() - metrics.height() / 2);
  painter.drawText(QRect(topLeft, QSize(width, metrics.height())), Qt::AlignCenter, text);
  painter.setFont(saved);
}

int TOVGanttSeries::Clicked(int x, int y) const { return ClickedFirstPointer(x, y); }

bool TOVGanttSeries::ClickedPointer(int index, int x0, int y0, int x, int y) const {
  const TOVGanttData* block = GetGanttData(index);
  if (!block || !block->Visible()) return false;
  // The width is added to the x0 passed in, so the test follows the position the caller uses for
  // the block.
  const int x2 = x0 + BlockRightPos(index) - CalcXPos(index);
  const int v = Pointer().VertSize;
  const int h = std::abs(x2 - x0) / 2;
  const int middle = (x0 + x2) / 2;
  auto inside = [&](std::initializer_list<QPoint> corners) {
    return QPolygon(corners).containsPoint(QPoint(x, y), Qt::OddEvenFill);
  };
  switch (GanttShape2PointerStyle(block->Shape, Pointer().Style)) {
    // The cross and star styles are hit anywhere in their bounding box, not just on their strokes.
    // The upper and lower edges are excluded.
    case psRectangle:
    case psCross:
    case psDiagCross:
    case psStar: return x0 <= x && x <= x2 && std::abs(y - y0) < v;
    case psCircle: {
      // Prevents division by zero in the ellipse test below. With h 20 and v 6, a point 10 across
      // and 3 down gives 0.25 + 0.25, which is inside.
      if (h == 0 || v == 0) return false;
      const double dx = x - (x0 + h), dy = y - y0;
      return dx * dx / (double(h) * h) + dy * dy / (double(v) * v) <= 1;
    }
    case psTriangle: return inside({QPoint(x0, y0 + v), QPoint(x2, y0 + v), QPoint(middle, y0 - v)});
    case psDownTriangle: return inside({QPoint(x0, y0 - v), QPoint(x2, y0 - v), QPoint(middle, y0 + v)});
    case psDiamond:
      return inside({QPoint(x0, y0), QPoint(middle, y0 - v), QPoint(x2, y0), QPoint(middle, y0 + v)});
    case psSmallDot: return false;
  }
  return false;
}

// ---- TOVLinkSeriesIntfObject

int TOVLinkSeriesIntfObject::AddXYInfinite(double, double, double, double, bool, const QString&, TColor) {
  // A link row has no coordinates of its own and needs two blocks, so the generic way of adding a
  // point is refused; AddLink takes its place.
  throw Exception(QStringLiteral("You cannot use AddXYInfinite on a TOVLinkSeries."));
}

void TOVLinkSeriesIntfObject::SetIsInfinite(int, bool infinite) {
  // Clearing the flag passes silently, so generic code may reset it.
  if (infinite) throw Exception(QStringLiteral("You cannot set infinite property on TOVLinkSeries values"));
}

// ---- TOVLinkSeries

QPolygon LinkArrowHead(QPoint tail, QPoint tip) {
  const double dx = tip.x() - tail.x(), dy = tip.y() - tail.y();
  const double length = std::hypot(dx, dy);
  // Links shorter than 5 pixels get no head, which also rules out dividing by a zero length.
  if (length < 5) return {};
  const double ux = dx / length, uy = dy / length;
  // The base corners lie 5 pixels back from the tip and 3 to either side. From 0, 0 to 10, 0 they
  // are 5, 3 and 5, -3.
  return QPolygon({tip, QPoint(int(tip.x() - 5 * ux - 3 * uy), int(tip.y() - 5 * uy + 3 * ux)),
                   QPoint(int(tip.x() - 5 * ux + 3 * uy), int(tip.y() - 5 * uy - 3 * ux))});
}

TOVLinkSeries::TOVLinkSeries(TComponent* owner)
    : TPointSeries(owner),
      m_predecessor(new TChartObjectList(this, QStringLiteral("Predecessor"))),
      m_successor(new TChartObjectList(this, QStringLiteral("Successor"))),
      m_visible(new TChartValueList(this, QStringLiteral("Visible"))) {
  XValues().SetOrder(loNone);
  SetTitle(QStringLiteral("Untitled"));
  Pointer().Style = psSmallDot;
  Pointer().VertSize = 6;
  Marks().Visible = false;
  SetSeriesColor(clRed);
  m_intf = CreateIntfObject<TOVLinkSeriesIntfObject>(this);
  m_intf->SetCanSelect(true);
}

// Unregistering takes this series out of the Gantt series' lists, which would otherwise keep a
// dangling pointer.
TOVLinkSeries::~TOVLinkSeries() {
  while (!m_ganttSeries.empty()) UnRegisterGanttSeries(m_ganttSeries.back());
}

IOVChartSeries* TOVLinkSeries::GetChartSeriesIntf() const { return CheckedSeriesIntf(m_intf); }

// Adds a row without checking for duplicates or touching the blocks' own lists; AddSuccessorData
// does both. The point sits at 0, 0 because drawing takes its positions from the blocks.
int TOVLinkSeries::AddLink(TOVGanttData* source, TOVGanttData* target, const QString& text) {
  m_predecessor->TempObject = source;
  m_successor->TempObject = target;
  m_visible->TempValue = 1.0;
  const int index = AddXY(0, 0, text, SeriesColor());
  // The temporaries are cleared so that a point added by another route does not inherit these
  // blocks.
  m_predecessor->TempObject = m_successor->TempObject = nullptr;
  m_visible->TempValue = 0.0;
  return index;
}

// Direction matters: a link from A to B is not found when asked for B to A.
int TOVLinkSeries::IndexOfLink(const TOVGanttData* source, const TOVGanttData* target) const {
  for (int i = 0; i < Count(); ++i)
    if (Source(i) == source && Target(i) == target) return i;
  return -1;
}

TOVGanttData* TOVLinkSeries::Source(int index) const { return static_cast<TOVGanttData*>(m_predecessor->Object(index)); }
TOVGanttData* TOVLinkSeries::Target(int index) const { return static_cast<TOVGanttData*>(m_successor->Object(index)); }

// Storing the entry first ends the mutual registration, as in RegisterLinkSeries.
void TOVLinkSeries::RegisterGanttSeries(TOVGanttSeries* series) {
  if (!series || Contains(m_ganttSeries, series)) return;
  m_ganttSeries.push_back(series);
  series->RegisterLinkSeries(this);
}

void TOVLinkSeries::UnRegisterGanttSeries(TOVGanttSeries* series) {
  if (!EraseFirst(m_ganttSeries, series)) return;
  series->UnRegisterLinkSeries(this);
  // Rows with either end in the departing series are deleted, running backwards because a deletion
  // shifts the rows after it.
  for (int i = Count() - 1; i >= 0; --i) {
    const TOVGanttData* source = Source(i);
    const TOVGanttData* target = Target(i);
    if ((source && source->Series == series) || (target && target->Series == series)) Delete(i);
  }
}

// Drops the registrations along with the rows. Linking blocks through this series later registers
// it again.
void TOVLinkSeries::Clear() {
  while (!m_ganttSeries.empty()) UnRegisterGanttSeries(m_ganttSeries.back());
  TPointSeries::Clear();
}

bool TOVLinkSeries::IsValidSourceOf(const TChartSeries* series) const {
  return dynamic_cast<const TOVLinkSeries*>(series) != nullptr;
}

// The first active series in order of registration supplies the ranges below; with none, they are
// 0.
const TOVGanttSeries* TOVLinkSeries::ActiveGanttSeries() const {
  for (const TOVGanttSeries* series : m_ganttSeries)
    if (series->Active()) return series;
  return nullptr;
}

// The rows' own values are 0 and would pull the axis toward zero, so the range is borrowed from a
// Gantt series.
double TOVLinkSeries::MinXValue() const {
  const TOVGanttSeries* series = ActiveGanttSeries();
  return series ? series->MinXValue() : 0;
}

double TOVLinkSeries::MaxXValue() const {
  const TOVGanttSeries* series = ActiveGanttSeries();
  return series ? series->MaxXValue() : 0;
}

double TOVLinkSeries::MinYValue() const {
  const TOVGanttSeries* series = ActiveGanttSeries();
  return series ? series->MinYValue() : 0;
}

double TOVLinkSeries::MaxYValue() const {
  const TOVGanttSeries* series = ActiveGanttSeries();
  return series ? series->MaxYValue() : 0;
}

// Shared by drawing and hit testing, so a link that is not drawn cannot be clicked. It also
// ensures both blocks and their series exist, which LinkGeometry relies on.
bool TOVLinkSeries::LinkShown(int index) const {
  const TOVGanttData* source = Source(index);
  const TOVGanttData* target = Target(index);
  if (!GetVisible(index) || !source || !target || !source->Series || !target->Series) return false;
  if (!source->Visible() || !target->Visible()) return false;
  return !FocusedLinksOnly || (source->Focused && target->Focused);
}

// Gives unprojected positions, normally from the source's right edge to the target's start.
// LinkShown must have passed first, as the pointers are not tested here.
void TOVLinkSeries::LinkGeometry(int index, QPoint& origin, QPoint& target) const {
  const TOVGanttData* s = Source(index);
  const TOVGanttData* t = Target(index);
  const TOVGanttSeries* ss = s->Series;
  const TOVGanttSeries* ts = t->Series;
  const int v = ss->Pointer().VertSize;
  int xo = ss->BlockRightPos(s->ValueIndex);
  const int x1 = ss->CalcXPos(s->ValueIndex);
  int yo = ss->CalcYPos(s->ValueIndex);
  const int xt = ts->CalcXPos(t->ValueIndex);
  const int yt = ts->CalcYPos(t->ValueIndex);
  if (xt < xo) {
    // The target starts inside the source: leave from the edge facing it.
    xo = std::max(xt, x1);
    // Leaves from the top or bottom edge without going past the target's row. A source from 100 to
    // 160 at Y 50 with VertSize 6, and a target at 130, 80, starts at 130, 56. A target at 90
    // starts the link at 100 on the source's middle line.
    if (xo != x1) yo = yo >= yt ? std::max(yo - v, yt) : std::min(yo + v, yt);
  }
  origin = {xo, yo};
  target = {xt, yt};
}

void TOVLinkSeries::DrawLink(QPainter& painter, int index, QPoint from, QPoint to, QPoint origin,
                            QPoint target) const {
  TColor color = ValueColor(index);
  if (m_intf->GetSelected() || m_intf->GetPointSelected(index)) color = GetSelectedColor(color);
  const QColor c = ColorToQColor(color);
  painter.save();
  painter.setPen(QPen(c, Pointer().PenWidth, Pointer().PenStyle));
  painter.setBrush(c);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(c);
  painter.drawLine(from, to);
  // Arrow heads get a solid outline even when the line itself is dashed.
  painter.setPen(QPen(c, Pointer().PenWidth, Qt::SolidLine));
  auto arrow = [&](QPoint tail, QPoint tip, const TChartSeries* series) {
    QPolygon head = LinkArrowHead(tail, tip);
    if (head.isEmpty()) return;
    // The head is shaped in flat coordinates and its corners are projected afterwards by the
    // series of the block it points at.
    for (QPoint& p : head) p = series->Project(p.x(), p.y());
    painter.drawPolygon(head);
  };
  if (Shape == ovlsTargetArrow || Shape == ovlsArrows) arrow(origin, target, Target(index)->Series);
  if (Shape == ovlsSourceArrow || Shape == ovlsArrows) arrow(target, origin, Source(index)->Series);
  painter.restore();
}

void TOVLinkSeries::DrawValue(QPainter& painter, int index) {
  if (!LinkShown(index)) return;
  QPoint origin, target;
  LinkGeometry(index, origin, target);
  DrawLink(painter, index, Source(index)->Series->Project(origin.x(), origin.y()),
           Target(index)->Series->Project(target.x(), target.y()), origin, target);
}

int TOVLinkSeries::Clicked(int x, int y) const { return ClickedFirstPointer(x, y); }

// The point coordinates passed in are ignored, as the row's own position is a placeholder; the
// test runs along the projected line that DrawValue draws.
bool TOVLinkSeries::ClickedPointer(int index, int, int, int x, int y) const {
  if (!LinkShown(index)) return false;
  QPoint origin, target;
  LinkGeometry(index, origin, target);
  const QPoint o = Source(index)->Series->Project(origin.x(), origin.y());
  const QPoint t = Target(index)->Series->Project(target.x(), target.y());
  return PointInLine(x, y, o.x(), o.y(), t.x(), t.y());
}
