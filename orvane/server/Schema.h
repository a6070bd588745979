#pragma once
// The meta model the server answers from: classes with parents, flags, ids and
// access; fields with type codes, sizes, relations and defaults; indexes,
// enumerations, services and message texts. Loaded from a JSON schema file and
// checked on load, so that every class and field name that later reaches SQL is
// a plain identifier from this model.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "orvaneapi_export.h"

namespace orvane {

class SchemaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ClassDef;

struct FieldDef {
  QString name;
  int32_t type = 0;
  bool required = false;
  int32_t accessRoot = 1;
  int32_t accessVersion = 1;
  QString relatedClassName;
  const ClassDef* related = nullptr;
  QString detailField;     // index fields: the related class's reference back to the master
  QString complementName;  // index fields: the N-N index of the same class whose non-members this one holds
  const FieldDef* complementOf = nullptr;
  QString throughPath;     // index fields: "index.reference": the distinct objects the members of index refer to
  const FieldDef* throughIndex = nullptr;
  const FieldDef* throughReference = nullptr;
  QString pairName;        // index fields: the N-N index of the related class whose links this one reads from the other end
  const FieldDef* pairOf = nullptr;
  QString reverseName;     // reference fields: the related class's reference naming this object; the first referrer
  const FieldDef* reverseOf = nullptr;
  int32_t enumId = 0;
  int32_t size = 0;        // characters of a string; 0 = memo
  std::optional<double> min;  // the least value a number may store
  bool holdsClassId = false;  // the server fills it with the object's class id
  QString copiesField;        // the server keeps it equal to this field of the object (e.g. "code")
  bool writeOnly = false;     // a password: kept as a hash outside the class table, read as null
  bool weak = false;          // a reference that does not keep its object: destroying it is not refused
  bool cascade = false;       // a reference to the owner: destroying the owner destroys the object too
  QVariant defaultValue;   // null: none
  const ClassDef* owner = nullptr;
  int index = -1;  // in the fields of its owner, the same in every class that inherits it

  bool IsStored() const;       // has a column in its class's table
  bool IsLinkIndex() const;    // an N-N index kept in a link table
  bool IsComplementIndex() const { return complementOf != nullptr; }  // computed, never linked
  bool IsPairIndex() const { return !pairName.isEmpty(); }             // the links of pairOf, master and member swapped
  bool IsThroughIndex() const { return !throughPath.isEmpty(); }       // computed, never linked
  bool IsReverseReference() const { return !reverseName.isEmpty(); }   // computed, never stored
};

struct IndexDef {
  QString name;
  QStringList fields;
};

struct ORVANEAPI_EXPORT ClassDef {
  QString name;
  int32_t id = -1;
  QString parentName;
  QString caption;  // what users call the class; the name when empty
  const ClassDef* parent = nullptr;
  int32_t flags = 0;
  int32_t accessRoot = 1;
  int32_t accessVersion = 1;
  // Holds users, groups or access rights (it or an ancestor is marked
  // "security"): only administrators write it.
  bool security = false;
  // Kept by the server alone ("answersPlanAccess"): its access answers whether
  // the session may change the plan, though writes to it stay refused.
  bool answersPlanAccess = false;
  std::vector<std::unique_ptr<FieldDef>> ownFields;
  std::vector<const FieldDef*> fields;  // inherited first, then own
  struct NameHash {
    size_t operator()(QStringView name) const { return qHash(name); }
  };
  // The fields by their names as the schema spells them (views of FieldDef::name).
  std::unordered_map<QStringView, const FieldDef*, NameHash> fieldsByName;
  std::vector<IndexDef> ownIndexes;
  std::vector<const ClassDef*> children;

  // Case-insensitive, over inherited fields too.
  const FieldDef* Field(QStringView fieldName) const;
  int FieldIndex(const FieldDef* field) const;  // position in fields, -1 when absent
  bool IsA(const ClassDef* other) const;       // this is other or descends from it
  std::vector<const ClassDef*> SelfAndDescendants() const;
  // An empty name is the default index: the class's first, else its nearest ancestor's.
  const IndexDef* Index(QStringView indexName, bool withInherited) const;
};

struct ServiceDef {
  QString name;
  bool isPrivate = false;
};

struct EnumDef {
  int32_t id = 0;
  QString name;
  std::map<int32_t, QString> texts;
};

// One step of a field path: a field, a downcast, the record id or an index count.
struct PathStep {
  enum Kind { Field, Downcast, Id, Count } kind = Field;
  const FieldDef* field = nullptr;  // Field, and the index of Count
  const ClassDef* cls = nullptr;    // Downcast
};

struct FieldPath {
  std::vector<PathStep> steps;
  int32_t type = 0;  // type code of the value the path ends in
  const FieldDef* last = nullptr;
};

class ORVANEAPI_EXPORT Schema {
 public:
  static std::shared_ptr<const Schema> FromJson(const QByteArray& json);
  // The schema compiled into the library.
  static std::shared_ptr<const Schema> Builtin();

  const QString& Name() const { return m_name; }
  const QStringList& Versions() const { return m_versions; }
  const std::vector<std::unique_ptr<ClassDef>>& Classes() const { return m_classes; }
  const std::vector<ServiceDef>& Services() const { return m_services; }

  const ClassDef* Class(QStringView className) const;  // case-insensitive
  const ClassDef* Class(int32_t classId) const;
  const EnumDef* Enumeration(int32_t enumId) const;
  const ServiceDef* Service(QStringView serviceName) const;
  // The text in the language (3-letter code), else the English one; empty when unknown.
  QString Message(int32_t code, QStringView language) const;

  // Resolves "a.b", "[Cls]a", "[Cls].a", "id" and "index.Count()" from cls.
  std::optional<FieldPath> ResolvePath(const ClassDef* cls, QStringView path, QString* error = nullptr) const;
  // Resolves a chain of index fields from cls, "aPV.bPV", each perhaps after a
  // downcast ("aPV.[Cls].bPV"); the chain's class (of its members) in target.
  std::optional<FieldPath> ResolveIndexChain(const ClassDef* cls, QStringView chain, const ClassDef** target) const;

 private:
  void Load(const QByteArray& json);
  void Link();

  QString m_name;
  QStringList m_versions;
  std::vector<std::unique_ptr<ClassDef>> m_classes;
  struct NoCaseLess {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
  };
  std::map<QString, const ClassDef*, NoCaseLess> m_byName;
  struct ExactHash {
    using is_transparent = void;
    size_t operator()(QStringView name) const { return qHash(name); }
  };
  std::unordered_map<QString, const ClassDef*, ExactHash, std::equal_to<>> m_byExactName;
  std::map<int32_t, const ClassDef*> m_byId;
  std::map<int32_t, EnumDef> m_enums;
  std::vector<ServiceDef> m_services;
  int32_t m_classEnumId = 0;
  std::map<QString, std::map<int32_t, QString>> m_messages;  // language -> code -> text
};

// Field type codes by their schema-file names ("string" -> 9); 0 when unknown.
int32_t FieldTypeFromName(QStringView name);
// Letters, digits and underscores, not starting with a digit.
bool IsIdentifier(QStringView name);

}  // namespace orvane
