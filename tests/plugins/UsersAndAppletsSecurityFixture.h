/*
 * Tests start with OpenPage, which lists the plug-ins, logs the given user on, opens the dialog
 * and leaves the form and its user table in page and table for the other helpers. Locate then
 * moves the table to a user, SetByMenu changes one verb's access through the menu, and States
 * reads back what a list would show. StoredRights and StoredDefaultAccess use none of that state:
 * both open a raw administrator session of their own, so they show what was really stored and can
 * run after the dialog is closed.
 */
#pragma once
// The Users and Applets Security page in the System Administration host over
// the small demo, with two test plug-ins whose verbs the page lists (the later
// one overrides a verb of the first; a system verb and one offered to nobody
// stay out), and the stored rights read back by the library's own session.

#include <algorithm>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "plugins/baseosapplication/OVUsersAndAppletsSecurityForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "tests/plugins/BaseOSApplicationFixture.h"


// The braces belong to the value: a stored right's code is this whole string for the actual plan,
// and the same string with S in front for scenarios.
inline const QString SupplyPlan = QStringLiteral("{32B68603-6115-11D1-BEE9-00805F5AAA72}");
inline const QString DemandPlan = QStringLiteral("{A1000000-0000-0000-0000-000000000001}");
inline const QString Items = QStringLiteral("{A1000000-0000-0000-0000-000000000002}");
inline const QString SystemVerb = QStringLiteral("{A1000000-0000-0000-0000-000000000003}");
inline const QString NoAccessVerb = QStringLiteral("{A1000000-0000-0000-0000-000000000004}");
// The demo's planner has both rows of this verb, which no plug-in here offers.
inline const QString UnloadedVerb = QStringLiteral("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}");

class TAccessVerb : public TVerbDouble {
 public:
  TAccessVerb(const QString& guid, const QString& name, bool system, int32_t rights, int32_t image)
      : TVerbDouble(guid), Name(name), System(system), Rights(rights) {
    // Image is a member of the base class, so it can't go in the initializer list.
    Image = image;
  }
  QString Get_Name() override { return Name; }
  bool Get_IsSystemVerb() override { return System; }
  int32_t Get_DefaultAccessRights() override { return Rights; }
  QString Name;
  bool System;
  int32_t Rights;
};

class TAccessPlugIn : public TPlugInDouble {
 public:
  void Add(const QString& guid, const char* name, bool system = false, int32_t rights = 0, int32_t image = 0) {
    Verbs.push_back(ComPtr<IOVPlugInVerb>(
        static_cast<IOVPlugInVerb*>(new TAccessVerb(guid, QLatin1String(name), system, rights, image))));
  }
};

