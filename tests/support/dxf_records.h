// Reads a DXF file's objects as tests see them, independently of the
// host's reader: its group pairs, and the records of a section, each its
// type and its groups in file order.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace dxftest {

struct Group {
  int code;
  std::string value;
};

struct Record {
  std::string type;           // group 0
  std::vector<Group> groups;  // the rest, in file order

  // The first group of that code.
  std::string Get(int code, const std::string& absent = "") const {
    for (const Group& g : groups)
      if (g.code == code) return g.value;
    return absent;
  }
  // Every group of that code, in file order.
  std::vector<std::string> All(int code) const {
    std::vector<std::string> values;
    for (const Group& g : groups)
      if (g.code == code) values.push_back(g.value);
    return values;
  }
  bool Has(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return true;
    return false;
  }
  // The first group of that code as a number; 0 when there is none.
  double Real(int code) const { return std::atof(Get(code, "0").c_str()); }
  int Int(int code) const { return static_cast<int>(Real(code)); }
};

inline std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Every group pair of the file. Values are trimmed, or with trimValues
// false only lose a line end's carriage return (text whose spaces count).
inline std::vector<Group> Groups(const std::string& path, bool trimValues = true) {
  std::vector<Group> groups;
  std::ifstream in(path.c_str(), std::ios::binary);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (trimValues)
      value = Trim(value);
    else if (!value.empty() && value.back() == '\r')
      value.pop_back();
    groups.push_back(Group{std::atoi(Trim(code).c_str()), value});
  }
  return groups;
}

// The records of the named section ("TABLES", "ENTITIES", ...); in BLOCKS
// and TABLES the structural records (BLOCK, TABLE, ...) are records too.
inline std::vector<Record> Section(const std::string& path, const std::string& section) {
  std::vector<Record> records;
  std::string current;
  bool expectName = false;
  for (const Group& g : Groups(path)) {
    if (g.code == 0 && g.value == "SECTION") {
      expectName = true;
      continue;
    }
    if (expectName && g.code == 2) {
      current = g.value;
      expectName = false;
      continue;
    }
    if (g.code == 0 && g.value == "ENDSEC") current.clear();
    if (current != section) continue;
    if (g.code == 0)
      records.push_back(Record{g.value, {}});
    else if (!records.empty())
      records.back().groups.push_back(g);
  }
  return records;
}

}  // namespace dxftest
