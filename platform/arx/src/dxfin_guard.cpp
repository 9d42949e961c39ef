// "_dxfin": the file's groups checked before dxflib reads them.
#include "dxfin_guard.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dl_codes.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <exception>
#include <fstream>
#include <locale>
#include <new>
#include <sstream>

namespace tvrarx {
namespace internal {

namespace {

std::string_view Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return std::string_view();
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A group code as files write it: digits, below dxflib's limit.
bool ParseCode(std::string_view line, int* code) {
  const std::string_view digits = Trim(line);
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  *code = 0;
  for (char c : digits) *code = *code * 10 + (c - '0');
  return *code < DL_DXF_MAXGROUPCODE;
}

// The line from `pos` without its line end, as dxflib takes it; `pos` moves
// past the line end.
std::string_view NextLine(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  size_t last = end;
  while (last > pos && text[last - 1] == '\r') --last;
  const std::string_view line = text.substr(pos, last - pos);
  pos = end + 1;
  return line;
}

// The groups whose value dxflib takes as the length of an array it
// allocates for the entity.
bool IsCount(std::string_view type, int code) {
  if (type == "SPLINE") return code == 72 || code == 73 || code == 74;
  if (type == "LWPOLYLINE") return code == 90;
  if (type == "LEADER") return code == 76;
  return false;
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  return text;
}

}  // namespace

bool DxfGroupStream::Fail(const std::string& reason) {
  m_error = reason;
  return false;
}

bool DxfGroupStream::Load(const std::string& hostPath) {
  m_groups.clear();
  m_error.clear();
  m_notes.clear();
  m_text.clear();
  std::ifstream in(hostPath.c_str(), std::ios::binary);
  if (!in) return Fail("it cannot be opened");
  // Groups keep 32-bit places in the text, and line numbers are ints.
  const size_t kMaxSize = static_cast<size_t>(INT_MAX);
  try {
    // The file's size is only a hint: it may change while it is read.
    struct stat info;
    if (stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      if (static_cast<unsigned long long>(info.st_size) > kMaxSize) return Fail("it is too large to be read");
      m_text.resize(static_cast<size_t>(info.st_size));
      in.read(&m_text[0], static_cast<std::streamsize>(m_text.size()));
      m_text.resize(static_cast<size_t>(in.gcount()));
    }
    char rest[65536];
    while (in.read(rest, sizeof rest) || in.gcount() > 0) {
      if (m_text.size() + static_cast<size_t>(in.gcount()) > kMaxSize) {
        m_text.clear();
        return Fail("it is too large to be read");
      }
      m_text.append(rest, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return Fail("it cannot be read");
    if (m_text.empty()) return Fail("it is empty");
    return Split() && Check();
  } catch (const std::bad_alloc&) {
    m_groups.clear();
    m_text.clear();
    return Fail("it is too large to be read");
  }
}

// The groups, as places in the file's text: each a line holding the code
// and the line after it, up to the first EOF record (what follows is not
// read). Lines as dxflib takes them: the code trimmed, the value without
// its line end. A UTF-8 byte order mark is not part of the first code.
bool DxfGroupStream::Split() {
  const std::string_view text(m_text);
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (pos >= text.size()) return Fail("it is empty");
  // Each group takes two lines: one allocation for them all.
  m_groups.reserve(static_cast<size_t>(std::count(text.begin() + pos, text.end(), '\n')) / 2 + 1);
  bool ended = false;
  int line = 1;
  std::string_view first;
  while (!ended && pos < text.size()) {
    const std::string_view codeLine = NextLine(text, pos);
    if (line == 1) first = codeLine;
    // A code on the last line has no value: the file ends before its EOF.
    if (pos >= text.size()) break;
    const std::string_view value = NextLine(text, pos);
    int code = 0;
    if (!ParseCode(codeLine, &code))
      return Fail(line == 1 ? std::string("it is not a DXF file") : Format("line %d holds no group code", line));
    m_groups.push_back(Group{static_cast<uint32_t>(value.data() - text.data()), static_cast<uint32_t>(value.size()),
                             static_cast<int16_t>(code), true, false});
    ended = code == 0 && Trim(value) == "EOF";
    line += 2;
  }
  if (!ended) {
    int code = 0;
    if (m_groups.empty() && !ParseCode(first, &code)) return Fail("it is not a DXF file");
    return Fail("it ends before its EOF record");
  }
  return true;
}

// Follows the object types as dxflib does (a group 0 or 9 names the next
// one) and
//  - refuses a negative count, or one that cannot fit in the groups left;
//  - keeps the groups of a HATCH from dxflib, which reads an unset edge
//    type on them (the reader still sees them and reads the hatch itself);
//  - keeps the groups of a 3DFACE from dxflib: the reader reads them itself;
//  - ends a BLOCK left open when its section ends, so that the entities
//    that follow reach model space.
bool DxfGroupStream::Check() {
  std::string_view type;
  int blockLine = 0;
  std::vector<size_t> endBlockBefore;  // groups an ENDBLK goes before
  for (size_t i = 0; i < m_groups.size(); ++i) {
    Group& g = m_groups[i];
    const std::string_view value = Value(g);
    // Each group takes two lines from the first (fits: the file is below 2 GiB).
    const int line = static_cast<int>(2 * i + 1);
    if ((type == "HATCH" || type == "3DFACE") && g.code != 0) {
      g.toDxflib = false;
    } else if (g.code == 0 || g.code == 9) {
      const bool sectionEnds = value == "ENDSEC" || value == "SECTION" || Trim(value) == "EOF";
      if (blockLine != 0 && sectionEnds) {
        endBlockBefore.push_back(i);
        m_notes.push_back(Format("The BLOCK on line %d has no ENDBLK; it was closed where its section ends, on line %d",
                                 blockLine, line));
        blockLine = 0;
      }
      if (value == "BLOCK") blockLine = line;
      if (value == "ENDBLK") blockLine = 0;
      type = value;
    } else if (IsCount(type, g.code)) {
      const long count = std::strtol(std::string(value).c_str(), nullptr, 10);
      const long rest = static_cast<long>(m_groups.size() - i - 1);
      if (count < 0)
        return Fail(Format("line %d gives a negative count (%ld) in group %d of a %s", line + 1, count, g.code,
                           std::string(type).c_str()));
      // dxflib multiplies the count by up to 4 in an int.
      if (count > rest || count > INT_MAX / 4)
        return Fail(Format("line %d gives a count of %ld in group %d of a %s, more than the rest of the file holds",
                           line + 1, count, g.code, std::string(type).c_str()));
    }
  }
  if (endBlockBefore.empty()) return true;
  std::vector<Group> checked;
  checked.reserve(m_groups.size() + endBlockBefore.size());
  size_t next = 0;
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (next < endBlockBefore.size() && endBlockBefore[next] == i) {
      checked.push_back(Group{0, 0, 0, true, true});
      ++next;
    }
    checked.push_back(m_groups[i]);
  }
  m_groups.swap(checked);
  return true;
}

std::string_view DxfGroupStream::Value(const Group& g) const {
  return g.endBlock ? std::string_view("ENDBLK") : std::string_view(m_text.data() + g.value, g.size);
}

bool DxfGroupStream::Run(DL_Dxf& dxf, DL_CreationInterface& reader, const std::vector<Group>& groups) const {
  // Numbers with a dot whatever the process's locale, as dxflib's own
  // file reader has it.
  struct ClassicLocale {
    std::locale old = std::locale::global(std::locale::classic());
    ~ClassicLocale() { std::locale::global(old); }
  } classic;
  // Reading an empty stream resets dxflib's state for a new file.
  std::istringstream none;
  dxf.in(none, &reader);
  // One group at a time through dxflib's own group reader, which also
  // keeps the current group where dxflib's handlers look for it. (A value
  // longer than dxflib's line limit reaches dxflib cut to that limit.)
  // One stream and one value string serve every group: making them costs
  // more than reading a group.
  std::istringstream one;
  std::string value;
  std::string text;
  for (const Group& g : groups) {
    value.assign(Value(g));
    reader.processCodeValuePair(static_cast<unsigned int>(g.code), value);
    if (!g.toDxflib) continue;
    text = std::to_string(g.code);
    text += '\n';
    text += value;
    text += '\n';
    one.str(text);
    one.clear();
    dxf.readDxfGroups(one, &reader);
  }
  return true;
}

bool DxfGroupStream::Feed(DL_Dxf& dxf, DL_CreationInterface& reader) {
  for (int pass = 0; pass < 2; ++pass) {
    try {
      if (pass == 0) {
        DL_Dxf rehearsal;
        DL_CreationAdapter nothing;
        Run(rehearsal, nothing, m_groups);
      } else {
        Run(dxf, reader, m_groups);
      }
    } catch (const std::exception& e) {
      return Fail(Format("reading it failed (%.200s)", e.what()));
    } catch (...) {
      return Fail("reading it failed");
    }
  }
  return true;
}

}  // namespace internal
}  // namespace tvrarx
