/*
 * Checks two layers: creating, sizing and freeing root forms, and the form controller that gives
 * its inner objects one COM identity. The form classes register resource builders during static
 * initialisation, and these record in globals what ran, so a test sets or clears the globals it
 * uses before it creates a form. The controller tests attach inner objects with a plain new, query
 * across them, and read a shared log of closings and destructions. Order matters there: an outside
 * reference has to be taken before the self reference is cleared, or the controller is gone.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVForm_FRM.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/vcl/Dialogs.h"

namespace {

// ---- Root form

struct TLimits {
  TPoint min, max;
};
TLimits g_limits;  // what the next form answers; set before creating it

class TLimitedForm : public TOVForm {
  OV_CLASS(TLimitedForm, TOVForm)
 public:
  using TOVForm::TOVForm;
  // A 0 in either dimension means no limit from the form there; the cases below then expect the
  // constraint set on the form to stand.
  void FormMinInfo(TPoint& size) override { size = g_limits.min; }
  void FormMaxInfo(TPoint& size) override { size = g_limits.max; }
};

std::vector<QString> g_built;  // the resource builders in the order they ran
QSize g_sizeSeenByDescendant;

class TLeafForm : public TLimitedForm {
  OV_CLASS(TLeafForm, TLimitedForm)
 public:
  using TLimitedForm::TLimitedForm;
};

// Registered per class at namespace scope, so in place before the tests run. Creating a TLeafForm
// runs this builder and then its own.
const TFormResourceRegistration limitedResource(TLimitedForm::StaticClass(), [](TComponent&) {
  g_built.push_back(QStringLiteral("TLimitedForm"));
});
const TFormResourceRegistration leafResource(TLeafForm::StaticClass(), [](TComponent& form) {
  g_built.push_back(QStringLiteral("TLeafForm"));
  g_sizeSeenByDescendant = static_cast<TOVForm&>(form).size();
});

// A descendant whose own resource is missing.
int g_bareConstructed = 0;
class TBareForm : public TLimitedForm {
  OV_CLASS(TBareForm, TLimitedForm)
 public:
  // Counts as soon as the body runs; staying at 0 proves that Create looks for the resource before
  // it constructs the form.
  explicit TBareForm(TComponent* owner) : TLimitedForm(owner) { ++g_bareConstructed; }
};

// Completion that fails: the form must not be left behind.
int g_failingDestroyed = 0;
class TFailingForm : public TOVForm {
  OV_CLASS(TFailingForm, TOVForm)
 public:
  using TOVForm::TOVForm;
  ~TFailingForm() override { ++g_failingDestroyed; }

 protected:
  // Throws from a finished object: unlike a throw in the constructor, this leaves a whole form
  // that Create must destroy, which the counter in the destructor shows.
  void AfterConstruction() override {
    TOVForm::AfterConstruction();
    throw EInOutError(QStringLiteral("disk full"));
  }
};
// An empty builder is enough to get past the resource check, so creation reaches
// AfterConstruction.
const TFormResourceRegistration failingResource(TFailingForm::StaticClass(), [](TComponent&) {});

TEST(OVFormTest, SizeLimitsHoldWhenTheFormIsResized) {
  struct Case {
    const char* name;
    TLimits limits;
    TSizeConstraints constraints;
    QSize requested, expected;
  };
  // Take "min and max": 100 x 1000 against a range of 400 x 200 to 600 x 400 raises the width to
  // 400 and cuts the height to 400. In the first case the form names no minimum height, so the
  // constraint's 50 holds and the requested 20 becomes 50.
  const Case cases[] = {
      {"min width only keeps the system's min height", {{400, 0}, {0, 0}}, {0, 50, 0, 0}, {100, 20}, {400, 50}},
      {"min width, height free", {{400, 0}, {0, 0}}, {}, {100, 90}, {400, 90}},
      {"max both", {{0, 0}, {500, 300}}, {}, {900, 900}, {500, 300}},
      {"max height only keeps the system's max width", {{0, 0}, {0, 300}}, {0, 0, 700, 0}, {900, 900}, {700, 300}},
      {"min and max", {{400, 200}, {600, 400}}, {}, {100, 1000}, {400, 400}},
      {"no limits", {{0, 0}, {0, 0}}, {}, {120, 80}, {120, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_limits = c.limits;
    TLimitedForm* form = TOVForm::Create<TLimitedForm>(nullptr);
    form->SetConstraints(c.constraints);
    form->Show();
    form->SetBounds(10, 10, c.requested.width(), c.requested.height());
    EXPECT_EQ(form->size(), c.expected);
    // Goes around SetBounds, so the limits must be kept by the form's handling of the resize as
    // well.
    form->resize(c.requested);  // as the window system resizes it
    EXPECT_EQ(form->size(), c.expected);
    form->Free();
  }
}

TEST(OVFormTest, ResourcesApplyAncestorsFirstAndClosingFreesTheForm) {
  g_limits = {};
  g_built.clear();
  // A QPointer turns null when the form is destroyed, which lets the test tell a pending free from
  // a finished one.
  QPointer<TLeafForm> form = TOVForm::Create<TLeafForm>(nullptr);
  EXPECT_EQ(g_built, (std::vector<QString>{QStringLiteral("TLimitedForm"), QStringLiteral("TLeafForm")}));
  EXPECT_EQ(g_sizeSeenByDescendant, QSize(320, 114));  // the root form's resource came first
  EXPECT_EQ(form->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(form->font().pixelSize(), 11);

  EXPECT_FALSE(form->Shown());
  form->Show();
  EXPECT_TRUE(form->Shown());
  form->Close();
  ASSERT_TRUE(form);  // freed after the handler, not under it
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.isNull());
}

TEST(OVFormTest, FailedCreationsLeaveNoForm) {
  std::vector<QString> shown;
  // Answers the dialog, so no user is needed, and keeps its text for the count.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.push_back(dialog.Text);
    return mrOk;
  });
  try {
    TOVForm::Create<TBareForm>(nullptr);
    ADD_FAILURE() << "created without its resource";
  } catch (const EOVDfmResourceNotFound& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("could not be found for class TBareForm")));
  }
  EXPECT_EQ(g_bareConstructed, 0);
  EXPECT_EQ(shown.size(), 1u);

  EXPECT_THROW(TOVForm::Create<TFailingForm>(nullptr), EInOutError);
  EXPECT_EQ(g_failingDestroyed, 1);
}

// ---- Form controller and inner objects

struct IFirst : IUnknown {
  OV_INTERFACE_ID("{6A1E2B30-0001-4C7D-9E00-000000000001}")
  virtual int Which() = 0;
};

struct ISecond : IUnknown {
  OV_INTERFACE_ID("{6A1E2B30-0002-4C7D-9E00-000000000002}")
  virtual int Other() = 0;
};

struct TInnerLog {
  QStringList closed;
  QStringList destroyed;
  QStringList heard;
};

class TFirstInner : public TImplements<TOVFormInnerObject, IFirst> {
  OV_CLASS(TFirstInner, TOVFormInnerObject)
 public:
  TFirstInner(TOVOuterAggregationObject* controller, int which, TInnerLog& log)
      : TImplements(controller), m_which(which), m_log(log) {}
  ~TFirstInner() override { m_log.destroyed << QString::number(m_which); }
  int Which() override { return m_which; }
  void BeforeClose() override { m_log.closed << QString::number(m_which); }

 private:
  int m_which;
  TInnerLog& m_log;
};

// Offers IFirst as well, so a query on the controller has two candidates and must give 1 from the
// object added first, not 2.
class TBothInner : public TImplements<TOVFormInnerObject, IFirst, ISecond> {
  OV_CLASS(TBothInner, TOVFormInnerObject)
 public:
  TBothInner(TOVOuterAggregationObject* controller, TInnerLog& log) : TImplements(controller), m_log(log) {}
  ~TBothInner() override { m_log.destroyed << QStringLiteral("both"); }
  int Which() override { return 2; }
  int Other() override { return 22; }
  void BeforeClose() override { m_log.closed << QStringLiteral("both"); }

 private:
  TInnerLog& m_log;
};

// An inner object of an inner object: hears what its outer one passes on.
class TNestedInner : public TOVInnerAggregationObject {
  OV_CLASS(TNestedInner, TOVInnerAggregationObject)
 public:
  TNestedInner(TOVOuterAggregationObject* outer, TInnerLog& log) : TOVInnerAggregationObject(outer), m_log(log) {}
  void NotificationFromOuter(const QString& code, OleVariant& data) override { m_log.heard << code; }

 private:
  TInnerLog& m_log;
};

template <class I>
ComPtr<I> Ask(IUnknown* from) {
  ComPtr<I> result;
  EXPECT_EQ(from->QueryInterface(uuidof<I>(), result.OutPtr()), S_OK);
  return result;
}

// COM requires that asking one object for IUnknown gives the same pointer each time, so comparing
// these pointers compares objects, whichever interface the question started from.
ComPtr<IUnknown> Identity(IUnknown* from) { return Ask<IUnknown>(from); }

TEST(OVFormControlerTest, IsTheOneIdentityOfItsInnerObjects) {
  TInnerLog log;
  auto* controller = new TOVFormControler(nullptr);
  EXPECT_EQ(controller->RefCount(), 1);  // its self reference
  EXPECT_EQ(controller->GetInnerObjectsCount(), 1);  // the connection points
  EXPECT_EQ(controller->ControledForm(), nullptr);

  auto* first = new TFirstInner(controller, 1, log);
  auto* both = new TBothInner(controller, log);
  EXPECT_EQ(first->Controler(), controller);
  EXPECT_EQ(first->Connections().Count(), 0);

  // The outer object's own interfaces, then each inner object in the order added.
  IUnknown* outer = controller->GetUnknown();
  EXPECT_EQ(Ask<IFirst>(outer)->Which(), 1);
  EXPECT_EQ(Ask<ISecond>(outer)->Other(), 22);
  // An inner object sends IUnknown and what it lacks to its outer object.
  EXPECT_EQ(Identity(static_cast<IFirst*>(first)).get(), outer);
  EXPECT_EQ(Ask<ISecond>(static_cast<IFirst*>(first))->Other(), 22);
  EXPECT_EQ(Ask<IFirst>(static_cast<ISecond*>(both))->Which(), 2);  // its own comes first
  // Starts non-null, so the check for null afterwards proves that the failed query cleared it.
  void* none = &log;
  EXPECT_EQ(outer->QueryInterface(StringToGUID(QStringLiteral("{6A1E2B30-0003-4C7D-9E00-000000000003}")), &none),
            E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  // Every form is a connection point container; its points name the controller.
  ComPtr<IConnectionPointContainer> container = Ask<IConnectionPointContainer>(static_cast<IFirst*>(first));
  EXPECT_EQ(Identity(container.get()).get(), outer);
  const TGUID sinkIid = uuidof<ISecond>();
  controller->ConnectionPoints()->FixConnectionPoints()->CreateConnectionPoint(sinkIid, ckMulti, {});
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(sinkIid, point.Out()), S_OK);
  ComPtr<IConnectionPointContainer> pointContainer;
  ASSERT_EQ(point->GetConnectionPointContainer(pointContainer.Out()), S_OK);
  EXPECT_EQ(Identity(pointContainer.get()).get(), outer);

  // The one count: every interface counts on the controller.
  const int32_t before = controller->RefCount();
  {
    // The baseline may still contain the connection-point references taken above, so the test
    // compares against it and not against 1.
    ComPtr<IFirst> held = Ask<IFirst>(outer);
    EXPECT_EQ(controller->RefCount(), before + 1);
    EXPECT_EQ(first->Get_RefCount(), before + 1);
    EXPECT_EQ(both->Get_RefCount(), before + 1);
  }
  EXPECT_EQ(first->Get_RefCount(), before);
  point.Reset();
  // Container references count on the controller like its other interfaces; one left over would
  // spoil the count of 1 expected below.
  pointContainer.Reset();
  container.Reset();

  ComPtr<IUnknown> formsHold(outer);
  // The count falls to 1 and not to 0 because formsHold was taken first.
  controller->ClearSelfReference();
  EXPECT_EQ(controller->RefCount(), 1);
  EXPECT_TRUE(log.destroyed.isEmpty());
  formsHold.Reset();  // the last reference frees the controller with its inner objects
  EXPECT_EQ(log.destroyed, (QStringList{QStringLiteral("1"), QStringLiteral("both")}));
}

TEST(OVFormControlerTest, ClearingTheOnlyReferenceFreesTheController) {
  TInnerLog log;
  auto* controller = new TOVFormControler(nullptr);
  new TFirstInner(controller, 7, log);
  // Nothing else holds the controller, so this call deletes it with its inner object. The raw
  // pointer is dead afterwards, while the log on the stack survives to be read.
  controller->ClearSelfReference();
  EXPECT_EQ(log.destroyed, QStringList{QStringLiteral("7")});
}

TEST(OVFormControlerTest, OnlyTheCloseCodeReachesTheInnerObjects) {
  TInnerLog log;
  auto* controller = new TOVFormControler(nullptr);
  auto* first = new TFirstInner(controller, 1, log);
  new TBothInner(controller, log);
  // Hangs below the first inner object instead of the controller, so it would show whether that
  // one forwards the notification.
  new TNestedInner(first, log);

  OleVariant data(5);
  controller->NotifyInner(QStringLiteral("{00000000-1111-2222-3333-444444444444}"), data);
  EXPECT_TRUE(log.closed.isEmpty());
  EXPECT_TRUE(log.heard.isEmpty());  // not passed further either
  EXPECT_EQ(data.ToInteger(), 5);

  // Arrives as BeforeClose in the order of adding and does not reach the nested object's
  // NotificationFromOuter.
  controller->NotifyInnerOfClose();
  EXPECT_EQ(log.closed, (QStringList{QStringLiteral("1"), QStringLiteral("both")}));
  EXPECT_TRUE(log.heard.isEmpty());
  controller->ClearSelfReference();
}

}  // namespace
