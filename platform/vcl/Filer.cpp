/*
 * Writes a component tree as a tagged binary stream and builds it again from one. TWriter walks
 * the published properties registered for a class and its ancestors, writes those that differ from
 * their default, then recurses into the children; TReader looks up each name it meets and sets the
 * value. A value opens with a type byte, which the reader can peek at before choosing how to read
 * on. Data outside the registry goes through DefineProperties, which serves both directions. Two
 * further registries find methods and events by name for SetMethodProp.
 */
#include "platform/vcl/Filer.h"

#include <QtCore/QHash>
#include <QtCore/QtEndian>
#include <algorithm>
#include <bit>
#include <deque>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Opens the root and also each nested child, because WriteComponent calls itself for children;
// ReadHeader checks it each time.
constexpr char kSignature[4] = {'O', 'V', 'C', '1'};

// Puts a value back as it was when the scope ends.
template <class T>
class TKeepValue {
 public:
  // Copies the value on entry; the destructor writes the copy back, also when an exception unwinds
  // the scope.
  explicit TKeepValue(T& value) : m_value(value), m_saved(value) {}
  ~TKeepValue() { m_value = m_saved; }
  TKeepValue(const TKeepValue&) = delete;
  TKeepValue& operator=(const TKeepValue&) = delete;

 private:
  T& m_value;
  T m_saved;
};

// Properties are held by unique_ptr so that their addresses stay the same when a vector grows:
// PublishedProperties hands out raw pointers that are used after the lock is released.
struct PropertyRegistry {
  std::mutex mutex;
  std::map<const TClass*, std::vector<std::unique_ptr<TPublishedProperty>>> classes;
};

// Built on first use, so a registration made during static initialisation already finds it.
PropertyRegistry& Registry() {
  static PropertyRegistry registry;
  return registry;
}

const TPublishedProperty* FindProperty(const TPersistent& instance, const QString& name) {
  for (const TPublishedProperty* property : PublishedProperties(*instance.ClassType()))
    if (property->Name.compare(name, Qt::CaseInsensitive) == 0) return property;
  return nullptr;
}

// Takes an int, not a TValueType, so that any byte found in a damaged stream still gets a text for
// the error message.
QString ValueTypeName(int type) {
  switch (type) {
    case -1: return QStringLiteral("the end of the stream");
    case vaEnd: return QStringLiteral("an end marker");
    case vaList: return QStringLiteral("a list");
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return QStringLiteral("an integer");
    case vaSingle:
    case vaDouble: return QStringLiteral("a floating-point value");
    case vaCurrency: return QStringLiteral("a currency value");
    case vaDate: return QStringLiteral("a date");
    case vaString: return QStringLiteral("a string");
    case vaIdent: return QStringLiteral("an identifier");
    case vaFalse:
    case vaTrue: return QStringLiteral("a Boolean");
    case vaBinary: return QStringLiteral("binary data");
    case vaSet: return QStringLiteral("a set");
    case vaEmpty:
    case vaNull: return QStringLiteral("a variant");
    default: return QStringLiteral("an unknown value type (%1)").arg(type);
  }
}

}  // namespace

// Adds to what the class already has. The key is the address of cls, so lookups must come with the
// same TClass object.
void RegisterPublishedProperties(const TClass& cls, std::vector<TPublishedProperty> properties) {
  PropertyRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto& list = registry.classes[&cls];
  for (TPublishedProperty& property : properties)
    list.push_back(std::make_unique<TPublishedProperty>(std::move(property)));
}

// Goes from the root class down, so inherited properties come first. If an ancestor publishes A
// and B and the class publishes A again and adds C, the result is the new A, then B, then C. This
// order is also the order in which properties are written and later set.
std::vector<const TPublishedProperty*> PublishedProperties(const TClass& cls) {
  std::vector<const TClass*> chain;
  for (const TClass* c = &cls; c; c = c->ClassParent()) chain.insert(chain.begin(), c);
  PropertyRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::vector<const TPublishedProperty*> result;
  for (const TClass* c : chain) {
    auto it = registry.classes.find(c);
    if (it == registry.classes.end()) continue;
    for (const auto& property : it->second) {
      // A class may publish a property of an ancestor again (with another default) in its place.
      const auto same = std::find_if(result.begin(), result.end(), [&](const TPublishedProperty* other) {
        return other->Name.compare(property->Name, Qt::CaseInsensitive) == 0;
      });
      if (same != result.end())
        *same = property.get();
      else
        result.push_back(property.get());
    }
  }
  return result;
}

