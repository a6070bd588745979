#pragma once
// The messages between the client library and orvane-server: each a CBOR map
// after its length (4 bytes, big-endian). The client opens with a hello naming
// the server and the protocol version; then requests ("id", "call", "args")
// answered by replies ("id", "result"), and events ("event") from the server.

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QString>
#include <algorithm>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/OutValue.h"
#include "orvaneapi_export.h"

namespace orvane::remote {

inline constexpr char kServerName[] = "OrvaneOS20";
// Version 2 adds a commit's identifier (OACommit's fourth argument) and
// OACommitOutcome; version 3 a cursor's records packed (ReadRows); a server
// takes a client of version 1 and 2 too.
inline constexpr int kProtocolVersion = 3;
inline constexpr int kOldestProtocolVersion = 1;
// The largest message either side takes.
inline constexpr qsizetype kMaxMessage = 64 * 1024 * 1024;

ORVANEAPI_EXPORT QByteArray Frame(const QCborMap& message);

// Takes the bytes as they arrive and hands out whole messages, each checked:
// within the size limit, one whole CBOR map and nothing after it.
class ORVANEAPI_EXPORT MessageReader {
 public:
  enum Result { NeedMore, Message, Bad };
  void Append(const char* data, qsizetype size);
  Result Next(QCborMap& message, QString& reason);
  // The next message's bytes, not decoded yet (Decode does that).
  Result NextFrame(QByteArray& body, QString& reason);
  static Result Decode(const QByteArray& body, QCborMap& message, QString& reason);
  // From the length ahead alone: whether a whole message is there, or one too long.
  Result Ready() const;
  // The bytes held and not handed out.
  qsizetype Buffered() const { return m_buffer.size() - m_start; }
  // The largest message taken from now on (kMaxMessage unless set lower).
  void SetLimit(qsizetype bytes) { m_limit = std::min(bytes, kMaxMessage); }

 private:
  QByteArray m_buffer;
  qsizetype m_start = 0;
  qsizetype m_limit = kMaxMessage;
};

// The server's socket when none is named: $XDG_RUNTIME_DIR/orvane/OrvaneOS20.sock
// (the temporary folder without XDG_RUNTIME_DIR).
ORVANEAPI_EXPORT QString DefaultSocketPath();

// Whole writes and reads on a socket; false once it fails or closes.
ORVANEAPI_EXPORT bool WriteAll(int fd, const QByteArray& bytes);

// A value as it goes over the connection: [type, value]; texts and binaries
// as they are, the reserved values of none as they are.
QCborValue FieldToCbor(const OAField& field);
// The same as two values, type then value, appended to out (blocks of records).
void AppendField(const OAField& field, QCborArray& out);

// A cursor's records packed into bytes (little-endian): each its record id
// (4 bytes), version (8) and position (4), then its values, each its type
// (1 byte) and its value: 8 bytes for a double, currency or date, 4 for the
// other numbers, a text its length + 1 (4 bytes; 0 for none) and its UTF-8
// bytes, a binary its length (4) and bytes, nothing for a null.
ORVANEAPI_EXPORT void PackRecord(const OARecordValues& record, int32_t position, int32_t fields, QByteArray& out);
// One record from the bytes at offset (moved past it): its values into fields
// whose texts the arena holds; false for bytes that do not fit.
ORVANEAPI_EXPORT bool UnpackRecord(QByteArrayView bytes, qsizetype& offset, int32_t fields, int32_t& id,
                                   int64_t& version, int32_t& position, OAField* values, TextArena& texts,
                                   bool wideStrings);

// Reads the values of one message into fields whose texts the arena holds, in
// the library's string width; false for a value that does not fit its type.
bool FieldFromCbor(const QCborValue& value, OAField& field, TextArena& texts, bool wideStrings);
// The same from the type and the value as AppendField put them.
bool FieldFromCbor(const QCborValue& type, const QCborValue& value, OAField& field, TextArena& texts, bool wideStrings);

// The arguments of a request, read with their types checked.
class Args {
 public:
  explicit Args(const QCborArray& args) : m_args(args) {}
  qsizetype Size() const { return m_args.size(); }
  bool Int(qsizetype i, qint64& out) const;
  bool Int32(qsizetype i, int32_t& out) const;
  bool Text(qsizetype i, QString& out) const;  // a null text is CBOR null
  bool Texts(qsizetype i, QStringList& out) const;
  const QCborValue At(qsizetype i) const { return m_args.at(i); }

 private:
  const QCborArray& m_args;
};

}  // namespace orvane::remote
