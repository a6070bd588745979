/*
 * Sends simulated mouse, key and drag events to controls and compares what their handlers report,
 * written as lines of text, with the expected sequence. Listen records mouse and key events;
 * DragFixture records drag events between a source and a target. A real Qt drag would run its own
 * event loop, so the drag tests install a TDragExecHookScope before they call BeginDrag, and the
 * hook either plays the drag through DragPlay or just looks at the QDrag. The last test writes
 * text, images and registered formats to the clipboard and reads them back.
 */
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include "platform/com/Exceptions.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Joins the names of the flags that are set, as in "Shift+Left". The names must stand in the order
// of TShiftStateFlag, since the index is cast to it. An empty state gives no text, which is why
// some expected lines have two blanks in a row or end in one.
QString ShiftText(TShiftState shift) {
  static const char* names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double"};
  QStringList parts;
  for (int i = 0; i < 7; ++i)
    if (shift.Contains(TShiftStateFlag(i))) parts << names[i];
  return parts.join('+');
}

// A control that writes down its mouse and key events.
void Listen(TControl& control, QStringList& heard) {
  control.OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    heard << QStringLiteral("down %1 %2 %3,%4").arg(button).arg(ShiftText(shift)).arg(x).arg(y);
  };
  control.OnMouseMove = [&](TObject*, TShiftState shift, int x, int y) {
    heard << QStringLiteral("move %1 %2,%3").arg(ShiftText(shift)).arg(x).arg(y);
  };
  control.OnMouseUp = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    heard << QStringLiteral("up %1 %2 %3,%4").arg(button).arg(ShiftText(shift)).arg(x).arg(y);
  };
  control.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
    // Virtual keys are written in hexadecimal: 41 is the A key and 10 is Shift.
    heard << QStringLiteral("keydown %1 %2").arg(key, 0, 16).arg(ShiftText(shift));
  };
  control.OnKeyPress = [&](TObject*, QChar& key) { heard << QStringLiteral("keypress %1").arg(key); };
  control.OnKeyUp = [&](TObject*, uint16_t& key, TShiftState shift) {
    heard << QStringLiteral("keyup %1 %2").arg(key, 0, 16).arg(ShiftText(shift));
  };
}

TEST(ControlInput, MouseEventsComeInOrderWithTheirShiftState) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* panel = new TCustomControl(&form, &form);
  panel->SetBounds(10, 10, 120, 100);
  auto* inner = new TCustomControl(&form, panel);
  inner->SetBounds(50, 50, 30, 30);
  form.show();
  QStringList heard, innerHeard;
  Listen(*panel, heard);
  Listen(*inner, innerHeard);

  QTest::mousePress(panel, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  // mouseMove takes no modifiers, so the line for it has Left, the button still held, but no
  // Shift.
  QTest::mouseMove(panel, QPoint(9, 8));
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::ShiftModifier, QPoint(9, 8));
  QTest::mouseClick(panel, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(1, 2));
  // A double click as it arrives: a click, then the double click's press.
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, 3));
  // Sends just the press of the double click, so the release has to follow by hand.
  QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(3, 3));
  // A press counts its own button in the shift state and a release no longer does: "down 0
  // Shift+Left" ends with "up 0 Shift". The number is the button: 0 left, 1 right, 2 middle.
  EXPECT_EQ(heard, QStringList({"down 0 Shift+Left 5,6", "move Left 9,8", "up 0 Shift 9,8", "down 1 Alt+Ctrl+Right 1,2",
                                "up 1 Alt+Ctrl 1,2", "down 0 Left 3,3", "up 0  3,3", "down 0 Left+Double 3,3",
                                "up 0  3,3"}));

  // A click on a child control is the child's alone.
  heard.clear();
  QTest::mouseClick(inner, Qt::MiddleButton, {}, QPoint(4, 4));
  EXPECT_EQ(innerHeard, QStringList({"down 2 Middle 4,4", "up 2  4,4"}));
  EXPECT_TRUE(heard.isEmpty()) << heard.join(" | ").toStdString();
}

TEST(ControlInput, AScrollAreaHearsTheMouseOfItsViewportInItsOwnCoordinates) {
  TForm form(nullptr);
  auto* list = new TControlOf<QListWidget>(&form, &form);
  list->SetBounds(0, 0, 100, 100);
  form.show();
  QStringList heard;
  Listen(*list, heard);
  const QPoint inViewport(10, 12);
  // The viewport lies inside the list's frame, whose width depends on the style, so the expected
  // point is computed and not written as a constant.
  const QPoint inControl = list->viewport()->mapTo(list, inViewport);
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, inViewport);
  ASSERT_EQ(heard.size(), 1);
  EXPECT_EQ(heard[0], QStringLiteral("down 0 Left %1,%2").arg(inControl.x()).arg(inControl.y()));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, inViewport);
}

