// The one printf-style formatter with Microsoft's rules for strings and
// characters. Numbers go through the C library's snprintf one conversion at a
// time; the output grows as needed, so nothing is ever cut.
#include "tvr_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One parsed conversion: flags, width, precision, length and type.
struct Spec {
  std::string flags;
  bool hasWidth = false;
  int width = 0;
  bool hasPrecision = false;
  int precision = 0;
  enum Length { kNone, kHH, kH, kL, kLL, kBigL, kJ, kZ, kT, kPtr, kI32, kI64, kW } length = kNone;
  char conv = 0;
};

// Characters of a format, read as code points whatever its width.
template <typename Ch>
struct FormatReader {
  const Ch* p;
  bool done() const { return *p == 0; }
  unsigned long peek() const { return static_cast<unsigned long>(static_cast<std::make_unsigned_t<Ch>>(*p)); }
  void next() { ++p; }
};

template <typename Ch>
bool IsDigit(Ch c) {
  return c >= '0' && c <= '9';
}

// Output sinks for the two widths.
struct NarrowOut {
  std::string s;
  void Ascii(const std::string& t) { s += t; }
  void Narrow(const std::string& t) { s += t; }
  void Wide(const std::wstring& t) { s += TvrWideToUtf8(t); }
  void Char(unsigned long c) {  // format character, a byte of UTF-8
    s += static_cast<char>(c);
  }
};
struct WideOut {
  std::wstring s;
  void Ascii(const std::string& t) { s.append(t.begin(), t.end()); }
  void Narrow(const std::string& t) { s += TvrUtf8ToWide(t); }
  void Wide(const std::wstring& t) { s += t; }
  void Char(unsigned long c) { s += static_cast<wchar_t>(c); }
};

// Number of leading UTF-8 bytes that hold at most `units` bytes without
// splitting a character.
size_t Utf8Prefix(const std::string& t, size_t units) {
  if (units >= t.size()) return t.size();
  size_t n = units;
  while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
  return n;
}

template <typename Str>
Str Pad(const Str& body, const Spec& spec) {
  if (!spec.hasWidth || static_cast<int>(body.size()) >= spec.width) return body;
  Str pad(static_cast<size_t>(spec.width) - body.size(), ' ');
  bool left = spec.flags.find('-') != std::string::npos;
  return left ? body + pad : pad + body;
}

// The C library's printf for one numeric conversion, measured first.
template <typename T>
std::string Snprintf(const std::string& fmt, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), fmt.c_str(), value);
  return std::string(big.data(), static_cast<size_t>(n));
}

std::string NumberFormat(const Spec& spec, const char* length) {
  std::string f = "%" + spec.flags;
  if (spec.hasWidth) f += std::to_string(spec.width);
  if (spec.hasPrecision) f += "." + std::to_string(spec.precision);
  f += length;
  f += spec.conv;
  return f;
}

