/*
 * Loads one plug-in shared library and serves it the host functions it asks for by name, through
 * which it registers classes, class extensions and global methods in one process-wide Registry.
 * The same functions give the plug-in reference-counted strings, objects and memory blocks, and
 * counters track how many of each are alive. An object is one aligned block: the host head first,
 * then each class's instance data in order from the root class down, at the offsets fixed when
 * each class was registered. Constructors run from the root down and destructors from the most
 * derived class up. The host side then finds methods by declaration, makes instances, and reads or
 * writes typed properties, either as fields at offsets in the instance data or through the
 * plug-in's getter and setter functions.
 */
#include "platform/PluginHost.h"

#include "platform/PluginEncodings.h"
#include "platform/PluginFileTokens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

// The version this host reports: class method tables come in the current record shape.
constexpr double kHostVersion = kPluginNewRecordsVersion;
// Every object is allocated at this alignment and every class size is rounded to it, so each
// class's instance data starts aligned for any scalar field.
constexpr std::size_t kAlignment = alignof(std::max_align_t);

// Rounds up to a multiple of kAlignment; the mask needs a power of two. With 16: 20 + 15 = 35,
// masked gives 32; 32 stays 32 and 0 stays 0.
intptr_t alignUp(intptr_t size) {
    return (size + static_cast<intptr_t>(kAlignment) - 1) & ~static_cast<intptr_t>(kAlignment - 1);
}

// Which host head an object carries. A plug-in class takes its super's kind, so the kind alone
// tells destroyObject and asMemoryBlock how to read the head.
enum class ObjectKind { Plain, MemoryBlock, FolderItem };

// A folder item: an object that names a path.
struct FolderItemRecord {
    // The object head comes first, so the object pointer and the FolderItemRecord pointer are one
    // address; the casts below rely on this.
    PluginObjectRecord object;
    // Owned by the object and freed in destroyObject. It is null until newFolderItem sets it.
    char* path;  // NUL-terminated, local 8-bit
};

// One registered class, of the host or of a plug-in, linked to its super; the registry keeps it
// for the life of the process.
struct HostClass {
    QByteArray name;
    const HostClass* super = nullptr;
    PluginClassRecord* record = nullptr;  // null for the host's own classes
    ObjectKind kind = ObjectKind::Plain;
    // For a plug-in class: the super's size plus this class's data size, rounded up.
    intptr_t size = 0;  // bytes of an instance: the head, then each class's instance data
    // Methods added to this class by extension records; lookupClassMethod searches them after the
    // class's own methods.
    std::vector<const PluginMethodRecord*> extensionMethods;
};

struct Registry {
    // Held by unique_ptr so each HostClass stays at one address as the vector grows; super links
    // and each object's hostClass point at them.
    std::vector<std::unique_ptr<HostClass>> classes;  // the host's own first
    std::vector<const HostClass*> pluginClasses;  // in registration order
    // Keyed by the exact declaration text. emplace keeps the first record registered under a
    // declaration.
    std::map<QByteArray, const PluginMethodRecord*> methods;
    // The declarations in registration order, since the map keeps them sorted.
    std::vector<QByteArray> methodOrder;
    // Keyed by absolute path, so a second load of the same file does nothing.
    std::map<QString, void*> libraries;  // loaded files and their handles
    intptr_t liveStrings = 0;
    intptr_t liveObjects = 0;

    // Object is the root; MemoryBlock and FolderItem derive from it, and plug-in classes with no
    // super name derive from Object.
    Registry() {
        addHostClass("Object", nullptr, ObjectKind::Plain, sizeof(PluginObjectRecord));
        const HostClass* object = classes.back().get();
        addHostClass("MemoryBlock", object, ObjectKind::MemoryBlock, sizeof(PluginMemoryBlockRecord));
        addHostClass("FolderItem", object, ObjectKind::FolderItem, sizeof(FolderItemRecord));
    }

    void addHostClass(const char* name, const HostClass* super, ObjectKind kind, std::size_t head) {
        auto cls = std::make_unique<HostClass>();
        cls->name = name;
        cls->super = super;
        cls->kind = kind;
        cls->size = alignUp(static_cast<intptr_t>(head));
        classes.push_back(std::move(cls));
    }

