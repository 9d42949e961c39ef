// System variables: a typed table with read-only and range rules.
#include <cstdlib>
#include <map>

#include "arx_internal.h"
#include "acedads.h"
#include "acutads.h"
#include "tvr_arx.h"

namespace {

// A 2010 release's build identifier.
const wchar_t kDefaultVernum[] = L"D.215.0.0 (UNICODE)";

using tvrarx::SysVarDef;

SysVarDef Text(const wchar_t* name, const wchar_t* value, bool readOnly = false) {
  SysVarDef d;
  d.name = name;
  d.type = RTSTR;
  d.text = value;
  d.readOnly = readOnly;
  return d;
}

SysVarDef Real(const wchar_t* name, double value, double minimum = 0.0, double maximum = -1.0) {
  SysVarDef d;
  d.name = name;
  d.type = RTREAL;
  d.real = value;
  d.minimum = minimum;
  d.maximum = maximum;
  return d;
}

SysVarDef Short(const wchar_t* name, int value, double minimum = 0.0, double maximum = -1.0) {
  SysVarDef d;
  d.name = name;
  d.type = RTSHORT;
  d.integer = value;
  d.minimum = minimum;
  d.maximum = maximum;
  return d;
}

typedef std::map<std::wstring, SysVarDef> Table;  // by upper-case name

void Add(Table& table, const SysVarDef& def) { table[tvrarx::internal::Upper(def.name)] = def; }

Table BuiltIn() {
  Table t;
  Add(t, Text(L"_VERNUM", kDefaultVernum, true));
  Add(t, Text(L"DWGNAME", L"Drawing1.dwg", true));
  Add(t, Real(L"FACETRES", 0.5, 0.01, 10.0));
  Add(t, Short(L"CMDECHO", 1, 0, 1));
  Add(t, Short(L"FILEDIA", 1, 0, 1));
  Add(t, Short(L"DISPSILH", 0, 0, 1));
  Add(t, Short(L"ISOLINES", 4, 0, 2047));
  Add(t, Short(L"SURFTAB1", 6, 2, 32766));
  Add(t, Short(L"SURFTAB2", 6, 2, 32766));
  Add(t, Short(L"OSMODE", 4133, 0, 16383));
  for (int i = 1; i <= 5; ++i) {
    std::wstring n = std::to_wstring(i);
    Add(t, Short((L"USERI" + n).c_str(), 0));
    Add(t, Real((L"USERR" + n).c_str(), 0.0));
    Add(t, Text((L"USERS" + n).c_str(), L""));
  }
  return t;
}

Table& Vars() {
  static Table* table = new Table(BuiltIn());
  return *table;
}

SysVarDef* Find(const ACHAR* sym) {
  if (!sym) return nullptr;
  auto it = Vars().find(tvrarx::internal::Upper(sym));
  return it == Vars().end() ? nullptr : &it->second;
}

bool IsValueType(int type) { return type == RTSHORT || type == RTREAL || type == RTSTR; }

bool InRange(const SysVarDef& var, double value) {
  return var.minimum > var.maximum || (value >= var.minimum && value <= var.maximum);
}

// CLAYER lives in the working database.
bool IsClayer(const ACHAR* sym) { return tvrarx::internal::SameName(sym, L"CLAYER"); }

std::wstring CurrentLayerName() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId id = db->clayer();
  if (!id.isValid()) return L"0";
  const ACHAR* name = nullptr;
  static_cast<AcDbSymbolTableRecord*>(id.stub()->object)->getName(name);
  return name;
}

int SetClayer(const ACHAR* name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* layers = nullptr;
  if (db->getSymbolTable(layers, AcDb::kForRead) != Acad::eOk) return RTERROR;
  AcDbObjectId id;
  Acad::ErrorStatus es = layers->getAt(name, id, false);
  layers->close();
  if (es != Acad::eOk) return RTREJ;
  return db->setClayer(id) == Acad::eOk ? RTNORM : RTREJ;
}

}  // namespace

int acedGetVar(const ACHAR* sym, struct resbuf* result) {
  if (!result) return RTERROR;
  if (IsClayer(sym)) {
    if (IsValueType(result->restype) && result->restype != RTSTR) return RTREJ;
    result->restype = RTSTR;
    result->resval.rstring = tvrarx::internal::NewHostString(CurrentLayerName());
    return RTNORM;
  }
  const SysVarDef* var = Find(sym);
  if (!var) return RTERROR;
  if (IsValueType(result->restype) && result->restype != var->type) return RTREJ;
  result->restype = static_cast<short>(var->type);
  switch (var->type) {
    case RTSHORT:
      result->resval.rint = static_cast<short>(var->integer);
      break;
    case RTREAL:
      result->resval.rreal = var->real;
      break;
    default:
      result->resval.rstring = tvrarx::internal::NewHostString(var->text);
      if (!result->resval.rstring) return RTERROR;
  }
  return RTNORM;
}

int acedSetVar(const ACHAR* sym, const struct resbuf* value) {
  if (!value) return RTERROR;
  if (IsClayer(sym)) {
    if (value->restype != RTSTR || !value->resval.rstring) return RTREJ;
    return SetClayer(value->resval.rstring);
  }
  SysVarDef* var = Find(sym);
  if (!var || var->readOnly) return RTERROR;
  if (value->restype != var->type) return RTREJ;
  switch (var->type) {
    case RTSHORT:
      if (!InRange(*var, value->resval.rint)) return RTREJ;
      var->integer = value->resval.rint;
      break;
    case RTREAL:
      if (!InRange(*var, value->resval.rreal)) return RTREJ;
      var->real = value->resval.rreal;
      break;
    default:
      if (!value->resval.rstring) return RTREJ;
      var->text = value->resval.rstring;
  }
  return RTNORM;
}

namespace tvrarx {

void DefineSysVar(const SysVarDef& def) { Add(Vars(), def); }

void ResetSysVars() { Vars() = BuiltIn(); }

void SetVernum(const std::wstring& vernum) { Find(L"_VERNUM")->text = vernum; }

std::wstring DefaultVernum() { return kDefaultVernum; }

}  // namespace tvrarx