// ---- TWriter

template <class T>
void TWriter::WriteLE(T value) {
  // A fixed byte order makes the stream the same on every host; ReadLE turns it back.
  const T le = qToLittleEndian(value);
  WriteRaw(&le, sizeof le);
}

void TWriter::WriteValue(TValueType type) {
  const uint8_t byte = type;
  WriteRaw(&byte, 1);
}

// The length counts UTF-8 bytes, not characters: "é" is written as length 2 and two bytes.
void TWriter::WriteUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  WriteLE<int32_t>(int32_t(bytes.size()));
  WriteRaw(bytes.constData(), int32_t(bytes.size()));
}

// Uses the narrowest type that holds the value: 127 goes out as vaInt8 with one byte, 128 as
// vaInt16 with two. The width the caller had is not kept, so the reading side must accept all four
// tags.
void TWriter::WriteInteger(int64_t value) {
  if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
    WriteValue(vaInt8);
    WriteLE<int8_t>(int8_t(value));
  } else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
    WriteValue(vaInt16);
    WriteLE<int16_t>(int16_t(value));
  } else if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
    WriteValue(vaInt32);
    WriteLE<int32_t>(int32_t(value));
  } else {
    WriteValue(vaInt64);
    WriteLE<int64_t>(value);
  }
}

// The tag is the whole value; no data byte follows.
void TWriter::WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  // The bit pattern travels as an integer, so the byte order is handled as for integers and the
  // value comes back exactly.
  WriteLE<quint32>(std::bit_cast<quint32>(value));
}

void TWriter::WriteFloat(double value) {
  WriteValue(vaDouble);
  WriteLE<quint64>(std::bit_cast<quint64>(value));
}

void TWriter::WriteCurrency(TCurrency value) {
  WriteValue(vaCurrency);
  // The scaled integer is written as it is, which avoids rounding through a floating-point number.
  WriteLE<int64_t>(value.scaled);
}

void TWriter::WriteDate(double value) {
  WriteValue(vaDate);
  WriteLE<quint64>(std::bit_cast<quint64>(value));
}

void TWriter::WriteString(const QString& value) {
  WriteValue(vaString);
  WriteUtf8(value);
}

void TWriter::WriteIdent(const QString& ident) {
  WriteValue(vaIdent);
  WriteUtf8(ident);
}

void TWriter::WriteBinary(const QByteArray& bytes) {
  WriteValue(vaBinary);
  WriteLE<int32_t>(int32_t(bytes.size()));
  WriteRaw(bytes.constData(), int32_t(bytes.size()));
}

// Chooses the tag from the variant's type. Nearby types merge: a varByte holding 7 is written as
// vaInt8 and read back as a 32-bit integer. Array elements go through this method again, so they
// may themselves be arrays.
void TWriter::WriteVariant(const OleVariant& value) {
  if (value.IsArray()) {
    if (value.ArrayDimCount() != 1)
      throw EWriteError(QStringLiteral("Only one-dimensional variant arrays can be written"));
    WriteListBegin();
    // The low bound comes first so that ReadVariant can restore the indices: an array from 1 to 3
    // gives 1 and then three elements. An empty array gives the bound alone.
    WriteInteger(value.ArrayLowBound());
    for (int32_t i = value.ArrayLowBound(); i <= value.ArrayHighBound(); ++i) WriteVariant(value.GetElement(i));
    WriteListEnd();
    return;
  }
  switch (value.VarType()) {
    case varEmpty: WriteValue(vaEmpty); break;
    case varNull: WriteValue(vaNull); break;
    case varBoolean: WriteBoolean(value.ToBool()); break;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
    case varUInt64: WriteInteger(value.ToInt64()); break;
    case varSingle: WriteSingle(float(value.ToDouble())); break;
    case varDouble: WriteFloat(value.ToDouble()); break;
    case varCurrency: WriteCurrency(value.ToCurrency()); break;
    case varDate: WriteDate(value.ToDate()); break;
    case varOleStr:
    case varString: WriteString(value.ToString()); break;
    default:
      throw EWriteError(QStringLiteral("A variant of type %1 cannot be written").arg(VarTypeAsText(value.VarType())));
  }
}

