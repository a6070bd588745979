/*
 * Checks how controls are aligned, named, owned and freed, and how window messages travel by
 * handle. The layout tests build children with Child, change a bound, an align or the visibility,
 * and compare whole rectangles. The message tests record what reaches a handler in a string list
 * and drive the queue by hand with sendPostedEvents, so they can look at the log before and after
 * delivery. The lifetime tests watch objects through QPointer or the destroyed signal, because the
 * objects themselves are gone by the time of the check.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <functional>
#include <thread>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// Found by gtest through the rectangle's namespace.
void PrintTo(const TRect& r, std::ostream* os) {
  *os << '(' << r.Left << ',' << r.Top << ' ' << r.Width() << 'x' << r.Height() << ')';
}

namespace {

// TRect stores edges, not extents: Bounds(0, 175, 300, 10) has Right 300 and Bottom 185.
TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// The bounds are set before the align, since the position a control has when it is aligned decides
// its place in the stack. The name lets a test find the child again through findChild.
TCustomControl* Child(TForm& form, const char* name, TRect bounds, TAlign align) {
  auto* c = new TCustomControl(&form, &form);
  c->SetName(name);
  c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  c->SetAlign(align);
  return c;
}

struct AlignCase {
  const char* name;
  TAlign align;
  TRect before;
  TRect expected;
};

// Tops and bottoms take the full width first: T2 and T1 fill 0 to 50, B1 and B2 fill 175 to 200.
// Lefts and rights share the 125 pixels of height between them: L2 and L1 reach to 70, R1 starts
// at 240. The client gets what is left, 240 - 70 = 170 wide.
TEST(AlignLayoutTest, StacksTopBottomLeftRightThenClientInPositionOrder) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  // Created in this order; where two share an align, the position decides:
  // upper top ones first, lower bottom ones nearer the edge, and so on.
  const AlignCase cases[] = {
      {"B1", alBottom, Bounds(0, 150, 50, 10), Bounds(0, 175, 300, 10)},
      {"T1", alTop, Bounds(0, 50, 50, 20), Bounds(0, 30, 300, 20)},
      {"L1", alLeft, Bounds(100, 0, 40, 10), Bounds(30, 50, 40, 125)},
      {"C1", alClient, Bounds(5, 5, 5, 5), Bounds(70, 50, 170, 125)},
      {"T2", alTop, Bounds(0, 10, 50, 30), Bounds(0, 0, 300, 30)},
      {"R1", alRight, Bounds(0, 0, 25, 10), Bounds(240, 50, 25, 125)},
      {"L2", alLeft, Bounds(10, 0, 30, 10), Bounds(0, 50, 30, 125)},
      {"B2", alBottom, Bounds(0, 180, 50, 15), Bounds(0, 185, 300, 15)},
      {"R2", alRight, Bounds(200, 0, 35, 10), Bounds(265, 50, 35, 125)},
      {"Free", alNone, Bounds(7, 8, 9, 10), Bounds(7, 8, 9, 10)},
  };
  // Alignment is held back until every child exists. Otherwise each one would be moved as it was
  // added, and the starting positions in the table would no longer decide the order.
  form.DisableAlign();
  for (const AlignCase& c : cases) Child(form, c.name, c.before, c.align);
  auto* hidden = Child(form, "Hidden", Bounds(0, 0, 10, 10), alTop);
  // A hidden control takes no room and keeps its bounds, although its align is set.
  hidden->SetVisible(false);
  form.EnableAlign();

  for (const AlignCase& c : cases) {
    auto* control = form.findChild<TCustomControl*>(c.name);
    ASSERT_TRUE(control) << c.name;
    EXPECT_EQ(control->BoundsRect(), c.expected) << c.name;
  }
  EXPECT_EQ(hidden->BoundsRect(), Bounds(0, 0, 10, 10));

  // A new size realigns; a shown hidden control takes its place.
  form.SetBounds(0, 0, 400, 300);
  // Width is 400 less 30 + 40 at the left and 25 + 35 at the right, giving 270; height is 300 - 50
  // - 25 = 225.
  EXPECT_EQ(form.findChild<TCustomControl*>("C1")->BoundsRect(), Bounds(70, 50, 270, 225));
  EXPECT_EQ(form.findChild<TCustomControl*>("B2")->BoundsRect(), Bounds(0, 285, 400, 15));
  hidden->SetVisible(true);
  // The shown control stands at 0, above T2, and its 10 pixels push the client from 50 to 60 and
  // cut its height to 215.
  EXPECT_EQ(form.findChild<TCustomControl*>("C1")->BoundsRect(), Bounds(70, 60, 270, 215));
}

TEST(AlignLayoutTest, AControlMovedOrResizedTakesItsNewPlace) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* first = Child(form, "First", Bounds(0, 0, 10, 20), alTop);
  auto* second = Child(form, "Second", Bounds(0, 0, 10, 30), alTop);
  auto* client = Child(form, "Client", Bounds(0, 0, 10, 10), alClient);
  // The control being aligned wins a tie of positions, so the newly aligned
  // one stands first.
  EXPECT_EQ(second->BoundsRect(), Bounds(0, 0, 200, 30));
  EXPECT_EQ(first->BoundsRect(), Bounds(0, 30, 200, 20));

  first->SetTop(0);  // moved up: first again
  EXPECT_EQ(first->BoundsRect(), Bounds(0, 0, 200, 20));
  EXPECT_EQ(second->BoundsRect(), Bounds(0, 20, 200, 30));
  // The client starts below both tops, at 20 + 50 = 70, and keeps 30 of the 100 pixels.
  second->SetHeight(50);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 70, 200, 30));

  second->SetAlign(alNone);  // leaves the stack, keeps its place
  EXPECT_EQ(second->BoundsRect(), Bounds(0, 20, 200, 50));
  // With alNone the second control no longer reserves space, so the client moves up to 20 and
  // overlaps it.
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 20, 200, 80));
  delete first;  // the others close up
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 100));
}

TEST(AlignLayoutTest, AShownFormRealignsWhenTheWindowSystemResizesIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* bottom = Child(form, "Bottom", Bounds(0, 0, 10, 20), alBottom);
  form.Show();
  // This is the plain QWidget resize, not SetBounds, so the realign has to come from the resize
  // event. The bottom control ends at 150 - 20 = 130.
  form.resize(300, 150);
  QCoreApplication::processEvents();
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 130, 300, 20));
}

TEST(AlignLayoutTest, ConstraintsLimitAlignedChildren) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* top = Child(form, "Top", Bounds(0, 0, 10, 20), alNone);
  // Zero means no limit. As used in this test, the second value is the minimum height, the third
  // the maximum width and the fourth the maximum height. The align is set afterwards, so the
  // limits already hold at the first layout.
  top->SetConstraints({0, 0, 120, 0});
  top->SetAlign(alTop);
  auto* left = Child(form, "Left", Bounds(0, 0, 30, 10), alNone);
  left->SetConstraints({0, 0, 0, 50});
  left->SetAlign(alLeft);
  auto* bottom = Child(form, "Bottom", Bounds(0, 0, 10, 5), alNone);
  bottom->SetConstraints({0, 25, 0, 0});  // grows to its minimum first
  bottom->SetAlign(alBottom);
  auto* client = Child(form, "Client", Bounds(0, 0, 10, 10), alNone);
  client->SetConstraints({0, 300, 0, 0});
  client->SetAlign(alClient);

  // The control is cut to 120 wide, yet its 20 pixel strip stays reserved across the form: the
  // left and client controls still start at 20.
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 120, 20));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 175, 300, 25));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 20, 30, 50));
  // Between top and bottom there are 175 - 20 = 155 pixels, but the minimum height of 300 wins.
  // The client then runs over the bottom control and past the form.
  EXPECT_EQ(client->BoundsRect(), Bounds(30, 20, 270, 300));
}

TEST(AlignLayoutTest, ChildrenShareTheContentsRectangleOfAFramedParent) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TControlOf<QFrame>(&form, &form);
  panel->setContentsMargins(4, 6, 4, 6);  // a border narrows the client area
  panel->SetAlign(alClient);
  // Owner and parent differ here: the form owns the control, but the panel lays it out and counts
  // it in ControlCount.
  auto* inner = new TCustomControl(&form, panel);
  inner->SetAlign(alClient);
  // The client rectangle starts at the margins, not at 0,0: 200 - 4 - 4 = 192 wide and 100 - 6 - 6
  // = 88 high.
  EXPECT_EQ(panel->ClientRect(), Bounds(4, 6, 192, 88));
  EXPECT_EQ(inner->BoundsRect(), Bounds(4, 6, 192, 88));
  EXPECT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(panel->Controls(0), inner);
  EXPECT_THROW(panel->Controls(1), EListError);
}

TEST(ControlTest, NameIsTheObjectNameAndOwnedChildrenGoWithTheForm) {
  auto* form = new TForm(nullptr);
  auto* panel = new TCustomControl(form, form);
  auto* inner = new TCustomControl(form, panel);
  panel->SetName("Panel1");
  inner->SetName("Edit1");
  EXPECT_EQ(form->findChild<QWidget*>("Edit1"), inner);
  EXPECT_EQ(TControl::FromWidget(form->findChild<QWidget*>("Panel1")), panel);
  // A plain Qt widget is not a TControl, so the lookup answers null even though its parent is a
  // form.
  EXPECT_EQ(TControl::FromWidget(new QWidget(form)), nullptr);
  // QPointer turns null when its object is destroyed, so it can still be read after the form is
  // gone.
  QPointer<QWidget> watchPanel(panel), watchInner(inner);
  form->Free();
  EXPECT_TRUE(watchPanel.isNull());
  EXPECT_TRUE(watchInner.isNull());
}

// The docked form has two parties that would free it: its owner component and its parent widget.
// Whichever goes first has to take it off the other's list, or it would be freed twice, so both
// orders are tried.
TEST(ControlTest, AFormOwnedByOneAndDockedInAnotherGoesWithWhicheverGoesFirst) {
  TComponent owner(nullptr);
  auto* host = new TForm(nullptr);
  auto* docked = new TForm(&owner, host);
  QPointer<QWidget> watchPart(new TCustomControl(docked, docked));
  delete host;  // the host frees its child widgets
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_TRUE(watchPart.isNull());

  host = new TForm(nullptr);
  QPointer<QWidget> watchDocked(new TForm(&owner, host));
  owner.DestroyComponents();  // the owner frees what it owns
  EXPECT_TRUE(watchDocked.isNull());
  // The host must not keep the freed form among its children, since it is deleted right after
  // this.
  EXPECT_TRUE(host->findChildren<QWidget*>().isEmpty());
  delete host;
}

// ---- Messages

class TMessageForm : public TForm {
  OV_CLASS(TMessageForm, TForm)
 public:
  using TForm::TForm;
  // Entries read id(WParam,LParam), with the id counted from WM_USER.
  QStringList log;
  // Optional; when null, the handler skips the message to the other form.
  TMessageForm* partner = nullptr;

  // Messages below WM_USER go to the base class and are not logged, so the log holds just what the
  // tests send. For the rest the result is ten times the offset, which lets a test see that the
  // answer came from here.
  void WndProc(TMessage& m) override {
    if (m.Msg < WM_USER) {
      TForm::WndProc(m);
      return;
    }
    log << QStringLiteral("%1(%2,%3)").arg(m.Msg - WM_USER).arg(m.WParam).arg(m.LParam);
    if (m.Msg == WM_USER + 1) {
      // Posting from inside the handler must just queue: "handler done" has to be logged before
      // message 2 arrives. The post to the partner in between checks that each window gets its own
      // messages.
      PostMessage(Handle(), WM_USER + 2, 1, -1);
      if (partner) PostMessage(partner->Handle(), WM_USER + 3);
      PostMessage(Handle(), WM_USER + 4);
      log << "handler done";
    }
    m.Result = LRESULT(m.Msg - WM_USER) * 10;
  }
};

TEST(MessageTest, PostedMessagesArriveAfterTheHandlerReturnsInOrder) {
  TMessageForm form(nullptr), other(nullptr);
  form.partner = &other;
  other.log.clear();
  // True means the message was queued, not that it was handled.
  EXPECT_TRUE(PostMessage(form.Handle(), WM_USER + 1, 7, 8));
  EXPECT_TRUE(form.log.isEmpty());  // nothing happens before the loop runs
  QCoreApplication::sendPostedEvents();
  // The second call covers messages that the handler posted during the first, should any still be
  // waiting.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(form.log, (QStringList{"1(7,8)", "handler done", "2(1,-1)", "4(0,0)"}));
  EXPECT_EQ(other.log, QStringList{"3(0,0)"});
}

TEST(MessageTest, SendMessageIsHandledAtOnce) {
  TMessageForm form(nullptr);
  // The return value is the Result set by the handler, 5 * 10 = 50. Perform reaches the same
  // handler without a handle.
  EXPECT_EQ(SendMessage(form.Handle(), WM_USER + 5, 1, 2), 50);
  EXPECT_EQ(form.log, QStringList{"5(1,2)"});
  EXPECT_EQ(form.Perform(WM_USER + 6), 60);
  EXPECT_EQ(form.Perform(WM_NULL), 0);  // not handled: the default answer
}

TEST(MessageTest, IdsOfNoWindowReachNothing) {
  auto* form = new TMessageForm(nullptr);
  const HWND id = form->Handle();
  EXPECT_NE(id, 0u);
  EXPECT_FALSE(PostMessage(0, WM_USER + 1));
  // The offset gives a nonzero id that belongs to no window here. Posting then answers false, and
  // sending answers 0.
  EXPECT_FALSE(PostMessage(id + 100000, WM_USER + 1));
  EXPECT_EQ(SendMessage(id + 100000, WM_USER + 5), 0);

  // Posted, then the window goes: the message is dropped, not delivered.
  EXPECT_TRUE(PostMessage(id, WM_USER + 9));
  form->Free();
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(PostMessage(id, WM_USER + 1));
  EXPECT_EQ(SendMessage(id, WM_USER + 5), 0);
}

TEST(MessageTest, HiddenWindowsTakeSentAndPostedMessagesInOrderWithForms) {
  TMessageForm form(nullptr);
  QStringList log;
  // The handler is a callable in place of a form's WndProc. It captures the log by reference, so
  // the log has to outlive the window.
  const HWND hidden = AllocateHWnd([&](TMessage& m) {
    log << QStringLiteral("hidden %1(%2)").arg(m.Msg - WM_USER).arg(m.WParam);
    m.Result = 7;
  });
  ASSERT_NE(hidden, 0u);
  EXPECT_NE(hidden, form.Handle());
  EXPECT_EQ(SendMessage(hidden, WM_USER + 1, 1), 7);

  std::thread([&] {  // posting is safe from any thread
    EXPECT_TRUE(PostMessage(hidden, WM_USER + 2, 2));
    EXPECT_TRUE(PostMessage(form.Handle(), WM_USER + 3));
    EXPECT_TRUE(PostMessage(hidden, WM_USER + 4, 4));
  }).join();
  // The thread has been joined, so its three messages are queued, but none has run. The handlers
  // run on the test's thread inside sendPostedEvents, which is why the log needs no lock.
  EXPECT_EQ(log, QStringList{"hidden 1(1)"});
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log, (QStringList{"hidden 1(1)", "hidden 2(2)", "hidden 4(4)"}));
  EXPECT_EQ(form.log, QStringList{"3(0,0)"});

  EXPECT_TRUE(PostMessage(hidden, WM_USER + 5));
  DeallocateHWnd(hidden);
  // A second release of the same handle has no effect.
  DeallocateHWnd(hidden);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log.size(), 3) << "queued for a window that has gone: dropped";
  EXPECT_FALSE(PostMessage(hidden, WM_USER + 6));
  EXPECT_EQ(SendMessage(hidden, WM_USER + 6), 0);
  DeallocateHWnd(form.Handle());  // not a hidden window: nothing happens
  EXPECT_TRUE(PostMessage(form.Handle(), WM_USER + 7));
  QCoreApplication::sendPostedEvents();
}

// A form whose destructor reads and changes its own controls, as forms do
// when they keep their layout or let go of what their lists hold.
class TClosingForm : public TForm {
 public:
  explicit TClosingForm(QStringList& log) : TForm(nullptr), m_log(log) {
    Edit = MakeControl<TEdit>(this, this, "Edit");
    Panel = MakeControl<TCustomControl>(this, this, "Panel");
    Inner = MakeControl<TEdit>(this, Panel, "Inner");
    Edit->SetText("typed");
    // Set after the first SetText, so "typed" is not logged as a change.
    Edit->OnChange = [this](TObject*) { m_log << "Edit changed to " + Edit->Text(); };
    // These lambdas run when the form's own destructor has already finished. They therefore hold
    // the caller's log and a copy of the name instead of reaching through the form or the dying
    // control.
    for (TControl* control : std::initializer_list<TControl*>{Edit, Panel, Inner})
      QObject::connect(control->Widget(), &QObject::destroyed, [&log, name = control->Name()] { log << "gone " + name; });
  }
  // The derived destructor runs before those of the base classes, so the three controls still
  // exist and their events still fire: SetText here logs a change through OnChange.
  ~TClosingForm() override {
    m_log << QStringLiteral("closing: %1 owned, Edit says %2, %3").arg(ComponentCount()).arg(Edit->Text(),
             ComponentState().testFlag(csDestroying) ? "destroying" : "not marked");
    Edit->SetText("kept");
    Inner->SetParent(this);  // out of the panel, so the panel's widget does not take it along
    m_log << "closed";
  }

  // The form owns these three, and its destructor body deletes none of them; they are freed after
  // it has run.
  TEdit* Edit;
  TCustomControl* Panel;
  TEdit* Inner;

 private:
  // A reference to the test's list, so entries written during destruction can be read once the
  // form is gone.
  QStringList& m_log;
};

TEST(ComponentRuleTest, AFormsDestructorWorksOnItsControlsWhichGoAfterIt) {
  // Free marks the form destroying first; a plain delete (a Qt parent's) reaches the destructor unmarked.
  const struct {
    const char* how;
    std::function<void(TClosingForm*)> free;
    const char* state;
  } cases[] = {
      {"Free", [](TClosingForm* form) { form->Free(); }, "destroying"},
      {"delete", [](TClosingForm* form) { delete form; }, "not marked"},
  };
  for (const auto& c : cases) {
    QStringList log;
    auto* form = new TClosingForm(log);
    log.clear();
    c.free(form);
    // The log gives the whole order: the destructor body first, then the controls in reverse order
    // of creation, Inner, Panel, Edit. The two ways of freeing differ just in the state text.
    EXPECT_EQ(log, (QStringList{QStringLiteral("closing: 3 owned, Edit says typed, %1").arg(c.state),
                                "Edit changed to kept", "closed", "gone Inner", "gone Panel", "gone Edit"}))
        << c.how;
  }
}

}  // namespace
