// The module list and the language modules.
//
// - `Resources.h`: the module list. A module registers itself when loaded (`TModuleRegistration`) and leaves when
//   unloaded; a module handle is an id from the handle table, 0 = none; the program always has one
//   (`MainInstance`). A language module `<OV_PROGRAM_DIR>/lang/<module>_<language>.rcc` (language from `QLocale()`,
//   `de_DE` then `de`; built by `ov_add_language_module`) becomes the module's resource module
//   (`FindResourceHInstance`) and falls back to the module's own table and bitmaps.

#include "platform/vcl/Resources.h"

#include <dlfcn.h>
#include <link.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QResource>
#include <QtGui/QImage>
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/com/HandleTable.h"

namespace {

constexpr uint32_t kModuleHandleKind = 0x4D4F444C;  // "MODL"

// What the registry knows of one module. A module and its language module name each other by
// handle through language and base, and a handle of 0 means there is none. Strings and the bitmap
// index are filled at the first lookup that needs them.
struct TModuleEntry {
  QString name;
  QString path;
  QString root;             // resource folder, empty when none
  bool program = false;
  bool registered = false;  // carries a version block
  HMODULE language = 0;     // its language module
  HMODULE base = 0;         // for a language module: the module it serves
  bool stringsLoaded = false;
  QHash<int32_t, QString> strings;
  bool bitmapsIndexed = false;
  QHash<QString, QString> bitmaps;  // upper-case name -> resource path
  QList<QString> bitmapNames;
};

// Turns the escapes \n, \t and \r into their characters; before any other character the backslash
// is dropped, so two backslashes give one.
QString Unescape(QStringView text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A lone backslash at the very end has nothing to escape and is kept.
    if (c != u'\\' || i + 1 == text.size()) {
      result += c;
      continue;
    }
    const QChar next = text[++i];
    if (next == u'n') result += u'\n';
    else if (next == u't') result += u'\t';
    else if (next == u'r') result += u'\r';
    else result += next;
  }
  return result;
}

// The link in /proc names the running program's file, whatever the current folder or the command
// line says.
QString ExecutablePath() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

// Holds the module entries, guarded by one mutex. That mutex is not recursive: methods ending in
// Locked expect it to be held, the other instance methods take it themselves, and calling one of
// those with the lock held would deadlock.
class TModuleRegistry {
 public:
  static TModuleRegistry& Instance() {
    // Never destroyed: modules unregister from static destructors in any order.
    static TModuleRegistry* registry = new TModuleRegistry;
    return *registry;
  }

  HMODULE Register(const QString& name, const QString& root, bool program, const void* address) {
    std::lock_guard lock(m_mutex);
    if (program) {
      // The program may have been asked for before it registers, so its existing entry is filled
      // in and handles already given out stay valid.
      HMODULE handle = ProgramLocked();
      TModuleEntry& entry = m_entries[handle];
      // The language module was chosen by the old name, so it goes before the name changes and
      // AttachLanguageLocked looks again under the new one.
      DropLanguageLocked(entry);
      entry.name = name;
      entry.root = root;
      entry.registered = true;
      entry.stringsLoaded = entry.bitmapsIndexed = false;
      AttachLanguageLocked(handle);
      return handle;
    }
    TModuleEntry entry;
    entry.name = name;
    entry.root = root;
    entry.registered = true;
    Dl_info info{};
    // The address must lie inside the module's loaded image for dladdr to find its file; otherwise
    // the path stays empty.
    if (dladdr(address, &info) && info.dli_fname) entry.path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    const HMODULE handle = AddLocked(std::move(entry));
    m_order.push_back(handle);
    AttachLanguageLocked(handle);
    return handle;
  }

