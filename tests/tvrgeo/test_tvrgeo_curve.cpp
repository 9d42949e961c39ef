// TVRCurve: each test recognises its kind of curve exactly and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TVRGeo.h"

namespace {

std::unique_ptr<ON_NurbsCurve> Polyline(const std::vector<ON_3dPoint>& points)
{
    auto c = std::make_unique<ON_NurbsCurve>();
    c->CreateClampedUniformNurbs(3, 2, (int)points.size(), points.data());
    return c;
}

std::unique_ptr<ON_NurbsCurve> Clamped(int order, const std::vector<ON_3dPoint>& points)
{
    auto c = std::make_unique<ON_NurbsCurve>();
    c->CreateClampedUniformNurbs(3, order, (int)points.size(), points.data());
    return c;
}

std::unique_ptr<ON_NurbsCurve> FromCircle(const ON_Circle& circle)
{
    auto c = std::make_unique<ON_NurbsCurve>();
    circle.GetNurbForm(*c);
    return c;
}

std::unique_ptr<ON_NurbsCurve> FromArc(const ON_Arc& arc)
{
    auto c = std::make_unique<ON_NurbsCurve>();
    arc.GetNurbForm(*c);
    return c;
}

// A quarter circle as one rational quadratic Bezier span: radius 2 about (1, 1, 0).
std::unique_ptr<ON_NurbsCurve> QuarterBezier()
{
    auto c = std::make_unique<ON_NurbsCurve>(3, true, 3, 3);
    const double w = std::sqrt(0.5);
    c->SetCV(0, ON_4dPoint(3, 1, 0, 1));
    c->SetCV(1, ON_4dPoint(3 * w, 3 * w, 0, w));
    c->SetCV(2, ON_4dPoint(1, 3, 0, 1));
    c->SetKnot(0, 0);
    c->SetKnot(1, 0);
    c->SetKnot(2, 1);
    c->SetKnot(3, 1);
    return c;
}

const ON_Plane kTilted(ON_3dPoint(5, -2, 7), ON_3dVector(1, 2, 2));

struct Case
{
    std::string name;
    std::function<std::unique_ptr<ON_Curve>()> make;
    int line, circle, arc, polyline;
};

}  // namespace

TEST(TVRCurve, EachTestAnswersOnlyForItsKind)
{
    const std::vector<Case> cases = {
        {"segment, degree 1", [] { return Polyline({{1, 2, 3}, {4, 6, 3}}); }, 1, 0, 0, 1},
        {"segment, degree 3", [] { return Clamped(4, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}); }, 1, 0, 0, 0},
        {"segment turning back", [] { return Clamped(3, {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}}); }, 0, 0, 0, 0},
        {"line curve", [] { return std::make_unique<ON_LineCurve>(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 9)); }, 1, 0, 0, 1},
        {"full circle, rational 9 points", [] { return FromCircle(ON_Circle(kTilted, 3.5)); }, 0, 1, 1, 0},
        {"circle far from the origin", [] { return FromCircle(ON_Circle(ON_3dPoint(1e5, 2e5, 0), 0.25)); }, 0, 1, 1, 0},
        {"arc of 120 degrees", [] { return FromArc(ON_Arc(ON_Circle(kTilted, 2), 2 * ON_PI / 3)); }, 0, 0, 1, 0},
        {"arc of 300 degrees", [] { return FromArc(ON_Arc(ON_Circle(ON_3dPoint(1, 1, 1), 4), 5 * ON_PI / 3)); }, 0, 0, 1, 0},
        {"quarter circle, one Bezier span", [] { return QuarterBezier(); }, 0, 0, 1, 0},
        {"arc curve", [] { return std::make_unique<ON_ArcCurve>(ON_Arc(ON_Circle(ON_3dPoint(0, 0, 0), 1), 1.0)); }, 0, 0, 1, 0},
        {"cubic near a quarter circle",
         [] { return Clamped(4, {{1, 0, 0}, {1, 0.5523, 0}, {0.5523, 1, 0}, {0, 1, 0}}); }, 0, 0, 0, 0},
        {"ellipse", [] {
             auto c = std::make_unique<ON_NurbsCurve>();
             ON_Ellipse(ON_xy_plane, 3, 2).GetNurbForm(*c);
             return c;
         }, 0, 0, 0, 0},
        {"closed square", [] { return Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}); }, 0, 0, 0, 1},
        {"open zigzag", [] { return Polyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 5}}); }, 0, 0, 0, 1},
        {"quadratic through three points", [] { return Clamped(3, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}); }, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ON_Curve> curve = c.make();
        ASSERT_TRUE(curve->IsValid());
        ON_Line line;
        ON_Circle circle;
        ON_Arc arc;
        ON_Polyline polyline;
        EXPECT_EQ(c.line, TVRCurve::IsLine(curve.get(), line));
        EXPECT_EQ(c.circle, TVRCurve::IsCircle(curve.get(), circle));
        EXPECT_EQ(c.arc, TVRCurve::IsArc(curve.get(), arc));
        EXPECT_EQ(c.polyline, TVRCurve::IsPolyline(curve.get(), polyline));
    }
}

