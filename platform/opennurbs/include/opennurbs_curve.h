// Parametric curves.
#pragma once

#include "opennurbs_circle.h"
#include "opennurbs_geometry.h"
#include "opennurbs_line.h"
#include "opennurbs_polyline.h"

class ON_CLASS ON_Curve : public ON_Geometry
{
  ON_OBJECT_DECLARE(ON_Curve)
public:
  ON_Curve() = default;
  ON_Curve(const ON_Curve&) = default;
  ON_Curve& operator=(const ON_Curve&) = default;
  ~ON_Curve() override;

  ON::object_type ObjectType() const override;

  virtual ON_Interval Domain() const = 0;
  // Reparameterizes to [t0, t1]; refused (false) unless t0 < t1.
  virtual ON_BOOL32 SetDomain(double t0, double t1);
  bool SetDomain(ON_Interval domain);
  virtual int Degree() const = 0;

  // v[0..dim) = point; with der_count 1 also v[v_stride..) = first derivative.
  // side < 0 evaluates from below at a span end.
  virtual ON_BOOL32 Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                             int* hint = nullptr) const = 0;
  ON_3dPoint PointAt(double t) const;
  ON_3dPoint PointAtStart() const;
  ON_3dPoint PointAtEnd() const;
  ON_3dVector DerivativeAt(double t) const;
  ON_3dVector TangentAt(double t) const;

  // Ends coincide and the points at 1/3 and 2/3 of the domain differ from them.
  virtual ON_BOOL32 IsClosed() const;
  virtual ON_BOOL32 IsPeriodic() const;
  // Every control point within tolerance of the line from start to end.
  virtual ON_BOOL32 IsLinear(double tolerance = ON_ZERO_TOLERANCE) const;
  // Points of a degree-1 curve; the number of points, 0 if it is none.
  virtual int IsPolyline(ON_SimpleArray<ON_3dPoint>* pline_points = nullptr,
                         ON_SimpleArray<double>* pline_t = nullptr) const;
  // A circular arc (or circle) within tolerance; when plane is given the arc
  // must lie in it.  The arc, if asked for, runs as the curve does.
  virtual ON_BOOL32 IsArc(const ON_Plane* plane = nullptr, ON_Arc* arc = nullptr,
                          double tolerance = ON_ZERO_TOLERANCE) const;

  // 0: none; 1: same parameterization; 2: same shape, other parameterization.
  virtual int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                          const ON_Interval* subdomain = nullptr) const;
  virtual int HasNurbForm() const;
  ON_Curve* DuplicateCurve() const;
  ON_NurbsCurve* NurbsCurve(ON_NurbsCurve* pNurbsCurve = nullptr, double tolerance = 0.0,
                            const ON_Interval* subdomain = nullptr) const;
};

// Curves owned through pointers; Destroy() deletes them.
class ON_CLASS ON_CurveArray : public ON_SimpleArray<ON_Curve*>
{
public:
  ON_CurveArray() = default;
  explicit ON_CurveArray(int capacity) : ON_SimpleArray<ON_Curve*>(capacity > 0 ? capacity : 0) {}
  ON_CurveArray(const ON_CurveArray&) = delete;
  ON_CurveArray& operator=(const ON_CurveArray&) = delete;
  ~ON_CurveArray() override;
  void Destroy();  // deletes every curve, then frees the array
};

// NURBS curve.  m_knot holds order + cv_count - 2 knots (no end knots
// beyond the clamped ones); a rational control point is (w*x, w*y, w*z, w).
class ON_CLASS ON_NurbsCurve : public ON_Curve
{
  ON_OBJECT_DECLARE(ON_NurbsCurve)
public:
  ON_NurbsCurve();
  ON_NurbsCurve(int dimension, ON_BOOL32 bIsRational, int order, int cv_count);
  ON_NurbsCurve(const ON_NurbsCurve& src);
  ON_NurbsCurve& operator=(const ON_NurbsCurve& src);
  ~ON_NurbsCurve() override;