  void Unregister(HMODULE handle) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(handle);
    // An unknown handle, or one already removed, is ignored.
    if (it == m_entries.end()) return;
    DropLanguageLocked(it->second);
    if (it->second.program) {
      // The program keeps its handle, without resources.
      it->second.root.clear();
      it->second.registered = false;
      it->second.stringsLoaded = it->second.bitmapsIndexed = false;
      return;
    }
    m_order.erase(std::remove(m_order.begin(), m_order.end(), handle), m_order.end());
    m_entries.erase(it);
    THandleTable::Global().Remove(handle);
  }

  HMODULE Program() {
    std::lock_guard lock(m_mutex);
    return ProgramLocked();
  }

  std::vector<HMODULE> Modules(bool resourceModules) {
    std::lock_guard lock(m_mutex);
    // Creates the program's entry if nothing has yet, so the list is not empty.
    ProgramLocked();
    std::vector<HMODULE> result;
    for (HMODULE handle : m_order) {
      const TModuleEntry& entry = m_entries.at(handle);
      // With resourceModules set, a language module stands in for the module it serves. The result
      // is a copy, so callers can ask about its handles after the lock is released.
      result.push_back(resourceModules && entry.language ? entry.language : handle);
    }
    return result;
  }

  HMODULE ResourceModule(HMODULE handle) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(handle);
    if (it == m_entries.end()) return 0;
    // A language module has no language module of its own, so its handle comes back unchanged.
    return it->second.language ? it->second.language : handle;
  }

  // Runs body under the lock with the entry, or with nullptr for an unknown handle. The body may
  // use the Locked helpers but none of the functions that lock again, and should return a copy,
  // not a pointer into the entry, which may be gone once the lock is released.
  template <class F>
  auto WithEntry(HMODULE handle, F&& body) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(handle);
    return body(it == m_entries.end() ? nullptr : &it->second);
  }

  // The entry and, for a language module, the module it falls back to.
  std::vector<TModuleEntry*> SearchChainLocked(TModuleEntry* entry) {
    // The language module comes first, so its texts and bitmaps win. The chain does not run the
    // other way: starting from the served module searches that module alone.
    std::vector<TModuleEntry*> chain;
    if (!entry) return chain;
    chain.push_back(entry);
    if (entry->base) {
      auto it = m_entries.find(entry->base);
      if (it != m_entries.end()) chain.push_back(&it->second);
    }
    return chain;
  }

  static void LoadStringsLocked(TModuleEntry& entry) {
    if (entry.stringsLoaded) return;
    // Set before reading, so a module without a string file is not tried again at each lookup.
    entry.stringsLoaded = true;
    if (!entry.root.isEmpty()) entry.strings = ReadStringTable(entry.root + QStringLiteral("/strings.txt"));
  }

  static void IndexBitmapsLocked(TModuleEntry& entry) {
    if (entry.bitmapsIndexed) return;
    entry.bitmapsIndexed = true;
    if (entry.root.isEmpty()) return;
    const QString folder = entry.root + QStringLiteral("/bitmaps");
    for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name)) {
      QString name = file;
      // Only .png is cut off: glyph.png is found as "glyph" in any case, while logo.bmp keeps its
      // ending as part of the name.
      if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) name.chop(4);
      // The upper-case key makes lookups ignore case; bitmapNames keeps the spelling of the file
      // for listing.
      entry.bitmaps.insert(name.toUpper(), folder + u'/' + file);
      entry.bitmapNames.push_back(name);
    }
  }

 private:
  HMODULE AddLocked(TModuleEntry entry) {
    // The table stores the registry itself for the id; the module's data is found through
    // m_entries.
    const HMODULE handle = THandleTable::Global().Add(this, kModuleHandleKind);
    m_entries.emplace(handle, std::move(entry));
    return handle;
  }

  HMODULE ProgramLocked() {
    // The first call finds no program entry and makes one named after the executable file; later
    // calls return the same handle.
    for (HMODULE handle : m_order)
      if (m_entries.at(handle).program) return handle;
    TModuleEntry entry;
    entry.program = true;
    entry.path = ExecutablePath();
    entry.name = QFileInfo(entry.path).fileName();
    const HMODULE handle = AddLocked(std::move(entry));
    // Put at the front, so the program is listed first even when libraries registered before it.
    m_order.insert(m_order.begin(), handle);
    AttachLanguageLocked(handle);
    return handle;
  }

  // Loads "<program folder>/lang/<name>_<language>.rcc" when there is one.
  void AttachLanguageLocked(HMODULE handle) {
    TModuleEntry& entry = m_entries.at(handle);
    const QString folder = ProgramDirectory() + QStringLiteral("/lang/");
    const QLocale locale;
    const QString language = locale.name();
    // For a module App under de_DE the candidates are App_de_DE, then App_de. A locale name
    // without an underscore gives one candidate.
    QStringList candidates{entry.name + u'_' + language};
    const qsizetype underscore = language.indexOf(u'_');
    if (underscore > 0) candidates << entry.name + u'_' + language.left(underscore);
    for (const QString& candidate : candidates) {
      const QString path = folder + candidate + QStringLiteral(".rcc");
      // Each language file is mapped under a folder of its own, so equal file names in several
      // modules, such as strings.txt, do not collide.
      const QString mapRoot = QStringLiteral("/ov/lang/") + candidate;
      // A file that is missing or that Qt refuses is passed over, and the next, more general
      // candidate gets its turn.
      if (!QFileInfo::exists(path) || !QResource::registerResource(path, mapRoot)) continue;
      TModuleEntry language;
      language.name = candidate;
      language.path = path;
      // The leading colon makes this a Qt resource path, so QFile and QDir read from the mapped
      // file just as from a folder.
      language.root = u':' + mapRoot;
      language.base = handle;
      // The new handle is left out of m_order: language modules are listed only in place of the
      // module they serve.
      const HMODULE languageHandle = AddLocked(std::move(language));
      m_entries.at(handle).language = languageHandle;
      return;
    }
  }

  void DropLanguageLocked(TModuleEntry& entry) {
    if (!entry.language) return;
    auto it = m_entries.find(entry.language);
    if (it != m_entries.end()) {
      // Qt needs the same file and map root as at registration, so the colon added to root is cut
      // off again.
      QResource::unregisterResource(it->second.path, it->second.root.mid(1));
      // Erasing from an unordered_map leaves references to other elements valid, so the caller's
      // entry can still be used below.
      m_entries.erase(it);
    }
    THandleTable::Global().Remove(entry.language);
    entry.language = 0;
  }

  std::mutex m_mutex;
  // The program and the registered modules in listing order; every handle here must have an entry
  // in m_entries, as at() relies on it.
  std::vector<HMODULE> m_order;
  std::unordered_map<HMODULE, TModuleEntry> m_entries;
};

}  // namespace

