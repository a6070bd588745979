// Prepares the dispatch list of a demo database with no options (every
// operation step, by site and resource) and prints the milliseconds per page.
// Usage: bench_report_dispatch [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "data/OVDataSet_CMP.h"
#include "plugins/reports/OVDispatchListReportDefinitionForm_FRM.h"
#include "tests/data/DemoSession.h"

namespace {

// Options with no entries: the report reads them as "no option set".
class TNoOptions : public TImplements<TInterfacedObject, IOVMasterData> {
  // The getters by index fail with E_INVALIDARG, since no index is valid at a count of 0. Those by
  // key succeed with an empty value. Both kinds reset the out parameter through the comma operator
  // before the status is returned, so a caller that ignores the status still reads a defined
  // value.
  OV_CLASS(TNoOptions, TInterfacedObject)
 public:
  HRESULT Get_Key(int32_t, QString& value) override { return value.clear(), E_INVALIDARG; }
  HRESULT Get_Operator(int32_t, int32_t& value) override { return value = 0, E_INVALIDARG; }
  HRESULT Get_Value(int32_t, OleVariant& value) override { return value = {}, E_INVALIDARG; }
  HRESULT Get_ValueForKey(const QString&, int32_t, OleVariant& value) override { return value = {}, S_OK; }
  HRESULT Get_ValueForKeyIncludingNull(const QString&, int32_t, OleVariant& value) override {
    return value = {}, S_OK;
  }
  HRESULT Get_OperatorForKey(const QString&, int32_t, int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_Count(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_KeyCount(const QString&, int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_KeyCountIncludingNull(const QString&, int32_t& value) override { return value = 0, S_OK; }
  // Accepts the entry and drops it, so Get_Count stays 0 even after a successful Add.
  HRESULT Add(const QString&, int32_t, const OleVariant&) override { return S_OK; }
  HRESULT Clear() override { return S_OK; }
  HRESULT NotifyDetails() override { return S_OK; }
  HRESULT Get_Connections(int32_t& value) override { return value = 0, S_OK; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TDemoSession demo;
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;
  int pages = 0, rows = 0;
  double milliseconds = 0;
  {
    // The form lives only in this block, so the figures printed later are copied to the outer
    // variables before it is destroyed.
    TOVDispatchListReportDefinitionForm report(nullptr);
    report.OperationStepTable->SetTransaction(demo.transaction.get());
    ComPtr<IOVMasterData> options(new TNoOptions);
    report.SetOptionsContext(options.get());
    // Opening the database and building the form stay outside the measured time; PrepareData and
    // Prepare are both inside it.
    QElapsedTimer timer;
    timer.start();
    try {
      if (!report.PrepareData()) {
        std::fprintf(stderr, "no data\n");
        return 1;
      }
      report.Report->Prepare();
    } catch (const Exception& e) {
      std::fprintf(stderr, "preparing: %s\n", qPrintable(e.Message()));
      return 1;
    }
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
    pages = report.Report->QRPrinter()->PageCount();
    rows = report.OperationStepTable->RecordCount();
  }
  // Guards the division below. With pages, 2,500,000,000 ns becomes 2500 ms, and over 50 pages
  // that prints as 50.00 ms per page.
  if (pages == 0) return 1;
  std::printf("dispatch list of %d steps: %d pages in %.0f ms, %.2f ms per page\n", rows, pages, milliseconds,
              milliseconds / pages);
  return 0;
}