    // Matches names ignoring case. registerClass refuses a name that already matches, so at most
    // one class fits.
    HostClass* findClass(const QByteArray& name) const {
        for (const auto& cls : classes)
            if (cls->name.compare(name, Qt::CaseInsensitive) == 0) return cls.get();
        return nullptr;
    }
};

// Built on first use, by the first registration or lookup.
Registry& registry() {
    static Registry instance;
    return instance;
}

// hostClass is set by createObject; the object must not be null.
const HostClass* classOf(REALobject object) {
    return static_cast<const HostClass*>(object->hostClass);
}

// A null object reads as Plain, so asMemoryBlock and folderItemPath give nothing for it.
ObjectKind kindOf(REALobject object) {
    return object ? classOf(object)->kind : ObjectKind::Plain;
}

// dataOffset was written into the record by registerClass as the super's size.
char* instanceData(REALobject object, const PluginClassRecord* record) {
    return reinterpret_cast<char*>(object) + record->dataOffset;
}

// Strings.

REALstring newString(const void* bytes, intptr_t length, uint32_t encoding) {
    // A negative length, or a positive one without bytes, gives null. Length 0 with null bytes
    // gives an empty string.
    if (length < 0 || (length > 0 && !bytes)) return nullptr;
    // One byte more for the NUL, so text can also be read as a C string.
    auto* text = new (std::nothrow) char[static_cast<std::size_t>(length) + 1];
    if (!text) return nullptr;
    if (length > 0) std::memcpy(text, bytes, static_cast<std::size_t>(length));
    text[length] = '\0';
    // The reference count starts at 1, held by the caller.
    auto* string = new PluginStringRecord{1, text, length, encoding};
    ++registry().liveStrings;
    return string;
}

// The length is used rather than the NUL, so embedded zero bytes are kept; null gives an empty
// array.
QByteArray stringBytes(REALstring string) {
    return string ? QByteArray(string->text, string->length) : QByteArray();
}

void lockString(REALstring string) {
    if (string) ++string->referenceCount;
}

// Frees the string when its last reference goes, and lowers the live count.
void unlockString(REALstring string) {
    if (!string || --string->referenceCount > 0) return;
    delete[] string->text;
    delete string;
    --registry().liveStrings;
}

// Objects.

REALobject createObject(const HostClass* cls) {
    // The block holds the whole chain: the host head and every class's data.
    void* memory = ::operator new(static_cast<std::size_t>(cls->size), std::align_val_t(kAlignment),
                                  std::nothrow);
    if (!memory) return nullptr;
    // Zeroed, so paths, data pointers and plug-in fields start null or 0, which destroyObject and
    // the plug-in's constructors can rely on.
    std::memset(memory, 0, static_cast<std::size_t>(cls->size));
    auto* object = static_cast<PluginObjectRecord*>(memory);
    object->referenceCount = 1;
    object->hostClass = cls;
    ++registry().liveObjects;
    std::vector<const HostClass*> chain;
    // Walking up and inserting at the front puts the root first. For B derived from A derived from
    // Object the chain is Object, A, B: A's constructor runs, then B's, since Object has no
    // record.
    for (const HostClass* c = cls; c; c = c->super) chain.insert(chain.begin(), c);
    for (const HostClass* c : chain)
        if (c->record && c->record->constructor)
            reinterpret_cast<void (*)(REALobject)>(c->record->constructor)(object);
    return object;
}

void destroyObject(REALobject object) {
    // From the most derived class up, the reverse of the constructors, before the host head is
    // freed.
    for (const HostClass* c = classOf(object); c; c = c->super)
        if (c->record && c->record->destructor)
            reinterpret_cast<void (*)(REALobject)>(c->record->destructor)(object);
    if (kindOf(object) == ObjectKind::MemoryBlock) {
        auto* block = reinterpret_cast<PluginMemoryBlockRecord*>(object);
        // Only data the block allocated is freed; external data is left to whoever supplied it.
        if (block->ownsData) delete[] static_cast<char*>(block->data);
    } else if (kindOf(object) == ObjectKind::FolderItem) {
        delete[] reinterpret_cast<FolderItemRecord*>(object)->path;
    }
    ::operator delete(object, std::align_val_t(kAlignment));
    --registry().liveObjects;
}

void lockObject(REALobject object) {
    if (object) ++object->referenceCount;
}

