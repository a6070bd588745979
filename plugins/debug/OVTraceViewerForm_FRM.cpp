#include "plugins/debug/OVTraceViewerForm_FRM.h"

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>

#include "controls/OVCustomTreeView_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/Variant.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/RzSplitter.h"

namespace {

const struct {
  const char* key;
  const char* hint;
  const char* bitmap;
} FilterKinds[tkCount] = {
    {"filterFatal", "Show fatal errors", "COVBMP_CMN_FATAL_ERROR"},
    {"filterError", "Show errors", "COVBMP_CMN_ERROR"},
    {"filterWarning", "Show warnings", "COVBMP_CMN_WARNING"},
    {"filterInfo", "Show information messages", "COVBMP_CMN_INFO"},
    {"filterEnterExit", "Show enter/exit method messages", "COVBMP_DBG_TRACE_ENTER_EXIT"},
};

constexpr int MaxDisplayLength = 250;

// The two tree images kept with the form: an arrow into a method, one out of it.
QImage ArrowImage(bool entering) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = entering ? QColor(40, 150, 60) : QColor(200, 60, 40);
  painter.setPen(QPen(color, 2));
  painter.setBrush(color);
  if (entering) {
    painter.drawLine(2, 8, 10, 8);
    painter.drawPolygon(QPolygon({QPoint(9, 4), QPoint(14, 8), QPoint(9, 12)}));
  } else {
    painter.drawLine(6, 8, 14, 8);
    painter.drawPolygon(QPolygon({QPoint(7, 4), QPoint(2, 8), QPoint(7, 12)}));
  }
  return image;
}

const TFormResourceRegistration traceViewerResource(TOVTraceViewerForm::StaticClass(), [](TComponent& form) {
  auto& viewer = static_cast<TOVTraceViewerForm&>(form);
  viewer.resize(520, 300);
  viewer.TraceKindImages->Add(ArrowImage(true));
  viewer.TraceKindImages->Add(ArrowImage(false));
});

// Cuts text at the first of the two markers it holds, with the blanks before it.
bool CutAtMarker(QString& text, const QString& marker, const QString& upperMarker) {
  int at = text.indexOf(marker);
  if (at < 0) at = text.indexOf(upperMarker);
  if (at < 0) return false;
  text.truncate(at);
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return true;
}

QString HtmlEscaped(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '<': escaped += QLatin1String("&lt;"); break;
      case '>': escaped += QLatin1String("&gt;"); break;
      case '&': escaped += QLatin1String("&amp;"); break;
      case '"': escaped += QLatin1String("&quot;"); break;
      case '\'': escaped += QLatin1String("&#39;"); break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// ---- TOVTraceLog

TOVTraceLine TOVTraceLog::ParseBroadcast(const OleVariant& params) {
  TOVTraceLine line;
  int type = params.GetElement(params.ArrayLowBound() + 1).ToInteger();
  if (type == 5) type = 4;
  line.Kind = type - 1;
  const int step = params.GetElement(params.ArrayLowBound() + 2).ToInteger();
  line.Step = step > 0 ? 1 : step < 0 ? -1 : 0;
  line.Text = params.GetElement(params.ArrayLowBound() + 3).ToString();
  if (CutAtMarker(line.Text, QStringLiteral(": Enter"), QStringLiteral(": ENTER"))) line.Step = 1;
  if (CutAtMarker(line.Text, QStringLiteral(": Exit"), QStringLiteral(": EXIT"))) line.Step = -1;
  if (line.Step != 0 && line.Kind == tkInfo) line.Kind = tkEnterExit;
  return line;
}

QString TOVTraceLog::DisplayText(const QString& text) {
  return text.size() <= MaxDisplayLength ? text : text.left(MaxDisplayLength) + QStringLiteral(" ...");
}

void TOVTraceLog::SetShown(int kind, bool shown) {
  if (kind < 0 || kind >= tkCount) return;
  if (shown)
    m_filter |= 1u << kind;
  else
    m_filter &= ~(1u << kind);
}

void TOVTraceLog::AddToTree(TOVCustomTreeView& tree, int index) {
  const TOVTraceLine& line = Lines[size_t(index)];
  if (!Shown(line.Kind)) return;
  const QString text = DisplayText(line.Text);
  void* data = reinterpret_cast<void*>(intptr_t(index));
  TOVTreeNode* node;
  if (!m_entered || line.Step < 0) {
    if (line.Step < 0 && !m_entered && m_current) m_current = m_current->GetParent();
    node = tree.Items()->AddObject(m_current, text, data);
  } else {
    node = tree.Items()->AddChildObject(m_current, text, data);
  }
  m_current = node;
  const int image = line.Step >= 1 ? 0 : line.Step < 0 ? 1 : line.Kind + 2;
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
  m_entered = line.Step > 0;
}

void TOVTraceLog::FillTree(TOVCustomTreeView& tree) {
  ResetCursor();
  tree.Items()->BeginUpdate();
  auto endUpdate = qScopeGuard([&tree] { tree.Items()->EndUpdate(); });
  tree.Items()->Clear();
  for (size_t i = 0; i < Lines.size(); ++i) AddToTree(tree, int(i));
}

void TOVTraceLog::WriteHtml(QIODevice& file, const QString& title, const QString& dateTime) const {
  auto text = [&file](const QString& s) {
    const QByteArray bytes = s.toUtf8();
    if (file.write(bytes) != bytes.size()) throw EInOutError(file.errorString());
  };
  auto line = [&text](const QString& s) { text(s + QLatin1Char('\n')); };
  for (const char* s : {"<html>", "<head>"}) line(QLatin1String(s));
  text(QStringLiteral("<title>"));
  text(title);
  line(QStringLiteral("</title>"));
  for (const char* s : {"</head>", "<body>"}) line(QLatin1String(s));
  text(QStringLiteral("<h1>"));
  text(title);
  line(QStringLiteral("</h1>"));
  text(QStringLiteral("<h2>"));
  text(dateTime);
  line(QStringLiteral("</h2>"));
  line(QStringLiteral("<ul>"));
  bool entered = false;
  for (const TOVTraceLine& stored : Lines) {
    if (!Shown(stored.Kind)) continue;
    if (entered && stored.Step >= 0)
      line(QStringLiteral("<ul>"));
    else if (stored.Step < 0 && !entered)
      line(QStringLiteral("</ul>"));
    bool bold = stored.Kind <= tkWarning && Shown(tkInfo);
    text(QStringLiteral("<li>"));
    if (bold) text(QStringLiteral("<b>"));
    const QStringList pieces = stored.Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        if (bold) text(QStringLiteral("</b>"));
        bold = false;
        line(QStringLiteral("<br>"));
      }
      text(HtmlEscaped(pieces[i]));
    }
    if (bold) text(QStringLiteral("</b>"));
    line(QStringLiteral("</li>"));
    entered = stored.Step > 0;
  }
  for (const char* s : {"</ul>", "</body>", "</html>"}) line(QLatin1String(s));
}

