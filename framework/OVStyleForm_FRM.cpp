// TOVStyleForm: the text-overflow check.
//
// - `TOVStyleForm` (`OVStyleForm_FRM`): the text-overflow check runs in `AfterConstruction` when `<program
//   folder>/StringSizeCheck.ini` enables it. The log file's name is resolved against the program folder; a name
//   that leaves it is replaced by the default "StringSizeCheckLog.txt". Texts are drawn and compared in
//   `PixelExactFont` (no antialiasing, whole-pixel advances), the control through a copy made by its class
//   registered by name (`RegisterClass`; `TLabel` is) or, without one, itself; `QWidget::grab` stands for the
//   window's device context. Published properties are the Qt properties that are stored and writable.

#include "framework/OVStyleForm_FRM.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "framework/OVStringSizeCheckingUtils_UNT.h"
#include "platform/vcl/Resources.h"

namespace {

const TFormResourceRegistration styleFormResource(TOVStyleForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVStyleForm&>(instance);
  QFont font = form.font();
  font.setFamily(QStringLiteral("MS Sans Serif"));
  form.setFont(font);
});

const QString DefaultLogFile = QStringLiteral("StringSizeCheckLog.txt");

// The keys of one section of an INI file, by their lower-case names; names
// of sections and keys ignore case, as the platform's INI files do.
QHash<QString, QString> ReadIniSection(const QString& path, QStringView section) {
  QHash<QString, QString> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  bool inSection = false;
  for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (inSection && equals > 0) {
      const QString key = line.left(equals).trimmed().toLower();
      if (!keys.contains(key)) keys.insert(key, line.mid(equals + 1).trimmed());
    }
  }
  return keys;
}

// The platform reads INI integers (Booleans too) with a default for a text that is none.
int32_t IniInteger(const QHash<QString, QString>& keys, const QString& key, int32_t defaultValue) {
  bool ok = false;
  const int32_t value = keys.value(key).toInt(&ok);
  return ok ? value : defaultValue;
}

QString Column(const QString& first, const QString& second) { return first.leftJustified(60) + second; }

QString ProblemText(TIrregularityType irregularity, int32_t level) {
  switch (irregularity) {
    case ovitTextOverflow: return level >= 0 ? QStringLiteral("Text Overflow") : QString();
    case ovitControlOverlap: return level >= 0 ? QStringLiteral("Control Overlap") : QString();
    case ovitUnknown: return level > 0 ? QStringLiteral("Unknown Problem") : QString();
    case ovitNoProblem: break;
  }
  return {};
}

// The text a control shows: its text, else its title.
QString ControlText(const QWidget* widget) {
  const QVariant text = widget->property("text");
  if (text.isValid()) return text.toString();
  return widget->property("title").toString();
}

TColor FontColor(const QWidget* widget) { return QColorToColor(widget->palette().color(widget->foregroundRole())); }

}  // namespace

// ---- TFormControlsIterator

TFormControlsIterator::TFormControlsIterator(TComponent* form, const QStringList& excludedClasses)
    : m_form(form), m_excludedClasses(excludedClasses) {}

TControl* TFormControlsIterator::Next() {
  while (m_form && ++m_index < m_form->ComponentCount()) {
    auto* control = dynamic_cast<TControl*>(m_form->Components(m_index));
    if (!control) continue;
    const bool excluded = std::any_of(m_excludedClasses.begin(), m_excludedClasses.end(),
                                      [&](const QString& name) { return control->InheritsFromName(name); });
    if (!excluded) return control;
  }
  return nullptr;
}

// ---- TOVStyleForm

TOVStyleForm::TOVStyleForm(TComponent* owner, QWidget* parent) : TOVForm(owner, parent) {}

void TOVStyleForm::AfterConstruction() {
  TOVForm::AfterConstruction();
  ReadSettings();
  WriteLogSectionHeader();
  FindAllTextOverflowsAndOverlaps();
}

void TOVStyleForm::ReadSettings() {
  const QDir programDir(ProgramDirectory());
  const QString settings = programDir.filePath(QStringLiteral("StringSizeCheck.ini"));
  QHash<QString, QString> keys;
  if (QFile::exists(settings)) keys = ReadIniSection(settings, u"Logging");
  m_loggingEnabled = IniInteger(keys, QStringLiteral("enabled"), 0) != 0;
  m_logLevel = IniInteger(keys, QStringLiteral("level"), 2);
  QString name = keys.value(QStringLiteral("file"));
  if (name.isEmpty()) name = DefaultLogFile;
  // The log stays in the program folder, whatever the settings name.
  QString path = QDir::cleanPath(programDir.absoluteFilePath(name));
  const QString relative = programDir.relativeFilePath(path);
  if (relative.isEmpty() || relative == u".." || relative.startsWith(QStringLiteral("../")) ||
      QDir::isAbsolutePath(relative)) {
    qWarning("StringSizeCheck.ini: the log file %s lies outside the program folder; %s is used",
             qUtf8Printable(name), qUtf8Printable(DefaultLogFile));
    path = programDir.absoluteFilePath(DefaultLogFile);
  }
  m_logFile = path;
}

