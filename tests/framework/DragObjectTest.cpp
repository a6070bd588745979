/*
 * Simulates drags between two controls on a form and checks who receives what. Inside a hook on
 * the drag's execution, the fixture sends Qt enter, move and drop events straight to the target,
 * so no mouse is involved. The ids travel from a source applet's master context through the
 * identity given to the drag object, and the target's handlers reach them with DraggedMasterData.
 * End and cancel events of the source go into one shared log, which the tests compare together
 * with the dropped ids. Lifetimes matter: a drag object counts as a reference on its source.
 */
#include <gtest/gtest.h>

#include <QtCore/QLibrary>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include "framework/OVDataInnerObject_O.h"
#include "framework/OVDragObject_CMP.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

namespace {

// A control that tells its drag-cancelled step.
class TLoggingControl : public TCustomControl {
 public:
  TLoggingControl(TComponent* owner, QWidget* parent, QStringList& log) : TCustomControl(owner, parent), m_log(log) {}

 protected:
  // Shares the list with the OnEndDrag handler, which makes the order testable: a refused drag
  // must give "cancelled" before "end none 0,0".
  void DragCanceled() override { m_log << QStringLiteral("cancelled"); }

 private:
  QStringList& m_log;
};

// An applet's identity with a master context, or without one.
struct TSourceApplet {
  // The context is attached and the identity taken while the controller still has its self
  // reference. ClearSelfReference then leaves Identity as the holder; called earlier, it would
  // drop the last reference and free the controller.
  explicit TSourceApplet(bool withContext) {
    auto* controller = new TOVFormControler(nullptr);
    Controller = controller;
    if (withContext) Context = new TOVDataInnerObject(controller);
    Identity = controller->GetUnknown();
    controller->ClearSelfReference();
  }
  // The body runs before the members are destroyed, so Identity still keeps the controller alive
  // during the close notification.
  ~TSourceApplet() { Controller->NotifyInnerOfClose(); }
  IOVMasterData* Master() { return static_cast<IOVMasterData*>(Context); }
  // Clearing first makes a selection replace the former one: {7} followed by {11, 12, 13} leaves
  // three ids, not four. The applet must have been made with a context, since Master() is null
  // without one.
  void Select(const QString& token, std::initializer_list<int> ids) {
    ASSERT_EQ(Master()->Clear(), S_OK);
    for (int id : ids) ASSERT_EQ(Master()->Add(token, 0, OleVariant(id)), S_OK);
  }

  TOVFormControler* Controller;
  TOVDataInnerObject* Context = nullptr;
  ComPtr<IUnknown> Identity;
};

// A class of another module that only shares the name.
namespace other {
class TOVDragObject : public TDragObject {
  OV_CLASS(TOVDragObject, TDragObject)
};
}  // namespace other

// Two controls on a form: the source logs its end-drag events, the target is
// an item drop target as an applet writes one: it takes drags whose source
// context holds items, and reads their ids on the drop.
struct TDragFixture {
  TForm form{nullptr};
  QStringList log;
  TLoggingControl* source;
  TCustomControl* target;
  QList<int> dropped;
  QSize shownImage;

