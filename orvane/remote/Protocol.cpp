/*
 * Turns CBOR maps into length-prefixed frames and back, and carries field values in two forms:
 * CBOR type and value pairs, and packed little-endian records. Received bytes go into
 * MessageReader by Append; NextFrame then cuts off a body by its length and Decode parses it,
 * which Next does in one call. The reader keeps its buffer and the offset of the first byte not
 * handed out, so a frame may arrive in pieces. Writer and reader of each value form must treat a
 * type number alike, since nothing else in the bytes tells a value's layout.
 */
#include "orvane/remote/Protocol.h"

#include <QtCore/QCborStreamReader>
#include <QtCore/QDir>
#include <QtCore/QVarLengthArray>
#include <QtCore/QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "orvane/server/Server.h"

namespace orvane::remote {

// The length counts the body alone, not its own four bytes, as NextFrame expects. An empty map
// encodes to the one byte A0, so its frame is 00 00 00 01 A0.
QByteArray Frame(const QCborMap& message) {
  const QByteArray body = message.toCborValue().toCbor();
  QByteArray out(4, '\0');
  qToBigEndian(quint32(body.size()), out.data());
  return out + body;
}

void MessageReader::Append(const char* data, qsizetype size) {
  // What was handed out already goes before more is kept.
  if (m_start > 0 && m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
  } else if (m_start > (1 << 20)) {
    // Up to 1 MiB of used bytes may stay in front, stepped over by m_start. Once they are removed
    // the offset must return to 0, because the unread bytes now begin there.
    m_buffer.remove(0, m_start);
    m_start = 0;
  }
  m_buffer.append(data, size);
}

// Makes the same tests as NextFrame but copies nothing and leaves the offset alone. With a length
// of 6, nine buffered bytes give NeedMore and ten give Message.
MessageReader::Result MessageReader::Ready() const {
  if (m_buffer.size() - m_start < 4) return NeedMore;
  const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
  if (length == 0 || qsizetype(length) > m_limit) return Bad;
  return m_buffer.size() - m_start - 4 < qsizetype(length) ? NeedMore : Message;
}

MessageReader::Result MessageReader::NextFrame(QByteArray& body, QString& reason) {
  if (m_buffer.size() - m_start < 4) return NeedMore;
  const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
  // The limit is tested before the body is waited for, so a length that is too large is refused on
  // its four bytes, without buffering what follows. The offset stays put on Bad, so the reader
  // does not get past such a frame.
  if (length == 0 || qsizetype(length) > m_limit) {
    reason = QStringLiteral("a message of %1 bytes").arg(length);
    return Bad;
  }
  if (m_buffer.size() - m_start - 4 < qsizetype(length)) return NeedMore;
  // The body is a copy, so it stays valid when Append later clears or shifts the buffer.
  body = m_buffer.mid(m_start + 4, length);
  m_start += 4 + qsizetype(length);
  return Message;
}

MessageReader::Result MessageReader::Decode(const QByteArray& body, QCborMap& message, QString& reason) {
  QCborStreamReader reader(body);
  if (!reader.isMap()) {
    reason = QStringLiteral("a message that is not a map");
    return Bad;
  }
  const QCborValue value = QCborValue::fromCbor(reader);
  if (reader.lastError() != QCborError::NoError || !value.isMap()) {
    reason = QStringLiteral("a message that is not CBOR: %1").arg(reader.lastError().toString());
    return Bad;
  }
  // fromCbor stops after one item, so the offset shows whether anything follows. The body A0 A0
  // parses as an empty map at offset 1 of 2 and is refused.
  if (reader.currentOffset() != body.size()) {
    reason = QStringLiteral("bytes after a message");
    return Bad;
  }
  message = value.toMap();
  return Message;
}

// When Decode gives Bad the frame is already off the buffer, unlike a Bad for its length, which
// leaves it there.
MessageReader::Result MessageReader::Next(QCborMap& message, QString& reason) {
  QByteArray body;
  const Result result = NextFrame(body, reason);
  return result == Message ? Decode(body, message, reason) : result;
}

QString DefaultSocketPath() {
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty()) base = QDir::tempPath();
  return base + QStringLiteral("/orvane/") + QLatin1String(kServerName) + QStringLiteral(".sock");
}

