/*
 * Resolves class and field names to the schema's definitions and uses them to read and write the
 * caller's transaction. Reads return rows, whose values are then picked out by name. Writes pass
 * through Fields, which resolves names and drops nulls; creates are checked next, except for the
 * classes left to the transaction, and a refusal is thrown as WriteRefused. The view keeps the
 * definitions, rights and buffers it has looked up, so it must not outlive its transaction.
 */
#include "orvane/server/planning/PlanView.h"

#include <algorithm>
#include <array>

#include <QtCore/QDateTime>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Security.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane::planning {

PlanView::PlanView(Transaction& transaction) : m_t(transaction), m_schema(*transaction.Data().Meta()) {}

const ClassDef& PlanView::Class(const char* name) const {
  // The key is the pointer, not the text, so callers must pass literals: a reused buffer holding
  // another name would get the earlier class. An unknown name leaves a null entry, which the next
  // call looks up again.
  const ClassDef*& cls = m_classes[name];
  if (!cls) cls = m_schema.Class(QString::fromLatin1(name));
  if (!cls) throw std::runtime_error(std::string("the schema has no class ") + name);
  return *cls;
}

std::optional<Row> PlanView::Read(int32_t id, const ClassDef* of) {
  // Ref gives -1 for a null reference, so an unset one ends here without a look-up.
  if (id <= 0) return std::nullopt;
  const ClassDef* cls = m_t.ClassOf(id);
  // The row is read as the object's own class, not as the one asked for, so fields of a class
  // below are in it too.
  if (!cls || (of && !cls->IsA(of))) return std::nullopt;
  return m_t.Read(id, cls);
}

bool PlanView::IsA(int32_t id, const char* className) {
  const ClassDef* cls = id > 0 ? m_t.ClassOf(id) : nullptr;
  // Class throws for an unknown name, but is reached only when the object exists.
  return cls && cls->IsA(&Class(className));
}

std::vector<int32_t> PlanView::Find(const char* className, const char* field, qint64 value) {
  const ClassDef& cls = Class(className);
  const FieldDef* f = cls.Field(QString::fromLatin1(field));
  if (!f) throw std::runtime_error(std::string("no field ") + field);
  return m_t.FindByField(cls, *f, value);
}

std::vector<int32_t> PlanView::Extent(const char* className) { return m_t.Extent(Class(className)); }

std::vector<Row> PlanView::ReadExtent(const char* className) { return m_t.ReadExtent(Class(className)); }

std::vector<Row> PlanView::ReadExtent(const char* className, std::initializer_list<const char*> fields) {
  const ClassDef& cls = Class(className);
  std::vector<const FieldDef*> read;
  for (const char* name : fields) {
    const FieldDef* f = cls.Field(QString::fromLatin1(name));
    if (!f) throw std::runtime_error(std::string("no field ") + name);
    read.push_back(f);
  }
  return m_t.ReadExtent(cls, read);
}

std::vector<Row> PlanView::ReadExtentBelow(const char* className, std::initializer_list<const char*> fields) {
  const ClassDef& cls = Class(className);
  const std::vector<const ClassDef*> below = cls.SelfAndDescendants();
  std::vector<const FieldDef*> read;
  for (const char* name : fields) {
    const QString wanted = QString::fromLatin1(name);
    bool found = false;
    // No break on a hit: two classes below may each have their own field of this name, and both
    // definitions are wanted. One that several classes share is added once.
    for (const ClassDef* c : below)
      if (const FieldDef* f = c->Field(wanted)) {
        found = true;
        if (std::find(read.begin(), read.end(), f) == read.end()) read.push_back(f);
      }
    if (!found) throw std::runtime_error(std::string("no field ") + name);
  }
  return m_t.ReadExtent(cls, read);
}

namespace {
// A field of the class by its name as the callers spell it (short ASCII), converted without an allocation.
const FieldDef* FieldNamed(const ClassDef& cls, const char* name) {
  char16_t wide[64];
  size_t n = 0;
  // The cast through unsigned char keeps a byte above 127 as its Latin-1 character instead of
  // extending its sign.
  for (; name[n] && n < std::size(wide); ++n) wide[n] = char16_t(static_cast<unsigned char>(name[n]));
  // A name of exactly 64 characters still fits, as name[64] is then the terminator; a longer one
  // stops the loop early and takes the allocating way.
  return name[n] ? cls.Field(QString::fromLatin1(name)) : cls.Field(QStringView(wide, qsizetype(n)));
}
}  // namespace

