#pragma once
// TOVGanttSeries: blocks from a start to an end date on a lane (Y), each
// with a block object TOVGanttData that carries an id, colour, shape,
// visibility, focus and its predecessor and successor blocks, which may lie
// in other gantt series of the chart. Lanes packed without overlap
// (ExpandY), the network of a block laid out (UnTangle), shown, hidden or
// focused (NetworkDisplay), links asked for by id resolved once every series
// is filled (UpdateLinksByID). TOVLinkSeries draws the links between blocks
// as lines with optional arrowheads, one point per link.

#include <QtCore/QPoint>
#include <memory>
#include <vector>

#include "charts/OVChartSeriesIntf_UNT.h"
#include "platform/vcl/SysUtils.h"

class TOVGanttSeries;
class TOVLinkSeries;

enum TOVGanttShape {
  ovgsDefault, ovgsRectangle, ovgsCircle, ovgsTriangle, ovgsDownTriangle, ovgsCross, ovgsDiagCross, ovgsStar,
  ovgsDiamond, ovgsSmallDot
};

OVORVANE20_EXPORT TOVGanttShape PointerStyle2GanttShape(TSeriesPointerStyle style);
// ovgsDefault gives defaultStyle.
OVORVANE20_EXPORT TSeriesPointerStyle GanttShape2PointerStyle(TOVGanttShape shape, TSeriesPointerStyle defaultStyle);

// The value truncated toward zero, held inside the int range.
OVORVANE20_EXPORT int TruncToInt(double value);

// A link asked for by the id of the other block, not resolved yet.
struct TOVLinkInfos {
  int ID = 0;
  TSeriesRef LinkSeries;  // the link series to draw it, or none
  QString Text;
  TOVLinkSeries* GetLinkSeries() const;
};

// One block. The series owns it; its neighbour lists never own.
// Predecessors and successors stay symmetric.
class OVORVANE20_EXPORT TOVGanttData : public TObject {
  OV_CLASS(TOVGanttData, TObject)
 public:
  TOVGanttData() = default;
  // Leaves every neighbour (which deletes the links drawn between them).
  ~TOVGanttData() override;
  TOVGanttData(const TOVGanttData&) = delete;
  TOVGanttData& operator=(const TOVGanttData&) = delete;

  int ID = 0;
  TOVGanttSeries* Series = nullptr;
  int ValueIndex = 0;
  TColor Color = clTeeColor;
  TOVGanttShape Shape = ovgsDefault;
  bool IsMilestone = false;
  bool Focused = false;
  TDateTime DisplayStamp = 0;

  bool Visible() const { return m_visible; }
  // Showing activates the series (ActiveIfBlockVisible) and widens its
  // extent; hiding a block on the extent's edge recomputes it.
  void SetVisible(bool visible);

  // B becomes a successor (and this block B's predecessor); with a link
  // series, one link from this block to B is drawn there.
  void AddSuccessorData(TOVGanttData* block, TOVLinkSeries* linkSeries = nullptr, const QString& text = {});
  void AddPredecessorData(TOVGanttData* block, TOVLinkSeries* linkSeries = nullptr, const QString& text = {});
  void AddSuccessor(TOVGanttSeries* series, int index, TOVLinkSeries* linkSeries = nullptr, const QString& text = {});
  void AddPredecessor(TOVGanttSeries* series, int index, TOVLinkSeries* linkSeries = nullptr,
                      const QString& text = {});
  // A request resolved later by UpdateLinksByID; once per id and text.
  void AddSuccessorByID(int id, TOVLinkSeries* linkSeries = nullptr, const QString& text = {});
  void AddPredecessorByID(int id, TOVLinkSeries* linkSeries = nullptr, const QString& text = {});
  void RemoveSuccessorData(TOVGanttData* block);
  void RemovePredecessorData(TOVGanttData* block);

