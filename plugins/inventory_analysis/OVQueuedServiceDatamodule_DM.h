#pragma once
// The base of the inventory data modules that ask a server service once per
// object: one request runs at a time and the others wait on a stack, served
// last in, first out; each result is read into in-memory tables and then
// thrown away by a rollback of the service transaction, which never commits.

#include <functional>
#include <memory>

#include "foundation/OVStack.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

class TOVDBService;
class TOVMemoryDataset;
class TOVRAMTable;

// The components the inventory modules are built of.
namespace inventory_components {

enum TColumnKind { kInteger, kString, kFloat, kCurrency, kDate };

void AddRAMField(TOVRAMTable* table, const char* name, TColumnKind kind, int32_t size);
// A field of dataSet named after it and the column, owned by owner.
TField* MakeField(TComponent& owner, TDataSet& dataSet, const char* name, TColumnKind kind, int32_t size,
                  bool calculated);
// Shows in rows only those of the item id, made items' current row and linked
// through itemSource; none for the invalid id. The controls of rows are off
// meanwhile and back on afterwards, whatever happens.
void ShowItemRows(TOVMemoryDataset& rows, TOVMemoryDataset& items, TDataSource* itemSource, int32_t id);
using data_module_parts::NeverCommitting;
using data_module_parts::Service;
using data_module_parts::Source;
using data_module_parts::Table;

}  // namespace inventory_components

class TOVQueuedServiceDatamodule : public TOVDataModule {
  OV_CLASS(TOVQueuedServiceDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVQueuedServiceDatamodule() override;

  // Hooks the applet sets; each runs only when set.
  std::function<void(IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& done)> OnStartService;
  std::function<void(IOVDBService* service, int32_t jobID)> OnBeforeServiceStart;
  // Once the last stacked request has been handled.
  std::function<void(IOVDBService* service, int32_t jobID, int32_t status, bool last)> OnAfterServiceFinished;
  std::function<void()> OnStartLoading;
  std::function<void(int32_t percent, const QString& text)> OnLoadingProgress;
  std::function<void()> OnEndLoading;

  bool Running() const { return m_running; }
  int32_t PendingRequests() const { return m_requests.Count(); }

  // The completion routine of the running request: the result (none unless
  // status is 0) is copied, the service transaction rolled back, and the
  // next stacked request started.
  void ServiceCallBack(IOVDBService* service, int32_t value, int32_t status, bool lastOne);
  // Copies the result record; COVAPIInvalidRecordID copies nothing.
  virtual void LoadResult(int32_t resultId) = 0;

 protected:
  // Holds the controls and the cursor updates of a memory dataset.
  class THeldControls {
   public:
    explicit THeldControls(TOVMemoryDataset& dataSet);
    ~THeldControls();

   private:
    TOVMemoryDataset& m_dataSet;
  };
  // A copy of result rows into target: OnStartLoading before; at the end,
  // also on failure, the result tables closed and OnEndLoading.
  class TCopyBracket {
   public:
    TCopyBracket(TOVQueuedServiceDatamodule& module, TOVMemoryDataset& target);
    ~TCopyBracket();

   private:
    TOVQueuedServiceDatamodule& m_module;
    std::unique_ptr<THeldControls> m_held;
  };

  // Starts the request (the module takes it), or stacks it while another one
  // runs. A request that raises while it starts has ended: the stack goes on
  // and the error reaches the caller.
  void Request(TObject* request);
  virtual TOVDBService* Service() const = 0;
  virtual TOVTransaction* ServiceTransaction() const = 0;
  // Sets the service's arguments for the request.
  virtual void PrepareRequest(const TObject& request) = 0;
  virtual void CloseResult() {}
  // Every stacked request has been served.
  virtual void AllRequestsServed() {}
  void Trace(int32_t level, const QString& text);
  QString Message(int32_t id);

 private:
  void EndRequest(IOVDBService* service, int32_t value);

  TOVStack m_requests;
  bool m_running = false;
  // Numbers the started requests, so that a failed start knows whether the
  // framework has ended it already.
  uint64_t m_started = 0, m_ended = 0;
};