void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaEnd); }

// There is no count; the end marker closes the set, so an empty set is just vaSet and vaEnd.
void TWriter::WriteSet(const QStringList& members) {
  WriteValue(vaSet);
  for (const QString& member : members) WriteIdent(member);
  WriteValue(vaEnd);
}

// Layout: signature, class name, name, properties, end marker, children, end marker. Both end
// markers are needed even when nothing stands before them, because ReadData consumes one after
// each part.
void TWriter::WriteComponent(TComponent& component) {
  const TKeepValue keepRoot(m_root);
  // Only the outermost call finds no root and sets it; the calls for children keep that root, and
  // it is restored on leaving so that the writer can take another component.
  if (!m_root) m_root = &component;
  WriteRaw(kSignature, sizeof kSignature);
  WriteString(component.ClassName());
  WriteString(component.Name());
  WriteProperties(component);
  WriteListEnd();
  component.GetChildren([this](TComponent* child) { WriteComponent(*child); }, m_root);
  WriteListEnd();
}

// Flattens object properties: the Color of an object property Pen is written under the identifier
// Pen.Color. A null object is left out.
void TWriter::WriteProperties(TPersistent& instance, const QString& prefix) {
  for (const TPublishedProperty* property : PublishedProperties(*instance.ClassType())) {
    if (property->Object) {
      if (TPersistent* object = property->Object(instance)) WriteProperties(*object, prefix + property->Name + '.');
      continue;
    }
    const OleVariant value = property->Get(instance);
    // A property without a default is always written. One that equals its default is missing from
    // the stream, so reading into an instance that already holds another value leaves that value
    // in place.
    if (!property->Default.IsEmpty() && value == property->Default) continue;
    WriteIdent(prefix + property->Name);
    if (property->EnumNames.isEmpty()) {
      WriteVariant(value);
      continue;
    }
    // Enumerations are stored by name, so the stream does not depend on their numbers. With three
    // names, index 3 or -1 is refused.
    const int index = value.ToInteger();
    if (index < 0 || index >= property->EnumNames.size())
      throw EWriteError(QStringLiteral("%1.%2 holds %3, which is not a value of its type")
                            .arg(instance.ClassName(), property->Name)
                            .arg(index));
    WriteIdent(property->EnumNames[index]);
  }
  // DefineProperties calls back into DefineProperty, which knows only the bare name; the prefix
  // reaches it through this member. It is put back for the object one level up.
  const QString saved = m_prefix;
  m_prefix = prefix;
  instance.DefineProperties(*this);
  m_prefix = saved;
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WriteIdent(m_prefix + name);
  // The callback must write exactly what its reading counterpart consumes, since the reader
  // expects an identifier or an end marker straight afterwards.
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  // Collected in memory first, because WriteBinary puts the length ahead of the bytes.
  TMemoryStream data;
  writeData(data);
  WriteIdent(m_prefix + name);
  WriteBinary(data.Bytes());
}

// ---- TReader

void TReader::Expected(const QString& what, int found) {
  throw EReadError(found < 0 ? QStringLiteral("Invalid stream format: %1 expected, the stream ends").arg(what)
                             : QStringLiteral("Invalid stream format: %1 expected, found %2")
                                   .arg(what, ValueTypeName(found)));
}

// A partial read counts as the end of the stream. A count of 0 passes without touching the stream,
// as an empty string needs.
void TReader::ReadRaw(void* data, int32_t count, const QString& what) {
  if (count > 0 && m_stream.Read(data, count) != count) Expected(what, -1);
}

