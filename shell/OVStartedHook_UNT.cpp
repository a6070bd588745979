/*
 * Watches the application's events for the first paint of the browser form, or of a widget inside
 * it, that comes once StartupCompleted is set, then writes the elapsed milliseconds to the named
 * file. InstallStartedHook puts the filter on the application, eventFilter picks the paint, and
 * Write runs later from the event loop.
 */
#include "shell/OVStartedHook_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include "shell/OVBrowserForm_FRM.h"

namespace {

class TStartedHook : public QObject {
 public:
  TStartedHook(const QString& fileName, TOVBrowserForm* browser, const QElapsedTimer& sinceMain)
      : QObject(QCoreApplication::instance()), m_fileName(fileName), m_browser(browser), m_sinceMain(sinceMain) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees events of the whole application, so the cheap type test comes first; the
    // QPointer reads null once the form is deleted.
    if (event->type() != QEvent::Paint || m_done || !m_browser || !m_browser->StartupCompleted) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_browser) return false;
    // Set before the timer is queued, so another paint cannot queue a second write.
    m_done = true;
    // After the paint.
    QTimer::singleShot(0, this, [this] { Write(); });
    return false;
  }

 private:
  void Write() {
    QSaveFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly)) {
      // For example, 1234567890 ns is written as "1234.6".
      file.write(QByteArray::number(m_sinceMain.nsecsElapsed() / 1e6, 'f', 1) + '\n');
      if (file.commit()) return;
    }
    qWarning("OV_TEST_STARTED_FILE: cannot write %s: %s", qPrintable(m_fileName), qPrintable(file.errorString()));
  }

  QString m_fileName;
  QPointer<TOVBrowserForm> m_browser;
  QElapsedTimer m_sinceMain;
  bool m_done = false;
};

}  // namespace

QObject* InstallStartedHook(TOVBrowserForm* browser, const QElapsedTimer& sinceMain) {
  const QString fileName = qEnvironmentVariable("OV_TEST_STARTED_FILE");
  if (fileName.isEmpty() || !QCoreApplication::instance() || !browser) return nullptr;
  auto* hook = new TStartedHook(fileName, browser, sinceMain);
  QCoreApplication::instance()->installEventFilter(hook);
  return hook;
}
