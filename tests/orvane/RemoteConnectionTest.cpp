// What only a server process has: handles of one connection only, bad and
// random messages, events with replies, the socket's mode, packed records and
// connections past the peers' limit.

#include "RemoteFixture.h"

namespace remote_test {
namespace {

// A handle answers on the connection that made it only; another's is an invalid handle.
TEST_F(RemoteServerTest, HandlesBelongToTheirConnection) {
  // Two raw clients stand for two peers, so a handle number made by one can be sent over the other
  // as it is.
  RawClient a(SocketPath()), b(SocketPath());
  const qint64 serverA = a.Hello(), serverB = b.Hello();
  ASSERT_GT(serverA, 0);
  ASSERT_GT(serverB, 0);
  const auto [session, root] = a.LogOn(serverA, "admin", "S3cret!");
  ASSERT_GT(session, 0);
  const qint64 site = a.Call(QStringLiteral("OAGetClassID"), {session, "BOSite"})->at(0).toInteger();
  EXPECT_GT(site, 0);
  // The number is valid on a's connection, yet b gets the answer for an invalid handle, not a's
  // class id.
  EXPECT_EQ(b.Call(QStringLiteral("OAGetClassID"), {session, "BOSite"})->at(0).toInteger(), OA_INVALID_CLASS_ID);
  EXPECT_EQ(b.Call(QStringLiteral("OAStartTransaction"), {root, OA_TRN_READ_WRITE, "x"})->at(0).toInteger(), 0);
  // A refused release must also leave a's session alone, which the last call of this test
  // confirms: it still answers with the same class id.
  EXPECT_EQ(b.Call(QStringLiteral("OAReleaseSession"), {session})->at(0).toInteger(), OA_INVALID_HANDLE);
  // A handle of another kind of this connection is none either.
  EXPECT_EQ(a.Call(QStringLiteral("OAGetFlags"), {session})->at(0).toInteger(), 0);
  EXPECT_EQ(a.Call(QStringLiteral("OAGetClassID"), {session, "BOSite"})->at(0).toInteger(), site);
}

// A message that does not check ends its connection, with the reason logged; others go on.
TEST_F(RemoteServerTest, BadMessagesEndTheirConnectionOnly) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  // Puts a big-endian length of four bytes before a body that may be anything: three bytes ff go
  // out as 00 00 00 03 ff ff ff. Frame takes a map, so it cannot build the bodies that are no map.
  auto framed = [](const QByteArray& body) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(body.size()), out.data());
    return out + body;
  };
  // These three are well framed maps with an id, so that what fails is the call's name or its
  // arguments and not the framing.
  QCborMap unknownCall, wrongTypes, noArgs;
  unknownCall[QStringLiteral("id")] = 1;
  unknownCall[QStringLiteral("call")] = QStringLiteral("system");
  unknownCall[QStringLiteral("args")] = QCborArray{"rm -rf /"};
  wrongTypes[QStringLiteral("id")] = 1;
  wrongTypes[QStringLiteral("call")] = QStringLiteral("OAGetClassID");
  // The call takes a session handle and then a class name; here a text stands for the handle and a
  // number for the name.
  wrongTypes[QStringLiteral("args")] = QCborArray{"not a handle", 3};
  noArgs[QStringLiteral("id")] = 1;
  noArgs[QStringLiteral("call")] = QStringLiteral("OAGetClassID");
  // With greet set, a good hello comes first, so the bad bytes meet an established connection. The
  // wrong hello has to be the first message itself and goes without.
  const struct {
    const char* what;
    QByteArray bytes;
    bool greet;
  } cases[] = {
      {"a wrong hello", orvane::remote::Frame(QCborMap{{QStringLiteral("hello"), QStringLiteral("Other")}}), false},
      {"an oversized length", QByteArray::fromHex("7fffffff00"), true},
      {"a zero length", QByteArray::fromHex("00000000"), true},
      {"no CBOR", framed("\xff\xff\xff"), true},
      {"an array, not a map", framed(QCborValue(QCborArray{1, 2}).toCbor()), true},
      {"bytes after the map", framed(QCborValue(QCborMap{{1, 2}}).toCbor() + "x"), true},
      {"an unknown call", orvane::remote::Frame(unknownCall), true},
      {"arguments of other types", orvane::remote::Frame(wrongTypes), true},
      {"no arguments", orvane::remote::Frame(noArgs), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient raw(SocketPath());
    if (c.greet) ASSERT_GT(raw.Hello(), 0);
    ASSERT_TRUE(raw.Send(c.bytes));
    // Reads past other messages until one carries an error or none comes. After that nothing more
    // may arrive, since a bad message ends the connection.
    std::optional<QCborMap> answer;
    while ((answer = raw.Receive()) && !answer->contains(QStringLiteral("error"))) {
    }
    EXPECT_FALSE(raw.Receive()) << "the connection ended";
    EXPECT_EQ(OAGetClassID(admin, "BOSite"), OAGetClassID(admin, "BOSite"));
    EXPECT_GT(OAGetClassID(admin, "BOSite"), 0) << "the good client goes on";
  }
}