template <class T>
T TReader::ReadLE(const QString& what) {
  T value;
  ReadRaw(&value, sizeof value, what);
  return qFromLittleEndian(value);
}

// Peeks: it steps back over the byte, so the read method called next still finds its tag. At the
// end of the stream it throws.
TValueType TReader::NextValue() {
  uint8_t byte;
  if (m_stream.Read(&byte, 1) != 1) Expected(QStringLiteral("a value"), -1);
  m_stream.Seek(-1, soFromCurrent);
  return TValueType(byte);
}

TValueType TReader::ReadValueOf(std::initializer_list<TValueType> types, const QString& what) {
  uint8_t byte;
  if (m_stream.Read(&byte, 1) != 1) Expected(what, -1);
  for (TValueType type : types)
    if (byte == type) return type;
  // Steps back over the unwanted tag before throwing, which leaves the stream at the start of that
  // value.
  m_stream.Seek(-1, soFromCurrent);
  Expected(what, byte);
}

QString TReader::ReadUtf8(const QString& what) {
  const int32_t length = ReadLE<int32_t>(what);
  // A damaged length must not allocate what the stream cannot hold.
  if (length < 0 || length > m_stream.Size() - m_stream.Position()) Expected(what, -1);
  QByteArray bytes(length, Qt::Uninitialized);
  ReadRaw(bytes.data(), length, what);
  return QString::fromUtf8(bytes);
}

int64_t TReader::ReadInt64() {
  const QString what = QStringLiteral("an integer");
  switch (ReadValueOf({vaInt8, vaInt16, vaInt32, vaInt64}, what)) {
    case vaInt8: return ReadLE<int8_t>(what);
    case vaInt16: return ReadLE<int16_t>(what);
    case vaInt32: return ReadLE<int32_t>(what);
    // Only vaInt64 is left here, because ReadValueOf throws for a tag outside its list.
    default: return ReadLE<int64_t>(what);
  }
}

// Judges the value, not its tag: a 5 stored as vaInt64 is accepted, while 2147483648 is refused.
// On refusal the position goes back to the tag, so the value can still be read with ReadInt64.
int32_t TReader::ReadInteger() {
  const int64_t start = m_stream.Position();
  const int64_t value = ReadInt64();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    m_stream.SetPosition(start);
    throw EReadError(QStringLiteral("Invalid stream format: a 32-bit integer expected, found %1").arg(value));
  }
  return int32_t(value);
}

bool TReader::ReadBoolean() { return ReadValueOf({vaFalse, vaTrue}, QStringLiteral("a Boolean")) == vaTrue; }

float TReader::ReadSingle() {
  const QString what = QStringLiteral("a floating-point value");
  ReadValueOf({vaSingle}, what);
  return std::bit_cast<float>(ReadLE<quint32>(what));
}

// Also takes integers and singles and widens them; integers beyond 2^53 may lose their last
// digits. The branches can call the other read methods because the tag has only been peeked at.
double TReader::ReadFloat() {
  const QString what = QStringLiteral("a floating-point value");
  switch (NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return double(ReadInt64());
    case vaSingle: return ReadSingle();
    default: ReadValueOf({vaDouble}, what); return std::bit_cast<double>(ReadLE<quint64>(what));
  }
}

TCurrency TReader::ReadCurrency() {
  const QString what = QStringLiteral("a currency value");
  ReadValueOf({vaCurrency}, what);
  return TCurrency{ReadLE<int64_t>(what)};
}

double TReader::ReadDate() {
  const QString what = QStringLiteral("a date");
  ReadValueOf({vaDate}, what);
  return std::bit_cast<double>(ReadLE<quint64>(what));
}

QString TReader::ReadString() {
  const QString what = QStringLiteral("a string");
  ReadValueOf({vaString}, what);
  return ReadUtf8(what);
}

QString TReader::ReadIdent() {
  const QString what = QStringLiteral("an identifier");
  ReadValueOf({vaIdent}, what);
  return ReadUtf8(what);
}

