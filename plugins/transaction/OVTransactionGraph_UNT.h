#pragma once
// The rules of the transaction graph that need no window: which series a
// transaction goes to, the shape of its order's status, where transactions
// of one day sit, the projected inventory per day, the hint lines of
// statuses and allocation origins, and the range a link zoom shows.

#include <QtCore/QString>
#include <cstdint>
#include <vector>

#include "platform/vcl/SysUtils.h"

// The series of the graph, by SeriesID.
enum : int32_t {
  tsCustomerOrder = 1, tsDependant, tsToIncreaseInventoryPlan, tsForecast, tsManufacturing, tsDistribution,
  tsPurchase, tsSubstitution, tsOther
};
inline constexpr int32_t TransactionSeriesCount = 9;

struct TOVTransactionSeriesInfo {
  int32_t ID;
  const char* Title;
  const char* ColorName;
  bool LeftAxis;
};
const TOVTransactionSeriesInfo& TransactionSeriesInfo(int32_t seriesID);

// The series a transaction of that type is drawn in; 0 when it is not drawn.
int32_t SupplySeriesOfType(int32_t type);
int32_t DemandSeriesOfType(int32_t type);
// The gantt shape code of a supply order's calculated status (0 for none).
int32_t SupplyShapeOfStatus(int32_t status);
// "Status: ..." for a shape code; empty for 0 and unknown codes.
QString StatusHintOfShape(int32_t shape);
// "Origin: ..." for an allocation origin 1 to 9; empty otherwise.
QString OriginHint(int32_t origin);
QString AllocationTypeHint(int32_t type);

// Supply type 12 and demand type 11 never count in the inventory line.
inline bool CountsInInventory(bool supply, int32_t type) { return supply ? type != 12 : type != 11; }

// Transaction k (0-based) of the n that share day d: n <= 1 sits on d, more
// fan out by 1/n, at most 0.3, to the right.
double SameDayX(double day, int32_t k, int32_t n);

// A transaction as the inventory line sees it.
struct TOVInventoryMove {
  TDateTime Date;
  int32_t Type;
  double Quantity;
};
// (day, inventory at its end) for every whole day of [start, end], from the
// on-hand quantity; the moves of each side sorted by date.
std::vector<std::pair<double, double>> InventoryLine(double onHand, TDateTime start, TDateTime end,
                                                     const std::vector<TOVInventoryMove>& supplies,
                                                     const std::vector<TOVInventoryMove>& demands);

// Where the static lines stand: "Now" at the last on-hand update (hidden at
// zero), the firming time fence that many seconds later (hidden at zero), the
// on-hand quantity on the supply axis, or negated on the demand axis.
struct TOVStaticLineValues {
  double Now = 0;
  bool NowVisible = false;
  double FirmingTimeFence = 0;
  bool FirmingTimeFenceVisible = false;
  double OnHand = 0;
  bool OnHandOnDemandAxis = false;
};
TOVStaticLineValues StaticLineValuesOf(TDateTime lastOnHandUpdate, double firmingTimeFenceSeconds, double onHand);

// A focused block for the link zoom.
struct TOVZoomBlock {
  double X;
  double Quantity;
  bool Supply;
};
struct TOVLinkZoom {
  double HorizonStart = 0, HorizonEnd = 0;
  double SupplyMaximum = 0, DemandMaximum = 0;
};
// [smallest X - 1, largest X + 1]; maxima the largest quantity of each side + 10.
TOVLinkZoom LinkZoomOf(const std::vector<TOVZoomBlock>& blocks);
