// Streams and the component stream.
//
// - `Streams.h`: `TStream` (`ReadBuffer`/`WriteBuffer` raise "Stream read error"/"Stream write error", `Seek` with
//   `soFromBeginning`/`soFromCurrent`/`soFromEnd`, `CopyFrom`), `TMemoryStream`, `TFileStream` (fmCreate,
//   fmOpen...; share modes accepted, not enforced; "Cannot create file ..."/"Cannot open file ..." as
//   `EFCreateError`/ `EFOpenError`), `TStringStream` (UTF-8). `Filer.h`: `TWriter`/`TReader` of the project's own
//   value stream (a type byte, then the value little-endian; integers in the smallest of 8 to 64 bits; texts UTF-8
//   with a 32-bit length; lists and sets up to an end marker). A component stream is a signature, the class and
//   component names and (name, value) pairs: the published properties registered for the class and its ancestors
//   (`RegisterPublishedProperties`, values as variants, enumerations as identifiers, defaults left out, sub-objects
//   as "Sub.Name"; a descendant that publishes an ancestor's property again, with another default, takes its place)
//   and what `TPersistent::DefineProperties` adds (`DefineProperty`, `DefineBinaryProperty`: a 32-bit byte count
//   and the bytes). `TStream::ReadComponent(nullptr)` makes the registered class the stream names. A wrong, unknown
//   or missing value raises `EReadError` naming what was expected; lengths are checked against the stream.
//   `FilerText.h`: the text form of one value as a form's text shows it (`(True, 2, 'it''s', 1.5)`, `[a, b]`,
//   `{0A}`, suffixes s, c, d for single, currency and date values), written from and read into the value stream.
//   Children: after its properties' end marker a component stream holds the children that `GetChildren`(proc, root)
//   gives (root: the component the stream was written for), each a component stream of its own, then an end marker.
//   `TWinControl` gives its child controls that root owns. Reading makes each child of the registered class with
//   the root as owner, gives it the component it was nested in through `SetParentComponent` when it `HasParent` (a
//   control takes it as its parent), names it when the stream names it, then calls its virtual `ReadState` (the
//   base: `TReader::ReadData`, the properties, then the children; `TReader::Parent` is the component whose children
//   are read); a child that fails to read is freed again. Children are loaded with the root and get `Loaded` with
//   it. `SetChildOrder` and `GetParentComponent` complete the protocol; the stream has no inherited components, so
//   the reader places no child by position.

#include "platform/vcl/Streams.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/Filer.h"

namespace {

int64_t NewPosition(int64_t current, int64_t size, int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? current : size;
  const int64_t position = base + offset;
  if (position < 0) throw EStreamError(QStringLiteral("Cannot seek before the start of the stream"));
  return position;
}

}  // namespace

// ---- TStream

int64_t TStream::Size() {
  const int64_t position = Position();
  const int64_t size = Seek(0, soFromEnd);
  Seek(position, soFromBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError(QStringLiteral("Stream size cannot be changed")); }

void TStream::ReadBuffer(void* buffer, int32_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(QStringLiteral("Stream write error"));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  constexpr int32_t chunk = 64 * 1024;
  QByteArray buffer(int(std::min<int64_t>(count, chunk)), Qt::Uninitialized);
  for (int64_t left = count; left > 0;) {
    const int32_t n = int32_t(std::min<int64_t>(left, chunk));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.constData(), n);
    left -= n;
  }
  return count;
}

void TStream::WriteComponent(TComponent& component) { TWriter(*this).WriteComponent(component); }

TComponent* TStream::ReadComponent(TComponent* instance) { return TReader(*this).ReadComponent(instance); }

// ---- TMemoryStream

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
  const int64_t n = std::clamp<int64_t>(m_data.size() - m_position, 0, std::max(count, 0));
  if (n > 0) std::memcpy(buffer, m_data.constData() + m_position, size_t(n));
  m_position += n;
  return int32_t(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int64_t end = m_position + count;
  if (end > m_data.size()) m_data.resize(end, '\0');
  std::memcpy(m_data.data() + m_position, buffer, size_t(count));
  m_position = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  m_position = NewPosition(m_position, m_data.size(), offset, origin);
  return m_position;
}

void TMemoryStream::SetSize(int64_t size) {
  m_data.resize(std::max<int64_t>(size, 0), '\0');
  m_position = std::min<int64_t>(m_position, m_data.size());
}

void TMemoryStream::Clear() {
  m_data.clear();
  m_position = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const int64_t size = stream.Size();
  SetSize(size);
  m_position = 0;
  if (size > 0) stream.ReadBuffer(m_data.data(), int32_t(size));
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(m_data.constData(), int32_t(m_data.size())); }

void TMemoryStream::SaveToFile(const QString& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// ---- TFileStream

TFileStream::TFileStream(const QString& fileName, uint16_t mode) : m_fileName(fileName), m_file(fileName) {
  if ((mode & fmCreate) == fmCreate) {
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
      throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, m_file.errorString()));
    return;
  }
  QIODevice::OpenMode openMode;
  switch (mode & 0x3) {
    // Qt's write-only mode would empty the file.
    case fmOpenWrite:
      openMode = QIODevice::ReadWrite;
      m_writeOnly = true;
      break;
    case fmOpenReadWrite: openMode = QIODevice::ReadWrite; break;
    default: openMode = QIODevice::ReadOnly; break;
  }
  // Opening never makes a file.
  if (!m_file.exists() || !m_file.open(openMode | QIODevice::ExistingOnly))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(fileName, m_file.exists() ? m_file.errorString() : QStringLiteral("No such file")));
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  if (m_writeOnly) return 0;
  const qint64 n = m_file.read(static_cast<char*>(buffer), std::max(count, 0));
  return n < 0 ? 0 : int32_t(n);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  if (!m_file.isWritable()) return 0;
  const qint64 n = m_file.write(static_cast<const char*>(buffer), std::max(count, 0));
  return n < 0 ? 0 : int32_t(n);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t position = NewPosition(m_file.pos(), m_file.size(), offset, origin);
  if (!m_file.seek(position)) throw EStreamError(QStringLiteral("Cannot seek in file \"%1\"").arg(m_fileName));
  return position;
}

void TFileStream::SetSize(int64_t size) {
  if (!m_file.resize(std::max<int64_t>(size, 0)))
    throw EStreamError(QStringLiteral("Cannot change the size of file \"%1\". %2").arg(m_fileName, m_file.errorString()));
}

// ---- TStringStream

TStringStream::TStringStream(const QString& text) { m_data = text.toUtf8(); }

QString TStringStream::ReadString(int32_t count) {
  QByteArray bytes(std::clamp<int64_t>(m_data.size() - m_position, 0, std::max(count, 0)), Qt::Uninitialized);
  bytes.resize(Read(bytes.data(), int32_t(bytes.size())));
  return QString::fromUtf8(bytes);
}

void TStringStream::WriteString(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  WriteBuffer(bytes.constData(), int32_t(bytes.size()));
}