  TDragFixture() {
    form.SetBounds(0, 0, 300, 200);
    source = new TLoggingControl(&form, &form, log);
    source->SetName("Source");
    source->SetBounds(0, 0, 100, 100);
    target = new TCustomControl(&form, &form);
    target->SetName("Target");
    target->SetBounds(150, 0, 100, 100);
    form.show();
    source->OnEndDrag = [this](TObject*, TObject* to, int x, int y) {
      log << QStringLiteral("end %1 %2,%3")
                 .arg(to ? static_cast<TComponent*>(to)->Name() : QStringLiteral("none"))
                 .arg(x)
                 .arg(y);
    };
    target->OnDragOver = [](TObject*, TObject* from, int, int, TDragState, bool& accept) {
      int32_t count = 0;
      ComPtr<IOVMasterData> master = DraggedMasterData(from);
      // The null check comes first because a drag without a context yields no master data. A
      // context that holds other tokens has no items to count and is refused as well.
      accept = master && master->Get_KeyCount(QStringLiteral("BOWarehouseSKUItem.Id"), count) == S_OK && count > 0;
    };
    target->OnDragDrop = [this](TObject*, TObject* from, int, int) {
      ComPtr<IOVMasterData> master = DraggedMasterData(from);
      int32_t count = 0;
      ASSERT_EQ(master->Get_KeyCount(QStringLiteral("BOWarehouseSKUItem.Id"), count), S_OK);
      for (int32_t i = 0; i < count; ++i) {
        OleVariant id;
        ASSERT_EQ(master->Get_ValueForKey(QStringLiteral("BOWarehouseSKUItem.Id"), i, id), S_OK);
        dropped << id.ToInteger();
      }
    };
  }

