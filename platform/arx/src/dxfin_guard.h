// "_dxfin": the groups of a DXF file, read and checked before dxflib sees
// them, then handed to dxflib and the reader one by one (not installed).
//
// dxflib trusts the file: it sizes arrays by the counts the file gives and
// throws, or asks for gigabytes, on an absurd one. The checks here refuse
// such a file before anything is read into the drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DL_Dxf;
class DL_CreationInterface;

namespace tvrarx {
namespace internal {

class DxfGroupStream {
 public:
  // Reads the file; false, with the reason in error(), when it cannot be
  // opened, is not a DXF file, ends before its EOF record, gives a count
  // that cannot be right, or holds 2 GiB or more.
  bool Load(const std::string& hostPath);

  // Hands the groups to dxflib and to the reader as dxflib's own file
  // reader does. dxflib first reads them once with a reader that keeps
  // nothing, so that a failure (false, reason in error()) leaves the
  // drawing as it was.
  bool Feed(DL_Dxf& dxf, DL_CreationInterface& reader);

  // UTF-8.
  const std::string& error() const { return m_error; }
  // What was mended on the way (a BLOCK closed at the end of its section).
  const std::vector<std::string>& notes() const { return m_notes; }

 private:
  // A group as a place in the file's text: a drawing holds millions.
  struct Group {
    uint32_t value;  // offset of the value in m_text
    uint32_t size;   // of the value
    int16_t code;
    bool toDxflib;  // false: only the reader sees it
    bool endBlock;  // an ENDBLK the file left out (value "ENDBLK")
  };

  bool Fail(const std::string& reason);
  bool Split();
  bool Check();
  std::string_view Value(const Group& g) const;
  bool Run(DL_Dxf& dxf, DL_CreationInterface& reader, const std::vector<Group>& groups) const;

  std::string m_text;  // the file
  std::vector<Group> m_groups;
  std::string m_error;
  std::vector<std::string> m_notes;
};

}  // namespace internal
}  // namespace tvrarx
