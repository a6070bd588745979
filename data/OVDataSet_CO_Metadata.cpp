// Metadata of a session.
//
// - Metadata (`OVDataSet_CO_Metadata.cpp`): paths through references, indexes and downcasts by the session's field
//   lists (names matched in any case); access ranked 3, 0, 2, 1 (`IsAccessMoreRestrictive`) and, with Inherited,
//   the most restrictive up the ancestry; a root's and a transaction's `Get_InActualPlan` is its session's.

// The session's answers about the schema: classes, fields and paths, defaults, texts and access rights.

#include <functional>

#include "data/OVDataSet_CO_Session.h"
#include "platform/vcl/StringLists.h"

namespace {

constexpr char16_t kDowncastStart = u'[';
constexpr char16_t kDowncastStop = u']';
constexpr char16_t kCompoundSeparator = u'.';

bool IsIDPath(QStringView path) { return path.compare(u"id", Qt::CaseInsensitive) == 0; }
bool IsCountPath(QStringView path) { return path.compare(u"Count()", Qt::CaseInsensitive) == 0; }

// Most restrictive first: 3, 0, 2, 1; other values restrict nothing.
int32_t Restriction(int32_t access) {
  switch (access) {
    case 3: return 3;
    case 0: return 2;
    case 2: return 1;
    case 1: return 0;
    default: return -1;
  }
}

// The value is its type's reserved "none".
bool HoldsReservedValue(const OAField& field) {
  switch (field.type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE: return field.value.asInt == COVAPIInvalidRecordID;
    case OA_TYPE_INTEGER: return field.value.asInt == COVAPIInvalidInteger;
    case OA_TYPE_DURATION: return field.value.asInt == COVAPIInvalidDuration;
    case OA_TYPE_DOUBLE: return field.value.asDouble == COVAPIInvalidDouble;
    case OA_TYPE_DATE_TIME: return field.value.asInt64 == COVAPIInvalidDateTime;
    case OA_TYPE_UNSIGNED: return field.value.asUnsigned == COVAPIInvalidUnsignedInteger;
    case OA_TYPE_UNSIGNED_LONG: return field.value.asUnsigned == COVAPIInvalidUnsignedLong;
    case OA_TYPE_ENUMERATED: return field.value.asInt == COVAPIInvalidEnumerated;
    case OA_TYPE_CURRENCY: return field.value.asDouble == COVAPIInvalidCurrency;
    case OA_TYPE_STRING:
      return IsAPIStringNull(static_cast<PAPIString>(field.value.asString)) ||
             APIStringLength(static_cast<PAPIString>(field.value.asString)) == 0;
    case OA_TYPE_BINARY: return field.length == 0 || !field.value.asBytes;
    default: return false;
  }
}

}  // namespace

bool IsAccessMoreRestrictive(int32_t a, int32_t b) { return Restriction(a) > Restriction(b); }

QString TOVSessionInterface::ClassNameOf(int32_t classID) {
  if (classID == COVAPIInvalidClassID || !CheckConnected()) return {};
  return ConvertAPIStringToWideString(OAGetClassName(m_handle, classID));
}

// ---------------------------------------------------------------------------
// Classes

int32_t TOVSessionInterface::GetClassID(const QString& className) {
  return SafeCall([&] {
    if (className.isEmpty() || !CheckConnected()) return int32_t(COVAPIInvalidClassID);
    return OAGetClassID(m_handle, APIName(className));
  });
}

QString TOVSessionInterface::GetClassName(int32_t classID) {
  return SafeCall([&] { return ClassNameOf(classID); });
}

int32_t TOVSessionInterface::GetParentClassID(int32_t classID) {
  return SafeCall([&] {
    const QString name = ClassNameOf(classID);
    if (name.isEmpty()) return int32_t(COVAPIInvalidClassID);
    const QString parent = ConvertAPIStringToWideString(OAGetBaseClass(m_handle, APIName(name)));
    return parent.isEmpty() ? int32_t(COVAPIInvalidClassID) : GetClassID(parent);
  });
}

bool TOVSessionInterface::IsSubClassOf(int32_t a, int32_t b) {
  return SafeCall([&] {
    const QString nameA = ClassNameOf(a), nameB = ClassNameOf(b);
    if (nameA.isEmpty() || nameB.isEmpty()) return false;
    return ConvertToBoolean(OAIsDescendentOf(m_handle, TOVAPIString(nameB).Get(), TOVAPIString(nameA).Get()));
  });
}

bool TOVSessionInterface::HasClassFlag(int32_t classID, int32_t flag) {
  return SafeCall([&] {
    const QString name = ClassNameOf(classID);
    return !name.isEmpty() && (OAGetClassFlags(m_handle, APIName(name)) & flag) != 0;
  });
}