namespace {
// The index of the named field in the class, -1 none. The last look-ups are
// kept by class and name pointer, each checked against the class's fields.
int FieldIndexNamed(const ClassDef& cls, const char* name) {
  struct Hit {
    const ClassDef* cls = nullptr;
    const char* name = nullptr;
    const FieldDef* field = nullptr;
    int index = -1;
  };
  thread_local std::array<Hit, 128> hits;
  // Each pair has one slot, and a colliding pair simply replaces what was there. Thread-local
  // storage makes a lock unnecessary.
  const size_t slot = (reinterpret_cast<uintptr_t>(&cls) / 8 * 31 + reinterpret_cast<uintptr_t>(name)) % hits.size();
  Hit& hit = hits[slot];
  // Equal pointers alone prove nothing, as an address may be used again for another class or text.
  // The order matters: the bounds come before the access, and the kept field is dereferenced only
  // once it is known to be the class's present one.
  if (hit.cls == &cls && hit.name == name && hit.index >= 0 && size_t(hit.index) < cls.fields.size() &&
      cls.fields[size_t(hit.index)] == hit.field && hit.field->name == QLatin1StringView(name))
    return hit.index;
  const FieldDef* f = FieldNamed(cls, name);
  const int index = f ? cls.FieldIndex(f) : -1;
  // Only names that were found are kept, so a missing field is searched for each time.
  if (index >= 0 && size_t(index) < cls.fields.size() && cls.fields[size_t(index)] == f) hit = {&cls, name, f, index};
  return index;
}

// QVariant's typeId and isNull without their calls into the library.
int TypeIdOf(const QVariant& value) { return value.data_ptr().typeId(); }
bool IsNull(const QVariant& value) {
  const QVariant::Private& d = value.data_ptr();
  if (d.is_null || !d.typeInterface()) return true;
  // A variant holding a null pointer counts as null as well, and only the library call can see
  // that.
  return (d.typeInterface()->flags & QMetaType::IsPointer) && value.isNull();
}

// A value not null as toLongLong gives it, the common kinds read without a conversion.
qint64 IntegerOf(const QVariant& value) {
  switch (TypeIdOf(value)) {
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(value.constData());
    case QMetaType::Int: return *static_cast<const int*>(value.constData());
    default: return value.toLongLong();
  }
}

const QVariant& ValueNamed(const Row& row, const char* field) {
  static const QVariant none;
  const int index = FieldIndexNamed(*row.cls, field);
  // A row read with chosen fields may hold fewer values than its class has fields: with 3 values,
  // a field at index 5 reads as null. The result refers into the row, or to the static null, and
  // must not outlive the row.
  return index < 0 || size_t(index) >= row.values.size() ? none : row.values[size_t(index)];
}
}  // namespace

QVariant PlanView::Get(const Row& row, const char* field) { return ValueNamed(row, field); }

qint64 PlanView::Int(const Row& row, const char* field, qint64 none) {
  const QVariant& v = ValueNamed(row, field);
  return IsNull(v) ? none : IntegerOf(v);
}

double PlanView::Dbl(const Row& row, const char* field) {
  const QVariant& v = ValueNamed(row, field);
  return !IsNull(v) && TypeIdOf(v) == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
}

ReadWriteTransaction& PlanView::Writable() {
  ReadWriteTransaction* w = m_t.Writable();
  if (!w) throw WriteRefused(OA_READ_ONLY_GRANTED, QStringLiteral("the transaction takes no changes"));
  return *w;
}

