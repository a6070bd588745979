// The element kinds registered at start-up, in this order, with their
// features' stored properties, and what the kinds share.

#include "netgraph/OVNetGraph_Kinds.h"

#include "netgraph/OVBitmapNode_CMP.h"
#include "netgraph/OVLink_CMP.h"
#include "netgraph/OVNode_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/Filer.h"

// Draws a 6 by 6 square centred on each corner: for a corner at (10, 20) it runs from (7, 17) to
// (13, 23). The brush stays black afterwards, so a caller that needs its own colour must save it.
void PaintCornerMarks(TCanvas& canvas, const TRect& rect) {
  canvas.Brush.Color = clBlack;
  for (const TPoint corner : {TPoint{rect.Left, rect.Top}, TPoint{rect.Right, rect.Top},
                              TPoint{rect.Left, rect.Bottom}, TPoint{rect.Right, rect.Bottom}})
    canvas.FillRect({corner.X - 3, corner.Y - 3, corner.X + 3, corner.Y + 3});
}

void WriteCaption(TCanvas& canvas, int x, int y, const QString& caption, TColor fontColor, TColor captionColor,
                  bool transparent) {
  const TColor savedFontColor = canvas.FontColor;
  // The whole brush is saved, not just its colour, because a transparent caption also changes its
  // Clear flag.
  const TCanvas::TBrush savedBrush = canvas.Brush;
  canvas.FontColor = fontColor;
  canvas.Brush.Color = captionColor;
  if (transparent) canvas.Brush.Clear = true;
  canvas.TextOut(x, y, caption);
  canvas.FontColor = savedFontColor;
  canvas.Brush = savedBrush;
}

// Shows an editor form as a borderless child filling parent, which must not be null. The size is
// taken once, so a later change of the parent's size is not followed from here.
void EmbedFeatureEditor(TForm& form, TWinControl* parent) {
  form.SetBorderStyle(bsNone);
  form.SetParentWidget(parent->Widget());
  form.SetBounds(0, 0, parent->Width(), parent->Height());
  form.Show();
}

namespace {

struct TRegisteredKinds {
  // The member array classes is declared further down, but C++ initialises members before the
  // constructor's body runs, so the loop at the end can rely on it.
  TRegisteredKinds() {
    RegisterDisplayElement(TOVDisplayElementClass::Of<TOVShapeNode>(), "Shape Node",
                           TOVDisplayFeatureClass::Of<TOVShapeNodeDisplayFeature>());
    RegisterDisplayElement(TOVDisplayElementClass::Of<TOVBitmapNode>(), "Bitmap Node",
                           TOVDisplayFeatureClass::Of<TOVBitmapNodeDisplayFeature>());
    RegisterDisplayElement(TOVDisplayElementClass::Of<TOVLink>(), "Link",
                           TOVDisplayFeatureClass::Of<TOVLinkDisplayFeature>());
    RegisterDisplayElement(TOVDisplayElementClass::Of<TOVNode>(), "Node",
                           TOVDisplayFeatureClass::Of<TOVNodeDisplayFeature>());
    using Shape = TOVShapeNodeDisplayFeature;
    // Each entry holds a name, a reader, a writer and a default; colours and shapes travel as
    // 32-bit integers. By the VCL's streaming rule a value equal to its default is not written, so
    // a default must match what a new feature starts with, or reloading would change it.
    RegisterPublishedProperties(
        Shape::StaticClass(),
        {Property<Shape>(
             "Color", [](const Shape& f) { return int32_t(f.Color()); },
             [](Shape& f, const OleVariant& v) { f.SetColor(TColor(v.ToInteger())); }, int32_t(clBlack)),
         Property<Shape>(
             "Height", [](const Shape& f) { return int32_t(f.Height()); },
             [](Shape& f, const OleVariant& v) { f.SetHeight(v.ToInteger()); }, int32_t(25)),
         Property<Shape>(
             "Shape", [](const Shape& f) { return int32_t(f.Shape()); },
             [](Shape& f, const OleVariant& v) { f.SetShape(TOVShapeType(v.ToInteger())); }, int32_t(ovstCircle)),
         Property<Shape>(
             "Width", [](const Shape& f) { return int32_t(f.Width()); },
             [](Shape& f, const OleVariant& v) { f.SetWidth(v.ToInteger()); }, int32_t(25))});
    using Bitmap = TOVBitmapNodeDisplayFeature;
    // These have a reader and no writer: the reader hands out the feature's own image object,
    // whose contents are then read or filled in place.
    RegisterPublishedProperties(Bitmap::StaticClass(),
                                {ObjectProperty<Bitmap>("DisabledImage", [](Bitmap& f) { return f.DisabledImage(); }),
                                 ObjectProperty<Bitmap>("Image", [](Bitmap& f) { return f.Image(); })});
    using Link = TOVLinkDisplayFeature;
    RegisterPublishedProperties(
        Link::StaticClass(),
        {Property<Link>(
            "DefColor", [](const Link& f) { return int32_t(f.DefColor()); },
            [](Link& f, const OleVariant& v) { f.SetDefColor(TColor(v.ToInteger())); }, int32_t(clBlack))});
    using Node = TOVNodeDisplayFeature;
    RegisterPublishedProperties(
        Node::StaticClass(),
        {Property<Node>(
             "DefHeight", [](const Node& f) { return int32_t(f.DefHeight()); },
             [](Node& f, const OleVariant& v) { f.SetDefHeight(v.ToInteger()); }, int32_t(0)),
         Property<Node>(
             "DefWidth", [](const Node& f) { return int32_t(f.DefWidth()); },
             [](Node& f, const OleVariant& v) { f.SetDefWidth(v.ToInteger()); }, int32_t(0))});
    // Makes the feature classes findable by name. A name that is already registered is left as it
    // is.
    for (const TComponentClass& cls : classes)
      if (!GetClass(cls.ClassName())) RegisterClass(cls);
  }
  ~TRegisteredKinds() {
    for (const TComponentClass& cls : classes) UnRegisterClass(cls);
  }
  // Feature classes, not element classes. The size is written out, so a new kind needs a larger
  // number here as well as its registration above.
  const TComponentClass classes[4] = {
      TComponentClass::Of<TOVShapeNodeDisplayFeature>(), TComponentClass::Of<TOVBitmapNodeDisplayFeature>(),
      TComponentClass::Of<TOVLinkDisplayFeature>(), TComponentClass::Of<TOVNodeDisplayFeature>()};
};

// Its constructor registers the kinds during static initialisation and its destructor takes the
// classes back at exit. C++ leaves the order between source files open, so static initialisers
// elsewhere must not count on the kinds being there yet.
const TRegisteredKinds registeredKinds;

}  // namespace
