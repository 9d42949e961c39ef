// The ellipse and elliptical arc.
#include <cmath>

#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, 0, 0, 0, ELLIPSE, AutoCAD)

#define TVR_WRITE_CHECK() \
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite

namespace {

const double kTwoPi = 2.0 * AcGe::kPi;
// Start and end this close (modulo 2pi) make the whole ellipse.
const double kClosedTolerance = 1e-10;
// Normal and major axis this near square (the cosine of their angle) are
// taken as square: what files keep of them, written with six decimals or
// six significant digits, is square to a few parts in a million.
const double kPerpendicular = 1e-5;

// Splits a value into whole turns and the rest in [0, 2pi).
double Turns(double value, double& rest) {
  const double turns = std::floor(value / kTwoPi);
  rest = value - turns * kTwoPi;
  if (rest >= kTwoPi) rest = 0.0;
  return turns;
}

double Positive(double angle) { return angle < 0.0 ? angle + kTwoPi : angle; }

}  // namespace

AcDbEllipse::AcDbEllipse() {}
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle) {
  // Made with its data, as a new object is: open for write to its maker.
  set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}
AcDbEllipse::~AcDbEllipse() {}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  TVR_WRITE_CHECK();
  if (unitNormal.isZeroLength() || majorAxis.isZeroLength()) return Acad::eInvalidInput;
  const AcGeVector3d n = unitNormal.normal();
  const double length = majorAxis.length();
  if (!(std::fabs(n.dotProduct(majorAxis)) <= kPerpendicular * length)) return Acad::eInvalidInput;
  // Square up to the normal, the length kept.
  AcGeVector3d major = majorAxis - n * n.dotProduct(majorAxis);
  major *= length / major.length();
  if (!(radiusRatio > 0.0 && radiusRatio <= 1.0)) return Acad::eInvalidInput;
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return Acad::eInvalidInput;
  m_center = center;
  m_normal = n;
  m_major = major;
  m_ratio = radiusRatio;
  m_startParam = paramAtAngle(startAngle);
  m_endParam = paramAtAngle(endAngle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& c) {
  TVR_WRITE_CHECK();
  m_center = c;
  return Acad::eOk;
}

AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_major) * m_ratio; }

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
  TVR_WRITE_CHECK();
  if (!(ratio > 0.0 && ratio <= 1.0)) return Acad::eInvalidInput;
  m_ratio = ratio;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) { return setStartParam(paramAtAngle(angle)); }
Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) { return setEndParam(paramAtAngle(angle)); }

Acad::ErrorStatus AcDbEllipse::setStartParam(double param) {
  TVR_WRITE_CHECK();
  if (!std::isfinite(param)) return Acad::eInvalidInput;
  m_startParam = param;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndParam(double param) {
  TVR_WRITE_CHECK();
  if (!std::isfinite(param)) return Acad::eInvalidInput;
  m_endParam = param;
  return Acad::eOk;
}

// The point at angle a lies at parameter p with tan(a) = ratio * tan(p),
// in the same quadrant.
double AcDbEllipse::paramAtAngle(double angle) const {
  double rest = 0.0;
  const double turns = Turns(angle, rest);
  return turns * kTwoPi + Positive(std::atan2(std::sin(rest), m_ratio * std::cos(rest)));
}

double AcDbEllipse::angleAtParam(double param) const {
  double rest = 0.0;
  const double turns = Turns(param, rest);
  return turns * kTwoPi + Positive(std::atan2(m_ratio * std::sin(rest), std::cos(rest)));
}

double AcDbEllipse::sweep() const {
  double d = std::fmod(m_endParam - m_startParam, kTwoPi);
  if (d < 0.0) d += kTwoPi;
  if (d <= kClosedTolerance || d >= kTwoPi - kClosedTolerance) return kTwoPi;
  return d;
}

Adesk::Boolean AcDbEllipse::isClosed() const {
  double d = std::fmod(m_endParam - m_startParam, kTwoPi);
  if (d < 0.0) d += kTwoPi;
  return d <= kClosedTolerance || d >= kTwoPi - kClosedTolerance;
}

AcGePoint3d AcDbEllipse::pointAtParam(double p) const {
  return m_center + m_major * std::cos(p) + minorAxis() * std::sin(p);
}

Acad::ErrorStatus AcDbEllipse::getStartPoint(AcGePoint3d& p) const {
  p = pointAtParam(m_startParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndPoint(AcGePoint3d& p) const {
  p = pointAtParam(m_startParam + sweep());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  TVR_WRITE_CHECK();
  // Similarities only: the axes keep their ratio and stay perpendicular.
  AcGeVector3d major = m_major, minor = minorAxis();
  major.transformBy(xform);
  minor.transformBy(xform);
  const AcGeVector3d n = major.crossProduct(minor);
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  m_center.transformBy(xform);
  m_major = major;
  m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  const double range = sweep();
  const int steps = 720;
  for (int i = 0; i <= steps; ++i) extents.addPoint(pointAtParam(m_startParam + range * i / steps));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::copyFrom(const AcRxObject* other) {
  Acad::ErrorStatus es = AcDbCurve::copyFrom(other);
  if (es != Acad::eOk) return es;
  const AcDbEllipse* src = static_cast<const AcDbEllipse*>(other);
  m_center = src->m_center;
  m_normal = src->m_normal;
  m_major = src->m_major;
  m_ratio = src->m_ratio;
  m_startParam = src->m_startParam;
  m_endParam = src->m_endParam;
  return Acad::eOk;
}
