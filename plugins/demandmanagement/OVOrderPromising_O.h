#pragma once
// The client-side model of a detailed ATP answer: per warehouse, one bucket
// a day with its ATP quantity and running total, and its layout as a matrix
// in three grids (dates, warehouse pairs, totals). Days that are 0 in every
// warehouse are not shown; unconstrained days (quantity -1) are shown as
// "Unconstrained" and add nothing to the running totals.

#include <functional>
#include <optional>
#include <vector>

#include "framework/OVFramework_TLB.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"

class TOVMatrixGrid;
class TOVATPInfo;

constexpr double COVATPUnconstrained = -1;

// One day of one warehouse.
class TOVATPBucketInfo : public TCollectionItem {
  OV_CLASS(TOVATPBucketInfo, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  double Quantity = 0;
  double Cumulative = 0;
  bool Unconstrained = false;
  TDateTime StartDate = 0;
};

// The days of one warehouse, in ascending date order.
class TOVATPBucketCollection : public TCollection {
  OV_CLASS(TOVATPBucketCollection, TCollection)
 public:
  explicit TOVATPBucketCollection(TOVATPInfo* owner);
  TPersistent* Owner() const override;
  TOVATPBucketInfo* Items(int index) const { return static_cast<TOVATPBucketInfo*>(TCollection::Items(index)); }
  // Appends a bucket; its Cumulative is its Quantity (0 when unconstrained)
  // plus the previous bucket's Cumulative.
  TOVATPBucketInfo* AddBucket(bool unconstrained, TDateTime startDate, double quantity);

 private:
  TOVATPInfo* m_owner;
};

// One warehouse of the answer.
class TOVATPInfo : public TCollectionItem {
  OV_CLASS(TOVATPInfo, TCollectionItem)
 public:
  explicit TOVATPInfo(TCollection* collection);
  ~TOVATPInfo() override;
  TOVATPBucketCollection* Buckets = nullptr;
  QString WarehouseCode;
};

// The whole answer and its layout in the three grids (owned by the caller).
class TOVATPCollection : public TCollection {
  OV_CLASS(TOVATPCollection, TCollection)
 public:
  TOVATPCollection(IOVBrowserForm* browser, TOVMatrixGrid* dateGrid, TOVMatrixGrid* atpGrid, TOVMatrixGrid* totalGrid);
  ~TOVATPCollection() override;

  TOVATPInfo* AddInfo() { return static_cast<TOVATPInfo*>(Add()); }
  TOVATPInfo* Items(int index) const { return static_cast<TOVATPInfo*>(TCollection::Items(index)); }
  void DeleteAll();
  // Lays the content out; an empty collection gives the empty matrix with its titles.
  void FillGrids();
  // Bucket index has Quantity exactly 0 in every warehouse (a warehouse
  // without that bucket counts as 0).
  bool IsEmptyRow(int index) const;
  void ClearCells();
  void SetTitles();

  int Decimals = 2;
  TOVMatrixGrid* DateGrid;
  TOVMatrixGrid* ATPGrid;
  TOVMatrixGrid* TotalGrid;

 private:
  QString Text(int32_t id, const char* fallback) const;
  ComPtr<IOVBrowserForm> m_browser;
};

// The rows of one warehouse of an answer, in ascending start date; an empty
// start date is nullopt.
struct TOVATPAnswerRow {
  std::optional<TDateTime> StartDate;
  double Quantity = 0;
};
struct TOVATPAnswerWarehouse {
  QString Code;
  std::vector<TOVATPAnswerRow> Rows;
};

// Fills the collection from an answer: one bucket a day per warehouse from its
// first row's day (an empty date is the day before startDay, any other the
// nearest day) to the horizon end; days between rows are 0 with the
// unconstrained flag of the day before. progress gets 0..100.
void FillATPCollection(TOVATPCollection& collection, const std::vector<TOVATPAnswerWarehouse>& answer,
                       TDateTime startDay, TDateTime endDate, const std::function<void(int)>& progress = {});
