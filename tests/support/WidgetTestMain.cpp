// Widgets are tested for real: one application host for the whole run (the
// program's own QApplication, see platform/vcl/AppObjects.h), on the
// offscreen platform unless the environment says otherwise.

#include <gtest/gtest.h>

#include "platform/vcl/AppObjects.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  TApplicationHost app(argc, argv);
  // What a handler lets out fails the test instead of waiting in a message box.
  Application().OnException = [](TObject*, const Exception& e) {
    ADD_FAILURE() << "Exception let out of an event handler: " << e.ClassName().toStdString() << ": "
                  << e.Message().toStdString();
  };
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
