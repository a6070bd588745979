#pragma once
// What the supply and demand plug-ins' applets share: the status number an
// item of a supply order status list stands for, and the progress of a long
// loop over grid rows. Both plug-ins link this library.

#include <QtCore/QtGlobal>
#include <cstdint>

#include "framework/OVAppletForm_FRM.h"
#include "ovplanningshared_export.h"

// The status number an item of a supply order status check list stands for.
class OVPLANNINGSHARED_EXPORT TOVSOStatusData : public TObject {
  OV_CLASS(TOVSOStatusData, TObject)
 public:
  explicit TOVSOStatusData(uint8_t status) : Status(status) {}
  uint8_t Status;
};

// The recommendation action an item of the recommendations' action check list stands for.
class OVPLANNINGSHARED_EXPORT TOVChangeRcmActionData : public TObject {
  OV_CLASS(TOVChangeRcmActionData, TObject)
 public:
  explicit TOVChangeRcmActionData(uint8_t action) : Action(action) {}
  uint8_t Action;
};

// The object-server class id an item of an order-type check list stands for.
class OVPLANNINGSHARED_EXPORT TOVClassTypeData : public TObject {
  OV_CLASS(TOVClassTypeData, TObject)
 public:
  explicit TOVClassTypeData(uint8_t classID) : ClassID(classID) {}
  uint8_t ClassID;
};

// Progress of a long loop over total rows in the view's bar: a step every
// Step rows (total div shares, at least 1; shares 100 unless given), the
// message (messageID) with the rows done, the total and the seconds left.
class OVPLANNINGSHARED_EXPORT TOVBatchProgress {
 public:
  TOVBatchProgress(TOVAppletForm& applet, int32_t cookie, int32_t messageID, int total, int done = 0,
                   int shares = 100);
  static int StepOf(int total, int shares = 100) { return std::max(total / shares, 1); }
  // Called with each row's index: at the first row of a step the bar
  // advances and pending window messages are processed; false once the
  // user has cancelled.
  bool Advance(int index);
  // The seconds left after the last step; 0 before the first.
  qint64 TimeLeft() const { return m_left; }

  const int Step;
  const int Total;
  int Done;

 private:
  TOVAppletForm& m_applet;
  int32_t m_cookie;
  int32_t m_messageID;
  qint64 m_start;
  qint64 m_left = 0;
};