// A server's event that comes in the same bytes as a call's reply reaches its
// session at once, not only when more comes over the socket.
TEST(RemoteConnectionTest, AnEventReadWithAReplyIsDeliveredWithoutAnotherCall) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fake.sock")));
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Zeroed, because the path is copied below without its terminator and the zeros after it provide
  // one.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Listening starts before the thread and before the client opens its connection, so the connect
  // finds a queue even when accept is not reached yet.
  ASSERT_EQ(::listen(listening, 1), 0);
  // The session's number on the server's side. It differs from the local handle on purpose: the
  // event arrives under 55 and must reach the callback registered for the local handle.
  constexpr qint64 kRemoteSession = 55;
  // The fake server needs a thread of its own, as the client's opening and its call both wait for
  // answers from it.
  std::thread server([&] {
    const int fd = ::accept(listening, nullptr, nullptr);
    orvane::remote::MessageReader reader;
    char buffer[4096];
    // Takes a message already buffered before it reads again, since one recv may bring several
    // messages or only part of one. Gives nothing once the peer has closed or the read fails.
    auto receive = [&]() -> std::optional<QCborMap> {
      for (;;) {
        QCborMap message;
        QString reason;
        if (reader.Next(message, reason) == orvane::remote::MessageReader::Message) return message;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        reader.Append(buffer, n);
      }
    };
    QCborMap hello;
    hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
    hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
    hello[QStringLiteral("server")] = 1;
    if (receive()) orvane::remote::WriteAll(fd, orvane::remote::Frame(hello));
    if (const auto request = receive()) {
      QCborMap reply, event;
      // The reply repeats the request's id, by which a caller can tell whose answer it is.
      reply[QStringLiteral("id")] = request->value(QStringLiteral("id"));
      reply[QStringLiteral("result")] = QCborArray{0};
      // An event is an array of the session, the type, the code and the values, each value a pair
      // of type and content. The log shows this one as type:7:x.
      event[QStringLiteral("event")] =
          QCborArray{kRemoteSession, ovapievServerEvent, 7, QCborArray{QCborArray{OA_TYPE_STRING, "x"}}};
      // One write for both frames is the point of the test: the client can then read the event
      // together with the reply. Two writes could arrive apart, and the second would wake the
      // reader by itself.
      orvane::remote::WriteAll(fd, orvane::remote::Frame(reply) + orvane::remote::Frame(event));
    }
    // Keeps the connection open and silent. Closing here would give the client something more to
    // read, which could bring the event out and hide that it was stuck.
    receive();  // until the client goes
    ::close(fd);
  });
  int32_t error = 0;
  auto connection = orvane::remote::Connection::Open(QString::fromLocal8Bit(path), error);
  ASSERT_TRUE(connection) << error;
  const OAHandle local = OAHandle(0x7eed0001);
  CallbackLog log;
  // The callback and the session's mapping must both be in place before the call, because the
  // event follows directly on that call's reply.
  orvane::EmbeddedServer::Instance().Events().Register(local, &CallbackLog::Callback, &log);
  connection->MapSession(kRemoteSession, local);
  const auto result = connection->Call(QStringLiteral("OAGetClassID"), {});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->at(0).toInteger(), 0);
  EXPECT_EQ(log.WaitFor(1), QStringList{QStringLiteral("%1:7:x").arg(ovapievServerEvent)})
      << "the event stayed in the connection's buffer";
  // The registration holds a pointer to log, a local of this test, so it has to go before log
  // does.
  orvane::EmbeddedServer::Instance().Events().Unregister(local);
  // The order matters: the server thread sits in its last receive until the client's end closes,
  // so joining it first would wait forever.
  connection.reset();
  server.join();
  ::close(listening);
}