struct TStoredRight {
  QString code;
  int32_t access;
  // EXPECT_EQ needs this to compare whole vectors of rows.
  bool operator==(const TStoredRight&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TStoredRight& r) {
  return out << r.code.toStdString() << "=" << r.access;
}

class UsersAndAppletsSecurityFixture : public BaseOSApplicationFixture {
 protected:
  // Gives null, and a null table, when the tab holds no such form, so a test asserts the result
  // before it uses either pointer. A second call in one test replaces both pointers with those of
  // the new dialog.
  TOVUsersAndAppletsSecurityForm* OpenPage(const char* userName) {
    if (!m_listed) AddPlugIns();
    LogOn(userName);
    AddPage(UsersSecurityVerbGUID, QStringLiteral("Users"),
            TOVContainedFormClass::Of<TOVUsersAndAppletsSecurityForm>());
    OpenDialog();
    QCoreApplication::processEvents();
    SelectTab(1);
    page = Page<TOVUsersAndAppletsSecurityForm>(1);
    table = page ? page->Module()->UserTable : nullptr;
    return page;
  }
  void AddPlugIns() {
    m_listed = true;
    // Two plug-ins: the later one overrides Items.
    auto* first = new TAccessPlugIn;
    first->Add(SupplyPlan, "Supply Plan", false, 0, services->GetBitmap(QStringLiteral("COVBMP_USER_GROUP_FOLDER")));
    first->Add(Items, "Items (old)");
    first->Add(SystemVerb, "System verb", true);
    first->Add(NoAccessVerb, "Never offered", false, 2);
    auto* second = new TAccessPlugIn;
    second->Add(DemandPlan, "demand Plan");
    second->Add(Items, "Items");
    // Taken before the two are pushed, so it is the index of the first plug-in added here.
    browser->ListedFrom = browser->PlugIns.size();
    browser->PlugIns.push_back(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(first)));
    browser->PlugIns.push_back(ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(second)));
    browser->ListsPlugIns = true;
  }
  // On success the table stays on the user's row, which is the row later edits change. The name
  // must match in case; on a miss the table is left at its end.
  bool Locate(const char* name) {
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName(QStringLiteral("name"))->AsString() == QLatin1String(name)) return true;
    return false;
  }
  // The result doubles as the item index in both list boxes, which show the verbs in the order of
  // AccessInfos.
  int VerbIndex(const QString& guid) const {
    for (size_t i = 0; i < page->AccessInfos.size(); ++i)
      if (page->AccessInfos[i].VerbGUID == guid) return int(i);
    return -1;
  }
  // The verb's access on the active tab, set through the pop-up menu.
  void SetByMenu(TTabSheet* tab, const QString& guid, TMenuItem* TOVUsersAndAppletsSecurityForm::*item) {
    // The tab comes first because the list box is fetched for the active one, and the pop-up
    // handler runs before the item's visibility is tested. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    page->AppletAndActionAccessPageControl->SetActivePage(tab);
    page->ActiveAccessListBox()->SetItemIndex(VerbIndex(guid));
    page->AccessListBoxPopupMenuPopup();
    ASSERT_TRUE((page->*item)->Visible());
    (page->*item)->Click();
  }
  QStringList States(TOVImageListBox* list) {
    QStringList states;
    for (int i = 0; i < list->Items().Count(); ++i) {
      // Reset for each item, so a handler that sets nothing gives ovlisNormal and not the state of
      // the item before.
      TOVListItemState state = ovlisNormal;
      int image = -1;
      list->OnGetListItemInfo(list, i, state, image);
      states << list->Items().Strings(i) + QLatin1Char('=') + QString::number(int(state));
    }
    return states;
  }
  static std::vector<TStoredRight> StoredRights(const char* user) {
    TRawDemoSession raw(orvane::demo::kAdministrator);
    const OAString names[] = {u"userP.name", u"code", u"access"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOAccessRight", names, 3, u"", 0);
    std::vector<TStoredRight> rows;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == 0) {
      const auto text = [&](int i) {
        return record.values[i].value.asString
                   ? QString::fromUtf16(static_cast<const char16_t*>(record.values[i].value.asString))
                   : QString();
      };
      // The cursor returns the rows of all users; the user is picked out here.
      if (text(0) == QLatin1String(user)) rows.push_back({text(1), record.values[2].value.asInt});
    }
    if (cursor) OAReleaseCursor(cursor);
    // Makes the result independent of storage order. S sorts before the opening brace, so a verb's
    // scenario row comes ahead of its actual plan row.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    return rows;
  }
  static int32_t StoredDefaultAccess(const char* user) {
    TRawDemoSession raw(orvane::demo::kAdministrator);
    const OAString names[] = {u"name", u"defaultAccess"};
    const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOUser", names, 2, u"", 0);
    // Stays -1 when no user has the name, so a test that expects a real access also proves that
    // the user was stored.
    int32_t access = -1;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == 0)
      if (record.values[0].value.asString &&
          QString::fromUtf16(static_cast<const char16_t*>(record.values[0].value.asString)) == QLatin1String(user))
        access = record.values[1].value.asInt;
    if (cursor) OAReleaseCursor(cursor);
    return access;
  }

  TOVUsersAndAppletsSecurityForm* page = nullptr;
  TOVTable* table = nullptr;

 private:
  // Keeps a second OpenPage in the same test from adding the plug-ins again.
  bool m_listed = false;
};
