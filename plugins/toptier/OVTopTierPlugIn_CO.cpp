#include "plugins/toptier/OVTopTierPlugIn_CO.h"

#include <QtCore/QCoreApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/application/OVTopTierDataBrowser_TLB.h"

namespace {

const QString ErrorPrefix = QStringLiteral("Top Tier StartWithData Error:\n");

bool IsBlank(QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; }

// Trimmed of blanks and control characters at both ends.
QString TrimmedText(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  return text.mid(first, last - first);
}

// Reads the header from its start, tag after tag.
class THeaderReader {
 public:
  explicit THeaderReader(const QString& text) : m_text(text) {}

  void SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
  }
  bool At(const QString& tag) const { return QStringView(m_text).mid(m_pos).startsWith(tag); }
  // The trimmed text between the opening tag here and its closing tag.
  QString Element(const QString& name) {
    const QString open = u'<' + name + u'>', close = QStringLiteral("</") + name + u'>';
    SkipBlanks();
    if (!At(open)) throw Exception(QStringLiteral("Invalid %1 key in data header.").arg(open));
    m_pos += open.size();
    const qsizetype end = m_text.indexOf(close, m_pos);
    if (end < 0) throw Exception(QStringLiteral("%1 key not found data header.").arg(close));
    const QString value = TrimmedText(m_text.mid(m_pos, end - m_pos));
    m_pos = end + close.size();
    return value;
  }
  void Open(const QString& name, const QString& mustFollow) {
    const QString open = u'<' + name + u'>';
    SkipBlanks();
    if (!At(open)) throw Exception(QStringLiteral("Invalid %1 key in data header.").arg(open));
    m_pos += open.size();
    if (m_text.indexOf(mustFollow, m_pos) < 0)
      throw Exception(QStringLiteral("%1 key not found data header.").arg(mustFollow));
  }
  void Skip(const QString& tag) { m_pos += tag.size(); }

 private:
  const QString& m_text;
  qsizetype m_pos = 0;
};

// "-TopTierDebug" or "/TopTierDebug", any case, on the command line.
bool TopTierDebugging() {
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if ((arguments[i].startsWith(u'-') || arguments[i].startsWith(u'/')) &&
        arguments[i].mid(1).compare(QLatin1String("TopTierDebug"), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

TOVTopTierHeader ParseTopTierHeader(const QString& header) {
  TOVTopTierHeader result;
  THeaderReader reader(header);
  result.TableName = reader.Element(QStringLiteral("TABLE"));
  const QString keyEnd = QStringLiteral("</KEY>"), field = QStringLiteral("<FIELD>");
  reader.Open(QStringLiteral("KEY"), keyEnd);
  for (;;) {
    reader.SkipBlanks();
    if (reader.At(keyEnd)) break;
    if (!reader.At(field)) throw Exception(QStringLiteral("Invalid <FIELD> key in data header."));
    result.KeyFields << reader.Element(QStringLiteral("FIELD"));
  }
  reader.Skip(keyEnd);
  const QString count = reader.Element(QStringLiteral("NUM_REC"));
  if (!TryStrToInt(count, result.RecordCount)) throw Exception(QStringLiteral("Invalid number of records in data header."));
  return result;
}

QStringList ParseTopTierContents(const QString& contents, int32_t count) {
  const QByteArray bytes = contents.toUtf8();
  QStringList values;
  qsizetype pos = 0;
  for (int32_t n = 0; n < count; ++n) {
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\r' || bytes[pos] == '\n')) ++pos;
    bool ok = bytes.size() - pos >= 4;
    for (qsizetype i = pos; ok && i < pos + 4; ++i) ok = std::isxdigit(static_cast<unsigned char>(bytes[i])) != 0;
    if (!ok) throw Exception(QStringLiteral("Invalid length part in data content."));
    const qsizetype length = bytes.mid(pos, 4).toInt(nullptr, 16);
    pos += 4;
    values << QString::fromUtf8(bytes.mid(pos, length));
    pos += length;
  }
  return values;
}

OleVariant TopTierKeyValue(const QString& text) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? OleVariant(value) : OleVariant(text);
}

void TOVTopTierPlugIn::LogIn(const QString& userName, const QString& userPassword) {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    browser->BringToFront();
    if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(browser.get()))
      trace->Trace(4, QStringLiteral("TopTier LogIn request:\n User: '") + userName + u'\'');
  });
}

void TOVTopTierPlugIn::RequestFailed(const QString& errorString) {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    browser->BringToFront();
    if (ComPtr<IOVEventLogService> log = QueryTo<IOVEventLogService>(browser.get()))
      log->LogEvent(2, QStringLiteral("TopTier request has failed: \n") + errorString);
  });
}