const std::vector<std::pair<const FieldDef*, QVariant>>& PlanView::Fields(const ClassDef& cls, Values values,
                                                                          std::vector<int32_t>* adds) {
  std::vector<std::pair<const FieldDef*, QVariant>>& out = m_written;
  out.clear();
  if (adds) adds->clear();
  if (m_lastClass != &cls) {
    m_lastClass = &cls;
    // References to an unordered_map's values survive a rehash, so this pointer stays good while
    // other classes are added.
    m_lastFields = &m_fields[&cls];
  }
  NamedFields& known = *m_lastFields;
  for (const auto& [name, value] : values) {
    NamedField* f = nullptr;
    for (NamedField& n : known)
      if (n.name == name) {
        f = &n;
        break;
      }
    if (!f) {
      const FieldDef* field = FieldNamed(cls, name);
      if (!field) throw std::runtime_error(std::string("no field ") + name);
      f = &known.emplace_back(NamedField{name, field, kUnasked});
    }
    // Tested after the name is resolved, so a misspelled field throws even when its value is null.
    // Skipping here keeps adds[i] in step with out[i].
    if (IsNull(value)) continue;
    out.emplace_back(f->field, value);
    if (!adds) continue;
    // A Set resolves fields without asking for rights, so a field may be known here and still
    // unasked.
    if (f->add == kUnasked) {
      const FieldDef* field = f->field;
      f->add = !field->IsStored() || field->holdsClassId || cls.FieldIndex(field) < 0 ? int32_t(OA_UNDEFINED)
               : !Writable().Owner()->MayWrite(cls, field, int(Operation::Add))     ? int32_t(OA_ACCESS_DENIED)
                                                                                    : int32_t(OA_OK);
    }
    adds->push_back(f->add);
  }
  return out;
}

// The checks of a create as the transaction makes them, the session's rights
// for the class and each field asked once per view (they hold for the run):
// 1040 denied (recorded), -2 a field not to be written, -4 a text too long,
// 1007 a reference to no object of its class.
int32_t PlanView::CreateChecks(ReadWriteTransaction& w, const ClassDef& cls,
                               const std::vector<std::pair<const FieldDef*, QVariant>>& fields,
                               const std::vector<int32_t>& adds) {
  const auto [may, asked] = m_mayCreate.try_emplace(&cls, false);
  // Asked only when the entry is new; later creates of the class reuse the answer.
  if (asked) may->second = w.Owner()->MayWrite(cls, nullptr, int(Operation::Add));
  int32_t status = may->second ? int32_t(OA_OK) : int32_t(OA_ACCESS_DENIED);
  for (size_t i = 0; i < fields.size() && status == OA_OK; ++i) {
    const auto& [field, value] = fields[i];
    // The first field that fails decides the status, since the loop ends with it.
    status = adds[i];
    if (status != OA_OK) continue;
    // A size of 0 means no limit. The length counts UTF-16 units: with a size of 40, 40 units pass
    // and 41 are refused.
    if (field->type == OA_TYPE_STRING && field->size > 0 && value.toString().size() > field->size) status = OA_OUT_OF_BOUNDS;
    if (field->type == OA_TYPE_REFERENCE) {
      const int32_t to = int32_t(IntegerOf(value));
      const ClassDef* target = nullptr;
      // Promised objects are not made yet, so their class must come from this list before the
      // transaction is asked.
      for (const auto& [id, of] : m_promised)
        if (id == to) target = of;
      if (!target) target = m_t.ClassOf(to);
      if (!target || !target->IsA(field->related)) status = OA_RECORD_NOT_FOUND;
    }
  }
  if (status == OA_ACCESS_DENIED) m_t.AddError(status, 1, -1, cls.id);
  return status;
}

bool PlanView::PlainClass(const ClassDef& cls) {
  const auto [known, fresh] = m_plainClasses.try_emplace(&cls, false);
  if (fresh) {
    bool job = (cls.flags & OA_CLASS_VIRTUAL) || cls.name == u"BOEventParameter" || cls.name == u"BOEventStep";
    // The whole parent chain is searched for this class, while the two names above match only the
    // class itself.
    for (const ClassDef* c = &cls; c && !job; c = c->parent) job = c->name == u"BOEvent";
    known->second = job;
  }
  return known->second;
}

int32_t PlanView::Create(const char* className, Values values) {
  const ClassDef& cls = Class(className);
  ReadWriteTransaction& w = Writable();
  std::vector<int32_t>& adds = m_adds;
  const auto& fields = Fields(cls, values, &adds);
  int32_t id = 0;
  // A read-only transaction or a virtual class answers as the transaction does;
  // else the checks above, then no more (the planning services make no events,
  // whose owner a create by a session notes).
  const bool plain = (w.ReadOnly() && !(cls.flags & OA_CLASS_TRANSIENT)) || PlainClass(cls);
  int32_t status = plain ? OA_OK : CreateChecks(w, cls, fields, adds);
  if (status == OA_OK) status = w.Create(cls, fields, id, plain);
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("a %1 cannot be created").arg(cls.name));
  return id;
}

