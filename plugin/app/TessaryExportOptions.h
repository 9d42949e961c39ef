// The export's option values: the options dialog's positions to what the
// conversion and the library take.
#pragma once

// Slider position 0..100 to the facet resolution 0.01..10.0 ("FACETRES").
double TessaryFacetResolution(int nResolution);

// List position 0..5 to SketchUp version 3..8; anything else gives -1.
int TessarySkpVersion(int nVersionIndex);