TEST(ControlInput, KeysComeAsVirtualKeysAndAHandlerCanTakeThem) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form, &form);
  form.show();
  QStringList heard;
  Listen(*edit, heard);

  // The modifier keys come as keys of their own.
  QTest::keyClick(edit, 'A', Qt::ShiftModifier);
  QTest::keyClick(edit, Qt::Key_F5, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
  // Shift is already in the state when its own key goes down and gone when it comes up, hence
  // "keyup 10 " with nothing after it. Only the A gives a keypress; F5 and Down produce no
  // character.
  EXPECT_EQ(heard, QStringList({"keydown 10 Shift", "keydown 41 Shift", "keypress A", "keyup 41 Shift", "keyup 10 ",
                                "keydown 11 Ctrl", "keydown 74 Ctrl", "keyup 74 Ctrl", "keyup 11 ", "keydown 12 Alt",
                                "keydown 28 Alt", "keyup 28 Alt", "keyup 12 "}));
  EXPECT_EQ(edit->Text(), "A");

  // A key set to 0 in OnKeyDown, or a character in OnKeyPress, never reaches the edit.
  edit->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == 'B') key = 0;
  };
  edit->OnKeyPress = [](TObject*, QChar& key) {
    // OnKeyPress gets the character itself, so here the case counts. A null character means that
    // it has been taken.
    if (key == 'c') key = QChar();
  };
  QTest::keyClicks(edit, "bcd");
  // The b is stopped in OnKeyDown, the c in OnKeyPress, and only the d is added to the earlier A.
  EXPECT_EQ(edit->Text(), "Ad");

  // Both Enter keys give the same virtual key, and a key without a counterpart gives 0.
  const std::pair<int, uint16_t> keys[] = {{Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
                                           {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_PageUp, VK_PRIOR},
                                           {Qt::Key_Delete, VK_DELETE}, {Qt::Key_7, '7'},
                                           {Qt::Key_F12, VK_F12},       {Qt::Key_unknown, 0}};
  for (auto [qt, vk] : keys) EXPECT_EQ(VirtualKeyOf(qt), vk) << qt;
}

// ---- Drag and drop

// Plays Qt's drag: the pointer enters target at each point in turn, then
// drops (unless told not to).
struct DragPlay {
  // Tests fill these fields by position, so their order matters. points needs at least one entry
  // when drop is true, because the drop happens at the last one.
  QWidget* target = nullptr;
  std::vector<QPoint> points;
  bool drop = true;
  std::function<void(QDrag&)> during;

