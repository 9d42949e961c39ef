// Interfaces of the SKP reader module "SketchUpReader.dll", as the header
// generated from the reader's type library declares them.
//
// Every interface derives from IUnknown; the order of the virtual methods
// is the binary contract (vtable positions), so methods the library does not
// call are declared all the same. Counts and indices are 32-bit (LONG).
// Polygon and point indices of ISkpFaceMesh are 1-based; face indices of
// ISkpFaces are 0-based.
#pragma once

#include <windows.h>
#include <comdef.h>

namespace SketchUp {

struct ISkpApplication;
struct ISkpFileReader;
struct ISkpDocument;
struct ISkpEntityProvider;
struct ISkpFaces;
struct ISkpFace;
struct ISkpFaceMesh;
struct ISkpPoint;

}  // namespace SketchUp

TVR_DECLARE_IID(SketchUp::ISkpApplication, "{8B2B4A4E-3C61-4C2F-9E64-2D0B6A1F7C01}");
TVR_DECLARE_IID(SketchUp::ISkpFileReader, "{D9B338BF-6B14-4813-AB17-DA7E7C64CAB5}");
TVR_DECLARE_IID(SketchUp::ISkpDocument, "{E6E72823-A815-4760-91A1-76CED4F4AA60}");
TVR_DECLARE_IID(SketchUp::ISkpEntityProvider, "{16BB046B-9742-4670-81C0-77C0804E2931}");
TVR_DECLARE_IID(SketchUp::ISkpFaces, "{8B2B4A4E-3C61-4C2F-9E64-2D0B6A1F7C02}");
TVR_DECLARE_IID(SketchUp::ISkpFace, "{8B2B4A4E-3C61-4C2F-9E64-2D0B6A1F7C03}");
TVR_DECLARE_IID(SketchUp::ISkpFaceMesh, "{8B2B4A4E-3C61-4C2F-9E64-2D0B6A1F7C04}");
TVR_DECLARE_IID(SketchUp::ISkpPoint, "{797A86D9-8EC2-4064-BE94-D4F589FC1A53}");

namespace SketchUp {

_COM_SMARTPTR_TYPEDEF(ISkpApplication, __uuidof(ISkpApplication));
_COM_SMARTPTR_TYPEDEF(ISkpFileReader, __uuidof(ISkpFileReader));
_COM_SMARTPTR_TYPEDEF(ISkpDocument, __uuidof(ISkpDocument));
_COM_SMARTPTR_TYPEDEF(ISkpEntityProvider, __uuidof(ISkpEntityProvider));
_COM_SMARTPTR_TYPEDEF(ISkpFaces, __uuidof(ISkpFaces));
_COM_SMARTPTR_TYPEDEF(ISkpFace, __uuidof(ISkpFace));
_COM_SMARTPTR_TYPEDEF(ISkpFaceMesh, __uuidof(ISkpFaceMesh));
_COM_SMARTPTR_TYPEDEF(ISkpPoint, __uuidof(ISkpPoint));

// Methods at positions nobody here calls answer E_NOTIMPL unless an
// implementation says otherwise; they hold their places in the vtable.
#define TVR_SKP_UNUSED(name) \
  virtual HRESULT STDMETHODCALLTYPE name(IUnknown** ppUnused) { (void)ppUnused; return E_NOTIMPL; }

// The reader's application object, handed out by the export.
struct ISkpApplication : public IUnknown {
  TVR_SKP_UNUSED(get_Name)
  TVR_SKP_UNUSED(get_Version)
};

// Reached by QueryInterface on the application object.
struct ISkpFileReader : public IUnknown {
  // 1st: opens an SKP file. S_OK and a document, or a failure code.
  virtual HRESULT STDMETHODCALLTYPE OpenFile(BSTR bstrPath, ISkpDocument** ppDocument) = 0;
  TVR_SKP_UNUSED(get_LastError)
};

struct ISkpDocument : public IUnknown {
  TVR_SKP_UNUSED(get_Name)
  TVR_SKP_UNUSED(get_Layers)
};

// Reached by QueryInterface on the document.
struct ISkpEntityProvider : public IUnknown {
  TVR_SKP_UNUSED(get_Edges)
  TVR_SKP_UNUSED(get_ComponentInstances)
  // 3rd: the document's faces.
  virtual HRESULT STDMETHODCALLTYPE get_Faces(ISkpFaces** ppFaces) = 0;
  TVR_SKP_UNUSED(get_Groups)
};

struct ISkpFaces : public IUnknown {
  // 1st: number of faces.
  virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* pnCount) = 0;
  // 2nd: face by 0-based index.
  virtual HRESULT STDMETHODCALLTYPE get_Item(LONG nIndex, ISkpFace** ppFace) = 0;
};