int32_t PlanView::ReserveId() { return m_t.Data().NewId(); }

void PlanView::CreateLinked(const char* firstClass, int32_t firstId, Values first, const char* secondClass,
                            int32_t secondId, Values second) {
  const ClassDef& a = Class(firstClass);
  const ClassDef& b = Class(secondClass);
  ReadWriteTransaction& w = Writable();
  if (PlainClass(a) || PlainClass(b)) throw std::logic_error("linked creates take classes the view checks");
  if (w.ReadOnly()) throw WriteRefused(OA_READ_ONLY_GRANTED, QStringLiteral("a %1 cannot be created").arg(a.name));
  // Set before the first check, because each object may refer to the other. With ids 501 and 502,
  // a reference to 502 in the first is tested against class b.
  m_promised = {{firstId, &a}, {secondId, &b}};
  // Forgotten however the checks end, a throw included.
  struct Forget {
    decltype(m_promised)& promised;
    ~Forget() { promised.clear(); }
  } forget{m_promised};
  // A copy, not a reference: the next Fields call refills the same buffer. m_adds is refilled too,
  // so the first object's checks must run before that call.
  const std::vector<std::pair<const FieldDef*, QVariant>> firstFields = Fields(a, first, &m_adds);
  int32_t status = CreateChecks(w, a, firstFields, m_adds);
  const ClassDef* refused = &a;
  // The view's buffer holds the second's fields from here on.
  const auto& secondFields = Fields(b, second, &m_adds);
  if (status == OA_OK) {
    status = CreateChecks(w, b, secondFields, m_adds);
    refused = &b;
  }
  m_promised.clear();
  int32_t id = 0;
  if (status == OA_OK) {
    refused = &a;
    // The reserved id is passed in, so that the references already in both value lists lead to the
    // right objects.
    status = w.Create(a, firstFields, id, false, firstId);
  }
  if (status == OA_OK) {
    refused = &b;
    status = w.Create(b, secondFields, id, false, secondId);
  }
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("a %1 cannot be created").arg(refused->name));
}

void PlanView::Set(int32_t id, Values values) {
  // Field names are resolved in the object's own class, so fields of a class below can be set by
  // id alone.
  const ClassDef* cls = m_t.ClassOf(id);
  if (!cls) throw WriteRefused(OA_RECORD_NOT_FOUND, QStringLiteral("object %1 is not there").arg(id));
  const auto& fields = Fields(*cls, values);
  const int32_t status = Writable().Set(id, fields, cls);
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("object %1 cannot be changed").arg(id));
}

void PlanView::Destroy(int32_t id) {
  const int32_t status = Writable().Destroy(id);
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("object %1 cannot be destroyed").arg(id));
}

void PlanView::DestroyAll(const std::vector<int32_t>& ids) {
  // Returns before Writable, so an empty list succeeds even in a transaction that takes no
  // changes.
  if (ids.empty()) return;
  int32_t count = 0;
  const int32_t status = Writable().DestroyAll(ids, count);
  if (status != OA_OK) throw WriteRefused(status, QStringLiteral("%1 objects cannot be destroyed").arg(ids.size()));
}

std::optional<qint64> PlanView::LastOnHandUpdate() {
  for (int32_t id : Find("BOParameter", "number", 4602)) {
    const std::optional<Row> row = Read(id);
    if (!row) continue;
    const QString text = Get(*row, "value").toString().trimmed();
    bool number = false;
    const qint64 seconds = text.toLongLong(&number);
    // Plain digits are taken as seconds before a date is tried, even where they could be read as a
    // compact date. A row that is neither is passed over for the next.
    if (number) return seconds;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (at.isValid()) return at.toSecsSinceEpoch();
  }
  return std::nullopt;
}

std::optional<double> PlanView::Parameter(int number) {
  for (int32_t id : Find("BOParameter", "number", number))
    if (const std::optional<Row> row = Read(id)) {
      const QString text = Get(*row, "value").toString().trimmed();
      if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return 1;
      if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return 0;
      bool ok = false;
      const double value = text.toDouble(&ok);
      if (ok) return value;
    }
  return std::nullopt;
}

void PlanView::SetParameter(int number, const QString& value) {
  // Every row with the number gets the value, so Parameter finds it whichever row it reads first.
  for (int32_t id : Find("BOParameter", "number", number)) Set(id, {{"value", value}});
}

}  // namespace orvane::planning