  void operator()(QDrag& drag) {
    for (size_t i = 0; i < points.size(); ++i) {
      // The enter event comes once and is followed by a move at the same point, so a single point
      // still yields both an enter and a move.
      if (i == 0) {
        QDragEnterEvent enter(points[i], Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
      }
      QDragMoveEvent move(points[i], Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &move);
    }
    // Runs after the last move and before the drop or leave, while the drag is still in progress.
    // It may be left empty.
    if (during) during(drag);
    if (drop) {
      // Sent even if the target refused the moves, so a refusing control has to ignore the drop by
      // itself.
      QDropEvent dropEvent(QPointF(points.back()), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(target, &dropEvent);
    } else {
      QDragLeaveEvent leave;
      QApplication::sendEvent(target, &leave);
    }
  }
};

// A form with two controls, the source at x 0 to 99 and the target from x 150 on, whose drag
// events all go into one list. The source reports the end of a drag from the start; the target
// stays silent until Accept gives it handlers.
struct DragFixture {
  TForm form{nullptr};
  TCustomControl* source;
  TCustomControl* target;
  QStringList heard;

  DragFixture() {
    form.SetBounds(0, 0, 300, 200);
    source = new TCustomControl(&form, &form);
    source->SetName("Source");
    source->SetBounds(0, 0, 100, 100);
    target = new TCustomControl(&form, &form);
    target->SetName("Target");
    target->SetBounds(150, 0, 100, 100);
    form.show();
    // to is null when nothing took the drop, which is written as "none".
    source->OnEndDrag = [this](TObject* sender, TObject* to, int x, int y) {
      heard << QStringLiteral("end %1 %2 %3,%4")
                   .arg(static_cast<TComponent*>(sender)->Name(),
                        to ? static_cast<TComponent*>(to)->Name() : QStringLiteral("none"))
                   .arg(x)
                   .arg(y);
    };
  }

  // Gives the target handlers that record each event and answer every drag-over with the same yes
  // or no. The state names must stand in the order of TDragState.
  void Accept(bool accept) {
    target->OnDragOver = [this, accept](TObject*, TObject* from, int x, int y, TDragState state, bool& ok) {
      const char* states[] = {"enter", "leave", "move"};
      heard << QStringLiteral("over %1 %2 %3,%4").arg(NameOf(from), states[state]).arg(x).arg(y);
      ok = accept;
    };
    target->OnDragDrop = [this](TObject*, TObject* from, int x, int y) {
      heard << QStringLiteral("drop %1 %2,%3").arg(NameOf(from)).arg(x).arg(y);
    };
  }

  // The source of a drag may be a TDragObject, which is no component and has no name. The cast
  // then fails and the class name is used instead.
  static QString NameOf(TObject* object) {
    if (auto* component = dynamic_cast<TComponent*>(object)) return component->Name();
    return object ? object->ClassName() : QStringLiteral("none");
  }
};

TEST(ControlDrag, ADragFromOneControlToAnotherIsAcceptedOrRefused) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    DragFixture f;
    f.Accept(accept);
    bool draggingMeanwhile = false;
    TDragExecHookScope hook(DragPlay{f.target, {{5, 5}, {20, 30}}, true, [&](QDrag& drag) {
                                       // Asked from inside the hook, since the control is dragging
                                       // only while BeginDrag runs.
                                       draggingMeanwhile = f.source->Dragging();
                                       EXPECT_TRUE(drag.mimeData()->hasFormat(DragObjectMimeType));
                                     }});
    // With true the drag starts at once and is over when the call returns, so the hook must be in
    // place before it and the results can be checked right after.
    f.source->BeginDrag(true);
    EXPECT_TRUE(draggingMeanwhile);
    EXPECT_FALSE(f.source->Dragging());
    QStringList expected = {"over Source enter 5,5", "over Source move 5,5", "over Source move 20,30"};
    if (accept) expected << "drop Source 20,30" << "end Source Target 20,30";
    else expected << "end Source none 0,0";
    EXPECT_EQ(f.heard, expected);
  }
}

