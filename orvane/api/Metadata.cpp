// The library's metadata calls: classes, fields, enumerations, messages, access.

#include "orvane/api/Library.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Protocol.h"

using namespace orvane;
using namespace orvane::library;

extern "C" {

// Metadata -------------------------------------------------------------------------

int32_t OAGetClassID(OAHandle session, OAString className) {
  if (auto r = Remote(session, Handled::SessionKind))
    return r->Status("OAGetClassID", {r->id, TextArg(className)}, OA_INVALID_CLASS_ID);
  return Call(int32_t(OA_INVALID_CLASS_ID), [&] {
    const ClassDef* c = ClassOf(Find<SessionHandle>(session), className);
    return c ? c->id : OA_INVALID_CLASS_ID;
  });
}

OAString OAGetClassName(OAHandle session, int32_t classId) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptText("OAGetClassName", {r->id, classId});
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = s ? s->Meta().Class(classId) : nullptr;
    return c ? Kept(s).Text(c->name) : nullptr;
  });
}

OAString OAGetBaseClass(OAHandle session, OAString className) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptText("OAGetBaseClass", {r->id, TextArg(className)});
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return nullptr;
    return Kept(s).Text(c->parent ? c->parent->name : QStringLiteral(""));
  });
}

int32_t OAIsDescendentOf(OAHandle session, OAString x, OAString y) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OAIsDescendentOf", {r->id, TextArg(x), TextArg(y)}, ovapiFalse);
  return Call(int32_t(ovapiFalse), [&] {
    auto* s = Find<SessionHandle>(session);
    const ClassDef *a = ClassOf(s, x), *b = ClassOf(s, y);
    return int32_t(a && b && a->IsA(b) ? ovapiTrue : ovapiFalse);
  });
}

int32_t OAGetClassFlags(OAHandle session, OAString className) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OAGetClassFlags", {r->id, TextArg(className)}, 0);
  return Call(int32_t(0), [&] {
    const ClassDef* c = ClassOf(Find<SessionHandle>(session), className);
    return c ? c->flags : 0;
  });
}

const OAString* OAGetTableNames(OAHandle session, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptTexts("OAGetTableNames", {r->id}, count);
  return Call(nullptr, [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    QStringList names;
    for (const auto& c : s->Meta().Classes()) names << c->name;
    return Kept(s).List(names, count);
  });
}

const OAString* OAGetDescendents(OAHandle session, OAString className, int32_t* count) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptTexts("OAGetDescendents", {r->id, TextArg(className)}, count);
  return ClassList(session, className, count, [](const ClassDef* c) -> std::optional<QStringList> {
    QStringList names;
    for (const ClassDef* child : c->children) names << child->name;
    return names;
  });
}

const OAString* OAGetGlobalIndexes(OAHandle session, OAString className, int32_t* count) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptTexts("OAGetGlobalIndexes", {r->id, TextArg(className)}, count);
  return ClassList(session, className, count, [](const ClassDef* c) -> std::optional<QStringList> {
    QStringList names;
    for (; c; c = c->parent)
      for (const IndexDef& index : c->ownIndexes)
        if (!names.contains(index.name, Qt::CaseInsensitive)) names << index.name;
    return names;
  });
}

const OAString* OAGetIndexFields(OAHandle session, OAString className, OAString indexName, int32_t withInherited,
                                 int32_t* count) {
  if (auto r = Remote(session, Handled::SessionKind))
    return r->KeptTexts("OAGetIndexFields", {r->id, TextArg(className), TextArg(indexName), withInherited}, count);
  return ClassList(session, className, count, [&](const ClassDef* c) -> std::optional<QStringList> {
    const IndexDef* index = c->Index(In(indexName), withInherited != ovapiFalse);
    return index ? std::optional(index->fields) : std::nullopt;
  });
}

const OAFieldDescription* OAGetFields(OAHandle session, OAString className, int32_t withInherited, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptFields({r->id, TextArg(className), withInherited}, count);
  return Call(nullptr, [&]() -> const OAFieldDescription* {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return nullptr;
    const OAFieldDescription* fields = Kept(s).Fields(c, withInherited != ovapiFalse, count);
    if (!s->session->privileges) return fields;
    // The session's own: a field it may not read is denied.
    std::vector<OAFieldDescription>& own = s->Fresh().descriptions;
    own.assign(fields, fields + (count ? *count : 0));
    size_t i = 0;  // in the order Fields lists them
    for (const FieldDef* f : c->fields) {
      if (withInherited == ovapiFalse && f->owner != c) continue;
      if (s->session->Hides(*c, *f, true)) own[i].accessRoot = 3;
      if (s->session->Hides(*c, *f, false)) own[i].accessVersion = 3;
      ++i;
    }
    return own.data();
  });
}

