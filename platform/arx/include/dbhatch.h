// dbhatch.h - hatches: a pattern of lines filling the area inside its
// loops. Included by dbents.h.
//
// Loops are polylines in the hatch's object coordinates (2D vertices with a
// bulge each). Pattern definitions are families of parallel lines: an
// angle, a base point, an offset from one line to the next and dashes (kept,
// not drawn). A user-defined pattern makes its definitions from the
// pattern's angle, spacing and double flag; "SOLID" is a solid fill (no
// lines); other pattern names have the definitions a drawing file gives
// (tvrAddPatternDefinition): the stand-in has no pattern library.
#pragma once

#include <string>
#include <vector>

#include "dbmain.h"

class AcDbHatch : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHatch);
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10,
    kNotClosed = 0x20,
    kSelfIntersecting = 0x40,
    kTextIsland = 0x80,
    kDuplicate = 0x100
  };
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };

  AcDbHatch();
  virtual ~AcDbHatch();

  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  bool associative() const { return m_associative; }
  Acad::ErrorStatus setAssociative(bool associative);

  int numLoops() const { return static_cast<int>(m_loops.size()); }
  Adesk::Int32 loopTypeAt(int loopIndex) const;
  // A polyline loop: at least two vertices (eInvalidInput), one bulge per
  // vertex or none (all straight).
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                               const AcGeDoubleArray& bulges);
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  Acad::ErrorStatus removeLoopAt(int loopIndex);

  HatchPatternType patternType() const { return m_patternType; }
  const ACHAR* patternName() const { return m_patternName.c_str(); }
  Acad::ErrorStatus setPattern(HatchPatternType patternType, const ACHAR* patternName);
  double patternAngle() const { return m_patternAngle; }
  Acad::ErrorStatus setPatternAngle(double angle);
  double patternSpace() const { return m_patternSpace; }
  Acad::ErrorStatus setPatternSpace(double space);
  double patternScale() const { return m_patternScale; }
  Acad::ErrorStatus setPatternScale(double scale);
  bool patternDouble() const { return m_patternDouble; }
  Acad::ErrorStatus setPatternDouble(bool isDouble);
  bool isSolidFill() const;
  HatchStyle hatchStyle() const { return m_style; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);

  int numPatternDefinitions() const { return static_cast<int>(m_definitions.size()); }
  Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                           double& offsetX, double& offsetY, AcGeDoubleArray& dashes) const;
  // Stand-in only: a definition line as a drawing file gives it (in object
  // coordinates, scale and angle applied). The first after the pattern was
  // set or changed replaces the definitions the pattern made.
  Acad::ErrorStatus tvrAddPatternDefinition(double angle, double baseX, double baseY, double offsetX,
                                            double offsetY, const AcGeDoubleArray& dashes);

  // The pattern's lines clipped to the loops (object coordinates).
  // eHatchTooDense when they would be more lines, or take more work, than
  // the stand-in draws (README); eInvalidInput for loop points that are not
  // finite or are too large to subtract.
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  int numHatchLines() const { return static_cast<int>(m_lineStarts.size()); }
  Acad::ErrorStatus getHatchLineDataAt(int index, AcGePoint2d& startPt, AcGePoint2d& endPt) const;
  Acad::ErrorStatus getHatchLinesData(AcGePoint2dArray& startPts, AcGePoint2dArray& endPts) const;

  // One AcDbLine per hatch line (world coordinates).
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

 private:
  struct Loop {
    Adesk::Int32 type;
    std::vector<AcGePoint2d> vertices;
    std::vector<double> bulges;
  };
  struct Definition {
    double angle, baseX, baseY, offsetX, offsetY;
    std::vector<double> dashes;
  };
  void userDefinitions();
  Acad::ErrorStatus computeLines(std::vector<AcGePoint2d>& starts, std::vector<AcGePoint2d>& ends) const;

  double m_elevation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  bool m_associative = false;
  std::vector<Loop> m_loops;
  HatchPatternType m_patternType = kPreDefined;
  std::wstring m_patternName;
  double m_patternAngle = 0.0, m_patternSpace = 1.0, m_patternScale = 1.0;
  bool m_patternDouble = false;
  HatchStyle m_style = kNormal;
  std::vector<Definition> m_definitions;
  bool m_fileDefinitions = false;
  std::vector<AcGePoint2d> m_lineStarts, m_lineEnds;
};
