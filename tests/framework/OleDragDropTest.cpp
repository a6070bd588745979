#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "framework/OVOleDragDrop_O.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"

namespace ole_drag_drop_test {

const uint16_t LinkFormat = RegisterClipboardFormat(QStringLiteral("OleDragDropTestLink"));

struct TDropRecord {
  std::vector<TDragState> states;
  std::vector<QString> droppedTexts;
  bool sourceWasOle = false;
};

class OleDragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(300, 200);
    edit = new TEdit(nullptr, window.get());
    edit->setGeometry(10, 10, 120, 24);
    window->show();
  }
  void TearDown() override {
    delete edit;
    window.reset();
  }
  // Records the drag-over states and dropped texts; answers accept from refuse.
  void Record(TDropRecord& record, const std::function<bool(TDragState)>& refuse = {}) {
    edit->OnDragOver = [&record, refuse](TObject*, TObject* source, int, int, TDragState state, bool& accept) {
      record.states.push_back(state);
      record.sourceWasOle = IsOleDragObject(source);
      if (refuse && refuse(state)) accept = false;
    };
    edit->OnDragDrop = [&record](TObject*, TObject* source, int, int) {
      auto* object = static_cast<TOVOleDragObject*>(source);
      record.droppedTexts.push_back(object->GetText(CF_TEXT));
    };
  }
  // Sends Qt's drag events over the edit: enter, moves, then a drop.
  void DragOnto(QMimeData& mime, int moves, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = edit->Widget();
    const QPoint at(5, 5);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &enter);
    for (int i = 0; i < moves; ++i) {
      QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, modifiers);
      QCoreApplication::sendEvent(target, &move);
      lastMoveAccepted = move.isAccepted();
      lastMoveAction = move.dropAction();
    }
    QDropEvent drop(QPointF(at), actions, &mime, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(target, &drop);
    dropAccepted = drop.isAccepted();
  }

  std::unique_ptr<QWidget> window;
  TEdit* edit = nullptr;
  bool lastMoveAccepted = false, dropAccepted = true;
  Qt::DropAction lastMoveAction = Qt::IgnoreAction;
};

TEST_F(OleDragDropTest, StandardEffectFollowsTheKeysAndTheAllowedEffects) {
  struct Case {
    TOVDropEffects allowed;
    TShiftState shift;
    uint32_t effect;
  };
  const Case cases[] = {
      {{ovdeCopy}, {}, DROPEFFECT_COPY},
      {{ovdeCopy}, {ssCtrl}, DROPEFFECT_COPY},
      {{ovdeMove, ovdeLink}, {}, DROPEFFECT_MOVE},
      {{ovdeMove, ovdeLink}, {ssCtrl}, DROPEFFECT_MOVE},
      {{ovdeLink}, {ssCtrl}, DROPEFFECT_LINK},
      {{ovdeMove, ovdeLink}, {ssCtrl, ssShift}, DROPEFFECT_LINK},
      {{ovdeMove, ovdeCopy}, {ssCtrl}, DROPEFFECT_COPY},
      {{ovdeMove, ovdeCopy}, {ssCtrl, ssShift}, DROPEFFECT_COPY},
      {{ovdeCopy}, {ssShift}, DROPEFFECT_COPY},
  };
  for (const Case& c : cases) {
    TOVDropTarget target(nullptr, c.allowed);
    EXPECT_EQ(target.StandardEffect(c.shift), c.effect);
  }
}

TEST_F(OleDragDropTest, AQtDragOfTextReachesTheControlsEventsWithAnOleDragObject) {
  TOVDropTarget target(edit, {ovdeMove, ovdeCopy});
  ASSERT_TRUE(target.Registered());
  TDropRecord record;
  Record(record);
  QMimeData mime;
  mime.setText(QStringLiteral("Bolt M8 \u00e9"));
  mime.setData(ClipboardFormatMimeType(LinkFormat), "rvxp://item/8");
  DragOnto(mime, 1, Qt::ControlModifier);

  EXPECT_EQ(record.states, (std::vector<TDragState>{dsDragEnter, dsDragMove}));
  EXPECT_TRUE(record.sourceWasOle);
  EXPECT_TRUE(lastMoveAccepted);
  EXPECT_EQ(lastMoveAction, Qt::CopyAction);  // Ctrl: copy
  EXPECT_EQ(record.droppedTexts, std::vector<QString>{QStringLiteral("Bolt M8 \u00e9")});
  EXPECT_FALSE(dropAccepted);  // the effect reported back is none
  EXPECT_EQ(target.DragObject(), nullptr);

  // Revoked, the control no longer hears OLE drags.
  target.UnregisterControl();
  DragOnto(mime, 1);
  EXPECT_EQ(record.droppedTexts.size(), 1u);
}