QByteArray TReader::ReadBinary() {
  const QString what = QStringLiteral("binary data");
  ReadValueOf({vaBinary}, what);
  const int32_t size = ReadLE<int32_t>(what);
  // Checked before allocating, as for strings: a length of 1000 with 20 bytes left ends in an
  // error, not in a large buffer.
  if (size < 0 || size > m_stream.Size() - m_stream.Position()) Expected(what, -1);
  QByteArray bytes(size, Qt::Uninitialized);
  ReadRaw(bytes.data(), size, what);
  return bytes;
}

// The inverse of WriteVariant. NextValue leaves the tag in place, so each branch must consume it
// through its own read method.
OleVariant TReader::ReadVariant() {
  switch (NextValue()) {
    // Consumes the tag only. The empty description is never shown, since the tag has just been
    // seen to match.
    case vaEmpty: ReadValueOf({vaEmpty}, {}); return {};
    case vaNull: ReadValueOf({vaNull}, {}); return OleVariant::Null();
    case vaFalse:
    case vaTrue: return ReadBoolean();
    case vaInt8:
    case vaInt16:
    case vaInt32: return ReadInteger();
    case vaInt64: return ReadInt64();
    case vaSingle: return ReadSingle();
    case vaDouble: return ReadFloat();
    case vaCurrency: return ReadCurrency();
    case vaDate: return OleVariant::FromDate(ReadDate());
    case vaString: return ReadString();
    case vaList: {
      ReadListBegin();
      const int32_t low = ReadInteger();
      // The stream holds no element count, so the items are gathered before the array is created.
      // A low bound of 1 and three items give the bounds 1 and 3; no items give 1 and 0. The
      // elements are variants whatever type the written array had.
      std::vector<OleVariant> items;
      while (!EndOfList()) items.push_back(ReadVariant());
      ReadListEnd();
      OleVariant array = VarArrayCreate({low, low + int32_t(items.size()) - 1}, varVariant);
      for (size_t i = 0; i < items.size(); ++i) array.PutElement(low + int32_t(i), items[i]);
      return array;
    }
    // Identifiers, sets, binary data and a stray end marker end up here, because none of them is a
    // variant.
    default: Expected(QStringLiteral("a variant"), NextValue());
  }
}

void TReader::ReadListBegin() { ReadValueOf({vaList}, QStringLiteral("a list")); }

void TReader::ReadListEnd() { ReadValueOf({vaEnd}, QStringLiteral("the end of a list")); }

// Only looks; the marker stays in the stream until ReadListEnd takes it, so each loop over this
// needs that call after it.
bool TReader::EndOfList() { return NextValue() == vaEnd; }

QStringList TReader::ReadSet() {
  ReadValueOf({vaSet}, QStringLiteral("a set"));
  QStringList members;
  while (!EndOfList()) members << ReadIdent();
  ReadListEnd();
  return members;
}

// Steps over exactly one value. Lists are walked here and not through ReadVariant, since their
// elements may be identifiers, sets or binary data, which ReadVariant refuses. Called at an end
// marker, it throws.
void TReader::SkipValue() {
  switch (NextValue()) {
    case vaList:
      ReadListBegin();
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaSet: ReadSet(); break;
    case vaIdent: ReadIdent(); break;
    case vaBinary: ReadBinary(); break;
    default: ReadVariant(); break;
  }
}

// Reads the same three items, in the same order, that WriteComponent puts before the properties.
void TReader::ReadHeader(QString& className, QString& name) {
  char signature[sizeof kSignature];
  if (m_stream.Read(signature, sizeof signature) != sizeof signature ||
      std::memcmp(signature, kSignature, sizeof signature) != 0)
    throw EReadError(QStringLiteral("Invalid stream format: a component stream expected"));
  className = ReadString();
  name = ReadString();
}

