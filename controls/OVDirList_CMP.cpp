#include "controls/OVDirList_CMP.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t ReadOnlyBit = 1;
constexpr uint8_t HiddenBit = 2;
constexpr uint8_t SysFileBit = 4;
constexpr uint8_t VolumeIdBit = 8;
constexpr uint8_t DirectoryBit = 16;
constexpr uint8_t AllAttributes = 63;
// The attributes that keep an entry out of a search whose mask lacks them.
constexpr uint8_t ExcludingBits = HiddenBit | SysFileBit | VolumeIdBit | DirectoryBit;

struct TFoundEntry {
  QString name;
  int64_t size = 0;
  uint8_t attributes = 0;
  bool descend = false;  // a directory itself, not a link to one
};

QString WithSeparator(const QString& dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

bool IsDotEntry(const QString& name) { return name == u"." || name == u".."; }

// "*.*" matches every name, as the platform's search did.
QRegularExpression NamePattern(const QString& mask) {
  if (mask == u"*.*") return QRegularExpression(QStringLiteral(".*"));
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask));
}

TFoundEntry EntryOf(const QString& dir, const QString& name) {
  TFoundEntry entry;
  entry.name = name;
  const QByteArray path = QFile::encodeName(dir + name);
  struct stat own {};
  struct stat target {};
  const bool linked = ::lstat(path.constData(), &own) == 0 && S_ISLNK(own.st_mode);
  // A link shows what it points to; a broken one is a plain empty entry.
  const bool found = ::stat(path.constData(), &target) == 0;
  const bool directory = found && S_ISDIR(target.st_mode);
  if (directory) entry.attributes |= DirectoryBit;
  if (name.startsWith(u'.') && !IsDotEntry(name)) entry.attributes |= HiddenBit;
  if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0) entry.attributes |= ReadOnlyBit;
  entry.size = found && !directory ? int64_t(target.st_size) : 0;
  entry.descend = directory && !linked;
  return entry;
}

// The entries of dir (ending in "/") whose names match mask and that carry
// none of the excluding attributes the mask lacks, in the directory's order.
// A path that is no directory finds nothing; false when dir cannot be read.
bool FindEntries(const QString& dir, const QString& mask, uint8_t attributeMask, std::vector<TFoundEntry>& found) {
  found.clear();
  const QByteArray path = QFile::encodeName(dir);
  struct stat info {};
  if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return true;
  const std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(path.constData()), &::closedir);
  if (!handle) return false;
  const QRegularExpression pattern = NamePattern(mask);
  const uint8_t excluded = ExcludingBits & ~attributeMask;
  while (const dirent* item = ::readdir(handle.get())) {
    const QString name = QFile::decodeName(item->d_name);
    if (!pattern.match(name).hasMatch()) continue;
    TFoundEntry entry = EntryOf(dir, name);
    if (!(entry.attributes & excluded)) found.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

uint8_t FileAttrMask(TOVFileAttrSet attributes) {
  uint8_t mask = 0;
  for (int bit = ovfaReadOnly; bit <= ovfaArchive; ++bit)
    if (attributes.Contains(TOVFileAttr(bit))) mask |= uint8_t(1 << bit);
  return mask;
}

TOVDirListInfos::~TOVDirListInfos() = default;

TOVDirList::TOVDirList(TComponent* owner)
    : TComponent(owner),
      m_fileAttr{ovfaReadOnly, ovfaHidden, ovfaSysFile, ovfaVolumeId, ovfaDirectory, ovfaArchive} {
  SetStartDir(QStringLiteral("."));
}

TOVDirList::~TOVDirList() = default;

void TOVDirList::SetStartDir(const QString& dir) {
  if (dir == m_startDir) return;
  const QString kept = m_startDir;
  m_startDir = WithSeparator(dir);
  std::vector<TFoundEntry> found;
  if (!FindEntries(m_startDir, QStringLiteral("*.*"), AllAttributes, found) || found.empty()) {
    m_startDir = kept;
    throw Exception(QStringLiteral("Directory does not exist!"));
  }
}

void TOVDirList::Refresh() {
  m_totalSize = 0;
  ClearFileList();
  Execute(m_startDir);
}

void TOVDirList::Execute(const QString& dir) {
  try {
    const QString path = WithSeparator(dir);
    std::vector<TFoundEntry> found;
    if (!FindEntries(path, m_mask, FileAttrMask(m_fileAttr), found)) throw Exception(path);
    for (const TFoundEntry& entry : found) {
      m_files.AddObject(path + entry.name, new TOVDirListInfos(entry.size, entry.attributes));
      m_totalSize += entry.size;
    }
    if (!m_includeSubDir) return;
    if (!FindEntries(path, QStringLiteral("*.*"), DirectoryBit, found)) throw Exception(path);
    for (const TFoundEntry& entry : found)
      if (entry.descend && !IsDotEntry(entry.name)) Execute(path + entry.name);
  } catch (...) {
    // One message for a failure at any depth, with nothing listed.
    ClearFileList();
    m_totalSize = 0;
    throw Exception(QStringLiteral("Error parsing directories!"));
  }
}

const TOVDirListInfos& TOVDirList::Infos(int index) const {
  return *static_cast<const TOVDirListInfos*>(m_files.Objects(index));
}