TEST_F(OleDragDropTest, TheDropSideReadsEachFormatAndSeesNoOtherOne) {
  QMimeData mime;
  mime.setText(QStringLiteral("text"));
  mime.setData(ClipboardFormatMimeType(LinkFormat), "link");
  ComPtr<IDataObject> data = DataObjectOfMimeData(&mime);
  TOVOleDragObject object(edit, data.get());
  EXPECT_TRUE(object.HasFormat(CF_TEXT));
  EXPECT_TRUE(object.HasFormat(LinkFormat));
  EXPECT_FALSE(object.HasFormat(CF_BITMAP));
  EXPECT_EQ(object.GetText(LinkFormat), QStringLiteral("link"));
  EXPECT_EQ(object.GetText(CF_BITMAP), QString());
  EXPECT_FALSE(object.SetText(CF_TEXT, QStringLiteral("x")));  // the drop side offers nothing
  const size_t blocks = THandleTable::Global().Count();
  EXPECT_EQ(object.GetText(CF_TEXT), QStringLiteral("text"));
  EXPECT_EQ(THandleTable::Global().Count(), blocks);  // the medium was released
}

TEST_F(OleDragDropTest, AControlWithoutDragOverHandlerAcceptsAndARefusedLastDragOverIsNotDelivered) {
  TOVDropTarget target(edit, {ovdeMove});
  QMimeData mime;
  mime.setText(QStringLiteral("x"));
  ComPtr<IDataObject> data = DataObjectOfMimeData(&mime);
  uint32_t effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target.DragEnter(data.get(), MK_LBUTTON, {1, 1}, effect);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);

  TDropRecord record;
  Record(record, [](TDragState state) { return state == dsDragMove; });
  DragOnto(mime, 2);
  EXPECT_EQ(record.states, (std::vector<TDragState>{dsDragEnter, dsDragMove, dsDragMove}));
  EXPECT_FALSE(lastMoveAccepted);
  EXPECT_TRUE(record.droppedTexts.empty());

  // A drag that leaves tells the handler at (0, 0) and frees its object.
  record.states.clear();
  target.DragEnter(data.get(), 0, {4, 4}, effect);
  target.DragLeave();
  EXPECT_EQ(record.states, (std::vector<TDragState>{dsDragEnter, dsDragLeave}));
  EXPECT_EQ(target.DragObject(), nullptr);
}