// Passes its own address to find the module's file, so the object should be a static one inside
// that module; one on the heap belongs to no file.
TModuleRegistration::TModuleRegistration(const QString& name, const QString& resourceRoot, bool isProgram)
    : m_handle(TModuleRegistry::Instance().Register(name, resourceRoot, isProgram, this)) {}

TModuleRegistration::~TModuleRegistration() { TModuleRegistry::Instance().Unregister(m_handle); }

HMODULE MainInstance() { return TModuleRegistry::Instance().Program(); }

std::vector<HMODULE> EnumModules() { return TModuleRegistry::Instance().Modules(false); }

std::vector<HMODULE> EnumResourceModules() { return TModuleRegistry::Instance().Modules(true); }

HMODULE FindResourceHInstance(HMODULE module) { return TModuleRegistry::Instance().ResourceModule(module); }

QString ModuleFilePath(HMODULE module) {
  return TModuleRegistry::Instance().WithEntry(module, [](TModuleEntry* e) { return e ? e->path : QString(); });
}

QString ModuleName(HMODULE module) {
  return TModuleRegistry::Instance().WithEntry(module, [](TModuleEntry* e) { return e ? e->name : QString(); });
}

HMODULE LibraryModule() {
  // EnumModules returns a copy and ModuleName locks anew for each handle, so no lock is held
  // twice; a module that leaves in between just yields an empty name.
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == QLatin1String("OVOrvane20")) return module;
  return 0;
}

namespace {

// A module's file stays where it is while the program runs: each path is
// made canonical once (a class's module is asked for at every image and text
// a plug-in loads).
QString CanonicalModulePath(const QString& path) {
  static std::mutex mutex;
  static QHash<QString, QString> known;
  std::lock_guard lock(mutex);
  if (const auto it = known.constFind(path); it != known.cend()) return *it;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // A path that could not be resolved is not kept, so it is tried again next time.
  if (!canonical.isEmpty()) known.insert(path, canonical);
  return canonical;
}

// The registered module that holds the address; 0 for none.
HMODULE ModuleAt(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  // dladdr1 also returns the loader's link map, whose l_name is the path the module was loaded by.
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return 0;
  // The program's own map has no name.
  if (!map->l_name || !*map->l_name) return MainInstance();
  // Both sides are compared in canonical form, since symbolic links can give one file several
  // paths.
  const QString path = CanonicalModulePath(QString::fromLocal8Bit(map->l_name));
  if (path.isEmpty()) return 0;
  for (HMODULE module : EnumModules())
    if (CanonicalModulePath(ModuleFilePath(module)) == path) return module;
  return 0;
}

}  // namespace

