// gdi_format.cpp: wsprintfW, bounded like the system's to 1024 wide characters with the zero.
// Directives: %d %i %u %x %X %s (wide) %c %%, flags '-' and '0', a width, a precision, and the
// size prefixes 'l' and 'h' (accepted; every integer is 32 bits here).
#include <windows.h>

#include <cstdarg>
#include <cstdint>

namespace {

constexpr int kLimit = 1024; // wide characters, the terminating zero included

struct Out {
    LPWSTR buffer;
    int length = 0;
    void Put(WCHAR c) {
        if (length < kLimit - 1) {
            buffer[length++] = c;
        }
    }
    void Repeat(WCHAR c, int n) {
        for (int i = 0; i < n; ++i) {
            Put(c);
        }
    }
};

int Length(LPCWSTR s, int precision) {
    int n = 0;
    while (s[n] != 0 && (precision < 0 || n < precision)) {
        ++n;
    }
    return n;
}

void PutPadded(Out& out, LPCWSTR text, int n, int width, bool left) {
    if (!left) {
        out.Repeat(u' ', width - n);
    }
    for (int i = 0; i < n; ++i) {
        out.Put(text[i]);
    }
    if (left) {
        out.Repeat(u' ', width - n);
    }
}

void PutNumber(Out& out, std::uint32_t magnitude, bool negative, unsigned base, bool upper,
               int width, int precision, bool left, bool zero) {
    WCHAR digits[16];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = static_cast<WCHAR>(set[magnitude % base]);
        magnitude /= base;
    } while (magnitude != 0);
    const int minDigits = precision > n ? precision : n;
    const int size = minDigits + (negative ? 1 : 0);
    if (!left && !(zero && precision < 0)) {
        out.Repeat(u' ', width - size);
    }
    if (negative) {
        out.Put(u'-');
    }
    if (!left && zero && precision < 0) {
        out.Repeat(u'0', width - size);
    }
    out.Repeat(u'0', minDigits - n);
    while (n > 0) {
        out.Put(digits[--n]);
    }
    if (left) {
        out.Repeat(u' ', width - size);
    }
}

} // namespace

// Called by the full repaint for the two labels of the status row.
extern "C" int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    if (buffer == nullptr) {
        return 0;
    }
    Out out{buffer};
    if (format == nullptr) {
        buffer[0] = 0;
        return 0;
    }
    va_list args;
    va_start(args, format);
    for (const WCHAR* p = format; *p != 0; ++p) {
        if (*p != u'%') {
            out.Put(*p);
            continue;
        }
        const WCHAR* start = p++;
        bool left = false, zero = false;
        for (; *p == u'-' || *p == u'0'; ++p) {
            (*p == u'-' ? left : zero) = true;
        }
        int width = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) {
            width = width < 10000 ? width * 10 + (*p - u'0') : width;
        }
        int precision = -1;
        if (*p == u'.') {
            precision = 0;
            for (++p; *p >= u'0' && *p <= u'9'; ++p) {
                precision = precision < 10000 ? precision * 10 + (*p - u'0') : precision;
            }
        }
        while (*p == u'l' || *p == u'h') {
            ++p;
        }
        switch (*p) {
        case u'd':
        case u'i': {
            const int v = va_arg(args, int);
            const std::uint32_t mag =
                v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
            PutNumber(out, mag, v < 0, 10, false, width, precision, left, zero);
            break;
        }
        case u'u':
            PutNumber(out, va_arg(args, unsigned), false, 10, false, width, precision, left, zero);
            break;
        case u'x':
        case u'X':
            PutNumber(out, va_arg(args, unsigned), false, 16, *p == u'X', width, precision, left,
                      zero);
            break;
        case u's': {
            LPCWSTR s = va_arg(args, LPCWSTR);
            if (s == nullptr) {
                s = u"(null)";
            }
            PutPadded(out, s, Length(s, precision), width, left);
            break;
        }
        case u'c': {
            const WCHAR c = static_cast<WCHAR>(va_arg(args, int));
            PutPadded(out, &c, 1, width, left);
            break;
        }
        case u'%':
            out.Put(u'%');
            break;
        case 0:
            // A lone '%' at the end: shown as written.
            for (const WCHAR* q = start; q < p; ++q) {
                out.Put(*q);
            }
            --p;
            break;
        default:
            // An unknown directive is shown as written, and takes no argument.
            for (const WCHAR* q = start; q <= p; ++q) {
                out.Put(*q);
            }
            break;
        }
    }
    va_end(args);
    buffer[out.length] = 0;
    return out.length;
}
