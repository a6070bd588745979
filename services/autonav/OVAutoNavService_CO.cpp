#include "services/autonav/OVAutoNavService_CO.h"

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Exceptions.h"

namespace {

constexpr int32_t VerbTypeApplet = 1;
constexpr int NavigationColumns = 11;

// A navigation row before it goes into the array.
struct TNavigationRow {
  QString VerbGUID, Caption, Hint, ClassIndexName;
  int32_t ClassType, Position, KeyCount;
  bool DrillIntoByDefault, Enabled, InKeyFilter, AlwaysDrillInto;
};

// The row of an image the master satisfies; false when it does not.
bool MatchImage(IOVMasterData* master, const TOVRequiredImageInfos& image, const OleVariant& keyFilter, bool& enabled,
                bool& inKeyFilter) {
  enabled = true;
  inKeyFilter = true;
  for (const TOVRequiredKeyInfos& key : image.Keys) {
    if (key.Key.isEmpty()) continue;
    if (!keyFilter.IsNull() && !StringInVariantArray(key.Key, keyFilter, false)) inKeyFilter = false;
    int32_t count = 0;
    OleCheck(master->Get_KeyCountIncludingNull(key.Key, count));
    if (count == 0) return false;
    OleVariant first;
    OleCheck(master->Get_ValueForKeyIncludingNull(key.Key, 0, first));
    if (first.IsNull()) enabled = false;
    if (key.Count != 0 && key.Count != count) return false;
  }
  return true;
}

}  // namespace

bool TOVAutoNavService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  return SafeCall([&] {
    const bool result = TOVService::ServiceInit(serviceManager, infos);
    m_registered.clear();
    m_pendingRegistrations = 0;
    return result;
  });
}

void TOVAutoNavService::CleanUp() {
  SafeCall([&] {
    TOVService::CleanUp();
    m_registered.clear();
    m_pendingRegistrations = 0;
  });
}

void TOVAutoNavService::RegisterDetailApplets() {
  SafeCall([&] { ++m_pendingRegistrations; });
}

int TOVAutoNavService::RegisteredCount() {
  AppendPendingDetailApplets();
  return int(m_registered.size());
}

void TOVAutoNavService::AppendPendingDetailApplets() {
  for (; m_pendingRegistrations > 0; --m_pendingRegistrations) AppendDetailApplets();
}

void TOVAutoNavService::AppendDetailApplets() {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    std::unique_ptr<TOVRequiredKeysList> list;
    const int32_t plugInCount = browser->Get_PlugInCount();
    for (int32_t p = 0; p < plugInCount; ++p) {
      ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
      if (!plugIn) continue;
      const int32_t verbCount = plugIn->Get_VerbCount();
      for (int32_t v = 1; v <= verbCount; ++v) {
        ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(v);
        if (!verb || verb->Get_VerbType() != VerbTypeApplet) continue;
        const TOVContainedFormClass formClass = FindContainedFormClass(verb->Get_FormClass());
        // Classes are compared by name: every module holds its own copy of the framework's.
        if (!formClass || !formClass.ClassType()->InheritsFromName(u"TOVMasterDetailAppletForm")) continue;
        if (!list) list = std::make_unique<TOVRequiredKeysList>(browser.get());
        formClass.RequiredKeys(*list);
        if (list->Count() == 0) continue;
        m_registered.push_back({verb->Get_GUID(), verb->Get_InvokeName(), verb->Get_Hint(), std::move(list)});
      }
    }
  });
}

OleVariant TOVAutoNavService::GetDetailNavigations(IUnknown* masterData, const OleVariant& keyFilter) {
  return SafeCall([&]() -> OleVariant {
    ComPtr<IOVMasterData> master = QueryTo<IOVMasterData>(masterData);
    if (!master) throw EOleSysError(SysErrorMessage(E_NOINTERFACE), E_NOINTERFACE);
    AppendPendingDetailApplets();
    ComPtr<IOVIntlService> intl;
    std::vector<TNavigationRow> rows;
    for (const TOVRegisteredDetailInfos& entry : m_registered) {
      for (int i = 0; i < entry.Keys->Count(); ++i) {
        const TOVRequiredImageInfos& image = entry.Keys->Image(i);
        bool enabled = true, inKeyFilter = true;
        if (!MatchImage(master.get(), image, keyFilter, enabled, inKeyFilter)) continue;
        QString caption = entry.InvokeName;
        if (image.Caption.VarType() == varInteger) {
          if (!intl) intl = QueryTo<IOVIntlService>(GetBrowserForm().get());
          if (!intl) throw Exception(QStringLiteral("The internationalisation service is not available."));
          caption = intl->GetResMsg(image.Caption.ToInteger());
        } else if (!VarIsClear(image.Caption)) {
          caption = image.Caption.ToString();
        }
        rows.push_back({entry.VerbGUID, caption, entry.Hint, image.ClassIndexName, image.ClassType, image.Position,
                        int32_t(image.Keys.size()), image.DrillIntoByDefault, enabled, inKeyFilter,
                        image.AlwaysDrillInto});
      }
    }
    if (rows.empty()) return {};
    OleVariant result = VarArrayCreate({0, int32_t(rows.size()) - 1, 0, NavigationColumns - 1}, varVariant);
    for (size_t r = 0; r < rows.size(); ++r) {
      const TNavigationRow& row = rows[r];
      const OleVariant columns[NavigationColumns] = {
          row.VerbGUID,       row.Caption,  row.Hint,          row.ClassType,   row.ClassIndexName, row.Position,
          row.DrillIntoByDefault, row.Enabled, row.InKeyFilter, row.KeyCount, row.AlwaysDrillInto};
      for (int c = 0; c < NavigationColumns; ++c) result.PutElement(int32_t(r), c, columns[c]);
    }
    return result;
  });
}