// send may take only part of the bytes, so the loop goes on from where it stopped. After false a
// part may have gone out, and another frame on the same stream would not start at a boundary.
// EAGAIN, from a full non-blocking socket or a send timeout, counts as failure too.
bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    // MSG_NOSIGNAL makes a closed connection an error return; otherwise SIGPIPE could end the
    // process.
    const ssize_t n = ::send(fd, p, size_t(left), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

namespace {
// The type picks the union member to read. Unsigned values widen to 64 bits and stay positive:
// 0xFFFFFFFF goes out as 4294967295. A null string becomes CBOR null and so differs from an empty
// one, while a null binary and an empty one both become an empty byte array.
QCborValue ValueOf(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return qint64(f.value.asInt64);
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: return qint64(f.value.asUnsigned);
    case OA_TYPE_STRING:
      if (!f.value.asString) return QCborValue(nullptr);
      if (LibraryUsesWideStrings()) return QString::fromUtf16(static_cast<const char16_t*>(f.value.asString));
      return QString::fromUtf8(static_cast<const char*>(f.value.asString));
    case OA_TYPE_BINARY:
      return f.length > 0 && f.value.asBytes ? QByteArray(static_cast<const char*>(f.value.asBytes), f.length)
                                             : QByteArray();
    case OA_TYPE_NULL: return QCborValue(nullptr);
    default: return qint64(f.value.asInt);
  }
}
}  // namespace

QCborValue FieldToCbor(const OAField& f) { return QCborArray{f.type, ValueOf(f)}; }

void AppendField(const OAField& f, QCborArray& out) {
  out.append(f.type);
  out.append(ValueOf(f));
}

bool FieldFromCbor(const QCborValue& value, OAField& f, TextArena& texts, bool wide) {
  f = OAField{};
  if (!value.isArray() || value.toArray().size() != 2) return false;
  const QCborArray a = value.toArray();
  return FieldFromCbor(a.at(0), a.at(1), f, texts, wide);
}

// The field is reset first, so nothing of an earlier value remains. A false return can leave the
// type set without a value, so the field counts only after true.
bool FieldFromCbor(const QCborValue& typeValue, const QCborValue& v, OAField& f, TextArena& texts, bool wide) {
  f = OAField{};
  if (!typeValue.isInteger()) return false;
  const qint64 type = typeValue.toInteger();
  if (type < 0 || type > 64) return false;
  f.type = int32_t(type);
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY:
      // An integer is taken as well: 3 is read as 3.0.
      if (!v.isDouble() && !v.isInteger()) return false;
      f.value.asDouble = v.toDouble();
      return true;
    case OA_TYPE_DATE_TIME:
      if (!v.isInteger()) return false;
      f.value.asInt64 = v.toInteger();
      return true;
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
      // The range is checked before narrowing, since 4294967296 would otherwise wrap to 0.
      if (!v.isInteger() || v.toInteger() < 0 || v.toInteger() > 0xFFFFFFFFLL) return false;
      f.value.asUnsigned = uint32_t(v.toInteger());
      return true;
    case OA_TYPE_STRING:
      if (v.isNull()) return true;
      if (!v.isString()) return false;
      f.value.asString = wide ? static_cast<OAString>(texts.PutWide(v.toString()))
                              : static_cast<OAString>(texts.PutUtf8(v.toString()));
      return true;
    case OA_TYPE_BINARY: {
      if (!v.isByteArray()) return false;
      const QByteArray bytes = v.toByteArray();
      f.length = int32_t(bytes.size());
      f.value.asBytes = bytes.isEmpty() ? nullptr : texts.Put(bytes);
      return true;
    }
    case OA_TYPE_NULL: return v.isNull();
    default:
      if (!v.isInteger() || v.toInteger() < INT32_MIN || v.toInteger() > INT32_MAX) return false;
      f.value.asInt = int32_t(v.toInteger());
      return true;
  }
}