  bool Create(int dimension, ON_BOOL32 bIsRational, int order, int cv_count);
  // Non-rational, knots clamped at both ends and uniform in between with
  // spacing knot_delta.  False (curve unchanged) unless order >= 2,
  // point_count >= order and knot_delta > 0.
  bool CreateClampedUniformNurbs(int dimension, int order, int point_count, const ON_3dPoint* point,
                                 double knot_delta = 1.0);
  void Destroy();
  void Initialize();

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
  ON_Interval Domain() const override;
  ON_BOOL32 SetDomain(double t0, double t1) override;
  int Degree() const override;
  ON_BOOL32 Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                     int* hint = nullptr) const override;
  ON_BOOL32 IsClosed() const override;
  // Periodic knot spacing at both ends and the first degree control points
  // repeated at the end.
  ON_BOOL32 IsPeriodic() const override;
  int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                  const ON_Interval* subdomain = nullptr) const override;
  int HasNurbForm() const override;
  using ON_Curve::SetDomain;

  int Order() const { return m_order; }
  int CVCount() const { return m_cv_count; }
  int KnotCount() const;  // order + cv_count - 2
  int CVSize() const { return m_dim + (m_is_rat ? 1 : 0); }
  ON_BOOL32 IsRational() const { return m_is_rat ? true : false; }
  bool IsClamped(int end = 2) const;  // end 0 start, 1 end, 2 both

  double* CV(int cv_index) const;  // the raw coordinates, null when out of range
  bool GetCV(int cv_index, ON_3dPoint& point) const;  // Euclidean; false for weight 0
  bool GetCV(int cv_index, ON_4dPoint& point) const;  // homogeneous
  bool SetCV(int cv_index, const ON_3dPoint& point);  // weight 1 when rational
  bool SetCV(int cv_index, const ON_4dPoint& point);  // Euclidean (x/w, y/w, z/w) when not rational
  double Weight(int cv_index) const;  // 1 for a non-rational curve
  bool SetWeight(int cv_index, double weight);
  double Knot(int knot_index) const;  // ON_UNSET_VALUE outside 0..KnotCount()-1
  bool SetKnot(int knot_index, double knot_value);  // refused outside 0..KnotCount()-1
  bool MakeRational();
  bool MakeNonRational();  // only when every weight is equal
  bool ZeroCVs();

  int m_dim;
  int m_is_rat;
  int m_order;
  int m_cv_count;
  int m_knot_capacity;
  double* m_knot;
  int m_cv_stride;
  int m_cv_capacity;
  double* m_cv;
};

// Line segment curve; its default domain is 0 to its length.
class ON_CLASS ON_LineCurve : public ON_Curve
{
  ON_OBJECT_DECLARE(ON_LineCurve)
public:
  ON_LineCurve();  // from the origin to (1,0,0), domain [0, 1]
  ON_LineCurve(const ON_2dPoint& from, const ON_2dPoint& to);
  ON_LineCurve(const ON_3dPoint& from, const ON_3dPoint& to);
  ON_LineCurve(const ON_Line& line);
  ON_LineCurve(const ON_Line& line, double t0, double t1);
  ON_LineCurve& operator=(const ON_Line& line);

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
  ON_Interval Domain() const override;
  ON_BOOL32 SetDomain(double t0, double t1) override;
  int Degree() const override;
  ON_BOOL32 Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                     int* hint = nullptr) const override;
  ON_BOOL32 IsClosed() const override;
  ON_BOOL32 IsLinear(double tolerance = ON_ZERO_TOLERANCE) const override;
  int IsPolyline(ON_SimpleArray<ON_3dPoint>* pline_points = nullptr,
                 ON_SimpleArray<double>* pline_t = nullptr) const override;
  ON_BOOL32 IsArc(const ON_Plane* plane = nullptr, ON_Arc* arc = nullptr,
                  double tolerance = ON_ZERO_TOLERANCE) const override;
  int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                  const ON_Interval* subdomain = nullptr) const override;
  int HasNurbForm() const override;
  using ON_Curve::SetDomain;

  ON_Line m_line;
  ON_Interval m_t;
  int m_dim;
};

