#pragma once
// The network graph: a panel of nodes and links drawn on rank-ordered layers
// over an optional background picture. Its model (world points, layers,
// display elements, display features and the registry of element kinds)
// and the panel TOVNetGraph with its view transform, scroll bars and
// painting. Element kinds register themselves by name (RegisterDisplayElement);
// a display feature names a kind and the look an element of it takes.

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "netgraph/OVGradient_O.h"
#include "ovnetgraph20_export.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Panels.h"

class TOVDisplayElement;
class TOVDisplayFeature;
class TOVLayer;
class TOVLinkElement;
class TOVNetGraph;
class TOVNodeElement;
class TPopupMenu;
class TScrollBar;
class TTimer;

// A point in world units: one unit is one pixel of the stored background.
struct TOVPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TOVPoint&, const TOVPoint&) = default;
};

// Each coordinate rounded to the nearest integer, halves to the even one.
OVNETGRAPH20_EXPORT TPoint IntegerPoint(const TOVPoint& point);

// The callback of the iterations; clearing the flag stops them.
using TDisplayElementProc = std::function<void(TOVDisplayElement* element, bool& continueIteration)>;

enum TOVAttachementPointType { ovapFrom, ovapTo };
enum TOVLinkElementConstructionState { ovlcsStart, ovlcsOneNode, ovlcsFinish };

using TOVDisplayElementClass = TClassOf<TOVDisplayElement, TComponent*>;
using TOVDisplayFeatureClass = TClassOf<TOVDisplayFeature, TComponent*>;

// ---- Display features

// A named look for one kind of element, declared inside a graph.
class OVNETGRAPH20_EXPORT TOVDisplayFeature : public TComponent {
  OV_CLASS(TOVDisplayFeature, TComponent)
 public:
  explicit TOVDisplayFeature(TComponent* owner);
  // Leaves its graph's feature list.
  ~TOVDisplayFeature() override;

  // The registry name of the element kind ("Shape Node").
  const QString& DisplayElementName() const { return m_displayElementName; }
  void SetDisplayElementName(const QString& name) { m_displayElementName = name; }
  // The name by which code asks for elements of this look ("BOSite").
  const QString& FeatureName() const { return m_featureName; }
  void SetFeatureName(const QString& name) { m_featureName = name; }
  // Given to every element made from the feature; may be none.
  TPopupMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TPopupMenu* menu);

  TOVNetGraph* NetGraph() const { return m_netGraph; }
  // Leaves the current graph's feature list and joins graph's at its end.
  void SetParent(TOVNetGraph* graph);

  // The design-time editor's hooks, one per kind.
  virtual void AdjustEditorControls() = 0;
  virtual void HideDisplayFeatureEditor() = 0;
  virtual void ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) = 0;

  void ReadState(TReader& reader) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  // Joins parent when it is a graph; anything else is ignored.
  void SetParentComponent(TComponent* parent) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TOVNetGraph;
  QString m_displayElementName;
  QString m_featureName;
  TPopupMenu* m_popupMenu = nullptr;
  TOVNetGraph* m_netGraph = nullptr;
};

// ---- Layers

// An ordered set of elements drawn together, later ones on top. It lists its
// elements but does not own them.
class OVNETGRAPH20_EXPORT TOVLayer : public TComponent {
  OV_CLASS(TOVLayer, TComponent)
 public:
  explicit TOVLayer(TComponent* owner);
  // Detaches its elements and leaves its graph's layer list.
  ~TOVLayer() override;

  const QString& LayerName() const { return m_layerName; }
  void SetLayerName(const QString& name) { m_layerName = name; }
  int Rank() const { return m_rank; }
  // Re-sorts the graph's layer list.
  void SetRank(int rank);
  bool Selectable() const { return m_selectable; }
  void SetSelectable(bool selectable) { m_selectable = selectable; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }

  TOVNetGraph* NetGraph() const { return m_netGraph; }
  // Leaves the current graph's layer list and joins graph's at its end,
  // without sorting.
  void SetParent(TOVNetGraph* graph);

  void Add(TOVDisplayElement* element);
  void AddFirst(TOVDisplayElement* element);
  void Remove(TOVDisplayElement* element);
  // Empties the layer without destroying an element.
  void RemoveAll();
  // Destroys the elements, always the first remaining (a node takes its
  // links along, wherever they lie).
  void DestroyAll();
  TOVDisplayElement* GetElement(int index) const;
  int GetElementCount() const { return int(m_elements.size()); }

