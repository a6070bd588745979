#pragma once
// Modules and their resources. Every module (the program, each shared library,
// plug-in and service) that carries resources registers itself here when it is
// loaded (a TModuleRegistration written by ov_add_resources) and leaves when
// it is unloaded. A module handle is an id; 0 means no module.
//
// A module's resources are compiled in through Qt's resource system under
// ":/ov/modules/<name>": "strings.txt" (lines "id<TAB>text"; "\n", "\t" and
// "\\" in a text are escapes) and "bitmaps/<NAME>.png". A language resource
// module is "<program folder>/lang/<name>_<language>.rcc" with the same
// layout; when one is there for the current language (QLocale(), full name
// first, then the language alone) it becomes the module's resource module and
// is searched before the module's own resources.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

class QImage;
class TClass;

using HMODULE = uint32_t;
using HINSTANCE = HMODULE;

// Resource types.
constexpr int RT_BITMAP = 2;
constexpr int RT_STRING = 6;
constexpr int RT_RCDATA = 10;
constexpr int RT_VERSION = 16;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EResNotFound, Exception)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EInvalidGraphic, Exception)

// Registers the module it is defined in for as long as that module is loaded.
class OVORVANE20_EXPORT TModuleRegistration {
 public:
  // resourceRoot: the module's resource folder, empty when it has none.
  TModuleRegistration(const QString& name, const QString& resourceRoot, bool isProgram);
  ~TModuleRegistration();
  TModuleRegistration(const TModuleRegistration&) = delete;
  TModuleRegistration& operator=(const TModuleRegistration&) = delete;

  HMODULE Handle() const { return m_handle; }

 private:
  HMODULE m_handle;
};

// The program's module (registered or not, the program always has one).
OVORVANE20_EXPORT HMODULE MainInstance();
// The loaded modules in the order they were loaded; language modules are not
// among them.
OVORVANE20_EXPORT std::vector<HMODULE> EnumModules();
// The resource module of each loaded module, in the same order.
OVORVANE20_EXPORT std::vector<HMODULE> EnumResourceModules();
// The module's language module when one is loaded, else the module itself;
// 0 for an unknown handle.
OVORVANE20_EXPORT HMODULE FindResourceHInstance(HMODULE module);
// The full file name of a module or language module; empty for an unknown one.
OVORVANE20_EXPORT QString ModuleFilePath(HMODULE module);
// The module name given at registration; empty for an unknown one.
OVORVANE20_EXPORT QString ModuleName(HMODULE module);
// This component library's own module ("OVOrvane20", with its string table
// and bitmaps); 0 while it is not registered.
OVORVANE20_EXPORT HMODULE LibraryModule();
// The loaded module that holds the class's code (its virtual table); 0 when no
// registered module does. A class of a shared header has one descriptor per
// process, the copy of the module loaded first that uses it, so the
// descriptor only counts for a class whose table is not to be found.
OVORVANE20_EXPORT HMODULE FindClassHInstance(const TClass& classType);

// The texts of a string table file by id (the format above); none when it
// does not open.
OVORVANE20_EXPORT QHash<int32_t, QString> ReadStringTable(const QString& filePath);
// The string of that id in the module (a language module falls back to its
// module's own table); empty when there is none.
OVORVANE20_EXPORT QString LoadResourceString(HMODULE module, int32_t id);
// The bitmap of that name (case-insensitive) in the module (a language module
// falls back to its module's own bitmaps). Raises EResNotFound when the module
// has none of that name and EInvalidGraphic when the resource is no image; an
// empty resource gives a null image.
OVORVANE20_EXPORT QImage LoadBitmapResource(HMODULE module, const QString& name);
// A bitmap of this component library's own resources (in its installed
// language); raises EResNotFound as LoadBitmapResource does.
OVORVANE20_EXPORT QImage LoadLibraryBitmap(const QString& name);

// A resource name: a text, or a number when the text is empty.
struct TResourceName {
  QString name;
  int32_t id = 0;
};
// The names of the module's own resources of a type: bitmaps by name, string
// tables as block numbers (ids 16 * (n - 1) to 16 * (n - 1) + 15 in block n),
// the version block as number 1.
OVORVANE20_EXPORT std::vector<TResourceName> EnumResourceNames(HMODULE module, int type);

// The program folder: OV_PROGRAM_DIR, else the executable's folder.
OVORVANE20_EXPORT QString ProgramDirectory();

// The version block of a module file ("CompanyName", "FileVersion",
// "BuildNumber" ...), read from the file without loading it; nothing when the
// file cannot be read or has no version block.
using TVersionBlock = QMap<QString, QString>;
OVORVANE20_EXPORT std::optional<TVersionBlock> ReadVersionBlock(const QString& filePath);
