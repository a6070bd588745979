#pragma once
// Capable to promise: when a quantity of an item can be had (fixed
// quantity), or how much of it by a day (fixed date), per warehouse item:
// from its ATP, and for the shortfall from an order of its default sourcing
// process. A purchase comes after its supply time; a distribution once the
// origin has the quantity (its own CTP) plus the transfer; a manufacturing
// order once its components are there (finite material: their CTP) and its
// operations have had their time on their resources (finite resources: free
// calendar time, that is the periods' length times the resource's units less
// the load of the manufacturing orders already planned there, each booked
// forward from its start). Infinite material takes every component as there
// at the start; infinite resources let operations run at once around the clock.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orvane/server/planning/Atp.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

struct CtpOptions {
  bool infiniteMaterial = false;
  bool infiniteResources = false;
};

// An order the shortfall needs, with what it needs in turn.
struct CtpOrder {
  enum Kind { Purchase, Distribution, Manufacturing } kind = Purchase;
  int32_t warehouseItem = 0;
  int32_t process = 0;
  double quantity = 0;
  qint64 start = 0, arrival = 0;
  struct Need {
    int32_t warehouseItem;
    double quantity;
    std::shared_ptr<CtpOrder> order;  // none when its ATP (or infinite material) gives it
  };
  std::vector<Need> needs;  // the components, or the distribution's origin
};

struct CtpSupply {
  qint64 date = 0;
  double quantity = 0;
  std::shared_ptr<CtpOrder> order;  // none when the ATP covers it
};

class CtpPlanner {
 public:
  // Orders start at now at the earliest (the last on-hand update).
  CtpPlanner(PlanView& plan, CtpOptions options, qint64 now);

  // The earliest moment from `from` on at which the quantity is there; none
  // when neither the ATP nor an order can give it.
  std::optional<CtpSupply> Earliest(int32_t warehouseItem, double quantity, qint64 from, int depth = 0);
  // How much of the quantity (past the ATP in whole units) can be had before by.
  CtpSupply AmountBy(int32_t warehouseItem, double quantity, qint64 by);

 private:
  struct Calendar {
    struct Period {
      qint64 start, end;
      double load;  // unit-seconds booked by the planned orders
    };
    std::vector<Period> periods;
    double units = 1;
  };
  struct Operation {
    int32_t resource;
    qint64 duration;
    bool perUnit;
  };
  const AtpSeries& Series(int32_t warehouseItem);
  std::shared_ptr<CtpOrder> Order(int32_t warehouseItem, double quantity, int depth);
  std::vector<Operation> Operations(int32_t process);
  Calendar& CalendarOf(int32_t resource);
  // The end of `required` unit-seconds booked from `from` on in free time; none past the calendar.
  static std::optional<qint64> Book(Calendar& calendar, double required, qint64 from, bool keep);

  PlanView& m_plan;
  CtpOptions m_options;
  qint64 m_now;
  std::optional<qint64> m_update;
  std::map<int32_t, AtpSeries> m_series;
  std::map<int32_t, Calendar> m_calendars;
};

// "CTP (Fixed Quantity)" and "CTP (Fixed Date)": the answer's record id.
// With a warehouse each proposal gets a temporary customer order line with
// the planned orders it needs and their allocations (origin CTP), unless
// the transaction takes no changes.
struct CtpRequest {
  int32_t item = 0;
  double quantity = 0;
  qint64 requested = 0;
  CtpOptions options;
  std::optional<int32_t> warehouse, project;
};
int32_t FixedQuantityCtp(PlanView& plan, const CtpRequest& request);
int32_t FixedDateCtp(PlanView& plan, const CtpRequest& request);

}  // namespace orvane::planning
