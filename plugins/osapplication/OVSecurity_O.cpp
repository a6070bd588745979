/*
 * Maps the five group types between index, class id, class name and caption, and gives a table its
 * handlers for refused writes. The index into the static type table is the common key: captions
 * and class ids sit in parallel arrays of one cache shared by the whole process. Class ids are
 * resolved when first asked for, while captions have to be loaded by LoadGroupTypeCaptions.
 */
#include "plugins/osapplication/OVSecurity_O.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/com/Exceptions.h"
#include "data/OVDataSet_CMP.h"

namespace {

const TOVGroupTypeInfo GroupTypes[OVGroupTypeCount] = {
    {"SYSOper", 15644, "COVBMP_OPER", "COVBMP_OPER_GROUP"},
    {"SYSTrnKind", 15648, "COVBMP_TRN_KIND", "COVBMP_TRN_KIND_GROUP"},
    {"SYSUser", 15645, "COVBMP_USER", "COVBMP_USER_GROUP"},
    {"SYSClass", 15646, "COVBMP_CLASS", "COVBMP_CLASS_GROUP"},
    {"SYSMember", 15647, "COVBMP_MEMBER", "COVBMP_MEMBER_GROUP"},
};

struct TTypeCache {
  bool CaptionsLoaded = false;
  QString Captions[OVGroupTypeCount];
  // Every slot needs its own initializer: one left out would start at 0, and the lookups below ask
  // the session only while a slot holds the invalid id.
  int32_t ClassIDs[OVGroupTypeCount] = {COVAPIInvalidClassID, COVAPIInvalidClassID, COVAPIInvalidClassID,
                                        COVAPIInvalidClassID, COVAPIInvalidClassID};
  int32_t DomainGroupClassID = COVAPIInvalidClassID;
};

TTypeCache& Cache() {
  static TTypeCache cache;
  return cache;
}

}  // namespace

const TOVGroupTypeInfo& GroupTypeInfo(int index) { return GroupTypes[index]; }

QString GroupTypeCaption(int index) { return Cache().Captions[index]; }

QStringList GroupTypeImageNames() {
  QStringList names;
  for (const TOVGroupTypeInfo& type : GroupTypes)
    names << QLatin1String(type.EntryImage) << QLatin1String(type.GroupImage);
  return names;
}

void LoadGroupTypeCaptions(IOVIntlService* intl) {
  TTypeCache& cache = Cache();
  // Without a service the flag stays false, so a later call can still load the captions.
  if (cache.CaptionsLoaded || !intl) return;
  for (int i = 0; i < OVGroupTypeCount; ++i) cache.Captions[i] = intl->GetResMsg(GroupTypes[i].CaptionID);
  cache.CaptionsLoaded = true;
}

bool IsDomainGroupClass(IOVSession* session, int32_t classID) {
  TTypeCache& cache = Cache();
  if (cache.DomainGroupClassID == COVAPIInvalidClassID && session)
    cache.DomainGroupClassID = session->GetClassID(QStringLiteral("SYSDomainGroup"));
  // An unresolved id matches nothing, even when classID is itself the invalid id.
  return cache.DomainGroupClassID != COVAPIInvalidClassID && classID == cache.DomainGroupClassID;
}

int GetGroupTypeWithClassType(IOVSession* session, int32_t classID) {
  TTypeCache& cache = Cache();
  for (int i = 0; i < OVGroupTypeCount; ++i) {
    // Slots are resolved only as far as the match: a first lookup of the SYSUser id fills slots 0
    // to 2 and leaves 3 and 4 for later.
    if (cache.ClassIDs[i] == COVAPIInvalidClassID && session)
      cache.ClassIDs[i] = session->GetClassID(QLatin1String(GroupTypes[i].ClassName));
    if (cache.ClassIDs[i] != COVAPIInvalidClassID && cache.ClassIDs[i] == classID) return i;
  }
  const QString name = session ? session->GetClassName(classID) : QString();
  throw Exception(QStringLiteral("GetGroupTypeWithClassType: Invalid class type (id: %1, name: '%2') !")
                      .arg(classID)
                      .arg(name));
}

int GetGroupTypeByName(const QString& name) {
  const TTypeCache& cache = Cache();
  // Captions count only once loaded; before that they are empty, and an empty name would match
  // index 0.
  for (int i = 0; i < OVGroupTypeCount; ++i)
    if (name == QLatin1String(GroupTypes[i].ClassName) || (cache.CaptionsLoaded && name == cache.Captions[i]))
      return i;
  throw Exception(name + QStringLiteral(" is not a valid group type!"));
}

void ResetSecurityTypeCache() { Cache() = TTypeCache(); }

void ShowAccessRefusals(TOVTable& table) {
  const auto refused = [](TDataSet*, EDatabaseError& error, TDataAction& action) {
    // The blank after the number is part of the search, so code 12 is not found in a message with
    // code 123.
    const QString code = QStringLiteral("API error code: %1 ").arg(int32_t(OA_ACCESS_DENIED));
    const QString message = error.Message();
    if (!message.contains(code)) return;
    // The server's own text follows the code's line.
    const qsizetype line = message.indexOf(u'\n');
    QString serverText = line < 0 ? message : message.mid(line + 1).trimmed();
    // Strips one enclosing pair of quotes: 'No access' has 11 characters, and mid(1, 9) leaves the
    // inner 9. A lone quote is too short for a pair and stays.
    if (serverText.size() >= 2 && serverText.startsWith(u'\'') && serverText.endsWith(u'\''))
      serverText = serverText.mid(1, serverText.size() - 2);
    LocMessageDlg(AdministrationRefusedText + QStringLiteral("\n\n") + serverText, mtInformation, {mbOK}, 0);
    action = daAbort;
  };
  table.OnPostError = refused;
  table.OnDeleteError = refused;
}
