#pragma once

#include "app/password.h"
#include "capture/capture_region.h"
#include "platform/ini_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program state kept in the settings file set.dll, loaded once at start-up
// and held for the whole run.
//
// Every setter changes the value in memory and writes its key to the file in
// the same step. Nothing here reports a file failure: when the file cannot be
// written (read-only medium) the old values stay on disk and the in-memory
// values still change for this run. Main (user-interface) thread only.
namespace hc::app {

// Texts the settings file stores and the program shows.
inline constexpr std::string_view kTemplateButtonDefault = "默认"; // set/xsanniu: shown on hover only
inline constexpr std::string_view kTemplateButtonShown = "显示";
inline constexpr std::string_view kForceSmallLayout = "只显示小界面"; // set/zxsxjm
inline constexpr std::string_view kFirstCaptureDone = "真"; // dpz/dpz
inline constexpr std::string_view kDefaultReportTitle = "XX医院超声影像报告单";
inline constexpr std::string_view kClearedReportTitle = "超声影像报告单";
inline constexpr std::string_view kLogoBuiltIn = "默认"; // BZTP/bztp
inline constexpr std::string_view kLogoUserPicture = "自选";
inline constexpr std::string_view kLogoHidden = "不显";

// Placement of the logo on the report sheet, in hundredths of a millimetre.
struct LogoPlacement {
    int horizontalShift = 0; // BZTP/tbhy
    int verticalShift = 0; // BZTP/tbzy
    int addedWidth = 0; // BZTP/tbzk
    int addedHeight = 0; // BZTP/tbzg

    friend bool operator==(const LogoPlacement&, const LogoPlacement&) = default;
};

enum class LogoSource { BuiltIn, UserPicture, None };

class Settings {
public:
    explicit Settings(std::filesystem::path settingsFile);

    // Reads every setting in the start-up order, applying the defaults, the
    // title default and the clamping of the capture region (writing the
    // clamped values back). A missing, unreadable or damaged file gives the
    // defaults for whatever cannot be read.
    void load();

    const std::filesystem::path& file() const { return m_ini.path(); }

    // ---- personal-template button (set/xsanniu): "默认" or "显示"
    const std::string& templateButtonMode() const { return m_templateButtonMode; }
    bool templateButtonAlwaysShown() const { return m_templateButtonMode == kTemplateButtonShown; }
    void setTemplateButtonAlwaysShown(bool shown);

    // ---- first-capture flag (dpz/dpz): empty until the first picture, then "真"
    bool firstCaptureDone() const { return m_firstCapture == kFirstCaptureDone; }
    void markFirstCaptureDone();

    // ---- referring departments: the key names of section sjks, in file order
    const std::vector<std::string>& departments() const { return m_departments; }
    bool hasDepartment(std::string_view name) const;
    // Appends the department and writes sjks/<name> with no doctors. False
    // (nothing changed) when it is already in the list.
    bool addDepartment(const std::string& name);
    // Removes it from the list and deletes its key with its doctors. Returns
    // the position it had in the list, or nothing when it was not there.
    std::optional<std::size_t> removeDepartment(std::string_view name);

    // ---- referring doctors of a department (sjks/<department>, a "§" list),
    // always read fresh from the file; the department need not be in the list.
    std::vector<std::string> referringDoctors(std::string_view department) const;
    // Appends the doctor to the stored list. False when already there.
    bool addReferringDoctor(std::string_view department, std::string_view doctor);
    // Rebuilds the stored list without the doctor. False when not there.
    bool removeReferringDoctor(std::string_view department, std::string_view doctor);

    // ---- examining doctors (jcys/jcysxm, a "§" list)
    const std::string& examiningDoctorsText() const { return m_examiningDoctorsText; }
    const std::vector<std::string>& examiningDoctors() const { return m_examiningDoctors; }
    bool hasExaminingDoctor(std::string_view name) const;
    // Stores list text + name + "§", which becomes the new list text, and
    // appends the name. False (nothing changed) when already in the list.
    bool addExaminingDoctor(const std::string& name);
    // Stores the list rebuilt without any occurrence of the name and removes
    // its last occurrence from the in-memory list, whose position is returned
    // (the combo boxes drop the item there). Nothing when it was not there.
    std::optional<std::size_t> removeExaminingDoctor(std::string_view name);

    // ---- current examination database (sjk/sjkdz); empty: none chosen
    const std::string& databasePath() const { return m_databasePath; }
    void setDatabasePath(const std::string& path);

    // ---- login password (jcys/dlmm holds its digest; empty: no password)
    const std::string& passwordDigest() const { return m_passwordDigest; }
    bool hasPassword() const { return !m_passwordDigest.empty(); }
    bool passwordMatches(std::string_view entered) const;
    // A fresh digest of the password (the empty password clears it). False when
    // the digest cannot be made: the password and jcys/dlmm stay as they were.
    bool setPassword(std::string_view password, PasswordCost cost = PasswordCost::Interactive);
    void setPasswordDigestMaker(PasswordDigestMaker maker) { m_makeDigest = maker; }

