#include "foundation/QVersionInfo.h"

#include <array>

#include "platform/vcl/Resources.h"

namespace {
constexpr std::array<const char*, 12> InfoKeys = {
    "CompanyName",  "FileDescription", "FileVersion", "InternalName",  "LegalCopyright", "OriginalFilename",
    "ProductName",  "ProductVersion",  "Comments",    "BuildHostName", "BuildNumber",    "BuildUserName"};
}  // namespace

TQVersionInfo::TQVersionInfo(TComponent* owner) : TComponent(owner) { GetInfo(); }

TQVersionInfo::~TQVersionInfo() = default;

QString TQVersionInfo::InfoKey(TInfoType infoType) {
  const auto index = size_t(infoType);
  return index < InfoKeys.size() ? QString::fromLatin1(InfoKeys[index]) : QString();
}

void TQVersionInfo::SetInfoType(TInfoType infoType) {
  if (infoType == m_infoType) return;
  m_infoType = infoType;
  GetInfo();
}

void TQVersionInfo::SetPath(const QString& path) {
  if (path == m_path) return;
  m_path = path;
  GetInfo();
}

void TQVersionInfo::GetInfo() {
  if (ComponentState() & csDesigning) {
    m_infoValue = QStringLiteral("N/A at design time!");
    return;
  }
  const QString file = m_path.isEmpty() ? ModuleFilePath(MainInstance()) : m_path;
  const std::optional<TVersionBlock> block = ReadVersionBlock(file);
  if (!block) {
    m_infoValue = QStringLiteral("No info in this module!");
    return;
  }
  const auto value = block->constFind(InfoKey(m_infoType));
  if (value == block->cend())
    m_infoValue = QStringLiteral("Error retrieving info!");
  else if (value->size() < 2)
    m_infoValue = QStringLiteral("No Info of this type!");
  else
    m_infoValue = *value;
}