TEST(ControlDrag, AutomaticModeStartsOnceThePointerMovesPastTheThreshold) {
  DragFixture f;
  f.Accept(true);
  f.source->SetDragMode(dmAutomatic);
  int drags = 0;
  // Counts the drags and returns at once, so no event reaches the target.
  TDragExecHookScope hook([&](QDrag&) { ++drags; });
  QTest::mousePress(f.source, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(f.source, QPoint(11, 11));  // within the threshold
  EXPECT_EQ(drags, 0);
  // Exactly the start distance away from the press at x = 10, which is enough to begin.
  QTest::mouseMove(f.source, QPoint(10 + QApplication::startDragDistance(), 10));
  EXPECT_EQ(drags, 1);
  QTest::mouseRelease(f.source, Qt::LeftButton, {}, QPoint(30, 10));

  // Released before the threshold: no drag.
  f.source->SetDragMode(dmManual);
  // With false the drag waits until the pointer has moved, here by 8 pixels. The release after 2
  // pixels ends the wait, so the later move to x = 40 starts nothing.
  f.source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { f.source->BeginDrag(false, 8); };
  QTest::mousePress(f.source, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(f.source, Qt::LeftButton, {}, QPoint(12, 10));
  QTest::mouseMove(f.source, QPoint(40, 10));
  EXPECT_EQ(drags, 1);
}

TEST(ControlDrag, AStartHandlersObjectIsTheSourceAndACancelledDragDropsNothing) {
  DragFixture f;
  f.Accept(true);
  TDragObject custom;
  // The handler puts its own object in place of the default one, and from then on the handlers get
  // that object as the source. It lives on the stack and must outlast the drag.
  f.source->OnStartDrag = [&](TObject*, TDragObject*& object) { object = &custom; };
  {
    // The inner block removes this hook before the next one is installed.
    TDragExecHookScope hook(DragPlay{f.target, {{7, 8}}, true, {}});
    f.source->BeginDrag(true);
  }
  EXPECT_EQ(f.heard, QStringList({"over TDragObject enter 7,8", "over TDragObject move 7,8", "drop TDragObject 7,8",
                                  "end Source Target 7,8"}));
  EXPECT_EQ(custom.DragTarget(), f.target);

  f.heard.clear();
  f.source->OnStartDrag = nullptr;
  {
    TDragExecHookScope hook(DragPlay{f.target, {{7, 8}}, false, [](QDrag&) { CancelDrag(); }});
    f.source->BeginDrag(true);
  }
  // A leave event carries no position, so the handler gets the last known one, 7,8. No drop
  // follows, and the end names no target.
  EXPECT_EQ(f.heard, QStringList({"over Source enter 7,8", "over Source move 7,8", "over Source leave 7,8",
                                  "end Source none 0,0"}));
}

TEST(ControlDrag, ADragInsideTheControlFollowsItsOwnMouse) {
  DragFixture f;
  TCustomControl& c = *f.source;
  // From here the control follows the drag through its own mouse events and never hands it to Qt;
  // the count of drags checked at the end stays 0.
  c.SetDragsWithin(true);
  bool accept = true;
  // The threshold is 5 pixels: the move from x = 10 to 12 is too short, the one to 20 starts the
  // drag.
  c.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { c.BeginDrag(false, 5); };
  c.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    f.heard << QStringLiteral("up %1,%2").arg(x).arg(y);
  };
  c.OnDragOver = [&](TObject*, TObject* from, int x, int y, TDragState state, bool& ok) {
    const char* states[] = {"enter", "leave", "move"};
    f.heard << QStringLiteral("over %1 %2 %3,%4").arg(DragFixture::NameOf(from), states[state]).arg(x).arg(y);
    // Read at each event through the reference, so the loop below can change the answer without
    // setting the handler again.
    ok = accept;
  };
  c.OnDragDrop = [&](TObject*, TObject* from, int x, int y) {
    f.heard << QStringLiteral("drop %1 %2,%3").arg(DragFixture::NameOf(from)).arg(x).arg(y);
  };
  int drags = 0;
  TDragExecHookScope hook([&](QDrag&) { ++drags; });  // no Qt drag runs

  QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&c, QPoint(12, 10));  // within the threshold
  EXPECT_FALSE(c.Dragging());
  QTest::mouseMove(&c, QPoint(20, 10));
  EXPECT_TRUE(c.Dragging());
  QTest::mouseMove(&c, QPoint(30, 40));
  QTest::mouseMove(&c, QPoint(170, 40));  // outside the control, over another one
  QTest::mouseMove(&c, QPoint(180, 50));
  QTest::mouseMove(&c, QPoint(60, 60));
  QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_FALSE(c.Dragging());
  // Leaving at 170,40 is reported once and the further move outside, to 180,50, not at all; coming
  // back is a new enter. The mouse-up handler runs last, after the drop and the end.
  EXPECT_EQ(f.heard, QStringList({"over Source enter 20,10", "over Source move 30,40", "over Source leave 170,40",
                                  "over Source enter 60,60", "drop Source 60,60", "end Source Source 60,60",
                                  "up 60,60"}));

  // Refused where it is released, then released outside, then Escape.
  for (const char* how : {"refused", "outside", "escape"}) {
    SCOPED_TRACE(how);
    f.heard.clear();
    // Only the first case refuses. In the other two the control accepts, so the missing drop comes
    // from the place of release or from Escape.
    accept = QByteArray(how) != "refused";
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&c, QPoint(40, 10));
    if (QByteArray(how) == "outside") QTest::mouseMove(&c, QPoint(200, 10));
    // Cancels while the button is still down; the release that follows must not drop anything.
    if (QByteArray(how) == "escape") QTest::keyClick(&c, Qt::Key_Escape);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(QByteArray(how) == "outside" ? 200 : 40, 10));
    EXPECT_FALSE(c.Dragging());
    // Guards the look at the first entry, and expects at least an enter, an end and one more
    // event, such as the mouse-up.
    ASSERT_GE(f.heard.size(), 3);
    EXPECT_EQ(f.heard.first(), "over Source enter 40,10");
    EXPECT_TRUE(f.heard.contains("end Source none 40,10") || f.heard.contains("end Source none 200,10"))
        << f.heard.join(" | ").toStdString();
    EXPECT_FALSE(f.heard.join(' ').contains("drop"));
  }

  // A start handler that raises EAbort refuses the drag.
  f.heard.clear();
  // The exception stops at the control: the mouse move returns normally, no drag begins, and the
  // release arrives as a plain mouse-up without an end event.
  c.OnStartDrag = [](TObject*, TDragObject*&) { throw EAbort(); };
  QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&c, QPoint(40, 10));
  EXPECT_FALSE(c.Dragging());
  QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_EQ(f.heard, QStringList({"up 40,10"}));
  EXPECT_EQ(drags, 0);
}

