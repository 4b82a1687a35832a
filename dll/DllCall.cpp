#include "DllCall.h"

#if BRIDGE_DLL_CALL_THUNK

// int32_t bridgeCallEitherConvention(function, slots, count), itself __cdecl:
//   save the stack pointer in esi (kept across calls by both conventions), make room for the
//   arguments so that the stack is 16-byte aligned at the call, push slots[count-1] .. slots[0],
//   call, and restore the saved stack pointer, however much the callee popped.
#if defined(__GNUC__)
#define BRIDGE_TEXT(x) BRIDGE_TEXT_(x)
#define BRIDGE_TEXT_(x) #x
#define BRIDGE_THUNK_SYMBOL BRIDGE_TEXT(__USER_LABEL_PREFIX__) "bridgeCallEitherConvention"
__asm__(".text\n"
        ".p2align 4\n"
        ".globl " BRIDGE_THUNK_SYMBOL "\n" BRIDGE_THUNK_SYMBOL ":\n"
        "    pushl %ebp\n"
        "    movl  %esp, %ebp\n"
        "    pushl %esi\n"
        "    movl  %esp, %esi\n"
        "    movl  16(%ebp), %ecx\n"
        "    movl  12(%ebp), %edx\n"
        "    leal  0(,%ecx,4), %eax\n"
        "    subl  %eax, %esp\n"
        "    andl  $-16, %esp\n"
        "    addl  %eax, %esp\n"
        "1:  testl %ecx, %ecx\n"
        "    jz    2f\n"
        "    decl  %ecx\n"
        "    pushl (%edx,%ecx,4)\n"
        "    jmp   1b\n"
        "2:  call  *8(%ebp)\n"
        "    movl  %esi, %esp\n"
        "    popl  %esi\n"
        "    popl  %ebp\n"
        "    ret\n");
#elif defined(_MSC_VER)
extern "C" __declspec(naked) int32_t bridgeCallEitherConvention(const void*, const uint32_t*, uint32_t)
{
    __asm {
        push ebp
        mov  ebp, esp
        push esi
        mov  esi, esp
        mov  ecx, [ebp + 16]
        mov  edx, [ebp + 12]
        lea  eax, [ecx * 4]
        sub  esp, eax
        and  esp, -16
        add  esp, eax
    next_slot:
        test ecx, ecx
        jz   call_it
        dec  ecx
        push dword ptr [edx + ecx * 4]
        jmp  next_slot
    call_it:
        call dword ptr [ebp + 8]
        mov  esp, esi
        pop  esi
        pop  ebp
        ret
    }
}
#else
#error "No call thunk for this compiler on 32-bit x86"
#endif

#endif