// Without an instance it creates one from the class name in the stream, with no owner, and the
// caller takes it over. A given instance must be of the stream's class or descend from it. On
// failure a created component is freed, while a given one survives with whatever had been read by
// then.
TComponent* TReader::ReadComponent(TComponent* instance) {
  QString className, name;
  ReadHeader(className, name);
  std::unique_ptr<TComponent> created;
  if (!instance) {
    created.reset(FindClass(className).Create(nullptr));
    instance = created.get();
  } else if (!instance->InheritsFromName(className)) {
    throw EReadError(QStringLiteral("Invalid stream format: a %1 expected, the stream holds a %2")
                         .arg(instance->ClassName(), className));
  }
  const TKeepValue keepRoot(m_root);
  const TKeepValue keepParent(m_parent);
  m_root = instance;
  // The root gets no parent from the stream; ReadData sets this member before it reads children.
  // Both members are restored on leaving, so a nested call does not disturb an outer one.
  m_parent = nullptr;
  instance->BeginLoading();
  try {
    if (!name.isEmpty() && name != instance->Name()) instance->SetName(name);
    instance->ReadState(*this);
  } catch (...) {
    // Released first, so that the unique_ptr does not delete the component a second time after
    // Free.
    if (created) created.release()->Free();
    else instance->EndLoading();
    throw;
  }
  instance->EndLoading();
  return created ? created.release() : instance;
}

// ReadComponent and ReadChild enter here for each component, and control returns to the reader.
void TComponent::ReadState(TReader& reader) { reader.ReadData(*this); }

// Consumes the two parts that WriteComponent closes with end markers: the properties, then the
// children.
void TReader::ReadData(TComponent& instance) {
  ReadProperties(instance);
  ReadListEnd();
  const TKeepValue keepParent(m_parent);
  // Children read below attach to this instance. Each child does the same for its own children,
  // and the old value returns afterwards so that the next sibling gets the right parent.
  m_parent = &instance;
  while (!EndOfList()) ReadChild();
  ReadListEnd();
}

// The child is owned by the root however deep it lies, while its parent is the component being
// read around it. Parent and name are set before its properties, so these are applied to a child
// already in place. On failure this level frees its child and passes the exception on.
void TReader::ReadChild() {
  QString className, name;
  ReadHeader(className, name);
  TComponent* child = FindClass(className).Create(m_root);
  try {
    if (child->HasParent()) child->SetParentComponent(m_parent);
    if (!name.isEmpty()) child->SetName(name);
    child->ReadState(*this);
  } catch (...) {
    child->Free();
    throw;
  }
}

// Stops at the end marker and leaves it for ReadData.
void TReader::ReadProperties(TPersistent& instance) {
  while (!EndOfList()) ReadProperty(instance, ReadIdent());
}

void TReader::ReadProperty(TPersistent& instance, const QString& path) {
  const int dot = path.indexOf('.');
  // Undoes the flattening one level at a time: Pen.Color finds the object Pen and calls this again
  // with Color. A name that starts with a dot is not split.
  if (dot > 0) {
    const TPublishedProperty* property = FindProperty(instance, path.left(dot));
    TPersistent* object = property && property->Object ? property->Object(instance) : nullptr;
    if (!object)
      throw EReadError(QStringLiteral("Property %1 does not exist in %2").arg(path.left(dot), instance.ClassName()));
    ReadProperty(*object, path.mid(dot + 1));
    return;
  }
  const TPublishedProperty* property = FindProperty(instance, path);
  // A name that is not published, or that names an object itself, is offered to DefineProperties.
  // The flag tells whether a callback took it; if none did, the name is an error. No prefix is
  // needed here, since the recursion has already removed it.
  if (!property || property->Object) {
    const QString saved = m_propertyName;
    m_propertyName = path;
    m_propertyRead = false;
    instance.DefineProperties(*this);
    const bool read = m_propertyRead;
    m_propertyName = saved;
    if (!read) throw EReadError(QStringLiteral("Property %1 does not exist in %2").arg(path, instance.ClassName()));
    return;
  }
  OleVariant value;
  if (property->EnumNames.isEmpty()) {
    value = ReadVariant();
  } else {
    // Matched without regard to case, then turned into its position in EnumNames, the number
    // WriteProperties started from.
    const QString ident = ReadIdent();
    const auto& names = property->EnumNames;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const QString& name) { return name.compare(ident, Qt::CaseInsensitive) == 0; });
    const int index = found == names.end() ? -1 : int(found - names.begin());
    if (index < 0)
      throw EReadError(QStringLiteral("Invalid property value %1 for %2.%3").arg(ident, instance.ClassName(), path));
    value = int32_t(index);
  }
  // Read errors pass unchanged; other exceptions from the setter are turned into read errors that
  // name the class and the property.
  try {
    property->Set(instance, value);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    throw EReadError(QStringLiteral("Error reading %1.%2: %3").arg(instance.ClassName(), path, e.Message()));
  }
}