TEST_F(OleDragDropTest, TheDragSideKeepsOneFormatPerNumberAndTheLastValue) {
  TOVDropSource source(edit, {});
  TOVOleDragObject object(&source);
  EXPECT_TRUE(object.SetText(CF_TEXT, QStringLiteral("first")));
  EXPECT_TRUE(object.SetText(CF_TEXT, QStringLiteral("second")));
  EXPECT_TRUE(object.SetText(LinkFormat, QStringLiteral("link")));
  ASSERT_EQ(source.Formats().size(), 2u);
  ASSERT_EQ(source.Values().size(), 2u);
  EXPECT_EQ(source.Values()[0].Value.ToString(), QStringLiteral("second"));

  STGMEDIUM medium;
  EXPECT_EQ(source.GetData(FORMATETC{CF_TEXT}, medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  EXPECT_EQ(GlobalText(medium.hGlobal), QByteArray("second"));
  EXPECT_EQ(GlobalSize(medium.hGlobal), 7u);
  ReleaseStgMedium(medium);
  EXPECT_EQ(medium.hGlobal, 0u);

  FORMATETC icon{CF_TEXT};
  icon.dwAspect = DVASPECT_ICON;
  EXPECT_EQ(source.GetData(icon, medium), DV_E_FORMATETC);
  EXPECT_EQ(source.GetData(FORMATETC{CF_BITMAP}, medium), DV_E_FORMATETC);
  EXPECT_EQ(source.QueryGetData(icon), E_FAIL);
  EXPECT_EQ(source.GetDataHere(FORMATETC{CF_TEXT}, medium), E_NOTIMPL);
  EXPECT_EQ(source.SetData(FORMATETC{CF_TEXT}, medium, false), E_NOTIMPL);
  FORMATETC canonical;
  EXPECT_EQ(source.GetCanonicalFormatEtc(FORMATETC{CF_TEXT}, canonical), DATA_S_SAMEFORMATETC);
  uint32_t connection = 0;
  EXPECT_EQ(source.DAdvise(FORMATETC{CF_TEXT}, 0, nullptr, connection), OLE_E_ADVISENOTSUPPORTED);
  ComPtr<IUnknown> advises;
  EXPECT_EQ(source.EnumDAdvise(advises), OLE_E_ADVISENOTSUPPORTED);

  ComPtr<IEnumFORMATETC> formats;
  EXPECT_EQ(source.EnumFormatEtc(DATADIR_SET, formats), E_NOTIMPL);
  EXPECT_EQ(source.EnumFormatEtc(7, formats), E_INVALIDARG);
  EXPECT_FALSE(formats);
  ASSERT_EQ(source.EnumFormatEtc(DATADIR_GET, formats), S_OK);
  FORMATETC records[3];
  uint32_t fetched = 0;
  EXPECT_EQ(formats->Next(3, records, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(records[1].cfFormat, LinkFormat);
  formats->Reset();
  EXPECT_EQ(formats->Skip(1), S_OK);
  ComPtr<IEnumFORMATETC> clone;
  formats->Clone(clone);
  EXPECT_EQ(clone->Next(1, records, nullptr), S_OK);
  EXPECT_EQ(records[0].cfFormat, LinkFormat);
  EXPECT_EQ(clone->Skip(1), S_FALSE);
}

TEST_F(OleDragDropTest, LeavingTheSourceThroughItsRightEdgeStartsADragThatAsksForEachFormat) {
  std::vector<QString> oldMoves;
  edit->OnMouseMove = [&](TObject*, TShiftState, int x, int) { oldMoves.push_back(QString::number(x)); };
  int handled = 0;
  TOVDropSource source(edit, [&](TObject* sender, TDragObject*& dragObject) {
    ++handled;
    EXPECT_EQ(sender, edit);
    ASSERT_TRUE(IsOleDragObject(dragObject));
    static_cast<TOVOleDragObject*>(dragObject)->SetText(CF_TEXT, QStringLiteral("Bolt"));
    static_cast<TOVOleDragObject*>(dragObject)->SetText(LinkFormat, QStringLiteral("rvxp://item/8"));
  });
  QStringList carried;
  bool draggingDuringDrag = false;
  TOleDragExecHookScope hook([&](QDrag& drag) {
    draggingDuringDrag = source.IsDragging();
    carried << drag.mimeData()->text() << QString::fromUtf8(drag.mimeData()->data(ClipboardFormatMimeType(LinkFormat)));
  });
  edit->setText(QStringLiteral("Bolt"));

  edit->OnMouseDown(edit, mbLeft, {ssLeft}, 5, 5);
  edit->OnMouseMove(edit, {ssLeft}, 60, 5);  // inside: the old handler
  EXPECT_EQ(oldMoves, std::vector<QString>{QStringLiteral("60")});
  EXPECT_EQ(handled, 0);
  edit->OnMouseMove(edit, {ssLeft}, edit->Width() + 1, 5);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(draggingDuringDrag);
  EXPECT_EQ(carried, (QStringList{QStringLiteral("Bolt"), QStringLiteral("rvxp://item/8")}));
  EXPECT_EQ(edit->selectedText(), QStringLiteral("Bolt"));  // an edit's text is selected
  EXPECT_FALSE(source.IsDragging());
  EXPECT_EQ(source.DragObject(), nullptr);
  // Disarmed: a further move goes to the old handler.
  edit->OnMouseMove(edit, {ssLeft}, edit->Width() + 5, 5);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(oldMoves.size(), 2u);
}

TEST_F(OleDragDropTest, AnExceptionInTheStartDragHandlerRefusesQuietly) {
  TOVDropSource source(edit, [](TObject*, TDragObject*&) { throw EAbort(QStringLiteral("nothing to drag")); });
  int drags = 0;
  TOleDragExecHookScope hook([&](QDrag&) { ++drags; });
  TDragObject* object = nullptr;
  EXPECT_NO_THROW(source.OleStartDrag(edit, object));
  EXPECT_TRUE(source.StartRefused());
  EXPECT_EQ(drags, 0);
}

TEST_F(OleDragDropTest, TheSourceGivesTheControlsMouseHandlersBack) {
  int downs = 0;
  edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  {
    TOVDropSource source(edit, {});
    edit->OnMouseDown(edit, mbLeft, {}, 1, 1);  // passes on to the old handler
    EXPECT_EQ(downs, 1);
  }
  edit->OnMouseDown(edit, mbLeft, {}, 1, 1);
  EXPECT_EQ(downs, 2);
  EXPECT_FALSE(edit->OnMouseMove);
}

TEST_F(OleDragDropTest, QueryContinueDragAndTheDragObjectKinds) {
  TOVDropSource source(edit, {});
  EXPECT_EQ(source.QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source.QueryContinueDrag(false, MK_LBUTTON | MK_RBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source.QueryContinueDrag(false, MK_LBUTTON), S_OK);
  EXPECT_EQ(source.QueryContinueDrag(false, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);

  TDragControlObject platformObject(edit);
  EXPECT_FALSE(IsOleDragObject(&platformObject));
  EXPECT_FALSE(IsOleDragObject(nullptr));
  TOVOleDragObject oleObject(&source);
  EXPECT_TRUE(IsOleDragObject(&oleObject));

  void* answer = nullptr;
  EXPECT_EQ(source.QueryInterface(uuidof<IDropSource>(), &answer), S_OK);
  EXPECT_EQ(source.QueryInterface(uuidof<IDropTarget>(), &answer), E_NOINTERFACE);
  EXPECT_EQ(source.AddRef(), 0);
  EXPECT_EQ(source.Release(), 0);
}

TEST_F(OleDragDropTest, GlobalMemoryBlocksAreHandleTableIds) {
  const uint32_t block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
  ASSERT_NE(block, 0u);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), 0u);
  EXPECT_EQ(GlobalLock(block), nullptr);  // gone: the id finds nothing
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalText(block), QByteArray());
  EXPECT_EQ(RegisterDragDrop(0, nullptr), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RevokeDragDrop(edit->Handle()), DRAGDROP_E_NOTREGISTERED);
}

}  // namespace ole_drag_drop_test
