// Reading and writing one key of the settings. A key's values are listed once, in a function that
// takes either class, and so cannot be written in one way and read in another.
#pragma once

#include "platform/settings.h"

namespace movra {

/// A value that is out of range leaves its field as it was.
class ValueReader {
public:
    /// `isComplete` is cleared when a value is missing.
    ValueReader(const std::string& key, bool& isComplete) : key_(key), isComplete_(isComplete) {}

    template <class Field, class Test>
    void Number(const std::string& name, Field& field, Test isAllowed)
    {
        const auto value = key_.ReadNumber(name);
        if (!value)
            isComplete_ = false;
        else if (isAllowed(*value))
            field = static_cast<Field>(*value);
    }

    void Text(const std::string& name, std::string& field)
    {
        const auto value = key_.ReadText(name);
        isComplete_ = isComplete_ && value;
        field = value.value_or(field);
    }

private:
    SettingsKey key_;
    bool& isComplete_;
};

class ValueWriter {
public:
    explicit ValueWriter(const std::string& key) : key_(key) {}

    template <class Field, class Test>
    void Number(const std::string& name, Field field, Test /*isAllowed*/)
    {
        key_.WriteNumber(name, static_cast<int64_t>(field));
    }

    void Text(const std::string& name, const std::string& field) { key_.WriteText(name, field); }

    SettingsKey& Key() { return key_; }

private:
    SettingsKey key_;
};

template <class Least, class Most>
constexpr auto Between(Least least, Most most)
{
    return [=](int64_t value) {
        return value >= static_cast<int64_t>(least) && value <= static_cast<int64_t>(most);
    };
}

inline constexpr auto kIsFlag = Between(0, 1);
inline constexpr auto kIsCoordinate = Between(-32767, 32767);

} // namespace movra
