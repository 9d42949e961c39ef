// ADS utilities: result buffers, host strings, the command line.
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "arx_internal.h"
#include "acutads.h"
#include "tvr_format.h"
#include "tvr_ui.h"

namespace tvrarx {
namespace internal {

bool SameName(const std::wstring& a, const std::wstring& b) { return Upper(a) == Upper(b); }

std::wstring Upper(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}

ACHAR* NewHostString(const std::wstring& text) {
  ACHAR* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
  if (!copy) return nullptr;
  std::wmemcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void PrintLine(const std::wstring& text) { tvrui::Print(TvrWideToUtf8(text)); }

}  // namespace internal
}  // namespace tvrarx

namespace {

// Result-buffer types whose value is a string the buffer owns: RTSTR and
// the text group codes of entity data.
bool OwnsString(int type) {
  return type == RTSTR || (type >= 0 && type <= 9) || type == 100 || type == 102 ||
         (type >= 300 && type <= 309) || (type >= 410 && type <= 419) || (type >= 430 && type <= 439) ||
         (type >= 470 && type <= 479) || type == 999 || (type >= 1000 && type <= 1003) ||
         (type >= 1005 && type <= 1009);
}

}  // namespace

struct resbuf* acutNewRb(int type) {
  resbuf* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb) rb->restype = static_cast<short>(type);
  return rb;
}

int acutRelRb(struct resbuf* rb) {
  while (rb) {
    resbuf* next = rb->rbnext;
    if (OwnsString(rb->restype)) std::free(rb->resval.rstring);
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

struct resbuf* acutBuildList(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(ap, int)) {
    // RTDXF0 stands for group code 0, which would end the list.
    const int code = type == RTDXF0 ? 0 : type;
    resbuf* rb = acutNewRb(code);
    if (!rb) break;
    switch (code) {
      case RTREAL:
      case RTANG:
        rb->resval.rreal = va_arg(ap, double);
        break;
      case RTSHORT:
        rb->resval.rint = static_cast<short>(va_arg(ap, int));
        break;
      case RTLONG:
        rb->resval.rlong = va_arg(ap, Adesk::Int32);
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(ap, const double*);
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = (type == RTPOINT && i == 2) ? 0.0 : p[i];
        break;
      }
      case RTENAME: {
        const Adesk::LongPtr* name = va_arg(ap, const Adesk::LongPtr*);
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
        break;
      }
      case RTLB:
      case RTLE:
      case RTDOTE:
      case RTNIL:
      case RTT:
        break;
      default:
        if (OwnsString(code)) {
          const ACHAR* text = va_arg(ap, const ACHAR*);
          rb->resval.rstring = acutStrdup(text ? text : L"");
        } else {
          rb->resval.rlong = va_arg(ap, int);
        }
    }
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  }
  va_end(ap);
  return head;
}

int acutNewString(const ACHAR* source, ACHAR*& dest) {
  dest = source ? tvrarx::internal::NewHostString(source) : nullptr;
  return source && !dest ? RTERROR : RTNORM;
}

void acutDelString(ACHAR*& string) {
  std::free(string);
  string = nullptr;
}

ACHAR* acutStrdup(const ACHAR* source) { return source ? tvrarx::internal::NewHostString(source) : nullptr; }

int acutPrintf(const ACHAR* format, ...) {
  if (!format) return 0;
  va_list ap;
  va_start(ap, format);
  std::wstring text = TvrFormatW(format, ap);
  va_end(ap);
  tvrarx::internal::PrintLine(text);
  return static_cast<int>(text.size());
}
