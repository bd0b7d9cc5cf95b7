#pragma once
// Where the tests and benchmarks of the NF-e services find their data and their build: the
// folders CTest hands every test (NORVANE_SOURCE_DIR, NORVANE_BINARY_DIR), and, for a program run
// by hand, the folders of the build that made it. Only this unit knows the build's own paths, so
// no other test object depends on where the clone lives.
#include <string>

namespace nfe::test {

// The project's source folder (the repository) and its build folder.
std::string PastaDoProjeto();
std::string PastaDoBuild();

// The source folder of the NF-e services (norvane/nfe_services).
std::string PastaFonte();
// The small schemas and fixtures of the tests (norvane/nfe_services/tests/data).
std::string PastaDadosDeTeste();
// The golden documents of the NF-e model's tests (norvane/nfe_model/tests/golden), one of them.
std::string ArquivoDouradoDoModelo(const std::string& arquivo);
// The DANFE report project shipped with the program (norvane/nfe_services/Report).
std::string ProjetoDANFE();

// The build's program folder (<build>/norvane/app): what run.sh copies into a shop's folder.
std::string PastaDoProgramaDoBuild();
// Its schema folder: the authority's schemas every note and event of the tests is checked against.
std::string PastaSchemasDoPrograma();
// Makes `pasta` a program folder as run.sh does (tools/pasta-do-programa.sh over the build's
// program folder); the script's failure text when it fails, else empty.
std::string MontaPastaDoPrograma(const std::string& pasta);

}  // namespace nfe::test
