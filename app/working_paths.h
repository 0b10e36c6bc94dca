#pragma once

#include <filesystem>

namespace hc::app {

inline constexpr const char* kAttachedFolderName = "工作站附属文件";
inline constexpr const char* kSettingsFileName = "set.dll";
inline constexpr const char* kPersonalTemplatesFileName = "个人模板.txt";
inline constexpr const char* kPersonalNotesFileName = "个人备注.txt";
inline constexpr const char* kLogoPictureFileName = "标志图片.bmp";
inline constexpr const char* kScratchBitmapFileName = "临时图片.bmp";
inline constexpr const char* kScratchJpegFileName = "临时图片.jpg";

// The folders and files the program works with, fixed at start-up.
struct WorkingPaths {
    std::filesystem::path runDirectory; // the executable's folder
    std::filesystem::path attachedFolder; // 工作站附属文件
    // An installed program keeps set.dll in the user's configuration folder;
    // empty: in the attached-files folder.
    std::filesystem::path settingsFolder = {};
    // The help file and the demo clip: PREFIX/share/hcultws for an installed
    // program; empty: the run directory.
    std::filesystem::path dataFolder = {};

    std::filesystem::path settingsFile() const
    {
        return (settingsFolder.empty() ? attachedFolder : settingsFolder) / kSettingsFileName;
    }
    std::filesystem::path sharedDataFolder() const { return dataFolder.empty() ? runDirectory : dataFolder; }

    // Every file below lives in the attached-files folder.
    std::filesystem::path personalTemplatesFile() const
    {
        return attachedFolder / kPersonalTemplatesFileName;
    }
    std::filesystem::path personalNotesFile() const { return attachedFolder / kPersonalNotesFileName; }
    std::filesystem::path logoPictureFile() const { return attachedFolder / kLogoPictureFileName; }
    std::filesystem::path scratchBitmap() const { return attachedFolder / kScratchBitmapFileName; }
    std::filesystem::path scratchJpeg() const { return attachedFolder / kScratchJpegFileName; }
};

} // namespace hc::app
