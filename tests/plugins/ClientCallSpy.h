// A spy on calls of the object server's client library: the test program
// defines the batch, delete and commit calls (ClientCallSpy.cpp), counts them
// and passes each on to the library; a call can run the test's hook first.
// Every test of the program goes through it; a test that reads it resets it.
#pragma once

#include <QtCore/QString>
#include <functional>

struct TClientCallSpy {
  int prepared = 0, added = 0, saved = 0, destroyAll = 0, deleted = 0, commits = 0;
  bool recordClass = false;  // the demo's maker passes narrow strings
  QString className;          // of the last batch, when recorded
  std::function<void()> onAdd, onDelete;
  static TClientCallSpy& Get() {
    static TClientCallSpy spy;
    return spy;
  }
};
