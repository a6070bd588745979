#pragma once
// The date bucketer: a cursor that gathers the records of an in-memory
// table into buckets keyed by a date rounded to its group (day, week,
// month, year or century) and by further key fields, and shows one bucket
// record per bucket, laid out as the table's records, whose numeric fields
// are cumulated, averaged, or take the minimum, the maximum, or the value
// of the earliest or latest record. Filtering and sorting apply to the
// bucket records.
//
// A bucket id holds one piece per key field, kept apart (fixed widths, a
// length before each text), so that keys such as (1, 23) and (12, 3) never
// share a bucket. Buckets are found by a hash of their id and keep their
// order of creation.

#include <cmath>
#include <string>
#include <vector>

#include "foundation/OVDateGroup_UNT.h"
#include "grids/OVRAMCursor_CMP.h"

class TOVRAMBucketList;
class TOVRAMCursorBucketer;

enum TOVBucketType { ovbtCumulate, ovbtAverage, ovbtMinValue, ovbtMaxValue, ovbtFirstBucket, ovbtLastBucket };

// How one field is combined in a bucket.
class OVORVANE20_EXPORT TOVBucketFieldDef : public TCollectionItem {
  OV_CLASS(TOVBucketFieldDef, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  TOVBucketType BucketType() const { return m_bucketType; }
  void SetBucketType(TOVBucketType type) { m_bucketType = type; }
  const QString& FieldName() const { return m_fieldName; }
  void SetFieldName(const QString& name) { m_fieldName = name; }
  // FieldName, or "BucketFieldDef" and the position + 1 without a name.
  QString DisplayName() const override;

 private:
  TOVBucketType m_bucketType = ovbtCumulate;
  QString m_fieldName;
};

class OVORVANE20_EXPORT TOVBucketFieldDefs : public TOwnedCollection {
  OV_CLASS(TOVBucketFieldDefs, TOwnedCollection)
 public:
  explicit TOVBucketFieldDefs(TPersistent* owner);
  TOVBucketFieldDef* Add(const QString& fieldName, TOVBucketType type);
  // The first definition whose FieldName equals the name ignoring case.
  TOVBucketFieldDef* Get_BucketByName(const QString& name) const;
  TOVBucketFieldDef* Items(int index) const { return static_cast<TOVBucketFieldDef*>(TCollection::Items(index)); }
  // Writing an item does nothing.
  void SetItems(int, const TOVBucketFieldDef*) {}
  // Only from another TOVBucketFieldDefs; other sources are ignored.
  void Assign(const TPersistent* source) override;
};

// What a bucketer is opened with.
class OVORVANE20_EXPORT TOVRAMCursorBucketerDesc : public TOVRAMCursorDesc {
  OV_CLASS(TOVRAMCursorBucketerDesc, TOVRAMCursorDesc)
 public:
  TOVRAMCursorBucketerDesc(const TOVRAMCursorDesc& desc, const TOVBucketFieldDefs* bucketFieldDefs,
                           TOVGroupMode basedGroupMode, TOVGroupMode groupMode, const QString& bucketedFields,
                           bool bucketByStartOfGroup)
      : TOVRAMCursorDesc(desc),
        bucketFieldDefs(bucketFieldDefs),
        basedGroupMode(basedGroupMode),
        groupMode(groupMode),
        bucketedFields(bucketedFields),
        bucketByStartOfGroup(bucketByStartOfGroup) {}

  const TOVBucketFieldDefs* bucketFieldDefs;
  TOVGroupMode basedGroupMode;
  TOVGroupMode groupMode;
  QString bucketedFields;
  bool bucketByStartOfGroup;
};

// One bucket: its id, its bucket record and its source records in the
// order they were added.
class OVORVANE20_EXPORT TOVRAMBucketInfo : public TCollectionItem {
  OV_CLASS(TOVRAMBucketInfo, TCollectionItem)
 public:
  // Also makes the bucket record (all fields null) at the end of the
  // list's bucket records.
  explicit TOVRAMBucketInfo(TCollection* collection);
  ~TOVRAMBucketInfo() override;

  const std::string& Id() const { return m_id; }
  TOVRAMBucketList* BucketList() const { return m_list; }
  void* BucketRecord() const { return m_bucketRecord; }
  TOVList& RecordList();
  int Get_RecordCount() const;
  // -1 when the record is not in the bucket.
  int GetRecordIndexByRecordPointer(const void* record) const;
  // The raw value of the first DateTime key field; 0 without one.
  double GetCurrentRecordDate(const void* record) const;
  // Recomputes the bucket record from the source records.
  void UpdateBucketValues();

