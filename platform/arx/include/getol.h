// getol.h - geometric tolerances.
#pragma once

class AcGeTol {
 public:
  AcGeTol() : m_equalPoint(1e-10), m_equalVector(1e-12) {}
  double equalPoint() const { return m_equalPoint; }
  double equalVector() const { return m_equalVector; }
  void setEqualPoint(double value) { m_equalPoint = value; }
  void setEqualVector(double value) { m_equalVector = value; }

 private:
  double m_equalPoint;
  double m_equalVector;
};
