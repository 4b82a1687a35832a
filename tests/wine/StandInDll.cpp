// A stand-in for the vendor's MCP2221DLL-UM_x86.dll, for the Windows tests only and never
// shipped: the 53 functions, exported with the calling convention DllLibrary expects, each
// noted by the tests' RecordingLibrary and handed on to a simulated chip.
//
// Built several ways (tests/wine/CMakeLists.txt):
// - plain: every function exported by its plain name, with the calling convention that
//   BRIDGE_DLL_CALL names (__stdcall or __cdecl);
// - without one function: STAND_IN_LEAVE_OUT_<Name> defined as "~,1" leaves that export out;
// - decorated (STAND_IN_DECORATED, stdcall only): every function exported only as
//   "_Name@bytes", the form stdcall functions of a Microsoft-built DLL take without a .def file;
// - STAND_IN_NEEDS_MISSING: imports a function of MissingDependency.dll, which is not shipped;
// - STAND_IN_REFUSE_START: its DllMain refuses to be loaded.
//
// Two exports of its own let the test program see inside: StandInTakeLog gives the calls noted
// since the last take, StandInAnswerWith makes every function answer a fixed result.

#include "StandInClock.h"
#include "simulator/SimulatedChip.h"
#include "doubles/RecordingLibrary.h"
#include "wrapper/BridgeFunctions.h"

#include <windows.h>

#include <cstdint>
#include <string>

#ifndef BRIDGE_DLL_CALL
#error "BRIDGE_DLL_CALL must name the calling convention of the exports (__stdcall or __cdecl)"
#endif

namespace {

SimulatedChip chip(standInClock());
// Buffers by their addresses: the test program notes its calls the same way and compares.
RecordingLibrary recorder = [] {
    RecordingLibrary library(chip);
    library.buffersByAddress = true;
    return library;
}();

} // namespace

// STAND_IN_LEFT_OUT(Name) is 1 when STAND_IN_LEAVE_OUT_Name is defined as "~,1", else 0.
#define STAND_IN_SECOND(first, second, ...) second
#define STAND_IN_PROBE(...) STAND_IN_SECOND(__VA_ARGS__, 0, ~)
#define STAND_IN_LEFT_OUT(name) STAND_IN_PROBE(STAND_IN_LEAVE_OUT_##name)
#define STAND_IN_CAT(a, b) STAND_IN_CAT_(a, b)
#define STAND_IN_CAT_(a, b) a##b

#ifdef STAND_IN_DECORATED
// The stdcall symbol of Name is "_Name@bytes", four bytes per argument; a linker directive
// exports it under that very name (the linker takes names without the leading underscore).
#define STAND_IN_BYTES_0 "0"
#define STAND_IN_BYTES_1 "4"
#define STAND_IN_BYTES_2 "8"
#define STAND_IN_BYTES_3 "12"
#define STAND_IN_BYTES_4 "16"
#define STAND_IN_EXPORT(name)
#define STAND_IN_DIRECTIVE(name, arity)                                                                                \
    __asm__(".section .drectve\n\t.ascii \" -export:_" #name "@" STAND_IN_BYTES_##arity                                \
            "=" #name "@" STAND_IN_BYTES_##arity "\"\n\t.text");
#else
#define STAND_IN_EXPORT_0 __declspec(dllexport)
#define STAND_IN_EXPORT_1
#define STAND_IN_EXPORT(name) STAND_IN_CAT(STAND_IN_EXPORT_, STAND_IN_LEFT_OUT(name))
#define STAND_IN_DIRECTIVE(name, arity)
#endif

#define STAND_IN_FUNCTION(name, arity, types)                                                                          \
    extern "C" STAND_IN_EXPORT(name) int32_t BRIDGE_DLL_CALL name(BRIDGE_PARAMS(arity, types))                         \
    {                                                                                                                  \
        return recorder.name(BRIDGE_ARGS(arity));                                                                      \
    }                                                                                                                  \
    STAND_IN_DIRECTIVE(name, arity)
BRIDGE_LIBRARY_FUNCTIONS(STAND_IN_FUNCTION)
#undef STAND_IN_FUNCTION

// The calls noted since the last take, one line each; the text lives until the next take.
extern "C" __declspec(dllexport) const char* StandInTakeLog()
{
    static std::string taken;
    taken = recorder.takeLog();
    return taken.c_str();
}

// enabled != 0: every function answers `value` and leaves the chip alone; 0: back to the chip.
extern "C" __declspec(dllexport) void StandInAnswerWith(int32_t enabled, int32_t value)
{
    recorder.answer = enabled ? std::optional<int32_t>(value) : std::nullopt;
}

#ifdef STAND_IN_NEEDS_MISSING
extern "C" __declspec(dllimport) int32_t MissingDependencyAnswer();
extern "C" __declspec(dllexport) int32_t StandInUsesMissingDependency()
{
    return MissingDependencyAnswer();
}
#endif

#ifdef STAND_IN_REFUSE_START
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}
#endif