 private:
  friend class TOVRAMBucketList;
  friend class TOVRAMCursorBucketer;
  struct TFieldPlan;
  // A computation runs in three steps: the values zeroed (the statuses
  // kept), each source record folded in as record number n from 1, the
  // averages divided by the record count.
  void ResetValues();
  void FinishValues();
  // A combined field: record recordNo's value folded into the bucket's value so far.
  void CalculateFieldValue(const TFieldPlan& field, int recordNo, double recordDate, const uint8_t* value,
                           uint8_t* accumulated);

  std::string m_id;
  size_t m_hash = 0;  // of the id
  TOVRAMBucketList* m_list;
  uint8_t* m_bucketRecord;
  TOVList m_records;
  int m_pendingCount = 0;  // of the records the list's last build left to list
  uint32_t m_number = 0;   // its position when made
  // Of the running computation; 0 is unset.
  double m_firstDate = 0;
  double m_lastDate = 0;
};

// The buckets of a bucketer in order of creation, and their bucket records,
// which are the bucketer's unfiltered records.
class OVORVANE20_EXPORT TOVRAMBucketList : public TCollection {
  OV_CLASS(TOVRAMBucketList, TCollection)
 public:
  explicit TOVRAMBucketList(TOVRAMCursorBucketer* bucketer);
  ~TOVRAMBucketList() override;

  TOVRAMCursorBucketer* Bucketer() const { return m_bucketer; }
  TOVList& BucketRecordList() { return m_bucketRecords; }
  TOVRAMBucketInfo* Items(int index) const { return static_cast<TOVRAMBucketInfo*>(TCollection::Items(index)); }
  // Refused: a bucket defines no assignment.
  void SetItems(int index, const TOVRAMBucketInfo* value) { Items(index)->Assign(value); }

  // The bucket with that id, made when there is none.
  TOVRAMBucketInfo* Add(const std::string& id);
  TOVRAMBucketInfo* GetBucketByID(const std::string& id) const;
  static bool CompareId(const std::string& id1, const std::string& id2) { return id1 == id2; }
  // Puts the record into its bucket; with update (outside an update of the
  // bucketer) the bucket is recomputed. The bucket.
  TOVRAMBucketInfo* InsertRecord(void* record, bool update);
  void CalcBucketedFieldValue(const void* record, std::string& id) const;
  // The bucket of each record while every bucket is built anew (made when
  // there is none): when every key field has a fixed width, the id's bytes
  // are looked up packed, with no text per record. The fields of each
  // record are folded by TFolder.
  struct TBuildTarget;
  class TBuildIndex;
  struct TFolder;
  void UpdateAllBuckets();
  TOVRAMBucketInfo* FindBucketInfoByRecordPointer(const void* record) const;
  TOVRAMBucketInfo* FindBucketInfoByBucketRecord(const void* record) const;
  // Destroys every bucket with its bucket record.
  void ClearBuckets();
  // Reads the key fields and how each field is computed from the
  // bucketer's settings and the table again.
  void Prepare();

 private:
  friend class TOVRAMBucketInfo;
  friend class TOVRAMCursorBucketer;
  // A full build leaves the bucket number of each source record here, by
  // its position in the source list, and the buckets' record lists are made
  // from them when first needed: showing the buckets needs their values
  // only. The table tells the bucketer before that list changes. The
  // numbers' memory is kept for the next build.
  const TOVList* m_pendingSource = nullptr;
  // The numbers take 16 bits each while they fit (half the fresh memory a
  // first build touches), 32 from the first that does not; the memory is
  // written by the build only, never zeroed first.
  class TRecordBuckets {
   public:
    size_t Count() const { return m_count; }
    bool IsWide() const { return m_wide; }
    const uint16_t* Narrow() const { return static_cast<const uint16_t*>(m_narrow.Get()); }
    const uint32_t* Wide() const { return static_cast<const uint32_t*>(m_wideNumbers.Get()); }
    // Room for count numbers of 16 bits.
    uint16_t* StartNarrow(size_t count);
    // Room for the same count of 32 bits, holding the first done numbers.
    uint32_t* Widen(size_t done);