void unlockObject(REALobject object) {
    if (object && --object->referenceCount == 0) destroyObject(object);
}

// Includes plug-in subclasses of MemoryBlock, since they inherit its kind.
PluginMemoryBlockRecord* asMemoryBlock(REALobject object) {
    return kindOf(object) == ObjectKind::MemoryBlock ? reinterpret_cast<PluginMemoryBlockRecord*>(object)
                                                     : nullptr;
}

// Registration.

bool validProperty(const PluginClassRecord& record, const PluginPropertyRecord& property);

// A record is refused unless its version equals kPluginVersion, it has a non-empty name, no count
// is negative, its arrays exist where counts are positive, every method has a declaration and
// function, and every property passes validProperty.
bool validClassRecord(const PluginClassRecord* record) {
    if (!record || record->version != kPluginVersion || !record->name || !*record->name) return false;
    if (record->dataSize < 0 || record->methodCount < 0 || record->propertyCount < 0) return false;
    if (record->methodCount > 0 && !record->methods) return false;
    if (record->propertyCount > 0 && !record->properties) return false;
    for (intptr_t i = 0; i < record->methodCount; ++i)
        if (!record->methods[i].declaration || !record->methods[i].function) return false;
    for (intptr_t i = 0; i < record->propertyCount; ++i)
        if (!validProperty(*record, record->properties[i])) return false;
    return true;
}

// The bytes a field of each known type takes; 0 for any other type name, which validProperty
// refuses.
std::size_t propertySize(const char* type) {
    const QByteArray name(type ? type : "");
    if (name == "Integer") return sizeof(PluginInteger);
    if (name == "Boolean") return sizeof(bool);
    if (name == "Double") return sizeof(double);
    if (name == "Color") return sizeof(uint32_t);
    if (name == "String") return sizeof(REALstring);
    return 0;
}

// A field property must lie inside the class's instance data.
bool validProperty(const PluginClassRecord& record, const PluginPropertyRecord& property) {
    // With dataSize 16, a Double field at parameter 8 ends at 16 and passes; at parameter 12 it
    // ends at 20 and is refused.
    const std::size_t size = propertySize(property.type);
    // A getter is required; a null setter makes the property read-only.
    if (!property.name || size == 0 || !property.getter) return false;
    // A property is a field when either accessor is the field marker; its parameter is then a byte
    // offset into the instance data.
    const bool field = property.getter == pluginFieldAccess() || property.setter == pluginFieldAccess();
    return !field || (property.parameter >= 0 &&
                      property.parameter + static_cast<intptr_t>(size) <= record.dataSize);
}

void registerPluginVersion(int32_t) {}

// Invalid records and taken names are dropped silently. The super must already be registered, so a
// library registers base classes before their subclasses.
void registerClass(PluginClassRecord* record) {
    Registry& r = registry();
    if (!validClassRecord(record) || r.findClass(record->name)) return;
    const HostClass* super = r.findClass(record->superName ? record->superName : "Object");
    if (!super) return;
    auto cls = std::make_unique<HostClass>();
    cls->name = record->name;
    cls->super = super;
    cls->record = record;
    cls->kind = super->kind;
    // Written into the plug-in's own record, which must therefore stay writable and alive. With a
    // 16-byte super and dataSize 12: offset 16, size 16 + 16 = 32.
    record->dataOffset = super->size;
    cls->size = super->size + alignUp(record->dataSize);
    r.pluginClasses.push_back(cls.get());
    r.classes.push_back(std::move(cls));
}

// Adds the record's methods to an existing class, the host's own included, named by the record's
// name; its properties are not used.
void registerClassExtension(PluginClassRecord* record) {
    if (!validClassRecord(record)) return;
    HostClass* cls = registry().findClass(record->name);
    if (!cls) return;
    for (intptr_t i = 0; i < record->methodCount; ++i) cls->extensionMethods.push_back(&record->methods[i]);
}

// A declaration already registered keeps its first record.
void registerMethod(PluginMethodRecord* record) {
    if (!record || !record->declaration || !record->function) return;
    Registry& r = registry();
    const QByteArray declaration(record->declaration);
    if (r.methods.emplace(declaration, record).second) r.methodOrder.push_back(declaration);
}

double hostVersion() { return kHostVersion; }

// Services on strings, objects and memory blocks.