const OAField* OAGetFieldDefaultValue(OAHandle session, OAString className, OAString fieldName) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptField("OAGetFieldDefaultValue", {r->id, TextArg(className), TextArg(fieldName)});
  return Call(nullptr, [&]() -> const OAField* {
    auto* s = Find<SessionHandle>(session);
    const ClassDef* c = ClassOf(s, className);
    const FieldDef* f = c ? c->Field(In(fieldName)) : nullptr;
    return f ? Kept(s).Default(f) : nullptr;
  });
}

OAString OAGetValueListText(OAHandle session, int32_t enumId, int32_t value) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptText("OAGetValueListText", {r->id, enumId, value});
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    const EnumDef* e = s ? s->Meta().Enumeration(enumId) : nullptr;
    if (!e || !e->texts.count(value)) return nullptr;
    return Kept(s).Text(e->texts.at(value));
  });
}

const int32_t* OAGetValueList(OAHandle session, int32_t enumId, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptIntegers("OAGetValueList", {r->id, enumId}, count);
  return Call(nullptr, [&]() -> const int32_t* {
    auto* s = Find<SessionHandle>(session);
    const EnumDef* e = s ? s->Meta().Enumeration(enumId) : nullptr;
    return e ? Kept(s).Values(e, count) : nullptr;
  });
}

OAString OAFormatMessage(OAHandle session, int32_t code, int32_t) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->KeptText("OAFormatMessage", {r->id, code});
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    return s ? Kept(s).Text(s->Meta().Message(code, s->session->language)) : nullptr;
  });
}

int32_t OAGetClassRootAccess(OAHandle session, OAString className) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OAGetClassRootAccess", {r->id, TextArg(className)}, 3);
  return Call(int32_t(3), [&] { return AccessOf(Find<SessionHandle>(session), className, true); });
}

int32_t OAGetClassVersionAccess(OAHandle session, OAString className) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OAGetClassVersionAccess", {r->id, TextArg(className)}, 3);
  return Call(int32_t(3), [&] { return AccessOf(Find<SessionHandle>(session), className, false); });
}

int32_t OASubscribeToTableTriggers(OAHandle session, OAString className, int32_t mask, int32_t) {
  if (auto r = Remote(session, Handled::SessionKind))
    return r->Status("OASubscribeToTableTriggers", {r->id, TextArg(className), mask & 7});
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return int32_t(OA_UNDEFINED);
    s->session->triggers[c] = mask & (OA_TRIGGER_INSERT | OA_TRIGGER_UPDATE | OA_TRIGGER_DELETE);
    return int32_t(OA_OK);
  });
}

int32_t OAUnsubscribeToTableTriggers(OAHandle session, OAString className) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OASubscribeToTableTriggers", {r->id, TextArg(className), -1});
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    const ClassDef* c = ClassOf(s, className);
    if (!c) return int32_t(OA_UNDEFINED);
    s->session->triggers.erase(c);
    return int32_t(OA_OK);
  });
}

int32_t OAGetServiceAccess(OAHandle session, OAString serviceName, int32_t* rootAccess, int32_t* versionAccess) {
  if (rootAccess) *rootAccess = ovapisaDenied;
  if (versionAccess) *versionAccess = ovapisaDenied;
  if (auto r = Remote(session, Handled::SessionKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetServiceAccess", {r->id, TextArg(serviceName)});
    if (!result || result->size() != 3) return OA_COMMUNICATION_EXCEPTION;
    if (rootAccess) *rootAccess = int32_t(result->at(1).toInteger());
    if (versionAccess) *versionAccess = int32_t(result->at(2).toInteger());
    return int32_t(result->at(0).toInteger());
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return int32_t(OA_INVALID_HANDLE);
    if (!s->Meta().Service(In(serviceName))) return int32_t(OA_UNDEFINED);
    const int32_t access = s->session->MayRunService(In(serviceName)) ? ovapisaExecutable : ovapisaDenied;
    if (rootAccess) *rootAccess = access;
    if (versionAccess) *versionAccess = access;
    return int32_t(OA_OK);
  });
}

}  // extern "C"
