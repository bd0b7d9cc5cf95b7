#pragma once
// Descriptions of the layout that several group writers of the NF-e writer pass for their alerts.
namespace nfe::descricao {

inline constexpr const char* kCST = "Código da situação tributária ";
inline constexpr const char* kVBC = "Valor da BC do ICMS";
inline constexpr const char* kUF = "Sigla da UF";
inline constexpr const char* kVPIS = "Valor do PIS";
inline constexpr const char* kVCOFINS = "Valor do COFINS";
inline constexpr const char* kItem = "Numero do item";

}  // namespace nfe::descricao