// Arc or circle curve.  From a circle: the full circle, domain 0 to the
// circumference; from an arc: domain 0 to the arc's length.
class ON_CLASS ON_ArcCurve : public ON_Curve
{
  ON_OBJECT_DECLARE(ON_ArcCurve)
public:
  ON_ArcCurve();  // unit circle, domain [0, 2pi]
  ON_ArcCurve(const ON_Arc& arc);
  ON_ArcCurve(const ON_Arc& arc, double t0, double t1);
  ON_ArcCurve(const ON_Circle& circle);
  ON_ArcCurve(const ON_Circle& circle, double t0, double t1);
  ON_ArcCurve& operator=(const ON_Arc& arc);
  ON_ArcCurve& operator=(const ON_Circle& circle);

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
  ON_Interval Domain() const override;
  ON_BOOL32 SetDomain(double t0, double t1) override;
  int Degree() const override;
  ON_BOOL32 Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                     int* hint = nullptr) const override;
  ON_BOOL32 IsClosed() const override;
  ON_BOOL32 IsLinear(double tolerance = ON_ZERO_TOLERANCE) const override;
  int IsPolyline(ON_SimpleArray<ON_3dPoint>* pline_points = nullptr,
                 ON_SimpleArray<double>* pline_t = nullptr) const override;
  ON_BOOL32 IsArc(const ON_Plane* plane = nullptr, ON_Arc* arc = nullptr,
                  double tolerance = ON_ZERO_TOLERANCE) const override;
  int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                  const ON_Interval* subdomain = nullptr) const override;
  int HasNurbForm() const override;
  using ON_Curve::SetDomain;

  bool IsCircle() const;
  double Radius() const;
  double AngleRadians() const;

  ON_Arc m_arc;
  ON_Interval m_t;
  int m_dim;
};

// Polyline curve; point i sits at parameter m_t[i] (0, 1, 2, ... by default).
class ON_CLASS ON_PolylineCurve : public ON_Curve
{
  ON_OBJECT_DECLARE(ON_PolylineCurve)
public:
  ON_PolylineCurve();
  ON_PolylineCurve(const ON_3dPointArray& points);
  ON_PolylineCurve& operator=(const ON_3dPointArray& points);

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
  ON_Interval Domain() const override;
  ON_BOOL32 SetDomain(double t0, double t1) override;
  int Degree() const override;
  ON_BOOL32 Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                     int* hint = nullptr) const override;
  ON_BOOL32 IsClosed() const override;  // ON_Polyline::IsClosed(0.0)
  int IsPolyline(ON_SimpleArray<ON_3dPoint>* pline_points = nullptr,
                 ON_SimpleArray<double>* pline_t = nullptr) const override;
  int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                  const ON_Interval* subdomain = nullptr) const override;
  int HasNurbForm() const override;
  using ON_Curve::SetDomain;

  int PointCount() const { return m_pline.PointCount(); }
  ON_3dPoint Point(int i) const;
  bool SetPoint(int i, const ON_3dPoint& point);

  ON_Polyline m_pline;
  ON_SimpleArray<double> m_t;
  int m_dim;
};

// Chain of curves; the poly-curve owns its segments.
class ON_CLASS ON_PolyCurve : public ON_Curve
{
  ON_OBJECT_DECLARE(ON_PolyCurve)
public:
  ON_PolyCurve();
  explicit ON_PolyCurve(int capacity);
  ON_PolyCurve(const ON_PolyCurve& src);  // copies every segment
  ON_PolyCurve& operator=(const ON_PolyCurve& src);
  ~ON_PolyCurve() override;
  void Destroy();  // deletes every segment

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
  ON_Interval Domain() const override;
  ON_BOOL32 SetDomain(double t0, double t1) override;
  int Degree() const override;  // the highest segment degree
  ON_BOOL32 Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                     int* hint = nullptr) const override;
  int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                  const ON_Interval* subdomain = nullptr) const override;
  using ON_Curve::SetDomain;

  // Adds the curve at the end and takes ownership of it (it is deleted with
  // the poly-curve).  Its domain length extends the poly-curve's domain.
  bool Append(ON_Curve* curve);
  bool Prepend(ON_Curve* curve);
  int Count() const { return m_segment.Count(); }
  int SegmentCount() const { return m_segment.Count(); }
  ON_Curve* SegmentCurve(int segment_index) const;
  ON_Curve* operator[](int segment_index) const { return SegmentCurve(segment_index); }
  ON_Curve* FirstSegmentCurve() const;
  ON_Curve* LastSegmentCurve() const;
  ON_Interval SegmentDomain(int segment_index) const;
  const ON_CurveArray& SegmentCurves() const { return m_segment; }
  const ON_SimpleArray<double>& SegmentParameters() const { return m_t; }

private:
  ON_CurveArray m_segment;
  ON_SimpleArray<double> m_t;  // segment i spans [m_t[i], m_t[i+1]]
};
