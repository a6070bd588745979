#include "services/toptier/OVTopTierService_CO.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <QtCore/QUrl>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/SysUtils.h"

namespace {
const QStringList DragSourceClasses = {
    QStringLiteral("TOVDBButtonEdit"),   QStringLiteral("TOVDBCheckBox"), QStringLiteral("TOVDBDateTimeEdit"),
    QStringLiteral("TOVDBDurationEdit"), QStringLiteral("TOVDBEdit"),     QStringLiteral("TOVDBGrid"),
    QStringLiteral("TOVDBMemo"),         QStringLiteral("TOVDBUnitEdit")};

const uint16_t LinkFormat = RegisterClipboardFormat(QStringLiteral("RelvoxationalCustomClipboardFormat"));

QString ValueText(const OleVariant& value) {
  switch (value.VarType()) {
    case varSmallint:
    case varInteger: return QString::number(value.ToInteger());
    case varSingle:
    case varDouble:
    case varCurrency: return FloatToStr(value.ToDouble());
    case varDate: return FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn:ss"), value.ToDate());
    case varOleStr:
    case varString: return value.ToString();
    case varBoolean: return value.ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return {};
  }
}

// A path segment: everything but the unreserved characters percent-encoded.
QString Segment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

bool IsDebugSwitch(const QString& argument) {
  return (argument.startsWith(u'-') || argument.startsWith(u'/')) &&
         argument.mid(1).compare(QStringLiteral("TopTierDebug"), Qt::CaseInsensitive) == 0;
}
}  // namespace

uint16_t TopTierClipboardFormat() { return LinkFormat; }

void TOVTopTierService::AllServiceLoaded() {
  SafeCall([&] {
    TOVService::AllServiceLoaded();
    if (m_serverAddress.isEmpty() || m_portNumber.isEmpty()) ReadServerInfos();
    ComPtr<IOVOleDragManager> manager = DragManager();
    if (!manager) throw Exception(QStringLiteral("Interface not supported: the OLE drag service is missing"));
    manager->Set_Enabled(true);
    manager->RegisterExtension(this);
  });
}

void TOVTopTierService::CleanUp() {
  SafeCall([&] {
    TOVService::CleanUp();
    if (ComPtr<IOVOleDragManager> manager = DragManager()) manager->UnregisterExtension(this);
  });
}

ComPtr<IOVOleDragManager> TOVTopTierService::DragManager() {
  return QueryTo<IOVOleDragManager>(GetBrowserForm().get());
}

void TOVTopTierService::ReadServerInfos() {
  try {
    ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(GetBrowserForm().get());
    if (!infos) throw Exception(QStringLiteral("The top-tier service finds no system information service"));
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(infos->Get_ClientRegistryKey() + QStringLiteral("\\TopTier")))
      throw Exception(QStringLiteral("Cannot open registry for TopTier lookup!"));
    m_serverAddress = registry.ReadString(QStringLiteral("Server Address"));
    if (m_serverAddress.isEmpty()) throw Exception(QString());
    m_portNumber = registry.ReadString(QStringLiteral("Port Number"));
    if (m_portNumber.isEmpty()) throw Exception(QString());
  } catch (const Exception& e) {
    LocMessageDlg(QStringLiteral("An error occured while getting TopTier infos. Using defaults...\r\r") + e.Message(),
                  mtInformation, {mbOK}, 0);
    m_serverAddress = QStringLiteral("127.0.0.1");
    m_portNumber = QStringLiteral("9999");
  }
}

bool TOVTopTierService::CanDrag(const QString&, const QString& className) {
  return DragSourceClasses.contains(className, Qt::CaseInsensitive);
}

void TOVTopTierService::GetDragData(const QString&, const QString&, int32_t, const QString& tableName,
                                    const QString& fieldName, const OleVariant& value, const QString&,
                                    OleVariant& data, OleVariant& formats) {
  SafeCall([&] {
    data = OleVariant();
    formats = OleVariant();
    if (tableName.isEmpty() || fieldName.isEmpty()) return;
    data = Link(tableName, fieldName, value);
    formats = int32_t(LinkFormat);
  });
}

QString TOVTopTierService::Link(const QString& tableName, const QString& fieldName, const OleVariant& value) {
  const QString link = QStringLiteral("rvxp://") + m_serverAddress + u':' + m_portNumber + u'/' + Segment(tableName) +
                       u'/' + Segment(fieldName) + u'/' + Segment(ValueText(value));
  const QStringList arguments = CommandLineArguments();
  if (std::any_of(arguments.begin() + (arguments.isEmpty() ? 0 : 1), arguments.end(), IsDebugSwitch))
    LocMessageDlg(link, mtInformation, {mbOK}, 0);
  return link;
}

QStringList TOVTopTierService::CommandLineArguments() { return QCoreApplication::arguments(); }
