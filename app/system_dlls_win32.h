// Where the program's DLLs and their functions come from: the system's folder
// only, never the program's own folder or the current one, where a downloaded
// file may lie.
#pragma once
#include <windows.h>

// Takes the program's folder and the current folder out of the DLL search of
// this process, as far as the system allows. Called first thing at start.
void KeepDllSearchToSystem();

// A DLL of the system's own folder, by its full path; null when the system has
// none of that name. `name` is a file name such as L"dwmapi.dll".
HMODULE LoadSystemDll(const wchar_t* name);

// A function of a DLL already loaded (kernel32, user32) that older systems
// lack, looked up at run time so that the program still starts there; null when
// this system has none.
template <class Function> Function LoadedFunction(const wchar_t* module, const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}
template <class Function> Function Kernel32Function(const char* name) {
    return LoadedFunction<Function>(L"kernel32.dll", name);
}

// A system DLL that older systems lack (dwmapi, shcore), loaded from the
// system's folder at the first function asked of it and kept for the process's
// life, so that it is not among the handles that leak checks count.
class SystemDll {
  public:
    explicit constexpr SystemDll(const wchar_t* name) : name_(name) {}
    ~SystemDll() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    SystemDll(const SystemDll&) = delete;
    SystemDll& operator=(const SystemDll&) = delete;
    // Null when the system has no such DLL or function.
    template <class Function> Function Find(const char* name) {
        if (!looked_) {
            looked_ = true;
            module_ = LoadSystemDll(name_);
        }
        return module_ == nullptr ? nullptr
                                  : reinterpret_cast<Function>(
                                        reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

  private:
    const wchar_t* name_;
    HMODULE module_ = nullptr;
    bool looked_ = false;
};
