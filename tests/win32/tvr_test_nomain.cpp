// Test module without a DllMain of its own, linked to a library that has one.
extern "C" int TvrDepValue();
extern "C" int TvrNoMainValue() { return TvrDepValue() + 1; }
