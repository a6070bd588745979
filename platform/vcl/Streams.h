#pragma once
// Streams: TStream with checked reads and writes, the memory, file and string
// streams, and the stream errors with the platform's texts.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <cstdint>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

class TComponent;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EStreamError, Exception)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EFCreateError, EStreamError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EFOpenError, EStreamError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EFilerError, EStreamError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EReadError, EFilerError)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EWriteError, EFilerError)

enum TSeekOrigin { soFromBeginning, soFromCurrent, soFromEnd };

class OVORVANE20_EXPORT TStream : public TObject {
  OV_CLASS(TStream, TObject)
 public:
  // The bytes moved, fewer than count at the end of the data.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // The new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t position) { Seek(position, soFromBeginning); }
  virtual int64_t Size();
  // The base cannot change its size.
  virtual void SetSize(int64_t size);

  // Exactly count bytes or EReadError / EWriteError.
  void ReadBuffer(void* buffer, int32_t count);
  void WriteBuffer(const void* buffer, int32_t count);
  // Copies count bytes from source's position; 0 copies all of source from
  // its start. The bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);

  // A component with its published and defined properties (TWriter), and
  // back: into instance, or, without one, into a new component of the
  // registered class the stream names (the caller owns it).
  void WriteComponent(TComponent& component);
  TComponent* ReadComponent(TComponent* instance);
};

class OVORVANE20_EXPORT TMemoryStream : public TStream {
  OV_CLASS(TMemoryStream, TStream)
 public:
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return m_data.size(); }
  // Grows with zero bytes; the position stays within the data.
  void SetSize(int64_t size) override;

  // The bytes, valid until the next change of size.
  char* Memory() { return m_data.data(); }
  const QByteArray& Bytes() const { return m_data; }
  void Clear();
  // Replaces the data by all of stream (from its start) or the file.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const QString& fileName);
  // Writes all the data at stream's position, or into a new file.
  void SaveToStream(TStream& stream);
  void SaveToFile(const QString& fileName);

 protected:
  QByteArray m_data;
  int64_t m_position = 0;
};

// Opening modes and share modes. Share modes are accepted and not enforced.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class OVORVANE20_EXPORT TFileStream : public TStream {
  OV_CLASS(TFileStream, TStream)
 public:
  // fmCreate makes the file anew (EFCreateError); the open modes open an
  // existing one (EFOpenError).
  TFileStream(const QString& fileName, uint16_t mode);

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return m_file.size(); }
  void SetSize(int64_t size) override;
  const QString& FileName() const { return m_fileName; }

 private:
  QString m_fileName;
  QFile m_file;
  bool m_writeOnly = false;
};

// A memory stream over a text held as UTF-8.
class OVORVANE20_EXPORT TStringStream : public TMemoryStream {
  OV_CLASS(TStringStream, TMemoryStream)
 public:
  explicit TStringStream(const QString& text = {});
  QString DataString() const { return QString::fromUtf8(m_data); }
  // The text from the position on, count bytes at most.
  QString ReadString(int32_t count);
  void WriteString(const QString& text);
};
