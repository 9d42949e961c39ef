// gepnt2d.h, 2D points and vectors.
#pragma once

#include <cmath>

#include "gegbl.h"

class AcGeVector2d {
 public:
  AcGeVector2d() : x(0.0), y(0.0) {}
  AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}
  double length() const { return std::sqrt(x * x + y * y); }
  double x, y;
};

class AcGePoint2d {
 public:
  AcGePoint2d() : x(0.0), y(0.0) {}
  AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
  static const AcGePoint2d kOrigin;
  AcGeVector2d operator-(const AcGePoint2d& p) const { return AcGeVector2d(x - p.x, y - p.y); }
  AcGePoint2d operator+(const AcGeVector2d& v) const { return AcGePoint2d(x + v.x, y + v.y); }
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return (*this - p).length() <= tol.equalPoint();
  }
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  double distanceTo(const AcGePoint2d& p) const { return (*this - p).length(); }
  double x, y;
};