// 10 000 mutated and random messages, each on a connection of its own that
// the client ends after it: the server answers or drops each, and a good client
// beside them keeps working.
TEST_F(RemoteServerTest, MutatedAndRandomMessagesNeverStopTheServer) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const int32_t site = OAGetClassID(admin, "BOSite");
  std::vector<QByteArray> seeds;
  // Stores a well formed request as a seed. Edits of a valid message get further into the server's
  // decoding than pure noise, which mostly fails at the length or the CBOR.
  auto request = [&](const char* call, const QCborArray& args) {
    QCborMap m;
    m[QStringLiteral("id")] = 7;
    m[QStringLiteral("call")] = QString::fromLatin1(call);
    m[QStringLiteral("args")] = args;
    seeds.push_back(orvane::remote::Frame(m));
  };
  request("OAGetAvailableMetas", {1});
  request("OASearchMeta", {1, "Orvane", "2_008"});
  request("OACreateSession", {1, "admin", "S3cret!", "plan01", 2, ""});
  request("OAGetValues", {5, QCborArray{"code", "siteP.code"}});
  request("OACreateObject", {3, "BOSite", QCborArray{QCborArray{"code", QCborArray{OA_TYPE_STRING, "x"}}}});
  request("OACreateCursor", {3, "BOSite", QCborArray{"code"}, QCborValue(nullptr),
                             QCborMap{{QStringLiteral("filter"), QCborMap{{QStringLiteral("k"), 3}}}}});
  request("ReadBlock", {9, 100});
  request("OACommit", {3, 0, 1});
  QCborMap hello;
  hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
  hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
  const QByteArray greeting = orvane::remote::Frame(hello);

  // A fixed seed gives the same messages on each run, so the number printed with a failure leads
  // back to the same bytes.
  std::mt19937 random(20261219);
  int answered = 0, dropped = 0;
  for (int i = 0; i < 10000; ++i) {
    QByteArray bytes;
    if (i % 10 == 0) {
      // From 0 to 63 bytes; with 0 the message is only the greeting, as the multiples of ten are
      // even and so are greeted below.
      bytes.resize(qsizetype(random() % 64));
      for (char& c : bytes) c = char(random());
    } else {
      bytes = seeds[random() % seeds.size()];
      const int edits = 1 + int(random() % 4);
      for (int e = 0; e < edits; ++e) {
        // A position within the present size, so the bytes must not be empty here. An edit in the
        // first four bytes changes the announced length, and the server may then wait for bytes
        // that never come until the client finishes.
        const qsizetype at = qsizetype(random() % quint32(bytes.size()));
        switch (random() % 4) {
          case 0: bytes[at] = char(random()); break;
          case 1: bytes.truncate(at); break;
          case 2: bytes.insert(at, char(random())); break;
          // Flips a single bit, so the byte surely changes, while a random byte may happen to
          // equal the old one.
          default: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
        }
        // Truncating at 0 leaves nothing, and the next edit would divide by zero in taking its
        // position. Standing after the switch, this break leaves the loop of edits.
        if (bytes.isEmpty()) break;
      }
    }
    RawClient raw(SocketPath());
    ASSERT_TRUE(raw.connected) << "message " << i;
    // Odd messages go without a greeting, so a mutated request is then the first thing the server
    // reads on that connection.
    if (i % 2 == 0) raw.Send(greeting);
    raw.Send(bytes);
    raw.Finish();
    // One message of whatever kind counts as an answer, the reply to the greeting included.
    bool anything = false;
    while (raw.Receive()) anything = true;
    (anything ? answered : dropped)++;
    if (i % 500 == 0) ASSERT_EQ(OAGetClassID(admin, "BOSite"), site) << "after message " << i;
  }
  EXPECT_EQ(OAGetClassID(admin, "BOSite"), site);
  // Both counts must be above zero, or the mix would have tried only one of the two outcomes.
  EXPECT_GT(answered, 0);
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// The socket is its owner's only; a folder the server makes for it is too,
// and a folder it did not make (a shared one, 1777) keeps its mode.
TEST_F(RemoteServerTest, TheSocketIsPrivateAndAFolderNotItsOwnKeepsItsMode) {
  // The mask keeps the sticky bit, without which 01777 would read as 0777. A path that cannot be
  // examined gives -1, which equals none of the expected modes.
  auto mode = [](const QString& path) {
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
  };
  const QString shared = m_dir.filePath(QStringLiteral("shared"));
  ASSERT_TRUE(QDir().mkpath(shared));
  // Set explicitly, as the mode of a folder just made depends on the umask.
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  // Neither made nor made/run exists yet, so the server has to create two levels; the mode of both
  // is checked at the end.
  const QString made = m_dir.filePath(QStringLiteral("made/run"));
  for (const QString& socket : {shared + QStringLiteral("/x.sock"), made + QStringLiteral("/x.sock")}) {
    SCOPED_TRACE(socket.toStdString());
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(ORVANE_SERVER_PATH), {QStringLiteral("--socket"), socket});
    ASSERT_TRUE(server.waitForStarted(5000));
    // A started process need not be listening yet, so the loop tries to connect until it succeeds
    // or 10 seconds are over.
    QElapsedTimer waited;
    waited.start();
    while (!RawClient(socket).connected && waited.elapsed() < 10000) QThread::msleep(20);
    EXPECT_EQ(mode(socket), 0600);
    server.terminate();
    EXPECT_TRUE(server.waitForFinished(10000));
  }
  EXPECT_EQ(mode(shared), 01777) << "not the server's to change";
  EXPECT_EQ(mode(made), 0700);
  EXPECT_EQ(mode(m_dir.filePath(QStringLiteral("made"))), 0700);
}