  int GetPredecessorsCount() const { return int(m_predecessors.size()); }
  int GetSuccessorsCount() const { return int(m_successors.size()); }
  // Out of range gives nullptr.
  TOVGanttData* GetPredecessors(int index) const;
  TOVGanttData* GetSuccessors(int index) const;
  const std::vector<TOVGanttData*>& Predecessors() const { return m_predecessors; }
  const std::vector<TOVGanttData*>& Successors() const { return m_successors; }
  int GetPredecessorRequestsCount() const { return int(m_predecessorRequests.size()); }
  int GetSuccessorRequestsCount() const { return int(m_successorRequests.size()); }
  // The id of request i; out of range gives 0.
  int GetPredecessorRequests(int index) const;
  int GetSuccessorRequests(int index) const;

 private:
  friend class TOVGanttSeries;
  static void AddRequest(std::vector<TOVLinkInfos>& requests, int id, TOVLinkSeries* linkSeries,
                         const QString& text);
  // Deletes the first link from source to target in the link series
  // registered with this block's series.
  void DeleteLink(TOVGanttData* source, TOVGanttData* target) const;

  bool m_visible = true;
  std::vector<TOVGanttData*> m_predecessors;
  std::vector<TOVGanttData*> m_successors;
  std::vector<TOVLinkInfos> m_predecessorRequests;
  std::vector<TOVLinkInfos> m_successorRequests;
};

class OVORVANE20_EXPORT TOVGanttSeriesIntfObject : public TOVChartSeriesImpl {
  OV_CLASS(TOVGanttSeriesIntfObject, TOVChartSeriesImpl)
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  using TOVChartSeriesImpl::AddXYInfinite;
  // A block from x to z on lane y with id w; the flag is not used.
  int AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                    TColor color) override;
  TPoint GetPointSize() override;
};

class OVORVANE20_EXPORT TOVGanttSeries : public TPointSeries {
  OV_CLASS(TOVGanttSeries, TPointSeries)
 public:
  explicit TOVGanttSeries(TComponent* owner);
  ~TOVGanttSeries() override;

  IOVChartSeries* GetChartSeriesIntf() const;
  bool GetCanSelect() const;
  void SetCanSelect(bool canSelect);

  int YOffset = 0;
  bool DrawLinks = false;
  bool InterSeriesExpansion = false;
  int ExpandYOffset = 0;
  bool HasVisibleBlocks = false;
  bool InterSeriesSelections = false;
  bool ActiveIfBlockVisible = true;
  bool MissingLinkIndicator = true;
  bool InvisibleSuccAndPredIndicator = true;
  // NetworkDisplay walks beyond the direct neighbours.
  bool RecursiveNetworkDisplay = true;
  double ExpandYPos() const { return m_expandYPos; }
  bool HasFocusedBlocks() const { return m_hasFocusedBlocks; }

  TChartValueList& StartValues() { return XValues(); }
  const TChartValueList& StartValues() const { return XValues(); }
  TChartValueList& EndValues() { return *m_end; }
  const TChartValueList& EndValues() const { return *m_end; }
  TChartObjectList& DataValues() { return *m_data; }
  TChartPen& LinkPen() { return m_linkPen; }
  void SetLinkPen(const TChartPen& pen) { m_linkPen = pen; }

  // Blocks.
  virtual TOVGanttData* CreateGanttDataObject();
  // The block of point i; nullptr for a point added without one.
  TOVGanttData* GetGanttData(int index) const;
  void UpdateGanttDataIndexes();
  // The start, end and lane of a block; a milestone has start = end.
  virtual int AddGanttWithColor(double start, double end, double y, const QString& label, int id,
                                TOVGanttShape shape, TColor color);
  // In the series colour.
  int AddGantt(double start, double end, double y, const QString& label, int id, TOVGanttShape shape);
  virtual int FindIndexByID(int id) const;
  // In this series, then (allSeries) in the other gantt series of the chart.
  virtual TOVGanttData* FindBlockByID(int id, bool allSeries) const;
  // Sorts the points by the list and renumbers the blocks; the list is left
  // unordered.
  virtual void Sort(TChartValueList& list, TChartListOrder order);
  // Every point's colour from its block (true) or the series.
  virtual void ColorBlocks(bool useBlockColors);
  int VisibleCount() const;
  // The point of the n-th visible block, counting from 1.
  int VisibleIdxToValueIdx(int n) const;
  // The number of visible blocks among points 0 to i.
  int ValueIdxToVisibleIdx(int index) const;