   private:
    // Memory whose pages are all mapped when it is taken, where the system
    // allows, since a build writes all of it: the first build faulted them
    // in one at a time.
    class TMemory {
     public:
      TMemory() = default;
      TMemory(const TMemory&) = delete;
      TMemory& operator=(const TMemory&) = delete;
      ~TMemory() { Free(); }
      void* Get() const { return m_memory; }
      // At least size bytes; the contents are not kept.
      void Reserve(size_t size);

     private:
      void Free();
      void* m_memory = nullptr;
      size_t m_size = 0;
      bool m_mapped = false;
    };
    TMemory m_narrow;
    TMemory m_wideNumbers;
    size_t m_count = 0;
    bool m_wide = false;
  };
  TRecordBuckets m_recordBuckets;
  void MakeRecordLists();
  bool HasPendingRecords() const { return m_pendingSource != nullptr; }
  TOVRAMCursorBucketer* m_bucketer;
  TOVList m_bucketRecords;
  // The buckets by the hash of their id: open addressing over a table of a
  // power of two slots, at most half full; rebuilt after a bucket goes.
  struct TSlot {
    size_t hash;
    TOVRAMBucketInfo* bucket;
  };
  std::vector<TSlot> m_slots;
  int m_slotsUsed = 0;
  bool m_slotsStale = false;
  void IndexBucket(TOVRAMBucketInfo* bucket);
  void RebuildIndex(size_t slotCount);
  struct TKeyField {
    TOVRAMFieldType type;
    int32_t valueOffset;
    int32_t byteSize;
  };
  std::vector<TKeyField> m_keyFields;
  // The id's bytes when every key field has a fixed width, at most 16 in
  // all; the size 0 otherwise.
  size_t FixedKeySize() const;
  class TKeyPacker;
  int32_t m_dateValueOffset = -1;  // of the first DateTime key field; -1 without one
  // How the fields fold, decided once per build: each kind of field in a
  // list of its own, so that a record is folded without asking each
  // field's type.
  struct TValueCopy {
    int32_t valueOffset;
    int32_t byteSize;
  };
  std::vector<int32_t> m_statusOffsets;     // every field: the statuses combine with or
  std::vector<TValueCopy> m_lastValues;     // the value of the bucket's last record
  std::vector<int32_t> m_groupDateOffsets;  // DateTime key fields: rounded to their group
  std::vector<TValueCopy> m_keyValues;      // key fields whose bytes are their piece of the id
  // A key field of the kinds whose bytes are their piece of the id, so that
  // every record of a bucket has the same value.
  bool IsIdOfItsBytes(const TOVRAMFieldDef* def) const;
  std::vector<int32_t> m_floatSums;         // cumulated or averaged Float and Currency
  std::vector<TOVRAMBucketInfo::TFieldPlan> m_combined;  // any other numeric field of the definitions
  std::vector<TOVRAMBucketInfo::TFieldPlan> m_averages;  // divided by the record count at the end
};

class OVORVANE20_EXPORT TOVRAMCursorBucketer : public TOVRAMCursor {
  OV_CLASS(TOVRAMCursorBucketer, TOVRAMCursor)
 public:
  // The description must be a TOVRAMCursorBucketerDesc (else EInvalidCast).
  TOVRAMCursorBucketer(TOVRAMTable* table, const TOVRAMCursorDesc& desc, TOVRAMIndexDef* indexDef);
  ~TOVRAMCursorBucketer() override;

  TOVRAMBucketList& BucketList() { return *m_bucketList; }
  // Every source record into its bucket, then (outside an update) every
  // bucket computed; the filtered list is rebuilt from the buckets and sorted.
  void BuildAllBuckets();
  // The id counter back to 0, every bucket destroyed.
  void ClearRecordList();
  int Get_BucketedFieldCount() const;
  // The table field of the i-th key field (ignoring case); nullptr when none.
  TOVRAMFieldDef* Get_BucketedRAMFieldDef(int index) const;
  // The first key field of type DateTime.
  TOVRAMFieldDef* Get_BucketedDateFieldDef() const;
  // A key field item equals the name exactly.
  bool IsBucketedField(const QString& name) const;
  int32_t GenerateUniqueID() { return m_nextBucketId++; }
  void ResetUniqueID() { m_nextBucketId = 0; }