HMODULE FindClassHInstance(const TClass& classType) {
  // The virtual table of an exported class (named as the C++ ABI mangles a
  // class of the global namespace) lives with the class's code. A module
  // loaded on its own keeps its tables to itself; its classes' descriptors
  // are its own too.
  const QByteArray name(classType.Name());
  // For a class named TImage this gives _ZTV6TImage: the prefix, the length of the name, then the
  // name.
  const QByteArray table = "_ZTV" + QByteArray::number(name.size()) + name;
  if (const void* address = dlsym(RTLD_DEFAULT, table.constData())) return ModuleAt(address);
  return ModuleAt(&classType);
}

// Reads UTF-8 lines of a decimal id, a tab and the text with escapes. A file that cannot be opened
// gives an empty table, and a repeated id keeps its last text.
QHash<int32_t, QString> ReadStringTable(const QString& filePath) {
  QHash<int32_t, QString> strings;
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) return strings;
  const QString text = QString::fromUtf8(file.readAll());
  for (QStringView line : QStringView(text).split(u'\n')) {
    // Removes what Windows line ends leave after the split at \n, so it does not end up in the
    // text.
    if (line.endsWith(u'\r')) line.chop(1);
    // The first tab parts id and text; later ones belong to the text.
    const qsizetype tab = line.indexOf(u'\t');
    if (line.isEmpty() || line.startsWith(u'#') || tab < 0) continue;
    bool ok = false;
    const int32_t id = line.left(tab).trimmed().toInt(&ok);
    if (ok) strings.insert(id, Unescape(line.mid(tab + 1)));
  }
  return strings;
}

// Pass the handle from FindResourceHInstance to get translated text: a language module's own
// strings are tried first, then those of the module it serves. An unknown module or id gives an
// empty string.
QString LoadResourceString(HMODULE module, int32_t id) {
  TModuleRegistry& registry = TModuleRegistry::Instance();
  return registry.WithEntry(module, [&](TModuleEntry* entry) {
    for (TModuleEntry* e : registry.SearchChainLocked(entry)) {
      TModuleRegistry::LoadStringsLocked(*e);
      auto it = e->strings.constFind(id);
      if (it != e->strings.cend()) return *it;
    }
    return QString();
  });
}

QImage LoadLibraryBitmap(const QString& name) {
  if (const HMODULE module = LibraryModule()) return LoadBitmapResource(FindResourceHInstance(module), name);
  throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
}

QImage LoadBitmapResource(HMODULE module, const QString& name) {
  TModuleRegistry& registry = TModuleRegistry::Instance();
  // Only the path is looked up under the lock; reading and decoding the image happen after it is
  // released, so other threads do not wait for them.
  const QString path = registry.WithEntry(module, [&](TModuleEntry* entry) {
    for (TModuleEntry* e : registry.SearchChainLocked(entry)) {
      TModuleRegistry::IndexBitmapsLocked(*e);
      auto it = e->bitmaps.constFind(name.toUpper());
      if (it != e->bitmaps.cend()) return *it;
    }
    return QString();
  });
  if (path.isEmpty()) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
  const QByteArray data = file.readAll();
  // An empty file counts as an empty picture, not as an error.
  if (data.isEmpty()) return QImage();
  // Named as PNG, read as PNG: guessing the format would load every image plug-in of Qt to ask it.
  const bool png = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
  QImage image = QImage::fromData(data, png ? "PNG" : nullptr);
  if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  return image;
}

// Lists the given module's own resources, without falling back to the module it serves. An unknown
// module or another type gives an empty list.
std::vector<TResourceName> EnumResourceNames(HMODULE module, int type) {
  return TModuleRegistry::Instance().WithEntry(module, [type](TModuleEntry* entry) {
    std::vector<TResourceName> names;
    if (!entry) return names;
    if (type == RT_BITMAP) {
      TModuleRegistry::IndexBitmapsLocked(*entry);
      for (const QString& name : entry->bitmapNames) names.push_back({name, 0});
    } else if (type == RT_STRING) {
      TModuleRegistry::LoadStringsLocked(*entry);
      std::vector<int32_t> blocks;
      // Strings are listed as blocks of 16 ids, numbered from 1: ids 0 to 15 are block 1, and id
      // 100 is in block 100 / 16 + 1 = 7.
      for (auto it = entry->strings.cbegin(); it != entry->strings.cend(); ++it) blocks.push_back(it.key() / 16 + 1);
      // The hash has no order, so the blocks are sorted, which also brings the duplicates together
      // for unique.
      std::sort(blocks.begin(), blocks.end());
      blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
      for (int32_t block : blocks) names.push_back({QString(), block});
    } else if (type == RT_VERSION && entry->registered) {
      names.push_back({QString(), 1});
    }
    return names;
  });
}

