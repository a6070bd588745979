// The signal model made on the server and read back: one signal of each
// class, with its limits converted both ways.

#include "plugins/signaladministration/OVServerSignals.h"
#include "tests/data/SessionFixture.h"

namespace {

class ServerSignalsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    session = Session(QStringLiteral("planner"), kPlannerPassword);
    ASSERT_TRUE(session->CheckConnected());
  }
  void TearDown() override {
    // Members are destroyed with the fixture object, after TearDown, so the session is released by
    // hand before the base class takes its part down.
    session.Reset();
    SessionFixture::TearDown();
  }
  // The session's signals read back, by server id.
  std::map<int32_t, std::unique_ptr<TOVSADSignal>> ReadBack() {
    TOVSignalReadContext context;
    // The answer carries the id that was asked for, so a caption of m15029 shows which message was
    // looked up.
    context.message = [](int32_t id) { return QStringLiteral("m%1").arg(id); };
    context.objectText = [](int32_t id) { return id == 21 ? QStringLiteral("North") : id == 30 ? QStringLiteral("W1") : QString(); };
    context.format = [](double v) { return QString::number(v); };
    context.currency = QStringLiteral("$");
    // The loop below walks the session's id list, which is refreshed first so that signals just
    // created are in it.
    session->RefreshSignalIDs();
    std::map<int32_t, std::unique_ptr<TOVSADSignal>> out;
    for (int32_t i = 0; i < session->Get_SignalIDCount(); ++i) {
      const ComPtr<IOVSignal> server = session->FindSignal(session->Get_SignalIDs(i));
      // A signal that is not found, or for which the reader answers null, is left out of the map
      // without a failure; the size check in the test notices it.
      if (std::unique_ptr<TOVSADSignal> s = server ? ReadServerSignal(*server, context) : nullptr)
        out.emplace(s->ServerID, std::move(s));
    }
    return out;
  }

  ComPtr<TOVSessionInterface> session;
};

TEST_F(ServerSignalsTest, EachClassOfSignalComesBackAsItWasMade) {
  TOVEngineSignal engine;
  engine.SignalType = 28;
  engine.Engine = SignalEnginePlanning;
  engine.Priority = 3;
  engine.Paused = true;

  TOVHorizonSignal lateness;  // two days late, by the site's items
  lateness.SignalType = 3;
  lateness.Horizon = 1209600;
  lateness.ObjectID = 21;
  lateness.SetMaxKind(SignalLimitValue);
  // The limit counts days here: 2 goes to the server as 2 * 86400 = 172800 seconds and is divided
  // again when read.
  lateness.MaxValue = 2;
  lateness.Comment = QStringLiteral("two days");
  lateness.Priority = 1;
  lateness.SetCheckInterval(900);

  TOVHorizonSignal value;  // the warehouse's inventory value above 1250.5
  value.SignalType = 20;
  value.ObjectID = 30;
  value.SetMaxKind(SignalLimitValue);
  value.MaxValue = 1250.5;
  value.Priority = 2;

  TOVBucketSignal load;  // the site's production resources under 85 % a week
  load.SignalType = 23;
  load.ObjectID = 21;
  load.BucketType = 2;
  load.SetMinKind(SignalLimitValue);
  load.MinValue = 85;
  load.Priority = 2;

  TOVDBHorizonSignal storage;
  storage.SignalType = 24;
  storage.ObjectID = 21;
  storage.Horizon = 86400 * 3;
  storage.Priority = 1;

  // Pointers to the locals are passed so that the ServerID set by CreateServerSignal stays in
  // them; the lookups below use it as their key.
  for (TOVSADSignal* s : std::initializer_list<TOVSADSignal*>{&engine, &lateness, &value, &load, &storage}) {
    CreateServerSignal(*session, *s);
    EXPECT_GT(s->ServerID, 0) << BuildSignalName(*s).toStdString();
  }
  std::map<int32_t, std::unique_ptr<TOVSADSignal>> read = ReadBack();
  // Stops the test if a signal is missing, as the at() calls below would throw for its id.
  ASSERT_EQ(read.size(), 5u);

  auto& e = dynamic_cast<TOVEngineSignal&>(*read.at(engine.ServerID));
  EXPECT_EQ(e.Engine, SignalEnginePlanning);
  EXPECT_EQ(e.EngineCaption, QStringLiteral("m15029"));
  EXPECT_TRUE(e.Paused);
  EXPECT_EQ(e.Priority, 3);

  auto& l = dynamic_cast<TOVHorizonSignal&>(*read.at(lateness.ServerID));
  // The cast to a reference also accepts a derived class, so typeid pins the exact one.
  EXPECT_EQ(typeid(l), typeid(TOVHorizonSignal));
  EXPECT_EQ(l.Horizon, 1209600);
  EXPECT_EQ(l.MaxKind(), SignalLimitValue);
  EXPECT_DOUBLE_EQ(l.MaxValue, 2) << "two days as seconds and back";
  EXPECT_EQ(l.UnitText, QStringLiteral("d"));
  EXPECT_EQ(l.ObjectText, QStringLiteral("North"));
  EXPECT_EQ(l.Comment, QStringLiteral("two days"));
  EXPECT_EQ(l.CheckInterval(), 900);
  EXPECT_FALSE(l.Paused);

  auto& v = dynamic_cast<TOVHorizonSignal&>(*read.at(value.ServerID));
  EXPECT_DOUBLE_EQ(v.MaxValue, 1250.5) << "money unchanged";
  EXPECT_EQ(v.UnitText, QStringLiteral("$"));

  auto& b = dynamic_cast<TOVBucketSignal&>(*read.at(load.ServerID));
  EXPECT_EQ(b.BucketType, 2);
  EXPECT_EQ(b.MinKind(), SignalLimitValue);
  // 0.85 has no exact binary form, hence a comparison that allows a few units in the last place.
  EXPECT_DOUBLE_EQ(b.MinValue, 85) << "85 % as 0.85 and back";
  EXPECT_EQ(b.UnitText, QStringLiteral("%"));

  auto& d = dynamic_cast<TOVDBHorizonSignal&>(*read.at(storage.ServerID));
  EXPECT_EQ(typeid(d), typeid(TOVDBHorizonSignal));
  EXPECT_EQ(d.Horizon, 86400 * 3);
  EXPECT_EQ(d.ObjectText, QStringLiteral("North"));
}

TEST_F(ServerSignalsTest, ASignalWithoutAServerNameIsNotMade) {
  // An object of the base class stands for no kind of signal the server knows. Creating it must
  // neither throw nor assign an id, so ServerID reads -1 and the server's list stays empty.
  TOVSADSignal none;
  CreateServerSignal(*session, none);
  EXPECT_EQ(none.ServerID, -1);
  EXPECT_TRUE(ReadBack().empty());
}

}  // namespace
