#pragma once
// Lists every file below a start directory, recursively, with its size, its
// attribute bits and the sum of the sizes. The search works as the platform's
// file search did: an entry is found unless it carries one of the attributes
// hidden, system, volume or directory that the search's mask does not hold,
// so "." and ".." of each directory are listed too. On this file system a
// name starting with "." is hidden (but not "." and ".."), directories carry
// the directory bit, what the user may not write is read-only, and volume,
// system and archive are never set. Paths take "/" and keep their case;
// links to directories are listed, not descended into.

#include <cstdint>

#include "platform/vcl/EnumSet.h"
#include "platform/vcl/StringLists.h"

enum TOVFileAttr { ovfaReadOnly, ovfaHidden, ovfaSysFile, ovfaVolumeId, ovfaDirectory, ovfaArchive };
using TOVFileAttrSet = TEnumSet<TOVFileAttr, 6>;

// The search mask of a set: the sum of its members' bits, ovfaReadOnly 1 up
// to ovfaArchive 32.
OVORVANE20_EXPORT uint8_t FileAttrMask(TOVFileAttrSet attributes);

// One listed file.
class OVORVANE20_EXPORT TOVDirListInfos : public TObject {
  OV_CLASS(TOVDirListInfos, TObject)
 public:
  TOVDirListInfos(int64_t size, uint8_t attributes) : m_size(size), m_attributes(attributes) {}
  ~TOVDirListInfos() override;

  // In bytes; 0 for a directory.
  int64_t Size() const { return m_size; }
  // The bits of FileAttrMask.
  uint8_t Attributes() const { return m_attributes; }

 private:
  int64_t m_size;
  uint8_t m_attributes;
};

class OVORVANE20_EXPORT TOVDirList : public TComponent {
  OV_CLASS(TOVDirList, TComponent)
 public:
  // Every attribute, StartDir ".", Mask "*.*", sub-directories included.
  explicit TOVDirList(TComponent* owner);
  ~TOVDirList() override;

  TOVFileAttrSet FileAttr() const { return m_fileAttr; }
  void SetFileAttr(TOVFileAttrSet attributes) { m_fileAttr = attributes; }
  // With "/" at the end. Setting a text other than the current one checks
  // that the directory exists ("Directory does not exist!", the old text
  // kept); nothing is listed until Refresh.
  QString StartDir() const { return m_startDir; }
  void SetStartDir(const QString& dir);
  // "*.*" matches every name; otherwise "*" and "?" as in file names, case
  // sensitive.
  QString Mask() const { return m_mask; }
  void SetMask(const QString& mask) { m_mask = mask; }
  bool IncludeSubDir() const { return m_includeSubDir; }
  void SetIncludeSubDir(bool value) { m_includeSubDir = value; }

  // Lists StartDir anew. A directory that cannot be read, at any depth,
  // raises "Error parsing directories!" with an empty listing and TotalSize 0.
  void Refresh();
  // The result of the last Refresh.
  int64_t TotalSize() const { return m_totalSize; }
  int GetCount() const { return m_files.Count(); }
  // The directory as searched followed by the name. An index outside the
  // listing raises the string list's index error.
  QString GetFileList(int index) const { return m_files.Strings(index); }
  int64_t GetSizeList(int index) const { return Infos(index).Size(); }
  uint8_t GetAttrList(int index) const { return Infos(index).Attributes(); }

 protected:
  // Lists dir and, with IncludeSubDir, its sub-directories.
  void Execute(const QString& dir);
  // Empties the listing; TotalSize stays.
  void ClearFileList() { m_files.Clear(); }

 private:
  const TOVDirListInfos& Infos(int index) const;

  TOVFileAttrSet m_fileAttr;
  TStringList m_files{true};  // owns each line's TOVDirListInfos
  QString m_startDir;
  int64_t m_totalSize = 0;
  QString m_mask = QStringLiteral("*.*");
  bool m_includeSubDir = true;
};