// ---- TOVTraceViewerForm

TOVTraceViewerForm::TOVTraceViewerForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  TraceKindImages = new TCustomImageList(this, 16, 16);
  TraceKindImages->SetName(QStringLiteral("TraceKindImages"));
  TraceSplitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("TraceSplitter"));
  TraceSplitter->SetAlign(alClient);
  TraceSplitter->SetUsePercent(true);
  TraceSplitter->SetPercent(62);
  TraceMessages = MakeControl<TOVCustomTreeView>(this, TraceSplitter->UpperLeft(), QStringLiteral("TraceMessages"));
  TraceMessages->SetAlign(alClient);
  TraceMessages->SetReadOnly(true);
  TraceMessages->SetHotTrack(true);
  TraceMessages->SetImages(TraceKindImages);
  TraceMessages->OnChange = [this](TObject*, TOVTreeNode*) { TraceMessagesChange(); };
  TraceDetailRichEdit = MakeControl<TRichEdit>(this, TraceSplitter->LowerRight(), QStringLiteral("TraceDetailRichEdit"));
  TraceDetailRichEdit->SetAlign(alClient);
  TraceDetailRichEdit->setReadOnly(true);
  TraceDetailRichEdit->SetColor(clInfoBk);
  TraceDetailRichEdit->SetFontColor(clInfoText);
  TraceDetailRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName(QStringLiteral("SaveDialog"));
  SaveDialog->DefaultExt = QStringLiteral("htm");
  SaveDialog->Filter = QStringLiteral("HTML files (*.htm,*.html)|*.htm;*.html");
}

// The toolbar buttons, once the applet is in its view.
void TOVTraceViewerForm::AfterConstruction() {
  TOVAppletForm::AfterConstruction();
  const int32_t clearTag = GetGenUID() + 1000;
  const int32_t filterTag = GetGenUID() + 1000;
  const int32_t saveTag = GetGenUID() + 1000;
  ClearButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_DBG_CLEAR")), QStringLiteral("Clear"), clearTag);
  SetToolbarButton(ClearButton, true, true, false);
  for (int kind = 0; kind < tkCount; ++kind) {
    StartToolbarButtonGroup(true);
    FilterButtons[kind] = AddToolbarButton(OleVariant(QLatin1String(FilterKinds[kind].bitmap)),
                                           QLatin1String(FilterKinds[kind].hint), filterTag);
    EndToolbarButtonGroup();
    SetToolbarButton(FilterButtons[kind], true, true, false);
  }
  SaveAsButton =
      AddToolbarButton(OleVariant(QStringLiteral("COVBMP_DBG_EXPORT_TRACE")), QStringLiteral("Save As..."), saveTag);
  SetToolbarButton(SaveAsButton, true, true, false);
}

void TOVTraceViewerForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& params) {
  TOVAppletForm::ReceiveBroadcast(channel, sender, params);
  if (channel != COVTraceChannel) return;
  Trace.Lines.push_back(TOVTraceLog::ParseBroadcast(params));
  Trace.AddToTree(*TraceMessages, int(Trace.Lines.size()) - 1);
}

void TOVTraceViewerForm::SaveClassContext() {
  TOVAppletForm::SaveClassContext();
  for (int kind = 0; kind < tkCount; ++kind)
    WritePersistentProperty(QLatin1String(FilterKinds[kind].key), OleVariant(Trace.Shown(kind)));
  WritePersistentProperty(QStringLiteral("splitterPercent"), OleVariant(int32_t(TraceSplitter->Percent())));
}

void TOVTraceViewerForm::LoadClassContext() {
  TOVAppletForm::LoadClassContext();
  for (int kind = 0; kind < tkCount; ++kind) {
    const bool shown = ReadPersistentPropertyWithDefault(QLatin1String(FilterKinds[kind].key), OleVariant(true)).ToBool();
    Trace.SetShown(kind, shown);
    SetToolbarButtonDownState(FilterButtons[kind], shown ? OleTrue : OleFalse);
  }
  TraceSplitter->SetPercent(
      ReadPersistentPropertyWithDefault(QStringLiteral("splitterPercent"), OleVariant(int32_t(60))).ToInteger());
}

void TOVTraceViewerForm::ConnectTraceChannel(bool connecting) {
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastService> service = GetBroadcastService();
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  if (!service || !subscriber) return;
  connecting ? service->ConnectToChannel(COVTraceChannel, subscriber.get())
             : service->DisconnectFromChannel(COVTraceChannel, subscriber.get());
}

void TOVTraceViewerForm::AfterRegistrationWithContainer() {
  TOVAppletForm::AfterRegistrationWithContainer();
  ConnectTraceChannel(true);
}

void TOVTraceViewerForm::BeforeUnregistrationFromContainer() {
  TOVAppletForm::BeforeUnregistrationFromContainer();
  ConnectTraceChannel(false);
}

void TOVTraceViewerForm::UserPreferencesChange() {
  TOVAppletForm::UserPreferencesChange();
  if (!TraceDetailRichEdit) return;
  if (QWidget* parent = TraceDetailRichEdit->parentWidget()) TraceDetailRichEdit->setFont(parent->font());
  TraceDetailRichEdit->SetFontColor(clInfoText);
}

void TOVTraceViewerForm::AfterFormIsVisible() {
  TOVAppletForm::AfterFormIsVisible();
  AddImagesToList(TraceKindImages,
                  {QStringLiteral("COVBMP_CMN_FATAL_ERROR"), QStringLiteral("COVBMP_CMN_ERROR"),
                   QStringLiteral("COVBMP_CMN_WARNING"), QStringLiteral("COVBMP_CMN_INFO")},
                  nullptr);
  m_leftIndent = 6;
}

void TOVTraceViewerForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == ClearButton) {
    Trace.Lines.clear();
    RebuildTree();
  } else if (cookie == SaveAsButton) {
    SaveAs();
  } else {
    for (int kind = 0; kind < tkCount; ++kind)
      if (cookie == FilterButtons[kind]) {
        Trace.SetShown(kind, !Trace.Shown(kind));
        RebuildTree();
      }
  }
}

void TOVTraceViewerForm::RebuildTree() {
  StartBusy();
  auto endBusy = qScopeGuard([this] { EndBusy(); });
  TraceMessages->OnChange = nullptr;
  {
    auto reattach = qScopeGuard([this] {
      TraceMessages->OnChange = [this](TObject*, TOVTreeNode*) { TraceMessagesChange(); };
    });
    Trace.FillTree(*TraceMessages);
  }
  TraceMessagesChange();
}

void TOVTraceViewerForm::TraceMessagesChange() {
  TraceDetailRichEdit->Clear();
  TOVTreeNode* node = TraceMessages->GetSelection();
  if (!node) return;
  const intptr_t index = reinterpret_cast<intptr_t>(node->Data());
  if (index < 0 || size_t(index) >= Trace.Lines.size()) return;
  TraceDetailRichEdit->SetBulletText(Trace.Lines[size_t(index)].Text);
  if (m_leftIndent > 0) {
    QTextCursor cursor(TraceDetailRichEdit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLeftMargin(m_leftIndent);
    cursor.mergeBlockFormat(format);
  }
}

void TOVTraceViewerForm::SaveAs() {
  const QString title = GetSysInfosService()->Get_ProductName() + QStringLiteral(" Trace");
  SaveDialog->FileName = QStringLiteral("Trace ") + FormatDateTime(QStringLiteral("yyyymmdd"), Date());
  if (!SaveDialog->Execute()) return;
  QFile file(SaveDialog->FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw EInOutError(QStringLiteral("Cannot create ") + SaveDialog->FileName + QStringLiteral(": ") +
                      file.errorString());
  Trace.WriteHtml(file, title, SysDateToStr(Now()));
}