REALobject newInstanceService(const char* className) {
    const HostClass* cls = className ? registry().findClass(className) : nullptr;
    return cls ? createObject(cls) : nullptr;
}

REALstring buildString(const void* bytes, intptr_t length) {
    return newString(bytes, length, kEncodingRawBytes);
}

void setStringEncoding(REALstring string, uint32_t encoding) {
    if (string) string->encoding = encoding;
}

// A null string reports kEncodingMacRoman.
uint32_t getStringEncoding(REALstring string) {
    return string ? string->encoding : kEncodingMacRoman;
}

// Raw bytes carry no text to convert: their bytes are kept and marked with the new encoding.
REALstring convertString(REALstring string, uint32_t encoding) {
    if (!string) return nullptr;
    const QByteArray bytes = stringBytes(string);
    // The same encoding, or raw bytes on either side, gives a copy of the bytes marked with the
    // new encoding.
    if (string->encoding == encoding || string->encoding == kEncodingRawBytes || encoding == kEncodingRawBytes)
        return newString(bytes.constData(), bytes.size(), encoding);
    // Otherwise the bytes are decoded and encoded again; where either step gives no value, the
    // result is null.
    const std::optional<QString> text = decodeText(bytes, string->encoding);
    if (!text) return nullptr;
    const std::optional<QByteArray> converted = encodeText(*text, encoding);
    if (!converted) return nullptr;
    return newString(converted->constData(), converted->size(), encoding);
}

REALobject newMemoryBlock(intptr_t size) {
    if (size < 0) return nullptr;
    // One zeroed byte more than size, so even a block of size 0 has a non-null data pointer.
    auto* data = new (std::nothrow) char[static_cast<std::size_t>(size) + 1]();
    if (!data) return nullptr;
    REALobject object = createObject(registry().findClass("MemoryBlock"));
    // If the object cannot be made, the bytes are freed and nothing leaks.
    if (!object) {
        delete[] data;
        return nullptr;
    }
    auto* block = asMemoryBlock(object);
    block->data = data;
    block->size = size;
    block->ownsData = true;
    return object;
}

void* memoryBlockGetPtr(REALobject object) {
    const PluginMemoryBlockRecord* block = asMemoryBlock(object);
    return block ? block->data : nullptr;
}

intptr_t memoryBlockGetSize(REALobject object) {
    const PluginMemoryBlockRecord* block = asMemoryBlock(object);
    return block ? block->size : 0;
}

// Frees data the block owned, then points at the caller's data without owning it; the caller must
// keep it alive while the block uses it. Size 0 with null data is accepted.
bool memoryBlockSetExternalData(REALobject object, void* data, intptr_t size) {
    PluginMemoryBlockRecord* block = asMemoryBlock(object);
    if (!block || size < 0 || (size > 0 && !data)) return false;
    if (block->ownsData) delete[] static_cast<char*>(block->data);
    block->data = data;
    block->size = size;
    block->ownsData = false;
    return true;
}

// If a negative size is refused, the new object is released and null returned.
REALobject ptrToMemoryBlock(void* data, intptr_t size) {
    if (!data) return nullptr;
    REALobject object = createObject(registry().findClass("MemoryBlock"));
    if (object && !memoryBlockSetExternalData(object, data, size)) {
        unlockObject(object);
        return nullptr;
    }
    return object;
}

// Runs pending events only when an application object exists.
void yieldToHost() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// The functions a plug-in can ask lookupService for, found by exact, case-sensitive name.
const NamedService services[] = {
    {"RegisterPluginVersion", pluginFunction(&registerPluginVersion)},
    {"PluginRegisterClass", pluginFunction(&registerClass)},
    {"PluginRegisterClassExtension", pluginFunction(&registerClassExtension)},
    {"PluginRegisterMethod", pluginFunction(&registerMethod)},
    {"REALGetRBVersion", pluginFunction(&hostVersion)},
    {"PluginNewInstance", pluginFunction(&newInstanceService)},
    {"REALBuildString", pluginFunction(&buildString)},
    {"REALSetStringEncoding", pluginFunction(&setStringEncoding)},
    {"REALGetStringEncoding", pluginFunction(&getStringEncoding)},
    {"REALConvertString", pluginFunction(&convertString)},
    {"REALLockObject", pluginFunction(&lockObject)},
    {"REALUnlockObject", pluginFunction(&unlockObject)},
    {"REALLockString", pluginFunction(&lockString)},
    {"REALUnlockString", pluginFunction(&unlockString)},
    {"newMemoryBlock", pluginFunction(&newMemoryBlock)},
    {"memoryBlockGetPtr", pluginFunction(&memoryBlockGetPtr)},
    {"memoryBlockGetSize", pluginFunction(&memoryBlockGetSize)},
    {"memoryBlockSetExternalData", pluginFunction(&memoryBlockSetExternalData)},
    {"PtrToMemoryBlock", pluginFunction(&ptrToMemoryBlock)},
    {"REALYieldToRB", pluginFunction(&yieldToHost)},
};