  // Calls proc for each element of cls (or a descendant) in list order until
  // proc clears the flag; the flag keeps the last value proc gave it.
  void IterateAmongDisplayElement(const TClass& cls, const TDisplayElementProc& proc, bool& continueIteration);
  // The top-most element under point decides: true with element set when it
  // is of cls, false (and nothing beneath asked) otherwise.
  bool PointInsideElement(const TOVPoint& point, const TClass& cls, TOVDisplayElement*& element) const;
  // The unselected elements in order, then the selected ones of this layer
  // in selection order.
  void Paint(TCanvas& canvas);

  void ReadState(TReader& reader) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* parent) override;

 private:
  friend class TOVLayerList;
  void Insert(size_t index, TOVDisplayElement* element);

  QString m_layerName;
  int m_rank = 0;
  bool m_selectable = true;
  bool m_visible = true;
  TOVNetGraph* m_netGraph = nullptr;
  std::vector<TOVDisplayElement*> m_elements;
};

// The graph's layers, highest rank first after every change made through
// SetRank, AddNewLayer or RemoveLayer. It owns the layers it lists.
class OVNETGRAPH20_EXPORT TOVLayerList {
 public:
  explicit TOVLayerList(TOVNetGraph& graph) : m_graph(graph) {}
  ~TOVLayerList();
  TOVLayerList(const TOVLayerList&) = delete;
  TOVLayerList& operator=(const TOVLayerList&) = delete;

  // A layer of the graph's, named and ranked, attached and sorted in.
  TOVLayer* AddNewLayer(const QString& name, int rank);
  // Takes the layer of that name out of the list (it is not destroyed).
  void RemoveLayer(const QString& name);
  // The first in list order with exactly that name, or nullptr.
  TOVLayer* GetDisplayLayerByName(const QString& name) const;
  TOVLayer* GetLayer(int index) const;
  int Count() const { return int(m_layers.size()); }
  int IndexOf(const TOVLayer* layer) const;
  // Quicksort to descending rank.
  void RankSort();

  // Membership as layers join and leave (TOVLayer::SetParent) and are
  // placed by the stream (SetChildOrder).
  void Append(TOVLayer* layer) { m_layers.push_back(layer); }
  void Extract(TOVLayer* layer);
  void Move(TOVLayer* layer, int index);

 private:
  void QuickSort(int low, int high);

  TOVNetGraph& m_graph;
  std::vector<TOVLayer*> m_layers;
};

// ---- The registry of element kinds

struct OVNETGRAPH20_EXPORT TDisplayElementClassInfo {
  TOVDisplayElementClass ElementClass;
  TOVDisplayFeatureClass FeatureClass;
};

// Registered names in registration order (a name registered twice has two
// entries; lookups find the first, letter case ignored).
class OVNETGRAPH20_EXPORT TDisplayElementClassList {
 public:
  int Count() const { return int(m_entries.size()); }
  const QString& Names(int index) const { return m_entries.at(size_t(index)).first; }
  const TDisplayElementClassInfo& Objects(int index) const { return m_entries.at(size_t(index)).second; }
  int IndexOf(const QString& name) const;
  void Append(const QString& name, const TDisplayElementClassInfo& info) { m_entries.emplace_back(name, info); }

 private:
  std::vector<std::pair<QString, TDisplayElementClassInfo>> m_entries;
};

OVNETGRAPH20_EXPORT TDisplayElementClassList& GVDisplayElementClassList();
// Appends name with the two classes. The kind's unit registers its feature
// class for the component stream itself (RegisterClass).
OVNETGRAPH20_EXPORT void RegisterDisplayElement(const TOVDisplayElementClass& elementClass, const QString& name,
                                                const TOVDisplayFeatureClass& featureClass);

// ---- Display elements

// Anything drawn on a layer.
class OVNETGRAPH20_EXPORT TOVDisplayElement : public TComponent {
  OV_CLASS(TOVDisplayElement, TComponent)
 public:
  explicit TOVDisplayElement(TComponent* owner);
  // Leaves the graph's selection, then its layer.
  ~TOVDisplayElement() override;