  // The extent of the visible blocks, from scratch.
  virtual void RefreshMinimaAndMaxima();
  // Packs the blocks into lanes below startY (InterSeriesExpansion) and
  // returns the lowest lane; allSeries stacks every gantt series of the
  // chart, sortSeries orders them by their first lane first.
  virtual double ExpandY(double startY, bool allSeries, bool sortSeries);
  // Lays out the network around the block, one line per branch, from y
  // down; direction -1 predecessors only, +1 successors only, 0 both. y
  // ends at the lowest line used.
  virtual void UnTangle(TOVGanttData* block, double& y, int direction);
  // Shows, hides or focuses the network upstream and downstream of a block.
  virtual void NetworkDisplay(TOVGanttData* block, bool focus, bool show, bool wholeNetwork);
  // Turns requests by id into links.
  virtual void UpdateLinksByID(bool everySeries);

  // Focus.
  virtual void ClearFocus(bool allSeries);
  virtual void AddFocus(int index);
  virtual void AddFocusWithData(TOVGanttData* block);

  // Link series: the two registrations always come together.
  void RegisterLinkSeries(TOVLinkSeries* linkSeries);
  // Also deletes the link series' links that touch this series' blocks.
  void UnRegisterLinkSeries(TOVLinkSeries* linkSeries);
  const std::vector<TOVLinkSeries*>& LinkSeries() const { return m_linkSeries; }

  // The other gantt series of the chart (or all, with this one), chart order.
  std::vector<TOVGanttSeries*> ChartGanttSeries(bool includeThis) const;

  // Platform steps.
  void Delete(int index) override;
  // ClearLists: frees every block and zeroes the extent.
  void Clear() override;
  void DrawValue(QPainter& painter, int index) override;
  void DrawMark(QPainter& painter, int index, const QString& text, QPoint position) override;
  int Clicked(int x, int y) const override;
  bool ClickedPointer(int index, int x0, int y0, int x, int y) const override;
  bool IsValidSourceOf(const TChartSeries* series) const override;
  double MinXValue() const override { return m_minX; }
  double MaxXValue() const override { return m_maxX; }
  double MinYValue() const override;
  double MaxYValue() const override;
  int CalcYPos(int index) const override;
  // The pixel of the block's right end: its end date, or twice the pointer's
  // vertical size beyond the start for a milestone.
  int BlockRightPos(int index) const;

 protected:
  using TIntfFactory = IOVChartSeries* (*)(TChartSeries* series);
  // A descendant names the class of its interface object here (a
  // constructor cannot ask a virtual GetChartIntfClass).
  TOVGanttSeries(TComponent* owner, TIntfFactory intfClass);
  TOVChartSeriesImpl* Intf() const { return m_impl; }
  // What block i adds to the extent: start to end on its lane.
  virtual void BlockExtent(int index, double& minX, double& maxX, double& minY, double& maxY) const;
  // Adds a point with its block (from CreateGanttDataObject) and returns
  // the index.
  int AddBlockPoint(double x, double y, double end, const QString& label, int id, TOVGanttShape shape,
                    TColor color, bool milestone);
  // The new block i sets the extent (the first visible one) or widens it.
  void WidenExtentBy(int index);
  // The block's box (start to right end, lane +- the pointer's vertical
  // size) meets the plotting rectangle.
  bool BlockInChartRect(int index) const;
  // Solid in the point colour with a black pen, or hollow in its pen when
  // other blocks are focused and this one is not.
  void PrepareBlockColors(QPainter& painter, int index) const;
  // The colour a hollow mark fills with: the back wall's or the chart's.
  QColor BackgroundColor() const;
  TDateTime NextDisplayStamp();

 private:
  friend class TOVGanttData;
  struct TDisplayVisit;
  void FreeBlocks();
  void WidenExtent(bool first, double minX, double maxX, double minY, double maxY);
  void ResetExtent();
  void DisplayVisit(TOVGanttData* block, TOVGanttData* from, const TDisplayVisit& visit, bool topLevel);
  void UnTangleWalk(TOVGanttData* block, double& y, int direction, std::vector<TOVGanttData*>& path,
                    std::vector<TOVGanttSeries*>& reached);
  void ResolveRequests(TOVGanttData* block, bool successors, bool everySeries);
  void DrawIndicator(QPainter& painter, int left, int y, bool hollow) const;