// Properties.

struct FoundProperty {
    // The class record that declares the property; its dataOffset locates a field.
    const PluginPropertyRecord* property = nullptr;
    const PluginClassRecord* owner = nullptr;
};

// Searches the most derived class first, so a subclass property hides a same-named one in a super.
// Names match ignoring case; host classes declare none.
FoundProperty findProperty(REALobject object, const QByteArray& name) {
    if (!object) return {};
    for (const HostClass* c = classOf(object); c; c = c->super) {
        if (!c->record) continue;
        for (intptr_t i = 0; i < c->record->propertyCount; ++i) {
            const PluginPropertyRecord& property = c->record->properties[i];
            if (name.compare(property.name, Qt::CaseInsensitive) == 0) return {&property, c->record};
        }
    }
    return {};
}

// A field is copied with memcpy from its offset; otherwise the getter is called with the
// property's parameter.
template <typename T>
T readProperty(REALobject object, const FoundProperty& found) {
    const PluginPropertyRecord& p = *found.property;
    if (p.getter == pluginFieldAccess()) {
        T value;
        std::memcpy(&value, instanceData(object, found.owner) + p.parameter, sizeof(T));
        return value;
    }
    return reinterpret_cast<T (*)(REALobject, intptr_t)>(p.getter)(object, p.parameter);
}

// False for a read-only property, with nothing written.
template <typename T>
bool writeProperty(REALobject object, const FoundProperty& found, T value) {
    const PluginPropertyRecord& p = *found.property;
    if (!p.setter) return false;
    if (p.setter == pluginFieldAccess())
        std::memcpy(instanceData(object, found.owner) + p.parameter, &value, sizeof(T));
    else
        reinterpret_cast<void (*)(REALobject, intptr_t, T)>(p.setter)(object, p.parameter, value);
    return true;
}

// Empty when nothing was found, so the type checks below fall through to nothing.
QByteArray typeOf(const FoundProperty& found) {
    return found.property ? QByteArray(found.property->type) : QByteArray();
}

}  // namespace

// Reference handles.

template <> void HostReference<PluginStringRecord>::lock(PluginStringRecord* record) { lockString(record); }
template <> void HostReference<PluginStringRecord>::unlock(PluginStringRecord* record) { unlockString(record); }
template <> void HostReference<PluginObjectRecord>::lock(PluginObjectRecord* record) { lockObject(record); }
template <> void HostReference<PluginObjectRecord>::unlock(PluginObjectRecord* record) { unlockObject(record); }

StringRef StringRef::fromBytes(const QByteArray& bytes, uint32_t encoding) {
    return StringRef(newString(bytes.constData(), bytes.size(), encoding));
}

StringRef StringRef::fromText(const QString& text) { return fromBytes(text.toUtf8(), kEncodingUTF8); }

QByteArray StringRef::bytes() const { return stringBytes(get()); }
uint32_t StringRef::encoding() const { return getStringEncoding(get()); }

// Decodes in the string's own encoding; where that gives no value, the bytes are read as UTF-8.
QString StringRef::text() const {
    return decodeText(bytes(), encoding()).value_or(QString::fromUtf8(bytes()));
}

// The host.

PluginHost& PluginHost::instance() {
    static PluginHost host;
    return host;
}

QString PluginHost::libraryFileName() { return QStringLiteral("libQRX-Plugins.so"); }

// The program's folder is read from /proc/self/exe; if that link cannot be read, Qt's application
// folder is used.
Outcome<void> PluginHost::loadPlugins() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const QString folder = failed ? QCoreApplication::applicationDirPath()
                                  : QString::fromStdString(program.parent_path().string());
    return load(QDir(folder).filePath(libraryFileName()));
}

