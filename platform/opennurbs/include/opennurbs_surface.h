// Parametric surfaces.
#pragma once

#include "opennurbs_geometry.h"

class ON_CLASS ON_Surface : public ON_Geometry
{
  ON_OBJECT_DECLARE(ON_Surface)
public:
  ON_Surface() = default;
  ON_Surface(const ON_Surface&) = default;
  ON_Surface& operator=(const ON_Surface&) = default;
  ~ON_Surface() override;

  ON::object_type ObjectType() const override;
  virtual ON_Interval Domain(int dir) const = 0;
  virtual int Degree(int dir) const = 0;
  virtual ON_BOOL32 SetDomain(int dir, double t0, double t1);
  virtual ON_3dPoint PointAt(double s, double t) const = 0;
};

// NURBS surface: direction 0 runs along i, direction 1 along j of CV(i, j).
class ON_CLASS ON_NurbsSurface : public ON_Surface
{
  ON_OBJECT_DECLARE(ON_NurbsSurface)
public:
  ON_NurbsSurface();
  ON_NurbsSurface(int dimension, ON_BOOL32 bIsRational, int order0, int order1, int cv_count0, int cv_count1);
  ON_NurbsSurface(const ON_NurbsSurface& src);
  ON_NurbsSurface& operator=(const ON_NurbsSurface& src);
  ~ON_NurbsSurface() override;

  bool Create(int dimension, ON_BOOL32 bIsRational, int order0, int order1, int cv_count0, int cv_count1);
  void Destroy();
  void Initialize();

  ON_BOOL32 IsValid(ON_TextLog* text_log = nullptr) const override;
  ON_Object* DuplicateObject() const override;
  int Dimension() const override;
  ON_BOOL32 GetBBox(double* boxmin, double* boxmax, ON_BOOL32 bGrowBox = false) const override;
  ON_BOOL32 Transform(const ON_Xform& xform) override;
  ON_Interval Domain(int dir) const override;
  int Degree(int dir) const override;
  ON_BOOL32 SetDomain(int dir, double t0, double t1) override;
  ON_3dPoint PointAt(double s, double t) const override;

  int Order(int dir) const;
  int CVCount(int dir) const;
  int CVCount() const;  // both directions together
  int KnotCount(int dir) const;  // order + cv_count - 2
  int CVSize() const { return m_dim + (m_is_rat ? 1 : 0); }
  ON_BOOL32 IsRational() const { return m_is_rat ? true : false; }
  double* CV(int i, int j) const;
  bool GetCV(int i, int j, ON_3dPoint& point) const;
  bool GetCV(int i, int j, ON_4dPoint& point) const;
  bool SetCV(int i, int j, const ON_3dPoint& point);
  bool SetCV(int i, int j, const ON_4dPoint& point);
  double Weight(int i, int j) const;
  bool SetWeight(int i, int j, double weight);
  double Knot(int dir, int knot_index) const;
  bool SetKnot(int dir, int knot_index, double knot_value);
  // Clamped ends, uniform spacing delta in between.
  bool MakeClampedUniformKnotVector(int dir, double delta = 1.0);

  int m_dim;
  int m_is_rat;
  int m_order[2];
  int m_cv_count[2];
  int m_knot_capacity[2];
  double* m_knot[2];
  int m_cv_stride[2];
  int m_cv_capacity;
  double* m_cv;
};

// Bilinear patch with corners P (0,0), Q (1,0), R (1,1), S (0,1).  Fills
// nurbs_surface when given, else returns a new one; null on failure.
ON_DECL ON_NurbsSurface* ON_NurbsSurfaceQuadrilateral(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R,
                                                      const ON_3dPoint& S, ON_NurbsSurface* nurbs_surface = nullptr);
