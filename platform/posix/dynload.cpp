#include "platform/dynload.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/time.h"

namespace zembrix::platform {
namespace {

// Windows adds ".dll" to a name without an extension; the loader's libraries here end in ".so".
constexpr char kLibraryExtension[] = ".so";

// Handles this seam gave out, with the loads it still holds on each. The loader crashes on a
// handle it never made, so GetProcAddress and FreeLibrary check it here first.
class ModuleTable {
 public:
  void Add(void* handle, bool counted) {
    std::lock_guard<std::mutex> guard(lock_);
    int& loads = loads_[handle];
    if (counted) ++loads;
  }

  bool Known(void* handle) {
    std::lock_guard<std::mutex> guard(lock_);
    return loads_.count(handle) != 0;
  }

  // True when the handle is known; *release tells whether a load of ours is to be given back.
  bool Drop(void* handle, bool* release) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = loads_.find(handle);
    if (it == loads_.end()) return false;
    *release = it->second > 0;
    if (*release) --it->second;
    return true;
  }

 private:
  std::mutex lock_;
  std::unordered_map<void*, int> loads_;
};

ModuleTable& Modules() {
  static ModuleTable* table = new ModuleTable;  // outlives static destructors that free modules
  return *table;
}

bool HasFolder(const std::string& name) {
  return name.find_first_of("\\/") != std::string::npos ||
         (name.size() >= 2 && name[1] == ':');
}

// The extension rule: "name" -> "name.so", "name." -> "name", "name.ext" stays.
std::string WithExtension(std::string name) {
  std::size_t folder = name.find_last_of("\\/");
  std::size_t base = folder == std::string::npos ? 0 : folder + 1;
  if (name.size() > base && name.back() == '.') {
    name.pop_back();
    return name;
  }
  if (name.find('.', base) == std::string::npos) name += kLibraryExtension;
  return name;
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::string();
  std::string path(buffer, static_cast<std::size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1);
}

// The folder of the system's C library: where Windows keeps kernel32, System32.
const std::string& SystemFolder() {
  static const std::string folder = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &info) == 0 ||
        info.dli_fname == nullptr) {
      return std::string();
    }
    char resolved[PATH_MAX];
    const std::string path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }();
  return folder;
}