// Clients that all connect at once from one peer: one past the peer's
// connections not logged on waits for a slot, and is served as soon as one
// of them logs on.
TEST_F(RemoteServerTest, AConnectionPastItsPeersLimitWaitsForALogonInsteadOfBeingRefused) {
  StopServer();
  StartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("2")});
  QThread::msleep(200);  // the start's probes are gone
  // These two fill the limit of 2. Both get their hello answered before the third connects, so it
  // is certain which one has to wait.
  RawClient first(SocketPath()), second(SocketPath());
  const qint64 server = first.Hello();
  ASSERT_GT(server, 0);
  ASSERT_GT(second.Hello(), 0);
  RawClient third(SocketPath());
  // Only sends the hello: waiting for the answer here would block, since it comes after the first
  // client's logon.
  third.SendHello();
  EXPECT_FALSE(third.Readable(300)) << "it waits, neither answered nor closed";
  // The logon takes the first client out of the count, from 2 to 1, and the hello the third sent
  // earlier is answered without being sent again.
  ASSERT_GT(first.LogOn(server, "planner", "plan").first, 0);
  const qint64 thirdServer = third.HelloAnswer();
  ASSERT_GT(thirdServer, 0) << "served once the first logged on";
  EXPECT_GT(third.LogOn(thirdServer, "planner", "plan").first, 0);
}

