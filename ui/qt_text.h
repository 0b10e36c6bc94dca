#pragma once

// The one crossing between the engines' UTF-8 std::string and paths and the
// window's QString. Paths go through UTF-8 both ways so that names outside
// ASCII come back as they were typed, whatever the locale.

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace hc::ui {

inline QString qtText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string stdText(const QString& text)
{
    return text.toStdString();
}

inline QString qtPath(const std::filesystem::path& path)
{
    const std::u8string u8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(u8.data()), static_cast<qsizetype>(u8.size()));
}

inline std::filesystem::path fsPath(const QString& path)
{
    const QByteArray u8 = path.toUtf8();
    return std::filesystem::path(std::u8string(u8.begin(), u8.end()));
}

// Typed names and passwords are compared as half-width characters with every
// ASCII and full-width space removed.
QString halfWidthWithoutSpaces(const QString& text);
QString withoutSpaces(const QString& text);

} // namespace hc::ui
