// The user's stored settings: named values under keys such as "CoreMovra/Data/Preference".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra {

/// The file beside the program that holds what an installer would have set.
inline constexpr const char* kSettingsDefaultsFile = "Movra.defaults";

/// The values under one key. A value that the user's settings lack is taken from the defaults
/// file; one that is in neither, or is not of the kind asked for, reads as nothing. What is written
/// reaches the file by the time the key goes.
class SettingsKey {
public:
    explicit SettingsKey(std::string_view key);
    ~SettingsKey();

    std::optional<int64_t> ReadNumber(std::string_view name) const;
    std::optional<std::string> ReadText(std::string_view name) const;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const;

    void WriteNumber(std::string_view name, int64_t value);
    void WriteText(std::string_view name, std::string_view value);
    void WriteBytes(std::string_view name, std::span<const uint8_t> value);

private:
    struct Stores;
    std::unique_ptr<Stores> stores_;
};

} // namespace movra
