#pragma once
// The auto-navigation service: the detail applets that the loaded plug-ins
// declare, with the context keys each needs, and the navigations that a
// master's context satisfies.

#include <memory>
#include <vector>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "framework/OVService_CO.h"

struct TOVRegisteredDetailInfos {
  QString VerbGUID;
  QString InvokeName;
  QString Hint;
  std::unique_ptr<TOVRequiredKeysList> Keys;
};

class TOVAutoNavService : public TImplements<TOVService, IOVAutoNavService> {
  OV_CLASS(TOVAutoNavService, TOVService)
 public:
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;
  void CleanUp() override;

  // Appends the detail applets of every loaded plug-in; again appends them
  // again. Their required keys are read at the first use of the list.
  void RegisterDetailApplets() override;
  // Raises when the master is no IOVMasterData or its context fails; no partial result.
  OleVariant GetDetailNavigations(IUnknown* masterData, const OleVariant& keyFilter) override;

  int RegisteredCount();

 private:
  void AppendDetailApplets();
  void AppendPendingDetailApplets();

  std::vector<TOVRegisteredDetailInfos> m_registered;
  int m_pendingRegistrations = 0;
};
