/*
 * Exercises three layers that build on each other: byte streams in memory, text and files; TWriter
 * and TReader, which put tagged values on such a stream; and component streaming, which stores the
 * registered and defined properties of whole components. Most tests write, rewind the stream and
 * read back in the same order, since writing leaves the position at the end. The failure tests
 * damage the bytes and compare the exact error text. The component classes declared here must be
 * registered before a test streams them, so those tests begin with a call that does it.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <limits>

#include "platform/vcl/Filer.h"
#include "platform/vcl/Streams.h"

namespace {

// Runs f and returns the message of the E it throws. If f returns normally the test is marked as
// failed and the result is empty; an exception of another type passes through to the caller.
template <class E, class F>
QString MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  ADD_FAILURE() << "no exception";
  return {};
}

TEST(MemoryStream, SeeksReadsWritesAndCopies) {
  TMemoryStream stream;
  stream.WriteBuffer("abcdef", 6);
  EXPECT_EQ(stream.Size(), 6);
  EXPECT_EQ(stream.Position(), 6);
  // With 6 bytes, two back from the end is 4, and one back from there is 3.
  EXPECT_EQ(stream.Seek(-2, soFromEnd), 4);
  EXPECT_EQ(stream.Seek(-1, soFromCurrent), 3);
  EXPECT_EQ(stream.Seek(1, soFromBeginning), 1);

  char buffer[8] = {};
  // From position 1 there are 5 bytes left. The buffer was zeroed, so the text in it is still
  // terminated for the comparison below.
  EXPECT_EQ(stream.Read(buffer, 8), 5);  // short at the end
  EXPECT_STREQ(buffer, "bcdef");
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  stream.SetPosition(4);
  // Two bytes are left at position 4. Read would return the short count, but ReadBuffer has to
  // deliver all three or raise.
  EXPECT_EQ(MessageOf<EReadError>([&] { stream.ReadBuffer(buffer, 3); }), "Stream read error");
  EXPECT_THROW(stream.Seek(-1, soFromBeginning), EStreamError);

  // Writing past the end fills the gap with zeros.
  stream.SetPosition(8);
  // The data ends at 6 and the write starts at 8, so bytes 6 and 7 become the gap. The expected
  // value gives its length of 9 because it contains zeros.
  stream.WriteBuffer("x", 1);
  EXPECT_EQ(stream.Bytes(), QByteArray("abcdef\0\0x", 9));
  stream.SetSize(3);
  // The position stood at 9 and is pulled back to the new end.
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(QByteArray(stream.Memory(), 3), "abc");

  TMemoryStream copy;
  // The source stands at its end here, so without going back to the start nothing would be copied.
  EXPECT_EQ(copy.CopyFrom(stream, 0), 3);  // all of it, from its start
  stream.SetPosition(1);
  EXPECT_EQ(copy.CopyFrom(stream, 2), 2);  // from where it stands
  EXPECT_EQ(copy.Bytes(), "abcbc");
  stream.SetPosition(2);
  // Just one byte is left after position 2, so a copy of five cannot be completed.
  EXPECT_THROW(copy.CopyFrom(stream, 5), EReadError);

  TMemoryStream loaded;
  loaded.LoadFromStream(copy);
  // The source is taken from its start although writing had left it at its end. The contents also
  // show that the failed copy above added nothing to it.
  EXPECT_EQ(loaded.Bytes(), "abcbc");
  EXPECT_EQ(loaded.Position(), 0);
  loaded.Clear();
  EXPECT_EQ(loaded.Size(), 0);
}

TEST(StringStream, HoldsItsTextAsUtf8) {
  TStringStream stream(QStringLiteral("Grüße"));
  // Five characters, but the two outside ASCII take two bytes each in UTF-8, which makes 7.
  EXPECT_EQ(stream.Size(), 7);
  // The count is in bytes, not characters: one each for G and r and two for the third letter. A
  // count of 3 would cut that letter in half.
  EXPECT_EQ(stream.ReadString(4), QStringLiteral("Gr\u00fc"));
  stream.Seek(0, soFromEnd);
  stream.WriteString(QStringLiteral(" \u20ac"));
  EXPECT_EQ(stream.DataString(), QStringLiteral("Grüße \u20ac"));
}

TEST(FileStream, CreatesOpensAndNamesTheFileItCannotUse) {
  QTemporaryDir dir;
  const QString path = dir.filePath("data.bin");
  {
    // The inner scopes end each stream before the same path is opened again, which matters above
    // all for the exclusive one.
    TFileStream file(path, fmCreate);
    file.WriteBuffer("0123456789", 10);
  }
  {
    // Opening for writing keeps what is there.
    TFileStream file(path, fmOpenWrite | fmShareExclusive);
    file.Seek(2, soFromBeginning);
    file.WriteBuffer("ab", 2);
    char c;
    // Six bytes follow position 4, yet nothing is read, because the stream was opened for writing
    // only.
    EXPECT_EQ(file.Read(&c, 1), 0);
  }
  {
    TFileStream file(path, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(file.Size(), 10);
    char buffer[10];
    file.ReadBuffer(buffer, 10);
    // The two bytes written at position 2 replaced "23" and left the others alone.
    EXPECT_EQ(QByteArray(buffer, 10), "01ab456789");
    EXPECT_EQ(MessageOf<EWriteError>([&] { file.WriteBuffer("z", 1); }), "Stream write error");
  }
  TMemoryStream memory;
  memory.LoadFromFile(path);
  EXPECT_EQ(memory.Bytes(), "01ab456789");
  memory.SetSize(4);
  memory.SaveToFile(path);  // replaces the file
  EXPECT_EQ(QFileInfo(path).size(), 4);

  const QString missing = dir.filePath("missing.bin");
  const QString open = MessageOf<EFOpenError>([&] { TFileStream(missing, fmOpenRead); });
  // Just the start of the message is compared, which leaves open what follows the quoted path.
  EXPECT_TRUE(open.startsWith(QStringLiteral("Cannot open file \"%1\".").arg(missing))) << open.toStdString();
  // A failed open for reading must not leave an empty file behind.
  EXPECT_FALSE(QFileInfo::exists(missing));
  const QString noDir = dir.filePath("no/such/dir.bin");
  const QString create = MessageOf<EFCreateError>([&] { TFileStream(noDir, fmCreate); });
  EXPECT_TRUE(create.startsWith(QStringLiteral("Cannot create file \"%1\".").arg(noDir))) << create.toStdString();
  EXPECT_THROW(memory.LoadFromFile(missing), EFOpenError);
}

TEST(ValueStream, EveryPrimitiveReadsBackAsWritten) {
  // The values lie on both sides of the limits of 8, 16 and 32 bits, where the writer changes from
  // one width to the next.
  const int64_t integers[] = {0,
                              -1,
                              127,
                              -128,
                              128,
                              -129,
                              32767,
                              -32768,
                              32768,
                              std::numeric_limits<int32_t>::max(),
                              std::numeric_limits<int32_t>::min(),
                              int64_t(std::numeric_limits<int32_t>::max()) + 1,
                              std::numeric_limits<int64_t>::min()};
  // An empty variant and a null one are different types and both have to survive, as does an array
  // whose elements are of mixed types.
  const OleVariant variants[] = {OleVariant(),
                                 OleVariant::Null(),
                                 OleVariant(true),
                                 OleVariant(int32_t(-70000)),
                                 OleVariant(int64_t(1) << 40),
                                 OleVariant(2.5),
                                 OleVariant(TCurrency{123456}),
                                 OleVariant::FromDate(45000.25),
                                 OleVariant(QStringLiteral("v\u00e4r")),
                                 VarArrayOf({OleVariant(1), OleVariant(QStringLiteral("two")), OleVariant::Null()})};
  TMemoryStream stream;
  {
    TWriter writer(stream);
    // Values carry a type but no name, so the reader further down has to ask for them in exactly
    // this order.
    for (int64_t value : integers) writer.WriteInteger(value);
    writer.WriteBoolean(true);
    writer.WriteBoolean(false);
    writer.WriteSingle(1.5f);
    writer.WriteFloat(-0.1);
    writer.WriteCurrency(TCurrency{-5});
    writer.WriteDate(36526.5);
    writer.WriteString({});
    writer.WriteString(QStringLiteral("\u65e5\u672c 'quoted'"));
    writer.WriteIdent(QStringLiteral("ovsmSingle"));
    // The length is given because the data begins with a zero byte, which would otherwise end it.
    writer.WriteBinary(QByteArray("\0\1\2", 3));
    writer.WriteSet({QStringLiteral("ssShift"), QStringLiteral("ssCtrl")});
    writer.WriteSet({});
    for (const OleVariant& value : variants) writer.WriteVariant(value);
    // A list within a list shows that the inner end mark closes the inner list alone.
    writer.WriteListBegin();
    writer.WriteListBegin();
    writer.WriteInteger(7);
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  stream.SetPosition(0);
  TReader reader(stream);
  for (int64_t value : integers) {
    SCOPED_TRACE(value);
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
      // The narrowest type that fits is chosen: 127 is stored as vaInt8, 128 as vaInt16 and 32768
      // as vaInt32. NextValue looks at the type without consuming it, so the read below still
      // finds the value.
      EXPECT_EQ(reader.NextValue(), value >= -128 && value <= 127       ? vaInt8
                                    : value >= -32768 && value <= 32767 ? vaInt16
                                                                        : vaInt32);
      EXPECT_EQ(reader.ReadInteger(), value);
    } else {
      // The first value past the limit is 2147483648. ReadInt64 can fetch it only because the
      // refusal did not move the stream on.
      EXPECT_THROW(reader.ReadInteger(), EReadError);  // too large for 32 bits, left unread
      EXPECT_EQ(reader.ReadInt64(), value);
    }
  }
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_FALSE(reader.ReadBoolean());
  EXPECT_EQ(reader.ReadSingle(), 1.5f);
  EXPECT_EQ(reader.ReadFloat(), -0.1);
  EXPECT_EQ(reader.ReadCurrency().scaled, -5);
  EXPECT_EQ(reader.ReadDate(), 36526.5);
  EXPECT_EQ(reader.ReadString(), QString());
  EXPECT_EQ(reader.ReadString(), QStringLiteral("\u65e5\u672c 'quoted'"));
  EXPECT_EQ(reader.ReadIdent(), "ovsmSingle");
  EXPECT_EQ(reader.ReadBinary(), QByteArray("\0\1\2", 3));
  EXPECT_EQ(reader.ReadSet(), QStringList({"ssShift", "ssCtrl"}));
  EXPECT_EQ(reader.ReadSet(), QStringList());
  for (const OleVariant& expected : variants) {
    SCOPED_TRACE(VarTypeAsText(expected.VarType()).toStdString());
    const OleVariant value = reader.ReadVariant();
    // The type is compared as well as the value, so a number that came back in another width would
    // be noticed. Null and empty are asked for directly instead of being compared with ==.
    EXPECT_EQ(value.VarType(), expected.VarType());
    if (expected.IsNull()) EXPECT_TRUE(value.IsNull());
    else if (expected.IsEmpty()) EXPECT_TRUE(value.IsEmpty());
    else EXPECT_TRUE(value == expected);
  }
  reader.ReadListBegin();
  reader.ReadListBegin();
  EXPECT_FALSE(reader.EndOfList());
  EXPECT_EQ(reader.ReadInteger(), 7);
  EXPECT_TRUE(reader.EndOfList());
  reader.ReadListEnd();
  reader.ReadListEnd();
  // Bytes left over here would mean that some value was written longer than it was read.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(ValueStream, AWrongOrMissingValueIsRefusedNamingWhatWasExpected) {
  TMemoryStream stream;
  TWriter(stream).WriteString("text");
  stream.SetPosition(0);
  TReader reader(stream);
  // Two wrong requests are made for the same string. Each names what it wanted and what it found,
  // and neither consumes the string.
  EXPECT_EQ(MessageOf<EReadError>([&] { reader.ReadInteger(); }),
            "Invalid stream format: an integer expected, found a string");
  EXPECT_EQ(MessageOf<EReadError>([&] { reader.ReadListEnd(); }),
            "Invalid stream format: the end of a list expected, found a string");
  EXPECT_EQ(reader.ReadString(), "text");  // a refused value stays unread
  EXPECT_EQ(MessageOf<EReadError>([&] { reader.ReadBoolean(); }),
            "Invalid stream format: a Boolean expected, the stream ends");

  // A string whose length runs past the end is not allocated.
  TMemoryStream damaged;
  // The four bytes after the tag are the length, and it claims far more than the single character
  // that follows.
  const char bytes[] = {char(vaString), char(0xFF), char(0xFF), char(0xFF), char(0x7F), 'a'};
  damaged.WriteBuffer(bytes, sizeof bytes);
  damaged.SetPosition(0);
  EXPECT_EQ(MessageOf<EReadError>([&] { TReader(damaged).ReadString(); }),
            "Invalid stream format: a string expected, the stream ends");
  // 0xEE is 238, the number the message has to show even where char is signed.
  const char unknown = char(0xEE);
  damaged.Clear();
  damaged.WriteBuffer(&unknown, 1);
  damaged.SetPosition(0);
  EXPECT_EQ(MessageOf<EReadError>([&] { TReader(damaged).ReadVariant(); }),
            "Invalid stream format: a variant expected, found an unknown value type (238)");
}

// A component with a property of each kind, a sub-object and two defined
// properties.
class TStreamedSettings : public TPersistent {
  OV_CLASS(TStreamedSettings, TPersistent)
 public:
  QString Label;
};

enum TStreamedKind { skLine, skBar, skGantt };

class TStreamedComponent : public TComponent {
  OV_CLASS(TStreamedComponent, TComponent)
 public:
  explicit TStreamedComponent(TComponent* owner) : TComponent(owner) {}
  QString Caption;
  int32_t Count = 0;
  double Ratio = 0;
  bool Enabled = true;
  TStreamedKind Kind = skLine;
  double Started = 0;
  TStreamedSettings Settings;
  std::vector<int32_t> Points;
  QByteArray Blob;
  int LoadedCalls = 0;

 protected:
  void DefineProperties(TFiler& filer) override {
    // The list stores no count, so reading goes on until the end mark. Old points are cleared
    // first, otherwise reading into a used component would add to them. The last argument leaves
    // the property out when there are no points.
    filer.DefineProperty(
        "Points",
        [this](TReader& reader) {
          Points.clear();
          reader.ReadListBegin();
          while (!reader.EndOfList()) Points.push_back(reader.ReadInteger());
          reader.ReadListEnd();
        },
        [this](TWriter& writer) {
          writer.WriteListBegin();
          for (int32_t p : Points) writer.WriteInteger(p);
          writer.WriteListEnd();
        },
        !Points.empty());
    // The cast relies on the reader handing over the data as a TMemoryStream; with any other
    // stream class it would be undefined behaviour. The last argument is true, so the blob is
    // written even when it is empty.
    filer.DefineBinaryProperty(
        "Blob", [this](TStream& stream) { Blob = static_cast<TMemoryStream&>(stream).Bytes(); },
        [this](TStream& stream) { stream.WriteBuffer(Blob.constData(), int32_t(Blob.size())); }, true);
  }
  // Counts the calls, so that a test can tell one notification after reading from none or several.
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCalls;
  }
};

void RegisterStreamedClasses() {
  // Initialising a static local runs the lambda once per process, so each test can call this
  // without registering the classes twice.
  static const bool registered = [] {
    RegisterPublishedProperties(
        TStreamedSettings::StaticClass(),
        {Property<TStreamedSettings>(
            "Label", [](const TStreamedSettings& s) { return s.Label; },
            [](TStreamedSettings& s, const OleVariant& v) { s.Label = v.ToString(); })});
    // Kind travels through OleVariant as an integer and is cast back to the enumeration by the
    // setter.
    TPublishedProperty kind = Property<TStreamedComponent>(
        "Kind", [](const TStreamedComponent& c) { return int32_t(c.Kind); },
        [](TStreamedComponent& c, const OleVariant& v) { c.Kind = TStreamedKind(v.ToInteger()); }, int32_t(skLine));
    // The names stand in the order of the enumerators, as index 1 has to mean skBar. The stream
    // then holds the name rather than the number, so a new enumerator must be added at the same
    // place in both lists.
    kind.EnumNames = {"skLine", "skBar", "skGantt"};
    // Where a last argument is given it is the default, and a property that equals it is not
    // written. Caption has none, so it is written even when empty.
    RegisterPublishedProperties(
        TStreamedComponent::StaticClass(),
        {Property<TStreamedComponent>(
             "Caption", [](const TStreamedComponent& c) { return c.Caption; },
             [](TStreamedComponent& c, const OleVariant& v) { c.Caption = v.ToString(); }),
         Property<TStreamedComponent>(
             "Count", [](const TStreamedComponent& c) { return c.Count; },
             [](TStreamedComponent& c, const OleVariant& v) { c.Count = v.ToInteger(); }, int32_t(0)),
         Property<TStreamedComponent>(
             "Ratio", [](const TStreamedComponent& c) { return c.Ratio; },
             [](TStreamedComponent& c, const OleVariant& v) { c.Ratio = v.ToDouble(); }),
         Property<TStreamedComponent>(
             "Enabled", [](const TStreamedComponent& c) { return c.Enabled; },
             [](TStreamedComponent& c, const OleVariant& v) { c.Enabled = v.ToBool(); }, true),
         kind,
         Property<TStreamedComponent>(
             "Started", [](const TStreamedComponent& c) { return OleVariant::FromDate(c.Started); },
             [](TStreamedComponent& c, const OleVariant& v) { c.Started = v.ToDate(); }),
         ObjectProperty<TStreamedComponent>("Settings", [](TStreamedComponent& c) { return &c.Settings; })});
    // Lets a component be created from the class name in the stream when no instance is passed in.
    RegisterClass(TComponentClass::Of<TStreamedComponent>());
    return true;
  }();
  (void)registered;
}

QByteArray Written(TStreamedComponent& component) {
  TMemoryStream stream;
  stream.WriteComponent(component);
  return stream.Bytes();
}

TEST(ComponentStream, PropertiesReadBackOntoANewComponentOfTheClassNamed) {
  RegisterStreamedClasses();
  TStreamedComponent original(nullptr);
  // The properties get values other than their defaults, so one that was not written or not read
  // would show in the copy.
  original.SetName("Series1");
  original.Caption = QStringLiteral("Supply \u2013 demand");
  original.Count = 40000;
  original.Ratio = 0.75;
  original.Enabled = false;
  original.Kind = skGantt;
  original.Started = 45291.5;
  original.Settings.Label = "axis";
  original.Points = {3, -1, 70000};
  original.Blob = QByteArray("\0bytes", 6);

  TMemoryStream stream;
  stream.WriteComponent(original);
  // The property of the sub-object is stored under a dotted path from the component.
  EXPECT_TRUE(stream.Bytes().contains("Settings.Label"));
  stream.SetPosition(0);
  // With no instance given the stream creates one, and the caller has to free it.
  std::unique_ptr<TComponent> read(stream.ReadComponent(nullptr));
  auto* copy = dynamic_cast<TStreamedComponent*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Series1");
  EXPECT_EQ(copy->Caption, original.Caption);
  EXPECT_EQ(copy->Count, 40000);
  EXPECT_EQ(copy->Ratio, 0.75);
  EXPECT_FALSE(copy->Enabled);
  EXPECT_EQ(copy->Kind, skGantt);
  EXPECT_EQ(copy->Started, 45291.5);
  EXPECT_EQ(copy->Settings.Label, "axis");
  EXPECT_EQ(copy->Points, original.Points);
  EXPECT_EQ(copy->Blob, original.Blob);
  // Loaded has to come exactly once, and the loading state must be gone by the time the component
  // is handed out.
  EXPECT_EQ(copy->LoadedCalls, 1);
  EXPECT_FALSE(copy->ComponentState() & csLoading);

  // Into an existing instance; values at their defaults are not written.
  TStreamedComponent defaults(nullptr);
  const QByteArray plain = Written(defaults);
  EXPECT_FALSE(plain.contains("Enabled"));
  EXPECT_FALSE(plain.contains("Kind"));
  EXPECT_FALSE(plain.contains("Points"));
  EXPECT_TRUE(plain.contains("Caption"));
  TStreamedComponent target(nullptr);
  // Neither the default nor the value in the stream, so the check below proves that reading
  // replaced it.
  target.Kind = skBar;
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadComponent(&target), &target);
  EXPECT_EQ(target.Kind, skGantt);
  EXPECT_EQ(target.Points, original.Points);
}

TEST(ComponentStream, ADamagedStreamIsRefusedWithAReadError) {
  RegisterStreamedClasses();
  TStreamedComponent original(nullptr);
  original.Caption = "c";
  original.Kind = skBar;
  original.Points = {1, 2};
  const QByteArray bytes = Written(original);

  // Cut anywhere, the stream is refused and nothing half-read is handed out.
  for (int length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    TMemoryStream cut;
    cut.WriteBuffer(bytes.constData(), length);
    cut.SetPosition(0);
    EXPECT_THROW(cut.ReadComponent(nullptr), EReadError);
  }

  // Each replacement is as long as the text it replaces, so the lengths stored in the stream stay
  // right and the reader gets as far as the name itself.
  struct Case {
    const char* what;
    QByteArray from, to;
    QString message;
  } cases[] = {
      {"signature", "OVC1", "XYZ1", "Invalid stream format: a component stream expected"},
      {"unknown property", "Caption", "Caxtion", "Property Caxtion does not exist in TStreamedComponent"},
      {"unknown enumeration value", "skBar", "skBaz", "Invalid property value skBaz for TStreamedComponent.Kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray damaged = bytes;
    damaged.replace(c.from, c.to);
    TMemoryStream stream;
    stream.WriteBuffer(damaged.constData(), int32_t(damaged.size()));
    stream.SetPosition(0);
    EXPECT_EQ(MessageOf<EReadError>([&] { stream.ReadComponent(nullptr); }), c.message);
  }

  // A stream of one class does not go into a component of another.
  TMemoryStream stream;
  stream.WriteBuffer(bytes.constData(), int32_t(bytes.size()));
  stream.SetPosition(0);
  TComponent other(nullptr);
  // The class named in the stream is checked against the instance passed in, and the message names
  // both.
  EXPECT_EQ(MessageOf<EReadError>([&] { stream.ReadComponent(&other); }),
            "Invalid stream format: a TComponent expected, the stream holds a TStreamedComponent");
}

// A component that streams the children nested in it; each child knows the
// component it was nested in.
class TNestingComponent : public TComponent {
  OV_CLASS(TNestingComponent, TComponent)
 public:
  using TComponent::TComponent;
  // Unlinks in both directions. The container must not keep a pointer to this object, and a child
  // destroyed later must not reach for the list of a container that is gone. Children are not
  // freed here, as that is the business of their owner.
  ~TNestingComponent() override {
    if (Container) std::erase(Container->Children, this);
    for (TNestingComponent* child : Children) child->Container = nullptr;
  }
  QString Label;
  TNestingComponent* Container = nullptr;
  std::vector<TNestingComponent*> Children;
  QString LabelWhenNested = "not nested";

  // Tells the writer which components to nest within this one. It goes by the container and not by
  // the owner, and its order is the order in the stream.
  void GetChildren(const TGetChildProc& proc, TComponent*) override {
    for (TNestingComponent* child : Children) proc(child);
  }
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Container; }
  // Links the component into its new container and notes the label it has at that moment. If
  // reading nests a child before setting its properties, that note is empty.
  void SetParentComponent(TComponent* parent) override {
    Container = dynamic_cast<TNestingComponent*>(parent);
    if (Container) Container->Children.push_back(this);
    LabelWhenNested = Label;
  }
  TNestingComponent* Nest(const QString& label) {
    // The child goes to this component's owner, or to this component if it has none. A whole tree
    // is therefore owned by its root, however deep the nesting.
    auto* child = new TNestingComponent(Owner() ? Owner() : this);
    child->Label = label;
    child->SetParentComponent(this);
    return child;
  }
};

void RegisterNestingClass() {
  static const bool registered = [] {
    RegisterPublishedProperties(
        TNestingComponent::StaticClass(),
        {Property<TNestingComponent>(
            "Label", [](const TNestingComponent& c) { return c.Label; },
            [](TNestingComponent& c, const OleVariant& v) { c.Label = v.ToString(); })});
    RegisterClass(TComponentClass::Of<TNestingComponent>());
    return true;
  }();
  (void)registered;
}

// Writes the tree as text, with each child's own shape in brackets, so that two trees can be
// compared at once.
QStringList Shape(const TNestingComponent& c) {
  QStringList shape{c.Label};
  for (const TNestingComponent* child : c.Children) shape << "(" + Shape(*child).join(' ') + ")";
  return shape;
}

TEST(ComponentStream, NestedUnnamedChildrenAreMadeForTheRootAndNestedBeforeTheirPropertiesAreRead) {
  RegisterNestingClass();
  TNestingComponent original(nullptr);
  original.Label = "root";
  // Nest returns the new child, so "a1" goes inside "a", while "b" below goes directly into the
  // root.
  original.Nest("a")->Nest("a1");
  original.Nest("b");

  TMemoryStream stream;
  stream.WriteComponent(original);
  stream.SetPosition(0);
  TNestingComponent copy(nullptr);
  stream.ReadComponent(&copy);
  EXPECT_EQ(Shape(copy), Shape(original));
  EXPECT_EQ(Shape(copy).join(' '), "root (a (a1)) (b)");
  // Every child, the grandchild too, is the root's; each was nested before
  // its own properties were read.
  EXPECT_EQ(copy.ComponentCount(), 3);
  for (int i = 0; i < copy.ComponentCount(); ++i) {
    auto* child = dynamic_cast<TNestingComponent*>(copy.Components(i));
    ASSERT_NE(child, nullptr);
    // The field starts as "not nested". An empty text shows both that the child was nested and
    // that its label had not been read by then.
    EXPECT_EQ(child->LabelWhenNested, "");
    EXPECT_FALSE(child->ComponentState() & csLoading);
  }
}

TEST(ComponentStream, AChildThatFailsToReadIsFreedAgain) {
  RegisterNestingClass();
  TNestingComponent original(nullptr);
  original.Nest("good");
  original.Nest("bad");
  TMemoryStream written;
  written.WriteComponent(original);
  QByteArray bytes = written.Bytes();
  // The last occurrence belongs to "bad", the child written last. The replacement has the same
  // length, so just the name is wrong.
  const qsizetype last = bytes.lastIndexOf("Label");
  bytes.replace(last, 5, "Lxbel");
  TMemoryStream stream;
  stream.WriteBuffer(bytes.constData(), int32_t(bytes.size()));
  stream.SetPosition(0);

  TNestingComponent copy(nullptr);
  EXPECT_EQ(MessageOf<EReadError>([&] { stream.ReadComponent(&copy); }),
            "Property Lxbel does not exist in TNestingComponent");
  // The root has no label, hence the leading space. The first child stays, while the failed one is
  // gone from the container and, as the count shows, from the owner too.
  EXPECT_EQ(Shape(copy).join(' '), " (good)");
  EXPECT_EQ(copy.ComponentCount(), 1);
}

}  // namespace