void TOVTopTierPlugIn::LogError(const QString& message) {
  if (ComPtr<IOVEventLogService> log = QueryTo<IOVEventLogService>(GetBrowserForm().get()))
    log->LogEvent(2, ErrorPrefix + message);
}

void TOVTopTierPlugIn::StartWithData(const QString& componentID, const QString& dataHeader,
                                     const QString& dataContents, const QString& qualifier) {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    browser->BringToFront();
    try {
      if (TopTierDebugging()) {
        LocMessageDlg(QStringLiteral("Top Tier Request:\r\rComponent ID: ") + componentID + QStringLiteral("\r\r") +
                          QStringLiteral("Data Header: ") + dataHeader + QStringLiteral("\r\r") +
                          QStringLiteral("Data Contents: ") + dataContents + QStringLiteral("\r\r") +
                          QStringLiteral("Qualifier: ") + qualifier,
                      mtInformation, {mbOK}, 0);
      } else if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(browser.get())) {
        trace->Trace(4, QStringLiteral("TopTier StartWithData request:\n Component ID: ") + componentID +
                            QStringLiteral("\n Data Header: ") + dataHeader + QStringLiteral("\n Data Contents: ") +
                            dataContents + QStringLiteral("\n Qualifier: ") + qualifier);
      }
      auto request = std::make_unique<TOVTopTierStartWithDataRequest>();
      request->Qualifier = u'{' + qualifier + u'}';
      if (!IsValidGUID(request->Qualifier)) throw Exception(QStringLiteral("Invalid GUID in AQualifier."));
      const TOVTopTierHeader header = ParseTopTierHeader(dataHeader);
      request->ComponentID = componentID;
      request->TableName = header.TableName;
      request->KeyFields = header.KeyFields;
      request->Values = ParseTopTierContents(dataContents, header.RecordCount);
      QueueRequest(std::move(request));
    } catch (const Exception& e) {
      LogError(e.Message());
      throw EAbort();
    }
  });
}

void TOVTopTierPlugIn::ExecuteRequest(TOVAutomationPlugInRequest& request) {
  auto* startWithData = dynamic_cast<TOVTopTierStartWithDataRequest*>(&request);
  if (!startWithData) return;
  try {
    Run(*startWithData);
  } catch (const Exception& e) {
    LogError(e.Message());
  } catch (const std::exception& e) {
    LogError(QString::fromUtf8(e.what()));
  }
}

void TOVTopTierPlugIn::Run(TOVTopTierStartWithDataRequest& request) {
  const QString notSupported =
      QStringLiteral("TopTier requested an applet that does not support IOVTopTierDataBrowser.");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  browser->BringToFront();
  ComPtr<IOVTopTierDataBrowser> target;
  OleVariant forms;
  if (browser->FindContainedAll(request.Qualifier, forms) && forms.IsArray()) {
    for (int32_t i = forms.ArrayLowBound(); i <= forms.ArrayHighBound() && !target; ++i) {
      ComPtr<IUnknown> form = forms.GetElement(i).ToUnknown();
      ComPtr<IOVTopTierDataBrowser> candidate = QueryTo<IOVTopTierDataBrowser>(form.get());
      if (!candidate) throw Exception(notSupported);
      if (candidate->Get_ComponentID() != request.ComponentID) continue;
      target = candidate;
      if (ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(form.get())) {
        try {
          applet->ActivateApplet();
        } catch (const std::exception&) {
        }
      }
    }
  }
  if (!target) {
    OleVariant created;
    try {
      created = browser->ExecutePlugInVerbIntoDocument(request.Qualifier, nullptr);
    } catch (const std::exception&) {
    }
    ComPtr<IUnknown> form = created.VarType() == varUnknown || created.VarType() == varDispatch ? created.ToUnknown()
                                                                                                 : ComPtr<IUnknown>();
    if (!form) throw Exception(QStringLiteral("TopTier requested an applet that isn't available."));
    target = QueryTo<IOVTopTierDataBrowser>(form.get());
    if (!target) throw Exception(notSupported);
    target->Set_ComponentID(request.ComponentID);
  }
  target->Set_TableName(request.TableName);
  if (request.KeyFields.isEmpty()) throw Exception(QStringLiteral("The data header names no key field."));
  // Only the first key field goes to the browser, one value per record.
  target->Set_KeyFields(VarArrayOf({OleVariant(request.KeyFields.first())}));
  target->BeginUpdate();
  try {
    for (const QString& value : request.Values) target->AddRecord(VarArrayOf({TopTierKeyValue(value)}));
  } catch (...) {
    target->EndUpdate();
    throw;
  }
  target->EndUpdate();
}
