// The export's option values: slider position to facet resolution, list
// position to SketchUp version.
#include <gtest/gtest.h>

#include "TessaryExportOptions.h"

TEST(ExportOptionValues, FacetResolutionFromTheSlider) {
  EXPECT_DOUBLE_EQ(0.01, TessaryFacetResolution(0));
  EXPECT_DOUBLE_EQ(5.005, TessaryFacetResolution(50));
  EXPECT_DOUBLE_EQ(10.0, TessaryFacetResolution(100));
  // The host's FACETRES range is 0.01 to 10: the ends must not fall outside.
  EXPECT_GE(TessaryFacetResolution(0), 0.01);
  EXPECT_LE(TessaryFacetResolution(100), 10.0);
}

TEST(ExportOptionValues, SkpVersionFromTheListPosition) {
  const struct {
    int index, version;
  } rows[] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {-1, -1}, {6, -1}, {9, -1}, {-2, -1}};
  for (const auto& r : rows) EXPECT_EQ(r.version, TessarySkpVersion(r.index)) << r.index;
}