ComPtr<IOVStringList> TOVSessionInterface::GetDescendentNames(int32_t classID, bool directOnly) {
  return SafeCall([&] {
    auto names = std::make_shared<TStringList>();
    const QString name = ClassNameOf(classID);
    if (!name.isEmpty()) {
      // collect(name): its direct descendants, then, unless directOnly, theirs in turn.
      const std::function<void(const QString&)> collect = [&](const QString& parent) {
        int32_t count = 0;
        const OAString* list = OAGetDescendents(m_handle, APIName(parent), &count);
        const int32_t first = names->Count();
        AddAPIStrings(*names, count, list);
        const int32_t last = names->Count();
        if (!directOnly)
          for (int32_t i = first; i < last; ++i) collect(names->Strings(i));
      };
      collect(name);
    }
    return ComPtr<IOVStringList>(new TOVStringList(names));
  });
}

ComPtr<IOVStringList> TOVSessionInterface::GetGlobalIndexNames(int32_t classID) {
  return SafeCall([&] {
    auto names = std::make_shared<TStringList>();
    if (const QString name = ClassNameOf(classID); !name.isEmpty()) {
      int32_t count = 0;
      const OAString* list = OAGetGlobalIndexes(m_handle, APIName(name), &count);
      AddAPIStrings(*names, count, list);
    }
    return ComPtr<IOVStringList>(new TOVStringList(names));
  });
}

ComPtr<IOVStringList> TOVSessionInterface::GetIndexFieldNames(int32_t classID, const QString& indexName, bool flag) {
  return SafeCall([&] {
    auto names = std::make_shared<TStringList>();
    if (const QString name = ClassNameOf(classID); !name.isEmpty()) {
      int32_t count = 0;
      const OAString* list = OAGetIndexFields(m_handle, TOVAPIString(name).Get(), TOVAPIString(indexName).Get(),
                                              ConvertToAPIBoolean(flag), &count);
      AddAPIStrings(*names, count, list);
    }
    return ComPtr<IOVStringList>(new TOVStringList(names));
  });
}

// ---------------------------------------------------------------------------
// Fields and paths

const OAFieldDescription* TOVSessionInterface::GetFieldDescriptions(int32_t classID, bool withInherited,
                                                                    int32_t& count) {
  return SafeCall([&]() -> const OAFieldDescription* {
    count = 0;
    const QString name = ClassNameOf(classID);
    if (name.isEmpty()) return nullptr;
    const OAFieldDescription* descriptions =
        OAGetFields(m_handle, APIName(name), ConvertToAPIBoolean(withInherited), &count);
    if (!descriptions) count = 0;
    return descriptions;
  });
}

const OAFieldDescription* TOVSessionInterface::BaseFieldDescription(int32_t classID, QStringView name) {
  int32_t count = 0;
  const OAFieldDescription* descriptions = GetFieldDescriptions(classID, true, count);
  for (int32_t i = 0; i < count; ++i)
    if (name.compare(ConvertAPIStringToWideString(descriptions[i].name), Qt::CaseInsensitive) == 0)
      return &descriptions[i];
  return nullptr;
}

const OAFieldDescription* TOVSessionInterface::GetFieldDescription(int32_t classID, const QString& path,
                                                                   bool followIndexes) {
  return SafeCall([&]() -> const OAFieldDescription* {
    if (classID == COVAPIInvalidClassID) return nullptr;
    const bool downcast = path.startsWith(kDowncastStart);
    const qsizetype separator = path.indexOf(downcast ? kDowncastStop : kCompoundSeparator);
    if (separator < 0) {
      if (IsIDPath(path)) return COVIDFieldDescriptionP;
      if (IsCountPath(path)) return COVIndexCountFieldDescriptionP;
      return BaseFieldDescription(classID, path);
    }
    if (downcast) {
      const QString className = path.mid(1, separator - 1);
      QString rest = path.mid(separator + 1);
      if (rest.startsWith(kCompoundSeparator)) rest.remove(0, 1);
      return GetFieldDescription(GetClassID(className), rest, followIndexes);
    }
    const OAFieldDescription* field = BaseFieldDescription(classID, QStringView(path).left(separator));
    if (!field || (field->type != OA_TYPE_REFERENCE && field->type != OA_TYPE_INDEX)) return nullptr;
    const QString rest = path.mid(separator + 1);
    const int32_t related = GetClassID(ConvertAPIStringToWideString(field->relatedClass));
    if (field->type == OA_TYPE_REFERENCE) return GetFieldDescription(related, rest, followIndexes);
    if (followIndexes) return GetIndexDescription(related, rest);
    return IsCountPath(rest) ? COVIndexCountFieldDescriptionP : nullptr;
  });
}

const OAFieldDescription* TOVSessionInterface::GetIndexDescription(int32_t classID, const QString& path) {
  return SafeCall([&]() -> const OAFieldDescription* {
    if (const OAFieldDescription* found = GetFieldDescription(classID, path, true)) return found;
    const ComPtr<IOVStringList> descendants = GetDescendentNames(classID, true);
    for (int32_t i = 0; i < descendants->Get_Count(); ++i)
      if (const OAFieldDescription* found = GetIndexDescription(GetClassID(descendants->Get_Strings(i)), path))
        return found;
    return nullptr;
  });
}

