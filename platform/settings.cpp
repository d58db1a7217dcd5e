/*
 * Keeps a user's named values in two QSettings objects, one for the user's own settings and one
 * for an INI file beside the program. The constructor opens the same group in both, so later calls
 * pass bare names. Reads try the user's store first and then the defaults; writes go to the user's
 * store alone.
 */
#include "platform/settings.h"

#include "platform/module.h"

#include <QFile>
#include <QSettings>

#include <filesystem>

namespace movra {
namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString DefaultsPath()
{
    const auto path =
        std::filesystem::path(GetProgramPath()).replace_filename(kSettingsDefaultsFile);
    return QFile::decodeName(path.c_str());
}

bool HoldsBytes(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray;
}

} // namespace

struct SettingsKey::Stores {
    QSettings User{"Drosel", "Movra"};
    QSettings Defaults{DefaultsPath(), QSettings::IniFormat};

    QVariant Read(std::string_view name) const
    {
        // A name in neither store gives an invalid QVariant, which the three readers turn into
        // nothing.
        return User.value(ToQString(name), Defaults.value(ToQString(name)));
    }
};

SettingsKey::SettingsKey(std::string_view key) : stores_(std::make_unique<Stores>())
{
    stores_->User.beginGroup(ToQString(key));
    stores_->Defaults.beginGroup(ToQString(key));
}

// Defined here because unique_ptr can delete Stores only where the type is complete.
SettingsKey::~SettingsKey() = default;

std::optional<int64_t> SettingsKey::ReadNumber(std::string_view name) const
{
    bool isNumber = false;
    // What counts is whether the value converts, not its kind, so the text "12" from an INI file
    // reads as 12.
    const int64_t value = stores_->Read(name).toLongLong(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

std::optional<std::string> SettingsKey::ReadText(std::string_view name) const
{
    const QVariant value = stores_->Read(name);
    if (!HoldsBytes(value) && value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toByteArray().toStdString();
}

std::optional<std::vector<uint8_t>> SettingsKey::ReadBytes(std::string_view name) const
{
    const QVariant value = stores_->Read(name);
    if (!HoldsBytes(value))
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void SettingsKey::WriteNumber(std::string_view name, int64_t value)
{
    stores_->User.setValue(ToQString(name), qlonglong(value));
}

void SettingsKey::WriteText(std::string_view name, std::string_view value)
{
    // A path need not be UTF-8; such a text is kept as bytes so that it comes back the same.
    const QByteArray bytes(value.data(), qsizetype(value.size()));
    // Decoding turns invalid UTF-8 into U+FFFD, which the comparison below notices: a lone byte
    // 0xFF would come back as EF BF BD, so the bytes are stored instead.
    const QString text = QString::fromUtf8(bytes);
    stores_->User.setValue(ToQString(name), text.toUtf8() == bytes ? QVariant(text) : bytes);
}

void SettingsKey::WriteBytes(std::string_view name, std::span<const uint8_t> value)
{
    stores_->User.setValue(ToQString(name), QByteArray(reinterpret_cast<const char*>(value.data()),
                                                       qsizetype(value.size())));
}

} // namespace movra