void TOVStyleForm::AppendToLog(const QStringList& lines) {
  QFile file(m_logFile);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    throw EInOutError(QStringLiteral("Cannot open the log file %1: %2").arg(m_logFile, file.errorString()));
  QByteArray text;
  for (const QString& line : lines) text += line.toLocal8Bit() + "\r\n";
  if (file.write(text) != text.size() || !file.flush())
    throw EInOutError(QStringLiteral("Cannot write the log file %1: %2").arg(m_logFile, file.errorString()));
}

void TOVStyleForm::WriteLogSectionHeader() {
  if (!m_loggingEnabled) return;
  AppendToLog({QString(), QString(), QStringLiteral("Form Name: ") + Name(), QStringLiteral("Class:     ") + ClassName(),
               QStringLiteral("Caption:   ") + Caption(), QString(),
               Column(QStringLiteral("Component"), QStringLiteral("Problem")),
               Column(QString(40, u'-'), QString(20, u'-'))});
}

void TOVStyleForm::LogIrregularity(const TLogDataRecord& record) {
  if (!m_loggingEnabled) return;
  const QString problem = ProblemText(record.Irregularity, m_logLevel);
  if (!problem.isEmpty()) AppendToLog({Column(record.ComponentName, problem)});
}

void TOVStyleForm::FindAllTextOverflowsAndOverlaps() {
  if (!m_loggingEnabled) return;
  TFormControlsIterator controls(this, {QStringLiteral("TMemo")});
  while (TControl* control = controls.Next()) {
    TLogDataRecord record;
    if (CheckTextOverflow(control, record)) LogIrregularity(record);
    if (CheckOverlapWithOtherControls(control, record)) LogIrregularity(record);
  }
}

bool TOVStyleForm::CheckOverlapWithOtherControls(TControl*, TLogDataRecord&) { return false; }

bool TOVStyleForm::CheckTextOverflow(TControl* control, TLogDataRecord& record) {
  QWidget* widget = control->Widget();
  if (control->InheritsFromName(u"TOVLabel") && widget->property("Angle").toInt() != 0) return false;
  const TComponent* owner = control->Owner();
  record = {control->Name(), control->ClassName(), owner ? owner->Name() : QString(),
            owner ? owner->ClassName() : QString(), ovitNoProblem};

  const QString text = ControlText(widget);
  if (text.isEmpty()) return false;

  // The text alone: in the font colour on white (t), and as a white mask on black (m).
  const QFont font = PixelExactFont(widget->font());
  const QFontMetrics metrics(font);
  const QSize extent(metrics.horizontalAdvance(text), metrics.height());
  if (extent.isEmpty()) return false;
  const TColor fontColor = FontColor(widget);
  QImage t(extent, QImage::Format_RGB32), m(extent, QImage::Format_RGB32);
  t.fill(Qt::white);
  m.fill(Qt::black);
  for (auto [bitmap, color] : {std::pair{&t, ColorToQColor(fontColor)}, std::pair{&m, QColor(Qt::white)}}) {
    QPainter painter(bitmap);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(QPoint(0, 0), extent), Qt::AlignLeft | Qt::AlignTop, text);
  }
  TRect inked;
  SmallestRectByColor(m, clWhite, inked);
  CropToRect(inked, t);
  CropToRect(inked, m);
  const auto found = [&](TIrregularityType irregularity) {
    record.Irregularity = irregularity;
    return true;
  };
  if (t.width() > control->Width() || t.height() > control->Height()) return found(ovitTextOverflow);

  // The control as it draws itself, cropped to the pixels of its font colour.
  QImage c;
  CopyControlBitmap(control, c);
  TRect drawn;
  SmallestRectByColor(c, fontColor, drawn);
  CropToRect(drawn, c);
  if (c.width() == 1 || c.height() == 1) return found(ovitUnknown);
  if (c.width() < t.width() || c.height() < t.height()) return found(ovitTextOverflow);

  // The whole text must be drawn somewhere: pasting it there changes nothing.
  for (int x = 0; x <= c.width() - t.width(); ++x)
    for (int y = 0; y <= c.height() - t.height(); ++y) {
      QImage s = c.copy();
      for (int j = 0; j < t.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(s.scanLine(y + j)) + x;
        const auto* mask = reinterpret_cast<const QRgb*>(m.constScanLine(j));
        const auto* ink = reinterpret_cast<const QRgb*>(t.constScanLine(j));
        for (int i = 0; i < t.width(); ++i) line[i] = (line[i] | mask[i]) & ink[i];
      }
      if (CompareBitmapZones(c, s, {x, y, x + t.width(), y + t.height()})) return false;
    }
  return found(ovitTextOverflow);
}