// "X:\..." or "\\server\...": a path that names its folder whatever the current one is.
bool IsFullWindowsPath(const std::string& name) {
  if (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return true;
  return name.size() >= 2 && (name[0] == '\\' || name[0] == '/') && (name[1] == '\\' || name[1] == '/');
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasElfMagic(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  ssize_t got = read(fd, magic, sizeof magic);
  close(fd);
  return got == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

HMODULE Open(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // As Windows reports them: a file that is no library, an import the library needs that
    // nothing provides, or else a library (or one it needs) that is not there.
    const char* reason = dlerror();
    DWORD error = ERROR_MOD_NOT_FOUND;
    if (IsRegularFile(path) && !HasElfMagic(path)) {
      error = ERROR_BAD_EXE_FORMAT;
    } else if (reason != nullptr && std::strstr(reason, "undefined symbol") != nullptr) {
      error = ERROR_PROC_NOT_FOUND;
    }
    SetLastError(error);
    return nullptr;
  }
  Modules().Add(handle, true);
  return static_cast<HMODULE>(handle);
}

void* ProgramHandle() {
  static void* program = dlopen(nullptr, RTLD_LAZY);  // never closed
  return program;
}

std::string ProgramPath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

bool ModulePath(HMODULE module, std::string* path) {
  void* handle = module == nullptr ? ProgramHandle() : static_cast<void*>(module);
  if (module != nullptr && !Modules().Known(handle)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  link_map* map = nullptr;
  if (handle == ProgramHandle() || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
      map->l_name == nullptr || map->l_name[0] == '\0') {
    *path = ProgramPath();
  } else {
    char resolved[PATH_MAX];
    *path = realpath(map->l_name, resolved) != nullptr ? resolved : map->l_name;
  }
  if (path->empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  return true;
}

// This library stands where kernel32 stands on Windows: that name loads it, and the functions the
// system looks up by name there resolve through this table (the seam's functions have C++ names
// for the loader).
struct KernelExport {
  const char* name;
  FARPROC function;
};

// void (*)() is the generic function pointer type the casts may pass through.
template <typename Fn>
FARPROC AsFarProc(Fn* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

const KernelExport kKernelExports[] = {
    {"InitializeCriticalSectionAndSpinCount", AsFarProc(&InitializeCriticalSectionAndSpinCount)},
    {"GetTickCount64", AsFarProc(&GetTickCount64)},
};

bool IsKernelName(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return name == "kernel32" || name == "kernel32.dll" || name == "kernel32.";
}

void* PlatformHandle() {
  static void* platform = [] {
    Dl_info info{};
    void* handle = nullptr;
    if (dladdr(reinterpret_cast<void*>(&PlatformHandle), &info) != 0 && info.dli_fname != nullptr) {
      handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);  // kept: the seam never unloads
    }
    return handle;
  }();
  if (platform != nullptr) Modules().Add(platform, false);
  return platform;
}

template <typename Char>
DWORD CopyOut(const std::basic_string<Char>& text, Char* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (text.size() >= size) {
    std::copy(text.begin(), text.begin() + (size - 1), buffer);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}

}  // namespace
}  // namespace zembrix::platform

using namespace zembrix::platform;

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (IsKernelName(fileName)) {
    if (void* platform = PlatformHandle()) return static_cast<HMODULE>(platform);
  }
  std::string name = WithExtension(fileName);
  if (HasFolder(name)) {
    std::string posix = ToPosixPath(name);
    if (posix.empty()) return nullptr;
    return Open(posix);
  }
  // Windows looks in the program's folder first; then the loader's own search.
  std::string beside = ExecutableFolder() + name;
  if (IsRegularFile(beside)) return Open(beside);
  return Open(name);
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
  if (flags == 0 && file == nullptr) return LoadLibraryA(fileName);
  if (fileName == nullptr || fileName[0] == '\0' || file != nullptr ||
      flags != LOAD_LIBRARY_SEARCH_SYSTEM32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (IsKernelName(fileName)) {
    if (void* platform = PlatformHandle()) return static_cast<HMODULE>(platform);
  }
  std::string name = WithExtension(fileName);
  if (HasFolder(name)) {
    if (!IsFullWindowsPath(name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    std::string posix = ToPosixPath(name);
    if (posix.empty()) return nullptr;
    return Open(posix);
  }
  const std::string& folder = SystemFolder();
  if (folder.empty() || !IsRegularFile(folder + name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return Open(folder + name);
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
  std::string utf8;
  if (fileName == nullptr || !Utf16ToUtf8(fileName, &utf8)) {
    SetLastError(fileName == nullptr ? ERROR_INVALID_PARAMETER : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return LoadLibraryA(utf8.c_str());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (module == nullptr || !Modules().Known(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Ordinals (a number in the low word in place of a name) are a Windows export form only.
  if (reinterpret_cast<std::uintptr_t>(procName) < 0x10000u) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (module == PlatformHandle()) {
    for (const KernelExport& row : kKernelExports) {
      if (std::strcmp(row.name, procName) == 0) return row.function;
    }
  }
  dlerror();
  void* symbol = dlsym(module, procName);
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  bool release = false;
  if (module == nullptr || !Modules().Drop(module, &release)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (release) dlclose(module);
  return TRUE;
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module) {
  constexpr DWORD kKnown = GET_MODULE_HANDLE_EX_FLAG_PIN |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                           GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
  if (module == nullptr || (flags & ~kKnown) != 0 ||
      ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) &&
       (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))) {
    if (module != nullptr) *module = nullptr;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  // A pinned module is never unloaded; the loader's own count keeps it, we hold no load.
  bool counted = (flags & (GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                           GET_MODULE_HANDLE_EX_FLAG_PIN)) == 0;
  std::string path;
  if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(moduleName, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    link_map* programMap = nullptr;
    dlinfo(ProgramHandle(), RTLD_DI_LINKMAP, &programMap);
    if (map == programMap || map->l_name == nullptr || map->l_name[0] == '\0') {
      *module = static_cast<HMODULE>(ProgramHandle());
      Modules().Add(ProgramHandle(), false);
      return TRUE;
    }
    path = map->l_name;
  } else if (moduleName == nullptr) {
    *module = static_cast<HMODULE>(ProgramHandle());
    Modules().Add(ProgramHandle(), false);
    return TRUE;
  } else if (IsKernelName(moduleName) && PlatformHandle() != nullptr) {
    *module = static_cast<HMODULE>(PlatformHandle());
    return TRUE;
  } else {
    path = WithExtension(moduleName);
    if (HasFolder(path)) path = ToPosixPath(path);
  }
  int mode = RTLD_LAZY | RTLD_NOLOAD | ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) ? RTLD_NODELETE : 0);
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), mode);
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (!counted) dlclose(handle);  // the module stays loaded by whoever loaded it
  Modules().Add(handle, counted);
  *module = static_cast<HMODULE>(handle);
  return TRUE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string path;
  if (!ModulePath(module, &path)) return 0;
  return CopyOut(ToWindowsPath(path), fileName, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  std::string path;
  if (!ModulePath(module, &path)) return 0;
  return CopyOut(ToWindowsPathW(path), fileName, size);
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, moduleName, &module);
  return module;
}
