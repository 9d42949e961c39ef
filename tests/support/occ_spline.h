// Open CASCADE B-splines built from the data of a curve under test, so that
// the curve is evaluated by code that is not ours, and the small conversions
// and the frame rule such checks need. Include where Open CASCADE and the
// host stand-in's headers are on the include path.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <vector>

#include "arxHeaders.h"

namespace occcheck {

inline gp_Pnt Gp(const AcGePoint3d& p) { return gp_Pnt(p.x, p.y, p.z); }
inline gp_Dir GpDir(const AcGeVector3d& v) { return gp_Dir(v.x, v.y, v.z); }
inline double Dist(const AcGePoint3d& a, const gp_Pnt& b) { return Gp(a).Distance(b); }

// The x axis of a planar entity with normal n by the arbitrary-axis rule,
// written out here for the expected values.
inline AcGeVector3d RuleXAxis(const AcGeVector3d& n) {
  const bool nearZ = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64;
  const AcGeVector3d w = nearZ ? AcGeVector3d(0, 1, 0) : AcGeVector3d(0, 0, 1);
  return w.crossProduct(n).normal();
}

// The B-spline of these poles and weights over a flat knot vector (a knot
// repeated as often as its multiplicity), as OCC's knots and multiplicities.
inline Handle(Geom_BSplineCurve) Spline(const TColgp_Array1OfPnt& poles, const TColStd_Array1OfReal& weights,
                                        const std::vector<double>& flatKnots, int degree) {
  std::vector<double> distinct;
  std::vector<int> mult;
  for (double v : flatKnots) {
    if (!distinct.empty() && v == distinct.back()) {
      ++mult.back();
    } else {
      distinct.push_back(v);
      mult.push_back(1);
    }
  }
  TColStd_Array1OfReal k(1, static_cast<int>(distinct.size()));
  TColStd_Array1OfInteger m(1, static_cast<int>(distinct.size()));
  for (size_t i = 0; i < distinct.size(); ++i) {
    k(static_cast<int>(i) + 1) = distinct[i];
    m(static_cast<int>(i) + 1) = mult[i];
  }
  return new Geom_BSplineCurve(poles, weights, k, m, degree);
}

// The host spline's own data (its knots as it keeps them).
inline Handle(Geom_BSplineCurve) Spline(const AcDbSpline& spline) {
  int degree = 0;
  Adesk::Boolean rational = false, closed = false, periodic = false;
  AcGePoint3dArray points;
  AcGeDoubleArray knots, weights;
  double tol1 = 0, tol2 = 0;
  spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, tol1, tol2);
  TColgp_Array1OfPnt poles(1, points.length());
  TColStd_Array1OfReal w(1, points.length());
  for (int i = 0; i < points.length(); ++i) {
    poles(i + 1) = Gp(points[i]);
    w(i + 1) = rational ? weights[i] : 1.0;
  }
  std::vector<double> flat;
  for (int i = 0; i < knots.length(); ++i) flat.push_back(knots[i]);
  return Spline(poles, w, flat, degree);
}

}  // namespace occcheck