// Formats with `Ch` (char or wchar_t) format characters into `Out`.
template <typename Ch, typename Out>
void Format(const Ch* format, va_list ap, Out& out) {
  const bool wideFormat = sizeof(Ch) == sizeof(wchar_t) && sizeof(wchar_t) != sizeof(char);
  if (!format) return;
  FormatReader<Ch> r{format};
  while (!r.done()) {
    unsigned long c = r.peek();
    if (c != '%') {
      out.Char(c);
      r.next();
      continue;
    }
    const Ch* start = r.p;
    r.next();
    if (r.done()) {  // lone % at the end: kept
      out.Char('%');
      break;
    }
    if (r.peek() == '%') {
      out.Char('%');
      r.next();
      continue;
    }
    Spec spec;
    // flags
    while (!r.done()) {
      unsigned long f = r.peek();
      if (f == '-' || f == '+' || f == ' ' || f == '#' || f == '0' || f == '\'') {
        spec.flags += static_cast<char>(f);
        r.next();
      } else {
        break;
      }
    }
    // width
    if (!r.done() && r.peek() == '*') {
      int w = va_arg(ap, int);
      if (w < 0) {
        spec.flags += '-';
        w = -w;
      }
      spec.hasWidth = true;
      spec.width = w;
      r.next();
    } else {
      while (!r.done() && IsDigit(r.peek())) {
        spec.hasWidth = true;
        spec.width = spec.width * 10 + static_cast<int>(r.peek() - '0');
        r.next();
      }
    }
    // precision
    if (!r.done() && r.peek() == '.') {
      r.next();
      spec.hasPrecision = true;
      if (!r.done() && r.peek() == '*') {
        int p = va_arg(ap, int);
        if (p < 0) spec.hasPrecision = false;
        else spec.precision = p;
        r.next();
      } else {
        while (!r.done() && IsDigit(r.peek())) {
          spec.precision = spec.precision * 10 + static_cast<int>(r.peek() - '0');
          r.next();
        }
      }
    }
    // length
    if (!r.done()) {
      unsigned long l = r.peek();
      if (l == 'h') {
        r.next();
        spec.length = Spec::kH;
        if (!r.done() && r.peek() == 'h') { spec.length = Spec::kHH; r.next(); }
      } else if (l == 'l') {
        r.next();
        spec.length = Spec::kL;
        if (!r.done() && r.peek() == 'l') { spec.length = Spec::kLL; r.next(); }
      } else if (l == 'L') { spec.length = Spec::kBigL; r.next(); }
      else if (l == 'q') { spec.length = Spec::kLL; r.next(); }
      else if (l == 'j') { spec.length = Spec::kJ; r.next(); }
      else if (l == 'z') { spec.length = Spec::kZ; r.next(); }
      else if (l == 't') { spec.length = Spec::kT; r.next(); }
      else if (l == 'w') { spec.length = Spec::kW; r.next(); }
      else if (l == 'I') {
        r.next();
        spec.length = Spec::kPtr;
        if (!r.done() && r.peek() == '3' && r.p[1] == '2') { spec.length = Spec::kI32; r.next(); r.next(); }
        else if (!r.done() && r.peek() == '6' && r.p[1] == '4') { spec.length = Spec::kI64; r.next(); r.next(); }
      }
    }
    if (r.done()) {  // a conversion cut short by the end: kept as written
      for (const Ch* q = start; *q; ++q) out.Char(static_cast<unsigned long>(static_cast<std::make_unsigned_t<Ch>>(*q)));
      break;
    }
    unsigned long conv = r.peek();
    r.next();
    spec.conv = static_cast<char>(conv);

    switch (conv) {
      case 's': case 'S': {
        // Which width the argument has: the "natural" one for %s, the other
        // for %S, unless a length says so.
        bool argWide;
        if (spec.length == Spec::kH) argWide = false;
        else if (spec.length == Spec::kL || spec.length == Spec::kW) argWide = true;
        else argWide = (conv == 's') == wideFormat;
        if (argWide) {
          const wchar_t* a = va_arg(ap, const wchar_t*);
          std::wstring t = a ? std::wstring(a) : std::wstring(L"(null)");
          if (spec.hasPrecision && static_cast<size_t>(spec.precision) < t.size()) t.resize(static_cast<size_t>(spec.precision));
          if (wideFormat) out.Wide(Pad(t, spec));
          else out.Narrow(Pad(TvrWideToUtf8(t), spec));
        } else {
          const char* a = va_arg(ap, const char*);
          std::string t = a ? std::string(a) : std::string("(null)");
          if (wideFormat) {
            std::wstring w = TvrUtf8ToWide(t);
            if (spec.hasPrecision && static_cast<size_t>(spec.precision) < w.size()) w.resize(static_cast<size_t>(spec.precision));
            out.Wide(Pad(w, spec));
          } else {
            if (spec.hasPrecision) t.resize(Utf8Prefix(t, static_cast<size_t>(spec.precision)));
            out.Narrow(Pad(t, spec));
          }
        }
        break;
      }
      case 'c': case 'C': {
        bool argWide;
        if (spec.length == Spec::kH) argWide = false;
        else if (spec.length == Spec::kL || spec.length == Spec::kW) argWide = true;
        else argWide = (conv == 'c') == wideFormat;
        int v = va_arg(ap, int);  // char and wchar_t arrive promoted
        std::wstring w;
        if (argWide) {
          w.assign(1, static_cast<wchar_t>(v));
        } else {
          unsigned char b = static_cast<unsigned char>(v);
          w = b < 0x80 ? std::wstring(1, static_cast<wchar_t>(b)) : std::wstring(1, static_cast<wchar_t>(0xFFFD));
        }
        if (wideFormat) out.Wide(Pad(w, spec));
        else if (!argWide) out.Narrow(Pad(std::string(1, static_cast<char>(v)), spec));
        else out.Narrow(Pad(TvrWideToUtf8(w), spec));
        break;
      }
      case 'd': case 'i': {
        switch (spec.length) {
          case Spec::kLL: case Spec::kI64: out.Ascii(Snprintf(NumberFormat(spec, "ll"), va_arg(ap, long long))); break;
          case Spec::kJ: out.Ascii(Snprintf(NumberFormat(spec, "j"), va_arg(ap, intmax_t))); break;
          case Spec::kZ: case Spec::kT: case Spec::kPtr:
            out.Ascii(Snprintf(NumberFormat(spec, "t"), va_arg(ap, std::ptrdiff_t))); break;
          case Spec::kHH: out.Ascii(Snprintf(NumberFormat(spec, "hh"), va_arg(ap, int))); break;
          case Spec::kH: out.Ascii(Snprintf(NumberFormat(spec, "h"), va_arg(ap, int))); break;
          // Windows' long is 32-bit: %ld takes an int-sized argument.
          default: out.Ascii(Snprintf(NumberFormat(spec, ""), va_arg(ap, int))); break;
        }
        break;
      }
      case 'u': case 'o': case 'x': case 'X': {
        switch (spec.length) {
          case Spec::kLL: case Spec::kI64:
            out.Ascii(Snprintf(NumberFormat(spec, "ll"), va_arg(ap, unsigned long long))); break;
          case Spec::kJ: out.Ascii(Snprintf(NumberFormat(spec, "j"), va_arg(ap, uintmax_t))); break;
          case Spec::kZ: case Spec::kT: case Spec::kPtr:
            out.Ascii(Snprintf(NumberFormat(spec, "z"), va_arg(ap, size_t))); break;
          case Spec::kHH: out.Ascii(Snprintf(NumberFormat(spec, "hh"), va_arg(ap, unsigned int))); break;
          case Spec::kH: out.Ascii(Snprintf(NumberFormat(spec, "h"), va_arg(ap, unsigned int))); break;
          default: out.Ascii(Snprintf(NumberFormat(spec, ""), va_arg(ap, unsigned int))); break;
        }
        break;
      }
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': {
        if (spec.length == Spec::kBigL) out.Ascii(Snprintf(NumberFormat(spec, "L"), va_arg(ap, long double)));
        else out.Ascii(Snprintf(NumberFormat(spec, ""), va_arg(ap, double)));
        break;
      }
      case 'p': {
        // Windows prints a pointer as upper-case hex of the pointer's width.
        uintptr_t v = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*llX", static_cast<int>(sizeof(void*) * 2), static_cast<unsigned long long>(v));
        out.Ascii(Pad(std::string(buf), spec));
        break;
      }
      case 'n':
        // Disabled, as in Microsoft's runtime: the argument is skipped, nothing is written.
        (void)va_arg(ap, void*);
        break;
      default:
        // Unknown conversion: kept as written.
        for (const Ch* q = start; q != r.p; ++q) out.Char(static_cast<unsigned long>(static_cast<std::make_unsigned_t<Ch>>(*q)));
        break;
    }
  }
}

}  // namespace

std::string TvrFormatA(const char* fmt, va_list ap) {
  NarrowOut out;
  va_list copy;
  va_copy(copy, ap);
  Format<char>(fmt, copy, out);
  va_end(copy);
  return out.s;
}

std::wstring TvrFormatW(const wchar_t* fmt, va_list ap) {
  WideOut out;
  va_list copy;
  va_copy(copy, ap);
  Format<wchar_t>(fmt, copy, out);
  va_end(copy);
  return out.s;
}