    // ---- address label (dz/dzh): "0".."4" for "地址" "住院号" "门诊号" "床号" "部位"
    const std::string& addressLabel() const { return m_addressLabel; } // empty for an unknown value
    // Kinds outside 0..4 are ignored.
    void setAddressKind(int kind);
    // The caption of a kind, empty outside 0..4; the kind of a caption, if any.
    static std::string_view addressCaption(int kind);
    static std::optional<int> addressKindOf(std::string_view caption);

    // ---- font sizes in points: report boxes (set/ztdx), the template and
    // note boxes of the large layout (set/mbjztdx), those of the personal
    // template window (set/mbcztdx). Stored values are kept as they are.
    int reportFontSize() const { return m_reportFontSize; }
    void setReportFontSize(int points);
    int templatePanelFontSize() const { return m_templatePanelFontSize; }
    void setTemplatePanelFontSize(int points);
    int templateWindowFontSize() const { return m_templateWindowFontSize; }
    void setTemplateWindowFontSize(int points);

    // ---- report title (set/bgdbt)
    const std::string& reportTitle() const { return m_reportTitle; }
    // Stores the title. The empty title is stored empty (so the next start
    // shows "XX医院超声影像报告单") and reads "超声影像报告单" for this run.
    void setReportTitle(const std::string& title);

    // ---- paper (set/bgdzz): empty 16开, "1" A4
    bool paperA4() const { return m_paperA4; }
    void setPaperA4(bool a4);

    // ---- report type (set/bgdlx): empty 彩超报告 (colour Doppler clauses), "1" B超报告
    bool colourDoppler() const { return m_colourDoppler; }
    void setColourDoppler(bool colourDoppler);

    // ---- 记录备案 with measurement blanks left (set/wtcctx): empty asks, "1" saves without asking
    bool askAboutOpenBlanks() const { return m_askAboutOpenBlanks; }
    void setAskAboutOpenBlanks(bool ask);

    // ---- capture region (set/jtqzb, jtqdb, jtqkd, jtqgd)
    const capture::CaptureRegion& captureRegion() const { return m_captureRegion; }
    void setCaptureRegion(const capture::CaptureRegion& region);

    // ---- capture mode (set/cjfs): empty through the capture card, "1" from the screen
    bool captureThroughCard() const { return m_captureThroughCard; }
    void setCaptureThroughCard(bool throughCard);

    // ---- server database (set/fwqsjk): a PostgreSQL connection URI, never with
    // a password (one written into it is left out); empty: the local database
    const std::string& serverUri() const { return m_serverUri; }
    void setServerUri(const std::string& uri);

    // ---- video source (set/spwj): empty for the first video device, else the path of a
    // video clip played in its place
    const std::string& videoFile() const { return m_videoFile; }
    void setVideoFile(const std::string& path);

    // ---- layout forced small (set/zxsxjm equals "只显示小界面"); edited in the file only
    bool smallLayoutForced() const { return m_smallLayoutForced; }

    // ---- logo (BZTP/bztp: "默认", "自选" or "不显"; placement BZTP/tbhy, tbzy, tbzk, tbzg)
    const std::string& logoMode() const { return m_logoMode; }
    LogoSource logoSource() const;
    void setLogoMode(const std::string& mode);
    const LogoPlacement& logoPlacement() const { return m_logoPlacement; }
    void setLogoPlacement(const LogoPlacement& placement);

private:
    void write(std::string_view section, std::string_view key, std::string_view value);
    void writeNumber(std::string_view section, std::string_view key, int value);

    platform::IniFile m_ini;

    std::string m_templateButtonMode { kTemplateButtonDefault };
    std::string m_firstCapture;
    std::vector<std::string> m_departments;
    std::string m_examiningDoctorsText;
    std::vector<std::string> m_examiningDoctors;
    std::string m_databasePath;
    std::string m_passwordDigest;
    PasswordDigestMaker m_makeDigest = &makePasswordDigest;
    std::string m_addressLabel { "地址" };
    int m_reportFontSize = 10;
    int m_templatePanelFontSize = 10;
    int m_templateWindowFontSize = 10;
    std::string m_reportTitle { kDefaultReportTitle };
    bool m_paperA4 = false;
    bool m_colourDoppler = true;
    bool m_askAboutOpenBlanks = true;
    capture::CaptureRegion m_captureRegion;
    bool m_captureThroughCard = true;
    std::string m_videoFile;
    std::string m_serverUri;
    bool m_smallLayoutForced = false;
    std::string m_logoMode { kLogoBuiltIn };
    LogoPlacement m_logoPlacement;
};

} // namespace hc::app