// A non-empty OV_PROGRAM_DIR replaces the executable's folder; a relative one is taken from the
// current folder. Language modules are searched below the result.
QString ProgramDirectory() {
  const QString dir = qEnvironmentVariable("OV_PROGRAM_DIR");
  if (!dir.isEmpty()) return QDir(dir).absolutePath();
  return QFileInfo(ExecutablePath()).absolutePath();
}

// The version block is the ELF section ".ov_version": found through the
// section headers and their name table, so the file is read, never loaded.
std::optional<TVersionBlock> ReadVersionBlock(const QString& filePath) {
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // 64 bytes hold the header of a 64-bit file; a 32-bit header needs just 52.
  const QByteArray ident = file.read(64);
  if (ident.size() < 52 || !ident.startsWith("\x7f" "ELF") || ident[5] != 1) return std::nullopt;  // little endian only
  const bool is64 = ident[4] == 2;
  auto number = [](const QByteArray& bytes, qsizetype offset, int size) -> uint64_t {
    // A field outside the bytes reads as 0. A 64-bit header cut off at 52 bytes thus gets an entry
    // size of 0 and is refused below.
    if (offset < 0 || offset + size > bytes.size()) return 0;
    uint64_t value = 0;
    // Goes from the last byte to the first, as the lowest comes first in the file: 34 12 gives
    // 0x1234.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[offset + i]);
    return value;
  };
  const int word = is64 ? 8 : 4;
  const uint64_t sectionTable = number(ident, is64 ? 40 : 32, word);
  const uint64_t entrySize = number(ident, is64 ? 58 : 46, 2);
  const uint64_t count = number(ident, is64 ? 60 : 48, 2);
  const uint64_t namesIndex = number(ident, is64 ? 62 : 50, 2);
  // Entries larger than the known header are accepted, since the steps below use entrySize. The
  // test of namesIndex also turns away a file with no sections.
  if (!sectionTable || entrySize < uint64_t(is64 ? 64 : 40) || namesIndex >= count || !file.seek(qint64(sectionTable)))
    return std::nullopt;
  const QByteArray headers = file.read(qint64(entrySize * count));
  if (uint64_t(headers.size()) != entrySize * count) return std::nullopt;
  auto section = [&](uint64_t index, int field) {  // fields: 0 name, 1 offset, 2 size
    const qsizetype base = qsizetype(index * entrySize);
    if (field == 0) return number(headers, base, 4);
    // Offset and size lie at 24 and 32 in a 64-bit section header, at 16 and 20 in a 32-bit one.
    return number(headers, base + (is64 ? 16 + 8 * field : 12 + 4 * field), word);
  };
  auto read = [&](uint64_t offset, uint64_t size) {
    // The sizes come from the file, so a section over 16 MiB is treated as empty instead of being
    // read.
    if (size > (1u << 24) || !file.seek(qint64(offset))) return QByteArray();
    return file.read(qint64(size));
  };
  const QByteArray names = read(section(namesIndex, 1), section(namesIndex, 2));
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t nameOffset = section(i, 0);
    // An offset past the name table would point outside names, so that section is skipped.
    if (nameOffset >= uint64_t(names.size())) continue;
    if (qstrcmp(names.constData() + nameOffset, ".ov_version") != 0) continue;
    const QByteArray data = read(section(i, 1), section(i, 2));
    const QList<QByteArray> parts = data.split('\0');
    // The first section with the right name decides: if its marker does not match, the search ends
    // without a result.
    if (parts.isEmpty() || parts[0] != "OVVERSION1") return std::nullopt;
    TVersionBlock block;
    // After the marker, keys and values alternate, each ended by a zero byte. Parts of marker,
    // Key, Value and an empty one give one pair, and the empty key ends the list; a key without a
    // value is left out.
    for (qsizetype p = 1; p + 1 < parts.size() && !parts[p].isEmpty(); p += 2)
      block.insert(QString::fromUtf8(parts[p]), QString::fromUtf8(parts[p + 1]));
    return block;
  }
  return std::nullopt;
}