  // Drags the given object from the source into the target and drops it at
  // (20, 30); meanwhile runs between the moves and the drop.
  void Drag(TDragObject* object, std::function<void()> meanwhile = {}) {
    // The handler stays installed after the drag, so a later BeginDrag that does not go through
    // Drag() has to reset it, as the self-drag case does.
    source->OnStartDrag = [object](TObject*, TDragObject*& dragObject) { dragObject = object; };
    TDragExecHookScope hook([&](QDrag& drag) {
      shownImage = drag.pixmap().size();
      QDragEnterEvent enter(QPoint(20, 30), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &enter);
      // Runs after the target has seen the enter event, so a change made here must show up in the
      // data read at the drop.
      if (meanwhile) meanwhile();
      QDragMoveEvent move(QPoint(20, 30), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &move);
      QDropEvent drop(QPointF(20, 30), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &drop);
    });
    source->BeginDrag(true);
  }
};

TEST(OVDragObject, AnAcceptedDropEndsTheDragOnTheTargetARefusedOneCancelsIt) {
  for (bool withItems : {true, false}) {
    SCOPED_TRACE(withItems);
    TDragFixture f;
    TSourceApplet applet(true);
    if (withItems) applet.Select("BOWarehouseSKUItem.Id", {7, 9});
    else applet.Select("BOSite.Id", {7});  // a token the target does not take
    // Declared after the applet and on the stack: it is destroyed first, and it is still there
    // after the drag for reading DragTarget().
    TOVDragObject object(applet.Identity.get(), nullptr, f.source);
    EXPECT_EQ(object.GetName(), "TOVDragObject");
    f.Drag(&object);
    if (withItems) {
      EXPECT_EQ(f.log, QStringList({"end Target 20,30"}));
      EXPECT_EQ(f.dropped, QList<int>({7, 9}));
    } else {
      EXPECT_EQ(f.log, QStringList({"cancelled", "end none 0,0"}));
      EXPECT_TRUE(f.dropped.isEmpty());
    }
    EXPECT_EQ(object.DragTarget(), withItems ? f.target : nullptr);
  }
}

TEST(OVDragObject, EveryTargetRefusesOtherDragObjectsAndSourcesWithoutContext) {
  TDragFixture f;
  TSourceApplet withContext(true), withoutContext(false);
  withContext.Select("BOWarehouseSKUItem.Id", {7});
  TDragObject plain;
  other::TOVDragObject sameName;
  TOVDragObject noContext(withoutContext.Identity.get(), nullptr, f.source);
  TOVDragObject noSource(nullptr, nullptr, f.source);
  struct Case {
    const char* name;
    TDragObject* object;
  } cases[] = {{"a plain drag object", &plain},
               {"another class of the same name", &sameName},
               {"a source without context", &noContext},
               {"no source", &noSource}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.log.clear();
    f.Drag(c.object);
    EXPECT_TRUE(f.dropped.isEmpty());
    EXPECT_EQ(f.log.last(), "end none 0,0");
    EXPECT_EQ(DraggedMasterData(c.object), nullptr);
  }
  // The control dragged itself.
  f.log.clear();
  // Without a handler no drag object is supplied; the one left from the loop would otherwise be
  // dragged again.
  f.source->OnStartDrag = nullptr;
  TDragExecHookScope hook([&](QDrag& drag) {
    QDropEvent drop(QPointF(20, 30), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(f.target, &drop);
  });
  f.source->BeginDrag(true);
  EXPECT_EQ(f.log, QStringList({"cancelled", "end none 0,0"}));
}

TEST(OVDragObject, AStaleIdInADragIsRefusedWithoutAskingTheTarget) {
  TDragFixture f;
  TSourceApplet applet(true);
  applet.Select("BOWarehouseSKUItem.Id", {7});
  bool asked = false;
  // Accepts whatever it is asked about, so a refusal can come only from the control's own check of
  // the id.
  f.target->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) { asked = accept = true; };
  TOVDragObject object(applet.Identity.get(), nullptr, f.source);
  const uint32_t id = THandleTable::Global().Add(&object, HandleKindDragObject);
  // Adding and removing leaves a well-formed number that no longer resolves to an object.
  THandleTable::Global().Remove(id);
  QMimeData mime;
  mime.setData(DragObjectMimeType, QByteArray::number(id));
  QDragEnterEvent enter(QPoint(20, 30), Qt::MoveAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(f.target, &enter);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(enter.isAccepted());
}

TEST(OVDragObject, ADragMadeInAnotherModuleIsReadFromTheSourcesCurrentContext) {
  QLibrary module(QStringLiteral(OV_TEST_DRAG_SOURCE_MODULE));
  ASSERT_TRUE(module.load()) << module.errorString().toStdString();
  using TNewDragObject = TDragObject* (*)(IUnknown*, TImageList*, TControl*);
  // The compiler cannot check this cast: TNewDragObject must match the signature of the exported
  // function.
  auto newDragObject = reinterpret_cast<TNewDragObject>(module.resolve("OVTestNewDragObject"));
  ASSERT_TRUE(newDragObject);

  TDragFixture f;
  TSourceApplet applet(true);
  applet.Select("BOWarehouseSKUItem.Id", {7});
  TImageList images(nullptr, 16, 12);
  QImage image(16, 12, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  images.Add(image);
  // The caller owns the object. Declared last, it is freed before the images and the applet it
  // refers to, and the module's code is still loaded then, as QLibrary does not unload when
  // destroyed.
  std::unique_ptr<TDragObject> object(newDragObject(applet.Identity.get(), &images, f.source));
  EXPECT_EQ(object->GetName(), "TOVDragObject");
  EXPECT_EQ(object->GetDragImages(), &images);

  // The selection changes while the records are dragged: the drop reads the new one.
  f.Drag(object.get(), [&] { applet.Select("BOWarehouseSKUItem.Id", {11, 12, 13}); });
  EXPECT_EQ(f.dropped, QList<int>({11, 12, 13}));
  EXPECT_EQ(f.log, QStringList({"end Target 20,30"}));
  EXPECT_EQ(f.shownImage, QSize(16, 12));
}

TEST(OVDragObject, TheDragHoldsTheSourceUntilItIsFreed) {
  TDragFixture f;
  auto* controller = new TOVFormControler(nullptr);
  ComPtr<IUnknown> identity = controller->GetUnknown();
  controller->ClearSelfReference();
  identity->AddRef();
  // AddRef followed by Release reads the current count without changing it; the same pair is used
  // below to compare.
  const int32_t before = identity->Release();
  {
    TOVDragObject object(identity.get(), nullptr, f.source);
    identity->AddRef();
    EXPECT_EQ(identity->Release(), before + 1);
  }
  identity->AddRef();
  EXPECT_EQ(identity->Release(), before);
}

}  // namespace
