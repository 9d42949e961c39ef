#include "skp_doubles.h"

using namespace SketchUp;

namespace skpdoubles {
namespace {

Behaviour g_behaviour;
long g_live = 0;
long g_appReleases = 0;
std::wstring g_lastPath;

template <class Interface>
class Double : public Interface {
 public:
  Double() { ++g_live; }
  virtual ~Double() { --g_live; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = NULL;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, __uuidof(Interface))) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    return Query(riid, ppv);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }

 protected:
  virtual HRESULT Query(REFIID, void**) { return E_NOINTERFACE; }

 private:
  ULONG m_refs = 1;
};

template <class T, class Interface>
HRESULT Give(const Answer& answer, Interface** pp, T* object) {
  *pp = NULL;
  if (answer.gives) *pp = object;
  else delete object;
  return answer.hr;
}

class DPoint : public Double<ISkpPoint> {
 public:
  explicit DPoint(const Point& p) : m_p(p) {}
  HRESULT STDMETHODCALLTYPE get_X(double* v) override {
    *v = m_p[0];
    return g_behaviour.coordinate;
  }
  HRESULT STDMETHODCALLTYPE get_Y(double* v) override {
    *v = m_p[1];
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Z(double* v) override {
    *v = m_p[2];
    return S_OK;
  }

 private:
  Point m_p;
};

class DFaceMesh : public Double<ISkpFaceMesh> {
 public:
  explicit DFaceMesh(const Face& f) : m_face(f) {}
  HRESULT STDMETHODCALLTYPE get_NumPolygons(LONG* n) override {
    *n = static_cast<LONG>(m_face.size());
    return g_behaviour.polygonCount;
  }
  HRESULT STDMETHODCALLTYPE CountPolygonPoints(LONG polygon, LONG* n) override {
    *n = static_cast<LONG>(m_face.at(polygon - 1).size());
    return g_behaviour.pointCount;
  }
  HRESULT STDMETHODCALLTYPE GetPolygonPoint(LONG polygon, LONG point, ISkpPoint** pp) override {
    DPoint* p = new DPoint(m_face.at(polygon - 1).at(point - 1));
    if (point == g_behaviour.failingPoint) return Give(g_behaviour.point, pp, p);
    return Give(Answer(), pp, p);
  }

 private:
  Face m_face;
};

class DFace : public Double<ISkpFace> {
 public:
  explicit DFace(const Face& f) : m_face(f) {}
  HRESULT STDMETHODCALLTYPE CreateMesh(LONG flags, LONG options, ISkpFaceMesh** pp) override {
    if (flags != 0 || options != 0) return E_INVALIDARG;
    return Give(g_behaviour.faceMesh, pp, new DFaceMesh(m_face));
  }

 private:
  Face m_face;
};

class DFaces : public Double<ISkpFaces> {
 public:
  HRESULT STDMETHODCALLTYPE get_Count(LONG* n) override {
    *n = static_cast<LONG>(g_behaviour.model.size());
    return g_behaviour.faceCount;
  }
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, ISkpFace** pp) override {
    return Give(g_behaviour.face, pp, new DFace(g_behaviour.model.at(index)));
  }
};

class DProvider : public Double<ISkpEntityProvider> {
 public:
  HRESULT STDMETHODCALLTYPE get_Faces(ISkpFaces** pp) override {
    return Give(g_behaviour.faces, pp, new DFaces());
  }
};

class DDocument : public Double<ISkpDocument> {
 protected:
  HRESULT Query(REFIID riid, void** ppv) override {
    if (!IsEqualGUID(riid, __uuidof(ISkpEntityProvider))) return E_NOINTERFACE;
    if (g_behaviour.providerQuery == S_OK) *ppv = static_cast<ISkpEntityProvider*>(new DProvider());
    return g_behaviour.providerQuery;
  }
};

class DReader : public Double<ISkpFileReader> {
 public:
  HRESULT STDMETHODCALLTYPE OpenFile(BSTR path, ISkpDocument** pp) override {
    g_lastPath = path != NULL ? std::wstring(path, SysStringLen(path)) : std::wstring();
    return Give(g_behaviour.open, pp, new DDocument());
  }
};

class DApplication : public Double<ISkpApplication> {
 public:
  ULONG STDMETHODCALLTYPE Release() override {
    ++g_appReleases;
    return Double<ISkpApplication>::Release();
  }

 protected:
  HRESULT Query(REFIID riid, void** ppv) override {
    if (!IsEqualGUID(riid, __uuidof(ISkpFileReader))) return E_NOINTERFACE;
    if (g_behaviour.readerQuery == S_OK) *ppv = static_cast<ISkpFileReader*>(new DReader());
    return g_behaviour.readerQuery;
  }
};

}  // namespace

Behaviour& Current() { return g_behaviour; }
void Reset() { g_behaviour = Behaviour(); }
long LiveDoubles() { return g_live; }
std::wstring LastOpenedPath() { return g_lastPath; }
ISkpDocument* NewDocument() { return new DDocument(); }
ISkpApplication* NewApplication() { return new DApplication(); }
long ApplicationReleases() { return g_appReleases; }

}  // namespace skpdoubles
