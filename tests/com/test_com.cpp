// The COM stand-in: GUIDs, IUnknown's vtable order, BSTR, _bstr_t,
// _com_ptr_t's query and raising rules, _com_error.
#include <comdef.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct IShape : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Sides(int* n) = 0;
};
struct IColour : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Rgb(COLORREF* c) = 0;
};
struct IMissing : IUnknown {};

}  // namespace

TVR_DECLARE_IID(IShape, "{D9B338BF-6B14-4813-AB17-DA7E7C64CAB5}");
TVR_DECLARE_IID(IColour, "{797a86d9-8ec2-4064-be94-d4f589fc1a53}");
TVR_DECLARE_IID(IMissing, "{16BB046B-9742-4670-81C0-77C0804E2931}");
_COM_SMARTPTR_TYPEDEF(IShape, __uuidof(IShape));
_COM_SMARTPTR_TYPEDEF(IColour, __uuidof(IColour));
_COM_SMARTPTR_TYPEDEF(IMissing, __uuidof(IMissing));

namespace {

// One object with two interfaces; IMissing answers with `missingAnswer`.
class Square final : public IShape, public IColour {
 public:
  HRESULT missingAnswer = E_NOINTERFACE;
  ULONG refs = 1;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IShape)) *ppv = static_cast<IShape*>(this);
    else if (riid == __uuidof(IColour)) *ppv = static_cast<IColour*>(this);
    else if (riid == __uuidof(IMissing)) return missingAnswer;
    else return E_NOINTERFACE;
    ++refs;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE Sides(int* n) override {
    *n = 4;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Rgb(COLORREF* c) override {
    *c = RGB(1, 2, 3);
    return S_OK;
  }
};

TEST(Guid, ParsingAndComparison) {
  const GUID& g = __uuidof(IShape);
  EXPECT_EQ(0xD9B338BFu, g.Data1);
  EXPECT_EQ(0x6B14, g.Data2);
  EXPECT_EQ(0x4813, g.Data3);
  const BYTE tail[8] = {0xAB, 0x17, 0xDA, 0x7E, 0x7C, 0x64, 0xCA, 0xB5};
  EXPECT_EQ(0, std::memcmp(tail, g.Data4, 8));

  IID parsed;
  ASSERT_EQ(S_OK, IIDFromString(L"{797A86D9-8EC2-4064-BE94-D4F589FC1A53}", &parsed));
  EXPECT_TRUE(IsEqualGUID(parsed, __uuidof(IColour)));  // case does not matter
  EXPECT_FALSE(IsEqualGUID(parsed, __uuidof(IShape)));
  for (const wchar_t* bad : {L"797A86D9-8EC2-4064-BE94-D4F589FC1A53", L"{797A86D9-8EC2-4064-BE94-D4F589FC1A5}",
                             L"{797A86D9-8EC2-4064-BE94-D4F589FC1A53}x", L"{797A86D9_8EC2-4064-BE94-D4F589FC1A53}",
                             L"{G97A86D9-8EC2-4064-BE94-D4F589FC1A53}", L""})
    EXPECT_EQ(CO_E_IIDSTRING, IIDFromString(bad, &parsed)) << TvrWideToUtf8(bad);
  wchar_t text[39];
  ASSERT_EQ(39, StringFromGUID2(__uuidof(IUnknown), text, 39));
  EXPECT_STREQ(L"{00000000-0000-0000-C000-000000000046}", text);
}

TEST(Unknown, VtableSlotsAreQueryInterfaceAddRefReleaseThenOwnMethods) {
  Square sq;
  IShape* shape = &sq;
  typedef ULONG (*CountFn)(IShape*);
  typedef HRESULT (*SidesFn)(IShape*, int*);
  void** vtable = *reinterpret_cast<void***>(shape);
  CountFn addRef = reinterpret_cast<CountFn>(vtable[1]);
  CountFn release = reinterpret_cast<CountFn>(vtable[2]);
  SidesFn sides = reinterpret_cast<SidesFn>(vtable[3]);
  EXPECT_EQ(2u, addRef(shape));
  EXPECT_EQ(1u, release(shape));
  int n = 0;
  EXPECT_EQ(S_OK, sides(shape, &n));
  EXPECT_EQ(4, n);
}

TEST(Bstr, LengthPrefixedAndNullSafe) {
  BSTR b = SysAllocString(L"abc");
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(3u, SysStringLen(b));
  EXPECT_EQ(3u * sizeof(OLECHAR), SysStringByteLen(b));
  EXPECT_EQ(L'\0', b[3]);
  SysFreeString(b);
  const OLECHAR embedded[] = {L'a', L'\0', L'b'};
  b = SysAllocStringLen(embedded, 3);
  EXPECT_EQ(3u, SysStringLen(b));
  EXPECT_EQ(L'b', b[2]);
  SysFreeString(b);
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  EXPECT_EQ(0u, SysStringLen(nullptr));
  SysFreeString(nullptr);
}

