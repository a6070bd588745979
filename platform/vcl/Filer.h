#pragma once
// The writer and reader of the project's own value stream: each value is a
// type byte and its data (little-endian; texts UTF-8 with a 32-bit length),
// lists and sets end with an end marker. A component is written as a
// signature, its class name, its name, then (name, value) pairs of its
// published properties that differ from their defaults and of the properties
// its DefineProperties adds, an end marker, then its children (GetChildren),
// each a component stream of its own, and an end marker. Published properties are
// registered per class (RegisterPublishedProperties); a sub-object's
// properties are written with its property name in front ("Filter.Nodes").

#include <QtCore/QStringList>
#include <functional>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Streams.h"

enum TValueType : uint8_t {
  vaEnd,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaInt64,
  vaSingle,
  vaDouble,
  vaCurrency,
  vaDate,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaEmpty,
  vaNull,
};

class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;

// What TPersistent::DefineProperties sees: the writer writes each property
// that has data; the reader reads the one it has met.
class OVORVANE20_EXPORT TFiler : public TObject {
  OV_CLASS(TFiler, TObject)
 public:
  explicit TFiler(TStream& stream) : m_stream(stream) {}
  TStream& Stream() const { return m_stream; }

  virtual void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                              bool hasData) = 0;
  // A property of raw bytes: a 32-bit byte count, then the bytes.
  virtual void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                                    bool hasData) = 0;

 protected:
  TStream& m_stream;
};

// One published property: read and written as a variant. An enumeration
// (EnumNames) is written as the identifier of its value; a sub-object
// (Object) has its own properties written instead.
struct OVORVANE20_EXPORT TPublishedProperty {
  QString Name;
  std::function<OleVariant(const TPersistent& instance)> Get;
  std::function<void(TPersistent& instance, const OleVariant& value)> Set;
  // Not written while the value equals it; Empty: always written.
  OleVariant Default;
  QStringList EnumNames;
  std::function<TPersistent*(TPersistent& instance)> Object;
};

// Publishes properties of class C: Property<C>("Width", get, set, default)
// with get(const C&) -> a variant value and set(C&, const OleVariant&).
template <class C, class Get, class Set>
TPublishedProperty Property(const QString& name, Get get, Set set, const OleVariant& defaultValue = {}) {
  return {name, [get](const TPersistent& instance) { return OleVariant(get(static_cast<const C&>(instance))); },
          [set](TPersistent& instance, const OleVariant& value) { set(static_cast<C&>(instance), value); },
          defaultValue, {}, {}};
}
template <class C, class Get>
TPublishedProperty ObjectProperty(const QString& name, Get get) {
  TPublishedProperty property;
  property.Name = name;
  property.Object = [get](TPersistent& instance) -> TPersistent* { return get(static_cast<C&>(instance)); };
  return property;
}

// The published properties of a class, after those of its ancestors; one
// published again by a descendant takes its ancestor's place.
OVORVANE20_EXPORT void RegisterPublishedProperties(const TClass& cls, std::vector<TPublishedProperty> properties);
OVORVANE20_EXPORT std::vector<const TPublishedProperty*> PublishedProperties(const TClass& cls);

// Published methods and method-typed published properties: a class
// publishes notify handlers by name, a component class publishes its notify
// events by name, and SetMethodProp binds one to the other, as a form file
// binds an event to a method of its form.

// A published method of a notify type, called on its object.
struct OVORVANE20_EXPORT TPublishedMethod {
  QString Name;
  std::function<void(TObject& self, TObject* sender)> Call;
};

// A published property of a notify-event type.
struct OVORVANE20_EXPORT TPublishedEvent {
  QString Name;
  std::function<void(TObject& instance, TNotifyEvent handler)> Set;
};

// Both lists extend those of the class's ancestors; names are
// case-insensitive.
OVORVANE20_EXPORT void RegisterPublishedMethods(const TClass& cls, std::vector<TPublishedMethod> methods);
OVORVANE20_EXPORT void RegisterPublishedEvents(const TClass& cls, std::vector<TPublishedEvent> events);
// The method of that name nearest to cls (a class may publish its own in
// place of an ancestor's); nullptr when none.
OVORVANE20_EXPORT const TPublishedMethod* FindPublishedMethod(const TClass& cls, const QString& name);
OVORVANE20_EXPORT const TPublishedEvent* FindPublishedEvent(const TClass& cls, const QString& name);

