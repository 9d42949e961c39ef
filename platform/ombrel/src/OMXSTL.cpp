// OMXSTL: binary STL files into openNURBS meshes.
//
// Layout: an 80-byte header (free text; it may begin with "solid" although
// the file is binary), a little-endian 32-bit triangle count, then 50 bytes
// per triangle: normal, three corners (12 little-endian floats) and a 2-byte
// attribute. The size must be exactly 84 + 50 * count; anything else is
// refused, so a truncated file or an ASCII file never yields a partial mesh.
#include "OMXSTL.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "tvr_format.h"

namespace {

std::string g_lastError;

int Fail(const std::string& name, const std::string& reason)
{
    g_lastError = "Unable to read STL file " + name + ": " + reason;
    return 0;
}

uint32_t ReadU32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

float ReadFloat(const unsigned char* p)
{
    const uint32_t bits = ReadU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Exact float triples, for welding corners that are bit for bit equal.
struct Key
{
    uint32_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct KeyHash
{
    size_t operator()(const Key& k) const
    {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xBF58476D1CE4E5B9ull;
        h ^= (k.z + 0x94D049BB133111EBull + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
        return (size_t)(h ^ (h >> 31));
    }
};

Key KeyOf(const ON_3fPoint& p)
{
    Key k;
    // -0 and +0 are one location.
    const float x = p.x == 0.0f ? 0.0f : p.x, y = p.y == 0.0f ? 0.0f : p.y, z = p.z == 0.0f ? 0.0f : p.z;
    std::memcpy(&k.x, &x, 4);
    std::memcpy(&k.y, &y, 4);
    std::memcpy(&k.z, &z, 4);
    return k;
}

// "solid", then lines of text: an ASCII STL file (a binary header may
// begin with "solid" too, but is followed by binary data).
bool LooksAscii(const std::vector<unsigned char>& data)
{
    if (data.size() < 6 || std::memcmp(data.data(), "solid", 5) != 0)
        return false;
    const size_t n = data.size() < 512 ? data.size() : 512;
    bool newline = false;
    for (size_t i = 0; i < n; i++)
    {
        const unsigned char c = data[i];
        if (c == '\n')
            newline = true;
        else if (c != '\r' && c != '\t' && (c < 0x20 || c > 0x7E))
            return false;
    }
    return newline;
}

}  // namespace

int OMXSTL::STLToMesh(CString path, ON_Mesh& mesh)
{
    const std::string name(CStringA(path).GetString());
    if (name.empty())
        return Fail(name, "no file name");
    std::FILE* f = std::fopen(TvrHostPath(name).c_str(), "rb");
    if (!f)
        return Fail(name, std::strerror(errno));
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError)
        return Fail(name, "the file could not be read");

    const bool ascii = LooksAscii(data);
    if (data.size() < 84)
    {
        if (ascii)
            return Fail(name, "it is an ASCII STL file; only binary STL is read");
        return Fail(name, "the file has " + std::to_string(data.size()) +
                              " bytes, fewer than the 84 of a binary STL header");
    }
    const uint64_t count = ReadU32(data.data() + 80);
    const uint64_t expected = 84 + 50 * count;
    if ((uint64_t)data.size() != expected)
    {
        if (ascii)
            return Fail(name, "it is an ASCII STL file; only binary STL is read");
        const std::string sizes = "the header announces " + std::to_string(count) + " triangles (" +
                                  std::to_string(expected) + " bytes) but the file has " +
                                  std::to_string(data.size()) + " bytes";
        return Fail(name, ((uint64_t)data.size() < expected ? "the file is truncated: " : "") + sizes);
    }
    if (count > 0x7FFFFFFFull / 3)
        return Fail(name, "too many triangles for one mesh");

    const int triangles = (int)count;
    ON_Mesh result(triangles, triangles, false, false);
    std::unordered_map<Key, int, KeyHash> index;
    index.reserve((size_t)triangles);
    for (int t = 0; t < triangles; t++)
    {
        const unsigned char* rec = data.data() + 84 + 50 * (size_t)t + 12;  // past the normal
        ON_3fPoint corner[3];
        for (int c = 0; c < 3; c++)
        {
            corner[c].Set(ReadFloat(rec + 12 * c), ReadFloat(rec + 12 * c + 4), ReadFloat(rec + 12 * c + 8));
            if (!std::isfinite(corner[c].x) || !std::isfinite(corner[c].y) || !std::isfinite(corner[c].z))
                return Fail(name, "triangle " + std::to_string(t + 1) + " has a coordinate that is not a finite number");
        }
        int vi[3];
        for (int c = 0; c < 3; c++)
        {
            auto it = index.emplace(KeyOf(corner[c]), result.m_V.Count());
            if (it.second)
                result.m_V.Append(corner[c]);
            vi[c] = it.first->second;
        }
        // A triangle with two equal corners keeps vertices of its own, so
        // that no face repeats an index.
        if (vi[0] == vi[1] || vi[1] == vi[2] || vi[0] == vi[2])
            for (int c = 0; c < 3; c++)
            {
                vi[c] = result.m_V.Count();
                result.m_V.Append(corner[c]);
            }
        ON_MeshFace face;
        face.vi[0] = vi[0];
        face.vi[1] = vi[1];
        face.vi[2] = face.vi[3] = vi[2];
        result.m_F.Append(face);
    }
    mesh = result;
    return 1;
}

CString OMXSTL::GetError()
{
    // The narrow text is UTF-8; a wide CString converts it.
    return CString(g_lastError.c_str());
}