TEST(TVRCurve, NullCurveAndUntouchedOutParameters)
{
    ON_Line line(ON_3dPoint(7, 7, 7), ON_3dPoint(8, 8, 8));
    ON_Circle circle(ON_3dPoint(9, 9, 9), 9);
    ON_Arc arc;
    ON_Polyline polyline;
    EXPECT_EQ(0, TVRCurve::IsLine(nullptr, line));
    EXPECT_EQ(0, TVRCurve::IsCircle(nullptr, circle));
    EXPECT_EQ(0, TVRCurve::IsArc(nullptr, arc));
    EXPECT_EQ(0, TVRCurve::IsPolyline(nullptr, polyline));

    auto square = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    EXPECT_EQ(0, TVRCurve::IsLine(square.get(), line));
    EXPECT_EQ(0, TVRCurve::IsCircle(square.get(), circle));
    EXPECT_EQ(ON_3dPoint(7, 7, 7), line.from);
    EXPECT_EQ(ON_3dPoint(8, 8, 8), line.to);
    EXPECT_EQ(9.0, circle.radius);
    EXPECT_EQ(ON_3dPoint(9, 9, 9), circle.Center());
}

TEST(TVRCurve, ResultsDescribeTheCurve)
{
    // Line: its ends in curve order.
    ON_Line line;
    auto seg = Polyline({{4, 6, 3}, {1, 2, 3}});
    ASSERT_EQ(1, TVRCurve::IsLine(seg.get(), line));
    EXPECT_EQ(ON_3dPoint(4, 6, 3), line.from);
    EXPECT_EQ(ON_3dPoint(1, 2, 3), line.to);

    // Circle: centre, radius, normal along the direction of travel.
    ON_Circle circle;
    auto c = FromCircle(ON_Circle(kTilted, 3.5));
    ASSERT_EQ(1, TVRCurve::IsCircle(c.get(), circle));
    EXPECT_NEAR(0.0, circle.Center().DistanceTo(kTilted.origin), 1e-9);
    EXPECT_NEAR(3.5, circle.Radius(), 1e-9);
    EXPECT_NEAR(1.0, circle.Normal() * kTilted.zaxis, 1e-9);
    EXPECT_TRUE(circle.plane.IsValid());

    // The same circle run the other way: the normal turns over.
    ON_Circle reversed(kTilted, 3.5);
    reversed.Reverse();
    auto r = FromCircle(reversed);
    ASSERT_EQ(1, TVRCurve::IsCircle(r.get(), circle));
    EXPECT_NEAR(-1.0, circle.Normal() * kTilted.zaxis, 1e-9);

    // Arc: starts where the curve starts, sweeps its angle counterclockwise.
    ON_Arc arc;
    const ON_Arc given(ON_Circle(kTilted, 2), ON_Interval(0.25, 0.25 + 2 * ON_PI / 3));
    auto a = FromArc(given);
    ASSERT_EQ(1, TVRCurve::IsArc(a.get(), arc));
    EXPECT_NEAR(2.0, arc.Radius(), 1e-9);
    EXPECT_NEAR(2 * ON_PI / 3, arc.AngleRadians(), 1e-9);
    EXPECT_NEAR(0.0, arc.StartPoint().DistanceTo(given.StartPoint()), 1e-9);
    EXPECT_NEAR(0.0, arc.EndPoint().DistanceTo(given.EndPoint()), 1e-9);
    EXPECT_NEAR(0.0, arc.MidPoint().DistanceTo(given.MidPoint()), 1e-9);

    auto q = QuarterBezier();
    ASSERT_EQ(1, TVRCurve::IsArc(q.get(), arc));
    EXPECT_NEAR(0.0, arc.Center().DistanceTo(ON_3dPoint(1, 1, 0)), 1e-12);
    EXPECT_NEAR(ON_PI / 2, arc.AngleRadians(), 1e-12);
    EXPECT_NEAR(1.0, arc.Normal().z, 1e-12);

    // A full circle as an arc: the whole turn.
    ASSERT_EQ(1, TVRCurve::IsArc(c.get(), arc));
    EXPECT_EQ(2 * ON_PI, arc.AngleRadians());
    EXPECT_TRUE(arc.IsCircle());

    // Polyline: the control points; a closed one ends exactly on its first point.
    ON_Polyline pl;
    auto nearlyClosed = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1e-12, -1e-12, 0}});
    ASSERT_EQ(1, TVRCurve::IsPolyline(nearlyClosed.get(), pl));
    ASSERT_EQ(5, pl.PointCount());
    EXPECT_EQ(ON_3dPoint(1, 1, 0), pl[2]);
    EXPECT_EQ(pl[0], pl[4]);
    EXPECT_TRUE(pl.IsClosed(0.0));
}

TEST(TVRCurve, ToleranceDecidesNearMisses)
{
    // A control point moved by 1e-11 (well inside the tolerance) still gives
    // a circle; moved by 1e-5 it does not.
    for (double shift : {1e-11, 1e-5})
    {
        auto c = FromCircle(ON_Circle(ON_3dPoint(0, 0, 0), 1.0));
        double* cv = c->CV(2);
        cv[0] += shift * cv[3];
        ON_Circle circle;
        ON_Line line;
        EXPECT_EQ(shift < 1e-8 ? 1 : 0, TVRCurve::IsCircle(c.get(), circle)) << shift;
        auto seg = Clamped(3, {{0, 0, 0}, {1, shift, 0}, {2, 0, 0}});
        EXPECT_EQ(shift < 1e-8 ? 1 : 0, TVRCurve::IsLine(seg.get(), line)) << shift;
    }
}