  TOVGroupMode BasedGroupMode() const { return m_basedGroupMode; }
  void SetBasedGroupMode(TOVGroupMode mode) { m_basedGroupMode = mode; }
  TOVGroupMode GroupMode() const { return m_groupMode; }
  void SetGroupMode(TOVGroupMode mode);
  const QString& BucketedFields() const { return m_bucketedFields; }
  void SetBucketedFields(const QString& text);
  bool BucketByStartOfGroup() const { return m_bucketByStartOfGroup; }
  void SetBucketByStartOfGroup(bool value);
  const TOVBucketFieldDefs& BucketFieldDefs() const { return *m_bucketFieldDefs; }
  void SetBucketFieldDefs(const TOVBucketFieldDefs* defs) { m_bucketFieldDefs->Assign(defs); }
  void SetIsDateTime(bool value) { m_isDateTime = value; }
  // How a date's day number gives its group date: alone for days and
  // weeks (day - (weekday & weekMask) + lastDay, with no branch),
  // remembered by day for the other groups. Read from the settings when
  // they change and at each build.
  struct TDayRounding {
    bool remembered = false;
    int64_t weekdayOffset = 6;  // day + weekdayOffset counts days from the first of the week (day 0 was a Saturday)
    int64_t weekMask = 0;       // all bits for weeks, none for days
    int64_t lastDay = 0;        // 6 for a week's last day
  };
  const TDayRounding& DayRounding() const { return m_dayRounding; }
  // The day number of a day's group, for a rounding that remembers nothing.
  static int64_t ReckonedGroupDay(int64_t day, const TDayRounding& rounding) {
    return day - (FloorMod(day + rounding.weekdayOffset, 7) & rounding.weekMask) + rounding.lastDay;
  }
  // A date rounded to its group: the group's start, or the day before the next one.
  TDateTime GroupDate(TDateTime date) { return GroupDate(date, m_dayRounding); }
  // With a copy of DayRounding() that a loop keeps at hand.
  [[gnu::always_inline]] TDateTime GroupDate(TDateTime date, const TDayRounding& rounding) {
    if (!(std::fabs(date) < 1e9)) return RoundDate(date);  // no day number
    const auto day = int64_t(date);                         // truncated, as the day number is
    if (!rounding.remembered) return double(ReckonedGroupDay(day, rounding));
    const TGroupDateEntry& entry = m_groupDates[size_t(day) % kGroupDateCacheSize];
    if (entry.known && entry.day == day) return entry.group;
    return RememberGroupDate(day, date);
  }

  // ---- Overrides
  bool CanUseIndex(const QString&) const override { return false; }
  TOVList& UnfilteredRecordList() const override { return m_bucketList->BucketRecordList(); }
  // While UpdateRecWithValues writes with equal group modes: the bucket's first source record.
  void* CurrentRecord() const override;
  // A bucket record is deleted with its source records and its bucket.
  void DeleteRec() override;
  // The buckets' record lists are made before the source list changes.
  void RecordListChangingNotification() override;
  void RecordInsertionNotification(void* record) override;
  void RecordDeletionNotification(TOVRAMCursor* cursor, void* record) override;
  void RecordEditionNotification(void* record) override;
  // The buckets go with the records.
  void TableClearingNotification() override;

 protected:
  void EndUpdating() override;

 private:
  void ShowBuckets();
  TDateTime RoundDate(TDateTime date) const;
  TDateTime RememberGroupDate(int64_t day, TDateTime date);
  // Forgets the remembered group dates and reads the first day of the week again.
  void ResetGroupDates();
  static int64_t FloorMod(int64_t value, int64_t divisor) {
    const int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
  }

  // The rounding depends on the whole day alone: days seen are remembered.
  struct TGroupDateEntry {
    int64_t day = 0;
    TDateTime group = 0;
    bool known = false;
  };
  static constexpr size_t kGroupDateCacheSize = 1024;
  std::vector<TGroupDateEntry> m_groupDates = std::vector<TGroupDateEntry>(kGroupDateCacheSize);
  TDayRounding m_dayRounding;

  TOVGroupMode m_basedGroupMode;
  bool m_bucketByStartOfGroup;
  std::unique_ptr<TOVRAMBucketList> m_bucketList;
  QString m_bucketedFields;
  TOVStringParser m_parser;
  std::unique_ptr<TOVBucketFieldDefs> m_bucketFieldDefs;
  TOVGroupMode m_groupMode;
  bool m_isDateTime = true;
  int32_t m_nextBucketId = 0;
};
