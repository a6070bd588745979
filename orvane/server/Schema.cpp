/*
 * Turns a JSON schema into linked class, field and index definitions, and answers lookups and path
 * questions against them. Loading copies the JSON into definitions that still name each other by
 * text; linking then turns those names into pointers and refuses what does not fit together. A
 * refusal is thrown as SchemaError, so a caller gets a complete schema or none. The classes own
 * their fields, and the maps, child lists and inherited field lists hold plain pointers into them,
 * so a definition must not move or be freed while its schema lives. Path resolution relies on the
 * linked pointers and therefore comes last.
 */
#include "orvane/server/Schema.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <set>

#include "orvane/api/OrvaneAPI.h"

namespace orvane {

namespace {

// The names are matched with case, exactly as spelled here. No entry may carry code 0, because
// FieldTypeFromName returns 0 for an unknown name and Load refuses it.
const std::pair<const char*, int32_t> kTypeNames[] = {
    {"recordId", OA_TYPE_RECORD_ID}, {"boolean", OA_TYPE_BOOLEAN},       {"integer", OA_TYPE_INTEGER},
    {"duration", OA_TYPE_DURATION},  {"double", OA_TYPE_DOUBLE},         {"dateTime", OA_TYPE_DATE_TIME},
    {"unsigned", OA_TYPE_UNSIGNED},  {"unsignedLong", OA_TYPE_UNSIGNED_LONG}, {"string", OA_TYPE_STRING},
    {"enumerated", OA_TYPE_ENUMERATED}, {"reference", OA_TYPE_REFERENCE}, {"index", OA_TYPE_INDEX},
    {"currency", OA_TYPE_CURRENCY},  {"binary", OA_TYPE_BINARY}};

// Each flag is a bit that Load ORs into the class's flags; a bit of 0 there means the name was not
// found.
const std::pair<const char*, int32_t> kFlagNames[] = {
    {"virtual", OA_CLASS_VIRTUAL}, {"computed", OA_CLASS_COMPUTED},
    {"private", OA_CLASS_PRIVATE}, {"transient", OA_CLASS_TRANSIENT}};

[[noreturn]] void Fail(const QString& text) { throw SchemaError(text.toStdString()); }

// Accepts one number for both rights or an array of root and version. An absent value leaves the
// caller's defaults. In an array a missing second entry takes the first: [2] gives 2 and 2, [2, 1]
// gives 2 and 1. What is not a whole number falls back to 1, or to root in the second place,
// before the range check.
void ReadAccess(const QJsonValue& v, int32_t& root, int32_t& version) {
  if (v.isUndefined()) return;
  if (v.isArray()) {
    root = v.toArray().at(0).toInt(1);
    version = v.toArray().at(1).toInt(root);
  } else {
    root = version = v.toInt(1);
  }
  for (int32_t a : {root, version})
    if (a < 0 || a > 3) Fail(QStringLiteral("access value %1 is not 0 to 3").arg(a));
}

// An invalid QVariant stands for no default, for an absent value as well as for a JSON null. The
// result depends on the field's type, so Load must have set type and name before the call.
QVariant DefaultFor(const FieldDef& f, const QJsonValue& v) {
  if (v.isUndefined() || v.isNull()) return {};
  switch (f.type) {
    case OA_TYPE_STRING: return v.toString();
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return v.toDouble();
    // Booleans are held as the integers 0 and 1, in the same qint64 form as the whole-number types
    // below.
    case OA_TYPE_BOOLEAN: return qint64(v.toBool() ? 1 : 0);
    case OA_TYPE_INDEX:
    case OA_TYPE_BINARY: Fail(QStringLiteral("field %1 cannot have a default").arg(f.name));
    default:
      // The remaining types, among them dates, enumerated values and references, take their
      // default as a number; a fraction is cut off, so 2.9 becomes 2.
      if (!v.isDouble()) Fail(QStringLiteral("default of %1 is not a number").arg(f.name));
      return qint64(v.toDouble());
  }
}

}  // namespace

int32_t FieldTypeFromName(QStringView name) {
  for (const auto& [text, code] : kTypeNames)
    if (name == QLatin1String(text)) return code;
  return 0;
}

// isLetterOrNumber accepts letters of all scripts, so the test against 128 is what narrows names
// to ASCII. With that, "a_1" passes, while "1a", an empty name and one of 129 characters fail.
bool IsIdentifier(QStringView name) {
  if (name.isEmpty() || name.size() > 128 || name[0].isDigit()) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_') return false;
  return true;
}

// Tests the name and not the reverseOf pointer, so that Link can ask this of a field it has not
// resolved yet. IsLinkIndex goes by names for the same reason.
bool FieldDef::IsStored() const { return type != OA_TYPE_INDEX && reverseName.isEmpty(); }
bool FieldDef::IsLinkIndex() const {
  return type == OA_TYPE_INDEX && detailField.isEmpty() && complementName.isEmpty() && throughPath.isEmpty() &&
         pairName.isEmpty();
}

// While Link is still collecting fields, fieldsByName is empty and the scan over fields alone
// gives the answer, which is how a duplicate is found regardless of case.
const FieldDef* ClassDef::Field(QStringView fieldName) const {
  // Names mostly come in the schema's own case: that is looked for first.
  if (const auto it = fieldsByName.find(fieldName); it != fieldsByName.end()) return it->second;
  for (const FieldDef* f : fields)
    if (f->name.size() == fieldName.size() && f->name.compare(fieldName, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

// The stored index alone proves nothing, since a field of an unrelated class can have the same
// number. Only when this class holds that very pointer at the position is the index returned; null
// and foreign fields give -1.
int ClassDef::FieldIndex(const FieldDef* field) const {
  const bool here =
      field && field->index >= 0 && size_t(field->index) < fields.size() && fields[size_t(field->index)] == field;
  return here ? field->index : -1;
}

// Walks up the parents, so a class is also its own kind, and a null other gives false. The walk
// ends only because Link refuses cyclic hierarchies.
bool ClassDef::IsA(const ClassDef* other) const {
  for (const ClassDef* c = this; c; c = c->parent)
    if (c == other) return true;
  return false;
}

std::vector<const ClassDef*> ClassDef::SelfAndDescendants() const {
  std::vector<const ClassDef*> out{this};
  // The list grows while it is walked, hence the index instead of an iterator, which insert could
  // invalidate. The order is breadth first: A with children B and C, and D below B, gives A, B, C,
  // D.
  for (size_t i = 0; i < out.size(); ++i)
    out.insert(out.end(), out[i]->children.begin(), out[i]->children.end());
  return out;
}

const IndexDef* ClassDef::Index(QStringView indexName, bool withInherited) const {
  if (indexName.isEmpty()) {
    // The default is looked for up the ancestors even when withInherited is false; that switch
    // matters only for a named index.
    for (const ClassDef* c = this; c; c = c->parent)
      if (!c->ownIndexes.empty()) return &c->ownIndexes.front();
    return nullptr;
  }
  // Going upwards from this class lets its own index win over an ancestor's index of the same
  // name.
  for (const ClassDef* c = this; c; c = withInherited ? c->parent : nullptr)
    for (const IndexDef& i : c->ownIndexes)
      if (i.name.compare(indexName, Qt::CaseInsensitive) == 0) return &i;
  return nullptr;
}

// Load must have read all classes before Link runs, because a class may name a parent or a related
// class that stands later in the file.
std::shared_ptr<const Schema> Schema::FromJson(const QByteArray& json) {
  auto schema = std::make_shared<Schema>();
  schema->Load(json);
  schema->Link();
  return schema;
}

std::shared_ptr<const Schema> Schema::Builtin() {
  // The static is initialised once, on first use, also when several threads arrive together. If
  // loading throws, it stays uninitialised and the next call tries again.
  static const std::shared_ptr<const Schema> builtin = [] {
    QFile file(QStringLiteral(":/orvane/schema/Orvane.json"));
    if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("the built-in schema is missing"));
    return FromJson(file.readAll());
  }();
  return builtin;
}

void Schema::Load(const QByteArray& json) {
  QJsonParseError error;
  // Bad JSON yields an empty object here, so reading it before the error test does no harm. Valid
  // JSON whose root is not an object also ends up empty and is refused below for lacking a name.
  const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
  if (error.error != QJsonParseError::NoError)
    Fail(QStringLiteral("schema is not valid JSON: %1 at %2").arg(error.errorString()).arg(error.offset));
  m_name = root.value(u"name").toString();
  for (const QJsonValue v : root.value(u"versions").toArray()) m_versions << v.toString();
  if (m_name.isEmpty() || m_versions.isEmpty()) Fail(QStringLiteral("schema needs a name and versions"));

  const QJsonObject messages = root.value(u"messages").toObject();
  // Language keys are kept as spelled, while Message looks them up in upper case, so the schema
  // must write them in upper case to have them found.
  for (auto lang = messages.begin(); lang != messages.end(); ++lang) {
    const QJsonObject texts = lang.value().toObject();
    for (auto t = texts.begin(); t != texts.end(); ++t) m_messages[lang.key()][t.key().toInt()] = t.value().toString();
  }

  for (const QJsonValue v : root.value(u"enumerations").toArray()) {
    const QJsonObject o = v.toObject();
    EnumDef e{o.value(u"id").toInt(), o.value(u"name").toString(), {}};
    const QJsonObject texts = o.value(u"values").toObject();
    for (auto t = texts.begin(); t != texts.end(); ++t) e.texts[t.key().toInt()] = t.value().toString();
    if (e.id < 0 || !m_enums.emplace(e.id, e).second) Fail(QStringLiteral("enumeration id %1 is not unique").arg(e.id));
  }

  // An enumeration whose values are the class ids and whose texts are the class names.
  m_classEnumId = root.value(u"classEnumeration").toInt();

  for (const QJsonValue v : root.value(u"services").toArray())
    m_services.push_back({v.toObject().value(u"name").toString(), v.toObject().value(u"private").toBool()});

  // The parent and the related classes stay names in this loop; only Link looks them up.
  for (const QJsonValue v : root.value(u"classes").toArray()) {
    const QJsonObject o = v.toObject();
    auto cls = std::make_unique<ClassDef>();
    cls->name = o.value(u"name").toString();
    // A missing id becomes -1 and fails the same test as an id of 0 or less.
    cls->id = o.value(u"id").toInt(-1);
    cls->parentName = o.value(u"parent").toString();
    cls->caption = o.value(u"caption").toString();
    if (!IsIdentifier(cls->name)) Fail(QStringLiteral("class name '%1' is not an identifier").arg(cls->name));
    // The maps take the raw pointer before the class moves into m_classes. That is sound because
    // moving the unique_ptr leaves the ClassDef itself where it is.
    if (cls->id <= 0 || !m_byId.emplace(cls->id, cls.get()).second)
      Fail(QStringLiteral("class %1: id %2 is missing or not unique").arg(cls->name).arg(cls->id));
    // A repeated exact name is ignored by this map but caught by the next one, which compares
    // without case and so also refuses "Item" beside "item".
    m_byExactName.emplace(cls->name, cls.get());
    if (!m_byName.emplace(cls->name, cls.get()).second)
      Fail(QStringLiteral("class %1 is declared twice").arg(cls->name));
    for (const QJsonValue flag : o.value(u"flags").toArray()) {
      int32_t bit = 0;
      for (const auto& [text, b] : kFlagNames)
        if (flag.toString() == QLatin1String(text)) bit = b;
      if (!bit) Fail(QStringLiteral("class %1: unknown flag %2").arg(cls->name, flag.toString()));
      cls->flags |= bit;
    }
    ReadAccess(o.value(u"access"), cls->accessRoot, cls->accessVersion);
    cls->security = o.value(u"security").toBool();
    cls->answersPlanAccess = o.value(u"answersPlanAccess").toBool();
    for (const QJsonValue fv : o.value(u"fields").toArray()) {
      const QJsonObject fo = fv.toObject();
      auto f = std::make_unique<FieldDef>();
      f->name = fo.value(u"name").toString();
      f->type = FieldTypeFromName(fo.value(u"type").toString());
      // "id" is reserved in any case, because ResolvePath reads it as the record id and each table
      // has an id column of its own.
      if (!IsIdentifier(f->name) || f->name.compare(u"id", Qt::CaseInsensitive) == 0)
        Fail(QStringLiteral("class %1: field name '%2' is not allowed").arg(cls->name, f->name));
      if (!f->type) Fail(QStringLiteral("field %1.%2: unknown type").arg(cls->name, f->name));
      f->required = fo.value(u"required").toBool();
      f->size = fo.value(u"size").toInt();
      // The minimum stays unset when the schema gives none, which keeps "no limit" apart from a
      // limit of 0.
      if (const QJsonValue min = fo.value(u"min"); min.isDouble()) f->min = min.toDouble();
      f->relatedClassName = fo.value(u"class").toString();
      f->detailField = fo.value(u"detail").toString();
      f->complementName = fo.value(u"complementOf").toString();
      f->throughPath = fo.value(u"through").toString();
      f->reverseName = fo.value(u"reverseOf").toString();
      f->pairName = fo.value(u"pairOf").toString();
      f->cascade = fo.value(u"cascade").toBool();
      f->enumId = fo.value(u"enum").toInt();
      // One key serves two purposes: the word classId asks for the object's class id, and any
      // other text names the field to copy.
      f->holdsClassId = fo.value(u"source").toString() == u"classId";
      if (!f->holdsClassId) f->copiesField = fo.value(u"source").toString();
      f->writeOnly = fo.value(u"writeOnly").toBool();
      f->weak = fo.value(u"weak").toBool();
      f->owner = cls.get();
      ReadAccess(fo.value(u"access"), f->accessRoot, f->accessVersion);
      f->defaultValue = DefaultFor(*f, fo.value(u"default"));
      cls->ownFields.push_back(std::move(f));
    }
    const QJsonObject indexes = o.value(u"indexes").toObject();
    // QJsonObject iterates its keys in sorted order, not in file order. The first entry of
    // ownIndexes, which serves as the class's default index, is therefore the first by name.
    for (auto i = indexes.begin(); i != indexes.end(); ++i) {
      IndexDef index{i.key(), {}};
      for (const QJsonValue name : i.value().toArray()) index.fields << name.toString();
      cls->ownIndexes.push_back(index);
    }
    m_classes.push_back(std::move(cls));
  }
}

// The steps build on each other: parents, then inherited fields, then the related classes of all
// fields, and only then the checks that follow those pointers from one class into another.
void Schema::Link() {
  for (auto& cls : m_classes) {
    if (cls->parentName.isEmpty()) continue;
    cls->parent = Class(cls->parentName);
    if (!cls->parent) Fail(QStringLiteral("class %1: unknown parent %2").arg(cls->name, cls->parentName));
    // The parent pointer is const for readers, but the object behind it is one of the mutable
    // classes in m_classes, so adding a child through the cast is legal.
    const_cast<ClassDef*>(cls->parent)->children.push_back(cls.get());
  }
  // Fields in inheritance order; a cycle never reaches a root and is refused.
  std::set<const ClassDef*> done;
  // Each pass finishes the classes whose parent is finished. With C below B below A, listed in the
  // order C, B, A, the passes finish A, then B, then C. Without a cycle every pass finishes at
  // least one class, so the number of classes is enough passes.
  for (size_t pass = 0; done.size() < m_classes.size(); ++pass) {
    if (pass > m_classes.size()) Fail(QStringLiteral("the class hierarchy has a cycle"));
    for (auto& cls : m_classes) {
      if (done.count(cls.get()) || (cls->parent && !done.count(cls->parent))) continue;
      // The copy is complete because the parent was finished earlier, and for the same reason the
      // security mark passes down through any depth.
      if (cls->parent) cls->fields = cls->parent->fields;
      cls->security = cls->security || (cls->parent && cls->parent->security);
      for (auto& f : cls->ownFields) {
        if (cls->Field(f->name)) Fail(QStringLiteral("class %1: field %2 is declared twice").arg(cls->name, f->name));
        // The position is final here: descendants copy this list as their prefix and append behind
        // it. After three inherited fields the first own field gets index 3 in this class and in
        // those below it.
        f->index = int(cls->fields.size());
        cls->fields.push_back(f.get());
      }
      done.insert(cls.get());
    }
  }
  // The keys are views of the names inside the FieldDefs, so a name must not be changed once this
  // map is filled.
  for (auto& cls : m_classes)
    for (const FieldDef* f : cls->fields) cls->fieldsByName.emplace(f->name, f);
  if (m_classEnumId) {
    // The subscript creates the enumeration if the file does not list it. This happens before the
    // fields are checked, so a field may name it as its enumeration.
    EnumDef& e = m_enums[m_classEnumId];
    e.id = m_classEnumId;
    // A text the schema gives a class id stays; the others are the classes' captions, else their names.
    for (auto& cls : m_classes) e.texts.try_emplace(cls->id, cls->caption.isEmpty() ? cls->name : cls->caption);
  }
  for (auto& cls : m_classes)
    for (auto& f : cls->ownFields)
      if (f->type == OA_TYPE_REFERENCE || f->type == OA_TYPE_INDEX) {
        // Resolved for all classes before the next loop starts, since its checks read the related
        // class of fields in other classes.
        f->related = Class(f->relatedClassName);
        if (!f->related) Fail(QStringLiteral("field %1.%2: unknown class %3").arg(cls->name, f->name, f->relatedClassName));
      }
  for (auto& cls : m_classes) {
    for (auto& f : cls->ownFields) {
      if (f->type == OA_TYPE_INDEX && !f->detailField.isEmpty()) {
        // The reference must accept objects of this class: if A has an index of B with detail "a",
        // then B.a has to refer to A or to an ancestor of A.
        const FieldDef* back = f->related->Field(f->detailField);
        if (!back || back->type != OA_TYPE_REFERENCE || !cls->IsA(back->related))
          Fail(QStringLiteral("index %1.%2: %3 is not a reference back to it").arg(cls->name, f->name, f->detailField));
      }
      if (!f->complementName.isEmpty()) {
        // Both indexes must hold members of the same class. An index naming itself fails as well,
        // because one with a complementName is no link index.
        const FieldDef* other = cls->Field(f->complementName);
        if (f->type != OA_TYPE_INDEX || !f->detailField.isEmpty() || !other || !other->IsLinkIndex() ||
            other->related != f->related)
          Fail(QStringLiteral("index %1.%2: %3 is no N-N index of the same class")
                   .arg(cls->name, f->name, f->complementName));
        f->complementOf = other;
      }
      if (!f->pairName.isEmpty()) {
        // The two ends must mirror each other: the other index lives in the related class, and its
        // members are this class or an ancestor of it. For a field that is neither reference nor
        // index, related is null and the check refuses it.
        const FieldDef* other = f->related ? f->related->Field(f->pairName) : nullptr;
        if (f->type != OA_TYPE_INDEX || !f->detailField.isEmpty() || !other || !other->IsLinkIndex() ||
            !cls->IsA(other->related))
          Fail(QStringLiteral("index %1.%2: %3 is no N-N index of %4 holding it")
                   .arg(cls->name, f->name, f->pairName, f->relatedClassName));
        f->pairOf = other;
      }
      if (f->cascade && f->type != OA_TYPE_REFERENCE)
        Fail(QStringLiteral("field %1.%2: only a reference cascades").arg(cls->name, f->name));
      if (!f->throughPath.isEmpty()) {
        // Exactly two parts are accepted, so "a.b" can resolve while "a" and "a.b.c" leave index
        // null and are refused. The reference is looked up in the class of the index's members and
        // must lead to the declared class or one below it.
        const QStringList parts = f->throughPath.split(u'.');
        const FieldDef* index = parts.size() == 2 ? cls->Field(parts[0]) : nullptr;
        const FieldDef* reference =
            index && index->type == OA_TYPE_INDEX && index->related ? index->related->Field(parts[1]) : nullptr;
        if (f->type != OA_TYPE_INDEX || !f->detailField.isEmpty() || !reference ||
            reference->type != OA_TYPE_REFERENCE || !reference->related || !reference->related->IsA(f->related))
          Fail(QStringLiteral("index %1.%2: %3 is no index and reference to %4")
                   .arg(cls->name, f->name, f->throughPath, f->relatedClassName));
        f->throughIndex = index;
        f->throughReference = reference;
      }
      if (!f->reverseName.isEmpty()) {
        // Requiring a stored reference at the other end keeps two reverse references from naming
        // each other.
        const FieldDef* back = f->related ? f->related->Field(f->reverseName) : nullptr;
        if (f->type != OA_TYPE_REFERENCE || !back || back->type != OA_TYPE_REFERENCE || !back->IsStored() ||
            !cls->IsA(back->related))
          Fail(QStringLiteral("reference %1.%2: %3 is not a reference back to it").arg(cls->name, f->name, f->reverseName));
        f->reverseOf = back;
      }
      // An enumId of 0 passes, as it means that the field names no enumeration.
      if (f->type == OA_TYPE_ENUMERATED && f->enumId && !m_enums.count(f->enumId))
        Fail(QStringLiteral("field %1.%2: unknown enumeration %3").arg(cls->name, f->name).arg(f->enumId));
    }
    // Index fields may be inherited, but each needs a column; index fields and reverse references
    // have none.
    for (const IndexDef& index : cls->ownIndexes)
      for (const QString& name : index.fields)
        if (!cls->Field(name) || !cls->Field(name)->IsStored())
          Fail(QStringLiteral("index %1.%2: unknown field %3").arg(cls->name, index.name, name));
  }
}

// Load fills both maps, so Link can already use this lookup. Either map is searched with the view
// itself, without building a QString.
const ClassDef* Schema::Class(QStringView className) const {
  // Names mostly come in the schema's own case: that is looked for first.
  if (auto exact = m_byExactName.find(className); exact != m_byExactName.end()) return exact->second;
  auto it = m_byName.find(className);
  return it == m_byName.end() ? nullptr : it->second;
}

const ClassDef* Schema::Class(int32_t classId) const {
  auto it = m_byId.find(classId);
  return it == m_byId.end() ? nullptr : it->second;
}

const EnumDef* Schema::Enumeration(int32_t enumId) const {
  auto it = m_enums.find(enumId);
  return it == m_enums.end() ? nullptr : &it->second;
}

// Matches with case, unlike the class lookup.
const ServiceDef* Schema::Service(QStringView serviceName) const {
  for (const ServiceDef& s : m_services)
    if (s.name == serviceName) return &s;
  return nullptr;
}

// The fallback works for each code, not only for a missing language: if "DEU" has texts but none
// for code 5, the ENU text for 5 is returned.
QString Schema::Message(int32_t code, QStringView language) const {
  for (const QString& lang : {language.toString().toUpper(), QStringLiteral("ENU")}) {
    auto texts = m_messages.find(lang);
    if (texts == m_messages.end()) continue;
    auto text = texts->second.find(code);
    if (text != texts->second.end()) return text->second;
  }
  return {};
}

// Expects a class and a target pointer that are not null, and writes target only on success.
std::optional<FieldPath> Schema::ResolveIndexChain(const ClassDef* cls, QStringView chain,
                                                   const ClassDef** target) const {
  FieldPath result;
  const auto names = chain.split(u'.');
  for (qsizetype n = 0; n < names.size(); ++n) {
    const QStringView name = names[n];
    // A downcast is a segment of its own between dots here, and must lead to the current class or
    // one below it. It may also end the chain, and then target is the downcast class.
    if (name.startsWith(u'[') && name.endsWith(u']')) {
      const ClassDef* below = Class(name.mid(1, name.size() - 2));
      if (!below || !below->IsA(cls)) return std::nullopt;
      result.steps.push_back({PathStep::Downcast, nullptr, below});
      cls = below;
      continue;
    }
    const FieldDef* index = cls->Field(name);
    // A reference may end the chain: the objects its members refer to.
    const bool last = n + 1 == names.size();
    // With index a and reference b, "a.b" is accepted, but "b" alone is not, since result.last is
    // still null, and neither is "b.a", where the reference is not last.
    if (!index || (index->type != OA_TYPE_INDEX && !(last && index->type == OA_TYPE_REFERENCE && result.last)))
      return std::nullopt;
    result.steps.push_back({PathStep::Field, index});
    result.last = index;
    cls = index->related;
  }
  // A chain made only of downcasts names no members and is refused.
  if (!result.last) return std::nullopt;
  // The type is that of an index even when a reference ends the chain, because the result is still
  // a set of objects.
  result.type = OA_TYPE_INDEX;
  *target = cls;
  return result;
}

// Consumes the path from the left, with cls as the class the rest is read against. The error text
// is written only on failure, and only if the caller passed a place for it.
std::optional<FieldPath> Schema::ResolvePath(const ClassDef* cls, QStringView path, QString* error) const {
  FieldPath result;
  auto fail = [&](const QString& text) -> std::optional<FieldPath> {
    if (error) *error = text;
    return std::nullopt;
  };
  while (cls) {
    if (path.startsWith(u'[') && path.indexOf(u']') > 0) {
      // For "[Cls].a" close is 4: the name is the 3 characters from position 1, the rest is ".a",
      // and its dot is dropped so that "[Cls]a" reads the same.
      const qsizetype close = path.indexOf(u']');
      const ClassDef* target = Class(path.mid(1, close - 1));
      if (!target || !target->IsA(cls))
        return fail(QStringLiteral("%1 is not a class below %2").arg(path.mid(1, close - 1), cls->name));
      result.steps.push_back({PathStep::Downcast, nullptr, target});
      path = path.mid(close + 1);
      if (path.startsWith(u'.')) path = path.mid(1);
      cls = target;
      continue;
    }
    const qsizetype dot = path.indexOf(u'.');
    const QStringView head = dot < 0 ? path : path.left(dot);
    // The record id counts only as the last segment: "a.id" works, whereas "id.a" goes on to the
    // field lookup and fails there.
    if (dot < 0 && head.size() == 2 && head.compare(u"id", Qt::CaseInsensitive) == 0) {
      result.steps.push_back({PathStep::Id});
      result.type = OA_TYPE_RECORD_ID;
      return result;
    }
    const FieldDef* f = cls->Field(head);
    if (!f) return fail(QStringLiteral("%1 has no field %2").arg(cls->name, head.toString()));
    // The last segment may have any type, so a path can also end in a reference or an index.
    if (dot < 0) {
      result.steps.push_back({PathStep::Field, f});
      result.type = f->type;
      result.last = f;
      return result;
    }
    const QStringView rest = path.mid(dot + 1);
    // Count() must directly follow an index and end the path; otherwise an index in the middle is
    // refused below.
    if (f->type == OA_TYPE_INDEX && rest.compare(u"Count()", Qt::CaseInsensitive) == 0) {
      result.steps.push_back({PathStep::Count, f});
      result.type = OA_TYPE_INTEGER;
      return result;
    }
    if (f->type != OA_TYPE_REFERENCE)
      return fail(QStringLiteral("%1.%2 is not a reference").arg(cls->name, f->name));
    result.steps.push_back({PathStep::Field, f});
    // Link has set related for each reference, so the loop goes on with a class.
    cls = f->related;
    path = rest;
  }
  return fail(QStringLiteral("empty path"));
}

}  // namespace orvane