struct ISkpFace : public IUnknown {
  TVR_SKP_UNUSED(get_Normal)
  TVR_SKP_UNUSED(get_Area)
  TVR_SKP_UNUSED(get_Edges)
  TVR_SKP_UNUSED(get_Loops)
  TVR_SKP_UNUSED(get_OuterLoop)
  TVR_SKP_UNUSED(get_FrontMaterial)
  TVR_SKP_UNUSED(get_BackMaterial)
  TVR_SKP_UNUSED(get_Layer)
  // 9th: the face's polygon mesh. Both inputs are options; 0 asks for plain
  // points without texture data.
  virtual HRESULT STDMETHODCALLTYPE CreateMesh(LONG nFlags, LONG nOptions, ISkpFaceMesh** ppMesh) = 0;
};

struct ISkpFaceMesh : public IUnknown {
  // 1st: number of polygons.
  virtual HRESULT STDMETHODCALLTYPE get_NumPolygons(LONG* pnCount) = 0;
  TVR_SKP_UNUSED(get_NumPoints)
  TVR_SKP_UNUSED(get_NumUVs)
  TVR_SKP_UNUSED(GetPoint)
  TVR_SKP_UNUSED(GetNormal)
  TVR_SKP_UNUSED(GetFrontUV)
  TVR_SKP_UNUSED(GetBackUV)
  TVR_SKP_UNUSED(GetPolygonPointIndex)
  // 9th: number of points of polygon nPolygon (1-based).
  virtual HRESULT STDMETHODCALLTYPE CountPolygonPoints(LONG nPolygon, LONG* pnCount) = 0;
  TVR_SKP_UNUSED(GetPolygonNormal)
  // 11th: point nPoint (1-based) of polygon nPolygon (1-based).
  virtual HRESULT STDMETHODCALLTYPE GetPolygonPoint(LONG nPolygon, LONG nPoint, ISkpPoint** ppPoint) = 0;
};

struct ISkpPoint : public IUnknown {
  TVR_SKP_UNUSED(get_Id)
  // 2nd, 3rd, 4th: the coordinates.
  virtual HRESULT STDMETHODCALLTYPE get_X(double* pValue) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Y(double* pValue) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Z(double* pValue) = 0;

  // Wrappers: a failure code (negative HRESULT) raises _com_error carrying
  // the code, this point and the IID of ISkpPoint.
  double GetX() { double d = 0.0; Check(get_X(&d)); return d; }
  double GetY() { double d = 0.0; Check(get_Y(&d)); return d; }
  double GetZ() { double d = 0.0; Check(get_Z(&d)); return d; }

 private:
  void Check(HRESULT hr) {
    if (FAILED(hr)) _com_issue_errorex(hr, this, __uuidof(ISkpPoint));
  }
};

#undef TVR_SKP_UNUSED

}  // namespace SketchUp

// "GetSketchUpSkpApplication": stores a new reference to the application
// object in *ppApplication; returns 0 on success, nonzero on failure.
typedef int (*PFN_GetSketchUpSkpApplication)(SketchUp::ISkpApplication** ppApplication);
