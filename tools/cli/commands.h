#pragma once

#include <string>
#include <vector>

// Each command group of hcultws-cli takes the words after its own name and
// returns the process exit code. Output is UTF-8 unless a command says otherwise.
namespace hc::cli {

using Args = std::vector<std::string>;

int runDb(const Args& args);      // db create|info|upgrade|check|seed ...
int runCompose(const Args& args); // compose findings|conclusion|notes ...
int runRender(const Args& args); // render DB --index N --form ... (--out FILE | --ops)
int runWrap(const Args& args); // wrap --width W
int runSearch(const Args& args); // search DB [--name N] ... --scope all|impression|findings
int runExport(const Args& args); // export DB --from D --to D [...] --out FILE
int runStats(const Args& args); // stats DB --from D --to D --by GROUPING
int runDicom(const Args& args); // dicom echo|worklist|send ...

// Removes what upgrades killed half way left in the temporary folder (a full
// copy of a database, texts and pictures): every run does it first.
void removeStaleUpgradeFolders();

} // namespace hc::cli