  TChartValueList* m_end;
  TChartObjectList* m_data;
  TChartPen m_linkPen;
  double m_expandYPos = 0;
  bool m_hasFocusedBlocks = false;
  double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
  std::vector<TOVLinkSeries*> m_linkSeries;  // registered; not owned
  TDateTime m_lastStamp = 0;
  ComPtr<IOVChartSeries> m_intf;
  TOVChartSeriesImpl* m_impl = nullptr;  // kept alive by m_intf
};

enum TOVLinkShape { ovlsNoArrow, ovlsTargetArrow, ovlsSourceArrow, ovlsArrows };

class OVORVANE20_EXPORT TOVLinkSeriesIntfObject : public TOVChartSeriesImpl {
  OV_CLASS(TOVLinkSeriesIntfObject, TOVChartSeriesImpl)
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  using TOVChartSeriesImpl::AddXYInfinite;
  // Raises: links come from AddLink.
  int AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                    TColor color) override;
  // Raises for true; false changes nothing.
  void SetIsInfinite(int index, bool infinite) override;
};

// The arrowhead at tip pointing away from tail, 5 pixels long and 3 to each
// side; empty when the two lie less than 5 pixels apart.
OVORVANE20_EXPORT QPolygon LinkArrowHead(QPoint tail, QPoint tip);

class OVORVANE20_EXPORT TOVLinkSeries : public TPointSeries {
  OV_CLASS(TOVLinkSeries, TPointSeries)
 public:
  explicit TOVLinkSeries(TComponent* owner);
  ~TOVLinkSeries() override;

  IOVChartSeries* GetChartSeriesIntf() const;
  TOVLinkShape Shape = ovlsNoArrow;
  // Only links whose two blocks are focused are drawn and hit.
  bool FocusedLinksOnly = false;

  // A link from source to target in the series colour, shown.
  int AddLink(TOVGanttData* source, TOVGanttData* target, const QString& text = {});
  // The first link from source to target, or -1.
  int IndexOfLink(const TOVGanttData* source, const TOVGanttData* target) const;
  TOVGanttData* Source(int index) const;
  TOVGanttData* Target(int index) const;
  bool GetVisible(int index) const { return m_visible->Value(index) == 1.0; }
  void SetVisible(int index, bool visible) { m_visible->SetValue(index, visible ? 1.0 : 0.0); }

  void RegisterGanttSeries(TOVGanttSeries* series);
  // Also deletes, last first, every link that touches the series' blocks.
  void UnRegisterGanttSeries(TOVGanttSeries* series);
  const std::vector<TOVGanttSeries*>& GanttSeries() const { return m_ganttSeries; }

  // Unregisters from every gantt series, then clears the rest.
  void Clear() override;
  void DrawValue(QPainter& painter, int index) override;
  void DrawMark(QPainter&, int, const QString&, QPoint) override {}
  int Clicked(int x, int y) const override;
  bool ClickedPointer(int index, int x0, int y0, int x, int y) const override;
  bool IsValidSourceOf(const TChartSeries* series) const override;
  // Those of the first registered active gantt series, else 0.
  double MinXValue() const override;
  double MaxXValue() const override;
  double MinYValue() const override;
  double MaxYValue() const override;

  // Where link i starts and ends, before the 3-D projection.
  void LinkGeometry(int index, QPoint& origin, QPoint& target) const;

 protected:
  // Whether link i is drawn and can be hit: shown, both blocks visible and,
  // with FocusedLinksOnly, both focused.
  bool LinkShown(int index) const;
  // Link i as a line from `from` to `to` (on screen) in the pointer's pen
  // and the link's colour (selected links marked), then the arrowheads of
  // Shape between origin and target, each at the depth of the block it
  // points to.
  void DrawLink(QPainter& painter, int index, QPoint from, QPoint to, QPoint origin, QPoint target) const;

 private:
  const TOVGanttSeries* ActiveGanttSeries() const;

  TChartObjectList* m_predecessor;
  TChartObjectList* m_successor;
  TChartValueList* m_visible;
  std::vector<TOVGanttSeries*> m_ganttSeries;  // registered; not owned
  ComPtr<IOVChartSeries> m_intf;
};