TEST(ControlDrag, OnlyTheInnermostControlAnswersAndOtherDragsAreLeftToTheWidget) {
  DragFixture f;
  f.Accept(true);
  auto* child = new TCustomControl(&f.form, f.target);
  child->SetBounds(50, 50, 40, 40);
  // The child has no drag-over handler, so it refuses; its parent is not asked.
  {
    // The events go to the child, which lies inside the target. Had the target been asked as well,
    // its handler would have recorded "over" lines.
    TDragExecHookScope hook(DragPlay{child, {{5, 5}}, true, {}});
    f.source->BeginDrag(true);
  }
  EXPECT_EQ(f.heard, QStringList({"end Source none 0,0"}));

  // A drag from outside (plain text) goes to the widget's own handling.
  f.heard.clear();
  QMimeData text;
  text.setText("x");
  // The data lacks the format that marks a drag between controls, so the target's handler is not
  // called although it would accept.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(f.target, &enter);
  EXPECT_TRUE(f.heard.isEmpty());
}

// Supplies the drag images through the virtual method that a drag asks for them. The list belongs
// to the control, and the method only lends a pointer to it.
class TImageDragControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  TImageList images{nullptr, 16, 12};

 protected:
  TImageList* GetDragImages() override { return &images; }
};

TEST(ControlDrag, TheDragShowsTheFirstDragImage) {
  TForm form(nullptr);
  auto* source = new TImageDragControl(&form, &form);
  // Width and height differ, so swapped sides would show up in the size check. The image must be
  // in the list before BeginDrag.
  QImage image(16, 12, QImage::Format_ARGB32);
  image.fill(Qt::red);
  source->images.Add(image);
  QSize shown;
  TDragExecHookScope hook([&](QDrag& drag) { shown = drag.pixmap().size(); });
  source->BeginDrag(true);
  EXPECT_EQ(shown, QSize(16, 12));
}

// ---- Clipboard

TEST(ClipboardTest, TextImagesAndRegisteredFormatsRoundTrip) {
  TClipboard& clipboard = Clipboard();
  clipboard.SetAsText(QStringLiteral("row 1\tA\r\nrow 2"));
  EXPECT_EQ(clipboard.AsText(), QStringLiteral("row 1\tA\r\nrow 2"));
  EXPECT_TRUE(clipboard.HasFormat(CF_TEXT));
  EXPECT_FALSE(clipboard.HasFormat(CF_BITMAP));

  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(QColor(10, 120, 200));
  // One pixel of another colour away from the centre makes a flipped or shifted picture differ
  // from the original.
  picture.setPixel(2, 3, qRgb(255, 0, 0));
  clipboard.Assign(picture);
  EXPECT_TRUE(clipboard.HasFormat(CF_BITMAP));
  EXPECT_FALSE(clipboard.HasFormat(CF_TEXT));  // each Set... replaces the clipboard
  // Images of different formats may compare unequal, so the result is first brought to the format
  // of picture.
  const QImage back = clipboard.Image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(back, picture);

  const uint16_t custom = RegisterClipboardFormat("Custom Clipboard/Format");
  EXPECT_GE(custom, 0xC000);
  // Names are matched without regard to case, so the same name in lower case gives the same
  // number, while another name gets its own.
  EXPECT_EQ(RegisterClipboardFormat("custom clipboard/format"), custom);
  EXPECT_NE(RegisterClipboardFormat("Another"), custom);
  // The MIME type holds the name in lower case with special characters escaped: the blank becomes
  // %20 and the slash %2F.
  EXPECT_EQ(ClipboardFormatMimeType(custom), "application/x-fennmoor-format.custom%20clipboard%2Fformat");
  EXPECT_EQ(ClipboardFormatMimeType(CF_UNICODETEXT), "text/plain");
  EXPECT_EQ(ClipboardFormatMimeType(0xFFFF), QString());
  clipboard.SetAsData(custom, "rvxp://host:1/t/f/v");
  EXPECT_TRUE(clipboard.HasFormat(custom));
  EXPECT_EQ(clipboard.AsData(custom), "rvxp://host:1/t/f/v");
  // SetAsData refuses the text format, which has SetAsText instead.
  EXPECT_THROW(clipboard.SetAsData(CF_TEXT, "x"), EInvalidArgument);

  clipboard.Clear();
  // Clear removes custom data as well as text.
  EXPECT_FALSE(clipboard.HasFormat(custom));
  EXPECT_EQ(clipboard.AsText(), QString());
}

}  // namespace
