// A DLL that one stand-in imports from and that is never put beside it: loading that stand-in
// fails because this DLL cannot be found.

#include <cstdint>

extern "C" __declspec(dllexport) int32_t MissingDependencyAnswer()
{
    return 0;
}