namespace {

template <typename T, class Bytes>
void PutLe(Bytes& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

// Checks the bytes left before it reads, and moves the offset only on success. The offset must not
// be beyond the end on entry.
template <typename T>
bool TakeLe(QByteArrayView bytes, qsizetype& at, T& value) {
  if (bytes.size() - at < qsizetype(sizeof(T))) return false;
  value = qFromLittleEndian<T>(bytes.data() + at);
  at += qsizetype(sizeof(T));
  return true;
}

}  // namespace

// The field count is not written, so UnpackRecord must be given the same one. The head takes 4 + 8
// + 4 = 16 bytes; a record of one 32-bit integer field takes 16 + 1 + 4 = 21.
void PackRecord(const OARecordValues& record, int32_t position, int32_t fields, QByteArray& packed) {
  // Gathered apart and added to packed in one piece: each addition to a QByteArray is a call.
  QVarLengthArray<char, 512> out;
  PutLe<int32_t>(out, record.recordId);
  PutLe<int64_t>(out, int64_t(record.version));
  PutLe<int32_t>(out, position);
  for (int32_t i = 0; record.values && i < fields; ++i) {
    const OAField& f = record.values[i];
    out.append(char(uint8_t(f.type)));
    switch (f.type) {
      case OA_TYPE_DOUBLE:
      case OA_TYPE_CURRENCY: PutLe<double>(out, f.value.asDouble); break;
      case OA_TYPE_DATE_TIME: PutLe<int64_t>(out, f.value.asInt64); break;
      case OA_TYPE_UNSIGNED:
      case OA_TYPE_UNSIGNED_LONG: PutLe<uint32_t>(out, f.value.asUnsigned); break;
      case OA_TYPE_STRING: {
        if (!f.value.asString) {
          PutLe<uint32_t>(out, 0);
          break;
        }
        if (LibraryUsesWideStrings()) {
          const QByteArray utf8 = QString::fromUtf16(static_cast<const char16_t*>(f.value.asString)).toUtf8();
          // Adding one keeps 0 free for a null text: "ab" is written as 3 and two bytes, an empty
          // text as 1 and none.
          PutLe<uint32_t>(out, uint32_t(utf8.size()) + 1);
          out.append(utf8.constData(), utf8.size());
        } else {
          const char* text = static_cast<const char*>(f.value.asString);
          const size_t n = std::strlen(text);
          PutLe<uint32_t>(out, uint32_t(n) + 1);
          out.append(text, qsizetype(n));
        }
        break;
      }
      case OA_TYPE_BINARY: {
        const int32_t n = f.length > 0 && f.value.asBytes ? f.length : 0;
        PutLe<uint32_t>(out, uint32_t(n));
        if (n) out.append(static_cast<const char*>(f.value.asBytes), n);
        break;
      }
      case OA_TYPE_NULL: break;
      default: PutLe<int32_t>(out, f.value.asInt); break;
    }
  }
  packed.append(out.constData(), out.size());
}

// After false the offset may have moved and some values may be filled, so neither is to be used.
bool UnpackRecord(QByteArrayView bytes, qsizetype& at, int32_t fields, int32_t& id, int64_t& version,
                  int32_t& position, OAField* values, TextArena& texts, bool wide) {
  if (!TakeLe(bytes, at, id) || !TakeLe(bytes, at, version) || !TakeLe(bytes, at, position)) return false;
  for (int32_t i = 0; i < fields; ++i) {
    OAField& f = values[i];
    f = OAField{};
    if (at >= bytes.size()) return false;
    // Widening through uint8_t keeps the byte positive: 200 stays 200 and is refused below, where
    // a signed char would give -56 and pass the test.
    f.type = int32_t(uint8_t(bytes[at++]));
    if (f.type > 64) return false;
    switch (f.type) {
      case OA_TYPE_DOUBLE:
      case OA_TYPE_CURRENCY:
        if (!TakeLe(bytes, at, f.value.asDouble)) return false;
        break;
      case OA_TYPE_DATE_TIME: {
        int64_t v = 0;
        if (!TakeLe(bytes, at, v)) return false;
        f.value.asInt64 = v;
        break;
      }
      case OA_TYPE_UNSIGNED:
      case OA_TYPE_UNSIGNED_LONG:
        if (!TakeLe(bytes, at, f.value.asUnsigned)) return false;
        break;
      case OA_TYPE_STRING: {
        uint32_t n = 0;
        if (!TakeLe(bytes, at, n)) return false;
        if (n == 0) break;
        // Here n is at least 1, so n - 1 cannot be negative; n = 3 asks for two more bytes.
        if (bytes.size() - at < qsizetype(n) - 1) return false;
        const QByteArrayView utf8 = bytes.sliced(at, qsizetype(n) - 1);
        at += qsizetype(n) - 1;
        f.value.asString = wide ? static_cast<OAString>(texts.PutWide(utf8)) : static_cast<OAString>(texts.Put(utf8));
        break;
      }
      case OA_TYPE_BINARY: {
        uint32_t n = 0;
        if (!TakeLe(bytes, at, n) || bytes.size() - at < qsizetype(n)) return false;
        f.length = int32_t(n);
        f.value.asBytes = n ? texts.Put(bytes.sliced(at, qsizetype(n))) : nullptr;
        at += qsizetype(n);
        break;
      }
      case OA_TYPE_NULL: break;
      default: {
        int32_t v = 0;
        if (!TakeLe(bytes, at, v)) return false;
        f.value.asInt = v;
        break;
      }
    }
  }
  return true;
}

// Nothing is converted: a double such as 3.0 is refused, and out keeps its value on failure.
bool Args::Int(qsizetype i, qint64& out) const {
  if (i >= m_args.size() || !m_args.at(i).isInteger()) return false;
  out = m_args.at(i).toInteger();
  return true;
}

bool Args::Int32(qsizetype i, int32_t& out) const {
  qint64 v = 0;
  if (!Int(i, v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

bool Args::Text(qsizetype i, QString& out) const {
  if (i >= m_args.size()) return false;
  const QCborValue v = m_args.at(i);
  if (v.isNull()) {
    out = QString();
    return true;
  }
  if (!v.isString()) return false;
  out = v.toString();
  return true;
}

// A null is refused here, though Text takes one. On a wrong element out already holds the texts
// before it.
bool Args::Texts(qsizetype i, QStringList& out) const {
  if (i >= m_args.size() || !m_args.at(i).isArray()) return false;
  out.clear();
  for (const QCborValue& v : m_args.at(i).toArray()) {
    if (!v.isString()) return false;
    out << v.toString();
  }
  return true;
}

}  // namespace orvane::remote