// A cursor's records packed for the connection come back as they were, each
// type (texts in either width, none, empty binaries among them); bytes cut
// short anywhere, or a type past the known ones, do not unpack.
TEST(RemoteProtocolTest, PackedRecordsCarryEveryTypeAndRefuseCutBytes) {
  // The leading zero shows a binary that is handled as a terminated text: it would come back empty
  // instead of with 3 bytes.
  const char bytes[] = {0, 1, 2};
  OAField in[10]{};
  in[0].type = OA_TYPE_DOUBLE;
  in[0].value.asDouble = -2.5;
  in[1].type = OA_TYPE_CURRENCY;
  in[1].value.asDouble = 1e12;
  in[2].type = OA_TYPE_DATE_TIME;
  in[2].value.asInt64 = -62135596800000LL;
  in[3].type = OA_TYPE_UNSIGNED;
  in[3].value.asUnsigned = 0xFFFFFFFFu;
  in[4].type = OA_TYPE_STRING;
  in[4].value.asString = "Zürich";
  in[5].type = OA_TYPE_STRING;  // none
  in[6].type = OA_TYPE_BINARY;
  in[6].value.asBytes = bytes;
  in[6].length = 3;
  in[7].type = OA_TYPE_BINARY;  // empty
  in[8].type = OA_TYPE_NULL;
  in[9].type = OA_TYPE_INTEGER;
  in[9].value.asInt = INT32_MIN;
  // The version needs more than 32 bits; cut to 32 it would come back as 3.
  const OARecordValues record{77, in, (int64_t(1) << 40) + 3};
  QByteArray packed;
  // The same record twice in one buffer, at positions 12 and 13, so that unpacking the first must
  // leave the offset exactly at the start of the second.
  orvane::remote::PackRecord(record, 12, 10, packed);
  orvane::remote::PackRecord(record, 13, 10, packed);
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    orvane::TextArena texts;
    OAField out[10]{};
    qsizetype at = 0;
    for (int32_t position : {12, 13}) {
      int32_t id = 0, pos = 0;
      int64_t version = 0;
      ASSERT_TRUE(orvane::remote::UnpackRecord(packed, at, 10, id, version, pos, out, texts, wide));
      EXPECT_EQ(id, 77);
      EXPECT_EQ(version, (int64_t(1) << 40) + 3);
      EXPECT_EQ(pos, position);
      for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i].type, in[i].type) << i;
      EXPECT_EQ(out[0].value.asDouble, -2.5);
      EXPECT_EQ(out[1].value.asDouble, 1e12);
      EXPECT_EQ(out[2].value.asInt64, -62135596800000LL);
      EXPECT_EQ(out[3].value.asUnsigned, 0xFFFFFFFFu);
      const QString text = wide ? QString::fromUtf16(static_cast<const char16_t*>(out[4].value.asString))
                                : QString::fromUtf8(static_cast<const char*>(out[4].value.asString));
      EXPECT_EQ(text, QStringLiteral("Zürich"));
      // No text stays a null pointer and does not turn into an empty text.
      EXPECT_EQ(out[5].value.asString, nullptr);
      ASSERT_EQ(out[6].length, 3);
      EXPECT_EQ(QByteArray(static_cast<const char*>(out[6].value.asBytes), 3), QByteArray(bytes, 3));
      EXPECT_EQ(out[7].length, 0);
      EXPECT_EQ(out[9].value.asInt, INT32_MIN);
    }
    // Both records together use up the buffer, with no byte left over.
    EXPECT_EQ(at, packed.size());
  }
  orvane::TextArena texts;
  OAField out[10]{};
  // The two records hold the same values and differ only in position, so half the buffer is taken
  // as one whole record.
  const qsizetype one = packed.size() / 2;
  // Runs from no bytes at all to one byte short. The full length is left out, because it would
  // unpack.
  for (qsizetype cut = 0; cut < one; ++cut) {
    qsizetype at = 0;
    int32_t id, pos;
    int64_t version;
    EXPECT_FALSE(orvane::remote::UnpackRecord(QByteArrayView(packed).first(cut), at, 10, id, version, pos, out, texts,
                                              false))
        << cut;
  }
  QByteArray badType = packed.left(one);
  // The id, version and position ahead take 4 + 8 + 4 bytes, so byte 16 is the first field's type.
  // The record is otherwise whole, so only the unknown type can make it fail.
  badType[16] = char(200);
  qsizetype at = 0;
  int32_t id, pos;
  int64_t version;
  EXPECT_FALSE(orvane::remote::UnpackRecord(badType, at, 10, id, version, pos, out, texts, false));
}

}  // namespace
}  // namespace remote_test
