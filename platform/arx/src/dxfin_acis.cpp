// "_dxfin": 3DSOLID, REGION and BODY entities from their SAT text.
#include "dxfin_acis.h"

#include <cstdlib>
#include <memory>

#include "tvr_acis.h"
#include "tvrsat.h"

namespace tvrarx {
namespace internal {

DxfAcisReader::~DxfAcisReader() {
  for (Made& m : m_made) delete m.entity;
}

bool DxfAcisReader::group(unsigned int code, const std::string& value, bool inBlock) {
  if (code == 0) {
    bool ended = false;
    if (m_active) {
      m_inBlock = inBlock;
      finish();
      ended = !m_made.empty();
    }
    m_active = value == "3DSOLID" || value == "REGION" || value == "BODY";
    m_type = value;
    m_binary = m_bad = m_lineOpen = false;
    m_layer.clear();
    m_color = 256;
    m_color24 = -1;
    m_handle = -1;
    m_paperSpace = false;
    m_text.clear();
    return ended;
  }
  if (!m_active) return false;
  switch (code) {
    case 8:
      m_layer = value;
      break;
    case 62:
      m_color = std::atoi(value.c_str());
      break;
    case 5:
      m_handle = static_cast<int>(std::strtol(value.c_str(), nullptr, 16));
      break;
    case 67:
      m_paperSpace = std::atoi(value.c_str()) != 0;
      break;
    case 420:
      m_color24 = std::atoi(value.c_str());
      break;
    case 1:
    case 3: {
      // Group 1 starts a line, group 3 continues it without a break.
      std::string decoded;
      if (!tvrsat::DecodeDxfLine(value, decoded)) m_bad = true;
      if (code == 1 && m_lineOpen) m_text += '\n';
      m_text += decoded;
      m_lineOpen = true;
      break;
    }
    case 290:
    case 310:
      m_binary = true;  // binary data in the entity or in the ACDSDATA section
      break;
    default:
      break;
  }
  return false;
}

void DxfAcisReader::finish() {
  m_active = false;
  // Blocks are not read: their entities are neither made nor counted.
  if (m_inBlock) return;
  if (m_bad || m_binary || m_text.empty()) {
    ++m_passedOver;
    return;
  }
  // A body the modeler cannot rebuild (it refuses, never throws) is passed over.
  std::unique_ptr<AcDbEntity> made(tvrarx::acis::EntityFromSat(m_text, m_type, nullptr));
  if (!made) {
    ++m_passedOver;
    return;
  }
  DL_Attributes attributes(m_layer, m_color, m_color24, 0, "BYLAYER", m_handle);
  attributes.setInPaperSpace(m_paperSpace);  // the host keeps paper space out of model space
  m_made.push_back(Made{made.get(), attributes});
  made.release();
}

std::vector<DxfAcisReader::Made> DxfAcisReader::take() {
  std::vector<Made> out;
  out.swap(m_made);
  return out;
}

}  // namespace internal
}  // namespace tvrarx
