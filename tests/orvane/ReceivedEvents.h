#pragma once
// The events a session's callback received, for tests to wait for.

#include <QtCore/QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "orvane/api/OrvaneAPI.h"

struct Received {
  struct Event {
    int32_t type, code;
    QStringList texts;
  };
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Event> events;

  static void Callback(const OAEvent* event, void* self) {
    auto* r = static_cast<Received*>(self);
    Event e{event->type, event->code, {}};
    for (int32_t i = 0; i < event->count; ++i)
      if (event->values[i].type == OA_TYPE_STRING)
        e.texts << QString::fromUtf8(static_cast<const char*>(event->values[i].value.asString));
    std::lock_guard lock(r->mutex);
    r->events.push_back(e);
    r->arrived.notify_all();
  }
  // Waits until count events have come; false when they do not within seconds.
  bool WaitFor(size_t count, int seconds = 10) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(seconds), [&] { return events.size() >= count; });
  }
};