int32_t TOVSessionInterface::GetFieldOwner(int32_t classID, const QString& fieldName) {
  return SafeCall([&] {
    if (!BaseFieldDescription(classID, fieldName)) return int32_t(COVAPIInvalidClassID);
    int32_t owner = classID;
    for (int32_t parent = GetParentClassID(owner);
         parent != COVAPIInvalidClassID && BaseFieldDescription(parent, fieldName);
         parent = GetParentClassID(parent))
      owner = parent;
    return owner;
  });
}

const OAField* TOVSessionInterface::GetFieldDefaultValue(int32_t classID, const QString& fieldName) {
  return SafeCall([&]() -> const OAField* {
    const QString name = ClassNameOf(classID);
    if (name.isEmpty()) return nullptr;
    const OAField* value = OAGetFieldDefaultValue(m_handle, TOVAPIString(name).Get(), TOVAPIString(fieldName).Get());
    return value && !HoldsReservedValue(*value) ? value : nullptr;
  });
}

// ---------------------------------------------------------------------------
// Texts and class notifications

QString TOVSessionInterface::GetEnumeratedText(int32_t enumID, int32_t value) {
  return SafeCall([&] {
    if (!CheckConnected()) return QString();
    return ConvertAPIStringToWideString(OAGetValueListText(m_handle, enumID, value));
  });
}

QString TOVSessionInterface::GetErrorText(int32_t code) {
  return SafeCall([&] {
    if (!CheckConnected()) return QString();
    return ConvertAPIStringToWideString(OAFormatMessage(m_handle, code, 0));
  });
}

void TOVSessionInterface::SubscribeToClassEvents(int32_t classID, bool a, bool b, bool c, bool d) {
  SafeCall([&] {
    const QString name = ClassNameOf(classID);
    if (name.isEmpty()) return;
    const int32_t mask = (a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0);
    OASubscribeToTableTriggers(m_handle, APIName(name), mask, ConvertToAPIBoolean(d));
  });
}

void TOVSessionInterface::UnsubscribeFromClassEvents(int32_t classID) {
  SafeCall([&] {
    if (const QString name = ClassNameOf(classID); !name.isEmpty()) OAUnsubscribeToTableTriggers(m_handle, APIName(name));
  });
}

// ---------------------------------------------------------------------------
// Access rights

int32_t TOVSessionInterface::OwnClassAccess(const QString& className) {
  return Get_InActualPlan() ? OAGetClassRootAccess(m_handle, APIName(className))
                            : OAGetClassVersionAccess(m_handle, APIName(className));
}

int32_t TOVSessionInterface::GetClassAccess(int32_t classID, bool inherited) {
  return SafeCall([&] {
    int32_t access = 3;
    if (const QString name = ClassNameOf(classID); !name.isEmpty()) access = OwnClassAccess(name);
    if (inherited && access != 3) {
      const int32_t parent = GetParentClassID(classID);
      if (parent != COVAPIInvalidClassID) {
        const int32_t inheritedAccess = GetClassAccess(parent, true);
        if (IsAccessMoreRestrictive(inheritedAccess, access)) access = inheritedAccess;
      }
    }
    return access;
  });
}

int32_t TOVSessionInterface::GetFieldAccess(int32_t classID, const QString& fieldName) {
  return SafeCall([&] {
    const int32_t owner = GetFieldOwner(classID, fieldName);
    if (owner == COVAPIInvalidClassID || GetClassAccess(owner, false) == 3) return 3;
    const OAFieldDescription* field = BaseFieldDescription(owner, fieldName);
    if (!field) return 3;
    return Get_InActualPlan() ? field->accessRoot : field->accessVersion;
  });
}

int32_t TOVSessionInterface::GetDBServiceAccess(const QString& serviceName) {
  return SafeCall([&] {
    int32_t root = 3, version = 3;
    if (!CheckConnected()) return 3;
    const ComPtr<IOVDatabase> database = Get_Database();
    const ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
    if (schema && schema->IsDBServicePrivate(serviceName)) root = version = 1;
    if (root == 3) {
      // Service names compare without case, as the schema's list does; the
      // server is asked with the schema's own spelling.
      QString name = serviceName;
      if (ComPtr<IOVStringList> names = schema ? schema->Get_DBServiceNames() : nullptr)
        for (int32_t i = 0; i < names->Get_Count(); ++i)
          if (names->Get_Strings(i).compare(serviceName, Qt::CaseInsensitive) == 0) {
            name = names->Get_Strings(i);
            break;
          }
      int32_t rootAccess = ovapisaDenied, versionAccess = ovapisaDenied;
      OAGetServiceAccess(m_handle, TOVAPIString(name).Get(), &rootAccess, &versionAccess);
      const auto scale = [](int32_t access, int32_t current) {
        return access == ovapisaExecutable ? 1 : access == ovapisaDenied ? 3 : current;
      };
      root = scale(rootAccess, root);
      version = scale(versionAccess, version);
    }
    return Get_InActualPlan() ? root : version;
  });
}