  TOVDisplayFeature* DisplayFeature() const { return m_displayFeature; }
  TOVLayer* Layer() const { return m_layer; }
  TOVNetGraph* NetGraph() const { return m_netGraph; }
  void SetNetGraph(TOVNetGraph* graph) { m_netGraph = graph; }
  TPopupMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TPopupMenu* menu) { m_popupMenu = menu; }
  bool Selected() const { return m_selected; }
  // Sets the flag only; the graph's selection calls keep it true exactly
  // for the selected elements.
  void SetSelected(bool selected) { m_selected = selected; }
  // The owner's own object; the graph never reads it.
  TObject* Data() const { return m_data; }
  void SetData(TObject* data) { m_data = data; }

  // Stores the feature; kinds copy their look from it.
  virtual void SetDisplayFeature(TOVDisplayFeature* feature) { m_displayFeature = feature; }
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y) {}
  virtual void MouseMove(TShiftState shift, int x, int y) {}
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y) {}
  virtual void Paint(TCanvas& canvas) = 0;
  // point in world units.
  virtual bool PointInside(const TOVPoint& point) = 0;
  virtual void PaintSelectionMarks(TCanvas& canvas) = 0;

 private:
  friend class TOVLayer;
  TOVDisplayFeature* m_displayFeature = nullptr;
  TOVLayer* m_layer = nullptr;
  TOVNetGraph* m_netGraph = nullptr;
  TPopupMenu* m_popupMenu = nullptr;
  bool m_selected = false;
  TObject* m_data = nullptr;
};

class OVNETGRAPH20_EXPORT TOVNodeElement : public TOVDisplayElement {
  OV_CLASS(TOVNodeElement, TOVDisplayElement)
 public:
  using TOVDisplayElement::TOVDisplayElement;
  // Destroys every link that starts or ends here.
  ~TOVNodeElement() override;

  // World position of the top-left corner.
  const TOVPoint& Position() const { return m_position; }
  void SetPosition(const TOVPoint& position) { m_position = position; }
  const TOVPoint& DragOrigin() const { return m_dragOrigin; }
  // The links that end here, and those that start here.
  const std::vector<TOVLinkElement*>& FromLinks() const { return m_fromLinks; }
  const std::vector<TOVLinkElement*>& ToLinks() const { return m_toLinks; }
  void AddFromLink(TOVLinkElement* link);
  void RemoveFromLink(TOVLinkElement* link);
  void AddToLink(TOVLinkElement* link);
  void RemoveToLink(TOVLinkElement* link);

  // Where a link attaches: ovapTo is asked of the node a link starts from,
  // ovapFrom of the one it ends at. The base gives Position.
  virtual TOVPoint GetAttachementPoint(TOVAttachementPointType type) { return m_position; }

  // The move: InitiateDrag, SetDragOffset any number of times, then
  // TerminateDrag (or CancelDrag, which puts the node back).
  void InitiateDrag() { m_dragOrigin = m_position; }
  void SetDragOffset(const TOVPoint& offset) { m_position = {m_dragOrigin.X + offset.X, m_dragOrigin.Y + offset.Y}; }
  void TerminateDrag() { m_dragOrigin = m_position; }
  void CancelDrag() { m_position = m_dragOrigin; }

 private:
  TOVPoint m_position;
  TOVPoint m_dragOrigin;
  std::vector<TOVLinkElement*> m_fromLinks;
  std::vector<TOVLinkElement*> m_toLinks;
};

// A directed link from one node to another. Its drawing and hit test are the
// link kinds'.
class OVNETGRAPH20_EXPORT TOVLinkElement : public TOVDisplayElement {
  OV_CLASS(TOVLinkElement, TOVDisplayElement)
 public:
  using TOVDisplayElement::TOVDisplayElement;
  // Leaves the lists of both its nodes.
  ~TOVLinkElement() override;

  bool ShowArrow() const { return m_showArrow; }
  void SetShowArrow(bool show) { m_showArrow = show; }
  TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  int PenWidth() const { return m_penWidth; }
  void SetPenWidth(int width) { m_penWidth = width; }
  // The free end while only the start node is attached.
  const TOVPoint& EndPoint() const { return m_endPoint; }
  void SetEndPoint(const TOVPoint& point) { m_endPoint = point; }
  TOVNodeElement* FromNode() const { return m_fromNode; }
  TOVNodeElement* ToNode() const { return m_toNode; }
  TOVLinkElementConstructionState ConstructionState() const { return m_state; }

  // Attaches the start node; the free end starts at its ovapTo point.
  void StartConstruction(TOVNodeElement* node);
  // Attaches the end node, which may be the start node.
  void EndConstruction(TOVNodeElement* node);

