/*
 * Entry point of hcultws-cli. main takes the first argument as the command, hands the remaining
 * arguments to that command's runner and returns the runner's exit code. kUsage is printed on
 * stderr with exit 2 when the command is missing or unknown, and on stdout with exit 0 for help.
 */
#include "tools/cli/commands.h"

#include <cstdio>
#include <string_view>

namespace {

// The full help text. The export and dicom runners print their own shorter usage on a malformed
// command line.
constexpr std::string_view kUsage
    = "usage: hcultws-cli <command> ...\n"
      "  db create FILE                 create an empty examination database\n"
      "  db info FILE                   fields, record counts, whether an upgrade is needed\n"
      "  db upgrade FILE                bring an older database to the current shape\n"
      "  db check FILE                  check the tree invariants (non-zero exit when broken)\n"
      "  db seed FILE --count N [--seed S] [--small-pictures]\n"
      "                                      add N synthetic examinations\n"
      "  db add DB --jsonl FILE         save each line (a JSON object) as an examination\n"
      "  db dump DB                     every record as one JSON object per line\n"
      "  db count DB --index N          the tree menu's count for item N\n"
      "  db delete DB --index N [--to-bin]\n"
      "                                 delete item N with everything below it (--to-bin: into the recycle "
      "bin)\n"
      "  db backup DB DIR               a verified backup in a dated folder under DIR; prints its .edb last\n"
      "  db verify BACKUP               \"ok\" and the examination count, or what is wrong (non-zero exit)\n"
      "  db restore BACKUP DB           replace DB by a verified backup; prints where DB's pair was kept\n"
      "  db audit DB [--from YYYY-MM-DD --to YYYY-MM-DD]\n"
      "                                 the audit trail, one JSON object per line\n"
      "  db bin DB list|restore --id K|empty [--older-than DAYS]\n"
      "                                 the recycle bin\n"
      "  compose findings [--b-mode] [--gbk] ACTION...\n"
      "  compose conclusion [--b-mode] [--gbk] ACTION...\n"
      "  compose notes [--b-mode] [--gbk] ACTION...\n"
      "      ACTION: 肝脏 (left click) | 肝脏:2,5 (check items, confirm) | clear\n"
      "  render DB --index N --form 16k|a4|export [--title T] [--logo default|custom|none]\n"
      "         [--logo-place H,V,W,G] (--out FILE | --ops)\n"
      "      the report sheet of the examination with 项目索引 N as the 记录 page prints it;\n"
      "      --out writes PDF, PNG or JPG by the extension, --ops prints the drawing operations\n"
      "      as JSON lines; the custom logo is 工作站附属文件/标志图片.bmp beside this program\n"
      "  wrap --width W                 the lines Wrap text cuts standard input into, as JSON strings\n"
      "  search DB [--name N] [--referrer S] [--examiner E] [--keyword K] [--exclude X]\n"
      "            --scope all|impression|findings\n"
      "      one line per result, newest first: number, name, sex, path (tab-separated)\n"
      "  export DB --from YYYY-MM-DD --to YYYY-MM-DD [--dept D] [--patient NAME --sex 男|女|other]\n"
      "            --out FILE.xls|FILE.xlsx\n"
      "  stats DB --from YYYY-MM-DD --to YYYY-MM-DD --by "
      "doctor|department|referrer|sex|day|month|impression\n"
      "      examinations of the day range per key: key, tab, count; most first (days and months in order)\n"
      "  dicom echo --peer AET@HOST:PORT [--aet OURS]\n"
      "      C-ECHO: prints ok or the failure\n"
      "  dicom worklist --peer AET@HOST:PORT [--aet OURS] [--station AET] [--date YYYY-MM-DD]\n"
      "      the scheduled ultrasound steps of the day, one per line (tab-separated): accession number,\n"
      "      patient ID, name, sex, age, requested procedure, Study Instance UID\n"
      "  dicom send DB --index N --peer AET@HOST:PORT [--aet OURS] [--title T]\n"
      "      C-STORE of the examination's picture (Secondary Capture) and report sheet (Encapsulated PDF);\n"
      "      one line per instance sent: SOP Class UID, tab, SOP Instance UID\n";

} // namespace

int main(int argc, char** argv)
{
    // With no command there is nothing to run, so the help text goes to stderr and the exit is 2.
    if (argc < 2) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    // Called before dispatch for every command, including help and unknown ones, but not when no
    // command is given.
    hc::cli::removeStaleUpgradeFolders();
    const std::string_view command = argv[1];
    // rest leaves out the program name and the command, so each runner's args[0] is its first own
    // argument, such as the sub-command of db or dicom.
    const hc::cli::Args rest(argv + 2, argv + argc);
    if (command == "db")
        return hc::cli::runDb(rest);
    if (command == "compose")
        return hc::cli::runCompose(rest);
    if (command == "render")
        return hc::cli::runRender(rest);
    if (command == "wrap")
        return hc::cli::runWrap(rest);
    if (command == "search")
        return hc::cli::runSearch(rest);
    if (command == "export")
        return hc::cli::runExport(rest);
    if (command == "stats")
        return hc::cli::runStats(rest);
    if (command == "dicom")
        return hc::cli::runDicom(rest);
    // Asking for help is not a fault, so the text goes to stdout and the exit is 0.
    if (command == "--help" || command == "help") {
        std::fputs(kUsage.data(), stdout);
        return 0;
    }
    // The unknown command is named before the full usage, both on stderr.
    std::fprintf(stderr, "hcultws-cli: unknown command '%s'\n", argv[1]);
    std::fputs(kUsage.data(), stderr);
    return 2;
}
