/*
 * Imports registry files, exports hives again and drives the registry tool, then compares the
 * hives, written out as text lines, with what is expected. DumpHives covers both hives in a mostly
 * readable form; UserContent covers the user hive and falls back to exact bytes in hex, so that a
 * missing terminator shows. A test that needs empty hives midway calls UseHives first, which
 * points OV_REGISTRY_DIR at another directory. RunTool starts the tool as a child process, which
 * inherits that variable and so works on the same hives as the test. Refused files are checked by
 * line number and by unchanged hives.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryTestSupport.h"

namespace {

// A file as the registry editor exports it, with a comment, a continuation
// line, every kind of value, a deleted value and a deleted key.
const char kRealisticFile[] = R"(Windows Registry Editor Version 5.00

; Default profile of the client, as the build writes it
[HKEY_LOCAL_MACHINE\Software\Drevikon\Client]
@="Fennmoor Quorvin"
"Path"="C:\\Program Files\\Fennmoor \"2.0\""
"Unicode"="Größe ✓ 日本"
"Empty"=""
"Count"=dword:0000002a
"Negative"=dword:FFFFFFFF
"Blob"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\
  18,19,1a,1b,1c,1d
"Expand"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00
"List"=hex(7):61,00,00,00,62,00,63,00,00,00,00,00
"Wide"=hex(b):2a,00,00,00,00,00,00,00
"Nothing"=hex:
"Stale"=-

[HKEY_LOCAL_MACHINE\Software\Drevikon\Client\Services]
"Trace"="{6F6BFF5C-946F-11D2-9BD8-00805F4955AC}"

[-HKEY_CURRENT_USER\Software\Drevikon\Old]

[hkey_current_user\Software\Drevikon\Client\Preferences]
"Display Precision"="2"
)";

// The machine hive comes first, then the user hive; a key's line is followed by its values and
// then by its subkeys, sorted by name. "Kept" and the key "Other" come from WriteEarlierContent,
// while "Stale" and "Old" are absent because the file deletes them. Count is 0x2a = 42, Negative
// is 0xFFFFFFFF read as unsigned, and the zero between the two strings of List shows as "|".
const QStringList kRealisticHives = {
    "HKEY_LOCAL_MACHINE",
    "HKEY_LOCAL_MACHINE\\Software",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client |  | REG_SZ | Fennmoor Quorvin",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Blob | REG_BINARY | 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Count | REG_DWORD | 42",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Empty | REG_SZ | ",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Expand | REG_EXPAND_SZ | %HOME%",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Kept | REG_SZ | from before",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | List | REG_MULTI_SZ | a|bc",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Negative | REG_DWORD | 4294967295",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Nothing | REG_BINARY | ",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Path | REG_SZ | C:\\Program Files\\Fennmoor \"2.0\"",
    QString::fromUtf8("HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Unicode | REG_SZ | Größe ✓ 日本"),
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client | Wide | REG_QWORD | 2a00000000000000",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client\\Services",
    "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client\\Services | Trace | REG_SZ | {6F6BFF5C-946F-11D2-9BD8-00805F4955AC}",
    "HKEY_CURRENT_USER",
    "HKEY_CURRENT_USER\\Software",
    "HKEY_CURRENT_USER\\Software\\Drevikon",
    "HKEY_CURRENT_USER\\Software\\Drevikon\\Client",
    "HKEY_CURRENT_USER\\Software\\Drevikon\\Client\\Preferences",
    "HKEY_CURRENT_USER\\Software\\Drevikon\\Client\\Preferences | Display Precision | REG_SZ | 2",
    "HKEY_CURRENT_USER\\Software\\Drevikon\\Other",
    "HKEY_CURRENT_USER\\Software\\Drevikon\\Other | v | REG_SZ | kept",
};

// What the hives hold before the realistic file is imported: a value it
// deletes, one it leaves, and a key tree it deletes beside one it leaves.
void WriteEarlierContent() {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper, not the test
  // that called it.
  ASSERT_TRUE(machine.OpenKey("\\Software\\Drevikon\\Client", true));
  machine.WriteString("Stale", "to be deleted");
  machine.WriteString("Kept", "from before");
  // No SetRootKey here: a new TRegistry starts at HKEY_CURRENT_USER.
  TRegistry user;
  // The value sits one level below "Old", so the file's deletion of "Old" has to take a whole tree
  // and not just an empty key.
  ASSERT_TRUE(user.OpenKey("\\Software\\Drevikon\\Old\\Deep", true));
  user.WriteString("v", "to be deleted");
  ASSERT_TRUE(user.OpenKey("\\Software\\Drevikon\\Other", true));
  user.WriteString("v", "kept");
}

// FF FE is the byte order mark of little-endian UTF-16. Readers of an exported file skip these two
// bytes with mid(2) before decoding.
QByteArray Utf16WithMark(const QString& text) { return QByteArray("\xFF\xFE") + StringToUtf16Le(text); }

// Takes its text by value because replace() changes the string in place. The text must have bare
// "\n" ends: one that already had "\r\n" would come out as "\r\r\n".
QString WithCrLf(QString text) { return text.replace(QLatin1Char('\n'), QLatin1String("\r\n")); }

// The tests rely on the registry code looking at OV_REGISTRY_DIR again when hives are next opened:
// after UseHives("second") they expect to find empty hives. The directories lie below DirPath(),
// so hives of different steps stay apart.
class RegistryFileTest : public RegistryFixture {
 protected:
  // Hives of their own for one step of a test.
  void UseHives(const QString& name) { qputenv("OV_REGISTRY_DIR", (DirPath() + "/" + name).toLocal8Bit()); }
};

TEST_F(RegistryFileTest, ARealisticFileImportsToExactlyItsValuesInEveryEncoding) {
  const QString text = QString::fromUtf8(kRealisticFile);
  // The three rows differ in more than the encoding: the UTF-8 text without a mark keeps its bare
  // "\n" ends, while the two with a mark have "\r\n", so both kinds of line end are read.
  const struct {
    const char* name;
    QByteArray contents;
  } encodings[] = {
      {"utf16", Utf16WithMark(WithCrLf(text))},
      {"utf8", text.toUtf8()},
      {"utf8mark", QByteArray("\xEF\xBB\xBF") + WithCrLf(text).toUtf8()},
  };
  for (const auto& encoding : encodings) {
    // Each encoding needs hives of its own. In shared ones, values left by the first import would
    // hide what a later import failed to store.
    UseHives(encoding.name);
    // The earlier content makes this a merge: the import must delete "Stale" and "Old" and leave
    // "Kept" and "Other" alone.
    WriteEarlierContent();
    ImportRegistryData(encoding.contents);
    EXPECT_EQ(DumpHives(), kRealisticHives) << encoding.name;
  }
}

TEST_F(RegistryFileTest, Regedit4FilesAreWindows1252WithEightBitTextData) {
  // In Windows-1252 the byte E9 is "é", 80 is "€" and 9C is "œ". Latin-1 has control characters at
  // 80 and 9C, so reading the file as Latin-1 would fail the checks below.
  const QByteArray file =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Old]\r\n"
      "\"Text\"=\"caf\xE9 \x80 5\"\r\n"
      "\"Expand\"=hex(2):25,50,41,54,48,25,00\r\n"
      "\"Multi\"=hex(7):e9,00,9c,00,00\r\n"
      "\"Bytes\"=hex:e9,00\r\n";
  ImportRegistryData(file);
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("\\Software\\Old", false));
  EXPECT_EQ(r.ReadString("Text"), QString::fromUtf8("café € 5"));
  EXPECT_EQ(r.ReadString("Expand"), "%PATH%");
  // The file gives seven one-byte characters, "%PATH%" and its zero; the hive holds them as
  // UTF-16, hence 7 * 2 = 14 bytes.
  EXPECT_EQ(r.GetDataSize("Expand"), 14);
  // The bytes e9,00,9c,00,00 are two strings, each ended by a zero, and the zero that ends the
  // list.
  EXPECT_EQ(RegDataMultiString(r.ReadBinaryData("Multi")), (QStringList{QString::fromUtf8("é"), QString::fromUtf8("œ")}));
  // Plain hex data is binary, not text, so its two bytes are not widened to UTF-16. The length is
  // given because the literal would otherwise end at its zero byte.
  EXPECT_EQ(r.ReadBinaryData("Bytes"), QByteArray("\xE9\x00", 2));
}

TEST_F(RegistryFileTest, ExportThenImportGivesTheSameHive) {
  UseHives("first");
  WriteEarlierContent();
  ImportRegistryData(QByteArray(kRealisticFile));
  // Data that no quoted string can carry, names that need escapes, long data.
  auto user = FindRegistryKey("HKEY_CURRENT_USER");
  // Values are set on the hive itself, which takes a type and raw bytes. That allows data the
  // typed writers of TRegistry are not made for, such as a string without its terminator or a
  // dword of three bytes.
  auto& hive = *user->Hive;
  const auto odd = *hive.CreateKey(user->Id, {QString::fromUtf8("Ключ \"odd\""), "Sub"});
  QByteArray longData;
  // 7 and 256 have no common factor, so these 200 bytes all differ and a lost or swapped one
  // shows. At three characters a byte they need about 600 characters, far more than one line of
  // the file.
  for (int i = 0; i < 200; ++i) longData.append(char(i * 7));
  // Each row has to come back with the same type and bytes. "unterminated" is the bytes 61 00, one
  // UTF-16 "a" with no zero after it, and "inner zero" holds two terminated strings in one value.
  // Type 0x100 is passed as a bare number, and "none" has no data at all.
  const TRegistryValue oddValues[] = {
      {"lines", REG_SZ, RegStringData(u"one\r\ntwo")},
      {"unterminated", REG_SZ, QByteArray("a\0", 2)},
      {"inner zero", REG_SZ, RegStringData(u"a") + RegStringData(u"b")},
      {QString::fromUtf8("say \"hi\" \\ now ✓"), REG_SZ, RegStringData(u"q\"\\")},
      {"long", REG_BINARY, longData},
      {"short dword", REG_DWORD, QByteArray("\x01\x02\x03", 3)},
      {"own type", 0x100, QByteArray("\x05", 1)},
      {"none", REG_NONE, QByteArray()},
  };
  for (const TRegistryValue& v : oddValues) ASSERT_TRUE(hive.SetValue(odd, v.Name, v.Type, v.Data));
  // An empty name is the key's default value, which the file writes as "@". It is set on the root
  // key itself, so the export must give values for the root too.
  ASSERT_TRUE(hive.SetValue(user->Id, "", REG_SZ, RegStringData(u"on the root")));
  // Taken before the export and before the change of hives, as the state the second pair of hives
  // has to reach.
  const QStringList before = DumpHives();

  const QByteArray machineFile = ExportRegistryData("HKEY_LOCAL_MACHINE");
  const QByteArray userFile = ExportRegistryData("hkey_current_user");
  EXPECT_TRUE(machineFile.startsWith(Utf16WithMark("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE]\r\n")));
  const QString userText = Utf16LeToString(userFile.mid(2));
  EXPECT_TRUE(userText.contains("@=\"on the root\"\r\n"));
  EXPECT_TRUE(userText.contains("\"say \\\"hi\\\" \\\\ now ✓\"=\"q\\\"\\\\\"\r\n"));
  // The line break inside this string forces the hex form, hex(1) for REG_SZ. Eight characters and
  // the terminator make 18 bytes, and with 15 characters before them the line is 15 + 53 = 68
  // long, so it needs no continuation.
  EXPECT_TRUE(userText.contains("\"lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,74,00,77,00,6f,00,00,00\r\n"));
  EXPECT_TRUE(userText.contains(",\\\r\n  "));  // long data goes on in the next line
  // The limit of 80 includes the backslash of a continued line. It holds here because the names
  // are short; the 90-character name in a later test goes beyond it.
  for (const QString& line : userText.split("\r\n")) EXPECT_LE(line.size(), 80) << line.toStdString();

  UseHives("second");
  // The second hives start empty, so whatever DumpHives finds in them came out of the two files.
  ImportRegistryData(machineFile);
  ImportRegistryData(userFile);
  EXPECT_EQ(DumpHives(), before);
}

TEST_F(RegistryFileTest, ExportingAMissingKeyRaises) {
  // A known root with a missing key and an unknown root raise the same exception; neither gives an
  // empty file.
  EXPECT_THROW(ExportRegistryData("HKEY_CURRENT_USER\\Software\\Missing"), ERegistryException);
  EXPECT_THROW(ExportRegistryData("HKEY_NOWHERE"), ERegistryException);
}

TEST_F(RegistryFileTest, AMalformedFileChangesNothingAndNamesItsLine) {
  // Valid changes in both hives come before the bad line.
  const QByteArray valid =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client]\r\n"
      "\"Kept\"=\"changed\"\r\n"
      "\"Stale\"=-\r\n"
      "[-HKEY_CURRENT_USER\\Software\\Drevikon\\Old]\r\n"
      "[HKEY_CURRENT_USER\\Software\\New]\r\n"
      "\"a\"=\"b\"\r\n";
  const int badLine = 9;
  // The problem is a part of the message, not all of it. The cases sit close to their limits: nine
  // hex digits where a dword has at most eight, a key name of 256 characters where 255 are
  // allowed. C3 28 is not UTF-8 because C3 must be followed by a byte from 80 to BF. The last case
  // gives its length, 12, because the text holds a zero byte that would otherwise end it.
  const struct {
    QByteArray bad;
    const char* problem;
  } cases[] = {
      {"\"Count\"=dword:123456789", "is not a dword"},
      {"\"Count\"=dword:12 34", "is not a dword"},
      {"\"Name\"=\"unterminated", "no closing quotation mark"},
      {"\"Path\"=\"C:\\Temp\"", "unknown escape"},
      {"\"Name\"=\"x\" trailing", "unexpected text after the string"},
      {"\"Bin\"=hex:01,02,\\\r\n  03,zz", "\"zz\" is not a hexadecimal byte"},
      {"\"Bin\"=hex:01,,02", "\"\" is not a hexadecimal byte"},
      {"\"Type\"=hex(zz):00", "value type"},
      {"\"Type\"=hex;00", "\":\" is missing"},
      {"\"Type\"=str(2):\"x\"", "unknown kind of value data"},
      {"\"Name\" \"x\"", "\"=\" is missing"},
      {"just some words", "neither a key, a value nor a comment"},
      {"[HKEY_NOWHERE\\Software]", "unknown root key \"HKEY_NOWHERE\""},
      {"[HKEY_CURRENT_USER\\Software", "does not end with \"]\""},
      {"[HKEY_CURRENT_USER\\A\\\\B]", "empty key name"},
      {"[-HKEY_CURRENT_USER]", "a root key cannot be deleted"},
      {"\"Text\"=\"\xC3\x28\"", "not valid UTF-8"},
      {"[HKEY_CURRENT_USER\\Software\\" + QByteArray(256, 'k') + "]", "longer than 255 characters"},
      {QByteArray("\"Text\"=\"a\0b\"", 12), "a zero character"},
  };
  WriteEarlierContent();
  const QStringList before = DumpHives();
  for (const auto& c : cases) {
    try {
      // A valid line follows the bad one, so an import that skipped the bad line and went on would
      // show up in the dump as well.
      ImportRegistryData(valid + c.bad + "\r\n\"later\"=\"value\"\r\n");
      // Reached when nothing was thrown. ADD_FAILURE records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted: " << c.bad.constData();
    } catch (const ERegistryFileError& e) {
      EXPECT_EQ(e.Line(), badLine) << c.bad.constData();
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line %1: ").arg(badLine))) << e.what();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.problem))) << e.what();
    }
    // Compared after every case, so a change that slipped through is reported with the case that
    // made it.
    EXPECT_EQ(DumpHives(), before) << c.bad.constData();
  }

  const struct {
    QByteArray file;
    int line;
    const char* problem;
  } wholeFiles[] = {
      {"[HKEY_CURRENT_USER\\Software]\r\n\"a\"=\"b\"\r\n", 1, "does not begin with"},
      {"Windows Registry Editor Version 4.00\r\n", 1, "does not begin with"},
      {"Windows Registry Editor Version 5.00\r\n\r\n\"a\"=\"b\"\r\n", 3, "before the first key"},
      {Utf16WithMark("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n") + "\x41", 3,
       "half a UTF-16 character"},
      {QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"Text\"=\"a\0b\"\r\n", 49), 4, "a zero character"},
      {QByteArray("REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"N\0\"=\"v\"\r\n", 43), 3, "a zero character"},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\" + QByteArray(256, 'k') + "]\r\n", 2, "longer than 255 characters"},
  };
  for (const auto& f : wholeFiles) {
    try {
      ImportRegistryData(f.file);
      ADD_FAILURE() << "accepted: " << f.problem;
    } catch (const ERegistryFileError& e) {
      EXPECT_EQ(e.Line(), f.line) << e.what();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(f.problem))) << e.what();
    }
  }
  // Both hives still hold what WriteEarlierContent stored, after the malformed values and the
  // malformed files alike.
  EXPECT_EQ(DumpHives(), before);
}

// The keys and values under HKEY_CURRENT_USER ("HKCU"): plain strings as
// text, dwords in decimal, any other data as its exact bytes in hex.
QStringList UserContent() {
  QStringList lines;
  const auto user = FindRegistryKey("HKEY_CURRENT_USER");
  TRegistryHive& hive = *user->Hive;
  // A std::function, since the lambda calls itself by name for the subkeys. A key's values come
  // before its subkeys, and each subkey's line comes just before its own content. The root gets no
  // line, so an empty hive gives an empty list.
  std::function<void(TRegistryHive::KeyId, const QString&)> walk = [&](TRegistryHive::KeyId key, const QString& path) {
    for (const TRegistryValue& v : hive.Values(key)) {
      QString data = QString::fromLatin1(v.Data.toHex());
      // A string is shown as text when encoding the decoded text again gives the same bytes. The
      // bytes 61 00 decode to "a", which encodes to 61 00 00 00, so they stay as "6100" and the
      // missing terminator is visible.
      if (v.Type == REG_SZ && RegStringData(RegDataString(v.Data)) == v.Data)
        data = RegDataString(v.Data);
      else if (v.Type == REG_DWORD && v.Data.size() == 4)
        data = QString::number(RegDataDword(v.Data));
      lines << QStringList{path, v.Name, RegTypeName(v.Type), data}.join(" | ");
    }
    for (const QString& name : hive.SubKeyNames(key)) {
      lines << path + '\\' + name;
      walk(*hive.FindKey(key, {name}), path + '\\' + name);
    }
  };
  walk(user->Id, "HKCU");
  return lines;
}

// Each row is a file as the platform's registry editor reads it: what it
// stores, or the line it is refused at, with nothing of it applied (every
// refused file sets a value before its bad line).
TEST_F(RegistryFileTest, FilesAreReadAsTheRegistryEditorReadsThem) {
  // The rows name their fields, which C++ requires to be in the order declared here. A row with
  // refusedAt leaves stored empty, and that is what checks that nothing was applied. A refusedAt
  // of 0 means the file must be accepted.
  struct FileCase {
    const char* point;
    const char* body;     // the lines after the header, each ended by "\n"
    QStringList stored;   // UserContent() after the import
    int refusedAt = 0;    // the header is line 1
    const char* lineEnd = "\r\n";
    bool regedit4 = false;  // REGEDIT4 in Windows-1252, else version 5 in UTF-16 LE and in UTF-8
  };
  const FileCase cases[] = {
      {.point = "a comment after any value's data",
       .body = "[HKEY_CURRENT_USER\\T]\n"
               "\"S\"=\"x;y\" ;note \"z\"\n"
               "\"S2\"=\"a\";note\n"
               "\"D\"=dword:00001234 ;note\n"
               "\"H\"=hex(2):25,00,00,00 ;note\n"
               "\"B\"=hex:01,02 ; note, with a comma\n"
               "\"Gone\"=\"here\"\n"
               "\"Gone\"=- ;note\n",
       .stored = {"HKCU\\T", "HKCU\\T | B | REG_BINARY | 0102", "HKCU\\T | D | REG_DWORD | 4660",
                  "HKCU\\T | H | REG_EXPAND_SZ | 25000000", "HKCU\\T | S | REG_SZ | x;y",
                  "HKCU\\T | S2 | REG_SZ | a"}},
      {.point = "continued hex data past comments and blank lines, ending with the file",
       .body = "[HKEY_CURRENT_USER\\T]\n"
               "\"B\"=hex:01,02,\\ ;note\n"
               "  03,04, \\  ;note\n"
               "; a comment line\n"
               "\n"
               "  05,06,\\\n"
               "\t07\n"
               "\"Last\"=hex:0a,0b,\\",
       .stored = {"HKCU\\T", "HKCU\\T | B | REG_BINARY | 01020304050607", "HKCU\\T | Last | REG_BINARY | 0a0b"}},
      {.point = "a backslash before only blank and comment lines to the end",
       .body = "[HKEY_CURRENT_USER\\T]\n\"Last\"=hex:0a,0b,\\\n\n; the end\n",
       .stored = {"HKCU\\T", "HKCU\\T | Last | REG_BINARY | 0a0b"}},
      {.point = "a dword does not go on",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"D\"=dword:00000001\\\n\"E\"=\"x\"\n",
       .refusedAt = 4},
      {.point = "a value name does not go on",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"Long\\\nName\"=\"x\"\n",
       .refusedAt = 4},
      {.point = "a string does not go on after its quotation mark",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"S\"=\"x\"\\\n\"E\"=\"y\"\n",
       .refusedAt = 4},
      {.point = "a string does not go on inside its quotation marks",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"S\"=\"abc\\\ndef\"\n",
       .refusedAt = 4},
      {.point = "a byte split across lines",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"B\"=hex:01,0\\\n  2,03\n",
       .refusedAt = 4},
      {.point = "a lone backslash line in hex data",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"B\"=hex:01,\\\n  \\\n  02\n",
       .refusedAt = 5},
      {.point = "hex data going on in a value line",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"B\"=hex:01,\\\n\"E\"=\"x\"\n",
       .refusedAt = 5},
      {.point = "a dword with 0x",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"D\"=dword:0x123\n",
       .refusedAt = 4},
      {.point = "a hex type with 0x",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"H\"=hex(0x2):25,00,00,00\n",
       .refusedAt = 4},
      {.point = "CR-only line ends",
       .body = "[HKEY_CURRENT_USER\\T]\n\"S\"=\"x\"\n\"B\"=hex:01,\\\n  02\n\"D\"=dword:00000010\n",
       .stored = {"HKCU\\T", "HKCU\\T | B | REG_BINARY | 0102", "HKCU\\T | D | REG_DWORD | 16",
                  "HKCU\\T | S | REG_SZ | x"},
       .lineEnd = "\r"},
      {.point = "CR-only line ends in a REGEDIT4 file",
       .body = "[HKEY_CURRENT_USER\\T]\n\"S\"=\"x\"\n\"B\"=hex:01,\\\n  02\n",
       .stored = {"HKCU\\T", "HKCU\\T | B | REG_BINARY | 0102", "HKCU\\T | S | REG_SZ | x"},
       .lineEnd = "\r",
       .regedit4 = true},
      {.point = "CR-only line ends count as lines",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n\"D\"=dword:zz\n",
       .refusedAt = 4,
       .lineEnd = "\r"},
      {.point = "a key path with a trailing backslash",
       .body = "[HKEY_CURRENT_USER\\Software\\A\\]\n"
               "\"V\"=\"x\"\n"
               "[HKEY_CURRENT_USER\\Software\\B]\n"
               "\"V\"=\"y\"\n"
               "[-HKEY_CURRENT_USER\\Software\\B\\]\n"
               "[HKEY_CURRENT_USER\\]\n"
               "\"R\"=\"root\"\n",
       .stored = {"HKCU | R | REG_SZ | root", "HKCU\\Software", "HKCU\\Software\\A",
                  "HKCU\\Software\\A | V | REG_SZ | x"}},
      {.point = "a key path with two trailing backslashes",
       .body = "[HKEY_CURRENT_USER\\T]\n\"A\"=\"first\"\n[HKEY_CURRENT_USER\\Software\\A\\\\]\n",
       .refusedAt = 4},
      {.point = "expandable and multi-strings get their terminators",
       .body = "[HKEY_CURRENT_USER\\T]\n"
               "\"E\"=hex(2):25,00,41,00,25,00\n"
               "\"E0\"=hex(2):\n"
               "\"EDone\"=hex(2):25,00,00,00\n"
               "\"M\"=hex(7):61,00,00,00,62,00\n"
               "\"M1\"=hex(7):61,00,00,00\n"
               "\"M0\"=hex(7):\n"
               "\"MDone\"=hex(7):61,00,00,00,00,00\n"
               "\"Sz\"=hex(1):61,00\n"
               "\"Bin\"=hex:61,00\n",
       .stored = {"HKCU\\T", "HKCU\\T | Bin | REG_BINARY | 6100", "HKCU\\T | E | REG_EXPAND_SZ | 2500410025000000",
                  "HKCU\\T | E0 | REG_EXPAND_SZ | ", "HKCU\\T | EDone | REG_EXPAND_SZ | 25000000",
                  "HKCU\\T | M | REG_MULTI_SZ | 61000000620000000000", "HKCU\\T | M0 | REG_MULTI_SZ | ",
                  "HKCU\\T | M1 | REG_MULTI_SZ | 610000000000", "HKCU\\T | MDone | REG_MULTI_SZ | 610000000000",
                  "HKCU\\T | Sz | REG_SZ | 6100"}},
      {.point = "expandable strings get their terminator, multi-strings one zero character, in a REGEDIT4 file",
       .body = "[HKEY_CURRENT_USER\\T]\n"
               "\"E\"=hex(2):25,41,25\n"
               "\"E0\"=hex(2):\n"
               "\"M\"=hex(7):4c,69,6e,65\n"
               "\"M0\"=hex(7):\n"
               "\"MOne\"=hex(7):4c,69,6e,65,00\n"
               "\"MTwo\"=hex(7):4c,69,6e,65,00,00\n"
               "\"MList\"=hex(7):61,00,62\n",
       .stored = {"HKCU\\T", "HKCU\\T | E | REG_EXPAND_SZ | 2500410025000000", "HKCU\\T | E0 | REG_EXPAND_SZ | ",
                  "HKCU\\T | M | REG_MULTI_SZ | 4c0069006e0065000000", "HKCU\\T | M0 | REG_MULTI_SZ | ",
                  "HKCU\\T | MList | REG_MULTI_SZ | 6100000062000000",
                  "HKCU\\T | MOne | REG_MULTI_SZ | 4c0069006e0065000000",
                  "HKCU\\T | MTwo | REG_MULTI_SZ | 4c0069006e00650000000000"},
       .regedit4 = true},
      {.point = "hex data that starts in the next line",
       .body = "[HKEY_CURRENT_USER\\T]\n\"V\"=hex(2):\\\n  25,00,00,00\n\"B\"=hex: \\ ;note\n  01,02\n",
       .stored = {"HKCU\\T", "HKCU\\T | B | REG_BINARY | 0102", "HKCU\\T | V | REG_EXPAND_SZ | 25000000"}},
      {.point = "hex data that starts in the next line in a REGEDIT4 file",
       .body = "[HKEY_CURRENT_USER\\T]\n\"V\"=hex(2):\\\n  25,00\n",
       .stored = {"HKCU\\T", "HKCU\\T | V | REG_EXPAND_SZ | 25000000"},
       .regedit4 = true},
  };
  int row = 0;
  for (const FileCase& c : cases) {
    QString text = QString(c.regedit4 ? "REGEDIT4\n" : "Windows Registry Editor Version 5.00\n") + c.body;
    // Replaced while the text is still a QString, because in UTF-16 a line end is two bytes wide.
    // The header's line end changes with the rest.
    text.replace('\n', QString(c.lineEnd));
    // toLatin1 serves for Windows-1252 because the bodies are ASCII, where both agree. A REGEDIT4
    // row with a character such as "€" would need another encoder.
    const QList<std::pair<const char*, QByteArray>> encodings =
        c.regedit4 ? QList<std::pair<const char*, QByteArray>>{{"windows-1252", text.toLatin1()}}
                   : QList<std::pair<const char*, QByteArray>>{{"utf16", Utf16WithMark(text)}, {"utf8", text.toUtf8()}};
    for (const auto& [encoding, contents] : encodings) {
      // The counter goes up for each encoding, not for each row, which gives names such as
      // "row1-utf16" and "row2-utf8" and so empty hives for every import.
      UseHives(QStringLiteral("row%1-%2").arg(++row).arg(encoding));
      const std::string what = std::string(c.point) + " (" + encoding + ")";
      try {
        ImportRegistryData(contents);
        EXPECT_EQ(c.refusedAt, 0) << what << ": accepted";
      } catch (const ERegistryFileError& e) {
        // An unexpected refusal fails here too, as the line reported is then compared with 0.
        EXPECT_EQ(e.Line(), c.refusedAt) << what << ": " << e.what();
      }
      // Checked after a refusal as well: those files set "A" before the bad line, and stored is
      // empty for them.
      EXPECT_EQ(UserContent(), c.stored) << what;
    }
  }
}

TEST_F(RegistryFileTest, ALongValueNameExportsWithItsFirstByteOnTheValueLine) {
  TRegistry user;
  ASSERT_TRUE(user.OpenKey("\\T", true));
  // The name, its quotation marks and "=hex:" take 97 characters, so the line is over 80 before
  // any data. The first byte must still follow on it, and the break comes after that byte's comma.
  const QString name(90, u'n');
  user.WriteBinaryData(name, QByteArray("\x01\x02", 2));
  const QStringList before = UserContent();
  const QByteArray file = ExportRegistryData("HKEY_CURRENT_USER\\T");
  // The line breaks after a comma only.
  EXPECT_TRUE(Utf16LeToString(file.mid(2)).contains('"' + name + "\"=hex:01,\\\r\n  02\r\n"));
  UseHives("second");
  ImportRegistryData(file);
  EXPECT_EQ(UserContent(), before);
}

// Runs the registry tool; answers its exit code, output and error output.
struct ToolRun {
  // The tests expect 0 for success, 1 for a failed command and 2 for wrong usage; -1 is RunTool's
  // own mark for a tool that did not finish.
  int exitCode;
  QByteArray out;
  QString err;
};
ToolRun RunTool(const QStringList& args, const QByteArray& input = {}) {
  QProcess tool;
  tool.start(OV_REGISTRY_TOOL, args);
  tool.write(input);
  // Closes the tool's standard input once the data is written. A tool that reads to the end of its
  // input would otherwise wait until the time limit.
  tool.closeWriteChannel();
  if (!tool.waitForFinished(60000)) return {-1, {}, "did not finish"};
  return {tool.exitCode(), tool.readAllStandardOutput(), QString::fromUtf8(tool.readAllStandardError())};
}

TEST_F(RegistryFileTest, TheToolImportsListsAndExports) {
  const QString file = DirPath() + "/profile.reg";
  {
    // The block closes the file before the tool starts, so that all of its content has left the
    // buffer by then.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(Utf16WithMark(WithCrLf(QString::fromUtf8(kRealisticFile))));
  }
  WriteEarlierContent();
  ToolRun run = RunTool({"import", file});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The tool wrote the hives in its own process, and this one reads them back.
  EXPECT_EQ(DumpHives(), kRealisticHives);

  // The short root name and the other case must find the key; the output has the full root name
  // and the spelling that was stored.
  run = RunTool({"list", "HKLM\\software\\DREVIKON\\client"});
  EXPECT_EQ(run.exitCode, 0);
  const QString key = "HKEY_LOCAL_MACHINE\\Software\\Drevikon\\Client\t";
  // Unlike DumpHives, the tool separates with tabs, calls the default value "@", prints dwords in
  // hex and shows the zero inside a multi-string as "\0". The subkey Services does not appear,
  // since the whole output is compared.
  const QStringList listed = {
      key + "@\tREG_SZ\tFennmoor Quorvin",
      key + "Blob\tREG_BINARY\t000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d",
      key + "Count\tREG_DWORD\t0x0000002a",
      key + "Empty\tREG_SZ\t",
      key + "Expand\tREG_EXPAND_SZ\t%HOME%",
      key + "Kept\tREG_SZ\tfrom before",
      key + "List\tREG_MULTI_SZ\ta\\0bc",
      key + "Negative\tREG_DWORD\t0xffffffff",
      key + "Nothing\tREG_BINARY\t",
      key + "Path\tREG_SZ\tC:\\Program Files\\Fennmoor \"2.0\"",
      key + QString::fromUtf8("Unicode\tREG_SZ\tGröße ✓ 日本"),
      key + "Wide\tREG_QWORD\t2a00000000000000",
  };
  EXPECT_EQ(QString::fromUtf8(run.out), listed.join('\n') + '\n');

  const QString exported = DirPath() + "/client.reg";
  run = RunTool({"export", "HKCU\\Software\\Drevikon", exported});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  QFile in(exported);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  // The tool's file must match the library's export byte for byte, although the tool was given the
  // short root name.
  EXPECT_EQ(in.readAll(), ExportRegistryData("HKEY_CURRENT_USER\\Software\\Drevikon"));
}

TEST_F(RegistryFileTest, TheToolProtectsTheLineOnItsStandardInput) {
  const QString key = "HKLM\\Software\\Drevikon\\Auto Logon";
  // The value goes in on standard input, not as an argument, since arguments can be seen in
  // process lists. Nothing has made the key before, so the command has to create it.
  ToolRun run = RunTool({"protect", key, "UserPassword"}, "s3cret pass\n");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Drevikon\\Auto Logon"));
  const QString stored = registry.ReadString("UserPassword");
  EXPECT_FALSE(stored.contains("s3cret"));
  // The strict option refuses characters outside Base64. The default skips them, and text that was
  // not Base64 could then pass as decoded.
  const auto sealed = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  ASSERT_TRUE(sealed);
  // The line break at the end of the input is not part of the sealed value.
  EXPECT_EQ(UnprotectMachineData(*sealed), "s3cret pass");
  // The same value sealed again differs (a fresh nonce); a line without its break is taken as well.
  ASSERT_EQ(RunTool({"protect", key, "UserPassword"}, "s3cret pass").exitCode, 0);
  registry.CloseKey();
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Drevikon\\Auto Logon"));
  EXPECT_NE(registry.ReadString("UserPassword"), stored);
  EXPECT_EQ(UnprotectMachineData(QByteArray::fromBase64(registry.ReadString("UserPassword").toLatin1())), "s3cret pass");

  // A lone line break counts as no value, as empty input does. These commands are well formed but
  // cannot be carried out, so they exit with 1.
  const struct {
    QByteArray input;
    QStringList args;
    const char* error;
  } cases[] = {
      {"", {"protect", key, "Other"}, "no value"},
      {"\r\n", {"protect", key, "Other"}, "no value"},
      {"one\ntwo\n", {"protect", key, "Other"}, "more than one line"},
      {"x\n", {"protect", "HKEY_NOWHERE\\Key", "Other"}, "is not a root key"},
  };
  for (const auto& c : cases) {
    run = RunTool(c.args, c.input);
    EXPECT_EQ(run.exitCode, 1) << c.error;
    EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
  }
  registry.CloseKey();
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Drevikon\\Auto Logon"));
  // None of the refused commands may leave a value behind.
  EXPECT_FALSE(registry.ValueExists("Other"));
  // Without the value name the command itself is incomplete, hence 2 and not 1.
  EXPECT_EQ(RunTool({"protect", key}).exitCode, 2);
}

TEST_F(RegistryFileTest, TheToolReportsFailures) {
  const QString bad = DirPath() + "/bad.reg";
  {
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:zz\n");
  }
  // Commands that are understood but fail exit with 1 and name the cause. An unknown command and
  // an empty command line exit with 2 and print the usage.
  const struct {
    QStringList args;
    int exitCode;
    const char* error;
  } cases[] = {
      {{"import", bad}, 1, "ovreg: Line 3: \"zz\" is not a dword"},
      {{"import", DirPath() + "/missing.reg"}, 1, "Cannot read the registry file"},
      {{"list", "HKCU\\Software\\Missing"}, 1, "does not exist"},
      {{"export", "HKEY_NOWHERE", DirPath() + "/x.reg"}, 1, "does not exist"},
      {{"frobnicate"}, 2, "usage: ovreg"},
      {{}, 2, "usage: ovreg"},
  };
  for (const auto& c : cases) {
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
  }
  EXPECT_FALSE(TRegistry().KeyExists("\\A"));
}

}  // namespace