 private:
  friend class TOVNodeElement;
  bool m_showArrow = true;
  TColor m_color = clBlack;
  int m_penWidth = 2;
  TOVPoint m_endPoint;
  TOVNodeElement* m_fromNode = nullptr;
  TOVNodeElement* m_toNode = nullptr;
  TOVLinkElementConstructionState m_state = ovlcsStart;
};

// ---- The graph panel

enum TOVNetGraphUserActionMode { ovnguamPointer, ovnguamLink, ovnguamNode, ovnguamZoom };
enum TOVNetGraphActionMode { ovngamIdle, ovngamLinkConstruction, ovngamZooming, ovngamLinkReady };

using TOVNetGraphEndConstructionLink = std::function<void(TOVNetGraph* graph, TOVLinkElement* link)>;
using TOVNetGraphClickEvent = std::function<void(TOVNetGraph* graph, TOVDisplayElement* element, TOVLayer* layer)>;
using TOVNetGraphEndMoveEvent = std::function<void(TOVNetGraph* graph, TOVDisplayElement* element)>;
class TGraphHintWindow;
using TOnHintConstructionEvent = std::function<void(TOVDisplayElement* element, TGraphHintWindow* hintWindow)>;
using TOnHintProductionEvent = std::function<void(TOVDisplayElement* element, bool& allowed, int& width, int& height,
                                                  QString& hintText)>;
using TInitializeDisplayElementEvent = std::function<void(TOVDisplayElement* element)>;
using TNewLinkEvent = std::function<void(TOVNodeElement* node, bool& allowed, QString& linkFeature, QString& layer)>;
using TNewNodeEvent = std::function<void(bool& allowed, QString& nodeFeature, QString& layer)>;

// The graph's hint window, in the application's hint colour. An owner that
// draws into it (OnHintConstruction) sets OnOwnerPaint, which paints on
// Canvas after the window's own painting, every time the window is painted.
class OVNETGRAPH20_EXPORT TGraphHintWindow : public THintWindow {
  OV_CLASS(TGraphHintWindow, THintWindow)
 public:
  explicit TGraphHintWindow(TComponent* owner, QWidget* parent = nullptr);

  std::function<void(TGraphHintWindow& window)> OnOwnerPaint;

 protected:
  void Paint() override;
};

class OVNETGRAPH20_EXPORT TOVNetGraph : public TPanel {
  OV_CLASS(TOVNetGraph, TPanel)
 public:
  static constexpr int ScrollBarSize = 20;
  static constexpr int ScrollRange = 16383;

  explicit TOVNetGraph(TComponent* owner, QWidget* parent = nullptr);
  ~TOVNetGraph() override;

  // ---- Published settings
  bool AutomaticZoomMode() const { return m_automaticZoomMode; }
  void SetAutomaticZoomMode(bool on) { m_automaticZoomMode = on; }
  // The stored background: the owner's picture inside its blank zone.
  TBitmap* GetBackgroundImage() { return &m_background; }
  // Puts picture (nullptr: none) inside a blank zone, resets the zoom to 1
  // and scrolls to the top-left corner.
  void SetBackgroundImage(TBitmap* picture);
  int BlankZoneWidth() const { return m_blankZoneWidth; }
  void SetBlankZoneWidth(int width) { m_blankZoneWidth = width; }
  bool CancelNextDrag() const { return m_cancelNextDrag; }
  void SetCancelNextDrag(bool cancel) { m_cancelNextDrag = cancel; }
  TOVCustomGradient* Gradient() { return &m_gradient; }
  // Copies gradient's values into the graph's own.
  void SetGradient(const TOVCustomGradient* gradient) { m_gradient.Assign(gradient); }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  TOVNetGraphUserActionMode UserActionMode() const { return m_userActionMode; }
  // Stores the mode and ends any gesture's mode (a link being drawn stays).
  void SetUserActionMode(TOVNetGraphUserActionMode mode);
  TOVNetGraphActionMode ActionMode() const { return m_actionMode; }

  TOVNetGraphEndConstructionLink OnAfterConstructionLink;
  TOVNetGraphEndConstructionLink OnEndConstructionLink;
  TOVNetGraphClickEvent OnClick;
  TOVNetGraphClickEvent OnDblClick;
  TOVNetGraphEndMoveEvent OnEndMoveElement;
  TOnHintConstructionEvent OnHintConstruction;
  TOnHintProductionEvent OnHintProduction;
  TInitializeDisplayElementEvent OnInitializeDisplayElement;
  TNewLinkEvent OnNewLink;
  TNewNodeEvent OnNewNode;

