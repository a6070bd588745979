/*
 * Asks for the code of a new calendar and the site it belongs to, chosen in a tree of site groups
 * and sites. The constructor builds the controls and the tree's levels, and AfterConstruction adds
 * the fields and opens the data. Execute then stores pointers to the caller's two variables,
 * presets the tree and runs the dialog. EntriesChange allows OK once a code is entered and a site
 * is focused, and the OK click writes both results through the pointers.
 */
#include "plugins/supplymanagement/OVNewCalendarFrm_FRM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/core/OVPickerLevelBuilder.h"
#include "plugins/supplymanagement/OVFormName_UNT.h"

namespace {

// The tokens tell the tree's two kinds of node apart. Both site levels use the same one, so a site
// counts as a site wherever it hangs.
const QString kNewCalendarSiteGroupToken = QStringLiteral("SiteGroup");
const QString kNewCalendarSiteToken = QStringLiteral("Site");

const TFormResourceRegistration newCalendarResource(TOVNewCalendarFrm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(250, 300);
});

}  // namespace

TOVNewCalendarFrm::TOVNewCalendarFrm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVNewCalendarFrm")));
  NewCalendarMdlBtnBr = new TOVModalButtonBar(this, this);
  NewCalendarMdlBtnBr->SetName(QStringLiteral("NewCalendarMdlBtnBr"));
  NewCalendarMdlBtnBr->SetButtons({ovmbOk, ovmbCancel});
  NewCalendarMdlBtnBr->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    NewCalendarMdlBtnBrModalButtonClick(sender, button);
  };
  auto* prompt = new TRzPanel(this, this);
  prompt->SetName(QStringLiteral("CalendarPromptPnl"));
  prompt->SetAlign(alTop);
  prompt->SetHeight(50);
  prompt->SetCaption(QString());
  CalendarPromptLbl = new TLabel(this, prompt);
  CalendarPromptLbl->SetName(QStringLiteral("CalendarPromptLbl"));
  CalendarPromptLbl->SetCaption(QStringLiteral("Enter Code for New Calendar:"));
  CalendarPromptLbl->SetBounds(8, 4, 230, 17);
  CalendarPromptEdt = new TEdit(this, prompt);
  CalendarPromptEdt->SetName(QStringLiteral("CalendarPromptEdt"));
  CalendarPromptEdt->SetBounds(8, 22, 226, 21);
  CalendarPromptEdt->OnChange = [this](TObject*) { EntriesChange(); };
  CalendarPromptLbl->setBuddy(CalendarPromptEdt);
  SitePromptPnl = new TRzPanel(this, this);
  SitePromptPnl->SetName(QStringLiteral("SitePromptPnl"));
  SitePromptPnl->SetBounds(0, 50, 250, 20);  // below the code's panel
  SitePromptPnl->SetAlign(alTop);
  SitePromptPnl->SetCaption(QStringLiteral("Select Site:"));

  PickerImgLst = new TImageList(this);
  PickerImgLst->SetName(QStringLiteral("PickerImgLst"));
  SiteTrVwPckr = MakeControl<TOVTreeViewPicker>(this, this, QStringLiteral("SiteTrVwPckr"));
  SiteTrVwPckr->SetAlign(alClient);
  SiteTrVwPckr->SetMultiSelect(false);
  SiteTrVwPckr->SetLoadOnDemand(true);
  SiteTrVwPckr->CheckIdMapping = true;
  SiteTrVwPckr->SetImages(PickerImgLst);
  SiteLoader = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("SiteLoader"));
  SiteTrVwPckr->Set_LoadChildrenHandler(SiteLoader);
  SiteTrVwPckr->OnChange = [this](TObject*, TOVTreeNode*) { EntriesChange(); };
  // Maps group nodes to picture 0 and site nodes to picture 1, the order in which
  // AfterConstruction adds the bitmaps. Other nodes are left alone.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const QString token = SiteTrVwPckr->GetTokenNode(node);
    const int index = token == kNewCalendarSiteGroupToken ? 0 : token == kNewCalendarSiteToken ? 1 : -1;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  SiteTrVwPckr->OnGetImageIndex = image;
  SiteTrVwPckr->OnGetSelectedIndex = image;

  auto table = [this](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetIndexName(QStringLiteral("primaryPV"));
    made->SetReadOnly(true);
    return made;
  };
  SiteGroupTbl = table("SiteGroupTbl", "BOSiteGroup");
  SiteTbl = table("SiteTbl", "BOSite");
  // A second table over the same class as SiteTbl, because the two site levels need different
  // rows: this one is filtered in AfterConstruction to sites without a group.
  FirstLevelSiteTbl = table("FirstLevelSiteTbl", "BOSite");
  TOVPickerLevelBuilder build(*this);
  SiteStructure = build.Structure(QStringLiteral("SiteStructure"));
  // Groups nest to any depth through siteGroupParentP. Level 1.1 hangs below them and finds its
  // sites by siteGroupP, while level 2 stands at the root with no link. A site whose siteGroupP is
  // 7 appears under group 7; one with Null appears at the root.
  build
      .Level("1", "0", SiteGroupTbl, "code", kNewCalendarSiteGroupToken,
             {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
      ->Recursive = true;
  build.Level("2", "0", FirstLevelSiteTbl, "code", kNewCalendarSiteToken, {});
  build.Level("1.1", "1", SiteTbl, "code", kNewCalendarSiteToken, {{"id", "siteGroupP", "sitePV.Count()"}});
}

// The controls belong to the form and are destroyed after this body, when this class's members are
// already gone. Detaching the handlers keeps a late change or image request from calling into
// them. The two pointers refer to the caller's variables and are just dropped.
TOVNewCalendarFrm::~TOVNewCalendarFrm() {
  CalendarPromptEdt->OnChange = nullptr;
  SiteTrVwPckr->OnChange = nullptr;
  SiteTrVwPckr->OnGetImageIndex = nullptr;
  SiteTrVwPckr->OnGetSelectedIndex = nullptr;
  m_siteID = nullptr;
  m_code = nullptr;
}

void TOVNewCalendarFrm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  for (const char* field : {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"})
    SiteGroupTbl->AddFieldByName(QString::fromLatin1(field));
  for (TOVTable* sites : {SiteTbl, FirstLevelSiteTbl})
    for (const char* field : {"id", "code", "siteGroupP"}) sites->AddFieldByName(QString::fromLatin1(field));
  // Set before the tables open. Without it, sites that belong to a group would show at the root as
  // well as under their group.
  AddOVFilter(*FirstLevelSiteTbl, QStringLiteral("siteGroupP"), ovapicoEqual, OleVariant::Null());
  for (const char* name : {"COVBMP_CLASS_SITE_GROUP", "COVBMP_CLASS_SITE"})
    AddImageToList(PickerImgLst, QString::fromLatin1(name), nullptr);
  for (TOVTable* t : {SiteGroupTbl, SiteTbl, FirstLevelSiteTbl}) t->Open();
  SiteTrVwPckr->SetPickerStructure(SiteStructure);
  SiteTrVwPckr->Open();
  // There is no code yet, so OK starts disabled; EntriesChange takes over from here.
  NewCalendarMdlBtnBr->SetEnabledButtons({ovmbCancel});
}

// Keeps the addresses of siteID and code, so both variables must live until the dialog has closed.
// The tree is preset only when a token and a valid id are given, and the path is expanded before
// the focus is set because nodes load on demand.
void TOVNewCalendarFrm::Prepare(const QString& token, int32_t id, int32_t& siteID, QString& code) {
  m_siteID = &siteID;
  m_code = &code;
  if (!token.isEmpty() && id != COVAPIInvalidRecordID) {
    SiteTrVwPckr->ExpandTo(token, OleVariant(id));
    SiteTrVwPckr->SetFocused(token, OleVariant(id));
  }
  // A preset site already meets half of the condition, so the buttons are worked out again.
  EntriesChange();
  CalendarPromptEdt->setFocus();
}

// Returns the modal result; siteID and code hold an answer only when it is mrOk.
int TOVNewCalendarFrm::Execute(const QString& token, int32_t id, int32_t& siteID, QString& code) {
  Prepare(token, id, siteID, code);
  return ShowModal();
}

// A focused group is not enough: code "C1" with a site group focused leaves just Cancel, and
// moving the focus to a site enables OK.
void TOVNewCalendarFrm::EntriesChange() {
  const bool ok =
      !CalendarPromptEdt->Text().trimmed().isEmpty() && SiteTrVwPckr->GetFocusedToken() == kNewCalendarSiteToken;
  NewCalendarMdlBtnBr->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

// A button other than OK counts as Cancel and leaves the caller's variables untouched.
void TOVNewCalendarFrm::NewCalendarMdlBtnBrModalButtonClick(TObject*, TOVModalButton button) {
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  if (m_code) *m_code = CalendarPromptEdt->Text();
  // The id starts as invalid and is replaced only if the focused node has a data source and is a
  // site, so a group's key can't be returned as a site's.
  if (m_siteID) {
    *m_siteID = COVAPIInvalidRecordID;
    if (SiteTrVwPckr->GetFocusedNodeDatasource() && SiteTrVwPckr->GetFocusedToken() == kNewCalendarSiteToken)
      *m_siteID = int32_t(SiteTrVwPckr->GetFocusedKeyFieldValue().ToInt64());
  }
  SetModalResult(mrOk);
}