// Called for every property the instance defines, but acts only on the one being read. The others
// return without touching the stream, and after the first match further ones are ignored.
void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&, bool) {
  if (m_propertyRead || !readData || name.compare(m_propertyName, Qt::CaseInsensitive) != 0) return;
  m_propertyRead = true;
  readData(*this);
}

void TReader::DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (m_propertyRead || !readData || name.compare(m_propertyName, Qt::CaseInsensitive) != 0) return;
  m_propertyRead = true;
  TMemoryStream data;
  const QByteArray bytes = ReadBinary();
  // The callback gets its own stream, rewound to the start, so it sees only this property's bytes
  // and the main stream stands after them however much it reads.
  data.WriteBuffer(bytes.constData(), int32_t(bytes.size()));
  data.SetPosition(0);
  readData(data);
}

// ---- published methods and events

namespace {

template <class Entry>
struct TPublishedRegistry {
  std::mutex mutex;
  QHash<const TClass*, std::deque<Entry>> byClass;  // a deque keeps found entries in place

  void Register(const TClass& cls, std::vector<Entry> entries) {
    std::lock_guard lock(mutex);
    std::deque<Entry>& list = byClass[&cls];
    for (Entry& entry : entries) list.push_back(std::move(entry));
  }
  // Searches from the class up to its ancestors, so an entry of a descendant hides one of the same
  // name above it. Within one class the first registered wins. The pointer is used after the lock
  // is released.
  const Entry* Find(const TClass& cls, const QString& name) {
    std::lock_guard lock(mutex);
    for (const TClass* c = &cls; c; c = c->ClassParent()) {
      auto found = byClass.constFind(c);
      if (found == byClass.constEnd()) continue;
      for (const Entry& entry : *found)
        if (entry.Name.compare(name, Qt::CaseInsensitive) == 0) return &entry;
    }
    return nullptr;
  }
};

TPublishedRegistry<TPublishedMethod>& PublishedMethodRegistry() {
  static TPublishedRegistry<TPublishedMethod> registry;
  return registry;
}

TPublishedRegistry<TPublishedEvent>& PublishedEventRegistry() {
  static TPublishedRegistry<TPublishedEvent> registry;
  return registry;
}

}  // namespace

void RegisterPublishedMethods(const TClass& cls, std::vector<TPublishedMethod> methods) {
  PublishedMethodRegistry().Register(cls, std::move(methods));
}

void RegisterPublishedEvents(const TClass& cls, std::vector<TPublishedEvent> events) {
  PublishedEventRegistry().Register(cls, std::move(events));
}

const TPublishedMethod* FindPublishedMethod(const TClass& cls, const QString& name) {
  return PublishedMethodRegistry().Find(cls, name);
}

const TPublishedEvent* FindPublishedEvent(const TClass& cls, const QString& name) {
  return PublishedEventRegistry().Find(cls, name);
}

// Both names are looked up before anything is set, so on false the event keeps its handler.
bool SetMethodProp(TObject& instance, const QString& eventName, TObject& target, const QString& methodName) {
  const TPublishedEvent* event = FindPublishedEvent(*instance.ClassType(), eventName);
  const TPublishedMethod* method = FindPublishedMethod(*target.ClassType(), methodName);
  if (!event || !method) return false;
  auto call = method->Call;
  TObject* self = &target;
  // The handler keeps a copy of the method but only a bare pointer to the target, so the target
  // must live as long as the event can fire with it.
  event->Set(instance, [call, self](TObject* sender) { call(*self, sender); });
  return true;
}
