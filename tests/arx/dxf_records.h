// Reads a DXF file's objects as tests see them, independently of the
// host's reader: the records of a section, each its group codes and values.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace dxftest {

struct Record {
  std::string type;                        // group 0
  std::multimap<int, std::string> groups;  // the rest, values trimmed
  std::string Get(int code, const std::string& absent = "") const {
    auto it = groups.find(code);
    return it == groups.end() ? absent : it->second;
  }
  bool Has(int code) const { return groups.count(code) != 0; }
};

inline std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The records of the named section ("TABLES", "ENTITIES", ...); in BLOCKS
// and TABLES the structural records (BLOCK, TABLE, ...) are records too.
inline std::vector<Record> Section(const std::string& path, const std::string& section) {
  std::vector<Record> records;
  std::ifstream in(path.c_str());
  std::string code, value, current;
  bool expectName = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    int c = std::atoi(Trim(code).c_str());
    value = Trim(value);
    if (c == 0 && value == "SECTION") {
      expectName = true;
      continue;
    }
    if (expectName && c == 2) {
      current = value;
      expectName = false;
      continue;
    }
    if (c == 0 && value == "ENDSEC") current.clear();
    if (current != section) continue;
    if (c == 0)
      records.push_back(Record{value, {}});
    else if (!records.empty())
      records.back().groups.insert({c, value});
  }
  return records;
}

inline std::string SharedFile(const std::string& relative) {
  const char* shared = std::getenv("TVR_SHARED_DIR");
  return (shared && *shared) ? std::string(shared) + "/" + relative : std::string();
}

}  // namespace dxftest