TEST(BstrT, ConvertsNarrowTextFromUtf8AndRaisesOnBadText) {
  _bstr_t path("C:\\Mod\xc3\xa8les\\a.skp");
  EXPECT_STREQ(L"C:\\Mod\u00e8les\\a.skp", static_cast<const wchar_t*>(path));
  EXPECT_EQ(16u, path.length());
  EXPECT_STREQ("C:\\Mod\xc3\xa8les\\a.skp", static_cast<const char*>(path));
  BSTR raw = path;  // the BSTR itself, as passed to a method
  EXPECT_EQ(16u, SysStringLen(raw));

  try {
    _bstr_t bad("bad \xff text");
    FAIL() << "no _com_error";
  } catch (const _com_error& e) {
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION), e.Error());
  }

  // Copies share until changed; concatenation; comparison; empty values.
  _bstr_t a(L"one");
  _bstr_t b = a;
  b += _bstr_t(L"two");
  EXPECT_STREQ(L"one", static_cast<const wchar_t*>(a));
  EXPECT_STREQ(L"onetwo", static_cast<const wchar_t*>(b));
  EXPECT_TRUE(a == _bstr_t("one"));
  EXPECT_TRUE(a != b);
  _bstr_t none;
  EXPECT_TRUE(!none);
  EXPECT_EQ(0u, none.length());
  EXPECT_EQ(nullptr, static_cast<const char*>(none));
  BSTR detached = b.Detach();
  EXPECT_STREQ(L"onetwo", detached);
  SysFreeString(detached);
}

TEST(ComPtr, QueriesOtherInterfacesAndAddRefsTheSame) {
  Square sq;
  {
    IShapePtr shape(static_cast<IShape*>(&sq));  // same interface: AddRef
    EXPECT_EQ(2u, sq.refs);
    IColourPtr colour(shape);  // other interface: QueryInterface
    ASSERT_TRUE(colour);
    EXPECT_EQ(3u, sq.refs);
    COLORREF c = 0;
    EXPECT_EQ(S_OK, colour->Rgb(&c));
    EXPECT_EQ(RGB(1, 2, 3), c);
    EXPECT_TRUE(colour == shape);  // one object

    IColourPtr fromRaw;
    fromRaw = static_cast<IShape*>(&sq);
    EXPECT_EQ(4u, sq.refs);
    fromRaw = NULL;
    EXPECT_EQ(3u, sq.refs);

    IShape* out = nullptr;
    EXPECT_EQ(S_OK, colour.QueryInterface(__uuidof(IShape), out));
    out->Release();
  }
  EXPECT_EQ(1u, sq.refs);  // every reference given back
}

TEST(ComPtr, NoInterfaceLeavesNullOtherFailuresRaise) {
  Square sq;
  IShapePtr shape(static_cast<IShape*>(&sq));
  IMissingPtr missing(shape);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(!missing);
  IMissingPtr fromNull(static_cast<IShape*>(nullptr));
  EXPECT_FALSE(fromNull);

  sq.missingAnswer = E_FAIL;
  try {
    IMissingPtr failing(shape);
    FAIL() << "no _com_error";
  } catch (const _com_error& e) {
    EXPECT_EQ(E_FAIL, e.Error());
  }
  sq.missingAnswer = E_OUTOFMEMORY;
  IMissingPtr assigned;
  EXPECT_THROW(assigned = shape, _com_error);
  EXPECT_FALSE(assigned);
  // Using a null pointer raises E_POINTER instead of crashing.
  try {
    assigned->AddRef();
    FAIL() << "no _com_error";
  } catch (const _com_error& e) {
    EXPECT_EQ(E_POINTER, e.Error());
  }
  shape = nullptr;
  EXPECT_EQ(1u, sq.refs);
}

TEST(ComPtr, AddressOfReleasesForOutParameters) {
  Square sq;
  IShapePtr shape(static_cast<IShape*>(&sq));
  EXPECT_EQ(2u, sq.refs);
  IShape** slot = &shape;
  EXPECT_EQ(1u, sq.refs);
  EXPECT_EQ(nullptr, *slot);
  sq.AddRef();
  *slot = &sq;  // as a method writing its out-parameter
  EXPECT_TRUE(shape);
  IShape* detached = shape.Detach();
  EXPECT_EQ(static_cast<IShape*>(&sq), detached);
  detached->Release();
  EXPECT_EQ(1u, sq.refs);
}

TEST(ComError, CarriesCodeObjectAndIid) {
  Square sq;
  try {
    _com_issue_errorex(E_INVALIDARG, static_cast<IShape*>(&sq), __uuidof(IColour));
  } catch (const _com_error& e) {
    EXPECT_EQ(E_INVALIDARG, e.Error());
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IShape*>(&sq)), e.TvrSource());
    EXPECT_TRUE(IsEqualGUID(__uuidof(IColour), e.GUID()));
    EXPECT_EQ(2u, sq.refs);  // the error holds the object
    _com_error copy = e;
    EXPECT_EQ(3u, sq.refs);
  }
  EXPECT_EQ(1u, sq.refs);

  _com_error plain(E_NOINTERFACE);
  EXPECT_EQ(nullptr, plain.TvrSource());
  EXPECT_EQ(std::basic_string<TCHAR>(_T("No such interface supported")), plain.ErrorMessage());
  EXPECT_EQ(std::basic_string<TCHAR>(_T("Unknown error 0x80071234")), _com_error(static_cast<HRESULT>(0x80071234)).ErrorMessage());
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_LT(E_OUTOFMEMORY, 0);
}

}  // namespace
