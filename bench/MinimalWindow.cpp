// The baseline of the program's start: a minimal Qt main window (a menu bar,
// a tool bar, a central widget and a status bar) that, with
// OV_TEST_STARTED_FILE naming a file, writes it once it has painted, as the
// program's own hook does, and goes on running until it is ended.

#include <QtCore/QElapsedTimer>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

namespace {

class TWindow : public QMainWindow {
 public:
  explicit TWindow(const QElapsedTimer& sinceMain) : m_sinceMain(sinceMain) {
    menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    addToolBar(QStringLiteral("Standard"))->addAction(QStringLiteral("Open"));
    setCentralWidget(new QLabel(QStringLiteral("Ready")));
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(1024, 768);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMainWindow::paintEvent(event);
    if (m_painted) return;
    m_painted = true;
    QTimer::singleShot(0, this, [this] {
      const QString fileName = qEnvironmentVariable("OV_TEST_STARTED_FILE");
      if (fileName.isEmpty()) return;
      QSaveFile file(fileName);
      if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(m_sinceMain.nsecsElapsed() / 1e6, 'f', 1) + '\n');
        file.commit();
      }
    });
  }

 private:
  const QElapsedTimer& m_sinceMain;
  bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  QApplication app(argc, argv);
  TWindow window(sinceMain);
  window.show();
  return app.exec();
}
