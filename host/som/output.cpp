/*
 * Defines the runtime's replaceable hooks for errors and character output, with their defaults,
 * and a printf-style function that formats the whole text in memory before passing it to the
 * output hook.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "som/som.h"
#include "spy/spy.h"

namespace {

// The runtime treats every error it reports as fatal unless a host replaces the hook.
void DefaultError(int code, PCSZ fileName, int lineNum)
{
    std::fprintf(stderr, "object runtime error %d in %s, line %d\n", code,
                 fileName ? fileName : "?", lineNum);
    std::exit(EXIT_FAILURE);
}

int DefaultOutChar(char c)
{
    return std::fputc(c, stdout) == EOF ? 0 : 1;
}

} // namespace

extern "C" {

somTD_SOMError SOMError = DefaultError;
somTD_SOMOutCharRoutine SOMOutCharRoutine = DefaultOutChar;
LONG SOM_TraceLevel = 0;

int somPrintf(PCSZ format, ...)
{
    va_list ap;
    va_start(ap, format);
    // The measuring pass uses up its argument list, so it gets a copy and the real pass keeps the
    // original.
    va_list copy;
    va_copy(copy, ap);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(ap);
        return 0;
    }
    // For "abc" the length is 3 and the buffer 4; pop_back later drops the terminator so the hook
    // does not receive it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, ap);
    va_end(ap);
    text.pop_back();
    spy::Note("somPrintf", {spy::Text(text.c_str())});
    for (char c : text)
        SOMOutCharRoutine(c);
    return length;
}

} // extern "C"
