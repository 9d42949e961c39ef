// acarray.h - AcArray, the host's growable array, and the common instances.
#pragma once

#include <algorithm>
#include <vector>

#include "adesk.h"

template <class T>
class AcArray {
 public:
  AcArray(int physicalLength = 0, int growLength = 8) : m_growLength(growLength) {
    if (physicalLength > 0) m_data.reserve(static_cast<size_t>(physicalLength));
  }

  int logicalLength() const { return static_cast<int>(m_data.size()); }
  int length() const { return logicalLength(); }
  int physicalLength() const { return static_cast<int>(m_data.capacity()); }
  int growLength() const { return m_growLength; }
  bool isEmpty() const { return m_data.empty(); }

  T& operator[](int i) { return m_data[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return m_data[static_cast<size_t>(i)]; }
  T& at(int i) { return m_data.at(static_cast<size_t>(i)); }
  const T& at(int i) const { return m_data.at(static_cast<size_t>(i)); }
  T& first() { return m_data.front(); }
  const T& first() const { return m_data.front(); }
  T& last() { return m_data.back(); }
  const T& last() const { return m_data.back(); }
  T* asArrayPtr() { return m_data.data(); }
  const T* asArrayPtr() const { return m_data.data(); }

  // Index of the new element.
  int append(const T& value) {
    m_data.push_back(value);
    return logicalLength() - 1;
  }
  AcArray& append(const AcArray& other) {
    m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    return *this;
  }
  AcArray& insertAt(int index, const T& value) {
    m_data.insert(m_data.begin() + index, value);
    return *this;
  }
  AcArray& setAt(int index, const T& value) {
    m_data.at(static_cast<size_t>(index)) = value;
    return *this;
  }
  AcArray& removeAt(int index) {
    m_data.erase(m_data.begin() + index);
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() {
    m_data.pop_back();
    return *this;
  }
  bool remove(const T& value, int start = 0) {
    int i = 0;
    if (!find(value, i, start)) return false;
    removeAt(i);
    return true;
  }
  AcArray& removeAll() {
    m_data.clear();
    return *this;
  }
  AcArray& setLogicalLength(int n) {
    m_data.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return *this;
  }
  AcArray& setPhysicalLength(int n) {
    if (n < logicalLength()) setLogicalLength(n);
    m_data.reserve(static_cast<size_t>(n < 0 ? 0 : n));
    return *this;
  }
  AcArray& setGrowLength(int n) {
    m_growLength = n;
    return *this;
  }
  AcArray& reverse() {
    std::reverse(m_data.begin(), m_data.end());
    return *this;
  }

  bool contains(const T& value, int start = 0) const {
    int i = 0;
    return find(value, i, start);
  }
  bool find(const T& value, int& foundAt, int start = 0) const {
    for (int i = start; i < logicalLength(); ++i)
      if (m_data[static_cast<size_t>(i)] == value) {
        foundAt = i;
        return true;
      }
    return false;
  }
  int find(const T& value) const {
    int i = -1;
    return find(value, i) ? i : -1;
  }

  bool operator==(const AcArray& other) const { return m_data == other.m_data; }

 private:
  std::vector<T> m_data;
  int m_growLength;
};

typedef AcArray<void*> AcDbVoidPtrArray;
typedef AcArray<int> AcDbIntArray;
typedef AcArray<Adesk::Int32> AcDbLongArray;
typedef AcArray<double> AcGeDoubleArray;
typedef AcArray<Adesk::GsMarker> AcDbGsMarkerArray;
