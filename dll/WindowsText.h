#pragma once

// Small Windows helpers shared by the vendor backend and its Windows tests.

#include <string>

namespace windowstext {

// UTF-16 to UTF-8.
std::string narrow(const std::wstring& text);

// The full path of a loaded module; nullptr gives the program's own.
std::wstring modulePath(void* module);

// The system folder (System32, or SysWOW64 for a 32-bit program on 64-bit Windows).
std::wstring systemFolder();

// The system's own text for an error code, without the trailing full stop and line break; a
// "%1" in it names `file`.
std::string errorText(unsigned long code, const std::wstring& file = {});

} // namespace windowstext