  // ---- The model
  TOVLayerList& LayerList() { return *m_layerList; }
  TOVLayer* AddNewLayer(const QString& name, int rank) { return m_layerList->AddNewLayer(name, rank); }
  void RemoveLayer(const QString& name) { m_layerList->RemoveLayer(name); }
  const std::vector<TOVDisplayFeature*>& DisplayFeatures() const { return m_features; }
  // Nothing happens when no layer bears the name.
  void AddElementToLayer(TOVDisplayElement* element, const QString& layerName);
  void AddFirstElementToLayer(TOVDisplayElement* element, const QString& layerName);
  void RemoveElementFromLayer(TOVDisplayElement* element, const QString& layerName);
  // An element of the graph's for the last feature of that name whose kind
  // is registered, in no layer; nullptr when there is none. A kind of the
  // other family raises EInvalidCast.
  TOVNodeElement* CreateNodeDisplayFeature(const QString& featureName);
  TOVLinkElement* CreateLinkDisplayFeature(const QString& featureName);

  // Child controls owned by root, the features, then the layers.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  // A feature or layer moves to that position in its own list.
  void SetChildOrder(TComponent* child, int order) override;

  // ---- Selection, in selection order; an element is listed once.
  const std::vector<TOVDisplayElement*>& SelectedElements() const { return m_selected; }
  void SelectElement(TOVDisplayElement* element);
  void UnSelectElement(TOVDisplayElement* element);
  void UnselectAll();
  int GetSelectedCount() const { return int(m_selected.size()); }

  // ---- Interaction
  // Destroys the selected elements, the first listed each time (a node
  // takes its links along), and repaints.
  void DeleteAllSelectedItems();
  // Visits the selection in order, elements of cls only, until proc clears
  // the flag.
  void IterateAmongSelectedDisplayElement(const TClass& cls, const TDisplayElementProc& proc);
  // Visits the layers in list order, stopping after the layer in which proc
  // cleared the flag.
  void IterateAmongDisplayElement(const TClass& cls, const TDisplayElementProc& proc);
  // The visible layers from the last in list order to the first (with
  // selectableOnly, the selectable ones): the first whose hit test finds an
  // element of cls gives element and layer.
  bool PointInsideElement(const TOVPoint& point, const TClass& cls, TOVDisplayElement*& element,
                          TOVLayer*& layer, bool selectableOnly) const;
  // While a link is drawn: destroys it and ends the gesture.
  void CancelLinkConstruction();
  // The move of the selected nodes, in selection order; TerminateDrag raises
  // OnEndMoveElement after each node's own call.
  void InitiateDrag();
  void SetDragOffset(const TOVPoint& offset);
  void TerminateDrag();
  void CancelDrag();
  // The link being drawn, or the last one finished; nullptr for none.
  TOVLinkElement* LinkInConstruction() const { return m_linkInConstruction; }
  const TOVPoint& DragStart() const { return m_dragStart; }
  TOVNetGraphUserActionMode SavedUserActionMode() const { return m_savedUserActionMode; }
  TOVDisplayElement* HintElement() const { return m_hintElement; }
  // The panel's click, then OnClick with what lies under the cursor.
  void Click() override;
  // OnDblClick with what lies under the cursor.
  virtual void DblClick();

  // ---- View transform: view = world * Zoom - Offset.
  double Zoom() const { return m_zoom; }
  // At least 0.01; crops the background and adjusts the scroll bars, but
  // does not repaint.
  virtual void SetZoom(double zoom);
  const TOVPoint& Offset() const { return m_offset; }
  void SetOffset(const TOVPoint& offset) { m_offset = offset; }
  const TOVPoint& MaxOffset() const { return m_maxOffset; }
  TOVPoint WorldToView(const TOVPoint& world) const;
  TOVPoint ViewToWorld(const TOVPoint& view) const;
  double WorldLengthToViewLength(double length) const { return length * m_zoom; }
  double ViewLengthToWorldLength(double length) const { return length / m_zoom; }
  // The world extent: the background, grown to hold nodes placed beyond it.
  int GetBackgroundWidth() const;
  int GetBackgroundHeight() const;

  // ---- Scrolling
  void AjustOffsetLimits();
  void AjustScrollBars();
  // The bar's native page, set only when it differs from the one last
  // given to that bar.
  void SetScrollPageSize(TScrollBar* bar, int page);
  TScrollBar* HorzScrollBar() const { return m_hScrollBar; }
  TScrollBar* VertScrollBar() const { return m_vScrollBar; }
  TPanel* CornerPanel() const { return m_cornerPanel; }

