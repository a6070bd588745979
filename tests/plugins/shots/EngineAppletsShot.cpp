// Pictures of the requirements engine and planning engine applets after a
// run over the small demo, saved as PNG files into the folder OV_SHOT_DIR
// names.

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "plugins/synchronized_planning/OVPlanningEngineForm_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineForm_FRM.h"
#include "tests/plugins/EngineAppletFixture.h"

namespace {

// Opens an engine applet inside the fixture's view, starts it with a button click, waits for the
// engine to stop and then grabs the whole view.
void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

class EngineAppletsShot : public EngineAppletFixture {
 protected:
  // Works for any applet type with IsEngineRunning. The forms are shown and the events processed
  // before the driven clock begins, and the clock exists before the run starts, so the entire run
  // falls under it. RunUntil then works with that clock until the engine reports that it has
  // stopped; a failure there is recorded, but the applet is still returned and the picture taken.
  template <class T>
  T* OpenAndRun(const QString& name, const std::function<void(T*)>& run) {
    auto* applet = Make<T>(name, Intf(engineView).get());
    for (TForm* form : std::initializer_list<TForm*>{host, engineDocument, engineView, applet}) form->Show();
    engineView->resize(1000, 660);
    QCoreApplication::processEvents();
    TDrivenClockScope clock;
    run(applet);
    EXPECT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
    return applet;
  }
};

TEST_F(EngineAppletsShot, TheRequirementsEngineAfterALevel) {
  OpenAndRun<TOVReqEngineForm>(QStringLiteral("ReqEngine"),
                                              [](TOVReqEngineForm* a) { a->RunLevelButton->Click(); });
  Save(engineView, "req_engine_after_level_1.png");
}

TEST_F(EngineAppletsShot, ThePlanningEngineAfterARun) {
  OpenAndRun<TOVPlanningEngineForm>(QStringLiteral("PlanningEngine"),
                                    [](TOVPlanningEngineForm* a) { a->RunButton->Click(); });
  Save(engineView, "planning_engine_after_run.png");
}

}  // namespace
