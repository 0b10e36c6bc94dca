/*
 * Holds the program's general settings in memory and writes each change straight to the settings
 * file. The constructor only opens the file, so load() must run before the getters mean anything.
 * Doctor lists are stored as "§" lists. Departments are the keys of their own section, and each
 * key's value holds that department's referring doctors, read from the file on every call. Several
 * flags are stored inverted, with the empty text meaning on.
 */
#include "app/settings.h"

#include "app/mark_list.h"
#include "records/pg_store.h"

#include <algorithm>
#include <array>

namespace hc::app {

namespace {

constexpr std::string_view kSet = "set";
constexpr std::string_view kDepartments = "sjks";
constexpr std::string_view kDoctors = "jcys";
constexpr std::string_view kLogo = "BZTP";

// Indexed by the number stored under dz/dzh, e.g. 0 gives 地址 and 3 gives 床号.
constexpr std::array<std::string_view, 5> kAddressCaptions = { "地址", "住院号", "门诊号", "床号", "部位" };

bool contains(const std::vector<std::string>& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

Settings::Settings(std::filesystem::path settingsFile)
    : m_ini(std::move(settingsFile))
{
}

void Settings::load()
{
    m_templateButtonMode = m_ini.read(kSet, "xsanniu", kTemplateButtonDefault);
    m_firstCapture = m_ini.read("dpz", "dpz");
    // Each key of the section is one department; the values, the referring doctors, stay in the
    // file.
    m_departments = m_ini.keys(kDepartments);
    // The raw text is kept beside its split form, so additions append to exactly what was read.
    m_examiningDoctorsText = m_ini.read(kDoctors, "jcysxm");
    m_examiningDoctors = splitMarkList(m_examiningDoctorsText);
    m_databasePath = m_ini.read("sjk", "sjkdz");
    m_passwordDigest = m_ini.read(kDoctors, "dlmm");

    // The stored number is matched as text against "0" to "4". Any other value, such as "7" or
    // "01", leaves the label empty.
    const std::string address = m_ini.read("dz", "dzh", "0");
    m_addressLabel.clear();
    for (std::size_t kind = 0; kind < kAddressCaptions.size(); ++kind) {
        if (address == std::to_string(kind))
            m_addressLabel = kAddressCaptions[kind];
    }

    m_reportFontSize = m_ini.readNumber(kSet, "ztdx", "10");
    m_templatePanelFontSize = m_ini.readNumber(kSet, "mbjztdx", "10");
    m_templateWindowFontSize = m_ini.readNumber(kSet, "mbcztdx", "10");

    m_reportTitle = m_ini.read(kSet, "bgdbt");
    if (m_reportTitle.empty())
        m_reportTitle = kDefaultReportTitle;
    m_paperA4 = m_ini.read(kSet, "bgdzz") == "1";
    // Colour Doppler is on while bgdlx is empty, and setColourDoppler writes "1" only for off. The
    // same inverted form holds for wtcctx and cjfs.
    m_colourDoppler = m_ini.read(kSet, "bgdlx").empty();
    m_askAboutOpenBlanks = m_ini.read(kSet, "wtcctx") != "1";

    // Only these four one-sided checks are made; each clamped value is written back.
    capture::CaptureRegion& region = m_captureRegion;
    region.left = m_ini.readNumber(kSet, "jtqzb", "0");
    if (region.left < 0) {
        region.left = 0;
        write(kSet, "jtqzb", "0");
    }
    region.width = m_ini.readNumber(kSet, "jtqkd", "458");
    if (region.width > capture::kPreviewWidth) {
        region.width = capture::kPreviewWidth;
        write(kSet, "jtqkd", "458");
    }
    region.top = m_ini.readNumber(kSet, "jtqdb", "0");
    if (region.top < 0) {
        region.top = 0;
        write(kSet, "jtqdb", "0");
    }
    region.height = m_ini.readNumber(kSet, "jtqgd", "343");
    if (region.height > capture::kPreviewHeight) {
        region.height = capture::kPreviewHeight;
        write(kSet, "jtqgd", "343");
    }

    m_captureThroughCard = m_ini.read(kSet, "cjfs").empty();
    m_videoFile = m_ini.read(kSet, "spwj");
    // The URI is held as records::withoutPassword returns it, and setServerUri passes through the
    // same function before writing.
    m_serverUri = records::withoutPassword(m_ini.read(kSet, "fwqsjk"));
    m_logoMode = m_ini.read(kLogo, "bztp", kLogoBuiltIn);
    m_logoPlacement.horizontalShift = m_ini.readNumber(kLogo, "tbhy", "0");
    m_logoPlacement.verticalShift = m_ini.readNumber(kLogo, "tbzy", "0");
    m_logoPlacement.addedWidth = m_ini.readNumber(kLogo, "tbzk", "0");
    m_logoPlacement.addedHeight = m_ini.readNumber(kLogo, "tbzg", "0");

    m_smallLayoutForced = m_ini.read(kSet, "zxsxjm") == kForceSmallLayout;
}

void Settings::write(std::string_view section, std::string_view key, std::string_view value)
{
    // A failed write is not reported: the in-memory value rules this run.
    m_ini.write(section, key, value);
}

void Settings::writeNumber(std::string_view section, std::string_view key, int value)
{
    write(section, key, std::to_string(value));
}

void Settings::setTemplateButtonAlwaysShown(bool shown)
{
    // Not shown stores kTemplateButtonDefault, the same value load() falls back to when the key is
    // missing.
    m_templateButtonMode = shown ? kTemplateButtonShown : kTemplateButtonDefault;
    write(kSet, "xsanniu", m_templateButtonMode);
}

void Settings::markFirstCaptureDone()
{
    m_firstCapture = kFirstCaptureDone;
    write("dpz", "dpz", m_firstCapture);
}

bool Settings::hasDepartment(std::string_view name) const
{
    return contains(m_departments, name);
}

bool Settings::addDepartment(const std::string& name)
{
    if (hasDepartment(name))
        return false;
    m_departments.push_back(name);
    // A new department is a key with an empty value, meaning no referring doctors yet.
    write(kDepartments, name, "");
    return true;
}

std::optional<std::size_t> Settings::removeDepartment(std::string_view name)
{
    const auto it = std::find(m_departments.begin(), m_departments.end(), name);
    if (it == m_departments.end())
        return std::nullopt;
    // The position is taken before the erase, so the caller learns which row the department held.
    const auto position = static_cast<std::size_t>(it - m_departments.begin());
    m_departments.erase(it);
    // Deleting the key also drops that department's referring-doctor list.
    m_ini.deleteKey(kDepartments, name);
    return position;
}

std::vector<std::string> Settings::referringDoctors(std::string_view department) const
{
    return splitMarkList(m_ini.read(kDepartments, department));
}

bool Settings::addReferringDoctor(std::string_view department, std::string_view doctor)
{
    // The duplicate check splits the stored text, and the new entry is appended to that same text,
    // e.g. "A§" plus B gives "A§B§".
    const std::string stored = m_ini.read(kDepartments, department);
    if (contains(splitMarkList(stored), doctor))
        return false;
    write(kDepartments, department, stored + std::string(doctor) + std::string(kListMark));
    return true;
}

bool Settings::removeReferringDoctor(std::string_view department, std::string_view doctor)
{
    std::vector<std::string> doctors = referringDoctors(department);
    // std::erase removes every equal entry. The rest is rewritten in joined form, each item
    // followed by the mark.
    const auto removed = std::erase(doctors, doctor);
    if (removed == 0)
        return false;
    write(kDepartments, department, joinMarkList(doctors));
    return true;
}

bool Settings::hasExaminingDoctor(std::string_view name) const
{
    return contains(m_examiningDoctors, name);
}

bool Settings::addExaminingDoctor(const std::string& name)
{
    if (hasExaminingDoctor(name))
        return false;
    // From the in-memory text, so several additions in one run all reach the file.
    m_examiningDoctorsText += name + std::string(kListMark);
    m_examiningDoctors.push_back(name);
    write(kDoctors, "jcysxm", m_examiningDoctorsText);
    return true;
}

std::optional<std::size_t> Settings::removeExaminingDoctor(std::string_view name)
{
    const auto last = std::find(m_examiningDoctors.rbegin(), m_examiningDoctors.rend(), name);
    if (last == m_examiningDoctors.rend())
        return std::nullopt;
    // Converts the reverse iterator to a forward index. In {A, B, C}, removing B finds it one step
    // from rbegin; rend minus that is 2, and 2 - 1 gives position 1.
    const auto position = static_cast<std::size_t>(m_examiningDoctors.rend() - last - 1);

    // The stored text is rebuilt from a copy, so the index found above stays valid for the erase
    // below.
    std::vector<std::string> others = m_examiningDoctors;
    std::erase(others, name);
    m_examiningDoctorsText = joinMarkList(others);
    write(kDoctors, "jcysxm", m_examiningDoctorsText);

    m_examiningDoctors.erase(m_examiningDoctors.begin() + static_cast<std::ptrdiff_t>(position));
    return position;
}

void Settings::setDatabasePath(const std::string& path)
{
    m_databasePath = path;
    write("sjk", "sjkdz", path);
}

// Delegates with the held digest, so an empty digest accepts only the empty entry.
bool Settings::passwordMatches(std::string_view entered) const
{
    return app::passwordMatches(m_passwordDigest, entered);
}

bool Settings::setPassword(std::string_view password, PasswordCost cost)
{
    // An empty password skips the digest maker and stores the empty digest, meaning no password. A
    // non-empty password whose digest comes back empty returns false and leaves the old digest in
    // memory and in the file.
    std::string digest = password.empty() ? std::string() : m_makeDigest(password, cost);
    if (!password.empty() && digest.empty())
        return false;
    m_passwordDigest = std::move(digest);
    write(kDoctors, "dlmm", m_passwordDigest);
    return true;
}

void Settings::setAddressKind(int kind)
{
    // An out-of-range kind such as 5 or -1 has no caption and is ignored without writing.
    const std::string_view caption = addressCaption(kind);
    if (caption.empty())
        return;
    m_addressLabel = caption;
    writeNumber("dz", "dzh", kind);
}

std::string_view Settings::addressCaption(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kAddressCaptions.size()))
        return {};
    return kAddressCaptions[static_cast<std::size_t>(kind)];
}

std::optional<int> Settings::addressKindOf(std::string_view caption)
{
    for (std::size_t kind = 0; kind < kAddressCaptions.size(); ++kind) {
        if (kAddressCaptions[kind] == caption)
            return static_cast<int>(kind);
    }
    return std::nullopt;
}

void Settings::setReportFontSize(int points)
{
    m_reportFontSize = points;
    writeNumber(kSet, "ztdx", points);
}

void Settings::setTemplatePanelFontSize(int points)
{
    m_templatePanelFontSize = points;
    writeNumber(kSet, "mbjztdx", points);
}

void Settings::setTemplateWindowFontSize(int points)
{
    m_templateWindowFontSize = points;
    writeNumber(kSet, "mbcztdx", points);
}

void Settings::setReportTitle(const std::string& title)
{
    // The field takes kClearedReportTitle while the file gets the empty text, which the next
    // load() turns into kDefaultReportTitle.
    m_reportTitle = title.empty() ? std::string(kClearedReportTitle) : title;
    write(kSet, "bgdbt", title);
}

void Settings::setPaperA4(bool a4)
{
    m_paperA4 = a4;
    write(kSet, "bgdzz", a4 ? "1" : "");
}

void Settings::setColourDoppler(bool colourDoppler)
{
    m_colourDoppler = colourDoppler;
    write(kSet, "bgdlx", colourDoppler ? "" : "1");
}

void Settings::setAskAboutOpenBlanks(bool ask)
{
    m_askAboutOpenBlanks = ask;
    write(kSet, "wtcctx", ask ? "" : "1");
}

void Settings::setCaptureRegion(const capture::CaptureRegion& region)
{
    // No clamping is done here; load() applies its checks to what is written now on the next
    // start.
    m_captureRegion = region;
    writeNumber(kSet, "jtqzb", region.left);
    writeNumber(kSet, "jtqkd", region.width);
    writeNumber(kSet, "jtqdb", region.top);
    writeNumber(kSet, "jtqgd", region.height);
}

void Settings::setCaptureThroughCard(bool throughCard)
{
    m_captureThroughCard = throughCard;
    write(kSet, "cjfs", throughCard ? "" : "1");
}

void Settings::setServerUri(const std::string& uri)
{
    m_serverUri = records::withoutPassword(uri);
    write(kSet, "fwqsjk", m_serverUri);
}

void Settings::setVideoFile(const std::string& path)
{
    m_videoFile = path;
    write(kSet, "spwj", path);
}

LogoSource Settings::logoSource() const
{
    // Any other stored mode gives LogoSource::None.
    if (m_logoMode == kLogoBuiltIn)
        return LogoSource::BuiltIn;
    if (m_logoMode == kLogoUserPicture)
        return LogoSource::UserPicture;
    return LogoSource::None;
}

void Settings::setLogoMode(const std::string& mode)
{
    m_logoMode = mode;
    write(kLogo, "bztp", mode);
}

void Settings::setLogoPlacement(const LogoPlacement& placement)
{
    m_logoPlacement = placement;
    writeNumber(kLogo, "tbhy", placement.horizontalShift);
    writeNumber(kLogo, "tbzy", placement.verticalShift);
    writeNumber(kLogo, "tbzk", placement.addedWidth);
    writeNumber(kLogo, "tbzg", placement.addedHeight);
}

} // namespace hc::app