  // ---- Painting
  // The visible part of the background in world pixels.
  void CropBackgroundImage();
  const TBitmap& CroppedBackground() const { return m_croppedBackground; }
  // Sizes the paint buffer to the control, repaints and adjusts the bars.
  virtual void InitializeForNewBackground();
  // Draws everything into the paint buffer: the background, the gradient,
  // the visible layers, the selection marks and a zoom rectangle.
  void PaintToBuffer();
  TBitmap& PaintBuffer() { return m_paintBuffer; }
  TOVPoint ZoomStart() const { return m_zoomStart; }
  TOVPoint ZoomEnd() const { return m_zoomEnd; }

  TGraphHintWindow* HintWindow() const { return m_hintWindow; }
  TTimer* HintTimeoutTimer() const { return m_hintTimeoutTimer; }
  TTimer* InitiateHintTimer() const { return m_initiateHintTimer; }
  TTimer* AutoScrollTimer() const { return m_autoScrollTimer; }

  void SetBounds(int left, int top, int width, int height) override;
  void Resize() override;

 protected:
  void Loaded() override;
  void Paint(QPainter& painter) override;
  void showEvent(QShowEvent* event) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Refuses the drag once when CancelNextDrag is set.
  void DoStartDrag(TDragObject*& dragObject) override;
  // The graph's own drags drive the gesture; other controls' drags go to
  // the panel's handlers.
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
  void DragDrop(TObject* source, int x, int y) override;
  void DragCanceled() override;
  // The drawing area: the control less the bars that show.
  TRect DragArea() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class TOVDisplayFeature;
  friend class TOVLayer;
  friend class TOVDisplayElement;

  template <class T>
  T* CreateElement(const QString& featureName);
  void HandleHScrollBarChange(TObject* sender);
  void HandleVScrollBarChange(TObject* sender);
  void HandleBackgroundImageChange();
  void HandleHintTimeout(TObject* sender);
  void HandleInitiateHint(TObject* sender);
  void HandleAutoScroll(TObject* sender);
  // Hides the hint and stops the wait for one.
  void ReleaseHint();
  // The zoom rectangle's drop.
  void ZoomToRectangle();
  // What lies under the cursor, in any visible layer.
  void ElementUnderCursor(TOVDisplayElement*& element, TOVLayer*& layer) const;
  // An element going: nothing may point at it.
  void ForgetElement(TOVDisplayElement* element);
  // The extent on one axis: the background's size, then every node beyond it.
  int WorldExtent(int backgroundSize, double TOVPoint::*axis) const;
  // The visible area: the control less the bars that show.
  int VisibleWidth() const;
  int VisibleHeight() const;

  std::unique_ptr<TOVLayerList> m_layerList;
  std::vector<TOVDisplayFeature*> m_features;
  std::vector<TOVDisplayElement*> m_selected;
  TOVCustomGradient m_gradient;
  TBitmap m_paintBuffer;
  TBitmap m_background;
  TBitmap m_croppedBackground;
  double m_zoom = 1.0;
  TOVPoint m_offset;
  TOVPoint m_maxOffset;
  int m_blankZoneWidth = 50;
  bool m_automaticZoomMode = false;
  bool m_cancelNextDrag = false;
  bool m_readOnly = false;
  bool m_initializing = false;
  TOVNetGraphUserActionMode m_userActionMode = ovnguamPointer;
  TOVNetGraphActionMode m_actionMode = ovngamIdle;
  TOVPoint m_zoomStart;
  TOVPoint m_zoomEnd;
  TOVPoint m_dragStart;
  TOVNetGraphUserActionMode m_savedUserActionMode = ovnguamPointer;
  TOVLinkElement* m_linkInConstruction = nullptr;
  TOVDisplayElement* m_hintElement = nullptr;
  bool m_buttonDown = false;
  int m_lastX = 0;
  int m_lastY = 0;
  int m_hPageSize = -1;
  int m_vPageSize = -1;
  TScrollBar* m_hScrollBar = nullptr;
  TScrollBar* m_vScrollBar = nullptr;
  TPanel* m_cornerPanel = nullptr;
  TGraphHintWindow* m_hintWindow = nullptr;
  TTimer* m_hintTimeoutTimer = nullptr;
  TTimer* m_initiateHintTimer = nullptr;
  TTimer* m_autoScrollTimer = nullptr;
};