// The absolute path is the key, so a path loaded before returns done without calling the entry
// point again.
Outcome<void> PluginHost::load(const QString& libraryPath) {
    const QString path = QFileInfo(libraryPath).absoluteFilePath();
    Registry& r = registry();
    if (r.libraries.count(path)) return {};
    // RTLD_NOW resolves all symbols here, so a missing one fails the load instead of a later call;
    // RTLD_LOCAL keeps the library's symbols out of other lookups.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return Failure{"The plug-in library could not be loaded", QString::fromLocal8Bit(dlerror())};
    auto* entry = reinterpret_cast<PluginMainFunction*>(dlsym(handle, kPluginMainName));
    // Without the entry point, the library is closed and the failure names the path and the entry.
    if (!entry) {
        dlclose(handle);
        return Failure{QStringLiteral("The plug-in library %1 has no entry point %2.").arg(path, kPluginMainName), {}};
    }
    // The library's records stay in use for the life of the process: it is never unloaded.
    r.libraries.emplace(path, handle);
    // The entry point gets lookupService and registers its classes and methods through it.
    entry(&PluginHost::lookupService);
    return {};
}

// The host's own table is searched first, then the file services; the first match wins.
PluginFunction PluginHost::lookupService(const char* serviceName) {
    if (!serviceName) return nullptr;
    for (const std::span<const NamedService> table : {std::span<const NamedService>(services), fileServices()})
        for (const NamedService& service : table)
            if (std::strcmp(service.name, serviceName) == 0) return service.function;
    return nullptr;
}

// Only an exact, case-sensitive declaration matches.
PluginFunction PluginHost::lookupMethod(const QByteArray& declaration) const {
    const auto& methods = registry().methods;
    const auto found = methods.find(declaration);
    return found == methods.end() ? nullptr : found->second->function;
}

// Walks from the class up through its supers. At each level the class's own methods come before
// its extensions, so a subclass's method hides a super's. Class names ignore case; declarations
// must match exactly.
PluginFunction PluginHost::lookupClassMethod(const QByteArray& className, const QByteArray& declaration) const {
    for (const HostClass* c = registry().findClass(className); c; c = c->super) {
        for (intptr_t i = 0; c->record && i < c->record->methodCount; ++i)
            if (declaration == c->record->methods[i].declaration) return c->record->methods[i].function;
        for (const PluginMethodRecord* method : c->extensionMethods)
            if (declaration == method->declaration) return method->function;
    }
    return nullptr;
}

bool PluginHost::hasClass(const QByteArray& className) const { return registry().findClass(className); }

// In registration order; a duplicate declaration appears once.
QList<QByteArray> PluginHost::methodDeclarations() const {
    return QList<QByteArray>(registry().methodOrder.begin(), registry().methodOrder.end());
}

// Plug-in classes in registration order; the host's three classes are left out.
QList<QByteArray> PluginHost::pluginClassNames() const {
    QList<QByteArray> names;
    for (const HostClass* cls : registry().pluginClasses) names.append(cls->name);
    return names;
}

QList<QByteArray> PluginHost::extensionDeclarations(const QByteArray& className) const {
    QList<QByteArray> declarations;
    if (const HostClass* cls = registry().findClass(className))
        for (const PluginMethodRecord* method : cls->extensionMethods) declarations.append(method->declaration);
    return declarations;
}

ObjectRef PluginHost::newInstance(const QByteArray& className) const {
    return ObjectRef(newInstanceService(className.constData()));
}