// Sets instance's event property to target's published method; false when
// instance has no such event or target no such method.
OVORVANE20_EXPORT bool SetMethodProp(TObject& instance, const QString& eventName, TObject& target,
                                     const QString& methodName);

class OVORVANE20_EXPORT TWriter : public TFiler {
  OV_CLASS(TWriter, TFiler)
 public:
  using TFiler::TFiler;

  // The smallest integer type that holds value.
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteSingle(float value);
  void WriteFloat(double value);
  void WriteCurrency(TCurrency value);
  void WriteDate(double value);
  void WriteString(const QString& value);
  void WriteIdent(const QString& ident);
  void WriteBinary(const QByteArray& bytes);
  // Empty, Null, Booleans, numbers, currency, dates, strings; an array of
  // one dimension as a list of its low bound and its elements. Other
  // variants raise EWriteError.
  void WriteVariant(const OleVariant& value);
  void WriteListBegin();
  void WriteListEnd();
  // Set members by name.
  void WriteSet(const QStringList& members);

  // The component with its children; the first one written is the root that
  // GetChildren is asked for.
  void WriteComponent(TComponent& component);
  TComponent* Root() const { return m_root; }
  // The published and defined properties of instance, each name after prefix.
  void WriteProperties(TPersistent& instance, const QString& prefix = {});

  void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

 private:
  void WriteValue(TValueType type);
  void WriteRaw(const void* data, int32_t count) { m_stream.WriteBuffer(data, count); }
  template <class T>
  void WriteLE(T value);
  void WriteUtf8(const QString& text);

  QString m_prefix;
  TComponent* m_root = nullptr;
};

class OVORVANE20_EXPORT TReader : public TFiler {
  OV_CLASS(TReader, TFiler)
 public:
  using TFiler::TFiler;

  // The type of the next value, left unread.
  TValueType NextValue();
  // Each read raises EReadError naming what it expected when the next value
  // is of another type or the stream ends first.
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  float ReadSingle();
  // A floating-point or integer value.
  double ReadFloat();
  TCurrency ReadCurrency();
  double ReadDate();
  QString ReadString();
  QString ReadIdent();
  QByteArray ReadBinary();
  OleVariant ReadVariant();
  void ReadListBegin();
  void ReadListEnd();
  // The end marker is next.
  bool EndOfList();
  QStringList ReadSet();
  // Skips one value of any type.
  void SkipValue();

  // Reads into instance, or into a new component of the registered class the
  // stream names (freed again when reading fails). The loading state lasts
  // for the read; Loaded follows.
  // The children are made with the component read first (the root) as
  // owner; one whose reading fails is freed again.
  TComponent* ReadComponent(TComponent* instance);
  // What TComponent::ReadState does: the properties, then the children.
  void ReadData(TComponent& instance);
  TComponent* Root() const { return m_root; }
  // The component whose children are being read (nullptr for the root).
  TComponent* Parent() const { return m_parent; }
  // (name, value) pairs up to the end marker onto instance; an unknown name
  // raises EReadError.
  void ReadProperties(TPersistent& instance);

  void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

 private:
  [[noreturn]] void Expected(const QString& what, int found);
  // Takes the next type byte; it must be one of types.
  TValueType ReadValueOf(std::initializer_list<TValueType> types, const QString& what);
  void ReadRaw(void* data, int32_t count, const QString& what);
  template <class T>
  T ReadLE(const QString& what);
  QString ReadUtf8(const QString& what);
  void ReadProperty(TPersistent& instance, const QString& path);
  // The signature, the class and the component names.
  void ReadHeader(QString& className, QString& name);
  void ReadChild();

  TComponent* m_root = nullptr;
  TComponent* m_parent = nullptr;
  QString m_propertyName;
  bool m_propertyRead = false;
};
