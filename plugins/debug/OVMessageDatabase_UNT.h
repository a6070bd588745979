#pragma once
// The message database of the Strings Test: a SQLite file, opened read-only,
// with the four tables the texts are maintained in. Every value goes into the
// statements as a bound parameter.

#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>
#include <optional>

// The tables, as the build writes them and the tests' fixtures create them.
inline constexpr const char* MessageDatabaseSchema =
    "CREATE TABLE M_SECTION (SECTIONID INTEGER PRIMARY KEY, NAME VARCHAR(60), BASENUMBER INTEGER,"
    " SECTIONTYPE INTEGER, LASTSEQUENCENUMBER INTEGER);"
    "CREATE TABLE M_MESSAGE (MESSAGEID INTEGER PRIMARY KEY, SECTIONID INTEGER, PARAMTYPEID INTEGER,"
    " GROUPID INTEGER, NAME VARCHAR(250), SEQUENCENUMBER INTEGER, MINVALUE VARCHAR(250), MAXVALUE VARCHAR(250),"
    " DEFAULTVALUE VARCHAR(250), CREATEDBY VARCHAR(50), HELPCTX VARCHAR(250), TYPESTATUSID INTEGER);"
    "CREATE TABLE M_DESCRIPTION (DESCRIPTIONID INTEGER PRIMARY KEY, MESSAGEID INTEGER, LANGUAGEID INTEGER,"
    " DESCRIPTION VARCHAR(2000));"
    "CREATE TABLE M_LANGUAGE (LANGUAGEID INTEGER PRIMARY KEY, NAME VARCHAR(30), CODE VARCHAR(3));";

// The language the modules' string tables are written in.
inline constexpr int32_t MessageDatabaseLanguage = 22;

struct TOVMessageSection {
  int32_t SectionId = 0;
  QString Name;
  int32_t BaseNumber = 0;
};

struct TOVMessageRow {
  int32_t MessageId = 0;
  QString Name;
  int32_t SequenceNumber = 0;
};

struct TOVMessageLanguage {
  QString Name;
  int32_t LanguageId = 0;
};

struct sqlite3;

class TOVMessageDatabase {
 public:
  TOVMessageDatabase() = default;
  ~TOVMessageDatabase();
  TOVMessageDatabase(const TOVMessageDatabase&) = delete;
  TOVMessageDatabase& operator=(const TOVMessageDatabase&) = delete;

  // The file an alias names: an alias with a "/" is the file's path, any
  // other the file "<alias>.sqlite" in the program's share folder.
  static QString FileOfAlias(const QString& alias);

  // Opens the file read-only and checks that the four tables can be read;
  // raises Exception with the database's message and stays closed otherwise.
  void Open(const QString& fileName);
  void Close();
  bool Active() const { return m_db != nullptr; }

  // The sections of type 0, in base-number order.
  QList<TOVMessageSection> Sections();
  QList<TOVMessageRow> Messages(int32_t sectionId);
  // The description of the message in the language; none without one.
  std::optional<QString> Description(int32_t messageId, int32_t languageId);
  QList<TOVMessageLanguage> Languages();

 private:
  ::sqlite3* m_db = nullptr;
};