// Ignores case and walks the whole chain, so a plug-in subclass of MemoryBlock is a "memoryblock"
// too.
bool PluginHost::isA(REALobject object, const QByteArray& className) const {
    if (!object) return false;
    for (const HostClass* c = classOf(object); c; c = c->super)
        if (c->name.compare(className, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A nil instance is returned as it is. The new object's path is still null, so nothing is
// replaced.
ObjectRef PluginHost::newFolderItem(const QString& path) const {
    ObjectRef item = newInstance("FolderItem");
    if (item.isNil()) return item;
    const QByteArray encoded = QFile::encodeName(path);
    auto* record = reinterpret_cast<FolderItemRecord*>(item.get());
    record->path = new char[static_cast<std::size_t>(encoded.size()) + 1];
    // Copies size + 1 bytes, taking the NUL that ends constData, so the path is a C string.
    std::memcpy(record->path, encoded.constData(), static_cast<std::size_t>(encoded.size()) + 1);
    return item;
}

QString PluginHost::folderItemPath(REALobject folderItem) const {
    if (kindOf(folderItem) != ObjectKind::FolderItem) return {};
    const char* path = reinterpret_cast<FolderItemRecord*>(folderItem)->path;
    return path ? QFile::decodeName(path) : QString();
}

// Converts by the property's type: Integer, Boolean, Double and Color as numbers, String as text.
// An unknown name or type gives an invalid QVariant.
QVariant PluginHost::property(REALobject object, const QByteArray& name) const {
    const FoundProperty found = findProperty(object, name);
    const QByteArray type = typeOf(found);
    if (type == "Integer") return readProperty<PluginInteger>(object, found);
    if (type == "Boolean") {
        // A Boolean field is read as its byte, so that any nonzero byte reads as true.
        if (found.property->getter == pluginFieldAccess()) return readProperty<uint8_t>(object, found) != 0;
        return readProperty<bool>(object, found);
    }
    if (type == "Double") return readProperty<double>(object, found);
    if (type == "Color") return readProperty<uint32_t>(object, found);
    // Goes through stringProperty so the string's reference is taken and released properly.
    if (type == "String") return stringProperty(object, name).text();
    return {};
}

StringRef PluginHost::stringProperty(REALobject object, const QByteArray& name) const {
    const FoundProperty found = findProperty(object, name);
    if (typeOf(found) != "String") return {};
    const auto string = readProperty<REALstring>(object, found);
    // A field is read with a reference of our own; a getter hands one over.
    if (found.property->getter == pluginFieldAccess()) lockString(string);
    return StringRef(string);
}

// False for an unknown property, a value that does not convert, a number out of range or a
// read-only property. Integer takes -2147483648 to 2147483647, so 3000000000 is refused; Color
// takes 0 to 4294967295.
bool PluginHost::setProperty(REALobject object, const QByteArray& name, const QVariant& value) const {
    const FoundProperty found = findProperty(object, name);
    const QByteArray type = typeOf(found);
    bool converted = false;
    if (type == "Integer") {
        const qlonglong number = value.toLongLong(&converted);
        return converted && number >= INT32_MIN && number <= INT32_MAX &&
               writeProperty<PluginInteger>(object, found, static_cast<PluginInteger>(number));
    }
    // Any value is accepted; toBool decides it.
    if (type == "Boolean") return writeProperty<bool>(object, found, value.toBool());
    if (type == "Double") {
        const double number = value.toDouble(&converted);
        return converted && writeProperty<double>(object, found, number);
    }
    if (type == "Color") {
        const qulonglong number = value.toULongLong(&converted);
        return converted && number <= UINT32_MAX && writeProperty<uint32_t>(object, found, static_cast<uint32_t>(number));
    }
    // The text is stored as UTF-8 bytes marked UTF-8.
    if (type == "String") return setStringProperty(object, name, StringRef::fromText(value.toString()));
    return false;
}

bool PluginHost::setStringProperty(REALobject object, const QByteArray& name, const StringRef& value) const {
    const FoundProperty found = findProperty(object, name);
    // A non-String or read-only property is refused.
    if (typeOf(found) != "String" || !found.property->setter) return false;
    if (found.property->setter != pluginFieldAccess())
        return writeProperty<REALstring>(object, found, value.get());
    // A string field holds one reference of its own.
    REALstring old = readProperty<REALstring>(object, found);
    // The new string is locked before the old one is unlocked, so setting the string the field
    // already holds never frees it in between.
    lockString(value.get());
    writeProperty<REALstring>(object, found, value.get());
    unlockString(old);
    return true;
}

QString PluginHost::systemFontName() const {
    // The plug-in's global method with this exact declaration; without it, the name is empty.
    const PluginFunction method = lookupMethod("SystemFontQRX as string");
    if (!method) return {};
    return StringRef(reinterpret_cast<REALstring (*)()>(method)()).text();
}

intptr_t PluginHost::liveStrings() { return registry().liveStrings; }
intptr_t PluginHost::liveObjects() { return registry().liveObjects; }
