#pragma once

namespace Assets::Config {

// Texts of the configuration pipeline.
struct ConfigConst {
    // Resource name of a table; {0} is the simple name of its record class.
    static constexpr const char* ConfigLoadPath = "Config/{0}";
    // Used by the authoring tool only.
    static constexpr const char* DestinationPath = "Assets/Resources/Config/";
    static constexpr const char* ExcelPath = "Assets/Excel";
    static constexpr const char* ConfigScriptPath = "Assets/Scripts/Config/";
    static constexpr const char* Namespace = "Assets.Config.{0}";
};

}  // namespace Assets::Config
